// VarEstad: the run variables of a query or statistic. The using programs
// derive from it to hold the filter of a run (gexpalm's MyVarEstad, the
// statistics engine's EstVarEstad); this base holds nothing.
#pragma once

class VarEstad {
 public:
  // Both call InitVars, with null or with the given variables.
  explicit VarEstad(short tabla);
  VarEstad(const VarEstad* otra, short tabla);
  VarEstad(const VarEstad&) = delete;
  VarEstad& operator=(const VarEstad&) = delete;

  // Virtual operations in slot order.
  virtual ~VarEstad() = default;
  // Fills the variables from another set (or none) for a table; the base does
  // nothing.
  virtual void InitVars(const VarEstad* otra, short tabla);
  // Whether the run has a filter for the table; the base answers 1.
  virtual short HayFiltro(short tabla);
};

// An aligned text table for the terminal: a heading line, a rule, the rows,
// and optional rules and total rows after them. Columns are as wide as their
// widest cell; numbers are right-aligned, texts left-aligned; columns are
// separated by two blanks and lines end without trailing blanks. Cells are
// Windows-1252 (one character a byte).
#pragma once
#include <string>
#include <vector>

namespace cifras {

struct ColumnaTexto {
  std::string titulo;
  bool derecha;  // numbers
};

class TablaTexto {
 public:
  explicit TablaTexto(std::vector<ColumnaTexto> columnas);

  // A row; missing cells are empty, extra ones dropped.
  void Fila(std::vector<std::string> celdas);
  // A rule under the rows so far.
  void Regla();
  std::string Texto() const;

 private:
  std::vector<ColumnaTexto> columnas_;
  std::vector<std::vector<std::string>> filas_;  // an empty row is a rule
};

}  // namespace cifras

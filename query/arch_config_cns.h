// ArchConfigCns: a query definition file, loaded into a VarCns and written
// back.
//
// Section Consulta:
//   key            read                                       written
//   Id             query type; missing reads as empty text    from id
//   NumCols        1-20, else the load fails                  from numCols
//   Archivo        -1 up to the file limit, else invalid      from archivo
//   Indice         -1 up to the index limit, else invalid     from indice
//   Titulo         39 characters kept                         40 characters
//   EjecutaDlgFil  yes when the first letter is S or s        "Si" / "No"
//   Observa        14 characters kept                         only when not empty, 80
//   TieneFiltro    the filter hook (ActFiltroIni) decides     "Si" / "No"
// Section "Columna%d", 1 ... NumCols:
//   key       default   check on reading
//   Titulo    -         missing: the load fails; 29 characters kept
//   Masc      "120"     250 characters kept
//   Formula   -         missing: the load fails; more than 350 characters
//                       (a quote written with its backslash counts once)
//                       becomes "5+5" (the message goes to standard error)
//   Ancho     "120"     negative: invalid
//   Tipodato  "N"       1-34, else invalid
//   Off       "0"       -
//   loncampo  "5"       0-60, else invalid; 0 becomes 5
//   TotDin    "N"       yes when the first letter is S or s
//   Just      "izq"     without case: "izq" left (0), "der" right (2), else centre (1)
//   posdat, posidx      written, not read
// Section Filtro belongs to the filter layer of the derived classes.
//
// A range violation clears the validity flag: the load runs to its end and
// then fails, and the flag stays cleared for the rest of the object's life. So
// does a definition whose rows could not fit the row buffer (CabeRenglon,
// obten_reg.h).
// The object owns the VarCns it loaded last (with its formula texts); Esc
// borrows the caller's VarCns only for the time of the call.
//
// Derived classes set their real limits in SetVarsLim (limArch_, limIdx_),
// install their own catalogue class in InitClass(kClaseCatalogo) with
// PonGralIni, and read or write the Filtro section in ActFiltroIni.
#pragma once
#include <cstdint>

#include "query/arch_config_ini.h"
#include "query/definition_names.h"

class ArchGralIni;
class VarCns;

constexpr int kMaxColumnas = 20;
constexpr short kClaseCatalogo = 6;  // InitClass kind of the queries' catalogue

class ArchConfigCns : public ArchConfigIni {
 public:
  // As ArchConfigIni; the flag is not used.
  ArchConfigCns(const char* nombre, unsigned char flag);
  ~ArchConfigCns() override;

  // Virtual operations after those of ArchConfigIni, in slot order.
  virtual bool LeeColumnas();
  virtual short EscInfGeneral();
  virtual short EscColumnas();
  // Writes the definition; answers the status (1 written).
  virtual short Esc(VarCns* cns, VarEstad* vars);
  // Loads the definition; the VarCns (owned by this object) or null.
  virtual VarCns* Lee(VarEstad* vars);
  // Rebuilds a missing definition; the base does nothing.
  virtual void Regenera(const char* nombre, unsigned char modo);
  virtual bool LeeInfGeneral();
  // Sets the file limit and the index limit; the base sets both to 1.
  virtual void SetVarsLim();
  // Kind 6 creates the catalogue of queries (an ArchGralIni for the name
  // that Alta built), replacing any previous one.
  virtual void InitClass(short clase);
  // InitClass, and for kind 6 the catalogue when there is still none.
  virtual void CheckInitClass(short clase);

  // SetVarsLim; then Regenera when modo is 5, or when modo is not 1 and the
  // definition file does not exist. Answers 1.
  short Inicia(const char* nombre, unsigned char modo);
  // With alta 1 first registers a new catalogue entry (Alta) and points the
  // object at the definition file of its key; then the virtual Esc.
  short Esc(unsigned char alta, VarCns* cns, VarEstad* vars);
  // Deletes the sections Consulta and Filtro, then the columns 1 ... numCols
  // of the current definition, stopping at the first deletion that fails.
  bool BorraColumnas();
  // Registers a new entry in the catalogue of queries through its Esc hook
  // and sets UltEntrada to "Cons" and the catalogue's UltClave. Answers 1.
  short Alta();
  const char* GetUltEntrada() const { return ultEntrada_; }

  VarCns* GetVarCns() const { return cns_; }
  ArchGralIni* GetGralIni() const { return gralIni_; }
  const char* GetNomCfg() const { return nomCfg_; }
  bool GetValido() const { return valido_ != 0; }
  short GetLimArch() const { return limArch_; }
  short GetLimIdx() const { return limIdx_; }

 protected:
  // Replaces the catalogue object (for InitClass of the derived classes).
  void PonGralIni(ArchGralIni* gral);
  // Makes cns the current definition, freeing the one this object loaded.
  void PonVarCns(VarCns* cns);

  uint8_t valido_ = 1;
  char ultEntrada_[100] = {};
  VarCns* cns_ = nullptr;
  bool cnsPropio_ = false;  // cns_ was loaded here and is freed here
  uint8_t flag_ = 1;
  int16_t limArch_ = 0;
  int16_t limIdx_ = 0;
  char nomCfg_[kLongNombreDef] = {};
  ArchGralIni* gralIni_ = nullptr;
};

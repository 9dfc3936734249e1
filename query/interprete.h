// The formula compiler: one program per formula line, and the list of
// compilation errors with the system's message catalogue.
//
//   BaseInterprete <- IntGral <- InterEva <- InterpEval
//
// A query run builds an `InterpEval` with a maximum of one error, calls
// `Inicializa` with the description of its six variables, compiles its chain
// of lines ("eva <formula>", one per column) with `carga_mem`, reads an error
// back with `da_error`, and evaluates line n with `ejecuta(res, DaPrograma(n),
// ...)` (evalua.h). Line n is the n-th line of the chain, from 0.
//
// Compiling a line: it is split into atoms (vel_tom.h); each atom is analysed
// (vel_tok.h) and kept as a `Lis_item` of the line's program (programa.h).
// Errors are recorded with their catalogue code, line and column:
//   CODE  SITUATION                                      THEN
//   the splitter's code less one (vel_tom.h); among     the next line follows,
//         them 8 for a line over 255 bytes or holding   unless the error list
//         the bytes 0xFF or 0xFE                        was full: compiling stops
//   5     a reference names no variable or field        compiling stops
//   8     any other analysis error (a program that      compiling stops
//         would not fit its 255-byte buffer included),
//         or a lone identifier as an argument
//   0     line number of 1000 or more, or no memory     compiling stops
// A line without atoms ends the compilation.
#pragma once
#include <cstdint>
#include <memory>

#include "query/evalua.h"
#include "query/programa.h"
#include "query/tabla.h"
#include "query/tabla_vars.h"
#include "query/vel_tok.h"
#include "query/vel_tom.h"

// One node of a chain of lines to compile.
struct LineaCns {
  const char* texto;
  LineaCns* sig;
};

class BaseInterprete {
 public:
  virtual ~BaseInterprete() = default;
  // Neither does anything in this system.
  virtual void run(char* texto, double& numero);
  virtual void run(Resultado& res);
};

class IntGral : public BaseInterprete {
 public:
  static constexpr int kMaxProgramas = 1000;

  // At most max_err errors are recorded. Nothing is allocated yet.
  explicit IntGral(std::int16_t max_err);
  ~IntGral() override;

  // Frees the error arrays, the catalogue and every program.
  virtual void descar_mem();
  // These answer success (1).
  virtual unsigned char ini_cicl();
  virtual unsigned char ini_tab();
  virtual unsigned char da_mem_vars();
  virtual unsigned char ini_vars();
  virtual unsigned char libera_vars();
  // Keeps a status byte for derived interpreters.
  virtual void SetStatus(char status);
  // The base interpreter has no field descriptions of its own: answers 0.
  virtual unsigned char LoadFileDescription(std::int16_t id);

  // Allocates the error arrays and the table of programs (freeing those of an
  // earlier call, programs included) and builds the catalogue. Answers false
  // when memory runs out.
  bool carga_mem();
  // Makes the message catalogue available to da_error.
  void ini_err();
  // Records an error while fewer than the maximum are recorded; a code outside
  // 0-51 is recorded as 51.
  void mete_err(std::int16_t codigo, std::int16_t linea, std::int16_t columna);
  // Text of the i-th recorded error: its message, or "Error %3d no
  // catalogado" with its code when there is no catalogue or the message is
  // empty; "" when there is no i-th error.
  const char* da_error(std::int16_t i);

  std::int16_t NumErrores() const { return num_err_; }
  std::int16_t CodigoError(std::int16_t i) const;
  std::int16_t LineaError(std::int16_t i) const;
  std::int16_t ColumnaError(std::int16_t i) const;
  // The program of line n, or null.
  Codigo* DaPrograma(std::int16_t n) const;

 protected:
  bool LlenoErrores() const { return num_err_ >= max_err_; }
  // Replaces the program of line n (n below kMaxProgramas).
  void PonPrograma(std::int16_t n, Codigo* codigo);

  std::int16_t max_err_;
  std::int16_t num_err_ = 0;
  std::unique_ptr<std::int16_t[]> err_codigo_;
  std::unique_ptr<std::int16_t[]> err_linea_;
  std::unique_ptr<std::int16_t[]> err_columna_;
  const std::string_view* catalogo_ = nullptr;
  char no_catalogado_[32] = {};
  std::unique_ptr<Codigo*[]> programas_;
  char status_ = 0;
};

// What the compiler keeps of the line compiled last.
struct LineaReg {
  std::int16_t linea = 0;
  std::int16_t num_atomos = 0;  // number of atoms less one
  const char* codigo = nullptr;  // program of the first atom
  const char* tipos = nullptr;
  std::uint8_t tipos_atomo[kLonBuffer] = {};  // last type code of each atom
};

class InterEva : public IntGral {
 public:
  explicit InterEva(std::int16_t max_err) : IntGral(max_err) {}
  ~InterEva() override;

  void descar_mem() override;
  unsigned char ini_tab() override;

  // Result type (getTipoRes) of atom i of the line compiled last.
  std::int16_t TipoRes(std::int16_t i) const;

 protected:
  // Compiles the atoms split last into the program of line n (see above).
  bool verif_sintx(std::int16_t n, std::int16_t num_tablas, const tabla* tablas, char* usadas);
  // Analyses atom i; answers the analyser's error, recording the compiler's.
  bool analiza(std::int16_t n, std::int16_t i, std::int16_t num_tablas, const tabla* tablas,
               char* usadas);

  TomEval tom_;
  NewTokEval tok_;
  std::int16_t tipos_res_[TomEval::kMaxAtomos] = {};
  InfTablaVars inf_{};
  std::unique_ptr<TablaVars[]> vars_;
  std::unique_ptr<LineaReg> linea_;
};

class InterpEval : public InterEva {
 public:
  explicit InterpEval(std::int16_t max_err) : InterEva(max_err) {}
  ~InterpEval() override = default;

  unsigned char ini_tab() override;

  // Prepares the compiler: error arrays, catalogue, programs, a copy of the
  // variables description, the variables table (initialised by ini_tab) and
  // the line record; makes the variables table current for the evaluator.
  // Every failed allocation records error 0; answers false then.
  bool Inicializa(const InfTablaVars* inf);

  // Compiles the chain of lines (see above). usadas (one byte per table, may
  // be null) gets 1 for every table a formula names a field of. errores
  // receives the number of errors recorded; answers true when there is none
  // (false, compiling nothing, before Inicializa).
  bool carga_mem(const LineaCns* lineas, std::int16_t num_tablas, const tabla* tablas,
                 std::int16_t& errores, char* usadas);

  // Checks one line as line 0 without keeping its program; answers as carga_mem.
  bool Valida(const char* texto, std::int16_t num_tablas, const tabla* tablas,
              std::int16_t& errores);

 private:
  // Splits line n into tom_; false when it cannot be split: the error is
  // recorded, or parar is set when the error list is already full.
  bool divide(std::int16_t n, const char* texto, bool& parar);
};

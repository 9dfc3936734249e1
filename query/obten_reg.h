// ObtenReg: the retrieval object of a query run. It keeps its own copy of the
// query, compiles the column formulas against the data dictionary of the query
// type (lee_campos.h), holds the current record of every file a formula reads
// (one buffer per slot of Posicion, posicion.h) and packs the column values of
// the current records into one row (ArmaRegistro). The walk itself belongs to
// the derived classes of the programs (gexpalm's MyObtenReg, the statistics
// engine's ObtenRegEst): they read the records into the buffers and call
// ArmaRegistro from their Ejecuta.
//
// Row layout. For each column in order, a slot of lonCampo bytes followed by
// the byte 0xFF; a row must fit kLonRenglon bytes:
//   RESULT CLASS       SLOT (lonCampo)   CONTENT
//   0 number           8                 tipoDato 7: int16 (the number cut
//                                        toward zero, saturated); 8: float;
//                                        any other: double; the rest zeros
//   1 text, 2          lonCampo          the result text (at most 99 bytes)
//                                        cut to lonCampo, the rest zeros
//   (column without formula)             zeros
// Numbers lie least significant byte first. The class of a column is that of
// its last result (GetTipo); the first row of a numeric column sets its
// lonCampo to 8, in this object's copy and in the caller's query, so that the
// readers of the row (Formato, Totales, DaCampo) walk the same slots.
//
// Result class of a type code (QueTipo): 0 number for 0, 5-14, 22, 30, 32;
// 2 for 3 and 4; 1 text for every other code.
//
// A program's Ejecuta(renglon, pos) typically puts the main record into
// Registro(Posicion(archivo)) (copied from renglon, or read from its own data
// file), reads the linked records the formulas need (UsaTabla(1), UsaTabla(2))
// into their slots, sets status_ (the exporter adds the row to its totals only
// while it is nonzero) and answers ArmaRegistro(renglon); a row it builds
// itself in part uses EscribeColumna for the standard columns.
#pragma once
#include <cstdint>
#include <memory>

#include "query/evalua.h"
#include "query/lee_campo.h"
#include "query/posicion.h"
#include "query/var_cns.h"

class InterpEval;
class VarEstad;
class VelFil;
class VelIdx;
class VelLstVelFil;
struct tabla;

// Bytes of a row buffer, and the byte that ends every column of a row.
constexpr int kLonRenglon = kLonRegistro;
constexpr unsigned char kFinCampo = 0xFF;
// Slot of a numeric column.
constexpr std::int16_t kLonNumero = 8;
// Data dictionary tables a query type may read: its own and 16 related ones.
constexpr int kMaxTablas = 17;
// Bytes of the key buffer.
constexpr int kLonLlave = 100;

// Result class of a type code (table above).
std::int16_t QueTipo(std::int16_t tipo);

// The most bytes a row of the query can take: every column as the larger of
// its lonCampo and a numeric slot, each with its 0xFF. -1 when a column has a
// negative lonCampo or the query has no valid column count.
int LonRenglonMax(const VarCns& cns);
// Whether every row of the query fits kLonRenglon bytes (a query that does
// not is refused when its definition is loaded and by ObtenReg).
bool CabeRenglon(const VarCns& cns);

// The key builder of ColocInd and SetUltReg: this library writes nothing into
// the key and answers 0; a program that walks with them fills the key itself.
int CsLlave(char* llave, char* registro, short tipo);

// Whether movement type n (from 1) is in the bit set: bit n lies in byte
// 1 + (n - 1) / 8, most significant bit first (byte 0 is not part of the set).
// False for n below 1.
bool GetMovimiento(const unsigned char* bits, short n);

class ObtenReg {
 public:
  // Copies the query (from tieneFiltro on, so the copy's nombre is empty;
  // the columns and their formula texts). Takes the index VarCns.indice from
  // the file list when it is not negative. Current position = pri. With
  // compila 1 it reads the data dictionary tables of the query type and
  // compiles the formulas (the outcome is GetSucess); otherwise GetSucess is
  // 1. A query whose row could not fit kLonRenglon (CabeRenglon) or whose
  // buffers cannot be allocated leaves GetSucess 0 either way.
  ObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, std::uint32_t fin,
           VelLstVelFil* lst, VarEstad* vars, std::uint8_t compila)
      : ObtenReg(cns, pri, ult, fin, lst, vars, compila, nullptr) {}
  ObtenReg(const ObtenReg&) = delete;
  ObtenReg& operator=(const ObtenReg&) = delete;

  // Virtual operations in slot order.
  virtual ~ObtenReg();
  // The six-argument form calls the two-argument one with its first two.
  virtual short Ejecuta(char* renglon, unsigned& pos, unsigned char, unsigned char, char*,
                        unsigned char);
  // The derived class's step of the walk: build the row of the record at pos
  // into renglon. The base answers 0 (no row).
  virtual short Ejecuta(char* renglon, unsigned& pos);
  // The derived class's move; the base answers 0.
  virtual short Muevete(unsigned char dir);
  // Column i of a row built by ArmaRegistro: its address, with its offset
  // (the sum of lonCampo + 1 over the columns before it) in off; null (off
  // untouched) when i is not a column of the query.
  virtual char* DaCampo(short i, char* renglon, short& off);
  // Positions the walk: current = pri (donde 0), ult (donde 1) or pos
  // (other); reads that record into the record buffer (0 without a data file
  // or when the read fails); with an index, searches the key of the record
  // (CsLlave) there, which sets the current position; when this is not the
  // first read and paso is set, moves the index one entry (to the previous
  // one while the direction is nonzero, else to the next). Answers the
  // current position (0 when none).
  virtual unsigned ColocInd(unsigned char donde, unsigned pos, unsigned char paso);
  // Evaluates every column against the current records and builds the row
  // (layout above) into renglon, kLonRenglon bytes. Answers 1, or 0 when an
  // evaluation failed (the row is still complete).
  virtual short ArmaRegistro(char* renglon);

  std::uint8_t GetSucess() const { return sucess_; }
  std::uint8_t GetStatus() const { return status_; }
  // Result class of column i (0 outside the query): the class of its last
  // result; before the first row, the compiled type code of its formula's
  // last token.
  std::int16_t GetTipo(short i) const {
    return cns_ != nullptr && i >= 0 && i < cns_->numCols ? tipos_[i] : 0;
  }
  // Text of the first compilation error ("" when none).
  // The column (from 0) whose formula holds the first compile error; -1
  // when there is none.
  int ColumnaError() const;
  const char* DaError() const;

  void IniFin(std::uint32_t pri, std::uint32_t ult);
  void SetIniReg();
  void SetSentido(std::uint8_t d) { sentido_ = d; }
  void SetPosAct(std::uint32_t p) { act_ = p; }
  // Current = last; with an index and the record at last readable, searches
  // its key and moves one entry forward.
  void SetUltReg();

  std::uint32_t GetPri() const { return pri_; }
  std::uint32_t GetUlt() const { return ult_; }
  std::uint32_t GetPosAct() const { return act_; }
  std::uint32_t GetFin() const { return fin_; }
  VarCns* GetVarCns() const { return cns_.get(); }
  // Whether a formula names a field of table t (0 the query's own table, 1
  // and 2 its first and second related tables).
  bool UsaTabla(int t) const { return t >= 0 && t < kMaxTablas && usadas_[t] != 0; }
  // The current record of the file in slot s (kLonRegistro bytes), null for a
  // slot outside 0 ... kNumRegistros - 1.
  char* Registro(int s) const;
  const tabla* GetTablas() const { return tablas_.get(); }
  std::int16_t GetNumTablas() const { return numTablas_; }

 protected:
  // As the public constructor; columns whose formula text is exactly one of
  // noCompilar (a list closed by null) are not compiled, like blank ones: a
  // derived class writes their values itself (gexpalm's link markers of the
  // document queries, whose hyphen spelling names no field).
  ObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, std::uint32_t fin,
           VelLstVelFil* lst, VarEstad* vars, std::uint8_t compila,
           const char* const* noCompilar);

  // Evaluates column i and writes its value into its slot (the row layout
  // above; the 0xFF after it is the caller's); for derived classes that build
  // some columns of a row themselves. False when the evaluation failed.
  bool EscribeColumna(int i, char* slot);

  // Reads the data dictionary tables of the query type; false on any
  // failure (missing type, unreadable description, more than kMaxTablas).
  bool LeeTablas(std::int16_t tipo);
  // Compiles the formulas (one line "eva <formula>" per column whose formula
  // is not blank nor in noCompilar); false when none qualifies or an error
  // was recorded.
  bool VerifFormula(const char* const* noCompilar);

  std::unique_ptr<tabla[]> tablas_;
  std::int16_t numTablas_ = 0;
  std::uint8_t primeraLect_ = 1;  // 1: the next read is the first
  std::uint8_t sentido_ = 1;
  char regBuf_[kLonRegistro] = {};
  char llave_[kLonLlave] = {};    // filled by the derived class (CsLlave writes nothing)
  // Two arrays of kNumRegistros record buffers; the first is the array of
  // current records handed to the evaluator (slot = Posicion of the file).
  char* registros_[kNumRegistros] = {};
  char* registros2_[kNumRegistros] = {};
  char usadas_[kMaxTablas] = {};
  std::unique_ptr<InterpEval> interp_;
  VelLstVelFil* lstArch_;
  std::uint8_t sucess_ = 0;
  std::uint8_t status_ = 0;       // kept by the derived classes
  std::unique_ptr<VarCns> cns_;   // own copy (formula texts owned)
  VarCns* cnsOrig_;               // the caller's query, kept in step (lonCampo)
  VelFil* datos_ = nullptr;       // set by the derived class
  VelIdx* idx_ = nullptr;
  std::unique_ptr<std::int16_t[]> tipos_;
  std::unique_ptr<std::int16_t[]> lineas_;  // program line of each column, -1 none
  std::unique_ptr<Programa*[]> programas_;  // decoded formula of each column (ProgramaDe)
  // A column whose formula is one field (CampoUnico): EscribeColumna reads
  // it from its record without evaluating.
  struct LecturaDirecta {
    const CampoDesc* campo = nullptr;  // null: the column is evaluated
    std::int16_t posicion = -1;        // the slot of its file's record buffer
    std::int16_t clase = 0;            // the result class of the field's data type
    // A text (class not 0): the bytes of the record its slot takes, from off.
    std::int16_t off = 0;
    std::int16_t lon = 0;
  };
  std::unique_ptr<LecturaDirecta[]> directas_;
  std::uint32_t pri_;
  std::uint32_t ult_;
  std::uint32_t act_;
  std::uint32_t fin_;
  VarEstad* vars_;

 private:
  bool CopiaConsulta(const VarCns& cns);
  bool AsignaRegistros();
  // Reads record pos of the data file into the record buffer.
  bool LeeDatos(unsigned pos);
  // Writes the number of column i into its slot (row layout) and gives the
  // column its numeric slot length.
  void EscribeNumero(int i, double numero, char* slot);

  char trabajo_[kLonTrabajo] = {};  // the work area of the fields EscribeColumna reads

  std::unique_ptr<char[]> bloque_;  // the memory of both buffer arrays
};

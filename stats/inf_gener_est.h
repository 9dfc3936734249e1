// The in-memory definition of a statistic: InfGener_Est with its lists of
// dimensions (NodoDimension) and accumulators (NodoAcumulado), and the tree
// definition it gives the accumulation tree.
//
// Ownership: a definition owns its title, both lists, its tree definition and
// its query; every node owns its texts (title, formulas), a dimension its
// description columns, an accumulator its movement-type set and dependents.
// The copy constructor makes a deep copy.
//
// Movement-type set (kLongTmovs bytes allocated, kTmovsUsados used):
//   byte 0      number of selected types; kTmovsTodos (100) means every
//               type, whatever the bits say
//   bytes 1-13  bit map of the types 1-104, most significant bit first:
//               type n is bit 7 - ((n - 1) mod 8) of byte 1 + (n - 1) div 8
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "query/var_cns.h"

inline constexpr int kMaxDescripciones = 5;
inline constexpr int kLongMascClave = 20;  // MascDeClave: 19 characters and a NUL
inline constexpr int kLongTmovs = 40;
inline constexpr int kTmovsUsados = 14;
inline constexpr std::uint8_t kTmovsTodos = 100;
inline constexpr int kMaxTipoMov = 104;

// Output kinds (Salida).
inline constexpr std::uint8_t kSalidaConsulta = 0;
inline constexpr std::uint8_t kSalidaGrafica = 1;
inline constexpr std::uint8_t kSalidaReporta = 2;
inline constexpr std::uint8_t kSalidaExporta = 3;
inline constexpr std::uint8_t kSalidaCopiadoEspecial = 4;

// An owned copy of texto (its length + 2 bytes, zero-filled), freed with
// VelFarFree; null for null or when there is no memory.
char* SetTexto(const char* texto);

// The definition the accumulation tree is built from.
struct DefAcumEst {
  std::uint8_t numNiveles = 0;           // one level per dimension
  std::uint8_t numAcum = 0;              // sums per leaf
  std::vector<std::uint8_t> lonClave;    // key bytes of each level
  std::vector<std::uint8_t> tipoClave;   // comparison kind of each level
  std::vector<std::uint8_t> conInfo;     // empty: no level keeps key infos
  std::uint8_t conCeros = 1;             // an all-zero record still makes its path
};

// Comparison kind of a key of that data type: 1 (8-bit signed), 5 (text),
// 6 (date), 0 (16-bit signed), 4 (float), 3 (double) or kSinTipoClave.
inline constexpr std::uint8_t kSinTipoClave = 255;
std::uint8_t TipoClaveDeDato(std::int16_t tipoDato);

class NodoDimension {
 public:
  // Order 0, in the source record, everything else zero.
  NodoDimension();
  ~NodoDimension();
  NodoDimension(const NodoDimension&) = delete;
  NodoDimension& operator=(const NodoDimension&) = delete;

  // An owned copy of the title, and its first 29 characters into the key
  // column's titulo; false when it could not be allocated.
  bool SetTitulo(const char* texto);
  // The text into the key column's masc (at most kLongMasc characters).
  void SetMascar(const char* texto);
  // The byte offset, in the source record, of the key leading to the linked
  // table that holds this dimension's field; 0 none. Kept in the key
  // column's leading byte.
  std::uint8_t Liga() const { return clave.totDin; }
  void SetLiga(std::uint8_t off) { clave.totDin = off; }
  // Replaces the description columns by n zeroed ones (freeing the old
  // ones with their formulas); false when out of memory (none left).
  bool CreaDescripciones(int n);

  std::uint8_t orden = 0;          // Orden: sort direction of the keys
  std::uint8_t enRegFuente = 1;    // the key field lies in the source record
  ColCns clave{};                  // the key column; formula owned
  std::int16_t numDescrip = 0;     // 0-5
  std::uint8_t esClpv = 0;         // a customer or supplier key
  std::uint8_t mascCongruente = 0;
  char mascDeClave[kLongMascClave] = {};
  ColCns* descrip = nullptr;       // owned array [numDescrip]; formulas owned
  char* titulo = nullptr;          // owned
  std::int16_t tipoPeriodo = 0;    // 1 weekly ... 7 yearly
  NodoDimension* sig = nullptr;
};

class NodoAcumulado {
 public:
  // Flags 0, in money 1 in both places, tipoDato 9, posIdx 255, the rest 0.
  NodoAcumulado();
  ~NodoAcumulado();
  NodoAcumulado(const NodoAcumulado&) = delete;
  NodoAcumulado& operator=(const NodoAcumulado&) = delete;

  bool SetTitulo(const char* texto);
  bool Set_Ecuacion(const char* texto);  // owned copy into col.formula
  void SetMascar(const char* texto);     // into col.masc
  // Allocates the zeroed movement-type set when there is none; false when
  // out of memory.
  bool CreaTmovs();

  std::uint8_t conPorcent = 0;     // ConPorcent: a percentage column follows
  std::uint8_t enPesos = 1;        // EnPesos, first copy
  ColCns col{};                    // totDin, masc, formula (owned), tipoDato, off, posIdx
  char* titulo = nullptr;          // owned
  std::uint8_t enPesos2 = 1;       // EnPesos, second copy (the one written)
  std::uint8_t derivado = 0;       // computed from two others after the run
  std::uint8_t lonDepend = 0;      // entries of depend
  std::unique_ptr<std::uint8_t[]> depend;  // value positions of the operands
  std::uint32_t funcion = 0;       // for the run
  std::unique_ptr<std::uint8_t[]> tmovs;   // movement-type set, or none
  std::int16_t auxCorrida = 0;     // for the run
  NodoAcumulado* sig = nullptr;
};

class InfGener_Est {
 public:
  // Sets the table, both counts and the 16-bit table number; index number
  // and accumulation block -1, unit "M", copy flag 1, the rest 0 or none.
  InfGener_Est(std::uint8_t tabla, std::uint8_t noDim, std::uint8_t totAcum);
  // Deep copy; the copy's tree definition is built (ArmaAcumEst). A copy
  // short of memory has the nodes that could be made (CopiaCompleta false).
  InfGener_Est(const InfGener_Est& otra);
  InfGener_Est& operator=(const InfGener_Est&) = delete;
  ~InfGener_Est();

  bool SetTitulo(const char* texto);
  // A zeroed node appended at the end of its list; null when out of memory.
  NodoDimension* AddNodoDim();
  NodoAcumulado* AddNodoAcu();
  // Free the list from that node to its end (the nodes before it keep
  // their order; the one before it ends the list).
  void DelListDim(NodoDimension* nodo);
  void DelListAcu(NodoAcumulado* nodo);
  // Accumulators plus those with a percentage column; stored and answered.
  std::uint8_t Tot_Columnas();
  // Builds the tree definition once (later calls keep it).
  void ArmaAcumEst();
  bool ArmaDefCons() const { return true; }
  bool CopiaCompleta() const { return completa_; }

  // Nodes by place in their list (from 0); null past the end.
  NodoDimension* Dimension(int i) const;
  NodoAcumulado* Acumulado(int i) const;
  int NumNodosDim() const;
  int NumNodosAcu() const;

  std::uint8_t tabla;               // file number of the source table
  std::uint8_t No_Dim;
  std::uint8_t Tot_Acum;            // raised when derived accumulators are added
  std::uint8_t TipRecorrido = 0;    // documents: 0 headers, 1 lines, 2-3 accumulation records
  std::uint8_t numColumnas = 0;     // Tot_Columnas
  std::uint8_t Salida = kSalidaConsulta;
  std::uint8_t EjecutaDlgFil = 0;
  std::uint8_t num2Pasos = 0;       // derived accumulators added for two-pass ones
  char* Titulo = nullptr;           // owned
  std::int16_t IdTabla = 0;
  std::int16_t numTabla;            // the source table again
  std::int16_t indice = -1;         // place of the main index in the file list
  std::int16_t bloqueAcum = -1;     // group of totals of an accumulation record, 0-3
  char unidadAcum = 'M';            // 'M' months, 'A' whole years
  NodoDimension* dims = nullptr;    // owned list, file order
  NodoAcumulado* acums = nullptr;   // owned list, file order
  std::unique_ptr<DefAcumEst> defAcum;  // the tree definition, once built
  std::unique_ptr<VarCns> cns;      // the query the run reads the source through
  std::uint8_t copiaColumnas = 1;

 private:
  bool completa_ = true;
};

// Sets (on) or toggles (off) the bit of a movement type 1-104 (others are
// ignored). The count is not changed, except that switching a type on in a
// set that stands for every type makes the count 1.
void SetMovimiento(std::uint8_t* tmovs, int tipo, bool on);
// Whether the set holds the movement type (the bit alone; not the count).
bool TieneMovimiento(const std::uint8_t* tmovs, int tipo);
// Fills the set from its text: "Todos" gives every type (count 100);
// otherwise each number between commas sets its bit and counts. The 14 used
// bytes are zeroed first. Answers the count.
int GetTmovBuffer(const char* texto, std::uint8_t* tmovs);

// VelEst: the generic statistics run. It reads every record of a source
// table, in the order of an index or by position, lets the filter decide,
// turns each record passed into one key per dimension and one value per
// accumulator (ActAcumul, the derived class's) and adds the values into the
// accumulation tree and into the grand totals of the run.
//
// Run: when the status is 1 and Inicializa answers 1, the tree is started
// from the tree definition; then the record loop (CicloEst); after it
// Ordena, the answer of Salida(6), and the company files are closed
// (EliminaInecesarias). The tree, the totals and the periods stay until the
// object is destroyed.
//
// Status: 1 ready; 0 failed (out of memory, or a failed addition into the
// tree); 2 the files could not be opened; 3 and 4 set by the derived class.
//
// A record of the walk that cannot be read, or one that cannot be added into
// the tree, ends the walk: Run answers 0 (not 6, complete), the status is 0,
// and the first such failure is said on standard error, naming the file.
//
// The walk: by position (SigRegistro reads the data file) or by the
// records DaRegistro gives. By position, with an index the position after
// the current one comes from the index, without one it is the next record.
// The walk reads first, ..., last; the record at last is read too.
//
// Results: after Run the host asks for result objects (NvoObjetoCns, or
// ObtenObjIntercambio of estad_gexw.h), each a cursor over one level of the
// tree (obten_nodo_format.h). The run keeps every object it hands out in its
// result list; the host destroys them, after EliminaEst took them out of the
// list, and never after the run itself.
//
// Ownership: the object owns its record buffer, record node, tree, totals,
// periods, period information, result list entries and company file list;
// the tree definition belongs to whoever set it (the derived class's copy of
// the statistic); the host block is the host's.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/fech.h"
#include "stats/acum_est.h"
#include "company/lst_vel_fil.h"
#include "stats/lista_obj_obten_nodo.h"
#include "stats/obten_nodo_format.h"
#include "stats/periodos.h"

class RecorreAcum;

class VelApp;
class VelFil;
class EstVarEstad;

class VelEst {
 public:
  static constexpr int kLonRegistro = 600;
  static constexpr int kLonDescripcion = 50;
  static constexpr short kRunCompleto = 6;

  // Status 1, walk by position and by index, first-record flag 1, period
  // kind 7; the record buffer, the zeroed totals and an empty tree. Status 0
  // when something could not be allocated or numAcum is 0.
  VelEst(VelApp* app, std::uint16_t numAcum);
  VelEst(const VelEst&) = delete;
  VelEst& operator=(const VelEst&) = delete;
  virtual ~VelEst();

  // Virtual operations in slot order.
  virtual short Run();
  virtual short Ordena();                 // 1
  virtual short Acumula();
  virtual short CicloEst();
  virtual short SigRegistro();
  // numeros closed by 255: the file list is made and opened; the first
  // number's file is the data file, record 0 gives the record count, and
  // when walking by index the second number's file is the index. Status 2
  // when a file cannot be opened or the data file's records do not fit the
  // record buffer. Answers the status.
  virtual short InitArchivos(short* numeros);
  virtual void ActAcumul();               // nothing
  virtual void ActualizaAcum();           // nothing
  virtual short DaRegistro();             // 1
  virtual short Filtro();                 // 1
  virtual short Inicializa();             // 1
  virtual short Salida(short codigo);     // codigo
  // Takes the object's entry out of the result list (the object itself is
  // not destroyed); 1 when the list is then empty, else 0.
  virtual short EliminaEst(ObtenNodoFormat* objeto);
  // An extensible range for today's year: from (1 January of the year before
  // today when its year byte is 0) to to (31 December of today's year when
  // its year byte is 0). False when it could not be made.
  virtual short InitPeriodos(const fech* desde, const fech* hasta, const fech* hoy);
  // When orden differs from the last one given, keeps it and sorts the
  // walker's level `dimension` (single mode: its cursor) with it. 1.
  virtual short ReOrdena(std::int8_t orden, std::uint8_t dimension, RecorreAcum* recorre);
  // The 6-byte key of a date: f replaced by its period key (the period kind
  // of the dimension being keyed), twice. False (key untouched) when the
  // periods refuse the date.
  virtual short ClaveFech(fech f, char* clave);
  virtual double GetTotales(int i);       // 0 out of range
  // Closes and frees the company files; the results stay. 1.
  virtual short EliminaInecesarias();
  virtual short AcumulaPorcentaje();      // 1

  // A new result object on the tree, with the host block, the period
  // information and the periods, appended to the result list; answers its
  // entry (whose first field is the object), null when out of memory.
  ListaObjObtenNodo::Entrada* NvoObjetoCns();
  ListaObjObtenNodo& Resultados() { return resultados_; }
  // The result object whose path the next one continues (the host's).
  ObtenNodoFormat* GetResultadoAct() const { return resultadoAct_; }
  void SetResultadoAct(ObtenNodoFormat* o) { resultadoAct_ = o; }
  // The host block (borrowed; its first byte is its length) and the period
  // information (copied) handed to every result object.
  void SetBloque(const unsigned char* bloque) { bloque_ = bloque; }
  const unsigned char* GetBloque() const { return bloque_; }
  void SetInfPeriod(const InfPeriod* inf);
  const InfPeriod* GetInfPeriod() const { return infPeriod_.get(); }
  // The record node: the keys and values of the record being added.
  const ObtenNodoFormat* NodoRegistro() const { return nodo_.get(); }

  std::uint8_t GetStatus() const { return status_; }
  std::uint32_t Acumulados() const { return acumulados_; }
  std::uint32_t NumRegistros() const { return numRegistros_; }
  Acum_Est& Arbol() { return arbol_; }
  PERIODOS* Periodos() const { return periodos_.get(); }
  const char* Descripcion() const { return descripcion_; }
  VelLstVelFil* Archivos() const { return lstArch_.get(); }

 protected:
  // The host's messages (GexLib::wmIdent) for its window (GexLib::hwnd) are
  // taken off the thread's queue and dropped; nothing while the message
  // number is 0, which would name every message.
  static void QuitaMensajes();
  // The walk by position of SigRegistro, for the strategies of derived
  // classes that name it (a pointer to the virtual operation would come
  // back to their own).
  short SigPosicion();
  // The first failure of the walk: record pos of the file could not be read
  // (FallaLectura), added into the tree (FallaSuma), or the index broke off
  // the walk (FallaIndice: a damaged index is no end of the records). Status
  // 0, the message on standard error; later failures change nothing.
  void FallaLectura(std::uint32_t pos, const VelFil* archivo);
  void FallaSuma();
  void FallaIndice();
  // Whether the last step of the index failed (and says so): a walk that
  // merely ran off its end leaves the index's status 0.
  bool IndiceFallo();
  bool Fallo() const { return falla_; }

  std::uint16_t numAcum_;
  std::uint8_t primerReg_ = 1;
  std::uint8_t porPosicion_ = 1;
  VelApp* app_;
  std::uint8_t status_ = 1;
  std::uint8_t porIndice_ = 1;
  bool falla_ = false;  // the walk failed (see FallaLectura)
  std::unique_ptr<LstVelFil> lstArch_;
  VelFil* datos_ = nullptr;
  VelFil* indice_ = nullptr;
  std::uint32_t actual_ = 0;
  std::uint32_t primero_ = 0;
  std::uint32_t ultimo_ = 0;
  std::uint32_t numRegistros_ = 0;
  const char* titulo_ = nullptr;  // the statistic's
  char descripcion_[kLonDescripcion] = {};
  std::unique_ptr<char[]> registro_;
  std::uint8_t empresa_ = 0;
  std::uint32_t acumulados_ = 0;
  std::uint8_t ordenActual_ = 0;
  std::int16_t tipoPeriodo_ = 7;  // negative: periods of that many days
  std::uint8_t salida_ = 0;
  EstVarEstad* vars_ = nullptr;
  std::unique_ptr<double[]> totales_;
  const unsigned char* bloque_ = nullptr;
  std::unique_ptr<ObtenNodoFormat> nodo_;
  std::unique_ptr<InfPeriod> infPeriod_;
  std::vector<std::int16_t> tiposPeriodo_;  // the period information's copy
  std::unique_ptr<PERIODOS> periodos_;
  const DefAcumEst* defAcum_ = nullptr;
  Acum_Est arbol_;
  ListaObjObtenNodo resultados_;
  ObtenNodoFormat* resultadoAct_ = nullptr;
};

// ObtenNodoFormat: a result object, the cursor through which a host reads
// the results of a statistics run out of its accumulation tree. It stands on
// one level (dimension) under a fixed prefix of keys, for example the months
// under one customer, and makes the nodes of that level current one by one,
// in tree order or sorted by key or by an accumulator; for the current node
// it gives the key in display form and the totals of every accumulator, and
// the totals of the prefix (the parent) beside them.
//
// Levels are numbered from 1 (the first dimension); the path keys of levels
// 1 ... L - 1 are the prefix, the path key of level L the current key.
//
// Use: CambRuta(L, keys) routes the object to level L under keys (or under
// its own path keys); Ordena(order) sorts it; SacaInfo(1), SacaInfo(2), ...
// make each node current. A new CambRuta forgets the order and position.
//
// Order (OrdenAct): 0 tree order (ascending keys); 1 by key; n >= 2 by the
// node totals of accumulator n - 2; a negative order reads the same order
// from the end. Sorting is stable: equal totals keep key order. Date keys
// sort by year, month and day.
//
// Display key (ClaveDisplay), by the level's key kind: the key bytes; for a
// date key without period information the date as "dd/mm/aa" (length 8);
// with period information the first day of the key's period at position 0
// and the key date (the period's last day) at position 9, both with the
// period information's date mask.
//
// The same class is the record node of a run: SetClave and SetAcum fill the
// keys and values of the record being added (Claves, Valores).
//
// An object borrows the run's tree and periods: it must not outlive the run.
// Objects of one run may be used alternately from one thread, never at the
// same time. A failed allocation leaves the object invalid (Valido false);
// its operations then answer false or 0.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "stats/acum_est.h"
#include "stats/ldo_claves.h"
#include "stats/periodos.h"

// The host's period information: the date mask of period dates and the
// period kind of each dimension. The first bytes are the host's; the engine
// keeps them and copies them.
struct InfPeriod {
  static constexpr int kLonMascara = 12;
  std::uint8_t host[3] = {};
  char mascara[kLonMascara] = {};         // date mask of period dates
  const std::int16_t* tipos = nullptr;    // period kind per dimension (one per level)
};

class ObtenNodoFormat {
 public:
  static constexpr int kLonFechaSinPeriodo = 8;  // "dd/mm/aa"
  static constexpr int kPosUltimoDia = 9;        // second date of a period key
  static constexpr int kMinDisplay = 20;

  // bloque: null, or a block whose first byte is its total length (copied);
  // inf: null, or the period information (copied, with its period kinds);
  // periodos: the run's (borrowed; the rows take the first day of a date
  // key's period from them), required when inf is given.
  ObtenNodoFormat(Acum_Est* arbol, const unsigned char* bloque, const InfPeriod* inf,
                  PERIODOS* periodos);
  // On the other's tree, with its host block, period information and
  // periods (both objects read the same run).
  ObtenNodoFormat(const ObtenNodoFormat& otro);
  ObtenNodoFormat& operator=(const ObtenNodoFormat&) = delete;
  virtual ~ObtenNodoFormat();

  // Virtual operations in slot order.
  // The number of nodes of level `nivel` (0: the current level) under the
  // prefix of the path keys, also kept as the node count; 0 when the level
  // exceeds the level count or no level is current.
  virtual std::uint32_t GetNodosRutaAct(std::uint8_t nivel);
  // Makes the n-th node (from 1) of the current level, in the current
  // order, current. False (nothing changed) for 0, above the node count, or
  // when no node can be read.
  virtual bool SacaInfo(std::uint32_t n);
  // Makes `nivel` the current level under the prefix `claves` (one key per
  // level above it; null: the object's own path keys). False when the level
  // is 0 or above the level count, or more than one below the current level
  // without keys.
  virtual bool CambRuta(std::uint8_t nivel, const char* const* claves = nullptr);

  // Copies the level's key length of bytes of clave into the path key of
  // that level (from 1) and into the display key. True.
  bool SetClave(const char* clave, std::uint8_t nivel);
  // values[i] = valor; false when i is not below the accumulator count.
  bool SetAcum(double valor, std::uint8_t i);
  // Sets the current level without any other change.
  void SetDimAct(std::uint8_t nivel) { nivel_ = nivel; }
  // Sorts the current level (see above); ignored for 0, the current order or
  // an absolute value above the accumulator count + 1. Afterwards position 1
  // of the new order is current.
  void Ordena(std::int8_t orden);
  // The same, the order taken from a given list: its entries in its order,
  // each by its value.
  void Ordena(LDO_CLAVES* lista, std::int8_t orden);
  // Adds to cuenta the number of nodes of dimension x in the whole tree;
  // the caller starts with cuenta 0 and nivel 1. With x below 2: the number
  // of first-level nodes.
  void CuentaHastaDimX(std::uint32_t& cuenta, std::uint8_t x, std::uint8_t nivel);
  // i = 0: computes, among the nodes of the current level under the prefix,
  // the largest (smallest) total of each accumulator and answers 0; i >= 1:
  // the computed value of accumulator i - 1 (0 before, or out of range).
  double GetMaxim(int i);
  double GetMinim(int i);

  bool Valido() const { return valido_; }
  Acum_Est* Arbol() const { return arbol_; }
  std::uint8_t NumAcum() const { return numAcum_; }
  std::uint8_t NumNiveles() const { return niveles_; }
  std::uint8_t NivelAct() const { return nivel_; }
  std::uint32_t IndiceAct() const { return indice_; }
  std::uint32_t NumNodos() const { return numNodos_; }
  std::int8_t OrdenAct() const { return orden_; }
  // The sorted list of the current level, or null in tree order.
  LDO_CLAVES* Lista() const { return lista_.get(); }
  // Key kind and key length of a level (from 1); 0 outside.
  std::uint8_t TipoClave(std::uint8_t nivel) const;
  std::uint8_t LonClave(std::uint8_t nivel) const;
  // The path key of a level (from 1), its key length of bytes; null outside.
  const char* ClaveRuta(std::uint8_t nivel) const;
  // The path keys, one per level and then a null (the record node's keys).
  const char* const* Claves() const { return punteros_.data(); }
  // The current node's totals (the record node's values).
  const double* Valores() const { return valores_.get(); }
  double Valor(int i) const { return i >= 0 && i < numAcum_ ? valores_[static_cast<std::size_t>(i)] : 0.0; }
  // The totals of the prefix (level 1: the grand totals).
  const double* TotalesPadre() const { return padre_.get(); }
  double TotalPadre(int i) const { return i >= 0 && i < numAcum_ ? padre_[static_cast<std::size_t>(i)] : 0.0; }
  // The current key for display (NUL-terminated after LonClaveAct bytes;
  // the bytes of a text key may hold anything, the placeholder of blank keys
  // included).
  const char* ClaveDisplay() const { return display_.get(); }
  std::int16_t LonClaveAct() const { return lonClaveAct_; }
  std::int16_t TipoClaveAct() const { return tipoClaveAct_; }
  // The period kind of a level (from 1); 0 without period information.
  std::int16_t TipoPeriodo(std::uint8_t nivel) const;
  PERIODOS* Periodos() const { return periodos_; }
  const InfPeriod& InfoPeriodo() const { return inf_; }
  bool ConPeriodos() const { return conInf_; }
  const unsigned char* Bloque() const { return bloque_.get(); }

 private:
  void InitVars(Acum_Est* arbol, const unsigned char* bloque, const InfPeriod* inf,
                PERIODOS* periodos);
  // The display key of the current node (after a successful step).
  void ArmaDisplay();
  void MaxMin(std::unique_ptr<double[]>& cache, bool maximo);
  // The path keys of the levels above and at the current one, for the tree.
  const char* const* Ruta() const { return punteros_.data(); }

  Acum_Est* arbol_ = nullptr;
  std::unique_ptr<LDO_CLAVES> lista_;
  std::uint8_t numAcum_ = 0;
  std::uint8_t niveles_ = 0;
  std::vector<std::uint8_t> tipos_;      // key kind per level
  std::vector<std::uint8_t> lons_;       // key length per level
  std::unique_ptr<unsigned char[]> bloque_;
  std::unique_ptr<double[]> padre_;
  std::unique_ptr<double[]> minimos_;
  std::unique_ptr<double[]> maximos_;
  std::int8_t orden_ = 0;
  InfPeriod inf_{};
  std::vector<std::int16_t> tiposPeriodo_;
  bool conInf_ = false;
  PERIODOS* periodos_ = nullptr;
  std::uint8_t nivel_ = 0;
  std::uint32_t indice_ = 0;
  std::uint32_t numNodos_ = 0;
  std::unique_ptr<char[]> rutas_;         // the path keys, one buffer per level
  std::vector<char*> punteros_;           // into rutas_, then a null
  int anchoRuta_ = 0;
  std::unique_ptr<double[]> valores_;
  std::int16_t tipoClaveAct_ = 0;
  std::int16_t lonClaveAct_ = 0;
  std::unique_ptr<char[]> display_;
  int lonDisplay_ = 0;
  char mascFecha_[InfPeriod::kLonMascara + 1] = {};
  bool valido_ = false;
};

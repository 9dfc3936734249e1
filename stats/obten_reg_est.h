// ObtenRegEst: the rows of a statistic's results for the export framework.
// Each row is one node of a result object (ObtenNodoFormat) laid out by the
// columns of the run's output query (EstadGEXw::ConfCnsEst): for each
// column a slot and the byte 0xFF, by tipoDato:
//
//   tipoDato      SLOT                                               BYTES
//   1, 2, 23      the node's display key                              lonCampo
//   3             the level's date key; the column at offset 0 holds  lonCampo
//                 the first day of the key's period (the period kind
//                 of the level's dimension), so the first two columns
//                 are the period's first and last day
//   9, 32         the node's total of accumulator posIdx (a double,   8
//                 0 out of range)
//   10            that total x 100 / the parent total of the same     8
//                 accumulator (0 when the parent total is 0)
//   12            with a = off / 10 and b = off % 10: total b /       8
//                 total a (0 when total a is 0)
//   24            the description of the key (InfDescrip)             lonCampo
//   other         a key column (posIdx below 0): the key's bytes      lonCampo
//                 (a numeric key, such as a warehouse); else zeros
// Every slot is the column's lonCampo long (a key is cut or zero-padded),
// the length the formatter and the totals walk the row with.
//
// Descriptions come from the company's tables through the file list given
// at construction: customers (22) and suppliers (23) by LlaveClPv of the
// key (an inventory-movement key chooses by its sixth byte: "C" customers,
// else suppliers), inventory (27) by LlaveInve, salesmen (30) by LlaveVend.
// A key that is not found, a table without search or a host limit reached
// (GexLib::TotNodosWeb not 0 and GexLib::TotNodos at or above it) gives
// "No registrado"; so does the counter customer (a key beginning with
// "MOSTR").
#pragma once
#include <cstdint>
#include <memory>

#include "query/obten_reg.h"
#include "stats/obten_nodo_format.h"

class InfGener_Est;
class LstVelFil;

class ObtenRegEst : public ObtenReg {
 public:
  static constexpr int kLonRegistroDescrip = 1016;
  static constexpr const char* kNoRegistrado = "No registrado";

  // inf: the statistic; pri, ult, fin: the positions of the rows (1, the
  // node count, the node count); lst: the files of the descriptions
  // (borrowed; null: every description "No registrado"); cns: the output
  // query; vars: the run variables. Success (GetSucess) when the query has
  // a column, nothing was compiled and the buffers were allocated.
  ObtenRegEst(const InfGener_Est* inf, std::uint32_t pri, std::uint32_t ult, std::uint32_t fin,
              LstVelFil* lst, VarCns* cns, VarEstad* vars, std::uint8_t compila);
  ~ObtenRegEst() override;

  // The row of node n of the result object (see above) into renglon
  // (kLonRenglon bytes); with columnas, the index of every accumulator
  // column written is appended to it (one byte each, then a zero). False
  // when the node cannot be made current.
  virtual bool Ejecuta(char* renglon, unsigned& n, ObtenNodoFormat* nodo, char* columnas);
  // 1; nothing.
  virtual short CamposInter(char* renglon, unsigned& n, ObtenNodoFormat* nodo);
  // The description of the current key of nodo for column col into renglon
  // at off; answers the column's lonCampo.
  virtual short InfDescrip(short col, short off, char* renglon, ObtenNodoFormat* nodo);

  // The framework's step: the row of node pos of the result object set with
  // PonNodo.
  short Ejecuta(char* renglon, unsigned& pos) override;
  using ObtenReg::Ejecuta;

  void PonNodo(ObtenNodoFormat* nodo) { nodo_ = nodo; }
  ObtenNodoFormat* GetNodo() const { return nodo_; }
  // The index of customers or suppliers of an inventory-movement statistic
  // (0 when not applicable).
  std::int16_t GetIdxClpv() const { return idxClpv_; }

 private:
  ObtenNodoFormat* nodo_ = nullptr;
  std::int16_t idxClpv_ = 0;
  const InfGener_Est* inf_;
  LstVelFil* lst_;
  std::unique_ptr<char[]> registro_;
};

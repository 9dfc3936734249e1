// MyObtenReg: gexpalm's row assembly. For every record of the walk it puts
// the record among the current records of the query, reads the linked records
// the formulas use, and builds the row the exporter formats:
//
//   data file          special                       link 1            link 2
//   22 customers       -                             salesman (30)     -
//   24 sales           status C: not counted         customer (22)     salesman (30)
//   27 inventory       -                             supplier (23)     -
//   28 movements       quantity signed by its kind   product (27)      customer (22),
//                                                                      then supplier (23)
//   29 purchases       status C: not counted         supplier (23)     -
//   31 multi-warehouse -                             product (27)      -
// A link is read only when a formula names a field of its table; a linked
// record that is not found leaves its buffer cleared. A record not counted
// (a cancelled document) is still exported; its values stay out of the
// totals (GetStatus 0).
//
// Sales and purchase rows differ from the others in two columns: a text
// column of tipoDato 34 holds the document status text (palm/texto_status.h),
// and a column whose formula is the link marker of its table ("<Fac-Liga_Inv>"
// or "<Fac_Liga_Inv>" for sales, "<Comp-Liga_Inv>" or "<Comp_Liga_Inv>" for
// purchases) is not compiled and holds a blank.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "query/obten_reg.h"

class CaminoGex;

class MyObtenReg : public ObtenReg {
 public:
  MyObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, VelLstVelFil* lst,
             VarEstad* vars);

  // The row of the record at pos, which ExpFiltro read into renglon; the
  // row is built in renglon. False when the record is not there (a position
  // outside the name list) or an evaluation failed.
  short Ejecuta(char* renglon, unsigned& pos) override;
  using ObtenReg::Ejecuta;

  // Whether formula is the link marker of the documents of data file archivo
  // (24 sales, 29 purchases), in either spelling.
  static bool EsMarcaLiga(std::int16_t archivo, const char* formula);

  // The exporter's walk: whether and how it walks the name list.
  void PonCamino(CaminoGex* camino) { camino_ = camino; }
  // The number of rows of a walk without data file (the name list).
  void PonFin(std::uint32_t fin) { fin_ = fin; }

 private:
  // Reads the record of key in index idx into the buffer of data file dat;
  // clears limpia bytes of the buffer when it is not found. An index that
  // names a record past the end of the data file, a read that fails, or a
  // search of the index that cannot be made, is damage noted with the walk
  // (CaminoGex::NotaDano); the buffer is cleared.
  void LeeLigado(short idx, short dat, const char* llave, int limpia);
  void LeeLigas(char* registro);
  // The row of a sales or purchase document: link markers blank, status
  // texts, every other column as ArmaRegistro writes it. False when an
  // evaluation failed.
  bool ArmaDocumento(char* renglon, const char* registro);

  // The bytes of a record of the query's data file (the whole record buffer
  // when it has none or longer ones): what a walk of that file reads into the
  // row buffer, taken from there as the main record.
  std::size_t LonRegistro();

  char* principal_ = nullptr;  // the record buffer of the query's data file
  CaminoGex* camino_ = nullptr;
  std::uint32_t ligas_ = 0;  // bit i: column i is a link marker
  std::size_t lonRegistro_ = 0;  // 0 until LonRegistro first runs
  // Records each linked data file holds, by dictionary number, measured at
  // its first link (kSinMedir until then).
  static constexpr std::uint32_t kSinMedir = 0xFFFFFFFFu;
  std::array<std::uint32_t, 64> registrosLigados_;
};

// VelIdxMascBDE: the name-search ("mask") index of an engine company, a small
// engine table of (mask, record number) pairs:
//   MASCARA    type 2, 4 bytes    the phonetic code
//   P_NUM_REG  type 35, 4 bytes   the record of the data file that carries it
// without NUM_REG and without control table, unique on both columns.
//
// Contracts (callers take the key from VelFil::X_aixx):
//   Busca(mask, reg)  reg is the record of the first pair whose mask is not
//                     below mask (0 past the last); X_aixx holds that pair's
//                     mask (4 bytes and a zero). The answer is false.
//   Mueve(reg, dir)   the next (1) or previous (0) pair; reg 0 starts at the
//                     first or the last. False at either end.
//   Alta(key, reg)    adds (the first 4 bytes of key, reg); Baja removes it.
#pragma once
#include "base/motor/vel_dat_bde.h"

class VelIdxMascBDE : public VelDatBDE {
 public:
  // longitud: the record length (8 is what the pairs need).
  VelIdxMascBDE(const char* ruta, short tipo, short longitud, short idNoUsado);

  using VelDatBDE::Abre;
  short Abre(ModoOpen mode) override;  // creates the table with the create bits
  short Crea(ModoOpen mode) override;
  short Borra() override;               // 0
  short Renombra(const char* name) override;  // 0
  short Reserva(unsigned reg, short take, unsigned char unused = 0) override;  // 1
  short Alta(const char* key, unsigned reg) override;
  short Baja(const char* key, unsigned reg) override;
  short Mueve(unsigned& reg, short dir) override;
  short Busca(const char* key, unsigned& reg) override;
  short Reindexa() override;
  bool LoadFileDescription(short id) override;

  static constexpr int kLonMascara = 4;

 private:
  bool Indice();
  void Posiciona(const motor::Fila& f);
  int indice_ = -1;
  std::uint64_t aperturaIdx_ = 0;
  bool hayPos_ = false;
  motor::Fila pos_;
};

// The files of a statistic (see est_files.h).
#include "stats/est_files.h"

#include <algorithm>
#include <new>

#include "query/var_cns.h"

namespace {

// A constant table gives the file list for a source table number. Inicializa settles the number
// first, then allocates a zeroed array and copies the matching list into it with its terminator,
// or hands the array to ArchsExt when no row matches.
constexpr short kFin = VelLstVelFil::kFinLista;

// Each list closed by 255.
struct ListaTabla {
  short tabla;
  // The rows of 24, 28 and 29 fill all 12 slots, terminator included.
  short archivos[12];
};

constexpr ListaTabla kListas[] = {
    {22, {22, 0, 30, 8, kFin}},
    {23, {23, 1, kFin}},
    {24, {24, 2, 16, 22, 0, 30, 8, 27, 5, 45, 20, kFin}},
    {27, {27, 5, 48, 31, 9, 23, 1, kFin}},
    {28, {28, 6, 27, 5, 22, 0, 23, 1, 30, 8, 36, kFin}},
    {29, {29, 7, 17, 51, 23, 1, 30, 8, 27, 5, 21, kFin}},
    {30, {30, 8, kFin}},
    {31, {31, 9, 27, 5, kFin}},
    {41, {41, kFin}},
    {42, {42, kFin}},
};

}  // namespace

short EstFiles::Inicializa(VarCns* cns) {
  if (cns != nullptr && cns->archivo > 0) tabla_ = cns->archivo;
  archs_.reset(new (std::nothrow) short[kNumArchsEst]());
  if (archs_ == nullptr) {
    bandera_ = 0;
    return 0;
  }
  short* a = archs_.get();
  const auto l = std::find_if(std::begin(kListas), std::end(kListas),
                              [this](const ListaTabla& t) { return t.tabla == tabla_; });
  if (l == std::end(kListas)) {
    ArchsExt(a);
    return 1;
  }
  // Unused slots are 0, which is also a file number, so only kFin can mark the end.
  const short* fin = std::find(std::begin(l->archivos), std::end(l->archivos), kFin);
  *std::copy(std::begin(l->archivos), fin, a) = kFin;
  return 1;
}

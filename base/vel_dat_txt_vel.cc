// Fixed-length text lines.
#include "base/vel_dat_txt_vel.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
// The number in the first five characters, as "%5.5s" and atol read it:
// leading blanks, an optional sign, digits.
long Cabecera(const char* p, short len) {
  // Limits the scan to the record, so a length below five reads nothing beyond it. Blanks, sign
  // and digits share the five places: "   12" gives 12, and a field without digits gives 0.
  const int n = std::min<int>(5, len);
  int i = 0;
  while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  bool neg = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) neg = p[i++] == '-';
  long v = 0;
  while (i < n && p[i] >= '0' && p[i] <= '9') v = v * 10 + (p[i++] - '0');
  return neg ? -v : v;
}
}  // namespace

VelDatTxtVel::VelDatTxtVel(const char* name, short longReg) : VelFil(name), longReg_(longReg) {}
VelDatTxtVel::~VelDatTxtVel() = default;

short VelDatTxtVel::LongReg() { return longReg_; }
short VelDatTxtVel::TipoFile() { return kTipoDatTxtVel; }

short VelDatTxtVel::Abre(ModoOpen mode) {
  if (VelFil::Abre(mode) != 0 || handle == 0) return status;
  // Allocates at least one byte, zeroed.
  std::unique_ptr<char[]> buf(new (std::nothrow) char[static_cast<std::size_t>(std::max<short>(longReg_, 1))]());
  if (!buf) return Cierra(1);
  if (Lee(1, buf.get()) == 0) {
    long n = Cabecera(buf.get(), longReg_);
    // The buffer can be used again because the number has already been taken from record 1.
    if (n >= 1) LeeComprobacion(static_cast<unsigned>(n), buf.get());
  }
  // Passes the failing read's own status on, so closing does not hide it.
  if (status != 0) Cierra(status);
  return status;
}

// The native record file and its control record.
#include "base/vel_dat.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
// A work buffer of one record; never shorter than the 8 bytes of the
// control record's counters.
std::unique_ptr<unsigned char[]> RecordBuffer(short longReg) {
  std::size_t n = static_cast<std::size_t>(std::max<short>(longReg, 8));
  return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[n]());
}
}  // namespace

VelDat::VelDat(const char* name, short longReg) : VelFil(name), longReg_(longReg) {}
VelDat::~VelDat() = default;

short VelDat::LongReg() { return longReg_; }
short VelDat::TipoFile() { return kTipoDat; }

short VelDat::Crea(ModoOpen mode) {
  if (VelFil::Abre(static_cast<ModoOpen>(mode | ModoCrear)) != 0 || handle == 0)
    return Cierra(status != 0 ? status : 1);
  auto control = RecordBuffer(longReg_);
  if (!control) return Cierra(1);
  if (Esc(0, control.get()) != 0) return Cierra(status);
  return status;
}

short VelDat::Abre(ModoOpen mode) {
  if (VelFil::Abre(mode) != 0 || handle == 0) return status;
  // A write-only handle cannot read the records of the check, which checks
  // nothing a writer needs: the file is open.
  if ((mode & 3) == 1) return status;
  auto buf = RecordBuffer(longReg_);
  if (!buf) return Cierra(1);
  const bool locked = Reserva(0, 1) == 1;
  if (Lee(0, buf.get()) == 0) LeeComprobacion(GetU32le(buf.get()), buf.get());
  const short checked = status;
  if (locked) Reserva(0, 0);
  status = checked;
  if (status != 0) Cierra(status);
  return status;
}

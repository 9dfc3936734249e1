// The file abstraction: open modes, handle sharing and recycling, reads and
// writes with their attempts, record locks and the error codes.
#include "base/vel_fil.h"

#include <cstring>

#include "base/disk_files.h"
#include "base/texts.h"
#include "platform/file_handle.h"

using plat::FileCause;

ModoOpen VelFil::ModoCrear = 0x8302;
ModoOpen VelFil::ModoCompartido = 0x8042;
ModoOpen VelFil::ModoPrivado = 0x8012;
ModoOpen VelFil::ModoSoloLeer = 0x8040;
ModoOpen VelFil::ModoSoloEsc = 0x8041;
ModoOpen VelFil::ModoNoEscriben = 0x8022;
unsigned char VelFil::Red = 1;
VelMngFil* const VelFil::MainMgr = &MainFileManager();

void* VelFil::operator new(std::size_t n) {
  void* p = ::operator new(n);
  VelMngFil::NotaNueva(p);
  return p;
}
void* VelFil::operator new(std::size_t n, const std::nothrow_t& t) noexcept {
  void* p = ::operator new(n, t);
  VelMngFil::NotaNueva(p);
  return p;
}
void* VelFil::operator new(std::size_t n, std::align_val_t a) {
  void* p = ::operator new(n, a);
  VelMngFil::NotaNueva(p);
  return p;
}
void* VelFil::operator new(std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  void* p = ::operator new(n, a, t);
  VelMngFil::NotaNueva(p);
  return p;
}
void VelFil::operator delete(void* p) noexcept {
  VelMngFil::NotaBorrada(p);
  ::operator delete(p);
}
void VelFil::operator delete(void* p, std::align_val_t a) noexcept {
  VelMngFil::NotaBorrada(p);
  ::operator delete(p, a);
}
char VelFil::X_aixx[VelFil::kAixxSize] = {};

namespace {

// The manager through its function, so that file objects built during static
// initialisation find it constructed.
VelMngFil& Mgr() { return MainFileManager(); }

struct Codigo {
  short code;
  short flags;
};

// The error code and Error flags of a failed operation, by its cause.
Codigo OpenCode(FileCause c) {
  switch (c) {
    case FileCause::kNotFound: return {0x204, 0x803};
    case FileCause::kAccessDenied: return {0x203, 0x802};
    case FileCause::kInvalidMode: return {0x205, 0x802};
    default: return {0x102, 0x802};
  }
}
Codigo CloseCode(FileCause c) {
  return c == FileCause::kInvalidHandle ? Codigo{0x307, 0x202} : Codigo{0x102, 0x202};
}
Codigo DeleteCode(FileCause c) {
  switch (c) {
    case FileCause::kNotFound: return {0x404, 0x202};
    case FileCause::kAccessDenied: return {0x403, 0x202};
    default: return {0x102, 0x202};
  }
}
// shortCount: the transfer ended early without a failure of the call.
Codigo TransferCode(FileCause c, bool write, bool shortCount) {
  const short op = write ? 0x600 : 0x500;
  if (shortCount) return write ? Codigo{0x609, 0x80A} : Codigo{0x508, 0x806};
  switch (c) {
    case FileCause::kAccessDenied: return {static_cast<short>(op | 0x03), 0x802};
    case FileCause::kInvalidHandle: return {static_cast<short>(op | 0x07), 0x802};
    default: return {0x102, 0x802};
  }
}
Codigo RenameCode(FileCause c) {
  switch (c) {
    case FileCause::kNotFound: return {0x704, 0x202};
    case FileCause::kAccessDenied: return {0x703, 0x802};
    case FileCause::kTargetExists: return {0x70A, 0x802};
    default: return {0x102, 0x002};
  }
}
Codigo SeekCode(FileCause c) {
  switch (c) {
    case FileCause::kInvalidHandle: return {0x807, 0x802};
    case FileCause::kInvalidMode: return {0x805, 0x802};
    default: return {0x102, 0x802};
  }
}

// Together 0x300, so Base turns ModoCrear 0x8302 into 0x8002 and leaves a mode such as 0x8042
// unchanged.
constexpr ModoOpen kCreaTrunca = plat::kDosCreate | plat::kDosTruncate;
// Modes compare without their create and truncate bits: an object opened
// with ModoCrear keeps ModoCrear's access and sharing as its stored mode.
ModoOpen Base(ModoOpen m) { return static_cast<ModoOpen>(m & ~kCreaTrunca); }

ModoOpen* const kModos[] = {&VelFil::ModoCrear,    &VelFil::ModoCompartido, &VelFil::ModoPrivado,
                            &VelFil::ModoSoloLeer, &VelFil::ModoSoloEsc,    &VelFil::ModoNoEscriben};

// Opens through the platform; when the handles run out, closes idle files
// of the process (through closeIdle) and tries again.
template <typename CloseIdle>
int OpenRecycling(const char* name, unsigned mode, FileCause* cause, CloseIdle closeIdle) {
  // Each further round needs closeIdle to have taken the handle from at least one object, so the
  // loop ends at the latest when no idle file is left; h is then 0 and the cause kTooMany.
  for (;;) {
    int h = plat::FileOpen(name ? name : "", mode, cause);
    if (h != 0 || *cause != FileCause::kTooMany || !closeIdle()) return h;
  }
}

}  // namespace

VelFil::VelFil(const char* name) : modo(ModoCompartido) {
  ChgName(name);
  Mgr().Add(this);
  SetObjPar(&Mgr());
}

VelFil::~VelFil() {
  // Leaves the manager's list first, so the search for sharers below cannot find this object
  // itself.
  Mgr().Del(this);
  // A handle left open that no other object shares would never be closed.
  if (handle != 0) {
    bool shared = false;
    for (short i = 0; i < Mgr().Count() && !shared; ++i) shared = Mgr().FileAt(i)->handle == handle;
    if (!shared) plat::FileClose(handle, nullptr);
  }
  delete[] nombre;
}

short VelFil::LongReg() { return 0; }
short VelFil::TipoFile() { return kTipoBase; }
short VelFil::Error(short) { return 2; }

// UltError is set before Error is called, so an override of Error can look at the code of the
// failure it is asked about.
short VelFil::Falla(short code, short flags) {
  Mgr().UltError = code;
  return Error(flags);
}

short VelFil::Notifica(short st) {
  for (short i = 0; i < Mgr().Count(); ++i) {
    VelFil* o = Mgr().FileAt(i);
    if (o != this && o->nombre && nombre && std::strcmp(o->nombre, nombre) == 0) o->status = st;
  }
  return Mgr().Count();
}

void VelFil::GrabaStatus() {
  if (status == 0 && resRestaura == 0) posGrabada = static_cast<unsigned>(RetReg());
}

short VelFil::Abre() {
  const ModoOpen m = Base(modo);
  if (m != Base(ModoCompartido) && m != Base(ModoCrear) && m != Base(ModoSoloLeer) &&
      m != Base(ModoPrivado))
    modo = ModoCompartido;
  return Abre(modo);
}

// ModoCrear's bits survive only on the way to Open. With mode 0x8042 the call becomes
// Abre(0x8342): Open creates the file, while modo keeps 0x8042 and later reopens do not truncate
// it.
short VelFil::Crea(ModoOpen mode) { return Abre(static_cast<ModoOpen>(mode | ModoCrear)); }

short VelFil::Abre(ModoOpen mode) {
  // Runs again after closing a conflicting object. That object then has handle 0 and AbreOtro
  // passes over it, so each round removes one obstacle.
  for (;;) {
    if (handle != 0) {
      // Abre stores modo without create or truncate bits, so a creating mode does not match here
      // and the file is closed and created anew.
      if (mode == modo) return status;
      Cierra(0);
    }
    // Must come before AbreOtro, which judges conflicts by modo and not by an argument.
    modo = Base(mode);
    Otro o = AbreOtro();
    switch (o.kind) {
      case Otro::kConflicto:
        Falla(0x206, 0x802);
        status = 1;
        return status;
      case Otro::kCompartir:
        // Sharing an open handle is an open like any other: whatever an
        // earlier close left behind no longer holds.
        status = 0;
        handle = o.handle;
        return status;
      case Otro::kPropio:
        handle = Open(mode);
        return status;
      case Otro::kCerrarOtro:
        o.other->Cierra(2);
        break;
    }
  }
}

VelFil::Otro VelFil::AbreOtro() {
  // Read again on each call because PonModoOpen can change the modes at run time.
  const ModoOpen crear = Base(ModoCrear), compartido = Base(ModoCompartido),
                 privado = Base(ModoPrivado), leer = Base(ModoSoloLeer),
                 esc = Base(ModoSoloEsc), noEscriben = Base(ModoNoEscriben);
  const ModoOpen mine = Base(modo);
  for (short i = 0; i < Mgr().Count(); ++i) {
    VelFil* o = Mgr().FileAt(i);
    if (o == this || o->handle == 0 || !o->nombre || !nombre || std::strcmp(o->nombre, nombre) != 0)
      continue;
    const ModoOpen other = Base(o->modo);
    if (mine == crear || mine == privado) return {Otro::kConflicto, 0, nullptr};
    if (mine == compartido) {
      if (other == crear || other == compartido) return {Otro::kCompartir, o->handle, nullptr};
      if (other == leer || other == esc) return {Otro::kCerrarOtro, 0, o};
      if (other == privado) return {Otro::kConflicto, 0, nullptr};
    } else if (mine == leer || mine == esc) {
      if (other == privado) return {Otro::kConflicto, 0, nullptr};
      if (other == mine) return {Otro::kCompartir, o->handle, nullptr};
      if (other != noEscriben) return {Otro::kCerrarOtro, 0, o};
    }
  }
  return {Otro::kPropio, 0, nullptr};
}

bool VelFil::CierraOcioso() {
  auto busy = [](VelFil* f) { return f->seCierra <= 0 || f->numLocks > 0; };
  for (short i = 0; i < Mgr().Count(); ++i) {
    VelFil* o = Mgr().FileAt(i);
    if (o->handle == 0 || busy(o)) continue;
    bool sharerBusy = false;
    // Cierra ends the handle for all sharers, so one busy sharer is enough to keep it open.
    for (short j = 0; j < Mgr().Count() && !sharerBusy; ++j) {
      VelFil* s = Mgr().FileAt(j);
      sharerBusy = s != o && s->handle == o->handle && busy(s);
    }
    if (sharerBusy) continue;
    o->Cierra(2);
    return true;
  }
  return false;
}

short VelFil::Open(ModoOpen mode) {
  auto closeIdle = [this] { return CierraOcioso(); };
  const bool crea = (mode & ModoCrear) == ModoCrear;
  short acc = 0;
  int h = 0;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    status = 0;
    FileCause cause = FileCause::kNone;
    bool created = true;
    if (crea) {
      // Creation uses a short-lived handle of its own, closed at once; the handle that is kept
      // comes from the second open, with the caller's access and sharing bits and without
      // truncation.
      int c = OpenRecycling(nombre, plat::kDosWrite | plat::kDosDenyNone | kCreaTrunca, &cause,
                            closeIdle);
      created = c != 0 && plat::FileClose(c, &cause);
    }
    if (created) {
      h = OpenRecycling(nombre, Base(mode), &cause, closeIdle);
      if (h != 0) break;
    }
    Codigo e = OpenCode(cause);
    // Flags gather over the attempts: not found (0x803) followed by access denied (0x802) passes
    // 0x803 to Error.
    acc = static_cast<short>(acc | e.flags);
    Mgr().UltError = e.code;
    // A failed open leaves status 1, whether Error gave up or the attempts ran out.
    status = 1;
    if (attempt == 3 || Error(acc) == 2) break;
  }
  return static_cast<short>(h);
}

short VelFil::Close() {
  FileCause cause;
  if (!plat::FileClose(handle, &cause)) {
    Codigo e = CloseCode(cause);
    Falla(e.code, e.flags);
  }
  return status;
}

short VelFil::Cierra(short st) {
  if (handle != 0) {
    // Status 3 asks for the position to be restored on reopening, so an ordinary close must not
    // replace it.
    if (status != 3) status = st;
    // Close does not clear handle: CierraOtro still needs its value to find the sharers, so the
    // field is zeroed only after both.
    Close();
    CierraOtro();
  }
  handle = 0;
  numLocks = 0;
  return status;
}

void VelFil::CierraOtro() {
  for (short i = 0; i < Mgr().Count(); ++i) {
    VelFil* o = Mgr().FileAt(i);
    if (o == this || o->handle != handle) continue;
    if (o->status != 3) o->status = 2;
    o->handle = 0;
    o->numLocks = 0;
  }
}

bool VelFil::Restaura() {
  if (restaurando_) return true;  // called by the reopen itself
  if (status == 0 && handle != 0) {  // open and well: nothing to restore
    resRestaura = 0;
    return true;
  }
  short old = status;
  // A reopen that failed is tried again as long as there is no handle.
  if (resRestaura != 0 && handle == 0 && (old == 0 || old == 1)) old = 2;
  resRestaura = old;
  // Cleared before the switch so that Abre and RestPos report only their own result; the earlier
  // value lives on in old and resRestaura. While resRestaura is not 0, GrabaStatus leaves
  // posGrabada alone, so a reopen cannot overwrite the position to be restored.
  status = 0;
  // Opening can itself read records: VelDatTxtVel::Abre calls Lee, which calls Restaura again. The
  // flag stops that inner call from starting another reopen.
  restaurando_ = true;
  short r = 0;
  switch (old) {
    case 0:
      if (handle == 0) r = Abre();
      break;
    case 2:
      r = Abre(modo);
      break;
    case 3:
      if (handle == 0) r = Abre(modo);
      if (handle != 0 || r != 1) r = RestPos();
      break;
    // Status 1 with an open handle lands here: clearing the status is all it needs, so one failed
    // read does not block the next operation.
    default:
      break;
  }
  restaurando_ = false;
  if (r == 0 && handle != 0) {
    resRestaura = 0;
    return true;
  }
  // r is still 0 when the old status was 1 and there was no handle, since nothing was tried.
  // Storing 1 makes the next call turn that status into 2 and reopen the file.
  resRestaura = r != 0 ? r : 1;
  if (status == 0) status = resRestaura;
  return false;
}

short VelFil::RestPos() { return status; }

VelFil::Transfer VelFil::Transfiere(void* buf, bool write) {
  const short n = LongReg();
  short acc = 0;
  for (int attempt = 1;; ++attempt) {
    FileCause cause = FileCause::kNone;
    long r = write ? plat::FileWrite(handle, buf, static_cast<std::size_t>(n), &cause)
                   : plat::FileRead(handle, buf, static_cast<std::size_t>(n), &cause);
    if (r == n) return {static_cast<int>(r), false};
    // A transfer moves the position by the bytes it moved, and a failed one
    // not at all: where this one started.
    const std::int64_t pos = plat::FileTell(handle);
    // A read begun at 500 that stops after 40 bytes leaves pos 540, so start is 540 - 40 = 500 and
    // the retry begins at the record's first byte.
    const std::int64_t start = pos >= 0 ? pos - (r > 0 ? r : 0) : -1;
    Codigo e = TransferCode(cause, write, r >= 0 && cause == FileCause::kNone);
    acc = static_cast<short>(acc | e.flags);
    Mgr().UltError = e.code;
    // Whatever Error answers, a transfer short of a record is a failure.
    status = 1;
    // gaveUp stays false here because Error was not asked this time; LeeComprobacion relies on
    // that difference.
    if (attempt == 3) return {static_cast<int>(r), false};
    if (Error(acc) == 2) return {static_cast<int>(r), true};
    // Success returns without touching status, so the failure must be cleared before the retry.
    status = 0;
    if (start >= 0) plat::FileSeek(handle, start, 0, nullptr);
  }
}

int VelFil::Read(void* buf) { return Transfiere(buf, false).count; }
int VelFil::Write(void* buf) { return Transfiere(buf, true).count; }

long VelFil::Seek(unsigned reg, short unit, short origin) {
  std::int64_t n = reg;
  // Lines of this kind count from 1: with 80-byte records, record 3 lies at (3 - 1) * 80 = 160,
  // where other kinds give 240.
  if (unit == 4 && TipoFile() == kTipoDatTxtVel) n -= 1;
  FileCause cause = FileCause::kNone;
  std::int64_t pos = plat::FileSeek(handle, n * LongReg(), origin, &cause);
  if (pos < 0) {
    Codigo e = SeekCode(cause);
    Falla(e.code, e.flags);
    return -1;
  }
  return static_cast<long>(pos);
}

short VelFil::Lee(unsigned reg, void* buf, short) {
  if (!Restaura()) return status;
  // A record the read mapping holds whole is copied from it (where Seek and
  // Read would have left the position); any other goes the way of a read.
  const std::int64_t n = TipoFile() == kTipoDatTxtVel ? std::int64_t{reg} - 1 : std::int64_t{reg};
  const short lon = LongReg();
  if (n >= 0 && lon > 0 && plat::FileReadMapped(handle, n * lon, buf, static_cast<std::size_t>(lon))) return status;
  if (Seek(reg, 4, 0) < 0) return status = 1;
  Read(buf);
  return status;
}

short VelFil::Esc(unsigned reg, void* buf, short) {
  if (!Restaura()) return status;
  if (Seek(reg, 4, 0) < 0) return status = 1;
  Write(buf);
  return status;
}

short VelFil::LeeComprobacion(unsigned reg, void* buf) {
  if (!Restaura()) return status;
  if (Seek(reg, 4, 0) < 0) return status = 1;
  Transfer t = Transfiere(buf, false);
  // The count and the code 0x508 tell a read that ended early from a call that failed. The base
  // Error answers 2, so there the first short read is already accepted.
  if (t.gaveUp && t.count >= 0 && Mgr().UltError == 0x508) status = 0;
  return status;
}

long VelFil::RetReg() {
  const short n = LongReg();
  if (status != 0 || handle == 0 || n <= 0) return -1;
  std::int64_t pos = plat::FileTell(handle);
  // The position is just past the record, hence the - 1: with 100-byte records, reading record 4
  // ends at 500 and (500 - 1) / 100 = 4.
  return pos < 0 ? -1 : static_cast<long>((pos - 1) / n);
}

bool VelFil::Lock(std::int64_t offset) {
  FileCause cause;
  plat::LockResult r = plat::FileLock(handle, offset, LongReg(), &cause);
  // Lock answers false both for a range held elsewhere and for a real failure; this flag lets
  // Reserva wait only for the first.
  if (r == plat::LockResult::kBusy) lockOcupado_ = true;
  return r == plat::LockResult::kGranted;
}

bool VelFil::Unlock(std::int64_t offset) {
  FileCause cause;
  return plat::FileUnlock(handle, offset, LongReg(), &cause);
}

short VelFil::Reserva(unsigned reg, short take, unsigned char) {
  if (!Restaura()) return 0;
  if (!Red) return 1;
  const std::int64_t offset = static_cast<std::int64_t>(reg) * LongReg();
  if (take == 0) {
    if (numLocks > 0) --numLocks;
    return Unlock(offset) ? 1 : 0;
  }
  // Waits while the lock is held elsewhere, with pauses that grow to a
  // limit; gives up on any other failure.
  constexpr int kMaxPauseMs = 32;
  int pause = 1;
  for (;;) {
    lockOcupado_ = false;
    if (Lock(offset)) break;
    if (!lockOcupado_) return 0;
    // Held by another object of this program under another handle: nobody
    // can release it while this one waits.
    if (plat::FileLockHeldHere(handle, offset, LongReg())) return 0;
    plat::SleepMs(pause);
    if (pause < kMaxPauseMs) pause *= 2;
  }
  ++numLocks;
  return 1;
}

short VelFil::Borra() {
  FileCause cause;
  if (!plat::FileDelete(nombre ? nombre : "", &cause)) {
    Codigo e = DeleteCode(cause);
    Falla(e.code, e.flags);
    status = 1;
  }
  return status;
}

short VelFil::Renombra(const char* name) {
  if (status != 0) return status;
  FileCause cause;
  if (!name || !plat::FileRename(nombre ? nombre : "", name, &cause)) {
    // With a null name FileRename is not called and cause holds no value, so kNotFound is used,
    // giving 0x704.
    Codigo e = RenameCode(name ? cause : FileCause::kNotFound);
    Falla(e.code, e.flags);
    status = 1;
    return status;
  }
  return ChgName(name);
}

short VelFil::Alta(const char*, unsigned) { return 0; }
short VelFil::Baja(const char*, unsigned) { return 0; }
short VelFil::Mueve(unsigned&, short) { return 0; }
short VelFil::Busca(const char*, unsigned&) { return 0; }
char* VelFil::RetCve() { return nullptr; }
void VelFil::SetSeCierra(short value) { seCierra = value; }
short VelFil::GetSeCierra() { return seCierra; }
VelMngFil* VelFil::GetMainMgr() { return &Mgr(); }
short VelFil::ExisteArchivo() { return nombre ? u_existe_prog(nombre) : 0; }
short VelFil::GetTipoDrv() { return tipoDrv; }
short VelFil::Ordena(DAT_FILTRO*, short, char*) { return 2; }
short VelFil::Ordena(char*) { return 2; }
short VelFil::LeeSigSort(void*) { return 0; }
short VelFil::Reindexa() { return 0; }
short VelFil::RestructuraIdx(char*) { return 0; }
short VelFil::ArmaStrQuery(DAT_FILTRO*, short, char*) { return 0; }
short VelFil::OperaSQL(short, char*) { return 0; }
short VelFil::ActivaSQL() { return 0; }
void VelFil::RestableceSTD() {}
short VelFil::EjecutaSQL(char*) { return 0; }
short VelFil::ValidaSQL(char*) { return 0; }
short VelFil::IsSQL() { return 0; }
short VelFil::VerificaArchivo() { return 0; }

short VelFil::ChgName(const char* name) {
  // Copied before the old name is freed: a failed copy leaves the old name in place, and name may
  // point into the stored name itself.
  char* copy = VelStrDup(name);
  if (name && !copy) return status = 1;
  delete[] nombre;
  nombre = copy;
  return status;
}

ModoOpen VelFil::DaModoOpen(short number) {
  return number >= 1 && number <= 6 ? *kModos[number - 1] : 0;
}

// Affects later opens and comparisons across the library; objects keep the mode already stored in
// modo.
short VelFil::PonModoOpen(short number, ModoOpen value) {
  if (number < 1 || number > 6) return 0;
  *kModos[number - 1] = value;
  return 1;
}

short VelFil::DeterminaModoOpen(const char* file, short number) {
  const char* probe = file ? file : "C:\\AUTOEXEC.BAT";
  if (!plat::FileExists(probe) || number < 1 || number > 6) return 0;
  auto opens = [probe](ModoOpen m) {
    FileCause cause;
    // Base drops the create and truncate bits, so testing ModoCrear does not empty the file.
    int h = plat::FileOpen(probe, Base(m), &cause);
    return h != 0 && plat::FileClose(h, &cause);
  };
  const ModoOpen old = DaModoOpen(number);
  if (opens(old)) return 1;
  PonModoOpen(number, 0x8012);
  if (opens(0x8012)) {
    // 0x8012 denies all sharing, so record locks are switched off: Reserva then answers 1 without
    // calling Lock.
    Red = 0;
    return 1;
  }
  PonModoOpen(number, old);
  return 0;
}

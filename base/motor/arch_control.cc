// The control table of an engine table and its update lock.
#include "base/motor/arch_control.h"

#include <cstring>

#include "base/motor/descripciones.h"
#include "base/vel_fil.h"
#include "platform/file_handle.h"

namespace {

// Keeps one control row for a data table in a table of its own and uses that table's id as the
// update lock. Restaura opens the table on demand, so reading, writing and locking need no
// explicit Abre. Lee and Esc turn the row into record bytes and back through the codec. Reserva
// pairs the lock with a transaction: a take begins it and the release commits it or rolls it back.
constexpr std::uint32_t kFilaControl = 1;
constexpr int kEsperaBloqueoMs = 5;

}  // namespace

ArchControl::ArchControl(std::shared_ptr<motor::Base> base, short, const char* nombre, short longReg,
                         short idControl)
    : base_(std::move(base)), nombre_(nombre ? nombre : ""), longReg_(longReg),
      modo_(static_cast<short>(VelFil::ModoCompartido)) {
  // A bad name or a missing description leaves usable_ false, and Crea and Abre then refuse.
  // Called from a constructor, LoadFileDescription runs this class's version, never an override.
  usable_ = motor::NombreValido(nombre_) && LoadFileDescription(idControl);
}

ArchControl::~ArchControl() {
  // The release comes before the close because it needs the id of the open table; the other way
  // round Restaura would open it again.
  if (bloqueado_) Reserva(0);
  Cierra(0);
}

bool ArchControl::LoadFileDescription(short id) {
  if (!motor::CamposDeControl(id, campos_)) return false;
  longControl_ = 0;
  // The end of the last field is the control length: a single 4-byte field at offset 0 gives 4,
  // and BLOQUEO then sits at offset 4.
  for (const motor::CampoBDE& c : campos_) longControl_ = c.offset + c.longitud;
  campos_.push_back(motor::CampoBDE{"BLOQUEO", 6, 1, longControl_});
  return true;
}

motor::DefTabla ArchControl::Definicion() const {
  motor::DefTabla d;
  d.nombre = nombre_;
  d.columnas = motor::ColumnasDe(campos_);
  return d;
}

// Keeps the engine's own result for UltimoResultado and gives the caller the plain 1.
short ArchControl::Falla(short r) {
  ultimo_ = r;
  return 1;
}

bool ArchControl::ExisteArchivo() {
  bool existe = false;
  return base_ && base_->ExisteTabla(nombre_, existe) == motor::kOk && existe;
}

short ArchControl::Crea(short mode) {
  if (!usable_ || !base_) return Falla(0x902);
  modo_ = static_cast<short>(mode & ~0x0300);
  bool existe = false;
  if (const short r = base_->ExisteTabla(nombre_, existe); r != motor::kOk) return Falla(r);
  if (existe) return 0;
  if (const short r = base_->CreaTabla(Definicion(), {}); r != motor::kOk) return Falla(r);
  std::unique_ptr<motor::Tabla> t;
  if (const short r = base_->AbreTabla(nombre_, {}, t); r != motor::kOk) return Falla(r);
  motor::Fila cero;
  cero.numReg = kFilaControl;
  // One byte more than the control fields, so that BLOQUEO starts at zero too.
  std::vector<unsigned char> ceros(static_cast<std::size_t>(longControl_ + 1), 0);
  motor::RegistroAFila(campos_, ceros.data(), longControl_ + 1, cero);
  if (const short r = t->Inserta(cero); r != motor::kOk) return Falla(r);
  return 0;
}

short ArchControl::Abre(short mode) {
  if (!usable_ || !base_) return 1;
  mode = static_cast<short>(mode & ~0x0300);
  // The same mode keeps the open table; another mode closes it and opens it again.
  if (tabla_) {
    if (mode == modo_) return 0;
    Cierra(0);
  }
  modo_ = mode;
  const motor::ModoTabla m{(mode & 3) != 0, false};
  if (const short r = base_->AbreTabla(nombre_, m, tabla_); r != motor::kOk) return Falla(r);
  return 0;
}

short ArchControl::Abre() {
  const auto m = static_cast<ModoOpen>(modo_);
  if (m != VelFil::ModoCompartido && m != VelFil::ModoSoloLeer && m != VelFil::ModoPrivado)
    modo_ = static_cast<short>(VelFil::ModoCompartido);
  return Abre(modo_);
}

bool ArchControl::Restaura() { return tabla_ || Abre() == 0; }

short ArchControl::Cierra(short) {
  tabla_.reset();
  return 0;
}

short ArchControl::Borra() {
  Cierra(0);
  if (!base_) return 1;
  const short r = base_->BorraTabla(nombre_);
  return r == motor::kOk ? 0 : Falla(r);
}

short ArchControl::Renombra(const char* nombre) {
  if (!base_ || !nombre || !motor::NombreValido(nombre)) return 1;
  // The table is closed before the engine renames it. nombre_ changes only on success, so after a
  // failure Restaura still opens the old name.
  Cierra(0);
  const short r = base_->RenombraTabla(nombre_, nombre);
  if (r != motor::kOk) return Falla(r);
  nombre_ = nombre;
  return 0;
}

short ArchControl::Lee(void* buf) {
  if (!Restaura()) return 1;
  if (const short r = tabla_->Lee(kFilaControl, fila_); r != motor::kOk) return Falla(r);
  // The control fields; BLOQUEO is not part of the record.
  const std::size_t n = static_cast<std::size_t>(longReg_ > 0 ? longReg_ : 0);
  // Takes the larger of the two lengths. With 4 control bytes and longReg 10 the caller gets 4
  // field bytes and 6 zeros; with longReg 2 it gets the first 2.
  std::vector<unsigned char> reg(static_cast<std::size_t>(longControl_ + 1) > n ? longControl_ + 1 : n, 0);
  motor::FilaARegistro(std::span(campos_).first(campos_.size() - 1), fila_, reg.data(), longControl_);
  std::memcpy(buf, reg.data(), n);
  return 0;
}

short ArchControl::Esc(void* buf) {
  if (!Restaura()) return 1;
  motor::Fila f;
  f.numReg = kFilaControl;
  std::vector<unsigned char> reg(static_cast<std::size_t>(longControl_ + 1), 0);
  std::memcpy(reg.data(), buf, static_cast<std::size_t>(longReg_ < longControl_ ? longReg_ : longControl_));
  // Reaches the row only when the read below gives no matching row; otherwise the stored mark
  // replaces it.
  reg[static_cast<std::size_t>(longControl_)] = bloqueado_ ? 1 : 0;
  if (const short r = motor::RegistroAFila(campos_, reg.data(), longControl_ + 1, f); r != motor::kOk) return Falla(r);
  // BLOQUEO stays as the row holds it.
  if (tabla_->Lee(kFilaControl, fila_) == motor::kOk && fila_.valores.size() == f.valores.size())
    f.valores.back() = fila_.valores.back();
  if (const short r = tabla_->Modifica(f); r != motor::kOk) return Falla(r);
  return 0;
}

bool ArchControl::Reserva(short take, unsigned char soloRefresca) {
  if (soloRefresca) return true;
  if (!Restaura()) return false;
  const std::uint32_t id = tabla_->Id();
  if (take) {
    // Takes are not counted: a second one changes nothing, and a single release ends the lock.
    if (bloqueado_) return true;
    if (VelFil::Red) {
      short r;
      while (motor::EsConflicto(r = base_->Bloquea(id, 0))) plat::SleepMs(kEsperaBloqueoMs);
      if (r != motor::kOk) {
        ultimo_ = r;
        return false;
      }
    }
    if (const short r = base_->Comienza(); r != motor::kOk) {
      ultimo_ = r;
      // Without a transaction the lock is given back, or other processes would keep waiting for
      // it.
      if (VelFil::Red) base_->Libera(id, 0);
      return false;
    }
    bloqueado_ = true;
    // Remembers how the lock was taken, so the release matches it even if Red changes meanwhile.
    conBloqueo_ = VelFil::Red != 0;
    fallo_ = false;
    return true;
  }
  if (!bloqueado_) return true;
  // The transaction ends before the lock is freed, so the next holder does not start while these
  // writes are pending. A rollback that succeeds also returns true.
  const short r = fallo_ ? base_->Deshace() : base_->Confirma();
  if (conBloqueo_) base_->Libera(id, 0);
  conBloqueo_ = false;
  bloqueado_ = false;
  fallo_ = false;
  if (r != motor::kOk) ultimo_ = r;
  return r == motor::kOk;
}

bool ArchControl::VerificaArchivo() {
  if (!Restaura() || !Reserva(1)) return false;
  bool limpia = false;
  // A mark already at zero needs no write and gives false.
  if (tabla_->Lee(kFilaControl, fila_) == motor::kOk && !fila_.valores.empty() && fila_.valores.back().entero != 0) {
    fila_.valores.back().entero = 0;
    limpia = tabla_->Modifica(fila_) == motor::kOk;
  }
  Reserva(0);
  return limpia;
}

// Engine tables read and written as native record files.
#include "base/motor/vel_dat_bde.h"

#include <cstring>

#include "base/base_lib.h"
#include "base/motor/descripciones.h"
#include "platform/file_handle.h"
#include "platform/path.h"

namespace {

// Presents a database table as a file of fixed-length records read and written by number. A flat
// buffer is converted to and from a row through the field list and a map from field to column,
// while record 0 goes to a separate control table. The table is opened on demand before an access,
// and engine failures pass through one routine that notes and reports them. One variant has no
// control table; another joins a header table and a lines table under a single record numbering,
// looking in the header first and then in the lines.
constexpr short kFlagsMotor = 0x30;
constexpr short kErrorSinDescripcion = 0x902;
constexpr short kErrorTipoCampo = 0x903;
constexpr short kLeePasadoFin = 0x508;
// Pause between two tries for a record lock held elsewhere; Reserva repeats them without limit.
constexpr int kEsperaBloqueoMs = 5;
constexpr std::uint32_t kMaxNumReg = 0x7FFFFFFF;

// For these kinds the database is a folder and its path keeps the final separator; for the others
// the part before the table name is an alias.
bool EsCarpeta(short tipo) { return tipo == kTipoParadox || tipo == kTipoDbase; }

}  // namespace

// ---- VelDatBDE -------------------------------------------------------------------

VelDatBDE::VelDatBDE(const char* ruta, const char* tablaControl, short tipo, short longReg, short camposId,
                     short controlId)
    : VelDat(ruta, longReg), tipo_(tipo) {
  tipoDrv = tipo;
  const std::string_view r(ruta ? ruta : "");
  // The last separator splits the path: "datos/CLIE01" gives the base "datos/" and the table
  // CLIE01. Without a separator the base name stays empty.
  const std::size_t sep = plat::LastSep(r);
  if (sep == std::string_view::npos) {
    nombreTabla_ = std::string(r);
  } else {
    baseNombre_ = std::string(r.substr(0, sep + 1));
    nombreTabla_ = std::string(r.substr(sep + 1));
  }
  reg_.assign(static_cast<std::size_t>(longReg > 8 ? longReg : 8), 0);
  if (BaseLib::InicializaBDE()) {
    std::string nombre = baseNombre_;
    if (!EsCarpeta(tipo) && !nombre.empty()) nombre.pop_back();  // the alias, without its separator
    if (const short res = BaseLib::MotorBDE().AbreBase(nombre, EsCarpeta(tipo), base_); res != motor::kOk)
      FallaMotor(res);
  }
  if (base_ && tablaControl)
    control_ = std::make_unique<ArchControl>(base_, tipo, tablaControl, longReg, controlId);
  // Later calls rely on three things settled here: an open base, a valid table name and a usable
  // field description. Abre and Crea refuse to work when one is lacking.
  usable_ = base_ && motor::NombreValido(nombreTabla_) && LoadFileDescription(camposId);
}

// Locks go back while the table is still open, since its Id is needed to name them. The close is
// called by its qualified name because the derived part of the object is already gone at this
// point.
VelDatBDE::~VelDatBDE() {
  for (auto& [n, k] : bloqueos_)
    if (base_ && tabla_) base_->Libera(tabla_->Id(), n);
  VelDatBDE::Cierra(0);
}

short VelDatBDE::TipoFile() { return kTipoDatBDE; }

// The listed engine errors are replaced by 0x101 and answered with 2, without reaching the general
// handler; other errors go on to VelFil::Error unchanged.
short VelDatBDE::Error(short flags) {
  switch (VelFil::MainMgr->UltError) {
    case 2305:
    case 2308:
    case 8452:
    case 9483:
    case 9489:
    case 10014:
    case 11270:
      VelFil::MainMgr->UltError = 0x101;
      return 2;
    default:
      return VelFil::Error(flags);
  }
}

// Keeps the engine's result in ultimo_, reports it and returns 1 whatever it was, so a caller can
// fail with a single return statement.
short VelDatBDE::FallaMotor(short resultado) {
  ultimo_ = resultado;
  Falla(resultado, kFlagsMotor);
  return 1;
}

// Fails when the id has no description, or when one field has a type without a matching column
// type or a name the engine would refuse. One such field makes the whole table unusable.
bool VelDatBDE::LoadFileDescription(short id) {
  if (!motor::CamposDeTabla(id, campos_)) return false;
  for (const motor::CampoBDE& c : campos_) {
    motor::TipoColumna t;
    if (!motor::ColumnaDeCampo(c.tipo, t) || !motor::NombreValido(c.nombre)) return false;
  }
  return true;
}

motor::DefTabla VelDatBDE::Definicion() const {
  motor::DefTabla d;
  d.nombre = nombreTabla_;
  d.conNumReg = true;
  d.columnas = motor::ColumnasDe(campos_);
  return d;
}

// An engine failure is reported but still answers 0, so 0 alone does not prove that the table is
// absent.
short VelDatBDE::ExisteArchivo() {
  bool existe = false;
  if (!base_) return 0;
  const short r = base_->ExisteTabla(nombreTabla_, existe);
  if (r != motor::kOk) FallaMotor(r);
  return existe ? 1 : 0;
}

short VelDatBDE::CreaTabla() {
  if (!usable_) {
    Falla(kErrorSinDescripcion, kFlagsMotor);
    return 1;
  }
  for (const motor::CampoBDE& c : campos_) {
    motor::TipoColumna t;
    if (!motor::ColumnaDeCampo(c.tipo, t)) {
      Falla(kErrorTipoCampo, kFlagsMotor);
      return 1;
    }
  }
  const short r = base_->CreaTabla(Definicion(), {});
  return r == motor::kOk ? 0 : FallaMotor(r);
}

short VelDatBDE::Crea(ModoOpen mode) {
  if (!usable_) {
    Falla(kErrorSinDescripcion, kFlagsMotor);
    status = 1;
    return 1;
  }
  Cierra(0);
  // An existing table is never replaced.
  if (ExisteArchivo() || CreaTabla() != 0) {
    // Tells the two reasons for getting here apart: CreaTabla has reported its own failure
    // already, while a table that was there before still needs its error.
    if (ExisteArchivo()) FallaMotor(motor::kExiste);
    status = 1;
    return 1;
  }
  if (control_) {
    if (control_->Crea(static_cast<short>(mode)) != 0) {
      FallaMotor(control_->UltimoResultado());
      status = 1;
      return 1;
    }
  }
  // The creation bits are dropped from the stored mode, so a later reopening does not try to
  // create the table again. The table is not open yet; the first access opens it through Restaura.
  modo = static_cast<ModoOpen>(mode & ~(ModoCrear & 0x0300));
  status = 0;
  return 0;
}

short VelDatBDE::AbreArchivo(ModoOpen mode) {
  const ModoOpen m = static_cast<ModoOpen>(mode & ~0x0300);
  const bool privado = (m & 0x70) == (ModoPrivado & 0x70);
  // Access sits in the low two bits: 0 and 1 read only, 2 and 3 also write. The sharing bits,
  // 0x70, are looked at apart from them.
  const bool soloLeer = (m & 3) == 0 || (m & 3) == 1;
  const short r = base_->AbreTabla(nombreTabla_, {!soloLeer, privado}, tabla_);
  if (r != motor::kOk) return FallaMotor(r);
  // Each field finds its column by name; a field without column is neither
  // read nor written.
  columnaDe_.assign(campos_.size(), -1);
  const motor::DefTabla& d = tabla_->Definicion();
  for (std::size_t i = 0; i < campos_.size(); ++i)
    for (std::size_t c = 0; c < d.columnas.size(); ++c)
      if (plat::EqualNoCase(d.columnas[c].nombre, campos_[i].nombre)) columnaDe_[i] = static_cast<int>(c);
  // Must follow the loop above, because the form handed over includes columnaDe_. The answer
  // decides in RegistroLeido whether rows arrive as finished records or still have to be
  // converted.
  registros_ = tabla_->DaRegistros(motor::FormaRegistro{campos_, columnaDe_, LongReg()});
  modo = m;
  ++apertura_;
  hayActual_ = false;
  return 0;
}

short VelDatBDE::Abre() {
  if (modo != ModoCompartido && modo != ModoCrear && modo != ModoSoloLeer && modo != ModoPrivado)
    modo = ModoCompartido;
  return Abre(modo);
}

// Opening again in the same mode does nothing; another mode closes the table first. A mode with
// the 0x0100 bit goes to Crea.
short VelDatBDE::Abre(ModoOpen mode) {
  if (!usable_) return status = 1;
  if ((mode & 0x0100) != 0) return Crea(mode);
  if (tabla_) {
    if (mode == modo) return 0;
    Cierra(0);
  }
  if (AbreArchivo(mode) != 0) return status = 1;
  // The control table is opened for writing even by a reader: the 2 turns access 0 into 2 and 1
  // into 3. If it cannot be opened the data table is closed again, so the pair is not left half
  // open.
  if (control_ && control_->Abre(static_cast<short>(mode | 2)) != 0) {
    FallaMotor(control_->UltimoResultado());
    Cierra(0);
    return status = 1;
  }
  status = 0;
  return 0;
}

// Lets reads and writes follow a Cierra or a Crea: a closed table is opened again in the last
// mode, and an open one costs nothing.
bool VelDatBDE::Restaura() { return tabla_ || Abre() == 0; }

short VelDatBDE::Cierra(short st) {
  if (control_) {
    if (control_->Bloqueado()) control_->Reserva(0);
    control_->Cierra(0);
  }
  // The record locks are released before tabla_ is dropped, because each release needs the table's
  // Id.
  for (auto& [n, k] : bloqueos_)
    if (base_ && tabla_) base_->Libera(tabla_->Id(), n);
  bloqueos_.clear();
  numLocks = 0;
  RestableceSTD();
  orden_.reset();
  tabla_.reset();
  hayActual_ = false;
  // A status of 3 survives the close, and is also what the caller gets back.
  if (status != 3) status = st;
  return status;
}

short VelDatBDE::Borra() {
  Cierra(0);
  if (!base_) return 1;
  if (const short r = base_->BorraTabla(nombreTabla_); r != motor::kOk) return FallaMotor(r);
  return control_ ? control_->Borra() : 0;
}

short VelDatBDE::Renombra(const char* name) {
  if (!base_ || !name) return 1;
  const std::string_view r(name);
  const std::size_t sep = plat::LastSep(r);
  const std::string nuevo(sep == std::string_view::npos ? r : r.substr(sep + 1));
  // Checked before Cierra, so a bad name leaves the table open and untouched.
  if (!motor::NombreValido(nuevo)) return FallaMotor(motor::kValorInvalido);
  Cierra(0);
  if (const short res = base_->RenombraTabla(nombreTabla_, nuevo); res != motor::kOk) return FallaMotor(res);
  nombreTabla_ = nuevo;
  ChgName(name);
  if (!control_) return 1;
  // The control table follows: the new name and the letter of the kind.
  const std::string ctl = nuevo + static_cast<char>('A' + tipo_);
  return control_->Renombra(ctl.c_str());
}

// Uses the row left by TomaFilaActual when its number matches, which saves reading the table
// again. That row serves once: the mark is cleared either way, so the next read goes to the table.
short VelDatBDE::LeeFila(unsigned reg) {
  if (hayActual_ && actual_.numReg == reg) {
    hayActual_ = false;
    std::swap(fila_, actual_);
    return motor::kOk;
  }
  hayActual_ = false;
  return tabla_->Lee(reg, fila_);
}

// Takes the row by swapping, without a copy. The caller's row then holds the previous contents of
// actual_ and must not be used as the row it was.
void VelDatBDE::TomaFilaActual(motor::Fila& fila) {
  std::swap(actual_, fila);
  hayActual_ = true;
}

short VelDatBDE::Lee(unsigned reg, void* buf, short) {
  if (!Restaura()) return status = 1;
  if (sqlActivo_ && reg != 0) return LeeSQL(reg, buf);
  const int lon = LongReg();
  if (reg == 0) {
    if (!control_) return 0;
    // The control record is read into a buffer apart and copied only on success, so a failed read
    // leaves buf as it was.
    std::vector<unsigned char> ctl(static_cast<std::size_t>(lon > 0 ? lon : 0), 0);
    if (control_->Lee(ctl.data()) != 0) {
      FallaMotor(control_->UltimoResultado());
      return status = 1;
    }
    std::memcpy(buf, ctl.data(), ctl.size());
    return status = 0;
  }
  const short r = LeeFila(reg);
  if (r == motor::kNoHay) {
    // As the native file: a deleted record reads blank, one past the end fails.
    std::uint32_t ultimo = 0;
    if (control_) {
      std::vector<unsigned char> ctl(static_cast<std::size_t>(lon > 8 ? lon : 8), 0);
      if (control_->Lee(ctl.data()) != 0) {
        FallaMotor(control_->UltimoResultado());
        return status = 1;
      }
      // The first four bytes of the control record hold the last record number. If that is 10, a
      // missing record 7 reads as blanks and a missing record 11 fails. Without a control table
      // ultimo stays 0 and a missing record always fails.
      ultimo = GetU32le(ctl.data());
    }
    if (reg <= ultimo) {
      std::memset(buf, ' ', static_cast<std::size_t>(lon));
      return status = 0;
    }
    Falla(kLeePasadoFin, 0x806);
    return status = 1;
  }
  if (r != motor::kOk) {
    FallaMotor(r);
    return status = 1;
  }
  RegistroLeido(fila_, buf);
  return status = 0;
}

void VelDatBDE::RegistroDeFila(const motor::Fila& fila, void* buf) {
  motor::FilaARegistro(campos_, fila, columnaDe_, static_cast<unsigned char*>(buf), LongReg());
}

// A finished record is cut or filled with zeros to the record length: 20 bytes received for a
// length of 26 leave six zero bytes, so nothing old stays in buf.
void VelDatBDE::RegistroLeido(const motor::Fila& fila, void* buf) {
  if (!registros_) {
    RegistroDeFila(fila, buf);
    return;
  }
  const std::size_t lon = LongReg() > 0 ? static_cast<std::size_t>(LongReg()) : 0;
  const std::size_t n = fila.registro.size() < lon ? fila.registro.size() : lon;
  if (n) std::memcpy(buf, fila.registro.data(), n);
  std::memset(static_cast<unsigned char*>(buf) + n, 0, lon - n);
}

short VelDatBDE::Esc(unsigned reg, void* buf, short) {
  if (!Restaura()) return status = 1;
  hayActual_ = false;
  // A write that fails while the control table is locked is also marked there, besides being
  // reported.
  auto falla = [&](short r) {
    if (control_ && control_->Bloqueado()) control_->MarcaFallo();
    FallaMotor(r);
    return status = 1;
  };
  if (reg == 0) {
    if (!control_) return 0;
    if (control_->Esc(buf) != 0) return falla(control_->UltimoResultado());
    return status = 0;
  }
  if (reg > kMaxNumReg) return falla(motor::kValorInvalido);
  motor::Fila enCampos;
  if (const short r = motor::RegistroAFila(campos_, static_cast<const unsigned char*>(buf), LongReg(), enCampos);
      r != motor::kOk)
    return falla(r);
  // In column order; a column no field fills gets its empty value.
  const motor::DefTabla& d = tabla_->Definicion();
  fila_.numReg = reg;
  fila_.valores.assign(d.columnas.size(), motor::Valor{});
  // Text and memo columns start as NUL bytes over their declared length and the others as a
  // default value. Columns with a field are then overwritten, so the row is complete even where
  // the record has nothing to give.
  for (std::size_t c = 0; c < d.columnas.size(); ++c)
    if (d.columnas[c].tipo == motor::TipoColumna::kTexto || d.columnas[c].tipo == motor::TipoColumna::kMemo)
      fila_.valores[c].bytes.assign(d.columnas[c].longitud, '\0');
  for (std::size_t i = 0; i < campos_.size(); ++i)
    if (columnaDe_[i] >= 0) fila_.valores[static_cast<std::size_t>(columnaDe_[i])] = std::move(enCampos.valores[i]);
  // Replaces first and inserts only if the number is not there, so one call serves both new and
  // existing records. Other failures of Modifica do not lead to an insert.
  short r = tabla_->Modifica(fila_);
  if (r == motor::kNoHay) r = tabla_->Inserta(fila_);
  if (r != motor::kOk) return falla(r);
  return status = 0;
}

// Returns 1 when the row was deleted and 0 otherwise, the reverse of Lee and Esc. A missing row is
// not marked as a failed write, unlike other errors.
short VelDatBDE::Baja(const char*, unsigned reg) {
  if (!Restaura()) return 0;
  hayActual_ = false;
  const short r = tabla_->Elimina(reg);
  if (r != motor::kOk) {
    if (control_ && control_->Bloqueado() && r != motor::kNoHay) control_->MarcaFallo();
    FallaMotor(r);
    return 0;
  }
  return 1;
}

// Record 0 is the control table's lock and other numbers lock a row, but only when Red is set.
// Locks are counted per record: after two takes the first release just lowers the count and the
// second gives the lock back. Answers 1 on success.
short VelDatBDE::Reserva(unsigned reg, short take, unsigned char soloRefresca) {
  if (!Restaura()) return 0;
  // A record read once a lock is taken is the record as the table holds it
  // then, not the row the last step of an index walk brought before.
  if (take) hayActual_ = false;
  if (reg == 0) {
    if (!control_) return 1;
    if (!control_->Reserva(take, soloRefresca)) {
      FallaMotor(control_->UltimoResultado());
      return 0;
    }
    return 1;
  }
  if (!Red) return 1;
  // A real lock of the record, counted.
  auto it = bloqueos_.begin();
  for (; it != bloqueos_.end() && it->first != reg; ++it) {
  }
  if (take) {
    if (it == bloqueos_.end()) {
      // A conflict is not an error here: the loop sleeps and tries again until the holder lets go.
      // Any other result ends it, and only kOk leads to an entry in bloqueos_.
      short r;
      while (motor::EsConflicto(r = base_->Bloquea(tabla_->Id(), reg))) plat::SleepMs(kEsperaBloqueoMs);
      if (r != motor::kOk) {
        FallaMotor(r);
        return 0;
      }
      bloqueos_.emplace_back(reg, 1);
    } else {
      ++it->second;
    }
    // Counts takes and not records, so two takes of one record add 2.
    ++numLocks;
    return 1;
  }
  if (it == bloqueos_.end()) return 0;
  if (numLocks > 0) --numLocks;
  if (--it->second > 0) return 1;
  bloqueos_.erase(it);
  return base_->Libera(tabla_->Id(), reg) == motor::kOk ? 1 : 0;
}

short VelDatBDE::VerificaArchivo() { return control_ && control_->VerificaArchivo() ? 1 : 0; }

// ---- VelDatBDENoRegCtl --------------------------------------------------------------

VelDatBDENoRegCtl::VelDatBDENoRegCtl(const char* ruta, short tipo, short longReg, short camposId)
    : VelDatBDE(ruta, nullptr, tipo, longReg, camposId, 0) {}

// Clears the header's pointer, so that its destructor does not delete these lines a second time.
VelDatBDENoRegCtl::~VelDatBDENoRegCtl() {
  if (cabecera) cabecera->partidas_ = nullptr;
}

// There is no control table behind this variant, so record 0 is an error here and not a quiet
// success.
short VelDatBDENoRegCtl::Lee(unsigned reg, void* buf, short flag) {
  if (reg == 0) return status = 1;
  return VelDatBDE::Lee(reg, buf, flag);
}

short VelDatBDENoRegCtl::Esc(unsigned reg, void* buf, short flag) {
  if (reg == 0) return status = 1;
  return VelDatBDE::Esc(reg, buf, flag);
}

// Takes no lock and always agrees; the lines keep no locks of their own.
short VelDatBDENoRegCtl::Reserva(unsigned, short, unsigned char) { return 1; }

// ---- VelDatBDECabPar -------------------------------------------------------------------

namespace {

// The lines table's path: the table part replaced by the control table's
// name, whose last "0" becomes "Y".
std::string RutaPartidas(const char* ruta, const char* control) {
  const std::string_view r(ruta ? ruta : "");
  const std::size_t sep = plat::LastSep(r);
  std::string s(sep == std::string_view::npos ? std::string_view() : r.substr(0, sep + 1));
  s += control ? control : "";
  // Only a "0" after the separator counts, so a zero in the folder's name stays. For the folder
  // "V10/" and the control name "F0A" the result is "V10/FYA".
  if (const std::size_t cero = s.find_last_of('0'); cero != std::string::npos && (sep == std::string::npos || cero > sep))
    s[cero] = 'Y';
  return s;
}

// An id that cannot be resolved gives an empty list, so callers need only look at the size.
std::vector<std::uint16_t> Ids(short compuestoId) {
  std::vector<std::uint16_t> ids;
  if (!motor::IdsCompuestos(compuestoId, ids)) ids.clear();
  return ids;
}

}  // namespace

short VelDatBDECabPar::IdCabecera(short compuestoId) {
  const auto ids = Ids(compuestoId);
  return ids.empty() ? 0 : static_cast<short>(ids[0]);
}

// The first id of the composite describes the header and the second the lines. The list is worked
// out twice because the base class needs the header's id before ids_ exists. The pair is usable
// only if both halves are.
VelDatBDECabPar::VelDatBDECabPar(const char* ruta, const char* tablaControl, short tipo, short longReg,
                                 short compuestoId, short controlId)
    : VelDatBDE(ruta, tablaControl, tipo, longReg, IdCabecera(compuestoId), controlId), ids_(Ids(compuestoId)) {
  const std::string lineas = RutaPartidas(ruta, tablaControl);
  partidas_ = new VelDatBDENoRegCtl(lineas.c_str(), tipo, longReg, ids_.size() > 1 ? static_cast<short>(ids_[1]) : 0);
  partidas_->cabecera = this;
  usable_ = usable_ && ids_.size() > 1 && partidas_->Usable();
}

// The back pointer is cleared before the delete, so the lines' destructor does not write into this
// object while it is being destroyed.
VelDatBDECabPar::~VelDatBDECabPar() {
  if (!partidas_) return;
  partidas_->cabecera = nullptr;
  delete partidas_;
}

short VelDatBDECabPar::ExisteArchivo() {
  return partidas_ && VelDatBDE::ExisteArchivo() && partidas_->ExisteArchivo() ? 1 : 0;
}

short VelDatBDECabPar::Abre() {
  if (!partidas_) return status = 1;
  if (VelDatBDE::Abre() != 0) return status;
  if (partidas_->Abre() != 0) {
    VelDatBDE::Cierra(0);
    return status = 1;
  }
  return 0;
}

short VelDatBDECabPar::Abre(ModoOpen mode) {
  if ((mode & 0x0100) != 0) return Crea(mode);
  if (!partidas_) return status = 1;
  if (VelDatBDE::Abre(mode) != 0) return status;
  // Both tables open or neither stays open: if the lines fail, the header is closed again.
  if (partidas_->Abre(mode) != 0) {
    VelDatBDE::Cierra(0);
    return status = 1;
  }
  return 0;
}

// The lines are created only after the header was. Both end closed, and a later access opens them.
short VelDatBDECabPar::Crea(ModoOpen mode) {
  if (!partidas_) return status = 1;
  const short a = VelDatBDE::Crea(mode);
  const short b = a == 0 ? partidas_->Crea(mode) : 1;
  VelDatBDE::Cierra(0);
  partidas_->Cierra(0);
  return status = (a == 0 && b == 0) ? 0 : 1;
}

// The lines are deleted even when the header could not be, but the call succeeds only if both
// were.
short VelDatBDECabPar::Borra() {
  const short a = VelDatBDE::Borra();
  const short b = partidas_ ? partidas_->Borra() : 1;
  return a == 0 && b == 0 ? 0 : 1;
}

short VelDatBDECabPar::Cierra(short st) {
  VelDatBDE::Cierra(st);
  if (partidas_) partidas_->Cierra(0);
  // The next GetNextPart starts again from the first line.
  ultimaPartida_ = 0;
  return status;
}

// Flag 1 reads the header table alone and flag 2 the lines alone. Any other flag looks in both,
// and record 0 goes to the header, which has the control table.
short VelDatBDECabPar::Lee(unsigned reg, void* buf, short flag) {
  if (reg == 0 || flag == 1) return VelDatBDE::Lee(reg, buf, flag);
  if (!partidas_) return status = 1;
  if (flag == 2) return status = partidas_->Lee(reg, buf, 1);
  // Header first; a record that is no header may be a line.
  if (!Restaura()) return status = 1;
  const short r = LeeFila(reg);
  if (r == motor::kOk) {
    // Hands the row just found to VelDatBDE::Lee through actual_, whose LeeFila then takes it from
    // there without a second read of the table.
    hayActual_ = true;
    actual_ = fila_;
    return VelDatBDE::Lee(reg, buf, 1);
  }
  if (r != motor::kNoHay) {
    FallaMotor(r);
    return status = 1;
  }
  if (!partidas_->Restaura()) return status = 1;
  const short p = partidas_->GetTabla()->Lee(reg, fila_);
  if (p == motor::kOk) return status = partidas_->Lee(reg, buf, 1);
  if (p != motor::kNoHay) {
    FallaMotor(p);
    return status = 1;
  }
  // In neither table: as the native file (blank or past the end).
  return VelDatBDE::Lee(reg, buf, 1);
}

short VelDatBDECabPar::Esc(unsigned reg, void* buf, short flag) {
  if (reg == 0 || flag == 1) return VelDatBDE::Esc(reg, buf, flag);
  if (!partidas_) return status = 1;
  if (flag == 2) return status = partidas_->Esc(reg, buf, 1);
  if (!Restaura() || !partidas_->Restaura()) return status = 1;
  // The table that holds the row; a new row by its tip_reg.
  motor::Fila f;
  const short enCab = tabla_->Lee(reg, f);
  const short enPar = enCab == motor::kNoHay ? partidas_->GetTabla()->Lee(reg, f) : motor::kNoHay;
  if (enCab != motor::kOk && enCab != motor::kNoHay) {
    FallaMotor(enCab);
    return status = 1;
  }
  // An existing row stays in the table that holds it, whatever its first byte says. Only a number
  // found in neither table is placed by that byte, so kMarcaPartida sends a new record to the
  // lines.
  const bool linea = enCab == motor::kOk ? false
                     : enPar == motor::kOk ? true
                                           : static_cast<const char*>(buf)[0] == kMarcaPartida;
  if (!linea) return VelDatBDE::Esc(reg, buf, 1);
  const short r = partidas_->Esc(reg, buf, 1);
  // The lines have no control table to mark, so their failure is noted in the header's.
  if (r != 0 && control_ && control_->Bloqueado()) control_->MarcaFallo();
  return status = r;
}

// The caller does not say which table holds the number: the header is tried first and the lines
// when nothing was deleted there.
short VelDatBDECabPar::Baja(const char* key, unsigned reg) {
  if (VelDatBDE::Baja(key, reg)) return 1;
  return partidas_ ? partidas_->Baja(key, reg) : 0;
}

unsigned VelDatBDECabPar::GetNextPart() {
  if (!partidas_ || !partidas_->Restaura()) return 0;
  motor::Tabla* t = partidas_->GetTabla();
  int idx;
  if (t->UsaIndice({motor::kParteNumReg}, idx) != motor::kOk) return 0;
  motor::Fila desde, f;
  desde.numReg = ultimaPartida_;
  const short r = t->Navega(idx, ultimaPartida_ ? motor::Paso::kSiguiente : motor::Paso::kPrimera, &desde, f);
  ultimaPartida_ = r == motor::kOk ? f.numReg : 0;
  return ultimaPartida_;
}

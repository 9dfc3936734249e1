// The walk of a gexpalm query (see exportador_gex.h).
#include "palm/exportador_gex.h"

#include <cstring>
#include <new>
#include <string>

#include "base/base_lib.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_mng_fil.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/my_files.h"
#include "palm/my_filtros.h"
#include "palm/my_obten_reg.h"
#include "palm/my_recorrido.h"
#include "palm/my_var_estad.h"
#include "palm/revision_archivos.h"
#include "platform/path.h"
#include "query/formato.h"
#include "query/var_cns.h"
#include "query/vel_exp_html.h"
#include "query/vel_exp_txt.h"

namespace {

constexpr short kVentas = 24, kCompras = 29;

// The files of a walk by name: mask index, data file, main index.
struct ArchivosNombre {
  std::int16_t id;
  short mascara, datos, indice;
};
constexpr ArchivosNombre kPorNombre[] = {
    {kTablaClientes, 14, 22, 0}, {kTablaProveedores, 15, 23, 1}, {kTablaInventario, 19, 27, 5}};

// A null answer means that this type of query has no name list. CaminoGex then stays with the walk
// by index, and PreparaLista makes no list.
const ArchivosNombre* ArchivosDeNombre(std::int16_t id) {
  for (const ArchivosNombre& a : kPorNombre)
    if (a.id == id) return &a;
  return nullptr;
}

constexpr short kLonTextoLista = 40;
constexpr short kLonOrdenLista = 16;
// A text without codes: it empties the list, so that the next search is
// always carried out.
constexpr char kTextoVacio[] = "\xFF";

// Null when vars is null or of another kind. The constructor of CaminoGex tests for this, so code
// that runs only under kPorNombre may use the result unchecked.
const MyVarEstad* Filtro(const VarEstad* vars) { return dynamic_cast<const MyVarEstad*>(vars); }

}  // namespace

CaminoGex::CaminoGex(const VarCns* cns, const VarEstad* vars) {
  const MyVarEstad* f = Filtro(vars);
  if (cns != nullptr && f != nullptr && ArchivosDeNombre(cns->id) != nullptr && f->nombreFil[0] != '\0')
    modoRecorrido_ = kPorNombre;
}

void CaminoGex::NotaDano(const char* archivo, std::string_view que) {
  if (dano_.empty()) dano_ = plat::SysPath(archivo) + ": da\xF1" "ado: " + std::string(que);
}

template <class Base>
ExportadorGex<Base>::ExportadorGex(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre,
                                   DatosExpor* datos)
    : Base(app, cns, vars, nombre, datos), CaminoGex(cns, vars) {}

template <class Base>
MyObtenReg* ExportadorGex<Base>::GetMyObtenReg() const {
  return dynamic_cast<MyObtenReg*>(this->obtenReg_.get());
}

template <class Base>
void ExportadorGex<Base>::InitClass(short clase) {
  // A failed allocation hands a null pointer to the Pon... call instead of throwing, so code that
  // uses a companion tests it first.
  switch (clase) {
    case VelExp::kClaseFiles:
      this->PonFiles(new (std::nothrow) MyFiles);
      break;
    case VelExp::kClaseObtenReg:
      this->PonObtenReg(new (std::nothrow)
                            MyObtenReg(this->cns_, this->pri_, this->ult_, this->lstArch_, this->vars_));
      break;
    case VelExp::kClaseFiltros:
      this->PonFiltros(new (std::nothrow) MyFiltros(this->cns_->archivo, &this->filtroParam_, 0));
      break;
    case VelExp::kClaseFormato:
      this->PonFormato(new (std::nothrow) Formato);
      break;
    case VelExp::kClaseRecorrido:
      this->PonRecorrido(new (std::nothrow) MyRecorrido(this->idx_));
      break;
    default:
      break;
  }
}

template <class Base>
void ExportadorGex<Base>::ExpDomRecorrido() {
  auto* recorrido = dynamic_cast<MyRecorrido*>(this->recorrido_.get());
  if (!this->tieneFiltro_ || recorrido == nullptr) return;
  // A search of the range that cannot be made would give a wrong range: any
  // file call of it that fails, or an index left failed, is damage.
  VelMngFil& archivos = MainFileManager();
  const short antes = archivos.UltError;
  archivos.UltError = 0;
  recorrido->DomRecorrido(this->cns_->id, this->vars_, this->pri_, this->ult_, this->act_,
                          this->lstArch_, this->idx_);
  if (this->idx_ != nullptr && (archivos.UltError != 0 || this->idx_->GetStatus() == 1))
    NotaDano(this->idx_->GetNombre(), "no se puede leer el \xED" "ndice");
  if (archivos.UltError == 0) archivos.UltError = antes;
}

template <class Base>
void ExportadorGex<Base>::PreparaLista() {
  const ArchivosNombre* a = ArchivosDeNombre(this->cns_->id);
  if (a == nullptr || this->lstArch_ == nullptr) return;
  VelFil* mascara = this->lstArch_->SacaLst(static_cast<unsigned short>(a->mascara));
  datLista_ = this->lstArch_->SacaLst(static_cast<unsigned short>(a->datos));
  idxLista_ = dynamic_cast<VelIdx*>(this->lstArch_->SacaLst(static_cast<unsigned short>(a->indice)));
  lista_.reset(new (std::nothrow) ClPvMasc(mascara, kLonTextoLista, kLonOrdenLista));
  if (modoRecorrido_ != kPorNombre) return;

  std::uint32_t cuenta = 0;
  if (lista_ != nullptr && mascara != nullptr) {
    lista_->Buscar(kTextoVacio, datLista_);
    lista_->Buscar(Filtro(this->vars_)->nombreFil, datLista_);
    cuenta = lista_->Cuenta();
  }
  // The walk goes through the list: the index the base looked at is not walked.
  this->corte_ = VelExp::kSinCorte;
  this->datos_ = nullptr;
  this->idx_ = nullptr;
  this->pri_ = 1;
  this->ult_ = cuenta != 0 ? cuenta : 1;
  this->act_ = this->pri_;
  if (MyObtenReg* o = GetMyObtenReg()) {
    o->IniFin(this->pri_, this->ult_);
    o->PonFin(cuenta);
  }
}

template <class Base>
short ExportadorGex<Base>::InitArchs() {
  if (!Base::InitArchs()) return 0;
  if (this->cns_->archivo == kVentas) this->filtroParam_.compras = 0;
  if (this->cns_->archivo == kCompras) this->filtroParam_.compras = 1;
  if (MyObtenReg* o = GetMyObtenReg()) o->PonCamino(this);
  PreparaLista();
  // Records are counted by the size of a native data file; an engine table
  // answers its reads itself.
  const ARCHIVOS_SYS* e = this->cns_->archivo >= 0 ? BaseLib::Entrada(static_cast<unsigned short>(this->cns_->archivo)) : nullptr;
  if (this->datos_ != nullptr && e != nullptr && e->tipo == kTipoNativo)
    registros_ = RegistrosEnArchivo(this->datos_->GetNombre(), this->datos_->LongReg());
  if (this->corte_ == VelExp::kIndiceIlegible)
    NotaDano(this->idx_->GetNombre(), "no se puede leer el \xED" "ndice");
  return 1;
}

template <class Base>
std::string ExportadorGex<Base>::CausaFallo() const {
  if (!this->ok_) return "no hay memoria para el registro de la consulta";
  if (this->lstArch_ == nullptr) {
    if (this->cns_ != nullptr) {
      const RevisionArchivos r = RevisaArchivos(*this->cns_, true);
      if (r.estado != RevisionArchivos::kSanos) return r.texto;
    }
    return "no se pueden abrir los archivos de la consulta";
  }
  if (this->datos_ != nullptr && this->datos_->LongReg() > kLonRegistro)
    return plat::SysPath(this->datos_->GetNombre()) + ": registros de " + std::to_string(this->datos_->LongReg()) +
           " bytes, m\xE1s de los " + std::to_string(kLonRegistro) + " que caben";
  const ObtenReg* o = this->obtenReg_.get();
  if (o != nullptr && *o->DaError() != '\0') {
    const int col = o->ColumnaError();
    std::string s = "f\xF3rmula inv\xE1lida";
    const ColCns* c = col >= 0 && this->cns_ != nullptr && col < this->cns_->numCols ? &this->cns_->columnas[col] : nullptr;
    if (c != nullptr) {
      std::string titulo(c->titulo, strnlen(c->titulo, sizeof c->titulo));
      titulo.erase(titulo.find_last_not_of(' ') + 1);
      s += " en la columna " + std::to_string(col + 1);
      if (!titulo.empty()) s += " (\"" + titulo + "\")";
    }
    s += std::string(": ") + o->DaError();
    if (c != nullptr && c->formula != nullptr) s += " en " + std::string(c->formula);
    return s;
  }
  return "no se puede preparar la lectura de las filas";
}

template <class Base>
short ExportadorGex<Base>::SigRegistro() {
  short r = Base::SigRegistro();
  if (modoRecorrido_ == kPorNombre) {
    this->posBuf_ = this->act_;
    return r;
  }
  // A walk the base had to cut is noted as damage: its rows stop short.
  if (r == 0 && this->corte_ == VelExp::kIndiceIlegible) {
    NotaDano(this->idx_->GetNombre(), "no se puede leer el \xED" "ndice");
  } else if (r == 0 && this->corte_ == VelExp::kRegistroIlegible) {
    // A record the index names past the end of the data file is not read as
    // a row: ExpFiltro reads it again, notes the damage and skips it, and
    // the walk goes on with the next entry.
    if (this->idx_ != nullptr &&
        PasaDelFin(this->datos_->GetNombre(), this->datos_->LongReg(), this->act_, registros_)) {
      this->corte_ = VelExp::kSinCorte;
      this->posBuf_ = 0;
      return 1;
    }
    NotaDano(this->datos_->GetNombre(), "no se puede leer el registro " +
             std::to_string(this->GetPosCorte()));
  }
  return r;
}

template <class Base>
short ExportadorGex<Base>::ExpFiltro(unsigned pos) {
  char* buf = this->regBuf_.get();
  if (modoRecorrido_ == kPorNombre) {
    if (lista_ == nullptr || lista_->Cuenta() == 0 || datLista_ == nullptr || !lista_->IrA(pos) ||
        datLista_->LongReg() > kLonRegistro)
      return 0;
    if (datLista_->Lee(lista_->RegActual(), buf) != 0) {
      NotaDano(datLista_->GetNombre(), "no se puede leer el registro " +
               std::to_string(lista_->RegActual()));
      return 0;
    }
  } else if (pos != this->posBuf_ || this->datos_ == nullptr) {
    this->posBuf_ = 0;
    if (this->datos_ == nullptr) return 0;
    // An index that names a record past the end of its data file is damaged;
    // the read would give what lies past the end.
    if (PasaDelFin(this->datos_->GetNombre(), this->datos_->LongReg(), pos, registros_)) {
      NotaDano(this->datos_->GetNombre(), "el \xED" "ndice nombra el registro " +
               std::to_string(pos) + " y el archivo tiene " + std::to_string(registros_));
      return 0;
    }
    if (this->datos_->Lee(pos, buf) != 0) {
      NotaDano(this->datos_->GetNombre(), "no se puede leer el registro " +
               std::to_string(pos));
      return 0;
    }
    this->posBuf_ = pos;
  }
  this->filtroParam_.cabecera = buf;
  this->filtroParam_.linea = buf;
  this->filtroParam_.registro = buf;
  return this->filtros_ == nullptr || this->filtros_->Ejecuta(0) ? 1 : 0;
}

// The member templates are defined in this file only, so each Base in use needs its instantiation
// here.
template class ExportadorGex<VelExpTxt>;
template class ExportadorGex<VelExpHtml>;

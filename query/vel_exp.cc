// The driver of a query export (see vel_exp.h).
#include "query/vel_exp.h"

#include <new>

#include "base/base_lib.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_mng_fil.h"
#include "query/datos_expor.h"
#include "query/formato.h"
#include "query/lst_arch.h"
#include "query/obten_reg.h"
#include "query/totales.h"
#include "query/var_cns.h"

namespace {

bool EsSi(char c) { return c == 'S' || c == 's'; }

// Whether the column counts among the totalled columns of the exporter.
bool Totalizada(const ColCns& c) { return c.tipoDato == 7 ? c.totDin != 0 : Totales::Totalizable(c); }

}  // namespace

VelExp::VelExp(VelApp* app, VarCns* cns, VarEstad* vars, DatosExpor* datos)
    : cns_(cns), app_(app), vars_(vars) {
  // Null options leave both flags at their default of 1; given ones turn a flag off unless it
  // holds S or s.
  if (datos != nullptr) {
    totales_ = EsSi(datos->totales) ? 1 : 0;
    encabezados_ = EsSi(datos->encabezados) ? 1 : 0;
  }
  if (cns != nullptr) tieneFiltro_ = cns->tieneFiltro;
  regBuf_.reset(new (std::nothrow) char[kLonRegistro]());
  ok_ = regBuf_ != nullptr ? 1 : 0;
}

VelExp::~VelExp() {
  // The retrieval object reads the files of the list: it goes first.
  obtenReg_.reset();
  // The remaining companions are members and are destroyed after this body, when the list is
  // already gone, so their destructors must not use it.
  BorraLstArch(lstArch_);
}

void VelExp::PonFiles(Files* f) { files_.reset(f); }
void VelExp::PonObtenReg(ObtenReg* o) { obtenReg_.reset(o); }
void VelExp::PonFiltros(Filtros* f) { filtros_.reset(f); }
void VelExp::PonFormato(Formato* f) { formato_.reset(f); }
void VelExp::PonRecorrido(Recorrido* r) { recorrido_.reset(r); }

bool VelExp::Existe(short clase) const {
  switch (clase) {
    case kClaseFiles: return files_ != nullptr;
    case kClaseObtenReg: return obtenReg_ != nullptr;
    case kClaseFiltros: return filtros_ != nullptr;
    case kClaseFormato: return formato_ != nullptr;
    case kClaseRecorrido: return recorrido_ != nullptr;
    // An unknown kind counts as present, so CheckInitClass does not try the base for it.
    default: return true;
  }
}

void VelExp::InitClass(short clase) {
  switch (clase) {
    case kClaseFiles:
      PonFiles(new (std::nothrow) Files);
      break;
    case kClaseObtenReg:
      // Uses the positions and the file list as they stand now, so InitArchs asks for this kind
      // only after it has looked up both ends of the index.
      PonObtenReg(new (std::nothrow) ObtenReg(cns_, pri_, ult_, 0, lstArch_, vars_, 1));
      break;
    case kClaseFiltros:
      PonFiltros(new (std::nothrow) Filtros(cns_ != nullptr ? cns_->id : 0, &filtroParam_, 0));
      break;
    case kClaseFormato:
      PonFormato(new (std::nothrow) Formato);
      break;
    case kClaseRecorrido:
      PonRecorrido(new (std::nothrow) Recorrido(idx_));
      break;
    default:
      break;
  }
}

void VelExp::CheckInitClass(short clase) {
  // InitClass runs even when the kind exists and may replace the object, which is why InitArchs
  // guards the ObtenReg itself. The qualified call below goes past an override.
  InitClass(clase);
  if (!Existe(clase)) VelExp::InitClass(clase);
}

short VelExp::InitArchs() {
  if (cns_ == nullptr || !ok_) return 0;
  CheckInitClass(kClaseFiles);
  if (files_ != nullptr && lstArch_ == nullptr) {
    const FnCreaLstArch crea = GetCreaLstArch();
    if (!files_->Inicializa(cns_) || crea == nullptr ||
        !crea(&lstArch_, files_->GetArchs(), BaseLib::arch_sys,
              static_cast<short>(VelFil::ModoCompartido))) {
      return 0;
    }
  }
  if (lstArch_ == nullptr) return 0;

  if (cns_->archivo >= 0) datos_ = lstArch_->SacaLst(static_cast<unsigned short>(cns_->archivo));
  // Checked before any read, because Lee fills regBuf_, which holds kLonRegistro bytes.
  if (datos_ != nullptr && datos_->LongReg() > kLonRegistro) return 0;
  if (cns_->indice < 0) {
    // ult_ stays 0 here, which SigRegistro takes as no known last record; it then goes on until a
    // read fails.
    pri_ = 1;
  } else {
    idx_ = dynamic_cast<VelIdx*>(lstArch_->SacaLst(static_cast<unsigned short>(cns_->indice)));
    if (idx_ != nullptr) {
      // The last entry, then the first (which leaves the index there).
      unsigned reg = 0;
      ult_ = idx_->Mueve(reg, 0) ? reg : FinIndice();
      reg = 0;
      pri_ = idx_->Mueve(reg, 1) ? reg : FinIndice();
    }
  }
  act_ = pri_;

  filtroParam_.cabecera = regBuf_.get();
  filtroParam_.linea = regBuf_.get();
  filtroParam_.registro = regBuf_.get();
  filtroParam_.vars = vars_;
  filtroParam_.lstArch = lstArch_;

  CheckInitClass(kClaseFiltros);
  CheckInitClass(kClaseFormato);
  CheckInitClass(kClaseRecorrido);
  if (obtenReg_ == nullptr) CheckInitClass(kClaseObtenReg);
  if (obtenReg_ == nullptr || !obtenReg_->GetSucess()) return 0;

  if (datos_ == nullptr) {
    pri_ = 1;
    act_ = 1;
    ult_ = obtenReg_->GetUlt();
    numLineas_ = obtenReg_->GetFin();
  }
  // Comes after every other setting of the positions, since it may narrow them.
  ExpDomRecorrido();
  return PreparaTotales();
}

short VelExp::PreparaTotales() {
  numTot_ = 0;
  for (int i = 0; i < cns_->numCols; ++i) {
    if (Totalizada(cns_->columnas[i])) ++numTot_;
  }
  valTot_.reset(new (std::nothrow) double[numTot_ > 0 ? numTot_ : 1]);
  totalesObj_.reset(new (std::nothrow) Totales(numTot_));
  if (valTot_ == nullptr || totalesObj_ == nullptr) return 0;
  // Zeroes valTot_, which new left unset. This matters for totalled type 7 columns: they are
  // counted in numTot_ but Totales gives them no value, so the slots left over at the end add 0
  // for each row. The cast picks the binary overload.
  totalesObj_->Ejecuta(cns_, 1, valTot_.get(), static_cast<const char*>(nullptr), 0);
  return 1;
}

void VelExp::ExpDomRecorrido() {
  if (tieneFiltro_ && recorrido_ != nullptr) {
    recorrido_->Ejecuta(cns_->id, vars_, pri_, ult_, act_);
  }
}

short VelExp::AsignaMemoria() {
  acumulados_.reset(new (std::nothrow) double[numTot_ > 0 ? numTot_ : 1]());
  return acumulados_ != nullptr ? 1 : 0;
}

short VelExp::Inicia() { return 1; }
short VelExp::CreaArchivo() { return 0; }
short VelExp::ExpFormatea(void*, unsigned) { return 0; }
short VelExp::Salida(void*, unsigned) { return 0; }
short VelExp::PostExportacion(char**) { return 1; }

bool VelExp::LeeRegistro(unsigned pos) {
  // Cleared first, so after a failed read ExpFiltro does not take the buffer for a record it
  // holds.
  posBuf_ = 0;
  if (datos_ == nullptr || datos_->Lee(pos, regBuf_.get()) != 0) return false;
  posBuf_ = pos;
  return true;
}

short VelExp::NoSeLee(unsigned pos) {
  // A short read (nothing there) past the end of a walk without index is
  // its end.
  constexpr short kLecturaCorta = 0x508;
  if (idx_ == nullptr && MainFileManager().UltError == kLecturaCorta) return 0;
  corte_ = kRegistroIlegible;
  posCorte_ = pos;
  return 0;
}

short VelExp::FinIndice() {
  if (idx_ != nullptr && idx_->GetStatus() != 0) corte_ = kIndiceIlegible;
  return 0;
}

short VelExp::SigRegistro() {
  if (primerReg_) {
    primerReg_ = 0;
    act_ = pri_;
    if (act_ == 0) return 0;  // an empty walk
    return datos_ == nullptr || LeeRegistro(act_) ? 1 : NoSeLee(act_);
  }
  // Tested before stepping, so the last record is given once: with pri_ and ult_ both 5 in a data
  // file, the first call gives 5 and the second ends the walk.
  if (ult_ != 0 && act_ == ult_) return 0;
  if (datos_ == nullptr) {
    if (obtenReg_ == nullptr) return 0;
    unsigned pos = act_;
    const short r = obtenReg_->Ejecuta(regBuf_.get(), pos);
    // act_ moves on at once, so posBuf_ keeps the position of the row just built for ExpExporta.
    posBuf_ = act_;
    ++act_;
    return r != 0 && act_ <= obtenReg_->GetFin() ? 1 : 0;
  }
  if (idx_ == nullptr) {
    ++act_;
  } else {
    // The step works on a copy, so act_ stays at the last entry reached when it fails.
    unsigned reg = act_;
    if (!idx_->Mueve(reg, 1)) return FinIndice();
    act_ = reg;
  }
  return LeeRegistro(act_) ? 1 : NoSeLee(act_);
}

short VelExp::ExpFiltro(unsigned pos) {
  if (datos_ == nullptr) return 0;
  if (pos != posBuf_ && !LeeRegistro(pos)) return 0;
  filtroParam_.cabecera = regBuf_.get();
  filtroParam_.linea = regBuf_.get();
  filtroParam_.registro = regBuf_.get();
  return filtros_ == nullptr || filtros_->Ejecuta(0) ? 1 : 0;
}

short VelExp::ExpExporta(void* buf, unsigned pos) {
  // The filter needs the raw record, so it goes before ExpFormatea, which may build the row in
  // this same buffer, as VelExpHtml does. Acumula reads that row, so it goes after.
  if (tieneFiltro_ && !ExpFiltro(pos)) return 0;
  short r = ExpFormatea(buf, pos);
  if (r != 1) return r;
  if (totales_) Acumula(buf);
  r = Salida(linea_.get(), pos);
  if (r == 1) ++numLineas_;
  return r;
}

short VelExp::Acumula(void* renglon) {
  if (obtenReg_ == nullptr || !obtenReg_->GetStatus() || totalesObj_ == nullptr ||
      acumulados_ == nullptr) {
    return 1;
  }
  totalesObj_->Ejecuta(cns_, 0, valTot_.get(), static_cast<const char*>(renglon), 0);
  // Ejecuta stores one row's values, so the sum is made here: rows of 10.25 and 4.75 leave 15 in
  // the slot.
  for (int k = 0; k < numTot_; ++k) acumulados_[k] += valTot_[k];
  return 1;
}

short VelExp::ExpExportacion(char** msg) {
  const short creado = CreaArchivo();
  if (creado != 1) return creado;
  if (datos_ != nullptr) {
    // Record 0 (the control record) is read as the run has always done; its
    // content is not used.
    datos_->Lee(0, regBuf_.get());
  }
  // Inicia runs only once the memory is there, since an exporter may already write lines from it.
  // In the loop, posBuf_ is 0 on the first pass without a data file, and act_ then names the row.
  if (AsignaMemoria() != 1 || Inicia() != 1) return 0;
  while (SigRegistro()) ExpExporta(regBuf_.get(), posBuf_ != 0 ? posBuf_ : act_);
  const short r = PostExportacion(msg);
  return corte_ == kSinCorte ? r : 0;
}

// Query definition files (see arch_config_cns.h).
#include "query/arch_config_cns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/texts.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "query/arch_gral_ini.h"
#include "query/escape_formula.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "query/var_estad.h"

namespace {

constexpr const char* kSecConsulta = "Consulta";
constexpr const char* kSecFiltro = "Filtro";
constexpr const char* kFormulaSustituta = "5+5";
constexpr std::size_t kLongSeccion = 24;  // "Columna" and any int

// An empty value has its terminator at index 0 and so reads as no.
bool EsSi(const char* valor) { return valor[0] == 'S' || valor[0] == 's'; }
const char* SiNo(bool si) { return si ? "Si" : "No"; }

// Section numbers start at 1 while columnas starts at 0, so callers pair section i with element i
// - 1.
void SeccionColumna(char* seccion, std::size_t size, int i) {
  std::snprintf(seccion, size, "Columna%d", i);
}

}  // namespace

ArchConfigCns::ArchConfigCns(const char* nombre, unsigned char) : ArchConfigIni(nombre) {}

ArchConfigCns::~ArchConfigCns() {
  PonVarCns(nullptr);
  delete gralIni_;
}

// A non-null cns becomes owned here, so code that only borrows a definition sets cns_ and
// cnsPropio_ directly instead. The formula texts go before the object that points at them. Passing
// the current pointer again frees nothing.
void ArchConfigCns::PonVarCns(VarCns* cns) {
  if (cnsPropio_ && cns_ != nullptr && cns_ != cns) {
    cns_->LiberaFormulas();
    delete cns_;
  }
  cns_ = cns;
  cnsPropio_ = cns != nullptr;
}

// Takes ownership: the destructor deletes the object. The comparison keeps a repeated call with
// the same pointer from deleting it.
void ArchConfigCns::PonGralIni(ArchGralIni* gral) {
  if (gral != gralIni_) delete gralIni_;
  gralIni_ = gral;
}

short ArchConfigCns::Inicia(const char* nombre, unsigned char modo) {
  // The limits are 0 until this call, so a Lee without Inicia accepts only -1 and 0 for Archivo
  // and Indice. SetVarsLim is virtual and would not reach a derived override from the base
  // constructor.
  SetVarsLim();
  if (modo == 5 || (modo != 1 && !Existe())) Regenera(nombre, modo);
  return 1;
}

void ArchConfigCns::SetVarsLim() {
  limArch_ = 1;
  limIdx_ = 1;
}

void ArchConfigCns::Regenera(const char*, unsigned char) {}

VarCns* ArchConfigCns::Lee(VarEstad* vars) {
  const LecturaUnica una(*this);
  if (!LeeInfGeneral() || !LeeColumnas()) return nullptr;
  if (vars != nullptr) vars->InitVars(nullptr, cns_->id);
  char tieneFiltro = 0;
  ActFiltroIni(vars, 1, tieneFiltro, cns_->id);
  cns_->tieneFiltro = static_cast<uint8_t>(tieneFiltro);
  return cns_;
}

bool ArchConfigCns::LeeInfGeneral() {
  if (LeeSeccion(kSecConsulta, "NumCols", nullptr) <= 0) return false;
  const short n = ValorNum();
  // Checked before the allocation, so a bad count creates nothing and an earlier definition stays
  // current.
  if (n < 1 || n > kMaxColumnas) return false;
  VarCns* cns = new (std::nothrow) VarCns(n);
  if (cns == nullptr) return false;
  // Handing over ownership at once means that a later failure cannot leak the new object.
  PonVarCns(cns);
  cns->numCols = n;

  // A missing key reads as empty text.
  LeeClave(kSecConsulta, "Id", nullptr);
  cns->id = ValorNum();
  LeeClave(kSecConsulta, "Archivo", nullptr);
  cns->archivo = ValorNum();
  if (cns->archivo < -1 || cns->archivo > limArch_) valido_ = 0;
  LeeClave(kSecConsulta, "Indice", nullptr);
  cns->indice = ValorNum();
  if (cns->indice < -1 || cns->indice > limIdx_) valido_ = 0;
  LeeClave(kSecConsulta, "Titulo", nullptr);
  CopiaCampo(cns->titulo, 39, valor_);
  LeeClave(kSecConsulta, "EjecutaDlgFil", nullptr);
  cns->ejecutaDlgFil = EsSi(valor_) ? 1 : 0;
  CopiaCampo(cns->nombre, kLongNombreCns - 1, nombre_);
  LeeClave(kSecConsulta, "Observa", nullptr);
  CopiaCampo(cns->observa, 14, valor_);
  LeeClave(kSecConsulta, "TieneFiltro", nullptr);
  cns->tieneFiltro = EsSi(valor_) ? 1 : 0;
  // A bad Archivo or Indice fails only here, after the other header keys are read; Lee then skips
  // the columns.
  return valido_ != 0;
}

bool ArchConfigCns::LeeColumnas() {
  if (cns_ == nullptr) return false;
  for (int i = 1; i <= cns_->numColsAlloc; ++i) {
    char sec[kLongSeccion];
    SeccionColumna(sec, sizeof sec, i);
    ColCns& c = cns_->columnas[i - 1];

    // Zero covers an empty title as well as a missing one.
    if (LeeSeccion(sec, "Titulo", "") <= 0) return false;
    CopiaCampo(c.titulo, kLongTituloCol - 1, valor_);
    LeeSeccion(sec, "Ancho", "120");
    c.ancho = ValorNum();
    if (c.ancho < 0) valido_ = 0;
    LeeSeccion(sec, "Masc", "120");
    std::memset(c.masc, 0, sizeof c.masc);
    // A mask that fills kLongMasc gets no terminator within that length, so readers must bound it,
    // for example with strnlen.
    std::memcpy(c.masc, valor_, strnlen(valor_, kLongMasc));
    LeeSeccion(sec, "Just", "izq");
    c.just = plat::EqualNoCase(valor_, "izq") ? 0 : (plat::EqualNoCase(valor_, "der") ? 2 : 1);
    LeeSeccion(sec, "TotDin", "N");
    c.totDin = EsSi(valor_) ? 1 : 0;
    LeeSeccion(sec, "Tipodato", "N");
    // The default "N" gives no number in range, so a column without Tipodato is invalid.
    c.tipoDato = ValorNum();
    if (c.tipoDato < 1 || c.tipoDato > 34) valido_ = 0;
    LeeSeccion(sec, "Off", "0");
    c.off = ValorNum();
    LeeSeccion(sec, "loncampo", "5");
    c.lonCampo = ValorNum();
    if (c.lonCampo < 0 || c.lonCampo > 60) valido_ = 0;
    // Replaced after the range check, so 0 passes as valid and then becomes 5.
    if (c.lonCampo == 0) c.lonCampo = 5;

    if (LeeSeccion(sec, "Formula", "") <= 0) return false;
    // The limit holds for the formula as the evaluator gets it: a quote
    // written with its backslash counts once.
    char memoria[kLongValorCfg];
    const char* formula = memoria;
    // The result is the length after conversion. With 351 plain digits, 351 > 350 holds and the
    // column gets the three characters of the substitute; the load goes on.
    if (EscapeFormula(valor_, memoria, sizeof memoria, kFormulaMemoria) > kMaxFormula) {
      char msg[120];
      std::snprintf(msg, sizeof msg,
                    "Error : La f\xF3rmula de la columna %d excede los %d caracteres. "
                    "Redefina por favor",
                    i, kMaxFormula);
      plat::Diag(msg);
      formula = kFormulaSustituta;
    }
    // The buffer is zeroed, so the copy below needs no terminator of its own as long as
    // kLongFormula exceeds kMaxFormula.
    char* buf = new (std::nothrow) char[kLongFormula]();
    if (buf == nullptr) return false;
    std::memcpy(buf, formula, std::strlen(formula));
    // The old text goes only once the new one is ready, so a failed allocation leaves the column
    // unchanged.
    VelFarFree(c.formula);
    c.formula = buf;
  }
  if (!CabeRenglon(*cns_)) valido_ = 0;  // its rows would not fit the row buffer
  return valido_ != 0;
}

// Swaps the caller's definition in as not owned, writes it, and then restores the previous pointer
// and ownership, so neither object is freed. With a null cns the base EscInfGeneral answers 0 and
// nothing is written.
short ArchConfigCns::Esc(VarCns* cns, VarEstad* vars) {
  VarCns* const prev = cns_;
  const bool propio = cnsPropio_;
  cns_ = cns;
  cnsPropio_ = false;
  short st = EscInfGeneral();
  if (st == 1) {
    st = EscColumnas();
    // The hook gets a local copy, so what it answers while writing does not change the caller's
    // definition.
    char tieneFiltro = static_cast<char>(cns->tieneFiltro);
    ActFiltroIni(vars, 0, tieneFiltro, cns->id);
  }
  cns_ = prev;
  cnsPropio_ = propio;
  return st;
}

short ArchConfigCns::Esc(unsigned char alta, VarCns* cns, VarEstad* vars) {
  if (alta == 1) {
    // The new entry takes the given definition's type and title.
    VarCns* const prev = cns_;
    const bool propio = cnsPropio_;
    cns_ = cns;
    cnsPropio_ = false;
    Alta();
    cns_ = prev;
    cnsPropio_ = propio;
    char nombre[kLongNombreDef];
    // Skips the four letters of "Cons": "Cons7" gives key 7, from which the definition's file name
    // is built. PonPath must run before the write below, which goes to the object's current file.
    ArmaNombreArch(static_cast<short>(std::atoi(ultEntrada_ + 4)), 1, nombre, nullptr);
    status_ = PonPath(nombre) ? 1 : 0;
  }
  return Esc(cns, vars);
}

short ArchConfigCns::EscInfGeneral() {
  if (cns_ == nullptr) return 0;
  PonValor(cns_->id);
  EscSeccion(kSecConsulta, "Id");
  PonValor(cns_->numCols);
  // This write decides the answer; a 0 stops before the keys that follow.
  const short st = EscSeccion(kSecConsulta, "NumCols");
  if (st == 0) return 0;
  PonValor(cns_->archivo);
  EscSeccion(kSecConsulta, "Archivo");
  PonValor(cns_->indice);
  EscSeccion(kSecConsulta, "Indice");
  PonValor(cns_->titulo, 40);
  EscSeccion(kSecConsulta, "Titulo");
  PonValor(SiNo(cns_->ejecutaDlgFil != 0));
  EscSeccion(kSecConsulta, "EjecutaDlgFil");
  // Writes into the caller's definition: after Esc its nombre is that of the file written.
  CopiaCampo(cns_->nombre, kLongNombreCns - 1, nombre_);
  if (cns_->observa[0] != '\0') {
    PonValor(cns_->observa, 80);
    EscSeccion(kSecConsulta, "Observa");
  }
  PonValor(SiNo(cns_->tieneFiltro != 0));
  EscSeccion(kSecConsulta, "TieneFiltro");
  return st;
}

short ArchConfigCns::EscColumnas() {
  if (cns_ == nullptr) return 0;
  short st = 0;
  for (int i = 1; i <= cns_->numColsAlloc; ++i) {
    char sec[kLongSeccion];
    SeccionColumna(sec, sizeof sec, i);
    const ColCns& c = cns_->columnas[i - 1];
    PonValor(c.titulo, kLongTituloCol);
    st = EscSeccion(sec, "Titulo");
    if (st == 0) return 0;
    PonValor(c.masc, kLongMasc);
    EscSeccion(sec, "Masc");
    // Without a text no Formula key is written, and LeeColumnas refuses a column that lacks the
    // key.
    if (c.formula != nullptr) {
      // Fills valor_ directly, the buffer that EscSeccion writes from, so no PonValor comes
      // between. Quotes get their backslash here, and LeeColumnas removes it.
      EscapeFormula(c.formula, valor_, sizeof valor_, kFormulaArchivo);
      EscSeccion(sec, "Formula");
    }
    const struct {
      const char* clave;
      short valor;
    } numeros[] = {{"Ancho", c.ancho}, {"Tipodato", c.tipoDato}, {"Off", c.off},
                   {"loncampo", c.lonCampo}, {"posdat", c.posDat}, {"posidx", c.posIdx}};
    for (const auto& n : numeros) {
      PonValor(n.valor);
      EscSeccion(sec, n.clave);
    }
    PonValor(SiNo(c.totDin != 0));
    EscSeccion(sec, "TotDin");
    // Mirrors the reading: any value other than 0 and 2 is written as centre.
    PonValor(c.just == 0 ? "izq" : (c.just == 2 ? "der" : "cent"));
    EscSeccion(sec, "Just");
  }
  return st;
}

bool ArchConfigCns::BorraColumnas() {
  if (path_[0] == '\0') return false;
  // A null key deletes the whole section.
  if (!WritePrivateProfileString(kSecConsulta, nullptr, nullptr, path_)) return false;
  if (!WritePrivateProfileString(kSecFiltro, nullptr, nullptr, path_)) return false;
  // The count comes from the definition in memory; with none loaded, the column sections stay in
  // the file.
  const int n = cns_ != nullptr ? cns_->numCols : 0;
  for (int i = 1; i <= n; ++i) {
    char sec[kLongSeccion];
    SeccionColumna(sec, sizeof sec, i);
    if (!WritePrivateProfileString(sec, nullptr, nullptr, path_)) return false;
  }
  return true;
}

short ArchConfigCns::Alta() {
  // The name must be built first, because InitClass passes nomCfg_ to the catalogue it creates.
  ArmaNomArchCfg(1, nomCfg_);
  CheckInitClass(kClaseCatalogo);
  if (gralIni_ != nullptr) {
    gralIni_->LeeInfGral();
    char titulo[kLongTituloCns] = {};
    char archivo[kLongNombreDef] = {};
    if (cns_ != nullptr) CopiaCampo(titulo, sizeof titulo - 1, cns_->titulo);
    // Runs between LeeInfGral, which loads the stored counter, and GetUltClave: an Esc hook that
    // advances 6 to 7 yields "Cons7". Without a current definition the entry gets type 0 and an
    // empty title.
    gralIni_->Esc(cns_ != nullptr ? cns_->id : 0, titulo, archivo, 0);
    std::snprintf(ultEntrada_, sizeof ultEntrada_, "%s%d", "Cons", gralIni_->GetUltClave());
  }
  return 1;
}

void ArchConfigCns::InitClass(short clase) {
  if (clase == kClaseCatalogo) PonGralIni(new ArchGralIni(nomCfg_, 0));
}

void ArchConfigCns::CheckInitClass(short clase) {
  InitClass(clase);
  // Covers a derived InitClass that installs nothing, so Alta still finds a catalogue.
  if (clase == kClaseCatalogo && gralIni_ == nullptr) PonGralIni(new ArchGralIni(nomCfg_, 0));
}

// Statistic definition files (see arch_config_est.h).
#include "stats/arch_config_est.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "base/base_lib.h"
#include "base/texts.h"
#include "base/vel_app.h"
#include "company/numeros_gex.h"
#include "platform/message.h"
#include "query/var_cns.h"
#include "query/vel_tok.h"
#include "stats/est_var_estad.h"
#include "stats/lee_tablas.h"
#include "stats/seccion_filtro_est.h"
#include "stats/tablas_fuente.h"

namespace {

constexpr const char* kSecFuente = "ArchFuente";
// The escaped bytes here and in the messages below are accented letters in a one-byte Western
// encoding (EDh is i with acute accent), so the text does not depend on how the source is saved.
constexpr const char* kSinTitulo = "Sin t\xEDtulo";
constexpr const char* kFormulaSustituta = "5+5";
// Four letters and a blank per table: a name found at position p belongs to entry p / 5 of
// kTablasFuente, so both lists must keep the same order and the names the same width.
constexpr std::string_view kNombresTablas = "CLIE PROV FACT COMP VEND INVE MINV MULT ";
constexpr std::int16_t kPrimerIdTabla = 21200;
constexpr std::int16_t kUltimoIdTabla = 21219;
constexpr std::size_t kLongSeccion = 32;
constexpr int kLongMascLeida = kLongMasc - 1;  // 249 characters are read, 250 written
constexpr std::int16_t kPeriodoMensual = 3;

// Output kinds: the names compared on reading (upper case, third letter "_")
// and written, in kind order.
constexpr const char* kSalidasLeidas[] = {"CO_SULTA", "GR_FICA", "RE_ORTA", "EX_ORTA",
                                          "CO_IADOESPECIAL"};
// A written name reads back as its kind: "Grafica" becomes "GRAFICA", then "GR_FICA", which is
// entry 1 of the list above. Masking the third letter lets that letter be anything in the file.
// Both lists must stay in the same order.
constexpr const char* kSalidasEscritas[] = {"Consulta", "Grafica", "Reporta", "Exporta",
                                            "CopiadoEspecial"};

// The period number is the position here plus 1: semanal is 1, mensual 3 (kPeriodoMensual), anual
// 7.
constexpr const char* kPeriodos[] = {"semanal",   "quincenal", "mensual", "bimestral",
                                     "trimestral", "semestral", "anual"};

// The first letter decides, so "S", "si" and "Si" are the same. An empty value is neither yes nor
// no. The cast is needed because toupper is undefined for negative values, which accented letters
// give where char is signed.
bool EsSi(const char* valor) { return std::toupper(static_cast<unsigned char>(valor[0])) == 'S'; }
bool EsNo(const char* valor) { return std::toupper(static_cast<unsigned char>(valor[0])) == 'N'; }
const char* SiNo(bool si) { return si ? "Si" : "No"; }
bool Empieza(const char* texto, std::string_view prefijo) {
  return std::string_view(texto).substr(0, prefijo.size()) == prefijo;
}

// The link offset of a key reached through the table searched (as LeeTablas
// was asked for it) and lying in the data file archivo.
std::uint8_t OffLiga(std::int16_t buscada, std::int16_t archivo) {
  // 0 means no link. For example, a search of kTablaFact that finds the key in the customer file
  // gives 9, and in the kTablaVend file 16.
  switch (buscada) {
    case kTablaMinv:
      if (archivo == kTablaClie || archivo == kTablaProv) return 29;
      if (archivo == kTablaVend) return 34;
      return 0;
    case kTablaClie: return archivo == kTablaVend ? 235 : 0;
    case kTablaFact:
      if (archivo == kTablaClie) return 9;
      if (archivo == kTablaVend) return 16;
      return 0;
    case kTablaInve: return archivo == kTablaProv ? 87 : 0;
    case kTablaComp: return archivo == kTablaProv ? 17 : 0;
    // These three searches share one rule: a link exists just for a key lying in kTablaInve.
    case kIdFactPar:
    case kIdCompPar:
    case gex::tabla::kInve: return archivo == kTablaInve ? 9 : 0;
    default: return 0;
  }
}

// Customer and supplier keys by source table, and the other keys of the
// predefined dimensions.
struct ClaveConocida {
  std::int16_t tabla;  // 0: any table
  const char* formula;
};
// Source table and formula must both match: "<Fac-Cliente>" counts as a customer key when the
// source is kTablaFact, not with another source.
constexpr ClaveConocida kClavesClpv[] = {
    {kTablaClie, "<Clie-Clave>"},        {kTablaProv, "<Prov-Clave>"},
    {kTablaFact, "<Fac-Cliente>"},       {kTablaComp, "<Comp-Proveedor>"},
    {kTablaInve, "<Inv-Proveedor_1>"},   {kTablaInve, "<Inv-Proveedor_2>"},
    {kTablaMinv, "<Movin-Cliente_Proveed>"},
};
// For these keys a mask does not fit, so they are congruent just when none is given. They are
// compared by formula alone, whatever the source table.
constexpr const char* kClavesSinMascara[] = {
    "<Clie-Clasificacion>", "<Clie-Vendedor>",   "<Prov-Clasificacion>",
    "<Fac-Vendedor>",       "<FacPar-Producto>", "<CmpPar-Producto>",
    "<Inv-Producto>",       "<Inv-Linea_Producto>", "<Movin-Vendedor>",
};

// Customer/supplier flag and whether a key mask fits the key.
void ClasificaClave(std::int16_t tabla, const char* formula, NodoDimension& d) {
  // The mask is looked at before it may be cleared below. With source kTablaFact, "<Fac-Cliente>"
  // and a mask give esClpv 1 and mascCongruente 1, and the mask stays; "<Fac-Vendedor>" and a mask
  // give 0 and 0, and the mask is wiped.
  const bool conMascara = d.mascDeClave[0] != '\0';
  d.esClpv = 0;
  d.mascCongruente = 0;
  for (const ClaveConocida& c : kClavesClpv) {
    if (c.tabla == tabla && std::strcmp(c.formula, formula) == 0) {
      d.esClpv = 1;
      d.mascCongruente = conMascara ? 1 : 0;
      break;
    }
  }
  if (d.esClpv == 0) {
    for (const char* f : kClavesSinMascara)
      if (std::strcmp(f, formula) == 0) d.mascCongruente = conMascara ? 0 : 1;
  }
  // A mask that does not fit its key is dropped rather than refused, so the dimension is still
  // read, as one without a mask.
  if (conMascara && d.mascCongruente == 0) {
    std::memset(d.mascDeClave, 0, sizeof d.mascDeClave);
    d.esClpv = 0;
  }
}

std::int16_t TipoPeriodo(const char* valor, std::int16_t numero) {
  // The order of the tests matters: a text starting with 0, which is also the default for a
  // missing entry, is monthly at once; then a number other than 0 is taken as it is; what is left
  // is compared as a name.
  if (valor[0] == '0') return kPeriodoMensual;
  if (numero != 0) return numero;
  // The longest period name has 10 letters, so a text cut at 15 cannot match one by accident.
  char nombre[16] = {};
  for (std::size_t i = 0; i + 1 < sizeof nombre && valor[i] != '\0'; ++i)
    nombre[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(valor[i])));
  for (std::size_t k = 0; k < std::size(kPeriodos); ++k)
    if (std::strcmp(nombre, kPeriodos[k]) == 0) return static_cast<std::int16_t>(k + 1);
  // An unknown name is taken as monthly, not as an error.
  return kPeriodoMensual;
}

// The width of a column whose value is 0: 8 x the title's length + 5.
std::int16_t Ancho(std::int16_t ancho, const char* titulo) {
  // A width of 0 stands for "not given". A title of 6 letters then gives 8 * 6 + 5 = 53, and a
  // null title gives 5.
  if (ancho != 0) return ancho;
  return static_cast<std::int16_t>(8 * (titulo != nullptr ? std::strlen(titulo) : 0) + 5);
}

// Clearing the whole buffer first and copying at most kLongMascLeida characters leaves the last
// byte 0, so the mask stays terminated even when the value is longer.
void PonMascara(char* masc, const char* valor) {
  std::memset(masc, 0, kLongMasc);
  std::memcpy(masc, valor, strnlen(valor, kLongMascLeida));
}

// The field named by a formula among some of the tables; false when none.
struct CampoHallado {
  // Both pointers are null when nothing was found. Otherwise they point into the tables searched,
  // so they must not be used once those tables are cleared.
  const tabla* t = nullptr;
  const CampoDesc* c = nullptr;
};
CampoHallado BuscaCampo(const char* formula, const TablasEst& tablas) {
  std::int16_t nt = -1;
  std::int16_t nc = -1;
  if (!EsCampo(formula, tablas.Num(), tablas.Datos(), nt, nc)) return {};
  return {&tablas[nt], &tablas[nt].campos[nc]};
}

// Builds a numbered name, such as "Dimension" and 3 into "Dimension3"; it serves for section names
// and for numbered entries inside a section. Taking the array by reference keeps sizeof equal to
// its real size.
void Seccion(char (&sec)[kLongSeccion], const char* base, int i) {
  std::snprintf(sec, sizeof sec, "%s%d", base, i);
}

void Aviso(const char* texto) { plat::Diag(texto); }

// The run reads a key out of a record buffer of this many bytes.
constexpr int kLonRegistroRun = 600;

// Bytes of the record a key of the data file posDat is read from: that
// file's record length, or the source table's when posDat names no data
// file of the dictionary; never more than the run's record buffer.
int LonRegistroClave(std::int16_t posDat, std::int16_t tabla) {
  // Index entries have no data record of their own, so they count as unknown. With neither file
  // known the limit is the 600 bytes of the buffer; a record of 800 bytes is also held to 600, one
  // of 250 gives 250.
  const ARCHIVOS_SYS* e = BaseLib::Entrada(posDat);
  if (e == nullptr || e->EsIndice()) e = BaseLib::Entrada(tabla);
  const int lon = e != nullptr && !e->EsIndice() && e->longitud > 0 ? e->longitud : kLonRegistroRun;
  return lon < kLonRegistroRun ? lon : kLonRegistroRun;
}

}  // namespace

// The base constructor sets status_ first; when it failed, nothing more is prepared. After that
// status_ is 1 just when the field reader is ready and the file exists.
ArchConfigEst::ArchConfigEst(const char* nombre) : ArchConfigCns(nombre, 1) {
  if (nombre != nullptr) std::snprintf(nomArch_, sizeof nomArch_, "%s", nombre);
  if (status_ == 0) return;
  lector_.reset(new (std::nothrow) LeeCampos(GetVelApplication()));
  const bool listo = lector_ != nullptr && lector_->InitArchivos(BaseLib::SubdirExe);
  // A reader that could not be set up is released, so lector_ is either null or initialised.
  if (!listo) lector_.reset();
  status_ = listo && Existe() ? 1 : 0;
}

ArchConfigEst::~ArchConfigEst() { PonInf(nullptr); }

// Takes ownership of inf and deletes the previous one if it was owned. Passing the object already
// held keeps it and makes it owned; null lets go of the current one. The two cursors are cleared
// because they point into the old object's lists.
void ArchConfigEst::PonInf(InfGener_Est* inf) {
  if (infPropio_ && inf_ != inf) delete inf_;
  inf_ = inf;
  infPropio_ = inf != nullptr;
  acuActual_ = nullptr;
  dimActual_ = nullptr;
}

void ArchConfigEst::ActFiltroIni(EstVarEstad* vars, unsigned char modo, char& tieneFiltro,
                                 short tabla) {
  // Without variables there is nowhere to keep a filter, so the answer is "no filter". Lee passes
  // modo 1 and Esc passes 0.
  if (vars == nullptr) {
    tieneFiltro = 0;
    return;
  }
  ActFiltroEst(*this, *vars, modo, tieneFiltro, tabla);
}

// ---- Reading -----------------------------------------------------------------

InfGener_Est* ArchConfigEst::Lee(EstVarEstad* vars) {
  // Cleared first so that a failed general part cannot leave the variables of an earlier reading
  // here; LeeAcumulados tests this member to decide about the movement sets.
  vars_ = nullptr;
  // The general part has to come first: it creates inf_, whose table the filter needs and whose
  // counts drive the two loops that follow. The object returned still belongs to this reader and
  // lasts until the next PonInf or the destructor. After a later failure the caller gets null,
  // while the partly filled object stays in inf_.
  if (!LeeInfGeneral()) return nullptr;
  if (vars != nullptr) {
    char tieneFiltro = 0;
    vars->InitVars(nullptr, inf_->tabla);
    ActFiltroIni(vars, 1, tieneFiltro, inf_->tabla);
    vars_ = vars;
  }
  if (!LeeAcumulados() || !LeeDimensiones()) return nullptr;
  return inf_;
}

bool ArchConfigEst::LeeInfGeneral() {
  LeeSeccion(kSecFuente, "Archivo", "0");
  for (char* p = valor_; *p != '\0'; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  // "fact" becomes "FACT", found at 10, hence entry 10 / 5 = 2. The default "0" occurs nowhere in
  // the list, so a missing entry ends the reading.
  const std::size_t pos = kNombresTablas.find(valor_);
  if (pos == std::string_view::npos) return false;
  const TablaFuente& fuente = kTablasFuente[pos / 5];

  LeeSeccion(kSecFuente, "IdTabla", "0");
  const std::int16_t idTabla = ValorNum();
  if (idTabla < kPrimerIdTabla || idTabla > kUltimoIdTabla) return false;
  LeeSeccion(kSecFuente, "No_Dim", "0");
  const std::int16_t noDim = ValorNum();
  LeeSeccion(kSecFuente, "Tot_Acum", "0");
  const std::int16_t totAcum = ValorNum();
  // The counts are tested as the bytes they will be stored in: 256 would become 0 and is refused
  // here. The checks up to this point run before PonInf, so a file refused by them leaves the
  // previous object in place.
  if (static_cast<std::uint8_t>(noDim) == 0 || static_cast<std::uint8_t>(totAcum) == 0)
    return false;

  InfGener_Est* inf = new (std::nothrow) InfGener_Est(static_cast<std::uint8_t>(fuente.archivo),
                                                      static_cast<std::uint8_t>(noDim),
                                                      static_cast<std::uint8_t>(totAcum));
  if (inf == nullptr) return false;
  // Ownership is taken before the fields are filled, so the early returns below leak nothing.
  PonInf(inf);
  inf->numTabla = fuente.archivo;
  inf->indice = fuente.indice;
  inf->IdTabla = idTabla;
  LeeSeccion(kSecFuente, "Titulo", kSinTitulo);
  if (!inf->SetTitulo(valor_)) return false;
  LeeSeccion(kSecFuente, "EjecutaDlgFil", "N");
  inf->EjecutaDlgFil = EsSi(valor_) ? 1 : 0;
  LeeSeccion(kSecFuente, "TipRecorrido", "0");
  inf->TipRecorrido = static_cast<std::uint8_t>(ValorNum());
  // Set beforehand because the search below changes it just on a match: an unknown name leaves the
  // query output.
  inf->Salida = kSalidaConsulta;
  LeeSeccion(kSecFuente, "Salida", "Consulta");
  for (char* p = valor_; *p != '\0'; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  // The length test keeps the masked letter inside the text; on a shorter value it would write at
  // or past the terminator.
  if (std::strlen(valor_) >= 3) valor_[2] = '_';
  for (std::size_t k = 0; k < std::size(kSalidasLeidas); ++k)
    if (std::strcmp(valor_, kSalidasLeidas[k]) == 0) inf->Salida = static_cast<std::uint8_t>(k);

  if (inf->cns == nullptr) {
    inf->cns.reset(new (std::nothrow) VarCns(1));
    if (inf->cns == nullptr) return false;
  }
  CopiaCampo(inf->cns->nombre, kLongNombreCns - 1, nombre_);
  inf->cns->archivo = inf->numTabla;
  inf->cns->indice = inf->indice;
  inf->cns->id = inf->IdTabla;
  return true;
}

bool ArchConfigEst::LeeAcumulados() {
  if (inf_ == nullptr) return false;
  // Sections are numbered from 1, and each one fills a node newly added to inf_. A missing entry
  // takes the default given in its call: no percentage, with total, in pesos.
  for (int i = 1; i <= inf_->Tot_Acum; ++i) {
    NodoAcumulado* a = inf_->AddNodoAcu();
    if (a == nullptr) return false;
    acuActual_ = a;
    char sec[kLongSeccion];
    Seccion(sec, "Acumulado", i);
    LeeSeccion(sec, "Titulo", kSinTitulo);
    if (!a->SetTitulo(valor_)) return false;
    LeeSeccion(sec, "ConPorcent", "No");
    a->conPorcent = EsSi(valor_) ? 1 : 0;
    LeeSeccion(sec, "ConTotalDin", "Si");
    a->col.totDin = EsSi(valor_) ? 1 : 0;
    LeeSeccion(sec, "Masc", nullptr);
    PonMascara(a->col.masc, valor_);
    LeeSeccion(sec, "Ecuacion", nullptr);
    if (!a->Set_Ecuacion(valor_)) return false;
    LeeSeccion(sec, "EnPesos", "Si");
    // Both flags start equal; EscAcumulados writes enPesos2 back.
    a->enPesos = a->enPesos2 = EsSi(valor_) ? 1 : 0;
    // The movement set is created when the section lists types. Without a list, a kTablaMinv
    // source being read with variables still gets a set, and otherwise tmovs stays as AddNodoAcu
    // left it.
    if (LeeSeccion(sec, "Tmovs", "") > 0) {
      if (!a->CreaTmovs()) return false;
      GetTmovBuffer(valor_, a->tmovs.get());
    } else if (vars_ != nullptr && inf_->tabla == kTablaMinv) {
      if (!a->CreaTmovs()) return false;  // the run fills it
    }
  }
  return true;
}

bool ArchConfigEst::LeeDimensiones() {
  if (inf_ == nullptr) return false;
  TablasEst tablas;
  for (int i = 1; i <= inf_->No_Dim; ++i) {
    NodoDimension* d = inf_->AddNodoDim();
    if (d == nullptr) {
      status_ = 0;
      return false;
    }
    dimActual_ = d;
    // Starting point: no link and a key inside the source record. The branches below change this
    // when the key is found elsewhere.
    d->SetLiga(0);
    d->enRegFuente = 1;
    char sec[kLongSeccion];
    Seccion(sec, "Dimension", i);
    LeeSeccion(sec, "Titulo", kSinTitulo);
    if (!d->SetTitulo(valor_)) return false;
    LeeSeccion(sec, "Orden", "2");
    d->orden = static_cast<std::uint8_t>(ValorNum());
    if (LeeSeccion(sec, "MascDeClave", "") > 0) CopiaCampo(d->mascDeClave, kLongMascClave - 1, valor_);
    LeeSeccion(sec, "ClaveFormula", "No");

    // The tables belong to one dimension's search, so those of the dimension before are dropped.
    // campoClave stays null for a key given by numbers, and that is what later skips its
    // descriptions.
    tablas.Limpia();
    const CampoDesc* campoClave = nullptr;
    ColCns& k = d->clave;
    // A key comes in one of two forms. When ClaveFormula is missing or starts with N, its type,
    // offset, length and files are read as plain numbers; otherwise its text is a field formula
    // and the same values are taken from the field it names.
    if (EsNo(valor_)) {
      const struct {
        const char* clave;
        const char* dflt;
        std::int16_t* campo;
      } campos[] = {{"ClaveTipodato", "2", &k.tipoDato}, {"ClaveOff", "0", &k.off},
                    {"Claveloncampo", "5", &k.lonCampo}, {"Claveposdat", "16", &k.posDat},
                    {"Claveposidx", "0", &k.posIdx}};
      for (const auto& c : campos) {
        LeeSeccion(sec, c.clave, c.dflt);
        *c.campo = ValorNum();
      }
      // A key read from no data file, or of a type no key is made of, would
      // give keys of nothing: the run would look complete and be wrong.
      // (Without a dictionary nothing is known of the files.)
      const ARCHIVOS_SYS* e = BaseLib::Entrada(k.posDat);
      // The first test asks whether the dictionary knows the source table; if it does not, the
      // file number cannot be judged and is accepted.
      if (BaseLib::Entrada(inf_->tabla) != nullptr && (e == nullptr || e->EsIndice())) {
        char msg[sizeof nomArch_ + 120];
        std::snprintf(msg, sizeof msg, "Error en %s: la dimensi\xF3n %d lee el archivo %d, que no es un archivo de datos",
                      nomArch_, i, k.posDat);
        Aviso(msg);
        return false;
      }
      if (TipoClaveDeDato(k.tipoDato) == kSinTipoClave) {
        char msg[sizeof nomArch_ + 120];
        std::snprintf(msg, sizeof msg, "Error en %s: la dimensi\xF3n %d tiene un tipo de dato que no sirve de clave (%d)",
                      nomArch_, i, k.tipoDato);
        Aviso(msg);
        return false;
      }
      d->enRegFuente = k.posDat == inf_->tabla ? 1 : 0;
    } else {
      if (std::strlen(valor_) > static_cast<std::size_t>(kMaxFormula)) {
        char msg[120];
        std::snprintf(msg, sizeof msg,
                      "Error : La f\xF3rmula de la dimensi\xF3n %d excede los %d caracteres. "
                      "Redefina por favor",
                      i, kMaxFormula);
        Aviso(msg);
        // The replacement goes into valor_, which is what the next step takes as the formula.
        PonValor(kFormulaSustituta);
      }
      k.formula = SetTexto(valor_);
      if (k.formula == nullptr) return false;
      // buscada is the table set to search, which may differ from the source. With source
      // kTablaFact, "<FacPar-Producto>" is looked up under kIdFactPar, and as that key is not in
      // the source record enRegFuente becomes 0.
      std::int16_t buscada = inf_->tabla;
      if (inf_->tabla == kTablaFact &&
          (Empieza(k.formula, "<FacPar-") || Empieza(k.formula, "<Inv-"))) {
        buscada = kIdFactPar;
        d->enRegFuente = 0;
      } else if (inf_->tabla == kTablaComp &&
                 (Empieza(k.formula, "<CmpPar-") || Empieza(k.formula, "<Inv-"))) {
        buscada = kIdCompPar;
        d->enRegFuente = 0;
      }
      if (!LeeTablas(buscada, tablas, lector_)) {
        Aviso("Error en el archivo de configuraci\xF3n");
        return false;
      }
      CampoHallado h = BuscaCampo(k.formula, tablas);
      if (h.c != nullptr) d->SetLiga(OffLiga(buscada, h.t->archivo));
      // Second chance for these two sources: a formula not found in the first set is looked up in
      // the kListaCxc or kListaCxp set, and its key then lies outside the source record.
      if (h.c == nullptr && (inf_->tabla == kTablaFact || inf_->tabla == kTablaComp)) {
        buscada = inf_->tabla == kTablaFact ? kListaCxc : kListaCxp;
        d->enRegFuente = 0;
        if (!LeeTablas(buscada, tablas, lector_)) {
          Aviso("Error en el archivo de configuraci\xF3n");
          return false;
        }
        h = BuscaCampo(k.formula, tablas);
        if (h.c != nullptr) d->SetLiga(OffLiga(buscada, h.t->archivo));
      }
      // A formula that names no field in the sets searched ends the whole reading, since the key
      // would have no place to be read from.
      if (h.c == nullptr) return false;
      campoClave = h.c;
      k.posDat = h.t->archivo;
      k.posIdx = h.t->indice;
      k.tipoDato = h.c->tipo;
      k.off = h.c->off;
      k.lonCampo = h.c->lon;
      // Must come after MascDeClave has been read above, because the result depends on whether
      // there is a mask and may clear it.
      ClasificaClave(inf_->tabla, k.formula, *d);
    }

    // A key outside its record would be read past the record buffer.
    if (k.off < 0 || k.lonCampo < 0 || k.off + k.lonCampo > LonRegistroClave(k.posDat, inf_->tabla)) {
      // This covers both forms of key. With a record of 600 bytes, offset 590 and length 20 end at
      // 610 and are refused; length 10 ends at 600 and fits. The sum is made in int, so two 16-bit
      // values cannot overflow it.
      char msg[sizeof nomArch_ + 120];
      std::snprintf(msg, sizeof msg, "Error en %s: la dimensi\xF3n %d est\xE1 fuera del registro (desplazamiento %d, longitud %d)",
                    nomArch_, i, k.off, k.lonCampo);
      Aviso(msg);
      return false;
    }
    LeeSeccion(sec, "ClaveMasc", nullptr);
    PonMascara(k.masc, valor_);
    LeeSeccion(sec, "ClaveAncho", "0");
    k.ancho = Ancho(ValorNum(), d->titulo);
    LeeSeccion(sec, "TipoPeriodo", "0");
    // The text and its number are both passed because the entry may hold either a period name or a
    // number.
    d->tipoPeriodo = TipoPeriodo(valor_, ValorNum());
    LeeSeccion(sec, "TieneDescripcion", "N");
    if (EsSi(valor_) && campoClave != nullptr && !LeeDescripciones(sec, *d, tablas, campoClave))
      return false;
  }
  return true;
}

bool ArchConfigEst::LeeDescripciones(const char* sec, NodoDimension& d, const TablasEst& tablas,
                                     const CampoDesc* campoClave) {
  // Descriptions are gathered here first because their number is known just at the end, when d
  // gets an array of that size.
  ColCns leidas[kMaxDescripciones] = {};
  int n = 0;
  // A lone description may be stored without a number. If DescripFormula1 is there, entry 1 is
  // read by its numbered names, otherwise as plain "DescripFormula"; from the second on the number
  // is required in both cases.
  LeeSeccion(sec, "DescripFormula1", "No");
  const bool numeradas = !EsNo(valor_);
  char clave[kLongSeccion];
  // The name is built in clave and stays there until the next call, which is why the messages
  // below can quote clave as the entry that failed.
  auto Nombre = [&](const char* base, int i) {
    if (numeradas || i > 1)
      Seccion(clave, base, i);
    else
      std::snprintf(clave, sizeof clave, "%s", base);
    return clave;
  };
  // The tables a description may come from: the key's own and the one its
  // field links to.
  TablasEst propias;
  // The list ends at the first missing formula, so a description after a gap in the numbers is not
  // read.
  for (int i = 1; i <= kMaxDescripciones; ++i) {
    LeeSeccion(sec, Nombre("DescripFormula", i), "No");
    if (EsNo(valor_)) break;
    // Copied out because the title, mask and width read below reuse valor_.
    char formula[kLongValorCfg];
    std::memcpy(formula, valor_, sizeof formula);
    const tabla* t = nullptr;
    const CampoDesc* c = nullptr;
    for (int j = 0; j < tablas.Num() && c == nullptr; ++j) {
      const tabla& tj = tablas[j];
      // A table qualifies when it is the file the key lies in, or when its recurso is the one the
      // key's field links to. Fields of other loaded tables are passed over even if the formula
      // names them.
      if (tj.archivo != d.clave.posDat && tj.recurso != campoClave->liga) continue;
      std::int16_t nt = -1;
      std::int16_t nc = -1;
      // One table is offered per call, so the table index that comes back is not needed, just the
      // field's.
      if (EsCampo(formula, 1, &tj, nt, nc)) {
        t = &tj;
        c = &tj.campos[nc];
      }
    }
    if (c == nullptr) {
      char msg[kLongSeccion + 40];
      std::snprintf(msg, sizeof msg, "Error en %s, no se tomar\xE1 en cuenta", clave);
      Aviso(msg);
      // A bad description is not an error of the whole file: it ends the list, and the ones
      // already gathered are kept.
      break;
    }
    // Filled in place, but it counts only once n is raised at the end of the loop; a break before
    // that leaves this entry out.
    ColCns& col = leidas[n];
    col.tipoDato = c->tipo;
    col.off = c->off;
    col.lonCampo = c->lon;
    col.posDat = t->archivo;
    col.posIdx = t->indice;
    // The tab is a marker for "no title in the file"; the formula then serves as the title.
    LeeSeccion(sec, Nombre("DescripTitulo", i), "\t");
    CopiaCampo(col.titulo, kLongTituloCol - 1, std::strcmp(valor_, "\t") == 0 ? formula : valor_);
    if (LeeSeccion(sec, Nombre("DescripMasc", i), "") <= 0) {
      char msg[kLongSeccion + 40];
      std::snprintf(msg, sizeof msg, "Falta %s", clave);
      Aviso(msg);
      break;
    }
    PonMascara(col.masc, valor_);
    LeeSeccion(sec, Nombre("DescripAncho", i), "0");
    col.ancho = Ancho(ValorNum(), d.titulo);
    col.formula = SetTexto(formula);
    if (col.formula == nullptr) break;
    // Raised after SetTexto succeeded, so entries 0 to n - 1 have a formula text, which the loop
    // below hands over or frees.
    ++n;
  }
  // When the array is made, d takes over the formula texts by plain assignment; when it is not,
  // they have no other owner and are freed here.
  const bool ok = d.CreaDescripciones(n);
  for (int i = 0; i < n; ++i) {
    if (ok)
      d.descrip[i] = leidas[i];
    else
      VelFarFree(leidas[i].formula);
  }
  return ok;
}

// ---- Writing -----------------------------------------------------------------

short ArchConfigEst::Esc(InfGener_Est* inf, EstVarEstad* vars) {
  // The object to write is lent, not owned: it stands in for inf_ while the writing methods run,
  // and the previous object and its ownership are put back at the end. There must be no return in
  // between, or this reader would go on holding the caller's object.
  InfGener_Est* const prev = inf_;
  const bool propio = infPropio_;
  inf_ = inf;
  infPropio_ = false;
  short st = EscInfGeneral();
  // A null inf makes EscInfGeneral return 0, so inf is not dereferenced below. Once the general
  // part is written the filter is handled too, even if the sections in between failed and st is 0.
  if (st == 1) {
    st = EscAcumulados() && EscDimensiones() ? 1 : 0;
    char tieneFiltro = 0;
    ActFiltroIni(vars, 0, tieneFiltro, inf->tabla);
  }
  inf_ = prev;
  infPropio_ = propio;
  // The cursors point into the lent object's lists, so they are cleared rather than kept past the
  // call.
  acuActual_ = nullptr;
  dimActual_ = nullptr;
  return st;
}

short ArchConfigEst::EscInfGeneral() {
  if (inf_ == nullptr) return 0;
  // Writing goes in pairs: PonValor sets the value, EscSeccion stores it under a section and
  // entry. For a table without an entry in the source list, the name is empty and the identifier
  // comes from the object itself.
  const TablaFuente* fuente = BuscaTablaFuente(inf_->tabla);
  PonValor(fuente != nullptr ? fuente->nombre : "");
  if (EscSeccion(kSecFuente, "Archivo") == 0) return 0;
  PonValor(fuente != nullptr ? fuente->idTabla : inf_->IdTabla);
  EscSeccion(kSecFuente, "IdTabla");
  PonValor(static_cast<short>(inf_->No_Dim));
  EscSeccion(kSecFuente, "No_Dim");
  PonValor(static_cast<short>(inf_->Tot_Acum));
  EscSeccion(kSecFuente, "Tot_Acum");
  PonValor(inf_->Titulo != nullptr ? inf_->Titulo : "");
  EscSeccion(kSecFuente, "Titulo");
  PonValor(SiNo(inf_->EjecutaDlgFil != 0));
  EscSeccion(kSecFuente, "EjecutaDlgFil");
  PonValor(static_cast<short>(inf_->TipRecorrido));
  EscSeccion(kSecFuente, "TipRecorrido");
  // An output kind outside the list is written as "Consulta", which keeps the index inside the
  // array.
  PonValor(kSalidasEscritas[inf_->Salida < std::size(kSalidasEscritas) ? inf_->Salida : 0]);
  return EscSeccion(kSecFuente, "Salida") != 0 ? 1 : 0;
}

bool ArchConfigEst::EscAcumulados() {
  if (inf_ == nullptr) return false;
  // The list and the count are walked together. If the list is shorter than Tot_Acum the method
  // fails, with the sections before that point already written.
  NodoAcumulado* a = inf_->acums;
  for (int i = 1; i <= inf_->Tot_Acum; ++i, a = a->sig) {
    if (a == nullptr) return false;
    acuActual_ = a;
    char sec[kLongSeccion];
    Seccion(sec, "Acumulado", i);
    PonValor(a->titulo != nullptr ? a->titulo : "");
    EscSeccion(sec, "Titulo");
    PonValor(SiNo(a->conPorcent != 0));
    EscSeccion(sec, "ConPorcent");
    PonValor(SiNo(a->col.totDin != 0));
    EscSeccion(sec, "ConTotalDin");
    PonValor(a->col.masc, kLongMasc);
    EscSeccion(sec, "Masc");
    PonValor(a->col.formula != nullptr ? a->col.formula : "");
    EscSeccion(sec, "Ecuacion");
    PonValor(SiNo(a->enPesos2 != 0));
    EscSeccion(sec, "EnPesos");
    // No set, no Tmovs entry. The jump still moves on to the next node, as that step is in the
    // loop header.
    if (a->tmovs == nullptr) continue;
    // A set that stands for every type is written as such, so that it reads
    // back the same.
    if (a->tmovs[0] == kTmovsTodos) {
      PonValor("Todos");
      EscSeccion(sec, "Tmovs");
      continue;
    }
    // Room for all 99 types: 2 characters for the first, 3 for each of the other 98 and the
    // terminator make 297 of the 298 bytes. Types 1, 5 and 12 give "01,05,12".
    char lista[3 * 99 + 1];
    std::size_t lon = 0;
    for (int t = 1; t <= 99; ++t) {
      if (!TieneMovimiento(a->tmovs.get(), t)) continue;
      lon += static_cast<std::size_t>(
          std::snprintf(lista + lon, sizeof lista - lon, lon == 0 ? "%2.2d" : ",%2.2d", t));
    }
    // A set with no types writes no entry, the same as having no set.
    if (lon == 0) continue;
    PonValor(lista);
    EscSeccion(sec, "Tmovs");
  }
  return true;
}

bool ArchConfigEst::EscDimensiones() {
  if (inf_ == nullptr) return false;
  NodoDimension* d = inf_->dims;
  for (int i = 1; i <= inf_->No_Dim; ++i, d = d->sig) {
    if (d == nullptr) return false;
    dimActual_ = d;
    char sec[kLongSeccion];
    Seccion(sec, "Dimension", i);
    const ColCns& k = d->clave;
    PonValor(d->titulo != nullptr ? d->titulo : "");
    EscSeccion(sec, "Titulo");
    PonValor(static_cast<short>(d->orden));
    EscSeccion(sec, "Orden");
    // The form written decides how LeeDimensiones reads the key back: the numbers go without a
    // ClaveFormula entry, whose default "No" selects that form.
    if (k.formula != nullptr) {
      PonValor(k.formula);
      EscSeccion(sec, "ClaveFormula");
    } else {
      const struct {
        const char* clave;
        std::int16_t valor;
      } campos[] = {{"ClaveTipodato", k.tipoDato}, {"ClaveOff", k.off},
                    {"Claveloncampo", k.lonCampo}, {"Claveposdat", k.posDat},
                    {"Claveposidx", k.posIdx}};
      for (const auto& c : campos) {
        PonValor(c.valor);
        EscSeccion(sec, c.clave);
      }
    }
    PonValor(k.ancho);
    EscSeccion(sec, "ClaveAncho");
    PonValor(k.masc, kLongMasc);
    EscSeccion(sec, "ClaveMasc");
    PonValor(d->tipoPeriodo);
    EscSeccion(sec, "TipoPeriodo");
    // Written just when there is a mask, matching the reader, which copies one just when the entry
    // has text.
    if (d->mascDeClave[0] != '\0') {
      PonValor(d->mascDeClave, kLongMascClave - 1);
      EscSeccion(sec, "MascDeClave");
    }
    PonValor(SiNo(d->numDescrip > 0));
    EscSeccion(sec, "TieneDescripcion");
    for (int j = 1; j <= d->numDescrip; ++j) {
      const ColCns& c = d->descrip[j - 1];
      char clave[kLongSeccion];
      // A single description gets plain names such as "DescripFormula"; with two or more they are
      // numbered from 1, "DescripFormula1", "DescripFormula2". LeeDescripciones tells the two
      // apart by looking for the first numbered name, so both sides must change together.
      auto Nombre = [&](const char* base) {
        if (d->numDescrip == 1)
          std::snprintf(clave, sizeof clave, "%s", base);
        else
          Seccion(clave, base, j);
        return clave;
      };
      PonValor(c.formula != nullptr ? c.formula : "");
      EscSeccion(sec, Nombre("DescripFormula"));
      PonValor(c.titulo, kLongTituloCol);
      EscSeccion(sec, Nombre("DescripTitulo"));
      PonValor(c.masc, kLongMasc);
      EscSeccion(sec, Nombre("DescripMasc"));
      PonValor(c.ancho);
      EscSeccion(sec, Nombre("DescripAncho"));
    }
  }
  return true;
}

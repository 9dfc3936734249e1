// The retrieval object of a query run (see obten_reg.h).
#include "query/obten_reg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/numbers.h"
#include "base/texts.h"
#include "base/vel_app.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "query/interprete.h"
#include "query/lee_campos.h"
#include "query/tabla_vars.h"
#include "query/var_cns.h"

namespace {

// Result class of the type codes 0 ... 63 (the table of obten_reg.h); every
// other code is a text.
constexpr std::array<std::int8_t, 64> kClases = [] {
  std::array<std::int8_t, 64> a{};
  a.fill(1);
  // Class 0 results go into the row as binary numbers (EscribeNumero); classes 1 and 2 both go in
  // as bytes cut to the column's width.
  for (int t : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 30, 32}) a[t] = 0;
  a[3] = a[4] = 2;
  return a;
}();

// QueTipo, inside this file (an exported function is not inlined).
std::int16_t Clase(std::int16_t tipo) {
  return tipo >= 0 && tipo < static_cast<int>(kClases.size()) ? kClases[tipo] : 1;
}

}  // namespace

std::int16_t QueTipo(std::int16_t tipo) { return Clase(tipo); }

// Worst-case row length. Each column counts as at least kLonNumero, because EscribeNumero sets a
// column to that width once its result is a number, plus one byte for the kFinCampo mark. Gives -1
// when the column count is negative or exceeds the allocation, or when a width is negative.
int LonRenglonMax(const VarCns& cns) {
  if (cns.numCols < 0 || cns.numCols > cns.numColsAlloc) return -1;
  int lon = 0;
  for (int i = 0; i < cns.numCols; ++i) {
    const std::int16_t l = cns.columnas[i].lonCampo;
    if (l < 0) return -1;
    lon += (l > kLonNumero ? l : kLonNumero) + 1;
  }
  return lon;
}

bool CabeRenglon(const VarCns& cns) {
  const int lon = LonRenglonMax(cns);
  // The -1 of a malformed query has to be tested apart, or it would pass as a very short row.
  return lon >= 0 && lon <= kLonRenglon;
}

int CsLlave(char*, char*, short) { return 0; }

// Movements count from 1, the first byte of the map is skipped, and bits run from the most
// significant down. For n = 10, k is 9: byte 2, mask 0x40. The map's length is not checked, so the
// caller must supply 1 + (n + 7) / 8 bytes.
bool GetMovimiento(const unsigned char* bits, short n) {
  if (bits == nullptr || n < 1) return false;
  const int k = n - 1;
  return (bits[1 + k / 8] & (0x80 >> (k % 8))) != 0;
}

namespace {

// A formula that compiles to nothing: empty, or blanks only.
bool EnBlanco(const char* formula) {
  if (formula == nullptr) return true;
  const std::size_t n = std::strlen(formula);
  // Holds for the empty text too (0 == 0). Blanks alone count: a tab makes the formula non-blank.
  return std::strspn(formula, " ") == n;
}

// Whether the formula is one of the list (closed by null).
bool Excluida(const char* formula, const char* const* lista) {
  for (; lista != nullptr && *lista != nullptr; ++lista) {
    if (std::strcmp(formula, *lista) == 0) return true;
  }
  return false;
}

// The six variables of a query run, indexes 0-5.
constexpr InfTablaVars kVarsConsulta = {6, {0, 1, 2, 3, 4, 5}};

}  // namespace

ObtenReg::ObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, std::uint32_t fin,
                   VelLstVelFil* lst, VarEstad* vars, std::uint8_t compila,
                   const char* const* noCompilar)
    : lstArch_(lst), cnsOrig_(cns), pri_(pri), ult_(ult), act_(pri), fin_(fin), vars_(vars) {
  // The worst-case row is checked before anything is allocated, so ArmaRegistro can rely on
  // kLonRenglon bytes being enough even if every column turns out numeric.
  if (cns == nullptr || !CabeRenglon(*cns) || !CopiaConsulta(*cns)) return;
  if (cns_->indice >= 0 && lst != nullptr) {
    // An entry that is not a VelIdx gives null, and the run then goes by plain record positions,
    // as it does without an index.
    idx_ = dynamic_cast<VelIdx*>(lst->SacaLst(static_cast<unsigned short>(cns_->indice)));
  }
  bool ok = true;
  // With any other value of compila the tables and formulas are left out, and each column keeps
  // line -1 and a null program.
  if (compila == 1) ok = LeeTablas(cns_->id) && VerifFormula(noCompilar);
  sucess_ = ok && AsignaRegistros() ? 1 : 0;
}

ObtenReg::~ObtenReg() {
  if (cns_ != nullptr) cns_->LiberaFormulas();
  // Runs over every entry, including those LeeTablas could not fill; their campos must be null for
  // this, hence the value-initialised array there.
  for (int t = 0; t < numTablas_; ++t) delete[] tablas_[t].campos;
}

bool ObtenReg::CopiaConsulta(const VarCns& cns) {
  const std::int16_t n = cns.numCols;
  // n is not negative here, since CabeRenglon has accepted the query. The arrays get at least one
  // element so that a query without columns still has valid pointers.
  cns_.reset(new (std::nothrow) VarCns(n));
  tipos_.reset(new (std::nothrow) std::int16_t[n > 0 ? n : 1]());
  lineas_.reset(new (std::nothrow) std::int16_t[n > 0 ? n : 1]);
  programas_.reset(new (std::nothrow) Programa*[n > 0 ? n : 1]());
  directas_.reset(new (std::nothrow) LecturaDirecta[n > 0 ? n : 1]);
  if (cns_ == nullptr || tipos_ == nullptr || lineas_ == nullptr || programas_ == nullptr || directas_ == nullptr)
    return false;
  cns_->tieneFiltro = cns.tieneFiltro;
  cns_->ejecutaDlgFil = cns.ejecutaDlgFil;
  std::memcpy(cns_->titulo, cns.titulo, sizeof cns_->titulo);
  std::memcpy(cns_->observa, cns.observa, sizeof cns_->observa);
  cns_->numCols = n;
  cns_->archivo = cns.archivo;
  cns_->indice = cns.indice;
  cns_->id = cns.id;
  for (int i = 0; i < n; ++i) {
    ColCns& c = cns_->columnas[i];
    c = cns.columnas[i];
    // The assignment above also copied the caller's pointer. The copy needs a text of its own,
    // because the destructor calls LiberaFormulas on it.
    c.formula = nullptr;
    lineas_[i] = -1;
    if (cns.columnas[i].formula != nullptr) {
      c.formula = VelStrDup(cns.columnas[i].formula);
      if (c.formula == nullptr) return false;
    }
  }
  return true;
}

bool ObtenReg::AsignaRegistros() {
  // One zeroed block holds both sets of records: registros_[1] starts at byte 1016, registros2_[0]
  // right after the last record of the first set. Fields of a record not yet filled therefore read
  // as empty or 0.
  bloque_.reset(new (std::nothrow) char[2 * kNumRegistros * kLonRegistro]());
  if (bloque_ == nullptr) return false;
  for (int i = 0; i < kNumRegistros; ++i) {
    registros_[i] = bloque_.get() + i * kLonRegistro;
    registros2_[i] = bloque_.get() + (kNumRegistros + i) * kLonRegistro;
  }
  return true;
}

bool ObtenReg::LeeTablas(std::int16_t tipo) {
  std::unique_ptr<LeeCampos> lee(new (std::nothrow) LeeCampos(GetVelApplication()));
  unsigned pos = 0;
  if (lee == nullptr || !lee->InitArchivos(BaseLib::SubdirExe) || !lee->BuscaTabla(tipo, pos) ||
      !lee->LeeTabla(pos)) {
    return false;
  }
  // The query type's own table, then every table a kept field refers to.
  std::vector<std::int16_t> ids{lee->GetIdDescripcion()};
  // The ids are collected before any other table is read, since each LeeTabla replaces the fields
  // held by lee. Repeats are kept: references A, 0, B, A give the tables own, A, B, A.
  for (int f = 0; f < lee->GetNumCampos(); ++f) {
    if (lee->GetCampos()[f].liga != 0) ids.push_back(lee->GetCampos()[f].liga);
  }
  if (ids.size() > static_cast<std::size_t>(kMaxTablas)) return false;
  tablas_.reset(new (std::nothrow) tabla[ids.size()]());
  if (tablas_ == nullptr) return false;
  // Set before the entries are filled, so that the destructor also releases the field arrays when
  // a later step fails.
  numTablas_ = static_cast<std::int16_t>(ids.size());
  bool ok = true;
  for (std::size_t t = 0; t < ids.size(); ++t) {
    tabla& e = tablas_[t];
    if (!lee->BuscaTabla(ids[t], pos) || !lee->LeeTabla(pos)) {
      ok = false;
      // The entry stays empty but keeps its place, so the positions of the following tables do not
      // shift; the result is still false.
      continue;
    }
    e.campos = new (std::nothrow) CampoDesc[lee->GetNumCampos() > 0 ? lee->GetNumCampos() : 1];
    if (e.campos == nullptr) return false;
    std::memcpy(e.campos, lee->GetCampos(), sizeof(CampoDesc) * lee->GetNumCampos());
    e.num_campos = lee->GetNumCampos();
    e.archivo = lee->GetArchivo();
    e.indice = lee->GetIndice();
    e.recurso = lee->GetIdDescripcion();
    std::snprintf(e.titulo, sizeof e.titulo, "%s", lee->GetNombre());
  }
  return ok;
}

bool ObtenReg::VerifFormula(const char* const* noCompilar) {
  // The chain of lines, one per column with a formula.
  std::vector<std::string> textos;
  std::vector<int> columnas;
  for (int i = 0; i < cns_->numCols; ++i) {
    const char* f = cns_->columnas[i].formula;
    if (EnBlanco(f) || Excluida(f, noCompilar)) continue;
    textos.push_back(std::string("eva ") + f);
    columnas.push_back(i);
  }
  // A query with no formula left to compile counts as a failure, and the constructor then does not
  // succeed.
  if (textos.empty()) return false;
  // Both vectors have their final size before pointers are taken: the lines point into textos and
  // at each other, and a later growth could move either.
  std::vector<LineaCns> lineas(textos.size());
  for (std::size_t k = 0; k < textos.size(); ++k) {
    lineas[k].texto = textos[k].c_str();
    lineas[k].sig = k + 1 < lineas.size() ? &lineas[k + 1] : nullptr;
  }

  interp_.reset(new (std::nothrow) InterpEval(1));
  if (interp_ == nullptr || !interp_->Inicializa(&kVarsConsulta)) return false;
  std::int16_t errores = 0;
  interp_->carga_mem(lineas.data(), numTablas_, tablas_.get(), errores, usadas_);

  // Lines are numbered without gaps, unlike columns. With formulas in columns 0 and 2, columnas is
  // {0, 2} and lineas_ becomes 0, -1, 1.
  for (std::size_t k = 0; k < columnas.size(); ++k) {
    const int i = columnas[k];
    lineas_[i] = static_cast<std::int16_t>(k);
    Codigo* prog = interp_->DaPrograma(static_cast<std::int16_t>(k));
    programas_[i] = ProgramaDe(prog);
    if (const Paso* paso = programas_[i] != nullptr ? CampoUnico(*programas_[i], tablas_.get(), numTablas_) : nullptr) {
      directas_[i].campo = paso->campo;
      directas_[i].posicion = paso->posicion;
      directas_[i].clase = Clase(static_cast<std::uint8_t>(paso->campo->tipo));
      // A text is cut as EscribeColumna cuts every text (a text column keeps
      // its lonCampo).
      const int lon = CampoDentro(*paso->campo) ? paso->campo->lon : 0;
      // For a field outside the record lon is 0, so EscribeColumna copies nothing and does not use
      // this offset.
      directas_[i].off = paso->campo->off;
      directas_[i].lon = static_cast<std::int16_t>(std::min({lon, kLonResultado - 1, int{cns_->columnas[i].lonCampo}}));
    }
    const Lis_item* eva = prog != nullptr && prog->arbol != nullptr ? prog->arbol->item : nullptr;
    // A first value from the compiled tree; EscribeColumna replaces it with the class of the
    // actual result.
    tipos_[i] = eva != nullptr && eva->sig != nullptr ? eva->sig->tipo : 0;
  }
  return interp_->NumErrores() == 0;
}

// Looks up the column of the first error by searching lineas_ backwards from line to column; -1
// when there is no error or no column has that line.
int ObtenReg::ColumnaError() const {
  if (interp_ == nullptr || interp_->NumErrores() == 0 || cns_ == nullptr) return -1;
  const std::int16_t linea = interp_->LineaError(0);
  for (int i = 0; i < cns_->numCols; ++i)
    if (lineas_[i] == linea) return i;
  return -1;
}

const char* ObtenReg::DaError() const {
  return interp_ != nullptr ? interp_->da_error(0) : "";
}

char* ObtenReg::Registro(int s) const {
  return s >= 0 && s < kNumRegistros ? registros_[s] : nullptr;
}

void ObtenReg::IniFin(std::uint32_t pri, std::uint32_t ult) {
  pri_ = pri;
  ult_ = ult;
  act_ = pri;
  // Marks the next positioning as the first read, so ColocInd does not step past the starting
  // record.
  primeraLect_ = 1;
  sentido_ = 1;
}

// Back to the first record; unlike IniFin it keeps the limits and the direction.
void ObtenReg::SetIniReg() {
  act_ = pri_;
  primeraLect_ = 1;
}

short ObtenReg::Ejecuta(char* renglon, unsigned& pos, unsigned char, unsigned char, char*,
                        unsigned char) {
  return Ejecuta(renglon, pos);
}

short ObtenReg::Ejecuta(char*, unsigned&) { return 0; }

short ObtenReg::Muevete(unsigned char) { return 0; }

// Offsets add up the current widths plus one mark each: after widths 10 and 8, column 2 starts at
// 20. Numeric columns change width while a row is built, so ask after ArmaRegistro for the row in
// question.
char* ObtenReg::DaCampo(short i, char* renglon, short& off) {
  if (cns_ == nullptr || i < 0 || i >= cns_->numCols) return nullptr;
  int o = 0;
  for (int k = 0; k < i; ++k) o += cns_->columnas[k].lonCampo + 1;
  off = static_cast<short>(o);
  return renglon + o;
}

bool ObtenReg::LeeDatos(unsigned pos) {
  // A file with records longer than kLonRegistro is refused before its data reaches regBuf_.
  return datos_ != nullptr && datos_->LongReg() <= kLonRegistro && datos_->Lee(pos, regBuf_) == 0;
}

// Positions on the first record (donde 0), the last (1) or pos. Returns 0 when the record cannot
// be read, although act_ has already changed. With an index, act_ is what the index search gives.
unsigned ObtenReg::ColocInd(unsigned char donde, unsigned pos, unsigned char paso) {
  act_ = donde == 0 ? pri_ : donde == 1 ? ult_ : pos;
  if (!LeeDatos(act_)) return 0;
  if (idx_ != nullptr) {
    CsLlave(llave_, regBuf_, cns_->id);
    unsigned reg = 0;
    idx_->Busca(llave_, reg);
    act_ = reg;
    // The step is left out on the first read, which must deliver the starting record itself.
    if (primeraLect_ == 0 && paso != 0) idx_->Mueve(act_, sentido_ != 0 ? 0 : 1);
  }
  return act_;
}

void ObtenReg::SetUltReg() {
  act_ = ult_;
  if (idx_ != nullptr && LeeDatos(act_)) {
    CsLlave(llave_, regBuf_, cns_->id);
    unsigned reg = 0;
    idx_->Busca(llave_, reg);
    act_ = reg;
    idx_->Mueve(act_, 1);
  }
}

void ObtenReg::EscribeNumero(int i, double numero, char* slot) {
  ColCns& c = cns_->columnas[i];
  c.lonCampo = kLonNumero;
  // The new width also goes to the caller's query, so that both descriptions match the row; the
  // test covers a caller's array smaller than the copy's.
  if (cnsOrig_ != nullptr && i < cnsOrig_->numColsAlloc) cnsOrig_->columnas[i].lonCampo = kLonNumero;
  // An int16 or a float fills just part of the slot; the rest must not keep bytes of an earlier
  // row.
  std::memset(slot, 0, kLonNumero);
  if (c.tipoDato == 7) {
    u_dtonum(kNumI16, numero, slot);
  } else if (c.tipoDato == 8) {
    u_dtonum(kNumFloat, numero, slot);
  } else {
    u_dtonum(kNumDouble, numero, slot);
  }
}

bool ObtenReg::EscribeColumna(int i, char* slot) {
  ColCns& c = cns_->columnas[i];
  const auto lonCampo = static_cast<std::size_t>(c.lonCampo);
  if (const LecturaDirecta& d = directas_[i]; d.campo != nullptr && EstadoEval()) {
    // A formula of one field: the field read from its record as the
    // evaluation reads it, without the evaluation.
    const char* registro = d.posicion >= 0 && d.posicion < kNumRegistros ? registros_[d.posicion] : nullptr;
    tipos_[i] = d.clase;
    if (d.clase == 0) {
      EscribeNumero(i, LeeCampo(*d.campo, registro, trabajo_).numero, slot);
      return true;
    }
    // Its bytes up to the first zero byte, cut as below.
    std::size_t n = registro != nullptr ? static_cast<std::size_t>(d.lon) : 0;
    if (n > 0) std::memcpy(slot, registro + d.off, n);
    // For "ANA", a zero byte and "XYZ" in a slot of 10, n drops from 7 to 3, and the fill below
    // then clears the slot from byte 3, wiping "XYZ".
    if (const auto* cero = static_cast<const char*>(std::memchr(slot, 0, n)))
      n = static_cast<std::size_t>(cero - slot);
    if (n < lonCampo) std::memset(slot + n, 0, lonCampo - n);
    return true;
  }
  // The decoded formula, or else the compiled line (evaluated as it stands).
  Programa* programa = programas_[i];
  const std::int16_t linea = lineas_[i];
  Codigo* prog = programa == nullptr && linea >= 0 && interp_ != nullptr ? interp_->DaPrograma(linea) : nullptr;
  // A column with no formula, or an excluded one, gives a zero-filled text and counts as success.
  if (programa == nullptr && prog == nullptr) {
    tipos_[i] = 1;
    std::memset(slot, 0, lonCampo);
    return true;
  }
  ResultadoEval res;
  const bool ok = (programa != nullptr ? EvaluaPrograma(res, *programa, tablas_.get(), registros_, numTablas_)
                                       : EvaluaLinea(res, prog, tablas_.get(), registros_, numTablas_)) == 0;
  tipos_[i] = Clase(res.tipo);
  if (tipos_[i] == 0) {
    EscribeNumero(i, res.numero, slot);
  } else {
    // The text as ejecuta gives it (at most kLonResultado - 1 bytes), cut to
    // the slot; only a result of type 0 has the text of its number.
    const int lon = std::min({res.texto_lon, kLonResultado - 1, int{c.lonCampo}});
    const auto n = static_cast<std::size_t>(lon);
    std::memcpy(slot, res.texto, n);
    if (n < lonCampo) std::memset(slot + n, 0, lonCampo - n);
  }
  // A failed evaluation has still filled its slot, so the row layout holds; the failure shows in
  // the return value alone.
  return ok;
}

short ObtenReg::ArmaRegistro(char* renglon) {
  if (cns_ == nullptr || renglon == nullptr) return 0;
  bool ok = true;
  int off = 0;
  for (int i = 0; i < cns_->numCols; ++i) {
    char* slot = renglon + off;
    // The call stands before "&& ok" so that the remaining columns are still written after one
    // fails.
    ok = EscribeColumna(i, slot) && ok;
    // Read after EscribeColumna, which may have changed the width; an earlier value would misplace
    // the mark and every later column.
    const int lon = cns_->columnas[i].lonCampo;
    slot[lon] = static_cast<char>(kFinCampo);
    off += lon + 1;
  }
  return ok ? 1 : 0;
}

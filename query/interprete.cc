// The formula compiler (see interprete.h).
#include "query/interprete.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "query/catalogo_errores.h"

void BaseInterprete::run(char*, double&) {}
void BaseInterprete::run(Resultado&) {}

// A negative maximum counts as 0, which keeps LlenoErrores true from the start, so no error is
// ever recorded.
IntGral::IntGral(std::int16_t max_err) : max_err_(max_err < 0 ? 0 : max_err) {}

IntGral::~IntGral() { IntGral::descar_mem(); }

// Can run more than once: the pointers are left null, so a second call skips the programs. Zeroing
// num_err_ makes the error accessors refuse every index once the arrays are gone.
void IntGral::descar_mem() {
  err_codigo_.reset();
  err_linea_.reset();
  err_columna_.reset();
  num_err_ = 0;
  catalogo_ = nullptr;
  if (programas_ != nullptr) {
    for (int n = 0; n < kMaxProgramas; ++n) delete programas_[n];
    programas_.reset();
  }
}

unsigned char IntGral::ini_cicl() { return 1; }
unsigned char IntGral::ini_tab() { return 1; }
unsigned char IntGral::da_mem_vars() { return 1; }
unsigned char IntGral::ini_vars() { return 1; }
unsigned char IntGral::libera_vars() { return 1; }
void IntGral::SetStatus(char status) { status_ = status; }
unsigned char IntGral::LoadFileDescription(std::int16_t) { return 0; }

// The qualified call frees only what this class holds, not the variables table or line record of
// InterEva. InterpEval declares an overload with the same name, so derived code must write
// IntGral::carga_mem to reach this one.
bool IntGral::carga_mem() {
  IntGral::descar_mem();
  const auto n = static_cast<std::size_t>(max_err_ > 0 ? max_err_ : 1);
  err_codigo_.reset(new (std::nothrow) std::int16_t[n]);
  err_linea_.reset(new (std::nothrow) std::int16_t[n]);
  err_columna_.reset(new (std::nothrow) std::int16_t[n]);
  // The trailing parentheses null every entry, so DaPrograma answers null for lines not compiled
  // and descar_mem can delete all entries alike.
  programas_.reset(new (std::nothrow) Codigo*[kMaxProgramas]());
  num_err_ = 0;
  // The three arrays exist together or not at all, because mete_err tests only err_codigo_. A
  // missing program table is judged apart, at the return, so that failure can still be recorded.
  if (err_codigo_ == nullptr || err_linea_ == nullptr || err_columna_ == nullptr) {
    err_codigo_.reset();
    err_linea_.reset();
    err_columna_.reset();
    return false;
  }
  ini_err();
  return programas_ != nullptr;
}

void IntGral::ini_err() { catalogo_ = kCatalogoErrores.data(); }

void IntGral::mete_err(std::int16_t codigo, std::int16_t linea, std::int16_t columna) {
  if (err_codigo_ == nullptr || LlenoErrores()) return;
  // da_error indexes the catalogue with the stored code and no further check, so the code must be
  // brought into range here: 60 and -1 both become 51.
  if (codigo < 0 || codigo >= kNumMensajes) codigo = kErrNoCatalogado;
  err_codigo_[num_err_] = codigo;
  err_linea_[num_err_] = linea;
  err_columna_[num_err_] = columna;
  ++num_err_;
}

// The fallback text lives in a member buffer, so the next uncatalogued error overwrites it.
// Catalogue messages go out through data() and must therefore end in a NUL.
const char* IntGral::da_error(std::int16_t i) {
  if (i < 0 || i >= num_err_) return "";
  const std::int16_t codigo = err_codigo_[i];
  if (catalogo_ != nullptr && !catalogo_[codigo].empty()) return catalogo_[codigo].data();
  std::snprintf(no_catalogado_, sizeof no_catalogado_, "Error %3d no catalogado", codigo);
  return no_catalogado_;
}

std::int16_t IntGral::CodigoError(std::int16_t i) const {
  return i >= 0 && i < num_err_ ? err_codigo_[i] : -1;
}
std::int16_t IntGral::LineaError(std::int16_t i) const {
  return i >= 0 && i < num_err_ ? err_linea_[i] : -1;
}
std::int16_t IntGral::ColumnaError(std::int16_t i) const {
  return i >= 0 && i < num_err_ ? err_columna_[i] : -1;
}

// The table keeps ownership: the pointer lasts until line n is compiled again or descar_mem runs.
Codigo* IntGral::DaPrograma(std::int16_t n) const {
  if (programas_ == nullptr || n < 0 || n >= kMaxProgramas) return nullptr;
  return programas_[n];
}

// Takes ownership of codigo. Neither n nor programas_ is checked here; verif_sintx does that
// first.
void IntGral::PonPrograma(std::int16_t n, Codigo* codigo) {
  delete programas_[n];
  programas_[n] = codigo;
}

// The base destructor cannot reach this class's override, so the variables table and line record
// are released here, before the base part goes.
InterEva::~InterEva() { InterEva::descar_mem(); }

// SueltaVarsEval needs the table's address, so it comes before the reset. The line record goes
// before the programs because it points into their strings.
void InterEva::descar_mem() {
  SueltaVarsEval(vars_.get());
  vars_.reset();
  linea_.reset();
  IntGral::descar_mem();
}

unsigned char InterEva::ini_tab() { return 1; }

// The bound is the array's size, not the atoms of the line: an index past the last atom gives 0 or
// a type left by an earlier line.
std::int16_t InterEva::TipoRes(std::int16_t i) const {
  return i >= 0 && i < TomEval::kMaxAtomos ? tipos_res_[i] : 0;
}

namespace {

// A copy of the first n bytes and a NUL as a new array, or null when memory
// runs out.
char* Copia(const char* s, std::size_t n) {
  char* c = new (std::nothrow) char[n + 1];
  if (c != nullptr) {
    std::memcpy(c, s, n);
    c[n] = '\0';
  }
  return c;
}

// Length of a postfix code: its tokens (one per type code) and the final 0xFF.
std::size_t LonCodigo(const char* codigo, std::size_t tokens) {
  const char* p = codigo;
  // Each step lands just past one token's 0xFF. For 1 FF 2 FF + FF FF with 3 tokens, p moves to 2,
  // 4 and 6, and the final 0xFF makes 7. The code must hold at least that many 0xFF bytes.
  for (std::size_t k = 0; k < tokens; ++k) p = std::strchr(p, '\xFF') + 1;
  return static_cast<std::size_t>(p - codigo) + 1;
}

}  // namespace

bool InterEva::analiza(std::int16_t n, std::int16_t i, std::int16_t num_tablas,
                       const tabla* tablas, char* usadas) {
  const std::int16_t error = tok_.Items(tom_.Atomo(i), &inf_, vars_.get(), num_tablas, tablas, usadas);
  tipos_res_[i] = tok_.getTipoRes();
  const std::int16_t tipo = tok_.TipoUltimo();
  if (linea_ != nullptr) linea_->tipos_atomo[i] = static_cast<std::uint8_t>(tipo);
  // Atom 0 is the command word, itself a lone identifier, so only later atoms are refused: "eva
  // ABC" fails here. The column recorded is the atom's index, not a position in its text.
  if (i > 0 && tipo == kTipoParentesis) {
    mete_err(kErrExpresion, n, i);
    return false;
  }
  if (error != 0) {
    // A last type of 0 marks a reference that was not resolved and takes precedence over the other
    // causes.
    const std::int16_t codigo =
        tipo == 0 ? kErrCampo : error == VelTok::kErrMemoria ? kErrMemoria : kErrExpresion;
    mete_err(codigo, n, tok_.PosError());
    return false;
  }
  return true;
}

bool InterEva::verif_sintx(std::int16_t n, std::int16_t num_tablas, const tabla* tablas,
                           char* usadas) {
  if (n < 0 || n >= kMaxProgramas || programas_ == nullptr) {
    mete_err(kErrMemoria, n, 0);
    return false;
  }
  // The unique_ptr holds the new program until the end, so any early return leaves the table's
  // entry for line n as it was.
  std::unique_ptr<Codigo> codigo(new (std::nothrow) Codigo);
  Arb_item* tramo = codigo != nullptr ? new (std::nothrow) Arb_item : nullptr;
  if (tramo == nullptr) {
    mete_err(kErrMemoria, n, 0);
    return false;
  }
  codigo->arbol = tramo;
  // Points at the link to fill next, first the tree's own and then each item's sig, so items
  // append in atom order without a special first case.
  Lis_item** ultimo = &tramo->item;
  for (std::int16_t i = 0; i < tom_.NumAtomos(); ++i) {
    if (!analiza(n, i, num_tablas, tablas, usadas)) return false;
    auto* item = new (std::nothrow) Lis_item;
    if (item == nullptr) {
      mete_err(kErrMemoria, n, i);
      return false;
    }
    *ultimo = item;
    ultimo = &item->sig;
    // The analyser is reused for the next atom, so its results are copied. There is one type code
    // per token, so the length of the types is the token count.
    const std::size_t tokens = std::strlen(tok_.Tipos());
    item->codigo = Copia(tok_.Codigo(), LonCodigo(tok_.Codigo(), tokens));
    item->tipos = Copia(tok_.Tipos(), tokens);
    item->tipo = tok_.TipoUltimo();
    item->programa.reset(new (std::nothrow) Programa);
    if (item->codigo == nullptr || item->tipos == nullptr || item->programa == nullptr) {
      mete_err(kErrMemoria, n, i);
      return false;
    }
    Decodifica(item->codigo, item->tipos, tablas, num_tablas, *item->programa);
  }
  if (linea_ != nullptr) {
    linea_->linea = n;
    linea_->num_atomos = static_cast<std::int16_t>(tom_.NumAtomos() - 1);
    // Borrowed pointers into the first item, valid only while the program of line n stays in the
    // table.
    linea_->codigo = tramo->item != nullptr ? tramo->item->codigo : nullptr;
    linea_->tipos = tramo->item != nullptr ? tramo->item->tipos : nullptr;
  }
  PonPrograma(n, codigo.release());
  return true;
}

unsigned char InterpEval::ini_tab() {
  if (vars_ == nullptr) return 0;
  for (std::int16_t v = 0; v < inf_.num_vars; ++v) {
    vars_[v] = TablaVars{};
    vars_[v].lon = 5;
    vars_[v].tipo = kTipoCampoNumerico;
  }
  return 1;
}

bool InterpEval::Inicializa(const InfTablaVars* inf) {
  // Must come first: without the error arrays the later mete_err calls would record nothing.
  if (!IntGral::carga_mem()) {
    mete_err(kErrMemoria, 0, 0);
    return false;
  }
  inf_ = inf != nullptr ? *inf : InfTablaVars{};
  if (inf_.num_vars < 0) inf_.num_vars = 0;
  // At least one entry is allocated, so a null vars_ means only that memory ran out.
  vars_.reset(new (std::nothrow) TablaVars[inf_.num_vars > 0 ? inf_.num_vars : 1]);
  linea_.reset(new (std::nothrow) LineaReg);
  if (vars_ == nullptr || linea_ == nullptr) {
    mete_err(kErrMemoria, 0, 0);
    return false;
  }
  // The table is filled before IniVarsEval receives it; ini_tab relies on inf_ and vars_ being set
  // by now.
  ini_tab();
  if (IniVarsEval(vars_.get()) < 0) {
    mete_err(kErrMemoria, 0, 0);
    return false;
  }
  return true;
}

bool InterpEval::divide(std::int16_t n, const char* texto, bool& parar) {
  parar = false;
  const std::int16_t error = tom_.Tokens(texto);
  if (error == 0) return true;
  // Tested before recording: with a maximum of 1 the first splitting error is stored and the next
  // line still runs; only a second one sets parar.
  if (LlenoErrores()) {
    parar = true;
  } else {
    // The splitter uses 0 for success, so its codes are one above the catalogue's: 38 becomes 37,
    // unbalanced parentheses.
    mete_err(static_cast<std::int16_t>(error - 1), n, 0);
  }
  return false;
}

// Errors add to those already recorded, so after a failure the answer stays false until Inicializa
// runs again.
bool InterpEval::carga_mem(const LineaCns* lineas, std::int16_t num_tablas, const tabla* tablas,
                           std::int16_t& errores, char* usadas) {
  errores = num_err_;
  if (programas_ == nullptr) return false;  // Inicializa did not run
  std::int16_t n = 0;
  // The increment also runs on continue, so a line that cannot be split still uses up its number.
  for (const LineaCns* l = lineas; l != nullptr; l = l->sig, ++n) {
    bool parar = false;
    if (!divide(n, l->texto, parar)) {
      if (parar) break;
      continue;
    }
    if (tom_.NumAtomos() == 0) break;
    if (!verif_sintx(n, num_tablas, tablas, usadas)) break;
  }
  errores = num_err_;
  return num_err_ == 0;
}

bool InterpEval::Valida(const char* texto, std::int16_t num_tablas, const tabla* tablas,
                        std::int16_t& errores) {
  errores = num_err_;
  if (programas_ == nullptr) return false;  // Inicializa did not run
  bool parar = false;
  if (divide(0, texto, parar)) {
    for (std::int16_t i = 0; i < tom_.NumAtomos(); ++i) {
      // Called only for the errors it records, but it also overwrites the result types, so TipoRes
      // then answers for the checked line.
      if (!analiza(0, i, num_tablas, tablas, nullptr)) break;
    }
  }
  errores = num_err_;
  return num_err_ == 0;
}

// The in-memory definition of a statistic (see inf_gener_est.h).
#include "stats/inf_gener_est.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/texts.h"
#include "query/arch_config_ini.h"
#include "stats/tablas_fuente.h"

// The caller owns the copy and releases it with VelFarFree. Null comes back both for a null text
// and for a failed allocation, so callers that must tell them apart look at texto again. The
// buffer is zeroed and two bytes longer than the text, which leaves two NULs at its end.
char* SetTexto(const char* texto) {
  if (texto == nullptr) return nullptr;
  const std::size_t lon = std::strlen(texto);
  char* copia = new (std::nothrow) char[lon + 2]();
  if (copia != nullptr) std::memcpy(copia, texto, lon);
  return copia;
}

// Used by ArmaAcumEst to give each level of the key its comparison type; data types outside the
// list give kSinTipoClave.
std::uint8_t TipoClaveDeDato(std::int16_t tipoDato) {
  switch (tipoDato) {
    case 1: case 4: case 6: case 15: case 21: return 1;
    case 2: case 23: case 24: return 5;
    case 3: return 6;
    case 5: case 7: return 0;
    case 8: return 4;
    case 9: case 10: case 12: case 13: case 14: case 18: case 30: return 3;
    default: return kSinTipoClave;
  }
}

namespace {

// Replaces an owned text by a copy of texto; false when it could not be
// allocated (the old text is kept then).
bool PonTexto(char*& destino, const char* texto) {
  // The copy is made before the old text is released, so texto may even be the old text itself.
  char* copia = SetTexto(texto);
  if (copia == nullptr && texto != nullptr) return false;
  VelFarFree(destino);
  destino = copia;
  return true;
}

void PonMasc(ColCns& col, const char* texto) {
  // Zeroing first clears the rest of a longer earlier mask, and makes a null text mean no mask.
  std::memset(col.masc, 0, sizeof col.masc);
  if (texto != nullptr) std::memcpy(col.masc, texto, strnlen(texto, sizeof col.masc));
}

// A column's bytes with its own copy of the formula; false when the copy
// could not be allocated (the formula is none then).
bool CopiaColumna(ColCns& destino, const ColCns& origen) {
  // The assignment also copies the formula pointer, which the next line replaces at once;
  // otherwise both columns would free the same text. Whatever formula destino had is not released,
  // so it must be a column that owns none yet.
  destino = origen;
  destino.formula = SetTexto(origen.formula);
  return destino.formula != nullptr || origen.formula == nullptr;
}

void LiberaColumnas(ColCns*& cols, std::int16_t& n) {
  for (int i = 0; i < n; ++i) VelFarFree(cols[i].formula);
  delete[] cols;
  // Pointer and count are reset together, so a second call finds nothing to free.
  cols = nullptr;
  n = 0;
}

// Frees the node desde and all that follow it, and ends the list before it. Passing the head
// empties the list; null or a node that is not in the list frees nothing.
template <class Nodo>
void LiberaLista(Nodo*& cabeza, Nodo* desde) {
  Nodo** enlace = &cabeza;
  while (*enlace != nullptr && *enlace != desde) enlace = &(*enlace)->sig;
  Nodo* n = *enlace;
  *enlace = nullptr;
  while (n != nullptr) {
    // The link has to be read before its node is deleted.
    Nodo* sig = n->sig;
    delete n;
    n = sig;
  }
}

// Appends at the end, so the list keeps the order in which nodes were added. If the allocation
// fails the list is unchanged and the result is null.
template <class Nodo>
Nodo* Agrega(Nodo*& cabeza) {
  Nodo* nuevo = new (std::nothrow) Nodo();
  if (nuevo == nullptr) return nullptr;
  Nodo** enlace = &cabeza;
  while (*enlace != nullptr) enlace = &(*enlace)->sig;
  *enlace = nuevo;
  return nuevo;
}

template <class Nodo>
Nodo* Enesimo(Nodo* n, int i) {
  while (n != nullptr && i-- > 0) n = n->sig;
  // i drops below 0 only when the count was used up before the list: with i = 2 two steps are
  // taken, the third test leaves i at -1, and the third node is returned.
  return i < 0 ? n : nullptr;
}

template <class Nodo>
int Cuenta(const Nodo* n) {
  int c = 0;
  for (; n != nullptr; n = n->sig) ++c;
  return c;
}

}  // namespace

// ---- NodoDimension ----------------------------------------------------------

NodoDimension::NodoDimension() = default;

// The next node is not released here; LiberaLista walks the list and deletes the nodes one by one.
NodoDimension::~NodoDimension() {
  VelFarFree(clave.formula);
  LiberaColumnas(descrip, numDescrip);
  VelFarFree(titulo);
}

bool NodoDimension::SetTitulo(const char* texto) {
  // Leaving here on failure keeps titulo and the column title in clave.titulo in step, both with
  // the old text.
  if (!PonTexto(titulo, texto)) return false;
  CopiaCampo(clave.titulo, kLongTituloCol - 1, texto != nullptr ? texto : "");
  return true;
}

void NodoDimension::SetMascar(const char* texto) { PonMasc(clave, texto); }

// The old descriptions go first, so after a failed allocation the dimension has none. A count of
// zero or less just clears them and succeeds. The new columns are zeroed, so their formulas can be
// released even if they were never set.
bool NodoDimension::CreaDescripciones(int n) {
  LiberaColumnas(descrip, numDescrip);
  if (n <= 0) return true;
  descrip = new (std::nothrow) ColCns[n]();
  if (descrip == nullptr) return false;
  numDescrip = static_cast<std::int16_t>(n);
  return true;
}

// ---- NodoAcumulado ----------------------------------------------------------

NodoAcumulado::NodoAcumulado() {
  col.tipoDato = 9;
  col.posIdx = 255;
}

NodoAcumulado::~NodoAcumulado() {
  VelFarFree(col.formula);
  VelFarFree(titulo);
}

bool NodoAcumulado::SetTitulo(const char* texto) { return PonTexto(titulo, texto); }
// The equation lives in the column's formula, the text that CopiaColumna duplicates and the
// destructor releases.
bool NodoAcumulado::Set_Ecuacion(const char* texto) { return PonTexto(col.formula, texto); }
void NodoAcumulado::SetMascar(const char* texto) { PonMasc(col, texto); }

// Creates a zeroed set the first time; a set that already exists keeps its contents.
bool NodoAcumulado::CreaTmovs() {
  if (tmovs == nullptr) tmovs.reset(new (std::nothrow) std::uint8_t[kLongTmovs]());
  return tmovs != nullptr;
}

// ---- InfGener_Est -----------------------------------------------------------

InfGener_Est::InfGener_Est(std::uint8_t tabla_, std::uint8_t noDim, std::uint8_t totAcum)
    : tabla(tabla_), No_Dim(noDim), Tot_Acum(totAcum), numTabla(tabla_) {}

// Makes a deep copy, so both objects can be destroyed independently. A failed allocation does not
// throw: it sets completa_ to false and stops the copying, leaving a partial object that can still
// be destroyed. defAcum is not copied but built anew at the end.
InfGener_Est::InfGener_Est(const InfGener_Est& o)
    : tabla(o.tabla),
      No_Dim(o.No_Dim),
      Tot_Acum(o.Tot_Acum),
      TipRecorrido(o.TipRecorrido),
      numColumnas(o.numColumnas),
      Salida(o.Salida),
      EjecutaDlgFil(o.EjecutaDlgFil),
      num2Pasos(o.num2Pasos),
      IdTabla(o.IdTabla),
      numTabla(o.numTabla),
      indice(o.indice),
      bloqueAcum(o.bloqueAcum),
      unidadAcum(o.unidadAcum),
      copiaColumnas(o.copiaColumnas) {
  completa_ = SetTitulo(o.Titulo);
  if (o.cns != nullptr) {
    // Only the five fields below are carried over; the rest stays as VarCns(1) sets it up.
    cns.reset(new (std::nothrow) VarCns(1));
    if (cns != nullptr) {
      std::memcpy(cns->nombre, o.cns->nombre, sizeof cns->nombre);
      std::memcpy(cns->observa, o.cns->observa, sizeof cns->observa);
      cns->archivo = o.cns->archivo;
      cns->indice = o.cns->indice;
      cns->id = o.cns->id;
    } else {
      completa_ = false;
    }
  }
  for (const NodoAcumulado* a = o.acums; a != nullptr && completa_; a = a->sig) {
    // The node joins the list before it is filled, so the destructor releases it even when a later
    // step fails.
    NodoAcumulado* n = AddNodoAcu();
    if (n == nullptr) {
      completa_ = false;
      break;
    }
    n->conPorcent = a->conPorcent;
    n->enPesos = a->enPesos;
    n->enPesos2 = a->enPesos2;
    completa_ = CopiaColumna(n->col, a->col) && n->SetTitulo(a->titulo);
    n->funcion = a->funcion;
    n->auxCorrida = a->auxCorrida;
    n->derivado = a->derivado;
    if (a->lonDepend > 0 && a->depend != nullptr) {
      n->depend.reset(new (std::nothrow) std::uint8_t[a->lonDepend]);
      if (n->depend == nullptr) {
        completa_ = false;
      } else {
        std::memcpy(n->depend.get(), a->depend.get(), a->lonDepend);
        // Set only once the bytes are in place, so the length does not describe a buffer that
        // could not be allocated.
        n->lonDepend = a->lonDepend;
      }
    }
    if (a->tmovs != nullptr) {
      if (n->CreaTmovs())
        std::memcpy(n->tmovs.get(), a->tmovs.get(), kTmovsUsados);
      else
        completa_ = false;
    }
  }
  for (const NodoDimension* d = o.dims; d != nullptr && completa_; d = d->sig) {
    NodoDimension* n = AddNodoDim();
    if (n == nullptr) {
      completa_ = false;
      break;
    }
    n->orden = d->orden;
    n->enRegFuente = d->enRegFuente;
    n->esClpv = d->esClpv;
    n->mascCongruente = d->mascCongruente;
    std::memcpy(n->mascDeClave, d->mascDeClave, sizeof n->mascDeClave);
    n->tipoPeriodo = d->tipoPeriodo;
    completa_ = CopiaColumna(n->clave, d->clave) && n->SetTitulo(d->titulo);
    // SetTitulo has just rewritten the column title from the full title, so the original's own
    // column title is put back afterwards.
    if (completa_) std::memcpy(n->clave.titulo, d->clave.titulo, sizeof n->clave.titulo);
    if (completa_ && d->numDescrip > 0) {
      completa_ = n->CreaDescripciones(d->numDescrip);
      for (int i = 0; completa_ && i < d->numDescrip; ++i)
        completa_ = CopiaColumna(n->descrip[i], d->descrip[i]);
    }
  }
  // Must follow the dimension loop, since the levels and key lengths are read from the copied
  // list.
  ArmaAcumEst();
}

InfGener_Est::~InfGener_Est() {
  VelFarFree(Titulo);
  DelListDim(dims);
  DelListAcu(acums);
  // Has to run in the body, while cns still exists; the smart pointer destroys it afterwards.
  if (cns != nullptr) cns->LiberaFormulas();
}

bool InfGener_Est::SetTitulo(const char* texto) { return PonTexto(Titulo, texto); }

// The object owns the node returned, and the caller fills it. Adding or deleting nodes does not
// change No_Dim or Tot_Acum.
NodoDimension* InfGener_Est::AddNodoDim() { return Agrega(dims); }
NodoAcumulado* InfGener_Est::AddNodoAcu() { return Agrega(acums); }
void InfGener_Est::DelListDim(NodoDimension* nodo) { LiberaLista(dims, nodo); }
void InfGener_Est::DelListAcu(NodoAcumulado* nodo) { LiberaLista(acums, nodo); }

NodoDimension* InfGener_Est::Dimension(int i) const { return Enesimo(dims, i); }
NodoAcumulado* InfGener_Est::Acumulado(int i) const { return Enesimo(acums, i); }
int InfGener_Est::NumNodosDim() const { return Cuenta(dims); }
int InfGener_Est::NumNodosAcu() const { return Cuenta(acums); }

// Starts from the declared Tot_Acum, not from the length of the list, and adds a column for each
// accumulator with a percentage: 3 accumulators, two of them with one, give 5. The result is also
// stored in numColumnas, a byte, hence the limit of 255.
std::uint8_t InfGener_Est::Tot_Columnas() {
  int n = Tot_Acum;
  for (const NodoAcumulado* a = acums; a != nullptr; a = a->sig)
    if (a->conPorcent != 0) ++n;
  numColumnas = static_cast<std::uint8_t>(std::min(n, 255));
  return numColumnas;
}

void InfGener_Est::ArmaAcumEst() {
  // The definition is built once, so dimensions and counts must be complete before the first call;
  // later changes to them are not picked up.
  if (defAcum != nullptr) return;
  auto def = std::unique_ptr<DefAcumEst>(new (std::nothrow) DefAcumEst());
  if (def == nullptr) return;
  // The levels are the dimensions present, at most No_Dim of them.
  const int niveles = std::min<int>(No_Dim, NumNodosDim());
  def->numNiveles = static_cast<std::uint8_t>(niveles);
  // Two-pass accumulators are left out unless nothing would remain: 5 with 2 of them gives 3, but
  // 2 with 2 stays 2.
  def->numAcum = Tot_Acum > num2Pasos && Tot_Acum - num2Pasos >= 1
                     ? static_cast<std::uint8_t>(Tot_Acum - num2Pasos)
                     : Tot_Acum;
  def->lonClave.reserve(static_cast<std::size_t>(niveles));
  def->tipoClave.reserve(static_cast<std::size_t>(niveles));
  const NodoDimension* d = dims;
  // niveles never exceeds the number of nodes, so d is not null inside the loop.
  for (int i = 0; i < niveles; ++i, d = d->sig) {
    // A negative field length counts as 0. With a length of 6, a customer or supplier dimension in
    // the movements table gets 7.
    int lon = std::max<int>(d->clave.lonCampo, 0);
    // The extra byte tells customers from suppliers.
    if (tabla == kTablaMinv && d->esClpv != 0) ++lon;
    def->lonClave.push_back(static_cast<std::uint8_t>(std::min(lon, 255)));
    def->tipoClave.push_back(TipoClaveDeDato(d->clave.tipoDato));
  }
  def->conCeros = 1;
  defAcum = std::move(def);
}

// ---- Movement-type sets ----------------------------------------------------

namespace {
bool TipoValido(int tipo) { return tipo >= 1 && tipo <= kMaxTipoMov; }
// Byte 0 is the count, so the bits start in byte 1, highest bit first. Type 51 is in byte 1 + 50 /
// 8 = 7 with bit 0x80 >> 2 = 0x20; type 8 ends byte 1 and type 9 begins byte 2.
int ByteDe(int tipo) { return 1 + (tipo - 1) / 8; }
std::uint8_t BitDe(int tipo) { return static_cast<std::uint8_t>(0x80u >> ((tipo - 1) % 8)); }
}  // namespace

void SetMovimiento(std::uint8_t* tmovs, int tipo, bool on) {
  if (tmovs == nullptr || !TipoValido(tipo)) return;
  if (on) {
    tmovs[ByteDe(tipo)] |= BitDe(tipo);
    // A set marked as every type becomes a selection once a type is added. Otherwise the count is
    // left alone: ColocaTmovs and GetTmovBuffer keep it themselves.
    if (tmovs[0] == kTmovsTodos) tmovs[0] = 1;
  } else {
    tmovs[ByteDe(tipo)] ^= BitDe(tipo);
  }
}

// Looks at the bits alone, not at the mark in byte 0, so callers have to test for kTmovsTodos
// separately.
bool TieneMovimiento(const std::uint8_t* tmovs, int tipo) {
  return tmovs != nullptr && TipoValido(tipo) && (tmovs[ByteDe(tipo)] & BitDe(tipo)) != 0;
}

// Reads a comma-separated list and returns the count it stores in byte 0. "2,x,51" sets types 2
// and 51 and gives 2, as entries without a valid number are skipped. A repeated number sets one
// bit but counts twice.
int GetTmovBuffer(const char* texto, std::uint8_t* tmovs) {
  if (tmovs == nullptr) return 0;
  std::memset(tmovs, 0, kTmovsUsados);
  if (texto == nullptr) return 0;
  if (std::strcmp(texto, "Todos") == 0) {
    // Here every type is expressed by byte 0 alone; the bits stay zero, unlike in ColocaTmovs.
    tmovs[0] = kTmovsTodos;
    return kTmovsTodos;
  }
  int cuenta = 0;
  const char* p = texto;
  while (*p != '\0') {
    const char* fin = std::strchr(p, ',');
    if (fin == nullptr) fin = p + std::strlen(p);
    int n = 0;
    bool digitos = false;
    // Blanks are skipped even between digits, so "5 2" reads as 52; another character ends the
    // number, so "12a" reads as 12.
    for (const char* q = p; q < fin; ++q) {
      if (*q >= '0' && *q <= '9') {
        digitos = true;
        // No digit is added once n reaches 1000, so a long run of digits cannot overflow the int.
        if (n < 1000) n = n * 10 + (*q - '0');
      } else if (*q != ' ') {
        break;
      }
    }
    if (digitos && TipoValido(n)) {
      SetMovimiento(tmovs, n, true);
      ++cuenta;
    }
    // After a final comma p is at the NUL, so "2," gives one entry and no empty one.
    p = *fin == ',' ? fin + 1 : fin;
  }
  // Written after the loop because byte 0 must not hold the every-type mark while SetMovimiento
  // adds types.
  tmovs[0] = static_cast<std::uint8_t>(std::min(cuenta, 255));
  return tmovs[0];
}

// The filter record of a gexpalm query (see my_var_estad.h).
#include "palm/my_var_estad.h"

#include <cstring>

#include "base/numbers.h"
#include "company/textos_filtro.h"

namespace {

// Both arrays must have the same size N. The last byte is always set to zero, so a source without
// a terminator is cut to N - 1 characters: a char[6] key keeps 5.
template <std::size_t N>
void Copia(char (&dst)[N], const char (&src)[N]) {
  std::memcpy(dst, src, N);
  dst[N - 1] = '\0';
}

// Blank-padded to n and, when it is a number, right-justified.
void Clave(char* campo, int n) {
  // Padded first, so that g_justifica works on n filled characters: "10" with n = 5 becomes "10
  // " and then "   10", while "B*" stays "B*   ". An empty field becomes n blanks. The array needs
  // n + 1 bytes.
  CopiaRellena(campo, campo, n);
  g_justifica(campo, n);
}

// A key bound the section gives replaces the one already there, as a key of n.
template <std::size_t N>
void ClaveSiDada(char (&dst)[N], const char (&src)[N], int n) {
  // Returning here leaves the field empty after Limpia, where Clave would have turned it into
  // blanks.
  if (src[0] == '\0') return;
  Copia(dst, src);
  Clave(dst, n);
}

bool TodosLosConceptos(const char* conceptos) {
  static constexpr char kTodos[] = "todos";
  for (int i = 0; i < 5; ++i) {
    char c = conceptos[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTodos[i]) return false;
  }
  return conceptos[5] == '\0';
}

// Looks at exactly n bytes and does not stop at a terminator. A zero byte differs from a blank, so
// an empty field that was not padded counts as different from blanks.
bool NoEs(const char* campo, char c, int n) {
  for (int i = 0; i < n; ++i)
    if (campo[i] != c) return true;
  return false;
}

}  // namespace

// With no source, InitVars stops after clearing, which gives the empty record for tabla.
MyVarEstad::MyVarEstad(short tabla) : VarEstad(tabla) { MyVarEstad::InitVars(nullptr, tabla); }

MyVarEstad::~MyVarEstad() = default;

// The six bytes copied into each mask are five question marks and the terminator.
void MyVarEstad::Limpia(short tabla) {
  tablaDesc = tabla;
  std::memset(clavD, 0, sizeof clavD);
  std::memset(clavH, 0, sizeof clavH);
  std::memset(vendD, 0, sizeof vendD);
  std::memcpy(clasif, "?????", sizeof clasif);
  std::memcpy(linea, "?????", sizeof linea);
  std::memset(nombreFil, 0, sizeof nombreFil);
  std::memset(docD, 0, sizeof docD);
  std::memset(docH, 0, sizeof docH);
  std::memset(prodD, 0, sizeof prodD);
  std::memset(prodH, 0, sizeof prodH);
  status = almacen = 0;
  tipo = existencias = tipoMov = 0;
  numsSerie = proInven = servicios = kits = 0;
  std::memset(clavProvD, 0, sizeof clavProvD);
  std::memset(clavProvH, 0, sizeof clavProvH);
  std::memcpy(clasifProv, "?????", sizeof clasifProv);
  std::memset(docuD, 0, sizeof docuD);
  std::memset(conceptos, 0, sizeof conceptos);
  std::memset(listaConceptos, 0, sizeof listaConceptos);
  fechaD = fechaH = fecha2D = fecha2H = fech{};
  original = emitida = cancelada = sinMov = devuelta = devParc = 0;
}

// The record is cleared first and then only the fields the table uses are taken over, so values
// meant for another table do not survive. A field added to the class needs its line here for each
// table that uses it.
void MyVarEstad::InitVars(const VarEstad* otra, short tabla) {
  const MyVarEstad* fuente = dynamic_cast<const MyVarEstad*>(otra);
  // Clearing would wipe the source when it is this very object, so its fields go through a
  // temporary record. The inner call sees a different object and does not come back here.
  if (fuente == this) {
    MyVarEstad copia(tabla);
    copia.CopiaCampos(*this);
    InitVars(&copia, tabla);
    return;
  }
  Limpia(tabla);
  if (fuente == nullptr) return;
  const MyVarEstad& f = *fuente;
  switch (tabla) {
    case kTablaClientes:
    case kTablaProveedores:
      Copia(clavD, f.clavD);
      Clave(clavD, 5);
      Copia(clavH, f.clavH);
      Clave(clavH, 5);
      Copia(vendD, f.vendD);
      Clave(vendD, 5);
      Copia(clasif, f.clasif);
      g_completa_masc(clasif, 5);
      Copia(nombreFil, f.nombreFil);
      fechaD = f.fechaD;
      fechaH = f.fechaH;
      status = f.status;
      break;
    case kTablaFacturas:
    case kTablaCompras:
      Copia(docD, f.docD);
      Clave(docD, 7);
      Copia(docH, f.docH);
      Clave(docH, 7);
      Copia(clavD, f.clavD);
      Clave(clavD, 5);
      Copia(clavH, f.clavH);
      Clave(clavH, 5);
      Copia(clasif, f.clasif);
      g_completa_masc(clasif, 5);
      Copia(linea, f.linea);
      g_completa_masc(linea, 5);
      // Product keys are padded to 16 but not justified, unlike document and customer keys, so a
      // code made of digits keeps its place at the left.
      CopiaRellena(prodD, f.prodD, 16);
      CopiaRellena(prodH, f.prodH, 16);
      fechaD = f.fechaD;
      fechaH = f.fechaH;
      fecha2D = f.fecha2D;
      fecha2H = f.fecha2H;
      original = f.original;
      emitida = f.emitida;
      cancelada = f.cancelada;
      sinMov = f.sinMov;
      devuelta = f.devuelta;
      devParc = f.devParc;
      tipo = f.tipo;
      break;
    case kTablaInventario:
      CopiaRellena(prodD, f.prodD, 16);
      CopiaRellena(prodH, f.prodH, 16);
      Copia(linea, f.linea);
      g_completa_masc(linea, 5);
      fechaD = f.fechaD;
      fechaH = f.fechaH;
      fecha2D = f.fecha2D;
      fecha2H = f.fecha2H;
      // Inventory uses 40 of the 60 characters; a longer text is cut here.
      std::memcpy(nombreFil, f.nombreFil, 40);
      nombreFil[40] = '\0';
      existencias = f.existencias;
      proInven = f.proInven;
      servicios = f.servicios;
      kits = f.kits;
      numsSerie = f.numsSerie;
      break;
    case kTablaMovimientos:
    case kTablaMultialmacen:
      CopiaRellena(prodD, f.prodD, 16);
      CopiaRellena(prodH, f.prodH, 16);
      almacen = f.almacen;
      fechaD = f.fechaD;
      fechaH = f.fechaH;
      Copia(linea, f.linea);
      g_completa_masc(linea, 5);
      existencias = f.existencias;
      // Both tables share the fields above; for multi-warehouse the movement fields below stay as
      // Limpia left them.
      if (tabla == kTablaMultialmacen) break;
      tipoMov = f.tipoMov;
      Copia(conceptos, f.conceptos);
      if (!TodosLosConceptos(conceptos)) ListaDeConceptos(conceptos, listaConceptos);
      Copia(docuD, f.docuD);
      // Padded even when not given, so an empty docuD becomes nine blanks, unlike the customer and
      // supplier keys that follow.
      Clave(docuD, 9);
      ClaveSiDada(clavD, f.clavD, 5);
      ClaveSiDada(clavH, f.clavH, 5);
      Copia(clasif, f.clasif);
      g_completa_masc(clasif, 5);
      ClaveSiDada(clavProvD, f.clavProvD, 5);
      ClaveSiDada(clavProvH, f.clavProvH, 5);
      Copia(clasifProv, f.clasifProv);
      g_completa_masc(clasifProv, 5);
      break;
    default:
      break;
  }
}

// A plain copy without padding or justifying, used when InitVars gets its own object. It must name
// every field of the class: one left out would be lost in that case.
void MyVarEstad::CopiaCampos(const MyVarEstad& f) {
  tablaDesc = f.tablaDesc;
  Copia(clavD, f.clavD);
  Copia(clavH, f.clavH);
  Copia(vendD, f.vendD);
  Copia(clasif, f.clasif);
  Copia(linea, f.linea);
  Copia(nombreFil, f.nombreFil);
  Copia(docD, f.docD);
  Copia(docH, f.docH);
  Copia(prodD, f.prodD);
  Copia(prodH, f.prodH);
  status = f.status;
  almacen = f.almacen;
  tipo = f.tipo;
  existencias = f.existencias;
  tipoMov = f.tipoMov;
  numsSerie = f.numsSerie;
  proInven = f.proInven;
  servicios = f.servicios;
  kits = f.kits;
  Copia(clavProvD, f.clavProvD);
  Copia(clavProvH, f.clavProvH);
  Copia(clasifProv, f.clasifProv);
  Copia(docuD, f.docuD);
  Copia(conceptos, f.conceptos);
  std::memcpy(listaConceptos, f.listaConceptos, sizeof listaConceptos);
  fechaD = f.fechaD;
  fechaH = f.fechaH;
  fecha2D = f.fecha2D;
  fecha2H = f.fecha2H;
  original = f.original;
  emitida = f.emitida;
  cancelada = f.cancelada;
  sinMov = f.sinMov;
  devuelta = f.devuelta;
  devParc = f.devParc;
}

short MyVarEstad::HayFiltro(short) {
  // One bound of the first range is enough; the second range takes no part.
  const bool fecha = FechaPuesta(fechaD) || FechaPuesta(fechaH);
  switch (tablaDesc) {
    case kTablaClientes:
    case kTablaProveedores:
      return NoEs(clavD, ' ', 5) || NoEs(clavH, ' ', 5) || NoEs(clasif, 0, 5) ||
             NoEs(nombreFil, 0, 60) || fecha;
    case kTablaFacturas:
    case kTablaCompras:
      return NoEs(docD, ' ', 7) || NoEs(docH, ' ', 7) || NoEs(clavD, ' ', 5) ||
             NoEs(clavH, ' ', 5) || NoEs(clasif, 0, 5) || fecha;
    case kTablaMovimientos:
      return NoEs(prodD, ' ', 16) || NoEs(prodH, ' ', 16) || NoEs(clavD, ' ', 5) ||
             NoEs(clavH, ' ', 5) || NoEs(clavProvD, ' ', 5) || NoEs(clavProvH, ' ', 5) ||
             NoEs(clasif, 0, 5) || NoEs(clasifProv, 0, 5) || fecha;
    case kTablaInventario:
      return NoEs(prodD, ' ', 16) || NoEs(prodH, ' ', 16) || NoEs(linea, ' ', 5) ||
             NoEs(nombreFil, ' ', 40);
    default:
      return 0;
  }
}

bool EsFechaFiltro(const char* texto, fech& f) { return u_valfe(texto, &f) == 1; }

bool EnConceptos(uint8_t concepto, const char* conceptos, const uint8_t* lista) {
  if (conceptos != nullptr && TodosLosConceptos(conceptos)) return true;
  for (int i = 0; i < kMaxListaConceptos && lista[i] != 0; ++i)
    if (lista[i] == concepto) return true;
  return false;
}

void ListaDeConceptos(const char* conceptos, uint8_t* lista) {
  // Clearing the whole list also supplies its end mark, since the loop fills at most the first 99
  // of the 100 entries.
  std::memset(lista, 0, kMaxListaConceptos);
  const char* p = conceptos;
  int n = 0;
  for (const char* coma = std::strchr(p, ','); coma != nullptr && n < kMaxListaConceptos - 1;
       coma = std::strchr(p, ',')) {
    int16_t numero = 0;
    // The length is at most 2 and stops at the end of the text. What stands between the second
    // character and the comma is skipped: "1234,07," gives 12 and 7.
    u_atonum(0, p, &numero, static_cast<int16_t>(strnlen(p, 2)));
    lista[n++] = static_cast<uint8_t>(numero);
    p = coma + 1;
  }
}

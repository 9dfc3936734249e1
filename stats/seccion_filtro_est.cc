// The section "Filtro" of a statistic (see seccion_filtro_est.h).
#include "stats/seccion_filtro_est.h"

#include <cstdio>
#include <cstring>

#include "base/numbers.h"
#include "base/texts.h"
#include "query/arch_config_ini.h"
#include "stats/est_var_estad.h"
#include "stats/inf_gener_est.h"
#include "stats/tablas_fuente.h"
#include "company/textos_filtro.h"

namespace {

// Moves a statistic's filter between the ini section and an EstVarEstad. ActFiltroEst chooses the
// direction by mode: Lee pulls each key through a Lector, Esc pushes each field through Escribe
// and its siblings, and afterwards FiltroPuesto decides the flag. Both directions go through the
// one value buffer of the ArchConfigIni, so a value has to be used or copied before the next key
// is touched. The table number selects the keys that apply to some statistics only.
constexpr char kSeccion[] = "Filtro";
constexpr int kMaxTipoEscrito = 99;  // the highest movement type written back

// ASCII letters only; an accented byte comes back unchanged, whatever the locale.
char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The filter keeps letra, the file gets nombre. Each name starts with its own letter, so reading
// back the first character of a written name finds the same type.
struct TipoDoc {
  char letra;
  const char* nombre;  // 10 characters
};
constexpr TipoDoc kTiposVenta[] = {{'F', "Factura   "},
                                   {'R', "Remisi\xF3n  "},
                                   {'P', "Pedido    "},
                                   {'C', "Cotizaci\xF3n"},
                                   {'D', "Devoluci\xF3n"}};
// C and D also stand in the sales list, where C is a quotation, so a letter means something only
// together with its table.
constexpr TipoDoc kTiposCompra[] = {
    {'C', "Compra    "}, {'O', "Orden     "}, {'D', "Devoluci\xF3n"}};

// The types of the table (the first is what any other letter stands for).
template <std::size_t N>
const TipoDoc* BuscaTipo(const TipoDoc (&tipos)[N], char letra) {
  for (const TipoDoc& t : tipos)
    if (t.letra == letra) return &t;
  // Never null, so callers dereference the result directly. An empty value arrives as the letter
  // NUL and ends here too.
  return &tipos[0];
}

// Valor hands out a pointer into the buffer of arch_, not a copy: it holds only until the next key
// is read.
class Lector {
 public:
  explicit Lector(ArchConfigIni& arch) : arch_(arch) {}

  // The value of key; "" when it is missing or empty.
  const char* Valor(const char* key) {
    return arch_.LeeSeccion(kSeccion, key, "") > 0 ? arch_.GetValor() : "";
  }
  // The first n characters of key into campo (which holds n + 1 bytes); a
  // missing key clears the field.
  template <std::size_t N>
  void Texto(const char* key, char (&campo)[N], std::size_t n) {
    // The whole field is cleared first, so a short value leaves no tail of a longer earlier one.
    std::memset(campo, 0, N);
    CopiaCampo(campo, n, Valor(key));
  }
  void Numero(const char* key, double& campo) {
    const char* v = Valor(key);
    // An empty value skips the conversion; canthast, for instance, then keeps its default upper
    // limit instead of dropping to 0.
    if (v[0] != '\0') u_atonum(kNumDouble, v, &campo, static_cast<int16_t>(strnlen(v, 17)));
  }
  void Fecha(const char* key, fech& campo) { u_valfe(Valor(key), &campo); }

 private:
  ArchConfigIni& arch_;
};

// EscSeccion takes no value argument: it stores what lies in the buffer, so the copy must come
// before it.
void Escribe(ArchConfigIni& arch, const char* key, const char* valor) {
  CopiaCampo(arch.GetValor(), kLongValorCfg - 1, valor);
  arch.EscSeccion(kSeccion, key);
}

template <std::size_t N>
void EscribeCampo(ArchConfigIni& arch, const char* key, const char (&campo)[N]) {
  // One byte more than the field, so the text ends in a NUL even if the field is full to its last
  // byte.
  char texto[N + 1];
  std::memcpy(texto, campo, N);
  texto[N] = '\0';
  Escribe(arch, key, texto);
}

void EscribeFecha(ArchConfigIni& arch, const char* key, const fech& f) {
  char texto[16];
  // Two digits each, zero-filled: day 1, month 3, year 105 gives 010305, and an unset date gives
  // 000000.
  std::snprintf(texto, sizeof texto, "%2.2d%2.2d%2.2d", f.dia, f.mes, f.anio % 100);
  Escribe(arch, key, texto);
}

void EscribeNumero(ArchConfigIni& arch, const char* key, double d) {
  // Formatted straight into the value buffer. "%f" keeps six decimals, so 2.5 is stored as
  // 2.500000.
  std::snprintf(arch.GetValor(), kLongValorCfg, "%f", d);
  arch.EscSeccion(kSeccion, key);
}

// A key bound made exactly n characters, right-justified when numeric.
template <std::size_t N>
void Normaliza(char (&campo)[N], int n) {
  // Padding precedes justifying: "12" becomes "12   " and then "   12", while "AB123" stays as it
  // is. An empty bound ends up as n blanks, not as an empty text.
  u_blancos(campo, static_cast<int16_t>(n));
  g_justifica(campo, n);
}

// Fields without a key here, such as texto30 or byteHost2, keep what v held.
void Lee(ArchConfigIni& arch, EstVarEstad& v, short tabla) {
  Lector in(arch);
  in.Texto("Clav_d", v.clavD, 5);
  in.Texto("Clav_h", v.clavH, 5);
  in.Texto("Clasifi", v.clasif, 5);
  if (const char* s = in.Valor("Status"); s[0] != '\0') {
    const char c = Mayuscula(s[0]);
    v.status = c == 'A' ? 1 : (c == 'S' ? 2 : 0);
  }
  in.Texto("Vend_d", v.vendD, 5);
  in.Texto("Vend_h", v.vendH, 5);
  in.Texto("Zona", v.zona, 5);
  in.Numero("Cantidad", v.cantidad);
  in.Numero("Canthast", v.canthast);
  in.Fecha("Fech_d", v.fechD);
  in.Fecha("Fech_h", v.fechH);
  for (auto [key, campo] : {std::pair{"Prod_d", v.prodD}, std::pair{"Prod_h", v.prodH}}) {
    char texto[kLongValorCfg];
    CopiaCampo(texto, sizeof texto - 1, in.Valor(key));
    // campo is a plain char* inside this loop, so the size has to come from the array itself.
    std::memset(campo, 0, sizeof v.prodD);
    // Unlike the key bounds, a missing product stays all NUL, and FiltroPuesto does not count it.
    if (texto[0] == '\0') continue;
    // Padding happens in the local copy, so the 16 bytes copied next are all defined: "TORN" gets
    // twelve blanks, a longer code loses its end.
    u_cmpl_bla(texto, 16);
    std::memcpy(campo, texto, 16);
  }
  in.Texto("Linea", v.linea, 5);
  if (v.linea[0] == '\0') std::memcpy(v.linea, "?????", 6);
  in.Texto("Docu_d", v.docuD, 7);
  in.Texto("Docu_h", v.docuH, 7);
  if (const char* s = in.Valor("Existencias"); s[0] != '\0') v.existencias = Mayuscula(s[0]) == 'S';
  if (tabla == kTablaFact || tabla == kTablaMinv || tabla == kTablaComp || tabla == kTablaMult) {
    const char* s = in.Valor("Almacen");
    int16_t n = 0;
    u_atonum(kNumI16, s, &n, static_cast<int16_t>(strnlen(s, 3)));
    v.almacen = static_cast<std::uint8_t>(n);
  }
  if (tabla == kTablaFact || tabla == kTablaComp) {
    // Valor gives at least "", so the first character can always be read. Without the key the type
    // is reset to the first of its list, not kept.
    const char c = Mayuscula(in.Valor("Tipo")[0]);
    v.tipo = tabla == kTablaFact ? BuscaTipo(kTiposVenta, c)->letra : BuscaTipo(kTiposCompra, c)->letra;
  }
  if (tabla == kTablaMinv) {
    // The first byte holds either the mark for every type or the number of types chosen; the bytes
    // after it hold one bit per type. "01,03," gives 2 and then 0xA0.
    std::memset(v.tmovs, 0, sizeof v.tmovs);
    const char* s = in.Valor("Conceptos");
    if (s[0] == '\0')
      v.tmovs[0] = kTmovsTodos;
    else
      GetTmovBuffer(s, v.tmovs);
  }
  // Runs after all the reading and whether or not the keys were present.
  Normaliza(v.clavD, 5);
  Normaliza(v.clavH, 5);
  Normaliza(v.vendD, 5);
  Normaliza(v.vendH, 5);
  Normaliza(v.docuD, 7);
  Normaliza(v.docuH, 7);
}

// The order of these calls is the order of the keys in a new file.
void Esc(ArchConfigIni& arch, const EstVarEstad& v, short tabla) {
  EscribeCampo(arch, "Clav_d", v.clavD);
  EscribeCampo(arch, "Clav_h", v.clavH);
  EscribeCampo(arch, "Clasifi", v.clasif);
  if (tabla == kTablaClie || tabla == kTablaProv)
    Escribe(arch, "Status", v.status == 1 ? "Activos" : (v.status == 2 ? "Suspendidos" : "Todos"));
  EscribeCampo(arch, "Vend_d", v.vendD);
  EscribeCampo(arch, "Vend_h", v.vendH);
  EscribeCampo(arch, "Zona", v.zona);
  EscribeNumero(arch, "Cantidad", v.cantidad);
  EscribeNumero(arch, "Canthast", v.canthast);
  EscribeFecha(arch, "Fech_d", v.fechD);
  EscribeFecha(arch, "Fech_h", v.fechH);
  EscribeCampo(arch, "Prod_d", v.prodD);
  EscribeCampo(arch, "Prod_h", v.prodH);
  EscribeCampo(arch, "Linea", v.linea);
  EscribeCampo(arch, "Docu_d", v.docuD);
  EscribeCampo(arch, "Docu_h", v.docuH);
  if (tabla == kTablaInve || tabla == kTablaMult)
    Escribe(arch, "Existencias", v.existencias == 1 ? "Si" : "No");
  if (tabla == kTablaFact || tabla == kTablaMinv || tabla == kTablaComp || tabla == kTablaMult) {
    char texto[8];
    // Three places, the same width Lee takes back: 7 is written as "  7".
    std::snprintf(texto, sizeof texto, "%3d", v.almacen);
    Escribe(arch, "Almacen", texto);
  }
  if (tabla == kTablaFact) Escribe(arch, "Tipo", BuscaTipo(kTiposVenta, v.tipo)->nombre);
  if (tabla == kTablaComp) Escribe(arch, "Tipo", BuscaTipo(kTiposCompra, v.tipo)->nombre);
  if (tabla == kTablaMinv) {
    // Each type takes three characters, such as "01,", so 99 of them and the NUL need 298 bytes. A
    // three-digit type would not fit this layout.
    char texto[kMaxTipoEscrito * 3 + 1] = "Todos";
    if (v.tmovs[0] != kTmovsTodos) {
      char* p = texto;
      *p = '\0';
      for (int t = 1; t <= kMaxTipoEscrito; ++t)
        if (TieneMovimiento(v.tmovs, t)) p += std::snprintf(p, 4, "%2.2d,", t);
    }
    Escribe(arch, "Conceptos", texto);
  }
}

}  // namespace

void ActFiltroEst(ArchConfigIni& arch, EstVarEstad& vars, unsigned char modo, char& tieneFiltro,
                  short tabla) {
  // Any other mode moves nothing but still checks the filter.
  if (modo == 1)
    Lee(arch, vars, tabla);
  else if (modo == 0)
    Esc(arch, vars, tabla);
  // The flag is only ever raised, so a caller wanting a fresh answer sets it to 0 beforehand.
  if (FiltroPuesto(vars)) tieneFiltro = 1;
}

bool FiltroPuesto(const EstVarEstad& v) {
  // Only a leading NUL counts as unset. A bound that Normaliza filled with blanks therefore counts
  // as set, even when its key was missing.
  for (const char* c : {v.clavD, v.clavH, v.texto30, v.prodD, v.prodH, v.clasif, v.linea, v.docuD,
                        v.docuH, v.vendD, v.vendH, v.zona, v.texto14, v.texto3, v.texto40})
    if (c[0] != 0) return true;
  for (const fech& f : {v.fechD, v.fechH})
    if (f.dia != 0 || f.mes != 0 || f.anio != 0) return true;
  // Two fields rest at a value other than zero: canthast at its default limit and tmovs[0] at the
  // mark for every type.
  return (v.tipo != 'C' && v.tipo != 'F') || v.status != 0 || v.almacen != 0 || v.byteHost2 != 0 ||
         v.existencias != 0 || v.cantidad != 0 || v.canthast != kCantHastaDef ||
         v.tmovs[0] != kTmovsTodos;
}

// The filtered and sorted reads of the engine tables.
#include "base/motor/filtro_sql.h"

#include <cstring>

#include "base/motor/sql_comun.h"
#include "base/texts.h"
#include "platform/path.h"

namespace motor {
namespace {

// Builds one SELECT from an array of conditions. ArmaStrQuery sets the field types, picks the
// second table and writes the column list, AddFiltros adds the WHERE part, and ArmaStrQuery ends
// with the order. Values travel only as parameters, pushed in the same order as their "?" in the
// text, while names are looked up in the table or pass NombreValido before they are quoted. A
// failure returns at once and can leave the output half built, so it is usable only after kOk.
std::string Calificada(std::string_view tabla, std::string_view columna) { return Cita(tabla) + "." + Cita(columna); }

bool UnCaracter(short t) { return t == 1 || t == 15 || t == 16 || t == 17 || t == 34; }
bool EsTexto(short t) { return t == 2 || (t >= 18 && t <= 21) || t == 23 || t == 24 || t == 31 || t == 33; }
bool EsNumero(short t) { return (t >= 4 && t <= 14) || t == 22 || t == 30 || t == 32 || t == 35 || t == 36; }

// The native length of a number or date type.
int LongitudNativa(short t) {
  // A condition carries no length for its value, so it follows from the type; types not listed
  // here, such as 9 and 22, are read as eight bytes.
  switch (t) {
    case 3:
      return 3;
    case 4:
    case 6:
      return 1;
    case 5:
    case 7:
      return 2;
    case 8:
    case 35:
    case 36:
      return 4;
    default:
      return 8;
  }
}

// exacto receives the table's own spelling, because a quoted SQL name may be case-sensitive while
// callers may write the field in another case. It is left alone when nothing matches.
const Columna* ColumnaDe(const DefTabla& t, std::string_view nombre, std::string& exacto) {
  for (const Columna& c : t.columnas)
    if (plat::EqualNoCase(c.nombre, nombre)) {
      exacto = c.nombre;
      return &c;
    }
  return nullptr;
}

// One pattern token: a literal byte, or a wildcard.
enum class Comodin : std::uint8_t { kNo, kUno, kVarios, kPregunta };
struct Pieza {
  Comodin c;
  char byte;
};

}  // namespace

void AsignaTipoCampos(DAT_FILTRO* filtros, short n, std::span<const CampoBDE> campos) {
  for (short i = 0; i < n; ++i) {
    if (!filtros[i].campo) continue;
    for (const CampoBDE& c : campos)
      if (plat::EqualNoCase(c.nombre, filtros[i].campo)) {
        filtros[i].tipo = c.tipo;
        break;
      }
  }
}

const char* DameOperador(E_OPERADOR op) {
  switch (op) {
    case OP_IGUAL:
      return "=";
    case OP_MENOR:
      return "<";
    case OP_MAYOR:
      return ">";
    case OP_MENOR_IGUAL:
      return "<=";
    case OP_MAYOR_IGUAL:
      return ">=";
    case OP_LIKE:
      return "LIKE";
    case OP_IN:
      return "IN";
  }
  return nullptr;
}

const char* DameOperadorUnion(const DAT_FILTRO* filtros, short i) {
  if (i <= 0 || !filtros[i].o) return "AND";
  const DAT_FILTRO& a = filtros[i - 1];
  const DAT_FILTRO& b = filtros[i];
  return a.activo && a.campo && b.campo && std::strcmp(a.campo, b.campo) == 0 ? "OR" : "AND";
}

std::string FormateaValor(std::string_view valor) {
  std::vector<Pieza> p;
  p.reserve(valor.size());
  for (char c : valor) p.push_back({c == '?' ? Comodin::kPregunta : Comodin::kNo, c});
  std::size_t ultima = p.size();
  for (std::size_t i = p.size(); i-- > 0;)
    if (p[i].c == Comodin::kPregunta) {
      ultima = i;
      break;
    }
  if (ultima < p.size()) {
    p[ultima].c = Comodin::kUno;
    bool marca = false;
    for (std::size_t i = ultima; i-- > 0;) {
      if (p[i].c != Comodin::kPregunta) continue;
      const Comodin sig = i + 1 < p.size() ? p[i + 1].c : Comodin::kNo;
      if (!marca && sig == Comodin::kUno) {
        p[i].c = Comodin::kVarios;
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        marca = true;
      } else if (marca && sig == Comodin::kVarios) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        p[i].c = Comodin::kUno;
      }
    }
  }
  std::string out;
  out.reserve(p.size() * 2);
  for (const Pieza& x : p) {
    switch (x.c) {
      case Comodin::kUno:
        out += '_';
        break;
      case Comodin::kVarios:
        out += '%';
        break;
      default:
        // No kPregunta is left by now, so this branch sees literals only; the backslash is escaped
        // too because it is the escape character.
        if (x.byte == '%' || x.byte == '_' || x.byte == '\\') out += '\\';
        out += x.byte;
        break;
    }
  }
  return out;
}

short DameValor(const DAT_FILTRO& f, int lonCampo, Parametro& out) {
  out = Parametro{};
  if (!f.valor) return kValorInvalido;
  const char* v = static_cast<const char*>(f.valor);
  if (UnCaracter(f.tipo) || EsTexto(f.tipo)) {
    out.tipo = TipoColumna::kTexto;
    // One byte is copied without looking for a NUL, since a one-character value need not have one.
    if (UnCaracter(f.tipo))
      out.valor.bytes.assign(v, 1);
    else
      out.valor.bytes.assign(v);
    if (f.oper == OP_LIKE) {
      // A pattern is not filled, as gex_like drops the stored text's trailing blanks. Other
      // operators compare whole fields: "GARCIA" in a field of 12 gets six blanks.
      out.valor.bytes = FormateaValor(out.valor.bytes);
    } else if (lonCampo > 0 && out.valor.bytes.size() < static_cast<std::size_t>(lonCampo)) {
      out.valor.bytes.resize(static_cast<std::size_t>(lonCampo), ' ');
    }
    return kOk;
  }
  if (f.oper == OP_LIKE || !(f.tipo == 3 || EsNumero(f.tipo))) return kValorInvalido;
  // The value is decoded as if it were a stored field, so both sides of the comparison have the
  // same form, and a NaN is refused here as well.
  CampoBDE c;
  c.tipo = f.tipo;
  c.longitud = static_cast<short>(LongitudNativa(f.tipo));
  if (!ColumnaDeCampo(c.tipo, out.tipo)) return kValorInvalido;
  return CampoAValor(c, reinterpret_cast<const unsigned char*>(v), out.valor);
}

short AddFiltros(const DefTabla& tabla, std::span<const CampoBDE> campos, DAT_FILTRO* filtros, short n,
                 const std::string& t2, ConsultaArmada& out) {
  const std::string& t = tabla.nombre;
  short unida = -1;
  for (short i = 0; i < n && unida < 0 && !t2.empty(); ++i)
    if (filtros[i].tabla2 && *filtros[i].tabla2) unida = i;
  std::vector<std::string> partes;  // the WHERE pieces joined with AND
  if (unida >= 0) {
    // The join: the condition's field equals the second table's field of
    // the condition before it.
    std::string col;
    // The join is written even when its condition is inactive: ArmaStrQuery has already put the
    // second table in FROM, and without this equality every row would pair with every other. The
    // second table's columns are not known here, so its field name gets only NombreValido.
    if (unida == 0 || !filtros[unida].campo || !filtros[unida - 1].campo ||
        !ColumnaDe(tabla, filtros[unida].campo, col) || !NombreValido(filtros[unida - 1].campo))
      return kSqlInvalido;
    partes.push_back(Calificada(t, col) + " = " + Calificada(t2, filtros[unida - 1].campo));
  }
  std::string grupo;
  int enGrupo = 0;
  // AND binds tighter than OR in SQL, so a group of two or more needs the parentheses.
  auto cierraGrupo = [&] {
    if (enGrupo > 0) partes.push_back(enGrupo > 1 ? "(" + grupo + ")" : grupo);
    grupo.clear();
    enGrupo = 0;
  };
  for (short i = 0; i < n; ++i) {
    DAT_FILTRO& f = filtros[i];
    // The old fragment goes first, so an array can be used again and an inactive condition ends
    // with none. On entry texto must be null or come from VelStrDup.
    VelFarFree(f.texto);
    f.texto = nullptr;
    if (!f.activo) continue;
    const char* op = DameOperador(f.oper);
    if (!op || !f.campo) return kSqlInvalido;
    const bool enSegunda = f.tabla2 && *f.tabla2;
    if (enSegunda && !plat::EqualNoCase(f.tabla2, t2)) return kSqlInvalido;  // one second table
    std::string col;
    int lon = 0;
    if (enSegunda) {
      if (!NombreValido(f.campo)) return kSqlInvalido;
      col = f.campo;
    } else if (!ColumnaDe(tabla, f.campo, col)) {
      return kSqlInvalido;
    }
    // lon stays 0 when campos has no field of this name, and DameValor then binds the text
    // unfilled.
    for (const CampoBDE& c : campos)
      if (plat::EqualNoCase(c.nombre, f.campo)) lon = c.longitud;
    Parametro p;
    if (const short r = DameValor(f, lon, p); r != kOk) return r;
    const std::string nombre = Calificada(enSegunda ? t2 : t, col);
    std::string frag;
    if (f.oper == OP_LIKE)
      frag = "gex_like(" + nombre + ", ?)";
    else if (f.oper == OP_IN)
      frag = nombre + " IN (?)";
    else
      frag = nombre + " " + op + " ?";
    out.parametros.push_back(std::move(p));
    f.texto = VelStrDup(frag.c_str());
    // With A, B (or flag) and C on another field, B extends the open group to "A OR B"; C closes
    // it as "(A OR B)" and starts its own, which the call after the loop closes.
    if (std::strcmp(DameOperadorUnion(filtros, i), "OR") == 0 && enGrupo > 0) {
      grupo += " OR " + frag;
      ++enGrupo;
    } else {
      cierraGrupo();
      grupo = frag;
      enGrupo = 1;
    }
  }
  cierraGrupo();
  for (std::size_t i = 0; i < partes.size(); ++i) out.texto += (i ? " AND " : " WHERE ") + partes[i];

  return kOk;
}

short ArmaStrQuery(const DefTabla& tabla, std::span<const CampoBDE> campos, DAT_FILTRO* filtros, short n,
                   const char* orden, ConsultaArmada& out) {
  out = ConsultaArmada{};
  if (!NombreValido(tabla.nombre) || !tabla.conNumReg || n < 0 || (n > 0 && !filtros)) return kSqlInvalido;
  // Types must be set before AddFiltros, because DameValor reads the value by its type.
  AsignaTipoCampos(filtros, n, campos);
  const std::string& t = tabla.nombre;

  // The second table: the first condition that names one.
  short unida = -1;
  for (short i = 0; i < n && unida < 0; ++i)
    if (filtros[i].tabla2 && *filtros[i].tabla2) unida = i;
  std::string t2;
  if (unida >= 0) {
    t2 = filtros[unida].tabla2;
    // The tables get no aliases in FROM, so a table joined to itself would have ambiguous column
    // names.
    if (!NombreValido(t2) || plat::EqualNoCase(t2, t)) return kSqlInvalido;
  }

  out.texto = "SELECT " + Calificada(t, "NUM_REG");
  // One type is pushed for each selected column, in the same order, so the two lists must change
  // together.
  out.tipos.push_back(TipoColumna::kEntero32);
  for (const Columna& c : tabla.columnas) {
    out.texto += ", " + Calificada(t, c.nombre);
    out.tipos.push_back(c.tipo);
  }
  out.texto += " FROM " + Cita(t);
  if (!t2.empty()) out.texto += ", " + Cita(t2);

  if (const short r = AddFiltros(tabla, campos, filtros, n, t2, out); r != kOk) return r;

  out.texto += " ORDER BY ";
  if (orden && *orden) {
    std::string col;
    if (!ColumnaDe(tabla, orden, col)) return kSqlInvalido;
    out.texto += Calificada(t, col) + " ASC, ";
  }
  // The record number breaks ties, so equal rows come in the same order on every backend.
  out.texto += Calificada(t, "NUM_REG") + " ASC";
  return kOk;
}

}  // namespace motor

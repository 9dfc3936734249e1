// Fuzz target: conditions of any kind made into the SELECT of an engine table.
// The query answers 0, kSqlInvalido or kValorInvalido; a query made holds one
// "?" for each parameter and no text of its own outside its quoted names, and
// every quoted name is the table's or one of its columns: no value and no
// name from the conditions ever becomes SQL text.
//
// Input: the order column (byte 0), then conditions of 3 bytes (field,
// operator, flags: 1 active, 2 joined with OR) and 24 bytes of value each; a
// field past the table's takes its name from the value.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/motor/filtro_sql.h"
#include "base/texts.h"

namespace {

constexpr int kMaxCondiciones = 8;
constexpr size_t kCondicion = 3 + 24;

const std::vector<motor::CampoBDE> kCampos = {
    {"CCLIE", 2, 5, 0}, {"NOMBRE", 2, 12, 5}, {"TIPO", 1, 1, 17}, {"FECHA", 3, 3, 18},
    {"SALDO", 9, 8, 21}, {"DIAS", 7, 2, 29},  {"NUM", 35, 4, 31},
};

motor::DefTabla Definicion() {
  motor::DefTabla d;
  d.nombre = "CLIE01";
  for (const motor::CampoBDE& c : kCampos) {
    motor::Columna col;
    col.nombre = c.nombre;
    motor::ColumnaDeCampo(c.tipo, col.tipo);
    col.longitud = static_cast<std::uint16_t>(c.longitud);
    d.columnas.push_back(col);
  }
  return d;
}

bool NombreConocido(const std::string& n) {
  if (n == "CLIE01" || n == "NUM_REG") return true;
  for (const motor::CampoBDE& c : kCampos)
    if (n == c.nombre) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const motor::DefTabla tabla = Definicion();
  const int n = static_cast<int>(std::min<size_t>((size - 1) / kCondicion, kMaxCondiciones));
  char campos[kMaxCondiciones][25];
  unsigned char valores[kMaxCondiciones][25];
  DAT_FILTRO f[kMaxCondiciones];
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = data + 1 + size_t(i) * kCondicion;
    std::memcpy(valores[i], p + 3, 24);
    valores[i][24] = 0;
    const size_t c = p[0] % (kCampos.size() + 1);
    if (c < kCampos.size())
      std::snprintf(campos[i], sizeof campos[i], "%s", kCampos[c].nombre.c_str());
    else
      std::snprintf(campos[i], sizeof campos[i], "%s", reinterpret_cast<const char*>(valores[i]));
    f[i] = DAT_FILTRO{campos[i], nullptr, nullptr, static_cast<E_OPERADOR>(p[1] % 8), 0, valores[i],
                      static_cast<unsigned char>(p[2] & 1), static_cast<unsigned char>((p[2] >> 1) & 1)};
  }
  motor::AsignaTipoCampos(f, static_cast<short>(n), kCampos);
  const size_t o = data[0] % (kCampos.size() + 1);
  motor::ConsultaArmada q;
  const short r = motor::ArmaStrQuery(tabla, kCampos, f, static_cast<short>(n),
                                      o < kCampos.size() ? kCampos[o].nombre.c_str() : nullptr, q);
  for (int i = 0; i < n; ++i) VelFarFree(f[i].texto);
  if (r != 0 && r != motor::kSqlInvalido && r != motor::kValorInvalido) __builtin_trap();
  if (r != 0) return 0;
  if (q.texto.rfind("SELECT ", 0) != 0) __builtin_trap();
  size_t marcas = 0;
  for (size_t i = 0; i < q.texto.size(); ++i) {
    const char ch = q.texto[i];
    if (ch == '?') ++marcas;
    if (ch == '\'' || ch == ';' || ch == '\0') __builtin_trap();
    if (ch == '"') {
      const size_t fin = q.texto.find('"', i + 1);
      if (fin == std::string::npos || !NombreConocido(q.texto.substr(i + 1, fin - i - 1))) __builtin_trap();
      i = fin;
    }
  }
  if (marcas != q.parametros.size()) __builtin_trap();
  return 0;
}

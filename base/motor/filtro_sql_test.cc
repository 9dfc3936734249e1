// Filtered and sorted reads on both backends: each case's rows, in order,
// equal a plain C++ filter and sort of the same records; hostile values
// select exactly their rows and change nothing.
#include "base/motor/filtro_sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/fech.h"
#include "base/motor/modulo_pg.h"
#include "base/motor/sqlite_motor.h"
#include "base/texts.h"
#include "testing/like_prueba.h"
#include "testing/servidor_pg.h"
#include "testing/test_dir.h"

namespace motor {
namespace {

// The table: fields as the dictionary gives them (type, length).
const std::vector<CampoBDE> kCampos = {
    {"CCLIE", 2, 5, 0},   {"NOMBRE", 2, 12, 5}, {"TIPO", 1, 1, 17},   {"FECHA", 3, 3, 18},
    {"SALDO", 9, 8, 21},  {"DIAS", 7, 2, 29},   {"NUM", 35, 4, 31},
};
// Positions in kCampos and in Fila::valores alike, so this order must follow that of kCampos.
enum { kClave, kNombre, kTipo, kFecha, kSaldo, kDias, kNum };

// Column types come from ColumnaDeCampo, the same mapping DameValor uses for the parameters, so
// columns and bound values agree in type.
DefTabla Definicion() {
  DefTabla d;
  d.nombre = "CLIE01";
  for (const CampoBDE& c : kCampos) {
    Columna col;
    col.nombre = c.nombre;
    ColumnaDeCampo(c.tipo, col.tipo);
    col.longitud = static_cast<std::uint16_t>(c.longitud);
    d.columnas.push_back(col);
  }
  return d;
}

// Fills with blanks up to lon, the form in which the table holds a text; a longer text would be
// cut.
std::string Texto(std::string s, std::size_t lon) {
  s.resize(lon, ' ');
  return s;
}
// Packs year offset, month and day from the highest byte down, so comparing integers compares
// dates: 31/12/2019 is 119, 12, 31, that is 0x770C1F. The year 2155 gives 255, the most one byte
// holds.
std::int64_t Fecha(int d, int m, int a) { return std::int64_t{a - 1900} << 16 | m << 8 | d; }

// The records, hostile values among them.
std::vector<Fila> Filas() {
  struct R {
    const char* clave;
    std::string nombre;
    char tipo;
    std::int64_t fecha;
    double saldo;
    int dias;
    std::int64_t num;
  };
  // Several rows come in pairs that differ only where a mistake would show. "50%" and "50X" part a
  // literal % from a wildcard, "A_B" and "AXB" do so for the underscore, and customers 1 and 13
  // share name, date and balance, so only the record number orders them. 4000000000 does not fit a
  // signed 32-bit integer, and customer 10 bears the name of a column.
  const std::vector<R> rs = {
      {"    1", "GARCIA", 'A', Fecha(1, 1, 2020), 10.5, 30, 1},
      {"    2", "GARCIA LOPEZ", 'B', Fecha(2, 1, 2020), -3.25, -1, 2},
      {"    3", "'\";--", 'A', Fecha(31, 12, 2019), 0, 0, 3},
      {"    4", "50%", 'C', Fecha(1, 2, 2021), 1e9, 365, 4000000000LL},
      {"    5", "50X", 'C', Fecha(1, 2, 2021), 1e9, 365, 5},
      {"    6", "A_B", 'A', Fecha(15, 6, 2022), 7, 7, 6},
      {"    7", "AXB", 'B', Fecha(15, 6, 2022), 7, 7, 7},
      {"    8", "C\\D", 'B', Fecha(1, 1, 2000), 0.1, 1, 8},
      {"    9", "\xFF\xFF", 'D', Fecha(1, 1, 2155), 2, 2, 9},
      {"   10", "NOMBRE", 'A', Fecha(1, 1, 1900), 3, 3, 10},
      {"   11", "\xD1" "ANDU", 'B', 0, 4, 4, 11},
      {"   12", "nandu", 'B', Fecha(9, 9, 2009), 4, 4, 12},
      {"   13", "GARCIA", 'A', Fecha(1, 1, 2020), 10.5, 30, 13},
      {"   14", "", 'A', Fecha(1, 1, 2020), 0, 0, 14},
      {"   15", "ZZ", '\'', Fecha(1, 1, 2020), 0, 0, 15},
  };
  std::vector<Fila> out;
  std::uint32_t n = 1;
  for (const R& r : rs) {
    Fila f;
    // Numbers run 3, 6, 9 and so on, so customer 7 is record 21 and customer 13 is record 39; the
    // join test below counts on this.
    f.numReg = n++ * 3;  // record numbers not in key order
    f.valores.resize(kCampos.size());
    f.valores[kClave].bytes = r.clave;
    f.valores[kNombre].bytes = Texto(r.nombre, 12);
    f.valores[kTipo].bytes = std::string(1, r.tipo);
    f.valores[kFecha].entero = r.fecha;
    f.valores[kSaldo].real = r.saldo;
    f.valores[kDias].entero = r.dias;
    f.valores[kNum].entero = r.num;
    out.push_back(std::move(f));
  }
  return out;
}

// ---- The reference: the conditions evaluated in C++ ----------------------------

struct Cond {
  // An index into kCampos; Corre turns it into the name.
  int campo;
  E_OPERADOR op;
  std::string valor;  // native bytes (texts: the text)
  bool activo = true;
  bool o = false;
};

// The native value as a Valor, as the table stores it.
Valor Nativo(int campo, const std::string& v) {
  Valor out;
  const CampoBDE& c = kCampos[static_cast<std::size_t>(campo)];
  // A text is filled to the field's length, as DameValor does for the query; otherwise "GARCIA"
  // would never equal the stored twelve bytes.
  if (c.tipo == 2) {
    out.bytes = Texto(v, static_cast<std::size_t>(c.longitud));
  } else if (c.tipo == 1) {
    out.bytes = v.substr(0, 1);
  } else {
    // Numbers and dates go through the codec itself. A failure is recorded by EXPECT_EQ, but the
    // comparison goes on with whatever out holds.
    EXPECT_EQ(CampoAValor(c, reinterpret_cast<const unsigned char*>(v.data()), out), kOk);
  }
  return out;
}

// Gives -1, 0 or 1. std::string compares its bytes as unsigned, so 0xFF sorts after every letter,
// and the backends have to order texts the same way to pass. Type 9 is the one field held in real;
// dates and integers are in entero.
int Compara(int campo, const Valor& a, const Valor& b) {
  const CampoBDE& c = kCampos[static_cast<std::size_t>(campo)];
  if (c.tipo == 1 || c.tipo == 2) return a.bytes < b.bytes ? -1 : a.bytes > b.bytes ? 1 : 0;
  if (c.tipo == 9) return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
  return a.entero < b.entero ? -1 : a.entero > b.entero ? 1 : 0;
}

bool Cumple(const Fila& f, const Cond& c) {
  const Valor& v = f.valores[static_cast<std::size_t>(c.campo)];
  // The pattern comes from the same FormateaValor the query uses, so a mistake there would show on
  // neither side; FormateaValorTest checks the patterns against literals.
  if (c.op == OP_LIKE) return prueba::Like(v.bytes, FormateaValor(c.valor));
  const int r = Compara(c.campo, v, Nativo(c.campo, c.valor));
  switch (c.op) {
    case OP_IGUAL:
    case OP_IN:
      return r == 0;
    case OP_MENOR:
      return r < 0;
    case OP_MAYOR:
      return r > 0;
    case OP_MENOR_IGUAL:
      return r <= 0;
    case OP_MAYOR_IGUAL:
      return r >= 0;
    default:
      return false;
  }
}

// Groups joined by OR (a condition with the or flag after an active one on
// the same field), groups joined by AND.
std::vector<std::uint32_t> Referencia(const std::vector<Fila>& filas, const std::vector<Cond>& conds, int orden) {
  std::vector<const Fila*> pasan;
  for (const Fila& f : filas) {
    bool todo = true, grupo = false;
    bool hayGrupo = false;
    for (std::size_t i = 0; i < conds.size(); ++i) {
      const Cond& c = conds[i];
      if (!c.activo) continue;
      // The condition just before in the array counts, even an inactive one. In A, inactive B, C
      // with the or flag, C therefore opens a new group, and no row can be both A and C.
      const bool une = c.o && i > 0 && conds[i - 1].activo && conds[i - 1].campo == c.campo;
      if (une && hayGrupo) {
        grupo = grupo || Cumple(f, c);
      } else {
        if (hayGrupo) todo = todo && grupo;
        grupo = Cumple(f, c);
        hayGrupo = true;
      }
    }
    // The last group is still open when the loop ends; with no active condition there is none and
    // every row passes.
    if (hayGrupo) todo = todo && grupo;
    if (todo) pasan.push_back(&f);
  }
  // Record numbers are unique, so this order leaves no ties and matches the query's final NUM_REG;
  // a negative orden sorts by that number alone.
  std::stable_sort(pasan.begin(), pasan.end(), [&](const Fila* a, const Fila* b) {
    if (orden >= 0) {
      const int r = Compara(orden, a->valores[static_cast<std::size_t>(orden)], b->valores[static_cast<std::size_t>(orden)]);
      if (r != 0) return r < 0;
    }
    return a->numReg < b->numReg;
  });
  std::vector<std::uint32_t> out;
  for (const Fila* f : pasan) out.push_back(f->numReg);
  return out;
}

// The bytes are copied from memory in the machine's own order, which is how a condition's value is
// handed over.
std::string Doble(double d) { return std::string(reinterpret_cast<const char*>(&d), 8); }
std::string Corto(std::int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// Gives the three native bytes, day first, not the packed integer of Fecha: 31/12/2019 is 1F 0C 77
// here.
std::string DeFecha(int d, int m, int a) {
  const fech f{static_cast<std::int8_t>(d), static_cast<std::int8_t>(m), static_cast<std::uint8_t>(a - 1900)};
  return std::string(reinterpret_cast<const char*>(&f), 3);
}

struct Caso {
  const char* que;
  std::vector<Cond> conds;
  // An index into kCampos; -1 asks for no order column, which leaves record number order.
  int orden = -1;
};

const std::vector<Caso>& Casos() {
  static const std::vector<Caso> casos = {
      {"sin condiciones", {}},
      {"sin condiciones, ordenado por nombre", {}, kNombre},
      {"igual a un texto", {{kNombre, OP_IGUAL, "GARCIA"}}},
      {"texto menor, ordenado", {{kNombre, OP_MENOR, "B"}}, kNombre},
      {"texto mayor o igual", {{kNombre, OP_MAYOR_IGUAL, "GARCIA L"}}, kNombre},
      {"LIKE con ??", {{kNombre, OP_LIKE, "GARCIA??"}}},
      {"LIKE con ? sueltos", {{kNombre, OP_LIKE, "A?B"}}},
      {"LIKE sin comodines es exacto", {{kNombre, OP_LIKE, "GARCIA"}}},
      {"LIKE de un % literal", {{kNombre, OP_LIKE, "50%"}}},
      {"LIKE de un _ literal", {{kNombre, OP_LIKE, "A_B"}}},
      {"LIKE de una \\ literal", {{kNombre, OP_LIKE, "C\\D"}}},
      {"LIKE de bytes altos", {{kNombre, OP_LIKE, "\xD1?????"}}},
      {"comillas y comentario", {{kNombre, OP_IGUAL, "'\";--"}}},
      {"comillas en LIKE", {{kNombre, OP_LIKE, "'\"??"}}},
      {"byte 0xFF", {{kNombre, OP_IGUAL, "\xFF\xFF"}}},
      {"el nombre de una columna", {{kNombre, OP_IGUAL, "NOMBRE"}}},
      {"un caracter", {{kTipo, OP_IGUAL, "B"}}, kClave},
      {"un apostrofo", {{kTipo, OP_IGUAL, "'"}}},
      {"fecha desde", {{kFecha, OP_MAYOR_IGUAL, DeFecha(1, 1, 2020)}}, kFecha},
      {"fecha anterior", {{kFecha, OP_MENOR, DeFecha(1, 1, 2020)}}, kFecha},
      {"doble igual", {{kSaldo, OP_IGUAL, Doble(10.5)}}},
      {"doble menor, ordenado", {{kSaldo, OP_MENOR, Doble(4)}}, kSaldo},
      {"entero con signo", {{kDias, OP_MENOR_IGUAL, Corto(0)}}, kDias},
      {"sin signo de 32 bits", {{kNum, OP_MAYOR, U32(3000000000u)}}},
      {"IN de un valor", {{kTipo, OP_IN, "C"}}},
      {"dos condiciones AND", {{kNombre, OP_LIKE, "GARCIA??"}, {kTipo, OP_IGUAL, "A"}}},
      {"OR en el mismo campo",
       {{kNombre, OP_IGUAL, "50X"}, {kNombre, OP_IGUAL, "AXB", true, true}}},
      // Without parentheses this would read "A OR (B AND C)".
      {"OR agrupado antes de un AND",
       {{kTipo, OP_IGUAL, "A"}, {kTipo, OP_IGUAL, "B", true, true}, {kSaldo, OP_IGUAL, Doble(7)}}},
      {"OR agrupado despues de un AND",
       {{kSaldo, OP_MAYOR, Doble(1)}, {kTipo, OP_IGUAL, "A"}, {kTipo, OP_IGUAL, "C", true, true}}, kNombre},
      {"OR sin el mismo campo es AND", {{kTipo, OP_IGUAL, "A"}, {kNombre, OP_IGUAL, "GARCIA", true, true}}},
      {"inactiva entre dos del mismo campo",
       {{kTipo, OP_IGUAL, "A"}, {kTipo, OP_IGUAL, "B", false, true}, {kTipo, OP_IGUAL, "C", true, true}}},
      {"todas inactivas", {{kTipo, OP_IGUAL, "A", false}, {kNombre, OP_IGUAL, "X", false}}},
  };
  return casos;
}

// ---- The backends ---------------------------------------------------------------

struct Backend {
  const char* nombre;
  bool servidor;
};
// GoogleTest finds this by its name and argument type and prints the backend's name instead of the
// raw bytes of the struct.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.nombre; }

// Gives each test a database of its own with CLIE01 filled from Filas, on the backend named by the
// parameter. filas_ keeps the same records in memory for the reference, and Corre takes a list of
// Cond through ArmaStrQuery and Consulta to record numbers.
class FiltroSqlTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam().servidor) {
      GEX_SERVIDOR_PG(srv);
      ConexionPg datos;
      datos.conexion = srv.Conexion();
      // The counter gives each PostgreSQL test its own schema name, filtro1, filtro2 and so on, so
      // that creating CLIE01 does not meet the table of an earlier test.
      datos.esquema = "filtro" + std::to_string(++esquemas_);
      const FnAbreBasePg abre = ModuloPg();
      ASSERT_NE(abre, nullptr);
      ASSERT_EQ(abre(datos, base_), kOk);
    } else {
      ASSERT_EQ(AbreBaseSqlite(dir_.path(), base_), kOk);
    }
    ASSERT_EQ(base_->CreaTabla(Definicion(), {}), kOk);
    ASSERT_EQ(base_->AbreTabla("CLIE01", {}, tabla_), kOk);
    filas_ = Filas();
    for (const Fila& f : filas_) ASSERT_EQ(tabla_->Inserta(f), kOk);
  }

  // The rows of the query for conds, or the failure.
  short Corre(const std::vector<Cond>& conds, int orden, std::vector<std::uint32_t>& out, std::string* texto = nullptr) {
    out.clear();
    // DAT_FILTRO holds bare pointers, so valores, nombres and ord own the bytes and must stay
    // alive and unchanged until ArmaStrQuery returns. All vectors get their full size first,
    // because growing them later could move the strings pointed to.
    std::vector<DAT_FILTRO> f(conds.size());
    std::vector<std::string> valores(conds.size());
    std::vector<std::string> nombres(conds.size());
    for (std::size_t i = 0; i < conds.size(); ++i) {
      valores[i] = conds[i].valor;
      nombres[i] = kCampos[static_cast<std::size_t>(conds[i].campo)].nombre;
      // The type is left at 0, so a case can work only if AsignaTipoCampos fills it in. data()
      // ends in a NUL, which is where DameValor stops reading a text.
      f[i] = DAT_FILTRO{nombres[i].data(), nullptr, nullptr, conds[i].op, 0, valores[i].data(),
                        static_cast<unsigned char>(conds[i].activo), static_cast<unsigned char>(conds[i].o)};
    }
    ConsultaArmada q;
    const std::string ord = orden >= 0 ? kCampos[static_cast<std::size_t>(orden)].nombre : "";
    const short r = ArmaStrQuery(tabla_->Definicion(), kCampos, f.data(), static_cast<short>(f.size()),
                                 orden >= 0 ? ord.c_str() : nullptr, q);
    // Freed before the result is looked at, because a query that fails at a later condition has
    // already given fragments to the earlier ones.
    for (DAT_FILTRO& x : f) VelFarFree(x.texto);
    if (r != kOk) return r;
    if (texto) *texto = q.texto;
    std::unique_ptr<Resultado> res;
    if (const short e = base_->Consulta(q.texto, q.parametros, q.tipos, res); e != kOk) return e;
    Fila fila;
    short e;
    while ((e = res->Siguiente(fila)) == kOk) out.push_back(static_cast<std::uint32_t>(fila.valores[0].entero));
    // kFin is the normal end of the rows; another code is a read error and goes back to the test,
    // so a short list cannot pass as complete.
    return e == kFin ? kOk : e;
  }

  static int esquemas_;
  // Members are destroyed in reverse order, so the table and then this reference to the database
  // go before the directory that holds the files.
  TestDir dir_;
  std::shared_ptr<Base> base_;
  std::unique_ptr<Tabla> tabla_;
  std::vector<Fila> filas_;
};
int FiltroSqlTest::esquemas_ = 0;

TEST_P(FiltroSqlTest, EveryCaseGivesTheRowsOfAPlainFilterAndSort) {
  for (const Caso& c : Casos()) {
    std::vector<std::uint32_t> filas;
    std::string texto;
    ASSERT_EQ(Corre(c.conds, c.orden, filas, &texto), kOk) << c.que;
    // Comparing the vectors checks the order as well as the set of rows; the SQL text is printed
    // when they differ.
    EXPECT_EQ(filas, Referencia(filas_, c.conds, c.orden)) << c.que << "\n" << texto;
  }
}

TEST_P(FiltroSqlTest, HostileValuesChangeNothing) {
  for (const Caso& c : Casos()) {
    std::vector<std::uint32_t> filas;
    // The rows are of no interest here, only that each query runs; the table is inspected
    // afterwards.
    ASSERT_EQ(Corre(c.conds, c.orden, filas), kOk) << c.que;
  }
  std::int64_t n = 0;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, static_cast<std::int64_t>(filas_.size()));
  // The count alone would miss a changed row, so each record is read back by its number and its
  // name compared.
  for (const Fila& f : filas_) {
    Fila leida;
    ASSERT_EQ(tabla_->Lee(f.numReg, leida), kOk);
    EXPECT_EQ(leida.valores[kNombre].bytes, f.valores[kNombre].bytes);
  }
}

TEST_P(FiltroSqlTest, WhatCannotBeExpressedFailsInsteadOfBeingDropped) {
  std::vector<std::uint32_t> filas;
  // The two fail in different places. LIKE on a number is refused by DameValor with
  // kValorInvalido, and operator 9 has no text in DameOperador, which gives kSqlInvalido; so the
  // check below only asks for something other than kOk.
  const struct {
    const char* que;
    std::vector<Cond> conds;
  } casos[] = {
      {"LIKE sobre un numero", {{kSaldo, OP_LIKE, Doble(1)}}},
      {"operador desconocido", {{kNombre, static_cast<E_OPERADOR>(9), "X"}}},
  };
  for (const auto& c : casos) EXPECT_NE(Corre(c.conds, -1, filas), kOk) << c.que;
  // A field no column has, an order column that is none, a bad join.
  ConsultaArmada q;
  char campo[] = "NOHAY", valor[] = "X", otra[] = "PROV01", ord[] = "NOHAY";
  DAT_FILTRO f{campo, nullptr, nullptr, OP_IGUAL, 2, valor, 1, 0};
  EXPECT_EQ(ArmaStrQuery(tabla_->Definicion(), kCampos, &f, 1, nullptr, q), kSqlInvalido);
  // No conditions with a null array is a valid call, so the order column is the only thing left to
  // refuse.
  EXPECT_EQ(ArmaStrQuery(tabla_->Definicion(), kCampos, nullptr, 0, ord, q), kSqlInvalido);
  char nombre[] = "NOMBRE";
  // The join stands first in the array, with no condition before it to name the second table's
  // field.
  DAT_FILTRO j{nombre, otra, nullptr, OP_IGUAL, 2, valor, 1, 0};
  EXPECT_EQ(ArmaStrQuery(tabla_->Definicion(), kCampos, &j, 1, nullptr, q), kSqlInvalido);
  VelFarFree(f.texto);
  VelFarFree(j.texto);
  // A value longer than any buffer of the old text is bound whole.
  const std::string largo(300, 'G');
  // The pattern is 300 letters and "%", far beyond the field's 12 bytes: the query must run and
  // simply find nothing.
  EXPECT_EQ(Corre({{kNombre, OP_LIKE, largo + "??"}}, -1, filas), kOk);
  EXPECT_TRUE(filas.empty());
}

TEST_P(FiltroSqlTest, AJoinWithASecondTableFiltersByBoth) {
  // ZONA01: a key and the customer it names. The join condition's field
  // (CCLIE) equals the second table's field of the condition before it
  // (NOMBRE); the join condition itself filters the second table.
  DefTabla z;
  z.nombre = "ZONA01";
  z.columnas = {{"CCLIE", TipoColumna::kTexto, 5}, {"NOMBRE", TipoColumna::kTexto, 12}};
  ASSERT_EQ(base_->CreaTabla(z, {}), kOk);
  std::unique_ptr<Tabla> zt;
  ASSERT_EQ(base_->AbreTabla("ZONA01", {}, zt), kOk);
  // The second text is a customer key of five bytes, inserted without filling to 12, because the
  // join compares it with CCLIE as stored.
  const std::pair<const char*, const char*> zonas[] = {{"    1", "    1"}, {"    2", "   13"}, {"    3", "    7"}};
  std::uint32_t n = 1;
  for (const auto& [k, c] : zonas) {
    Fila f;
    f.numReg = n++;
    f.valores.resize(2);
    f.valores[0].bytes = k;
    f.valores[1].bytes = c;
    ASSERT_EQ(zt->Inserta(f), kOk);
  }
  const struct {
    const char* nombre;
    const char* zona;
    std::vector<std::uint32_t> filas;
  } casos[] = {{"GARCIA??", "    1", {3}}, {"GARCIA??", "    2", {39}}, {"GARCIA??", "    3", {}}, {"A?B", "    3", {21}}};
  for (const auto& c : casos) {
    char campoNombre[] = "NOMBRE", campoClave[] = "CCLIE", zona[] = "ZONA01";
    std::string vNombre = c.nombre, vZona = c.zona;
    // The order matters: the second element joins CLIE01.CCLIE to ZONA01.NOMBRE, taking that name
    // from the first. The WHERE part is that equality, then gex_like on CLIE01.NOMBRE, then
    // ZONA01.CCLIE = ?, so the zone is the second parameter.
    DAT_FILTRO f[] = {{campoNombre, nullptr, nullptr, OP_LIKE, 0, vNombre.data(), 1, 0},
                      {campoClave, zona, nullptr, OP_IGUAL, 2, vZona.data(), 1, 0}};
    ConsultaArmada q;
    ASSERT_EQ(ArmaStrQuery(tabla_->Definicion(), kCampos, f, 2, nullptr, q), kOk);
    VelFarFree(f[0].texto);
    VelFarFree(f[1].texto);
    std::unique_ptr<Resultado> res;
    ASSERT_EQ(base_->Consulta(q.texto, q.parametros, q.tipos, res), kOk) << q.texto;
    std::vector<std::uint32_t> filas;
    Fila fila;
    while (res->Siguiente(fila) == kOk) filas.push_back(static_cast<std::uint32_t>(fila.valores[0].entero));
    EXPECT_EQ(filas, c.filas) << c.nombre << " " << c.zona << "\n" << q.texto;
  }
}

// Runs each TEST_P once per backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Motores, FiltroSqlTest,
                         testing::Values(Backend{"Sqlite", false}, Backend{"PostgreSQL", true}),
                         [](const testing::TestParamInfo<Backend>& i) { return std::string(i.param.nombre); });

TEST(FormateaValorTest, TurnsQuestionMarksIntoWildcardsAndEscapesLiterals) {
  // The right side is the pattern after C++ unescaping, so "50\\%" is five characters less one:
  // 50, a backslash and %. In "?_?" the typed underscore is escaped between two wildcards, which
  // gives _\__, and an empty value gives an empty pattern.
  const struct {
    const char* valor;
    const char* patron;
  } casos[] = {
      {"ABC", "ABC"},      {"AB??", "AB%"},     {"A?B??", "A_B%"},    {"?A?", "_A_"},
      {"A??B??", "A__B%"}, {"???", "%"},        {"?", "_"},           {"50%", "50\\%"},
      {"A_B?", "A\\_B_"},  {"C\\D??", "C\\\\D%"}, {"?_?", "_\\__"},  {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(FormateaValor(c.valor), c.patron) << c.valor;
}

}  // namespace
}  // namespace motor

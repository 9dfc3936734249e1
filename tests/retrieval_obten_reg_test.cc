// Retrieval over the program's data dictionary: the field descriptions the
// formulas compile against, and the rows built from a customer record.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "query/lee_campos.h"
#include "query/tabla.h"
#include "tests/retrieval_fixture.h"

namespace prueba {
namespace {

// Checks how the dictionary's query types and field descriptions are looked up, and how columns
// turn into the bytes of a row. The first tests ask the reader directly for tables and fields; the
// later ones build retrieval objects from a query, put a record into their buffer, from a file or
// by hand, and compare the row or column they write. Other tests cover queries that must fail to
// compile, positioning by record number, and the agreement of two ways to fill a column. All of
// them rely on the resources and descriptions loaded by the base fixture.
class LeeCamposTest : public DiccionarioTest {};

TEST_F(LeeCamposTest, FindsQueryTypesByNameWithoutCaseAndById) {
  LeeCampos lee(app_.get());
  ASSERT_TRUE(lee.InitArchivos(BaseLib::SubdirExe));
  EXPECT_EQ(lee.GetNumEntradas(), 14);
  // Starts at a value that is no valid position, so the 0 expected for the first type can only
  // come from the search.
  unsigned pos = 99;
  EXPECT_TRUE(lee.BuscaTabla("CLIENTES", pos));
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(lee.GetIdActual(), 21200);
  // The accented letter is the single byte 0xC9; the escape ends there because n is not a
  // hexadecimal digit.
  EXPECT_TRUE(lee.BuscaTabla("multialmac\xC9n", pos));
  EXPECT_EQ(pos, 13u);
  // The cast selects the search by id instead of the one by name.
  EXPECT_TRUE(lee.BuscaTabla(static_cast<short>(21205), pos));
  EXPECT_EQ(pos, 5u);
  EXPECT_FALSE(lee.BuscaTabla("Bancos", pos));
  EXPECT_FALSE(lee.BuscaTabla(static_cast<short>(21299), pos));
  ASSERT_TRUE(lee.LeeDescripcion());
  EXPECT_STREQ(lee.GetNombreTabla(9), "Facturas");
  // With 14 entries the positions run from 0 to 13, so 14 is the first one past the end and must
  // answer an empty text.
  EXPECT_STREQ(lee.GetNombreTabla(14), "");
}

TEST_F(LeeCamposTest, FieldOffsetsCountTheFieldsNotOffered) {
  LeeCampos lee(app_.get());
  ASSERT_TRUE(lee.InitArchivos(BaseLib::SubdirExe));
  unsigned pos = 0;
  ASSERT_TRUE(lee.BuscaTabla(static_cast<short>(21200), pos));
  ASSERT_TRUE(lee.LeeTabla(pos));
  EXPECT_STREQ(lee.GetNombre(), "Clientes");
  // This count includes the field that is not offered, so it is one more than GetNumCampos below.
  EXPECT_EQ(lee.GetNumCamposTabla(), 22);
  EXPECT_EQ(lee.GetIndice(), 0);
  EXPECT_EQ(lee.GetArchivo(), kClie);
  EXPECT_EQ(lee.GetIdDescripcion(), 21200);
  // Obser (4 bytes at 268) is not offered: 21 fields, Colonia still at 272.
  ASSERT_EQ(lee.GetNumCampos(), 21);
  // Here i indexes the offered fields only, while off is the place in the whole record. liga holds
  // the id of the table the field links to, or 0: the salesman field gives 21210.
  struct Campo {
    int i;
    const char* nombre;
    std::int16_t tipo, lon, off, liga;
  } campos[] = {
      {0, "<Clie-Clave>", 2, 5, 0, 0},        {2, "<Clie-Nombre>", 2, 60, 6, 0},
      {12, "<Clie-Dias_de_credito>", 7, 2, 230, 0}, {14, "<Clie-Vendedor>", 2, 5, 235, 21210},
      {15, "<Clie-Descuento>", 8, 4, 240, 0}, {19, "<Clie-Colonia>", 2, 20, 272, 0},
      {20, "<Clie-Fax>", 2, 25, 292, 0},
  };
  for (const Campo& c : campos) {
    const CampoDesc& d = lee.GetCampos()[c.i];
    EXPECT_STREQ(d.nombre, c.nombre);
    EXPECT_EQ(d.tipo, c.tipo) << c.nombre;
    EXPECT_EQ(d.tipo2, c.tipo) << c.nombre;
    EXPECT_EQ(d.lon, c.lon) << c.nombre;
    EXPECT_EQ(d.off, c.off) << c.nombre;
    EXPECT_EQ(d.liga, c.liga) << c.nombre;
  }
}

class ObtenRegTest : public DiccionarioTest {
 protected:
  // The retrieval object of the query over one customer record.
  struct Fila {
    std::unique_ptr<ObtenReg> o;
    char row[kLonRenglon];
  };
  // Writes a company of one customer, reads that record straight into the object's own buffer and
  // builds the row from it. The query must ask for compilation to succeed, since the row is built
  // from its formulas.
  static void Arma(Consulta& cns, const Cliente& cli, Fila& f) {
    Empresa e;
    e.Escribe({cli});
    VelDat d(e.dat.c_str(), kLonClie);
    ASSERT_EQ(d.Abre(VelFil::ModoCompartido), 0);
    f.o = std::make_unique<ObtenReg>(&cns, 1, 1, 0, nullptr, nullptr, 1);
    ASSERT_EQ(f.o->GetSucess(), 1) << f.o->DaError();
    // Escribe numbers records from 1, so the only customer is record 1.
    ASSERT_EQ(d.Lee(1, f.o->Registro(Posicion(kClie))), 0);
    d.Cierra(0);
    // The filler makes a byte that ArmaRegistro leaves unwritten show up as z in the comparisons,
    // where a zeroed buffer would hide it.
    std::memset(f.row, 'z', sizeof f.row);
    EXPECT_EQ(f.o->ArmaRegistro(f.row), 1);
  }
};

// The key has exactly the 5 characters that Escribe copies. The days are negative to show that the
// sign survives, and 2.25 and 1234.5 are exact in binary, so they can be compared for equality.
const Cliente kCliente = {"C0007", 'A', "RUIZ", -300, {5, 3, 101}, 2.25f, 1234.5, "CENTRO"};

TEST_F(ObtenRegTest, QueryWhoseEveryFormulaIsBlankDoesNotCompile) {
  Consulta cns({{"A", "", 2, 5}, {"B", "   ", 2, 5}});
  ObtenReg o(&cns, 1, 0, 0, nullptr, nullptr, 1);
  EXPECT_EQ(o.GetSucess(), 0);
  // Only the last argument differs from the object above: with 0 the formulas are not compiled, so
  // blank ones do not make it fail.
  ObtenReg sinCompilar(&cns, 1, 0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(sinCompilar.GetSucess(), 1);
}

TEST_F(ObtenRegTest, EveryQueryTypeReadsItsTablesAndCompiles) {
  LeeCampos lee(app_.get());
  ASSERT_TRUE(lee.InitArchivos(BaseLib::SubdirExe));
  ASSERT_TRUE(lee.LeeDescripcion());
  for (unsigned pos = 0; pos < static_cast<unsigned>(lee.GetNumEntradas()); ++pos) {
    unsigned p = 0;
    // The search also makes the type current, which is where GetIdActual takes the id given to the
    // query below.
    ASSERT_TRUE(lee.BuscaTabla(lee.GetNombreTabla(static_cast<int>(pos)), p));
    // The formula is a constant that names no field, so it suits whichever tables the type has.
    Consulta cns({{"Uno", "1", 9, 8, "#"}});
    cns.id = lee.GetIdActual();
    ObtenReg o(&cns, 1, 0, 0, nullptr, nullptr, 1);
    EXPECT_EQ(o.GetSucess(), 1) << cns.id << " " << o.DaError();
    ASSERT_GE(o.GetNumTablas(), 1);
    // Table 0 is the query's own; linked tables come after it.
    EXPECT_EQ(o.GetTablas()[0].recurso, cns.id);
    EXPECT_GT(o.GetTablas()[0].num_campos, 0) << cns.id;
  }
}

// One bad formula is enough to fail the whole query, even though column A is valid.
TEST_F(ObtenRegTest, FormulaNamingNoFieldDoesNotCompileAndSaysWhy) {
  Consulta cns({{"A", "<Clie-Nombre>", 2, 5}, {"B", "<Clie-Apodo>", 2, 5}});
  ObtenReg o(&cns, 1, 0, 0, nullptr, nullptr, 1);
  EXPECT_EQ(o.GetSucess(), 0);
  EXPECT_STRNE(o.DaError(), "");
}

TEST_F(ObtenRegTest, QueryTypeThatIsNotListedDoesNotCompile) {
  Consulta cns({{"A", "<Clie-Nombre>", 2, 5}});
  cns.id = 21299;
  ObtenReg o(&cns, 1, 0, 0, nullptr, nullptr, 1);
  EXPECT_EQ(o.GetSucess(), 0);
}

// A linked table is listed because a field links to it, but counts as used only when a formula
// reads one of its fields.
TEST_F(ObtenRegTest, FormulasTellWhichRelatedTablesTheyRead) {
  Consulta propia({{"A", "<Clie-Nombre>", 2, 5}});
  ObtenReg o1(&propia, 1, 0, 0, nullptr, nullptr, 1);
  ASSERT_EQ(o1.GetSucess(), 1);
  EXPECT_TRUE(o1.UsaTabla(0));
  EXPECT_FALSE(o1.UsaTabla(1));
  // The customer's salesman field links the salesman table (21210).
  ASSERT_EQ(o1.GetNumTablas(), 2);
  EXPECT_EQ(o1.GetTablas()[1].recurso, 21210);
  EXPECT_EQ(o1.GetTablas()[1].archivo, 30);

  Consulta ligada({{"A", "<Clie-Nombre>", 2, 5}, {"V", "<Vend-Nombre>", 2, 30}});
  ObtenReg o2(&ligada, 1, 0, 0, nullptr, nullptr, 1);
  ASSERT_EQ(o2.GetSucess(), 1) << o2.DaError();
  EXPECT_TRUE(o2.UsaTabla(1));
  // The customer type has two tables, so index 2 is past the last and answers false.
  EXPECT_FALSE(o2.UsaTabla(2));
}

TEST_F(ObtenRegTest, NumbersOfTipoDato7And8KeepTheTextColumnsAfterThemAligned) {
  Consulta cns({{"Dias", "<Clie-Dias_de_credito>", 7, 5},
                {"Nombre", "<Clie-Nombre>", 2, 6},
                {"Desc", "<Clie-Descuento>", 8, 3},
                {"Col", "<Clie-Colonia>", 2, 4},
                {"Saldo", "<Clie-Saldo>", 9, 8},
                {"Clave", "<Clie-Clave>", 2, 5}});
  Fila f;
  Arma(cns, kCliente, f);
  // Slots: 8 | 6 | 8 | 4 | 8 | 5, each followed by 0xFF.
  const int offs[] = {0, 9, 16, 25, 30, 39};
  for (short i = 0; i < 6; ++i) {
    short off = -1;
    EXPECT_EQ(f.o->DaCampo(i, f.row, off), f.row + offs[i]);
    EXPECT_EQ(off, offs[i]);
    // A slot's length is the distance to the next offset less the 0xFF byte, as in 9 - 0 - 1 = 8.
    // The last slot has no next offset, so its 5 is given.
    const int lon = i + 1 < 6 ? offs[i + 1] - offs[i] - 1 : 5;
    EXPECT_EQ(static_cast<unsigned char>(f.row[offs[i] + lon]), kFinCampo) << i;
  }
  std::int16_t dias = 0;
  // Slots follow one another without alignment, the double at offset 30 for one, so numbers are
  // copied out instead of read through a pointer.
  std::memcpy(&dias, f.row, 2);
  EXPECT_EQ(dias, -300);
  // The value fills 2 bytes of the 8-byte slot and the other 6 must be zero.
  EXPECT_EQ(std::string(f.row + 2, 6), std::string(6, '\0'));
  EXPECT_EQ(std::string(f.row + 9, 6), "RUIZ  ");  // the record's blanks
  float desc = 0;
  std::memcpy(&desc, f.row + 16, 4);
  EXPECT_EQ(desc, 2.25f);
  EXPECT_EQ(std::string(f.row + 25, 4), "CENT");
  double saldo = 0;
  std::memcpy(&saldo, f.row + 30, 8);
  EXPECT_EQ(saldo, 1234.5);
  EXPECT_EQ(std::string(f.row + 39, 5), "C0007");

  // Numeric columns take 8-byte slots in the retrieval's copy and in the
  // caller's query alike; their class is 0.
  const std::int16_t lons[] = {8, 6, 8, 4, 8, 5};
  const std::int16_t clases[] = {0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cns.columnas[i].lonCampo, lons[i]) << i;
    EXPECT_EQ(f.o->GetVarCns()->columnas[i].lonCampo, lons[i]) << i;
    EXPECT_EQ(f.o->GetTipo(static_cast<short>(i)), clases[i]) << i;
  }
}

TEST_F(ObtenRegTest, TextColumnsNeverCarryBytesPastAShortResult) {
  // A long text, then a short one through the same result buffer.
  Consulta cns({{"Nombre", "<Clie-Nombre>", 2, 20},
                {"St", "<Clie-Status>", 1, 6},
                {"Cte", "\"ab\"", 2, 6}});
  Cliente c = kCliente;
  c.nombre = "RODRIGUEZ DE LA SIERRA";
  Fila f;
  Arma(cns, c, f);
  EXPECT_EQ(std::string(f.row, 20), "RODRIGUEZ DE LA SIER");
  // The slot starts at 21, after 20 bytes of name and the 0xFF. The explicit length keeps the zero
  // bytes, which would otherwise end the expected text after the A.
  EXPECT_EQ(std::string(f.row + 21, 6), std::string("A\0\0\0\0\0", 6));
  EXPECT_EQ(std::string(f.row + 28, 6), std::string("ab\0\0\0\0", 6));
}

TEST_F(ObtenRegTest, ColumnWithoutFormulaIsEmptyAndTheOthersKeepTheirOwnFormulas) {
  Consulta cns({{"Nombre", "<Clie-Nombre>", 2, 4},
                {"Nada", "", 2, 3},
                {"Clave", "<Clie-Clave>", 2, 5}});
  Fila f;
  Arma(cns, kCliente, f);
  // The empty column keeps its 3 zero bytes and its 0xFF, so the key still starts at 9 and the row
  // takes 5 + 4 + 6 = 15 bytes. The literal is split because the C of the key would be read as
  // part of the hexadecimal escape.
  EXPECT_EQ(std::string(f.row, 15), std::string("RUIZ\xFF\0\0\0\xFF" "C0007\xFF", 15));
}

// A retrieval object that leaves a marker column to itself.
class ObtenRegMarca : public ObtenReg {
 public:
  // A null pointer ends the list.
  static constexpr const char* kMarcas[] = {"<Clie-Marca>", nullptr};
  explicit ObtenRegMarca(VarCns* cns) : ObtenReg(cns, 1, 0, 0, nullptr, nullptr, 1, kMarcas) {}
  bool Columna(int i, char* slot) { return EscribeColumna(i, slot); }
};

TEST_F(ObtenRegTest, ColumnsLeftToTheDerivedClassAreNotCompiled) {
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5}, {"Marca", "<Clie-Marca>", 2, 3}});
  ObtenReg comun(&cns, 1, 0, 0, nullptr, nullptr, 1);
  EXPECT_EQ(comun.GetSucess(), 0);  // "<Clie-Marca>" names no field
  ObtenRegMarca o(&cns);
  ASSERT_EQ(o.GetSucess(), 1) << o.DaError();
  std::memcpy(o.Registro(Posicion(kClie)), "C0009", 5);
  char slot[8];
  std::memset(slot, 'z', sizeof slot);
  // The base class writes zeros over the slot of a column left to the derived class, so that
  // column is blank until the derived class fills it.
  EXPECT_TRUE(o.Columna(1, slot));
  EXPECT_EQ(std::string(slot, 3), std::string(3, '\0'));
  EXPECT_TRUE(o.Columna(0, slot));
  EXPECT_EQ(std::string(slot, 5), "C0009");
}

// A retrieval object that walks the customer file without index.
class ObtenRegDatos : public ObtenReg {
 public:
  // The file is still the caller's, who opens it before use and closes it afterwards.
  ObtenRegDatos(VarCns* cns, VelFil* datos) : ObtenReg(cns, 1, 2, 0, nullptr, nullptr, 0) {
    datos_ = datos;
  }
};

TEST_F(ObtenRegTest, PositioningReadsTheRecordOrAnswersZero) {
  Empresa e;
  Cliente otro = kCliente;
  otro.clave = "C0008";
  e.Escribe({kCliente, otro});
  VelDat d(e.dat.c_str(), kLonClie);
  ASSERT_EQ(d.Abre(VelFil::ModoCompartido), 0);
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5}});
  // With -1 the query has no index, and positions are record numbers of the data file.
  cns.indice = -1;
  ObtenRegDatos o(&cns, &d);
  EXPECT_EQ(o.ColocInd(0, 0, 0), 1u);
  EXPECT_EQ(o.ColocInd(1, 0, 0), 2u);
  EXPECT_EQ(o.ColocInd(2, 2, 0), 2u);
  EXPECT_EQ(o.ColocInd(2, 9, 0), 0u);  // past the end
  // No data file was given to this object, so positioning answers 0 instead of a record.
  ObtenReg sinDatos(&cns, 1, 2, 0, nullptr, nullptr, 0);
  EXPECT_EQ(sinDatos.ColocInd(0, 0, 0), 0u);
  d.Cierra(0);
}


// The retrieval object with every column evaluated, none read straight from
// its record.
class ObtenRegEvaluado : public ObtenReg {
 public:
  using ObtenReg::ObtenReg;
  // Clearing campo sends the column through its formula. Call it after construction and before the
  // first row.
  void SinLecturaDirecta() {
    for (int i = 0; i < cns_->numCols; ++i) directas_[i].campo = nullptr;
  }
};

// Columns of one field each, read straight from random records, give the
// rows, classes and slot lengths that evaluating them gives.
TEST_F(ObtenRegTest, OneFieldColumnsGiveTheRowsTheirEvaluationGives) {
  // This query only supplies the tables, the customers' and the linked salesmen's, whose fields
  // become the columns under test.
  Consulta muestra({{"A", "<Clie-Nombre>", 2, 5}});
  ObtenReg tablas(&muestra, 1, 0, 0, nullptr, nullptr, 1);
  ASSERT_EQ(tablas.GetSucess(), 1);
  const std::int16_t longitudes[] = {0, 1, 2, 5, 8, 13, 30};
  // Blanks are repeated to make them more frequent; zero, control and high bytes exercise text
  // endings and odd numeric values.
  const char bytes[] = {' ', ' ', ' ', 'A', 'z', '0', '\0', '\x01', '\x80', '\xFF', '\x3F'};
  // The fixed seed gives the same records and lengths on each run, so a failing round can be
  // repeated.
  std::mt19937 azar(1218);
  for (int t = 0; t < tablas.GetNumTablas(); ++t) {
    const tabla& tb = tablas.GetTablas()[t];
    std::vector<Columna> columnas;
    for (int f = 0; f < tb.num_campos; ++f) {
      // The three numeric types take turns along the fields: field 0 gets 7, field 1 gets 8, field
      // 2 gets 9 and field 3 gets 7 again.
      const std::int16_t tipoDato = static_cast<std::int16_t>(f % 3 == 0 ? 7 : f % 3 == 1 ? 8 : 9);
      columnas.push_back({"C", tb.campos[f].nombre, tipoDato, longitudes[azar() % std::size(longitudes)]});
    }
    columnas.push_back({"Dos", "<Clie-Nombre>+<Clie-Clave>", 2, 20});  // evaluated in both
    // Each object needs its own query because lonCampo is written back to the caller's; with a
    // shared one the length comparison below would prove nothing.
    Consulta directa(columnas), evaluada(columnas);
    ObtenReg o(&directa, 1, 0, 0, nullptr, nullptr, 1);
    ObtenRegEvaluado e(&evaluada, 1, 0, 0, nullptr, nullptr, 1);
    ASSERT_EQ(o.GetSucess(), 1) << tb.titulo << " " << o.DaError();
    ASSERT_EQ(e.GetSucess(), 1);
    e.SinLecturaDirecta();
    for (int vuelta = 0; vuelta < 200; ++vuelta) {
      // Every record buffer is filled, not just the customer's, so fields of linked tables have
      // data too, and both objects see the same bytes.
      for (int s = 0; s < kNumRegistros; ++s) {
        for (int k = 0; k < kLonRegistro; ++k) o.Registro(s)[k] = bytes[azar() % std::size(bytes)];
        std::memcpy(e.Registro(s), o.Registro(s), kLonRegistro);
      }
      char fila[kLonRenglon], esperada[kLonRenglon];
      std::memset(fila, 'z', sizeof fila);
      std::memset(esperada, 'z', sizeof esperada);
      ASSERT_EQ(o.ArmaRegistro(fila), e.ArmaRegistro(esperada));
      // Compares the whole buffers, so a write past the row's end also shows. Comparing bytes
      // instead of values lets random doubles that are not numbers match as well.
      ASSERT_EQ(std::memcmp(fila, esperada, sizeof fila), 0) << tb.titulo << " round " << vuelta;
      for (short i = 0; i < directa.numCols; ++i) {
        ASSERT_EQ(o.GetTipo(i), e.GetTipo(i)) << directa.columnas[i].formula;
        ASSERT_EQ(directa.columnas[i].lonCampo, evaluada.columnas[i].lonCampo) << directa.columnas[i].formula;
      }
    }
  }
}

}  // namespace
}  // namespace prueba

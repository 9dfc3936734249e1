// Statistic definition files read over the program's data dictionary and
// written back.
#include "stats/arch_config_est.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/vel_app.h"
#include "testing/data_folder_fixture.h"
#include "resources/program_resources.h"
#include "stats/est_var_estad.h"
#include "stats/tablas_fuente.h"

namespace {

// Fixture for definitions written as text into a data folder and read back. The definition
// returned by Lee belongs to arch_, so its pointer, and the nodes reached from it, last only until
// the next Lee replaces arch_.
class ArchConfigEstTest : public DataFolderTest {
 protected:
  // The base class prepares the data folder first and the program resources go in next, so both
  // are in place when the application object is built. TearDown undoes this from the other end.
  void SetUp() override {
    DataFolderTest::SetUp();
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEX", nullptr, nullptr, "", 0);
  }
  void TearDown() override {
    // The application object goes before the base class takes down the folder it was created over.
    app_.reset();
    DataFolderTest::TearDown();
  }

  // The general section of a FACT statistic with one accumulator and the
  // given dimension sections.
  static std::string Fact(const std::string& dims, const std::string& general = "") {
    // The general argument sits before [Acumulado1], so its lines still belong to ArchFuente.
    // Placed later they would fall in another section and the reader would use the defaults. Both
    // arguments must bring their own line ends.
    return "[ArchFuente]\nArchivo=FACT\nIdTabla=21203\nNo_Dim=1\nTot_Acum=1\nTitulo=Ventas\n" +
           general + "[Acumulado1]\nEcuacion=<EstFactComp-Ventas/Compras>\n" + dims;
  }

  // Reads the definition file written with these bytes; null on failure.
  InfGener_Est* Lee(const std::string& bytes, const char* nombre = "GEX01009.E01") {
    // The file has to be on disk before the object is built, because the constructor gives status
    // 1 only when the file exists.
    Write(nombre, bytes);
    arch_ = std::make_unique<ArchConfigEst>(nombre);
    // The cast selects the statistic form of Lee, since the query forms of ArchConfigCns are
    // visible under the same name. Null means that no filter variables are handed over.
    return arch_->Lee(static_cast<EstVarEstad*>(nullptr));
  }

  std::unique_ptr<VelApp> app_;
  std::unique_ptr<ArchConfigEst> arch_;
};

// The rows cover the table name in mixed case, a name outside the list, ids 21199 and 21220 just
// outside the accepted range 21200-21219, and a dimension count of zero.
TEST_F(ArchConfigEstTest, TheSourceTableAndItsCountsDecideWhetherTheReadGoesOn) {
  const struct {
    const char* archivo;
    const char* idTabla;
    const char* noDim;
    int tabla;  // 0: the read fails
  } casos[] = {
      {"fact", "21203", "1", kTablaFact}, {"XYZ", "21203", "1", 0},
      {"Minv", "21205", "1", kTablaMinv}, {"MULT", "21219", "1", kTablaMult},
      {"CLIE", "21199", "1", 0},          {"CLIE", "21220", "1", 0},
      {"CLIE", "21200", "0", 0},
  };
  for (const auto& c : casos) {
    // Acumulado1 is absent and Dimension1 is empty, so both are built from defaults. A null result
    // therefore comes from the general section alone.
    const std::string def = std::string("[ArchFuente]\nArchivo=") + c.archivo +
                            "\nIdTabla=" + c.idTabla + "\nNo_Dim=" + c.noDim +
                            "\nTot_Acum=1\n[Dimension1]\n";
    InfGener_Est* inf = Lee(def);
    if (c.tabla == 0) {
      EXPECT_EQ(inf, nullptr) << c.archivo << " " << c.idTabla << " " << c.noDim;
      continue;
    }
    ASSERT_NE(inf, nullptr) << c.archivo;
    EXPECT_EQ(inf->tabla, c.tabla);
    EXPECT_EQ(inf->numTabla, c.tabla);
    EXPECT_EQ(inf->IdTabla, std::atoi(c.idTabla));
    EXPECT_EQ(inf->indice, BuscaTablaFuente(inf->tabla)->indice);
    ASSERT_NE(inf->cns, nullptr);
    EXPECT_STREQ(inf->cns->nombre, "GEX01009.E01");
    EXPECT_EQ(inf->cns->archivo, c.tabla);
    EXPECT_EQ(inf->cns->id, inf->IdTabla);
  }
}

TEST_F(ArchConfigEstTest, OutputKindAcceptsAnyThirdLetter) {
  // The third letter is masked before comparing, so an accented and a plain A both give GR_FICA.
  // "Listado" matches no name and "Gr" has no third letter, so both end as Consulta. The accented
  // literal is split in two because the f after \xE1 would otherwise be taken as another
  // hexadecimal digit.
  const struct {
    const char* salida;
    int kind;
  } casos[] = {{"Gr\xE1" "fica", kSalidaGrafica}, {"GRAFICA", kSalidaGrafica},
               {"Listado", kSalidaConsulta},     {"reporta", kSalidaReporta},
               {"Exporta", kSalidaExporta},      {"CopiadoEspecial", kSalidaCopiadoEspecial},
               {"Gr", kSalidaConsulta}};
  for (const auto& c : casos) {
    InfGener_Est* inf = Lee(Fact("", std::string("Salida=") + c.salida + "\n"));
    ASSERT_NE(inf, nullptr) << c.salida;
    EXPECT_EQ(inf->Salida, c.kind) << c.salida;
  }
}

TEST_F(ArchConfigEstTest, MissingSectionsTakeTheirDefaults) {
  // Neither Acumulado1 nor Dimension1 exists here, yet the counts of 1 still produce one node of
  // each.
  InfGener_Est* inf = Lee(
      "[ArchFuente]\nArchivo=CLIE\nIdTabla=21200\nNo_Dim=1\nTot_Acum=1\n");
  ASSERT_NE(inf, nullptr);
  EXPECT_STREQ(inf->Titulo, "Sin t\xEDtulo");
  const NodoAcumulado* a = inf->Acumulado(0);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->titulo, "Sin t\xEDtulo");
  // Ecuacion has no default of its own, so a missing key reads as its own name and that text
  // becomes the formula.
  EXPECT_STREQ(a->col.formula, "Ecuacion");
  EXPECT_EQ(a->col.totDin, 1);
  // The default for Tmovs is empty text, which leaves the pointer null instead of an empty set.
  // Code that uses tmovs must test it first.
  EXPECT_EQ(a->tmovs, nullptr);
  const NodoDimension* d = inf->Dimension(0);
  ASSERT_NE(d, nullptr);
  // ClaveFormula defaults to "No", so the key is described by the field keys, and their defaults
  // 2, 5 and 16 show up below.
  EXPECT_EQ(d->clave.formula, nullptr);
  EXPECT_EQ(d->clave.tipoDato, 2);
  EXPECT_EQ(d->clave.lonCampo, 5);
  EXPECT_EQ(d->clave.posDat, 16);
  EXPECT_EQ(d->enRegFuente, 0) << "16 is not the customers' file";
  EXPECT_EQ(d->orden, 2);
  EXPECT_EQ(d->tipoPeriodo, 3);
}

TEST_F(ArchConfigEstTest, PeriodKindAndWidthOfADimension) {
  // The empty row leaves the key out and reads as "0", which becomes 3. "Diario" is no known name
  // and also ends at 3, "6" is taken as the number itself, and "SEMANAL" matches once lower-cased.
  const struct {
    const char* linea;
    int periodo;
  } casos[] = {{"TipoPeriodo=0\n", 3}, {"", 3},           {"TipoPeriodo=Diario\n", 3},
               {"TipoPeriodo=Trimestral\n", 5}, {"TipoPeriodo=6\n", 6},
               {"TipoPeriodo=SEMANAL\n", 1}};
  for (const auto& c : casos) {
    InfGener_Est* inf = Lee(Fact(std::string("[Dimension1]\nTitulo=Cliente\nClaveFormula=<Fac-Cliente>\n") +
                                 "ClaveAncho=0\n" + c.linea));
    ASSERT_NE(inf, nullptr) << c.linea;
    EXPECT_EQ(inf->Dimension(0)->tipoPeriodo, c.periodo) << c.linea;
    EXPECT_EQ(inf->Dimension(0)->clave.ancho, 61) << "seven letters: 8 x 7 + 5";
    EXPECT_STREQ(inf->Dimension(0)->clave.titulo, "Cliente");
  }
}

TEST_F(ArchConfigEstTest, AFormulaKeyTakesItsFieldTableAndLink) {
  // In these rows enRegFuente is 1 when the field is found from the sales document table, and 0
  // when the search moves to the lines or the receivables. The link depends on the pair of table
  // searched and file of the field, so 9 can appear for both a product field and a customer field.
  // Only <Fac-Cliente> is marked as a customer key; <Clie-Clasificacion> is a customer field but
  // not the key.
  const struct {
    const char* formula;
    int enRegFuente;
    int liga;
    int clpv;
    int posDat;
    int lonCampo;
  } casos[] = {
      {"<FacPar-Producto>", 0, 0, 0, 24, 16},  // the lines table's data file
      {"<Inv-Linea_Producto>", 0, 9, 0, kTablaInve, 5},  // reached from the lines
      {"<Fac-Cliente>", 1, 0, 1, 24, 5},
      {"<Clie-Clasificacion>", 1, 9, 0, 22, 5},
      {"<Fac-Vendedor>", 1, 0, 0, 24, 5},
      {"<Vend-Zona>", 1, 16, 0, 30, 5},
      {"<Cxc-Docto>", 0, 0, 0, 25, 9},  // found among the receivables
  };
  for (const auto& c : casos) {
    InfGener_Est* inf =
        Lee(Fact(std::string("[Dimension1]\nClaveFormula=") + c.formula + "\n"));
    ASSERT_NE(inf, nullptr) << c.formula;
    const NodoDimension* d = inf->Dimension(0);
    EXPECT_EQ(d->enRegFuente, c.enRegFuente) << c.formula;
    EXPECT_EQ(d->Liga(), c.liga) << c.formula;
    EXPECT_EQ(d->esClpv, c.clpv) << c.formula;
    EXPECT_EQ(d->clave.lonCampo, c.lonCampo) << c.formula;
    EXPECT_EQ(d->clave.posDat, c.posDat) << c.formula;
    EXPECT_STREQ(d->clave.formula, c.formula);
  }
  EXPECT_EQ(Lee(Fact("[Dimension1]\nClaveFormula=<Nada-Campo>\n")), nullptr)
      << "a key that names no field fails the read";
}

TEST_F(ArchConfigEstTest, AKeyMaskSurvivesOnlyOnCustomerAndSupplierFormulaKeys) {
  // A salesperson key is neither a customer nor a supplier key, so the mask is read and then
  // emptied.
  InfGener_Est* inf = Lee(Fact("[Dimension1]\nClaveFormula=<Fac-Vendedor>\nMascDeClave=A????\n"));
  ASSERT_NE(inf, nullptr);
  EXPECT_STREQ(inf->Dimension(0)->mascDeClave, "");

  inf = Lee(
      "[ArchFuente]\nArchivo=CLIE\nIdTabla=21200\nNo_Dim=1\nTot_Acum=1\n"
      "[Dimension1]\nClaveFormula=<Clie-Clave>\nMascDeClave=A1???\n");
  ASSERT_NE(inf, nullptr);
  EXPECT_STREQ(inf->Dimension(0)->mascDeClave, "A1???");
  EXPECT_EQ(inf->Dimension(0)->esClpv, 1);
  EXPECT_EQ(inf->Dimension(0)->mascCongruente, 1);
  ArchConfigEst otro("GEX01010.E01");
  // Esc only borrows the definition, which arch_ still owns. This write must come before the next
  // call to Lee, which replaces arch_.
  EXPECT_EQ(otro.Esc(inf, static_cast<EstVarEstad*>(nullptr)), 1);
  EXPECT_NE(Read("GEX01010.E01").find("MascDeClave=A1???\r\n"), std::string::npos);

  inf = Lee(Fact("[Dimension1]\nClaveTipodato=2\nMascDeClave=XY\n"));
  ASSERT_NE(inf, nullptr);
  EXPECT_STREQ(inf->Dimension(0)->mascDeClave, "XY") << "field keys keep the mask as read";
}

TEST_F(ArchConfigEstTest, DescriptionsReadWithPlainThenNumberedKeysAreWrittenNumbered) {
  // DescripFormula1 is absent, so the first description comes from the plain names and the
  // following ones from names numbered from 2.
  InfGener_Est* inf = Lee(Fact(
      "[Dimension1]\nTitulo=Cliente\nClaveFormula=<Fac-Cliente>\nTieneDescripcion=Si\n"
      "DescripFormula=<Clie-Nombre>\nDescripMasc=35\n"
      "DescripFormula2=<Clie-Clasificacion>\nDescripTitulo2=Clas\nDescripMasc2=5\nDescripAncho2=40\n"
      "DescripFormula3=<Inv-Descripcion>\nDescripMasc3=30\n"));
  ASSERT_NE(inf, nullptr);
  const NodoDimension* d = inf->Dimension(0);
  ASSERT_EQ(d->numDescrip, 2) << "the third is no field of the key's tables";
  EXPECT_STREQ(d->descrip[0].formula, "<Clie-Nombre>");
  EXPECT_STREQ(d->descrip[0].titulo, "<Clie-Nombre>") << "the title defaults to the formula";
  // The width 61 does not follow the rule for key columns: the title has 13 characters, and 8 x 13
  // + 5 would be 109.
  EXPECT_EQ(d->descrip[0].ancho, 61);
  EXPECT_EQ(d->descrip[0].lonCampo, 60);
  EXPECT_EQ(d->descrip[0].posDat, kTablaClie);
  EXPECT_STREQ(d->descrip[1].titulo, "Clas");
  EXPECT_EQ(d->descrip[1].ancho, 40);

  ArchConfigEst otro("GEX01010.E01");
  ASSERT_EQ(otro.Esc(inf, static_cast<EstVarEstad*>(nullptr)), 1);
  const std::string escrito = Read("GEX01010.E01");
  EXPECT_NE(escrito.find("DescripFormula1=<Clie-Nombre>\r\n"), std::string::npos);
  EXPECT_NE(escrito.find("DescripFormula2=<Clie-Clasificacion>\r\n"), std::string::npos);
  // The equals sign matters in this search. A numbered name has a digit before it, so only the
  // plain name could match.
  EXPECT_EQ(escrito.find("DescripFormula="), std::string::npos);
}

TEST_F(ArchConfigEstTest, DescriptionListEndsAtAMissingMask) {
  // The second description has a valid formula but no DescripMasc2. The mask is required, so the
  // list stops there and the first description is kept without failing the read.
  InfGener_Est* inf = Lee(Fact(
      "[Dimension1]\nClaveFormula=<Fac-Cliente>\nTieneDescripcion=Si\n"
      "DescripFormula1=<Clie-Nombre>\nDescripMasc1=35\nDescripFormula2=<Clie-Clasificacion>\n"));
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->Dimension(0)->numDescrip, 1);
  inf = Lee(Fact("[Dimension1]\nClaveTipodato=2\nTieneDescripcion=Si\n"
                 "DescripFormula=<Fac-Cliente>\nDescripMasc=5\n"));
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->Dimension(0)->numDescrip, 0) << "a key given by field keys has none";
}

TEST_F(ArchConfigEstTest, MovementTypesReadAndWrittenBack) {
  const std::string minv =
      "[ArchFuente]\nArchivo=MINV\nIdTabla=21205\nNo_Dim=1\nTot_Acum=2\n"
      "[Acumulado1]\nTmovs=Todos\n[Acumulado2]\nTmovs=02,51\n";
  InfGener_Est* inf = Lee(minv);
  ASSERT_NE(inf, nullptr);
  const NodoAcumulado* todos = inf->Acumulado(0);
  const NodoAcumulado* dos = inf->Acumulado(1);
  ASSERT_NE(todos->tmovs, nullptr);
  EXPECT_EQ(todos->tmovs[0], kTmovsTodos);
  ASSERT_NE(dos->tmovs, nullptr);
  EXPECT_EQ(dos->tmovs[0], 2);
  // From byte 1 on, tmovs is a bit map with the highest bit first: type t is in byte 1 + (t - 1) /
  // 8, under bit 0x80 >> ((t - 1) % 8). Type 2 gives byte 1 and 0x40. For type 51, 50 is 6 x 8 +
  // 2, hence byte 7 and 0x20. Byte 0 stands outside the map.
  EXPECT_EQ(dos->tmovs[1], 0x40) << "type 2";
  EXPECT_EQ(dos->tmovs[7], 0x20) << "type 51";
  ArchConfigEst otro("GEX01010.E01");
  ASSERT_EQ(otro.Esc(inf, static_cast<EstVarEstad*>(nullptr)), 1);
  const std::string escrito = Read("GEX01010.E01");
  EXPECT_NE(escrito.find("[Acumulado2]"), std::string::npos);
  EXPECT_NE(escrito.find("Tmovs=02,51\r\n"), std::string::npos);
}

TEST_F(ArchConfigEstTest, ASetOfEveryTypeIsWrittenBackAsTodos) {
  InfGener_Est* inf = Lee(
      "[ArchFuente]\nArchivo=MINV\nIdTabla=21205\nNo_Dim=1\nTot_Acum=1\n"
      "[Acumulado1]\nTmovs=Todos\n");
  ASSERT_NE(inf, nullptr);
  ArchConfigEst otro("GEX01010.E01");
  ASSERT_EQ(otro.Esc(inf, static_cast<EstVarEstad*>(nullptr)), 1);
  // The written file is read by a fresh object, so the result rests on the file alone and not on
  // the definition still held in memory.
  ArchConfigEst relee("GEX01010.E01");
  InfGener_Est* otra = relee.Lee(static_cast<EstVarEstad*>(nullptr));
  ASSERT_NE(otra, nullptr);
  ASSERT_NE(otra->Acumulado(0)->tmovs, nullptr);
  EXPECT_EQ(otra->Acumulado(0)->tmovs[0], kTmovsTodos);
}

TEST_F(ArchConfigEstTest, ALongDimensionFormulaBecomes5Plus5) {
  // The value has 13 + 400 + 1 = 414 characters, well under the 1015 that a key can deliver, so it
  // reaches the length check whole. The final x keeps the spaces inside the value, where trimming
  // the end would not remove them.
  const std::string larga = "<Fac-Cliente>" + std::string(400, ' ');
  EXPECT_EQ(Lee(Fact("[Dimension1]\nClaveFormula=" + larga + "x\n")), nullptr)
      << "5+5 names no field, so the read fails after the replacement";
}

TEST_F(ArchConfigEstTest, ADefinitionFileIsWrittenBackByteForByte) {
  const char* src = std::getenv("GEX_SOURCE_DIR");
  const std::string origen = std::string(src != nullptr ? src : "..") + "/testing/datos/GEX01011.E01";
  // Binary mode keeps the carriage returns, without which the final comparison of bytes could not
  // hold on platforms that translate line ends.
  std::ifstream f(origen, std::ios::binary);
  ASSERT_TRUE(f.good()) << origen;
  const std::string bytes((std::istreambuf_iterator<char>(f)), {});
  InfGener_Est* inf = Lee(bytes, "GEX01011.E01");
  ASSERT_NE(inf, nullptr);
  ArchConfigEst copia("GEX01012.E01");
  ASSERT_EQ(copia.Esc(inf, static_cast<EstVarEstad*>(nullptr)), 1);
  EXPECT_EQ(Read("GEX01012.E01"), bytes);
}

TEST_F(ArchConfigEstTest, WritingFailsWhenTheListsAreShorterThanTheirCounts) {
  // The counts given are 1 and 2, but one node is added to each list, so one list is shorter than
  // its count and Esc must answer 0.
  InfGener_Est inf(kTablaClie, 1, 2);
  inf.AddNodoDim();
  inf.AddNodoAcu();
  ArchConfigEst arch("GEX01013.E01");
  EXPECT_EQ(arch.Esc(&inf, static_cast<EstVarEstad*>(nullptr)), 0);
}

TEST_F(ArchConfigEstTest, TheFilterIsWrittenAndReadWithTheDefinition) {
  const char* src = std::getenv("GEX_SOURCE_DIR");
  std::ifstream f(std::string(src != nullptr ? src : "..") + "/testing/datos/GEX01011.E01",
                  std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), {});
  InfGener_Est* inf = Lee(bytes, "GEX01011.E01");
  // A sample that could not be opened also stops here: empty text leaves Archivo at "0", which is
  // not in the table list, so the read gives null.
  ASSERT_NE(inf, nullptr);
  // The filter variables are built for the definition's own source table, both for writing and for
  // reading back.
  EstVarEstad filtro(inf->tabla);
  // Six bytes are the five characters of the right-aligned key plus its terminator. The leading
  // spaces belong to the key and have to survive the trip through the file.
  std::memcpy(filtro.clavD, "   10", 6);
  std::memcpy(filtro.clavH, "  200", 6);
  ArchConfigEst copia("GEX01014.E01");
  ASSERT_EQ(copia.Esc(inf, &filtro), 1);
  EXPECT_NE(Read("GEX01014.E01").find("[Filtro]\r\nClav_d=   10\r\nClav_h=  200\r\n"), std::string::npos);
  ArchConfigEst lector("GEX01014.E01");
  EstVarEstad leido(inf->tabla);
  // Passing the variables makes Lee fill them from the Filtro section as well as build the
  // definition.
  ASSERT_NE(lector.Lee(&leido), nullptr);
  EXPECT_EQ(std::string(leido.clavD, 5), "   10");
  EXPECT_EQ(std::string(leido.clavH, 5), "  200");
}

}  // namespace

namespace {

TEST_F(ArchConfigEstTest, ADimensionOutsideItsRecordIsRefusedNamingTheDefinitionAndTheDimension) {
  // A negative offset, a negative length and an offset far past the end are refused. In the last
  // row neither value is negative, but 599 + 5 = 604 runs past the customer record, so the check
  // has to use the sum.
  const struct {
    const char* off;
    const char* lon;
    bool leida;
  } casos[] = {{"0", "5", true}, {"20000", "5", false}, {"-1", "5", false}, {"0", "-3", false}, {"599", "5", false}};
  for (const auto& c : casos) {
    // Dimension1 is valid in these cases and both dimensions point at file 22, the customers' own,
    // so the message has to name dimension 2.
    const std::string def = std::string("[ArchFuente]\nArchivo=CLIE\nIdTabla=21200\nNo_Dim=2\nTot_Acum=1\n") +
                            "[Dimension1]\nClaveOff=0\nClaveposdat=22\n[Dimension2]\nClaveOff=" + c.off +
                            "\nClaveloncampo=" + c.lon + "\nClaveposdat=22\n";
    // The capture encloses the read alone and is closed before the checks, so a case that fails
    // cannot leave it open for the next turn.
    testing::internal::CaptureStderr();
    InfGener_Est* inf = Lee(def);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(inf != nullptr, c.leida) << c.off << " " << c.lon;
    if (!c.leida) {
      EXPECT_NE(err.find("GEX01009.E01"), std::string::npos) << err;
      // The message is expected in UTF-8, with two bytes for the accented letter, while the texts
      // of the definition use one byte for it.
      EXPECT_NE(err.find("dimensi\xC3\xB3n 2"), std::string::npos) << err;
    }
  }
}

}  // namespace

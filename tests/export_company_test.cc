// A small company exported end to end through VelExpTxt and VelExpHtml, with
// a program's own files, filter and row builder plugged in: the exact lines,
// totals included, for columns of every shaping group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "query/datos_expor.h"
#include "query/vel_exp_html.h"
#include "query/vel_exp_txt.h"
#include "tests/retrieval_fixture.h"

namespace prueba {
namespace {

// The customer file and its index.
class FilesPrueba : public Files {
 public:
  // The file numbers are stored only once AsignaLista has succeeded: data file first, then its
  // index, then the kFinLista mark that closes the list.
  short Inicializa(VarCns*) override {
    if (!AsignaLista()) return 0;
    archs_[0] = kClie;
    archs_[1] = kClieIdx;
    archs_[2] = VelLstVelFil::kFinLista;
    return 1;
  }
};

// Refuses the customers whose status is B.
class FiltroPrueba : public Filtros {
 public:
  using Filtros::Filtros;
  // The position argument is ignored and the answer comes from the record buffer in param_, so the
  // record has to be in that buffer before the filter is asked.
  short Ejecuta(unsigned) override {
    ++llamadas;
    return param_->registro[OffClie::kStatus] != 'B';
  }
  // Static, so that a test can read the count without reaching the object that InitClass creates.
  // SetUp sets it back to 0.
  static inline int llamadas = 0;
};

// Counts its calls and leaves the three reference arguments as they came, so the walk keeps its
// full range.
class RecorridoPrueba : public Recorrido {
 public:
  using Recorrido::Recorrido;
  short Ejecuta(short, VarEstad*, unsigned&, unsigned&, unsigned&) override {
    ++llamadas;
    return 1;
  }
  static inline int llamadas = 0;
};

// An exporter of the program: its companions, its output in a file, and a
// count of the rows that reached the totals.
template <class Base>
class ExpPrueba : public Base {
 public:
  // The rows go to a temporary file that this class opens and closes, while the base still
  // receives the output name. That lets a test check the written text and the creation of the
  // named file separately.
  ExpPrueba(VarCns* cns, DatosExpor* datos, const std::string& salida)
      : Base(nullptr, cns, nullptr, salida.c_str(), datos), out_(std::tmpfile()) {
    this->PonSalida(out_);
  }
  ~ExpPrueba() override { std::fclose(out_); }

  // Installs the test's own companion for four of the classes and passes every other request on to
  // Base. The calls need this-> because Base is a template parameter, and inherited names are not
  // found without it.
  void InitClass(short clase) override {
    switch (clase) {
      case VelExp::kClaseFiles:
        this->PonFiles(new FilesPrueba);
        break;
      case VelExp::kClaseFiltros:
        this->PonFiltros(new FiltroPrueba(this->cns_->id, &this->filtroParam_, 0));
        break;
      case VelExp::kClaseRecorrido:
        this->PonRecorrido(new RecorridoPrueba(this->idx_));
        break;
      case VelExp::kClaseObtenReg:
        this->PonObtenReg(new ObtenRegPrueba(this->cns_, this->pri_, this->ult_, 0,
                                             this->lstArch_, this->vars_, 1));
        break;
      default:
        Base::InitClass(clase);
        break;
    }
  }
  // Counts the call before handing it on, so a row is counted whatever Base::Acumula answers.
  short Acumula(void* renglon) override {
    ++acumuladas;
    return Base::Acumula(renglon);
  }

  // What was written.
  std::string Texto() {
    // A stream open for update has to be flushed or repositioned between writing and reading.
    // Reading starts at the beginning, so each call returns the whole text written so far.
    std::fflush(out_);
    std::rewind(out_);
    std::string s;
    // c is an int so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(out_)) != EOF;) s += static_cast<char>(c);
    return s;
  }

  int acumuladas = 0;

 private:
  std::FILE* out_;
};

// Customers in record order; the index walks them C0001, C0002, C0003, that
// is records 2, 3, 1. C0002 has status B.
const std::vector<Cliente> kClientes = {
    {"C0003", 'A', "RUIZ \"LA\" & <S>", 30, {5, 3, 101}, 1.5f, 1234.5, "CENTRO"},
    {"C0001", 'A', "ANA LOPEZ", -15, {31, 12, 99}, 2.25f, -200.25, "DEL VALLE NORTE"},
    {"C0002", 'B', "LUIS PEREZ", 7, {1, 1, 100}, 0.5f, 10, "ROMA"},
};

// A column of every shaping group.
const std::vector<Columna> kColumnas = {
    {"St", "<Clie-Status>", 1, 1},
    {"Nombre", "<Clie-Nombre>", 2, 20, "12"},
    {"Fecha", "<Clie-Fech_Ult_Vta>", 3, 3, "dd/mm/aa"},
    {"Dias", "<Clie-Dias_de_credito>", 7, 5, "", 1, 2},
    {"Desc", "<Clie-Descuento>", 8, 5, "##.##", 1, 2},
    {"Saldo", "<Clie-Saldo>", 9, 8, "###,###.##", 1, 2},
    {"Seis", "2*3", 4, 1},
    {"Neg", "1-3", 6, 1, "", 0, 1},
    {"Colonia", "<Clie-Colonia>", 15, 10},
    {"Estado", "<Clie-Status>", 34, 1, "AS\xED, BBaja"},
};

// Each test gets a freshly written company and default export options. The company pointer, the
// list creator and the call counters are globals that outlive a test, and SetUp sets them again;
// tests that repoint g_empresa or clear the creator rely on this and restore nothing themselves.
class ExportTest : public DiccionarioTest {
 protected:
  void SetUp() override {
    DiccionarioTest::SetUp();
    empresa_.Escribe(kClientes);
    g_empresa = &empresa_;
    SetCreaLstArch(CreaListaPrueba);
    FiltroPrueba::llamadas = 0;
    RecorridoPrueba::llamadas = 0;
  }

  // The implicit conversion from path to std::string compiles where the native path string is a
  // std::string, as on POSIX systems.
  std::string Salida() const { return empresa_.dir / "SALIDA.TXT"; }

  Empresa empresa_;
  DatosExpor datos_;
};

// Of the three records the filter refuses C0002, which leaves C0001 and C0003 in index order. The
// name is cut to the 12 characters of its mask before quotes are doubled, so RUIZ "LA" & <S> loses
// its <S> and the doubled quotes do not count towards the width. Year byte 101 prints as 01.
TEST_F(ExportTest, TextExportGivesTheFilteredRowsInIndexOrderWithTheirTotals) {
  Consulta cns(kColumnas);
  cns.tieneFiltro = 1;
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  EXPECT_EQ(exp.GetNumTot(), 3);  // Dias (tipoDato 7), Desc and Saldo
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);

  EXPECT_EQ(exp.Texto(),
            " St  Nombre       Fecha Dias    Desc    Saldo        Sei Neg Colonia      Est\n"
            "\"A\",\"ANA LOPEZ   \",\"31/12/99\",-15 ,2.25 ,-200.25  ,  6,-2 ,\"DEL VALLE \",\"A\"\n"
            "\"A\",\"RUIZ \"\"LA\"\" & \",\"05/03/01\",30  ,1.50 ,1234.50  ,  6,-2 ,\"CENTRO    \",\"A\"\n"
            "                             3.75  1034.25                       \n");
  // Only rows are counted: the heading and totals lines are not among the 2.
  EXPECT_EQ(exp.GetNumLineas(), 2u);
  const double* tot = exp.GetAcumulados();
  // Slots do not follow column order: Desc and Saldo take 0 and 1, and Dias, though it stands
  // before them, takes the last one. The amounts are exact in binary, so the sums 3.75 and 1034.25
  // carry no rounding.
  EXPECT_DOUBLE_EQ(tot[0], 2.25 + 1.5);
  EXPECT_DOUBLE_EQ(tot[1], -200.25 + 1234.5);
  EXPECT_EQ(tot[2], 0);  // the tipoDato 7 slot takes no value
  // The filter is asked about all three records, the refused one included, while the walk is
  // narrowed once for the whole export.
  EXPECT_EQ(FiltroPrueba::llamadas, 3);
  EXPECT_EQ(RecorridoPrueba::llamadas, 1);
}

// Same data and filter as the text test. The last number of a column in kColumnas shows up as its
// alignment: 2 gives RIGHT, 1 gives CENTER, and 0 or none gives LEFT.
TEST_F(ExportTest, HtmlExportGivesThePageWithItsTableAndTotalsRow) {
  Consulta cns(kColumnas, "Clientes <Norte>");
  cns.tieneFiltro = 1;
  ExpPrueba<VelExpHtml> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);

  // The last column, of tipoDato 34, is padded to ten characters here, while the text export
  // writes a bare "A".
  const std::string celdas1 =
      "<TD ALIGN=LEFT>A</TD> <TD ALIGN=LEFT>ANA LOPEZ   </TD> <TD ALIGN=LEFT>31/12/99</TD> "
      "<TD ALIGN=RIGHT>-15 </TD> <TD ALIGN=RIGHT>2.25 </TD> <TD ALIGN=RIGHT>-200.25  </TD> "
      "<TD ALIGN=LEFT>  6</TD> <TD ALIGN=CENTER>-2 </TD> <TD ALIGN=LEFT>DEL VALLE </TD> "
      "<TD ALIGN=LEFT>A         </TD> ";
  const std::string celdas2 =
      "<TD ALIGN=LEFT>A</TD> <TD ALIGN=LEFT>RUIZ &quot;LA&quot; &amp; </TD> "
      "<TD ALIGN=LEFT>05/03/01</TD> <TD ALIGN=RIGHT>30  </TD> <TD ALIGN=RIGHT>1.50 </TD> "
      "<TD ALIGN=RIGHT>1234.50  </TD> <TD ALIGN=LEFT>  6</TD> <TD ALIGN=CENTER>-2 </TD> "
      "<TD ALIGN=LEFT>CENTRO    </TD> <TD ALIGN=LEFT>A         </TD> ";
  // Columns without a total get blanks instead of a value, and so does Dias, although it is
  // flagged for totals.
  const std::string totales =
      "<TD ALIGN=LEFT> </TD> <TD ALIGN=LEFT>            </TD> <TD ALIGN=LEFT>        </TD> "
      "<TD ALIGN=RIGHT>    </TD> <TD ALIGN=RIGHT>3.75 </TD> <TD ALIGN=RIGHT>1034.25  </TD> "
      "<TD ALIGN=LEFT>   </TD> <TD ALIGN=CENTER>   </TD> <TD ALIGN=LEFT>          </TD> "
      "<TD ALIGN=LEFT> </TD> ";
  EXPECT_EQ(exp.Texto(),
            "Content-type: text/html\n\n"
            "<HTML><HEAD><TITLE>Clientes &lt;Norte&gt;</TITLE></HEAD><BODY>\n"
            "<TABLE BORDER=1 CELLPADDING=10 CELLSPACING=0>\n"
            "<TR><TH> St </TH><TH> Nombre      </TH><TH> Fecha</TH><TH> Dias   </TH>"
            "<TH> Desc   </TH><TH> Saldo       </TH><TH> Sei</TH><TH> Neg</TH>"
            "<TH> Colonia     </TH><TH> Est</TH></TR>\n"
            "<TR>" + celdas1 + "</TR>\n"
            "<TR>" + celdas2 + "</TR>\n"
            "<TR>" + totales + "</TR>\n"
            "</TABLE></BODY></HTML>\n");
}

// ExpPrueba can supply both companions, but without tieneFiltro neither is asked. C0002 is
// therefore exported too, which makes three rows.
TEST_F(ExportTest, QueryWithoutFilterNeverFiltersNorNarrowsTheWalk) {
  Consulta cns(kColumnas);
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_EQ(exp.GetNumLineas(), 3u);
  EXPECT_EQ(FiltroPrueba::llamadas, 0);
  EXPECT_EQ(RecorridoPrueba::llamadas, 0);
}

// The zero count shows that Acumula is not even called. With headings off as well, the three line
// ends are exactly the three rows; a totals line would make a fourth.
TEST_F(ExportTest, TotalsFlagNoNeverAccumulatesNorWritesTotals) {
  Consulta cns(kColumnas);
  datos_.totales = 'N';
  datos_.encabezados = 'N';
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_EQ(exp.acumuladas, 0);
  const std::string texto = exp.Texto();
  EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 3) << texto;
  EXPECT_EQ(texto.find("3.75"), std::string::npos);
}

// A tipoDato 7 column takes up a totals slot, so GetNumTot is 1, but its sum stays 0 and no totals
// line follows the rows -15, 7 and 30.
TEST_F(ExportTest, OnlyTotalledColumnOfTipoDato7CountsButWritesNoTotals) {
  Consulta cns({{"St", "<Clie-Status>", 1, 1}, {"Dias", "<Clie-Dias_de_credito>", 7, 5, "", 1}});
  datos_.encabezados = 'N';
  ExpPrueba<VelExpTxt> txt(&cns, &datos_, Salida());
  ASSERT_EQ(txt.InitArchs(), 1);
  EXPECT_EQ(txt.GetNumTot(), 1);
  ASSERT_EQ(txt.ExpExportacion(nullptr), 1);
  EXPECT_EQ(txt.GetAcumulados()[0], 0);
  EXPECT_EQ(txt.Texto(), "\"A\",-15 \n\"B\",7   \n\"A\",30  \n");

  Consulta cns2({{"St", "<Clie-Status>", 1, 1}, {"Dias", "<Clie-Dias_de_credito>", 7, 5, "", 1}});
  ExpPrueba<VelExpHtml> html(&cns2, &datos_, Salida());
  ASSERT_EQ(html.InitArchs(), 1);
  ASSERT_EQ(html.ExpExportacion(nullptr), 1);
  const std::string page = html.Texto();
  // Two line ends for the content header, two for the opening page and table lines, three rows and
  // one closing line: 8. A heading row or a totals row would raise the count.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 2 + 2 + 3 + 1) << page;
}

TEST_F(ExportTest, FilterJudgesTheRecordAtTheWalkPosition) {
  // The walk reaches records 2, 3, 1: the filter must see the record being
  // exported, not the record numbered by the count of rows.
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  cns.tieneFiltro = 1;
  datos_.encabezados = 'N';
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  // Judging by row count would check records 1, 2 and 3 while 2, 3 and 1 are exported. Records 1
  // and 2 have status A and 3 has B, so C0001 and C0002 would come out instead.
  EXPECT_EQ(exp.Texto(), "\"C0001\"\n\"C0003\"\n");
}

// An empty index gives first position 0, which is also the number of the control record, so the
// walk must stop there and not export it. Having no rows still counts as success: ExpExportacion
// answers 1.
TEST_F(ExportTest, EmptyIndexExportsNoRowNotEvenTheControlRecord) {
  Empresa vacia;
  vacia.Escribe({});
  g_empresa = &vacia;
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  datos_.encabezados = 'N';
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  EXPECT_EQ(exp.GetPri(), 0u);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_EQ(exp.Texto(), "");
  EXPECT_EQ(exp.GetNumLineas(), 0u);
}

TEST_F(ExportTest, WalkWithoutIndexGoesInRecordOrderToTheEndOfTheFile) {
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  // Index -1 asks for a walk by position: records 1, 2 and 3 hold C0003, C0001 and C0002.
  cns.indice = -1;
  datos_.encabezados = 'N';
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_EQ(exp.Texto(), "\"C0003\"\n\"C0001\"\n\"C0002\"\n");
}

TEST_F(ExportTest, PreparationFailsWithoutFileListOrCompiledFormulas) {
  Consulta cns({{"Malo", "<Clie-NoExiste>", 2, 5, "5"}});
  ExpPrueba<VelExpTxt> mala(&cns, &datos_, Salida());
  EXPECT_EQ(mala.InitArchs(), 0);

  // The second query uses a valid field, so this failure can come only from the absent list
  // creator. The creator stays null until the next SetUp.
  SetCreaLstArch(nullptr);
  Consulta buena({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  ExpPrueba<VelExpTxt> sinLista(&buena, &datos_, Salida());
  EXPECT_EQ(sinLista.InitArchs(), 0);
}

TEST_F(ExportTest, TextExportCreatesItsOutputFile) {
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_TRUE(std::filesystem::exists(Salida()));

  ExpPrueba<VelExpTxt> sinNombre(&cns, &datos_, "");
  ASSERT_EQ(sinNombre.InitArchs(), 1);
  EXPECT_EQ(sinNombre.ExpExportacion(nullptr), 0);
  EXPECT_EQ(sinNombre.Texto(), "");
}

// Preparation succeeds and the export itself fails. An asterisk is a legal file name character on
// POSIX, and exists does not expand patterns, so the check looks for a file literally named *.*.
TEST_F(ExportTest, OutputNameThatIsAPatternCreatesNoFile) {
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  const std::string patron = empresa_.dir / "*.*";
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, patron);
  ASSERT_EQ(exp.InitArchs(), 1);
  EXPECT_EQ(exp.ExpExportacion(nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(patron));
  EXPECT_EQ(exp.Texto(), "");
}

// A row builder that keeps the rows of status B out of the totals, the way
// a program keeps cancelled documents out.
class ObtenRegSinB : public ObtenRegPrueba {
 public:
  using ObtenRegPrueba::ObtenRegPrueba;
  short Ejecuta(char* renglon, unsigned& pos) override {
    // Read before the base call, which receives the same writable buffer and the position by
    // reference and can change both.
    const bool cuenta = renglon[OffClie::kStatus] != 'B';
    const short r = ObtenRegPrueba::Ejecuta(renglon, pos);
    // Set after the base call so that this value is the one that stands. The base answer is
    // returned unchanged, which is why the row is still written.
    status_ = cuenta ? 1 : 0;
    return r;
  }
};

// An exporter that makes only its files and its row builder: the other
// companions are the base ones.
class ExpMinima : public VelExpTxt {
 public:
  // The stream belongs to the test, which closes it; this class has no destructor of its own. No
  // output name is passed to the base.
  ExpMinima(VarCns* cns, DatosExpor* datos, std::FILE* out)
      : VelExpTxt(nullptr, cns, nullptr, nullptr, datos) {
    PonSalida(out);
  }
  void InitClass(short clase) override {
    if (clase == kClaseFiles) PonFiles(new FilesPrueba);
    if (clase == kClaseObtenReg) PonObtenReg(new ObtenRegSinB(cns_, pri_, ult_, 0, lstArch_, vars_, 1));
  }
  // Does only the memory step, so the null output name is not needed to make a file.
  short CreaArchivo() override { return AsignaMem(); }
};

TEST_F(ExportTest, RowsWhoseBuilderReportsNoStatusStayOutOfTheTotals) {
  Consulta cns({{"St", "<Clie-Status>", 1, 1}, {"Saldo", "<Clie-Saldo>", 9, 8, "######.##", 1}});
  datos_.encabezados = 'N';
  std::FILE* out = std::tmpfile();
  ExpMinima exp(&cns, &datos_, out);
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  EXPECT_EQ(exp.GetNumLineas(), 3u);  // every row is written
  // C0002's balance of 10 is left out: the total is 1034.25, where counting every row would give
  // 1044.25.
  EXPECT_DOUBLE_EQ(exp.GetAcumulados()[0], -200.25 + 1234.5);
  std::fclose(out);
}

TEST_F(ExportTest, CompanionsTheProgramDoesNotMakeAreTheBaseOnes) {
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  cns.tieneFiltro = 1;  // the base filter lets every record pass
  datos_.encabezados = 'N';
  std::FILE* out = std::tmpfile();
  ExpMinima exp(&cns, &datos_, out);
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  std::rewind(out);
  char linea[16] = {};
  std::string todo;
  while (std::fgets(linea, sizeof linea, out) != nullptr) todo += linea;
  EXPECT_EQ(todo, "\"C0001\"\n\"C0002\"\n\"C0003\"\n");
  std::fclose(out);
}

// Cutting to width comes before escaping, so an entity is never split. The title keeps its first
// 12 characters, <Nombre> & ", and loses co and the closing quote. The value has 11 characters and
// gets one blank.
TEST_F(ExportTest, HtmlEscapesTheMarkupCharactersOfTitlesAndValues) {
  Cliente c = kClientes[0];
  c.nombre = "A&B <C> \"D\"";
  Empresa e;
  e.Escribe({c});
  g_empresa = &e;
  Consulta cns({{"<Nombre> & \"co\"", "<Clie-Nombre>", 2, 20, "12"}}, "T&T");
  ExpPrueba<VelExpHtml> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  const std::string page = exp.Texto();
  EXPECT_NE(page.find("<TITLE>T&amp;T</TITLE>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TH> &lt;Nombre&gt; &amp; &quot;</TH>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TD ALIGN=LEFT>A&amp;B &lt;C&gt; &quot;D&quot; </TD>"), std::string::npos) << page;
}

// Only the configured quote character is doubled. With the double quote the apostrophe in O'HARA
// stays single; with the apostrophe as quote it is the other way round. The name has 11
// characters, hence the one blank before the closing quote.
TEST_F(ExportTest, QuoteCharacterIsDoubledInsideQuotedValues) {
  Cliente c = kClientes[0];
  c.nombre = "O'HARA \"EL\"";
  Empresa e;
  e.Escribe({c});
  g_empresa = &e;
  datos_.encabezados = 'N';
  datos_.totales = 'N';
  Consulta cns({{"Nombre", "<Clie-Nombre>", 2, 20, "12"}, {"St", "<Clie-Status>", 1, 1}});
  ExpPrueba<VelExpTxt> doble(&cns, &datos_, Salida());
  ASSERT_EQ(doble.InitArchs(), 1);
  ASSERT_EQ(doble.ExpExportacion(nullptr), 1);
  EXPECT_EQ(doble.Texto(), "\"O'HARA \"\"EL\"\" \",\"A\"\n");

  datos_.comilla = '\'';
  datos_.separador = ';';
  Consulta cns2({{"Nombre", "<Clie-Nombre>", 2, 20, "12"}, {"St", "<Clie-Status>", 1, 1}});
  ExpPrueba<VelExpTxt> simple(&cns2, &datos_, Salida());
  ASSERT_EQ(simple.InitArchs(), 1);
  ASSERT_EQ(simple.ExpExportacion(nullptr), 1);
  EXPECT_EQ(simple.Texto(), "'O''HARA \"EL\" ';'A'\n");
}

TEST_F(ExportTest, DataFileWithRecordsLongerThanTheRecordBufferIsRefused) {
  // SetUp has already written the company, so the changed length takes effect when InitArchs opens
  // the files, and that is the step that fails.
  empresa_.lonDat = 2000;
  Consulta cns({{"Clave", "<Clie-Clave>", 2, 5, "5"}});
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  EXPECT_EQ(exp.InitArchs(), 0);
}

// The mask asks for 99999 characters but the value stops at 299: the 9 of ANA LOPEZ plus 290
// blanks. The status column after it must still come out whole.
TEST_F(ExportTest, WidthWrittenInTheMaskIsBoundedByTheValueBuffer) {
  Consulta cns({{"Nombre", "<Clie-Nombre>", 2, 20, "99999"}, {"St", "<Clie-Status>", 1, 1}});
  datos_.encabezados = 'N';
  datos_.totales = 'N';
  ExpPrueba<VelExpTxt> exp(&cns, &datos_, Salida());
  ASSERT_EQ(exp.InitArchs(), 1);
  ASSERT_EQ(exp.ExpExportacion(nullptr), 1);
  const std::string texto = exp.Texto();
  EXPECT_EQ(texto.substr(0, texto.find('\n')),
            "\"" + std::string("ANA LOPEZ") + std::string(299 - 9, ' ') + "\",\"A\"");
}

}  // namespace
}  // namespace prueba

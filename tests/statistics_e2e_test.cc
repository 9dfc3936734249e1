// The sample statistics of gexgen, read from their definition files and run
// over the sample company, exported level by level through the text
// exporter and compared, row by row (key, description, every value, every
// percentage, the totals, in the chosen order), with what the test computes
// itself from the records of the data files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/vel_app.h"
#include "company/registros_gex.h"
#include "query/datos_expor.h"
#include "query/definition_names.h"
#include "resources/program_resources.h"
#include "stats/arch_config_est.h"
#include "stats/est_exportador.h"
#include "stats/estad_gexw.h"
#include "stats/gex_lib.h"
#include "stats/redondeo.h"
#include "testing/datos_corrida.h"
#include "tools/gexgen/record_layout.h"

namespace fs = std::filesystem;

namespace {

// ---- The records, read back as bytes ------------------------------------------

using Registro = std::string;

// Takes lon raw bytes, with blanks and zero bytes kept, so the result can serve as a key exactly
// as the file stores it.
std::string Txt(const Registro& r, int off, int lon) { return r.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(lon)); }
double Dbl(const Registro& r, int off) {
  // Copied byte by byte because a field may start at an offset that is not aligned for a double
  // (25 and 41 are used below). The caller must leave room for the eight bytes inside the record.
  double d;
  std::memcpy(&d, r.data() + off, sizeof d);
  return d;
}
float Flt(const Registro& r, int off) {
  float f;
  std::memcpy(&f, r.data() + off, sizeof f);
  return f;
}
unsigned char Byte(const Registro& r, int off) { return static_cast<unsigned char>(r[static_cast<std::size_t>(off)]); }
fech Fecha(const Registro& r, int off) {
  fech f;
  std::memcpy(&f, r.data() + off, sizeof f);
  return f;
}
// A number that keeps the order of dates, not a true day count: each month takes 31 places. 31
// January 2025 gives (125 * 12 + 1) * 31 + 31 = 46562 and 1 February gives 46563; after 28
// February (46590) the next value used is 46594, for 1 March.
int Dias(const fech& f) { return (f.anio * 12 + f.mes) * 31 + f.dia; }
// Both ends belong to the range.
bool Entre(const fech& f, const fech& d, const fech& h) { return Dias(f) >= Dias(d) && Dias(f) <= Dias(h); }

// Records 1 ... n of data file n of the dictionary, as the file holds them.
std::vector<Registro> Registros(short n) {
  // The path comes from BaseLib::subdir and the record length from the loaded dictionary, so
  // Prepara must have run first. A file that can't be opened yields an empty vector, not a
  // failure.
  char ruta[kLongRuta];
  BaseLib::DameNombreCompleto(ruta, BaseLib::subdir, static_cast<unsigned short>(n));
  std::ifstream in(ruta, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(n)->longitud);
  std::vector<Registro> v;
  // Starts one record length into the file, since the space of record 0 is not a data record, and
  // drops an incomplete tail. With a length of 317 and 1268 bytes, the records start at 317, 634
  // and 951. Element i of the result is therefore record i + 1.
  for (std::size_t p = lon; p + lon <= bytes.size(); p += lon) v.push_back(bytes.substr(p, lon));
  return v;
}

// The placeholder of a blank key, cut to its length.
std::string Indefinido(int lon) { return std::string("\xFFIndefin").substr(0, static_cast<std::size_t>(lon)); }
std::string Clave(const std::string& texto) {
  // A key of blanks becomes the placeholder of the same width: five blanks give the byte FF
  // followed by "Inde". Since std::string compares bytes as unsigned, that key sorts after keys of
  // ordinary text.
  return texto.find_first_not_of(' ') == std::string::npos ? Indefinido(static_cast<int>(texto.size())) : texto;
}

// A text as the text exporter shapes it: up to its first zero byte, cut or
// blank-padded to n.
std::string Ancho(std::string t, std::size_t n) {
  // When there is no zero byte, find returns npos and the whole text stays. The cut must come
  // before the padding, or bytes behind the zero would be compared too.
  t = t.substr(0, t.find('\0'));
  t.resize(n, ' ');
  return t;
}

std::string Dia(const fech& f) {
  char s[16];
  // The year is counted from 1900 and shown with two digits, so 125 becomes 25. This has to agree
  // with the "dd/mm/aa" mask that Corre hands to the run.
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", f.dia, f.mes, f.anio % 100);
  return s;
}

int UltimoDia(int mes, int anio) {
  static const int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Takes the full year, not the one counted from 1900, and a month from 1 to 12. Divisibility by
  // 4 is enough for the years 1901 to 2099.
  return mes == 2 && anio % 4 == 0 ? 29 : kDias[mes - 1];
}

// ---- An exported level ----------------------------------------------------------

struct Fila {
  std::vector<std::string> textos;   // the quoted columns
  std::vector<double> numeros;       // the others, in order
};

// What Lee recovers from an export: the data rows in file order and the numbers of the totals
// line. The titles line is left out.
struct Exportado {
  std::vector<Fila> filas;
  std::vector<double> totales;
};

// The fields of a delimited line: quoted texts (quotes doubled inside) and
// bare numbers.
Fila Campos(const std::string& l) {
  Fila f;
  std::size_t i = 0;
  // The bound includes the end of the line so that a trailing separator still yields a last, empty
  // field, which is read as 0.
  while (i <= l.size()) {
    if (i < l.size() && l[i] == '"') {
      std::string t;
      for (++i; i < l.size(); ++i) {
        // A doubled quote stands for one quote of the text and does not close the field. The field
        // "a ""b""" is read as a "b".
        if (l[i] == '"' && i + 1 < l.size() && l[i + 1] == '"') {
          t += '"';
          ++i;
        } else if (l[i] == '"') {
          ++i;
          break;
        } else {
          t += l[i];
        }
      }
      f.textos.push_back(t);
    } else {
      // With no comma left, find gives npos and min turns it into the end of the line, so the last
      // number is taken whole.
      const std::size_t j = std::min(l.find(',', i), l.size());
      f.numeros.push_back(std::strtod(l.substr(i, j - i).c_str(), nullptr));
      i = j;
    }
    // At this point i is at the separator or at the end of the line, whichever kind of field was
    // read.
    if (i >= l.size()) break;
    ++i;  // the separator
  }
  return f;
}

Exportado Lee(const std::vector<std::string>& lineas) {
  Exportado e;
  for (std::size_t k = 1; k < lineas.size(); ++k) {  // line 0: the titles
    const std::string& l = lineas[k];
    if (l.empty()) continue;
    // The totals line is told apart by its form: bare numbers parted by blanks, with neither a
    // comma nor a quote. A data row must therefore hold at least one of the two, or it would be
    // taken for totals.
    if (l.find(',') == std::string::npos && l.find('"') == std::string::npos) {
      std::istringstream s(l);
      for (double d; s >> d;) e.totales.push_back(d);
      continue;
    }
    e.filas.push_back(Campos(l));
  }
  return e;
}

// ---- What the test expects --------------------------------------------------------

// One node of a level: its sort key, its texts as exported and its values
// (one per accumulator).
struct Nodo {
  // The raw bytes of the key, used to sort and to look up the level below. In date levels it is
  // just a label, because Ordena then compares orden.
  std::string clave;
  std::vector<std::string> textos;
  // Without percentages: Compara works those out from the whole level.
  std::vector<double> valores;
  double orden = 0;  // a date key sorts by its date
};

// The expected content of one exported level. Both vectors need one entry per accumulator, and
// each node needs as many values, because Compara takes the number of accumulators from porcentaje
// and indexes the rest with it.
struct Nivel {
  std::vector<Nodo> nodos;
  std::vector<bool> porcentaje;  // per accumulator: a "%" column follows
  std::vector<double> tolerancia;  // per accumulator: half its mask's last digit
};

// The nodes in the order of a dimension's Orden (0 and 1 by key, n by the
// values of accumulator n - 2, negative from the end; equal values keep key
// order, read from the end too).
void Ordena(std::vector<Nodo>& v, int orden, bool fecha) {
  // The key order comes first, so that the stable sort below can leave equal values in it. With A
  // = 5, B = 9, C = 5 and orden -2, the steps give A B C, then A C B, then B C A: the tie is
  // reversed as well.
  std::sort(v.begin(), v.end(), [&](const Nodo& a, const Nodo& b) {
    return fecha ? a.orden < b.orden : a.clave < b.clave;
  });
  const int absoluto = std::abs(orden);
  // Orders 0, 1 and -1 stop at the key order. Order 2 picks accumulator 0 and -3 picks accumulator
  // 1, so the nodes must have that many values.
  if (absoluto >= 2)
    std::stable_sort(v.begin(), v.end(), [&](const Nodo& a, const Nodo& b) {
      return a.valores[static_cast<std::size_t>(absoluto - 2)] < b.valores[static_cast<std::size_t>(absoluto - 2)];
    });
  if (orden < 0) std::reverse(v.begin(), v.end());
}

void Compara(const Exportado& e, const Nivel& n, const char* que) {
  // Rebuilds the numeric columns of each row from the node's values and compares them by position,
  // so the nodes must already be sorted with Ordena. A failed ASSERT in here leaves this function
  // but not the test that called it.
  SCOPED_TRACE(que);
  ASSERT_EQ(e.filas.size(), n.nodos.size());
  const std::size_t acums = n.porcentaje.size();
  // The base of the percentages is the total of this level alone. In a drill-down the nodes are
  // those of one parent, so the shares are relative to that parent.
  std::vector<double> total(acums, 0.0);
  for (const Nodo& x : n.nodos)
    for (std::size_t a = 0; a < acums; ++a) total[a] += x.valores[a];
  std::vector<double> sumas;
  for (std::size_t k = 0; k < n.nodos.size(); ++k) {
    const Nodo& x = n.nodos[k];
    const Fila& f = e.filas[k];
    SCOPED_TRACE("fila " + std::to_string(k + 1));
    // An exact comparison, padding included, which is why the expected descriptions pass through
    // Ancho.
    EXPECT_EQ(f.textos, x.textos);
    std::vector<double> esperados;
    std::vector<double> tol;
    for (std::size_t a = 0; a < acums; ++a) {
      esperados.push_back(x.valores[a]);
      tol.push_back(n.tolerancia[a]);
      if (n.porcentaje[a]) {
        // A level that adds up to zero is expected to show 0 percent, and the division is avoided.
        esperados.push_back(total[a] != 0 ? x.valores[a] * 100 / total[a] : 0.0);
        // Half of the second decimal, 0.005, plus a little slack for the binary representation.
        tol.push_back(0.0051);
      }
    }
    ASSERT_GE(f.numeros.size(), esperados.size());
    // Numeric keys (a warehouse) come first among the numbers.
    const std::size_t desde = f.numeros.size() - esperados.size();
    // Aligned from the right: with a numeric key and three expected columns a row has four
    // numbers, desde is 1 and the key is skipped. The caller has to check such a key on its own.
    for (std::size_t c = 0; c < esperados.size(); ++c)
      EXPECT_NEAR(f.numeros[desde + c], esperados[c], tol[c]) << "columna " << c;
    if (sumas.empty()) sumas.assign(esperados.size(), 0.0);
    // Percentages are summed too, so the expected total of a "%" column is about 100, or 0 when
    // the level adds up to zero.
    for (std::size_t c = 0; c < esperados.size(); ++c) sumas[c] += esperados[c];
  }
  // The totals line: the sums of the columns shown, each within the
  // rounding of its rows.
  if (n.nodos.empty()) return;
  ASSERT_EQ(e.totales.size(), sumas.size());
  // The second term lets the tolerance grow with the amount: for a total of 1,000,000 it is 0.0051
  // + 0.001.
  for (std::size_t c = 0; c < sumas.size(); ++c)
    EXPECT_NEAR(e.totales[c], sumas[c], 0.0051 + 1e-9 * std::fabs(sumas[c])) << "total " << c;
}

// ---- The company and the runs -------------------------------------------------------

class EstadisticasMuestra : public testing::Test {
 protected:
  static void Genera(std::string& raiz, int escala) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char plantilla[] = "/tmp/gexestXXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    raiz = plantilla;
    // The fixed seed makes the sample company the same in each run. The path is relative, so the
    // tests must be started from the folder that holds bin.
    const int rc = std::system(("bin/gexgen --out " + raiz + " --scale " + std::to_string(escala) +
                                " --seed 5 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  }
  // The company is generated once and shared by the tests of the suite, so a test must not change
  // its files.
  static void SetUpTestSuite() { Genera(raiz_, 1); }
  static void TearDownTestSuite() { fs::remove_all(raiz_); }

  void SetUp() override { Prepara(raiz_); }
  // Separate from SetUp so that a derived fixture can point the same preparation at another
  // company.
  void Prepara(const std::string& raiz) {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("CIFRAS", nullptr, nullptr, "", 0);
    // The trailing slash is needed because file names are appended directly to this text.
    std::snprintf(subdir_, sizeof subdir_, "%s/datos/", raiz.c_str());
    // Saved once, before the first company of the test is set.
    if (!guardados_) guardados_ = std::make_unique<DatosCorridaGuardados>();
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", subdir_);
    BaseLib::num_emp = 1;
    BaseLib::num_usr = 1;
    std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
    // Sets the program's date to 15 June 2026 (126 years from 1900) instead of taking the clock's,
    // so what is computed from it does not vary with the day of the test.
    BaseLib::fchoy = fech{15, 6, 126};
    // Registros needs these descriptions for the record lengths, and the comparisons rely on it in
    // each test.
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    g_arma_mascaras();
  }
  void TearDown() override {
    // The run goes first and the application object last: the statistic was built with a pointer
    // to app_, and destroying the run still calls into the statistic.
    corrida_.reset();
    BaseLib::UnLoadFileDescription();
    guardados_.reset();
    app_.reset();
  }

  // A statistic read from its definition file and run. The period
  // information asks for the "dd/mm/aa" dates of every dimension's period.
  struct Corrida {
    // The order of these members matters. They are destroyed from the last to the first, so est
    // goes before the variables and the definition file object it was built from.
    std::unique_ptr<ArchConfigEst> arch;
    std::unique_ptr<EstVarEstad> vars;
    std::unique_ptr<EstadGEXw> est;
    // One period type per dimension. The run is given a pointer to this data, so the vector is
    // filled before SetInfPeriod and must not grow afterwards.
    std::vector<std::int16_t> periodos;
    // The views made by Vista, owned here through plain pointers.
    std::vector<ObtenNodoFormat*> objetos;
    EstadGEXw::LstDescripciones lst;
    ~Corrida() {
      // Runs before the members are destroyed, so est still exists. When the definition could not
      // be read est is null, but then there are no views and the loop does nothing.
      for (ObtenNodoFormat* o : objetos) {
        est->EliminaEst(o);
        delete o;
      }
    }
  };
  Corrida& Corre(int clave, std::int16_t tabla = 0, const std::function<void(EstVarEstad&)>& ajusta = {}) {
    // Reads definition number clave, lets ajusta change its variables, runs the statistic and
    // keeps the run's own export in salida_. The reference returned is to corrida_, so another
    // call to Corre invalidates it along with its views.
    corrida_ = std::make_unique<Corrida>();
    Corrida& c = *corrida_;
    char nombre[kLongNombreDef];
    ArmaNombreArch(static_cast<short>(clave), 0, nombre, nullptr);
    c.arch = std::make_unique<ArchConfigEst>(nombre);
    c.vars = std::make_unique<EstVarEstad>(0);
    InfGener_Est* inf = c.arch->Lee(c.vars.get());
    EXPECT_NE(inf, nullptr) << nombre;
    // The function returns a reference, so a fatal ASSERT can't be used here. It returns a run
    // whose est is null instead, and that is why the tests check c.est before going on.
    if (inf == nullptr) return c;
    // After the file has been read, so the change replaces what the definition says, and before
    // the statistic is built from these variables.
    if (ajusta) ajusta(*c.vars);
    inf->bloqueAcum = 0;
    c.est = std::make_unique<EstadGEXw>(app_.get(), c.vars.get(), tabla != 0 ? tabla : EstadGEXw::TablaDeCorrida(*inf), inf, "", 0);
    for (int i = 0; i < inf->NumNodosDim(); ++i) c.periodos.push_back(inf->Dimension(i)->tipoPeriodo);
    InfPeriod info;
    std::memcpy(info.mascara, "dd/mm/aa", 8);
    info.tipos = c.periodos.data();
    c.est->SetInfPeriod(&info);
    salida_.clear();
    char* buf = nullptr;
    std::size_t lon = 0;
    std::FILE* f = open_memstream(&buf, &lon);
    c.est->PonSalidaExporta(f, false);
    EXPECT_EQ(c.est->Run(), 6) << nombre;
    // The buffer and its length are certain after the stream is closed, so they are read below
    // this line. The memory belongs to the caller and is released with free.
    std::fclose(f);
    salida_.assign(buf, lon);
    std::free(buf);
    c.lst = EstadGEXw::AbreDescripciones();
    EXPECT_NE(c.lst, nullptr);
    return c;
  }

  // The next view of the run (ObtenObjIntercambio); its output query made.
  ObtenNodoFormat* Vista(ObtenNodoFormat* actual, bool mismoNivel) {
    // With actual null this gives the first level. For a drill-down, actual is the parent view,
    // and SacaInfo must have chosen one of its rows beforehand. The parent stays alive, since all
    // views are released together with the run.
    Corrida& c = *corrida_;
    c.est->SetResultadoAct(actual);
    c.est->SetMismoNivel(mismoNivel ? 1 : 0);
    ObtenNodoFormat* o = ObtenObjIntercambio(c.est.get());
    EXPECT_NE(o, nullptr);
    c.objetos.push_back(o);
    // The new view is made with actual as the current result. Before the output query is
    // configured, a view of the same level clears it, while a drill-down keeps its parent.
    c.est->SetResultadoAct(mismoNivel ? nullptr : actual);
    EXPECT_EQ(c.est->ConfCnsEst(), 1);
    return o;
  }

  std::vector<std::string> Lineas(const std::string& todo) {
    std::vector<std::string> v;
    std::size_t p = 0;
    while (p < todo.size()) {
      const std::size_t q = todo.find('\n', p);
      v.push_back(todo.substr(p, q == std::string::npos ? std::string::npos : q - p));
      // A final line break adds no empty line, but empty lines in between are kept: "a\n\nb\n"
      // gives "a", "" and "b". Lee skips the empty ones.
      p = q == std::string::npos ? todo.size() : q + 1;
    }
    return v;
  }

  // The level of the object, exported as delimited text.
  Exportado Exporta(ObtenNodoFormat* objeto) {
    Corrida& c = *corrida_;
    char* buf = nullptr;
    std::size_t lon = 0;
    std::FILE* f = open_memstream(&buf, &lon);
    {
      // The inner block destroys the exporter, and then the datos it points to, before the stream
      // is closed and the buffer read.
      DatosExpor datos;
      EstExpTxt exp(app_.get(), c.est.get(), objeto, c.lst.get(), nullptr, &datos);
      exp.PonSalida(f);
      EXPECT_EQ(exp.InitArchs(), 1);
      EXPECT_EQ(exp.ExpExportacion(nullptr), 1);
    }
    std::fclose(f);
    std::string todo(buf, lon);
    std::free(buf);
    // Kept apart because Lee drops the titles line; empty when nothing was written.
    titulos_ = Lineas(todo).empty() ? std::string() : Lineas(todo)[0];
    return Lee(Lineas(todo));
  }

  // Names by key of a customers, suppliers, salesmen or products file.
  static std::map<std::string, std::string> Nombres(short archivo, std::uint16_t desc, const char* campoClave,
                                                    const char* campoNombre) {
    // The positions and widths come from the record description, found by field name. If a key
    // were repeated, emplace would keep the name of its first record.
    const gexgen::RecordLayout l(desc);
    const gexgen::Campo k = l.Buscar(campoClave), n = l.Buscar(campoNombre);
    std::map<std::string, std::string> m;
    for (const Registro& r : Registros(archivo)) m.emplace(Txt(r, k.off, k.lon), Txt(r, n.off, n.lon));
    return m;
  }
  // The description as the text exporter shows it: cut or padded to the
  // width of its mask (40 for names and products, 30 for salesmen).
  static std::string Descripcion(const std::map<std::string, std::string>& m, const std::string& clave,
                                 std::size_t ancho = 40) {
    // The placeholder of a blank key is not in the map either, so its row is expected to read "No
    // registrado", padded to the width.
    const auto it = m.find(clave);
    return Ancho(it != m.end() ? it->second : std::string("No registrado"), ancho);
  }

  // The sums per key (in a map: byte order) made nodes of a level.
  static std::vector<Nodo> Nodos(const std::map<std::string, std::vector<double>>& sumas,
                                 const std::function<std::vector<std::string>(const std::string&)>& textos) {
    std::vector<Nodo> v;
    // Leaves orden at 0, so nodes made here must be sorted with fecha false. Levels by date build
    // their nodes themselves.
    for (const auto& [k, s] : sumas) v.push_back(Nodo{k, textos(k), s});
    return v;
  }

  // Static because it is filled before the first test object of the suite exists.
  static inline std::string raiz_;
  std::unique_ptr<VelApp> app_;
  std::unique_ptr<Corrida> corrida_;
  std::string salida_;   // what the run's own export wrote
  std::string titulos_;  // the titles line of the last export
  char subdir_[200] = {};
  std::unique_ptr<DatosCorridaGuardados> guardados_;
};

// Years count from 1900, so 125 is 2025.
constexpr fech k2025Ini{1, 1, 125};
constexpr fech k2025Fin{31, 12, 125};

// The sales invoices of 2025 that count: not cancelled, with a line that is
// not a package part (tipo_prod P or N); their lines after them.
struct Factura {
  Registro cab;
  std::vector<Registro> partidas;
};
std::vector<Factura> Facturas2025() {
  const std::vector<Registro> f = Registros(24);
  std::vector<Factura> v;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Registro& h = f[i];
    // Headers carry 'E' in their first byte. The loop moves one record at a time, so this test is
    // also what passes over the lines that follow a header.
    if (h[0] != 'E' || h[reg::kFactTipDoc] != 'F' || h[reg::kFactStatus] == 'C') continue;
    if (!Entre(Fecha(h, reg::kFactFechaDoc), k2025Ini, k2025Fin)) continue;
    Factura x{h, {}};
    // The count is stored low byte first: the bytes 2C 01 are 300.
    const unsigned n = Byte(h, reg::kFactNumPart) | (Byte(h, reg::kFactNumPart + 1) << 8);
    // The second condition keeps a count that runs past the end of the file from reading beyond
    // the vector.
    for (unsigned j = 1; j <= n && i + j < f.size(); ++j) {
      const Registro& p = f[i + j];
      if (p[reg::kParfTipoProd] != 'P' && p[reg::kParfTipoProd] != 'N') x.partidas.push_back(p);
    }
    if (!x.partidas.empty()) v.push_back(x);
  }
  return v;
}

// ---- Sales by customer by month (FACT headers), and its run's own export ------------

TEST_F(EstadisticasMuestra, SalesByCustomerByMonthMatchTheInvoicesAtBothLevels) {
  Corrida& c = Corre(9);
  ASSERT_NE(c.est, nullptr);
  const auto clientes = Nombres(22, 21200, "CClie", "Nombre");
  std::map<std::string, std::vector<double>> porCliente;
  std::map<std::string, std::map<int, double>> porMes;
  for (const Factura& x : Facturas2025()) {
    const std::string k = Clave(Txt(x.cab, reg::kFactCveClpv, 5));
    const double monto = Dbl(x.cab, reg::kFactCanTot) - Dbl(x.cab, reg::kFactDesTot);
    // resize gives a new customer its single accumulator, at zero, and changes nothing for one
    // already seen.
    porCliente[k].resize(1);
    porCliente[k][0] += monto;
    porMes[k][Fecha(x.cab, reg::kFactFechaDoc).mes] += monto;
  }
  // Guards against a sample so small that the comparison would prove little.
  ASSERT_GT(porCliente.size(), 10u);
  Nivel clientesNivel{Nodos(porCliente, [&](const std::string& k) {
                        return std::vector<std::string>{k, Descripcion(clientes, k)};
                      }),
                      {true}, {0.0051}};
  // Order -2 is accumulator 0, largest first, as the view must report on its own below.
  Ordena(clientesNivel.nodos, -2, false);

  ObtenNodoFormat* o1 = Vista(nullptr, false);
  EXPECT_EQ(o1->NivelAct(), 1);
  EXPECT_EQ(o1->OrdenAct(), -2);
  Compara(Exporta(o1), clientesNivel, "clientes");
  EXPECT_NE(titulos_.find("Clien"), std::string::npos);
  EXPECT_NE(titulos_.find("Nombre"), std::string::npos);

  // The run's own export (Salida "Exporta") wrote the same level.
  const std::vector<std::string> propia = Lineas(salida_);
  ASSERT_FALSE(propia.empty());
  Compara(Lee(propia), clientesNivel, "exportaci\xF3n de la corrida");

  // Drill-down under the second customer: its months of 2025, first day and
  // last day, their share of the customer's sales.
  ASSERT_TRUE(o1->SacaInfo(2));
  // SacaInfo counts rows from 1 and the vector from 0, so row 2 is node 1. This holds because the
  // nodes are sorted as the view is.
  const std::string cliente = clientesNivel.nodos[1].clave;
  ObtenNodoFormat* o2 = Vista(o1, false);
  EXPECT_EQ(o2->NivelAct(), 2);
  Nivel meses;
  meses.porcentaje = {true};
  meses.tolerancia = {0.0051};
  // The map holds just the months in which the customer has invoices, so months without sales are
  // expected to have no row.
  for (const auto& [mes, monto] : porMes[cliente]) {
    const fech ini{1, static_cast<std::int8_t>(mes), 125};
    const fech fin{static_cast<std::int8_t>(UltimoDia(mes, 2025)), static_cast<std::int8_t>(mes), 125};
    // The month serves as the sort value because the label starts with the day: as text,
    // "28/02/25" would come before "31/01/25".
    meses.nodos.push_back(Nodo{Dia(fin), {Dia(ini), Dia(fin)}, {monto}, static_cast<double>(mes)});
  }
  Ordena(meses.nodos, 1, true);
  Compara(Exporta(o2), meses, "meses del cliente");
  // The parent's total seen from the drill-down must be the customer's whole sales, with no
  // allowance for mask rounding.
  EXPECT_DOUBLE_EQ(o2->TotalPadre(0), porCliente[cliente][0]);
}

// ---- Customers within their classification (CLIE) ------------------------------------

TEST_F(EstadisticasMuestra, TopCustomersWithinTheirClassificationMatchTheCustomers) {
  Corrida& c = Corre(10);
  ASSERT_NE(c.est, nullptr);
  const auto clientes = Nombres(22, 21200, "CClie", "Nombre");
  std::map<std::string, std::vector<double>> porClase;
  std::map<std::string, std::map<std::string, std::vector<double>>> porCliente;
  for (const Registro& r : Registros(22)) {
    // Customers that are not active count neither in their classification nor below it.
    if (r[reg::kClPvStatus] != 'A') continue;
    const std::string clase = Clave(Txt(r, reg::kClPvClasific, 5));
    const std::string clave = Txt(r, reg::kClPvClave, 5);
    porClase[clase].resize(1);
    porClase[clase][0] += Dbl(r, reg::kClPvVtas);
    porCliente[clase][clave].resize(1);
    porCliente[clase][clave][0] += Dbl(r, reg::kClPvVtas);
  }
  Nivel clases{Nodos(porClase, [](const std::string& k) { return std::vector<std::string>{k}; }), {true}, {0.0051}};
  Ordena(clases.nodos, 1, false);
  // Makes sure the sample has blank classifications, because the drill-down below uses the last
  // node as that group.
  ASSERT_EQ(clases.nodos.back().clave, Indefinido(5)) << "blank classifications come last";
  ObtenNodoFormat* o1 = Vista(nullptr, false);
  Compara(Exporta(o1), clases, "clasificaciones");

  // The last classification (the blank ones), customers by sales, largest first.
  ASSERT_TRUE(o1->SacaInfo(static_cast<std::uint32_t>(clases.nodos.size())));
  ObtenNodoFormat* o2 = Vista(o1, false);
  const std::string clase = clases.nodos.back().clave;
  Nivel enClase{Nodos(porCliente[clase], [&](const std::string& k) {
                  return std::vector<std::string>{k, Descripcion(clientes, k)};
                }),
                {true}, {0.0051}};
  Ordena(enClase.nodos, -2, false);
  Compara(Exporta(o2), enClase, "clientes sin clasificaci\xF3n");
}

// ---- Sales by product line and salesman (FACT lines, linked keys) -----------------------

TEST_F(EstadisticasMuestra, SalesByProductLineAndSalesmanMatchTheInvoiceLines) {
  Corrida& c = Corre(11);
  ASSERT_NE(c.est, nullptr);
  // The product line is not in the invoice, so it has to be reached from each line's product. The
  // map below does the same from the product file.
  EXPECT_EQ(c.est->Definicion()->TipRecorrido, 1) << "the product line lies outside the header";
  std::map<std::string, std::string> lineaDe;
  for (const Registro& r : Registros(27)) lineaDe.emplace(Txt(r, reg::kInvClvArt, 16), Txt(r, reg::kInvLinProd, 5));
  const auto vendedores = Nombres(30, 21210, "Clv_Vend", "Nombre");
  std::map<std::string, std::vector<double>> porLinea;
  std::map<std::string, std::map<std::string, std::vector<double>>> porVendedor;
  for (const Factura& x : Facturas2025()) {
    for (const Registro& p : x.partidas) {
      const auto it = lineaDe.find(Txt(p, reg::kPartCveArt, 16));
      // A product missing from the file and a product with a blank line fall under the same
      // placeholder.
      const std::string linea = it != lineaDe.end() ? Clave(it->second) : Indefinido(5);
      // Each line's amount is rounded to cents, before and after its discounts.
      const double bruto = g_redo(Dbl(p, 25) * Dbl(p, 41), 0.01);
      // The three percentages apply one after the other, not added together: 100.00 with 10, 5 and
      // 0 gives 100 * 0.90 * 0.95 = 85.50.
      const double monto = g_redo(bruto * (1 - Flt(p, 65) / 100) * (1 - Flt(p, 69) / 100) * (1 - Flt(p, 73) / 100), 0.01);
      // The salesman is taken from the header and so is the same for all the lines of an invoice.
      const std::string vend = Clave(Txt(x.cab, reg::kFactCveVend, 5));
      porLinea[linea].resize(1);
      porLinea[linea][0] += monto;
      porVendedor[linea][vend].resize(1);
      porVendedor[linea][vend][0] += monto;
    }
  }
  Nivel lineas{Nodos(porLinea, [](const std::string& k) { return std::vector<std::string>{k}; }), {true}, {0.0051}};
  Ordena(lineas.nodos, 1, false);
  ObtenNodoFormat* o1 = Vista(nullptr, false);
  Compara(Exporta(o1), lineas, "l\xEDneas");

  ASSERT_TRUE(o1->SacaInfo(1));
  ObtenNodoFormat* o2 = Vista(o1, false);
  Nivel vend{Nodos(porVendedor[lineas.nodos[0].clave], [&](const std::string& k) {
               return std::vector<std::string>{k, Descripcion(vendedores, k, 30)};
             }),
             {true}, {0.0051}};
  Ordena(vend.nodos, -2, false);
  Compara(Exporta(o2), vend, "vendedores de la primera l\xEDnea");
}

// ---- Units and margin by product and warehouse (MINV) -----------------------------------

TEST_F(EstadisticasMuestra, UnitsAndMarginByProductAndWarehouseMatchTheMovements) {
  Corrida& c = Corre(12);
  ASSERT_NE(c.est, nullptr);
  // The nonzero first bytes of file 36. A movement whose type is not among them is left out
  // entirely.
  std::set<int> conceptos;
  for (const Registro& r : Registros(36))
    if (Byte(r, 0) != 0) conceptos.insert(Byte(r, 0));
  const auto productos = Nombres(27, 21209, "Clv_art", "Descr");
  std::map<std::string, std::vector<double>> porProducto;
  std::map<std::string, std::map<std::string, std::vector<double>>> porAlmacen;
  for (const Registro& r : Registros(28)) {
    const int tipo = Byte(r, reg::kMinvTipoMov);
    if (conceptos.count(tipo) == 0 || !Entre(Fecha(r, reg::kMinvFecha), k2025Ini, k2025Fin)) continue;
    // Units sold and profit count the sales (51) and the returns of sales
    // (2) and type 4, entries with their sign turned.
    const bool cuenta = tipo == 2 || tipo == 4 || tipo == 51;
    // Types below 51 turn the sign, so of the three that count, 51 adds while 2 and 4 subtract.
    const double signo = tipo < 51 ? -1 : 1;
    const double cant = Dbl(r, reg::kMinvCant);
    // Other types add zero but are not skipped: their product and warehouse still become nodes, so
    // a product with no sales is expected as a row of zeros.
    const double unidades = cuenta ? cant * signo : 0.0;
    // With 10 at offset 55, 7 at offset 63 and a quantity of 3, a movement of type 51 adds 9 and
    // one of type 2 takes 9 away.
    const double utilidad = cuenta ? (Dbl(r, 55) * cant - Dbl(r, 63) * cant) * signo : 0.0;
    const std::string prod = Clave(Txt(r, reg::kMinvClvArt, 16));
    // The key is the warehouse number as a single byte. Bytes compare as unsigned, so key order is
    // numeric order.
    const std::string alm(1, static_cast<char>(Byte(r, reg::kMinvAlmacen)));
    for (std::vector<double>* v : {&porProducto[prod], &porAlmacen[prod][alm]}) {
      v->resize(2);
      (*v)[0] += unidades;
      (*v)[1] += utilidad;
    }
  }
  // Two accumulators: units with no percentage and a tolerance of half a unit, then profit with
  // its percentage. Each row therefore shows three numeric columns.
  Nivel prods{Nodos(porProducto, [&](const std::string& k) {
                return std::vector<std::string>{k, Descripcion(productos, k)};
              }),
              {false, true}, {0.51, 0.0051}};
  // Order -3 is accumulator 1, so the products go by profit, largest first.
  Ordena(prods.nodos, -3, false);
  ObtenNodoFormat* o1 = Vista(nullptr, false);
  Compara(Exporta(o1), prods, "productos");

  // The warehouses of the most profitable product, shown as numbers.
  ASSERT_TRUE(o1->SacaInfo(1));
  ObtenNodoFormat* o2 = Vista(o1, false);
  // No texts are expected, because the warehouse is exported as a bare number and ends up ahead of
  // the values in numeros.
  Nivel alms{Nodos(porAlmacen[prods.nodos[0].clave], [](const std::string&) { return std::vector<std::string>{}; }),
             {false, true}, {0.51, 0.0051}};
  Ordena(alms.nodos, 1, false);
  const Exportado e = Exporta(o2);
  Compara(e, alms, "almacenes");
  // Compara skips the leading number, so the key is checked here. The loop is bounded by both
  // sizes because a mismatch found in Compara does not end the test.
  for (std::size_t k = 0; k < e.filas.size() && k < alms.nodos.size(); ++k)
    EXPECT_EQ(e.filas[k].numeros.front(), static_cast<unsigned char>(alms.nodos[k].clave[0])) << "the warehouse";
}

// ---- The accumulation file of sales (41) -----------------------------------------------

TEST_F(EstadisticasMuestra, TheBestMonthsOfTheAccumulationFileAgreeWithTheInvoices) {
  Corrida& c = Corre(13);
  ASSERT_NE(c.est, nullptr);
  EXPECT_EQ(c.est->Tabla(), EstadGEXw::kAcumVentas) << "a sales statistic of accumulation records";
  EXPECT_EQ(c.est->Definicion()->TipRecorrido, 3);
  // The months of the invoices, not cancelled, from the documents.
  std::map<int, double> documentos;
  for (const Registro& h : Registros(24)) {
    if (h[0] != 'E' || h[reg::kFactTipDoc] != 'F' || h[reg::kFactStatus] == 'C') continue;
    const fech f = Fecha(h, reg::kFactFechaDoc);
    // Numbers the months consecutively across years: January 2025 is 125 * 12 + 1 - 1 = 1500.
    // Invoices of all years enter, unlike in Facturas2025, and their lines are not looked at.
    documentos[f.anio * 12 + f.mes - 1] += Dbl(h, reg::kFactCanTot) - Dbl(h, reg::kFactDesTot);
  }
  Nivel meses;
  meses.porcentaje = {true};
  meses.tolerancia = {0.0051};
  for (const Registro& r : Registros(41)) {
    const fech f = Fecha(r, 200);
    const double monto = Dbl(r, 0) - Dbl(r, 8);
    // Ties the accumulation file to the documents before it is used as the expected result. A
    // month with no invoices reads as 0 from the map.
    EXPECT_NEAR(monto, documentos[f.anio * 12 + f.mes - 1], 1e-6) << Dia(f);
    const fech fin{static_cast<std::int8_t>(UltimoDia(f.mes, 1900 + f.anio)), f.mes, f.anio};
    // The sort value joins year and month, which keeps months of different years apart and in
    // order.
    meses.nodos.push_back(Nodo{Dia(fin), {Dia(f), Dia(fin)}, {monto}, static_cast<double>(f.anio * 12 + f.mes)});
  }
  ASSERT_EQ(meses.nodos.size(), 36u);
  Ordena(meses.nodos, -2, true);
  // Ordered by amount, largest first; the dates decide between equal months.
  Compara(Exporta(Vista(nullptr, false)), meses, "meses");
}

TEST_F(EstadisticasMuestra, AccumulationFunctionsOverTheInvoicesAreRefusedWithAMessage) {
  testing::internal::CaptureStderr();
  char nombre[kLongNombreDef];
  ArmaNombreArch(13, 0, nombre, nullptr);
  ArchConfigEst arch(nombre);
  EstVarEstad vars(0);
  InfGener_Est* inf = arch.Lee(&vars);
  ASSERT_NE(inf, nullptr);
  // Passes the definition's own table, where Corre would take the one from TablaDeCorrida. That is
  // what makes this run one to be refused.
  EstadGEXw est(app_.get(), &vars, inf->numTabla, inf, "", 0);
  // A refused run returns 0, against the 6 that Corre expects of a completed one, and must leave
  // nothing accumulated.
  EXPECT_EQ(est.Run(), 0);
  EXPECT_EQ(est.Acumulados(), 0u);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("acumulados de ventas"), std::string::npos);
}

// ---- Suppliers (PROV): every order, and a filter that matches nothing ---------------------

TEST_F(EstadisticasMuestra, SuppliersSortByKeyAndByPurchasesInBothDirections) {
  Corrida& c = Corre(14);
  ASSERT_NE(c.est, nullptr);
  const auto proveedores = Nombres(23, 21201, "CProv", "Nombre");
  std::map<std::string, std::vector<double>> porProveedor;
  for (const Registro& r : Registros(23)) {
    if (r[reg::kClPvStatus] != 'A') continue;
    // Assigned rather than added, as each supplier has one record and its purchases are already a
    // total in it.
    porProveedor[Txt(r, reg::kClPvClave, 5)] = {Dbl(r, reg::kClPvVtas)};
  }
  ObtenNodoFormat* o = Vista(nullptr, false);
  // One view is sorted again and again without a new run. Coming back to 2 after the orders by key
  // shows that a sort does not depend on the previous one.
  for (int orden : {-2, 1, -1, 2}) {
    SCOPED_TRACE(orden);
    Nivel n{Nodos(porProveedor, [&](const std::string& k) {
              return std::vector<std::string>{k, Descripcion(proveedores, k)};
            }),
            {true}, {0.0051}};
    Ordena(n.nodos, orden, false);
    o->Ordena(static_cast<std::int8_t>(orden));
    EXPECT_EQ(o->OrdenAct(), orden);
    Compara(Exporta(o), n, "proveedores");
  }
}

TEST_F(EstadisticasMuestra, AStatisticWithoutMatchingRecordsExportsItsTitlesAndNoRow) {
  // Six bytes: the five letters and the terminating zero. The change is made after the definition
  // is read, so it prevails over the file.
  Corrida& c = Corre(14, 0, [](EstVarEstad& v) { std::memcpy(v.clavD, "zzzzz", 6); });
  ASSERT_NE(c.est, nullptr);
  EXPECT_EQ(c.est->Acumulados(), 0u);
  EXPECT_EQ(c.est->GetTotales(0), 0.0);
  ObtenNodoFormat* o = Vista(nullptr, false);
  EXPECT_EQ(o->NumNodos(), 0u);
  // With no rows there is nothing to drill into, and the view has to say so instead of accepting
  // row 1.
  EXPECT_FALSE(o->SacaInfo(1));
  const Exportado e = Exporta(o);
  EXPECT_TRUE(e.filas.empty());
  EXPECT_NE(titulos_.find("Prove"), std::string::npos);
  EXPECT_NE(titulos_.find("Nombre"), std::string::npos);
}

// ---- Inventory (INVE) ---------------------------------------------------------------------

TEST_F(EstadisticasMuestra, StockValueByProductLineMatchesTheProductsInStock) {
  Corrida& c = Corre(15);
  ASSERT_NE(c.est, nullptr);
  const auto productos = Nombres(27, 21209, "Clv_art", "Descr");
  std::map<std::string, std::vector<double>> porLinea;
  std::map<std::string, std::map<std::string, std::vector<double>>> porProducto;
  for (const Registro& r : Registros(27)) {
    const double exist = Dbl(r, reg::kInvExist);
    // Stock must be positive by more than 0.00001, so a remainder of rounding does not count as
    // stock.
    if (r[reg::kInvStatus] != 'A' || !(exist > 0 && std::fabs(exist) > 0.00001)) continue;
    const double valor = Dbl(r, 195) * exist;
    const std::string linea = Clave(Txt(r, reg::kInvLinProd, 5));
    porLinea[linea].resize(1);
    porLinea[linea][0] += valor;
    porProducto[linea][Txt(r, reg::kInvClvArt, 16)] = {valor};
  }
  Nivel lineas{Nodos(porLinea, [](const std::string& k) { return std::vector<std::string>{k}; }), {true}, {0.0051}};
  Ordena(lineas.nodos, 1, false);
  ObtenNodoFormat* o1 = Vista(nullptr, false);
  Compara(Exporta(o1), lineas, "l\xEDneas");
  // Row 3 is node 2 of the sorted lines. With fewer than three rows this assertion ends the test
  // before the vector is indexed.
  ASSERT_TRUE(o1->SacaInfo(3));
  ObtenNodoFormat* o2 = Vista(o1, false);
  Nivel prods{Nodos(porProducto[lineas.nodos[2].clave], [&](const std::string& k) {
                return std::vector<std::string>{k, Descripcion(productos, k)};
              }),
              {true}, {0.0051}};
  Ordena(prods.nodos, -2, false);
  Compara(Exporta(o2), prods, "productos de la tercera l\xEDnea");
}

// ---- Purchases by supplier by quarter (COMP) -----------------------------------------------

TEST_F(EstadisticasMuestra, PurchasesBySupplierByQuarterMatchThePurchases) {
  Corrida& c = Corre(16);
  ASSERT_NE(c.est, nullptr);
  const auto proveedores = Nombres(23, 21201, "CProv", "Nombre");
  std::map<std::string, std::vector<double>> porProveedor;
  std::map<std::string, std::map<int, double>> porTrimestre;
  const std::vector<Registro> f = Registros(29);
  for (const Registro& h : f) {
    // The letter C has two meanings here: as document type it is wanted, as status it excludes the
    // record.
    if (h[0] != 'E' || h[reg::kCompTipDoc] != 'C' || h[reg::kCompStatus] == 'C') continue;
    const fech fecha = Fecha(h, reg::kCompFechaDoc);
    if (!Entre(fecha, k2025Ini, k2025Fin)) continue;
    if ((Byte(h, reg::kCompNumPart) | (Byte(h, reg::kCompNumPart + 1) << 8)) == 0) continue;
    const double monto = Dbl(h, reg::kCompCanTot) - Dbl(h, reg::kCompDesTot) + Dbl(h, reg::kCompTotInd);
    const std::string k = Clave(Txt(h, reg::kCompCveClpv, 5));
    porProveedor[k].resize(1);
    porProveedor[k][0] += monto;
    // Quarters count from 0: January to March give 0, April gives (4 - 1) / 3 = 1 and December
    // gives 3.
    porTrimestre[k][(fecha.mes - 1) / 3] += monto;
  }
  Nivel provs{Nodos(porProveedor, [&](const std::string& k) {
                return std::vector<std::string>{k, Descripcion(proveedores, k)};
              }),
              {true}, {0.0051}};
  Ordena(provs.nodos, -2, false);
  ObtenNodoFormat* o1 = Vista(nullptr, false);
  Compara(Exporta(o1), provs, "proveedores");

  ASSERT_TRUE(o1->SacaInfo(1));
  ObtenNodoFormat* o2 = Vista(o1, false);
  Nivel trimestres;
  trimestres.porcentaje = {true};
  trimestres.tolerancia = {0.0051};
  for (const auto& [t, monto] : porTrimestre[provs.nodos[0].clave]) {
    // For quarter 1 the last month is 6 and the first is 4, so its row reads 01/04/25 and
    // 30/06/25.
    const int ultimoMes = 3 * t + 3;
    const fech ini{1, static_cast<std::int8_t>(3 * t + 1), 125};
    const fech fin{static_cast<std::int8_t>(UltimoDia(ultimoMes, 2025)), static_cast<std::int8_t>(ultimoMes), 125};
    trimestres.nodos.push_back(Nodo{Dia(fin), {Dia(ini), Dia(fin)}, {monto}, static_cast<double>(t)});
  }
  Ordena(trimestres.nodos, 1, true);
  Compara(Exporta(o2), trimestres, "trimestres del primer proveedor");
}

// ---- A level of 100,000 keys ----------------------------------------------------------------

class EstadisticaGrande : public EstadisticasMuestra {
 protected:
  // Hides the base fixture's function of the same name, so this suite generates and removes its
  // own large company and does not build the small one again.
  static void SetUpTestSuite() { Genera(grande_, 100); }
  static void TearDownTestSuite() { fs::remove_all(grande_); }
  void SetUp() override { Prepara(grande_); }
  static inline std::string grande_;
};

TEST_F(EstadisticaGrande, ALevelOfAHundredThousandCustomersComesOutWholeAndInOrder) {
  // Every customer by its annual sales, largest first.
  const std::string def =
      "[ArchFuente]\r\nArchivo=CLIE\r\nIdTabla=21200\r\nNo_Dim=1\r\nTot_Acum=1\r\nTitulo=Clientes\r\n"
      "[Acumulado1]\r\nTitulo=Ventas\r\nConPorcent=Si\r\nMasc=###,###,###,###.##\r\nEcuacion=<Clie-Ventas Anuales>\r\n"
      "[Dimension1]\r\nTitulo=Cliente\r\nOrden=-2\r\nClaveFormula=<Clie-Clave>\r\nClaveMasc=5\r\n";
  char nombre[kLongNombreDef];
  ArmaNombreArch(30, 0, nombre, nullptr);
  // The definition goes into the company's data folder before Corre reads it. The temporary stream
  // closes at the end of the statement, which puts the text on disk in time.
  std::ofstream(std::string(subdir_) + nombre, std::ios::binary) << def;
  Corrida& c = Corre(30);
  ASSERT_NE(c.est, nullptr);
  std::map<std::string, std::vector<double>> porCliente;
  // No filter by status, since the definition written above has none.
  for (const Registro& r : Registros(22)) porCliente[Txt(r, reg::kClPvClave, 5)] = {Dbl(r, reg::kClPvVtas)};
  // Also proves that the keys do not repeat, because a repeated one would leave the map smaller.
  ASSERT_EQ(porCliente.size(), 100000u);
  // The definition asks for no description, so the key is the one text of each row.
  Nivel n{Nodos(porCliente, [](const std::string& k) { return std::vector<std::string>{k}; }), {true}, {0.0051}};
  Ordena(n.nodos, -2, false);
  ObtenNodoFormat* o = Vista(nullptr, false);
  EXPECT_EQ(o->NumNodos(), 100000u);
  Compara(Exporta(o), n, "clientes");
}

}  // namespace

namespace {

// The same level as an HTML table: one row per node between the titles and
// the totals, cells opened by the columns' justification, text escaped.
TEST_F(EstadisticasMuestra, ALevelComesOutAsAnHtmlTableThroughTheSameFramework) {
  Corrida& c = Corre(14);
  ASSERT_NE(c.est, nullptr);
  ObtenNodoFormat* o = Vista(nullptr, false);
  char* buf = nullptr;
  std::size_t lon = 0;
  std::FILE* f = open_memstream(&buf, &lon);
  {
    // As in Exporta, the block ends the exporter before the stream is closed.
    DatosExpor datos;
    EstExpHtml exp(app_.get(), c.est.get(), o, c.lst.get(), nullptr, &datos);
    exp.PonSalida(f);
    ASSERT_EQ(exp.InitArchs(), 1);
    EXPECT_EQ(exp.ExpExportacion(nullptr), 1);
    EXPECT_EQ(exp.GetNumLineas(), o->NumNodos());
  }
  std::fclose(f);
  const std::string html(buf, lon);
  std::free(buf);
  // rfind with position 0 can match just at the start, so this checks that the output begins with
  // the header and its blank line.
  EXPECT_EQ(html.rfind("Content-type: text/html\n\n", 0), 0u);
  EXPECT_NE(html.find("<TITLE>Mejores proveedores activos</TITLE>"), std::string::npos);
  std::size_t filas = 0;
  for (std::size_t p = html.find("<TR>"); p != std::string::npos; p = html.find("<TR>", p + 1)) ++filas;
  // Counting row openings is enough to show that no node is missing or repeated in number; the
  // values themselves are compared in the text export tests.
  EXPECT_EQ(filas, o->NumNodos() + 2) << "titles, the nodes, the totals";
  EXPECT_NE(html.find("</TABLE></BODY></HTML>"), std::string::npos);
  EXPECT_EQ(html.find("<TD ALIGN=LEFT>\"", 0), std::string::npos) << "no quotes in cells";
}

}  // namespace

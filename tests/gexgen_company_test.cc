// The sample company of gexgen, read back through the library: the same seed
// gives the same bytes, every index passes the index check, every record
// sampled has its fields where the table descriptions put them and its keys
// in its indexes, and the run folder holds what gexpalm reads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/idx_check.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "testing/datos_corrida.h"
#include "testing/test_dir.h"
#include "query/arch_config_cns.h"
#include "query/var_cns.h"
#include "query/var_estad.h"
#include "resources/program_resources.h"
#include "company/lst_vel_fil.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator as a child process into temporary folders and tests what it left there, with
// the library's own readers and with byte-level parsing. Most tests share one folder, generated
// once per suite with seed 7, so they must only read it; a test that needs another run makes its
// own TestDir. GexgenCompany points the static run data of BaseLib at that folder for each test,
// and GexgenReadBack adds the opened list of data and index files. Record tests take a layout from
// Diseno, cut fields out with Texto, Entero and Real, and look the resulting keys up in the
// indexes.
constexpr short kEmpresa = 3;

// The command goes through the shell, so arguments follow shell quoting and bin/ is resolved from
// the current directory. The result is the exit code, or -1 when the shell did not exit normally.
int Corre(const std::string& cmd) {
  const int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Only the folder and the seed vary between calls; everything else is fixed, so a difference
// between two outputs comes from the seed.
int Genera(const std::string& dir, int semilla) {
  return Corre("bin/gexgen --out " + dir + " --scale 1 --seed " + std::to_string(semilla) +
               " --company " + std::to_string(kEmpresa) + " --user Ventas");
}

// A stored field: its offset in the record, length and type.
struct Campo {
  // tipo is the type code of the table description. It selects the check in CompruebaCampos and
  // the sign of one-byte numbers in Entero; lon selects the width read.
  std::uint16_t off, lon, tipo;
};

// The layout of a table from its field description resource.
std::map<std::string, Campo> Diseno(std::uint16_t id) {
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  DescTabla t;
  EXPECT_TRUE(r && LeeDescTabla(r->data, t)) << id;
  std::map<std::string, Campo> m;
  std::uint16_t off = 0;
  for (const DescCampo& c : t.campos) {
    // Fields that are not stored take no bytes in the record, so they must be skipped before the
    // offset advances. Stored lengths 5, 3 and 8 give the offsets 0, 5 and 8, whatever lies
    // between them in the description.
    if (!c.Almacenado()) continue;
    m.emplace(std::string(c.nombre), Campo{off, c.longitud, c.tipo});
    off = static_cast<std::uint16_t>(off + c.longitud);
  }
  return m;
}

// Keeps the full width, trailing blanks included, because the index keys are built from padded
// fields; a trimmed text would not match them.
std::string Texto(const std::vector<char>& rec, const Campo& c) { return std::string(rec.data() + c.off, c.lon); }
// The length picks the width, and any length other than 1 or 2 is read as four bytes. A single
// byte is signed only for type 6: 0xFF gives -1 there and 255 otherwise. memcpy is used because
// packed fields need not be aligned.
long Entero(const std::vector<char>& rec, const Campo& c) {
  if (c.lon == 1) return c.tipo == 6 ? static_cast<signed char>(rec[c.off]) : static_cast<unsigned char>(rec[c.off]);
  if (c.lon == 2) {
    std::int16_t v;
    std::memcpy(&v, rec.data() + c.off, 2);
    return v;
  }
  std::int32_t v;
  std::memcpy(&v, rec.data() + c.off, 4);
  return v;
}
// Length 4 is a float; any other length is read as an eight-byte double, so call it only for
// floating-point fields.
double Real(const std::vector<char>& rec, const Campo& c) {
  if (c.lon == 4) {
    float f;
    std::memcpy(&f, rec.data() + c.off, 4);
    return f;
  }
  double d;
  std::memcpy(&d, rec.data() + c.off, 8);
  return d;
}

// Every stored field holds a value of its kind: texts are blank-padded
// Windows-1252 without zero bytes, dates are unset or real dates, numbers are
// finite.
void CompruebaCampos(const std::vector<char>& rec, const std::map<std::string, Campo>& d, const std::string& que) {
  for (const auto& [nombre, c] : d) {
    // Must come before the bytes are touched. A failed ASSERT leaves only this helper, not the
    // test that called it, so the caller goes on to its own checks.
    ASSERT_LE(c.off + c.lon, rec.size()) << que << " " << nombre;
    const char* p = rec.data() + c.off;
    switch (c.tipo) {
      case 2:
        // The cast matters where char is signed: an accented letter such as 0xE9 would otherwise
        // be negative and fail the comparison.
        for (int i = 0; i < c.lon; ++i) ASSERT_GE(static_cast<unsigned char>(p[i]), 0x20) << que << " " << nombre;
        break;
      case 3: {
        // The bytes are day, month and year in that order. A date counts as unset only when all
        // three are zero; a zero day and month with a year set fails.
        const int dia = p[0], mes = p[1];
        const bool vacia = dia == 0 && mes == 0 && p[2] == 0;
        EXPECT_TRUE(vacia || (dia >= 1 && dia <= 31 && mes >= 1 && mes <= 12)) << que << " " << nombre;
        break;
      }
      case 8: case 9:
        EXPECT_TRUE(std::isfinite(Real(rec, c))) << que << " " << nombre;
        break;
      default:
        break;
    }
  }
}

// The generated folder belongs to the suite and the library state to the single test: dir_ is
// static and lives from SetUpTestSuite to TearDownTestSuite, while the other members are made anew
// in every SetUp.
class GexgenCompany : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TestDir;
    // The seed must stay the one used in TwoRunsWithOneSeedAreEqualByteForByte and differ from the
    // one in AnotherSeedGivesOtherData.
    ASSERT_EQ(Genera(dir_->path(), 7), 0);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // The order counts: the resources are installed before anything looks one up, and guardados_
    // is built before the BaseLib values are overwritten. LoadFileDescription comes last, when
    // folder and company number are set.
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 0);
    std::snprintf(subdir_, sizeof subdir_, "%s/datos/", dir_->path().c_str());
    guardados_ = std::make_unique<DatosCorridaGuardados>();
    // BaseLib is given the fixture's own buffer, which lasts as long as the test object.
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s/", dir_->path().c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = kEmpresa;
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the file description goes first, then guardados_.
    BaseLib::UnLoadFileDescription();
    guardados_.reset();
  }
  static std::string Ruta(short n) {
    // The name is built in a local buffer and returned as a std::string, so the caller holds its
    // own copy.
    char out[kLongRuta];
    return BaseLib::DameNombreCompleto(out, BaseLib::subdir, static_cast<unsigned short>(n));
  }
  static std::string Datos(const std::string& nombre) { return dir_->path() + "/datos/" + nombre; }

  static TestDir* dir_;
  std::unique_ptr<VelApp> app_;
  char subdir_[kLongSubdir] = {};
  std::unique_ptr<DatosCorridaGuardados> guardados_;
};
TestDir* GexgenCompany::dir_ = nullptr;

TEST_F(GexgenCompany, TwoRunsWithOneSeedAreEqualByteForByte) {
  TestDir otro;
  ASSERT_EQ(Genera(otro.path(), 7), 0);
  std::set<std::string> a, b;
  for (const auto& e : fs::recursive_directory_iterator(dir_->path())) a.insert(fs::relative(e.path(), dir_->path()));
  for (const auto& e : fs::recursive_directory_iterator(otro.path())) b.insert(fs::relative(e.path(), otro.path()));
  // Names are compared first, relative to each folder. Once the sets are equal, walking one of
  // them covers both, and a file that only one run wrote is reported here.
  ASSERT_EQ(a, b);
  for (const std::string& f : a) {
    if (fs::is_directory(dir_->path() + "/" + f)) continue;
    EXPECT_EQ(ReadBytes(dir_->path() + "/" + f), ReadBytes(otro.path() + "/" + f)) << f;
  }
}

TEST_F(GexgenCompany, AnotherSeedGivesOtherData) {
  TestDir otro;
  ASSERT_EQ(Genera(otro.path(), 8), 0);
  // Ruta works on the shared folder, so only its file name is taken over to find the same table in
  // the second run.
  EXPECT_NE(ReadBytes(Ruta(22)), ReadBytes(otro.path() + "/datos/" + fs::path(Ruta(22)).filename().string()));
}

TEST_F(GexgenCompany, RefusesABadCommandLine) {
  TestDir otro;
  // In order: no arguments, a scale of zero, company 100, a user name of 20 characters and an
  // unknown option. Exit code 2 is the refusal, distinct from the -1 that Corre gives for an
  // abnormal end.
  for (const std::string& args : std::vector<std::string>{"", "--scale 0 --out " + otro.path(), "--out " + otro.path() + " --company 100",
                                 "--out " + otro.path() + " --user 12345678901234567890", "--bogus 1"})
    EXPECT_EQ(Corre("bin/gexgen " + args), 2) << args;
}

TEST_F(GexgenCompany, EveryIndexPassesTheIndexCheckAndEveryDataFileItsControlRecord) {
  int indices = 0, datos = 0;
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    // 55, the user profiles, lie with the program, not with the company.
    if (!e || e->tipo != kTipoNativo || e->longitud <= 0 || n == 55) continue;
    const std::string ruta = Ruta(n);
    ASSERT_TRUE(fs::exists(ruta)) << ruta;
    if (e->EsIndice()) {
      // The record length from the file table is handed to the checker along with the path; the
      // first error it reports is put in the failure message.
      const idx::IdxReport r = idx::CheckIndex(ruta, e->longitud);
      EXPECT_TRUE(r.Ok()) << ruta << ": " << (r.errors.empty() ? "no se abre" : r.errors.front());
      ++indices;
    } else {
      const std::string bytes = ReadBytes(ruta);
      ASSERT_GE(bytes.size(), static_cast<std::size_t>(e->longitud)) << ruta;
      // The control record is record 0 and starts with the number of the last record,
      // little-endian. The file therefore holds one record more than that number: last record 10
      // with length 100 means 1100 bytes.
      const std::uint32_t ultimo = GetU32le(reinterpret_cast<const unsigned char*>(bytes.data()));
      EXPECT_EQ(bytes.size(), (ultimo + 1ul) * static_cast<std::size_t>(e->longitud)) << ruta;
      VelDat dat(ruta.c_str(), e->longitud);
      // Opened for reading only, because the folder is shared with the other tests of the suite.
      EXPECT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0) << ruta;
      dat.Cierra(0);
      ++datos;
    }
  }
  // Lower bounds, so that a file table whose entries were all skipped above cannot pass as a
  // success.
  EXPECT_GT(indices, 20);
  EXPECT_GT(datos, 30);
}

// The files of the seven query types, opened the way gexpalm opens them.
class GexgenReadBack : public GexgenCompany {
 protected:
  void SetUp() override {
    GexgenCompany::SetUp();
    static short numeros[] = {22, 0, 14, 30, 8, 43, 23, 1, 15, 44, 24, 2, 16, 20, 27, 5, 19, 28, 6,
                              29, 7, 17, 21, 31, 9, 10, 36, 37, 48, 49, 255};
    VelLstVelFil* l = nullptr;
    // CreaLstArch hands the new list back through l, and lista_ takes ownership of it at once, so
    // TearDown can release it.
    ASSERT_TRUE(CreaLstArch(&l, numeros, BaseLib::arch_sys, 0));
    lista_.reset(l);
  }
  void TearDown() override {
    // The files are closed and the list released before the base class unloads the file
    // description. The test for null covers a SetUp that stopped before the list existed.
    if (lista_) lista_->CierraTodo(nullptr);
    lista_.reset();
    GexgenCompany::TearDown();
  }
  VelFil* F(short n) { return lista_->SacaLst(static_cast<unsigned short>(n)); }
  // Reads the control record, so data records run from 1 to the result and an empty table gives 0.
  std::uint32_t Ultimo(short n) {
    std::vector<char> c(static_cast<std::size_t>(BaseLib::Entrada(n)->longitud));
    EXPECT_EQ(F(n)->Lee(0, c.data()), 0);
    return GetU32le(reinterpret_cast<const unsigned char*>(c.data()));
  }
  // A failed read is reported but does not stop the test; the caller then gets a zero-filled
  // buffer of the full record length, so field offsets stay inside it.
  std::vector<char> Registro(short n, unsigned reg) {
    std::vector<char> r(static_cast<std::size_t>(BaseLib::Entrada(n)->longitud));
    EXPECT_EQ(F(n)->Lee(reg, r.data()), 0) << n << ":" << reg;
    return r;
  }
  // The record that key reaches in index ind (0 when none).
  unsigned Busca(short ind, const std::string& key) {
    // 0 can stand for "not found" because record 0 is the control record and no key should lead
    // there.
    unsigned reg = 0;
    return F(ind)->Busca(key.c_str(), reg) ? reg : 0;
  }
  // The records of a sample: the first, the last and every 7th.
  static std::vector<unsigned> Muestra(std::uint32_t ultimo) {
    std::vector<unsigned> m;
    // With 20 records this gives 1, 8, 15 and 20. With 15 the last one appears twice, which only
    // repeats a check; an empty table gives an empty sample.
    for (unsigned r = 1; r <= ultimo; r += 7) m.push_back(r);
    if (ultimo) m.push_back(ultimo);
    return m;
  }
  std::unique_ptr<VelLstVelFil> lista_;
};

TEST_F(GexgenReadBack, CatalogueRecordsHaveTheirFieldsAndTheirKeys) {
  struct Tabla {
    // Data file number, the number of its index, and the name of the field that forms the whole
    // key of that index.
    short archivo, indice;
    const char* clave;
  };
  for (const Tabla t : {Tabla{22, 0, "CClie"}, Tabla{23, 1, "CProv"}, Tabla{30, 8, "Clv_Vend"}, Tabla{27, 5, "Clv_art"}}) {
    const auto d = Diseno(static_cast<std::uint16_t>(BaseLib::Entrada(t.archivo)->idCampos));
    const std::uint32_t n = Ultimo(t.archivo);
    ASSERT_GT(n, 0u) << t.archivo;
    for (unsigned r : Muestra(n)) {
      const auto rec = Registro(t.archivo, r);
      CompruebaCampos(rec, d, std::to_string(t.archivo) + ":" + std::to_string(r));
      // Must come back to the very record the key was read from; merely finding the key is not
      // enough.
      EXPECT_EQ(Busca(t.indice, Texto(rec, d.at(t.clave))), r) << t.archivo << ":" << r;
    }
  }
}

TEST_F(GexgenReadBack, TheMaskIndexesHoldTheCodesOfTheNamesWithTheirRecordNumbers) {
  const auto d = Diseno(21200);
  std::map<unsigned, std::set<std::string>> codigos;
  unsigned reg = 0;
  // Mueve steps to the next entry and puts its record number into reg, so the loop needs no step
  // of its own and ends when Mueve finds no further entry.
  for (short dir = 1; F(14)->Mueve(reg, dir); ) {
    // A key is 11 characters: a four-character code and the record number in digits. "C2000000012"
    // is code C200 for record 12, and the digits must agree with the record the entry points to.
    const std::string clave(F(14)->RetCve(), 11);
    EXPECT_EQ(std::stoul(clave.substr(4)), reg) << clave;
    codigos[reg].insert(clave.substr(0, 4));
  }
  ASSERT_FALSE(codigos.empty());
  int casaPlaza = 0;
  // Every record is read, not a sample, since the names looked for may stand anywhere in the
  // table.
  for (unsigned r = 1; r <= Ultimo(22); ++r) {
    const std::string nombre = Texto(Registro(22, r), d.at("Nombre"));
    if (nombre.find("Casa Plaza") == std::string::npos) continue;
    ++casaPlaza;
    // Each word of a name has its own entry. The codes are those of Soundex: in Casa the s gives
    // 2, hence C200; in Plaza the l gives 4 and the z gives 2, hence P420.
    EXPECT_TRUE(codigos[r].count("C200") && codigos[r].count("P420")) << nombre;
  }
  // Without at least one such name the loop above would have checked nothing.
  EXPECT_GT(casaPlaza, 0);
}

TEST_F(GexgenReadBack, DocumentsAreFollowedByTheirLinesAndFoundInTheirThreeIndexes) {
  struct Docs {
    // indice is keyed by type and number, porClpv puts the client or supplier key in front of
    // them, and porFecha puts the date between them. clpvs is the index of the client or supplier
    // catalogue itself. cab and par are the descriptions of header and line records, and tipos
    // lists the type letters expected.
    short archivo, indice, porClpv, porFecha, clpvs;
    std::uint16_t cab, par;
    const char* tipos;
  };
  for (const Docs x : {Docs{24, 2, 16, 20, 0, 21203, 21204, "FRPCD"}, Docs{29, 7, 17, 21, 1, 21207, 21208, "CORd"}}) {
    const auto c = Diseno(x.cab);
    const auto p = Diseno(x.par);
    std::set<char> tipos, estados;
    std::set<long> bloqs;
    std::map<char, long> ultimos;
    const std::uint32_t n = Ultimo(x.archivo);
    // The step is at the foot of the loop, because a document takes a varying number of records: a
    // header at record 1 with 3 lines puts the next header at 5.
    for (unsigned r = 1; r <= n;) {
      const auto h = Registro(x.archivo, r);
      // Stops the test when the walk has lost step, for example on a line record, since all fields
      // read afterwards would be meaningless.
      ASSERT_EQ(h[c.at("tip_reg").off], 'E') << r;
      CompruebaCampos(h, c, "documento " + std::to_string(r));
      const char tipo = h[c.at("tip_doc").off];
      const std::string cve = Texto(h, c.at("cve_doc"));
      const std::string clpv = Texto(h, c.at("cve_clpv"));
      tipos.insert(tipo);
      // Keeps the highest number seen for each type, to be compared with the control record once
      // the walk is over.
      ultimos[tipo] = std::max(ultimos[tipo], std::stol(cve));
      estados.insert(h[c.at("status").off]);
      bloqs.insert(Entero(h, c.at("bloq")));
      EXPECT_EQ(Busca(x.indice, tipo + cve), r);
      EXPECT_EQ(Busca(x.porClpv, clpv + tipo + cve), r);
      const char* f = h.data() + c.at("fecha_doc").off;
      // The record stores day, month, year, but the key takes the bytes in reverse, so that
      // entries of one type sort by date: 15, 3, 99 becomes 99, 3, 15.
      EXPECT_EQ(Busca(x.porFecha, std::string{tipo, f[2], f[1], f[0]} + cve), r);
      EXPECT_NE(Busca(x.clpvs, clpv), 0u) << clpv;
      const std::string sig = Texto(h, c.at("DocAntSig"));
      // A blank field means there is no linked document. Otherwise its first 8 characters are a
      // type and number that the same index must hold.
      if (sig != std::string(sig.size(), ' ')) {
        EXPECT_NE(Busca(x.indice, sig.substr(0, 8)), 0u) << sig;
      }
      const long partidas = Entero(h, c.at("num_part"));
      // Fatal, because the count sets how far the loop moves on.
      ASSERT_GT(partidas, 0);
      for (long j = 1; j <= partidas; ++j) {
        const auto l = Registro(x.archivo, r + static_cast<unsigned>(j));
        ASSERT_EQ(l[p.at("tip_reg").off], 'P');
        EXPECT_EQ(l[p.at("tip_doc").off], tipo);
        EXPECT_EQ(Texto(l, p.at("cve_doc")), cve);
        EXPECT_NE(Busca(5, Texto(l, p.at("cve_art"))), 0u);
        CompruebaCampos(l, p, "partida");
      }
      r += static_cast<unsigned>(partidas) + 1;
    }
    // Equality of the sets demands that every listed type occurs and that no other does.
    EXPECT_EQ(tipos, std::set<char>(x.tipos, x.tipos + std::strlen(x.tipos)));
    // The control record keeps the last number of each type (ULT_DOCF ...).
    const plat::Resource* rc =
        plat::FindIn(plat::ProgramModule(), plat::kRcData, static_cast<std::uint16_t>(BaseLib::Entrada(x.archivo)->idControl));
    std::vector<DescCampo> control;
    ASSERT_TRUE(rc && LeeDescControl(rc->data, control));
    const auto ctl = Registro(x.archivo, 0);
    std::size_t off = 0;
    int vistos = 0;
    for (const DescCampo& f : control) {
      if (f.nombre.substr(0, 7) == "ULT_DOC") {
        char t = f.nombre[7];
        // The field name has a capital D where the documents of file 29 carry a lower-case d;
        // without this the lookup in ultimos would create a zero entry for D.
        if (x.archivo == 29 && t == 'D') t = 'd';
        std::int32_t v;
        std::memcpy(&v, ctl.data() + off, 4);
        EXPECT_EQ(v, ultimos[t]) << f.nombre;
        ++vistos;
      }
      // Advances for every field, also for those not compared, since the offset is the sum of all
      // lengths before it.
      off += f.longitud;
    }
    EXPECT_EQ(vistos, x.archivo == 24 ? 5 : 4);
    // The sample query of customer 12's orders has documents to show: the
    // entry where the search for "   12P" stops (in X_aixx) is one of them.
    if (x.archivo == 24) {
      // Called for its side effect: the result is dropped and the entry left in X_aixx is
      // examined.
      Busca(x.porClpv, "   12P");
      EXPECT_EQ(std::string(VelFil::X_aixx, 6), "   12P");
    }
    EXPECT_EQ(estados, (std::set<char>{'A', 'C', 'E'}));
    EXPECT_EQ(bloqs, (std::set<long>{-1, 0, 1}));
  }
}

TEST_F(GexgenReadBack, MovementsAndStockNameExistingProductsConceptsAndWarehouses) {
  const auto m = Diseno(21205);
  const auto k = Diseno(21218);
  // Each movement's key: product, warehouse byte, its number among the
  // movements of that product in that warehouse (5 digits).
  std::map<std::string, int> numeros;
  // Goes through every record in order. The running number in the key counts from the first
  // movement of each product and warehouse, so a sample would give wrong numbers.
  for (unsigned r = 1, n = Ultimo(28); r <= n; ++r) {
    const auto rec = Registro(28, r);
    CompruebaCampos(rec, m, "movimiento");
    EXPECT_NE(Busca(5, Texto(rec, m.at("Clv_art"))), 0u);
    const long cpto = Entero(rec, m.at("Tipo_mov"));
    // Concept records lie at their own number: concept 5 must be record 5 of file 36.
    EXPECT_EQ(Entero(Registro(36, static_cast<unsigned>(cpto)), k.at("Num_Cpto")), cpto);
    const long alm = Entero(rec, m.at("Almacen"));
    EXPECT_TRUE(alm >= 1 && alm <= 3);
    // The warehouse goes into the key as a raw byte of value 1 to 3, not as a digit. The second
    // movement of a product in warehouse 1 has the product key, byte 1 and "00002".
    const std::string prefijo = Texto(rec, m.at("Clv_art")) + static_cast<char>(alm);
    char num[16];
    std::snprintf(num, sizeof num, "%05d", ++numeros[prefijo]);
    EXPECT_EQ(Busca(6, prefijo + num), r);
    // The lowest key of the product and warehouse lies below all of theirs.
    EXPECT_LT(prefijo + "00000", prefijo + num);
  }
  // Stock per warehouse adds up to the product's stock; some is zero, some below.
  const auto s = Diseno(21215);
  const auto i = Diseno(21209);
  std::map<std::string, double> suma;
  std::set<int> signos;
  for (unsigned r = 1, n = Ultimo(31); r <= n; ++r) {
    const auto rec = Registro(31, r);
    const std::string art = Texto(rec, s.at("Clv_art"));
    const char alm = rec[s.at("Almacen").off];
    // The two indexes hold the same pair in opposite order, product first in 9 and warehouse first
    // in 10, and both must lead to this record.
    EXPECT_EQ(Busca(9, art + alm), r);
    EXPECT_EQ(Busca(10, alm + art), r);
    const double e = Real(rec, s.at("Exist"));
    suma[art] += e;
    // Reduces the stock to its sign, so the set compared below shows whether negative, zero and
    // positive stocks all occur.
    signos.insert(e < 0 ? -1 : e > 0);
  }
  EXPECT_EQ(signos, (std::set<int>{-1, 0, 1}));
  std::set<char> clases;
  for (unsigned r = 1, n = Ultimo(27); r <= n; ++r) {
    const auto rec = Registro(27, r);
    clases.insert(rec[i.at("Tipo_ele").off]);
    auto it = suma.find(Texto(rec, i.at("Clv_art")));
    // Products without any warehouse record have no sum and are passed over. The comparison allows
    // the few units of rounding that adding doubles can leave.
    if (it != suma.end()) {
      EXPECT_DOUBLE_EQ(Real(rec, i.at("Exist")), it->second);
    }
  }
  EXPECT_TRUE(clases.count('I') && clases.count('K') && clases.count('S'));
}

// Query definitions as the export program's definition reader loads them.
class Definiciones : public ArchConfigCns {
 public:
  using ArchConfigCns::ArchConfigCns;
  void SetVarsLim() override {
    limArch_ = 60;
    limIdx_ = 60;
  }
};

TEST_F(GexgenCompany, TheRunConfigurationNamesQueriesThatLoad) {
  const std::string cfg = dir_->path() + "/PalmGex.cfg";
  char v[256];
  ASSERT_GT(GetPrivateProfileString("Archivos", "NumCons", "", v, sizeof v, cfg.c_str()), 0);
  const int n = std::atoi(v);
  EXPECT_EQ(n, 9);
  GetPrivateProfileString("Archivos", "Empresa", "", v, sizeof v, cfg.c_str());
  EXPECT_STREQ(v, "3");
  GetPrivateProfileString("Archivos", "Usuario", "", v, sizeof v, cfg.c_str());
  EXPECT_STREQ(v, "Ventas");
  GetPrivateProfileString("Archivos", "DirDatos", "", v, sizeof v, cfg.c_str());
  EXPECT_STREQ(v, "datos\\");
  EXPECT_GT(GetPrivateProfileString("Archivos", "MaxReg", "", v, sizeof v, cfg.c_str()), 0);
  std::set<short> tipos;
  int conLimite = 0;
  for (int i = 1; i <= n; ++i) {
    GetPrivateProfileString("Archivos", ("Consulta" + std::to_string(i)).c_str(), "", v, sizeof v, cfg.c_str());
    std::string nombre = v;
    // An entry may carry a row limit after a comma, as in "GEX01001.C03,25". It is cut off because
    // the rest is used as a file name.
    if (const auto coma = nombre.find(','); coma != std::string::npos) {
      nombre.resize(coma);
      ++conLimite;
    }
    ASSERT_EQ(nombre.substr(nombre.size() - 3), "C03") << nombre;
    Definiciones def(nombre.c_str(), 0);
    def.Inicia(nombre.c_str(), 1);
    VarEstad vars(0);
    const VarCns* cns = def.Lee(&vars);
    ASSERT_NE(cns, nullptr) << nombre;
    tipos.insert(cns->id);
    // A null key name asks for the list of keys in the section, so a positive length means the
    // Filtro section is there and not empty.
    EXPECT_GT(GetPrivateProfileString("Filtro", nullptr, "", v, sizeof v, Datos(nombre).c_str()), 0) << nombre;
  }
  EXPECT_GT(conLimite, 0);
  // Nine queries, but seven distinct ids: some tables have more than one query, and none may be
  // left out.
  EXPECT_EQ(tipos, (std::set<short>{21200, 21201, 21203, 21205, 21207, 21209, 21215}));
  GetPrivateProfileString("Informacion", "Cons", "", v, sizeof v, Datos("CONSUL01.C03").c_str());
  EXPECT_STREQ(v, "9");
}

// Every field a sample formula names is offered by the query's table or by a
// table the row assembly links to it (labels compare without letter case);
// the one exception is the link marker of documents in its hyphen spelling.
TEST_F(GexgenCompany, FormulasNameOfferedFieldsOfTheQueryAndItsLinkedTables) {
  // Maps the id of a query to the tables whose labels its formulas may use, its own first and then
  // the linked ones.
  const std::map<short, std::vector<std::uint16_t>> tablas = {
      {21200, {21200, 21210}},        {21201, {21201}},        {21203, {21203, 21200, 21210}},
      {21205, {21205, 21209, 21200, 21201}}, {21207, {21207, 21201}}, {21209, {21209, 21201}},
      {21215, {21215, 21209}}};
  auto minusculas = [](std::string t) {
    // The cast is required, because tolower is undefined for negative values and labels may hold
    // bytes above 0x7F.
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  for (int i = 1; i <= 9; ++i) {
    const std::string def = Datos("GEX0100" + std::to_string(i) + ".C03");
    char v[400];
    GetPrivateProfileString("Consulta", "Id", "", v, sizeof v, def.c_str());
    const auto it = tablas.find(static_cast<short>(std::atoi(v)));
    ASSERT_NE(it, tablas.end()) << def;
    std::set<std::string> etiquetas;
    for (std::uint16_t id : it->second) {
      const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
      DescTabla t;
      ASSERT_TRUE(r && LeeDescTabla(r->data, t));
      for (const DescCampo& c : t.campos)
        if (c.Ofrecido()) etiquetas.insert(minusculas(std::string(c.etiqueta)));
    }
    GetPrivateProfileString("Consulta", "NumCols", "", v, sizeof v, def.c_str());
    const int cols = std::atoi(v);
    ASSERT_GT(cols, 0);
    for (int c = 1; c <= cols; ++c) {
      GetPrivateProfileString(("Columna" + std::to_string(c)).c_str(), "Formula", "", v, sizeof v, def.c_str());
      const std::string f = v;
      // Cuts out each label with its angle brackets, since the offered labels are compared with
      // brackets included. The search resumes one character after the last opening bracket, so
      // several labels in one formula are all checked.
      for (std::size_t a = f.find('<'); a != std::string::npos; a = f.find('<', a + 1)) {
        const std::size_t b = f.find('>', a);
        ASSERT_NE(b, std::string::npos) << f;
        const std::string e = f.substr(a, b - a + 1);
        EXPECT_TRUE(etiquetas.count(minusculas(e)) || e == "<Fac-Liga_Inv>") << def << ": " << f;
      }
    }
  }
}

TEST_F(GexgenCompany, IniFilesAreWindows1252WithCrlf) {
  std::vector<std::string> archivos = {dir_->path() + "/PalmGex.cfg", dir_->path() + "/instala.ini",
                                       Datos("CONSUL01.C03")};
  for (int i = 1; i <= 9; ++i) archivos.push_back(Datos("GEX0100" + std::to_string(i) + ".C03"));
  for (const std::string& a : archivos) {
    const std::string s = ReadBytes(a);
    ASSERT_FALSE(s.empty()) << a;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\n') {
        ASSERT_TRUE(i > 0 && s[i - 1] == '\r') << a << " at " << i;
      }
      const auto b = static_cast<unsigned char>(s[i]);
      const auto sig = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
      // 0xC3 followed by a byte from 0x80 to 0xBF is how UTF-8 writes most accented Latin letters:
      // an accented o is C3 B3 there but the single byte F3 in Windows-1252.
      ASSERT_FALSE(b == 0xC3 && sig >= 0x80 && sig <= 0xBF) << a << ": UTF-8 at " << i;
    }
  }
  char v[8];
  GetPrivateProfileString("Instala", "Se_copia", "", v, sizeof v, (dir_->path() + "/instala.ini").c_str());
  EXPECT_STREQ(v, "Si");
}

TEST_F(GexgenCompany, ThePalmDesktopFolderHoldsTheUserAndTheRegistryPointsAtIt) {
  const std::string reg = ReadBytes(dir_->path() + "/registry.reg");
  EXPECT_EQ(reg.rfind("REGEDIT4\r\n", 0), 0u);
  EXPECT_NE(reg.find("[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\r\n\"Path\"=\"Palm\""),
            std::string::npos);
  const std::string u = ReadBytes(dir_->path() + "/Palm/users.dat");
  ASSERT_GE(u.size(), 13u);
  // The first byte is the number of users, and the entries begin at offset 13.
  const int usuarios = static_cast<signed char>(u[0]);
  ASSERT_GT(usuarios, 0);
  std::size_t pos = 13;
  bool hallado = false;
  for (int i = 0; i < usuarios; ++i) {
    // Each length is checked before the byte it covers is read, because the position of every
    // later part depends on the lengths found so far.
    ASSERT_LE(pos + 5, u.size());
    const std::size_t ln = static_cast<unsigned char>(u[pos + 4]);
    ASSERT_LE(pos + 5 + ln + 1, u.size());
    const std::string nombre = u.substr(pos + 5, ln);
    const std::size_t lc = static_cast<unsigned char>(u[pos + 5 + ln]);
    ASSERT_LE(pos + 6 + ln + lc + 12, u.size());
    const std::string carpeta = u.substr(pos + 6 + ln, lc);
    EXPECT_TRUE(fs::is_directory(dir_->path() + "/Palm/" + carpeta)) << carpeta;
    hallado = hallado || nombre == "Ventas";
    // An entry is four bytes, a length and the name, a length and the folder, then twelve bytes. A
    // name and a folder of six letters take 30 bytes, so an entry at 13 is followed by one at 43.
    pos += 6 + ln + lc + 12;
  }
  // The entries must end exactly at the end of the file, with nothing left over.
  EXPECT_EQ(pos, u.size());
  EXPECT_TRUE(hallado);
}

TEST_F(GexgenCompany, AUserNamedLikeTheOtherPalmUserIsListedOnce) {
  TestDir otro;
  // The shell's printf turns the octal 311 into the single byte 0xC9, so the program receives the
  // name in Windows-1252 whatever the locale of the test.
  ASSERT_EQ(Corre("bin/gexgen --scale 1 --out " + otro.path() + " --user \"$(printf 'ALMAC\\311N')\""), 0);
  const std::string u = ReadBytes(otro.path() + "/Palm/users.dat");
  ASSERT_GE(u.size(), 13u);
  // One entry in all: the user given and the one already provided share the name and must not be
  // listed twice.
  EXPECT_EQ(u[0], 1);
  EXPECT_NE(u.find("ALMAC\xC9N"), std::string::npos);
}

TEST_F(GexgenCompany, TheViewerIsAPalmResourceDatabase) {
  const std::string s = ReadBytes(dir_->path() + "/velkodb.prc");
  ASSERT_GE(s.size(), 80u);
  // Palm databases are big-endian, so numbers are put together byte by byte instead of being
  // copied as the host stores them.
  auto u16 = [&s](std::size_t o) { return static_cast<unsigned>(static_cast<unsigned char>(s[o]) << 8 | static_cast<unsigned char>(s[o + 1])); };
  auto u32 = [&](std::size_t o) { return u16(o) << 16 | u16(o + 2); };
  EXPECT_EQ(u16(32) & 1u, 1u) << "resource database attribute";
  EXPECT_EQ(s.substr(60, 8), "applVelL");
  const unsigned n = u16(76);
  ASSERT_GT(n, 0u);
  ASSERT_LE(78 + 10 * n + 2, s.size());
  // The resource list starts at 78 with 10 bytes per entry and is followed by two more bytes,
  // where the first resource must begin. With 3 resources that is 78 + 30 + 2 = 110.
  unsigned previo = 78 + 10 * n + 2;
  for (unsigned i = 0; i < n; ++i) {
    // The data offset is the last four bytes of the ten-byte entry, after the type and the id.
    const unsigned off = u32(78 + 10 * i + 6);
    EXPECT_EQ(off, previo);
    EXPECT_LT(off, s.size());
    previo = i + 1 < n ? u32(78 + 10 * (i + 1) + 6) : off;
  }
}

}  // namespace

// The agreement check of a data file and its index.
#include "company/concordancia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "company/numeros_gex.h"
#include "platform/byte_order.h"
#include "testing/test_dir.h"

namespace {

// Runs RevisaConcordancia over small data files and indexes written to a test directory, first in
// agreement and then with one thing changed, and compares its counts and Spanish messages with the
// expected ones. Three arrangements are used: a customer file with its code index, a sales file
// with three indexes over the same headers, and a customer file with its phonetic index. Data go
// to disk as raw bytes, control record first, before the VelDat opens them; entries go in through
// VelIdx::Alta. The case tables close and delete the indexes between cases, so one case's change
// does not reach the next.
constexpr short kLon = 317;  // a customer record
constexpr int kRegistros = 5;

// The code fills bytes 0 to 4 only while i has one digit: 3 gives "C0003", but 10 would give six
// characters and push the name along.
std::string Cliente(int i) {
  std::string r = "C000" + std::to_string(i) + "Nombre del cliente";
  r.resize(kLon, ' ');
  return r;
}

// A customer file of five records and its index, both sound; a case changes
// them before the check.
class ConcordanciaTest : public ::testing::Test {
 public:
  // ultimo is only what the control record claims; kRegistros records are written whatever it
  // says. Passing 8 therefore makes a file that looks cut short.
  void Prepara(std::uint32_t ultimo = kRegistros) {
    // The control record takes a full record length, so customer i starts at byte i * 317 and the
    // file has 6 * 317 = 1902 bytes.
    std::string bytes(kLon, '\0');
    PutU32le(reinterpret_cast<unsigned char*>(bytes.data()), ultimo);
    for (int i = 1; i <= kRegistros; ++i) bytes += Cliente(i);
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before dat
    // opens the file.
    std::ofstream(datos, std::ios::binary) << bytes;
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    // The whole record is passed, but the index was built with key length 5, so the key is just
    // the code at its start.
    for (int i = 1; i <= kRegistros; ++i) ASSERT_TRUE(idx.Alta(Cliente(i).c_str(), unsigned(i)));
    ASSERT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
  }
  // A record of blanks counts as deleted. The index is left alone, so the entry of reg stays until
  // the case removes it.
  void EnBlanco(unsigned reg) {
    std::string b(kLon, ' ');
    ASSERT_EQ(dat.Esc(reg, b.data()), 0);
  }
  // The case table also calls this by hand, the first time before Prepara has opened anything.
  void TearDown() override {
    dat.Cierra(0);
    idx.Cierra(0);
  }

  // Declared first because the paths below are built from it; members are destroyed in reverse
  // order, so dir outlives dat and idx.
  TestDir dir;
  std::string datos = dir / "CLIE.D01";
  VelDat dat{datos.c_str(), kLon};
  VelIdx idx{(dir / "CLIE.X01").c_str(), 5};
};

TEST_F(ConcordanciaTest, ASoundFileAndIndexAgree) {
  Prepara();
  const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
  // ok() looks at fallas and not at problemas, so the message checks for an empty list before
  // taking its first text.
  EXPECT_TRUE(r.ok()) << (r.problemas.empty() ? "" : r.problemas[0]);
  EXPECT_EQ(r.registros, 5u);
  EXPECT_EQ(r.vivos, 5);
  EXPECT_EQ(r.entradas, 5);
}

// Each change must give exactly one failure. An extra entry for record 4 leaves its right entry in
// place, so nothing is missing as well; a count of 8 over 5 records is one failure, not one for
// each absent record.
TEST_F(ConcordanciaTest, EveryDisagreementIsNamed) {
  struct Caso {
    const char* que;
    std::uint32_t ultimo;
    // Runs after Prepara, on open files. The fixture's members are public because these lambdas
    // reach them through a ConcordanciaTest reference, which protected access would refuse.
    std::function<void(ConcordanciaTest&)> cambia;
    // Accented letters and quotes are single bytes. A literal is split after \xAB when a hex digit
    // follows, as in "C0003", since the escape would otherwise take in the C; before "ZZZZZ" no
    // split is needed.
    std::string dicho;
  } casos[] = {
      {"entrada quitada", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Baja("C0003", 3)); },
       "el registro 3 (clave \xAB" "C0003\xBB) no est\xE1 en el \xEDndice"},
      {"entrada fuera del archivo", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Alta("ZZZZZ", 9)); },
       "la entrada \xABZZZZZ\xBB apunta al registro 9, fuera del archivo"},
      {"registro borrado con su entrada", kRegistros, [](ConcordanciaTest& t) { t.EnBlanco(2); },
       "la entrada \xAB" "C0002\xBB apunta al registro en blanco 2"},
      {"entrada con otra clave", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Alta("QQQQQ", 4)); },
       "la entrada \xABQQQQQ\xBB apunta al registro 4, cuya clave es \xAB" "C0004\xBB"},
      {"archivo cortado", 8, [](ConcordanciaTest&) {},
       "el registro de control dice 8 registros y el archivo tiene 5"},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Close, delete, rebuild, in that order: entries added by the case before would otherwise
    // still be in the index. The data file needs no deletion, since Prepara writes it anew.
    TearDown();
    idx.Borra();
    Prepara(c.ultimo);
    c.cambia(*this);
    const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
    ASSERT_EQ(r.fallas, 1);
    ASSERT_EQ(r.problemas.size(), 1u);
    EXPECT_EQ(r.problemas[0], c.dicho);
  }
}

// The counterpart of the blank record that kept its entry: with both gone the two files agree, and
// vivos drops from 5 to 4.
TEST_F(ConcordanciaTest, ABlankRecordNeedsNoEntry) {
  Prepara();
  EnBlanco(5);
  ASSERT_TRUE(idx.Baja("C0005", 5));
  const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
  EXPECT_TRUE(r.ok()) << (r.problemas.empty() ? "" : r.problemas[0]);
  EXPECT_EQ(r.vivos, 4);
}

TEST_F(ConcordanciaTest, AnIndexWhoseKeysAreUnknownOrLongerThanTheRecordFails) {
  Prepara();
  EXPECT_FALSE(ConoceClaves(gex::ind::kMuli));
  // The files are still the customer ones; the index number passed is what selects the keys, so an
  // unknown number fails even over a sound pair.
  Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kMuli);
  ASSERT_EQ(r.problemas.size(), 1u);
  EXPECT_EQ(r.problemas[0], "\xEDndice 10: la revisi\xF3n no conoce sus claves");
  // A record of 20 bytes holds a movement's product but not its warehouse.
  VelDat corto{datos.c_str(), 20};
  ASSERT_EQ(corto.Abre(VelFil::ModoSoloLeer), 0);
  r = RevisaConcordancia(corto, idx, gex::ind::kMinv);
  corto.Cierra(0);
  ASSERT_EQ(r.problemas.size(), 1u);
  EXPECT_EQ(r.problemas[0], "el registro (20 bytes) es m\xE1s corto que sus campos clave");
}

// A sales file of three documents (headers with their lines after them, a
// deleted one blank) and its three indexes, with the keys written out as the
// files hold them: by document, by customer, by date.
constexpr short kLonFact = 189;

// cve must have exactly 7 characters and cliente exactly 5: Cabecera puts them in with replace,
// and another length would shift every byte after them.
struct Doc {
  char tipo;
  const char* cve;      // 7, right-justified
  const char* cliente;  // 5
  int anio, mes, dia;
  int partidas;
};
// F1 and P1 share a number and a customer, so only the type tells them apart. By date F2 comes
// before F1, the reverse of their order by document. The line counts add up to 3.
const Doc kDocs[] = {{'F', "      1", "C0001", 2026, 3, 15, 2}, {'F', "      2", "C0002", 2025, 12, 1, 1},
                     {'P', "      1", "C0001", 2026, 1, 31, 0}};

// Byte 0 marks a header with E, apart from the document type in byte 1. The date is stored as day,
// month and year less 1900, so 2026 is 126, the character ~. Byte 123 is set to zero because the
// record starts out full of blanks.
std::string Cabecera(const Doc& d) {
  std::string r(kLonFact, ' ');
  r[0] = 'E';
  r[1] = d.tipo;
  r.replace(2, 7, d.cve);
  r.replace(9, 5, d.cliente);
  r[28] = static_cast<char>(d.dia);
  r[29] = static_cast<char>(d.mes);
  r[30] = static_cast<char>(d.anio - 1900);
  r[122] = static_cast<char>(d.partidas);
  r[123] = 0;
  return r;
}

// Here the P in byte 0 marks a line, whatever the document type in byte 1. producto may have at
// most 16 characters, or the padding length would wrap below zero.
std::string Partida(char tipo, const char* cve, const char* producto) {
  std::string r(kLonFact, ' ');
  r[0] = 'P';
  r[1] = tipo;
  r.replace(2, 7, cve);
  r.replace(9, 16, std::string(producto) + std::string(16 - std::strlen(producto), ' '));
  return r;
}

std::string PorDocumento(const Doc& d) { return std::string(1, d.tipo) + d.cve; }
std::string PorCliente(const Doc& d) { return std::string(d.cliente) + d.tipo + d.cve; }
// Year, month and day go from most to least significant, so byte order is date order within a
// type. P1 of 31 January 2026 gives P, 7E, 01, 1F and then its number: 1 + 3 + 7 = 11 bytes.
std::string PorFecha(const Doc& d) {
  return std::string(1, d.tipo) + static_cast<char>(d.anio - 1900) + static_cast<char>(d.mes) +
         static_cast<char>(d.dia) + d.cve;
}

class ConcordanciaDocumentos : public ::testing::Test {
 public:
  // Records: 1 doc F1, 2-3 its lines, 4 doc F2, 5 its line, 6 blank, 7 doc P1.
  void Prepara(const std::function<void(std::vector<std::string>&)>& cambia = nullptr) {
    std::vector<std::string> recs = {Cabecera(kDocs[0]), Partida('F', "      1", "TORNILLO"),
                                     Partida('F', "      1", "TUERCA"), Cabecera(kDocs[1]),
                                     Partida('F', "      2", "CLAVO"), std::string(kLonFact, ' '),
                                     Cabecera(kDocs[2])};
    // The change comes before the count is taken, so the control record matches recs. It must
    // leave the headers at records 1, 4 and 7, because the entries below are added for those
    // numbers regardless.
    if (cambia) cambia(recs);
    std::string bytes(kLonFact, '\0');
    PutU32le(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<std::uint32_t>(recs.size()));
    for (const std::string& r : recs) bytes += r;
    std::ofstream(datos, std::ios::binary) << bytes;
    const unsigned regs[] = {1, 4, 7};
    for (auto& [i, k] : indices)
      if (i->Crea(VelFil::ModoCompartido) != 0) FAIL();
    for (int d = 0; d < 3; ++d) {
      ASSERT_TRUE(porDoc.Alta(PorDocumento(kDocs[d]).c_str(), regs[d]));
      ASSERT_TRUE(porCliente.Alta(PorCliente(kDocs[d]).c_str(), regs[d]));
      ASSERT_TRUE(porFecha.Alta(PorFecha(kDocs[d]).data(), regs[d]));
    }
    ASSERT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
  }
  void TearDown() override {
    dat.Cierra(0);
    for (auto& [i, k] : indices) i->Cierra(0);
  }

  TestDir dir;
  std::string datos = dir / "FACT.D01";
  VelDat dat{datos.c_str(), kLonFact};
  VelIdx porDoc{(dir / "FACT.X01").c_str(), 8};
  VelIdx porCliente{(dir / "FCLI.X01").c_str(), 13};
  VelIdx porFecha{(dir / "FACF.X01").c_str(), 11};
  // Ties each index to its dictionary number. It holds pointers to the members above and so comes
  // after them.
  std::vector<std::pair<VelIdx*, short>> indices = {
      {&porDoc, gex::ind::kFact}, {&porCliente, gex::ind::kFcli}, {&porFecha, gex::ind::kFacf}};
};

// The 7 records are 3 headers, 3 lines and a blank one. Only headers count as vivos and have
// entries, and the lines are counted the same whichever index is checked.
TEST_F(ConcordanciaDocumentos, TheHeadersAgreeWithEachIndexAndTheLinesFollowThem) {
  Prepara();
  for (auto& [i, k] : indices) {
    SCOPED_TRACE(k);
    const Concordancia r = RevisaConcordancia(dat, *i, k);
    EXPECT_TRUE(r.ok()) << (r.problemas.empty() ? "" : r.problemas[0]);
    EXPECT_EQ(r.registros, 7u);
    EXPECT_EQ(r.vivos, 3);
    EXPECT_EQ(r.partidas, 3);
    EXPECT_EQ(r.entradas, 3);
  }
}

TEST_F(ConcordanciaDocumentos, EveryDisagreementIsNamed) {
  using Recs = std::vector<std::string>;
  struct Caso {
    const char* que;
    short indice;
    // Positions in the vector are record numbers less one: r[2] is record 3, the second line of
    // F1. A null function means no change, and both hooks are tested before they are called.
    std::function<void(Recs&)> datos;                   // before the files are written
    std::function<void(ConcordanciaDocumentos&)> cambia;  // after
    std::string dicho;
  } casos[] = {
      {"partida de otro documento", gex::ind::kFact, [](Recs& r) { r[2] = Partida('F', "      2", "TUERCA"); },
       nullptr, "el documento \xAB" "F      1\xBB del registro 1: su partida 2 (registro 3) es del documento \xAB" "F      2\xBB"},
      {"partida en blanco", gex::ind::kFcli, [](Recs& r) { r[4] = std::string(kLonFact, ' '); }, nullptr,
       "el documento \xAB" "F      2\xBB del registro 4: su partida 1 (registro 5) est\xE1 en blanco"},
      {"partidas de m\xE1s", gex::ind::kFacf, [](Recs& r) { r[6][122] = 3; }, nullptr,
       "el documento \xAB" "P      1\xBB del registro 7 tiene 3 partidas y el archivo termina en el registro 7"},
      {"entrada en una partida", gex::ind::kFact, nullptr,
       [](ConcordanciaDocumentos& t) { ASSERT_TRUE(t.porDoc.Alta("F      9", 2)); },
       "la entrada \xAB" "F      9\xBB apunta al registro 2, que es partida de un documento"},
      {"documento sin su entrada por cliente", gex::ind::kFcli, nullptr,
       [](ConcordanciaDocumentos& t) { ASSERT_TRUE(t.porCliente.Baja(PorCliente(kDocs[1]).c_str(), 4)); },
       "el registro 4 (clave \xAB" "C0002F      2\xBB) no est\xE1 en el \xEDndice"},
      {"fecha que no es la del documento", gex::ind::kFacf, nullptr,
       [](ConcordanciaDocumentos& t) {
         // Moves P1 from 31 January (01 1F) to 1 February (02 01). The new entry has the wrong key
         // and the right one is gone, hence two findings.
         ASSERT_TRUE(t.porFecha.Baja(PorFecha(kDocs[2]).data(), 7));
         ASSERT_TRUE(t.porFecha.Alta(std::string("P~\x02\x01      1").c_str(), 7));
       },
       ""},  // two findings: the wrong entry, the missing one
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.que);
    TearDown();
    for (auto& [i, k] : indices) i->Borra();
    Prepara(c.datos);
    if (c.cambia) c.cambia(*this);
    // Each case names one of the three numbers in indices, so the pointer is set before it is
    // used.
    VelIdx* idx = nullptr;
    for (auto& [i, k] : indices)
      if (k == c.indice) idx = i;
    const Concordancia r = RevisaConcordancia(dat, *idx, c.indice);
    if (c.dicho.empty()) {
      ASSERT_EQ(r.fallas, 2);
      // The order is part of the test: findings about entries come before those about records
      // without one. Key bytes that do not print appear as \x escapes.
      EXPECT_EQ(r.problemas[0], "la entrada \xABP~\\x02\\x01      1\xBB apunta al registro 7, cuya clave es \xABP~\\x01\\x1F      1\xBB");
      EXPECT_EQ(r.problemas[1], "el registro 7 (clave \xABP~\\x01\\x1F      1\xBB) no est\xE1 en el \xEDndice");
      continue;
    }
    ASSERT_EQ(r.fallas, 1) << (r.problemas.empty() ? "" : r.problemas[0]);
    EXPECT_EQ(r.problemas[0], c.dicho);
  }
}

// A customer file and its mask index: one entry per distinct code of the
// name, each with the record number.
TEST(ConcordanciaMascaras, EachCodeOfTheNameOnceAndNothingElse) {
  TestDir dir;
  const std::string datos = dir / "CLIE.D01";
  // Hides the function of the same name above, as these cases need chosen names.
  auto Cliente = [](const char* clave, const char* nombre) {
    std::string r = std::string(clave) + " " + nombre;
    r.resize(kLon, ' ');
    return r;
  };
  // "Casa Plaza Casa" gives C200 and P420 (the second C200 adds nothing);
  // "Ana" gives no code (a word of three letters).
  const std::string recs[] = {Cliente("C0001", "CASA PLAZA CASA"), Cliente("C0002", "ANA"),
                              Cliente("C0003", "TORRES")};
  struct Caso {
    const char* que;
    // A key is the four-character code and the record number in seven digits: P420 of record 1 is
    // "P4200000001". The number passed beside it is where the entry points, and the last case
    // makes the two differ.
    std::vector<std::pair<std::string, unsigned>> entradas;
    std::vector<std::string> dicho;
  } casos[] = {
      {"sanos", {{"C2000000001", 1}, {"P4200000001", 1}, {"T6620000003", 3}}, {}},
      {"falta un c\xF3" "digo", {{"C2000000001", 1}, {"T6620000003", 3}},
       {"el registro 1 (clave \xABP4200000001\xBB) no est\xE1 en el \xEDndice"}},
      {"c\xF3" "digo que el nombre no da",
       {{"C2000000001", 1}, {"P4200000001", 1}, {"T6620000003", 3}, {"X1000000003", 3}},
       {"la entrada \xABX1000000003\xBB apunta al registro 3, cuya clave es \xABT6620000003\xBB"}},
      {"entrada en un nombre sin c\xF3" "digos", {{"C2000000001", 1}, {"P4200000001", 1}, {"T6620000003", 3}, {"A5000000002", 2}},
       {"la entrada \xAB" "A5000000002\xBB apunta al registro 2, que no da claves"}},
      {"n\xFAmero de otro registro", {{"C2000000001", 1}, {"P4200000003", 1}, {"T6620000003", 3}},
       {"la entrada \xABP4200000003\xBB apunta al registro 1, cuya clave es \xAB" "C2000000001\xBB",
        "el registro 1 (clave \xABP4200000001\xBB) no est\xE1 en el \xEDndice"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    std::string bytes(kLon, '\0');
    PutU32le(reinterpret_cast<unsigned char*>(bytes.data()), 3);
    for (const std::string& r : recs) bytes += r;
    std::ofstream(datos, std::ios::binary) << bytes;
    VelIdx idx((dir / "CLIM.X01").c_str(), 11);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    for (const auto& [k, reg] : c.entradas) ASSERT_TRUE(idx.Alta(k.c_str(), reg));
    VelDat dat(datos.c_str(), kLon);
    ASSERT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
    const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClim);
    dat.Cierra(0);
    idx.Cierra(0);
    idx.Borra();
    // Record 2 counts as live although ANA gives no code and so needs no entry.
    EXPECT_EQ(r.vivos, 3);
    // Comparing the whole list checks the number and order of findings too. For a record with
    // several keys the message quotes the first, C200 for record 1.
    EXPECT_EQ(r.problemas, c.dicho);
  }
}

}  // namespace

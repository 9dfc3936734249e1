#include "palm/export_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/informe_corrida.h"
#include "palm/run_lock.h"
#include "palm/run_state.h"
#include "palm/statistics_start.h"
#include "testing/test_folder.h"
#include "platform/path.h"
#include "resources/program_resources.h"

namespace {

namespace fs = std::filesystem;

// What the stand-in query run saw for each call.
struct Call {
  std::string nombre;
  std::int16_t modo;
  std::int16_t maxReg;
  std::string usuario;
  short empresa;
  // Lets a test compare the whole call list with the expected one, order and number of calls
  // included.
  bool operator==(const Call&) const = default;
};

// Global because EjecutaConsultaFn is a plain function pointer and can carry no fixture pointer.
std::vector<Call> g_calls;
int g_stopAfter = 0;  // clear Continua after this many calls (0: never)

// MaxReg, Usuario and num_emp are not arguments of the query run; they are copied here because the
// next entry may overwrite them.
void RecordCall(VelApp*, const char* nombre, std::int16_t modo) {
  g_calls.push_back({nombre, modo, MaxReg, Usuario, BaseLib::num_emp});
  if (g_stopAfter && static_cast<int>(g_calls.size()) == g_stopAfter) Continua = 0;
}

long TrayProc(plat::Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

class ExportRunTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    g_calls.clear();
    g_stopAfter = 0;
    MaxReg = 0;
    // The run has to set Continua itself: it starts at 0 here, and still lists of several entries
    // run to their end.
    Continua = 0;
    Usuario[0] = '\0';
    SetEjecutaConsulta(&RecordCall);
    // PreparaSistema takes the file table from a program resource, so the resources are installed
    // before a test can call Run.
    gexres::InstallProgramResources();
    // The dictionary is a resource of the program's application object.
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 0);
    // Informe is global; without this the exit code and counts of an earlier test would show up in
    // the next.
    Informe.Reinicia();
    tray_ = plat::CreateWindow(&TrayProc);
    // GEX01001.E01 and CLIENTES.C01 exist in this folder too, so when a test lists them and they
    // do not run, it is their name that rules them out and not a missing file.
    fs::create_directory("datos");
    for (const char* f : {"GEX01001.C01", "GEX01002.C01", "GEX01003.C01", "GEX01001.E01", "CLIENTES.C01",
                          "gex01009.c01"})
      Spit(std::string("datos/") + f, "definici\xF3n");
  }
  void TearDown() override {
    // Empties the queue while tray_ is still a valid window, since the messages are picked by that
    // handle.
    Posted();
    plat::DestroyWindow(tray_);
    SetEjecutaConsulta(nullptr);
    app_.reset();
    TestFolder::TearDown();
  }
  // Writes PalmGex.cfg with DirDatos set to the test's data folder, then the
  // given lines of section Archivos, and runs.
  int Run(const std::string& lines, const std::string& dirDatos = "") {
    // An empty argument stands for the test's folder, so a configuration without DirDatos cannot
    // be made through Run; such a test writes its own file.
    std::string dd = dirDatos.empty() ? dir_ + "/datos/" : dirDatos;
    // The file is replaced at each call, and the section header comes first so that the caller's
    // lines fall into Archivos.
    Spit("PalmGex.cfg", "[Archivos]\r\nDirDatos=" + dd + "\r\n" + lines);
    // A new ParamPalm has an empty consulta, so the name of the previous entry never carries over
    // from one Run to the next.
    ParamPalm p("PalmGex.cfg");
    return ExportaConsultas(p, tray_);
  }
  // The messages queued for the tray window, taken off the queue.
  std::vector<unsigned> Posted() {
    // Reading consumes the messages: a second call without a run in between gives an empty list.
    std::vector<unsigned> out;
    plat::Msg m;
    while (plat::PeekMessage(&m, tray_, 0, 0, plat::PM_REMOVE)) out.push_back(m.message);
    return out;
  }

  plat::Hwnd tray_ = nullptr;
  std::unique_ptr<VelApp> app_;
};

TEST_F(ExportRunTest, NumConsZeroRunsNothingAndClosesTheTray) {
  // NumCons=0 counts as present, hence the answer 1, although the listed Consulta1 is not reached.
  EXPECT_EQ(Run("NumCons=0\r\nConsulta1=GEX01001.C01\r\n"), 1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
}

// Nobody is there to tell the program to quit: a run without its
// configuration, or without NumCons, says why and ends as one that could not
// start.
TEST_F(ExportRunTest, MissingConfigurationOrNumConsEndsTheRunSayingWhy) {
  struct Case {
    const char* lines;  // nullptr: no PalmGex.cfg
    const char* said;
  } cases[] = {
      {"Consulta1=GEX01001.C01\r\n", "PalmGex.cfg: falta NumCons en [Archivos]; no se exporta nada\n"},
      {"NumCons=\r\nConsulta1=GEX01001.C01\r\n", "PalmGex.cfg: falta NumCons en [Archivos]"},
      {nullptr, "PalmGex.cfg: no existe; no se exporta nada\n"},
  };
  // An empty NumCons is reported like an absent one. Informe is reset and the queue read in each
  // pass, so a case cannot succeed on what the one before it left.
  for (const Case& c : cases) {
    Informe.Reinicia();
    testing::internal::CaptureStderr();
    if (c.lines) {
      EXPECT_EQ(Run(c.lines), 0);
    } else {
      // The earlier cases left a PalmGex.cfg behind, and Run would write a new one, so this case
      // removes the file and calls ExportaConsultas directly.
      fs::remove("PalmGex.cfg");
      ParamPalm p("PalmGex.cfg");
      EXPECT_EQ(ExportaConsultas(p, tray_), 0);
    }
    const std::string dicho = testing::internal::GetCapturedStderr();
    EXPECT_NE(dicho.find(std::string("gexpalm: ") + plat::CurrentFolder()), std::string::npos) << dicho;
    EXPECT_NE(dicho.find(c.said), std::string::npos) << dicho;
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
    EXPECT_EQ(Informe.Codigo(), InformeCorrida::kNoInicia);
  }
}

// A data folder that does not exist is said once, before any query, and the
// run does not start; entries that are no query definition are said and are
// no failure; a definition that does not exist is.
TEST_F(ExportRunTest, EveryEntryNotRunIsSaidOnItsLine) {
  testing::internal::CaptureStderr();
  Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n", dir_ + "/no/esta/");
  std::string dicho = testing::internal::GetCapturedStderr();
  EXPECT_NE(dicho.find("gexpalm: DirDatos " + dir_ + "/no/esta/: la carpeta de datos no existe"), std::string::npos)
      << dicho;
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Informe.Codigo(), InformeCorrida::kNoInicia);

  // Clears the kNoInicia of the first run, so that the code checked at the end comes from the
  // second one.
  Informe.Reinicia();
  testing::internal::CaptureStderr();
  Run("NumCons=3\r\nConsulta1=GEX01001.E01\r\nConsulta2=GEX09999.C01\r\nConsulta3=GEX01003.C01\r\n");
  dicho = testing::internal::GetCapturedStderr();
  EXPECT_NE(dicho.find("gexpalm: Consulta1 (GEX01001.E01): no es el nombre de una definici\xC3\xB3n de consulta; se omite\n"),
            std::string::npos)
      << dicho;
  EXPECT_NE(dicho.find("gexpalm: Consulta2 (GEX09999.C01): " + dir_ + "/datos/GEX09999.C01: no existe\n"),
            std::string::npos)
      << dicho;
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(Informe.Fallos(), 1);
  EXPECT_EQ(Informe.Corridas(), 1);
  EXPECT_EQ(Informe.Codigo(), InformeCorrida::kFallo);
}

TEST_F(ExportRunTest, CommaPartLimitsOnlyItsOwnEntry) {
  Run("NumCons=2\r\nMaxReg=100\r\nConsulta1=GEX01001.C01,25\r\nConsulta2=GEX01002.C01\r\n"
      "Usuario=Ventas\r\n");
  // The 25 after the comma replaces MaxReg for the first entry; for the second, MaxReg is read
  // again and gives 100. Company 1 is the default, as no Empresa line is written.
  std::vector<Call> want = {{"GEX01001.C01", 3, 25, "Ventas", 1}, {"GEX01002.C01", 3, 100, "Ventas", 1}};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
}

TEST_F(ExportRunTest, MissingMaxRegGivesZero) {
  // A stale value that must not survive: an absent MaxReg gives 0, whereas an empty one would keep
  // the 77.
  MaxReg = 77;
  Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].maxReg, 0);
}

TEST_F(ExportRunTest, MissingEntryReusesThePreviousNameWithoutItsCommaPart) {
  Run("NumCons=3\r\nMaxReg=9\r\nConsulta1=GEX01001.C01,4\r\nConsulta3=GEX01003.C01\r\n");
  // Entry 2 is absent: it takes the name of entry 1 but not its limit 4, because MaxReg is read
  // anew and gives 9.
  std::vector<Call> want = {
      {"GEX01001.C01", 3, 4, "", 1}, {"GEX01001.C01", 3, 9, "", 1}, {"GEX01003.C01", 3, 9, "", 1}};
  EXPECT_EQ(g_calls, want);
}

TEST_F(ExportRunTest, MissingFirstEntryIsEmptyAndSkipped) {
  // With no previous entry the fallback is the zero-filled consulta, an empty name, which
  // EsArchConsulta rejects.
  Run("NumCons=2\r\nConsulta2=GEX01002.C01\r\n");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].nombre, "GEX01002.C01");
}

TEST_F(ExportRunTest, EmptyMaxRegKeepsTheLimitItHad) {
  Run("NumCons=2\r\nMaxReg=\r\nConsulta1=GEX01001.C01\r\nConsulta2=GEX01002.C01,6\r\n"
      "Consulta3=GEX01003.C01\r\n");
  // NumCons=2: only two entries run. The first keeps 0, the second has 6.
  std::vector<Call> want = {{"GEX01001.C01", 3, 0, "", 1}, {"GEX01002.C01", 3, 6, "", 1}};
  EXPECT_EQ(g_calls, want);
  g_calls.clear();
  Run("NumCons=2\r\nMaxReg=\r\nConsulta1=GEX01001.C01,6\r\nConsulta2=GEX01002.C01\r\n");
  // The 6 of entry 1 stays in MaxReg and reaches entry 2, because an empty MaxReg line does not
  // overwrite it. With a number on that line entry 2 would get that number.
  want = {{"GEX01001.C01", 3, 6, "", 1}, {"GEX01002.C01", 3, 6, "", 1}};
  EXPECT_EQ(g_calls, want);
}

TEST_F(ExportRunTest, OnlyQueryDefinitionsThatExistRun) {
  Run("NumCons=6\r\nConsulta1=GEX01001.E01\r\nConsulta2=CLIENTES.C01\r\nConsulta3=gex01009.c01\r\n"
      "Consulta4=GEX09999.C01\r\nConsulta5=GEX01002\r\nConsulta6=GEX01003.C01\r\n");
  // Entries 1, 2 and 5 fail the name rule and entry 4 has no file. The lower-case name passes
  // because the rule looks at an upper-case copy, and it reaches the query as written.
  std::vector<Call> want = {{"gex01009.c01", 3, 0, "", 1}, {"GEX01003.C01", 3, 0, "", 1}};
  EXPECT_EQ(g_calls, want);
}

TEST_F(ExportRunTest, DataFolderWithoutFinalSeparatorFindsNoQuery) {
  // Folder and name are joined as they stand, giving a path ending in "datosGEX01001.C01", which
  // does not exist.
  Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n", dir_ + "/datos");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(std::string(DirDatos), dir_ + "/datos");
  EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
}

TEST_F(ExportRunTest, DataFolderOf254CharactersIsKeptWholeAndALongerOneRunsNothing) {
  const struct {
    std::size_t length;
    int answer;
    std::size_t calls;
  } cases[] = {{254, 1, 1}, {255, 0, 0}};
  for (const auto& c : cases) {
    g_calls.clear();
    std::string folder = dir_ + "/";
    // Fills up to the exact length, final separator included: with a prefix of 30 characters, 223
    // letters and the "/" make 254. The prefix must be shorter than the wanted length, or the
    // unsigned subtraction wraps.
    folder += std::string(c.length - folder.size() - 1, 'd') + "/";
    // The definition exists in both folders, so length alone makes the difference between the two
    // cases.
    Spit(folder + "GEX01001.C01", "definici\xF3n");
    EXPECT_EQ(Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n", folder), c.answer) << c.length;
    EXPECT_EQ(g_calls.size(), c.calls) << c.length;
    EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY}) << c.length;
    if (c.answer == 1) {
      EXPECT_EQ(std::string(DirDatos), folder);
    }
  }
}

TEST_F(ExportRunTest, DataFolderDefaultsToTheWorkingFolder) {
  Spit("GEX01001.C01", "x");
  // Written by hand because Run always adds a DirDatos line.
  Spit("PalmGex.cfg", "[Archivos]\r\nNumCons=1\r\nConsulta1=GEX01001.C01\r\n");
  ParamPalm p("PalmGex.cfg");
  EXPECT_EQ(ExportaConsultas(p, tray_), 1);
  EXPECT_EQ(std::string(DirDatos), plat::CurrentFolder());
  ASSERT_EQ(g_calls.size(), 1u);
}

TEST_F(ExportRunTest, ClearedContinuaEndsTheLoopAfterTheCurrentQuery) {
  g_stopAfter = 1;
  Run("NumCons=3\r\nConsulta1=GEX01001.C01\r\nConsulta2=GEX01002.C01\r\nConsulta3=GEX01003.C01\r\n");
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
}

TEST_F(ExportRunTest, ConfigurationChangesAreSeenByTheNextQuery) {
  // The stand-in rewrites Usuario between the queries.
  SetEjecutaConsulta([](VelApp* app, const char* nombre, std::int16_t modo) {
    // Recording comes before the rewrite, so the first call shows the old user. The added line
    // lands in Archivos, the only section of the file.
    RecordCall(app, nombre, modo);
    TestFolder::Spit("PalmGex.cfg", TestFolder::Slurp("PalmGex.cfg") + "Usuario=Nuevo\r\n");
  });
  Run("NumCons=2\r\nConsulta1=GEX01001.C01\r\nConsulta2=GEX01002.C01\r\n");
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].usuario, "");
  EXPECT_EQ(g_calls[1].usuario, "Nuevo");
}

TEST_F(ExportRunTest, EmpresaIsReadForEveryEntryAndAnEmptyValueKeepsIt) {
  // The stand-in empties Empresa after the first query.
  SetEjecutaConsulta([](VelApp* app, const char* nombre, std::int16_t modo) {
    RecordCall(app, nombre, modo);
    std::string cfg = TestFolder::Slurp("PalmGex.cfg");
    // Replaces the nine characters of "Empresa=7", leaving the key with an empty value. At the
    // second query the text is no longer found and the file stays as it is.
    if (std::size_t at = cfg.find("Empresa=7"); at != std::string::npos) cfg.replace(at, 9, "Empresa=");
    TestFolder::Spit("PalmGex.cfg", cfg);
  });
  Run("NumCons=2\r\nEmpresa=7\r\nConsulta1=GEX01001.C01\r\nConsulta2=GEX01002.C01\r\n");
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].empresa, 7);
  EXPECT_EQ(g_calls[1].empresa, 7);
}

TEST_F(ExportRunTest, PreparationSetsTheBaseLibraryGlobals) {
  // The GEX configuration of company 1 is read from RutaGexwin.
  Spit("gexwin/GEXWIN.01", "[CLIE]\r\nruta=/clientes/\r\n");
  Run("RutaGexwin=" + dir_ + "/gexwin/\r\nNumCons=0\r\n");
  EXPECT_EQ(BaseLib::EmpDat, 56);
  EXPECT_EQ(BaseLib::TotArchs, 60);
  ASSERT_NE(BaseLib::Entrada(22), nullptr);
  EXPECT_STREQ(BaseLib::Entrada(22)->nombre, "CLIE");
  EXPECT_STREQ(BaseLib::Entrada(22)->Carpeta(), "/clientes/");
  EXPECT_STREQ(BaseLib::NomSistema, "GEXWEB 32 BITS 2.0");
  EXPECT_STREQ(BaseLib::SisPrefer, "TESTPrefer");
  EXPECT_STREQ(BaseLib::ArchIni, "GEXWIN.INI");
  EXPECT_STREQ(BaseLib::PreSist, "GEXW32");
  // Compares addresses, not text: subdir must point at the DirDatos buffer itself, so that it
  // follows later changes of the folder.
  EXPECT_EQ(BaseLib::subdir, DirDatos);
  EXPECT_EQ(BaseLib::num_emp, 1);
  // SubdirExe pointed at the gexwin folder only while the configuration was loaded; by now it must
  // be the working folder again.
  EXPECT_EQ(std::string(BaseLib::SubdirExe), plat::CurrentFolder());
  ASSERT_NE(BaseLib::GexArch, nullptr);
  EXPECT_EQ(BaseLib::GexArch->NumArchs(), 60);
  for (unsigned short n = 0; n < 60; ++n) EXPECT_FALSE(BaseLib::GexArch->Marcado(n)) << n;
}

TEST_F(ExportRunTest, SecondRunInTheSameFolderIsRefused) {
  RunLock other;
  // Held until the test ends and by this same process, so the lock has to exclude a second holder
  // within one process too.
  ASSERT_EQ(other.Acquire(), RunLock::Result::kAcquired);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n"), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Ya hay una exportaci"), std::string::npos);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Posted(), std::vector<unsigned>{plat::WM_DESTROY});
}

TEST_F(ExportRunTest, ALockFileThatCannotBeMadeIsSaidSoAndNothingRuns) {
  // A folder with the lock file's name makes creation fail although no other run exists; the
  // message must tell the two cases apart.
  std::filesystem::create_directory(plat::CurrentFolder() + "gexpalm.lck");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run("NumCons=1\r\nConsulta1=GEX01001.C01\r\n"), 0);
  const std::string dicho = testing::internal::GetCapturedStderr();
  EXPECT_NE(dicho.find("No se puede crear gexpalm.lck en esta carpeta (es una carpeta)"), std::string::npos) << dicho;
  EXPECT_EQ(dicho.find("Ya hay una"), std::string::npos);
  EXPECT_TRUE(g_calls.empty());
  std::filesystem::remove(plat::CurrentFolder() + "gexpalm.lck");
}

TEST_F(ExportRunTest, LockIsReleasedWhenTheRunEnds) {
  Run("NumCons=0\r\n");
  RunLock after;
  // The run's own lock lived in this process, so this succeeds only if ExportaConsultas let it go
  // before returning.
  EXPECT_EQ(after.Acquire(), RunLock::Result::kAcquired);
}

TEST(EsArchConsulta, NamesOfQueryDefinitions) {
  // "GEXA.C" shows that one character after the full stop is enough, "GEX." that there must be
  // one. "GEX01.X.C01" fails because the first full stop decides, and an X follows it.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"GEX01001.C01", true}, {"gex01001.c01", true}, {"GEXA.C", true},   {"GEX01001.E01", false},
      {"CLIENTES.C01", false}, {"GEX01001", false},   {"GEX.", false},     {"GE.C01", false},
      {"GEX01.X.C01", false},  {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EsArchConsulta(c.name), c.ok) << c.name;
}

TEST(ParamPalm, FieldsAreZeroFilledBeforeTheName) {
  ParamPalm p("PalmGex.cfg");
  EXPECT_STREQ(p.archCfg, "PalmGex.cfg");
  // Starts at the terminator, index 11, and goes to index 49, so leftover bytes behind the name
  // would be noticed.
  for (std::size_t i = std::strlen("PalmGex.cfg"); i < sizeof p.archCfg; ++i) EXPECT_EQ(p.archCfg[i], 0);
  for (char c : p.consulta) EXPECT_EQ(c, 0);
}

TEST(RowLimit, MaxRegIsWidenedWithItsSignAndComparedUnsigned) {
  struct Case {
    std::int16_t maxReg;
    std::uint32_t limit;
  } cases[] = {{0, 0}, {25, 25}, {32767, 32767}, {-1, 0xFFFFFFFFu}, {-32768, 0xFFFF8000u}};
  // A negative MaxReg becomes a huge limit: -1 turns into 4294967295 rows, while 0 stays 0.
  for (const Case& c : cases) {
    MaxReg = c.maxReg;
    EXPECT_EQ(LimiteFilas(), c.limit) << c.maxReg;
  }
  // No fixture resets the global here, so the test does it itself.
  MaxReg = 0;
}

class StartCifrasTest : public TestFolder {
 protected:
  // A stand-in statistics program that reports its arguments and whether
  // descriptor 57 reached it.
  void MakeProgram(const char* name) {
    // The script writes its argument count and whether descriptor 57 is open in its own process,
    // for instance "0 closed".
    Spit(name,
         "#!/bin/sh\n"
         "if [ -e /proc/$$/fd/57 ]; then d=inherited; else d=closed; fi\n"
         "echo \"$# $d\" > started.txt\n");
    fs::permissions(name, fs::perms::owner_all);
  }
  std::string RunAndWait(const char* commandLine) {
    // Neither this descriptor nor its copy 57 closes on exec, so a plain fork and exec would hand
    // 57 on; "closed" therefore shows that StartCifras prevents it.
    int fd = ::open("/dev/null", O_RDONLY);  // without close-on-exec
    ::dup2(fd, 57);
    ::close(fd);
    pid_t pid = StartCifras(commandLine);
    ::close(57);
    if (pid == 0) return "<not started>";
    // Waiting for the child ensures that started.txt is complete before it is read.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return Slurp("started.txt");
  }
};

TEST_F(StartCifrasTest, StartedOnlyForANonZeroLeadingNumber) {
  MakeProgram("Cifras.exe");
  // Text after the number does no harm, as in "12 x". "0000000001" is not started: a 1 in the
  // tenth place does not count, while nine digits are accepted.
  struct Case {
    const char* line;
    bool started;
  } cases[] = {{"1", true},     {"12 x", true},   {"123456789", true}, {"0000000001", false},
               {"0", false},    {"", false},      {"abc", false},      {nullptr, false}};
  for (const Case& c : cases) {
    // Otherwise a case whose program failed to write could read the result of the previous one.
    fs::remove("started.txt");
    std::string got = RunAndWait(c.line);
    EXPECT_EQ(got, c.started ? "0 closed\n" : "<not started>") << (c.line ? c.line : "null");
  }
}

TEST_F(StartCifrasTest, PlainCifrasServesWhenOnlyItExists) {
  MakeProgram("Cifras");
  EXPECT_EQ(RunAndWait("1"), "0 closed\n");
  // The started.txt of the first start remains, but RunAndWait returns before reading it when
  // nothing was started.
  fs::remove("Cifras");
  EXPECT_EQ(RunAndWait("1"), "<not started>");
}

}  // namespace

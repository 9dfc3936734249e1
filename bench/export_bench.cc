// One query export over a customer file walked through its index: the
// walk, the filter, the row of every record, its formatting, the totals and
// the lines, through VelExpTxt with its lines going nowhere. Reports rows per
// second for the size given (records).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "query/datos_expor.h"
#include "query/hooks.h"
#include "query/lst_arch.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "query/vel_exp_txt.h"
#include "resources/program_resources.h"

namespace {

// Times a complete text export over a generated customer file and its index. Escribe writes both
// files once; each iteration then builds an ExpBench, whose InitClass supplies the bench's own
// file list, filter and record reader. Crea is registered as the list factory before the loop and
// unregistered after it, and it hands out a Lista that opens the two files through the paths in
// g_dat and g_idx, so Escribe must run first. The dictionary has to be loaded before a Lista is
// built, because its slot count is taken from BaseLib::TotArchs.
constexpr short kClie = 22;
constexpr short kClieIdx = 0;
constexpr short kLonClie = 317;
constexpr short kLonCve = 5;

std::string g_dat;
std::string g_idx;

// The customer file of n records, keys in reverse record order.
void Escribe(const std::string& dir, int n) {
  g_dat = dir + "/CLIE.D01";
  g_idx = dir + "/CLIE.X01";
  VelDat d(g_dat.c_str(), kLonClie);
  VelIdx x(g_idx.c_str(), kLonCve);
  d.Crea(VelFil::ModoCompartido);
  x.Crea(VelFil::ModoCompartido);
  char r[kLonClie];
  for (int i = 1; i <= n; ++i) {
    std::memset(r, ' ', sizeof r);
    char clave[16];
    // With 10000 records, record 1 gets key "10000" and record 10000 gets "00001", so a walk in
    // key order reads the data file backwards. The zero padding makes text order match numeric
    // order, and the key fills its five bytes exactly for sizes up to 99999.
    std::snprintf(clave, sizeof clave, "%05d", n + 1 - i);
    std::memcpy(r, clave, kLonCve);
    // Every seventh record is a 'B', which FiltroBench rejects: 1428 of 10000.
    r[5] = i % 7 == 0 ? 'B' : 'A';
    std::memcpy(r + 6, "COMERCIAL DEL NORTE SA", 22);
    const std::int16_t dias = static_cast<std::int16_t>(i % 90);
    const float desc = 0.5f * static_cast<float>(i % 9);
    const double saldo = 12.25 * i;
    // The numbers are copied bytewise because their offsets in the character buffer need not be
    // aligned for their types.
    std::memcpy(r + 230, &dias, 2);
    std::memcpy(r + 240, &desc, 4);
    std::memcpy(r + 252, &saldo, 8);
    d.Esc(static_cast<unsigned>(i), r);
    x.Alta(clave, static_cast<unsigned>(i));
  }
  // Record 0 is the control record; its first four bytes hold the number of the last record, here
  // n.
  std::uint32_t ultimo = static_cast<std::uint32_t>(n);
  std::memset(r, 0, sizeof r);
  std::memcpy(r, &ultimo, 4);
  d.Esc(0, r);
  d.Cierra(0);
  x.Cierra(0);
}

class Lista : public VelLstVelFil {
 public:
  using VelLstVelFil::VelLstVelFil;
  ~Lista() override {
    // This runs before the base destructor frees the array, so the slots are still valid; deleting
    // an empty slot does nothing.
    for (unsigned short n = 0; n < numArchs; ++n) delete archs[n];
  }
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen modo, short) override {
    // MeteLst ignores a number beyond the list, so slot 22 needs a dictionary of at least 23
    // entries; otherwise SacaLst below would return null.
    MeteLst(new VelDat(g_dat.c_str(), kLonClie), kClie);
    MeteLst(new VelIdx(g_idx.c_str(), kLonCve), kClieIdx);
    return SacaLst(kClie)->Abre(modo) == 0 && SacaLst(kClieIdx)->Abre(modo) == 0;
  }
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short, char*, short) override {
    return false;
  }
  char* IniNameArch(char* out, unsigned short) override { return out; }
  char* IniNameArch(char* out, char*, unsigned short) override { return out; }
};

bool Crea(VelLstVelFil** out, short* numeros, ARCHIVOS_SYS*, short) {
  // The caller's numbers become the marks of the new list. The list goes out only once both files
  // are open; on failure it is deleted along with its file objects, and out is left untouched.
  auto* l = new Lista(numeros);
  if (!l->ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 0)) {
    delete l;
    return false;
  }
  *out = l;
  return true;
}

class FilesBench : public Files {
 public:
  short Inicializa(VarCns*) override {
    // Without a list there is nothing to number, so 0 reports the failure before archs_ is filled.
    if (!AsignaLista()) return 0;
    archs_[0] = kClie;
    archs_[1] = kClieIdx;
    archs_[2] = VelLstVelFil::kFinLista;
    return 1;
  }
};

class FiltroBench : public Filtros {
 public:
  using Filtros::Filtros;
  short Ejecuta(unsigned) override { return param_->registro[5] != 'B'; }
};

class ObtenRegBench : public ObtenReg {
 public:
  using ObtenReg::ObtenReg;
  short Ejecuta(char* renglon, unsigned&) override {
    // The buffer arrives holding the raw record, so it is saved in the customer file's slot before
    // ArmaRegistro is given the same buffer.
    std::memcpy(Registro(Posicion(kClie)), renglon, kLonRegistro);
    status_ = 1;
    return ArmaRegistro(renglon);
  }
};

class ExpBench : public VelExpTxt {
 public:
  using VelExpTxt::VelExpTxt;
  void InitClass(short clase) override {
    switch (clase) {
      case kClaseFiles: PonFiles(new FilesBench); break;
      case kClaseFiltros: PonFiltros(new FiltroBench(cns_->id, &filtroParam_, 0)); break;
      case kClaseObtenReg:
        PonObtenReg(new ObtenRegBench(cns_, pri_, ult_, 0, lstArch_, vars_, 1));
        break;
      // Classes the bench does not replace keep the exporter's own objects.
      default: VelExpTxt::InitClass(clase); break;
    }
  }
};

struct Col {
  const char* formula;
  std::int16_t tipoDato, lonCampo;
  const char* masc;
  std::uint8_t totDin;
};
constexpr Col kCols[] = {
    {"<Clie-Clave>", 2, 5, "5", 0},          {"<Clie-Nombre>", 2, 30, "30", 0},
    {"<Clie-Status>", 1, 1, "", 0},          {"<Clie-Dias_de_credito>", 7, 5, "", 0},
    {"<Clie-Descuento>", 8, 5, "##.##", 1},  {"<Clie-Saldo>", 9, 8, "###,###,###.##", 1},
    {"<Clie-Saldo>*1.16", 9, 8, "###,###,###.##", 1},
};

void BM_ExportTxt(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  char plantilla[] = "/tmp/gex_export_bench_XXXXXX";
  const std::string dir = mkdtemp(plantilla);
  Escribe(dir, n);
  SetCreaLstArch(Crea);
  std::FILE* nada = std::fopen("/dev/null", "w");
  VarCns cns(static_cast<std::int16_t>(std::size(kCols)));
  cns.numCols = static_cast<std::int16_t>(std::size(kCols));
  cns.archivo = kClie;
  cns.indice = kClieIdx;
  cns.id = 21200;
  cns.tieneFiltro = 1;
  for (std::size_t i = 0; i < std::size(kCols); ++i) {
    ColCns& c = cns.columnas[i];
    std::snprintf(c.titulo, sizeof c.titulo, "C%zu", i);
    std::memcpy(c.masc, kCols[i].masc, std::strlen(kCols[i].masc));
    // Each formula gets its own zeroed heap buffer; LiberaFormulas is called for them once the
    // loop has ended.
    c.formula = new char[kLongFormula]();
    std::snprintf(c.formula, kLongFormula, "%s", kCols[i].formula);
    c.tipoDato = kCols[i].tipoDato;
    c.lonCampo = kCols[i].lonCampo;
    c.totDin = kCols[i].totDin;
  }
  DatosExpor datos;
  const std::string salida = dir + "/SALIDA.TXT";
  for (auto _ : state) {
    // A new exporter per iteration means that its construction and the opening of the files are
    // timed as well.
    ExpBench exp(nullptr, &cns, nullptr, salida.c_str(), &datos);
    exp.PonSalida(nada);
    if (exp.InitArchs() != 1 || exp.ExpExportacion(nullptr) != 1) {
      state.SkipWithError("export failed");
      // SkipWithError does not leave the loop by itself; after the break the cleanup below still
      // runs.
      break;
    }
    benchmark::DoNotOptimize(exp.GetAcumulados());
  }
  // Counts all n records of each pass, including those the filter rejects.
  state.SetItemsProcessed(state.iterations() * n);
  cns.LiberaFormulas();
  std::fclose(nada);
  SetCreaLstArch(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportTxt)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  gexres::InstallProgramResources();
  VelApp app("GEXWEB 2.0", nullptr, nullptr, "", 0);
  if (!BaseLib::LoadFileDescription(32235) || !BaseLib::LoadFilePosition(32234)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BaseLib::UnLoadFileDescription();
  return 0;
}

// The files each query type of gexpalm opens.
#include "palm/my_files.h"

#include "base/vel_lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "query/var_cns.h"

namespace {

namespace arch = gex::arch;
namespace ind = gex::ind;
namespace tabla = gex::tabla;
constexpr short F = VelLstVelFil::kFinLista;

struct ArchivosTipo {
  std::int16_t id;
  // The end mark needs a place within kNumArchs too. Places after it are filled with zero, which
  // is itself a file number (the CLIE index), so only the mark tells where a list ends.
  short archivos[Files::kNumArchs];
};

// clang-format off
constexpr ArchivosTipo kArchivos[] = {
  {tabla::kClie, {arch::kClie, ind::kClie, ind::kClim, arch::kVend, ind::kVend, arch::kOcli, F}},
  {tabla::kProv, {arch::kProv, ind::kProv, ind::kProm, arch::kOprv, F}},
  {tabla::kFact, {arch::kFact, ind::kFact, ind::kFcli, ind::kFacf, arch::kClie, ind::kClie, arch::kInve, ind::kInve,
                  arch::kVend, ind::kVend, F}},
  {tabla::kMinv, {arch::kMinv, ind::kMinv, arch::kInve, ind::kInve, arch::kMult, ind::kMult, ind::kInvm, arch::kOmin,
                  arch::kConm, arch::kClie, ind::kClie, arch::kProv, ind::kProv, F}},
  {tabla::kComp, {arch::kComp, ind::kComp, ind::kCpro, ind::kCmpf, arch::kProv, ind::kProv, arch::kInve, ind::kInve, F}},
  {tabla::kInve, {arch::kInve, ind::kInve, ind::kInvm, arch::kMult, ind::kMult, arch::kClin, arch::kProv, ind::kProv,
                  arch::kOinv, F}},
  {tabla::kMult, {arch::kMult, ind::kMult, ind::kMuli, arch::kInve, ind::kInve, F}},
};
// clang-format on

constexpr short kNinguno[] = {F};

}  // namespace

// Returns a pointer into a constant table, not to be freed. An unknown type gets kNinguno and
// never null, so the first element can always be read.
const short* ArchivosConsulta(std::int16_t id) {
  for (const ArchivosTipo& t : kArchivos)
    if (t.id == id) return t.archivos;
  return kNinguno;
}

bool ConsultaExportable(std::int16_t id) { return ArchivosConsulta(id)[0] != F; }

short MyFiles::Inicializa(VarCns* cns) {
  if (!AsignaLista()) return 0;
  // A null query is looked up as type 0, which has no row, and gets only the end mark.
  const short* lista = ArchivosConsulta(cns ? cns->id : 0);
  short* archs = GetArchs();
  int i = 0;
  do {
    // Copied before it is tested, so the end mark is copied too: type 21201 writes 23, 1, 15, 44
    // and 255. The bound on i keeps the copy within kNumArchs.
    archs[i] = lista[i];
  } while (lista[i++] != F && i < kNumArchs);
  return 1;
}

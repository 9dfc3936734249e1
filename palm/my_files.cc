// The files each query type of gexpalm opens.
#include "palm/my_files.h"

#include "base/vel_lst_vel_fil.h"
#include "query/var_cns.h"

namespace {

constexpr short F = VelLstVelFil::kFinLista;

// Unused places are zero, and 0 is itself a file number (the customer index), so each list needs
// its end mark.
struct ArchivosTipo {
  std::int16_t id;
  short archivos[Files::kNumArchs];
};

// clang-format off
constexpr ArchivosTipo kArchivos[] = {
  {21200, {22, 0, 14, 30, 8, 43, F}},
  {21201, {23, 1, 15, 44, F}},
  {21203, {24, 2, 16, 20, 22, 0, 27, 5, 30, 8, F}},
  {21205, {28, 6, 27, 5, 31, 9, 19, 49, 36, 22, 0, 23, 1, F}},
  {21207, {29, 7, 17, 21, 23, 1, 27, 5, F}},
  {21209, {27, 5, 19, 31, 9, 37, 23, 1, 48, F}},
  {21215, {31, 9, 10, 27, 5, F}},
};
// clang-format on

constexpr short kNinguno[] = {F};

}  // namespace

// Never returns null, so callers may read the first element without a test.
const short* ArchivosConsulta(std::int16_t id) {
  for (const ArchivosTipo& t : kArchivos)
    if (t.id == id) return t.archivos;
  return kNinguno;
}

bool ConsultaExportable(std::int16_t id) { return ArchivosConsulta(id)[0] != F; }

short MyFiles::Inicializa(VarCns* cns) {
  // Has to come first: it provides the array that GetArchs returns.
  if (!AsignaLista()) return 0;
  const short* lista = ArchivosConsulta(cns ? cns->id : 0);
  short* archs = GetArchs();
  int i = 0;
  // Copies the end mark as well: type 21201 fills five places, 23, 1, 15, 44 and the mark.
  do {
    archs[i] = lista[i];
  } while (lista[i++] != F && i < kNumArchs);
  return 1;
}

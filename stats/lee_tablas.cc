// The tables a statistic's formulas may name (see lee_tablas.h).
#include "stats/lee_tablas.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "company/numeros_gex.h"
#include "stats/tablas_fuente.h"

namespace {
constexpr std::int16_t kIdFact = gex::tabla::kFact;
constexpr std::int16_t kIdComp = gex::tabla::kComp;
constexpr std::int16_t kPrimerId = 21200;
constexpr std::int16_t kUltimoId = 21224;
}  // namespace

void TablasEst::Limpia() {
  tablas_.clear();
  campos_.clear();
}

bool TablasEst::Agrega(const LeeCampos& lector) {
  const std::int16_t n = lector.GetNumCampos();
  // At least one element, so that a table without fields still gets an array of its own.
  std::unique_ptr<CampoDesc[]> campos(new (std::nothrow) CampoDesc[n > 0 ? n : 1]);
  if (campos == nullptr) return false;
  if (n > 0) std::memcpy(campos.get(), lector.GetCampos(), sizeof(CampoDesc) * static_cast<std::size_t>(n));
  tabla t{};
  // Moving the owner into campos_ below leaves the array where it is, so this pointer stays valid
  // until Limpia.
  t.campos = campos.get();
  std::snprintf(t.titulo, sizeof t.titulo, "%s", lector.GetNombre());
  t.archivo = lector.GetArchivo();
  t.indice = lector.GetIndice();
  t.num_campos = n;
  t.recurso = lector.GetIdDescripcion();
  tablas_.push_back(t);
  campos_.push_back(std::move(campos));
  return true;
}

// The two list numbers are tried first, then the file numbers; only what neither knows is checked
// against the identifier range, so 21210 comes back as it is.
std::int16_t IdTablaEst(std::int16_t tabla) {
  if (tabla == kListaCxc) return kIdCxc;
  if (tabla == kListaCxp) return kIdCxp;
  if (const TablaFuente* t = BuscaTablaFuente(tabla)) return t->idTabla;
  return tabla >= kPrimerId && tabla <= kUltimoId ? tabla : 0;
}

bool LeeTablas(std::int16_t tabla, TablasEst& lista, std::unique_ptr<LeeCampos>& lector) {
  lista.Limpia();
  const std::int16_t id = IdTablaEst(tabla);
  if (id == 0) return false;
  // A reader that started is reused by later calls; one that fails InitArchivos is dropped, so the
  // next call tries again.
  if (lector == nullptr) {
    lector.reset(new (std::nothrow) LeeCampos(GetVelApplication()));
    if (lector == nullptr || !lector->InitArchivos(BaseLib::SubdirExe)) {
      lector.reset();
      return false;
    }
  }
  unsigned pos = 0;
  if (!lector->BuscaTabla(id, pos) || !lector->LeeTabla(pos)) return false;

  // The identifiers are gathered before the linked tables are read, because campos belongs to the
  // source table the reader holds now. Links that no longer fit are left out without an error, and
  // a table linked by two fields is listed twice.
  std::int16_t ids[kMaxTablasEst] = {id};
  int num = 1;
  const CampoDesc* campos = lector->GetCampos();
  const int numCampos = lector->GetNumCampos();
  for (int f = 0; f < numCampos && num < kMaxTablasEst; ++f)
    if (campos[f].liga != 0) ids[num++] = campos[f].liga;
  if (numCampos > 0 && num < kMaxTablasEst) {
    // With room left, the loop above has already added this last link, so the lines land right
    // after their documents.
    const std::int16_t ultima = campos[numCampos - 1].liga;
    if (ultima == kIdFact) ids[num++] = kIdFactPar;
    if (ultima == kIdComp) ids[num++] = kIdCompPar;
  }
  // A failure here leaves in lista the tables added so far.
  for (int t = 0; t < num; ++t) {
    if (!lector->BuscaTabla(ids[t], pos) || !lector->LeeTabla(pos) || !lista.Agrega(*lector))
      return false;
  }
  return true;
}

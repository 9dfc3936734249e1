// cifras informe and cifras without a command: an HTML report per statistic
// and an index page, in estadisticas/ of the working folder (or --salida),
// with Chart.js copied beside them once so that the pages work offline. A
// statistic that fails is named in the index with its reason and does not
// stop the others.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/message.h"
#include "platform/path.h"
#include "tools/cifras/comandos.h"
#include "tools/cifras/corrida.h"
#include "tools/cifras/niveles.h"
#include "tools/cifras/pagina.h"

namespace cifras {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCarpeta = "estadisticas";
constexpr const char* kChartJs = "chart.min.js";
// Debian's libjs-chart.js.
constexpr const char* kChartJsSistema = "/usr/share/javascript/chart.js/chart.min.js";
constexpr std::uint32_t kLimiteInforme = 500;

// Writes the file whole or leaves it as it was (a reader never sees half a
// page, nor two runs mix theirs).
bool EscribeArchivo(const fs::path& ruta, const std::string& bytes, std::string* error) {
  if (plat::ReplaceFile(ruta.string(), bytes)) return true;
  *error = "no se pudo escribir " + ruta.string() + " (" + std::strerror(errno) + ")";
  return false;
}

// Chart.js into the folder, unless an equal copy is there.
bool CopiaChartJs(const fs::path& carpeta, std::string* error) {
  std::error_code e;
  const fs::path destino = carpeta / kChartJs;
  if (!fs::exists(kChartJsSistema, e)) {
    *error = std::string("no se encuentra ") + kChartJsSistema +
             " (paquete libjs-chart.js): los informes quedan sin gr\xE1" "ficas";
    return false;
  }
  if (fs::exists(destino, e) && fs::file_size(destino, e) == fs::file_size(kChartJsSistema, e)) return true;
  if (plat::CopyWholeFile(kChartJsSistema, destino.string())) return true;
  *error = "no se pudo copiar " + std::string(kChartJsSistema) + " en " + destino.string() + " (" +
           std::strerror(errno) + ")";
  return false;
}

std::string NombreInforme(const Entrada& e) { return e.archivo + ".html"; }

}  // namespace

int Informes(const Compania& c, const std::vector<Entrada>& estadisticas, const Opciones& o) {
  const fs::path carpeta = o.salida.empty() ? fs::path(c.CarpetaTrabajo()) / kCarpeta : fs::absolute(o.salida);
  std::error_code e;
  fs::create_directories(carpeta, e);
  if (e || !fs::is_directory(carpeta, e)) {
    plat::Diag("cifras: no se pudo crear la carpeta de informes " + carpeta.string());
    return 2;
  }
  std::string error;
  if (!CopiaChartJs(carpeta, &error)) plat::Diag("cifras: " + error);

  const std::uint32_t limite = o.limite < 0 ? kLimiteInforme : static_cast<std::uint32_t>(o.limite);
  std::vector<RenglonIndice> indice;
  int fallas = 0;
  for (const Entrada& est : estadisticas) {
    RenglonIndice r{est.clave, est.nombre, est.origen, est.archivo, "", "", 0};
    Corrida corrida(c.App(), est);
    std::string pagina;
    bool bien = corrida.Carga(&error) && corrida.Corre(true, &error);
    if (bien) {
      Lector lector(corrida.Run(), corrida.Variables());
      DatosPagina d{corrida.Titulo(), est.archivo, corrida.Run()->Descripcion(), corrida.Run()->Acumulados(),
                    c.Empresa(), limite};
      bien = PaginaEstadistica(lector, d, &pagina, &r.nodos, &error) &&
             EscribeArchivo(carpeta / NombreInforme(est), plat::ToUtf8(pagina), &error);
      r.nombre = corrida.Titulo();
    }
    if (bien) {
      r.enlace = NombreInforme(est);
    } else {
      r.error = error;
      plat::Diag("cifras: " + Nombra(est) + ": " + error);
      ++fallas;
    }
    indice.push_back(r);
  }
  const fs::path pagIndice = carpeta / "index.html";
  const std::string datos = fs::absolute(plat::SysPath(c.CarpetaDatos())).lexically_normal().string();
  if (!EscribeArchivo(pagIndice, plat::ToUtf8(PaginaIndice(indice, c.Empresa(), datos)), &error)) {
    plat::Diag("cifras: " + error);
    return 1;
  }
  const std::string aviso = "cifras: " + std::to_string(estadisticas.size() - static_cast<std::size_t>(fallas)) +
                            " de " + std::to_string(estadisticas.size()) + " informes en " + pagIndice.string() + "\n";
  std::fputs(plat::ToUtf8(aviso).c_str(), stdout);
  return fallas == 0 ? 0 : 1;
}

}  // namespace cifras

// Query filters from outside input: the first byte chooses the query type,
// the rest becomes the section Filtro of a definition file, which is read and
// normalised; the same bytes then serve as a record for the record test (no
// files: linked records are missing) and as a name for the phonetic codes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/scratch_file.h"
#include "company/fonetico.h"
#include "palm/prueba_filtro.h"
#include "palm/my_var_estad.h"
#include "palm/seccion_filtro.h"

namespace {

const std::string& Archivo() {
  static const std::string archivo = fuzz::ScratchPath("C", ".CNS");
  return archivo;
}

constexpr short kTablas[] = {kTablaClientes, kTablaProveedores, kTablaFacturas,
                             kTablaMovimientos, kTablaCompras,  kTablaInventario,
                             kTablaMultialmacen, 21213};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const short tabla = kTablas[data[0] % (sizeof kTablas / sizeof kTablas[0])];
  const char* texto = reinterpret_cast<const char*>(data + 1);
  const size_t lon = size - 1;

  FILE* f = std::fopen(Archivo().c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fputs("[Filtro]\r\n", f);
  std::fwrite(texto, 1, lon, f);
  std::fclose(f);

  MyVarEstad crudo(tabla);
  LeeSeccionFiltro(crudo, Archivo().c_str(), tabla);
  MyVarEstad v(tabla);
  v.InitVars(&crudo, tabla);
  v.InitVars(&v, tabla);
  v.HayFiltro(0);

  static char registro[PruebaFiltro::kLonRegistro];
  std::memset(registro, ' ', sizeof registro);
  std::memcpy(registro, texto, lon < sizeof registro ? lon : sizeof registro);
  PruebaFiltro prueba(tabla);
  prueba.PonContexto(&v, nullptr);
  prueba.Ejecuta(registro);

  char codigos[kMaxCodigos][kLonCodigo + 1];
  CodigosTexto(std::string_view(texto, lon), codigos);
  return 0;
}

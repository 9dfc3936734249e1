// The host's module (see modulo.h).
#include "stats/modulo.h"

#include <cstring>

#include "base/vel_app.h"
#include "platform/message.h"
#include "stats/gex_lib.h"

bool EsCxC() {
  VelApp* app = GetVelApplication();
  if (app == nullptr) return false;
  const plat::Resource* res = app->FindResourceA(VelApp::kRecursoApp);
  if (res == nullptr) return false;
  const auto datos = res->data;
  const void* fin = std::memchr(datos.data(), 0, datos.size());
  if (fin == nullptr) return false;
  // One past the NUL: for G, E, X, 0, 'e' the NUL is at 3 and pos is 4. A NUL in the last byte
  // makes pos equal the size, so the bound is tested before indexing.
  const std::size_t pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(fin) -
                                                   datos.data()) + 1;
  return pos < datos.size() && datos[pos] == 'e';
}

void PonModulo(int flag) { GexLib::c_m = flag != 0 ? 1 : 0; }

bool GetVsDocto() {
  // The edition is looked up again on each call, so the byte read follows the current application
  // object.
  return GexLib::parm[EsCxC() ? GexLib::kParmDoctoCxC : GexLib::kParmDocto] == 'S';
}

int AvisoSonoro() {
  constexpr int kVeces = 5;
  for (int i = 0; i < kVeces; ++i) plat::Diag("\a");
  return 2;
}

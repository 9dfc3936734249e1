// The progress line (see progreso.h).
#include "tools/cifras/progreso.h"

#include <unistd.h>

#include <cstdio>

#include "platform/message.h"
#include "tools/cifras/texto.h"

namespace cifras {
namespace {

// Redraws one line of standard error in place as the run reports its counts. escrito_ tells
// whether a line is on the screen, so Termina may be called more than once, and the destructor
// calls it too.
constexpr auto kIntervalo = std::chrono::milliseconds(100);

}  // namespace

Progreso::Progreso(std::string titulo) : titulo_(std::move(titulo)), activo_(::isatty(STDERR_FILENO) == 1) {}

Progreso::~Progreso() { Termina(); }

void Progreso::Muestra(std::uint32_t leidos, std::uint32_t total) {
  if (!activo_) return;
  const auto ahora = std::chrono::steady_clock::now();
  // The first call draws at once, as does the first one after Termina.
  if (escrito_ && ahora - ultima_ < kIntervalo) return;
  ultima_ = ahora;
  std::string linea = "\r\x1B[K" + titulo_ + ": ";
  if (total > 0) {
    // total is approximate: 28,100 read of 28,000 shows as 100 %.
    const std::uint32_t hechos = leidos < total ? leidos : total;
    linea += std::to_string(static_cast<unsigned>(100.0 * hechos / total)) + " % (" + ConMiles(hechos) + " de " +
             ConMiles(total) + " registros)";
  } else {
    linea += ConMiles(leidos) + " registros";
  }
  const std::string t = plat::ToUtf8(linea);
  std::fwrite(t.data(), 1, t.size(), stderr);
  std::fflush(stderr);
  escrito_ = true;
}

void Progreso::Termina() {
  if (!escrito_) return;
  std::fputs("\r\x1B[K", stderr);
  std::fflush(stderr);
  escrito_ = false;
}

}  // namespace cifras

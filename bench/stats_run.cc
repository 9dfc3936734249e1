// A statistic of two levels run as the statistics host runs it, and every
// result it holds written as text: the grand totals, then each node of level
// 1 in key order with its totals, each followed by its nodes of level 2 (the
// tree's own order).
//
//   bench_stats_run DEFINITION OUTFILE
//
// Run in the company's folder (PalmGex.cfg names the data folder; the
// definition file lies there). Lines, every value with two decimals:
//   |                  grand totals
//   KEY1|              totals of a node of level 1
//   KEY1|KEY2|         a node of level 2
// each followed by its accumulators, each ended by '|'. Keys are the display
// keys without the blanks around them (a date key: the first day of its
// period, dd/mm/aa). Exit 0 when the run completed and everything was
// written, 1 otherwise (the reason on standard error).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "stats/estad_gexw.h"
#include "stats/inf_gener_est.h"
#include "stats/obten_nodo_format.h"
#include "stats/recorre_acum.h"
#include "tools/cifras/catalogo.h"
#include "tools/cifras/compania.h"
#include "tools/cifras/corrida.h"
#include "tools/cifras/opciones.h"

namespace {

std::string_view Recortada(const ObtenNodoFormat& o) {
  // A date key shows its period's first day, then its last.
  std::string_view k(o.ClaveDisplay());
  if (o.TipoClaveAct() == kClaveFecha) k = k.substr(0, ObtenNodoFormat::kLonFechaSinPeriodo);
  else k = k.substr(0, static_cast<std::size_t>(o.LonClaveAct() > 0 ? o.LonClaveAct() : 0));
  const std::size_t a = k.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return k.substr(a, k.find_last_not_of(' ') - a + 1);
}

// Each value in cents, as printf's "%.2f" writes a value that lies within a
// small fraction of a cent of its cents (sums of amounts in cents).
void Valores(std::FILE* f, const double* v, int n) {
  for (int i = 0; i < n; ++i) {
    const long long c = std::llround(v[i] * 100);
    const unsigned long long a = c < 0 ? 0ull - static_cast<unsigned long long>(c) : static_cast<unsigned long long>(c);
    char texto[32];
    char* p = texto + sizeof texto;
    *--p = '|';
    *--p = static_cast<char>('0' + a % 10);
    *--p = static_cast<char>('0' + a / 10 % 10);
    *--p = '.';
    unsigned long long e = a / 100;
    do {
      *--p = static_cast<char>('0' + e % 10);
      e /= 10;
    } while (e != 0);
    if (c < 0) *--p = '-';
    std::fwrite(p, 1, static_cast<std::size_t>(texto + sizeof texto - p), f);
  }
  std::fputc('\n', f);
}

void Campo(std::FILE* f, std::string_view texto) {
  std::fwrite(texto.data(), 1, texto.size(), f);
  std::fputc('|', f);
}

int Falla(const std::string& texto) {
  std::fprintf(stderr, "bench_stats_run: %s\n", texto.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Falla("uso: bench_stats_run DEFINICION SALIDA");
  cifras::Opciones opciones;
  cifras::Compania compania;
  std::string error;
  if (!compania.Abre(opciones, &error)) return Falla(error);
  cifras::Entrada entrada;
  entrada.archivo = argv[1];
  entrada.nombre = argv[1];
  cifras::Corrida corrida(compania.App(), entrada);
  if (!corrida.Carga(&error) || !corrida.Corre(false, &error)) return Falla(error);
  EstadGEXw* run = corrida.Run();
  const InfGener_Est* inf = run->Definicion();
  if (inf->NumNodosDim() != 2) return Falla("la estad\xEDstica no tiene dos niveles");

  std::int16_t tipos[2] = {inf->Dimension(0)->tipoPeriodo, inf->Dimension(1)->tipoPeriodo};
  InfPeriod periodo;
  std::memcpy(periodo.mascara, "dd/mm/aa", 8);
  periodo.tipos = tipos;
  ObtenNodoFormat raiz(&run->Arbol(), nullptr, &periodo, run->Periodos());
  if (!raiz.Valido() || !raiz.CambRuta(1)) return Falla("el nivel 1 no se puede leer");
  // In tree order: the keys of every level ascending.
  RecorreAcum recorre(&raiz, 2);
  if (!recorre.Valido()) return Falla("los niveles no se pueden recorrer");

  std::FILE* f = std::fopen(argv[2], "w");
  if (f == nullptr) return Falla(std::string("no se puede escribir ") + argv[2]);
  static char buffer[1 << 16];
  std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
  const int n = raiz.NumAcum();
  bool primera = true;
  for (std::uint32_t r = 1;; ++r) {
    const std::uint8_t cambio = recorre.SacaInfo(r);
    if (cambio == 0) break;
    const ObtenNodoFormat& uno = *recorre.Cursor(1);
    const ObtenNodoFormat& dos = *recorre.Cursor(2);
    if (primera) {
      std::fputc('|', f);
      Valores(f, uno.TotalesPadre(), n);
      primera = false;
    }
    const std::string_view k1 = Recortada(uno);
    if (cambio == 1) {
      Campo(f, k1);
      Valores(f, uno.Valores(), n);
    }
    const std::string_view k2 = Recortada(dos);
    Campo(f, k1);
    Campo(f, k2);
    Valores(f, dos.Valores(), n);
  }
  const bool escrito = std::ferror(f) == 0;
  if (std::fclose(f) != 0 || !escrito) return Falla(std::string("no se pudo escribir ") + argv[2]);
  return 0;
}

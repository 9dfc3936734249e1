/*
 * Runs the whole generation in dependency order and gives the table writers their shared helpers
 * for keys, dates, field descriptions and remarks. The tables pass keys and monthly totals to one
 * another through Company, so the accumulations come after sales and purchases. Files are created
 * empty and closed only once all tables are written.
 */
#include "tools/gexgen/company.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "base/base_lib.h"
#include "tools/gexgen/record_layout.h"

namespace gexgen {

std::uint16_t DescripcionDe(short n) {
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e || e->idCampos <= 0) Falla("gexgen: el archivo %d no tiene descripci\xF3n", n);
  return static_cast<std::uint16_t>(e->idCampos);
}

std::string Clave5(long n) {
  char s[24];
  if (n <= 99999) {
    std::snprintf(s, sizeof s, "%5ld", n);
    return s;
  }
  static constexpr char kDigitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The letter series starts at 100000, which gives A0000; 100036 leaves m = 36 and gives A0010.
  long m = n - 100000;
  s[5] = '\0';
  for (int i = 4; i >= 1; --i) {
    s[i] = kDigitos[m % 36];
    m /= 36;
  }
  // After four divisions m is the letter's index, so 26 or more is past Z.
  if (m >= 26) Falla("gexgen: demasiadas claves de 5 caracteres");
  s[0] = static_cast<char>('A' + m);
  return s;
}

// Day 0 is kPrimeraFecha itself; day 31 is 1 February 2024.
fech FechaDia(long d) {
  fech f = kPrimeraFecha;
  u_addfe(static_cast<int32_t>(d), &f);
  return f;
}

fech FechaAzar(Azar& az) { return FechaDia(az.Hasta(kDiasHistoria)); }

unsigned AltaObservacion(Company& c, short n, const std::string& texto) {
  // Keeps each remark file's text field across calls, so its layout is built once per file.
  static std::map<short, Campo> campos;
  auto it = campos.find(n);
  if (it == campos.end()) it = campos.emplace(n, RecordLayout(DescripcionDe(n)).Buscar("x_obser")).first;
  const Campo x = it->second;
  // The remark files' records are shorter than their description's text
  // (30 bytes against 255): the text is cut to the record, blank-padded.
  std::vector<char> rec(static_cast<std::size_t>(BaseLib::Entrada(n)->longitud), ' ');
  const std::size_t lon = texto.size() < rec.size() - x.off ? texto.size() : rec.size() - x.off;
  std::memcpy(rec.data() + x.off, texto.data(), lon);
  return c.files.Alta(n, rec.data(), -1, nullptr);
}

void GeneraCompania(Company& c) {
  GeneraCatalogos(c);
  GeneraMovimientos(c);
  GeneraVentas(c);
  GeneraCompras(c);
  GeneraAcumulados(c);
  c.files.CreaRestantes();
  c.files.CierraTodo();
}

}  // namespace gexgen

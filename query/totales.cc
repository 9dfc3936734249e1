// The totalled values of a row (see totales.h).
#include "query/totales.h"

#include <cstring>

#include "base/numbers.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "query/vel_fld.h"
#include "query/vel_fto.h"

namespace {

// Mask of the numbers of a text row.
constexpr char kMascTexto[] = "###,###,###,###,###.#####";
// Longest piece of a text row that is read.
constexpr int kLonPieza = 64;

enum class Lectura { kNinguna, kFloat, kDouble, kTexto };

// How a totalled column's value is read (the two forms differ for 9-32).
Lectura Como(std::int16_t tipoDato, bool texto) {
  switch (tipoDato) {
    case 8:
      return Lectura::kFloat;
    case 9: case 10: case 12: case 13: case 14: case 32:
      return texto ? Lectura::kTexto : Lectura::kDouble;
    case 22: case 30:
      return Lectura::kDouble;
    default:
      return Lectura::kNinguna;
  }
}

// The value of bytes read as `como`; bytes beyond n read as 0.
double Valor(Lectura como, const char* p, std::size_t n) {
  // The extra byte keeps a NUL after the longest piece, which the text reading needs. The zero
  // fill supplies the bytes a short piece lacks, so 3 bytes read as a double get 5 zero bytes.
  char b[kLonPieza + 1] = {};
  if (n > 0) std::memcpy(b, p, n < sizeof b - 1 ? n : sizeof b - 1);
  switch (como) {
    case Lectura::kFloat:
      return u_numtod(kNumFloat, b);
    case Lectura::kDouble:
      return u_numtod(kNumDouble, b);
    case Lectura::kTexto: {
      // The mask's thousands commas are stripped first, then num puts the parsed number into v
      // through the pointer it was given: 1,234.50 ends as 1234.5.
      VelFtoNum fto(kMascTexto);
      char plano[kLonPieza + 4] = {};
      fto.UFtoMasc(b, plano);
      double v = 0;
      VelDbl8 num(&v, 0.0);
      num.SetValue(plano);
      return v;
    }
    case Lectura::kNinguna:
      break;
  }
  return 0;
}

}  // namespace

bool Totales::Totalizable(const ColCns& c) {
  // Either form would do here, since text changes how a type is read, not whether it is.
  return c.totDin != 0 && Como(c.tipoDato, false) != Lectura::kNinguna;
}

short Totales::Ejecuta(VarCns* cns, std::uint8_t reset, double* totales, const char* renglon,
                       std::uint8_t) {
  if (totales == nullptr) return 1;
  if (reset != 0) {
    for (int k = 0; k < num_; ++k) totales[k] = 0;
    return 1;
  }
  if (cns == nullptr || renglon == nullptr) return 1;
  int off = 0;
  int k = 0;
  for (int i = 0; i < cns->numCols && k < num_; ++i) {
    const ColCns& c = cns->columnas[i];
    // A slot that would end beyond kLonRenglon is not read, and k stays where it is.
    if (Totalizable(c) && off + kLonNumero <= kLonRenglon) {
      totales[k++] = Valor(Como(c.tipoDato, false), renglon + off, kLonNumero);
    }
    // Every column takes its width plus one byte, totalled or not, so widths 8, 8 and 4 put the
    // fourth column at 9 + 9 + 5 = 23.
    off += c.lonCampo + 1;
  }
  return 1;
}

short Totales::Ejecuta(VarCns* cns, std::uint8_t reset, double* totales, std::string_view linea,
                       std::uint8_t) {
  if (totales == nullptr) return 1;
  if (reset != 0) {
    for (int k = 0; k < num_; ++k) totales[k] = 0;
    return 1;
  }
  if (cns == nullptr) return 1;
  int k = 0;
  for (int i = 0; i < cns->numCols && k < num_; ++i) {
    const std::size_t tab = linea.find('\t');
    const std::string_view pieza = linea.substr(0, tab);
    // After the last tab the rest becomes empty, so a totalled column without a piece still gets a
    // value, 0, instead of keeping the previous row's.
    linea = tab == std::string_view::npos ? std::string_view() : linea.substr(tab + 1);
    const ColCns& c = cns->columnas[i];
    if (Totalizable(c)) totales[k++] = Valor(Como(c.tipoDato, true), pieza.data(), pieza.size());
  }
  return 1;
}

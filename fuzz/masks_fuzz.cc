// Format masks from outside input: any mask, any text, through every format
// object and PicMasc, within the output sizes their headers give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "query/masks.h"
#include "query/vel_fto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // mask, a NUL, then the text.
  const std::string in(reinterpret_cast<const char*>(data), size);
  const size_t corte = in.find('\0');
  const std::string masc = in.substr(0, corte).substr(0, kMaxMasc);
  const std::string texto = corte == std::string::npos ? "" : in.substr(corte + 1, 200);
  const char* t = texto.c_str();  // cut at its first NUL, as callers give it

  char out[4 * kMaxMasc + 16];
  char plano[sizeof out + 4];
  VelFtoNum num(masc.c_str());
  num.FtoMasc(t, out);
  if (std::strlen(out) > static_cast<size_t>(num.GetLonMasc())) std::abort();
  num.UFtoMasc(out, plano);
  short a = 1, b = 3;
  num.FtoPMasc(t, out, a, b);
  num.UFtoPMasc(out, plano, a, b);
  num.Modifica(1);
  num.FtoMasc(t, out);
  num.Modifica(0);
  num.UFtoMasc(t, plano);

  VelFtoStr str(static_cast<short>(masc.size()), 'S', static_cast<unsigned char>(masc.size() % 4));
  if (std::strlen(t) <= masc.size()) str.FtoMasc(t, out);

  VelFtoFec fec(masc.c_str());
  fec.FtoMasc(t, out);

  double d = std::strtod(t, nullptr);
  int32_t i = static_cast<int32_t>(size);
  PicMasc(masc.c_str(), 3, &d, out);
  PicMasc(masc.c_str(), 2, &i, out);
  char txt[256] = {};
  std::strncpy(txt, t, masc.size() < sizeof txt - 1 ? masc.size() : sizeof txt - 1);
  PicMasc(masc.c_str(), 5, txt, out);

  char sust[64] = {};
  std::strncpy(sust, t, sizeof sust - 1);
  TieneMasc(sust, 63);
  SustMasc(sust, static_cast<int>(std::strlen(sust)), '\xFF');
  return 0;
}

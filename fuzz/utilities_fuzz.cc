// Fuzz target for the readers of typed texts (dates, periods, numbers) and the
// number formatting of the base library. The first byte chooses the function,
// the rest is the text (or the bytes of a value). Checks what must always hold:
// outputs stay within their widths and a date that reads back formats.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fech.h"
#include "base/numbers.h"
#include "base/periods.h"
#include "base/picture_mask.h"
#include "base/texts.h"

namespace {

void Comprueba(bool ok, const char* que) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", que);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 512) return 0;
  std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);
  texto = texto.c_str();  // up to the first NUL, as the callers hand it over
  switch (data[0] % 6) {
    case 0: {
      fech f = {7, 7, 77};
      char b[kFechTexto + 1];
      if (u_valfe(texto.c_str(), &f)) {
        Comprueba(std::strlen(u_forfe(b, f)) == kFechTexto && b[2] == '/', "u_valfe then u_forfe");
        fech g;
        Comprueba(u_dia_fecha(u_fecha_dia(f), &g) == 1, "day number of a valid date");
      } else {
        Comprueba(f.dia == 7 && f.mes == 7 && f.anio == 77, "refused date left untouched");
      }
      break;
    }
    case 1: {
      fech f = {7, 7, 77};
      char b[kPeriodoTexto + 1];
      if (FunValidaPeriodoKav(texto.c_str(), &f))
        Comprueba(std::strlen(FunFormatPeriodoKav(b, f)) == kPeriodoTexto, "period text width");
      _FunValidaPeriodo(texto.c_str(), &f);
      break;
    }
    case 2: {
      double d = 0;
      char b[kNumTexto + 1];
      if (u_valnum(texto.c_str(), &d, kNumDouble)) u_numtoa(kNumDouble, &d, b);
      int16_t i = 0;
      u_atonum(kNumI16, texto.c_str(), &i, static_cast<int16_t>(texto.size()));
      break;
    }
    case 3: {
      // The text is a mask, the value the bytes at its end.
      double v = 0;
      if (size >= 1 + sizeof v) std::memcpy(&v, data + size - sizeof v, sizeof v);
      std::string destino(texto.size() + 1, 'x');
      u_picmasc(texto.c_str(), kNumDouble, &v, destino.data());
      Comprueba(std::strlen(destino.c_str()) == texto.size(), "mask width");
      break;
    }
    case 4: {
      unsigned char valor[8] = {};
      std::memcpy(valor, data + 1, size - 1 < sizeof valor ? size - 1 : sizeof valor);
      char b[kNumTexto + 1];
      for (int16_t tipo = 0; tipo <= 9; ++tipo) {
        Comprueba(std::strlen(u_numtoa(tipo, valor, b)) <= kNumTexto, "u_numtoa width");
        int16_t e = static_cast<int16_t>(static_cast<int8_t>(data[size - 1]));
        u_redo(e, tipo, valor);
      }
      break;
    }
    case 5: {
      std::string t = texto;
      t.resize(t.size() + 40, '\0');
      u_blancos(t.data(), static_cast<int16_t>(data[size - 1] % 40));
      u_bcos_der(t.data());
      u_bcos_izq(t.data());
      break;
    }
  }
  return 0;
}

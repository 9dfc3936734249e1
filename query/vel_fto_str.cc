// Texts laid into a width with a justification.
#include <cstring>

#include "query/masks.h"
#include "query/vel_fto.h"

namespace {

// Trailing blanks removed, unless the text is made of blanks only.
void SinBlancosFinales(char* s, int len) {
  int fin = len;
  while (fin > 0 && s[fin - 1] == ' ') --fin;
  if (fin > 0) s[fin] = '\0';
}

}  // namespace

VelFtoStr::VelFtoStr(short ancho, char mayus, unsigned char just) : mayus_(mayus) {
  lonMasc_ = ancho > 0 ? ancho : 0;
  just_ = just;
}

short VelFtoStr::FtoMasc(const char* in, char* out) {
  if (out == nullptr) return -1;
  out[0] = '\0';
  if (in == nullptr) return -1;
  const int w = lonMasc_;
  const int len = static_cast<int>(std::strlen(in));
  switch (just_) {
    case 0: {  // left: cut or padded to the width
      const int n = len < w ? len : w;
      std::memcpy(out, in, static_cast<size_t>(n));
      std::memset(out + n, ' ', static_cast<size_t>(w - n));
      out[w] = '\0';
      SinBlancosFinales(out, w);
      break;
    }
    case 2: {  // right: aligned in the width, cut at the width
      const int pad = len < w ? w - len : 0;
      std::memset(out, ' ', static_cast<size_t>(pad));
      std::memcpy(out + pad, in, static_cast<size_t>(w - pad));
      out[w] = '\0';
      SinBlancosFinales(out, w);
      break;
    }
    case 1: {  // centre: never cut
      const int pad = len < w ? (w - len) / 2 : 0;
      std::memset(out, ' ', static_cast<size_t>(pad));
      std::memcpy(out + pad, in, static_cast<size_t>(len));
      int n = pad + len;
      for (; n < w; ++n) out[n] = ' ';
      out[n] = '\0';
      break;
    }
    default:
      std::strcpy(out, in);
      break;
  }
  if (mayus_ == 'S') u_mayus(out);
  return 1;
}

short VelFtoStr::FtoPMasc(const char* in, char* out, short&, short&) {
  if (out == nullptr) return -1;
  out[0] = '\0';
  if (in == nullptr) return -1;
  std::strcpy(out, in);
  if (mayus_ == 'S') u_mayus(out);
  return 1;
}

short VelFtoStr::UFtoMasc(const char* in, char* out) { return VelFto::UFtoMasc(in, out); }

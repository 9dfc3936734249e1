// The base format object: a copy of the mask, and plain copies both ways.
#include <cstring>

#include "query/vel_fto.h"

VelFto::VelFto(const char* masc) {
  if (masc != nullptr) PonMasc(masc, static_cast<int>(strnlen(masc, kMaxMasc)));
}

void VelFto::PonMasc(const char* masc, int len) {
  if (len > kMaxMasc) len = kMaxMasc;
  // Exactly len characters are copied, so the NUL must be added; masc_ has one byte beyond
  // kMaxMasc for it.
  std::memmove(masc_, masc, static_cast<size_t>(len));
  masc_[len] = '\0';
  lonMasc_ = static_cast<int16_t>(len);
}

short VelFto::FtoMasc(const char* in, char* out) {
  if (out == nullptr) return -1;
  if (lonMasc_ == 0 || in == nullptr) {
    out[0] = '\0';
    return -1;
  }
  std::strcpy(out, in);
  return 1;
}

// The call is virtual, so a class that overrides just FtoMasc, such as VelFtoFec, gets its own
// layout here; both positions stay unchanged.
short VelFto::FtoPMasc(const char* in, char* out, short&, short&) { return FtoMasc(in, out); }

// Unlike FtoMasc, this works without a mask and answers 0, not -1, on failure.
short VelFto::UFtoMasc(const char* in, char* out) {
  if (out == nullptr) return 0;
  if (in == nullptr) {
    out[0] = '\0';
    return 0;
  }
  std::strcpy(out, in);
  return 1;
}

short VelFto::UFtoPMasc(const char* in, char* out, short&, short&) { return UFtoMasc(in, out); }

void VelFto::Modifica(short) {}

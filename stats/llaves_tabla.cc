// Keys and signs of the records of a source table (see llaves_tabla.h).
#include "stats/llaves_tabla.h"

#include <cstdio>
#include <cstring>

#include "company/llaves.h"
#include "stats/llaves_est.h"
#include "company/registros_gex.h"
#include "stats/tablas_fuente.h"

namespace {

constexpr int kUltimaEntrada = 50;  // movement types above it are exits

}  // namespace

void llave_CP(char* out, const char* registro) { LlaveClPv(out, registro + reg::kClPvClave); }

void llave_VD(char* out, const char* registro) { llave_vend(out, 0, registro); }

void llave_VC(char* out, const char* registro) { llave_fact(out, registro); }

void llave_CD(char* out, const char* registro) { llave_comp(out, registro); }

void llave_IN(char* out, const char* registro) { llave_16(out, registro); }

void llave_MA(char* out, const char* registro) { llave_malmacen(out, 0, registro); }

void llave_MV(char* out, long numero, const char* registro) { llave_minv(out, registro, numero); }

// The size passed counts 13 bytes and the NUL. Each precision cuts long input and each width pads
// short input, the customer on the right and the number on the left, so "12", 'F', "345" gives "12
// F    345".
void llave_fcli(char* out, const char* cliente, char tipo, const char* numero) {
  std::snprintf(out, kLonLlaveFcli + 1, "%-5.5s%c%7.7s", cliente, tipo, numero);
}

void LlaveFaCm(char* out, const char* numero, char tipo) {
  std::snprintf(out, kLonLlaveFaCm + 1, "%c%-7.7s", tipo, numero);
}

// The default case leaves out untouched and the answer is still 0. kTablaCxc and kTablaCxp have a
// length of 16 in LonLlave but no case here, so a nonzero length does not mean that a key was
// written.
int CsLlave(char* out, const char* registro, short tabla) {
  switch (tabla) {
    case kTablaClie:
    case kTablaProv:
      llave_CP(out, registro);
      break;
    case kTablaFact:
      llave_VC(out, registro);
      break;
    case kTablaInve:
      llave_IN(out, registro);
      break;
    case kTablaMinv:
      llave_MV(out, 0, registro);
      break;
    case kTablaComp:
      llave_CD(out, registro);
      break;
    case kTablaVend:
      llave_VD(out, registro);
      break;
    case kTablaMult:
      llave_MA(out, registro);
      break;
    default:
      break;
  }
  return 0;
}

// Lengths leave out the NUL, so a buffer needs one byte more. The 25 of kTablaMinv is 16 product
// bytes, 1 warehouse byte, 7 digits and 1 type byte.
short LonLlave(short tabla) {
  switch (tabla) {
    case kTablaClie:
    case kTablaProv:
    case kTablaVend:
      return 5;
    case kTablaFact:
    case kTablaComp:
      return 8;
    case kTablaCxc:
    case kTablaCxp:
    case kTablaInve:
      return 16;
    case kTablaMinv:
      return 25;
    case kTablaMult:
      return 17;
    default:
      return 0;
  }
}

short DaSigno(const char* registro, short tabla) {
  // The cast matters where char is signed: type 200 would otherwise read as -56 and count as an
  // entry.
  if (tabla == kTablaMinv && static_cast<unsigned char>(registro[reg::kMinvTipoMov]) > kUltimaEntrada)
    return -1;
  return 1;
}

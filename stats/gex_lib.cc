// The statistics engine's shared settings and display masks (see gex_lib.h).
#include "stats/gex_lib.h"

#include <cstring>

#include "base/base_lib.h"

// All zeros until the host fills it, which means no decimals and an empty folder. The masks below
// stay empty until g_arma_mascaras runs, and that must follow the filling of parm.
unsigned char GexLib::parm[GexLib::kLongParm] = {};
plat::Hwnd GexLib::hwnd = nullptr;
unsigned GexLib::wmIdent = 0;
std::uint32_t GexLib::TotNodos = 0;
std::uint32_t GexLib::TotNodosWeb = 0;
std::int8_t GexLib::g_num_usr = 0;
std::int16_t GexLib::c_m = 0;
char GexLib::m_can_r[GexLib::kLongMasc] = {};
char GexLib::m_stock[GexLib::kLongMasc] = {};
char GexLib::m_pes_c[GexLib::kLongMasc] = {};
char GexLib::m_pes_r[GexLib::kLongMasc] = {};
char GexLib::m_pes_t[GexLib::kLongMasc] = {};
char GexLib::m_porc[GexLib::kLongMasc] = {};
char GexLib::m_porc2[GexLib::kLongMasc] = {};

std::string_view GexLib::Directorio() {
  const char* dir = reinterpret_cast<const char*>(parm + kParmDirectorio);
  // The view points into parm without a copy, so it changes with the block. If the last 767 bytes
  // hold no NUL, the text has no terminator either.
  return {dir, strnlen(dir, kLongParm - kParmDirectorio)};
}

namespace {

constexpr int kMaxDecimales = 6;

template <std::size_t N>
void Pon(char (&masc)[N], std::string_view texto) {
  static_assert(N > 0);
  const std::size_t n = texto.size() < N ? texto.size() : N - 1;
  std::memcpy(masc, texto.data(), n);
  masc[n] = '\0';
}

// The mask keeps its length; its last characters become those of decimales
// (all of it when the mask is shorter), and its first one "#".
void ConDecimales(char* masc, std::string_view decimales) {
  const std::size_t lon = std::strlen(masc);
  // Writing "#" over the NUL of an empty mask would leave it unterminated.
  if (lon == 0) return;
  const std::size_t n = lon < decimales.size() ? lon : decimales.size();
  std::memcpy(masc + lon - n, decimales.data() + decimales.size() - n, n);
  // The cut can fall on a comma: with one decimal the 14 characters taken are ",###,###,###.#",
  // which become "####,###,###.#".
  masc[0] = '#';
}

}  // namespace

void g_arma_mascaras() {
  // The whole-unit masks are written afresh on every call, because ConDecimales takes the length
  // to keep from them.
  Pon(BaseLib::m_can_c, "##,###,###,###");
  Pon(GexLib::m_can_r, "#,###,###,###,###");
  Pon(GexLib::m_stock, "#,###,###,###");
  const int d = GexLib::parm[GexLib::kParmDecimales];
  if (d >= 1 && d <= kMaxDecimales) {
    char decimales[] = "###,###,###,###.######";
    // The cut is at 16 + d. With d = 6 it falls on the text's own NUL, so a larger d would write
    // outside the array.
    decimales[sizeof "###,###,###,###." - 1 + d] = '\0';
    ConDecimales(BaseLib::m_can_c, decimales);
    ConDecimales(GexLib::m_can_r, decimales);
    ConDecimales(GexLib::m_stock, decimales);
  }
  Pon(GexLib::m_pes_c, "###,###,###,###.##");
  Pon(GexLib::m_pes_r, "##,###,###,###,###.##");
  Pon(GexLib::m_pes_t, "#,###,###,###,###,###.##");
  Pon(GexLib::m_porc, "##.###");
  Pon(GexLib::m_porc2, "###.##");
}

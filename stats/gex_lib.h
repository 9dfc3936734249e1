// GexLib: the statistics engine's shared settings, filled by the host program
// before a run, and the builder of its display masks.
//
// The system parameter block (parm), as far as the engine reads it:
//   offset  size  meaning
//   21      1     "S": money values are cut to whole units
//   26      1     "S": the documents flag GetVsDocto answers for receivables
//   27      1     "S": the same flag otherwise
//   33      1     number of decimals of quantities (1-6; other values none)
//   257     rest  the folder of catalogues and definitions, ending with its
//                 separator, NUL-terminated
// Who fills the block, and its other bytes, is the host's affair.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/window.h"

class GexLib {
 public:
  static constexpr std::size_t kLongParm = 1024;
  static constexpr std::size_t kParmRedondeo = 21;
  static constexpr std::size_t kParmDoctoCxC = 26;
  static constexpr std::size_t kParmDocto = 27;
  static constexpr std::size_t kParmDecimales = 33;
  static constexpr std::size_t kParmDirectorio = 257;
  static constexpr std::size_t kLongMasc = 32;  // room for every display mask

  static unsigned char parm[kLongParm];
  static plat::Hwnd hwnd;              // the window the run checks for messages
  static unsigned wmIdent;             // the message number it removes
  static std::uint32_t TotNodos;       // the host's limit on description look-ups
  static std::uint32_t TotNodosWeb;
  static std::int8_t g_num_usr;        // user number of the catalogue name
  static std::int16_t c_m;             // module switch (PonModulo)
  static char m_can_r[kLongMasc];      // quantities in reports
  static char m_stock[kLongMasc];      // stock
  static char m_pes_c[kLongMasc];      // money: column (predefined accumulators)
  static char m_pes_r[kLongMasc];      // money: report
  static char m_pes_t[kLongMasc];      // money: total
  static char m_porc[kLongMasc];       // percentage
  static char m_porc2[kLongMasc];      // percentage columns of results

  // The folder at byte 257 of parm, up to its NUL or the block's end.
  static std::string_view Directorio();
};

// Builds the display masks: BaseLib::m_can_c "##,###,###,###", m_can_r
// "#,###,###,###,###" and m_stock "#,###,###,###"; when byte 33 of parm (d)
// is 1 to 6 each of these three keeps its length but ends in the last
// characters of "###,###,###,###." and d "#", and begins with "#"
// (d = 2: "###,###,###.##"). Then the money and percentage masks, which
// never change.
void g_arma_mascaras();

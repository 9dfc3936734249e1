// The free mask functions of the exporters and the statistics engine, and
// the small text helpers that go with them.
#pragma once

struct fech;

// Formats a value with a mask into out. The value type codes are those of the
// base library's numbers (0 int16, 1 int8, 2 int32, 3 double, 4 float, 5-7
// no number, 8 int16):
//  - 3 and 4: the base picture mask (u_picmasc), leading blanks removed;
//  - 5 and 7: the value is a text, laid left-justified into the mask's length
//    (a VelFtoStr, not upper-cased);
//  - others: the base picture mask, then formatted with a VelFtoNum made from
//    the same mask.
// A mask keeps at most 254 characters; out must hold the mask's length and
// the NUL.
char* PicMasc(const char* masc, short tipo, void* valor, char* out);

// Formats a date into out (at least 10 bytes):
//   "dd/mes/aa" "DD/MES/AA"  day/Spanish short month/yy  ("05/Mar/01")
//   "mes/dd/aa" "MES/DD/AA"  Spanish short month/day/yy
//   "dd/mon/yy" "DD/MON/YY"  day/English short month/yy
//   "mon/dd/yy" "MON/DD/YY"  English short month/day/yy
//   "dd/mm/aa"  "DD/MM/AA"   day/month/yy
//   "aa/mm/dd"  "AA/MM/DD"   yy/month/day
//   anything else (or null)  as "dd/mes/aa"
// (the format's first 9 or 8 characters, in exactly one of the two cases;
// no more of it is read, up to its NUL, so a fixed mask field without one may
// be given). A day outside 1-31, a month outside 1-12 or a year byte of 0 or above 130
// gives 8 blanks.
char* eval_fech(char* out, const fech* f, const char* formato);

// eval_fech in two steps, for a caller that formats many dates with one
// format: the layout the format names (read as eval_fech reads it), then a
// date in that layout.
enum class FormaFecha : unsigned char {
  kDiaMesAnio,  // "dd/mes/aa" and anything else
  kMesDiaAnio,  // "mes/dd/aa"
  kDiaMonAnio,  // "dd/mon/yy"
  kMonDiaAnio,  // "mon/dd/yy"
  kDiaMmAnio,   // "dd/mm/aa"
  kAnioMmDia,   // "aa/mm/dd"
};
FormaFecha FormaDeFecha(const char* formato);
char* EscribeFecha(char* out, const fech* f, FormaFecha forma);

// "?" when a question mark comes first among the first n characters (up to
// the NUL), "*" when an asterisk comes first, 0 when neither appears.
char TieneMasc(const char* text, int n);

// Within the first n characters every "?" becomes c, and from the first "*"
// on every character up to the n-th becomes c (text must have room for n).
void SustMasc(char* text, int n, char c);

// The largest multiple of step not above x when |step| > 0.00001; else x.
double G_trun(double x, double step);

// NUL bytes from the text's end up to position n, and a NUL at position n
// (text must have room for n + 1 bytes).
void u_00s(char* text, int n);

// Upper-cases the text in place (ASCII letters).
void u_mayus(char* text);

// Small text utilities the statistics engine offers its host: clearing a
// value, blank-filling a terminated text, the time of day as text, a text
// aligned in its width and the at sign that marks the end of a 60-character
// field.
#pragma once
#include <cstddef>

// The host's company record; only its 60-character text at byte 3 is used
// here (arroba), its layout is the host's.
struct EMP_1;

// A time of day as the host keeps it.
struct HoraDos {
  unsigned char ti_min;
  unsigned char ti_hour;
  unsigned char ti_hund;
  unsigned char ti_sec;
};

// Mode 0 fills the lon bytes of buffer with zero bytes; any other mode does
// so only when the text (up to its NUL or lon characters) is empty or blank.
void pon_valor(char* buffer, std::size_t lon, int modo);

// Replaces the NUL that ends texto, and every byte after it up to n, with
// blanks (no NUL is written). A text of n characters or more is unchanged.
void g_BlancosSinNulo(char* texto, std::size_t n);

// The time as "hh:mm", or six blanks for 00:00 ("     " and " "); out holds
// at least 7 bytes.
void formatea(char* out, const HoraDos& hora);

// Aligns the first lon characters of texto (up to its NUL; lon at most 60)
// in lon characters written back into texto: mode 1 pads them with blanks,
// right-justifies a number among them (g_justifica) and right-aligns the
// result; mode 2 right-aligns them as they are ("%*.*s"); mode 3 left-aligns
// them ("%-*.*s"). With termina 1 a NUL follows the lon characters (texto
// holds lon + 1 bytes then). Any other mode leaves texto as it is.
inline constexpr int kMaxJustCad = 60;
void JustCad(char* texto, int lon, int modo, int termina);

// The at sign at the end of a 60-character field: position 59 becomes a
// blank; mode 1 writes "@" after the last non-blank character among
// positions 0-58 (at 0 when all are blank); mode -1 ends the text at the last
// "@", searched from position 59 down (nothing when there is none). Other
// modes only blank position 59. The field holds 60 bytes.
inline constexpr std::size_t kLongCampoArroba = 60;
void arroba(char* texto, int modo);
// The same on the text at byte 3 of the company record.
void arroba(EMP_1* registro, int modo);

// The text rules that make filter values comparable with the fields of the
// GEX records: blank-padded texts, numeric keys right-justified, masks
// completed with "?".
#pragma once

// Right-justifies a numeric key in place: when the first n characters of
// campo are blanks, then digits, then blanks and nothing else, the digits
// move to the right end and the rest becomes blanks ("12   " -> "   12").
// Any other content is left unchanged. campo holds n characters (a NUL
// inside ends the text: the rest counts as blanks and is written as blanks).
void g_justifica(char* campo, int n);

// Completes a mask with "?" to n characters and ends it with a NUL
// ("A?" -> "A????", "" -> "?????"); a longer mask is cut at n. masc must
// hold n + 1 bytes.
void g_completa_masc(char* masc, int n);

// Whether the mask matches the field: every character of masc, up to its
// NUL or n characters, is "?" or equals the field's character at that
// position. The field holds n bytes (not NUL-terminated).
bool g_mascarilla(const char* masc, const char* campo, int n);

// Whether a mask of n characters selects anything: false when it is empty,
// blank or made of "?" only ("?????", the mask that is not given).
bool EsMascara(const char* masc, int n);

// Whether the first n characters of texto (up to its NUL) hold something
// other than blanks.
bool TieneTexto(const char* texto, int n);

// Copies at most n characters of src (up to its NUL) into dst and pads it
// with blanks to exactly n, followed by a NUL. dst holds n + 1 bytes.
void CopiaRellena(char* dst, const char* src, int n);

// Completing a text with blanks.
#pragma once
#include <cstdint>

// Pads texto with blanks up to n characters and ends it there; a text of n
// characters or more is left as it is. texto must hold n + 1 bytes. A
// negative n does nothing. Answers 1.
int16_t u_cmpl_bla(char* texto, int16_t n);

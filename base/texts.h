// Fixed-width texts padded with blanks, and text copies.
#pragma once
#include <cstdint>
#include <string_view>

// Makes texto exactly n characters long: cut at n, or padded with blanks.
// texto must hold n + 1 bytes. A negative n leaves the text as it is. Always
// answers 1.
int16_t u_blancos(char* texto, int16_t n);

// Pads texto with blanks up to n characters and ends it there; a text of n
// characters or more is left as it is (not cut). texto must hold n + 1 bytes.
// A negative n does nothing. Answers 1.
int16_t u_cmpl_bla(char* texto, int16_t n);

// Removes trailing blanks; answers the index of the last remaining character,
// -1 for an all-blank (or empty, or null) text.
int16_t u_bcos_der(char* texto);

// Removes leading blanks, moving the rest to the front; answers texto.
char* u_bcos_izq(char* texto);

// A new array holding a copy of texto, or null for null. The caller frees it
// with delete[] or VelFarFree. Null, too, when there is no memory for it.
char* VelStrDup(const char* texto);
// The same for the bytes of a view (which need not end in a NUL); the copy
// ends in one.
char* VelStrDup(std::string_view texto);

// Frees an array of VelStrDup (nothing for null) and sets the pointer to null.
void VelFarFree(char*& texto);

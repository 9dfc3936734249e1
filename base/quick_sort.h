// Sorting of the current list: an array of pointers with its comparison.
//
// The list and its comparison are library-wide (one list at a time), set with
// SetLista before u_quick is called.
#pragma once
#include <cstdint>

// Compares two elements of the list; negative when a sorts before b.
using VelCompara = int16_t (*)(const void* a, const void* b);

// Sets the current list and the comparison u_quick uses.
void SetLista(void** lista, VelCompara compara);

// The current list (null before SetLista).
void** GetLista();

// Sorts elements primero..ultimo (both included) of the current list with a
// quicksort whose pivot is the middle element. Does nothing without a list or
// comparison, or when ultimo <= primero. Indexes never leave the range, even
// for a comparison that is not consistent.
void u_quick(int16_t primero, int16_t ultimo);

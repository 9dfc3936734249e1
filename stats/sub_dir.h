// Normalising a folder given by the host.
#pragma once
#include <cstddef>

// Normalises the folder in ruta[size] in place: trailing blanks removed; a
// single letter is a drive and gets ":"; any other path is made absolute
// (a relative one is taken from the working folder) and converted from the
// OEM letters, when the result holds at most 260 characters; finally "\" is
// appended unless the path ends in a separator or ":". False, with ruta as
// it was, when the result does not fit ruta.
bool g_sub_dir(char* ruta, std::size_t size);

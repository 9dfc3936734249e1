// Reading of the digit pairs of typed dates (DDMMYY) and periods (MMYY).
#pragma once

// Reads n fields from texto as the format "%2d%2d..." of sscanf does: each
// field skips white space, then takes an optional sign and digits, at most two
// characters in all. Answers false when a field finds no digit (campos then
// holds the fields read before it).
bool LeeParesDigitos(const char* texto, int* campos, int n);

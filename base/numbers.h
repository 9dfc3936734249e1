// Numbers in the binary widths of the records, and their texts.
//
// A number is addressed by a pointer (any alignment) and a numeric type code:
//
//   CODE  STORAGE
//   0     16-bit signed integer
//   1     8-bit signed integer
//   2     32-bit signed integer
//   3     64-bit IEEE floating point
//   4     32-bit IEEE floating point
//   5-7   none: reading gives 0, writing stores nothing
//   8     16-bit signed integer (as code 0)
//   >8    as 5-7
//
// Storing into an integer code drops the fraction (toward zero) and saturates
// at the limits of the width; NaN stores 0.
#pragma once
#include <cstdint>

constexpr int16_t kNumI16 = 0;
constexpr int16_t kNumI8 = 1;
constexpr int16_t kNumI32 = 2;
constexpr int16_t kNumDouble = 3;
constexpr int16_t kNumFloat = 4;

// Longest text of u_numtoa; its buffer needs kNumTexto + 1 bytes.
constexpr int kNumTexto = 24;

// Stores valor at destino in the storage of `tipo`. Always answers 1.
int16_t u_dtonum(int16_t tipo, double valor, void* destino);

// The value stored at origen (0 for codes without storage or a null origen).
double u_numtod(int16_t tipo, const void* origen);

// Converts the first `lon` characters of texto (at most 59) as atof does:
// leading white space, an optional sign, digits with an optional point and an
// optional exponent; conversion stops at the first other character and no
// digits give 0. The result is stored with u_dtonum. A negative lon stores
// nothing. Always answers 1.
int16_t u_atonum(int16_t tipo, const char* texto, void* destino, int16_t lon);

// Accepts leading blanks, then only digits, at most one point and one sign
// (+ or -) before any digit or point: "-12.5", ".5" and "   " (value 0) are
// numbers; "12.3.4", "1-2", "12 " and "1e5" are not. Answers 1 and stores the
// value (u_atonum of the text after its leading blanks, so that up to 59
// characters of the number itself count), or 0 storing nothing.
int16_t u_valnum(const char* texto, void* destino, int16_t tipo);

// Writes the value as text into buffer[kNumTexto + 1] and answers buffer.
// Integer codes give their decimal digits ("-42"). Floating codes give the
// value rounded to 5 decimals: "1234.50000", "-0.25000", and without point
// when the decimals are all zero ("1234", "0"; -0.000001 gives "0"). At most
// kNumTexto characters are written (longer texts are cut). Infinities and NaN
// give "inf", "-inf" and "nan".
char* u_numtoa(int16_t tipo, const void* origen, char* buffer);

// |v| rounded to 5 decimals as a correctly rounded fixed conversion ("%.5f")
// rounds it: the exact value of the double, a tie to the even last digit.
// Gives its integer part and its decimals (0-99999); false, giving nothing,
// for |v| of 2^64 and above, infinities and NaN.
bool CincoDecimales(double v, uint64_t* entero, uint32_t* decimales);

// The text u_numtoa gives for the floating value v, into buffer[kNumTexto + 1];
// answers its length.
int TextoDecimal(double v, char* buffer);

// Rounds the value at valor in place to a multiple of 10^exponente, half away
// from zero (exponent -2 rounds to cents, 3 to thousands), and answers 1.
// Answers 0 and leaves the value when an integer code 0-2 is given a negative
// exponent, or code 1 the exponent 3. A multiple too large for a double
// rounds to 0; one too small to be a double leaves the value as it is.
int16_t u_redo(int16_t exponente, int16_t tipo, void* valor);

// The rounding of u_redo on a double: *v becomes a multiple of 10^exponente,
// half away from zero. False, leaving *v, when |*v| / 10^exponente is not a
// finite double (NaN and infinities among them).
bool Redondea(int16_t exponente, double* v);

// EstFiltraMasc: a key compared with a bound or a mask of the statistics
// filter, and with the key masks of a statistic's dimensions. A mask holds
// "?" (any character) and may end in "*" (any tail).
//
// Prepara (after construction): the object has a mask when the text holds
// "?" or "*" (TieneMasc). Then a mask shorter than the length is completed
// with "?" (so that, as with g_mascarilla, what follows it is free), and it
// is numeric unless a character other than
// digits, "?", "*", blank and NUL occurs; from its first "*" on every
// character becomes "?" and the tail length is the number of them. A text
// that begins with "*" is no mask at all: it becomes all blanks.
//   "12*  " (length 5)  ->  "12???", tail 3, numeric
//
// Compara (value, modo): without a mask, r is the byte comparison of value
// and the text over the length; with one, the value's first length characters
// are aligned (Alinea) and compared with the mask as texts. modo 1 asks
// r <= 0 (an upper bound), 2 r >= 0 (a lower bound), 0 r == 0 (a mask).
//
// ComparaPalabra (value, modo) looks for the mask as a word of the value:
// the pattern is a blank and the mask, cut at its first blank (no tail) or
// before its tail. When the value begins with the mask's first character the
// value is compared with the pattern without its blank (modo 0: r <= 0,
// otherwise r >= 0); otherwise the first occurrence of the pattern in the
// value is (none: false; modes as in Compara). Both compare over the
// pattern's length.
//
// Aplica (value, modo): Compara; when that fails and the object is
// consistent and numeric, ComparaPalabra on the aligned value.
#pragma once
#include <cstdint>

class EstFiltraMasc {
 public:
  // The longest key: the work buffer holds it and its NUL.
  static constexpr int kLonMax = 19;

  // A copy of the first lon characters of masc (up to its NUL); lon is
  // taken within 0 ... kLonMax.
  EstFiltraMasc(const char* masc, short lon, std::uint8_t consistente);
  EstFiltraMasc(const EstFiltraMasc&) = delete;
  EstFiltraMasc& operator=(const EstFiltraMasc&) = delete;
  virtual ~EstFiltraMasc() = default;

  // Virtual operations in slot order.
  // Slot 0: valor (room for the length and a NUL) is ended at the length;
  // then over its first 5 positions within the length, wherever the mask has
  // "?", the value gets "?". Positions count from the value's first
  // non-blank character when the mask is numeric (so right-justified numbers
  // line up), else from its start.
  virtual void Alinea(char* valor);
  // Slot 1.
  virtual bool Aplica(const char* valor, short modo);
  // Slot 2.
  virtual bool Compara(const char* valor, short modo);
  // Slot 3: on a NUL-terminated value.
  virtual bool ComparaPalabra(const char* valor, short modo);
  // Slot 4.
  virtual void Prepara();

  const char* Mascara() const { return masc_; }
  short Longitud() const { return lon_; }
  bool Numerica() const { return numerica_ != 0; }
  int LonCola() const { return lonCola_; }
  bool TieneMascara() const { return tieneMasc_ != 0; }

 private:
  char masc_[kLonMax + 2] = {};  // the own copy, zero-terminated
  short lon_;
  std::uint8_t numerica_ = 0;
  std::int8_t lonCola_ = 0;
  std::uint8_t tieneMasc_ = 0;
  std::uint8_t consistente_;
  char trabajo_[20] = {};
};

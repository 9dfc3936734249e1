// Format objects: they lay a text into a format mask (FtoMasc) and take a
// formatted text back out to a plain one (UFtoMasc). The "P" forms do the same
// and also carry two character positions (the bounds of a selection in an
// edit field) from one text to the other.
//
//   VelFtoNum  numbers through a picture mask
//   VelFtoStr  texts with a width, justification and upper-casing
//   VelFtoFec  dates through a component mask
//
// Output buffers: FtoMasc of a VelFtoNum writes at most the mask's length
// plus the NUL; UFtoMasc at most the input's length plus 3; a VelFtoStr at
// most the larger of its width and the text's length, plus the NUL; a
// VelFtoFec at most 4 times the mask's length plus the NUL.
#pragma once
#include <cstdint>

// A mask keeps at most this many characters; longer masks are cut.
constexpr int kMaxMasc = 255;

class VelFto {
 public:
  explicit VelFto(const char* masc = nullptr);
  VelFto(const VelFto&) = delete;
  VelFto& operator=(const VelFto&) = delete;

  // Virtual operations in slot order.
  virtual ~VelFto() = default;
  // Base: copies the text and answers 1; without a mask the output is empty
  // and the answer -1.
  virtual short FtoMasc(const char* in, char* out);
  virtual short FtoPMasc(const char* in, char* out, short& ini, short& fin);
  // Base: copies the text.
  virtual short UFtoMasc(const char* in, char* out);
  virtual short UFtoPMasc(const char* in, char* out, short& ini, short& fin);
  virtual void Modifica(short on);

  const char* GetMasc() const { return masc_; }
  int16_t GetLonMasc() const { return lonMasc_; }

 protected:
  void PonMasc(const char* masc, int len);

  unsigned char just_ = 0;  // justification or kind
  char masc_[kMaxMasc + 1] = {};
  int16_t lonMasc_ = 0;
};

// Numeric picture mask: an optional option list in square brackets (I left,
// C centre, D right, $ currency sign, * asterisk fill, ( negatives in
// parentheses), an optional literal prefix, digit positions "#" in groups
// separated by commas, and optionally a point and decimal positions. A mask
// that does not follow this syntax becomes as many "#" as it has characters.
// A decimal part of other than 5 positions is kept cut from a 5-decimal mask
// (Modifica brings the 5 decimals back and cuts them again).
class VelFtoNum : public VelFto {
 public:
  explicit VelFtoNum(const char* masc);

  // in: a number as plain text (digits, an optional "-" and point; other
  // characters such as group commas and fills are passed over; a text with
  // "*" is an overflow). out: the number laid into the mask, leading blanks
  // removed; digits that do not fit make every digit position "*".
  short FtoMasc(const char* in, char* out) override;
  short FtoPMasc(const char* in, char* out, short& ini, short& fin) override;
  // in: a text as FtoMasc gives it (its literal prefix, of the length the last
  // FtoMasc produced, is skipped). out: the plain number, or "*" for a text
  // holding "*".
  short UFtoMasc(const char* in, char* out) override;
  short UFtoPMasc(const char* in, char* out, short& ini, short& fin) override;
  // When the decimals were cut: 1 restores 5 decimal positions, any other
  // value cuts the mask back to the length it was given with.
  void Modifica(short on) override;

  long double GetMax() const { return maxVal_; }
  long double GetMin() const { return minVal_; }
  // 0 left, 1 centre, 2 right.
  unsigned char GetJust() const { return justNum_; }
  bool GetAsteriscos() const { return asteriscos_; }
  bool GetMoneda() const { return moneda_; }
  bool GetParentesis() const { return parentesis_; }
  int16_t GetLonPrefijo() const { return lonPrefijo_; }

 private:
  bool asteriscos_ = false;
  bool moneda_ = false;
  bool parentesis_ = false;
  unsigned char justNum_ = 2;
  int16_t lonPrefijo_ = 0;   // literal prefix written by the last FtoMasc
  int16_t posCorte_ = 0;     // length the mask was cut back to; 0 when not cut
  int16_t lonCompleta_ = 0;  // length of the mask with 5 decimals
  char completa_[kMaxMasc + 1] = {};
  long double maxVal_ = 0;
  long double minVal_ = 0;
};

// Text of a width: justification 0 left, 1 centre, 2 right, other: none.
// With the upper-case flag "S" the result is upper-cased (ASCII letters).
// Left and right cut the text at the width and drop trailing blanks (a text
// of blanks only keeps the width); centre never cuts. Texts stay in the
// system's Windows-1252 code page: no application asks for OEM letters.
class VelFtoStr : public VelFto {
 public:
  VelFtoStr(short ancho, char mayus, unsigned char just);

  short FtoMasc(const char* in, char* out) override;
  short FtoPMasc(const char* in, char* out, short& ini, short& fin) override;
  short UFtoMasc(const char* in, char* out) override;

  short GetAncho() const { return lonMasc_; }

 private:
  char mayus_;
};

// Date component mask (default "dd/mmm/aa"); in: six digits, day, month and
// year as 2-digit fields.
//
//   dd day "%2.2d"   0d day "%02d"   " N " day of the week name
//   mm month "%02d"  mmm 3-letter month   " M " full month name between blanks
//   aa year "%02d"   aaaa year with century (20yy below 51, else 19yy)
//
// At each place the longest component that matches is replaced; any other
// character is copied.
class VelFtoFec : public VelFto {
 public:
  explicit VelFtoFec(const char* masc = "dd/mmm/aa");

  short FtoMasc(const char* in, char* out) override;
};

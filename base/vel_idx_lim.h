// VelIdxLim: a counter bounded by a minimum and a maximum (16-bit signed),
// used with indexes. Every change keeps the value inside the range: a number
// below the maximum becomes at least the minimum, anything else the maximum.
#pragma once

class VelIdxLim {
 public:
  // The value starts at 0, as it is, until the first change.
  VelIdxLim(short minimo, short maximo) : min_(minimo), max_(maximo) {}
  VelIdxLim(const VelIdxLim&) = default;

  // Sets the value to n, limited to the range.
  VelIdxLim& operator=(int n);
  // Takes the other counter's minimum and maximum and limits this value to them.
  VelIdxLim& operator=(const VelIdxLim& o);

  VelIdxLim& operator++();
  VelIdxLim& operator--();
  VelIdxLim operator++(int);  // answer the counter as it was
  VelIdxLim operator--(int);

  bool operator==(int n) const { return valor_ == n; }
  bool IsMax() const { return valor_ == max_; }
  bool IsMin() const { return valor_ == min_; }

  // New maximum v, refused (false) when v is below the minimum; the value is
  // limited again.
  bool ModSup(short v);
  // New minimum v, refused (false) when v is above the maximum; the value is
  // limited again.
  bool ModInf(short v);

  short Valor() const { return valor_; }
  short Minimo() const { return min_; }
  short Maximo() const { return max_; }

 private:
  short Limita(int n) const;

  short valor_ = 0;
  short min_;
  short max_;
};

// VelIdxLim: the bounded counter.
#include "base/vel_idx_lim.h"

short VelIdxLim::Limita(int n) const {
  // The comparison is done in int before the cast, so 100000 against a maximum of 10 gives 10, not
  // a wrapped short.
  if (n < max_) return static_cast<short>(n > min_ ? n : min_);
  return max_;
}

VelIdxLim& VelIdxLim::operator=(int n) {
  valor_ = Limita(n);
  return *this;
}

VelIdxLim& VelIdxLim::operator=(const VelIdxLim& o) {
  min_ = o.min_;
  max_ = o.max_;
  valor_ = Limita(valor_);
  return *this;
}

// The sum is an int, so 32767 + 1 reaches Limita as 32768 and is limited, not wrapped.
VelIdxLim& VelIdxLim::operator++() { return *this = valor_ + 1; }
VelIdxLim& VelIdxLim::operator--() { return *this = valor_ - 1; }

VelIdxLim VelIdxLim::operator++(int) {
  // Copy construction keeps valor_, unlike assignment between counters.
  VelIdxLim old(*this);
  ++*this;
  return old;
}

VelIdxLim VelIdxLim::operator--(int) {
  VelIdxLim old(*this);
  --*this;
  return old;
}

bool VelIdxLim::ModSup(short v) {
  if (v < min_) return false;
  max_ = v;
  // The new bound must already be stored, since Limita reads it.
  valor_ = Limita(valor_);
  return true;
}

bool VelIdxLim::ModInf(short v) {
  if (v > max_) return false;
  min_ = v;
  valor_ = Limita(valor_);
  return true;
}

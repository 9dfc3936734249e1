// Bounded reads of resource bytes.
#include "base/resource_reader.h"

#include <cstring>

bool LectorRc::U16(std::uint16_t& v) {
  v = 0;
  // The assignment makes a failure stick: pos_ stays where it was, but every later read answers
  // false.
  if (!ok_ || Restantes() < 2) return ok_ = false;
  // The low byte comes first, so the bytes 34 12 give 0x1234.
  v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool LectorRc::S16(std::int16_t& v) {
  std::uint16_t u;
  const bool ok = U16(u);
  v = static_cast<std::int16_t>(u);
  return ok;
}

bool LectorRc::Text(std::string_view& s) {
  s = {};
  if (!ok_ || Restantes() == 0) return ok_ = false;
  const void* nul = std::memchr(data_.data() + pos_, 0, Restantes());
  if (!nul) return ok_ = false;
  const std::size_t len = static_cast<const std::uint8_t*>(nul) - (data_.data() + pos_);
  s = std::string_view(reinterpret_cast<const char*>(data_.data() + pos_), len);
  // The extra 1 steps over the NUL: "abc" has len 3 and takes 4 bytes.
  pos_ += len + 1;
  return true;
}

bool LectorRc::Cuenta(std::size_t minimo, std::uint16_t& n) {
  if (!U16(n)) return false;
  // Dividing avoids a product that could overflow; with minimo 14 and 30 bytes left, n may be 2 at
  // most. A minimo of 0 skips the check and the division by zero.
  if (minimo > 0 && n > Restantes() / minimo) {
    n = 0;
    return ok_ = false;
  }
  return true;
}

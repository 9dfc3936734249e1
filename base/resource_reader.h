// LectorRc: reads the binary forms of the raw-data resources (16-bit integers
// least significant byte first, NUL-terminated texts) strictly within their
// size. A read that would run past the end fails, and so does every read
// after it, so a parser may read a whole entry and check once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class LectorRc {
 public:
  explicit LectorRc(std::span<const std::uint8_t> data) : data_(data) {}

  // False (and v = 0) past the end.
  bool U16(std::uint16_t& v);
  bool S16(std::int16_t& v);
  // The bytes up to the next NUL, which must lie inside the data; the view
  // points into the data. False (and s empty) when no NUL is left.
  bool Text(std::string_view& s);
  // A count of entries that take at least `minimo` bytes each: false (and
  // n = 0) when it is past the end or more entries than the rest can hold, so
  // nothing is reserved for a count that cannot be true.
  bool Cuenta(std::size_t minimo, std::uint16_t& n);

  // True while no read has failed.
  bool Ok() const { return ok_; }
  std::size_t Restantes() const { return data_.size() - pos_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

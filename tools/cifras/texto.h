// Texts of cifras between the system's Windows-1252 bytes and what a person
// reads: UTF-8 on a terminal and in the HTML reports, the bytes as they are
// in files and pipes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace cifras {

// UTF-8 (a word typed on the command line) as Windows-1252; characters the
// code page lacks become "?". Text that is not valid UTF-8 is taken as
// Windows-1252 already and kept.
std::string ACp1252(std::string_view utf8);

// The characters of a Windows-1252 text as a terminal shows them: one per
// byte (the code page has no wide or combining characters).
inline std::size_t Ancho(std::string_view cp1252) { return cp1252.size(); }

// A count with thousands separators: 1234567 as "1,234,567".
std::string ConMiles(std::uint64_t n);

// s without its leading and trailing blanks.
std::string Recorta(std::string_view s);

// Where a command writes: standard output, as UTF-8 when it is a terminal
// (or when asked), as the bytes otherwise.
class Salida {
 public:
  explicit Salida(bool bytes);
  // Writes Windows-1252 text, converted when the output is UTF-8.
  void Escribe(std::string_view cp1252);
  bool Utf8() const { return utf8_; }
  // False when a write failed (a full disk, a closed pipe).
  bool Termina();

 private:
  bool utf8_;
  bool ok_ = true;
};

}  // namespace cifras

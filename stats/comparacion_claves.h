// Comparison of the keys of an accumulation tree level, over plain key bytes.
//
// A level's keys are byte strings of the level's key length; its key kind
// says how two of them compare (negative, zero or positive):
//
//   KIND  KEY                                   COMPARISON
//   0     16-bit signed integer                 difference
//   1     8-bit signed integer                  difference
//   2     32-bit signed integer                 sign of the difference
//   3     double                                sign of the difference
//   4     float                                 sign of the difference
//   5, 7  text of the key length                byte by byte (unsigned) over
//                                               the whole length
//   6     date (`fech`, the first three bytes)  day difference (u_comfe)
//   8+    none                                  every key compares equal, so
//                                               the level keeps one key per
//                                               parent
//
// Numbers are in the machine's byte order, as the records hold them. A key
// shorter than its kind's value is read as its bytes followed by zero bytes;
// nothing is read past the key length. A text key is compared over its
// whole length: a zero byte inside it does not end the comparison (keys are
// bytes, not C strings).
#pragma once
#include <cstdint>

inline constexpr std::uint8_t kClaveEntero16 = 0;
inline constexpr std::uint8_t kClaveEntero8 = 1;
inline constexpr std::uint8_t kClaveEntero32 = 2;
inline constexpr std::uint8_t kClaveDoble = 3;
inline constexpr std::uint8_t kClaveFlotante = 4;
inline constexpr std::uint8_t kClaveTexto = 5;
inline constexpr std::uint8_t kClaveFecha = 6;
inline constexpr std::uint8_t kClaveTexto7 = 7;

// Compares two keys of `largo` bytes.
using ComparaClave = int (*)(const char* a, const char* b, std::uint8_t largo);

// The comparison of a key kind.
ComparaClave ComparacionDe(std::uint8_t tipo);

// Windows-1252, the code page of every text inside the system, against
// Unicode: what a person is shown (UTF-8) and the profile files that Windows
// editors save as UTF-8 or UTF-16.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// The code point of a Windows-1252 byte; U+FFFD for the five unassigned
// bytes (81, 8D, 8F, 90, 9D).
char32_t CodePoint1252(unsigned char byte);

// The code point Windows itself gives a Windows-1252 byte when it converts a
// file: as CodePoint1252, but the five unassigned bytes become the control
// characters of their value (U+0081, ...), so that every byte comes back.
char32_t Unicode1252(unsigned char byte);

// The Windows-1252 byte of a code point (Unicode1252 backwards); '?' for one
// the code page lacks.
unsigned char Byte1252(char32_t cp);

// Windows-1252 bytes as UTF-8, for a person (the unassigned bytes as U+FFFD).
std::string ToUtf8(std::string_view cp1252);

// Windows-1252 bytes as UTF-8 for a file written back: every byte, the
// unassigned ones too, reads back the same through FromUtf8.
std::string ToUtf8File(std::string_view cp1252);

// UTF-8 as Windows-1252 bytes; a byte that does not start a well-formed
// sequence is taken as a Windows-1252 byte of its own.
std::string FromUtf8(std::string_view utf8);

}  // namespace plat

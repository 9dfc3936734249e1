// What the Windows programs show a person: message boxes and diagnostics.
// There is no display; both go to standard error, converted from Windows-1252
// to UTF-8. A message box answers OK at once.
#pragma once
#include <string>
#include <string_view>

namespace plat {

constexpr int kIdOk = 1;

// Writes "caption: text\n" and answers kIdOk.
int MessageBox(std::string_view text, std::string_view caption);

// Writes text and a line end (the program's own progress and diagnostics).
void Diag(std::string_view text);

// Sends standard output nowhere, as a program without a console has none:
// what is written there is dropped.
void DiscardStandardOutput();

// Windows-1252 bytes as UTF-8 (the five unassigned bytes become U+FFFD).
std::string ToUtf8(std::string_view cp1252);

}  // namespace plat

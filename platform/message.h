// What the Windows programs show a person: message boxes and diagnostics.
// There is no display; both go to standard error, converted from Windows-1252
// to UTF-8. A message box answers OK at once.
#pragma once
#include <string>
#include <string_view>

#include "platform/code_page.h"  // ToUtf8

namespace plat {

constexpr int kIdOk = 1;

// Writes "caption: text\n" and answers kIdOk.
int MessageBox(std::string_view text, std::string_view caption);

// Writes text and a line end (the program's own progress and diagnostics).
void Diag(std::string_view text);

// Sends standard output nowhere, as a program without a console has none:
// what is written there is dropped.
void DiscardStandardOutput();

}  // namespace plat

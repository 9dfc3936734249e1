// Message boxes and diagnostics on Windows. Every text goes to standard
// error, as on Linux; a message box is shown as well (MessageBoxA) when it
// answers a person's action on the tray icon. Any other box would stop an
// unattended run until somebody clicked it, so it is only written.
#include "platform/message.h"

#include <cstdio>

#include "platform/code_page.h"
#include "platform/win32/tray_calls.h"
#include "platform/win32/windows_api.h"

namespace plat {

namespace {

void WriteAll(std::string_view s) {
  std::fwrite(s.data(), 1, s.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

int MessageBox(std::string_view text, std::string_view caption) {
  WriteAll(ToUtf8(caption) + ": " + ToUtf8(text) + "\n");
  if (win32::PersonAtTheIcon()) {
    const std::string t(text), c(caption);
    ::MessageBoxA(nullptr, t.c_str(), c.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  }
  return kIdOk;
}

void Diag(std::string_view text) { WriteAll(ToUtf8(text) + "\n"); }

void DiscardStandardOutput() {
  if (!std::freopen("NUL", "w", stdout)) std::fclose(stdout);
}

}  // namespace plat

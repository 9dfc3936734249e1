// Message boxes and diagnostics on standard error.
#include "platform/message.h"

#include <unistd.h>

#include <cstdio>

#include "platform/code_page.h"

namespace plat {

namespace {

// write may take only part of the bytes, so the loop goes on with the rest. An error drops what is
// left, and the callers are not told.
void WriteAll(std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(2, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

int MessageBox(std::string_view text, std::string_view caption) {
  std::string line = ToUtf8(caption);
  line += ": ";
  line += ToUtf8(text);
  line += '\n';
  // The line is built whole and handed over in one call, rather than written piece by piece.
  WriteAll(line);
  return kIdOk;
}

void Diag(std::string_view text) {
  std::string line = ToUtf8(text);
  line += '\n';
  WriteAll(line);
}

void DiscardStandardOutput() {
  if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
}

}  // namespace plat

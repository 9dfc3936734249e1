// The few POSIX calls that the tests use to set up their folders and
// environment, for the Windows build of the tests (included before every
// test source there): a fresh folder from a template, mkdir with a mode, and
// setenv/unsetenv.
#pragma once
#ifdef _WIN32
#include <direct.h>
#include <process.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

#include <cerrno>

inline char* mkdtemp(char* tmpl) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const size_t n = strlen(tmpl);
    if (n < 6) return nullptr;
    static unsigned counter = 0;
    unsigned v = static_cast<unsigned>(_getpid()) * 7919u + ++counter * 104729u + static_cast<unsigned>(attempt);
    for (size_t i = n - 6; i < n; ++i) {
      tmpl[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[v % 36];
      v /= 36;
    }
    if (_mkdir(tmpl) == 0) return tmpl;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

inline int mkdir(const char* path, int) { return _mkdir(path); }

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// What std::system answers on Windows is the exit code itself.
#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)
#endif

// Clearing a secret (a password) from memory in a way the compiler keeps.
#pragma once
#include <cstddef>

namespace plat {

inline void WipeBytes(void* p, std::size_t n) {
  volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
  while (n--) *b++ = 0;
}

}  // namespace plat

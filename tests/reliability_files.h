// A data file and its unique index, added to with g_actualiza, and the check
// that they agree: shared by the fault, crash and concurrency tests.
//
// Records are kLen bytes: the key (kCve bytes) and then a body that repeats the key, so that a record read
// back shows whether it is whole and whose it is.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/g_actualiza.h"
#include "base/idx_check.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "platform/code_page.h"

namespace reliability {

constexpr short kLen = 40;
constexpr short kCve = 8;

// The record of a key.
inline std::string Record(const std::string& key) {
  std::string r = key;
  while (r.size() < std::size_t(kLen)) r += key;
  r.resize(std::size_t(kLen));
  return r;
}

// The key of number n of a writer: a letter, so that it never becomes the
// file's last key number, and seven digits.
inline std::string Key(char writer, unsigned n) {
  char k[kCve + 1];
  std::snprintf(k, sizeof k, "%c%07u", writer, n % 10000000u);
  return std::string(k, std::size_t(kCve));
}

// Adds the record of key; answers its record number, 0 on failure.
inline unsigned AddOne(VelDat& dat, VelIdx& idx, const std::string& key) {
  std::string rec = Record(key);
  return g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr);
}

// The index tree check of the index layer (base/idx_check.h), run in the
// process: 0 sound, 1 damaged, 2 unreadable. Each finding goes to report,
// when given, as a line "da\xC3\xB1ado <finding>" in UTF-8, as gexdump shows it.
inline int CheckTree(const std::string& idx, std::string* report = nullptr) {
  const idx::IdxReport r = idx::CheckIndex(idx, kCve);
  if (report) {
    report->clear();
    for (const std::string& e : r.errors) *report += "da\xC3\xB1" "ado " + plat::ToUtf8(e) + "\n";
  }
  if (!r.opened) return 2;
  return r.Ok() ? 0 : 1;
}

// What the files hold, read back without faults.
struct Contents {
  std::uint32_t last = 0;                 // the control record's last record
  std::map<std::string, unsigned> keys;   // every live key and its record
  std::map<std::string, unsigned> wrong;  // keys whose record does not hold them
  std::vector<unsigned> lost;             // counted records not whole, or whose key
                                          // a search does not find at them
};

inline Contents ReadBack(const std::string& datName, const std::string& idxName) {
  Contents c;
  VelDat dat(datName.c_str(), kLen);
  VelIdx idx(idxName.c_str(), kCve);
  EXPECT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  EXPECT_EQ(idx.Abre(VelFil::ModoSoloLeer), 0);
  char rec[kLen + 1] = {};
  if (dat.Lee(0, rec) == 0) c.last = GetU32le(reinterpret_cast<unsigned char*>(rec));
  unsigned reg = 0;
  while (idx.Mueve(reg, 1)) {
    std::string key(idx.RetCve(), std::size_t(kCve));
    c.keys[key] = reg;
    if (dat.Lee(reg, rec) != 0 || std::string(rec, std::size_t(kLen)) != Record(key)) c.wrong[key] = reg;
  }
  for (unsigned r = 1; r <= c.last; ++r) {
    unsigned found = 0;
    const bool read = dat.Lee(r, rec) == 0;
    const std::string key(rec, std::size_t(kCve));
    if (!read || std::string(rec, std::size_t(kLen)) != Record(key) || !idx.Busca(key.c_str(), found) ||
        found != r)
      c.lost.push_back(r);
  }
  idx.Cierra(0);
  dat.Cierra(0);
  return c;
}

}  // namespace reliability

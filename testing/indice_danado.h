// Test support: a native index damaged on purpose.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/idx_check.h"
#include "base/vel_idx_node.h"

// Makes the root of the index (keys of longCve bytes) its own first child:
// every walk from the first entry comes back to it. The tree must have more
// than one node.
inline void RaizEnCiclo(const std::string& indice, int longCve) {
  const idx::IdxReport r = idx::CheckIndex(indice, longCve);
  ASSERT_TRUE(r.Ok()) << indice;
  ASSERT_GT(r.levels.size(), 1u) << "a tree of one node has no child to point back";
  unsigned char raiz[4];
  PutU32le(raiz, r.root);
  std::fstream f(indice, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(r.root) * idx::kNodeSize + 1);
  f.write(reinterpret_cast<const char*>(raiz), 4);
}

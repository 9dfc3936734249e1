// Test support: a small database written through PdbWriter's own sequence.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "palm/pdb_writer.h"

// Writes name.pdb in the working folder with the given labels, length texts
// (the first ones; the rest keep "80") and rows, each step checked; answers
// the file name.
inline std::string WriteDatabase(PdbWriter& w, const std::string& name,
                                 const std::vector<std::string>& labels,
                                 const std::vector<std::string>& lengths,
                                 const std::vector<std::vector<std::string>>& rows) {
  std::snprintf(w.name, sizeof w.name, "%s", name.c_str());
  w.fieldCount = static_cast<std::int32_t>(labels.size());
  for (std::size_t f = 0; f < labels.size(); ++f)
    std::snprintf(w.labels[f], sizeof w.labels[f], "%s", labels[f].c_str());
  for (std::size_t f = 0; f < lengths.size(); ++f)
    std::snprintf(w.lengths[f], sizeof w.lengths[f], "%s", lengths[f].c_str());
  EXPECT_TRUE(w.OpenTemp());
  for (const auto& r : rows) {
    for (const auto& v : r) w.AppendValue(v);
    w.EndLine();
    w.AddLine(nullptr);
  }
  EXPECT_TRUE(w.CreateDatabase());
  EXPECT_TRUE(w.CopyDataRecords());
  EXPECT_TRUE(w.CloseDatabase());
  w.CloseTemp();
  w.RemoveTemp();
  return w.FileName();
}

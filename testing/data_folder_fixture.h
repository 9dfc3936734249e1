// Test fixture: an empty company data folder of its own for every test, with
// the names of user 1 and company 1 under the prefix GEX.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/base_lib.h"

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/gex_defs_XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    folder_ = std::string(plantilla) + "/";
    viejoSubdir_ = BaseLib::subdir;
    std::memcpy(viejoPreSist_, BaseLib::PreSist, sizeof viejoPreSist_);
    viejoUsr_ = BaseLib::num_usr;
    viejoEmp_ = BaseLib::num_emp;
    BaseLib::subdir = folder_.data();
    std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
    BaseLib::num_usr = 1;
    BaseLib::num_emp = 1;
  }

  void TearDown() override {
    BaseLib::subdir = viejoSubdir_;
    std::memcpy(BaseLib::PreSist, viejoPreSist_, sizeof viejoPreSist_);
    BaseLib::num_usr = viejoUsr_;
    BaseLib::num_emp = viejoEmp_;
    std::filesystem::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return folder_ + name; }

  // Writes a file of the data folder byte for byte.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Path(name), std::ios::binary);
    f << bytes;
  }

  std::string Read(const std::string& name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  std::string folder_;

 private:
  char* viejoSubdir_ = nullptr;
  char viejoPreSist_[10] = {};
  short viejoUsr_ = 0;
  short viejoEmp_ = 0;
};

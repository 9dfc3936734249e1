// Test fixture: an empty company data folder of its own for every test, with
// the names of user 1 and company 1 under the prefix GEX.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/base_lib.h"
#include "testing/datos_corrida.h"
#include "testing/test_dir.h"

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TestDir>();
    ASSERT_FALSE(dir_->path().empty());
    folder_ = dir_->path() + "/";
    guardados_ = std::make_unique<DatosCorridaGuardados>();
    BaseLib::subdir = folder_.data();
    std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
    BaseLib::num_usr = 1;
    BaseLib::num_emp = 1;
  }

  void TearDown() override {
    guardados_.reset();
    dir_.reset();
  }

  std::string Path(const std::string& name) const { return folder_ + name; }

  // Writes a file of the data folder byte for byte.
  void Write(const std::string& name, const std::string& bytes) const { WriteBytes(Path(name), bytes); }

  std::string Read(const std::string& name) const { return ReadBytes(Path(name)); }

  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  std::string folder_;

 private:
  std::unique_ptr<TestDir> dir_;
  std::unique_ptr<DatosCorridaGuardados> guardados_;
};

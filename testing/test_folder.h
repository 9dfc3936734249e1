// Test support: a fresh temporary folder that is the working folder for the
// time of one test, and small file helpers.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "testing/test_dir.h"

class TestFolder : public ::testing::Test {
 public:
  static std::string Slurp(const std::string& path) { return ReadBytes(path); }
  static void Spit(const std::string& path, const std::string& bytes) { WriteBytes(path, bytes); }

 protected:
  void SetUp() override {
    folder_ = std::make_unique<TestDir>();
    ASSERT_FALSE(folder_->path().empty());
    dir_ = folder_->path();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    folder_.reset();
  }

  std::string dir_;
  std::filesystem::path old_;

 private:
  std::unique_ptr<TestDir> folder_;
};

/*
 * These tests convert whole strings in place and compare them with the expected bytes. One checks
 * the seven letters in both directions, the other checks that bytes outside each list survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/code_pages.h"

namespace {

TEST(CodePages, SevenLettersBothWays) {
  const std::string ansi = "\xE1\xE9\xED\xF3\xFA\xF1\xD1";
  const std::string oem = "\xA0\x82\xA1\xA2\xA3\xA4\xA5";
  std::string s = ansi;
  VelAnsiToOem(s.data());
  EXPECT_EQ(s, oem);
  VelOemToAnsi(s.data());
  EXPECT_EQ(s, ansi);
}

TEST(CodePages, OtherBytesStayAsTheyAre) {
  std::string todos;
  // Zero is left out because it ends the text, so byte c sits at index c - 1.
  for (int c = 1; c < 256; ++c) todos += static_cast<char>(c);
  const std::string ansi = "\xE1\xE9\xED\xF3\xFA\xF1\xD1";
  const std::string oem = "\xA0\x82\xA1\xA2\xA3\xA4\xA5";
  std::string a = todos, o = todos;
  VelAnsiToOem(a.data());
  VelOemToAnsi(o.data());
  for (int c = 1; c < 256; ++c) {
    char b = static_cast<char>(c);
    if (ansi.find(b) == std::string::npos) {
      EXPECT_EQ(a[c - 1], b) << c;
    }
    if (oem.find(b) == std::string::npos) {
      EXPECT_EQ(o[c - 1], b) << c;
    }
  }
  // The literal is split because a is a hex digit and would be read as part of the escape.
  std::string espana = "Espa\xF1" "a";
  VelAnsiToOem(espana.data());
  EXPECT_EQ(espana, "Espa\xA4" "a");
  VelAnsiToOem(nullptr);
}

}  // namespace

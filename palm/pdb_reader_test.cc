/*
 * Tests ReadPdb on databases made by the real writer. A small file is written and slurped into a
 * string; one test compares the parsed fields with the values that went in, the other damages
 * copies byte by byte and expects a refusal with a message. The offsets used there follow the
 * layout tables, so a layout change must be carried over here.
 */
#include "palm/pdb_reader.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "testing/pdb_fixture.h"
#include "testing/test_folder.h"

namespace {

using PdbReaderTest = TestFolder;

// Even rows get an empty second value and odd rows one holding the "|" separator, so both edge
// cases pass through writer and reader.
std::string WriteSample(int rows) {
  std::vector<std::vector<std::string>> values;
  for (int i = 0; i < rows; ++i) values.push_back({"K" + std::to_string(i), i % 2 ? "uno|dos" : ""});
  PdbWriter w;
  return TestFolder::Slurp(WriteDatabase(w, "Muestra", {"Clave", "Nombre"}, {"10"}, values));
}

// Only a view: the string must outlive the span.
std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

TEST_F(PdbReaderTest, ReadsBackWhatTheWriterWrote) {
  std::string file = WriteSample(3);
  PdbImage d;
  std::string error;
  ASSERT_TRUE(ReadPdb(Bytes(file), &d, &error)) << error;
  EXPECT_EQ(d.name, "Muestra");
  EXPECT_EQ(d.attributes, 8);
  EXPECT_EQ(d.created, 0x35353535u);
  // Three rows and four description records make 7 entries.
  EXPECT_EQ(d.appInfoOffset, 78u + 8 * 7 + 2);
  EXPECT_EQ(d.categories[3], "DataRecordsFout");
  EXPECT_EQ(d.categories[7], "");
  EXPECT_EQ(d.lastUniqueId, 15);
  ASSERT_EQ(d.dataRows(), 3u);
  EXPECT_EQ(d.labels().items[1].second, "Nombre");
  EXPECT_EQ(d.lengths().items[0].second, "10");
  // Only the length of field 0 was given; the last described field is expected to read 80.
  EXPECT_EQ(d.lengths().items[19].second, "80");
  EXPECT_EQ(d.row(1).items[1].second, "uno|dos");
  EXPECT_EQ(d.row(2).items[0].second, "K2");
  // Row j has id j + 5.
  EXPECT_EQ(d.row(2).uniqueId, 7u);
}

// Each corruption of a good file is reported, never read past.
TEST_F(PdbReaderTest, MalformedFilesAreRefused) {
  // Two rows make 6 records, with entries 4 and 5 for the data. The last row ends in "uno|dos" and
  // the two suffix bytes, so the byte at size - 10 is the low half of field number 1.
  const std::string good = WriteSample(2);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut in the header", [](std::string& s) { s.resize(50); }},
      {"name without NUL", [](std::string& s) { s.replace(0, 32, std::string(32, 'x')); }},
      {"record count too large", [](std::string& s) { s[76] = '\x7F'; }},
      {"record count too small", [](std::string& s) { s[77] = '\x03'; }},
      {"application info moved", [](std::string& s) { s[55] = static_cast<char>(s[55] + 1); }},
      {"wrong type", [](std::string& s) { s[60] = 'X'; }},
      {"record past the end", [](std::string& s) { s.replace(78 + 8 * 5, 4, "\x7F\0\0\0"); }},
      {"records out of order", [](std::string& s) { s.replace(78 + 8 * 2, 4, std::string("\0\0\0\0", 4)); }},
      {"wrong category", [](std::string& s) { s[78 + 8 * 4 + 4] = 3; }},
      {"wrong unique id", [](std::string& s) { s[78 + 8 * 4 + 7] = 9; }},
      {"last record cut", [](std::string& s) { s.resize(s.size() - 1); }},
      {"field number out of sequence", [](std::string& s) { s[s.size() - 10] = 5; }},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    c.damage(bad);
    std::string error;
    EXPECT_FALSE(ReadPdb(Bytes(bad), nullptr, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The undamaged file still passes, so the refusals come from the damage; both output pointers
  // may be null.
  EXPECT_TRUE(ReadPdb(Bytes(good), nullptr, nullptr));
}

}  // namespace

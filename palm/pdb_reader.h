// PdbReader: reads back a Palm database in the layout PdbWriter writes
// (pdb_layout.h has the byte tables) and checks every offset, count and frame.
// For the tools that let people look at a database and for the tests.
//
// Nothing in the file is trusted: a count, offset or length that does not fit
// the file makes Read() answer false with a message naming what is wrong and
// where; it never reads outside the image.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PdbRecord {
  std::uint32_t offset = 0;
  std::uint8_t attributes = 0;  // the category in the low four bits
  std::uint32_t uniqueId = 0;
  // Items of the record: field number and text.
  std::vector<std::pair<std::uint16_t, std::string>> items;
};

struct PdbImage {
  std::string name;
  std::uint16_t attributes = 0;
  std::uint16_t version = 0;
  std::uint32_t created = 0, modified = 0, backedUp = 0, modificationNumber = 0;
  std::uint32_t appInfoOffset = 0, sortInfoOffset = 0;
  std::string type, creator;
  std::uint32_t uniqueIdSeed = 0, nextRecordList = 0;
  std::string categories[16];  // names without their padding
  std::uint8_t categoryIds[16] = {};
  std::uint8_t lastUniqueId = 0;
  std::vector<PdbRecord> records;

  // The description records, present once Read() succeeded.
  const PdbRecord& labels() const { return records[0]; }
  const PdbRecord& lengths() const { return records[3]; }
  std::size_t dataRows() const { return records.size() - 4; }
  const PdbRecord& row(std::size_t j) const { return records[4 + j]; }
};

// Reads image into *out. False, with *error set, when the image is not a
// database of this layout: header, record list, gap, application-info block of
// 278 bytes, records each framed with FF FF FF 01 FF 00 ... 00 FF, in record
// list order, the four description records (categories 1, 4, 5, 6, unique ids
// 1 to 4) and data records (category 2, unique id j + 5) with as many items as
// there are labels, field numbers counting from 0.
bool ReadPdb(std::span<const unsigned char> image, PdbImage* out, std::string* error);

// The byte layout of the Palm databases gexpalm writes, shared by the writer
// (pdb_writer.h) and the reader (pdb_reader.h). All integers of the file are
// big-endian.
//
// File layout, N = number of data records:
//
// Header, 78 bytes at offset 0:
//   OFFSET  SIZE  MEANING
//   0       32    database name, NUL-padded
//   32      2     attributes: 0x0008 (backup)
//   34      2     version: 0
//   36      4     creation date: 0x35353535
//   40      4     modification date: 0x35353535
//   44      4     last backup date: 0x35353535
//   48      4     modification number: 0
//   52      4     application-info offset: 78 + 8 * (N + 4) + 2
//   56      4     sort-info offset: 0
//   60      4     type: "VelL"
//   64      4     creator: "VelL"
//   68      4     unique-id seed: N + 4
//   72      4     next record list: 0
//   76      2     number of records: N + 4
//
// Record list, N + 4 entries of 8 bytes at offset 78, then 2 zero bytes:
//   OFFSET  SIZE  MEANING
//   0       4     file offset of the record
//   4       1     attributes: the category in the low four bits
//   5       3     unique id
// Entries: 0 field labels (category 1, id 1), 1 preferences (4, 2), 2 data
// types (5, 3), 3 field lengths (6, 4), 4 + j data record j (2, j + 5).
//
// Application-info block, 278 bytes:
//   OFFSET  SIZE     MEANING
//   0       2        changed-category bits: 0
//   2       16 * 16  category names, blank-padded, no NUL (7-15 all zero)
//   258     16       category unique ids: 0, 1, ... 15
//   274     1        last unique id: 15
//   275     1        padding: 0
//   276     2        extra word: 0
//
// Every record: the prefix FF FF FF 01 FF 00, items (a 16-bit field number and
// the bytes of a text, no length, no terminator), the suffix 00 FF.
//   field labels   f = 0 .. fieldCount-1: f, labels[f]
//   preferences    f = 0 .. 19: f alone
//   data types     f = 0 .. 19: f, "str"
//   field lengths  f = 0 .. 19: f, lengths[f]
//   data record j  f = 0 .. fieldCount-1: f, value f of line j
#pragma once
#include <cstddef>
#include <cstdint>

namespace pdb {

inline constexpr std::size_t kHeaderSize = 78;
inline constexpr std::size_t kEntrySize = 8;
inline constexpr std::size_t kGapSize = 2;
inline constexpr std::size_t kAppInfoSize = 278;
inline constexpr std::uint32_t kDescriptionRecords = 4;
inline constexpr int kDescribedFields = 20;
inline constexpr unsigned char kPrefix[6] = {0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0x00};
inline constexpr unsigned char kSuffix[2] = {0x00, 0xFF};

// Category names of the application-info block; slots 7 to 15 stay zero.
inline constexpr const char* kCategories[] = {
    "Unfiled         ", "FieldLabels     ", "DataRecords     ", "DataRecordsFout ",
    "Preferences     ", "DataType        ", "FieldLengths    "};
static_assert(sizeof kCategories / sizeof kCategories[0] == 7);

// Categories of the records: the four description records in their order,
// then every data record.
inline constexpr std::uint8_t kCatLabels = 1, kCatData = 2, kCatPreferences = 4, kCatTypes = 5,
                              kCatLengths = 6;
inline constexpr std::uint8_t kDescriptionCategories[kDescriptionRecords] = {
    kCatLabels, kCatPreferences, kCatTypes, kCatLengths};

}  // namespace pdb

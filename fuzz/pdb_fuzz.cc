// Any bytes given to the database reader: an answer, never a read outside the
// image, and a database that reads back has as many items in every data
// record as it has labels.
#include <cstddef>
#include <cstdint>
#include <string>

#include "palm/pdb_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PdbImage image;
  std::string error;
  if (!ReadPdb({data, size}, &image, &error)) return 0;
  for (std::size_t j = 0; j < image.dataRows(); ++j)
    if (image.row(j).items.size() != image.labels().items.size()) __builtin_trap();
  return 0;
}

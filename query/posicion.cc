// The slot of a data file's record buffer (see posicion.h).
#include "query/posicion.h"

#include "base/base_lib.h"
#include "resources/resource_ids.h"

namespace {

// Resource id of the data-file to main-index map.
constexpr short kMapaPosiciones = gexres::kDataFileMapId;

}  // namespace

std::int16_t Posicion(std::int16_t archivo) {
  if (BaseLib::Pstpos == nullptr && !BaseLib::LoadFilePosition(kMapaPosiciones)) return -1;
  for (short i = 0; i < BaseLib::NumPstpos; ++i) {
    if (BaseLib::Pstpos[i].archivo == archivo) return BaseLib::Pstpos[i].indice;
  }
  return -1;
}

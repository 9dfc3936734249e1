// Fuzz target: the resource readers fed any bytes: the dictionary and the
// data-file map (base/base_lib.h), field, control-record and composite
// descriptions and table lists (base/table_description.h). Nothing may crash
// or read outside the bytes; what a reader accepts holds only views inside
// them and the counts it announced.
//
// Input: byte 0 chooses the reader; the rest is the resource.
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "base/base_lib.h"
#include "base/table_description.h"

namespace {

bool Inside(std::string_view v, std::span<const uint8_t> data) {
  if (v.empty()) return true;
  auto p = reinterpret_cast<const uint8_t*>(v.data());
  return p >= data.data() && p + v.size() <= data.data() + data.size();
}

void CheckCampo(const DescCampo& c, std::span<const uint8_t> data) {
  if (!Inside(c.nombre, data) || !Inside(c.etiqueta, data)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::span<const uint8_t> res(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      if (BaseLib::CargaDiccionario(res)) {
        char name[kLongNomArch];
        for (long n = -1; n <= BaseLib::TotArchs; ++n) {
          ARCHIVOS_SYS* e = BaseLib::Entrada(n);
          if ((e != nullptr) != (n >= 0 && n < BaseLib::TotArchs)) __builtin_trap();
          if (!e) continue;
          if (strnlen(e->nombre, kLongNombreSys) == kLongNombreSys) __builtin_trap();
          BaseLib::DameNomArch(name, static_cast<unsigned short>(n), sizeof name);
          if (strnlen(name, sizeof name) == sizeof name) __builtin_trap();
          BaseLib::ArchivoDe(n);
        }
        BaseLib::UnLoadFileDescription();
      }
      break;
    case 1:
      if (BaseLib::CargaPosiciones(res)) {
        if (BaseLib::NumPstpos < 0 || (BaseLib::NumPstpos > 0 && !BaseLib::Pstpos)) __builtin_trap();
        BaseLib::UnLoadFileDescription();
      }
      break;
    case 2: {
      DescTabla t;
      if (LeeDescTabla(res, t)) {
        if (t.campos.size() != t.numCampos) __builtin_trap();
        if (!Inside(t.nombre, res) || !Inside(t.titulo, res)) __builtin_trap();
        for (const DescCampo& c : t.campos) CheckCampo(c, res);
      }
      break;
    }
    case 3: {
      std::vector<DescCampo> campos;
      if (LeeDescControl(res, campos))
        for (const DescCampo& c : campos) CheckCampo(c, res);
      break;
    }
    case 4: {
      std::vector<uint16_t> ids;
      if (LeeDescCompuesta(res, ids) && ids.size() * 2 > res.size()) __builtin_trap();
      break;
    }
    case 5: {
      std::vector<TablaListada> lista;
      if (LeeListaTablas(res, lista))
        for (const TablaListada& t : lista)
          if (!Inside(t.titulo, res)) __builtin_trap();
      break;
    }
  }
  return 0;
}

/*
 * Builds INI text in memory and writes bytes to disk. Sections and keys are appended in call
 * order, so a key belongs to the section opened last.
 */
#include "tools/gexgen/ini_text.h"

#include <cstdio>

#include "tools/gexgen/record_layout.h"

namespace gexgen {

void IniText::Seccion(std::string_view nombre) {
  if (!texto_.empty()) texto_ += "\r\n";
  texto_ += '[';
  texto_ += nombre;
  texto_ += "]\r\n";
}

void IniText::Clave(std::string_view clave, std::string_view valor) {
  texto_ += clave;
  texto_ += '=';
  texto_ += valor;
  texto_ += "\r\n";
}

void IniText::Clave(std::string_view clave, long valor) { Clave(clave, std::to_string(valor)); }

void EscribeArchivo(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Falla("gexgen: no se pudo crear %s", path.c_str());
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close is tested first so that it runs even after a short write; it also flushes buffered
  // bytes, so a full disk may only show here.
  if (std::fclose(f) != 0 || !ok) Falla("gexgen: no se pudo escribir %s", path.c_str());
}

}  // namespace gexgen

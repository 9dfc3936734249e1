// IniText: an INI file built in memory and written in one piece, with CRLF
// line ends, as GEX writes them. Keys and values are Windows-1252 bytes.
#pragma once
#include <string>
#include <string_view>

namespace gexgen {

class IniText {
 public:
  void Seccion(std::string_view nombre);
  void Clave(std::string_view clave, std::string_view valor);
  void Clave(std::string_view clave, long valor);
  const std::string& Texto() const { return texto_; }

 private:
  std::string texto_;
};

// Writes bytes into the file at path (created or emptied); stops the program
// on failure.
void EscribeArchivo(const std::string& path, std::string_view bytes);

}  // namespace gexgen

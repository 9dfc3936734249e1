// The export options (DatosExpor) and the name of an output file
// (NameFiles).
#pragma once
#include <cstdint>

// An output file name: a folder (80 characters), an 8.3 name (12) and an
// extension pattern (default "*.*"). Folder and name are split at the last
// separator ('\' or '/'). A text that does not fit its field is refused,
// never cut.
class NameFiles {
 public:
  static constexpr int kLongPath = 81;
  static constexpr int kLongName = 13;
  static constexpr int kLongExt = 13;

  // Folder, name and extension (null: none).
  NameFiles(const char* path, const char* name, const char* ext);

  const char* GetPath() const { return path_; }
  const char* GetName() const { return name_; }
  const char* GetExt() const { return ext_; }
  // Folder and name joined.
  const char* GetFile();
  // Sets name and extension; false (nothing changed) when either does not fit.
  bool SetName(const char* name, const char* ext);
  // Splits a full name at its last separator. No name, or a name starting
  // with "*.*", selects the company data folder (BaseLib::subdir) and "*.*".
  // False (nothing changed) when a part does not fit.
  bool Inicializa(const char* full);
  // The company data folder and "*.*".
  bool Inicializa();
  // Whether folder + name exists; the name must hold no "*" or "?"; ".FTO"
  // is added to a name without a point of fewer than 8 characters.
  bool ValExiste();
  // 1 when the name holds no "*" or "?", 0 otherwise. An existing file would
  // call for the question "El archivo %s ya existe. \xBF Desea reemplazarlo ?",
  // which this library has no way to ask: it answers 1.
  short ValNoExiste();

 private:
  // The name to check: the name, with ".FTO" added as above, into out.
  bool NombreCompleto(char* out, int size) const;

  char path_[kLongPath] = {};
  char name_[kLongName] = {};
  char ext_[kLongExt] = {};
  char file_[kLongPath + kLongName] = {};
};

// Export options: yes/no settings are "S" or "N".
struct DatosExpor {
  DatosExpor();

  std::uint8_t tipoSalida = 1;  // output kind (gexpalm sets 4)
  char comilla = '"';           // quote of text values
  char separador = ',';         // field separator
  char encabezados = 'S';       // header line
  char totales = 'S';           // totals line
  NameFiles salida;             // output location
};

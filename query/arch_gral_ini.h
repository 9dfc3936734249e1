// ArchGralIni: the catalogue of queries (or of statistics) of a user and
// company, and its regeneration from the definition files on disk.
//
//   section               key          value
//   Informacion           Cons / Estd  number of entries, 1-29999 (else 0)
//   Informacion           UltClave     highest key in use, 1-29999 (else 0)
//   "Cons%d" / "Estd%d"   Descripcion  description (39 characters kept)
//                         Origen       origin (19 kept); regeneration writes "Usuario"
//                         Archivo      definition file name (19 kept)
//
// A catalogue whose file name starts with C or c holds queries ("Cons"),
// any other statistics ("Estd"). Entries are found by key: a key is present
// when its section has at least one key.
//
// An entry whose Archivo is not a plain file name (it names a folder) is
// skipped by Lee, and Borra never deletes such a file: a catalogue only ever
// points at definitions in the data folder.
#pragma once
#include <cstdint>

#include "query/arch_config_ini.h"

constexpr short kMaxClave = 29999;

class ArchGralIni {
 public:
  // The path is BaseLib::subdir + nombre; the flag is not used.
  ArchGralIni(const char* nombre, unsigned char flag);
  ArchGralIni(const ArchGralIni&) = delete;
  ArchGralIni& operator=(const ArchGralIni&) = delete;
  virtual ~ArchGralIni() = default;

  // Virtual operations in slot order.
  // Hook to add an entry (table, description, file name, key); the base
  // writes nothing and answers the last status.
  virtual short Esc(short tabla, char* descripcion, char* archivo, short clave);
  // Reads the next entry after the key read last from the catalogue nombre
  // (in the data folder): the first present key, giving up after 101 absent
  // ones. Answers whether the entry names a definition file. The key argument
  // is for the derived classes.
  virtual bool Lee(const short clave, const char* nombre);
  // Whether the catalogue of queries may be rebuilt: 6 means yes. The base
  // answers 6 without asking.
  virtual short RegeneraCns(const char* nombre, unsigned char modo);

  // Another catalogue file, as the constructor.
  void CambArch(const char* nombre);
  // Reads the number of entries and UltClave; false when the file does not
  // exist, else whether UltClave was found.
  bool LeeInfGral();
  // Rebuilds a catalogue of queries from the definition files present from
  // key firstRegenKey + 1 on, until 13 keys in a row are missing; existing
  // sections are overwritten key by key. Statistics: nothing (the statistics
  // engine has its own).
  void Regenera(const char* nombre, unsigned char modo);
  // Deletes an entry: its definition file (when present), its section, and
  // one from the count; recomputes UltClave when the entry held it. Answers
  // whether the section was deleted.
  bool Borra(const char* seccion, const char* archivo);

  short GetNumCons() const { return numCons_; }
  short GetUltClave() const { return ultClave_; }
  unsigned char GetHayCons() const { return hayCons_; }
  // Sets the key read last, so that Lee continues after it.
  void SetPrimera(short clave) { ultLeida_ = clave; }
  // File name of the entry read last.
  const char* GetIni() const { return archivo_; }
  // Description, origin and section name of the entry read last; two blanks
  // when empty.
  const char* GetName() const;
  const char* GetOrigen() const;
  const char* GetSecc() const;
  const char* GetArchivo() const { return nullptr; }
  const char* GetPath() const { return path_; }
  unsigned char GetStatus() const { return status_; }

  int16_t firstRegenKey = 0;

 protected:
  bool PonPath(const char* nombre);
  // The steps every Borra shares: one from the count, the definition file at
  // the path definicion deleted when it exists (null: none), the count
  // written and the section deleted; the key read last becomes UltClave.
  // Answers whether the section was deleted.
  bool BorraEntrada(const char* seccion, const char* definicion);
  // Whether the section (after BorraEntrada) is the entry that held UltClave,
  // which must then be computed again.
  bool TeniaUltClave(const char* seccion) const;
  void EscUltClave(int clave);
  bool Existe(const char* path) const;
  // "Cons" or "Estd".
  const char* Prefijo() const { return isCons_ ? "Cons" : "Estd"; }
  short LeeClave(const char* seccion, const char* clave);
  bool EscClave(const char* seccion, const char* clave, const char* valor);
  // A number of section Informacion, 0 outside 1-29999.
  short LeeNumero(const char* clave);

  unsigned char status_ = 0;
  unsigned char hayCons_ = 0;
  char path_[kLongRutaIni] = {};
  char valor_[kLongValorCfg] = {};
  char descripcion_[40] = {};
  char archivo_[20] = {};
  char origen_[20] = {};
  char seccion_[20] = {};
  int16_t numCons_ = 0;
  int16_t ultLeida_ = 0;
  int16_t ultClave_ = 0;
  char* nombre_ = path_;
  uint8_t isCons_ = 0;
};

// Whether a catalogue's Archivo is a plain file name: not empty, no folder
// part (no separator or drive), not "." or "..".
bool EsNombreSimple(const char* archivo);

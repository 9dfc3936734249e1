// ArchConfigIni: an INI file in the company data folder (BaseLib::subdir),
// read and written one key at a time through a value buffer.
//
// A read counts as successful when at least one character was read.
#pragma once
#include <cstddef>
#include <memory>

#include "base/base_lib.h"
#include "platform/profile.h"

class VarEstad;

// Room for a path: the data folder (254 characters) and a file name.
constexpr std::size_t kLongRutaIni = kLongSubdir + 32;
// The value buffer of every read and write: 1015 characters and the NUL.
constexpr int kLongValorCfg = 1016;

// The path BaseLib::subdir + nombre into ruta; false (ruta empty) when there
// is no name or the path does not fit. *parte (when given) points at the name
// part of ruta.
bool RutaDatos(const char* nombre, char (&ruta)[kLongRutaIni], char** parte = nullptr);

// Copies at most n characters of texto and a NUL into campo (n + 1 bytes).
void CopiaCampo(char* campo, std::size_t n, const char* texto);

class ArchConfigIni {
 public:
  // With a name the path is BaseLib::subdir + name and the status 1; with a
  // null name (or one whose path does not fit) the path is empty and the
  // status 0.
  explicit ArchConfigIni(const char* nombre);
  ArchConfigIni(const ArchConfigIni&) = delete;
  ArchConfigIni& operator=(const ArchConfigIni&) = delete;
  virtual ~ArchConfigIni() = default;

  // Virtual operations in slot order.
  // Reads the key into the value buffer (at most 1015 characters) and
  // answers the number read; 0 without reading when the file does not exist.
  // A null default makes the key's own name the default text. The status
  // tells whether anything was read.
  virtual short LeeSeccion(const char* seccion, const char* clave, const char* dflt);
  // Writes the value buffer as the key's value; answers (and keeps as the
  // status) whether it was written.
  virtual short EscSeccion(const char* seccion, const char* clave);
  // Called after a definition was read (modo 1) or written (modo 0): may
  // read or write the query's filter and answer whether it has one in
  // tieneFiltro. The base does nothing.
  virtual void ActFiltroIni(VarEstad* vars, unsigned char modo, char& tieneFiltro, short clave);

  unsigned char GetStatus() const { return status_; }
  const char* GetPath() const { return path_; }
  // The file name part of the path.
  const char* GetNombre() const { return nombre_; }
  char* GetValor() { return valor_; }

 protected:
  // Points the path at BaseLib::subdir + nombre; false (path empty) when
  // there is no name or it does not fit.
  bool PonPath(const char* nombre);
  bool Existe() const;
  // Reads the key with the default given as it is (null: empty text); no
  // check for the file.
  short LeeClave(const char* seccion, const char* clave, const char* dflt);
  // While a LecturaUnica lives, the keys are read from one reading of the
  // file, made when it began (a whole definition read in one step), instead
  // of the file being opened again for every key; a write ends it.
  class LecturaUnica {
   public:
    explicit LecturaUnica(ArchConfigIni& archivo);
    ~LecturaUnica();
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

   private:
    ArchConfigIni& archivo_;
    bool propia_;  // this one read the file (not one around it)
  };
  // The value buffer: set to a text (cut at n characters) or to a number.
  void PonValor(const char* texto, std::size_t n = kLongValorCfg - 1);
  void PonValor(short n);
  // The value buffer as a number (the base library's text-to-number
  // conversion).
  short ValorNum() const;

  unsigned char status_ = 0;
  char path_[kLongRutaIni] = {};
  char valor_[kLongValorCfg] = {};
  char* nombre_ = path_;

 private:
  std::unique_ptr<ProfileFile> imagen_;  // during a LecturaUnica
  bool imagenExiste_ = false;            // whether the file existed when it was read
};

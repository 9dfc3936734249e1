// File functions: existence with DOS wildcards, folder searches, free disk
// space and the current drive unit.
//
// Names are paths as the library writes them ('\' and '/' alike); a folder or
// file that does not exist exactly is matched ignoring letter case. The last
// component of a name may hold DOS wildcards, compared without letter case:
//   '*'  any run of characters;
//   '?'  any one character, or none at the end of the name or before its point
//        ("ab?.txt" matches "ab.txt");
//   a final ".*" also matches a name without extension ("*.*" is every name),
//   a final "." only names without extension.
// Matches count ordinary files, read-only ones included; folders and hidden
// files (on this system, names starting with '.') never match.
#pragma once
#include <cstdint>
#include <string>

#include "platform/folder.h"

// DOS attribute bits of a search result.
constexpr uint8_t kAtribSoloLectura = 0x01;
constexpr uint8_t kAtribArchivo = 0x20;

// Longest file name a search result holds (longer names are skipped).
constexpr int kNombreDir = 255;

// A folder search: u_dir fills it with the first match, u_dirsig with each
// next one. The record owns the open search and closes it when it goes.
struct VelBuscaDir {
  char nombre[kNombreDir + 1] = {};  // file name of the match, without folder
  uint8_t atrib = 0;                 // kAtribArchivo, plus kAtribSoloLectura
  uint32_t tamanio = 0;              // bytes (saturated at 2^32 - 1)
  int64_t fecha = 0;                 // last change, seconds since 1970

  plat::FolderScan scan;  // search state: the folder being walked
  std::string patron;     // and the name pattern
};

// 1 when a file matching the name (wildcards allowed) exists, else 0.
int16_t u_existe_prog(const char* nombre);

// Starts a search for the pattern: 1 and the first match in *reg; 0 when none,
// or when reg or the pattern is null.
int16_t u_dir(const char* patron, VelBuscaDir* reg);

// 1 and the next match of the search in *reg; 0 when no more or reg is null.
int16_t u_dirsig(VelBuscaDir* reg);

// Free bytes of a drive (0 = the current one, 1 = A, ...) saturated at
// 2^31 - 1; 0 when the drive cannot be read. This system has one drive, the
// file system of the working folder, reached as unit 0 or as the current unit
// (GetUnid); every other unit answers 0.
int32_t u_espdk(uint8_t unidad);

// When the path begins with a letter and a colon, answers the drive number of
// the letter (A or a = 1) and makes it the current unit; otherwise answers 0
// and sets the unit to 0.
char u_unidsk(const char* path);

// Set and read the current drive unit (0 = none).
void SetUnid(uint8_t unidad);
uint8_t GetUnid();

// BaseLib: the library-wide run data, the data dictionary of the company's
// files and the company configuration.
//
// The dictionary (resource 32235 of the program) numbers every file of a
// company: data files and their indexes. Each entry (ARCHIVOS_SYS) says what
// the file is called on disk, in which folder it lies, how long its records or
// keys are, which data file an index orders and where the description of its
// fields is. The company configuration file can then move a file to another
// folder, rename it, describe it otherwise or put it in a database engine.
//
// Order of use (a program):
//   set subdir, SubdirExe, ArchIni, num_emp, fchoy;
//   LoadFileDescription(32235); LoadConfig();
//   build a file list (VelLstVelFil) and create its files;
//   at the end CierraTodo, destroy the list, UnLoadFileDescription().
//
// File names on disk (DameNomArch): native files (kind 0) take ".D" (data) or
// ".X" (index); other kinds none. A base name holding "ee" marks the place of
// the company number: the part before it, the extension and the number in two
// digits ("CLIEee" of company 7 -> "CLIE.D07"); otherwise the base name and the
// extension ("EMPRESAW.GEX").
//
// Every file number is checked against TotArchs before use: Entrada() of a
// number outside the dictionary is null, and so is every answer built on it.
// Texts are never cut: a name or path that does not fit its buffer is an
// empty answer, and a configuration value longer than kMaxValorIni characters
// is refused (reported on standard error) and the dictionary's value stays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/fech.h"

class ProfileFile;
class VelLstVelFil;
namespace motor {
class Motor;
}

// Sizes of the texts of the dictionary and of the configuration.
inline constexpr std::size_t kLongNombreSys = 40;  // name field, NUL-padded (39 characters)
inline constexpr std::size_t kLongSubdir = 255;    // a folder: 254 characters and a NUL
inline constexpr std::size_t kMaxValorIni = 159;   // characters of a configuration value
inline constexpr std::size_t kLongValorIni = kMaxValorIni + 1;
inline constexpr std::size_t kLongNomArch = 180;   // file name: base name, extension, company
inline constexpr std::size_t kLongRuta = 512;      // folder and file name

// Kinds of file (ARCHIVOS_SYS::tipo).
inline constexpr unsigned char kTipoNativo = 0;     // native file of the system
inline constexpr unsigned char kTipoFijo = 1;       // a fixed file of the system, not configurable
inline constexpr unsigned char kTipoParadox = 3;
inline constexpr unsigned char kTipoDbase = 4;
inline constexpr unsigned char kTipoIntrbase = 5;
inline constexpr unsigned char kTipoOtroMotor = 13; // another engine driver: the folder names its alias

// One dictionary entry.
struct ARCHIVOS_SYS {
  char nombre[kLongNombreSys];  // CLIE, FACT, ... NUL-padded
  char** dir;                   // -> BaseLib::subdir, or -> dirPropio
  char* dirPropio;              // the entry's own folder (owned; null when none)
  char* nomArch;                // base file name (owned): nombre + "ee", or nombre when it holds a point
  unsigned char nomCambiado;    // 1 when the configuration gave a name
  short longitud;               // record length (data file) or key length (index)
  signed char relacion;         // 0 data file; -n unique index over n; +n index with duplicates over n
  unsigned char tipo;           // kTipo...
  char reservado[8];
  unsigned char descCambiada;   // 1 when the configuration gave a description
  char* descripcion;            // owned
  char* llave;                  // indexes: key fields and, after a tab, the key expression (owned)
  short idCampos;               // field description resource (data files), 0 none
  short idControl;              // control-record description resource, 0 none
  short idTercero;              // 0 in every entry

  bool EsIndice() const { return relacion != 0; }
  // The folder text of the entry (never null).
  const char* Carpeta() const { return dir && *dir ? *dir : ""; }
};

// The extension of a file of that kind: "" unless native; ".X" for an index
// (relation not 0), ".D" for a data file.
inline const char* ExtensionDe(int tipo, int relacion) {
  if (tipo != kTipoNativo) return "";
  return relacion != 0 ? ".X" : ".D";
}

// A base file name up to its company mark, the first "ee" (the whole name
// when there is none); conMarca tells whether the mark was found.
inline std::string_view PatronSinMarca(const char* patron, bool& conMarca) {
  const std::string_view p(patron ? patron : "");
  const std::size_t ee = p.find("ee");
  conMarca = ee != std::string_view::npos;
  return conMarca ? p.substr(0, ee) : p;
}

// One pair of the data-file to main-index map.
struct POSARCH {
  short archivo;  // data file entry
  short indice;   // its main index entry, -1 none
};

class BaseLib {
 public:
  // ---- Run data, set by the programs ----
  static ARCHIVOS_SYS* arch_sys;  // the dictionary (LoadFileDescription)
  static short TotArchs;          // number of dictionary entries
  static POSARCH* Pstpos;         // the data-file to main-index map (LoadFilePosition)
  static short NumPstpos;         // pairs in Pstpos
  static char* subdir;            // the company data folder, default folder of every file
  static char SubdirExe[kLongSubdir];  // the program's folder, with trailing backslash
  static char ArchIni[20];        // the system's configuration file; its extension becomes the company
  static short num_emp;           // company number 1-99
  static short EmpDat;            // company file number (56 in gexpalm)
  static short UsrDat;
  static short num_usr;           // user number
  static fech fchoy;              // today's date
  static char NomSistema[60];
  static char NomArch[20];
  static char SisPrefer[20];
  static char PreSist[10];
  static VelLstVelFil* GexArch;   // the program's list of company files
  static char m_can_c[16];        // quantity mask
  static const char blancos[81];  // 80 blanks
  static const char* const nulos; // kLongNulos zero bytes
  static constexpr std::size_t kLongNulos = 1100;  // longer than any record
  static unsigned char BDECargado;  // 1 while the database engine is loaded

  // ---- The dictionary ----
  // Loads the dictionary from the program's resource id (found through the
  // application object). False, with nothing loaded, when the resource is
  // missing or malformed (a text past the end, a name longer than its field,
  // a length above 32767), and a dictionary loaded before stays; on success
  // it replaces the one loaded before.
  static bool LoadFileDescription(short id);
  // The same from the resource bytes.
  static bool CargaDiccionario(std::span<const std::uint8_t> data);
  // Loads the data-file to main-index map into Pstpos; false when missing or
  // malformed (nothing loaded).
  static bool LoadFilePosition(short id);
  static bool CargaPosiciones(std::span<const std::uint8_t> data);
  // Frees the dictionary and the map.
  static void UnLoadFileDescription();

  // Entry n, or null when n is not a number of the loaded dictionary.
  static ARCHIVOS_SYS* Entrada(long n);
  // The data file entry of entry n: n itself for a data file, |relation| for
  // an index; -1 when either is outside the dictionary.
  static short ArchivoDe(long n);

  // ---- The company configuration ----
  // Applies the company configuration file (SubdirExe, ArchIni without its
  // extension, "." and num_emp in two digits). True unless no dictionary is
  // loaded (false, nothing read); a missing file or
  // key leaves the dictionary's values.
  static bool LoadConfig();
  // Writes the configurable values of every data file back. True when every
  // write succeeded.
  static bool GuardaConfig();
  // The configuration file name into out[size]; false when it does not fit.
  static bool NombreConfig(char* out, std::size_t size);
  // Reads [section] key of the configuration file ini into out, which holds
  // kLongValorIni bytes: the length of the value, 0 when absent or refused
  // for being longer than kMaxValorIni characters.
  static int GetValEtiq(const ProfileFile& ini, const char* section, const char* key, char* out);

  // ---- Names ----
  // ".D", ".X" or "" for entry n ("" outside the dictionary).
  static const char* DameExtArch(unsigned short n);
  // The file name on disk of entry n into out (size bytes): out; empty when
  // n is outside the dictionary or the name does not fit.
  static char* DameNomArch(char* out, unsigned short n, std::size_t size = kLongNomArch);
  // folder followed by the file name of entry n; empty as above.
  static char* DameNombreCompleto(char* out, const char* folder, unsigned short n,
                                  std::size_t size = kLongRuta);
  // Upper-cases text in place and answers the kind it names: "PARADOX..." 3,
  // "DBASE..." 4, "INTRBASE..." 5, "VELKO..." 0, anything else 13.
  static short DameTipoArchInt(char* text);
  // The engine name of entry n's kind, a new text the caller frees
  // (VelFarFree): "PARADOX", "DBASE", "INTRBASE"; for kind 13 the driver type
  // of the alias named by the entry's folder without its last character
  // ("SYBASE" reported as "SQL SERVER"), or "VELKO" when it cannot be
  // described; "VELKO" for every other kind.
  static char* DameTipoArchStr(short n);
  static char* GetSubdir() { return subdir; }

  // ---- The database engine (base/motor/motor.h) ----
  // Installs the engine that engine tables use; null puts the library's own
  // back (folder databases on SQLite, aliases of GEX_ENGINE_CFG). An engine
  // that is loaded is shut down first.
  static void PonMotorBDE(motor::Motor* motor);
  // The engine in use (never null).
  static motor::Motor& MotorBDE();
  // Starts the engine when it is not loaded (working folder subdir, language
  // "0009"); true when it is loaded afterwards.
  static bool InicializaBDE();
  // Shuts the engine down when it is loaded.
  static void DescargaBDE();
};

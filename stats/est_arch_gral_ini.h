// EstArchGralIni: the statistics engine's catalogue of statistics (or of
// queries), in the format of ArchGralIni, kept in the host's folder of
// catalogues and definitions (GexLib::Directorio(), byte 257 of the system
// parameters) instead of the data folder.
//
// A new catalogue is filled with the predefined entries: eight statistics
// "Estd1" ... "Estd8" (count "8") or seven queries "Cons1" ... "Cons7" (count
// "7"), each with Descripcion, Origen and Archivo (a template whose user and
// company places take the current numbers). Regeneration then adds, from key
// 9 on, every definition file present ("Estadistica Regenerada" or "Consulta
// Regenerada", origin "Usuario") until more than 9 keys in a row have none,
// writes UltClave as the key before that run, and the count as the entries
// written: the predefined ones (8 or 7) and the files found.
//
// Entries whose Archivo is not a plain file name (it names a folder) are
// skipped by Lee, and Borra never deletes such a file.
#pragma once

#include "query/arch_gral_ini.h"
#include "query/definition_names.h"

class EstArchGralIni : public ArchGralIni {
 public:
  // The catalogue nombre of the host's folder; rebuilt (Regenera) when it
  // does not exist, or when modo is 5.
  EstArchGralIni(const char* nombre, unsigned char modo);

  // Another catalogue: key read last 0; queries when the name begins with C
  // or c; path = the host's folder + nombre (empty when it does not fit).
  void CambArch(const char* nombre);

  // Virtual operations of ArchGralIni.
  // Adds (tabla > 0) or rewrites (tabla <= 0, archivo holding the section
  // name) an entry. The origin is the name of the source table |tabla|; any
  // other table writes nothing and answers 0. A new entry takes clave, or
  // when clave is 0 the key after UltClave (9 at least); an empty archivo
  // receives the definition file name of that key (archivo must hold
  // kLongNombreDef bytes then). Answers the last status.
  short Esc(short tabla, char* descripcion, char* archivo, short clave) override;
  // The first present entry from key inicio on, in the catalogue nombre of
  // the host's folder; false when the file does not exist or more than 100
  // keys after inicio are absent. The key read last becomes the entry's key
  // minus one; the section name is also at the start of the value buffer.
  // Answers whether the entry names its file.
  bool Lee(const short inicio, const char* nombre) override;
  // The predefined queries into the catalogue at the path nombre: mode 5
  // answers 7 and writes nothing; any other mode answers 6.
  short RegeneraCns(const char* nombre, unsigned char modo) override;

  // The same for the predefined statistics.
  short RegeneraEst(const char* nombre, unsigned char modo);
  // The predefined entries, then the definition files found (see above), in
  // the catalogue at the path nombre.
  void Regenera(const char* nombre, unsigned char modo);
  // Deletes an entry: one from the count, the definition file (when present
  // and a plain name), the section; when the entry held the key read last
  // (UltClave), the highest key from 1 whose definition file exists, until
  // one more than 100 above it is absent, becomes UltClave. Answers whether
  // the section was deleted.
  bool Borra(const char* seccion, const char* archivo);

  // The catalogue name into destino[kLongNombreDef]: "CONSUL" (esConsulta)
  // or "ESTADI", GexLib::g_num_usr and the company, "%s%2.2d.C%2.2d";
  // nothing for a null destino.
  static void ArmaNomArchCfg(unsigned char esConsulta, char* destino);

 private:
  // The host's folder + nombre into ruta; false (ruta empty) when it does
  // not fit.
  static bool RutaEst(const char* nombre, char (&ruta)[kLongRutaIni]);
  bool ExisteDefinicion(short clave) const;
};

// LeeCampos: the reader of the data dictionary of fields that formulas name.
// It reads two kinds of raw-data resources of the application (formats in
// base/table_description.h): the query-type list 32444 (a description id and
// a display name per query type) and the field description of each query type
// (21200 and following).
//
// Reading a field description (LeeTabla): the table header goes into the
// header fields; every field offered to queries (low flag byte 1) becomes the
// next CampoDesc: label, type, second type, length, the description id of the
// table it refers to, and its offset. Offsets are the running sum of the
// lengths of all fields before it in resource order, offered or not, from 0.
// A description offering more than kMaxCampos fields, or a label longer than
// a CampoDesc name holds, is a failure (nothing is cut).
#pragma once
#include <cstdint>

#include "query/tabla.h"
#include "resources/resource_ids.h"

class VelApp;

class LeeCampos {
 public:
  static constexpr int kMaxCampos = 100;
  static constexpr int kLongNombre = 30;  // 29 characters and the NUL
  static constexpr std::uint16_t kListaTipos = gexres::kQueryTablesId;

  explicit LeeCampos(VelApp* app) : app_(app) {}
  LeeCampos(const LeeCampos&) = delete;
  LeeCampos& operator=(const LeeCampos&) = delete;

  // Virtual operations in slot order.
  // Reads the query-type list. The folder is not used: the resources come
  // from the application. False when the list is missing or malformed.
  virtual bool InitArchivos(char* subdir);
  // Finds an entry of the list by its display name (without regard to case)
  // or by its description id, and makes it the current table; pos receives
  // its place in the list. False when there is none.
  virtual bool BuscaTabla(const char* nombre, unsigned& pos);
  virtual bool BuscaTabla(short id, unsigned& pos);
  // Makes entry pos current and reads its field description (see above).
  virtual bool LeeTabla(unsigned pos);
  // Copies the display names of the list into the array of names (at most
  // kMaxCampos of them).
  virtual bool LeeDescripcion();
  virtual ~LeeCampos() = default;

  const char* GetNombre() const { return nombre_; }
  std::int16_t GetNumCamposTabla() const { return numCamposTabla_; }
  std::int16_t GetIndice() const { return indice_; }
  std::int16_t GetArchivo() const { return archivo_; }
  std::int16_t GetIdDescripcion() const { return idDescripcion_; }
  std::int16_t GetIdActual() const { return idActual_; }
  std::int16_t GetNumEntradas() const { return numEntradas_; }
  // The fields kept by the last LeeTabla.
  std::int16_t GetNumCampos() const { return numCampos_; }
  const CampoDesc* GetCampos() const { return campos_; }
  // Display name i of the list as LeeDescripcion copied it ("" outside).
  const char* GetNombreTabla(int i) const;

 private:
  struct Entrada {
    std::uint16_t id;
    char nombre[kLongNombre];
  };

  VelApp* app_;
  char nombre_[kLongNombre] = {};      // display name of the current table
  std::int16_t numCamposTabla_ = 0;    // table header: number of fields
  std::int16_t indice_ = -1;           //   main index entry
  std::int16_t archivo_ = 0;           //   data file entry
  std::int16_t idDescripcion_ = 0;     //   the description's own id
  std::int16_t idActual_ = 0;          // description id of the current table
  std::int16_t numEntradas_ = 0;       // entries of the query-type list
  std::int16_t numCampos_ = 0;
  CampoDesc campos_[kMaxCampos] = {};
  char nombres_[kMaxCampos][kLongNombre] = {};
  Entrada lista_[kMaxCampos] = {};
};

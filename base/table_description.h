// The field descriptions of the tables (resources 21200-21238), the composite
// descriptions of the document files (21202, 21206), the control-record
// descriptions (21225-21227) and the table lists (32444, 32445), read from
// their resource bytes. Every reader checks each count and text against the
// resource's size: a resource that runs short is a failure, never a read
// beyond it. The views point into the resource bytes, which stay loaded for
// the whole run.
//
// A field lies in its record at the sum of the lengths of the stored fields
// before it; a field that is not offered to queries still occupies its bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class LectorRc;

struct DescCampo {
  std::string_view nombre;
  std::string_view etiqueta;  // "<Clie-Nombre>": how formulas name the field
  std::uint16_t tipo = 0;
  std::uint16_t tipo2 = 0;    // equal to tipo
  std::uint16_t longitud = 0;
  std::uint16_t cero = 0;     // always 0
  std::uint16_t refiere = 0;  // description id of the table the value is a key of; 0 none
  std::uint16_t banderas = 0; // low byte 1: offered; high byte not 0: not stored

  bool Ofrecido() const { return (banderas & 0xFF) == 1; }
  bool Almacenado() const { return (banderas >> 8) == 0; }
};

struct DescTabla {
  std::string_view nombre;     // CLIE
  std::string_view titulo;     // display name, "Clientes"
  std::uint16_t numCampos = 0;
  std::int16_t indice = -1;    // main index entry of the dictionary, -1 none
  std::uint16_t archivo = 0;   // data file entry of the dictionary
  std::uint16_t id = 0;        // the resource's own id
  std::vector<DescCampo> campos;  // numCampos entries, in record order
};

struct TablaListada {
  std::uint16_t id;            // field description id
  std::string_view titulo;
};

// One field entry: name, label, six 16-bit values.
bool LeeDescCampo(LectorRc& in, DescCampo& out);

// A field description: the first (and only) table of the resource.
bool LeeDescTabla(std::span<const std::uint8_t> data, DescTabla& out);

// A control-record description: a count and that many field entries.
bool LeeDescControl(std::span<const std::uint8_t> data, std::vector<DescCampo>& out);

// A composite description: a count and that many description ids.
bool LeeDescCompuesta(std::span<const std::uint8_t> data, std::vector<std::uint16_t>& out);

// A table list: a count and that many (id, display name) entries.
bool LeeListaTablas(std::span<const std::uint8_t> data, std::vector<TablaListada>& out);

// RecordLayout: where each field of a table lies in its record, taken from
// the table's field description in the program's resources (never written
// down by hand here). A record is built field by field: Campo() finds a
// field once, by its name, and the Put functions lay a value into a record
// buffer at that field's offset, in the field's storage:
//
//   field types            storage                       Put
//   2, 18-21, 23, 24, ...  text of the field's length     PutTexto (cut, blank-padded)
//   1, 15-17, 34, 38       one character                  PutCar
//   4, 6                   8-bit integer                  PutEntero
//   5, 7                   16-bit integer, LSB first      PutEntero
//   35, 36                 32-bit integer, LSB first      PutEntero
//   8                      32-bit float                   PutReal
//   9-14, 22, 30, 32       64-bit double                  PutReal
//   3                      fech: day, month, year - 1900  PutFecha
//
// A field asked for under the wrong storage, or a name the description does
// not hold, is a fault of the generator: it stops with a message.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/fech.h"
#include "base/table_description.h"

namespace gexgen {

struct Campo {
  std::uint16_t off = 0;
  std::uint16_t lon = 0;
  std::uint16_t tipo = 0;
};

class RecordLayout {
 public:
  // The field description resource id (21200 ...). Stops when it is missing
  // or malformed.
  explicit RecordLayout(std::uint16_t idDesc);

  // The field called name (its description name, such as "CClie").
  Campo Buscar(std::string_view name) const;
  // A new record of lon bytes: zero bytes, with every text field blank.
  void Limpia(char* rec, int lon) const;

 private:
  std::uint16_t id_;
  DescTabla tabla_;
  std::vector<std::uint16_t> offsets_;
};

// The field ids of a composite description (21202 -> 21203, 21204). Stops on
// a malformed one.
std::vector<std::uint16_t> Componentes(std::uint16_t idCompuesta);

// The control-record description (21225 ...): fields found by name.
class ControlLayout {
 public:
  explicit ControlLayout(std::uint16_t idControl);
  bool Hay(std::string_view name) const;
  Campo Buscar(std::string_view name) const;

 private:
  std::vector<DescCampo> campos_;
  std::vector<std::uint16_t> offsets_;
};

void PutTexto(char* rec, Campo c, std::string_view text);
void PutCar(char* rec, Campo c, char v);
void PutEntero(char* rec, Campo c, long v);
void PutReal(char* rec, Campo c, double v);
void PutFecha(char* rec, Campo c, fech f);

// Reading back what a record holds (a document taken over, a name).
std::string_view GetTexto(const char* rec, Campo c);
double GetReal(const char* rec, Campo c);

// Stops the program with a message on standard error (a fault of the
// generator or of its surroundings; nothing half-written is worth keeping).
[[noreturn]] void Falla(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace gexgen

// Readers of the table descriptions and table lists.
#include "base/table_description.h"

#include "base/resource_reader.h"

bool LeeDescCampo(LectorRc& in, DescCampo& out) {
  // The single results can be ignored because a failed read makes the following ones fail too;
  // Ok() at the end answers for all eight.
  in.Text(out.nombre);
  in.Text(out.etiqueta);
  in.U16(out.tipo);
  in.U16(out.tipo2);
  in.U16(out.longitud);
  in.U16(out.cero);
  in.U16(out.refiere);
  in.U16(out.banderas);
  return in.Ok();
}

namespace {

// A field entry takes at least two NULs and six 16-bit values.
constexpr std::size_t kMinCampo = 2 + 12;

// Reserves n entries at once, so the caller must first have checked n against the bytes left. On
// failure, out keeps the entries read before the short one.
bool LeeCampos(LectorRc& in, std::uint16_t n, std::vector<DescCampo>& out) {
  out.clear();
  out.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    DescCampo c;
    if (!LeeDescCampo(in, c)) return false;
    out.push_back(c);
  }
  return true;
}

}  // namespace

bool LeeDescTabla(std::span<const std::uint8_t> data, DescTabla& out) {
  LectorRc in(data);
  std::uint16_t tablas;
  // At least one table must be announced; a larger count is accepted, but only the first table is
  // read.
  if (!in.U16(tablas) || tablas < 1) return false;
  in.Text(out.nombre);
  in.Text(out.titulo);
  in.U16(out.numCampos);
  in.S16(out.indice);
  in.U16(out.archivo);
  in.U16(out.id);
  // Cuenta does not fit here, as three more values lie between the count and the first entry. The
  // same limit is therefore applied once the header is read: 28 bytes left allow 2 fields.
  if (!in.Ok() || out.numCampos > in.Restantes() / kMinCampo) return false;
  return LeeCampos(in, out.numCampos, out.campos);
}

bool LeeDescControl(std::span<const std::uint8_t> data, std::vector<DescCampo>& out) {
  LectorRc in(data);
  std::uint16_t n;
  // When the count is refused, LeeCampos does not run and out keeps its former contents.
  return in.Cuenta(kMinCampo, n) && LeeCampos(in, n, out);
}

bool LeeDescCompuesta(std::span<const std::uint8_t> data, std::vector<std::uint16_t>& out) {
  LectorRc in(data);
  std::uint16_t n;
  if (!in.Cuenta(2, n)) return false;
  out.assign(n, 0);
  for (auto& id : out) in.U16(id);
  return in.Ok();
}

bool LeeListaTablas(std::span<const std::uint8_t> data, std::vector<TablaListada>& out) {
  LectorRc in(data);
  std::uint16_t n;
  // The shortest entry is a 2-byte id and the lone NUL of an empty title.
  if (!in.Cuenta(3, n)) return false;
  out.clear();
  out.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    TablaListada t{};
    in.U16(t.id);
    // A failed id read makes this one fail as well, so one test covers the entry.
    if (!in.Text(t.titulo)) return false;
    out.push_back(t);
  }
  return in.Ok();
}

// Field descriptions of the engine tables, from the program's resources.
#include "base/motor/descripciones.h"

#include <span>

#include "base/table_description.h"
#include "base/vel_app.h"

namespace motor {
namespace {

// Turns description resources of the application into field lists. Recurso gives a view of the
// resource's bytes, not a copy, and an empty view stands for every failure to get them: no
// application, an id of zero or less, or no such resource. The public functions test for that
// view, parse the bytes, and pass parsed fields through Agrega, so a failed call leaves the
// caller's field list as it was.
std::span<const std::uint8_t> Recurso(short id) {
  VelApp* app = GetVelApplication();
  if (!app || id <= 0) return {};
  const plat::Resource* r = app->LoadResource(app->FindResourceA(static_cast<std::uint16_t>(id)));
  if (!r) return {};
  return {app->LockResource(r), app->SizeofResource(r)};
}

void Agrega(const std::vector<DescCampo>& campos, std::vector<CampoBDE>& out) {
  out.clear();
  int offset = 0;
  for (const DescCampo& d : campos) {
    if (!d.Almacenado()) continue;
    CampoBDE c;
    c.nombre.assign(d.nombre);
    for (char& ch : c.nombre)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    c.tipo = static_cast<short>(d.tipo);
    c.longitud = static_cast<short>(d.longitud);
    // Only stored fields move the offset on: lengths 5, 8 (not stored) and 12 give two fields, at
    // offsets 0 and 5.
    c.offset = offset;
    offset += c.longitud;
    out.push_back(std::move(c));
  }
}

}  // namespace

bool CamposDeTabla(short id, std::vector<CampoBDE>& out) {
  const auto data = Recurso(id);
  DescTabla t;
  if (data.empty() || !LeeDescTabla(data, t)) return false;
  Agrega(t.campos, out);
  return true;
}

bool CamposDeControl(short id, std::vector<CampoBDE>& out) {
  // Id 0 has to be answered before Recurso, which gives nothing for it.
  if (id == 0) {
    out.assign(1, CampoBDE{"NUM_REGS", 35, 4, 0});
    return true;
  }
  const auto data = Recurso(id);
  std::vector<DescCampo> campos;
  if (data.empty() || !LeeDescControl(data, campos)) return false;
  Agrega(campos, out);
  return true;
}

bool IdsCompuestos(short id, std::vector<std::uint16_t>& out) {
  const auto data = Recurso(id);
  return !data.empty() && LeeDescCompuesta(data, out);
}

}  // namespace motor

// The inert window-system wrappers.
#include "base/vel_ui.h"

#include "base/vel_app.h"

// Gives display wrappers their style rules without drawing anything: constructors normalise the
// style or id they receive, and the font derives weight and angle from its style.
Espere::Espere(unsigned intervalMs) : intervalo_(intervalMs) {}
Espere::~Espere() { Termina(); }
void Espere::Cambia() {}
void Espere::Termina() {}

VelFnt::VelFnt(unsigned short style, short size) : style_(style), size_(size) {}
int VelFnt::Peso() const { return style_ == 1 || style_ == 4 || style_ == 5 ? 200 : 0; }
int VelFnt::Angulo() const { return style_ == 4 ? 2700 : 0; }

namespace {
constexpr unsigned long kColores[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                      0xFF00FF, 0xFFFF00, 0xC0FFFF, 0xFFFFC0};
}  // namespace

VelBrsh::VelBrsh(unsigned short style) : style_(style) {
  // Style 6 takes entry 0 and style 13 entry 7, the last of the eight colours.
  if (style >= 6 && style <= 13) colour_ = kColores[style - 6];
  else if (style != 1 && style != 2 && style != 3 && style != 5) style_ = 4;
}

VelBrsh::VelBrsh(unsigned short style, unsigned long colour) : style_(style) {
  // Only styles above 13 keep the given colour; style 8, for example, becomes 4 with colour 0.
  if (style > 13) colour_ = colour;
  else style_ = 4;
}

VelCrsr::VelCrsr(unsigned short id) : id_(id) {
  if (id >= 32501 && id <= 32503) {
    // Without an application the handle is null, but the id is kept.
    VelApp* app = GetVelApplication();
    handle_ = app ? app->LoadCursorA(id) : nullptr;
  } else {
    id_ = 0;
  }
}

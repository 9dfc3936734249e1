// gexdict: shows the program's data dictionary and table descriptions as the
// program carries them, so they can be checked line by line.
//
//   gexdict           every dictionary entry: number, name, length, relation,
//                     kind, description, key, field and control descriptions
//   gexdict ID...     the table description ID (21200-21238) field by field
//                     with offsets, or the composite / control description,
//                     or the table list 32444 / 32445
// Texts are shown in UTF-8.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "platform/message.h"
#include "resources/program_resources.h"

namespace {

// Windows-1252 is not what a terminal expects, so texts taken from the resources pass through here
// on their way to printf.
std::string U(std::string_view s) { return plat::ToUtf8(s); }

void ShowDictionary() {
  std::printf("%3s %-13s %5s %4s %4s %5s %5s  %s\n", "no", "name", "len", "rel", "kind", "desc",
              "ctrl", "description / key");
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
    std::printf("%3d %-13s %5d %4d %4d %5d %5d  %s", n, e.nombre, e.longitud, e.relacion, e.tipo,
                e.idCampos, e.idControl, U(e.descripcion).c_str());
    // The null test has to come before the look at the first character. An entry with a null or an
    // empty key gets no brackets.
    if (e.llave && *e.llave) std::printf(" [%s]", U(e.llave).c_str());
    std::printf("\n");
  }
  std::printf("\nmap 32234:");
  for (short i = 0; i < BaseLib::NumPstpos; ++i)
    std::printf(" (%d, %d)", BaseLib::Pstpos[i].archivo, BaseLib::Pstpos[i].indice);
  std::printf("\n");
}

// The offset column is the running sum of the stored lengths. A field that is not stored is listed
// at the offset of the next stored one and does not move it: lengths 5 stored, 3 not stored and 2
// stored give offsets 0, 5, 5 and a total of 7.
void ShowFields(const std::vector<DescCampo>& campos) {
  std::printf("%6s %4s %4s %5s %-6s %-12s %s\n", "offset", "size", "type", "refer", "flags", "name",
              "label");
  int off = 0;
  for (const DescCampo& c : campos) {
    std::string flags = c.Ofrecido() ? "" : "no-off";
    if (!c.Almacenado()) flags += "n/s";
    std::printf("%6d %4d %4d %5d %-6s %-12s %s\n", off, c.longitud, c.tipo, c.refiere, flags.c_str(),
                U(c.nombre).c_str(), U(c.etiqueta).c_str());
    if (c.Almacenado()) off += c.longitud;
  }
  std::printf("%6d stored bytes\n", off);
}

// The number alone decides which reader parses the resource, since each family has its own layout.
// False means that the resource was not found or that its reader refused it; main reports both in
// the same way.
bool Show(VelApp& app, int id) {
  const plat::Resource* r = app.FindResourceA(static_cast<std::uint16_t>(id));
  if (!r) return false;
  DescTabla t;
  std::vector<std::uint16_t> parts;
  std::vector<DescCampo> control;
  std::vector<TablaListada> list;
  if (id == 32444 || id == 32445) {
    if (!LeeListaTablas(r->data, list)) return false;
    for (const TablaListada& l : list) std::printf("%d %s\n", l.id, U(l.titulo).c_str());
  } else if (id == 21202 || id == 21206) {
    if (!LeeDescCompuesta(r->data, parts)) return false;
    for (std::uint16_t p : parts) std::printf("%d\n", p);
  } else if (id >= 21225 && id <= 21227) {
    if (!LeeDescControl(r->data, control)) return false;
    ShowFields(control);
  } else {
    if (!LeeDescTabla(r->data, t)) return false;
    std::printf("%d %s \"%s\": data file %d, main index %d, %d fields\n", t.id, U(t.nombre).c_str(),
                U(t.titulo).c_str(), t.archivo, t.indice, t.numCampos);
    ShowFields(t.campos);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the dictionary loads and Show, which take what they print from the resources.
  gexres::InstallProgramResources();
  VelApp app("gexdict", nullptr, nullptr, "", 0);
  if (!BaseLib::LoadFileDescription(32235) || !BaseLib::LoadFilePosition(32234)) {
    std::fprintf(stderr, "gexdict: the dictionary does not load\n");
    return 1;
  }
  int rc = 0;
  if (argc < 2) ShowDictionary();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) std::printf("\n");
    // A number that fails sets the exit status to 1 but does not end the loop, so the ones after
    // it are still shown.
    if (!Show(app, std::atoi(argv[i]))) {
      std::fprintf(stderr, "gexdict: no resource %s\n", argv[i]);
      rc = 1;
    }
  }
  // Comes after the last output, because ShowDictionary prints through pointers into the loaded
  // dictionary.
  BaseLib::UnLoadFileDescription();
  return rc;
}

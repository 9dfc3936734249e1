// gexdict: shows the program's data dictionary and table descriptions as the
// program carries them, so they can be checked line by line.
//
//   gexdict           every dictionary entry: number, name, length, relation,
//                     kind, description, key, field and control descriptions
//   gexdict WHAT...   for each WHAT:
//                     a file number of the dictionary (0-59): its entry and
//                       the field description of its table;
//                     a table name (CLIE): every entry of that name (the data
//                       file and its indexes) and the field description;
//                     a description id (21200-21238): the table description
//                       field by field with offsets, or the composite or
//                       control description, or the table list 32444/32445
// Texts are shown in UTF-8. Exit code 0, 1 when something asked for does not
// exist, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "platform/message.h"
#include "platform/path.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {

// UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: gexdict [QU\xC3\x89...]\n"
    "  Muestra el diccionario de datos y las descripciones de tablas del programa.\n"
    "  Sin argumentos, cada entrada del diccionario. Cada QU\xC3\x89 es:\n"
    "    un n\xC3\xBAmero de archivo del diccionario (0 a 59): su entrada y los campos de su tabla\n"
    "    un nombre de tabla (CLIE): sus entradas (archivo de datos e \xC3\xADndices) y sus campos\n"
    "    un id de descripci\xC3\xB3n (21200 a 21238, 32444, 32445): la descripci\xC3\xB3n campo por campo,\n"
    "      la compuesta o la de control, o la lista de tablas\n"
    "  --help  muestra esta ayuda\n"
    "C\xC3\xB3" "digos de salida: 0 bien, 1 algo pedido no existe, 2 argumentos err\xC3\xB3neos.\n";

// Windows-1252 is not what a terminal expects, so texts taken from the resources pass through here
// on their way to printf.
std::string U(std::string_view s) { return plat::ToUtf8(s); }

void Cabecera() {
  std::printf("%3s %-13s %5s %4s %4s %5s %5s  %s\n", "no", "nombre", "long", "rel", "tipo", "desc", "ctrl",
              U("descripci\xF3n / clave").c_str());
}

void Entrada(short n) {
  const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
  std::printf("%3d %-13s %5d %4d %4d %5d %5d  %s", n, e.nombre, e.longitud, e.relacion, e.tipo, e.idCampos,
              e.idControl, U(e.descripcion).c_str());
  if (e.llave && *e.llave) std::printf(" [%s]", U(e.llave).c_str());
  std::printf("\n");
}

void ShowDictionary() {
  Cabecera();
  for (short n = 0; n < BaseLib::TotArchs; ++n) Entrada(n);
  std::printf("\nmapa 32234:");
  for (short i = 0; i < BaseLib::NumPstpos; ++i)
    std::printf(" (%d, %d)", BaseLib::Pstpos[i].archivo, BaseLib::Pstpos[i].indice);
  std::printf("\n");
}

void ShowFields(const std::vector<DescCampo>& campos) {
  std::printf("%6s %4s %4s %5s %-8s %-12s %s\n", "offset", "long", "tipo", "refer", "marcas", "nombre", "etiqueta");
  int off = 0;
  for (const DescCampo& c : campos) {
    std::string flags = c.Ofrecido() ? "" : "no-ofr";
    if (!c.Almacenado()) flags += "no-guar";
    std::printf("%6d %4d %4d %5d %-8s %-12s %s\n", off, c.longitud, c.tipo, c.refiere, flags.c_str(),
                U(c.nombre).c_str(), U(c.etiqueta).c_str());
    if (c.Almacenado()) off += c.longitud;
  }
  std::printf("%6d bytes guardados\n", off);
}

bool Show(VelApp& app, int id) {
  const plat::Resource* r = app.FindResourceA(static_cast<std::uint16_t>(id));
  if (!r) return false;
  DescTabla t;
  std::vector<std::uint16_t> parts;
  std::vector<DescCampo> control;
  std::vector<TablaListada> list;
  if (id == gexres::kQueryTablesId || id == gexres::kStatisticsTablesId) {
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
    std::printf("%d %s \"%s\": archivo de datos %d, \xC3\xADndice principal %d, %d campos\n", t.id,
                U(t.nombre).c_str(), U(t.titulo).c_str(), t.archivo, t.indice, t.numCampos);
    ShowFields(t.campos);
  }
  return true;
}

// The dictionary entries given by number or by table name, and the field
// description of their table; false when there is none.
bool ShowEntries(VelApp& app, const std::vector<short>& entradas) {
  if (entradas.empty()) return false;
  Cabecera();
  short campos = 0;
  for (short n : entradas) {
    Entrada(n);
    // An index's table is the data file of its relation.
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    const short datos = static_cast<short>(e->relacion < 0 ? -e->relacion : e->relacion);
    if (e->EsIndice() && datos < BaseLib::TotArchs) e = BaseLib::Entrada(datos);
    if (!campos) campos = e->idCampos;
  }
  if (campos) {
    std::printf("\n");
    Show(app, campos);
  }
  return true;
}

bool EsNumero(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUso, stdout);
      return 0;
    }
    if (a.empty() || a[0] == '-') {
      std::fprintf(stderr, "gexdict: %s: %s\n%s", U("opci\xF3n desconocida").c_str(), a.c_str(), kUso);
      return 2;
    }
  }
  gexres::InstallProgramResources();
  VelApp app("gexdict", nullptr, nullptr, "", 0);
  BaseLib::EmpDat = 56;
  BaseLib::TotArchs = 60;
  if (!BaseLib::LoadFileDescription(gexres::kDictionaryId) || !BaseLib::LoadFilePosition(gexres::kDataFileMapId)) {
    std::fprintf(stderr, "gexdict: no se puede cargar el diccionario de archivos\n");
    return 1;
  }
  int rc = 0;
  if (argc < 2) ShowDictionary();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) std::printf("\n");
    const std::string a = argv[i];
    std::vector<short> entradas;
    bool ok;
    if (EsNumero(a) && std::atol(a.c_str()) < BaseLib::TotArchs) {
      entradas.push_back(static_cast<short>(std::atol(a.c_str())));
      ok = ShowEntries(app, entradas);
    } else if (EsNumero(a)) {
      ok = a.size() <= 5 && Show(app, std::atoi(a.c_str()));
    } else {
      for (short n = 0; n < BaseLib::TotArchs; ++n)
        if (plat::EqualNoCase(BaseLib::Entrada(n)->nombre, a)) entradas.push_back(n);
      ok = ShowEntries(app, entradas);
    }
    if (!ok) {
      std::fprintf(stderr, "gexdict: %s: %s\n", a.c_str(),
                   U(EsNumero(a) ? "no es un archivo del diccionario ni una descripci\xF3n"
                                 : "no es el nombre de una tabla del diccionario")
                       .c_str());
      rc = 1;
    }
  }
  BaseLib::UnLoadFileDescription();
  return rc;
}

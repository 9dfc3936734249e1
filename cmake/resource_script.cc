// Writes the program's raw-data resources (the compiled-in tables of
// resources/) as the Windows resource compiler takes them: each resource's
// bytes in a file ID.bin, and a script naming them by id, with the tray icon.
// It runs on the build machine while the Windows programs are built:
//   resource_script OUT_FOLDER ICON_FILE
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>

#include "resources/resource_parts.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: resource_script CARPETA ICONO\n");
    return 2;
  }
  const std::string out = argv[1];
  std::ofstream rc(out + "/gexpalm.rc");
  // The first icon of a program is the one the system shows for it.
  rc << "1 ICON \"" << argv[2] << "\"\n";
  for (auto part : {gexres::ApplicationResources(), gexres::DictionaryResources(),
                    gexres::TableDescriptionResources(), gexres::TableListResources()}) {
    for (const plat::Resource& r : part) {
      if (r.type != plat::kRcData) {
        std::fprintf(stderr, "resource_script: el recurso %u no es de datos\n", unsigned{r.id});
        return 1;
      }
      const std::string bin = out + "/" + std::to_string(r.id) + ".bin";
      std::ofstream(bin, std::ios::binary)
          .write(reinterpret_cast<const char*>(r.data.data()), static_cast<std::streamsize>(r.data.size()));
      rc << r.id << " RCDATA \"" << bin << "\"\n";
    }
  }
  rc.close();
  if (!rc) {
    std::fprintf(stderr, "resource_script: no se puede escribir %s/gexpalm.rc\n", out.c_str());
    return 1;
  }
  return 0;
}

// gexquery: runs one query definition over a company the way gexpalm runs it
// (the same filter, walk, name search and row assembly), but writes the rows
// as delimited text or as an HTML page to standard output, so that a person
// sees in a terminal or a browser what the handheld will get.
//
//   gexquery DEFINITION [--text|--html] [--data DIR]
//
// DEFINITION is a query definition file (GEX01001.C01); the company data
// folder is DIR, or else the folder of the definition. The company number is
// taken from the definition's extension (C01: company 1). No row limit
// applies. Text goes out in UTF-8 on a terminal and as the system's bytes
// (Windows-1252) into a file or a pipe; the HTML page is UTF-8 and says so,
// without the CGI header line the query engine's HTML exporter begins with.
// Exit status: 0 exported, 1 the definition or the files could not be read,
// 2 wrong arguments.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "palm/exportador_gex.h"
#include "palm/export_run.h"
#include "palm/my_arch_config_cns.h"
#include "palm/my_var_estad.h"
#include "palm/run_state.h"
#include "platform/message.h"
#include "platform/path.h"
#include "query/datos_expor.h"
#include "query/var_cns.h"
#include "query/vel_exp_html.h"
#include "query/vel_exp_txt.h"
#include "resources/program_resources.h"

namespace {

namespace fs = std::filesystem;

// The preview exporters: gexpalm's walk, the query engine's output, and no
// output file beside standard output.
template <class Base>
class Vista : public ExportadorGex<Base> {
 public:
  using ExportadorGex<Base>::ExportadorGex;
  short CreaArchivo() override { return this->AsignaMem(); }
  // Each line as a person reads it (see above).
  short Salida(void* linea, unsigned n) override {
    if (linea == nullptr) return 0;
    std::string s = static_cast<const char*>(linea);
    if (kHtml) {
      if (s.rfind(kCabeceraCgi, 0) == 0) return 1;
      if (const std::size_t at = s.find(kInicioPagina); at != std::string::npos)
        s.replace(at, kInicioPagina.size(), "<!DOCTYPE html>\n<HTML><HEAD><META charset=\"utf-8\">");
    }
    if (kHtml || ::isatty(1)) s = plat::ToUtf8(s);
    return Base::Salida(s.data(), n);
  }

 private:
  static constexpr bool kHtml = std::is_base_of_v<VelExpHtml, Base>;
  static constexpr std::string_view kCabeceraCgi = "Content-type:";
  static constexpr std::string_view kInicioPagina = "<HTML><HEAD>";
};

// UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: gexquery DEFINICI\xC3\x93N [--text|--html] [--data CARPETA]\n"
    "  Corre una definici\xC3\xB3n de consulta (GEX01001.C01) como la corre gexpalm y\n"
    "  escribe sus filas en la salida est\xC3\xA1ndar.\n"
    "  --text           texto con separadores (as\xC3\xAD por omisi\xC3\xB3n)\n"
    "  --html           una p\xC3\xA1gina HTML en UTF-8\n"
    "  --data CARPETA   carpeta de datos de la empresa (por omisi\xC3\xB3n, la de la definici\xC3\xB3n)\n"
    "  --help           muestra esta ayuda\n"
    "C\xC3\xB3" "digos de salida: 0 exportada, 1 la definici\xC3\xB3n o los archivos no se pueden leer,\n"
    "2 argumentos err\xC3\xB3neos.\n";

int Uso(const std::string& texto) {
  plat::Diag("gexquery: " + texto);
  std::fputs(kUso, stderr);
  return 2;
}

// The company number in the last two characters of the extension, else 1.
short Empresa(const std::string& nombre) {
  const std::size_t n = nombre.size();
  if (n < 2 || !std::isdigit(static_cast<unsigned char>(nombre[n - 1])) ||
      !std::isdigit(static_cast<unsigned char>(nombre[n - 2])) || nombre.find('.') == std::string::npos)
    return 1;
  return static_cast<short>((nombre[n - 2] - '0') * 10 + (nombre[n - 1] - '0'));
}

template <class Exportador>
int Exporta(VelApp* app, VarCns* cns, MyVarEstad* filtro) {
  DatosExpor datos;
  Exportador exp(app, cns, filtro, "", &datos);
  if (!exp.InitArchs() || !exp.GetOk()) {
    plat::Diag("gexquery: " + exp.CausaFallo());
    return 1;
  }
  exp.SetTieneFiltro(1);
  exp.ExpExportacion(nullptr);
  // A walk that could not go on gives only part of the rows: a failure.
  if (exp.GetCorte() != VelExp::kSinCorte) {
    std::fflush(stdout);
    plat::Diag("gexquery: " + (exp.GetDano().empty() ? std::string("no se pueden leer todas las filas") : exp.GetDano()) +
               "; la salida queda incompleta");
    return 1;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string definicion, carpeta;
  bool html = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUso, stdout);
      return 0;
    } else if (a == "--text") {
      html = false;
    } else if (a == "--html") {
      html = true;
    } else if (a == "--data" && i + 1 < argc) {
      carpeta = argv[++i];
    } else if (a == "--data") {
      return Uso("--data: falta la carpeta");
    } else if (!a.empty() && a[0] == '-') {
      return Uso("opci\xF3n desconocida: " + a);
    } else if (!definicion.empty()) {
      return Uso("sobra " + a + ": se corre una sola definici\xF3n");
    } else {
      definicion = a;
    }
  }
  if (definicion.empty()) return Uso("falta la definici\xF3n de consulta");
  fs::path ruta(definicion);
  if (carpeta.empty()) carpeta = ruta.has_parent_path() ? ruta.parent_path().string() : ".";
  std::string nombre = ruta.filename().string();
  if (nombre.size() > 12) {
    plat::Diag("gexquery: " + nombre + ": el nombre de una definici\xF3n tiene a lo m\xE1s 12 caracteres");
    return 1;
  }

  gexres::InstallProgramResources();
  VelApp app("GEXWEB 2.0", nullptr, nullptr, "", 1);
  PreparaSistema("PalmGex.cfg");
  std::string datos = fs::absolute(carpeta).string();
  if (datos.back() != '/') datos += '/';
  if (datos.size() >= sizeof DirDatos) {
    plat::Diag("gexquery: carpeta de datos demasiado larga");
    return 1;
  }
  std::snprintf(DirDatos, sizeof DirDatos, "%s", datos.c_str());
  BaseLib::num_emp = Empresa(nombre);

  MyVarEstad filtro(0);
  MyArchConfigCns config(nombre.c_str(), 0);
  config.Inicia(nombre.c_str(), 0);
  VarCns* cns = config.Lee(&filtro);
  if (cns == nullptr) {
    const std::string archivo = datos + nombre;
    plat::Diag("gexquery: " + archivo +
               (plat::Exists(archivo) ? ": no es una definici\xF3n de consulta v\xE1lida" : ": no existe"));
    return 1;
  }
  cns->tieneFiltro = 1;
  return html ? Exporta<Vista<VelExpHtml>>(&app, cns, &filtro) : Exporta<Vista<VelExpTxt>>(&app, cns, &filtro);
}

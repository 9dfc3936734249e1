// The command line of cifras (see opciones.h).
#include "tools/cifras/opciones.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cifras {
namespace {

// Reads argv into an Opciones in one pass from left to right, then checks the collected result as
// a whole. LeeOpciones hands numeric values to Numero and the order to Orden, which leave their
// output untouched when they refuse a text; the message is written by LeeOpciones. The first word
// that is not an option is the command and later ones are statistics, so options may stand before,
// between or after them. Fields set before an error stay set, so the Opciones is meaningful only
// after true.
bool Numero(const std::string& texto, long lo, long hi, long* v) {
  if (texto.empty()) return false;
  char* fin = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a stale error would refuse
  // a good number.
  errno = 0;
  const long n = std::strtol(texto.c_str(), &fin, 10);
  // With no digits fin stays at the start of the text, so "abc" fails the same test as "12a".
  if (errno != 0 || *fin != '\0' || n < lo || n > hi) return false;
  *v = n;
  return true;
}

// "clave" (1) or an accumulator number n (n + 1), "-" first for descending.
bool Orden(std::string texto, int* orden) {
  int signo = 1;
  // "-3" becomes signo -1 and "3", then n = 4 and the order -4; "-clave" gives -1. The result is
  // not 0, which would mean the dimension's own order.
  if (!texto.empty() && (texto[0] == '-' || texto[0] == '+')) {
    if (texto[0] == '-') signo = -1;
    texto.erase(0, 1);
  }
  long n = 0;
  if (texto == "clave") n = 1;
  else if (Numero(texto, 1, 126, &n)) n += 1;
  else return false;
  *orden = signo * static_cast<int>(n);
  return true;
}

}  // namespace

const char* TextoUso() {
  // A \x escape takes every hexadecimal digit that follows it, so a letter from a to f right after
  // one needs the literal split there.
  return "uso: cifras [COMANDO] [OPCIONES]\n"
         "\n"
         "Las estad\xEDsticas de la empresa de PalmGex.cfg (carpeta de trabajo).\n"
         "\n"
         "Comandos:\n"
         "  (ninguno)                   un informe HTML de cada estad\xEDstica del cat\xE1logo\n"
         "  lista                       el cat\xE1logo: n\xFAmero, nombre, origen y archivo\n"
         "  ver ESTAD\xCDSTICA             un nivel como tabla\n"
         "  exporta ESTAD\xCDSTICA         un nivel por la salida de exportaci\xF3n (--texto o --html)\n"
         "  informe ESTAD\xCDSTICA...      informes HTML de las estad\xEDsticas nombradas\n"
         "\n"
         "ESTAD\xCDSTICA es su nombre en el cat\xE1logo, su n\xFAmero o su archivo (GEX01001.E01).\n"
         "\n"
         "Opciones:\n"
         "  --datos CARPETA    carpeta de datos de la empresa (en lugar de DirDatos)\n"
         "  --empresa N        n\xFAmero de empresa (en lugar de Empresa)\n"
         "  --usuario N        n\xFAmero de usuario del cat\xE1logo (1)\n"
         "  --nivel N          nivel a mostrar (1)\n"
         "  --bajo CLAVE       clave del nivel de arriba; una por nivel, en orden\n"
         "  --orden clave|N    por clave o por el acumulado N; con \"-\" delante, descendente\n"
         "  --limite N         renglones por tabla (0: todos)\n"
         "  --bytes            escribe los bytes Windows-1252 aunque la salida sea una terminal\n"
         "  --texto, --html    formato de exporta\n"
         "  --salida CARPETA   carpeta de los informes (estadisticas/)\n"
         "  --help             esta ayuda\n"
         "\n"
         "Salida: 0 todas las estad\xEDsticas pedidas corrieron, 1 alguna fall\xF3,\n"
         "2 uso incorrecto o la empresa no se pudo abrir.\n";
}

bool LeeOpciones(int argc, char** argv, Opciones* o, std::string* error) {
  bool hayComando = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Returns at once: later arguments are not read and the checks after the loop do not run.
    if (a == "--help" || a == "-h") {
      o->comando = Comando::kAyuda;
      return true;
    }
    // A bare "--" and words with a single dash are not options here; they go on as command or
    // statistic.
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      const std::string nombre = a.substr(2);
      if (nombre == "bytes") { o->bytes = true; continue; }
      if (nombre == "html") { o->html = true; continue; }
      if (nombre == "texto") { o->texto = true; continue; }
      // These names are checked before the value is taken, so an unknown option, a missing value
      // and a wrong value get different messages. A new option with a value goes both here and in
      // the chain below.
      static const char* const kConValor[] = {"datos", "salida", "bajo", "empresa", "usuario",
                                              "nivel", "limite", "orden"};
      bool conocida = false;
      for (const char* k : kConValor) conocida = conocida || nombre == k;
      if (!conocida) {
        *error = "opci\xF3n desconocida: " + a;
        return false;
      }
      if (i + 1 >= argc) {
        *error = "falta el valor de " + a;
        return false;
      }
      // The next argument is the value whatever it looks like, which lets "--orden -2" through.
      const std::string v = argv[++i];
      long n = 0;
      // A known name whose value is refused, such as "--empresa 100", matches no branch and
      // reaches the last else. --bajo accumulates in the order typed; for the others the last one
      // wins.
      if (nombre == "datos") o->datos = v;
      else if (nombre == "salida") o->salida = v;
      else if (nombre == "bajo") o->bajo.push_back(v);
      else if (nombre == "empresa" && Numero(v, 1, 99, &n)) o->empresa = static_cast<int>(n);
      else if (nombre == "usuario" && Numero(v, 0, 99, &n)) o->usuario = static_cast<int>(n);
      else if (nombre == "nivel" && Numero(v, 1, 255, &n)) o->nivel = static_cast<int>(n);
      else if (nombre == "limite" && Numero(v, 0, 100000000, &n)) o->limite = n;
      else if (nombre == "orden" && Orden(v, &o->orden)) o->conOrden = true;
      else {
        *error = "valor inv\xE1lido para " + a + ": " + v;
        return false;
      }
      continue;
    }
    if (!hayComando) {
      hayComando = true;
      if (a == "lista") { o->comando = Comando::kLista; continue; }
      if (a == "ver") { o->comando = Comando::kVer; continue; }
      if (a == "exporta") { o->comando = Comando::kExporta; continue; }
      if (a == "informe") { o->comando = Comando::kInforme; continue; }
      *error = "comando desconocido: " + a;
      return false;
    }
    o->estadisticas.push_back(a);
  }
  // The number of statistics can be judged only now, since names may come after any option.
  switch (o->comando) {
    case Comando::kLista:
    case Comando::kTodas:
      if (!o->estadisticas.empty()) {
        *error = "este comando no lleva estad\xEDsticas: " + o->estadisticas.front();
        return false;
      }
      break;
    case Comando::kVer:
    case Comando::kExporta:
      if (o->estadisticas.size() != 1) {
        *error = "indique una estad\xEDstica";
        return false;
      }
      break;
    case Comando::kInforme:
      if (o->estadisticas.empty()) {
        *error = "indique al menos una estad\xEDstica";
        return false;
      }
      break;
    case Comando::kAyuda: break;
  }
  // Equal flags mean that neither format was given or that both were.
  if (o->comando == Comando::kExporta && o->html == o->texto) {
    *error = "exporta lleva --texto o --html";
    return false;
  }
  // Each --bajo goes one level down, so two keys with the default level 1 give level 3. A deeper
  // --nivel is left as typed.
  if (o->bajo.size() + 1 > static_cast<std::size_t>(o->nivel)) o->nivel = static_cast<int>(o->bajo.size()) + 1;
  return true;
}

}  // namespace cifras

// gexdump: shows a native index file (its header, the shape of its tree and,
// on request, its entries in key order) and checks it. The key length comes
// from -k, from the data dictionary by the index's number (-n), or from the
// dictionary by the file's name (CLIE.X01 is index 0 of company 1). Exit code
// 0 when the file is sound, 1 when it is damaged, 2 when it cannot be read or
// the command line is wrong. With -d it also checks that a data file and the
// index agree (company/concordancia.h): a disagreement is damage too.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "base/idx_check.h"
#include "base/vel_app.h"
#include "base/vel_idx_node.h"
#include "base/vel_lst_vel_fil.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "company/concordancia.h"
#include "company/lst_vel_fil.h"
#include "platform/file_handle.h"
#include "platform/message.h"
#include "platform/path.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {

// UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: gexdump [-e] [-k LONGITUD | -n N\xC3\xBAMERO] [-d DATOS] \xC3\x8D" "NDICE\n"
    "  Muestra la cabecera y el \xC3\xA1rbol de un archivo \xC3\xADndice de GEX y lo revisa.\n"
    "  -k LONGITUD  longitud de la clave, de 1 a 49\n"
    "  -n N\xC3\xBAMERO    n\xC3\xBAmero del \xC3\xADndice en el diccionario (gexdict lo muestra), que da\n"
    "               la longitud de la clave\n"
    "  -e           lista adem\xC3\xA1s cada entrada en orden de clave (las borradas, marcadas)\n"
    "  -d DATOS     revisa adem\xC3\xA1s que el archivo de datos y el \xC3\xADndice concuerdan: cada\n"
    "               registro vivo con sus entradas, cada entrada en un registro vivo con su\n"
    "               clave, y las partidas de cada documento tras \xC3\xA9l (\xC3\xADndices CLIE, PROV,\n"
    "               INVE, MINV, VEND, MULT, FACT, COMP, FCLI, CPRO, FACF, CMPF, CLIM, PROM e INVM)\n"
    "  --help       muestra esta ayuda\n"
    "  Sin -k ni -n, la longitud sale del diccionario por el nombre del archivo\n"
    "  (CLIE.X01 es el \xC3\xADndice 0 de la empresa 1).\n"
    "C\xC3\xB3" "digos de salida: 0 sano, 1 da\xC3\xB1" "ado, 2 ilegible o argumentos err\xC3\xB3neos.\n";

int Error(const std::string& texto) {
  std::fprintf(stderr, "gexdump: %s\n", plat::ToUtf8(texto).c_str());
  return 2;
}

int Uso(const std::string& texto) {
  Error(texto);
  std::fputs(kUso, stderr);
  return 2;
}

// A key as a person can read it: Windows-1252 text, control bytes as \xNN.
std::string Shown(const unsigned char* key, int k) {
  // The key has no closing zero byte, so k alone bounds the loop.
  std::string raw;
  for (int i = 0; i < k; ++i) {
    // The backslash is escaped as well, so that a \x in the listing can come from nothing but an
    // escape: byte 0x05 shows as \x05 and a backslash as \x5C.
    if (key[i] < 0x20 || key[i] == 0x7F || key[i] == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", key[i]);
      raw += esc;
    } else {
      raw += char(key[i]);
    }
  }
  return plat::ToUtf8(raw);
}

// The dictionary of the program, for the key length of an index.
bool CargaDiccionario() {
  BaseLib::EmpDat = 56;
  BaseLib::TotArchs = 60;
  return BaseLib::LoadFileDescription(gexres::kDictionaryId);
}

// The key length of native index n of the dictionary; 0 when n is none.
int LongitudDe(long n) {
  if (n < 0 || n >= BaseLib::TotArchs) return 0;
  const ARCHIVOS_SYS* e = BaseLib::Entrada(static_cast<unsigned short>(n));
  return e && e->EsIndice() && e->tipo == kTipoNativo ? e->longitud : 0;
}

// The index of the dictionary whose file name (company from the name's last
// two digits) is the name of path, without letter case; -1 when none.
long NumeroPorNombre(const char* path) {
  std::string_view nombre(path);
  const std::size_t sep = plat::LastSep(nombre);
  if (sep != std::string_view::npos) nombre.remove_prefix(sep + 1);
  if (nombre.size() >= 2) {
    const char* fin = nombre.data() + nombre.size() - 2;
    if (fin[0] >= '0' && fin[0] <= '9' && fin[1] >= '0' && fin[1] <= '9')
      BaseLib::num_emp = static_cast<short>((fin[0] - '0') * 10 + (fin[1] - '0'));
  }
  static const short kNinguno[] = {VelLstVelFil::kFinLista};
  LstVelFil lista(kNinguno);
  char propio[kLongNomArch];
  for (short n = 0; n < BaseLib::TotArchs; ++n)
    if (LongitudDe(n) != 0 && plat::EqualNoCase(lista.NombreSinRuta(propio, n), nombre)) return n;
  return -1;
}

// The agreement of the data file datos and the index path (index numero of
// the dictionary, key length k), printed: 0 they agree, 1 they do not, 2 the
// check cannot be made.
int Concuerda(const char* datos, const char* path, long numero, int k) {
  if (numero < 0) return Error("-d: la revisi\xF3n de los datos pide el n\xFAmero del \xEDndice (-n o su nombre)");
  const short n = static_cast<short>(numero);
  if (!ConoceClaves(n))
    return Error("-d: la revisi\xF3n no conoce las claves del \xEDndice " + std::to_string(numero));
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  const ARCHIVOS_SYS* d = e ? BaseLib::Entrada(e->relacion < 0 ? -e->relacion : e->relacion) : nullptr;
  if (!d || d->EsIndice()) return Error("-d: el diccionario no da el archivo de datos del \xEDndice");
  VelDat dat(datos, d->longitud);
  if (dat.Abre(VelFil::ModoSoloLeer) != 0) return Error(std::string(datos) + ": no se puede abrir");
  VelIdx idx(path, static_cast<short>(k));
  if (idx.Abre(VelFil::ModoSoloLeer) != 0) {
    dat.Cierra(0);
    return Error(std::string(path) + ": no se puede abrir");
  }
  const Concordancia c = RevisaConcordancia(dat, idx, n);
  idx.Cierra(0);
  dat.Cierra(0);
  std::printf("datos     %s: %u registros, %ld vivos", plat::ToUtf8(datos).c_str(), c.registros, c.vivos);
  if (c.partidas > 0) std::printf(" y %ld partidas", c.partidas);
  std::printf("; %ld entradas recorridas\n", c.entradas);
  for (const std::string& p : c.problemas) std::printf("discorde  %s\n", plat::ToUtf8(p).c_str());
  if (c.fallas > static_cast<long>(c.problemas.size()))
    std::printf("discorde  y %ld m\xC3\xA1s\n", c.fallas - static_cast<long>(c.problemas.size()));
  std::printf("datos e \xC3\xADndice %s\n", c.ok() ? "concuerdan" : "NO CONCUERDAN");
  return c.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int k = 0;
  long numero = -1;
  bool entries = false;
  const char* path = nullptr;
  const char* datos = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUso, stdout);
      return 0;
    } else if (a == "-e") {
      entries = true;
    } else if ((a == "-k" || a == "-n") && i + 1 < argc) {
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0') return Uso(a + " " + argv[i] + ": no es un n\xFAmero");
      if (a == "-k") {
        if (!idx::ValidKeyLen(int(v))) return Uso("-k " + std::string(argv[i]) + ": la longitud va de 1 a 49");
        k = int(v);
      } else {
        numero = v;
      }
    } else if (a == "-k" || a == "-n") {
      return Uso(a + ": falta el n\xFAmero");
    } else if (a == "-d") {
      if (i + 1 >= argc) return Uso("-d: falta el archivo de datos");
      datos = argv[++i];
    } else if (a[0] == '-') {
      return Uso("opci\xF3n desconocida: " + a);
    } else if (path) {
      return Uso("sobra " + a + ": se revisa un solo \xED" "ndice");
    } else {
      path = argv[i];
    }
  }
  if (!path) return Uso("falta el archivo \xED" "ndice");
  if (!plat::Exists(path)) return Error(std::string(path) + ": no existe");
  if (datos && !plat::Exists(datos)) return Error(std::string(datos) + ": no existe");

  gexres::InstallProgramResources();
  VelApp app("gexdump", nullptr, nullptr, "", 0);
  if (k == 0 || datos) {
    if (!CargaDiccionario()) return Error("no se puede cargar el diccionario de archivos");
    if (numero >= 0) {
      k = LongitudDe(numero);
      if (k == 0) return Error("-n " + std::to_string(numero) + ": no es un \xED" "ndice del diccionario");
    } else {
      numero = NumeroPorNombre(path);
      if (numero < 0)
        return Uso(std::string(path) + ": el nombre no es el de un \xED" "ndice del diccionario; d\xE9 -k o -n");
      k = LongitudDe(numero);
    }
  }

  bool listed = false;
  idx::EntryFn list = [k, &listed](const unsigned char* key, uint32_t rec, uint32_t node) {
    if (!listed) std::printf("entradas (clave, registro, nodo):\n");
    listed = true;
    if (rec == 0)
      std::printf("  \"%s\"  borrada  nodo %u\n", Shown(key, k).c_str(), node);
    else
      std::printf("  \"%s\"  %u  nodo %u\n", Shown(key, k).c_str(), rec, node);
  };
  idx::IdxReport r = idx::CheckIndex(path, k, entries ? list : nullptr);
  if (!r.opened) {
    plat::FileCause cause;
    const int h = plat::FileOpen(path, plat::kDosRead | plat::kDosDenyNone, &cause);
    if (h == 0) return Error(std::string(path) + ": " + plat::TextoCausa(cause));
    plat::FileClose(h, &cause);
    return Error(std::string(path) + ": no se puede leer como \xED" "ndice (m\xE1s corto que su cabecera)");
  }
  const std::string file = plat::ToUtf8(path);
  std::printf("archivo   %s\n", file.c_str());
  if (numero >= 0) std::printf("diccionario \xC3\xADndice %ld\n", numero);
  std::printf("clave     %d bytes, a lo sumo %d entradas por nodo\n", k, idx::MaxEntries(k));
  std::printf("cabecera  \xC3\xBAltimo nodo %u, ra\xC3\xADz %u, marca %s\n", r.last, r.root,
              r.markerOk ? "correcta" : "err\xC3\xB3nea");
  std::printf("tama\xC3\xB1o    %llu nodos de 1024 bytes, cabecera incluida\n", (unsigned long long)r.fileNodes);
  std::printf("\xC3\xA1rbol     %zu nivel%s\n", r.levels.size(), r.levels.size() == 1 ? "" : "es");
  for (size_t i = 0; i < r.levels.size(); ++i)
    std::printf("  nivel %-3zu %10llu nodos %12llu entradas\n", i + 1, (unsigned long long)r.levels[i].nodes,
                (unsigned long long)r.levels[i].entries);
  std::printf("entradas  %llu vivas, %llu borradas\n", (unsigned long long)r.live, (unsigned long long)r.deleted);
  if (r.trailing && r.last < r.fileNodes)
    std::printf("sobrante  %llu bytes tras el \xC3\xBAltimo nodo completo, fuera del \xC3\xA1rbol\n",
                (unsigned long long)r.trailing);
  if (r.unreachableNodes)
    std::printf("perdidos  %llu nodos que no se alcanzan, con %llu entradas vivas\n",
                (unsigned long long)r.unreachableNodes, (unsigned long long)r.unreachableLive);
  for (const std::string& e : r.errors) std::printf("da\xC3\xB1" "ado     %s\n", plat::ToUtf8(e).c_str());
  std::printf("revisi\xC3\xB3n  %s\n", r.Ok() ? "sano" : "DA\xC3\x91" "ADO");
  if (!datos) return r.Ok() ? 0 : 1;
  const int concuerda = Concuerda(datos, path, numero, k);
  return concuerda == 2 ? 2 : (r.Ok() && concuerda == 0 ? 0 : 1);
}

// Moving a company between native files and engine tables.
#include "tools/gexmigra/migra.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "base/base_lib.h"
#include "base/motor/codec.h"
#include "base/motor/descripciones.h"
#include "base/motor/vel_dat_bde.h"
#include "base/motor/vel_idx_bde.h"
#include "base/motor/vel_idx_masc_bde.h"
#include "base/texts.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "company/llaves.h"
#include "company/lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "platform/atomic_file.h"
#include "platform/file_handle.h"
#include "platform/folder.h"
#include "platform/path.h"
#include "platform/profile.h"

namespace gexmigra {
namespace {

namespace arch = gex::arch;
namespace ind = gex::ind;
// Copies a company's data between native files and engine tables, and checks beforehand that
// nothing would be lost. Revisa reads each native file and its indexes and collects problems in
// Informe; AMotor starts with that check, switches the dictionary entries to the engine kind,
// copies and verifies file by file, and saves the configuration last. ANativo goes the other way
// into a separate folder and leaves the configuration alone. The BaseLib dictionary is shared
// state: names and file objects follow an entry's current kind, so native paths must be taken
// while the kind is native. AMotor stops at the first file that fails, while Revisa and ANativo go
// on to the next one.
constexpr int kMaxProblemas = 20;  // per file: the first ones tell enough
constexpr int kLonMascaraNativa = 11;

// These three indexes have no key expression that this code can use, so each step over indexes
// branches on this test and copies their stored entries instead of computing keys from the record.
bool EsMascara(short n) { return n == ind::kClim || n == ind::kProm || n == ind::kInvm; }
// The files that mix two record layouts, header and line. Descripcion::De tells them apart record
// by record.
bool EsDocumentos(short n) { return n == arch::kFact || n == arch::kComp; }

std::string Texto(const char* formato, ...) __attribute__((format(printf, 1, 2)));
std::string Texto(const char* formato, ...) {
  // Longer messages are cut at 511 characters, since vsnprintf never writes past buf and still
  // ends it with a NUL.
  char buf[512];
  va_list ap;
  va_start(ap, formato);
  std::vsnprintf(buf, sizeof buf, formato, ap);
  va_end(ap);
  return buf;
}

// Names the files of the company (no file opened).
struct Nombres {
  // Built from a list that holds nothing but the end mark, so it serves purely to form names. Both
  // methods give the name for the entry's kind at the moment of the call; a name needed later must
  // be saved before PonTipo changes that kind.
  LstVelFil lista{kNinguno};
  static constexpr short kNinguno[] = {VelLstVelFil::kFinLista};
  std::string Ruta(short n) {
    char ruta[kLongRuta] = "";
    lista.IniNameArch(ruta, static_cast<unsigned short>(n));
    return ruta;
  }
  std::string Archivo(short n) {
    char nombre[kLongNomArch] = "";
    lista.NombreSinRuta(nombre, n);
    return nombre;
  }
};

// The indexes of data file n (mask indexes included).
std::vector<short> IndicesDe(short n) {
  // Goes through the whole dictionary, because a data file's entry doesn't list its indexes; each
  // index points to its data file through ArchivoDe. The result is in ascending file number and is
  // empty when there are none.
  std::vector<short> out;
  for (short i = 0; i < BaseLib::TotArchs; ++i) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(i);
    if (e && e->EsIndice() && BaseLib::ArchivoDe(i) == n) out.push_back(i);
  }
  return out;
}

// The numbers of a file list of data file n with its indexes, ended.
std::vector<short> ListaConIndices(short n) {
  // LstVelFil takes a bare pointer and no length, so the end mark must stay last.
  std::vector<short> out = IndicesDe(n);
  out.push_back(n);
  out.push_back(VelLstVelFil::kFinLista);
  return out;
}

// The fields of data file n: for the document files, those of the header
// (first) and of the lines.
struct Descripcion {
  // For files other than the document ones partidas stays empty and cabecera describes each
  // record.
  std::vector<motor::CampoBDE> cabecera, partidas;
  const std::vector<motor::CampoBDE>& De(const unsigned char* reg, short n) const {
    // The first byte of a document record marks it as a line. reg must therefore hold a record
    // already read, with at least one byte.
    return EsDocumentos(n) && reg[0] == VelDatBDECabPar::kMarcaPartida ? partidas : cabecera;
  }
};

bool LeeDescripcion(short n, Descripcion& d) {
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e) return false;
  // An ordinary file's idCampos names its field table directly. A document file's idCampos names a
  // compound that must resolve to exactly two tables, header first and lines second; any other
  // count is refused, because De could not choose between them.
  if (!EsDocumentos(n)) return motor::CamposDeTabla(e->idCampos, d.cabecera);
  std::vector<std::uint16_t> ids;
  return motor::IdsCompuestos(e->idCampos, ids) && ids.size() == 2 &&
         motor::CamposDeTabla(static_cast<short>(ids[0]), d.cabecera) &&
         motor::CamposDeTabla(static_cast<short>(ids[1]), d.partidas);
}

bool EnBlanco(const unsigned char* reg, int lon) {
  // A blank record is all spaces. A single other byte, even a NUL, makes it count as live.
  for (int i = 0; i < lon; ++i)
    if (reg[i] != ' ') return false;
  return true;
}

// The key parts of index i whose native bytes are those of the engine key:
// texts, dates and one-byte numbers; false when some part is not.
bool Comparable(const std::vector<int>& partes, const std::vector<motor::CampoBDE>& campos) {
  for (int p : partes) {
    // The record number is a part with no field behind it, so it must be ruled out before p is
    // used as a position in campos. An empty partes gives true, so a caller that can't accept that
    // has to test for it.
    if (p == motor::kParteNumReg) return false;
    const motor::CampoBDE& c = campos[static_cast<std::size_t>(p)];
    motor::TipoColumna t;
    motor::ColumnaDeCampo(c.tipo, t);
    // A one-byte integer passes and a two-byte one fails, as does a real of any length. For those
    // the engine key can't be compared byte by byte with the native key, nor the two walks
    // expected to agree.
    if (t == motor::TipoColumna::kReal || ((t == motor::TipoColumna::kEntero16 || t == motor::TipoColumna::kEntero32 ||
                                            t == motor::TipoColumna::kEntero64) && c.longitud != 1))
      return false;
  }
  return true;
}

// The engine key of a native record for the parts.
std::string ClaveDe(const std::vector<int>& partes, const std::vector<motor::CampoBDE>& campos,
                    const unsigned char* reg, int lon, unsigned numero) {
  // The record becomes a row first, and its number is added by hand because the record's bytes
  // don't carry it. The parts then pick their columns from that row, into a buffer sized
  // beforehand by LongitudClave. campos must be the same list that partes was resolved against.
  motor::Fila f;
  motor::RegistroAFila(campos, reg, lon, f);
  f.numReg = numero;
  std::string clave(static_cast<std::size_t>(motor::LongitudClave(partes, campos)), '\0');
  motor::FilaAClave(partes, campos, f, reinterpret_cast<unsigned char*>(clave.data()));
  return clave;
}

// The native key of record numero for index i. The native movement index
// numbers the movements of each product and warehouse (five digits after
// them, in record order: secuencia), where the engine's index has the
// record number.
std::string ClaveNativa(short i, const std::vector<int>& partes, const std::vector<motor::CampoBDE>& campos,
                        const unsigned char* reg, int lon, unsigned numero, long secuencia) {
  // The product and warehouse take the first 17 characters and the sequence the next five:
  // sequence 7 gives "00007" from position 17. The remainder keeps the number within five digits.
  const ARCHIVOS_SYS* e = BaseLib::Entrada(i);
  if (i == ind::kMinv) {
    char llave[kLonLlaveMovin + 1] = {};
    llave_minv(llave, reinterpret_cast<const char*>(reg), 0);
    std::snprintf(llave + 17, sizeof llave - 17, "%05ld", secuencia % 100000);
    return std::string(llave, static_cast<std::size_t>(e->longitud));
  }
  // Other indexes use the engine key, padded with NULs or cut to the native key length, so the
  // string always has the bytes that the native index reads.
  std::string c = ClaveDe(partes, campos, reg, lon, numero);
  c.resize(static_cast<std::size_t>(e->longitud), '\0');
  return c;
}

// A zeroed record buffer of at least 8 bytes, whatever the record length. The control record's
// first four bytes are read as a number and AMotor compares its first eight, so a shorter record
// must not shrink the buffer below that.
class Registro {
 public:
  explicit Registro(std::size_t n) : b_(n > 8 ? n : 8, 0) {}
  unsigned char* data() { return b_.data(); }
  std::size_t size() const { return b_.size(); }

 private:
  std::vector<unsigned char> b_;
};

// Checks one native data file with its indexes.
void RevisaArchivo(short n, Nombres& nombres, Informe& inf, const Opciones& o) {
  const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
  const std::string archivo = nombres.Archivo(n);
  int cuenta = 0;
  auto problema = [&](const std::string& t) {
    // The counter goes on past the limit but nothing more is stored. The first problem of a file
    // is always kept, so the limit can shorten the report without hiding that the file failed.
    if (cuenta++ < kMaxProblemas) inf.problemas.push_back(archivo + ": " + t);
  };
  Descripcion d;
  if (!LeeDescripcion(n, d)) return problema("sin descripci\xF3n de campos");
  VelDat dat(nombres.Ruta(n).c_str(), e.longitud);
  // Exclusive mode keeps the file from changing between the pass over the records and the pass
  // over the indexes, which relies on what the first one found.
  if (dat.Abre(VelFil::ModoPrivado) != 0) return problema("no se puede abrir en exclusiva");
  const int lon = e.longitud;
  Registro reg(static_cast<std::size_t>(lon));
  if (dat.Lee(0, reg.data()) != 0) return problema("no se puede leer el registro de control");
  // The control record, number 0, begins with the number of the last record as a little-endian
  // 32-bit value; data records run from 1 to that number.
  const std::uint32_t ultimo = GetU32le(reg.data());

  // Engine keys of the unique indexes, to find duplicates.
  struct Unico {
    // One unique index: its file number, its key parts, and the keys met so far.
    short i;
    std::vector<int> partes;
    std::set<std::string> vistas;
  };
  std::vector<Unico> unicos;
  for (short i : IndicesDe(n)) {
    const ARCHIVOS_SYS* x = BaseLib::Entrada(i);
    // A negative relacion marks an index without duplicates; the same test chooses between VelIdx
    // and VelIdxDup further on. An index whose expression yields no parts is left out, as no key
    // could be built for it.
    if (!EsMascara(i) && x->relacion < 0) {
      auto partes = motor::PartesDeExpresion(x->llave ? x->llave : "", d.cabecera);
      if (!partes.empty()) unicos.push_back({i, std::move(partes), {}});
    }
  }
  // Indexed by record number, hence one more than the last. The sum is done in 64 bits so that the
  // largest 32-bit number doesn't wrap to 0. Position 0, the control record, stays false, so an
  // index entry pointing there is reported.
  std::vector<bool> vivo(ultimo + 1ull, false);
  for (std::uint32_t r = 1; r <= ultimo; ++r) {
    if (o.progreso && (r % 1024 == 0 || r == ultimo)) o.progreso(archivo, static_cast<long>(r), static_cast<long>(ultimo));
    // An unreadable record is reported and stays marked as not live, so index entries that point
    // to it are reported too.
    if (dat.Lee(r, reg.data()) != 0) {
      problema(Texto("registro %u: no se puede leer", r));
      continue;
    }
    if (EnBlanco(reg.data(), lon)) continue;
    vivo[r] = true;
    const auto& campos = d.De(reg.data(), n);
    // Marks the bytes that some field describes. What no field covers has no column to go to, so a
    // nonzero byte there would be lost in the table.
    std::vector<bool> cubierto(static_cast<std::size_t>(lon), false);
    for (const motor::CampoBDE& c : campos) {
      for (int k = c.offset; k < c.offset + c.longitud && k < lon; ++k) cubierto[static_cast<std::size_t>(k)] = true;
      // A field that runs past the end of the record has its bytes inside marked as covered, but
      // its value is not read, since that would go beyond the record.
      if (c.offset + c.longitud > lon) continue;
      const unsigned char* p = reg.data() + c.offset;
      motor::TipoColumna t;
      motor::ColumnaDeCampo(c.tipo, t);
      motor::Valor v;
      if (motor::CampoAValor(c, p, v) != motor::kOk) {
        problema(Texto("registro %u, campo %s: valor que no se puede guardar (NaN)", r, c.nombre.c_str()));
      } else if (t == motor::TipoColumna::kTexto || t == motor::TipoColumna::kMemo) {
        // A text may end in a run of NULs, but nothing may follow the run: "AB" and four NULs
        // passes, while "AB", a NUL and "C" is reported. A space after the NUL counts as well.
        const void* nul = std::memchr(p, 0, static_cast<std::size_t>(c.longitud));
        if (nul) {
          const auto* q = static_cast<const unsigned char*>(nul);
          for (; q < p + c.longitud && *q == 0; ++q) {
          }
          if (q < p + c.longitud)
            problema(Texto("registro %u, campo %s: bytes despu\xE9s del NUL", r, c.nombre.c_str()));
        }
      }
    }
    for (int k = 0; k < lon; ++k)
      if (!cubierto[static_cast<std::size_t>(k)] && reg.data()[k] != 0) {
        // One message per record is enough, so the scan stops at the first such byte.
        problema(Texto("registro %u: bytes fuera de la descripci\xF3n (el registro es m\xE1s largo que su "
                       "descripci\xF3n)", r));
        break;
      }
    // Compares addresses, not contents: the key parts were resolved against the header fields, so
    // document lines take no part in the duplicate check.
    if (&campos == &d.cabecera)
      for (Unico& u : unicos) {
        // Two records clash when their engine keys are equal. insert says so by returning false,
        // and the record reported is the later one.
        const std::string k = ClaveDe(u.partes, d.cabecera, reg.data(), lon, r);
        if (!u.vistas.insert(k).second)
          problema(Texto("registro %u: clave repetida en el \xEDndice \xFAnico %s", r, BaseLib::Entrada(u.i)->nombre));
      }
  }
  // Index entries: each must point at a live record, with the record's key.
  for (short i : IndicesDe(n)) {
    const ARCHIVOS_SYS* x = BaseLib::Entrada(i);
    std::unique_ptr<VelIdx> idx(EsMascara(i) || x->relacion < 0
                                    ? new VelIdx(nombres.Ruta(i).c_str(), x->longitud)
                                    : new VelIdxDup(nombres.Ruta(i).c_str(), x->longitud));
    // A missing index file is not a problem in this check; one that exists and can't be opened is.
    if (!plat::FileExists(nombres.Ruta(i))) continue;
    if (idx->Abre(VelFil::ModoSoloLeer) != 0) {
      problema(Texto("no se puede abrir el \xEDndice %s", nombres.Archivo(i).c_str()));
      continue;
    }
    // Mask indexes get no parts, so their entries are checked just for pointing at a live record
    // and not for their key.
    const auto partes = EsMascara(i) ? std::vector<int>{} : motor::PartesDeExpresion(x->llave ? x->llave : "", d.cabecera);
    const bool comparable = !partes.empty() && Comparable(partes, d.cabecera);
    unsigned r = 0;
    while (idx->Mueve(r, 1)) {
      // The range test must come first: it keeps a damaged entry from reading outside vivo.
      if (r > ultimo || !vivo[r]) {
        problema(Texto("\xEDndice %s: una entrada apunta al registro en blanco %u", x->nombre, r));
        continue;
      }
      if (!comparable) continue;
      if (dat.Lee(r, reg.data()) != 0) continue;
      const std::string k = ClaveDe(partes, d.cabecera, reg.data(), lon, r);
      // After Mueve, X_aixx holds the key of the entry just reached. The comparison covers the
      // shorter of the two lengths, since the native key may be longer or shorter than the
      // engine's.
      if (std::memcmp(k.data(), VelFil::X_aixx, std::min<std::size_t>(k.size(), static_cast<std::size_t>(x->longitud))) != 0)
        problema(Texto("\xEDndice %s: la clave de la entrada del registro %u no es la del registro", x->nombre, r));
    }
    idx->Cierra(0);
  }
  dat.Cierra(0);
}

// Sets the kind (and, when given, the folder) of data file n and its indexes.
void PonTipo(short n, short tipo, const std::string& carpeta) {
  // A data file and its indexes change together, so that no index is looked up as native while its
  // data file is a table. An empty carpeta leaves the folders as they are.
  std::vector<short> todas = IndicesDe(n);
  todas.push_back(n);
  for (short i : todas) {
    ARCHIVOS_SYS* e = BaseLib::Entrada(i);
    e->tipo = static_cast<unsigned char>(tipo);
    if (!carpeta.empty()) {
      VelFarFree(e->dirPropio);
      e->dirPropio = VelStrDup(carpeta.c_str());
      // dir points to a pointer, not to a text. It is aimed at the entry's own copy, which
      // replaces the one just freed.
      e->dir = &e->dirPropio;
    }
  }
}

// What AMotor keeps of an entry before changing it. dirPropio is the bare pointer, not a copy of
// the text: deshaz compares it to see whether the folder changed and doesn't read through it.
struct Estado {
  unsigned char tipo;
  char* dirPropio;
};

// The records of an index walk, forward or backward.
template <class Idx>
std::vector<unsigned> Recorre(Idx& idx, short dir) {
  // Collects record numbers in the order of the walk until Mueve returns false. dir is 1 forward
  // and 0 backward; an empty index gives an empty vector.
  std::vector<unsigned> out;
  unsigned r = 0;
  while (idx.Mueve(r, dir)) out.push_back(r);
  return out;
}

// Copies a file whole; false when it cannot be read or the copy written.
std::string Carpeta(std::string c) {
  // "datos" becomes "datos/" and "datos/" stays the same. Empty stays empty, which PonTipo takes
  // as keeping each entry's folder.
  if (!c.empty() && !plat::EndsWithSep(c)) c += '/';
  return c;
}

}  // namespace

// Accepts the name of one of the two table kinds, or an alias that the engine knows. Choosing a
// kind clears any earlier alias, so AMotor never sees both. When it returns false, o has not been
// touched.
bool LeeTipo(const std::string& texto, Opciones& o) {
  char buf[kLongValorIni];
  if (texto.empty() || texto.size() >= sizeof buf) return false;
  std::snprintf(buf, sizeof buf, "%s", texto.c_str());
  const short t = BaseLib::DameTipoArchInt(buf);
  if (t == kTipoParadox || t == kTipoDbase) {
    o.tipo = t;
    o.alias.clear();
    return true;
  }
  char driver[64];
  // The name is validated before the engine is asked about it. The driver is discarded; the call
  // serves to find out whether the alias exists.
  if (!motor::NombreValido(texto) || !BaseLib::MotorBDE().TipoAlias(texto.c_str(), driver, sizeof driver))
    return false;
  o.tipo = kTipoOtroMotor;
  o.alias = texto;
  return true;
}

// A list given by the user is returned as it came, with no filter, so callers must check each
// number themselves. Otherwise the dictionary is filtered by kind, and native files that don't
// exist on disk are skipped, as there is nothing to copy from them.
std::vector<short> ArchivosDeEmpresa(const Opciones& o, bool deMotor) {
  if (!o.archivos.empty()) return o.archivos;
  std::vector<short> out;
  Nombres nombres;
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    if (!e || e->EsIndice() || e->idCampos == 0 || n == arch::kUsuarios || n == arch::kEmpresas) continue;
    if (deMotor ? e->tipo < kTipoParadox : e->tipo != kTipoNativo) continue;
    if (!deMotor && !plat::FileExists(nombres.Ruta(n))) continue;
    out.push_back(n);
  }
  return out;
}

bool Revisa(const Opciones& o, Informe& inf) {
  Nombres nombres;
  for (short n : ArchivosDeEmpresa(o, false)) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    // Repeats the filter of ArchivosDeEmpresa because an explicit list skips it. Each rejected
    // number is reported and the rest are still checked, so one run shows all the files with
    // problems.
    if (!e || e->EsIndice() || e->idCampos == 0 || n == arch::kUsuarios || n == arch::kEmpresas) {
      inf.problemas.push_back(Texto("%d: no es un archivo de datos de la empresa", n));
      continue;
    }
    if (e->tipo != kTipoNativo) {
      inf.problemas.push_back(Texto("%s: ya es una tabla de base de datos", e->nombre));
      continue;
    }
    RevisaArchivo(n, nombres, inf, o);
  }
  return inf.ok();
}

bool AMotor(const Opciones& o, Informe& inf) {
  // An engine reached by alias needs the alias itself, because it becomes the folder part of the
  // table names.
  if (o.tipo != kTipoParadox && o.tipo != kTipoDbase && (o.tipo != kTipoOtroMotor || o.alias.empty())) {
    inf.problemas.push_back("tipo de base de datos no disponible");
    return false;
  }
  // Nothing has been changed yet at this point: a failed check or a simulation ends here, with the
  // dictionary and the disk as they were.
  if (!Revisa(o, inf) || o.simula) return inf.ok();
  const std::vector<short> archivos = ArchivosDeEmpresa(o, false);
  Nombres nombres;
  // The native names, before the entries change kind.
  std::vector<std::string> rutasNativas(static_cast<std::size_t>(BaseLib::TotArchs));
  for (short n = 0; n < BaseLib::TotArchs; ++n) rutasNativas[static_cast<std::size_t>(n)] = nombres.Ruta(n);
  std::vector<Estado> antes(static_cast<std::size_t>(BaseLib::TotArchs));
  for (short n = 0; n < BaseLib::TotArchs; ++n)
    antes[static_cast<std::size_t>(n)] = {BaseLib::Entrada(n)->tipo, BaseLib::Entrada(n)->dirPropio};
  // A server alias is the tables' "folder": the alias and a separator.
  const std::string destino = o.tipo == kTipoOtroMotor ? o.alias + "/"
                              : o.destino.empty()      ? std::string()
                                                       : Carpeta(o.destino);
  for (short n : archivos) PonTipo(n, o.tipo, destino);
  auto deshaz = [&] {
    // The dictionary as it was: the company keeps its native files.
    for (short n = 0; n < BaseLib::TotArchs; ++n) {
      // Puts the saved kind back. An entry whose folder pointer changed drops its own text and
      // uses the shared BaseLib::subdir again. Tables already created are not removed here.
      ARCHIVOS_SYS* e = BaseLib::Entrada(n);
      e->tipo = antes[static_cast<std::size_t>(n)].tipo;
      if (e->dirPropio != antes[static_cast<std::size_t>(n)].dirPropio) {
        VelFarFree(e->dirPropio);
        e->dirPropio = nullptr;
        e->dir = &BaseLib::subdir;
      }
    }
    return false;
  };

  for (short n : archivos) {
    const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
    const std::string archivo = nombres.Archivo(n);
    const std::vector<short> numeros = ListaConIndices(n);
    LstVelFil lista(numeros.data());
    auto* tabla = dynamic_cast<VelDatBDE*>(lista.CreaArchivos(n));
    if (!tabla || !tabla->Usable() || !tabla->GetBase()) {
      inf.problemas.push_back(archivo + ": no se puede crear la tabla");
      return deshaz();
    }
    // An existing table is never overwritten; the run stops before anything is written to it.
    if (tabla->ExisteArchivo()) {
      inf.problemas.push_back(archivo + ": la tabla " + tabla->GetTableName() + " ya existe");
      return deshaz();
    }
    VelDat fuente(rutasNativas[static_cast<std::size_t>(n)].c_str(), e.longitud);
    if (fuente.Abre(VelFil::ModoPrivado) != 0) {
      inf.problemas.push_back(archivo + ": no se puede abrir en exclusiva");
      return deshaz();
    }
    const int lon = e.longitud;
    Registro reg(static_cast<std::size_t>(lon)), otro(static_cast<std::size_t>(lon));
    if (tabla->Crea(VelFil::ModoCrear) != 0 || tabla->Abre(VelFil::ModoPrivado) != 0 ||
        fuente.Lee(0, reg.data()) != 0) {
      inf.problemas.push_back(archivo + ": no se puede crear la tabla " + tabla->GetTableName());
      return deshaz();
    }
    const std::uint32_t ultimo = GetU32le(reg.data());
    std::shared_ptr<motor::Base> base = tabla->GetBase();
    // Records, control record, masks and indexes of one file go into a single transaction, so a
    // failure halfway leaves none of its rows confirmed.
    bool ok = base->Comienza() == motor::kOk;
    long copiados = 0;
    for (std::uint32_t r = 1; ok && r <= ultimo; ++r) {
      if (o.progreso && (r % 1024 == 0 || r == ultimo)) o.progreso(archivo, static_cast<long>(r), static_cast<long>(ultimo));
      ok = fuente.Lee(r, reg.data()) == 0;
      // Blank records are not written, yet they keep their number: with records 1 and 3 live and 2
      // blank, the table gets rows 1 and 3. The verification still reads number 2 and expects the
      // table to return spaces for it.
      if (ok && !EnBlanco(reg.data(), lon)) {
        ok = tabla->Esc(r, reg.data()) == 0;
        ++copiados;
      }
    }
    // The loop has reused the buffer, so the control record is read again. It is written after the
    // records so that the source's own values are the last ones stored.
    ok = ok && fuente.Lee(0, reg.data()) == 0 && tabla->Esc(0, reg.data()) == 0;
    // The indexes, and the mask pairs of the name search.
    for (short i : IndicesDe(n)) {
      const ARCHIVOS_SYS* x = BaseLib::Entrada(i);
      if (!ok) break;
      if (EsMascara(i)) {
        VelIdx nativo(rutasNativas[static_cast<std::size_t>(i)].c_str(), x->longitud);
        if (!plat::FileExists(rutasNativas[static_cast<std::size_t>(i)])) continue;
        // Mask entries can't be recomputed from a key expression, so they are copied one by one
        // from the native index: Mueve leaves the key in X_aixx and Alta, which returns 0 on
        // failure, adds it with the same record number.
        VelIdxMascBDE masc(nombres.Ruta(i).c_str(), o.tipo, kLonMascaraNativa, 0);
        ok = nativo.Abre(VelFil::ModoSoloLeer) == 0 && masc.Crea(VelFil::ModoCrear) == 0 &&
             masc.Abre(VelFil::ModoCompartido) == 0;
        unsigned r = 0;
        while (ok && nativo.Mueve(r, 1)) ok = masc.Alta(VelFil::X_aixx, r) != 0;
        nativo.Cierra(0);
        masc.Cierra(0);
        continue;
      }
      if (!x->llave || !*x->llave) continue;
      VelFil* idx = lista.CreaArchivos(i);
      // No entries are added one by one here, unlike for the masks. The index is created once the
      // rows are in the table, so this must stay after the copy loop.
      ok = idx && idx->Crea(VelFil::ModoCrear) == 0;
    }
    // On failure the comma expression undoes the transaction and yields false, so both outcomes
    // end it before the tables are closed.
    const bool confirmado = ok ? base->Confirma() == motor::kOk : (base->Deshace(), false);
    inf.registros += copiados;
    if (!confirmado) {
      inf.problemas.push_back(archivo + ": la copia a la tabla " + tabla->GetTableName() + " fall\xF3");
      fuente.Cierra(0);
      lista.CierraTodo(nullptr);
      return deshaz();
    }

    // Verification: every record, the control record and every walk.
    tabla->Cierra(0);
    // Closed and opened again after the confirmation, so the comparison reads the table afresh and
    // not through the handle that wrote it.
    if (tabla->Abre(VelFil::ModoCompartido) != 0) ok = false;
    for (std::uint32_t r = 0; ok && r <= ultimo; ++r) {
      ok = fuente.Lee(r, reg.data()) == 0 && tabla->Lee(r, otro.data()) == 0;
      if (ok && r == 0) {
        // The control fields: the number of the last record and the last key.
        ok = std::memcmp(reg.data(), otro.data(), 8) == 0;
      } else if (ok) {
        ok = std::memcmp(reg.data(), otro.data(), static_cast<std::size_t>(lon)) == 0;
      }
      // The loop ends at the first difference, so at most one record is named per file.
      if (!ok) inf.problemas.push_back(Texto("%s: el registro %u no se lee igual de la tabla", archivo.c_str(), r));
    }
    for (short i : IndicesDe(n)) {
      if (!ok) break;
      const ARCHIVOS_SYS* x = BaseLib::Entrada(i);
      if (EsMascara(i)) {
        if (!plat::FileExists(rutasNativas[static_cast<std::size_t>(i)])) continue;
        VelIdx nativo(rutasNativas[static_cast<std::size_t>(i)].c_str(), x->longitud);
        VelIdxMascBDE masc(nombres.Ruta(i).c_str(), o.tipo, kLonMascaraNativa, 0);
        ok = nativo.Abre(VelFil::ModoSoloLeer) == 0 && masc.Abre(VelFil::ModoCompartido) == 0;
        const auto a = ok ? Recorre(nativo, 1) : std::vector<unsigned>{};
        const auto b = ok ? Recorre(masc, 1) : std::vector<unsigned>{};
        auto c = ok ? Recorre(masc, 0) : std::vector<unsigned>{};
        std::reverse(c.begin(), c.end());
        // If the native walk is 3, 7, 5, the table must give 3, 7, 5 forward and 5, 7, 3 backward;
        // the latter, reversed, matches. This catches missing entries as well as a different
        // order.
        ok = ok && a == b && b == c;
        if (!ok) inf.problemas.push_back(Texto("%s: el \xEDndice %s no se recorre igual", archivo.c_str(), x->nombre));
        continue;
      }
      auto* idx = dynamic_cast<VelIdxBDE*>(lista.SacaLst(static_cast<unsigned short>(i)));
      if (!idx) continue;
      const auto a = Recorre(*idx, 1);
      auto b = Recorre(*idx, 0);
      std::reverse(b.begin(), b.end());
      ok = a == b;
      // The two directions of the engine index must agree in any case. The native walk is compared
      // just where Comparable holds, since other key types may order differently without anything
      // being lost.
      if (ok && Comparable(idx->Partes(), tabla->Campos()) && plat::FileExists(rutasNativas[static_cast<std::size_t>(i)])) {
        std::unique_ptr<VelIdx> nativo(x->relacion < 0
                                           ? new VelIdx(rutasNativas[static_cast<std::size_t>(i)].c_str(), x->longitud)
                                           : new VelIdxDup(rutasNativas[static_cast<std::size_t>(i)].c_str(), x->longitud));
        ok = nativo->Abre(VelFil::ModoSoloLeer) == 0 && Recorre(*nativo, 1) == a;
        nativo->Cierra(0);
      }
      if (!ok) inf.problemas.push_back(Texto("%s: el \xEDndice %s no se recorre igual", archivo.c_str(), x->nombre));
    }
    fuente.Cierra(0);
    lista.CierraTodo(nullptr);
    if (!ok) return deshaz();
    // Reached after the file has been copied, confirmed and verified. The native file is left in
    // place.
    inf.movidos.push_back(n);
  }

  // Only now the configuration: a copy of the old one first.
  char config[kLongRuta];
  // Until here the new kinds live in memory alone, so a failure in any file leaves the saved
  // configuration describing the native files. Saving it earlier could point the company at tables
  // that were not finished.
  if (!BaseLib::NombreConfig(config, sizeof config)) {
    inf.problemas.push_back("no se puede formar el nombre de la configuraci\xF3n de la empresa");
    return deshaz();
  }
  if (plat::FileExists(config)) {
    const std::string copia = std::string(config) + ".ant";
    // Without a good copy the old configuration is not replaced. If there was none, there is
    // nothing to keep.
    if (!plat::CopyWholeFile(config, copia)) {
      inf.problemas.push_back(std::string("no se puede guardar la copia ") + copia);
      return deshaz();
    }
  }
  if (!BaseLib::GuardaConfig()) {
    inf.problemas.push_back(std::string("no se puede escribir la configuraci\xF3n ") + config);
    return false;
  }
  return true;
}

bool ANativo(const Opciones& o, Informe& inf) {
  // The destination is required, as the native files are written apart from the tables and the
  // dictionary goes on describing the tables.
  if (o.destino.empty()) {
    inf.problemas.push_back("falta la carpeta de destino (--destino)");
    return false;
  }
  const std::string destino = Carpeta(o.destino);
  if (!plat::Exists(destino) && !plat::MakeFolder(destino)) {
    inf.problemas.push_back("no se puede crear la carpeta " + destino);
    return false;
  }
  Nombres nombres;
  for (short n : ArchivosDeEmpresa(o, true)) {
    ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
    // An explicit list may name indexes or files that are still native; they are reported and the
    // others go on.
    if (e.EsIndice() || e.tipo < kTipoParadox) {
      inf.problemas.push_back(Texto("%s: no es una tabla de base de datos", e.nombre));
      continue;
    }
    const std::string archivo = nombres.Archivo(n);
    Descripcion d;
    const std::vector<short> numeros = ListaConIndices(n);
    LstVelFil lista(numeros.data());
    auto* tabla = dynamic_cast<VelDatBDE*>(lista.CreaArchivos(n));
    if (!LeeDescripcion(n, d) || !tabla || !tabla->ExisteArchivo() || tabla->Abre(VelFil::ModoPrivado) != 0) {
      inf.problemas.push_back(archivo + ": no se puede abrir la tabla en exclusiva");
      continue;
    }
    // The native names, in the new folder.
    auto rutaNativa = [&](short i) {
      ARCHIVOS_SYS* x = BaseLib::Entrada(i);
      const unsigned char tipo = x->tipo;
      // The name depends on the entry's kind, so the entry is made native just while the name is
      // formed and then restored. The table and its indexes are still in use through that same
      // entry, so the kind must not stay changed.
      x->tipo = kTipoNativo;
      const std::string nombre = nombres.Archivo(i);
      x->tipo = tipo;
      return destino + nombre;
    };
    const std::string ruta = rutaNativa(n);
    // A native file already in the destination is left untouched and its table is skipped.
    if (plat::Exists(ruta)) {
      inf.problemas.push_back(ruta + " ya existe");
      continue;
    }
    const int lon = e.longitud;
    Registro reg(static_cast<std::size_t>(lon)), otro(static_cast<std::size_t>(lon));
    VelDat dat(ruta.c_str(), e.longitud);
    bool ok = tabla->Lee(0, reg.data()) == 0 && dat.Crea(VelFil::ModoPrivado) == 0;
    const std::uint32_t ultimo = GetU32le(reg.data());
    std::vector<bool> vivo(ultimo + 1ull, false);
    for (std::uint32_t r = 1; ok && r <= ultimo; ++r) {
      if (o.progreso && (r % 1024 == 0 || r == ultimo)) o.progreso(archivo, static_cast<long>(r), static_cast<long>(ultimo));
      // Blank records are written too, unlike in AMotor: a native record's place is its number, so
      // leaving one out would leave a gap. They are not added to the count of records.
      ok = tabla->Lee(r, reg.data()) == 0 && dat.Esc(r, reg.data()) == 0;
      vivo[r] = ok && !EnBlanco(reg.data(), lon);
      if (vivo[r]) ++inf.registros;
    }
    ok = ok && tabla->Lee(0, reg.data()) == 0 && dat.Esc(0, reg.data()) == 0;
    // Indexes: the engine walk gives the records each holds; they are added
    // in record order, as the records were written.
    for (short i : IndicesDe(n)) {
      if (!ok) break;
      const ARCHIVOS_SYS* x = BaseLib::Entrada(i);
      const std::string rutaIdx = rutaNativa(i);
      std::vector<std::pair<unsigned, std::string>> entradas;
      if (EsMascara(i)) {
        VelIdxMascBDE masc(nombres.Ruta(i).c_str(), e.tipo, kLonMascaraNativa, 0);
        if (!masc.ExisteArchivo()) continue;
        ok = masc.Abre(VelFil::ModoCompartido) == 0;
        unsigned r = 0;
        while (ok && masc.Mueve(r, 1)) {
          char k[kLonMascaraNativa + 1];
          // Rebuilds the native mask key of 11 characters: four of mask and seven digits of record
          // number. Mask "JUAN" with record 42 gives "JUAN0000042".
          std::snprintf(k, sizeof k, "%.4s%07u", VelFil::X_aixx, r);
          entradas.emplace_back(r, std::string(k, kLonMascaraNativa));
        }
        masc.Cierra(0);
      } else {
        auto* idx = dynamic_cast<VelIdxBDE*>(lista.CreaArchivos(i));
        if (!idx || !x->llave || !*x->llave) continue;
        const auto registros = Recorre(*idx, 1);
        std::string grupo;
        long secuencia = 0;
        for (unsigned r : registros) {
          ok = ok && dat.Lee(r, reg.data()) == 0;
          // Movements of one product and warehouse follow each other in the walk.
          char llave[kLonLlaveMovin + 1] = {};
          llave_minv(llave, reinterpret_cast<const char*>(reg.data()), 0);
          const std::string este(llave, 17);  // product and warehouse
          // Restarts at 1 when the product and warehouse change. If the walk gives records 4 and 9
          // of one group and then 2 of another, their sequences are 1, 2 and 1. ClaveNativa uses
          // the number for the movement index and ignores it for the rest.
          secuencia = este == grupo ? secuencia + 1 : 1;
          grupo = este;
          entradas.emplace_back(r, ClaveNativa(i, idx->Partes(), d.De(reg.data(), n), reg.data(), lon, r, secuencia));
        }
      }
      // Sorting waits until the keys are built, because the sequences need the order of the walk.
      // Records 4, 9 and 2 are then added as 2, 4 and 9, each with the key it already had.
      std::stable_sort(entradas.begin(), entradas.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      // Mask keys end in the record number and so don't repeat, which is why they use the plain
      // class along with the unique indexes.
      std::unique_ptr<VelIdx> nativo(EsMascara(i) || x->relacion < 0 ? new VelIdx(rutaIdx.c_str(), x->longitud)
                                                                      : new VelIdxDup(rutaIdx.c_str(), x->longitud));
      if (ok && nativo->Crea(VelFil::ModoPrivado) != 0) {
        inf.problemas.push_back("no se puede crear el \xEDndice " + rutaIdx);
        ok = false;
      }
      for (const auto& [r, k] : entradas)
        if (ok && !nativo->Alta(k.data(), r)) {
          inf.problemas.push_back(Texto("%s: no se puede a\xF1" "adir el registro %u al \xEDndice %s", archivo.c_str(), r,
                                        x->nombre));
          ok = false;
        }
      nativo->Cierra(0);
    }
    // Verification: every record reads back the same.
    for (std::uint32_t r = 1; ok && r <= ultimo; ++r) {
      // Compares the full record length, blank records included, against what the table returns
      // now. The control record is not part of this pass.
      ok = tabla->Lee(r, reg.data()) == 0 && dat.Lee(r, otro.data()) == 0 &&
           std::memcmp(reg.data(), otro.data(), static_cast<std::size_t>(lon)) == 0;
      if (!ok) inf.problemas.push_back(Texto("%s: el registro %u no se lee igual del archivo nativo", archivo.c_str(), r));
    }
    dat.Cierra(0);
    lista.CierraTodo(nullptr);
    if (!ok) {
      inf.problemas.push_back(archivo + ": la copia al archivo nativo fall\xF3");
      // A failed file doesn't stop the rest; its problems are already in inf, so the final result
      // is false even if the others were moved.
      continue;
    }
    inf.movidos.push_back(n);
  }
  return inf.ok();
}

}  // namespace gexmigra

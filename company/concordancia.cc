// The agreement of a data file and its index.
#include "company/concordancia.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "company/fonetico.h"
#include "company/llaves.h"
#include "company/numeros_gex.h"
#include "company/registros_gex.h"
#include "platform/byte_order.h"

namespace {

namespace ind = gex::ind;

// How the records of a file make the keys of an index.
enum class Forma {
  kUna,        // one key of every live record
  kDocumento,  // one key of every header; the lines after it have none
  kMascara,    // one key per distinct phonetic code of a text
};

using Constructor = void (*)(char* out, const char* rec);

struct Claves {
  short indice;
  int comparados;  // the key bytes of an entry
  int leidos;      // the record bytes the keys are made of
  Forma forma;
  Constructor construye = nullptr;  // kUna, kDocumento
  bool compras = false;             // kDocumento: a purchase file
  int texto = 0, lonTexto = 0;      // kMascara: the text of the codes
};

void Fcli(char* o, const char* r) { LlaveDocClpv(o, r, false); }
void Cpro(char* o, const char* r) { LlaveDocClpv(o, r, true); }
void Facf(char* o, const char* r) { LlaveDocFecha(o, r, false); }
void Cmpf(char* o, const char* r) { LlaveDocFecha(o, r, true); }

constexpr int kLeidosVentas = reg::kFactNumPart + 2;
constexpr int kLeidosCompras = reg::kCompNumPart + 2;

constexpr Claves kClaves[] = {
    {ind::kClie, kLonLlaveClPv, reg::kClPvClave + reg::kLonClave, Forma::kUna,
     [](char* o, const char* r) { LlaveClPv(o, r + reg::kClPvClave); }},
    {ind::kProv, kLonLlaveClPv, reg::kClPvClave + reg::kLonClave, Forma::kUna,
     [](char* o, const char* r) { LlaveClPv(o, r + reg::kClPvClave); }},
    {ind::kInve, kLonLlaveInve, reg::kInvClvArt + reg::kLonProd, Forma::kUna,
     [](char* o, const char* r) { LlaveInve(o, r + reg::kInvClvArt); }},
    {ind::kMinv, kLonLlaveMult, reg::kMinvAlmacen + 1, Forma::kUna, [](char* o, const char* r) { llave_minv(o, r, 0); }},
    {ind::kVend, kLonLlaveClPv, reg::kVendClave + reg::kLonClave, Forma::kUna,
     [](char* o, const char* r) { LlaveVend(o, r + reg::kVendClave); }},
    {ind::kMult, kLonLlaveMult, reg::kMultAlmacen + 1, Forma::kUna,
     [](char* o, const char* r) {
       LlaveMult(o, r + reg::kMultClvArt, static_cast<unsigned char>(r[reg::kMultAlmacen]));
     }},
    {ind::kFact, kLonLlaveDoc, kLeidosVentas, Forma::kDocumento, llave_fact, false},
    {ind::kComp, kLonLlaveDoc, kLeidosCompras, Forma::kDocumento, llave_comp, true},
    {ind::kFcli, kLonLlaveDocClpv, kLeidosVentas, Forma::kDocumento, Fcli, false},
    {ind::kCpro, kLonLlaveDocClpv, kLeidosCompras, Forma::kDocumento, Cpro, true},
    {ind::kFacf, kLonLlaveDocFecha, kLeidosVentas, Forma::kDocumento, Facf, false},
    {ind::kCmpf, kLonLlaveDocFecha, kLeidosCompras, Forma::kDocumento, Cmpf, true},
    {ind::kClim, kLonLlaveMascara, reg::kClPvNombre + reg::kLonNombre, Forma::kMascara, nullptr, false,
     reg::kClPvNombre, reg::kLonNombre},
    {ind::kProm, kLonLlaveMascara, reg::kClPvNombre + reg::kLonNombre, Forma::kMascara, nullptr, false,
     reg::kClPvNombre, reg::kLonNombre},
    {ind::kInvm, kLonLlaveMascara, reg::kInvDescr + reg::kLonDescr, Forma::kMascara, nullptr, false, reg::kInvDescr,
     reg::kLonDescr},
};

const Claves* ClavesDe(short indice) {
  for (const Claves& c : kClaves)
    if (c.indice == indice) return &c;
  return nullptr;
}

bool EnBlanco(const std::vector<char>& rec) {
  for (char c : rec)
    if (c != ' ') return false;
  return true;
}

// A key as a person reads it: control bytes and the backslash as \xNN.
std::string Legible(const char* k, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(k[i]);
    if (b < 0x20 || b == 0x7F || b == '\\') {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02X", b);
      out += esc;
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string Entre(const char* k, int n) { return "\xAB" + Legible(k, n) + "\xBB"; }

// The keys one record makes (at most kMaxCodigos).
struct ClavesRegistro {
  int n = 0;
  char k[kMaxCodigos][VelFil::kMaxCve + 1];
};

void Construye(const Claves& c, const char* rec, unsigned reg, ClavesRegistro& out) {
  out.n = 0;
  if (c.forma != Forma::kMascara) {
    c.construye(out.k[0], rec);
    out.n = 1;
    return;
  }
  char codigos[kMaxCodigos][kLonCodigo + 1];
  const int n = CodigosTexto(std::string_view(rec + c.texto, static_cast<std::size_t>(c.lonTexto)), codigos);
  for (int i = 0; i < n; ++i) {
    bool repetido = false;
    for (int j = 0; j < i && !repetido; ++j) repetido = std::memcmp(codigos[j], codigos[i], kLonCodigo) == 0;
    if (!repetido) LlaveMascara(out.k[out.n++], codigos[i], reg);
  }
}

// What a record is for the index: the number of its keys, or a line.
constexpr std::uint8_t kLinea = 0xFF;

class Revision {
 public:
  Revision(Concordancia& r, const Claves* c, VelDat& dat) : r_(r), c_(c), dat_(dat) {}

  void Falla(const std::string& texto) {
    if (r_.fallas++ < Concordancia::kMaxProblemas) r_.problemas.push_back(texto);
  }
  bool Prepara();
  void Clasifica();
  void Recorre(VelFil& idx);
  void Busca();

 private:
  bool Lee(unsigned reg) {
    std::memset(rec_.data(), ' ', rec_.size());
    return dat_.Lee(reg, rec_.data()) == 0;
  }
  // The lines after the header of record reg: how many there are.
  unsigned Partidas(unsigned reg);

  Concordancia& r_;
  const Claves* c_;
  VelDat& dat_;
  std::vector<char> rec_;
  std::vector<std::uint8_t> claves_;    // per record: keys it makes, or kLinea
  std::vector<std::uint16_t> halladas_;  // per record: the keys found, by bit
  ClavesRegistro k_;
};

bool Revision::Prepara() {
  if (!c_) return false;
  const short lon = dat_.LongReg();
  if (lon < c_->leidos) {
    Falla("el registro (" + std::to_string(lon) + " bytes) es m\xE1s corto que sus campos clave");
    return false;
  }
  rec_.assign(static_cast<std::size_t>(lon > 8 ? lon : 8), ' ');
  if (dat_.Lee(0, rec_.data()) != 0) {
    Falla("no se puede leer el registro de control");
    return false;
  }
  r_.registros = GetU32le(reinterpret_cast<const unsigned char*>(rec_.data()));
  // A native file cut short holds fewer records than its control record
  // says: the records it holds are checked. (An engine table has rows by
  // number, and a missing one is a record that cannot be read.)
  const long fin = dat_.TipoFile() == VelFil::kTipoDat ? dat_.Seek(0, 0, 2) : -1;
  const unsigned hay = fin > 0 ? static_cast<unsigned>(fin / lon - (fin / lon > 0 ? 1 : 0)) : 0;
  if (fin >= 0 && r_.registros > hay) {
    Falla("el registro de control dice " + std::to_string(r_.registros) + " registros y el archivo tiene " +
          std::to_string(hay));
    r_.registros = hay;
  }
  rec_.resize(static_cast<std::size_t>(lon));
  claves_.assign(static_cast<std::size_t>(r_.registros) + 1, 0);
  halladas_.assign(static_cast<std::size_t>(r_.registros) + 1, 0);
  return true;
}

unsigned Revision::Partidas(unsigned reg) {
  char doc[kLonLlaveDoc + 1], suyo[kLonLlaveDoc + 1];
  (c_->compras ? llave_comp : llave_fact)(doc, rec_.data());
  const unsigned n = GetU16le(reinterpret_cast<const unsigned char*>(rec_.data()) +
                              (c_->compras ? reg::kCompNumPart : reg::kFactNumPart));
  const auto cual = [&] { return "el documento " + Entre(doc, kLonLlaveDoc) + " del registro " + std::to_string(reg); };
  for (unsigned j = 1; j <= n; ++j) {
    const unsigned p = reg + j;
    if (p > r_.registros) {
      Falla(cual() + " tiene " + std::to_string(n) + " partidas y el archivo termina en el registro " +
            std::to_string(r_.registros));
      return j - 1;
    }
    claves_[p] = kLinea;
    ++r_.partidas;
    if (!Lee(p)) {
      Falla(cual() + ": no se puede leer su partida " + std::to_string(j) + " (registro " + std::to_string(p) + ")");
      continue;
    }
    LlavePartida(suyo, rec_.data());
    if (EnBlanco(rec_)) {
      Falla(cual() + ": su partida " + std::to_string(j) + " (registro " + std::to_string(p) + ") est\xE1 en blanco");
    } else if (std::memcmp(doc, suyo, kLonLlaveDoc) != 0) {
      Falla(cual() + ": su partida " + std::to_string(j) + " (registro " + std::to_string(p) + ") es del documento " +
            Entre(suyo, kLonLlaveDoc));
    }
  }
  return n;
}

// Which records make keys, and how many.
void Revision::Clasifica() {
  for (unsigned i = 1; i <= r_.registros; ++i) {
    if (!Lee(i)) {
      Falla("no se puede leer el registro " + std::to_string(i));
      continue;
    }
    if (EnBlanco(rec_)) continue;
    ++r_.vivos;
    Construye(*c_, rec_.data(), i, k_);
    claves_[i] = static_cast<std::uint8_t>(k_.n);
    if (c_->forma == Forma::kDocumento) i += Partidas(i);
  }
}

// Every entry once, on a record that makes its key. A walk that meets more
// entries than the records can make has a cycle or entries of its own, and
// stops there.
void Revision::Recorre(VelFil& idx) {
  const int n = c_->comparados;
  long posibles = 0;
  for (unsigned i = 1; i <= r_.registros; ++i)
    if (claves_[i] != kLinea) posibles += c_->forma == Forma::kMascara ? kMaxCodigos : 1;
  const long tope = posibles + Concordancia::kMaxProblemas;
  unsigned reg = 0;
  while (idx.Mueve(reg, 1)) {
    if (++r_.entradas > tope) {
      Falla("el \xEDndice tiene m\xE1s entradas de las que el archivo puede dar (" + std::to_string(posibles) +
            "): tiene un ciclo o entradas de m\xE1s; se deja de recorrer");
      break;
    }
    const auto cual = [&] { return "la entrada " + Entre(VelFil::X_aixx, n); };
    if (reg == 0 || reg > r_.registros) {
      Falla(cual() + " apunta al registro " + std::to_string(reg) + ", fuera del archivo");
      continue;
    }
    if (claves_[reg] == kLinea) {
      Falla(cual() + " apunta al registro " + std::to_string(reg) + ", que es partida de un documento");
      continue;
    }
    if (!Lee(reg)) {
      Falla(cual() + ": no se puede leer el registro " + std::to_string(reg));
      continue;
    }
    if (EnBlanco(rec_)) {
      Falla(cual() + " apunta al registro en blanco " + std::to_string(reg));
      continue;
    }
    Construye(*c_, rec_.data(), reg, k_);
    int cual_k = -1;
    for (int i = 0; i < k_.n && cual_k < 0; ++i)
      if (std::memcmp(k_.k[i], VelFil::X_aixx, static_cast<std::size_t>(n)) == 0) cual_k = i;
    if (cual_k < 0) {
      Falla(cual() + " apunta al registro " + std::to_string(reg) +
            (k_.n == 0 ? std::string(", que no da claves") : ", cuya clave es " + Entre(k_.k[0], n)));
      continue;
    }
    const auto bit = static_cast<std::uint16_t>(1u << cual_k);
    if (halladas_[reg] & bit) {
      Falla("el registro " + std::to_string(reg) + " tiene m\xE1s de una entrada " + Entre(k_.k[cual_k], n));
    }
    halladas_[reg] |= bit;
  }
}

// Every key of every record is found.
void Revision::Busca() {
  for (unsigned i = 1; i <= r_.registros; ++i) {
    const unsigned k = claves_[i];
    if (k == kLinea || k == 0 || static_cast<unsigned>(halladas_[i]) == (1u << k) - 1) continue;
    if (!Lee(i)) continue;  // said already
    Construye(*c_, rec_.data(), i, k_);
    for (int j = 0; j < k_.n; ++j)
      if ((halladas_[i] & (1u << j)) == 0)
        Falla("el registro " + std::to_string(i) + " (clave " + Entre(k_.k[j], c_->comparados) +
              ") no est\xE1 en el \xEDndice");
  }
}

}  // namespace

bool ConoceClaves(short indice) { return ClavesDe(indice) != nullptr; }

Concordancia RevisaConcordancia(VelDat& dat, VelFil& idx, short indice) {
  Concordancia r;
  const Claves* claves = ClavesDe(indice);
  Revision rev(r, claves, dat);
  if (!claves) {
    rev.Falla("\xEDndice " + std::to_string(indice) + ": la revisi\xF3n no conoce sus claves");
    return r;
  }
  if (!rev.Prepara()) return r;
  rev.Clasifica();
  rev.Recorre(idx);
  rev.Busca();
  return r;
}

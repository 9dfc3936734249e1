// The agreement of a data file and its index.
#include "company/concordancia.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "company/llaves.h"
#include "company/numeros_gex.h"
#include "company/registros_gex.h"
#include "platform/byte_order.h"

namespace {

namespace ind = gex::ind;

// The key of a record and how many of its bytes the index entry must hold.
struct Claves {
  short indice;
  int comparados;
  int leidos;  // the record bytes the builder reads
  void (*construye)(char* out, const char* rec);
};

constexpr Claves kClaves[] = {
    {ind::kClie, kLonLlaveClPv, reg::kClPvClave + reg::kLonClave, [](char* o, const char* r) { LlaveClPv(o, r + reg::kClPvClave); }},
    {ind::kProv, kLonLlaveClPv, reg::kClPvClave + reg::kLonClave, [](char* o, const char* r) { LlaveClPv(o, r + reg::kClPvClave); }},
    {ind::kInve, kLonLlaveInve, reg::kInvClvArt + reg::kLonProd, [](char* o, const char* r) { LlaveInve(o, r + reg::kInvClvArt); }},
    {ind::kMinv, kLonLlaveMult, reg::kMinvAlmacen + 1, [](char* o, const char* r) { llave_minv(o, r, 0); }},
    {ind::kVend, kLonLlaveClPv, reg::kVendClave + reg::kLonClave, [](char* o, const char* r) { LlaveVend(o, r + reg::kVendClave); }},
    {ind::kMult, kLonLlaveMult, reg::kMultAlmacen + 1,
     [](char* o, const char* r) {
       LlaveMult(o, r + reg::kMultClvArt, static_cast<unsigned char>(r[reg::kMultAlmacen]));
     }},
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

class Revision {
 public:
  explicit Revision(Concordancia& r) : r_(r) {}
  void Falla(const std::string& texto) {
    if (r_.fallas++ < Concordancia::kMaxProblemas) r_.problemas.push_back(texto);
  }

 private:
  Concordancia& r_;
};

}  // namespace

bool ConoceClaves(short indice) { return ClavesDe(indice) != nullptr; }

Concordancia RevisaConcordancia(VelDat& dat, VelFil& idx, short indice) {
  Concordancia r;
  Revision rev(r);
  const Claves* claves = ClavesDe(indice);
  if (!claves) {
    rev.Falla("\xEDndice " + std::to_string(indice) + ": la revisi\xF3n no conoce sus claves");
    return r;
  }
  const short lon = dat.LongReg();
  if (lon < claves->leidos) {
    rev.Falla("el registro (" + std::to_string(lon) + " bytes) es m\xE1s corto que sus campos clave");
    return r;
  }
  std::vector<char> rec(static_cast<std::size_t>(lon > 8 ? lon : 8), ' ');
  if (dat.Lee(0, rec.data()) != 0) {
    rev.Falla("no se puede leer el registro de control");
    return r;
  }
  r.registros = GetU32le(reinterpret_cast<const unsigned char*>(rec.data()));
  // A native file cut short holds fewer records than its control record
  // says: the records it holds are checked. (An engine table has rows by
  // number, and a missing one is a record that cannot be read.)
  const long fin = dat.TipoFile() == VelFil::kTipoDat ? dat.Seek(0, 0, 2) : -1;
  const unsigned hay = fin > 0 ? static_cast<unsigned>(fin / lon - (fin / lon > 0 ? 1 : 0)) : 0;
  if (fin >= 0 && r.registros > hay) {
    rev.Falla("el registro de control dice " + std::to_string(r.registros) + " registros y el archivo tiene " +
              std::to_string(hay));
    r.registros = hay;
  }
  rec.resize(static_cast<std::size_t>(lon));
  const int n = claves->comparados;
  char clave[VelFil::kMaxCve + 1];
  auto Lee = [&](unsigned reg) {
    std::memset(rec.data(), ' ', rec.size());
    return dat.Lee(reg, rec.data()) == 0;
  };

  // Every entry once; a walk that meets more entries than records has a cycle
  // or entries of its own, and stops there.
  std::vector<unsigned char> entradas(static_cast<std::size_t>(r.registros) + 1, 0);
  const long tope = static_cast<long>(r.registros) + Concordancia::kMaxProblemas;
  unsigned reg = 0;
  while (idx.Mueve(reg, 1)) {
    if (++r.entradas > tope) {
      rev.Falla("el \xEDndice tiene m\xE1s entradas que registros el archivo (" +
                std::to_string(r.registros) + "): tiene un ciclo o entradas de m\xE1s; se deja de recorrer");
      break;
    }
    // The entry's key as the walk gave it, put in words only for a problem.
    char enEntrada[VelFil::kMaxCve + 1];
    std::memcpy(enEntrada, VelFil::X_aixx, static_cast<std::size_t>(n));
    auto cual = [&] { return "la entrada \xAB" + Legible(enEntrada, n) + "\xBB"; };
    if (reg == 0 || reg > r.registros) {
      rev.Falla(cual() + " apunta al registro " + std::to_string(reg) + ", fuera del archivo");
      continue;
    }
    if (!Lee(reg)) {
      rev.Falla(cual() + ": no se puede leer el registro " + std::to_string(reg));
      continue;
    }
    if (EnBlanco(rec)) {
      rev.Falla(cual() + " apunta al registro en blanco " + std::to_string(reg));
      continue;
    }
    claves->construye(clave, rec.data());
    if (std::memcmp(clave, VelFil::X_aixx, static_cast<std::size_t>(n)) != 0) {
      rev.Falla(cual() + " apunta al registro " + std::to_string(reg) + ", cuya clave es \xAB" +
                Legible(clave, n) + "\xBB");
      continue;
    }
    if (entradas[reg] != 0) rev.Falla("el registro " + std::to_string(reg) + " tiene m\xE1s de una entrada");
    entradas[reg] = 1;
  }

  // Every live record is found.
  for (unsigned i = 1; i <= r.registros; ++i) {
    if (!Lee(i)) {
      rev.Falla("no se puede leer el registro " + std::to_string(i));
      continue;
    }
    if (EnBlanco(rec)) continue;
    ++r.vivos;
    if (entradas[i] == 0) {
      claves->construye(clave, rec.data());
      rev.Falla("el registro " + std::to_string(i) + " (clave \xAB" + Legible(clave, n) +
                "\xBB) no est\xE1 en el \xEDndice");
    }
  }
  return r;
}

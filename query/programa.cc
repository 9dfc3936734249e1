// Decoding postfix programs into steps (see programa.h).
#include "query/programa.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/numbers.h"
#include "query/evalua.h"
#include "query/posicion.h"
#include "query/vel_tok.h"

namespace {

constexpr char kSeparador = '\xFF';

// Constants are converted from their first 17 characters.
constexpr int kLonConstante = 17;

// Operators are recognised first, through da_tip; a code that no case names becomes a constant.
Paso::Clase ClaseDe(std::uint8_t tipo) {
  if (da_tip(static_cast<char>(tipo)) == 2) return Paso::kOperador;
  switch (tipo) {
    case kTipoCadena: return Paso::kCadena;
    case kTipoFecha:
    case kTipoVarFecha: return Paso::kNada;
    case 13: case 14: case 16: case 17: case 18: case 19: case 20: return Paso::kCampo;
    default: return Paso::kConstante;
  }
}

}  // namespace

// Walks the type string and the code in step, one token per type code. prog keeps the codigo
// pointer without copying the text, so the code must outlive it.
void Decodifica(const char* codigo, const char* tipos, const tabla* tablas,
                std::int16_t num_tablas, Programa& prog) {
  prog.codigo = codigo;
  prog.num_pasos = 0;
  prog.tablas = nullptr;
  // A count of -1 differs from that of real tables, so Resuelve at the end searches even for a
  // null tablas with count 0.
  prog.num_tablas = -1;
  const char* p = codigo;
  for (const char* t = tipos; *t != '\0' && prog.num_pasos < Programa::kMaxPasos; ++t) {
    const char* fin = p;
    while (*fin != kSeparador && *fin != '\0') ++fin;
    // The steps decoded before this point stay in prog.
    if (*fin == '\0' || fin - codigo > kLonBuffer) break;  // a token without its end
    const std::string_view token(p, static_cast<std::size_t>(fin - p));
    Paso& paso = prog.pasos[prog.num_pasos++];
    // Clears what an earlier decoding left; posicion then needs its own -1 because 0 is a valid
    // slot.
    paso = Paso{};
    paso.clase = ClaseDe(static_cast<std::uint8_t>(*t));
    paso.inicio = static_cast<std::uint8_t>(p - codigo);
    paso.lon = static_cast<std::uint8_t>(token.size());
    paso.posicion = -1;
    switch (paso.clase) {
      case Paso::kOperador:
        paso.op = token.empty() ? '\0' : token[0];
        paso.op2 = token.size() > 1 ? token[1] : '\0';
        break;
      case Paso::kConstante: {
        // The token is not NUL-terminated, so its length goes along.
        const auto lon = static_cast<std::int16_t>(std::min<std::size_t>(token.size(), kLonConstante));
        u_atonum(kNumDouble, token.data(), &paso.numero, lon);
        break;
      }
      default:
        break;
    }
    p = fin + 1;
  }
  Resuelve(prog, tablas, num_tablas);
}

// The fields found point into tablas, which must stay alive while prog is used.
void BuscaCampos(Programa& prog, const tabla* tablas, std::int16_t num_tablas) {
  prog.tablas = tablas;
  prog.num_tablas = num_tablas;
  for (int k = 0; k < prog.num_pasos; ++k) {
    Paso& paso = prog.pasos[k];
    if (paso.clase != Paso::kCampo) continue;
    std::int16_t t = -1;
    std::int16_t c = -1;
    // Reset before the search, so that a name missing from the new tables keeps no pointer into
    // the old ones.
    paso.campo = nullptr;
    paso.posicion = -1;
    if (EsCampo(std::string_view(prog.codigo + paso.inicio, paso.lon), num_tablas, tablas, t, c)) {
      paso.campo = &tablas[t].campos[c];
      // Can be -1 even for a field that was found, when its file has no slot.
      paso.posicion = Posicion(tablas[t].archivo);
    }
  }
}

// Leaves sig alone: the chain belongs to Arb_item, which frees it in a loop rather than by
// recursion.
Lis_item::~Lis_item() {
  delete[] codigo;
  delete[] tipos;
}

Arb_item::~Arb_item() {
  while (item != nullptr) {
    // Read before the delete, which destroys the link.
    Lis_item* sig = item->sig;
    delete item;
    item = sig;
  }
}

// Deleting each stretch also frees its atoms.
Codigo::~Codigo() {
  while (arbol != nullptr) {
    Arb_item* sig = arbol->sig;
    delete arbol;
    arbol = sig;
  }
}

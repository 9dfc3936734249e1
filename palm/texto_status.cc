// The document status text of sales and purchase documents.
#include "palm/texto_status.h"

#include <cstring>

namespace {

// The texts of one letter: fulfilment byte 0, and any other value.
struct TextoLetra {
  char letra;
  const char* parcial;
  const char* completo;
};

constexpr TextoLetra kTextosVentas[] = {
    {'A', "Original ", "Original "}, {'E', "Emitida", "Emitida"},
    {'C', "Cancelada", "Cancelada"}, {'R', "rem.Parc.", "Remitida"},
    {'P', "ped.Parc.", "Pedida"},    {'F', "fac.Parc.", "Facturada"},
};

constexpr TextoLetra kTextosCompras[] = {
    {'A', "Original ", "Original "}, {'E', "Emitida", "Emitida"},
    {'C', "Cancelada", "Cancelada"}, {'R', "rec.Parc.", "Recibida"},
    {'O', "ord.Parc.", "nOrdenada"},
};

// Zero bytes count as blanks, so a field that was never filled and one padded with spaces both
// read as empty.
bool EnBlanco(const char* s, int n) {
  for (int i = 0; i < n; ++i)
    if (s[i] != ' ' && s[i] != '\0') return false;
  return true;
}

// Taking the table by reference keeps its length, so one loop serves both tables. A letter not in
// the table gives an empty text, which TextoStatus turns into blanks.
template <std::size_t N>
const char* Texto(const TextoLetra (&tabla)[N], char letra, signed char bloq) {
  for (const TextoLetra& t : tabla)
    if (t.letra == letra) return bloq == 0 ? t.parcial : t.completo;
  return "";
}

}  // namespace

bool DocumentoCancelado(const char* registro, bool compras) {
  const PosStatus& p = compras ? kPosStatusComp : kPosStatusFact;
  return registro[p.status] == 'C';
}

char* TextoStatus(const char* registro, bool compras, char* texto) {
  const PosStatus& p = compras ? kPosStatusComp : kPosStatusFact;
  const char propia = registro[p.status];
  const char tipo = registro[p.tipo];
  const char* conv = registro + p.conversion;
  // Made signed explicitly, since plain char may be unsigned: a byte of 0xFF must read as -1 to
  // fail the bloq >= 0 test below.
  const auto bloq = static_cast<signed char>(registro[p.bloq]);
  // The type whose documents are returned rather than turned into others.
  const char devolvible = compras ? 'C' : 'F';
  const char devolucion = compras ? 'd' : 'D';

  char letra = propia;
  // The letter of the conversion field replaces the document's own, except for a cancelled
  // document, a blank field, or the two types that concern returns.
  if (propia != 'C' && !EnBlanco(conv, kLonConversion) && tipo != devolvible &&
      tipo != devolucion) {
    letra = conv[0];
    // In the purchase table C would find Cancelada, so a conversion to C is shown with the texts
    // of R: rec.Parc. or Recibida.
    if (compras && letra == 'C') letra = 'R';
  }

  const char* elegido;
  // A negative bloq skips the return texts and leaves the document with its own letter's text.
  if (tipo == devolvible && propia != 'C' && bloq >= 0)
    elegido = bloq == 0 ? "dev.Parc." : "Devuelta";
  else
    elegido = compras ? Texto(kTextosCompras, letra, bloq) : Texto(kTextosVentas, letra, bloq);

  std::size_t n = std::strlen(elegido);
  std::memcpy(texto, elegido, n);
  // A sales order that was fully turned into another document: Remitido,
  // Facturado.
  if (!compras && tipo == 'P' && letra != 'A' && n > 0 && bloq == 1) texto[n - 1] = 'o';
  // Pads to a fixed width. The chosen text must not exceed kLonTextoStatus - 1 characters, or this
  // unsigned count would wrap; the longest text here has 9.
  std::memset(texto + n, ' ', kLonTextoStatus - 1 - n);
  texto[kLonTextoStatus - 1] = '\0';
  return texto;
}

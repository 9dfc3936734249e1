// Walk ranges of gexpalm (see rango_recorrido.h).
#include "palm/rango_recorrido.h"

#include <cstring>

#include "base/vel_fil.h"
#include "base/vel_lst_vel_fil.h"
#include "company/llaves.h"
#include "palm/my_var_estad.h"
#include "company/textos_filtro.h"
#include "query/masks.h"

namespace {

// The cast is needed where char is signed. memcmp reads the byte as 255, the highest value, so a
// key filled with it sorts after every key that shares its beginning.
constexpr char kFF = static_cast<char>(0xFF);

// Compares a (its first n bytes) with the key b, unsigned.
int Compara(const char* a, const char* b, int n) {
  // A length of 0 compares as equal. RangoLlaves relies on this: a bound that was not given has
  // length 0 and is never found to lie outside the index.
  return std::memcmp(a, b, static_cast<std::size_t>(n));
}

// The index key of a key range bound of the table. The entries of one
// product in the movement and multi-warehouse indexes follow each other by
// warehouse (and movement number), so the key of an upper bound is followed
// by bytes 255 (after the warehouse, when one is given): it reaches past
// every entry of the bound's product instead of stopping at its first one.
void LlaveDe(short tabla, char* out, const char* cota, const MyVarEstad& v, bool superior, bool motor) {
  // With no warehouse given, the lower key uses 0 and the upper key 255, so the range spans every
  // warehouse of the product. A given warehouse is used at both ends.
  const unsigned char almacen = v.almacen != 0 || !superior ? v.almacen : 0xFF;
  switch (tabla) {
    case kTablaInventario:
      LlaveInve(out, cota);
      break;
    case kTablaMovimientos:
      LlaveMovin(out, cota, almacen, 0, v.tipoMov, motor);
      // The first 17 bytes are the product (16) and the warehouse (1), which must stay; only what
      // follows them is raised to 255.
      if (superior) std::memset(out + 17, 0xFF, kLonLlaveMovin - 17);
      break;
    case kTablaMultialmacen:
      LlaveMult(out, cota, almacen);
      break;
    default:
      LlaveClPv(out, cota);
      break;
  }
}

// Turns the key bounds of a table into the first and last record of the walk. An early return can
// leave primero and ultimo as the caller gave them, so they must hold usable values beforehand.
void RangoLlaves(short tabla, const MyVarEstad& v, uint32_t& primero, uint32_t& ultimo,
                 VelFil* indice) {
  const bool clpv = tabla == kTablaClientes || tabla == kTablaProveedores;
  const int n = clpv ? 5 : 16;
  // An engine index keeps the record number in its own form.
  const short tipo = indice->TipoFile();
  const bool motor = tipo == VelFil::kTipoIdxBDE || tipo == VelFil::kTipoIdxBDEDup;
  char lo[17], hi[17];
  const int lonLo = CotaRango(lo, clpv ? v.clavD : v.prodD, n, false);
  int lonHi = CotaRango(hi, clpv ? v.clavH : v.prodH, n, true);
  const bool hayLo = TieneTexto(lo, lonLo);
  const bool hayHi = TieneTexto(hi, lonHi);
  char llave[VelFil::kMaxCve] = {};
  unsigned reg = 0;
  // Without bounds the walk covers the whole index. Starting from record 0, Mueve goes to the last
  // entry with 0 and to the first with 1; reg is reset each time because Mueve overwrites it.
  if (!hayLo && !hayHi) {
    if (indice->Mueve(reg = 0, 0)) ultimo = reg;
    if (indice->Mueve(reg = 0, 1)) primero = reg;
    return;
  }
  // hayHi is checked first because an absent upper bound is all zeros and would compare below
  // every lower bound.
  if (hayHi && Compara(hi, lo, n) < 0) return;  // hi below lo
  // The index's last and first keys.
  char lk[VelFil::kMaxCve] = {}, fk[VelFil::kMaxCve] = {};
  unsigned regUltimo = 0, regPrimero = 0;
  // X_aixx is one static buffer with the key last read, so it has to be copied before the next
  // Mueve replaces it.
  if (indice->Mueve(regUltimo, 0)) std::memcpy(lk, VelFil::X_aixx, sizeof lk);
  if (indice->Mueve(regPrimero, 1)) std::memcpy(fk, VelFil::X_aixx, sizeof fk);
  if (regUltimo == 0 || regPrimero == 0) return;  // an empty index
  ultimo = regUltimo;
  primero = regPrimero;
  // Only the bound's own length is compared, so an upper bound "B" is not below a first key "B1":
  // over one byte they are equal.
  if (Compara(hi, fk, lonHi) < 0 || Compara(lo, lk, lonLo) > 0) return;  // outside the index
  LlaveDe(tabla, llave, hi, v, true, motor);
  reg = 0;
  if (indice->Busca(llave, reg)) {
    ultimo = reg;
  } else {
    // A short upper bound is extended with 255: "B" becomes B and four bytes 255 for a customer,
    // which takes in every key starting with B. The search then stops beyond them, and the step
    // back with Mueve gives the last one inside. If there is none, ultimo keeps the last record of
    // the index.
    if (clpv || tabla == kTablaInventario) {
      std::memset(hi + lonHi, 0xFF, static_cast<std::size_t>(n - lonHi));
      lonHi = n;
    } else {
      for (int i = lonHi - 1; i >= 0 && hi[i] == ' '; --i) hi[i] = kFF;
    }
    LlaveDe(tabla, llave, hi, v, true, motor);
    reg = 0;
    indice->Busca(llave, reg);
    if (indice->Mueve(reg, 0)) ultimo = reg;
  }
  LlaveDe(tabla, llave, lo, v, false, motor);
  reg = 0;
  if (!indice->Busca(llave, reg) && tabla != kTablaInventario) {
    u_00s(lo, n);
    LlaveDe(tabla, llave, lo, v, false, motor);
    reg = 0;
    indice->Busca(llave, reg);
  }
  primero = reg;
}

void RangoDocumentos(short tabla, const MyVarEstad& v, uint32_t& primero, uint32_t& ultimo,
                     VelLstVelFil* archivos, VelFil*& indice, short& numIndice,
                     RangoRecorrido& rango) {
  rango.fechaD = v.fechaD;
  rango.fechaH = v.fechaH;
  std::memcpy(rango.docD, v.docD, sizeof rango.docD);
  std::memcpy(rango.docH, v.docH, sizeof rango.docH);
  std::memcpy(rango.clavD, v.clavD, sizeof rango.clavD);
  std::memcpy(rango.clavH, v.clavH, sizeof rango.clavH);
  rango.tipo = v.tipo;
  rango.compras = tabla == kTablaCompras ? 1 : 0;

  ContextoRango c;
  c.rango = &rango;
  // The context starts with the index numbers for sales; purchases have their own three. RangoDoc
  // tells the key layouts apart by comparing c.indice with these fields, so they must be set
  // before the choice below.
  if (rango.compras) {
    c.idxDocto = 7;
    c.idxCliente = 17;
    c.idxFecha = 21;
  }
  // One index is chosen, in the order customer, document, date. With a customer and a date given,
  // the walk follows the customer index and the date is left to the record test.
  if (TieneTexto(v.clavD, 5) || TieneTexto(v.clavH, 5))
    c.indice = c.idxCliente;
  else if (TieneTexto(v.docD, 7) || TieneTexto(v.docH, 7))
    c.indice = c.idxDocto;
  else if (FechaPuesta(v.fechaD) || FechaPuesta(v.fechaH))
    c.indice = c.idxFecha;
  else
    c.indice = c.idxDocto;
  VelFil* elegido = archivos ? archivos->SacaLst(static_cast<unsigned short>(c.indice)) : nullptr;
  // indice and numIndice change only once the index is known to be open, so a missing one leaves
  // the caller's index and range as they were.
  if (elegido == nullptr) return;
  indice = elegido;
  numIndice = c.indice;
  ultimo = RangoDoc(c, 1, archivos);
  primero = RangoDoc(c, 0, archivos);
}

}  // namespace

// Writes a bound into out, which needs room for n + 1 bytes, and returns its length up to the
// first zero. A null valor gives an empty bound of length 0; a plain "AB" with n 5 gives 2 and
// zeros after it. The length is counted after the mask is replaced, since that can change how many
// bytes are in use.
int CotaRango(char* out, const char* valor, int n, bool superior) {
  const int lon = valor ? static_cast<int>(strnlen(valor, static_cast<std::size_t>(n))) : 0;
  if (lon > 0) std::memcpy(out, valor, static_cast<std::size_t>(lon));
  std::memset(out + lon, 0, static_cast<std::size_t>(n + 1 - lon));
  if (TieneMasc(out, n)) SustMasc(out, n, superior ? kFF : ' ');
  int fin = 0;
  while (fin < n && out[fin] != '\0') ++fin;
  return fin;
}

bool DomRecorrido(short tabla, VarEstad* vars, uint32_t& primero, uint32_t& ultimo,
                  uint32_t& actual, VelLstVelFil* archivos, VelFil*& indice, short& numIndice,
                  RangoRecorrido& rango) {
  // The cast gives null for other run variables, and for none at all; the range then stays as the
  // caller set it and the walk starts at primero.
  const MyVarEstad* v = dynamic_cast<const MyVarEstad*>(vars);
  if (v != nullptr) {
    switch (tabla) {
      case kTablaClientes:
      case kTablaProveedores:
      case kTablaInventario:
      case kTablaMovimientos:
      case kTablaMultialmacen:
        if (indice != nullptr) RangoLlaves(tabla, *v, primero, ultimo, indice);
        break;
      case kTablaFacturas:
      case kTablaCompras:
        RangoDocumentos(tabla, *v, primero, ultimo, archivos, indice, numIndice, rango);
        break;
      default:
        break;
    }
  }
  actual = primero;
  return true;
}

// Finds the record at one end of a document range: d 0 is the lower end, d 1 the upper. It builds
// the key for the index in c, searches it, and returns 0 when no acceptable entry is found.
uint32_t RangoDoc(ContextoRango& c, short d, VelLstVelFil* archivos) {
  const RangoRecorrido& r = *c.rango;
  const char relleno = d == 0 ? '\0' : kFF;
  const bool porCliente = c.indice == c.idxCliente;
  const bool porFecha = c.indice == c.idxFecha;
  std::memcpy(c.docto, d == 0 ? r.docD : r.docH, sizeof c.docto);
  std::memcpy(c.clave, d == 0 ? r.clavD : r.clavH, sizeof c.clave);
  const fech fecha = d == 0 ? r.fechaD : r.fechaH;
  c.hayDocto = TieneTexto(c.docto, c.lonDocto);
  c.hayCliente = TieneTexto(c.clave, 5);
  c.hayFecha = FechaPuesta(fecha);
  c.pos[d] = 0;

  std::memset(c.llave, 0, sizeof c.llave);
  char docto[8];
  CopiaRellena(docto, c.docto, 7);
  int posTipo = 0;
  if (porCliente) {
    if (c.hayCliente)
      CopiaRellena(c.llave, c.clave, 5);
    else
      std::memset(c.llave, relleno, 5);
    // The customer index orders by customer (5 bytes), type and document (7 bytes). The type is
    // thus at position 5, where the other two layouts have it at 0.
    c.llave[5] = r.tipo;
    std::memcpy(c.llave + 6, docto, 7);
    c.offDocto = 6;
    posTipo = 5;
  } else if (porFecha) {
    c.llave[0] = r.tipo;
    c.llave[1] = static_cast<char>(fecha.anio);
    c.llave[2] = static_cast<char>(fecha.mes);
    c.llave[3] = static_cast<char>(fecha.dia);
    std::memcpy(c.llave + 4, docto, 7);
    c.offDocto = 4;
  } else {
    c.llave[0] = r.tipo;
    std::memcpy(c.llave + 1, docto, 7);
    c.offDocto = 1;
  }
  if (!c.hayDocto) std::memset(c.llave + posTipo + 1, relleno, 7);

  VelFil* idx = archivos ? archivos->SacaLst(static_cast<unsigned short>(c.indice)) : nullptr;
  if (idx == nullptr) return 0;
  unsigned reg = 0;
  const bool hallada = idx->Busca(c.llave, reg);
  if (d == 1 && (!c.hayDocto || (porCliente && !c.hayCliente))) {
    // Back to the last entry of the type (and of the customer, when given):
    // keys below them cannot hold it any more.
    const int prefijo = porCliente && c.hayCliente ? 6 : (porCliente ? 0 : 1);
    // With customer and type known, six bytes are compared: for "   12F" the loop ends at the
    // first key below it. With no customer the prefix is 0 and only a matching type or the start
    // of the index ends the loop.
    for (;;) {
      if (!idx->Mueve(reg, 0)) {
        reg = 0;
        break;
      }
      if (VelFil::X_aixx[posTipo] == r.tipo) break;
      if (prefijo > 0 && Compara(VelFil::X_aixx, c.llave, prefijo) < 0) break;
    }
  }
  // From here llave holds the key of the entry reached, not the one searched for, so the checks
  // below judge the entry itself.
  std::memcpy(c.llave, VelFil::X_aixx, sizeof c.llave);
  // After a miss the entry reached counts only if type, given customer and the first five of the
  // seven document characters agree. For "     12", an entry "     19" is accepted and "    112"
  // is not, as its fifth character is 1 instead of a space.
  if (!hallada || reg == 0) {
    bool vale = reg != 0 && c.llave[posTipo] == r.tipo;
    if (vale && porCliente && c.hayCliente) vale = Compara(c.llave, c.clave, 5) == 0;
    if (vale && c.hayDocto) vale = Compara(c.llave + c.offDocto, docto, 5) == 0;
    if (!vale) reg = 0;
  }
  c.pos[d] = reg;
  return reg;
}

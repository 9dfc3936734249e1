// The predefined measures of the statistics modules (see funciones_acum.h).
#include "stats/funciones_acum.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "stats/inf_gener_est.h"

namespace {

// Byte escapes are split where a hex digit follows ("cr\xE9" "dito").
constexpr const char* kTagsClie[] = {"<Clie-Ventas Anuales>", "<Clie-D\xED" "as de cr\xE9" "dito>",
                                     "<Clie-Saldo>", "<Clie-L\xEDmite cr\xE9" "dito>"};
// Both lists need the same number of tags: GetFuncClpv binds one of them by reference, and arrays
// of different sizes would decay to pointers, which std::size does not accept.
constexpr const char* kTagsProv[] = {"<Prov-Compras_Anuales>",
                                     "<Prov-D\xED" "as_de_cr\xE9" "dito>", "<Prov-Saldo>",
                                     "<Prov-L\xEDmite_cr\xE9" "dito>"};
// A tag's position is its code. Codes 0 and 1 share one text, so a search by text stops at 0,
// while code 1 still has a tag to show.
constexpr const char* kTagsInve[] = {
    "<EstInve-Venta anual>",
    "<EstInve-Venta anual>",
    "<EstInve-Cto. prom. por existencias>",
    "<EstInve-Ult. cto. por existencias>",
    "<EstInve-Cmp. por recib. X Ult. cto.>",
    "<EstInve-(Exist - Pend.Xsurtir)por Ult. cto.>",
};
constexpr const char* kTagsMinv[] = {
    "<EstMovin-Precio de vta.>",      "<EstMovin-Costo de vta.>",
    "<EstMovin-Costo de comp.>",      "<EstMovin-Unidades de vta.>",
    "<EstMovin-Unidades de cmp.>",    "<EstMovin-Utilidad de vta.>",
    "<EstMovin-Existencias>",         "<EstMovin-Vta neta de comparat>",
    "<EstMovin-Cmp neta de comparat>", "<EstMovin-Comparativos>",
    "<EstMovin-Vta comparativa>",     "<EstMovin-Dev de Vta comparat>",
    "<EstMovin-Cmp comparativa>",     "<EstMovin-Dev de Cmp comparat>",
};
constexpr const char* kTagsFactComp[] = {
    "<EstFactComp-Acumulados Vtas/Cmps>", "<EstFactComp-Dev. Acum. Vtas/Cmps>",
    "<EstFactComp-Ventas/Compras>",       "<EstFactComp-Devolucion Vtas/Cmps>",
    "<EstFactComp-Dev. entre Vtas/Cmps>", "<EstFactComp-Acum. Dev. entre Vtas/Cmps>",
};

constexpr std::size_t Mayor(std::span<const char* const> tags) {
  std::size_t n = 0;
  for (const char* t : tags) n = std::string_view(t).size() > n ? std::string_view(t).size() : n;
  return n;
}

// The first tag that, padded with blanks to the longest one, holds the
// formula.
int BuscaEnTags(const char* formula, std::span<const char* const> tags) {
  if (formula == nullptr) return kFuncDefault;
  const std::string_view f = formula;
  const std::size_t ancho = Mayor(tags);
  // Holds one padded tag without a NUL, so the longest tag of a list must stay within 64
  // characters.
  char relleno[64];
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const std::size_t lon = std::strlen(tags[k]);
    std::memcpy(relleno, tags[k], lon);
    // The blanks let a formula with trailing blanks match, but just up to the longest tag:
    // "comparat>" plus three blanks fits no movement tag.
    std::memset(relleno + lon, ' ', ancho - lon);
    // An empty text is found at once, so an empty formula gives code 0 and not kFuncDefault.
    if (std::string_view(relleno, ancho).find(f) != std::string_view::npos)
      return static_cast<int>(k);
  }
  return kFuncDefault;
}

// kFuncDefault and codes past the end give null, which Copia writes as an empty text.
const char* Tag(int codigo, std::span<const char* const> tags) {
  return codigo >= 0 && static_cast<std::size_t>(codigo) < tags.size() ? tags[codigo] : nullptr;
}

void Copia(const char* tag, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  // snprintf cuts a tag longer than the buffer and still closes it with a NUL.
  std::snprintf(buffer, size, "%s", tag != nullptr ? tag : "");
}

}  // namespace

int GetFuncClpv(const char* formula, bool esCliente) {
  if (formula == nullptr) return kFuncDefault;
  const auto& tags = esCliente ? kTagsClie : kTagsProv;
  // Unlike BuscaEnTags, this accepts neither a part of a tag nor trailing blanks.
  for (std::size_t k = 0; k < std::size(tags); ++k)
    if (std::strcmp(formula, tags[k]) == 0) return static_cast<int>(k);
  return kFuncDefault;
}

int GetFuncInvEst(const char* formula) { return BuscaEnTags(formula, kTagsInve); }
int GetFuncMinvEst(const char* formula) { return BuscaEnTags(formula, kTagsMinv); }
int GetFuncFactComp(const char* formula) { return BuscaEnTags(formula, kTagsFactComp); }

const char* TagClpv(int codigo, bool esCliente) {
  return esCliente ? Tag(codigo, kTagsClie) : Tag(codigo, kTagsProv);
}
const char* TagInvEst(int codigo) { return Tag(codigo, kTagsInve); }
const char* TagMinvEst(int codigo) { return Tag(codigo, kTagsMinv); }
const char* TagFactComp(int codigo) { return Tag(codigo, kTagsFactComp); }

void SetFuncClpv(int codigo, char* buffer, std::size_t size, bool esCliente) {
  Copia(TagClpv(codigo, esCliente), buffer, size);
}
void SetFuncInvEst(int codigo, char* buffer, std::size_t size) {
  Copia(TagInvEst(codigo), buffer, size);
}
void SetFuncMinvEst(int codigo, char* buffer, std::size_t size) {
  Copia(TagMinvEst(codigo), buffer, size);
}
void SetFuncFactComp(int codigo, char* buffer, std::size_t size) {
  Copia(TagFactComp(codigo), buffer, size);
}

int EsAcumuladoDe2pasosFactComp(const char* formula) {
  if (formula == nullptr) return kFuncDefault;
  // The two constants index the tag table, so they must follow its order. A partial text such as
  // "Dev. entre" gives 4 in GetFuncFactComp but -1 here.
  for (int k : {kFuncDevEntreVtas, kFuncAcumDevEntreVtas})
    if (std::strcmp(formula, kTagsFactComp[k]) == 0) return k;
  return kFuncDefault;
}

namespace {
// The same types as preset 2, so presets 2 and 7 share no type.
constexpr int kTiposMenosCompras[] = {1, 52, 57};
}  // namespace

// Presets 7 and 100 overwrite the whole set, whatever it held. Presets 1 to 6 add to it, so
// several can be applied in turn to a zeroed set; the count grows without a look at the bits
// already set, so a repeated type is counted again.
void ColocaTmovs(int tipo, std::uint8_t* tmovs) {
  if (tmovs == nullptr) return;
  if (tipo == kTmovsTodos) {
    std::memset(tmovs, 255, kTmovsUsados);
    tmovs[0] = kTmovsTodos;
    return;
  }
  if (tipo == 7) {
    std::memset(tmovs, 255, kTmovsUsados);
    // Every bit is on at this point, so the three types are cleared. Byte 0 gets its count last,
    // as memset has just filled it with 255 too.
    for (int t : kTiposMenosCompras) SetMovimiento(tmovs, t, false);
    tmovs[0] = 95;
    return;
  }
  // Presets 3 and 5 together make preset 1, and presets 4 and 6 together make preset 2.
  static constexpr int k1[] = {2, 4, 51}, k2[] = {1, 52, 57}, k3[] = {4, 51}, k4[] = {1, 57},
                       k5[] = {2}, k6[] = {52};
  std::span<const int> tipos;
  switch (tipo) {
    case 1: tipos = k1; break;
    case 2: tipos = k2; break;
    case 3: tipos = k3; break;
    case 4: tipos = k4; break;
    case 5: tipos = k5; break;
    case 6: tipos = k6; break;
    default: return;
  }
  // Must come before the loop: SetMovimiento turns the every-type mark into 1, so adding preset 1
  // to a full set would leave a count of 4 instead of 100.
  if (tmovs[0] == kTmovsTodos) return;
  for (int t : tipos) SetMovimiento(tmovs, t, true);
  tmovs[0] = static_cast<std::uint8_t>(tmovs[0] + tipos.size());
}

// The net measures take the types of both their parts: code 7 uses preset 1 (2, 4, 51), which is
// code 10's preset 3 (4, 51) plus code 11's preset 5 (2). Code 8 joins codes 12 and 13 in the same
// way.
int PresetMinv(int codigo) {
  switch (codigo) {
    case 0: case 1: case 3: case 5: case 7: return 1;
    case 2: case 4: case 8: return 2;
    case 6: return kTmovsTodos;
    case 10: return 3;
    case 11: return 5;
    case 12: return 4;
    case 13: return 6;
    default: return 0;
  }
}

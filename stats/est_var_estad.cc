// The filter of a statistic (see est_var_estad.h).
#include "stats/est_var_estad.h"

#include <cstring>

namespace {

// The text of src up to its NUL or n characters into dst, the rest of the
// n characters zero; a field with room after them gets a NUL there.
template <std::size_t N>
void Copia(char (&dst)[N], const char (&src)[N], std::size_t n) {
  // strnlen stops at n, so src may lack a NUL; n must not exceed N.
  const std::size_t lon = strnlen(src, n);
  std::memcpy(dst, src, lon);
  // With room left, n + 1 - lon bytes are cleared: "AB" in a 6-byte key with n = 5 gives lon = 2
  // and clears bytes 2 to 5. With n = N, as for texto40, a full field ends without a NUL.
  std::memset(dst + lon, 0, (n < N ? n + 1 : N) - lon);
}

bool Blancos(const char* campo, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (campo[i] != ' ') return false;
  return true;
}

template <std::size_t N>
bool Ceros(const char (&campo)[N], std::size_t n = N) {
  for (std::size_t i = 0; i < n; ++i)
    if (campo[i] != 0) return false;
  return true;
}

bool FechaCero(const fech& f) { return f.dia == 0 && f.mes == 0 && f.anio == 0; }

}  // namespace

// The qualified call runs this class's InitVars without virtual dispatch. The field initialisers
// have already run, so the byteHost1 it keeps is 0 here.
EstVarEstad::EstVarEstad(short tabla) : VarEstad(tabla) { EstVarEstad::InitVars(nullptr, tabla); }

EstVarEstad::EstVarEstad(const VarEstad* otra, short tabla) : VarEstad(otra, tabla) {
  EstVarEstad::InitVars(otra, tabla);
}

void EstVarEstad::InitVars(const VarEstad* otra, short tabla) {
  const EstVarEstad* o = dynamic_cast<const EstVarEstad*>(otra);
  // The source is copied before anything is cleared, because otra may be this very object and its
  // fields are reset a few lines below.
  const CamposFiltroEst f = o != nullptr ? static_cast<const CamposFiltroEst&>(*o) : CamposFiltroEst{};
  CamposFiltroEst& c = *this;
  const std::uint8_t host1 = byteHost1;
  // Clears every field, so byteHost1 had to be saved first. The document and salesman bounds stay
  // zero, which HayFiltro, comparing with blanks, counts as set.
  c = CamposFiltroEst{};
  std::memset(clavD, ' ', sizeof clavD);
  std::memset(clavH, ' ', sizeof clavH);
  std::memset(provD, ' ', sizeof provD);
  std::memset(provH, ' ', sizeof provH);
  tipo = tabla == kTablaComp ? 'C' : 'F';
  byteHost1 = host1;
  canthast = kCantHastaDef;
  tmovs[0] = 100;
  if (o == nullptr) return;
  Copia(clavD, f.clavD, 5);
  Copia(clavH, f.clavH, 5);
  Copia(provD, f.provD, 5);
  Copia(provH, f.provH, 5);
  Copia(prodD, f.prodD, 16);
  Copia(prodH, f.prodH, 16);
  Copia(clasif, f.clasif, 5);
  Copia(clasifProv, f.clasifProv, 5);
  Copia(linea, f.linea, 5);
  Copia(docuD, f.docuD, 7);
  Copia(docuH, f.docuH, 7);
  Copia(vendD, f.vendD, 5);
  Copia(vendH, f.vendH, 5);
  Copia(zona, f.zona, 5);
  Copia(texto14, f.texto14, sizeof texto14);
  Copia(texto3, f.texto3, sizeof texto3);
  Copia(texto40, f.texto40, sizeof texto40);
  fechD = f.fechD;
  fechH = f.fechH;
  // The source's type wins over the default for tabla, even if the two disagree.
  tipo = f.tipo;
  status = f.status;
  almacen = f.almacen;
  byteHost1 = f.byteHost1;
  byteHost2 = f.byteHost2;
  existencias = f.existencias;
  cantidad = f.cantidad;
  canthast = f.canthast;
  std::memcpy(tmovs, f.tmovs, sizeof tmovs);
}

short EstVarEstad::HayFiltro(short tabla) {
  const bool bounds = !Blancos(clavD, 5) || !Blancos(clavH, 5) || !Blancos(provD, 5) ||
                      !Blancos(provH, 5) || !Blancos(docuD, 7) || !Blancos(docuH, 7) ||
                      !Blancos(vendD, 5) || !Blancos(vendH, 5);
  // Without a length Ceros looks at the whole array, so even a byte after the terminator counts.
  const bool textos = !Ceros(texto30) || !Ceros(prodD) || !Ceros(prodH) || !Ceros(clasif) ||
                      !Ceros(clasifProv) || !Ceros(linea) || !Ceros(zona) || !Ceros(texto40) ||
                      !FechaCero(fechD) || !FechaCero(fechH);
  // The reference type follows the tabla asked about, not the one given at construction: an
  // otherwise neutral 'C' filter gives 1 when asked for another table.
  const bool bytes = tipo != (tabla == kTablaComp ? 'C' : 'F') || status != 0 ||
                     almacen != 0 || byteHost2 != 0 || existencias != 0;
  const bool cantidades = cantidad != 0 || canthast != kCantHastaDef;
  bool tipos = tmovs[0] != 100;
  for (int i = 1; i < kLonTmovsFiltro && !tipos; ++i) tipos = tmovs[i] != 0;
  return bounds || textos || bytes || cantidades || tipos ? 1 : 0;
}

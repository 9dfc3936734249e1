// The data dictionary reader of the formulas (see lee_campos.h).
#include "query/lee_campos.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "base/table_description.h"
#include "base/vel_app.h"
#include "platform/path.h"

namespace {

// Copies s into a field of n bytes with its NUL; false when it does not fit.
bool Copia(char* out, std::size_t n, std::string_view s) {
  // The test is >= because the NUL needs its own byte: with n = 30 a text of 29 characters fits
  // and one of 30 is refused, with out left untouched.
  if (s.size() >= n) return false;
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return true;
}

// Copies s cut to n - 1 characters (display names are shown, not matched).
void CopiaCorta(char* out, std::size_t n, std::string_view s) {
  // At s.size() == n the cut applies too, so k is at most n - 1 and the NUL below stays inside the
  // field.
  const std::size_t k = s.size() < n ? s.size() : n - 1;
  std::memcpy(out, s.data(), k);
  out[k] = '\0';
}

}  // namespace

bool LeeCampos::InitArchivos(char*) {
  // The count is cleared first, so after a failed read the list is empty and both searches find
  // nothing.
  numEntradas_ = 0;
  if (app_ == nullptr) return false;
  const plat::Resource* r = app_->FindResourceA(kListaTipos);
  std::vector<TablaListada> lista;
  // The size is checked before the copy because lista_ has room for kMaxCampos entries; a longer
  // list is refused whole.
  if (r == nullptr || !LeeListaTablas(r->data, lista) || lista.size() > kMaxCampos) return false;
  for (const TablaListada& t : lista) {
    Entrada& e = lista_[numEntradas_++];
    e.id = t.id;
    CopiaCorta(e.nombre, sizeof e.nombre, t.titulo);
  }
  return true;
}

bool LeeCampos::BuscaTabla(const char* nombre, unsigned& pos) {
  for (int i = 0; nombre != nullptr && i < numEntradas_; ++i) {
    // With two entries of the same name the first one wins. A failed search leaves pos and
    // idActual_ as they were.
    if (plat::EqualNoCase(lista_[i].nombre, nombre)) {
      pos = static_cast<unsigned>(i);
      idActual_ = static_cast<std::int16_t>(lista_[i].id);
      return true;
    }
  }
  return false;
}

bool LeeCampos::BuscaTabla(short id, unsigned& pos) {
  for (int i = 0; i < numEntradas_; ++i) {
    if (lista_[i].id == static_cast<std::uint16_t>(id)) {
      pos = static_cast<unsigned>(i);
      idActual_ = id;
      return true;
    }
  }
  return false;
}

bool LeeCampos::LeeTabla(unsigned pos) {
  numCampos_ = 0;
  if (app_ == nullptr || pos >= static_cast<unsigned>(numEntradas_)) return false;
  // The entry becomes current before its resource is read, so idActual_ names it even when the
  // reading fails.
  idActual_ = static_cast<std::int16_t>(lista_[pos].id);
  const plat::Resource* r = app_->FindResourceA(lista_[pos].id);
  DescTabla d;
  if (r == nullptr || !LeeDescTabla(r->data, d)) return false;
  CopiaCorta(nombre_, sizeof nombre_, d.titulo);
  numCamposTabla_ = static_cast<std::int16_t>(d.numCampos);
  indice_ = d.indice;
  archivo_ = static_cast<std::int16_t>(d.archivo);
  idDescripcion_ = static_cast<std::int16_t>(d.id);
  int off = 0;
  for (const DescCampo& f : d.campos) {
    if (f.Ofrecido()) {
      // A failure from here on leaves the header and the fields kept so far in place, so the
      // result must be tested before GetCampos is used.
      if (numCampos_ >= kMaxCampos) return false;
      CampoDesc& c = campos_[numCampos_];
      if (!Copia(c.nombre, sizeof c.nombre, f.etiqueta)) return false;
      c.tipo = static_cast<std::int16_t>(f.tipo);
      c.tipo2 = static_cast<std::int16_t>(f.tipo2);
      c.lon = static_cast<std::int16_t>(f.longitud);
      c.liga = static_cast<std::int16_t>(f.refiere);
      c.off = static_cast<std::int16_t>(off);
      ++numCampos_;
    }
    // Fields that are not offered advance the offset too. With lengths 10, 4 (not offered) and 6,
    // campos_ gets two entries, at offsets 0 and 14.
    off += f.longitud;
    // Offsets are stored in 16 bits; stopping above 32767 keeps the next field's cast from
    // wrapping.
    if (off > INT16_MAX) return false;
  }
  return true;
}

bool LeeCampos::LeeDescripcion() {
  // Both arrays hold names of kLongNombre bytes, so the NUL is copied along.
  for (int i = 0; i < numEntradas_; ++i) std::memcpy(nombres_[i], lista_[i].nombre, kLongNombre);
  return numEntradas_ > 0;
}

const char* LeeCampos::GetNombreTabla(int i) const {
  // The names come from nombres_, not lista_: until LeeDescripcion has run, a valid index gives an
  // empty text.
  return i >= 0 && i < numEntradas_ ? nombres_[i] : "";
}

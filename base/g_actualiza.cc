// The update protocol of a record and its key.
#include "base/g_actualiza.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

char g_mensaje[kMensaje] = {};

namespace {

enum Operacion : short { kAlta = 1, kBajaClave = 2, kElimina = 3, kCambio = 4 };

// Deletion is the fallback, so kBajaClave and kElimina share one word; g_actualiza lets no other
// codes get this far.
const char* Que(short op) {
  return op == kAlta ? "registrados" : op == kCambio ? "modificados" : "eliminados";
}

// The value of a key of 1 to 8 digits and blanks, or 0.
unsigned long ValorClave(const char* key, short keyLen) {
  // A key may end early at a NUL; a zero or negative keyLen gives n = 0 and so the value 0.
  const std::size_t n = strnlen(key, static_cast<std::size_t>(keyLen > 0 ? keyLen : 0));
  if (n < 1 || n > 8) return 0;
  unsigned long v = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Blanks are skipped wherever they stand, so "  4 2" counts as 42.
    if (key[i] == ' ') continue;
    if (key[i] < '0' || key[i] > '9') return 0;
    // Eight digits reach at most 99999999, so the later cast to 32 bits loses nothing.
    v = v * 10 + static_cast<unsigned long>(key[i] - '0');
  }
  return v;
}

bool Nativo(VelFil* idx) {
  short t = idx->TipoFile();
  return t != VelFil::kTipoIdxBDE && t != VelFil::kTipoIdxBDEDup;
}

}  // namespace

unsigned g_actualiza(VelDat* dat, VelFil* idx, unsigned reg, char* rec, char* key, short keyLen,
                     short op, short autoNum, const char* original) {
  const bool protegida = op >= kAlta && op <= kCambio;
  if (!protegida) return reg;
  g_mensaje[0] = '\0';
  const short len = dat->LongReg();
  const std::size_t size = static_cast<std::size_t>(len > 8 ? len : 8);
  std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[size]());
  if (!work) {
    std::snprintf(g_mensaje, kMensaje, "No hay memoria para actualizar datos");
    return 0;
  }
  auto falla = [&](bool locked) {
    if (locked) dat->Reserva(0, 0);
    std::snprintf(g_mensaje, kMensaje, "Los datos no pueden ser %s", Que(op));
    return 0u;
  };

  // Record 0 is the control record: a change (4) writes it, the only way the
  // protocol has to; it is never data whose key is removed or deleted.
  if ((op == kBajaClave || op == kElimina) && reg == 0) return falla(false);
  if (dat->Reserva(0, 1) != 1) return falla(false);

  if (op != kAlta && original) {
    if (dat->Lee(reg, work.get()) != 0 || std::memcmp(work.get(), original, static_cast<std::size_t>(len)) != 0) {
      dat->Reserva(0, 0);
      std::snprintf(g_mensaje, kMensaje, "Datos previamente modificados, intente de nuevo");
      return 0;
    }
  }

  unsigned result = reg;
  bool claveCambiada = false;
  switch (op) {
    case kAlta: {
      unsigned char* control = work.get();
      if (dat->Lee(0, control) != 0) return falla(true);
      result = GetU32le(control) + 1;
      if (autoNum) {
        if (keyLen < 1 || keyLen > VelFil::kMaxCve) return falla(true);
        std::uint32_t numero = GetU32le(control + 4) + 1;
        char formato[16], digitos[16], nueva[VelFil::kMaxCve + 1];
        std::snprintf(formato, sizeof formato, "%%%d.%ds", keyLen, keyLen);
        std::snprintf(digitos, sizeof digitos, "%u", numero);
        std::snprintf(nueva, sizeof nueva, formato, digitos);
        if (std::memcmp(nueva, key, static_cast<std::size_t>(keyLen)) != 0) {
          // The record changes with its key: a key given apart from the
          // record, which the record carries at its start, changes there too,
          // so that the record is never written with the key it had.
          const bool enRegistro = key >= rec && key < rec + len;
          if (!enRegistro && len >= keyLen && std::memcmp(rec, key, static_cast<std::size_t>(keyLen)) == 0)
            std::memcpy(rec, nueva, static_cast<std::size_t>(keyLen));
          std::memcpy(key, nueva, static_cast<std::size_t>(keyLen));
          claveCambiada = true;
        }
        PutU32le(control + 4, numero);
      }
      if (unsigned long v = ValorClave(key, keyLen); v > 0)
        PutU32le(control + 4, static_cast<std::uint32_t>(v));
      // With a native index, the record first, then its key: a walk of the
      // index on another workstation never meets a key whose record is not
      // written yet. A record left past the count by a refused key is written
      // over by the next addition. An engine index keeps the order of the
      // protocol (its table adds the row with the record).
      const bool registroPrimero = !idx || Nativo(idx);
      if (registroPrimero && dat->Esc(result, rec) != 0) return falla(true);
      if (idx && !idx->Alta(key, result)) return falla(true);
      PutU32le(control, result);
      if ((!registroPrimero && dat->Esc(result, rec) != 0) || dat->Esc(0, control) != 0) {
        // No key may point at a record that was never counted.
        if (idx) idx->Baja(key, result);
        return falla(true);
      }
      break;
    }
    case kBajaClave:
    case kElimina:
      if (op == kElimina) std::memset(rec, ' ', static_cast<std::size_t>(len));
      if (idx && !idx->Baja(key, reg)) return falla(true);
      if ((!idx || Nativo(idx)) && dat->Esc(reg, rec) != 0) {
        if (idx) idx->Alta(key, reg);
        return falla(true);
      }
      break;
    case kCambio:
      if (dat->Esc(reg, rec) != 0) return falla(true);
      break;
  }
  // Releasing the lock ends the update: an engine table commits it there,
  // and a commit that fails leaves nothing written.
  if (dat->Reserva(0, 0) != 1) {
    std::snprintf(g_mensaje, kMensaje, "Los datos no pueden ser %s", Que(op));
    return 0;
  }
  if (claveCambiada) {
    // The message is cut at 79 characters, like every text of g_mensaje.
    const int n = snprintf(g_mensaje, kMensaje, "Por actualizaci\xF3n en red la clave cambi\xF3 a : ");
    if (n > 0 && n < kMensaje)
      std::snprintf(g_mensaje + n, static_cast<std::size_t>(kMensaje - n), "%.*s", keyLen, key);
  }
  return result;
}

// What the SQL backends of the engine layer share.
#include "base/motor/sql_comun.h"

#include <cstdlib>

namespace motor {

// Builds the SQL that walks an index and handles the list of column numbers that defines it:
// checking it, turning it into text and back, and comparing or copying a row's place under it. The
// functions share no state. PartesValidas has to accept a list before NombreColumna or
// SqlRecorrido gets it, because they index def.columnas without a range check. Quoting adds only
// the outer quotes, so names must already be checked.
std::string Cita(std::string_view nombre) {
  std::string s;
  s.reserve(nombre.size() + 2);
  s += '"';
  s += nombre;
  s += '"';
  return s;
}

std::string NombreColumna(const DefTabla& def, int p) {
  return p == kParteNumReg ? std::string("NUM_REG") : def.columnas[static_cast<std::size_t>(p)].nombre;
}

bool PartesValidas(const DefTabla& def, const std::vector<int>& partes) {
  if (partes.empty()) return false;
  // kParteNumReg is tested first because, being negative, it would fail the column range check.
  for (int p : partes)
    if (p == kParteNumReg ? !def.conNumReg : (p < 0 || static_cast<std::size_t>(p) >= def.columnas.size()))
      return false;
  return true;
}

std::string TextoPartes(const std::vector<int>& partes) {
  std::string t;
  for (int p : partes) {
    if (!t.empty()) t += ',';
    t += std::to_string(p);
  }
  return t;
}

// On false, partes may still hold the numbers read before the bad piece.
bool LeePartes(std::string_view t, std::vector<int>& partes) {
  partes.clear();
  while (!t.empty()) {
    const std::size_t coma = t.find(',');
    const std::string uno(t.substr(0, coma));
    char* fin = nullptr;
    const long v = std::strtol(uno.c_str(), &fin, 10);
    // An empty piece ("0,,1") or text left after the number ("3x") rejects the whole list.
    if (uno.empty() || *fin || v < kParteNumReg || v > 4096) return false;
    partes.push_back(static_cast<int>(v));
    if (coma == std::string_view::npos) break;
    t.remove_prefix(coma + 1);
  }
  return !partes.empty();
}

bool MismaPosicion(const Fila& a, const Fila& b, const std::vector<int>& partes) {
  if (a.numReg != b.numReg) return false;
  for (int p : partes) {
    if (p == kParteNumReg) continue;
    const std::size_t c = static_cast<std::size_t>(p);
    if (c >= a.valores.size() || c >= b.valores.size()) return false;
    const Valor &x = a.valores[c], &y = b.valores[c];
    // All three fields are compared whatever the column type. A NaN equals nothing, so DaPaso then
    // queries again.
    if (x.entero != y.entero || x.bytes != y.bytes || !(x.real == y.real)) return false;
  }
  return true;
}

void CopiaPosicion(const Fila& fila, const std::vector<int>& partes, Fila& pos) {
  pos.numReg = fila.numReg;
  // Only grows, so column numbers index pos and fila alike.
  if (pos.valores.size() < fila.valores.size()) pos.valores.resize(fila.valores.size());
  for (int p : partes)
    if (p != kParteNumReg && static_cast<std::size_t>(p) < fila.valores.size())
      pos.valores[static_cast<std::size_t>(p)] = fila.valores[static_cast<std::size_t>(p)];
}

SentenciasRecorrido SqlRecorrido(const std::string& sel, const DefTabla& def, const std::vector<int>& partes,
                                 bool unico, char marca) {
  const std::string m(1, marca);
  std::string asc, desc, tupla, marcas, iguales;
  int i = 1;
  for (int p : partes) {
    const std::string c = Cita(NombreColumna(def, p));
    if (!asc.empty()) {
      asc += ", ";
      desc += ", ";
      tupla += ", ";
      marcas += ", ";
      iguales += " AND ";
    }
    asc += c;
    desc += c + " DESC";
    tupla += c;
    marcas += m + std::to_string(i);
    iguales += c + " = " + m + std::to_string(i);
    ++i;
  }
  // Here i is one past the last key part. With two parts and '?', num is ?3, lim is ?4 and
  // limClave is ?3.
  const std::string num = m + std::to_string(i);
  const std::string lim = " LIMIT " + m + std::to_string(i + 1);
  const std::string limClave = " LIMIT " + m + std::to_string(i);
  const std::string ordenAsc = " ORDER BY " + asc + (unico ? "" : ", \"NUM_REG\" DESC");
  const std::string ordenDesc = " ORDER BY " + desc + (unico ? "" : ", \"NUM_REG\" ASC");
  const std::string t = "(" + tupla + ")", v = "(" + marcas + ")";
  SentenciasRecorrido s;
  s.primera = sel + ordenAsc + " LIMIT " + m + "1";
  s.ultima = sel + ordenDesc + " LIMIT " + m + "1";
  // Within one key NUM_REG descends, so the next row has a smaller number.
  if (!unico) {
    s.sigIgual = sel + " WHERE " + iguales + " AND \"NUM_REG\" < " + num + " ORDER BY \"NUM_REG\" DESC" + lim;
    s.antIgual = sel + " WHERE " + iguales + " AND \"NUM_REG\" > " + num + " ORDER BY \"NUM_REG\" ASC" + lim;
  }
  // The tuple comparison is strict and skips the whole current key, so DaPaso runs sigIgual first
  // when the index is not unique.
  s.sigMayor = sel + " WHERE " + t + " > " + v + ordenAsc + limClave;
  s.antMenor = sel + " WHERE " + t + " < " + v + ordenDesc + limClave;
  s.busca = sel + " WHERE " + t + " >= " + v + ordenAsc + limClave;
  return s;
}

}  // namespace motor

// The aligned text table (see tabla_texto.h).
#include "tools/cifras/tabla_texto.h"

#include <algorithm>

#include "tools/cifras/texto.h"

namespace cifras {

// Collects the rows first and lays them out only in Texto, since a column's width depends on its
// title and all its cells. An empty row in filas_ stands for a rule, and Texto turns it into
// dashes as wide as the columns.
TablaTexto::TablaTexto(std::vector<ColumnaTexto> columnas) : columnas_(std::move(columnas)) {}

void TablaTexto::Fila(std::vector<std::string> celdas) {
  // The layout indexes every column of a row, so each row must have exactly that many cells.
  celdas.resize(columnas_.size());
  filas_.push_back(std::move(celdas));
}

void TablaTexto::Regla() { filas_.emplace_back(); }

std::string TablaTexto::Texto() const {
  std::vector<std::size_t> ancho(columnas_.size());
  for (std::size_t c = 0; c < columnas_.size(); ++c) {
    ancho[c] = Ancho(columnas_[c].titulo);
    for (const auto& f : filas_)
      if (!f.empty()) ancho[c] = std::max(ancho[c], Ancho(f[c]));
  }
  const auto linea = [&](const std::vector<std::string>& celdas) {
    std::string l;
    for (std::size_t c = 0; c < columnas_.size(); ++c) {
      if (c > 0) l += "  ";
      // ancho is the largest width in the column, so this unsigned subtraction cannot wrap.
      const std::string relleno(ancho[c] - Ancho(celdas[c]), ' ');
      l += columnas_[c].derecha ? relleno + celdas[c] : celdas[c] + relleno;
    }
    // On a line of blanks the search gives npos, and npos + 1 is 0, so all of it goes.
    l.erase(l.find_last_not_of(' ') + 1);
    return l + "\n";
  };
  std::string regla;
  for (std::size_t c = 0; c < columnas_.size(); ++c) regla += (c > 0 ? "  " : "") + std::string(ancho[c], '-');
  regla += "\n";

  std::vector<std::string> titulos;
  for (const auto& c : columnas_) titulos.push_back(c.titulo);
  std::string out = linea(titulos) + regla;
  for (const auto& f : filas_) out += f.empty() ? regla : linea(f);
  return out;
}

}  // namespace cifras

// SQL reads of an engine table: the sorted and filtered walk (Ordena,
// LeeSigSort) and the prepared query that replaces the table's reading
// (EjecutaSQL ... RestableceSTD).
#include <cstring>

#include "base/motor/vel_dat_bde.h"
#include "platform/message.h"
#include "platform/path.h"

namespace {

// Turns query rows back into table records in two ways. A walk keeps one open result in orden_,
// and each LeeSigSort pulls a row from it, so an Ordena that answered 1 must come first. A
// prepared query is instead read to its end by EjecutaSQL into preparada_, with porNumero_ giving
// LeeSQL direct access by record number. Both pass their rows through AFilaDeTabla, guided by a
// list that says where each result column goes. The two states are separate: starting or ending
// one leaves the other alone.
constexpr const char* kNoEjecuta = "No se puede ejecutar la sentencia SQL";
constexpr const char* kTituloEjecuta = "Error de ejecucion";
constexpr const char* kNoValida = "Error de sint\xE1xis o nombre de campo inv\xE1lido";
constexpr const char* kTituloValida = "Sentencia SQL Inv\xE1lida";

}  // namespace

// Table columns that the query did not select keep a default Valor, and numReg stays 0 when the
// result has no NUM_REG column.
void VelDatBDE::AFilaDeTabla(const motor::Fila& resultado, const std::vector<int>& destino, motor::Fila& out) const {
  const std::size_t columnas = tabla_ ? tabla_->Definicion().columnas.size() : 0;
  out.numReg = 0;
  out.valores.assign(columnas, motor::Valor{});
  for (std::size_t i = 0; i < destino.size() && i < resultado.valores.size(); ++i) {
    const int d = destino[i];
    if (d < 0) {
      const std::int64_t n = resultado.valores[i].entero;
      // The engine gives a 64-bit integer but record numbers are 32-bit unsigned: 4294967295 is
      // kept, while 4294967296, 0 or -1 become 0 instead of wrapping to another record.
      out.numReg = n > 0 && n <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(n) : 0;
    } else if (static_cast<std::size_t>(d) < columnas) {
      out.valores[static_cast<std::size_t>(d)] = resultado.valores[i];
    }
  }
}

// Uses base_ and tabla_ unchecked, so callers run Restaura first. For a table with columns A, B, a
// query giving B, NUM_REG yields destino {1, -1}; the types come from the table's definition, not
// from the query.
short VelDatBDE::CargaDescQuery(std::string_view texto, std::vector<int>& destino,
                                std::vector<motor::TipoColumna>& tipos) {
  destino.clear();
  tipos.clear();
  std::vector<std::string> nombres;
  if (const short r = base_->DescribeConsulta(texto, nombres); r != motor::kOk) return r;
  const motor::DefTabla& def = tabla_->Definicion();
  for (const std::string& n : nombres) {
    if (plat::EqualNoCase(n, "NUM_REG")) {
      destino.push_back(-1);
      tipos.push_back(motor::TipoColumna::kEntero32);
      continue;
    }
    int c = -1;
    for (std::size_t i = 0; i < def.columnas.size() && c < 0; ++i)
      if (plat::EqualNoCase(def.columnas[i].nombre, n)) c = static_cast<int>(i);
    // A column that is no column of the table has no field to go to.
    if (c < 0) return motor::kSqlInvalido;
    destino.push_back(c);
    tipos.push_back(def.columnas[static_cast<std::size_t>(c)].tipo);
  }
  return nombres.empty() ? motor::kSqlInvalido : motor::kOk;
}

short VelDatBDE::ArmaStrQuery(DAT_FILTRO* filtro, short n, char* orden) {
  if (!Restaura()) return 0;
  const short r = motor::ArmaStrQuery(tabla_->Definicion(), campos_, filtro, n, orden, consulta_);
  if (r != motor::kOk) {
    // Emptied so that a later Ordena(text) cannot match a query that was only partly built.
    consulta_ = motor::ConsultaArmada{};
    FallaMotor(r);
    return 0;
  }
  return 1;
}

short VelDatBDE::Ordena(DAT_FILTRO* filtro, short n, char* orden) {
  if (!ArmaStrQuery(filtro, n, orden)) return 2;
  return Ordena(consulta_.texto.data());
}

// The previous walk is dropped before anything can fail, so after a 2 LeeSigSort finds no rows
// instead of old ones.
short VelDatBDE::Ordena(char* text) {
  orden_.reset();
  regSQL_ = -1;
  if (!text || !Restaura()) return 2;
  const std::string_view texto(text);
  short r;
  // Only the built query has parameters to bind, and it is recognised by comparing its text; any
  // other text runs with none.
  if (!consulta_.texto.empty() && texto == consulta_.texto) {
    // The query built last, with its values.
    ordenDestino_.assign(consulta_.tipos.size(), 0);
    // The built query's columns are taken as NUM_REG followed by the table's columns in order:
    // three result columns map to -1, 0, 1.
    for (std::size_t i = 0; i < ordenDestino_.size(); ++i) ordenDestino_[i] = static_cast<int>(i) - 1;
    r = base_->Consulta(texto, consulta_.parametros, consulta_.tipos, orden_);
  } else {
    std::vector<motor::TipoColumna> tipos;
    r = CargaDescQuery(texto, ordenDestino_, tipos);
    if (r == motor::kOk) r = base_->Consulta(texto, {}, tipos, orden_);
  }
  if (r != motor::kOk) {
    orden_.reset();
    FallaMotor(r);
    return 2;
  }
  return 1;
}

short VelDatBDE::LeeSigSort(void* buf) {
  if (!orden_) return 0;
  motor::Fila fila;
  const short r = orden_->Siguiente(fila);
  if (r == motor::kFin) {
    orden_.reset();
    regSQL_ = -1;
    return 0;
  }
  if (r != motor::kOk) {
    // Never the end of the rows: the failure is reported.
    orden_.reset();
    regSQL_ = -1;
    FallaMotor(r);
    return 0;
  }
  motor::Fila deTabla;
  AFilaDeTabla(fila, ordenDestino_, deTabla);
  RegistroDeFila(deTabla, buf);
  regSQL_ = deTabla.numReg;
  return 1;
}

// A null text runs nothing and just makes an already prepared query current again. Otherwise the
// old query is dropped first, so after a failure ActivaSQL finds none and answers 0.
short VelDatBDE::EjecutaSQL(char* text) {
  if (text) {
    RestableceSTD();
    short r = Restaura() ? motor::kOk : motor::kNoUsable;
    std::vector<int> destino;
    std::vector<motor::TipoColumna> tipos;
    std::unique_ptr<motor::Resultado> res;
    if (r == motor::kOk) r = CargaDescQuery(text, destino, tipos);
    if (r == motor::kOk) r = base_->Consulta(text, {}, tipos, res);
    std::vector<motor::Fila> filas;
    motor::Fila fila;
    // Only kFin ends the loop successfully. A failure halfway leaves r at another value, and the
    // rows gathered so far are discarded with filas.
    while (r == motor::kOk && (r = res->Siguiente(fila)) == motor::kOk) {
      filas.emplace_back();
      AFilaDeTabla(fila, destino, filas.back());
    }
    if (r != motor::kFin) {
      if (r != motor::kNoUsable) FallaMotor(r);
      plat::MessageBox(kNoEjecuta, kTituloEjecuta);
    } else {
      preparada_ = std::move(filas);
      porNumero_.clear();
      // emplace keeps the first entry for a repeated number: if rows 0 and 2 both carry record 7,
      // LeeSQL(7) gives row 0.
      for (std::size_t i = 0; i < preparada_.size(); ++i) porNumero_.emplace(preparada_[i].numReg, i);
      hayPreparada_ = true;
    }
  }
  return ActivaSQL();
}

short VelDatBDE::ValidaSQL(char* text) {
  if (!text) return 0;
  std::vector<int> destino;
  std::vector<motor::TipoColumna> tipos;
  // Engine results are not passed to FallaMotor here; the message box is the only report.
  if (!Restaura() || CargaDescQuery(text, destino, tipos) != motor::kOk) {
    plat::MessageBox(kNoValida, kTituloValida);
    return 0;
  }
  return 1;
}

short VelDatBDE::ActivaSQL() {
  if (!hayPreparada_) return 0;
  sqlActivo_ = true;
  return 1;
}

void VelDatBDE::RestableceSTD() {
  sqlActivo_ = false;
  hayPreparada_ = false;
  preparada_.clear();
  porNumero_.clear();
}

short VelDatBDE::IsSQL() { return hayPreparada_ ? 1 : 0; }

short VelDatBDE::OperaSQL(short op, char* text) {
  if (op == 2) RestableceSTD();
  if (op == 3) return EjecutaSQL(text);
  return 1;
}

// Reads from the rows held in memory, so changes made to the table after EjecutaSQL do not show
// here.
short VelDatBDE::LeeSQL(unsigned reg, void* buf) {
  const auto it = porNumero_.find(reg);
  if (it == porNumero_.end()) {
    // Not a row of the query: as a read past the end.
    FallaMotor(motor::kNoHay);
    return status = 1;
  }
  RegistroDeFila(preparada_[it->second], buf);
  return status = 0;
}

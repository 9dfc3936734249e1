// Compiles and evaluates fuzzed formulas against a fixed record, and runs
// fuzzed postfix programs through the evaluator.
//
// The first byte chooses the form: 0 mod 3, the rest is a formula compiled as
// "eva <formula>" and evaluated; 1 mod 3, the rest is a postfix code and a
// type string (split at the first zero byte) given to evalua as they are;
// 2 mod 3, the rest is an argument of any length given to the analyser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "query/evalua.h"
#include "query/interprete.h"
#include "testing/tablas_prueba.h"
#include "query/vel_tok.h"

namespace {

void Comprueba(bool ok) {
  if (!ok) std::abort();
}

void Formula(const char* datos, std::size_t lon, prueba::Registros& regs) {
  static const InfTablaVars inf{6, {0, 1, 2, 3, 4, 5}};
  const std::string linea = "eva " + std::string(datos, strnlen(datos, lon));
  InterpEval interp(1);
  Comprueba(interp.Inicializa(&inf));
  const LineaCns l{linea.c_str(), nullptr};
  char usadas[17] = {};
  std::int16_t errores = 0;
  const bool ok = interp.carga_mem(&l, prueba::kNumTablas, prueba::kTablas, errores, usadas);
  Comprueba(ok == (errores == 0));
  Comprueba(ok || std::strlen(interp.da_error(0)) > 0);
  char texto[kLonResultado];
  Resultado res{texto, 0, 0};
  Comprueba(ejecuta(res, interp.DaPrograma(0), prueba::kTablas, regs.records, prueba::kNumTablas) == 0);
  Comprueba(strnlen(texto, kLonResultado) < kLonResultado);
}

void Postfija(const char* datos, std::size_t lon, prueba::Registros& regs) {
  const std::string resto(datos, lon);
  const std::size_t corte = resto.find('\0');
  const std::string codigo = resto.substr(0, corte);
  const std::string tipos = corte == std::string::npos ? "" : resto.substr(corte + 1);
  double numero = 0;
  static char texto[kLonTextoEval];
  std::uint8_t tipo = 0;
  Comprueba(evalua(codigo.c_str(), tipos.c_str(), numero, texto, tipo, prueba::kTablas, regs.records,
                   prueba::kNumTablas) == 1);
  Comprueba(strnlen(texto, kLonTextoEval) < kLonTextoEval);
}

void Argumento(const char* datos, std::size_t lon) {
  const std::string texto(datos, strnlen(datos, lon));
  NewTokEval tok;
  const std::int16_t error =
      tok.Items(texto.c_str(), nullptr, nullptr, prueba::kNumTablas, prueba::kTablas, nullptr);
  Comprueba(error == 0 || error == VelTok::kErrClasifica || error == VelTok::kErrLexico);
  Comprueba(std::strlen(tok.Tipos()) < static_cast<std::size_t>(kLonBuffer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static prueba::Registros* regs = [] {
    auto* r = new prueba::Registros;
    IniVarsEval(nullptr);
    return r;
  }();
  if (size == 0) return 0;
  const char* resto = reinterpret_cast<const char*>(data + 1);
  switch (data[0] % 3) {
    case 0: Formula(resto, size - 1, *regs); break;
    case 1: Postfija(resto, size - 1, *regs); break;
    default: Argumento(resto, size - 1); break;
  }
  return 0;
}

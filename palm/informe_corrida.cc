// What a run of gexpalm tells a person.
#include "palm/informe_corrida.h"

#include <cstdio>

#include "platform/message.h"

InformeCorrida Informe;

namespace {

constexpr std::string_view kPrograma = "gexpalm: ";

// "1 consulta corrida", "2 consultas corridas".
std::string Cuenta(std::uint64_t n, std::string_view uno, std::string_view varios) {
  // Exactly 1 takes the singular; 0 takes the plural, as in "0 fallos".
  return std::to_string(n) + " " + std::string(n == 1 ? uno : varios);
}

}  // namespace

void InformeCorrida::NoInicia(std::string_view causa) {
  // Sets a flag and leaves fallos_ alone, so the summary can say "0 fallos" while the exit code is
  // 2.
  noInicia_ = true;
  plat::Diag(std::string(kPrograma) + std::string(causa));
}

void InformeCorrida::Ocupada(std::string_view texto) {
  ocupada_ = true;
  plat::Diag(std::string(kPrograma) + std::string(texto));
}

void InformeCorrida::Detenida() {
  if (detenida_) return;
  detenida_ = true;
  plat::Diag(std::string(kPrograma) +
             "exportaci\xF3n detenida por una se\xF1" "al (&Salir); no se inician m\xE1s consultas");
}

void InformeCorrida::Consulta(long numero, std::string_view archivo) {
  numero_ = numero;
  archivo_ = archivo;
  // The previous entry's title must go here: a definition that fails to load never reaches Titulo,
  // and its line would otherwise carry the title of the query before it.
  titulo_.clear();
}

void InformeCorrida::Titulo(std::string_view titulo) {
  // Titles are blank-padded fields.
  const std::size_t fin = titulo.find_last_not_of(' ');
  // An empty or all-blank field gives an empty title, and QueConsulta then leaves out the quotes.
  // "Facturas 2025   " becomes "Facturas 2025".
  titulo_ = fin == std::string_view::npos ? std::string() : std::string(titulo.substr(0, fin + 1));
}

std::string InformeCorrida::QueConsulta() const {
  std::string s = "Consulta" + std::to_string(numero_) + " (" + archivo_;
  if (!titulo_.empty()) s += " \"" + titulo_ + "\"";
  return s + ")";
}

void InformeCorrida::Fallo(std::string_view causa, std::string_view caja) {
  // This count is what turns Codigo from 0 to 1; Aviso prints a similar line without touching it.
  ++fallos_;
  std::string linea(kPrograma);
  if (!caja.empty()) linea += std::string(caja) + " ";
  plat::Diag(linea + QueConsulta() + ": " + std::string(causa));
}

void InformeCorrida::Aviso(std::string_view texto) {
  plat::Diag(std::string(kPrograma) + QueConsulta() + ": " + std::string(texto));
}

void InformeCorrida::Escrita(std::uint32_t filas) {
  ++escritas_;
  filas_ += filas;
}

void InformeCorrida::Encolada(std::string_view usuario, std::string_view carpeta) {
  // Each call replaces the last, so the summary names the user and folder of the latest queued
  // database.
  usuario_ = usuario;
  carpeta_ = carpeta;
}

void InformeCorrida::Linea(std::string_view texto) {
  plat::Diag(std::string(kPrograma) + std::string(texto));
}

int InformeCorrida::Codigo() const {
  // The first flag set wins: a stop after two failures gives 4, and the failures then show only in
  // the summary.
  if (ocupada_) return kOcupada;
  if (noInicia_) return kNoInicia;
  if (detenida_) return kDetenida;
  return fallos_ > 0 ? kFallo : kBien;
}

void InformeCorrida::Resumen() const {
  std::string s(kPrograma);
  s += "resumen: " + Cuenta(static_cast<std::uint64_t>(corridas_), "consulta corrida", "consultas corridas");
  s += ", " + Cuenta(static_cast<std::uint64_t>(escritas_), "base de datos escrita", "bases de datos escritas");
  s += ", " + Cuenta(filas_, "fila", "filas");
  s += ", " + Cuenta(static_cast<std::uint64_t>(fallos_), "fallo", "fallos");
  // An empty carpeta_ is the mark for nothing queued, so Encolada has to be given a folder that is
  // not empty.
  if (carpeta_.empty()) s += "; ninguna encolada";
  else s += "; encoladas para \"" + usuario_ + "\" en " + carpeta_;
  plat::Diag(s);
}

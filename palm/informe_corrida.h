// What a run of gexpalm tells a person. It runs unattended (cron, a service):
// standard error and the exit code are all anyone sees, so every failure and
// every skip is said on one line, and a last line sums the run up.
//
// Lines, in one style (Windows-1252 inside, UTF-8 on standard error):
//   gexpalm: <what>: <cause>
//   gexpalm: [<message box text> ]Consulta<N> (<definition file> "<title>"): <cause>
//   gexpalm: resumen: <Q> consultas corridas, <D> bases de datos escritas, <R> filas,
//            <F> fallos; encoladas para "<user>" en <install folder> | ninguna encolada
// A message box of the program keeps its text at the start of its line.
//
// Exit code (Codigo): 0 every query exported and queued; 1 some query failed,
// was skipped or was not queued; 2 the run could not start; 3 another run
// holds the folder; 4 stopped by a signal ("&Salir"). When several apply: 3,
// then 2, then 4, then 1.
//
// Single-threaded, one per program (Informe).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class InformeCorrida {
 public:
  enum Codigo : int { kBien = 0, kFallo = 1, kNoInicia = 2, kOcupada = 3, kDetenida = 4 };

  // The run cannot start: the line "gexpalm: <causa>".
  void NoInicia(std::string_view causa);
  // Another run holds the folder: the line "gexpalm: <texto>".
  void Ocupada(std::string_view texto);
  // "&Salir" reached the run: said once.
  void Detenida();

  // The entry Consulta<numero>, definition file archivo, is the one the next
  // lines are about; its title is not known yet.
  void Consulta(long numero, std::string_view archivo);
  // Its query runs.
  void Corre() { ++corridas_; }
  // The title of the query being run, once its definition is loaded.
  void Titulo(std::string_view titulo);
  // A failure of the query being run, after the text of its message box
  // when it shows one.
  void Fallo(std::string_view causa, std::string_view caja = {});
  // A line about the query being run that is no failure (no row, the row
  // limit, a name that is no query definition's).
  void Aviso(std::string_view texto);
  // The database of the query being run was written with filas data rows.
  void Escrita(std::uint32_t filas);
  // ... and queued for usuario in the install folder carpeta.
  void Encolada(std::string_view usuario, std::string_view carpeta);
  // A line of the program that belongs to no query (it changes no code).
  void Linea(std::string_view texto);

  int Codigo() const;
  // The last line of the run.
  void Resumen() const;
  // "Consulta<N> (<file> "<title>")" of the query being run.
  std::string QueConsulta() const;

  // Counts of the run so far.
  long Corridas() const { return corridas_; }
  long Escritas() const { return escritas_; }
  long Fallos() const { return fallos_; }

  // Forgets everything (a test runs many).
  void Reinicia() { *this = InformeCorrida(); }

 private:
  long numero_ = 0;
  std::string archivo_, titulo_;
  long corridas_ = 0, escritas_ = 0, fallos_ = 0;
  std::uint64_t filas_ = 0;
  std::string usuario_, carpeta_;
  bool noInicia_ = false, ocupada_ = false, detenida_ = false;
};

extern InformeCorrida Informe;

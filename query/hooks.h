// The hook classes through which a program plugs its walk, its filter and its
// files into a query run (VelExp, vel_exp.h). Each base answers neutrally; the
// programs derive from them (gexpalm's MyRecorrido, MyFiltros, MyFiles; the
// statistics engine's EstFiltros, EstFiles) and have the exporter create their
// objects through VelExp::InitClass. The virtual operations are listed in slot
// order; derived classes keep that order.
//
//   class        operation                                   base answer
//   Recorrido    constructor (VelIdx*), CambiaInd(VelIdx*)   stores the index
//   Recorrido    Ejecuta(tabla, vars, first&, last&, cur&)   1, positions untouched
//   Filtros      constructor (short, FiltroParam*, uint8)    stores the values
//   Filtros      Ejecuta(unsigned)                           1: every record passes
//   Files        Inicializa(VarCns*)                         1, no file list
//   Files        ArchsExt(short*)                            stores 255 (no outside files)
//   ArchivosVel  ReadyArchs (both), IniNameArch              0 / null
//   ArchivosVel  EsArchivoPlano(short)                       1
//   ArchivosVel  CreaArchNoPlanos(short)                     nothing (null)
// The run variables (VarEstad) are in var_estad.h.
#pragma once
#include <cstdint>
#include <memory>

#include "base/vel_lst_vel_fil.h"

class VarCns;
class VarEstad;
class VelIdx;

// What a filter gets to see of the current record. The exporter fills it
// (VelExp::InitArchs): the three record words point at its record buffer,
// then the run variables and the company's file list.
//   FIELD      MEANING
//   compras    first byte: 0 sales documents, 1 purchase documents
//   cabecera   the document header record (documents), else the record
//   linea      the current line record of a document walk, else the record
//   registro   the current record
//   vars       the run variables (the filter)
//   lstArch    the company's open files
struct FiltroParam {
  std::uint8_t compras = 0;
  char* cabecera = nullptr;
  char* linea = nullptr;
  char* registro = nullptr;
  VarEstad* vars = nullptr;
  VelLstVelFil* lstArch = nullptr;
};

// The walk of a query: a program narrows the limits of the walk through the
// index (gexpalm's walk ranges).
class Recorrido {
 public:
  explicit Recorrido(VelIdx* idx) : idx_(idx) {}
  Recorrido(const Recorrido&) = delete;
  Recorrido& operator=(const Recorrido&) = delete;

  // Slot 0: makes idx the index walked.
  virtual void CambiaInd(VelIdx* idx);
  // Slot 1: may narrow the first, last and current position of the walk of a
  // query type with its run variables; the base leaves them and answers 1.
  virtual short Ejecuta(short tabla, VarEstad* vars, unsigned& pri, unsigned& ult, unsigned& act);
  // Slot 2.
  virtual ~Recorrido() = default;

  VelIdx* GetIdx() const { return idx_; }

 protected:
  VelIdx* idx_;
  std::uint32_t cuenta1_ = 0;  // counters of the derived walks
  std::uint32_t cuenta2_ = 0;
};

// The record test of a query or statistic.
class Filtros {
 public:
  // tabla: the query type (exporter) or the data file of the query;
  // conMascara: whether key bounds may hold mask characters.
  Filtros(short tabla, FiltroParam* param, std::uint8_t conMascara)
      : conMascara_(conMascara), param_(param), tabla_(tabla) {}
  Filtros(const Filtros&) = delete;
  Filtros& operator=(const Filtros&) = delete;

  // Slot 0: whether the record the FiltroParam points at belongs to the
  // result; the base lets every record pass (1).
  virtual short Ejecuta(unsigned n);
  // Slot 1.
  virtual ~Filtros() = default;

  FiltroParam* GetParam() const { return param_; }
  short GetTabla() const { return tabla_; }

 protected:
  std::uint8_t conMascara_;
  FiltroParam* param_;
  std::uint32_t valor_ = 0;
  short tabla_;
};

// The files a query opens: a list of dictionary numbers closed by 255, filled
// by the derived class (gexpalm's MyFiles) in Inicializa. The exporter hands
// the list to the registered file-list builder (SetCreaLstArch, lst_arch.h).
class Files {
 public:
  static constexpr int kNumArchs = 20;  // slots of the number list

  Files() = default;
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Slot 0: fills the list for the query; the base makes none and answers 1.
  virtual short Inicializa(VarCns* cns);
  // Slot 1: the numbers of the files outside the company; the base stores
  // the end mark 255 in *archs.
  virtual void ArchsExt(short* archs);
  // Slot 2.
  virtual ~Files() = default;

  // The number list (kNumArchs slots), or null when none was made.
  short* GetArchs() const { return archs_.get(); }

 protected:
  // Replaces the list by kNumArchs zeroed slots; false when memory runs out.
  bool AsignaLista();

  std::uint8_t bandera_ = 1;  // not read by the library
  std::unique_ptr<short[]> archs_;
};

// A company file list of a program that does not build its files through the
// dictionary (the base answers for every slot it adds are in the table at the
// top). The second IniNameArch stays abstract, as in VelLstVelFil.
class ArchivosVel : public VelLstVelFil {
 public:
  explicit ArchivosVel(const short* numeros) : VelLstVelFil(numeros) {}

  bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion) override;
  bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion,
                  char* texto, short n) override;
  char* IniNameArch(char* out, unsigned short n) override;
  bool EsArchivoPlano(short n) override;
  VelFil* CreaArchNoPlanos(short n) override;
};

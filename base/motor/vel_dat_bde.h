// VelDatBDE: an engine table that reads and writes like a native record file
// (base/vel_dat.h). Record n is the row whose NUM_REG is n; record 0 is the
// control record, kept in a control table (ArchControl) that also carries the
// file-wide update lock (Reserva(0)). Each stored field of the field
// description is a column of the same name, its bytes converted field by
// field by base/motor/codec.h.
//
// The path given is split at its last separator: the database before it (a
// folder for kinds PARADOX and DBASE, an engine alias otherwise), the table
// name after it.
//
// Contracts:
//   Lee(n)     0 and the record's LongReg() bytes (zero bytes where no field
//              lies). A record without row reads as the native file would: at
//              or below the control record's last number (a deleted record)
//              the blank record and 0; above it 1, buffer unchanged (a read
//              past the end). Record 0: the control record (zero bytes after
//              it); 1 without control table.
//   Esc(n)     modifies the row of n, or inserts it; 1 when the write fails
//              (a value that does not fit its column, the engine refusing).
//              Record 0 writes the control record.
//   Baja(-, n) deletes the row of n: true when it was deleted.
//   Reserva    0: the control table's update lock (with one transaction for
//              every write until it is released); n > 0: a real lock of
//              record n, taken with waiting. 1 when granted or released,
//              also at once when Red is clear.
//   Crea       creates the table and its control table; an existing table
//              is never replaced (1).
// A failed operation stores its engine result in the file manager's last
// error code and calls Error(0x30).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/motor/arch_control.h"
#include "base/motor/codec.h"
#include "base/motor/motor.h"
#include "base/vel_dat.h"

class VelDatBDE : public VelDat {
 public:
  // camposId: field description; controlId: control-record description; a
  // null control table name means no control table.
  VelDatBDE(const char* ruta, const char* tablaControl, short tipo, short longReg, short camposId,
            short controlId);
  ~VelDatBDE() override;

  short TipoFile() override;  // 6
  short Error(short flags) override;
  short Abre() override;
  short Abre(ModoOpen mode) override;
  short Crea(ModoOpen mode) override;
  short Borra() override;
  short Lee(unsigned reg, void* buf, short flag = 0) override;
  short Esc(unsigned reg, void* buf, short flag = 0) override;
  short Renombra(const char* name) override;
  short Reserva(unsigned reg, short take, unsigned char soloRefresca = 0) override;
  short Baja(const char* key, unsigned reg) override;
  bool Restaura() override;
  short Cierra(short status) override;
  short ExisteArchivo() override;  // 1 when the catalogue holds the table
  short VerificaArchivo() override;
  virtual bool LoadFileDescription(short id);

  // ---- For the engine indexes and tools ----
  bool IsOpen() const { return tabla_ != nullptr; }
  bool Usable() const { return usable_; }
  short Tipo() const { return tipo_; }
  const std::string& GetTableName() const { return nombreTabla_; }
  const std::string& GetDataBaseName() const { return baseNombre_; }
  const std::shared_ptr<motor::Base>& GetBase() const { return base_; }
  // The open table (null when closed); its number changes with each open.
  motor::Tabla* GetTabla() const { return tabla_.get(); }
  std::uint64_t Apertura() const { return apertura_; }
  const std::vector<motor::CampoBDE>& Campos() const { return campos_; }
  // Position among the fields of a field name (without case), -1 when none.
  int Campo(std::string_view nombre) const;
  // A row reached by an index walk: the following Lee of its record number
  // takes it without asking the engine again.
  void PonFilaActual(const motor::Fila& fila);
  ArchControl* Control() const { return control_.get(); }
  // The last engine result.
  short UltimoResultado() const { return ultimo_; }

 protected:
  // Stores the engine result and calls Error(0x30); answers 1.
  short FallaMotor(short resultado);
  // The table's definition from the fields.
  motor::DefTabla Definicion() const;
  short CreaTabla();
  // Opens the table (no control table).
  short AbreArchivo(ModoOpen mode);
  // The row of reg into fila_: the engine result.
  short LeeFila(unsigned reg);

  short tipo_;
  std::string nombreTabla_;      // table name
  std::string baseNombre_;       // database: folder or alias
  std::shared_ptr<motor::Base> base_;
  std::unique_ptr<motor::Tabla> tabla_;
  std::unique_ptr<ArchControl> control_;
  std::vector<motor::CampoBDE> campos_;
  std::vector<int> columnaDe_;   // for each field its column, -1 none
  bool usable_ = false;
  std::uint64_t apertura_ = 0;
  motor::Fila fila_;             // work row
  motor::Fila actual_;           // the row reached by the last walk step
  bool hayActual_ = false;
  std::vector<unsigned char> reg_;  // work record, LongReg() bytes
  short ultimo_ = 0;
  // Record locks held (n > 0), counted.
  std::vector<std::pair<unsigned, int>> bloqueos_;
};

// A table without control record (the lines of a document): record 0 is
// neither read nor written (1), Reserva always answers 1.
class VelDatBDENoRegCtl : public VelDatBDE {
 public:
  VelDatBDENoRegCtl(const char* ruta, short tipo, short longReg, short camposId);
  // A lines table destroyed first (the file manager destroys every file
  // object at the end) is forgotten by its header.
  ~VelDatBDENoRegCtl() override;
  short Lee(unsigned reg, void* buf, short flag = 0) override;
  short Esc(unsigned reg, void* buf, short flag = 0) override;
  short Reserva(unsigned reg, short take, unsigned char soloRefresca = 0) override;
  class VelDatBDECabPar* cabecera = nullptr;  // set by the header table
};

// A document table: a header table (with control record) and a lines table
// in one object; header and line rows have disjoint record numbers.
//   flag 1: the header table; flag 2: the lines table; flag 0: Lee reads
//   the header table, then the lines table; Esc writes to the table that
//   holds the row, and a new row by the record's tip_reg (its first byte):
//   the line mark 'P' goes to the lines, anything else to the header.
// Record 0 is the header's control record.
class VelDatBDECabPar : public VelDatBDE {
 public:
  // compuestoId: the composite description (header, then lines).
  VelDatBDECabPar(const char* ruta, const char* tablaControl, short tipo, short longReg, short compuestoId,
                  short controlId);
  ~VelDatBDECabPar() override;
  short Abre() override;
  short Abre(ModoOpen mode) override;
  short Crea(ModoOpen mode) override;
  short Borra() override;
  short Cierra(short status) override;
  short Lee(unsigned reg, void* buf, short flag = 0) override;
  short Esc(unsigned reg, void* buf, short flag = 0) override;
  short Baja(const char* key, unsigned reg) override;
  short ExisteArchivo() override;
  // The lines object moves to its next row in record order: its NUM_REG, 0 at the end.
  virtual unsigned GetNextPart();
  VelDatBDENoRegCtl* Partidas() const { return partidas_; }

  static constexpr char kMarcaPartida = 'P';

 private:
  static short IdCabecera(short compuestoId);
  std::vector<std::uint16_t> ids_;
  // The lines object: destroyed with the header, or, when the file manager
  // destroys it first, forgotten (its destructor clears this pointer).
  VelDatBDENoRegCtl* partidas_ = nullptr;
  friend class VelDatBDENoRegCtl;
  unsigned ultimaPartida_ = 0;
};

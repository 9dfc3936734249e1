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
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/motor/arch_control.h"
#include "base/motor/codec.h"
#include "base/motor/filtro_sql.h"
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
  const std::shared_ptr<motor::Base>& GetBase() const { return base_; }
  // The open table (null when closed); its number changes with each open.
  motor::Tabla* GetTabla() const { return tabla_.get(); }
  std::uint64_t Apertura() const { return apertura_; }
  const std::vector<motor::CampoBDE>& Campos() const { return campos_; }
  // A row reached by an index walk: the following Lee of its record number
  // takes it without asking the engine again. It takes fila's values and
  // leaves fila with the buffers of the row it replaces.
  void TomaFilaActual(motor::Fila& fila);
  // The last engine result.
  short UltimoResultado() const { return ultimo_; }

  // ---- SQL reads (base/motor/vel_dat_bde_sql.cc, base/motor/filtro_sql.h) ----
  // Ordena(conditions, n, order column): ArmaStrQuery, then Ordena with the
  // text built; 1 when its rows can be walked with LeeSigSort, 2 otherwise
  // (also for a query that cannot be built: nothing is dropped).
  short Ordena(DAT_FILTRO* filtro, short n, char* orden) override;
  // Ordena(text): the text built last (with its values), or a query of one's
  // own whose columns are all NUM_REG or columns of this table.
  short Ordena(char* text) override;
  // 1 with the next row's record in buf; 0 at the end (the table's own
  // reading is current again), and 0 after a failure, which is reported as
  // every engine failure (last error code, Error(0x30)): never taken for the
  // end.
  short LeeSigSort(void* buf) override;
  // Builds and keeps the query (TextoConsulta): 1, or 0 when it cannot be
  // built (an engine failure is reported).
  short ArmaStrQuery(DAT_FILTRO* filtro, short n, char* orden) override;
  // 2: RestableceSTD(); 3: EjecutaSQL(text); others nothing. 1.
  short OperaSQL(short op, char* text) override;
  // The prepared query's rows become what Lee reads (by NUM_REG): 1 when
  // there is one.
  short ActivaSQL() override;
  // The table's own reading again; the prepared query is dropped.
  void RestableceSTD() override;
  // Runs a query of one's own (one read-only statement whose columns are
  // NUM_REG or columns of this table) as the prepared query and makes it
  // current: 1; 0 with the message "No se puede ejecutar la sentencia SQL".
  short EjecutaSQL(char* text) override;
  // Whether text is such a query, without running it: 1; 0 with the message
  // "Error de sint\xE1xis o nombre de campo inv\xE1lido".
  short ValidaSQL(char* text) override;
  short IsSQL() override;  // 1 while there is a prepared query
  const std::string& TextoConsulta() const { return consulta_.texto; }
  // The record of the row LeeSigSort gave last; -1 after the end.
  long RegistroSQL() const { return regSQL_; }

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
  // A row of the table (values in its column order) as the record in buf.
  void RegistroDeFila(const motor::Fila& fila, void* buf);
  // The record of a row the table gave (Lee, a walk step) into buf.
  void RegistroLeido(const motor::Fila& fila, void* buf);
  // Where each column of a query's result goes: -1 NUM_REG, else the
  // table's column; kSqlInvalido when a column is neither.
  short CargaDescQuery(std::string_view texto, std::vector<int>& destino, std::vector<motor::TipoColumna>& tipos);
  // A result row as a row of the table.
  void AFilaDeTabla(const motor::Fila& resultado, const std::vector<int>& destino, motor::Fila& out) const;
  short LeeSQL(unsigned reg, void* buf);

  short tipo_;
  std::string nombreTabla_;      // table name
  std::string baseNombre_;       // database: folder or alias
  std::shared_ptr<motor::Base> base_;
  std::unique_ptr<motor::Tabla> tabla_;
  std::unique_ptr<ArchControl> control_;
  std::vector<motor::CampoBDE> campos_;
  std::vector<int> columnaDe_;   // for each field its column, -1 none
  bool registros_ = false;       // the open table gives its rows as records
  bool usable_ = false;
  std::uint64_t apertura_ = 0;
  motor::Fila fila_;             // work row
  motor::Fila actual_;           // the row reached by the last walk step
  motor::Fila enCampos_;         // work row in field order
  bool hayActual_ = false;
  std::vector<unsigned char> reg_;  // work record, LongReg() bytes
  short ultimo_ = 0;
  // Record locks held (n > 0), counted.
  std::vector<std::pair<unsigned, int>> bloqueos_;
  // SQL reads: the query built last, the sort walk, the prepared query.
  motor::ConsultaArmada consulta_;
  std::unique_ptr<motor::Resultado> orden_;
  std::vector<int> ordenDestino_;
  long regSQL_ = -1;
  std::vector<motor::Fila> preparada_;            // rows of the table, in the query's order
  std::unordered_map<unsigned, std::size_t> porNumero_;
  bool hayPreparada_ = false;
  bool sqlActivo_ = false;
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

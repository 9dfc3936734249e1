// ArchControl: the control record of an engine table, kept in a one-row
// control table of its own, and the table's file-wide update lock.
//
// Control table layout (row NUM_REG 1; NUM_REG identifies the row on every
// kind):
//   the stored fields of the control-record description (resource id given
//   to the constructor; 0: the single field NUM_REGS, type 35, 4 bytes)
//   BLOQUEO, type 6, 1 byte: the lock mark (0 free)
// The control record given to Lee/Esc is the control fields at cumulative
// offsets (BLOQUEO is not part of it), zero bytes after them.
//
// Reserva(take) is the update lock of the data table: a lock between
// processes on the control table's catalogue id (the engine's own lock:
// freed when its holder dies), taken with waiting (sleeps between tries);
// while it is held, every write of the process to the database is one
// transaction, committed when the lock is released, or rolled back when a
// write failed meanwhile (MarcaFallo).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/motor/codec.h"
#include "base/motor/motor.h"

class ArchControl {
 public:
  // longReg: the data table's record length (the control record given to
  // Lee/Esc has that many bytes). The kind does not change the layout or the
  // lock: every engine kind has a lock between processes of its own.
  ArchControl(std::shared_ptr<motor::Base> base, short tipo, const char* nombre, short longReg, short idControl);
  virtual ~ArchControl();
  ArchControl(const ArchControl&) = delete;
  ArchControl& operator=(const ArchControl&) = delete;

  // Loads the control fields (id 0: NUM_REGS); false when the resource is missing.
  virtual bool LoadFileDescription(short id);
  // Takes (take != 0, waiting while another process holds it) or releases
  // the update lock. False on an engine failure other than a lock conflict,
  // or when the transaction cannot be begun or committed.
  virtual bool Reserva(short take, unsigned char soloRefresca = 0);
  virtual short Abre(short mode);  // 0 when open
  virtual short Abre();
  virtual short Cierra(short status);
  virtual short Borra();
  // Creates the table with one row of zeros; 0 on success, 1 when it cannot
  // be created (an existing control table is used as it is).
  virtual short Crea(short mode);
  virtual short Lee(void* buf);  // 0 on success
  virtual short Esc(void* buf);  // 0 on success
  virtual short Renombra(const char* nombre);
  virtual bool Restaura();
  virtual bool ExisteArchivo();
  // Clears a lock mark left by a process that died holding it, under the
  // lock; true when a mark was found and cleared.
  virtual bool VerificaArchivo();

  // A write of the data table failed while the lock is held: its release
  // rolls the transaction back.
  void MarcaFallo() { fallo_ = true; }
  bool Bloqueado() const { return bloqueado_; }
  // The last engine result.
  short UltimoResultado() const { return ultimo_; }

 private:
  short Falla(short r);
  motor::DefTabla Definicion() const;

  std::shared_ptr<motor::Base> base_;
  std::string nombre_;
  short longReg_;
  short modo_;
  bool usable_ = false;
  bool bloqueado_ = false;
  bool conBloqueo_ = false;  // the lock between processes was taken (Red set then)
  bool fallo_ = false;
  short ultimo_ = 0;
  std::vector<motor::CampoBDE> campos_;  // control fields, then BLOQUEO
  int longControl_ = 0;                  // bytes of the control fields
  std::unique_ptr<motor::Tabla> tabla_;
  motor::Fila fila_;
};

// VelFil: the base of every file and table object.
//
// One interface for all kinds of files (open, create, close, read and write a
// record by number, search and walk keys, lock a record) and one set of
// policies for files on a shared drive:
//  - six open modes with their sharing rules (DaModoOpen/PonModoOpen);
//  - objects of one process on the same file share one handle when their
//    modes allow it (AbreOtro); closing one closes it for all sharers, which
//    get status 2 and reopen on their next use (Restaura);
//  - when the process runs out of handles, an idle file is closed (status 2)
//    and reopened on its next use;
//  - record locks (Reserva) wait until granted;
//  - every failed system call stores an error code in the file manager
//    (VelMngFil::UltError: high byte the operation, low byte the cause) and
//    calls the virtual Error(flags); an answer other than 2 asks for another
//    attempt (Open, Read and Write try three times in all).
//
// Status values (GetStatus):
//   0  the last operation succeeded
//   1  it failed: the name could not be stored, the open failed, or a read or
//      write failed or moved fewer bytes than a record (also when Error gave
//      up at once)
//   2  closed by the library or by an object sharing the handle; reopened on
//      next use
//   3  closed with its position to be restored (only through Cierra/Notifica
//      by callers; Cierra never overwrites it)
//
// Error codes (operation << 8 | cause; 0x102 is any cause not listed) and the
// flags given to Error (0x800 may be retried, 0x200 may not; bit 1 missing
// file, bit 4 short read, bit 8 short write):
//   open    0x204 not found (0x803), 0x203 access denied, 0x205 invalid mode,
//           0x102 other, 0x206 mode conflict with another object (all 0x802)
//   close   0x307 invalid handle, 0x102 other (0x202)
//   delete  0x404 not found, 0x403 access denied, 0x102 other (0x202)
//   read    0x508 short read (0x806), 0x503 access denied, 0x507 invalid
//           handle, 0x102 other (0x802)
//   write   0x609 short write (0x80A), 0x603, 0x607, 0x102 (0x802)
//   rename  0x704 not found (0x202), 0x703 access denied, 0x70A target
//           exists (0x802), 0x102 other (0x002)
//   seek    0x807 invalid handle, 0x805 invalid mode, 0x102 other (0x802);
//           also 0x805 when a record's offset does not fit 63 bits
//
// Offsets are 64-bit: record n of a file with records of LongReg() bytes lies
// at n * LongReg(). The library is single-threaded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "base/vel_mng_fil.h"
#include "base/vel_obj.h"

struct DAT_FILTRO;  // filter of the engine tables

// An open mode: the DOS/Windows open bits (access 0 read, 1 write, 2
// read-write; sharing 0x10 deny all, 0x20 deny write, 0x40 deny none; 0x100
// create, 0x200 truncate, 0x8000 binary).
using ModoOpen = unsigned short;

class VelFil : public VelObj {
 public:
  // File objects made with new are noted (VelMngFil): those still alive when
  // the program ends are deleted by the manager; the others (on the stack,
  // inside other objects) are their owners' to destroy.
  static void* operator new(std::size_t n);
  static void* operator new(std::size_t n, const std::nothrow_t&) noexcept;
  static void* operator new(std::size_t n, std::align_val_t a);
  static void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept;
  static void operator delete(void* p) noexcept;
  static void operator delete(void* p, std::align_val_t a) noexcept;

  // File kinds (TipoFile).
  enum : short {
    kTipoBase = 0,
    kTipoDat = 1,         // VelDat
    kTipoIdx = 2,         // VelIdx
    kTipoIdxDup = 3,      // VelIdxDup
    kTipoDatTxt = 4,      // VelDatTxt
    kTipoDatTxtVel = 5,   // VelDatTxtVel
    kTipoDatBDE = 6,      // VelDatBDE and derived
    kTipoIdxBDE = 7,      // VelIdxBDE
    kTipoIdxBDEDup = 8,   // VelIdxBDEDup
  };

  // The six library-wide open modes, by number 1..6.
  static ModoOpen ModoCrear;       // 1: 0x8302 create or truncate, read-write
  static ModoOpen ModoCompartido;  // 2: 0x8042 read-write, others read and write
  static ModoOpen ModoPrivado;     // 3: 0x8012 read-write, nobody else
  static ModoOpen ModoSoloLeer;    // 4: 0x8040 read only, others read and write
  static ModoOpen ModoSoloEsc;     // 5: 0x8041 write only, others read and write
  static ModoOpen ModoNoEscriben;  // 6: 0x8022 read-write, others only read

  // 1 at start: files lie on a shared drive and record locks are taken.
  static unsigned char Red;

  // The library-wide file manager.
  static VelMngFil* const MainMgr;

  // The shared index entry buffer: key (up to kMaxCve bytes), record number
  // (4), right child (4). After every index operation the key at the new
  // position is here.
  static constexpr int kMaxCve = 50;
  static constexpr int kAixxSize = 64;
  static char X_aixx[kAixxSize];

  // Stores a copy of name (status 1 if that fails), registers the object in
  // the manager and makes the manager its parent. Does not open the file.
  explicit VelFil(const char* name);
  // Unregisters the object. Callers close first; a handle still open that no
  // other object shares is closed, one that is shared stays with its sharers.
  ~VelFil() override;

  // Virtual operations, in slot order after those of VelObj.
  virtual short LongReg();                  // 4: 0
  virtual short TipoFile();                 // 5: 0
  virtual short Error(short flags);         // 6: 2 (give up)
  // 7: sets status on every other object with the same file name; answers the
  // number of objects in the manager.
  virtual short Notifica(short status);
  // 8: when status and restore result are 0, saves RetReg() as the saved position.
  virtual void GrabaStatus();
  // 9: opens in the stored mode; a stored mode other than ModoCompartido,
  // ModoCrear, ModoSoloLeer and ModoPrivado becomes ModoCompartido first.
  virtual short Abre();
  virtual short Crea(ModoOpen mode);        // 10: Abre(mode | ModoCrear)
  virtual short Borra();                    // 11: deletes the file by name
  // 12/13: Restaura, Seek to the record (unit 4, origin 0), Read/Write.
  // Answer the status. The flag is not used by the base class.
  virtual short Lee(unsigned reg, void* buf, short flag = 0);
  virtual short Esc(unsigned reg, void* buf, short flag = 0);
  // 14: only with status 0; renames and keeps a copy of the new name. Never
  // replaces an existing file; refused while another handle has it open.
  virtual short Renombra(const char* name);
  // 15/16: lock or unlock LongReg() bytes at the byte offset (does not wait).
  virtual bool Lock(std::int64_t offset);
  virtual bool Unlock(std::int64_t offset);
  // 17: take (take != 0) or release (take 0) the lock of record reg. Answers
  // 0 when Restaura fails, 1 at once when Red is 0. Taking waits while the
  // lock is held by another process (sleeping between tries) and answers 1
  // when granted; 0 at once when another handle of this process holds it
  // (waiting would never end), and on any other failure. Releasing answers
  // Unlock's result.
  virtual short Reserva(unsigned reg, short take, unsigned char unused = 0);
  // 18: offset reg * LongReg() (for unit 4 on kind 5, (reg - 1) * LongReg()),
  // relative to the start (origin 0), the current position (1) or the end
  // (2). Answers the new position or -1.
  virtual long Seek(unsigned reg, short unit, short origin);
  // 19-22: keys exist only in index classes; 0 here.
  virtual short Alta(const char* key, unsigned reg);
  virtual short Baja(const char* key, unsigned reg);
  virtual short Mueve(unsigned& reg, short dir);
  virtual short Busca(const char* key, unsigned& reg);
  // 23: makes the file usable again; called at the start of every read, write
  // and lock. By the old status (which it clears): 0 without handle opens
  // (Abre()); 2 reopens in the stored mode; 3 reopens when there is no handle
  // and calls RestPos() when there is a handle or the reopen did not give 1.
  // A call made while the object is being reopened answers true at once. A
  // failed reopen answers false, and the next call tries again as long as
  // there is no handle. Answers true when the file has a handle and the
  // action succeeded.
  virtual bool Restaura();
  virtual char* RetCve();                   // 24: null
  // 25: what an object about to open should do, decided against the other
  // registered objects with the same name (exact comparison) and a handle, in
  // order; modes compare without their create and truncate bits:
  //   this object            other object               result
  //   ModoCrear, ModoPrivado any                        kConflicto
  //   ModoCompartido         ModoCrear, ModoCompartido  kCompartir its handle
  //   ModoCompartido         ModoSoloLeer, ModoSoloEsc  kCerrarOtro
  //   ModoCompartido         ModoPrivado                kConflicto
  //   ModoSoloLeer/SoloEsc   ModoPrivado                kConflicto
  //   ModoSoloLeer/SoloEsc   the same mode              kCompartir its handle
  //   ModoSoloLeer/SoloEsc   any other but NoEscriben   kCerrarOtro
  // Other pairs (ModoNoEscriben on either side) go on to the next object;
  // when none decides: kPropio (open a handle of its own, where the sharing
  // modes between handles still apply).
  struct Otro {
    enum Kind { kConflicto, kCompartir, kPropio, kCerrarOtro } kind;
    short handle;    // kCompartir: the handle to share
    VelFil* other;   // kCerrarOtro: the object to close
  };
  virtual Otro AbreOtro();
  // 26: gives every other object sharing this handle status 2 (unless 3) and
  // handle 0.
  virtual void CierraOtro();
  // 27: opens in mode (sharing a handle, or closing a conflicting object of
  // this process first, as AbreOtro decides). A mode conflict stores 0x206,
  // calls Error(0x802) and sets status 1, without touching the file. An open
  // that shares a handle, like one that gets its own, starts from status 0.
  virtual short Abre(ModoOpen mode);
  virtual short RestPos();                  // 28: the status
  // 29: closes the handle for this object and every sharer; unless the status
  // is 3 it becomes status. Handle and lock count become 0. Answers the status.
  virtual short Cierra(short status);
  virtual void SetSeCierra(short value);    // 30
  virtual short GetSeCierra();              // 31
  virtual VelMngFil* GetMainMgr();          // 32
  virtual short ExisteArchivo();            // 33: 1 when the file exists
  virtual short GetTipoDrv();               // 34
  // 35-47: only engine tables implement these; neutral answers here.
  virtual short Ordena(DAT_FILTRO* filtro, short n, char* text);  // 2
  virtual short Ordena(char* text);                               // 2
  virtual short LeeSigSort(void* buf);                            // 0
  virtual short Reindexa();                                       // 0
  virtual short RestructuraIdx(char* text);                       // 0
  virtual short ArmaStrQuery(DAT_FILTRO* filtro, short n, char* out);  // 0
  virtual short OperaSQL(short op, char* text);                   // 0
  virtual short ActivaSQL();                                      // 0
  virtual void RestableceSTD();                                   // nothing
  virtual short EjecutaSQL(char* text);                           // 0
  virtual short ValidaSQL(char* text);                            // 0
  virtual short IsSQL();                                          // 0
  virtual short VerificaArchivo();                                // 0

  // Replaces the stored name by a copy (a null name clears it); status 1 when
  // the copy cannot be made, and the old name stays.
  short ChgName(const char* name);
  // Opens (creating first when mode holds all bits of ModoCrear), up to three
  // attempts, closing an idle file of the process when handles run out: the
  // first object with a handle, may-be-closed above 0 and no record locks,
  // none of whose sharers may not be closed or holds a lock (it gets status
  // 2). Answers the handle, or 0 with status 1. The stored mode is left as
  // Abre set it, so that a later Restaura reopens in it.
  short Open(ModoOpen mode);
  // Closes the handle: the status.
  short Close();
  // Read or write exactly LongReg() bytes at the current position, up to
  // three attempts. Answer the byte count of the last attempt; anything short
  // of LongReg() leaves status 1.
  int Read(void* buf);
  int Write(void* buf);
  // The number of the record just read or written ((position - 1) /
  // LongReg()), or -1 when the status is not 0, there is no handle or records
  // have no length.
  long RetReg();
  char* DameX_aixx() { return X_aixx; }

  static ModoOpen DaModoOpen(short number);               // 0 outside 1..6
  static short PonModoOpen(short number, ModoOpen value); // 1, 0 outside 1..6
  // Opens and closes file (or "C:\AUTOEXEC.BAT" when null) with mode number;
  // 0 when the file does not exist. On failure tries again with the mode set
  // to 0x8012: success clears Red; failure restores the mode. 1 on success.
  static short DeterminaModoOpen(const char* file, short number);

  short GetStatus() const { return status; }
  short GetHandle() const { return handle; }
  const char* GetNombre() const { return nombre; }
  ModoOpen GetModo() const { return modo; }
  short GetNumLocks() const { return numLocks; }
  unsigned GetPosGrabada() const { return posGrabada; }

 protected:
  // True while Restaura is reopening this object.
  bool EnRestaura() const { return restaurando_; }
  // Stores code in the manager and calls Error(flags).
  short Falla(short code, short flags);
  // Read (write false) or Write: the byte count of the last attempt and
  // whether Error gave up before the attempts were used up.
  struct Transfer {
    int count;
    bool gaveUp;
  };
  Transfer Transfiere(void* buf, bool write);
  // Lee for the check reads of opening: a record that lies past the end of
  // the file is accepted (status 0) when Error gave up on the short read, so
  // that a control record naming a record past the end does not stop the
  // open; with an Error that asks for further attempts it fails.
  short LeeComprobacion(unsigned reg, void* buf);

  short seCierra = 1;         // > 0: the library may close this file
  char area[60] = {};         // work area of derived classes
  short longCve = 0;          // key length (index classes)
  std::int32_t reservado = 0;
  short numLocks = 0;         // record locks held through Reserva
  char* nombre = nullptr;     // the file's path (owned copy)
  short handle = 0;           // 0 when closed
  short status = 0;
  short resRestaura = 0;      // result remembered by Restaura
  ModoOpen modo;              // mode in force, without create and truncate
  unsigned posGrabada = 0;    // record number saved by GrabaStatus
  short tipoDrv = 0;          // 0 native; engine classes set it

 private:
  bool CierraOcioso();
  bool restaurando_ = false;
  bool lockOcupado_ = false;  // the last Lock found the range held elsewhere
};

// g_actualiza: adds, changes or deletes a record of a VelDat file together
// with its index key, under the lock of record 0 (the file-wide update lock).
//
// Operations:
//   1 add: the control record's last record number + 1 becomes the new
//     record; with autoNum the last key number + 1, right-aligned in keyLen,
//     becomes the key (written into key, which may point into rec; a key
//     given apart from rec changes at the start of rec too when rec starts
//     with it, so that the record carries the key it is added under); a key of
//     1 to 8 digits and blanks with a value above 0 becomes the last key
//     number. The record is written, then the key added to idx (when given),
//     then the control record (always record 0) written; when that write
//     fails the key is removed again. So no key is ever in a native index
//     before its record is in the file. With an engine index (kinds 7 and 8)
//     the key is added first, then the record and the control record.
//   2 remove the key, 3 delete (rec is first filled with blanks): the key is
//     removed from idx, then rec is written at reg (not for the engine
//     indexes, which keep no entries of their own: removing the key of an
//     engine index deletes the record's row, so 2 deletes there as 3 does,
//     and tools do not use it on engine tables); when that write fails the
//     key is put back.
//   4 change: rec is written at reg; the index is not touched.
//   others: nothing, success.
// Operations 2 and 3 on record 0 (the control record) fail; 4 writes it.
// For 2-4 with original (the record as first read): the record is read again
// and compared; any difference fails with "Datos previamente modificados,
// intente de nuevo".
//
// The update ends when the lock is released; a release that fails (an engine
// table whose transaction cannot be committed) is a failure of the update.
// Answers 0 on failure, otherwise the record number (for an addition the new
// one; a change of record 0 answers 0 either way). g_mensaje is emptied by
// operations 1-4 and then holds the reason of a failure; after an addition
// whose key changed it holds "Por actualizaci\xF3n en red la clave cambi\xF3 a :
// <key>".
#pragma once
#include "base/vel_dat.h"

inline constexpr int kMensaje = 80;
// The message text of the last update (at most 79 characters).
extern char g_mensaje[kMensaje];

unsigned g_actualiza(VelDat* dat, VelFil* idx, unsigned reg, char* rec, char* key, short keyLen,
                     short op, short autoNum, const char* original);

// VelDatTxt: a text file read and written line by line.
//
// Lee reads one line into the caller's buffer, which must hold LongReg() + 1
// bytes (the maximum line length and a NUL):
//  - a byte whose low seven bits are 13 (CR, also 0x8D) ends the line;
//  - a byte whose low seven bits are 10 (LF, also 0x8A) is skipped;
//  - the end of the file or a byte 26 (Ctrl-Z) gives status 1, with the
//    characters read so far stored;
//  - a line of the maximum length or more is cut there; the rest comes with
//    the next call.
// What is stored is always terminated by a NUL. The record number is ignored.
//
// Esc writes the caller's NUL-terminated text followed by CR LF; the caller's
// buffer is not touched. A failed or short write gives status 1.
//
// The read buffer (255 bytes) is created on the first read and emptied by
// opening, closing and Seek. A file the library closes to free a handle
// (Cierra(2)) is reopened at the byte where its reading or writing was.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/vel_fil.h"

class VelDatTxt : public VelFil {
 public:
  // Does not open the file.
  VelDatTxt(const char* name, short maxLinea);
  ~VelDatTxt() override;

  short LongReg() override;
  short TipoFile() override;
  using VelFil::Abre;
  short Abre(ModoOpen mode) override;
  short Lee(unsigned reg, void* buf, short flag = 0) override;
  short Esc(unsigned reg, void* buf, short flag = 0) override;
  long Seek(unsigned reg, short unit, short origin) override;
  short Cierra(short status) override;

  static constexpr short kBuffer = 255;

 private:
  void Vacia();

  std::unique_ptr<unsigned char[]> buffer_;
  short cuenta_ = 0;     // bytes in the buffer
  short posicion_ = 0;   // next byte to take
  short maxLinea_;
  std::string linea_;    // the line and its CR LF, as written
  std::int64_t seguirEn_ = -1;  // where a reopen after Cierra(2) goes on; -1 none
};

// Line-by-line text files.
#include "base/vel_dat_txt.h"

#include <cstring>
#include <new>

#include "platform/file_handle.h"

VelDatTxt::VelDatTxt(const char* name, short maxLinea) : VelFil(name), maxLinea_(maxLinea) {}
VelDatTxt::~VelDatTxt() = default;

short VelDatTxt::LongReg() { return maxLinea_; }
short VelDatTxt::TipoFile() { return kTipoDatTxt; }

// Marks the buffer as used up without freeing it, so the next Lee reads from the handle's
// position.
void VelDatTxt::Vacia() {
  cuenta_ = 0;
  posicion_ = 0;
}

short VelDatTxt::Abre(ModoOpen mode) {
  // Only an open made while EnRestaura holds resumes at the kept offset. The offset serves one
  // open, so it is copied and cleared first.
  const std::int64_t seguir = EnRestaura() ? seguirEn_ : -1;
  seguirEn_ = -1;
  VelFil::Abre(mode);
  buffer_.reset();
  Vacia();
  // Reopened after the library closed it: reads and writes go on where they were.
  if (seguir >= 0 && handle != 0 && plat::FileSeek(handle, seguir, 0, nullptr) < 0) status = 1;
  return status;
}

short VelDatTxt::Cierra(short st) {
  seguirEn_ = -1;
  if (st == 2 && handle != 0) {
    // Closed to free a handle: the next byte to read (or the end of what was
    // written) is where the reopen takes up the file again.
    const std::int64_t pos = plat::FileTell(handle);
    // The handle is ahead of the reader by the bytes still buffered: with 16 read and 4 consumed,
    // the offset is 16 - (16 - 4) = 4. This must come before Vacia clears the counts and
    // VelFil::Cierra closes the handle.
    if (pos >= 0) seguirEn_ = pos - (cuenta_ - posicion_);
  }
  buffer_.reset();
  Vacia();
  return VelFil::Cierra(st);
}

long VelDatTxt::Seek(unsigned reg, short unit, short origin) {
  long pos = VelFil::Seek(reg, unit, origin);
  Vacia();
  return pos;
}

// Reads the next line, whatever record number is given. buf must hold maxLinea_ + 1 bytes; the
// rest of a longer line is left for the next call.
short VelDatTxt::Lee(unsigned, void* buf, short) {
  if (!Restaura()) return status;
  if (!buffer_) {
    buffer_.reset(new (std::nothrow) unsigned char[kBuffer]);
    if (!buffer_) return status = 1;
    Vacia();
  }
  auto* out = static_cast<char*>(buf);
  short stored = 0;
  while (stored < maxLinea_) {
    if (posicion_ >= cuenta_) {
      plat::FileCause cause;
      long n = plat::FileRead(handle, buffer_.get(), kBuffer, &cause);
      if (n < 0) {
        Vacia();
        status = 1;
        Falla(cause == plat::FileCause::kAccessDenied ? 0x503
              : cause == plat::FileCause::kInvalidHandle ? 0x507
                                                           : 0x102,
              0);
        break;
      }
      cuenta_ = static_cast<short>(n);
      posicion_ = 0;
      if (n == 0) {
        status = 1;
        break;
      }
    }
    const unsigned char b = buffer_[static_cast<std::size_t>(posicion_)];
    // Ctrl-Z is not consumed, so a call that follows directly stops here again with status 1.
    if (b == 26) {
      status = 1;
      break;
    }
    ++posicion_;
    if ((b & 0x7F) == 13) break;
    // Skipped wherever it stands, so the LF of a CR LF pair is dropped at the start of the next
    // call.
    if ((b & 0x7F) == 10) continue;
    out[stored++] = static_cast<char>(b);
  }
  out[stored] = '\0';
  return status;
}

short VelDatTxt::Esc(unsigned, void* buf, short) {
  if (!Restaura()) return status;
  if (handle == 0) return status = 1;
  const char* text = static_cast<const char*>(buf);
  // Built in linea_ so that the caller's text stays unchanged and the line goes out in one write.
  linea_.assign(text, std::strlen(text));
  linea_.append("\r\n");
  plat::FileCause cause;
  long n = plat::FileWrite(handle, linea_.data(), linea_.size(), &cause);
  // A short write is a failure too; with no cause reported it gets the code 0x609.
  if (n != static_cast<long>(linea_.size())) {
    status = 1;
    Falla(n >= 0 && cause == plat::FileCause::kNone ? 0x609
          : cause == plat::FileCause::kAccessDenied ? 0x603
          : cause == plat::FileCause::kInvalidHandle ? 0x607
                                                      : 0x102,
          0);
  }
  return status;
}

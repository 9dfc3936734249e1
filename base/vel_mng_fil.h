// VelMngFil: the list of all file objects of the process. There is one,
// library-wide (VelFil::MainMgr); every VelFil registers itself in it on
// construction and leaves it on destruction. Their creators own them; a file
// object may live on the stack or inside another object, which the manager
// must never delete. What it owns are the objects made with new (VelFil's own
// operator new notes them) that nobody deleted: it deletes those when it is
// destroyed at the end of the program, and only those.
#pragma once
#include "base/vel_stk.h"

class VelFil;

class VelMngFil : public VelStk {
 public:
  VelMngFil() = default;
  // Deletes the objects still registered that were made with new; forgets
  // the others.
  ~VelMngFil() override;

  // The allocations of file objects made with new (VelFil's operator new and
  // delete).
  static void NotaNueva(void* p);
  static void NotaBorrada(void* p);

  // Index of the last file object whose name equals name exactly
  // (case-sensitive), searching from the end, or -1.
  short FindByName(const char* name) override;
  // No action: 0.
  virtual short Error(VelFil* file);

  VelFil* FileAt(short i) const;

  // The last file error code (high byte the operation, low byte the cause),
  // written by the file operations and read by the programs.
  short UltError = 0;
};

// The library-wide manager, created on first use and destroyed when the
// library is unloaded.
VelMngFil& MainFileManager();

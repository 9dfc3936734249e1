// VelMngFil: the list of all file objects of the process. There is one,
// library-wide (VelFil::MainMgr); every VelFil registers itself in it on
// construction and leaves it on destruction. The manager owns none of them:
// their creators do (a file object may live on the stack or inside another
// object), so the manager destroyed at the end of the program deletes none.
#pragma once
#include "base/vel_stk.h"

class VelFil;

class VelMngFil : public VelStk {
 public:
  VelMngFil() = default;
  // Forgets the objects still registered, without deleting them.
  ~VelMngFil() override;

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

// Test support: the kinds of failed file call a fault sweep goes through
// (platform/fault_injection.h), each on its own.
#pragma once
#include "platform/fault_injection.h"

struct FallaDeArchivo {
  plat::FaultOp op;
  plat::FaultKind kind;
  const char* nombre;
};

inline constexpr FallaDeArchivo kFallasDeArchivo[] = {
    {plat::FaultOp::kOpen, plat::FaultKind::kError, "open"},
    {plat::FaultOp::kRead, plat::FaultKind::kError, "read"},
    {plat::FaultOp::kWrite, plat::FaultKind::kError, "write"},
    {plat::FaultOp::kWrite, plat::FaultKind::kDiskFull, "full disk at write"},
    {plat::FaultOp::kLock, plat::FaultKind::kError, "lock"},
    {plat::FaultOp::kRename, plat::FaultKind::kError, "rename"}};

// The HotSync queue: a finished database is copied into the install folder of
// one Palm user and the user's install flag is set for the HotSync Manager.
//
// Registry (platform/registry.h), all under HKEY_CURRENT_USER:
//   Software\U.S. Robotics      tried first (vendor 2), then
//   Software\Palm Computing     (vendor 1)
//   Software\<vendor>\Pilot Desktop\Core             "Path": the Palm Desktop folder
//   Software\<vendor>\Pilot Desktop\HotSync Manager  "Install<id>" = dword 1
//
// The install folder is <Palm Desktop folder>\<user folder>\install.
// PdbWriter::FindPalmUser and PdbWriter::InstallForHotSync (pdb_writer.h) use
// what is declared here.
//
// The users of the Palm Desktop are read from its users.dat (palm/users_dat.h).
#pragma once
#include <span>

#include "palm/users_dat.h"

// Writes the parts, one after the other, as dest, replacing it at once when
// the copy is whole (a hidden temporary file beside dest, renamed into place).
// 1 on success; 0 when the copy cannot be created or a write or close fails:
// dest is then untouched and the partial copy removed.
int WriteFileBytes(const char* dest, std::span<const std::span<const unsigned char>> parts);

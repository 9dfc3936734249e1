// The system's side of AtomicFile (platform/atomic_file.h).
//
// platform/atomic_file.cc keeps the steps that are the same on every system:
// the temporary name beside the target, the writes, the order of the commit
// and the clean-up after a failure. A system's atomic_file_native.cc makes,
// seals, moves and removes the files with its own calls, through the
// system-call table (platform/file_sys.h). Every function leaves errno set
// when it fails.
#pragma once
#include <cstdint>
#include <string>

namespace plat::native {

// The process's number, for temporary names no other process is using.
unsigned long ProcessNumber();
// False (errno EISDIR for a folder, EINVAL for anything else) when target
// names something other than a file; a missing target is fine.
bool ReplaceableTarget(const std::string& target);
// Creates path exclusively for reading and writing, never inherited: the
// file, or -1 (errno EEXIST when the name is taken).
std::intptr_t CreateTemp(const std::string& path);
// Gives the written file what it must keep of the target (its permission
// bits, when keepTarget and the target exists) and writes it to the disk.
bool Seal(std::intptr_t f, const std::string& target, bool keepTarget);
bool CloseFile(std::intptr_t f);
// Moves temp over target, replacing it.
bool PutInPlace(const std::string& temp, const std::string& target, bool keepTarget);
void RemoveFile(const std::string& path);

}  // namespace plat::native

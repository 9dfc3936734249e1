// The system's side of the files by handle (platform/file_handle.h).
//
// platform/file_handle.cc keeps what is the same on every system: the handle
// table, DOS open modes, positions, the nesting of record locks and the handle
// budget. A system's file_handle_native.cc (platform/ for Linux,
// platform/win32/ for Windows) opens, reads, writes, locks, deletes and
// renames its files with its own calls.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "platform/file_handle.h"

namespace plat::native {

// An open file of the system: a descriptor on Linux, a file handle on Windows.
using File = std::intptr_t;
inline constexpr File kNoFile = -1;

// Offsets at and beyond 2^62 are refused on every system: on Linux those
// bytes keep the sharing marks, and a file reads the same everywhere.
inline constexpr std::int64_t kOffsetLimit = std::int64_t{1} << 62;

// The most handles open at once: a handle fits a signed 16-bit value.
inline constexpr int kMaxHandles = 32767;

// A record lock a handle holds, with its nesting level.
struct LockRange {
  std::int64_t offset;
  std::int64_t length;
  int depth;
};

inline void SetCause(FileCause* cause, FileCause value) {
  if (cause) *cause = value;
}
inline bool Fail(FileCause* cause, FileCause value) {
  SetCause(cause, value);
  return false;
}
inline bool FailErrno(FileCause* cause) { return Fail(cause, CauseFromErrno(errno)); }

// Opens name with a valid DOS mode: the file, or kNoFile with *cause set.
// *write says on entry whether the mode asks for writing; it is turned off
// when readOnlyFallback let a read-write open be made for reading only.
File Open(std::string_view name, unsigned mode, bool readOnlyFallback, bool* write, FileCause* cause);
// Closes the file of table slot slot; false with errno set.
bool Close(std::size_t slot, File f);

// Copies n bytes at offset straight from what the system already holds of
// the file (a mapping): true when all of them were there.
bool ReadMapped(std::size_t slot, File f, std::int64_t offset, void* buf, std::size_t n);
// Whether the n bytes at offset are expected's, as far as what the system
// already holds of the file tells (false when it cannot tell).
bool SameMapped(std::size_t slot, File f, std::int64_t offset, const void* expected, std::size_t n);
// A read of the system reached end.
void ReadReached(std::size_t slot, File f, std::int64_t end);
// One read or write call of up to n bytes at offset: the count (0 at the end
// of the file), or -1 with errno set. Interrupted calls are made again.
long long ReadSome(File f, void* buf, std::size_t n, std::int64_t offset);
long long WriteSome(File f, const void* buf, std::size_t n, std::int64_t offset);
bool Size(File f, std::int64_t* size);

// Takes a new lock (held: the locks this handle has already) without waiting.
LockResult Lock(File f, std::span<const LockRange> held, std::int64_t offset, std::int64_t length,
                FileCause* cause);
// Releases the lock of exactly that range; false with errno set.
bool Unlock(File f, std::int64_t offset, std::int64_t length);
// Whether two open files are the same file, whatever name reached them.
bool SameFile(File a, File b);

// Deletes the file at path, or renames it to target (a name that does not
// exist), unless another handle has it open; false with *cause set.
bool Delete(const std::string& path, FileCause* cause);
bool Rename(const std::string& path, const std::string& target, FileCause* cause);
// True when path is an existing regular file.
bool IsFile(const std::string& path);
// Pauses the program.
void Sleep(int ms);

// The handle budget when none is set.
int DefaultBudget();

}  // namespace plat::native

// Files by handle: the stand-in for the C runtime's low-level file functions
// with DOS sharing modes and byte-range locks.
//
// Handles are small numbers of our own (1..32767, never 0), each mapped to one
// descriptor opened with O_CLOEXEC. Only regular files are opened; anything
// else is refused as access denied. Each handle keeps its own position: reads
// and writes are positioned (pread/pwrite) at it and move it, so a seek costs
// no system call. Reads are served from a shared read-only mapping of the file
// where it covers them (platform/file_map.h), so a read of a record costs a
// copy, not a system call, and still sees every process's writes at once.
//
// A handle budget (default: the descriptor limit less a margin) bounds the
// handles open at once; an open beyond it fails with kTooMany, like a process
// that has run out of handles. Tests set it to make that reproducible.
//
// Sharing modes hold between processes and between handles of one process.
// They are kept as open-file-description locks (F_OFD_SETLK) on reserved bytes
// near offset 2^62, one byte each for "has read access", "has write access",
// "denies read", "denies write"; an open whose access or denial meets another
// handle's denial or access fails with kAccessDenied. A file that another
// handle has open cannot be deleted or renamed (kAccessDenied), and a rename
// never replaces an existing file (kTargetExists).
//
// Record locks are OFD write locks on byte ranges (64-bit offsets), so a
// lock of one handle excludes every other handle, in this process or another.
// They are advisory: reads and writes are not blocked by them. Locking a range
// the handle already holds counts a nesting level; it is released by as many
// unlocks.
//
// Names are the system's paths (either separator), resolved by ResolvePath.
// Every function answers a failure's cause through *cause (when not null).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/file_error.h"

namespace plat {

// DOS open mode bits.
inline constexpr unsigned kDosAccessMask = 0x0003;
inline constexpr unsigned kDosRead = 0x0000;
inline constexpr unsigned kDosWrite = 0x0001;
inline constexpr unsigned kDosReadWrite = 0x0002;
inline constexpr unsigned kDosShareMask = 0x0070;
inline constexpr unsigned kDosCompat = 0x0000;  // treated as deny none
inline constexpr unsigned kDosDenyAll = 0x0010;
inline constexpr unsigned kDosDenyWrite = 0x0020;
inline constexpr unsigned kDosDenyRead = 0x0030;
inline constexpr unsigned kDosDenyNone = 0x0040;
inline constexpr unsigned kDosNoInherit = 0x0080;  // every handle is not inherited
inline constexpr unsigned kDosCreate = 0x0100;
inline constexpr unsigned kDosTruncate = 0x0200;
inline constexpr unsigned kDosExclusive = 0x0400;
inline constexpr unsigned kDosText = 0x4000;    // no translation is ever done
inline constexpr unsigned kDosBinary = 0x8000;

// Opens name with a DOS mode: the handle, or 0. Create makes a missing file
// (empty, mode 0666 less the umask); truncate empties it once the sharing
// check has passed.
int FileOpen(std::string_view name, unsigned mode, FileCause* cause);

// For a program that writes none of the files it opens without creating them
// (gexpalm reads the data folder and never writes it): once on, an open for
// reading and writing without create that permissions refuse (a read-only
// file, folder or file system) is made for reading only, and every write
// through that handle fails with kAccessDenied. Off by default.
void SetReadOnlyFallback(bool on);
bool FileClose(int handle, FileCause* cause);

// Read or write up to n bytes at the handle's position and move it by the
// count. Answer the count (short only at the end of the file, or when the file
// cannot grow), or -1.
long FileRead(int handle, void* buf, std::size_t n, FileCause* cause);
long FileWrite(int handle, const void* buf, std::size_t n, FileCause* cause);
// The same at offset, without using or moving the position.
long FileReadAt(int handle, std::int64_t offset, void* buf, std::size_t n, FileCause* cause);
long FileWriteAt(int handle, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause);
// Reads n bytes at offset as FileSeek to offset and FileRead would, leaving
// the position after them, when all of them can be copied from the handle's
// read mapping without a system call: true then; false (nothing read, the
// position as it was) otherwise, and the caller reads them with FileRead.
bool FileReadMapped(int handle, std::int64_t offset, void* buf, std::size_t n);
// True when the file holds expected's n bytes at offset, as far as its read
// mapping tells without a system call: false when they differ, and whenever
// the bytes cannot be seen through the mapping (then the caller reads them).
bool FileSameAt(int handle, std::int64_t offset, const void* expected, std::size_t n);

// Sets the position to offset from the start (origin 0), the current position
// (1) or the end (2): the new position, or -1 (a negative or overflowing
// result is kInvalidMode).
std::int64_t FileSeek(int handle, std::int64_t offset, int origin, FileCause* cause);
// The position, or -1 for a handle that is not open.
std::int64_t FileTell(int handle);

bool FileDelete(std::string_view name, FileCause* cause);
bool FileRename(std::string_view from, std::string_view to, FileCause* cause);
// True when name is an existing regular file.
bool FileExists(std::string_view name);

enum class LockResult { kGranted, kBusy, kFailed };
// Locks length bytes at offset without waiting: kBusy while another handle
// holds an overlapping lock. A length of 0 locks nothing and is granted.
LockResult FileLock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause);
// Whether another handle of this process holds a lock overlapping that range
// of the same file: a lock that waiting in a single-threaded program would
// never see released.
bool FileLockHeldHere(int handle, std::int64_t offset, std::int64_t length);
// Releases one nesting level of a lock this handle holds at exactly that
// range; false when it holds none there.
bool FileUnlock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause);

// Pauses between two tries of a lock that is busy.
void SleepMs(int ms);

// The handle budget. A value <= 0 restores the default.
void SetFileHandleBudget(int budget);
int FileHandleBudget();
int OpenFileHandles();

}  // namespace plat

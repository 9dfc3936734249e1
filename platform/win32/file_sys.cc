// The real Win32 file calls of the file layer.
#include "platform/file_sys.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include "platform/win32/win_error.h"

namespace plat {

namespace {

// Failure becomes null instead of INVALID_HANDLE_VALUE, so callers can test the pointer. The null
// security attributes keep child processes from inheriting the handle.
void* SysCreateFile(const char* path, unsigned long access, unsigned long share,
                    unsigned long disposition) {
  HANDLE h = ::CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return nullptr;
  }
  return h;
}

int SysClose(void* h) { return ::CloseHandle(h) ? 0 : (SetErrnoFromLastError(), -1); }

// Splits the offset into the two halves Windows wants: 2^32 + 5 becomes Offset 5 and OffsetHigh 1.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED o{};
  o.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
  o.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  return o;
}

// One call moves at most this much, so that the count fits a DWORD.
constexpr std::size_t kChunk = 1u << 30;

// May read less than n, as one call is capped at kChunk; callers loop.
long long SysReadAt(void* h, void* buf, std::size_t n, std::int64_t offset) {
  OVERLAPPED o = At(offset);
  DWORD got = 0;
  if (!::ReadFile(h, buf, static_cast<DWORD>(n < kChunk ? n : kChunk), &got, &o)) {
    // With an OVERLAPPED offset, ReadFile reports the end of the file as an error; here it becomes
    // a count of 0.
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    SetErrnoFromLastError();
    return -1;
  }
  return got;
}

// Capped like SysReadAt, so a large write needs several calls.
long long SysWriteAt(void* h, const void* buf, std::size_t n, std::int64_t offset) {
  OVERLAPPED o = At(offset);
  DWORD put = 0;
  if (!::WriteFile(h, buf, static_cast<DWORD>(n < kChunk ? n : kChunk), &put, &o)) {
    SetErrnoFromLastError();
    return -1;
  }
  return put;
}

int SysSize(void* h, std::int64_t* size) {
  LARGE_INTEGER li{};
  if (!::GetFileSizeEx(h, &li)) return SetErrnoFromLastError(), -1;
  *size = li.QuadPart;
  return 0;
}

// Sets the length directly, shortening or extending the file, without moving the file pointer.
int SysSetEnd(void* h, std::int64_t length) {
  FILE_END_OF_FILE_INFO info{};
  info.EndOfFile.QuadPart = length;
  if (!::SetFileInformationByHandle(h, FileEndOfFileInfo, &info, sizeof info))
    return SetErrnoFromLastError(), -1;
  return 0;
}

// The lock is exclusive. Without wait, a conflict fails at once instead of blocking the thread.
// The range may lie beyond the end of the file.
int SysLock(void* h, std::int64_t offset, std::int64_t length, bool wait) {
  OVERLAPPED o = At(offset);
  const auto len = static_cast<std::uint64_t>(length);
  DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (!::LockFileEx(h, flags, 0, static_cast<DWORD>(len), static_cast<DWORD>(len >> 32), &o))
    return SetErrnoFromLastError(), -1;
  return 0;
}

// UnlockFileEx needs the very range that was locked; it cannot release a part of one.
int SysUnlock(void* h, std::int64_t offset, std::int64_t length) {
  OVERLAPPED o = At(offset);
  const auto len = static_cast<std::uint64_t>(length);
  if (!::UnlockFileEx(h, 0, static_cast<DWORD>(len), static_cast<DWORD>(len >> 32), &o))
    return SetErrnoFromLastError(), -1;
  return 0;
}

int SysRemove(const char* path) { return ::DeleteFileA(path) ? 0 : (SetErrnoFromLastError(), -1); }

// Without replace, an existing target makes the move fail. Copying is not allowed for, so a file
// cannot be moved to another volume.
int SysMove(const char* from, const char* to, bool replace) {
  DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  return ::MoveFileExA(from, to, flags) ? 0 : (SetErrnoFromLastError(), -1);
}

int SysFlush(void* h) { return ::FlushFileBuffers(h) ? 0 : (SetErrnoFromLastError(), -1); }

int SysSleepMs(int ms) {
  ::Sleep(static_cast<DWORD>(ms));
  return 0;
}

// Filled by position, so the order must follow the members of SysCalls.
constexpr SysCalls kReal = {SysCreateFile, SysClose, SysReadAt, SysWriteAt, SysSize,  SysSetEnd,
                            SysLock,       SysUnlock, SysRemove, SysMove,   SysFlush, SysSleepMs};

}  // namespace

const SysCalls& RealSys() { return kReal; }

// A changeable copy of kReal, shared by all callers: replacing an entry redirects later calls,
// while RealSys still gives the originals. Being a local static, it is ready on first use, even
// during static initialization.
SysCalls& Sys() {
  static SysCalls table = kReal;
  return table;
}

}  // namespace plat

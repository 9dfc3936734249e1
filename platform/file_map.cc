// Read mappings, and the bus-error guard of their copies.
#include "platform/file_map.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <utility>

#include "platform/file_sys.h"

namespace plat {

namespace {

// A file is mapped again when a read finds it this much past the mapping
// (and at least a sixteenth of the mapping), so that a file growing record
// by record is not mapped once a record.
constexpr std::int64_t kMinGrowth = std::int64_t{256} << 10;
// Larger files are read with pread.
constexpr std::int64_t kMaxMapped = std::int64_t{1} << 40;

// The copy in progress, for the bus-error handler.
struct Guard {
  const unsigned char* volatile lo = nullptr;
  const unsigned char* volatile hi = nullptr;
  volatile sig_atomic_t faulted = 0;
};
Guard g_guard;
struct sigaction g_previous {};
bool g_installed = false;

std::uintptr_t PageOf(const void* p) {
  static const std::uintptr_t size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return reinterpret_cast<std::uintptr_t>(p) & ~(size - 1);
}

// A bus error inside the copy in progress is a page of the mapping that the
// file no longer has: a page of zeros takes its place, the copy ends and
// answers false. Any other bus error goes to the handler that was there
// before, or ends the program as it would have.
void OnBusError(int sig, siginfo_t* info, void* context) {
  const unsigned char* lo = g_guard.lo;
  const unsigned char* hi = g_guard.hi;
  const auto* at = static_cast<const unsigned char*>(info->si_addr);
  if (lo != nullptr && PageOf(at) >= PageOf(lo) && PageOf(at) <= PageOf(hi - 1)) {
    const long page = sysconf(_SC_PAGESIZE);
    void* zeros = mmap(reinterpret_cast<void*>(PageOf(at)), static_cast<std::size_t>(page), PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      g_guard.faulted = 1;
      return;
    }
  }
  if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
    g_previous.sa_sigaction(sig, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(sig);
  } else {
    // Back to the default action: the access is made again and ends the program.
    signal(SIGBUS, SIG_DFL);
  }
}

void InstallGuard() {
  if (g_installed) return;
  struct sigaction sa {};
  sa.sa_sigaction = OnBusError;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  g_installed = sigaction(SIGBUS, &sa, &g_previous) == 0;
}

// Copies with the guard up: false when a page of the source was gone.
bool GuardedCopy(void* dst, const unsigned char* src, std::size_t n) {
  g_guard.faulted = 0;
  g_guard.lo = src;
  g_guard.hi = src + n;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dst, src, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_guard.lo = nullptr;
  g_guard.hi = nullptr;
  return g_guard.faulted == 0;
}

// Compares with the guard up: false when a page of the source was gone;
// *same tells whether the bytes were expected's.
bool GuardedCompare(const unsigned char* src, const void* expected, std::size_t n, bool* same) {
  g_guard.faulted = 0;
  g_guard.lo = src;
  g_guard.hi = src + n;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  *same = std::memcmp(src, expected, n) == 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_guard.lo = nullptr;
  g_guard.hi = nullptr;
  return g_guard.faulted == 0;
}

// Reads one byte with the guard up (a read the compiler cannot leave out):
// false when its page was gone.
bool GuardedTouch(const unsigned char* p) {
  g_guard.faulted = 0;
  g_guard.lo = p;
  g_guard.hi = p + 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const unsigned char c = *static_cast<const volatile unsigned char*>(p);
  (void)c;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_guard.lo = nullptr;
  g_guard.hi = nullptr;
  return g_guard.faulted == 0;
}

}  // namespace

ReadMap::ReadMap(ReadMap&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      len_(std::exchange(other.len_, 0)),
      tried_(std::exchange(other.tried_, false)),
      unmappable_(std::exchange(other.unmappable_, false)) {}

ReadMap& ReadMap::operator=(ReadMap&& other) noexcept {
  if (this != &other) {
    Drop();
    base_ = std::exchange(other.base_, nullptr);
    len_ = std::exchange(other.len_, 0);
    tried_ = std::exchange(other.tried_, false);
    unmappable_ = std::exchange(other.unmappable_, false);
  }
  return *this;
}

bool ReadMap::Map(int fd) {
  Drop();
  tried_ = true;
  if (unmappable_) return false;
  struct stat st {};
  if (Sys().fstat(fd, &st) != 0) return false;
  if (st.st_size <= 0) return false;  // nothing to map yet
  if (st.st_size > kMaxMapped) {
    unmappable_ = true;
    return false;
  }
  void* p = Sys().map_read(fd, static_cast<std::size_t>(st.st_size));
  if (p == nullptr) {
    unmappable_ = true;
    return false;
  }
  InstallGuard();
  base_ = static_cast<const unsigned char*>(p);
  len_ = static_cast<std::size_t>(st.st_size);
  return true;
}

bool ReadMap::Copy(int fd, std::int64_t offset, void* dst, std::size_t n) {
  if (base_ == nullptr && (tried_ || !Map(fd))) return false;
  if (offset < 0 || static_cast<std::uint64_t>(offset) > len_ || n > len_ - static_cast<std::size_t>(offset))
    return false;
  const std::size_t end = static_cast<std::size_t>(offset) + n;
  if (GuardedCopy(dst, base_ + offset, n) && (n == 0 || static_cast<unsigned char*>(dst)[n - 1] != 0 ||
                                              StillHolds(fd, end)))
    return true;
  Drop();  // the file was cut short: mapped again at its new size by the next copy
  tried_ = false;
  return false;
}

bool ReadMap::Same(int fd, std::int64_t offset, const void* expected, std::size_t n) {
  if (n == 0 || (base_ == nullptr && (tried_ || !Map(fd)))) return false;
  if (offset < 0 || static_cast<std::uint64_t>(offset) > len_ || n > len_ - static_cast<std::size_t>(offset))
    return false;
  bool same = false;
  // Zeros where the file was cut short would match expected zeros: as in Copy.
  if (GuardedCompare(base_ + offset, expected, n, &same) &&
      (!same || static_cast<const unsigned char*>(expected)[n - 1] != 0 ||
       StillHolds(fd, static_cast<std::size_t>(offset) + n)))
    return same;
  Drop();  // the file was cut short: mapped again at its new size by the next copy
  tried_ = false;
  return false;
}

// A copy that did not fault may still have read past a new end: the page that
// holds it stays mapped, its bytes past the end zeros. Then the last byte
// copied is 0 and the page after the copy's last one is gone from the file
// (or is the mapping's last page), which is what is checked.
bool ReadMap::StillHolds(int fd, std::size_t end) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t next = ((end - 1) / page + 1) * page;
  if (next < len_) return GuardedTouch(base_ + next);
  struct stat st {};
  return Sys().fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(end);
}

void ReadMap::Reached(int fd, std::int64_t end) {
  if (unmappable_) return;
  const auto mapped = static_cast<std::int64_t>(len_);
  const std::int64_t margin = mapped / 16 > kMinGrowth ? mapped / 16 : kMinGrowth;
  if (end - mapped >= margin) Map(fd);
}

void ReadMap::Reset() {
  Drop();
  tried_ = false;
  unmappable_ = false;
}

void ReadMap::Drop() {
  if (base_ != nullptr) Sys().unmap(const_cast<unsigned char*>(base_), len_);
  base_ = nullptr;
  len_ = 0;
}

}  // namespace plat

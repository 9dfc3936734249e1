// The read mapping of a handle: a shared, read-only mapping of the whole file
// through which reads are served with a copy instead of a system call.
//
// A shared mapping shows the file's pages themselves, so what any process
// writes into the file (with pwrite) is seen by the next copy at once, as a
// pread would see it. What lies beyond the length mapped is not served: the
// caller reads it with pread and tells Reached how far the file went, and
// once the file has grown well past the mapping it is mapped again at its new
// size. A file cut short by another process does not end the program: a copy
// that touches a page no longer in the file answers false, the mapping is
// dropped and made again at the next copy (the caller reads with pread
// meanwhile). The page that holds the new end does not fault: its bytes past
// the end read as zeros, so a copy whose last byte is 0 checks that the file
// still reaches it (the next page is still there, or the file's size), and
// answers false when it does not.
//
// The mapping is made at the first copy (a file empty then is mapped once it
// has grown). A file that cannot be mapped is read with pread for the life of
// the handle.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

class ReadMap {
 public:
  ReadMap() = default;
  ReadMap(ReadMap&& other) noexcept;
  ReadMap& operator=(ReadMap&& other) noexcept;
  ReadMap(const ReadMap&) = delete;
  ReadMap& operator=(const ReadMap&) = delete;
  ~ReadMap() { Drop(); }

  // Copies n bytes at offset of fd's file into dst: true when all of them lie
  // inside the mapping (made now when there is none yet).
  bool Copy(int fd, std::int64_t offset, void* dst, std::size_t n);
  // True when the n bytes at offset of fd's file, read through the mapping,
  // are expected's; false when they differ or lie outside the mapping (the
  // caller reads them then).
  bool Same(int fd, std::int64_t offset, const void* expected, std::size_t n);
  // A read with pread found the file reaching end: maps it again when it has
  // grown well past the mapping.
  void Reached(int fd, std::int64_t end);
  // Unmaps.
  void Drop();
  // Unmaps and forgets this file altogether (its handle closes): the next
  // file read through this map is mapped at its first copy.
  void Reset();

  std::size_t Length() const { return len_; }

 private:
  bool Map(int fd);
  // Whether the file still reaches end (see Copy).
  bool StillHolds(int fd, std::size_t end);

  const unsigned char* base_ = nullptr;
  std::size_t len_ = 0;
  bool tried_ = false;       // mapped (or tried) since the handle opened or the file was cut
  bool unmappable_ = false;  // mmap refused this file: never tried again
};

}  // namespace plat

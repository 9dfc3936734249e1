// AtomicFile: a file written anew that replaces its target whole or not at
// all, and ReplaceFile, the same for contents held in memory.
//
// The bytes go to a hidden temporary file beside the target (".NAME.XXXXXX"
// in the target's folder), created exclusively and never inherited by a
// started program. Commit() gives it its permission bits (the target's when
// it exists and they are to be kept, else 0666 less the umask), writes it to
// the disk (fsync) and renames it over the target. Until then, and whenever a
// step fails, the target is as it was and nobody sees a file cut short, not
// even after the process was killed; an AtomicFile destroyed or abandoned
// before its Commit removes its temporary file.
//
// Every step goes through the system-call table (platform/file_sys.h), so the
// fault switch of the tests reaches each of them. After a failure errno holds
// the cause the system gave.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class AtomicFile {
 public:
  enum class Mode { kKeepTarget, kNew };

  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts a new file for target (a path in either separator, taken as it
  // stands). False when the temporary file cannot be made or target names
  // something other than a file (a folder: EISDIR).
  bool Create(std::string_view target, Mode mode = Mode::kKeepTarget);
  // Writes n bytes at the end of what was written, or at offset; false when
  // the system refuses them.
  bool Write(const void* data, std::size_t n);
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t n);
  // Puts the file in the target's place; false (target untouched, temporary
  // file removed) when a step fails.
  bool Commit();
  // Gives the file up: the temporary file is removed, the target untouched.
  void Abandon();
  // Gives the file up and removes the target too, when it is a file: for a
  // writer whose failure must leave nothing of the name.
  void Discard();

  bool IsOpen() const { return fd_ >= 0; }
  // The system path of the target.
  const std::string& Target() const { return target_; }

 private:
  // The temporary file's descriptor (on Windows its file handle); -1 when none.
  std::intptr_t fd_ = -1;
  Mode mode_ = Mode::kKeepTarget;
  std::uint64_t end_ = 0;
  std::string target_;
  std::string temp_;
};

// Replaces target with contents through an AtomicFile, keeping the target's
// permission bits; false when any step fails.
bool ReplaceFile(std::string_view target, std::string_view contents);

// Copies the file source over target through an AtomicFile of the given mode:
// target is the whole copy or what it was. False when source cannot be opened
// or read, or a step of the writing fails.
bool CopyWholeFile(const char* source, std::string_view target, AtomicFile::Mode mode = AtomicFile::Mode::kNew);

}  // namespace plat

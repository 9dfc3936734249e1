// Profile (INI) files with the semantics of the Windows profile functions.
//
// Reading:
//  - a missing file, section or key gives the default (its trailing blanks
//    removed) and its length; a null default gives "" and 0;
//  - a key present with an empty value gives "" and 0 (the default is not used);
//  - at most size-1 characters are copied, then a NUL; the answer is the number
//    copied (size-1 when the value was cut);
//  - section and key names compare without case; blanks around names and
//    values are trimmed, in the file and in the names asked for; a value
//    wholly inside matching double or single quotes loses them;
//  - ';' starts a comment only at the start of a line; a line without '=' is no
//    key; "[Name" without its "]" is no section header; of duplicate sections
//    or keys the first wins; a line ends at CR LF, LF or a CR alone;
//  - the keys before the first section header are the section "" (when there
//    is none, a header "[]" is); they are not listed among the section names;
//  - a file that starts with a UTF-8 (EF BB BF) or UTF-16LE (FF FE) byte-order
//    mark is read as its text, in Windows-1252; a Ctrl-Z (1A) that ends the
//    file is not part of the last value;
//  - a null key lists the section's key names, each NUL-terminated, then one
//    more NUL; a null section lists the section names the same way (a list cut
//    by the size still ends in two NULs; the answer is then size-2).
// Writing:
//  - creates a missing file (not a missing folder); a new section goes to the
//    end, a new key after the last key of its section; an existing key is
//    replaced in place and keeps its spelling; other lines and comments stay;
//    new files get CRLF, existing files keep their line ends, their byte-order
//    mark and encoding, and a final Ctrl-Z;
//  - a null value deletes the key, a null key deletes the section; both answer
//    success even when nothing was there;
//  - a value, key or section containing CR or LF is refused, and so is a key
//    whose line would not read back as that key (a name beginning with "["
//    and a value holding "]", a name holding "=");
//  - every write replaces the file atomically (temporary file, fsync, rename);
//    every read reads the file as it is now.
// File names are paths in the system's convention (either separator).
#pragma once
#include <string>

// Returns the number of characters copied into out (see above). size <= 0
// copies nothing and answers 0.
int GetPrivateProfileString(const char* section, const char* key, const char* def,
                            char* out, int size, const char* file);

// A profile file read once, for a reader that takes many values of it in one
// step (a whole configuration): Get answers exactly as GetPrivateProfileString
// would have answered at the moment the file was read.
class ProfileFile {
 public:
  // Reads file as it is now (a missing or unreadable file reads as empty).
  explicit ProfileFile(const char* file);

  int Get(const char* section, const char* key, const char* def, char* out, int size) const;
  // The file name as given.
  const char* Name() const { return name_.c_str(); }

 private:
  std::string name_;
  std::string data_;
};

// Returns true on success, false when the value is refused or the file cannot
// be written.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);


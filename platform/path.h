// Paths as the system writes them, and their translation at the system call.
//
// Library code uses either '\' or '/' as separator and treats both alike.
// Only here does a path meet the system: every '\' becomes '/', and a name that
// does not exist exactly is looked up ignoring ASCII and Windows-1252 letter
// case in its folder (data copied from Windows often has "clie.d01"). A path
// that does not fit a fixed buffer of the caller is an error, never cut.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

inline bool IsSep(char c) { return c == '\\' || c == '/'; }

// True when the folder value ends with either separator.
bool EndsWithSep(std::string_view path);

// Index of the last separator, or npos.
std::size_t LastSep(std::string_view path);

// The path with every '\' turned into '/'.
std::string SysPath(std::string_view path);

// The system path to open: the exact name when it exists, else the unique
// entry of its folder equal to the name without letter case (folders are
// matched the same way, one component at a time). Components from the first
// one that matches nothing on stay as given, so that a create makes the name
// as given in the folder that exists. Sets *found to whether an entry exists.
std::string ResolvePath(std::string_view path, bool* found = nullptr);

// True when a file or folder of that name exists (with the case fallback).
bool Exists(std::string_view path);
// True when a folder of that name exists (with the case fallback; a link to
// a folder counts).
bool IsFolder(std::string_view path);

// The absolute path of an existing file or folder, links resolved (the one
// name of the place, whatever spelling reached it); false when it is not there.
bool CanonicalPath(const std::string& path, std::string* out);

// The absolute working folder with a trailing '/'.
std::string CurrentFolder();

// Copies s and a NUL into out[size]; false (and out = "") when it does not fit.
bool CopyFits(char* out, std::size_t size, std::string_view s);

// Windows-1252 letter case folding used by the name fallback and by profile
// names: ASCII A-Z and the accented capitals C0-DE (but D7) map to lower case.
char FoldCase(char c);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat

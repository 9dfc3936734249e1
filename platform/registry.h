// The registry: a text file in the REGEDIT4 format, in the shape of the Win32
// registry calls the programs make.
//
// The file is named by the environment variable GEX_REGISTRY (default
// $HOME/.config/gex/registry.reg):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Palm Computing\Pilot Desktop\Core]
//   "Path"="/home/ana/Palm"
//
//   [HKEY_CURRENT_USER\Software\Palm Computing\Pilot Desktop\HotSync Manager]
//   "Install1234"=dword:00000001
//
//  - key and value names compare without case (Windows-1252 folding);
//  - a key exists when it or a key below it has a section; opening never
//    creates a key (RegSetValueEx creates the section of the key it writes);
//  - strings escape "\" and a double quote as \\ and \"; "@" names the
//    default value; values are text (REG_SZ) or DWORD; other lines are kept
//    but read as no value;
//  - a missing file is an empty registry; every call reads the file as it is
//    now;
//  - a write locks the file, rewrites it atomically (temporary file, fsync,
//    rename) and keeps every other line as it was.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// The registry file: GEX_REGISTRY, or $HOME/.config/gex/registry.reg.
std::string RegistryFile();

struct RegKey;
using HKEY = RegKey*;

// The predefined roots; never closed.
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_PARAMETER = 87;
constexpr long ERROR_MORE_DATA = 234;

constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_DWORD = 4;

constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

// Opens subkey (one or more names separated by "\") below parent. ERROR_SUCCESS
// and *result set when the key exists; ERROR_FILE_NOT_FOUND otherwise. options
// and access are accepted and ignored.
long RegOpenKeyEx(HKEY parent, const char* subkey, std::uint32_t options, std::uint32_t access,
                  HKEY* result);

// Reads value name (null or "" for the default value) of key.
//  - missing value: ERROR_FILE_NOT_FOUND;
//  - *type (when given) is REG_SZ or REG_DWORD;
//  - REG_SZ gives the text and a NUL, REG_DWORD 4 bytes in host order;
//  - *size is the buffer's size on entry and the bytes of the value on return;
//    a buffer too small gives ERROR_MORE_DATA (nothing copied); data null
//    only reports the size.
long RegQueryValueEx(HKEY key, const char* name, std::uint32_t* reserved, std::uint32_t* type,
                     unsigned char* data, std::uint32_t* size);

// Sets value name of key: REG_SZ takes a text of size bytes (a final NUL is not
// part of the text), REG_DWORD 4 bytes in host order. Other types and texts
// with CR or LF are ERROR_INVALID_PARAMETER; a file that cannot be written is
// ERROR_ACCESS_DENIED.
long RegSetValueEx(HKEY key, const char* name, std::uint32_t reserved, std::uint32_t type,
                   const unsigned char* data, std::uint32_t size);

long RegCloseKey(HKEY key);

}  // namespace plat

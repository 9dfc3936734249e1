// The HotSync queue of a finished database.
#include "palm/hotsync.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "palm/pdb_writer.h"
#include "platform/atomic_file.h"
#include "platform/file_handle.h"
#include "platform/folder.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace {


// A registry key closed when it goes out of scope.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (k_) plat::RegCloseKey(k_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // A key whose values are set is opened for writing as well: the system
  // refuses to set a value through a key opened for reading.
  bool Open(plat::HKEY parent, const char* sub, std::uint32_t access = plat::KEY_READ) {
    return plat::RegOpenKeyEx(parent, sub, 0, access, &k_) == plat::ERROR_SUCCESS;
  }
  plat::HKEY get() const { return k_; }

 private:
  plat::HKEY k_ = nullptr;
};

// Any vendor other than 2 maps to the second name; FindPalmUser sets only 1 or 2 before this is
// used.
const char* VendorKey(std::int32_t vendor) {
  return vendor == 2 ? "U.S. Robotics" : "Palm Computing";
}

// Software\<vendor>\Pilot Desktop\<last>, opened key by key.
bool OpenDesktopKey(std::int32_t vendor, const char* last, Key& software, Key& vendorKey,
                    Key& desktop, Key& out, std::uint32_t access = plat::KEY_READ) {
  return software.Open(plat::HKEY_CURRENT_USER, "Software") &&
         vendorKey.Open(software.get(), VendorKey(vendor)) &&
         desktop.Open(vendorKey.get(), "Pilot Desktop") && out.Open(desktop.get(), last, access);
}

// Up to kMaxUsersDat + 1 bytes of the file at path: enough to see that a
// users.dat is longer than any real one.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  const int h = plat::FileOpen(path, plat::kDosRead | plat::kDosDenyNone | plat::kDosBinary, nullptr);
  if (h == 0) return false;
  // Block by block: a real users.dat is a few hundred bytes.
  out.clear();
  unsigned char block[4096];
  bool ok = true;
  while (out.size() <= kMaxUsersDat) {
    const std::size_t want = std::min(sizeof block, kMaxUsersDat + 1 - out.size());
    const long n = plat::FileRead(h, block, want, nullptr);
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.insert(out.end(), block, block + n);
  }
  plat::FileClose(h, nullptr);
  return ok;
}

}  // namespace

int WriteFileBytes(const char* dest, std::span<const std::span<const unsigned char>> parts) {
  plat::AtomicFile out;
  bool ok = out.Create(dest, plat::AtomicFile::Mode::kNew);
  for (std::size_t i = 0; ok && i < parts.size(); ++i) ok = out.Write(parts[i].data(), parts[i].size());
  return ok && out.Commit() ? 1 : 0;
}

std::optional<PalmUser> PdbWriter::FindPalmUser() {
  vendor = 0;
  palmFolder[0] = '\0';
  notQueued.clear();
  {
    Key software, v;
    if (software.Open(plat::HKEY_CURRENT_USER, "Software")) {
      if (v.Open(software.get(), "U.S. Robotics")) {
        vendor = 2;
      } else if (v.Open(software.get(), "Palm Computing")) {
        vendor = 1;
      }
    }
  }
  const std::string registry = plat::RegistryFile();
  if (vendor == 0) {
    notQueued = "el registro " + registry + " no tiene la clave de Palm Desktop";
    return std::nullopt;
  }

  Key software, v, desktop, core;
  const std::string sinCarpeta = "el registro " + registry + " no da la carpeta de Palm Desktop (Core, Path)";
  if (!OpenDesktopKey(vendor, "Core", software, v, desktop, core)) {
    notQueued = sinCarpeta;
    return std::nullopt;
  }
  // Read with the size of the folder buffer: a longer "Path" is refused.
  std::uint32_t type = 0;
  std::uint32_t size = sizeof palmFolder;
  if (plat::RegQueryValueEx(core.get(), "Path", nullptr, &type,
                            reinterpret_cast<unsigned char*>(palmFolder), &size) !=
          plat::ERROR_SUCCESS ||
      type != plat::REG_SZ) {
    palmFolder[0] = '\0';
    notQueued = sinCarpeta;
    return std::nullopt;
  }
  std::size_t len = std::strlen(palmFolder);
  if (len > 0 && plat::IsSep(palmFolder[len - 1])) palmFolder[--len] = '\0';
  if (len == 0) {
    notQueued = sinCarpeta;
    return std::nullopt;
  }

  std::vector<unsigned char> image;
  const std::string users = std::string(palmFolder) + "\\users.dat";
  if (!ReadFile(users, image)) {
    notQueued = plat::SysPath(users) + (plat::Exists(users) ? ": no se puede leer" : ": no existe");
    return std::nullopt;
  }
  const std::string_view user(palmUser, strnlen(palmUser, kUserSize));
  std::optional<PalmUser> found = FindUserInUsersDat(image, user);
  if (!found) notQueued = "el usuario Palm \"" + std::string(user) + "\" no est\xE1 en " + plat::SysPath(users);
  return found;
}

int PdbWriter::InstallForHotSync() {
  installFolder.clear();
  if (failed_) {
    notQueued = "la base de datos no se pudo escribir";
    return 0;
  }
  std::optional<PalmUser> user = FindPalmUser();
  if (!user) return 0;

  // The flag goes first, then the copies.
  char valueName[30];
  std::snprintf(valueName, sizeof valueName, "Install%d", user->id);
  {
    Key software, v, desktop, hotsync;
    std::uint32_t one = 1;
    if (!OpenDesktopKey(vendor, "HotSync Manager", software, v, desktop, hotsync,
                        plat::KEY_READ | plat::KEY_WRITE) ||
        plat::RegSetValueEx(hotsync.get(), valueName, 0, plat::REG_DWORD,
                            reinterpret_cast<const unsigned char*>(&one), 4) != plat::ERROR_SUCCESS) {
      notQueued = "no se puede escribir " + std::string(valueName) + " en el registro " +
                  plat::RegistryFile();
      return 0;
    }
  }

  // The folders are matched without case, as they are on the Palm Desktop's
  // own system; a missing install folder is made.
  std::string userFolder = plat::ResolvePath(std::string(palmFolder) + "\\" + user->folder);
  bool found = false;
  std::string install = plat::ResolvePath(userFolder + "/install", &found);
  if (!found) plat::MakeFolder(install);

  std::string here = plat::CurrentFolder();
  std::string file = FileName();
  // A database just written is copied from its bytes, not read back.
  const std::vector<std::span<const unsigned char>> parts = Bytes();
  const std::string dest = install + "/" + file;
  if (!(written_ ? WriteFileBytes(dest.c_str(), parts) : plat::CopyWholeFile((here + file).c_str(), dest))) {
    notQueued = "no se puede copiar " + file + " a " + install;
    return 0;
  }

  std::string ini = here + "instala.ini";
  char copia[4] = {};
  if (GetPrivateProfileString("Instala", "Se_copia", "No", copia, sizeof copia, ini.c_str()) > 0 &&
      copia[0] == 'S' && copia[1] == 'i') {
    if (!plat::CopyWholeFile((here + "velkodb.prc").c_str(), install + "/velkodb.prc")) {
      notQueued = "no se puede copiar velkodb.prc a " + install;
      return 0;
    }
    WritePrivateProfileString("Instala", "Se_copia", "No", ini.c_str());
  }
  installFolder = install;
  return 1;
}

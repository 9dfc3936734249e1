// VelApp: the application object. Every program creates one at start; it
// records the program instance and command line, finds raw-data resources
// (in the program's module first, then in the registered modules) and reads
// the application resource 32005. GetVelApplication answers the first one
// constructed (null before any exists, and again after it is destroyed).
//
// Application resource 32005 (raw data):
//   a NUL-terminated title, a 16-bit value (first part of the application
//   id), a NUL-terminated text (not used), a 16-bit value (second part), a
//   NUL-terminated help-file name; 16-bit values little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/resources.h"

// The application id of resource 32005.
struct StIdApp {
  short parte1 = 0;
  short parte2 = 0;
};

class VelApp {
 public:
  static constexpr std::uint16_t kRecursoApp = 32005;

  // Keeps the instance (null: the program's module) and a copy of the command
  // line; the name, previous instance and show flag are not kept. The help
  // file is "progman.hlp".
  VelApp(const char* name, const plat::ResourceModule* instance,
         const plat::ResourceModule* previous, const char* cmdLine, int show);
  VelApp(const VelApp&) = delete;
  VelApp& operator=(const VelApp&) = delete;

  // Virtual operations in slot order. All but the destructor, Run,
  // InitInstance, SetFilHlp and GetFilHlp do nothing in this class.
  virtual ~VelApp();
  virtual short Run();  // 1
  // Reads resource 32005: title, application id, help file. A missing or
  // short resource leaves what it could not read unchanged.
  virtual void InitInstance();
  virtual void InitDde();
  virtual void InitUsr();
  virtual void InitFilSys();
  virtual void SetFilHlp(const char* name);
  virtual const char* GetFilHlp();
  virtual void Error(short code);
  virtual void IdleAction();
  virtual void IniFont();
  virtual void FinFont();
  virtual void IniBrush();
  virtual void FinBrush();
  virtual void IniCursor();
  virtual void FinCursor();
  virtual void BorraBurbuja();
  virtual char* DameUsr();   // null
  virtual char* DamePasw();  // null
  virtual short ProcessAppMsg(void* msg);  // 1

  const plat::ResourceModule* GetInstance() const { return instance_; }
  const char* GetTitulo() const { return titulo_; }
  const char* GetCmdLine() const { return cmdLine_; }
  StIdApp GetIdApp() const { return idApp_; }

  // The resource of that type and id, in the program's module or else in the
  // registered modules in order; null when none holds it. The module where it
  // was found is remembered for LoadResource.
  const plat::Resource* FindResourceA(std::uint16_t id, std::string_view type = plat::kRcData);
  // The resource, when the module of the last FindResourceA and the resource
  // are not null.
  const plat::Resource* LoadResource(const plat::Resource* res);
  const std::uint8_t* LockResource(const plat::Resource* res);
  std::size_t SizeofResource(const plat::Resource* res);
  void FreeResource(const plat::Resource* res);

  // No icons, accelerators, bitmaps, cursors or strings in this class.
  void* LoadIconA(std::uint16_t id);
  void* LoadAcceleratorsA(std::uint16_t id);
  void* LoadBitmapA(std::uint16_t id);
  void* LoadCursorA(std::uint16_t id);
  int LoadStringA(std::uint16_t id, char* out, int size);

 private:
  char* filHlp_ = nullptr;
  StIdApp idApp_;
  char* cmdLine_ = nullptr;
  char* titulo_ = nullptr;
  const plat::ResourceModule* instance_;
  const plat::ResourceModule* modRecurso_ = nullptr;
};

VelApp* GetVelApplication();

// The application object and its resource lookup.
#include "base/vel_app.h"

#include "base/base_lib.h"
#include "base/resource_reader.h"
#include "base/texts.h"

namespace {

VelApp* g_app = nullptr;

}  // namespace

VelApp::VelApp(const char*, const plat::ResourceModule* instance, const plat::ResourceModule*,
               const char* cmdLine, int)
    : instance_(instance ? instance : plat::ProgramModule()) {
  // Later objects do not replace the first one.
  if (!g_app) g_app = this;
  cmdLine_ = VelStrDup(cmdLine);
  filHlp_ = VelStrDup("progman.hlp");
}

VelApp::~VelApp() {
  delete[] cmdLine_;
  BaseLib::DescargaBDE();
  delete[] titulo_;
  delete[] filHlp_;
  // Destroying an object other than the registered one leaves the registration alone.
  if (g_app == this) g_app = nullptr;
}

// Derived applications put their work between the set-up and the release of
// their fonts, brushes and cursors.
short VelApp::Run() {
  // The release runs in the reverse order of the set-up. The six calls are virtual, so a derived
  // class's versions run even from this body.
  IniBrush();
  IniFont();
  IniCursor();
  FinCursor();
  FinFont();
  FinBrush();
  return 1;
}

void VelApp::InitInstance() {
  // The search must come first: it sets modRecurso_, without which LoadResource answers null.
  const plat::Resource* res = LoadResource(FindResourceA(kRecursoApp));
  if (!res) return;
  LectorRc r({LockResource(res), SizeofResource(res)});
  // The view points into the resource bytes, so whatever is kept from it is copied with VelStrDup.
  std::string_view s;
  if (!r.Text(s)) return;
  delete[] titulo_;
  titulo_ = VelStrDup(s);
  // The reads follow the layout of the resource and stop at the first failure. The text between
  // the two numbers is overwritten by the last Text, so s ends up holding the help-file name. A
  // title read before a failure stays in place.
  if (!r.S16(idApp_.parte1) || !r.Text(s) || !r.S16(idApp_.parte2) || !r.Text(s)) return;
  // The old name is deleted only once the copy exists, so running out of memory keeps it.
  char* hlp = VelStrDup(s);
  if (hlp) {
    delete[] filHlp_;
    filHlp_ = hlp;
  }
  FreeResource(res);
}

void VelApp::InitDde() {}
void VelApp::InitUsr() {}
void VelApp::InitFilSys() {}

void VelApp::SetFilHlp(const char* name) {
  char* c = VelStrDup(name);
  // A null copy of a non-null name means there was no memory, and the old name stays; a null name
  // clears it. Copying before deleting also lets the caller pass what GetFilHlp answered.
  if (!c && name) return;
  delete[] filHlp_;
  filHlp_ = c;
}

const char* VelApp::GetFilHlp() { return filHlp_; }
void VelApp::Error(short) {}
void VelApp::IdleAction() {}
void VelApp::IniFont() {}
void VelApp::FinFont() {}
void VelApp::IniBrush() {}
void VelApp::FinBrush() {}
void VelApp::IniCursor() {}
void VelApp::FinCursor() {}
void VelApp::BorraBurbuja() {}
char* VelApp::DameUsr() { return nullptr; }
char* VelApp::DamePasw() { return nullptr; }
short VelApp::ProcessAppMsg(void*) { return 1; }

const plat::Resource* VelApp::FindResourceA(std::uint16_t id, std::string_view type) {
  // Cleared first so that a search without a result leaves null behind, whatever an earlier one
  // found.
  modRecurso_ = nullptr;
  if (const plat::Resource* r = plat::FindIn(instance_, type, id)) {
    modRecurso_ = instance_;
    return r;
  }
  for (short i = 0; i < plat::ModuleCount(); ++i) {
    const plat::ResourceModule* m = plat::ModuleAt(i);
    if (const plat::Resource* r = plat::FindIn(m, type, id)) {
      modRecurso_ = m;
      return r;
    }
  }
  return nullptr;
}

const plat::Resource* VelApp::LoadResource(const plat::Resource* res) {
  // Tests only whether the last search succeeded, not whether res came from it; after a failed
  // search even a resource found earlier is refused.
  return modRecurso_ ? res : nullptr;
}
const std::uint8_t* VelApp::LockResource(const plat::Resource* res) {
  return res ? res->data.data() : nullptr;
}
std::size_t VelApp::SizeofResource(const plat::Resource* res) { return res ? res->data.size() : 0; }
// Nothing to release: LockResource hands out the resource's own bytes, not a copy.
void VelApp::FreeResource(const plat::Resource*) {}

void* VelApp::LoadIconA(std::uint16_t) { return nullptr; }
void* VelApp::LoadAcceleratorsA(std::uint16_t) { return nullptr; }
void* VelApp::LoadBitmapA(std::uint16_t) { return nullptr; }
void* VelApp::LoadCursorA(std::uint16_t) { return nullptr; }
int VelApp::LoadStringA(std::uint16_t, char*, int) { return 0; }

VelApp* GetVelApplication() { return g_app; }

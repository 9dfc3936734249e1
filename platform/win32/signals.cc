// A person's actions on Windows: the console's Ctrl+C, Ctrl+Break and close
// (and the end of the session) stand for the menu command that quits
// ("&Salir"). The handler runs on a thread of its own and only sets a flag;
// the flag becomes the tray window's message at the next peek, as on Linux.
#include "platform/signals.h"

#include <atomic>

#include "platform/win32/windows_api.h"

namespace plat {

namespace {

std::atomic<bool> g_quit{false};
unsigned g_choice = 0;
HANDLE g_event = nullptr;

BOOL WINAPI OnConsole(DWORD) {
  g_quit = true;
  if (g_event) ::SetEvent(g_event);
  return TRUE;
}

}  // namespace

TraySignals::TraySignals(Hwnd tray, unsigned callback_message, unsigned start_command, unsigned quit_command)
    : tray_(tray), callback_(callback_message), start_(start_command), quit_(quit_command) {
  g_quit = false;
  g_event = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsole, TRUE);
  SetOutsideSource(this);
}

TraySignals::~TraySignals() {
  SetOutsideSource(nullptr);
  ::SetConsoleCtrlHandler(OnConsole, FALSE);
  if (g_event) ::CloseHandle(g_event);
  g_event = nullptr;
}

bool TraySignals::Pending() const { return g_quit; }

void TraySignals::Deliver() {
  if (g_quit.exchange(false)) {
    g_choice = quit_;
    SendMessage(tray_, callback_, 0, WM_RBUTTONUP);
    g_choice = 0;
  }
}

void TraySignals::Wait() {
  if (!Pending() && g_event) ::WaitForSingleObject(g_event, INFINITE);
}

unsigned TrackPopupMenu(std::span<const MenuItem> items) {
  for (const MenuItem& item : items)
    if (item.id == g_choice) return g_choice;
  return 0;
}

}  // namespace plat

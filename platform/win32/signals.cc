// A person's actions on Windows: the icon in the notification area, with its
// double click and its popup menu (platform/win32/tray_calls.h), and the
// console's Ctrl+C, Ctrl+Break and close, which stand for the menu command
// that quits ("&Salir"). They become the tray window's messages at the next
// peek, as on Linux, so a quit lets the current row finish.
#include "platform/signals.h"

#include <atomic>

#include "platform/win32/tray_calls.h"
#include "platform/win32/windows_api.h"

namespace plat {

namespace {

std::atomic<bool> g_quit{false};
unsigned g_choice = 0;     // the command a console quit stands for, while it is delivered
bool g_realMenu = false;   // a right click on the icon is being delivered
HANDLE g_event = nullptr;  // set by the console handler, to end a wait

BOOL WINAPI OnConsole(DWORD) {
  g_quit = true;
  if (g_event) ::SetEvent(g_event);
  return TRUE;
}

}  // namespace

TraySignals::TraySignals(Hwnd tray, unsigned callback_message, unsigned start_command, unsigned quit_command,
                         const char* tip)
    : tray_(tray), callback_(callback_message), start_(start_command), quit_(quit_command) {
  g_quit = false;
  g_event = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnConsole, TRUE);
  win32::TrayShow(tip);
  SetOutsideSource(this);
}

TraySignals::~TraySignals() {
  SetOutsideSource(nullptr);
  win32::TrayHide();
  ::SetConsoleCtrlHandler(OnConsole, FALSE);
  if (g_event) ::CloseHandle(g_event);
  g_event = nullptr;
}

bool TraySignals::Pending() const { return g_quit || win32::TrayPending(); }

void TraySignals::Deliver() {
  const win32::TrayActions a = win32::TrayTake();
  win32::SetPersonAtTheIcon(true);
  if (a.doubleClick) SendMessage(tray_, callback_, 0, WM_LBUTTONDBLCLK);
  if (a.rightClick) {
    g_realMenu = true;
    SendMessage(tray_, callback_, 0, WM_RBUTTONUP);
    g_realMenu = false;
  }
  win32::SetPersonAtTheIcon(false);
  if (g_quit.exchange(false)) {
    g_choice = quit_;
    SendMessage(tray_, callback_, 0, WM_RBUTTONUP);
    g_choice = 0;
  }
}

void TraySignals::Wait() {
  if (!Pending()) win32::TrayWait(g_event);
}

unsigned TrackPopupMenu(std::span<const MenuItem> items) {
  if (g_realMenu) return win32::TrayMenu(items);
  for (const MenuItem& item : items)
    if (item.id == g_choice) return g_choice;
  return 0;
}

}  // namespace plat

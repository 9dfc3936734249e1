#include "platform/win32/tray_calls.h"

#include <atomic>
#include <cstring>
#include <string>

// After our headers: its macros would rename what they declare.
#include "platform/win32/windows_api.h"
#include <shellapi.h>

namespace plat::win32 {

namespace {

constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT kIconId = 1;
constexpr const char* kClassName = "GexBandeja";

HWND g_window = nullptr;
bool g_icon = false;
std::atomic<bool> g_doubleClick{false};
std::atomic<bool> g_rightClick{false};

LRESULT CALLBACK IconProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kIconMessage) {
    if (LOWORD(lparam) == WM_LBUTTONDBLCLK) g_doubleClick = true;
    else if (LOWORD(lparam) == WM_RBUTTONUP) g_rightClick = true;
    return 0;
  }
  return ::DefWindowProcA(hwnd, message, wparam, lparam);
}

NOTIFYICONDATAA IconData() {
  NOTIFYICONDATAA d{};
  d.cbSize = sizeof d;
  d.hWnd = g_window;
  d.uID = kIconId;
  return d;
}

}  // namespace

bool TrayShow(const char* tip) {
  if (g_window) return g_icon;
  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = IconProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  ::RegisterClassA(&wc);
  g_window = ::CreateWindowExA(0, kClassName, "gexpalm", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance,
                               nullptr);
  if (!g_window) return false;
  NOTIFYICONDATAA d = IconData();
  d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  d.uCallbackMessage = kIconMessage;
  // The program's own icon (resource 1) in the small size of the
  // notification area, else the system's.
  d.hIcon = static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  if (!d.hIcon) d.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  if (tip) std::strncpy(d.szTip, tip, sizeof d.szTip - 1);
  g_icon = ::Shell_NotifyIconA(NIM_ADD, &d) != 0;
  return g_icon;
}

void TrayHide() {
  if (g_icon) {
    NOTIFYICONDATAA d = IconData();
    ::Shell_NotifyIconA(NIM_DELETE, &d);
  }
  g_icon = false;
  if (g_window) ::DestroyWindow(g_window);
  g_window = nullptr;
}

TrayActions TrayTake() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
  return {g_doubleClick.exchange(false), g_rightClick.exchange(false)};
}

bool TrayPending() {
  MSG m;
  return g_doubleClick || g_rightClick || ::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
}

void TrayWait(void* event) {
  HANDLE h = static_cast<HANDLE>(event);
  ::MsgWaitForMultipleObjects(h ? 1 : 0, h ? &h : nullptr, FALSE, INFINITE, QS_ALLINPUT);
}

namespace {
bool g_person = false;
}  // namespace

bool PersonAtTheIcon() { return g_person; }
void SetPersonAtTheIcon(bool on) { g_person = on; }

unsigned TrayMenu(std::span<const MenuItem> items) {
  if (!g_window) return 0;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return 0;
  for (const MenuItem& item : items) {
    const std::string text(item.text);
    ::AppendMenuA(menu, MF_STRING, item.id, text.c_str());
  }
  POINT at{};
  ::GetCursorPos(&at);
  // The menu closes when a person clicks elsewhere only if its window is in
  // front; the message after it lets the menu end properly.
  ::SetForegroundWindow(g_window);
  const unsigned chosen = static_cast<unsigned>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, g_window, nullptr));
  ::PostMessageA(g_window, WM_NULL, 0, 0);
  ::DestroyMenu(menu);
  return chosen;
}

}  // namespace plat::win32

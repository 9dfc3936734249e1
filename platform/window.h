// Windows and their message queue, the stand-in for the window system that the
// tray program needs. There is no display: a window is a procedure that
// receives messages.
//
// Two ways a message reaches a window procedure, as on the window system:
//  - posted (PostMessage, PostQuitMessage): queued; taken by GetMessage and
//    handed to the procedure by DispatchMessage in the message loop;
//  - sent from outside (a person's action on the tray icon, here a signal, see
//    platform/signals.h): delivered straight to the procedure during
//    PeekMessage or GetMessage, never queued.
// Single-threaded, like the programs that use it.
#pragma once
#include <cstdint>

namespace plat {

struct Window;
using Hwnd = Window*;
using WndProc = long (*)(Hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// Message numbers of the window system that the programs use.
enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_QUIT = 0x0012,
  WM_COMMAND = 0x0111,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONUP = 0x0205,
  WM_USER = 0x0400,
};

// PeekMessage flags.
enum : unsigned { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002 };

struct Msg {
  Hwnd hwnd = nullptr;
  unsigned message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

// A window's place and size in screen coordinates.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Creates a window with that procedure and sends it WM_CREATE.
Hwnd CreateWindow(WndProc proc);

// Sends WM_DESTROY to the window; afterwards the handle is no longer a window.
// False when it is not a window.
bool DestroyWindow(Hwnd hwnd);
bool IsWindow(Hwnd hwnd);

// There is no display: a window's rectangle is the one it was last moved to
// (all zeros at first). GetWindowRect answers it; MoveWindow sets it (repaint
// asks for nothing more here). Both are false when hwnd is not a window.
bool GetWindowRect(Hwnd hwnd, Rect* rect);
bool MoveWindow(Hwnd hwnd, int x, int y, int width, int height, bool repaint);

// Queues a message; a message to something that is not a window is dropped
// (false).
bool PostMessage(Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// Queues WM_QUIT with the exit code in wparam.
void PostQuitMessage(int code);

// Delivers the messages sent from outside, then takes the first queued message
// into msg. Waits while there is none. False when the message is WM_QUIT.
bool GetMessage(Msg* msg);

// Delivers the messages sent from outside, then looks for a queued message for
// hwnd (any window when null) with a number in [first, last] (all when both are
// 0). PM_REMOVE takes it off the queue. Never waits.
bool PeekMessage(Msg* msg, Hwnd hwnd, unsigned first, unsigned last, unsigned flags);

// Hands a message to its window's procedure; 0 when it has no window.
long DispatchMessage(const Msg* msg);

// What a window procedure answers for a message it does not handle: 0.
long DefWindowProc(Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// Delivers a message sent from outside to the window's procedure now (used by
// the notification sources of platform/signals.h).
long SendMessage(Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// A source of messages sent from outside: Deliver sends whatever has arrived
// since it last ran; Wait blocks until something may have arrived (it may
// return early). One source at a time; null removes it.
struct OutsideSource {
  virtual ~OutsideSource() = default;
  virtual bool Pending() const = 0;
  virtual void Deliver() = 0;
  virtual void Wait() = 0;
};
void SetOutsideSource(OutsideSource* source);

}  // namespace plat

// Windows and the posted-message queue.
#include "platform/window.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace plat {

// A window's address is its handle.
struct Window {
  WndProc proc;
};

namespace {

struct State {
  // Held by pointer so that handles stay valid when the vector grows.
  std::vector<std::unique_ptr<Window>> windows;
  std::deque<Msg> queue;
  OutsideSource* outside = nullptr;
};

State& S() {
  static State s;
  return s;
}

// Delivery may run a window procedure directly or post to the queue, so callers look at the queue
// only afterwards.
void DeliverOutside(const State& s) {
  if (s.outside && s.outside->Pending()) s.outside->Deliver();
}

// A null hwnd accepts messages of any window, and 0 for both bounds accepts any number; otherwise
// both bounds are included.
bool Matches(const Msg& m, Hwnd hwnd, unsigned first, unsigned last) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

Hwnd CreateWindow(WndProc proc) {
  S().windows.push_back(std::make_unique<Window>(Window{proc}));
  Hwnd h = S().windows.back().get();
  // The window is already listed, so its procedure can post to itself during WM_CREATE.
  if (proc) proc(h, WM_CREATE, 0, 0);
  return h;
}

bool IsWindow(Hwnd hwnd) {
  auto& w = S().windows;
  return hwnd && std::any_of(w.begin(), w.end(), [&](const auto& p) { return p.get() == hwnd; });
}

bool DestroyWindow(Hwnd hwnd) {
  if (!IsWindow(hwnd)) return false;
  // Sent while the handle is still valid. Messages the procedure posts to this window here are
  // dropped by the purge below.
  if (hwnd->proc) hwnd->proc(hwnd, WM_DESTROY, 0, 0);
  auto& w = S().windows;
  w.erase(std::remove_if(w.begin(), w.end(), [&](const auto& p) { return p.get() == hwnd; }), w.end());
  // Messages still queued for it go nowhere.
  auto& q = S().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [&](const Msg& m) { return m.hwnd == hwnd; }), q.end());
  return true;
}

bool PostMessage(Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!IsWindow(hwnd)) return false;
  S().queue.push_back(Msg{hwnd, message, wparam, lparam});
  return true;
}

void PostQuitMessage(int code) {
  // With no window, the quit message survives DestroyWindow's purge and is skipped by a
  // PeekMessage that filters on a window.
  S().queue.push_back(Msg{nullptr, WM_QUIT, static_cast<std::uintptr_t>(code), 0});
}

bool GetMessage(Msg* msg) {
  for (;;) {
    DeliverOutside(S());
    if (!S().queue.empty()) {
      *msg = S().queue.front();
      S().queue.pop_front();
      return msg->message != WM_QUIT;
    }
    if (!S().outside) {
      // Nothing can ever arrive: answer as if the program had been told to quit.
      *msg = Msg{nullptr, WM_QUIT, 0, 0};
      return false;
    }
    // Sleeps until the source has something, then loops to deliver it; delivery alone may leave
    // the queue empty, and the wait begins again.
    S().outside->Wait();
  }
}

bool PeekMessage(Msg* msg, Hwnd hwnd, unsigned first, unsigned last, unsigned flags) {
  State& s = S();
  // Runs whatever the filter is, so outside events get through even when no queued message
  // matches.
  DeliverOutside(s);
  auto& q = s.queue;
  if (q.empty()) return false;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!Matches(*it, hwnd, first, last)) continue;
    *msg = *it;
    // Without PM_REMOVE the message stays and the next matching peek finds it again.
    if (flags & PM_REMOVE) q.erase(it);
    return true;
  }
  return false;
}

long DispatchMessage(const Msg* msg) {
  // Checks the handle before using it, since the window may have been destroyed after the message
  // was taken from the queue.
  if (!msg || !IsWindow(msg->hwnd) || !msg->hwnd->proc) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wparam, msg->lparam);
}

long DefWindowProc(Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

// Calls the procedure at once, ahead of anything queued.
long SendMessage(Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!IsWindow(hwnd) || !hwnd->proc) return 0;
  return hwnd->proc(hwnd, message, wparam, lparam);
}

void SetOutsideSource(OutsideSource* source) { S().outside = source; }

}  // namespace plat

// Signal handlers that set flags, and their delivery as tray messages.
#include "platform/signals.h"

#include <signal.h>

#include <csignal>

namespace plat {

namespace {

volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_double_click = 0;
volatile std::sig_atomic_t g_start = 0;

unsigned g_choice = 0;  // the menu command of the right click being delivered

constexpr int kAllSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2};
struct sigaction g_previous[sizeof kAllSignals / sizeof kAllSignals[0]];

extern "C" void OnSignal(int sig) {
  if (sig == SIGUSR1) g_double_click = 1;
  else if (sig == SIGUSR2) g_start = 1;
  else g_quit = 1;
}

sigset_t TraySet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kAllSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

TraySignals::TraySignals(Hwnd tray, unsigned callback_message, unsigned start_command,
                         unsigned quit_command, const char*)
    : tray_(tray), callback_(callback_message), start_(start_command), quit_(quit_command) {
  g_quit = 0;
  g_double_click = 0;
  g_start = 0;
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (std::size_t i = 0; i < std::size(kAllSignals); ++i) sigaction(kAllSignals[i], &sa, &g_previous[i]);
  SetOutsideSource(this);
}

TraySignals::~TraySignals() {
  SetOutsideSource(nullptr);
  for (std::size_t i = 0; i < std::size(kAllSignals); ++i) sigaction(kAllSignals[i], &g_previous[i], nullptr);
}

bool TraySignals::Pending() const { return g_quit || g_double_click || g_start; }

void TraySignals::Deliver() {
  // Each flag is cleared before its message goes out, so a signal that comes
  // while the window procedure runs is delivered next time.
  if (g_double_click) {
    g_double_click = 0;
    SendMessage(tray_, callback_, 0, WM_LBUTTONDBLCLK);
  }
  if (g_start) {
    g_start = 0;
    g_choice = start_;
    SendMessage(tray_, callback_, 0, WM_RBUTTONUP);
    g_choice = 0;
  }
  if (g_quit) {
    g_quit = 0;
    g_choice = quit_;
    SendMessage(tray_, callback_, 0, WM_RBUTTONUP);
    g_choice = 0;
  }
}

void TraySignals::Wait() {
  // Block the signals, look once more, and only then sleep with them open, so
  // that a signal arriving in between is not missed.
  sigset_t set = TraySet(), old;
  sigprocmask(SIG_BLOCK, &set, &old);
  if (!Pending()) {
    sigset_t open = old;
    for (int s : kAllSignals) sigdelset(&open, s);
    sigsuspend(&open);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

unsigned TrackPopupMenu(std::span<const MenuItem> items) {
  for (const MenuItem& item : items)
    if (item.id == g_choice) return g_choice;
  return 0;
}

}  // namespace plat

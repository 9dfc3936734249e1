#include "platform/window.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/signals.h"

namespace {

std::vector<plat::Msg> g_seen;
plat::Hwnd g_quit_on_destroy = nullptr;

long Record(plat::Hwnd h, unsigned m, std::uintptr_t w, std::intptr_t l) {
  g_seen.push_back(plat::Msg{h, m, w, l});
  // The code 7 comes back in the wparam of WM_QUIT, which ties the end of the loop to this
  // destruction.
  if (m == plat::WM_DESTROY && h == g_quit_on_destroy) plat::PostQuitMessage(7);
  return 1;
}

constexpr unsigned kTray = plat::WM_USER + 1;
constexpr plat::MenuItem kMenu[] = {{22, "&Iniciar exportaci\xF3n "}, {23, "&Salir"}};
std::vector<unsigned> g_commands;

long TrayProc(plat::Hwnd h, unsigned m, std::uintptr_t w, std::intptr_t l) {
  long r = Record(h, m, w, l);
  if (m == kTray && l == plat::WM_RBUTTONUP) {
    g_commands.push_back(plat::TrackPopupMenu(kMenu));
    if (g_commands.back() == 23) plat::DestroyWindow(h);  // as the tray's "&Salir" does
  }
  return r;
}

TEST(Window, PostedMessagesWaitForTheLoop) {
  g_seen.clear();
  plat::Hwnd w = plat::CreateWindow(Record);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, plat::WM_CREATE);
  EXPECT_TRUE(plat::PostMessage(w, kTray, 0, 5));
  plat::Msg m;
  // A peek outside the range sees nothing; inside it sees without removing.
  EXPECT_FALSE(plat::PeekMessage(&m, w, plat::WM_USER + 2, plat::WM_USER + 2, plat::PM_NOREMOVE));
  EXPECT_TRUE(plat::PeekMessage(&m, w, kTray, kTray, plat::PM_NOREMOVE | plat::PM_NOYIELD));
  EXPECT_EQ(g_seen.size(), 1u);  // peeking delivers nothing that was posted
  ASSERT_TRUE(plat::GetMessage(&m));
  EXPECT_EQ(m.lparam, 5);
  plat::DispatchMessage(&m);
  EXPECT_EQ(g_seen.back().message, kTray);

  g_quit_on_destroy = w;
  EXPECT_TRUE(plat::DestroyWindow(w));
  EXPECT_FALSE(plat::IsWindow(w));
  EXPECT_FALSE(plat::PostMessage(w, plat::WM_DESTROY, 0, 0));  // no longer a window: dropped
  EXPECT_FALSE(plat::GetMessage(&m));
  // GetMessage fills m even when it answers false, so the exit code can be read after the loop.
  EXPECT_EQ(m.message, plat::WM_QUIT);
  EXPECT_EQ(m.wparam, 7u);
}

TEST(Window, SignalsAreSentToTheTrayDuringAPeek) {
  g_seen.clear();
  g_commands.clear();
  // A window of an earlier case may have had this one's address: no quit.
  g_quit_on_destroy = nullptr;
  plat::Hwnd tray = plat::CreateWindow(TrayProc);
  plat::TraySignals signals(tray, kTray, 22, 23);
  raise(SIGUSR1);
  raise(SIGUSR2);
  EXPECT_EQ(g_seen.size(), 1u);  // nothing delivered before the peek
  plat::Msg m;
  EXPECT_FALSE(plat::PeekMessage(&m, tray, kTray, kTray, plat::PM_NOREMOVE | plat::PM_NOYIELD));
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[1].lparam, plat::WM_LBUTTONDBLCLK);
  EXPECT_EQ(g_seen[2].lparam, plat::WM_RBUTTONUP);
  raise(SIGINT);
  plat::PeekMessage(&m, tray, kTray, kTray, plat::PM_NOREMOVE);
  EXPECT_EQ(g_commands, (std::vector<unsigned>{22, 23}));
  EXPECT_FALSE(plat::IsWindow(tray));
}

TEST(Window, GetMessageWaitsForASignal) {
  g_seen.clear();
  g_commands.clear();
  plat::Hwnd tray = plat::CreateWindow(TrayProc);
  g_quit_on_destroy = tray;
  plat::TraySignals signals(tray, kTray, 22, 23);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    // The pause lets the parent reach GetMessage first, so that the signal normally finds it
    // waiting.
    usleep(100 * 1000);
    kill(parent, SIGTERM);
    // _exit skips the exit handlers and stream buffers copied from the parent, which must run only
    // there.
    _exit(0);
  }
  // The quit destroys the window, whose WM_DESTROY posts the quit message.
  plat::Msg m;
  while (plat::GetMessage(&m)) plat::DispatchMessage(&m);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(g_commands, (std::vector<unsigned>{23}));
  EXPECT_EQ(m.wparam, 7u);
}

}  // namespace

#include "palm/tray.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "palm/run_state.h"

namespace {

class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    Continua = 1;
    tray_ = CreaBandeja();
  }
  void TearDown() override {
    if (plat::IsWindow(tray_)) plat::DestroyWindow(tray_);
    // Drain what the window posted.
    plat::Msg m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
  }
  long Notify(std::intptr_t what) { return plat::SendMessage(tray_, kTrayMessage, 0, what); }
  plat::Hwnd tray_ = nullptr;
};

TEST_F(Tray, WindowProcedureAnswers) {
  EXPECT_TRUE(Icono.visible);
  EXPECT_STREQ(Icono.tip, "Exportando consultas");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Notify(plat::WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "gexpalm: Consulta corriendo...\n");
  EXPECT_EQ(Notify(0x200), 1);                                   // any other notification: nothing
  EXPECT_EQ(plat::SendMessage(tray_, plat::WM_USER + 9, 0, 0), 0);  // default procedure
  EXPECT_EQ(Continua, 1);
  EXPECT_TRUE(plat::IsWindow(tray_));
}

TEST_F(Tray, MenuStartNeverStartsASecondExport) {
  plat::TraySignals signals(tray_, kTrayMessage, kComandoIniciar, kComandoSalir);
  raise(SIGUSR2);
  testing::internal::CaptureStderr();
  plat::Msg m;
  plat::PeekMessage(&m, tray_, kTrayMessage, kTrayMessage, plat::PM_NOREMOVE | plat::PM_NOYIELD);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gexpalm: Exportando consultas...\n");
  EXPECT_EQ(Continua, 1);
  // After the menu, WM_NULL is posted to the window.
  ASSERT_TRUE(plat::PeekMessage(&m, tray_, 0, 0, plat::PM_REMOVE));
  EXPECT_EQ(m.message, plat::WM_NULL);
}

TEST_F(Tray, SalirDuringAPeekStopsTheRunAndEndsTheLoop) {
  plat::TraySignals signals(tray_, kTrayMessage, kComandoIniciar, kComandoSalir);
  raise(SIGTERM);
  plat::Msg m;
  // The exporter's peek between rows: the quit reaches the window procedure.
  EXPECT_FALSE(plat::PeekMessage(&m, tray_, kTrayMessage, kTrayMessage, plat::PM_NOREMOVE | plat::PM_NOYIELD));
  EXPECT_EQ(Continua, 0);
  EXPECT_FALSE(plat::IsWindow(tray_));
  EXPECT_FALSE(Icono.visible);
  // The run's closing message goes to a window that no longer exists.
  EXPECT_FALSE(plat::PostMessage(tray_, plat::WM_DESTROY, 0, 0));
  EXPECT_FALSE(plat::GetMessage(&m));
  EXPECT_EQ(m.message, plat::WM_QUIT);
  EXPECT_EQ(m.wparam, 0u);
}

}  // namespace

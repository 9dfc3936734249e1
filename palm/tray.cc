// The tray window, its menu, and the program's run from start to end.
#include "palm/tray.h"

#include "palm/export_run.h"
#include "palm/informe_corrida.h"
#include "palm/run_state.h"
#include "palm/statistics_start.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/priority.h"

const plat::MenuItem kMenuBandeja[2] = {
    {kComandoIniciar, "&Iniciar exportaci\xF3n "},
    {kComandoSalir, "&Salir"},
};

IconoBandeja Icono;

namespace {

constexpr const char* kTitulo = "gexpalm";

void Menu(plat::Hwnd hwnd) {
  switch (plat::TrackPopupMenu(kMenuBandeja)) {
    case kComandoIniciar:
      plat::MessageBox("Exportando consultas...", kTitulo);
      break;
    case kComandoSalir:
      plat::DestroyWindow(hwnd);
      Continua = 0;
      Informe.Detenida();
      break;
    default:
      break;
  }
  plat::PostMessage(hwnd, plat::WM_NULL, 0, 0);
}

}  // namespace

long BandejaWndProc(plat::Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  switch (message) {
    case plat::WM_CREATE:
      return 1;
    case plat::WM_DESTROY:
      Icono.visible = false;
      plat::PostQuitMessage(0);
      return 1;
    case kTrayMessage:
      if (lparam == plat::WM_LBUTTONDBLCLK) plat::MessageBox("Consulta corriendo...", kTitulo);
      else if (lparam == plat::WM_RBUTTONUP) Menu(hwnd);
      return 1;
    default:
      return plat::DefWindowProc(hwnd, message, wparam, lparam);
  }
}

plat::Hwnd CreaBandeja() {
  Bandeja = plat::CreateWindow(BandejaWndProc);
  Icono.visible = true;
  return Bandeja;
}

int EjecutaGexPalm(const char* commandLine) {
  plat::SetIdlePriority();
  plat::Hwnd tray = CreaBandeja();
  plat::TraySignals signals(tray, kTrayMessage, kComandoIniciar, kComandoSalir, Icono.tip);
  {
    ParamPalm param("PalmGex.cfg");
    ExportaConsultas(param, tray);
  }
  plat::Msg msg;
  while (plat::GetMessage(&msg)) plat::DispatchMessage(&msg);
  if (PideCifras(commandLine) && StartCifras(commandLine) == 0)
    Informe.Linea("no se puede iniciar el programa de estad\xEDsticas Cifras.exe (ni Cifras) de " +
                  plat::CurrentFolder());
  Informe.Resumen();
  return Informe.Codigo();
}

// The tray window of gexpalm: the hidden window that owns the notification
// icon, its popup menu and its window procedure.
//
// message                               action                                  answer
// WM_CREATE                             nothing                                 1
// WM_DESTROY                            remove the icon, post the quit (code 0) 1
// kTrayMessage, WM_LBUTTONDBLCLK        message box "Consulta corriendo..."     1
// kTrayMessage, WM_RBUTTONUP            the menu (below)                        1
// kTrayMessage, anything else           nothing                                 1
// any other                             DefWindowProc                           its answer
//
// The menu: kComandoIniciar shows "Exportando consultas..." and never starts a
// second export; kComandoSalir destroys the tray window and clears Continua,
// so a running export stops before its next row and no further query starts;
// the run then ends with the code of a stopped run.
// After either choice, or none, WM_NULL is posted to the window.
//
// There is no display: a person's actions on the icon arrive as signals
// (platform/signals.h), and the icon is a record of what would be shown.
#pragma once
#include <cstdint>
#include <span>

#include "platform/signals.h"
#include "platform/window.h"

constexpr unsigned kComandoIniciar = 22;
constexpr unsigned kComandoSalir = 23;

// Menu resource 20, popup "Menu Invisible".
extern const plat::MenuItem kMenuBandeja[2];

// The notification icon: id 1, callback kTrayMessage, tip "Exportando consultas".
struct IconoBandeja {
  bool visible = false;
  const char* tip = "Exportando consultas";
};
extern IconoBandeja Icono;

long BandejaWndProc(plat::Hwnd hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// Creates the tray window (into Bandeja) and shows the icon.
plat::Hwnd CreaBandeja();

// The program from the application object on: idle priority, tray window and
// icon, the export run of PalmGex.cfg, the message loop, the start of the
// statistics program when the command line asks for it, the summary line.
// Answers the program's exit code (palm/informe_corrida.h).
int EjecutaGexPalm(const char* commandLine);

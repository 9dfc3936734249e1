// The program-wide state of gexpalm, shared by the run driver, the tray window
// and the exporter. Single-threaded: plain variables, no locking.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window.h"

constexpr std::size_t kFolderSize = 255;  // folders of at most 254 characters
constexpr std::size_t kUsuarioSize = 20;

// The run goes on while non-zero: set to 1 when the query loop starts, cleared
// by "&Salir" and when a query cannot open its files.
extern std::int32_t Continua;
// Row limit of the query being run.
extern std::int16_t MaxReg;
// The Palm user whose handheld receives the databases.
extern char Usuario[kUsuarioSize];
// The company data folder; BaseLib::subdir points at it.
extern char DirDatos[kFolderSize];
// The tray window: the run posts its closing message to it and the exporter
// peeks at its messages between rows.
extern plat::Hwnd Bandeja;
// The tray icon's callback message (the first user message plus 1).
constexpr unsigned kTrayMessage = plat::WM_USER + 1;

// The row limit as the exporter compares it: MaxReg widened with its sign and
// taken as unsigned, so 0 allows no row and a negative value no limit.
inline std::uint32_t LimiteFilas() {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(MaxReg));
}

// A person's actions on the tray icon, as signals.
//
//   SIGTERM, SIGINT, SIGHUP  the menu command that quits ("&Salir")
//   SIGUSR1                  a double click on the icon
//   SIGUSR2                  the menu command that starts the export
//
// The handlers only set flags. The flags become messages sent to the tray
// window (its callback message with WM_LBUTTONDBLCLK or WM_RBUTTONUP as second
// parameter) the next time the program peeks at or waits for messages
// (platform/window.h); while a right click is being delivered, TrackPopupMenu
// answers the command the signal stands for. So a quit lets the current row
// finish and the database is still written.
#pragma once
#include <span>
#include <string_view>

#include "platform/window.h"

namespace plat {

struct MenuItem {
  unsigned id;
  std::string_view text;
};

class TraySignals final : public OutsideSource {
 public:
  // Installs the handlers and makes itself the outside source of messages.
  // On Windows it also shows the notification icon with that tip.
  TraySignals(Hwnd tray, unsigned callback_message, unsigned start_command, unsigned quit_command,
              const char* tip = nullptr);
  // Restores the previous handlers and removes itself as source.
  ~TraySignals() override;
  TraySignals(const TraySignals&) = delete;
  TraySignals& operator=(const TraySignals&) = delete;

  bool Pending() const override;
  void Deliver() override;
  void Wait() override;

 private:
  Hwnd tray_;
  unsigned callback_, start_, quit_;
};

// The command chosen in the popup menu of items being tracked now: the command
// of the signal being delivered when it is one of the items, otherwise 0 (the
// menu was closed without a choice).
unsigned TrackPopupMenu(std::span<const MenuItem> items);

}  // namespace plat

// The notification-area icon, its window and its popup menu on Windows,
// under names that <windows.h> does not take (platform/win32/signals.cc
// cannot include it beside platform/window.h).
#pragma once
#include <span>

#include "platform/signals.h"

namespace plat::win32 {

// What a person did on the icon since the last Take.
struct TrayActions {
  bool doubleClick = false;
  bool rightClick = false;
};

// Makes the hidden window and adds the icon with that tip; false when the
// system has no notification area (the program still runs).
bool TrayShow(const char* tip);
// Removes the icon and its window.
void TrayHide();
// Dispatches the window system's messages that have arrived, then answers
// and clears the actions seen.
TrayActions TrayTake();
// True when a person's action waits to be taken.
bool TrayPending();
// Waits for a message of the window system or for event to be set.
void TrayWait(void* event);
// True while a person's action on the icon is being delivered: a message box
// then has somebody to read it (platform/win32/message.cc).
bool PersonAtTheIcon();
void SetPersonAtTheIcon(bool on);
// Shows the popup menu at the cursor: the command chosen, 0 for none.
unsigned TrayMenu(std::span<const MenuItem> items);

}  // namespace plat::win32

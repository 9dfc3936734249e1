// <windows.h> for the files of platform/win32/, without the macros that
// rename functions of our own headers (GetMessage to GetMessageA, ...).
#pragma once
#include <windows.h>

#undef CreateWindow
#undef DispatchMessage
#undef GetMessage
#undef PeekMessage
#undef PostMessage
#undef SendMessage
#undef DefWindowProc
#undef MessageBox
#undef GetPrivateProfileString
#undef WritePrivateProfileString
#undef TrackPopupMenu
#undef FreeModule
#undef ReplaceFile

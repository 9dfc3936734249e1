// Process start on Windows: CreateProcessA without waiting and without
// inheriting handles.
#include "platform/process.h"

#include "platform/win32/windows_api.h"

namespace plat {

pid_t StartProgram(const std::string& path) {
  std::string command = "\"" + path + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessA(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 0;
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return static_cast<pid_t>(pi.dwProcessId);
}

bool WaitProgram(pid_t pid, int timeoutMs) {
  HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!h) return true;  // ended, and nobody holds it any more
  const bool ended = ::WaitForSingleObject(h, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
  ::CloseHandle(h);
  return ended;
}

std::string ThisProgram() {
  char path[MAX_PATH + 1];
  const DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

}  // namespace plat

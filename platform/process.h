// Starting another program: the stand-in for the process start of the
// Windows system the programs were first written for.
#pragma once
#include <sys/types.h>

#include <string>

namespace plat {

// Starts the program at path (a system path) with the path alone as its
// argument zero and this process's environment, without waiting for it and
// without handing it any descriptor but standard input, output and error.
// The started process, or 0 when it could not be started.
pid_t StartProgram(const std::string& path);

// Waits at most timeoutMs for a program that StartProgram started to end:
// true when it has ended (or is not there to wait for).
bool WaitProgram(pid_t pid, int timeoutMs);

// The system path of the running program ("" when the system does not say).
std::string ThisProgram();

}  // namespace plat

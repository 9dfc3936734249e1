// The start of the outside statistics program Cifras after the run.
#pragma once
#include <sys/types.h>

// Reads the leading decimal number of the command line (its first 9
// characters; no number reads as 0). When it is not 0, starts Cifras from the
// working folder by its full path ("Cifras.exe", or "Cifras" when only that
// exists), with the path alone as its argument zero, without waiting and
// without handing it any descriptor but standard input, output and error.
// Answers the started process, or 0 when none was started (not asked, no
// program, or the start failed: the caller does not check).
pid_t StartCifras(const char* commandLine);

// True when the leading decimal number of the command line (its first 9
// characters) is not 0: the run asks for the statistics program.
bool PideCifras(const char* commandLine);

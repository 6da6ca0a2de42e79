// Runs a shell command line as a user would and gives its exit status and
// what it printed on standard output.
#pragma once

#include <sys/wait.h>

#include <cstdio>

#include "platform/rtl/Types.h"

struct TShellRun {
  int ExitCode = -1;
  String Output;
};

inline TShellRun RunShell(const String& command) {
  TShellRun result;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
  int status = pclose(pipe);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

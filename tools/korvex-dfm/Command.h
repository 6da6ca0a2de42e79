// The sub-commands of korvex-dfm. Each command lives in its own file and
// registers itself with a static TCommandRegistration, so adding one needs
// no change to main.cpp.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TCommand {
 public:
  virtual ~TCommand() = default;
  // The word on the command line ("convert").
  virtual const char* Name() const = 0;
  // One line for the overview of all commands.
  virtual const char* Summary() const = 0;
  // The full usage text of the command.
  virtual void PrintUsage(std::FILE* out) const = 0;
  // Runs with the arguments after the command's name; the result is the
  // process exit code (0 success, 1 a file failed, 2 a usage error).
  virtual int Run(const std::vector<std::string>& args) = 0;
};

using TCommandFactory = std::unique_ptr<TCommand> (*)();

// The registered commands in registration order.
std::vector<TCommandFactory>& RegisteredCommands();

struct TCommandRegistration {
  explicit TCommandRegistration(TCommandFactory factory) {
    RegisteredCommands().push_back(factory);
  }
};

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

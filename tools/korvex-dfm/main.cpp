// korvex-dfm: command-line tools for form files. Dispatches to the command
// named by the first argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/korvex-dfm/Command.h"

// A function-local static, so registrations made during other files' static initialisation find
// the vector already built, whatever the initialisation order.
std::vector<TCommandFactory>& RegisteredCommands() {
  static std::vector<TCommandFactory> commands;
  return commands;
}

namespace {

void PrintOverview(std::FILE* out) {
  std::fprintf(out,
               "Usage: korvex-dfm COMMAND [OPTIONS] ARGS...\n"
               "       korvex-dfm COMMAND --help\n\n"
               "Commands:\n");
  // Each line builds a throwaway command from its factory just to read its name and summary, in
  // registration order.
  for (TCommandFactory factory : RegisteredCommands()) {
    auto command = factory();
    std::fprintf(out, "  %-10s %s\n", command->Name(), command->Summary());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A command-line tool never shows a window: render and read offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc < 2) {
    PrintOverview(stderr);
    return kExitUsage;
  }
  std::string name = argv[1];
  // Help followed by a known command name prints that command's usage. A missing or unknown name
  // falls back to the overview, and both cases exit 0.
  if (name == "--help" || name == "-h" || name == "help") {
    if (argc > 2) {
      for (TCommandFactory factory : RegisteredCommands()) {
        auto command = factory();
        if (argv[2] == std::string(command->Name())) {
          command->PrintUsage(stdout);
          return kExitOk;
        }
      }
    }
    PrintOverview(stdout);
    return kExitOk;
  }
  for (TCommandFactory factory : RegisteredCommands()) {
    auto command = factory();
    // Only the arguments after the command name are passed on; the first command whose name
    // matches runs.
    if (name == command->Name()) return command->Run({argv + 2, argv + argc});
  }
  // An unknown name is a usage error, reported on stderr along with the overview.
  std::fprintf(stderr, "korvex-dfm: unknown command '%s'\n", name.c_str());
  PrintOverview(stderr);
  return kExitUsage;
}

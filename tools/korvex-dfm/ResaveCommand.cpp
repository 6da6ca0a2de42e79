// korvex-dfm resave: reads a form file into a live form the way the
// designer's Open does and writes it back in the text form, as Save does.
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormClasses.h"

#ifdef KORVEX_DFM_WITH_UI
#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "tools/korvex-dfm/LoadedForm.h"
#endif

namespace {

class TResaveCommand : public TCommand {
 public:
  const char* Name() const override { return "resave"; }
  const char* Summary() const override { return "open a form file as the designer does and save it as text"; }
  void PrintUsage(std::FILE* out) const override {
    std::fprintf(out,
                 "Usage: korvex-dfm resave IN OUT\n"
                 "       korvex-dfm resave --out-dir DIR IN...\n\n"
                 "Reads each form file (text or binary) into a new form, as the designer's\n"
                 "Open does (event handler names are kept as bindings), and writes the form\n"
                 "back in the text form, as Save does. The root is written with the class\n"
                 "of the designer's own form (TForm). Reader errors are printed as\n"
                 "FILE: message; the output is written all the same. Exit status 0 only\n"
                 "when every file read without an error and was written.\n");
  }

  int Run(const std::vector<std::string>& args) override {
    std::vector<std::string> inputs;
    std::string outDir, single;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--out-dir" && i + 1 < args.size()) {
        outDir = args[++i];
      } else if (!args[i].empty() && args[i][0] == '-') {
        PrintUsage(stderr);
        return kExitUsage;
      } else {
        inputs.push_back(args[i]);
      }
    }
    if (outDir.empty()) {
      if (inputs.size() != 2) {
        PrintUsage(stderr);
        return kExitUsage;
      }
      single = inputs.back();
      inputs.pop_back();
    } else if (inputs.empty()) {
      PrintUsage(stderr);
      return kExitUsage;
    }
#ifdef KORVEX_DFM_WITH_UI
    RegisterFormClasses();
    int result = kExitOk;
    for (const std::string& in : inputs) {
      std::string out = single;
      if (out.empty()) {
        std::size_t slash = in.rfind('/');
        out = outDir + "/" + (slash == std::string::npos ? in : in.substr(slash + 1));
      }
      if (!Resave(in, out)) result = kExitFailed;
    }
    return result;
#else
    std::fprintf(stderr, "korvex-dfm resave: this build has no component classes\n");
    return kExitFailed;
#endif
  }

#ifdef KORVEX_DFM_WITH_UI
 private:
  static bool Resave(const std::string& in, const std::string& out) {
    TLoadedForm loaded;
    if (!loaded.Open(in)) {
      loaded.PrintErrors(in);
      return false;
    }
    loaded.PrintErrors(in);
    try {
      // Save writes the designed form: the root and everything it owns are
      // in the designing state, with the bindings put back for the write.
      loaded.Form()->SetDesigning(true);
      WriteFormToFile(out, loaded.Form(), true, loaded.Events());
    } catch (const Exception& e) {
      std::fprintf(stdout, "%s: %s\n", out.c_str(), e.Message().c_str());
      return false;
    }
    return loaded.Errors().empty();
  }
#endif
};

const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TResaveCommand>();
});

}  // namespace

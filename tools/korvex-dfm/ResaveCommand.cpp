// korvex-dfm resave: opens a form file through the designer's own Open (a
// design page with its designer activated on the form) and writes it back
// through the page's Save, so that the tool answers for the program.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormClasses.h"

#ifdef KORVEX_DFM_WITH_UI
#include "app/DsnFrm.h"
#include "app/ProgramSetup.h"
#include "designer/FormDesigner.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#endif

namespace {

class TResaveCommand : public TCommand {
 public:
  const char* Name() const override { return "resave"; }
  const char* Summary() const override {
    return "open a form file as the designer does and save it as text";
  }
  void PrintUsage(std::FILE* out) const override {
    std::fprintf(out,
                 "Usage: korvex-dfm resave [--force] IN OUT\n"
                 "       korvex-dfm resave [--force] --out-dir DIR IN...\n\n"
                 "Reads each form file (text or binary) into a new form, as the designer's\n"
                 "Open does (event handler names are kept as bindings), and writes the form\n"
                 "back in the text form, as Save does. Reader errors are printed as\n"
                 "FILE: message. A file that read with errors is written only to an\n"
                 "output that does not exist yet: an existing output is left as it was\n"
                 "unless --force is given. Exit status 0 only when every file read\n"
                 "without an error and was written.\n");
  }

  int Run(const std::vector<std::string>& args) override {
    std::vector<std::string> inputs;
    std::string outDir, single;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--out-dir" && i + 1 < args.size()) {
        outDir = args[++i];
      } else if (args[i] == "--force") {
        FForce = true;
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
    RegisterDesignerProgram();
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
  bool Resave(const std::string& in, const std::string& out) const {
    std::vector<String> errors;
    auto print = [&] {
      for (const String& message : errors)
        std::fprintf(stdout, "%s: %s\n", in.c_str(), message.c_str());
    };
    std::unique_ptr<TFormDocument> document;
    try {
      document = ReadFormDocument(in, [&](TReader& reader, const String& message, bool& handled) {
        // Property errors name their object already; object errors get its name.
        bool named = message.rfind("Error reading ", 0) == 0;
        errors.push_back(named ? message : "Error reading " + reader.ObjectName() + ": " + message);
        handled = true;
      });
    } catch (const Exception& e) {
      errors.push_back(e.Message());
      print();
      return false;
    }
    print();
    // What read with errors is a part of the file: it never replaces a file
    // that is there already (often the input itself) unless asked to.
    struct stat st {};
    if (!errors.empty() && !FForce && ::stat(out.c_str(), &st) == 0) {
      std::fprintf(stdout, "%s: not written: %s read with errors (--force writes it)\n",
                   out.c_str(), in.c_str());
      return false;
    }
    try {
      // A design page as File > Open makes one, on a window of its own.
      TForm host(nullptr);
      host.SetBounds(0, 0, 1024, 768);
      auto page = std::make_unique<TFrmDsnEdit>(nullptr);
      page->SetAlign(alClient);
      page->SetParent(&host);
      page->DesignDocument(*document);
      page->SaveDocument(out);
    } catch (const Exception& e) {
      std::fprintf(stdout, "%s: %s\n", out.c_str(), e.Message().c_str());
      return false;
    }
    return errors.empty();
  }
#endif
  bool FForce = false;
};

const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TResaveCommand>();
});

}  // namespace

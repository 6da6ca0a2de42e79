// korvex-dfm render: reads a form file into a live form and writes a
// picture of the form as it looks at run time.
#include <cstdio>
#include <memory>
#include <vector>

#include "tools/korvex-dfm/Command.h"
#include "tools/korvex-dfm/FormClasses.h"

#ifdef KORVEX_DFM_WITH_UI
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/stdctrls/ControlImage.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "tools/korvex-dfm/LoadedForm.h"
#endif

namespace {

#ifdef KORVEX_DFM_WITH_UI
// Auto-sized labels and static texts keep the size the file stored while
// they are read (so that a file is written back as it was); at run time they
// fit their text in the fonts this machine has, which may be wider or
// narrower than the ones the form was designed with.
void MeasureAutoSizedText(TComponent* root) {
  for (TComponent* c : root->ComponentList()) {
    if (auto* label = dynamic_cast<TCustomLabel*>(c)) label->AdjustBounds();
    if (auto* text = dynamic_cast<TCustomStaticText*>(c)) text->AdjustBounds();
  }
}
#endif

class TRenderCommand : public TCommand {
 public:
  const char* Name() const override { return "render"; }
  const char* Summary() const override {
    return "write a picture of a form as it looks at run time";
  }
  void PrintUsage(std::FILE* out) const override {
    std::fprintf(out,
                 "Usage: korvex-dfm render FORM.dfm -o FORM.png\n\n"
                 "Reads the form file into a live form, shows it off screen and writes\n"
                 "a PNG picture of its window: caption, border, menu bar and every\n"
                 "control as they are drawn at run time. Reader errors are printed as\n"
                 "FILE: message and the picture is written all the same; the exit status\n"
                 "is 0 only when the file read without an error.\n");
  }

  int Run(const std::vector<std::string>& args) override {
    std::string in, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "-o" && i + 1 < args.size()) {
        out = args[++i];
      } else if (in.empty() && !args[i].empty() && args[i][0] != '-') {
        in = args[i];
      } else {
        PrintUsage(stderr);
        return kExitUsage;
      }
    }
    if (in.empty() || out.empty()) {
      PrintUsage(stderr);
      return kExitUsage;
    }
#ifdef KORVEX_DFM_WITH_UI
    RegisterFormClasses();
    TLoadedForm loaded;
    bool read = loaded.Open(in);
    loaded.PrintErrors(in);
    if (!read) return kExitFailed;
    try {
      TForm* form = loaded.Form();
      MeasureAutoSizedText(form);
      form->Show();
      // Let the layout and the deferred updates of the controls settle.
      for (int i = 0; i < 3; ++i) Application->ProcessMessages();
      std::unique_ptr<TBitmap> picture = GrabControlImage(form);
      SaveBitmapAsPng(picture.get(), out);
    } catch (const Exception& e) {
      std::fprintf(stdout, "%s: %s\n", out.c_str(), e.Message().c_str());
      return kExitFailed;
    }
    return loaded.Errors().empty() ? kExitOk : kExitFailed;
#else
    std::fprintf(stderr, "korvex-dfm render: this build has no component classes\n");
    return kExitFailed;
#endif
  }
};

const TCommandRegistration kRegistration([]() -> std::unique_ptr<TCommand> {
  return std::make_unique<TRenderCommand>();
});

}  // namespace

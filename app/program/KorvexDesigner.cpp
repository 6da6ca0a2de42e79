// korvex-designer: Korvex Form Designer Pro. Builds the registries and the
// design environment before any window exists, then runs the main window
// until it closes.
#include <cstdio>

#include "app/MainForm.h"
#include "designer/FormDesigner.h"
#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/StdRegister.h"
#include "registry/DesignEnvironment.h"
#include "registry/StdCatalogue.h"
#include "resources/ProgramResources.h"

namespace {

void RegisterEverything() {
  InitDesignEnvironment();
  RegisterStandardControls();
  RegisterDBClasses();
  RegisterDBControls();
  RegisterProgramResources();
  RegisterFormDesignerClasses();
  // The standard catalogue: palette pages and their classes, and what the
  // views that come later read (editors, categories, node classes).
  RegisterStandardCatalogue();
  RegisterMainWindowClasses();
}

}  // namespace

// Form files named on the command line open as pages, as File > Open would.
int main(int argc, char** argv) {
  RegisterEverything();
  Application->Initialize();
  TSDIForm* mainWindow = nullptr;
  Application->CreateForm(TSDIForm::StaticClass(), &mainWindow);
  for (int i = 1; i < argc; ++i) mainWindow->OpenFormFile(argv[i]);
  Application->Run();
  return 0;
}

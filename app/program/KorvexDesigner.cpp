// korvex-designer: Korvex Form Designer Pro. Builds the registries and the
// design environment before any window exists, then runs the main window
// until it closes.
#include "app/MainForm.h"
#include "app/ProgramSetup.h"
#include "platform/ui/Forms.h"

// Form files named on the command line open as pages, as File > Open would.
int main(int argc, char** argv) {
  RegisterDesignerProgram();
  Application->Initialize();
  TSDIForm* mainWindow = nullptr;
  Application->CreateForm(TSDIForm::StaticClass(), &mainWindow);
  if (argc > 1) {
    // The window is up before the files open, so that a read-error question
    // appears over it.
    mainWindow->Show();
    Application->ProcessMessages();
  }
  for (int i = 1; i < argc; ++i) mainWindow->OpenFormFile(argv[i]);
  Application->Run();
  return 0;
}

// korvex-designer: Korvex Form Designer Pro. Builds the registries and the
// design environment before any window exists, then runs the main window
// until it closes.
#include "app/MainForm.h"
#include "app/ProgramSetup.h"
#include "app/Recovery.h"
#include "platform/ui/Forms.h"

// Documents left by a run that crashed are offered first; form files named
// on the command line then open as pages, as File > Open would.
int main(int argc, char** argv) {
  RegisterDesignerProgram();
  Application->Initialize();
  TSDIForm* mainWindow = nullptr;
  Application->CreateForm(TSDIForm::StaticClass(), &mainWindow);
  // The window is up before anything opens, so that a question about
  // recovered documents or a read error appears over it.
  mainWindow->Show();
  Application->ProcessMessages();
  mainWindow->StartRecovery(TRecoveryFolder::DefaultBase());
  for (int i = 1; i < argc; ++i) mainWindow->OpenFormFile(argv[i]);
  Application->Run();
  return 0;
}

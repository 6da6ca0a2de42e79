#include "app/ProgramSetup.h"

#include "app/MainForm.h"
#include "designer/FormDesigner.h"
#include "editors/PendingEditors.h"
#include "inspector/StdPropEditors.h"
#include "objtree/VCLSprigs.h"
#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/ui/stdctrls/StdRegister.h"
#include "registry/DesignEnvironment.h"
#include "registry/StdCatalogue.h"
#include "resources/ProgramResources.h"

void RegisterDesignerProgram() {
  static bool done = false;
  if (done) return;
  done = true;
  InitDesignEnvironment();
  RegisterStandardControls();
  RegisterDBClasses();
  RegisterDBControls();
  RegisterProgramResources();
  RegisterFormDesignerClasses();
  // The standard catalogue: palette pages and their classes, and what the
  // views that come later read (editors, categories, node classes).
  RegisterStandardCatalogue();
  RegisterStandardSprigs();
  RegisterStandardComponentEditors();
  // The property editors and categories the catalogue names.
  RegisterStandardPropertyEditors();
  RegisterMainWindowClasses();
}

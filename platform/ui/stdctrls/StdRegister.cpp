#include "platform/ui/stdctrls/StdRegister.h"

#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// Each unit registers its own classes; one line per unit.
void RegisterStandardControls() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterExtCtrlsClasses();
  RegisterComCtrlsClasses();
}

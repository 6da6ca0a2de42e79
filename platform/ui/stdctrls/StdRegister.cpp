#include "platform/ui/stdctrls/StdRegister.h"

#include "platform/ui/stdctrls/ComCtrls.h"

// Each unit registers its own classes; one line per unit.
void RegisterStandardControls() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterComCtrlsClasses();
}

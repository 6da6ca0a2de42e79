/*
 * Registers the standard control classes for streaming by name by calling each unit's own
 * registration function in a fixed sequence. A function-local static flag makes every call after
 * the first return at once, so callers may call it more than once.
 */
#include "platform/ui/stdctrls/StdRegister.h"

#include "platform/ui/stdctrls/AppEvnts.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/CheckLst.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/DdeMan.h"
#include "platform/ui/stdctrls/ExtDlgs.h"
#include "platform/ui/stdctrls/MPlayer.h"
#include "platform/ui/stdctrls/OleCtnrs.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/Grids.h"
#include "platform/ui/stdctrls/Jpeg.h"
#include "platform/ui/stdctrls/Mask.h"
#include "platform/ui/stdctrls/StdActns.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/ValEdit.h"

// Each unit registers its own classes; one line per unit.
void RegisterStandardControls() {
  static bool done = false;
  if (done) return;
  // The flag is set before any unit registers. A call that arrives again while a unit is still
  // registering returns at once instead of starting the sequence a second time.
  done = true;
  RegisterStdCtrlsClasses();
  RegisterExtCtrlsClasses();
  RegisterButtonsClasses();
  RegisterMaskClasses();
  RegisterGridsClasses();
  RegisterValEditClasses();
  RegisterCheckLstClasses();
  RegisterAppEvntsClasses();
  RegisterStandardActionClasses();
  RegisterJpegClasses();
  RegisterComCtrlsClasses();
  RegisterMPlayerClasses();
  RegisterOleCtnrsClasses();
  RegisterDdeManClasses();
  RegisterExtDlgsClasses();
}

/*
 * Registers the component classes that form files can be read into, so the streaming system can
 * create them by class name. A build without KORVEX_DFM_WITH_UI registers only TComponent. A full
 * build also adds the graphics idents and the control, form, menu, action, image list, timer,
 * dialog and database groups.
 */
#include "tools/korvex-dfm/FormClasses.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"

#ifdef KORVEX_DFM_WITH_UI
#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/Timers.h"
#include "platform/ui/stdctrls/StdRegister.h"
#endif

void RegisterFormClasses() {
  // This sits outside the #ifdef, so every build can at least stream TComponent.
  RegisterClass(TComponent::StaticClass());
#ifdef KORVEX_DFM_WITH_UI
  RegisterGraphicsIdents();
  RegisterControlsClasses();
  RegisterFormsClasses();
  RegisterMenusClasses();
  RegisterActnListClasses();
  RegisterStdActnsClasses();
  RegisterImgListClasses();
  RegisterTimerClasses();
  RegisterDialogsClasses();
  RegisterStandardControls();
  RegisterDBClasses();
  RegisterDBControls();
#endif
}

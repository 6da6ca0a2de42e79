/*
 * Registers the grid, control, standard-control and control-grid classes in one call.
 */
#include "platform/db/ui/DBCtrlsRegister.h"

#include "platform/db/ui/DBCGrids.h"
#include "platform/db/ui/DBCtrls.h"
#include "platform/db/ui/DBCtrlsStd.h"
#include "platform/db/ui/DBGrids.h"

void RegisterDBControls() {
  RegisterDBGridClasses();
  RegisterDBCtrlsClasses();
  RegisterDBCtrlsStdClasses();
  RegisterDBCtrlGridClasses();
}

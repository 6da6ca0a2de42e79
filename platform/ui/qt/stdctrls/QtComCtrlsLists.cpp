// The Qt side of the item views and the rich edit.
#include "platform/ui/qt/stdctrls/QtComCtrlsBridge.h"

void RegisterListNativeClasses() {}

bool SyncListWidget(TWinControl*, QWidget*) { return false; }

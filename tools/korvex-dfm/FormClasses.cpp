#include "tools/korvex-dfm/FormClasses.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Component.h"

void RegisterFormClasses() {
  // The control classes join here once their libraries are linked in.
  RegisterClass(TComponent::StaticClass());
}

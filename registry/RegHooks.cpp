/*
 * Forwards each registration call to the hook a host installed. While the hook is empty, the
 * component and no-icon calls fall back to registering their classes for streaming by name, and
 * the custom-module and notification calls do nothing.
 */
#include "registry/RegHooks.h"

#include "platform/rtl/ClassRegistry.h"

TRegisterComponentsProc RegisterComponentsProc;
TRegisterNoIconProc RegisterNoIconProc;
TRegisterCustomModuleProc RegisterCustomModuleProc;
TDesignNotificationProc RegisterDesignNotificationProc;
TDesignNotificationProc UnregisterDesignNotificationProc;

namespace {

// Any exception from RegisterClass is caught for each class on its own, so one class that fails
// does not stop the rest of the list.
void RegisterForStreaming(const std::vector<TClass>& classes) {
  for (TClass cls : classes) {
    try {
      RegisterClass(cls);
    } catch (...) {
      // Already registered under that name: the class streams either way.
    }
  }
}

}  // namespace

void RegisterComponents(const String& page, const std::vector<TClass>& classes) {
  if (RegisterComponentsProc)
    RegisterComponentsProc(page, classes);
  else
    RegisterForStreaming(classes);
}

void RegisterNoIcon(const std::vector<TClass>& classes) {
  if (RegisterNoIconProc)
    RegisterNoIconProc(classes);
  else
    RegisterForStreaming(classes);
}

void RegisterCustomModule(Integer group, TClass baseClass, TCustomModuleFactory moduleClass) {
  if (RegisterCustomModuleProc) RegisterCustomModuleProc(group, baseClass, moduleClass);
}

void RegisterDesignNotification(IInterface* listener) {
  if (RegisterDesignNotificationProc) RegisterDesignNotificationProc(listener);
}

void UnregisterDesignNotification(IInterface* listener) {
  if (UnregisterDesignNotificationProc) UnregisterDesignNotificationProc(listener);
}

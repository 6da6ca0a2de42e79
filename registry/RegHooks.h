// The registration entry points that component packages call. They are
// hooks: whoever hosts registration (the component registry, installed at
// start-up) points them at itself; while a hook is empty the call does
// nothing but register the classes for streaming.
#pragma once

#include <functional>
#include <vector>

#include "registry/PackageMng.h"

using TRegisterComponentsProc = std::function<void(const String& page, const std::vector<TClass>& classes)>;
using TRegisterNoIconProc = std::function<void(const std::vector<TClass>& classes)>;
using TRegisterCustomModuleProc =
    std::function<void(Integer group, TClass baseClass, TCustomModuleFactory moduleClass)>;
using TDesignNotificationProc = std::function<void(IInterface* listener)>;

extern TRegisterComponentsProc RegisterComponentsProc;
extern TRegisterNoIconProc RegisterNoIconProc;
extern TRegisterCustomModuleProc RegisterCustomModuleProc;
extern TDesignNotificationProc RegisterDesignNotificationProc;
extern TDesignNotificationProc UnregisterDesignNotificationProc;

// Classes on a palette page (and for streaming by name).
void RegisterComponents(const String& page, const std::vector<TClass>& classes);
// Classes without palette button and without icon on a form.
void RegisterNoIcon(const std::vector<TClass>& classes);
// The module class for roots of baseClass (data modules).
void RegisterCustomModule(Integer group, TClass baseClass, TCustomModuleFactory moduleClass);
// A listener of the designer manager (IDesignerListener, IPaletteNotify, IDesignerHostListener).
void RegisterDesignNotification(IInterface* listener);
void UnregisterDesignNotification(IInterface* listener);

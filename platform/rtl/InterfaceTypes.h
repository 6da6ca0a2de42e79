// Interface types that know their interface: a published property of an
// interface type declared with DEFINE_INTERFACE_TYPEINFO lets tools ask
// which objects implement the property's interface (for example to offer
// only fitting components as its value).
#pragma once

#include "platform/rtl/StdTypes.h"

using TImplementsTest = bool (*)(const TObject* object);

// Records the test of an interface type (done by DEFINE_INTERFACE_TYPEINFO).
void RegisterInterfaceTest(PTypeInfo interfaceType, TImplementsTest test);

// Whether the object implements the interface of the type. A type without
// a recorded test (such as IInterface) stands for any interface.
bool ObjectImplements(const TObject* object, PTypeInfo interfaceType);

// Defines `PTypeInfo Fn()` for the interface class I under a type name.
#define DEFINE_INTERFACE_TYPEINFO(Fn, I, Name)                                              \
  PTypeInfo Fn() {                                                                          \
    static const TTypeInfo info = MakeInterfaceType(Name);                                  \
    static const bool recorded =                                                            \
        (RegisterInterfaceTest(                                                             \
             &info, [](const TObject* o) { return dynamic_cast<const I*>(o) != nullptr; }), \
         true);                                                                             \
    (void)recorded;                                                                         \
    return &info;                                                                           \
  }

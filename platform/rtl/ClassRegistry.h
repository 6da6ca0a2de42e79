// Classes registered for streaming by name, class groups, and the chain of
// global component lookups that resolves references into other live roots.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/rtl/Object.h"

class TComponent;

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void RegisterClassAlias(TClass cls, const String& alias);
void UnRegisterClass(TClass cls);
// The registered class of that name (case-insensitive), or nullptr.
TClass GetClass(const String& name);
// As GetClass, but EClassNotFound "Class <name> not found" when absent.
TClass FindClass(const String& name);

// Class groups: classes are available for streaming together with the
// group they belong to. A group is named by its first class.
void StartClassGroup(TClass groupBase);
void GroupDescendentsWith(TClass cls, TClass groupWith);
void ActivateClassGroup(TClass groupBase);
// The group base class of a class's group, or nullptr for the default group.
TClass ClassGroupOf(TClass cls);

// Roots that can be found by name from other roots (forms, data modules).
using TFindGlobalComponent = std::function<TComponent*(const String& name)>;
// Adds a lookup to the chain; returns a token for UnregisterFindGlobalComponent.
int RegisterFindGlobalComponent(TFindGlobalComponent proc);
void UnregisterFindGlobalComponent(int token);
// Asks each lookup of the chain, newest first; nullptr when none knows the name.
TComponent* FindGlobalComponent(const String& name);

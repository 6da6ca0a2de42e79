// Which property editor class edits a published property of an object:
// registrations by property type, component class and property name,
// property mappers, and the default editor of each type kind. Lists are
// scanned newest first, so a later registration wins a tie.
#pragma once

#include <functional>

#include "inspector/PropEdit.h"

// A property type as registrations name it: by name (so that types declared
// twice by separate layers match) and, for classes and interfaces, with
// their descent. Built from a type record, or from a name alone.
struct TPropertyTypeKey {
  String Name;
  PTypeInfo Type = nullptr;
  TPropertyTypeKey() = default;
  TPropertyTypeKey(PTypeInfo type) : Name(type ? type->Name : String()), Type(type) {}
  TPropertyTypeKey(const char* name) : Name(name) {}
  TPropertyTypeKey(const String& name) : Name(name) {}
};

// The class of `type` (or one of its ancestors) named like key, when the
// type is a class type; nullptr otherwise.
TClass MatchingAncestor(PTypeInfo type, const String& key);
// True when the property type is the key's type, or a class type descending
// from the key's class.
bool PropertyTypeMatches(PTypeInfo type, const TPropertyTypeKey& key);

// editorClass nullptr hides the matching properties. The name counts only
// with a component class.
void RegisterPropertyEditor(const TPropertyTypeKey& propertyType, TClass componentClass,
                            const String& propertyName, TPropertyEditorClass editorClass);
// The same with the component class given by name (a class this build may
// not have; such a registration applies to classes of that name).
void RegisterPropertyEditor(const TPropertyTypeKey& propertyType, const String& componentClassName,
                            const String& propertyName, TPropertyEditorClass editorClass);
// Gives the newest registration of editorClass the class group of groupClass.
void SetPropertyEditorGroup(TPropertyEditorClass editorClass, TClass groupClass);

using TPropertyMapperFunc =
    std::function<TPropertyEditorClass(TPersistent* obj, PPropInfo propInfo)>;
void RegisterPropertyMapper(TPropertyMapperFunc mapper);

// The editor class for a property of an object; nullptr when it is hidden
// or its kind has no editor.
TPropertyEditorClass GetEditorClass(PPropInfo propInfo, TPersistent* obj);
// The editor class used for a type kind when nothing is registered.
TPropertyEditorClass DefaultEditorClass(TTypeKind kind);

// Registration groups: registrations carry the current group number.
Integer CurrentRegistrationGroup();
void SetCurrentRegistrationGroup(Integer group);

// Editor classes by name, for registrations written as names.
void RegisterPropertyEditorClass(TPropertyEditorClass editorClass);
TPropertyEditorClass FindPropertyEditorClass(const String& name);

// Forgets every registration and mapper (tests).
void ClearPropertyEditorRegistry();

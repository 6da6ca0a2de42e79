/*
 * Keeps one registry per process, created on first use, holding editor registrations and property
 * mappers (both stored newest first) and a case-insensitive map from editor class names to
 * classes. GetEditorClass asks the mappers first, newest first, and returns the first non-null
 * answer. Failing that, it scans the editor records, keeps those that Applies accepts, and
 * replaces the best so far only when Beats finds the candidate more specific. Because the scan
 * starts at the newest record, the newest of several equally specific records is kept. With no
 * applying record, the property's type kind picks the default editor; each record and mapper
 * carries the group current when it was added.
 */
#include "inspector/PropEditRegistry.h"

#include <deque>
#include <map>

#include "inspector/MethodEditors.h"
#include "inspector/ObjectEditors.h"
#include "inspector/OrdinalEditors.h"
#include "inspector/TextEditors.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"

namespace {

// An empty ComponentClass or PropertyName places no limit, and a null ClassGroup means no group
// test. A null Editor can still be chosen, and GetEditorClass returns it instead of the default
// editor.
struct TEditorRecord {
  Integer Group = 0;
  TPropertyTypeKey Type;
  String ComponentClass;  // "" = any class
  // Set only by SetPropertyEditorGroup, never at registration.
  TClass ClassGroup = nullptr;
  String PropertyName;  // "" = any name
  TPropertyEditorClass Editor = nullptr;
};

struct TMapperRecord {
  Integer Group = 0;
  TPropertyMapperFunc Mapper;
};

struct TRegistry {
  std::deque<TEditorRecord> Editors;  // newest first
  std::deque<TMapperRecord> Mappers;  // newest first
  struct TNoCase {
    bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
  };
  // Ordered by CompareText, so lookups ignore case; registering a second class under an existing
  // name replaces the first.
  std::map<String, TPropertyEditorClass, TNoCase> ByName;
  // Stamped onto every new record and mapper.
  Integer Group = 0;
};

TRegistry& Registry() {
  // A function-local static is built on the first call, so registrations made during static
  // initialisation in other files find it ready.
  static TRegistry registry;
  return registry;
}

// Walks from cls up through its parents comparing names case-insensitively, returning the nearest
// class so named; matching by name lets a registration name a class this code never links.
TClass ClassNamed(TClass cls, const String& name) {
  for (; cls; cls = cls->Parent)
    if (AsciiSameText(cls->ClassName, name)) return cls;
  return nullptr;
}

bool IsObjectType(PTypeInfo t) {
  return t && t->Kind == tkClass && t->ClassType;
}

// The class a record's type names, found through the property's class chain.
TClass RecordClass(const TEditorRecord& r, PTypeInfo propType) {
  // A record holding a class type record names that class directly; otherwise its name is looked
  // up in the property type's own class chain.
  if (r.Type.Type && IsObjectType(r.Type.Type)) return r.Type.Type->ClassType;
  return IsObjectType(propType) ? ClassNamed(propType->ClassType, r.Type.Name) : nullptr;
}

// A record applies only if all four filters pass: type, component class name in the object's
// chain, class group, and property name.
bool Applies(const TEditorRecord& r, PPropInfo p, TPersistent* obj) {
  if (!PropertyTypeMatches(p->PropType(), r.Type)) return false;
  if (!r.ComponentClass.empty() && !ClassNamed(obj->ClassType(), r.ComponentClass)) return false;
  if (r.ClassGroup && ClassGroupOf(obj->ClassType()) != r.ClassGroup) return false;
  if (!r.PropertyName.empty() && !AsciiSameText(r.PropertyName, p->Name)) return false;
  return true;
}

bool ExactType(const TEditorRecord& r, PTypeInfo t) {
  return r.Type.Type ? r.Type.Type == t : AsciiSameText(r.Type.Name, t->Name);
}

// Whether the newer applying record `n` is more specific than the best so far.
bool Beats(const TEditorRecord& n, const TEditorRecord& best, PPropInfo p, TPersistent* obj) {
  PTypeInfo t = p->PropType();
  if (best.ComponentClass.empty() && !n.ComponentClass.empty()) return true;
  if (best.PropertyName.empty() && !n.PropertyName.empty()) return true;
  // Exact means the same type record, or the same type name when the record was registered by name
  // alone.
  if (!ExactType(best, t) && ExactType(n, t)) return true;
  TClass nc = RecordClass(n, t), bc = RecordClass(best, t);
  // A record for a descendant class wins over one for its ancestor, for instance a record for a
  // class derived from TPersistent over one for TPersistent itself.
  if (nc && bc && nc != bc && nc->InheritsFrom(bc)) return true;
  if (!best.ComponentClass.empty() && !n.ComponentClass.empty() &&
      !AsciiSameText(best.ComponentClass, n.ComponentClass)) {
    // Both classes are ancestors of the object's class: the nearer one descends from the other.
    TClass newCls = ClassNamed(obj->ClassType(), n.ComponentClass);
    // Starting from the parent of n's class and finding best's class means best's class is a
    // strict ancestor, so n names the nearer class.
    if (newCls && ClassNamed(newCls->Parent, best.ComponentClass)) return true;
  }
  return false;
}

}  // namespace

TClass MatchingAncestor(PTypeInfo type, const String& key) {
  return IsObjectType(type) ? ClassNamed(type->ClassType, key) : nullptr;
}

// Cases in order: the identical type record; a class key against a class type matches by descent;
// a non-class key needs both an equal name and an equal kind; otherwise the name is compared, then
// the property's ancestor class names.
bool PropertyTypeMatches(PTypeInfo type, const TPropertyTypeKey& key) {
  if (!type) return false;
  if (key.Type == type) return true;
  if (key.Type && IsObjectType(key.Type) && IsObjectType(type))
    return type->ClassType->InheritsFrom(key.Type->ClassType);
  if (key.Type && key.Type->Kind != tkClass)
    return AsciiSameText(key.Name, type->Name) && key.Type->Kind == type->Kind;
  if (AsciiSameText(key.Name, type->Name)) return true;
  return MatchingAncestor(type, key.Name) != nullptr;
}

void RegisterPropertyEditor(const TPropertyTypeKey& propertyType, const String& componentClassName,
                            const String& propertyName, TPropertyEditorClass editorClass) {
  TEditorRecord r;
  r.Group = Registry().Group;
  r.Type = propertyType;
  r.ComponentClass = componentClassName;
  // The name is dropped when no class is given, so such a registration applies to every property
  // of the type.
  if (!componentClassName.empty()) r.PropertyName = propertyName;
  r.Editor = editorClass;
  Registry().Editors.push_front(r);
}

void RegisterPropertyEditor(const TPropertyTypeKey& propertyType, TClass componentClass,
                            const String& propertyName, TPropertyEditorClass editorClass) {
  // Passes only the class name, so this overload matches by name exactly like the string one.
  RegisterPropertyEditor(propertyType, componentClass ? componentClass->ClassName : String(),
                         propertyName, editorClass);
}

void SetPropertyEditorGroup(TPropertyEditorClass editorClass, TClass groupClass) {
  // Editors runs newest first, so the first hit is the newest registration; with no hit nothing
  // changes.
  for (TEditorRecord& r : Registry().Editors)
    if (r.Editor == editorClass) {
      r.ClassGroup = ClassGroupOf(groupClass);
      return;
    }
}

void RegisterPropertyMapper(TPropertyMapperFunc mapper) {
  Registry().Mappers.push_front({Registry().Group, std::move(mapper)});
}

// Kinds not listed, including tkUnknown, get nullptr.
TPropertyEditorClass DefaultEditorClass(TTypeKind kind) {
  switch (kind) {
    case tkInteger:
      return TIntegerProperty::EditorClass();
    case tkChar:
      return TCharProperty::EditorClass();
    case tkEnumeration:
      return TEnumProperty::EditorClass();
    case tkFloat:
      return TFloatProperty::EditorClass();
    case tkString:
    case tkLString:
      return TStringProperty::EditorClass();
    case tkSet:
      return TSetProperty::EditorClass();
    case tkClass:
      return TClassProperty::EditorClass();
    case tkMethod:
      return TMethodProperty::EditorClass();
    case tkWChar:
      return TWideCharProperty::EditorClass();
    case tkWString:
      return TWideStringProperty::EditorClass();
    case tkVariant:
      return TVariantProperty::EditorClass();
    case tkInterface:
      return TInterfaceProperty::EditorClass();
    case tkInt64:
      return TInt64Property::EditorClass();
    default:
      return nullptr;
  }
}

TPropertyEditorClass GetEditorClass(PPropInfo propInfo, TPersistent* obj) {
  // A null property or object gives nullptr, without consulting mappers.
  if (!propInfo || !obj) return nullptr;
  for (const TMapperRecord& m : Registry().Mappers)
    if (TPropertyEditorClass cls = m.Mapper(obj, propInfo)) return cls;
  const TEditorRecord* best = nullptr;
  for (const TEditorRecord& r : Registry().Editors) {
    if (!Applies(r, propInfo, obj)) continue;
    if (!best || Beats(r, *best, propInfo, obj)) best = &r;
  }
  // best->Editor may be nullptr, which hides the property instead of falling back.
  if (best) return best->Editor;
  return DefaultEditorClass(propInfo->Kind());
}

Integer CurrentRegistrationGroup() {
  return Registry().Group;
}
void SetCurrentRegistrationGroup(Integer group) {
  Registry().Group = group;
}

void RegisterPropertyEditorClass(TPropertyEditorClass editorClass) {
  if (editorClass) Registry().ByName[editorClass->Name] = editorClass;
}

TPropertyEditorClass FindPropertyEditorClass(const String& name) {
  auto it = Registry().ByName.find(name);
  return it == Registry().ByName.end() ? nullptr : it->second;
}

// The name map and the current group are left as they are.
void ClearPropertyEditorRegistry() {
  Registry().Editors.clear();
  Registry().Mappers.clear();
}

// The name and method services that editors use through IDesigner:
// qualified names, compatible methods and components, display names, the
// default edit, and the store of event-handler names.
#include "designer/FormDesigner.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Strings.h"

namespace {

// "Form2.Button1", "Form2-Button1" and "Form2->Button1" name the same thing.
std::vector<String> SplitQualifiedName(const String& name) {
  // Starts with one empty part, so a name without separators yields one part, and a leading or
  // doubled separator yields an empty part. "Form2->Button1" yields {"Form2", "Button1"} because
  // the '>' after '-' is skipped.
  std::vector<String> parts(1);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '.' || c == '-') {
      if (c == '-' && i + 1 < name.size() && name[i + 1] == '>') ++i;
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

}  // namespace

// With a single part, the owner is the root and member is the whole name. Otherwise the first part
// is looked up as a global component, middle parts descend through FindComponent, and the last
// part becomes member. "Form2.Panel1.Button1" resolves to Panel1 with member "Button1". If any
// lookup fails, the result falls back to the root with the unsplit name.
TComponent* TzCustomFormDesigner::ResolveOwner(const String& name, String& member) {
  std::vector<String> parts = SplitQualifiedName(name);
  member = name;
  if (parts.size() < 2) return FRoot;
  TComponent* owner = FindGlobalComponent(parts[0]);
  for (std::size_t i = 1; owner && i + 1 < parts.size(); ++i) owner = owner->FindComponent(parts[i]);
  if (!owner) return FRoot;
  member = parts.back();
  return owner;
}

TComponent* TzCustomFormDesigner::FindComponentByName(const String& name) {
  // An empty name returns null without any lookup.
  if (name.empty()) return nullptr;
  String member;
  TComponent* owner = ResolveOwner(name, member);
  return owner ? owner->FindComponent(member) : nullptr;
}

bool TzCustomFormDesigner::HasPublishedMethod(const String& name) {
  if (!FRoot) return false;
  String member;
  TComponent* owner = ResolveOwner(name, member);
  return owner && owner->ClassType()->FindMethod(member) != nullptr;
}

// The method type check of the method registry, then OnValidateMethod.
bool TzCustomFormDesigner::MethodFits(const TMethodEntry* entry, PTypeInfo typeData) {
  bool accept = true;
  // The registry's type check runs only when both the entry and the caller supply type
  // information. OnValidateMethod can still overturn the verdict either way.
  if (typeData && entry->MethodTypeRef) accept = MethodTypesCompatible(entry->MethodTypeRef(), typeData);
  OnValidateMethod(this, entry->Name, typeData, accept);
  return accept;
}

TMethod TzCustomFormDesigner::ResolveEventMethod(const String& name, PTypeInfo typeData) {
  String member;
  TComponent* owner = ResolveOwner(name, member);
  if (owner) {
    const TMethodEntry* entry = owner->ClassType()->FindMethod(member);
    // A fitting method of the resolved owner is bound with that owner as its data. Otherwise the
    // result is whatever OnCreateMethod puts into method.
    if (entry && MethodFits(entry, typeData)) return TMethod{const_cast<TMethodEntry*>(entry), owner};
  }
  TMethod method;
  OnCreateMethod(this, name, typeData, method);
  return method;
}

String TzCustomFormDesigner::MethodDisplayName(const TMethod& method) {
  if (!method.Data) return String();
  auto* object = static_cast<TObject*>(method.Data);
  String name = object->MethodName(method.Code);
  auto* component = dynamic_cast<TComponent*>(object);
  // Methods of other components are qualified, for example "Form2.Button1Click"; the root's own
  // methods are not.
  if (component && component != FRoot) return component->Name() + "." + name;
  return name;
}

bool TzCustomFormDesigner::IsInheritedMethod(const TMethod& method) {
  // A method counts as inherited when its code is found in the parent class of the root's class. A
  // root without a parent class has none.
  if (!FRoot || !FRoot->ClassType()->Parent) return false;
  return FRoot->ClassType()->Parent->FindMethodByCode(method.Code) != nullptr;
}

void TzCustomFormDesigner::ListMethodsOf(TComponent* root, const String& prefix, PTypeInfo typeData,
                                         const TGetStrProc& proc) {
  // Walks the class and each ancestor, so a name declared in several classes is reported once per
  // class.
  for (TClass cls = root->ClassType(); cls; cls = cls->Parent)
    for (const TMethodEntry& entry : cls->OwnMethods)
      if (MethodFits(&entry, typeData)) proc(prefix + entry.Name);
}

void TzCustomFormDesigner::ListCompatibleMethods(PTypeInfo typeData, const TGetStrProc& proc) {
  // The root's methods are listed bare and other global components' methods with "Name.", the form
  // that ResolveOwner splits back. OnGetMethodNames may add further names.
  if (FRoot) ListMethodsOf(FRoot, String(), typeData, proc);
  std::vector<TComponent*> globals;
  DesignerManager()->GetGlobalComponents(FRoot, globals);
  for (TComponent* other : globals)
    if (other && other != FRoot) ListMethodsOf(other, other->Name() + ".", typeData, proc);
  OnGetMethodNames(this, typeData, proc);
}

void TzCustomFormDesigner::ListComponentNames(PTypeInfo typeData, const TGetStrProc& proc) {
  // Without type information every named component is listed; with it, only those inheriting the
  // wanted class.
  TClass wanted = typeData ? typeData->ClassType : nullptr;
  auto list = [&](TComponent* root, const String& prefix) {
    TCustomForm* form = DesignedForm();
    for (TComponent* c : root->ComponentList()) {
      // The designed form itself and unnamed components are skipped.
      if (c == form || c->Name().empty()) continue;
      if (!wanted || c->InheritsFrom(wanted)) proc(prefix + c->Name());
    }
  };
  if (FRoot) list(FRoot, String());
  std::vector<TComponent*> globals;
  DesignerManager()->GetGlobalComponents(FRoot, globals);
  for (TComponent* other : globals)
    if (other && other != FRoot) list(other, other->Name() + ".");
}

String TzCustomFormDesigner::ObjectDisplayName(TPersistent* instance) {
  String result;
  if (!instance) {
    result = String();
  } else if (instance == FRoot) {
    result = FRoot->Name();
  } else if (auto* component = dynamic_cast<TComponent*>(instance)) {
    result = component->Name();
    // A component owned by anything other than the root is prefixed with its owner's name.
    if (component->Owner() && component->Owner() != FRoot) result = component->Owner()->Name() + "." + result;
  } else {
    // A non-component is named after the first selected object with a readable class property that
    // returns it, as "owner.property". If none is found, its name path is used.
    TDesignerSelections selection;
    FillSelectionList(selection);
    bool found = false;
    for (TPersistent* entry : selection.List()) {
      for (PPropInfo p : GetPropInfos(entry->ClassType())) {
        if (p->Kind() != tkClass || !p->HasGetter || GetObjectProp(entry, p) != instance) continue;
        auto* owner = dynamic_cast<TComponent*>(entry);
        result = (owner ? owner->Name() : entry->GetNamePath()) + "." + p->Name;
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) result = instance->GetNamePath();
  }
  // OnGetObjectName may override the name in every case, including a null instance.
  OnGetObjectName(this, instance, result);
  return result;
}

bool TzCustomFormDesigner::IsRootField(TComponent* component) {
  // A root field is a component owned by the root whose name is also a field of the root's class.
  return component && FRoot && component->Owner() == FRoot && FRoot->ClassType()->FindField(component->Name());
}

void TzCustomFormDesigner::RunDefaultEdit(TComponent* component) {
  if (!component || FReadOnly) return;
  // Locked components start out refused; OnCanEdit may reverse that either way.
  bool accept = !IsComponentLocked(component);
  OnCanEdit(this, component, accept);
  if (!accept) return;
  std::shared_ptr<IComponentEditor> editor = GetComponentEditor(component, this);
  if (!editor) return;
  try {
    editor->Edit();
    // The design is reported modified only when Edit returns without throwing.
    NotifyModified();
  } catch (...) {
    // An editor that fails leaves the design as it is.
  }
}

void TzCustomFormDesigner::ForwardMethodRename(const String& curName, const String& newName) {
  OnRenameMethod(this, curName, newName);
}

void TzCustomFormDesigner::ForwardShowMethod(const String& name) { OnShowMethod(this, name); }

String TzCustomFormDesigner::ApplicationFolder() {
  String exe = Application->ExeName();
  std::size_t slash = exe.find_last_of('/');
  // Keeps the directory with its trailing slash: "/opt/app/run" gives "/opt/app/". A name without
  // a slash gives "./".
  return slash == String::npos ? String("./") : exe.substr(0, slash + 1);
}

// ---- Event-handler name store -----------------------------------------------------------------

void TzCustomFormDesigner::SetEventStore(const TStrings* lines) {
  // Replaces the whole store; a null list leaves it empty.
  FEventStore->Clear();
  if (lines) FEventStore->AddStrings(*lines);
}

namespace {

String EventKey(TPersistent* instance, TComponent* root, PPropInfo propInfo) {
  // Root events are keyed by the property name alone; others by name path and property, such as
  // "Button1.OnClick".
  if (instance == root) return propInfo->Name;
  return instance->GetNamePath() + "." + propInfo->Name;
}

}  // namespace

String TzCustomFormDesigner::GetScriptProcName(TPersistent* instance, PPropInfo propInfo) {
  String name;
  // The store is read only for components, and only when storing is enabled. OnGetScriptProc may
  // still supply or change the name.
  if (FStoreEvents && instance && propInfo && dynamic_cast<TComponent*>(instance))
    name = FEventStore->Values(EventKey(instance, FRoot, propInfo));
  OnGetScriptProc(this, instance, propInfo, name);
  return name;
}

void TzCustomFormDesigner::SetScriptProcName(TPersistent* instance, PPropInfo propInfo, const String& name) {
  if (FStoreEvents && instance && propInfo) {
    String key = EventKey(instance, FRoot, propInfo);
    // Any old line for the key is removed first, so each key has at most one "key=name" line. An
    // empty name only deletes.
    Integer index = FEventStore->IndexOfName(key);
    if (index >= 0) FEventStore->Delete(index);
    if (!name.empty()) FEventStore->Add(key + "=" + name);
  }
  OnSetScriptProc(this, instance, name, propInfo);
  // The handler is told and the design marked modified even when storing is disabled.
  NotifyModified();
}

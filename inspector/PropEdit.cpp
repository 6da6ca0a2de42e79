/*
 * Implements the base property editor through which the inspector reads and writes one property
 * across a selection. An editor holds (instance, property) entries in a list that nested editors
 * share by pointer. Getters read one entry, while setters write every entry and then notify the
 * designer once. PropertyIsDefault mirrors the form writer's decision to leave a property out,
 * recursing into nested objects. GetComponentProperties passes one editor per shared property of
 * the selection to a callback in name order, setting all entries before Initialize and
 * ValueAvailable are called.
 */
#include "inspector/PropEdit.h"

#include <algorithm>

#include "inspector/PropEditRegistry.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

bool ShowReadOnlyProps = true;

void PropertyError(const String& message) {
  throw EPropertyError(message);
}

IMPLEMENT_PROPERTY_EDITOR(TPropertyEditor)

TPropertyEditor::TPropertyEditor(IDesigner* designer, Integer propCount)
    : FDesigner(designer),
      FPropCount(propCount),
      FPropList(std::make_shared<TInstPropList>(static_cast<std::size_t>(std::max(propCount, 0)))) {
}

// Shares the parent's list object, so entries set through either editor are seen by both.
TPropertyEditor::TPropertyEditor(const TPropertyEditor& parent, int)
    : FDesigner(parent.FDesigner), FPropCount(parent.FPropCount), FPropList(parent.FPropList) {}

// at() throws std::out_of_range for an index outside the list sized at construction.
void TPropertyEditor::SetPropEntry(Integer index, TPersistent* instance, PPropInfo propInfo) {
  (*FPropList).at(static_cast<std::size_t>(index)) = {instance, propInfo};
}

bool TPropertyEditor::AutoFill() {
  return GetPropInfoConst()->HasSetter;
}

// Advances to the next value. With values A, B, C, a current B becomes C, while C (the last) or a
// value not in the list becomes A. With paSortList the sorted order decides. An empty list or a
// read-only entry 0 changes nothing.
void TPropertyEditor::Edit() {
  if (!AutoFill()) return;
  TStringList values;
  values.SetSorted(GetAttributes().Contains(paSortList));
  GetValues([&](const String& s) { values.Add(s); });
  if (values.Count() == 0) return;
  Integer i = values.IndexOf(GetValue());
  i = (i < 0 || i == values.Count() - 1) ? 0 : i + 1;
  SetValue(values.Strings(i));
}

bool TPropertyEditor::HasInstance(TPersistent* instance) {
  for (Integer i = 0; i < FPropCount; ++i)
    if (Entry(i).Instance == instance) return true;
  return false;
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
  TPropertyAttributes result{paMultiSelect, paRevertable};
  if (!GetPropInfoConst()->HasSetter) result += TPropertyAttributes{paReadOnly, paDisplayReadOnly};
  return result;
}

// The result says whether the text may be edited. It is false when there is no getter or the
// getter threw, whose message then appears in parentheses. Otherwise it is true exactly when entry
// 0 has a setter.
bool TPropertyEditor::GetEditValue(String& text) {
  try {
    if (!GetPropInfoConst()->HasGetter) {
      text = "(Not available)";
      return false;
    }
    text = GetValue();
    return GetPropInfoConst()->HasSetter;
  } catch (const std::exception& e) {
    text = "(" + String(e.what()) + ")";
    return false;
  }
}

bool TPropertyEditor::GetEditValueW(WideString& text) {
  try {
    if (!GetPropInfoConst()->HasGetter) {
      text = UTF8Decode("(Not available)");
      return false;
    }
    text = GetValueW();
    return GetPropInfoConst()->HasSetter;
  } catch (const std::exception& e) {
    text = UTF8Decode("(" + String(e.what()) + ")");
    return false;
  }
}

WideString TPropertyEditor::GetValueW() {
  return UTF8Decode("(Unknown)");
}

String TPropertyEditor::GetName() {
  return GetPropInfoConst()->Name;
}

String TPropertyEditor::GetVisualValue() {
  // With several entries the base AllEqual is false, so subclasses must override it for any text
  // to show.
  return AllEqual() ? GetValue() : String();
}

void TPropertyEditor::Revert() {
  // This designer keeps no ancestor forms, so there is nothing to revert to.
}

// Probes only the first entry whose instance is a component with csCheckPropAvail. GetValue and
// AllEqual run only to see whether they throw, and any exception means unavailable. Without such
// an entry the result is true.
bool TPropertyEditor::ValueAvailable() {
  for (Integer i = 0; i < FPropCount; ++i) {
    auto* component = dynamic_cast<TComponent*>(Entry(i).Instance);
    if (!component || !component->ComponentStyle().Contains(csCheckPropAvail)) continue;
    try {
      GetValue();
      AllEqual();
    } catch (...) {
      return false;
    }
    break;
  }
  return true;
}

void TPropertyEditor::Modified() {
  if (FDesigner) FDesigner->NotifyModified();
}

// ---- Typed accessors --------------------------------------------------------------------

Int64 TPropertyEditor::GetOrdValueAt(Integer index) const {
  return GetOrdProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetOrdValue(Int64 value) {
  // Writes go in entry order. If one throws, earlier entries stay changed and Modified is not
  // reached.
  for (Integer i = 0; i < FPropCount; ++i) SetOrdProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
Extended TPropertyEditor::GetFloatValueAt(Integer index) const {
  return GetFloatProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetFloatValue(Extended value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetFloatProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
Int64 TPropertyEditor::GetInt64ValueAt(Integer index) const {
  return GetInt64Prop(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetInt64Value(Int64 value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetInt64Prop(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
String TPropertyEditor::GetStrValueAt(Integer index) const {
  return GetStrProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetStrValue(const String& value) {
  for (Integer i = 0; i < FPropCount; ++i)
    if (Entry(i).PropInfo->HasSetter) SetStrProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
WideString TPropertyEditor::GetWideStrValueAt(Integer index) const {
  return GetWideStrProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetWideStrValue(const WideString& value) {
  for (Integer i = 0; i < FPropCount; ++i)
    if (Entry(i).PropInfo->HasSetter) SetWideStrProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
TMethod TPropertyEditor::GetMethodValueAt(Integer index) const {
  return GetMethodProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetMethodValue(const TMethod& value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetMethodProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
TVariant TPropertyEditor::GetVarValueAt(Integer index) const {
  return GetVariantProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetVarValue(const TVariant& value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetVariantProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
TObject* TPropertyEditor::GetObjectValueAt(Integer index) const {
  return GetObjectProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetObjectValue(TObject* value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetObjectProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}
IInterface* TPropertyEditor::GetIntfValueAt(Integer index) const {
  return GetInterfaceProp(Entry(index).Instance, Entry(index).PropInfo);
}
void TPropertyEditor::SetIntfValue(IInterface* value) {
  for (Integer i = 0; i < FPropCount; ++i)
    SetInterfaceProp(Entry(i).Instance, Entry(i).PropInfo, value);
  Modified();
}

// ---- The writer's default test -------------------------------------------------------------

namespace {

// Would the writer write nothing of this nested persistent's published properties?
bool NestedIsDefault(TPersistent* nested) {
  // Mirrors the writer. Properties without a getter or not stored are not written, and read-only
  // properties are skipped unless they hold an object.
  for (PPropInfo p : GetPropInfos(nested->ClassType())) {
    if (!p->HasGetter || !IsStoredProp(nested, p)) continue;
    if (!p->HasSetter && p->Kind() != tkClass) continue;
    if (!PropertyIsDefault(nested, p)) return false;
  }
  return true;
}

}  // namespace

bool PropertyIsDefault(TPersistent* instance, PPropInfo prop) {
  if (!prop->HasGetter || !IsStoredProp(instance, prop)) return true;
  if (prop->Kind() != tkClass) return IsDefaultPropertyValue(instance, prop);
  TObject* value = GetObjectProp(instance, prop);
  if (!value) return true;
  // A component that is not a subcomponent is written as a reference. It counts as default when
  // the property is read-only or the component's name is empty.
  auto* component = dynamic_cast<TComponent*>(value);
  if (component && !component->ComponentStyle().Contains(csSubComponent))
    return !prop->HasSetter || component->Name().empty();
  // A stored collection is always written; there is no ancestor to equal.
  if (dynamic_cast<TCollection*>(value)) return false;
  // Any other persistent object is default when none of its own properties would be written. A
  // non-persistent object is always default.
  auto* nested = dynamic_cast<TPersistent*>(value);
  return !nested || NestedIsDefault(nested);
}

bool TPropertyEditor::GetIsDefault() {
  // The result is true without a designer or entries and false when entries differ; otherwise only
  // entry 0 is tested.
  if (!FDesigner || FPropCount == 0) return true;
  if (!AllEqual()) return false;
  return PropertyIsDefault(Entry(0).Instance, Entry(0).PropInfo);
}

// ---- Collecting the common properties -----------------------------------------------------

namespace {

// Prop becomes null once some selected object lacks a match, and PerObject[j] holds object j's
// property.
struct TCandidate {
  PPropInfo Prop;
  std::vector<PPropInfo> PerObject;  // the matching property of every selected object
};

bool NameLess(PPropInfo a, PPropInfo b) {
  return CompareText(a->Name, b->Name) < 0;
}

// Tries a one-entry editor on the first object, so the filter sees only that object. The candidate
// is dropped for a missing class or getter, a hidden read-only non-class property, a missing
// paMultiSelect with several objects selected, an unavailable value, or rejection by the filter.
bool Keep(TPropertyEditorClass cls, PPropInfo p, TPersistent* first, IDesigner* designer, Integer n,
          const TPropertyEditorFilter& filter) {
  if (!cls || !p->HasGetter) return false;
  if (!ShowReadOnlyProps && p->Kind() != tkClass && !p->HasSetter) return false;
  std::shared_ptr<TPropertyEditor> trial = cls->Create(designer, 1);
  trial->SetPropEntry(0, first, p);
  trial->Initialize();
  if (n > 1 && !trial->GetAttributes().Contains(paMultiSelect)) return false;
  if (!trial->ValueAvailable()) return false;
  return !filter || filter(trial);
}

}  // namespace

void GetComponentProperties(const TDesignerSelections& selection, TTypeKinds kinds,
                            IDesigner* designer, const TGetPropProc& proc,
                            const TPropertyEditorFilter& filter) {
  Integer n = selection.Count();
  if (n == 0) return;
  TPersistent* first = selection[0];
  std::vector<PPropInfo> props = GetPropList(first->ClassType(), kinds, false);
  // stable_sort keeps list order among names that compare equal.
  std::stable_sort(props.begin(), props.end(), NameLess);

  // First pass: editor class and trial editor on the first object.
  std::vector<TCandidate> candidates;
  // Walked backwards; the reverse below restores name order.
  for (auto it = props.rbegin(); it != props.rend(); ++it) {
    TPropertyEditorClass cls = GetEditorClass(*it, first);
    if (Keep(cls, *it, first, designer, n, filter)) candidates.push_back({*it, {}});
  }
  std::reverse(candidates.begin(), candidates.end());

  // Every other object must have a property of the same name and type.
  for (TCandidate& c : candidates) c.PerObject.assign(static_cast<std::size_t>(n), nullptr);
  for (Integer j = 0; j < n; ++j) {
    TClass cls = selection[j]->ClassType();
    for (TCandidate& c : candidates) {
      if (!c.Prop) continue;
      // Object 0 reuses the candidate. Other objects look up the name, and the result needs the
      // same type information pointer and a kind in the set. A dropped candidate never returns.
      PPropInfo match = j == 0 ? c.Prop : ::GetPropInfo(cls, c.Prop->Name);
      if (!match || match->PropType() != c.Prop->PropType() ||
          !(TypeKindBit(match->Kind()) & kinds))
        c.Prop = nullptr;
      else
        c.PerObject[static_cast<std::size_t>(j)] = match;
    }
  }

  // Second pass, in name order: one editor over all objects.
  for (const TCandidate& c : candidates) {
    if (!c.Prop) continue;
    TPropertyEditorClass cls = GetEditorClass(c.Prop, first);
    if (!cls) continue;
    std::shared_ptr<TPropertyEditor> editor = cls->Create(designer, n);
    bool same = true;
    for (Integer j = 0; j < n && same; ++j) {
      TPersistent* obj = selection[j];
      PPropInfo p = c.PerObject[static_cast<std::size_t>(j)];
      editor->SetPropEntry(j, obj, p);
      // Only objects of a class other than the first object's class are compared. If one gets a
      // different editor class, the property is dropped.
      if (obj->ClassType() != first->ClassType() && GetEditorClass(p, obj) != cls) same = false;
    }
    if (!same) continue;
    // Initialize runs only once all entries are set, and availability is checked again on the
    // complete editor.
    editor->Initialize();
    if (editor->ValueAvailable()) proc(editor);
  }
}

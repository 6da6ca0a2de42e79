/*
 * Edits event properties through the designer. TMethodProperty shows the designer's name for the
 * assigned method and lists compatible methods. On a set, it either renames the current handler in
 * place, or resolves the named method and shows it when it is new. Edit builds a default handler
 * name from the component and event names, then goes through SetValue. TScriptMethodProperty falls
 * back to a script procedure name kept by the form designer, and stores names that are no
 * published method there. TDefaultMethodRegister matches methods to events by a signature of
 * normalized parameter type names.
 */
#include "inspector/MethodEditors.h"

#include <cstring>

#include "designer/DesignerEditorServices.h"
#include "platform/rtl/SysUtils.h"

IMPLEMENT_PROPERTY_EDITOR(TMethodProperty)
IMPLEMENT_PROPERTY_EDITOR(TScriptMethodProperty)

namespace {

// Marked noreturn so callers can use it as the last statement of a failing branch.
[[noreturn]] void UnnamedError() {
  PropertyError("Cannot create a method for an unnamed component");
}

// Copies s, dropping each character found in chars: "Panel1.Button1" with "-.>[]" gives
// "Panel1Button1". strchr also matches the terminator, so an embedded '\0' in s is dropped as
// well.
String WithoutChars(const String& s, const char* chars) {
  String result;
  for (char c : s)
    if (!std::strchr(chars, c)) result += c;
  return result;
}

}  // namespace

// ---- TMethodProperty --------------------------------------------------------------------------

bool TMethodProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetMethodValueAt(i); });
}

// An entry without a component, or with an empty name path, gives false. With no entries the loop
// never runs and the result is true.
bool TMethodProperty::AllNamed() {
  for (Integer i = 0; i < PropCount(); ++i)
    if (!GetComponent(i) || GetComponent(i)->GetNamePath().empty()) return false;
  return true;
}

void TMethodProperty::CheckAllNamed() {
  if (!AllNamed()) UnnamedError();
}

String TMethodProperty::GetFormMethodName() {
  String result;
  IDesigner* designer = Designer();
  // The designed root is named after its class without a leading 'T' or 't' ("TMainForm" gives
  // "MainForm"). Any other component uses its display name with path characters removed.
  if (designer && GetComponent(0) == designer->GetRootComponent()) {
    result = designer->RootClassName();
    if (!result.empty() && (result[0] == 'T' || result[0] == 't')) result.erase(0, 1);
  } else {
    String display =
        designer ? designer->ObjectDisplayName(GetComponent(0)) : GetComponent(0)->GetNamePath();
    result = WithoutChars(display, "-.>[]");
  }
  // With no prefix the handler would be a bare event name, so this fails instead.
  if (result.empty()) UnnamedError();
  // A leading "On" in any case is stripped: component "Button1" with event "OnClick" gives
  // "Button1Click". An event without that prefix is appended whole.
  String event = GetName();
  if (event.size() >= 2 && (event[0] == 'O' || event[0] == 'o') &&
      (event[1] == 'N' || event[1] == 'n'))
    event.erase(0, 2);
  return result + event;
}

String TMethodProperty::GetValue() {
  return Designer() ? Designer()->MethodDisplayName(GetMethodValue()) : String();
}

void TMethodProperty::GetValues(const TGetStrProc& proc) {
  if (Designer()) Designer()->ListCompatibleMethods(GetPropType(), proc);
}

void TMethodProperty::SetMethodName(const String& newName) {
  CheckAllNamed();
  IDesigner* designer = Designer();
  if (!designer) return;
  // The rename path needs four things: an assigned handler, a non-empty new name, a handler that
  // is not inherited, and a new name that either equals the current one ignoring case or is not
  // yet a published method. The designer then renames the method in place and the property value
  // is left untouched.
  String current = designer->MethodDisplayName(GetMethodValue());
  if (!current.empty() && !newName.empty() &&
      (SameText(current, newName) || !designer->HasPublishedMethod(newName)) &&
      !designer->IsInheritedMethod(GetMethodValue())) {
    designer->ForwardMethodRename(current, newName);
    return;
  }
  // Taken before ResolveEventMethod, so it records whether the name was a published method
  // beforehand.
  bool creating = !newName.empty() && !designer->HasPublishedMethod(newName);
  SetMethodValue(designer->ResolveEventMethod(newName, GetPropType()));
  // Chaining the previous handler into a new one has no effect in this designer.
  if (creating) {
    designer->ForwardShowMethod(newName);
    // Tells Edit the new method was already shown, so it is not shown twice.
    FShown = true;
  }
}

void TMethodProperty::SetValue(const String& value) {
  SetMethodName(value);
}

void TMethodProperty::Edit() {
  CheckAllNamed();
  IDesigner* designer = Designer();
  if (!designer) return;
  String text = GetValue();
  // An assigned, non-inherited handler is only shown. Otherwise the current text or a generated
  // name is assigned through SetValue.
  if (!text.empty() && !designer->IsInheritedMethod(GetMethodValue()))
    return designer->ForwardShowMethod(text);
  String name = text.empty() ? GetFormMethodName() : text;
  if (name.empty()) UnnamedError();
  // Cleared first, so the show below happens only if SetValue did not already show the method.
  FShown = false;
  SetValue(name);
  if (!FShown) designer->ForwardShowMethod(name);
}

// ---- TScriptMethodProperty
// ------------------------------------------------------------------------

TzCustomFormDesigner* TScriptMethodProperty::FormDesigner() const {
  // Null when the designer lacks IDesignerSelf or its object is no TzCustomFormDesigner; callers
  // then fall back to plain method behaviour.
  auto* self = dynamic_cast<IDesignerSelf*>(Designer());
  return self ? dynamic_cast<TzCustomFormDesigner*>(self->DesignerObject()) : nullptr;
}

String TScriptMethodProperty::GetValue() {
  String result = TMethodProperty::GetValue();
  // The script procedure name is shown only when no method is assigned.
  if (result.empty())
    if (TzCustomFormDesigner* fd = FormDesigner())
      result = fd->GetScriptProcName(GetComponent(0), GetPropInfo());
  return result;
}

bool TScriptMethodProperty::AllEqual() {
  if (!TMethodProperty::AllEqual()) return false;
  TzCustomFormDesigner* fd = FormDesigner();
  // Method values already match; with one entry or no form designer there are no script names left
  // to compare.
  if (PropCount() < 2 || !fd) return true;
  String first = fd->GetScriptProcName(GetComponent(0), GetPropInfo());
  for (Integer i = 1; i < PropCount(); ++i)
    if (fd->GetScriptProcName(GetComponent(i), Entry(i).PropInfo) != first) return false;
  return true;
}

void TScriptMethodProperty::SetValue(const String& value) {
  TzCustomFormDesigner* fd = FormDesigner();
  // Unchanged text, a published method name or a missing form designer all take the method path.
  // Any other text names a script procedure, stored for every entry at once.
  if (!fd || value == GetValue() || Designer()->HasPublishedMethod(value))
    return SetMethodName(value);
  CheckAllNamed();
  std::vector<TPersistent*> instances;
  for (Integer i = 0; i < PropCount(); ++i) instances.push_back(GetComponent(i));
  SetScriptProcNames(fd, instances, GetPropInfo(), value);
}

void TScriptMethodProperty::ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                                          bool selected) {
  // The font color is restored after drawing so the next item starts from it; selected items keep
  // the current color.
  TColor old = canvas->Font()->GetColor();
  if (!selected && Designer() && !Designer()->HasPublishedMethod(value))
    canvas->Font()->SetColor(static_cast<TColor>(0xFF0000));
  canvas->TextRect(rect, rect.Left + 1, rect.Top + 1, value);
  canvas->Font()->SetColor(old);
}

// ---- TDefaultMethodRegister
// ----------------------------------------------------------------------------

namespace {

// Uppercases the name and folds synonyms: "LongInt", "integer" and "Int" all give "INT". Unlisted
// names are returned uppercased.
String CanonicalTypeName(const String& name) {
  String n = UpperCase(name);
  if (n == "LONGINT" || n == "INTEGER" || n == "INT") return "INT";
  if (n == "SMALLINT" || n == "SHORT") return "SHORTINT";
  if (n == "SINGLE" || n == "FLOAT") return "SINGLE";
  if (n == "BOOLEAN" || n == "BOOL") return "BOOL";
  if (n == "POINTER" || n == "VOID") return "VOID";
  if (n == "ANSISTRING" || n == "STRING") return "STRING";
  return n;
}

// A null type gives an empty signature, equal to that of any parameterless event.
std::vector<String> Signature(PTypeInfo eventType) {
  std::vector<String> result;
  if (eventType)
    for (const TParamInfo& p : eventType->Params) result.push_back(CanonicalTypeName(p.TypeName));
  return result;
}

}  // namespace

bool TDefaultMethodRegister::SameSignature(PTypeInfo a, PTypeInfo b) {
  return Signature(a) == Signature(b);
}

// Duplicates are not checked; the same pair may be added twice.
void TDefaultMethodRegister::Add(PTypeInfo eventType, const TMethod& method) {
  FEntries.push_back({Signature(eventType), method});
}

// Linear scan; an entry fits only when both its signature and its method are equal.
bool TDefaultMethodRegister::Fits(PTypeInfo eventType, const TMethod& method) const {
  std::vector<String> signature = Signature(eventType);
  for (const TEntry& e : FEntries)
    if (e.ParamTypes == signature && e.Method == method) return true;
  return false;
}

TDefaultMethodRegister& DefaultMethodRegister() {
  // Created on first call and shared by all callers.
  static TDefaultMethodRegister registry;
  return registry;
}

/*
 * Edits properties whose values are objects. TClassProperty exposes an owned persistent object's
 * properties, except event properties, as sub-properties, and TFontProperty adds a font dialog.
 * TComponentProperty maps component references to names and back through the designer.
 * TInterfaceProperty reuses that flow, overriding only how a reference is read, checked and
 * written, so naming, clearing and nesting work for interface-typed properties too.
 * TVariantProperty converts between variants and text with VariantText and VariantFromText, and
 * its nested TVariantTypeProperty changes the variant's type by name.
 */
#include "inspector/ObjectEditors.h"

#include "platform/rtl/InterfaceTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

IMPLEMENT_PROPERTY_EDITOR(TClassProperty)
IMPLEMENT_PROPERTY_EDITOR(TFontProperty)
IMPLEMENT_PROPERTY_EDITOR(TComponentProperty)
IMPLEMENT_PROPERTY_EDITOR(TInterfaceProperty)
IMPLEMENT_PROPERTY_EDITOR(TVariantProperty)

// ---- Owned objects ------------------------------------------------------------------------------

void TClassProperty::GetProperties(const TGetPropProc& proc) {
  // Entries whose object is no TPersistent are skipped; with none left there are no
  // sub-properties.
  TDesignerSelections objects;
  for (Integer i = 0; i < PropCount(); ++i)
    if (auto* p = dynamic_cast<TPersistent*>(GetObjectValueAt(i))) objects.Add(p);
  if (objects.Count() == 0) return;
  // Every kind except unknown and method, so event properties of owned objects are not nested.
  GetComponentProperties(objects, tkAny & ~TypeKindBit(tkUnknown) & ~TypeKindBit(tkMethod),
                         Designer(), proc);
}

void TFontProperty::Edit() {
  TFontDialog dialog(nullptr);
  // The dialog starts from the first entry's font.
  if (auto* font = dynamic_cast<TFont*>(GetObjectValueAt(0))) dialog.SetFont(font);
  dialog.SetHelpContext(25000);
  dialog.SetOptions(dialog.Options() + fdForceFontExist + fdShowHelp);
  if (dialog.Execute()) SetObjectValue(dialog.Font());
}

// ---- Component references
// ---------------------------------------------------------------------------

TComponent* TComponentProperty::ReferenceAt(Integer index) const {
  return dynamic_cast<TComponent*>(GetObjectValueAt(index));
}

TComponent* TComponentProperty::GetComponentReference() {
  return ReferenceAt(0);
}

// The references must be the same component, or all null. A shared non-null reference counts as
// equal only while it is being designed.
bool TComponentProperty::AllEqual() {
  TComponent* first = ReferenceAt(0);
  for (Integer i = 1; i < PropCount(); ++i)
    if (ReferenceAt(i) != first) return false;
  if (!first) return true;
  // The reference must be part of a design.
  return first->ComponentState().Contains(csDesigning);
}

TPropertyAttributes TComponentProperty::GetAttributes() {
  TPropertyAttributes result =
      Writable() ? TPropertyAttributes{paValueList, paMultiSelect, paSortList, paRevertable}
                 : TPropertyAttributes{paMultiSelect, paReadOnly};
  // Sub-properties are offered only for a shared reference that passes AllEqual.
  if (ReferenceAt(0) && AllEqual())
    result += TPropertyAttributes{paSubProperties, paVolatileSubProperties};
  return result;
}

String TComponentProperty::GetValue() {
  TComponent* c = ReferenceAt(0);
  // A null reference shows as empty text, which SetValue maps back to no reference.
  if (!c) return String();
  return Designer() ? Designer()->ComponentDisplayName(c) : c->Name();
}

void TComponentProperty::GetValues(const TGetStrProc& proc) {
  if (Designer()) Designer()->ListComponentNames(GetPropType(), proc);
}

bool TComponentProperty::Fits(TComponent* component) {
  // A type without a ClassType accepts any component.
  TClass wanted = GetPropType()->ClassType;
  return !wanted || component->InheritsFrom(wanted);
}

void TComponentProperty::WriteReference(TComponent* component) {
  SetObjectValue(component);
}

// Empty text clears the reference. An unknown name or an unfitting component raises Invalid
// property value before anything is written.
void TComponentProperty::SetValue(const String& value) {
  if (value.empty()) return WriteReference(nullptr);
  TComponent* c = Designer() ? Designer()->FindComponentByName(value) : nullptr;
  if (!c || !Fits(c)) ThrowInvalidPropertyValue();
  WriteReference(c);
}

void TComponentProperty::GetProperties(const TGetPropProc& proc) {
  TDesignerSelections referenced;
  for (Integer i = 0; i < PropCount(); ++i)
    if (TComponent* c = ReferenceAt(i)) referenced.Add(c);
  if (referenced.Count() == 0) return;
  // Editors marked paNotNestable are left out of the nested list.
  GetComponentProperties(referenced, tkAny, Designer(), proc, [](const PProperty& p) {
    return !p->GetAttributes().Contains(paNotNestable);
  });
}

void TComponentProperty::Edit() {
  TComponent* c = ReferenceAt(0);
  if (Designer() && c) {
    TShiftState shift = Designer()->CurrentShiftState();
    // Ctrl with the left mouse button selects the referenced component in the designer instead of
    // running the default edit.
    if (shift.Contains(ssCtrl) && shift.Contains(ssLeft)) return Designer()->SelectSingle(c);
  }
  TPropertyEditor::Edit();
}

TComponent* TInterfaceProperty::ReferenceAt(Integer index) const {
  // An interface whose object is no TComponent reads as no reference.
  return dynamic_cast<TComponent*>(GetIntfValueAt(index));
}

bool TInterfaceProperty::Fits(TComponent* component) {
  return ObjectImplements(component, GetPropType());
}

// The property's setter refuses a component without the interface, before
// anything is written.
void TInterfaceProperty::WriteReference(TComponent* component) {
  SetIntfValue(component ? dynamic_cast<IInterface*>(component) : nullptr);
}

void TInterfaceProperty::GetValues(const TGetStrProc& proc) {
  if (!Designer()) return;
  // Lists every component name without a class filter, passing on only the names of components
  // that implement the interface.
  Designer()->ListComponentNames(nullptr, [&](const String& name) {
    TComponent* c = Designer()->FindComponentByName(name);
    if (c && Fits(c)) proc(name);
  });
}

// ---- Variants
// ---------------------------------------------------------------------------------------

String VariantText(const TVariant& value) {
  switch (value.VarType()) {
    case varNull:
      return "(Null)";
    case varCurrency:
      return CurrToStr(value.AsCurrency());
    case varBoolean:
      return value.AsBoolean() ? "True" : "False";
    default:
      return VarToStr(value);
  }
}

// Empty text gives Unassigned, and "(Null)" in any case gives Null. If the current value is not
// empty, null or a string, the text is converted to its type and kept only if it reads back the
// same. With a current Integer, "12" stays Integer 12, but "012" reads back as "12" and is stored
// as the string "012". Dates skip the read-back test; currency text must contain the currency
// string. A failed conversion also leaves a string.
TVariant VariantFromText(const TVariant& current, const String& text) {
  if (text.empty()) return Unassigned();
  if (SameText(text, "(Null)")) return Null();
  TVarType type = current.VarType();
  if (type != varEmpty && type != varNull && type != varString && type != varOleStr) {
    try {
      bool exact = true;
      if (type == varCurrency) exact = Pos(FormatSettings.CurrencyString, text) > 0;
      if (exact) {
        TVariant converted = VarAsType(TVariant(text), type);
        if (type == varDate || VariantText(converted) == text) return converted;
      }
    } catch (const Exception&) {
      // Not exact: the text is kept as a string.
    }
  }
  return TVariant(text);
}

// Type and text are compared together, so Integer 1 and String "1" differ.
bool TVariantProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) {
    TVariant v = GetVarValueAt(i);
    return std::make_pair(v.VarType(), VariantText(v));
  });
}

String TVariantProperty::GetValue() {
  return VariantText(GetVarValue());
}

void TVariantProperty::SetValue(const String& value) {
  SetVarValue(VariantFromText(GetVarValue(), value));
}

void TVariantProperty::GetProperties(const TGetPropProc& proc) {
  proc(MakeNested<TVariantTypeProperty>());
}

namespace {

struct TVarTypeName {
  TVarType Type;
  const char* Name;
};
// The order here is the order GetValues lists the names in.
const TVarTypeName VarTypeNames[] = {
    {varEmpty, "Unassigned"},  {varNull, "Null"},         {varSmallint, "Smallint"},
    {varInteger, "Integer"},   {varSingle, "Single"},     {varDouble, "Double"},
    {varCurrency, "Currency"}, {varDate, "Date"},         {varOleStr, "OleStr"},
    {varBoolean, "Boolean"},   {varShortInt, "Shortint"}, {varByte, "Byte"},
    {varWord, "Word"},         {varLongWord, "LongWord"}, {varInt64, "Int64"},
    {varString, "String"}};

}  // namespace

bool TVariantTypeProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetVarValueAt(i).VarType(); });
}

String TVariantTypeProperty::GetValue() {
  TVarType t = GetVarValue().VarType();
  for (const TVarTypeName& n : VarTypeNames)
    if (n.Type == t) return n.Name;
  return "(Unknown)";
}

void TVariantTypeProperty::GetValues(const TGetStrProc& proc) {
  for (const TVarTypeName& n : VarTypeNames) proc(n.Name);
}

// Names match ignoring case. "Null" gives Null, and "Unassigned" keeps the default-constructed
// TVariant. Other types convert the current value, and if that throws, convert Unassigned to the
// type instead.
void TVariantTypeProperty::SetValue(const String& value) {
  for (const TVarTypeName& n : VarTypeNames) {
    if (!SameText(value, n.Name)) continue;
    TVariant v;
    if (n.Type == varNull) {
      v = Null();
    } else if (n.Type != varEmpty) {
      try {
        v = VarAsType(GetVarValue(), n.Type);
      } catch (const Exception&) {
        v = VarAsType(Unassigned(), n.Type);
      }
    }
    return SetVarValue(v);
  }
  // Reached only when no name matched.
  PropertyError("Unknown Type");
}

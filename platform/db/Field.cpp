/*
 * Implements TField and its TFields list: a field's value is read from and written to its owning
 * data set, or from the proposed value while OnValidate runs. Typed getters and setters in this
 * base class raise access errors, and field classes override the conversions they support.
 * Structural setters (name, kind, size, lookup settings) are refused while the data set is open,
 * and display setters tell an active data set through DataEvent. Lookup fields resolve their value
 * through LookupDataSet, either by a fresh Lookup call or through a cache map built by walking
 * every record. TFields keeps the ordered field pointers of a data set or object field.
 */
#include "platform/db/Field.h"

#include <algorithm>
#include <unordered_map>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"

// Maps the joined key text of one lookup record (see KeyText) to that record's result value;
// filled only by RefreshLookupList.
struct TField::TLookupList {
  std::unordered_map<String, TVariant> Values;
};

namespace {
// A static Null lets GetData return a reference even when the field has no data set.
const TVariant& NullValue() {
  static const TVariant null = TVariant::Null();
  return null;
}

// The key text of a list of key values for the lookup cache.
String KeyText(const std::vector<TVariant>& values) {
  // Each value's text is followed by a '\x1f' separator, so the keys "1","23" give "1\x1f23\x1f"
  // and the keys "12","3" give "12\x1f3\x1f", which are different texts.
  String key;
  for (const TVariant& v : values) {
    key += VarToStr(v);
    key += '\x1f';
  }
  return key;
}
}  // namespace

// Registers the streamed properties; Default and StoredBy decide when a value is written, and
// HasConstraints and Index are never stored.
IMPLEMENT_CLASS(TField) {
  b.Prop<&TField::FAlignment, &TField::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .Default(taLeftJustify);
  b.Prop<&TField::FAutoGenerateValue, &TField::SetAutoGenerateValue>("AutoGenerateValue",
                                                                     TypeInfo_TAutoRefreshFlag)
      .Default(arNone);
  b.Prop<&TField::FCustomConstraint, &TField::SetCustomConstraint>("CustomConstraint", TypeInfo_String);
  b.Prop<&TField::FConstraintErrorMessage, &TField::SetConstraintErrorMessage>(
      "ConstraintErrorMessage", TypeInfo_String);
  b.Prop<&TField::FDefaultExpression, &TField::SetDefaultExpression>("DefaultExpression",
                                                                     TypeInfo_String);
  b.Prop<&TField::DisplayLabelW, &TField::SetDisplayLabelW>("DisplayLabel", TypeInfo_WideString)
      .StoredBy<&TField::IsDisplayLabelStored>();
  b.Prop<&TField::DisplayWidth, &TField::SetDisplayWidth>("DisplayWidth", TypeInfo_Integer)
      .StoredBy<&TField::IsDisplayWidthStored>();
  b.Prop<&TField::FFieldKind, &TField::SetFieldKind>("FieldKind", TypeInfo_TFieldKind).Default(fkData);
  b.Prop<&TField::FFieldName, &TField::SetFieldNameW>("FieldName", TypeInfo_WideString);
  b.Prop<&TField::FHasConstraints>("HasConstraints", TypeInfo_Boolean).Stored(false);
  b.Prop<&TField::Index, &TField::SetIndex>("Index", TypeInfo_Integer).Stored(false);
  b.Prop<&TField::FImportedConstraint, &TField::SetImportedConstraint>("ImportedConstraint",
                                                                       TypeInfo_String);
  b.Prop<&TField::FLookupDataSet, &TField::SetLookupDataSet>("LookupDataSet", ClassTypeInfo<TDataSet>);
  b.Prop<&TField::FLookupKeyFields, &TField::SetLookupKeyFields>("LookupKeyFields", TypeInfo_WideString);
  b.Prop<&TField::FLookupResultField, &TField::SetLookupResultField>("LookupResultField",
                                                                     TypeInfo_WideString);
  b.Prop<&TField::FKeyFields, &TField::SetKeyFields>("KeyFields", TypeInfo_WideString);
  b.Prop<&TField::FLookupCache, &TField::SetLookupCache>("LookupCache", TypeInfo_Boolean).Default(false);
  b.Prop<&TField::FOrigin, &TField::SetOrigin>("Origin", TypeInfo_WideString);
  b.Prop<&TField::FProviderFlags, &TField::SetProviderFlags>("ProviderFlags", TypeInfo_TProviderFlags)
      .Default(TProviderFlags{pfInUpdate, pfInWhere});
  b.Prop<&TField::FReadOnly, &TField::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TField::FRequired, &TField::SetRequired>("Required", TypeInfo_Boolean).Default(false);
  b.Prop<&TField::FVisible, &TField::SetVisible>("Visible", TypeInfo_Boolean).Default(true);
  b.Prop<&TField::OnChange, &TField::OnChange>("OnChange", TypeInfo_TFieldNotifyEvent);
  b.Prop<&TField::OnGetText, &TField::OnGetText>("OnGetText", TypeInfo_TFieldGetTextEvent);
  b.Prop<&TField::OnSetText, &TField::OnSetText>("OnSetText", TypeInfo_TFieldSetTextEvent);
  b.Prop<&TField::OnValidate, &TField::OnValidate>("OnValidate", TypeInfo_TFieldNotifyEvent);
}

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField() {
  // A field may only leave an inactive data set, so an open one is closed first, unless it is
  // itself being destroyed.
  Destroying();
  if (FDataSet) {
    if (FDataSet->Active() && !FDataSet->IsDestroying()) FDataSet->Close();
    FDataSet->RemoveField(this);
  }
  if (FParentField) FParentField->FFields.Remove(this);
}

// ---- Value access ---------------------------------------------------------------

const TVariant& TField::GetData() const {
  // While Validate runs, reads see the proposed value instead of the stored one, so an OnValidate
  // handler can inspect what is about to be written.
  if (FValidating) return *FValidating;
  if (!FDataSet) return NullValue();
  return FDataSet->FieldData(this);
}

void TField::SetData(const TVariant& value) {
  // A field without a data set has nowhere to store a value, so writing raises instead.
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, DisplayName());
  FDataSet->SetFieldData(this, value);
}

bool TField::IsNull() const { return VarIsClear(GetData()); }

void TField::Clear() { SetData(TVariant::Null()); }

void TField::SetAsVariant(const TVariant& value) {
  // A clear or null variant clears the field; any other variant is converted by its type.
  if (VarIsClear(value)) Clear();
  else SetVarValue(value);
}

void TField::SetVarValue(const TVariant& value) {
  // String kinds go through AsString, single and double through AsFloat, Int64 and LongWord
  // through AsLargeInt; every other type, such as a small integer or byte, goes through AsInteger.
  switch (value.VarType()) {
    case varString:
    case varOleStr: SetAsStringValue(value.AsString()); break;
    case varBoolean: SetAsBooleanValue(value.AsBoolean()); break;
    case varDate: SetAsDateTimeValue(value.AsDate()); break;
    case varCurrency: SetAsCurrencyValue(value.AsCurrency()); break;
    case varSingle:
    case varDouble: SetAsFloatValue(value.AsDouble()); break;
    case varInt64:
    case varLongWord: SetAsLargeIntValue(value.AsInt64()); break;
    default: SetAsIntegerValue(value.AsInteger()); break;
  }
}

// Turns the class name into a short tag: "TStringField" loses the leading T and the trailing
// "Field" and yields "(String)"; TField itself yields "()".
String TField::ClassDesc() const {
  String name = ClassName();
  if (name.size() > 1 && name[0] == 'T') name.erase(0, 1);
  if (EndsText("Field", name)) name.resize(name.size() - 5);
  return "(" + name + ")";
}

void TField::AccessError(const char* typeName) const {
  DatabaseError(Format(SFieldAccessError, {DisplayName(), String(typeName)}));
}

void TField::RangeError(double value, double minValue, double maxValue) const {
  DatabaseError(Format(SFieldRangeError, {FloatToStr(value), DisplayName(), FloatToStr(minValue),
                                          FloatToStr(maxValue)}));
}

// The base getters and setters below raise AccessError naming the requested type; only conversions
// routed to another accessor (wide string, large int, currency) work without an override.
String TField::GetAsString() const { return ClassDesc(); }
void TField::SetAsStringValue(const String&) { AccessError("String"); }
WideString TField::GetAsWideString() const { return UTF8Decode(GetAsString()); }
void TField::SetAsWideStringValue(const WideString& value) { SetAsStringValue(UTF8Encode(value)); }
Integer TField::GetAsInteger() const { AccessError("Integer"); }
void TField::SetAsIntegerValue(Integer) { AccessError("Integer"); }
Int64 TField::GetAsLargeInt() const { return GetAsInteger(); }
void TField::SetAsLargeIntValue(Int64 value) {
  // Values outside 32 bits raise a Largeint access error: 3000000000 is above INT32_MAX and fails,
  // while 42 is passed on to SetAsIntegerValue.
  if (value < INT32_MIN || value > INT32_MAX) AccessError("Largeint");
  SetAsIntegerValue(static_cast<Integer>(value));
}
double TField::GetAsFloat() const { AccessError("Float"); }
void TField::SetAsFloatValue(double) { AccessError("Float"); }
Currency TField::GetAsCurrency() const {
  Currency c;
  // Scales by 10000 and rounds half away from zero: 1.23456 gives 12345.6 + 0.5, truncated to
  // 12346; -1.23456 gives -12345.6 - 0.5, truncated to -12346.
  c.Scaled = static_cast<Int64>(GetAsFloat() * 10000 + (GetAsFloat() < 0 ? -0.5 : 0.5));
  return c;
}
// The inverse of GetAsCurrency: Scaled 12346 becomes 1.2346.
void TField::SetAsCurrencyValue(Currency value) { SetAsFloatValue(static_cast<double>(value.Scaled) / 10000); }
bool TField::GetAsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBooleanValue(bool) { AccessError("Boolean"); }
TDateTime TField::GetAsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTimeValue(TDateTime) { AccessError("DateTime"); }

TVariant TField::GetAsVariant() const {
  const TVariant& v = GetData();
  // Any clear value is returned as Null, so callers see a single kind of empty value.
  return VarIsClear(v) ? TVariant::Null() : v;
}

String TField::GetText(bool) const { return GetAsString(); }

String TField::Text() const {
  // An OnGetText handler replaces GetText entirely; Text asks for the editing form (false) and
  // DisplayText for the display form (true).
  if (OnGetText.IsCallable()) {
    String text;
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
  }
  return GetText(false);
}

String TField::DisplayText() const {
  if (OnGetText.IsCallable()) {
    String text;
    OnGetText(const_cast<TField*>(this), text, true);
    return text;
  }
  return GetText(true);
}

void TField::SetText(const String& value) {
  // An OnSetText handler replaces the string conversion entirely, so the handler must store the
  // value itself.
  if (OnSetText.IsCallable()) OnSetText(this, value);
  else SetAsStringValue(value);
}

TVariant TField::OldValue() const {
  if (!FDataSet) return TVariant::Null();
  return FDataSet->OldFieldData(this);
}

void TField::Validate(const TVariant& newValue) {
  // Without a handler there is nothing to check and FValidating is never set.
  if (!OnValidate.IsCallable()) return;
  FValidating = &newValue;
  try {
    OnValidate(this);
  } catch (...) {
    // FValidating points at a caller's value, so it is cleared on both exits; otherwise later
    // GetData calls would read through a dangling pointer.
    FValidating = nullptr;
    throw;
  }
  FValidating = nullptr;
}

void TField::Change() {
  if (OnChange.IsCallable()) OnChange(this);
}

void TField::Assign(TPersistent* source) {
  // A null source clears the field, and another field copies its Value; anything else goes to the
  // inherited Assign.
  if (!source) {
    Clear();
    return;
  }
  if (auto* f = dynamic_cast<TField*>(source)) {
    SetValue(f->Value());
    return;
  }
  TComponent::Assign(source);
}

// ---- Structure --------------------------------------------------------------------

void TField::CheckInactive() const {
  // Structure may only change while the data set is closed, except while the field is being
  // loaded.
  if (FDataSet && FDataSet->Active() && !IsLoading()) DatabaseError(SDataSetOpen, FDataSet);
}

void TField::SetDataSet(TDataSet* value) {
  // The old data set must be inactive, and the new one must be closed as well; the field is
  // removed from the old one before being added to the new one.
  if (value == FDataSet) return;
  if (FDataSet) {
    CheckInactive();
    FDataSet->RemoveField(this);
  }
  if (value) {
    if (value->Active()) DatabaseError(SDataSetOpen, value);
    value->AddField(this);
  }
}

void TField::SetParentField(TObjectField* value) {
  // Moving a field under an object field takes it out of its former parent's list and data set,
  // and it joins the new parent's subfields and data set.
  if (value == FParentField) return;
  if (FParentField) FParentField->FFields.Remove(this);
  if (FDataSet) FDataSet->RemoveField(this);
  FParentField = value;
  if (value) {
    value->FFields.Add(this);
    FDataSet = value->DataSet();
  }
}

String TField::FieldName() const { return UTF8Encode(FFieldName); }

void TField::SetFieldName(const String& value) { SetFieldNameW(UTF8Decode(value)); }

void TField::SetFieldNameW(const WideString& value) {
  // Renames require an inactive data set; a non-empty name that FindField (case-insensitive)
  // already gives to another field raises, and an empty name skips the check.
  if (value == FFieldName) return;
  CheckInactive();
  if (FDataSet && !value.empty()) {
    TField* other = FDataSet->FindField(UTF8Encode(value));
    if (other && other != this) DatabaseErrorFmt(SDuplicateFieldName, UTF8Encode(value), FDataSet);
  }
  FFieldName = value;
  if (FDataSet) FDataSet->DataEvent(deFieldListChange);
}

String TField::FullName() const {
  // Nested names join with dots, recursively: a field "City" under "Address" gives "Address.City".
  if (FParentField) return FParentField->FullName() + "." + FieldName();
  return FieldName();
}

Integer TField::Index() const {
  // Position among the parent's subfields, else in the data set's Fields, and -1 when the field
  // belongs to neither.
  if (FParentField) return FParentField->FFields.IndexOf(this);
  return FDataSet ? FDataSet->Fields().IndexOf(this) : -1;
}

void TField::SetIndex(Integer value) {
  if (FParentField) FParentField->FFields.SetFieldIndex(this, value);
  else if (FDataSet) FDataSet->Fields().SetFieldIndex(this, value);
}

void TField::SetSize(Integer value) {
  CheckInactive();
  CheckTypeSize(value);
  FSize = value;
}

void TField::CheckTypeSize(Integer size) const {
  // The base class accepts a nonzero size only for blob fields; zero is always allowed.
  if (size != 0 && !IsBlob()) DatabaseError(SInvalidFieldSize);
}

void TField::SetFieldKind(TFieldKind value) {
  if (value == FFieldKind) return;
  CheckInactive();
  FFieldKind = value;
  if (FDataSet) FDataSet->DataEvent(deFieldListChange);
}

void TField::Bind(Integer fieldNo, Integer slot) {
  FFieldNo = fieldNo;
  FSlot = slot;
}

bool TField::CanModify() const {
  // Read-only, calculated and aggregate fields are never modifiable; otherwise the data set
  // decides.
  if (FReadOnly || FFieldKind == fkCalculated || FFieldKind == fkAggregate) return false;
  if (!FDataSet) return false;
  return FDataSet->CanModify();
}

void TField::PropertyChanged(bool layoutAffected) {
  // Only an active data set is told: layout changes (label, width, visibility, read-only) send
  // deLayoutChange, while others such as alignment send deDataSetChange.
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(layoutAffected ? deLayoutChange : deDataSetChange);
}

void TField::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  PropertyChanged(false);
}

String TField::DisplayLabel() const { return UTF8Encode(DisplayLabelW()); }

void TField::SetDisplayLabel(const String& value) { SetDisplayLabelW(UTF8Decode(value)); }

void TField::SetDisplayLabelW(const WideString& value) {
  // A label equal to the field name is stored as empty, so a label of "City" on field "City" keeps
  // FDisplayLabel empty.
  WideString v = value == FFieldName ? WideString() : value;
  if (v == FDisplayLabel) return;
  FDisplayLabel = v;
  PropertyChanged(true);
}

void TField::SetDisplayWidth(Integer value) {
  if (value == FDisplayWidth) return;
  FDisplayWidth = value;
  PropertyChanged(true);
}

void TField::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  PropertyChanged(true);
}

void TField::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  PropertyChanged(true);
}

// ---- Lookup fields -------------------------------------------------------------------

void TField::SetLookupDataSet(TDataSet* value) {
  if (value == FLookupDataSet) return;
  // A field cannot look itself up in its own data set.
  if (value && value == FDataSet) DatabaseError(SCircularDataLink);
  CheckInactive();
  if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
  FLookupDataSet = value;
  // FreeNotification lets Notification clear the pointer when the lookup data set is destroyed;
  // any cached lookup list is dropped because it belongs to the old data set.
  if (value) value->FreeNotification(this);
  FLookupList.reset();
}

void TField::SetKeyFields(const WideString& value) {
  CheckInactive();
  // The cache is keyed on lookup key values, so choosing which own fields supply them does not
  // invalidate it.
  FKeyFields = value;
}

void TField::SetLookupKeyFields(const WideString& value) {
  CheckInactive();
  FLookupKeyFields = value;
  FLookupList.reset();
}

void TField::SetLookupResultField(const WideString& value) {
  CheckInactive();
  FLookupResultField = value;
  FLookupList.reset();
}

void TField::SetLookupCache(bool value) {
  // Switching caching on or off always drops the current list, so it is rebuilt on next use.
  FLookupCache = value;
  FLookupList.reset();
}

void TField::ClearLookupList() { FLookupList.reset(); }

void TField::RefreshLookupList() {
  // An empty list is created first, so LookupValue finds a list even when the lookup data set
  // turns out to be inactive.
  FLookupList = std::make_unique<TLookupList>();
  if (!FLookupDataSet || !FLookupDataSet->Active()) return;
  std::vector<TField*> keys;
  FLookupDataSet->GetFieldList(keys, UTF8Encode(FLookupKeyFields));
  TField* result = FLookupDataSet->FieldByName(UTF8Encode(FLookupResultField));
  TBookmarkStr mark = FLookupDataSet->Bookmark();
  // Controls are disabled while every record is visited and re-enabled on both the normal and the
  // exception path; the saved bookmark is restored only if it is still valid.
  FLookupDataSet->DisableControls();
  try {
    for (FLookupDataSet->First(); !FLookupDataSet->Eof(); FLookupDataSet->Next()) {
      std::vector<TVariant> keyValues;
      for (TField* k : keys) keyValues.push_back(k->Value());
      // emplace keeps the first record for a duplicate key text.
      FLookupList->Values.emplace(KeyText(keyValues), result->Value());
    }
    if (!mark.empty() && FLookupDataSet->BookmarkValid(mark)) FLookupDataSet->GotoBookmark(mark);
  } catch (...) {
    FLookupDataSet->EnableControls();
    throw;
  }
  FLookupDataSet->EnableControls();
}

TVariant TField::LookupValue(const std::vector<TVariant>& keyValues) {
  // A lookup without a data set, key fields or result field raises; a null key value or an
  // inactive lookup data set gives Null without searching.
  if (!FLookupDataSet || FLookupKeyFields.empty() || FLookupResultField.empty())
    DatabaseErrorFmt(SLookupInfoError, DisplayName(), FDataSet);
  for (const TVariant& v : keyValues)
    if (VarIsClear(v)) return TVariant::Null();
  if (!FLookupDataSet->Active()) return TVariant::Null();
  // With caching on, the list is built on first use and then searched by key text; otherwise every
  // call searches the lookup data set again.
  if (FLookupCache) {
    if (!FLookupList) RefreshLookupList();
    auto it = FLookupList->Values.find(KeyText(keyValues));
    return it == FLookupList->Values.end() ? TVariant::Null() : it->second;
  }
  return FLookupDataSet->Lookup(UTF8Encode(FLookupKeyFields), keyValues, UTF8Encode(FLookupResultField));
}

void TField::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Clears the lookup reference when that data set is removed, together with the cache built from
  // it.
  if (operation == opRemove && component == FLookupDataSet) {
    FLookupDataSet = nullptr;
    FLookupList.reset();
  }
}

void TField::FocusControl() {
  // The links are handed the field by reference; the one that takes the
  // focus clears it so that no other does.
  TField* field = this;
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(&field));
}

// ---- Streaming --------------------------------------------------------------------

TComponent* TField::GetParentComponent() const {
  // Streaming parent: the object field for a nested field, otherwise the data set.
  if (FParentField) return FParentField;
  return FDataSet;
}

void TField::SetParentComponent(TComponent* value) {
  if (auto* obj = dynamic_cast<TObjectField*>(value)) SetParentField(obj);
  else if (auto* ds = dynamic_cast<TDataSet*>(value)) SetDataSet(ds);
}

void TField::ReadState(TReader& reader) {
  // Attaching to the reader's parent before reading properties means setters such as SetFieldNameW
  // already check names against that data set.
  if (auto* obj = dynamic_cast<TObjectField*>(reader.Parent())) SetParentField(obj);
  else if (auto* ds = dynamic_cast<TDataSet*>(reader.Parent())) SetDataSet(ds);
  TComponent::ReadState(reader);
}

void TField::DefineProperties(TFiler* filer) {
  TComponent::DefineProperties(filer);
  // Older form files mark calculated and lookup fields with these flags;
  // they are still written so that those readers understand the field.
  filer->DefineProperty(
      "Calculated", [this](TReader& r) { if (r.ReadBoolean()) FFieldKind = fkCalculated; },
      [](TWriter& w) { w.WriteBoolean(true); }, FFieldKind == fkCalculated);
  filer->DefineProperty(
      "Lookup", [this](TReader& r) { if (r.ReadBoolean()) FFieldKind = fkLookup; },
      [](TWriter& w) { w.WriteBoolean(true); }, FFieldKind == fkLookup);
}

// ---- TFields ------------------------------------------------------------------------

TField* TFields::Fields(Integer index) const {
  // Out-of-range indexes raise instead of reading past the list.
  if (index < 0 || index >= Count()) DatabaseError(SFieldIndexError, FDataSet);
  return FList[static_cast<std::size_t>(index)];
}

void TFields::Add(TField* field) { FList.push_back(field); }

void TFields::Remove(TField* field) {
  // Removes every occurrence; an absent field is a no-op.
  FList.erase(std::remove(FList.begin(), FList.end(), field), FList.end());
}

Integer TFields::IndexOf(const TField* field) const {
  auto it = std::find(FList.begin(), FList.end(), field);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

void TFields::SetFieldIndex(TField* field, Integer value) {
  Integer current = IndexOf(field);
  // Fields not in the list are ignored; the target is clamped, so with 4 fields an index of 10
  // becomes 3 and -2 becomes 0.
  if (current < 0) return;
  value = std::clamp(value, 0, Count() - 1);
  if (value == current) return;
  // Erasing and then inserting moves the field, and deFieldListChange is sent only for a real
  // move.
  FList.erase(FList.begin() + current);
  FList.insert(FList.begin() + value, field);
  if (FDataSet) FDataSet->DataEvent(deFieldListChange);
}

TField* TFields::FindField(const String& fieldName) const {
  // Case-insensitive, first match, nullptr when no field has the name; FieldByName raises instead.
  for (TField* f : FList)
    if (AnsiSameText(f->FieldName(), fieldName)) return f;
  return nullptr;
}

TField* TFields::FieldByName(const String& fieldName) const {
  TField* f = FindField(fieldName);
  if (!f) DatabaseErrorFmt(SFieldNotFound, fieldName, FDataSet);
  return f;
}

TField* TFields::FieldByNumber(Integer fieldNo) const {
  // Linear search by field number, nullptr when none matches.
  for (TField* f : FList)
    if (f->FieldNo() == fieldNo) return f;
  return nullptr;
}

std::vector<String> TFields::FieldNames() const {
  std::vector<String> names;
  for (TField* f : FList) names.push_back(f->FieldName());
  return names;
}

void TFields::GetFieldNames(TStrings* list) const {
  // Replaces the list contents inside BeginUpdate/EndUpdate, so the list is updated as one batch.
  list->BeginUpdate();
  list->Clear();
  for (const String& n : FieldNames()) list->Add(n);
  list->EndUpdate();
}

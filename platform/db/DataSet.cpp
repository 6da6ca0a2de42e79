/*
 * Implements a record-buffered data set. FRecords owns every fetched or posted record, FView holds
 * the pointers that pass deletion, range and filter in sort order, and FWindow holds up to
 * FBufferCount view records starting at FFirstRecord for the linked controls. FCurrent indexes
 * FView. Edits go to FEditBuffer: Post hands it to InternalPost and then copies or moves it into
 * the store, and Cancel discards it. Fields read through FieldData, which chooses the record by
 * state, and each state or position change reaches the data sources through DataEvent, which holds
 * events back while controls are disabled. TDataSetDesigner and TCustomConnection drive data sets
 * from outside.
 */
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cstring>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/FilterExpression.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {

const TVariant& NullValue() {
  // One shared Null, returned by reference from FieldData and MatchRecord so the reference stays
  // valid after the call.
  static const TVariant null = TVariant::Null();
  return null;
}

// Groups of field types whose values a field of another type in the same
// group can hold.
int TypeGroup(TFieldType t) {
  switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return 1;
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: return 2;
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar: case ftGuid:
    case ftOraInterval: return 3;
    case ftMemo: case ftWideMemo: case ftFmtMemo: case ftOraClob: return 4;
    case ftBlob: case ftGraphic: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary: case ftOraBlob:
      return 5;
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftOraTimeStamp: return 6;
    case ftBytes: case ftVarBytes: return 7;
    case ftBoolean: return 8;
    // Every other type gets a value of its own, so it matches only itself: ftVariant only binds to
    // an ftVariant def.
    default: return 100 + t;
  }
}

TBookmark EncodeBookmark(Int64 id) {
  // A bookmark is the raw bytes of the record's Id. Ids stay with a record through sorting and
  // filtering, so a bookmark survives both.
  TBookmark b(sizeof id, '\0');
  std::memcpy(b.data(), &id, sizeof id);
  return b;
}

bool DecodeBookmark(const TBookmark& b, Int64& id) {
  // Any other length is rejected, so an empty or foreign string never decodes.
  if (b.size() != sizeof id) return false;
  std::memcpy(&id, b.data(), sizeof id);
  return true;
}

bool StringMatch(const TVariant& value, const TVariant& key, TLocateOptions options) {
  String a = VarToStr(value), k = VarToStr(key);
  if (options.Contains(loCaseInsensitive)) {
    a = AnsiLowerCase(a);
    k = AnsiLowerCase(k);
  }
  // A partial key matches a prefix of the value: key "Smith" matches "Smithson". Case-insensitive
  // mode lowercases both first.
  if (options.Contains(loPartialKey)) return a.compare(0, k.size(), k) == 0;
  return a == k;
}

}  // namespace

// ---- TDataSet -------------------------------------------------------------------

IMPLEMENT_CLASS(TDataSet) {}

TDataSet::TDataSet(TComponent* owner)
    : TComponent(owner), FFields(this), FAggFields(this), FFieldDefs(new TFieldDefs(this)) {}

TDataSet::~TDataSet() {
  // Marks the component as destroying first, so SetActive, RemoveField and the Before/After close
  // events are skipped during teardown.
  Destroying();
  if (Active()) {
    try {
      // Set directly rather than through SetState, so no deUpdateState event goes out from the
      // destructor. Close errors are swallowed because a destructor must not throw.
      FState = dsInactive;
      CloseCursor();
    } catch (...) {
    }
  }
  delete FDesigner;
  while (!FDataSources.empty()) FDataSources.back()->SetDataSet(nullptr);
  // A data set takes its fields with it, persistent ones included.
  while (FFields.Count() > 0) delete FFields[FFields.Count() - 1];
  while (FAggFields.Count() > 0) delete FAggFields[FAggFields.Count() - 1];
  delete FFieldDefs;
}

// ---- Opening and closing ----------------------------------------------------------

void TDataSet::Open() { SetActive(true); }
void TDataSet::Close() { SetActive(false); }

void TDataSet::SetActive(bool value) {
  // While streaming, the value is only remembered; Loaded applies it once all properties are read.
  if (ComponentState().Contains(csReading)) {
    FStreamedActive = value;
    return;
  }
  if (value == Active()) return;
  if (value) {
    BeforeOpen(this);
    try {
      OpenCursor();
    } catch (...) {
      FState = dsInactive;
      try {
        CloseCursor();
      } catch (...) {
      }
      throw;
    }
    // SetState sends deUpdateState to the links. AfterScroll runs only when there is a current
    // record.
    SetState(dsBrowse);
    AfterOpen(this);
    if (!IsEmpty()) AfterScroll(this);
  } else {
    if (!IsDestroying()) BeforeClose(this);
    // The state goes inactive before the cursor closes, so links see the data set closed before
    // its fields are unbound.
    SetState(dsInactive);
    CloseCursor();
    if (!IsDestroying()) AfterClose(this);
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  // An open that fails at load time is rethrown at run time but ignored at design time.
  if (!FStreamedActive) return;
  try {
    SetActive(true);
  } catch (Exception&) {
    // A designed form still opens when its data cannot be reached.
    if (!IsDesigning()) throw;
  }
}

void TDataSet::OpenCursor() {
  // The state stays inactive while fields are made and bound; it is set
  // (and told) by the caller once the cursor is open.
  FState = dsInactive;
  ClearRecords();
  // InternalOpen fills the field defs and records. Fields are created from the defs only when
  // there are no persistent ones; FDefaultFields remembers this so CloseCursor destroys only those
  // fields.
  InternalOpen();
  FFieldDefs->SetUpdated(true);
  FDefaultFields = FFields.Count() == 0;
  if (FDefaultFields) CreateFields();
  BindFields(true);
  // Records fetched before binding are padded to the data slots plus the calculated slots, so
  // every slot index used by a field is valid.
  const std::size_t width = std::size_t(FDataSlotCount + FCalcFieldCount);
  for (auto& r : FRecords)
    if (r->Values.size() != width) r->Values.resize(width, TVariant::Null());
  FState = dsBrowse;  // filters and calculations read through the fields
  FWindow.clear();
  RebuildView();
  FEditBuffer.reset();
  FFirstRecord = 0;
  SetCurrent(FView.empty() ? -1 : 0, false);
  FBOF = true;
  FEOF = FView.empty();
  // Put back to inactive so that the caller's SetState(dsBrowse) sees a change and notifies the
  // links.
  FState = dsInactive;
}

void TDataSet::CloseCursor() {
  FEditBuffer.reset();
  try {
    InternalClose();
  } catch (...) {
    ClearRecords();
    BindFields(false);
    if (FDefaultFields) DestroyFields();
    throw;
  }
  ClearRecords();
  BindFields(false);
  if (FDefaultFields) DestroyFields();
  FDefaultFields = false;
}

void TDataSet::InitFieldDefs() {
  // Does nothing while open, so the defs of an open cursor are never replaced.
  if (Active()) return;
  FFieldDefs->Clear();
  InternalInitFieldDefs();
  FFieldDefs->SetUpdated(true);
}

void TDataSet::SetFieldDefs(TFieldDefs* value) { FFieldDefs->Assign(value); }

std::vector<TFieldDef*> TDataSet::FieldDefList() {
  std::vector<TFieldDef*> list;
  // Depth-first: each def comes right before its child defs.
  std::function<void(TFieldDefs*)> add = [&](TFieldDefs* defs) {
    for (Integer i = 0; i < defs->Count(); ++i) {
      list.push_back(defs->Items(i));
      if (defs->Items(i)->HasChildDefs()) add(defs->Items(i)->ChildDefs());
    }
  };
  add(FFieldDefs);
  return list;
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(SDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
  if (Active()) DatabaseError(SDataSetOpen, this);
}

void TDataSet::SetState(TDataSetState value) {
  if (FState == value) return;
  FState = value;
  // Any state change clears FModified, so leaving or entering edit always starts unmodified.
  FModified = false;
  DataEvent(deUpdateState);
}

// ---- Fields -----------------------------------------------------------------------

TClass TDataSet::GetFieldClass(TFieldType fieldType) const { return DefaultFieldClass(fieldType); }

void TDataSet::CreateFields() {
  for (Integer i = 0; i < FFieldDefs->Count(); ++i) {
    TFieldDef* def = FFieldDefs->Items(i);
    // Defs of unknown type get no field, and hidden columns get one only when HiddenFields is set.
    if (def->DataType() == ftUnknown) continue;
    if (def->Attributes().Contains(faHiddenCol) && !FFieldDefs->HiddenFields()) continue;
    def->CreateField(this);
  }
}

void TDataSet::DestroyFields() {
  // Walks backwards because deleting a field takes it out of FFields. Fields owned by another
  // component are left alone.
  for (Integer i = FFields.Count() - 1; i >= 0; --i) {
    TField* f = FFields[i];
    if (f->Owner() == this) delete f;
  }
}

void TDataSet::CheckFieldCompatibility(TField* field, TFieldDef* def) const {
  // Field and def must share a TypeGroup: an ftInteger field on an ftLargeint def binds, an
  // ftString field on an ftInteger def raises.
  if (TypeGroup(field->DataType()) != TypeGroup(def->DataType()))
    DatabaseError(Format(SFieldTypeMismatch, {field->DisplayName(), FieldTypeName(field->DataType()),
                                              FieldTypeName(def->DataType())}),
                  this);
}

void TDataSet::BindFields(bool binding) {
  // The slot layout is: data fields use their def's Index (0 .. defs count - 1), and calculated,
  // lookup and internal-calc fields take the following slots in FFields order. With three defs and
  // two calculated fields, these get slots 3 and 4 and a record is 5 values wide. Unbinding sets
  // every slot to -1.
  FDataSlotCount = binding ? FFieldDefs->Count() : 0;
  FCalcFieldCount = 0;
  for (TField* f : FFields.List()) {
    if (!binding) {
      f->Bind(0, -1);
      if (f->FFieldKind == fkLookup) f->ClearLookupList();
      continue;
    }
    if (f->FieldKind() == fkData) {
      // A data field whose name has no def stops the open with a field-not-found error.
      auto* def = static_cast<TFieldDef*>(static_cast<TDefCollection*>(FFieldDefs)->Find(f->FieldName()));
      if (!def) DatabaseErrorFmt(SFieldNotFound, f->DisplayName(), this);
      CheckFieldCompatibility(f, def);
      f->Bind(def->FieldNo(), def->Index());
    } else if (f->FieldKind() == fkCalculated || f->FieldKind() == fkLookup ||
               f->FieldKind() == fkInternalCalc) {
      if (f->FieldKind() == fkLookup) {
        // A lookup field needs a lookup data set and all three name properties. The lookup data
        // set is opened here so its fields exist when the names are resolved.
        if (!f->LookupDataSet() || f->KeyFields().empty() || f->LookupKeyFields().empty() ||
            f->LookupResultField().empty())
          DatabaseErrorFmt(SLookupInfoError, f->DisplayName(), this);
        std::vector<TField*> keys;
        GetFieldList(keys, UTF8Encode(f->KeyFields()));
        f->LookupDataSet()->Open();
        std::vector<TField*> lookupKeys;
        f->LookupDataSet()->GetFieldList(lookupKeys, UTF8Encode(f->LookupKeyFields()));
        f->LookupDataSet()->FieldByName(UTF8Encode(f->LookupResultField()));
        f->ClearLookupList();
      }
      // Post-increment: the first calculated field gets slot FDataSlotCount.
      f->Bind(0, FDataSlotCount + FCalcFieldCount++);
    } else {
      f->Bind(0, -1);
    }
  }
}

void TDataSet::AddField(TField* field) {
  // Only names already in FFields count as duplicates; an empty name is never checked.
  if (!field->FieldName().empty() && FFields.FindField(field->FieldName()))
    DatabaseErrorFmt(SDuplicateFieldName, field->FieldName(), this);
  if (field->FieldKind() == fkAggregate) FAggFields.Add(field);
  else FFields.Add(field);
  field->FDataSet = this;
  DataEvent(deFieldListChange);
}

void TDataSet::RemoveField(TField* field) {
  FFields.Remove(field);
  // Removed from both lists, since the caller may not know which one holds the field.
  FAggFields.Remove(field);
  field->FDataSet = nullptr;
  field->Bind(0, -1);
  if (!IsDestroying()) DataEvent(deFieldListChange);
}

TField* TDataSet::FieldByName(const String& fieldName) const { return FFields.FieldByName(fieldName); }

std::vector<String> TDataSet::FieldNames() {
  // Field names come first. Otherwise the defs are used, updated once when they are stale and the
  // data set is closed; a database error there yields the defs as they are.
  if (FFields.Count() > 0) return FFields.FieldNames();
  if (!FFieldDefs->Updated() && !Active()) {
    try {
      UpdateFieldDefs();
    } catch (EDatabaseError&) {
    }
  }
  return FFieldDefs->ItemNames();
}

void TDataSet::GetFieldNames(TStrings* list) {
  std::vector<String> names = FieldNames();
  // Wrapping the refill in BeginUpdate/EndUpdate lets the list report one change instead of one
  // per name.
  list->BeginUpdate();
  list->Clear();
  for (const String& n : names) list->Add(n);
  list->EndUpdate();
}

void TDataSet::GetFieldList(std::vector<TField*>& list, const String& fieldNames) const {
  list.clear();
  // One field per name, in the order given, each through FieldByName.
  for (const String& name : SplitFieldNames(fieldNames)) list.push_back(FieldByName(name));
}

TVariant TDataSet::FieldValues(const String& fieldName) const { return FieldByName(fieldName)->Value(); }

void TDataSet::SetFieldValues(const String& fieldName, const TVariant& value) {
  FieldByName(fieldName)->SetValue(value);
}

// ---- Field data -------------------------------------------------------------------

TRecordData* TDataSet::WindowRecord(Integer row) const {
  // Maps a window row to a record. During insert the edit buffer takes the cursor row and the rows
  // below shift by one: with FFirstRecord 10 and the cursor on row 2, row 3 shows view index 12.
  // During edit the buffer replaces the current record's row.
  if (row < 0) return nullptr;
  Integer cursorRow = CurrentRow();
  if (FState == dsInsert && FEditBuffer) {
    if (row == cursorRow) return FEditBuffer.get();
    Integer vi = FFirstRecord + (row < cursorRow ? row : row - 1);
    return vi >= 0 && vi < Integer(FView.size()) ? FView[std::size_t(vi)] : nullptr;
  }
  if (FState == dsEdit && FEditBuffer && row == cursorRow) return FEditBuffer.get();
  Integer vi = FFirstRecord + row;
  return vi >= 0 && vi < Integer(FView.size()) ? FView[std::size_t(vi)] : nullptr;
}

TRecordData* TDataSet::ActiveRecordData() const {
  // In calculation and filter states, fields see FCalcRecord, the record being evaluated.
  // Otherwise they see window row FActiveRecord, which links can move through SetActiveRecord.
  switch (FState) {
    case dsInactive:
    case dsOpening: return nullptr;
    case dsCalcFields:
    case dsFilter:
    case dsInternalCalc: return FCalcRecord;
    default: return WindowRecord(FActiveRecord);
  }
}

const TVariant& TDataSet::FieldData(const TField* field) const {
  const TRecordData* r = ActiveRecordData();
  Integer slot = field->Slot();
  // No record, or an unbound field with slot -1, reads as Null.
  if (!r || slot < 0 || slot >= Integer(r->Values.size())) return NullValue();
  return r->Values[std::size_t(slot)];
}

TVariant TDataSet::OldFieldData(const TField* field) const {
  Integer slot = field->Slot();
  // An inserted record has no old value. The stored record is read, not the edit buffer, so during
  // dsEdit this is the value before the edit, or the snapshot taken at the record's first
  // modifying post.
  if (slot < 0 || FState == dsInsert) return TVariant::Null();
  const TRecordData* r = CurrentRecord();
  if (!r) return TVariant::Null();
  const std::vector<TVariant>& values = r->Original ? *r->Original : r->Values;
  if (slot >= Integer(values.size())) return TVariant::Null();
  const TVariant& v = values[std::size_t(slot)];
  return VarIsClear(v) ? TVariant::Null() : v;
}

void TDataSet::SetFieldData(TField* field, const TVariant& value) {
  Integer slot = field->Slot();
  // In calculation states only non-data fields may be written, and the write goes into FCalcRecord
  // without events. Any other state except edit or insert raises.
  if (!Active()) DatabaseError(SDataSetClosed, this);
  switch (FState) {
    case dsCalcFields:
    case dsInternalCalc:
      if (field->FieldKind() == fkData) DatabaseErrorFmt(SNotCalcFieldsMode, field->DisplayName(), this);
      if (FCalcRecord && slot >= 0 && slot < Integer(FCalcRecord->Values.size()))
        FCalcRecord->Values[std::size_t(slot)] = value;
      return;
    case dsEdit:
    case dsInsert:
      break;
    default:
      DatabaseError(SNotEditing, this);
  }
  if (field->FieldKind() == fkLookup) {
    // Choosing a looked-up value sets the key fields of this record.
    std::vector<TField*> keys;
    GetFieldList(keys, UTF8Encode(field->KeyFields()));
    std::vector<TVariant> keyValues;
    if (!VarIsClear(value) && field->LookupDataSet())
      keyValues = field->LookupDataSet()->LookupValues(UTF8Encode(field->LookupResultField()), {value},
                                                       UTF8Encode(field->LookupKeyFields()));
    for (std::size_t i = 0; i < keys.size(); ++i)
      keys[i]->SetValue(i < keyValues.size() ? keyValues[i] : TVariant::Null());
    return;
  }
  // Beyond the lookup case, only writable data fields with a slot in the edit buffer can be set.
  if (field->FieldKind() != fkData || field->ReadOnly())
    DatabaseErrorFmt(SFieldReadOnly, field->DisplayName(), this);
  if (slot < 0 || !FEditBuffer || slot >= Integer(FEditBuffer->Values.size()))
    DatabaseErrorFmt(SFieldNotFound, field->DisplayName(), this);
  // Validation runs before the store, so a rejected value leaves the buffer unchanged. Clear
  // variants are stored as Null.
  field->Validate(value);
  FEditBuffer->Values[std::size_t(slot)] = VarIsClear(value) ? TVariant::Null() : value;
  // The field pointer travels as the event info; DataEvent turns it back into a field.
  DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
}

void TDataSet::CalculateRecord(TRecordData& record) {
  // Switches state and FCalcRecord so that field reads and writes during OnCalcFields go to this
  // record; both are restored on exceptions too. The calculated slots (all at or above
  // FDataSlotCount) are nulled first, then the lookup fields are filled from their key values,
  // then the handler runs.
  if (!HasCalcFields()) return;
  TDataSetState saved = FState;
  TRecordData* savedRecord = FCalcRecord;
  FState = dsCalcFields;
  FCalcRecord = &record;
  try {
    for (TField* f : FFields.List()) {
      if (f->Slot() < FDataSlotCount || f->Slot() >= Integer(record.Values.size())) continue;
      record.Values[std::size_t(f->Slot())] = TVariant::Null();
    }
    for (TField* f : FFields.List()) {
      if (f->FieldKind() != fkLookup || f->Slot() < 0) continue;
      std::vector<TField*> keys;
      GetFieldList(keys, UTF8Encode(f->KeyFields()));
      std::vector<TVariant> keyValues;
      for (TField* k : keys) keyValues.push_back(k->Value());
      record.Values[std::size_t(f->Slot())] = f->LookupValue(keyValues);
    }
    OnCalcFields(this);
  } catch (...) {
    FState = saved;
    FCalcRecord = savedRecord;
    throw;
  }
  FState = saved;
  FCalcRecord = savedRecord;
}

void TDataSet::CalculateFields() {
  // Calculates whatever record the fields currently read; does nothing when there is none.
  if (TRecordData* r = ActiveRecordData()) CalculateRecord(*r);
}

void TDataSet::RefreshLookupLists() {
  for (TField* f : FFields.List())
    if (f->FieldKind() == fkLookup && f->LookupCache()) f->RefreshLookupList();
}

// ---- Record store and view -----------------------------------------------------------

TRecordData* TDataSet::AddFetchedRecord(std::vector<TVariant> values) {
  auto r = std::make_unique<TRecordData>();
  // Ids only grow (ClearRecords leaves FNextRecordId alone), so a bookmark never names a later
  // record. During InternalOpen the data set is not active, so padding happens later in
  // OpenCursor.
  r->Id = FNextRecordId++;
  r->Values = std::move(values);
  const std::size_t width = std::size_t(FDataSlotCount + FCalcFieldCount);
  if (Active() && r->Values.size() < width) r->Values.resize(width, TVariant::Null());
  FRecords.push_back(std::move(r));
  return FRecords.back().get();
}

void TDataSet::DropRecord(TRecordData* record) {
  // The record is removed from view and window before it is destroyed; its pointer is invalid
  // afterwards.
  FView.erase(std::remove(FView.begin(), FView.end(), record), FView.end());
  FWindow.erase(std::remove(FWindow.begin(), FWindow.end(), record), FWindow.end());
  auto it = std::find_if(FRecords.begin(), FRecords.end(),
                         [record](const std::unique_ptr<TRecordData>& r) { return r.get() == record; });
  if (it != FRecords.end()) FRecords.erase(it);
}

void TDataSet::ClearRecords() {
  FView.clear();
  FWindow.clear();
  FRecords.clear();
  // The view is empty, so there is no current record.
  FCurrent = -1;
}

TRecordData* TDataSet::CurrentRecord() const {
  if (FCurrent < 0 || FCurrent >= Integer(FView.size())) return nullptr;
  return FView[std::size_t(FCurrent)];
}

bool TDataSet::HasFilterCondition() const {
  // A blank filter text and no handler mean no filtering, even when Filtered is set.
  return OnFilterRecord.IsCallable() || !Trim(FFilterText).empty();
}

bool TDataSet::PassesFilter(TRecordData& record) {
  // Calculated fields are computed first so the expression can read them. The expression is
  // compiled on first use and dropped whenever the filter text or options change.
  if (HasCalcFields()) CalculateRecord(record);
  if (!Trim(FFilterText).empty() && !FFilterExpr)
    FFilterExpr = std::make_unique<TFilterExpression>(*this, FFilterText, FFilterOptions);
  TDataSetState saved = FState;
  TRecordData* savedRecord = FCalcRecord;
  FState = dsFilter;
  FCalcRecord = &record;
  bool accept = true;
  try {
    // The handler runs only for records the expression accepted and may still reject them.
    if (FFilterExpr) accept = FFilterExpr->Evaluate(record.Values);
    if (accept && OnFilterRecord.IsCallable()) OnFilterRecord(this, accept);
  } catch (...) {
    FState = saved;
    FCalcRecord = savedRecord;
    throw;
  }
  FState = saved;
  FCalcRecord = savedRecord;
  return accept;
}

std::vector<TDataSet::TSortKey> TDataSet::BuildSortKeys() const {
  // Reads FSortFields such as "City; [Order Date] DESC" into keys (City ascending, Order Date
  // descending). The brackets are stripped, and a name that no field matches goes to FieldByName
  // as it is.
  std::vector<TSortKey> keys;
  for (const String& item : SplitFieldNames(FSortFields)) {
    String name = item;
    bool desc = false;
    // "Name DESC" / "Name ASC" as ADO's sort order accepts them.
    std::size_t sp = name.find_last_of(' ');
    if (sp != String::npos) {
      String dir = UpperCase(Trim(std::string_view(name).substr(sp + 1)));
      if (dir == "DESC" || dir == "ASC") {
        desc = dir == "DESC";
        name = Trim(std::string_view(name).substr(0, sp));
      }
    }
    if (name.size() > 1 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    TField* f = FieldByName(name);
    keys.push_back({f->Slot(), desc, false});
  }
  return keys;
}

bool TDataSet::RecordLess(const TRecordData* a, const TRecordData* b) const {
  for (const TSortKey& k : BuildSortKeys()) {
    const TVariant& x = a->Values[std::size_t(k.Slot)];
    const TVariant& y = b->Values[std::size_t(k.Slot)];
    TVariantRelationship r = VarCompareValue(x, y);
    // vrNotEqual, values that cannot be ordered, counts as a tie and moves on to the next key.
    if (r == vrEqual || r == vrNotEqual) continue;
    return (r == vrLessThan) != k.Descending;
  }
  return false;
}

void TDataSet::SortView() {
  std::vector<TSortKey> keys = BuildSortKeys();
  if (keys.empty()) return;
  // A stable sort, so records with equal keys keep their store order, which is fetch and post
  // order.
  std::stable_sort(FView.begin(), FView.end(), [&](const TRecordData* a, const TRecordData* b) {
    for (const TSortKey& k : keys) {
      if (k.Slot < 0) continue;
      TVariantRelationship r = VarCompareValue(a->Values[std::size_t(k.Slot)], b->Values[std::size_t(k.Slot)]);
      if (r == vrEqual || r == vrNotEqual) continue;
      return (r == vrLessThan) != k.Descending;
    }
    return false;
  });
}

void TDataSet::RebuildView() {
  FView.clear();
  FView.reserve(FRecords.size());
  bool filter = FFiltered && HasFilterCondition();
  // Deleted records, records outside RecordInRange and, when filtering, records the filter rejects
  // are left out.
  for (auto& r : FRecords)
    if (r->Status != usDeleted && RecordInRange(*r) && (!filter || PassesFilter(*r))) FView.push_back(r.get());
  if (!FSortFields.empty()) SortView();
}

void TDataSet::InsertIntoView(TRecordData* record) {
  if (FSortFields.empty()) {
    // Without a sort, a new record goes to the insert position, clamped to the view. With a sort,
    // it goes after all records with equal keys (upper_bound).
    Integer at = std::clamp(FInsertIndex, 0, Integer(FView.size()));
    FView.insert(FView.begin() + at, record);
    return;
  }
  auto it = std::upper_bound(FView.begin(), FView.end(), record,
                             [this](const TRecordData* a, const TRecordData* b) { return RecordLess(a, b); });
  FView.insert(it, record);
}

Integer TDataSet::FindRecordInView(const TRecordData* record) const {
  auto it = std::find(FView.begin(), FView.end(), record);
  return it == FView.end() ? -1 : Integer(it - FView.begin());
}

Integer TDataSet::FindRecordIdInView(Int64 id) const {
  // A linear search by Id, so bookmark lookups cost one pass over the view.
  for (std::size_t i = 0; i < FView.size(); ++i)
    if (FView[i]->Id == id) return Integer(i);
  return -1;
}

void TDataSet::SetSortFields(const String& fields) {
  if (fields == FSortFields) return;
  FSortFields = fields;
  if (Active()) {
    // A pending edit is posted or cancelled first. The current record stays current if it is still
    // in the view; otherwise the first record becomes current.
    CheckBrowseMode();
    TRecordData* current = CurrentRecord();
    RebuildView();
    Integer at = current ? FindRecordInView(current) : -1;
    SetCurrent(at >= 0 ? at : (FView.empty() ? -1 : 0), false);
    FBOF = FCurrent <= 0;
    FEOF = FView.empty();
    DataEvent(deDataSetChange);
  }
}

void TDataSet::RangeChanged() {
  if (!Active()) return;
  // Rebuilds the view and returns to the first record, as after opening.
  CheckBrowseMode();
  RebuildView();
  FFirstRecord = 0;
  SetCurrent(FView.empty() ? -1 : 0, false);
  FBOF = true;
  FEOF = FView.empty();
  DataEvent(deDataSetChange);
}

// ---- The window ---------------------------------------------------------------------

Integer TDataSet::CurrentRow() const {
  // During insert this is the insert position's row, clamped into the window.
  if (FState == dsInsert) return std::clamp(FInsertIndex - FFirstRecord, 0, FBufferCount - 1);
  return FCurrent < 0 ? 0 : FCurrent - FFirstRecord;
}

Integer TDataSet::WindowRecordCount() const {
  if (!Active()) return 0;
  Integer available = Integer(FView.size()) - FFirstRecord;
  // The insert buffer adds one row to what the view supplies.
  if (FState == dsInsert) ++available;
  return std::clamp(available, 0, FBufferCount);
}

void TDataSet::SetActiveRecord(Integer row) { FActiveRecord = row; }

void TDataSet::FillWindow() {
  std::vector<TRecordData*> old;
  old.swap(FWindow);
  Integer count = std::clamp(Integer(FView.size()) - FFirstRecord, 0, FBufferCount);
  for (Integer i = 0; i < count; ++i) {
    TRecordData* r = FView[std::size_t(FFirstRecord + i)];
    FWindow.push_back(r);
    // Only records new to the window are calculated. Callers clear FWindow first (Post, Cancel,
    // Resync) to force every row to be recalculated.
    if (HasCalcFields() && std::find(old.begin(), old.end(), r) == old.end()) CalculateRecord(*r);
  }
}

Integer TDataSet::SetCurrent(Integer viewIndex, bool keepRow) {
  // Makes viewIndex current and returns how far FFirstRecord moved. keepRow keeps the cursor on
  // its window row; otherwise the window scrolls only as far as needed. With 100 records, 10
  // buffers and current 5 on row 5, moving to 50 gives first 41 and row 9 (returns 41); with
  // keepRow it gives first 45. The clamp below then fills the window from the end: with 12
  // records, current 11 and a kept row 0, first becomes 2 and the active row 9.
  Integer oldFirst = FFirstRecord;
  Integer size = Integer(FView.size());
  if (size == 0) {
    FCurrent = -1;
    FFirstRecord = 0;
    FActiveRecord = 0;
    FillWindow();
    return 0;
  }
  Integer row = FCurrent >= 0 ? FCurrent - FFirstRecord : 0;
  FCurrent = std::clamp(viewIndex, 0, size - 1);
  if (keepRow) {
    FFirstRecord = FCurrent - std::clamp(row, 0, FBufferCount - 1);
  } else if (FCurrent < FFirstRecord) {
    FFirstRecord = FCurrent;
  } else if (FCurrent >= FFirstRecord + FBufferCount) {
    FFirstRecord = FCurrent - FBufferCount + 1;
  }
  // Fill the window from below when it would leave empty rows.
  FFirstRecord = std::clamp(FFirstRecord, 0, std::max(0, size - FBufferCount));
  FFirstRecord = std::min(FFirstRecord, FCurrent);
  FActiveRecord = FCurrent - FFirstRecord;
  FillWindow();
  return FFirstRecord - oldFirst;
}

void TDataSet::UpdateBufferCount() {
  // The window is as tall as the largest visual link needs, and at least one row.
  Integer count = 1;
  for (TDataSource* ds : FDataSources)
    for (TDataLink* link : ds->DataLinks())
      if (link->IsVisualLink()) count = std::max(count, link->BufferCount());
  if (count == FBufferCount) return;
  FBufferCount = count;
  // During insert the window is left alone until Post or Cancel.
  if (Active() && FState != dsInsert) SetCurrent(FCurrent, true);
}

void TDataSet::Resync() {
  if (!Active()) return;
  FWindow.clear();
  // Clamps the cursor after records vanished, then refills and recalculates the window on the same
  // row.
  if (FCurrent >= Integer(FView.size())) FCurrent = Integer(FView.size()) - 1;
  SetCurrent(FCurrent, true);
  if (FView.empty()) FBOF = FEOF = true;
  DataEvent(deDataSetChange);
}

// ---- Navigation -----------------------------------------------------------------------

void TDataSet::First() {
  // A pending edit is posted or cancelled before any move.
  CheckBrowseMode();
  BeforeScroll(this);
  FFirstRecord = 0;
  SetCurrent(FView.empty() ? -1 : 0, false);
  FBOF = true;
  FEOF = FView.empty();
  DataEvent(deDataSetChange);
  AfterScroll(this);
}

void TDataSet::Last() {
  CheckBrowseMode();
  BeforeScroll(this);
  SetCurrent(Integer(FView.size()) - 1, false);
  FEOF = true;
  // BOF is set only when the view is empty.
  FBOF = FView.empty();
  DataEvent(deDataSetChange);
  AfterScroll(this);
}

Integer TDataSet::MoveBy(Integer distance) {
  // Moves at most to the ends and returns the distance actually moved. With 10 records and the
  // cursor on index 8, MoveBy(5) lands on index 9, sets EOF and returns 1. At EOF a forward move
  // does nothing and returns 0, though BeforeScroll has run.
  CheckBrowseMode();
  Integer result = 0;
  BeforeScroll(this);
  if ((distance > 0 && !FEOF) || (distance < 0 && !FBOF)) {
    FBOF = false;
    FEOF = false;
    Integer size = Integer(FView.size());
    Integer target = FCurrent + distance;
    if (target >= size) {
      target = size - 1;
      FEOF = true;
    }
    if (target < 0) {
      target = 0;
      FBOF = true;
    }
    result = target - FCurrent;
    // The scroll event tells how the window rows of the records moved
    // (negative when the window moved forward), as links expect it.
    Integer scroll = SetCurrent(target, false);
    // With the window moved forward 3 rows, the event carries -3.
    DataEvent(deDataSetScroll, -scroll);
    AfterScroll(this);
  }
  return result;
}

Integer TDataSet::RecNo() const {
  // One-based; -1 when closed or while inserting.
  if (!Active() || FState == dsInsert) return -1;
  return FCurrent + 1;
}

void TDataSet::SetRecNo(Integer value) {
  CheckBrowseMode();
  if (FView.empty()) return;
  // Out-of-range numbers are clamped; asking for the current record sends no events.
  value = std::clamp(value, 1, Integer(FView.size()));
  if (value == FCurrent + 1) return;
  BeforeScroll(this);
  SetCurrent(value - 1, false);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  AfterScroll(this);
}

Integer TDataSet::RecordCount() const {
  // Counts the view, so filtered-out, out-of-range and deleted records are excluded.
  if (!Active()) return 0;
  return Integer(FView.size());
}

// ---- Editing ------------------------------------------------------------------------

void TDataSet::CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& errorEvent) {
  // Runs the operation until it succeeds. An EDatabaseError goes to the handler: daFail (the
  // default) rethrows it, daAbort turns it into EAbort and daRetry runs the operation again. Other
  // exceptions pass straight through.
  for (;;) {
    try {
      operation();
      return;
    } catch (EDatabaseError& e) {
      TDataAction action = daFail;
      if (errorEvent.IsCallable()) errorEvent(this, &e, action);
      if (action == daFail) throw;
      if (action == daAbort) throw EAbort("Operation aborted");
    }
  }
}

void TDataSet::InitRecord(TRecordData& record) {
  // A fresh record is Null in every data and calculated slot.
  record.Values.assign(std::size_t(FDataSlotCount + FCalcFieldCount), TVariant::Null());
}

void TDataSet::DoOnNewRecord() { OnNewRecord(this); }

void TDataSet::Edit() {
  // An empty data set inserts instead of editing. Only the buffer copy changes; the stored record
  // stays as it is until Post.
  if (FState == dsEdit || FState == dsInsert) return;
  CheckActive();
  if (FView.empty()) {
    Insert();
    return;
  }
  CheckBrowseMode();
  if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
  BeforeEdit(this);
  CheckOperation(
      [this] {
        TRecordData* current = CurrentRecord();
        FEditBuffer = std::make_unique<TRecordData>();
        FEditBuffer->Id = current->Id;
        FEditBuffer->Status = current->Status;
        FEditBuffer->Values = current->Values;
      },
      OnEditError);
  CalculateRecord(*FEditBuffer);
  SetState(dsEdit);
  DataEvent(deRecordChange);
  AfterEdit(this);
}

void TDataSet::BeginInsertAppend() {
  // Leaves any pending edit before the new record is made.
  CheckBrowseMode();
  if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
  BeforeInsert(this);
  BeforeScroll(this);
}

void TDataSet::EndInsertAppend() {
  // OnNewRecord runs in dsInsert, so its assignments land in the buffer; if it throws, the insert
  // is undone. FModified is cleared afterwards, so a record holding only those defaults is
  // cancelled, not posted, by CheckBrowseMode.
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    FEditBuffer.reset();
    SetState(dsBrowse);
    Resync();
    throw;
  }
  CalculateRecord(*FEditBuffer);
  FModified = false;
  DataEvent(deDataSetChange);
  AfterInsert(this);
  AfterScroll(this);
}

void TDataSet::Insert() {
  BeginInsertAppend();
  FEditBuffer = std::make_unique<TRecordData>();
  FEditBuffer->Id = FNextRecordId++;
  FEditBuffer->Status = usInserted;
  InitRecord(*FEditBuffer);
  // The new record takes the current record's view position, or 0 in an empty view.
  FInsertIndex = FView.empty() ? 0 : std::max(FCurrent, 0);
  // The new row takes the current record's row; the rows below move down.
  if (FInsertIndex < FFirstRecord) FFirstRecord = FInsertIndex;
  FActiveRecord = FInsertIndex - FFirstRecord;
  EndInsertAppend();
}

void TDataSet::Append() {
  BeginInsertAppend();
  FEditBuffer = std::make_unique<TRecordData>();
  FEditBuffer->Id = FNextRecordId++;
  FEditBuffer->Status = usInserted;
  InitRecord(*FEditBuffer);
  Integer size = Integer(FView.size());
  // The window is placed so the new record is its last row: with 25 records and 10 buffers, first
  // is 16 and the active row 9. FillWindow then holds view records 16..24 for the rows above.
  FInsertIndex = size;
  // The new row is the last one of the window.
  FFirstRecord = std::max(0, size - (FBufferCount - 1));
  FActiveRecord = FInsertIndex - FFirstRecord;
  FillWindow();
  EndInsertAppend();
}

void TDataSet::CheckRequiredFields() {
  for (TField* f : FFields.List()) {
    if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && f->IsNull()) {
      // Only the first missing required field is reported; its control gets the focus and the
      // message has no component prefix.
      f->FocusControl();
      DatabaseErrorFmt(SFieldRequired, f->DisplayName());
    }
  }
}

void TDataSet::DoInternalPost() {
  CheckRequiredFields();
  if (FState == dsEdit) {
    TRecordData* target = CurrentRecord();
    // InternalPost sees both the buffer and the stored record before anything is copied, and a
    // failure there leaves both as they were. If the post marks an unmodified record modified, its
    // fetched values are kept as Original for OldFieldData.
    InternalPost(*FEditBuffer, target);
    if (!target->Original && target->Status == usUnmodified && FEditBuffer->Status == usModified)
      target->Original = std::make_unique<std::vector<TVariant>>(target->Values);
    target->Values = std::move(FEditBuffer->Values);
    target->Status = FEditBuffer->Status;
    FEditBuffer.reset();
    // The record may have left the filter or moved in the order.
    Integer at = FCurrent;
    bool filter = FFiltered && HasFilterCondition();
    bool keep = RecordInRange(*target) && (!filter || PassesFilter(*target));
    // A record that no longer passes is dropped from the view. The cursor moves to the record now
    // at its index, or to the last one, or -1 when the view is empty.
    if (!keep) {
      FView.erase(FView.begin() + at);
      if (at >= Integer(FView.size())) at = Integer(FView.size()) - 1;
      FCurrent = at;
    } else if (!FSortFields.empty()) {
      // In a sorted view the record is taken out and put back at its new place.
      FView.erase(FView.begin() + at);
      InsertIntoView(target);
      FCurrent = FindRecordInView(target);
    }
  } else {
    InternalPost(*FEditBuffer, nullptr);
    TRecordData* record = FEditBuffer.get();
    // The buffer moves into the store with its Id, so a bookmark taken during insert names the
    // posted record.
    FRecords.push_back(std::move(FEditBuffer));
    bool filter = FFiltered && HasFilterCondition();
    if (RecordInRange(*record) && (!filter || PassesFilter(*record))) {
      InsertIntoView(record);
      FCurrent = FindRecordInView(record);
    } else {
      // An inserted record outside the view leaves the cursor near its insert position.
      FCurrent = std::min(FInsertIndex, Integer(FView.size()) - 1);
    }
  }
}

void TDataSet::Post() {
  // Asks the links to write pending control edits into the fields first; it raises unless the data
  // set is editing or inserting or in dsSetKey, and in dsSetKey there is nothing to post.
  UpdateRecord();
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  BeforePost(this);
  CheckOperation([this] { DoInternalPost(); }, OnPostError);
  FWindow.clear();  // every record of the window is read (and calculated) again
  SetCurrent(FCurrent, true);
  SetState(dsBrowse);
  FBOF = FEOF = false;
  if (FView.empty()) FBOF = FEOF = true;
  DataEvent(deDataSetChange);
  AfterPost(this);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  BeforeCancel(this);
  bool inserting = FState == dsInsert;
  FEditBuffer.reset();
  // A cancelled insert returns the cursor to the insert position, clamped to the view.
  if (inserting) FCurrent = FView.empty() ? -1 : std::min(FInsertIndex, Integer(FView.size()) - 1);
  FWindow.clear();
  SetCurrent(FCurrent, true);
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  AfterCancel(this);
}

void TDataSet::DoInternalDelete() {
  TRecordData* record = CurrentRecord();
  // InternalDelete runs first, so on failure the record is still in the view and a retry finds it.
  // The record leaves view and window before the store destroys it.
  InternalDelete(*record);
  FView.erase(FView.begin() + FCurrent);
  auto it = std::find_if(FRecords.begin(), FRecords.end(),
                         [record](const std::unique_ptr<TRecordData>& r) { return r.get() == record; });
  std::vector<TRecordData*>::iterator w;
  while ((w = std::find(FWindow.begin(), FWindow.end(), record)) != FWindow.end()) FWindow.erase(w);
  if (it != FRecords.end()) FRecords.erase(it);
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting the unposted insert record just cancels it.
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FView.empty()) DatabaseError(SDataSetEmpty, this);
  DataEvent(deCheckBrowseMode);
  BeforeDelete(this);
  BeforeScroll(this);
  CheckOperation([this] { DoInternalDelete(); }, OnDeleteError);
  FEditBuffer.reset();
  // The cursor stays on the same index, so the next record becomes current, or the last one when
  // the last was deleted.
  if (FCurrent >= Integer(FView.size())) FCurrent = Integer(FView.size()) - 1;
  SetCurrent(FCurrent, true);
  SetState(dsBrowse);
  FBOF = FEOF = FView.empty();
  DataEvent(deDataSetChange);
  AfterDelete(this);
  AfterScroll(this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  // Links push their pending edits, then a modified record is posted and an untouched one
  // cancelled.
  DataEvent(deCheckBrowseMode);
  if (FState == dsEdit || FState == dsInsert) {
    UpdateRecord();
    if (FModified) Post();
    else Cancel();
  }
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) DatabaseError(SNotEditing, this);
  // The links write their pending control values into the fields.
  DataEvent(deUpdateRecord);
}

void TDataSet::SetFields(const std::vector<TVariant>& values) {
  // Values map to fields by position. An Empty variant leaves its field untouched, while Null
  // clears it; extra values are ignored.
  for (std::size_t i = 0; i < values.size() && i < std::size_t(FFields.Count()); ++i)
    if (!VarIsEmpty(values[i])) FFields[Integer(i)]->SetValue(values[i]);
}

void TDataSet::ClearFields() {
  if (FState != dsEdit && FState != dsInsert) DatabaseError(SNotEditing, this);
  // Only writable data fields are cleared; calculated and read-only fields keep their values.
  for (TField* f : FFields.List())
    if (f->FieldKind() == fkData && !f->ReadOnly()) f->Clear();
}

void TDataSet::InsertRecord(const std::vector<TVariant>& values) {
  Insert();
  SetFields(values);
  Post();
}

void TDataSet::AppendRecord(const std::vector<TVariant>& values) {
  Append();
  SetFields(values);
  Post();
}

TUpdateStatus TDataSet::UpdateStatus() const {
  if (FState == dsInsert) return usInserted;
  const TRecordData* r = CurrentRecord();
  return r ? r->Status : usUnmodified;
}

void TDataSet::Refresh() {
  // Keeps the cursor at the same view index, not the same record, after InternalRefresh reloads
  // the store. Records are repadded to the current slot width.
  BeforeRefresh(this);
  CheckBrowseMode();
  Integer at = FCurrent;
  InternalRefresh();
  const std::size_t width = std::size_t(FDataSlotCount + FCalcFieldCount);
  for (auto& r : FRecords)
    if (r->Values.size() != width) r->Values.resize(width, TVariant::Null());
  FWindow.clear();
  RebuildView();
  FCurrent = std::min(at, Integer(FView.size()) - 1);
  Resync();
  AfterRefresh(this);
}

// ---- Searching --------------------------------------------------------------------------

bool TDataSet::MatchRecord(const TRecordData& record, const std::vector<TField*>& fields,
                           const std::vector<TVariant>& values, TLocateOptions options) {
  // Null keys match only Null values. When either side is a string, the values are compared as
  // text if any locate option is set or both are strings; otherwise VarCompareValue must report
  // equal. Missing key values count as Null, and a field without a slot never matches.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Integer slot = fields[i]->Slot();
    if (slot < 0) return false;
    const TVariant& v = record.Values[std::size_t(slot)];
    const TVariant& key = i < values.size() ? values[i] : NullValue();
    if (VarIsClear(key) || VarIsClear(v)) {
      if (VarIsClear(key) != VarIsClear(v)) return false;
      continue;
    }
    if (VarIsStr(key) || VarIsStr(v)) {
      if (!options.Empty() || (VarIsStr(key) && VarIsStr(v))) {
        if (!StringMatch(v, key, options)) return false;
        continue;
      }
    }
    if (VarCompareValue(v, key) != vrEqual) return false;
  }
  return true;
}

Integer TDataSet::LocateIndex(const String& keyFields, const std::vector<TVariant>& keyValues,
                              TLocateOptions options) {
  std::vector<TField*> fields;
  GetFieldList(fields, keyFields);
  bool calc = false;
  // Any calculated or lookup key field makes every record be calculated before it is tested.
  for (TField* f : fields) calc = calc || f->FieldKind() != fkData;
  for (std::size_t i = 0; i < FView.size(); ++i) {
    if (calc) CalculateRecord(*FView[i]);
    // Returns the first match in view order.
    if (MatchRecord(*FView[i], fields, keyValues, options)) return Integer(i);
  }
  return -1;
}

bool TDataSet::Locate(const String& keyFields, const TVariant& keyValue, TLocateOptions options) {
  return Locate(keyFields, std::vector<TVariant>{keyValue}, options);
}

bool TDataSet::Locate(const String& keyFields, const std::vector<TVariant>& keyValues,
                      TLocateOptions options) {
  CheckBrowseMode();
  Integer at = LocateIndex(keyFields, keyValues, options);
  // When nothing matches, the cursor stays put and no scroll events fire.
  if (at < 0) return false;
  BeforeScroll(this);
  SetCurrent(at, false);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  AfterScroll(this);
  return true;
}

std::vector<TVariant> TDataSet::LookupValues(const String& keyFields, const std::vector<TVariant>& keyValues,
                                             const String& resultFields) {
  std::vector<TVariant> result;
  if (!Active()) return result;
  // Searches without moving the cursor or sending events; gives an empty list when the data set is
  // closed or nothing matches.
  Integer at = LocateIndex(keyFields, keyValues, {});
  std::vector<TField*> fields;
  GetFieldList(fields, resultFields);
  if (at < 0) return result;
  TRecordData& r = *FView[std::size_t(at)];
  for (TField* f : fields) {
    Integer slot = f->Slot();
    // Recalculates the found record when a result field is not a data field, so calculated and
    // lookup results are current.
    if (f->FieldKind() != fkData) CalculateRecord(r);
    result.push_back(slot >= 0 && !VarIsClear(r.Values[std::size_t(slot)]) ? r.Values[std::size_t(slot)]
                                                                           : TVariant::Null());
  }
  return result;
}

TVariant TDataSet::Lookup(const String& keyFields, const TVariant& keyValue, const String& resultFields) {
  return Lookup(keyFields, std::vector<TVariant>{keyValue}, resultFields);
}

TVariant TDataSet::Lookup(const String& keyFields, const std::vector<TVariant>& keyValues,
                          const String& resultFields) {
  std::vector<TVariant> values = LookupValues(keyFields, keyValues, resultFields);
  if (values.empty()) return TVariant::Null();
  if (values.size() == 1) return values[0];
  // Several result fields: their texts joined by ';' (a variant array in
  // the platform; LookupValues gives the values themselves).
  String text;
  // For example, two result fields give text like "Smith;42".
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ";" : "") + VarToStr(values[i]);
  return TVariant(text);
}

// ---- Bookmarks ----------------------------------------------------------------------------

TBookmarkStr TDataSet::Bookmark() const {
  if (!Active()) return TBookmarkStr();
  // While inserting, the bookmark names the buffer's Id, which the record keeps once posted.
  if (FState == dsInsert && FEditBuffer) return EncodeBookmark(FEditBuffer->Id);
  const TRecordData* r = CurrentRecord();
  return r ? EncodeBookmark(r->Id) : TBookmarkStr();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  Int64 id;
  // Only records in the current view are valid, so a filtered-out record's bookmark is not.
  return Active() && DecodeBookmark(bookmark, id) && FindRecordIdInView(id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  Int64 id;
  Integer at = DecodeBookmark(bookmark, id) ? FindRecordIdInView(id) : -1;
  if (at < 0) DatabaseError(SRecordNotFound, this);
  BeforeScroll(this);
  SetCurrent(at, false);
  FBOF = FEOF = false;
  DataEvent(deDataSetChange);
  AfterScroll(this);
}

Integer TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  // Empty bookmarks sort first, and undecodable ones compare equal. Records outside the view are
  // ordered by Id (creation order), the rest by view position.
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  Int64 x, y;
  if (!DecodeBookmark(a, x) || !DecodeBookmark(b, y)) return 0;
  Integer i = FindRecordIdInView(x), j = FindRecordIdInView(y);
  if (i < 0 || j < 0) return x < y ? -1 : (x > y ? 1 : 0);
  return i < j ? -1 : (i > j ? 1 : 0);
}

// ---- Filters --------------------------------------------------------------------------------

void TDataSet::SetFilter(const String& value) {
  if (value == FFilterText) return;
  FFilterText = value;
  // The compiled expression is dropped; the view is rebuilt only while filtering is on.
  FFilterExpr.reset();
  if (Active() && FFiltered) RangeChanged();
}

void TDataSet::SetFiltered(bool value) {
  if (value == FFiltered) return;
  FFiltered = value;
  if (Active()) RangeChanged();
}

void TDataSet::SetFilterOptions(TFilterOptions value) {
  if (value == FFilterOptions) return;
  FFilterOptions = value;
  FFilterExpr.reset();
  if (Active() && FFiltered) RangeChanged();
}

void TDataSet::FindRecord(bool restart, bool goForward) {
  CheckBrowseMode();
  FFound = false;
  Integer size = Integer(FView.size());
  // Searches from the current record, or from an end when restarting, for the next record passing
  // the filter condition, even when Filtered is off. FFound stays false and the cursor stays put
  // when none does.
  Integer start = restart ? (goForward ? 0 : size - 1) : FCurrent + (goForward ? 1 : -1);
  for (Integer i = start; i >= 0 && i < size; i += goForward ? 1 : -1) {
    if (!HasFilterCondition() || PassesFilter(*FView[std::size_t(i)])) {
      BeforeScroll(this);
      SetCurrent(i, false);
      FBOF = FEOF = false;
      DataEvent(deDataSetChange);
      AfterScroll(this);
      FFound = true;
      return;
    }
  }
}

bool TDataSet::FindFirst() {
  FindRecord(true, true);
  return FFound;
}
bool TDataSet::FindLast() {
  FindRecord(true, false);
  return FFound;
}
bool TDataSet::FindNext() {
  FindRecord(false, true);
  return FFound;
}
bool TDataSet::FindPrior() {
  FindRecord(false, false);
  return FFound;
}

// ---- Controls and events --------------------------------------------------------------

void TDataSet::DisableControls() {
  // Calls nest. The first call remembers the state and assumes a data-set change must be sent on
  // enabling.
  if (FDisableCount++ == 0) {
    FDisableState = FState;
    FEnableEvent = deDataSetChange;
  }
}

void TDataSet::EnableControls() {
  if (FDisableCount == 0 || --FDisableCount > 0) return;
  // On the last enable, a changed state is sent first. The pending change event (deLayoutChange if
  // the layout changed meanwhile) goes out only when the data set was active before and is active
  // now.
  if (FDisableState != FState) DataEvent(deUpdateState);
  if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FEnableEvent);
}

bool TDataSet::IsLinkedTo(TDataSource* dataSource) const {
  // Follows the master chain through each data set's DataSource; the 64-step limit ends the walk
  // on a cycle.
  for (int guard = 0; dataSource && guard < 64; ++guard) {
    TDataSet* ds = dataSource->DataSet();
    if (!ds) return false;
    if (ds == this) return true;
    dataSource = ds->DataSource();
  }
  return false;
}

void TDataSet::AddDataSource(TDataSource* source) {
  FDataSources.push_back(source);
  // Each attach or detach recomputes the window height.
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* source) {
  FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
  UpdateBufferCount();
}

void TDataSet::NotifyLinks(TDataEvent event, std::intptr_t info) {
  // A copy: a handler may detach a source.
  std::vector<TDataSource*> sources = FDataSources;
  for (TDataSource* ds : sources) ds->DataEvent(event, info);
  if (FDesigner) FDesigner->DataEvent(event, info);
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
  // Every field change is handled even while controls are disabled: data and internal-calc fields
  // mark the record modified, the edit buffer is recalculated when AutoCalcFields is set, and the
  // field's Change runs.
  if (event == deFieldChange) {
    auto* field = reinterpret_cast<TField*>(info);
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) FModified = true;
    if (FAutoCalcFields && FEditBuffer && (FState == dsEdit || FState == dsInsert)) CalculateRecord(*FEditBuffer);
    field->Change();
  }
  // While controls are disabled, events are dropped except deFieldListChange. A state change still
  // reaches the links as deDisabledStateChange carrying the active flag, and makes EnableControls
  // send a layout change.
  if (ControlsDisabled() && event != deFieldListChange) {
    switch (event) {
      case deUpdateState:
        // Links must still learn that the data set closed.
        NotifyLinks(deDisabledStateChange, Active() ? 1 : 0);
        FEnableEvent = deLayoutChange;
        break;
      case deLayoutChange:
      case deFieldListChange:
        FEnableEvent = deLayoutChange;
        break;
      default:
        break;
    }
    return;
  }
  NotifyLinks(event, info);
}

// ---- Streaming ---------------------------------------------------------------------

void TDataSet::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only fields owned by root are streamed as its children.
  for (TField* f : FFields.List())
    if (f->Owner() == root) proc(f);
  for (TField* f : FAggFields.List())
    if (f->Owner() == root) proc(f);
}

void TDataSet::SetChildOrder(TComponent* child, Integer order) {
  // Reordering applies only to fields in FFields; aggregate fields keep their order.
  if (auto* f = dynamic_cast<TField*>(child))
    if (FFields.IndexOf(f) >= 0) FFields.SetFieldIndex(f, order);
}

// ---- TDataSetDesigner -----------------------------------------------------------------

IMPLEMENT_CLASS(TDataSetDesigner) {}

TDataSetDesigner::TDataSetDesigner(TDataSet* dataSet) : FDataSet(dataSet) {
  // Replaces any designer already attached; the old one's destructor sees it is still attached and
  // detaches itself first.
  delete dataSet->FDesigner;
  dataSet->FDesigner = this;
}

TDataSetDesigner::~TDataSetDesigner() {
  if (FDataSet && FDataSet->FDesigner == this) FDataSet->FDesigner = nullptr;
}

void TDataSetDesigner::BeginDesign() {
  // Calls nest. The first closes an open cursor without Before/After events and disables controls.
  if (FDesignCount++ > 0) return;
  FSaveActive = FDataSet->Active();
  if (FSaveActive) {
    FDataSet->SetState(dsInactive);
    FDataSet->CloseCursor();
  }
  FDataSet->DisableControls();
}

void TDataSetDesigner::EndDesign() {
  // The last call re-enables controls and reopens the cursor if it was open. If reopening fails,
  // the data set is left closed, the links are told and the error goes on.
  if (FDesignCount == 0 || --FDesignCount > 0) return;
  FDataSet->EnableControls();
  if (!FSaveActive) return;
  try {
    FDataSet->OpenCursor();
    FDataSet->SetState(dsBrowse);
  } catch (...) {
    FDataSet->FState = dsInactive;
    FDataSet->CloseCursor();
    FDataSet->DataEvent(deUpdateState);
    throw;
  }
}

// ---- TCustomConnection ------------------------------------------------------------

IMPLEMENT_CLASS(TCustomConnection) {}

TCustomConnection::TCustomConnection(TComponent* owner) : TComponent(owner) {}

TCustomConnection::~TCustomConnection() = default;

void TCustomConnection::Open() { SetConnected(true); }
void TCustomConnection::Close() { SetConnected(false); }

void TCustomConnection::SetConnected(bool value) {
  // While streaming, the value is only remembered for Loaded.
  if (ComponentState().Contains(csReading)) {
    FStreamedConnected = value;
    return;
  }
  if (value == GetConnected()) return;
  if (value) {
    // After connecting, each registered data set gets deConnectChange with 1. Disconnecting first
    // closes every data set, then sends 0, then disconnects. The lists are copied because closing
    // or handlers may unregister data sets.
    BeforeConnect(this);
    DoConnect();
    for (TDataSet* ds : std::vector<TDataSet*>(FDataSets)) ds->DataEvent(deConnectChange, 1);
    AfterConnect(this);
  } else {
    if (!IsDestroying()) BeforeDisconnect(this);
    CloseDataSets();
    for (TDataSet* ds : std::vector<TDataSet*>(FDataSets)) ds->DataEvent(deConnectChange, 0);
    DoDisconnect();
    if (!IsDestroying()) AfterDisconnect(this);
  }
}

void TCustomConnection::CloseDataSets() {
  for (TDataSet* ds : std::vector<TDataSet*>(FDataSets)) ds->Close();
}

void TCustomConnection::RegisterClient(TDataSet* dataSet) {
  // A data set registers at most once.
  if (std::find(FDataSets.begin(), FDataSets.end(), dataSet) == FDataSets.end()) FDataSets.push_back(dataSet);
}

void TCustomConnection::UnRegisterClient(TDataSet* dataSet) {
  FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), dataSet), FDataSets.end());
}

void TCustomConnection::Loaded() {
  TComponent::Loaded();
  // A connection that fails at load time is ignored at design time and rethrown otherwise.
  if (!FStreamedConnected) return;
  try {
    SetConnected(true);
  } catch (Exception&) {
    if (!IsDesigning()) throw;
  }
}

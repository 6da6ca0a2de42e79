/*
 * A TDataSource joins one data set to any number of data links. It keeps the state its links see
 * and passes each data event on, to detail links first and then to the others (the reverse for
 * deUpdateRecord), before raising its own OnDataChange or OnUpdateData. Each link holds an offset,
 * FFirstRecord, into the data set's shared window and keeps its own BufferCount rows around the
 * current row. TMasterDataLink turns master events into calls on a detail data set, and
 * TFieldDataLink ties one named field to a control through its events.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"

// ---- TDataSource --------------------------------------------------------------------

IMPLEMENT_CLASS(TDataSource) {
  b.Prop<&TDataSource::FAutoEdit, &TDataSource::SetAutoEdit>("AutoEdit", TypeInfo_Boolean).Default(true);
  b.Prop<&TDataSource::FDataSet, &TDataSource::SetDataSet>("DataSet", ClassTypeInfo<TDataSet>);
  b.Prop<&TDataSource::FEnabled, &TDataSource::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true);
  b.Prop<&TDataSource::OnStateChange, &TDataSource::OnStateChange>("OnStateChange", TypeInfo_TNotifyEvent);
  b.Prop<&TDataSource::OnDataChange, &TDataSource::OnDataChange>("OnDataChange", TypeInfo_TDataChangeEvent);
  b.Prop<&TDataSource::OnUpdateData, &TDataSource::OnUpdateData>("OnUpdateData", TypeInfo_TNotifyEvent);
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

// Destroying comes first, so UpdateState raises no OnStateChange. Each SetDataSource(nullptr)
// erases that link through RemoveDataLink, so the loop ends once every link is detached.
TDataSource::~TDataSource() {
  Destroying();
  OnStateChange.Clear();
  while (!FDataLinks.empty()) FDataLinks.back()->SetDataSource(nullptr);
  SetDataSet(nullptr);
}

bool TDataSource::IsLinkedTo(TDataSet* dataSet) const {
  // Follows each data set's own data source; reaching this source means linking would close a
  // loop. After 64 steps the guard gives up and reports no link.
  for (int guard = 0; dataSet && guard < 64; ++guard) {
    TDataSource* source = dataSet->DataSource();
    if (!source) return false;
    if (source == this) return true;
    dataSet = source->DataSet();
  }
  return false;
}

void TDataSource::SetDataSet(TDataSet* value) {
  if (value == FDataSet) return;
  // The check runs before anything changes, so a rejected data set leaves the source as it was.
  if (value && IsLinkedTo(value)) DatabaseError(SCircularDataLink, this);
  if (FDataSet) {
    FDataSet->RemoveDataSource(this);
    RemoveFreeNotification(FDataSet);
  }
  FDataSet = value;
  if (value) {
    value->AddDataSource(this);
    FreeNotification(value);
  }
  UpdateState();
}

void TDataSource::SetEnabled(bool value) {
  FEnabled = value;
  UpdateState();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FDataSet) {
    FDataSet = nullptr;
    UpdateState();
  }
}

void TDataSource::UpdateState() {
  TDataSetState state = (FEnabled && FDataSet) ? FDataSet->State() : dsInactive;
  // The opening state is not one that links see.
  if (state == dsOpening) state = dsInactive;
  if (state == FState) return;
  FState = state;
  // Iterates over a copy because a link's callbacks may add or remove links.
  for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) link->UpdateState();
  if (!IsDestroying()) OnStateChange(this);
}

void TDataSource::Edit() {
  if (FAutoEdit && FState == dsBrowse && FDataSet) FDataSet->Edit();
}

void TDataSource::AddDataLink(TDataLink* link) {
  FDataLinks.push_back(link);
  if (FDataSet) FDataSet->UpdateBufferCount();
}

void TDataSource::RemoveDataLink(TDataLink* link) {
  FDataLinks.erase(std::remove(FDataLinks.begin(), FDataLinks.end(), link), FDataLinks.end());
  if (FDataSet) FDataSet->UpdateBufferCount();
}

void TDataSource::NotifyLinkTypes(TDataEvent event, std::intptr_t info, bool detailLinks) {
  for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
    // Skips links that an earlier callback in this pass removed.
    if (std::find(FDataLinks.begin(), FDataLinks.end(), link) == FDataLinks.end()) continue;
    if ((dynamic_cast<TDetailDataLink*>(link) != nullptr) == detailLinks) link->DataEvent(event, info);
  }
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (event == deDisabledStateChange) {
    // These events reach the links even while the source is inactive. With info 0, each link
    // becomes inactive, and the source then refreshes its own state.
    NotifyLinkTypes(event, info, true);
    NotifyLinkTypes(event, info, false);
    if (info == 0) UpdateState();
    return;
  }
  if (FState == dsInactive) return;
  // Detail data sets follow first, except that controls write their edits
  // before the details hear of an update.
  bool detailsFirst = event != deUpdateRecord;
  NotifyLinkTypes(event, info, detailsFirst);
  NotifyLinkTypes(event, info, !detailsFirst);
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      OnDataChange(this, reinterpret_cast<TField*>(info));
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
      OnDataChange(this, nullptr);
      break;
    case deUpdateRecord:
      OnUpdateData(this);
      break;
    default:
      break;
  }
}

// ---- TDataLink ------------------------------------------------------------------------

IMPLEMENT_CLASS(TDataLink) {}

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  if (FDataSource) {
    FDataSource->RemoveDataLink(this);
    FDataSource = nullptr;
  }
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetDataSource(TDataSource* value) {
  if (value == FDataSource) return;
  if (FDataSourceFixed) DatabaseError("DataSource cannot be changed");
  if (FDataSource) FDataSource->RemoveDataLink(this);
  FDataSource = value;
  if (value) value->AddDataLink(this);
  UpdateState();
}

void TDataLink::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  UpdateState();
}

void TDataLink::UpdateState() {
  TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
  SetActive(state != dsInactive);
  SetEditing((state == dsEdit || state == dsInsert || state == dsSetKey) && !FReadOnly);
}

void TDataLink::SetActive(bool value) {
  if (value == FActive) return;
  FActive = value;
  if (value) UpdateRange();
  else FFirstRecord = 0;
  ActiveChanged();
}

void TDataLink::SetEditing(bool value) {
  if (value == FEditing) return;
  FEditing = value;
  EditingChanged();
}

void TDataLink::SetBufferCount(Integer value) {
  if (value < 1) value = 1;
  if (value == FBufferCount) return;
  FBufferCount = value;
  TDataSet* ds = DataSet();
  if (!ds) return;
  // The offset is clamped before and after the data set resizes its window, because the new size
  // moves UpdateRange's upper bound.
  if (FActive) UpdateRange();
  ds->UpdateBufferCount();
  if (FActive) UpdateRange();
}

// Keeps the link's rows containing the current row and inside the window. With current row 7, link
// buffer 5 and window 10, lo = 3 and hi = min(7, 5) = 5. hi is applied last, so it wins if the two
// bounds cross.
void TDataLink::UpdateRange() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  Integer active = ds->CurrentRow();
  Integer lo = std::max(0, active - FBufferCount + 1);
  Integer hi = std::min(active, std::max(0, ds->BufferCount() - FBufferCount));
  if (FFirstRecord < lo) FFirstRecord = lo;
  if (FFirstRecord > hi) FFirstRecord = hi;
}

Integer TDataLink::ActiveRecord() const {
  TDataSet* ds = DataSet();
  if (!FActive || !ds) return 0;
  return ds->ActiveRecord() - FFirstRecord;
}

void TDataLink::SetActiveRecord(Integer value) {
  TDataSet* ds = DataSet();
  if (FActive && ds) ds->SetActiveRecord(value + FFirstRecord);
}

Integer TDataLink::RecordCount() const {
  TDataSet* ds = DataSet();
  if (!FActive || !ds) return 0;
  // A window of 4 records with offset 2 and buffer 5 gives 2.
  return std::clamp(ds->WindowRecordCount() - FFirstRecord, 0, FBufferCount);
}

bool TDataLink::Eof() const { return FActive && DataSet() && DataSet()->Eof(); }
bool TDataLink::Bof() const { return FActive && DataSet() && DataSet()->Bof(); }

bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return FEditing;
}

void TDataLink::UpdateRecord() {
  // While the flag is set, DataEvent ignores field and record changes, so fields written by
  // UpdateData don't echo back to this link. The flag is reset even when UpdateData throws.
  FUpdating = true;
  try {
    UpdateData();
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

Integer TDataLink::MoveBy(Integer distance) {
  TDataSet* ds = DataSet();
  return ds ? ds->MoveBy(distance) : 0;
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
  if (event == deUpdateState) {
    UpdateState();
    return;
  }
  if (event == deDisabledStateChange) {
    if (info == 0) SetActive(false);
    return;
  }
  if (!FActive) return;
  switch (event) {
    case deFieldChange:
    case deRecordChange:
      if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(info));
      break;
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange: {
      // Keep the current record inside this link's part of the window.
      TDataSet* ds = DataSet();
      Integer count = 0;
      Integer active = ds->CurrentRow();
      // info is added as the number of rows the window moved, and count is how far the current row
      // lies outside this link's rows. With offset 0, info 0, buffer 3 and current row 5: last is
      // 2, count is 3, and DataSetScrolled receives 3.
      Integer first = FFirstRecord + static_cast<Integer>(info);
      Integer last = first + FBufferCount - 1;
      if (active > last) count = active - last;
      else if (active < first) count = active - first;
      FFirstRecord = std::max(0, first + count);
      if (event == deDataSetChange) {
        UpdateRange();
        DataSetChanged();
      } else if (event == deDataSetScroll) {
        DataSetScrolled(count);
      } else {
        LayoutChanged();
      }
      break;
    }
    case deUpdateRecord:
      UpdateRecord();
      break;
    case deCheckBrowseMode:
      CheckBrowseMode();
      break;
    case deFocusControl:
      FocusControl(reinterpret_cast<TField**>(info));
      break;
    default:
      break;
  }
}

// ---- TDetailDataLink / TMasterDataLink --------------------------------------------

IMPLEMENT_CLASS(TDetailDataLink) {}
IMPLEMENT_CLASS(TMasterDataLink) {}

TMasterDataLink::TMasterDataLink(TDataSet* dataSet) : FDetailDataSet(dataSet) {}

void TMasterDataLink::SetFieldNames(const String& value) {
  if (value == FFieldNames) return;
  FFieldNames = value;
  ActiveChanged();
}

void TMasterDataLink::ActiveChanged() {
  // If a master field name is unknown, the list is left empty and the error propagates.
  FFields.clear();
  if (Active()) {
    try {
      DataSet()->GetFieldList(FFields, FFieldNames);
    } catch (...) {
      FFields.clear();
      throw;
    }
  }
  // An inactive or destroying detail set is not told anything. Otherwise, an active link with
  // master fields refreshes the detail, and any other case disables it.
  if (!FDetailDataSet->Active() || FDetailDataSet->IsDestroying()) return;
  if (Active() && !FFields.empty()) OnMasterChange(this);
  else OnMasterDisable(this);
}

void TMasterDataLink::CheckBrowseMode() {
  if (FDetailDataSet->Active()) FDetailDataSet->CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged() { ActiveChanged(); }

void TMasterDataLink::RecordChanged(TField* field) {
  if (DataSource()->State() == dsSetKey || !FDetailDataSet->Active() || FFields.empty()) return;
  // A single-field change matters only for a master field; a whole-record change (null field)
  // always reaches the detail.
  if (field && std::find(FFields.begin(), FFields.end(), field) == FFields.end()) return;
  OnMasterChange(this);
}

// ---- TFieldDataLink -------------------------------------------------------------------

IMPLEMENT_CLASS(TFieldDataLink) {}

void TFieldDataLink::SetFieldName(const String& value) {
  if (value == FFieldName) return;
  FFieldName = value;
  UpdateField();
}

void TFieldDataLink::UpdateField() {
  if (Active() && !FFieldName.empty()) {
    // Clearing FField first makes SetField run even when the same field is found again, so the
    // control hears the editing state and value anew.
    FField = nullptr;
    SetField(DataSet()->FieldByName(FFieldName));
  } else {
    SetField(nullptr);
  }
}

void TFieldDataLink::SetField(TField* value) {
  if (value == FField) return;
  FField = value;
  EditingChanged();
  RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const { return !ReadOnly() && FField && FField->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  return Editing();
}

void TFieldDataLink::SetModified() { FModified = true; }

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() { OnEditingChange(this); }

void TFieldDataLink::FocusControl(TField** field) {
  // Nulling the caller's field marks the request handled, so links told later find nothing to
  // focus.
  if (field && *field && *field == FField && OnFocusControl.IsCallable()) {
    *field = nullptr;
    OnFocusControl(this);
  }
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

// FModified is cleared after OnDataChange, so anything marked modified while the handler loaded
// the value is not written back by UpdateData.
void TFieldDataLink::RecordChanged(TField* field) {
  if (field && field != FField) return;
  OnDataChange(this);
  FModified = false;
}

void TFieldDataLink::UpdateData() {
  if (!FModified) return;
  if (FField) OnUpdateData(this);
  FModified = false;
}

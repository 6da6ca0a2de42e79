// TDataSource connects a data set to the data links of data-aware
// controls and detail data sets; TDataLink is one such link, with the
// window of records it sees and the notifications it gets.
#pragma once

#include <vector>

#include "platform/db/DBTypes.h"
#include "platform/rtl/Component.h"

class TDataLink;

class TDataSource : public TComponent {
  DECLARE_CLASS(TDataSource, TComponent)
 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* value);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool value) { FAutoEdit = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // The data set's state, dsInactive while disabled or without a data set.
  TDataSetState State() const { return FState; }
  // Puts the data set into edit mode when AutoEdit allows.
  void Edit();
  // True when dataSource's data set is this source's data set or is
  // reached from it through master links.
  bool IsLinkedTo(TDataSet* dataSet) const;

  TNotifyEvent OnStateChange;
  TDataChangeEvent OnDataChange;
  TNotifyEvent OnUpdateData;

  // For data sets and links.
  void DataEvent(TDataEvent event, std::intptr_t info);
  void AddDataLink(TDataLink* link);
  void RemoveDataLink(TDataLink* link);
  const std::vector<TDataLink*>& DataLinks() const { return FDataLinks; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void UpdateState();
  void NotifyLinkTypes(TDataEvent event, std::intptr_t info, bool linkType);

  TDataSet* FDataSet = nullptr;
  bool FAutoEdit = true;
  bool FEnabled = true;
  TDataSetState FState = dsInactive;
  std::vector<TDataLink*> FDataLinks;
};

class TDataLink : public TPersistent {
  DECLARE_CLASS(TDataLink, TPersistent)
 public:
  TDataLink();
  ~TDataLink() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* value);
  // A fixed data source cannot be changed (a control that brings its own).
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool value) { FDataSourceFixed = value; }
  TDataSet* DataSet() const;
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  // The link's own window: BufferCount records, ActiveRecord the current
  // one within it, RecordCount how many exist.
  Integer BufferCount() const { return FBufferCount; }
  virtual void SetBufferCount(Integer value);
  Integer ActiveRecord() const;
  void SetActiveRecord(Integer value);
  Integer RecordCount() const;
  // True at the end of the data set.
  bool Eof() const;
  bool Bof() const;

  // Puts the data set into edit mode (through the data source); true when editing.
  bool Edit();
  // Asks the link's control to write its pending edit.
  void UpdateRecord();
  Integer MoveBy(Integer distance);

  // Called by the data source.
  virtual void DataEvent(TDataEvent event, std::intptr_t info);

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  // distance: rows the window moved forward (negative: backward).
  virtual void DataSetScrolled(Integer distance) { DataSetChanged(); }
  virtual void EditingChanged() {}
  virtual void FocusControl(TField** field) {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* field) {}
  virtual void UpdateData() {}
  // A link that does not take part in the window (detail links).
  virtual bool IsVisualLink() const { return true; }

 private:
  friend class TDataSource;
  friend class TDataSet;
  void SetActive(bool value);
  void UpdateState();
  void SetEditing(bool value);
  void UpdateRange();

  TDataSource* FDataSource = nullptr;
  bool FDataSourceFixed = false;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  Integer FBufferCount = 1;
  Integer FFirstRecord = 0;
};

// A link whose data set is a detail of the data source's data set.
class TDetailDataLink : public TDataLink {
  DECLARE_CLASS(TDetailDataLink, TDataLink)
 public:
  virtual TDataSet* DetailDataSet() const { return nullptr; }

 protected:
  bool IsVisualLink() const override { return false; }
};

// The link of a detail data set to its master: it names the master fields
// and calls OnMasterChange whenever the master's current values change.
class TMasterDataLink : public TDetailDataLink {
  DECLARE_CLASS(TMasterDataLink, TDetailDataLink)
 public:
  explicit TMasterDataLink(TDataSet* dataSet);
  const String& FieldNames() const { return FFieldNames; }
  void SetFieldNames(const String& value);
  // The master's fields named by FieldNames (while active).
  const std::vector<TField*>& Fields() const { return FFields; }
  TDataSet* DetailDataSet() const override { return FDetailDataSet; }

  TNotifyEvent OnMasterChange;
  TNotifyEvent OnMasterDisable;

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;

 private:
  TDataSet* FDetailDataSet;
  String FFieldNames;
  std::vector<TField*> FFields;
};

// The link of a data-aware control to one field.
class TFieldDataLink : public TDataLink {
  DECLARE_CLASS(TFieldDataLink, TDataLink)
 public:
  TFieldDataLink() = default;
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& value);
  TField* Field() const { return FField; }
  // The control that shows the field (for FocusControl).
  TComponent* Control() const { return FControl; }
  void SetControl(TComponent* value) { FControl = value; }
  bool CanModify() const;
  bool Modified() const { return FModified; }
  // The control's value changed: remember to write it on UpdateRecord.
  void SetModified();
  // Undoes the control's change (shows the field's value again).
  void Reset();
  // Puts the data set into edit mode when the field can be modified.
  bool Edit();

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;
  // Asked to focus the control when the field's FocusControl runs.
  TNotifyEvent OnFocusControl;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TField** field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;

 private:
  void UpdateField();
  void SetField(TField* value);

  String FFieldName;
  TField* FField = nullptr;
  TComponent* FControl = nullptr;
  bool FModified = false;
};

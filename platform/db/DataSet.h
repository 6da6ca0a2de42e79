// TDataSet: a set of records with a current record, the fields that read
// and write it, and the states, navigation, editing, filters, bookmarks,
// calculated and lookup fields, events and data links of the platform.
//
// Records are held in memory by the data set (a client-side cursor): a
// descendant fills them when it opens and is asked to apply each posted
// or deleted record to its database. The records a user sees (the view)
// are those that pass the filter and the descendant's range (master
// records for a detail set), in the order of the sort fields.
//
// Data links see a window of records around the current one (as many as
// the largest BufferCount of the links; a grid asks for its visible rows).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DBTypes.h"
#include "platform/db/Field.h"
#include "platform/db/FieldDefs.h"

class TDataSource;
class TDataLink;
class TDataSetDesigner;
class TStrings;
class TFilterExpression;

// One record of the in-memory cursor: a value per field definition, then
// one per calculated or lookup field. Null values are Null variants.
struct TRecordData {
  Int64 Id = 0;
  TUpdateStatus Status = usUnmodified;
  std::vector<TVariant> Values;
  // The values as fetched, kept once a batch update changed the record.
  std::unique_ptr<std::vector<TVariant>> Original;
};

class TDataSet : public TComponent {
  DECLARE_CLASS(TDataSet, TComponent)
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  // ---- Opening and closing
  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  void SetActive(bool value);
  TDataSetState State() const { return FState; }
  // Reads the field definitions from the data source without opening.
  void InitFieldDefs();
  // Descendants with a designer or cached definitions refresh them here.
  virtual void UpdateFieldDefs() { InitFieldDefs(); }
  // Reads the index definitions again (data sets that have them).
  virtual void UpdateIndexDefs() {}

  // ---- Navigation
  void First();
  void Last();
  void Next() { MoveBy(1); }
  void Prior() { MoveBy(-1); }
  // Moves distance records (as far as possible); returns how far it went.
  Integer MoveBy(Integer distance);
  bool Eof() const { return FEOF; }
  bool Bof() const { return FBOF; }
  bool IsEmpty() const { return !Active() || (FView.empty() && FState != dsInsert); }
  // 1-based position of the current record in the view (-1 while inserting
  // or closed).
  Integer RecNo() const;
  void SetRecNo(Integer value);
  Integer RecordCount() const;

  // ---- Editing
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  // Posts or cancels a pending edit (posting when fields were changed).
  void CheckBrowseMode();
  // Lets the data links write their edits into the fields.
  void UpdateRecord();
  void InsertRecord(const std::vector<TVariant>& values);
  void AppendRecord(const std::vector<TVariant>& values);
  // Assigns values to the fields in order (Null leaves nothing, Empty skips).
  void SetFields(const std::vector<TVariant>& values);
  void ClearFields();
  bool Modified() const { return FModified; }
  virtual bool CanModify() const { return true; }
  // Fetches the records again from the data source, keeping the position.
  void Refresh();
  // Rebuilds the view and the window (after the records changed below).
  void Resync();
  TUpdateStatus UpdateStatus() const;

  // ---- Fields
  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  Integer FieldCount() const { return FFields.Count(); }
  TFields& AggFields() { return FAggFields; }
  TFieldDefs& FieldDefs() { return *FFieldDefs; }
  const TFieldDefs& FieldDefs() const { return *FFieldDefs; }
  void SetFieldDefs(TFieldDefs* value);
  // Every field definition with nested ones, by full name.
  std::vector<TFieldDef*> FieldDefList();
  TField* FindField(const String& fieldName) const { return FFields.FindField(fieldName); }
  TField* FieldByName(const String& fieldName) const;
  TField* FieldByNumber(Integer fieldNo) const { return FFields.FieldByNumber(fieldNo); }
  void GetFieldNames(TStrings* list);
  std::vector<String> FieldNames();
  // The fields named in "A;B;C" (EDatabaseError for an unknown name).
  void GetFieldList(std::vector<TField*>& list, const String& fieldNames) const;
  TVariant FieldValues(const String& fieldName) const;
  void SetFieldValues(const String& fieldName, const TVariant& value);
  // True while the data set made its fields from the definitions.
  bool DefaultFields() const { return FDefaultFields; }
  bool ObjectView() const { return FObjectView; }
  void SetObjectView(bool value) { FObjectView = value; }
  // The field class of a field type for this data set.
  virtual TClass GetFieldClass(TFieldType fieldType) const;
  void CreateFields();
  void DestroyFields();
  // Calculates the calculated and lookup fields of the current record.
  void CalculateFields();

  // ---- Searching and bookmarks
  bool Locate(const String& keyFields, const TVariant& keyValue, TLocateOptions options = {});
  bool Locate(const String& keyFields, const std::vector<TVariant>& keyValues,
              TLocateOptions options = {});
  // The result fields' value of the first record whose key fields match;
  // Null when none. Several result fields give their values joined in
  // the returned vector.
  TVariant Lookup(const String& keyFields, const TVariant& keyValue, const String& resultFields);
  TVariant Lookup(const String& keyFields, const std::vector<TVariant>& keyValues,
                  const String& resultFields);
  std::vector<TVariant> LookupValues(const String& keyFields, const std::vector<TVariant>& keyValues,
                                     const String& resultFields);
  TBookmarkStr Bookmark() const;
  void SetBookmark(const TBookmarkStr& value) { GotoBookmark(value); }
  TBookmark GetBookmark() const { return Bookmark(); }
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark&) {}
  bool BookmarkValid(const TBookmark& bookmark) const;
  // Negative, zero or positive by view order; empty bookmarks sort first.
  Integer CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

  // ---- Filters
  const String& Filter() const { return FFilterText; }
  void SetFilter(const String& value);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool value);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions value);
  // Find* move through the records that pass the filter, whether or not
  // Filtered is on; Found tells whether the last one moved.
  bool FindFirst();
  bool FindLast();
  bool FindNext();
  bool FindPrior();
  bool Found() const { return FFound; }

  // ---- Controls
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }
  bool AutoCalcFields() const { return FAutoCalcFields; }
  void SetAutoCalcFields(bool value) { FAutoCalcFields = value; }
  // The data source this data set takes parameters or master values from.
  virtual TDataSource* DataSource() const { return nullptr; }
  // True when the data source leads, through its data set's links, to this one.
  bool IsLinkedTo(TDataSource* dataSource) const;
  TDataSetDesigner* Designer() const { return FDesigner; }
  // Sends a data event to the data sources, the designer and the fields.
  void DataEvent(TDataEvent event, std::intptr_t info = 0);

  // ---- The window of records the data links see
  Integer BufferCount() const { return FBufferCount; }
  Integer WindowRecordCount() const;
  Integer ActiveRecord() const { return FActiveRecord; }
  // Makes a window row the one fields read (for drawing rows); data links
  // restore it afterwards.
  void SetActiveRecord(Integer row);
  // The window row of the current record.
  Integer CurrentRow() const;
  // Recomputes the window size from the data links' buffer counts.
  void UpdateBufferCount();

  // ---- For fields, links and descendants
  // The stored value of a field in the record fields read now.
  const TVariant& FieldData(const TField* field) const;
  void SetFieldData(TField* field, const TVariant& value);
  TVariant OldFieldData(const TField* field) const;
  void AddDataSource(TDataSource* source);
  void RemoveDataSource(TDataSource* source);
  void AddField(TField* field);
  void RemoveField(TField* field);
  void SetDesigner(TDataSetDesigner* designer) { FDesigner = designer; }
  const std::vector<TDataSource*>& DataSources() const { return FDataSources; }
  // Refreshes the cached lookup lists of the lookup fields.
  void RefreshLookupLists();

  // ---- Events
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent BeforeRefresh, AfterRefresh, OnCalcFields, OnNewRecord;
  TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;
  TFilterRecordEvent OnFilterRecord;

  // ---- Streaming
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Loaded() override;

 protected:
  // ---- What descendants provide
  // Opens the source: describes the field definitions (InternalInitFieldDefs)
  // and adds the records (AddFetchedRecord).
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  // Fills FieldDefs from the source.
  virtual void InternalInitFieldDefs() = 0;
  // Applies a posted record (inserted when oldRecord is null); may update
  // newRecord (generated keys).
  virtual void InternalPost(TRecordData& newRecord, const TRecordData* oldRecord) {}
  virtual void InternalDelete(const TRecordData& record) {}
  // Fetches every record again (the default keeps the records).
  virtual void InternalRefresh() {}
  // Whether a record belongs to the view apart from the filter (a detail
  // set's master range).
  virtual bool RecordInRange(const TRecordData& record) const { return true; }
  // A new record's initial values (before OnNewRecord).
  virtual void InitRecord(TRecordData& record);
  virtual void DoOnNewRecord();

  // ---- Record store
  // Appends a record of fetched values (one per field definition).
  TRecordData* AddFetchedRecord(std::vector<TVariant> values);
  // Removes a record from the store (and the view) without applying anything.
  void DropRecord(TRecordData* record);
  void ClearRecords();
  void ReserveRecords(std::size_t count) { FRecords.reserve(count); }
  const std::vector<std::unique_ptr<TRecordData>>& Records() const { return FRecords; }
  // The records of the view, in order.
  const std::vector<TRecordData*>& View() const { return FView; }
  // The record under the cursor (nullptr when the view is empty).
  TRecordData* CurrentRecord() const;
  // Sort order of the view: "Name;City DESC" ("" keeps the fetch order).
  void SetSortFields(const String& fields);
  const String& SortFields() const { return FSortFields; }
  // Rebuilds the view after the range, filter or order changed, keeping
  // the current record when it stays visible, and tells the links.
  void RangeChanged();
  // Opens or closes the data set's own fields etc. as Open does.
  void CheckActive() const;
  void CheckInactive() const;
  void SetState(TDataSetState value);
  void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& errorEvent);
  bool FStreamedActive = false;

 private:
  friend class TField;
  friend class TDataLink;
  friend class TDataSetDesigner;
  struct TSortKey {
    Integer Slot;
    bool Descending;
    bool CaseInsensitive;
  };

  void OpenCursor();
  void CloseCursor();
  void BindFields(bool binding);
  void CheckFieldCompatibility(TField* field, TFieldDef* def) const;
  void CheckRequiredFields();
  void BeginInsertAppend();
  void EndInsertAppend();
  void DoInternalPost();
  void DoInternalDelete();
  void RebuildView();
  bool PassesFilter(TRecordData& record);
  bool HasFilterCondition() const;
  void SortView();
  void InsertIntoView(TRecordData* record);
  bool RecordLess(const TRecordData* a, const TRecordData* b) const;
  std::vector<TSortKey> BuildSortKeys() const;
  void CalculateRecord(TRecordData& record);
  bool HasCalcFields() const { return FCalcFieldCount > 0; }
  // Positions the cursor on a view index and moves the window as little as
  // possible; returns how far the window moved (for scroll events).
  Integer SetCurrent(Integer viewIndex, bool keepRow);
  void FillWindow();
  TRecordData* WindowRecord(Integer row) const;
  TRecordData* ActiveRecordData() const;
  Integer FindRecordInView(const TRecordData* record) const;
  Integer FindRecordIdInView(Int64 id) const;
  bool MatchRecord(const TRecordData& record, const std::vector<TField*>& fields,
                   const std::vector<TVariant>& values, TLocateOptions options);
  Integer LocateIndex(const String& keyFields, const std::vector<TVariant>& keyValues,
                      TLocateOptions options);
  void NotifyLinks(TDataEvent event, std::intptr_t info);
  void FindRecord(bool restart, bool goForward);

  TDataSetState FState = dsInactive;
  TFields FFields;
  TFields FAggFields;
  TFieldDefs* FFieldDefs;
  std::vector<TDataSource*> FDataSources;
  TDataSetDesigner* FDesigner = nullptr;
  bool FDefaultFields = false;
  bool FObjectView = false;
  bool FAutoCalcFields = true;
  bool FModified = false;
  bool FBOF = true;
  bool FEOF = true;
  bool FFound = false;
  Integer FDisableCount = 0;
  TDataSetState FDisableState = dsInactive;
  TDataEvent FEnableEvent = deDataSetChange;
  bool FEnablePending = false;

  // Record store and view.
  std::vector<std::unique_ptr<TRecordData>> FRecords;
  std::vector<TRecordData*> FView;
  Int64 FNextRecordId = 1;
  Integer FDataSlotCount = 0;
  Integer FCalcFieldCount = 0;
  Integer FCurrent = -1;  // view index of the current record
  std::unique_ptr<TRecordData> FEditBuffer;
  Integer FInsertIndex = 0;  // view index where an insert goes
  // The record that fields read while calculating or filtering.
  TRecordData* FCalcRecord = nullptr;
  TDataSetState FSavedState = dsInactive;

  // The window of records for data links.
  Integer FBufferCount = 1;
  Integer FFirstRecord = 0;  // view index of window row 0
  Integer FActiveRecord = 0;
  std::vector<TRecordData*> FWindow;

  // Filters and order.
  String FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  std::unique_ptr<TFilterExpression> FFilterExpr;
  String FSortFields;
};

// Brackets structural changes of a data set (adding, removing or moving
// fields) and hears its data events; the fields editor derives from it.
class TDataSetDesigner : public TObject {
  DECLARE_CLASS(TDataSetDesigner, TObject)
 public:
  explicit TDataSetDesigner(TDataSet* dataSet);
  ~TDataSetDesigner() override;
  TDataSet* DataSet() const { return FDataSet; }
  // Closes the data set for the change; EndDesign opens it again when it
  // was open, with the fields bound anew.
  void BeginDesign();
  void EndDesign();
  virtual void DataEvent(TDataEvent event, std::intptr_t info) {}

 private:
  TDataSet* FDataSet;
  bool FSaveActive = false;
  Integer FDesignCount = 0;
};

// A connection to a database that data sets use (the common part of the
// SQL connection components).
class TCustomConnection : public TComponent {
  DECLARE_CLASS(TCustomConnection, TComponent)
 public:
  explicit TCustomConnection(TComponent* owner);
  ~TCustomConnection() override;
  void Open();
  void Close();
  bool Connected() const { return GetConnected(); }
  void SetConnected(bool value);
  bool LoginPrompt() const { return FLoginPrompt; }
  void SetLoginPrompt(bool value) { FLoginPrompt = value; }
  // The data sets that use this connection.
  Integer DataSetCount() const { return static_cast<Integer>(FDataSets.size()); }
  TDataSet* DataSets(Integer index) const { return FDataSets.at(static_cast<std::size_t>(index)); }
  void RegisterClient(TDataSet* dataSet);
  void UnRegisterClient(TDataSet* dataSet);

  TNotifyEvent AfterConnect, AfterDisconnect, BeforeConnect, BeforeDisconnect;

  void Loaded() override;

 protected:
  virtual bool GetConnected() const = 0;
  virtual void DoConnect() = 0;
  virtual void DoDisconnect() = 0;
  // Closes the data sets that use this connection (before disconnecting).
  virtual void CloseDataSets();
  bool FStreamedConnected = false;

 private:
  bool FLoginPrompt = true;
  std::vector<TDataSet*> FDataSets;
};

// Helpers of the data-access tests: an in-memory data set over a table
// the test describes (it applies posts and deletes to that table, so a
// refresh shows what was "stored"), a root module that streams its
// components, data links that record what they hear, and the streaming
// round trip through the text form.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/db/DBErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldTypes.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"

struct TTestColumn {
  String Name;
  TFieldType Type;
  Integer Size = 0;
  bool Required = false;
};

// A data set whose "database" is a table in memory.
class TMemDataSet : public TDataSet {
  DECLARE_CLASS(TMemDataSet, TDataSet)
 public:
  explicit TMemDataSet(TComponent* owner) : TDataSet(owner) {}

  std::vector<TTestColumn> Columns;
  std::vector<std::vector<TVariant>> Table;
  std::vector<String> Log;  // "post-insert", "post-edit", "delete" as applied
  bool FailNextPost = false;
  bool ReadOnlySet = false;
  // Rows of the table whose first column equals this value form the range.
  TVariant RangeKey;
  bool UseRange = false;

  bool CanModify() const override { return !ReadOnlySet; }
  void SetRange(const TVariant& key) {
    RangeKey = key;
    UseRange = true;
    RangeChanged();
  }
  void SetSort(const String& fields) { SetSortFields(fields); }

 protected:
  void InternalInitFieldDefs() override {
    FieldDefs().Clear();
    for (const TTestColumn& c : Columns) FieldDefs().Add(c.Name, c.Type, c.Size, c.Required);
  }
  void InternalOpen() override {
    InternalInitFieldDefs();
    for (const auto& row : Table) AddFetchedRecord(row);
  }
  void InternalRefresh() override {
    ClearRecords();
    for (const auto& row : Table) AddFetchedRecord(row);
  }
  void InternalPost(TRecordData& rec, const TRecordData* old) override {
    if (FailNextPost) {
      FailNextPost = false;
      throw EDatabaseError("post refused");
    }
    std::vector<TVariant> row(rec.Values.begin(), rec.Values.begin() + Integer(Columns.size()));
    if (old) {
      for (auto& r : Table)
        if (r[0] == old->Values[0]) r = row;
      Log.push_back("post-edit");
    } else {
      Table.push_back(row);
      Log.push_back("post-insert");
    }
  }
  void InternalDelete(const TRecordData& rec) override {
    for (auto it = Table.begin(); it != Table.end(); ++it)
      if ((*it)[0] == rec.Values[0]) {
        Table.erase(it);
        break;
      }
    Log.push_back("delete");
  }
  bool RecordInRange(const TRecordData& rec) const override {
    return !UseRange || VarCompareValue(rec.Values[1], RangeKey) == vrEqual;
  }
};

// A root that writes its components that have no parent of their own, as
// a form or data module does.
class TTestModule : public TComponent {
  DECLARE_CLASS(TTestModule, TComponent)
 public:
  explicit TTestModule(TComponent* owner) : TComponent(owner) {}
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    for (TComponent* c : ComponentList())
      if (!c->HasParent()) proc(c);
  }
  // Published handlers for events read from form text.
  void Table1CalcFields(TDataSet* dataSet);
  void Table1AfterScroll(TDataSet* dataSet) { ++Scrolls; }
  Integer Scrolls = 0;
};

void RegisterDBTestClasses();

// A data link that writes what it hears into a log.
class TLogLink : public TDataLink {
 public:
  std::vector<String> Log;
  Integer LastScroll = 0;

 protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(Integer distance) override {
    LastScroll = distance;
    Log.push_back("scrolled " + std::to_string(distance));
  }
  void EditingChanged() override { Log.push_back(Editing() ? "editing" : "not editing"); }
  void RecordChanged(TField* field) override {
    Log.push_back(field ? "record " + field->FieldName() : String("record"));
  }
  void UpdateData() override { Log.push_back("update"); }
  void CheckBrowseMode() override { Log.push_back("browse"); }
};

// Text form <-> live components.
String StreamToText(TComponent* root);
void ReadFromText(const String& text, TComponent* root);

// People(ID, Dept, Name, Salary) with five rows; Depts(ID, Title).
void FillPeople(TMemDataSet& ds);
void FillDepts(TMemDataSet& ds);

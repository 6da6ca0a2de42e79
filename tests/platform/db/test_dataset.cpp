// TDataSet: states, navigation, editing, events, calculated and lookup
// fields, filters, bookmarks, searching and the data links.
#include <gtest/gtest.h>

#include "platform/db/DBConsts.h"
#include "tests/platform/db/DBTestSupport.h"

namespace {

// Each test starts with People filled by FillPeople in SetUp. Module is declared before People, so
// it already exists when People is constructed with it as owner.
class DataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDBTestClasses();
    FillPeople(People);
  }
  TTestModule Module{nullptr};
  TMemDataSet& People = *new TMemDataSet(&Module);

  // Walks the visible records from First to Eof and then returns to the record that was current,
  // if its bookmark is non-empty and still valid. It returns ids in view order, so filters, ranges
  // and sorts all show up in the result.
  std::vector<Integer> VisibleIds() {
    std::vector<Integer> ids;
    TBookmark mark = People.Bookmark();
    for (People.First(); !People.Eof(); People.Next()) ids.push_back(People.FieldByName("ID")->AsInteger());
    if (!mark.empty() && People.BookmarkValid(mark)) People.GotoBookmark(mark);
    return ids;
  }
};

// Records the events of a data set in order.
class TEventLog : public TComponent {
  DECLARE_CLASS(TEventLog, TComponent)
 public:
  explicit TEventLog(TComponent* owner) : TComponent(owner) {}
  std::vector<String> Log;
  // Installs every dataset event handler on ds, each appending its own name to Log. Tests call it
  // after setup steps whose events they don't want recorded.
  void Hook(TDataSet& ds) {
    ds.BeforeOpen.SetMethod(MakeMethod<&TEventLog::BeforeOpen>(this));
    ds.AfterOpen.SetMethod(MakeMethod<&TEventLog::AfterOpen>(this));
    ds.BeforeClose.SetMethod(MakeMethod<&TEventLog::BeforeClose>(this));
    ds.AfterClose.SetMethod(MakeMethod<&TEventLog::AfterClose>(this));
    ds.BeforeScroll.SetMethod(MakeMethod<&TEventLog::BeforeScroll>(this));
    ds.AfterScroll.SetMethod(MakeMethod<&TEventLog::AfterScroll>(this));
    ds.BeforeEdit.SetMethod(MakeMethod<&TEventLog::BeforeEdit>(this));
    ds.AfterEdit.SetMethod(MakeMethod<&TEventLog::AfterEdit>(this));
    ds.BeforeInsert.SetMethod(MakeMethod<&TEventLog::BeforeInsert>(this));
    ds.AfterInsert.SetMethod(MakeMethod<&TEventLog::AfterInsert>(this));
    ds.BeforePost.SetMethod(MakeMethod<&TEventLog::BeforePost>(this));
    ds.AfterPost.SetMethod(MakeMethod<&TEventLog::AfterPost>(this));
    ds.BeforeCancel.SetMethod(MakeMethod<&TEventLog::BeforeCancel>(this));
    ds.AfterCancel.SetMethod(MakeMethod<&TEventLog::AfterCancel>(this));
    ds.BeforeDelete.SetMethod(MakeMethod<&TEventLog::BeforeDelete>(this));
    ds.AfterDelete.SetMethod(MakeMethod<&TEventLog::AfterDelete>(this));
    ds.OnNewRecord.SetMethod(MakeMethod<&TEventLog::NewRecord>(this));
  }
  void BeforeOpen(TDataSet*) { Log.push_back("BeforeOpen"); }
  void AfterOpen(TDataSet*) { Log.push_back("AfterOpen"); }
  void BeforeClose(TDataSet*) { Log.push_back("BeforeClose"); }
  void AfterClose(TDataSet*) { Log.push_back("AfterClose"); }
  void BeforeScroll(TDataSet*) { Log.push_back("BeforeScroll"); }
  void AfterScroll(TDataSet*) { Log.push_back("AfterScroll"); }
  void BeforeEdit(TDataSet*) { Log.push_back("BeforeEdit"); }
  void AfterEdit(TDataSet*) { Log.push_back("AfterEdit"); }
  void BeforeInsert(TDataSet*) { Log.push_back("BeforeInsert"); }
  void AfterInsert(TDataSet*) { Log.push_back("AfterInsert"); }
  void BeforePost(TDataSet*) { Log.push_back("BeforePost"); }
  void AfterPost(TDataSet*) { Log.push_back("AfterPost"); }
  void BeforeCancel(TDataSet*) { Log.push_back("BeforeCancel"); }
  void AfterCancel(TDataSet*) { Log.push_back("AfterCancel"); }
  void BeforeDelete(TDataSet*) { Log.push_back("BeforeDelete"); }
  void AfterDelete(TDataSet*) { Log.push_back("AfterDelete"); }
  // Besides logging, it sets Dept to 99 on each new record, which the insert test reads back.
  void NewRecord(TDataSet* ds) {
    Log.push_back("NewRecord");
    ds->FieldByName("Dept")->SetAsInteger(99);
  }
  // Bonus is Salary / 10 and is left unset when Salary is null. Calcs counts the calls.
  void CalcFields(TDataSet* ds) {
    ++Calcs;
    TField* bonus = ds->FieldByName("Bonus");
    if (!ds->FieldByName("Salary")->IsNull()) bonus->SetAsFloat(ds->FieldByName("Salary")->AsFloat() / 10);
  }
  // Accepts only records with Salary of 1000 or more.
  void FilterHigh(TDataSet* ds, bool& accept) { accept = ds->FieldByName("Salary")->AsFloat() >= 1000; }
  // Logs the error and retries only once: RetryOnError is cleared after use, so the next failure
  // aborts.
  void PostError(TDataSet*, EDatabaseError* e, TDataAction& action) {
    Log.push_back("PostError " + e->Message());
    action = RetryOnError ? daRetry : daAbort;
    RetryOnError = false;
  }
  bool RetryOnError = false;
  Integer Calcs = 0;
};

IMPLEMENT_CLASS(TEventLog) {}

TEST_F(DataSetTest, OpensAndClosesThroughItsStatesWithTheEventsInOrder) {
  TEventLog log(nullptr);
  log.Hook(People);
  EXPECT_EQ(People.State(), dsInactive);
  People.Open();
  EXPECT_EQ(People.State(), dsBrowse);
  // Without persistent fields, Open makes four default fields from the definitions, and the data
  // set owns them.
  EXPECT_EQ(People.FieldCount(), 4) << "default fields from the definitions";
  EXPECT_TRUE(People.DefaultFields());
  EXPECT_EQ(People.FieldByName("Name")->ClassName(), "TStringField");
  EXPECT_EQ(People.FieldByName("Name")->Owner(), &People);
  People.Close();
  EXPECT_EQ(People.State(), dsInactive);
  // Default fields are destroyed on Close, so the count drops to 0.
  EXPECT_EQ(People.FieldCount(), 0) << "default fields go with the cursor";
  // Open also sends AfterScroll, because it positions the cursor on the first record.
  EXPECT_EQ(log.Log, (std::vector<String>{"BeforeOpen", "AfterOpen", "AfterScroll", "BeforeClose", "AfterClose"}));
}

TEST_F(DataSetTest, NavigatesWithFirstNextPriorLastMoveByAndRecNo) {
  People.Open();
  struct Step {
    const char* Op;
    Integer Arg;
    Integer RecNo;
    bool Bof, Eof;
    Integer Moved;
  };
  // Each row gives the operation, its argument, then the expected RecNo, Bof, Eof and the count
  // MoveBy returns. For example, from record 4 MoveBy(5) moves only 1, to record 5, and sets Eof;
  // MoveBy(−9) from record 4 moves −3 and sets Bof. First and Last report a move of 0.
  const Step steps[] = {
      {"First", 0, 1, true, false, 0},  {"Next", 0, 2, false, false, 1}, {"MoveBy", 2, 4, false, false, 2},
      {"MoveBy", 5, 5, false, true, 1}, {"Next", 0, 5, false, true, 0},  {"Prior", 0, 4, false, false, -1},
      {"MoveBy", -9, 1, true, false, -3}, {"Prior", 0, 1, true, false, 0}, {"Last", 0, 5, false, true, 0},
      {"RecNo", 3, 3, false, false, 0},
  };
  for (const Step& s : steps) {
    Integer moved = 0;
    String op = s.Op;
    if (op == "First") People.First();
    else if (op == "Next") moved = People.MoveBy(1);
    else if (op == "Prior") moved = People.MoveBy(-1);
    else if (op == "MoveBy") moved = People.MoveBy(s.Arg);
    else if (op == "Last") People.Last();
    else People.SetRecNo(s.Arg);
    SCOPED_TRACE(op + " " + std::to_string(s.Arg));
    EXPECT_EQ(People.RecNo(), s.RecNo);
    EXPECT_EQ(People.Bof(), s.Bof);
    EXPECT_EQ(People.Eof(), s.Eof);
    EXPECT_EQ(moved, s.Moved);
    // IDs equal their positions 1 to 5, so the ID confirms the record that is current.
    EXPECT_EQ(People.FieldByName("ID")->AsInteger(), s.RecNo);
  }
  EXPECT_EQ(People.RecordCount(), 5);
}

TEST_F(DataSetTest, AnEmptyDataSetIsAtBothEnds) {
  // The rows are cleared before Open, so the data set opens with no records.
  People.Table.clear();
  People.Open();
  EXPECT_TRUE(People.IsEmpty());
  EXPECT_TRUE(People.Bof());
  EXPECT_TRUE(People.Eof());
  EXPECT_TRUE(People.FieldByName("Name")->IsNull());
  EXPECT_THROW(People.Delete(), EDatabaseError);
  // On an empty data set, Edit switches to insert instead.
  People.Edit();
  EXPECT_EQ(People.State(), dsInsert) << "editing an empty data set inserts";
}

TEST_F(DataSetTest, EditAndPostStoreTheValueAndApplyItOnce) {
  TEventLog log(nullptr);
  People.Open();
  People.SetRecNo(2);
  // Hooked after SetRecNo so that the scroll events from that move are not logged.
  log.Hook(People);
  People.Edit();
  EXPECT_EQ(People.State(), dsEdit);
  People.FieldByName("Name")->SetAsString("Robert");
  EXPECT_TRUE(People.Modified());
  EXPECT_EQ(People.FieldByName("Name")->OldValue().AsString(), "Bob");
  People.Post();
  EXPECT_EQ(People.State(), dsBrowse);
  EXPECT_EQ(People.FieldByName("Name")->AsString(), "Robert");
  // Table[1][2] is the second row's Name column. People.Log shows the record was written once, as
  // a single edit.
  EXPECT_EQ(People.Table[1][2].AsString(), "Robert");
  EXPECT_EQ(People.Log, std::vector<String>{"post-edit"});
  EXPECT_EQ(log.Log, (std::vector<String>{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
}

TEST_F(DataSetTest, CancelDropsTheEditAndMovingPostsIt) {
  People.Open();
  People.Edit();
  People.FieldByName("Name")->SetAsString("Zed");
  // Cancel puts back Ann and writes nothing to the table.
  People.Cancel();
  EXPECT_EQ(People.FieldByName("Name")->AsString(), "Ann");
  EXPECT_TRUE(People.Log.empty());

  People.Edit();
  People.FieldByName("Name")->SetAsString("Zed");
  // Moving with an edit pending posts it first, which is why the log shows one write and Zed is
  // still there after Prior.
  People.Next();
  EXPECT_EQ(People.Log, std::vector<String>{"post-edit"}) << "navigation posts a pending edit";
  People.Prior();
  EXPECT_EQ(People.FieldByName("Name")->AsString(), "Zed");
}

TEST_F(DataSetTest, InsertAndAppendPlaceTheNewRecordAndRunOnNewRecord) {
  TEventLog log(nullptr);
  People.Open();
  People.SetRecNo(3);
  log.Hook(People);
  // Insert on record 3 places the new record before it. After Post it stays at RecNo 3, with ids
  // 1, 2, 6, 3, 4, 5.
  People.Insert();
  EXPECT_EQ(People.State(), dsInsert);
  EXPECT_EQ(People.FieldByName("Dept")->AsInteger(), 99) << "set by OnNewRecord";
  // The Dept value set in OnNewRecord does not mark the record modified.
  EXPECT_FALSE(People.Modified()) << "OnNewRecord's values do not count as changes";
  People.FieldByName("ID")->SetAsInteger(6);
  People.FieldByName("Name")->SetAsString("Fay");
  People.Post();
  EXPECT_EQ(People.RecNo(), 3) << "inserted before the current record";
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{1, 2, 6, 3, 4, 5}));

  // Append always adds at the end, so the new record is the 7th.
  People.Append();
  People.FieldByName("ID")->SetAsInteger(7);
  People.Post();
  EXPECT_EQ(People.RecNo(), 7);
  EXPECT_EQ(People.Table.size(), 7u);
  // Inserting sends its events in this order: BeforeInsert, BeforeScroll, NewRecord, AfterInsert,
  // AfterScroll.
  EXPECT_EQ(log.Log[0], "BeforeInsert");
  EXPECT_EQ(log.Log[1], "BeforeScroll");
  EXPECT_EQ(log.Log[2], "NewRecord");
  EXPECT_EQ(log.Log[3], "AfterInsert");
  EXPECT_EQ(log.Log[4], "AfterScroll");
}

TEST_F(DataSetTest, AnInsertWithoutChangesIsCancelledByNavigation) {
  People.Open();
  People.Insert();
  // The new record has no changes, so Next drops it instead of posting: still 5 records and no
  // writes.
  People.Next();
  EXPECT_EQ(People.RecordCount(), 5);
  EXPECT_TRUE(People.Log.empty());
}

TEST_F(DataSetTest, DeleteRemovesTheRecordAndKeepsThePosition) {
  People.Open();
  People.SetRecNo(2);
  // After deleting record 2, the record that followed it (ID 3) becomes current.
  People.Delete();
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 3);
  EXPECT_EQ(People.RecordCount(), 4);
  People.Last();
  // Deleting the last record makes the new last one (ID 4) current; 5 − 2 = 3 rows remain.
  People.Delete();
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 4) << "the last one deleted: the new last is current";
  EXPECT_EQ(People.Table.size(), 3u);
}

TEST_F(DataSetTest, ModificationsAreCheckedBeforeTheyReachTheRecord) {
  // Column 2 is Name; it must be required before Open so the field picks the setting up.
  People.Columns[2].Required = true;
  People.Open();
  // Not in edit mode.
  EXPECT_THROW(People.FieldByName("Name")->SetAsString("x"), EDatabaseError);
  // Required.
  People.Append();
  People.FieldByName("ID")->SetAsInteger(9);
  try {
    People.Post();
    FAIL() << "a required field without a value must not post";
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Name' must have a value");
  }
  // Cancel leaves insert state after the refused Post.
  People.Cancel();
  // Read-only field.
  People.FieldByName("ID")->SetReadOnly(true);
  People.Edit();
  EXPECT_THROW(People.FieldByName("ID")->SetAsInteger(42), EDatabaseError);
  People.Cancel();
  // Read-only data set.
  People.ReadOnlySet = true;
  try {
    People.Edit();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Cannot modify a read-only dataset");
  }
  // Post outside edit mode.
  EXPECT_THROW(People.Post(), EDatabaseError);
}

TEST_F(DataSetTest, PostErrorsReachOnPostErrorWhichMayRetryOrAbort) {
  TEventLog log(nullptr);
  People.Open();
  People.OnPostError.SetMethod(MakeMethod<&TEventLog::PostError>(&log));
  People.Edit();
  People.FieldByName("Name")->SetAsString("Retry");
  // FailNextPost makes the next post fail with "post refused". The first failure is retried and
  // succeeds, so Retry is stored. The second failure aborts with EAbort and leaves the record in
  // edit state.
  People.FailNextPost = true;
  log.RetryOnError = true;
  People.Post();
  EXPECT_EQ(People.Table[0][2].AsString(), "Retry");
  People.Edit();
  People.FieldByName("Name")->SetAsString("Abort");
  People.FailNextPost = true;
  EXPECT_THROW(People.Post(), EAbort);
  EXPECT_EQ(People.State(), dsEdit) << "a failed post stays in edit mode";
  EXPECT_EQ(log.Log, (std::vector<String>{"PostError post refused", "PostError post refused"}));
}

TEST_F(DataSetTest, CalculatedFieldsFollowTheRecordAndItsChanges) {
  TEventLog log(nullptr);
  // Persistent fields: ID, Salary and the calculated Bonus. Name is not created, so only these
  // three exist once the data set is open.
  auto* id = new TIntegerField(&Module);
  id->SetFieldName("ID");
  id->SetDataSet(&People);
  auto* salary = new TFloatField(&Module);
  salary->SetFieldName("Salary");
  salary->SetDataSet(&People);
  auto* bonus = new TFloatField(&Module);
  bonus->SetFieldName("Bonus");
  bonus->SetFieldKind(fkCalculated);
  bonus->SetDataSet(&People);
  People.OnCalcFields.SetMethod(MakeMethod<&TEventLog::CalcFields>(&log));
  People.Open();
  EXPECT_FALSE(People.DefaultFields());
  EXPECT_EQ(People.FieldCount(), 3);
  EXPECT_EQ(People.FindField("Name"), nullptr) << "only the persistent fields";
  // Salary 1000 gives Bonus 100, 1500 gives 150, and the third record's null salary leaves Bonus
  // null.
  EXPECT_DOUBLE_EQ(bonus->AsFloat(), 100.0);
  People.Next();
  EXPECT_DOUBLE_EQ(bonus->AsFloat(), 150.0);
  People.Next();
  EXPECT_TRUE(bonus->IsNull());
  People.Edit();
  salary->SetAsFloat(400);
  EXPECT_DOUBLE_EQ(bonus->AsFloat(), 40.0) << "recalculated when a field changes";
  // With AutoCalcFields off, changing Salary to 500 does not recalculate Bonus. Post recalculates
  // it: 500 / 10 = 50.
  People.SetAutoCalcFields(false);
  salary->SetAsFloat(500);
  EXPECT_DOUBLE_EQ(bonus->AsFloat(), 40.0) << "AutoCalcFields off: no recalculation on change";
  People.Post();
  EXPECT_DOUBLE_EQ(bonus->AsFloat(), 50.0) << "calculated again after the post";
  // Assigning to a calculated field throws.
  EXPECT_THROW(bonus->SetAsFloat(1), EDatabaseError) << "calculated fields are not edited";
  People.Cancel();
}

TEST_F(DataSetTest, LookupFieldsShowTheLookedUpValueWithOrWithoutCache) {
  auto& depts = *new TMemDataSet(&Module);
  FillDepts(depts);
  // Runs the same checks with and without the lookup cache. Each pass destroys the fields and
  // builds them again before Open.
  for (bool cache : {false, true}) {
    SCOPED_TRACE(cache ? "cached" : "not cached");
    People.Close();
    People.DestroyFields();
    for (const char* n : {"ID", "Dept", "Name"}) {
      // DefaultFieldClass picks the field class for the type, and NewComponent creates it under
      // Module.
      auto* field = static_cast<TField*>(DefaultFieldClass(String(n) == "Name" ? ftString : ftInteger)->NewComponent(&Module));
      field->SetFieldName(n);
      field->SetDataSet(&People);
    }
    auto* title = new TStringField(&Module);
    title->SetFieldName("DeptTitle");
    title->SetFieldKind(fkLookup);
    title->SetLookupDataSet(&depts);
    title->SetKeyFields(u"Dept");
    title->SetLookupKeyFields(u"ID");
    title->SetLookupResultField(u"Title");
    title->SetLookupCache(cache);
    title->SetDataSet(&People);
    People.Open();
    // Opening People also opens the lookup data set.
    EXPECT_TRUE(depts.Active()) << "the lookup data set opens with the data set";
    std::vector<String> titles;
    for (People.First(); !People.Eof(); People.Next()) titles.push_back(title->AsString());
    EXPECT_EQ(titles, (std::vector<String>{"Sales", "Support", "Sales", "Research", "Support"}));
    // Choosing a looked-up value sets the key field.
    People.First();
    People.Edit();
    // Setting the lookup field to a title looks that title up and writes its key, 30, into Dept.
    title->SetAsString("Research");
    EXPECT_EQ(People.FieldByName("Dept")->AsInteger(), 30);
    People.Post();
    EXPECT_EQ(title->AsString(), "Research");
    People.Close();
    while (People.FieldCount()) delete People.Fields()[0];
    // Refills People so the next pass starts from the same records.
    FillPeople(People);
  }
  // A lookup field with no lookup data set or keys makes Open throw.
  EXPECT_THROW(
      {
        auto* bad = new TStringField(&Module);
        bad->SetFieldName("Bad");
        bad->SetFieldKind(fkLookup);
        bad->SetDataSet(&People);
        People.Open();
      },
      EDatabaseError)
      << "incomplete lookup information";
}

TEST_F(DataSetTest, FilterExpressionsAndOnFilterRecordSelectRecords) {
  People.Open();
  struct Case {
    const char* Filter;
    TFilterOptions Options;
    std::vector<Integer> Ids;
  };
  // Each case is a filter, its options and the ids it should leave visible. "= null" works like
  // "is null". 'E*' matches lowercase eve only with foCaseInsensitive. With foNoPartialCompare the
  // asterisk is taken literally. "<> null or Dept = 10" admits all five records.
  const Case cases[] = {
      {"Dept = 10", {}, {1, 3}},
      {"Salary > 1000 and Dept <> 30", {}, {2}},
      {"Salary is null", {}, {3}},
      {"Salary = null", {}, {3}},
      {"Salary <> null or Dept = 10", {}, {1, 2, 3, 4, 5}},
      {"Name = 'E*'", {}, {}},
      {"Name = 'E*'", {foCaseInsensitive}, {5}},
      {"Name = 'A*'", {foNoPartialCompare}, {}},
      {"Name like '%e%'", {}, {4, 5}},
      {"not (Dept in (10, 20))", {}, {4}},
      {"Salary * 2 >= 3000", {}, {2, 4}},
      {"upper(Name) = 'EVE'", {}, {5}},
      {"(Dept = 20 or Dept = 30) and Name <> 'Bob'", {}, {4, 5}},
      {"[Name] = 'Cid'", {}, {3}},
  };
  // Filtering is turned on once; each SetFilter below changes the view at once.
  People.SetFiltered(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Filter);
    People.SetFilterOptions(c.Options);
    People.SetFilter(c.Filter);
    EXPECT_EQ(VisibleIds(), c.Ids);
    EXPECT_EQ(People.RecordCount(), Integer(c.Ids.size()));
  }
  // A filter that is incomplete or names an unknown field is rejected when it is set.
  EXPECT_THROW(People.SetFilter("Name = 'Ann' and"), EDatabaseError);
  EXPECT_THROW(People.SetFilter("Nope = 1"), EDatabaseError);

  TEventLog log(nullptr);
  // The expression is cleared and Filtered is switched off and on again, so that OnFilterRecord
  // alone decides: Salary ≥ 1000 gives 1, 2, 4.
  People.SetFilter("");
  People.OnFilterRecord.SetMethod(MakeMethod<&TEventLog::FilterHigh>(&log));
  People.SetFiltered(false);
  People.SetFiltered(true);
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{1, 2, 4}));
  People.SetFiltered(false);
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{1, 2, 3, 4, 5}));
  // Find* follow the filter even while Filtered is off.
  EXPECT_TRUE(People.FindLast());
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 4);
  EXPECT_TRUE(People.FindPrior());
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 2);
  EXPECT_TRUE(People.FindPrior());
  EXPECT_FALSE(People.FindPrior());
  EXPECT_FALSE(People.Found());
}

TEST_F(DataSetTest, APostedRecordThatLeavesTheFilterLeavesTheView) {
  People.Open();
  People.SetFilter("Dept = 10");
  People.SetFiltered(true);
  People.Edit();
  People.FieldByName("Dept")->SetAsInteger(20);
  // The edited record no longer matches Dept = 10, so after Post it leaves the view and the
  // remaining record, ID 3, is current.
  People.Post();
  EXPECT_EQ(People.RecordCount(), 1);
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 3);
}

TEST_F(DataSetTest, BookmarksReturnToTheirRecord) {
  People.Open();
  People.SetRecNo(4);
  TBookmark mark = People.GetBookmark();
  People.First();
  TBookmark first = People.GetBookmark();
  EXPECT_TRUE(People.BookmarkValid(mark));
  // Bookmarks compare by position: the first record's mark is less than record 4's.
  EXPECT_LT(People.CompareBookmarks(first, mark), 0);
  EXPECT_GT(People.CompareBookmarks(mark, first), 0);
  EXPECT_EQ(People.CompareBookmarks(mark, mark), 0);
  People.GotoBookmark(mark);
  EXPECT_EQ(People.FieldByName("ID")->AsInteger(), 4);
  People.Delete();
  // After its record is deleted, the bookmark is invalid, and going to it throws, as does a
  // bookmark that was never issued.
  EXPECT_FALSE(People.BookmarkValid(mark));
  EXPECT_THROW(People.GotoBookmark(mark), EDatabaseError);
  EXPECT_THROW(People.GotoBookmark("junk"), EDatabaseError);
}

TEST_F(DataSetTest, LocateAndLookupFindRecordsByKeyValues) {
  People.Open();
  struct Case {
    const char* Fields;
    std::vector<TVariant> Values;
    TLocateOptions Options;
    // The expected ID after Locate; 0 means not found, in which case the cursor must stay on
    // record 1.
    Integer Id;  // 0: not found
  };
  // Matching is case-sensitive unless loCaseInsensitive is given. A null value matches the null
  // salary. The text "4" matches the integer ID 4. Several fields are separated by semicolons.
  const Case cases[] = {
      {"Name", {TVariant("Cid")}, {}, 3},
      {"Name", {TVariant("cid")}, {}, 0},
      {"Name", {TVariant("cid")}, {loCaseInsensitive}, 3},
      {"Name", {TVariant("D")}, {loPartialKey}, 4},
      {"Name", {TVariant("E")}, {loPartialKey, loCaseInsensitive}, 5},
      {"Dept;Name", {TVariant(20), TVariant("eve")}, {}, 5},
      {"Salary", {TVariant::Null()}, {}, 3},
      {"ID", {TVariant("4")}, {}, 4},
      {"Dept", {TVariant(40)}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fields);
    People.First();
    bool found = People.Locate(c.Fields, c.Values, c.Options);
    EXPECT_EQ(found, c.Id != 0);
    if (found) EXPECT_EQ(People.FieldByName("ID")->AsInteger(), c.Id);
    else EXPECT_EQ(People.RecNo(), 1) << "a failed locate does not move";
  }
  People.First();
  // Lookup returns a value without moving the cursor, and returns null when no record matches.
  // LookupValues returns the result fields in the order named, so index 1 is Dept.
  EXPECT_EQ(People.Lookup("ID", TVariant(4), "Name").AsString(), "Dee");
  EXPECT_EQ(People.RecNo(), 1) << "Lookup does not move";
  EXPECT_TRUE(People.Lookup("ID", TVariant(40), "Name").IsNull());
  EXPECT_EQ(People.LookupValues("ID", {TVariant(2)}, "Name;Dept")[1].AsInteger(), 20);
  EXPECT_THROW(People.Locate("Missing", TVariant(1)), EDatabaseError);
}

TEST_F(DataSetTest, RangesAndSortOrdersShapeTheView) {
  People.Open();
  // The range keeps records whose key equals 20, which gives ids 2 and 5.
  People.SetRange(TVariant(20));
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{2, 5}));
  People.UseRange = false;
  // With UseRange off, sorting by Salary descending gives 4, 2, 1, 5, 3, with the null salary
  // last. "Dept;Name" sorts by Dept, then by Name.
  People.SetSort("Salary DESC");
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{4, 2, 1, 5, 3}));
  People.SetSort("Dept;Name");
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{1, 3, 2, 5, 4}));
  // A changed record moves to its place in the order.
  People.First();
  People.Edit();
  // Dept 40 is higher than every other Dept, so after Post the record moves to the end and becomes
  // RecNo 5.
  People.FieldByName("Dept")->SetAsInteger(40);
  People.Post();
  EXPECT_EQ(People.RecNo(), 5);
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{3, 2, 5, 4, 1}));
}

TEST_F(DataSetTest, DataSourcesAndLinksHearStateAndDataChanges) {
  TDataSource source(nullptr);
  TLogLink link;
  link.SetDataSource(&source);
  source.SetDataSet(&People);
  EXPECT_FALSE(link.Active());
  People.Open();
  EXPECT_TRUE(link.Active());
  EXPECT_EQ(source.State(), dsBrowse);
  link.Log.clear();
  People.Next();
  // The link hears the state, then one scroll, because it has a single buffer.
  EXPECT_EQ(link.Log, (std::vector<String>{"browse", "scrolled 1"})) << "one row: every move scrolls";
  link.Log.clear();
  People.Edit();
  People.FieldByName("Name")->SetAsString("B.");
  People.Post();
  // An edit and post are heard in this order: state to editing, the record, the changed field,
  // update, back to browse, then changed.
  EXPECT_EQ(link.Log, (std::vector<String>{"browse", "editing", "record", "record Name", "update", "browse",
                                           "not editing", "changed"}));
  link.Log.clear();
  // While controls are disabled the link hears nothing. EnableControls then sends one "changed"
  // for both moves.
  People.DisableControls();
  People.Next();
  People.Next();
  EXPECT_TRUE(link.Log.empty()) << "nothing while the controls are disabled";
  People.EnableControls();
  EXPECT_EQ(link.Log, std::vector<String>{"changed"});
  link.Log.clear();
  People.DisableControls();
  // Close is sent even while controls are disabled.
  People.Close();
  EXPECT_EQ(link.Log, std::vector<String>{"inactive"}) << "closing is heard even while disabled";
  People.EnableControls();
  // With the source disabled, its links stay inactive even though People opens.
  source.SetEnabled(false);
  People.Open();
  EXPECT_FALSE(link.Active()) << "a disabled source keeps its links inactive";
  // AutoEdit: a link's Edit puts the data set into edit mode.
  source.SetEnabled(true);
  // AutoEdit is on at this point, so the link's Edit puts People into edit state; once AutoEdit is
  // off, Edit returns false.
  EXPECT_TRUE(link.Edit());
  EXPECT_EQ(People.State(), dsEdit);
  People.Cancel();
  source.SetAutoEdit(false);
  EXPECT_FALSE(link.Edit());
}

TEST_F(DataSetTest, LinksWithSeveralBuffersSeeAWindowAroundTheCurrentRecord) {
  TDataSource source(nullptr);
  source.SetDataSet(&People);
  TLogLink grid;
  grid.SetDataSource(&source);
  // The link sees up to 3 records around the current one. The window starts at record 1 with
  // active row 0.
  grid.SetBufferCount(3);
  People.Open();
  EXPECT_EQ(grid.RecordCount(), 3);
  EXPECT_EQ(grid.ActiveRecord(), 0);
  People.Next();
  People.Next();
  EXPECT_EQ(grid.ActiveRecord(), 2);
  EXPECT_EQ(grid.LastScroll, 0);
  // The active row already sits at the bottom (2), so the third Next shifts the window forward by
  // one instead.
  People.Next();
  EXPECT_EQ(grid.ActiveRecord(), 2);
  EXPECT_EQ(grid.LastScroll, 1) << "the window moved one row forward";
  // Rows of the window read through the fields.
  std::vector<Integer> rows;
  // Setting the active row changes which record the fields read. The saved row is restored so that
  // the data set's current record is unchanged afterwards.
  Integer saved = grid.ActiveRecord();
  for (Integer i = 0; i < grid.RecordCount(); ++i) {
    grid.SetActiveRecord(i);
    rows.push_back(People.FieldByName("ID")->AsInteger());
  }
  grid.SetActiveRecord(saved);
  EXPECT_EQ(rows, (std::vector<Integer>{2, 3, 4}));
  People.First();
  EXPECT_EQ(grid.ActiveRecord(), 0);
  // An inserted record takes the current row; the rows below move down.
  People.Next();
  // Inserting on the second record puts the new empty record in that row and pushes ID 2 down,
  // giving 1, −1, 2.
  People.Insert();
  rows.clear();
  for (Integer i = 0; i < grid.RecordCount(); ++i) {
    grid.SetActiveRecord(i);
    rows.push_back(People.FieldByName("ID")->IsNull() ? -1 : People.FieldByName("ID")->AsInteger());
  }
  grid.SetActiveRecord(1);
  EXPECT_EQ(rows, (std::vector<Integer>{1, -1, 2}));
  People.Cancel();
}

TEST_F(DataSetTest, MasterDataLinksReportMasterChanges) {
  auto& depts = *new TMemDataSet(&Module);
  FillDepts(depts);
  TDataSource source(nullptr);
  source.SetDataSet(&depts);

  // Limits the detail, through SetRange, to the master's current ID each time the master changes,
  // and counts both the changes and the disables.
  class TDetail : public TComponent {
   public:
    explicit TDetail(TMemDataSet& d) : TComponent(nullptr), Detail(d), Link(&d) {
      Link.OnMasterChange.SetMethod(MakeMethod<&TDetail::Changed>(this));
      Link.OnMasterDisable.SetMethod(MakeMethod<&TDetail::Disabled>(this));
    }
    void Changed(TObject*) {
      Detail.SetRange(Link.Fields()[0]->Value());
      ++Changes;
    }
    void Disabled(TObject*) { ++Disables; }
    TMemDataSet& Detail;
    TMasterDataLink Link;
    Integer Changes = 0, Disables = 0;
  } detail(People);
  People.Open();
  // The link is attached while depts is still closed, so the first change comes from depts.Open.
  detail.Link.SetDataSource(&source);
  detail.Link.SetFieldNames("ID");
  depts.Open();
  // Each master move sets the range to its ID, giving the people in that department: 1 and 3, then
  // 2 and 5, then 4.
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{1, 3}));
  depts.Next();
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{2, 5}));
  depts.Last();
  EXPECT_EQ(VisibleIds(), (std::vector<Integer>{4}));
  depts.Close();
  // Closing the master disables the link. Open, Next and Last each count as a change, so at least
  // three.
  EXPECT_GE(detail.Disables, 1);
  EXPECT_GE(detail.Changes, 3);
}

}  // namespace

// The SQL components on a SQLite database file: connections, commands,
// tables, queries, master-detail, lookups, catalog lists, parameters,
// batch updates, files of records and link files.
#include <gtest/gtest.h>

#include "platform/db/ConnectionString.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/db/DBTestSupport.h"
#include "tests/platform/db/SqlTestSupport.h"

namespace {

class AdoSqlite : public ::testing::Test {
 protected:
  void SetUp() override { RegisterDBTestClasses(); }

  TADOTable* Table(const char* name, TComponent* owner = nullptr) {
    auto* t = new TADOTable(owner ? owner : &Owner);
    t->SetConnection(&Db.Connection());
    t->SetTableName(UTF8Decode(name));
    return t;
  }
  TADOQuery* Query(const String& sql) {
    auto* q = new TADOQuery(&Owner);
    q->SetConnection(&Db.Connection());
    q->SQL()->SetText(sql);
    return q;
  }

  TSqliteDb Db;
  TTestModule Owner{nullptr};
};

// The five columns come back in table order, and each one gets a field class that matches its
// column type; the auto-increment key becomes a TAutoIncField.
TEST_F(AdoSqlite, ATableOpensWithFieldsFromTheColumns) {
  TADOTable* t = Table("orders");
  t->Open();
  ASSERT_EQ(t->FieldCount(), 5);
  struct Expect {
    const char* Name;
    const char* Class;
  };
  const Expect expect[] = {{"id", "TAutoIncField"},
                           {"customer_id", "TIntegerField"},
                           {"item", "TStringField"},
                           {"qty", "TIntegerField"},
                           {"price", "TFloatField"}};
  for (Integer i = 0; i < 5; ++i) {
    EXPECT_EQ(t->Fields()[i]->FieldName(), expect[i].Name);
    EXPECT_EQ(t->Fields()[i]->ClassName(), expect[i].Class);
  }
  // The string column keeps its declared size of 40. The auto-increment key is read-only. After
  // Open the cursor is on the first row, so item and price are read from that row.
  EXPECT_EQ(t->FieldByName("item")->Size(), 40);
  EXPECT_TRUE(t->FieldByName("id")->ReadOnly());
  EXPECT_EQ(t->RecordCount(), 5);
  EXPECT_EQ(t->FieldByName("item")->AsString(), "pen");
  EXPECT_DOUBLE_EQ(t->FieldByName("price")->AsFloat(), 1.5);
}

// Locate moves to the row named Bob, and the check below shows that row has id 2. QueryText reads
// straight from the database file, not from the table's own buffer.
TEST_F(AdoSqlite, EditAndPostWriteTheChangeIntoTheDatabaseFile) {
  TADOTable* t = Table("customer");
  t->Open();
  ASSERT_TRUE(t->Locate("name", TVariant("Bob")));
  t->Edit();
  t->FieldByName("city")->SetAsString("Turin");
  t->Post();
  EXPECT_EQ(Db.QueryText("select city from customer where id = 2"), "Turin");
  // Insert and delete reach the file too; the new key comes back.
  TADOTable* o = Table("orders");
  o->Open();
  o->Append();
  o->FieldByName("customer_id")->SetAsInteger(2);
  o->FieldByName("item")->SetAsString("cup");
  o->FieldByName("qty")->SetAsInteger(4);
  o->Post();
  // There were five rows before the append. After Post, the key that the database generated is
  // copied back into the id field, so it reads 6.
  EXPECT_EQ(o->FieldByName("id")->AsInteger(), 6) << "the generated key";
  EXPECT_EQ(Db.QueryText("select item from orders where id = 6"), "cup");
  // First is now the row with id 1. Deleting it brings the count back from 6 to 5.
  o->First();
  o->Delete();
  EXPECT_EQ(Db.QueryText("select count(*) from orders"), "5");
  EXPECT_EQ(Db.QueryText("select count(*) from orders where id = 1"), "0");
}

// The row is deleted through the connection behind the open table, so the table still holds its
// copy of id 1. Post then builds an update that matches no row and raises an error whose text
// includes SRowNotLocated.
TEST_F(AdoSqlite, AChangedRowThatNoLongerExistsIsReported) {
  TADOTable* t = Table("customer");
  t->Open();
  Db.Connection().Execute("delete from customer where id = 1");
  t->Edit();
  t->FieldByName("name")->SetAsString("Annie");
  try {
    t->Post();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_NE(e.Message().find(SRowNotLocated), String::npos);
  }
  // Cancel takes the table out of edit state after the failed Post.
  t->Cancel();
}

// Five joined rows are readable. A change cannot be posted, because it cannot be placed in a
// single base table.
TEST_F(AdoSqlite, AQueryOverAJoinUpdatesNothingItCannotPlace) {
  TADOQuery* q = Query("select c.name, o.item from customer c join orders o on o.customer_id = c.id");
  q->Open();
  EXPECT_EQ(q->RecordCount(), 5);
  q->Edit();
  q->FieldByName("item")->SetAsString("x");
  EXPECT_THROW(q->Post(), EDatabaseError) << "two base tables";
  q->Cancel();
  // A read-only data set refuses edits at once.
  q->Close();
  // The lock type is changed while the query is closed. With ltReadOnly, Edit itself throws,
  // before any field changes.
  q->SetLockType(ltReadOnly);
  q->Open();
  EXPECT_THROW(q->Edit(), EDatabaseError);
}

// The detail's index field customer_id is matched against the master's id. Because MasterSource,
// IndexFieldNames and MasterFields are all set before either table opens, the detail starts out
// limited to the first customer.
TEST_F(AdoSqlite, MasterDetailFollowsTheMastersCurrentRecord) {
  TADOTable* customers = Table("customer");
  TDataSource source(nullptr);
  source.SetDataSet(customers);
  TADOTable* orders = Table("orders");
  orders->SetMasterSource(&source);
  orders->SetIndexFieldNames(u"customer_id");
  orders->SetMasterFields(u"id");
  customers->Open();
  orders->Open();
  // Walks the detail from First to Eof, so it returns only the rows that match the master's
  // current record, in detail order.
  auto items = [&] {
    std::vector<String> r;
    for (orders->First(); !orders->Eof(); orders->Next()) r.push_back(orders->FieldByName("item")->AsString());
    return r;
  };
  EXPECT_EQ(items(), (std::vector<String>{"pen", "ink"}));
  customers->Next();
  EXPECT_EQ(items(), std::vector<String>{"pad"});
  // The last customer is the one with id 3, which is why the appended order below uses 3.
  customers->Last();
  EXPECT_EQ(items(), (std::vector<String>{"pen", "cap"}));
  // A new detail record belongs to the current master once posted.
  orders->Append();
  orders->FieldByName("customer_id")->SetAsInteger(3);
  orders->FieldByName("item")->SetAsString("box");
  orders->Post();
  EXPECT_EQ(items(), (std::vector<String>{"pen", "cap", "box"}));
  customers->Close();
  // With the master closed there is no restriction: the original 5 orders plus the appended one
  // make 6.
  EXPECT_EQ(orders->RecordCount(), 6) << "a closed master shows every detail";
}

// The :id marker is filled from the master field of the same name through the data source. The
// parameter already exists before any Open, because the SQL is parsed when it is set.
TEST_F(AdoSqlite, AQueryTakesItsParametersFromTheMasterAndRunsAgain) {
  TADOTable* customers = Table("customer");
  TDataSource source(nullptr);
  source.SetDataSet(customers);
  TADOQuery* orders = Query("select item from orders where customer_id = :id order by item");
  orders->SetDataSource(&source);
  ASSERT_EQ(orders->Parameters()->Count(), 1);
  customers->Open();
  // RefreshParameters runs after the master opens, so the first customer's id is there to copy.
  orders->RefreshParameters();
  orders->Open();
  // Customer 1 has two orders, and "order by item" puts ink before pen, so the first row reads
  // ink.
  EXPECT_EQ(orders->RecordCount(), 2);
  EXPECT_EQ(orders->FieldByName("item")->AsString(), "ink");
  // Moving the master runs the query again with the new id: customer 2 has one order, pad.
  customers->Next();
  EXPECT_EQ(orders->RecordCount(), 1);
  EXPECT_EQ(orders->FieldByName("item")->AsString(), "pad");
}

TEST_F(AdoSqlite, LookupAndCalculatedFieldsWorkOnSqlData) {
  TADOTable* customers = Table("customer");
  TADOTable* orders = Table("orders");
  // Creates persistent fields, so only these fields exist once the table is open. Every name first
  // gets an integer field, except price, which gets a float field; the id field is then replaced
  // by a TAutoIncField to match the key column.
  for (const char* n : {"id", "customer_id", "qty", "price"}) {
    TField* f = String(n) == "price" ? static_cast<TField*>(new TFloatField(&Owner))
                                     : static_cast<TField*>(new TIntegerField(&Owner));
    if (String(n) == "id") {
      delete f;
      f = new TAutoIncField(&Owner);
    }
    f->SetFieldName(n);
    f->SetDataSet(orders);
  }
  // A lookup field: it takes the row's customer_id, finds it in customers.id, and shows that
  // customer's name.
  auto* who = new TStringField(&Owner);
  who->SetFieldName("who");
  who->SetFieldKind(fkLookup);
  who->SetLookupDataSet(customers);
  who->SetKeyFields(u"customer_id");
  who->SetLookupKeyFields(u"id");
  who->SetLookupResultField(u"name");
  who->SetDataSet(orders);
  auto* total = new TFloatField(&Owner);
  total->SetFieldName("total");
  total->SetFieldKind(fkCalculated);
  total->SetDataSet(orders);
  // A local component whose Calc computes total = qty × price. MakeMethod binds Calc to the stack
  // object calc, which lives until the test ends.
  class TCalc : public TComponent {
   public:
    TCalc() : TComponent(nullptr) {}
    void Calc(TDataSet* ds) {
      ds->FieldByName("total")->SetAsFloat(ds->FieldByName("qty")->AsInteger() * ds->FieldByName("price")->AsFloat());
    }
  } calc;
  orders->OnCalcFields.SetMethod(MakeMethod<&TCalc::Calc>(&calc));
  // First row: qty 2 × price 1.5 = 3.0, and the customer is Ann.
  orders->Open();
  EXPECT_EQ(who->AsString(), "Ann");
  EXPECT_DOUBLE_EQ(total->AsFloat(), 3.0);
  orders->Last();
  EXPECT_EQ(who->AsString(), "Cid");
  EXPECT_DOUBLE_EQ(total->AsFloat(), 6.0);
  // In the last row, total 6.0 became 20.0 with qty 10, so price is 2.0. Changing customer_id to 2
  // updates the lookup to Bob before the record is posted.
  orders->Edit();
  orders->FieldByName("qty")->SetAsInteger(10);
  EXPECT_DOUBLE_EQ(total->AsFloat(), 20.0) << "recalculated as the field changes";
  orders->FieldByName("customer_id")->SetAsInteger(2);
  EXPECT_EQ(who->AsString(), "Bob");
  orders->Post();
  // Only the real columns are written back. The last row has id 5, and its qty is now 10.
  EXPECT_EQ(Db.QueryText("select qty from orders where id = 5"), "10");
}

TEST_F(AdoSqlite, TheCatalogListsTablesFieldsAndIndexes) {
  TStringList list;
  Db.Connection().GetTableNames(&list);
  EXPECT_EQ(list.CommaText(), "customer,note,orders");
  Db.Connection().GetFieldNames("orders", &list);
  EXPECT_EQ(list.CommaText(), "id,customer_id,item,qty,price");
  Db.Connection().GetProcedureNames(&list);
  // GetProcedureNames clears and fills the same list, which ends up empty for this database.
  EXPECT_EQ(list.Count(), 0) << "SQLite has no procedures";
  TADOTable* t = Table("orders");
  // Index names can be read without opening the table. Two are found: the named one and the one
  // behind the primary key.
  t->GetIndexNames(&list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_GE(list.IndexOf("orders_by_customer"), 0);
  Integer primaries = 0;
  // Exactly one index carries ixPrimary, and it covers only id.
  for (Integer i = 0; i < t->IndexDefs().Count(); ++i)
    if (t->IndexDefs()[i]->Options().Contains(ixPrimary)) {
      ++primaries;
      EXPECT_EQ(t->IndexDefs()[i]->Fields(), "id") << "the primary key's index";
    }
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(t->IndexDefs().Find("orders_by_customer")->Fields(), "customer_id;item");
  EXPECT_FALSE(t->IndexDefs().Find("orders_by_customer")->Options().Contains(ixUnique));
  // FindIndexForFields matches "customer_id; item" to the index even though there is a space after
  // the semicolon.
  EXPECT_EQ(t->IndexDefs().FindIndexForFields("customer_id; item"), t->IndexDefs().Find("orders_by_customer"));
  // An index name orders the records.
  t->SetIndexName(u"orders_by_customer");
  t->Open();
  std::vector<String> items;
  for (; !t->Eof(); t->Next()) items.push_back(t->FieldByName("item")->AsString());
  EXPECT_EQ(items, (std::vector<String>{"ink", "pen", "pad", "cap", "pen"}));
}

// Each value goes into both name and city through the single :name parameter, and is then read
// back through another parameterised query. The strings must arrive unchanged and run none of the
// SQL they contain.
TEST_F(AdoSqlite, ParametersReachTheDatabaseUnchanged) {
  const String hostile[] = {
      "O'Brien; DROP TABLE customer; --",
      "a \"quoted\" ;value; with = signs",
      "'); delete from orders; --",
      ":id ? :name",
      "Zoë — ünïcode ✓",
  };
  TADOQuery* insert = Query("insert into customer(id, name, city) values (:id, :name, :name)");
  // :name appears twice in the statement but yields only one parameter, so setting it once fills
  // both columns.
  ASSERT_EQ(insert->Parameters()->Count(), 2) << "one parameter per distinct name";
  // Ids start at 100 so they never collide with the three existing customers.
  Integer id = 100;
  for (const String& value : hostile) {
    insert->Parameters()->ParamByName("id")->SetValue(TVariant(id));
    insert->Parameters()->ParamByName("name")->SetValue(TVariant(value));
    EXPECT_EQ(insert->ExecSQL(), 1);
    TADOQuery* check = Query("select name, city from customer where id = :id");
    check->Parameters()->ParamByName("id")->SetValue(TVariant(id));
    check->Open();
    EXPECT_EQ(check->FieldByName("name")->AsString(), value);
    EXPECT_EQ(check->FieldByName("city")->AsString(), value);
    ++id;
  }
  // No orders were deleted. The customer count is the 3 existing rows plus the 5 inserted ones.
  EXPECT_EQ(Db.QueryText("select count(*) from orders"), "5");
  EXPECT_EQ(Db.QueryText("select count(*) from customer"), "8");
  // Text markers inside quotes and casts are not parameters.
  TADOQuery* q = Query("select ':not' as a, \":nor\" as b from customer where id = :id -- :comment");
  EXPECT_EQ(q->Parameters()->Count(), 1);
  // MarkerNames returns the markers in order, repeats included. The :: cast and the block comment
  // are skipped, and a double-quoted marker keeps its space.
  EXPECT_EQ(TParameters::MarkerNames("select x::int, :a, :\"b c\", /* :d */ :a"),
            (std::vector<String>{"a", "b c", "a"}));
}

TEST_F(AdoSqlite, CommandTypesSelectWhatRuns) {
  // 0 unknown and 1 text run the text; 2 and 5 read a table; 3 calls a
  // procedure (SQLite has none: the driver's error); 4 reads a file.
  TADODataSet ds(nullptr);
  ds.SetConnection(&Db.Connection());
  struct Case {
    TCommandType Type;
    const char* Text;
    Integer Records;
  };
  const Case cases[] = {
      {cmdUnknown, "select * from customer where id < 3", 2},
      {cmdText, "select * from customer", 3},
      {cmdTable, "orders", 5},
      {cmdTableDirect, "customer", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // The data set is closed before its command type and text change on each pass.
    ds.Close();
    ds.SetCommandType(c.Type);
    ds.SetCommandText(UTF8Decode(c.Text));
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), c.Records);
  }
  // Saves the open rows to a file, then reads the same file back with cmdFile, where the command
  // text is the file path.
  String file = Db.Dir().File("customers.adtg");
  ds.Close();
  ds.SetCommandType(cmdText);
  ds.SetCommandText(u"select * from customer");
  ds.Open();
  ds.SaveToFile(file);
  ds.Close();
  ds.SetCommandType(cmdFile);
  ds.SetCommandText(UTF8Decode(file));
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Close();
  // Naming a procedure on this connection raises EDatabaseError from Open.
  ds.SetCommandType(cmdStoredProc);
  ds.SetCommandText(u"nothing");
  EXPECT_THROW(ds.Open(), EDatabaseError);
  // A statement that returns no rows cannot be opened as a data set; Open reports it with this
  // exact message.
  ds.SetCommandType(cmdText);
  ds.SetCommandText(u"delete from note");
  try {
    ds.Open();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "CommandText does not return a result set");
  }
}

// The update adds :n to qty for every pen row. Two rows match, so Execute returns 2. After the
// rollback the total stays at 12; after the commit it is 12 + 2 × 10 = 32.
TEST_F(AdoSqlite, CommandsExecuteWithTransactions) {
  TADOCommand cmd(nullptr);
  cmd.SetConnection(&Db.Connection());
  cmd.SetCommandText(u"update orders set qty = qty + :n where item = :item");
  ASSERT_EQ(cmd.Parameters()->Count(), 2);
  cmd.Parameters()->ParamByName("n")->SetValue(TVariant(10));
  cmd.Parameters()->ParamByName("item")->SetValue(TVariant("pen"));
  Db.Connection().BeginTrans();
  EXPECT_TRUE(Db.Connection().InTransaction());
  EXPECT_EQ(cmd.Execute(), 2);
  Db.Connection().RollbackTrans();
  EXPECT_EQ(Db.QueryText("select sum(qty) from orders"), "12");
  Db.Connection().BeginTrans();
  EXPECT_EQ(cmd.Execute(), 2);
  Db.Connection().CommitTrans();
  EXPECT_EQ(Db.QueryText("select sum(qty) from orders"), "32");
  // Executing a command that has no text raises EDatabaseError.
  TADOCommand empty(nullptr);
  empty.SetConnection(&Db.Connection());
  EXPECT_THROW(empty.Execute(), EDatabaseError);
}

TEST_F(AdoSqlite, BatchUpdatesWaitForUpdateBatchOrCancelBatch) {
  TADOTable* t = Table("customer");
  // With ltBatchOptimistic, edits, deletes and inserts stay in the cursor until UpdateBatch writes
  // them or CancelBatch drops them.
  t->SetLockType(ltBatchOptimistic);
  t->Open();
  t->Edit();
  t->FieldByName("name")->SetAsString("Anna");
  t->Post();
  EXPECT_EQ(t->UpdateStatus(), usModified);
  t->Last();
  t->Delete();
  t->Append();
  t->FieldByName("id")->SetAsInteger(9);
  t->FieldByName("name")->SetAsString("Ida");
  t->Post();
  // The file still holds the old name, because the posted edit is only held in the cursor.
  EXPECT_EQ(Db.QueryText("select name from customer where id = 1"), "Ann") << "nothing applied yet";
  // CancelBatch undoes the edit, the delete and the append together, which returns the table to 3
  // rows with Ann first.
  t->CancelBatch();
  EXPECT_EQ(t->RecordCount(), 3);
  t->First();
  EXPECT_EQ(t->FieldByName("name")->AsString(), "Ann");
  t->Edit();
  t->FieldByName("name")->SetAsString("Anna");
  t->Post();
  t->Last();
  t->Delete();
  // Only the edit and the delete are pending this time. UpdateBatch applies both: Anna is stored
  // and 3 − 1 = 2 rows remain.
  t->UpdateBatch();
  EXPECT_EQ(Db.QueryText("select name from customer where id = 1"), "Anna");
  EXPECT_EQ(Db.QueryText("select count(*) from customer"), "2");
}

TEST_F(AdoSqlite, ValuesOfEveryKindGoInAndComeBack) {
  TADOTable* t = Table("note");
  t->Open();
  t->Append();
  t->FieldByName("id")->SetAsInteger(1);
  // 20000 characters, then a newline and non-ASCII text, checked back as a TMemoField.
  String body(20000, 'x');
  body += "\nend ✓";
  t->FieldByName("body")->SetAsString(body);
  t->FieldByName("stamp")->SetAsDateTime(EncodeDateTime(2024, 2, 29, 13, 14, 15, 0));
  t->FieldByName("flag")->SetAsBoolean(true);
  // Passing the length makes the String take all four bytes, instead of stopping at a zero byte as
  // a plain char pointer would.
  String bytes("\x00\x01\xff\x7f", 4);
  t->FieldByName("data")->SetAsString(bytes);
  t->Post();
  TADOTable* again = Table("note");
  again->Open();
  EXPECT_EQ(again->FieldByName("body")->ClassName(), "TMemoField");
  EXPECT_EQ(again->FieldByName("body")->AsString(), body);
  // The date and time come back exactly, seconds included.
  EXPECT_EQ(again->FieldByName("stamp")->AsDateTime(), EncodeDateTime(2024, 2, 29, 13, 14, 15, 0));
  EXPECT_TRUE(again->FieldByName("flag")->AsBoolean());
  EXPECT_EQ(again->FieldByName("data")->ClassName(), "TBlobField");
  EXPECT_EQ(again->FieldByName("data")->AsString(), bytes);
}

TEST_F(AdoSqlite, RecordsSaveToFilesAndLoadBackInBothForms) {
  TADOTable* t = Table("orders");
  // The filter is set before Open. Saving writes only the rows that pass it: 3 of the 5.
  t->SetFilter("qty > 1");
  t->SetFiltered(true);
  t->Open();
  for (TPersistFormat format : {pfADTG, pfXML}) {
    SCOPED_TRACE(format == pfXML ? "XML" : "binary");
    String file = Db.Dir().File(format == pfXML ? "o.xml" : "o.adtg");
    t->SaveToFile(file, format);
    TADODataSet loaded(nullptr);
    loaded.LoadFromFile(file);
    EXPECT_TRUE(loaded.Active());
    // A loaded data set lives in memory with no connection, which is why its edits below never
    // reach the database file.
    EXPECT_TRUE(loaded.InMemory());
    EXPECT_EQ(loaded.RecordCount(), 3) << "only the records that pass the filter";
    EXPECT_EQ(loaded.FieldDefs().Count(), 5);
    EXPECT_EQ(loaded.FieldByName("id")->ClassName(), "TAutoIncField");
    EXPECT_EQ(loaded.FieldByName("item")->AsString(), "pen");
    EXPECT_DOUBLE_EQ(loaded.FieldByName("price")->AsFloat(), 1.5);
    loaded.Last();
    EXPECT_EQ(loaded.FieldByName("item")->AsString(), "cap");
    // Edits stay in memory.
    loaded.Edit();
    loaded.FieldByName("qty")->SetAsInteger(99);
    loaded.Post();
    // The row with id 5 still has qty 3 in the file after 99 was posted in memory.
    EXPECT_EQ(Db.QueryText("select qty from orders where id = 5"), "3");
  }
  String junk = Db.Dir().File("junk.adtg");
  // The file holds text that is not a saved data set, so LoadFromFile raises EDatabaseError.
  WriteDataLinkFile(junk, "not a data set");
  TADODataSet bad(nullptr);
  EXPECT_THROW(bad.LoadFromFile(junk), EDatabaseError);
}

TEST_F(AdoSqlite, CreateDataSetMakesAnEmptyDataSetInMemory) {
  TADODataSet ds(nullptr);
  // CreateDataSet needs field definitions; with none it throws.
  EXPECT_THROW(ds.CreateDataSet(), EDatabaseError) << "no structure";
  ds.FieldDefs().Add("Code", ftString, 10, true);
  ds.FieldDefs().Add("Amount", ftBCD, 2);
  ds.CreateDataSet();
  EXPECT_TRUE(ds.Active());
  EXPECT_TRUE(ds.IsEmpty());
  ds.AppendRecord({TVariant("A1"), TVariant(12.5)});
  ds.AppendRecord({TVariant("B2"), TVariant(7.25)});
  EXPECT_EQ(ds.RecordCount(), 2);
  // AppendRecord leaves the appended record current, so this reads B2's 7.25, held as 7.25 × 10000
  // = 72500.
  EXPECT_EQ(ds.FieldByName("Amount")->AsCurrency().Scaled, 72500);
  String file = Db.Dir().File("made.adtg");
  ds.SaveToFile(file);
  TADODataSet other(nullptr);
  other.LoadFromFile(file);
  EXPECT_EQ(other.RecordCount(), 2);
  EXPECT_EQ(other.FieldByName("Code")->AsString(), "A1");
  // The loaded copy starts on its first record (A1) and still marks Code as required.
  EXPECT_TRUE(other.FieldByName("Code")->Required());
}

TEST_F(AdoSqlite, ConnectionStringsNameProvidersAndLinkFiles) {
  TADOConnection c(nullptr);
  // Login prompt is off so Open goes straight to the provider lookup.
  c.SetLoginPrompt(false);
  c.SetConnectionString(u"Provider=No Such Driver;Database=x.db");
  try {
    c.Open();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), SProviderNotFound);
  }
  // The Provider value is parsed from the string even though Open failed.
  EXPECT_EQ(c.Provider(), u"No Such Driver");
  // A link file in the data link folder, named without its folder.
  SetDataLinkDir(Db.Dir().File("links"));
  WriteDataLinkFile(DataLinkFilePath("test.udl"), Db.ConnectionString());
  TStringList files;
  GetDataLinkFiles(&files);
  EXPECT_EQ(files.CommaText(), "test.udl");
  // A FILE NAME without a folder is looked up in the data link folder set above; a full path works
  // as well.
  c.SetConnectionString(u"FILE NAME=test.udl");
  c.Open();
  EXPECT_EQ(c.TableNames().size(), 3u);
  c.Close();
  c.SetConnectionString(UTF8Decode("FILE NAME=" + DataLinkFilePath("test.udl")));
  c.Open();
  EXPECT_TRUE(c.Connected());
  c.Close();
  // Clears the data link folder so later tests start without it.
  SetDataLinkDir(String());
  // An installed SQLite driver can be named.
  std::vector<String> providers = ProviderNames();
  // Runs only if a provider named SQLite3 is listed; otherwise nothing is checked here.
  for (const String& p : providers)
    if (p == "SQLite3") {
      c.SetConnectionString(UTF8Decode("Provider=SQLite3;" + Db.ConnectionString()));
      c.Open();
      EXPECT_TRUE(c.Connected());
      c.Close();
    }
  // Quotes and braces protect the semicolons inside a value, so three pairs are parsed. Looking up
  // "b" finds B, with the spaces around it trimmed.
  EXPECT_EQ(ParseConnectionString("A=1; B = \"x;y\" ;C={p;q}").size(), 3u);
  EXPECT_EQ(ConnectionValue(ParseConnectionString("A=1; B = \"x;y\" ;C={p;q}"), "b"), "x;y");
  // For MSDASQL, Provider and Persist Security Info are dropped, User ID becomes UID and Password
  // becomes PWD.
  EXPECT_EQ(ResolveConnectionString("Provider=MSDASQL;DSN=x;User ID=u;Password=p;Persist Security Info=False"),
            "DSN=x;UID=u;PWD=p");
}

TEST_F(AdoSqlite, LoginPromptAsksThroughTheDialogSeam) {
  // The first answer refuses the login and the second accepts it as alice. Each call to the dialog
  // takes the front answer off the queue.
  std::vector<std::pair<bool, String>> answers = {{false, ""}, {true, "alice"}};
  std::vector<String> asked;
  // The lambda captures answers and asked by reference. SetLoginDialogProc(nullptr) at the end
  // removes it before those locals go out of scope.
  SetLoginDialogProc([&](const String& database, String& user, String& password) {
    asked.push_back(database);
    auto answer = answers.front();
    answers.erase(answers.begin());
    user = answer.second;
    password = "secret";
    return answer.first;
  });
  TADOConnection c(nullptr);
  c.SetConnectionString(UTF8Decode(Db.ConnectionString()));
  EXPECT_TRUE(c.LoginPrompt());
  try {
    // The dialog returns false, so Open fails with a message that names the database file and the
    // connection stays closed.
    c.Open();
    FAIL();
  } catch (EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Cannot connect to database '" + Db.FileName() + "'");
  }
  EXPECT_FALSE(c.Connected());
  c.Open();
  EXPECT_TRUE(c.Connected());
  EXPECT_EQ(asked, (std::vector<String>{Db.FileName(), Db.FileName()}));
  c.Close();
  // With LoginPrompt off, Open does not call the dialog, so asked keeps its two entries.
  c.SetLoginPrompt(false);
  c.Open();
  EXPECT_EQ(asked.size(), 2u) << "no prompt without LoginPrompt";
  SetLoginDialogProc(nullptr);
}

TEST_F(AdoSqlite, ClosingTheConnectionClosesItsDataSets) {
  TADOTable* t = Table("customer");
  t->Open();
  // Closing the shared connection also closes the table opened on it.
  Db.Connection().Close();
  EXPECT_FALSE(t->Active());
  t->Open();
  EXPECT_TRUE(Db.Connection().Connected()) << "opening a data set opens its connection";
  TADOTable own(nullptr);
  // This table has no connection component and opens through its own connection string.
  own.SetConnectionString(UTF8Decode(Db.ConnectionString()));
  own.SetTableName(u"customer");
  own.Open();
  EXPECT_EQ(own.RecordCount(), 3) << "a connection string of its own";
  // With neither a connection nor a connection string, Open throws.
  TADOTable none(nullptr);
  none.SetTableName(u"customer");
  EXPECT_THROW(none.Open(), EDatabaseError);
}

TEST(AdoRemote, TheRemoteDataServiceSaysItIsNotAvailable) {
  // The server name has a default of RDSServer.DataFactory. Open raises EADOError with the
  // computer name in its message and leaves the connection closed.
  TRDSConnection rds(nullptr);
  rds.SetComputerName(u"far.example");
  EXPECT_EQ(rds.ServerName(), u"RDSServer.DataFactory");
  try {
    rds.Open();
    FAIL();
  } catch (EADOError& e) {
    EXPECT_NE(e.Message().find("far.example"), String::npos);
  }
  EXPECT_FALSE(rds.Connected());
}

TEST(AdoOdbc, TheDriverManagerListsTheInstalledDrivers) {
  // The list may be empty; only a default driver is required, and any names listed must be
  // non-empty.
  std::vector<String> names = ProviderNames();
  EXPECT_FALSE(DefaultProviderDriver().empty());
  for (const String& n : names) EXPECT_FALSE(n.empty());
}

}  // namespace

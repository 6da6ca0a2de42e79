// The SQL components on a PostgreSQL server that the suite starts on a
// Unix socket in a temporary folder (skipped where the machine cannot).
#include <gtest/gtest.h>

#include "platform/db/DataSource.h"
#include "platform/db/DBRegister.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/db/SqlTestSupport.h"

namespace {

// The server starts once per suite and is shared. Each test skips with the server's reason when it
// is unavailable, and in that case no connection is made. SetUp drops and rebuilds the schema, so
// changes made by one test never reach the next. item is dropped before maker because it
// references maker, and the function is dropped by its signature.
class AdoPostgres : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDBClasses();
    Server = new TPostgresServer();
  }
  static void TearDownTestSuite() {
    delete Server;
    Server = nullptr;
  }
  void SetUp() override {
    if (!Server->Available()) GTEST_SKIP() << Server->Reason();
    Conn = std::make_unique<TADOConnection>(nullptr);
    Conn->SetLoginPrompt(false);
    Conn->SetConnectionString(UTF8Decode(Server->ConnectionString()));
    Conn->Open();
    for (const char* sql : {
             "drop table if exists item",
             "drop table if exists maker",
             "drop function if exists add_tax(numeric)",
             "create table maker(id serial primary key, name varchar(40) not null)",
             "create table item(id serial primary key, maker_id integer references maker(id), "
             "title text, price numeric(10,2), added date, active boolean)",
             "create index item_by_maker on item(maker_id)",
             "insert into maker(name) values ('Acme'), ('Globex')",
             "insert into item(maker_id, title, price, added, active) values "
             "(1, 'anvil', 99.50, '2020-01-02', true), (1, 'rocket', 1200.00, '2021-03-04', false), "
             "(2, 'widget', 3.25, null, true)",
             "create function add_tax(amount numeric) returns numeric as $$ select amount * 1.25 $$ language sql",
         })
      Conn->Execute(sql);
  }
  static TPostgresServer* Server;
  std::unique_ptr<TADOConnection> Conn;
};

TPostgresServer* AdoPostgres::Server = nullptr;

// The three seeded items take serial ids 1 to 3, so the appended row gets 4. The edited price is
// read back through a parameterised query.
TEST_F(AdoPostgres, TablesOpenEditAndPostToTheServer) {
  TADOTable t(nullptr);
  t.SetConnection(Conn.get());
  t.SetTableName(u"item");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(t.FieldByName("price")->ClassName(), "TBCDField");
  EXPECT_EQ(t.FieldByName("added")->ClassName(), "TDateField");
  EXPECT_EQ(t.FieldByName("active")->ClassName(), "TBooleanField");
  ASSERT_TRUE(t.Locate("title", TVariant("rocket")));
  EXPECT_EQ(t.FieldByName("price")->AsString(), "1200");
  t.Edit();
  t.FieldByName("price")->SetAsString("1199.99");
  t.FieldByName("active")->SetAsBoolean(true);
  t.Post();
  t.Append();
  t.FieldByName("maker_id")->SetAsInteger(2);
  t.FieldByName("title")->SetAsString("gadget");
  t.Post();
  EXPECT_EQ(t.FieldByName("id")->AsInteger(), 4) << "the serial key comes back";
  TADOQuery q(nullptr);
  q.SetConnection(Conn.get());
  q.SQL()->SetText("select price, active from item where title = :t");
  q.Parameters()->ParamByName("t")->SetValue(TVariant("rocket"));
  q.Open();
  EXPECT_EQ(q.FieldByName("price")->AsString(), "1199.99");
  EXPECT_TRUE(q.FieldByName("active")->AsBoolean());
}

// The value holds a quote, a semicolon, a comment, a dollar quote, a backslash and double quotes.
// The item count staying at 3 shows that none of it ran as SQL. The new maker gets id 3 because
// Acme and Globex hold 1 and 2, and the ::text cast must not be parsed as a parameter.
TEST_F(AdoPostgres, ParametersWithQuotesAndSemicolonsArriveUnchanged) {
  TADOQuery insert(nullptr);
  insert.SetConnection(Conn.get());
  insert.SQL()->SetText("insert into maker(name) values (:name)");
  const String value = "O'Hara's; drop table item; -- $$ \\ \"x\"";
  insert.Parameters()->ParamByName("name")->SetValue(TVariant(value));
  EXPECT_EQ(insert.ExecSQL(), 1);
  TADOQuery q(nullptr);
  q.SetConnection(Conn.get());
  q.SQL()->SetText("select count(*) from item");
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsInteger(), 3);
  q.Close();
  q.SQL()->SetText("select name::text from maker where id = 3");
  EXPECT_EQ(q.Parameters()->Count(), 0) << "a cast is not a parameter";
  q.Open();
  EXPECT_EQ(q.Fields()[0]->AsString(), value);
}

// Only item and maker are expected among the tables. The primary key index item_pkey must appear
// in the index list and carry ixPrimary.
TEST_F(AdoPostgres, TheCatalogListsTablesProceduresAndIndexes) {
  TStringList list;
  Conn->GetTableNames(&list);
  EXPECT_EQ(list.CommaText(), "item,maker");
  Conn->GetProcedureNames(&list);
  EXPECT_GE(list.IndexOf("add_tax"), 0) << list.CommaText();
  TADOTable t(nullptr);
  t.SetConnection(Conn.get());
  t.SetTableName(u"item");
  t.GetIndexNames(&list);
  EXPECT_GE(list.IndexOf("item_by_maker"), 0) << list.CommaText();
  EXPECT_GE(list.IndexOf("item_pkey"), 0) << list.CommaText();
  EXPECT_TRUE(t.IndexDefs().Find("item_pkey")->Options().Contains(ixPrimary));
}

// Refresh loads the parameters from the catalogue, and the last input parameter found is used.
// Opened, the function returns 8 * 1.25 = 10 as a field. Run with ExecProc, 4 * 1.25 = 5 goes into
// the return-value parameter.
TEST_F(AdoPostgres, StoredProceduresTakeTheirParametersFromTheCatalog) {
  TADOStoredProc proc(nullptr);
  proc.SetConnection(Conn.get());
  proc.SetProcedureName(u"add_tax");
  proc.Parameters()->Refresh();
  ASSERT_GE(proc.Parameters()->Count(), 1);
  TParameter* amount = nullptr;
  for (Integer i = 0; i < proc.Parameters()->Count(); ++i)
    if (proc.Parameters()->Items(i)->Direction() == pdInput) amount = proc.Parameters()->Items(i);
  ASSERT_NE(amount, nullptr);
  amount->SetValue(TVariant(8));
  proc.Open();
  EXPECT_DOUBLE_EQ(proc.Fields()[0]->AsFloat(), 10.0);
  proc.Close();
  // Run as a procedure, the function's value fills the return value.
  amount->SetValue(TVariant(4));
  proc.ExecProc();
  TParameter* result = nullptr;
  for (Integer i = 0; i < proc.Parameters()->Count(); ++i)
    if (proc.Parameters()->Items(i)->Direction() == pdReturnValue) result = proc.Parameters()->Items(i);
  ASSERT_NE(result, nullptr);
  EXPECT_DOUBLE_EQ(result->Value().AsDouble(), 5.0);
}

// The detail query's :id takes its value from the master's id through the data source.
// RefreshParameters runs after the master opens and before the detail opens. Acme (id 1) has anvil
// and rocket, giving 2 rows, and after Next, Globex (id 2) has only widget.
TEST_F(AdoPostgres, MasterDetailOnTheServer) {
  TADOTable makers(nullptr);
  makers.SetConnection(Conn.get());
  makers.SetTableName(u"maker");
  makers.SetIndexFieldNames(u"id");
  TDataSource source(nullptr);
  source.SetDataSet(&makers);
  TADOQuery items(nullptr);
  items.SetConnection(Conn.get());
  items.SQL()->SetText("select title from item where maker_id = :id order by title");
  items.SetDataSource(&source);
  makers.Open();
  items.RefreshParameters();
  items.Open();
  EXPECT_EQ(items.RecordCount(), 2);
  makers.Next();
  EXPECT_EQ(items.RecordCount(), 1);
  EXPECT_EQ(items.FieldByName("title")->AsString(), "widget");
}

}  // namespace

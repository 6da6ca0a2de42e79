// The data-access sprigs: data sets and commands under their connection,
// an implied connection node for a connection string, captions by command
// type and text, a missing connection as a problem, and a drop on a
// connection that reassigns it.
#include "ObjTreeFixture.h"
#include "platform/db/ADODB.h"
#include "platform/rtl/SysUtils.h"

TEST_F(ObjTreeTest, DataAccessComponentsStandUnderTheirConnection) {
  auto* connection = new TADOConnection(Form);
  connection->SetName("Connection1");
  auto* dataSet = new TADODataSet(Form);
  dataSet->SetName("DataSet1");
  dataSet->SetConnection(connection);
  dataSet->SetCommandText(UTF8Decode("select * from orders"));
  auto* table = new TADOTable(Form);
  table->SetName("Table1");
  table->SetConnectionString(UTF8Decode("DSN=shop"));
  table->SetTableName(UTF8Decode("Customers"));
  auto* command = new TADOCommand(Form);
  command->SetName("Command1");
  Activate();
  EXPECT_EQ(Outline(),
            "Form1\n"
            "  Connection1\n"
            "    DataSet1 {cmdText: select * from orders}\n"
            "  Command1 {cmdText}\n"
            "  Implied ADO Connection\n"
            "    Table1 {Customers}\n");
  // A command without any connection is flagged.
  EXPECT_EQ(NodeOf(command)->StateIndex(), 1);
  EXPECT_EQ(NodeOf(table)->StateIndex(), 0);
  EXPECT_EQ(NodeByText("Implied ADO Connection")->ImageIndex(), 0);

  Tree->FullExpand();
  Integer snapshots = Designer->UndoCount();
  EXPECT_EQ(DragNode(NodeOf(table), NodeOf(connection)), crDrag);
  EXPECT_EQ(table->Connection(), connection);
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1);
  Settle();
  EXPECT_EQ(Outline(),
            "Form1\n"
            "  Connection1\n"
            "    DataSet1 {cmdText: select * from orders}\n"
            "    Table1 {Customers}\n"
            "  Command1 {cmdText}\n")
      << "the implied connection went with its last data set";
  // A connection takes no connection.
  EXPECT_EQ(DragNode(NodeOf(connection), NodeOf(command)), crNoDrop);
}

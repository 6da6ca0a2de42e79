// TDBCtrlGrid on a SQLite table: the panel of the current record holds the
// controls, the other panels show copies with their records' values;
// clicks and keys move the record; the controls on the panel stream as
// children of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCGrids.h"
#include "platform/db/ui/DBCtrls.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"
#include "tests/platform/db/SqlTestSupport.h"

namespace {

class TPanelLog : public TObject {
 public:
  // The grid argument is not used, and index is the panel number, so each entry reads like
  // "1:Bob": the panel and the name of the record that was current while that panel painted.
  void PaintPanel(TDBCtrlGrid*, Integer index) {
    Seen.push_back(std::to_string(index) + ":" + Table->FieldByName("name")->AsString());
  }
  // Must be set before any panel paints, because PaintPanel reads FieldByName through it without a
  // null check.
  TDataSet* Table = nullptr;
  std::vector<String> Seen;
};

// The form owns the table, the data source, the grid and the text, so deleting the form in
// TearDown frees all of them.
class DBCtrlGridTest : public ::testing::Test {
 protected:
  // Registration and Application initialisation come before any component is created, and
  // ModalSeam::Clear drops dialog results queued by an earlier test.
  void SetUp() override {
    RegisterDBClasses();
    RegisterDBControls();
    Application->Initialize();
    ModalSeam::Clear();
    Form = new TForm(nullptr);
    Form->SetName("CtrlGridForm");
    Form->SetBounds(40, 40, 420, 320);
    Customers = new TADOTable(Form);
    Customers->SetName("Customers");
    Customers->SetConnection(&Db.Connection());
    Customers->SetTableName(u"customer");
    Source = new TDataSource(Form);
    Source->SetName("CustomerSource");
    Source->SetDataSet(Customers);
    Grid = new TDBCtrlGrid(Form);
    Grid->SetName("DBCtrlGrid1");
    Grid->SetParent(Form);
    Grid->SetLeft(4);
    Grid->SetTop(4);
    Grid->SetDataSource(Source);
    Name = new TDBText(Form);
    Name->SetName("NameText");
    // The text is parented to the grid's panel and not to the grid, so it moves with the current
    // record while the other panels show painted copies of it.
    Name->SetParent(Grid->Panel());
    Name->SetBounds(8, 8, 120, 17);
    Name->SetDataSource(Source);
    Name->SetDataField("name");
  }
  // The form is deleted first and the queue flushed afterwards, so messages for its destroyed
  // windows drain before the next test runs.
  void TearDown() override {
    delete Form;
    TestInput::Flush();
    ModalSeam::Clear();
  }
  // The flush lets the show, layout and paint messages run before the test reads geometry or text.
  void Show() {
    Form->Show();
    TestInput::Flush();
  }
  // Integer midpoint of the rect, e.g. Left 0, Right 200, Top 144, Bottom 216 gives the point
  // (100, 180).
  static TPoint Center(const TRect& r) { return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

  TSqliteDb Db;
  TForm* Form = nullptr;
  TADOTable* Customers = nullptr;
  TDataSource* Source = nullptr;
  TDBCtrlGrid* Grid = nullptr;
  TDBText* Name = nullptr;
};

TEST_F(DBCtrlGridTest, ThePanelFollowsTheCurrentRecordAndCopiesShowTheOthers) {
  // With the defaults the grid is one column of three panels, each 200 wide and 72 high, so the
  // client area is 200 by 216.
  EXPECT_EQ(Grid->ClientWidth(), 200);
  EXPECT_EQ(Grid->ClientHeight(), 3 * 72);
  Customers->Open();
  Show();
  EXPECT_EQ(Grid->PanelIndex(), 0);
  EXPECT_EQ(Name->FieldText(), "Ann");
  EXPECT_EQ(Grid->CopyText(Name, 1), "Bob");
  EXPECT_EQ(Grid->CopyText(Name, 2), "Cid");
  // The live panel is placed on the rect of the current record's panel, which is panel 0 for
  // record 1.
  EXPECT_EQ(Grid->Panel()->BoundsRect(), Grid->PanelRect(0));
  // Moving the data set, not the grid, moves the live panel: record 2 puts it on panel 1, and
  // panel 0 becomes a copy showing Ann.
  Customers->Next();
  EXPECT_EQ(Grid->PanelIndex(), 1);
  EXPECT_EQ(Grid->Panel()->BoundsRect(), Grid->PanelRect(1));
  EXPECT_EQ(Name->FieldText(), "Bob");
  EXPECT_EQ(Grid->CopyText(Name, 0), "Ann");
  // Two columns of panels, laid out across then down.
  Grid->SetColCount(2);
  // Two columns in one row double the client width to 400, and panel 1 sits beside panel 0 at x =
  // 200.
  Grid->SetRowCount(1);
  EXPECT_EQ(Grid->ClientWidth(), 400);
  EXPECT_EQ(Grid->PanelRect(1), Bounds(200, 0, 200, 72));
  // In the other orientation the 2 by 2 panels fill a column first, so panel 1 goes below panel 0
  // at y = 72.
  Grid->SetOrientation(goHorizontal);
  Grid->SetColCount(2);
  Grid->SetRowCount(2);
  EXPECT_EQ(Grid->PanelRect(1), Bounds(0, 72, 200, 72)) << "down then across";
  Customers->Close();
  // Once the data set is closed, the copies have no record to show and give empty text.
  EXPECT_EQ(Grid->CopyText(Name, 1), "");
}

TEST_F(DBCtrlGridTest, ClicksAndKeysMoveTheRecord) {
  Customers->Open();
  Show();
  // RecNo counts from 1 and panel indexes from 0, so a click on panel 2 makes record 3 current.
  TestInput::Click(Grid, Center(Grid->PanelRect(2)));
  TestInput::Flush();
  EXPECT_EQ(Customers->RecNo(), 3);
  EXPECT_EQ(Grid->PanelIndex(), 2);
  EXPECT_EQ(Name->FieldText(), "Cid");
  // Up moves one record back (3 to 2), Home goes to the first record and End to the last.
  TestInput::KeyDown(Grid, VK_UP);
  TestInput::Flush();
  EXPECT_EQ(Customers->RecNo(), 2);
  TestInput::KeyDown(Grid, VK_HOME);
  TestInput::Flush();
  EXPECT_EQ(Customers->RecNo(), 1);
  TestInput::KeyDown(Grid, VK_END);
  TestInput::Flush();
  EXPECT_EQ(Customers->RecNo(), 3);
  // Deleting needs Ctrl and AllowDelete.
  Grid->SetAllowDelete(false);
  // With AllowDelete off, Ctrl+Delete is ignored and all three records stay.
  TestInput::KeyDown(Grid, VK_DELETE, {ssCtrl});
  TestInput::Flush();
  EXPECT_EQ(Customers->RecordCount(), 3);
  Grid->SetAllowDelete(true);
  TestInput::KeyDown(Grid, VK_DELETE, {ssCtrl});
  TestInput::Flush();
  EXPECT_EQ(Customers->RecordCount(), 2);
  // The count read from the database shows that the delete reached the table and did not only drop
  // the row from the data set.
  EXPECT_EQ(Db.QueryText("select count(*) from customer"), "2");
}

TEST_F(DBCtrlGridTest, PaintPanelRunsForEveryPanelOnItsRecord) {
  Customers->Open();
  TPanelLog log;
  log.Table = Customers;
  // MakeMethod binds PaintPanel to the log on the stack, and the grid calls it once for each panel
  // it paints.
  Grid->OnPaintPanel.SetMethod(MakeMethod<&TPanelLog::PaintPanel>(&log));
  Show();
  // Both the grid and the live panel are repainted and then flushed; a panel may paint more than
  // once, so the log is sorted and made unique before it is compared.
  Grid->Repaint();
  Grid->Panel()->Repaint();
  TestInput::Flush();
  std::vector<String> seen = log.Seen;
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<String>{"0:Ann", "1:Bob", "2:Cid"}));
  // The grid moves the data set onto each panel's record to paint it, and it must return to record
  // 1 afterwards.
  EXPECT_EQ(Customers->RecNo(), 1) << "painting leaves the current record";
  // Under a real display (Xvfb) the form stays up for a screenshot.
  if (const char* ms = std::getenv("KORVEX_DBGRID_SHOW_MS"))
    ws::RunLoopUntil([] { return false; }, std::atoi(ms));
}

TEST_F(DBCtrlGridTest, ControlsOnThePanelStreamAsChildrenOfTheGrid) {
  Grid->SetColCount(2);
  Grid->SetRowCount(2);
  Grid->SetAllowInsert(false);
  // The form is written to binary and turned into form text inside a lambda, so the temporary
  // streams are gone before the text is examined.
  String first = [&] {
    TMemoryStream bin;
    WriteComponentToStream(bin, Form);
    bin.SetPosition(0);
    TStringStream text(String{});
    ObjectBinaryToText(bin, text);
    return text.DataString();
  }();
  std::size_t grid = first.find("object DBCtrlGrid1: TDBCtrlGrid");
  std::size_t child = first.find("object NameText: TDBText");
  ASSERT_NE(grid, String::npos);
  ASSERT_NE(child, String::npos);
  // The grid's object comes before the text's object because the text is written nested as a child
  // of the grid, even though its parent is the panel.
  EXPECT_LT(grid, child);
  EXPECT_NE(first.find("AllowInsert = False"), String::npos);
  EXPECT_NE(first.find("ColCount = 2"), String::npos);
  EXPECT_EQ(first.find("PanelWidth"), String::npos) << "follows from the size";
  // Reading back runs the other way: text to binary, then ReadRootComponent into a fresh form.
  TStringStream in(first);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TForm copy(nullptr);
  TReader reader(bin, 4096);
  reader.ReadRootComponent(&copy);
  auto* grid2 = static_cast<TDBCtrlGrid*>(copy.FindComponent("DBCtrlGrid1"));
  auto* text2 = static_cast<TDBText*>(copy.FindComponent("NameText"));
  ASSERT_NE(grid2, nullptr);
  ASSERT_NE(text2, nullptr);
  // After reading, the text is parented to the panel again and not to the grid it was written
  // under.
  EXPECT_EQ(text2->Parent(), grid2->Panel());
  EXPECT_EQ(grid2->ColCount(), 2);
  // PanelWidth was not in the text, so this value comes from the grid's size and ColCount.
  EXPECT_EQ(grid2->PanelWidth(), 200);
  TMemoryStream again;
  WriteComponentToStream(again, &copy);
  again.SetPosition(0);
  TStringStream text2Out(String{});
  ObjectBinaryToText(again, text2Out);
  // Writing the copy must reproduce the first text exactly, which shows that nothing was lost or
  // added on the way through.
  EXPECT_EQ(text2Out.DataString(), first);
}

}  // namespace

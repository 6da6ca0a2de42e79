// TDBGrid on a SQLite table: rows and columns, scrolling with the data
// set, in-place editing, columns, painting, and a form with a
// connection, a table, a data source, a grid and persistent fields that
// reads, opens its data and writes back unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/db/ConnectionString.h"
#include "platform/db/DBRegister.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/db/ui/DBGrids.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WidgetSet.h"
#include "tests/platform/db/SqlTestSupport.h"

// A form class of the test, for reading form files.
class TForm1 : public TForm {
  // The class macros give TForm1 class information, so it can be registered in SetUp and used as
  // the root when a form file is read.
  DECLARE_CLASS(TForm1, TForm)
 public:
  explicit TForm1(TComponent* owner) : TForm(owner) {}
};
IMPLEMENT_CLASS(TForm1) {}

namespace {

// The grid shows the orders table, which the tests expect to hold five rows with the items pen,
// ink, pad, pen and cap.
class DBGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDBClasses();
    RegisterDBControls();
    RegisterClass(TForm1::StaticClass());
    Application->Initialize();
    ModalSeam::Clear();
    Form = new TForm(nullptr);
    Form->SetBounds(50, 50, 420, 260);
    Table = new TADOTable(Form);
    Table->SetConnection(&Db.Connection());
    Table->SetTableName(u"orders");
    Source = new TDataSource(Form);
    Source->SetDataSet(Table);
    Grid = new TDBGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(4, 4, 400, 200);
    Grid->SetDataSource(Source);
  }
  void TearDown() override {
    delete Form;
    TestInput::Flush();
    ModalSeam::Clear();
  }
  void Show() {
    Form->Show();
    TestInput::Flush();
  }

  TSqliteDb Db;
  TForm* Form = nullptr;
  TADOTable* Table = nullptr;
  TDataSource* Source = nullptr;
  TDBGrid* Grid = nullptr;
};

TEST_F(DBGridTest, ShowsOneRowPerRecordAndOneColumnPerField) {
  Table->Open();
  Show();
  // With no columns defined, the collection stays csDefault and builds one column per field, five
  // here, with the field names as titles.
  ASSERT_EQ(Grid->Columns()->Count(), 5);
  EXPECT_EQ(Grid->Columns()->State(), csDefault);
  EXPECT_EQ(Grid->Columns()->Items(2)->Title()->Caption(), "item");
  EXPECT_GE(Grid->VisibleRowCount(), 5);
  EXPECT_EQ(Grid->DataLink()->RecordCount(), 5);
  const char* items[] = {"pen", "ink", "pad", "pen", "cap"};
  // CellText takes a column and a row of the visible window; here the window starts at record 1.
  for (Integer r = 0; r < 5; ++r) EXPECT_EQ(Grid->CellText(2, r), items[r]) << r;
  EXPECT_EQ(Grid->CellText(4, 1), "7.25");
  // Hiding a field hides its column; closing the data set empties the grid.
  Table->FieldByName("id")->SetVisible(false);
  EXPECT_EQ(Grid->Columns()->Count(), 4);
  Table->Close();
  EXPECT_EQ(Grid->Columns()->Count(), 0);
}

TEST_F(DBGridTest, TheGridFollowsAndMovesTheCurrentRecord) {
  Table->Open();
  Show();
  // A client height of the title plus exactly three rows (with 2 pixels to spare) leaves room for
  // three visible rows.
  Grid->SetClientHeight(Grid->TitleHeight() + 3 * Grid->DefaultRowHeight() + 2);
  ASSERT_EQ(Grid->VisibleRowCount(), 3);
  // Last puts the final record on the last row (ActiveRecord 2), so the top row holds record 3,
  // pad.
  Table->Last();
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), 2) << "the last record on the last row";
  EXPECT_EQ(Grid->CellText(2, 0), "pad");
  Grid->SetFocus();
  // Three Up presses from record 5 reach record 2, and the window scrolls so that record 2 is on
  // the top row.
  TestInput::KeyPress(Grid, VK_UP);
  TestInput::KeyPress(Grid, VK_UP);
  TestInput::KeyPress(Grid, VK_UP);
  EXPECT_EQ(Table->RecNo(), 2);
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), 0) << "the window scrolled";
  // Ctrl+Home moves to the first record; Home and End without Ctrl move between columns.
  TestInput::KeyPress(Grid, VK_HOME, {ssCtrl});
  EXPECT_EQ(Table->RecNo(), 1);
  // Two Right presses from column 0 select column 2, the item field.
  TestInput::KeyPress(Grid, VK_RIGHT);
  TestInput::KeyPress(Grid, VK_RIGHT);
  EXPECT_EQ(Grid->SelectedField(), Table->FieldByName("item"));
  // Columns beyond the right edge scroll into view.
  TestInput::KeyPress(Grid, VK_END);
  EXPECT_EQ(Grid->SelectedField(), Table->FieldByName("price"));
  EXPECT_FALSE(Grid->CellRect(4, 0).IsEmpty());
  EXPECT_LE(Grid->CellRect(4, 0).Right, Grid->ClientWidth());
  TestInput::KeyPress(Grid, VK_HOME);
  EXPECT_TRUE(Grid->CellRect(0, 0).Left > 0 && !Grid->CellRect(0, 0).IsEmpty());
  // A click on a row makes its record current.
  TRect cell = Grid->CellRect(1, 2);
  TestInput::Click(Grid, Point(cell.Left + 3, cell.Top + 3));
  EXPECT_EQ(Table->RecNo(), 3);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
}

TEST_F(DBGridTest, CellsAreEditedInPlaceAndPostedToTheDatabase) {
  Table->Open();
  Show();
  Grid->SetFocus();
  // Index 2 is the item column, so the typed text goes into item.
  Grid->SetSelectedIndex(2);
  // The first typed character opens the in-place editor and is kept in it; the rest is typed into
  // the editor directly.
  TestInput::Type(Grid, "q");
  ASSERT_TRUE(Grid->EditorMode()) << "typing starts the in-place editor";
  TestInput::Type(Grid->InplaceEditor(), "uill");
  EXPECT_EQ(Table->State(), dsEdit);
  // Return writes the editor text to the field, and moving Down posts the record.
  TestInput::KeyPress(Grid->InplaceEditor(), VK_RETURN);
  EXPECT_EQ(Table->FieldByName("item")->AsString(), "quill");
  TestInput::KeyPress(Grid, VK_DOWN);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(Db.QueryText("select item from orders where id = 1"), "quill");
  // Escape cancels an edit; Insert starts a new record.
  TestInput::Type(Grid, "x");
  TestInput::KeyPress(Grid->InplaceEditor(), VK_ESCAPE);
  TestInput::KeyPress(Grid, VK_ESCAPE);
  EXPECT_EQ(Table->State(), dsBrowse);
  EXPECT_EQ(Table->FieldByName("item")->AsString(), "ink");
  TestInput::KeyPress(Grid, VK_INSERT);
  EXPECT_EQ(Table->State(), dsInsert);
  TestInput::KeyPress(Grid, VK_ESCAPE);
  EXPECT_EQ(Table->State(), dsBrowse);
  // Ctrl+Delete asks first.
  ModalSeam::QueueResult(mrCancel);
  TestInput::KeyPress(Grid, VK_DELETE, {ssCtrl});
  EXPECT_EQ(Table->RecordCount(), 5);
  ModalSeam::QueueResult(mrOk);
  TestInput::KeyPress(Grid, VK_DELETE, {ssCtrl});
  EXPECT_EQ(Table->RecordCount(), 4);
  EXPECT_EQ(Db.QueryText("select count(*) from orders"), "4");
}

TEST_F(DBGridTest, CustomColumnsChooseFieldsTitlesAndWidths) {
  // Adding columns before the set opens turns the collection csCustomized, and opening does not
  // replace those columns.
  TColumn* c = Grid->Columns()->Add();
  c->SetFieldName("item");
  c->Title()->SetCaption("Item");
  c->SetWidth(90);
  TColumn* q = Grid->Columns()->Add();
  q->SetFieldName("qty");
  q->SetAlignment(taCenter);
  EXPECT_EQ(Grid->Columns()->State(), csCustomized);
  Table->Open();
  Show();
  EXPECT_EQ(Grid->Columns()->Count(), 2) << "customised columns stay";
  EXPECT_EQ(Grid->CellText(0, 2), "pad");
  EXPECT_EQ(Grid->CellText(1, 2), "5");
  EXPECT_EQ(Grid->CellRect(0, 0).Width(), 90);
  // A title that is not set shows the field name.
  EXPECT_EQ(q->Title()->Caption(), "qty");
  // Setting the state back to csDefault rebuilds one column per field.
  Grid->Columns()->SetState(csDefault);
  EXPECT_EQ(Grid->Columns()->Count(), 5);
}

TEST_F(DBGridTest, PaintsTitlesRowsAndTheSelectedCell) {
  Table->Open();
  Show();
  Grid->SetFocus();
  TestInput::Flush();
  // The bitmap covers the whole window; the insets shift the client coordinates of CellRect into
  // it.
  TBitmap b(Grid->Width(), Grid->Height());
  Grid->PaintTo(b.Canvas(), 0, 0);
  TRect ins = Grid->NonClientInsets();
  TRect selected = Grid->CellRect(0, 0);
  // The title pixel is taken on the first client line above cell (0, 0), which is the current cell
  // of the focused grid.
  TColor title = b.Pixel(ins.Left + selected.Left + 1, ins.Top + 1);
  TColor cell = b.Pixel(ins.Left + selected.Left + 1, ins.Top + selected.Top + 1);
  TColor other =
      b.Pixel(ins.Left + Grid->CellRect(1, 1).Left + 1, ins.Top + Grid->CellRect(1, 1).Top + 1);
  EXPECT_EQ(title, ColorToRGB(clBtnFace));
  EXPECT_EQ(cell, ColorToRGB(clHighlight)) << "the current cell of a focused grid";
  EXPECT_EQ(other, ColorToRGB(clWindow));
  // When this variable names a file, a picture of the whole form is saved to it.
  if (const char* out = std::getenv("KORVEX_DBGRID_PICTURE")) {
    TBitmap shot(Form->Width(), Form->Height());
    Form->PaintTo(shot.Canvas(), 0, 0);
    shot.SaveToFile(out);
  }
  // Under a real display (Xvfb) the form stays up for a screenshot.
  if (const char* ms = std::getenv("KORVEX_DBGRID_SHOW_MS"))
    ws::RunLoopUntil([] { return false; }, std::atoi(ms));
}

// The sunken border surrounds the client area and the scroll bars
// together: its lines run along the window's outer edge, outside the bars.
TEST_F(DBGridTest, TheScrollBarsStandInsideTheSunkenBorder) {
  Table->Open();
  Show();
  TBitmap b(Grid->Width(), Grid->Height());
  Grid->PaintTo(b.Canvas(), 0, 0);
  if (const char* dir = std::getenv("KORVEX_PICTURE_DIR"))
    b.SaveToFile(String(dir) + "/dbgrid-border.bmp");
  // Points on the window's outer edge, right and bottom included, must show the border colours and
  // not the scroll bars.
  Integer w = Grid->Width(), h = Grid->Height();
  struct Case {
    const char* Where;
    TPoint At;
    TColor Colour;
  };
  const Case cases[] = {
      {"top", {w / 2, 0}, clBtnShadow},
      {"left", {0, h / 2}, clBtnShadow},
      {"inner top", {w / 2, 1}, cl3DDkShadow},
      {"right, beside the vertical bar", {w - 1, h / 2}, clBtnHighlight},
      {"bottom, below the horizontal bar", {w / 2, h - 1}, clBtnHighlight},
      {"bottom-right corner", {w - 1, h - 1}, clBtnHighlight},
  };
  for (const Case& c : cases) EXPECT_EQ(b.Pixel(c.At.X, c.At.Y), ColorToRGB(c.Colour)) << c.Where;
}

// A form file with a connection (through a link file), a table with
// persistent fields, a data source and a grid with custom columns.
String FixtureText() {
  // KORVEX_FIXTURES_DIR points to the fixture directory; the whole file is read into a String of
  // its exact size.
  TFileStream f(String(KORVEX_FIXTURES_DIR) + "/db/GridForm.dfm", fmOpenRead);
  String text(std::size_t(f.Size()), '\0');
  f.ReadBuffer(text.data(), Int64(text.size()));
  return text;
}

TEST_F(DBGridTest, AFormFileReadsOpensItsDataAndWritesBackUnchanged) {
  // The link directory is set first so the form's connection can find griddemo.udl, which is
  // written with the test database's connection string; the directory is reset at the end.
  SetDataLinkDir(Db.Dir().File("links"));
  WriteDataLinkFile(DataLinkFilePath("griddemo.udl"), Db.ConnectionString());
  String text = FixtureText();
  TStringStream in(text);
  TMemoryStream bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  // The root is a TForm1, the form class registered in SetUp.
  auto* form = new TForm1(nullptr);
  TReader reader(bin, 4096);
  reader.ReadRootComponent(form);
  auto* table = static_cast<TADOTable*>(form->FindComponent("ADOTable1"));
  auto* grid = static_cast<TDBGrid*>(form->FindComponent("DBGrid1"));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(grid, nullptr);
  // Reading the form opened the table, with its three persistent fields owned by the form and not
  // by the table.
  EXPECT_TRUE(table->Active()) << "opened when the form was read";
  EXPECT_EQ(table->FieldCount(), 3);
  EXPECT_EQ(table->FieldByName("name")->Owner(), form);
  EXPECT_EQ(grid->Columns()->Count(), 2);
  EXPECT_EQ(grid->CellText(0, 1), "Bob");
  EXPECT_EQ(grid->CellText(1, 2), "Oslo");
  TMemoryStream out;
  WriteComponentToStream(out, form);
  out.SetPosition(0);
  TStringStream outText(String{});
  ObjectBinaryToText(out, outText);
  // Written back, the text must match the fixture byte for byte.
  EXPECT_EQ(outText.DataString(), text);
  delete form;
  SetDataLinkDir(String());
}

}  // namespace

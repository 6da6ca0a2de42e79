// List views: columns and items with the binary item data of form files,
// every view style over the native item views, selection, check boxes,
// column clicks, sorting and in-place editing.
#include "test_comctrls_support.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Report-style list view with three columns, check boxes and two items whose binary item data is
// in Items.Data. The tests below read this data, write it back and compare sizes, so any change to
// the hex block changes the byte counts asserted later, such as 347 for the unchanged write.
const char* kReportObjects =
    "  object ListView1: TListView\n"
    "    Left = 0\n"
    "    Top = 72\n"
    "    Width = 369\n"
    "    Height = 139\n"
    "    Checkboxes = True\n"
    "    Columns = <\n"
    "      item\n"
    "        Caption = 'Snippet Name'\n"
    "        Width = 140\n"
    "      end\n"
    "      item\n"
    "        Alignment = taRightJustify\n"
    "        Caption = 'Size'\n"
    "      end\n"
    "      item\n"
    "        AutoSize = True\n"
    "        Caption = 'Action'\n"
    "        ImageIndex = 2\n"
    "        MinWidth = 20\n"
    "      end>\n"
    "    ColumnClick = False\n"
    "    GridLines = True\n"
    "    HideSelection = False\n"
    "    IconOptions.AutoArrange = True\n"
    "    Items.Data = {\n"
    "      5B0100000200000000000000FFFFFFFFFFFFFFFF0200000000000000034F6E65\n"
    "      0161026263FFFFFFFF0200000003000000FFFFFFFFFFFFFFFF00000000000000\n"
    "      000354776F030A11181F262D343B424950575E656C737A81888F969DA4ABB2B9\n"
    "      C0C7CED5DCE3EAF1F8FF060D141B222930373E454C535A61686F767D848B9299\n"
    "      A0A7AEB5BCC3CAD1D8DFE6EDF4FB020910171E252C333A41484F565D646B7279\n"
    "      80878E959CA3AAB1B8BFC6CDD4DBE2E9F0F7FE050C131A21282F363D444B5259\n"
    "      60676E757C838A91989FA6ADB4BBC2C9D0D7DEE5ECF3FA01080F161D242B3239\n"
    "      40474E555C636A71787F868D949BA2A9B0B7BEC5CCD3DAE1E8EFF6FD040B1219\n"
    "      20272E353C434A51585F666D747B828990979EA5ACB3BAC1C8CFD6DDE4EBF2F9\n"
    "      00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
    "      E0E7EEF5FC030A11181F262D343B424950575E656C737A81888F96}\n"
    "    ReadOnly = True\n"
    "    RowSelect = True\n"
    "    SortType = stText\n"
    "    TabOrder = 0\n"
    "    ViewStyle = vsReport\n"
    "    OnSelectItem = ListView1SelectItem\n"
    "    OnItemChecked = ListView1ItemChecked\n"
    "  end\n";

// Reads the form text and writes it again; the item data has to come back byte for byte, along
// with every property line.
TEST_F(StdCtrlsTest, ListViewColumnsAndItemDataRoundTrip) { ExpectRoundTrip(FormText(kReportObjects)); }

TEST_F(ComCtrlsTest, ListItemDataReadsIntoItemsAndSubItems) {
  auto read = ReadFormText(FormText(kReportObjects));
  ASSERT_TRUE(read->Errors.empty());
  // The view is looked up by its component name, and the cast yields null if the class read
  // differs, which stops the test before any dereference.
  auto* lv = dynamic_cast<TListView*>(read->Form()->FindComponent("ListView1"));
  ASSERT_NE(lv, nullptr);
  ASSERT_EQ(lv->Columns()->Count(), 3);
  EXPECT_EQ(lv->Columns()->Items(1)->Alignment(), taRightJustify);
  // The Size column gives no Width in the text, so 50 here is the width a new column gets, the
  // same value ListViewDefaults checks.
  EXPECT_EQ(lv->Columns()->Items(1)->Width(), 50);
  EXPECT_EQ(lv->Columns()->Items(0)->DisplayName(), "Snippet Name");
  ASSERT_EQ(lv->Items()->Count(), 2);
  TListItem* one = lv->Items()->Item(0);
  EXPECT_EQ(one->Caption(), "One");
  EXPECT_EQ(one->ImageIndex(), 0);
  EXPECT_EQ(one->StateIndex(), -1);
  ASSERT_EQ(one->SubItems()->Count(), 2);
  EXPECT_EQ(one->SubItems()->Strings(1), "bc");
  // A sub-item image of -1 means none; only the second sub-item carries an image, 2.
  EXPECT_EQ(one->SubItemImages(0), -1);
  EXPECT_EQ(one->SubItemImages(1), 2);
  EXPECT_EQ(lv->Items()->Item(1)->ImageIndex(), 3);
  EXPECT_TRUE(lv->IconOptions()->AutoArrange());
}

TEST_F(ComCtrlsTest, ChangedItemsAreWrittenWithThePlatformsSizeRule) {
  auto read = ReadFormText(FormText(kReportObjects));
  auto* lv = dynamic_cast<TListView*>(read->Form()->FindComponent("ListView1"));
  ASSERT_NE(lv, nullptr);
  // Setting the caption it already has must not mark the item changed, so the next write still
  // copies the stored bytes.
  lv->Items()->Item(1)->SetCaption("Two");  // unchanged text: the data stays as read
  TMemoryStream same;
  lv->Items()->WriteData(same);
  // 347 bytes is the length of the unchanged data, tail included; offset 100 falls in that tail,
  // and the expected value (31 * 7 + 3) % 256 works out to 220.
  EXPECT_EQ(same.Size(), 347);
  EXPECT_EQ(static_cast<const unsigned char*>(same.Memory())[100], (31 * 7 + 3) % 256) << "the tail bytes as read";
  // Changing the image and adding a sub-item mark item 1 as changed, so the whole block is rebuilt
  // under the size rule below instead of being copied.
  lv->Items()->Item(1)->SetImageIndex(3);
  lv->Items()->Item(1)->SubItems()->Add("x");
  TMemoryStream m;
  lv->Items()->WriteData(m);
  // 284 + per item 21 + caption length + 1 + (sub-item length + 1 + 4) each.
  EXPECT_EQ(m.Size(), 284 + (21 + 4 + 6 + 7) + (21 + 4 + 6));
  const auto* b = static_cast<const unsigned char*>(m.Memory());
  // The first two bytes, low byte first, hold the block's own size, here 353 as 0x61 followed by
  // 0x01.
  EXPECT_EQ(b[0] | (b[1] << 8), m.Size());
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[m.Size() - 1], 0) << "the unused tail is zero";
  auto* other = Make<TListView>();
  // Writing left the position at the end of the stream; rewinding lets ReadData start at the size
  // header.
  m.SetPosition(0);
  other->Items()->ReadData(m);
  ASSERT_EQ(other->Items()->Count(), 2);
  EXPECT_EQ(other->Items()->Item(1)->SubItems()->Strings(0), "x");
  // The new sub-item was written without an image and reads back as -1.
  EXPECT_EQ(other->Items()->Item(1)->SubItemImages(0), -1);
}

// Event sink for the tests below. Each handler appends one line to Log: "+" or "-" and the caption
// for selection, "checked" with on or off for check boxes, and "column" with the caption for
// header clicks. Edited wraps the edited text in brackets.
struct TListRecorder : TObject {
  std::vector<String> Log;
  void Select(TObject*, TListItem* item, bool selected) { Log.push_back((selected ? "+" : "-") + item->Caption()); }
  void Checked(TObject*, TListItem* item) { Log.push_back(String("checked ") + item->Caption() + (item->Checked() ? " on" : " off")); }
  void Column(TObject*, TListColumn* c) { Log.push_back("column " + c->Caption()); }
  void Edited(TObject*, TListItem*, String& s) { s = "[" + s + "]"; }
};

// Builds a 300 by 200 report view with columns Name and Size and the items pear, apple and fig in
// that order, each with its first letter as its only sub-item; the tests rely on this unsorted
// order.
TListView* FilledListView(ComCtrlsTest* t, TListView* lv) {
  lv->SetBounds(0, 0, 300, 200);
  lv->SetViewStyle(vsReport);
  lv->Columns()->Add()->SetCaption("Name");
  lv->Columns()->Add()->SetCaption("Size");
  for (const char* c : {"pear", "apple", "fig"}) {
    TListItem* i = lv->Items()->Add();
    i->SetCaption(c);
    i->SubItems()->Add(String(c).substr(0, 1));
  }
  return lv;
}

TEST_F(ComCtrlsTest, KeyboardSelectionReportsOnSelectItem) {
  auto* lv = FilledListView(this, Make<TListView>());
  TListRecorder rec;
  lv->OnSelectItem.SetMethod(MakeMethod<&TListRecorder::Select>(&rec));
  lv->SetFocus();
  TestInput::Flush();
  // Setting the index selects pear, which fires OnSelectItem once with selected true.
  lv->SetItemIndex(0);
  EXPECT_EQ(rec.Log, (std::vector<String>{"+pear"}));
  // The log is cleared so the next check sees only the events of the key press.
  rec.Log.clear();
  TestInput::KeyPress(lv, VK_DOWN);
  EXPECT_EQ(lv->ItemIndex(), 1);
  // Moving the selection fires the deselection of the old row before the selection of the new one.
  EXPECT_EQ(rec.Log, (std::vector<String>{"-pear", "+apple"}));
  EXPECT_EQ(lv->SelCount(), 1);
  // SelectAll is checked with MultiSelect on; all three items end up selected.
  lv->SetMultiSelect(true);
  lv->SelectAll();
  EXPECT_EQ(lv->SelCount(), 3);
}

TEST_F(ComCtrlsTest, CheckBoxesAndColumnClicksReachTheirEvents) {
  auto* lv = FilledListView(this, Make<TListView>());
  lv->SetCheckboxes(true);
  TListRecorder rec;
  lv->OnItemChecked.SetMethod(MakeMethod<&TListRecorder::Checked>(&rec));
  lv->OnColumnClick.SetMethod(MakeMethod<&TListRecorder::Column>(&rec));
  TestInput::Flush();
  // A click on the check box of the first row checks it.
  TRect r = lv->Items()->Item(0)->DisplayRect();
  // An empty rectangle would mean the row was not laid out.
  ASSERT_FALSE(r.IsEmpty());
  lv->SetFocus();
  lv->SetItemIndex(0);
  // Space on the focused row toggles its check box from off to on.
  TestInput::KeyPress(lv, VK_SPACE, {}, u' ');
  EXPECT_TRUE(lv->Items()->Item(0)->Checked());
  ASSERT_FALSE(rec.Log.empty());
  EXPECT_EQ(rec.Log.back(), "checked pear on");
  // The header: a click on the second column.
  TestInput::Click(lv, {lv->Columns()->Items(0)->Width() + 10, 5});
  EXPECT_EQ(rec.Log.back(), "column Size");
}

TEST_F(ComCtrlsTest, ViewStylesSwitchWidgetsAndKeepTheItems) {
  auto* lv = FilledListView(this, Make<TListView>());
  lv->HandleNeeded();
  TestInput::Flush();
  HWND before = lv->Handle();
  lv->SetItemIndex(2);
  // Each style must lay out item 2 and hit-test item 1 at a point 4 pixels inside its left edge
  // and halfway down its rectangle.
  for (TViewStyle v : {vsIcon, vsSmallIcon, vsList, vsReport}) {
    lv->SetViewStyle(v);
    TestInput::Flush();
    EXPECT_FALSE(lv->Items()->Item(2)->DisplayRect().IsEmpty()) << static_cast<int>(v);
    TRect r = lv->Items()->Item(1)->DisplayRect();
    EXPECT_EQ(lv->GetItemAt(r.Left + 4, r.Top + r.Height() / 2), lv->Items()->Item(1)) << static_cast<int>(v);
  }
  EXPECT_NE(lv->Handle(), before) << "the report style has a widget of its own";
  EXPECT_EQ(lv->ItemIndex(), 2) << "the selection lives in the items";
}

TEST_F(ComCtrlsTest, SortingFindingAndEditingItems) {
  auto* lv = FilledListView(this, Make<TListView>());
  // Setting stText sorts the existing items at once: apple, fig, pear.
  lv->SetSortType(stText);
  EXPECT_EQ(lv->Items()->Item(0)->Caption(), "apple");
  EXPECT_EQ(lv->Items()->Item(2)->Caption(), "pear");
  // An item added while sorting is on goes straight to its place, giving apple, banana, fig, pear.
  lv->Items()->Add()->SetCaption("banana");
  EXPECT_EQ(lv->Items()->Item(1)->Caption(), "banana");
  // "PE" finds pear at index 3 as a partial match whatever the case; kiwi finds nothing even with
  // wrapping on.
  EXPECT_EQ(lv->FindCaption(0, "PE", true, true, false), lv->Items()->Item(3));
  EXPECT_EQ(lv->FindCaption(0, "kiwi", false, true, true), nullptr);
  TListRecorder rec;
  lv->OnEdited.SetMethod(MakeMethod<&TListRecorder::Edited>(&rec));
  // With sorting off the order stays as it is, and item 2 is fig.
  lv->SetSortType(stNone);
  lv->SetFocus();
  TestInput::Flush();
  TListItem* fig = lv->Items()->Item(2);
  // EditCaption returns true once the in-place editor is open, and IsEditing then reports it.
  ASSERT_TRUE(fig->EditCaption());
  EXPECT_TRUE(lv->IsEditing());
  lv->Items()->Item(2)->CancelEdit();
  EXPECT_FALSE(lv->IsEditing());
  // Cancelling keeps the caption untouched, so the bracket rewrite in OnEdited never applies.
  EXPECT_EQ(fig->Caption(), "fig") << "cancelled";
  // Delete(0) removes one of the four items, leaving three.
  lv->Items()->Delete(0);
  EXPECT_EQ(lv->Items()->Count(), 3);
}

TEST_F(ComCtrlsTest, ListViewDefaults) {
  auto* lv = Make<TListView>();
  EXPECT_EQ(lv->ViewStyle(), vsIcon);
  EXPECT_TRUE(lv->ColumnClick());
  EXPECT_TRUE(lv->TabStop());
  TListColumn* c = lv->Columns()->Add();
  EXPECT_EQ(c->Width(), 50);
  EXPECT_EQ(c->ImageIndex(), -1);
  // Raising MinWidth above the current 50 pulls Width up to 80.
  c->SetMinWidth(80);
  EXPECT_EQ(c->Width(), 80);
  // Each listed property must be at its default on a new view, so none of them is written to a
  // form file.
  for (const char* name : {"ViewStyle", "ColumnClick", "HideSelection", "BorderStyle", "SortType", "HoverTime"})
    EXPECT_TRUE(IsDefaultPropertyValue(lv, GetPropInfo(lv, name))) << name;
}

}  // namespace

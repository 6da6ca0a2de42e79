// Status bar, tool bar with tool buttons, header control, cool bar and page
// scroller: their item collections, streaming as form files show them and
// how they lay out their parts.
#include "platform/rtl/TypInfo.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "test_comctrls_support.h"

namespace {

// One round-trip case: a test name and the child objects' text, which FormText gets before
// reading.
struct TRoundTripCase {
  const char* Name;
  const char* Objects;
};

// ExpectRoundTrip compares line by line, so each text must be exactly what the writer writes back:
// only properties it stores, in its order. ToolButtonsTakeWhatTheirActionsSay reads kCases[2], so
// moving the tool bar entry breaks that test.
const TRoundTripCase kCases[] = {
    {"StatusBarPanels",
     "  object StatusBar1: TStatusBar\n"
     "    Left = 0\n"
     "    Top = 354\n"
     "    Width = 492\n"
     "    Height = 19\n"
     "    Panels = <\n"
     "      item\n"
     "        Alignment = taCenter\n"
     "        Text = 'Copyright'\n"
     "        Width = 50\n"
     "      end\n"
     "      item\n"
     "        Bevel = pbRaised\n"
     "        Style = psOwnerDraw\n"
     "        Width = 160\n"
     "      end\n"
     "      item\n"
     "        Width = 50\n"
     "      end>\n"
     "    OnDrawPanel = StatusBar1DrawPanel\n"
     "  end\n"},
    {"StatusBarSimple",
     "  object StatusBar1: TStatusBar\n"
     "    Left = 0\n"
     "    Top = 354\n"
     "    Width = 492\n"
     "    Height = 19\n"
     "    Panels = <\n"
     "      item\n"
     "        Width = 50\n"
     "      end>\n"
     "    SimplePanel = True\n"
     "    SimpleText = 'Ready'\n"
     "    SizeGrip = False\n"
     "  end\n"},
    {"ToolBarWithButtons",
     "  object ToolBar1: TToolBar\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 492\n"
     "    Height = 30\n"
     "    AutoSize = True\n"
     "    BorderWidth = 1\n"
     "    Caption = 'ToolBar1'\n"
     "    EdgeBorders = [ebTop, ebBottom]\n"
     "    Images = ImageList1\n"
     "    ParentShowHint = False\n"
     "    ShowHint = True\n"
     "    TabOrder = 0\n"
     "    object ToolButton1: TToolButton\n"
     "      Left = 0\n"
     "      Top = 0\n"
     "      Action = Action1\n"
     "    end\n"
     "    object ToolButton2: TToolButton\n"
     "      Left = 23\n"
     "      Top = 0\n"
     "      Width = 8\n"
     "      Caption = 'ToolButton2'\n"
     "      ImageIndex = 2\n"
     "      Style = tbsSeparator\n"
     "    end\n"
     "    object ToolButton3: TToolButton\n"
     "      Left = 31\n"
     "      Top = 0\n"
     "      Action = Action2\n"
     "      DropdownMenu = PopupMenu1\n"
     "      Style = tbsDropDown\n"
     "    end\n"
     "    object ToolButton4: TToolButton\n"
     "      Left = 69\n"
     "      Top = 0\n"
     "      Hint = 'Plain button'\n"
     "      Caption = 'Plain'\n"
     "      Grouped = True\n"
     "      ImageIndex = 0\n"
     "      Style = tbsCheck\n"
     "      OnClick = ToolButton4Click\n"
     "    end\n"
     "  end\n"
     "  object ImageList1: TImageList\n"
     "    Left = 8\n"
     "    Top = 64\n"
     "  end\n"
     "  object ActionList1: TActionList\n"
     "    Images = ImageList1\n"
     "    Left = 40\n"
     "    Top = 64\n"
     "    object Action1: TAction\n"
     "      Caption = 'Save'\n"
     "      Hint = 'Save it'\n"
     "      ImageIndex = 1\n"
     "    end\n"
     "    object Action2: TAction\n"
     "      Caption = 'Back'\n"
     "      ImageIndex = 3\n"
     "    end\n"
     "  end\n"
     "  object PopupMenu1: TPopupMenu\n"
     "    Left = 72\n"
     "    Top = 64\n"
     "  end\n"},
    {"HeaderControlSections",
     "  object HeaderControl1: THeaderControl\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 492\n"
     "    Height = 17\n"
     "    Sections = <\n"
     "      item\n"
     "        ImageIndex = -1\n"
     "        Text = 'Name'\n"
     "        Width = 120\n"
     "      end\n"
     "      item\n"
     "        Alignment = taRightJustify\n"
     "        AllowClick = False\n"
     "        ImageIndex = -1\n"
     "        MaxWidth = 200\n"
     "        MinWidth = 40\n"
     "        Text = 'Size'\n"
     "        Width = 60\n"
     "      end>\n"
     "    Style = hsFlat\n"
     "    OnSectionClick = HeaderControl1SectionClick\n"
     "  end\n"},
    {"CoolBarBands",
     "  object CoolBar1: TCoolBar\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 492\n"
     "    Height = 54\n"
     "    Bands = <\n"
     "      item\n"
     "        Control = Edit1\n"
     "        ImageIndex = -1\n"
     "        Text = 'Address'\n"
     "        Width = 488\n"
     "      end\n"
     "      item\n"
     "        ImageIndex = -1\n"
     "        MinHeight = 20\n"
     "        Width = 488\n"
     "      end>\n"
     "    object Edit1: TEdit\n"
     "      Left = 53\n"
     "      Top = 2\n"
     "      Width = 433\n"
     "      Height = 21\n"
     "      TabOrder = 0\n"
     "      Text = 'Edit1'\n"
     "    end\n"
     "  end\n"},
    {"PageScroller",
     "  object PageScroller1: TPageScroller\n"
     "    Left = 8\n"
     "    Top = 100\n"
     "    Width = 150\n"
     "    Height = 45\n"
     "    Control = Panel1\n"
     "    TabOrder = 0\n"
     "    object Panel1: TPanel\n"
     "      Left = 12\n"
     "      Top = 0\n"
     "      Width = 400\n"
     "      Height = 45\n"
     "      Caption = 'Wide'\n"
     "      TabOrder = 0\n"
     "    end\n"
     "  end\n"},
};

// Runs every case in kCases through ExpectRoundTrip, with the standard controls registered by
// StdCtrlsTest.
class BarRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTripCase> {};
TEST_P(BarRoundTrip, WritesBackWhatItRead) {
  ExpectRoundTrip(FormText(GetParam().Objects));
}
// Test names come from Name, so each must be unique and made of letters, digits and underscores,
// as gtest requires.
INSTANTIATE_TEST_SUITE_P(Bars, BarRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return String(info.param.Name); });

// In the file, ToolButton1 has only Action = Action1. Its caption, hint and image index come from
// that action, and Caption and ImageIndex are not stored because the action supplies them.
TEST_F(ComCtrlsTest, ToolButtonsTakeWhatTheirActionsSay) {
  auto read = ReadFormText(FormText(kCases[2].Objects));
  ASSERT_TRUE(read->Errors.empty());
  TForm* f = read->Form();
  auto* b1 = dynamic_cast<TToolButton*>(f->FindComponent("ToolButton1"));
  auto* bar = dynamic_cast<TToolBar*>(f->FindComponent("ToolBar1"));
  ASSERT_NE(b1, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(b1->Caption(), "Save");
  EXPECT_EQ(b1->Hint(), "Save it");
  EXPECT_EQ(b1->ImageIndex(), 1);
  EXPECT_FALSE(IsStoredProp(b1, GetPropInfo(b1, "Caption")));
  EXPECT_FALSE(IsStoredProp(b1, GetPropInfo(b1, "ImageIndex")));
  // The bar knows its buttons in order and lays them out side by side.
  ASSERT_EQ(bar->ButtonCount(), 4);
  EXPECT_EQ(bar->Buttons(2)->Name(), "ToolButton3");
  // The file's lefts give this width: ToolButton3 at 31 and ToolButton4 at 69 make 38. In the same
  // way, the plain button is 23 wide (0 to 23) and the separator 8 (23 to 31).
  EXPECT_EQ(bar->Buttons(2)->Width(), 38) << "a drop-down button has its arrow";
  // AutoSize is on, yet the height read from the file stays.
  EXPECT_EQ(bar->Height(), 30) << "the file's height stays";
  // The action's handler is the button's click, written with the action only.
  auto* a1 = dynamic_cast<TAction*>(f->FindComponent("Action1"));
  // The empty Execute only has to make the action's OnExecute assigned.
  struct THandler : TObject {
    void Execute(TObject*) {}
  } handler;
  // Before the action has a handler, either state passes: OnClick is stored or it is unset.
  EXPECT_TRUE(IsStoredProp(b1, GetPropInfo(b1, "OnClick")) || !b1->OnClick.Assigned());
  a1->OnExecute.SetMethod(MakeMethod<&THandler::Execute>(&handler));
  // Clearing and setting the action again links it anew, so the button takes the handler assigned
  // after reading. After that OnClick is assigned but not stored, since it comes from the action.
  b1->SetAction(nullptr);
  b1->SetAction(a1);
  EXPECT_TRUE(b1->OnClick.Assigned());
  EXPECT_FALSE(IsStoredProp(b1, GetPropInfo(b1, "OnClick")));
  // Changing the action changes the button.
  a1->SetCaption("Store");
  a1->SetImageIndex(5);
  EXPECT_EQ(b1->Caption(), "Store");
  EXPECT_EQ(b1->ImageIndex(), 5);
}

// With buttons 23 wide and a separator 8 wide, the lefts are 0, 23, 46 (separator), 54 and 77, so
// b[4] ends exactly at 100. b[5] would start at 100, so it wraps to the second row at top 22, one
// button height down.
TEST_F(ComCtrlsTest, ToolBarArrangesWrapsAndGroupsCheckButtons) {
  auto* bar = Make<TToolBar>();
  bar->SetAlign(alNone);
  bar->SetBounds(0, 0, 100, 29);
  std::vector<TToolButton*> b;
  for (int i = 0; i < 6; ++i) {
    b.push_back(new TToolButton(ShownForm()));
    b.back()->SetParent(bar);
  }
  b[2]->SetStyle(tbsSeparator);
  EXPECT_EQ(b[2]->Width(), 8);
  // The separator's width 8 is stored, while a plain button's default width is not.
  EXPECT_TRUE(IsStoredProp(b[2], GetPropInfo(b[2], "Width")));
  EXPECT_FALSE(IsStoredProp(b[0], GetPropInfo(b[0], "Width")));
  EXPECT_EQ(b[0]->Left(), 0);
  EXPECT_EQ(b[1]->Left(), 23);
  EXPECT_EQ(b[3]->Left(), 54);
  // 100 pixels hold four buttons and the separator; the rest wraps.
  EXPECT_EQ(b[4]->Top(), 0);
  EXPECT_EQ(b[5]->Top(), 22);
  EXPECT_EQ(b[5]->Left(), 0);
  EXPECT_EQ(bar->RowCount(), 2);
  bar->SetAutoSize(true);
  // With AutoSize, the bar grows to fit both rows of 22: at least 44.
  EXPECT_GE(bar->Height(), 44);
  // Moving a button by hand puts it where it was dropped.
  b[5]->SetBounds(1, 0, 23, 22);
  EXPECT_EQ(bar->Buttons(0), b[5]);
  EXPECT_EQ(b[5]->Left(), 0);
  EXPECT_EQ(b[0]->Left(), 23);
  // Grouped check buttons: one down at a time.
  for (TToolButton* x : {b[0], b[1]}) {
    x->SetStyle(tbsCheck);
    x->SetGrouped(true);
  }
  b[0]->SetDown(true);
  b[1]->Click();
  EXPECT_TRUE(b[1]->Down());
  EXPECT_FALSE(b[0]->Down());
  // Clicking the button that is already down leaves it down while AllowAllUp is off.
  b[1]->Click();
  EXPECT_TRUE(b[1]->Down()) << "without AllowAllUp one stays down";
  b[1]->SetAllowAllUp(true);
  b[1]->Click();
  EXPECT_FALSE(b[1]->Down());
  // Deleting a button takes it out of the bar's list: 6 − 1 = 5.
  delete b[1];
  EXPECT_EQ(bar->ButtonCount(), 5);
}

TEST_F(ComCtrlsTest, ClickingAToolButtonRunsItsHandler) {
  auto* bar = Make<TToolBar>();
  auto* button = new TToolButton(ShownForm());
  button->SetParent(bar);
  struct TCounter : TObject {
    Integer N = 0;
    void Click(TObject*) { ++N; }
  } counter;
  button->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&counter));
  // Queued input is flushed before the simulated click; a click on the disabled button does not
  // reach the handler.
  TestInput::Flush();
  TestInput::Click(button, {5, 5});
  EXPECT_EQ(counter.N, 1);
  button->SetEnabled(false);
  TestInput::Click(button, {5, 5});
  EXPECT_EQ(counter.N, 1);
}

TEST_F(ComCtrlsTest, StatusBarPanelsShareTheWidth) {
  auto* sb = Make<TStatusBar>();
  // A new status bar is aligned to the bottom and spans the form's client width.
  EXPECT_EQ(sb->Align(), alBottom);
  EXPECT_EQ(sb->Width(), ShownForm()->ClientWidth());
  sb->Panels()->Add()->SetWidth(100);
  sb->Panels()->Add()->SetWidth(50);
  EXPECT_EQ(sb->PanelRect(0).Left, 0);
  // Panel 0 covers 0–100 and panel 1 starts at 102, two pixels after it.
  EXPECT_EQ(sb->PanelRect(1).Left, 102);
  // The last panel takes the rest, less the size grip of a sizeable form.
  EXPECT_EQ(sb->PanelRect(1).Right, sb->ClientWidth() - sb->ClientHeight());
  sb->SetSizeGrip(false);
  EXPECT_EQ(sb->PanelRect(1).Right, sb->ClientWidth());
  // With AutoHint, DoHint writes the hint into the first panel, and that panel's DisplayName is
  // its text.
  sb->SetAutoHint(true);
  sb->DoHint("Opens a file");
  EXPECT_EQ(sb->Panels()->Items(0)->Text(), "Opens a file");
  EXPECT_EQ(sb->Panels()->Items(0)->DisplayName(), "Opens a file");
}

TEST_F(ComCtrlsTest, HeaderSectionsAreSizedByDraggingTheirDividers) {
  auto* h = Make<THeaderControl>();
  THeaderSection* a = h->Sections()->Add();
  a->SetWidth(80);
  a->SetText("A");
  THeaderSection* b = h->Sections()->Add();
  b->SetWidth(60);
  b->SetMinWidth(20);
  // Sections follow one another, so b starts where a's 80 pixels end.
  EXPECT_EQ(b->Left(), 80);
  // x = 81, a pixel past a's right edge, still hits divider 0, while x = 100 is inside section 1.
  EXPECT_EQ(h->DividerAt(81), 0);
  EXPECT_EQ(h->SectionAt(100), 1);
  struct TRec : TObject {
    Integer Clicks = 0, Resizes = 0;
    void Click(THeaderControl*, THeaderSection*) { ++Clicks; }
    void Resize(THeaderControl*, THeaderSection*) { ++Resizes; }
  } rec;
  h->OnSectionClick.SetMethod(MakeMethod<&TRec::Click>(&rec));
  h->OnSectionResize.SetMethod(MakeMethod<&TRec::Resize>(&rec));
  TestInput::Flush();
  // A drag from divider 0 at 80 to 110 makes a 110 wide and counts as one resize, not a click.
  TestInput::MouseDown(h, mbLeft, {80, 5});
  TestInput::MouseMove(h, {110, 5});
  TestInput::MouseUp(h, mbLeft, {110, 5});
  EXPECT_EQ(a->Width(), 110);
  EXPECT_EQ(rec.Resizes, 1);
  EXPECT_EQ(rec.Clicks, 0);
  // After the drag, b covers 110–170, so a click at 130 is a click on section b.
  TestInput::Click(h, {130, 5});
  EXPECT_EQ(rec.Clicks, 1);
  // A width below MinWidth is raised to MinWidth: 5 becomes 20.
  b->SetWidth(5);
  EXPECT_EQ(b->Width(), 20) << "MinWidth holds";
  EXPECT_EQ(a->DisplayName(), "A");
}

TEST_F(ComCtrlsTest, CoolBarGivesEachControlABandAndPageScrollerScrolls) {
  auto* cb = Make<TCoolBar>();
  auto* edit = new TEdit(ShownForm());
  // Giving the edit the cool bar as parent adds a band for it.
  edit->SetParent(cb);
  ASSERT_EQ(cb->Bands()->Count(), 1) << "a control dropped on the bar gets a band";
  TCoolBand* band = cb->Bands()->Items(0);
  EXPECT_EQ(band->Control(), edit);
  band->SetText("Go");
  EXPECT_GT(edit->Left(), 10) << "the control sits after the band's gripper and text";
  // Deleting the edit removes its band as well.
  delete edit;
  EXPECT_EQ(cb->Bands()->Count(), 0) << "the band goes with its control";

  auto* ps = Make<TPageScroller>();
  // A 400-wide panel in the scroller leaves a scroll range, and at position 0 the first button is
  // grayed.
  auto* panel = new TPanel(ShownForm());
  panel->SetParent(ps);
  panel->SetWidth(400);
  ps->SetControl(panel);
  EXPECT_GT(ps->ScrollRange(), 0);
  EXPECT_EQ(ps->GetButtonState(sbFirst), bsGrayed);
  TestInput::Flush();
  // A click 3 pixels inside the right edge scrolls forward and moves the panel left.
  TestInput::Click(ps, {ps->Width() - 3, 10});
  EXPECT_GT(ps->Position(), 0);
  EXPECT_LT(panel->Left(), ps->ButtonSize());
  // A position past the end is clamped to ScrollRange, and the last button is then grayed.
  ps->SetPosition(100000);
  EXPECT_EQ(ps->Position(), ps->ScrollRange());
  EXPECT_EQ(ps->GetButtonState(sbLast), bsGrayed);
}

}  // namespace

// Tab controls, page controls and tab sheets: streaming as form files show
// them, default sizes and published defaults, switching pages by mouse and
// keyboard, and the page list as the page editor sees it.
#include "test_comctrls_support.h"

#include "platform/rtl/TypInfo.h"

namespace {

// One parameterized case: Name becomes the test's suffix through the name generator below, and
// Objects is the object text that FormText wraps into a whole form.
struct TRoundTripCase {
  const char* Name;
  const char* Objects;
};

// Each entry is written the way a form file shows it. Case 0 is also read back by the page-order
// test, so its sheet order, its ActivePage line and TabVisible = False on the third sheet are
// relied on there.
const TRoundTripCase kTabCases[] = {
    {"PageControlWithSheets",
     "  object PageControl1: TPageControl\n"
     "    Left = 8\n"
     "    Top = 8\n"
     "    Width = 289\n"
     "    Height = 193\n"
     "    ActivePage = TabSheet2\n"
     "    TabOrder = 0\n"
     "    OnChange = PageControl1Change\n"
     "    object TabSheet1: TTabSheet\n"
     "      Caption = 'TabSheet1'\n"
     "      object Label1: TLabel\n"
     "        Left = 8\n"
     "        Top = 8\n"
     "        Width = 32\n"
     "        Height = 13\n"
     "        Caption = 'Label1'\n"
     "      end\n"
     "    end\n"
     "    object TabSheet2: TTabSheet\n"
     "      Caption = 'Second'\n"
     "      ImageIndex = 1\n"
     "      OnShow = TabSheet2Show\n"
     "    end\n"
     "    object TabSheet3: TTabSheet\n"
     "      Caption = 'Hidden'\n"
     "      ImageIndex = 2\n"
     "      TabVisible = False\n"
     "    end\n"
     "  end\n"},
    {"PageControlStyled",
     "  object PageControl1: TPageControl\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 492\n"
     "    Height = 373\n"
     "    Hint = 'Pick a page'\n"
     "    ActivePage = TextSheet\n"
     "    Align = alClient\n"
     "    Font.Charset = DEFAULT_CHARSET\n"
     "    Font.Color = clWindowText\n"
     "    Font.Height = -15\n"
     "    Font.Name = 'Arial'\n"
     "    Font.Style = [fsBold]\n"
     "    MultiLine = True\n"
     "    ParentFont = False\n"
     "    ParentShowHint = False\n"
     "    RaggedRight = True\n"
     "    ShowHint = True\n"
     "    Style = tsFlatButtons\n"
     "    TabOrder = 0\n"
     "    object TextSheet: TTabSheet\n"
     "      BorderWidth = 2\n"
     "      Caption = 'Text'\n"
     "      Font.Charset = DEFAULT_CHARSET\n"
     "      Font.Color = clMaroon\n"
     "      Font.Height = -13\n"
     "      Font.Name = 'Arial'\n"
     "      Font.Style = [fsBold]\n"
     "      Highlighted = True\n"
     "      ParentFont = False\n"
     "      OnEnter = TextSheetEnter\n"
     "    end\n"
     "  end\n"},
    {"TabControlWithTabs",
     "  object TabControl1: TTabControl\n"
     "    Left = 0\n"
     "    Top = 162\n"
     "    Width = 492\n"
     "    Height = 211\n"
     "    Align = alBottom\n"
     "    MultiLine = True\n"
     "    PopupMenu = PopupMenu1\n"
     "    Style = tsFlatButtons\n"
     "    TabOrder = 0\n"
     "    Tabs.Strings = (\n"
     "      'Categorised'\n"
     "      'Alphabetical'\n"
     "      'Snippet Kind')\n"
     "    TabIndex = 1\n"
     "    OnChange = TabControl1Change\n"
     "    OnChanging = TabControl1Changing\n"
     "  end\n"
     "  object PopupMenu1: TPopupMenu\n"
     "    Left = 40\n"
     "    Top = 40\n"
     "  end\n"},
};

// The fixture joins StdCtrlsTest's form helpers with gtest's parameter access, so each case runs
// the same body.
class TabRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTripCase> {};

// The test passes when the form read from this text is written back as the same text, as its name
// states.
TEST_P(TabRoundTrip, WritesBackWhatItRead) { ExpectRoundTrip(FormText(GetParam().Objects)); }

// The lambda names each instance after the case, giving Tabs/TabRoundTrip.PageControlWithSheets
// and so on. gtest needs these names unique and made of letters, digits and underscores, so a new
// case must follow that rule.
INSTANTIATE_TEST_SUITE_P(Tabs, TabRoundTrip, ::testing::ValuesIn(kTabCases),
                         [](const auto& info) { return String(info.param.Name); });

TEST_F(ComCtrlsTest, ReadPageControlHasItsPagesInFileOrderAndShowsOnlyTheActiveOne) {
  auto read = ReadFormText(FormText(kTabCases[0].Objects));
  ASSERT_TRUE(read->Errors.empty());
  auto* pc = dynamic_cast<TPageControl*>(read->Form()->FindComponent("PageControl1"));
  ASSERT_NE(pc, nullptr);
  // PageCount counts every sheet, the hidden one included; only the tab count below leaves it out.
  ASSERT_EQ(pc->PageCount(), 3);
  EXPECT_EQ(pc->Pages(0)->Name(), "TabSheet1");
  EXPECT_EQ(pc->Pages(2)->Name(), "TabSheet3");
  // ActivePage = TabSheet2 in the text resolves to the second sheet read, Pages(1).
  EXPECT_EQ(pc->ActivePage(), pc->Pages(1));
  EXPECT_TRUE(pc->Pages(1)->Visible());
  EXPECT_FALSE(pc->Pages(0)->Visible());
  EXPECT_FALSE(pc->Pages(2)->Visible());
  // The hidden sheet has no tab: two tabs, the active one second.
  EXPECT_EQ(pc->Tabs()->Count(), 2);
  EXPECT_EQ(pc->TabIndex(), 1);
  // A sheet without a tab reports tab index -1 rather than a position.
  EXPECT_EQ(pc->Pages(2)->TabIndex(), -1);
  // Tab 1 maps to Pages(1) here because the hidden sheet is last, so no visible sheet is pushed
  // down a tab.
  EXPECT_EQ(pc->PageForTab(1), pc->Pages(1));
  // Sheets fill the display area of the page control.
  TRect d = pc->DisplayRect();
  EXPECT_EQ(pc->Pages(1)->BoundsRect(), d);
  // Only bounds are checked, so the exact tab height can change: the area starts below the tab row
  // and ends inside the client height.
  EXPECT_GT(d.Top, 10);
  EXPECT_LT(d.Bottom, pc->ClientHeight());
}

TEST_F(ComCtrlsTest, DefaultsOfTheTabFamily) {
  auto* pc = Make<TPageControl>();
  auto* tc = Make<TTabControl>();
  // A new page control and a new tab control both take 289 by 193.
  EXPECT_EQ(pc->Width(), 289);
  EXPECT_EQ(pc->Height(), 193);
  EXPECT_EQ(tc->Width(), 289);
  EXPECT_EQ(tc->Height(), 193);
  EXPECT_TRUE(pc->TabStop());
  EXPECT_EQ(tc->TabIndex(), -1);
  // Each name must resolve through RTTI, which the ASSERT checks, and a fresh page control must
  // hold its default value for each, so none of them is written to a form file.
  for (const char* name : {"TabStop", "MultiLine", "Style", "TabPosition", "TabHeight", "TabWidth", "HotTrack"}) {
    PPropInfo p = GetPropInfo(pc, name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(IsDefaultPropertyValue(pc, p)) << name;
  }
  EXPECT_FALSE(IsStoredProp(pc, GetPropInfo(pc, "TabIndex"))) << "a page control's tab index follows its pages";
  // The sheet is owned by the shown form, but SetPageControl makes the page control its parent, as
  // checked below.
  auto* sheet = new TTabSheet(ShownForm());
  sheet->SetPageControl(pc);
  // The read test shows that the page control sets a sheet's bounds to its display area and its
  // visibility from the active page, so none of these is stored for a sheet.
  for (const char* name : {"Left", "Top", "Width", "Height", "PageIndex", "Visible"})
    EXPECT_FALSE(IsStoredProp(sheet, GetPropInfo(sheet, name))) << name;
  EXPECT_EQ(sheet->Parent(), pc);
  EXPECT_EQ(sheet->PageIndex(), 0);
}

TEST_F(ComCtrlsTest, ClickingATabSwitchesPagesUnlessOnChangingRefuses) {
  auto* pc = Make<TPageControl>();
  // Explicit bounds give three short captions room, so TabRect(2) is not empty and can be clicked.
  pc->SetBounds(10, 10, 300, 200);
  TTabSheet* sheets[3];
  for (auto*& s : sheets) {
    s = new TTabSheet(ShownForm());
    s->SetPageControl(pc);
  }
  sheets[0]->SetCaption("One");
  sheets[1]->SetCaption("Two");
  sheets[2]->SetCaption("Three");
  pc->SetActivePage(sheets[0]);
  TestInput::Flush();
  // The recorder counts OnChange calls, and Allow is the answer it gives to OnChanging. It derives
  // from TObject so that MakeMethod can bind its members as event handlers.
  struct TRecorder : TObject {
    Integer Changes = 0;
    bool Allow = true;
    void Change(TObject*) { ++Changes; }
    void Changing(TObject*, bool& allow) { allow = Allow; }
  } rec;
  pc->OnChange.SetMethod(MakeMethod<&TRecorder::Change>(&rec));
  pc->OnChanging.SetMethod(MakeMethod<&TRecorder::Changing>(&rec));
  // The click goes to the middle of the tab: a tab of {100, 2, 140, 22} is clicked at (120, 12).
  TRect tab = pc->TabRect(2);
  ASSERT_FALSE(tab.IsEmpty());
  TestInput::Click(pc, {tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2});
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  // A single switch fires OnChange exactly once.
  EXPECT_EQ(rec.Changes, 1);
  rec.Allow = false;
  tab = pc->TabRect(1);
  TestInput::Click(pc, {tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2});
  EXPECT_EQ(pc->ActivePage(), sheets[2]) << "OnChanging refused";
  // A refused switch fires no OnChange, so the count stays at 1.
  EXPECT_EQ(rec.Changes, 1);
}

TEST_F(ComCtrlsTest, FreeingTheActiveSheetActivatesTheNextAndPagesMove) {
  auto* pc = Make<TPageControl>();
  std::vector<TTabSheet*> s;
  for (int i = 0; i < 3; ++i) {
    s.push_back(new TTabSheet(ShownForm()));
    s.back()->SetPageControl(pc);
  }
  pc->SetActivePage(s[1]);
  // Moving s[2] to index 0 shifts the others up: [s0, s1, s2] becomes [s2, s0, s1], which puts the
  // active s1 at index 2.
  s[2]->SetPageIndex(0);
  EXPECT_EQ(pc->Pages(0), s[2]);
  EXPECT_EQ(pc->Pages(1), s[0]);
  EXPECT_EQ(s[1]->PageIndex(), 2);
  // The active sheet is freed while it sits last. The checks only ask that some remaining sheet
  // becomes active and is shown.
  delete s[1];
  EXPECT_EQ(pc->PageCount(), 2);
  ASSERT_NE(pc->ActivePage(), nullptr);
  EXPECT_TRUE(pc->ActivePage()->Visible());
  // With two pages left, moving forward must still leave an active page.
  pc->SelectNextPage(true);
  EXPECT_NE(pc->ActivePage(), nullptr);
  // A sheet moved to another page control leaves the first.
  auto* other = Make<TPageControl>();
  TTabSheet* moving = pc->Pages(0);
  // SetPageControl with another control takes the sheet out of the first control's page list and
  // reparents it.
  moving->SetPageControl(other);
  EXPECT_EQ(pc->PageCount(), 1);
  EXPECT_EQ(other->PageCount(), 1);
  EXPECT_EQ(moving->Parent(), other);
}

TEST_F(ComCtrlsTest, TabsWrapIntoRowsAndTheSelectedRowTouchesThePane) {
  auto* tc = Make<TTabControl>();
  tc->SetBounds(0, 0, 200, 150);
  for (int i = 0; i < 8; ++i) tc->Tabs()->Add("Tab number " + std::to_string(i));
  // Eight long captions do not fit in 200 px. In single-line mode they stay in one row that
  // scrolls.
  EXPECT_EQ(tc->RowCount(), 1) << "one row scrolls";
  // A tab scrolled out of view reports an empty rectangle.
  EXPECT_TRUE(tc->TabRect(7).IsEmpty()) << "tabs beyond the width are scrolled out of view";
  tc->SetTabIndex(7);
  // Selecting tab 7 scrolls it into view, so its rectangle becomes non-empty.
  EXPECT_FALSE(tc->TabRect(7).IsEmpty()) << "the selected tab is scrolled into view";
  tc->SetMultiLine(true);
  // Multi-line mode wraps the same eight tabs into more than two rows.
  EXPECT_GT(tc->RowCount(), 2);
  TRect display = tc->DisplayRect();
  // The selected tab's row lies directly above the display area.
  EXPECT_LE(tc->TabRect(7).Bottom, display.Top);
  // The row may end up to 8 px above the display area, leaving room for a frame or gap.
  EXPECT_GE(tc->TabRect(7).Bottom, display.Top - 8);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(tc->TabRect(i).IsEmpty()) << i;
  // Clicking finds the tab under the mouse.
  TRect r = tc->TabRect(3);
  // The hit point lies 3 px inside the tab's left edge at half its height, so it stays inside the
  // tab.
  EXPECT_EQ(tc->IndexOfTabAt(r.Left + 3, r.Top + r.Height() / 2), 3);
  tc->Tabs()->Delete(7);
  // Deleting the selected last tab pulls the index back from 7 to 6, the new last tab.
  EXPECT_EQ(tc->TabIndex(), 6) << "the index stays within the tabs";
}

TEST_F(ComCtrlsTest, TabPositionsPutTheDisplayAreaOnTheOtherSide) {
  auto* tc = Make<TTabControl>();
  tc->SetBounds(0, 0, 300, 200);
  tc->Tabs()->Add("A");
  tc->Tabs()->Add("B");
  TRect top = tc->DisplayRect();
  tc->SetTabPosition(tpBottom);
  TRect bottom = tc->DisplayRect();
  // With the tabs at the bottom, the display area moves up: both its top and its bottom are
  // smaller than with the tabs on top.
  EXPECT_LT(bottom.Top, top.Top);
  EXPECT_LT(bottom.Bottom, top.Bottom);
  EXPECT_GE(tc->TabRect(0).Top, bottom.Bottom);
  tc->SetTabPosition(tpLeft);
  // With the tabs on the left, the display area starts further right, and the tabs end at or
  // before its left edge.
  EXPECT_GT(tc->DisplayRect().Left, top.Left);
  EXPECT_LE(tc->TabRect(0).Right, tc->DisplayRect().Left);
}

TEST_F(ComCtrlsTest, ArrowKeysAndCtrlTabWalkTheTabs) {
  auto* tc = Make<TTabControl>();
  tc->Tabs()->Add("A");
  tc->Tabs()->Add("B");
  tc->Tabs()->Add("C");
  tc->SetTabIndex(0);
  tc->SetFocus();
  TestInput::Flush();
  // Right moves one tab (0 to 1), End jumps to the last tab (2), and Ctrl+Tab from the last tab
  // wraps to 0.
  TestInput::KeyPress(tc, VK_RIGHT);
  EXPECT_EQ(tc->TabIndex(), 1);
  TestInput::KeyPress(tc, VK_END);
  EXPECT_EQ(tc->TabIndex(), 2);
  TestInput::KeyPress(tc, VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(tc->TabIndex(), 0) << "Ctrl+Tab wraps around";
}

}  // namespace

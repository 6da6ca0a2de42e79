// The layout commands: align to grid, alignment, size, scale, z-order,
// flipping, control groups, tab and creation order with their dialogs, and
// the tab-order badges, driven through the designer's local menu codes, its
// mouse messages and the dialogs' own controls.
#include "DesignerFixture.h"
#include "ModalScript.h"
#include "designer/ControlGroups.h"
#include "designer/LayoutDialogs.h"
#include "designer/TabOrderIcons.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

class LayoutTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Panel = Add<TDsnPanel>(Form, "Panel1", 200, 100, 150, 120);
    A = Add<TDsnButton>(Form, "A", 6, 40, 60, 20);
    B = Add<TDsnButton>(Form, "B", 2, 100, 50, 20);
    C = Add<TDsnButton>(Form, "C", 10, 180, 40, 20);
    P1 = Add<TDsnButton>(Panel, "P1", 10, 10, 40, 20);
    P2 = Add<TDsnButton>(Panel, "P2", 10, 60, 40, 20);
    // Gives the four form-level controls tab stops, which is why the badge test expects exactly
    // four badges.
    for (TWinControl* w : {static_cast<TWinControl*>(Panel), static_cast<TWinControl*>(A),
                           static_cast<TWinControl*>(B), static_cast<TWinControl*>(C)})
      w->SetTabStop(true);
    Form->Show();
    TestInput::Flush();
    Activate();
  }
  void TearDown() override {
    delete Script;
    DesignerTest::TearDown();
  }
  // Selects the controls in order: a click on the first, Shift+clicks on the others.
  void Select(std::initializer_list<TControl*> controls) {
    Designer->EmptySelection();
    bool first = true;
    for (TControl* c : controls) {
      TPoint p = Form->ScreenToClient(c->ClientToScreen(TPoint{2, 2}));
      WPARAM keys = first ? WPARAM(0) : WPARAM(MK_SHIFT);
      Mouse(Form, WM_LBUTTONDOWN, p, MK_LBUTTON | keys);
      Mouse(Form, WM_LBUTTONUP, p, keys);
      first = false;
    }
  }
  // A plain click that replaces the selection; with fresh set, the selection is emptied first.
  void Press(TControl* c, bool fresh = false) {
    if (fresh) Designer->EmptySelection();
    TPoint p = Form->ScreenToClient(c->ClientToScreen(TPoint{2, 2}));
    Mouse(Form, WM_LBUTTONDOWN, p, MK_LBUTTON);
    Mouse(Form, WM_LBUTTONUP, p, 0);
  }
  // Created lazily and deleted in TearDown.
  TModalScript* Dialogs() {
    if (!Script) Script = new TModalScript();
    return Script;
  }
  // Clicks the control of the dialog named so.
  static void ClickIn(TCustomForm* dialog, const String& name) {
    auto* c = dynamic_cast<TControl*>(dialog->FindComponent(name));
    ASSERT_NE(c, nullptr) << name;
    TestInput::Click(c, TPoint{4, 4});
  }
  TDsnPanel* Panel = nullptr;
  TDsnButton *A = nullptr, *B = nullptr, *C = nullptr, *P1 = nullptr, *P2 = nullptr;
  TModalScript* Script = nullptr;
};

// With a step of 4, the lefts are divided by 4, rounded with halves going to even, then multiplied
// back: 6 gives 1.5, then 2, then 8; 2 gives 0.5, then 0, then 0; 10 gives 2.5, then 2, then 8.
TEST_F(LayoutTest, AlignToGridRoundsHalvesToEvenInOneUndoStep) {
  Designer->SetGridStepX(4);
  Designer->SetGridStepY(4);
  Select({A, B, C});
  Integer undo = Designer->UndoCount();
  Designer->ExecuteLayoutCommand(lcAlignToGrid);
  EXPECT_EQ(A->Left(), 8);  // 6 -> 8 (1.5 -> 2)
  EXPECT_EQ(B->Left(), 0);  // 2 -> 0 (0.5 -> 0)
  EXPECT_EQ(C->Left(), 8);  // 10 -> 8 (2.5 -> 2)
  EXPECT_EQ(Designer->UndoCount(), undo + 1);
}

// A is selected first and stays put while B moves. Horizontal mode 2 gives 10 + 51/2 - 20/2 = 25
// and mode 3 gives 10 + 51 - 20 = 41. Vertical mode 2 gives 40 + 15 - 5 = 50 and mode 3 gives 40 +
// 30 - 10 = 60.
TEST_F(LayoutTest, AlignModesAgainstThePrimaryControl) {
  struct Case {
    Integer Horz, Vert, Left, Top;
  };
  // Primary F: left 10, width 51, top 40, height 30; the other: width 20, height 10.
  for (Case c : {Case{1, 0, 10, 100}, Case{2, 0, 25, 100}, Case{3, 0, 41, 100}, Case{0, 1, 2, 40},
                 Case{0, 2, 2, 50}, Case{0, 3, 2, 60}}) {
    A->SetBounds(10, 40, 51, 30);
    B->SetBounds(2, 100, 20, 10);
    Select({A, B});
    Designer->AlignSelection(c.Horz, c.Vert);
    EXPECT_EQ(B->Left(), c.Left) << c.Horz << "/" << c.Vert;
    EXPECT_EQ(B->Top(), c.Top) << c.Horz << "/" << c.Vert;
    EXPECT_EQ(A->BoundsRect(), Bounds(10, 40, 51, 30)) << "the primary stays";
  }
}

// In every selection order, B ends at 50, the midpoint of the outer lefts 0 and 100, while the
// outer two stay.
TEST_F(LayoutTest, SpaceEquallyMovesTheMiddleOneWhateverTheSelectionOrder) {
  std::vector<std::vector<TControl*>> orders = {{A, B, C}, {C, A, B}, {B, C, A}};
  for (const auto& order : orders) {
    A->SetLeft(0);
    B->SetLeft(7);
    C->SetLeft(100);
    Select({order[0], order[1], order[2]});
    Designer->AlignSelection(4, 0);
    EXPECT_EQ(A->Left(), 0);
    EXPECT_EQ(B->Left(), 50);
    EXPECT_EQ(C->Left(), 100);
  }
  // Fewer than three: no change.
  Select({A, B});
  B->SetLeft(7);
  Designer->AlignSelection(4, 4);
  EXPECT_EQ(B->Left(), 7);
}

// Mode 5 on both axes centres each control in its own parent. For P1 in the 150 by 120 panel that
// is (150 - 40) / 2 = 55 and (120 - 20) / 2 = 50.
TEST_F(LayoutTest, CentreInWindowCentresEveryControlInItsOwnParent) {
  Select({A, P1});
  Designer->AlignSelection(5, 5);
  EXPECT_EQ(A->Left(), (Form->Width() - 60) / 2);
  EXPECT_EQ(A->Top(), (Form->Height() - 20) / 2);
  EXPECT_EQ(P1->Left(), (150 - 40) / 2);
  EXPECT_EQ(P1->Top(), (120 - 20) / 2);
}

// Width mode 1 gives every control the smallest width, which is C's 40, while the heights are
// already all 20. With mode 3 the third argument becomes the height and the fourth the width.
TEST_F(LayoutTest, SizeShrinksGrowsOrSetsBothAxes) {
  Select({A, B, C});
  Designer->SizeSelection(1, 2, 0, 0);
  for (TControl* c : {A, B, C}) {
    EXPECT_EQ(c->Width(), 40);
    EXPECT_EQ(c->Height(), 20);
  }
  Designer->SizeSelection(3, 3, 33, 77);
  for (TControl* c : {A, B, C}) {
    EXPECT_EQ(c->Width(), 77);
    EXPECT_EQ(c->Height(), 33);
  }
}

// 30 percent is outside the range and changes nothing. 200 doubles every coordinate and size: A
// goes from (6, 40, 60, 20) to (12, 80, 120, 40), and P1 inside the panel is doubled as well.
TEST_F(LayoutTest, ScaleOnlyBetweenFortyAndFourHundredPercent) {
  Designer->ScaleDesign(30);
  EXPECT_EQ(A->BoundsRect(), Bounds(6, 40, 60, 20));
  Designer->ScaleDesign(200);
  EXPECT_EQ(A->BoundsRect(), Bounds(12, 80, 120, 40));
  EXPECT_EQ(P1->BoundsRect(), Bounds(20, 20, 80, 40)) << "children of children scale too";
}

// None of these calls adds an undo step while the selection is empty.
TEST_F(LayoutTest, EmptySelectionChangesNothingAndRecordsNoStep) {
  Designer->EmptySelection();
  Integer undo = Designer->UndoCount();
  for (Integer code : {lcAlignToGrid, lcBringToFront, lcSendToBack})
    Designer->ExecuteLayoutCommand(code);
  Designer->AlignSelection(1, 1);
  Designer->SizeSelection(1, 1, 0, 0);
  EXPECT_EQ(Designer->UndoCount(), undo);
  EXPECT_EQ(A->BoundsRect(), Bounds(6, 40, 60, 20));
}

TEST_F(LayoutTest, BringToFrontAndSendToBackChangeTheZOrder) {
  // Returns the control's position in Form's control list, or -1 if it is not a child.
  auto index = [this](TControl* c) {
    for (Integer i = 0; i < Form->ControlCount(); ++i)
      if (Form->Controls(i) == c) return i;
    return -1;
  };
  Select({A});
  Designer->ExecuteLayoutCommand(lcSendToBack);
  EXPECT_EQ(index(A), 0);
  Designer->ExecuteLayoutCommand(lcBringToFront);
  for (TControl* other :
       {static_cast<TControl*>(Panel), static_cast<TControl*>(B), static_cast<TControl*>(C)})
    EXPECT_GT(index(A), index(other));
}

// Flipping mirrors each left as client width minus left minus width, so A goes from 6 to cw - 66.
// Flipping only the panel mirrors P1 back to 10 and leaves A mirrored.
TEST_F(LayoutTest, FlipAllMirrorsTheChildrenOfTheContainer) {
  Integer cw = Form->ClientWidth();
  Designer->ExecuteLayoutCommand(lcFlipAll);
  EXPECT_EQ(A->Left(), cw - 6 - 60);
  EXPECT_EQ(P1->Left(), Panel->ClientWidth() - 10 - 40) << "at all levels";
  Select({Panel});
  Designer->ExecuteLayoutCommand(lcFlipSelected);
  EXPECT_EQ(P1->Left(), 10);
  EXPECT_EQ(A->Left(), cw - 6 - 60) << "only the selected control's children";
}

// Grouping B with C merges into the existing A+B group. Once B is ungrouped and C is deleted, A is
// left alone and the group is dropped.
TEST_F(LayoutTest, GroupingMergesGroupsAndSelectingOneSelectsTheGroup) {
  Select({A, B});
  Designer->GroupSelection();
  Select({B, C});
  Designer->GroupSelection();
  ASSERT_EQ(Designer->ControlGroups()->Groups().size(), 1u);
  EXPECT_EQ(Designer->ControlGroups()->Groups()[0].size(), 3u);
  Press(A, true);
  EXPECT_EQ(Designer->Selection().size(), 3u) << "A selects A+B+C";
  Designer->ControlGroups()->Ungroup({B});
  Press(A, true);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A, C}));
  delete C;
  EXPECT_TRUE(Designer->ControlGroups()->Groups().empty()) << "a group left with one member goes";
}

// Each click gives the clicked control the next number. A click on a child numbers its form-level
// parent instead. After the fourth badge the numbering starts again at 0.
TEST_F(LayoutTest, BadgesNumberClickedControlsAndWrapAround) {
  Designer->EmptySelection();
  Designer->ShowTabOrderBadges();
  TTabOrderIcons* badges = Designer->TabOrderIcons();
  ASSERT_EQ(badges->Badges().size(), 4u);  // Panel1, A, B, C
  Press(C);
  Press(P1);  // inside the panel: the panel takes the number
  Press(A);
  Press(B);
  EXPECT_EQ(C->TabOrder(), 0);
  EXPECT_EQ(Panel->TabOrder(), 1);
  EXPECT_EQ(A->TabOrder(), 2);
  EXPECT_EQ(B->TabOrder(), 3);
  EXPECT_EQ(badges->NextNumber(), 0) << "wraps after the last badge";
  Press(A);
  EXPECT_EQ(A->TabOrder(), 0);
  delete B;
  EXPECT_EQ(badges->Badges().size(), 3u) << "a badge goes with its control";
  Press(Form);  // the form's free space: the badges hide
  EXPECT_FALSE(badges->Shown());
  EXPECT_EQ(Designer->Selection().size(), 0u) << "and the press selects as usual";
}

TEST_F(LayoutTest, BadgesSitAtTheControlsBottomLeft) {
  Designer->TabOrderIcons()->SetWidth(12);
  Designer->TabOrderIcons()->SetHeight(10);
  Designer->EmptySelection();
  Designer->ShowTabOrderBadges();
  for (TTabOrderIcon* b : Designer->TabOrderIcons()->Badges()) {
    if (b->Control() == A) {
      // A badge of height 10 sits on the bottom edge of A: 40 + 20 - 10 = 50.
      EXPECT_EQ(b->BoundsRect(), Bounds(6, 40 + 20 - 10, 12, 10));
    }
  }
  Designer->TabOrderIcons()->SetHorzAlign(taRightJustify);
  for (TTabOrderIcon* b : Designer->TabOrderIcons()->Badges())
    if (b->Control() == A) {
      // Right-justified, the badge's right edge meets A's: 6 + 60 - 12 = 54.
      EXPECT_EQ(b->Left(), 6 + 60 - 12);
    }
}

TEST_F(LayoutTest, TabOrderDialogListsTheSelectedControlAndItsSiblings) {
  Select({P1});
  std::vector<TWinControl*> listed = Designer->TabOrderDialogControls();
  EXPECT_EQ(listed, (std::vector<TWinControl*>{P1, P2}));
  std::vector<String> lines;
  // Lists the entries as "Name: Class" in tab order, then moves the second entry up, which gives
  // P2 tab order 0.
  Dialogs()->Arm([&](TCustomForm* d) {
    auto* dlg = dynamic_cast<TTabOrderDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Caption(), "Edit Tab Order");
    for (Integer i = 0; i < dlg->ItemList->Items()->Count(); ++i)
      lines.push_back(dlg->ItemList->Items()->Strings(i));
    dlg->ItemList->SetItemIndex(1);
    ClickIn(dlg, "UpBtn");
    ClickIn(dlg, "OKBtn");
  });
  Designer->ExecuteLayoutCommand(lcTabOrderDialog);
  EXPECT_EQ(lines, (std::vector<String>{"P1: TDsnButton", "P2: TDsnButton"}));
  EXPECT_EQ(P2->TabOrder(), 0);
  EXPECT_EQ(P1->TabOrder(), 1);
}

TEST_F(LayoutTest, CreationOrderDialogReordersTheNonVisualComponents) {
  auto* t1 = new TDsnTimer(Form);
  t1->SetName("Timer1");
  auto* t2 = new TDsnTimer(Form);
  t2->SetName("Timer2");
  Dialogs()->Arm([&](TCustomForm* d) {
    auto* dlg = dynamic_cast<TCreateOrderDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ItemList->Items()->Count(), 2);
    // Moves Timer2 above Timer1 before OK, which swaps their component indexes.
    dlg->MoveLine(1, 0);
    ClickIn(dlg, "OKBtn");
  });
  Designer->ExecuteLayoutCommand(lcCreationOrderDialog);
  EXPECT_EQ(t2->ComponentIndex(), 0);
  EXPECT_EQ(t1->ComponentIndex(), 1);
}

TEST_F(LayoutTest, AlignmentDialogAppliesTheCheckedModes) {
  A->SetBounds(10, 40, 51, 30);
  B->SetBounds(2, 100, 20, 10);
  Select({A, B});
  Dialogs()->Arm([&](TCustomForm* d) {
    EXPECT_EQ(d->Caption(), "Alignment");
    // The same modes as AlignSelection(2, 1): B goes to 10 + 25 - 10 = 25 and to A's top, 40.
    ClickIn(d, "Horz2");  // Centers
    ClickIn(d, "Vert1");  // Top sides
    ClickIn(d, "OKBtn");
  });
  Designer->ExecuteLayoutCommand(lcAlignDialog);
  EXPECT_EQ(B->Left(), 25);
  EXPECT_EQ(B->Top(), 40);
}

// The queued OK answers the error box. With "4x" the OK click leaves the dialog open, and A keeps
// its width.
TEST_F(LayoutTest, SizeDialogRefusesAValueThatIsNoNumber) {
  Select({A, B});
  ModalSeam::QueueResult(mrOk, "MessageBox");
  Dialogs()->Arm([&](TCustomForm* d) {
    auto* dlg = dynamic_cast<TSizeAdjDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->WidthEdit->Enabled());
    ClickIn(dlg, "WidthValueBtn");
    EXPECT_TRUE(dlg->WidthEdit->Enabled());
    dlg->WidthEdit->SetText("4x");
    ClickIn(dlg, "OKBtn");
    EXPECT_EQ(dlg->ModalResult(), mrNone) << "the dialog stays open";
  });
  Designer->ExecuteLayoutCommand(lcSizeDialog);
  bool told = false;
  for (const TModalRequest& r : ModalSeam::Log())
    if (r.Text == "Incorect value" && r.Caption == "Input error") told = true;
  EXPECT_TRUE(told);
  EXPECT_EQ(A->Width(), 60);
}

TEST_F(LayoutTest, ScaleDialogScalesByTheEnteredPercentage) {
  Dialogs()->Arm([&](TCustomForm* d) {
    auto* dlg = dynamic_cast<TScaleDlg*>(d);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ScaleEdit->GetText(), "100");
    dlg->ScaleEdit->SetText("50");
    ClickIn(dlg, "OKBtn");
  });
  Designer->ExecuteLayoutCommand(lcScaleDialog);
  // 50 percent halves everything: (6, 40, 60, 20) becomes (3, 20, 30, 10).
  EXPECT_EQ(A->BoundsRect(), Bounds(3, 20, 30, 10));
}

}  // namespace

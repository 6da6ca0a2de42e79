// Alignment, anchors, constraints, flipping and scaling of nested controls.
#include <algorithm>

#include "UiFixture.h"

namespace {

// The panel is owned by the parent's owner, or by the parent when it has none. The align is set
// after the bounds, so the given rectangle supplies the size that the alignment keeps, such as an
// alTop panel's height.
TTestPanel* MakePanel(TWinControl* parent, TAlign align, TRect bounds) {
  auto* p = new TTestPanel(parent->Owner() ? parent->Owner() : parent);
  p->SetParent(parent);
  p->SetBoundsRect(bounds);
  p->SetAlign(align);
  return p;
}

TEST_F(UiTest, NestedAlignedPanelsFollowTheFormOnResize) {
  Form->SetClientSize(400, 300);
  auto* top = MakePanel(Form, alTop, Bounds(0, 0, 10, 40));
  auto* bottom = MakePanel(Form, alBottom, Bounds(0, 0, 10, 30));
  auto* left = MakePanel(Form, alLeft, Bounds(0, 0, 100, 10));
  auto* client = MakePanel(Form, alClient, Bounds(0, 0, 10, 10));
  auto* inner = MakePanel(client, alRight, Bounds(0, 0, 50, 10));
  auto* innerTop = MakePanel(client, alTop, Bounds(0, 0, 10, 20));
  ShowForm();

  struct Expect {
    TControl* C;
    TRect R;
  };
  // Each call resizes the form's client area, then compares every control's bounds and reports the
  // control's class and the client size on a mismatch.
  auto check = [&](Integer w, Integer h, std::vector<Expect> cases) {
    Form->SetClientSize(w, h);
    for (const auto& e : cases)
      EXPECT_EQ(e.C->BoundsRect(), e.R) << e.C->ClassName() << " at client " << w << "x" << h;
  };
  // At 400x300 the top panel takes 40 rows and the bottom panel 30, at y = 300 - 30 = 270. The
  // left panel is 100 wide and 300 - 40 - 30 = 230 high, and client gets the remaining 300x230 at
  // (100, 40). Inside it innerTop takes 20 rows at full width, so inner sits at x = 300 - 50 =
  // 250, y = 20, with height 230 - 20 = 210.
  check(400, 300,
        {{top, Bounds(0, 0, 400, 40)},
         {bottom, Bounds(0, 270, 400, 30)},
         {left, Bounds(0, 40, 100, 230)},
         {client, Bounds(100, 40, 300, 230)},
         {inner, Bounds(250, 20, 50, 210)},
         {innerTop, Bounds(0, 0, 300, 20)}});
  // At 600x500 the same rules give bottom at y 470, client at 500x430, and inner at x = 500 - 50 =
  // 450 with height 430 - 20 = 410.
  check(600, 500,
        {{top, Bounds(0, 0, 600, 40)},
         {bottom, Bounds(0, 470, 600, 30)},
         {left, Bounds(0, 40, 100, 430)},
         {client, Bounds(100, 40, 500, 430)},
         {inner, Bounds(450, 20, 50, 410)},
         {innerTop, Bounds(0, 0, 500, 20)}});
}

TEST_F(UiTest, AlignedControlsStackInTheOrderOfTheirPositions) {
  Form->SetClientSize(300, 300);
  auto* a = MakePanel(Form, alNone, Bounds(0, 100, 10, 30));
  auto* b = MakePanel(Form, alNone, Bounds(0, 0, 10, 20));
  // a is aligned before b, yet b ends up on top, because aligned controls stack by their previous
  // Top (b at 0, a at 100) and not by the order their Align was set.
  a->SetAlign(alTop);
  b->SetAlign(alTop);
  // b was placed above a, so it stays above.
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 0, 300, 20));
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 20, 300, 30));
  // Hiding a control gives its room to the next one.
  b->SetVisible(false);
  // Once b is hidden, a moves up to take b's 20 rows at the top.
  EXPECT_EQ(a->Top(), 0);
}

struct AnchorCase {
  const char* Name;
  TAnchors Anchors;
  TRect Expected;  // after the parent grows from 200x100 to 300x160
};

class AnchorTest : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

// The outer panel grows by 100 in width and 60 in height. The child has a right gap of 200 - 90 =
// 110 and a bottom gap of 100 - 50 = 50, so RightBottom gives left = 300 - 110 - 40 = 150 and top
// = 160 - 50 - 30 = 80. On an axis with neither side anchored, the child's centre keeps its
// fraction of the parent. The vertical centre at 35/100 moves to 56 of 160, giving top 56 - 15 =
// 41, and with no anchors the horizontal centre at 70/200 moves to 105, giving left 105 - 20 = 85.
TEST_P(AnchorTest, AnchoredControlsKeepTheirDistances) {
  const AnchorCase& c = GetParam();
  auto* outer = MakePanel(Form, alNone, Bounds(0, 0, 200, 100));
  auto* child = MakePanel(outer, alNone, Bounds(50, 20, 40, 30));
  child->SetAnchors(c.Anchors);
  ShowForm();
  outer->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(child->BoundsRect(), c.Expected);
  // Shrinking back restores the placement exactly.
  outer->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(child->BoundsRect(), Bounds(50, 20, 40, 30));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    ::testing::Values(
        AnchorCase{"LeftTop", TAnchors{akLeft, akTop}, Bounds(50, 20, 40, 30)},
        AnchorCase{"RightBottom", TAnchors{akRight, akBottom}, Bounds(150, 80, 40, 30)},
        AnchorCase{"AllSides", TAnchors{akLeft, akTop, akRight, akBottom}, Bounds(50, 20, 140, 90)},
        AnchorCase{"LeftRightOnly", TAnchors{akLeft, akRight}, Bounds(50, 41, 140, 30)},
        AnchorCase{"None", TAnchors{}, Bounds(85, 41, 40, 30)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UiTest, ConstraintsLimitSizeAndAlignment) {
  Form->SetClientSize(400, 300);
  auto* p = MakePanel(Form, alNone, Bounds(0, 0, 100, 100));
  p->Constraints()->SetMaxWidth(150);
  p->Constraints()->SetMinHeight(40);
  // The requested 500x10 is clamped to MaxWidth 150 and MinHeight 40.
  p->SetBounds(0, 0, 500, 10);
  EXPECT_EQ(p->Width(), 150);
  EXPECT_EQ(p->Height(), 40);
  // alClient asks for the full 400x300 client area, but MaxWidth still caps the width at 150. The
  // height of 300 lies within the constraints.
  p->SetAlign(alClient);
  EXPECT_EQ(p->Width(), 150);
  EXPECT_EQ(p->Height(), 300);
}

TEST_F(UiTest, FlipChildrenMirrorsPositionsAlignmentAndAnchors) {
  Form->SetClientSize(300, 200);
  auto* a = MakePanel(Form, alNone, Bounds(10, 10, 50, 20));
  a->SetAnchors(TAnchors{akLeft, akTop});
  auto* side = MakePanel(Form, alLeft, Bounds(0, 0, 30, 10));
  // Flipping mirrors the form's 300-pixel-wide client area: the alLeft panel becomes alRight at
  // 300 - 30 = 270, and a at x 10 with width 50 moves to 300 - 10 - 50 = 240, its left anchor
  // becoming a right anchor.
  Form->FlipChildren(false);
  EXPECT_EQ(side->Align(), alRight);
  EXPECT_EQ(side->Left(), 270);
  EXPECT_EQ(a->Left(), 300 - 10 - 50);
  EXPECT_EQ(a->Anchors(), (TAnchors{akRight, akTop}));
}

TEST_F(UiTest, ScaleByScalesBoundsAndFonts) {
  auto* p = MakePanel(Form, alNone, Bounds(10, 20, 100, 40));
  p->SetParentFont(false);
  p->Font()->SetHeight(-11);
  // ScaleBy(3, 2) multiplies by 3/2, so (10, 20, 100, 40) becomes (15, 30, 150, 60) and the font
  // height -11 becomes -16.5, which comes out as -17.
  p->ScaleBy(3, 2);
  EXPECT_EQ(p->BoundsRect(), Bounds(15, 30, 150, 60));
  EXPECT_EQ(p->Font()->GetHeight(), -17);
}

TEST_F(UiTest, FormOuterAndClientSizesFollowTheBorderStyle) {
  struct C {
    TFormBorderStyle Style;
    Integer DW, DH;
  };
  for (C c : {C{bsSizeable, 8, 27}, C{bsSingle, 6, 25}, C{bsDialog, 6, 25}, C{bsToolWindow, 6, 21},
              C{bsNone, 0, 0}}) {
    // The client size is set after each border style change, so the outer size is recomputed from
    // that style's frame, and the frame's extra width and height are DW and DH.
    Form->SetBorderStyle(c.Style);
    Form->SetClientSize(200, 100);
    EXPECT_EQ(Form->Width(), 200 + c.DW) << static_cast<int>(c.Style);
    EXPECT_EQ(Form->Height(), 100 + c.DH) << static_cast<int>(c.Style);
  }
}

TEST_F(UiTest, ScreenAndClientCoordinatesConvertBothWays) {
  Form->SetBorderStyle(bsSizeable);
  Form->SetBounds(100, 50, 400, 300);
  auto* p = MakePanel(Form, alNone, Bounds(10, 20, 100, 100));
  ShowForm();
  TPoint s = p->ClientToScreen({5, 5});
  // x = 100 (form left) + 4 (frame) + 10 (panel left) + 5 = 119, and y = 50 + 4 + 19 (top frame) +
  // 20 (panel top) + 5 = 98.
  EXPECT_EQ(s, (TPoint{100 + 4 + 10 + 5, 50 + 4 + 19 + 20 + 5}));
  EXPECT_EQ(p->ScreenToClient(s), (TPoint{5, 5}));
  // Right-to-left: client X runs from the right edge.
  p->SetBiDiMode(bdRightToLeft);
  TPoint m = p->ClientToScreen({5, 5});
  // Right to left, client x 5 counts back from the panel's right edge: 100 + 4 + 10 + 100 - 5 =
  // 209.
  EXPECT_EQ(m.X, 100 + 4 + 10 + 100 - 5);
  EXPECT_EQ(p->ScreenToClient(m), (TPoint{5, 5}));
}

}  // namespace

namespace {

TEST_F(UiTest, ChildWindowsOfAMirroredParentArePlacedFromTheRight) {
  auto* parent = new TTestPanel(Form);
  parent->SetParent(Form);
  parent->SetBounds(0, 0, 200, 100);
  parent->SetBiDiMode(bdRightToLeft);
  auto* child = new TTestPanel(Form);
  child->SetParent(parent);
  child->SetBounds(10, 5, 50, 20);
  ShowForm();
  TRect pr, cr;
  GetWindowRect(parent->Handle(), pr);
  GetWindowRect(child->Handle(), cr);
  // In a right-to-left parent the child's Left of 10 is its distance from the parent's right edge,
  // while Top still counts from the top.
  EXPECT_EQ(cr.Right, pr.Right - 10) << "Left = 10 counts from the right edge";
  EXPECT_EQ(cr.Top, pr.Top + 5);
  // A click at the child's client (3, 4) arrives as (3, 4): mirrored both ways.
  child->OnMouseDown.SetMethod(MakeMethod<&TRecorder::MouseDown>(&Rec));
  TestInput::MouseDown(child, mbLeft, {3, 4});
  TestInput::MouseUp(child, mbLeft, {3, 4});
  // The input goes through the mirrored window and back into client coordinates, so the handler
  // gets the same (3, 4) that was sent.
  EXPECT_EQ(Rec.LastDown, (TPoint{3, 4}));
  TPoint s = child->ClientToScreen({3, 4});
  TPoint back = s;
  ScreenToClient(child->Handle(), back);
  EXPECT_EQ(back, (TPoint{3, 4}));
}

TEST_F(UiTest, RecreateWndKeepsTextChildrenAndBounds) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(5, 6, 150, 80);
  auto* edit = new TTestEdit(Form);
  edit->SetParent(panel);
  ShowForm();
  edit->SetText("kept");
  HWND oldPanel = panel->Handle(), oldEdit = edit->Handle();
  // Recreating the panel destroys both its old window and the edit's old window. The checks below
  // require the edit to get a new window with its text and visibility, and the panel to get a new
  // window with its size.
  panel->RecreateWnd();
  EXPECT_NE(panel->Handle(), oldPanel);
  EXPECT_FALSE(IsWindow(oldPanel));
  EXPECT_FALSE(IsWindow(oldEdit));
  ASSERT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(edit->GetText(), "kept");
  EXPECT_TRUE(IsWindowVisible(edit->Handle()));
  TRect r;
  GetWindowRect(panel->Handle(), r);
  EXPECT_EQ(r.Width(), 150);
  EXPECT_EQ(r.Height(), 80);
}

// Windows moved during a batch keep their place on the screen until the
// outermost batch ends, while their controls have the new bounds at once;
// then each window is placed once, at its last bounds, and told so once.
TEST_F(UiTest, AWindowPositionBatchPlacesEachWindowOnceWhenItEnds) {
  std::vector<TTestPanel*> panels;
  for (Integer i = 0; i < 3; ++i) {
    auto* panel = new TTestPanel(Form);
    panel->SetParent(Form);
    // The panels start at x 10, 70 and 130, each 50x40.
    panel->SetBounds(10 + 60 * i, 10, 50, 40);
    panels.push_back(panel);
  }
  ShowForm();
  auto screenRect = [](TTestPanel* panel) {
    TRect r;
    GetWindowRect(panel->Handle(), r);
    return r;
  };
  std::vector<TRect> before;
  for (TTestPanel* panel : panels) {
    before.push_back(screenRect(panel));
    // Seen is cleared after the baselines are taken, so only messages from the batch are counted.
    panel->Seen.clear();
  }
  {
    TWindowPosBatch batch;
    {
      // Closing this inner batch must not yet move any window, because the outer batch is still
      // open.
      TWindowPosBatch inner;
      for (TTestPanel* panel : panels) panel->SetBounds(panel->Left() + 5, panel->Top(), 50, 40);
    }
    // After the second move each panel has moved +10 in x and +2 in y in total, giving left 20 +
    // 60i, top 12 and height 44.
    for (TTestPanel* panel : panels) panel->SetBounds(panel->Left() + 5, panel->Top() + 2, 50, 44);
    for (std::size_t i = 0; i < panels.size(); ++i) {
      EXPECT_EQ(panels[i]->BoundsRect(), Bounds(20 + 60 * static_cast<Integer>(i), 12, 50, 44));
      EXPECT_EQ(screenRect(panels[i]), before[i]) << "not placed before the outermost batch ends";
    }
  }
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const TRect& b = before[i];
    // When the outer batch ends, each window lands at its final bounds and gets exactly one
    // WM_WINDOWPOSCHANGED, even though SetBounds was called twice.
    EXPECT_EQ(screenRect(panels[i]), Bounds(b.Left + 10, b.Top + 2, 50, 44));
    EXPECT_EQ(
        std::count(panels[i]->Seen.begin(), panels[i]->Seen.end(), Cardinal{WM_WINDOWPOSCHANGED}),
        1);
  }
}

}  // namespace

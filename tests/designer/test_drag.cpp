// Moving, sizing, rubber bands and inserting with the mouse, and the keys
// that move and size the selection, driven through the designed controls'
// messages.
#include "DesignerFixture.h"
#include "designer/BoundCtrl.h"
#include "designer/GrabHandles.h"

namespace {

// A designer that records what an insertion asks for instead of creating.
class TInsertRecorder : public TzFormDesigner {
 public:
  explicit TInsertRecorder(TComponent* owner) : TzFormDesigner(owner) {}
  TComponent* InsertNewComponent(TClass cls, TWinControl* parent, Integer left, Integer top,
                                 Integer width, Integer height) override {
    Calls.push_back({cls, parent, Bounds(left, top, width, height)});
    return nullptr;
  }
  String HintText() { return DragHintText(); }
  struct Call {
    TClass Class;
    TWinControl* Parent;
    TRect Rect;
  };
  std::vector<Call> Calls;
};

class DragTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    delete Designer;
    Designer = Recorder = new TInsertRecorder(nullptr);
    Panel = Add<TDsnPanel>(Form, "Panel1", 200, 100, 150, 120);
    A = Add<TDsnButton>(Form, "A", 4, 40, 60, 20);
    B = Add<TDsnButton>(Form, "B", 100, 100, 50, 20);
    C = Add<TDsnButton>(Form, "C", 20, 180, 40, 20);
    P1 = Add<TDsnButton>(Panel, "P1", 10, 10, 40, 20);
    P2 = Add<TDsnButton>(Panel, "P2", 10, 60, 40, 20);
    Form->Show();
    TestInput::Flush();
    Activate();
    Listen();
  }
  // Mouse messages as the form's window gets them (form client = container coordinates).
  void Down(TPoint p, WPARAM keys = 0) { Mouse(Form, WM_LBUTTONDOWN, p, MK_LBUTTON | keys); }
  void Move(TPoint p, WPARAM keys = 0) { Mouse(Form, WM_MOUSEMOVE, p, MK_LBUTTON | keys); }
  void Up(TPoint p, WPARAM keys = 0) { Mouse(Form, WM_LBUTTONUP, p, keys); }
  void Drag(TPoint from, TPoint to, WPARAM keys = 0) {
    Down(from, keys);
    Move(to, keys);
    Up(to, keys);
  }
  // Presses on grab handle n of the marked control and drags its centre to `to`.
  void DragHandle(Integer n, TPoint to, WPARAM keys = 0) {
    TSmallRect* h = Designer->SelMarker()->Handle(n);
    ASSERT_NE(h, nullptr);
    Mouse(h, WM_LBUTTONDOWN, {3, 3}, MK_LBUTTON | keys);
    Move(to, keys);
    Up(to, keys);
  }
  void Select(TControl* c) { Designer->SelectSingle(c); }

  TInsertRecorder* Recorder = nullptr;
  TDsnPanel* Panel = nullptr;
  TDsnButton *A = nullptr, *B = nullptr, *C = nullptr, *P1 = nullptr, *P2 = nullptr;
};

// Grid step 4, start at x = 10: the move happens in whole steps from the
// start point, truncating toward zero.
TEST_F(DragTest, MovingSnapsToWholeGridStepsFromTheStartPoint) {
  struct Case {
    Integer To, Moved;
  };
  for (bool bds : {true, false}) {
    for (Case c : {Case{17, 4}, Case{18, 8}, Case{3, -4}, Case{10, 0}}) {
      SCOPED_TRACE("to " + std::to_string(c.To) + (bds ? " BDS" : " outlines"));
      Designer->SetBDSStyle(bds);
      A->SetBounds(4, 40, 60, 20);
      Designer->EmptySelection();
      Listener.Log.clear();
      Drag({10, 50}, {c.To, 50});
      EXPECT_EQ(A->Left(), 4 + c.Moved);
      EXPECT_EQ(A->Top(), 40);
      EXPECT_EQ(Listener.Count("ItemsModified"), c.Moved != 0 ? 1 : 0);
      EXPECT_FALSE(Designer->Dragging());
      EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A}));
    }
  }
}

TEST_F(DragTest, MovingAMultipleSelectionMovesTheSiblingsOnly) {
  Designer->SetSnapToGrid(false);
  TDesignerSelections all;
  for (TComponent* c :
       {static_cast<TComponent*>(A), static_cast<TComponent*>(B), static_cast<TComponent*>(P1)})
    all.Add(c);
  Designer->ReplaceSelection(all);
  EXPECT_EQ(Designer->CornerMarks().size(), 12u);
  Drag({110, 105}, {117, 111});
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A, B})) << "P1 has another parent";
  EXPECT_EQ(A->BoundsRect(), Bounds(11, 46, 60, 20));
  EXPECT_EQ(B->BoundsRect(), Bounds(107, 106, 50, 20));
  EXPECT_EQ(P1->BoundsRect(), Bounds(10, 10, 40, 20));
  EXPECT_EQ(Designer->CornerMarks().size(), 8u);
}

// Dragging a handle across the opposite edge flips the control.
TEST_F(DragTest, SizingAcrossTheOppositeEdgeFlipsTheControl) {
  struct Case {
    Integer Handle;
    TPoint To;
    TRect Expected;
  };
  // B is (100, 100, 150, 120).
  const Case cases[] = {
      {7, {180, 110}, TRect{150, 100, 180, 120}},  // left handle past the right edge
      {8, {60, 110}, TRect{62, 100, 100, 120}},    // -90 snaps to -88 from the handle's centre
      {5, {125, 140}, TRect{100, 120, 150, 140}},  // top handle past the bottom edge
      {2, {120, 108}, TRect{100, 100, 122, 108}},  // bottom-right corner inward, snapped
  };
  for (bool bds : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("handle " + std::to_string(c.Handle) + (bds ? " BDS" : " outlines"));
      Designer->SetBDSStyle(bds);
      B->SetBounds(100, 100, 50, 20);
      Select(B);
      Listener.Log.clear();
      DragHandle(c.Handle, c.To);
      EXPECT_EQ(B->BoundsRect(), c.Expected);
      EXPECT_EQ(Listener.Count("ItemsModified"), 1);
      ASSERT_NE(Designer->SelMarker()->Handle(1), nullptr);
      EXPECT_TRUE(Designer->SelMarker()->Handle(1)->Visible())
          << "handles come back after the drag";
    }
  }
}

// Ctrl keeps the ratio: the side that grew relatively more is cut back,
// rounding halves to even; edges scale the other side by integer division.
TEST_F(DragTest, ProportionalSizingKeepsTheRatio) {
  Designer->SetSnapToGrid(false);
  struct Case {
    Integer Handle;
    TPoint To;
    TRect Expected;
  };
  // B is (100, 100, 150, 120): W0 = 50, H0 = 20.
  const Case cases[] = {
      {2, {200, 121}, TRect{100, 100, 152, 121}},  // g 2, h 1.05: width 52.5 -> 52
      {2, {200, 123}, TRect{100, 100, 158, 123}},  // 57.5 -> 58
      {2, {160, 160}, TRect{100, 100, 160, 124}},  // g 1.2 < h 3: height cut back to 24
      {6, {125, 140}, TRect{100, 100, 200, 140}},  // height 40 -> width 50 * 40 / 20
      {8, {175, 110}, TRect{100, 100, 175, 130}},  // width 75 -> height 20 * 75 / 50
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("handle " + std::to_string(c.Handle));
    B->SetBounds(100, 100, 50, 20);
    Select(B);
    DragHandle(c.Handle, c.To, MK_CONTROL);
    EXPECT_EQ(B->BoundsRect(), c.Expected);
  }
  // A control without width is never sized proportionally.
  B->SetBounds(100, 100, 0, 20);
  Select(B);
  DragHandle(6, {100, 150}, MK_CONTROL);
  EXPECT_EQ(B->BoundsRect(), Bounds(100, 100, 0, 50));
}

TEST_F(DragTest, RubberBandSelectsWhatItOverlaps) {
  struct Case {
    const char* Name;
    std::vector<TComponent*> Before;
    TPoint From, To;
    WPARAM Keys;
    std::vector<TComponent*> After;
  };
  const Case cases[] = {
      {"band over A and B", {C}, {0, 30}, {120, 110}, 0, {A, B}},
      {"shift adds", {C}, {0, 30}, {120, 110}, MK_SHIFT, {C, A, B}},
      {"touching an edge is no overlap", {}, {64, 30}, {100, 100}, 0, {}},
      {"empty click clears", {A, B}, {300, 20}, {300, 20}, 0, {}},
      {"ctrl bands inside the container of the hit object",
       {A},
       {215, 105},
       {230, 170},
       MK_CONTROL,
       {P1, P2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesignerSelections before;
    for (TComponent* b : c.Before) before.Add(b);
    Designer->ReplaceSelection(before);
    Drag(c.From, c.To, c.Keys);
    EXPECT_EQ(Designer->Selection(), c.After);
  }
}

TEST_F(DragTest, ShiftClickTogglesWithoutDragging) {
  Select(A);
  Down({110, 105}, MK_SHIFT);
  EXPECT_FALSE(Designer->Dragging());
  Up({110, 105}, MK_SHIFT);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A, B}));
  Down({10, 50}, MK_SHIFT);
  Move({30, 70}, MK_SHIFT);
  Up({30, 70}, MK_SHIFT);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{B}));
  EXPECT_EQ(A->Left(), 4);
}

TEST_F(DragTest, LockControlsStopsMouseMovesButNotBandsOrKeys) {
  Designer->SetLockControls(true);
  Listener.Log.clear();
  Drag({10, 50}, {30, 70});
  EXPECT_EQ(A->BoundsRect(), Bounds(4, 40, 60, 20));
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A}));
  EXPECT_TRUE(Designer->SelMarker()->LockedLook());
  Drag({0, 30}, {120, 110});
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A, B}));
  TestInput::KeyDown(Form, VK_RIGHT, TShiftState{ssCtrl});
  EXPECT_EQ(A->Left(), 5);
  EXPECT_EQ(B->Left(), 101);
  EXPECT_EQ(Listener.Count("ItemsModified"), 1);
}

TEST_F(DragTest, EscapeDuringLiveSizingRestoresTheBounds) {
  Designer->SetSnapToGrid(false);
  Select(B);
  TSmallRect* h = Designer->SelMarker()->Handle(2);
  ASSERT_NE(h, nullptr);
  Mouse(h, WM_LBUTTONDOWN, {3, 3}, MK_LBUTTON);
  Move({180, 160});
  EXPECT_EQ(B->BoundsRect(), TRect(100, 100, 180, 160)) << "live sizing";
  EXPECT_EQ(Recorder->HintText(), "80, 60");
  Listener.Log.clear();
  TestInput::KeyDown(Form, VK_ESCAPE);
  EXPECT_FALSE(Designer->Dragging());
  EXPECT_EQ(B->BoundsRect(), Bounds(100, 100, 50, 20));
  Up({180, 160});
  EXPECT_EQ(B->BoundsRect(), Bounds(100, 100, 50, 20));
  EXPECT_EQ(Listener.Count("ItemsModified"), 0);
}

TEST_F(DragTest, ArrowKeysWithModifiersMoveAndSize) {
  struct Case {
    Word Key;
    TShiftState Shift;
    TRect Expected;  // from B = (100, 100, 150, 120)
  };
  const Case cases[] = {
      {VK_LEFT, {ssCtrl}, TRect{99, 100, 149, 120}},
      {VK_DOWN, {ssCtrl}, TRect{100, 101, 150, 121}},
      {VK_RIGHT, {ssCtrl, ssShift}, TRect{104, 100, 154, 120}},
      {VK_UP, {ssCtrl, ssShift}, TRect{100, 96, 150, 116}},
      {VK_LEFT, {ssShift}, TRect{100, 100, 149, 120}},
      {VK_DOWN, {ssShift}, TRect{100, 100, 150, 121}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key));
    B->SetBounds(100, 100, 50, 20);
    Select(B);
    Listener.Log.clear();
    TestInput::KeyDown(Form, c.Key, c.Shift);
    EXPECT_EQ(B->BoundsRect(), c.Expected);
    EXPECT_EQ(Listener.Count("ItemsModified"), 1);
  }
}

// Quick chords, pressed and released within milliseconds as "xdotool key
// ctrl+Right" sends them: each key takes the modifiers its own event
// reported, so the selection moves or grows and never jumps to a neighbour.
TEST_F(DragTest, QuickModifierChordsMoveAndSizeTheSelection) {
  struct Case {
    Word Modifier;
    TShiftState Shift;
    Word Key;
    TRect Expected;  // after three chords, from B = (100, 100, 150, 120)
  };
  const Case cases[] = {
      {VK_CONTROL, {ssCtrl}, VK_RIGHT, TRect{103, 100, 153, 120}},
      {VK_SHIFT, {ssShift}, VK_DOWN, TRect{100, 100, 150, 123}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Key));
    B->SetBounds(100, 100, 50, 20);
    Select(B);
    for (int i = 0; i < 3; ++i) {
      TestInput::KeyDown(Form, c.Modifier, c.Shift);
      TestInput::KeyDown(Form, c.Key, c.Shift);
      TestInput::KeyUp(Form, c.Key, c.Shift);
      TestInput::KeyUp(Form, c.Modifier);
    }
    EXPECT_EQ(B->BoundsRect(), c.Expected);
    EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{B}));
    EXPECT_GE(GetKeyState(c.Modifier), 0) << "released with its chord";
  }
}

TEST_F(DragTest, InsertingAtAClickOrInADraggedRectangle) {
  DesignerManager()->SetArmedClass(TDsnButton::StaticClass());
  Down({13, 14});
  Up({13, 14});
  EXPECT_EQ(DesignerManager()->ArmedClass(), nullptr) << "disarmed unless sticky";
  DesignerManager()->SetArmedClass(TDsnButton::StaticClass());
  Down({230, 150});  // inside Panel1 at (30, 50)
  Move({251, 170});
  Up({251, 170});
  ASSERT_EQ(Recorder->Calls.size(), 2u);
  EXPECT_EQ(Recorder->Calls[0].Parent, Form);
  EXPECT_EQ(Recorder->Calls[0].Rect, Bounds(12, 12, 0, 0)) << "snapped, default size";
  EXPECT_EQ(Recorder->Calls[1].Parent, Panel);
  EXPECT_EQ(Recorder->Calls[1].Rect, Bounds(28, 48, 20, 20));
  EXPECT_EQ(Recorder->Calls[0].Class, TDsnButton::StaticClass());
  EXPECT_EQ(A->BoundsRect(), Bounds(4, 40, 60, 20)) << "no selection change or move";
}

// With DragParentLimit the cursor cannot leave the operation parent, so a
// move ends at its edge; without it the full offset applies.
TEST_F(DragTest, DragParentLimitKeepsTheCursorInTheParent) {
  Designer->SetSnapToGrid(false);
  Designer->SetBDSStyle(false);
  struct Case {
    bool Limit;
    Integer ExpectedLeft;
  };
  for (Case c : {Case{true, 4 + (Form->ClientWidth() - 1 - 10)}, Case{false, 4 + 490}}) {
    SCOPED_TRACE(c.Limit ? "limited" : "free");
    Designer->SetDragParentLimit(c.Limit);
    A->SetBounds(4, 40, 60, 20);
    TestInput::MouseDown(Form, mbLeft, {10, 50});
    TestInput::MouseMove(Form, {500, 50});
    TestInput::MouseUp(Form, mbLeft, {500, 50});
    EXPECT_FALSE(Designer->Dragging());
    EXPECT_EQ(A->Left(), c.ExpectedLeft);
  }
}

}  // namespace

// Selection by keys and clicks, hit testing and the grab handles, driven
// through the designed controls' messages.
#include "DesignerFixture.h"
#include "designer/BoundCtrl.h"
#include "designer/ComponentIcons.h"
#include "designer/GrabHandles.h"
#include "platform/ui/stdctrls/ComCtrls.h"

namespace {

class SelectionTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // Centres: A (50, 50), B (150, 50), C (50, 150), D (150, 150), E (120, 90).
    A = Add<TDsnButton>(Form, "A", 30, 40, 40, 20);
    B = Add<TDsnButton>(Form, "B", 130, 40, 40, 20);
    C = Add<TDsnButton>(Form, "C", 30, 140, 40, 20);
    D = Add<TDsnButton>(Form, "D", 130, 140, 40, 20);
    Panel = Add<TDsnPanel>(Form, "Panel1", 200, 180, 150, 80);
    Inner = Add<TDsnButton>(Panel, "Inner", 10, 10, 40, 20);
    Form->Show();
    TestInput::Flush();
  }
  void Key(Word key, TShiftState shift = {}) { TestInput::KeyDown(Form, key, shift); }
  void Click(TPoint p, WPARAM keys = 0) {
    Mouse(Form, WM_LBUTTONDOWN, p, MK_LBUTTON | keys);
    Mouse(Form, WM_LBUTTONUP, p, keys);
  }
  TDsnButton *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *Inner = nullptr;
  TDsnPanel* Panel = nullptr;
};

// Distance: the offset along the arrow plus the square of the offset across
// it divided by the offset along it (integer division).
TEST_F(SelectionTest, ArrowKeysSelectTheNearestNeighbour) {
  auto* e = Add<TDsnButton>(Form, "E", 100, 80, 40, 20);
  Activate();
  struct Case {
    TControl* From;
    Word Key;
    TControl* Expected;
  };
  const Case cases[] = {
      {A, VK_RIGHT, e},                           // E: 70 + 40*40/70 = 92 beats B: 100
      {A, VK_DOWN, C},                            // E: 40 + 70*70/40 = 162 loses to C: 100
      {A, VK_LEFT, A},                            // nothing to the left: the selection stays
      {A, VK_UP, A},    {D, VK_UP, e},            // E: 60 + 30*30/60 = 75 beats B: 100
      {D, VK_LEFT, C},                            // C: 100, E: 30 + 60*60/30 = 150
      {e, VK_RIGHT, B}, {Inner, VK_LEFT, Inner},  // only its own siblings count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.From->Name() + " " + std::to_string(c.Key));
    Designer->SelectSingle(c.From);
    Key(c.Key);
    EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{c.Expected}));
  }
  // Nothing selected: from the centre of the container (196, 136).
  Designer->EmptySelection();
  Key(VK_UP);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{B}));
}

TEST_F(SelectionTest, TabWalksTheOwnedComponentsAndWraps) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  Activate();
  Listen();
  Designer->SelectSingle(Inner);
  Key(VK_TAB);
  ASSERT_EQ(Listener.LastSelection.Count(), 1);
  EXPECT_EQ(Listener.LastSelection.Items(0), timer);
  Key(VK_TAB);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{A})) << "after the last, the first";
  Key(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{B})) << "Shift does not reverse";
}

TEST_F(SelectionTest, EscapeSelectsTheParent) {
  Activate();
  Designer->SelectSingle(Inner);
  Key(VK_ESCAPE);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Panel}));
  Key(VK_ESCAPE);
  EXPECT_TRUE(Designer->Selection().empty());
  TDesignerSelections implicit;
  Designer->FillSelectionList(implicit);
  ASSERT_EQ(implicit.Count(), 1);
  EXPECT_EQ(implicit.Items(0), Form);
}

TEST_F(SelectionTest, ClicksHitTheDeepestDesignedControl) {
  auto* hidden = Add<TDsnButton>(Panel, "Hidden", 80, 10, 40, 20);
  hidden->SetVisible(false);
  auto* ghost = Add<TDsnButton>(Panel, "Ghost", 80, 40, 40, 20);
  ghost->SetVisible(false);
  ghost->SetControlStyle(ghost->ControlStyle() + csNoDesignVisible);
  auto* label = new TDsnLabel(Form);
  label->SetName("Label1");
  label->SetParent(Panel);
  label->SetBounds(12, 12, 20, 10);  // under Inner: windowed children come first
  Activate();
  struct Case {
    TPoint P;
    TControl* Expected;
  };
  const Case cases[] = {
      {{215, 195}, Inner}, {{285, 195}, hidden}, {{285, 225}, Panel},
      {{205, 250}, Panel}, {{5, 5}, Form},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.P.X) + "," + std::to_string(c.P.Y));
    EXPECT_EQ(Designer->HitTest(c.P), c.Expected);
  }
  Click({285, 195});
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{hidden}));
  // A click on a selected control keeps its siblings and drops the others.
  TDesignerSelections list;
  for (TComponent* c : {static_cast<TComponent*>(A), static_cast<TComponent*>(Inner),
                        static_cast<TComponent*>(hidden)})
    list.Add(c);
  Designer->ReplaceSelection(list);
  Click({215, 195});
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Inner, hidden}));
}

TEST_F(SelectionTest, GrabHandlesSurroundTheSingleSelection) {
  Activate();
  Designer->SelectSingle(B);  // (130, 40, 40, 20)
  TzBoundCtrl* marker = Designer->SelMarker();
  EXPECT_EQ(marker->MarkedControl(), B);
  const TPoint centres[8] = {{130, 40}, {170, 60}, {170, 40}, {130, 60},
                             {150, 40}, {150, 60}, {130, 50}, {170, 50}};
  const TCursor cursors[8] = {crSizeNWSE, crSizeNWSE, crSizeNESW, crSizeNESW,
                              crSizeNS,   crSizeNS,   crSizeWE,   crSizeWE};
  for (Integer n = 1; n <= 8; ++n) {
    TSmallRect* h = marker->Handle(n);
    ASSERT_NE(h, nullptr) << n;
    EXPECT_EQ(h->BoundsRect(), Bounds(centres[n - 1].X - 3, centres[n - 1].Y - 3, 7, 7)) << n;
    EXPECT_EQ(h->Cursor(), cursors[n - 1]) << n;
    EXPECT_EQ(h->ParentWindow(), Form->WindowHandle());
    EXPECT_EQ(h->Parent(), nullptr) << "never a child control";
    EXPECT_EQ(Designer->HitTest(centres[n - 1]), h);
  }
  // Settings: 51 is ignored, 0 keeps invisible handles, Local off moves
  // them to the container's window.
  marker->SetGrabSize(51);
  EXPECT_EQ(marker->Handle(1)->Width(), 7);
  Designer->SelectSingle(Inner);
  EXPECT_EQ(marker->Handle(1)->ParentWindow(), Panel->WindowHandle());
  EXPECT_EQ(marker->Handle(1)->BoundsRect(), Bounds(7, 7, 7, 7));
  marker->SetLocal(false);
  ASSERT_NE(marker->Handle(1), nullptr);
  EXPECT_EQ(marker->Handle(1)->ParentWindow(), Form->WindowHandle());
  EXPECT_EQ(marker->Handle(1)->BoundsRect(), Bounds(207, 187, 7, 7));
  marker->SetGrabSize(0);
  ASSERT_NE(marker->Handle(1), nullptr);
  EXPECT_EQ(marker->Handle(1)->Width(), 0);
  // Two selected: no handles, corner marks instead.
  Click({50, 50}, MK_SHIFT);
  EXPECT_EQ(marker->MarkedControl(), nullptr);
  EXPECT_EQ(marker->Handle(1), nullptr);
  EXPECT_EQ(Designer->CornerMarks().size(), 8u);
}

TEST_F(SelectionTest, AControlThatCanNeitherMoveNorSizeShowsLockedHandles) {
  Designer->OnCanMove.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  Designer->OnCanResize.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  Activate();
  Rec.AnswerSet = true;
  Rec.Answer = false;
  Designer->SelectSingle(A);
  EXPECT_TRUE(Designer->SelMarker()->LockedLook());
  EXPECT_EQ(Designer->SelMarker()->Handle(1)->Cursor(), crDefault);
  Rec.Answer = true;
  Designer->SelectSingle(B);
  EXPECT_FALSE(Designer->SelMarker()->LockedLook());
}

// The caption under an icon stands for the icon when clicked and is never
// a candidate of arrow keys or rubber bands.
TEST_F(SelectionTest, IconCaptionsStandForTheirIcons) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  TComponentIcon::SetDesignPos(timer, {230, 40});
  Designer->SetShowCaptions(true);
  Activate();
  Listen();
  auto* icon = dynamic_cast<TComponentIcon*>(Designer->FindIcon(timer));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->Caption(), nullptr);
  TControl* caption = icon->Caption();
  TPoint c{caption->Left() + caption->Width() / 2, caption->Top() + caption->Height() / 2};
  Click(c);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{icon}));
  ASSERT_EQ(Listener.LastSelection.Count(), 1);
  EXPECT_EQ(Listener.LastSelection.Items(0), timer);
  // Straight below the icon lies its caption; the panel is the neighbour.
  Key(VK_DOWN);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Panel}));
  // A band over the icon and its caption selects the icon alone.
  Mouse(Form, WM_LBUTTONDOWN, {225, 35}, MK_LBUTTON);
  Mouse(Form, WM_MOUSEMOVE,
        {caption->Left() + caption->Width() + 2, caption->Top() + caption->Height() + 2},
        MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP,
        {caption->Left() + caption->Width() + 2, caption->Top() + caption->Height() + 2}, 0);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{icon}));
}

TEST_F(SelectionTest, SelectingAControlOnAHiddenSheetBringsTheSheetToFront) {
  auto* pages = new TPageControl(Form);
  pages->SetName("Pages");
  pages->SetParent(Form);
  pages->SetBounds(10, 170, 180, 90);
  TTabSheet* sheets[2];
  for (int i = 0; i < 2; ++i) {
    sheets[i] = new TTabSheet(Form);
    sheets[i]->SetName("Sheet" + std::to_string(i + 1));
    sheets[i]->SetPageControl(pages);
  }
  auto* onSecond = Add<TDsnButton>(sheets[1], "OnSecond", 5, 5, 40, 20);
  pages->SetActivePage(sheets[0]);
  Activate();
  Designer->SelectSingle(onSecond);
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{onSecond}));
  // Keys select without turning pages.
  pages->SetActivePage(sheets[0]);
  Key(VK_ESCAPE);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{sheets[1]}));
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
}

}  // namespace

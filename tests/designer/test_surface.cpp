// The design surface: where the hosted form sits, scrolling, resizing the
// form at its right and bottom strips, borders, the frame's visibility and
// the keys it passes on to the designer.
#include "DesignerFixture.h"
#include "designer/DesignSurface.h"
#include "platform/ui/WidgetSet.h"

namespace {

class SurfaceTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Host = new TForm(nullptr);
    Host->SetBounds(50, 50, 700, 500);
    Surface = new TDesignSurface(Host);
    Surface->SetParent(Host);
    Surface->SetBounds(0, 0, 600, 400);
    Host->Show();
    Button = Add<TDsnButton>(Form, "Button1", 10, 10, 60, 20);
    Form->SetBounds(0, 0, 300, 200);
    TestInput::Flush();
  }
  void TearDown() override {
    Designer->SetActive(false);
    DesignerTest::TearDown();
    delete Host;
  }
  // Attaches the surface before activating the designer, so every test works on the hosted form; a
  // test that needs a surface option in place beforehand, as HiddenBordersComeBackAroundSaving
  // does, sets it before calling this.
  void Host_() {
    Designer->SetDesignSurface(Surface);
    Activate();
  }
  // Goes through screen coordinates because the form and the surface are separate windows.
  TPoint FormPos() const { return Surface->ScreenToClient(Form->ClientToScreen({0, 0})); }
  TForm* Host = nullptr;
  TDesignSurface* Surface = nullptr;
  TDsnButton* Button = nullptr;
};

// Ruler alone puts the form at (27, 23) and the frame adds its size on both axes: 27 + 8 = 35, 23
// + 8 = 31, and with size 12, 27 + 12 = 39.
TEST_F(SurfaceTest, TheFormSitsBehindTheRulersAndTheFrame) {
  Host_();
  struct Case {
    bool Ruler, Frame;
    Integer FrameSize;
    TPoint Origin;
  };
  const Case cases[] = {
      {true, true, 8, {35, 31}},  {true, false, 8, {27, 23}}, {false, true, 8, {8, 8}},
      {false, false, 8, {0, 0}},  {true, true, 0, {35, 31}},  // 0 is ignored
      {true, true, 12, {39, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Origin.X) + "," + std::to_string(c.Origin.Y));
    // Resetting to 8 first keeps each case apart from the one before, so the ignored 0 is checked
    // against a known 8.
    Surface->SetFrameSize(8);
    Surface->SetShowRuler(c.Ruler);
    Surface->SetShowFrame(c.Frame);
    Surface->SetFrameSize(c.FrameSize);
    EXPECT_EQ(Surface->FormOrigin(), c.Origin);
    EXPECT_EQ(TPoint(Form->Left(), Form->Top()), c.Origin);
  }
}

TEST_F(SurfaceTest, ScrollsTwentyPixelsBeyondTheFormAndTwentyFourPerNotch) {
  Host_();
  // The base origin (35, 31) comes from ruler plus frame; a 300-wide form in a roughly 600-wide
  // client gives 35 + 300 - 600 + 20 < 0, so 0.
  TPoint max = Surface->MaxScroll();
  // A small form still scrolls up to 20 pixels past its corner.
  EXPECT_EQ(max, TPoint(std::max<Integer>(0, 35 + Form->Width() - Surface->ClientWidth() + 20),
                        std::max<Integer>(0, 31 + Form->Height() - Surface->ClientHeight() + 20)));
  // A form that fits leaves its bars visible but disabled; a larger one enables them.
  Form->SetBounds(Form->Left(), Form->Top(), 40, 40);
  Surface->UpdateHostedForm();
  EXPECT_FALSE(ws::ScrollBarEnabled(Surface->Window(), true));
  EXPECT_FALSE(ws::ScrollBarEnabled(Surface->Window(), false));
  Form->SetBounds(Form->Left(), Form->Top(), 900, 700);
  Surface->UpdateHostedForm();
  EXPECT_TRUE(ws::ScrollBarEnabled(Surface->Window(), true));
  EXPECT_TRUE(ws::ScrollBarEnabled(Surface->Window(), false));
  max = Surface->MaxScroll();
  EXPECT_EQ(max.Y, 31 + 700 - Surface->ClientHeight() + 20);
  struct Case {
    Integer Delta, ExpectedY;
  };
  // Positions add up across cases: -120 gives 24, -240 adds 48 to reach 72, 120 takes back 24 to
  // 48, 1200 would go below 0 and stops there, -12000 stops at the maximum.
  for (Case c :
       {Case{-120, 24}, Case{-240, 72}, Case{120, 48}, Case{1200, 0}, Case{-12000, max.Y}}) {
    // The delta sits in the high word; casting through Word keeps a negative delta's bits within
    // those 16 bits.
    Surface->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<Word>(c.Delta)) << 16, 0);
    EXPECT_EQ(Surface->ScrollPos().Y, c.ExpectedY) << c.Delta;
    // The form moves the opposite way from the scroll position, starting from its top of 31.
    EXPECT_EQ(Form->Top(), 31 - c.ExpectedY);
    EXPECT_EQ(Surface->BarInfo(true).Pos, c.ExpectedY);
  }
  Surface->Perform(WM_HSCROLL, 3, 0);  // page right
  EXPECT_EQ(Surface->ScrollPos().X, 10);
  Surface->Perform(WM_HSCROLL, 7, 0);  // to the end
  EXPECT_EQ(Surface->ScrollPos().X, max.X);
}

// Presses just past the right or bottom edge pick an axis, the corner picks both, and 7 pixels out
// is beyond the strip, so nothing resizes and no ItemsModified is logged.
TEST_F(SurfaceTest, TheFormIsResizedAtItsRightAndBottomStrips) {
  Host_();
  Listen();
  TPoint o = Surface->FormOrigin();
  Integer w = Form->Width(), h = Form->Height();
  struct Case {
    TPoint Press;  // relative to the form's bottom-right corner
    TCursor Cursor;
    TPoint By;
    TPoint NewSize;  // change
  };
  const Case cases[] = {
      {{2, -50}, crSizeWE, {30, 40}, {30, 0}},
      {{-50, 3}, crSizeNS, {30, 40}, {0, 40}},
      {{4, 4}, crSizeNWSE, {-20, -10}, {-20, -10}},
      {{7, -50}, crDefault, {30, 40}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Press.X) + "," + std::to_string(c.Press.Y));
    // Restoring the bounds and clearing the log makes each case measure its own change from w and
    // h.
    Form->SetBounds(o.X, o.Y, w, h);
    Listener.Log.clear();
    TPoint p{o.X + w + c.Press.X, o.Y + h + c.Press.Y};
    EXPECT_EQ(Surface->SizingCursorAt(p), c.Cursor);
    TestInput::MouseMove(Surface, p);
    TestInput::MouseDown(Surface, mbLeft, p);
    TestInput::MouseMove(Surface, {p.X + c.By.X, p.Y + c.By.Y});
    TestInput::MouseUp(Surface, mbLeft, {p.X + c.By.X, p.Y + c.By.Y});
    EXPECT_EQ(TPoint(Form->Width(), Form->Height()), TPoint(w + c.NewSize.X, h + c.NewSize.Y));
    EXPECT_EQ(TPoint(Form->Left(), Form->Top()), o);
    EXPECT_EQ(Listener.Count("ItemsModified"), c.Cursor == crDefault ? 0 : 1);
  }
  Form->SetBounds(o.X, o.Y, w, h);
  // Read-only removes the sizing cursor even where a press 2 pixels right of the edge gave
  // crSizeWE above.
  Designer->SetReadOnly(true);
  EXPECT_EQ(Surface->SizingCursorAt({o.X + w + 2, o.Y + 10}), crDefault);
}

TEST_F(SurfaceTest, TheFrameShowsOnlyWhileNothingIsSelected) {
  Host_();
  EXPECT_TRUE(Surface->RootSelected());
  Designer->SelectSingle(Button);
  EXPECT_FALSE(Surface->RootSelected());
  Designer->EmptySelection();
  EXPECT_TRUE(Surface->RootSelected());
}

// With borders hidden the outer size equals the client size; between the calls with 2 and 3 the
// borders are back (8 wider, 27 taller) and painting is frozen.
TEST_F(SurfaceTest, HiddenBordersComeBackAroundSaving) {
  Surface->SetHideFormBorders(true);
  Host_();
  Integer cw = Form->ClientWidth(), ch = Form->ClientHeight();
  EXPECT_EQ(Form->Width(), cw);
  EXPECT_EQ(Form->Height(), ch);
  Surface->BracketFormFileIO(2);
  EXPECT_TRUE(Surface->PaintingFrozen());
  EXPECT_EQ(Form->ClientWidth(), cw);
  EXPECT_EQ(Form->Width(), cw + 8) << "saved with its borders";
  EXPECT_EQ(Form->Height(), ch + 27);
  Surface->BracketFormFileIO(3);
  EXPECT_FALSE(Surface->PaintingFrozen());
  EXPECT_EQ(Form->Width(), cw);
  Surface->SetHideFormBorders(false);
  EXPECT_EQ(Form->Width(), cw + 8);
}

// With nothing selected, a Tab sent to the surface makes the designer select Button1.
TEST_F(SurfaceTest, KeysReachTheDesigner) {
  Host_();
  EXPECT_EQ(Surface->Perform(WM_GETDLGCODE, 0, 0), 135);
  Surface->Perform(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Button}));
}

}  // namespace

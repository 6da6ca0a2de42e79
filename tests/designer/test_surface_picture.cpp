// What a user sees of a design: rulers, the sizing frame while nothing is
// selected, grab handles around a selected control and corner marks of a
// multiple selection, checked on a picture of the window. With
// KORVEX_PICTURE_DIR set the pictures are also written there as PNG files.
#include <cstdlib>

#include "DesignerFixture.h"
#include "designer/BoundCtrl.h"
#include "designer/DesignSurface.h"
#include "designer/GrabHandles.h"
#include "platform/ui/stdctrls/ControlImage.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

class SurfacePictureTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Host = new TForm(nullptr);
    Host->SetCaption("Design surface");
    Host->SetBounds(40, 40, 520, 380);
    Surface = new TDesignSurface(Host);
    Surface->SetParent(Host);
    Surface->SetAlign(alClient);
    Host->Show();
    Button = Add<TDsnButton>(Form, "Button1", 16, 16, 80, 24);
    Panel = Add<TDsnPanel>(Form, "Panel1", 120, 60, 160, 100);
    Inner = Add<TDsnButton>(Panel, "Inner", 12, 12, 60, 24);
    Other = Add<TDsnButton>(Panel, "Other", 80, 56, 60, 24);
    Form->SetCaption("Form1");
    Form->SetBounds(0, 0, 340, 240);
    Designer->SetDesignSurface(Surface);
    Activate();
    TestInput::Flush();
  }
  void TearDown() override {
    Designer->SetActive(false);
    DesignerTest::TearDown();
    delete Host;
  }
  std::unique_ptr<TBitmap> Picture(const char* name) {
    TestInput::Flush();
    auto picture = GrabControlImage(Host);
    if (const char* dir = std::getenv("KORVEX_PICTURE_DIR"))
      SaveBitmapAsPng(picture.get(), String(dir) + "/" + name);
    return picture;
  }
  // The host window as the screen shows it, after pending repaints.
  std::unique_ptr<TBitmap> ScreenPicture(const char* name) {
    TestInput::Flush();
    auto picture = GrabScreenImage(Host);
    if (const char* dir = std::getenv("KORVEX_PICTURE_DIR"))
      SaveBitmapAsPng(picture.get(), String(dir) + "/" + name);
    return picture;
  }
  // The picture's pixel at a point of a control's client area.
  TColor Pixel(TBitmap* picture, TControl* control, TPoint p) {
    TPoint s = control->ClientToScreen(p);
    return picture->Canvas()->GetPixel(s.X - Host->Left(), s.Y - Host->Top());
  }
  TForm* Host = nullptr;
  TDesignSurface* Surface = nullptr;
  TDsnButton *Button = nullptr, *Inner = nullptr, *Other = nullptr;
  TDsnPanel* Panel = nullptr;
};

TEST_F(SurfacePictureTest, RulersAndTheFrameAroundAnUnselectedForm) {
  auto picture = Picture("surface_frame.png");
  TPoint o = Surface->FormOrigin();
  TRect r = Bounds(o.X, o.Y, Form->Width(), Form->Height());
  EXPECT_EQ(Pixel(picture.get(), Surface, {r.Right + 4, r.Bottom + 4}), clWhite)
      << "the active corner square";
  EXPECT_EQ(Pixel(picture.get(), Surface, {r.Left - 4, r.Top - 4}), clGray);
  EXPECT_EQ(Pixel(picture.get(), Surface, {r.Right, r.Bottom}), clBlack) << "its outline";
  EXPECT_EQ(Pixel(picture.get(), Surface, {o.X, 10}), clBlack) << "the major tick at 0";
  EXPECT_EQ(Pixel(picture.get(), Surface, {o.X + 15, 10}), ColorToRGB(Surface->Color()))
      << "a minor tick is short";
  EXPECT_EQ(Pixel(picture.get(), Surface, {o.X + 15, 19}), clBlack);
}

TEST_F(SurfacePictureTest, HandlesAroundASelectedControlAndMarksOfSeveral) {
  Designer->SelectSingle(Button);
  auto picture = Picture("surface_handles.png");
  TPoint o = Surface->FormOrigin();
  TRect r = Bounds(o.X, o.Y, Form->Width(), Form->Height());
  EXPECT_EQ(Pixel(picture.get(), Surface, {r.Right + 4, r.Bottom + 4}),
            ColorToRGB(Surface->Color()))
      << "no frame";
  TSmallRect* h = Designer->SelMarker()->Handle(2);
  ASSERT_NE(h, nullptr);
  TRect hs = h->ScreenRect();
  TPoint inHandle = Form->ScreenToClient(TPoint{hs.Left + 1, hs.Top + 1});
  EXPECT_EQ(Pixel(picture.get(), Form, inHandle), clBlack);

  Designer->SelectSingle(Inner);
  Mouse(Panel, WM_LBUTTONDOWN, {100, 70}, MK_LBUTTON | MK_SHIFT);
  Mouse(Panel, WM_LBUTTONUP, {100, 70}, MK_SHIFT);
  ASSERT_EQ(Designer->Selection().size(), 2u);
  picture = Picture("surface_marks.png");
  for (TControl* c : {static_cast<TControl*>(Inner), static_cast<TControl*>(Other)}) {
    EXPECT_EQ(Pixel(picture.get(), c, {2, 2}), static_cast<TColor>(0x808080)) << c->Name();
    EXPECT_EQ(Pixel(picture.get(), c, {c->ClientWidth() - 2, c->ClientHeight() - 2}),
              static_cast<TColor>(0x808080));
  }
}

// Native buttons paint themselves, without a paint message; the corner
// marks of a multiple selection are drawn over them all the same. Switching
// DrawMultSel repaints them: the screen (what was painted, not a fresh
// picture) loses the marks and gets them back.
TEST_F(SurfacePictureTest, CornerMarksOverNativeButtonsFollowDrawMultSel) {
  auto* one = Add<TButton>(Form, "Native1", 16, 172, 75, 25);
  auto* two = Add<TButton>(Form, "Native2", 104, 172, 75, 25);
  TestInput::Flush();
  Mouse(Form, WM_LBUTTONDOWN, {8, 166}, MK_LBUTTON);
  Mouse(Form, WM_MOUSEMOVE, {200, 204}, MK_LBUTTON);
  Mouse(Form, WM_LBUTTONUP, {200, 204}, 0);
  ASSERT_EQ(Designer->Selection().size(), 2u);
  const TColor gray = 0x808080;
  for (bool draw : {true, false, true}) {
    SCOPED_TRACE(draw ? "marks on" : "marks off");
    Designer->SelMarker()->SetDrawMultSel(draw);
    auto picture = ScreenPicture(draw ? "native_marks.png" : "native_no_marks.png");
    for (TControl* c : {static_cast<TControl*>(one), static_cast<TControl*>(two)}) {
      Integer w = c->ClientWidth(), h = c->ClientHeight();
      for (TPoint p : {TPoint{2, 2}, TPoint{w - 3, 2}, TPoint{2, h - 3}, TPoint{w - 3, h - 3}})
        EXPECT_EQ(Pixel(picture.get(), c, p) == gray, draw)
            << c->Name() << " at " << p.X << "," << p.Y;
    }
  }
}

}  // namespace

// The canvas, bitmaps and the inverted overlay, checked by their pixels.
#include "UiFixture.h"

#include "platform/rtl/IntConsts.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/WinApi.h"

namespace {

// Compares the sizes first, so differently sized bitmaps are never read pixel by pixel, and then
// stops at the first pixel that differs.
bool SameImage(TBitmap& a, TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// Not-xor with a black pen turns each pixel into the inverse of itself, so drawing the same
// outline a second time puts back exactly what the first drawing changed.
TEST_F(UiTest, TheInvertedOverlayDrawnTwiceLeavesNoTrace) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 120, 80);
  panel->SetColor(clWhite);
  ShowForm();
  // All three bitmaps match the panel's 120x80, so each PaintTo at (0, 0) captures the whole panel
  // and the before and twice images can be compared pixel by pixel.
  TBitmap before(120, 80), once(120, 80), twice(120, 80);
  panel->PaintTo(before.Canvas(), 0, 0);

  HDC dc = GetDC(panel->Handle());
  TCanvas c;
  c.SetHandle(dc);
  c.Pen()->SetMode(pmNotXor);
  c.Pen()->SetColor(clBlack);
  // A clear brush draws only the outline, which is why the inside pixel (30, 25) stays white after
  // the first drawing.
  c.Brush()->SetStyle(bsClear);
  c.Rectangle(10, 10, 60, 40);
  panel->PaintTo(once.Canvas(), 0, 0);
  // One drawing leaves one overlay shape on the panel's window, and the identical second drawing
  // brings the count back to zero.
  EXPECT_EQ(OverlayShapeCount(panel->Handle()), 1);
  EXPECT_EQ(once.Pixel(10, 10), clBlack) << "white inverted by not-xor with a black pen";
  EXPECT_EQ(once.Pixel(30, 25), clWhite) << "the inside is untouched";
  // Rectangle(10, 10, 60, 40) covers x 10..59 and y 10..39, so (59, 39) is on the outline and (60,
  // 40) is just outside it.
  EXPECT_EQ(once.Pixel(59, 39), clBlack) << "the right and bottom edges are the last pixels inside";
  EXPECT_EQ(once.Pixel(60, 40), clWhite);

  c.Rectangle(10, 10, 60, 40);
  panel->PaintTo(twice.Canvas(), 0, 0);
  EXPECT_EQ(OverlayShapeCount(panel->Handle()), 0);
  EXPECT_TRUE(SameImage(before, twice));
  // The canvas lets go of the DC before ReleaseDC, so it never keeps a handle that has already
  // been released.
  c.SetHandle(nullptr);
  ReleaseDC(panel->Handle(), dc);
}

// The panel is repainted between the two identical lines, and the second line still cancels the
// first, bringing the shape count from 1 to 0.
TEST_F(UiTest, TheOverlayToggleSurvivesARepaintOfTheWindowBelow) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 100, 100);
  ShowForm();
  HDC dc = GetDC(panel->Handle());
  TCanvas c;
  c.SetHandle(dc);
  c.Pen()->SetMode(pmNotXor);
  c.MoveTo(0, 50);
  c.LineTo(100, 50);
  panel->Repaint();
  EXPECT_EQ(OverlayShapeCount(panel->Handle()), 1);
  c.MoveTo(0, 50);
  c.LineTo(100, 50);
  EXPECT_EQ(OverlayShapeCount(panel->Handle()), 0);
  c.SetHandle(nullptr);
  ReleaseDC(panel->Handle(), dc);
}

TEST_F(UiTest, BitmapCanvasDrawsShapesWithExclusiveRightAndBottomEdges) {
  TBitmap b(20, 20);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clBlue);
  // Rect(2, 2, 5, 5) fills x and y 2..4, so (4, 4) is blue and (5, 5) keeps the bitmap's white.
  c->FillRect(Rect(2, 2, 5, 5));
  EXPECT_EQ(b.Pixel(2, 2), clBlue);
  EXPECT_EQ(b.Pixel(4, 4), clBlue);
  EXPECT_EQ(b.Pixel(5, 5), clWhite);
  c->Pen()->SetColor(clRed);
  c->Brush()->SetColor(clLime);
  // The red pen draws the outline on x and y 8..13 and the lime brush fills the inside. (14, 14)
  // lies past the exclusive edge and stays white.
  c->Rectangle(8, 8, 14, 14);
  EXPECT_EQ(b.Pixel(8, 8), clRed);
  EXPECT_EQ(b.Pixel(13, 13), clRed);
  EXPECT_EQ(b.Pixel(10, 10), clLime);
  EXPECT_EQ(b.Pixel(14, 14), clWhite);
  c->MoveTo(0, 19);
  // The line from x 0 to x 5 colours x 0..4 on row 19.
  c->LineTo(5, 19);
  EXPECT_EQ(b.Pixel(4, 19), clRed);
  EXPECT_EQ(b.Pixel(5, 19), clWhite) << "a line leaves out its end point";
  // Not-xor on pixels: twice restores.
  c->Pen()->SetMode(pmNotXor);
  c->Pen()->SetColor(clBlack);
  c->MoveTo(0, 0);
  c->LineTo(10, 0);
  // Black not-xor on white gives black, and the second identical line turns it back to white.
  EXPECT_EQ(b.Pixel(3, 0), clBlack);
  c->MoveTo(0, 0);
  c->LineTo(10, 0);
  EXPECT_EQ(b.Pixel(3, 0), clWhite);
}

TEST_F(UiTest, BitmapTransparentColorIsTheBottomLeftPixelUnlessFixed) {
  TBitmap b(4, 4);
  // In a 4x4 bitmap the bottom-left pixel is (0, 3), and the transparent colour is read from there
  // until a colour is set.
  b.Canvas()->SetPixel(0, 3, clFuchsia);
  EXPECT_EQ(b.TransparentColor(), clFuchsia);
  // Setting a colour explicitly switches the mode to tmFixed, so later pixel changes no longer
  // alter TransparentColor.
  b.SetTransparentColor(clBlue);
  EXPECT_EQ(b.TransparentColor(), clBlue);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  // Drawing a transparent bitmap leaves its transparent pixels out.
  TBitmap src(2, 1), dst(2, 1);
  src.Canvas()->SetPixel(0, 0, clRed);
  src.Canvas()->SetPixel(1, 0, clLime);
  src.SetTransparentColor(clLime);
  src.SetTransparent(true);
  dst.Canvas()->Brush()->SetColor(clNavy);
  dst.Canvas()->FillRect(Rect(0, 0, 2, 1));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(dst.Pixel(0, 0), clRed);
  EXPECT_EQ(dst.Pixel(1, 0), clNavy);
}

TEST_F(UiTest, BitmapsRoundTripThroughStreams) {
  TBitmap b(3, 2);
  b.Canvas()->SetPixel(1, 1, RGB(10, 20, 30));
  TMemoryStream s;
  b.SaveToStream(s);
  // The stream is rewound after saving, because loading reads from the current position, which
  // would otherwise be the end of the data.
  s.SetPosition(0);
  // c starts without a size, so its 3x2 can only come from the stream.
  TBitmap c;
  c.LoadFromStream(s);
  EXPECT_EQ(c.Width(), 3);
  EXPECT_EQ(c.Height(), 2);
  EXPECT_EQ(c.Pixel(1, 1), RGB(10, 20, 30));
  // The saved data starts with 'B', the first byte of the BMP file signature.
  EXPECT_EQ(static_cast<const Byte*>(s.Memory())[0], 'B');
}

TEST_F(UiTest, ColourCursorAndCharsetIdentifiersReadAndWriteByName) {
  // The identifier tables are registered first, because the lookups below go through
  // FindIdentToInt and FindIntToIdent.
  RegisterGraphicsIdents();
  struct C {
    PTypeInfo Type;
    const char* Name;
    Int64 Value;
  };
  // Each case is checked in both directions: name to value, then that value back to the same name.
  for (C c : {C{TypeInfo_TColor(), "clBtnFace", clBtnFace}, C{TypeInfo_TColor(), "clRed", 0xFF},
              C{TypeInfo_TColor(), "clInfoBk", clInfoBk}, C{TypeInfo_TCursor(), "crHandPoint", -21},
              C{TypeInfo_TCursor(), "crSizeNWSE", -8}, C{TypeInfo_TFontCharset(), "DEFAULT_CHARSET", 1},
              C{TypeInfo_TFontCharset(), "RUSSIAN_CHARSET", 204}}) {
    Int64 v = 0;
    ASSERT_TRUE(FindIdentToInt(c.Type)(c.Name, v)) << c.Name;
    EXPECT_EQ(v, c.Value) << c.Name;
    String ident;
    ASSERT_TRUE(FindIntToIdent(c.Type)(c.Value, ident)) << c.Name;
    EXPECT_EQ(ident, c.Name);
  }
  // A colour with no name is written as '$' followed by eight hex digits, so 0x123456 becomes
  // "$00123456".
  EXPECT_EQ(ColorToString(0x123456), "$00123456");
  EXPECT_EQ(StringToColor("clWindowText"), clWindowText);
  EXPECT_EQ(ColorToRGB(clRed), 0xFF);
}

TEST_F(UiTest, ShortcutsConvertToAndFromText) {
  struct C {
    TShortCut Value;
    const char* Text;
  };
  for (C c : {C{ShortCut('Z', TShiftState{ssCtrl}), "Ctrl+Z"}, C{ShortCut(VK_DELETE, TShiftState{ssCtrl}), "Ctrl+Del"},
              C{ShortCut('Z', TShiftState{ssCtrl, ssShift}), "Shift+Ctrl+Z"}, C{ShortCut(VK_INSERT, TShiftState{ssShift}), "Shift+Ins"},
              C{ShortCut(VK_F1, {}), "F1"}, C{16422, "Ctrl+Up"}}) {
    EXPECT_EQ(ShortCutToText(c.Value), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
  }
  // A key name that cannot be parsed gives 0 instead of a partial shortcut.
  EXPECT_EQ(TextToShortCut("Ctrl+Nonsense"), 0);
}

TEST_F(UiTest, WindowRegionsShapeTheWindow) {
  auto* p = new TTestPanel(Form);
  p->SetParent(Form);
  p->SetBounds(0, 0, 40, 40);
  ShowForm();
  // The ellipse fills the 40x40 box, so its centre (20, 20) is inside and the corner point (1, 1)
  // is outside.
  HRGN r = CreateEllipticRgn(0, 0, 40, 40);
  EXPECT_TRUE(PtInRegion(r, 20, 20));
  EXPECT_FALSE(PtInRegion(r, 1, 1));
  EXPECT_EQ(SetWindowRgn(p->Handle(), r, true), 1);
}

}  // namespace

namespace {
TEST_F(UiTest, RedrawWindowPaintsEveryWindowedAndGraphicControl) {
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  auto* graphic = new TTestGraphic(Form);
  graphic->SetParent(panel);
  ShowForm();
  // The baselines are read after ShowForm, so paints from showing the form don't count.
  Integer p0 = panel->Paints, g0 = graphic->Paints;
  // As on the desktop, repainting the form leaves unchanged child windows
  // alone; a graphic control is part of its parent's painting.
  panel->Repaint();
  EXPECT_EQ(panel->Paints, p0 + 1);
  EXPECT_EQ(graphic->Paints, g0 + 1);
  // Redrawing the form's window repaints the panel and, through it, the graphic control, adding
  // one paint to each.
  RedrawWindow(Form->Handle());
  EXPECT_EQ(panel->Paints, p0 + 2);
  EXPECT_EQ(graphic->Paints, g0 + 2);
  // Painting into a bitmap runs the same paint messages.
  TBitmap b(Form->Width(), Form->Height());
  Integer p1 = panel->Paints, g1 = graphic->Paints;
  Form->PaintTo(b.Canvas(), 0, 0);
  EXPECT_EQ(panel->Paints, p1 + 1);
  EXPECT_EQ(graphic->Paints, g1 + 1);
  // The graphic's client point (1, 1) is turned into form coordinates and shifted by the form's
  // non-client insets to find it in the bitmap, where red is expected.
  TPoint at = graphic->ClientToParent({1, 1}, Form);
  TRect ins = Form->NonClientInsets();
  EXPECT_EQ(b.Pixel(at.X + ins.Left, at.Y + ins.Top), clRed);
}
}  // namespace

// Right-to-left windows paint mirrored: what a control draws at its left
// (client x = 0) appears at the window's right edge.
#include "UiFixture.h"

namespace {

TEST_F(UiTest, ARightToLeftWindowsDrawingIsMirrored) {
  struct Case {
    TBiDiMode Mode;
    bool RedAtRight;
  };
  const Case cases[] = {
      {bdLeftToRight, false}, {bdRightToLeft, true}, {bdRightToLeftReadingOnly, false}};
  ShowForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    auto* panel = new TTestPanel(Form);
    panel->SetColor(clWhite);
    panel->SetBiDiMode(c.Mode);
    panel->SetBounds(10, 10, 100, 40);
    panel->SetParent(Form);
    auto* mark = new TTestGraphic(Form);
    mark->FillColor = clRed;
    mark->SetBounds(0, 0, 10, 40);  // the first ten columns of the client area
    mark->SetParent(panel);
    TestInput::Flush();
    TBitmap shot;
    shot.SetSize(panel->Width(), panel->Height());
    panel->PaintTo(shot.Canvas(), 0, 0);
    Integer cw = panel->ClientWidth();
    TCanvas* px = shot.Canvas();
    if (c.RedAtRight) {
      EXPECT_EQ(px->GetPixel(cw - 1, 20), clRed);
      EXPECT_EQ(px->GetPixel(cw - 10, 20), clRed);
      EXPECT_EQ(px->GetPixel(cw - 11, 20), clWhite);
      EXPECT_EQ(px->GetPixel(0, 20), clWhite);
    } else {
      EXPECT_EQ(px->GetPixel(0, 20), clRed);
      EXPECT_EQ(px->GetPixel(9, 20), clRed);
      EXPECT_EQ(px->GetPixel(10, 20), clWhite);
      EXPECT_EQ(px->GetPixel(cw - 1, 20), clWhite);
    }
    delete panel;
  }
}

}  // namespace

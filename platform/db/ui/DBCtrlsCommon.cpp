/*
 * Measures text in a font through one shared off-screen bitmap canvas, and draws single-line cell
 * text. Each measurement assigns the font to that canvas before asking it, so a result reflects
 * only the font passed in that call.
 */
#include "platform/db/ui/DBCtrlsCommon.h"

namespace dbctrls {

namespace {
// A small bitmap whose canvas measures text without a window.
TCanvas* MeasureCanvas(TFont* font) {
  static TBitmap bitmap(1, 1);
  TCanvas* c = bitmap.Canvas();
  c->Font()->Assign(font);
  return c;
}
}  // namespace

Integer TextHeightOf(TFont* font) { return MeasureCanvas(font)->TextHeight("Wg"); }

Integer AveCharWidthOf(TFont* font) {
  static const String sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The 52-letter sample's width divided by 26 is twice the average letter width, and adding 1
  // before halving rounds up. For example, 338 pixels gives 13, then (13 + 1) / 2 = 7 for a true
  // average of 6.5.
  return (MeasureCanvas(font)->TextWidth(sample) / 26 + 1) / 2;
}

Integer TextWidthOf(TFont* font, const String& text) { return MeasureCanvas(font)->TextWidth(text); }

void DrawCellText(TCanvas* canvas, const TRect& r, const String& text, TAlignment alignment) {
  // The text is inset 2 pixels on the left and right so it does not touch the cell's borders. With
  // no alignment flag it is drawn left-justified.
  TRect inner = Rect(r.Left + 2, r.Top, r.Right - 2, r.Bottom);
  Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (alignment == taRightJustify) flags |= DT_RIGHT;
  else if (alignment == taCenter) flags |= DT_CENTER;
  // A clear brush keeps the background already painted behind the text. Afterwards the brush is
  // set to solid, whatever style it had before.
  canvas->Brush()->SetStyle(bsClear);
  canvas->DrawText(text, inner, flags);
  canvas->Brush()->SetStyle(bsSolid);
}

}  // namespace dbctrls

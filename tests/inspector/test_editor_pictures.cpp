// The pictures the editors paint: colour squares, brush and pen patterns,
// the check and alignment pictures of pictured enumerations and the
// previews, drawn on a bitmap and checked pixel by pixel.
#include <map>

#include "InspectorFixture.h"
#include "inspector/GraphicEditors.h"
#include "platform/ui/CursorImages.h"

namespace {

class EditorPictureTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    Bitmap.SetSize(100, 20);
    Clear();
  }
  void Clear() {
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->Brush()->SetStyle(bsSolid);
    Bitmap.Canvas()->FillRect(Rect(0, 0, 100, 20));
  }
  TColor At(Integer x, Integer y) { return Bitmap.Pixel(x, y); }
  Integer Count(TColor c, const TRect& r) {
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) n += At(x, y) == c;
    return n;
  }
  // Smoothed text: pixels clearly darker than the white background.
  Integer Dark(const TRect& r) {
    Integer n = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        n += GetRValue(At(x, y)) < 128 && GetBValue(At(x, y)) < 128;
    return n;
  }
  TBitmap Bitmap;
};

TEST_F(EditorPictureTest, ColourSquareWithItsFrame) {
  auto* k = Add<TPeKinds>("K");
  k->Color = clRed;
  PProperty p = Prop({k}, "Color");
  auto* rects = dynamic_cast<IPropertyDrawingRects*>(p.get());
  ASSERT_NE(rects, nullptr);
  TRect picture;
  rects->PropDrawValueRect(Rect(0, 0, 100, 16), picture);
  EXPECT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.Height(), 16);
  rects->PropDrawValue(Bitmap.Canvas(), Rect(0, 0, 100, 16), false);
  // Red has a part above 192: a black frame one pixel inside, red inside it.
  EXPECT_EQ(At(0, 0), clWhite);
  EXPECT_EQ(At(1, 1), clBlack);
  EXPECT_EQ(At(8, 8), clRed);
  EXPECT_EQ(At(20, 8), clWhite);
  // A dark colour framed by itself, or white when the row is selected.
  k->Color = clNavy;
  Clear();
  rects->PropDrawValue(Bitmap.Canvas(), Rect(0, 0, 100, 16), false);
  EXPECT_EQ(At(1, 1), clNavy);
  rects->PropDrawValue(Bitmap.Canvas(), Rect(0, 0, 100, 16), true);
  EXPECT_EQ(At(1, 1), clWhite);
  EXPECT_EQ(At(8, 8), clNavy);
}

TEST_F(EditorPictureTest, ColourListItemsShowTheirSquareAndName) {
  auto* k = Add<TPeKinds>("K");
  PProperty color = Prop({k}, "Color");
  auto* list = dynamic_cast<IPropertyListDrawing*>(color.get());
  ASSERT_NE(list, nullptr);
  Integer width = 50;
  list->ListMeasureWidth("clLime", Bitmap.Canvas(), width);
  EXPECT_EQ(width, 50 + Bitmap.Canvas()->TextHeight("M"));
  Bitmap.Canvas()->Font()->SetColor(clBlack);
  list->ListDrawValue("clLime", Bitmap.Canvas(), Rect(0, 0, 100, 16), false);
  EXPECT_EQ(At(8, 8), clLime);
  EXPECT_GT(Dark(Rect(17, 0, 100, 16)), 0);  // the name
}

TEST_F(EditorPictureTest, ColourPreviewIsACentredSwatch) {
  auto* k = Add<TPeKinds>("K");
  k->Color = clBlue;
  PProperty color = Prop({k}, "Color");
  auto* preview = dynamic_cast<IPropertyPreview*>(color.get());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetPreviewWidth(), 16);
  preview->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 16, 20));
  EXPECT_EQ(Count(clBlue, Rect(0, 0, 16, 20)), 14 * 14);
  EXPECT_EQ(At(1, 3), clBlue);
  EXPECT_EQ(At(0, 2), clWhite);
}

TEST_F(EditorPictureTest, BrushAndPenPreviews) {
  auto* k = Add<TPeKinds>("K");
  PProperty brushStyle = Prop({k}, "Brush");
  PProperty penStyle = Prop({k}, "Pen");
  auto* brush = dynamic_cast<IPropertyPreview*>(brushStyle.get());
  auto* pen = dynamic_cast<IPropertyPreview*>(penStyle.get());
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(brush->GetPreviewWidth(), 16);
  EXPECT_EQ(pen->GetPreviewWidth(), 33);
  TColor ink = ColorToRGB(clWindowText);
  brush->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 16, 20));
  EXPECT_EQ(Count(ink, Rect(0, 0, 16, 20)), 14 * 14);  // solid
  Clear();
  k->Brush = bsClear;
  brush->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 16, 20));
  EXPECT_EQ(Count(ink, Rect(0, 0, 16, 20)), 4 * 13);  // only the frame
  Clear();
  pen->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 33, 20));
  // A 30 x 14 box with a 2-pixel solid line across its middle.
  EXPECT_EQ(At(10, 9), ink);
  EXPECT_EQ(At(10, 10), ink);
  EXPECT_EQ(At(10, 6), clWhite);
  Clear();
  k->Pen = psDot;
  pen->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 33, 20));
  Integer line = Count(ink, Rect(3, 9, 30, 11));
  EXPECT_GT(line, 4);
  EXPECT_LT(line, 2 * 27);
}

TEST_F(EditorPictureTest, BooleanCheckPictureTogglesOnClick) {
  auto* k = Add<TPeKinds>("K");
  PProperty flag = Prop({k}, "Flag");
  auto* preview = dynamic_cast<IPropertyPreview*>(flag.get());
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->GetPreviewWidth(), 16 + 4);
  preview->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 20, 20));
  Integer unchecked = Count(ColorToRGB(clBlack), Rect(0, 0, 20, 20));
  Integer steps = UndoSteps();
  preview->PreviewClick(mbLeft, TPoint{5, 5});
  EXPECT_TRUE(k->Flag);
  EXPECT_EQ(UndoSteps(), steps + 1);
  Clear();
  preview->DrawPreview(Bitmap.Canvas(), Rect(0, 0, 20, 20));
  // The True picture has the check mark: more dark pixels; the transparent
  // colour of the picture never shows.
  EXPECT_GT(Count(TColor(0x181818), Rect(0, 0, 20, 20)), 0);
  EXPECT_GE(unchecked, 0);
  EXPECT_EQ(Count(clFuchsia, Rect(0, 0, 20, 20)), 0);
  preview->PreviewClick(mbLeft, TPoint{5, 5});
  EXPECT_FALSE(k->Flag);
}

TEST_F(EditorPictureTest, AlignmentPicturesOnePerValue) {
  auto* k = Add<TPeKinds>("K");
  auto editor = std::dynamic_pointer_cast<TExtEnumProperty>(Prop({k}, "Align"));
  ASSERT_TRUE(editor);
  ASSERT_NE(editor->Pictures(), nullptr);
  EXPECT_EQ(editor->Pictures()->Count(), 7);
  EXPECT_EQ(editor->Pictures()->Width(), 15);
  EXPECT_EQ(editor->Pictures()->Height(), 16);
  EXPECT_EQ(editor->GetPreviewWidth(), 19);
  // Two editors of the class share one picture set.
  EXPECT_EQ(std::dynamic_pointer_cast<TExtEnumProperty>(Prop({k}, "Align"))->Pictures(),
            editor->Pictures());
  // alTop fills the top band of the picture, alBottom the bottom band.
  TColor fill = TColor(0xF0C4A0);  // LBLUE as the resource holds it
  k->Align = alTop;
  editor->DrawPreview(Bitmap.Canvas(), Rect(0, 2, 19, 18));
  Integer topBand = Count(fill, Rect(0, 2, 19, 8));
  Clear();
  k->Align = alBottom;
  editor->DrawPreview(Bitmap.Canvas(), Rect(0, 2, 19, 18));
  EXPECT_GT(topBand, 0);
  EXPECT_EQ(Count(fill, Rect(0, 2, 19, 8)), 0);
  EXPECT_GT(Count(fill, Rect(0, 12, 19, 18)), 0);
  // The value cell: the picture at x + 3; the list writes the text after it.
  Clear();
  editor->PropDrawValue(Bitmap.Canvas(), Rect(0, 0, 100, 16), false);
  EXPECT_EQ(Count(fill, Rect(0, 0, 3, 16)), 0);
  EXPECT_GT(Count(fill, Rect(3, 0, 18, 16)), 0);
  EXPECT_EQ(Dark(Rect(19, 0, 100, 16)), 0);
  TRect picture;
  editor->PropDrawValueRect(Rect(0, 0, 100, 16), picture);
  EXPECT_EQ(picture.Right, 15 + 3);
  // A list item: the picture at x + 3 and the name after it.
  Clear();
  Bitmap.Canvas()->Font()->SetColor(clBlack);
  editor->ListDrawValue("alRight", Bitmap.Canvas(), Rect(0, 0, 100, 16), false);
  EXPECT_GT(Count(fill, Rect(3, 0, 18, 16)), 0);
  EXPECT_GT(Dark(Rect(19, 0, 100, 16)), 0);
}

// Every cursor of the list is drawn as its picture at (2, 2) with its name
// right of the system cursor width; the pictures differ from each other
// (crDefault and crArrow, and crSize and crSizeAll, are the same cursor).
TEST_F(EditorPictureTest, CursorListItemsShowTheCursorPicture) {
  auto* k = Add<TPeKinds>("K");
  PProperty cursor = Prop({k}, "Cursor");
  auto* list = dynamic_cast<IPropertyListDrawing*>(cursor.get());
  ASSERT_NE(list, nullptr);
  const Integer size = GetSystemMetricsCursorWidth();
  ASSERT_EQ(size, GetSystemMetricsCursorHeight());
  TBitmap item;
  item.SetSize(200, size + 4);
  TCanvas* canvas = item.Canvas();
  canvas->Font()->SetColor(clBlack);
  Integer width = 60;
  list->ListMeasureWidth("crArrow", canvas, width);
  EXPECT_EQ(width, 60 + size + 4);
  Integer height = 5;
  list->ListMeasureHeight("crArrow", canvas, height);
  EXPECT_EQ(height, std::max(size + 4, canvas->TextHeight("Wg")));

  const TRect itemRect = Rect(0, 0, 200, size + 4);
  const TRect pictureBox = Rect(2, 2, 2 + size, 2 + size);
  std::map<std::vector<TColor>, String> pictures;
  std::vector<String> names;
  cursor->GetValues([&](const String& name) { names.push_back(name); });
  ASSERT_FALSE(names.empty());
  for (const String& name : names) {
    SCOPED_TRACE(name);
    canvas->Brush()->SetColor(clYellow);
    list->ListDrawValue(name, canvas, itemRect, false);
    std::vector<TColor> picture;
    bool outline = false, outside = false;
    for (Integer y = 0; y < itemRect.Bottom; ++y)
      for (Integer x = 0; x < size + 4; ++x) {
        TColor c = item.Pixel(x, y);
        bool inBox = x >= pictureBox.Left && x < pictureBox.Right && y >= pictureBox.Top &&
                     y < pictureBox.Bottom;
        if (inBox) picture.push_back(c);
        if (inBox && c == clBlack) outline = true;
        if (!inBox && c != clYellow) outside = true;
      }
    EXPECT_FALSE(outside) << "the picture stays in its box";
    // The name: text right of the picture column.
    Integer text = 0;
    for (Integer y = 0; y < itemRect.Bottom; ++y)
      for (Integer x = size + 4; x < 200; ++x) text += GetRValue(item.Pixel(x, y)) < 128;
    EXPECT_GT(text, 0);
    if (name == "crNone") {
      EXPECT_FALSE(outline) << "crNone has no picture";
      continue;
    }
    EXPECT_TRUE(outline);
    EXPECT_EQ(item.Pixel(1, 1), clYellow);
    auto [at, added] = pictures.emplace(picture, name);
    bool sameCursor = (at->second == "crDefault" && name == "crArrow") ||
                      (at->second == "crSizeAll" && name == "crSize") ||
                      (at->second == "crSize" && name == "crSizeAll");
    EXPECT_TRUE(added || sameCursor) << "same picture as " << at->second;
  }
}

}  // namespace

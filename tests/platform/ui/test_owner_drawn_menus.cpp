// Owner-drawn menu items: measured by OnMeasureItem and painted by
// OnAdvancedDrawItem or OnDrawItem when their menu has OwnerDraw on.
#include "UiFixture.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WidgetSet.h"

namespace {

// Handler object for the menu events. Each handler counts its calls; Measure always asks for 120
// by 30, Draw fills lime when selected and blue otherwise, and DrawAdvanced fills yellow and keeps
// the state it was given so tests can inspect it.
struct TOwner : TObject {
  Integer Measured = 0, Drawn = 0, AdvancedDrawn = 0;
  bool LastSelected = false;
  TMenuOwnerDrawState LastState;
  void Measure(TObject*, TCanvas*, Integer& w, Integer& h) {
    ++Measured;
    w = 120;
    h = 30;
  }
  void Draw(TObject*, TCanvas* c, TRect r, bool selected) {
    ++Drawn;
    LastSelected = selected;
    c->Brush()->SetColor(selected ? clLime : clBlue);
    c->FillRect(r);
  }
  void DrawAdvanced(TObject*, TCanvas* c, TRect r, TMenuOwnerDrawState state) {
    ++AdvancedDrawn;
    LastState = state;
    c->Brush()->SetColor(clYellow);
    c->FillRect(r);
  }
};

class OwnerDrawMenuTest : public UiTest {
 protected:
  // Three items with different handlers. Item 0 has only OnMeasureItem and OnDrawItem, item 1 has
  // both draw handlers and is checked, and item 2 has no handlers, so it shows the standard
  // measuring and painting.
  void SetUp() override {
    UiTest::SetUp();
    Menu = new TPopupMenu(Form);
    for (const char* caption : {"First", "Second", "Third"}) {
      auto* item = new TMenuItem(Menu);
      item->SetCaption(caption);
      Menu->Items()->Add(item);
    }
    Item(0)->OnMeasureItem.SetMethod(MakeMethod<&TOwner::Measure>(&Owner));
    Item(0)->OnDrawItem.SetMethod(MakeMethod<&TOwner::Draw>(&Owner));
    Item(1)->OnDrawItem.SetMethod(MakeMethod<&TOwner::Draw>(&Owner));
    Item(1)->OnAdvancedDrawItem.SetMethod(MakeMethod<&TOwner::DrawAdvanced>(&Owner));
    Item(1)->SetChecked(true);
  }
  TMenuItem* Item(Integer i) { return Menu->Items()->Items(i); }
  // Centre of a rectangle by integer halves: {0, 0, 121, 30} gives (60, 15). Sampling the centre
  // avoids the edges, where a frame or separator could be painted.
  static TPoint Middle(const TRect& r) { return {r.Left + r.Width() / 2, r.Top + r.Height() / 2}; }
  TPopupMenu* Menu = nullptr;
  TOwner Owner;
  TBitmap Picture;
};

TEST_F(OwnerDrawMenuTest, TheOwnerMeasuresAndPaintsTheItems) {
  Menu->SetOwnerDraw(true);
  // Passing -1 selects no item, so no handler is asked to draw a selected state.
  std::vector<TRect> rects = ws::RenderMenu(Menu, Menu->Items(), -1, &Picture);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_GE(Owner.Measured, 1);
  EXPECT_EQ(rects[0].Height(), 30) << "OnMeasureItem's height";
  EXPECT_GE(rects[0].Width(), 120) << "at least OnMeasureItem's width";
  EXPECT_EQ(rects[2].Height(), 19) << "the standard height without a handler";
  struct Case {
    Integer Item;
    TColor Expected;
  };
  // Item 0 has only OnDrawItem and paints blue. Item 1 paints yellow, showing that
  // OnAdvancedDrawItem is the handler that paints when both are set.
  for (const Case& c : {Case{0, clBlue}, Case{1, clYellow}}) {
    SCOPED_TRACE(c.Item);
    TPoint m = Middle(rects[c.Item]);
    EXPECT_EQ(Picture.Canvas()->GetPixel(m.X, m.Y), c.Expected);
  }
  EXPECT_GE(Owner.AdvancedDrawn, 1) << "OnAdvancedDrawItem comes before OnDrawItem";
  // LastState comes from item 1, the only item with OnAdvancedDrawItem. It carries the checked
  // flag set in SetUp but not the selected flag, because -1 selected nothing.
  EXPECT_TRUE(Owner.LastState.Contains(odMenuChecked));
  EXPECT_FALSE(Owner.LastState.Contains(odMenuSelected));
}

TEST_F(OwnerDrawMenuTest, TheSelectedItemIsDrawnSelected) {
  Menu->SetOwnerDraw(true);
  // Passing 0 selects the first item, so its OnDrawItem gets selected = true and paints lime.
  std::vector<TRect> rects = ws::RenderMenu(Menu, Menu->Items(), 0, &Picture);
  ASSERT_EQ(rects.size(), 3u);
  TPoint m = Middle(rects[0]);
  EXPECT_EQ(Picture.Canvas()->GetPixel(m.X, m.Y), clLime);
  EXPECT_TRUE(Owner.LastSelected);
}

TEST_F(OwnerDrawMenuTest, WithoutOwnerDrawTheHandlersAreNotAsked) {
  Menu->SetOwnerDraw(false);
  std::vector<TRect> rects = ws::RenderMenu(Menu, Menu->Items(), -1, &Picture);
  ASSERT_EQ(rects.size(), 3u);
  // With OwnerDraw off, the sum of all three counters must stay zero; not one handler may run, not
  // even for measuring.
  EXPECT_EQ(Owner.Measured + Owner.Drawn + Owner.AdvancedDrawn, 0);
  TPoint m = Middle(rects[0]);
  EXPECT_NE(Picture.Canvas()->GetPixel(m.X, m.Y), clBlue);
}

}  // namespace

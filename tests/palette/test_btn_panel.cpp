// The button panel's geometry: auto size, button rectangles, hit testing.
#include <gtest/gtest.h>

#include "palette/BtnPanel.h"
#include "platform/ui/Forms.h"

namespace {

// Bevels are off, so button rectangles start at the panel's corner.
class BtnPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Panel = new TCustomBtnPanel(nullptr);
    Panel->SetBevelOuter(bvNone);
    Panel->SetBevelInner(bvNone);
  }
  void TearDown() override { delete Panel; }
  TCustomBtnPanel* Panel = nullptr;
};

TEST_F(BtnPanelTest, RowsAndColumnsFill) {
  Panel->SetButtonWidth(10);
  Panel->SetButtonHeight(8);
  Panel->SetButtonCount(5);
  Panel->SetRowCount(2);
  struct Case {
    TRowOrientation Orientation;
    Integer Index;
    TPoint Cell;  // column, row
  };
  // With 5 buttons in 2 rows, each row holds 3 horizontally, so index 4 is column 1 of row 1.
  // Vertically each column holds 3, so index 3 starts column 1.
  const Case cases[] = {
      {roHorizontal, 0, {0, 0}}, {roHorizontal, 2, {2, 0}}, {roHorizontal, 3, {0, 1}},
      {roHorizontal, 4, {1, 1}}, {roVertical, 0, {0, 0}},   {roVertical, 2, {0, 2}},
      {roVertical, 3, {1, 0}},   {roVertical, 4, {1, 1}},
  };
  for (const Case& c : cases) {
    Panel->SetOrientation(c.Orientation);
    EXPECT_EQ(Panel->ButtonRect(c.Index), Bounds(c.Cell.X * 10, c.Cell.Y * 8, 10, 8))
        << c.Orientation << " " << c.Index;
    // The centre of each cell maps back to the same index.
    EXPECT_EQ(Panel->ButtonAt(c.Cell.X * 10 + 5, c.Cell.Y * 8 + 4), c.Index);
  }
  // Indexes outside 0 to 4 give an empty rectangle.
  EXPECT_EQ(Panel->ButtonRect(5), TRect());
  EXPECT_EQ(Panel->ButtonRect(-1), TRect());
}

TEST_F(BtnPanelTest, AutoSizeFollowsButtonsMarginsAndBevels) {
  TBtnMargins* m = Panel->Margins();
  m->SetLeft(12);
  m->SetRight(3);
  m->SetTop(2);
  m->SetBottom(1);
  m->SetBtnHorz(4);
  m->SetBtnVert(5);
  Panel->SetButtonWidth(28);
  Panel->SetButtonHeight(20);
  struct Case {
    Integer Count, Rows;
    TRowOrientation Orientation;
    bool Bevel;
    TPoint Size;
  };
  // Each column adds BtnHorz plus the width, and the outer margins add Left plus Right minus one
  // BtnHorz. For 3 columns that is 96 + 15 - 4 = 107; height is 25 + 3 - 5 = 23. A count of 0
  // sizes like one button, and 1 button in 3 rows uses one row.
  const Case cases[] = {
      {3, 1, roHorizontal, false, {(4 + 28) * 3 + 12 + 3 - 4, (5 + 20) * 1 + 2 + 1 - 5}},
      {5, 2, roHorizontal, false, {(4 + 28) * 3 + 11, (5 + 20) * 2 - 2}},
      {5, 2, roVertical, false, {(4 + 28) * 2 + 11, (5 + 20) * 3 - 2}},
      {1, 3, roHorizontal, false, {(4 + 28) * 1 + 11, (5 + 20) * 1 - 2}},
      {0, 1, roHorizontal, false, {(4 + 28) * 1 + 11, (5 + 20) * 1 - 2}},
      {3, 1, roHorizontal, true, {(4 + 28) * 3 + 11 + 4, (5 + 20) * 1 - 2 + 4}},
  };
  for (const Case& c : cases) {
    Panel->SetBevelOuter(c.Bevel ? bvRaised : bvNone);
    Panel->SetBevelInner(c.Bevel ? bvLowered : bvNone);
    Panel->SetBevelWidth(1);
    Panel->SetOrientation(c.Orientation);
    Panel->SetRowCount(c.Rows);
    Panel->SetButtonCount(c.Count);
    EXPECT_EQ(Panel->Width(), c.Size.X) << c.Count << "/" << c.Rows;
    EXPECT_EQ(Panel->Height(), c.Size.Y) << c.Count << "/" << c.Rows;
  }
  // With bevels the first button moves in by them.
  EXPECT_EQ(Panel->ButtonRect(0), Bounds(2 + 12, 2 + 2, 28, 20));
}

TEST_F(BtnPanelTest, RefusedValues) {
  Panel->SetButtonCount(4);
  // 1, 0 and -3 all throw; each refused width leaves the default 25 in place.
  for (Integer bad : {1, 0, -3}) {
    EXPECT_THROW(Panel->SetButtonWidth(bad), Exception);
    EXPECT_THROW(Panel->SetButtonHeight(bad), Exception);
  }
  EXPECT_EQ(Panel->ButtonWidth(), 25);
  try {
    Panel->SetButtonWidth(1);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Minimal size 2 pixels");
  }
  // A negative count is ignored.
  Panel->SetButtonCount(-1);
  EXPECT_EQ(Panel->ButtonCount(), 4);
  // Shrinking the count below the down button clears it to -1.
  Panel->SetDownButton(3);
  Panel->SetButtonCount(2);
  EXPECT_EQ(Panel->DownButton(), -1);
}

TEST_F(BtnPanelTest, MarginsAssignCopiesAllSix) {
  TBtnMargins other(nullptr);
  for (Integer i = 0; i < 6; ++i) other.SetValue(i, i + 1);
  Panel->SetButtonCount(1);
  Panel->Margins()->Assign(&other);
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(Panel->Margins()->Value(i), i + 1);
  // With one button the gaps drop out. Width is 25 plus values 1 and 2, and height is 25 plus
  // values 3 and 4.
  EXPECT_EQ(Panel->Width(), 25 + 1 + 2);
  EXPECT_EQ(Panel->Height(), 25 + 3 + 4);
}

}  // namespace

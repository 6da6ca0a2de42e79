// A form draws its own caption and frame: the controls of a scrolled form
// show only inside its client area, never over the caption or the frame.
#include "StdTestSupport.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ControlImage.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

using ScrolledFormPainting = StdCtrlsTest;

TEST_F(ScrolledFormPainting, ControlsScrolledUnderTheCaptionAreNotDrawnOverIt) {
  TForm* form = ShownForm();
  form->SetCaption("Scrolled");
  form->SetAutoScroll(true);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(8, 8, 160, 40);
  panel->SetColor(clRed);
  auto* check = new TCheckBox(form);
  check->SetParent(form);
  check->SetBounds(200, 10, 120, 20);
  check->SetCaption("Check");
  auto* far = new TButton(form);
  far->SetParent(form);
  far->SetBounds(8, 600, 75, 25);
  TestInput::Flush();
  ASSERT_NE(GetWindowLong(form->Handle(), GWL_STYLE) & WS_VSCROLL, 0) << "the form scrolls";
  auto before = GrabScreenImage(form);

  // Four clicks on the vertical scroll bar's down arrow scroll by four lines.
  TPoint arrow{form->ClientWidth() + 8, form->ClientHeight() - 8};
  for (int i = 0; i < 4; ++i) {
    TestInput::WindowMouseDown(form, mbLeft, arrow);
    TestInput::WindowMouseUp(form, mbLeft, arrow);
  }
  TestInput::Flush();
  ASSERT_LT(check->Top(), 0) << "the check box moved above the client area";
  ASSERT_GT(panel->Top() + panel->Height(), 0) << "the panel still shows in part";
  auto after = GrabScreenImage(form);
  if (const char* dir = std::getenv("KORVEX_PICTURE_DIR")) {
    SaveBitmapAsPng(before.get(), String(dir) + "/scrolled-before.png");
    SaveBitmapAsPng(after.get(), String(dir) + "/scrolled-after.png");
  }

  // The caption band and the frame above the client area look as before.
  TRect ins = form->NonClientInsets();
  Integer changed = 0;
  for (Integer y = 0; y < ins.Top; ++y)
    for (Integer x = 0; x < form->Width(); ++x)
      if (before->Canvas()->GetPixel(x, y) != after->Canvas()->GetPixel(x, y)) ++changed;
  EXPECT_EQ(changed, 0) << "pixels of the caption band painted over";
  // Inside the client area the visible part of the panel still shows.
  TPoint inside = form->ClientToScreen(TPoint{panel->Left() + 4, 1});
  EXPECT_EQ(after->Canvas()->GetPixel(inside.X - form->Left(), inside.Y - form->Top()),
            ColorToRGB(clRed));
}

}  // namespace

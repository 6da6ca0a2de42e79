// Forms' WindowState (maximized to the work area and back, minimized with
// the application's events) and the scaling of forms read from files made
// at another screen resolution.
#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/WidgetSet.h"

namespace {

TEST_F(UiTest, MaximizingFillsTheWorkAreaAndRestoringBringsTheBoundsBack) {
  ShowForm();
  // The normal bounds are captured first so that both RestoreBounds and the restored rectangle can
  // be compared with them.
  TRect normal = Form->BoundsRect();
  Form->SetWindowState(wsMaximized);
  EXPECT_EQ(Form->BoundsRect(), ws::WorkArea());
  // While maximized, RestoreBounds still holds the rectangle the form had before.
  EXPECT_EQ(Form->RestoreBounds(), normal);
  Form->SetWindowState(wsNormal);
  EXPECT_EQ(Form->BoundsRect(), normal);
}

// Counts the application's OnMinimize and OnRestore calls; it derives from TObject so MakeMethod
// can bind its members.
struct TAppEventCounter : TObject {
  Integer Minimized = 0, Restored = 0;
  void Minimize(TObject*) { ++Minimized; }
  void Restore(TObject*) { ++Restored; }
};

TEST_F(UiTest, MinimizingTheMainFormMinimizesTheApplication) {
  ShowForm();
  TAppEventCounter counter;
  Application->OnMinimize.SetMethod(MakeMethod<&TAppEventCounter::Minimize>(&counter));
  Application->OnRestore.SetMethod(MakeMethod<&TAppEventCounter::Restore>(&counter));
  // Application is shared across tests, so the old main form is put back and both handlers are
  // cleared at the end; they hold the address of the local counter.
  TCustomForm* oldMain = Application->MainForm();
  Application->SetMainForm(Form);
  TRect normal = Form->BoundsRect();
  // Minimizing the main form fires the application's OnMinimize once, and going back to wsNormal
  // fires OnRestore and restores the bounds.
  Form->SetWindowState(wsMinimized);
  EXPECT_EQ(Form->WindowState(), wsMinimized);
  EXPECT_EQ(counter.Minimized, 1);
  Form->SetWindowState(wsNormal);
  EXPECT_EQ(counter.Restored, 1);
  EXPECT_EQ(Form->BoundsRect(), normal);
  // The window system's own minimizing arrives as WM_SIZE.
  Form->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(Form->WindowState(), wsMinimized);
  EXPECT_EQ(counter.Minimized, 2);
  Form->Perform(WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(Form->WindowState(), wsNormal);
  EXPECT_EQ(counter.Restored, 2);
  Application->SetMainForm(oldMain);
  Application->OnMinimize = TNotifyEvent();
  Application->OnRestore = TNotifyEvent();
}

TEST_F(UiTest, AFormReadMaximizedShowsMaximized) {
  Form->SetWindowState(wsMaximized);
  // Before the form is shown, setting wsMaximized only records the state; the bounds change when
  // ShowForm runs.
  EXPECT_NE(Form->BoundsRect(), ws::WorkArea()) << "not applied before showing";
  ShowForm();
  EXPECT_EQ(Form->BoundsRect(), ws::WorkArea());
}

// The caller owns the returned form; SetDesigning has to come before the read for the designing
// case to keep the file's values, and SetScaleOnLoad turns on scaling to the screen.
TForm* ReadForm(const String& dfm, bool designing) {
  TMemoryStream text, bin;
  text.WriteBuffer(dfm.data(), static_cast<Int64>(dfm.size()));
  text.SetPosition(0);
  ObjectTextToBinary(text, bin);
  bin.SetPosition(0);
  auto* f = new TForm(nullptr);
  if (designing) f->SetDesigning(true);
  f->SetScaleOnLoad(true);
  ReadComponentFromStream(bin, f);
  return f;
}

// The Scaled = False line appears only when scaled is false; the file's PixelsPerInch is ppi, and
// Left stays 10 in every variant.
String ScaledForm(Integer ppi, bool scaled) {
  return "object Form1: TForm\n  Left = 10\n  Top = 20\n  BorderStyle = bsDialog\n  ClientHeight = "
         "300\n"
         "  ClientWidth = 500\n  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  "
         "Font.Height = -15\n"
         "  Font.Name = 'Tahoma'\n  Font.Style = []\n  OldCreateOrder = False\n" +
         String(scaled ? "" : "  Scaled = False\n") + "  PixelsPerInch = " + std::to_string(ppi) +
         "\n  TextHeight = 18\n  object Panel1: TTestPanel\n    Left = 100\n    Top = 50\n    "
         "Width = 200\n"
         "    Height = 100\n  end\nend\n";
}

TEST(FormScaling, FormsFromOtherResolutionsAreScaledToTheScreen) {
  RegisterTestControls();
  Application->Initialize();
  struct Case {
    Integer Ppi;
    bool Scaled, Designing;
    Integer ClientWidth, PanelLeft, PanelWidth, FontHeight, PixelsPerInch;
  };
  // At 120 ppi, 500*96/120 = 400, 100 gives 80, 200 gives 160 and -15 gives -12; at 144 ppi, 333.3
  // gives 333, 66.7 gives 67, 133.3 gives 133 and -15 gives -10; scaled forms then report 96.
  const Case cases[] = {
      {120, true, false, 400, 80, 160, -12, 96},     // 96/120 of everything
      {144, true, false, 333, 67, 133, -10, 96},     // 2/3, rounded
      {96, true, false, 500, 100, 200, -15, 96},     // same resolution
      {120, false, false, 500, 100, 200, -15, 120},  // Scaled off
      {120, true, true, 500, 100, 200, -15, 120},    // designed forms keep the file's values
  };
  for (const Case& c : cases) {
    // Labels failures with the case, for example "144 scaled".
    SCOPED_TRACE(std::to_string(c.Ppi) + (c.Scaled ? " scaled" : "") +
                 (c.Designing ? " designing" : ""));
    // The unique_ptr deletes each form at the end of its iteration.
    std::unique_ptr<TForm> f(ReadForm(ScaledForm(c.Ppi, c.Scaled), c.Designing));
    EXPECT_EQ(f->ClientWidth(), c.ClientWidth);
    TControl* panel = f->FindChildControl("Panel1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Left(), c.PanelLeft);
    EXPECT_EQ(panel->Width(), c.PanelWidth);
    EXPECT_EQ(f->Font()->GetHeight(), c.FontHeight);
    EXPECT_EQ(f->PixelsPerInch(), c.PixelsPerInch);
    EXPECT_EQ(f->Left(), 10) << "the position is not scaled";
  }
  // Read by a tool (not to run): the file's values.
  TMemoryStream text, bin;
  String dfm = ScaledForm(120, true);
  text.WriteBuffer(dfm.data(), static_cast<Int64>(dfm.size()));
  text.SetPosition(0);
  ObjectTextToBinary(text, bin);
  bin.SetPosition(0);
  // Without SetScaleOnLoad the form keeps ClientWidth 500 and PixelsPerInch 120 from the file.
  TForm plain(nullptr);
  ReadComponentFromStream(bin, &plain);
  EXPECT_EQ(plain.ClientWidth(), 500);
  EXPECT_EQ(plain.PixelsPerInch(), 120);
}

}  // namespace

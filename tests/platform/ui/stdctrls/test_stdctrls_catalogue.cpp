// Every class of the palette pages these controls fill: registered for
// streaming by name, created with a usable default size, given a window in a
// shown form without failing, and read back from its own written text with
// the same bounds.
#include "StdTestSupport.h"
#include "platform/rtl/ClassRegistry.h"

namespace {

// The pages' classes in button order ("Standard", "Additional", "Win32",
// "System", "Dialogs"), plus the items the pages' controls hold.
const char* const kCatalogue[] = {"TMainMenu",
                                  "TPopupMenu",
                                  "TLabel",
                                  "TEdit",
                                  "TMemo",
                                  "TButton",
                                  "TCheckBox",
                                  "TRadioButton",
                                  "TListBox",
                                  "TComboBox",
                                  "TScrollBar",
                                  "TGroupBox",
                                  "TRadioGroup",
                                  "TPanel",
                                  "TActionList",
                                  "TBitBtn",
                                  "TSpeedButton",
                                  "TMaskEdit",
                                  "TStringGrid",
                                  "TDrawGrid",
                                  "TImage",
                                  "TShape",
                                  "TBevel",
                                  "TScrollBox",
                                  "TCheckListBox",
                                  "TSplitter",
                                  "TStaticText",
                                  "TControlBar",
                                  "TApplicationEvents",
                                  "TValueListEditor",
                                  "TLabeledEdit",
                                  "TColorBox",
                                  "TTabControl",
                                  "TPageControl",
                                  "TImageList",
                                  "TRichEdit",
                                  "TTrackBar",
                                  "TProgressBar",
                                  "TUpDown",
                                  "THotKey",
                                  "TAnimate",
                                  "TDateTimePicker",
                                  "TMonthCalendar",
                                  "TTreeView",
                                  "TListView",
                                  "THeaderControl",
                                  "TStatusBar",
                                  "TToolBar",
                                  "TCoolBar",
                                  "TPageScroller",
                                  "TTimer",
                                  "TPaintBox",
                                  "TMediaPlayer",
                                  "TOleContainer",
                                  "TDdeClientConv",
                                  "TDdeClientItem",
                                  "TDdeServerConv",
                                  "TDdeServerItem",
                                  "TOpenDialog",
                                  "TSaveDialog",
                                  "TOpenPictureDialog",
                                  "TSavePictureDialog",
                                  "TFontDialog",
                                  "TColorDialog",
                                  "TPrintDialog",
                                  "TPrinterSetupDialog",
                                  "TFindDialog",
                                  "TReplaceDialog",
                                  "TToolButton",
                                  "TTabSheet",
                                  "TMenuItem"};

// Fixture for one catalogue class name at a time, combining the shown-form support of StdCtrlsTest
// with the class name as the test parameter.
class StdCtrlsCatalogue : public StdCtrlsTest, public ::testing::WithParamInterface<const char*> {};

// Each case stops at the first step that does not apply: every class must be registered and
// creatable, a non-visual one ends there, sheets and tool buttons end before the size checks, and
// every other control is sized, parented, written, resaved and read back.
TEST_P(StdCtrlsCatalogue, RegisteredSizedShownAndReadBack) {
  // The lookup is by the streaming name, the same name form text uses after the colon, so a null
  // result fails the case with that name in the message.
  TClass cls = GetClass(GetParam());
  ASSERT_NE(cls, nullptr) << GetParam() << " is not registered";
  ASSERT_NE(cls->NewComponent, nullptr);
  TForm* form = ShownForm();
  // The component is created with the shown form as the argument and before any name, parent or
  // bounds are set, so Width and Height below are still the class's own defaults.
  TComponent* component = cls->NewComponent(form);
  auto* control = dynamic_cast<TControl*>(component);
  if (!control) return;  // non-visual: registered and created is all it takes
  // Sheets and tool buttons take their size from the page control or tool
  // bar they live in.
  if (String(GetParam()) == "TTabSheet" || String(GetParam()) == "TToolButton") return;
  // A control dropped without dragging gets its class's size.
  EXPECT_GT(control->Width(), 0);
  EXPECT_GT(control->Height(), 0);
  EXPECT_LE(control->Width(), 400);
  EXPECT_LE(control->Height(), 300);
  // The name is what FindComponent searches for after the text is read back.
  component->SetName("Probe1");
  // The parent is set before the handle check below, so that check sees the control inside the
  // shown form.
  control->SetParent(form);
  // The default size is kept, but the position moves to (16, 24), so a read-back that loses Left
  // or Top gives a different rect. For a control that is 75 by 25, placed is (16, 24, 91, 49).
  control->SetBounds(16, 24, control->Width(), control->Height());
  TRect placed = control->BoundsRect();
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    EXPECT_NE(windowed->Handle(), HWND(0));
  }
  // Pending messages are handled before writing, so anything queued while the control got its
  // window happens before the form is turned into text.
  Application->ProcessMessages();

  // For the write, the form is lent to a TReadForm with FForm nulled, so it has one holder at a
  // time. release then hands it back to FForm without the unique_ptr deleting it.
  TReadForm original;
  original.Root.reset(form);
  FForm = nullptr;
  String text = WriteFormText(original, "TForm1");
  original.Root.release();
  FForm = form;
  std::vector<String> errors;
  // The first written text is read and written again. That pass must report no reader errors and
  // give the same text; otherwise the message shows where the two texts first differ.
  String again = ResaveFormText(text, &errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(again, text) << FirstDifference(text, again);
  // The text is read into a separate root, so Probe1 found there is a new object rather than the
  // one placed above.
  std::unique_ptr<TReadForm> read = ReadFormText(text);
  auto* back = dynamic_cast<TControl*>(read->Root->FindComponent("Probe1"));
  ASSERT_NE(back, nullptr) << text;
  // The control's bounds after the round trip must equal the bounds captured right after
  // SetBounds.
  EXPECT_EQ(back->BoundsRect(), placed);
}

// One case per kCatalogue entry, named after the class itself, so a failing case reads as
// Pages/StdCtrlsCatalogue.RegisteredSizedShownAndReadBack/TButton.
INSTANTIATE_TEST_SUITE_P(Pages, StdCtrlsCatalogue, ::testing::ValuesIn(kCatalogue),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return String(info.param);
                         });

}  // namespace

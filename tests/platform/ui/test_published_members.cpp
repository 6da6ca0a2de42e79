// Members of the base classes that real form files use come back from a
// read and a write exactly: margins, action-linked properties, actions'
// members, the dialogs' options and the forms' scroll bars.
#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"

namespace {

// The lines of the object named name, from its header to its "end".
String Block(const String& text, const String& name) {
  // Finds the header line, then backs up to the start of its line. If the header is on the first
  // line, rfind returns npos and the + 1 wraps it to 0.
  std::size_t start = text.find("object " + name + ":");
  if (start == String::npos) return String();
  start = text.rfind('\n', start) + 1;
  // The indent is whatever comes before "object" on the header line, for example two spaces for a
  // child of the form. The closing "end" must sit at exactly this indent, so "end" lines of nested
  // objects (as in ActionList1) are skipped.
  String indent = text.substr(start, text.find("object", start) - start);
  std::size_t end = text.find("\n" + indent + "end\n", start);
  // The extra 5 covers the newline, "end" and the final newline. For Panel1 the end position
  // points at the newline before "  end\n", and adding 2 + 5 keeps the whole closing line. A
  // missing header or end gives an empty string.
  return end == String::npos ? String() : text.substr(start, end + indent.size() + 5 - start);
}

// Form header and its own properties, without the closing "end". SetUp appends the child blocks
// and then the final "end\n".
const char* const kForm =
    "object Form1: TForm\n  Left = 0\n  Top = 0\n  BorderStyle = bsDialog\n  Caption = 'Form1'\n"
    "  ClientHeight = 300\n  ClientWidth = 300\n  OldCreateOrder = False\n  PixelsPerInch = 96\n  "
    "TextHeight = 13\n";

// Blocks as the platform writes them.
const char* const kPanelWithMargins =
    "  object Panel1: TTestPanel\n    AlignWithMargins = True\n    Left = 3\n    Top = 8\n    "
    "Width = 294\n"
    "    Height = 50\n    Margins.Top = 8\n    Margins.Bottom = 0\n    Align = alTop\n    TabOrder "
    "= 0\n  end\n";
// Panel2 gets its caption, enabled state and hint from Action1, so none of them is written in its
// block; only the Action reference is.
const char* const kLinkedPanel =
    "  object Panel2: TTestPanel\n    Left = 8\n    Top = 80\n    Width = 185\n    Height = 41\n"
    "    Action = Action1\n    TabOrder = 1\n  end\n";
const char* const kScrollBox =
    "  object ScrollBox1: TScrollBox\n    Left = 8\n    Top = 130\n    Width = 185\n    Height = "
    "41\n"
    "    HorzScrollBar.Smooth = True\n    HorzScrollBar.Visible = False\n    "
    "VertScrollBar.ButtonSize = 4\n"
    "    VertScrollBar.Color = clBtnFace\n    VertScrollBar.Increment = 1\n    "
    "VertScrollBar.ParentColor = False\n"
    "    VertScrollBar.Size = 4\n    VertScrollBar.ThumbSize = 1\n    TabOrder = 2\n  end\n";
// Action1 is nested inside ActionList1 at a deeper indent. Its SecondaryShortCuts are written as a
// string list.
const char* const kActions =
    "  object ActionList1: TActionList\n    Left = 8\n    Top = 8\n    object Action1: TAction\n"
    "      Category = 'File'\n      Caption = 'Go'\n      Enabled = False\n      HelpKeyword = "
    "'going'\n"
    "      HelpType = htContext\n      Hint = 'Goes on'\n      ShortCut = 16499\n"
    "      SecondaryShortCuts.Strings = (\n        'Ctrl+W')\n    end\n  end\n";
const char* const kColorDialog =
    "  object ColorDialog1: TColorDialog\n    Ctl3D = True\n    CustomColors.Strings = (\n      "
    "'ColorA=FFFFFF'\n"
    "      'ColorB=FFFFFFFF')\n    Options = [cdFullOpen]\n    Left = 40\n    Top = 8\n  end\n";
const char* const kFontDialog =
    "  object FontDialog1: TFontDialog\n    Font.Charset = DEFAULT_CHARSET\n    Font.Color = "
    "clWindowText\n"
    "    Font.Height = -11\n    Font.Name = 'MS Sans Serif'\n    Font.Style = []\n    Device = "
    "fdBoth\n"
    "    MinFontSize = 0\n    MaxFontSize = 0\n    Left = 72\n    Top = 8\n  end\n";
const char* const kPrintDialog =
    "  object PrintDialog1: TPrintDialog\n    Collate = True\n    Copies = 2\n    FromPage = 1\n   "
    " MinPage = 1\n"
    "    MaxPage = 9\n    Options = [poPageNums]\n    PrintRange = prPageNums\n    ToPage = 3\n    "
    "Left = 104\n"
    "    Top = 8\n  end\n";
const char* const kOpenDialog =
    "  object OpenDialog1: TOpenDialog\n    HelpContext = 12\n    DefaultExt = 'txt'\n    "
    "HistoryList.Strings = (\n"
    "      'a.txt')\n    OptionsEx = [ofExNoPlacesBar]\n    Left = 136\n    Top = 8\n  end\n";
// A dialog left at its defaults writes only its position.
const char* const kNewerColorDialog =
    "  object ColorDialog2: TColorDialog\n    Left = 168\n    Top = 8\n  end\n";
const char* const kReplaceDialog =
    "  object ReplaceDialog1: TReplaceDialog\n    Options = [frDown, frReplace, frWholeWord]\n    "
    "Left = 200\n"
    "    Top = 8\n  end\n";

class PublishedMembersTest : public ::testing::Test {
 protected:
  // Reads the combined text into a fresh form and writes it straight back into Written. Each test
  // then checks what the read produced or what the write kept.
  void SetUp() override {
    RegisterTestControls();
    Application->Initialize();
    String dfm = String(kForm) + kPanelWithMargins + kLinkedPanel + kScrollBox + kActions +
                 kColorDialog + kFontDialog + kPrintDialog + kOpenDialog + kNewerColorDialog +
                 kReplaceDialog + "end\n";
    Form = std::make_unique<TForm>(nullptr);
    ReadFormText(dfm, Form.get());
    Written = FormText(Form.get());
  }
  std::unique_ptr<TForm> Form;
  String Written;
};

TEST_F(PublishedMembersTest, EachFamilyComesBackLineForLine) {
  struct Case {
    const char* Name;
    const char* Block;
  };
  const Case cases[] = {
      {"Panel1", kPanelWithMargins},       {"Panel2", kLinkedPanel},
      {"ScrollBox1", kScrollBox},          {"ActionList1", kActions},
      {"ColorDialog1", kColorDialog},      {"FontDialog1", kFontDialog},
      {"PrintDialog1", kPrintDialog},      {"OpenDialog1", kOpenDialog},
      {"ColorDialog2", kNewerColorDialog}, {"ReplaceDialog1", kReplaceDialog},
  };
  // The comparison is exact text, so every property must come back in the same order, with the
  // same formatting, and only when it was written before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Block(Written, c.Name), c.Block);
  }
}

// Panel1's block has no Margins.Left, so the left margin keeps its default of 3. With Align =
// alTop and a 300-wide client, the width is 300 - 3 - 3 = 294 and the top is Margins.Top = 8.
TEST_F(PublishedMembersTest, ValuesReachTheObjects) {
  auto* panel = dynamic_cast<TControl*>(Form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->AlignWithMargins());
  EXPECT_EQ(panel->Margins()->Left(), 3);
  EXPECT_EQ(panel->Margins()->Top(), 8);
  // The margins move the aligned control.
  panel->Margins()->SetLeft(10);
  // Realigning with a left margin of 10 and the right margin still 3 gives Left 10 and Width 300 -
  // 13.
  EXPECT_EQ(panel->Left(), 10);
  EXPECT_EQ(panel->Width(), Form->ClientWidth() - 13);
  panel->SetAlignWithMargins(false);
  // Without AlignWithMargins the margins are ignored and the panel sits at the client origin.
  EXPECT_EQ(panel->Left(), 0);
  EXPECT_EQ(panel->Top(), 0);

  auto* linked = dynamic_cast<TControl*>(Form->FindComponent("Panel2"));
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->Caption(), "Go") << "the action's caption";
  EXPECT_FALSE(linked->Enabled());
  EXPECT_EQ(linked->Hint(), "Goes on");
  linked->SetCaption("Own");
  // Once the control has a caption differing from its action's, the caption must be written.
  EXPECT_TRUE(linked->IsCaptionStored()) << "a caption of its own is written";

  auto* action = dynamic_cast<TCustomAction*>(Form->FindComponent("Action1"));
  ASSERT_NE(action, nullptr);
  ASSERT_EQ(action->SecondaryShortCuts()->Count(), 1);
  EXPECT_EQ(action->SecondaryShortCuts()->ShortCuts(0), TextToShortCut("Ctrl+W"));

  auto* print = dynamic_cast<TPrintDialog*>(Form->FindComponent("PrintDialog1"));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->PrintRange(), prPageNums);
  EXPECT_EQ(print->MaxPage(), 9);
}

// Each case builds a root container and names it. Absent is text the written form must not
// contain, and Present is text it must contain; a null entry skips that check.
TEST(ContainerMembers, FramesAndScrollBoxesWriteWhatDiffersFromTheirDefaults) {
  Application->Initialize();
  struct Case {
    const char* What;
    std::function<TScrollingWinControl*()> Make;
    const char* Absent;
    const char* Present;
  };
  const Case cases[] = {
      {"fresh frame", [] { return static_cast<TScrollingWinControl*>(new TFrame(nullptr)); },
       "ParentBackground", nullptr},
      {"opaque frame",
       [] {
         auto* f = new TFrame(nullptr);
         f->SetParentBackground(false);
         return static_cast<TScrollingWinControl*>(f);
       },
       nullptr, "  ParentBackground = False\n"},
      {"scroll box without border",
       [] {
         auto* s = new TScrollBox(nullptr);
         s->SetBorderStyle(bsNone);
         s->SetParentCtl3D(false);
         return static_cast<TScrollingWinControl*>(s);
       },
       "ParentBackground", "  BorderStyle = bsNone\n  Ctl3D = True\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The unique_ptr owns the root, so each case frees the container it made.
    std::unique_ptr<TScrollingWinControl> root(c.Make());
    root->SetName("Root1");
    String text = FormText(root.get());
    if (c.Absent) {
      EXPECT_EQ(text.find(c.Absent), String::npos) << text;
    }
    if (c.Present) {
      EXPECT_NE(text.find(c.Present), String::npos) << text;
    }
  }
}

// The secondary shortcut runs the action like its main one.
struct TRunCounter : TObject {
  Integer Runs = 0;
  void Run(TObject*) { ++Runs; }
};

// Both the main shortcut and the secondary one must be recognised by the action list and run the
// action. An unrelated key neither matches nor runs it, so exactly two runs are counted.
TEST(ActionShortCuts, SecondaryShortCutsRunTheAction) {
  Application->Initialize();
  TForm form(nullptr);
  auto* list = new TActionList(&form);
  auto* action = new TAction(&form);
  action->SetActionList(list);
  action->SetShortCut(TextToShortCut("Ctrl+F4"));
  action->SecondaryShortCuts()->Add("Ctrl+W");
  TRunCounter counter;
  action->OnExecute.SetMethod(MakeMethod<&TRunCounter::Run>(&counter));
  EXPECT_TRUE(list->IsShortCut('W', TShiftState{ssCtrl}));
  EXPECT_TRUE(list->IsShortCut(VK_F4, TShiftState{ssCtrl}));
  EXPECT_FALSE(list->IsShortCut('Q', TShiftState{ssCtrl}));
  EXPECT_EQ(counter.Runs, 2);
}

}  // namespace

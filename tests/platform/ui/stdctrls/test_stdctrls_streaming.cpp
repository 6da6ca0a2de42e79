// Streaming of the standard controls: a new control writes only what
// differs from the platform's defaults, and snippets of form text with some
// properties set come back unchanged (per family of classes).
#include "StdTestSupport.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// This is the root part shared by every snippet: CRLF line ends, and root properties two spaces
// deep. The client size of 492 by 366 is what the inserted DesignSize repeats and what the
// alClient memo in the Memos snippet fills.
const char* kFormHead =
    "object Form1: TForm1\r\n"
    "  Left = 192\r\n"
    "  Top = 107\r\n"
    "  AutoScroll = False\r\n"
    "  Caption = 'Form1'\r\n"
    "  ClientHeight = 366\r\n"
    "  ClientWidth = 492\r\n"
    "  Color = clBtnFace\r\n"
    "  Font.Charset = DEFAULT_CHARSET\r\n"
    "  Font.Color = clWindowText\r\n"
    "  Font.Height = -11\r\n"
    "  Font.Name = 'MS Sans Serif'\r\n"
    "  Font.Style = []\r\n"
    "  OldCreateOrder = False\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n";

// A form whose children are anchored carries the DesignSize (its client
// size) before PixelsPerInch.
String Form(const String& body) {
  String head = kFormHead;
  // The pattern includes exactly four spaces of indent, so only Anchors on a direct child of the
  // form adds the DesignSize. A child nested one level deeper has six spaces and does not match.
  // The Edits snippet, with Anchors = [akTop], gets it; the Labels snippet does not.
  if (body.find("\r\n    Anchors = ") != String::npos)
    head.insert(head.find("  PixelsPerInch"), "  DesignSize = (\r\n    492\r\n    366)\r\n");
  // The body's child blocks are followed by the closing end of the root object.
  return head + body + "end\r\n";
}

// ---- A new control of each class, named by the designer
// ------------------------------------------
const TDefaultCase kDefaults[] = {
    {"TLabel", 0, 0, nullptr},
    {"TEdit", 121, 21,
     "  object Edit1: TEdit\r\n    Left = 8\r\n    Top = 16\r\n    Width = 121\r\n    Height = "
     "21\r\n"
     "    TabOrder = 0\r\n    Text = 'Edit1'\r\n  end\r\n"},
    {"TMemo", 185, 89,
     "  object Memo1: TMemo\r\n    Left = 8\r\n    Top = 16\r\n    Width = 185\r\n    Height = "
     "89\r\n"
     "    Lines.Strings = (\r\n      'Memo1')\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TButton", 75, 25,
     "  object Button1: TButton\r\n    Left = 8\r\n    Top = 16\r\n    Width = 75\r\n    Height = "
     "25\r\n"
     "    Caption = 'Button1'\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TCheckBox", 97, 17,
     "  object CheckBox1: TCheckBox\r\n    Left = 8\r\n    Top = 16\r\n    Width = 97\r\n    "
     "Height = 17\r\n"
     "    Caption = 'CheckBox1'\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TRadioButton", 113, 17,
     "  object RadioButton1: TRadioButton\r\n    Left = 8\r\n    Top = 16\r\n    Width = 113\r\n   "
     " Height = 17\r\n"
     "    Caption = 'RadioButton1'\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TListBox", 121, 97,
     "  object ListBox1: TListBox\r\n    Left = 8\r\n    Top = 16\r\n    Width = 121\r\n    Height "
     "= 97\r\n"
     "    ItemHeight = 13\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TComboBox", 145, 21,
     "  object ComboBox1: TComboBox\r\n    Left = 8\r\n    Top = 16\r\n    Width = 145\r\n    "
     "Height = 21\r\n"
     "    ItemHeight = 13\r\n    TabOrder = 0\r\n    Text = 'ComboBox1'\r\n  end\r\n"},
    {"TScrollBar", 121, 17,
     "  object ScrollBar1: TScrollBar\r\n    Left = 8\r\n    Top = 16\r\n    Width = 121\r\n    "
     "Height = 17\r\n"
     "    PageSize = 0\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TGroupBox", 185, 105,
     "  object GroupBox1: TGroupBox\r\n    Left = 8\r\n    Top = 16\r\n    Width = 185\r\n    "
     "Height = 105\r\n"
     "    Caption = 'GroupBox1'\r\n    TabOrder = 0\r\n  end\r\n"},
    {"TPanel", 185, 41,
     "  object Panel1: TPanel\r\n    Left = 8\r\n    Top = 16\r\n    Width = 185\r\n    Height = "
     "41\r\n"
     "    Caption = 'Panel1'\r\n    TabOrder = 0\r\n  end\r\n"},
};

// Each kDefaults row gives the class name, the width and height a new control of that class should
// get, and the text expected for it at (8, 16) as the first child. The TLabel row has zeros and no
// text.
INSTANTIATE_TEST_SUITE_P(Standard, ControlDefaults, ::testing::ValuesIn(kDefaults),
                         DefaultCaseName);

// ---- Round trips
// ---------------------------------------------------------------------------------------------
struct TRoundTrip {
  // This becomes the suffix of the test name through the generator in INSTANTIATE_TEST_SUITE_P, so
  // it must be a valid test name (letters and digits only).
  const char* Name;
  // One or more child object blocks, indented two spaces, that Form wraps into a complete form
  // text.
  const char* Body;
};

// Row order matters: ReadValuesReachTheControls takes rows 5 (ListsAndCombos) and 2 (Memos) by
// index, so inserting or moving a row changes what that test reads. In ComboBox1, ItemIndex = 1
// comes before Items.Strings, which is the order the later test relies on.
const TRoundTrip kRoundTrips[] = {
    {"Labels",
     "  object Label1: TLabel\r\n    Left = 8\r\n    Top = 8\r\n    Width = 120\r\n    Height = "
     "26\r\n"
     "    Alignment = taCenter\r\n    AutoSize = False\r\n    Caption = '&Name of the item'\r\n    "
     "Color = clYellow\r\n"
     "    FocusControl = Edit1\r\n    Font.Charset = DEFAULT_CHARSET\r\n    Font.Color = "
     "clMaroon\r\n"
     "    Font.Height = -13\r\n    Font.Name = 'Arial'\r\n    Font.Style = [fsBold]\r\n    "
     "ParentColor = False\r\n"
     "    ParentFont = False\r\n    Transparent = True\r\n    Layout = tlCenter\r\n    WordWrap = "
     "True\r\n"
     "    OnClick = Label1Click\r\n  end\r\n"
     "  object Edit1: TEdit\r\n    Left = 8\r\n    Top = 40\r\n    Width = 121\r\n    Height = "
     "21\r\n"
     "    TabOrder = 0\r\n  end\r\n"},
    {"Edits",
     "  object Edit1: TEdit\r\n    Left = 8\r\n    Top = 8\r\n    Width = 121\r\n    Height = "
     "21\r\n    TabStop = False\r\n"
     "    Anchors = [akTop]\r\n    AutoSelect = False\r\n    BevelKind = bkFlat\r\n"
     "    CharCase = ecUpperCase\r\n    Color = clInfoBk\r\n    MaxLength = 12\r\n    PasswordChar "
     "= '*'\r\n"
     "    ReadOnly = True\r\n    TabOrder = 0\r\n    Text = 'SECRET'\r\n    OnChange = "
     "Edit1Change\r\n"
     "    OnKeyPress = Edit1KeyPress\r\n  end\r\n"},
    {"Memos",
     "  object Memo1: TMemo\r\n    Left = 0\r\n    Top = 0\r\n    Width = 492\r\n    Height = "
     "366\r\n    TabStop = False\r\n"
     "    Align = alClient\r\n    BorderStyle = bsNone\r\n    Color = 14548991\r\n    "
     "Lines.Strings = (\r\n"
     "      'First line'\r\n      ''\r\n      'Third line with '#39'quotes'#39)\r\n    ReadOnly = "
     "True\r\n"
     "    ScrollBars = ssVertical\r\n    TabOrder = 0\r\n    WantReturns = False\r\n    WordWrap = "
     "False\r\n  end\r\n"},
    {"Buttons",
     "  object Button1: TButton\r\n    Left = 8\r\n    Top = 8\r\n    Width = 75\r\n    Height = "
     "25\r\n"
     "    Anchors = [akLeft]\r\n    Cancel = True\r\n    Caption = 'Cancel'\r\n    ModalResult = "
     "2\r\n"
     "    TabOrder = 0\r\n  end\r\n"
     "  object Button2: TButton\r\n    Left = 88\r\n    Top = 8\r\n    Width = 75\r\n    Height = "
     "25\r\n"
     "    Caption = 'OK'\r\n    Default = True\r\n    Enabled = False\r\n    ModalResult = 1\r\n   "
     " TabOrder = 1\r\n"
     "    Visible = False\r\n    OnClick = Button2Click\r\n  end\r\n"},
    {"CheckBoxesAndRadioButtons",
     "  object CheckBox1: TCheckBox\r\n    Left = 8\r\n    Top = 8\r\n    Width = 97\r\n    Height "
     "= 17\r\n"
     "    Caption = 'Checked'\r\n    Checked = True\r\n    State = cbChecked\r\n    TabOrder = "
     "0\r\n  end\r\n"
     "  object CheckBox2: TCheckBox\r\n    Left = 8\r\n    Top = 32\r\n    Width = 97\r\n    "
     "Height = 17\r\n"
     "    Alignment = taLeftJustify\r\n    AllowGrayed = True\r\n    Caption = 'Grayed'\r\n    "
     "State = cbGrayed\r\n"
     "    TabOrder = 1\r\n    WordWrap = True\r\n  end\r\n"
     "  object RadioButton1: TRadioButton\r\n    Left = 8\r\n    Top = 56\r\n    Width = 113\r\n   "
     " Height = 17\r\n"
     "    Caption = 'One'\r\n    TabOrder = 2\r\n  end\r\n"
     "  object RadioButton2: TRadioButton\r\n    Left = 8\r\n    Top = 80\r\n    Width = 113\r\n   "
     " Height = 17\r\n"
     "    Caption = 'Two'\r\n    Checked = True\r\n    TabOrder = 3\r\n    TabStop = True\r\n  "
     "end\r\n"},
    {"ListsAndCombos",
     "  object ListBox1: TListBox\r\n    Left = 8\r\n    Top = 8\r\n    Width = 121\r\n    Height "
     "= 97\r\n"
     "    Columns = 2\r\n    ExtendedSelect = False\r\n    IntegralHeight = True\r\n    ItemHeight "
     "= 16\r\n"
     "    Items.Strings = (\r\n      'Beta'\r\n      'Alpha'\r\n      'Gamma')\r\n    MultiSelect "
     "= True\r\n"
     "    Style = lbOwnerDrawFixed\r\n    TabOrder = 0\r\n    OnDrawItem = ListBox1DrawItem\r\n  "
     "end\r\n"
     "  object ComboBox1: TComboBox\r\n    Left = 8\r\n    Top = 112\r\n    Width = 145\r\n    "
     "Height = 21\r\n"
     "    Style = csDropDownList\r\n    DropDownCount = 4\r\n    ItemHeight = 13\r\n    ItemIndex "
     "= 1\r\n"
     "    TabOrder = 1\r\n    Text = 'Two'\r\n    OnChange = ComboBox1Change\r\n    Items.Strings "
     "= (\r\n"
     "      'One'\r\n      'Two'\r\n      'Three')\r\n  end\r\n"
     "  object ComboBox2: TComboBox\r\n    Left = 8\r\n    Top = 136\r\n    Width = 145\r\n    "
     "Height = 21\r\n"
     "    ItemHeight = 13\r\n    Sorted = True\r\n    TabOrder = 2\r\n    Text = 'typed'\r\n    "
     "Items.Strings = (\r\n"
     "      'a'\r\n      'b')\r\n  end\r\n"},
    {"ScrollBarsAndStaticTexts",
     "  object ScrollBar1: TScrollBar\r\n    Left = 8\r\n    Top = 8\r\n    Width = 17\r\n    "
     "Height = 121\r\n"
     "    Kind = sbVertical\r\n    LargeChange = 10\r\n    Max = 200\r\n    Min = 10\r\n    "
     "PageSize = 20\r\n"
     "    Position = 50\r\n    TabOrder = 0\r\n    OnChange = ScrollBar1Change\r\n  end\r\n"
     "  object StaticText1: TStaticText\r\n    Left = 0\r\n    Top = 349\r\n    Width = 492\r\n    "
     "Height = 17\r\n"
     "    Cursor = crHandPoint\r\n    Align = alBottom\r\n    Alignment = taCenter\r\n    AutoSize "
     "= False\r\n"
     "    BorderStyle = sbsSunken\r\n    Caption = 'Copyright'\r\n    Color = clSilver\r\n    "
     "ParentColor = False\r\n"
     "    TabOrder = 1\r\n    Transparent = False\r\n  end\r\n"},
    {"GroupBoxesAndPanels",
     "  object GroupBox1: TGroupBox\r\n    Left = 8\r\n    Top = 8\r\n    Width = 185\r\n    "
     "Height = 105\r\n"
     "    Caption = 'Options'\r\n    Color = clSkyBlue\r\n    ParentColor = False\r\n    TabOrder "
     "= 0\r\n"
     "    object CheckBox1: TCheckBox\r\n      Left = 8\r\n      Top = 16\r\n      Width = 97\r\n  "
     "    Height = 17\r\n"
     "      Caption = 'Inside'\r\n      TabOrder = 0\r\n    end\r\n  end\r\n"
     "  object Panel1: TPanel\r\n    Left = 200\r\n    Top = 8\r\n    Width = 185\r\n    Height = "
     "41\r\n"
     "    Alignment = taLeftJustify\r\n    BevelInner = bvLowered\r\n    BevelOuter = bvNone\r\n   "
     " BorderWidth = 2\r\n"
     "    BorderStyle = bsSingle\r\n    Caption = 'Status'\r\n    Color = clWindow\r\n    "
     "ParentBackground = False\r\n"
     "    TabOrder = 1\r\n    object Label1: TLabel\r\n      Left = 4\r\n      Top = 4\r\n      "
     "Width = 20\r\n"
     "      Height = 13\r\n      Caption = 'In'\r\n    end\r\n  end\r\n"},
};

// Fixture for one round-trip row, with the row as the test parameter.
class StdCtrlsRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(StdCtrlsRoundTrip, TextComesBackUnchanged) {
  // The snippet is wrapped into a full form (DesignSize included when a direct child is anchored)
  // before the round trip, so each row compares whole form texts.
  ExpectRoundTrip(Form(GetParam().Body));
}

// Each row's test is named after its Name field, for example
// Families/StdCtrlsRoundTrip.TextComesBackUnchanged/Memos.
INSTANTIATE_TEST_SUITE_P(Families, StdCtrlsRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return String(info.param.Name); });

// ---- Values that reading must keep
// ----------------------------------------------------------------------------------
class StdCtrlsStreaming : public StdCtrlsTest {};

// This reads two of the round-trip snippets and checks that their values reach the controls'
// properties, not just the rewritten text.
TEST_F(StdCtrlsStreaming, ReadValuesReachTheControls) {
  // Row 5 is ListsAndCombos.
  auto read = ReadFormText(Form(kRoundTrips[5].Body));
  ASSERT_TRUE(read->Errors.empty());
  auto* list = dynamic_cast<TListBox*>(read->Root->FindComponent("ListBox1"));
  auto* combo = dynamic_cast<TComboBox*>(read->Root->FindComponent("ComboBox1"));
  auto* sorted = dynamic_cast<TComboBox*>(read->Root->FindComponent("ComboBox2"));
  ASSERT_TRUE(list && combo && sorted);
  // The list keeps its items in stored order, so item 0 is Beta rather than the alphabetical
  // Alpha.
  EXPECT_EQ(list->Items()->Count(), 3);
  EXPECT_EQ(list->Items()->Strings(0), "Beta");
  EXPECT_TRUE(list->MultiSelect());
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
  // The index read before the items stays valid once they are there.
  EXPECT_EQ(combo->ItemIndex(), 1);
  // The selected index 1 and the stored text 'Two' agree, since item 1 of One, Two, Three is Two.
  EXPECT_EQ(combo->Text(), "Two");
  // ComboBox2's text 'typed' matches none of its items ('a', 'b'), so the text is kept as read and
  // no item is selected, giving an ItemIndex of -1.
  EXPECT_EQ(sorted->Text(), "typed");
  EXPECT_EQ(sorted->ItemIndex(), -1);

  // Row 2 is Memos.
  auto read2 = ReadFormText(Form(kRoundTrips[2].Body));
  auto* memo = dynamic_cast<TMemo*>(read2->Root->FindComponent("Memo1"));
  ASSERT_NE(memo, nullptr);
  // The empty string in Lines.Strings still counts as a line, so there are three lines, and #39 in
  // the text becomes an apostrophe.
  EXPECT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(1), "");
  EXPECT_EQ(memo->Lines()->Strings(2), "Third line with 'quotes'");
  // Text joins the lines with CRLF and ends the last one with CRLF as well, which gives the empty
  // middle line and the trailing line break.
  EXPECT_EQ(memo->Text(), "First line\r\n\r\nThird line with 'quotes'\r\n");
  EXPECT_EQ(memo->Align(), alClient);
}

// The stored 500 by 40 is far larger than the caption 'x' needs. AutoSize is not written, so the
// label reads with its class default.
TEST_F(StdCtrlsStreaming, AutoSizedLabelKeepsItsStoredSizeWhileReading) {
  String text = Form(
      "  object Label1: TLabel\r\n    Left = 8\r\n    Top = 8\r\n    Width = 500\r\n    Height = "
      "40\r\n"
      "    Caption = 'x'\r\n  end\r\n");
  auto read = ReadFormText(text);
  auto* label = dynamic_cast<TLabel*>(read->Root->FindComponent("Label1"));
  ASSERT_NE(label, nullptr);
  // True here comes from the class default, not from the text.
  EXPECT_TRUE(label->AutoSize());
  // Reading applies the stored bounds without resizing the label to its caption.
  EXPECT_EQ(label->Width(), 500);
  EXPECT_EQ(label->Height(), 40);
  // A later change of the caption sizes it to the text.
  label->SetCaption("Hello");
  // Only the width is compared with the measured text extent of the label's font.
  EXPECT_EQ(label->Width(), MeasureText(label->Font(), "Hello").cx);
}

// The panel's alTop alignment fixes its anchors, while the memo's explicit four anchors must
// survive. The memo's Anchors line also makes Form add the DesignSize.
TEST_F(StdCtrlsStreaming, AnchorsFollowingTheAlignmentAreNotWritten) {
  String text = Form(
      "  object Panel1: TPanel\r\n    Left = 0\r\n    Top = 0\r\n    Width = 492\r\n    Height = "
      "41\r\n"
      "    Align = alTop\r\n    TabOrder = 0\r\n  end\r\n"
      "  object Memo1: TMemo\r\n    Left = 8\r\n    Top = 48\r\n    Width = 185\r\n    Height = "
      "89\r\n"
      "    Anchors = [akLeft, akTop, akRight, akBottom]\r\n    TabOrder = 1\r\n  end\r\n");
  auto read = ReadFormText(text);
  auto* panel = dynamic_cast<TPanel*>(read->Root->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  // An alTop panel reads with left, top and right anchors even though the text names none.
  EXPECT_EQ(panel->Anchors(), (TAnchors{akLeft, akTop, akRight}));
  String written = WriteFormText(*read, "TForm1");
  // The search ends in "]\r\n", so the memo's line, which continues with ", akBottom]", does not
  // match it; only a written panel anchor line would.
  EXPECT_EQ(written.find("Anchors = [akLeft, akTop, akRight]\r\n"), String::npos);
  EXPECT_NE(written.find("Anchors = [akLeft, akTop, akRight, akBottom]"), String::npos);
}

// The button names only Action1, and the action's block comes after the button's. The caption can
// reach the button only once that reference is resolved, after Action1 has been read.
TEST_F(StdCtrlsStreaming, ActionLinkedMembersAreLeftToTheAction) {
  String text = Form(
      "  object Button1: TButton\r\n    Left = 8\r\n    Top = 8\r\n    Width = 75\r\n    Height = "
      "25\r\n"
      "    Action = Action1\r\n    TabOrder = 0\r\n  end\r\n"
      "  object ActionList1: TActionList\r\n    Left = 100\r\n    Top = 100\r\n"
      "    object Action1: TAction\r\n      Caption = '&Browse'\r\n    end\r\n  end\r\n");
  auto read = ReadFormText(text);
  // A reader error here would most likely be an unresolved Action1 reference or an unknown TAction
  // class.
  ASSERT_TRUE(read->Errors.empty()) << read->Errors.front();
  auto* button = dynamic_cast<TButton*>(read->Root->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  // The button's caption is not in its own block, so it comes from the linked action.
  EXPECT_EQ(button->Caption(), "&Browse");
  // An empty difference means the caption taken from the action is not written into the button's
  // block, and the rest of the text comes back as it was.
  EXPECT_EQ(FirstDifference(text, WriteFormText(*read, "TForm1")), "");
}

}  // namespace

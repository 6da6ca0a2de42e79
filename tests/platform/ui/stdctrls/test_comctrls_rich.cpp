// Rich edits: streaming as form files show them (plain lines), and the
// formatting, selection, search and edit commands of the rich text widget.
#include "test_comctrls_support.h"

#include "platform/rtl/TypInfo.h"

namespace {

// Name of a parameterized case, and the object lines placed into the form text.
struct TRoundTripCase {
  const char* Name;
  const char* Objects;
};

// A read-only borderless view and a plain-text edit with lines, font and scroll bars. In the
// lines, one string is joined with + across two text lines and the last line is empty.
const TRoundTripCase kCases[] = {
    {"ShowCase",
     "  object reView: TRichEdit\n"
     "    Left = 0\n"
     "    Top = 0\n"
     "    Width = 492\n"
     "    Height = 373\n"
     "    TabStop = False\n"
     "    Align = alClient\n"
     "    BevelOuter = bvNone\n"
     "    BevelKind = bkFlat\n"
     "    BorderStyle = bsNone\n"
     "    BorderWidth = 2\n"
     "    ReadOnly = True\n"
     "    TabOrder = 0\n"
     "    WordWrap = False\n"
     "  end\n"},
    {"LinesAndFont",
     "  object RichEdit1: TRichEdit\n"
     "    Left = 16\n"
     "    Top = 8\n"
     "    Width = 461\n"
     "    Height = 145\n"
     "    Color = 14548991\n"
     "    Font.Charset = DEFAULT_CHARSET\n"
     "    Font.Color = clWindowText\n"
     "    Font.Height = -12\n"
     "    Font.Name = 'Courier New'\n"
     "    Font.Style = []\n"
     "    Lines.Strings = (\n"
     "      \n"
     "        'This program checks two claims made about interesting properties' +\n"
     "        ' of the year 2013'\n"
     "      'newspaper, the National  Post.'\n"
     "      '')\n"
     "    ParentFont = False\n"
     "    PlainText = True\n"
     "    ScrollBars = ssBoth\n"
     "    TabOrder = 0\n"
     "    OnSelectionChange = RichEdit1SelectionChange\n"
     "  end\n"},
};

class RichRoundTrip : public StdCtrlsTest, public ::testing::WithParamInterface<TRoundTripCase> {};
TEST_P(RichRoundTrip, WritesBackWhatItRead) { ExpectRoundTrip(FormText(GetParam().Objects)); }
// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(Rich, RichRoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return String(info.param.Name); });

TEST_F(ComCtrlsTest, RichEditIsAMemoWithTheLinesOfItsText) {
  auto* r = Make<TRichEdit>();
  EXPECT_TRUE(r->InheritsFrom(TCustomMemo::StaticClass()));
  EXPECT_TRUE(r->TabStop());
  r->Lines()->Add("first");
  r->Lines()->Add("second");
  // Each line ends in CR LF, the last one included.
  EXPECT_EQ(r->GetText(), "first\r\nsecond\r\n");
  r->HandleNeeded();
  // Creating the window keeps the two lines.
  EXPECT_EQ(r->Lines()->Count(), 2);
  EXPECT_EQ(r->Lines()->Strings(1), "second");
  struct TCounter : TObject {
    Integer N = 0;
    void Change(TObject*) { ++N; }
  } counter;
  r->OnChange.SetMethod(MakeMethod<&TCounter::Change>(&counter));
  r->SetFocus();
  TestInput::Flush();
  // With the caret at 0, typing X puts it before "first"; the change fires OnChange and sets
  // Modified.
  r->SetSelStart(0);
  TestInput::Type(r, "X");
  EXPECT_EQ(r->Lines()->Strings(0), "Xfirst");
  EXPECT_GE(counter.N, 1);
  EXPECT_TRUE(r->Modified());
}

TEST_F(ComCtrlsTest, RichEditFormatsTheSelectionAndParagraphs) {
  auto* r = Make<TRichEdit>();
  r->SetText("plain bold plain");
  r->HandleNeeded();
  // "plain " is six characters, so a start of 6 with length 4 selects "bold".
  r->SetSelStart(6);
  r->SetSelLength(4);
  EXPECT_EQ(r->SelText(), "bold");
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  r->SelAttributes()->SetColor(clRed);
  EXPECT_TRUE(r->SelAttributes()->Style().Contains(fsBold));
  EXPECT_EQ(r->SelAttributes()->Color(), clRed);
  // Moving the caret to 1 collapses the selection inside the first "plain".
  r->SetSelStart(1);
  EXPECT_FALSE(r->SelAttributes()->Style().Contains(fsBold)) << "only the selection became bold";
  // The rich text carries a font-weight mark for the bold run.
  EXPECT_NE(r->RichText().find("font-weight"), String::npos);
  r->Paragraph()->SetAlignment(taCenter);
  EXPECT_EQ(r->Paragraph()->Alignment(), taCenter);
  // Bullets can be turned on and then off again.
  r->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(r->Paragraph()->Numbering(), nsBullet);
  r->Paragraph()->SetNumbering(nsNone);
  EXPECT_EQ(r->Paragraph()->Numbering(), nsNone);
  // Formatting given before the window exists covers the whole text.
  auto* early = new TRichEdit(ShownForm());
  // Text and default attributes are set before the window exists; after HandleNeeded, the caret at
  // 3 inside "all of it" still reads italic.
  early->SetText("all of it");
  early->DefAttributes()->SetStyle(TFontStyles{fsItalic});
  early->SetParent(ShownForm());
  early->HandleNeeded();
  early->SetSelStart(3);
  EXPECT_TRUE(early->SelAttributes()->Style().Contains(fsItalic));
}

TEST_F(ComCtrlsTest, RichEditFindsTextAndRunsEditCommands) {
  auto* r = Make<TRichEdit>();
  r->SetText("Find the word, not wordy words.");
  // Searching the whole text finds "word" at 9, after "Find the "; from 10, the next match starts
  // "wordy" at 19.
  EXPECT_EQ(r->FindText("word", 0, 100, {}), 9);
  EXPECT_EQ(r->FindText("word", 10, 100, {}), 19);
  // stMatchCase makes "WORD" miss, and stWholeWord from 10 skips both "wordy" and "words".
  EXPECT_EQ(r->FindText("WORD", 0, 100, TSearchTypes{stMatchCase}), -1);
  EXPECT_EQ(r->FindText("word", 10, 100, TSearchTypes{stWholeWord}), -1) << "wordy and words are not the word";
  // Only 5 characters from 0 are searched, and they end before 9.
  EXPECT_EQ(r->FindText("word", 0, 5, {}), -1) << "outside the range";
  r->HandleNeeded();
  r->SetSelStart(0);
  r->SetSelLength(5);
  // EditClear deletes the selected "Find ", five characters.
  r->EditClear();
  EXPECT_EQ(r->GetText(), "the word, not wordy words.");
  EXPECT_TRUE(r->EditCanUndo());
  r->EditUndo();
  EXPECT_EQ(r->GetText(), "Find the word, not wordy words.");
  // Printing throws EInvalidOperation.
  EXPECT_THROW(r->Print("Doc"), EInvalidOperation);
}

}  // namespace

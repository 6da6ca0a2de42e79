// The standard actions: search and replace in the focused edit, the dialog
// actions and their Dialog sub-components, the tab, list, rich edit, help,
// window and internet actions, and the defaults the action list editor
// gives each class.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "StdTestSupport.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ExtActns.h"
#include "platform/ui/stdctrls/ListActns.h"
#include "platform/ui/stdctrls/StdActns.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Logs each action event it receives into Seen in arrival order, so a test can compare the whole
// callback sequence with one vector; VetoIndex lets TabChanging refuse one chosen tab index.
class TActnRecorder : public TObject {
 public:
  std::vector<String> Seen;
  // The tests pass only indexes 1 and 3 here, so at -1 no tab change is refused until a test sets
  // it.
  Integer VetoIndex = -1;
  void Accept(TObject*) { Seen.push_back("accept"); }
  void Cancel(TObject*) { Seen.push_back("cancel"); }
  void Before(TObject*) { Seen.push_back("before"); }
  void After(TObject*) { Seen.push_back("after"); }
  void Failed(TObject*) { Seen.push_back("failed"); }
  void Finish(TObject*) { Seen.push_back("finish"); }
  // The attempt is logged before the veto check, so a refused change still appears in Seen as
  // "changing N".
  void TabChanging(TObject*, Integer index, bool& allow) {
    Seen.push_back("changing " + std::to_string(index));
    if (index == VetoIndex) allow = false;
  }
};

// Creates a T owned by parent, places it in parent at (left, top) and leaves width and height at
// T's own defaults.
template <class T>
T* Make(TWinControl* parent, Integer left = 0, Integer top = 0) {
  auto* c = new T(parent);
  c->SetParent(parent);
  c->SetLeft(left);
  c->SetTop(top);
  return c;
}

class StdActions : public StdCtrlsTest {
 protected:
  TActnRecorder Rec;
  // The input flush lets the focus change take effect before any action looks for the focused
  // edit; as a later test shows, focusing also selects the whole text.
  TEdit* FocusedEdit(const String& text) {
    TForm* form = ShownForm();
    auto* edit = Make<TEdit>(form);
    edit->SetWidth(300);
    edit->SetText(text);
    edit->SetFocus();
    TestInput::Flush();
    return edit;
  }
  // Queues one scripted answer for the next modal dialog of the given kind; kind defaults to the
  // find dialog, and the answer carries the search text and the modal result.
  static void QueueFind(const String& text, Integer result = mrOk, const String& kind = "FindDialog") {
    TModalAnswer a;
    a.Kind = kind;
    a.Text = text;
    a.Result = result;
    ModalSeam::Queue(a);
  }
};

// ---- Search ------------------------------------------------------------------------------------------------
struct TSearchCase {
  const char* Text;
  const char* Find;
  // Down, MatchCase and WholeWord become frDown, frMatchCase and frWholeWord in the dialog's
  // options; FromStart is passed to Search.
  bool Down, MatchCase, WholeWord, FromStart;
  Integer SelStart;  // the caret before searching
  Integer Found;     // -1: not found
};

TEST_F(StdActions, SearchHonoursDirectionCaseAndWholeWords) {
  // Traces: caret 1 skips the "one" at 0 and, ignoring case, finds "One" at 8; with case matched
  // and FromStart, caret 12 still gives 8 because the search restarts at the top; whole words skip
  // the "cat" inside "concat" (7) and take 11; searching up from 12 finds "two" at 4; "GRÜSSE"
  // does not match "grüße" ignoring case, so ß is not folded to SS.
  const TSearchCase cases[] = {
      {"one two One two", "one", true, false, false, false, 0, 0},
      {"one two One two", "one", true, false, false, false, 1, 8},
      {"one two One two", "one", true, true, false, false, 1, -1},
      {"one two One two", "One", true, true, false, true, 12, 8},
      {"cat concat cat", "cat", true, false, true, false, 1, 11},
      {"cat concat cat", "cat", true, false, false, false, 1, 7},
      {"one two one two", "two", false, false, false, false, 15, 12},
      {"one two one two", "two", false, false, false, false, 12, 4},
      {"one two one two", "two", false, false, false, true, 0, 12},
      {"one two", "three", true, false, false, false, 0, -1},
      {"Grüße grüße", "GRÜSSE", true, false, false, false, 0, -1},
      {"Grüße grüße", "grüße", true, true, false, false, 1, 6},
  };
  // One edit serves every case; each case resets the text, the caret and an empty selection, so
  // the search starts at the caret and not after a selection.
  TEdit* edit = FocusedEdit("");
  auto* find = new TSearchFind(FForm);
  for (const TSearchCase& c : cases) {
    SCOPED_TRACE(String(c.Text) + " / " + c.Find);
    edit->SetText(c.Text);
    edit->SetSelStart(c.SelStart);
    edit->SetSelLength(0);
    // Search reads the find text and options from the action's Dialog, not from arguments.
    find->Dialog()->SetFindText(c.Find);
    TFindOptions o;
    if (c.Down) o.Include(frDown);
    if (c.MatchCase) o.Include(frMatchCase);
    if (c.WholeWord) o.Include(frWholeWord);
    find->Dialog()->SetOptions(o);
    bool found = find->Search(edit, c.FromStart);
    EXPECT_EQ(found, c.Found >= 0);
    if (c.Found >= 0) {
      EXPECT_EQ(edit->SelStart(), c.Found);
      // Lengths are UTF-16 units: "grüße" is 7 UTF-8 bytes but 5 units, and its second match
      // starts at unit 6.
      EXPECT_EQ(edit->SelLength(), static_cast<Integer>(UTF8ToUTF16(c.Find).size()));
    }
  }
}

TEST_F(StdActions, FindThenFindNextWalkThroughTheFocusedEdit) {
  TEdit* edit = FocusedEdit("red green red blue red");
  auto* list = new TActionList(FForm);
  auto* find = new TSearchFind(FForm);
  find->SetActionList(list);
  find->OnFindFailed.SetMethod(MakeMethod<&TActnRecorder::Failed>(&Rec));
  auto* next = new TSearchFindNext(FForm);
  next->SetActionList(list);
  next->SetSearchFind(find);
  // Find is enabled here because the focused edit holds text.
  EXPECT_TRUE(find->Update());
  EXPECT_TRUE(find->GetEnabled());
  next->Update();
  EXPECT_FALSE(next->GetEnabled()) << "nothing searched for yet";

  // Focusing selected the whole text, so a search finds nothing after it.
  EXPECT_EQ(edit->SelLength(), 22);
  // The search starts after the 22-character selection, so "red" is not found and OnFindFailed
  // fires; Execute still returns true because the action itself ran.
  QueueFind("red");
  EXPECT_TRUE(find->Execute());
  EXPECT_EQ(Rec.Seen, std::vector<String>{"failed"});
  Rec.Seen.clear();
  // With the caret at 0, the next search starts at the top.
  edit->SetSelStart(0);
  QueueFind("red");
  EXPECT_TRUE(find->Execute());
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelText(), "red");
  next->Update();
  EXPECT_TRUE(next->GetEnabled());
  // Find Next reuses the text of its linked Find action: in "red green red blue red" the matches
  // are at 0, 10 and 19.
  EXPECT_TRUE(next->Execute());
  EXPECT_EQ(edit->SelStart(), 10);
  EXPECT_TRUE(next->Execute());
  EXPECT_EQ(edit->SelStart(), 19);
  EXPECT_TRUE(Rec.Seen.empty());
  // A fourth search has no match after 19, so it fires the failure event once and keeps the
  // selection.
  EXPECT_TRUE(next->Execute());
  EXPECT_EQ(edit->SelStart(), 19) << "the selection stays on the last match";
  EXPECT_EQ(Rec.Seen, std::vector<String>{"failed"});

  // Find First starts at the top whatever the selection.
  auto* first = new TSearchFindFirst(FForm);
  first->SetActionList(list);
  QueueFind("red");
  EXPECT_TRUE(first->Execute());
  EXPECT_EQ(edit->SelStart(), 0);
  QueueFind("red");
  EXPECT_TRUE(first->Execute());
  EXPECT_EQ(edit->SelStart(), 0) << "every execution starts at the top again";

  // Deleting the linked Find clears Find Next's reference to it, and the next Update disables Find
  // Next.
  delete next->SearchFind();
  EXPECT_EQ(next->SearchFind(), nullptr);
  next->Update();
  EXPECT_FALSE(next->GetEnabled());
}

TEST_F(StdActions, ReplaceReplacesTheMatchingSelectionThenAll) {
  TEdit* edit = FocusedEdit("a cat and a cat and a cat");
  auto* replace = new TSearchReplace(FForm);
  replace->OnFindFailed.SetMethod(MakeMethod<&TActnRecorder::Failed>(&Rec));
  ASSERT_NE(replace->Dialog(), nullptr);
  EXPECT_EQ(replace->Dialog()->Name(), "ReplaceDialog");
  // The dialog is owned by the action, so looking its name up on the form finds nothing.
  EXPECT_EQ(FForm->FindComponent("ReplaceDialog"), nullptr) << "the dialog belongs to the action";

  // Replace with no match selected only finds the next one.
  edit->SetSelStart(0);
  // A replace answer carries the search text and the replacement; mrOk replaces one match and
  // mrAll replaces every match.
  TModalAnswer a;
  a.Kind = "ReplaceDialog";
  a.Text = "cat";
  a.ReplaceText = "dog";
  a.Result = mrOk;
  ModalSeam::Queue(a);
  // The empty selection at 0 is not "cat", so this run only selects the match at 2.
  EXPECT_TRUE(replace->Execute());
  EXPECT_EQ(edit->Text(), "a cat and a cat and a cat");
  EXPECT_EQ(edit->SelStart(), 2);
  // Now the selection matches: it is replaced and the next one selected.
  ModalSeam::Queue(a);
  // The selected "cat" at 2 becomes "dog", and the next "cat" at 12 is selected.
  EXPECT_TRUE(replace->Execute());
  EXPECT_EQ(edit->Text(), "a dog and a cat and a cat");
  EXPECT_EQ(edit->SelStart(), 12);
  // Replace All from the start.
  a.Result = mrAll;
  ModalSeam::Queue(a);
  EXPECT_TRUE(replace->Execute());
  EXPECT_EQ(edit->Text(), "a dog and a dog and a dog");
  EXPECT_TRUE(Rec.Seen.empty());
  // A single replace afterwards is a single replace again.
  edit->SetText("cat cat");
  edit->SetSelStart(0);
  edit->SetSelLength(3);
  a.Result = mrOk;
  ModalSeam::Queue(a);
  EXPECT_TRUE(replace->Execute());
  EXPECT_EQ(edit->Text(), "dog cat");
  // No "bird" exists, so Replace All fails and fires OnFindFailed once.
  a.Text = "bird";
  a.Result = mrAll;
  ModalSeam::Queue(a);
  replace->Execute();
  EXPECT_EQ(Rec.Seen, std::vector<String>{"failed"});
}

// HandlesTarget depends on focus only, while Enabled also needs text in the edit.
TEST_F(StdActions, SearchActionsOnlyServeAFocusedEditWithText) {
  TEdit* edit = FocusedEdit("");
  auto* find = new TSearchFind(FForm);
  EXPECT_TRUE(find->HandlesTarget(edit));
  find->UpdateTarget(edit);
  EXPECT_FALSE(find->GetEnabled()) << "nothing to search in";
  edit->SetText("x");
  find->UpdateTarget(edit);
  EXPECT_TRUE(find->GetEnabled());
  auto* unfocused = Make<TEdit>(FForm, 0, 40);
  EXPECT_FALSE(find->HandlesTarget(unfocused));
  EXPECT_FALSE(find->HandlesTarget(FForm));
}

// ---- Dialog actions -------------------------------------------------------------------------------------------
TEST_F(StdActions, DialogActionsRunTheirDialogAndReportTheOutcome) {
  // An open dialog answered with a file name counts as accepted, and an mrCancel answer counts as
  // cancelled.
  TForm* form = ShownForm();
  auto* open = new TFileOpen(form);
  open->BeforeExecute.SetMethod(MakeMethod<&TActnRecorder::Before>(&Rec));
  open->OnAccept.SetMethod(MakeMethod<&TActnRecorder::Accept>(&Rec));
  open->OnCancel.SetMethod(MakeMethod<&TActnRecorder::Cancel>(&Rec));
  ModalSeam::QueueFileName("/tmp/Unit1.dfm");
  // Execute returns true in both cases because the action ran, while ExecuteResult tells whether
  // the dialog was accepted; BeforeExecute fires before OnAccept or OnCancel each time.
  EXPECT_TRUE(open->Execute());
  EXPECT_TRUE(open->ExecuteResult());
  EXPECT_EQ(open->Dialog()->FileName(), "/tmp/Unit1.dfm");
  ModalSeam::QueueResult(mrCancel);
  EXPECT_TRUE(open->Execute());
  EXPECT_FALSE(open->ExecuteResult());
  EXPECT_EQ(Rec.Seen, (std::vector<String>{"before", "accept", "before", "cancel"}));

  auto* colour = new TColorSelect(form);
  ModalSeam::QueueColor(clTeal);
  colour->Execute();
  EXPECT_EQ(colour->Dialog()->Color(), clTeal);

  auto* picture = new TOpenPicture(form);
  EXPECT_NE(picture->Dialog()->Filter().find("*.bmp"), String::npos) << picture->Dialog()->Filter();

  // Facilities this machine lacks say so instead of failing.
  ModalSeam::QueueResult(mrOk, "ShowMessage");
  auto* run = new TFileRun(form);
  run->SetFileName("notepad.exe");
  EXPECT_TRUE(run->Execute());
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_NE(ModalSeam::Log().back().Text.find("notepad.exe"), String::npos);
  ModalSeam::QueueResult(mrOk, "ShowMessage");
  auto* pageSetup = new TFilePageSetup(form);
  pageSetup->OnCancel.SetMethod(MakeMethod<&TActnRecorder::Cancel>(&Rec));
  pageSetup->Execute();
  EXPECT_EQ(Rec.Seen.back(), "cancel");
  // Zero pending answers shows that each queued ShowMessage answer was used.
  EXPECT_EQ(ModalSeam::Pending(), 0);

  // The folder browser is answered as an InputQuery, and the answer text becomes Folder.
  auto* folder = new TBrowseForFolder(form);
  TModalAnswer a;
  a.Kind = "InputQuery";
  a.Text = "/tmp";
  ModalSeam::Queue(a);
  folder->Execute();
  EXPECT_EQ(folder->Folder(), "/tmp");
}

TEST_F(StdActions, DialogSubComponentsStreamAsDottedProperties) {
  // "Dialog.X" lines set properties on the action's dialog sub-component, and SearchFind names
  // another component in the same form.
  const String text =
      "object Form1: TForm1\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Width = 400\n"
      "  Height = 300\n"
      "  object ActionList1: TActionList\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    object FileOpen1: TFileOpen\n"
      "      Category = 'File'\n"
      "      Caption = '&Open...'\n"
      "      Dialog.DefaultExt = 'dfm'\n"
      "      Dialog.Filter = 'Forms (*.dfm)|*.dfm'\n"
      "      Hint = 'Open|Opens an existing file'\n"
      "      ShortCut = 16463\n"
      "      OnAccept = FileOpen1Accept\n"
      "    end\n"
      "    object SearchFind1: TSearchFind\n"
      "      Category = 'Search'\n"
      "      Caption = '&Find...'\n"
      "      Dialog.FindText = 'needle'\n"
      "    end\n"
      "    object SearchFindNext1: TSearchFindNext\n"
      "      Category = 'Search'\n"
      "      Caption = 'Find &Next'\n"
      "      SearchFind = SearchFind1\n"
      "      ShortCut = 114\n"
      "    end\n"
      "    object NextTab1: TNextTab\n"
      "      Category = 'Tab'\n"
      "      Caption = '&Next'\n"
      "      LastTabCaption = 'Done'\n"
      "      Wrap = True\n"
      "    end\n"
      "    object BrowseURL1: TBrowseURL\n"
      "      Category = 'Internet'\n"
      "      Caption = '&Browse URL'\n"
      "      URL = 'https://example.com/'\n"
      "    end\n"
      "  end\n"
      "end\n";
  auto read = ReadFormText(text);
  // The streamed message is built only when the assertion fails, so front() is never called on an
  // empty list.
  ASSERT_TRUE(read->Errors.empty()) << read->Errors.front();
  auto* open = dynamic_cast<TFileOpen*>(read->Root->FindComponent("FileOpen1"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Dialog()->Filter(), "Forms (*.dfm)|*.dfm");
  auto* next = dynamic_cast<TSearchFindNext*>(read->Root->FindComponent("SearchFindNext1"));
  ASSERT_NE(next, nullptr);
  // The SearchFind reference is resolved to the component read under that name.
  EXPECT_EQ(next->SearchFind(), read->Root->FindComponent("SearchFind1"));
  EXPECT_EQ(next->SearchFind()->Dialog()->FindText(), "needle");
  // The written text must keep the dotted dialog properties, the references and the event binding
  // as they were read.
  String written = WriteFormText(*read, "TForm1");
  for (const char* line : {"      Dialog.DefaultExt = 'dfm'\n", "      Dialog.FindText = 'needle'\n", "      SearchFind = SearchFind1\n",
                           "      LastTabCaption = 'Done'\n", "      URL = 'https://example.com/'\n",
                           "      OnAccept = FileOpen1Accept\n"})
    EXPECT_NE(written.find(line), String::npos) << line << written;
  // The open dialog's own name must not appear, because the sub-component is written only through
  // its dotted properties.
  EXPECT_EQ(written.find("OpenDialog"), String::npos) << "the sub-component is no child of its own";
  EXPECT_EQ(written.find("SkipHiddenTabs"), String::npos) << "defaults stay out";
}

// ---- Tabs --------------------------------------------------------------------------------------------------------
TEST_F(StdActions, TabActionsStepThroughThePagesAndFinish) {
  TForm* form = ShownForm();
  auto* pages = Make<TPageControl>(form);
  std::vector<TTabSheet*> sheets;
  // Four sheets, with sheet 2 hidden below, give the steps 0→1→3 when hidden pages are skipped.
  for (int i = 0; i < 4; ++i) {
    auto* sheet = new TTabSheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption("Page" + std::to_string(i));
    sheets.push_back(sheet);
  }
  sheets[2]->SetTabVisible(false);
  pages->SetActivePage(sheets[0]);
  auto* next = new TNextTab(form);
  next->SetCaption("&Next");
  next->SetTabControl(pages);
  next->OnFinish.SetMethod(MakeMethod<&TActnRecorder::Finish>(&Rec));
  // BeforeTabChange receives the index of the page about to become active and may refuse it.
  next->BeforeTabChange.SetMethod(MakeMethod<&TActnRecorder::TabChanging>(&Rec));
  auto* back = new TPreviousTab(form);
  back->SetTabControl(pages);

  back->Update();
  EXPECT_FALSE(back->GetEnabled()) << "already on the first page";
  next->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  next->Execute();
  // The log shows the attempts to reach 1 and then 3, so the hidden page 2 was never offered.
  EXPECT_EQ(pages->ActivePage(), sheets[3]) << "hidden pages are skipped";
  next->Update();
  // On the last visible page the caption turns to "&Finish", and executing fires OnFinish without
  // changing the page.
  EXPECT_EQ(next->GetCaption(), "&Finish");
  EXPECT_TRUE(next->GetEnabled());
  next->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[3]);
  EXPECT_EQ(Rec.Seen, (std::vector<String>{"changing 1", "changing 3", "finish"}));
  back->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  next->Update();
  EXPECT_EQ(next->GetCaption(), "&Next") << "the caption comes back off the last page";

  // A handler can refuse the change; Wrap goes round.
  Rec.VetoIndex = 3;
  next->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  // With Wrap, Back goes from 0 round to 3; without SkipHiddenTabs, the next step back lands on
  // the hidden page 2.
  back->SetWrap(true);
  back->SetSkipHiddenTabs(false);
  back->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  back->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[3]);
  back->Execute();
  EXPECT_EQ(pages->ActivePage(), sheets[2]) << "without SkipHiddenTabs a hidden page is a step too";

  // Deleting the page control clears both actions' TabControl, and an action with no control is
  // disabled.
  delete pages;
  EXPECT_EQ(next->TabControl(), nullptr);
  back->Update();
  EXPECT_FALSE(back->GetEnabled());
}

TEST_F(StdActions, TabActionsMoveATabControl) {
  TForm* form = ShownForm();
  auto* tabs = Make<TTabControl>(form);
  tabs->Tabs()->Add("One");
  tabs->Tabs()->Add("Two");
  tabs->SetTabIndex(0);
  auto* next = new TNextTab(form);
  next->SetTabControl(tabs);
  // On a tab control the actions move TabIndex: 0 to 1, and with Wrap from the last index 1 back
  // to 0.
  next->Execute();
  EXPECT_EQ(tabs->TabIndex(), 1);
  next->SetWrap(true);
  next->Execute();
  EXPECT_EQ(tabs->TabIndex(), 0);
}

// ---- Lists -------------------------------------------------------------------------------------------------------
TEST_F(StdActions, ListActionsSelectCopyMoveAndDelete) {
  TForm* form = ShownForm();
  auto* source = Make<TListBox>(form);
  auto* dest = Make<TListBox>(form, 150, 0);
  source->SetMultiSelect(true);
  for (const char* s : {"a", "b", "c", "d"}) source->Items()->Add(s);
  auto* selectAll = new TListControlSelectAll(form);
  selectAll->SetListControl(source);
  auto* clear = new TListControlClearSelection(form);
  clear->SetListControl(source);
  auto* copy = new TListControlCopySelection(form);
  copy->SetListControl(source);
  auto* move = new TListControlMoveSelection(form);
  move->SetListControl(source);
  move->SetDestination(dest);
  auto* del = new TListControlDeleteSelection(form);
  del->SetListControl(source);

  // Copy is disabled with no destination and no selection.
  copy->Update();
  EXPECT_FALSE(copy->GetEnabled()) << "no destination, no selection";
  selectAll->Execute();
  EXPECT_EQ(source->SelCount(), 4);
  clear->Execute();
  EXPECT_EQ(source->SelCount(), 0);
  clear->Update();
  EXPECT_FALSE(clear->GetEnabled());
  // Selecting "b" and "d" makes the copy take exactly those two, in list order.
  source->SetSelected(1, true);
  source->SetSelected(3, true);
  copy->SetDestination(dest);
  copy->Update();
  EXPECT_TRUE(copy->GetEnabled());
  copy->Execute();
  // Copy appends the selected items to the destination and leaves the source as it was; the item
  // text uses CRLF line ends.
  EXPECT_EQ(dest->Items()->Text(), "b\r\nd\r\n");
  EXPECT_EQ(source->Items()->Count(), 4);
  // The copy left "b" and "d" selected, so Move appends them again and removes them from the
  // source.
  move->Execute();
  EXPECT_EQ(dest->Items()->Text(), "b\r\nd\r\nb\r\nd\r\n");
  EXPECT_EQ(source->Items()->Text(), "a\r\nc\r\n");
  source->SetSelected(0, true);
  del->Execute();
  EXPECT_EQ(source->Items()->Text(), "c\r\n");
  // Deleting the destination clears Destination on both actions that used it.
  delete dest;
  EXPECT_EQ(copy->Destination(), nullptr);
  EXPECT_EQ(move->Destination(), nullptr);
}

TEST_F(StdActions, ListActionsWithoutAListServeTheFocusedListBox) {
  TForm* form = ShownForm();
  auto* list = Make<TListBox>(form);
  list->SetMultiSelect(true);
  list->Items()->Add("x");
  list->Items()->Add("y");
  auto* selectAll = new TListControlSelectAll(form);
  // With no ListControl set, the action serves only the focused list box, so it refuses this one
  // until it gets focus.
  EXPECT_FALSE(selectAll->HandlesTarget(list));
  list->SetFocus();
  TestInput::Flush();
  EXPECT_TRUE(selectAll->HandlesTarget(list));
  EXPECT_TRUE(selectAll->Execute());
  EXPECT_EQ(list->SelCount(), 2);
}

// ---- Rich edit formatting ---------------------------------------------------------------------------------
// A stand-in rich edit: a windowed control that keeps a selection style.
class TActnRichStandIn : public TWinControl, public IRichEditFormatTarget {
 public:
  explicit TActnRichStandIn(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
  Integer Styles = 0;
  bool Bullets = false;
  Integer Alignment = 0;
  // Style s is bit s of Styles; the test shows bold as 0 and strikeout as 3, so both on gives 1 +
  // 8 = 9.
  bool SelStyleContains(Integer s) override { return (Styles & (1 << s)) != 0; }
  void SetSelStyle(Integer s, bool on) override { Styles = on ? (Styles | (1 << s)) : (Styles & ~(1 << s)); }
  bool SelBullets() override { return Bullets; }
  void SetSelBullets(bool on) override { Bullets = on; }
  Integer SelAlignment() override { return Alignment; }
  void SetSelAlignment(Integer a) override { Alignment = a; }
};

TEST_F(StdActions, RichEditActionsToggleAndShowTheSelectionsFormat) {
  TForm* form = ShownForm();
  auto* rich = Make<TActnRichStandIn>(form);
  rich->SetBounds(0, 0, 100, 50);
  auto* bold = new TRichEditBold(form);
  auto* strike = new TRichEditStrikeOut(form);
  auto* bullets = new TRichEditBullets(form);
  auto* centre = new TRichEditAlignCenter(form);
  auto* left = new TRichEditAlignLeft(form);
  EXPECT_FALSE(bold->HandlesTarget(rich)) << "only the focused one";
  rich->SetFocus();
  TestInput::Flush();
  ASSERT_TRUE(bold->HandlesTarget(rich));
  // Each execution toggles the style: bold then strikeout gives 9, and bold again leaves 8.
  bold->ExecuteTarget(rich);
  strike->ExecuteTarget(rich);
  EXPECT_EQ(rich->Styles, (1 << 0) | (1 << 3));
  bold->ExecuteTarget(rich);
  EXPECT_EQ(rich->Styles, 1 << 3);
  // UpdateTarget sets Checked from the current format of the selection.
  bold->UpdateTarget(rich);
  strike->UpdateTarget(rich);
  EXPECT_FALSE(bold->GetChecked());
  EXPECT_TRUE(strike->GetChecked());
  bullets->ExecuteTarget(rich);
  EXPECT_TRUE(rich->Bullets);
  centre->ExecuteTarget(rich);
  // Centre alignment is stored as 2, and only the centre action then reports Checked.
  EXPECT_EQ(rich->Alignment, 2);
  centre->UpdateTarget(rich);
  left->UpdateTarget(rich);
  EXPECT_TRUE(centre->GetChecked());
  EXPECT_FALSE(left->GetChecked());
  auto* plain = Make<TEdit>(form, 0, 60);
  // A plain edit has no format interface, so the rich edit actions refuse it.
  EXPECT_FALSE(bold->HandlesTarget(plain));
}

// ---- Help, window and internet ----------------------------------------------------------------------------------
TEST_F(StdActions, HelpAndInternetActionsSayWhatThisMachineCannotDo) {
  TForm* form = ShownForm();
  // Each case pairs an action with the text its message must contain.
  struct TCase {
    TBasicAction* Action;
    const char* Mentions;
  };
  auto* contents = new THelpContents(form);
  auto* browse = new TBrowseURL(form);
  browse->SetURL("https://example.com/");
  browse->BeforeBrowse.SetMethod(MakeMethod<&TActnRecorder::Before>(&Rec));
  browse->AfterBrowse.SetMethod(MakeMethod<&TActnRecorder::After>(&Rec));
  auto* download = new TDownLoadURL(form);
  download->SetURL("https://example.com/file.zip");
  auto* mail = new TSendMail(form);
  mail->Text()->Add("hello");
  const TCase cases[] = {{contents, "help"}, {browse, "https://example.com/"}, {download, "file.zip"}, {mail, "mail"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Action->ClassName());
    // One ShowMessage answer is queued per action, because each one reports through a message
    // instead of acting.
    ModalSeam::QueueResult(mrOk, "ShowMessage");
    EXPECT_TRUE(c.Action->Execute());
    ASSERT_FALSE(ModalSeam::Log().empty());
    EXPECT_EQ(ModalSeam::Log().back().Kind, "ShowMessage");
    EXPECT_NE(ModalSeam::Log().back().Text.find(c.Mentions), String::npos) << ModalSeam::Log().back().Text;
  }
  // BeforeBrowse fired, but AfterBrowse did not because nothing was opened.
  EXPECT_EQ(Rec.Seen, std::vector<String>{"before"}) << "no browser, so nothing was browsed";
}

TEST_F(StdActions, DownLoadURLFetchesLocalFiles) {
  const String from = "/tmp/kx_stdactions_download_src.txt", to = "/tmp/kx_stdactions_download_dst.txt";
  {
    // The inner scope closes the stream, so the bytes are on disk before the download reads them.
    std::ofstream out(from, std::ios::binary);
    out << "payload\n";
  }
  // Removing the target first means a leftover file cannot make the check pass.
  std::remove(to.c_str());
  TForm* form = ShownForm();
  auto* download = new TDownLoadURL(form);
  download->SetURL("file://" + from);
  download->SetFilename(to);
  EXPECT_TRUE(download->Execute());
  std::ifstream in(to, std::ios::binary);
  String got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "payload\n");
  std::remove(from.c_str());
  std::remove(to.c_str());
}

TEST_F(StdActions, WindowActionsArrangeTheMDIChildren) {
  TForm* form = ShownForm();
  // The children have no owner, so the unique_ptrs delete them at the end of the test.
  std::vector<std::unique_ptr<TForm>> children;
  auto* tile = new TWindowTileVertical(form);
  auto* horizontal = new TWindowTileHorizontal(form);
  auto* cascade = new TWindowCascade(form);
  tile->Update();
  // With no MDI children the arrange actions are disabled.
  EXPECT_FALSE(tile->GetEnabled()) << "no children to arrange";
  for (int i = 0; i < 3; ++i) {
    children.push_back(std::make_unique<TForm>(nullptr));
    children.back()->SetFormStyle(fsMDIChild);
    children.back()->Show();
  }
  TestInput::Flush();
  tile->Update();
  EXPECT_TRUE(tile->GetEnabled());
  // Tiled side by side (the active child first), then one above the other.
  auto sortedBy = [&](Integer (TControl::*key)() const) {
    std::vector<TForm*> v;
    for (auto& c : children) v.push_back(c.get());
    std::sort(v.begin(), v.end(), [&](TForm* a, TForm* b) { return (a->*key)() < (b->*key)(); });
    return v;
  };
  tile->ExecuteTarget(form);
  std::vector<TForm*> byLeft = sortedBy(&TControl::Left);
  // Vertical tiling gives equal widths, one top, and lefts at steps of one width.
  Integer w = byLeft[0]->Width();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(byLeft[i]->Width(), w);
    EXPECT_EQ(byLeft[i]->Top(), byLeft[0]->Top());
    EXPECT_EQ(byLeft[i]->Left(), byLeft[0]->Left() + i * w);
  }
  // Horizontal tiling gives one left and tops at steps of the first child's height.
  horizontal->ExecuteTarget(form);
  std::vector<TForm*> byTop = sortedBy(&TControl::Top);
  Integer h = byTop[0]->Height();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(byTop[i]->Left(), byTop[0]->Left());
    EXPECT_EQ(byTop[i]->Top(), byTop[0]->Top() + i * h);
  }
  // Cascaded: each one lower right of the one below it; the newest on top.
  cascade->ExecuteTarget(form);
  EXPECT_GT(children[2]->Left(), children[1]->Left());
  EXPECT_GT(children[1]->Left(), children[0]->Left());
  EXPECT_GT(children[2]->Top(), children[0]->Top());
  auto* minimize = new TWindowMinimizeAll(form);
  minimize->ExecuteTarget(form);
  for (auto& c : children) EXPECT_EQ(c->WindowState(), wsMinimized);
}

// ---- The standard actions template -----------------------------------------------------------------------------
TEST_F(StdActions, EveryStandardActionClassIsRegisteredWithItsDefaults) {
  // Each entry pairs a category name with a registered class, and the defaults must give that same
  // category.
  const auto& classes = StandardActionClasses();
  EXPECT_GE(classes.size(), 50u);
  TForm* form = ShownForm();
  auto* list = new TActionList(form);
  for (const auto& entry : classes) {
    SCOPED_TRACE(entry.second->ClassName);
    // The class must be found by its name, as reading a form looks it up.
    EXPECT_EQ(GetClass(entry.second->ClassName), entry.second);
    TStandardActionDefaults d;
    ASSERT_TRUE(StandardActionDefaults(entry.second, d));
    EXPECT_EQ(d.Category, entry.first);
    EXPECT_FALSE(d.Caption.empty());
    // Each one can be made and put in a list (as the editor does).
    ASSERT_NE(entry.second->NewComponent, nullptr);
    // The class factory creates the action with the form as owner, and the result must be a
    // contained action that can join a list.
    TComponent* made = entry.second->NewComponent(form);
    auto* action = dynamic_cast<TContainedAction*>(made);
    ASSERT_NE(action, nullptr);
    action->SetActionList(list);
  }
  TStandardActionDefaults d;
  ASSERT_TRUE(StandardActionDefaults(TFileOpen::StaticClass(), d));
  EXPECT_EQ(d.ShortCut, TextToShortCut("Ctrl+O"));
  ASSERT_TRUE(StandardActionDefaults(TSearchFindNext::StaticClass(), d));
  EXPECT_EQ(ShortCutToText(d.ShortCut), "F3");
  // A plain TAction has no standard defaults, so the lookup fails.
  EXPECT_FALSE(StandardActionDefaults(TAction::StaticClass(), d));
}

}  // namespace

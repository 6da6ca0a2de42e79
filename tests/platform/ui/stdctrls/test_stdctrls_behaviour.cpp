// The standard controls at run time and in the designer: buttons click,
// edits and memos edit, check boxes and radio buttons toggle, lists select;
// their text and items stay in the control whether a window exists or not;
// a designed form's designer sees the clicks, also those on a native
// widget's inner parts.
#include "StdTestSupport.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdWidgets.h"

namespace {

// Counts how often each handler ran and keeps the sender of the last click; tests bind its methods
// to events with MakeMethod and compare the counts after input.
class TCounter : public TObject {
 public:
  Integer Clicks = 0, Changes = 0, DblClicks = 0, Selects = 0;
  // Only Click sets Sender; the other handlers ignore the sender they get.
  TObject* Sender = nullptr;
  void Click(TObject* s) {
    ++Clicks;
    Sender = s;
  }
  void Change(TObject*) { ++Changes; }
  void DblClick(TObject*) { ++DblClicks; }
  void Select(TObject*) { ++Selects; }
};

// A designer hook that takes every mouse and key message.
class TGreedyDesigner : public IDesignerHook {
 public:
  explicit TGreedyDesigner(TCustomForm* form) : FForm(form) {}
  std::vector<std::pair<TControl*, Cardinal>> Seen;
  // Mouse and key messages are recorded with their sender and claimed by returning true; every
  // other message goes on to the control as usual.
  bool IsDesignMsg(TControl* sender, TMessage& m) override {
    bool input = (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) || (m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST);
    if (input) Seen.emplace_back(sender, m.Msg);
    return input;
  }
  // Matches the exact pair, so a message seen for a different control does not count.
  bool Saw(TControl* c, Cardinal msg) const {
    for (auto& s : Seen)
      if (s.first == c && s.second == msg) return true;
    return false;
  }
  void PaintGrid() override {}
  // Appends "1", so the same base always gives the same name.
  String UniqueName(const String& base) override { return base + "1"; }
  TComponent* GetRoot() override { return FForm; }
  TCustomForm* GetForm() const override { return FForm; }
  void SetForm(TCustomForm* f) override { FForm = f; }
  bool GetIsControl() const override { return false; }
  void SetIsControl(bool) override {}
  void Modified() override {}
  void Notification(TPersistent*, TOperation) override {}
  void ValidateRename(TComponent*, const String&, const String&) override {}

 private:
  TCustomForm* FForm;
};

// Passes the parent to the constructor and then sets it as Parent, so the control gets a window
// when the parent has one; width and height stay the class's defaults.
template <class T>
T* Make(TWinControl* parent, Integer left, Integer top) {
  auto* c = new T(parent);
  c->SetParent(parent);
  c->SetLeft(left);
  c->SetTop(top);
  return c;
}

// The fixture object is new for each test, so Rec starts at zero every time.
class StdCtrlsBehaviour : public StdCtrlsTest {
 protected:
  TCounter Rec;
};

// ---- Buttons -------------------------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, ButtonClickRunsTheHandlerAndSetsTheModalResult) {
  TForm* form = ShownForm();
  auto* b = Make<TButton>(form, 10, 10);
  // Clicking a button with a modal result hands that result to its form.
  b->SetModalResult(mrOk);
  b->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&Rec));
  TestInput::Click(b, {20, 10});
  // Queued input is processed here, before the checks read its effects.
  TestInput::Flush();
  EXPECT_EQ(Rec.Clicks, 1);
  EXPECT_EQ(Rec.Sender, b);
  EXPECT_EQ(form->ModalResult(), mrOk);
  // A disabled button ignores the mouse.
  b->SetEnabled(false);
  TestInput::Click(b, {20, 10});
  TestInput::Flush();
  // The count is still 1 from the first click.
  EXPECT_EQ(Rec.Clicks, 1);
}

TEST_F(StdCtrlsBehaviour, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  TForm* form = ShownForm();
  auto* edit = Make<TEdit>(form, 10, 10);
  auto* ok = Make<TButton>(form, 10, 40);
  auto* cancel = Make<TButton>(form, 100, 40);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  TCounter okRec, cancelRec;
  ok->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&okRec));
  cancel->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&cancelRec));
  // Focus must settle before the keys, so that Enter and Escape go to the edit and not to a
  // button.
  edit->SetFocus();
  TestInput::Flush();
  TestInput::KeyPress(edit, VK_RETURN, {}, u'\r');
  TestInput::Flush();
  EXPECT_EQ(okRec.Clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrOk);
  // The same edit gets Escape; the form's modal result is overwritten from mrOk to mrCancel.
  TestInput::KeyPress(edit, VK_ESCAPE, {}, u'\x1b');
  TestInput::Flush();
  EXPECT_EQ(cancelRec.Clicks, 1);
  EXPECT_EQ(form->ModalResult(), mrCancel);
}

// ---- Edits and memos -------------------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, EditTextLivesInTheControlWithAndWithoutAWindow) {
  // No parent, so no window: selection, undo and case work on the text the control keeps.
  auto* edit = new TEdit(nullptr);
  edit->SetText("abcdef");
  // SelStart 2 and SelLength 3 over "abcdef" cover "cde"; replacing them with "X" leaves "ab" +
  // "X" + "f".
  edit->SetSelStart(2);
  edit->SetSelLength(3);
  EXPECT_EQ(edit->SelText(), "cde");
  edit->SetSelText("X");
  EXPECT_EQ(edit->Text(), "abXf");
  EXPECT_TRUE(edit->Modified());
  EXPECT_TRUE(edit->CanUndo());
  // Undo brings back the text from before SetSelText.
  edit->Undo();
  EXPECT_EQ(edit->Text(), "abcdef");
  // Switching to upper case converts the text already there.
  edit->SetCharCase(ecUpperCase);
  EXPECT_EQ(edit->Text(), "ABCDEF");
  // Into a shown form: the window shows the text; typing comes back.
  TForm* form = ShownForm();
  edit->SetParent(form);
  edit->OnChange.SetMethod(MakeMethod<&TCounter::Change>(&Rec));
  // Cleared first, so the later check shows that typing set Modified.
  edit->SetModified(false);
  edit->SetFocus();
  TestInput::Flush();
  // With all selected, typing "xy" replaces the whole "ABCDEF".
  edit->SelectAll();
  TestInput::Type(edit, "xy");
  TestInput::Flush();
  EXPECT_EQ(edit->Text(), "XY");  // upper case applies to typing too
  // At least one change: each typed key may fire OnChange.
  EXPECT_GE(Rec.Changes, 1);
  EXPECT_TRUE(edit->Modified());
  // The window goes; the text stays.
  edit->SetParent(nullptr);
  // Without a parent the window is destroyed.
  EXPECT_FALSE(edit->HandleAllocated());
  EXPECT_EQ(edit->Text(), "XY");
  // Made with no owner, so the test deletes it.
  delete edit;
}

TEST_F(StdCtrlsBehaviour, MemoLinesAreTheTextSplitAtLineBreaks) {
  auto* memo = new TMemo(nullptr);
  memo->Lines()->Add("one");
  memo->Lines()->Add("two");
  // Every line ends with CR LF, the last one too.
  EXPECT_EQ(memo->Text(), "one\r\ntwo\r\n");
  // Insert at 1 gives one, between, two; deleting 0 leaves between, two.
  memo->Lines()->Insert(1, "between");
  memo->Lines()->Delete(0);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(0), "between");
  // Both LF and CR LF split lines, so this gives a, b, c.
  memo->SetText("a\nb\r\nc");
  ASSERT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(2), "c");
  memo->Lines()->SetText("");
  EXPECT_EQ(memo->Lines()->Count(), 0);
  // A thousand lines added in one update make the text once.
  memo->Lines()->BeginUpdate();
  // Between BeginUpdate and EndUpdate the adds are batched; the checks after EndUpdate see all of
  // them.
  for (int i = 0; i < 1000; ++i) memo->Lines()->Add("line " + std::to_string(i));
  memo->Lines()->EndUpdate();
  EXPECT_EQ(memo->Lines()->Count(), 1000);
  EXPECT_EQ(memo->Lines()->Strings(999), "line 999");
  // With a window, typed lines are the memo's lines.
  TForm* form = ShownForm();
  memo->SetParent(form);
  // Cleared so that the typed lines start at index 0.
  memo->Lines()->Clear();
  memo->SetFocus();
  TestInput::Flush();
  TestInput::Type(memo, "hi");
  TestInput::KeyPress(memo, VK_RETURN, {}, u'\r');
  TestInput::Type(memo, "there");
  TestInput::Flush();
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(0), "hi");
  EXPECT_EQ(memo->Lines()->Strings(1), "there");
  // The caret row is zero-based: 1 is the second line, after "there".
  EXPECT_EQ(memo->CaretPos().Y, 1);
  delete memo;
}

// ---- Check boxes and radio buttons -------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, CheckBoxStatesFollowThePlatformsCycle) {
  // One click per case: whether grayed is allowed, the state before it and the state expected
  // after.
  struct TCase {
    bool AllowGrayed;
    TCheckBoxState From, To;
  };
  // Without AllowGrayed a click toggles; with it, the state cycles unchecked, grayed, checked,
  // unchecked.
  const TCase cases[] = {{false, cbUnchecked, cbChecked}, {false, cbChecked, cbUnchecked},
                         {true, cbUnchecked, cbGrayed},   {true, cbGrayed, cbChecked},
                         {true, cbChecked, cbUnchecked}};
  TForm* form = ShownForm();
  auto* box = Make<TCheckBox>(form, 10, 10);
  box->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&Rec));
  for (const TCase& c : cases) {
    box->SetAllowGrayed(c.AllowGrayed);
    box->SetState(c.From);
    // Taken per case, so each click must fire OnClick exactly once.
    Integer before = Rec.Clicks;
    TestInput::Click(box, {5, 8});
    TestInput::Flush();
    // The streamed values name the failing case.
    EXPECT_EQ(box->State(), c.To) << c.AllowGrayed << " " << c.From;
    EXPECT_EQ(Rec.Clicks, before + 1);
  }
  // Setting the state in code clicks too, as on the platform.
  Integer before = Rec.Clicks;
  // Flips whatever state the loop left, so it is a real change.
  box->SetChecked(!box->Checked());
  EXPECT_EQ(Rec.Clicks, before + 1);
}

TEST_F(StdCtrlsBehaviour, RadioButtonsOfOneParentExcludeEachOther) {
  TForm* form = ShownForm();
  auto* panel = Make<TPanel>(form, 0, 0);
  // a and b share the form as parent; other sits in the panel.
  auto* a = Make<TRadioButton>(form, 10, 100);
  auto* b = Make<TRadioButton>(form, 10, 120);
  auto* other = Make<TRadioButton>(panel, 10, 10);
  // Checked first, so checking a afterwards shows it leaves another parent's button alone.
  other->SetChecked(true);
  a->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  // The checked radio button is the group's tab stop; once unchecked it loses it.
  EXPECT_TRUE(a->TabStop());
  TestInput::Click(b, {5, 8});
  TestInput::Flush();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(a->TabStop());
  // Another parent's group is left alone.
  EXPECT_TRUE(other->Checked());
}

// ---- Lists --------------------------------------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, ListBoxSelectionFollowsItemChanges) {
  auto* list = new TListBox(nullptr);
  for (const char* s : {"a", "b", "c", "d"}) list->Items()->Add(s);
  list->SetItemIndex(2);
  list->Items()->Insert(0, "first");
  // Index 2 was "c"; inserting "first" at 0 moves it to 3.
  EXPECT_EQ(list->ItemIndex(), 3);  // the same item, moved down
  list->Items()->Delete(3);
  // Deleting the selected item "c" leaves no selection.
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  // Index 1 is "a"; deleting "first" moves it to 0.
  list->Items()->Delete(0);
  EXPECT_EQ(list->ItemIndex(), 0);
  // [a b d] with a selected; multiple selection keeps it.
  list->SetMultiSelect(true);
  EXPECT_TRUE(list->Selected(0));
  // Selects "d" beside the kept "a", so two are selected and DeleteSelected leaves only "b".
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  list->DeleteSelected();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items()->Strings(0), "b");
  // Sorted, the new "a" goes before "b" and comes in unselected.
  list->SetSorted(true);
  list->Items()->Add("a");
  EXPECT_EQ(list->Items()->Strings(0), "a");
  EXPECT_FALSE(list->Selected(0));
  delete list;
}

// A virtual list box has Count items whose text its OnData gives.
class TVirtualListData : public TObject {
 public:
  // Changed mid-test to show that RefreshData asks again.
  String Prefix = "Row ";
  // Counts the OnData calls.
  Integer Asked = 0;
  void Data(TWinControl*, Integer index, String& text) {
    ++Asked;
    text = Prefix + std::to_string(index);
  }
};

TEST_F(StdCtrlsBehaviour, VirtualListBoxesAskForTheirItems) {
  TForm* form = ShownForm();
  auto* list = Make<TListBox>(form, 10, 10);
  TVirtualListData data;
  // The default style refuses a count.
  EXPECT_THROW(list->SetCount(3), EListError) << "only virtual list boxes take a count";
  list->SetStyle(lbVirtual);
  list->OnData.SetMethod(MakeMethod<&TVirtualListData::Data>(&data));
  list->SetCount(1000);
  EXPECT_EQ(list->Count(), 1000);
  // The test expects one OnData call per item for a count of 1000.
  EXPECT_EQ(data.Asked, 1000);
  EXPECT_EQ(list->Items()->Strings(999), "Row 999");
  list->SetItemIndex(5);
  data.Prefix = "Line ";
  // Asks for every item again with the new prefix; the selected index is kept.
  list->RefreshData();
  EXPECT_EQ(list->Items()->Strings(5), "Line 5");
  EXPECT_EQ(list->ItemIndex(), 5) << "the selection stays";
  // What the window shows is what OnData gave.
  TRect r = list->ItemRect(1);
  TestInput::Click(list, {r.Left + 5, r.Top + r.Height() / 2});
  TestInput::Flush();
  EXPECT_EQ(list->ItemIndex(), 1);
  // A count of zero empties the list.
  list->SetCount(0);
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(StdCtrlsBehaviour, ClickingAListItemSelectsItAndClicks) {
  TForm* form = ShownForm();
  auto* list = Make<TListBox>(form, 10, 10);
  for (const char* s : {"one", "two", "three"}) list->Items()->Add(s);
  list->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&Rec));
  list->OnDblClick.SetMethod(MakeMethod<&TCounter::DblClick>(&Rec));
  TRect r = list->ItemRect(1);
  // A positive height shows the window has laid out its rows.
  ASSERT_GT(r.Height(), 0);
  TPoint p{r.Left + 5, r.Top + r.Height() / 2};
  TestInput::Click(list, p);
  TestInput::Flush();
  EXPECT_EQ(list->ItemIndex(), 1);
  // The clicked point maps back to the same row.
  EXPECT_EQ(list->ItemAtPos(p, true), 1);
  EXPECT_GE(Rec.Clicks, 1);
  // A double-click on the same row fires OnDblClick once.
  TestInput::DoubleClick(list, mbLeft, p);
  TestInput::Flush();
  EXPECT_EQ(Rec.DblClicks, 1);
  // The selection survives the window.
  list->SetParent(nullptr);
  EXPECT_EQ(list->ItemIndex(), 1);
  delete list;
}

TEST_F(StdCtrlsBehaviour, ComboBoxTextAndIndexAgree) {
  TForm* form = ShownForm();
  // The default combo style takes free text.
  auto* combo = Make<TComboBox>(form, 10, 10);
  for (const char* s : {"red", "green", "blue"}) combo->Items()->Add(s);
  combo->OnChange.SetMethod(MakeMethod<&TCounter::Change>(&Rec));
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->Text(), "blue");
  // Text that matches no item is kept as typed.
  combo->SetText("free text");
  EXPECT_EQ(combo->Text(), "free text");
  // In a drop-down list the text must be an item: setting "green" selects index 1.
  combo->SetStyle(csDropDownList);
  combo->SetItemIndex(0);
  EXPECT_EQ(combo->Text(), "red");
  combo->SetText("green");
  EXPECT_EQ(combo->ItemIndex(), 1);
  // Deleting "red" moves "green" to 0; the text stays.
  combo->Items()->Delete(0);
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(combo->Text(), "green");
}

// Owner-drawn lists: fixed items are ItemHeight high, variable ones as
// high as OnMeasureItem says, in list boxes and combo boxes alike.
class TItemMeasurer : public TObject {
 public:
  // Height is 10 + index * 5: index 0 gives 10, 2 gives 20, 3 gives 25.
  void Measure(TWinControl*, Integer index, Integer& height) { height = 10 + index * 5; }
};

TEST_F(StdCtrlsBehaviour, OwnerDrawnItemsHaveTheHeightsAskedFor) {
  TForm* form = ShownForm();
  TItemMeasurer measurer;
  auto* combo = Make<TComboBox>(form, 10, 10);
  auto* list = Make<TListBox>(form, 10, 50);
  list->SetHeight(150);
  for (const char* s : {"a", "b", "c", "d"}) {
    combo->Items()->Add(s);
    list->Items()->Add(s);
  }
  // Set before the owner-drawn style, so every fixed item is 30 high.
  combo->SetItemHeight(30);
  combo->SetStyle(csOwnerDrawFixed);
  TestInput::Flush();
  // In the fixed style item 2 is as high as any other, 30.
  EXPECT_EQ(combo->Perform(CB_GETITEMHEIGHT, 2, 0), 30);
  combo->OnMeasureItem.SetMethod(MakeMethod<&TItemMeasurer::Measure>(&measurer));
  combo->SetStyle(csOwnerDrawVariable);
  TestInput::Flush();
  EXPECT_EQ(combo->Perform(CB_GETITEMHEIGHT, 0, 0), 10);
  // Item 3 is 10 + 3 * 5 = 25.
  EXPECT_EQ(combo->Perform(CB_GETITEMHEIGHT, 3, 0), 25);
  list->OnMeasureItem.SetMethod(MakeMethod<&TItemMeasurer::Measure>(&measurer));
  list->SetStyle(lbOwnerDrawVariable);
  TestInput::Flush();
  EXPECT_EQ(list->ItemRect(0).Height(), 10);
  EXPECT_EQ(list->ItemRect(2).Height(), 20);
  // Rows follow each other with no gap: item 2 starts where item 1 ends.
  EXPECT_EQ(list->ItemRect(2).Top, list->ItemRect(1).Bottom);
  // The measurer goes with this test.
  delete combo;
  delete list;
}

// ---- Labels, group boxes and panels -------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, ContainersPlaceAlignedChildrenInsideTheirFrames) {
  TForm* form = ShownForm();
  auto* panel = Make<TPanel>(form, 0, 0);
  panel->SetBounds(0, 0, 200, 100);
  panel->SetBevelInner(bvLowered);
  // A lowered inner bevel with the outer one gives 1 + 1 = 2.
  EXPECT_EQ(panel->BevelSize(), 2);
  panel->SetBorderWidth(3);
  // The border width of 3 adds to the bevels: 5.
  EXPECT_EQ(panel->BevelSize(), 5);
  // The frame does not shrink ClientRect; aligned children are placed inside it.
  EXPECT_EQ(panel->ClientRect(), Rect(0, 0, 200, 100));
  auto* inner = Make<TPanel>(panel, 0, 0);
  inner->SetAlign(alClient);
  // Outer bevel, border, inner bevel: 1 + 3 + 1 on each side.
  EXPECT_EQ(inner->BoundsRect(), Rect(5, 5, 195, 95));
  auto* group = Make<TGroupBox>(form, 0, 110);
  group->SetBounds(0, 110, 200, 100);
  auto* child = Make<TPanel>(group, 0, 0);
  child->SetAlign(alTop);
  // The caption pushes a top-aligned child down; only a thin frame is on the left.
  EXPECT_GT(child->Top(), 8);  // below the caption
  EXPECT_LT(child->Left(), 4);
}

TEST_F(StdCtrlsBehaviour, LabelAcceleratorFocusesItsControl) {
  TForm* form = ShownForm();
  auto* label = Make<TLabel>(form, 10, 10);
  auto* edit = Make<TEdit>(form, 10, 30);
  auto* other = Make<TEdit>(form, 10, 60);
  // The ampersand marks the accelerator and is left out of DisplayText.
  label->SetCaption("&Name");
  label->SetFocusControl(edit);
  EXPECT_EQ(label->DisplayText(), "Name");
  // Focus starts elsewhere, so the edit's focus can only come from the accelerator.
  other->SetFocus();
  TestInput::Flush();
  // The lower-case 'n' matches the "N" accelerator; 1 means the label handled it.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  TestInput::Flush();
  EXPECT_TRUE(edit->Focused());
  // Deleting the edit clears the label's FocusControl.
  delete edit;
  EXPECT_EQ(label->FocusControl(), nullptr);
}

// ---- The designer sees everything -----------------------------------------------------------------------------------
TEST_F(StdCtrlsBehaviour, DesignedControlsLeaveTheirInputToTheDesigner) {
  TForm* form = ShownForm();
  auto* button = Make<TButton>(form, 10, 10);
  auto* memo = Make<TMemo>(form, 10, 50);
  auto* list = Make<TListBox>(form, 200, 50);
  list->Items()->Add("item");
  button->OnClick.SetMethod(MakeMethod<&TCounter::Click>(&Rec));
  TGreedyDesigner designer(form);
  // The form is designing and the hook installed before any input.
  form->SetDesigning(true);
  form->SetDesigner(&designer);
  // Each component is marked designing too, not only the form.
  for (TComponent* c : form->ComponentList()) c->SetDesigning(true);
  TestInput::Click(button, {20, 10});
  TestInput::Click(memo, {40, 40});
  TestInput::Click(list, {20, 5});
  TestInput::Flush();
  // The button's OnClick never ran.
  EXPECT_EQ(Rec.Clicks, 0);
  EXPECT_TRUE(designer.Saw(button, WM_LBUTTONDOWN));
  // The memo's text area and the list's rows are inner widgets: their
  // clicks reach the designer as the control's, and do nothing else.
  EXPECT_TRUE(designer.Saw(memo, WM_LBUTTONDOWN));
  EXPECT_TRUE(designer.Saw(list, WM_LBUTTONDOWN));
  // The row click selected nothing.
  EXPECT_EQ(list->ItemIndex(), -1);
  // The hook is a local, so the form must not keep it after the test.
  form->SetDesigner(nullptr);
}

}  // namespace

// The designer actions: their enabled and checked states follow the current
// designer and its selection; executing runs the command on it. The target
// actions act on a focused edit control as the platform's edit actions do.
#include "DesignerFixture.h"
#include "commands/DesignerActions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdRegister.h"

namespace {

// Builds a designed form with a panel, two buttons and a button inside the panel, and activates
// the designer. It then puts one of each designer action into a private action list keyed by name,
// so tests compare sets of enabled names.
class ActionsTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Panel = Add<TDsnPanel>(Form, "Panel1", 200, 100, 150, 120);
    A = Add<TDsnButton>(Form, "A", 6, 40, 60, 20);
    B = Add<TDsnButton>(Form, "B", 2, 100, 50, 20);
    P1 = Add<TDsnButton>(Panel, "P1", 10, 10, 40, 20);
    // The form is shown and input flushed before Activate, so the designer starts on a visible
    // form.
    Form->Show();
    TestInput::Flush();
    Activate();
    // List has no owner. Each action is created with List as its owner, so deleting List in
    // TearDown frees them all.
    List = new TActionList(nullptr);
    // add names the action, joins it to List and records it under that name in Actions.
    auto add = [this](TCustomAction* a, const char* name) {
      a->SetName(name);
      a->SetActionList(List);
      Actions[name] = a;
    };
    add(new TdsnAlignToGrid(List), "AlignToGrid");
    add(new TdsnBringToFront(List), "BringToFront");
    add(new TdsnSendToBack(List), "SendToBack");
    add(new TdsnAlignmentDlg(List), "Align");
    add(new TdsnSizeDlg(List), "Size");
    add(new TdsnScale(List), "Scale");
    add(new TdsnTabOrderDlg(List), "TabOrder");
    add(new TdsnCreationOrderDlg(List), "CreationOrder");
    add(new TdsnFlipChildrenAll(List), "FlipAll");
    add(new TdsnFlipChildren(List), "Flip");
    add(new TdsnLockControls(List), "Lock");
    add(new TdsnTextEditMode(List), "TextEdit");
    add(new TdsnGroupControls(List), "Group");
    add(new TdsnUngroupControls(List), "Ungroup");
    add(new TdsnShowTabOrder(List), "ShowTabOrder");
    add(new TdsnRedo(List), "Redo");
  }
  void TearDown() override {
    delete List;
    DesignerTest::TearDown();
  }
  // An empty list clears the selection.
  void Select(std::initializer_list<TComponent*> items) {
    TDesignerSelections s;
    for (TComponent* c : items) s.Add(c);
    Designer->ReplaceSelection(s);
  }
  // The names of the enabled actions after an idle update.
  std::set<std::string> Enabled() {
    // UpdateActions runs every action's update, so the states read reflect the current designer
    // and its selection.
    List->UpdateActions();
    std::set<std::string> names;
    for (auto& [name, a] : Actions)
      if (a->GetEnabled()) names.insert(name);
    return names;
  }
  TDsnPanel* Panel = nullptr;
  TDsnButton *A = nullptr, *B = nullptr, *P1 = nullptr;
  TActionList* List = nullptr;
  std::map<std::string, TCustomAction*> Actions;
};

TEST_F(ActionsTest, EnablingFollowsTheSelection) {
  using S = std::set<std::string>;
  // The actions enabled whenever a designer is current, whatever is selected.
  const S always = {"Scale", "TabOrder", "CreationOrder", "FlipAll", "Flip", "Lock"};
  auto with = [&](S extra) {
    S s = always;
    s.insert(extra.begin(), extra.end());
    return s;
  };
  const S selection = {"AlignToGrid", "BringToFront", "SendToBack", "Align", "Size", "Ungroup"};
  Select({});
  // With nothing selected, ShowTabOrder joins the always set. With one button it drops out and the
  // selection-bound actions come in.
  EXPECT_EQ(Enabled(), with({"ShowTabOrder"})) << "nothing selected";
  Select({A});
  EXPECT_EQ(Enabled(), with(selection)) << "one button: no grouping, no badges";
  Select({Panel});
  S panel = with(selection);
  panel.insert("ShowTabOrder");
  EXPECT_EQ(Enabled(), panel) << "a panel holding controls";
  Select({A, B});
  S two = with(selection);
  // Group needs two selected controls, so only the A and B case enables it.
  two.insert("Group");
  EXPECT_EQ(Enabled(), two) << "two controls";
}

TEST_F(ActionsTest, WithoutADesignerEverythingIsDisabledAndDoesNothing) {
  // Deactivating the only designer leaves none current: every action disables, and Execute returns
  // false.
  Designer->SetActive(false);
  EXPECT_TRUE(Enabled().empty());
  EXPECT_FALSE(Actions["FlipAll"]->Execute());
}

TEST_F(ActionsTest, ExecutingRunsTheCommandOnTheCurrentDesigner) {
  Select({A, B});
  Actions["AlignToGrid"]->Execute();
  // From SetUp, A's Left goes from 6 to 8 and B's from 2 to 0.
  EXPECT_EQ(A->Left(), 8);
  EXPECT_EQ(B->Left(), 0);
  Actions["Group"]->Execute();
  // Picking one member of a group selects the whole group, so the size is 2. After Ungroup it is
  // 1.
  Designer->SelectSingle(A);
  EXPECT_EQ(Designer->Selection().size(), 2u) << "the group is selected together";
  Actions["Ungroup"]->Execute();
  Designer->SelectSingle(A);
  EXPECT_EQ(Designer->Selection().size(), 1u);
  Actions["Lock"]->Execute();
  EXPECT_TRUE(Designer->LockControls());
}

TEST_F(ActionsTest, CheckMarksFollowTheCurrentDesignerAcrossPages) {
  // A second designer, activated after the fixture's, becomes current, so Lock's check mark reads
  // its LockControls.
  auto* other = new TDsnForm(nullptr);
  other->SetName("Form2");
  other->Show();
  auto* second = new TzFormDesigner(nullptr);
  second->SetTarget(other);
  second->SetActive(true);
  second->SetLockControls(true);
  List->UpdateActions();
  EXPECT_TRUE(Actions["Lock"]->GetChecked()) << "the second page is current";
  DesignerManager()->SetCurrentDesigner(Designer);
  List->UpdateActions();
  EXPECT_FALSE(Actions["Lock"]->GetChecked());
  // The designer is deleted before the form it targets.
  delete second;
  delete other;
}

TEST_F(ActionsTest, EditTextStaysDisabledUntilTextEditorsExist) {
  EXPECT_EQ(Enabled().count("TextEdit"), 0u);
  // Availability is switched back off at the end, so later tests see it unavailable again.
  SetTextEditModeAvailable(true);
  EXPECT_EQ(Enabled().count("TextEdit"), 1u);
  Actions["TextEdit"]->Execute();
  EXPECT_TRUE(Designer->TextEditMode());
  List->UpdateActions();
  EXPECT_TRUE(Actions["TextEdit"]->GetChecked());
  SetTextEditModeAvailable(false);
}

TEST_F(ActionsTest, RedoFollowsTheDesignersRedoState) {
  // Compared with the designer's own CanRedo rather than a fixed answer.
  EXPECT_EQ(Enabled().count("Redo"), Designer->CanRedo() ? 1u : 0u);
}

TEST_F(ActionsTest, CopyWithTheFocusInAnEditCopiesItsText) {
  RegisterStandardControls();
  auto* host = new TForm(nullptr);
  host->SetBounds(0, 0, 200, 100);
  auto* edit = new TEdit(host);
  edit->SetParent(host);
  edit->SetText("value text");
  host->Show();
  TestInput::Flush();
  // The edit has the focus and its text selected, so the copy acts on the edit, not on the
  // designer's selection of A.
  edit->SetFocus();
  TestInput::Flush();
  edit->SelectAll();
  Select({A});
  // The clipboard is primed with other text, so a copy that did nothing would fail the check.
  Clipboard()->SetAsText("before");
  auto* copy = new TdsnCopy(List);
  copy->SetActionList(List);
  ASSERT_TRUE(copy->HandlesTarget(edit));
  copy->UpdateTarget(edit);
  EXPECT_TRUE(copy->GetEnabled());
  copy->ExecuteTarget(edit);
  EXPECT_EQ(Clipboard()->AsText(), "value text");
  delete host;
}

}  // namespace

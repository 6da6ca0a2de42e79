// Undo and redo by snapshots, copy, cut and paste through the clipboard
// (the designer's own format and form-file text), the paste offsets, and
// the rule that every command that changes the design is one undo step.
#include <functional>

#include "DesignerFixture.h"
#include "designer/FormFilesDesigner.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Clipbrd.h"

namespace {

// Stands in for an OnPopUndo handler and keeps the size of the stream it was given. The value -1
// means the handler never ran.
struct TPopRecorder : TObject {
  Int64 Size = -1;
  void Pop(TObject*, TStream* s) { Size = s->Size(); }
};

// The fixture's design puts Child1 and Label1 inside Panel1, which sits at (200, 100) with size
// 150 by 120. Button1 sits on the form itself. Add takes the parent, name, left, top, width and
// height.
class UndoClipboardTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Panel = Add<TDsnPanel>(Form, "Panel1", 200, 100, 150, 120);
    Button1 = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
    Child = Add<TDsnButton>(Panel, "Child1", 10, 10, 40, 20);
    Label = Add<TDsnLabel>(Panel, "Label1", 10, 60, 40, 15);
    Form->Show();
    TestInput::Flush();
    // Activation comes after the controls exist and the input queue is flushed. So the first
    // snapshot, the one UndoCount reports as 1, already holds all four controls at their start
    // bounds.
    Activate();
  }
  void TearDown() override {
    // The clipboard outlives the test, so a block copied here would otherwise reach the next
    // test's paste.
    Clipboard()->Clear();
    DesignerTest::TearDown();
  }
  // The list order becomes the selection order, which later tests read back by index.
  void Select(std::initializer_list<TPersistent*> items) {
    Designer->ReplaceSelection(TDesignerSelections(items));
  }
  // Returns nullptr when the entry at that index is not a control.
  TControl* Selected(std::size_t i = 0) const {
    return dynamic_cast<TControl*>(Designer->Selection().at(i));
  }
  // Gives the owned names in list order; comparing two calls shows whether a paste added or left
  // anything.
  std::vector<String> OwnedNames() const {
    std::vector<String> names;
    for (TComponent* c : Form->ComponentList()) names.push_back(c->Name());
    return names;
  }
  // The string is built from the byte range, so the zero bytes inside the block are kept rather
  // than ending it.
  String ClipboardBlock() const {
    std::vector<Byte> b = Clipboard()->GetBuffer(TzCustomFormDesigner::ComponentsClipboardFormat());
    return String(b.begin(), b.end());
  }

  TDsnPanel* Panel = nullptr;
  TDsnButton* Button1 = nullptr;
  TDsnButton* Child = nullptr;
  TDsnLabel* Label = nullptr;
};

TEST_F(UndoClipboardTest, UndoAndRedoWalkTheSnapshots) {
  EXPECT_EQ(Designer->UndoCount(), 1);
  EXPECT_FALSE(Designer->CanUndo()) << "only the state at activation";
  // Setting Left records nothing by itself. NotifyModified takes the second snapshot and
  // DeleteSelected the third.
  Button1->SetLeft(40);
  Designer->NotifyModified();
  Select({Child});
  Designer->DeleteSelected();
  EXPECT_EQ(Form->FindComponent("Child1"), nullptr);
  ASSERT_TRUE(Designer->CanUndo());

  // Undo rebuilds the components from the snapshot, so the old Child pointer is no use and the
  // control is looked up by name.
  Designer->ExecuteEditAction(eaUndo);
  auto* child = dynamic_cast<TControl*>(Form->FindComponent("Child1"));
  ASSERT_NE(child, nullptr) << "the deleted control is back";
  EXPECT_EQ(child->Parent(), Form->FindComponent("Panel1"));
  EXPECT_EQ(child->BoundsRect(), Bounds(10, 10, 40, 20));
  EXPECT_TRUE(Designer->CanRedo());
  Designer->ExecuteEditAction(eaUndo);
  // The second undo reaches the activation snapshot, where Button1 still had Left 10, and nothing
  // is left to undo.
  EXPECT_EQ(dynamic_cast<TControl*>(Form->FindComponent("Button1"))->Left(), 10);
  EXPECT_FALSE(Designer->CanUndo());

  Designer->ExecuteEditAction(eaRedo);
  EXPECT_EQ(dynamic_cast<TControl*>(Form->FindComponent("Button1"))->Left(), 40);
  Designer->ExecuteEditAction(eaRedo);
  EXPECT_EQ(Form->FindComponent("Child1"), nullptr);
  EXPECT_FALSE(Designer->CanRedo());
  // Redoing back to the newest snapshot does not clear the modified flag.
  EXPECT_TRUE(Designer->IsModified());
}

TEST_F(UndoClipboardTest, ANewChangeDiscardsTheRedoSnapshots) {
  // Three changes on top of the activation snapshot give four snapshots.
  for (Integer left : {20, 30, 40}) {
    dynamic_cast<TControl*>(Form->FindComponent("Button1"))->SetLeft(left);
    Designer->NotifyModified();
  }
  Designer->Undo();
  Designer->Undo();
  EXPECT_EQ(Designer->UndoCount(), 4);
  // UndoPosition counts the steps undone from the newest snapshot, so two undos give 2.
  EXPECT_EQ(Designer->UndoPosition(), 2);
  // Button1 is looked up again because the undos replaced the object.
  dynamic_cast<TControl*>(Form->FindComponent("Button1"))->SetTop(99);
  // The new change cuts the two undone snapshots and adds one, 4 - 2 + 1 = 3, and the position is
  // back at the newest.
  Designer->NotifyModified();
  EXPECT_EQ(Designer->UndoCount(), 3) << "the two undone snapshots are gone";
  EXPECT_EQ(Designer->UndoPosition(), 0);
  EXPECT_FALSE(Designer->CanRedo());
}

TEST_F(UndoClipboardTest, UndoKeepsTheSelectionByName) {
  Integer left = Button1->Left();
  Button1->SetLeft(50);
  Designer->NotifyModified();
  Select({Button1, Child});
  // The undo replaces both selected components, and the selection is rebuilt from their names in
  // the same order.
  Designer->Undo();
  std::vector<String> names;
  for (TComponent* c : Designer->Selection()) names.push_back(c->Name());
  EXPECT_EQ(names, (std::vector<String>{"Button1", "Child1"}));
  // The selected Button1 is the one read back from the snapshot.
  auto* restored = dynamic_cast<TControl*>(Designer->Selection()[0]);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Left(), left);
}

TEST_F(UndoClipboardTest, UndoBringsBackANonVisualComponentWithItsIcon) {
  // A non-visual component gets an icon at the given point. The restored timer is found later by
  // its generated name, DsnTimer1.
  auto* timer = static_cast<TDsnTimer*>(
      Designer->InsertNewComponent(TDsnTimer::StaticClass(), nullptr, 40, 150, 0, 0));
  ASSERT_NE(timer, nullptr);
  Designer->SelectSingle(timer);
  Designer->DeleteSelected();
  Designer->Undo();
  TComponent* back = Form->FindComponent("DsnTimer1");
  ASSERT_NE(back, nullptr);
  // The icon is rebuilt with the restored timer and keeps its place.
  TControl* icon = Designer->FindIcon(back);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->BoundsRect().TopLeft(), TPoint(40, 150));
}

TEST_F(UndoClipboardTest, OnPopUndoRestoresInstead) {
  TPopRecorder rec;
  // With a handler set, Undo hands the snapshot stream to it and does not restore the design
  // itself.
  Designer->OnPopUndo.SetMethod(MakeMethod<&TPopRecorder::Pop>(&rec));
  Button1->SetLeft(60);
  Designer->NotifyModified();
  Designer->Undo();
  // Matching sizes show that the handler got the stored snapshot stream.
  EXPECT_EQ(rec.Size, Designer->UndoSnapshot(1)->Size());
  // Since nothing was rebuilt, the old Button1 pointer is still valid and keeps the changed Left.
  EXPECT_EQ(Button1->Left(), 60) << "the handler did the restoring";
}

TEST_F(UndoClipboardTest, APanelAndItsChildAreCopiedOnce) {
  Select({Panel, Child, Button1});
  // Child1 leaves the selection because its parent Panel1 is selected too and is written together
  // with it.
  Designer->CopySelected();
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Panel, Button1}))
      << "the child leaves";
  String block = ClipboardBlock();
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(block.back(), '\0') << "the list-end marker";
  std::size_t signatures = 0;
  // Each top-level component in the block starts with its own signature, so the count equals the
  // number of written roots. Child1's data lies inside Panel1's.
  for (std::size_t at = block.find("TPF0"); at != String::npos; at = block.find("TPF0", at + 1))
    ++signatures;
  EXPECT_EQ(signatures, 2u) << "Panel1 (with Child1 inside) and Button1";
  String text = Clipboard()->AsText();
  // rfind with a start of 0 tests that the text begins with the panel's object line.
  EXPECT_EQ(text.rfind("object Panel1: TDsnPanel", 0), 0u) << text;
  // The two-space indent puts Child1 inside Panel1's object block.
  std::size_t childAt = text.find("  object Child1: TDsnButton");
  EXPECT_NE(childAt, String::npos);
  // Searching on from past the start of the first match shows there is no second copy.
  EXPECT_EQ(text.find("object Child1", childAt + 10), String::npos) << "written once";
  EXPECT_NE(text.find("object Button1: TDsnButton"), String::npos);
}

TEST_F(UndoClipboardTest, CopyingOnlyTheRootGivesAnEmptyBlock) {
  // With nothing selected, only the root is implied. The root itself is not copied, so the block
  // holds just the end marker.
  Designer->EmptySelection();
  Designer->CopySelected();
  EXPECT_EQ(ClipboardBlock(), String(1, '\0'));
  auto before = OwnedNames();
  // Pasting an empty block changes no owned component and records no snapshot.
  Designer->PasteComponents();
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Designer->UndoCount(), 1) << "nothing pasted, nothing recorded";
}

// Where a paste goes and where it lands: table of the selected entry before
// the paste, the expected parent and the expected bounds.
TEST_F(UndoClipboardTest, PasteGoesIntoTheSelectedContainer) {
  Select({Button1});
  Designer->CopySelected();
  struct Case {
    TControl* SelectedBefore;
    TWinControl* Parent;
    TRect Bounds;
  };
  // The three pastes of one copied Button1 land in Panel1 with offsets 0, 4 and 8, each paste into
  // the same parent stepping one further. The first paste into a parent other than the copy's
  // source starts at 0.
  for (const Case& c :
       {Case{Panel, Panel, Bounds(10, 10, 75, 25)},     // first paste into the panel: offset 0
        Case{Label, Panel, Bounds(14, 14, 75, 25)},     // a label's parent, the panel again
        Case{Child, Panel, Bounds(18, 18, 75, 25)}}) {  // a button that accepts no children
    // The selected control decides the target: a container takes the paste itself, and any other
    // control passes it to its parent.
    Select({c.SelectedBefore});
    Designer->PasteComponents();
    // After each paste the selection is just the new control.
    ASSERT_EQ(Designer->Selection().size(), 1u);
    EXPECT_EQ(Selected()->Parent(), c.Parent) << c.SelectedBefore->Name();
    EXPECT_EQ(Selected()->BoundsRect(), c.Bounds) << c.SelectedBefore->Name();
    EXPECT_NE(Selected()->Name(), "Button1") << "a fresh name";
  }
}

TEST_F(UndoClipboardTest, APasteAtTheRightEdgeIsPulledBack) {
  Child->SetBounds(123, 10, 25, 20);  // 2 pixels from the panel's right edge
  Select({Child});
  Designer->CopySelected();
  Designer->PasteComponents();  // offset 4: 124 + 25 > 150
  // The left is pulled back so the copy ends at the panel's client width, while the top still
  // takes the offset: 10 + 4 = 14.
  EXPECT_EQ(Selected()->BoundsRect(), Bounds(Panel->ClientWidth() - 25, 14, 25, 20));
}

TEST_F(UndoClipboardTest, ComponentsRefusedByOnCanInsertAreFreed) {
  Select({Button1, Panel});
  Designer->CopySelected();
  // The recorder answers false to every OnCanInsert query, refusing each pasted component.
  Rec.AnswerSet = true;
  Rec.Answer = false;
  Designer->OnCanInsert.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  auto before = OwnedNames();
  Designer->EmptySelection();
  Designer->PasteComponents();
  EXPECT_EQ(OwnedNames(), before) << "the panel goes with its children";
  // There are two entries, one for each of the two copied top-level components; the panel's
  // children bring no query of their own.
  EXPECT_EQ(Rec.Presets, (std::vector<bool>{true, true})) << "asked from the last to the first";
  EXPECT_TRUE(Designer->Selection().empty());
}

TEST_F(UndoClipboardTest, ReadOnlyPasteLeavesNothing) {
  Select({Button1, Panel});
  Designer->CopySelected();
  // In read-only mode the paste is refused as a whole: no component is added, the selection stays
  // and no snapshot is taken.
  Designer->SetReadOnly(true);
  auto before = OwnedNames();
  Designer->PasteComponents();
  EXPECT_EQ(OwnedNames(), before);
  EXPECT_EQ(Designer->Selection(), (std::vector<TComponent*>{Button1, Panel})) << "as it was";
  EXPECT_EQ(Designer->UndoCount(), 1);
}

// The worked sequence: one control, grid step 4.
TEST_F(UndoClipboardTest, PasteOffsetsFanOutAfterACopy) {
  Select({Button1});
  Designer->CopySelected();
  std::vector<TPoint> landed;
  // Each call selects a target, pastes, and keeps the top-left where the new control landed.
  auto paste = [&](TControl* into) {
    Select({into});
    Designer->PasteComponents();
    landed.push_back(Selected()->BoundsRect().TopLeft());
  };
  paste(Button1);  // the form: Button1 does not take children
  paste(Button1);
  paste(Panel);
  paste(Panel);
  // Into the form, Button1's own parent, the offset starts at 4 and grows: 10 + 4 = 14, then 10 +
  // 8 = 18. Panel1 is a new parent, so there it starts at 0 (10) and then steps to 4 (14).
  EXPECT_EQ(landed, (std::vector<TPoint>{{14, 14}, {18, 18}, {10, 10}, {14, 14}}));
}

TEST_F(UndoClipboardTest, PasteOffsetsAfterACutStartAtTheFormerPlace) {
  Select({Button1});
  // Cutting deletes Button1 and marks the paste info as coming from a cut.
  Designer->CutSelected();
  EXPECT_EQ(Form->FindComponent("Button1"), nullptr);
  EXPECT_TRUE(Designer->PasteInfo().Cut());
  // After a cut, the first paste takes offset 0 and the old name, since both the place and the
  // name are free. Later pastes step on by 4.
  Designer->PasteComponents();
  EXPECT_EQ(Selected()->Name(), "Button1") << "the name is free again";
  EXPECT_EQ(Selected()->BoundsRect().TopLeft(), TPoint(10, 10));
  Designer->EmptySelection();
  Designer->PasteComponents();
  EXPECT_EQ(Selected()->BoundsRect().TopLeft(), TPoint(14, 14));
}

TEST_F(UndoClipboardTest, ThreeCopiedControlsStepTwelvePixels) {
  auto* b2 = Add<TDsnButton>(Form, "Button2", 10, 50, 75, 25);
  auto* b3 = Add<TDsnButton>(Form, "Button3", 10, 90, 75, 25);
  // The offset is the grid step of 4 times the number of copied controls: 3 × 4 = 12, so 10 + 12 =
  // 22 and 90 + 12 = 102.
  Select({Button1, b2, b3});
  Designer->CopySelected();
  Designer->PasteComponents();  // into the form (the primary's parent): offset 12
  ASSERT_EQ(Designer->Selection().size(), 3u);
  EXPECT_EQ(Selected(0)->BoundsRect().TopLeft(), TPoint(22, 22));
  EXPECT_EQ(Selected(2)->BoundsRect().TopLeft(), TPoint(22, 102));
  // The second paste steps another 12 from the source position: 10 + 24 = 34.
  Designer->PasteComponents();
  EXPECT_EQ(Selected(0)->BoundsRect().TopLeft(), TPoint(34, 34));
}

TEST_F(UndoClipboardTest, APasteIsOneUndoStep) {
  // Writes the form as text, so the whole design can be compared before and after.
  auto formText = [this] {
    TMemoryStream stream;
    WriteFormToStream(stream, Form, true, nullptr);
    return String(static_cast<const char*>(stream.Memory()),
                  static_cast<std::size_t>(stream.Size()));
  };
  String before = formText();
  Select({Panel});
  Designer->CopySelected();
  Designer->EmptySelection();
  // Panel1's name is taken, so the copy is named DsnPanel1. The paste, with all of the panel's
  // children, is a single snapshot.
  Designer->PasteComponents();
  EXPECT_EQ(Designer->UndoCount(), 2);
  EXPECT_NE(Form->FindComponent("DsnPanel1"), nullptr);
  Designer->Undo();
  EXPECT_EQ(Form->FindComponent("DsnPanel1"), nullptr);
  // Comparing the full text checks that the undo left every property as before, not just that the
  // copy is gone.
  EXPECT_EQ(formText(), before) << "the design is as it was";
}

TEST_F(UndoClipboardTest, FormTextFromAnotherProgramIsPasted) {
  // The text has a leading newline and indentation, a nested Inner, and a top-level Button1 whose
  // name is already taken.
  Clipboard()->SetAsText(
      "\n  object Extra: TDsnPanel\n    Left = 30\n    Top = 40\n    Width = 50\n    Height = 30\n"
      "    object Inner: TDsnButton\n      Left = 2\n      Top = 3\n      Width = 20\n      Height "
      "= 10\n    end\n"
      "  end\nobject Button1: TDsnButton\n  Left = 5\n  Top = 200\n  Width = 10\n  Height = "
      "10\nend\n");
  // Form text on the clipboard is enough to enable Paste, with no block in the designer's own
  // format.
  EXPECT_TRUE(Designer->QueryEditState().Contains(esCanPaste)) << "text enables Paste";
  Designer->EmptySelection();
  Designer->PasteComponents();
  ASSERT_EQ(Designer->Selection().size(), 2u);
  EXPECT_EQ(Selected(0)->Name(), "Extra");
  // The bounds come from the text as written, with no paste offset.
  EXPECT_EQ(Selected(0)->BoundsRect(), Bounds(30, 40, 50, 30));
  // A taken name is replaced with a fresh one, while Inner keeps its name.
  EXPECT_EQ(Selected(1)->Name(), "DsnButton1") << "Button1 is taken";
  EXPECT_NE(Form->FindComponent("Inner"), nullptr);
  EXPECT_EQ(Designer->UndoCount(), 2);
}

TEST_F(UndoClipboardTest, TextThatIsNoFormFragmentAddsNothing) {
  // The four texts are plain words, a property with no value, an unknown class after a valid
  // object, and a string where a number belongs. Each is refused whole, so even the valid first
  // object of the third is not added.
  for (const String& text :
       {String("just some words"), String("object A: TDsnButton\n  Left = \nend"),
        String("object A: TDsnButton\nend\nobject B: TNoSuchClass\nend\n"),
        String("object A: TDsnPanel\n  object B: TDsnButton\n    Left = 'text'\n  end\nend\n")}) {
    Clipboard()->SetAsText(text);
    auto before = OwnedNames();
    // The error message box is answered with OK from the queue, and its text is then checked in
    // the log.
    ModalSeam::QueueResult(mrOk);
    Designer->PasteComponents();
    EXPECT_EQ(OwnedNames(), before) << text;
    ASSERT_FALSE(ModalSeam::Log().empty());
    EXPECT_NE(ModalSeam::Log().back().Text.find("not a part of a form file"), String::npos);
    EXPECT_EQ(Designer->UndoCount(), 1);
  }
}

// Every command that changes the design records exactly one snapshot.
TEST_F(UndoClipboardTest, EveryDesignChangeIsOneUndoStep) {
  // With room for 100 snapshots, the nine steps stay under the limit, so each step shows as a rise
  // of one.
  Designer->SetUndoLimit(100);
  TMemoryStream mergeSource;
  {
    TDsnForm other(nullptr);
    other.SetName("Other");
    auto* extra = new TDsnButton(&other);
    extra->SetName("Merged1");
    extra->SetParent(&other);
    WriteFormToStream(mergeSource, &other, true, nullptr);
  }
  struct Step {
    const char* Name;
    std::function<void()> Run;
  };
  // The steps run in order and share state. The key and mouse steps act on the Button1 the move
  // step selected, copy and paste copy it, and cut removes the pasted copy that the paste left
  // selected.
  const std::vector<Step> steps = {
      {"insert",
       [&] { Designer->InsertNewComponent(TDsnButton::StaticClass(), Form, 300, 20, 30, 20); }},
      {"insert by mouse",
       [&] {
         DesignerManager()->SetArmedClass(TDsnButton::StaticClass());
         // Arming a class and then clicking places a new button at that point.
         Mouse(Form, WM_LBUTTONDOWN, {300, 200}, MK_LBUTTON);
         Mouse(Form, WM_LBUTTONUP, {300, 200}, 0);
       }},
      {"move by keys",
       [&] {
         Select({Button1});
         TestInput::KeyDown(Form, VK_RIGHT, TShiftState{ssCtrl});
       }},
      {"size by keys", [&] { TestInput::KeyDown(Form, VK_DOWN, TShiftState{ssShift}); }},
      {"move by mouse",
       [&] {
         Mouse(Form, WM_LBUTTONDOWN, {20, 20}, MK_LBUTTON);
         // The drag starts at (20, 20), inside Button1's bounds, and moves it by the mouse delta.
         Mouse(Form, WM_MOUSEMOVE, {40, 44}, MK_LBUTTON);
         Mouse(Form, WM_LBUTTONUP, {40, 44}, 0);
       }},
      {"copy and paste",
       [&] {
         Designer->CopySelected();
         Designer->PasteComponents();
       }},
      {"cut", [&] { Designer->CutSelected(); }},
      {"delete",
       [&] {
         Select({Child});
         Designer->DeleteSelected();
       }},
      {"merge",
       [&] {
         // The stream is rewound because the write left its position at the end.
         mergeSource.SetPosition(0);
         MergeStreamIntoDesigner(mergeSource, Designer, {});
       }},
  };
  for (const Step& step : steps) {
    Integer before = Designer->UndoCount();
    step.Run();
    // Flush runs any input still queued before the count is read.
    TestInput::Flush();
    EXPECT_EQ(Designer->UndoCount(), before + 1) << step.Name;
  }
  EXPECT_NE(Form->FindComponent("Merged1"), nullptr);
  // Keys that change nothing record nothing.
  Designer->EmptySelection();
  Integer before = Designer->UndoCount();
  // With nothing selected, the move key changes nothing and records no snapshot.
  TestInput::KeyDown(Form, VK_RIGHT, TShiftState{ssCtrl});
  EXPECT_EQ(Designer->UndoCount(), before) << "nothing selected to move";
}

}  // namespace

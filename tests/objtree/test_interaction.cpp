// The tree driven as a user drives it: clicks select in the designer, the
// designer's selection selects nodes, drags re-parent controls and reorder
// collection items (one undo step each), refused drops show the no-drop
// cursor, and the context menu offers the edit actions and verbs.
#include "ObjTreeFixture.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timers.h"

// Every drag test starts from Panel1 holding Button2, a 300-wide Button1 outside it, a label, and
// a status bar with three panels. All are fully expanded so every node can be clicked.
class ObjTreeDragTest : public ObjTreeTest {
 protected:
  void SetUp() override {
    ObjTreeTest::SetUp();
    Panel = Add<TPanel>(Form, "Panel1", 10, 10, 200, 120);
    Inner = Add<TButton>(Panel, "Button2", 10, 10, 75, 25);
    Wide = Add<TButton>(Form, "Button1", 50, 150, 300, 25);
    Label = Add<TLabel>(Form, "Label1", 250, 200, 60, 15);
    Bar = Add<TStatusBar>(Form, "StatusBar1", 0, 270, 400, 20);
    // These show as "0 - Ready", "1 - Mode" and "2 - Line", the captions the tests look up by
    // text.
    for (const char* text : {"Ready", "Mode", "Line"}) Bar->Panels()->Add()->SetText(text);
    Activate();
    Tree->FullExpand();
    TestInput::Flush();
  }
  TPanel* Panel = nullptr;
  TButton* Inner = nullptr;
  TButton* Wide = nullptr;
  TLabel* Label = nullptr;
  TStatusBar* Bar = nullptr;
};

TEST_F(ObjTreeDragTest, ClickingNodesSelectsTheirComponentsInTheDesigner) {
  ClickNode(NodeOf(Wide));
  EXPECT_EQ(Selection(), (std::vector<TComponent*>{Wide}));
  // With Ctrl the label is added after Button1 instead of replacing it.
  ClickNode(NodeOf(Label), TShiftState{ssCtrl});
  EXPECT_EQ(Selection(), (std::vector<TComponent*>{Wide, Label}));
  EXPECT_EQ(Tree->SelectionCount(), 2);
  // A collection node selects the collection object.
  ClickNode(NodeByText("Panels"));
  // The collection is read from the secondary selection rather than from Selection().
  ASSERT_EQ(Designer->SecondarySelection().size(), 1u);
  EXPECT_EQ(Designer->SecondarySelection()[0], Bar->Panels());
}

TEST_F(ObjTreeDragTest, TheDesignersSelectionSelectsTheNodes) {
  Designer->SelectSingle(Inner);
  EXPECT_EQ(Tree->Selected(), NodeOf(Inner));
  EXPECT_EQ(Tree->SelectionCount(), 1);
  // Replacing the selection must also unselect Button2's node, not only select the two new ones.
  Designer->ReplaceSelection({Panel, Label});
  ASSERT_EQ(Tree->SelectionCount(), 2);
  EXPECT_TRUE(NodeOf(Panel)->Selected());
  EXPECT_TRUE(NodeOf(Label)->Selected());
  EXPECT_FALSE(NodeOf(Inner)->Selected());
}

TEST_F(ObjTreeDragTest, DraggingAControlOntoAPanelMovesItInsideAsOneUndoStep) {
  Integer snapshots = Designer->UndoCount();
  // Clearing the flag first makes the later IsModified check show that the drop itself set it.
  Designer->SetModified(false);
  TCursor cursor = DragNode(NodeOf(Wide), NodeOf(Panel));
  EXPECT_EQ(cursor, crDrag);
  EXPECT_EQ(Wide->Parent(), Panel);
  // 300 wide in a client 200 wide: it ends at the left edge minus 100.
  EXPECT_EQ(Wide->Left(), Panel->ClientWidth() - 300);
  EXPECT_EQ(Wide->Left(), -100);
  EXPECT_EQ(Wide->Top(), Panel->ClientHeight() - 25);
  EXPECT_EQ(Wide->Width(), 300);
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1);
  EXPECT_TRUE(Designer->IsModified());
  // The moved control becomes the sole selection.
  EXPECT_EQ(Selection(), (std::vector<TComponent*>{Wide}));
  Settle();
  // Node parents change only after the posted refresh, so Settle comes before this check.
  EXPECT_EQ(NodeOf(Wide)->Parent(), NodeOf(Panel));
  EXPECT_EQ(Tree->Selected(), NodeOf(Wide));
}

TEST_F(ObjTreeDragTest, UndoAndRedoOfADragAreFollowedByTheTree) {
  DragNode(NodeOf(Wide), NodeOf(Panel));
  Settle();
  // Undo reads the form anew: the components are new objects, found by name.
  auto named = [this](const char* name) { return Form->FindComponent(name); };
  // After Undo the pointers Wide, Panel and Inner are no longer used; every lookup goes by name.
  Designer->Undo();
  Settle();
  ASSERT_NE(named("Button1"), nullptr);
  EXPECT_EQ(dynamic_cast<TControl*>(named("Button1"))->Parent(), Form);
  ASSERT_NE(NodeOf(named("Button1")), nullptr);
  EXPECT_EQ(NodeOf(named("Button1"))->Parent(), NodeOf(Form));
  EXPECT_EQ(NodeOf(named("Button2"))->Parent(), NodeOf(named("Panel1")));
  Designer->Redo();
  Settle();
  EXPECT_EQ(NodeOf(named("Button1"))->Parent(), NodeOf(named("Panel1")));
  EXPECT_NE(NodeByText("Panels"), nullptr) << "the status bar's collection node is back";
}

TEST_F(ObjTreeDragTest, DroppingOnTheOwnParentChangesNothing) {
  Integer snapshots = Designer->UndoCount();
  Designer->SetModified(false);
  DragNode(NodeOf(Inner), NodeOf(Panel));
  EXPECT_EQ(Inner->Parent(), Panel);
  EXPECT_EQ(Inner->Left(), 10);
  // A drop onto the parent the control already has records no undo step and leaves the form
  // unmodified, so Left keeps its 10.
  EXPECT_EQ(Designer->UndoCount(), snapshots);
  EXPECT_FALSE(Designer->IsModified());
}

TEST_F(ObjTreeDragTest, RefusedDropsShowTheNoDropCursorAndChangeNothing) {
  Integer snapshots = Designer->UndoCount();
  struct Case {
    const char* what;
    TTreeNode* from;
    TTreeNode* to;
  };
  // Nodes are looked up before any drag. Each refused drop is expected to change nothing, so later
  // cases can reuse these pointers.
  const Case cases[] = {
      {"a control onto a control that takes no controls", NodeOf(Inner), NodeOf(Label)},
      {"a container into its own child", NodeOf(Panel), NodeOf(Inner)},
      {"a control onto a collection", NodeOf(Inner), NodeByText("Panels")},
      {"a collection item onto a control", NodeByText("0 - Ready"), NodeOf(Panel)},
  };
  // Every case checks the same parents and undo count, so a drop that went through is caught at
  // the case that made it.
  for (const Case& c : cases) {
    EXPECT_EQ(DragNode(c.from, c.to), crNoDrop) << c.what;
    EXPECT_EQ(Inner->Parent(), Panel) << c.what;
    EXPECT_EQ(Panel->Parent(), Form) << c.what;
    EXPECT_EQ(Designer->UndoCount(), snapshots) << c.what;
  }
}

TEST_F(ObjTreeDragTest, DraggingAStatusPanelOntoTheFirstMakesItTheFirst) {
  Integer snapshots = Designer->UndoCount();
  // Dropping index 2 on index 0 inserts it there and shifts the rest down, giving Line, Ready,
  // Mode.
  TCursor cursor = DragNode(NodeByText("2 - Line"), NodeByText("0 - Ready"));
  EXPECT_EQ(cursor, crDrag);
  EXPECT_EQ(Bar->Panels()->Items(0)->DisplayName(), "Line");
  EXPECT_EQ(Bar->Panels()->Items(1)->DisplayName(), "Ready");
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1);
  Settle();
  TTreeNode* panels = NodeByText("Panels");
  ASSERT_NE(panels, nullptr);
  ASSERT_EQ(panels->Count(), 3);
  // The index prefixes in the captions are renumbered only by the refresh.
  EXPECT_EQ(panels->Item(0)->Text(), "0 - Line");
  EXPECT_EQ(panels->Item(1)->Text(), "1 - Ready");
  EXPECT_EQ(panels->Item(2)->Text(), "2 - Mode");
}

TEST_F(ObjTreeDragTest, CollectionItemsMoveUpAndDownAndTheCollectionAddsItems) {
  ClickNode(NodeByText("1 - Mode"));
  EXPECT_TRUE(Tree->CanMove(true));
  EXPECT_TRUE(Tree->CanMove(false));
  // Move(true) shifts "1 - Mode" toward index 0.
  Tree->Move(true);
  EXPECT_EQ(Bar->Panels()->Items(0)->DisplayName(), "Mode");
  Settle();
  ClickNode(NodeByText("Panels"));
  ASSERT_EQ(Tree->VerbCount(), 1);
  EXPECT_EQ(Tree->Verb(0), "Add item");
  // The one verb adds a fourth panel. Having no text, it is captioned by its class name, "3 -
  // TStatusPanel".
  Tree->ExecuteVerb(0);
  EXPECT_EQ(Bar->Panels()->Count(), 4);
  Settle();
  EXPECT_EQ(NodeByText("Panels")->Count(), 4);
  EXPECT_EQ(Tree->Selected(), NodeByText("3 - TStatusPanel")) << "the added item is selected";
  for (TTreeNode* node : {NodeOf(Wide), NodeByText("Panels")}) {
    ClickNode(node);
    EXPECT_FALSE(Tree->CanMove(true)) << "controls and collections do not move";
    EXPECT_FALSE(Tree->CanMove(false));
  }
}

TEST_F(ObjTreeDragTest, TheFramesContextMenuHasTheEditActionsAndTheNodesVerbs) {
  // The plain tree and its host are replaced by a host holding the object tree frame. Tree is
  // pointed at the frame's tree so the helpers drive it. The designer is still active from SetUp.
  delete Host;
  Host = new TForm(nullptr);
  Host->SetBounds(20, 20, 320, 560);
  auto* frame = new TObjectTreeFrame(Host);
  frame->SetParent(Host);
  frame->SetAlign(alClient);
  Tree = frame->ObjectTree();
  Host->Show();
  Settle();
  Tree->FullExpand();
  ClickNode(NodeByText("Panels"));
  EXPECT_TRUE(frame->AddButton->Enabled());
  // The queued answer picks Edit/Select All when the popup opens, so showing the menu does not
  // wait for input; the log gets one entry.
  ModalSeam::QueueMenuItem("Edit/Select All");
  TPoint p = Tree->ClientToScreen(CenterOf(NodeByText("Panels")));
  // The message carries the node's screen point, as a right click would.
  Tree->Perform(WM_CONTEXTMENU, 0, PointToLParam(p));
  ASSERT_EQ(ModalSeam::Log().size(), 1u);
  TMenuItem* items = frame->PopupMenu->Items();
  // Verbs come first, then a separator, then the Edit submenu.
  ASSERT_GE(items->Count(), 3);
  EXPECT_EQ(items->Items(0)->Caption(), "Add item");
  EXPECT_EQ(items->Items(1)->Caption(), "-");
  EXPECT_EQ(items->Items(2)->Caption(), "Edit");
  EXPECT_GE(Selection().size(), 5u) << "Select All ran through the designer";
  // Without a document the menu does not open.
  Designer->SetActive(false);
  ModalSeam::Clear();
  // With the designer inactive, the same message shows no menu.
  Tree->Perform(WM_CONTEXTMENU, 0, PointToLParam(p));
  EXPECT_TRUE(ModalSeam::Log().empty());
}

/*
 * Builds the world each object tree test runs in, and tears it down afterwards. SetUp registers
 * the program and clears queued modal answers. It then makes a host form holding a client-aligned,
 * unsorted, auto-dragging tree, plus a designed form named Form1 and a designer not yet attached
 * to it. Tests add components to Form and then call Activate. Activate binds the designer and,
 * through Settle, waits for the tree's posted refresh. The read helpers walk every node in tree
 * order, and the mouse helpers press inside a node's text.
 */
#include "ObjTreeFixture.h"

void ObjTreeTest::SetUp() {
  Application->Initialize();
  RegisterDesignerProgram();
  ModalSeam::Clear();
  Host = new TForm(nullptr);
  Host->SetBounds(20, 20, 320, 560);
  Tree = new TDesignerObjTree(Host);
  Tree->SetParent(Host);
  Tree->SetAlign(alClient);
  Tree->SetSortType(stNone);
  Tree->SetDragMode(dmAutomatic);
  Tree->SetIndent(19);
  Form = new TForm(nullptr);
  Form->SetName("Form1");
  Form->SetBounds(400, 100, 400, 300);
  Designer = new TzFormDesigner(nullptr);
}

void ObjTreeTest::TearDown() {
  // The designer goes first, while the form it targets still exists.
  delete Designer;
  delete Form;
  delete Host;
  TestInput::Flush();
  ModalSeam::Clear();
}

void ObjTreeTest::Activate() {
  Host->Show();
  Designer->SetTarget(Form);
  Designer->SetActive(true);
  Settle();
}

void ObjTreeTest::Settle() {
  TestInput::Flush();
  // Flushing first lets queued messages post the refresh before polling starts. A failed ASSERT
  // here returns only from Settle, not from the calling test.
  ASSERT_TRUE(TestInput::RunUntil([this] { return !Tree->RefreshPending(); }, 3000));
  TestInput::Flush();
}

String ObjTreeTest::Outline() const {
  String text;
  for (TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
    text += String(static_cast<std::size_t>(2 * n->Level()), ' ') + n->Text() + "\n";
  return text;
}

TTreeNode* ObjTreeTest::NodeOf(TPersistent* item) const {
  TRootSprig* root = Tree->RootSprig();
  TSprig* sprig = root ? root->Find(item, true) : nullptr;
  return sprig ? sprig->TreeNode() : nullptr;
}

TTreeNode* ObjTreeTest::NodeByText(const String& text) const {
  for (TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
    if (n->Text() == text) return n;
  return nullptr;
}

TPoint ObjTreeTest::CenterOf(TTreeNode* node) const {
  node->MakeVisible();
  TestInput::Flush();
  TRect r = node->DisplayRect(true);
  // The point is 24 pixels into the text and halfway down: a rectangle from 40 to 58 gives y 49.
  return {r.Left + 24, (r.Top + r.Bottom) / 2};
}

void ObjTreeTest::ClickNode(TTreeNode* node, TShiftState shift) {
  TPoint p = CenterOf(node);
  TestInput::MouseDown(Tree, mbLeft, p, shift);
  TestInput::MouseUp(Tree, mbLeft, p, shift);
  TestInput::Flush();
}

TCursor ObjTreeTest::DragNode(TTreeNode* from, TTreeNode* to) {
  TPoint a = CenterOf(from);
  TPoint b = CenterOf(to);
  TestInput::MouseDown(Tree, mbLeft, a);
  // The small move leaves the press point first, and the extra pixel on the target gives one more
  // move there before the cursor is read; the release ends the drag.
  TestInput::MouseMove(Tree, {a.X + 8, a.Y + 8});
  TestInput::MouseMove(Tree, b);
  TestInput::MouseMove(Tree, {b.X + 1, b.Y});
  TCursor cursor = TDragManager::Cursor();
  TestInput::MouseUp(Tree, mbLeft, {b.X + 1, b.Y});
  TestInput::Flush();
  return cursor;
}

// Tree views: the node collection with the binary node data of form files,
// navigation, selection and expansion through the native widget, sorting
// and in-place editing.
#include "test_comctrls_support.h"

#include "platform/rtl/Streams.h"

namespace {

// Two top-level nodes: "Root" (images 0/0) with the child "Child" (images
// 1/2), and "Größe" (images 3/3, state image 0); Windows-1252 texts.
const char* kTreeObjects =
    "  object TreeView1: TTreeView\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 201\n"
    "    Height = 210\n"
    "    HideSelection = False\n"
    "    Images = ImageList1\n"
    "    Indent = 19\n"
    "    ReadOnly = True\n"
    "    ShowButtons = False\n"
    "    ShowLines = False\n"
    "    TabOrder = 0\n"
    "    OnCollapsing = TreeView1Collapsing\n"
    "    OnCreateNodeClass = TreeView1CreateNodeClass\n"
    "    OnKeyPress = TreeView1KeyPress\n"
    "    Items.Data = {\n"
    "      020000001D0000000000000000000000FFFFFFFFFFFFFFFF0000000001000000\n"
    "      04526F6F741E0000000100000002000000FFFFFFFFFFFFFFFF00000000000000\n"
    "      00054368696C641E000000030000000300000000000000FFFFFFFF0000000000\n"
    "      000000054772F6DF65}\n"
    "  end\n"
    "  object ImageList1: TImageList\n"
    "    Left = 240\n"
    "    Top = 16\n"
    "  end\n";

// The binary Items.Data block must be written back exactly as it was read, together with the rest
// of the form text.
TEST_F(StdCtrlsTest, TreeViewNodeDataRoundTrips) { ExpectRoundTrip(FormText(kTreeObjects)); }

TEST_F(ComCtrlsTest, TreeNodeDataReadsIntoNodes) {
  auto read = ReadFormText(FormText(kTreeObjects));
  ASSERT_TRUE(read->Errors.empty());
  auto* tv = dynamic_cast<TTreeView*>(read->Form()->FindComponent("TreeView1"));
  ASSERT_NE(tv, nullptr);
  TTreeNodes* items = tv->Items();
  // Count counts nodes at every depth, here three, while RootCount counts only the two top-level
  // nodes.
  ASSERT_EQ(items->Count(), 3);
  ASSERT_EQ(items->RootCount(), 2);
  TTreeNode* root = items->Root(0);
  EXPECT_EQ(root->Text(), "Root");
  EXPECT_EQ(root->StateIndex(), -1);
  ASSERT_EQ(root->Count(), 1);
  TTreeNode* child = root->Item(0);
  EXPECT_EQ(child->Text(), "Child");
  EXPECT_EQ(child->ImageIndex(), 1);
  EXPECT_EQ(child->SelectedIndex(), 2);
  EXPECT_EQ(child->Parent(), root);
  EXPECT_EQ(child->Level(), 1);
  // AbsoluteIndex is the position in depth-first order: Root 0, Child 1, Größe 2. This matches
  // Item(2) being the second root.
  EXPECT_EQ(child->AbsoluteIndex(), 1);
  TTreeNode* second = items->Root(1);
  EXPECT_EQ(second->Text(), "Größe") << "Windows-1252 text becomes UTF-8";
  EXPECT_EQ(second->StateIndex(), 0);
  EXPECT_EQ(items->Item(2), second);
  // GetNext walks depth-first across levels, from a parent into its child and on to the next root.
  // GetPrev walks the same order backwards.
  EXPECT_EQ(root->GetNext(), child);
  EXPECT_EQ(child->GetNext(), second);
  EXPECT_EQ(second->GetPrev(), child);
  EXPECT_EQ(tv->Indent(), 19);
  EXPECT_FALSE(tv->ShowButtons());
}

TEST_F(ComCtrlsTest, NodesWrittenInCodeStreamAsThePlatformDoes) {
  auto* tv = Make<TTreeView>();
  TTreeNode* a = tv->Items()->Add(nullptr, "Root");
  TTreeNode* c = tv->Items()->AddChild(a, "Child");
  c->SetImageIndex(1);
  c->SetSelectedIndex(2);
  // Add(a, ...) adds a sibling of a, not a child, so the tree has two roots and can match the form
  // file's bytes.
  TTreeNode* b = tv->Items()->Add(a, "Größe");
  b->SetImageIndex(3);
  b->SetSelectedIndex(3);
  b->SetStateIndex(0);
  TMemoryStream m;
  tv->Items()->WriteData(m);
  // The same bytes as the form file above.
  const char* hex =
      "020000001D0000000000000000000000FFFFFFFFFFFFFFFF000000000100000004526F6F741E0000000100000002000000FFFFFFFF"
      "FFFFFFFF0000000000000000054368696C641E000000030000000300000000000000FFFFFFFF0000000000000000054772F6DF65";
  String got;
  const auto* bytes = static_cast<const unsigned char*>(m.Memory());
  // Each byte becomes two uppercase hex digits, high nibble first, so the string can be compared
  // with the form file's hex joined without its line breaks.
  for (Int64 i = 0; i < m.Size(); ++i) {
    static const char* digits = "0123456789ABCDEF";
    got += digits[bytes[i] >> 4];
    got += digits[bytes[i] & 15];
  }
  EXPECT_EQ(got, hex);
  // Read back into another view: the same tree.
  auto* other = Make<TTreeView>();
  // WriteData leaves the position at the end of the stream, so it is rewound before reading.
  m.SetPosition(0);
  other->Items()->ReadData(m);
  ASSERT_EQ(other->Items()->Count(), 3);
  EXPECT_EQ(other->Items()->Item(1)->Text(), "Child");
  // Characters Windows-1252 lacks are written as '?'.
  a->SetText("\xE2\x82\xAC and \xE4\xB8\xAD");
  TMemoryStream m2;
  tv->Items()->WriteData(m2);
  m2.SetPosition(0);
  other->Items()->ReadData(m2);
  EXPECT_EQ(other->Items()->Root(0)->Text(), "\xE2\x82\xAC and ?") << "the euro sign is in the code page";
}

TEST_F(ComCtrlsTest, NewerWideNodeDataReads) {
  // One node "Ab" in the wide form: length byte 2, then UTF-16 characters.
  std::vector<unsigned char> data = {1, 0, 0, 0, 29, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 2, 'A', 0, 'b', 0};
  TMemoryStream m;
  m.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
  m.SetPosition(0);
  auto* tv = Make<TTreeView>();
  // This reads the data through ReadNodeData, not ReadData, and the image and selected indexes of
  // the one node are checked along with its text.
  tv->Items()->ReadNodeData(m);
  ASSERT_EQ(tv->Items()->Count(), 1);
  EXPECT_EQ(tv->Items()->Root(0)->Text(), "Ab");
  EXPECT_EQ(tv->Items()->Root(0)->ImageIndex(), 5);
  EXPECT_EQ(tv->Items()->Root(0)->SelectedIndex(), 6);
  // A truncated record is a read error, not a crash.
  TMemoryStream bad;
  // Only the first 20 bytes are kept, so the record is cut off partway and the read must throw
  // Exception.
  bad.WriteBuffer(data.data(), 20);
  bad.SetPosition(0);
  EXPECT_THROW(tv->Items()->ReadNodeData(bad), Exception);
}

// The recorder is shared by the tests below. Log keeps the events in the order they arrive, the
// two Allow flags answer OnChanging and OnExpanding, and Edited appends '!' to the new text.
struct TTreeRecorder : TObject {
  std::vector<String> Log;
  bool AllowChange = true;
  bool AllowExpand = true;
  void Change(TObject*, TTreeNode* n) { Log.push_back("change " + (n ? n->Text() : String("-"))); }
  // Changing only answers; it does not log, so Log.back() still shows the last real change.
  void Changing(TObject*, TTreeNode* n, bool& allow) { allow = AllowChange; }
  void Expanding(TObject*, TTreeNode* n, bool& allow) {
    Log.push_back("expanding " + n->Text());
    allow = AllowExpand;
  }
  void Deletion(TObject*, TTreeNode* n) { Log.push_back("delete " + n->Text()); }
  void Edited(TObject*, TTreeNode*, String& s) { s += "!"; }
};

TEST_F(ComCtrlsTest, KeyboardMovesTheSelectionUnlessOnChangingRefuses) {
  auto* tv = Make<TTreeView>();
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  tv->Items()->AddChild(a, "A1");
  TTreeNode* b = tv->Items()->Add(nullptr, "B");
  TTreeRecorder rec;
  tv->OnChange.SetMethod(MakeMethod<&TTreeRecorder::Change>(&rec));
  tv->OnChanging.SetMethod(MakeMethod<&TTreeRecorder::Changing>(&rec));
  tv->OnExpanding.SetMethod(MakeMethod<&TTreeRecorder::Expanding>(&rec));
  tv->SetSelected(a);
  tv->SetFocus();
  TestInput::Flush();
  TestInput::KeyPress(tv, VK_DOWN);
  // A is collapsed, so Down skips A1 and goes to B.
  EXPECT_EQ(tv->Selected(), b) << "the collapsed child is skipped";
  TestInput::KeyPress(tv, VK_UP);
  EXPECT_EQ(tv->Selected(), a);
  // Right expands A, and the expansion passes through OnExpanding, which logs it.
  TestInput::KeyPress(tv, VK_RIGHT);
  EXPECT_TRUE(a->Expanded()) << "Right expands";
  EXPECT_EQ(rec.Log.back(), "expanding A");
  rec.AllowChange = false;
  TestInput::KeyPress(tv, VK_DOWN);
  EXPECT_EQ(tv->Selected(), a) << "OnChanging refused";
  rec.AllowChange = true;
  TestInput::KeyPress(tv, VK_DOWN);
  EXPECT_EQ(tv->Selected()->Text(), "A1");
  EXPECT_EQ(rec.Log.back(), "change A1");
  a->Collapse(false);
  rec.AllowExpand = false;
  // A is collapsed first so the refused Expand has something to refuse; it stays collapsed.
  a->Expand(false);
  EXPECT_FALSE(a->Expanded()) << "OnExpanding refused";
}

TEST_F(ComCtrlsTest, DeletingNodesTellsOnDeletionAndClearsTheSelection) {
  auto* tv = Make<TTreeView>();
  TTreeRecorder rec;
  tv->OnDeletion.SetMethod(MakeMethod<&TTreeRecorder::Deletion>(&rec));
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  TTreeNode* a1 = tv->Items()->AddChild(a, "A1");
  tv->Items()->Add(nullptr, "B");
  tv->SetSelected(a1);
  // Deleting a parent reports the parent before its child. The selection is cleared because the
  // selected A1 went with it.
  a->Delete();
  EXPECT_EQ(rec.Log, (std::vector<String>{"delete A", "delete A1"}));
  EXPECT_EQ(tv->Selected(), nullptr);
  EXPECT_EQ(tv->Items()->Count(), 1);
  // Clear reports each remaining node; B is the last one left.
  tv->Items()->Clear();
  EXPECT_EQ(tv->Items()->Count(), 0);
  EXPECT_EQ(rec.Log.back(), "delete B");
}

TEST_F(ComCtrlsTest, SortTypeKeepsNodesInOrderAndMoveToRearranges) {
  auto* tv = Make<TTreeView>();
  tv->SetSortType(stText);
  for (const char* t : {"pear", "Apple", "fig"}) tv->Items()->Add(nullptr, t);
  EXPECT_EQ(tv->Items()->Root(0)->Text(), "Apple");
  EXPECT_EQ(tv->Items()->Root(1)->Text(), "fig");
  EXPECT_EQ(tv->Items()->Root(2)->Text(), "pear");
  // Renaming a node under stText sorts it again, so "zebra" moves to the last place.
  tv->Items()->Root(0)->SetText("zebra");
  EXPECT_EQ(tv->Items()->Root(2)->Text(), "zebra");
  // With stNone the order no longer follows the texts, so the MoveTo below keeps its place. The
  // roots are now fig, pear, zebra, so Root(1) is pear.
  tv->SetSortType(stNone);
  TTreeNode* fig = tv->Items()->Root(0);
  fig->MoveTo(tv->Items()->Root(1), naAddChild);
  EXPECT_EQ(tv->Items()->RootCount(), 2);
  EXPECT_EQ(fig->Parent()->Text(), "pear");
  // This only rules out a node that counts as visible but has an empty rectangle.
  EXPECT_FALSE(fig->DisplayRect(false).IsEmpty() && fig->IsVisible()) << "a shown node has a place";
  // MakeVisible has to expand pear so that its new child gets a place on screen.
  fig->MakeVisible();
  EXPECT_TRUE(fig->IsVisible());
  EXPECT_FALSE(fig->DisplayRect(true).IsEmpty());
  // The hit point lies 2 px inside the node's rectangle, so GetNodeAt must return that same node.
  EXPECT_EQ(tv->GetNodeAt(fig->DisplayRect(true).Left + 2, fig->DisplayRect(true).Top + 2), fig);
}

TEST_F(ComCtrlsTest, EditingANodeRunsOnEditingAndOnEdited) {
  auto* tv = Make<TTreeView>();
  TTreeNode* a = tv->Items()->Add(nullptr, "A");
  TTreeRecorder rec;
  tv->OnEdited.SetMethod(MakeMethod<&TTreeRecorder::Edited>(&rec));
  tv->SetFocus();
  TestInput::Flush();
  // EditText returns whether editing began. The view has focus, as the earlier keyboard tests also
  // arrange.
  ASSERT_TRUE(a->EditText());
  EXPECT_TRUE(tv->IsEditing());
  // The edit ends with its text kept, so OnEdited runs and appends '!'.
  a->EndEdit(false);
  EXPECT_FALSE(tv->IsEditing());
  EXPECT_EQ(a->Text(), "A!") << "OnEdited changed the text";
  // Once the view is read-only, EditText refuses to start editing.
  tv->SetReadOnly(true);
  EXPECT_FALSE(a->EditText());
}

}  // namespace

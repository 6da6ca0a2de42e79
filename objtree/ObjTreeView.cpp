/*
 * Shows a form designer's root component as a tree of sprigs, one node per sprig, and keeps it in
 * step with that designer. The tree binds to its explicit Designer or, when that is empty, to the
 * designer manager's current designer, builds a root sprig and makes nodes from it. Designer
 * notices only mark the sprigs for validation and post one refresh message, so a burst of changes
 * costs one rebuild. Selection flows both ways, with a guard flag so neither side echoes the
 * other.
 */
#include "objtree/ObjTreeView.h"

#include "designer/FormDesigner.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WinApi.h"

IMPLEMENT_CLASS(TCustomDesignerObjTree) {}

// These defaults match what the constructors set, so streaming stores only values that differ.
IMPLEMENT_CLASS(TDesignerObjTree) {
  b.Prop<&TCustomDesignerObjTree::Designer, &TCustomDesignerObjTree::SetDesigner>(
      "Designer", ClassTypeInfo<TzCustomFormDesigner>);
  b.Prop<&TCustomTreeView::MultiSelect, &TCustomTreeView::SetMultiSelect>("MultiSelect",
                                                                          TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomTreeView::SortType, &TCustomTreeView::SetSortType>("SortType", TypeInfo_TSortType)
      .Default(stText);
  b.Prop<&TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection>("HideSelection",
                                                                              TypeInfo_Boolean)
      .Default(false);
}

// Binding at once shows the current designer's form straight away; while loading, Bind does
// nothing and Loaded tries again.
TCustomDesignerObjTree::TCustomDesignerObjTree(TComponent* owner) : TCustomTreeView(owner) {
  SetSortType(stText);
  SetReadOnly(true);
  DesignerManager()->AddListener(static_cast<IDesignerListener*>(this));
  Bind();
}

// The listener goes first so no notice reaches a half-destroyed tree; once Destroying is set,
// SetRootSprig frees the sprigs but leaves the widget's items alone.
TCustomDesignerObjTree::~TCustomDesignerObjTree() {
  DesignerManager()->RemoveListener(static_cast<IDesignerListener*>(this));
  Destroying();
  SetRootSprig(nullptr);
}

// MakeNode puts the sprig in the node's data; a null node gives a null sprig.
TSprig* TCustomDesignerObjTree::SprigOf(const TTreeNode* node) {
  return node ? static_cast<TSprig*>(node->Data()) : nullptr;
}

IDesigner* TCustomDesignerObjTree::BoundOrTied() const {
  return FDesigner ? static_cast<IDesigner*>(FDesigner) : FBoundDesigner;
}

// The free notification lets Notification clear the pointer if that designer is freed first.
void TCustomDesignerObjTree::SetDesigner(TzCustomFormDesigner* value) {
  if (value == FDesigner) return;
  if (FDesigner) FDesigner->RemoveFreeNotification(this);
  FDesigner = value;
  if (FDesigner) FDesigner->FreeNotification(this);
  Bind();
}

// Unless the tree itself is going away, it rebinds, falling back to the manager's current
// designer.
void TCustomDesignerObjTree::Notification(TComponent* component, TOperation operation) {
  TCustomTreeView::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FDesigner) {
    FDesigner = nullptr;
    SetRootSprig(nullptr);
    FBoundDesigner = nullptr;
    if (!IsDestroying()) Bind();
  }
}

void TCustomDesignerObjTree::Loaded() {
  TCustomTreeView::Loaded();
  Bind();
}

// Owns the new root sprig and deletes the old one; the field is cleared first so anything reached
// during teardown sees no root.
void TCustomDesignerObjTree::SetRootSprig(TRootSprig* sprig) {
  if (sprig == FRootSprig) return;
  TRootSprig* old = FRootSprig;
  FRootSprig = nullptr;
  if (old) {
    // The sprigs let go of their nodes before the nodes go.
    old->ClearTreeNodes(true, false);
    old->SetSprigDesigner(nullptr);
    delete old;
  }
  if (!IsDestroying()) Items()->Clear();
  FRootSprig = sprig;
  if (sprig) sprig->SetSprigDesigner(this);
}

// Nothing is redone while a sprig tree exists for the same designer and root. Otherwise the old
// sprigs go, and a new tree is built only for a designer with a root, outside loading, designing
// and destroying, and only if a root sprig class fits the root's class. FBoundDesigner is set even
// when building stops early.
void TCustomDesignerObjTree::Bind() {
  IDesigner* designer =
      FDesigner ? static_cast<IDesigner*>(FDesigner) : DesignerManager()->CurrentDesigner();
  TComponent* root = designer ? designer->GetRootComponent() : nullptr;
  if (FRootSprig && designer == FBoundDesigner && root == FRootComponent) return;
  // Expansion is remembered per root only.
  if (root != FRootComponent) FExpandedPaths.clear();
  SetRootSprig(nullptr);
  FBoundDesigner = designer;
  FRootComponent = nullptr;
  if (!designer || !root || IsLoading() || IsDesigning() || IsDestroying()) return;
  FRootComponent = root;
  TSprigClass cls = FindBestRootSprigClass(root->ClassType(), TRootSprig::SprigClass());
  if (!cls) return;
  // Components count as designable only in the design state.
  bool designing = root->ComponentState().Contains(csDesigning);
  if (!designing) root->SetDesigning(true);
  // The root's design flag is put back both when building fails and after it succeeds.
  try {
    auto* sprig = static_cast<TRootSprig*>(cls->Create(root));
    sprig->SetDesigner(designer);
    SetRootSprig(sprig);
    RebuildNodes();
  } catch (...) {
    if (!designing) root->SetDesigning(false);
    throw;
  }
  if (!designing) root->SetDesigning(false);
}

// The flag stays set until the message is handled, so ten notices in a row give one message and
// one rebuild.
void TCustomDesignerObjTree::PostRefresh() {
  if (!FRootSprig || FRefreshPosted) return;
  if (HandleAllocated()) {
    FRefreshPosted = true;
    PostMessage(Handle(), WM_OBJTREE_REFRESH, 0, 0);
  } else {
    // A tree without a window (a hidden page) refreshes once it gets one:
    // rebuilding here would run once per notice, and an undo of a large
    // form sends one notice per component.
    FRefreshOnCreate = true;
  }
}

void TCustomDesignerObjTree::CreateWndFinished() {
  TCustomTreeView::CreateWndFinished();
  if (!FRefreshOnCreate) return;
  FRefreshOnCreate = false;
  RebuildNodes();
}

// The flag is cleared before rebuilding so a notice during the rebuild posts a new message instead
// of being lost.
void TCustomDesignerObjTree::Dispatch(TMessage& m) {
  if (m.Msg == WM_OBJTREE_REFRESH) {
    FRefreshPosted = false;
    RebuildNodes();
    return;
  }
  TCustomTreeView::Dispatch(m);
}

// Joins captions from the top down with backslashes: Button1 under Panel1 under Form1 gives
// Form1\Panel1\Button1.
String TCustomDesignerObjTree::NodePath(const TTreeNode* node) {
  String path = node->Text();
  for (const TTreeNode* p = node->Parent(); p; p = p->Parent()) path = p->Text() + "\\" + path;
  return path;
}

// State is saved both on the sprig and by caption path; the paths outlive the sprigs, so a tree
// rebuilt from scratch for the same root can reopen the same branches.
void TCustomDesignerObjTree::RememberExpansion() {
  for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext()) {
    TSprig* s = SprigOf(n);
    if (s) s->SetExpanded(n->Expanded());
    if (n->Expanded())
      FExpandedPaths.insert(NodePath(n));
    else
      FExpandedPaths.erase(NodePath(n));
  }
}

void TCustomDesignerObjTree::RestoreExpansion() {
  for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext()) {
    if (n->Expanded() || !n->HasChildren()) continue;
    TSprig* s = SprigOf(n);
    // Either a sprig marked expanded or a remembered path opens a collapsed node that has
    // children.
    if ((s && s->Expanded()) || FExpandedPaths.count(NodePath(n))) n->SetExpanded(true);
  }
}

// OnCreateSprigNode may change the caption or refuse the node, leaving the sprig without one. With
// after null the node goes first under its parent; otherwise it goes right after after, by
// inserting before after's next sibling or adding at the end.
TTreeNode* TCustomDesignerObjTree::MakeNode(TSprig* sprig, TTreeNode* parentNode,
                                            TTreeNode* after) {
  String text = sprig->Caption();
  bool accept = true;
  OnCreateSprigNode(this, sprig, text, accept);
  if (!accept) return nullptr;
  TTreeNode* node;
  if (after) {
    TTreeNode* next = after->GetNextSibling();
    node = next ? Items()->InsertObject(next, CutCaption(text), sprig)
                : Items()->AddChildObject(parentNode, CutCaption(text), sprig);
  } else {
    node = Items()->AddChildObjectFirst(parentNode, CutCaption(text), sprig);
  }
  sprig->SetTreeNode(node);
  sprig->VisualRefresh();
  // A changed text from OnCreateSprigNode stays on the node.
  if (text != sprig->Caption()) node->SetText(CutCaption(text));
  return node;
}

void TCustomDesignerObjTree::PlaceNode(TTreeNode* node, TTreeNode* parentNode, TTreeNode* after) {
  // A sorted tree orders itself by text, so only an unsorted one is moved by hand.
  if (SortType() != stNone) return;
  if (after) {
    if (node->GetPrevSibling() == after) return;
    TTreeNode* next = after->GetNextSibling();
    if (next)
      node->MoveTo(next, naInsert);
    else
      node->MoveTo(after, naAdd);
  } else if (node->GetPrevSibling()) {
    if (parentNode)
      node->MoveTo(parentNode, naAddChildFirst);
    else
      node->MoveTo(nullptr, naAddFirst);
  }
}

// Walks the children in order, making nodes for new sprigs and refreshing and placing existing
// ones, then descends; after holds the last placed node so the nodes keep the sprigs' order. With
// children A, B, C and B refused, C goes right after A, and B's children get no nodes.
void TCustomDesignerObjTree::SyncChildren(TSprig* sprig) {
  TTreeNode* parentNode = sprig->TreeNode();
  TTreeNode* after = nullptr;
  for (Integer i = 0; i < sprig->Count(); ++i) {
    TSprig* child = sprig->Items(i);
    TTreeNode* node = child->TreeNode();
    if (!node) {
      node = MakeNode(child, parentNode, after);
      if (!node) continue;
    } else {
      child->VisualRefresh();
      PlaceNode(node, parentNode, after);
    }
    after = node;
    SyncChildren(child);
  }
}

void TCustomDesignerObjTree::RebuildNodes() {
  if (!FRootSprig) return;
  // Many new nodes (a first build) go to the widget in one pass.
  bool batch = !FRootSprig->TreeNode();
  RememberExpansion();
  // FRebuilding keeps Change from sending the selection back to the designer while nodes appear
  // and move.
  FRebuilding = true;
  if (batch) Items()->BeginUpdate();
  try {
    try {
      FRootSprig->Refresh();
    } catch (...) {
      // A sprig tree that cannot be validated is built again from scratch.
      if (batch) Items()->EndUpdate();
      FRebuilding = false;
      // Forgetting the bound designer and root makes Bind start over, and it then also drops the
      // remembered expanded paths.
      SetRootSprig(nullptr);
      FBoundDesigner = nullptr;
      FRootComponent = nullptr;
      Bind();
      return;
    }
    if (!FRootSprig->TreeNode()) {
      if (MakeNode(FRootSprig, nullptr, nullptr)) SyncChildren(FRootSprig);
    } else {
      FRootSprig->VisualRefresh();
      SyncChildren(FRootSprig);
    }
    RestoreExpansion();
    if (batch) Items()->EndUpdate();
    FollowDesignerSelection();
  } catch (...) {
    // An exception from the selection step comes after EndUpdate already ran, so the update is
    // ended only if still open.
    if (batch && Items()->UpdateCount() > 0) Items()->EndUpdate();
    FRebuilding = false;
    throw;
  }
  FRebuilding = false;
}

// ---- Selection ------------------------------------------------------------------------------
void TCustomDesignerObjTree::FollowDesignerSelection() {
  if (!FBoundDesigner) return;
  TDesignerSelections selection;
  FBoundDesigner->FillSelectionList(selection);
  SelectItems(selection);
}

// FSelectionSync makes re-entry a no-op and makes Change ignore the node selection this causes, so
// the designer is not told back its own selection. Items without a sprig or node are skipped.
void TCustomDesignerObjTree::SelectItems(const TDesignerSelections& selection) {
  if (!FRootSprig || FSelectionSync) return;
  FSelectionSync = true;
  try {
    std::vector<TTreeNode*> nodes;
    for (TPersistent* item : selection.List())
      if (TSprig* s = FRootSprig->Find(item, true))
        if (s->TreeNode()) nodes.push_back(s->TreeNode());
    Select(nodes);
    if (!nodes.empty()) nodes.front()->MakeVisible();
  } catch (...) {
    FSelectionSync = false;
    throw;
  }
  FSelectionSync = false;
}

// Each selected node's sprig gives its selectable item, and nodes that give none are left out;
// while the flag is set, SelectItems ignores the designer's answering selection notice.
void TCustomDesignerObjTree::Change(TTreeNode* node) {
  TCustomTreeView::Change(node);
  if (FRebuilding || FSelectionSync || !FRootSprig || !FBoundDesigner) return;
  TDesignerSelections list;
  for (Integer i = 0; i < SelectionCount(); ++i)
    if (TSprig* s = SprigOf(Selections(i)))
      if (TPersistent* item = s->SelectableItem()) list.Add(item);
  FSelectionSync = true;
  try {
    FBoundDesigner->ReplaceSelection(list);
  } catch (...) {
    FSelectionSync = false;
    throw;
  }
  FSelectionSync = false;
}

// ---- Designer notifications -------------------------------------------------------------
void TCustomDesignerObjTree::ItemDeleted(IDesigner* designer, TPersistent* item) {
  // Deleting the root empties the tree without a refresh; any other item invalidates its own
  // sprig, if it has one, and a refresh is posted.
  if (Ignores(designer) || !FRootSprig || designer != FBoundDesigner) return;
  if (item == FRootComponent) {
    SetRootSprig(nullptr);
    FRootComponent = nullptr;
    return;
  }
  if (TSprig* s = FRootSprig->Find(item, true); s && s != FRootSprig) s->Invalidate();
  FRootSprig->SetNeedsValidation();
  PostRefresh();
}

void TCustomDesignerObjTree::ItemInserted(IDesigner* designer, TPersistent*) {
  if (Ignores(designer) || !FRootSprig || designer != FBoundDesigner) return;
  FRootSprig->SetNeedsValidation();
  PostRefresh();
}

namespace {
// Collection item sprigs whose item left its collection lose their item.
void DropStrayItems(TSprig* sprig) {
  if (auto* cs = dynamic_cast<TCollectionSprig*>(sprig)) {
    TCollection* collection = cs->Collection();
    for (Integer i = 0; i < cs->Count(); ++i) {
      TSprig* child = cs->Items(i);
      if (!dynamic_cast<TCollectionItemSprig*>(child) || child->Invalid()) continue;
      bool present = false;
      for (Integer k = 0; collection && k < collection->Count() && !present; ++k)
        present = collection->Items(k) == child->Item();
      if (!present) child->Invalidate();
    }
  }
  for (Integer i = 0; i < sprig->Count(); ++i) DropStrayItems(sprig->Items(i));
}
}  // namespace

void TCustomDesignerObjTree::ItemsModified(IDesigner* designer) {
  if (Ignores(designer) || designer != FBoundDesigner) return;
  // The designer may have a new root now (undo reads the root again).
  if (FBoundDesigner && FBoundDesigner->GetRootComponent() != FRootComponent) {
    Bind();
    return;
  }
  if (!FRootSprig) return;
  // Stray items are invalidated before the root is marked and the refresh posted.
  DropStrayItems(FRootSprig);
  FRootSprig->SetNeedsValidation();
  PostRefresh();
}

void TCustomDesignerObjTree::SelectionUpdated(IDesigner* designer,
                                              const TDesignerSelections& selection) {
  if (Ignores(designer) || designer != FBoundDesigner) return;
  // Nodes of new components come with the posted refresh, which reads the
  // selection again.
  SelectItems(selection);
}

void TCustomDesignerObjTree::DesignerOpened(IDesigner* designer, bool) {
  // A tree with an explicit designer reacts only to that one; otherwise any opening may change the
  // current designer.
  if (!FDesigner || designer == static_cast<IDesigner*>(FDesigner)) Bind();
}

void TCustomDesignerObjTree::DesignerClosed(IDesigner* designer, bool) {
  if (!FDesigner || designer == static_cast<IDesigner*>(FDesigner)) {
    if (designer == FBoundDesigner) {
      // The closing designer's root may go right after: the tree lets go now.
      SetRootSprig(nullptr);
      FBoundDesigner = nullptr;
      FRootComponent = nullptr;
    }
    Bind();
  }
}

// ---- Default edit, drag and drop ---------------------------------------------------------------
void TCustomDesignerObjTree::DblClick() {
  TCustomTreeView::DblClick();
  TSprig* s = SelectedSprig();
  // Nodes whose sprig has no component do nothing on double click.
  if (s && FBoundDesigner)
    if (TComponent* c = s->ItemComponent()) FBoundDesigner->RunDefaultEdit(c);
}

TSprig* TCustomDesignerObjTree::DraggedSprig(TObject* source) const {
  auto* drag = dynamic_cast<TDragControlObject*>(source);
  // Only drags started from this tree count, with the tree itself or a drag object for it as the
  // source.
  bool fromHere = source == this || (drag && drag->Control() == this);
  return fromHere ? SelectedSprig() : nullptr;
}

void TCustomDesignerObjTree::DragOver(TObject* source, Integer x, Integer y, TDragState state,
                                      bool& accept) {
  TSprig* dragged = DraggedSprig(source);
  accept = dragged != nullptr;
  // The OnDragOver handler runs after the source check and can refuse but not allow; then the
  // target sprig must accept.
  if (accept && OnDragOver.Assigned()) OnDragOver(this, source, x, y, state, accept);
  if (!accept) return;
  TSprig* target = SprigOf(GetNodeAt(x, y));
  accept = target && target->CanAccept(dragged);
}

void TCustomDesignerObjTree::DragDrop(TObject* source, Integer x, Integer y) {
  TCustomTreeView::DragDrop(source, x, y);
  TSprig* dragged = DraggedSprig(source);
  TSprig* target = SprigOf(GetNodeAt(x, y));
  if (!dragged || !target || !FRootSprig) return;
  // The item is read before the drop and selected once the target accepts; BeginUpdate and
  // EndUpdate stay paired even if AcceptDrop throws.
  TPersistent* item = dragged->Item();
  bool dropped = false;
  FRootSprig->BeginUpdate();
  try {
    dropped = target->AcceptDrop(dragged);
  } catch (...) {
    FRootSprig->EndUpdate();
    throw;
  }
  FRootSprig->EndUpdate();
  if (!dropped) return;
  FRootSprig->SetNeedsValidation();
  // One change of the design: one snapshot, then the moved item selected.
  FRootSprig->SelectItems({item}, true);
}

// ---- Verbs ------------------------------------------------------------------------------------
Integer TCustomDesignerObjTree::VerbCount() {
  TSprig* s = SelectedSprig();
  return s ? s->GetVerbCount() : 0;
}

String TCustomDesignerObjTree::Verb(Integer index) {
  TSprig* s = SelectedSprig();
  return s ? s->GetVerb(index) : String();
}

void TCustomDesignerObjTree::ExecuteVerb(Integer index) {
  TSprig* s = SelectedSprig();
  // Out-of-range indexes are ignored.
  if (s && index >= 0 && index < s->GetVerbCount()) s->ExecuteVerb(index);
}

bool TCustomDesignerObjTree::CanMove(bool up) {
  TSprig* s = SelectedSprig();
  return s && s->CanMove(up);
}

void TCustomDesignerObjTree::Move(bool up) {
  if (TSprig* s = SelectedSprig(); s && s->CanMove(up)) s->Move(up);
}

// Puts the selected sprig's verbs at the top with verb 0 first, and a separator below them only if
// the menu already had items; each tag holds the verb index.
void TCustomDesignerObjTree::AddVerbsToMenu(TPopupMenu* menu) {
  TSprig* s = SelectedSprig();
  if (!s || !menu || !s->HasVerbs()) return;
  if (menu->Items()->Count() > 0) {
    auto* separator = new TMenuItem(menu);
    separator->SetCaption("-");
    menu->Items()->Insert(0, separator);
  }
  for (Integer i = s->GetVerbCount() - 1; i >= 0; --i) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(s->GetVerb(i));
    item->SetTag(i);
    item->OnClick.SetMethod(MakeMethod<&TCustomDesignerObjTree::MenuVerbClick>(this));
    menu->Items()->Insert(0, item);
  }
}

void TCustomDesignerObjTree::MenuVerbClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  // The tag is checked against the current selection's verb count, which may have changed since
  // the menu was built.
  if (item && item->Tag() < VerbCount()) ExecuteVerb(static_cast<Integer>(item->Tag()));
}

TDesignerObjTree::TDesignerObjTree(TComponent* owner) : TCustomDesignerObjTree(owner) {
  SetMultiSelect(true);
  SetHideSelection(false);
}

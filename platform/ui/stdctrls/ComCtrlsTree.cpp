// Tree views: nodes, the node collection with its binary form-file data,
// and the control over a native tree widget.
#include <algorithm>
#include <cstring>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

// Run-time type records for the custom-draw, sort and multi-select enums and sets, and for the
// event signatures the tree view publishes.
DEFINE_TYPEINFO(TypeInfo_TCustomDrawStage,
                MakeEnumType("TCustomDrawStage",
                             {"cdPrePaint", "cdPostPaint", "cdPreErase", "cdPostErase"}))
DEFINE_TYPEINFO(TypeInfo_TCustomDrawStateFlag,
                MakeEnumType("TCustomDrawStateFlag",
                             {"cdsSelected", "cdsGrayed", "cdsDisabled", "cdsChecked", "cdsFocused",
                              "cdsDefault", "cdsHot", "cdsMarked", "cdsIndeterminate"}))
DEFINE_TYPEINFO(TypeInfo_TCustomDrawState,
                MakeSetType("TCustomDrawState", TypeInfo_TCustomDrawStateFlag))
DEFINE_TYPEINFO(TypeInfo_TSortType,
                MakeEnumType("TSortType", {"stNone", "stData", "stText", "stBoth"}))
DEFINE_TYPEINFO(TypeInfo_TMultiSelectStyle,
                MakeEnumType("TMultiSelectStyle", {"msControlSelect", "msShiftSelect",
                                                   "msVisibleOnly", "msSiblingOnly"}))
DEFINE_TYPEINFO(TypeInfo_TMultiSelectStyles,
                MakeSetType("TMultiSelectStyles", TypeInfo_TMultiSelectStyle))

namespace {
// Parameter records reused by several event signatures below; kTreeSender types the sender as the
// tree view rather than TObject.
const TParamInfo kSender{0, "Sender", "TObject"};
const TParamInfo kNode{0, "Node", "TTreeNode"};
const TParamInfo kTreeSender{0, "Sender", "TCustomTreeView"};
}  // namespace
DEFINE_TYPEINFO(TypeInfo_TTVChangingEvent,
                MakeMethodType("TTVChangingEvent",
                               {kSender, kNode, {pfVar, "AllowChange", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVChangedEvent, MakeMethodType("TTVChangedEvent", {kSender, kNode}))
DEFINE_TYPEINFO(TypeInfo_TTVEditingEvent,
                MakeMethodType("TTVEditingEvent",
                               {kSender, kNode, {pfVar, "AllowEdit", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVEditedEvent,
                MakeMethodType("TTVEditedEvent", {kSender, kNode, {pfVar, "S", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TTVExpandingEvent,
                MakeMethodType("TTVExpandingEvent",
                               {kSender, kNode, {pfVar, "AllowExpansion", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVCollapsingEvent,
                MakeMethodType("TTVCollapsingEvent",
                               {kSender, kNode, {pfVar, "AllowCollapse", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVExpandedEvent, MakeMethodType("TTVExpandedEvent", {kSender, kNode}))
DEFINE_TYPEINFO(TypeInfo_TTVCompareEvent,
                MakeMethodType("TTVCompareEvent", {kSender,
                                                   {0, "Node1", "TTreeNode"},
                                                   {0, "Node2", "TTreeNode"},
                                                   {0, "Data", "Integer"},
                                                   {pfVar, "Compare", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TTVCreateNodeClassEvent,
                MakeMethodType("TTVCreateNodeClassEvent",
                               {kTreeSender, {pfVar, "NodeClass", "TTreeNodeClass"}}))
DEFINE_TYPEINFO(TypeInfo_TTVCustomDrawEvent,
                MakeMethodType("TTVCustomDrawEvent", {kTreeSender,
                                                      {pfConst, "ARect", "TRect"},
                                                      {pfVar, "DefaultDraw", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVCustomDrawItemEvent,
                MakeMethodType("TTVCustomDrawItemEvent", {kTreeSender,
                                                          kNode,
                                                          {0, "State", "TCustomDrawState"},
                                                          {pfVar, "DefaultDraw", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVAdvancedCustomDrawEvent,
                MakeMethodType("TTVAdvancedCustomDrawEvent", {kTreeSender,
                                                              {pfConst, "ARect", "TRect"},
                                                              {0, "Stage", "TCustomDrawStage"},
                                                              {pfVar, "DefaultDraw", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TTVAdvancedCustomDrawItemEvent,
                MakeMethodType("TTVAdvancedCustomDrawItemEvent",
                               {kTreeSender,
                                kNode,
                                {0, "State", "TCustomDrawState"},
                                {0, "Stage", "TCustomDrawStage"},
                                {pfVar, "PaintImages", "Boolean"},
                                {pfVar, "DefaultDraw", "Boolean"}}))

// ---- Windows-1252 text of the node data
// ---------------------------------------------------------------
namespace {
// Decodes the bytes as Windows-1252 into UTF-16 and then encodes UTF-8; the text of the Data
// format is read this way.
String AnsiToUtf8(const String& bytes) {
  return UTF8Encode(Cp1252ToWide(bytes));
}

// Characters the code page lacks become '?'.
String Utf8ToAnsi(const String& text) {
  // Code points below 0x80 and from 0xA0 to 0xFF have the same byte in Windows-1252 and are
  // written as they are. The table is built once on first use and reverses only bytes 0x80 to
  // 0x9F; any other unit falls to '?'.
  static const auto reverse = [] {
    std::vector<std::pair<char16_t, Byte>> map;
    for (int b = 0x80; b < 0xA0; ++b)
      map.emplace_back(Cp1252ToUnicode(static_cast<Byte>(b)), static_cast<Byte>(b));
    return map;
  }();
  String out;
  for (char16_t c : UTF8Decode(text)) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out += static_cast<char>(c);
      continue;
    }
    char r = '?';
    for (const auto& [u, b] : reverse)
      if (u == c) r = static_cast<char>(b);
    out += r;
  }
  return out;
}

// Appends the value as four little-endian bytes through uint32, so 0x01020304 becomes 04 03 02 01
// and -1 becomes FF FF FF FF.
void PutInt(std::vector<Byte>& buf, Integer v) {
  for (int i = 0; i < 4; ++i)
    buf.push_back(static_cast<Byte>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// Reverse of PutInt. The caller must make sure at+4 stays within the buffer; ReadNode does this by
// requiring at least 25 bytes.
Integer GetInt(const std::vector<Byte>& buf, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(buf[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<Integer>(v);
}
}  // namespace

// ---- TTreeNode
// ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TTreeNode) {}

TTreeNode::TTreeNode(TTreeNodes* owner) : FOwner(owner) {}

// Deletes the whole subtree below this node. The children are not detached from any list, because
// that list is destroyed with this node; the node itself is detached first by TTreeNodes::Delete,
// or whole root lists are deleted by the collection's destructor.
TTreeNode::~TTreeNode() {
  for (TTreeNode* c : FChildren) {
    c->FParent = nullptr;
    delete c;
  }
}

// Copies text, data pointer, the four image indexes and the cut and has-children flags. Children,
// parent, expansion and selection are not copied.
void TTreeNode::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TTreeNode*>(source)) {
    FText = s->FText;
    FData = s->FData;
    FImageIndex = s->FImageIndex;
    FSelectedIndex = s->FSelectedIndex;
    FStateIndex = s->FStateIndex;
    FOverlayIndex = s->FOverlayIndex;
    FCut = s->FCut;
    FHasChildren = s->FHasChildren;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// A node without an owning collection has no tree view.
TCustomTreeView* TTreeNode::TreeView() const {
  return FOwner ? FOwner->Owner() : nullptr;
}

// The view updates the widget only when a window exists, no update is in progress and the node
// already has a widget item.
void TTreeNode::Changed() {
  if (TCustomTreeView* tv = TreeView()) tv->NodeChanged(this);
}

// Setting the same text does nothing. With stText or stBoth the node's siblings (not their
// subtrees) are resorted and the whole widget is rebuilt; otherwise only this node is refreshed.
void TTreeNode::SetText(const String& v) {
  if (FText == v) return;
  FText = v;
  TCustomTreeView* tv = TreeView();
  if (tv && (tv->SortType() == stText || tv->SortType() == stBoth)) {
    tv->SortSiblings(FParent, false);
    if (tv->HandleAllocated()) nat::TreeRebuild(tv);
    return;
  }
  Changed();
}

// These setters do not compare with the old value, so setting the same value still refreshes the
// node.
void TTreeNode::SetImageIndex(TImageIndex v) {
  FImageIndex = v;
  Changed();
}
void TTreeNode::SetSelectedIndex(Integer v) {
  FSelectedIndex = v;
  Changed();
}
void TTreeNode::SetStateIndex(Integer v) {
  FStateIndex = v;
  Changed();
}
void TTreeNode::SetOverlayIndex(Integer v) {
  FOverlayIndex = v;
  Changed();
}
void TTreeNode::SetCut(bool v) {
  FCut = v;
  Changed();
}
void TTreeNode::SetDropTarget(bool v) {
  FDropTarget = v;
  Changed();
}
void TTreeNode::SetEnabled(bool v) {
  FEnabled = v;
  Changed();
}
void TTreeNode::SetHasChildren(bool v) {
  FHasChildren = v;
  Changed();
}

// OnExpanding or OnCollapsing may veto through CanExpand or CanCollapse. Only if they allow it is
// the flag set, the node refreshed and OnExpanded or OnCollapsed raised. A node outside a view
// just takes the flag.
void TTreeNode::SetExpanded(bool v) {
  if (v == FExpanded) return;
  TCustomTreeView* tv = TreeView();
  if (tv) {
    if (v ? !tv->CanExpand(this) : !tv->CanCollapse(this)) return;
  }
  FExpanded = v;
  Changed();
  if (tv) {
    if (v)
      tv->OnExpanded(tv, this);
    else
      tv->OnCollapsed(tv, this);
  }
}

// The node itself expands only when HasChildren() holds, but the recursion visits every child
// either way.
void TTreeNode::Expand(bool recurse) {
  if (HasChildren()) SetExpanded(true);
  if (recurse)
    for (TTreeNode* c : FChildren) c->Expand(true);
}

// Collapsing is attempted on every node; SetExpanded returns at once on a node that is already
// collapsed.
void TTreeNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (recurse)
    for (TTreeNode* c : FChildren) c->Collapse(true);
}

// Membership is found by a linear search of the view's selection list.
bool TTreeNode::Selected() const {
  TCustomTreeView* tv = TreeView();
  if (!tv) return false;
  return std::find(tv->FSelection.begin(), tv->FSelection.end(), this) != tv->FSelection.end();
}

// Selecting goes through Select, with Ctrl added in multi-select so the node joins the selection
// instead of replacing it. Deselecting removes it from the list and, if it was current, makes the
// last remaining node current, or none. Only this node is refreshed; neither OnChanging nor
// OnChange is raised on that path.
void TTreeNode::SetSelected(bool v) {
  TCustomTreeView* tv = TreeView();
  if (!tv) return;
  if (v)
    tv->Select(this, tv->MultiSelect() ? TShiftState{ssCtrl} : TShiftState{});
  else if (Selected()) {
    tv->FSelection.erase(std::find(tv->FSelection.begin(), tv->FSelection.end(), this));
    if (tv->FSelected == this)
      tv->FSelected = tv->FSelection.empty() ? nullptr : tv->FSelection.back();
    Changed();
  }
}

// Focused here means being the view's current node; SetFocused(false) does nothing.
bool TTreeNode::Focused() const {
  TCustomTreeView* tv = TreeView();
  return tv && tv->Selected() == this;
}
void TTreeNode::SetFocused(bool v) {
  if (v) SetSelected(true);
}

// Out-of-range child indexes raise EListError with the index in the message.
TTreeNode* TTreeNode::Item(Integer index) const {
  if (index < 0 || index >= Count())
    throw EListError("Tree view index out of bounds (" + IntToStr(index) + ")");
  return FChildren[static_cast<std::size_t>(index)];
}

Integer TTreeNode::IndexOf(const TTreeNode* child) const {
  auto it = std::find(FChildren.begin(), FChildren.end(), child);
  return it == FChildren.end() ? -1 : static_cast<Integer>(it - FChildren.begin());
}

// The list holding this node: its parent's children, or the collection's root list when FParent is
// null. It is returned by reference, so changes made through it go to the tree.
std::vector<TTreeNode*>& TTreeNode::Siblings() const {
  return FOwner->ChildList(FParent);
}

// Gives -1 when the node is not in that list, as for a node that has just been detached.
Integer TTreeNode::Index() const {
  auto& s = Siblings();
  auto it = std::find(s.begin(), s.end(), this);
  return it == s.end() ? -1 : static_cast<Integer>(it - s.begin());
}

Integer TTreeNode::Level() const {
  Integer l = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++l;
  return l;
}

// Position in depth-first order across the whole collection, found by walking from the first root,
// so it costs up to one step per node; -1 if the node is never reached.
Integer TTreeNode::AbsoluteIndex() const {
  Integer i = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}

// Only the ancestors' expansion counts; scrolling and the node's own state do not.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

bool TTreeNode::HasAsParent(const TTreeNode* value) const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (p == value) return true;
  return false;
}

// Index scans the sibling list, so each call costs up to one step per sibling.
TTreeNode* TTreeNode::GetNextSibling() const {
  auto& s = Siblings();
  Integer i = Index();
  return i >= 0 && i + 1 < static_cast<Integer>(s.size()) ? s[static_cast<std::size_t>(i + 1)]
                                                          : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  auto& s = Siblings();
  Integer i = Index();
  return i > 0 ? s[static_cast<std::size_t>(i - 1)] : nullptr;
}

// Depth first: the first child, else the next sibling of this node or of
// the nearest parent that has one.
TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  // The climb starts at this node itself. Example: in A(B(C)), D, starting from C: C and B have no
  // next sibling but A does, so D is returned.
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// Reverse of GetNext: the previous sibling's last and deepest descendant, or else the parent. In
// A(B(C)), D, starting from D this goes A, B, C and returns C.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* p = GetPrevSibling();
  if (!p) return FParent;
  while (!p->FChildren.empty()) p = p->FChildren.back();
  return p;
}

// Like GetNext, but descends only into the children of an expanded node; this node's own
// visibility is not checked.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (FExpanded && !FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// Like GetPrev, but descends only through expanded nodes, so collapsed subtrees are skipped.
TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* p = GetPrevSibling();
  if (!p) return FParent;
  while (p->FExpanded && !p->FChildren.empty()) p = p->FChildren.back();
  return p;
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
  // A node cannot move onto itself or into its own subtree, which would make a cycle.
  if (destination == this || (destination && destination->HasAsParent(this))) return;
  TTreeNodes* nodes = FOwner;
  TCustomTreeView* tv = TreeView();
  bool hadHandle = tv && tv->HandleAllocated();
  // Only the widget is told of the removal. The view's NodeDeleting is not called, so OnDeletion
  // is not raised and the selection and edit state are kept.
  if (hadHandle) nat::TreeNodeDeleting(tv, this);
  nodes->Detach(this);
  TTreeNode* parent = nullptr;
  Integer index = 0;
  if (!destination) {
    // Indexes are taken after the detach, so they count only the remaining nodes. Without a
    // destination the node goes first for the two First modes and last among the roots otherwise.
    index = mode == naAddFirst || mode == naAddChildFirst ? 0 : nodes->RootCount();
  } else {
    switch (mode) {
      case naAdd:
        parent = destination->FParent;
        index = static_cast<Integer>(nodes->ChildList(parent).size());
        break;
      case naAddFirst:
        parent = destination->FParent;
        break;
      case naAddChild:
        parent = destination;
        index = destination->Count();
        break;
      case naAddChildFirst:
        parent = destination;
        break;
      // naInsert takes the destination's current slot, which puts the moved node just before it.
      case naInsert:
        parent = destination->FParent;
        index = destination->Index();
        break;
    }
  }
  // Attach may resort the new parent's children, so the final position can differ from index.
  nodes->Attach(this, parent, index);
  if (hadHandle) nat::TreeNodeAdded(tv, this);
}

// This node is deleted by the call, so nothing may touch it afterwards.
void TTreeNode::Delete() {
  FOwner->Delete(this);
}

// Children are deleted from the back, so each Delete removes the last element; the loop ends
// because Detach takes every child out of FChildren. The has-children flag is cleared afterwards.
void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
  FHasChildren = false;
  Changed();
}

// Returns false with no view, a read-only view or a veto from OnEditing. FEditing is set before
// the widget call so callbacks during editing see the node. It is cleared again when no window
// exists or the widget refuses.
bool TTreeNode::EditText() {
  TCustomTreeView* tv = TreeView();
  if (!tv || tv->ReadOnly()) return false;
  bool allow = true;
  tv->OnEditing(tv, this, allow);
  if (!allow) return false;
  tv->FEditing = this;
  if (tv->HandleAllocated() && nat::TreeEditNode(tv, this)) return true;
  tv->FEditing = nullptr;
  return false;
}

// Acts only when this node is the one being edited and a window exists.
void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* tv = TreeView();
  if (tv && tv->FEditing == this && tv->HandleAllocated()) nat::TreeEndEdit(tv, cancel);
}

// Expands each ancestor, and OnExpanding may veto any of them; then the widget is scrolled to the
// node.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = FParent; p; p = p->FParent) p->SetExpanded(true);
  TCustomTreeView* tv = TreeView();
  if (tv && tv->HandleAllocated()) nat::TreeScrollTo(tv, this);
}

// Gives an empty rectangle when there is no view or no window.
TRect TTreeNode::DisplayRect(bool textOnly) const {
  TCustomTreeView* tv = TreeView();
  if (!tv || !tv->HandleAllocated()) return {};
  return nat::TreeNodeRect(tv, const_cast<TTreeNode*>(this), textOnly);
}

// ---- TTreeNodes
// -------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TTreeNodes) {}

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : FOwner(owner) {}

TTreeNodes::~TTreeNodes() {
  // Deleting each root deletes its subtree through the node destructor; no view events are raised
  // here.
  for (TTreeNode* n : FRoots) delete n;
}

TPersistent* TTreeNodes::GetOwner() const {
  return FOwner;
}

Integer TTreeNodes::Count() const {
  // A negative FCount marks the cache as stale. Attach and Detach set it to -1, and the next call
  // recounts by a full depth-first walk.
  if (FCount < 0) {
    Integer n = 0;
    for (TTreeNode* x = GetFirstNode(); x; x = x->GetNext()) ++n;
    FCount = n;
  }
  return FCount;
}

// Index in depth-first order, found by walking from the first root. A negative or too large index
// walks the whole tree and then raises EListError.
TTreeNode* TTreeNodes::Item(Integer index) const {
  Integer i = 0;
  for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext(), ++i)
    if (i == index) return n;
  throw EListError("Tree view index out of bounds (" + IntToStr(index) + ")");
}

// Maps a widget item id back to its node by a linear walk; a null id gives null at once.
TTreeNode* TTreeNodes::GetNode(void* itemId) const {
  if (!itemId) return nullptr;
  for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
    if (n->FItemId == itemId) return n;
  return nullptr;
}

TTreeNode* TTreeNodes::NewNode() {
  // OnCreateNodeClass may name a class of the product's own; nodes of a
  // designed form are plain nodes.
  if (FOwner) FOwner->NodeClass();
  return new TTreeNode(this);
}

void TTreeNodes::Attach(TTreeNode* node, TTreeNode* parent, Integer index) {
  auto& list = ChildList(parent);
  // Out-of-range indexes are clamped, so 7 into a three-element list appends at 3 and -2 inserts
  // at 0.
  index = std::clamp<Integer>(index, 0, static_cast<Integer>(list.size()));
  list.insert(list.begin() + index, node);
  node->FParent = parent;
  FCount = -1;
  // Every sort type other than stNone resorts the parent's children. This is skipped during an
  // update or while loading, where EndUpdate or Loaded sorts instead.
  if (FOwner &&
      (FOwner->SortType() == stText || FOwner->SortType() == stBoth ||
       FOwner->SortType() == stData) &&
      FUpdateCount == 0 && !FOwner->IsLoading())
    FOwner->SortSiblings(parent, false);
}

void TTreeNodes::Detach(TTreeNode* node) {
  // A node missing from its list leaves the list as it is; the node's own children stay attached
  // to it.
  auto& list = ChildList(node->FParent);
  auto it = std::find(list.begin(), list.end(), node);
  if (it != list.end()) list.erase(it);
  node->FParent = nullptr;
  FCount = -1;
}

TTreeNode* TTreeNodes::InternalAdd(TTreeNode* parent, Integer index, const String& text,
                                   void* data) {
  // Text and data are set directly, without refreshes, before the node is attached.
  TTreeNode* node = NewNode();
  node->FText = text;
  node->FData = data;
  Attach(node, parent, index);
  // A parent not yet flagged as having children is refreshed; then the view raises OnAddition and
  // adds the widget item.
  if (parent && !parent->FHasChildren) parent->Changed();
  if (FOwner) FOwner->NodeAdded(node);
  return node;
}

// Appends at the end of the sibling's level; with no sibling the node becomes the last root.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const String& text, void* data) {
  TTreeNode* parent = sibling ? sibling->FParent : nullptr;
  return InternalAdd(parent, static_cast<Integer>(ChildList(parent).size()), text, data);
}
// Puts the node first in the sibling's level, or first among the roots.
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* sibling, const String& text, void* data) {
  return InternalAdd(sibling ? sibling->FParent : nullptr, 0, text, data);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const String& text, void* data) {
  return InternalAdd(parent, static_cast<Integer>(ChildList(parent).size()), text, data);
}
TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* parent, const String& text, void* data) {
  return InternalAdd(parent, 0, text, data);
}
// Inserts just before the sibling, taking its index; with no sibling it appends a root.
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const String& text, void* data) {
  if (!sibling) return AddObject(nullptr, text, data);
  return InternalAdd(sibling->FParent, sibling->Index(), text, data);
}

void TTreeNodes::Delete(TTreeNode* node) {
  // Null nodes and nodes of another collection are ignored.
  if (!node || node->FOwner != this) return;
  // The view is told first, while the node is still in the tree, so OnDeletion and the widget see
  // it in place. Then the subtree is detached and deleted and the former parent refreshed.
  if (FOwner) FOwner->NodeDeleting(node);
  TTreeNode* parent = node->FParent;
  Detach(node);
  delete node;
  if (parent && FOwner) FOwner->NodeChanged(parent);
}

void TTreeNodes::Clear() {
  // Inside an update the per-node widget calls are skipped, leaving one rebuild at EndUpdate;
  // roots are removed from the back.
  BeginUpdate();
  while (!FRoots.empty()) Delete(FRoots.back());
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  ++FUpdateCount;
}

void TTreeNodes::EndUpdate() {
  // An EndUpdate at zero does nothing. Only the call that brings the count back to zero acts: two
  // BeginUpdate calls and one EndUpdate leave the count at 1 and nothing happens. At zero, a full
  // recursive sort runs unless the sort type is stNone, the widget settings are pushed and the
  // widget is rebuilt.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FOwner) {
    if (FOwner->SortType() != stNone) FOwner->SortSiblings(nullptr, true);
    FOwner->UpdateNative();
    if (FOwner->HandleAllocated()) nat::TreeRebuild(FOwner);
  }
}

bool TTreeNodes::AlphaSort(bool recurse) {
  // Sorts whatever the sort type is, through CompareNodes, which falls back to text order. Returns
  // false only when there is no view.
  if (!FOwner) return false;
  FOwner->SortSiblings(nullptr, recurse);
  if (FOwner->HandleAllocated()) nat::TreeRebuild(FOwner);
  return true;
}

void TTreeNodes::Assign(TPersistent* source) {
  // Copies by writing the source in the Data format to memory and reading it back. Text therefore
  // passes through Windows-1252 and is cut to 255 bytes, the data pointer passes through 32 bits,
  // and expansion and selection are not copied. The outer update pair leaves a single rebuild.
  if (auto* s = dynamic_cast<TTreeNodes*>(source)) {
    BeginUpdate();
    Clear();
    TMemoryStream m;
    s->WriteData(m);
    m.SetPosition(0);
    ReadData(m);
    EndUpdate();
    return;
  }
  TPersistent::Assign(source);
}

// "Data": the number of top-level nodes, then each node depth first as a
// 4-byte size and a record: image, selected, state and overlay indexes, the
// data pointer, the child count, and the text as a length byte and up to
// 255 Windows-1252 characters. "NodeData" is the same with the text as a
// length byte and UTF-16 characters.
void TTreeNodes::DefineProperties(TFiler* filer) {
  // Data is written only when there are nodes. NodeData has an empty writer and is never stored,
  // so it is only read from streams that already contain it.
  TPersistent::DefineProperties(filer);
  filer->DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      Count() > 0);
  filer->DefineBinaryProperty(
      "NodeData", [this](TStream& s) { ReadNodeData(s); }, [](TStream&) {}, false);
}

// A record must hold the six integers and the length byte (24 + 1 = 25 bytes) and is capped at 1
// << 20 bytes. The text must fit inside it, and any bytes after the text are ignored. Example:
// size 30 with length 5 holds five Windows-1252 characters; in the wide form, length 3 needs size
// 31 for its six bytes of UTF-16.
void TTreeNodes::ReadNode(TStream& stream, TTreeNode* parent, bool wide) {
  Integer size = 0;
  stream.ReadBuffer(&size, 4);
  if (size < 25 || size > 1 << 20) throw EReadError("Invalid tree node data");
  std::vector<Byte> buf(static_cast<std::size_t>(size));
  stream.ReadBuffer(buf.data(), size);
  Integer len = buf[24];
  String text;
  if (wide) {
    if (25 + 2 * len > size) throw EReadError("Invalid tree node data");
    WideString w;
    for (Integer i = 0; i < len; ++i)
      w += static_cast<char16_t>(buf[25 + 2 * i] | (buf[26 + 2 * i] << 8));
    text = UTF8Encode(w);
  } else {
    if (25 + len > size) throw EReadError("Invalid tree node data");
    text = AnsiToUtf8(
        String(reinterpret_cast<const char*>(buf.data()) + 25, static_cast<std::size_t>(len)));
  }
  // The node is appended to its parent before its indexes and data are set from the record, so
  // OnAddition sees only its text.
  TTreeNode* node =
      InternalAdd(parent, static_cast<Integer>(ChildList(parent).size()), text, nullptr);
  node->FImageIndex = GetInt(buf, 0);
  node->FSelectedIndex = GetInt(buf, 4);
  node->FStateIndex = GetInt(buf, 8);
  node->FOverlayIndex = GetInt(buf, 12);
  // The stored 32 bits are widened without sign extension.
  node->FData = reinterpret_cast<void*>(
      static_cast<std::uintptr_t>(static_cast<std::uint32_t>(GetInt(buf, 16))));
  Integer count = GetInt(buf, 20);
  if (count < 0) throw EReadError("Invalid tree node data");
  // Children follow the record directly, depth first, and are read recursively.
  for (Integer i = 0; i < count; ++i) ReadNode(stream, node, wide);
}

void TTreeNodes::ReadData(TStream& stream) {
  // The update pair makes the reading one batch, sorted and rebuilt once at EndUpdate.
  BeginUpdate();
  Clear();
  Integer count = 0;
  stream.ReadBuffer(&count, 4);
  if (count < 0) throw EReadError("Invalid tree node data");
  for (Integer i = 0; i < count; ++i) ReadNode(stream, nullptr, false);
  EndUpdate();
}

void TTreeNodes::ReadNodeData(TStream& stream) {
  BeginUpdate();
  Clear();
  Integer count = 0;
  stream.ReadBuffer(&count, 4);
  if (count < 0) throw EReadError("Invalid tree node data");
  for (Integer i = 0; i < count; ++i) ReadNode(stream, nullptr, true);
  EndUpdate();
}

void TTreeNodes::WriteNode(TStream& stream, const TTreeNode* node) const {
  // Text is converted to Windows-1252 and cut to 255 bytes, since its length is stored in one
  // byte.
  String text = Utf8ToAnsi(node->FText);
  if (text.size() > 255) text.resize(255);
  std::vector<Byte> buf;
  // The size counts the record after the size field: "Hi" gives 27, and 31 bytes are written in
  // all.
  PutInt(buf, 25 + static_cast<Integer>(text.size()));
  PutInt(buf, node->FImageIndex);
  PutInt(buf, node->FSelectedIndex);
  PutInt(buf, node->FStateIndex);
  PutInt(buf, node->FOverlayIndex);
  // Only the low 32 bits of the data pointer are kept.
  PutInt(buf, static_cast<Integer>(reinterpret_cast<std::uintptr_t>(node->FData)));
  PutInt(buf, node->Count());
  buf.push_back(static_cast<Byte>(text.size()));
  buf.insert(buf.end(), text.begin(), text.end());
  stream.WriteBuffer(buf.data(), static_cast<Int64>(buf.size()));
  for (const TTreeNode* c : node->FChildren) WriteNode(stream, c);
}

void TTreeNodes::WriteData(TStream& stream) const {
  // Writes the root count, then each root's subtree depth first, in the order ReadData expects.
  Integer count = RootCount();
  stream.WriteBuffer(&count, 4);
  for (const TTreeNode* n : FRoots) WriteNode(stream, n);
}

// ---- TCustomTreeView
// ----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomTreeView) {}

// Publishes TTreeView's properties and events. OnAddition, OnDeletion, OnCollapsed and the two
// image-index events share the Sender and Node signature of TTVExpandedEvent.
IMPLEMENT_CLASS(TTreeView) {
  using namespace stddescribe;
  TPublisher<TTreeView> p(b);
  p.Align();
  p.Anchors();
  b.Prop<&TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand>("AutoExpand",
                                                                        TypeInfo_Boolean)
      .Default(false);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelOuter", "BevelKind", "BevelWidth"});
  p.BiDiMode();
  b.Prop<&TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle>("BorderStyle",
                                                                          TypeInfo_TBorderStyle)
      .Default(bsSingle);
  p.BorderWidth();
  b.Prop<&TCustomTreeView::ChangeDelay, &TCustomTreeView::SetChangeDelay>("ChangeDelay",
                                                                          TypeInfo_Integer)
      .Default(0);
  p.Color(clWindow);
  p.Ctl3D();
  p.Constraints();
  p.DragKind();
  p.DragCursor();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection>("HideSelection",
                                                                              TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack>("HotTrack", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomTreeView::Images, &TCustomTreeView::SetImages>("Images",
                                                                ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomTreeView::Indent, &TCustomTreeView::SetIndent>("Indent", TypeInfo_Integer);
  b.Prop<&TCustomTreeView::MultiSelect, &TCustomTreeView::SetMultiSelect>("MultiSelect",
                                                                          TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomTreeView::MultiSelectStyle, &TCustomTreeView::SetMultiSelectStyle>(
       "MultiSelectStyle", TypeInfo_TMultiSelectStyles)
      .Default(TMultiSelectStyles{msControlSelect});
  p.ParentBiDiMode();
  p.ParentColor(false);
  p.ParentCtl3D();
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly>("ReadOnly", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect>(
       "RightClickSelect", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect>("RowSelect", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons>("ShowButtons",
                                                                          TypeInfo_Boolean)
      .Default(true);
  p.ShowHint();
  b.Prop<&TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines>("ShowLines", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot>("ShowRoot", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomTreeView::SortType, &TCustomTreeView::SetSortType>("SortType", TypeInfo_TSortType)
      .Default(stNone);
  b.Prop<&TCustomTreeView::StateImages, &TCustomTreeView::SetStateImages>(
      "StateImages", ClassTypeInfo<TCustomImageList>);
  p.TabOrder();
  p.TabStop(true);
  b.Prop<&TCustomTreeView::ToolTips, &TCustomTreeView::SetToolTips>("ToolTips", TypeInfo_Boolean)
      .Default(true);
  p.Visible();
  b.Prop<&TCustomTreeView::OnAddition, &TCustomTreeView::OnAddition>("OnAddition",
                                                                     TypeInfo_TTVExpandedEvent);
  b.Prop<&TCustomTreeView::OnAdvancedCustomDraw, &TCustomTreeView::OnAdvancedCustomDraw>(
      "OnAdvancedCustomDraw", TypeInfo_TTVAdvancedCustomDrawEvent);
  b.Prop<&TCustomTreeView::OnAdvancedCustomDrawItem, &TCustomTreeView::OnAdvancedCustomDrawItem>(
      "OnAdvancedCustomDrawItem", TypeInfo_TTVAdvancedCustomDrawItemEvent);
  b.Prop<&TCustomTreeView::OnChange, &TCustomTreeView::OnChange>("OnChange",
                                                                 TypeInfo_TTVChangedEvent);
  b.Prop<&TCustomTreeView::OnChanging, &TCustomTreeView::OnChanging>("OnChanging",
                                                                     TypeInfo_TTVChangingEvent);
  p.OnClick();
  b.Prop<&TCustomTreeView::OnCollapsed, &TCustomTreeView::OnCollapsed>("OnCollapsed",
                                                                       TypeInfo_TTVExpandedEvent);
  b.Prop<&TCustomTreeView::OnCollapsing, &TCustomTreeView::OnCollapsing>(
      "OnCollapsing", TypeInfo_TTVCollapsingEvent);
  b.Prop<&TCustomTreeView::OnCompare, &TCustomTreeView::OnCompare>("OnCompare",
                                                                   TypeInfo_TTVCompareEvent);
  p.OnContextPopup();
  b.Prop<&TCustomTreeView::OnCreateNodeClass, &TCustomTreeView::OnCreateNodeClass>(
      "OnCreateNodeClass", TypeInfo_TTVCreateNodeClassEvent);
  b.Prop<&TCustomTreeView::OnCustomDraw, &TCustomTreeView::OnCustomDraw>(
      "OnCustomDraw", TypeInfo_TTVCustomDrawEvent);
  b.Prop<&TCustomTreeView::OnCustomDrawItem, &TCustomTreeView::OnCustomDrawItem>(
      "OnCustomDrawItem", TypeInfo_TTVCustomDrawItemEvent);
  p.OnDblClick();
  b.Prop<&TCustomTreeView::OnDeletion, &TCustomTreeView::OnDeletion>("OnDeletion",
                                                                     TypeInfo_TTVExpandedEvent);
  p.DragEvents();
  b.Prop<&TCustomTreeView::OnEdited, &TCustomTreeView::OnEdited>("OnEdited",
                                                                 TypeInfo_TTVEditedEvent);
  b.Prop<&TCustomTreeView::OnEditing, &TCustomTreeView::OnEditing>("OnEditing",
                                                                   TypeInfo_TTVEditingEvent);
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TCustomTreeView::OnExpanding, &TCustomTreeView::OnExpanding>("OnExpanding",
                                                                       TypeInfo_TTVExpandingEvent);
  b.Prop<&TCustomTreeView::OnExpanded, &TCustomTreeView::OnExpanded>("OnExpanded",
                                                                     TypeInfo_TTVExpandedEvent);
  b.Prop<&TCustomTreeView::OnGetImageIndex, &TCustomTreeView::OnGetImageIndex>(
      "OnGetImageIndex", TypeInfo_TTVExpandedEvent);
  b.Prop<&TCustomTreeView::OnGetSelectedIndex, &TCustomTreeView::OnGetSelectedIndex>(
      "OnGetSelectedIndex", TypeInfo_TTVExpandedEvent);
  p.KeyEvents();
  p.MouseEvents();
  p.OnStartDrag();
  // After the image events: reading the nodes may ask for their images.
  b.Prop<&TCustomTreeView::Items, &TCustomTreeView::SetItems>("Items", ClassTypeInfo<TTreeNodes>);
}

// The callback given to each image list link pushes the settings to the widget through
// UpdateNative.
TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner),
      FImages(this, [this] { UpdateNative(); }),
      FStateImages(this, [this] { UpdateNative(); }) {
  FNodes = std::make_unique<TTreeNodes>(this);
  FControlStyle = TControlStyle{csClickEvents, csDoubleClicks, csDisplayDragImage, csReflector};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

TCustomTreeView::~TCustomTreeView() {
  // The window is destroyed while the nodes still exist, so DestroyWnd can clear their item ids;
  // the selection pointers are dropped before the nodes are freed.
  Destroying();
  FClearing = true;
  DestroyHandle();
  FSelection.clear();
  FSelected = nullptr;
  FNodes.reset();
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kTreeViewClass;
}

void TCustomTreeView::CreateWndFinished() {
  // Settings are pushed before the widget is filled with the whole tree.
  UpdateNative();
  nat::TreeRebuild(this);
}

void TCustomTreeView::DestroyWnd() {
  // Widget items go away with the window, so every item id is cleared and any edit is forgotten;
  // NodeChanged then skips these nodes.
  for (TTreeNode* n = FNodes ? FNodes->GetFirstNode() : nullptr; n; n = n->GetNext())
    n->FItemId = nullptr;
  FEditing = nullptr;
  TWinControl::DestroyWnd();
}

void TCustomTreeView::UpdateNative() {
  if (HandleAllocated()) nat::SyncWidget(this);
}

void TCustomTreeView::SetBorderStyle(TBorderStyle v) {
  FBorderStyle = v;
  UpdateNative();
}
void TCustomTreeView::SetHideSelection(bool v) {
  FHideSelection = v;
  UpdateNative();
}
void TCustomTreeView::SetHotTrack(bool v) {
  FHotTrack = v;
  UpdateNative();
}
void TCustomTreeView::SetIndent(Integer v) {
  FIndent = v;
  UpdateNative();
}
void TCustomTreeView::SetMultiSelect(bool v) {
  FMultiSelect = v;
  // Turning multi-select off keeps only the current node selected.
  if (!v && FSelection.size() > 1) {
    FSelection = {FSelected};
  }
  UpdateNative();
}
void TCustomTreeView::SetRowSelect(bool v) {
  FRowSelect = v;
  UpdateNative();
}
void TCustomTreeView::SetShowButtons(bool v) {
  FShowButtons = v;
  UpdateNative();
}
void TCustomTreeView::SetShowLines(bool v) {
  FShowLines = v;
  UpdateNative();
}
void TCustomTreeView::SetShowRoot(bool v) {
  FShowRoot = v;
  UpdateNative();
}
void TCustomTreeView::SetSortType(TSortType v) {
  // Setting the same value does nothing. While loading, the sort waits for Loaded. Switching to
  // stNone keeps the current order.
  if (FSortType == v) return;
  FSortType = v;
  if (v != stNone && !IsLoading()) AlphaSort(true);
}

TClass TCustomTreeView::NodeClass() {
  // Starts from the plain node class; an OnCreateNodeClass handler may replace it.
  TClass cls = TTreeNode::StaticClass();
  OnCreateNodeClass(this, cls);
  return cls;
}

void TCustomTreeView::Loaded() {
  TWinControl::Loaded();
  if (FSortType != stNone) AlphaSort(true);
}

void TCustomTreeView::NodeAdded(TTreeNode* node) {
  // OnAddition is always raised. The widget item is added only with a window and no update in
  // progress, since EndUpdate rebuilds the whole widget.
  OnAddition(this, node);
  if (HandleAllocated() && FNodes->UpdateCount() == 0) nat::TreeNodeAdded(this, node);
}

void TCustomTreeView::NodeDeleting(TTreeNode* node) {
  // Nothing is done while the view is being destroyed.
  if (!IsDestroying()) {
    // The node and everything below it go.
    std::vector<TTreeNode*> gone{node};
    // The list grows while it is being indexed, which gives a breadth-first walk; the index loop
    // stays valid as push_back reallocates. Deleting A, with children B and C and a grandchild D
    // under B, gives A, B, C, D.
    for (std::size_t i = 0; i < gone.size(); ++i)
      for (TTreeNode* c : gone[i]->FChildren) gone.push_back(c);
    // OnDeletion runs for every node before any state is cleared, so handlers still see the
    // selection.
    for (TTreeNode* n : gone) OnDeletion(this, n);
    for (TTreeNode* n : gone) {
      auto it = std::find(FSelection.begin(), FSelection.end(), n);
      if (it != FSelection.end()) FSelection.erase(it);
      // The current node is cleared without raising OnChange.
      if (n == FSelected) FSelected = nullptr;
      if (n == FEditing) FEditing = nullptr;
    }
    // The widget is told only about the top node; afterwards all item ids in the subtree are
    // cleared.
    if (HandleAllocated() && FNodes->UpdateCount() == 0) nat::TreeNodeDeleting(this, node);
    for (TTreeNode* n : gone) n->FItemId = nullptr;
  }
}

void TCustomTreeView::NodeChanged(TTreeNode* node) {
  // Nodes without a widget item are skipped.
  if (HandleAllocated() && FNodes->UpdateCount() == 0 && node->FItemId)
    nat::TreeNodeChanged(this, node);
}

// allow starts true, so it stays true unless the handler clears it; CanExpand and CanCollapse work
// the same way.
bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  OnExpanding(this, node, allow);
  return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  OnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Select(TTreeNode* node, TShiftState shift) {
  // Re-selecting the only selected node, when it is current and Ctrl is not held, does nothing. A
  // null node skips OnChanging and clears the selection.
  if (node && node == FSelected && FSelection.size() == 1 && !shift.Contains(ssCtrl)) return;
  if (node && !CanChange(node)) return;
  TTreeNode* old = FSelected;
  // Ctrl in multi-select adds the node if it is missing but never removes it; otherwise the
  // selection becomes just this node.
  if (FMultiSelect && node && shift.Contains(ssCtrl)) {
    auto it = std::find(FSelection.begin(), FSelection.end(), node);
    if (it == FSelection.end()) FSelection.push_back(node);
  } else {
    FSelection.clear();
    if (node) FSelection.push_back(node);
  }
  FSelected = node;
  // The widget is told, the old and new current nodes are refreshed, the new node is expanded one
  // level if AutoExpand is set, and OnChange is raised.
  if (HandleAllocated()) nat::TreeSetCurrent(this, node);
  if (old) NodeChanged(old);
  if (node) {
    NodeChanged(node);
    if (FAutoExpand) node->Expand(false);
  }
  Change(node);
}

void TCustomTreeView::SetSelected(TTreeNode* v) {
  Select(v);
}

void TCustomTreeView::Select(const std::vector<TTreeNode*>& nodes) {
  // Nulls, nodes of other collections and duplicates are dropped, and without multi-select only
  // the first valid node is kept; OnChanging is not asked. Example: {X, null, X, Y} gives {X, Y}
  // with X current, or just {X} in single-select.
  std::vector<TTreeNode*> wanted;
  for (TTreeNode* n : nodes)
    if (n && n->FOwner == FNodes.get() &&
        std::find(wanted.begin(), wanted.end(), n) == wanted.end()) {
      wanted.push_back(n);
      if (!FMultiSelect) break;
    }
  bool same = wanted == FSelection && FSelected == (wanted.empty() ? nullptr : wanted.front());
  FSelection = wanted;
  FSelected = wanted.empty() ? nullptr : wanted.front();
  // The widget is told even without a change: moved nodes lose their marks there.
  if (HandleAllocated()) nat::TreeSetSelection(this, FSelection, FSelected);
  if (!same) Change(FSelected);
}

void TCustomTreeView::ClearSelection() {
  // OnChange is not raised and no node is refreshed.
  FSelection.clear();
  FSelected = nullptr;
  if (HandleAllocated()) nat::TreeSetCurrent(this, nullptr);
}

TTreeNode* TCustomTreeView::TopItem() const {
  // Without a window the first root stands in for the top item.
  if (HandleAllocated()) return nat::TreeTopNode(const_cast<TCustomTreeView*>(this));
  return FNodes->GetFirstNode();
}

TTreeNode* TCustomTreeView::GetNodeAt(Integer x, Integer y) const {
  // Hit-testing needs the widget, so the result is null without a window.
  if (!HandleAllocated()) return nullptr;
  return nat::TreeNodeAt(const_cast<TCustomTreeView*>(this), {x, y});
}

void TCustomTreeView::FullExpand() {
  // Walks the roots by sibling and expands each subtree. A veto stops only that node; its children
  // are still visited.
  for (TTreeNode* n = FNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = FNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

Integer TCustomTreeView::CompareNodes(TTreeNode* a, TTreeNode* b) {
  // OnCompare is used only for stData or stBoth with a handler assigned, and it gets 0 as Data.
  // Otherwise, including stData without a handler, nodes are ordered by case-insensitive text.
  if ((FSortType == stData || FSortType == stBoth) && OnCompare.Assigned()) {
    Integer c = 0;
    OnCompare(this, a, b, 0, c);
    return c;
  }
  return AnsiCompareText(a->Text(), b->Text());
}

void TCustomTreeView::SortSiblings(TTreeNode* parent, bool recurse) {
  auto& list = FNodes->ChildList(parent);
  // A stable sort keeps equal nodes in their current order. Only the list is reordered; callers
  // rebuild the widget.
  std::stable_sort(list.begin(), list.end(),
                   [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b) < 0; });
  if (recurse)
    for (TTreeNode* n : list) SortSiblings(n, true);
}

void TCustomTreeView::NativeSelected(TTreeNode* node) {
  // Called when the widget's current node changes. If the change is vetoed, the widget is put back
  // on the old current node.
  if (node == FSelected) return;
  if (node && !CanChange(node)) {
    nat::TreeSetCurrent(this, FSelected);
    return;
  }
  TTreeNode* old = FSelected;
  FSelected = node;
  FSelection.clear();
  // With multi-select the selection is read back from the widget, and the new current node is put
  // first if it is missing; otherwise the selection is just that node.
  if (FMultiSelect && HandleAllocated()) FSelection = nat::TreeSelectedNodes(this);
  if (node && std::find(FSelection.begin(), FSelection.end(), node) == FSelection.end())
    FSelection.insert(FSelection.begin(), node);
  if (old) NodeChanged(old);
  if (node) NodeChanged(node);
  if (node && FAutoExpand) node->Expand(false);
  Change(node);
}

void TCustomTreeView::NativeSelectionChanged() {
  // Only in multi-select with a window is the selection kept apart from the current node.
  if (!FMultiSelect || !HandleAllocated()) return;
  std::vector<TTreeNode*> now = nat::TreeSelectedNodes(this);
  if (FSelected && std::find(now.begin(), now.end(), FSelected) != now.end()) {
    // The current node stays first, as the primary selection.
    now.erase(std::find(now.begin(), now.end(), FSelected));
    now.insert(now.begin(), FSelected);
  }
  // No event is raised when the set and order are unchanged; an empty selection clears the current
  // node.
  if (now == FSelection) return;
  FSelection = now;
  if (FSelection.empty()) FSelected = nullptr;
  Change(FSelected);
}

bool TCustomTreeView::NativeExpanding(TTreeNode* node, bool expand) {
  // Returns whether the widget may go on; a null node or no change is allowed. The flag is set
  // directly, without Changed.
  if (!node || node->FExpanded == expand) return true;
  if (expand ? !CanExpand(node) : !CanCollapse(node)) return false;
  node->FExpanded = expand;
  if (expand)
    OnExpanded(this, node);
  else
    OnCollapsed(this, node);
  return true;
}

void TCustomTreeView::NativeEditEnded() {
  FEditing = nullptr;
}

void TCustomTreeView::NativeEdited(TTreeNode* node, const String& text) {
  // FEditing is cleared first. OnEdited may rewrite the text through its reference, and SetText
  // then applies it, resorting if the tree is sorted by text.
  FEditing = nullptr;
  if (!node) return;
  String s = text;
  OnEdited(this, node, s);
  node->SetText(s);
}

void TCustomTreeView::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // F2 starts editing the current node unless the view is read-only or already editing; the key is
  // zeroed so it is handled no further.
  if (key == VK_F2 && FSelected && !FReadOnly && !IsEditing()) {
    FSelected->EditText();
    key = 0;
  }
}

void TCustomTreeView::WndProc(TMessage& m) {
  // Taken only at run time, with a window, in multi-select and with Ctrl held.
  if (m.Msg == WM_LBUTTONDOWN && FMultiSelect && (m.WParam & MK_CONTROL) && !IsDesigning() &&
      HandleAllocated()) {
    // Ctrl+click adds the node to the selection or takes it out.
    TPoint p = LParamToPoint(m.LParam);
    if (TTreeNode* node = GetNodeAt(p.X, p.Y)) {
      // A veto swallows the click. A node that is not selected is added and made current; a
      // selected one is removed, and if it was current the last remaining node becomes current.
      // The message is not passed on to the base class.
      if (!CanChange(node)) return;
      auto it = std::find(FSelection.begin(), FSelection.end(), node);
      if (it == FSelection.end()) {
        FSelection.push_back(node);
        FSelected = node;
      } else {
        FSelection.erase(it);
        if (FSelected == node) FSelected = FSelection.empty() ? nullptr : FSelection.back();
      }
      nat::TreeSetSelection(this, FSelection, FSelected);
      if (!Focused() && CanFocus()) SetFocus();
      Change(FSelected);
      return;
    }
  }
  if (m.Msg == WM_LBUTTONDOWN && FDragMode == dmAutomatic && !IsDesigning()) {
    // The press goes to the widget (which selects the node) and a drag
    // starts once the mouse moves past the threshold, on a node only.
    FDragMode = dmManual;
    try {
      TWinControl::WndProc(m);
    } catch (...) {
      FDragMode = dmAutomatic;
      throw;
    }
    FDragMode = dmAutomatic;
    TPoint p = LParamToPoint(m.LParam);
    if (GetNodeAt(p.X, p.Y) && !Dragging()) BeginDrag(false);
    return;
  }
  TWinControl::WndProc(m);
}

void TCustomTreeView::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_RBUTTONDOWN:
      // With RightClickSelect the node under the press is selected before the base class handles
      // the message.
      if (FRightClickSelect && HandleAllocated()) {
        TPoint p = LParamToPoint(m.LParam);
        if (TTreeNode* n = GetNodeAt(p.X, p.Y)) Select(n);
      }
      break;
    case WM_GETDLGCODE:
      // Answered here without the base class: the tree asks for arrow keys and characters so that
      // dialog navigation leaves them to it.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    default:
      break;
  }
  TWinControl::Dispatch(m);
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
  // When a component goes away, each image list link is told of it.
  TWinControl::Notification(component, operation);
  if (operation == opRemove) {
    FImages.Removed(component);
    FStateImages.Removed(component);
  }
}

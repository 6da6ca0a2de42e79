/*
 * Implements the sprig tree that mirrors a designed root, plus the registry that picks a sprig
 * class for each item class. TRootSprig::Validate rebuilds the tree from the root's owned
 * components: it frees sprigs of vanished components, adds sprigs for new ones, then moves each
 * sprig under its parent item, up to 64 passes, and prunes empty transient sprigs. The root keeps
 * an address-bucketed index and two look-up caches, and every sprig is removed from them before it
 * goes. Tree nodes are only linked to sprigs here; deleting them is left to the view while it is
 * being destroyed. Structural edits run inside BeginUpdate/EndUpdate on the root, and each
 * exception path closes that bracket before rethrowing.
 */
#include "objtree/TreeIntf.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/stdctrls/ComCtrls.h"

namespace {
[[noreturn]] void AssertionFailure() {
  throw Exception("Assertion failure");
}

// The published class-typed properties of a class whose type is a collection.
const std::vector<PPropInfo>& CollectionProps(TClass cls) {
  // The result is cached per class for the life of the program; a reference into the unordered_map
  // stays valid when later inserts rehash it.
  static std::unordered_map<TClass, std::vector<PPropInfo>> cache;
  auto it = cache.find(cls);
  if (it != cache.end()) return it->second;
  std::vector<PPropInfo> props;
  // Only readable class-typed properties whose declared type derives from TCollection qualify, so
  // FigureChildren can read each value and cast it to a collection.
  for (PPropInfo p : GetPropInfos(cls))
    if (p->Kind() == tkClass && p->HasGetter && p->PropType()->ClassType &&
        p->PropType()->ClassType->InheritsFrom(TCollection::StaticClass()))
      props.push_back(p);
  return cache.emplace(cls, std::move(props)).first->second;
}
}  // namespace

// ---- TInformant ----------------------------------------------------------------------------
TInformant::~TInformant() {
  // A sprig destructor has usually called BeginDestroy already, so the linked informants are told
  // only once.
  if (!FDestroying) BeginDestroy();
  while (FLinks && !FLinks->empty()) Unlink(FLinks->back());
}

void TInformant::BeginDestroy() {
  FDestroying = true;
  // While notifications are disabled, the call only records FNotified and tells no one.
  if (FDisableCount > 0) {
    FNotified = true;
    return;
  }
  if (!FLinks) return;
  // Works on a copy because each Notification unlinks, which edits FLinks; LinkedTo skips any
  // informant that an earlier notice has already unlinked.
  std::vector<TInformant*> links = *FLinks;
  for (auto it = links.rbegin(); it != links.rend(); ++it)
    if (LinkedTo(*it)) (*it)->Notification(this);
}

void TInformant::Notification(TInformant* informant) {
  if (informant->Destroying()) Unlink(informant);
}

void TInformant::Link(TInformant* other) {
  if (!other || other == this || LinkedTo(other)) return;
  if (!FLinks) FLinks = std::make_unique<std::vector<TInformant*>>();
  FLinks->push_back(other);
  // The reverse call adds this informant on the other side and then stops at the LinkedTo check,
  // so a link is always held by both ends.
  other->Link(this);
}

void TInformant::Unlink(TInformant* other) {
  if (!FLinks) return;
  auto it = std::find(FLinks->begin(), FLinks->end(), other);
  if (it == FLinks->end()) return;
  FLinks->erase(it);
  if (FLinks->empty()) FLinks.reset();
  // This object's entry is erased first, so the reverse call finds nothing to remove on its return
  // trip.
  other->Unlink(this);
}

bool TInformant::LinkedTo(const TInformant* other) const {
  return FLinks && std::find(FLinks->begin(), FLinks->end(), other) != FLinks->end();
}

void TInformant::EnableNotify() {
  // The counter never drops below zero, so an extra EnableNotify has no effect.
  if (FDisableCount > 0) --FDisableCount;
}

// ---- TSprig --------------------------------------------------------------------------------
TSprig::TSprig(TPersistent* item)
    : FItem(item),
      FImageIndex(item ? 2 : 0),
      FHidden(item == nullptr),
      FHiddenTested(item == nullptr) {}

TSprig::~TSprig() {
  // A root sprig's own destructor has already let go of its children and
  // nodes; what runs here must not call it as a root any more.
  if (FRoot == this) FRoot = nullptr;
  // Each child's destructor detaches that child from FList, which is what lets the loop below end.
  BeginDestroy();
  // Children first (last to first): each takes its own node with it.
  while (!FList.empty()) delete FList.back();
  // Non-root sprigs leave the root's index and caches before the node is cleared; the children are
  // already gone, so no recursion is needed.
  if (FRoot && FRoot != this) FRoot->ForgetSprig(this);
  FInvalid = true;
  ClearTreeNodes(false, true);
  Detach();
}

String TSprig::GetItemName() {
  return FItem ? FItem->GetNamePath() : String();
}

void TSprig::SelectItems(const std::vector<TPersistent*>& items, bool modified) {
  if (FRoot && FRoot != this) FRoot->SelectItems(items, modified);
}

void TSprig::DesignerModified() {
  if (FRoot && FRoot != this) FRoot->DesignerModified();
}

TSprig* TSprig::Find(const TPersistent* item, bool recurse) {
  // The sprig itself wins, then the direct children, and only then the deeper levels, so a child
  // match beats a grandchild match.
  if (FItem == item) return this;
  for (TSprig* c : FList)
    if (c->FItem == item) return c;
  if (recurse)
    for (TSprig* c : FList)
      if (TSprig* s = c->Find(item, true)) return s;
  return nullptr;
}

TSprig* TSprig::FindByCaption(const String& caption, TClass itemClass, bool recurse) {
  // SameText compares without case; a null itemClass accepts any item, while a given class also
  // requires an item.
  auto matches = [&](TSprig* s) {
    return SameText(s->DisplayName(), caption) &&
           (!itemClass || (s->FItem && s->FItem->InheritsFrom(itemClass)));
  };
  if (matches(this)) return this;
  for (TSprig* c : FList) {
    if (matches(c)) return c;
    if (recurse)
      if (TSprig* s = c->FindByCaption(caption, itemClass, true)) return s;
  }
  return nullptr;
}

TSprig* TSprig::FindByPath(const String& path, bool recurse) {
  if (SameText(Path(), path)) return this;
  for (TSprig* c : FList) {
    // With recurse, the child's own FindByPath tests the child's path before it descends.
    if (recurse) {
      if (TSprig* s = c->FindByPath(path, true)) return s;
    } else if (SameText(c->Path(), path)) {
      return c;
    }
  }
  return nullptr;
}

IDesigner* TSprig::GetDesigner() {
  return FRoot ? FRoot->Designer() : nullptr;
}

Integer TSprig::ImageIndex() {
  // Ghosted sprigs use the image 10 slots further on, e.g. a hidden component sprig shows 14
  // instead of 4.
  return FImageIndex + (Ghosted() ? 10 : 0);
}

Integer TSprig::StateIndex() {
  return HasProblem() ? 1 : 0;
}

void TSprig::BeginUpdate() {
  if (FRoot && FRoot != this) FRoot->BeginUpdate();
}
void TSprig::SelectionChangedInUpdate() {
  if (FRoot && FRoot != this) FRoot->SelectionChangedInUpdate();
}
void TSprig::EndUpdate() {
  if (FRoot && FRoot != this) FRoot->EndUpdate();
}

String TSprig::GetVerb(Integer) {
  return String();
}

PPropInfo TSprig::ParentPropInfo() {
  String name = ParentProperty();
  // Nothing comes back when no parent property is named, when there is no item, or when the
  // property is not class-typed.
  if (name.empty() || !FItem) return nullptr;
  PPropInfo p = GetPropInfo(FItem->ClassType(), name);
  return p && p->Kind() == tkClass ? p : nullptr;
}

TPersistent* TSprig::ParentPropertyItem() {
  PPropInfo p = ParentPropInfo();
  return p ? dynamic_cast<TPersistent*>(GetObjectProp(FItem, p)) : nullptr;
}

bool TSprig::HasProblem() {
  // A sprig has a problem (state image 1) only when it names a parent property that is currently
  // unset.
  if (ParentProperty().empty()) return false;
  return ParentPropertyItem() == nullptr;
}

bool TSprig::Hidden() {
  if (!FHiddenTested) {
    FHiddenTested = true;
    // Components ask the designer; anything else counts as hidden.
    auto* c = dynamic_cast<TComponent*>(FItem);
    IDesigner* designer = GetDesigner();
    // The answer is cached after the first call; the designed root itself is never hidden, and
    // non-component items always are.
    FHidden =
        !c || (designer && c != designer->GetRootComponent() && designer->HasNoDesignPresence(c));
  }
  return FHidden;
}

TPersistent* TSprig::SelectableItem() {
  // Item-less sprigs hand back the item of their nearest ancestor that has one.
  for (TSprig* s = this; s; s = s->FParent)
    if (s->FItem) return s->FItem;
  return nullptr;
}

String CutCaption(const String& caption) {
  // A caption of 80 or more characters keeps its first 76 and gains "... ", so 80 characters go in
  // and 80 come out; a caption of 79 is left unchanged.
  if (caption.size() >= 80) return caption.substr(0, 76) + "... ";
  return caption;
}

void TSprig::VisualRefresh() {
  if (!FTreeNode) return;
  String caption = Caption();
  if (caption != FCaption) FCaption = caption;
  String shown = CutCaption(FCaption);
  // Node properties are written only when they differ, so a refresh that changes nothing leaves
  // the nodes untouched.
  if (FTreeNode->Text() != shown) FTreeNode->SetText(shown);
  Integer image = ImageIndex();
  if (FTreeNode->ImageIndex() != image) FTreeNode->SetImageIndex(image);
  if (FTreeNode->SelectedIndex() != image) FTreeNode->SetSelectedIndex(image);
  Integer state = StateIndex();
  if (FTreeNode->StateIndex() != state) FTreeNode->SetStateIndex(state);
}

String TSprig::Caption() {
  String text = DisplayName();
  String extra = ExtraCaption();
  // E.g. name "Table1" with extra "x" gives "Table1 {x}"; an empty name gives "<?> {x}"; then
  // ShowIndex with index 2 gives "2 - Table1 {x}".
  if (!extra.empty()) text = (text.empty() ? String("<?>") : text) + " {" + extra + "}";
  if (ShowIndex()) text = IntToStr(ItemIndex()) + " - " + text;
  return text;
}

bool TSprig::CanAccept(TSprig* dragged) {
  // The target asks the dragged sprig, which checks its own parent property against the target.
  return dragged && dragged != this && dragged->CanDropOn(this);
}

bool TSprig::CanDropOn(TSprig* target) {
  PPropInfo p = ParentPropInfo();
  if (!p || !target) return false;
  // Dropping on the root is always allowed; DropOn then sets the parent property to nullptr.
  if (dynamic_cast<TRootSprig*>(target)) return true;
  return target->FItem && target->FItem->InheritsFrom(p->PropType()->ClassType);
}

bool TSprig::AcceptDrop(TSprig* dragged) {
  return dragged && dragged->DropOn(this);
}

bool TSprig::DropOn(TSprig* target) {
  PPropInfo p = ParentPropInfo();
  if (!p || !target) return false;
  TObject* value = dynamic_cast<TRootSprig*>(target) ? nullptr : target->FItem;
  SetObjectProp(FItem, p, value);
  return true;
}

bool TSprig::CanMove(bool) {
  return false;
}

bool TSprig::Move(bool up) {
  if (!FParent) return false;
  // The neighbour in the parent's list becomes the drop target, e.g. Move(true) at index 0 gives
  // -1 and fails.
  Integer i = FParent->IndexOf(this) + (up ? -1 : 1);
  if (i < 0 || i >= FParent->Count()) return false;
  TSprig* sibling = FParent->Items(i);
  // The item is captured before the drop so that it can be selected again afterwards.
  TPersistent* item = FItem;
  bool moved = false;
  BeginUpdate();
  try {
    moved = sibling->AcceptDrop(this);
  } catch (...) {
    // The update bracket is closed before the exception travels on, so the root's update count
    // stays balanced.
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Passing modified=true makes the root notify the designer before it replaces the selection.
  if (moved) SelectItems({item}, true);
  return moved;
}

void TSprig::SortChildren() {
  if (!SortByIndex() || FList.size() < 2) return;
  std::stable_sort(FList.begin(), FList.end(), [](TSprig* a, TSprig* b) {
    // The comparator never orders an item-less sprig, so stable_sort leaves such sprigs in their
    // relative places.
    return a->FItem && b->FItem && a->ItemIndex() < b->ItemIndex();
  });
}

Integer TSprig::IndexOf(const TSprig* child) const {
  auto it = std::find(FList.begin(), FList.end(), child);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

bool TSprig::IsAncestorOf(const TSprig* other) const {
  // The walk starts at other's parent, so a sprig is not its own ancestor.
  for (const TSprig* s = other ? other->FParent : nullptr; s; s = s->FParent)
    if (s == this) return true;
  return false;
}

void TSprig::Add(TSprig* child) {
  // Rejects null, self, a child already here, and any sprig that is an ancestor of this one, which
  // would make a cycle.
  if (!child || child->FParent == this || child == this || child->IsAncestorOf(this)) return;
  if (child->FParent) {
    // A moved sprig loses its nodes for its whole subtree; the view makes new ones under the new
    // parent.
    child->ClearTreeNodes(true, true);
    child->Detach();
  }
  auto pos = FList.end();
  if (SortByIndex()) {
    Integer index = child->ItemIndex();
    // Sorted parents insert before the first sibling with an equal or higher index, e.g. indexes
    // 0,1,3 plus 2 gives 0,1,2,3.
    pos = std::find_if(FList.begin(), FList.end(),
                       [index](TSprig* s) { return s->ItemIndex() >= index; });
  }
  FList.insert(pos, child);
  child->FParent = this;
  // A sprig that already has a root keeps it and is not indexed again, since TSprigIndex::Add
  // throws on a duplicate.
  if (!child->FRoot) {
    child->FRoot = FRoot;
    if (child->FItem && FRoot) FRoot->Index().Add(child);
  }
  // Any structural change marks the root for validation on its next Refresh.
  if (FRoot) FRoot->SetNeedsValidation();
}

void TSprig::Detach() {
  if (!FParent) return;
  // Only leaves the list: the sprig is not freed and its nodes remain.
  auto& list = FParent->FList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  FParent = nullptr;
}

TSprig* TSprig::FindParentSprig(TPersistent* parentItem) {
  // No parent item means the root; the current parent is tried next, before any search.
  if (!parentItem) return FRoot;
  if (FParent && FParent->FItem == parentItem) return FParent;
  TSprig* found = nullptr;
  // The owner's subtree is searched first, then the whole root, and the root is the final
  // fallback.
  if (TSprig* owner = OwnerSprig()) found = owner->Find(parentItem, true);
  if (!found && FRoot) found = FRoot->Find(parentItem, true);
  return found ? found : FRoot;
}

void TSprig::SeekParent() {
  TPersistent* parentItem = nullptr;
  if (FItem) {
    parentItem = ParentPropertyItem();
    // The parent property takes precedence; only without it does a component fall back to its
    // parent component.
    if (!parentItem)
      if (auto* c = dynamic_cast<TComponent*>(FItem)) parentItem = c->GetParentComponent();
  }
  TSprig* old = FParent;
  TSprig* target = parentItem ? FindParentSprig(parentItem) : (OwnerSprig() ? OwnerSprig() : FRoot);
  // A target inside this sprig's own subtree is refused, so a cycle of parent items cannot form a
  // cycle of sprigs.
  if (target && target != this && !IsAncestorOf(target)) target->Add(this);
  // Reports a real move to the root, which then runs another placing pass.
  if (FParent != old && FRoot) FRoot->NoteParentChanged();
}

void TSprig::FigureChildren() {
  auto* component = dynamic_cast<TComponent*>(FItem);
  if (!component || !FRoot) return;
  for (PPropInfo p : CollectionProps(component->ClassType())) {
    auto* collection = dynamic_cast<TCollection*>(GetObjectProp(component, p));
    // Empty collections get no sprig, and a collection already present anywhere under the root is
    // not added a second time.
    if (!collection || collection->Count() == 0 || FRoot->Find(collection, true)) continue;
    TSprigClass cls = FindBestSprigClass(collection->ClassType(), TCollectionSprig::SprigClass());
    if (!cls) continue;
    auto* sprig = static_cast<TCollectionSprig*>(cls->Create(collection));
    sprig->SetPropertyName(p->Name);
    sprig->SetOwnerSprig(this);
    Add(sprig);
  }
  FCollectionsDone = true;
}

void TSprig::Invalidate() {
  FInvalid = true;
  // ForgetSprig looks the sprig up by its item, so it must run before FItem is cleared.
  if (FRoot && FRoot != this) FRoot->ForgetSprig(this);
  FItem = nullptr;
  for (TSprig* c : FList) c->Invalidate();
}

void TSprig::ClearTreeNodes(bool recurse, bool deleteNodes) {
  // Nodes are deleted only when a view is attached and it is not being destroyed; otherwise they
  // are just unlinked.
  bool mayDelete =
      deleteNodes && FRoot && FRoot->SprigDesigner() && !FRoot->SprigDesigner()->ViewDestroying();
  // A deleted node takes its child nodes along: their sprigs let go first.
  if (recurse || mayDelete)
    for (TSprig* c : FList) c->ClearTreeNodes(true, false);
  if (!FTreeNode) return;
  TTreeNode* node = FTreeNode;
  FTreeNode = nullptr;
  // The node no longer refers to the sprig, so nothing reaches a freed sprig through it.
  node->SetData(nullptr);
  if (mayDelete) node->Delete();
}

TSprig* TSprig::AddComponentSprig(TComponent* component) {
  // Only sprig classes derived from TComponentSprig are accepted, so the static_cast below matches
  // the created object.
  TSprigClass cls = FindBestSprigClass(component->ClassType(), TComponentSprig::SprigClass());
  if (!cls) return nullptr;
  auto* sprig = static_cast<TComponentSprig*>(cls->Create(component));
  sprig->SetOwnerSprig(this);
  Add(sprig);
  return sprig;
}

String TSprig::Path() {
  String name = DisplayName();
  // E.g. "Form1\Panel1\Button1", built from the root down by recursion.
  return FParent ? FParent->Path() + "\\" + name : name;
}

// ---- The item-independent family ----------------------------------------------------------
TComponentSprig::TComponentSprig(TPersistent* item) : TPersistentSprig(item) {
  FImageIndex = 4;
}

String TComponentSprig::GetItemName() {
  auto* c = dynamic_cast<TComponent*>(FItem);
  if (!c) return TPersistentSprig::GetItemName();
  if (!c->Name().empty()) return c->Name();
  // An unnamed component shows its owner position, e.g. "<Components[3]>".
  return "<Components[" + IntToStr(c->ComponentIndex()) + "]>";
}

TCollectionSprig::TCollectionSprig(TPersistent* item) : TPropertySprig(item) {
  FImageIndex = 3;
}

String TCollectionSprig::DisplayName() {
  // E.g. the property "Items" gives "<Collection.Items>"; Caption still returns the bare property
  // name.
  return "<Collection." + FPropertyName + ">";
}

void TCollectionSprig::FigureChildren() {
  TCollection* collection = Collection();
  if (!collection || !FRoot) return;
  for (Integer i = 0; i < collection->Count(); ++i) {
    TCollectionItem* item = collection->Items(i);
    // Items that already have a sprig anywhere in the tree are skipped, so running this again adds
    // only new items.
    if (FRoot->Find(item, true)) continue;
    TSprigClass cls = FindBestSprigClass(item->ClassType(), TCollectionItemSprig::SprigClass());
    if (!cls) continue;
    auto* sprig = static_cast<TCollectionItemSprig*>(cls->Create(item));
    sprig->SetOwnerSprig(this);
    Add(sprig);
  }
  FCollectionsDone = true;
}

String TCollectionSprig::GetVerb(Integer index) {
  return index == 0 ? String("Add item") : String();
}

void TCollectionSprig::ExecuteVerb(Integer index) {
  if (index != 0 || !Collection()) return;
  TCollectionItem* item = Collection()->Add();
  // The new item gets its sprig at the next validation; it is selected and the designer is told of
  // the change.
  if (FRoot) FRoot->SetNeedsValidation();
  SelectItems({item}, true);
}

String TCollectionItemSprig::GetItemName() {
  return CollectionItem() ? CollectionItem()->GetNamePath() : String();
}

String TCollectionItemSprig::DisplayName() {
  return CollectionItem() ? CollectionItem()->DisplayName() : String();
}

Integer TCollectionItemSprig::ItemIndex() {
  return CollectionItem() ? CollectionItem()->Index() : 0;
}

bool TCollectionItemSprig::CanAccept(TSprig* dragged) {
  auto* other = dynamic_cast<TCollectionItemSprig*>(dragged);
  // Reordering is limited to items of the same collection, and both sprigs must still hold an
  // item.
  return other && other != this && other->FItem && FItem &&
         other->CollectionItem()->Collection() == CollectionItem()->Collection();
}

bool TCollectionItemSprig::AcceptDrop(TSprig* dragged) {
  if (!CanAccept(dragged)) return false;
  auto* other = static_cast<TCollectionItemSprig*>(dragged);
  Integer index = CollectionItem()->Index();
  // The collection shifts the other items, e.g. A0 B1 C2 with C dropped on A gives C0 A1 B2.
  other->CollectionItem()->SetIndex(index);
  // The dragged sprig takes the same place among the sprigs (they follow
  // the items' indexes).
  if (FParent) FParent->SortChildren();
  return true;
}

bool TCollectionItemSprig::CanMove(bool up) {
  // Moving applies only under a parent that sorts by index, and the neighbour must accept this
  // sprig.
  if (!FParent || !FParent->SortByIndex()) return false;
  Integer i = FParent->IndexOf(this) + (up ? -1 : 1);
  return i >= 0 && i < FParent->Count() && FParent->Items(i)->CanAccept(this);
}

Integer TCollectionItemSprig::GetVerbCount() {
  // Items offer the verbs of their owner (the collection sprig), so "Add item" also appears on
  // each item.
  return FOwner ? FOwner->GetVerbCount() : 0;
}
String TCollectionItemSprig::GetVerb(Integer index) {
  return FOwner ? FOwner->GetVerb(index) : String();
}
void TCollectionItemSprig::ExecuteVerb(Integer index) {
  if (FOwner) FOwner->ExecuteVerb(index);
}

// ---- TSprigIndex --------------------------------------------------------------------------
void TSprigIndex::Add(TSprig* sprig) {
  auto& bucket = FBuckets[Bucket(sprig->Item())];
  if (!bucket) bucket = std::make_unique<std::vector<TSprig*>>();
  // The same sprig twice in a bucket throws "Assertion failure"; different sprigs that share an
  // item can both be stored.
  if (std::find(bucket->begin(), bucket->end(), sprig) != bucket->end()) AssertionFailure();
  bucket->push_back(sprig);
}

void TSprigIndex::Remove(TSprig* sprig) {
  // Every bucket is scanned because the sprig's item may already be gone, so its bucket cannot be
  // computed.
  for (auto& bucket : FBuckets) {
    if (!bucket) continue;
    auto it = std::find(bucket->begin(), bucket->end(), sprig);
    if (it == bucket->end()) continue;
    bucket->erase(it);
    if (bucket->empty()) bucket.reset();
    return;
  }
}

TSprig* TSprigIndex::Find(const TPersistent* item) const {
  const auto& bucket = FBuckets[Bucket(item)];
  if (!bucket) return nullptr;
  // Items that share a bucket are told apart by exact address.
  for (TSprig* s : *bucket)
    if (s->Item() == item) return s;
  return nullptr;
}

Integer TSprigIndex::Count() const {
  Integer n = 0;
  for (const auto& b : FBuckets)
    if (b) n += static_cast<Integer>(b->size());
  return n;
}

// ---- TRootSprig -------------------------------------------------------------------------
TSprigClass TRootSprig::SprigClass() {
  static const TSprigClassRec rec{
      "TRootSprig", TPersistentSprig::SprigClass(),
      [](TPersistent* item) -> TSprig* { return new TRootSprig(item); }};
  return &rec;
}

TRootSprig::TRootSprig(TPersistent* item) : TSprig(item) {
  FRoot = this;
  // The root is its own root and indexes itself only when it has an item.
  if (item) FIndex.Add(this);
}

TRootSprig::~TRootSprig() {
  // Detach from the view first: the nodes are the view's to clear.
  FSprigDesigner = nullptr;
  ClearTreeNodes(true, false);
  BeginDestroy();
  while (!FList.empty()) delete FList.back();
  FCaptionCache.clear();
  FPathCache.clear();
}

void TRootSprig::SetSprigDesigner(ISprigDesigner* view) {
  // Detaching the view while an update bracket is open throws.
  if (!view && FUpdateCount != 0) AssertionFailure();
  FSprigDesigner = view;
}

bool TRootSprig::CanAddClass(TClass componentClass) {
  return componentClass && componentClass->InheritsFrom(TComponent::StaticClass());
}

void TRootSprig::ForgetSprig(TSprig* sprig) {
  if (sprig->Item()) {
    // With an item, the index entry is removed only if it belongs to this sprig, leaving another
    // sprig with the same item in place.
    if (FIndex.Find(sprig->Item()) == sprig) FIndex.Remove(sprig);
  } else {
    FIndex.Remove(sprig);
  }
  std::erase(FCaptionCache, sprig);
  std::erase(FPathCache, sprig);
}

TSprig* TRootSprig::Find(const TPersistent* item, bool recurse) {
  // A flat search checks the root and its direct children; a deep search uses only the index, and
  // a null item finds nothing.
  if (!recurse) return TSprig::Find(item, false);
  if (!item) return nullptr;
  return FIndex.Find(item);
}

TSprig* TRootSprig::FindByCaption(const String& caption, TClass itemClass, bool recurse) {
  // Cached hits come before a tree walk, and each walk result is added to the cache.
  for (TSprig* s : FCaptionCache)
    if (SameText(s->DisplayName(), caption) &&
        (!itemClass || (s->Item() && s->Item()->InheritsFrom(itemClass))))
      return s;
  TSprig* s = TSprig::FindByCaption(caption, itemClass, recurse);
  if (s) FCaptionCache.push_back(s);
  return s;
}

TSprig* TRootSprig::FindByPath(const String& path, bool recurse) {
  for (TSprig* s : FPathCache)
    if (SameText(s->Path(), path)) return s;
  TSprig* s = TSprig::FindByPath(path, recurse);
  if (s) FPathCache.push_back(s);
  return s;
}

void TRootSprig::SelectItems(const std::vector<TPersistent*>& items, bool modified) {
  if (!FDesigner) return;
  if (modified) FDesigner->NotifyModified();
  TDesignerSelections list;
  // Null entries are dropped, and the list replaces the designer's whole selection.
  for (TPersistent* p : items)
    if (p) list.Add(p);
  FDesigner->ReplaceSelection(list);
}

void TRootSprig::DesignerModified() {
  if (FDesigner) FDesigner->NotifyModified();
}

void TRootSprig::FigureChildren() {
  TSprig::FigureChildren();
}

void TRootSprig::Sweep(TSprig* sprig, const std::unordered_set<const TComponent*>& live) {
  // Runs backwards because children are deleted while it walks, and the bound is checked again
  // after each deletion.
  for (Integer i = sprig->Count() - 1; i >= 0; --i) {
    if (i >= sprig->Count()) continue;
    TSprig* child = sprig->Items(i);
    // A component freed without a notice is found by its address alone.
    if (dynamic_cast<TComponentSprig*>(child) && child->Item() &&
        !live.count(static_cast<const TComponent*>(static_cast<TComponentSprig*>(child)->Item())))
      child->Invalidate();
    // An invalid child is freed together with its subtree; a valid one is swept in turn.
    if (child->Invalid())
      delete child;
    else
      Sweep(child, live);
  }
}

void TRootSprig::PlaceAll(TSprig* sprig) {
  if (sprig->Invalid()) return;
  // Placing must come before FigureChildren so that collection sprigs are added under the sprig's
  // final position.
  if (sprig != this) sprig->SeekParent();
  sprig->FigureChildren();
  // First to last, so that children keep the order of their components.
  std::vector<TSprig*> children = sprig->FList;
  for (TSprig* child : children)
    if (child->FParent == sprig) PlaceAll(child);
}

void TRootSprig::Prune(TSprig* sprig) {
  std::vector<TSprig*> children = sprig->FList;
  for (auto it = children.rbegin(); it != children.rend(); ++it) Prune(*it);
  // Runs after the children's turn, so a transient sprig emptied by pruning is removed too; the
  // root itself is never removed.
  if (sprig != this && (sprig->Invalid() || (sprig->Transient() && sprig->Count() == 0)))
    delete sprig;
}

bool TRootSprig::Validate() {
  BeginUpdate();
  FValidating = true;
  bool created = false;
  try {
    auto* root = dynamic_cast<TComponent*>(FItem);
    std::vector<TComponent*> pending;
    if (root)
      for (Integer i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        // Only directly owned components that are being designed, not transient and not being
        // destroyed get new sprigs.
        if (c->ComponentStyle().Contains(csTransient) ||
            !c->ComponentState().Contains(csDesigning) ||
            c->ComponentState().Contains(csDestroying))
          continue;
        pending.push_back(c);
      }
    // Every component reachable from the root through ownership.
    std::unordered_set<const TComponent*> live;
    std::vector<TComponent*> owners;
    if (root) owners.push_back(root);
    while (!owners.empty()) {
      TComponent* owner = owners.back();
      owners.pop_back();
      for (Integer i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* c = owner->Components(i);
        // Components owned by components count too; the set records what is live and stops each
        // one being queued twice.
        if (live.insert(c).second && c->ComponentCount() > 0) owners.push_back(c);
      }
    }
    Sweep(this, live);
    for (TComponent* c : pending)
      if (!FIndex.Find(c) && AddComponentSprig(c)) created = true;
    // A pass that moves nothing ends the placing; a cycle of parents cannot
    // keep it going for ever.
    for (Integer pass = 0; pass < 64; ++pass) {
      FParentChanged = false;
      PlaceAll(this);
      if (!FParentChanged) break;
    }
    Prune(this);
  } catch (...) {
    // The flags are reset and the bracket closed; FNeedsValidation stays set, so the next Refresh
    // validates again.
    FValidating = false;
    EndUpdate();
    throw;
  }
  FNeedsValidation = false;
  FValidating = false;
  EndUpdate();
  return created;
}

void TRootSprig::Refresh() {
  BeginUpdate();
  try {
    if (FNeedsValidation) Validate();
    // Each sprig's children are sorted before they are pushed, depth first without recursion.
    std::vector<TSprig*> todo{this};
    while (!todo.empty()) {
      TSprig* s = todo.back();
      todo.pop_back();
      s->SortChildren();
      todo.insert(todo.end(), s->FList.begin(), s->FList.end());
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Registry -----------------------------------------------------------------------------
void TSprigTypeList::Add(TClass itemClass, TSprigClass sprigClass, const String& module) {
  if (!itemClass || !sprigClass) return;
  // New entries go in front, and the one-entry cache is cleared because its answer may be stale.
  FEntries.insert(FEntries.begin(), TEntry{itemClass, sprigClass, module});
  FLastClass = nullptr;
  FLastAnswer = nullptr;
}

TSprigClass TSprigTypeList::Match(TClass itemClass, TSprigClass base) {
  if (!itemClass) return nullptr;
  TSprigClass answer = nullptr;
  if (itemClass == FLastClass) {
    answer = FLastAnswer;
  } else {
    Integer best = -1;
    for (const TEntry& e : FEntries) {
      Integer distance = 0;
      TClass c = itemClass;
      // The distance counts steps from the item class up to the registered class, e.g. 0 for the
      // class itself and 2 for its grandparent.
      while (c && c != e.ItemClass) {
        c = c->Parent;
        ++distance;
      }
      if (!c) continue;
      // A strict less-than keeps the earlier entry on a tie, i.e. the newest registration.
      if (best < 0 || distance < best) {
        best = distance;
        answer = e.Sprig;
      }
    }
    FLastClass = itemClass;
    FLastAnswer = answer;
  }
  // The base check runs after the cache, so a cached answer is still rejected for a base it does
  // not derive from.
  if (answer && base && !answer->InheritsFrom(base)) return nullptr;
  return answer;
}

void TSprigTypeList::RemoveModule(const String& module) {
  std::erase_if(FEntries, [&](const TEntry& e) { return e.Module == module; });
  FLastClass = nullptr;
  FLastAnswer = nullptr;
}

namespace {
TSprigTypeList& SprigTypes() {
  // Ordinary and root sprig classes live in separate lists, each created on first use.
  static TSprigTypeList list;
  return list;
}
TSprigTypeList& RootSprigTypes() {
  static TSprigTypeList list;
  return list;
}
std::map<String, TSprigClass>& SprigNames() {
  static std::map<String, TSprigClass> names;
  return names;
}
}  // namespace

void RegisterSprigType(TClass itemClass, TSprigClass sprigClass, const String& module) {
  SprigTypes().Add(itemClass, sprigClass, module);
}
void RegisterRootSprigType(TClass itemClass, TSprigClass sprigClass, const String& module) {
  RootSprigTypes().Add(itemClass, sprigClass, module);
}
TSprigClass FindBestSprigClass(TClass itemClass, TSprigClass base) {
  return SprigTypes().Match(itemClass, base);
}
TSprigClass FindBestRootSprigClass(TClass itemClass, TSprigClass base) {
  return RootSprigTypes().Match(itemClass, base);
}
void UnregisterSprigTypes(const String& module) {
  SprigTypes().RemoveModule(module);
  RootSprigTypes().RemoveModule(module);
}
void RegisterSprigClassName(TSprigClass sprigClass) {
  // A null class is ignored, and a later class with the same name replaces the earlier one.
  if (sprigClass) SprigNames()[sprigClass->Name] = sprigClass;
}
TSprigClass SprigClassByName(const String& name) {
  auto it = SprigNames().find(name);
  return it == SprigNames().end() ? nullptr : it->second;
}

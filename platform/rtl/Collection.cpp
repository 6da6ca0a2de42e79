/*
 * Implements ordered collections of items, where each item links itself into its collection when
 * it is constructed and unlinks itself when it is destroyed. InsertItem and RemoveItem keep the
 * item's back pointer, a running ID and the notifications in step. Changes are reported through
 * Update, but only while no BeginUpdate is open; EndUpdate sends a single whole-collection Update
 * once the count returns to zero.
 */
#include "platform/rtl/Collection.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"

IMPLEMENT_CLASS(TCollectionItem) {}
IMPLEMENT_CLASS(TCollection) {}
IMPLEMENT_CLASS(TOwnedCollection) {}

// ---- TCollectionItem ------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Unlinking here is what removes a deleted item from its collection's list.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// FCollection is not assigned here; RemoveItem clears it and InsertItem sets it.
void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (value) value->InsertItem(this);
}

// A linear search, so -1 means either no collection or not found.
Integer TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
}

// MoveItem clamps the target, and Changed(true) reports a change to every item, since all of their
// indexes may shift.
void TCollectionItem::SetIndex(Integer value) {
  Integer current = Index();
  if (current >= 0 && current != value) {
    FCollection->MoveItem(current, value);
    Changed(true);
  }
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// For example, an owner path "Grid1" and property "Columns" give "Grid1.Columns[2]" for the third
// item.
String TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
}

// Skipped during an update; the final EndUpdate reports everything instead.
void TCollectionItem::Changed(bool allItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

// ---- TCollection ----------------------------------------------------------

TCollection::TCollection(TClass itemClass) : FItemClass(itemClass) {}

// Raising the count without a matching EndUpdate means Clear's closing EndUpdate leaves it at 1,
// so no Update reaches an object that is being torn down.
TCollection::~TCollection() {
  FUpdateCount = 1;  // no Update calls while tearing down
  Clear();
}

TCollectionItem* TCollection::Items(Integer index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

// NewItem exists only for item classes constructible from a TCollection*. The item's constructor
// already inserts it, so Added sees it in the list.
TCollectionItem* TCollection::Add() {
  if (!FItemClass || !FItemClass->NewItem)
    throw EInvalidOperation("Cannot create an item of " +
                            (FItemClass ? FItemClass->ClassName : String("nil")));
  TCollectionItem* item = FItemClass->NewItem(this);
  Added(item);
  return item;
}

// The item is appended and then moved; an out-of-range index is clamped, so a large index leaves
// it last.
TCollectionItem* TCollection::Insert(Integer index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

// Listeners get cnDeleting here and then cnExtracting from RemoveItem, which runs in the item's
// destructor.
void TCollection::Delete(Integer index) {
  TCollectionItem* item = Items(index);
  Notify(item, cnDeleting);
  delete item;
}

// Each deleted item removes itself through its destructor, which is what empties the list. The
// update bracket turns all the removals into one Update.
void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

// at() throws std::out_of_range for a bad index rather than EListError.
void TCollection::Exchange(Integer a, Integer b) {
  std::swap(FItems.at(static_cast<std::size_t>(a)), FItems.at(static_cast<std::size_t>(b)));
  Changed();
}

// IDs come from a counter that only increases, so an ID is not reused within one collection even
// after deletes.
TCollectionItem* TCollection::FindItemID(Integer id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

// The catch closes the update bracket on failure, so a throwing item Assign does not leave Updates
// blocked.
void TCollection::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TCollection*>(source);
  if (!other) return TPersistent::Assign(source);
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : other->FItems) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The name is found by scanning the owner's class-typed properties for one whose getter returns
// this collection, and it is cached in the mutable field. If none matches, the result stays empty
// and the search repeats on the next call.
String TCollection::PropName() const {
  if (!FPropName.empty()) return FPropName;
  TPersistent* owner = GetOwner();
  if (!owner) return {};
  for (PPropInfo p : GetPropInfos(owner->ClassType()))
    if (p->Kind() == tkClass && p->HasGetter && GetObjectProp(owner, p) == this) {
      FPropName = p->Name;
      break;
    }
  return FPropName;
}

String TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  String ownerPath = owner->GetNamePath();
  String prop = PropName();
  // Without both parts a dotted path cannot be formed, so the class name stands in.
  if (ownerPath.empty() || prop.empty()) return ClassName();
  return ownerPath + "." + prop;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// The count never drops below zero, and Changed fires only on the step from 1 to 0.
void TCollection::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

// FNextID is post-incremented, so IDs run 0, 1, 2 and so on in insertion order.
void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  Notify(item, cnExtracting);
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it != FItems.end()) FItems.erase(it);
  item->FCollection = nullptr;
  Changed();
}

// Both ends are clamped to the list. With three items, to = 7 becomes 2 and to = -1 becomes 0.
void TCollection::MoveItem(Integer from, Integer to) {
  if (to < 0) to = 0;
  if (to >= Count()) to = Count() - 1;
  TCollectionItem* item = FItems[static_cast<std::size_t>(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

// ---- TOwnedCollection -----------------------------------------------------

TOwnedCollection::TOwnedCollection(TPersistent* owner, TClass itemClass)
    : TCollection(itemClass), FOwner(owner) {}

/*
 * Implements components that own other components, find them by name and destroy them with their
 * owner, plus mutual free-notification links that tell each side when the other goes away. An
 * owner keeps its children in order and builds a lower-cased name index once enough named children
 * arrive. Renames are checked up the owner chain and mirrored into the owner's published fields.
 * The destructor first marks the whole tree as destroying, then notifies its free-notification
 * partners, then deletes its children and leaves its owner. TComponentRef builds a weak pointer on
 * top of these links with a hidden watcher component.
 */
#include "platform/rtl/Component.h"

#include <algorithm>
#include <unordered_map>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"

DEFINE_TYPEINFO(TypeInfo_TComponentName, MakeStringType(tkLString, "TComponentName"))

IMPLEMENT_CLASS(TComponent) {
  // Name is not streamed as a published property.
  b.Prop<&TComponent::FName, &TComponent::SetName>("Name", TypeInfo_TComponentName).Stored(false);
  b.Prop<&TComponent::FTag, &TComponent::SetTag>("Tag", TypeInfo_Integer).Default(0);
}

namespace {

// Above this many owned components an owner keeps a name index.
constexpr std::size_t NameIndexThreshold = 32;

}  // namespace

struct TComponent::NameIndex {
  std::unordered_map<String, TComponent*> ByName;
};

// Joining the owner goes through InsertComponent, so the validation, name index and opInsert
// notification all apply from construction on.
TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

// Notifying partners comes before deleting the children, and Destroying runs first so the whole
// subtree already reports csDestroying to any handler.
TComponent::~TComponent() {
  Destroying();
  // Tell everyone who asked; each answer may shrink the list.
  while (!FFreeNotifies.empty()) {
    // Both directions of the link are dropped before the callback, so the partner's own
    // Notification cannot find this component in either list.
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
  }
  // Children are deleted only after the partners have been told, while this object's own lists are
  // still intact.
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(Integer index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FComponents[static_cast<std::size_t>(index)];
}

Integer TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

// The target is clamped to the list. With three components, 10 becomes 2 and -4 becomes 0; an
// equal index changes nothing.
void TComponent::SetComponentIndex(Integer value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  Integer count = static_cast<Integer>(list.size());
  Integer current = ComponentIndex();
  if (current < 0) return;
  if (value < 0) value = 0;
  if (value >= count) value = count - 1;
  if (value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + value, this);
}

// A component that already has an owner leaves it first, so it never sits in two lists at once.
void TComponent::InsertComponent(TComponent* component) {
  component->ValidateContainer(this);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (IsDesigning()) component->SetDesigning(true);
  Notification(component, opInsert);
}

// Runs rename validation with an empty new name. FindComponent("") returns nullptr, so no
// duplicate error can arise from this call.
void TComponent::RemoveComponent(TComponent* component) {
  ValidateRename(component, component->FName, String());
  Notification(component, opRemove);
  Remove(component);
}

// The name is indexed after push_back, so the new component already counts toward the threshold.
void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
  if (!component->FName.empty()) NameIndexAdd(component);
}

void TComponent::Remove(TComponent* component) {
  if (!component->FName.empty()) NameIndexRemove(component);
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

// The index is built when a named component arrives with at least 32 components listed, and
// earlier names are added then. emplace keeps the first of duplicate names. Once built, the index
// stays until DestroyComponents.
void TComponent::NameIndexAdd(TComponent* component) {
  if (!FNameIndex && FComponents.size() >= NameIndexThreshold) {
    FNameIndex = std::make_unique<NameIndex>();
    for (TComponent* c : FComponents)
      if (!c->FName.empty() && c != component)
        FNameIndex->ByName.emplace(AsciiLowerCase(c->FName), c);
  }
  if (FNameIndex) FNameIndex->ByName.emplace(AsciiLowerCase(component->FName), component);
}

// Erases only when the entry points at this component, so a duplicate name held by another
// component is not dropped.
void TComponent::NameIndexRemove(TComponent* component) {
  if (!FNameIndex) return;
  auto it = FNameIndex->ByName.find(AsciiLowerCase(component->FName));
  if (it != FNameIndex->ByName.end() && it->second == component) FNameIndex->ByName.erase(it);
}

// Uses the index when it exists and a case-insensitive linear scan otherwise; an empty name always
// gives nullptr.
TComponent* TComponent::FindComponent(const String& name) const {
  if (name.empty()) return nullptr;
  if (FNameIndex) {
    auto it = FNameIndex->ByName.find(AsciiLowerCase(name));
    return it == FNameIndex->ByName.end() ? nullptr : it->second;
  }
  for (TComponent* c : FComponents)
    if (AsciiSameText(c->FName, name)) return c;
  return nullptr;
}

// Remove clears the child's FOwner before delete, so the child's destructor does not call back
// into RemoveComponent.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    Remove(c);
    delete c;
  }
  FNameIndex.reset();
}

// The early return stops the recursion from walking a subtree twice.
void TComponent::Destroying() {
  if (IsDestroying()) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

// Renaming to the same exact string does nothing; an empty name passes the identifier check.
// Without an owner, the component validates itself with no component argument, which skips the
// duplicate check.
void TComponent::SetName(const String& newName) {
  if (FName == newName) return;
  if (!newName.empty() && !IsValidIdent(newName))
    throw EComponentError("'" + newName + "' is not a valid component name");
  if (FOwner)
    FOwner->ValidateRename(this, FName, newName);
  else
    ValidateRename(nullptr, FName, newName);
  ChangeName(newName);
}

// Through the record's field thunks, the owner's published field for the old name is cleared only
// while it still points here. The field for the new name is set only when this component's class
// fits that field.
void TComponent::ChangeName(const String& newName) {
  TComponent* owner = FOwner;
  // The owner's published field of the old name no longer refers to us.
  if (owner && !FName.empty()) {
    if (const TFieldEntry* f = owner->ClassType()->FindField(FName))
      if (f->Read(owner) == this) f->Assign(owner, nullptr);
    owner->NameIndexRemove(this);
  }
  FName = newName;
  if (owner && !FName.empty()) {
    owner->NameIndexAdd(this);
    if (const TFieldEntry* f = owner->ClassType()->FindField(FName))
      if (InheritsFrom(f->FieldClass)) f->Assign(owner, this);
  }
}

// A rename that only changes letter case skips the duplicate search. When designing, validation
// climbs to the topmost owner, and only there is a designer asked, and only for a non-empty new
// name.
void TComponent::ValidateRename(TComponent* component, const String& curName,
                                const String& newName) {
  if (component && !AsciiSameText(curName, newName) && component->FOwner == this &&
      FindComponent(newName))
    throw EComponentError("A component named " + newName + " already exists");
  if (IsDesigning() && FOwner) {
    FOwner->ValidateRename(component, curName, newName);
  } else if (IsDesigning() && !newName.empty()) {
    if (IDesignerNotify* designer = GetDesignerNotify())
      designer->ValidateRename(component, curName, newName);
  }
}

void TComponent::ValidateContainer(TComponent* component) { component->ValidateInsert(this); }

String TComponent::GetNamePath() const { return FName; }

// Children get setChildren left at its default, so whether they go on down to their own children
// depends on that default.
void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(value);
}

void TComponent::SetDesignInstance(bool value) {
  if (value)
    FComponentState.Include(csDesignInstance);
  else
    FComponentState.Exclude(csDesignInstance);
}

void TComponent::SetInline(bool value) {
  if (value)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetAncestor(bool value) {
  if (value)
    FComponentState.Include(csAncestor);
  else
    FComponentState.Exclude(csAncestor);
  for (TComponent* c : FComponents) c->SetAncestor(value);
}

void TComponent::SetSubComponent(bool value) {
  if (value)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

// Links are mutual and free of duplicates: each side records the other. Null and self are ignored.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  FComponentState.Include(csFreeNotification);
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
  auto& theirs = component->FFreeNotifies;
  if (std::find(theirs.begin(), theirs.end(), this) == theirs.end()) theirs.push_back(this);
}

void TComponent::RemoveNotification(TComponent* component) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), component),
                      FFreeNotifies.end());
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  RemoveNotification(component);
  component->RemoveNotification(this);
}

// Only opRemove is acted on; it first drops any free-notification link with the removed component.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation != opRemove || !component) return;
  RemoveFreeNotification(component);
  // A removal is told to every owned component, which may hold references
  // to its siblings. From the end: a handler may free components.
  for (std::size_t i = FComponents.size(); i-- > 0;)
    if (i < FComponents.size()) FComponents[i]->Notification(component, operation);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Updating() { FComponentState.Include(csUpdating); }

void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

void TComponent::ReadState(TReader& reader) { reader.ReadData(this); }

void TComponent::WriteState(TWriter& writer) { writer.WriteData(this); }

// FDesignInfo packs Left in the low 16 bits and Top in the high 16 bits; ReadLeft replaces only
// the low half.
void TComponent::ReadLeft(TReader& reader) {
  auto lo = static_cast<std::uint16_t>(reader.ReadInteger());
  FDesignInfo = static_cast<Integer>((static_cast<std::uint32_t>(FDesignInfo) & 0xFFFF0000u) | lo);
}

// With Left 100 and Top 50, FDesignInfo is 50 << 16 | 100, which is 3276900.
void TComponent::ReadTop(TReader& reader) {
  auto hi = static_cast<std::uint32_t>(static_cast<std::uint16_t>(reader.ReadInteger()));
  FDesignInfo = static_cast<Integer>((static_cast<std::uint32_t>(FDesignInfo) & 0xFFFFu) | (hi << 16));
}

// Each half is written only when it differs from the ancestor's half, or from zero when there is
// no ancestor.
void TComponent::DefineProperties(TFiler* filer) {
  auto* ancestor = dynamic_cast<TComponent*>(filer->Ancestor());
  auto info = static_cast<std::uint32_t>(ancestor ? ancestor->FDesignInfo : 0);
  auto mine = static_cast<std::uint32_t>(FDesignInfo);
  filer->DefineProperty(
      "Left", [this](TReader& r) { ReadLeft(r); },
      [this](TWriter& w) { w.WriteInteger(static_cast<Integer>(static_cast<std::uint32_t>(FDesignInfo) & 0xFFFF)); },
      (mine & 0xFFFF) != (info & 0xFFFF));
  filer->DefineProperty(
      "Top", [this](TReader& r) { ReadTop(r); },
      [this](TWriter& w) { w.WriteInteger(static_cast<Integer>(static_cast<std::uint32_t>(FDesignInfo) >> 16)); },
      (mine >> 16) != (info >> 16));
}

// Only the topmost owner's designer is asked.
IDesignerNotify* TComponent::FindRootDesigner() const {
  const TComponent* c = this;
  while (c->FOwner) c = c->FOwner;
  return c->GetDesignerNotify();
}

// ---- TComponentRef --------------------------------------------------------

class TComponentRef::Watcher : public TComponent {
 public:
  Watcher() : TComponent(nullptr) {}
  TComponent* Target = nullptr;
  // Only Target is cleared. The destroyed component has already removed itself from this watcher's
  // list before calling.
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == opRemove && component == Target) Target = nullptr;
  }
};

TComponentRef::TComponentRef() = default;

// Unlinks from the target while the watcher still exists.
TComponentRef::~TComponentRef() { Set(nullptr); }

TComponent* TComponentRef::Get() const { return FWatcher ? FWatcher->Target : nullptr; }

// The watcher is created lazily, only when a non-null target is first set. The old target's link
// is dropped before the new one is made, so the watcher is linked to one target at most.
void TComponentRef::Set(TComponent* component) {
  if (Get() == component) return;
  if (!FWatcher) {
    if (!component) return;
    FWatcher = std::make_unique<Watcher>();
  }
  if (FWatcher->Target) FWatcher->RemoveFreeNotification(FWatcher->Target);
  FWatcher->Target = component;
  if (component) FWatcher->FreeNotification(component);
}

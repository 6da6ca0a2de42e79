// The sprig model behind the object tree: a sprig wraps one item of a
// designed root (a component, a collection, a collection item, or nothing)
// and knows its caption, picture, parent, drag rules and verbs. The root
// sprig talks to the designer; the view (ISprigDesigner) shows the sprigs
// as tree nodes. Sprig classes are chosen per item class from a registry.
#pragma once

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "designintf/DesignIntf.h"
#include "platform/rtl/Collection.h"

class TSprig;
class TRootSprig;
class TTreeNode;
class TCustomTreeView;

// ---- Sprig classes ---------------------------------------------------------------------
// A sprig class by reference: its name, its parent class and its virtual
// constructor (so a registered class can be created for an item).
struct TSprigClassRec {
  const char* Name;
  const TSprigClassRec* Parent;
  TSprig* (*Create)(TPersistent* item);
  bool InheritsFrom(const TSprigClassRec* ancestor) const {
    for (const TSprigClassRec* c = this; c; c = c->Parent)
      if (c == ancestor) return true;
    return false;
  }
};
using TSprigClass = const TSprigClassRec*;

// Declares a sprig class's class record; put it first in the class body.
#define DECLARE_SPRIG(Name, Parent)                                                               \
 public:                                                                                          \
  static TSprigClass SprigClass() {                                                               \
    static const TSprigClassRec rec{#Name, Parent::SprigClass(),                                  \
                                    [](TPersistent* item) -> TSprig* { return new Name(item); }}; \
    return &rec;                                                                                  \
  }                                                                                               \
  TSprigClass ClassOf() const override {                                                          \
    return SprigClass();                                                                          \
  }                                                                                               \
                                                                                                  \
 private:

// ---- TInformant --------------------------------------------------------------------------
// An object that can be linked to other informants; a destroyed informant
// tells each linked one (last to first) and the links go on both sides.
class TInformant {
 public:
  TInformant() = default;
  TInformant(const TInformant&) = delete;
  TInformant& operator=(const TInformant&) = delete;
  virtual ~TInformant();
  virtual void Notification(TInformant* informant);
  void Link(TInformant* other);
  void Unlink(TInformant* other);
  bool LinkedTo(const TInformant* other) const;
  void DisableNotify() { ++FDisableCount; }
  void EnableNotify();
  bool Notified() const { return FNotified; }
  bool Destroying() const { return FDestroying; }

 protected:
  // Marks the start of destruction and tells the linked informants.
  void BeginDestroy();

 private:
  std::unique_ptr<std::vector<TInformant*>> FLinks;
  Integer FDisableCount = 0;
  bool FNotified = false;
  bool FDestroying = false;
};

// ---- ISprigDesigner -------------------------------------------------------------------
// What a root sprig sees of the view that shows it.
class ISprigDesigner {
 public:
  virtual ~ISprigDesigner() = default;
  virtual TCustomTreeView* GetTreeView() = 0;
  virtual void BeforeItemsModified() = 0;
  virtual void AfterItemsModified() = 0;
  virtual TRootSprig* GetRootSprig() = 0;
  virtual void SetRootSprig(TRootSprig* sprig) = 0;
  // True while the view itself is being destroyed (nodes are then left alone).
  virtual bool ViewDestroying() = 0;
};

// ---- TSprig ----------------------------------------------------------------------------
class TSprig : public TInformant {
 public:
  static TSprigClass SprigClass() {
    static const TSprigClassRec rec{"TSprig", nullptr,
                                    [](TPersistent* item) { return new TSprig(item); }};
    return &rec;
  }
  virtual TSprigClass ClassOf() const { return SprigClass(); }

  explicit TSprig(TPersistent* item);
  ~TSprig() override;

  // ---- Virtual operations, in slot order (the structure-view ones are left out).
  virtual String GetItemName();
  virtual void SelectItems(const std::vector<TPersistent*>& items, bool modified);
  virtual void DesignerModified();
  virtual TSprig* Find(const TPersistent* item, bool recurse = true);
  virtual TSprig* FindByCaption(const String& caption, TClass itemClass = nullptr,
                                bool recurse = true);
  virtual TSprig* FindByPath(const String& path, bool recurse = true);
  virtual IDesigner* GetDesigner();
  virtual Integer ImageIndex();
  virtual void SetImageIndex(Integer value) { FImageIndex = value; }
  virtual Integer StateIndex();
  virtual void BeginUpdate();
  virtual void SelectionChangedInUpdate();
  virtual void EndUpdate();
  virtual String GetVerb(Integer index);
  virtual bool Transient() { return false; }
  virtual bool HasProblem();
  virtual bool Hidden();
  virtual bool Ghosted() { return Hidden(); }
  virtual TPersistent* SelectableItem();
  virtual TClass ItemClass() { return FItem ? FItem->ClassType() : nullptr; }
  virtual TSprig* OwnerSprig() { return nullptr; }
  virtual void VisualRefresh();
  TTreeNode* TreeNode() const { return FTreeNode; }
  virtual String DisplayName() { return GetItemName(); }
  virtual String Caption();
  virtual String Hint() { return String(); }
  // A text shown in braces after the display name (only the data-access sprigs supply one).
  virtual String ExtraCaption() { return String(); }
  bool ItemAssigned() const { return FItem != nullptr; }
  virtual bool CanAccept(TSprig* dragged);
  virtual bool CanDropOn(TSprig* target);
  virtual bool AcceptDrop(TSprig* dragged);
  virtual bool DropOn(TSprig* target);
  virtual bool CanMove(bool up);
  virtual bool Move(bool up);
  bool HasVerbs() { return GetVerbCount() > 0; }
  virtual Integer GetVerbCount() { return 0; }
  virtual void ExecuteVerb(Integer index) {}
  virtual void SortChildren();
  virtual bool SortByIndex() { return false; }
  virtual bool ShowIndex() { return false; }
  virtual Integer ItemIndex() { return 0; }
  virtual String ParentProperty() { return String(); }
  virtual void SeekParent();
  virtual void FigureChildren();

  // ---- Structure
  TPersistent* Item() const { return FItem; }
  TSprig* Parent() const { return FParent; }
  TRootSprig* Root() const { return FRoot; }
  Integer Count() const { return static_cast<Integer>(FList.size()); }
  TSprig* Items(Integer index) const { return FList[static_cast<std::size_t>(index)]; }
  Integer IndexOf(const TSprig* child) const;
  // Puts child under this sprig (see the rules in the source).
  void Add(TSprig* child);
  TSprig* FindParentSprig(TPersistent* parentItem);
  // The sprig and its whole subtree are marked invalid and leave the index.
  void Invalidate();
  bool Invalid() const { return FInvalid; }
  // Detaches the view's nodes (of the subtree with recurse); deletes them
  // unless the view is being destroyed.
  void ClearTreeNodes(bool recurse = true, bool deleteNodes = true);
  void SetTreeNode(TTreeNode* node) { FTreeNode = node; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool v) { FExpanded = v; }
  // The names from the root down joined by "\".
  String Path();
  bool IsAncestorOf(const TSprig* other) const;
  TComponent* ItemComponent() const { return dynamic_cast<TComponent*>(FItem); }
  // Adds a sprig of the component's registered class, owned by this sprig;
  // nullptr when no component sprig class is registered for it.
  TSprig* AddComponentSprig(TComponent* component);

 protected:
  friend class TRootSprig;
  // Leaves the parent's list without being freed.
  void Detach();
  // The parent item named by ParentProperty, when it is a set class-typed property.
  TPersistent* ParentPropertyItem();
  // Whether the item has the class-typed published property ParentProperty.
  PPropInfo ParentPropInfo();

  TRootSprig* FRoot = nullptr;
  TSprig* FParent = nullptr;
  std::vector<TSprig*> FList;  // owned
  TPersistent* FItem;
  TTreeNode* FTreeNode = nullptr;
  Integer FImageIndex;
  String FCaption;
  bool FExpanded = false;
  bool FInvalid = false;
  bool FCollectionsDone = false;
  bool FHidden;
  bool FHiddenTested;
};

// ---- The item-independent sprig family -----------------------------------------------
// A sprig without an item.
class TAbstractSprig : public TSprig {
  DECLARE_SPRIG(TAbstractSprig, TSprig)
 public:
  explicit TAbstractSprig(TPersistent* item) : TSprig(item) {}
  bool Ghosted() override { return false; }
};

// An item-less sprig that is freed once it has no children.
class TTransientSprig : public TAbstractSprig {
  DECLARE_SPRIG(TTransientSprig, TAbstractSprig)
 public:
  explicit TTransientSprig(TPersistent* item) : TAbstractSprig(item) {}
  bool Transient() override { return true; }
};

class TPersistentSprig : public TSprig {
  DECLARE_SPRIG(TPersistentSprig, TSprig)
 public:
  explicit TPersistentSprig(TPersistent* item) : TSprig(item) {}
};

class TComponentSprig : public TPersistentSprig {
  DECLARE_SPRIG(TComponentSprig, TPersistentSprig)
 public:
  explicit TComponentSprig(TPersistent* item);
  String GetItemName() override;
  TSprig* OwnerSprig() override { return FOwner; }
  void SetOwnerSprig(TSprig* owner) { FOwner = owner; }

 protected:
  TSprig* FOwner = nullptr;  // the root, or a frame sprig
};

// A sprig of a property value of its owner's item.
class TPropertySprig : public TPersistentSprig {
  DECLARE_SPRIG(TPropertySprig, TPersistentSprig)
 public:
  explicit TPropertySprig(TPersistent* item) : TPersistentSprig(item) {}
  bool Ghosted() override { return false; }
  const String& PropertyName() const { return FPropertyName; }
  void SetPropertyName(const String& v) { FPropertyName = v; }

 protected:
  String FPropertyName;
};

// A collection property of a component: its items are the children.
class TCollectionSprig : public TPropertySprig {
  DECLARE_SPRIG(TCollectionSprig, TPropertySprig)
 public:
  explicit TCollectionSprig(TPersistent* item);
  TCollection* Collection() const { return static_cast<TCollection*>(FItem); }
  String DisplayName() override;
  String Caption() override { return FPropertyName; }
  TSprig* OwnerSprig() override { return FOwner; }
  void SetOwnerSprig(TSprig* owner) { FOwner = owner; }
  bool SortByIndex() override { return true; }
  void SeekParent() override {}
  void FigureChildren() override;
  Integer GetVerbCount() override { return 1; }
  String GetVerb(Integer index) override;
  void ExecuteVerb(Integer index) override;

 protected:
  TSprig* FOwner = nullptr;
};

// One item of a collection, shown with its index.
class TCollectionItemSprig : public TPersistentSprig {
  DECLARE_SPRIG(TCollectionItemSprig, TPersistentSprig)
 public:
  explicit TCollectionItemSprig(TPersistent* item) : TPersistentSprig(item) {}
  TCollectionItem* CollectionItem() const { return static_cast<TCollectionItem*>(FItem); }
  String GetItemName() override;
  String DisplayName() override;
  bool Ghosted() override { return false; }
  bool ShowIndex() override { return true; }
  Integer ItemIndex() override;
  TSprig* OwnerSprig() override { return FOwner; }
  void SetOwnerSprig(TSprig* owner) { FOwner = owner; }
  void SeekParent() override {}
  bool CanAccept(TSprig* dragged) override;
  bool AcceptDrop(TSprig* dragged) override;
  bool CanMove(bool up) override;
  Integer GetVerbCount() override;
  String GetVerb(Integer index) override;
  void ExecuteVerb(Integer index) override;

 protected:
  TSprig* FOwner = nullptr;  // the collection sprig
};

// ---- TSprigIndex ----------------------------------------------------------------------
// Maps an item to its sprig for one root: 256 buckets by bits 8..15 of the
// item's address, each a list created on first use and dropped when empty.
class TSprigIndex {
 public:
  void Add(TSprig* sprig);
  void Remove(TSprig* sprig);
  TSprig* Find(const TPersistent* item) const;
  Integer Count() const;

 private:
  static std::size_t Bucket(const TPersistent* item) {
    return (reinterpret_cast<std::uintptr_t>(item) >> 8) & 255;
  }
  std::array<std::unique_ptr<std::vector<TSprig*>>, 256> FBuckets;
};

// ---- TRootSprig -----------------------------------------------------------------------
class TRootSprig : public TSprig {
 public:
  static TSprigClass SprigClass();
  TSprigClass ClassOf() const override { return SprigClass(); }
  explicit TRootSprig(TPersistent* item);
  ~TRootSprig() override;

  // ---- Root-only operations
  virtual bool CanAddClass(TClass componentClass);
  // Runs when the root needs validation; true when sprigs were created.
  bool Validate();
  // Validation if needed and sorting, inside the update bracket.
  void Refresh();
  bool NeedsValidation() const { return FNeedsValidation; }
  void SetNeedsValidation() { FNeedsValidation = true; }
  Integer UpdateCount() const { return FUpdateCount; }
  bool SelectionSyncPending() const { return FSelectionSyncPending; }
  void ClearSelectionSyncPending() { FSelectionSyncPending = false; }
  bool Validating() const { return FValidating; }

  IDesigner* Designer() const { return FDesigner; }
  void SetDesigner(IDesigner* designer) { FDesigner = designer; }
  ISprigDesigner* SprigDesigner() const { return FSprigDesigner; }
  void SetSprigDesigner(ISprigDesigner* view);
  TSprigIndex& Index() { return FIndex; }
  // Forgets the sprig in the index and the look-up caches.
  void ForgetSprig(TSprig* sprig);
  // The root answers from its index and caches.
  TSprig* Find(const TPersistent* item, bool recurse = true) override;
  TSprig* FindByCaption(const String& caption, TClass itemClass = nullptr,
                        bool recurse = true) override;
  TSprig* FindByPath(const String& path, bool recurse = true) override;
  void SelectItems(const std::vector<TPersistent*>& items, bool modified) override;
  void DesignerModified() override;
  IDesigner* GetDesigner() override { return FDesigner; }
  void BeginUpdate() override { ++FUpdateCount; }
  void SelectionChangedInUpdate() override {
    if (FUpdateCount > 0) FSelectionSyncPending = true;
  }
  void EndUpdate() override {
    if (FUpdateCount > 0) --FUpdateCount;
  }
  void SeekParent() override {}
  void FigureChildren() override;
  TPersistent* SelectableItem() override { return FItem; }
  // A sprig changed parent during the current validation pass.
  void NoteParentChanged() { FParentChanged = true; }

 private:
  // Frees invalid sprigs and strikes the items of valid ones from the list.
  void Sweep(TSprig* sprig, const std::unordered_set<const TComponent*>& live);
  // One pass of SeekParent and FigureChildren over the tree.
  void PlaceAll(TSprig* sprig);
  // Frees empty transient and invalid sprigs, children before parents.
  void Prune(TSprig* sprig);

  TSprigIndex FIndex;
  std::vector<TSprig*> FCaptionCache;
  std::vector<TSprig*> FPathCache;
  bool FValidating = false;
  bool FParentChanged = false;
  ISprigDesigner* FSprigDesigner = nullptr;
  IDesigner* FDesigner = nullptr;
  bool FNeedsValidation = true;
  bool FSelectionSyncPending = false;
  Integer FUpdateCount = 0;
};

// ---- Registry ----------------------------------------------------------------------------
// Sprig classes by item class: newest registration first, the nearest
// ancestor wins, a one-entry cache answers a repeated query.
class TSprigTypeList {
 public:
  void Add(TClass itemClass, TSprigClass sprigClass, const String& module);
  // Nothing when no entry applies or the answer does not derive from base.
  TSprigClass Match(TClass itemClass, TSprigClass base = nullptr);
  void RemoveModule(const String& module);
  Integer Count() const { return static_cast<Integer>(FEntries.size()); }

 private:
  struct TEntry {
    TClass ItemClass;
    TSprigClass Sprig;
    String Module;
  };
  std::vector<TEntry> FEntries;  // newest first
  TClass FLastClass = nullptr;
  TSprigClass FLastAnswer = nullptr;
};

void RegisterSprigType(TClass itemClass, TSprigClass sprigClass, const String& module = String());
void RegisterRootSprigType(TClass itemClass, TSprigClass sprigClass,
                           const String& module = String());
TSprigClass FindBestSprigClass(TClass itemClass, TSprigClass base = nullptr);
TSprigClass FindBestRootSprigClass(TClass itemClass, TSprigClass base = nullptr);
void UnregisterSprigTypes(const String& module);
// Every sprig class the tree knows, by name (for registrations by name).
TSprigClass SprigClassByName(const String& name);
void RegisterSprigClassName(TSprigClass sprigClass);

// The caption shown on a node: cut to 76 characters and "... " from 80 on.
String CutCaption(const String& caption);

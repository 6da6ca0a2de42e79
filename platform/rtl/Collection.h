// TCollection and TCollectionItem: ordered lists of persistent items of one
// class, streamed as collection values.
#pragma once

#include <vector>

#include "platform/rtl/Persistent.h"

class TCollection;

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  DECLARE_CLASS(TCollectionItem, TPersistent)
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item from one collection to another (or out: nullptr).
  void SetCollection(TCollection* value);
  Integer ID() const { return FID; }
  Integer Index() const;
  virtual void SetIndex(Integer value);
  virtual String GetDisplayName() const;
  virtual void SetDisplayName(const String& value);
  String DisplayName() const { return GetDisplayName(); }
  String GetNamePath() const override;
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that this item (or, with allItems, every item) changed.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

class TCollection : public TPersistent {
  DECLARE_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(TClass itemClass);
  ~TCollection() override;

  TClass ItemClass() const { return FItemClass; }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TCollectionItem* Items(Integer index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(Integer index);
  void Delete(Integer index);
  void Clear();
  void Exchange(Integer a, Integer b);
  TCollectionItem* FindItemID(Integer id) const;
  void Assign(TPersistent* source) override;
  String GetNamePath() const override;
  // The name of the owner's property that holds this collection.
  String PropName() const;
  void SetPropName(const String& name) { FPropName = name; }

  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  template <class T>
  T* AddItem() {
    return static_cast<T*>(Add());
  }

 protected:
  // Called with the changed item, or nullptr when everything changed.
  virtual void Update(TCollectionItem* item) {}
  virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
  virtual void Added(TCollectionItem* item) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(Integer from, Integer to);

  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FNextID = 0;
  Integer FUpdateCount = 0;
  mutable String FPropName;
};

// A collection with an owner (the component or persistent that holds it).
class TOwnedCollection : public TCollection {
  DECLARE_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* owner, TClass itemClass);
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

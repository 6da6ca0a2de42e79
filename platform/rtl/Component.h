// TComponent: the owner tree, names, the designing state, notifications and
// the hooks that component streaming calls.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Persistent.h"
#include "platform/rtl/Sets.h"

enum TOperation { opInsert, opRemove };

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TComponentStyleFlag { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

using TComponentName = String;
PTypeInfo TypeInfo_TComponentName();

class TComponent;
using TGetChildProc = std::function<void(TComponent*)>;

// What a designing root reports to its designer: the form's designer hook
// implements it (the UI layer), so renames and inserts can be checked.
class IDesignerNotify : public virtual IInterface {
 public:
  virtual void Modified() = 0;
  virtual void Notification(TPersistent* component, TOperation operation) = 0;
  // Throws to refuse the rename.
  virtual void ValidateRename(TComponent* component, const String& curName,
                              const String& newName) = 0;
};

class TComponent : public TPersistent {
  DECLARE_CLASS(TComponent, TPersistent)
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  // ---- Ownership
  TComponent* Owner() const { return FOwner; }
  Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
  TComponent* Components(Integer index) const;
  const std::vector<TComponent*>& ComponentList() const { return FComponents; }
  // Position in the owner's list; setting it moves the component.
  Integer ComponentIndex() const;
  void SetComponentIndex(Integer value);
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Finds an owned component by name, without regard to case.
  TComponent* FindComponent(const String& name) const;
  void DestroyComponents();
  void Destroying();

  // ---- Names
  const String& Name() const { return FName; }
  // Validates the identifier, the uniqueness among the owner's components
  // (without regard to case) and asks the root's designer.
  virtual void SetName(const String& newName);
  String GetNamePath() const override;

  Integer Tag() const { return FTag; }
  void SetTag(Integer v) { FTag = v; }
  // Design position of non-visual components: left in the low 16 bits, top in the high 16 bits.
  Integer DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(Integer v) { FDesignInfo = v; }

  // ---- State and style
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  void SetComponentStyle(TComponentStyle style) { FComponentStyle = style; }
  bool IsDesigning() const { return FComponentState.Contains(csDesigning); }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
  // Puts the component (and with setChildren everything it owns) into or
  // out of the designing state.
  void SetDesigning(bool value, bool setChildren = true);
  void SetDesignInstance(bool value);
  void SetInline(bool value);
  void SetAncestor(bool value);
  void SetSubComponent(bool value);
  // Streaming marks components that are being loaded or written.
  void IncludeState(TComponentStateFlag flag) { FComponentState.Include(flag); }
  void ExcludeState(TComponentStateFlag flag) { FComponentState.Exclude(flag); }

  // ---- Notifications
  // Ask to be told (Notification opRemove) when component is destroyed.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  virtual void Notification(TComponent* component, TOperation operation);
  // Called once after the component and its siblings have been read.
  virtual void Loaded();
  virtual void Updating();
  virtual void Updated();

  // ---- Streaming hooks
  // Calls proc for each child to be written with this component, in order.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* child, Integer order) {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value) {}
  virtual void ReadState(TReader& reader);
  virtual void WriteState(TWriter& writer);
  void DefineProperties(TFiler* filer) override;

  // ---- Designer
  // The designer of the topmost owner (a designing form's hook), or nullptr.
  IDesignerNotify* FindRootDesigner() const;
  // Only a root (a form) has a designer; the UI layer overrides this.
  virtual IDesignerNotify* GetDesignerNotify() const { return nullptr; }

 protected:
  virtual void ValidateRename(TComponent* component, const String& curName, const String& newName);
  virtual void ValidateContainer(TComponent* component);
  virtual void ValidateInsert(TComponent* component) {}
  virtual void SetChildOwnerState() {}
  // Renames without any checks.
  void ChangeName(const String& newName);

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void NameIndexAdd(TComponent* component);
  void NameIndexRemove(TComponent* component);
  void RemoveNotification(TComponent* component);
  void ReadLeft(TReader& reader);
  void ReadTop(TReader& reader);

  TComponent* FOwner = nullptr;
  String FName;
  Integer FTag = 0;
  Integer FDesignInfo = 0;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  // Lower-case name -> owned component; built once the owner holds many
  // components so that name checks stay constant-time on large forms.
  struct NameIndex;
  std::unique_ptr<NameIndex> FNameIndex;
};

// Keeps a pointer to a component it does not own and clears it when that
// component is destroyed.
class TComponentRef {
 public:
  TComponentRef();
  ~TComponentRef();
  TComponentRef(const TComponentRef&) = delete;
  TComponentRef& operator=(const TComponentRef&) = delete;
  TComponent* Get() const;
  void Set(TComponent* component);
  explicit operator bool() const { return Get() != nullptr; }

 private:
  class Watcher;
  std::unique_ptr<Watcher> FWatcher;
};

// TBasicAction and TBasicActionLink: the link between an action and the
// objects that present it (controls, menu items). The richer action classes
// are in ActnList.h.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UITypes.h"

class TBasicAction;

enum THelpType { htKeyword, htContext };

// Shortcut texts ("Ctrl+W"), as actions list their secondary shortcuts;
// streamed as strings.
class TShortCutList : public TStringList {
  DECLARE_CLASS(TShortCutList, TStringList)
 public:
  TShortCut ShortCuts(Integer index) const { return TextToShortCut(Get(index)); }
  Integer IndexOfShortCut(TShortCut shortCut) const;
};

// Hint text about to be shown for an action: the handler may change it or
// refuse it.
using THintEvent = TEvent<String&, bool&>;
PTypeInfo TypeInfo_THintEvent();

// A client's view of its action: the action calls the Set... operations
// when its properties change; the client copies what it links.
class TBasicActionLink : public TObject {
  DECLARE_CLASS(TBasicActionLink, TObject)
 public:
  explicit TBasicActionLink(TObject* client) : FClient(client) {}
  ~TBasicActionLink() override;
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);
  TObject* Client() const { return FClient; }
  virtual bool Execute(TComponent* target = nullptr);
  virtual bool Update();

  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHelpContext(Integer) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(Integer) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
  virtual void SetOnExecute(const TNotifyEvent&) {}
  // Called when the action is destroyed or changed as a whole.
  virtual void Change() {}

 protected:
  friend class TBasicAction;
  TBasicAction* FAction = nullptr;
  TObject* FClient;
};

// Something that can handle actions: controls, forms, the designer.
class IActionTarget : public virtual IInterface {
 public:
  virtual bool ExecuteAction(TBasicAction* action) = 0;
  virtual bool UpdateAction(TBasicAction* action) = 0;
};

class TBasicAction : public TComponent {
  DECLARE_CLASS(TBasicAction, TComponent)
 public:
  explicit TBasicAction(TComponent* owner);
  ~TBasicAction() override;

  // Runs the action; true when something handled it.
  virtual bool Execute();
  // Updates the action's state; true when something handled it.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* target) { return false; }
  virtual void UpdateTarget(TObject* target) {}
  virtual void ExecuteTarget(TObject* target) {}
  // The component that last triggered the action.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* v) { FActionComponent = v; }
  const std::vector<TBasicActionLink*>& Clients() const { return FClients; }
  void RegisterChanges(TBasicActionLink* link);
  void UnRegisterChanges(TBasicActionLink* link);
  void Notification(TComponent* component, TOperation operation) override;

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

 protected:
  virtual void Change();
  TComponent* FActionComponent = nullptr;
  std::vector<TBasicActionLink*> FClients;
};

class TCustomActionList;

// An action that belongs to an action list, in a category.
class TContainedAction : public TBasicAction {
  DECLARE_CLASS(TContainedAction, TBasicAction)
 public:
  explicit TContainedAction(TComponent* owner) : TBasicAction(owner) {}
  ~TContainedAction() override;
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* list);
  // Called by the list when it takes or drops the action.
  void AttachToList(TCustomActionList* list) { FActionList = list; }
  const String& Category() const { return FCategory; }
  void SetCategory(const String& v);
  Integer Index() const;
  void SetIndex(Integer v);
  bool Execute() override;
  bool Update() override;
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader& reader) override;

 private:
  TCustomActionList* FActionList = nullptr;
  String FCategory;
};

// An action with the properties its clients show: caption, state, image,
// shortcut, hint.
class TCustomAction : public TContainedAction {
  DECLARE_CLASS(TCustomAction, TContainedAction)
 public:
  explicit TCustomAction(TComponent* owner);
  ~TCustomAction() override;
  bool Execute() override;

  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& v);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool v);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v);
  Integer GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v);
  const String& GetHint() const { return FHint; }
  void SetHint(const String& v);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut v);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool v);
  bool GetAutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool v) { FAutoCheck = v; }
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v);
  bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool v) { FDisableIfNoHandler = v; }
  const String& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const String& v);
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType v);
  // Other shortcuts that also trigger the action.
  TShortCutList* SecondaryShortCuts() const { return FSecondaryShortCuts.get(); }
  void SetSecondaryShortCuts(TShortCutList* v) { FSecondaryShortCuts->Assign(v); }
  bool IsSecondaryShortCutsStored() const { return FSecondaryShortCuts->Count() > 0; }
  bool HandleShortCut();
  // Asks OnHint about a hint being shown; false when it is refused.
  virtual bool DoHint(String& hintStr);
  THintEvent OnHint;

 protected:
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  Integer FHelpContext = 0;
  String FHint;
  Integer FImageIndex = -1;
  TShortCut FShortCut = 0;
  bool FVisible = true;
  bool FAutoCheck = false;
  Integer FGroupIndex = 0;
  bool FDisableIfNoHandler = true;
  bool FChecking = false;
  String FHelpKeyword;
  THelpType FHelpType = htKeyword;
  std::unique_ptr<TShortCutList> FSecondaryShortCuts;
};

// Action lists and the published action class; the idle-time update of
// actions; shortcut dispatch to actions.
#pragma once

#include <vector>

#include "platform/ui/BasicAction.h"
#include "platform/ui/Controls.h"

class TCustomImageList;

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };
PTypeInfo TypeInfo_TActionListState();
using TActionEventHandler = TEvent<TBasicAction*, bool&>;
PTypeInfo TypeInfo_TActionEvent();

class TAction : public TCustomAction {
  DECLARE_CLASS(TAction, TCustomAction)
 public:
  explicit TAction(TComponent* owner) : TCustomAction(owner) {}
};

class TCustomActionList : public TComponent {
  DECLARE_CLASS(TCustomActionList, TComponent)
 public:
  explicit TCustomActionList(TComponent* owner);
  ~TCustomActionList() override;

  Integer ActionCount() const { return static_cast<Integer>(FActions.size()); }
  TContainedAction* Actions(Integer index) const { return FActions.at(index); }
  void AddAction(TContainedAction* action);
  void RemoveAction(TContainedAction* action);
  Integer IndexOfAction(const TContainedAction* action) const;
  void MoveAction(TContainedAction* action, Integer newIndex);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* v);
  TActionListState State() const { return FState; }
  void SetState(TActionListState v);

  // OnExecute/OnUpdate of the list first; true when handled.
  virtual bool ExecuteAction(TBasicAction* action);
  virtual bool UpdateAction(TBasicAction* action);
  // Runs the action whose shortcut this is; true when one ran.
  bool IsShortCut(Word key, TShiftState shift);
  // Updates every action (idle time).
  void UpdateActions();

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  void Notification(TComponent* component, TOperation operation) override;

  TActionEventHandler OnExecute;
  TActionEventHandler OnUpdate;
  TNotifyEvent OnChange;

 protected:
  void Change();
  std::vector<TContainedAction*> FActions;
  TComponent* FImages = nullptr;
  TActionListState FState = asNormal;
};

class TActionList : public TCustomActionList {
  DECLARE_CLASS(TActionList, TCustomActionList)
 public:
  explicit TActionList(TComponent* owner) : TCustomActionList(owner) {}
};

// Every live action list (idle updates run over them).
const std::vector<TCustomActionList*>& AllActionLists();

void RegisterActnListClasses();

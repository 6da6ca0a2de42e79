// The list actions: select all, clear the selection, delete, copy or move
// the selected items of a list box (ListControl, or the focused list box).
#pragma once

#include "platform/ui/ActnList.h"

class TCustomListBox;

// The base of the list actions. It stays enabled even with no OnExecute handler, since the list
// operation is the default behaviour.
class TListControlAction : public TAction {
  DECLARE_CLASS(TListControlAction, TAction)
 public:
  explicit TListControlAction(TComponent* owner);
  ~TListControlAction() override;
  TCustomListBox* ListControl() const;
  void SetListControl(TCustomListBox* v);
  bool HandlesTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  // Picks the list an action works on: the fixed one when set, otherwise the target if it is a
  // focused list box.
  TCustomListBox* ListOf(TObject* target) const;
  // Stored as a component pointer for free notification and cast back to a list box by
  // ListControl().
  TComponent* FListControl = nullptr;
};

// Select all has its own enabling rule: a multi-select list that holds at least one item.
class TListControlSelectAll : public TListControlAction {
  DECLARE_CLASS(TListControlSelectAll, TListControlAction)
 public:
  using TListControlAction::TListControlAction;
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
};

// Uses the base rule, enabled while something is selected.
class TListControlClearSelection : public TListControlAction {
  DECLARE_CLASS(TListControlClearSelection, TListControlAction)
 public:
  using TListControlAction::TListControlAction;
  void ExecuteTarget(TObject* target) override;
};

// Uses the base rule and removes the selected items from the list.
class TListControlDeleteSelection : public TListControlAction {
  DECLARE_CLASS(TListControlDeleteSelection, TListControlAction)
 public:
  using TListControlAction::TListControlAction;
  void ExecuteTarget(TObject* target) override;
};

// Copies (or moves) the selected items to Destination.
class TListControlCopySelection : public TListControlAction {
  DECLARE_CLASS(TListControlCopySelection, TListControlAction)
 public:
  using TListControlAction::TListControlAction;
  ~TListControlCopySelection() override;
  TCustomListBox* Destination() const;
  void SetDestination(TCustomListBox* v);
  void ExecuteTarget(TObject* target) override;
  void UpdateTarget(TObject* target) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Transfer(TCustomListBox* source, bool move);
  // Cleared by Notification when the destination is destroyed, which disables copy and move.
  TComponent* FDestination = nullptr;
};

// Reuses Destination, the enabling rule and Transfer, asking it to remove the items from the
// source as well.
class TListControlMoveSelection : public TListControlCopySelection {
  DECLARE_CLASS(TListControlMoveSelection, TListControlCopySelection)
 public:
  using TListControlCopySelection::TListControlCopySelection;
  void ExecuteTarget(TObject* target) override;
};

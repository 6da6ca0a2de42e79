/*
 * Implements the list-box actions, which act either on a fixed ListControl or, when none is set,
 * on whichever list box has focus. ListOf picks that list for every update and execute call.
 * UpdateTarget sets Enabled from the list's state, and ExecuteTarget runs one list-box operation.
 * The fixed list and the copy destination are held with free notifications, so Notification can
 * clear either pointer when that component is destroyed.
 */
#include "platform/ui/stdctrls/ListActns.h"

#include <vector>

#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// Publishes ListControl so form files can set it. Of the subclasses, only the copy action adds a
// property.
IMPLEMENT_CLASS(TListControlAction) {
  b.Prop<&TListControlAction::ListControl, &TListControlAction::SetListControl>("ListControl", ClassTypeInfo<TCustomListBox>);
}
IMPLEMENT_CLASS(TListControlSelectAll) {}
IMPLEMENT_CLASS(TListControlClearSelection) {}
IMPLEMENT_CLASS(TListControlDeleteSelection) {}
// Destination is published once here, and the move action inherits it.
IMPLEMENT_CLASS(TListControlCopySelection) {
  b.Prop<&TListControlCopySelection::Destination, &TListControlCopySelection::SetDestination>("Destination",
                                                                                               ClassTypeInfo<TCustomListBox>);
}
IMPLEMENT_CLASS(TListControlMoveSelection) {}

// ---- TListControlAction --------------------------------------------------------------------------------
TListControlAction::TListControlAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

// Destroying runs first. Then the free notification on the list is dropped, so the list keeps no
// link to this action.
TListControlAction::~TListControlAction() {
  Destroying();
  if (FListControl) FListControl->RemoveFreeNotification(this);
}

TCustomListBox* TListControlAction::ListControl() const { return static_cast<TCustomListBox*>(FListControl); }

// Returning early on the same list avoids dropping and re-adding the notification. The old list is
// released before the new one is stored.
void TListControlAction::SetListControl(TCustomListBox* v) {
  if (FListControl == v) return;
  if (FListControl) FListControl->RemoveFreeNotification(this);
  FListControl = v;
  if (v) v->FreeNotification(this);
}

void TListControlAction::Notification(TComponent* component, TOperation operation) {
  TAction::Notification(component, operation);
  // Once the fixed list is destroyed, ListOf falls back to the focused list box.
  if (operation == opRemove && component == FListControl) FListControl = nullptr;
}

// The fixed list, else the target when it is a focused list box.
TCustomListBox* TListControlAction::ListOf(TObject* target) const {
  if (FListControl) return ListControl();
  // A target that is not a list box, or a list box without focus, gives null, which disables the
  // action and skips its execution.
  auto* list = dynamic_cast<TCustomListBox*>(target);
  return list && list->Focused() ? list : nullptr;
}

bool TListControlAction::HandlesTarget(TObject* target) {
  // With a fixed list, every target is claimed, so the action updates and runs whichever control
  // has focus.
  if (FListControl) return true;
  return ListOf(target) != nullptr;
}

void TListControlAction::UpdateTarget(TObject* target) {
  TCustomListBox* list = ListOf(target);
  // This base rule also serves clear and delete: the action is enabled only while the chosen list
  // has at least one selected item.
  SetEnabled(list && list->SelCount() > 0);
}

// ---- Select all / clear / delete ------------------------------------------------------------------------
void TListControlSelectAll::UpdateTarget(TObject* target) {
  TCustomListBox* list = ListOf(target);
  // Select all ignores the current selection. It needs a multi-select list that holds at least one
  // item.
  SetEnabled(list && list->MultiSelect() && list->Items()->Count() > 0);
}

void TListControlSelectAll::ExecuteTarget(TObject* target) {
  if (TCustomListBox* list = ListOf(target)) list->SelectAll();
}

void TListControlClearSelection::ExecuteTarget(TObject* target) {
  if (TCustomListBox* list = ListOf(target)) list->ClearSelection();
}

void TListControlDeleteSelection::ExecuteTarget(TObject* target) {
  if (TCustomListBox* list = ListOf(target)) list->DeleteSelected();
}

// ---- Copy / move -----------------------------------------------------------------------------------------
TListControlCopySelection::~TListControlCopySelection() {
  Destroying();
  if (FDestination) FDestination->RemoveFreeNotification(this);
}

TCustomListBox* TListControlCopySelection::Destination() const { return static_cast<TCustomListBox*>(FDestination); }

void TListControlCopySelection::SetDestination(TCustomListBox* v) {
  if (FDestination == v) return;
  if (FDestination) FDestination->RemoveFreeNotification(this);
  FDestination = v;
  if (v) v->FreeNotification(this);
}

void TListControlCopySelection::Notification(TComponent* component, TOperation operation) {
  TListControlAction::Notification(component, operation);
  if (operation == opRemove && component == FDestination) FDestination = nullptr;
}

void TListControlCopySelection::UpdateTarget(TObject* target) {
  TCustomListBox* list = ListOf(target);
  // Copy and move need a destination other than the source list and at least one selected item. An
  // unset destination keeps them disabled.
  SetEnabled(list && FDestination && list != FDestination && list->SelCount() > 0);
}

// Appends the selected items (with their objects) to Destination; a move
// removes them from the source afterwards.
void TListControlCopySelection::Transfer(TCustomListBox* source, bool move) {
  TCustomListBox* dest = Destination();
  // These checks repeat the enabling rule, so a direct Execute with no list, no destination or the
  // same list does nothing.
  if (!source || !dest || source == dest) return;
  TStrings* from = source->Items();
  // Every selected index is collected before anything is appended. With items a, b, c and a and c
  // selected, a is appended first and then c, in source order.
  std::vector<Integer> picked;
  for (Integer i = 0; i < from->Count(); ++i)
    if (source->Selected(i)) picked.push_back(i);
  if (picked.empty()) return;
  // BeginUpdate/EndUpdate group the appends, so the destination refreshes once rather than once
  // per item.
  dest->Items()->BeginUpdate();
  for (Integer i : picked) dest->Items()->AddObject(from->Strings(i), from->Objects(i));
  dest->Items()->EndUpdate();
  // Deletion comes after the copy because DeleteSelected works on the source's current selection,
  // which the copy left unchanged.
  if (move) source->DeleteSelected();
}

void TListControlCopySelection::ExecuteTarget(TObject* target) { Transfer(ListOf(target), false); }

// Runs the same transfer as the copy action but removes the items from the source afterwards.
void TListControlMoveSelection::ExecuteTarget(TObject* target) { Transfer(ListOf(target), true); }

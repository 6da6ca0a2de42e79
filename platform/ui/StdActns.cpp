/*
 * Implements the standard edit actions declared alongside. TEditAction picks its target in
 * HandlesTarget: either the fixed Control or the focused windowed control, and in both cases only
 * one that implements IEditActionTarget. Each concrete action's UpdateTarget then enables itself
 * from the target's state, and its ExecuteTarget forwards to a single target call.
 * TEditWindowTarget answers those calls by sending edit messages to its control's window.
 * RegisterStdActnsClasses registers the six concrete actions with the class registry once.
 */
#include "platform/ui/StdActns.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"

IMPLEMENT_CLASS(TEditAction) {}
IMPLEMENT_CLASS(TEditCut) {}
IMPLEMENT_CLASS(TEditCopy) {}
IMPLEMENT_CLASS(TEditPaste) {}
IMPLEMENT_CLASS(TEditDelete) {}
IMPLEMENT_CLASS(TEditUndo) {}
IMPLEMENT_CLASS(TEditSelectAll) {}

// ---- Edit windows --------------------------------------------------------------------------------
Integer TEditWindowTarget::EditSelLength() {
  // The EM_GETSEL result holds the selection end in its high word and the start in its low word.
  LRESULT r = FControl->Perform(EM_GETSEL, 0, 0);
  // The length is end minus start. For example, a result of 0x00070003 gives 7 - 3 = 4, and an
  // empty selection gives 0.
  return static_cast<Integer>(HiWord(static_cast<std::uintptr_t>(r))) - static_cast<Integer>(LoWord(static_cast<std::uintptr_t>(r)));
}
Integer TEditWindowTarget::EditTextLength() { return static_cast<Integer>(FControl->GetText().size()); }
// Read-only comes from the ReadOnly field set by the owner, not from the window itself.
bool TEditWindowTarget::EditReadOnly() { return ReadOnly; }
bool TEditWindowTarget::EditCanUndo() { return FControl->Perform(EM_CANUNDO, 0, 0) != 0; }
void TEditWindowTarget::EditCut() { FControl->Perform(WM_CUT, 0, 0); }
void TEditWindowTarget::EditCopy() { FControl->Perform(WM_COPY, 0, 0); }
void TEditWindowTarget::EditPaste() { FControl->Perform(WM_PASTE, 0, 0); }
void TEditWindowTarget::EditClear() { FControl->Perform(WM_CLEAR, 0, 0); }
void TEditWindowTarget::EditUndo() { FControl->Perform(WM_UNDO, 0, 0); }
// A start of 0 and an end of -1 select the whole text.
void TEditWindowTarget::EditSelectAll() { FControl->Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1)); }

// ---- TEditAction ---------------------------------------------------------------------------------------
TEditAction::TEditAction(TComponent* owner) : TAction(owner) { SetDisableIfNoHandler(false); }

TWinControl* TEditAction::Control() const { return static_cast<TWinControl*>(FControl); }

void TEditAction::SetControl(TWinControl* v) {
  if (FControl == v) return;
  // Drop the free notification on the old control so it no longer calls back into this action.
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = v;
  // Ask the new control for a free notification, so that Notification can clear FControl when the
  // control is destroyed.
  if (v) v->FreeNotification(this);
}

void TEditAction::Notification(TComponent* component, TOperation operation) {
  TAction::Notification(component, operation);
  // Clears the pointer to a control that is being freed, so the action falls back to following the
  // focused control.
  if (operation == opRemove && component == FControl) FControl = nullptr;
}

IEditActionTarget* TEditAction::TargetOf(TObject* target) { return dynamic_cast<IEditActionTarget*>(target); }

// A fixed control, else the focused control when it is an edit control.
bool TEditAction::HandlesTarget(TObject* target) {
  // With a fixed control, only that object is handled, and only when it implements the edit
  // interface.
  if (FControl) return target == FControl && TargetOf(target);
  auto* c = dynamic_cast<TWinControl*>(target);
  // Without a fixed control, any focused windowed control that implements the edit interface is
  // handled.
  return c && TargetOf(target) && c->Focused();
}

void TEditCut::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditCut();
}
void TEditCut::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  // Cut needs a non-empty selection in a writable control.
  SetEnabled(e && e->EditSelLength() > 0 && !e->EditReadOnly());
}
void TEditCopy::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditCopy();
}
void TEditCopy::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  // Copy needs only a selection, so it stays enabled in a read-only control.
  SetEnabled(e && e->EditSelLength() > 0);
}
void TEditPaste::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditPaste();
}
void TEditPaste::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  // Paste needs a writable control and text on the clipboard; the selection does not matter.
  SetEnabled(e && !e->EditReadOnly() && Clipboard()->HasFormat(CF_TEXT));
}
void TEditDelete::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditClear();
}
void TEditDelete::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  SetEnabled(e && e->EditSelLength() > 0 && !e->EditReadOnly());
}
void TEditUndo::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditUndo();
}
void TEditUndo::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  SetEnabled(e && e->EditCanUndo());
}
void TEditSelectAll::ExecuteTarget(TObject* t) {
  if (auto* e = TargetOf(t)) e->EditSelectAll();
}
void TEditSelectAll::UpdateTarget(TObject* t) {
  auto* e = TargetOf(t);
  SetEnabled(e && e->EditTextLength() > 0);
}

void RegisterStdActnsClasses() {
  // Guard flag: every call after the first returns at once, so the classes are registered only
  // once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TEditCut::StaticClass(), TEditCopy::StaticClass(), TEditPaste::StaticClass(), TEditDelete::StaticClass(),
                   TEditUndo::StaticClass(), TEditSelectAll::StaticClass()});
}

/*
 * Runs the designer's commands through action objects. Designer actions look up the designer
 * manager's current form designer on every Update and Execute, take their enabled and checked
 * state from it, and run their command through ExecuteOn. Target actions instead use the designer
 * of the target form or the screen's active form, and Redo falls back to the current designer. A
 * process-wide flag gates Edit Text mode, and RegisterDesignerActionClasses registers the concrete
 * action classes a single time.
 */
#include "commands/DesignerActions.h"

#include "designer/FormDesigner.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Forms.h"
#include "registry/DesignerManager.h"

// The empty bodies add no properties beyond those of each base class.
IMPLEMENT_CLASS(TDesignerAction) {}
IMPLEMENT_CLASS(TDsnSelAction) {}
IMPLEMENT_CLASS(TdsnGroupControls) {}
IMPLEMENT_CLASS(TdsnLockControls) {}
IMPLEMENT_CLASS(TdsnTextEditMode) {}
IMPLEMENT_CLASS(TdsnShowTabOrder) {}
IMPLEMENT_CLASS(TdsnCopy) {}
IMPLEMENT_CLASS(TdsnCut) {}
IMPLEMENT_CLASS(TdsnPaste) {}
IMPLEMENT_CLASS(TdsnDelete) {}
IMPLEMENT_CLASS(TdsnSelectAll) {}
IMPLEMENT_CLASS(TdsnUndo) {}
IMPLEMENT_CLASS(TdsnTargetAction) {}
IMPLEMENT_CLASS(TdsnRedo) {}

// Each layout action gets its class registration and an ExecuteOn that hands its layout code to
// the designer; its enabling comes from the base named for it in the header.
#define KX_LAYOUT_ACTION_BODY(Name, Code)                \
  IMPLEMENT_CLASS(Name) {}                               \
  void Name::ExecuteOn(TzCustomFormDesigner* designer) { \
    designer->ExecuteLayoutCommand(Code);                \
  }

KX_LAYOUT_ACTION_BODY(TdsnAlignToGrid, lcAlignToGrid)
KX_LAYOUT_ACTION_BODY(TdsnBringToFront, lcBringToFront)
KX_LAYOUT_ACTION_BODY(TdsnSendToBack, lcSendToBack)
KX_LAYOUT_ACTION_BODY(TdsnAlignmentDlg, lcAlignDialog)
KX_LAYOUT_ACTION_BODY(TdsnSizeDlg, lcSizeDialog)
KX_LAYOUT_ACTION_BODY(TdsnScale, lcScaleDialog)
KX_LAYOUT_ACTION_BODY(TdsnTabOrderDlg, lcTabOrderDialog)
KX_LAYOUT_ACTION_BODY(TdsnCreationOrderDlg, lcCreationOrderDialog)
KX_LAYOUT_ACTION_BODY(TdsnFlipChildrenAll, lcFlipAll)
KX_LAYOUT_ACTION_BODY(TdsnFlipChildren, lcFlipSelected)
#undef KX_LAYOUT_ACTION_BODY

IMPLEMENT_CLASS(TdsnUngroupControls) {}
// Ungroup calls the designer directly instead of a layout command, so it is written out apart from
// the macro.
void TdsnUngroupControls::ExecuteOn(TzCustomFormDesigner* designer) {
  designer->UngroupSelection();
}

// ---- Finding the designer
// ----------------------------------------------------------------------------------

namespace {

// Reaches the object behind the designer interface through IDesignerSelf; a null interface, one
// without that self interface, or an object that is no form designer all give nullptr.
TzCustomFormDesigner* FormDesignerOf(IInterface* designer) {
  auto* self = dynamic_cast<IDesignerSelf*>(designer);
  return self ? dynamic_cast<TzCustomFormDesigner*>(self->DesignerObject()) : nullptr;
}

}  // namespace

TzCustomFormDesigner* CurrentFormDesigner() {
  return FormDesignerOf(DesignerManager()->CurrentDesigner());
}

TzCustomFormDesigner* TargetFormDesigner(TObject* target) {
  auto* form = dynamic_cast<TCustomForm*>(target);
  // A target that is no form, such as a focused edit control, falls back to the screen's active
  // form.
  if (!form) form = Screen->ActiveForm();
  return form ? FormDesignerOf(form->Designer()) : nullptr;
}

// ---- Designer actions
// --------------------------------------------------------------------------------------

bool TDesignerAction::Update() {
  // Short-circuiting keeps EnabledFor and CheckedFor from running without a designer, so overrides
  // such as the lock and text-edit CheckedFor may dereference it unchecked.
  TzCustomFormDesigner* designer = CurrentFormDesigner();
  SetEnabled(designer && EnabledFor(designer));
  SetChecked(designer && CheckedFor(designer));
  return true;
}

bool TDesignerAction::Execute() {
  // Refreshes the enabled state first, so an Enabled value left from an earlier designer cannot
  // run the command; returns false when disabled or when no designer is current.
  Update();
  TzCustomFormDesigner* designer = CurrentFormDesigner();
  if (!GetEnabled() || !designer) return false;
  ExecuteOn(designer);
  return true;
}

bool TDsnSelAction::EnabledFor(TzCustomFormDesigner* designer) const {
  return designer && !designer->Selection().empty();
}

bool TdsnGroupControls::EnabledFor(TzCustomFormDesigner* designer) const {
  return designer && designer->Selection().size() >= 2;
}

void TdsnGroupControls::ExecuteOn(TzCustomFormDesigner* designer) {
  designer->GroupSelection();
}

bool TdsnLockControls::CheckedFor(TzCustomFormDesigner* designer) const {
  return designer->LockControls();
}

void TdsnLockControls::ExecuteOn(TzCustomFormDesigner* designer) {
  designer->SetLockControls(!designer->LockControls());
}

namespace {
// Process-wide and false until SetTextEditModeAvailable switches it on; it only decides enabling.
bool GTextEditModeAvailable = false;
}  // namespace

void SetTextEditModeAvailable(bool available) {
  GTextEditModeAvailable = available;
}

bool TextEditModeAvailable() {
  return GTextEditModeAvailable;
}

bool TdsnTextEditMode::EnabledFor(TzCustomFormDesigner* designer) const {
  return designer && GTextEditModeAvailable;
}

bool TdsnTextEditMode::CheckedFor(TzCustomFormDesigner* designer) const {
  return designer->TextEditMode();
}

void TdsnTextEditMode::ExecuteOn(TzCustomFormDesigner* designer) {
  designer->SetTextEditMode(!designer->TextEditMode());
}

// Nothing selected (the container's badges), or one windowed control with
// children (that control's badges).
bool TdsnShowTabOrder::EnabledFor(TzCustomFormDesigner* designer) const {
  // Example: nothing selected enables; one selected panel holding three buttons enables; one
  // button, or two items of any kind, disables. The designer is not checked for null because the
  // base calls this only with one.
  const auto& selection = designer->Selection();
  if (selection.empty()) return true;
  if (selection.size() != 1) return false;
  auto* w = dynamic_cast<TWinControl*>(selection.front());
  return w && w->ControlCount() > 0;
}

void TdsnShowTabOrder::ExecuteOn(TzCustomFormDesigner* designer) {
  designer->ShowTabOrderBadges();
}

// ---- Target actions
// ----------------------------------------------------------------------------------------

bool TdsnEditTarget::EnabledOn(TzCustomFormDesigner* designer) const {
  // Enabled only for an active designer whose edit state contains this action's flag, e.g.
  // esCanRedo for Redo; a null designer disables.
  return designer && designer->Active() && designer->QueryEditState().Contains(FFlag);
}

void TdsnEditTarget::ExecuteOnDesigner(TzCustomFormDesigner* designer) const {
  if (designer) designer->ExecuteEditAction(FCode);
}

void TdsnRedo::UpdateTarget(TObject* target) {
  SetEnabled(EnabledOn(TargetFormDesigner(target)));
}

void TdsnRedo::ExecuteTarget(TObject* target) {
  ExecuteOnDesigner(TargetFormDesigner(target));
}

bool TdsnRedo::Update() {
  // Reports handled whatever the state, like TDesignerAction::Update, with enabling taken from the
  // current designer.
  SetEnabled(EnabledOn(CurrentFormDesigner()));
  return true;
}

bool TdsnRedo::Execute() {
  Update();
  // Uses the enabled state Update has just computed; when disabled, nothing runs and the result is
  // false.
  if (!GetEnabled()) return false;
  ExecuteOnDesigner(CurrentFormDesigner());
  return true;
}

void RegisterDesignerActionClasses() {
  // The static flag makes later calls return at once, so each class is registered one time; the
  // bases TDesignerAction, TDsnSelAction and TdsnTargetAction are not in the list of 22.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TdsnAlignToGrid::StaticClass(),
                   TdsnBringToFront::StaticClass(),
                   TdsnSendToBack::StaticClass(),
                   TdsnAlignmentDlg::StaticClass(),
                   TdsnSizeDlg::StaticClass(),
                   TdsnScale::StaticClass(),
                   TdsnTabOrderDlg::StaticClass(),
                   TdsnCreationOrderDlg::StaticClass(),
                   TdsnFlipChildrenAll::StaticClass(),
                   TdsnFlipChildren::StaticClass(),
                   TdsnLockControls::StaticClass(),
                   TdsnTextEditMode::StaticClass(),
                   TdsnGroupControls::StaticClass(),
                   TdsnUngroupControls::StaticClass(),
                   TdsnShowTabOrder::StaticClass(),
                   TdsnCopy::StaticClass(),
                   TdsnCut::StaticClass(),
                   TdsnPaste::StaticClass(),
                   TdsnDelete::StaticClass(),
                   TdsnSelectAll::StaticClass(),
                   TdsnUndo::StaticClass(),
                   TdsnRedo::StaticClass()});
}

#include "app/RunForm.h"

#include <memory>

#include "formfiles/FormFiles.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UITypes.h"

TRunForm* TRunForm::CreateFromStream(TComponent* owner, TStream& stream) {
  auto form = std::unique_ptr<TRunForm>(new TRunForm(owner));
  // The bindings are read into a list that is thrown away: the run copy
  // has no handlers, and a bound event must not end the run.
  TStringList bindings;
  ReadFormFromStream(stream, form.get(), &bindings, {}, {});
  return form.release();
}

TRunForm* TRunForm::FindIn(TComponent* owner) {
  for (Integer i = 0; i < owner->ComponentCount(); ++i)
    if (auto* run = dynamic_cast<TRunForm*>(owner->Components(i))) return run;
  return nullptr;
}

void TRunForm::DoClose(TCloseAction& action) {
  TForm::DoClose(action);
  action = caFree;
}

void TRunForm::Dispatch(TMessage& m) {
  TForm::Dispatch(m);
  if (m.Msg != CM_DIALOGKEY || m.WParam != VK_ESCAPE) return;
  TShiftState shift = KeyDataToShiftState(m.LParam);
  if (shift.Contains(ssAlt) || shift.Contains(ssCtrl)) return;
  // Not taken by a control, or taken by a Cancel button: the run copy is
  // not modal, so it closes itself where a dialog would end.
  if (m.Result == 0 || ModalResult() != mrNone) {
    SetModalResult(mrNone);
    m.Result = 1;
    Close();
  }
}

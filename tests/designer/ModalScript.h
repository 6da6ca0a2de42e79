// Runs a script on the modal form that opens next, as a user would work in
// it: the answer queued for the form lets ShowModal process the messages
// waiting, and a message posted here runs the script on the modal form.
#pragma once

#include <functional>

#include "platform/ui/Forms.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WinApi.h"

class TModalScript : public TForm {
 public:
  TModalScript() : TForm(nullptr) {}
  // The result is what the form returns when the script does not close it.
  void Arm(std::function<void(TCustomForm*)> script, Integer result = mrCancel) {
    FScript = std::move(script);
    ModalSeam::QueueResult(result, "ShowModal");
    PostMessage(Handle(), kRun, 0, 0);
  }
  TCustomForm* Seen = nullptr;
  void WndProc(TMessage& m) override {
    if (m.Msg != kRun) return TForm::WndProc(m);
    for (Integer i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->FormState().Contains(fsModal)) Seen = Screen->Forms(i);
    if (Seen && FScript) FScript(Seen);
  }

 private:
  static constexpr Cardinal kRun = WM_USER + 77;
  std::function<void(TCustomForm*)> FScript;
};

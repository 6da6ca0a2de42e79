// TRunForm: the copy of a designed form that Design mode runs as a plain
// window. It belongs to its document page (the page's tab sheet owns it, so
// it goes with the page), frees itself when closed, and closes on Escape as
// a dialog does: when no control of it takes the key, or when the key
// pressed the form's Cancel button.
#pragma once

#include "platform/ui/Forms.h"

class TRunForm : public TForm {
 public:
  explicit TRunForm(TComponent* owner) : TForm(owner) {}
  // Reads a copy of the form stream into a new run form owned by owner;
  // the event bindings are left out (the copy has no handlers). A read
  // error frees the new form and propagates.
  static TRunForm* CreateFromStream(TComponent* owner, TStream& stream);
  // The run copy that owner holds, if any.
  static TRunForm* FindIn(TComponent* owner);

  void Dispatch(TMessage& m) override;

 protected:
  void DoClose(TCloseAction& action) override;
};

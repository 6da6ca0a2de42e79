// TDesignSurface: the control in which a document shows its designed form.
// The designer hands it the designed form on activation and takes it back
// on deactivation, tells it whether the selection is empty, and brackets
// form-file reads and writes with it. This is the hosting core; the
// rulers, the sizing frame and scrolling build on it.
#pragma once

#include "platform/ui/Controls.h"

class TCustomForm;

class TDesignSurface : public TCustomControl {
  DECLARE_CLASS(TDesignSurface, TCustomControl)
 public:
  explicit TDesignSurface(TComponent* owner);
  ~TDesignSurface() override;

  // The designed form shown; setting another detaches the old one first.
  TCustomForm* HostedForm() const { return FHostedForm; }
  virtual void SetHostedForm(TCustomForm* form);
  // The hosted form's top-left corner in the surface's client area.
  virtual TPoint FormOrigin() const { return TPoint{0, 0}; }

  // The designer's selection is empty (the root counts as selected).
  bool RootSelected() const { return FRootSelected; }
  virtual void SetRootSelected(bool value);

  // Codes 0 and 2 (before loading, before saving) freeze painting; 1 and 3
  // (after loading, after saving) unfreeze it.
  virtual void BracketFormFileIO(Integer code);
  bool PaintingFrozen() const { return FFrozen > 0; }

  // The hosted form was moved: the scroll range follows it.
  virtual void FormMoved() {}
  // The hosted form changed its size or position: recompute and repaint.
  virtual void UpdateHostedForm() { Invalidate(); }
  // A sizing request of the hosted form's own border: keeps its top-left
  // corner at the origin.
  virtual void CorrectSizingRect(TRect& rect);

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  virtual void AttachForm();
  virtual void DetachForm();

  TCustomForm* FHostedForm = nullptr;
  bool FRootSelected = true;
  Integer FFrozen = 0;
};

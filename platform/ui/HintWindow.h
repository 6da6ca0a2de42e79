// THintWindow: the small yellow window of hints, a top-level popup tool
// window that never takes the focus and lets the mouse through.
#pragma once

#include "platform/ui/Controls.h"

class THintWindow : public TCustomControl {
  DECLARE_CLASS(THintWindow, TCustomControl)
 public:
  explicit THintWindow(TComponent* owner);
  // Shows text in rect (screen coordinates).
  virtual void ActivateHint(const TRect& rect, const String& hint);
  virtual void ActivateHintData(const TRect& rect, const String& hint, void* data);
  // The size the text needs (word-wrapped at maxWidth), at (0, 0).
  virtual TRect CalcHintRect(Integer maxWidth, const String& hint, void* data);
  // Hides the window (and frees its handle).
  void ReleaseHandle();
  bool IsHintShowing() const { return FActive; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  bool FActive = false;
};

// A top-level popup tool window without activation: the base of floating
// helper windows (hints, rulers, drag images). MouseThrough lets clicks
// pass to the window below.
class TPopupToolWindow : public TCustomControl {
  DECLARE_CLASS(TPopupToolWindow, TCustomControl)
 public:
  explicit TPopupToolWindow(TComponent* owner);
  bool MouseThrough() const { return FMouseThrough; }
  void SetMouseThrough(bool v);
  // Shows the window at screen bounds without activating it.
  void ShowAt(const TRect& screenBounds);
  void HideWindow();
  TPicture* Picture() const { return FPicture.get(); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  bool FMouseThrough = false;
  std::unique_ptr<TPicture> FPicture;
};

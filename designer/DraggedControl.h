// TDraggedControl: the floating image of a control while the designer moves
// it in its BDS style. The real control is hidden meanwhile and shown
// again when the image goes.
#pragma once

#include <memory>

#include "platform/ui/HintWindow.h"

class TBitmap;

class TDraggedControl : public TPopupToolWindow {
  DECLARE_CLASS(TDraggedControl, TPopupToolWindow)
 public:
  explicit TDraggedControl(TControl* control);
  ~TDraggedControl() override;

  TControl* Control() const { return FControl; }
  TPoint ScreenOrigin() const { return FScreenOrigin; }
  TBitmap* Image() const { return FBitmap.get(); }
  // Places the image at its origin moved by (dx, dy).
  void MoveBy(Integer dx, Integer dy);

 protected:
  void Paint() override;

 private:
  TControl* FControl;
  TPoint FScreenOrigin;
  std::unique_ptr<TBitmap> FBitmap;
  bool FWasVisible = false;
  bool FStyleAdded = false;
};

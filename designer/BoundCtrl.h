// TzBoundCtrl: the grab-handle settings of a designer (its published
// SelMarker). The handle windows themselves are placed by the selection
// code; this object keeps the settings and tells its designer when they
// change.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Persistent.h"
#include "platform/ui/Graphics.h"

enum TMarkerShape { msReactangle, msCircle, msRoundRect };
PTypeInfo TypeInfo_TMarkerShape();

class TzBoundCtrl : public TPersistent {
  DECLARE_CLASS(TzBoundCtrl, TPersistent)
 public:
  explicit TzBoundCtrl(TPersistent* owner = nullptr);
  ~TzBoundCtrl() override;
  // Copies colour, grab size, bitmap and marker shape, then re-places the handles.
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  // Values outside 0..50 are ignored.
  Integer GrabSize() const { return FGrabSize; }
  void SetGrabSize(Integer v);
  TMarkerShape MarkerShape() const { return FMarkerShape; }
  void SetMarkerShape(TMarkerShape v);
  // Two cells side by side: normal on the left, locked on the right.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  bool Local() const { return FLocal; }
  void SetLocal(bool v);
  bool DrawMultSel() const { return FDrawMultSel; }
  void SetDrawMultSel(bool v);
  bool LockedLook() const { return FLocked; }
  void SetLockedLook(bool v);

  // Called when a setting needs the handles repainted (false) or freed and
  // placed anew (true).
  std::function<void(bool replace)> OnChanged;

 private:
  void Changed(bool replace) {
    if (OnChanged) OnChanged(replace);
  }
  TPersistent* FOwner;
  TColor FColor = 0;
  Integer FGrabSize = 7;
  TMarkerShape FMarkerShape = msRoundRect;
  std::unique_ptr<TBitmap> FBitmap;
  bool FVisible = true;
  bool FLocal = true;
  bool FDrawMultSel = true;
  bool FLocked = false;
};

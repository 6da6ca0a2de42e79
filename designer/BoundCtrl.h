// TzBoundCtrl: the grab-handle settings of a designer (its published
// SelMarker), the marked control and its eight handle windows. The
// designer decides where the handles go (UpdateMarkers); this object keeps
// the settings, creates, moves, repaints and frees the windows, and tells
// its designer when a setting changes.
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/Persistent.h"
#include "platform/ui/Graphics.h"

enum TMarkerShape { msReactangle, msCircle, msRoundRect };
PTypeInfo TypeInfo_TMarkerShape();

class TControl;
class TWinControl;
class TSmallRect;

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

  // ---- The marked control and its handles
  TControl* MarkedControl() const { return FMarked; }
  // A new marked control whose parent differs from the old one's (or none
  // on either side) loses the old handle windows first.
  void SetMarkedControl(TControl* control);
  // Handle 1..8, or nullptr when it does not exist.
  TSmallRect* Handle(Integer number) const;
  // Creates handle `number` as a child window of frame's window (or moves
  // it there) with its centre at `centre` (frame client coordinates) and
  // shows it.
  void PlaceHandle(Integer number, TWinControl* frame, TPoint centre);
  void FreeHandles();
  void HideHandles();
  void InvalidateHandles();
  // A handle window is being destroyed.
  void HandleGone(TSmallRect* handle);

  // Called when a setting needs the handles repainted (false) or freed and
  // placed anew (true).
  std::function<void(bool replace)> OnChanged;

 private:
  void Changed(bool replace);
  TPersistent* FOwner;
  TControl* FMarked = nullptr;
  TSmallRect* FHandles[8] = {};
  TColor FColor = 0;
  Integer FGrabSize = 7;
  TMarkerShape FMarkerShape = msRoundRect;
  std::unique_ptr<TBitmap> FBitmap;
  bool FVisible = true;
  bool FLocal = true;
  bool FDrawMultSel = true;
  bool FLocked = false;
};

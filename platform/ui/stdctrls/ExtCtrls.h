// The extended controls: panels, radio groups, images, shapes, bevels,
// splitters, paint boxes, control bars, labeled edits and colour boxes.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/stdctrls/StdCtrls.h"

class TTimer;

// ---- Panels ------------------------------------------------------------------------------------------
using TPanelBevel = TBevelCut;

class TCustomPanel : public TCustomControl {
  DECLARE_CLASS(TCustomPanel, TCustomControl)
  KX_CONTROL_RULES
  KX_WIN_BEVEL_EDGES
 public:
  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel v);
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { FFullRepaint = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  // The bevels' total width: BorderWidth plus the widths of both bevels.
  Integer BevelSize() const;
  // The rectangle the caption is drawn in (client coordinates).
  TRect CaptionRect() const;
  TRect NonClientInsets() const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
  TAlignment FAlignment = taCenter;
  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
};

class TPanel : public TCustomPanel {
  DECLARE_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterExtCtrlsClasses();

// TDesignSurface: the scrolling control in which a document shows its
// designed form. The designer hands it the designed form on activation and
// takes it back on deactivation, tells it whether the selection is empty,
// and brackets form-file reads and writes with it. The surface makes the
// form a child window placed below and right of optional rulers and a
// sizing frame, hides the form's borders when asked, scrolls it, lets the
// user resize it at its right and bottom edges, and forwards focus, keys
// and actions to the form's designer.
#pragma once

#include <memory>

#include "platform/ui/Controls.h"

class TCustomForm;
class TBitmap;
class IDesigner;

enum TRulerUnits { ruCantimeters, ruPixels, ruInches };
PTypeInfo TypeInfo_TRulerUnits();

class TDesignSurface : public TCustomControl {
  DECLARE_CLASS(TDesignSurface, TCustomControl)
 public:
  explicit TDesignSurface(TComponent* owner);
  ~TDesignSurface() override;

  // The designed form shown; setting another detaches the old one first.
  TCustomForm* HostedForm() const { return FHostedForm; }
  virtual void SetHostedForm(TCustomForm* form);
  // The hosted form's top-left corner in the surface's content (rulers and
  // frame in front of it).
  virtual TPoint FormOrigin() const;

  // The designer's selection is empty (the root counts as selected).
  bool RootSelected() const { return FRootSelected; }
  virtual void SetRootSelected(bool value);

  // Codes 0 and 2 (before loading, before saving) freeze painting and give
  // the form its borders back; 1 and 3 (after loading, after saving)
  // unfreeze it and hide the borders again when they are to be hidden.
  // Around the file the form also takes back its own place and visibility
  // (the ones it was attached with, or a merged file gave it): they belong
  // to the form file, not to the form's window on the surface.
  virtual void BracketFormFileIO(Integer code);
  // The form's own place and visibility, kept while it is on the surface.
  TPoint FilePlace() const { return FFilePlace; }
  bool FileVisible() const { return FFileVisible; }
  bool PaintingFrozen() const { return FFrozen > 0; }

  // The hosted form was moved: the scroll range follows it.
  virtual void FormMoved() { UpdateScrollBars(); }
  // The hosted form changed its size or position: recompute and repaint.
  virtual void UpdateHostedForm();
  // A sizing request of the hosted form's own border (screen coordinates):
  // keeps its top-left corner at the origin minus the scroll position.
  virtual void CorrectSizingRect(TRect& rect);

  // ---- Settings
  TPoint RulerSize() const { return TPoint{27, 23}; }
  TRulerUnits UseUnits() const { return FUseUnits; }
  void SetUseUnits(TRulerUnits v);
  bool FlatScrollBars() const { return FFlatScrollBars; }
  void SetFlatScrollBars(bool v) { FFlatScrollBars = v; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  bool HideFormBorders() const { return FHideFormBorders; }
  void SetHideFormBorders(bool v);
  bool ShowRuler() const { return FShowRuler; }
  void SetShowRuler(bool v);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool v);
  // Values <= 0 are ignored.
  Integer FrameSize() const { return FFrameSize; }
  void SetFrameSize(Integer v);
  bool RulerClientArea() const { return FRulerClientArea; }
  void SetRulerClientArea(bool v);

  // ---- Scrolling
  TPoint ScrollPos() const { return FScrollPos; }
  // How far the content can scroll: 20 pixels beyond the form's bottom-right.
  TPoint MaxScroll() const;
  void ScrollTo(Integer x, Integer y);
  // The range of a scroll bar as last set: minimum 0, maximum, page, position.
  struct TBarInfo {
    Integer Max = 0, Page = 0, Pos = 0;
    bool Visible = false, Enabled = false;
  };
  const TBarInfo& BarInfo(bool vertical) const { return vertical ? FVBar : FHBar; }
  void UpdateScrollBars();
  void RestartAtNewOrigin();

  // ---- Sizing the hosted form at its right and bottom strips
  // The cursor at a surface point: crSizeNWSE (corner), crSizeWE (right
  // strip), crSizeNS (bottom strip) or crDefault.
  TCursor SizingCursorAt(TPoint p) const;
  bool Sizing() const { return FSizing; }

  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateAction(TBasicAction* action) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  virtual void AttachForm();
  virtual void DetachForm();
  void HideBorders();
  void RestoreBorders();
  bool BordersHidden() const;
  IDesigner* HostDesigner() const;
  void PaintRulers(TCanvas* canvas);
  void PaintFrame(TCanvas* canvas);

  TCustomForm* FHostedForm = nullptr;
  bool FRootSelected = true;
  Integer FFrozen = 0;
  TRulerUnits FUseUnits = ruPixels;
  bool FFlatScrollBars = false;
  TFormBorderStyle FBorderStyle = bsNone;
  bool FHideFormBorders = false;
  bool FShowRuler = true;
  bool FShowFrame = true;
  Integer FFrameSize = 8;
  bool FRulerClientArea = false;
  TPoint FScrollPos{0, 0};
  bool FSizing = false;
  TCursor FSizingCursor = crDefault;
  TPoint FGrip{0, 0};
  Integer FSavedStyle = 0;
  TPoint FFilePlace{0, 0};
  bool FFileVisible = false;
  HWND FFocusBeforeIO = 0;
  // Puts the form at the surface origin less the scroll position.
  void PlaceHostedForm();
  void GiveFormItsFilePlace();
  bool HostsRootForm() const;
  void TakeFormOntoSurface();
  TBarInfo FHBar, FVBar;
  std::unique_ptr<TBitmap> FChecker;
};

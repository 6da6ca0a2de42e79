// Buttons with pictures: TBitBtn (a push button with a glyph and the
// platform's kinds: OK, Cancel, Help ...) and TSpeedButton (a flat tool
// button that stays down in a group).
#pragma once

#include <memory>

#include "platform/ui/stdctrls/StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
PTypeInfo TypeInfo_TButtonLayout();
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
PTypeInfo TypeInfo_TButtonStyle();
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
PTypeInfo TypeInfo_TBitBtnKind();
using TNumGlyphs = Integer;
PTypeInfo TypeInfo_TNumGlyphs();

// The caption, modal result and picture of a button kind.
String BitBtnCaption(TBitBtnKind kind);
TModalResult BitBtnModalResult(TBitBtnKind kind);
// Draws the kind's two-frame glyph (up and disabled) into bitmap.
void MakeBitBtnGlyph(TBitBtnKind kind, TBitmap* bitmap);

// Lays out a glyph and a caption in a button's client area, as the
// platform's buttons do (Margin -1: centred; Spacing -1: centred gap).
struct TButtonLayoutResult {
  TRect Glyph;
  TRect Text;
};
TButtonLayoutResult LayoutButtonContent(const TRect& client, TSize glyph, TSize text, TButtonLayout layout,
                                        Integer margin, Integer spacing);

class TBitBtn : public TButton {
  DECLARE_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* v);
  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs v);
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle v) { FStyle = v; }
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer v);
  void Click() override;

  bool IsCustom() const { return FKind == bkCustom; }
  bool IsCustomCaption() const;
  bool IsGlyphStored() const { return FKind == bkCustom && FGlyph && !FGlyph->Empty(); }

 protected:
  void CreateWndFinished() override;
  void PushGlyph();
  // The frame of the glyph for the state (0 up, 1 disabled).
  std::unique_ptr<TBitmap> GlyphFrame(Integer frame) const;
  std::unique_ptr<TBitmap> FGlyph;
  TBitBtnKind FKind = bkCustom;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  TNumGlyphs FNumGlyphs = 1;
  TButtonStyle FStyle = bsAutoDetect;
  Integer FSpacing = 4;
  bool FSettingKind = false;
};

class TSpeedButton : public TGraphicControl {
  DECLARE_CLASS(TSpeedButton, TGraphicControl)
  KX_CONTROL_RULES
  KX_ACTION_STORED
 public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  bool Down() const { return FDown; }
  void SetDown(bool v);
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* v);
  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer v);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout v);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer v);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs v);
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  TButtonState State() const { return FState; }
  void Click() override;
  bool IsGlyphStored() const { return FGlyph && !FGlyph->Empty(); }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void Dispatch(TMessage& m) override;
  void Loaded() override;
  // Raises the other buttons of the group when this one goes down.
  void UpdateExclusive();
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FFlat = false;
  std::unique_ptr<TBitmap> FGlyph;
  Integer FGroupIndex = 0;
  TButtonLayout FLayout = blGlyphLeft;
  Integer FMargin = -1;
  TNumGlyphs FNumGlyphs = 1;
  Integer FSpacing = 4;
  bool FTransparent = true;
  TButtonState FState = bsUp;
  bool FDragging = false;
  bool FHot = false;
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterButtonsClasses();

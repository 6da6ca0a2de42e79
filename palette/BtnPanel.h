// TCustomBtnPanel: a panel of equally sized buttons in rows (or columns, or
// a list), with margins, a hot button that follows the mouse and a down
// button; it paints the frames and leaves each button's face to a hook.
#pragma once

#include "platform/ui/stdctrls/ExtCtrls.h"

class TCustomBtnPanel;

enum TRowOrientation { roHorizontal, roVertical, roList };
PTypeInfo TypeInfo_TRowOrientation();

// The six spaces of a button panel (all 0 at creation).
class TBtnMargins : public TPersistent {
  DECLARE_CLASS(TBtnMargins, TPersistent)
 public:
  enum Index { Left_ = 0, Right_, Top_, Bottom_, BtnHorz_, BtnVert_ };
  explicit TBtnMargins(TCustomBtnPanel* panel) : FPanel(panel) {}

  Integer Value(Integer index) const { return FValues[index]; }
  void SetValue(Integer index, Integer value);
  Integer Left() const { return FValues[Left_]; }
  void SetLeft(Integer v) { SetValue(Left_, v); }
  Integer Right() const { return FValues[Right_]; }
  void SetRight(Integer v) { SetValue(Right_, v); }
  Integer Top() const { return FValues[Top_]; }
  void SetTop(Integer v) { SetValue(Top_, v); }
  Integer Bottom() const { return FValues[Bottom_]; }
  void SetBottom(Integer v) { SetValue(Bottom_, v); }
  Integer BtnHorz() const { return FValues[BtnHorz_]; }
  void SetBtnHorz(Integer v) { SetValue(BtnHorz_, v); }
  Integer BtnVert() const { return FValues[BtnVert_]; }
  void SetBtnVert(Integer v) { SetValue(BtnVert_, v); }

  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

 private:
  void Changed();
  TCustomBtnPanel* FPanel;
  Integer FValues[6] = {0, 0, 0, 0, 0, 0};
};

using TBtnClickEvent = TEvent<TObject*, Integer, TShiftState>;  // Sender, Index, Shift

class TCustomBtnPanel : public TCustomPanel {
  DECLARE_CLASS(TCustomBtnPanel, TCustomPanel)
 public:
  explicit TCustomBtnPanel(TComponent* owner);
  ~TCustomBtnPanel() override;

  Integer ButtonCount() const { return FButtonCount; }
  // A negative count is ignored.
  void SetButtonCount(Integer value);
  Integer ButtonWidth() const { return FButtonWidth; }
  // Below 2 pixels raises "Minimal size 2 pixels".
  void SetButtonWidth(Integer value);
  Integer ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(Integer value);
  Integer RowCount() const { return FRowCount; }
  void SetRowCount(Integer value);
  TRowOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TRowOrientation value);
  Integer DownButton() const { return FDownButton; }
  void SetDownButton(Integer value);
  Integer HotButton() const { return FHotButton; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TBtnMargins* Margins() const { return FMargins.get(); }
  void SetMargins(TBtnMargins* value) { FMargins->Assign(value); }

  // The rectangle of button index (empty outside 0..count-1) and the first
  // button containing a point (-1 when none).
  TRect ButtonRect(Integer index) const;
  Integer ButtonAt(Integer x, Integer y) const;
  // The width and height the buttons and margins need (the width stays in roList).
  TPoint NeededSize() const;
  // Recomputes the size (with AutoSize) and repaints.
  void UpdateSize();
  void InvalidateButton(Integer index);
  TPoint PressPoint() const { return FPressPoint; }

  void Loaded() override;
  void Dispatch(TMessage& message) override;

  TBtnClickEvent OnButtonClick;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  virtual void ButtonClick(Integer index, TShiftState shift);
  virtual void DrawButtonFace(const TRect& rect, Integer index) {}
  virtual void GetButtonHint(Integer index, String& hint) { hint = FDefaultHint; }
  void SetHotButton(Integer index);
  Integer BevelExtent() const;

 private:
  Integer FButtonCount = 0;
  Integer FButtonWidth = 25;
  Integer FButtonHeight = 25;
  Integer FRowCount = 1;
  TRowOrientation FOrientation = roHorizontal;
  Integer FDownButton = -1;
  Integer FHotButton = -1;
  bool FFlat = true;
  bool FTransparent = true;
  std::unique_ptr<TBtnMargins> FMargins;
  TPoint FPressPoint;
  String FDefaultHint;
};

void RegisterBtnPanelClasses();

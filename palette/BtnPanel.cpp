/*
 * Implements a panel that draws a grid or a list of buttons itself and registers the type
 * information for its margins and row orientation. The count, size, row and orientation setters
 * and TBtnMargins::Changed all end in UpdateSize, which resizes the panel when AutoSize is on and
 * repaints it. Margins are suppressed while the panel is loading, and Loaded catches up.
 * ButtonRect is the one layout computation. Hit testing, painting and the mouse handlers all use
 * it, so it must stay consistent with NeededSize. Mouse moves track the hot button and its hint, a
 * left press sets the down button and raises OnButtonClick, and moving more than three pixels with
 * the button held starts a drag.
 */
#include "palette/BtnPanel.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

DEFINE_TYPEINFO(TypeInfo_TRowOrientation,
                MakeEnumType("TRowOrientation", {"roHorizontal", "roVertical", "roList"}))

IMPLEMENT_CLASS(TBtnMargins) {
  // Each of the six margin properties is published with a default of 0.
  b.Prop<&TBtnMargins::Left, &TBtnMargins::SetLeft>("Left", TypeInfo_Integer).Default(0);
  b.Prop<&TBtnMargins::Right, &TBtnMargins::SetRight>("Right", TypeInfo_Integer).Default(0);
  b.Prop<&TBtnMargins::Top, &TBtnMargins::SetTop>("Top", TypeInfo_Integer).Default(0);
  b.Prop<&TBtnMargins::Bottom, &TBtnMargins::SetBottom>("Bottom", TypeInfo_Integer).Default(0);
  b.Prop<&TBtnMargins::BtnHorz, &TBtnMargins::SetBtnHorz>("BtnHorz", TypeInfo_Integer).Default(0);
  b.Prop<&TBtnMargins::BtnVert, &TBtnMargins::SetBtnVert>("BtnVert", TypeInfo_Integer).Default(0);
}

// Registers no published properties of its own for the panel.
IMPLEMENT_CLASS(TCustomBtnPanel) {}

void RegisterBtnPanelClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // Only TBtnMargins is registered by class name, and the static flag makes repeat calls no-ops.
  RegisterClasses({TBtnMargins::StaticClass()});
}

// ---- TBtnMargins
// -------------------------------------------------------------------------------------

void TBtnMargins::SetValue(Integer index, Integer value) {
  // An index is used unchecked, so it must be a valid slot of FValues. An equal value returns
  // early, so it causes no resize or repaint.
  if (FValues[index] == value) return;
  FValues[index] = value;
  Changed();
}

void TBtnMargins::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TBtnMargins*>(source)) {
    // Copies every value and then notifies once, rather than resizing once per value.
    std::copy(std::begin(other->FValues), std::end(other->FValues), std::begin(FValues));
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TBtnMargins::GetOwner() const {
  return FPanel;
}

void TBtnMargins::Changed() {
  // No resize happens while the panel is loading; Loaded calls UpdateSize once instead.
  if (FPanel && !FPanel->IsLoading()) FPanel->UpdateSize();
}

// ---- TCustomBtnPanel
// ----------------------------------------------------------------------------------

TCustomBtnPanel::TCustomBtnPanel(TComponent* owner)
    : TCustomPanel(owner), FMargins(std::make_unique<TBtnMargins>(this)) {
  SetCaption(String());
  SetAutoSize(true);
  // Without csSetCaption the panel's name is not copied into its caption. Without csOpaque the
  // panel is not treated as filling its whole client area.
  SetControlStyle(ControlStyle() - csSetCaption - csOpaque);
}

TCustomBtnPanel::~TCustomBtnPanel() = default;

void TCustomBtnPanel::Loaded() {
  TCustomPanel::Loaded();
  // The streamed Hint is saved before SetHotButton starts replacing Hint with per-button hints.
  FDefaultHint = Hint();
  UpdateSize();
}

void TCustomBtnPanel::SetButtonCount(Integer value) {
  if (value < 0 || value == FButtonCount) return;
  FButtonCount = value;
  // A down or hot index that the new count leaves out of range is reset to -1, meaning none.
  if (FDownButton >= FButtonCount) FDownButton = -1;
  if (FHotButton >= FButtonCount) FHotButton = -1;
  UpdateSize();
}

void TCustomBtnPanel::SetButtonWidth(Integer value) {
  // A width under 2 raises an exception and leaves the old value unchanged.
  if (value < 2) throw Exception("Minimal size 2 pixels");
  if (value == FButtonWidth) return;
  FButtonWidth = value;
  UpdateSize();
}

void TCustomBtnPanel::SetButtonHeight(Integer value) {
  if (value < 2) throw Exception("Minimal size 2 pixels");
  if (value == FButtonHeight) return;
  FButtonHeight = value;
  UpdateSize();
}

void TCustomBtnPanel::SetRowCount(Integer value) {
  // A row count of zero or less is stored as 1.
  value = std::max<Integer>(value, 1);
  if (value == FRowCount) return;
  FRowCount = value;
  UpdateSize();
}

void TCustomBtnPanel::SetOrientation(TRowOrientation value) {
  if (value == FOrientation) return;
  FOrientation = value;
  UpdateSize();
}

void TCustomBtnPanel::SetDownButton(Integer value) {
  // Any index outside 0 to FButtonCount-1 becomes -1, meaning no button is down.
  if (value < -1 || value >= FButtonCount) value = -1;
  if (value == FDownButton) return;
  // Both the old and the new down button are repainted.
  InvalidateButton(FDownButton);
  FDownButton = value;
  InvalidateButton(FDownButton);
}

void TCustomBtnPanel::SetFlat(bool value) {
  if (value == FFlat) return;
  FFlat = value;
  Invalidate();
}

void TCustomBtnPanel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

// Each bevel that is not bvNone adds BevelWidth, so two bevels count twice.
Integer TCustomBtnPanel::BevelExtent() const {
  Integer b = 0;
  if (BevelInner() != bvNone) b += BevelWidth();
  if (BevelOuter() != bvNone) b += BevelWidth();
  return b;
}

TPoint TCustomBtnPanel::NeededSize() const {
  Integer n = FButtonCount, r = std::max<Integer>(FRowCount, 1);
  // The number of lines is the ceiling of n/r, at least 1. For example, n 7 and r 2 give 4 lines
  // with across 2. Horizontal layout then gets 4 columns and 2 rows.
  Integer lines = std::max<Integer>(n / r + (n % r > 0 ? 1 : 0), 1);
  Integer across = n < r ? std::max<Integer>(n, 1) : r;
  Integer wide = 0, high = 0;
  switch (FOrientation) {
    case roHorizontal:
      wide = lines, high = across;
      break;
    case roVertical:
      wide = across, high = lines;
      break;
    case roList:
      high = n;
      break;
  }
  const TBtnMargins& m = *FMargins;
  Integer b = BevelExtent();
  // Subtracting BtnHorz drops the gap after the last button. For example, BtnHorz 2, ButtonWidth
  // 20, 4 columns, left and right margins 3 and no bevel give 22*4+6-2 = 92. In list mode the
  // current width is kept and each button takes one line.
  Integer width = FOrientation == roList ? Width()
                                         : (m.BtnHorz() + FButtonWidth) * wide + m.Left() +
                                               m.Right() - m.BtnHorz() + 2 * b;
  Integer height =
      (m.BtnVert() + FButtonHeight) * high + m.Top() + m.Bottom() - m.BtnVert() + 2 * b;
  return {width, height};
}

void TCustomBtnPanel::UpdateSize() {
  if (AutoSize()) {
    TPoint size = NeededSize();
    SetBounds(Left(), Top(), size.X, size.Y);
  }
  Invalidate();
}

TRect TCustomBtnPanel::ButtonRect(Integer index) const {
  Integer n = FButtonCount, r = std::max<Integer>(FRowCount, 1);
  if (n == 0 || index < 0 || index >= n) return TRect();
  // c is the number of buttons per line, matching NeededSize. In list mode c is at least n, so
  // each button gets its own row in column 0. With n 7 and r 2, horizontal index 5 lands at row 1,
  // column 1.
  Integer c = FOrientation == roList ? n + (n % r > 0 ? 1 : 0) : n / r + (n % r > 0 ? 1 : 0);
  c = std::max<Integer>(c, 1);
  Integer row, column;
  if (FOrientation == roHorizontal)
    row = index / c, column = index % c;
  else
    row = index % c, column = index / c;
  const TBtnMargins& m = *FMargins;
  Integer b = BevelExtent();
  Integer left = b + m.Left() + column * (m.BtnHorz() + FButtonWidth);
  Integer top = b + m.Top() + row * (m.BtnVert() + FButtonHeight);
  Integer width =
      FOrientation == roList ? ClientWidth() - m.Left() - m.Right() - 2 * b : FButtonWidth;
  return Bounds(left, top, width, FButtonHeight);
}

Integer TCustomBtnPanel::ButtonAt(Integer x, Integer y) const {
  for (Integer i = 0; i < FButtonCount; ++i) {
    TRect r = ButtonRect(i);
    // Right and Bottom are exclusive. A point in a gap matches no button, so the result is -1.
    if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
  }
  return -1;
}

void TCustomBtnPanel::InvalidateButton(Integer index) {
  // Any valid index repaints the whole panel; -1 or an out-of-range index does nothing.
  if (index >= 0 && index < FButtonCount) Invalidate();
}

void TCustomBtnPanel::SetHotButton(Integer index) {
  if (index == FHotButton) return;
  Integer old = FHotButton;
  FHotButton = index;
  // Only flat painting shows the hot state, so non-flat panels skip the repaint.
  if (FFlat) {
    InvalidateButton(old);
    InvalidateButton(index);
  }
  // Each button has a hint of its own: a new hot button starts a new hint.
  String hint;
  // No hot button leaves the hint empty.
  if (index >= 0) GetButtonHint(index, hint);
  SetHint(hint);
  if (Application) Application->CancelHintFor(this);
}

void TCustomBtnPanel::Paint() {
  TCustomPanel::Paint();
  TCanvas* canvas = Canvas();
  TRect clip = canvas->ClipRect();
  for (Integer i = 0; i < FButtonCount; ++i) {
    TRect r = ButtonRect(i);
    // Buttons lying wholly outside a non-empty clip rectangle are skipped; an empty clip paints
    // them all.
    if (!clip.IsEmpty() && (r.Right <= clip.Left || clip.Right <= r.Left || r.Bottom <= clip.Top ||
                            clip.Bottom <= r.Top))
      continue;
    bool down = i == FDownButton, hot = i == FHotButton;
    if (FFlat) {
      // A hot button that is not down gets a one-pixel navy frame on a panel whose colour is not
      // clBtnFace; otherwise it gets a raised edge.
      if (hot && !down && Color() != clBtnFace) {
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(clNavy);
        canvas->Pen()->SetWidth(1);
        canvas->Rectangle(r);
      } else if (down) {
        TRect e = r;
        DrawEdge(canvas, e, BDR_SUNKENOUTER, BF_RECT);
      } else if (hot) {
        TRect e = r;
        DrawEdge(canvas, e, BDR_RAISEDINNER, BF_RECT);
      }
      // The face is drawn one pixel inside the edge.
      r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      if (down) {
        // The dithered pattern of button face and highlight.
        for (Integer y = r.Top; y < r.Bottom; ++y)
          for (Integer x = r.Left; x < r.Right; ++x)
            canvas->SetPixel(x, y, ((x + y) & 1) ? clBtnHighlight : clBtnFace);
      }
    } else {
      canvas->Brush()->SetColor(clBtnFace);
      canvas->FillRect(r);
      // BF_ADJUST shrinks r to the area inside the edge, so the face is drawn within it.
      DrawEdge(canvas, r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    canvas->Brush()->SetStyle(bsClear);
    DrawButtonFace(r, i);
  }
}

void TCustomBtnPanel::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // The press point is saved for every mouse button; MouseMove measures the drag distance from it.
  FPressPoint = {x, y};
  // A double click does not click the button a second time.
  if (button == mbLeft && !shift.Contains(ssDouble)) {
    Integer index = ButtonAt(x, y);
    if (index >= 0) ButtonClick(index, shift);
  }
  TCustomPanel::MouseDown(button, shift, x, y);
}

void TCustomBtnPanel::ButtonClick(Integer index, TShiftState shift) {
  SetDownButton(index);
  OnButtonClick(this, index, shift);
}

void TCustomBtnPanel::MouseMove(TShiftState shift, Integer x, Integer y) {
  SetHotButton(ButtonAt(x, y));
  TCustomPanel::MouseMove(shift, x, y);
  if (shift.Contains(ssLeft)) {
    Integer dx = x - FPressPoint.X, dy = y - FPressPoint.Y;
    // The squared distance is compared, so the drag starts beyond 3 pixels. For example, dx 2 and
    // dy 3 give 13, which is above 9.
    if (dx * dx + dy * dy > 9) {
      if (Application) Application->CancelHintFor(this);
      BeginDrag(true);
    }
  }
}

void TCustomBtnPanel::Dispatch(TMessage& message) {
  // Leaving the panel clears the hot button and its hint, and the message still reaches the base
  // handler.
  if (message.Msg == CM_MOUSELEAVE) SetHotButton(-1);
  if (message.Msg == CM_HINTSHOW && FHotButton < 0) {
    message.Result = 1;  // no hint between buttons
    return;
  }
  TCustomPanel::Dispatch(message);
}

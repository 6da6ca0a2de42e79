/*
 * Hosts a designed form as a child window inside a scrolling custom control. The form sits at
 * FormOrigin (after the rulers and frame) minus FScrollPos. ScrollTo, the scroll-bar and wheel
 * messages and the sizing drag move or resize it through SetBounds and then refresh the bar ranges
 * kept in FHBar and FVBar. Border hiding saves the form's window style in FSavedStyle and puts it
 * back later. BracketFormFileIO uses the FFrozen counter to restore borders and the form's file
 * place around form-file reads and writes. Paint fills the background and draws the rulers and a
 * checkered sizing frame.
 */
#include "designer/DesignSurface.h"

#include <algorithm>
#include <cmath>

#include "designintf/DesignIntf.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

// The names follow the TRulerUnits enumerators in declaration order, so the streamed names line up
// with the enum values.
DEFINE_TYPEINFO(TypeInfo_TRulerUnits,
                MakeEnumType("TRulerUnits", {"ruCantimeters", "ruPixels", "ruInches"}))

IMPLEMENT_CLASS(TDesignSurface) {
  using S = TDesignSurface;
  // These defaults equal the field initializers in the class, so keep both in step when changing
  // either.
  b.Prop<&S::UseUnits, &S::SetUseUnits>("UseUnits", TypeInfo_TRulerUnits).Default(ruPixels);
  b.Prop<&S::FlatScrollBars, &S::SetFlatScrollBars>("FlatScrollBars", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&S::BorderStyle, &S::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsNone);
  b.Prop<&S::HideFormBorders, &S::SetHideFormBorders>("HideFormBorders", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&S::ShowRuler, &S::SetShowRuler>("ShowRuler", TypeInfo_Boolean).Default(true);
  b.Prop<&S::ShowFrame, &S::SetShowFrame>("ShowFrame", TypeInfo_Boolean).Default(true);
  b.Prop<&S::FrameSize, &S::SetFrameSize>("FrameSize", TypeInfo_Integer).Default(8);
  b.Prop<&S::RulerClientArea, &S::SetRulerClientArea>("RulerClientArea", TypeInfo_Boolean)
      .Default(false);
}

namespace {

// Scroll bar request codes.
enum : Word {
  kLineUp = 0,
  kLineDown = 1,
  kPageUp = 2,
  kPageDown = 3,
  // Codes not listed here reach the default case and leave the position where it was.
  kThumbTrack = 5,
  kTop = 6,
  kBottom = 7
};
constexpr Integer kBeyondForm = 20;  // the content scrolls this far past the form
constexpr Integer kGripWidth = 5;    // the sizing strips right of and below the form
constexpr LRESULT kWantAllKeys =
    DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;  // 135
constexpr Cardinal kBorderBits =
    0xFF30FFFFu;  // clears caption, frame, system menu, min and max boxes
// Side of the checker bitmap in pixels; the frame bands are filled by copying it tile by tile.
constexpr Integer kCheckerTile = 64;

}  // namespace

// csOpaque because Paint fills the whole client rect itself. TabStop lets the surface take the
// focus whose keys it forwards to the form.
TDesignSurface::TDesignSurface(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(ControlStyle() + csOpaque);
  SetColor(clWindow);
  SetTabStop(true);
}

TDesignSurface::~TDesignSurface() {
  // The free notification is removed so the form no longer notifies this surface. The form is
  // detached only when it is not itself being destroyed, since DetachForm hides and reparents it.
  Destroying();
  if (FHostedForm) {
    FHostedForm->RemoveFreeNotification(this);
    if (!FHostedForm->IsDestroying()) DetachForm();
    FHostedForm = nullptr;
  }
}

void TDesignSurface::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_HSCROLL | WS_VSCROLL;
  // Border and scroll bars are window styles, which is why SetBorderStyle recreates the window.
  if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
}

void TDesignSurface::CreateWnd() {
  TCustomControl::CreateWnd();
  // Attaching again after the window is recreated makes the new handle the form's parent window.
  if (FHostedForm) AttachForm();
}

void TDesignSurface::DestroyWnd() {
  // Detaching before the handle goes keeps the form from staying parented to a destroyed window.
  if (FHostedForm && !FHostedForm->IsDestroying()) DetachForm();
  TCustomControl::DestroyWnd();
}

// ---- Hosting ---------------------------------------------------------------------------------

void TDesignSurface::SetHostedForm(TCustomForm* form) {
  // Setting the same form again would otherwise detach and re-attach it, resetting the scroll
  // position.
  if (form == FHostedForm) return;
  if (FHostedForm) {
    FHostedForm->RemoveFreeNotification(this);
    if (!FHostedForm->IsDestroying()) DetachForm();
  }
  FHostedForm = form;
  if (FHostedForm) {
    FHostedForm->FreeNotification(this);
    // The place and visibility the form came with (its file's), before
    // the surface moves and shows it; attaching again keeps them.
    FFilePlace = TPoint{form->Left(), form->Top()};
    FFileVisible = form->Visible();
    AttachForm();
  }
}

TPoint TDesignSurface::FormOrigin() const {
  TPoint o{0, 0};
  if (FShowRuler) o = RulerSize();
  if (FShowFrame) {
    o.X += FFrameSize;
    o.Y += FFrameSize;
  }
  return o;
}

IDesigner* TDesignSurface::HostDesigner() const {
  return FHostedForm ? dynamic_cast<IDesigner*>(FHostedForm->Designer()) : nullptr;
}

// The form's window becomes a child window of the surface's window; for the
// platform it stays a top-level form.
void TDesignSurface::AttachForm() {
  TCustomForm* form = FHostedForm;
  // The form's existing window is hidden first so it does not show at its old place while being
  // reparented. The scroll position then restarts at zero with the form at FormOrigin.
  if (form->HandleAllocated()) ShowWindow(form->WindowHandle(), SW_HIDE);
  form->SetParentWindow(Handle());
  TPoint origin = FormOrigin();
  FScrollPos = TPoint{0, 0};
  form->SetBounds(origin.X, origin.Y, form->Width(), form->Height());
  if (BordersHidden()) HideBorders();
  form->SetVisible(true);
  ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  UpdateScrollBars();
  Invalidate();
  try {
    if (CanFocus()) SetFocus();
  } catch (...) {
    // A surface that cannot take the focus yet gets it on the next click.
  }
}

void TDesignSurface::DetachForm() {
  TCustomForm* form = FHostedForm;
  bool visible = form->Visible();
  form->Hide();
  form->SetParentWindow(0);
  // RestoreBorders runs while FHostedForm is still set, because it returns early without a form.
  RestoreBorders();
  form->SetVisible(false);
  (void)visible;
  TCustomForm* keep = FHostedForm;
  FHostedForm = nullptr;  // no form: the bars go
  UpdateScrollBars();
  // The form pointer is put back because SetHostedForm and the destructor clear or replace
  // FHostedForm themselves.
  FHostedForm = keep;
}

// ---- Borders
// ---------------------------------------------------------------------------------------

bool TDesignSurface::BordersHidden() const {
  if (!FHostedForm) return false;
  // Borders are hidden when the setting asks, or whenever the form is not the designer's root,
  // whatever the setting. With no designer and the setting off, they stay.
  if (FHideFormBorders) return true;
  IDesigner* designer = HostDesigner();
  return designer && designer->GetRootComponent() != FHostedForm;
}

void TDesignSurface::HideBorders() {
  TCustomForm* form = FHostedForm;
  if (!form) return;
  // The client size is read before the style change and applied after it, so the client area keeps
  // its size while the outer size loses the removed frame.
  Integer cw = form->ClientWidth(), ch = form->ClientHeight();
  HWND h = form->Handle();
  Integer style = GetWindowLong(h, GWL_STYLE);
  // Zero means nothing is saved. Only the first call saves, so hiding twice keeps the original
  // style rather than the stripped one.
  if (FSavedStyle == 0) FSavedStyle = style;
  SetWindowLong(h, GWL_STYLE, static_cast<Integer>(static_cast<Cardinal>(style) & kBorderBits));
  // SWP_FRAMECHANGED makes the window recompute its non-client area for the new style.
  SetWindowPos(h, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  form->SetBounds(form->Left(), form->Top(), cw, ch);
}

void TDesignSurface::RestoreBorders() {
  TCustomForm* form = FHostedForm;
  if (!form || FSavedStyle == 0) return;
  Integer cw = form->ClientWidth(), ch = form->ClientHeight();
  HWND h = form->Handle();
  SetWindowLong(h, GWL_STYLE, FSavedStyle);
  // Cleared so a second call does nothing and the next HideBorders saves afresh.
  FSavedStyle = 0;
  SetWindowPos(h, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Width minus ClientWidth is the restored frame's thickness. Adding it keeps the client size,
  // for example a client width of 400 with a 16-pixel frame gives an outer width of 416.
  Integer dw = form->Width() - form->ClientWidth(), dh = form->Height() - form->ClientHeight();
  form->SetBounds(form->Left(), form->Top(), cw + dw, ch + dh);
}

void TDesignSurface::SetHideFormBorders(bool v) {
  if (v == FHideFormBorders) return;
  FHideFormBorders = v;
  if (!FHostedForm) return;
  // Re-evaluated through BordersHidden, so turning the setting off still leaves a non-root form
  // without borders.
  if (BordersHidden())
    HideBorders();
  else
    RestoreBorders();
  UpdateScrollBars();
  Invalidate();
}

// The hosted form is the designed root itself (not the container of a
// frame or data module, which no file holds).
bool TDesignSurface::HostsRootForm() const {
  IDesigner* designer = HostDesigner();
  return FHostedForm && designer && designer->GetRootComponent() == FHostedForm;
}

void TDesignSurface::PlaceHostedForm() {
  TPoint o = FormOrigin();
  FHostedForm->SetBounds(o.X - FScrollPos.X, o.Y - FScrollPos.Y, FHostedForm->Width(),
                         FHostedForm->Height());
}

void TDesignSurface::GiveFormItsFilePlace() {
  TCustomForm* form = FHostedForm;
  // The focused window is remembered so TakeFormOntoSurface can hand the focus back after the I/O.
  FFocusBeforeIO = GetFocus();
  // The form gets back the coordinates and visibility it had when attached, so those are what the
  // form file sees.
  form->SetBounds(FFilePlace.X, FFilePlace.Y, form->Width(), form->Height());
  if (!FFileVisible) form->SetVisible(false);
}

void TDesignSurface::TakeFormOntoSurface() {
  TCustomForm* form = FHostedForm;
  // A merged file may have given the form another place or visibility.
  FFilePlace = TPoint{form->Left(), form->Top()};
  FFileVisible = form->Visible();
  // After reading back the place the file may have set, the form returns to the origin less the
  // scroll position.
  PlaceHostedForm();
  if (!form->Visible()) {
    form->SetVisible(true);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
  }
  // Focus is restored only if it moved away and the old window is still visible.
  if (FFocusBeforeIO && GetFocus() != FFocusBeforeIO && IsWindowVisible(FFocusBeforeIO))
    ::SetFocus(FFocusBeforeIO);
  FFocusBeforeIO = 0;
}

void TDesignSurface::BracketFormFileIO(Integer code) {
  bool before = code == 0 || code == 2;
  if (before) {
    // FFrozen counts nested brackets. Only the outermost pair (0 to 1, then 1 to 0) switches
    // redraw and moves the form. A nested before-call raises it to 2, and its after-call sees 2,
    // skips placement and drops back to 1.
    if (FFrozen++ == 0 && HandleAllocated()) SetRedraw(WindowHandle(), false);
    RestoreBorders();
    if (HostsRootForm() && FFrozen == 1) GiveFormItsFilePlace();
  } else {
    if (HostsRootForm() && FFrozen == 1) TakeFormOntoSurface();
    if (FHostedForm && BordersHidden()) HideBorders();
    // The FFrozen > 0 test keeps an unmatched after-call from driving the counter below zero.
    if (FFrozen > 0 && --FFrozen == 0 && HandleAllocated()) {
      SetRedraw(WindowHandle(), true);
      Invalidate();
    }
  }
}

// ---- Settings
// --------------------------------------------------------------------------------------

void TDesignSurface::SetUseUnits(TRulerUnits v) {
  if (v == FUseUnits) return;
  FUseUnits = v;
  Invalidate();
}

void TDesignSurface::SetBorderStyle(TFormBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  if (HandleAllocated()) RecreateWnd();
}

// The origin moved (ruler, frame): scroll back to the start and place the
// form there.
void TDesignSurface::RestartAtNewOrigin() {
  FScrollPos = TPoint{0, 0};
  // ScrollTo repositions the form before its no-change return. FScrollPos is already zero here, so
  // it returns early, which is why the update and invalidate follow explicitly.
  ScrollTo(0, 0);
  UpdateScrollBars();
  Invalidate();
}

void TDesignSurface::SetShowRuler(bool v) {
  if (v == FShowRuler) return;
  FShowRuler = v;
  RestartAtNewOrigin();
}

void TDesignSurface::SetShowFrame(bool v) {
  if (v == FShowFrame) return;
  FShowFrame = v;
  RestartAtNewOrigin();
}

void TDesignSurface::SetFrameSize(Integer v) {
  if (v <= 0 || v == FFrameSize) return;
  FFrameSize = v;
  RestartAtNewOrigin();
}

void TDesignSurface::SetRulerClientArea(bool v) {
  if (v == FRulerClientArea) return;
  FRulerClientArea = v;
  Invalidate();
}

void TDesignSurface::SetRootSelected(bool value) {
  if (value == FRootSelected) return;
  FRootSelected = value;
  Invalidate();
}

// ---- Scrolling ----------------------------------------------------------------------------------

TPoint TDesignSurface::MaxScroll() const {
  if (!FHostedForm) return TPoint{0, 0};
  TPoint o = FormOrigin();
  // The content extent is origin + form size + kBeyondForm, less the client size. For example,
  // origin 35 (ruler 27 + frame 8), form 600 wide and client 500 give 35 + 600 - 500 + 20 = 155.
  // The result is clamped to 0 when the content fits.
  Integer x = o.X + FHostedForm->Width() - ClientWidth() + kBeyondForm;
  Integer y = o.Y + FHostedForm->Height() - ClientHeight() + kBeyondForm;
  return TPoint{std::max<Integer>(x, 0), std::max<Integer>(y, 0)};
}

void TDesignSurface::ScrollTo(Integer x, Integer y) {
  TPoint m = MaxScroll();
  x = std::clamp<Integer>(x, 0, m.X);
  y = std::clamp<Integer>(y, 0, m.Y);
  // The form is placed even when the position is unchanged, so ScrollTo also re-places the form
  // after the origin or its size changed.
  if (FHostedForm) {
    TPoint o = FormOrigin();
    FHostedForm->SetBounds(o.X - x, o.Y - y, FHostedForm->Width(), FHostedForm->Height());
  }
  if (x == FScrollPos.X && y == FScrollPos.Y) return;
  FScrollPos = TPoint{x, y};
  UpdateScrollBars();
  Invalidate();
}

void TDesignSurface::UpdateScrollBars() {
  if (!FHostedForm) {
    FHBar = TBarInfo{};
    FVBar = TBarInfo{};
  } else {
    TPoint m = MaxScroll();
    Integer cw = ClientWidth(), ch = ClientHeight();
    // Max is client + range - 1, so with the page equal to the client width the thumb travels
    // exactly the range. For example, client 500 and range 155 give Max 654 and positions 0..155.
    FHBar = TBarInfo{cw + m.X - 1, cw, FScrollPos.X, true, m.X > 0};
    FVBar = TBarInfo{ch + m.Y - 1, ch, FScrollPos.Y, true, m.Y > 0};
  }
  if (!HandleAllocated()) return;
  ws::SetScrollInfo(Window(), false, FHBar.Max + 1, FHBar.Page, FHBar.Pos);
  ws::SetScrollInfo(Window(), true, FVBar.Max + 1, FVBar.Page, FVBar.Pos);
  ws::EnableScrollBar(Window(), false, FHBar.Enabled);
  ws::EnableScrollBar(Window(), true, FVBar.Enabled);
}

void TDesignSurface::UpdateHostedForm() {
  UpdateScrollBars();
  Invalidate();
}

void TDesignSurface::CorrectSizingRect(TRect& rect) {
  TPoint o = FormOrigin();
  TPoint corner{o.X - FScrollPos.X, o.Y - FScrollPos.Y};
  // Width and height of the request are kept, but its top-left is pinned to where the form sits on
  // screen. Without a handle the client point is used as is.
  TPoint origin = HandleAllocated() ? ClientToScreen(corner) : corner;
  Integer w = rect.Width(), h = rect.Height();
  rect = Bounds(origin.X, origin.Y, w, h);
}

// ---- Sizing the hosted form
// ----------------------------------------------------------------------

TCursor TDesignSurface::SizingCursorAt(TPoint p) const {
  if (!FHostedForm) return crDefault;
  // A read-only designer gets no sizing cursor, and so no drag.
  if (IDesigner* designer = HostDesigner(); designer && designer->IsDesignerReadOnly())
    return crDefault;
  TPoint o = FormOrigin();
  Integer w = FHostedForm->Width(), h = FHostedForm->Height();
  // a and b are how far the point lies past the form's right and bottom edges in content
  // coordinates. With the form 600 wide at origin 35 and no scroll, x 640 gives a = 5, inside the
  // right strip.
  Integer a = p.X + FScrollPos.X - w - o.X;
  Integer b = p.Y + FScrollPos.Y - h - o.Y;
  bool right = a >= 0 && a <= kGripWidth && b <= kGripWidth && b > -h;
  bool bottom = b >= 0 && b <= kGripWidth && a <= kGripWidth && a > -w;
  if (right && bottom) return crSizeNWSE;
  if (right) return crSizeWE;
  if (bottom) return crSizeNS;
  return crDefault;
}

// ---- Messages
// ----------------------------------------------------------------------------------------

void TDesignSurface::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // Claims every key so that Tab, arrows and characters reach the surface and can be
      // forwarded.
      m.Result = kWantAllKeys;
      return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (FHostedForm) {
        // With a form, key messages go to it through Perform and skip the base class. Without one
        // they fall through to the base.
        m.Result = FHostedForm->Perform(m.Msg, m.WParam, m.LParam);
        return;
      }
      break;
    case WM_SETFOCUS:
    case CM_ENTER:
      // The base runs first for the control's own focus handling; then the form's designer is
      // activated.
      TCustomControl::Dispatch(m);
      if (IDesigner* designer = HostDesigner()) designer->ActivateDesigner();
      return;
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(m);
      // The form gets a WM_KILLFOCUS with empty parameters so it reacts to the surface losing
      // focus.
      if (FHostedForm && !FHostedForm->IsDestroying()) FHostedForm->Perform(WM_KILLFOCUS, 0, 0);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      bool vertical = m.Msg == WM_VSCROLL;
      Integer pos = vertical ? FScrollPos.Y : FScrollPos.X;
      Integer max = vertical ? MaxScroll().Y : MaxScroll().X;
      // A line step is 1 pixel and a page step is 10. ScrollTo clamps any result outside 0..max.
      switch (LoWord(m.WParam)) {
        case kLineUp:
          pos -= 1;
          break;
        case kLineDown:
          pos += 1;
          break;
        case kPageUp:
          pos -= 10;
          break;
        case kPageDown:
          pos += 10;
          break;
        case kThumbTrack:
          // The thumb position is the high word, cast to SmallInt to read it as signed 16-bit.
          pos = static_cast<SmallInt>(HiWord(m.WParam));
          break;
        case kTop:
          pos = 0;
          break;
        case kBottom:
          pos = max;
          break;
        default:
          break;
      }
      if (vertical)
        ScrollTo(FScrollPos.X, pos);
      else
        ScrollTo(pos, FScrollPos.Y);
      return;
    }
    case WM_MOUSEWHEEL: {
      auto delta = static_cast<SmallInt>(HiWord(m.WParam));
      // The wheel delta is divided by 5, so a notch of +120 scrolls up 24 pixels.
      ScrollTo(FScrollPos.X, FScrollPos.Y - delta / 5);
      break;
    }
    case WM_SIZE:
      // The base runs first so ClientWidth and ClientHeight reflect the new size before the range
      // is recomputed.
      TCustomControl::Dispatch(m);
      UpdateScrollBars();
      return;
    case WM_MOUSEMOVE: {
      TPoint p = LParamToPoint(m.LParam);
      if (FSizing && FHostedForm) {
        TPoint o = FormOrigin();
        Integer w = FHostedForm->Width(), h = FHostedForm->Height();
        if (FSizingCursor == crSizeNWSE || FSizingCursor == crSizeWE)
          w = p.X + FScrollPos.X - FGrip.X - o.X;
        if (FSizingCursor == crSizeNWSE || FSizingCursor == crSizeNS)
          h = p.Y + FScrollPos.Y - FGrip.Y - o.Y;
        FHostedForm->SetBounds(o.X - FScrollPos.X, o.Y - FScrollPos.Y, w, h);
        Invalidate();
      } else {
        SetCursor(SizingCursorAt(p));
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      TPoint p = LParamToPoint(m.LParam);
      TCursor cursor = SizingCursorAt(p);
      if (cursor != crDefault && FHostedForm) {
        TPoint o = FormOrigin();
        // Records how far past the edge the press landed (0..kGripWidth), so the edge does not
        // jump to the pointer when dragging starts.
        FGrip = TPoint{p.X + FScrollPos.X - FHostedForm->Width() - o.X,
                       p.Y + FScrollPos.Y - FHostedForm->Height() - o.Y};
        FSizing = true;
        FSizingCursor = cursor;
        // Capture keeps mouse moves arriving while the pointer is outside the surface.
        SetCapture(Handle());
        SetCursor(cursor);
        Invalidate();
      }
      break;
    }
    case WM_LBUTTONUP:
      if (FSizing) {
        FSizing = false;
        ReleaseCapture();
        // Bars are recomputed on release because MaxScroll depends on the form's size; the
        // designer is then marked modified.
        UpdateScrollBars();
        if (FHostedForm && FHostedForm->Designer()) FHostedForm->Designer()->Modified();
        Invalidate();
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(m);
}

bool TDesignSurface::ExecuteAction(TBasicAction* action) {
  // Actions go to the form's designer when it implements IActionTarget; otherwise the control's
  // own handling applies.
  if (auto* target = FHostedForm ? dynamic_cast<IActionTarget*>(FHostedForm->Designer()) : nullptr)
    return target->ExecuteAction(action);
  return TCustomControl::ExecuteAction(action);
}

bool TDesignSurface::UpdateAction(TBasicAction* action) {
  if (auto* target = FHostedForm ? dynamic_cast<IActionTarget*>(FHostedForm->Designer()) : nullptr)
    return target->UpdateAction(action);
  return TCustomControl::UpdateAction(action);
}

void TDesignSurface::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FHostedForm) {
    // The form is already going away, so it is not detached. Its saved style is discarded because
    // that window will no longer exist.
    FHostedForm = nullptr;
    FSavedStyle = 0;
    UpdateScrollBars();
  }
}

// ---- Painting
// ----------------------------------------------------------------------------------------

void TDesignSurface::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  if (FShowRuler) PaintRulers(canvas);
  // The frame is drawn only around a selected root, and not during a drag.
  if (FShowFrame && FHostedForm && !FSizing && FRootSelected) PaintFrame(canvas);
}

void TDesignSurface::PaintRulers(TCanvas* canvas) {
  const Integer ppi = Screen->PixelsPerInch();
  // In pixels there is a tick every 5 pixels and a labeled long tick every 10 ticks, reading 0,
  // 50, 100.
  Integer d = 5, major = 10, medium = 5, labelStep = 50;
  if (FUseUnits == ruInches) {
    // In inches there is a tick every quarter inch, 24 pixels at 96 ppi, with each 4th tick
    // labeled with a whole inch.
    d = static_cast<Integer>(std::lround(ppi / 4.0));
    major = 4;
    medium = 2;
    labelStep = 1;
  } else if (FUseUnits == ruCantimeters) {
    // For ruCantimeters a tick is half a centimetre: 96 / 2.54 / 2 ≈ 18.9 rounds to 19 pixels at
    // 96 ppi, labeled every 2 ticks.
    d = static_cast<Integer>(std::lround(ppi / 2.54 / 2.0));
    major = 2;
    medium = 1;
    labelStep = 1;
  }
  // A spacing of at least 1 keeps both loops advancing.
  d = std::max<Integer>(d, 1);
  TPoint rs = RulerSize(), o = FormOrigin();
  Integer sx = FScrollPos.X, sy = FScrollPos.Y;
  // With RulerClientArea, ticks stop at the form's extent: its client size when the setting hides
  // borders, else its outer size.
  bool limit = FRulerClientArea && FHostedForm;
  Integer formW = ClientWidth(), formH = ClientHeight();
  if (FHostedForm && FHostedForm->HandleAllocated()) {
    formW = FHideFormBorders ? FHostedForm->ClientWidth() : FHostedForm->Width();
    formH = FHideFormBorders ? FHostedForm->ClientHeight() : FHostedForm->Height();
  }
  auto length = [&](Integer i) { return i % major == 0 ? 20 : (i % medium == 0 ? 10 : 5); };
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clBlack);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsClear);
  // x runs in content coordinates from the origin to the visible edge. sx is subtracted when
  // drawing so the rulers scroll with the content.
  for (Integer i = 0, x = o.X; x < ClientWidth() + sx; ++i, x = o.X + i * d) {
    if (limit && x - o.X > formW) break;
    canvas->MoveTo(x - sx, rs.Y - 2 - sy);
    canvas->LineTo(x - sx, rs.Y - length(i) - sy);
    if (i % major == 0) canvas->TextOut(x + 4 - sx, 2 - sy, std::to_string(i / major * labelStep));
  }
  for (Integer i = 0, y = o.Y; y < ClientHeight() + sy; ++i, y = o.Y + i * d) {
    if (limit && y - o.Y > formH) break;
    canvas->MoveTo(rs.X - 2 - sx, y - sy);
    canvas->LineTo(rs.X - length(i) - sx, y - sy);
    if (i % major == 0) canvas->TextOut(2 - sx, y + 2 - sy, std::to_string(i / major * labelStep));
  }
  canvas->Brush()->SetStyle(bsSolid);
}

void TDesignSurface::PaintFrame(TCanvas* canvas) {
  // The checker is built once, on first use, as alternating gray and white pixels.
  if (!FChecker) {
    FChecker = std::make_unique<TBitmap>(kCheckerTile, kCheckerTile);
    TCanvas* c = FChecker->Canvas();
    for (Integer y = 0; y < kCheckerTile; ++y)
      for (Integer x = 0; x < kCheckerTile; ++x) c->SetPixel(x, y, (x + y) % 2 ? clGray : clWhite);
  }
  TPoint o = FormOrigin();
  Integer s = FFrameSize;
  TRect R =
      Bounds(o.X - FScrollPos.X, o.Y - FScrollPos.Y, FHostedForm->Width(), FHostedForm->Height());
  auto band = [&](TRect r) {
    for (Integer y = r.Top; y < r.Bottom; y += kCheckerTile)
      for (Integer x = r.Left; x < r.Right; x += kCheckerTile) {
        Integer w = std::min<Integer>(kCheckerTile, r.Right - x),
                h = std::min<Integer>(kCheckerTile, r.Bottom - y);
        // The last tile in each row or column is cut to what is left of the band.
        canvas->CopyRect(TRect{x, y, x + w, y + h}, FChecker->Canvas(), TRect{0, 0, w, h});
      }
  };
  // The left and right bands include the corners; the top and bottom ones span only the form's
  // width.
  band(TRect{R.Left - s, R.Top - s, R.Left, R.Bottom + s});
  band(TRect{R.Right, R.Top - s, R.Right + s, R.Bottom + s});
  band(TRect{R.Left, R.Top - s, R.Right, R.Top});
  band(TRect{R.Left, R.Bottom, R.Right, R.Bottom + s});
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clBlack);
  canvas->Pen()->SetWidth(1);
  canvas->Brush()->SetStyle(bsSolid);
  auto square = [&](Integer x, Integer y, TColor color) {
    canvas->Brush()->SetColor(color);
    canvas->Rectangle(x, y, x + s, y + s);
  };
  // Five gray squares sit at the top and left corners and edge midpoints, and a white one at the
  // bottom-right corner.
  square(R.Left - s, R.Top - s, clGray);
  square(R.Left - s, R.Top + (R.Height() - s) / 2, clGray);
  square(R.Left - s, R.Bottom, clGray);
  square(R.Left + (R.Width() - s) / 2, R.Top - s, clGray);
  square(R.Right, R.Top - s, clGray);
  square(R.Right, R.Bottom, clWhite);
}

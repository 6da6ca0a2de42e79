/*
 * Implements a media-player control that draws a row of VCR-style buttons and turns left clicks on
 * them into device operations. This system offers no device, so every operation except Close goes
 * through DeviceError. DeviceError records the failure, sets the mode to not ready, optionally
 * fires OnNotify, and raises EMCIDeviceError. Mouse down records the pressed button and mouse up
 * on the same button runs ClickButton. ClickButton calls OnClick, then the operation, catching its
 * failure, then OnPostClick. ButtonRects splits the width among the visible buttons and is shared
 * by hit testing and painting.
 */
#include "platform/ui/stdctrls/MPlayer.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

DEFINE_TYPEINFO(TypeInfo_TMPBtnType,
                MakeEnumType("TMPBtnType", {"btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack", "btRecord", "btEject"}))
DEFINE_TYPEINFO(TypeInfo_TMPButtonSet, MakeSetType("TButtonSet", TypeInfo_TMPBtnType))
DEFINE_TYPEINFO(TypeInfo_TMPDeviceTypes,
                MakeEnumType("TMPDeviceTypes", {"dtAutoSelect", "dtAVIVideo", "dtCDAudio", "dtDAT", "dtDigitalVideo", "dtMMMovie",
                                                "dtOther", "dtOverlay", "dtScanner", "dtSequencer", "dtVCR", "dtVideodisc",
                                                "dtWaveAudio"}))
DEFINE_TYPEINFO(TypeInfo_EMPNotify,
                MakeMethodType("EMPNotify", {{0, "Sender", "TObject"}, {0, "Button", "TMPBtnType"}, {pfVar, "DoDefault", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_EMPPostNotify, MakeMethodType("EMPPostNotify", {{0, "Sender", "TObject"}, {0, "Button", "TMPBtnType"}}))

IMPLEMENT_CLASS(TMediaPlayer) {
  TPublisher<TMediaPlayer> p(b);
  // The three button sets default to every button, matching the field initialisers, so only
  // changed sets are written to form files.
  b.Prop<&TMediaPlayer::ColoredButtons, &TMediaPlayer::SetColoredButtons>("ColoredButtons", TypeInfo_TMPButtonSet).Default(AllMPButtons);
  p.Enabled();
  b.Prop<&TMediaPlayer::EnabledButtons, &TMediaPlayer::SetEnabledButtons>("EnabledButtons", TypeInfo_TMPButtonSet).Default(AllMPButtons);
  b.Prop<&TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons>("VisibleButtons", TypeInfo_TMPButtonSet).Default(AllMPButtons);
  p.Anchors();
  b.Prop<&TMediaPlayer::AutoEnable, &TMediaPlayer::SetAutoEnable>("AutoEnable", TypeInfo_Boolean).Default(true);
  b.Prop<&TMediaPlayer::AutoOpen, &TMediaPlayer::SetAutoOpen>("AutoOpen", TypeInfo_Boolean).Default(false);
  b.Prop<&TMediaPlayer::AutoRewind, &TMediaPlayer::SetAutoRewind>("AutoRewind", TypeInfo_Boolean).Default(true);
  p.Constraints();
  b.Prop<&TMediaPlayer::DeviceType, &TMediaPlayer::SetDeviceType>("DeviceType", TypeInfo_TMPDeviceTypes).Default(dtAutoSelect);
  b.Prop<&TMediaPlayer::Display, &TMediaPlayer::SetDisplay>("Display", ClassTypeInfo<TWinControl>);
  b.Prop<&TMediaPlayer::FileName, &TMediaPlayer::SetFileName>("FileName", TypeInfo_String);
  b.Prop<&TMediaPlayer::Shareable, &TMediaPlayer::SetShareable>("Shareable", TypeInfo_Boolean).Default(false);
  p.Visible();
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  p.TabOrder();
  p.TabStop(true);
  b.Prop<&TMediaPlayer::OnClick, &TMediaPlayer::OnClick>("OnClick", TypeInfo_EMPNotify);
  p.OnContextPopup();
  p.OnEnter();
  p.OnExit();
  b.Prop<&TMediaPlayer::OnNotify, &TMediaPlayer::OnNotify>("OnNotify", TypeInfo_TNotifyEvent);
  b.Prop<&TMediaPlayer::OnPostClick, &TMediaPlayer::OnPostClick>("OnPostClick", TypeInfo_EMPPostNotify);
}

TMediaPlayer::TMediaPlayer(TComponent* owner) : TCustomControl(owner) {
  // Capturing the mouse lets the mouse-up message arrive even when the pointer leaves the control,
  // so a press always ends.
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque};
  FWidth = 253;
  FHeight = 30;
  FTabStop = true;
  FParentColor = false;
  // The brush is set to the same colour so the background matches before Paint runs.
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

TMediaPlayer::~TMediaPlayer() { Destroying(); }

void TMediaPlayer::SetColoredButtons(TMPButtonSet v) {
  FColoredButtons = v;
  Invalidate();
}
void TMediaPlayer::SetEnabledButtons(TMPButtonSet v) {
  FEnabledButtons = v;
  Invalidate();
}
void TMediaPlayer::SetVisibleButtons(TMPButtonSet v) {
  FVisibleButtons = v;
  Invalidate();
}

void TMediaPlayer::SetDisplay(TWinControl* v) {
  // The old display's free notification is dropped before the new one is registered, so only the
  // current display can clear the pointer.
  if (FDisplay) FDisplay->RemoveFreeNotification(this);
  FDisplay = v;
  if (v) v->FreeNotification(this);
}

void TMediaPlayer::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // Clears the display pointer when that control is destroyed.
  if (operation == opRemove && component == FDisplay) FDisplay = nullptr;
}

// AutoOpen opens the device when the form comes up; here that records the
// failure instead of stopping the form.
void TMediaPlayer::Loaded() {
  TCustomControl::Loaded();
  // This runs only at run time, so opening a form in the designer never tries to open a device.
  if (FAutoOpen && !IsDesigning()) {
    try {
      Open();
    } catch (const EMCIDeviceError&) {
    }
  }
}

void TMediaPlayer::DeviceError(const String& operation) {
  FError = 263;  // the platform's "device not ready" class of errors
  // For example, playing with FileName a.wav gives: Cannot play "a.wav": media playback is not
  // available on this system. With no file name, the quoted part is left out.
  FErrorMessage = "Cannot " + operation + (FFileName.empty() ? String() : " \"" + FFileName + "\"") +
                  ": media playback is not available on this system";
  FNotifyValue = nvFailure;
  FMode = mpNotReady;
  // OnNotify fires only when Notify is set, and it fires before the exception, so a handler can
  // read NotifyValue and ErrorMessage.
  if (FNotify) OnNotify(this);
  throw EMCIDeviceError(FErrorMessage);
}

void TMediaPlayer::Open() { DeviceError("open"); }
// Close never fails. It only resets the mode, so closing an unopened player is allowed.
void TMediaPlayer::Close() { FMode = mpNotReady; }
void TMediaPlayer::Play() { DeviceError("play"); }
void TMediaPlayer::Pause() { DeviceError("pause"); }
void TMediaPlayer::Resume() { DeviceError("resume"); }
void TMediaPlayer::Stop() { DeviceError("stop"); }
void TMediaPlayer::Next() { DeviceError("go to the next track of"); }
void TMediaPlayer::Previous() { DeviceError("go to the previous track of"); }
void TMediaPlayer::Step() { DeviceError("step"); }
void TMediaPlayer::Back() { DeviceError("step back"); }
void TMediaPlayer::StartRecording() { DeviceError("record"); }
void TMediaPlayer::Eject() { DeviceError("eject"); }
void TMediaPlayer::Rewind() { DeviceError("rewind"); }
void TMediaPlayer::Save() { DeviceError("save"); }

std::vector<std::pair<TMPBtnType, TRect>> TMediaPlayer::ButtonRects() const {
  std::vector<TMPBtnType> shown;
  // Buttons are collected in enum order, so the row always shows them in that order whatever order
  // the set was built in.
  for (int i = 0; i <= static_cast<int>(TMPBtnType::btEject); ++i)
    if (FVisibleButtons.Contains(static_cast<TMPBtnType>(i))) shown.push_back(static_cast<TMPBtnType>(i));
  std::vector<std::pair<TMPBtnType, TRect>> r;
  if (shown.empty()) return r;
  // The width is shared evenly. At 253 wide with nine buttons, w = 252 / 9 = 28 and button k
  // starts at 28k. Each button is 29 wide, so neighbours overlap by one column. The max keeps w at
  // 1 or more when the control is very narrow.
  Integer w = std::max<Integer>(1, (FWidth - 1) / static_cast<Integer>(shown.size()));
  for (std::size_t k = 0; k < shown.size(); ++k)
    r.emplace_back(shown[k], Bounds(static_cast<Integer>(k) * w, 0, w + 1, FHeight));
  return r;
}

Integer TMediaPlayer::ButtonAt(TPoint p) const {
  // Hit testing uses the same rectangles as painting, so a click matches the drawn button. The
  // first rectangle that contains the point wins.
  for (const auto& [b, r] : ButtonRects())
    if (r.Contains(p)) return static_cast<Integer>(b);
  return -1;
}

void TMediaPlayer::ClickButton(TMPBtnType button) {
  // Disabled buttons, or a disabled control, run neither event.
  if (!FEnabledButtons.Contains(button) || !FEnabled) return;
  bool doDefault = true;
  // OnClick can set doDefault to false to skip the device operation. OnPostClick still runs.
  OnClick(this, button, doDefault);
  if (doDefault) {
    try {
      switch (button) {
        case TMPBtnType::btPlay: Play(); break;
        case TMPBtnType::btPause: Pause(); break;
        case TMPBtnType::btStop: Stop(); break;
        case TMPBtnType::btNext: Next(); break;
        case TMPBtnType::btPrev: Previous(); break;
        case TMPBtnType::btStep: Step(); break;
        case TMPBtnType::btBack: Back(); break;
        case TMPBtnType::btRecord: StartRecording(); break;
        case TMPBtnType::btEject: Eject(); break;
      }
    } catch (const EMCIDeviceError&) {
      // The failure stays in Error and ErrorMessage, as with a device that is not ready.
    }
  }
  OnPostClick(this, button);
}

// Each button shows its symbol: triangles, bars and squares in the
// platform's colours (green play, yellow pause, red record ...), grey
// when disabled or uncoloured.
void TMediaPlayer::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  c->Brush()->SetColor(FColor);
  c->FillRect(GetClientRect());
  for (const auto& [b, r] : ButtonRects()) {
    bool enabled = FEnabled && FEnabledButtons.Contains(b);
    // The face is drawn pressed only for the button held down since mouse down.
    nat::DrawButtonFace(dc, r, FPressed == static_cast<Integer>(b), false, false, enabled);
    TColor col = clBlack;
    if (FColoredButtons.Contains(b) && enabled) {
      switch (b) {
        case TMPBtnType::btPlay: col = clGreen; break;
        case TMPBtnType::btPause:
        case TMPBtnType::btStep:
        case TMPBtnType::btBack: col = clOlive; break;
        case TMPBtnType::btStop:
        case TMPBtnType::btRecord: col = clMaroon; break;
        default: col = clNavy; break;
      }
    }
    // Disabled buttons are always grey, even when ColoredButtons includes them.
    if (!enabled) col = clGrayText;
    c->Pen()->SetColor(col);
    c->Brush()->SetColor(col);
    // The symbol size is a quarter of the shorter side, with a minimum of 3. For a 29 by 30
    // button, s = 7, centred at 14 across.
    Integer cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2, s = std::max(3, std::min(r.Width(), r.Height()) / 4);
    // The triangle is s wide and 2s tall, pointing right from x or pointing left from x + s.
    auto tri = [&](Integer x, bool right) {
      if (right)
        c->Polygon({{x, cy - s}, {x + s, cy}, {x, cy + s}});
      else
        c->Polygon({{x + s, cy - s}, {x, cy}, {x + s, cy + s}});
    };
    switch (b) {
      case TMPBtnType::btPlay: tri(cx - s / 2, true); break;
      case TMPBtnType::btPause:
        c->Rectangle(cx - s, cy - s, cx - 1, cy + s);
        c->Rectangle(cx + 1, cy - s, cx + s, cy + s);
        break;
      case TMPBtnType::btStop: c->Rectangle(cx - s, cy - s, cx + s, cy + s); break;
      case TMPBtnType::btNext:
        tri(cx - s, true);
        c->Rectangle(cx + 1, cy - s, cx + 3, cy + s);
        break;
      case TMPBtnType::btPrev:
        c->Rectangle(cx - 3, cy - s, cx - 1, cy + s);
        tri(cx, false);
        break;
      case TMPBtnType::btStep:
        tri(cx - s, true);
        tri(cx, true);
        break;
      case TMPBtnType::btBack:
        tri(cx - s, false);
        tri(cx, false);
        break;
      case TMPBtnType::btRecord: c->Ellipse(cx - s, cy - s, cx + s, cy + s); break;
      case TMPBtnType::btEject:
        c->Polygon({{cx - s, cy}, {cx, cy - s}, {cx + s, cy}});
        c->Rectangle(cx - s, cy + 2, cx + s, cy + 4);
        break;
    }
  }
}

void TMediaPlayer::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: {
      // The base handler runs first, so focus and mouse capture are handled before the press is
      // recorded.
      TCustomControl::Dispatch(m);
      Integer b = ButtonAt(LParamToPoint(m.LParam));
      // A press on a disabled button or on empty space records nothing, so the matching release
      // does nothing.
      if (b >= 0 && FEnabled && FEnabledButtons.Contains(static_cast<TMPBtnType>(b))) {
        FPressed = b;
        Invalidate();
      }
      return;
    }
    case WM_LBUTTONUP: {
      // The pressed button is read before the base handler runs, and the value recorded at mouse
      // down decides the click.
      Integer pressed = FPressed;
      TCustomControl::Dispatch(m);
      if (pressed >= 0) {
        FPressed = -1;
        Invalidate();
        // The click fires only if the release lands on the same button. Dragging off before
        // releasing cancels it.
        if (ButtonAt(LParamToPoint(m.LParam)) == pressed) ClickButton(static_cast<TMPBtnType>(pressed));
      }
      return;
    }
    default: break;
  }
  TCustomControl::Dispatch(m);
}

void RegisterMPlayerClasses() { RegisterClasses({TMediaPlayer::StaticClass()}); }

// Bitmap buttons and speed buttons.
#include "platform/ui/stdctrls/Buttons.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// TNumGlyphs is a signed-byte ordinal limited to 1 through 4, the same range the NumGlyphs setters
// clamp to.
DEFINE_TYPEINFO(TypeInfo_TButtonLayout, MakeEnumType("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}))
DEFINE_TYPEINFO(TypeInfo_TButtonStyle, MakeEnumType("TButtonStyle", {"bsAutoDetect", "bsWin31", "bsNew"}))
DEFINE_TYPEINFO(TypeInfo_TBitBtnKind, MakeEnumType("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"}))
DEFINE_TYPEINFO(TypeInfo_TNumGlyphs, MakeOrdinalType(tkInteger, "TNumGlyphs", otSByte, 1, 4))

// ---- Published members ---------------------------------------------------------------------------
// TBitBtn keeps TButton's members at their places; those a kind supplies
// are written only for a custom button, and its own members follow.
IMPLEMENT_CLASS(TBitBtn) {
  // Cancel, Default, ModalResult and NumGlyphs are written only for a custom button, since setting
  // any other kind derives them again.
  b.Prop<&TButton::Cancel, &TButton::SetCancel>("Cancel", TypeInfo_Boolean).StoredBy<&TBitBtn::IsCustom>().Default(false);
  // The caption is written only when the action link allows it and it differs from the kind's own
  // caption.
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption).StoredBy<&TBitBtn::IsCustomCaption>();
  b.Prop<&TButton::Default, &TButton::SetDefault>("Default", TypeInfo_Boolean).StoredBy<&TBitBtn::IsCustom>().Default(false);
  b.Prop<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult", TypeInfo_TModalResult).StoredBy<&TBitBtn::IsCustom>().Default(0);
  b.Prop<&TBitBtn::Glyph, &TBitBtn::SetGlyph>("Glyph", ClassTypeInfo<TBitmap>).StoredBy<&TBitBtn::IsGlyphStored>();
  b.Prop<&TBitBtn::Kind, &TBitBtn::SetKind>("Kind", TypeInfo_TBitBtnKind).Default(bkCustom);
  b.Prop<&TBitBtn::Layout, &TBitBtn::SetLayout>("Layout", TypeInfo_TButtonLayout).Default(blGlyphLeft);
  // Margin -1, like a negative Spacing, asks LayoutButtonContent to work the value out itself.
  b.Prop<&TBitBtn::Margin, &TBitBtn::SetMargin>("Margin", TypeInfo_Integer).Default(-1);
  b.Prop<&TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs>("NumGlyphs", TypeInfo_TNumGlyphs).StoredBy<&TBitBtn::IsCustom>().Default(1);
  b.Prop<&TBitBtn::Style, &TBitBtn::SetStyle>("Style", TypeInfo_TButtonStyle).Default(bsAutoDetect);
  b.Prop<&TBitBtn::Spacing, &TBitBtn::SetSpacing>("Spacing", TypeInfo_Integer).Default(4);
}

IMPLEMENT_CLASS(TSpeedButton) {
  // Standard members are added by name between the button's own members, in the order of these
  // calls.
  Std(b, {"Action", "Align"});
  b.Prop<&TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp>("AllowAllUp", TypeInfo_Boolean).Default(false);
  Std(b, {"Anchors", "BiDiMode", "Constraints"});
  b.Prop<&TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex>("GroupIndex", TypeInfo_Integer).Default(0);
  b.Prop<&TSpeedButton::Down, &TSpeedButton::SetDown>("Down", TypeInfo_Boolean).Default(false);
  Std(b, {"Caption", "Enabled"});
  b.Prop<&TSpeedButton::Flat, &TSpeedButton::SetFlat>("Flat", TypeInfo_Boolean).Default(false);
  Std(b, {"Font"});
  b.Prop<&TSpeedButton::Glyph, &TSpeedButton::SetGlyph>("Glyph", ClassTypeInfo<TBitmap>).StoredBy<&TSpeedButton::IsGlyphStored>();
  b.Prop<&TSpeedButton::Layout, &TSpeedButton::SetLayout>("Layout", TypeInfo_TButtonLayout).Default(blGlyphLeft);
  b.Prop<&TSpeedButton::Margin, &TSpeedButton::SetMargin>("Margin", TypeInfo_Integer).Default(-1);
  b.Prop<&TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs>("NumGlyphs", TypeInfo_TNumGlyphs).Default(1);
  Std(b, {"ParentFont", "ParentShowHint", "ParentBiDiMode", "PopupMenu", "ShowHint"});
  b.Prop<&TSpeedButton::Spacing, &TSpeedButton::SetSpacing>("Spacing", TypeInfo_Integer).Default(4);
  b.Prop<&TSpeedButton::Transparent, &TSpeedButton::SetTransparent>("Transparent", TypeInfo_Boolean).Default(true);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp"});
}

// ---- Kinds ------------------------------------------------------------------------------------------------
String BitBtnCaption(TBitBtnKind kind) {
  // An ampersand marks the accelerator letter; OK, Cancel and Abort have none, and bkCustom gives
  // an empty caption.
  switch (kind) {
    case bkOK: return "OK";
    case bkCancel: return "Cancel";
    case bkHelp: return "&Help";
    case bkYes: return "&Yes";
    case bkNo: return "&No";
    case bkClose: return "&Close";
    case bkAbort: return "Abort";
    case bkRetry: return "&Retry";
    case bkIgnore: return "&Ignore";
    case bkAll: return "&All";
    default: return "";
  }
}

// Kinds without a case here, bkHelp, bkClose and bkCustom, give mrNone.
TModalResult BitBtnModalResult(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return mrOk;
    case bkCancel: return mrCancel;
    case bkYes: return mrYes;
    case bkNo: return mrNo;
    case bkAbort: return mrAbort;
    case bkRetry: return mrRetry;
    case bkIgnore: return mrIgnore;
    case bkAll: return mrAll;
    default: return mrNone;
  }
}

// Our own pictures of the kinds: 18 x 18 frames, the second one greyed; the
// bottom-left pixel (olive) is the transparent colour.
void MakeBitBtnGlyph(TBitBtnKind kind, TBitmap* bitmap) {
  const Integer s = 18;
  // Two frames side by side: 36 by 18 pixels.
  bitmap->SetSize(2 * s, s);
  TCanvas* c = bitmap->Canvas();
  c->Brush()->SetColor(clOlive);
  // The whole strip is olive first, so every pixel the drawing below leaves untouched becomes
  // transparent when FrameOf masks that colour.
  c->FillRect(Rect(0, 0, 2 * s, s));
  for (Integer frame = 0; frame < 2; ++frame) {
    Integer x = frame * s;
    // Frame 1 is the one PushGlyph shows when the button is disabled; it draws every shape in
    // grey.
    bool grey = frame == 1;
    auto pen = [&](TColor color, Integer width) {
      c->Pen()->SetColor(grey ? clGray : color);
      c->Pen()->SetWidth(width);
    };
    auto check = [&](Integer dx) {
      // A tick from (3,9) down to (7,13) and up to (14,4), moved dx pixels sideways; bkAll draws
      // two of them 4 pixels apart.
      c->Polyline({{x + 3 + dx, 9}, {x + 7 + dx, 13}, {x + 14 + dx, 4}});
    };
    switch (kind) {
      case bkOK:
      case bkYes:
        pen(clGreen, 3);
        check(0);
        break;
      case bkAll:
        pen(clGreen, 2);
        check(-2);
        check(2);
        break;
      case bkCancel:
      case bkNo:
      case bkAbort:
        pen(clRed, 3);
        c->MoveTo(x + 4, 4);
        c->LineTo(x + 13, 13);
        c->MoveTo(x + 13, 4);
        c->LineTo(x + 4, 13);
        break;
      case bkHelp:
        c->Font()->SetColor(grey ? clGray : clBlue);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Font()->SetHeight(-15);
        // A clear brush keeps TextOut from filling a box behind the question mark; the solid style
        // is restored right after.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(x + 5, 0, "?");
        c->Brush()->SetStyle(bsSolid);
        break;
      case bkClose:
        pen(clNavy, 1);
        c->Brush()->SetColor(grey ? clSilver : clTeal);
        c->Rectangle(x + 4, 2, x + 13, 16);
        // Puts the brush back to olive after the rectangle's fill.
        c->Brush()->SetColor(clOlive);
        break;
      case bkRetry:
        pen(clGreen, 2);
        c->Arc(x + 3, 3, x + 15, 15, x + 15, 9, x + 9, 3);
        c->Polyline({{x + 9, 1}, {x + 11, 3}, {x + 9, 5}});
        break;
      case bkIgnore:
        pen(clMaroon, 3);
        c->MoveTo(x + 9, 2);
        c->LineTo(x + 9, 11);
        c->MoveTo(x + 9, 14);
        c->LineTo(x + 9, 16);
        break;
      default: break;
    }
    // Resets the width for the next frame, since bkHelp, for one, sets no pen of its own.
    c->Pen()->SetWidth(1);
  }
  bitmap->Dormant();
}

// Places glyph and text along the layout's axis and centres both across it; a negative margin or
// spacing is worked out from the free space. With client width 100, glyph 16 and text 40: both
// negative gives free 44, margin and spacing 14, glyph at 14 and text at 44; spacing 4 alone gives
// margin (100 - 56 - 4) / 2 = 20; margin 5 alone gives spacing (100 - 5 - 56) / 2 = 19.
TButtonLayoutResult LayoutButtonContent(const TRect& client, TSize glyph, TSize text, TButtonLayout layout,
                                        Integer margin, Integer spacing) {
  TButtonLayoutResult r;
  bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  // Without a glyph or a caption there is no gap; spacing 0 is then not negative, so an automatic
  // margin centres the single item.
  if (glyph.cx == 0 || glyph.cy == 0) spacing = 0;
  if (text.cx == 0) spacing = 0;
  Integer cw = client.Width(), ch = client.Height();
  Integer total = horizontal ? glyph.cx + text.cx : glyph.cy + text.cy;
  Integer avail = horizontal ? cw : ch;
  if (margin < 0) {
    if (spacing < 0) {
      // Margin, gap and the far side share the free space equally.
      Integer free = avail - total;
      margin = free / 3;
      spacing = margin;
    } else {
      margin = (avail - total - spacing) / 2;
    }
  } else if (spacing < 0) {
    spacing = (avail - margin - total) / 2;
  }
  TPoint g, t;
  switch (layout) {
    case blGlyphLeft:
      g = {margin, (ch - glyph.cy) / 2};
      t = {g.X + glyph.cx + spacing, (ch - text.cy) / 2};
      break;
    case blGlyphRight:
      // Right and bottom layouts measure the margin from the far edge and put the text before the
      // glyph.
      g = {cw - margin - glyph.cx, (ch - glyph.cy) / 2};
      t = {g.X - spacing - text.cx, (ch - text.cy) / 2};
      break;
    case blGlyphTop:
      g = {(cw - glyph.cx) / 2, margin};
      t = {(cw - text.cx) / 2, g.Y + glyph.cy + spacing};
      break;
    case blGlyphBottom:
      g = {(cw - glyph.cx) / 2, ch - margin - glyph.cy};
      t = {(cw - text.cx) / 2, g.Y - spacing - text.cy};
      break;
  }
  // Positions so far are relative to the client's corner; adding Left and Top makes them absolute.
  r.Glyph = Bounds(client.Left + g.X, client.Top + g.Y, glyph.cx, glyph.cy);
  r.Text = Bounds(client.Left + t.X, client.Top + t.Y, text.cx, text.cy);
  return r;
}

namespace {
// One frame of a glyph strip, with the strip's transparent colour masked.
std::unique_ptr<TBitmap> FrameOf(TBitmap* glyph, Integer numGlyphs, Integer frame) {
  // No glyph gives nullptr, and callers then draw no picture.
  if (!glyph || glyph->Empty()) return nullptr;
  numGlyphs = std::clamp(numGlyphs, 1, 4);
  Integer w = glyph->Width() / numGlyphs;
  // A frame the strip does not have falls back to frame 0, so a one-frame glyph is also shown when
  // disabled or pressed.
  if (frame >= numGlyphs) frame = 0;
  // Each frame is the strip's width divided by the count: a 36-pixel strip of 2 gives frame 1 at x
  // 18, 18 wide.
  std::unique_ptr<TBitmap> part = glyph->CopyPart(Bounds(frame * w, 0, w, glyph->Height()));
  // The transparent colour is read from the bottom-left pixel of the whole strip, not of the
  // frame.
  if (part) part->MaskColor(glyph->Pixel(0, glyph->Height() - 1));
  return part;
}
}  // namespace

// ---- TBitBtn -----------------------------------------------------------------------------------------------
TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
  FGlyph = std::make_unique<TBitmap>();
  // Any change to the bitmap is pushed to the window, except while SetKind draws into it; SetKind
  // pushes once when it has finished.
  FGlyph->OnChangeProc = [this] {
    if (!FSettingKind) PushGlyph();
  };
}

TBitBtn::~TBitBtn() {
  Destroying();
  // The callback captures this, so it is cleared before the bitmap can report a change to a
  // destroyed button.
  FGlyph->OnChangeProc = nullptr;
}

bool TBitBtn::IsCustomCaption() const {
  return stdactionlink::CaptionStored(this) && Caption() != BitBtnCaption(FKind);
}

void TBitBtn::SetGlyph(TBitmap* v) {
  FGlyph->Assign(v);
  if (v && !v->Empty() && v->Height() > 0) {
    // A strip of square frames tells how many glyphs it holds.
    Integer n = v->Width() / v->Height();
    if (n >= 1 && n <= 4 && v->Width() % v->Height() == 0) FNumGlyphs = n;
  }
  PushGlyph();
}

void TBitBtn::SetKind(TBitBtnKind v) {
  if (FKind == v) return;
  if (v != bkCustom) {
    // OK and Yes make the button the default, Cancel and No make it the cancel button, and every
    // other kind clears both.
    SetDefault(v == bkOK || v == bkYes);
    SetCancel(v == bkCancel || v == bkNo);
    // While loading, a caption already streamed in is kept; otherwise the kind's caption replaces
    // the current one.
    if (!IsLoading() || Caption().empty()) SetCaption(BitBtnCaption(v));
    SetModalResult(BitBtnModalResult(v));
    // The flag keeps the bitmap's change callback from pushing each step of the drawing.
    FSettingKind = true;
    MakeBitBtnGlyph(v, FGlyph.get());
    FSettingKind = false;
    // MakeBitBtnGlyph draws two frames for every kind.
    FNumGlyphs = 2;
  }
  // Switching to bkCustom keeps the glyph, caption and other settings the last kind left.
  FKind = v;
  PushGlyph();
}

void TBitBtn::SetLayout(TButtonLayout v) {
  FLayout = v;
  PushGlyph();
}

void TBitBtn::SetMargin(Integer v) {
  // Anything below -1 becomes -1, the automatic margin.
  FMargin = std::max(-1, v);
  PushGlyph();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  PushGlyph();
}

void TBitBtn::SetSpacing(Integer v) {
  FSpacing = v;
  PushGlyph();
}

std::unique_ptr<TBitmap> TBitBtn::GlyphFrame(Integer frame) const { return FrameOf(FGlyph.get(), FNumGlyphs, frame); }

void TBitBtn::PushGlyph() {
  // Before the window exists nothing is sent; CreateWndFinished pushes the glyph once it does.
  if (!FWindow) return;
  // Enabled shows frame 0 and disabled frame 1.
  std::unique_ptr<TBitmap> frame = GlyphFrame(Enabled() ? 0 : 1);
  stdws::ButtonSetGlyph(FWindow, frame.get(), FLayout, FSpacing);
}

void TBitBtn::CreateWndFinished() {
  inherited::CreateWndFinished();
  PushGlyph();
}

// A Close button closes its form.
void TBitBtn::Click() {
  // With a parent form, a Close button closes the form and then fires only TControl's Click,
  // skipping TButton's; without one it clicks as usual.
  if (FKind == bkClose) {
    if (TCustomForm* form = GetParentForm(this)) {
      form->Close();
      TControl::Click();
      return;
    }
  }
  inherited::Click();
}

// ---- TSpeedButton ----------------------------------------------------------------------------------------
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  // The button captures the mouse while pressed and receives double clicks.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  FGlyph = std::make_unique<TBitmap>();
  FGlyph->OnChangeProc = [this] { Invalidate(); };
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() {
  Destroying();
  FGlyph->OnChangeProc = nullptr;
}

void TSpeedButton::SetAllowAllUp(bool v) {
  FAllowAllUp = v;
  // The whole group shares the setting.
  if (FGroupIndex != 0 && Parent()) {
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
      auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (b && b != this && b->FGroupIndex == FGroupIndex) b->FAllowAllUp = v;
    }
  }
}

void TSpeedButton::SetDown(bool v) {
  // A button outside any group can't stay down.
  if (FGroupIndex == 0) v = false;
  if (FDown == v) return;
  // The last down button of a group without AllowAllUp stays down.
  if (FDown && !v && !FAllowAllUp) return;
  FDown = v;
  // bsExclusive is drawn pressed, with the lighter face colour.
  FState = v ? bsExclusive : bsUp;
  Invalidate();
  // Only pressing down needs the others raised.
  if (v) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (!b || b == this || b->FGroupIndex != FGroupIndex) continue;
    // Others are raised through their fields, not SetDown, so the AllowAllUp rule does not stop
    // them and no further UpdateExclusive runs.
    if (FDown && b->FDown) {
      b->FDown = false;
      b->FState = bsUp;
      b->Invalidate();
    }
    // Every group member also takes this button's AllowAllUp.
    b->FAllowAllUp = FAllowAllUp;
  }
}

void TSpeedButton::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* v) {
  FGlyph->Assign(v);
  if (v && !v->Empty() && v->Height() > 0) {
    Integer n = v->Width() / v->Height();
    if (n >= 1 && n <= 4 && v->Width() % v->Height() == 0) FNumGlyphs = n;
  }
  Invalidate();
}

void TSpeedButton::SetGroupIndex(Integer v) {
  FGroupIndex = v;
  // Joining a group while down raises the group's other down buttons.
  UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
  FLayout = v;
  Invalidate();
}

void TSpeedButton::SetMargin(Integer v) {
  FMargin = std::max(-1, v);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
  FNumGlyphs = std::clamp(v, 1, 4);
  Invalidate();
}

void TSpeedButton::SetSpacing(Integer v) {
  FSpacing = v;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
  FTransparent = v;
  Invalidate();
}

void TSpeedButton::Loaded() {
  inherited::Loaded();
  // Once loading ends, a streamed Down raises the rest of its group, and a disabled button takes
  // the disabled state.
  if (FDown) UpdateExclusive();
  if (!Enabled()) FState = bsDisabled;
}

void TSpeedButton::Click() { inherited::Click(); }

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseDown(button, shift, x, y);
  // Only the left button on an enabled button starts a press; a button already down keeps its
  // exclusive look.
  if (button != mbLeft || !Enabled()) return;
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, Integer x, Integer y) {
  inherited::MouseMove(shift, x, y);
  if (!FDragging) return;
  TButtonState want = FDown ? bsExclusive : bsUp;
  // While dragging, the look follows the pointer: pressed inside, up outside; a down button stays
  // exclusive in both.
  if (GetClientRect().Contains({x, y})) want = FDown ? bsExclusive : bsDown;
  if (want != FState) {
    FState = want;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseUp(button, shift, x, y);
  if (!FDragging) return;
  FDragging = false;
  bool inside = GetClientRect().Contains({x, y});
  // Outside a group the press is momentary: the button comes back up and clicks only if released
  // over it.
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
    if (inside) Click();
    return;
  }
  if (inside) {
    // Inside a group the release toggles Down; SetDown may refuse, and the button then stays
    // exclusive while Click still fires.
    SetDown(!FDown);
    if (FDown) FState = bsExclusive;
  }
  if (!FDown) FState = bsUp;
  Invalidate();
  if (inside) Click();
}

void TSpeedButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_MOUSEENTER:
      FHot = true;
      // Hot tracking changes the picture only of a flat button.
      if (FFlat) Invalidate();
      inherited::Dispatch(m);
      return;
    case CM_MOUSELEAVE:
      FHot = false;
      if (FFlat) Invalidate();
      inherited::Dispatch(m);
      return;
    case CM_ENABLEDCHANGED:
      // Enabling restores the up or exclusive state; this message is not passed on to the
      // inherited handler.
      FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
      Invalidate();
      return;
    case CM_DIALOGCHAR:
      // The key is matched against the caption's accelerator; Result 1 reports the key as used.
      if (Enabled() && Visible() && IsAccel(static_cast<Word>(m.WParam), Caption())) {
        Click();
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = GetClientRect();
  bool pressed = FState == bsDown || FState == bsExclusive;
  // The face is filled unless the button is flat, transparent and not pressed.
  if (!FTransparent || pressed || !FFlat) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FState == bsExclusive ? cl3DLight : clBtnFace);
    c->FillRect(r);
  }
  // A flat button shows its border only when hot or pressed, and always while designed; pressing
  // swaps the light and dark edges.
  if (!FFlat || FHot || pressed || IsDesigning()) {
    TRect frame = r;
    if (pressed)
      Frame3D(c, frame, clBtnShadow, clBtnHighlight, 1);
    else
      Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
  }
  // Disabled takes frame 1; pressed takes frame 2 only when the strip has three or four frames, so
  // a four-frame strip shows frame 2 when pressed and a two-frame strip frame 0.
  std::unique_ptr<TBitmap> glyph = FrameOf(FGlyph.get(), FNumGlyphs, FState == bsDisabled ? 1 : (pressed && FNumGlyphs > 2 ? 2 : 0));
  TSize gs = glyph ? TSize{glyph->Width(), glyph->Height()} : TSize{0, 0};
  c->Font()->Assign(Font());
  String text = Caption();
  // The accelerator ampersand is left out when measuring the caption.
  TSize ts = text.empty() ? TSize{0, 0} : c->TextExtent(StripAccelChars(text));
  TRect inner = r;
  // A 2-pixel inset keeps content off the border, and pressing moves it one pixel right and down.
  inner.Left += 2;
  inner.Top += 2;
  inner.Right -= 2;
  inner.Bottom -= 2;
  if (pressed) {
    inner.Left += 1;
    inner.Top += 1;
  }
  TButtonLayoutResult place = LayoutButtonContent(inner, gs, ts, FLayout, FMargin, FSpacing);
  if (glyph) c->Draw(place.Glyph.Left, place.Glyph.Top, glyph.get());
  if (!text.empty()) {
    c->Brush()->SetStyle(bsClear);
    if (FState == bsDisabled) c->Font()->SetColor(clGrayText);
    TRect tr = place.Text;
    c->DrawText(text, tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
}

void RegisterButtonsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // Standard controls are registered first; repeated calls return at once.
  RegisterStdCtrlsClasses();
  RegisterClasses({TBitBtn::StaticClass(), TSpeedButton::StaticClass()});
}

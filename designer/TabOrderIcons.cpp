/*
 * Registers the TVerticalAlignment enumeration and TTabOrderIcons' published properties, and
 * implements the badges. Show creates one TTabOrderIcon for each windowed child of a container
 * that has TabStop set. Each badge measures its control's tab-order text in the settings' font,
 * places itself by the alignments and paints the number. Every setter change and every Number call
 * re-places all badges. A badge whose control is freed reports to BadgeGone, which parks it until
 * the next PlaceBadges or Hide frees it, since it cannot be deleted inside the removal
 * notification.
 */
#include "designer/TabOrderIcons.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WinApi.h"

// The names are listed in the order of the enumeration's values.
DEFINE_TYPEINFO(TypeInfo_TVerticalAlignment,
                MakeEnumType("TVerticalAlignment",
                             {"taAlignTop", "taAlignBottom", "taVerticalCenter"}))

IMPLEMENT_CLASS(TTabOrderIcon) {}

IMPLEMENT_CLASS(TTabOrderIcons) {
  // The defaults equal the field initializers in the header.
  b.Prop<&TTabOrderIcons::Color, &TTabOrderIcons::SetColor>("Color", TypeInfo_TColor).Default(128);
  b.Prop<&TTabOrderIcons::Font, &TTabOrderIcons::SetFont>("Font", ClassTypeInfo<TFont>);
  b.Prop<&TTabOrderIcons::Width, &TTabOrderIcons::SetWidth>("Width", TypeInfo_Integer).Default(0);
  b.Prop<&TTabOrderIcons::Height, &TTabOrderIcons::SetHeight>("Height", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TTabOrderIcons::HorzAlign, &TTabOrderIcons::SetHorzAlign>("HorzAlign",
                                                                    TypeInfo_TAlignment)
      .Default(taLeftJustify);
  b.Prop<&TTabOrderIcons::VertAlign, &TTabOrderIcons::SetVertAlign>("VertAlign",
                                                                    TypeInfo_TVerticalAlignment)
      .Default(taAlignBottom);
}

// ---- TTabOrderIcon
// ---------------------------------------------------------------------------------

TTabOrderIcon::TTabOrderIcon(TTabOrderIcons* settings, TWinControl* control)
    : TCustomControl(nullptr), FSettings(settings), FControl(control) {
  // The badge has no owner. FreeNotification makes Notification learn when the control is freed.
  SetControlStyle(ControlStyle() + csOpaque);
  control->FreeNotification(this);
  // The badge becomes a window inside the control's parent window, so the control's Left and Top
  // can be used directly in Place. A control without a parent gives the badge no parent window.
  if (TWinControl* parent = control->Parent()) SetParentWindow(parent->Handle());
  Place();
  SetVisible(true);
}

TTabOrderIcon::~TTabOrderIcon() {
  Destroying();
  // After the control's removal FControl is nullptr, so only a badge whose control is still alive
  // unregisters.
  if (FControl) FControl->RemoveFreeNotification(this);
}

void TTabOrderIcon::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // CS_SAVEBITS has the system keep the pixels under the badge, so hiding it restores them without
  // repainting what lies beneath.
  params.WindowClassStyle |= CS_SAVEBITS;
}

void TTabOrderIcon::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || component != FControl) return;
  FControl = nullptr;
  SetVisible(false);
  // Hidden at once, then handed to the settings, which take it out of the list.
  if (FSettings) FSettings->BadgeGone(this);
}

void TTabOrderIcon::Place() {
  if (!FControl || !FSettings) return;
  String text = IntToStr(FControl->TabOrder());
  TBitmap measure;
  measure.Canvas()->Font()->Assign(FSettings->Font());
  TSize extent = measure.Canvas()->TextExtent(text);
  // Width and Height of 0 mean the text's extent plus 6; text measuring 14×13 gives a 20×19 badge.
  Integer w = FSettings->Width() > 0 ? FSettings->Width() : extent.cx + 6;
  Integer h = FSettings->Height() > 0 ? FSettings->Height() : extent.cy + 6;
  Integer left = FControl->Left(), top = FControl->Top();
  // Left-justified keeps the control's left edge. Centred, a 20-wide badge on a control at left
  // 100 with width 80 lands at 100 + 40 - 10 = 130.
  switch (FSettings->HorzAlign()) {
    case taRightJustify:
      left += FControl->Width() - w;
      break;
    case taCenter:
      left += FControl->Width() / 2 - w / 2;
      break;
    default:
      break;
  }
  // taAlignTop keeps the control's top edge.
  switch (FSettings->VertAlign()) {
    case taAlignBottom:
      top += FControl->Height() - h;
      break;
    case taVerticalCenter:
      top += FControl->Height() / 2 - h / 2;
      break;
    default:
      break;
  }
  SetBounds(left, top, w, h);
  // Above the controls of the parent window, as the grab handles are.
  if (HandleAllocated())
    SetWindowPos(WindowHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

// A press on the badge numbers its control, as a press on the control does.
void TTabOrderIcon::WndProc(TMessage& m) {
  // Only a left press with a handler installed is consumed; every other message goes to the base
  // class.
  if (m.Msg == WM_LBUTTONDOWN && FControl && FSettings && FSettings->OnBadgeClick) {
    FSettings->OnBadgeClick(FControl);
    return;
  }
  TCustomControl::WndProc(m);
}

void TTabOrderIcon::Paint() {
  if (!FControl || !FSettings) return;
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FSettings->Color());
  canvas->FillRect(TRect{0, 0, Width(), Height()});
  canvas->Font()->Assign(FSettings->Font());
  String text = IntToStr(FControl->TabOrder());
  TSize extent = canvas->TextExtent(text);
  // A clear brush keeps the text background from covering the filled colour.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut((Width() - extent.cx) / 2, (Height() - extent.cy) / 2, text);
}

// ---- TTabOrderIcons
// --------------------------------------------------------------------------------

TTabOrderIcons::TTabOrderIcons(TPersistent* owner)
    : FOwner(owner), FFont(std::make_unique<TFont>()) {
  FFont->SetColor(clYellow);
}

TTabOrderIcons::~TTabOrderIcons() {
  Hide();
}

void TTabOrderIcons::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TTabOrderIcons*>(source);
  // Any other source goes to the base Assign.
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FColor = other->FColor;
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  FHorzAlign = other->FHorzAlign;
  FVertAlign = other->FVertAlign;
  FFont->Assign(other->FFont.get());
  // Changed runs once, after all fields are copied.
  Changed();
}

void TTabOrderIcons::Changed() {
  PlaceBadges();
  if (OnChanged) OnChanged();
}

void TTabOrderIcons::SetColor(TColor v) {
  // Each setter returns early on an unchanged value, so no re-placing happens; SetFont always
  // calls Changed.
  if (v == FColor) return;
  FColor = v;
  Changed();
}

void TTabOrderIcons::SetFont(TFont* v) {
  FFont->Assign(v);
  Changed();
}

void TTabOrderIcons::SetWidth(Integer v) {
  if (v == FWidth) return;
  FWidth = v;
  Changed();
}

void TTabOrderIcons::SetHeight(Integer v) {
  if (v == FHeight) return;
  FHeight = v;
  Changed();
}

void TTabOrderIcons::SetHorzAlign(TAlignment v) {
  if (v == FHorzAlign) return;
  FHorzAlign = v;
  Changed();
}

void TTabOrderIcons::SetVertAlign(TVerticalAlignment v) {
  if (v == FVertAlign) return;
  FVertAlign = v;
  Changed();
}

bool TTabOrderIcons::Show(TWinControl* container, const std::function<bool(TControl*)>& skip) {
  // Existing badges always go first, so a failed Show leaves nothing shown and FContainer null.
  Hide();
  if (!container) return false;
  for (Integer i = 0; i < container->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(container->Controls(i));
    // Only direct windowed children with TabStop count, less those the skip callback rejects.
    if (!child || !child->TabStop() || (skip && skip(child))) continue;
    FBadges.push_back(new TTabOrderIcon(this, child));
  }
  if (FBadges.empty()) return false;
  FContainer = container;
  FNextNumber = 0;
  return true;
}

void TTabOrderIcons::Hide() {
  std::vector<TTabOrderIcon*> badges;
  // Swapped out first, so FBadges is already empty while the badges are deleted.
  badges.swap(FBadges);
  for (TTabOrderIcon* b : badges) delete b;
  FreeGoneBadges();
  FContainer = nullptr;
  FNextNumber = 0;
}

void TTabOrderIcons::FreeGoneBadges() {
  std::vector<TTabOrderIcon*> gone;
  gone.swap(FGone);
  for (TTabOrderIcon* b : gone) delete b;
}

void TTabOrderIcons::BadgeGone(TTabOrderIcon* badge) {
  auto it = std::find(FBadges.begin(), FBadges.end(), badge);
  // A badge that is not listed, such as one already removed, is ignored.
  if (it == FBadges.end()) return;
  FBadges.erase(it);
  // The badge is inside its control's removal notice: it is freed later.
  FGone.push_back(badge);
  if (FBadges.empty()) {
    FContainer = nullptr;
    FNextNumber = 0;
  } else if (FNextNumber >= static_cast<Integer>(FBadges.size())) {
    FNextNumber = 0;
  }
}

void TTabOrderIcons::Number(TWinControl* control) {
  if (!control || FBadges.empty()) return;
  control->SetTabOrder(static_cast<TTabOrder>(FNextNumber));
  // With 3 badges and a next number of 2, the control gets tab order 2 and the next number wraps
  // to 0.
  FNextNumber = (FNextNumber + 1) % static_cast<Integer>(FBadges.size());
  PlaceBadges();
}

void TTabOrderIcons::PlaceBadges() {
  // Parked badges are freed here, outside the notification that parked them, before the rest are
  // placed.
  FreeGoneBadges();
  for (TTabOrderIcon* b : FBadges) b->Place();
}

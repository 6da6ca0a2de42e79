/*
 * Implements the icons and name captions for non-visual components, plus the designer methods that
 * create, find, place and free them. An icon follows its component through a free notice. On
 * removal it only marks the component gone and keeps the pointer, so FindIcon can still match it
 * while the component is being freed. Positions round-trip through the component's design info:
 * every icon move writes it, and PlaceIconsFromDesignInfo reads it back. Each icon creates its
 * caption, re-places it on every move and deletes it with itself.
 */
#include "designer/ComponentIcons.h"

#include <algorithm>

#include "designer/FormDesigner.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Graphics.h"
#include "registry/PackageMng.h"

IMPLEMENT_CLASS(TComponentIcon) {}
IMPLEMENT_CLASS(TComponentCaption) {}

void RegisterComponentIconClasses() {
  // Registration happens once; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TComponentIcon::StaticClass(), TComponentCaption::StaticClass()});
}

// ---- TComponentIcon
// -----------------------------------------------------------------------------------

TComponentIcon::TComponentIcon(TComponent* owner)
    : TCustomControl(owner), FBitmap(std::make_unique<TBitmap>()) {
  // Equal minimum and maximum constraints hold the icon at 28 x 28.
  Constraints()->SetMinWidth(IconSize);
  Constraints()->SetMaxWidth(IconSize);
  Constraints()->SetMinHeight(IconSize);
  Constraints()->SetMaxHeight(IconSize);
  TCustomControl::SetBounds(0, 0, IconSize, IconSize);
}

TComponentIcon::~TComponentIcon() {
  // A component already being freed is not asked to remove the notice. Deleting the caption calls
  // back into Notification, which nulls FCaption.
  if (Component()) FComponent->RemoveFreeNotification(this);
  delete FCaption;
}

TPoint TComponentIcon::DesignPos(TComponent* component) {
  // Design info 50 * 65536 + 100 = 3276900 reads as (100,50).
  auto info = static_cast<std::uint32_t>(component->DesignInfo());
  return {static_cast<Integer>(info & 0xFFFF), static_cast<Integer>(info >> 16)};
}

void TComponentIcon::SetDesignPos(TComponent* component, TPoint p) {
  // Negative values become 0, and values above 65535 keep only their low 16 bits: 65636 is stored
  // as 100.
  auto left = static_cast<std::uint32_t>(std::max<Integer>(p.X, 0)) & 0xFFFF;
  auto top = static_cast<std::uint32_t>(std::max<Integer>(p.Y, 0)) & 0xFFFF;
  component->SetDesignInfo(static_cast<Integer>((top << 16) | left));
}

void TComponentIcon::SetComponent(TComponent* component) {
  // Setting the same live component does nothing; a gone component set again is re-attached.
  if (FComponent == component && !FComponentGone) return;
  if (Component()) FComponent->RemoveFreeNotification(this);
  FComponent = component;
  FComponentGone = false;
  if (FComponent) FComponent->FreeNotification(this);
  LoadBitmap();
  // The caption text is the component's name, so its size is measured anew.
  if (FCaption) FCaption->PlaceUnder();
  Invalidate();
}

void TComponentIcon::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The designer frees the icon on the same removal; until then the icon
  // still answers for the component's identity.
  if (component == FComponent) FComponentGone = true;
  // A caption freed elsewhere is forgotten here, so the icon does not delete it again.
  if (component == FCaption) FCaption = nullptr;
}

// The class's palette picture, else "NOICON_DSN"; a picture that cannot be
// read leaves the icon without one.
void TComponentIcon::LoadBitmap() {
  // A fresh bitmap each time leaves no earlier picture behind. Without a component it stays empty
  // and Paint draws only the square.
  FBitmap = std::make_unique<TBitmap>();
  if (!FComponent) return;
  TComponentClassInfo* entry =
      PackageMng() ? PackageMng()->FindEntry(FComponent->ClassType()) : nullptr;
  try {
    if (entry && entry->Bitmap() && !entry->Bitmap()->Empty())
      FBitmap->Assign(entry->Bitmap());
    else
      FBitmap->LoadFromResourceName("NOICON_DSN");
  } catch (const std::exception&) {
    FBitmap = std::make_unique<TBitmap>();
  }
}

void TComponentIcon::SetFlat(bool value) {
  if (FFlat == value) return;
  FFlat = value;
  Invalidate();
}

void TComponentIcon::SetShowCaption(bool show, TFont* font) {
  if (!show) {
    delete FCaption;
    FCaption = nullptr;
    return;
  }
  if (!FCaption) {
    // The caption shares the icon's owner and parent, so the icon must already have its parent;
    // CreateComponentIcon keeps that order.
    FCaption = new TComponentCaption(Owner());
    FCaption->SetIcon(this);
    FCaption->FreeNotification(this);
    FCaption->SetDesigning(true);
    FCaption->SetColor(Color());
    FCaption->SetParent(Parent());
  }
  // An existing caption only takes the font and is re-placed; a null font keeps the current one.
  SetCaptionFont(font);
}

void TComponentIcon::SetCaptionFont(TFont* font) {
  if (!FCaption) return;
  if (font) FCaption->SetFont(font);
  FCaption->PlaceUnder();
}

void TComponentIcon::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  TCustomControl::SetBounds(left, top, width, height);
  // Stores the resulting Left and Top, after constraints, as the design position.
  if (Component()) SetDesignPos(FComponent, {Left(), Top()});
  if (FCaption) FCaption->PlaceUnder();
}

void TComponentIcon::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(r);
  // Flat icons get the thinner inner border only.
  if (FFlat)
    DrawEdge(canvas, r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  else
    DrawEdge(canvas, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  if (FBitmap->Empty()) return;
  // The bottom-left pixel's colour is transparent.
  TBitmap picture;
  // The transparency settings go on a copy, so FBitmap itself is unchanged. A 24 x 24 picture on a
  // 28 x 28 client is drawn at (2,2).
  picture.Assign(FBitmap.get());
  picture.SetTransparentColor(picture.Canvas()->GetPixel(0, picture.Height() - 1));
  picture.SetTransparent(true);
  Integer w = ClientWidth(), h = ClientHeight();
  canvas->Draw((w - picture.Width()) / 2, (h - picture.Height()) / 2, &picture);
}

// ---- TComponentCaption
// ----------------------------------------------------------------------------------

TComponentCaption::TComponentCaption(TComponent* owner) : TCustomControl(owner) {}

TComponentCaption::~TComponentCaption() {
  // Only when the icon still points at this caption is it told to drop the pointer.
  if (FIcon && FIcon->Caption() == this) FIcon->Notification(this, opRemove);
}

String TComponentCaption::Text() const {
  // Empty with no icon or once the component is gone.
  return FIcon && FIcon->Component() ? FIcon->Component()->Name() : String();
}

void TComponentCaption::PlaceUnder() {
  if (!FIcon) return;
  TBitmap measure;
  measure.Canvas()->SetFont(Font());
  // Measures the text with the caption's font on a scratch bitmap. Text 40 wide sits at the icon's
  // left + 14 - 20 = left - 6, and 33 below its top, 5 pixels under the icon.
  TSize extent = measure.Canvas()->TextExtent(Text());
  SetBounds(FIcon->Left() + TComponentIcon::IconSize / 2 - extent.cx / 2, FIcon->Top() + 33,
            extent.cx, extent.cy);
  Invalidate();
}

void TComponentCaption::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  // A clear brush lets the container show behind the text.
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(0, 0, Text());
}

// ---- The designer's icons
// ---------------------------------------------------------------------------------

TControl* TzCustomFormDesigner::FindIcon(TComponent* component) const {
  if (!component) return nullptr;
  // Searches the designer's own components with StandsFor, so a component in the middle of being
  // freed still finds its icon.
  for (TComponent* c : ComponentList())
    if (auto* icon = dynamic_cast<TComponentIcon*>(c); icon && icon->StandsFor(component))
      return icon;
  return nullptr;
}

TComponent* TzCustomFormDesigner::IconComponent(TComponent* entry) const {
  // An icon whose component is gone returns the icon itself; any other entry is returned
  // unchanged.
  if (auto* icon = dynamic_cast<TComponentIcon*>(entry))
    return icon->Component() ? icon->Component() : entry;
  if (auto* caption = dynamic_cast<TComponentCaption*>(entry))
    if (caption->Icon() && caption->Icon()->Component()) return caption->Icon()->Component();
  return entry;
}

void TzCustomFormDesigner::CreateComponentIcons() {
  if (!DesignedForm() || !FRoot || IsDesigning()) return;
  // Loops over a copy of the root's component list; controls get no icon.
  std::vector<TComponent*> owned = FRoot->ComponentList();
  for (TComponent* c : owned)
    if (!dynamic_cast<TControl*>(c)) CreateComponentIcon(c);
  UpdateMarkers();
}

void TzCustomFormDesigner::CreateComponentIcon(TComponent* component) {
  if (!component || !FDesignContainer || FindIcon(component)) return;
  // An insertion notice arrives from the component's base constructor, when
  // it is neither a control yet nor of its own class: the creator asks again.
  if (component->ClassType() == TComponent::StaticClass() || dynamic_cast<TControl*>(component))
    return;
  // Starts from the component's design presence, and OnCreateIcon may overrule it either way.
  bool allow = !HasNoDesignPresence(component);
  OnCreateIcon(this, component, allow);
  if (!allow) return;
  // The counter is restored before any exception is passed on.
  ++FIconUpdate;
  try {
    TPoint pos = TComponentIcon::DesignPos(component);
    auto* icon = new TComponentIcon(this);
    icon->SetDesigning(true);
    // The component is set first so the picture is loaded. The parent comes before the caption,
    // which takes the icon's parent. SetBounds then writes the position back, clamped.
    icon->SetComponent(component);
    icon->SetFlat(FFlatIcons);
    icon->SetColor(FDesignContainer->Color());
    icon->SetParent(FDesignContainer);
    icon->SetBounds(pos.X, pos.Y, TComponentIcon::IconSize, TComponentIcon::IconSize);
    icon->BringToFront();
    // Data module roots always show captions.
    icon->SetShowCaption(FShowCaptions || IsDataModuleRoot(), FCaptionFont.get());
    if (icon->Caption()) icon->Caption()->BringToFront();
  } catch (...) {
    --FIconUpdate;
    throw;
  }
  --FIconUpdate;
}

void TzCustomFormDesigner::FreeComponentIcon(TComponent* component) {
  TControl* icon = FindIcon(component);
  if (!icon) return;
  // Clears the hover so the designer keeps no pointer to the freed icon.
  if (FHoveredControl == icon) SetHoveredControl(nullptr);
  delete icon;
}

void TzCustomFormDesigner::FreeComponentIcons() {
  ++FIconUpdate;
  if (dynamic_cast<TComponentIcon*>(FHoveredControl)) SetHoveredControl(nullptr);
  // An icon frees its caption with it: collect the icons first.
  std::vector<TComponentIcon*> icons;
  for (TComponent* c : ComponentList())
    if (auto* icon = dynamic_cast<TComponentIcon*>(c)) icons.push_back(icon);
  for (TComponentIcon* icon : icons) {
    // Selection entries for the icon are removed so none refers to freed memory.
    auto& s = FSelection;
    s.erase(std::remove(s.begin(), s.end(), icon), s.end());
    delete icon;
  }
  --FIconUpdate;
}

void TzCustomFormDesigner::PlaceIconsFromDesignInfo() {
  for (TComponent* c : ComponentList())
    if (auto* icon = dynamic_cast<TComponentIcon*>(c); icon && icon->Component()) {
      TPoint pos = TComponentIcon::DesignPos(icon->Component());
      // Only icons whose stored position differs are moved.
      if (pos.X != icon->Left() || pos.Y != icon->Top())
        icon->SetBounds(pos.X, pos.Y, TComponentIcon::IconSize, TComponentIcon::IconSize);
    }
}

void TzCustomFormDesigner::BringIconsToFront() {
  if (!FDesignContainer) return;
  // Collected first because BringToFront reorders the container's controls while raising them.
  std::vector<TControl*> icons;
  for (Integer i = 0; i < FDesignContainer->ControlCount(); ++i) {
    TControl* c = FDesignContainer->Controls(i);
    if (dynamic_cast<TComponentIcon*>(c) || dynamic_cast<TComponentCaption*>(c)) icons.push_back(c);
  }
  for (TControl* c : icons) {
    c->BringToFront();
    // Icons take no place in the tab order: the controls' TabOrder counts
    // only controls (icons stay after them).
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->SetTabOrder(-1);
  }
}

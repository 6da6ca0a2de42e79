/*
 * Holds menus as trees of items, each item keeping its children and a parent pointer, with the
 * root item owned by a TMenu. Every change to an item walks up to that root, whose FMenu points
 * back to the menu, and calls MenuChanged: the base counts changes and a main menu also tells the
 * form that shows it. Action links copy action state into an item only where the item still
 * mirrors the action, and Click routes to the action or to OnClick. A popup menu takes its choice
 * from a queued modal answer, a "/"-separated path of captions, or else from the widget set's
 * tracking. Owner drawing measures and paints items, falling back to a default look when no
 * handler is set.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/WidgetSet.h"

DEFINE_TYPEINFO(TypeInfo_TPopupAlignment,
                MakeEnumType("TPopupAlignment", {"paLeft", "paRight", "paCenter"}))

namespace {
// Shared parameter descriptions, reused by the three event types below.
const TParamInfo kMenuSender{0, "Sender", "TObject"};
const TParamInfo kMenuCanvas{0, "ACanvas", "TCanvas"};
}  // namespace
DEFINE_TYPEINFO(
    TypeInfo_TMenuDrawItemEvent,
    MakeMethodType("TMenuDrawItemEvent",
                   {kMenuSender, kMenuCanvas, {0, "ARect", "TRect"}, {0, "Selected", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TAdvancedMenuDrawItemEvent,
                MakeMethodType("TAdvancedMenuDrawItemEvent", {kMenuSender,
                                                              kMenuCanvas,
                                                              {0, "ARect", "TRect"},
                                                              {0, "State", "TOwnerDrawState"}}))
DEFINE_TYPEINFO(TypeInfo_TMenuMeasureItemEvent,
                MakeMethodType("TMenuMeasureItemEvent", {kMenuSender,
                                                         kMenuCanvas,
                                                         {pfVar, "Width", "Integer"},
                                                         {pfVar, "Height", "Integer"}}))

IMPLEMENT_CLASS(TMenuActionLink) {}
// Bitmap is streamed only when HasBitmap says so. Every other property has a default matching its
// field's initial value, so unchanged values are not written.
IMPLEMENT_CLASS(TMenuItem) {
  b.Prop<&TMenuItem::Action, &TMenuItem::SetAction>("Action", ClassTypeInfo<TBasicAction>);
  b.Prop<&TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck>("AutoCheck", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TMenuItem::Bitmap, &TMenuItem::SetBitmap>("Bitmap", ClassTypeInfo<TBitmap>)
      .StoredBy<&TMenuItem::HasBitmap>();
  b.Prop<&TMenuItem::Caption, &TMenuItem::SetCaption>("Caption", TypeInfo_TCaption);
  b.Prop<&TMenuItem::Checked, &TMenuItem::SetChecked>("Checked", TypeInfo_Boolean).Default(false);
  b.Prop<&TMenuItem::Default, &TMenuItem::SetDefault>("Default", TypeInfo_Boolean).Default(false);
  b.Prop<&TMenuItem::Enabled, &TMenuItem::SetEnabled>("Enabled", TypeInfo_Boolean).Default(true);
  b.Prop<&TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex>("GroupIndex", TypeInfo_Byte).Default(0);
  b.Prop<&TMenuItem::HelpContext, &TMenuItem::SetHelpContext>("HelpContext", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TMenuItem::Hint, &TMenuItem::SetHint>("Hint", TypeInfo_String);
  b.Prop<&TMenuItem::ImageIndex, &TMenuItem::SetImageIndex>("ImageIndex", TypeInfo_TImageIndex)
      .Default(-1);
  b.Prop<&TMenuItem::RadioItem, &TMenuItem::SetRadioItem>("RadioItem", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>("ShortCut", TypeInfo_TShortCut).Default(0);
  b.Prop<&TMenuItem::Visible, &TMenuItem::SetVisible>("Visible", TypeInfo_Boolean).Default(true);
  b.Prop<&TMenuItem::OnAdvancedDrawItem, &TMenuItem::OnAdvancedDrawItem>(
      "OnAdvancedDrawItem", TypeInfo_TAdvancedMenuDrawItemEvent);
  b.Prop<&TMenuItem::OnClick, &TMenuItem::OnClick>("OnClick", TypeInfo_TNotifyEvent);
  b.Prop<&TMenuItem::OnDrawItem, &TMenuItem::OnDrawItem>("OnDrawItem", TypeInfo_TMenuDrawItemEvent);
  b.Prop<&TMenuItem::OnMeasureItem, &TMenuItem::OnMeasureItem>("OnMeasureItem",
                                                               TypeInfo_TMenuMeasureItemEvent);
}
IMPLEMENT_CLASS(TMenu) {}
// The main and popup menus each publish the TMenu properties themselves, along with their own.
IMPLEMENT_CLASS(TMainMenu) {
  b.Prop<&TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge>("AutoMerge", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TMenu::BiDiMode, &TMenu::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode)
      .Default(bdLeftToRight);
  b.Prop<&TMenu::Images, &TMenu::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TMenu::OwnerDraw, &TMenu::SetOwnerDraw>("OwnerDraw", TypeInfo_Boolean).Default(false);
  b.Prop<&TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean)
      .Default(true);
}
IMPLEMENT_CLASS(TPopupMenu) {
  b.Prop<&TPopupMenu::Alignment, &TPopupMenu::SetAlignment>("Alignment", TypeInfo_TPopupAlignment)
      .Default(paLeft);
  b.Prop<&TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>("AutoPopup", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TMenu::BiDiMode, &TMenu::SetBiDiMode>("BiDiMode", TypeInfo_TBiDiMode)
      .Default(bdLeftToRight);
  b.Prop<&TMenu::Images, &TMenu::SetImages>("Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TMenu::OwnerDraw, &TMenu::SetOwnerDraw>("OwnerDraw", TypeInfo_Boolean).Default(false);
  b.Prop<&TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode>("ParentBiDiMode", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TPopupMenu::OnPopup, &TPopupMenu::OnPopup>("OnPopup", TypeInfo_TNotifyEvent);
}

// A doubled "&&" becomes one "&" and a single "&" is dropped: "Save &As && Close" gives "Save As &
// Close". A trailing lone "&" is dropped too.
String StripHotkey(const String& caption) {
  String r;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        r += '&';
        ++i;
      }
      continue;
    }
    r += caption[i];
  }
  return r;
}

// ---- TMenuActionLink ---------------------------------------------------------------------------
TMenuActionLink::TMenuActionLink(TMenuItem* client) : TBasicActionLink(client), FItem(client) {}
// The new value reaches the item only while the item's value equals the action's value as read
// here, so an item value that differs from the action's is kept. Every setter of this link follows
// the same rule.
void TMenuActionLink::SetCaption(const String& v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->Caption() == a->GetCaption())
    FItem->SetCaption(v);
}
void TMenuActionLink::SetChecked(bool v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->Checked() == a->GetChecked())
    FItem->SetChecked(v);
}
void TMenuActionLink::SetEnabled(bool v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->Enabled() == a->GetEnabled())
    FItem->SetEnabled(v);
}
void TMenuActionLink::SetHint(const String& v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->Hint() == a->GetHint())
    FItem->SetHint(v);
}
void TMenuActionLink::SetImageIndex(Integer v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction);
      a && FItem->ImageIndex() == a->GetImageIndex())
    FItem->SetImageIndex(v);
}
void TMenuActionLink::SetShortCut(TShortCut v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->ShortCut() == a->GetShortCut())
    FItem->SetShortCut(v);
}
void TMenuActionLink::SetVisible(bool v) {
  if (auto* a = dynamic_cast<TCustomAction*>(FAction); a && FItem->Visible() == a->GetVisible())
    FItem->SetVisible(v);
}
// OnClick is replaced only while it still points to the action's current OnExecute method.
void TMenuActionLink::SetOnExecute(const TNotifyEvent& v) {
  if (FAction && FItem->OnClick.Method() == FAction->OnExecute.Method()) FItem->OnClick = v;
}

// ---- TMenuItem ---------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Each child has its parent pointer cleared before it is deleted, so its destructor does not call
// Remove on this item while the loop is shrinking FItems itself.
TMenuItem::~TMenuItem() {
  Destroying();
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) {
    TMenuItem* c = FItems.back();
    FItems.pop_back();
    c->FParent = nullptr;
    delete c;
  }
  if (FActionLink) FActionLink->SetAction(nullptr);
}

TMenuItem* TMenuItem::Items(Integer index) const {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[index];
}

// An item that already has a parent throws instead of joining a second tree. The index is clamped,
// so Insert(99, item) on 3 children appends at 3.
void TMenuItem::Insert(Integer index, TMenuItem* item) {
  if (item->FParent) throw EMenuError("Menu inserted twice");
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  Changed(true);
}

void TMenuItem::Add(TMenuItem* item) {
  Insert(Count(), item);
}

// Only detaches the item; the caller becomes responsible for freeing it.
void TMenuItem::Delete(Integer index) {
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
  Changed(true);
}

void TMenuItem::Remove(TMenuItem* item) {
  Integer i = IndexOf(item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(i);
}

// Each delete runs the child's destructor, which removes the child from this item's FItems; that
// removal is what lets the loop advance.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

Integer TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// Captions are compared without hotkey marks and ignoring case, so "file" finds "&File". The first
// match wins.
TMenuItem* TMenuItem::Find(const String& caption) const {
  String wanted = StripHotkey(caption);
  for (TMenuItem* i : FItems)
    if (SameText(StripHotkey(i->FCaption), wanted)) return i;
  return nullptr;
}

// Only the root item created by TMenu has FMenu set, so a detached tree yields null and Changed
// then does nothing.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

Integer TMenuItem::MenuIndex() const {
  return FParent ? FParent->IndexOf(this) : -1;
}

// The item is taken out before the clamp, which therefore uses the smaller count: moving the first
// of 4 items to 10 erases it, clamps to 3 and appends it at the end.
void TMenuItem::SetMenuIndex(Integer v) {
  if (!FParent) return;
  TMenuItem* p = FParent;
  Integer cur = MenuIndex();
  if (cur == v) return;
  p->FItems.erase(p->FItems.begin() + cur);
  v = std::clamp(v, 0, p->Count());
  p->FItems.insert(p->FItems.begin() + v, this);
  p->Changed(true);
}

// rebuild is true for changes to structure, text, shortcut or image, and false for state flags
// such as Checked, Enabled and Default.
void TMenuItem::Changed(bool rebuild) {
  if (TMenu* m = GetParentMenu()) m->MenuChanged(this, rebuild);
}

void TMenuItem::SetCaption(const String& v) {
  if (FCaption == v) return;
  FCaption = v;
  Changed(true);
}

// Unchecks the checked radio siblings of the same group by writing their fields directly, without
// a Changed call for each sibling.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent || !FRadioItem) return;
  for (TMenuItem* s : FParent->FItems)
    if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex && s->FChecked) {
      s->FChecked = false;
    }
}

// Only turning an item on affects its siblings; turning it off leaves the group with no checked
// item.
void TMenuItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  if (v) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Changed(false);
}

void TMenuItem::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Changed(true);
}

// Clears the flag on every sibling first, so at most one child of a parent is the default.
void TMenuItem::SetDefault(bool v) {
  if (FDefault == v) return;
  if (v && FParent)
    for (TMenuItem* s : FParent->FItems) s->FDefault = false;
  FDefault = v;
  Changed(false);
}

// A checked item that becomes a radio item, or that moves to another group, unchecks the other
// checked radio items of its group.
void TMenuItem::SetRadioItem(bool v) {
  if (FRadioItem == v) return;
  FRadioItem = v;
  if (FChecked) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::SetGroupIndex(Byte v) {
  if (FGroupIndex == v) return;
  FGroupIndex = v;
  if (FChecked) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (FShortCut == v) return;
  FShortCut = v;
  Changed(true);
}

void TMenuItem::SetImageIndex(Integer v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  Changed(true);
}

// The getter creates an empty bitmap on demand, so merely reading Bitmap allocates one.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

// Null frees the bitmap; any other bitmap is copied into the item's own one.
void TMenuItem::SetBitmap(TBitmap* v) {
  if (!v) {
    FBitmap.reset();
  } else {
    Bitmap()->Assign(v);
  }
  Changed(true);
}

TBasicAction* TMenuItem::Action() const {
  return FActionLink ? FActionLink->Action() : nullptr;
}

// Null drops the link. Otherwise the link is created once and a free notification is registered,
// so Notification drops the link when the action is freed. While loading, each value is taken from
// the action only if the item still holds its default (empty caption, enabled, unchecked, image
// index below 0, no shortcut, visible, empty hint, no OnClick), so streamed values win. Outside
// loading all values are taken. Fields are set directly, followed by a single Changed(true).
void TMenuItem::SetAction(TBasicAction* v) {
  if (!v) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(v);
  v->FreeNotification(this);
  if (auto* a = dynamic_cast<TCustomAction*>(v)) {
    bool loading = IsLoading();
    if (!loading || FCaption.empty()) FCaption = a->GetCaption();
    if (!loading || FEnabled) FEnabled = a->GetEnabled();
    if (!loading || !FChecked) FChecked = a->GetChecked();
    if (!loading || FImageIndex < 0) FImageIndex = a->GetImageIndex();
    if (!loading || FShortCut == 0) FShortCut = a->GetShortCut();
    if (!loading || FVisible) FVisible = a->GetVisible();
    if (!loading || FHint.empty()) FHint = a->GetHint();
    if (!loading || !OnClick.Assigned()) OnClick = a->OnExecute;
  }
  Changed(true);
}

// Returns the character after the first single "&", with ASCII letters upper-cased: "E&xit" gives
// 'X'. "&&" pairs are skipped, and a final "&" is never examined, so "A&&B" gives 0.
char16_t TMenuItem::Accelerator() const {
  for (std::size_t i = 0; i + 1 < FCaption.size(); ++i) {
    if (FCaption[i] != '&') continue;
    if (FCaption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(FCaption[i + 1]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    return c;
  }
  return 0;
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // AutoCheck toggles the item, but a checked radio item stays checked.
  if (FAutoCheck && !(FRadioItem && FChecked)) SetChecked(!FChecked);
  // When OnClick is the action's own OnExecute, the action is executed through the link rather
  // than by calling the handler directly. An item with neither its own OnClick nor that match
  // still executes its action.
  if (FActionLink && FActionLink->Action() &&
      OnClick.Method() == FActionLink->Action()->OnExecute.Method()) {
    FActionLink->Execute(this);
    return;
  }
  if (OnClick.Assigned()) {
    OnClick(this);
    return;
  }
  if (FActionLink) FActionLink->Execute(this);
}

// Depth first, in item order. A hidden item is skipped together with its whole sub-tree, and
// shortcut 0 never matches.
TMenuItem* TMenuItem::FindItemByShortCut(TShortCut sc) {
  for (TMenuItem* i : FItems) {
    if (!i->FVisible) continue;
    if (i->FShortCut == sc && sc != 0) return i;
    if (TMenuItem* r = i->FindItemByShortCut(sc)) return r;
  }
  return nullptr;
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
  // Iterates a copy of the children because an action update may add or remove items.
  for (TMenuItem* i : std::vector<TMenuItem*>(FItems)) i->InitiateAction();
}

// Top-level items report the menu, since the root item is not streamed; deeper items report their
// parent item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

// Detaches first, then appends at the end of the menu's root or of the given item. Any other
// component leaves the item detached.
void TMenuItem::SetParentComponent(TComponent* value) {
  if (FParent) FParent->Remove(this);
  if (auto* m = dynamic_cast<TMenu*>(value)) {
    m->Items()->Add(this);
  } else if (auto* i = dynamic_cast<TMenuItem*>(value)) {
    i->Add(this);
  }
}

void TMenuItem::ReadState(TReader& reader) {
  TComponent* p = reader.Parent();
  // Attaches the item to the reader's parent before its properties are read, so during loading
  // GetParentMenu and Changed can already reach the menu.
  if (p && p != this && GetParentComponent() != p) SetParentComponent(p);
  TComponent::ReadState(reader);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only children owned by the streaming root are reported as its children.
  for (TMenuItem* i : FItems)
    if (i->Owner() == root) proc(i);
}

void TMenuItem::SetChildOrder(TComponent* child, Integer order) {
  if (auto* i = dynamic_cast<TMenuItem*>(child)) i->SetMenuIndex(order);
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && FActionLink && component == FActionLink->Action())
    FActionLink.reset();
}

// ---- TMenu
// ----------------------------------------------------------------------------------------------
TMenu::TMenu(TComponent* owner) : TComponent(owner) {
  // FMenu marks this item as the root that GetParentMenu stops at.
  FItems = std::make_unique<TMenuItem>(this);
  FItems->FMenu = this;
  FItems->SetSubComponent(true);
  // The root item is not one of the owner's streamed components.
  RemoveComponent(FItems.get());
}

// The menu is marked as destroying before its item tree is freed; TMainMenu::MenuChanged checks
// that state and stops before reaching the form.
TMenu::~TMenu() {
  Destroying();
  FItems.reset();
}

TCustomImageList* TMenu::Images() const {
  return static_cast<TCustomImageList*>(FImages);
}

// The free notification moves from the old list to the new one, so Notification clears the pointer
// if the list is freed.
void TMenu::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (v) v->FreeNotification(this);
  MenuChanged(nullptr, true);
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut sc) {
  return FItems->FindItemByShortCut(sc);
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
  TShortCut sc = ShortCut(key, shift);
  // Keys that do not form a shortcut are not handled. A true result means the key was consumed.
  if (sc == 0) return false;
  TMenuItem* item = FindItemByShortCut(sc);
  if (!item) return false;
  // A disabled item still swallows its shortcut (after its action updated).
  item->InitiateAction();
  if (!item->Enabled()) return true;
  item->Click();
  return true;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) {
  FItems->GetChildren(proc, root);
}

void TMenu::SetChildOrder(TComponent* child, Integer order) {
  FItems->SetChildOrder(child, order);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    MenuChanged(nullptr, true);
  }
}

// Only counts changes; TMainMenu adds the notification of its form.
void TMenu::MenuChanged(TMenuItem*, bool) {
  ++FChangeCount;
}

void TMainMenu::MenuChanged(TMenuItem* source, bool rebuild) {
  TMenu::MenuChanged(source, rebuild);
  // While loading or destroying, the form is not told about changes.
  if (IsLoading() || IsDestroying()) return;
  if (TCustomForm* f = Form()) f->MenuChanged();
}

// Searches the screen's forms in order and returns the first whose Menu is this menu.
TCustomForm* TMainMenu::Form() const {
  for (Integer i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Menu() == this) return Screen->Forms(i);
  return nullptr;
}

// ---- TPopupMenu
// ------------------------------------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

// The order is: record the point, fire OnPopup, update the actions, then choose. Handlers and
// actions can therefore change the items before one is picked.
void TPopupMenu::Popup(Integer x, Integer y) {
  FPopupPoint = {x, y};
  OnPopup(this);
  FItems->InitiateAction();
  TMenuItem* chosen = nullptr;
  TModalAnswer answer;
  if (ModalSeam::Take("PopupMenu", Name(), answer)) {
    // An empty queued answer means the menu was dismissed and nothing is clicked.
    if (!answer.MenuItem.empty()) {
      // "File/Open" walks sub-menus.
      TMenuItem* level = FItems.get();
      String rest = answer.MenuItem;
      while (level && !rest.empty()) {
        auto slash = rest.find('/');
        String part = rest.substr(0, slash);
        // Each segment is matched with Find, so "file/&open" also selects "File/Open". A segment
        // that matches nothing makes level null, and then nothing is chosen. A trailing slash, as
        // in "File/", chooses the "File" item itself.
        level = level->Find(part);
        rest = slash == String::npos ? String() : rest.substr(slash + 1);
      }
      chosen = level;
    }
  } else {
    // Without a queued answer, a headless or non-interactive run throws rather than blocking on a
    // real popup.
    if (ws::IsHeadless() || !ModalSeam::IsInteractive())
      throw EModalNotAnswered("No answer queued for the popup menu '" + Name() + "'");
    chosen = ws::TrackPopupMenu(this, x, y);
  }
  // A disabled choice is ignored.
  if (chosen && chosen->Enabled()) chosen->Click();
}

// Later calls do nothing.
void RegisterMenusClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TMenuItem::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass()});
}

// ---- Owner drawing ------------------------------------------------------------------------------
bool TMenuItem::IsOwnerDrawn() const {
  // True only for items attached to a menu whose OwnerDraw is on.
  TMenu* m = GetParentMenu();
  return m && m->OwnerDraw();
}

// The standard size: the caption and shortcut with room for a check mark
// and image on the left; separators are half as high.
void TMenuItem::MeasureItem(TCanvas* canvas, Integer& width, Integer& height) {
  if (IsLine()) {
    width = 10;
    height = 9;
  } else {
    String text = StripHotkey(FCaption);
    if (FShortCut) text += "    " + ShortCutToText(FShortCut);
    // An empty caption is measured as "W", so the item still gets a text height.
    TSize ext = canvas->TextExtent(text.empty() ? String("W") : text);
    // For a caption and shortcut text 60 pixels wide, the width is 60 + 16 + 12 = 88. The height
    // is the text height plus 6, but at least 19.
    width = ext.cx + 16 + 12;
    height = std::max<Integer>(ext.cy + 6, 19);
  }
  // The handler receives the standard size by reference and may change both values.
  OnMeasureItem(this, canvas, width, height);
}

void TMenuItem::DrawItem(TCanvas* canvas, TRect rect, TMenuOwnerDrawState state) {
  // An advanced handler takes precedence over the simple one, which receives only the selected
  // flag. The default drawing runs only when neither is set.
  if (OnAdvancedDrawItem.Assigned()) {
    OnAdvancedDrawItem(this, canvas, rect, state);
  } else if (OnDrawItem.Assigned()) {
    OnDrawItem(this, canvas, rect, state.Contains(odMenuSelected));
  } else {
    DefaultDrawItem(canvas, rect, state);
  }
}

void TMenuItem::DefaultDrawItem(TCanvas* canvas, TRect rect, TMenuOwnerDrawState state) {
  bool selected = state.Contains(odMenuSelected);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
  canvas->FillRect(rect);
  if (IsLine()) {
    // A separator draws a shadow line above a highlight line at mid-height: for a rect from Top 0
    // and 9 high, the lines are at y 3 and 4.
    Integer y = rect.Top + rect.Height() / 2;
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->MoveTo(rect.Left, y - 1);
    canvas->LineTo(rect.Right, y - 1);
    canvas->Pen()->SetColor(clBtnHighlight);
    canvas->MoveTo(rect.Left, y);
    canvas->LineTo(rect.Right, y);
    return;
  }
  // A clear brush lets the text show the background fill drawn above.
  canvas->Brush()->SetStyle(bsClear);
  // Disabled takes precedence over selected when the text colour is chosen.
  canvas->Font()->SetColor(state.Contains(odMenuDisabled) ? clGrayText
                           : selected                     ? clHighlightText
                                                          : clMenuText);
  if (state.Contains(odMenuChecked))
    canvas->TextOut(rect.Left + 3, rect.Top + 2, FRadioItem ? "\u25CF" : "\u2713");
  TRect textRect{rect.Left + 16, rect.Top, rect.Right - 4, rect.Bottom};
  // The caption is drawn without DT_NOPREFIX, so its "&" marks are treated as hotkey prefixes. The
  // shortcut text uses DT_NOPREFIX and is drawn as is.
  canvas->DrawText(FCaption, textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (FShortCut) {
    TRect scRect = textRect;
    // The shortcut shares the caption's rectangle but is right-aligned, so it ends 4 pixels from
    // the right edge.
    canvas->DrawText(ShortCutToText(FShortCut), scRect,
                     DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  // Restores the solid brush that the clear text drawing replaced.
  canvas->Brush()->SetStyle(bsSolid);
}

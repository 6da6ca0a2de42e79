/*
 * Publishes the action and action-list classes and manages each list's ordered set of actions.
 * Every list adds itself to a process-wide registry on construction and removes itself on
 * destruction. Actions join and leave through AddAction and RemoveAction, and each membership,
 * order or image change fires OnChange. The list's OnExecute and OnUpdate get the first chance at
 * each action, and a suspended list reports every action as handled. IsShortCut dispatches a key
 * to the first action carrying that shortcut.
 */
#include "platform/ui/ActnList.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImgList.h"

DEFINE_TYPEINFO(TypeInfo_TActionListState,
                MakeEnumType("TActionListState", {"asNormal", "asSuspended", "asSuspendedEnabled"}))
DEFINE_TYPEINFO(TypeInfo_TActionEvent,
                MakeMethodType("TActionEvent",
                               {{0, "Action", "TBasicAction"}, {pfVar, "Handled", "Boolean"}}))

// An action's members in the platform's order (DisableIfNoHandler is not
// published).
IMPLEMENT_CLASS(TAction) {
  // The Default values tell the writer which stored values it may leave out.
  b.Prop<&TContainedAction::Category, &TContainedAction::SetCategory>("Category", TypeInfo_String);
  b.Prop<&TCustomAction::GetAutoCheck, &TCustomAction::SetAutoCheck>("AutoCheck", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomAction::GetCaption, &TCustomAction::SetCaption>("Caption", TypeInfo_TCaption);
  b.Prop<&TCustomAction::GetChecked, &TCustomAction::SetChecked>("Checked", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomAction::GetEnabled, &TCustomAction::SetEnabled>("Enabled", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomAction::GetGroupIndex, &TCustomAction::SetGroupIndex>("GroupIndex",
                                                                       TypeInfo_Integer)
      .Default(0);
  b.Prop<&TCustomAction::GetHelpContext, &TCustomAction::SetHelpContext>("HelpContext",
                                                                         TypeInfo_Integer)
      .Default(0);
  b.Prop<&TCustomAction::HelpKeyword, &TCustomAction::SetHelpKeyword>("HelpKeyword",
                                                                      TypeInfo_String);
  b.Prop<&TCustomAction::HelpType, &TCustomAction::SetHelpType>("HelpType", TypeInfo_THelpType)
      .Default(htKeyword);
  b.Prop<&TCustomAction::GetHint, &TCustomAction::SetHint>("Hint", TypeInfo_String);
  b.Prop<&TCustomAction::GetImageIndex, &TCustomAction::SetImageIndex>("ImageIndex",
                                                                       TypeInfo_TImageIndex)
      .Default(-1);
  b.Prop<&TCustomAction::GetShortCut, &TCustomAction::SetShortCut>("ShortCut", TypeInfo_TShortCut)
      .Default(0);
  // SecondaryShortCuts is stored only when IsSecondaryShortCutsStored says so.
  b.Prop<&TCustomAction::SecondaryShortCuts, &TCustomAction::SetSecondaryShortCuts>(
       "SecondaryShortCuts", ClassTypeInfo<TShortCutList>)
      .StoredBy<&TCustomAction::IsSecondaryShortCutsStored>();
  b.Prop<&TCustomAction::GetVisible, &TCustomAction::SetVisible>("Visible", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TBasicAction::OnExecute, &TBasicAction::OnExecute>("OnExecute", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomAction::OnHint, &TCustomAction::OnHint>("OnHint", TypeInfo_THintEvent);
  b.Prop<&TBasicAction::OnUpdate, &TBasicAction::OnUpdate>("OnUpdate", TypeInfo_TNotifyEvent);
}
// TCustomActionList publishes nothing; TActionList adds the published members.
IMPLEMENT_CLASS(TCustomActionList) {}
IMPLEMENT_CLASS(TActionList) {
  b.Prop<&TCustomActionList::Images, &TCustomActionList::SetImages>(
      "Images", ClassTypeInfo<TCustomImageList>);
  b.Prop<&TCustomActionList::State, &TCustomActionList::SetState>("State",
                                                                  TypeInfo_TActionListState)
      .Default(asNormal);
  b.Prop<&TCustomActionList::OnChange, &TCustomActionList::OnChange>("OnChange",
                                                                     TypeInfo_TNotifyEvent);
  b.Prop<&TCustomActionList::OnExecute, &TCustomActionList::OnExecute>("OnExecute",
                                                                       TypeInfo_TActionEvent);
  b.Prop<&TCustomActionList::OnUpdate, &TCustomActionList::OnUpdate>("OnUpdate",
                                                                     TypeInfo_TActionEvent);
}

namespace {
// The function-local static exists before the first list registers, whatever the order of static
// initialization.
std::vector<TCustomActionList*>& Lists() {
  static std::vector<TCustomActionList*> l;
  return l;
}
}  // namespace

const std::vector<TCustomActionList*>& AllActionLists() {
  return Lists();
}

TCustomActionList::TCustomActionList(TComponent* owner) : TComponent(owner) {
  Lists().push_back(this);
}

// The loop iterates over a copy because SetActionList(nullptr) reaches RemoveAction, which erases
// from FActions.
TCustomActionList::~TCustomActionList() {
  Destroying();
  auto& l = Lists();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) a->SetActionList(nullptr);
}

// A duplicate add is ignored, and an action in another list is taken out of it first.
// FreeNotification makes a destroyed action reach Notification, which removes it.
void TCustomActionList::AddAction(TContainedAction* action) {
  if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) return;
  if (action->ActionList() && action->ActionList() != this)
    action->ActionList()->RemoveAction(action);
  FActions.push_back(action);
  action->AttachToList(this);
  action->FreeNotification(this);
  Change();
}

void TCustomActionList::RemoveAction(TContainedAction* action) {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  if (it == FActions.end()) return;
  FActions.erase(it);
  action->AttachToList(nullptr);
  Change();
}

Integer TCustomActionList::IndexOfAction(const TContainedAction* action) const {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  return it == FActions.end() ? -1 : static_cast<Integer>(it - FActions.begin());
}

// The index is clamped after the erase. For example, with four actions, moving one to 10 clamps to
// 3, which is the end.
void TCustomActionList::MoveAction(TContainedAction* action, Integer newIndex) {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  if (it == FActions.end()) return;
  FActions.erase(it);
  newIndex = std::clamp(newIndex, 0, static_cast<Integer>(FActions.size()));
  FActions.insert(FActions.begin() + newIndex, action);
  Change();
}

TCustomImageList* TCustomActionList::Images() const {
  return static_cast<TCustomImageList*>(FImages);
}

// The free notification moves from the old image list to the new one, so a destroyed image list
// clears FImages.
void TCustomActionList::SetImages(TCustomImageList* v) {
  if (FImages == v) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (v) v->FreeNotification(this);
  Change();
}

// Entering asSuspendedEnabled enables every custom action. Leaving that state does not disable
// them again.
void TCustomActionList::SetState(TActionListState v) {
  if (FState == v) return;
  FState = v;
  if (v == asSuspendedEnabled) {
    for (TContainedAction* a : FActions)
      if (auto* c = dynamic_cast<TCustomAction*>(a)) c->SetEnabled(true);
  }
}

void TCustomActionList::Change() {
  OnChange(this);
}

// A suspended list returns true, so TContainedAction::Execute stops there and no handler runs.
// Otherwise the result is whatever OnExecute sets in handled.
bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  if (FState != asNormal) return true;
  OnExecute(action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  if (FState != asNormal) return true;
  OnUpdate(action, handled);
  return handled;
}

// A zero shortcut or a suspended list never matches. The first action with the shortcut, primary
// or secondary, decides alone. After Update, an enabled action runs and returns true, while a
// disabled one returns false without trying the rest. The loop uses a copy because Execute may
// change the list.
bool TCustomActionList::IsShortCut(Word key, TShiftState shift) {
  TShortCut sc = ShortCut(key, shift);
  if (sc == 0 || FState != asNormal) return false;
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* c = dynamic_cast<TCustomAction*>(a);
    if (!c) continue;
    bool match = c->GetShortCut() == sc || c->SecondaryShortCuts()->IndexOfShortCut(sc) >= 0;
    if (!match) continue;
    c->Update();
    if (c->GetEnabled()) {
      c->Execute();
      return true;
    }
    return false;
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) a->Update();
}

// Only actions owned by root are reported, which lets the writer store each action under the root
// that owns it.
void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TContainedAction* a : FActions)
    if (a->Owner() == root) proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* child, Integer order) {
  if (auto* a = dynamic_cast<TContainedAction*>(child)) MoveAction(a, order);
}

// Clears the image list pointer and drops any action of this list that is being destroyed.
void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  if (auto* a = dynamic_cast<TContainedAction*>(component)) RemoveAction(a);
}

// The flag makes repeated calls register the classes only once.
void RegisterActnListClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TAction::StaticClass(), TActionList::StaticClass()});
}

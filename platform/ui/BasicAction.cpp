/*
 * Connects actions to their clients and to action lists. A link registers itself with an action,
 * and the action pushes each property change to every registered link before storing it.
 * Destroying an action detaches every link without destroying it. TContainedAction belongs to at
 * most one TCustomActionList and tries a chain of handlers in Execute and Update. TCustomAction
 * adds the published state: enabled, checked with radio groups, caption and the rest.
 */
#include "platform/ui/BasicAction.h"

#include <algorithm>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"

DEFINE_TYPEINFO(TypeInfo_THintEvent, MakeMethodType("THintEvent", {{pfVar, "HintStr", "string"},
                                                                   {pfVar, "CanShow", "Boolean"}}))

IMPLEMENT_CLASS(TShortCutList) {}
IMPLEMENT_CLASS(TBasicActionLink) {}
IMPLEMENT_CLASS(TBasicAction) {
  b.Prop<&TBasicAction::OnExecute, &TBasicAction::OnExecute>("OnExecute", TypeInfo_TNotifyEvent);
  b.Prop<&TBasicAction::OnUpdate, &TBasicAction::OnUpdate>("OnUpdate", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TContainedAction) {}
IMPLEMENT_CLASS(TCustomAction) {}

// ---- TBasicActionLink ------------------------------------------------------------------------
TBasicActionLink::~TBasicActionLink() {
  // Unregisters so the action never calls back into a destroyed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* value) {
  if (FAction == value) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = value;
  if (FAction) FAction->RegisterChanges(this);
}

// The target is the action component only while Execute runs, and it is cleared on a throw too.
// FAction is checked again because executing may destroy the action, and the destructor sets the
// link's FAction to null.
bool TBasicActionLink::Execute(TComponent* target) {
  if (!FAction) return false;
  FAction->SetActionComponent(target);
  bool r;
  try {
    r = FAction->Execute();
  } catch (...) {
    if (FAction) FAction->SetActionComponent(nullptr);
    throw;
  }
  if (FAction) FAction->SetActionComponent(nullptr);
  return r;
}

bool TBasicActionLink::Update() {
  return FAction && FAction->Update();
}

// ---- TBasicAction
// ----------------------------------------------------------------------------------
TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

// Each link is popped before its Change runs, so a link that unregisters in Change finds nothing
// left to erase.
TBasicAction::~TBasicAction() {
  Destroying();
  // The clients forget the action (the client's own link object survives).
  while (!FClients.empty()) {
    TBasicActionLink* l = FClients.back();
    FClients.pop_back();
    l->FAction = nullptr;
    l->Change();
  }
}

// Registering the same link twice keeps one entry.
void TBasicAction::RegisterChanges(TBasicActionLink* link) {
  if (std::find(FClients.begin(), FClients.end(), link) == FClients.end()) FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), link), FClients.end());
}

void TBasicAction::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FActionComponent) FActionComponent = nullptr;
}

// Returns true only when OnExecute is assigned, which stops the chain in
// TContainedAction::Execute.
bool TBasicAction::Execute() {
  if (OnExecute.Assigned()) {
    OnExecute(this);
    return true;
  }
  return false;
}

bool TBasicAction::Update() {
  if (OnUpdate.Assigned()) {
    OnUpdate(this);
    return true;
  }
  return false;
}

void TBasicAction::Change() {
  // Iterates over a copy because a link's Change may register or unregister links.
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->Change();
}

// ---- TContainedAction
// --------------------------------------------------------------------------------
TContainedAction::~TContainedAction() {
  Destroying();
  if (FActionList) FActionList->RemoveAction(this);
}

// Null simply leaves the current list. AddAction would also take the action out of an old list
// itself.
void TContainedAction::SetActionList(TCustomActionList* list) {
  if (FActionList == list) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (list) list->AddAction(this);
}

void TContainedAction::SetCategory(const String& v) {
  if (FCategory == v) return;
  FCategory = v;
  Change();
}

Integer TContainedAction::Index() const {
  return FActionList ? FActionList->IndexOfAction(this) : -1;
}

void TContainedAction::SetIndex(Integer v) {
  if (FActionList) FActionList->MoveAction(this, v);
}

TComponent* TContainedAction::GetParentComponent() const {
  return FActionList;
}

void TContainedAction::SetParentComponent(TComponent* value) {
  if (auto* l = dynamic_cast<TCustomActionList*>(value)) SetActionList(l);
}

// While reading, the action joins the list the reader names as parent.
void TContainedAction::ReadState(TReader& reader) {
  TComponent::ReadState(reader);
  if (auto* l = dynamic_cast<TCustomActionList*>(reader.Parent())) SetActionList(l);
}

// The list's handlers first, then the application's, then OnExecute, then
// the focused control and the active form (the standard actions' targets).
bool TContainedAction::Execute() {
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  if (Application->ExecuteAction(this)) return true;
  if (TBasicAction::Execute()) return true;
  TCustomForm* f = Screen->ActiveForm();
  if (!f) f = Application->MainForm();
  // A form returning 1 from the message means one of its targets handled the action.
  return f && f->Perform(CM_ACTIONEXECUTE, 0, PtrToLParam(static_cast<TBasicAction*>(this))) == 1;
}

// Follows the same chain as Execute, with the update message.
bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  if (Application->UpdateAction(this)) return true;
  if (TBasicAction::Update()) return true;
  TCustomForm* f = Screen->ActiveForm();
  if (!f) f = Application->MainForm();
  return f && f->Perform(CM_ACTIONUPDATE, 0, PtrToLParam(static_cast<TBasicAction*>(this))) == 1;
}

// ---- TCustomAction
// -------------------------------------------------------------------------------------
TCustomAction::TCustomAction(TComponent* owner)
    : TContainedAction(owner), FSecondaryShortCuts(std::make_unique<TShortCutList>()) {}

TCustomAction::~TCustomAction() = default;

void TCustomAction::SetHelpKeyword(const String& v) {
  if (FHelpKeyword == v) return;
  FHelpKeyword = v;
  Change();
}

void TCustomAction::SetHelpType(THelpType v) {
  if (FHelpType == v) return;
  FHelpType = v;
  Change();
}

// canShow starts true, so the hint shows unless OnHint clears it.
bool TCustomAction::DoHint(String& hintStr) {
  bool canShow = true;
  OnHint(hintStr, canShow);
  return canShow;
}

// Returns the first matching index, or -1 when none matches.
Integer TShortCutList::IndexOfShortCut(TShortCut shortCut) const {
  for (Integer i = 0; i < Count(); ++i)
    if (ShortCuts(i) == shortCut) return i;
  return -1;
}

bool TCustomAction::Execute() {
  // The state is brought up to date first (a shortcut or a click may come
  // before the next idle update).
  Update();
  // A disabled action does not run and returns false.
  if (!FEnabled) return false;
  if (FAutoCheck) {
    // Radio groups cannot uncheck by clicking.
    if (!FChecked || FGroupIndex == 0) SetChecked(!FChecked);
  }
  bool r = TContainedAction::Execute();
  return r;
}

void TCustomAction::SetCaption(const String& v) {
  if (FCaption == v) return;
  // Links receive the new value before the field is stored. The loop iterates over a copy in case
  // a link unregisters itself.
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetCaption(v);
  FCaption = v;
  Change();
}

void TCustomAction::SetChecked(bool v) {
  // FChecking stops this action from recursing when a link or a group peer calls SetChecked on it
  // during the update. Each peer has its own flag.
  if (FChecked == v || FChecking) return;
  FChecking = true;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetChecked(v);
  FChecked = v;
  // Checking one action of a group unchecks the others of that list.
  if (v && FGroupIndex > 0 && ActionList()) {
    for (Integer i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* a = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (a && a != this && a->FGroupIndex == FGroupIndex) a->SetChecked(false);
    }
  }
  FChecking = false;
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (FEnabled == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetEnabled(v);
  FEnabled = v;
  Change();
}

void TCustomAction::SetHelpContext(Integer v) {
  if (FHelpContext == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetHelpContext(v);
  FHelpContext = v;
  Change();
}

void TCustomAction::SetHint(const String& v) {
  if (FHint == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetHint(v);
  FHint = v;
  Change();
}

void TCustomAction::SetImageIndex(Integer v) {
  if (FImageIndex == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetImageIndex(v);
  FImageIndex = v;
  Change();
}

void TCustomAction::SetShortCut(TShortCut v) {
  if (FShortCut == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetShortCut(v);
  FShortCut = v;
  Change();
}

void TCustomAction::SetVisible(bool v) {
  if (FVisible == v) return;
  for (TBasicActionLink* l : std::vector<TBasicActionLink*>(FClients)) l->SetVisible(v);
  FVisible = v;
  Change();
}

// Unlike the other setters, this does not call Change. A checked action moved into a positive
// group clears FChecked so SetChecked(true) passes its equality test and unchecks the action's
// peers in that group.
void TCustomAction::SetGroupIndex(Integer v) {
  FGroupIndex = v;
  if (FChecked && v > 0) {
    FChecked = false;
    SetChecked(true);
  }
}

// A shortcut runs the same path as any execution, including the Update first.
bool TCustomAction::HandleShortCut() {
  return Execute();
}

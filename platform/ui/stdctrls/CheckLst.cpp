/*
 * Keeps a record of check state, enabled flag and header flag for each item beside the inherited
 * list box items, and mirrors it into the native list window. FStates may be shorter than the item
 * count: getters read a missing record as unchecked, enabled and not a header, and setters grow it
 * to Count() before writing. Each change reaches the window through PushState, which does nothing
 * until the window exists; CreateWndFinished then pushes every item. The insert, delete and reset
 * hooks keep records aligned with item indexes, and Dispatch turns native check-change notices and
 * the space key into ToggleItem followed by ClickCheck.
 */
#include "platform/ui/stdctrls/CheckLst.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

IMPLEMENT_CLASS(TCustomCheckListBox) {}
IMPLEMENT_CLASS(TCheckListBox) {
  // The check event comes first, before the members the list box publishes.
  b.Prop<&TCustomCheckListBox::OnClickCheck, &TCustomCheckListBox::OnClickCheck>("OnClickCheck", TypeInfo_TNotifyEvent);
  Std(b, {"Align"});
  b.Prop<&TCustomCheckListBox::AllowGrayed, &TCustomCheckListBox::SetAllowGrayed>("AllowGrayed", TypeInfo_Boolean).Default(false);
  Std(b, {"Anchors"});
  b.Prop<&TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete>("AutoComplete", TypeInfo_Boolean).Default(true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  PubColor(b, clWindow);
  b.Prop<&TCustomListBox::Columns, &TCustomListBox::SetColumns>("Columns", TypeInfo_Integer).Default(0);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled"});
  b.Prop<&TCustomCheckListBox::Flat, &TCustomCheckListBox::SetFlat>("Flat", TypeInfo_Boolean).Default(true);
  Std(b, {"Font"});
  Bevels(b, {"ImeMode", "ImeName"});
  b.Prop<&TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight>("IntegralHeight", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight", TypeInfo_Integer);
  b.Prop<&TCustomListBox::Items, &TCustomListBox::SetItems>("Items", ClassTypeInfo<TStrings>);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
  b.Prop<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListBox::Style, &TCustomListBox::SetStyle>("Style", TypeInfo_TListBoxStyle).Default(lbStandard);
  Std(b, {"TabOrder"});
  b.Prop<&TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth>("TabWidth", TypeInfo_Integer).Default(0);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup"});
  b.Prop<&TCustomListBox::OnData, &TCustomListBox::OnData>("OnData", TypeInfo_TLBGetDataEvent);
  b.Prop<&TCustomListBox::OnDataFind, &TCustomListBox::OnDataFind>("OnDataFind", TypeInfo_TLBFindDataEvent);
  b.Prop<&TCustomListBox::OnDataObject, &TCustomListBox::OnDataObject>("OnDataObject", TypeInfo_TLBGetDataObjectEvent);
  Events(b, {"OnDblClick", "OnDragDrop", "OnDragOver"});
  b.Prop<&TCustomListBox::OnDrawItem, &TCustomListBox::OnDrawItem>("OnDrawItem", TypeInfo_TDrawItemEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  b.Prop<&TCustomListBox::OnMeasureItem, &TCustomListBox::OnMeasureItem>("OnMeasureItem", TypeInfo_TMeasureItemEvent);
  Events(b, {"OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

TCustomCheckListBox::TCustomCheckListBox(TComponent* owner) : TCustomListBox(owner) {}

void TCustomCheckListBox::CheckIndex(Integer index) const {
  // Valid indexes run from 0 to Count() - 1; with 3 items, index 3 or -1 throws an EListError
  // naming that index.
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TCheckBoxState TCustomCheckListBox::State(Integer index) const {
  CheckIndex(index);
  // A record past the end of FStates was never written, so it reads as the default, unchecked.
  return index < static_cast<Integer>(FStates.size()) ? FStates[index].State : cbUnchecked;
}

void TCustomCheckListBox::SetState(Integer index, TCheckBoxState v) {
  CheckIndex(index);
  // Sizing to Count() makes index valid, and new records take the TItemState defaults; an
  // unchanged state returns before the window is touched.
  FStates.resize(static_cast<std::size_t>(Count()));
  if (FStates[index].State == v) return;
  FStates[index].State = v;
  PushState(index);
}

bool TCustomCheckListBox::ItemEnabled(Integer index) const {
  CheckIndex(index);
  // A missing record counts as enabled, matching the TItemState default.
  return index >= static_cast<Integer>(FStates.size()) || FStates[index].Enabled;
}

void TCustomCheckListBox::SetItemEnabled(Integer index, bool v) {
  CheckIndex(index);
  FStates.resize(static_cast<std::size_t>(Count()));
  // This pushes even when the flag is unchanged, so the window's clickable state is rewritten each
  // time.
  FStates[index].Enabled = v;
  PushState(index);
}

bool TCustomCheckListBox::Header(Integer index) const {
  CheckIndex(index);
  return index < static_cast<Integer>(FStates.size()) && FStates[index].Header;
}

void TCustomCheckListBox::SetHeader(Integer index, bool v) {
  CheckIndex(index);
  FStates.resize(static_cast<std::size_t>(Count()));
  FStates[index].Header = v;
  PushState(index);
}

void TCustomCheckListBox::SetFlat(bool v) {
  FFlat = v;
  // Before the window exists only the field changes; CreateWndFinished applies FFlat later.
  if (FWindow) stdws::ListSetCheckable(FWindow, true, FFlat);
}

// An item is skipped, keeping its state, when allowDisabled is false and it is disabled, or when
// allowGrayed is false and it is grayed; each change goes through SetState and is pushed on its
// own.
void TCustomCheckListBox::CheckAll(TCheckBoxState state, bool allowGrayed, bool allowDisabled) {
  for (Integer i = 0; i < Count(); ++i) {
    if (!allowDisabled && !ItemEnabled(i)) continue;
    if (!allowGrayed && State(i) == cbGrayed) continue;
    SetState(i, state);
  }
}

void TCustomCheckListBox::ToggleItem(Integer index) {
  switch (State(index)) {
    // With AllowGrayed the cycle is unchecked, grayed, checked; without it, unchecked and checked
    // alternate.
    case cbUnchecked: SetState(index, FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(index, cbUnchecked); break;
    case cbGrayed: SetState(index, cbChecked); break;
  }
}

void TCustomCheckListBox::PushState(Integer index) {
  // The native box lets an item be clicked only when it is enabled and not a header.
  if (!FWindow || index >= static_cast<Integer>(FStates.size())) return;
  const TItemState& s = FStates[index];
  stdws::ListSetCheckState(FWindow, index, s.State, s.Enabled && !s.Header);
}

void TCustomCheckListBox::ItemInserted(Integer index, const String& s) {
  if (IsDestroying()) return;
  // Count() already includes the new item, so FStates is first set to the old count; e.g. 4 items
  // after the insert gives 3 records, then 4. The position is clamped to the end of the records.
  FStates.resize(static_cast<std::size_t>(Count() - 1));
  FStates.insert(FStates.begin() + std::min<std::size_t>(index, FStates.size()), TItemState{});
  inherited::ItemInserted(index, s);
  PushState(index);
}

void TCustomCheckListBox::ItemDeleted(Integer index) {
  if (IsDestroying()) return;
  // Only an existing record is erased; a shorter FStates already lacks it.
  if (index < static_cast<Integer>(FStates.size())) FStates.erase(FStates.begin() + index);
  inherited::ItemDeleted(index);
}

void TCustomCheckListBox::ItemsReset() {
  if (IsDestroying()) return;
  // A new list (or a sorted one) starts unchecked.
  FStates.assign(static_cast<std::size_t>(Count()), TItemState{});
  inherited::ItemsReset();
  for (Integer i = 0; i < Count(); ++i) PushState(i);
}

void TCustomCheckListBox::CreateWndFinished() {
  // Check boxes are switched on before any state is pushed, and FStates is sized so every item has
  // a record to push.
  stdws::EnsureNativeClasses();
  inherited::CreateWndFinished();
  stdws::ListSetCheckable(FWindow, true, FFlat);
  FStates.resize(static_cast<std::size_t>(Count()));
  for (Integer i = 0; i < Count(); ++i) PushState(i);
}

void TCustomCheckListBox::ClickCheck() { OnClickCheck(this); }

void TCustomCheckListBox::Dispatch(TMessage& m) {
  // The notice carries the item index in LParam and is ignored while FPushing is set; for a
  // disabled or header item the stored state is pushed back, undoing the native toggle, and
  // OnClickCheck is not fired.
  if (m.Msg == CN_COMMAND && NotifyCode(m) == LBN_CHECKCHANGE && !FPushing) {
    auto index = static_cast<Integer>(m.LParam);
    if (index >= 0 && index < Count()) {
      if (ItemEnabled(index) && !Header(index)) {
        ToggleItem(index);
        ClickCheck();
      } else {
        PushState(index);
      }
    }
    return;
  }
  // Space acts only at run time with a current item; it is consumed even when that item is
  // disabled or a header.
  if (m.Msg == WM_CHAR && m.WParam == ' ' && !IsDesigning() && ItemIndex() >= 0) {
    // Space toggles the current item.
    if (ItemEnabled(ItemIndex()) && !Header(ItemIndex())) {
      ToggleItem(ItemIndex());
      ClickCheck();
    }
    return;
  }
  inherited::Dispatch(m);
}

void RegisterCheckLstClasses() {
  // The static flag makes repeated calls register once; the StdCtrls classes are registered first.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterClasses({TCheckListBox::StaticClass()});
}

// Buttons, check boxes, radio buttons, scroll bars, group boxes and static
// texts of StdCtrls.
#include <algorithm>

#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// ---- Stored rules of action-linked members ----------------------------------------------------
namespace stdactionlink {
namespace {
// Yields null both when the control has no action and when its action is not a TCustomAction, so
// the stored rules below treat either case as "no linked action".
TCustomAction* ActionOf(const TControl* c) { return dynamic_cast<TCustomAction*>(c->Action()); }
}  // namespace
// Caption is written unless a custom action is linked and holds the same caption; a caption equal
// to the action's is left for the action to supply again on load.
bool CaptionStored(const TControl* c) {
  TCustomAction* a = ActionOf(c);
  return !a || c->Caption() != a->GetCaption();
}
// Same rule as CaptionStored, applied to Enabled; VisibleStored below applies it to Visible.
bool EnabledStored(const TControl* c) {
  TCustomAction* a = ActionOf(c);
  return !a || c->Enabled() != a->GetEnabled();
}
bool VisibleStored(const TControl* c) {
  TCustomAction* a = ActionOf(c);
  return !a || c->Visible() != a->GetVisible();
}
// Checks any TBasicAction, not only custom ones, and compares both halves of the method pointer:
// the handler is skipped only when it is the action's OnExecute bound to the same object.
bool OnClickStored(const TControl* c) {
  TBasicAction* a = c->Action();
  return !a || c->OnClick.Method().Code != a->OnExecute.Method().Code ||
         c->OnClick.Method().Data != a->OnExecute.Method().Data;
}
// True only when a custom action is linked and its Checked equals the given value; IsCheckedStored
// negates this, so a linked action with a different Checked still lets the control's value be
// written.
bool CheckedLinked(const TControl* c, bool checked) {
  TCustomAction* a = ActionOf(c);
  return a && a->GetChecked() == checked;
}
// Anchors are written when they differ from the set the current Align implies; for example alTop
// implies left, top and right. Any Align not listed compares against AnchorsDefault.
bool AnchorsStored(const TControl* c) {
  TAnchors byAlign = AnchorsDefault;
  switch (c->Align()) {
    case alTop: byAlign = TAnchors{akLeft, akTop, akRight}; break;
    case alBottom: byAlign = TAnchors{akLeft, akRight, akBottom}; break;
    case alLeft: byAlign = TAnchors{akLeft, akTop, akBottom}; break;
    case alRight: byAlign = TAnchors{akRight, akTop, akBottom}; break;
    case alClient: byAlign = TAnchors{akLeft, akTop, akRight, akBottom}; break;
    default: break;
  }
  return c->Anchors() != byAlign;
}
// The reader and writer lambdas capture isControl by reference, so the caller's flag must stay
// alive for as long as the filer may call them.
void DefineIsControl(TFiler* filer, bool& isControl) {
  filer->DefineProperty(
      "IsControl", [&isControl](TReader& r) { isControl = r.ReadBoolean(); },
      [&isControl](TWriter& w) { w.WriteBoolean(isControl); }, isControl);
}
}  // namespace stdactionlink

// ---- Published members ------------------------------------------------------------------------------
namespace {
// Shared by TButton and TCheckBox; TRadioButton uses its own list, which also has OnDblClick.
const std::initializer_list<const char*> kButtonEvents = {
    "OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
    "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"};
}  // namespace

// TButtonControl publishes nothing itself; each descendant lists its members.
IMPLEMENT_CLASS(TButtonControl) {}

// The members of TButton, shared with TBitBtn (which adds its own after them).
template <class T>
void DescribeButton(TClassBuilder<T>& b) {
  // Members are registered in alphabetical order of name, with shared ones from Std interleaved
  // with those declared here.
  Std(b, {"Action", "Anchors", "BiDiMode"});
  b.template Prop<&TButton::Cancel, &TButton::SetCancel>("Cancel", TypeInfo_Boolean).Default(false);
  Std(b, {"Caption", "Constraints"});
  b.template Prop<&TButton::Default, &TButton::SetDefault>("Default", TypeInfo_Boolean).Default(false);
  // DoubleBuffered has no fixed default; IsDoubleBufferedStored alone decides whether it is
  // written.
  b.template Prop<&TButtonControl::DoubleBuffered, &TButtonControl::SetDoubleBuffered>("DoubleBuffered", TypeInfo_Boolean)
      .template StoredBy<&TButtonControl::IsDoubleBufferedStored>();
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  b.template Prop<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult", TypeInfo_TModalResult).Default(0);
  Std(b, {"ParentBiDiMode"});
  b.template Prop<&TButtonControl::ParentDoubleBuffered, &TButtonControl::SetParentDoubleBuffered>("ParentDoubleBuffered", TypeInfo_Boolean)
      .Default(true);
  Std(b, {"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  // The default given here matches the constructor, which sets FTabStop to true for buttons.
  PubTabStop(b, true);
  Std(b, {"Visible"});
  b.template Prop<&TButtonControl::WordWrap, &TButtonControl::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  Events(b, kButtonEvents);
}
// Explicit instantiation emits DescribeButton<TButton> in this translation unit so it can be
// linked from elsewhere.
template void DescribeButton<TButton>(TClassBuilder<TButton>&);

IMPLEMENT_CLASS(TButton) { DescribeButton(b); }

IMPLEMENT_CLASS(TCustomCheckBox) {}
IMPLEMENT_CLASS(TCheckBox) {
  Std(b, {"Action"});
  // The default taRightJustify puts the text to the right of the box; only taLeftJustify makes
  // CreateWndFinished ask for left text.
  b.Prop<&TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment>("Alignment", TypeInfo_TLeftRight).Default(taRightJustify);
  b.Prop<&TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed>("AllowGrayed", TypeInfo_Boolean).Default(false);
  Std(b, {"Anchors", "BiDiMode", "Caption"});
  // Checked is skipped when it is false, and when a linked action would restore the same value.
  b.Prop<&TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked>("Checked", TypeInfo_Boolean)
      .StoredBy<&TCustomCheckBox::IsCheckedStored>()
      .Default(false);
  PubColor(b, clNone);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font", "ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
  b.Prop<&TCustomCheckBox::State, &TCustomCheckBox::SetState>("State", TypeInfo_TCheckBoxState).Default(cbUnchecked);
  Std(b, {"TabOrder"});
  PubTabStop(b, true);
  Std(b, {"Visible"});
  b.Prop<&TButtonControl::WordWrap, &TButtonControl::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  Events(b, kButtonEvents);
}

IMPLEMENT_CLASS(TRadioButton) {
  Std(b, {"Action"});
  b.Prop<&TRadioButton::Alignment, &TRadioButton::SetAlignment>("Alignment", TypeInfo_TLeftRight).Default(taRightJustify);
  Std(b, {"Anchors", "BiDiMode", "Caption"});
  b.Prop<&TRadioButton::Checked, &TRadioButton::SetChecked>("Checked", TypeInfo_Boolean)
      .StoredBy<&TRadioButton::IsCheckedStored>()
      .Default(false);
  PubColor(b, clNone);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font", "ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  // Radio buttons start without a tab stop; SetChecked then makes TabStop follow Checked.
  PubTabStop(b, false);
  Std(b, {"Visible"});
  b.Prop<&TButtonControl::WordWrap, &TButtonControl::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
             "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
             "OnMouseUp", "OnStartDrag"});
}

IMPLEMENT_CLASS(TScrollBar) {
  Std(b, {"Align", "Anchors", "BiDiMode", "Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled"});
  // Default horizontal Kind matches the constructor's 121 by 17 bounds.
  b.Prop<&TScrollBar::Kind, &TScrollBar::SetKind>("Kind", TypeInfo_TScrollBarKind).Default(sbHorizontal);
  b.Prop<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>("LargeChange", TypeInfo_Integer).Default(1);
  b.Prop<&TScrollBar::Max, &TScrollBar::SetMax>("Max", TypeInfo_Integer).Default(100);
  b.Prop<&TScrollBar::Min, &TScrollBar::SetMin>("Min", TypeInfo_Integer).Default(0);
  // PageSize has no default: the platform always writes it.
  b.Prop<&TScrollBar::PageSize, &TScrollBar::SetPageSize>("PageSize", TypeInfo_Integer);
  Std(b, {"ParentBiDiMode", "ParentCtl3D", "ParentShowHint", "PopupMenu"});
  b.Prop<&TScrollBar::Position, &TScrollBar::SetPosition>("Position", TypeInfo_Integer).Default(0);
  Std(b, {"ShowHint"});
  b.Prop<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>("SmallChange", TypeInfo_Integer).Default(1);
  Std(b, {"TabOrder"});
  PubTabStop(b, true);
  Std(b, {"Visible"});
  // The event member serves as both read and write access; OnChange and OnScroll sit among the
  // shared events to keep the alphabetical order.
  b.Prop<&TScrollBar::OnChange, &TScrollBar::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  Events(b, {"OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
             "OnKeyPress", "OnKeyUp"});
  b.Prop<&TScrollBar::OnScroll, &TScrollBar::OnScroll>("OnScroll", TypeInfo_TScrollEvent);
  Events(b, {"OnStartDrag"});
}

IMPLEMENT_CLASS(TCustomGroupBox) {}
IMPLEMENT_CLASS(TGroupBox) {
  Std(b, {"Align", "Anchors", "BiDiMode", "Caption"});
  PubColor(b, clNone);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DockSite", "DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  // Default true matches the constructor's FParentBackground = true.
  PubParentBackground(b, true);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder"});
  PubTabStop(b, false);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
             "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

IMPLEMENT_CLASS(TCustomStaticText) {}
IMPLEMENT_CLASS(TStaticText) {
  Std(b, {"Align"});
  b.Prop<&TCustomStaticText::Alignment, &TCustomStaticText::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  Std(b, {"Anchors"});
  PubAutoSize(b, true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomStaticText::BorderStyle, &TCustomStaticText::SetBorderStyle>("BorderStyle", TypeInfo_TStaticBorderStyle).Default(sbsNone);
  Std(b, {"Caption"});
  PubColor(b, clNone);
  Std(b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"});
  // FocusControl has no default; it refers to another windowed control and is cleared by
  // Notification when that control is removed.
  b.Prop<&TCustomStaticText::FocusControl, &TCustomStaticText::SetFocusControl>("FocusControl", ClassTypeInfo<TWinControl>);
  Std(b, {"Font", "ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomStaticText::ShowAccelChar, &TCustomStaticText::SetShowAccelChar>("ShowAccelChar", TypeInfo_Boolean).Default(true);
  Std(b, {"ShowHint", "TabOrder"});
  PubTabStop(b, false);
  b.Prop<&TCustomStaticText::Transparent, &TCustomStaticText::SetTransparent>("Transparent", TypeInfo_Boolean).Default(true);
  Std(b, {"Visible"});
  Events(b, kGraphicEvents);
}

// ---- TButtonControl -------------------------------------------------------------------------------------
TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  // Assignment replaces whatever style flags TWinControl set rather than adding to them.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  FParentColor = true;
  // FColor is assigned directly, so the brush colour is set to match it by hand.
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

// Without a window only the field changes; CreateWndFinished applies the flag once the window
// exists.
void TButtonControl::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  if (FWindow) stdws::ButtonSetWordWrap(FWindow, v);
}

// Runs after each window creation, so a flag set earlier reaches the new window; false needs no
// call.
void TButtonControl::CreateWndFinished() {
  inherited::CreateWndFinished();
  if (FWordWrap) stdws::ButtonSetWordWrap(FWindow, true);
}

// ---- TButton -------------------------------------------------------------------------------------------------
TButton::TButton(TComponent* owner) : TButtonControl(owner) {
  FTabStop = true;
  // Default button size is 75 by 25 pixels.
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdButtonClass;
}

void TButton::CreateWndFinished() {
  inherited::CreateWndFinished();
  // Pushes FDefault whether true or false, since a new window knows only what is sent here.
  stdws::ButtonSetDefault(FWindow, FDefault);
}

void TButton::SetDefault(bool v) {
  if (FDefault == v) return;
  FDefault = v;
  if (FWindow) stdws::ButtonSetDefault(FWindow, v);
}

void TButton::Click() {
  // The form's modal result is set before the inherited Click runs, so a click handler can still
  // overwrite it; a ModalResult of 0 is written too. Without a parent form only Click runs.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  inherited::Click();
}

void TButton::PerformClick() {
  // Disabled buttons ignore PerformClick.
  if (Enabled()) Click();
}

void TButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // FClicksDisabled drops notifications raised while the control is pushing its own state to
      // the window.
      if (NotifyCode(m) == BN_CLICKED && !FClicksDisabled) Click();
      return;
    case CM_DIALOGKEY: {
      Word key = static_cast<Word>(m.WParam);
      // Enter goes to the focused button, or to the default button while
      // no other button has the focus; Escape to the cancel button.
      TCustomForm* form = GetParentForm(this);
      TWinControl* focused = form ? form->ActiveControl() : nullptr;
      // Recomputed on every dialog key: with an edit box focused, the Default button is active;
      // with another TButton focused, only that one is. With no form, focused is null and the
      // Default button is active.
      FActive = focused == this || (FDefault && !dynamic_cast<TButton*>(focused));
      bool hit = (key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel);
      // Alt plus Enter or Escape is not taken as a dialog key.
      if (hit && KeyDataToShiftState(m.LParam).Contains(ssAlt)) hit = false;
      // A hit on a button that cannot take focus falls through to the inherited handler, as a miss
      // does.
      if (hit && CanFocus()) {
        Click();
        m.Result = 1;
        return;
      }
      inherited::Dispatch(m);
      return;
    }
    case CM_DIALOGCHAR:
      // Unlike CM_DIALOGKEY, a miss here is not passed on to the inherited handler.
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        Click();
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TCustomCheckBox ---------------------------------------------------------------------------------------
TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  FTabStop = true;
  // Default check box size is 97 by 17 pixels.
  SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdCheckBoxClass;
}

void TCustomCheckBox::CreateWndFinished() {
  inherited::CreateWndFinished();
  stdws::ButtonSetLeftText(FWindow, FAlignment == taLeftJustify);
  // Sends the text side first, then the state together with whether grayed is allowed.
  stdws::ButtonSetState(FWindow, FState, FAllowGrayed);
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
  if (FAlignment == v) return;
  FAlignment = v;
  if (FWindow) stdws::ButtonSetLeftText(FWindow, v == taLeftJustify);
}

// No early return: the window is always updated. Turning AllowGrayed off converts a grayed state
// to unchecked through SetState, which fires Click.
void TCustomCheckBox::SetAllowGrayed(bool v) {
  FAllowGrayed = v;
  if (!v && FState == cbGrayed) SetState(cbUnchecked);
  if (FWindow) stdws::ButtonSetState(FWindow, FState, FAllowGrayed);
}

// The push to the window is bracketed by FClicksDisabled so any notification it raises is ignored;
// Click then fires once, unless SetState runs while the flag is already set.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (FState == v) return;
  FState = v;
  if (FWindow) {
    FClicksDisabled = true;
    stdws::ButtonSetState(FWindow, FState, FAllowGrayed);
    FClicksDisabled = false;
  }
  Invalidate();
  // The platform clicks a check box whose state changes, in code too.
  if (!FClicksDisabled) Click();
}

// Checked is stored unless a linked custom action already holds the same value.
bool TCustomCheckBox::IsCheckedStored() const { return !stdactionlink::CheckedLinked(this, Checked()); }

// Cycle with AllowGrayed: unchecked, grayed, checked, unchecked; without it, unchecked and checked
// alternate. Each step goes through SetState and so fires Click.
void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCustomCheckBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (NotifyCode(m) == BN_CLICKED && !FClicksDisabled) {
        // Toggle calls SetState, which fires Click, before the state is pushed back under the
        // guard.
        Toggle();
        // The window toggles by itself; the control's state is the one shown.
        if (FWindow) {
          FClicksDisabled = true;
          stdws::ButtonSetState(FWindow, FState, FAllowGrayed);
          FClicksDisabled = false;
        }
      }
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // Toggles only if focus actually arrived, yet the character is reported handled either
        // way.
        if (Focused()) Toggle();
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TRadioButton ------------------------------------------------------------------------------------------
TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdRadioButtonClass;
}

void TRadioButton::CreateWndFinished() {
  inherited::CreateWndFinished();
  stdws::ButtonSetLeftText(FWindow, FAlignment == taLeftJustify);
  // The state is sent as 0 or 1 and grayed is never allowed.
  stdws::ButtonSetState(FWindow, FChecked ? 1 : 0, false);
}

void TRadioButton::SetAlignment(TLeftRight v) {
  if (FAlignment == v) return;
  FAlignment = v;
  if (FWindow) stdws::ButtonSetLeftText(FWindow, v == taLeftJustify);
}

// Unchecking returns right after Invalidate, so unchecked siblings fire no Click and do not
// recurse further. The group is every TRadioButton sharing this parent.
void TRadioButton::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  SetTabStop(v);
  if (FWindow) {
    FClicksDisabled = true;
    stdws::ButtonSetState(FWindow, v ? 1 : 0, false);
    FClicksDisabled = false;
  }
  Invalidate();
  if (!v) return;
  if (TWinControl* p = Parent()) {
    for (Integer i = 0; i < p->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(p->Controls(i));
      if (sibling && sibling != this) sibling->SetChecked(false);
    }
  }
  // Click fires only when the button becomes checked, after all siblings are cleared.
  if (!FClicksDisabled) Click();
}

void TRadioButton::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (NotifyCode(m) == BN_CLICKED && !FClicksDisabled) {
        // Clicking a button that is already checked makes SetChecked return early, so no Click
        // fires; the state is still pushed back to the window afterward.
        SetChecked(true);
        if (FWindow) {
          FClicksDisabled = true;
          stdws::ButtonSetState(FWindow, FChecked ? 1 : 0, false);
          FClicksDisabled = false;
        }
      } else if (NotifyCode(m) == BN_DOUBLECLICKED) {
        // Double clicks are passed on without checking FClicksDisabled.
        DblClick();
      }
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // Unlike the check box, the button is checked even if focus did not move.
        SetChecked(true);
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TScrollBar -----------------------------------------------------------------------------------------------
TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  // Assignment replaces the inherited style flags.
  FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
  FTabStop = true;
  SetBounds(0, 0, 121, 17);
}

void TScrollBar::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdScrollBarClass;
}

// All eight values go to the window in one call; each setter uses it, and it does nothing while
// there is no window.
void TScrollBar::PushParams() {
  if (FWindow)
    stdws::ScrollBarSetParams(FWindow, FKind == sbVertical, FMin, FMax, FPosition, FPageSize, FSmallChange, FLargeChange);
}

void TScrollBar::CreateWndFinished() {
  inherited::CreateWndFinished();
  PushParams();
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (FKind == v) return;
  FKind = v;
  // The other direction swaps width and height (not while reading).
  if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
  PushParams();
}

// LargeChange and SmallChange take any value, with no range check and no early return.
void TScrollBar::SetLargeChange(Integer v) {
  FLargeChange = v;
  PushParams();
}

void TScrollBar::SetSmallChange(Integer v) {
  FSmallChange = v;
  PushParams();
}

void TScrollBar::SetPageSize(Integer v) {
  if (FPageSize == v) return;
  // Valid range is 0 to Max minus Min plus 1; with Min 0 and Max 100, 0 to 101. While loading, any
  // value is accepted.
  if (!IsLoading() && (v < 0 || v > FMax - FMin + 1)) throw EInvalidOperation("Scroll bar property out of range");
  FPageSize = v;
  // Pulls Position back so a full page fits: Max 100 and PageSize 10 allow at most 91, so 95
  // becomes 91. No Change fires for this.
  if (FPosition > FMax - std::max(FPageSize - 1, 0)) FPosition = FMax - std::max(FPageSize - 1, 0);
  PushParams();
}

void TScrollBar::SetParams(Integer position, Integer min, Integer max) {
  // Throws before changing anything. The page check compares max itself with FPageSize, not max
  // minus min plus 1.
  if (max < min || max < FPageSize) throw EInvalidOperation("Scroll bar property out of range");
  // Position is clamped to min and max only, without the page allowance: SetParams(150, 0, 100)
  // gives 100.
  if (position < min) position = min;
  if (position > max) position = max;
  bool changed = position != FPosition;
  FMin = min;
  FMax = max;
  FPosition = position;
  PushParams();
  // Change runs only after all three values are stored and pushed, and only when the position
  // moved.
  if (changed) Change();
}

void TScrollBar::Change() { OnChange(this); }

// pos is passed by reference, so the OnScroll handler can change the position before it is
// applied.
void TScrollBar::Scroll(TScrollCode code, Integer& pos) { OnScroll(this, code, pos); }

void TScrollBar::Dispatch(TMessage& m) {
  if (m.Msg == CN_COMMAND && NotifyCode(m) == SBN_SCROLL) {
    TScrollCode code;
    Integer track;
    SplitScrollNotify(m.LParam, code, track);
    Integer pos = FPosition;
    switch (code) {
      case scLineUp: pos -= FSmallChange; break;
      case scLineDown: pos += FSmallChange; break;
      case scPageUp: pos -= FLargeChange; break;
      case scPageDown: pos += FLargeChange; break;
      case scTop: pos = FMin; break;
      case scBottom: pos = FMax; break;
      case scPosition:
      case scTrack: pos = track; break;
      default: break;
    }
    // Upper bound is Max minus (PageSize minus 1), but never below Min. With Min 0, Max 100 and
    // PageSize 10, 98 becomes 91; PageSize 0 allows 100; with Max 5 and PageSize 10 only 0
    // remains.
    pos = std::clamp(pos, FMin, std::max(FMin, FMax - std::max(FPageSize - 1, 0)));
    // Codes not listed keep the current position but still pass through Scroll and SetPosition.
    Scroll(code, pos);
    SetPosition(pos);
    return;
  }
  inherited::Dispatch(m);
}

// ---- TCustomGroupBox ----------------------------------------------------------------------------------------
TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  // Assignment replaces the inherited flags; csAcceptsControls lets the box hold child controls.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                csReplicatable, csParentBackground};
  FParentBackground = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 185, 105);
}

TRect TCustomGroupBox::CaptionRect() {
  // An empty caption gives a zero-width rect at x 8.
  if (Caption().empty()) return Rect(8, 0, 8, 0);
  TSize s = MeasureText(Font(), StripAccelChars(Caption()));
  // Width is the text with accelerator markers removed plus 2 pixels: text 40 by 13 gives (8, 0,
  // 50, 13).
  return Rect(8, 0, 8 + s.cx + 2, s.cy);
}

void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  inherited::AdjustClientRect(rect);
  // Children start below one line of text, using the height of "0" as the line height.
  rect.Top += MeasureText(Font(), "0").cy;
  rect.Left += 1;
  rect.Top += 1;
  rect.Right -= 1;
  rect.Bottom -= 1;
  // With Ctl3D the etched frame takes a second pixel on each side. For (0, 0, 185, 105) and text
  // height 13 the result is (2, 15, 183, 103).
  if (Ctl3D()) {
    rect.Left += 1;
    rect.Top += 1;
    rect.Right -= 1;
    rect.Bottom -= 1;
  }
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  Integer h = c->TextHeight("0");
  // The frame top is half a text line down, less 1, so the caption sits across it: height 13 puts
  // it at 5.
  TRect frame = Rect(0, h / 2 - 1, Width(), Height());
  // An etched frame: a shadow line and a highlight line beside it.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1);
  c->Pen()->SetColor(clBtnHighlight);
  c->Rectangle(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom);
  if (!Caption().empty()) {
    TRect r = CaptionRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    // The caption rect is filled with the box colour to hide the frame line behind the text.
    c->FillRect(r);
    c->Brush()->SetStyle(bsClear);
    r.Left += 1;
    // Only the canvas copy of the font turns gray; the control's Font is unchanged.
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), r, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
}

void TCustomGroupBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      // Caption and font changes move both the caption rect and the client area, so the box
      // repaints and realigns its children.
      Invalidate();
      Realign();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<Word>(m.WParam), Caption()) && CanFocus()) {
        // An accelerator on a group box moves focus to its first child via SelectFirst.
        SelectFirst();
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TCustomStaticText -------------------------------------------------------------------------------------
TCustomStaticText::TCustomStaticText(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks};
  // With AutoSize on, AdjustBounds resizes the control to its caption.
  FAutoSize = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 65, 17);
}

TCustomStaticText::~TCustomStaticText() {
  // Unregisters from the focus control so it no longer holds a free notification for this object.
  Destroying();
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

void TCustomStaticText::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // sbsSingle adds a plain border, sbsSunken an edge in the extended style, and sbsNone adds
  // nothing.
  if (FBorderStyle == sbsSingle) params.Style |= WS_BORDER;
  if (FBorderStyle == sbsSunken) params.ExStyle |= WS_EX_STATICEDGE;
}

void TCustomStaticText::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border lives in the window parameters, so the window is recreated; AdjustBounds follows
  // because the non-client insets change.
  RecreateWnd();
  AdjustBounds();
}

void TCustomStaticText::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  // The old control is unregistered before the new one registers, so Notification clears
  // FFocusControl only for the current control.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TCustomStaticText::SetShowAccelChar(bool v) {
  if (FShowAccelChar == v) return;
  FShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  Invalidate();
}

void TCustomStaticText::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  AdjustBounds();
}

void TCustomStaticText::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Clears the reference when the focus control is removed, so later use sees null.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// Sizes the text to its caption plus the border (kept while reading).
void TCustomStaticText::AdjustBounds() {
  // Example: text 40 by 13 with a 1-pixel border on each side gives 42 by 15. With taRightJustify
  // the right edge stays put: Left 10 and Width 65 give x = 10 + 65 − 42 = 33.
  if (IsLoading() || !FAutoSize) return;
  String text = FShowAccelChar ? StripAccelChars(Caption()) : Caption();
  // An empty caption is measured as one space, so the height stays one text line.
  TSize s = MeasureText(Font(), text.empty() ? String(" ") : text);
  TRect ins = NonClientInsets();
  Integer w = s.cx + ins.Left + ins.Right;
  Integer h = s.cy + ins.Top + ins.Bottom;
  Integer x = Left();
  if (FAlignment == taRightJustify) x += Width() - w;
  SetBounds(x, Top(), w, h);
}

// Only the inherited Loaded runs, so bounds skipped while reading are not adjusted here.
void TCustomStaticText::Loaded() { inherited::Loaded(); }

void TCustomStaticText::PaintWindow(HDC dc) {
  TCanvas c;
  c.SetHandle(dc);
  TRect r = GetClientRect();
  // The background is filled unless the text is transparent and has a parent, which WM_ERASEBKGND
  // then paints.
  if (!FTransparent || !FParent) {
    c.Brush()->SetColor(Color());
    c.FillRect(r);
  }
  c.Brush()->SetStyle(bsClear);
  c.Font()->Assign(Font());
  if (!Enabled()) c.Font()->SetColor(clGrayText);
  // Without ShowAccelChar, DT_NOPREFIX makes accelerator markers print literally.
  Cardinal flags = DT_SINGLELINE | DT_TOP | AlignmentFlags(FAlignment) | (FShowAccelChar ? 0u : Cardinal(DT_NOPREFIX));
  c.DrawText(Caption(), r, flags);
  // The handle is detached before PaintControls so the temporary canvas no longer holds the
  // caller's dc.
  c.SetHandle(nullptr);
  PaintControls(dc, nullptr);
}

void TCustomStaticText::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
      inherited::Dispatch(m);
      // Text changes resize and repaint, while font changes only resize.
      AdjustBounds();
      Invalidate();
      return;
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      AdjustBounds();
      return;
    case WM_ERASEBKGND:
      if (FTransparent && FParent) {
        // The parent's colour shows through.
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        if (dc) {
          TCanvas c;
          c.SetHandle(dc);
          // Fills with the parent's Color value, not with whatever the parent has painted.
          c.Brush()->SetColor(FParent->Color());
          c.FillRect(GetClientRect());
          c.SetHandle(nullptr);
        }
        // Reported handled even when no dc was given.
        m.Result = 1;
        return;
      }
      inherited::Dispatch(m);
      return;
    case CM_DIALOGCHAR:
      // The static text never takes focus itself; it passes focus to FocusControl only if
      // accelerators are shown and that control can take focus.
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<Word>(m.WParam), Caption()) &&
          FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        m.Result = 1;
      }
      return;
    default: inherited::Dispatch(m);
  }
}

/*
 * Implements the control hierarchy: the streamed type records, TControl (bounds, text, colours,
 * mouse, drag and action handling for any control), TWinControl (child lists, native window
 * lifecycle, alignment, anchoring, tab order, keyboard) and the canvas-based painting of
 * TGraphicControl and TCustomControl. Every message goes Perform → WindowProc → WndProc → Dispatch
 * → a handler, and TWinControl::WndProc first hands mouse messages to the graphic child under the
 * pointer or holding the capture. The file-scope gCaptureControl is shared by all controls for
 * that capture. Loading needs ReadState before Loaded: ReadState marks explicit bounds kNotRead
 * and Loaded completes them, anchor rules and alignment. Alignment is held off by FAlignLevel and
 * csAlignmentNeeded until EnableAlign or Loaded.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <climits>

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

// ---- Type records ---------------------------------------------------------------------------
DEFINE_TYPEINFO(TypeInfo_TAlign, MakeEnumType("TAlign", {"alNone", "alTop", "alBottom", "alLeft",
                                                         "alRight", "alClient", "alCustom"}))
DEFINE_TYPEINFO(TypeInfo_TAnchorKind,
                MakeEnumType("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}))
DEFINE_TYPEINFO(TypeInfo_TAnchors, MakeSetType("TAnchors", TypeInfo_TAnchorKind))
DEFINE_TYPEINFO(TypeInfo_TDragMode, MakeEnumType("TDragMode", {"dmManual", "dmAutomatic"}))
DEFINE_TYPEINFO(TypeInfo_TDragKind, MakeEnumType("TDragKind", {"dkDrag", "dkDock"}))
DEFINE_TYPEINFO(TypeInfo_TBiDiMode,
                MakeEnumType("TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                                           "bdRightToLeftReadingOnly"}))
DEFINE_TYPEINFO(TypeInfo_THelpType, MakeEnumType("THelpType", {"htKeyword", "htContext"}))
DEFINE_TYPEINFO(TypeInfo_TCaption, MakeStringType(tkLString, "TCaption"))
DEFINE_TYPEINFO(TypeInfo_TTabOrder, MakeOrdinalType(tkInteger, "TTabOrder", otSWord, -1, 32767))
DEFINE_TYPEINFO(TypeInfo_TConstraintSize,
                MakeOrdinalType(tkInteger, "TConstraintSize", otSLong, 0, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TImageIndex,
                MakeOrdinalType(tkInteger, "TImageIndex", otSLong, INT32_MIN, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TMarginSize,
                MakeOrdinalType(tkInteger, "TMarginSize", otSLong, 0, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TModalResult,
                MakeOrdinalType(tkInteger, "TModalResult", otSLong, INT32_MIN, INT32_MAX))

namespace {
// Every event type below starts with this Sender record. Flag 0 marks a plain parameter; pfVar
// marks a parameter the handler can write back, such as Key, Accept or Handled.
const TParamInfo kSender{0, "Sender", "TObject"};
}
// These method type records name each event's signature parameter by parameter, so the streaming
// system can describe and match event handlers. The pfVar entries are the outputs that the callers
// in this file read back after the handler returns.
DEFINE_TYPEINFO(TypeInfo_TMouseEvent, MakeMethodType("TMouseEvent", {kSender,
                                                                     {0, "Button", "TMouseButton"},
                                                                     {0, "Shift", "TShiftState"},
                                                                     {0, "X", "Integer"},
                                                                     {0, "Y", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TMouseMoveEvent,
                MakeMethodType("TMouseMoveEvent", {kSender,
                                                   {0, "Shift", "TShiftState"},
                                                   {0, "X", "Integer"},
                                                   {0, "Y", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TKeyEvent,
                MakeMethodType("TKeyEvent",
                               {kSender, {pfVar, "Key", "Word"}, {0, "Shift", "TShiftState"}}))
DEFINE_TYPEINFO(TypeInfo_TKeyPressEvent,
                MakeMethodType("TKeyPressEvent", {kSender, {pfVar, "Key", "Char"}}))
DEFINE_TYPEINFO(TypeInfo_TDragOverEvent,
                MakeMethodType("TDragOverEvent", {kSender,
                                                  {0, "Source", "TObject"},
                                                  {0, "X", "Integer"},
                                                  {0, "Y", "Integer"},
                                                  {0, "State", "TDragState"},
                                                  {pfVar, "Accept", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TDragDropEvent, MakeMethodType("TDragDropEvent", {kSender,
                                                                           {0, "Source", "TObject"},
                                                                           {0, "X", "Integer"},
                                                                           {0, "Y", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TStartDragEvent,
                MakeMethodType("TStartDragEvent", {kSender, {pfVar, "DragObject", "TDragObject"}}))
DEFINE_TYPEINFO(TypeInfo_TEndDragEvent, MakeMethodType("TEndDragEvent", {kSender,
                                                                         {0, "Target", "TObject"},
                                                                         {0, "X", "Integer"},
                                                                         {0, "Y", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TContextPopupEvent,
                MakeMethodType("TContextPopupEvent",
                               {kSender, {0, "MousePos", "TPoint"}, {pfVar, "Handled", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TCanResizeEvent,
                MakeMethodType("TCanResizeEvent", {kSender,
                                                   {pfVar, "NewWidth", "Integer"},
                                                   {pfVar, "NewHeight", "Integer"},
                                                   {pfVar, "Resize", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TConstrainedResizeEvent,
                MakeMethodType("TConstrainedResizeEvent", {kSender,
                                                           {pfVar, "MinWidth", "Integer"},
                                                           {pfVar, "MinHeight", "Integer"},
                                                           {pfVar, "MaxWidth", "Integer"},
                                                           {pfVar, "MaxHeight", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TDockDropEvent,
                MakeMethodType("TDockDropEvent", {kSender,
                                                  {0, "Source", "TDragDockObject"},
                                                  {0, "X", "Integer"},
                                                  {0, "Y", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TDockOverEvent,
                MakeMethodType("TDockOverEvent", {kSender,
                                                  {0, "Source", "TDragDockObject"},
                                                  {0, "X", "Integer"},
                                                  {0, "Y", "Integer"},
                                                  {0, "State", "TDragState"},
                                                  {pfVar, "Accept", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TStartDockEvent,
                MakeMethodType("TStartDockEvent",
                               {kSender, {pfVar, "DragObject", "TDragDockObject"}}))
DEFINE_TYPEINFO(TypeInfo_TUnDockEvent,
                MakeMethodType("TUnDockEvent", {kSender,
                                                {0, "Client", "TControl"},
                                                {0, "NewTarget", "TWinControl"},
                                                {pfVar, "Allow", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TGetSiteInfoEvent,
                MakeMethodType("TGetSiteInfoEvent", {kSender,
                                                     {0, "DockClient", "TControl"},
                                                     {pfVar, "InfluenceRect", "TRect"},
                                                     {0, "MousePos", "TPoint"},
                                                     {pfVar, "CanDock", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TMouseWheelEvent,
                MakeMethodType("TMouseWheelEvent", {kSender,
                                                    {0, "Shift", "TShiftState"},
                                                    {0, "WheelDelta", "Integer"},
                                                    {0, "MousePos", "TPoint"},
                                                    {pfVar, "Handled", "Boolean"}}))

IMPLEMENT_CLASS(TSizeConstraints) {
  // A constraint of 0 means "no limit" in the setters and in DoConstrainedResize. Default(0)
  // therefore keeps unconstrained sizes out of the form file.
  b.Prop<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>("MaxHeight",
                                                                        TypeInfo_TConstraintSize)
      .Default(0);
  b.Prop<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>("MaxWidth",
                                                                      TypeInfo_TConstraintSize)
      .Default(0);
  b.Prop<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>("MinHeight",
                                                                        TypeInfo_TConstraintSize)
      .Default(0);
  b.Prop<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>("MinWidth",
                                                                      TypeInfo_TConstraintSize)
      .Default(0);
}
// TMargins decides itself, side by side, whether to store a value. Its default is set per instance
// by the constructor's defaultValue, which a fixed Default cannot express.
IMPLEMENT_CLASS(TMargins) {
  b.Prop<&TMargins::Left, &TMargins::SetLeft>("Left", TypeInfo_TMarginSize)
      .StoredBy<&TMargins::IsLeftStored>();
  b.Prop<&TMargins::Top, &TMargins::SetTop>("Top", TypeInfo_TMarginSize)
      .StoredBy<&TMargins::IsTopStored>();
  b.Prop<&TMargins::Right, &TMargins::SetRight>("Right", TypeInfo_TMarginSize)
      .StoredBy<&TMargins::IsRightStored>();
  b.Prop<&TMargins::Bottom, &TMargins::SetBottom>("Bottom", TypeInfo_TMarginSize)
      .StoredBy<&TMargins::IsBottomStored>();
}
// These classes publish nothing of their own. The empty bodies still give each one a class record.
IMPLEMENT_CLASS(TPadding) {}
IMPLEMENT_CLASS(TDragDockObject) {}
IMPLEMENT_CLASS(TDragObject) {}
IMPLEMENT_CLASS(TBaseDragControlObject) {}
IMPLEMENT_CLASS(TDragControlObject) {}
IMPLEMENT_CLASS(TDragControlObjectEx) {}
IMPLEMENT_CLASS(TControlActionLink) {}
IMPLEMENT_CLASS(TControlCanvas) {}

// TControl publishes what every control streams: its bounds, cursor, help
// and margins.
IMPLEMENT_CLASS(TControl) {
  // Written only when true, because false is the declared default.
  b.Prop<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>("AlignWithMargins",
                                                                      TypeInfo_Boolean)
      .Default(false);
  // Position and size are stored unconditionally, with no default.
  b.Prop<&TControl::Left, &TControl::SetLeft>("Left", TypeInfo_Integer);
  b.Prop<&TControl::Top, &TControl::SetTop>("Top", TypeInfo_Integer);
  b.Prop<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo_Integer);
  b.Prop<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo_Integer);
  b.Prop<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfo_TCursor).Default(crDefault);
  // A hint that comes from a linked action is not written: the action supplies it again when the
  // form is loaded.
  b.Prop<&TControl::Hint, &TControl::SetHint>("Hint", TypeInfo_String)
      .StoredBy<&TControl::IsHintStored>();
  // The streamed default here is htContext, so a control that uses keyword help writes HelpType
  // explicitly.
  b.Prop<&TControl::HelpType, &TControl::SetHelpType>("HelpType", TypeInfo_THelpType)
      .Default(htContext);
  // HelpKeyword shares HelpContext's stored predicate, because IsHelpContextLinked compares
  // context, keyword and type as one group.
  b.Prop<&TControl::HelpKeyword, &TControl::SetHelpKeyword>("HelpKeyword", TypeInfo_String)
      .StoredBy<&TControl::IsHelpContextStored>();
  b.Prop<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext", TypeInfo_Integer)
      .StoredBy<&TControl::IsHelpContextStored>()
      .Default(0);
  // Margins stream as a nested object. Its sides are written according to TMargins' own stored
  // predicates.
  b.Prop<&TControl::Margins, &TControl::SetMargins>("Margins", ClassTypeInfo<TMargins>);
}
IMPLEMENT_CLASS(TWinControl) {}
IMPLEMENT_CLASS(TGraphicControl) {}
IMPLEMENT_CLASS(TCustomControl) {}

// ---- Globals ------------------------------------------------------------------------------------
namespace {
// The graphic (non-windowed) control that holds the mouse capture. The native capture sits on its
// parent's window, and this pointer tells that parent which child gets the mouse messages. It is
// null when nobody holds the capture or when a windowed control holds it.
TControl* gCaptureControl = nullptr;
// Marks explicit bounds that a form file did not give.
constexpr Integer kNotRead = INT32_MIN;
}  // namespace

TControl* GetCaptureControl() {
  return gCaptureControl;
}
// The recorded graphic capture is cleared first, so it ends up set only in the last case. Null
// releases the native capture. A windowed control captures its own window (Handle() creates it if
// needed). A graphic control with a parent captures the parent's window and is recorded. A graphic
// control without a parent changes nothing except the cleared record.
void SetCaptureControl(TControl* control) {
  gCaptureControl = nullptr;
  if (!control) {
    ReleaseCapture();
    return;
  }
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    SetCapture(w->Handle());
    return;
  }
  if (TWinControl* p = control->Parent()) {
    SetCapture(p->Handle());
    gCaptureControl = control;
  }
}

// Walks up the parent chain. With topForm false it returns the nearest ancestor form that still
// has a parent, or else the root if the root is a form. With topForm true only the root is tested.
// Example: form F holds embedded form E, which holds button B. GetParentForm(B) returns E, and
// GetParentForm(B, true) returns F. A parentless form returns itself, and a null control gives
// null.
TCustomForm* GetParentForm(const TControl* control, bool topForm) {
  const TControl* c = control;
  while (c && c->Parent()) {
    if (!topForm) {
      if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c))) return f;
    }
    c = c->Parent();
  }
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TCustomForm* ValidParentForm(const TControl* control) {
  TCustomForm* f = GetParentForm(control);
  // control must not be null here, since its Name is used in the message.
  if (!f) throw EInvalidOperation("Control '" + control->Name() + "' has no parent window");
  return f;
}

// ---- TSizeConstraints -----------------------------------------------------------------------
void TSizeConstraints::Assign(TPersistent* source) {
  // All four fields are copied before a single Changed. The setters' min/max cross-adjustment is
  // bypassed, so the source's values arrive exactly as they were. Any other source type goes to
  // the inherited Assign.
  if (auto* s = dynamic_cast<TSizeConstraints*>(source)) {
    FMinHeight = s->FMinHeight;
    FMaxHeight = s->FMaxHeight;
    FMinWidth = s->FMinWidth;
    FMaxWidth = s->FMaxWidth;
    Changed();
    return;
  }
  inherited::Assign(source);
}
TPersistent* TSizeConstraints::GetOwner() const {
  return FControl;
}
// A positive maximum below the current minimum pulls the minimum down, so min ≤ max holds whenever
// both are set. Example: min 100, set max 80, and min becomes 80. Setting max to 0 (no limit)
// leaves the minimum alone.
void TSizeConstraints::SetMaxHeight(TConstraintSize v) {
  if (v == FMaxHeight) return;
  FMaxHeight = v;
  if (v > 0 && v < FMinHeight) FMinHeight = v;
  Changed();
}
void TSizeConstraints::SetMaxWidth(TConstraintSize v) {
  if (v == FMaxWidth) return;
  FMaxWidth = v;
  if (v > 0 && v < FMinWidth) FMinWidth = v;
  Changed();
}
// A new minimum above a positive maximum raises the maximum with it. Example: max 200, set min
// 250, and max becomes 250. With max 0 nothing is raised.
void TSizeConstraints::SetMinHeight(TConstraintSize v) {
  if (v == FMinHeight) return;
  FMinHeight = v;
  if (FMaxHeight > 0 && v > FMaxHeight) FMaxHeight = v;
  Changed();
}
void TSizeConstraints::SetMinWidth(TConstraintSize v) {
  if (v == FMinWidth) return;
  FMinWidth = v;
  if (FMaxWidth > 0 && v > FMaxWidth) FMaxWidth = v;
  Changed();
}
// The owning control reacts first, clamping its own size to the new limits through
// ConstraintsChanged. OnChange listeners run after that.
void TSizeConstraints::Changed() {
  if (FControl) FControl->ConstraintsChanged();
  OnChange(this);
}

// ---- TMargins
// ------------------------------------------------------------------------------------
TMargins::TMargins(TControl* control, Integer defaultValue)
    : FControl(control),
      FDefault(defaultValue),
      FLeft(defaultValue),
      FTop(defaultValue),
      FRight(defaultValue),
      FBottom(defaultValue) {}

// Goes through SetMargins, so nothing is notified when the source's margins already equal these.
void TMargins::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TMargins*>(source)) {
    SetMargins(s->FLeft, s->FTop, s->FRight, s->FBottom);
    return;
  }
  inherited::Assign(source);
}

TPersistent* TMargins::GetOwner() const {
  return FControl;
}

// Returns without notifying when all four sides are unchanged. OnChangeProc is the hook the owning
// control installs (TControl realigns, TWinControl's padding realigns its children), and it runs
// before the public OnChange event.
void TMargins::SetMargins(TMarginSize left, TMarginSize top, TMarginSize right,
                          TMarginSize bottom) {
  if (left == FLeft && top == FTop && right == FRight && bottom == FBottom) return;
  FLeft = left;
  FTop = top;
  FRight = right;
  FBottom = bottom;
  if (OnChangeProc) OnChangeProc();
  OnChange(this);
}

// ---- Drag objects -------------------------------------------------------------------------------
void TDragObject::HideDragImage() {
  // Does nothing when the drag object supplies no image list. ShowDragImage below behaves the same
  // way.
  if (TDragImageList* il = GetDragImages()) TDragManager::HideImage(il);
}
void TDragObject::ShowDragImage() {
  if (TDragImageList* il = GetDragImages()) TDragManager::ShowImage(il);
}
// A drop that was not accepted reports a null target at (0, 0) to the source control's OnEndDrag.
// An accepted drop reports the real target and drop point.
void TBaseDragControlObject::Finished(TObject* target, Integer x, Integer y, bool accepted) {
  if (!accepted) {
    FControl->DoEndDrag(nullptr, 0, 0);
  } else {
    FControl->DoEndDrag(target, x, y);
  }
}
TDragImageList* TDragControlObject::GetDragImages() {
  return FControl->GetDragImages();
}
TObject* TDragControlObject::SourceObject() {
  return FControl;
}

// ---- TControlActionLink -----------------------------------------------------------------------
bool TControlActionLink::IsCaptionLinked() const {
  // A property counts as linked only while the control's value still equals the action's. Example:
  // action caption "Save", control caption "Save": linked. After code sets the control's caption
  // to "Store", the action's SetCaption no longer reaches the control, and the caption is also
  // written to the form file again (IsCaptionStored).
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && FControl->Caption() == a->GetCaption();
}
bool TControlActionLink::IsEnabledLinked() const {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && FControl->Enabled() == a->GetEnabled();
}
bool TControlActionLink::IsHintLinked() const {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && FControl->Hint() == a->GetHint();
}
bool TControlActionLink::IsVisibleLinked() const {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && FControl->Visible() == a->GetVisible();
}
// The bound method pointers are compared, so OnClick stays linked only while it is the very
// handler the action executes.
bool TControlActionLink::IsOnExecuteLinked() const {
  return FAction && FControl->OnClick.Method() == FAction->OnExecute.Method();
}
// Help is linked only when context, keyword and help type all match the action's.
bool TControlActionLink::IsHelpContextLinked() const {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && FControl->HelpContext() == a->GetHelpContext() &&
         FControl->HelpKeyword() == a->HelpKeyword() && FControl->HelpType() == a->HelpType();
}
// Each Set... below forwards the action's new value only while the matching Is...Linked test
// holds.
void TControlActionLink::SetCaption(const String& v) {
  if (IsCaptionLinked()) FControl->SetCaption(v);
}
void TControlActionLink::SetEnabled(bool v) {
  if (IsEnabledLinked()) FControl->SetEnabled(v);
}
void TControlActionLink::SetHint(const String& v) {
  if (IsHintLinked()) FControl->SetHint(v);
}
void TControlActionLink::SetVisible(bool v) {
  if (IsVisibleLinked()) FControl->SetVisible(v);
}
void TControlActionLink::SetOnExecute(const TNotifyEvent& v) {
  if (IsOnExecuteLinked()) FControl->OnClick = v;
}
// A change of the action as a whole pushes all of its properties with checkDefaults false.
// Caption, enabled, hint, visible and OnClick are overwritten whatever the control holds.
void TControlActionLink::Change() {
  if (FAction) FControl->ActionChange(FAction, false);
}

// ---- TControl
// ---------------------------------------------------------------------------------------
TControl::TControl(TComponent* owner) : TComponent(owner) {
  // WindowProc is what Perform calls. By default it reaches the virtual WndProc, and code may
  // replace it to watch or filter this control's messages.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  FFont = std::make_unique<TFont>();
  // Any change to the font, including one made through Font() by code, runs FontChanged.
  FFont->OnChangeProc = [this] { FontChanged(); };
  FConstraints = std::make_unique<TSizeConstraints>(this);
  FMargins = std::make_unique<TMargins>(this);
  // Margins matter only to a control that is aligned inside a parent with AlignWithMargins on.
  // Other margin changes are just stored.
  FMargins->OnChangeProc = [this] {
    if (FAlignWithMargins && FParent && FAlign != alNone) RequestAlign();
  };
  // New controls capture the mouse on press, produce click events, let their name set their
  // caption and accept double clicks.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 0;
  FHeight = 0;
}

// Teardown order: global references to this control (drag manager, capture, the application's
// mouse control, a pending hint) are dropped first so none outlives the object. The control then
// leaves its parent's lists, and the action link is detached so the action stops calling into it.
TControl::~TControl() {
  Destroying();
  TDragManager::ControlDestroyed(this);
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (Application->MouseControl() == this) Application->SetMouseControl(nullptr);
  Application->CancelHintFor(this);
  SetParent(nullptr);
  if (FActionLink) FActionLink->SetAction(nullptr);
  FActionLink.reset();
}

// Only an aligned control with a parent is realigned, because margins affect nothing else.
void TControl::SetAlignWithMargins(bool v) {
  if (v == FAlignWithMargins) return;
  FAlignWithMargins = v;
  if (FParent && FAlign != alNone) RequestAlign();
}

// The Is...Stored predicates keep properties that still follow a linked action out of the form
// file; the action restores them on load.
bool TControl::IsCaptionStored() const {
  return !FActionLink || !FActionLink->IsCaptionLinked();
}
bool TControl::IsEnabledStored() const {
  return !FActionLink || !FActionLink->IsEnabledLinked();
}
bool TControl::IsHintStored() const {
  return !FActionLink || !FActionLink->IsHintLinked();
}
bool TControl::IsVisibleStored() const {
  return !FActionLink || !FActionLink->IsVisibleLinked();
}
bool TControl::IsHelpContextStored() const {
  return !FActionLink || !FActionLink->IsHelpContextLinked();
}
bool TControl::IsOnClickStored() const {
  return !FActionLink || !FActionLink->IsOnExecuteLinked();
}

// RemoveControl and InsertControl set FParent themselves; this method only orders the two calls. A
// null value just detaches the control.
void TControl::SetParent(TWinControl* value) {
  if (FParent == value) return;
  if (value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (value) value->InsertControl(this);
}

// changeText is worked out before the rename, because it compares the old name with the current
// text. Example: a control named Button1 with caption "Button1" renamed to OK gets caption "OK".
// One captioned "Cancel" keeps "Cancel". Nothing follows while this control or its owner is
// loading.
void TControl::SetName(const String& newName) {
  // A control whose caption or text follows its name keeps doing so.
  bool changeText = FControlStyle.Contains(csSetCaption) && !IsLoading() && Name() == GetText() &&
                    (Owner() == nullptr || !Owner()->IsLoading());
  inherited::SetName(newName);
  if (changeText) SetText(newName);
}

void TControl::SetBounds(Integer left, Integer top, Integer width, Integer height) {
  // Outside loading, a size change is first offered to OnCanResize and then clamped to the
  // constraints. A refusal drops the whole call, so even a new position is lost.
  if (!IsLoading() && (width != FWidth || height != FHeight)) {
    if (!CanResize(width, height)) return;
    DoConstrainedResize(width, height);
  }
  // Bounds equal to the current ones, after clamping, do nothing at all: no notifications and no
  // realign.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  bool sizeChanged = width != FWidth || height != FHeight;
  // A windowed control stores the fields and, if it has a window, moves that window.
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (w->HandleAllocated()) w->SetWindowBounds();
  } else {
    // A graphic control has no window of its own, so its old area and then its new area are
    // invalidated on the parent.
    if (FParent && FVisible) FParent->Invalidate();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FParent && FVisible) FParent->Invalidate();
  }
  // While loading, the explicit bounds are those of the file (Loaded
  // completes them).
  if (!FControlState.Contains(csAligning) && !IsLoading()) {
    FExplicitLeft = FLeft;
    FExplicitTop = FTop;
    FExplicitWidth = FWidth;
    FExplicitHeight = FHeight;
    UpdateAnchorRules();
  }
  // The parent is asked to realign after every change, because a moved or resized aligned child
  // changes the room left for its siblings.
  BoundsChanged();
  RequestAlign();
  // Only a size change realigns this control's own children and fires OnResize. OnResize is held
  // back while loading.
  if (sizeChanged) {
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->Realign();
    if (!IsLoading()) Resize();
  }
}

// Takes bounds that the window system already applied. It does not call CanResize, constraints,
// SetWindowBounds or RequestAlign, and unlike SetBounds it fires Resize even while loading when
// the size changed.
void TControl::UpdateBoundsRect(const TRect& r) {
  bool sizeChanged = r.Width() != FWidth || r.Height() != FHeight;
  FLeft = r.Left;
  FTop = r.Top;
  FWidth = r.Width();
  FHeight = r.Height();
  if (!FControlState.Contains(csAligning) && !IsLoading()) {
    FExplicitLeft = FLeft;
    FExplicitTop = FTop;
    FExplicitWidth = FWidth;
    FExplicitHeight = FHeight;
  }
  if (sizeChanged) {
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->Realign();
    Resize();
  }
}

void TControl::Resize() {
  OnResize(this);
}

// The result starts true, so with no handler every resize is allowed. The handler may veto the
// resize or adjust the sizes in place.
bool TControl::CanResize(Integer& newWidth, Integer& newHeight) {
  bool result = true;
  OnCanResize(this, newWidth, newHeight, result);
  return result;
}

// The handler may widen or narrow the four limits for this one resize, without touching the stored
// constraints.
void TControl::ConstrainedResize(Integer& minW, Integer& minH, Integer& maxW, Integer& maxH) {
  OnConstrainedResize(this, minW, minH, maxW, maxH);
}

// A limit of 0 is no limit. Maximum is applied before minimum, so the minimum wins when the two
// conflict. Example: handler-given max 100 and min 150, requested width 200: the width goes to 100
// and then to 150.
void TControl::DoConstrainedResize(Integer& newWidth, Integer& newHeight) {
  Integer minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  Integer maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && newWidth > maxW) newWidth = maxW;
  if (minW > 0 && newWidth < minW) newWidth = minW;
  if (maxH > 0 && newHeight > maxH) newHeight = maxH;
  if (minH > 0 && newHeight < minH) newHeight = minH;
}

// Re-clamps the current size and calls SetBounds only if the clamp changed something. That call
// goes through CanResize again.
void TControl::ConstraintsChanged() {
  Integer w = FWidth, h = FHeight;
  DoConstrainedResize(w, h);
  if (w != FWidth || h != FHeight) SetBounds(FLeft, FTop, w, h);
}

// The client area of a plain control is its whole bounds; TWinControl subtracts its non-client
// insets.
TRect TControl::GetClientRect() const {
  return Rect(0, 0, FWidth, FHeight);
}

// Adds the current non-client difference to the wanted client size. Example: bounds 120×80 with a
// 100×60 client area; SetClientSize(200, 60) sets bounds 220×80.
void TControl::SetClientSize(Integer w, Integer h) {
  TRect c = GetClientRect();
  SetBounds(FLeft, FTop, FWidth - c.Width() + w, FHeight - c.Height() + h);
}
void TControl::SetClientWidth(Integer v) {
  SetClientSize(v, ClientHeight());
}
void TControl::SetClientHeight(Integer v) {
  SetClientSize(ClientWidth(), v);
}

// A windowed control asks its own extended style. A graphic control takes mirroring from its
// parent chain, and a parentless one is never mirrored.
bool TControl::IsMirroredCoords() const {
  if (auto* w = dynamic_cast<const TWinControl*>(this))
    return (w->WindowExStyle() & WS_EX_LAYOUTRTL) != 0;
  return FParent && FParent->IsMirroredCoords();
}

// The screen X of the control's left edge.
Integer TControl::ScreenLeft() const {
  // A parentless control is positioned in its native host window, if it has one, and otherwise in
  // screen coordinates. Under a mirrored parent, X runs leftwards from the parent's client origin.
  // Example: origin X 500, Left 10, Width 40 gives a screen left of 450.
  if (!FParent) {
    auto* w = dynamic_cast<const TWinControl*>(this);
    if (w && w->FParentWindow) {
      TPoint p{FLeft, FTop};
      ::ClientToScreen(w->FParentWindow, p);
      return p.X;
    }
    return FLeft;
  }
  TPoint o = FParent->ClientOrigin();
  return FParent->IsMirroredCoords() ? o.X - FLeft - FWidth : o.X + FLeft;
}

TPoint TControl::ClientOrigin() const {
  // This version serves graphic controls: their client origin is their position inside the
  // parent's client area. Under mirroring it is the control's right edge (o.X - FLeft), and client
  // X grows leftwards from there.
  if (!FParent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  TPoint o = FParent->ClientOrigin();
  Integer y = o.Y + FTop;
  if (FParent->IsMirroredCoords()) return {o.X - FLeft, y};
  return {o.X + FLeft, y};
}

// In a mirrored control, client X grows leftwards on screen from the origin, while Y always grows
// downwards.
TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  if (IsMirroredCoords()) return {o.X - p.X, o.Y + p.Y};
  return {o.X + p.X, o.Y + p.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  if (IsMirroredCoords()) return {o.X - p.X, p.Y - o.Y};
  return {p.X - o.X, p.Y - o.Y};
}

// Adds each level's Left and Top until the given ancestor is reached. Insets and mirroring are not
// applied. Example: a button at (10, 5) in a panel at (20, 30) on a form gives ClientToParent({1,
// 1}, form) = (31, 36). An ancestor that is never met raises.
TPoint TControl::ClientToParent(TPoint p, TWinControl* parent) const {
  if (!parent) parent = FParent;
  if (!parent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  TPoint r = p;
  const TControl* c = this;
  while (c && c != parent) {
    r.X += c->FLeft;
    r.Y += c->FTop;
    c = c->FParent;
  }
  if (c != parent)
    throw EInvalidOperation("'" + parent->Name() + "' is not a parent of '" + Name() + "'");
  return r;
}

// The inverse mapping: the control's origin in the ancestor's coordinates is subtracted.
TPoint TControl::ParentToClient(TPoint p, TWinControl* parent) const {
  TPoint o = ClientToParent({0, 0}, parent);
  return {p.X - o.X, p.Y - o.Y};
}

namespace {
// Each alignment is anchored to the edges it sticks to. alNone and alCustom get AnchorsDefault.
TAnchors AnchorsOfAlign(TAlign a) {
  switch (a) {
    case alTop:
      return TAnchors{akLeft, akTop, akRight};
    case alBottom:
      return TAnchors{akLeft, akRight, akBottom};
    case alLeft:
      return TAnchors{akLeft, akTop, akBottom};
    case alRight:
      return TAnchors{akRight, akTop, akBottom};
    case alClient:
      return TAnchors{akLeft, akTop, akRight, akBottom};
    default:
      return AnchorsDefault;
  }
}
}  // namespace

// Any custom anchors are replaced by the alignment's anchors. Switching back to alNone, outside
// loading and alignment, records the bounds the alignment left as the new explicit bounds.
void TControl::SetAlign(TAlign v) {
  if (FAlign == v) return;
  TAlign old = FAlign;
  FAlign = v;
  FAnchors = AnchorsOfAlign(v);
  if (!IsLoading() && old != alNone && v == alNone && !FControlState.Contains(csAligning)) {
    // Leaving an alignment keeps the bounds it gave.
    FExplicitLeft = FLeft;
    FExplicitTop = FTop;
    FExplicitWidth = FWidth;
    FExplicitHeight = FHeight;
  }
  RequestAlign();
}

// Anchors are written only when they differ from the ones the current alignment implies.
bool TControl::IsAnchorsStored() const {
  return FAnchors != AnchorsOfAlign(FAlign);
}

// During loading the anchor rules are taken later, in Loaded, against the right parent size.
void TControl::SetAnchors(TAnchors v) {
  if (FAnchors == v) return;
  FAnchors = v;
  if (!IsLoading()) UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  if (FParent) {
    TRect c = FParent->GetClientRect();
    TakeAnchorRules({c.Width(), c.Height()});
  }
}

// FAnchorMove is set while AnchorControls moves this control. The SetBounds that move triggers
// would otherwise re-take the rules from the moved place and lose the original ones. Default
// anchors, or no parent, give empty rules, and the control is then never moved.
void TControl::TakeAnchorRules(TPoint parentSize) {
  if (FAnchorMove || IsLoading()) return;
  FAnchorRules = FParent && FAnchors != AnchorsDefault
                     ? TAnchorRules::Take(FAnchors, BoundsRect(), parentSize)
                     : TAnchorRules{};
}

// Turning AutoSize on resizes at once. Turning it off keeps the current size.
void TControl::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  if (v) AdjustSize();
}

// CanAutoSize may change w and h, and its result says whether to apply them. Nothing happens
// during loading.
void TControl::AdjustSize() {
  if (IsLoading()) return;
  Integer w = FWidth, h = FHeight;
  if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

// The parent lays out its children again, or only records the request while it is loading or its
// alignment is disabled.
void TControl::RequestAlign() {
  if (FParent && !IsLoading()) FParent->AlignControl(this);
}

// VisibleChanging runs before the field changes. The message lets subclasses react (TWinControl
// shows or hides its window), and the realign gives or takes the room of aligned siblings.
void TControl::SetVisible(bool v) {
  if (FVisible == v) return;
  VisibleChanging();
  FVisible = v;
  Perform(CM_VISIBLECHANGED, v ? 1 : 0, 0);
  RequestAlign();
}

// The parent chain is shown first through the parent's own Show. At design time the control is
// made visible only when it carries csNoDesignVisible, since otherwise it is drawn at design time
// anyway.
void TControl::Show() {
  if (FParent) FParent->Show();
  if (!IsDesigning() || FControlStyle.Contains(csNoDesignVisible)) SetVisible(true);
}

void TControl::Hide() {
  SetVisible(false);
}

void TControl::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Every level up to the root must be visible, or design-visible at design time. The root must be a
// windowed control that is showing or hosted in a native parent window; a parentless graphic
// control is never on screen.
bool TControl::IsVisibleOnScreen() const {
  const TControl* c = this;
  while (c) {
    if (!c->FVisible && !(c->IsDesigning() && !c->FControlStyle.Contains(csNoDesignVisible)))
      return false;
    if (!c->FParent) {
      auto* w = dynamic_cast<const TWinControl*>(c);
      return w && (w->FShowing || (w->FParentWindow != 0));
    }
    c = c->FParent;
  }
  return false;
}

TCaption TControl::GetText() const {
  return GetTextInternal();
}

// Equal text does nothing. Otherwise the text is stored through the virtual SetTextInternal and
// CM_TEXTCHANGED is sent.
void TControl::SetText(const TCaption& v) {
  if (GetText() == v) return;
  SetTextInternal(v);
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetTextInternal(const TCaption& v) {
  FText = v;
  Invalidate();
}

// An explicitly set colour ends ParentColor, so later parent colour changes no longer reach this
// control.
void TControl::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

// Turning ParentColor on takes the parent's colour at once, unless loading (ReadState does it
// afterwards). Turning it off keeps the current colour.
void TControl::SetParentColor(bool v) {
  if (FParentColor == v) return;
  FParentColor = v;
  if (FParent && v && !IsLoading()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

// Any font change clears ParentFont; CMParentFontChanged unhooks this handler while it copies the
// parent's font for that reason.
void TControl::FontChanged() {
  FParentFont = false;
  if (AutoSize()) AdjustSize();
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (FParent && v && !IsLoading()) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor v) {
  if (FCursor == v) return;
  FCursor = v;
  Perform(CM_CURSORCHANGED, 0, 0);
}

// Also proceeds when the value is unchanged but ParentShowHint is on, so that setting ShowHint
// detaches the control from its parent's setting.
void TControl::SetShowHint(bool v) {
  if (FShowHint == v && !FParentShowHint) return;
  FShowHint = v;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool v) {
  if (FParentShowHint == v) return;
  FParentShowHint = v;
  if (FParent && v && !IsLoading()) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode v) {
  if (FBiDiMode == v) return;
  FBiDiMode = v;
  FParentBiDiMode = false;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

// Turning ParentBiDiMode on copies the parent's mode and announces it like an explicit change.
void TControl::SetParentBiDiMode(bool v) {
  if (FParentBiDiMode == v) return;
  FParentBiDiMode = v;
  if (FParent && v && !IsLoading()) {
    FBiDiMode = FParent->BiDiMode();
    Perform(CM_BIDIMODECHANGED, 0, 0);
  }
}

TPopupMenu* TControl::PopupMenu() const {
  // The field holds a TPopupMenu only, because SetPopupMenu is the only place that writes it.
  return static_cast<TPopupMenu*>(FPopupMenu);
}

// The free notification makes Notification clear the pointer when the menu is destroyed first.
void TControl::SetPopupMenu(TPopupMenu* v) {
  if (FPopupMenu == v) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = v;
  if (v) v->FreeNotification(this);
}

TBasicAction* TControl::Action() const {
  return FActionLink ? FActionLink->Action() : nullptr;
}

TControlActionLink* TControl::CreateActionLink() {
  return new TControlActionLink(this);
}

// A null action detaches and deletes the link and clears csActionClient. Otherwise the link is
// created lazily through the virtual CreateActionLink, so subclasses can supply a richer link. The
// action's values are then copied, while loading only over properties still at their defaults, and
// the action is watched for its destruction.
void TControl::SetAction(TBasicAction* v) {
  if (!v) {
    if (FActionLink) FActionLink->SetAction(nullptr);
    FActionLink.reset();
    FControlStyle.Exclude(csActionClient);
    return;
  }
  FControlStyle.Include(csActionClient);
  if (!FActionLink) FActionLink.reset(CreateActionLink());
  FActionLink->SetAction(v);
  ActionChange(v, IsLoading());
  v->FreeNotification(this);
}

// With checkDefaults, only properties still at their defaults take the action's value: a caption
// that is empty or equal to the name, Enabled true, an empty hint, Visible true, an unassigned
// OnClick. Example: a control read with Enabled false keeps false even if the action is enabled.
// Without checkDefaults every property is overwritten.
void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(sender);
  if (!a) return;
  if (!checkDefaults || Caption().empty() || Caption() == Name()) SetCaption(a->GetCaption());
  if (!checkDefaults || FEnabled) SetEnabled(a->GetEnabled());
  if (!checkDefaults || FHint.empty()) SetHint(a->GetHint());
  if (!checkDefaults || FVisible) SetVisible(a->GetVisible());
  if (!checkDefaults || !OnClick.Assigned()) OnClick = a->OnExecute;
}

TWinControl* TControl::GetParentWindowControl() const {
  return FParent;
}

// A synchronous call. The message is built here, routed through WindowProc (or WndProc if
// WindowProc was cleared), and the handler's Result is returned.
LRESULT TControl::Perform(Cardinal msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  if (WindowProc)
    WindowProc(m);
  else
    WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& m) {
  // At design time the form's designer may take the message first; when it does, the control never
  // sees it.
  if (IsDesigning()) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->Designer() && form->Designer()->IsDesignMsg(this, m)) return;
  }
  if (m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST) {
    // A form with KeyPreview sees its controls' keys first (in DoKeyDown).
  } else if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) {
    // A control without csDoubleClicks gets a second press as a plain button-down, so it never
    // receives double-click handling.
    if (!FControlStyle.Contains(csDoubleClicks)) {
      if (m.Msg == WM_LBUTTONDBLCLK) m.Msg = WM_LBUTTONDOWN;
      if (m.Msg == WM_RBUTTONDBLCLK) m.Msg = WM_RBUTTONDOWN;
      if (m.Msg == WM_MBUTTONDBLCLK) m.Msg = WM_MBUTTONDOWN;
    }
    // Mouse moves feed the application's hint logic before the control handles them.
    if (m.Msg == WM_MOUSEMOVE) Application->HintMouseMessage(this, m);
    // With automatic drag, a left press starts the drag and the message is not dispatched, so no
    // MouseDown or Click follows it.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
        !IsDesigning()) {
      BeginDrag(false);
      return;
    }
  }
  Dispatch(m);
}

// Maps each message to its handler. Anything not listed goes to DefaultHandler. Subclasses
// override Dispatch and fall back to this one.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
      WMMouseDown(m, mbLeft, false);
      break;
    case WM_LBUTTONDBLCLK:
      WMMouseDown(m, mbLeft, true);
      break;
    case WM_RBUTTONDOWN:
      WMMouseDown(m, mbRight, false);
      break;
    case WM_RBUTTONDBLCLK:
      WMMouseDown(m, mbRight, true);
      break;
    case WM_MBUTTONDOWN:
      WMMouseDown(m, mbMiddle, false);
      break;
    case WM_MBUTTONDBLCLK:
      WMMouseDown(m, mbMiddle, true);
      break;
    case WM_LBUTTONUP:
      WMMouseUp(m, mbLeft);
      break;
    case WM_RBUTTONUP:
      WMMouseUp(m, mbRight);
      break;
    case WM_MBUTTONUP:
      WMMouseUp(m, mbMiddle);
      break;
    case WM_MOUSEMOVE:
      WMMouseMove(m);
      break;
    case WM_MOUSEWHEEL:
      WMMouseWheel(m);
      break;
    case WM_CONTEXTMENU:
      WMContextMenu(m);
      break;
    case WM_CANCELMODE:
      if (MouseCapture()) SetMouseCapture(false);
      DefaultHandler(m);
      break;
    case CM_HITTEST:
      CMHitTest(m);
      break;
    case CM_DESIGNHITTEST:
      m.Result = 0;
      break;
    case CM_DRAG:
      CMDrag(m);
      break;
    case CM_PARENTFONTCHANGED:
      CMParentFontChanged(m);
      break;
    case CM_PARENTCOLORCHANGED:
      CMParentColorChanged(m);
      break;
    case CM_PARENTSHOWHINTCHANGED:
      CMParentShowHintChanged(m);
      break;
    case CM_PARENTBIDIMODECHANGED:
      // A parent's BiDi change reaches only controls that follow the parent's mode, and it is
      // re-announced as their own change.
      if (FParentBiDiMode && FParent) {
        FBiDiMode = FParent->BiDiMode();
        Perform(CM_BIDIMODECHANGED, 0, 0);
      }
      break;
    case CM_MOUSEENTER:
      CMMouseEnter(m);
      break;
    case CM_MOUSELEAVE:
      CMMouseLeave(m);
      break;
    // For a graphic control these changes only need a repaint. TWinControl's Dispatch catches most
    // of them first.
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case CM_CANCELMODE:
      if (MouseCapture()) SetMouseCapture(false);
      break;
    // LParam carries a pointer to a String, and a null pointer clears the text. SetTextInternal is
    // called, not SetText, so no CM_TEXTCHANGED follows.
    case WM_SETTEXT:
      SetTextInternal(m.LParam ? *reinterpret_cast<const String*>(m.LParam) : String());
      m.Result = 1;
      break;
    case WM_GETTEXT:
      // The text is copied only when a destination String is given. The result is the text's
      // length in String code units either way.
      if (m.LParam) *reinterpret_cast<String*>(m.LParam) = GetTextInternal();
      m.Result = static_cast<LRESULT>(GetTextInternal().size());
      break;
    default:
      DefaultHandler(m);
      break;
  }
}

// A control without a window has no default handling, and Result keeps whatever the message held.
void TControl::DefaultHandler(TMessage& m) {}

void TControl::CMHitTest(TMessage& m) {
  // The whole bounds count as a hit. An override returning 0 lets ControlAtPos pass over this
  // control to controls beneath it.
  m.Result = HTCLIENT;
}

void TControl::CMParentFontChanged(TMessage& m) {
  // The font-change hook is detached during Assign so that FontChanged, which would clear
  // FParentFont, does not run. ParentFont is then set again and CM_FONTCHANGED sent once.
  if (!FParentFont || !FParent) return;
  FFont->OnChangeProc = nullptr;
  FFont->Assign(FParent->Font());
  FFont->OnChangeProc = [this] { FontChanged(); };
  FParentFont = true;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::CMParentColorChanged(TMessage& m) {
  if (!FParentColor || !FParent) return;
  // CM_COLORCHANGED is sent only when the colour really differs. FParentColor is set either way,
  // because CM_COLORCHANGED reaching SetColor paths could clear it.
  if (FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
  FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage& m) {
  if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
}

// Entering is reported up the parent chain with the child's pointer in LParam. OnMouseEnter fires
// only on the control the message was first sent to (LParam 0), while each ancestor only marks
// itself as under the mouse. CMMouseLeave below works the same way.
void TControl::CMMouseEnter(TMessage& m) {
  FMouseInControl = true;
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, PtrToLParam(this));
  if (m.LParam == 0) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& m) {
  FMouseInControl = false;
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, PtrToLParam(this));
  if (m.LParam == 0) OnMouseLeave(this);
}

// Asks the parent form to end modes such as a capture held elsewhere; sender is passed in LParam.
void TControl::SendCancelMode(TControl* sender) {
  TCustomForm* form = GetParentForm(this);
  if (form) form->Perform(CM_CANCELMODE, 0, PtrToLParam(sender));
}

// The order matters: other modes are cancelled first, then the capture is taken and the press
// marked for Click. DblClick fires before OnMouseDown, and OnMouseDown carries ssDouble for a
// double click.
void TControl::WMMouseDown(TMessage& m, TMouseButton button, bool dbl) {
  SendCancelMode(this);
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (button == mbLeft && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  if (dbl && button == mbLeft && FControlStyle.Contains(csClickEvents)) DblClick();
  TShiftState extra;
  if (dbl) extra.Include(ssDouble);
  DoMouseDown(m, button, extra);
}

// Click fires only for a left release that follows a left press on this control and that lands
// inside its client area. Example: press inside, move outside, release: no Click, but OnMouseUp
// still fires.
void TControl::WMMouseUp(TMessage& m, TMouseButton button) {
  DefaultHandler(m);
  if (FControlStyle.Contains(csCaptureMouse) && MouseCapture()) SetMouseCapture(false);
  if (button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    if (GetClientRect().Contains(LParamToPoint(m.LParam))) Click();
  }
  DoMouseUp(m, button);
}

void TControl::WMMouseMove(TMessage& m) {
  DefaultHandler(m);
  if (!FControlStyle.Contains(csNoStdEvents)) {
    TPoint p = LParamToPoint(m.LParam);
    MouseMove(KeysToShiftState(m.WParam), p.X, p.Y);
  }
}

// The low word holds the key state and the high word the signed wheel delta; the SmallInt cast
// makes a downward turn negative, so the bit pattern of -120 reads as -120 and not 65416. When
// OnMouseWheel leaves Handled false, the message goes to the parent, and from a parentless control
// to DefaultHandler.
void TControl::WMMouseWheel(TMessage& m) {
  TShiftState shift = KeysToShiftState(LoWord(m.WParam));
  Integer delta = static_cast<SmallInt>(HiWord(m.WParam));
  if (DoMouseWheel(shift, delta, LParamToPoint(m.LParam)))
    m.Result = 1;
  else if (FParent)
    m.Result = FParent->Perform(WM_MOUSEWHEEL, m.WParam, m.LParam);
  else
    DefaultHandler(m);
}

bool TControl::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) {
  bool handled = false;
  // Handled starts false, so with no handler the wheel is passed on.
  OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TPoint p = LParamToPoint(m.LParam);
  // The key state from WParam is merged with ssDouble from WMMouseDown.
  MouseDown(button, KeysToShiftState(m.WParam) + shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TPoint p = LParamToPoint(m.LParam);
  MouseUp(button, KeysToShiftState(m.WParam), p.X, p.Y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, Integer x, Integer y) {
  OnMouseMove(this, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  OnMouseUp(this, button, shift, x, y);
}

// While OnClick is still the action's OnExecute, the click runs the action through the link
// instead of calling the handler directly. A different OnClick runs alone. Example: a linked
// control whose OnClick was replaced by another handler runs only that handler. With no OnClick at
// all the action, if any, runs.
void TControl::Click() {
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

void TControl::DblClick() {
  OnDblClick(this);
}

void TControl::WMContextMenu(TMessage& m) {
  // A non-zero Result means a child already handled the menu. Design time has its own menus.
  if (m.Result != 0 || IsDesigning()) return;
  TPoint screen = LParamToPoint(m.LParam);
  // LParam -1 marks a keyboard-invoked menu: OnContextPopup gets (-1, -1), and the popup opens at
  // the control's client origin.
  TPoint pos = (m.LParam == -1) ? TPoint{-1, -1} : ScreenToClient(screen);
  bool handled = false;
  DoContextPopup(pos, handled);
  m.Result = handled ? 1 : 0;
  if (handled) return;
  TPopupMenu* menu = GetPopupMenu();
  // Only a menu with AutoPopup opens by itself. Without one the request goes on to the parent, and
  // a parentless control ends at DefaultHandler.
  if (menu && menu->AutoPopup()) {
    SendCancelMode(nullptr);
    menu->SetPopupComponent(this);
    if (m.LParam == -1) screen = ClientToScreen({0, 0});
    menu->Popup(screen.X, screen.Y);
    m.Result = 1;
    return;
  }
  if (FParent) {
    m.Result = FParent->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
  } else {
    DefaultHandler(m);
  }
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  OnContextPopup(this, mousePos, handled);
}

// A graphic control invalidates its own rectangle on the parent's window. It needs the parent's
// window and visibility, or design time.
void TControl::Invalidate() {
  if (FParent && FParent->HandleAllocated() && (FVisible || IsDesigning())) {
    TRect r = BoundsRect();
    ws::Invalidate(FParent->FWindow, &r);
  }
}

// A graphic control has no window of its own, so it makes the parent paint what is pending.
void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// A graphic control's z-order is its place in the parent's FControls. PaintControls draws that
// list forwards and ControlAtPos searches it backwards, so topMost (the end) is drawn last and hit
// first.
void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost)
    list.push_back(this);
  else
    list.insert(list.begin(), this);
  Invalidate();
}

// A graphic control holds the capture through gCaptureControl. A windowed one holds it when the
// native capture is its own window.
bool TControl::MouseCapture() const {
  if (gCaptureControl == this) return true;
  if (auto* w = dynamic_cast<const TWinControl*>(this))
    return w->FHandle && GetCapture() == w->FHandle;
  return false;
}

void TControl::SetMouseCapture(bool v) {
  // Changing to the state already held does nothing.
  if (MouseCapture() == v) return;
  if (v)
    SetCaptureControl(this);
  else
    SetCaptureControl(nullptr);
}

// A negative threshold means the system's drag distance. Nothing starts at design time or for a
// control set to dock rather than drag.
void TControl::BeginDrag(bool immediate, Integer threshold) {
  if (IsDesigning()) return;
  if (FDragKind != dkDrag) return;
  TDragManager::BeginDrag(this, immediate, threshold < 0 ? GetSystemMetricsDragWidth() : threshold);
}

void TControl::EndDrag(bool drop) {
  if (Dragging()) TDragManager::Finish(drop);
}

bool TControl::Dragging() const {
  return TDragManager::SourceControl() == this;
}

void TControl::DragDrop(TObject* source, Integer x, Integer y) {
  OnDragDrop(this, source, x, y);
}

// Accept starts true whenever a handler is assigned, so a handler that never touches it accepts
// the drop. Without a handler nothing is accepted.
void TControl::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) {
  accept = OnDragOver.Assigned();
  OnDragOver(this, source, x, y, state, accept);
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
  OnStartDrag(this, dragObject);
}

void TControl::DoEndDrag(TObject* target, Integer x, Integer y) {
  OnEndDrag(this, target, x, y);
}

// LParam points at the drag record. Its screen position is converted to client coordinates, and
// the source is the drag object's SourceObject. Enter, leave and move all ask DragOver, with a
// Result of 1 for accept. dmFindTarget returns this control as the target.
void TControl::CMDrag(TMessage& m) {
  auto* rec = LParamToPtr<TDragRec>(m.LParam);
  if (!rec) return;
  TPoint p = ScreenToClient(rec->Pos);
  TObject* src = rec->Source ? rec->Source->SourceObject() : nullptr;
  switch (static_cast<TDragMessage>(m.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      bool accept = false;
      TDragState st = m.WParam == dmDragEnter
                          ? dsDragEnter
                          : (m.WParam == dmDragLeave ? dsDragLeave : dsDragMove);
      DragOver(src, p.X, p.Y, st, accept);
      m.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop:
      DragDrop(src, p.X, p.Y);
      break;
    case dmFindTarget:
      m.Result = PtrToLParam(static_cast<TControl*>(this));
      break;
    default:
      break;
  }
}

void TControl::ScaleBy(Integer multiplier, Integer divider) {
  // A zero divider is ignored. A windowed control holds its alignment while it scales, so its
  // children are laid out once at the end.
  if (divider == 0) return;
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->DisableAlign();
  ChangeScale(multiplier, divider);
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->EnableAlign();
}

namespace {
// The product is taken in 64 bits so large coordinates do not overflow before the division.
// Example: MulDiv(5, 3, 2) = 8 and MulDiv(-5, 3, 2) = -8. Callers keep d non-zero.
Integer MulDiv(Integer a, Integer m, Integer d) {
  Int64 v = static_cast<Int64>(a) * m;
  // Rounds half away from zero, as the platform's integer scaling does.
  Int64 r = v >= 0 ? (v + d / 2) / d : -((-v + d / 2) / d);
  return static_cast<Integer>(r);
}
}  // namespace

// ---- TAnchorRules
// ----------------------------------------------------------------------------------
namespace {
// Per axis: anchored to both edges, the rule is the size; to the far edge only, the position; to
// the near edge only, it is unused; to neither, the centre. Example: unanchored left 40 width 20
// gives a rule of 50.
Integer AxisRule(bool nearEdge, bool farEdge, Integer pos, Integer size) {
  if (farEdge) return nearEdge ? size : pos;
  return pos + size / 2;
}

// Both edges: the size grows with the parent, never below 0. Example: width 100, parent 200→250,
// width 150. Far edge only: the position moves, e.g. left 150, parent 200→300, left 250. Neither:
// the centre scales, e.g. rule 50, parent 200→400, centre 100, left 90. A recorded parent size of
// 0 leaves the position as it is.
void PlaceAxis(bool nearEdge, bool farEdge, Integer rule, Integer original, Integer now,
               Integer& pos, Integer& size) {
  if (farEdge && nearEdge)
    size = std::max(0, rule + now - original);
  else if (farEdge)
    pos = rule + now - original;
  else if (!nearEdge && original > 0)
    pos = MulDiv(rule, now, original) - size / 2;
}
}  // namespace

// The rules hold one value per axis plus the parent's client size at the time they were taken.
// Place later compares against that size.
TAnchorRules TAnchorRules::Take(TAnchors anchors, const TRect& bounds, TPoint parentSize) {
  TAnchorRules r;
  r.Rule.X =
      AxisRule(anchors.Contains(akLeft), anchors.Contains(akRight), bounds.Left, bounds.Width());
  r.Rule.Y =
      AxisRule(anchors.Contains(akTop), anchors.Contains(akBottom), bounds.Top, bounds.Height());
  r.ParentSize = parentSize;
  return r;
}

TRect TAnchorRules::Place(TAnchors anchors, const TRect& bounds, TPoint parentSize) const {
  // Empty rules leave the bounds as they are.
  if (Empty()) return bounds;
  Integer l = bounds.Left, t = bounds.Top, w = bounds.Width(), h = bounds.Height();
  PlaceAxis(anchors.Contains(akLeft), anchors.Contains(akRight), Rule.X, ParentSize.X, parentSize.X,
            l, w);
  PlaceAxis(anchors.Contains(akTop), anchors.Contains(akBottom), Rule.Y, ParentSize.Y, parentSize.Y,
            t, h);
  return Bounds(l, t, w, h);
}

// Right and bottom edges are scaled, rather than the sizes, so controls that touch still touch
// after rounding. Example at 3/2: left 1 width 1 scales to left 2 and right 3, width 1. Scaling
// the width alone would give 2 and push the right edge to 4. Fixed-width or fixed-height styles
// keep their size, and a parent font is not scaled because it arrives from the parent.
void TControl::ChangeScale(Integer m, Integer d) {
  if (m == d) return;
  Integer l = MulDiv(FLeft, m, d), t = MulDiv(FTop, m, d);
  Integer w = FControlStyle.Contains(csFixedWidth) ? FWidth : MulDiv(FLeft + FWidth, m, d) - l;
  Integer h = FControlStyle.Contains(csFixedHeight) ? FHeight : MulDiv(FTop + FHeight, m, d) - t;
  SetBounds(l, t, w, h);
  if (!FParentFont) FFont->SetHeight(MulDiv(FFont->GetHeight(), m, d));
}

bool TControl::ExecuteAction(TBasicAction* action) {
  // The control handles the action only when the action accepts it as a target. UpdateAction below
  // asks the same way.
  if (action->HandlesTarget(this)) {
    action->ExecuteTarget(this);
    return true;
  }
  return false;
}

bool TControl::UpdateAction(TBasicAction* action) {
  if (action->HandlesTarget(this)) {
    action->UpdateTarget(this);
    return true;
  }
  return false;
}

void TControl::InitiateAction() {
  // Lets the linked action refresh its state (enabled, checked and so on) through the link.
  if (FActionLink) FActionLink->Update();
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* value) {
  // Only a windowed control can become the parent. Other components are ignored.
  if (auto* w = dynamic_cast<TWinControl*>(value)) SetParent(w);
}

void TControl::ReadState(TReader& reader) {
  // csReadingState marks the read. Explicit bounds start at kNotRead so that Loaded can tell which
  // ones the file gave.
  FControlState.Include(csReadingState);
  FExplicitLeft = FExplicitTop = FExplicitWidth = FExplicitHeight = kNotRead;
  auto* p = dynamic_cast<TWinControl*>(reader.Parent());
  // The parent from the reader is attached before any property is read, so position and
  // parent-dependent properties already apply against it.
  if (p && p != this) SetParent(p);
  // The reading flag is cleared on failure too, and the exception is passed on.
  try {
    inherited::ReadState(reader);
  } catch (...) {
    FControlState.Exclude(csReadingState);
    throw;
  }
  FControlState.Exclude(csReadingState);
  // Parent-inherited values are pulled now, because the file may have turned ParentColor,
  // ParentFont or ParentShowHint on without the parent's values being copied.
  if (FParent) {
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
}

void TControl::Loaded() {
  inherited::Loaded();
  // The action is applied again with checkDefaults, so values read from the file win over the
  // action's.
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
  // The parent chooses the size the anchor rules are taken against: the DesignSize read from the
  // file, or its current client size.
  if (FParent) TakeAnchorRules(FParent->LoadedChildAnchorSize(this));
  // Explicit bounds not given by the form file are the bounds as read; the
  // ones given stay (an aligned control's, or an anchored control's moved
  // by its anchors).
  if (FExplicitLeft == kNotRead) FExplicitLeft = FLeft;
  if (FExplicitTop == kNotRead) FExplicitTop = FTop;
  if (FExplicitWidth == kNotRead) FExplicitWidth = FWidth;
  if (FExplicitHeight == kNotRead) FExplicitHeight = FHeight;
  // Layout was held off while loading; this request lets the parent place the control now.
  RequestAlign();
}

void TControl::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // A destroyed popup menu or action is forgotten, so no dangling pointer remains.
  if (operation == opRemove) {
    if (component == FPopupMenu) FPopupMenu = nullptr;
    if (FActionLink && component == FActionLink->Action()) SetAction(nullptr);
  }
}

// The unaligned bounds of an aligned control travel with the form file as
// Explicit... values, so that removing the alignment restores them.
void TControl::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  struct Ex {
    const char* Name;
    Integer TControl::*Field;
    Integer TControl::*Actual;
  };
  static const Ex kEx[] = {{"ExplicitLeft", &TControl::FExplicitLeft, &TControl::FLeft},
                           {"ExplicitTop", &TControl::FExplicitTop, &TControl::FTop},
                           {"ExplicitWidth", &TControl::FExplicitWidth, &TControl::FWidth},
                           {"ExplicitHeight", &TControl::FExplicitHeight, &TControl::FHeight}};
  // Each explicit value is written only when it differs from the actual one. Example: an alTop
  // control 400 wide whose explicit width is 120 writes ExplicitWidth = 120. An ExplicitLeft equal
  // to Left is not written, stays kNotRead on load, and Loaded fills it in from Left.
  for (const Ex& e : kEx) {
    Integer TControl::*field = e.Field;
    bool has = (this->*field) != (this->*e.Actual);
    filer->DefineProperty(
        e.Name, [this, field](TReader& r) { this->*field = r.ReadInteger(); },
        [this, field](TWriter& w) { w.WriteInteger(this->*field); }, has);
  }
}

// ---- TWinControl
// -----------------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
  // The brush follows the control's colour (CMColorChanged keeps it in step). Windowed controls
  // are opaque, and padding changes lay out the children again.
  FBrush = std::make_unique<TBrush>();
  FBrush->SetColor(FColor);
  FControlStyle.Include(csOpaque);
  FPadding = std::make_unique<TPadding>(this);
  FPadding->OnChangeProc = [this] { Realign(); };
}

TWinControl::~TWinControl() {
  // Focus leaves this control and its children before they go, unless this control is the form
  // itself.
  Destroying();
  if (TCustomForm* f = GetParentForm(this)) {
    if (f != this) f->DefocusControl(this, true);
  }
  // A parent frees its child controls.
  while (!FControls.empty() || !FWinControls.empty()) {
    TControl* c =
        !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(c);
    delete c;
  }
  // The window is destroyed only after the children, so nothing still refers to it.
  DestroyHandle();
  SetParent(nullptr);
}

TWinControl* TWinControl::CreateParented(TClass cls, HWND parentWindow) {
  // Builds an unowned control of the given class through its factory and hosts it in a native
  // window. A class without a factory, or one that is not windowed, gives null.
  if (!cls->NewComponent) return nullptr;
  auto* c = dynamic_cast<TWinControl*>(cls->NewComponent(nullptr));
  if (c) c->SetParentWindow(parentWindow);
  return c;
}

// The combined index lists graphic children first, then windowed ones. Example: with 2 graphic and
// 3 windowed children, index 3 is FWinControls[1]. An out-of-range index raises EListError.
TControl* TWinControl::Controls(Integer index) const {
  if (index < 0 || index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  if (index < static_cast<Integer>(FControls.size())) return FControls[index];
  return FWinControls[index - FControls.size()];
}

// Returns -1 when control is not a direct child.
Integer TWinControl::ControlIndex(const TControl* control) const {
  for (Integer i = 0; i < ControlCount(); ++i)
    if (Controls(i) == control) return i;
  return -1;
}

void TWinControl::InsertControl(TControl* control) {
  if (control->FParent == this) return;
  // A windowed child joins the end of both the z-order list and the tab order.
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(control);
  }
  control->FParent = this;
  // Properties that follow the parent are pulled from the new parent at once.
  if (control->FParentFont) control->Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (control->FParentColor) control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (control->FParentShowHint) control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  if (control->FParentBiDiMode) control->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  // During loading the rules are taken later, by Loaded.
  if (!control->IsLoading()) control->UpdateAnchorRules();
  // A windowed child creates or shows its window only when this control already has one. A graphic
  // child just repaints its area.
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (FHandle) w->UpdateControlState();
  } else if (FHandle) {
    control->Invalidate();
  }
  AlignControl(control);
  // Listeners get CM_CONTROLCHANGE with the control in WParam and LParam 1 for an insert, 0 for a
  // removal. CM_CONTROLLISTCHANGE follows, once the lists are updated.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 1);
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->FParent != this) return;
  // Sent while the control is still a child, which is why it comes first.
  Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(control), 0);
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    // A windowed child gives up focus and loses its window (and its children's) before leaving the
    // lists.
    if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(w, true);
    w->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w),
                       FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    // A graphic child repaints its old area while it still has the parent, and gives up a capture
    // it held.
    control->Invalidate();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    if (gCaptureControl == control) gCaptureControl = nullptr;
  }
  control->FParent = nullptr;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
  // Siblings are laid out again, except when the parent itself is being destroyed.
  if (!IsDestroying()) Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // Counts the control itself as contained.
  for (const TControl* c = control; c; c = c->FParent)
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls,
                                    bool allLevels) const {
  // pos is in this control's client coordinates. A child is hit when it is visible (or
  // design-visible), enabled unless allowDisabled, contains the point, and answers CM_HITTEST
  // non-zero for the point in its own coordinates.
  auto hit = [&](TControl* c) -> bool {
    bool visibleEnough =
        c->FVisible || (c->IsDesigning() && !c->FControlStyle.Contains(csNoDesignVisible));
    if (!visibleEnough) return false;
    if (!c->FEnabled && !allowDisabled) return false;
    if (!c->BoundsRect().Contains(pos)) return false;
    TPoint local{pos.X - c->FLeft, pos.Y - c->FTop};
    return c->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
  };
  TControl* result = nullptr;
  // Windowed children are searched first, then graphic ones, each from the topmost (the list end)
  // down.
  if (allowWinControls) {
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) {
        result = *it;
        break;
      }
  }
  if (!result) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
      if (hit(*it)) {
        result = *it;
        break;
      }
  }
  // With allLevels the search goes on inside a windowed hit, with the point moved into that
  // child's client area by its position and non-client insets. A deeper hit replaces it.
  if (allLevels) {
    if (auto* w = dynamic_cast<TWinControl*>(result)) {
      TPoint local{pos.X - w->FLeft, pos.Y - w->FTop};
      TRect ins = w->NonClientInsets();
      local.X -= ins.Left;
      local.Y -= ins.Top;
      if (TControl* deeper = w->ControlAtPos(local, allowDisabled, allowWinControls, true))
        result = deeper;
    }
  }
  return result;
}

TControl* TWinControl::FindChildControl(const String& controlName) const {
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Searches direct children only, ignoring case.
    if (SameText(c->Name(), controlName)) return c;
  }
  return nullptr;
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Streams only children owned by root, so children of other owners are written elsewhere.
    if (c->Owner() == root) proc(c);
  }
}

void TWinControl::SetChildOrder(TComponent* child, Integer order) {
  if (auto* c = dynamic_cast<TControl*>(child)) SetChildZOrder(c, order);
}

// order is a position in Controls() indexing, where windowed children follow the graphic ones.
// Example: with 2 graphic children, order 3 is windowed index 1. The position is clamped into
// range.
void TWinControl::SetChildZOrder(TControl* child, Integer order) {
  if (auto* w = dynamic_cast<TWinControl*>(child)) {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), w);
    if (it == FWinControls.end()) return;
    FWinControls.erase(it);
    order -= static_cast<Integer>(FControls.size());
    order = std::clamp(order, 0, static_cast<Integer>(FWinControls.size()));
    FWinControls.insert(FWinControls.begin() + order, w);
    // The native window is stacked under the next sibling's window. When this child is last, or
    // the next sibling has no window, it goes to the top.
    if (w->FWindow) {
      if (order + 1 < static_cast<Integer>(FWinControls.size()) && FWinControls[order + 1]->FWindow)
        ws::StackUnder(w->FWindow, FWinControls[order + 1]->FWindow);
      else
        ws::SetZOrder(w->FWindow, true);
    }
  } else {
    auto it = std::find(FControls.begin(), FControls.end(), child);
    if (it == FControls.end()) return;
    FControls.erase(it);
    order = std::clamp(order, 0, static_cast<Integer>(FControls.size()));
    FControls.insert(FControls.begin() + order, child);
    child->Invalidate();
  }
}

// Creates the window on demand, parents first.
HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::SetParentWindow(HWND v) {
  // Only a parentless control can be hosted in a native window. A different host means the window
  // is destroyed, then recreated under the new one if the control is showing.
  if (FParent || FParentWindow == v) return;
  DestroyHandle();
  FParentWindow = v;
  if (v) UpdateControlState();
}

// The creation parameters are built from the control's current state. Subclasses extend them, and
// WindowStyle uses them as well when there is no window.
void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = FText;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FParent) {
    params.WndParent = FParent->FHandle;
  } else {
    params.WndParent = FParentWindow;
  }
  if (FControlStyle.Contains(csAcceptsControls)) params.Style |= WS_CLIPCHILDREN;
  if (!FEnabled) params.Style |= WS_DISABLED;
  if (FTabStop) params.Style |= WS_TABSTOP;
  if (UseRightToLeftAlignment()) params.ExStyle |= WS_EX_LAYOUTRTL;
  params.X = FLeft;
  params.Y = FTop;
  params.Width = FWidth;
  params.Height = FHeight;
  params.WindowClassStyle = CS_DBLCLKS;
}

// With a window the live styles are read. Without one they come from CreateParams and are cached
// until FStyleValid is cleared, which tab stop, BiDi and RecreateWnd do.
Cardinal TWinControl::WindowStyle() const {
  if (FWindow) {
    ws::GetStyle(FWindow, FStyle, FExStyle);
    return FStyle;
  }
  if (!FStyleValid) {
    TCreateParams p;
    const_cast<TWinControl*>(this)->CreateParams(p);
    FStyle = p.Style;
    FExStyle = p.ExStyle;
    FStyleValid = true;
  }
  return FStyle;
}

Cardinal TWinControl::WindowExStyle() const {
  WindowStyle();
  return FExStyle;
}

void TWinControl::WindowStyleChanged(Cardinal style, Cardinal exStyle) {
  FStyle = style;
  FExStyle = exStyle;
  FStyleValid = true;
  Realign();
  Invalidate();
}

// The border width is added to all four sides of the native insets.
TRect TWinControl::NonClientInsets() const {
  TRect r = GetNonClientInsets(WindowStyle(), WindowExStyle(), false);
  r.Left += FBorderWidth;
  r.Top += FBorderWidth;
  r.Right += FBorderWidth;
  r.Bottom += FBorderWidth;
  return r;
}

// The client size never goes below 0. Example: width 10 with 6-pixel insets on each side gives a
// client width of 0.
TRect TWinControl::GetClientRect() const {
  TRect ins = NonClientInsets();
  Integer w = std::max(0, FWidth - ins.Left - ins.Right);
  Integer h = std::max(0, FHeight - ins.Top - ins.Bottom);
  return Rect(0, 0, w, h);
}

// A windowed control's client origin is its screen position plus its insets. Under mirroring it is
// the right edge of the client area (left + width - insets.Left), matching
// TControl::ClientToScreen's leftward X.
TPoint TWinControl::ClientOrigin() const {
  TRect ins = NonClientInsets();
  Integer left = ScreenLeft();
  Integer top;
  if (!FParent) {
    top = FTop;
    if (FParentWindow) {
      TPoint p{FLeft, FTop};
      ::ClientToScreen(FParentWindow, p);
      top = p.Y;
    }
  } else {
    top = FParent->ClientOrigin().Y + FTop;
  }
  if (IsMirroredCoords()) return {left + FWidth - ins.Left, top + ins.Top};
  return {left + ins.Left, top + ins.Top};
}

void TWinControl::CreateHandle() {
  // The window's bounds, enabled state, cursor, font and colour are pushed in before
  // CreateWndFinished.
  if (FHandle) return;
  CreateWnd();
  SetWindowBounds();
  ws::SetEnabled(FWindow, FEnabled);
  ws::SetCursor(FWindow, FCursor);
  ws::SetAppearance(FWindow, FFont.get(), FColor);
  CreateWndFinished();
  // Child windows of visible children come with the parent's window.
  for (TWinControl* c : FWinControls) c->UpdateControlState();
  // Native windows are stacked in list order, so later children lie on top, as PaintControls and
  // ControlAtPos expect.
  for (std::size_t i = 0; i + 1 < FWinControls.size(); ++i) {
    if (FWinControls[i]->FWindow && FWinControls[i + 1]->FWindow)
      ws::StackUnder(FWinControls[i]->FWindow, FWinControls[i + 1]->FWindow);
  }
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  FStyle = params.Style;
  FExStyle = params.ExStyle;
  FStyleValid = true;
  // A child-style window with no parent of any kind cannot be created and raises. Forms are
  // exempt.
  if (params.WndParent == 0 && (params.Style & WS_CHILD) && !dynamic_cast<TCustomForm*>(this) &&
      FParent == nullptr && FParentWindow == 0)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  CreateWindowHandle(params);
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  FWindow = ws::CreateWindow(this, params, params.WndParent);
  FHandle = ws::Handle(FWindow);
}

void TWinControl::DestroyHandle() {
  // Children's windows go before this one. csDestroyingHandle is set for the duration.
  if (!FHandle) return;
  FControlState.Include(csDestroyingHandle);
  for (TWinControl* c : FWinControls) c->DestroyHandle();
  DestroyWnd();
  FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::DestroyWnd() {
  // The client size the window had is the last one known.
  TRect c = GetClientRect();
  // The last client size becomes the design and layout size, so anchored children keep their
  // places while there is no window.
  FDesignSize = FAnchorLayoutSize = {c.Width(), c.Height()};
  FHasDesignSize = true;
  FAnchorLayoutPending = false;
  // The window's last message while its handle is still valid (designer
  // hooks watching a window see it go).
  Perform(WM_DESTROY, 0, 0);
  // Keeps the text of native windows in the object.
  String text;
  if (FWindow && ws::GetText(FWindow, text)) FText = text;
  // FWindow and FHandle are cleared before the native window is destroyed, so nothing reached
  // during destruction sees a dying window.
  ws::TWindow* w = FWindow;
  FWindow = nullptr;
  FHandle = 0;
  FShowing = false;
  ws::DestroyWindow(w);
}

void TWinControl::RecreateWnd() {
  // Without a window only the cached style is dropped and the children are laid out again.
  FStyleValid = false;
  if (!FHandle) {
    Realign();
    return;
  }
  FControlState.Include(csRecreating);
  // The window is destroyed and created again only if the control is still showing. Focus is then
  // restored to the new window.
  bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  FControlState.Exclude(csRecreating);
  Realign();
  if (wasFocused && FHandle) ws::SetFocus(FWindow);
}

void TWinControl::SetWindowBounds() {
  if (!FWindow) return;
  ws::SetGeometry(FWindow, BoundsRect());
}

void TWinControl::UpdateControlState() {
  UpdateShowing();
}

void TWinControl::UpdateShowing() {
  // A control is showing when it is visible (or design-visible) and its parent is showing, or it
  // is hosted in a native window.
  bool visibleEnough = FVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible));
  bool showing = visibleEnough && (FParent ? FParent->FShowing : FParentWindow != 0);
  // A parentless form keeps its own showing state. Other parentless controls show only as
  // popup-style windows that are visible.
  if (!FParent && FParentWindow == 0) {
    // Forms decide themselves; popup windows show with their visibility.
    showing = dynamic_cast<TCustomForm*>(this) ? FShowing
                                               : (visibleEnough && (WindowStyle() & WS_POPUP) != 0);
  }
  // No window is created under a parent that has none; the parent's CreateHandle brings the
  // children along later.
  if (showing && !FHandle) {
    if (FParent && !FParent->FHandle) return;
    CreateHandle();
  }
  if (!FHandle) return;
  // On a change the flag and the children are updated first, then the native visibility, then
  // CM_SHOWINGCHANGED. Without a change only the native visibility and the children are kept in
  // step.
  if (FShowing != showing) {
    FShowing = showing;
    for (TWinControl* c : FWinControls) c->UpdateShowing();
    ws::SetVisible(FWindow, visibleEnough);
    Perform(CM_SHOWINGCHANGED, 0, 0);
  } else {
    ws::SetVisible(FWindow, visibleEnough);
    for (TWinControl* c : FWinControls) c->UpdateShowing();
  }
}

void TWinControl::CMShowingChanged(TMessage& m) {
  ShowingChanged();
}

void TWinControl::CMVisibleChanged(TMessage& m) {
  // Under a parent without a window nothing is done yet; the parent's window creation updates the
  // child.
  if (FParent) {
    if (FParent->FHandle) UpdateShowing();
  } else {
    UpdateShowing();
  }
  // A hidden control that contains the form's active control takes the focus away from it.
  // CMEnabledChanged does the same when the control is disabled.
  if (!FVisible) {
    if (TCustomForm* f = GetParentForm(this)) {
      if (f != this && ContainsControl(f->ActiveControl())) f->DefocusControl(this, false);
    }
  }
}

void TWinControl::CMEnabledChanged(TMessage& m) {
  if (!FEnabled) {
    if (TCustomForm* f = GetParentForm(this)) {
      if (f != this && ContainsControl(f->ActiveControl())) f->DefocusControl(this, false);
    }
  }
  if (FWindow) ws::SetEnabled(FWindow, FEnabled);
  Invalidate();
}

// After repainting, the change goes to the children as a parent colour change, which the children
// that follow their parent take.
void TWinControl::CMColorChanged(TMessage& m) {
  FBrush->SetColor(FColor);
  if (FWindow) ws::SetAppearance(FWindow, FFont.get(), FColor);
  Invalidate();
  TMessage pm{CM_PARENTCOLORCHANGED, 0, 0, 0};
  Broadcast(pm);
}

void TWinControl::CMFontChanged(TMessage& m) {
  if (FWindow) ws::SetAppearance(FWindow, FFont.get(), FColor);
  Invalidate();
  TMessage pm{CM_PARENTFONTCHANGED, 0, 0, 0};
  Broadcast(pm);
}

void TWinControl::CMCursorChanged(TMessage& m) {
  if (FWindow) ws::SetCursor(FWindow, FCursor);
}

// The layout direction is a creation style, so a BiDi change needs a new window. The change is
// then passed on to the children.
void TWinControl::CMBiDiModeChanged(TMessage& m) {
  FStyleValid = false;
  if (FHandle) RecreateWnd();
  TMessage pm{CM_PARENTBIDIMODECHANGED, 0, 0, 0};
  Broadcast(pm);
}

void TWinControl::CMRecreateWnd(TMessage& m) {
  RecreateWnd();
}

// The same message object goes to each child's WindowProc in Controls() order. The first child to
// set a non-zero Result ends the broadcast.
void TWinControl::Broadcast(TMessage& message) {
  for (Integer i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(message);
    if (message.Result != 0) return;
  }
}

TTabOrder TWinControl::TabOrder() const {
  // The position in the parent's tab list, or -1 without a parent.
  if (!FParent) return -1;
  auto& l = FParent->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<TTabOrder>(it - l.begin());
}

void TWinControl::SetTabOrder(TTabOrder v) {
  // While loading, later siblings may not exist yet: record the wanted
  // position; the parent applies it once its children are all read.
  if (IsLoading()) {
    FTabOrder = v;
    return;
  }
  // A position out of range puts the control last. Example: the list A, B, C with C set to 0 gives
  // C, A, B; setting -1 moves it to the end.
  if (!FParent) return;
  auto& l = FParent->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  if (it == l.end()) return;
  l.erase(it);
  if (v < 0 || v > static_cast<Integer>(l.size())) v = static_cast<Integer>(l.size());
  l.insert(l.begin() + v, this);
}

// The tab stop is part of the window style, so the cached style is dropped.
void TWinControl::SetTabStop(bool v) {
  if (FTabStop == v) return;
  FTabStop = v;
  FStyleValid = false;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Without a parent form nothing can take focus. Every level from this control up to its form must
// be visible and enabled; levels above the form are not checked.
bool TWinControl::CanFocus() const {
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  for (const TWinControl* c = this; c; c = c->FParent) {
    if (!c->FVisible || !c->FEnabled) return false;
    if (c == f) break;
  }
  return true;
}

bool TWinControl::Focused() const {
  return FHandle && ::GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
  // Focus goes through the parent form. A control hosted in a native window focuses its window
  // directly. Anything else raises.
  TCustomForm* f = GetParentForm(this);
  if (f) {
    f->FocusControl(this);
  } else if (FParentWindow) {
    HandleNeeded();
    ws::SetFocus(FWindow);
  } else {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
}

// Depth first: each control comes before its own children, in tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

// FTabOrder holds each windowed child's position as read. Out-of-range positions are ignored, and
// of duplicates the first child in FWinControls keeps the slot. Example: list A, B, C with orders
// A 2, B 0, C 1 gives B, A, C at slot 0, then B, C, A, and A is already at slot 2.
void TWinControl::FixupTabList() {
  const Integer count = static_cast<Integer>(FWinControls.size());
  std::vector<TWinControl*> wanted(count, nullptr);
  for (TWinControl* c : FWinControls)
    if (c->FTabOrder >= 0 && c->FTabOrder < count && !wanted[c->FTabOrder])
      wanted[c->FTabOrder] = c;
  // Placing them in ascending order leaves each one placed at its position.
  for (Integer i = 0; i < count; ++i) {
    TWinControl* c = wanted[i];
    if (!c) continue;
    auto it = std::find(FTabList.begin(), FTabList.end(), c);
    if (it == FTabList.end()) continue;
    FTabList.erase(it);
    FTabList.insert(FTabList.begin() + std::min<Integer>(i, static_cast<Integer>(FTabList.size())),
                    c);
  }
}

// Searches the flattened tab list, wrapping around at most once and stopping when it comes back to
// current. When current is not in the list, a forward search starts at the first entry and a
// backward one at the last. Example: X, Y, Z with current Y forward returns Z, if it passes the
// filters.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  Integer start = -1;
  for (Integer i = 0; i < static_cast<Integer>(list.size()); ++i)
    if (list[i] == current) start = i;
  Integer n = static_cast<Integer>(list.size());
  if (start < 0) start = goForward ? n - 1 : 0;
  Integer i = start;
  for (Integer count = 0; count < n; ++count) {
    i = goForward ? (i + 1) % n : (i - 1 + n) % n;
    TWinControl* c = list[i];
    if (c == current) break;
    if ((!checkTabStop || c->FTabStop) && (!checkParent || c->FParent == this) && c->CanFocus())
      return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // Without a tab-stop check the search is limited to direct children.
  if (TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
    c->SetFocus();
}

void TWinControl::SelectFirst() {
  TCustomForm* f = GetParentForm(this);
  if (!f) return;
  // A control with a tab stop is preferred. Failing that, any focusable control takes the focus.
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) c->SetFocus();
}

void TWinControl::EnableAlign() {
  // The level never goes below 0. At 0, an alignment requested while it was held is carried out
  // now.
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  AlignControl(nullptr);
}

void TWinControl::RequestAlign() {
  TControl::RequestAlign();
}

void TWinControl::SetBorderWidth(Integer v) {
  if (FBorderWidth == v) return;
  FBorderWidth = v;
  Realign();
  Invalidate();
}

// Padding narrows the area that aligned children share.
void TWinControl::AdjustClientRect(TRect& rect) {
  rect.Left += FPadding->Left();
  rect.Top += FPadding->Top();
  rect.Right -= FPadding->Right();
  rect.Bottom -= FPadding->Bottom();
}

void TWinControl::AlignControl(TControl* aControl) {
  if (IsDestroying()) return;
  // While held or loading, the request is only recorded.
  if (FAlignLevel > 0 || IsLoading()) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  FControlState.Exclude(csAlignmentNeeded);
  TRect r = GetClientRect();
  AdjustClientRect(r);
  // The level is raised while aligning, so the SetBounds calls of the children, which request
  // alignment again, are absorbed here instead of recursing. The level is restored on failure too.
  ++FAlignLevel;
  try {
    AnchorControls();
    AlignControls(aControl, r);
  } catch (...) {
    --FAlignLevel;
    throw;
  }
  --FAlignLevel;
  if (FControlState.Contains(csAlignmentNeeded)) {
    FControlState.Exclude(csAlignmentNeeded);
  }
}

namespace {

// The same visibility rule as elsewhere: visible, or shown at design time unless
// csNoDesignVisible.
bool AlignVisible(const TControl* c) {
  return c->Visible() || (c->IsDesigning() && !c->ControlStyle().Contains(csNoDesignVisible));
}

// Ordering of aligned controls: along their alignment edge, the control
// being placed first on a tie.
bool InsertBefore(const TControl* c1, const TControl* c2, TAlign a) {
  switch (a) {
    case alTop:
      return c1->Top() < c2->Top();
    case alBottom:
      return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
    case alLeft:
      return c1->Left() < c2->Left();
    case alRight:
      return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
    default:
      return false;
  }
}

}  // namespace

// The client size after each change also shifts the design size, so children keep their offsets
// from it. Example: a design size of 300×200 and a client growing from 300 to 350 wide make it
// 350×200.
void TWinControl::AnchorControls() {
  TRect client = GetClientRect();
  TPoint size{client.Width(), client.Height()};
  // The children move with the client size, and so does the size their
  // places are designed for.
  if (!FAnchorLayoutPending) {
    if (FHasDesignSize && !(size == FAnchorLayoutSize)) {
      FDesignSize.X += size.X - FAnchorLayoutSize.X;
      FDesignSize.Y += size.Y - FAnchorLayoutSize.Y;
    }
    FAnchorLayoutSize = size;
  }
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Aligned, loading and rule-less children stay put.
    if (c->FAlign != alNone || c->IsLoading() || c->FAnchorRules.Empty()) continue;
    TRect b = c->FAnchorRules.Place(c->FAnchors, c->BoundsRect(), size);
    if (b == c->BoundsRect()) continue;
    // csAligning keeps the move out of the explicit bounds, and FAnchorMove keeps the rules from
    // being re-taken.
    c->FAnchorMove = true;
    c->FControlState.Include(csAligning);
    try {
      c->SetBounds(b.Left, b.Top, b.Width(), b.Height());
    } catch (...) {
      c->FControlState.Exclude(csAligning);
      c->FAnchorMove = false;
      throw;
    }
    c->FControlState.Exclude(csAligning);
    c->FAnchorMove = false;
  }
}

void TWinControl::UpdateChildAnchorRules() {
  for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
}

void TWinControl::ScaleDesignSize(Integer m, Integer d) {
  // Design, layout and read design sizes scale with the control, so later anchor placement matches
  // the scaled layout.
  for (TPoint* p : {&FDesignSize, &FAnchorLayoutSize, &FReadDesignSize})
    *p = {MulDiv(p->X, m, d), MulDiv(p->Y, m, d)};
}

void TWinControl::AlignControls(TControl* aControl, TRect& rect) {
  // Aligned children are placed by kind in this order. Each one placed cuts its room, plus its
  // margins when AlignWithMargins is on, from rect, so later kinds get what is left. Example:
  // client 300×200, an alTop of height 30 and then an alLeft of width 50 leave the alClient child
  // the rest: left 50, top 30, 250×170.
  static const TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient, alCustom};
  for (TAlign a : kOrder) {
    std::vector<TControl*> list;
    // The requesting control enters its group first, and the others are sorted in around it by
    // their position along the alignment edge.
    if (aControl && aControl->FAlign == a && AlignVisible(aControl) && aControl->FParent == this)
      list.push_back(aControl);
    for (Integer i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->FAlign != a || !AlignVisible(c) || c == aControl) continue;
      std::size_t j = 0;
      while (j < list.size() && !InsertBefore(c, list[j], a)) ++j;
      list.insert(list.begin() + j, c);
    }
    for (TControl* c : list) {
      Integer l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
      // A control aligned with margins takes its margins' room too.
      Integer ml = 0, mt = 0, mr = 0, mb = 0;
      if (c->FAlignWithMargins) {
        ml = c->FMargins->Left();
        mt = c->FMargins->Top();
        mr = c->FMargins->Right();
        mb = c->FMargins->Bottom();
      }
      switch (a) {
        case alTop:
          l = rect.Left + ml;
          t = rect.Top + mt;
          w = rect.Width() - ml - mr;
          rect.Top += h + mt + mb;
          break;
        case alBottom:
          l = rect.Left + ml;
          t = rect.Bottom - h - mb;
          w = rect.Width() - ml - mr;
          rect.Bottom -= h + mt + mb;
          break;
        case alLeft:
          l = rect.Left + ml;
          t = rect.Top + mt;
          h = rect.Height() - mt - mb;
          rect.Left += w + ml + mr;
          break;
        case alRight:
          l = rect.Right - w - mr;
          t = rect.Top + mt;
          h = rect.Height() - mt - mb;
          rect.Right -= w + ml + mr;
          break;
        case alClient:
          l = rect.Left + ml;
          t = rect.Top + mt;
          w = rect.Width() - ml - mr;
          h = rect.Height() - mt - mb;
          break;
        case alCustom:
          // alCustom gives placement to the virtual CustomAlignPosition, which may also change
          // rect.
          CustomAlignPosition(c, l, t, w, h, rect);
          break;
        default:
          break;
      }
      c->FControlState.Include(csAligning);
      // csAligning keeps aligned bounds from replacing the control's explicit bounds.
      c->SetBounds(l, t, std::max(0, w), std::max(0, h));
      c->FControlState.Exclude(csAligning);
      // The control may have refused part of the size (constraints).
      if (a == alTop && c->FHeight != h) rect.Top += c->FHeight - h;
      if (a == alBottom && c->FHeight != h) rect.Bottom -= c->FHeight - h;
      if (a == alLeft && c->FWidth != w) rect.Left += c->FWidth - w;
      if (a == alRight && c->FWidth != w) rect.Right -= c->FWidth - w;
    }
  }
}

void TWinControl::FlipChildren(bool allLevels) {
  // A control with no children has nothing to flip. Alignment is held while mirroring, and is
  // restored even on failure.
  if (ControlCount() == 0) return;
  DisableAlign();
  try {
    DoFlipChildren();
    if (allLevels)
      for (TWinControl* w : FWinControls) w->FlipChildren(true);
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  ChildrenFlipped();
  Perform(CM_ALLCHILDRENFLIPPED, 0, 0);
}

// Left and right alignment swap. Anchors swap only when exactly one horizontal side is set. The
// position mirrors in the client width: cw 300, left 20, width 50 gives left 230.
void TWinControl::DoFlipChildren() {
  Integer cw = ClientWidth();
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->FAlign == alLeft)
      c->FAlign = alRight;
    else if (c->FAlign == alRight)
      c->FAlign = alLeft;
    TAnchors a = c->FAnchors;
    bool l = a.Contains(akLeft), r = a.Contains(akRight);
    if (l != r) {
      a.Exclude(akLeft).Exclude(akRight);
      if (l) a.Include(akRight);
      if (r) a.Include(akLeft);
      c->FAnchors = a;
    }
    c->SetBounds(cw - c->FLeft - c->FWidth, c->FTop, c->FWidth, c->FHeight);
    c->UpdateAnchorRules();
  }
}

void TWinControl::ChangeScale(Integer m, Integer d) {
  DisableAlign();
  // Children scale first, then this control, with alignment held so the layout runs once when
  // EnableAlign releases it.
  try {
    for (Integer i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(m, d);
    TControl::ChangeScale(m, d);
    // Everything scaled together: the rules are those of the new places.
    ScaleDesignSize(m, d);
    UpdateChildAnchorRules();
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

// A windowed control invalidates its whole window.
void TWinControl::Invalidate() {
  if (FWindow) ws::Invalidate(FWindow, nullptr);
}

void TWinControl::Update() {
  if (FWindow) ws::Update(FWindow);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::SetZOrder(bool topMost) {
  if (FParent) {
    // The z-order list is updated even without a window. The native window follows when there is
    // one.
    auto& l = FParent->FWinControls;
    auto it = std::find(l.begin(), l.end(), this);
    if (it != l.end()) {
      l.erase(it);
      if (topMost)
        l.push_back(this);
      else
        l.insert(l.begin(), this);
    }
  }
  if (FWindow) ws::SetZOrder(FWindow, topMost);
}

void TWinControl::PaintTo(TCanvas* canvas, Integer x, Integer y) {
  // Painting into another canvas needs this control's window, which is created if it is missing.
  HandleNeeded();
  ws::PaintTo(FWindow, canvas->Handle(), x, y);
}

// Graphic children are drawn in list order, starting at first when it is one of them, so later
// ones overlap earlier ones. Children outside the clip box are skipped. Each gets WM_PAINT with
// the DC in WParam, moved to its own origin and clipped to its size. The DC state is restored
// after each one, so offsets do not add up.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  std::size_t start = 0;
  if (first) {
    auto it = std::find(FControls.begin(), FControls.end(), first);
    if (it != FControls.end()) start = static_cast<std::size_t>(it - FControls.begin());
  }
  TRect clip = GetClipBox(dc);
  for (std::size_t i = start; i < FControls.size(); ++i) {
    TControl* c = FControls[i];
    bool visibleEnough =
        c->FVisible || (c->IsDesigning() && !c->FControlStyle.Contains(csNoDesignVisible));
    if (!visibleEnough) continue;
    TRect b = c->BoundsRect();
    if (b.Right <= clip.Left || b.Left >= clip.Right || b.Bottom <= clip.Top ||
        b.Top >= clip.Bottom)
      continue;
    Integer saved = SaveDC(dc);
    OffsetDCOrigin(dc, c->FLeft, c->FTop);
    IntersectClipRect(dc, 0, 0, c->FWidth, c->FHeight);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

void TWinControl::PaintWindow(HDC dc) {}

// The control paints itself first, then its graphic children on top. A message without a DC paints
// nothing.
void TWinControl::PaintHandler(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc) return;
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& m) {
  // Without a DC, painting is left to the native default handler.
  if (m.WParam == 0) {
    DefaultHandler(m);
    return;
  }
  PaintHandler(m);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc) return;
  // The client area is filled with the control's colour. Result 1 tells the sender the background
  // is erased.
  FillRectDC(dc, GetClientRect(), FColor);
  m.Result = 1;
}

void TWinControl::WMSetFocus(TMessage& m) {
  DefaultHandler(m);
  // The parent form records which control now has the focus.
  if (TCustomForm* f = GetParentForm(this)) f->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& m) {
  DefaultHandler(m);
}

void TWinControl::WMSize(TMessage& m) {
  DefaultHandler(m);
}

void TWinControl::WMMove(TMessage& m) {
  DefaultHandler(m);
}

// The window was moved or sized by the window system (a person dragging a
// border, the window manager): the control takes over the new bounds.
void TWinControl::WMWindowPosChanged(TMessage& m) {
  auto* r = LParamToPtr<TRect>(m.LParam);
  // Only real differences are taken over. UpdateBoundsRect does not move the window back, and the
  // rules are re-taken from the new place.
  if (r && !(*r == BoundsRect())) {
    UpdateBoundsRect(*r);
    UpdateAnchorRules();
  }
  DefaultHandler(m);
}

bool TWinControl::DoKeyDown(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  // A form with KeyPreview sees the key first and may consume it. A handler that sets Key to 0
  // swallows the key. Otherwise the possibly changed key is written back, so the default handler
  // gets that key. DoKeyUp and DoKeyPress work the same way.
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(m)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word key = static_cast<Word>(m.WParam);
    KeyDown(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(m)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    Word key = static_cast<Word>(m.WParam);
    KeyUp(key, KeyDataToShiftState(m.LParam));
    m.WParam = key;
    if (key == 0) return true;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    WideChar ch = static_cast<WideChar>(m.WParam);
    KeyPress(ch);
    m.WParam = ch;
    if (ch == 0) return true;
  }
  return false;
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(Word& key, TShiftState shift) {
  OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(WideChar& key) {
  OnKeyPress(this, key);
}

void TWinControl::WMKeyDown(TMessage& m) {
  if (!DoKeyDown(m)) DefaultHandler(m);
}
void TWinControl::WMKeyUp(TMessage& m) {
  if (!DoKeyUp(m)) DefaultHandler(m);
}
void TWinControl::WMChar(TMessage& m) {
  if (!DoKeyPress(m)) DefaultHandler(m);
}

// Before a key reaches the focused control: menu and action shortcuts, then
// the dialog keys (Tab, arrows, Enter, Escape) the control does not want.
void TWinControl::CNKeyDown(TMessage& m) {
  m.Result = 0;
  if (IsDesigning()) return;
  Word key = static_cast<Word>(m.WParam);
  TShiftState shift = KeyDataToShiftState(m.LParam);
  TCustomForm* form = GetParentForm(this);
  // Form shortcuts (menus, actions) come before the application's, and a shortcut used by either
  // is not passed on.
  if (form && form->IsShortCut(key, shift)) {
    m.Result = 1;
    return;
  }
  if (Application->IsShortCut(m)) {
    m.Result = 1;
    return;
  }
  LRESULT mask = 0;
  // Only Tab, arrows, Enter/Execute and Escape/Cancel can be dialog keys, each tied to the dialog
  // code by which a control claims it. Other keys go to the control.
  switch (key) {
    case VK_TAB:
      mask = DLGC_WANTTAB;
      break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      mask = DLGC_WANTARROWS;
      break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL:
      mask = DLGC_WANTALLKEYS;
      break;
    default:
      return;
  }
  // Alt combinations are never dialog keys.
  if (shift.Contains(ssAlt)) return;
  // A control claims a key by answering CM_WANTSPECIALKEY, or by a dialog code that includes the
  // key's mask or DLGC_WANTALLKEYS.
  if (Perform(CM_WANTSPECIALKEY, key, 0) != 0) return;
  LRESULT code = Perform(WM_GETDLGCODE, 0, 0);
  if ((code & (mask | DLGC_WANTALLKEYS)) != 0) return;
  // An unclaimed key goes to the form as CM_DIALOGKEY, for example for Tab navigation. Result 1
  // marks it used.
  if (form && form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) m.Result = 1;
}

// Characters are never consumed before reaching the control.
void TWinControl::CNChar(TMessage& m) {
  m.Result = 0;
}

// A dialog key is offered to the children until one of them takes it.
void TWinControl::CMDialogKey(TMessage& m) {
  Broadcast(m);
}

void TWinControl::DoEnter() {
  OnEnter(this);
}
void TWinControl::DoExit() {
  OnExit(this);
}
void TWinControl::CMEnter(TMessage& m) {
  DoEnter();
}
void TWinControl::CMExit(TMessage& m) {
  DoExit();
}

// Mouse messages over a graphic child (or for the graphic control that
// holds the capture) go to that child, in its own coordinates.
bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* c = nullptr;
  TPoint p = LParamToPoint(m.LParam);
  // The graphic child holding the capture gets every mouse message, even outside its bounds.
  // Otherwise the enabled graphic or windowed child under the pointer gets it.
  if (gCaptureControl && GetCapture() == FHandle) {
    if (gCaptureControl->FParent == this) c = gCaptureControl;
  } else {
    c = ControlAtPos(p, false);
  }
  if (!c) return false;
  // The point is moved into the child's coordinates, and the child's Result is returned to the
  // sender.
  TPoint local{p.X - c->FLeft, p.Y - c->FTop};
  if (m.Msg == WM_MOUSEMOVE) Application->SetMouseControl(c);
  m.Result = c->Perform(m.Msg, m.WParam, PointToLParam(local));
  return true;
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
}

// The text is also pushed to the window, if there is one.
void TWinControl::SetTextInternal(const TCaption& v) {
  FText = v;
  if (FWindow) ws::SetText(FWindow, v);
  Invalidate();
}

// The window's text wins while the window exists, since the user may have edited it.
TCaption TWinControl::GetTextInternal() const {
  String t;
  if (FWindow && ws::GetText(FWindow, t)) return t;
  return FText;
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_SETFOCUS: {
      TCustomForm* f = GetParentForm(this);
      // The form may refuse the focus, for example while another control cannot give it up, and
      // the message is then dropped.
      if (f && !IsDesigning() && !f->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS:
      // While csFocusing is set, losing the focus is not reported.
      if (FControlState.Contains(csFocusing)) return;
      break;
    default:
      if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST)) {
        // Mouse messages for a graphic child are handed on. Otherwise this control becomes the one
        // under the mouse.
        if (IsControlMouseMsg(m)) return;
        if (m.Msg == WM_MOUSEMOVE) Application->SetMouseControl(this);
      }
      break;
  }
  TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_PAINT:
      WMPaint(m);
      break;
    case WM_ERASEBKGND:
      WMEraseBkgnd(m);
      break;
    case WM_SETFOCUS:
      WMSetFocus(m);
      break;
    case WM_KILLFOCUS:
      WMKillFocus(m);
      break;
    case WM_SIZE:
      WMSize(m);
      break;
    case WM_MOVE:
      WMMove(m);
      break;
    case WM_WINDOWPOSCHANGED:
      WMWindowPosChanged(m);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      WMKeyDown(m);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      WMKeyUp(m);
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      WMChar(m);
      break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      CNKeyDown(m);
      break;
    case CN_CHAR:
    case CN_SYSCHAR:
      CNChar(m);
      break;
    case WM_GETDLGCODE:
      DefaultHandler(m);
      break;
    case CM_DIALOGKEY:
      CMDialogKey(m);
      break;
    case CM_ENTER:
      CMEnter(m);
      break;
    case CM_EXIT:
      CMExit(m);
      break;
    case CM_SHOWINGCHANGED:
      CMShowingChanged(m);
      break;
    case CM_VISIBLECHANGED:
      CMVisibleChanged(m);
      break;
    case CM_ENABLEDCHANGED:
      CMEnabledChanged(m);
      break;
    case CM_COLORCHANGED:
      CMColorChanged(m);
      break;
    case CM_FONTCHANGED:
      CMFontChanged(m);
      break;
    case CM_CURSORCHANGED:
      CMCursorChanged(m);
      break;
    case CM_BIDIMODECHANGED:
      CMBiDiModeChanged(m);
      break;
    case CM_RECREATEWND:
      CMRecreateWnd(m);
      break;
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TControl::Dispatch(m);
      break;
    case CM_SHOWHINTCHANGED:
    // A show-hint change is handled here and then passed to the children as a parent change, so
    // those following their parent update too.
    case CM_PARENTSHOWHINTCHANGED: {
      TControl::Dispatch(m);
      TMessage pm{CM_PARENTSHOWHINTCHANGED, 0, 0, 0};
      Broadcast(pm);
      break;
    }
    default:
      TControl::Dispatch(m);
      break;
  }
}

void TWinControl::DefaultHandler(TMessage& m) {
  // With a window the native default applies. Without one, hit tests count as client hits and
  // other messages keep their Result.
  if (FHandle)
    m.Result = DefWindowProc(FHandle, m);
  else if (m.Msg == WM_NCHITTEST)
    m.Result = HTCLIENT;
}

void TWinControl::ReadState(TReader& reader) {
  // Alignment is held for the whole read and restored on failure. FDesignSizeRead is reset so a
  // size from an earlier read does not linger.
  FDesignSizeRead = false;
  DisableAlign();
  try {
    TControl::ReadState(reader);
  } catch (...) {
    EnableAlign();
    throw;
  }
  // All children are read now: their tab orders can be put in place.
  FixupTabList();
  EnableAlign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // A DesignSize read from the file becomes the design and layout size. At design time the layout
  // size stays pending, so it is taken from the client size on the first LoadedChildAnchorSize.
  if (FDesignSizeRead) {
    // Children read to run are designed for the size read and follow the
    // real client size from there; designed ones stay where they were read
    // and follow the client size from now on.
    FDesignSize = FReadDesignSize;
    FHasDesignSize = true;
    FAnchorLayoutSize = FReadDesignSize;
    FAnchorLayoutPending = IsDesigning();
  }
  Realign();
}

// A control read to run takes its rules against the parent's DesignSize
// from the file, so that it follows the difference to the real client
// size. A designed one keeps the place read, against the client size the
// parent has once its children are loaded.
TPoint TWinControl::LoadedChildAnchorSize(const TControl* child) {
  // Running children take their rules against the DesignSize read. Designed ones take them against
  // the current client size, which also settles a pending layout size.
  if (FDesignSizeRead && !child->IsDesigning()) return FReadDesignSize;
  TPoint size{ClientWidth(), ClientHeight()};
  if (FAnchorLayoutPending) {
    FAnchorLayoutSize = size;
    FAnchorLayoutPending = false;
  }
  return size;
}

bool TWinControl::HasAnchoredChildren() const {
  // Only unaligned children with non-default anchors count. DefineProperties writes DesignSize
  // only when there is one.
  for (Integer i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->FAlign == alNone && c->FAnchors != AnchorsDefault) return true;
  }
  return false;
}

TPoint TWinControl::DesignSize() const {
  // Without a window the recorded design size stands. With one, the live client size counts.
  if (FHasDesignSize && !HandleAllocated()) return FDesignSize;
  TRect c = GetClientRect();
  return {c.Width(), c.Height()};
}

// DesignSize: the client size the anchored children were placed against.
void TWinControl::DefineProperties(TFiler* filer) {
  TControl::DefineProperties(filer);
  // DesignSize is written as a two-integer list, width then height.
  filer->DefineProperty(
      "DesignSize",
      [this](TReader& r) {
        r.ReadListBegin();
        FReadDesignSize.X = r.ReadInteger();
        FReadDesignSize.Y = r.ReadInteger();
        r.ReadListEnd();
        FDesignSizeRead = true;
      },
      [this](TWriter& w) {
        TPoint size = DesignSize();
        w.WriteListBegin();
        w.WriteInteger(size.X);
        w.WriteInteger(size.Y);
        w.WriteListEnd();
      },
      HasAnchoredChildren());
}

// ---- TControlCanvas, TGraphicControl, TCustomControl ---------------------------------------
TControlCanvas::~TControlCanvas() {
  FreeHandle();
}

// Only a DC that CreateHandle obtained is released, back to the window it came from: the control's
// own, or the parent's for a graphic control.
void TControlCanvas::FreeHandle() {
  if (FOwnDC) {
    HDC dc = FOwnDC;
    FOwnDC = nullptr;
    if (FHandle == dc) SetHandle(nullptr);
    TWinControl* w = dynamic_cast<TWinControl*>(FControl);
    if (!w && FControl) w = FControl->Parent();
    ReleaseDC(w ? w->WindowHandle() : 0, dc);
  }
}

// Drawing outside painting lands on the window's overlay.
void TControlCanvas::CreateHandle() {
  // A graphic control draws through its parent's window DC, moved to the control's position.
  if (!FControl) return;
  TWinControl* w = dynamic_cast<TWinControl*>(FControl);
  TPoint offset{0, 0};
  if (!w) {
    w = FControl->Parent();
    offset = {FControl->Left(), FControl->Top()};
  }
  if (!w) return;
  FOwnDC = GetDC(w->Handle());
  OffsetDCOrigin(FOwnDC, offset.X, offset.Y);
  SetHandle(FOwnDC);
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  FCanvas.reset();
}

void TGraphicControl::Dispatch(TMessage& m) {
  // During painting the canvas borrows the paint DC, after releasing any DC of its own, and takes
  // the control's font. The DC is detached afterwards, also when Paint fails.
  if (m.Msg == WM_PAINT && m.WParam) {
    FCanvas->FreeHandle();
    FCanvas->SetHandle(reinterpret_cast<HDC>(m.WParam));
    try {
      FCanvas->Font()->Assign(FFont.get());
      Paint();
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      throw;
    }
    FCanvas->SetHandle(nullptr);
    return;
  }
  TControl::Dispatch(m);
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
  FCanvas.reset();
}

// Same borrowing as TGraphicControl's paint, with the brush also set to the control's colour.
void TCustomControl::PaintWindow(HDC dc) {
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  try {
    FCanvas->Font()->Assign(FFont.get());
    FCanvas->Brush()->SetColor(FColor);
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
}

// ---- Lookups
// --------------------------------------------------------------------------------------
TWinControl* FindVCLWindow(TPoint screenPos) {
  // Walks up native parent windows from the one under the point until one belongs to a control.
  // Null if none does.
  HWND h = WindowFromPoint(screenPos);
  while (h) {
    if (TWinControl* c = FindControl(h)) return c;
    h = GetParent(h);
  }
  return nullptr;
}

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  TWinControl* w = FindVCLWindow(screenPos);
  if (!w) return nullptr;
  // The child directly under the point, graphic or windowed, is the target; when there is none,
  // the window itself is.
  TControl* c = w->ControlAtPos(w->ScreenToClient(screenPos), allowDisabled);
  return c ? c : w;
}

// Registers once per process. Later calls return at once.
void RegisterControlsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGraphicsIdents();
  RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(),
                   TGraphicControl::StaticClass(), TCustomControl::StaticClass()});
}

// The range and value controls of the Win32 page: track bar, progress bar,
// up-down, hot key, animation, date-time picker and month calendar.
#include <algorithm>
#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

// ---- Type records ----------------------------------------------------------------------------------
DEFINE_TYPEINFO(TypeInfo_TTrackBarOrientation, MakeEnumType("TTrackBarOrientation", {"trHorizontal", "trVertical"}))
DEFINE_TYPEINFO(TypeInfo_TTickMark, MakeEnumType("TTickMark", {"tmBottomRight", "tmTopLeft", "tmBoth"}))
DEFINE_TYPEINFO(TypeInfo_TTickStyle, MakeEnumType("TTickStyle", {"tsNone", "tsAuto", "tsManual"}))
DEFINE_TYPEINFO(TypeInfo_TPositionToolTip, MakeEnumType("TPositionToolTip", {"ptNone", "ptTop", "ptLeft", "ptBottom", "ptRight"}))
DEFINE_TYPEINFO(TypeInfo_TProgressBarOrientation, MakeEnumType("TProgressBarOrientation", {"pbHorizontal", "pbVertical"}))
DEFINE_TYPEINFO(TypeInfo_TUDAlignButton, MakeEnumType("TUDAlignButton", {"udLeft", "udRight"}))
DEFINE_TYPEINFO(TypeInfo_TUDOrientation, MakeEnumType("TUDOrientation", {"udHorizontal", "udVertical"}))
DEFINE_TYPEINFO(TypeInfo_TUDBtnType, MakeEnumType("TUDBtnType", {"btNext", "btPrev"}))
DEFINE_TYPEINFO(TypeInfo_TUpDownDirection, MakeEnumType("TUpDownDirection", {"updNone", "updUp", "updDown"}))
DEFINE_TYPEINFO(TypeInfo_TUDClickEvent,
                MakeMethodType("TUDClickEvent", {{0, "Sender", "TObject"}, {0, "Button", "TUDBtnType"}}))
DEFINE_TYPEINFO(TypeInfo_TUDChangingEvent,
                MakeMethodType("TUDChangingEvent", {{0, "Sender", "TObject"}, {pfVar, "AllowChange", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TUDChangingEventEx,
                MakeMethodType("TUDChangingEventEx", {{0, "Sender", "TObject"}, {pfVar, "AllowChange", "Boolean"},
                                                      {0, "NewValue", "SmallInt"}, {0, "Direction", "TUpDownDirection"}}))
DEFINE_TYPEINFO(TypeInfo_THKModifier, MakeEnumType("THKModifier", {"hkShift", "hkCtrl", "hkAlt", "hkExt"}))
DEFINE_TYPEINFO(TypeInfo_THKModifiers, MakeSetType("THKModifiers", TypeInfo_THKModifier))
DEFINE_TYPEINFO(TypeInfo_THKInvalidKey,
                MakeEnumType("THKInvalidKey", {"hcNone", "hcShift", "hcCtrl", "hcAlt", "hcShiftCtrl", "hcShiftAlt",
                                               "hcCtrlAlt", "hcShiftCtrlAlt"}))
DEFINE_TYPEINFO(TypeInfo_THKInvalidKeys, MakeSetType("THKInvalidKeys", TypeInfo_THKInvalidKey))
DEFINE_TYPEINFO(TypeInfo_TCommonAVI,
                MakeEnumType("TCommonAVI", {"aviNone", "aviFindFolder", "aviFindFile", "aviFindComputer", "aviCopyFiles",
                                            "aviCopyFile", "aviRecycleFile", "aviEmptyRecycle", "aviDeleteFile"}))
DEFINE_TYPEINFO(TypeInfo_TDateTimeKind, MakeEnumType("TDateTimeKind", {"dtkDate", "dtkTime"}))
DEFINE_TYPEINFO(TypeInfo_TDTDateMode, MakeEnumType("TDTDateMode", {"dmComboBox", "dmUpDown"}))
DEFINE_TYPEINFO(TypeInfo_TDTDateFormat, MakeEnumType("TDTDateFormat", {"dfShort", "dfLong"}))
DEFINE_TYPEINFO(TypeInfo_TDTCalAlignment, MakeEnumType("TDTCalAlignment", {"dtaLeft", "dtaRight"}))
DEFINE_TYPEINFO(TypeInfo_TCalDayOfWeek,
                MakeEnumType("TCalDayOfWeek", {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday",
                                               "dowSaturday", "dowSunday", "dowLocaleDefault"}))
DEFINE_TYPEINFO(TypeInfo_TDTParseInputEvent,
                MakeMethodType("TDTParseInputEvent", {{0, "Sender", "TObject"}, {pfConst, "UserString", "string"},
                                                      {pfVar, "DateAndTime", "TDateTime"}, {pfVar, "AllowChange", "Boolean"}}))

// ---- TTrackBar ----------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TTrackBar) {
  // Registers properties in the order written, mixing shared ones from TPublisher with TTrackBar's
  // own. Orientation, Frequency, Position, SelStart, SelEnd, TickMarks and TickStyle use
  // stored-predicates instead of fixed defaults, and their setters mark FKeptDefaults while
  // loading.
  TPublisher<TTrackBar> p(b);
  p.Align();
  p.Anchors();
  p.BorderWidth();
  p.Constraints();
  p.Ctl3D();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  b.Prop<&TTrackBar::LineSize, &TTrackBar::SetLineSize>("LineSize", TypeInfo_Integer).Default(1);
  b.Prop<&TTrackBar::Max, &TTrackBar::SetMax>("Max", TypeInfo_Integer).Default(10);
  b.Prop<&TTrackBar::Min, &TTrackBar::SetMin>("Min", TypeInfo_Integer).Default(0);
  b.Prop<&TTrackBar::Orientation, &TTrackBar::SetOrientation>("Orientation", TypeInfo_TTrackBarOrientation).StoredBy<&TTrackBar::IsOrientationStored>();
  p.ParentCtl3D();
  p.ParentShowHint();
  b.Prop<&TTrackBar::PageSize, &TTrackBar::SetPageSize>("PageSize", TypeInfo_Integer).Default(2);
  p.PopupMenu();
  b.Prop<&TTrackBar::Frequency, &TTrackBar::SetFrequency>("Frequency", TypeInfo_Integer).StoredBy<&TTrackBar::IsFrequencyStored>();
  // SetPosition does not clamp while loading, so a streamed Position keeps its value whether it
  // arrives before or after Min and Max.
  b.Prop<&TTrackBar::Position, &TTrackBar::SetPosition>("Position", TypeInfo_Integer).StoredBy<&TTrackBar::IsPositionStored>();
  b.Prop<&TTrackBar::PositionToolTip, &TTrackBar::SetPositionToolTip>("PositionToolTip", TypeInfo_TPositionToolTip).Default(ptNone);
  b.Prop<&TTrackBar::SliderVisible, &TTrackBar::SetSliderVisible>("SliderVisible", TypeInfo_Boolean).Default(true);
  b.Prop<&TTrackBar::SelEnd, &TTrackBar::SetSelEnd>("SelEnd", TypeInfo_Integer).StoredBy<&TTrackBar::IsSelEndStored>();
  b.Prop<&TTrackBar::SelStart, &TTrackBar::SetSelStart>("SelStart", TypeInfo_Integer).StoredBy<&TTrackBar::IsSelStartStored>();
  p.ShowHint();
  b.Prop<&TTrackBar::ShowSelRange, &TTrackBar::SetShowSelRange>("ShowSelRange", TypeInfo_Boolean).Default(true);
  p.TabOrder();
  p.TabStop(true);
  b.Prop<&TTrackBar::ThumbLength, &TTrackBar::SetThumbLength>("ThumbLength", TypeInfo_Integer).Default(20);
  b.Prop<&TTrackBar::TickMarks, &TTrackBar::SetTickMarks>("TickMarks", TypeInfo_TTickMark).StoredBy<&TTrackBar::IsTickMarksStored>();
  b.Prop<&TTrackBar::TickStyle, &TTrackBar::SetTickStyle>("TickStyle", TypeInfo_TTickStyle).StoredBy<&TTrackBar::IsTickStyleStored>();
  p.Visible();
  p.OnContextPopup();
  // Raised through Changed, both from SetPosition outside loading and from NativePositionChanged.
  b.Prop<&TTrackBar::OnChange, &TTrackBar::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.KeyEvents();
  p.OnStartDrag();
}

// Width and height assume the horizontal orientation; SetOrientation swaps them when the bar is
// turned.
TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  FWidth = 150;
  FHeight = 45;
  FTabStop = true;
  FParentColor = true;
  FControlStyle.Exclude(csSetCaption);
}

// The base runs first so the class name set here replaces the base's. EnsureNativeClasses runs
// before that name is handed on, so the class is ready when the window is created.
void TTrackBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kTrackBarClass;
}

// Once the window exists, pushes every stored property to it in one go, because setters called
// before then skip the native update.
void TTrackBar::CreateWndFinished() { UpdateNative(); }
// Every setter ends here. Without a handle it does nothing and CreateWndFinished catches up later,
// so setters may run in any order before the window exists.
void TTrackBar::UpdateNative() {
  if (HandleAllocated()) nat::SyncWidget(this);
}

void TTrackBar::SetLineSize(Integer v) {
  FLineSize = v;
  UpdateNative();
}

// Sets both bounds without checking min <= max; SetMax and SetMin keep that order themselves.
// Outside loading the position is pulled into the new range without raising OnChange: with Min 0,
// Max 10 and Position 8, SetRange(0, 5) leaves Position 5.
void TTrackBar::SetRange(Integer min, Integer max) {
  FMin = min;
  FMax = max;
  if (!IsLoading()) {
    // The range always holds the position.
    if (FPosition < FMin) FPosition = FMin;
    if (FPosition > FMax) FPosition = FMax;
  }
  UpdateNative();
}
// A new Max below Min drags Min down with it: with Min 3, SetMax(1) calls SetRange(1, 1). SetMin
// mirrors this by raising Max.
void TTrackBar::SetMax(Integer v) { SetRange(std::min(FMin, v), v); }
void TTrackBar::SetMin(Integer v) { SetRange(v, std::max(FMax, v)); }

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  // Bit 0 of FKeptDefaults records that the stream gave an orientation. It is set before the
  // equality test, so a streamed value equal to the current one is still marked.
  if (IsLoading()) FKeptDefaults |= 1u << 0;
  if (FOrientation == v) return;
  FOrientation = v;
  // Turning the bar swaps its sides.
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  UpdateNative();
}

void TTrackBar::SetPageSize(Integer v) {
  FPageSize = v;
  UpdateNative();
}
void TTrackBar::SetFrequency(Integer v) {
  if (IsLoading()) FKeptDefaults |= 1u << 1;
  FFrequency = v;
  UpdateNative();
}

void TTrackBar::SetPosition(Integer v) {
  // Position uses bit 6. Frequency, SelEnd, SelStart, TickMarks and TickStyle use bits 1 to 5.
  // These setters only ever set bits and never clear them.
  if (IsLoading()) FKeptDefaults |= 1u << 6;
  // std::clamp needs lo <= hi, so the upper bound is max(FMin, FMax). With Min 5 and Max 2 the
  // clamp range is 5..5, and any value becomes 5.
  if (!IsLoading()) v = std::clamp(v, FMin, std::max(FMin, FMax));
  if (v == FPosition) return;
  FPosition = v;
  UpdateNative();
  // OnChange fires only for a real change outside loading; setting the current value returns early
  // above and raises nothing.
  if (!IsLoading()) Changed();
}

// The widget already shows this value, so there is no UpdateNative echo. There is also no clamping
// and no loading check before OnChange fires.
void TTrackBar::NativePositionChanged(Integer value) {
  if (value == FPosition) return;
  FPosition = value;
  Changed();
}

void TTrackBar::SetSliderVisible(bool v) {
  FSliderVisible = v;
  UpdateNative();
}
void TTrackBar::SetSelEnd(Integer v) {
  if (IsLoading()) FKeptDefaults |= 1u << 2;
  FSelEnd = v;
  UpdateNative();
}
void TTrackBar::SetSelStart(Integer v) {
  if (IsLoading()) FKeptDefaults |= 1u << 3;
  FSelStart = v;
  UpdateNative();
}
void TTrackBar::SetShowSelRange(bool v) {
  FShowSelRange = v;
  UpdateNative();
}
void TTrackBar::SetThumbLength(Integer v) {
  FThumbLength = v;
  UpdateNative();
}
void TTrackBar::SetTickMarks(TTickMark v) {
  if (IsLoading()) FKeptDefaults |= 1u << 4;
  FTickMarks = v;
  UpdateNative();
}
void TTrackBar::SetTickStyle(TTickStyle v) {
  if (IsLoading()) FKeptDefaults |= 1u << 5;
  FTickStyle = v;
  UpdateNative();
}
// Adds a manual tick only once; a value already in FTicks is not added again, but the widget is
// still resynced.
void TTrackBar::SetTick(Integer value) {
  if (std::find(FTicks.begin(), FTicks.end(), value) == FTicks.end()) FTicks.push_back(value);
  UpdateNative();
}

// The single place where both position paths raise OnChange.
void TTrackBar::Changed() { OnChange(this); }

// ---- TProgressBar ---------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TProgressBar) {
  // Unlike the track bar, Min, Max and Position have fixed defaults of 0, 100 and 0 with no
  // stored-predicates, and the mouse events are published instead of the key events.
  TPublisher<TProgressBar> p(b);
  p.Align();
  p.Anchors();
  p.BorderWidth();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Constraints();
  b.Prop<&TProgressBar::Min, &TProgressBar::SetMin>("Min", TypeInfo_Integer).Default(0);
  b.Prop<&TProgressBar::Max, &TProgressBar::SetMax>("Max", TypeInfo_Integer).Default(100);
  b.Prop<&TProgressBar::Orientation, &TProgressBar::SetOrientation>("Orientation", TypeInfo_TProgressBarOrientation).Default(pbHorizontal);
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TProgressBar::Position, &TProgressBar::SetPosition>("Position", TypeInfo_Integer).Default(0);
  b.Prop<&TProgressBar::Smooth, &TProgressBar::SetSmooth>("Smooth", TypeInfo_Boolean).Default(false);
  b.Prop<&TProgressBar::Step, &TProgressBar::SetStep>("Step", TypeInfo_Integer).Default(10);
  p.ShowHint();
  p.TabOrder();
  p.TabStop(false);
  p.Visible();
  p.OnContextPopup();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.MouseEvents();
  p.OnStartDrag();
}

// FTabStop is left alone, which matches the TabStop(false) default published above.
TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
  FWidth = 150;
  FHeight = 17;
  FControlStyle.Exclude(csSetCaption);
}

void TProgressBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kProgressClass;
}
void TProgressBar::CreateWndFinished() { UpdateNative(); }
void TProgressBar::UpdateNative() {
  if (HandleAllocated()) nat::SyncWidget(this);
}

// Only the position follows the new bound; Max is not moved, so Min may pass Max. With Min 50 and
// Max 20, a later SetPosition clamps every value to 50.
void TProgressBar::SetMin(Integer v) {
  FMin = v;
  if (!IsLoading() && FPosition < FMin) FPosition = FMin;
  UpdateNative();
}
void TProgressBar::SetMax(Integer v) {
  FMax = v;
  if (!IsLoading() && FPosition > FMax) FPosition = FMax;
  UpdateNative();
}
// Returns early when nothing changes, so an unchanged orientation does not swap width and height a
// second time.
void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  if (FOrientation == v) return;
  FOrientation = v;
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  UpdateNative();
}
// Raises no event; the progress bar publishes no OnChange.
void TProgressBar::SetPosition(Integer v) {
  if (!IsLoading()) v = std::clamp(v, FMin, std::max(FMin, FMax));
  if (v == FPosition) return;
  FPosition = v;
  UpdateNative();
}
void TProgressBar::SetSmooth(bool v) {
  FSmooth = v;
  UpdateNative();
}
// Stepping past the end starts again at the beginning, as the native bar does.
void TProgressBar::StepBy(Integer delta) {
  // Wraps by modulo over the range size. With Min 0, Max 100, Position 95 and delta 10, v is 105,
  // then 0 + (105 - 100 - 1) % 101 = 4. The max(1, ...) keeps the divisor positive when Max is
  // below Min. A result below Min stops at Min rather than wrapping.
  Integer v = FPosition + delta;
  if (v > FMax) v = FMin + (v - FMax - 1) % std::max(1, FMax - FMin + 1);
  if (v < FMin) v = FMin;
  FPosition = v;
  UpdateNative();
}
// Steps by FStep, which is published with a default of 10.
void TProgressBar::StepIt() { StepBy(FStep); }

// ---- TUpDown ---------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TUpDown) {
  // Min uses a stored-predicate while Max has a fixed 100. Position and Wrap are marked in
  // FKeptDefaults while loading. Associate is published as a TWinControl reference; while loading,
  // SetAssociate skips the sibling check and the buddy updates.
  TPublisher<TUpDown> p(b);
  b.Prop<&TUpDown::AlignButton, &TUpDown::SetAlignButton>("AlignButton", TypeInfo_TUDAlignButton).Default(udRight);
  p.Anchors();
  b.Prop<&TUpDown::Associate, &TUpDown::SetAssociate>("Associate", ClassTypeInfo<TWinControl>);
  b.Prop<&TUpDown::ArrowKeys, &TUpDown::SetArrowKeys>("ArrowKeys", TypeInfo_Boolean).Default(true);
  p.Enabled();
  b.Prop<&TUpDown::Min, &TUpDown::SetMin>("Min", TypeInfo_SmallInt).StoredBy<&TUpDown::IsMinStored>();
  b.Prop<&TUpDown::Max, &TUpDown::SetMax>("Max", TypeInfo_SmallInt).Default(100);
  b.Prop<&TUpDown::Increment, &TUpDown::SetIncrement>("Increment", TypeInfo_Integer).Default(1);
  p.Constraints();
  b.Prop<&TUpDown::Orientation, &TUpDown::SetOrientation>("Orientation", TypeInfo_TUDOrientation).Default(udVertical);
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TUpDown::Position, &TUpDown::SetPosition>("Position", TypeInfo_SmallInt).StoredBy<&TUpDown::IsPositionPropStored>();
  p.ShowHint();
  p.TabOrder();
  p.TabStop(false);
  b.Prop<&TUpDown::Thousands, &TUpDown::SetThousands>("Thousands", TypeInfo_Boolean).Default(true);
  p.Visible();
  b.Prop<&TUpDown::Wrap, &TUpDown::SetWrap>("Wrap", TypeInfo_Boolean).StoredBy<&TUpDown::IsWrapStored>();
  b.Prop<&TUpDown::OnChanging, &TUpDown::OnChanging>("OnChanging", TypeInfo_TUDChangingEvent);
  b.Prop<&TUpDown::OnChangingEx, &TUpDown::OnChangingEx>("OnChangingEx", TypeInfo_TUDChangingEventEx);
  p.OnContextPopup();
  b.Prop<&TUpDown::OnClick, &TUpDown::OnClick>("OnClick", TypeInfo_TUDClickEvent);
  p.OnEnter();
  p.OnExit();
  p.MouseEvents();
}

// The canvas is bound to this control. PaintWindow, however, draws the buttons straight onto the
// DC it is given through nat::DrawArrowButton.
TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
  FWidth = 16;
  FHeight = 24;
  FControlStyle.Exclude(csSetCaption);
  FControlStyle.Exclude(csDoubleClicks);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

// Stops the repeat timer before anything else, so no later tick calls Click during teardown. It
// then drops the associate, which also removes this control's free notification from it.
TUpDown::~TUpDown() {
  Destroying();
  StopRepeat();
  SetAssociate(nullptr);
  FCanvas.reset();
}

void TUpDown::CreateParams(TCreateParams& params) { TWinControl::CreateParams(params); }

void TUpDown::SetAlignButton(TUDAlignButton v) {
  if (FAlignButton == v) return;
  FAlignButton = v;
  UpdateAssociate();
}

// A null value clears the link. A non-null buddy must not be this control and, outside loading and
// when a parent is set, must share this control's parent. It also must not already be the buddy of
// another TUpDown with the same owner, and that check runs even while loading. On success the free
// notification moves from the old buddy to the new one.
void TUpDown::SetAssociate(TWinControl* v) {
  if (v == FAssociate) return;
  if (v) {
    // Only siblings can be buddies, and no two up-downs share one.
    if (v == this || (Parent() && v->Parent() != Parent() && !IsLoading()))
      throw EInvalidOperation("Cannot associate an up-down with that control");
    if (Owner())
      for (TComponent* c : Owner()->ComponentList())
        if (auto* other = dynamic_cast<TUpDown*>(c))
          if (other != this && other->FAssociate == v)
            throw EInvalidOperation(v->Name() + " is already associated with " + other->Name());
  }
  if (FAssociate) FAssociate->RemoveFreeNotification(this);
  FAssociate = v;
  if (FAssociate) {
    FAssociate->FreeNotification(this);
    if (!IsLoading()) {
      UpdateAssociate();
      UpdateAssociateText();
    }
  }
}

// Clears the pointer directly rather than through SetAssociate, so a buddy being removed is
// neither resized nor given new text.
void TUpDown::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FAssociate) FAssociate = nullptr;
}

// A form file keeps the places it gave (the up-down may stand a little
// apart from its buddy); the buddy shows the position.
void TUpDown::Loaded() {
  // SetAssociate writes nothing while loading, so once loading ends this sets the buddy's text;
  // UpdateAssociate is not called.
  TWinControl::Loaded();
  if (FAssociate) UpdateAssociateText();
}

// The buddy gives up the up-down's width unless the up-down already
// stands beside it (a form file keeps both places).
void TUpDown::UpdateAssociate() {
  if (!FAssociate) return;
  TWinControl* a = FAssociate;
  // With udRight the up-down ends up at the buddy's right edge. If it was not already there and
  // loading is over, the buddy first loses the up-down's width, never going below 0.
  if (FAlignButton == udRight) {
    if (FLeft != a->Left() + a->Width()) {
      if (!IsLoading() && FLeft >= a->Left() && FLeft < a->Left() + a->Width() + FWidth)
        a->SetWidth(std::max(0, a->Width() - FWidth));
      else if (!IsLoading())
        a->SetWidth(std::max(0, a->Width() - FWidth));
    }
    // Takes the buddy's top and height: a buddy at Left 10 and Width 100 after shrinking puts the
    // up-down at Left 110.
    SetBounds(a->Left() + a->Width(), a->Top(), FWidth, a->Height());
  } else {
    // For udLeft, the buddy moves right by the up-down's width and shrinks by the same amount,
    // unless the up-down already ends where the buddy starts or loading is in progress.
    if (FLeft + FWidth != a->Left() && !IsLoading()) {
      a->SetBounds(a->Left() + FWidth, a->Top(), std::max(0, a->Width() - FWidth), a->Height());
    }
    SetBounds(a->Left() - FWidth, a->Top(), FWidth, a->Height());
  }
}

namespace {
// Groups the digits of the absolute value in threes from the right with a literal comma, so
// 1234567 gives 1,234,567 and -4500 gives -4,500. Widening to Int64 before negating keeps the most
// negative Integer from overflowing.
String WithThousands(Integer v) {
  String digits = IntToStr(v < 0 ? -static_cast<Int64>(v) : v);
  String out;
  Integer n = static_cast<Integer>(digits.size());
  for (Integer i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[static_cast<std::size_t>(i)];
  }
  return v < 0 ? "-" + out : out;
}
}  // namespace

// Skipped at design time and when there is no buddy. The text is written only when it differs from
// what the buddy already shows.
void TUpDown::UpdateAssociateText() {
  if (!FAssociate || IsDesigning()) return;
  String text = FThousands ? WithThousands(FPosition) : IntToStr(FPosition);
  if (FAssociate->GetText() != text) FAssociate->SetText(text);
}

// The associate's text is the position as a person edited it.
void TUpDown::ReadAssociateText() const {
  if (!FAssociate || IsLoading() || IsDesigning()) return;
  String t = StringReplace(FAssociate->GetText(), ",", "", TReplaceFlags{rfReplaceAll});
  Integer v = 0;
  if (TryStrToInt(Trim(t), v)) FPosition = static_cast<SmallInt>(std::clamp<Integer>(v, std::min(FMin, FMax), std::max(FMin, FMax)));
}

// Reading the position first pulls in any text typed into the buddy, so this getter can change the
// stored value.
SmallInt TUpDown::Position() const {
  ReadAssociateText();
  return FPosition;
}

// Clamps between the smaller and larger of Min and Max, because std::clamp needs the lower bound
// first. FPosition is assigned even when unchanged, and OnChanging is not asked; only Click asks
// for permission.
void TUpDown::SetPosition(SmallInt v) {
  if (IsLoading()) FKeptDefaults |= 1u << 2;
  if (!IsLoading()) v = std::clamp<SmallInt>(v, std::min(FMin, FMax), std::max(FMin, FMax));
  FPosition = v;
  UpdateAssociateText();
}

// Outside loading, reapplying the current position clamps it into the new range. Neither these
// setters nor Loaded clamp a position streamed while loading.
void TUpDown::SetMin(SmallInt v) {
  if (IsLoading()) FKeptDefaults |= 1u << 0;
  FMin = v;
  if (!IsLoading()) SetPosition(FPosition);
}
void TUpDown::SetMax(SmallInt v) {
  FMax = v;
  if (!IsLoading()) SetPosition(FPosition);
}

void TUpDown::SetOrientation(TUDOrientation v) {
  if (FOrientation == v) return;
  FOrientation = v;
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

// Wrap is read only by Click, so no repaint or buddy update is needed.
void TUpDown::SetWrap(bool v) {
  if (IsLoading()) FKeptDefaults |= 1u << 1;
  FWrap = v;
}

void TUpDown::SetThousands(bool v) {
  FThousands = v;
  UpdateAssociateText();
}

// OnChanging is asked first and OnChangingEx only if it allowed the change, so either handler can
// veto. OnChangingEx also sees the proposed value and direction.
bool TUpDown::CanChange(SmallInt newValue, TUpDownDirection direction) {
  bool allow = true;
  OnChanging(this, allow);
  if (allow) OnChangingEx(this, allow, newValue, direction);
  return allow;
}

// btNext goes up (Max side), btPrev down; Min above Max reverses nothing
// but the clamping.
void TUpDown::Click(TUDBtnType button) {
  // Reads the buddy first so a typed value is the base for the step. With Min 0, Max 10, Increment
  // 3 and Position 9, btNext gives 12, which becomes 10 with Wrap off and 0 with Wrap on. When Min
  // is above Max the step is negated, so btNext moves toward Max, the smaller number.
  ReadAssociateText();
  Integer lo = std::min(FMin, FMax), hi = std::max(FMin, FMax);
  Integer step = button == btNext ? FIncrement : -FIncrement;
  if (FMin > FMax) step = -step;
  Integer v = FPosition + step;
  if (v > hi) v = FWrap ? lo : hi;
  if (v < lo) v = FWrap ? hi : lo;
  TUpDownDirection dir = button == btNext ? updUp : updDown;
  if (v != FPosition && CanChange(static_cast<SmallInt>(v), dir)) {
    FPosition = static_cast<SmallInt>(v);
    UpdateAssociateText();
  }
  // OnClick fires on every click, including a vetoed one and one that leaves the position at an
  // end.
  OnClick(this, button);
}

// Vertical uses the upper half for btNext; horizontal uses the right half. A point exactly on the
// middle line goes to btPrev when vertical and to btNext when horizontal.
TUDBtnType TUpDown::ButtonAt(TPoint p) const {
  if (FOrientation == udVertical) return p.Y < FHeight / 2 ? btNext : btPrev;
  return p.X >= FWidth / 2 ? btNext : btPrev;
}

// The first repeat waits 400; after that the handler lowers the interval to 100 for every later
// tick, and each tick clicks the button still held. The timer has no owner and is deleted by
// StopRepeat.
void TUpDown::StartRepeat() {
  if (!FRepeatTimer) {
    FRepeatTimer = new TTimer(nullptr);
    FRepeatTimer->OnTimerProc = [this] {
      FRepeatTimer->SetInterval(100);
      if (FPressed >= 0) Click(static_cast<TUDBtnType>(FPressed));
    };
  }
  FRepeatTimer->SetInterval(400);
  FRepeatTimer->SetEnabled(true);
}

// Deletes rather than disables the timer. The destructor and every release or cancel path rely on
// this to end repeating.
void TUpDown::StopRepeat() {
  if (FRepeatTimer) {
    delete FRepeatTimer;
    FRepeatTimer = nullptr;
  }
}

// Splits the client area into halves along the orientation. A half is drawn pressed when FPressed
// equals its TUDBtnType.
void TUpDown::PaintWindow(HDC dc) {
  TRect r = GetClientRect();
  bool v = FOrientation == udVertical;
  TRect first = v ? TRect{0, 0, r.Right, r.Bottom / 2} : TRect{0, 0, r.Right / 2, r.Bottom};
  TRect second = v ? TRect{0, r.Bottom / 2, r.Right, r.Bottom} : TRect{r.Right / 2, 0, r.Right, r.Bottom};
  // Vertical: next is the upper button; horizontal: next is the right one.
  nat::DrawArrowButton(dc, first, v ? nat::adUp : nat::adLeft, FPressed == (v ? btNext : btPrev), FEnabled);
  nat::DrawArrowButton(dc, second, v ? nat::adDown : nat::adRight, FPressed == (v ? btPrev : btNext), FEnabled);
}

// On a left press or double-click, the base handles the message first; the half under the cursor
// then becomes FPressed, is clicked once, and the repeat timer starts. Release, cancel-mode and
// lost capture all stop repeating and reset FPressed to -1, the no-button value, before passing
// the message on.
void TUpDown::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TWinControl::Dispatch(m);
      if (!FEnabled) return;
      FPressed = ButtonAt(LParamToPoint(m.LParam));
      Invalidate();
      Click(static_cast<TUDBtnType>(FPressed));
      if (FPressed >= 0) StartRepeat();
      return;
    }
    case WM_LBUTTONUP:
      StopRepeat();
      if (FPressed >= 0) {
        FPressed = -1;
        Invalidate();
      }
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      StopRepeat();
      FPressed = -1;
      Invalidate();
      break;
    default: break;
  }
  TWinControl::Dispatch(m);
}

// After the base handler, and only when ArrowKeys is on, Up and Right click btNext while Down and
// Left click btPrev. The key is zeroed so later handlers see no key.
void TUpDown::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (!FArrowKeys) return;
  if (key == VK_UP || key == VK_RIGHT) {
    Click(btNext);
    key = 0;
  } else if (key == VK_DOWN || key == VK_LEFT) {
    Click(btPrev);
    key = 0;
  }
}

// ---- THotKey ----------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(THotKey) {
  TPublisher<THotKey> p(b);
  p.Align();
  p.Anchors();
  p.BiDiMode();
  p.Constraints();
  p.Enabled();
  b.Prop<&THotKey::HotKey, &THotKey::SetHotKey>("HotKey", TypeInfo_TShortCut).Default(0x0041);
  // By default, no modifier and Shift alone count as invalid, and Modifiers supplies Alt in their
  // place.
  b.Prop<&THotKey::InvalidKeys, &THotKey::SetInvalidKeys>("InvalidKeys", TypeInfo_THKInvalidKeys).Default(THKInvalidKeys{hcNone, hcShift});
  b.Prop<&THotKey::Modifiers, &THotKey::SetModifiers>("Modifiers", TypeInfo_THKModifiers).Default(THKModifiers{hkAlt});
  p.ParentBiDiMode();
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  p.TabOrder();
  p.TabStop(true);
  p.Visible();
  b.Prop<&THotKey::OnChange, &THotKey::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  p.OnContextPopup();
  p.OnEnter();
  p.OnExit();
  p.MouseEvents();
}

// Uses its own window color rather than the parent's, and copies it into the brush so the
// background paints correctly before any Color is set.
THotKey::THotKey(TComponent* owner) : TWinControl(owner) {
  FWidth = 121;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FControlStyle.Exclude(csSetCaption);
}

void THotKey::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kHotKeyClass;
}
// The text is first written once the window exists, then again whenever the shortcut changes.
void THotKey::CreateWndFinished() { UpdateText(); }

void THotKey::UpdateText() {
  // Zero shows "None". Otherwise it shows the shortcut text with each "+" padded by spaces, so
  // "Ctrl+S" becomes "Ctrl + S".
  String t = FHotKey == 0 ? "None" : StringReplace(ShortCutToText(FHotKey), "+", " + ", TReplaceFlags{rfReplaceAll});
  // A plus key reads "Ctrl + +" rather than a doubled separator.
  TWinControl::SetTextInternal(t);
}

void THotKey::SetHotKey(TShortCut v) {
  if (FHotKey == v) return;
  FHotKey = v;
  UpdateText();
}
// Takes effect on the next key through Validate; the current shortcut is not rechecked.
void THotKey::SetInvalidKeys(THKInvalidKeys v) { FInvalidKeys = v; }
void THotKey::SetModifiers(THKModifiers v) {
  FModifiers = v;
  // The modifiers replace those of an invalid combination.
  FHotKey = static_cast<TShortCut>(FHotKey & 0xFF);
  // Only Shift, Ctrl and Alt map to shortcut bits; hkExt in the set adds nothing.
  if (v.Contains(hkShift)) FHotKey |= scShift;
  if (v.Contains(hkCtrl)) FHotKey |= scCtrl;
  if (v.Contains(hkAlt)) FHotKey |= scAlt;
  UpdateText();
}

TShortCut THotKey::Validate(Word key, TShiftState shift) const {
  bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl), a = shift.Contains(ssAlt);
  // Folds the held modifiers into a three-bit index: Shift 1, Ctrl 2, Alt 4.
  THKInvalidKey combo = static_cast<THKInvalidKey>((s ? 1 : 0) | (c ? 2 : 0) | (a ? 4 : 0));
  // hcShift .. hcShiftCtrlAlt are listed as Shift, Ctrl, Alt, Shift+Ctrl, Shift+Alt, Ctrl+Alt, all.
  static const THKInvalidKey kByBits[8] = {hcNone, hcShift, hcCtrl, hcShiftCtrl, hcAlt, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt};
  // The index goes through kByBits because the enum lists all single modifiers before the pairs.
  // Shift+Alt is 1|4 = 5, which kByBits turns into hcShiftAlt rather than the sixth enumerator,
  // hcShiftAlt's neighbour in bit order.
  combo = kByBits[static_cast<int>(combo)];
  TShortCut result = key;
  // A combination listed in InvalidKeys takes Modifiers instead. With the defaults, a plain key
  // (hcNone) gets Alt added.
  if (FInvalidKeys.Contains(combo)) {
    if (FModifiers.Contains(hkShift)) result |= scShift;
    if (FModifiers.Contains(hkCtrl)) result |= scCtrl;
    if (FModifiers.Contains(hkAlt)) result |= scAlt;
  } else {
    if (s) result |= scShift;
    if (c) result |= scCtrl;
    if (a) result |= scAlt;
  }
  return result;
}

// DoKeyDown may consume the key first. A bare Shift, Ctrl or Alt press changes nothing. Backspace
// or Delete with neither Ctrl nor Alt held (GetKeyState not negative) clears the shortcut to 0,
// and any other key goes through Validate. OnChange fires only when the value changes.
void THotKey::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (DoKeyDown(m)) return;
      Word key = static_cast<Word>(m.WParam);
      if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
      TShortCut sc = (key == VK_BACK || key == VK_DELETE) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0
                         ? TShortCut(0)
                         : Validate(key, KeyDataToShiftState(m.LParam));
      if (sc != FHotKey) {
        FHotKey = sc;
        UpdateText();
        OnChange(this);
      }
      return;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      DoKeyPress(m);
      return;  // the field shows the key, not the character
    // Asks the dialog manager for arrows, characters and all keys, so Tab and Enter reach this
    // control instead of moving focus.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS; return;
    default: break;
  }
  TWinControl::Dispatch(m);
}

// ---- TAnimate ------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TAnimate) {
  TPublisher<TAnimate> p(b);
  // Listed first. While loading, SetActive only stores the flag and starts nothing.
  b.Prop<&TAnimate::Active, &TAnimate::SetActive>("Active", TypeInfo_Boolean).Default(false);
  p.Align();
  p.Anchors();
  // Chains a second Default onto the TPropRef returned by AutoSize, matching FAutoSize = true in
  // the constructor.
  p.AutoSize().Default(true);
  p.BorderWidth();
  b.Prop<&TAnimate::Center, &TAnimate::SetCenter>("Center", TypeInfo_Boolean).Default(true);
  p.Color(clBtnFace);
  b.Prop<&TAnimate::CommonAVI, &TAnimate::SetCommonAVI>("CommonAVI", TypeInfo_TCommonAVI).Default(aviNone);
  p.Constraints();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  b.Prop<&TAnimate::FileName, &TAnimate::SetFileName>("FileName", TypeInfo_String);
  p.ParentColor(true);
  p.ParentShowHint();
  p.PopupMenu();
  b.Prop<&TAnimate::Repetitions, &TAnimate::SetRepetitions>("Repetitions", TypeInfo_Integer).Default(0);
  p.ShowHint();
  b.Prop<&TAnimate::StartFrame, &TAnimate::SetStartFrame>("StartFrame", TypeInfo_SmallInt).Default(1);
  b.Prop<&TAnimate::StopFrame, &TAnimate::SetStopFrame>("StopFrame", TypeInfo_SmallInt).Default(0);
  b.Prop<&TAnimate::Timers, &TAnimate::SetTimers>("Timers", TypeInfo_Boolean).Default(false);
  b.Prop<&TAnimate::Transparent, &TAnimate::SetTransparent>("Transparent", TypeInfo_Boolean).Default(true);
  p.Visible();
  b.Prop<&TAnimate::OnClose, &TAnimate::OnClose>("OnClose", TypeInfo_TNotifyEvent);
  p.DragEvents();
  p.OnEndDrag();
  b.Prop<&TAnimate::OnOpen, &TAnimate::OnOpen>("OnOpen", TypeInfo_TNotifyEvent);
  b.Prop<&TAnimate::OnStart, &TAnimate::OnStart>("OnStart", TypeInfo_TNotifyEvent);
  p.OnStartDrag();
  b.Prop<&TAnimate::OnStop, &TAnimate::OnStop>("OnStop", TypeInfo_TNotifyEvent);
}

TAnimate::TAnimate(TComponent* owner) : TWinControl(owner) {
  FWidth = 100;
  FHeight = 80;
  FAutoSize = true;
  FControlStyle.Exclude(csSetCaption);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

// Deletes the frame timer, which has no owner, before the canvas.
TAnimate::~TAnimate() {
  Destroying();
  delete FTimer;
  FCanvas.reset();
}

void TAnimate::SetCenter(bool v) {
  FCenter = v;
  Invalidate();
}
void TAnimate::SetTransparent(bool v) {
  FTransparent = v;
  Invalidate();
}

// Stops a running clip, switches clip, clears any file name for a real clip and rewinds. A real
// clip then raises OnOpen and resumes playing if it was playing before; choosing aviNone leaves it
// stopped.
void TAnimate::SetCommonAVI(TCommonAVI v) {
  if (FCommonAVI == v) return;
  bool wasActive = FActive;
  if (FActive) Stop();
  FCommonAVI = v;
  if (v != aviNone) FFileName.clear();
  FFrame = 0;
  if (v != aviNone) OnOpen(this);
  if (wasActive && v != aviNone) SetActive(true);
  Invalidate();
}

// Video files need a media engine this system does not have.
void TAnimate::SetFileName(const String& v) {
  // A non-empty name clears CommonAVI and leaves only an error text, so Play will refuse to start.
  // An empty name clears the error.
  if (FFileName == v) return;
  if (FActive) Stop();
  FFileName = v;
  if (!v.empty()) {
    FCommonAVI = aviNone;
    FLastError = "Cannot open AVI \"" + v + "\": video clips cannot be played on this system";
  } else {
    FLastError.clear();
  }
  Invalidate();
}

// While loading, only the flag is stored. Otherwise Play runs with the current StartFrame,
// StopFrame and Repetitions.
void TAnimate::SetActive(bool v) {
  if (IsLoading()) {
    FActive = v;
    return;
  }
  if (v)
    Play(FStartFrame, FStopFrame, FRepetitions);
  else
    Stop();
}

void TAnimate::Play(SmallInt fromFrame, SmallInt toFrame, Integer count) {
  // With no common clip, it records why and stays inactive, raising no OnStart.
  if (FCommonAVI == aviNone) {
    FLastError = FFileName.empty() ? "No clip to play" : "Cannot play \"" + FFileName + "\": video clips cannot be played on this system";
    FActive = false;
    Invalidate();
    return;
  }
  FStartFrame = fromFrame;
  FStopFrame = toFrame;
  FRepetitions = count;
  // Frames are 1-based here, so fromFrame 1 starts at FFrame 0.
  FFrame = std::max(0, fromFrame - 1);
  FPlayed = 0;
  FActive = true;
  FLastError.clear();
  // At design time no timer is created, but the first frame is still shown and OnStart still
  // fires. Otherwise the timer is created once with an interval of 120 and reused on later plays.
  if (!IsDesigning()) {
    if (!FTimer) {
      FTimer = new TTimer(nullptr);
      FTimer->SetInterval(120);
      FTimer->OnTimerProc = [this] { Tick(); };
    }
    FTimer->SetEnabled(true);
  }
  OnStart(this);
  Invalidate();
}

void TAnimate::Tick() {
  // StopFrame 0 means the clip's last frame. With StartFrame 1, StopFrame 3 and Repetitions 2,
  // frames 0, 1, 2, 0, 1, 2 are shown, and the control then stops with FFrame back at 0.
  // Repetitions 0 loops forever.
  Integer last = FStopFrame > 0 ? FStopFrame - 1 : FrameCount() - 1;
  if (++FFrame > last) {
    FFrame = std::max(0, FStartFrame - 1);
    if (FRepetitions > 0 && ++FPlayed >= FRepetitions) {
      Stop();
      return;
    }
  }
  Invalidate();
}

// OnStop fires only when the clip was running, so a second Stop raises nothing.
void TAnimate::Stop() {
  if (FTimer) FTimer->SetEnabled(false);
  if (FActive) {
    FActive = false;
    OnStop(this);
  }
  Invalidate();
}

void TAnimate::Reset() {
  Stop();
  FFrame = 0;
  Invalidate();
}

void TAnimate::Seek(SmallInt frame) {
  Stop();
  // Seek(1) shows frame 0. The value is clamped to the clip, and seeking always stops playback
  // first.
  FFrame = std::clamp<Integer>(frame - 1, 0, std::max(0, FrameCount() - 1));
  Invalidate();
}

// A still picture of the clip: a page that travels between two folders,
// one step per frame, or a note that video cannot be shown.
void TAnimate::PaintWindow(HDC dc) {
  // The canvas is attached to this DC only for the paint and detached at the end, so it never
  // keeps the DC.
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dc);
  TCanvas* c = FCanvas.get();
  TRect r = GetClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(r);
  c->Font()->Assign(FFont.get());
  if (FCommonAVI == aviNone) {
    c->Pen()->SetColor(clBtnShadow);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    TRect t{r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4};
    // Shows "Animation" at design time or when no file is set; otherwise it shows the error left
    // by SetFileName or Play.
    String text = IsDesigning() || FFileName.empty() ? String("Animation") : FLastError;
    c->DrawText(text, t, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
  } else {
    // A fixed 80 by 50 scene, centered in the client area when Center is on and at the top left
    // otherwise.
    Integer w = 80, h = 50;
    Integer x0 = FCenter ? (r.Width() - w) / 2 : 0, y0 = FCenter ? (r.Height() - h) / 2 : 0;
    auto folder = [&](Integer x) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(RGB(240, 200, 80));
      c->Pen()->SetColor(RGB(150, 110, 20));
      c->Rectangle(x, y0 + 20, x + 22, y0 + 40);
    };
    folder(x0);
    folder(x0 + w - 22);
    // n is the last frame index, at least 1, so the divisions below never divide by zero.
    Integer n = std::max(1, FrameCount() - 1);
    // The page moves in a straight line and rises along a parabola that peaks mid-clip. With 9
    // frames n is 8, and frame 4 gives px = x0 + 14 + 40 * 4 / 8 = x0 + 34 and py = y0 + 16 - 256
    // / 16 = y0. Frame 0 sits at y0 + 16.
    Integer px = x0 + 14 + (w - 40) * FFrame / n;
    Integer py = y0 + 16 - (FFrame * (n - FFrame) * 16) / std::max(1, n * n / 4);
    c->Brush()->SetColor(clWhite);
    c->Pen()->SetColor(clBlack);
    c->Rectangle(px, py, px + 12, py + 15);
  }
  // Restores the solid brush style that the aviNone branch switched to clear.
  c->Brush()->SetStyle(bsSolid);
  FCanvas->SetHandle(nullptr);
}

// ---- Calendars ------------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TMonthCalColors) {
  b.Prop<&TMonthCalColors::BackColor, &TMonthCalColors::SetBackColor>("BackColor", TypeInfo_TColor).Default(clWindow);
  b.Prop<&TMonthCalColors::TextColor, &TMonthCalColors::SetTextColor>("TextColor", TypeInfo_TColor).Default(clWindowText);
  b.Prop<&TMonthCalColors::TitleBackColor, &TMonthCalColors::SetTitleBackColor>("TitleBackColor", TypeInfo_TColor).Default(clActiveCaption);
  b.Prop<&TMonthCalColors::TitleTextColor, &TMonthCalColors::SetTitleTextColor>("TitleTextColor", TypeInfo_TColor).Default(clWhite);
  b.Prop<&TMonthCalColors::MonthBackColor, &TMonthCalColors::SetMonthBackColor>("MonthBackColor", TypeInfo_TColor).Default(clWhite);
  b.Prop<&TMonthCalColors::TrailingTextColor, &TMonthCalColors::SetTrailingTextColor>("TrailingTextColor", TypeInfo_TColor).Default(clInactiveCaptionText);
}

// Copies all six colors, then resyncs the owner once. Any other source type goes to
// TPersistent::Assign.
void TMonthCalColors::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TMonthCalColors*>(source)) {
    FBackColor = s->FBackColor;
    FTextColor = s->FTextColor;
    FTitleBackColor = s->FTitleBackColor;
    FTitleTextColor = s->FTitleTextColor;
    FMonthBackColor = s->FMonthBackColor;
    FTrailingTextColor = s->FTrailingTextColor;
    if (FOwner && FOwner->HandleAllocated()) nat::SyncWidget(FOwner);
    return;
  }
  TPersistent::Assign(source);
}

// Shared path for a single color: writes the field passed by reference, then resyncs the owning
// calendar's widget if it has a window.
void TMonthCalColors::Set(TColor& field, TColor v) {
  field = v;
  if (FOwner && FOwner->HandleAllocated()) nat::SyncWidget(FOwner);
}

// Registers nothing; only the two concrete calendars publish properties.
IMPLEMENT_CLASS(TCommonCalendar) {}

TCommonCalendar::TCommonCalendar(TComponent* owner) : TWinControl(owner) {
  // The colors object gets this calendar as owner, so color changes reach this calendar's widget.
  FCalColors = std::make_unique<TMonthCalColors>(this);
  FDateTime = Now();
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FControlStyle.Exclude(csSetCaption);
}

TCommonCalendar::~TCommonCalendar() = default;

// Returns FDateTime without truncating it.
TDate TCommonCalendar::Date() const { return FDateTime; }

// The date part replaces the date and keeps the time of day.
void TCommonCalendar::SetDate(TDate v) { SetDateTime(std::trunc(v) + (FDateTime - std::trunc(FDateTime))); }

// Outside loading, a value before MinDate's day or after MaxDate's day moves to that day and keeps
// its own time of day; a zero limit means no limit. With MinDate 100 and v = 95.25, the result is
// 100.25. Change runs only for a new value outside loading.
void TCommonCalendar::SetDateTime(TDateTime v) {
  if (!IsLoading()) {
    if (FMinDate != 0 && v < std::trunc(FMinDate)) v = std::trunc(FMinDate) + (v - std::trunc(v));
    if (FMaxDate != 0 && v >= std::trunc(FMaxDate) + 1) v = std::trunc(FMaxDate) + (v - std::trunc(v));
  }
  if (v == FDateTime) return;
  FDateTime = v;
  UpdateNative();
  if (!IsLoading()) Change();
}

// The value comes from the widget, so there is no range check and no push back to it.
void TCommonCalendar::NativeDateTimeChanged(TDateTime v) {
  if (v == FDateTime) return;
  FDateTime = v;
  Change();
}

// Does nothing here; TDateTimePicker raises OnChange and TMonthCalendar a click.
void TCommonCalendar::Change() {}

void TCommonCalendar::SetFirstDayOfWeek(TCalDayOfWeek v) {
  FFirstDayOfWeek = v;
  UpdateNative();
}
void TCommonCalendar::SetMaxDate(TDate v) {
  // Zero on either side disables the check. Outside loading, a maximum earlier than the minimum is
  // refused. The current date is not clamped to the new limit.
  if (v != 0 && FMinDate != 0 && v < FMinDate && !IsLoading())
    throw EInvalidOperation("Maximum date must not be before the minimum date");
  FMaxDate = v;
  UpdateNative();
}
void TCommonCalendar::SetMinDate(TDate v) {
  if (v != 0 && FMaxDate != 0 && v > FMaxDate && !IsLoading())
    throw EInvalidOperation("Minimum date must not be after the maximum date");
  FMinDate = v;
  UpdateNative();
}
void TCommonCalendar::SetShowToday(bool v) {
  FShowToday = v;
  UpdateNative();
}
void TCommonCalendar::SetShowTodayCircle(bool v) {
  FShowTodayCircle = v;
  UpdateNative();
}
void TCommonCalendar::SetWeekNumbers(bool v) {
  FWeekNumbers = v;
  UpdateNative();
}
void TCommonCalendar::UpdateNative() {
  if (HandleAllocated()) nat::SyncWidget(this);
}
void TCommonCalendar::CreateWndFinished() { UpdateNative(); }

IMPLEMENT_CLASS(TDateTimePicker) {
  TPublisher<TDateTimePicker> p(b);
  p.Anchors();
  p.BiDiMode();
  b.Prop<&TDateTimePicker::CalAlignment, &TDateTimePicker::SetCalAlignment>("CalAlignment", TypeInfo_TDTCalAlignment).StoredBy<&TDateTimePicker::IsCalAlignmentStored>();
  // CalColors, Date and the date limits come from TCommonCalendar, so both calendar classes
  // publish the same getters and setters for them.
  b.Prop<&TCommonCalendar::CalColors, &TCommonCalendar::SetCalColors>("CalColors", ClassTypeInfo<TMonthCalColors>);
  p.Constraints();
  // Date, Time, ShowCheckbox and Checked are read in this order.
  b.Prop<&TCommonCalendar::Date, &TCommonCalendar::SetDate>("Date", TypeInfo_TDate);
  b.Prop<&TDateTimePicker::Format, &TDateTimePicker::SetFormat>("Format", TypeInfo_String);
  b.Prop<&TDateTimePicker::Time, &TDateTimePicker::SetTime>("Time", TypeInfo_TTime);
  b.Prop<&TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox>("ShowCheckbox", TypeInfo_Boolean).Default(false);
  b.Prop<&TDateTimePicker::Checked, &TDateTimePicker::SetChecked>("Checked", TypeInfo_Boolean).Default(true);
  p.Color(clWindow);
  b.Prop<&TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat>("DateFormat", TypeInfo_TDTDateFormat).StoredBy<&TDateTimePicker::IsDateFormatStored>();
  b.Prop<&TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode>("DateMode", TypeInfo_TDTDateMode).StoredBy<&TDateTimePicker::IsDateModeStored>();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TDateTimePicker::Kind, &TDateTimePicker::SetKind>("Kind", TypeInfo_TDateTimeKind).StoredBy<&TDateTimePicker::IsKindStored>();
  b.Prop<&TCommonCalendar::MaxDate, &TCommonCalendar::SetMaxDate>("MaxDate", TypeInfo_TDate);
  b.Prop<&TCommonCalendar::MinDate, &TCommonCalendar::SetMinDate>("MinDate", TypeInfo_TDate);
  b.Prop<&TDateTimePicker::ParseInput, &TDateTimePicker::SetParseInput>("ParseInput", TypeInfo_Boolean).StoredBy<&TDateTimePicker::IsParseInputStored>();
  p.ParentBiDiMode();
  p.ParentColor(false);
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  p.TabOrder();
  p.TabStop(true);
  p.Visible();
  p.OnClick();
  b.Prop<&TDateTimePicker::OnCloseUp, &TDateTimePicker::OnCloseUp>("OnCloseUp", TypeInfo_TNotifyEvent);
  b.Prop<&TDateTimePicker::OnChange, &TDateTimePicker::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  p.OnContextPopup();
  b.Prop<&TDateTimePicker::OnDropDown, &TDateTimePicker::OnDropDown>("OnDropDown", TypeInfo_TNotifyEvent);
  p.OnDblClick();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.KeyEvents();
  p.OnStartDrag();
  b.Prop<&TDateTimePicker::OnUserInput, &TDateTimePicker::OnUserInput>("OnUserInput", TypeInfo_TDTParseInputEvent);
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TCommonCalendar(owner) {
  FWidth = 186;
  FHeight = 21;
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
  TCommonCalendar::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kDateTimeClass;
}

TTime TDateTimePicker::Time() const { return FDateTime; }
// The time of day replaces the time and keeps the date.
void TDateTimePicker::SetTime(TTime v) { SetDateTime(std::trunc(FDateTime) + (v - std::trunc(v))); }

// CalAlignment and ParseInput are only stored and marked, not pushed to the widget; the other
// setters below call UpdateNative.
void TDateTimePicker::SetCalAlignment(TDTCalAlignment v) {
  if (IsLoading()) FKeptDefaults |= 1u << 0;
  FCalAlignment = v;
}
void TDateTimePicker::SetParseInput(bool v) {
  if (IsLoading()) FKeptDefaults |= 1u << 4;
  FParseInput = v;
}
void TDateTimePicker::SetShowCheckbox(bool v) {
  FShowCheckbox = v;
  UpdateNative();
}
void TDateTimePicker::SetChecked(bool v) {
  FChecked = v;
  UpdateNative();
}
void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
  if (IsLoading()) FKeptDefaults |= 1u << 1;
  FDateFormat = v;
  UpdateNative();
}
void TDateTimePicker::SetDateMode(TDTDateMode v) {
  if (IsLoading()) FKeptDefaults |= 1u << 2;
  FDateMode = v;
  UpdateNative();
}
void TDateTimePicker::SetKind(TDateTimeKind v) {
  if (IsLoading()) FKeptDefaults |= 1u << 3;
  FKind = v;
  UpdateNative();
}
void TDateTimePicker::SetFormat(const String& v) {
  FFormat = v;
  UpdateNative();
}

String TDateTimePicker::DisplayText() const {
  // A custom Format wins. Otherwise the time kind gives the time string, and a date uses the long
  // format for dfLong and the short one otherwise.
  if (!FFormat.empty()) return FormatDateTime(FFormat, FDateTime);
  if (FKind == dtkTime) return TimeToStr(FDateTime);
  return FDateFormat == dfLong ? FormatDateTime("dddddd", FDateTime) : DateToStr(FDateTime);
}

void TDateTimePicker::Change() { OnChange(this); }

// Shares CalColors, Date and the date limits with the picker, adds FirstDayOfWeek, ShowToday,
// ShowTodayCircle and WeekNumbers, and publishes no Time, Format or OnChange.
IMPLEMENT_CLASS(TMonthCalendar) {
  TPublisher<TMonthCalendar> p(b);
  p.Align();
  p.Anchors();
  p.AutoSize();
  p.BorderWidth();
  p.BiDiMode();
  b.Prop<&TCommonCalendar::CalColors, &TCommonCalendar::SetCalColors>("CalColors", ClassTypeInfo<TMonthCalColors>);
  p.Constraints();
  b.Prop<&TMonthCalendar::MultiSelect, &TMonthCalendar::SetMultiSelect>("MultiSelect", TypeInfo_Boolean).Default(false);
  b.Prop<&TCommonCalendar::Date, &TCommonCalendar::SetDate>("Date", TypeInfo_TDate);
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  b.Prop<&TCommonCalendar::FirstDayOfWeek, &TCommonCalendar::SetFirstDayOfWeek>("FirstDayOfWeek", TypeInfo_TCalDayOfWeek).Default(dowLocaleDefault);
  p.Font();
  b.Prop<&TCommonCalendar::MaxDate, &TCommonCalendar::SetMaxDate>("MaxDate", TypeInfo_TDate);
  b.Prop<&TCommonCalendar::MinDate, &TCommonCalendar::SetMinDate>("MinDate", TypeInfo_TDate);
  p.ParentBiDiMode();
  p.ParentFont();
  p.ParentShowHint();
  p.PopupMenu();
  p.ShowHint();
  b.Prop<&TCommonCalendar::ShowToday, &TCommonCalendar::SetShowToday>("ShowToday", TypeInfo_Boolean).Default(true);
  b.Prop<&TCommonCalendar::ShowTodayCircle, &TCommonCalendar::SetShowTodayCircle>("ShowTodayCircle", TypeInfo_Boolean).Default(true);
  p.TabOrder();
  p.TabStop(true);
  p.Visible();
  b.Prop<&TCommonCalendar::WeekNumbers, &TCommonCalendar::SetWeekNumbers>("WeekNumbers", TypeInfo_Boolean).Default(false);
  p.OnClick();
  p.OnContextPopup();
  p.OnDblClick();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.KeyEvents();
  p.OnStartDrag();
}

TMonthCalendar::TMonthCalendar(TComponent* owner) : TCommonCalendar(owner) {
  FWidth = 225;
  FHeight = 160;
  // Drops the time of day from the current moment, so later SetDate calls, which keep the existing
  // time, keep 0.
  FDateTime = std::trunc(FDateTime);
}

void TMonthCalendar::CreateParams(TCreateParams& params) {
  TCommonCalendar::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kMonthCalClass;
}

// A date change goes through the control's click handling, since this class publishes no OnChange.
void TMonthCalendar::Change() { TControl::Click(); }

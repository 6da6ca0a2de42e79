// Types of the standard controls, labels, edits and memos, and the
// registration of the unit's classes.
#include "platform/ui/stdctrls/StdCtrls.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

DEFINE_TYPEINFO(TypeInfo_TLeftRight,
                MakeEnumType("TLeftRight", {"taLeftJustify", "taRightJustify"}))
DEFINE_TYPEINFO(TypeInfo_TTextLayout,
                MakeEnumType("TTextLayout", {"tlTop", "tlCenter", "tlBottom"}))
DEFINE_TYPEINFO(TypeInfo_TEditCharCase,
                MakeEnumType("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}))
DEFINE_TYPEINFO(TypeInfo_TBevelEdge,
                MakeEnumType("TBevelEdge", {"beLeft", "beTop", "beRight", "beBottom"}))
DEFINE_TYPEINFO(TypeInfo_TBevelEdges, MakeSetType("TBevelEdges", TypeInfo_TBevelEdge))
DEFINE_TYPEINFO(TypeInfo_TBevelCut,
                MakeEnumType("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}))
DEFINE_TYPEINFO(TypeInfo_TBevelKind,
                MakeEnumType("TBevelKind", {"bkNone", "bkTile", "bkSoft", "bkFlat"}))
DEFINE_TYPEINFO(TypeInfo_TBevelWidth,
                MakeOrdinalType(tkInteger, "TBevelWidth", otSLong, 1, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TBorderWidth,
                MakeOrdinalType(tkInteger, "TBorderWidth", otSLong, 0, INT32_MAX))
DEFINE_TYPEINFO(TypeInfo_TImeMode,
                MakeEnumType("TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare",
                                          "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                                          "imChinese", "imSHanguel", "imHanguel"}))
DEFINE_TYPEINFO(TypeInfo_TImeName, MakeStringType(tkLString, "TImeName"))
DEFINE_TYPEINFO(TypeInfo_TScrollStyle,
                MakeEnumType("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}))
DEFINE_TYPEINFO(TypeInfo_TCheckBoxState,
                MakeEnumType("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"}))
DEFINE_TYPEINFO(TypeInfo_TListBoxStyle,
                MakeEnumType("TListBoxStyle",
                             {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual",
                              "lbVirtualOwnerDraw"}))
DEFINE_TYPEINFO(TypeInfo_TComboBoxStyle,
                MakeEnumType("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList",
                                                "csOwnerDrawFixed", "csOwnerDrawVariable"}))
DEFINE_TYPEINFO(TypeInfo_TStaticBorderStyle,
                MakeEnumType("TStaticBorderStyle", {"sbsNone", "sbsSingle", "sbsSunken"}))
DEFINE_TYPEINFO(TypeInfo_TScrollBarKind,
                MakeEnumType("TScrollBarKind", {"sbHorizontal", "sbVertical"}))
DEFINE_TYPEINFO(TypeInfo_TScrollCode,
                MakeEnumType("TScrollCode",
                             {"scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition",
                              "scTrack", "scTop", "scBottom", "scEndScroll"}))
DEFINE_TYPEINFO(TypeInfo_TOwnerDrawStateFlag,
                MakeEnumType("TOwnerDrawStateFlag",
                             {"odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused",
                              "odDefault", "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect",
                              "odReserved1", "odReserved2", "odComboBoxEdit"}))
DEFINE_TYPEINFO(TypeInfo_TOwnerDrawState,
                MakeSetType("TOwnerDrawState", TypeInfo_TOwnerDrawStateFlag))
DEFINE_TYPEINFO(TypeInfo_TDrawItemEvent,
                MakeMethodType("TDrawItemEvent", {{0, "Control", "TWinControl"},
                                                  {0, "Index", "Integer"},
                                                  {0, "Rect", "TRect"},
                                                  {0, "State", "TOwnerDrawState"}}))
DEFINE_TYPEINFO(TypeInfo_TMeasureItemEvent,
                MakeMethodType("TMeasureItemEvent", {{0, "Control", "TWinControl"},
                                                     {0, "Index", "Integer"},
                                                     {pfVar, "Height", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TLBGetDataEvent,
                MakeMethodType("TLBGetDataEvent", {{0, "Control", "TWinControl"},
                                                   {0, "Index", "Integer"},
                                                   {pfVar, "Data", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TLBGetDataObjectEvent,
                MakeMethodType("TLBGetDataObjectEvent", {{0, "Control", "TWinControl"},
                                                         {0, "Index", "Integer"},
                                                         {pfVar, "DataObject", "TObject"}}))
DEFINE_TYPEINFO(TypeInfo_TLBFindDataEvent,
                MakeMethodType("TLBFindDataEvent",
                               {{0, "Control", "TWinControl"}, {0, "FindString", "string"}},
                               "Integer"))
DEFINE_TYPEINFO(TypeInfo_TScrollEvent,
                MakeMethodType("TScrollEvent", {{0, "Sender", "TObject"},
                                                {0, "ScrollCode", "TScrollCode"},
                                                {pfVar, "ScrollPos", "Integer"}}))

namespace stddescribe {
void UnknownMember(const char* className, const char* name) {
  throw Exception(String("Internal error: no published member '") + name + "' for " + className);
}
}  // namespace stddescribe

// ---- Helpers ----------------------------------------------------------------------------------
String StripAccelChars(const String& s) {
  // Drops each single '&' and turns each '&&' into one '&', so "&File && Exit" becomes "File &
  // Exit"; a lone '&' at the very end is dropped too.
  String r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        r += '&';
        ++i;
      }
      continue;
    }
    r += s[i];
  }
  return r;
}

// Returns the character after the first single '&', with only ASCII a-z folded to upper case; '&&'
// pairs are skipped. No marker, or a '&' as the last character, gives 0. For "Save &as" the result
// is 'A'. Positions count UTF-16 units, since the caption is converted first.
char16_t AccelCharOf(const String& caption) {
  WideString w = UTF8ToUTF16(caption);
  // The bound i + 1 < size guarantees a character after the '&' being looked at, so a trailing '&'
  // is never read past.
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] != u'&') continue;
    if (w[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = w[i + 1];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return c;
  }
  return 0;
}

// Folds the key code the same way as AccelCharOf folds the caption's character and compares the
// two. A caption without an accelerator never matches. Key 97 ('a') against "Save &as" becomes 65
// and matches 'A'.
bool IsAccel(Word key, const String& caption) {
  char16_t a = AccelCharOf(caption);
  if (!a) return false;
  char16_t k = static_cast<char16_t>(key);
  if (k >= u'a' && k <= u'z') k = static_cast<char16_t>(k - u'a' + u'A');
  return a == k;
}

// Measures on a temporary canvas that has been given the font's settings, so the result does not
// depend on any control's own canvas.
TSize MeasureText(TFont* font, const String& text) {
  ws::EnsureApplication();
  TCanvas c;
  c.Font()->Assign(font);
  return c.TextExtent(text);
}

// Maps the alignment to DrawText flags; any value other than taRightJustify or taCenter draws at
// the left.
Cardinal AlignmentFlags(TAlignment a) {
  switch (a) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

// ---- Published members ------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomLabel) {}
// Members are described one call at a time in the order shown. Prop binds a published name to a
// getter and setter with a type description, and Default attaches a default value.
IMPLEMENT_CLASS(TLabel) {
  Std(b, {"Align"});
  b.Prop<&TCustomLabel::Alignment, &TCustomLabel::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .Default(taLeftJustify);
  Std(b, {"Anchors"});
  // true agrees with the constructor, which sets FAutoSize to true.
  PubAutoSize(b, true);
  Std(b, {"BiDiMode", "Caption"});
  PubColor(b, clNone);
  Std(b, {"Constraints", "DragCursor", "DragKind", "DragMode", "Enabled"});
  b.Prop<&TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl>("FocusControl",
                                                                      ClassTypeInfo<TWinControl>);
  Std(b, {"Font", "ParentBiDiMode"});
  PubParentColor(b, true);
  Std(b, {"ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar>("ShowAccelChar",
                                                                        TypeInfo_Boolean)
      .Default(true);
  Std(b, {"ShowHint"});
  b.Prop<&TCustomLabel::Transparent, &TCustomLabel::SetTransparent>("Transparent", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomLabel::Layout, &TCustomLabel::SetLayout>("Layout", TypeInfo_TTextLayout)
      .Default(tlTop);
  Std(b, {"Visible"});
  b.Prop<&TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap>("WordWrap", TypeInfo_Boolean)
      .Default(false);
  Events(b, kGraphicEvents);
}

// The edit's TabStop is published by TCustomEdit itself, so it stands
// right after the members of TControl in form files.
IMPLEMENT_CLASS(TCustomEdit) {
  PubTabStop(b, true);
}

namespace {
// The edit's member list is split into a head and a tail; TEdit calls them back to back.
// "b.template" is needed because b's type depends on T.
template <class T>
void DescribeEditHead(TClassBuilder<T>& b) {
  Std(b, {"Anchors"});
  b.template Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect",
                                                                         TypeInfo_Boolean)
      .Default(true);
  PubAutoSize(b, true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.template Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle",
                                                                           TypeInfo_TBorderStyle)
      .Default(bsSingle);
  b.template Prop<&TCustomEdit::CharCase, &TCustomEdit::SetCharCase>("CharCase",
                                                                     TypeInfo_TEditCharCase)
      .Default(ecNormal);
  // clWindow agrees with the edit constructor, which sets FColor and the brush to clWindow.
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode"});
}

template <class T>
void DescribeEditTail(TClassBuilder<T>& b) {
  Std(b, {"Enabled", "Font"});
  b.template Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection",
                                                                               TypeInfo_Boolean)
      .Default(true);
  Bevels(b, {"ImeMode", "ImeName"});
  b.template Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength",
                                                                       TypeInfo_Integer)
      .Default(0);
  b.template Prop<&TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert>("OEMConvert",
                                                                         TypeInfo_Boolean)
      .Default(false);
  Std(b, {"ParentBiDiMode"});
  // false agrees with the constructor's FParentColor = false.
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  b.template Prop<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar",
                                                                             TypeInfo_Char)
      .Default(0);
  Std(b, {"PopupMenu"});
  b.template Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean)
      .Default(false);
  Std(b, {"ShowHint", "TabOrder"});
  PubTabStop(b, true);
  // Text has no Default attached, unlike the members around it.
  b.template Prop<&TCustomEdit::Text, &TCustomEdit::SetTextProp>("Text", TypeInfo_TCaption);
  Std(b, {"Visible"});
  // The event field itself serves as both getter and setter.
  b.template Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange",
                                                                  TypeInfo_TNotifyEvent);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
             "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}
}  // namespace

IMPLEMENT_CLASS(TEdit) {
  DescribeEditHead(b);
  DescribeEditTail(b);
}

IMPLEMENT_CLASS(TMemoStrings) {}
IMPLEMENT_CLASS(TCustomMemo) {}
// Follows the edit's list, but uses the memo's own Alignment, Lines, ScrollBars, WantReturns,
// WantTabs and WordWrap. It has no AutoSelect, AutoSize, CharCase, PasswordChar or Text entries.
IMPLEMENT_CLASS(TMemo) {
  Std(b, {"Align"});
  b.Prop<&TCustomMemo::Alignment, &TCustomMemo::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .Default(taLeftJustify);
  Std(b, {"Anchors"});
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle",
                                                                  TypeInfo_TBorderStyle)
      .Default(bsSingle);
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled", "Font"});
  b.Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection",
                                                                      TypeInfo_Boolean)
      .Default(true);
  Bevels(b, {"ImeMode", "ImeName"});
  // Lines is described as an object property of TStrings type, with no default.
  b.Prop<&TCustomMemo::Lines, &TCustomMemo::SetLines>("Lines", ClassTypeInfo<TStrings>);
  b.Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo_Integer)
      .Default(0);
  b.Prop<&TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert>("OEMConvert", TypeInfo_Boolean)
      .Default(false);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>("ScrollBars", TypeInfo_TScrollStyle)
      .Default(ssNone);
  Std(b, {"ShowHint", "TabOrder"});
  PubTabStop(b, true);
  Std(b, {"Visible"});
  b.Prop<&TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns>("WantReturns", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs>("WantTabs", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>("WordWrap", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
             "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// ---- TCustomLabel
// ------------------------------------------------------------------------------------
TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  // A label starts opaque, which matches Transparent = false; SetTransparent toggles csOpaque
  // afterwards.
  FControlStyle.Include(csOpaque).Include(csReplicatable);
  FAutoSize = true;
  // FAutoSize is assigned to the field directly, so no AdjustBounds runs before the 65x17 size is
  // set.
  SetBounds(0, 0, 65, 17);
}

// Drops the free notification that SetFocusControl registered, so the focus control keeps no
// reference back to this label.
TCustomLabel::~TCustomLabel() {
  Destroying();
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

void TCustomLabel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v) {
  if (FLayout == v) return;
  FLayout = v;
  Invalidate();
}

// Wrapping changes the measured text size, so the bounds are recomputed before repainting.
void TCustomLabel::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  AdjustBounds();
  Invalidate();
}

// Whether '&' is shown or used as a prefix changes the measured width, so the bounds follow.
void TCustomLabel::SetShowAccelChar(bool v) {
  if (FShowAccelChar == v) return;
  FShowAccelChar = v;
  AdjustBounds();
  Invalidate();
}

// A transparent label leaves csOpaque off so what lies behind it shows; Paint also skips the
// background fill in that case.
void TCustomLabel::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  if (v)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

// Moves the free notification from the old control to the new one. Together with Notification,
// which clears FFocusControl when that control is removed, this keeps the label from holding a
// pointer to a freed control.
void TCustomLabel::SetFocusControl(TWinControl* v) {
  if (FFocusControl == v) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

// Turning AutoSize on resizes at once. Turning it off keeps the current size, because AdjustBounds
// returns early.
void TCustomLabel::SetAutoSize(bool v) {
  if (FAutoSize == v) return;
  FAutoSize = v;
  AdjustBounds();
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// With ShowAccelChar the markers are stripped ("&&" shown as "&"); without it the caption is
// returned unchanged.
String TCustomLabel::DisplayText() const {
  return FShowAccelChar ? StripAccelChars(Caption()) : Caption();
}

void TCustomLabel::DoDrawText(TRect& r, Cardinal flags) {
  String text = Caption();
  // When only measuring, an empty caption or a lone '&' (which draws nothing) gets a space. This
  // way the measured height is one line rather than zero.
  if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  // With accelerators off, DT_NOPREFIX makes DrawText show '&' literally.
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // With DT_CALCRECT, DrawText only measures into r, and the caller reads r back.
  if (flags & DT_CALCRECT) {
    c->DrawText(text, r, flags);
    return;
  }
  if (!Enabled()) {
    // The platform's disabled text: a light copy one pixel down and right.
    TRect shifted = r;
    shifted.Left += 1;
    shifted.Top += 1;
    shifted.Right += 1;
    shifted.Bottom += 1;
    // The highlight copy is drawn first and the shadow copy second, at the true position, so the
    // shadow lies on top.
    c->Font()->SetColor(clBtnHighlight);
    c->DrawText(text, shifted, flags);
    c->Font()->SetColor(clBtnShadow);
    c->DrawText(text, r, flags);
    return;
  }
  c->DrawText(text, r, flags);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  // An opaque label fills its whole client area with Color before the text is drawn.
  if (!FTransparent) {
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(r);
  }
  // A clear brush keeps the text from painting its own background over the fill.
  c->Brush()->SetStyle(bsClear);
  Cardinal flags =
      DT_EXPANDTABS | AlignmentFlags(FAlignment) | (FWordWrap ? Cardinal(DT_WORDBREAK) : 0u);
  // For center and bottom layouts the text is measured first, and the free height becomes the
  // offset, halved for center. A client height of 40 with text 16 high gives 24 for bottom and 12
  // for center. A text taller than the label gives a negative offset that moves it up.
  if (FLayout != tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    Integer offset = r.Height() - calc.Height();
    if (FLayout == tlCenter) offset /= 2;
    r.Top += offset;
  }
  DoDrawText(r, flags);
}

// An auto-sized label takes the size of its text whenever the text, the
// font or the wrapping changes. Reading a form file keeps the stored size,
// so that the file is written back as it was read.
void TCustomLabel::AdjustBounds() {
  if (IsLoading() || !FAutoSize) return;
  // A sub-component label (a labeled edit's) is read with its owner.
  if (Owner() && Owner()->IsLoading()) return;
  ws::EnsureApplication();
  TRect r = ClientRect();
  // Without wrapping, the measuring rectangle is made 100000 wide so the width does not force line
  // breaks.
  if (!FWordWrap) r.Right = r.Left + 100000;
  DoDrawText(r, DT_CALCRECT | DT_EXPANDTABS | (FWordWrap ? Cardinal(DT_WORDBREAK) : 0u));
  Integer x = Left();
  // A right-justified single-line label keeps its right edge. If the width shrinks from 100 to a
  // text width of 60, Left moves right by 40.
  if (FAlignment == taRightJustify && !FWordWrap) x += Width() - r.Width();
  SetBounds(x, Top(), r.Width(), r.Height());
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
}

void TCustomLabel::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // A caption change repaints and then resizes to the new text.
    case CM_TEXTCHANGED:
      Invalidate();
      AdjustBounds();
      return;
    // The inherited handler runs first, so the label measures only after the base class has dealt
    // with the font change.
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      AdjustBounds();
      return;
    // Focus moves only if the label is enabled, shows accelerators, the key matches the caption's
    // accelerator and FocusControl can take focus. Result 1 reports the key as handled. In every
    // case this message is not passed to the inherited handler.
    case CM_DIALOGCHAR:
      if (FFocusControl && Enabled() && FShowAccelChar &&
          IsAccel(static_cast<Word>(m.WParam), Caption()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        m.Result = 1;
      }
      return;
    default:
      inherited::Dispatch(m);
  }
}

// ---- TCustomEdit
// --------------------------------------------------------------------------------------
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  // Replaces the inherited style set outright. The memo later removes csFixedHeight from it.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks, csFixedHeight, csOpaque};
  FAutoSize = true;
  FParentColor = false;
  FColor = clWindow;
  // The brush is given the same color at once, so the field and the brush agree from the start.
  FBrush->SetColor(FColor);
  FTabStop = true;
  SetBounds(0, 0, 121, 21);
}

TCustomEdit::~TCustomEdit() {
  Destroying();
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // The native classes are ensured before kStdEditClass is handed on as the window's class name.
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdEditClass;
  // The client edge is chosen only here, at window creation, which is why SetBorderStyle recreates
  // the window.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Gathers the edit state kept on the control into one bundle for the native window; TCustomMemo
// extends it.
stdws::TEditOptions TCustomEdit::EditOptions() const {
  stdws::TEditOptions o;
  o.ReadOnly = FReadOnly;
  o.MaxLength = FMaxLength;
  o.PasswordChar = FPasswordChar;
  o.CharCase = FCharCase;
  o.Border = FBorderStyle == bsSingle;
  o.HideSelection = FHideSelection;
  return o;
}

// Without a window the fields alone hold the state; CreateWndFinished pushes them once a window
// exists.
void TCustomEdit::PushOptions() {
  if (FWindow) stdws::EditSetOptions(FWindow, EditOptions());
}

// A new window receives the stored options and selection and starts with an empty undo history.
void TCustomEdit::CreateWndFinished() {
  inherited::CreateWndFinished();
  PushOptions();
  stdws::EditSetSel(FWindow, FSelStart, FSelLength);
  stdws::EditClearUndo(FWindow);
}

void TCustomEdit::DestroyWnd() {
  // Saves the window's selection into the fields before the window goes, so that CreateWndFinished
  // can restore it on a recreated window.
  if (FWindow) stdws::EditGetSel(FWindow, FSelStart, FSelLength);
  inherited::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (FCharCase == v) return;
  FCharCase = v;
  PushOptions();
  // Switching to upper or lower case rewrites the existing text. Switching back to ecNormal leaves
  // the text as it is, since the original case is no longer known.
  if (v != ecNormal) SetText(ApplyCharCase(GetText()));
}

void TCustomEdit::SetHideSelection(bool v) {
  FHideSelection = v;
  PushOptions();
}

void TCustomEdit::SetMaxLength(Integer v) {
  FMaxLength = v;
  PushOptions();
}

void TCustomEdit::SetPasswordChar(char16_t v) {
  if (FPasswordChar == v) return;
  FPasswordChar = v;
  PushOptions();
}

void TCustomEdit::SetReadOnly(bool v) {
  FReadOnly = v;
  PushOptions();
}

// Folds only ASCII letters, working on UTF-16 units; every other character is left alone. "aBc"
// under ecUpperCase gives "ABC".
String TCustomEdit::ApplyCharCase(const String& s) const {
  if (FCharCase == ecNormal) return s;
  WideString w = UTF8ToUTF16(s);
  for (char16_t& c : w) {
    if (FCharCase == ecUpperCase && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (FCharCase == ecLowerCase && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return UTF16ToUTF8(w);
}

void TCustomEdit::SetTextInternal(const TCaption& v) {
  // The text is case-folded first. The stored selection is then clamped to the new length in
  // UTF-16 units: start 5 and length 4 on a 7-unit text gives start 5 and length 2.
  String text = ApplyCharCase(v);
  Integer length = static_cast<Integer>(UTF8ToUTF16(text).size());
  FSelStart = std::min(FSelStart, length);
  FSelLength = std::min(FSelLength, length - FSelStart);
  inherited::SetTextInternal(text);
}

Integer TCustomEdit::SelStart() const {
  Integer s = FSelStart, l = FSelLength;
  // The window's selection wins when a window exists; otherwise the stored fields are used.
  if (FWindow) stdws::EditGetSel(FWindow, s, l);
  return s;
}

Integer TCustomEdit::SelLength() const {
  Integer s = FSelStart, l = FSelLength;
  if (FWindow) stdws::EditGetSel(FWindow, s, l);
  return l;
}

// Clamps the start to 0..text length and collapses the selection: 50 on a 10-unit text gives start
// 10 and length 0.
void TCustomEdit::SetSelStart(Integer v) {
  Integer length = static_cast<Integer>(UTF8ToUTF16(GetText()).size());
  FSelStart = std::clamp(v, 0, length);
  FSelLength = 0;
  if (FWindow) stdws::EditSetSel(FWindow, FSelStart, 0);
}

// Keeps the current start and clamps the length to what remains after it. Start 3 on a 10-unit
// text with length 20 gives 7; a negative length gives 0.
void TCustomEdit::SetSelLength(Integer v) {
  Integer start = SelStart();
  Integer length = static_cast<Integer>(UTF8ToUTF16(GetText()).size());
  FSelStart = start;
  FSelLength = std::clamp(v, 0, length - start);
  if (FWindow) stdws::EditSetSel(FWindow, FSelStart, FSelLength);
}

String TCustomEdit::SelText() const {
  WideString w = UTF8ToUTF16(GetText());
  // Start and length are clamped so that substr stays inside the UTF-16 text whatever the
  // selection holds.
  Integer s = std::clamp(SelStart(), 0, static_cast<Integer>(w.size()));
  Integer l = std::clamp(SelLength(), 0, static_cast<Integer>(w.size()) - s);
  return UTF16ToUTF8(w.substr(s, l));
}

void TCustomEdit::SetSelText(const String& v) {
  // With a window, the native edit replaces the selection itself, case-folded.
  if (FWindow) {
    stdws::EditReplaceSel(FWindow, ApplyCharCase(v));
    return;
  }
  // Without a window the replacement is done on the text. The old text is kept for a one-level
  // Undo, the caret lands after the insert, the edit is marked modified and OnChange fires. For
  // "hello" with "ell" selected, inserting "EY" gives "hEYo" with the caret at 3.
  WideString w = UTF8ToUTF16(GetText());
  Integer s = std::clamp(FSelStart, 0, static_cast<Integer>(w.size()));
  Integer l = std::clamp(FSelLength, 0, static_cast<Integer>(w.size()) - s);
  WideString ins = UTF8ToUTF16(ApplyCharCase(v));
  FUndoText = GetText();
  FCanUndo = true;
  w.replace(s, l, ins);
  SetText(UTF16ToUTF8(w));
  FSelStart = s + static_cast<Integer>(ins.size());
  FSelLength = 0;
  FModified = true;
  Change();
}

void TCustomEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<Integer>(UTF8ToUTF16(GetText()).size());
  if (FWindow) stdws::EditSetSel(FWindow, FSelStart, FSelLength);
}

void TCustomEdit::Clear() {
  SetText("");
}

void TCustomEdit::ClearSelection() {
  // Deletes by replacing a non-empty selection with nothing; an empty selection changes nothing.
  if (SelLength() > 0) SetSelText("");
}

void TCustomEdit::CopyToClipboard() {
  // A password edit never copies, so its text cannot reach the clipboard; an empty selection
  // leaves the clipboard untouched.
  if (FPasswordChar) return;
  String t = SelText();
  if (!t.empty()) Clipboard()->SetAsText(t);
}

void TCustomEdit::CutToClipboard() {
  // Refused on read-only or password edits; otherwise it copies and then deletes the selection.
  if (FReadOnly || FPasswordChar) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  // Read-only edits refuse to paste, and empty clipboard text changes nothing. The text goes
  // through SetSelText, so it is case-folded like typed text.
  if (FReadOnly) return;
  String t = Clipboard()->AsText();
  if (!t.empty()) SetSelText(t);
}

bool TCustomEdit::CanUndo() const {
  // Reports the native undo state when there is a window, and otherwise the one-level flag set by
  // SetSelText.
  return FWindow ? stdws::EditCanUndo(FWindow) : FCanUndo;
}

void TCustomEdit::Undo() {
  if (FWindow) {
    stdws::EditUndo(FWindow);
    return;
  }
  // Without a window, Undo swaps the current text with the saved one and leaves FCanUndo set, so a
  // second Undo brings the newer text back.
  if (!FCanUndo) return;
  String t = FUndoText;
  FUndoText = GetText();
  SetText(t);
  Change();
}

void TCustomEdit::ClearUndo() {
  FCanUndo = false;
  FUndoText.clear();
  if (FWindow) stdws::EditClearUndo(FWindow);
}

Integer TCustomEdit::EditTextLength() {
  // The length is counted in UTF-16 units, matching the selection positions, not in bytes of the
  // UTF-8 String.
  return static_cast<Integer>(UTF8ToUTF16(GetText()).size());
}

TRect TCustomEdit::FormatRect() const {
  if (FWindow) return stdws::EditFormatRect(FWindow);
  // Without a window, the format area is the client rect inset by one pixel at the left and right.
  TRect r = GetClientRect();
  r.Left += 1;
  r.Right -= 1;
  return r;
}

void TCustomEdit::Change() {
  // FChanging keeps OnChange from running again when a handler changes the text. The flag is reset
  // even if the handler throws, so later changes still notify.
  if (FChanging) return;
  FChanging = true;
  try {
    OnChange(this);
  } catch (...) {
    FChanging = false;
    throw;
  }
  FChanging = false;
}

void TCustomEdit::DoEnter() {
  // Select-all on entry happens only at run time and only while the left button is up (GetKeyState
  // is negative when it is pressed). This way, entering the edit with a click does not select
  // everything.
  if (FAutoSelect && !IsDesigning() && !(GetKeyState(VK_LBUTTON) < 0)) SelectAll();
  inherited::DoEnter();
}

void TCustomEdit::AdjustHeight() {
  if (IsLoading() || !FAutoSize) return;
  // Height follows the font: the height of "Wg" plus 8 with a single border, or plus 2 without. A
  // 13-pixel text gives the default height of 21.
  Integer h = MeasureText(Font(), "Wg").cy;
  Integer extra = FBorderStyle == bsSingle ? 8 : 2;
  SetHeight(h + extra);
}

void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // On EN_CHANGE, a nonzero LParam marks the edit modified and OnChange then runs. Every
      // CN_COMMAND stops here without reaching the inherited handler.
      if (NotifyCode(m) == EN_CHANGE) {
        if (m.LParam) FModified = true;
        Change();
      }
      return;
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      AdjustHeight();
      return;
    case WM_GETDLGCODE:
      // The edit asks dialog key handling for characters and arrow keys only; the memo widens
      // this.
      m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS;
      return;
    default:
      inherited::Dispatch(m);
  }
}

// ---- TMemoStrings
// ------------------------------------------------------------------------------------------
Integer TMemoStrings::Count() const {
  // Count and Get read the memo's line cache, which re-splits the text whenever it has been
  // invalidated.
  return static_cast<Integer>(FMemo->LineCache().size());
}

String TMemoStrings::Get(Integer index) const {
  const auto& l = FMemo->LineCache();
  // An index outside 0..Count-1 goes to Error together with the index.
  if (index < 0 || index >= static_cast<Integer>(l.size()))
    Error("List index out of bounds (%d)", index);
  return l[index];
}

void TMemoStrings::Put(Integer index, const String& s) {
  // Put and Delete change a copy of the lines and write the whole text back through SetLinesFrom,
  // so each call rebuilds the memo's text.
  std::vector<String> l = FMemo->LineCache();
  if (index < 0 || index >= static_cast<Integer>(l.size()))
    Error("List index out of bounds (%d)", index);
  l[index] = s;
  FMemo->SetLinesFrom(std::move(l));
}

void TMemoStrings::Insert(Integer index, const String& s) {
  if (FMemo->FLinesUpdating) {
    // Inside an update the lines grow in place; the text follows at the end.
    auto& l = const_cast<std::vector<String>&>(FMemo->LineCache());
    // The index may equal Count, which appends.
    if (index < 0 || index > static_cast<Integer>(l.size()))
      Error("List index out of bounds (%d)", index);
    l.insert(l.begin() + index, s);
    // FTextStale tells SetUpdateState to rebuild the text from the cache once the update ends.
    FMemo->FTextStale = true;
    return;
  }
  std::vector<String> l = FMemo->LineCache();
  if (index < 0 || index > static_cast<Integer>(l.size()))
    Error("List index out of bounds (%d)", index);
  l.insert(l.begin() + index, s);
  FMemo->SetLinesFrom(std::move(l));
}

void TMemoStrings::Delete(Integer index) {
  std::vector<String> l = FMemo->LineCache();
  if (index < 0 || index >= static_cast<Integer>(l.size()))
    Error("List index out of bounds (%d)", index);
  l.erase(l.begin() + index);
  FMemo->SetLinesFrom(std::move(l));
}

void TMemoStrings::Clear() {
  // Inside an update only the cache is emptied and the text marked stale; otherwise the memo's
  // text is emptied directly.
  if (FMemo->FLinesUpdating) {
    const_cast<std::vector<String>&>(FMemo->LineCache()).clear();
    FMemo->FTextStale = true;
    return;
  }
  FMemo->SetText("");
}

String TMemoStrings::Text() const {
  return TStrings::Text();
}

void TMemoStrings::SetText(const String& text) {
  // The whole text goes straight to the memo, not line by line.
  FMemo->SetText(text);
}

void TMemoStrings::SetUpdateState(bool updating) {
  FMemo->FLinesUpdating = updating;
  // Leaving an update with stale text writes the cached lines back as a single text. SetLinesFrom
  // takes its lines by value, so it works on a copy of FLineCache before replacing it.
  if (!updating && FMemo->FTextStale) {
    FMemo->FTextStale = false;
    FMemo->SetLinesFrom(FMemo->FLineCache);
  }
}

// ---- TCustomMemo
// -------------------------------------------------------------------------------------------
TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner) {
  // The lines object is owned by the memo through the unique_ptr and refers back to it.
  FLines = std::make_unique<TMemoStrings>(this);
  // Unlike the edit, a memo neither auto-sizes nor keeps a fixed height.
  FAutoSize = false;
  FControlStyle.Exclude(csFixedHeight);
  SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() {
  Destroying();
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdMemoClass;
}

stdws::TEditOptions TCustomMemo::EditOptions() const {
  stdws::TEditOptions o = inherited::EditOptions();
  // A memo never masks its text; the password character is forced to 0 whatever the field holds,
  // and the alignment is added.
  o.PasswordChar = 0;
  o.Alignment = FAlignment;
  return o;
}

void TCustomMemo::PushOptions() {
  inherited::PushOptions();
  // The edit options go first, followed by the memo-only settings for wrapping, scroll bars and
  // tabs.
  if (FWindow) stdws::MemoSetOptions(FWindow, FWordWrap, FScrollBars, FWantTabs);
}

void TCustomMemo::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  PushOptions();
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  if (FScrollBars == v) return;
  FScrollBars = v;
  PushOptions();
}

void TCustomMemo::SetWantTabs(bool v) {
  FWantTabs = v;
  PushOptions();
}

void TCustomMemo::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  PushOptions();
}

TPoint TCustomMemo::CaretPos() const {
  if (FWindow) return stdws::MemoCaretPos(FWindow);
  // Without a window: the selection start counted in lines.
  WideString w = UTF8ToUTF16(GetText());
  Integer pos = std::clamp(FSelStart, 0, static_cast<Integer>(w.size()));
  Integer line = 0, col = 0;
  for (Integer i = 0; i < pos; ++i) {
    if (w[i] == u'\n') {
      ++line;
      col = 0;
    } else if (w[i] != u'\r') {
      ++col;
    }
  }
  return {col, line};
}

const std::vector<String>& TCustomMemo::LineCache() const {
  // The cache is rebuilt lazily from the text. CR, LF and CRLF each end a line, so "a\r\nb\nc"
  // gives a, b, c. "a\r\n" gives only a, "\r\r" gives two empty lines, and empty text gives none.
  if (FLinesValid) return FLineCache;
  FLineCache.clear();
  String t = GetText();
  std::size_t start = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      FLineCache.push_back(t.substr(start, i - start));
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // A line break at the very end does not start another line.
  if (start < t.size()) FLineCache.push_back(t.substr(start));
  FLinesValid = true;
  return FLineCache;
}

void TCustomMemo::SetLinesFrom(std::vector<String> lines) {
  String t;
  std::size_t n = 0;
  // Two extra bytes are reserved per line for the CRLF that follows each one.
  for (const String& l : lines) n += l.size() + 2;
  t.reserve(n);
  // Every line, the last one included, is followed by CRLF, so {"a","b"} becomes "a\r\nb\r\n".
  // LineCache's rule for a final break then yields the same two lines.
  for (const String& l : lines) {
    t += l;
    t += "\r\n";
  }
  SetText(t);
  // The cache is stored after SetText, so it stays valid with the known lines even if setting the
  // text invalidated it.
  FLineCache = std::move(lines);
  FLinesValid = true;
}

void TCustomMemo::Change() {
  // The cache is invalidated before OnChange runs, so a handler reading Lines sees the new text.
  FLinesValid = false;
  inherited::Change();
}

void TCustomMemo::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_TEXTCHANGED:
      FLinesValid = false;
      inherited::Dispatch(m);
      return;
    case CN_COMMAND:
      if (NotifyCode(m) == EN_CHANGE) FLinesValid = false;
      inherited::Dispatch(m);
      return;
    case WM_GETDLGCODE: {
      // A memo wants all keys so that Return goes into the text, and WantTabs adds Tab. With
      // WantReturns false, DLGC_WANTALLKEYS is removed again.
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
      if (FWantTabs) code |= DLGC_WANTTAB;
      if (!FWantReturns) code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
      m.Result = code;
      return;
    }
    default:
      inherited::Dispatch(m);
  }
}

// ---- Registration
// ---------------------------------------------------------------------------------------
void RegisterStdCtrlsClasses() {
  // The flag is set before any registration, so a repeated or re-entrant call returns at once. The
  // Controls unit's classes are registered before this unit's own.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterControlsClasses();
  RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                   TButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                   TListBox::StaticClass(), TComboBox::StaticClass(), TScrollBar::StaticClass(),
                   TGroupBox::StaticClass(), TStaticText::StaticClass()});
}

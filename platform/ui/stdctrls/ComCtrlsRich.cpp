// Rich edits: a memo whose window keeps character and paragraph formatting.
#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/ComCtrlsPublish.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using comctrls::TPublisher;
namespace nat = comctrls_native;

// Run-time type records for the enum and the three event signatures published by TRichEdit;
// parameters flagged pfVar are ones a handler writes back, such as AllowChange and SaveClipboard.
DEFINE_TYPEINFO(TypeInfo_TNumberingStyle, MakeEnumType("TNumberingStyle", {"nsNone", "nsBullet"}))
DEFINE_TYPEINFO(TypeInfo_TRichEditResizeEvent,
                MakeMethodType("TRichEditResizeEvent", {{0, "Sender", "TObject"}, {0, "Rect", "TRect"}}))
DEFINE_TYPEINFO(TypeInfo_TRichEditProtectChange,
                MakeMethodType("TRichEditProtectChange", {{0, "Sender", "TObject"}, {0, "StartPos", "Integer"},
                                                          {0, "EndPos", "Integer"}, {pfVar, "AllowChange", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TRichEditSaveClipboard,
                MakeMethodType("TRichEditSaveClipboard", {{0, "Sender", "TObject"}, {0, "NumObjects", "Integer"},
                                                          {0, "NumChars", "Integer"}, {pfVar, "SaveClipboard", "Boolean"}}))

// ---- TTextAttributes ----------------------------------------------------------------------------------
IMPLEMENT_CLASS(TTextAttributes) {}

// Without a window, the selected and the default attributes both report the same stored format.
// With a window, the widget's character format is read for the selection (atSelected) or for the
// default text, and its four boolean flags are folded into a TFontStyles set.
TTextAttributes::TFormat TTextAttributes::Get() const {
  TCustomRichEdit* e = FOwner;
  if (!e->HandleAllocated()) {
    TFormat f = e->FStoredFormat;
    return f;
  }
  nat::TRichCharFormat c = nat::RichGetCharFormat(e, FType == atSelected);
  TFormat f;
  f.Color = c.Color;
  f.Name = c.Name;
  f.Size = c.Size;
  if (c.Bold) f.Style.Include(fsBold);
  if (c.Italic) f.Style.Include(fsItalic);
  if (c.Underline) f.Style.Include(fsUnderline);
  if (c.StrikeOut) f.Style.Include(fsStrikeOut);
  f.Protected = c.Protected;
  return f;
}

// The mask picks the fields that count, so a caller may pass a TFormat in which only the masked
// fields are meaningful. Without a window only those fields are copied into the stored format;
// with one, the full record is built and the mask is handed on to the widget with it.
void TTextAttributes::Put(const TFormat& f, Integer mask) {
  TCustomRichEdit* e = FOwner;
  if (!e->HandleAllocated()) {
    // Without a window the formatting is that of the whole text.
    TFormat& s = e->FStoredFormat;
    if (mask & nat::rfColor) s.Color = f.Color;
    if (mask & nat::rfName) s.Name = f.Name;
    if (mask & nat::rfSize) s.Size = f.Size;
    if (mask & nat::rfStyle) s.Style = f.Style;
    if (mask & nat::rfProtected) s.Protected = f.Protected;
    return;
  }
  nat::TRichCharFormat c;
  c.Color = f.Color;
  c.Name = f.Name;
  c.Size = f.Size;
  c.Bold = f.Style.Contains(fsBold);
  c.Italic = f.Style.Contains(fsItalic);
  c.Underline = f.Style.Contains(fsUnderline);
  c.StrikeOut = f.Style.Contains(fsStrikeOut);
  c.Protected = f.Protected;
  nat::RichSetCharFormat(e, FType == atSelected, c, mask);
}

// Another attribute object is copied in full through its Get. A TFont gives color, name, size and
// style only, so Protected is left as it was. Any other source goes to the base Assign.
void TTextAttributes::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TTextAttributes*>(source)) {
    Put(s->Get(), nat::rfAll);
    return;
  }
  if (auto* f = dynamic_cast<TFont*>(source)) {
    TFormat x;
    x.Color = f->GetColor();
    x.Name = f->GetName();
    x.Size = f->GetSize();
    x.Style = f->GetStyle();
    Put(x, nat::rfColor | nat::rfName | nat::rfSize | nat::rfStyle);
    return;
  }
  TPersistent::Assign(source);
}

// Each getter runs a full Get, so with a window every property read is a separate widget query.
TColor TTextAttributes::Color() const { return Get().Color; }
String TTextAttributes::Name() const { return Get().Name; }
Integer TTextAttributes::Size() const { return Get().Size; }
TFontStyles TTextAttributes::Style() const { return Get().Style; }
bool TTextAttributes::Protected() const { return Get().Protected; }

// Each setter fills one field of a fresh TFormat and masks just that field, so the other
// default-valued fields never reach the stored or native format.
void TTextAttributes::SetColor(TColor v) {
  TFormat f;
  f.Color = v;
  Put(f, nat::rfColor);
}
void TTextAttributes::SetName(const String& v) {
  TFormat f;
  f.Name = v;
  Put(f, nat::rfName);
}
void TTextAttributes::SetSize(Integer v) {
  TFormat f;
  f.Size = v;
  Put(f, nat::rfSize);
}
void TTextAttributes::SetStyle(TFontStyles v) {
  TFormat f;
  f.Style = v;
  Put(f, nat::rfStyle);
}
void TTextAttributes::SetProtected(bool v) {
  TFormat f;
  f.Protected = v;
  Put(f, nat::rfProtected);
}

// ---- TParaAttributes ---------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TParaAttributes) {}

// Copies through the setters, so with no window only the alignment sticks: the indent and
// numbering setters return at once without a handle.
void TParaAttributes::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TParaAttributes*>(source)) {
    SetAlignment(s->Alignment());
    SetFirstIndent(s->FirstIndent());
    SetLeftIndent(s->LeftIndent());
    SetRightIndent(s->RightIndent());
    SetNumbering(s->Numbering());
    return;
  }
  TPersistent::Assign(source);
}

namespace {
// With a window the widget's paragraph format is read. Without one only the alignment is known,
// from the stored value, and the other fields keep TRichParaFormat's defaults.
nat::TRichParaFormat ParaOf(TCustomRichEdit* e, TAlignment stored) {
  if (e->HandleAllocated()) return nat::RichGetParaFormat(e);
  nat::TRichParaFormat p;
  p.Alignment = stored;
  return p;
}
}  // namespace

TAlignment TParaAttributes::Alignment() const {
  return static_cast<TAlignment>(ParaOf(FOwner, FOwner->FStoredParaAlignment).Alignment);
}
Integer TParaAttributes::FirstIndent() const { return ParaOf(FOwner, FOwner->FStoredParaAlignment).FirstIndent; }
Integer TParaAttributes::LeftIndent() const { return ParaOf(FOwner, FOwner->FStoredParaAlignment).LeftIndent; }
Integer TParaAttributes::RightIndent() const { return ParaOf(FOwner, FOwner->FStoredParaAlignment).RightIndent; }
TNumberingStyle TParaAttributes::Numbering() const {
  return ParaOf(FOwner, FOwner->FStoredParaAlignment).Bullet ? nsBullet : nsNone;
}

// The value is stored before the handle check so it lasts until the window exists, where
// CreateWndFinished applies it. The read-modify-write keeps the paragraph's other fields.
void TParaAttributes::SetAlignment(TAlignment v) {
  FOwner->FStoredParaAlignment = v;
  if (!FOwner->HandleAllocated()) return;
  nat::TRichParaFormat p = nat::RichGetParaFormat(FOwner);
  p.Alignment = v;
  nat::RichSetParaFormat(FOwner, p);
}
// Indents and numbering have no stored copy, so values set before the window exists are not kept.
// With a window the current paragraph format is read and only one field is changed.
void TParaAttributes::SetFirstIndent(Integer v) {
  if (!FOwner->HandleAllocated()) return;
  nat::TRichParaFormat p = nat::RichGetParaFormat(FOwner);
  p.FirstIndent = v;
  nat::RichSetParaFormat(FOwner, p);
}
void TParaAttributes::SetLeftIndent(Integer v) {
  if (!FOwner->HandleAllocated()) return;
  nat::TRichParaFormat p = nat::RichGetParaFormat(FOwner);
  p.LeftIndent = v;
  nat::RichSetParaFormat(FOwner, p);
}
void TParaAttributes::SetRightIndent(Integer v) {
  if (!FOwner->HandleAllocated()) return;
  nat::TRichParaFormat p = nat::RichGetParaFormat(FOwner);
  p.RightIndent = v;
  nat::RichSetParaFormat(FOwner, p);
}
void TParaAttributes::SetNumbering(TNumberingStyle v) {
  if (!FOwner->HandleAllocated()) return;
  nat::TRichParaFormat p = nat::RichGetParaFormat(FOwner);
  p.Bullet = v == nsBullet;
  nat::RichSetParaFormat(FOwner, p);
}

// ---- TCustomRichEdit ------------------------------------------------------------------------------------------
IMPLEMENT_CLASS(TCustomRichEdit) {}

// Publishes TRichEdit's properties and events in order, each with its declared default where one
// is given. Ctl3D uses the IsCtl3DStored predicate instead of a fixed default.
IMPLEMENT_CLASS(TRichEdit) {
  using namespace stddescribe;
  TPublisher<TRichEdit> p(b);
  p.Align();
  b.Prop<&TCustomMemo::Alignment, &TCustomMemo::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  p.Anchors();
  Bevels(b, {"BevelEdges", "BevelInner", "BevelOuter", "BevelKind", "BevelWidth"});
  p.BiDiMode();
  b.Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  p.BorderWidth();
  p.Color(clWindow);
  b.Prop<&TRichEdit::GetCtl3DProp, &TRichEdit::SetCtl3DProp>("Ctl3D", TypeInfo_Boolean).StoredBy<&TRichEdit::IsCtl3DStored>();
  p.DragCursor();
  p.DragKind();
  p.DragMode();
  p.Enabled();
  p.Font();
  b.Prop<&TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection>("HideSelection", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomRichEdit::HideScrollBars, &TCustomRichEdit::SetHideScrollBars>("HideScrollBars", TypeInfo_Boolean).Default(true);
  Bevels(b, {"ImeMode", "ImeName"});
  p.Constraints();
  b.Prop<&TCustomMemo::Lines, &TCustomMemo::SetLines>("Lines", ClassTypeInfo<TStrings>);
  b.Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  p.ParentBiDiMode();
  p.ParentColor(false);
  p.ParentCtl3D();
  p.ParentFont();
  p.ParentShowHint();
  b.Prop<&TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText>("PlainText", TypeInfo_Boolean).Default(false);
  p.PopupMenu();
  b.Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>("ScrollBars", TypeInfo_TScrollStyle).Default(ssNone);
  p.ShowHint();
  p.TabOrder();
  p.Visible();
  b.Prop<&TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs>("WantTabs", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns>("WantReturns", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  p.OnContextPopup();
  p.DragEvents();
  p.OnEndDrag();
  p.OnEnter();
  p.OnExit();
  p.KeyEvents();
  p.MouseEvents();
  p.OnMouseWheel();
  b.Prop<&TCustomRichEdit::OnProtectChange, &TCustomRichEdit::OnProtectChange>("OnProtectChange", TypeInfo_TRichEditProtectChange);
  b.Prop<&TCustomRichEdit::OnResizeRequest, &TCustomRichEdit::OnResizeRequest>("OnResizeRequest", TypeInfo_TRichEditResizeEvent);
  b.Prop<&TCustomRichEdit::OnSaveClipboard, &TCustomRichEdit::OnSaveClipboard>("OnSaveClipboard", TypeInfo_TRichEditSaveClipboard);
  b.Prop<&TCustomRichEdit::OnSelectionChange, &TCustomRichEdit::OnSelectionChange>("OnSelectionChange", TypeInfo_TNotifyEvent);
  p.OnStartDrag();
}

// Both attribute objects and the paragraph object point back at this control and keep no
// formatting of their own. The stored format is seeded from the font's name, size and color, so
// Get before the window exists reports the font; style and protection keep TFormat's defaults.
TCustomRichEdit::TCustomRichEdit(TComponent* owner) : TCustomMemo(owner) {
  FSelAttributes = std::make_unique<TTextAttributes>(this, atSelected);
  FDefAttributes = std::make_unique<TTextAttributes>(this, atDefaultText);
  FParagraph = std::make_unique<TParaAttributes>(this);
  FStoredFormat.Name = FFont->GetName();
  FStoredFormat.Size = FFont->GetSize();
  FStoredFormat.Color = FFont->GetColor();
  FWidth = 185;
  FHeight = 89;
}

TCustomRichEdit::~TCustomRichEdit() { Destroying(); }

// The native classes are registered before the class name is used, so the window is made from the
// rich edit class rather than the memo's.
void TCustomRichEdit::CreateParams(TCreateParams& params) {
  TCustomMemo::CreateParams(params);
  nat::EnsureNativeClasses();
  params.WinClassName = nat::kRichEditClass;
}

// Re-applies formatting set before the window existed: the whole text is selected, then the stored
// color, style and protection are put on it. Name and size are not applied here. Finally the
// selection saved from the cached fields is restored.
void TCustomRichEdit::CreateWndFinished() {
  TCustomMemo::CreateWndFinished();
  // Formatting given without a window applies to the whole text.
  Integer s = FSelStart, l = FSelLength;
  // Start 0 with length -1 is the whole-text selection, the same one SelectAll sends.
  nat::RichSetSel(this, 0, -1);
  FSelAttributes->Put(FStoredFormat, nat::rfColor | nat::rfStyle | nat::rfProtected);
  // Left justification is skipped. Any other stored alignment goes through SetAlignment, which
  // stores it again and writes it to the widget.
  if (FStoredParaAlignment != taLeftJustify) FParagraph->SetAlignment(FStoredParaAlignment);
  nat::RichSetSel(this, s, l);
}

// The memo's options are pushed first. Then, only with a window, the rich options are sent as one
// full record built from the current fields, with a border only for bsSingle.
void TCustomRichEdit::PushOptions() {
  TCustomMemo::PushOptions();
  if (!HandleAllocated()) return;
  nat::TRichOptions o;
  o.ReadOnly = FReadOnly;
  o.Border = FBorderStyle == bsSingle;
  o.WordWrap = FWordWrap;
  o.ScrollBars = FScrollBars;
  o.HideScrollBars = FHideScrollBars;
  o.WantTabs = FWantTabs;
  nat::RichSetOptions(this, o);
}

void TCustomRichEdit::SetHideScrollBars(bool v) {
  FHideScrollBars = v;
  PushOptions();
}

// Starts from the cached start and length and lets the widget overwrite them when a window exists.
// The const_cast is needed because the native call takes a non-const control.
Integer TCustomRichEdit::SelStart() const {
  Integer s = FSelStart, l = FSelLength;
  if (HandleAllocated()) nat::RichGetSel(const_cast<TCustomRichEdit*>(this), s, l);
  return s;
}

Integer TCustomRichEdit::SelLength() const {
  Integer s = FSelStart, l = FSelLength;
  if (HandleAllocated()) nat::RichGetSel(const_cast<TCustomRichEdit*>(this), s, l);
  return l;
}

// Negative starts are clamped and the length is reset, so SetSelStart(-3) leaves start 0 and
// length 0, a caret at the beginning.
void TCustomRichEdit::SetSelStart(Integer v) {
  FSelStart = std::max(0, v);
  FSelLength = 0;
  if (HandleAllocated()) nat::RichSetSel(this, FSelStart, 0);
}

// The start is read back through SelStart first, so with a window the length runs from the
// widget's current start and not a cached one. SetSelLength(-2) gives length 0.
void TCustomRichEdit::SetSelLength(Integer v) {
  FSelStart = SelStart();
  FSelLength = std::max(0, v);
  if (HandleAllocated()) nat::RichSetSel(this, FSelStart, FSelLength);
}

// Without a window the text is sliced in UTF-16 units. The start is clamped to the text length and
// substr cuts the length to what remains, so for "hello" start 9 gives an empty string and start 3
// with length 10 gives "lo".
String TCustomRichEdit::SelText() const {
  if (HandleAllocated()) return nat::RichSelText(const_cast<TCustomRichEdit*>(this));
  WideString w = UTF8Decode(GetText());
  Integer s = std::min<Integer>(FSelStart, static_cast<Integer>(w.size()));
  return UTF8Encode(w.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(FSelLength)));
}

// HandleNeeded creates the window if it is missing, since only the widget can replace the
// selection.
void TCustomRichEdit::SetSelText(const String& v) {
  HandleNeeded();
  nat::RichReplaceSel(this, v);
}

// The cached length counts UTF-16 units, matching how SelText slices without a window; the widget
// is sent -1 for the whole text.
void TCustomRichEdit::SelectAll() {
  FSelStart = 0;
  FSelLength = static_cast<Integer>(UTF8Decode(GetText()).size());
  if (HandleAllocated()) nat::RichSetSel(this, 0, -1);
}

// Line breaks are reduced to a single LF before decoding, so positions count a CRLF as one
// character. The result is a UTF-16 index into that text, or -1. Only ASCII letters are
// case-folded; other characters compare exactly. A match must end within startPos plus length,
// clipped to the text, so a zero or negative length finds nothing.
Integer TCustomRichEdit::FindText(const String& searchStr, Integer startPos, Integer length, TSearchTypes options) const {
  WideString text = UTF8Decode(StringReplace(GetText(), "\r\n", "\n", TReplaceFlags{rfReplaceAll}));
  WideString what = UTF8Decode(searchStr);
  if (what.empty() || startPos < 0) return -1;
  auto lower = [](WideString s) {
    for (char16_t& c : s)
      if (c < 128) c = static_cast<char16_t>(std::tolower(c));
    return s;
  };
  bool matchCase = options.Contains(stMatchCase);
  WideString hay = matchCase ? text : lower(text);
  WideString needle = matchCase ? what : lower(what);
  std::size_t end = std::min<std::size_t>(hay.size(), static_cast<std::size_t>(startPos) + static_cast<std::size_t>(std::max(0, length)));
  // Word characters are the underscore, ASCII letters and digits, and every non-ASCII unit. A
  // whole-word match needs a non-word character or the text edge on both sides.
  auto isWord = [](char16_t c) { return c == '_' || (c < 128 && std::isalnum(c)) || c >= 128; };
  // Matches are tried in order, and the loop stops at the first one that runs past the end, since
  // later ones end later still. Example: "cat" in "concat cat" with stWholeWord first hits 3,
  // which is rejected for the 'n' before it, then 7, which is returned.
  for (std::size_t pos = hay.find(needle, static_cast<std::size_t>(startPos)); pos != WideString::npos && pos + needle.size() <= end;
       pos = hay.find(needle, pos + 1)) {
    if (options.Contains(stWholeWord)) {
      bool before = pos > 0 && isWord(hay[pos - 1]);
      bool after = pos + needle.size() < hay.size() && isWord(hay[pos + needle.size()]);
      if (before || after) continue;
    }
    return static_cast<Integer>(pos);
  }
  return -1;
}

// With a window the widget's content is returned as HTML; without one only the plain text is
// available.
String TCustomRichEdit::RichText() const {
  if (HandleAllocated()) return nat::RichHtml(const_cast<TCustomRichEdit*>(this));
  return GetText();
}

void TCustomRichEdit::SetRichText(const String& html) {
  // Loading HTML needs the widget, so the window is created first.
  HandleNeeded();
  nat::RichSetHtml(this, html);
}

// Printing always fails with EInvalidOperation naming the caption.
void TCustomRichEdit::Print(const String& caption) {
  throw EInvalidOperation("Cannot print \"" + caption + "\": no printer is available on this system");
}

// Each edit command is a widget command chosen by its code. Without a window the commands do
// nothing and the undo query answers false.
bool TCustomRichEdit::EditCanUndo() { return HandleAllocated() && nat::RichCommand(this, 5); }
void TCustomRichEdit::EditCut() {
  if (HandleAllocated()) nat::RichCommand(this, 0);
}
void TCustomRichEdit::EditCopy() {
  if (HandleAllocated()) nat::RichCommand(this, 1);
}
void TCustomRichEdit::EditPaste() {
  if (HandleAllocated()) nat::RichCommand(this, 2);
}
void TCustomRichEdit::EditClear() {
  if (HandleAllocated()) nat::RichCommand(this, 3);
}
void TCustomRichEdit::EditUndo() {
  if (HandleAllocated()) nat::RichCommand(this, 4);
}

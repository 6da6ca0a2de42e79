/*
 * Implements masked editing. TEditMask parses a mask string into one entry per character position,
 * each either a literal or a slot for a kind of character, plus a blank character and a
 * save-literals flag. TCustomMaskEdit keeps the full-length edit text, with literals and blanks,
 * as the control's underlying text. It converts through the mask whenever Text is read or written.
 * At run time, Dispatch sends key presses and Delete/Escape to MaskKeyPress and MaskKeyDown, which
 * rewrite that edit text. On exit, ValidateEdit checks the required positions.
 */
#include "platform/ui/stdctrls/Mask.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

IMPLEMENT_CLASS(TCustomMaskEdit) {}
IMPLEMENT_CLASS(TMaskEdit) {
  Std(b, {"Anchors"});
  b.Prop<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect", TypeInfo_Boolean).Default(true);
  PubAutoSize(b, true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  b.Prop<&TCustomEdit::CharCase, &TCustomEdit::SetCharCase>("CharCase", TypeInfo_TEditCharCase).Default(ecNormal);
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled"});
  // EditMask is a plain string property. Setting it reparses the mask and re-fits the current
  // text.
  b.Prop<&TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask>("EditMask", TypeInfo_String);
  Std(b, {"Font"});
  Bevels(b, {"ImeMode", "ImeName"});
  b.Prop<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint"});
  b.Prop<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar", TypeInfo_Char).Default(0);
  Std(b, {"PopupMenu"});
  b.Prop<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  Std(b, {"ShowHint", "TabOrder"});
  b.Prop<&TCustomEdit::Text, &TCustomEdit::SetTextProp>("Text", TypeInfo_TCaption);
  Std(b, {"Visible"});
  b.Prop<&TCustomEdit::OnChange, &TCustomEdit::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit",
             "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove",
             "OnMouseUp", "OnStartDrag"});
}

// ---- TEditMask ---------------------------------------------------------------------------------------
TEditMask::TEditMask(const String& mask) {
  WideString m = UTF8ToUTF16(mask);
  // The fields: mask ; save-literals ; blank (separators not escaped).
  std::vector<WideString> fields(1);
  // The mask string is split at unescaped semicolons into at most three fields. For example,
  // (999);0;_ gives the body (999), save-literals 0 and blank _. A backslash and the character
  // after it are copied together, so an escaped semicolon stays in the body.
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i] == u'\\' && i + 1 < m.size()) {
      fields.back() += m[i];
      fields.back() += m[++i];
      continue;
    }
    // After the third field has started, further semicolons become part of it.
    if (m[i] == u';' && fields.size() < 3) {
      fields.emplace_back();
      continue;
    }
    fields.back() += m[i];
  }
  // Any save-literals field not starting with 0 turns saving on. An empty field keeps the default.
  if (fields.size() > 1 && !fields[1].empty()) FSaveLiterals = fields[1][0] != u'0';
  if (fields.size() > 2 && !fields[2].empty()) FBlank = fields[2][0];
  const WideString& body = fields[0];
  TCaseConv conv = ccNone;
  // Each body character other than the case and ! directives adds one position, so (999) has 5
  // positions: two literals and three optional digits.
  for (std::size_t i = 0; i < body.size(); ++i) {
    char16_t c = body[i];
    TPos p;
    p.Case = conv;
    switch (c) {
      case u'\\':
        // An escaped character is always a literal at its position, even if it would otherwise be
        // a mask code such as 0 or L.
        if (i + 1 < body.size()) p.Literal = body[++i];
        FPositions.push_back(p);
        continue;
      case u'>':
        // Case directives apply to all later positions. > means upper and < means lower, while ><
        // and <> both turn conversion off.
        if (i + 1 < body.size() && body[i + 1] == u'<') {
          conv = ccNone;
          ++i;
        } else {
          conv = ccUpper;
        }
        continue;
      case u'<':
        if (i + 1 < body.size() && body[i + 1] == u'>') {
          conv = ccNone;
          ++i;
        } else {
          conv = ccLower;
        }
        continue;
      case u'!': FLeadingBlanks = true; continue;
      case u'L': p.Kind = mkLetter; p.Required = true; break;
      case u'l': p.Kind = mkLetter; break;
      case u'A': p.Kind = mkAlnum; p.Required = true; break;
      case u'a': p.Kind = mkAlnum; break;
      case u'C': p.Kind = mkAny; p.Required = true; break;
      case u'c': p.Kind = mkAny; break;
      case u'0': p.Kind = mkDigit; p.Required = true; break;
      case u'9': p.Kind = mkDigit; break;
      case u'#': p.Kind = mkDigitOrSign; break;
      // An underscore in the body stands for a literal space.
      case u'_': p.Literal = u' '; break;
      default: p.Literal = c; break;
    }
    FPositions.push_back(p);
  }
}

namespace {
// Every character from 0xC0 up counts as a letter, while the case helpers only convert the ASCII
// letters A to Z.
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0xC0; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

char16_t TEditMask::Accept(Integer pos, char16_t c) const {
  // The return value 0 means rejected, and it is also what any position outside the mask returns.
  if (pos < 0 || pos >= Length()) return 0;
  const TPos& p = FPositions[pos];
  bool ok = false;
  switch (p.Kind) {
    case mkLiteral: ok = c == p.Literal; break;
    case mkLetter: ok = IsLetter(c); break;
    case mkAlnum: ok = IsLetter(c) || IsDigit(c); break;
    // Any position accepts every character except control characters.
    case mkAny: ok = c >= 32; break;
    case mkDigit: ok = IsDigit(c); break;
    case mkDigitOrSign: ok = IsDigit(c) || c == u'+' || c == u'-' || c == u' '; break;
  }
  if (!ok) return 0;
  // An accepted character comes back case-converted for its position, so typing a into a >
  // position stores A.
  if (p.Case == ccUpper) return Upper(c);
  if (p.Case == ccLower) return Lower(c);
  return c;
}

Integer TEditMask::NextEditable(Integer pos) const {
  for (Integer i = std::max(0, pos); i < Length(); ++i)
    if (!IsLiteral(i)) return i;
  // Returns Length() when no editable position remains at or after pos, and callers treat that as
  // the end of the mask.
  return Length();
}

Integer TEditMask::PrevEditable(Integer pos) const {
  for (Integer i = std::min(pos, Length() - 1); i >= 0; --i)
    if (!IsLiteral(i)) return i;
  // Returns -1 when no editable position lies at or before pos.
  return -1;
}

WideString TEditMask::EmptyEditText() const {
  WideString w;
  for (const TPos& p : FPositions) w += p.Kind == mkLiteral ? p.Literal : FBlank;
  return w;
}

WideString TEditMask::EditTextFromText(const WideString& text) const {
  WideString edit = EmptyEditText();
  // With saved literals, the text lines up with the mask position by position, and spaces or
  // rejected characters leave the blank.
  if (FSaveLiterals) {
    for (Integer i = 0; i < Length() && i < static_cast<Integer>(text.size()); ++i) {
      if (IsLiteral(i) || text[i] == u' ') continue;
      if (char16_t c = Accept(i, text[i])) edit[i] = c;
    }
    return edit;
  }
  Integer pos = NextEditable(0);
  // Without saved literals, characters fill the editable positions in order. A space still uses up
  // a position. With (999);0;_, the text 12 gives (12_).
  for (char16_t c : text) {
    if (pos >= Length()) break;
    if (c != u' ') {
      if (char16_t a = Accept(pos, c)) edit[pos] = a;
    }
    pos = NextEditable(pos + 1);
  }
  return edit;
}

WideString TEditMask::TextFromEditText(const WideString& editText) const {
  WideString text;
  // The reverse conversion: (12_) gives 12 followed by a space. Blanks become spaces, and literals
  // are kept only with saved literals.
  for (Integer i = 0; i < Length(); ++i) {
    char16_t c = i < static_cast<Integer>(editText.size()) ? editText[i] : FBlank;
    if (IsLiteral(i)) {
      if (FSaveLiterals) text += FPositions[i].Literal;
      continue;
    }
    text += c == FBlank ? u' ' : c;
  }
  return text;
}

Integer TEditMask::FirstMissing(const WideString& editText) const {
  for (Integer i = 0; i < Length(); ++i) {
    if (!FPositions[i].Required) continue;
    char16_t c = i < static_cast<Integer>(editText.size()) ? editText[i] : FBlank;
    // A required position counts as missing whether it holds the blank or a space.
    if (c == FBlank || c == u' ') return i;
  }
  return -1;
}

// ---- TCustomMaskEdit -------------------------------------------------------------------------------
TCustomMaskEdit::TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

void TCustomMaskEdit::SetEditMask(const String& v) {
  if (FEditMask == v) return;
  // The text is read under the old mask before the mask changes, then written again through the
  // new one.
  String text = GetText();
  FEditMask = v;
  FMask = TEditMask(v);
  // The window's options are updated to match the new mask.
  if (FWindow) stdws::EditSetOptions(FWindow, EditOptions());
  SetTextInternal(text);
  Invalidate();
}

String TCustomMaskEdit::EditText() const { return inherited::GetTextInternal(); }

void TCustomMaskEdit::SetEditText(const String& v) {
  // The flag marks this write as raw edit text, so the masking in SetTextInternal passes it
  // through unchanged.
  FSettingText = true;
  inherited::SetTextInternal(v);
  FSettingText = false;
  Perform(CM_TEXTCHANGED, 0, 0);
}

WideString TCustomMaskEdit::CurrentEditText() const {
  WideString w = UTF8ToUTF16(inherited::GetTextInternal());
  // Stored text whose length differs from the mask, such as text set before the mask, is first
  // re-fitted through EditTextFromText.
  if (static_cast<Integer>(w.size()) != FMask.Length()) w = FMask.EditTextFromText(w);
  return w;
}

TCaption TCustomMaskEdit::GetTextInternal() const {
  String raw = inherited::GetTextInternal();
  if (!IsMasked()) return raw;
  // Text read from a masked edit is the mask's conversion of the stored edit text.
  return UTF16ToUTF8(FMask.TextFromEditText(UTF8ToUTF16(raw)));
}

void TCustomMaskEdit::SetTextInternal(const TCaption& v) {
  if (!IsMasked() || FSettingText) {
    inherited::SetTextInternal(v);
    return;
  }
  // Text written to a masked edit is stored as the mask's edit text, with literals and blanks
  // filled in.
  inherited::SetTextInternal(UTF16ToUTF8(FMask.EditTextFromText(UTF8ToUTF16(v))));
}

void TCustomMaskEdit::ShowEditText(const WideString& editText, Integer caret) {
  FSettingText = true;
  inherited::SetTextInternal(UTF16ToUTF8(editText));
  FSettingText = false;
  // The caret is limited to 0..Length, so NextEditable returning Length puts it after the last
  // position.
  FSelStart = std::clamp(caret, 0, FMask.Length());
  FSelLength = 0;
  if (FWindow) stdws::EditSetSel(FWindow, FSelStart, 0);
  // Every masked edit marks the control modified and fires Change, which Escape and the exit check
  // rely on.
  FModified = true;
  Change();
}

bool TCustomMaskEdit::MaskKeyPress(char16_t key) {
  if (!IsMasked() || FReadOnly) return false;
  WideString edit = CurrentEditText();
  Integer start = SelStart(), length = SelLength();
  bool cleared = false;
  if (length > 0) {
    // Only the editable positions of a selection are blanked, and literals inside it stay.
    for (Integer i = start; i < start + length && i < FMask.Length(); ++i)
      if (!FMask.IsLiteral(i)) edit[i] = FMask.Blank();
    cleared = true;
  }
  if (key == u'\b') {
    if (cleared) {
      ShowEditText(edit, start);
      return true;
    }
    // Backspace with no selection blanks the nearest editable position before the caret and moves
    // the caret there. At the start of the mask it does nothing but still uses up the key.
    Integer pos = FMask.PrevEditable(start - 1);
    if (pos < 0) return true;
    edit[pos] = FMask.Blank();
    ShowEditText(edit, pos);
    return true;
  }
  // When nothing was cleared, other control characters return false so the window handles them.
  if (key < 32) return cleared;
  Integer pos = FMask.NextEditable(start);
  // Typing past the last editable position beeps and changes nothing.
  if (pos >= FMask.Length()) {
    MessageBeep(0);
    return true;
  }
  char16_t c = FMask.Accept(pos, key);
  if (!c) {
    MessageBeep(0);
    // A rejected character beeps. Any cleared selection is still shown blanked.
    if (cleared) ShowEditText(edit, start);
    return true;
  }
  edit[pos] = c;
  // The caret skips over literals to the next editable position, so typing 1 2 3 into (999) fills
  // all three digits without stepping over ( or ).
  ShowEditText(edit, FMask.NextEditable(pos + 1));
  return true;
}

bool TCustomMaskEdit::MaskKeyDown(Word key, TShiftState shift) {
  if (!IsMasked()) return false;
  // Escape takes effect only after a change. It restores the text the control had on entering.
  if (key == VK_ESCAPE && FModified) {
    Reset();
    return true;
  }
  if (key != VK_DELETE || FReadOnly) return false;
  WideString edit = CurrentEditText();
  Integer start = SelStart(), length = SelLength();
  // Delete with no selection blanks the single position at the caret, and the caret stays put.
  if (length == 0) length = 1;
  for (Integer i = start; i < start + length && i < FMask.Length(); ++i)
    if (!FMask.IsLiteral(i)) edit[i] = FMask.Blank();
  ShowEditText(edit, start);
  return true;
}

void TCustomMaskEdit::Reset() {
  SetText(FTextOnEnter);
  FModified = false;
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  Integer missing = FMask.FirstMissing(CurrentEditText());
  if (missing < 0) return;
  // The caret moves to the first missing required position before the error is raised.
  SetSelStart(missing);
  throw EMaskEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::DoEnter() {
  FTextOnEnter = GetText();
  inherited::DoEnter();
}

void TCustomMaskEdit::DoExit() {
  // The check runs only for a masked, modified edit at run time.
  if (IsMasked() && FModified && !IsDesigning()) {
    try {
      ValidateEdit();
    } catch (...) {
      // On failure, focus returns to the edit and the error is rethrown, so the inherited exit
      // handling is skipped.
      if (CanFocus()) SetFocus();
      throw;
    }
  }
  inherited::DoExit();
}

void TCustomMaskEdit::Dispatch(TMessage& m) {
  if (IsMasked() && !IsDesigning()) {
    if (m.Msg == WM_CHAR) {
      // OnKeyPress first; the mask then takes the character instead of the window.
      if (DoKeyPress(m)) return;
      // Characters the mask does not take, such as control keys with nothing cleared, go to the
      // default handler.
      if (!MaskKeyPress(static_cast<char16_t>(m.WParam))) DefaultHandler(m);
      return;
    } else if (m.Msg == WM_KEYDOWN) {
      if (DoKeyDown(m)) return;
      // Keys other than Escape and Delete, and those two when the mask leaves them alone, reach
      // the default handler after OnKeyDown.
      if (MaskKeyDown(static_cast<Word>(m.WParam), KeyDataToShiftState(m.LParam))) return;
      DefaultHandler(m);
      return;
    }
  }
  // At design time, or without a mask, the edit behaves as a plain edit.
  inherited::Dispatch(m);
}

void RegisterMaskClasses() {
  // The static flag makes repeated calls register the classes only once. The standard controls are
  // registered first.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterClasses({TMaskEdit::StaticClass()});
}

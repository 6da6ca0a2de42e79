/*
 * Edits ordinal properties by turning text into ordinals and back. Integer text goes through
 * SetIntegerText, which parses it, reinterprets hex for signed 32-bit types and checks the type's
 * range. Named-integer, modal-result and short-cut editors try their names first and fall back to
 * it. Characters take one character or "#" and a code, and enumerations map names to ordinals. A
 * set shows its members in brackets and gets one nested True/False editor per element, each
 * toggling one bit. 64-bit integers are parsed without a range check.
 */
#include "inspector/OrdinalEditors.h"

#include "platform/rtl/Ascii.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UITypes.h"

IMPLEMENT_PROPERTY_EDITOR(TOrdinalProperty)
IMPLEMENT_PROPERTY_EDITOR(TIntegerProperty)
IMPLEMENT_PROPERTY_EDITOR(TCharProperty)
IMPLEMENT_PROPERTY_EDITOR(TWideCharProperty)
IMPLEMENT_PROPERTY_EDITOR(TEnumProperty)
IMPLEMENT_PROPERTY_EDITOR(TSetProperty)
IMPLEMENT_PROPERTY_EDITOR(TInt64Property)
IMPLEMENT_PROPERTY_EDITOR(TFontCharsetProperty)
IMPLEMENT_PROPERTY_EDITOR(TModalResultProperty)
IMPLEMENT_PROPERTY_EDITOR(TTabOrderProperty)
IMPLEMENT_PROPERTY_EDITOR(TShortCutProperty)

namespace {

// For such types CheckRange uses the fixed range 0..4294967295 instead of MinValue and MaxValue.
bool IsUnsigned32(PTypeInfo t) {
  return t->Kind == tkInteger && t->OrdType == otULong;
}

[[noreturn]] void RangeError(Int64 lo, Int64 hi) {
  PropertyError("Value must be between " + IntToStr(lo) + " and " + IntToStr(hi));
}

void CheckRange(PTypeInfo t, Int64 v) {
  if (IsUnsigned32(t)) {
    if (v < 0 || static_cast<UInt64>(v) > 0xFFFFFFFFull) RangeError(0, 4294967295LL);
    return;
  }
  if (v < t->MinValue || v > t->MaxValue) RangeError(t->MinValue, t->MaxValue);
}

}  // namespace

bool TOrdinalProperty::AllEqual() {
  // Compared as 32-bit ints, so values that differ only above bit 31 count as equal.
  return EveryEntryEquals(
      [this](Integer i) { return static_cast<std::int32_t>(GetOrdValueAt(i)); });
}

// ---- Integers -----------------------------------------------------------------------------

String TIntegerProperty::GetValue() {
  Int64 v = GetOrdValue();
  // Shown from the low 32 bits, so values print as 0..4294967295 rather than negative.
  if (IsUnsigned32(GetPropType())) return UIntToStr(static_cast<std::uint32_t>(v));
  return IntToStr(v);
}

void TIntegerProperty::SetIntegerText(const String& value) {
  Int64 v = StrToInt64(value);
  // Hexadecimal text names the 32 bits of a signed 32-bit value ("$FF00000F").
  PTypeInfo t = GetPropType();
  String trimmed = Trim(value);
  // "$FFFFFFFF" parses to 4294967295. For a signed 32-bit type it becomes -1 and passes the range
  // check, while decimal "4294967295" stays as is and fails it.
  if (t->OrdType == otSLong && !trimmed.empty() && trimmed[0] == '$' && v > 0x7FFFFFFFLL &&
      v <= 0xFFFFFFFFLL)
    v -= 0x100000000LL;
  CheckRange(GetPropType(), v);
  SetOrdValue(v);
}

void TIntegerProperty::SetValue(const String& value) {
  SetIntegerText(value);
}

String TNamedIntegerProperty::GetValue() {
  String ident;
  if (ToIdent(GetOrdValue(), ident)) return ident;
  return TIntegerProperty::GetValue();
}

void TNamedIntegerProperty::SetValue(const String& value) {
  Int64 v;
  // A name is written directly, without the range check numeric text gets.
  if (FromIdent(value, v))
    SetOrdValue(v);
  else
    SetIntegerText(value);
}

bool TFontCharsetProperty::ToIdent(Int64 value, String& ident) {
  return CharsetToIdent(value, ident);
}
bool TFontCharsetProperty::FromIdent(const String& ident, Int64& value) {
  return IdentToCharset(ident, value);
}
void TFontCharsetProperty::GetValues(const TGetStrProc& proc) {
  GetCharsetValues(proc);
}

namespace {
const char* const ModalResultNames[] = {"mrNone",  "mrOk",      "mrCancel",  "mrAbort",
                                        "mrRetry", "mrIgnore",  "mrYes",     "mrNo",
                                        "mrAll",   "mrNoToAll", "mrYesToAll"};
}

String TModalResultProperty::GetValue() {
  Int64 v = GetOrdValue();
  // 0..10 index the eleven names in order; any other value shows as a number.
  if (v >= 0 && v <= 10) return ModalResultNames[v];
  return IntToStr(v);
}

void TModalResultProperty::GetValues(const TGetStrProc& proc) {
  for (const char* name : ModalResultNames) proc(name);
}

void TModalResultProperty::SetValue(const String& value) {
  // Names match ignoring ASCII case; anything else is taken as integer text, such as "12".
  for (Int64 i = 0; i <= 10; ++i)
    if (AsciiSameText(value, ModalResultNames[i])) return SetOrdValue(i);
  SetIntegerText(value);
}

// ---- Short-cuts ----------------------------------------------------------------------------

String TShortCutProperty::GetValue() {
  Int64 v = GetOrdValue();
  if (v == scNone) return "(None)";
  String text = ShortCutToText(static_cast<TShortCut>(v));
  // Falls back to the number when ShortCutToText yields no text.
  return text.empty() ? IntToStr(v) : text;
}

// Lists 83 entries: "(None)", Ctrl+A..Z, F1..F12 under four shift states, Insert and Delete plain
// and with Shift or Ctrl, then Alt+Backspace and Shift+Alt+Backspace.
void TShortCutProperty::GetValues(const TGetStrProc& proc) {
  proc("(None)");
  auto add = [&](Word key, TShiftState shift) { proc(ShortCutToText(ShortCut(key, shift))); };
  for (Word key = 'A'; key <= 'Z'; ++key) add(key, {ssCtrl});
  for (TShiftState shift :
       {TShiftState{}, TShiftState{ssCtrl}, TShiftState{ssShift}, TShiftState{ssShift, ssCtrl}})
    for (Word key = VK_F1; key <= VK_F1 + 11; ++key) add(key, shift);
  for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}, TShiftState{ssCtrl}})
    add(VK_INSERT, shift);
  for (TShiftState shift : {TShiftState{}, TShiftState{ssShift}, TShiftState{ssCtrl}})
    add(VK_DELETE, shift);
  add(VK_BACK, {ssAlt});
  add(VK_BACK, {ssShift, ssAlt});
}

void TShortCutProperty::SetValue(const String& value) {
  if (value.empty() || SameText(value, "(None)")) return SetOrdValue(scNone);
  // A zero result means no short-cut matched, so the text is then tried as a number.
  if (TShortCut shortCut = TextToShortCut(value)) return SetOrdValue(shortCut);
  SetIntegerText(value);
}

// ---- Characters -------------------------------------------------------------------------

String TCharProperty::GetValue() {
  Int64 code = GetOrdValue();
  // Codes 33..127 show as the character. Space, control codes and codes above 127 show as "#" and
  // the code, e.g. 9 gives "#9".
  if (code >= 33 && code <= 127) return String(1, static_cast<char>(code));
  return "#" + IntToStr(code);
}

// Empty text gives 0, and both "A" and "#65" give 65. Longer text without "#" raises Invalid
// property value, and every result is range-checked against the property type.
Int64 TCharProperty::CodeOfText(const WideString& text) {
  Int64 code = 0;
  if (text.size() == 1) {
    code = text[0];
  } else if (text.size() > 1 && text[0] == u'#') {
    code = StrToInt64(UTF16ToUTF8(text.substr(1)));
  } else if (text.size() > 1) {
    ThrowInvalidPropertyValue();
  }
  CheckRange(GetPropType(), code);
  return code;
}

void TCharProperty::SetValue(const String& value) {
  SetOrdValue(CodeOfText(UTF8ToUTF16(value)));
}

WideString TWideCharProperty::GetValueW() {
  Int64 code = GetOrdValue();
  // Codes below 33 use the "#" form; every other code shows as the character itself.
  if (code < 33) return UTF8ToUTF16("#" + IntToStr(code));
  return WideString(1, static_cast<char16_t>(code));
}

void TWideCharProperty::SetValueW(const WideString& value) {
  SetOrdValue(CodeOfText(value));
}

// ---- Enumerations ---------------------------------------------------------------------------

TPropertyAttributes TEnumProperty::GetAttributes() {
  if (!Writable()) return {paMultiSelect, paSortList, paReadOnly, paDisplayReadOnly};
  return {paValueList, paMultiSelect, paSortList, paRevertable};
}

String TEnumProperty::GetValue() {
  PTypeInfo t = GetPropType();
  Int64 v = GetOrdValue();
  // An out-of-range ordinal shows as the last name instead of failing.
  if (v < t->MinValue || v > t->MaxValue) v = t->MaxValue;
  return GetEnumName(t, v);
}

void TEnumProperty::GetValues(const TGetStrProc& proc) {
  PTypeInfo t = GetPropType();
  Int64 lo = t->MinValue, hi = t->MaxValue;
  // A negative MinValue lists only ordinals 0 and 1.
  if (lo < 0) lo = 0, hi = 1;
  for (Int64 v = lo; v <= hi; ++v) proc(GetEnumName(t, v));
}

Int64 TEnumProperty::ValueFromName(const String& name) {
  PTypeInfo t = GetPropType();
  // Linear search ignoring ASCII case; an unknown name raises Invalid property value.
  for (Int64 v = t->MinValue; v <= t->MaxValue; ++v)
    if (AsciiSameText(GetEnumName(t, v), name)) return v;
  ThrowInvalidPropertyValue();
}

void TEnumProperty::SetValue(const String& value) {
  SetOrdValue(ValueFromName(value));
}

// ---- Sets -------------------------------------------------------------------------------------

TPropertyAttributes TSetProperty::GetAttributes() {
  TPropertyAttributes result{paSubProperties, paMultiSelect, paReadOnly, paRevertable};
  if (!Writable()) result = result + paDisplayReadOnly;
  return result;
}

String TSetProperty::GetValue() {
  // Bit k of the ordinal stands for element MinValue+k. With elements 2..4 and set 0b101, elements
  // 2 and 4 are listed; bits beyond 31 are not read.
  PTypeInfo element = GetPropType()->CompType();
  Int64 set = GetOrdValue();
  String result;
  for (Int64 v = element->MinValue; v <= element->MaxValue; ++v) {
    Int64 bit = v - element->MinValue;
    if (bit > 31) break;
    if (((set >> bit) & 1) == 0) continue;
    if (!result.empty()) result += ",";
    result += GetEnumName(element, v);
  }
  return "[" + result + "]";
}

void TSetProperty::GetProperties(const TGetPropProc& proc) {
  PTypeInfo element = GetPropType()->CompType();
  // Each element editor gets its ordinal and its bit index counted from MinValue.
  for (Int64 v = element->MinValue; v <= element->MaxValue; ++v)
    proc(MakeNested<TSetElementProperty>(v, static_cast<Integer>(v - element->MinValue)));
}

TSetElementProperty::TSetElementProperty(const TPropertyEditor& parent, Int64 element, Integer bit)
    : TNestedProperty(parent), FElement(element), FBit(bit) {}

bool TSetElementProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return BitOf(GetOrdValueAt(i)); });
}

TPropertyAttributes TSetElementProperty::GetAttributes() {
  TPropertyAttributes result{paValueList, paMultiSelect, paSortList};
  if (!Writable()) result += TPropertyAttributes{paReadOnly, paDisplayReadOnly};
  return result;
}

String TSetElementProperty::GetName() {
  return GetEnumName(GetPropType()->CompType(), FElement);
}

String TSetElementProperty::GetValue() {
  return BitOf(GetOrdValue()) ? "True" : "False";
}

void TSetElementProperty::GetValues(const TGetStrProc& proc) {
  proc("False");
  proc("True");
}

void TSetElementProperty::SetValue(const String& value) {
  Int64 set = GetOrdValue();
  Int64 mask = Int64(1) << FBit;
  // Any text other than "True" (ASCII case ignored) clears the bit.
  set = AsciiSameText(value, "True") ? (set | mask) : (set & ~mask);
  SetOrdValue(set);
}

bool TSetElementProperty::GetIsDefault() {
  if (TPropertyEditor::GetIsDefault()) return true;
  PPropInfo p = GetPropInfo();
  // With a stored-proc or no default, only the base answer counts. Otherwise the element is
  // default when its bit matches the same bit of the default set.
  if (p->StoredProc || p->Default == NoDefault) return false;
  return BitOf(GetOrdValue()) == BitOf(p->Default);
}

// ---- 64-bit integers -----------------------------------------------------------------------

bool TInt64Property::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetInt64ValueAt(i); });
}

String TInt64Property::GetValue() {
  return IntToStr(GetInt64Value());
}

void TInt64Property::SetValue(const String& value) {
  // The full Int64 is written without a range check.
  SetInt64Value(StrToInt64(value));
}

/*
 * Gives the UI value types their type records and converts them to and from text. Cursors map to
 * identifiers through the CursorIdents table. Shift states come from mouse-message flags, key data
 * or the live keyboard state. Shortcuts pack a key code below 0x100 with the scShift, scCtrl and
 * scAlt bits. ShortCutToText and TextToShortCut both rest on KeyToText, so any key it cannot name
 * also cannot be parsed.
 */
#include "platform/ui/UITypes.h"

#include <cctype>

#include "platform/rtl/IntConsts.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WinApi.h"

// Type records used by the property system to describe these types.
DEFINE_TYPEINFO(TypeInfo_TCursor, MakeOrdinalType(tkInteger, "TCursor", otSWord, -32768, 32767))
DEFINE_TYPEINFO(TypeInfo_TShiftStateFlag, MakeEnumType("TShiftStateFlag", {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"}))
DEFINE_TYPEINFO(TypeInfo_TShiftState, MakeSetType("TShiftState", TypeInfo_TShiftStateFlag))
DEFINE_TYPEINFO(TypeInfo_TMouseButton, MakeEnumType("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"}))
DEFINE_TYPEINFO(TypeInfo_TShortCut, MakeOrdinalType(tkInteger, "TShortCut", otUWord, 0, 65535))

const TCursorIdent CursorIdents[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},       {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},   {crNo, "crNo"},
    {crAppStart, "crAppStart"}, {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};
// Number of entries in the table, used by GetCursorValues.
const int CursorIdentCount = sizeof(CursorIdents) / sizeof(CursorIdents[0]);

// Linear search by value. crSize is not in the table, so -22 always gives "crSizeAll".
bool CursorToIdent(Int64 cursor, String& ident) {
  for (const auto& e : CursorIdents)
    if (e.Value == cursor) {
      ident = e.Name;
      return true;
    }
  return false;
}

bool IdentToCursor(const String& ident, Int64& cursor) {
  for (const auto& e : CursorIdents)
    if (SameText(e.Name, ident)) {
      cursor = e.Value;
      return true;
    }
  // crSize is accepted only when parsing and gives the same value as crSizeAll (-22).
  if (SameText(ident, "crSize")) {
    cursor = crSize;
    return true;
  }
  return false;
}

String CursorToString(TCursor cursor) {
  String s;
  if (CursorToIdent(cursor, s)) return s;
  // Values without a name are written as numbers; for example, -5 gives "-5".
  return IntToStr(cursor);
}

TCursor StringToCursor(const String& text) {
  Int64 v;
  if (IdentToCursor(text, v)) return static_cast<TCursor>(v);
  return static_cast<TCursor>(StrToInt(text));
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.Include(ssShift);
  if (keys & MK_CONTROL) s.Include(ssCtrl);
  if (keys & MK_LBUTTON) s.Include(ssLeft);
  if (keys & MK_RBUTTON) s.Include(ssRight);
  if (keys & MK_MBUTTON) s.Include(ssMiddle);
  // Mouse key flags carry no Alt bit, so Alt is read from the keyboard state.
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  // Alt comes from a flag in the key data, while Shift and Ctrl come from the keyboard.
  if (keyData & KF_ALTDOWN_LPARAM) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

TShortCut ShortCut(Word key, TShiftState shift) {
  // Codes above 0xFF would collide with the modifier bits, so they give 0 (no shortcut).
  if ((key & 0xFF00) != 0) return 0;
  // For example, Ctrl with 'Z' (0x5A) gives 0x5A | 0x4000 = 0x405A.
  TShortCut r = key;
  if (shift.Contains(ssShift)) r |= scShift;
  if (shift.Contains(ssCtrl)) r |= scCtrl;
  if (shift.Contains(ssAlt)) r |= scAlt;
  return r;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
  // Masking off the three modifier bits recovers the key; for example, 0x405A gives 0x5A with
  // ssCtrl.
  key = shortCut & ~(scShift | scCtrl | scAlt);
  shift = TShiftState{};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

namespace {
// Pairs a key code with its display name for the named-key table.
struct KeyName {
  Word Key;
  const char* Name;
};
// The key names of menu shortcuts.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},     {VK_ESCAPE, "Esc"}, {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},  {VK_END, "End"},    {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},     {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

String KeyToText(Word key) {
  // The named keys are checked before the ranges below.
  for (const auto& k : kKeyNames)
    if (k.Key == key) return k.Name;
  // Digits and letters are shown as their own character.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, static_cast<char>(key));
  // F keys are numbered from their offset to VK_F1; for example, VK_F1 + 4 gives "F5".
  if (key >= VK_F1 && key <= VK_F24) return "F" + IntToStr(key - VK_F1 + 1);
  // Numeric-pad digits give "Num 0" through "Num 9".
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "Num " + IntToStr(key - VK_NUMPAD0);
  switch (key) {
    case VK_MULTIPLY: return "Num *";
    case VK_ADD: return "Num +";
    case VK_SUBTRACT: return "Num -";
    case VK_DIVIDE: return "Num /";
    case VK_DECIMAL: return "Num Del";
    case 0xBA: return ";";
    case 0xBB: return "=";
    case 0xBC: return ",";
    case 0xBD: return "-";
    case 0xBE: return ".";
    case 0xBF: return "/";
    case 0xC0: return "`";
    case 0xDB: return "[";
    case 0xDC: return "\\";
    case 0xDD: return "]";
    case 0xDE: return "'";
    // Keys without a name give "", and callers treat that as no shortcut.
    default: return "";
  }
}
}  // namespace

String ShortCutToText(TShortCut shortCut) {
  Word key;
  TShiftState shift;
  ShortCutToKey(shortCut, key, shift);
  String name = KeyToText(key);
  // A key with no name gives "" even when modifiers are set.
  if (name.empty()) return "";
  String r;
  // Modifiers are always written in the order Shift, Ctrl, Alt.
  if (shift.Contains(ssShift)) r += "Shift+";
  if (shift.Contains(ssCtrl)) r += "Ctrl+";
  if (shift.Contains(ssAlt)) r += "Alt+";
  return r + name;
}

TShortCut TextToShortCut(const String& text) {
  String rest = text;
  TShortCut mods = 0;
  // Strips modifier prefixes in any order; a repeated prefix only sets the same bit again.
  for (;;) {
    if (StartsText("Shift+", rest)) {
      mods |= scShift;
      rest = rest.substr(6);
    } else if (StartsText("Ctrl+", rest)) {
      mods |= scCtrl;
      rest = rest.substr(5);
    } else if (StartsText("Alt+", rest)) {
      mods |= scAlt;
      rest = rest.substr(4);
    } else {
      break;
    }
  }
  // Text made only of modifiers, or empty text, gives 0.
  if (rest.empty()) return 0;
  // Reverse lookup: it tries every code from 8 to 254 through KeyToText, and the first match wins.
  // For example, "Ctrl+Z" gives 0x4000 | 0x5A.
  for (Word k = 8; k < 255; ++k) {
    String n = KeyToText(k);
    if (!n.empty() && SameText(n, rest)) return mods | k;
  }
  return 0;
}

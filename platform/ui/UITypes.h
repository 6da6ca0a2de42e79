// Small value types shared by every unit of the UI layer: cursors, shift
// states, mouse buttons and shortcuts, with their type records.
#pragma once

#include <type_traits>

#include "platform/rtl/Sets.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Messages.h"

// ---- Cursors ------------------------------------------------------------------
using TCursor = SmallInt;
enum : TCursor {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22,
};
PTypeInfo TypeInfo_TCursor();
bool CursorToIdent(Int64 cursor, String& ident);
bool IdentToCursor(const String& ident, Int64& cursor);
String CursorToString(TCursor cursor);
TCursor StringToCursor(const String& text);
// Calls proc with the name of every cursor of the platform's cursor set.
template <class F>
void GetCursorValues(F proc);

// ---- Shift state and mouse buttons ------------------------------------------------
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
PTypeInfo TypeInfo_TShiftState();
enum TMouseButton { mbLeft, mbRight, mbMiddle };
PTypeInfo TypeInfo_TMouseButton();

// Shift state from the key flags of a mouse message.
TShiftState KeysToShiftState(WPARAM keys);
// Shift state from the key data of a key message and the keyboard.
TShiftState KeyDataToShiftState(LPARAM keyData);
// Shift state of the keyboard and mouse buttons right now.
TShiftState KeyboardStateToShiftState();

// ---- Shortcuts --------------------------------------------------------------------------
using TShortCut = Word;
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0 };
PTypeInfo TypeInfo_TShortCut();
TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+Z", "Shift+Ins", "Ctrl+Del", "F1"; "" for none.
String ShortCutToText(TShortCut shortCut);
// The inverse; 0 for text it cannot read.
TShortCut TextToShortCut(const String& text);

struct TCursorIdent {
  TCursor Value;
  const char* Name;
};
extern const TCursorIdent CursorIdents[];
extern const int CursorIdentCount;

template <class F>
void GetCursorValues(F proc) {
  for (int i = 0; i < CursorIdentCount; ++i) proc(String(CursorIdents[i].Name));
}

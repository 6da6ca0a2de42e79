// The boundary between the standard controls of StdCtrls, ExtCtrls,
// CheckLst and their relatives and their native widgets: what a control
// asks of its window beyond what every window offers (WidgetSet.h). The
// Qt parts in platform/ui/qt/stdctrls implement it; no Qt type appears here.
//
// State lives in the control: a control pushes its whole state into a new
// window (after CreateWnd) and every later change as it happens. A native
// widget reports what the user did as CN_COMMAND messages whose WParam
// carries a notification code in its high word (NotifyCode).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Controls.h"

namespace ws {
struct TWindow;
}

// Native window classes of the standard controls (TCreateParams::WinClassName).
inline constexpr const char* kStdButtonClass = "StdCtrls.Button";
inline constexpr const char* kStdCheckBoxClass = "StdCtrls.CheckBox";
inline constexpr const char* kStdRadioButtonClass = "StdCtrls.RadioButton";
inline constexpr const char* kStdEditClass = "StdCtrls.Edit";
inline constexpr const char* kStdMemoClass = "StdCtrls.Memo";
inline constexpr const char* kStdListBoxClass = "StdCtrls.ListBox";
inline constexpr const char* kStdComboBoxClass = "StdCtrls.ComboBox";
inline constexpr const char* kStdScrollBarClass = "StdCtrls.ScrollBar";

// Notification codes of CN_COMMAND (the high word of WParam).
enum : Word {
  BN_CLICKED = 0,
  BN_DOUBLECLICKED = 5,
  EN_CHANGE = 0x0300,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  LBN_CHECKCHANGE = 0x0100,  // a check box of a check list box (LParam: index)
  CBN_SELCHANGE = 1,
  CBN_DBLCLK = 2,
  CBN_EDITCHANGE = 5,
  CBN_DROPDOWN = 7,
  CBN_CLOSEUP = 8,
  SBN_SCROLL = 0x0200,       // a scroll bar moved (LParam: TScrollCode)
};

// Messages of list and combo boxes (the platform's numbers).
enum : Cardinal { CB_GETITEMHEIGHT = 0x0154, LB_GETITEMHEIGHT = 0x01A1 };
inline Word NotifyCode(const TMessage& m) { return HiWord(m.WParam); }
inline WPARAM MakeNotify(Word code) { return static_cast<WPARAM>(code) << 16; }
// SBN_SCROLL's LParam: the scroll code (a TScrollCode) and the thumb position.
inline LPARAM MakeScrollNotify(Integer code, Integer position) {
  return static_cast<LPARAM>(position) * 16 + code;
}
template <class TCode>
void SplitScrollNotify(LPARAM lp, TCode& code, Integer& position) {
  LPARAM c = ((lp % 16) + 16) % 16;
  code = static_cast<TCode>(c);
  position = static_cast<Integer>((lp - c) / 16);
}

// An owner-drawn item: the native list asks the control to paint item
// Index into Rect of the device context.
struct TOwnerDrawRequest {
  HDC DC = nullptr;
  Integer Index = -1;
  TRect Rect;
  bool Selected = false;
  bool Focused = false;
  bool Disabled = false;
  bool ComboEdit = false;  // the edit part of a combo box
};
using TOwnerDrawProc = std::function<void(const TOwnerDrawRequest&)>;
// The height of one variable-height item.
using TMeasureItemProc = std::function<Integer(Integer index)>;

namespace stdws {

// Registers the native window classes above with the widget set (idempotent).
void EnsureNativeClasses();

// ---- Buttons, check boxes, radio buttons --------------------------------------------
void ButtonSetDefault(ws::TWindow* w, bool isDefault);
// 0 unchecked, 1 checked, 2 grayed.
void ButtonSetState(ws::TWindow* w, Integer state, bool allowGrayed);
void ButtonSetWordWrap(ws::TWindow* w, bool wordWrap);
// The box on the right (taLeftJustify of a check box).
void ButtonSetLeftText(ws::TWindow* w, bool leftText);
// An icon beside the caption (premultiplied pixels of a bitmap; nullptr removes).
void ButtonSetGlyph(ws::TWindow* w, TGraphic* glyph, Integer layout, Integer spacing);

// ---- Edits and memos ------------------------------------------------------------------
struct TEditOptions {
  bool ReadOnly = false;
  Integer MaxLength = 0;
  char16_t PasswordChar = 0;
  Integer CharCase = 0;  // TEditCharCase
  Integer Alignment = 0; // TAlignment
  bool Border = true;
  bool HideSelection = true;
};
void EditSetOptions(ws::TWindow* w, const TEditOptions& options);
// Selection in characters (UTF-16 units, as the platform counts).
void EditGetSel(ws::TWindow* w, Integer& start, Integer& length);
void EditSetSel(ws::TWindow* w, Integer start, Integer length);
void EditReplaceSel(ws::TWindow* w, const String& text);
bool EditCanUndo(ws::TWindow* w);
void EditUndo(ws::TWindow* w);
void EditClearUndo(ws::TWindow* w);
// The rectangle the text is laid out in (client coordinates).
TRect EditFormatRect(ws::TWindow* w);
void MemoSetOptions(ws::TWindow* w, bool wordWrap, Integer scrollBars, bool wantTabs);
// The caret position as (column, line).
TPoint MemoCaretPos(ws::TWindow* w);
void MemoScrollToCaret(ws::TWindow* w);

// ---- List boxes ------------------------------------------------------------------------
void ListSetItems(ws::TWindow* w, const std::vector<String>& items);
void ListInsert(ws::TWindow* w, Integer index, const String& item);
void ListDelete(ws::TWindow* w, Integer index);
void ListPut(ws::TWindow* w, Integer index, const String& item);
// Single selection: the current item; multiple selection: the focused item.
void ListSetItemIndex(ws::TWindow* w, Integer index);
void ListSetSelected(ws::TWindow* w, Integer index, bool selected);
bool ListGetSelected(ws::TWindow* w, Integer index);
void ListSetSelectionMode(ws::TWindow* w, bool multi, bool extended);
void ListSetColumns(ws::TWindow* w, Integer columns, Integer columnWidth);
void ListSetItemHeight(ws::TWindow* w, Integer height);
Integer ListTopIndex(ws::TWindow* w);
void ListSetTopIndex(ws::TWindow* w, Integer index);
TRect ListItemRect(ws::TWindow* w, Integer index);
Integer ListItemAtPos(ws::TWindow* w, TPoint pos);
// Owner drawing (nullptr: the widget draws the text itself).
void ListSetOwnerDraw(ws::TWindow* w, TOwnerDrawProc draw, TMeasureItemProc measure);
// Check boxes of a check list box: states 0, 1, 2 per item; user toggles
// arrive as CN_COMMAND LBN_CHECKCHANGE with the index in LParam.
void ListSetCheckable(ws::TWindow* w, bool checkable, bool flat);
void ListSetCheckState(ws::TWindow* w, Integer index, Integer state, bool enabled);

// ---- Combo boxes -----------------------------------------------------------------------------
// Style: TComboBoxStyle (csDropDown, csSimple, csDropDownList, owner-draw ...).
void ComboSetStyle(ws::TWindow* w, Integer style, Integer dropDownCount, Integer itemHeight);
void ComboSetItems(ws::TWindow* w, const std::vector<String>& items);
void ComboInsert(ws::TWindow* w, Integer index, const String& item);
void ComboDelete(ws::TWindow* w, Integer index);
void ComboPut(ws::TWindow* w, Integer index, const String& item);
void ComboSetItemIndex(ws::TWindow* w, Integer index);
Integer ComboGetItemIndex(ws::TWindow* w);
bool ComboDroppedDown(ws::TWindow* w);
void ComboSetDroppedDown(ws::TWindow* w, bool down);
// A colour swatch in front of an item (clNone removes it).
void ComboSetItemColor(ws::TWindow* w, Integer index, TColor color);
// Owner-drawn items of itemHeight pixels, or of the heights measure gives.
void ComboSetOwnerDraw(ws::TWindow* w, TOwnerDrawProc draw, Integer itemHeight, TMeasureItemProc measure);
// The height of an item of the drop-down list; -1 when there is no such item.
Integer ComboItemHeight(ws::TWindow* w, Integer index);

// ---- Scroll bars ------------------------------------------------------------------------------
void ScrollBarSetParams(ws::TWindow* w, bool vertical, Integer min, Integer max, Integer position, Integer page,
                        Integer smallChange, Integer largeChange);
void ScrollBarSetPosition(ws::TWindow* w, Integer position);

// ---- Desktop ---------------------------------------------------------------------------------
// Hands a URL (http:, mailto:, file: ...) to the desktop's handler; false
// when none took it.
bool OpenURL(const String& url);

}  // namespace stdws

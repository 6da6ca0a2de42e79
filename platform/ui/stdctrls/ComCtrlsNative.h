// What the Win32-page controls ask of their Qt side (qt/stdctrls): the
// native widget classes they name in CreateParams, the push of a control's
// state into its widget, and drawing in the native style on a device
// context. No Qt type appears here.
#pragma once

#include <vector>

#include "platform/ui/Controls.h"

class TCustomImageList;
class TTreeNode;
class TListItem;

namespace comctrls_native {

// Window class names of the native widgets.
inline constexpr const char* kTrackBarClass = "msctls_trackbar32";
inline constexpr const char* kProgressClass = "msctls_progress32";
inline constexpr const char* kHotKeyClass = "msctls_hotkey32";
inline constexpr const char* kDateTimeClass = "SysDateTimePick32";
inline constexpr const char* kMonthCalClass = "SysMonthCal32";
inline constexpr const char* kTreeViewClass = "SysTreeView32";
inline constexpr const char* kListViewClass = "SysListView32";
inline constexpr const char* kRichEditClass = "RichEdit20A";

// Registers the native widget factories (idempotent).
void EnsureNativeClasses();
// Pushes the whole state of a control into its native widget (no-op
// without a window or for a widget of another kind).
void SyncWidget(TWinControl* control);

// ---- Measuring and drawing in the native style ------------------------------------------------
TSize TextExtent(TFont* font, const String& text);

enum TArrowDirection { adLeft, adUp, adRight, adDown };
enum TTabSide { tsdTop, tsdBottom, tsdLeft, tsdRight };

void DrawTabShape(HDC dc, const TRect& r, TTabSide side, bool selected, bool hot, bool enabled);
void DrawTabPane(HDC dc, const TRect& r, TTabSide side);
// A push-button bevel (button-style tabs, header sections, spin buttons).
void DrawButtonFace(HDC dc, const TRect& r, bool down, bool hot, bool flat, bool enabled);
void DrawArrow(HDC dc, const TRect& r, TArrowDirection direction, bool enabled);
// A scroll-bar arrow button (tab scrolling, page scroller, spin buttons).
void DrawArrowButton(HDC dc, const TRect& r, TArrowDirection direction, bool pressed, bool enabled);
void DrawFocusFrame(HDC dc, const TRect& r);
void DrawHeaderSection(HDC dc, const TRect& r, bool pressed, bool hot, bool flat, bool enabled);
void DrawSizeGrip(HDC dc, const TRect& r);
// A tool button's frame: raised when not flat, or when hot; sunken when down.
void DrawToolButtonFrame(HDC dc, const TRect& r, bool down, bool hot, bool flat, bool enabled);
void DrawToolSeparator(HDC dc, const TRect& r, bool vertical);
// The dotted handle of a band or bar.
void DrawGripper(HDC dc, const TRect& r, bool vertical);
void DrawSunkenFrame(HDC dc, const TRect& r);

// ---- Tree views (the window must exist) ---------------------------------------------------------
void TreeRebuild(TWinControl* treeView);
void TreeNodeAdded(TWinControl* treeView, TTreeNode* node);
void TreeNodeDeleting(TWinControl* treeView, TTreeNode* node);
void TreeNodeChanged(TWinControl* treeView, TTreeNode* node);
void TreeSetCurrent(TWinControl* treeView, TTreeNode* node);
// Marks exactly these nodes selected, current the current one.
void TreeSetSelection(TWinControl* treeView, const std::vector<TTreeNode*>& nodes,
                      TTreeNode* current);
// The nodes the widget shows selected, in tree order.
std::vector<TTreeNode*> TreeSelectedNodes(TWinControl* treeView);
TTreeNode* TreeNodeAt(TWinControl* treeView, TPoint p);
TTreeNode* TreeTopNode(TWinControl* treeView);
TRect TreeNodeRect(TWinControl* treeView, TTreeNode* node, bool textOnly);
bool TreeEditNode(TWinControl* treeView, TTreeNode* node);
void TreeEndEdit(TWinControl* treeView, bool cancel);
void TreeScrollTo(TWinControl* treeView, TTreeNode* node);

// ---- List views (the window must exist) ---------------------------------------------------------
// The widget of the report style differs from that of the icon styles.
bool ListIsReportWidget(TWinControl* listView);
void ListRebuild(TWinControl* listView);
void ListColumnsChanged(TWinControl* listView);
void ListItemAdded(TWinControl* listView, TListItem* item);
void ListItemDeleting(TWinControl* listView, TListItem* item);
void ListItemChanged(TWinControl* listView, TListItem* item);
void ListSetCurrent(TWinControl* listView, TListItem* item);
TListItem* ListItemAt(TWinControl* listView, TPoint p);
TRect ListItemRect(TWinControl* listView, TListItem* item);
bool ListEditItem(TWinControl* listView, TListItem* item);
void ListEndEdit(TWinControl* listView, bool cancel);
void ListScrollTo(TWinControl* listView, TListItem* item);

// ---- Rich edits (the window must exist) --------------------------------------------------------
struct TRichOptions {
  bool ReadOnly = false;
  bool Border = true;
  bool WordWrap = true;
  Integer ScrollBars = 0;  // TScrollStyle
  bool HideScrollBars = true;
  bool WantTabs = false;
};
void RichSetOptions(TWinControl* edit, const TRichOptions& options);
void RichGetSel(TWinControl* edit, Integer& start, Integer& length);
void RichSetSel(TWinControl* edit, Integer start, Integer length);
String RichSelText(TWinControl* edit);
void RichReplaceSel(TWinControl* edit, const String& text);
// Character format of the selection (whole = false) or of new text.
struct TRichCharFormat {
  TColor Color = clWindowText;
  String Name;
  Integer Size = 8;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool Protected = false;
};
enum : Integer { rfColor = 1, rfName = 2, rfSize = 4, rfStyle = 8, rfProtected = 16, rfAll = 31 };
TRichCharFormat RichGetCharFormat(TWinControl* edit, bool selection);
void RichSetCharFormat(TWinControl* edit, bool selection, const TRichCharFormat& format,
                       Integer mask);
struct TRichParaFormat {
  Integer Alignment = 0;  // TAlignment
  Integer FirstIndent = 0, LeftIndent = 0, RightIndent = 0;
  bool Bullet = false;
};
TRichParaFormat RichGetParaFormat(TWinControl* edit);
void RichSetParaFormat(TWinControl* edit, const TRichParaFormat& format);
String RichHtml(TWinControl* edit);
void RichSetHtml(TWinControl* edit, const String& html);
// Edit commands: 0 cut, 1 copy, 2 paste, 3 clear, 4 undo; 5 asks whether undo is possible.
bool RichCommand(TWinControl* edit, Integer command);

}  // namespace comctrls_native

// The boundary between the controls and the widget set: what a windowed
// control asks of its window. Internal to the UI layer; the widget set in
// qt/ implements it. No Qt type appears here.
#pragma once

#include <functional>

#include "platform/ui/Controls.h"

class TMainMenu;
class TMenuItem;
class TPopupMenu;

class TMenu;
namespace ws {

struct TWindow;

// Creates the window of a control: a child of parent (0: a top-level window).
TWindow* CreateWindow(TWinControl* control, const TCreateParams& params, HWND parent);
void DestroyWindow(TWindow* window);
HWND Handle(const TWindow* window);
TWindow* FromHandle(HWND handle);
// Bounds in the parent window's client coordinates (screen for top-level).
void SetGeometry(TWindow* window, const TRect& bounds);
void GetStyle(const TWindow* window, Cardinal& style, Cardinal& exStyle);
// Changes the style bits and the frame (the control is told).
void SetStyle(TWindow* window, Cardinal style, Cardinal exStyle);
// The window's scroll bar: range, visible page and position.
void SetScrollInfo(TWindow* window, bool vertical, Integer range, Integer page, Integer position);
// A scroll bar that stays visible can still be disabled (nothing to scroll).
void EnableScrollBar(TWindow* window, bool vertical, bool enabled);
bool ScrollBarEnabled(const TWindow* window, bool vertical);
void SetVisible(TWindow* window, bool visible);
void SetEnabled(TWindow* window, bool enabled);
void SetText(TWindow* window, const String& text);
// The native widget's text, or false when the window keeps none.
bool GetText(TWindow* window, String& text);
void SetCursor(TWindow* window, TCursor cursor);
void SetZOrder(TWindow* window, bool top);
// Moves the window just above (in paint order) the sibling.
void StackUnder(TWindow* window, TWindow* sibling);
void SetAppearance(TWindow* window, TFont* font, TColor color);
void Invalidate(TWindow* window, const TRect* clientRect);
void Update(TWindow* window);
void SetFocus(TWindow* window);
bool HasFocus(TWindow* window);
void Activate(TWindow* window);
bool IsActive(TWindow* window);
// Paints the window and its children into dc at (x, y).
void PaintTo(TWindow* window, HDC dc, Integer x, Integer y);
// Modal state of a top-level window (blocks input to the other windows).
void SetModal(TWindow* window, bool modal);
void SetOpacity(TWindow* window, Byte alpha);
// The main menu bar of a form window (nullptr removes it).
void SetMenuBar(TWindow* window, TMainMenu* menu);
void MenuBarChanged(TWindow* window);
// Opens the first menu of the window's menu bar (F10); false without one.
bool ActivateMenuBar(TWindow* window);
// Shows a popup menu at a screen point until the user picks an item or
// dismisses it; returns the item picked.
// Minimizes (SIZE_MINIMIZED) or restores a top-level window on the window system.
void SetShowState(TWindow* window, Integer state);
TMenuItem* TrackPopupMenu(TPopupMenu* menu, Integer x, Integer y);
// Renders the popup menu of parent's sub-items as it would open (with the
// item at selectedIndex highlighted, -1 for none) into bitmap; returns the
// items' rectangles in the bitmap (tests, previews).
std::vector<TRect> RenderMenu(TMenu* menu, TMenuItem* parent, Integer selectedIndex,
                              TBitmap* bitmap);

// ---- Message loop ---------------------------------------------------------------------------
// Makes sure the widget set's application object exists.
void EnsureApplication();
// Handles all waiting events.
void ProcessMessages();
// Waits for at least one event and handles it.
void WaitAndHandleMessage();
// Wakes a waiting loop (after Terminate or a modal result).
void WakeUp();
// Closes open popup menus (the application is ending).
void CloseMenus();
// True when no person can answer (offscreen platform or tests).
bool IsHeadless();
String ExecutablePath();
Integer ScreenWidth();
Integer ScreenHeight();
TRect WorkArea();
std::vector<String> FontFamilies();
void SetGlobalCursor(TCursor cursor);
// A real message box (interactive sessions only); returns an ID_ value.
Integer ShowMessageBox(const String& text, const String& caption, Cardinal flags);
// A button of a message box: its caption ("&Yes") and the value returned
// when it is pressed.
struct TBoxButton {
  String Caption;
  Integer Result;
};
// A real message box with the buttons given, in that order; icon is an
// MB_ICON* value or 0. Returns the pressed button's Result, or closeResult
// when the box is closed without a button.
Integer ShowButtonBox(const String& text, const String& caption, Cardinal icon,
                      const std::vector<TBoxButton>& buttons, std::size_t defaultButton,
                      Integer closeResult);
// Runs the event loop until done() is true; false when timeoutMs passed
// first (negative: no limit).
bool RunLoopUntil(const std::function<bool()>& done, Integer timeoutMs);

}  // namespace ws

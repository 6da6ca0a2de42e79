// The window-system services that the platform's code calls by handle:
// messages, capture, cursor confinement, coordinates, regions, device
// contexts, timers and window styles. The widget set implements them on Qt.
#pragma once

#include <vector>

#include "platform/ui/Controls.h"

// ---- Window styles ---------------------------------------------------------------------
enum : Cardinal {
  WS_OVERLAPPED = 0x00000000,
  WS_POPUP = 0x80000000,
  WS_CHILD = 0x40000000,
  WS_MINIMIZE = 0x20000000,
  WS_VISIBLE = 0x10000000,
  WS_DISABLED = 0x08000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_CLIPCHILDREN = 0x02000000,
  WS_MAXIMIZE = 0x01000000,
  WS_CAPTION = 0x00C00000,
  WS_BORDER = 0x00800000,
  WS_DLGFRAME = 0x00400000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_SYSMENU = 0x00080000,
  WS_THICKFRAME = 0x00040000,
  WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000,
  WS_MINIMIZEBOX = 0x00020000,
  WS_MAXIMIZEBOX = 0x00010000,
};
enum : Cardinal {
  WS_EX_DLGMODALFRAME = 0x00000001,
  WS_EX_TOPMOST = 0x00000008,
  WS_EX_TRANSPARENT = 0x00000020,
  WS_EX_TOOLWINDOW = 0x00000080,
  WS_EX_WINDOWEDGE = 0x00000100,
  WS_EX_CLIENTEDGE = 0x00000200,
  WS_EX_CONTEXTHELP = 0x00000400,
  WS_EX_RIGHT = 0x00001000,
  WS_EX_RTLREADING = 0x00002000,
  WS_EX_LEFTSCROLLBAR = 0x00004000,
  WS_EX_CONTROLPARENT = 0x00010000,
  WS_EX_STATICEDGE = 0x00020000,
  WS_EX_APPWINDOW = 0x00040000,
  WS_EX_LAYERED = 0x00080000,
  WS_EX_NOINHERITLAYOUT = 0x00100000,
  WS_EX_LAYOUTRTL = 0x00400000,
  WS_EX_NOACTIVATE = 0x08000000,
};
enum : Cardinal { CS_DBLCLKS = 0x0008, CS_SAVEBITS = 0x0800 };
enum : Integer { GWL_EXSTYLE = -20, GWL_STYLE = -16 };
enum : Cardinal {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOREDRAW = 0x0008,
  SWP_NOACTIVATE = 0x0010,
  SWP_FRAMECHANGED = 0x0020,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
};
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
enum : Integer {
  SW_HIDE = 0,
  SW_SHOWNORMAL = 1,
  SW_SHOWMINIMIZED = 2,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOWNOACTIVATE = 4,
  SW_SHOW = 5,
  SW_SHOWNA = 8,
  SW_RESTORE = 9
};

// ---- Message boxes --------------------------------------------------------------------
enum : Cardinal {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_ABORTRETRYIGNORE = 0x0002,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_RETRYCANCEL = 0x0005,
  MB_ICONHAND = 0x0010,
  MB_ICONSTOP = 0x0010,
  MB_ICONERROR = 0x0010,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONWARNING = 0x0030,
  MB_ICONASTERISK = 0x0040,
  MB_ICONINFORMATION = 0x0040,
  MB_DEFBUTTON2 = 0x0100,
  MB_DEFBUTTON3 = 0x0200,
};
enum : Integer {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7
};

// ---- Messages ----------------------------------------------------------------------------
// Delivers a message to the window's procedure now and returns its result;
// 0 for a handle that is gone.
LRESULT SendMessage(HWND window, Cardinal msg, WPARAM wParam, LPARAM lParam);
// Queues a message; it is dropped when the window is gone by the time the
// queue reaches it. False for a handle that is already gone.
bool PostMessage(HWND window, Cardinal msg, WPARAM wParam, LPARAM lParam);
// A window without a widget that only receives messages (timers, posted
// work); free it with DeallocateHWnd.
HWND AllocateHWnd(TWndMethod method);
void DeallocateHWnd(HWND window);
bool IsWindow(HWND window);
bool IsWindowVisible(HWND window);
bool IsWindowEnabled(HWND window);
bool EnableWindow(HWND window, bool enable);
HWND GetParent(HWND window);
// Makes a window the child window of another (0: a top-level window again)
// without changing any control's Parent. Returns the previous parent.
HWND SetParent(HWND child, HWND newParent);
bool ShowWindow(HWND window, Integer cmd);
bool SetWindowPos(HWND window, HWND insertAfter, Integer x, Integer y, Integer cx, Integer cy,
                  Cardinal flags);
bool MoveWindow(HWND window, Integer x, Integer y, Integer cx, Integer cy, bool repaint);
// While one is alive, the windows that controls move or size keep their
// old place on the screen; when the outermost ends, each is placed once at
// its last bounds in one pass, and their parents repaint once (the
// platform's deferred window positioning). Controls see their new bounds
// at once.
class TWindowPosBatch {
 public:
  TWindowPosBatch();
  ~TWindowPosBatch();
  TWindowPosBatch(const TWindowPosBatch&) = delete;
  TWindowPosBatch& operator=(const TWindowPosBatch&) = delete;
};
Integer GetWindowLong(HWND window, Integer index);
Integer SetWindowLong(HWND window, Integer index, Integer value);
bool GetWindowRect(HWND window, TRect& r);  // screen coordinates
bool GetClientRect(HWND window, TRect& r);  // (0, 0, width, height)
bool ClientToScreen(HWND window, TPoint& p);
bool ScreenToClient(HWND window, TPoint& p);
// Maps points between two windows' client coordinates (0: the screen).
void MapWindowPoints(HWND from, HWND to, TPoint* points, int count);
HWND WindowFromPoint(TPoint screenPos);
HWND GetFocus();
HWND SetFocus(HWND window);
HWND GetActiveWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND window);
bool InvalidateRect(HWND window, const TRect* r, bool erase);
bool UpdateWindow(HWND window);
// Paints the window and every child window again at once.
bool RedrawWindow(HWND window);
// Freezes (false) and unfreezes (true) the painting of a window.
void SetRedraw(HWND window, bool redraw);
// Right-to-left layout: client X grows to the left.
bool IsWindowMirrored(HWND window);

// ---- Mouse and keyboard -------------------------------------------------------------------
HWND SetCapture(HWND window);
HWND GetCapture();
bool ReleaseCapture();
// Confines the cursor to a screen rectangle (nullptr: free). Where the
// windowing system cannot hold the cursor, mouse positions are clamped.
bool ClipCursor(const TRect* r);
bool GetClipCursor(TRect& r);
bool GetCursorPos(TPoint& p);
bool SetCursorPos(Integer x, Integer y);
// The state of a virtual key: high bit set while down.
SmallInt GetKeyState(Integer virtKey);
Integer GetSystemMetricsDragWidth();
Integer GetDoubleClickTime();

// ---- Regions ----------------------------------------------------------------------------------
struct TRegionData;
using HRGN = TRegionData*;
enum : Integer { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
HRGN CreateRectRgn(Integer x1, Integer y1, Integer x2, Integer y2);
HRGN CreateEllipticRgn(Integer x1, Integer y1, Integer x2, Integer y2);
HRGN CreateRoundRectRgn(Integer x1, Integer y1, Integer x2, Integer y2, Integer w, Integer h);
HRGN CreatePolygonRgn(const std::vector<TPoint>& points);
Integer CombineRgn(HRGN dest, HRGN src1, HRGN src2, Integer mode);
bool PtInRegion(HRGN rgn, Integer x, Integer y);
bool GetRgnBox(HRGN rgn, TRect& r);
void DeleteObject(HRGN rgn);
// Gives the window the shape of the region (the window takes ownership;
// nullptr removes the shape).
Integer SetWindowRgn(HWND window, HRGN rgn, bool redraw);

// ---- Device contexts ---------------------------------------------------------------------------
// The window's device context outside painting: drawings land on the
// window's overlay; not-xor drawings toggle (drawn twice they vanish).
HDC GetDC(HWND window);
// The same for the whole window including its non-client area.
HDC GetWindowDC(HWND window);
Integer ReleaseDC(HWND window, HDC dc);
// Removes everything drawn on the window's overlay.
void ClearOverlay(HWND window);
// Number of shapes on the window's overlay (0 when all toggled away).
Integer OverlayShapeCount(HWND window);
Integer SaveDC(HDC dc);
bool RestoreDC(HDC dc, Integer saved);
// Moves the drawing origin by (dx, dy) (the origin of graphic children).
void OffsetDCOrigin(HDC dc, Integer dx, Integer dy);
TPoint GetDCOrigin(HDC dc);
Integer IntersectClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b);
Integer ExcludeClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b);
TRect GetClipBox(HDC dc);
// Fills a rectangle of the device context with a colour.
void FillRectDC(HDC dc, const TRect& r, TColor color);

// ---- Timers
// --------------------------------------------------------------------------------------- WM_TIMER
// with WParam = id every interval milliseconds.
Cardinal SetTimer(HWND window, Cardinal id, Cardinal interval);
bool KillTimer(HWND window, Cardinal id);

// ---- Non-client metrics -------------------------------------------------------------------------
// Border, caption and scroll bar sizes for a style (the desktop's classic
// metrics: sizeable frame 4, dialog frame 3, caption 19, menu bar 19).
TRect GetNonClientInsets(Cardinal style, Cardinal exStyle, bool hasMenu);
enum : Integer {
  SM_CYCAPTION = 19,
  SM_CYSMCAPTION = 15,
  SM_CYMENU = 19,
  SM_CXVSCROLL = 16,
  SM_CYHSCROLL = 16
};

// Messages that run the widget set's own default handling (what happens
// to a message that no control handler consumed).
LRESULT DefWindowProc(HWND window, TMessage& message);

void MessageBeep(Cardinal type = 0);

// Window messages: TMessage, the window message numbers the product relies
// on (they keep the values of the desktop platform), the control
// notifications (CM_...) of this layer, key codes and the small helpers that
// pack and unpack message parameters.
#pragma once

#include <cstdint>

#include "platform/rtl/Types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
// A window handle: a number that names one window for as long as it lives
// and is never given to another window afterwards.
using HWND = std::uintptr_t;
// A device context: an opaque drawing target handed out by the widget set.
struct TDeviceContext;
using HDC = TDeviceContext*;

struct TMessage {
  Cardinal Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

inline Word LoWord(std::uintptr_t v) {
  return static_cast<Word>(v & 0xFFFF);
}
inline Word HiWord(std::uintptr_t v) {
  return static_cast<Word>((v >> 16) & 0xFFFF);
}
inline LPARAM MakeLParam(Integer lo, Integer hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(lo) & 0xFFFF) |
                             ((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16));
}
inline LPARAM PointToLParam(TPoint p) {
  return MakeLParam(p.X, p.Y);
}
// Signed coordinates packed in the low and high words of a parameter.
inline TPoint LParamToPoint(LPARAM lp) {
  return {static_cast<SmallInt>(LoWord(static_cast<std::uintptr_t>(lp))),
          static_cast<SmallInt>(HiWord(static_cast<std::uintptr_t>(lp)))};
}
template <class T>
T* LParamToPtr(LPARAM lp) {
  return reinterpret_cast<T*>(lp);
}
template <class T>
LPARAM PtrToLParam(T* p) {
  return reinterpret_cast<LPARAM>(p);
}

// ---- Window messages --------------------------------------------------------
enum : Cardinal {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETREDRAW = 0x000B,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_CANCELMODE = 0x001F,
  WM_SETCURSOR = 0x0020,
  WM_MOUSEACTIVATE = 0x0021,
  WM_GETMINMAXINFO = 0x0024,
  WM_WINDOWPOSCHANGING = 0x0046,
  WM_WINDOWPOSCHANGED = 0x0047,
  WM_CONTEXTMENU = 0x007B,
  WM_NCCALCSIZE = 0x0083,
  WM_NCHITTEST = 0x0084,
  WM_NCPAINT = 0x0085,
  WM_NCACTIVATE = 0x0086,
  WM_GETDLGCODE = 0x0087,
  WM_NCMOUSEMOVE = 0x00A0,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_NCLBUTTONUP = 0x00A2,
  WM_NCLBUTTONDBLCLK = 0x00A3,
  WM_NCRBUTTONDOWN = 0x00A4,
  WM_NCRBUTTONUP = 0x00A5,
  WM_NCRBUTTONDBLCLK = 0x00A6,
  WM_NCMBUTTONDOWN = 0x00A7,
  WM_NCMBUTTONUP = 0x00A8,
  WM_NCMBUTTONDBLCLK = 0x00A9,
  WM_NCXBUTTONDOWN = 0x00AB,
  WM_NCXBUTTONUP = 0x00AC,
  WM_NCXBUTTONDBLCLK = 0x00AD,
  WM_KEYFIRST = 0x0100,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_DEADCHAR = 0x0103,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_SYSDEADCHAR = 0x0107,
  WM_KEYLAST = 0x0109,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_INITMENUPOPUP = 0x0117,
  WM_MENUSELECT = 0x011F,
  WM_ENTERIDLE = 0x0121,
  WM_MOUSEFIRST = 0x0200,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSELAST = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
  WM_SIZING = 0x0214,
  WM_CAPTURECHANGED = 0x0215,
  WM_MOVING = 0x0216,
  WM_ENTERSIZEMOVE = 0x0231,
  WM_EXITSIZEMOVE = 0x0232,
  WM_MOUSEHOVER = 0x02A1,
  WM_MOUSELEAVE = 0x02A3,
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_CLEAR = 0x0303,
  WM_UNDO = 0x0304,
  WM_USER = 0x0400,
  WM_APP = 0x8000,
};

// ---- Control notifications of this layer -------------------------------------
enum : Cardinal {
  CM_BASE = 0xB000,
  CM_ACTIVATE = CM_BASE + 0,  // a form became the active form
  CM_DEACTIVATE,
  CM_GOTFOCUS,
  CM_LOSTFOCUS,
  CM_CANCELMODE,  // LParam: the control that takes over
  CM_DIALOGKEY,   // WParam: key; Result 1 when used
  CM_DIALOGCHAR,
  CM_FOCUSCHANGED,  // LParam: the newly focused control
  CM_PARENTFONTCHANGED,
  CM_PARENTCOLORCHANGED,
  CM_HITTEST,  // LParam: client point; Result nonzero = hit
  CM_VISIBLECHANGED,
  CM_ENABLEDCHANGED,
  CM_COLORCHANGED,
  CM_FONTCHANGED,
  CM_CURSORCHANGED,
  CM_TEXTCHANGED,
  CM_MOUSEENTER,
  CM_MOUSELEAVE,
  CM_MENUCHANGED,
  CM_APPKEYDOWN,
  CM_BUTTONPRESSED,
  CM_SHOWINGCHANGED,
  CM_ENTER,
  CM_EXIT,
  CM_DESIGNHITTEST,  // WParam: key flags, LParam: client point
  CM_ICONCHANGED,
  CM_WANTSPECIALKEY,
  CM_RELEASE,
  CM_SHOWHINTCHANGED,
  CM_PARENTSHOWHINTCHANGED,
  CM_TABSTOPCHANGED,
  CM_CONTROLLISTCHANGE,  // WParam: control, LParam: inserting
  CM_CHILDKEY,
  CM_DRAG,  // WParam: TDragMessage, LParam: TDragRec*
  CM_HINTSHOW,
  CM_RECREATEWND,
  CM_INVALIDATE,
  CM_CONTROLCHANGE,  // WParam: control, LParam: inserting
  CM_CHANGED,
  CM_BORDERCHANGED,
  CM_BIDIMODECHANGED,
  CM_PARENTBIDIMODECHANGED,
  CM_ALLCHILDRENFLIPPED,
  CM_ACTIONUPDATE,   // LParam: TBasicAction*
  CM_ACTIONEXECUTE,  // LParam: TBasicAction*
  CM_MOUSEWHEEL,
  CM_ISSHORTCUT,
  CM_POPUPHWNDDESTROY,
  CM_SHOWINGHINT,
  CM_PAINTOVER,  // a designed native window painted itself; WParam: HDC of its client area
};

// Notifications that a control reflects to itself (native control events).
enum : Cardinal {
  CN_BASE = 0xBC00,
  CN_COMMAND = CN_BASE + WM_COMMAND,
  CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
  CN_KEYUP = CN_BASE + WM_KEYUP,
  CN_CHAR = CN_BASE + WM_CHAR,
  CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
  CN_SYSCHAR = CN_BASE + WM_SYSCHAR,
};

// Non-client hit test results.
enum : Integer {
  HTERROR = -2,
  HTTRANSPARENT = -1,
  HTNOWHERE = 0,
  HTCLIENT = 1,
  HTCAPTION = 2,
  HTSYSMENU = 3,
  HTGROWBOX = 4,
  HTMENU = 5,
  HTHSCROLL = 6,
  HTVSCROLL = 7,
  HTMINBUTTON = 8,
  HTMAXBUTTON = 9,
  HTLEFT = 10,
  HTRIGHT = 11,
  HTTOP = 12,
  HTTOPLEFT = 13,
  HTTOPRIGHT = 14,
  HTBOTTOM = 15,
  HTBOTTOMLEFT = 16,
  HTBOTTOMRIGHT = 17,
  HTBORDER = 18,
  HTCLOSE = 20,
};

// Key state flags of mouse messages.
enum : WPARAM {
  MK_LBUTTON = 0x01,
  MK_RBUTTON = 0x02,
  MK_SHIFT = 0x04,
  MK_CONTROL = 0x08,
  MK_MBUTTON = 0x10
};
// Answers to WM_MOUSEACTIVATE.
enum : LRESULT {
  MA_ACTIVATE = 1,
  MA_ACTIVATEANDEAT = 2,
  MA_NOACTIVATE = 3,
  MA_NOACTIVATEANDEAT = 4
};
// WParam of WM_ACTIVATE.
enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// Bit of a key message's LParam: the Alt key was down.
constexpr LPARAM KF_ALTDOWN_LPARAM = 0x20000000;
// WM_GETDLGCODE answers.
enum : LRESULT {
  DLGC_WANTARROWS = 1,
  DLGC_WANTTAB = 2,
  DLGC_WANTALLKEYS = 4,
  DLGC_WANTCHARS = 0x80
};
// WM_SIZING edges.
enum : WPARAM {
  WMSZ_LEFT = 1,
  WMSZ_RIGHT,
  WMSZ_TOP,
  WMSZ_TOPLEFT,
  WMSZ_TOPRIGHT,
  WMSZ_BOTTOM,
  WMSZ_BOTTOMLEFT,
  WMSZ_BOTTOMRIGHT
};
// WM_SIZE kinds.
enum : WPARAM { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// ---- Virtual key codes ------------------------------------------------------
enum : Word {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_CANCEL = 0x03,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SELECT = 0x29,
  VK_PRINT = 0x2A,
  VK_EXECUTE = 0x2B,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
  VK_LWIN = 0x5B,
  VK_RWIN = 0x5C,
  VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
  VK_F24 = 0x87,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0,
  VK_RSHIFT = 0xA1,
  VK_LCONTROL = 0xA2,
  VK_RCONTROL = 0xA3,
  VK_LMENU = 0xA4,
  VK_RMENU = 0xA5,
};

// ---- Typed views of common messages ---------------------------------------------
struct TWMMouse {
  explicit TWMMouse(TMessage& m) : M(m) {}
  WPARAM Keys() const { return M.WParam; }
  TPoint Pos() const { return LParamToPoint(M.LParam); }
  Integer XPos() const { return Pos().X; }
  Integer YPos() const { return Pos().Y; }
  TMessage& M;
};

struct TWMKey {
  explicit TWMKey(TMessage& m) : M(m) {}
  Word CharCode() const { return static_cast<Word>(M.WParam); }
  void SetCharCode(Word c) { M.WParam = c; }
  LPARAM KeyData() const { return M.LParam; }
  TMessage& M;
};

// Help commands (Application->HelpCommand).
enum : Word {
  HELP_CONTEXT = 0x0001,
  HELP_QUIT = 0x0002,
  HELP_CONTENTS = 0x0003,
  HELP_COMMAND = 0x0102
};

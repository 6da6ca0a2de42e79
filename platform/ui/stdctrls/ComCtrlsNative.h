// What the Win32-page controls ask of their Qt side (qt/stdctrls): the
// native widget classes they name in CreateParams, the push of a control's
// state into its widget, and drawing in the native style on a device
// context. No Qt type appears here.
#pragma once

#include <vector>

#include "platform/ui/Controls.h"

class TCustomImageList;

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

}  // namespace comctrls_native

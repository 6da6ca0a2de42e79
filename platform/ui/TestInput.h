// Input as a person would give it: real mouse and key events of the
// widget set, delivered to a control's window (tests and the demo's
// self-check drive controls with these, without a display).
#pragma once

#include <functional>

#include "platform/ui/Controls.h"

namespace TestInput {
// Client coordinates of the control (a graphic control's parent gets the
// event at the matching point).
void MouseDown(TControl* control, TMouseButton button, TPoint pos, TShiftState shift = {});
void MouseUp(TControl* control, TMouseButton button, TPoint pos, TShiftState shift = {});
void MouseMove(TControl* control, TPoint pos, TShiftState shift = {});
void DoubleClick(TControl* control, TMouseButton button, TPoint pos);
void Click(TControl* control, TPoint pos);
// The same input entering where the window system's does, at the control's
// top-level window (the point is still in the control's client
// coordinates): the widget under the point receives a press, and its moves
// and release follow the widget set's rules for a pressed window (a mouse
// grab, a hidden or freed pressed window).
void WindowMouseDown(TControl* control, TMouseButton button, TPoint pos, TShiftState shift = {});
void WindowMouseMove(TControl* control, TPoint pos, TShiftState shift = {});
void WindowMouseUp(TControl* control, TMouseButton button, TPoint pos, TShiftState shift = {});
// A key press (and release) at the focused window of the control's form,
// or at the control's window itself.
void KeyDown(TWinControl* control, Word key, TShiftState shift = {}, char16_t ch = 0);
void KeyUp(TWinControl* control, Word key, TShiftState shift = {});
void KeyPress(TWinControl* control, Word key, TShiftState shift = {}, char16_t ch = 0);
// Types text (one key press per character).
void Type(TWinControl* control, const String& text);
// Processes pending events of the widget set.
void Flush();
// Runs the message loop until done() holds; false after timeoutMs.
bool RunUntil(const std::function<bool()>& done, Integer timeoutMs);
}  // namespace TestInput

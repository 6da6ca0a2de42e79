/*
 * Drives widgets with synthetic mouse and keyboard input for tests. The mouse helpers turn a
 * control and a point in its client coordinates into the widget of its window. They either send Qt
 * mouse events straight to that widget or feed them through Qt's window-system entry at the
 * top-level window. Both paths share one record of held buttons, gButtons, so presses and releases
 * must pair up. The key helpers map virtual key codes to Qt keys and send press and release events
 * to the control's widget. Flush and RunUntil let posted events and timers run between steps.
 */
#include "platform/ui/TestInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/ui/qt/QtInternal.h"

// Qt's entry for mouse input of the window system (exported for tests).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace {

// A graphic control (not a TWinControl) has no window of its own: the point is shifted by its Left
// and Top into its parent's client area, and the parent's widget is used. For example, a label at
// (10, 20) hit at (3, 4) becomes (13, 24). HandleNeeded creates the window first; nullptr comes
// back when there is no window or widget.
QWidget* WidgetOf(TControl* c, QPoint& local, TPoint pos) {
  TWinControl* w = dynamic_cast<TWinControl*>(c);
  TPoint p = pos;
  if (!w) {
    w = c->Parent();
    p = {pos.X + c->Left(), pos.Y + c->Top()};
  }
  if (!w) return nullptr;
  w->HandleNeeded();
  ws::TWindow* win = w->Window();
  if (!win || !win->Widget) return nullptr;
  local = ws::ClientToWidget(win, p);
  return win->Widget;
}

Qt::MouseButton QtButton(TMouseButton b) {
  switch (b) {
    case mbRight:
      return Qt::RightButton;
    case mbMiddle:
      return Qt::MiddleButton;
    default:
      return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers Mods(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (s.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// Buttons held across calls; they are the buttons argument of every synthetic mouse event, so a
// move after MouseDown reports the pressed button.
Qt::MouseButtons gButtons;

void SendMouse(TControl* c, QEvent::Type type, TMouseButton b, TPoint pos, TShiftState s) {
  QPoint local;
  QWidget* widget = WidgetOf(c, local, pos);
  if (!widget) return;
  QPointF global = widget->mapToGlobal(QPointF(local));
  // A move carries no button of its own. A double click adds its button to the held set, as a
  // press does, and the next release clears it.
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : QtButton(b);
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) gButtons |= button;
  if (type == QEvent::MouseButtonRelease) gButtons &= ~Qt::MouseButtons(button);
  QMouseEvent e(type, QPointF(local), global, button, gButtons, Mods(s));
  QApplication::sendEvent(widget, &e);
}

// Mouse input entering at the top-level window, as the window system's
// events do: Qt finds the widget under the point and sends the moves and
// the release of a press to the pressed widget (or to a mouse grabber).
// Presses are spaced wider than a double click apart.
void SendMouseToWindow(TControl* c, QEvent::Type type, TMouseButton b, TPoint pos, TShiftState s) {
  static int timestamp = 0;
  QPoint local;
  QWidget* widget = WidgetOf(c, local, pos);
  if (!widget) return;
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QPointF global = widget->mapToGlobal(QPointF(local));
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : QtButton(b);
  if (type == QEvent::MouseButtonPress) gButtons |= button;
  if (type == QEvent::MouseButtonRelease) gButtons &= ~Qt::MouseButtons(button);
  // Each press advances the clock by 10000 ms, so no two presses fall within the double-click
  // time. Every other event advances it by 10 ms, so the timestamps keep increasing.
  timestamp += type == QEvent::MouseButtonPress ? 10000 : 10;
  // The point is given relative to the top-level window, as window-system input is.
  qt_handleMouseEvent(window, window->mapFromGlobal(global), global, gButtons, button, type,
                      Mods(s), timestamp);
}

int QtKey(Word vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_UP:
      return Qt::Key_Up;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_END:
      return Qt::Key_End;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_SHIFT:
      return Qt::Key_Shift;
    case VK_CONTROL:
      return Qt::Key_Control;
    case VK_MENU:
      return Qt::Key_Alt;
    default:
      return Qt::Key_unknown;
  }
}

// Creates the window if needed; nullptr when the control still has no window.
QWidget* KeyTarget(TWinControl* c) {
  c->HandleNeeded();
  ws::TWindow* w = c->Window();
  return w ? w->Widget.data() : nullptr;
}

}  // namespace

namespace TestInput {

void MouseDown(TControl* c, TMouseButton b, TPoint pos, TShiftState s) {
  SendMouse(c, QEvent::MouseButtonPress, b, pos, s);
}
void MouseUp(TControl* c, TMouseButton b, TPoint pos, TShiftState s) {
  SendMouse(c, QEvent::MouseButtonRelease, b, pos, s);
}
void MouseMove(TControl* c, TPoint pos, TShiftState s) {
  // The mbLeft argument has no effect: SendMouse turns a move's button into Qt::NoButton.
  SendMouse(c, QEvent::MouseMove, mbLeft, pos, s);
}
// Press, release, double click, release: the sequence Qt receives for a real double click. The
// double-click event re-adds the button to gButtons, and the last release clears it.
void DoubleClick(TControl* c, TMouseButton b, TPoint pos) {
  SendMouse(c, QEvent::MouseButtonPress, b, pos, {});
  SendMouse(c, QEvent::MouseButtonRelease, b, pos, {});
  SendMouse(c, QEvent::MouseButtonDblClick, b, pos, {});
  SendMouse(c, QEvent::MouseButtonRelease, b, pos, {});
}
void WindowMouseDown(TControl* c, TMouseButton b, TPoint pos, TShiftState s) {
  SendMouseToWindow(c, QEvent::MouseButtonPress, b, pos, s);
}
void WindowMouseUp(TControl* c, TMouseButton b, TPoint pos, TShiftState s) {
  SendMouseToWindow(c, QEvent::MouseButtonRelease, b, pos, s);
}
void WindowMouseMove(TControl* c, TPoint pos, TShiftState s) {
  SendMouseToWindow(c, QEvent::MouseMove, mbLeft, pos, s);
}
void Click(TControl* c, TPoint pos) {
  MouseDown(c, mbLeft, pos);
  MouseUp(c, mbLeft, pos);
}

void KeyDown(TWinControl* c, Word key, TShiftState s, char16_t ch) {
  QWidget* w = KeyTarget(c);
  if (!w) return;
  // A ch of zero sends no text, as for keys that type nothing.
  QString text = ch ? QString(QChar(ch)) : QString();
  QKeyEvent e(QEvent::KeyPress, QtKey(key), Mods(s), text);
  QApplication::sendEvent(w, &e);
}

void KeyUp(TWinControl* c, Word key, TShiftState s) {
  QWidget* w = KeyTarget(c);
  if (!w) return;
  QKeyEvent e(QEvent::KeyRelease, QtKey(key), Mods(s));
  QApplication::sendEvent(w, &e);
}

void KeyPress(TWinControl* c, Word key, TShiftState s, char16_t ch) {
  KeyDown(c, key, s, ch);
  KeyUp(c, key, s);
}

// Only ASCII letters, digits and space get a virtual key. Any other character is sent with key 0
// (Qt::Key_unknown) but still carries its text. Lower case maps to the upper-case key without
// Shift, and capitals add Shift: "a" sends 'A' with text "a", while "A" sends 'A' with Shift and
// text "A".
void Type(TWinControl* c, const String& text) {
  for (char ch : text) {
    Word vk = 0;
    if (ch >= 'a' && ch <= 'z')
      vk = static_cast<Word>(ch - 'a' + 'A');
    else if (ch >= 'A' && ch <= 'Z')
      vk = static_cast<Word>(ch);
    else if (ch >= '0' && ch <= '9')
      vk = static_cast<Word>(ch);
    else if (ch == ' ')
      vk = VK_SPACE;
    KeyPress(c, vk, (ch >= 'A' && ch <= 'Z') ? TShiftState{ssShift} : TShiftState{},
             static_cast<char16_t>(ch));
  }
}

// Posted events (as PostMessage makes) are delivered first, then pending events are processed
// once, without waiting for more.
void Flush() {
  ws::EnsureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

bool RunUntil(const std::function<bool()>& done, Integer timeoutMs) {
  return ws::RunLoopUntil(done, timeoutMs);
}

}  // namespace TestInput

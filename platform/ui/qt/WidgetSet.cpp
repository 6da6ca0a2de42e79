// The widget set on Qt: window handles, the translation of Qt events into
// messages, default message handling, the message loop, posted messages,
// timers, capture, cursor confinement, regions and the window services of
// WinApi.h.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "platform/ui/qt/QtInternal.h"

namespace {

// Process-lifetime tables are never destroyed: windows may still be freed
// while static objects are torn down at exit.
std::unordered_map<HWND, ws::TWindow*>& Table() {
  // A handle's presence in this table is what every Lookup-based check treats as the window being
  // alive.
  static auto* t = new std::unordered_map<HWND, ws::TWindow*>;
  return *t;
}
// Handles are handed out in increasing order from this value and are not reused, so a larger
// handle means a newer window; WindowFromPoint relies on that.
HWND gNextHandle = 0x1000;
// The window that receives every mouse message while set, or 0.
HWND gCapture = 0;
// Qt sends the moves and the release of a press to the pressed widget only
// while that widget stays visible; once it is hidden (a designer hides a
// dragged control behind its drag image) Qt drops them. So the capture
// window also holds Qt's mouse grab, which Qt honours whatever was pressed.
QPointer<QWidget> gCaptureGrab;

// The grab is released only while this widget still holds Qt's grab, so a grab taken by another
// widget meanwhile is left alone.
void ReleaseCaptureGrab() {
  if (gCaptureGrab && QWidget::mouseGrabber() == gCaptureGrab) gCaptureGrab->releaseMouse();
  gCaptureGrab = nullptr;
}

// A missing or hidden widget takes no grab; capture then works through gCapture alone.
void GrabForCapture(HWND window) {
  ReleaseCaptureGrab();
  ws::TWindow* w = ws::Lookup(window);
  QWidget* widget = w ? w->Widget.data() : nullptr;
  if (!widget || !widget->isVisible()) return;
  widget->grabMouse();
  gCaptureGrab = widget;
}

// The cursor confinement set by ClipCursor, in screen coordinates, with Right and Bottom exclusive
// (Clamp stops one short of them).
bool gHasClip = false;
TRect gClip;
TPoint gCursorPos;  // the last known (clamped) cursor position
// Whether gCursorPos holds a real position; headless GetCursorPos falls back to (0, 0) until it
// does.
bool gCursorKnown = false;
// Keys held down, by virtual key code.
bool gKeyDown[256] = {};
// The override cursor set with SetGlobalCursor; crDefault means none is installed. While another
// value is set, HandleMouse leaves per-control cursors alone.
TCursor gGlobalCursor = crDefault;

// A non-client drag (moving or sizing a window by its frame) that the
// window system does not run for us.
struct NCDrag {
  // 0 when no drag runs; HandleMouse routes every mouse event to the drag while it is set.
  HWND Window = 0;
  // The hit-test code that started the drag (caption, edge or corner).
  Integer Hit = 0;
  // The screen point of the press; NCDragMove measures the total displacement from here.
  TPoint Start;
  // The control's bounds at the press; each move starts again from these, so movements do not
  // accumulate rounding.
  TRect StartRect;
};
NCDrag gNCDrag;

// Messages of the Qt event being translated: their default handling runs
// Qt's own processing of that event.
struct Frame {
  // Cleared when the window is freed while its message is being handled, so DefWindowProc cannot
  // match a freed record.
  ws::TWindow* Window;
  TMessage* Message;
  // Set by DefWindowProc when it is called with this very message.
  bool DefaultRequested = false;
};
// A stack: nested Qt events push and pop in order, and DefWindowProc searches it from the top.
std::vector<Frame> gFrames;

// A posted message carried as a Qt event to the dispatcher object until the event loop delivers
// it.
class KxPostEvent : public QEvent {
 public:
  static QEvent::Type TypeId() {
    // Registered once, on first use; every posted message shares this event type.
    static int t = QEvent::registerEventType();
    return static_cast<QEvent::Type>(t);
  }
  KxPostEvent(HWND h, Cardinal msg, WPARAM wp, LPARAM lp)
      : QEvent(TypeId()), Handle(h), Msg(msg), WParam(wp), LParam(lp) {}
  HWND Handle;
  Cardinal Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class KxDispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == KxPostEvent::TypeId()) {
      auto* p = static_cast<KxPostEvent*>(e);
      // A message posted to a window that is gone is dropped.
      if (ws::TWindow* w = ws::Lookup(p->Handle)) {
        TMessage m{p->Msg, p->WParam, p->LParam, 0};
        // Posted messages pass the application's message hook as a message loop would. The window
        // is looked up again afterwards because the hook may have freed it.
        if (!Application->ProcessMessageHook(m) && ws::Lookup(p->Handle)) ws::Deliver(w, m);
      }
      return true;
    }
    return QObject::event(e);
  }
};

KxDispatcher* Dispatcher() {
  // The one dispatcher; it also parents every window timer.
  static KxDispatcher* d = new KxDispatcher;
  return d;
}

struct TimerKey {
  HWND Handle;
  Cardinal Id;
  // Ordered by handle, then by id, so one window's timers are adjacent in the map.
  bool operator<(const TimerKey& o) const {
    return Handle != o.Handle ? Handle < o.Handle : Id < o.Id;
  }
};
std::map<TimerKey, QTimer*>& Timers() {
  static auto* t = new std::map<TimerKey, QTimer*>;
  return *t;
}

// Called when a window is freed. Timers are stopped at once and deleted later, since one may be
// firing right now.
void KillWindowTimers(HWND h) {
  auto& t = Timers();
  for (auto it = t.begin(); it != t.end();) {
    if (it->first.Handle == h) {
      it->second->stop();
      it->second->deleteLater();
      it = t.erase(it);
    } else {
      ++it;
    }
  }
}

// Cursors without a listed Qt shape, crDefault included, show the arrow.
Qt::CursorShape ToQtCursor(TCursor c) {
  switch (c) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Letters, digits and F1 to F24 map by offset: Qt::Key_C gives 'C' and Qt::Key_F3 gives VK_F1 + 2.
// Both Tab and Backtab give VK_TAB, and both Return and Enter give VK_RETURN. Unmapped keys give
// 0, which HandleKey treats as a key without a virtual key.
Word QtKeyToVK(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Pause:
      return VK_PAUSE;
    case Qt::Key_CapsLock:
      return VK_CAPITAL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Print:
      return VK_SNAPSHOT;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Help:
      return VK_HELP;
    case Qt::Key_Menu:
      return VK_APPS;
    case Qt::Key_NumLock:
      return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
      return VK_SCROLL;
    case Qt::Key_Asterisk:
      return VK_MULTIPLY;
    case Qt::Key_Plus:
      return VK_ADD;
    case Qt::Key_Minus:
      return 0xBD;
    case Qt::Key_Slash:
      return 0xBF;
    case Qt::Key_Period:
      return 0xBE;
    case Qt::Key_Comma:
      return 0xBC;
    case Qt::Key_Semicolon:
      return 0xBA;
    case Qt::Key_Equal:
      return 0xBB;
    default:
      return 0;
  }
}

// Only Shift and Control of the modifiers are included; Alt adds no bit here.
WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// Shift, Control and Alt are recorded from each event's modifiers, so GetKeyState answers as of
// that event.
void NoteModifiers(Qt::KeyboardModifiers mods) {
  gKeyDown[VK_SHIFT] = mods & Qt::ShiftModifier;
  gKeyDown[VK_CONTROL] = mods & Qt::ControlModifier;
  gKeyDown[VK_MENU] = mods & Qt::AltModifier;
}

// Clamps into Left..Right-1 and Top..Bottom-1. The max keeps an empty or inverted rectangle from
// giving std::clamp a reversed range. For example, with a clip of (0, 0, 100, 50), the point (150,
// -5) becomes (99, 0).
TPoint Clamp(TPoint p) {
  if (!gHasClip) return p;
  p.X = std::clamp(p.X, gClip.Left, std::max(gClip.Left, gClip.Right - 1));
  p.Y = std::clamp(p.Y, gClip.Top, std::max(gClip.Top, gClip.Bottom - 1));
  return p;
}

// The screen position of the widget's top-left corner, frame included; (0, 0) once the widget is
// gone.
TPoint WindowScreenOrigin(const ws::TWindow* w) {
  if (!w->Widget) return {0, 0};
  QPoint g = w->Widget->mapToGlobal(QPoint(0, 0));
  return {g.x(), g.y()};
}

}  // namespace

namespace {
// Widgets whose event handler is running, innermost last, pushed and popped by TEventScope.
std::vector<QWidget*>& ActiveWidgets() {
  static auto* v = new std::vector<QWidget*>;
  return *v;
}
// True when the widget or one of its children is handling an event now.
bool InEvent(QWidget* w) {
  for (QWidget* a : ActiveWidgets())
    if (a == w || w->isAncestorOf(a)) return true;
  return false;
}
}  // namespace

// ---- Colours and fonts
// ---------------------------------------------------------------------------
QColor ToQColor(TColor c) {
  // ColorToRGB resolves system colour values to plain RGB before the channels are split; alpha is
  // not carried.
  TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& c) {
  // The alpha channel of the Qt colour is dropped.
  return RGB(static_cast<Byte>(c.red()), static_cast<Byte>(c.green()), static_cast<Byte>(c.blue()));
}

// Fonts of form files name Windows families; they map to installed ones.
// Proportional text takes DejaVu Sans Condensed: its widths come close to
// those of MS Sans Serif, Tahoma and Arial, so that captions fit where the
// form's author placed them, and its heights are DejaVu Sans' (13 pixels for
// a height of -11, as the platform's MS Sans Serif).
QFont ToQFont(const TFont* f) {
  // Fonts need the font database, which only a running application has:
  // controls measure text while they are read, before any window exists.
  ws::EnsureApplication();
  // Only the families, size, style flags and fixed pitch are set; everything else keeps Qt's
  // defaults.
  QFont q;
  String name = f->GetName();
  QString own = QString::fromStdString(name);
  // The platform's families first, then fonts made with the same character
  // widths (Liberation for Arial, Times New Roman and Courier New), then
  // the closest fonts every machine here has.
  if (name == "Courier New" || name == "Courier" || name == "Fixedsys" || name == "Consolas")
    q.setFamilies({own, "Liberation Mono", "DejaVu Sans Mono", "monospace"});
  else if (name == "Times New Roman" || name == "Times")
    q.setFamilies({own, "Liberation Serif", "DejaVu Serif", "serif"});
  else if (name == "Arial" || name == "Helvetica")
    q.setFamilies({own, "Liberation Sans", "DejaVu Sans Condensed", "sans-serif"});
  else
    q.setFamilies({own, "DejaVu Sans Condensed", "DejaVu Sans", "sans-serif"});
  // A negative height is used as a pixel size. A positive one becomes h * 3 / 4 + 1 pixels: 12
  // gives 10 and 8 gives 7. A zero height keeps Qt's default size, and the max keeps every size at
  // least 1.
  Integer h = f->GetHeight();
  if (h < 0)
    q.setPixelSize(std::max(1, -h));
  else if (h > 0)
    q.setPixelSize(std::max(1, h * 3 / 4 + 1));
  q.setBold(f->GetStyle().Contains(fsBold));
  q.setItalic(f->GetStyle().Contains(fsItalic));
  q.setUnderline(f->GetStyle().Contains(fsUnderline));
  q.setStrikeOut(f->GetStyle().Contains(fsStrikeOut));
  // Fixed pitch is only ever switched on; every other pitch keeps Qt's default.
  if (f->GetPitch() == fpFixed) q.setFixedPitch(true);
  return q;
}

// ---- The window table
// -------------------------------------------------------------------------------
namespace ws {

// Null for handles that were never created or were already freed. Callers check again after any
// delivery that may free the window.
TWindow* Lookup(HWND handle) {
  auto it = Table().find(handle);
  return it == Table().end() ? nullptr : it->second;
}

TWindow* FromHandle(HWND handle) {
  return Lookup(handle);
}
HWND Handle(const TWindow* w) {
  return w ? w->Handle : 0;
}

TRect Insets(const TWindow* w) {
  // A control's own insets win; a window without a control takes them from its style, without a
  // menu.
  if (w->Control) return w->Control->NonClientInsets();
  return GetNonClientInsets(w->Style, w->ExStyle, false);
}

// A control's WindowProc handles the message; otherwise the message-only method does. With
// neither, the Result stands unchanged. Any exception goes to Application->HandleException, and
// the Result as it stood is returned.
LRESULT Deliver(TWindow* w, TMessage& m) {
  HWND h = w->Handle;
  try {
    if (w->Control) {
      w->Control->WindowProc(m);
    } else if (w->Method) {
      TWndMethod method = w->Method;
      method(m);
    }
  } catch (...) {
    Application->HandleException();
  }
  (void)h;
  return m.Result;
}

// Insets are subtracted first; in a right-to-left window X is then mirrored within the client
// width. For example, with a widget 200 wide, insets of 4 on each side and a widget x of 14: the
// client width is 192 and c.X goes from 10 to 182.
TPoint WidgetToClient(const TWindow* w, QPoint p) {
  TRect ins = Insets(w);
  TPoint c{p.x() - ins.Left, p.y() - ins.Top};
  if (w->ExStyle & WS_EX_LAYOUTRTL) {
    // Mirrored: client X is measured leftwards from the right edge.
    Integer cw = (w->Widget ? w->Widget->width() : 0) - ins.Left - ins.Right;
    c.X = cw - c.X;
  }
  return c;
}

// The inverse of WidgetToClient: it mirrors first, then adds the insets. A client x of 182 goes to
// 10, then to a widget x of 14.
QPoint ClientToWidget(const TWindow* w, TPoint p) {
  TRect ins = Insets(w);
  if (w->ExStyle & WS_EX_LAYOUTRTL) {
    Integer cw = (w->Widget ? w->Widget->width() : 0) - ins.Left - ins.Right;
    p.X = cw - p.X;
  }
  return QPoint(p.X + ins.Left, p.Y + ins.Top);
}

// Creates the single QApplication on the first call; later calls return at once. With no platform,
// X display or Wayland display named in the environment, the offscreen platform is chosen so that
// sessions run headless. Quitting on the last closed window is switched off, so closing windows
// never ends the loop.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps referring to argc and argv for its whole lifetime.
  static int argc = 1;
  static char arg0[] = "korvex";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  // The system colours follow the platform's palette.
  QPalette pal = QApplication::palette();
  // Each system colour index takes the palette colour named beside it, read once at start-up.
  SetSysColor(15, FromQColor(pal.color(QPalette::Button)));
  SetSysColor(5, FromQColor(pal.color(QPalette::Base)));
  SetSysColor(8, FromQColor(pal.color(QPalette::Text)));
  SetSysColor(18, FromQColor(pal.color(QPalette::ButtonText)));
  SetSysColor(13, FromQColor(pal.color(QPalette::Highlight)));
  SetSysColor(14, FromQColor(pal.color(QPalette::HighlightedText)));
  SetSysColor(16, FromQColor(pal.color(QPalette::Dark)));
  SetSysColor(20, FromQColor(pal.color(QPalette::Light)));
  SetSysColor(22, FromQColor(pal.color(QPalette::Midlight)));
  SetSysColor(21, FromQColor(pal.color(QPalette::Shadow)));
  SetSysColor(17, FromQColor(pal.color(QPalette::Disabled, QPalette::Text)));
  SetSysColor(23, FromQColor(pal.color(QPalette::ToolTipText)));
  SetSysColor(24, FromQColor(pal.color(QPalette::ToolTipBase)));
  // The program's activation (OnActivate/OnDeactivate of Application).
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
    Application->SetActive(state == Qt::ApplicationActive);
  });
  // Idle processing when the queue runs dry.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   [] {
                     // inIdle stops re-entry: DoIdle may process events, which can block and emit
                     // aboutToBlock again while it runs.
                     static bool inIdle = false;
                     if (inIdle) return;
                     inIdle = true;
                     Application->DoIdle();
                     inIdle = false;
                   });
}

bool IsHeadless() {
  EnsureApplication();
  QString p = QGuiApplication::platformName();
  // Offscreen and minimal platforms have no real screen; callers skip stacking, system moves and
  // cursor warping on them.
  return p == "offscreen" || p == "minimal";
}

// Posted events are delivered first, then everything pending is processed once, without waiting.
void ProcessMessages() {
  EnsureApplication();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitAndHandleMessage() {
  EnsureApplication();
  // Blocks until at least one event has arrived and been processed.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WakeUp() {
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void CloseMenus() {
  if (!QCoreApplication::instance()) return;
  // Closes popups from the innermost outward, and stops when one refuses to close so the loop
  // cannot spin on it.
  while (QWidget* p = QApplication::activePopupWidget()) {
    if (!p->close()) break;
  }
}

// A negative timeoutMs waits without limit. Each processEvents call waits at most 50 ms, and the
// 20 ms timer wakes it sooner, so done() and the clock are checked about every 20 ms. Returns
// false on timeout and true once done() holds, even at once.
bool RunLoopUntil(const std::function<bool()>& done, Integer timeoutMs) {
  EnsureApplication();
  QElapsedTimer clock;
  clock.start();
  // A heartbeat so that the loop looks at done() and the clock regularly.
  QTimer beat;
  beat.start(20);
  while (!done()) {
    if (timeoutMs >= 0 && clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

String ExecutablePath() {
  EnsureApplication();
  return QCoreApplication::applicationFilePath().toStdString();
}

Integer ScreenWidth() {
  EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  // 1024 by 768 when there is no primary screen (the same for ScreenHeight and WorkArea).
  return s ? s->geometry().width() : 1024;
}

Integer ScreenHeight() {
  EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

TRect WorkArea() {
  EnsureApplication();
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return Rect(0, 0, 1024, 768);
  // The available geometry leaves out the space that the window system reserves on the screen,
  // such as panels.
  QRect r = s->availableGeometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

std::vector<String> FontFamilies() {
  EnsureApplication();
  std::vector<String> r;
  for (const QString& f : QFontDatabase::families()) r.push_back(f.toStdString());
  return r;
}

void SetGlobalCursor(TCursor cursor) {
  EnsureApplication();
  // Only one override is kept on Qt's stack: the previous one is restored before a new one is set,
  // and crDefault only removes it.
  if (cursor == gGlobalCursor) return;
  if (gGlobalCursor != crDefault) QGuiApplication::restoreOverrideCursor();
  gGlobalCursor = cursor;
  if (cursor != crDefault) QGuiApplication::setOverrideCursor(QCursor(ToQtCursor(cursor)));
}

// ---- Windows
// -----------------------------------------------------------------------------------------------
}  // namespace ws

namespace {
// Filled on first use with the built-in EDIT class; RegisterNativeClass adds or replaces entries
// afterwards, EDIT included.
std::map<String, TNativeFactory>& NativeClasses() {
  static std::map<String, TNativeFactory> m;
  if (m.empty()) {
    // A single-line edit: the platform's EDIT window class.
    m["EDIT"] = [](QWidget* parent, ws::TWindow* w) -> QWidget* {
      auto* e = new KxNative<QLineEdit>(parent);
      e->Win = w;
      e->setFrame(true);
      // The closures live in the window record and may outlive the widget; each checks the guard
      // first and does nothing, or returns false, once the widget is gone.
      QPointer<QLineEdit> guard(e);
      w->GetTextFn = [guard](String& t) {
        if (!guard) return false;
        t = guard->text().toStdString();
        return true;
      };
      w->SetTextFn = [guard](const String& t) {
        if (guard) guard->setText(QString::fromStdString(t));
      };
      w->ClickFocus = true;
      // These dialog codes are what DefWindowProc answers to WM_GETDLGCODE for this window.
      w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS;
      w->NativeProc = [guard](TMessage& m) {
        if (!guard) return false;
        switch (m.Msg) {
          case WM_CUT:
            guard->cut();
            return true;
          case WM_COPY:
            guard->copy();
            return true;
          case WM_PASTE:
            guard->paste();
            return true;
          case WM_CLEAR:
            guard->del();
            return true;
          case WM_UNDO:
            guard->undo();
            return true;
          case 0x00C6:
            m.Result = guard->isUndoAvailable() ? 1 : 0;
            return true;  // EM_CANUNDO
          case 0x00B0: {  // EM_GETSEL
            // start is the selection start, or the cursor position when nothing is selected. The
            // start goes in the low word and the end in the high word, each cut to 16 bits:
            // "abcdef" with "cd" selected gives start 2, end 4 and 0x00040002.
            int start =
                guard->hasSelectedText() ? guard->selectionStart() : guard->cursorPosition();
            int end = start + static_cast<int>(guard->selectedText().size());
            m.Result = static_cast<LRESULT>((start & 0xFFFF) | ((end & 0xFFFF) << 16));
            return true;
          }
          case 0x00B1: {  // EM_SETSEL: (0, -1) selects all
            if (m.LParam == -1) {
              guard->selectAll();
            } else {
              // Otherwise WParam is the start and LParam the end, and setSelection takes a start
              // and a length: (1, 4) selects three characters from index 1.
              int a = static_cast<int>(m.WParam), b = static_cast<int>(m.LParam);
              guard->setSelection(a, b - a);
            }
            return true;
          }
          case 0x00CF:
            guard->setReadOnly(m.WParam != 0);
            return true;  // EM_SETREADONLY
          default:
            return false;
        }
      };
      // The handle, not the record, is captured, so a text change after the window is freed is
      // dropped by Lookup.
      HWND h = w->Handle;
      QObject::connect(e, &QLineEdit::textChanged, [h] {
        if (ws::TWindow* win = ws::Lookup(h)) {
          TMessage m{CM_TEXTCHANGED, 0, 0, 0};
          ws::Deliver(win, m);
        }
      });
      return e;
    };
  }
  return m;
}
}  // namespace

void RegisterNativeClass(const String& className, TNativeFactory factory) {
  NativeClasses()[className] = std::move(factory);
}

namespace ws {

// Creates the record and its widget and enters the record into the table. A registered native
// class gets its widget from its factory; any other class gets a KxWidget painted through
// messages. Top-level windows are frameless because PaintNonClient draws the frame and caption;
// child windows are plain widgets inside their parent's widget.
TWindow* CreateWindow(TWinControl* control, const TCreateParams& params, HWND parent) {
  EnsureApplication();
  auto* w = new TWindow;
  w->Handle = gNextHandle++;
  w->Control = control;
  w->Style = params.Style;
  w->ExStyle = params.ExStyle;
  w->Parent = parent;
  w->Text = params.Caption;
  TWindow* pw = Lookup(parent);
  QWidget* parentWidget = pw ? pw->Widget.data() : nullptr;
  Qt::WindowFlags flags = Qt::Widget;
  // Only windows without a parent widget get window flags. The choice runs from the most specific
  // style combination down, and the later ex-styles add hints on top.
  if (!parentWidget) {
    if ((params.ExStyle & WS_EX_TOOLWINDOW) && (params.Style & WS_POPUP) &&
        (params.ExStyle & WS_EX_NOACTIVATE)) {
      // Hints, rulers and drag images: floating, never activated.
      flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    } else if (params.ExStyle & WS_EX_TOOLWINDOW) {
      flags = Qt::Tool | Qt::FramelessWindowHint;
    } else if (params.Style & WS_POPUP) {
      flags = Qt::Window | Qt::FramelessWindowHint;
    } else {
      flags = Qt::Window | Qt::FramelessWindowHint;
    }
    if (params.ExStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    if (params.ExStyle & WS_EX_TRANSPARENT) flags |= Qt::WindowTransparentForInput;
    if (params.ExStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  }
  QWidget* widget;
  auto native = NativeClasses().find(params.WinClassName);
  if (native != NativeClasses().end()) {
    // Entered before the factory runs, because the factory's closures and connections work through
    // the handle.
    Table()[w->Handle] = w;
    widget = native->second(parentWidget, w);
    if (!parentWidget) widget->setWindowFlags(flags);
    if (!params.Caption.empty() && w->SetTextFn) w->SetTextFn(params.Caption);
  } else {
    auto* kx = new KxWidget(parentWidget, flags);
    kx->Win = w;
    // Qt paints no background of its own; BridgePaint's erase step fills the client area instead.
    kx->setAttribute(Qt::WA_NoSystemBackground);
    kx->setAttribute(Qt::WA_OpaquePaintEvent);
    widget = kx;
  }
  // Mouse tracking delivers WM_MOUSEMOVE without a held button. NoFocus leaves focus changes to
  // SetFocus and, for native widgets, to a click.
  widget->setMouseTracking(true);
  widget->setFocusPolicy(Qt::NoFocus);
  if (params.ExStyle & WS_EX_NOACTIVATE) widget->setAttribute(Qt::WA_ShowWithoutActivating);
  if (params.ExStyle & WS_EX_TRANSPARENT) widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (!parentWidget) widget->setWindowTitle(QString::fromStdString(params.Caption));
  w->Widget = widget;
  Table()[w->Handle] = w;
  // Creates the scroll bars that the style asks for and clips the window to its parent's client
  // area.
  LayoutNonClientChildren(w);
  return w;
}

// The order matters. Destroying is set first, so events raised during teardown go to Qt alone.
// Capture and timers are released, and frames that name the window are cleared. The window is
// removed from the table, so every later Lookup fails. The widget's back pointer is cleared before
// the widget is hidden, so that its hide events no longer reach the record.
void DestroyWindow(TWindow* w) {
  if (!w) return;
  w->Destroying = true;
  if (gCapture == w->Handle) {
    gCapture = 0;
    ReleaseCaptureGrab();
  }
  KillWindowTimers(w->Handle);
  for (auto& f : gFrames)
    if (f.Window == w) f.Window = nullptr;
  Table().erase(w->Handle);
  if (w->Widget) {
    QWidget* widget = w->Widget;
    if (auto* k = dynamic_cast<KxWindowWidget*>(widget)) k->Win = nullptr;
    widget->hide();
    // Deleting a widget whose handler is running would free it under that handler; it is detached
    // and deleted once control returns to the event loop.
    if (InEvent(widget)) {
      // Freed by its own event handler: the widget goes when it returns.
      widget->setParent(nullptr);
      widget->deleteLater();
    } else {
      delete widget;
    }
  }
  delete w;
}

void GetStyle(const TWindow* w, Cardinal& style, Cardinal& exStyle) {
  style = w->Style;
  exStyle = w->ExStyle;
}

// Insets depend on the style, so the non-client children are laid out again before the control
// hears of the change and the window repaints.
void SetStyle(TWindow* w, Cardinal style, Cardinal exStyle) {
  w->Style = style;
  w->ExStyle = exStyle;
  LayoutNonClientChildren(w);
  if (w->Control) w->Control->WindowStyleChanged(style, exStyle);
  if (w->Widget) w->Widget->update();
}

namespace {

// Placements requested while a TWindowPosBatch is open: the last bounds of
// each window, in request order.
struct TPendingPlacement {
  HWND Handle;
  TRect Bounds;
};
// The nesting depth of open TWindowPosBatch objects; placements are deferred while it is above
// zero.
Integer gBatchDepth = 0;
std::vector<TPendingPlacement> gPendingPlacements;
// Maps a handle to its entry in gPendingPlacements, so that repeated requests overwrite instead of
// appending.
std::unordered_map<HWND, std::size_t> gPendingIndex;

}  // namespace

void PlaceWindow(TWindow* w, const TRect& b);

// While a batch is open, bounds are only recorded. A window's first request fixes its place in the
// order, and later ones replace its bounds: requests for A, B and then A again place A, with its
// last bounds, and then B.
void SetGeometry(TWindow* w, const TRect& b) {
  if (!w->Widget) return;
  if (gBatchDepth > 0) {
    auto [it, added] = gPendingIndex.try_emplace(w->Handle, gPendingPlacements.size());
    if (added)
      gPendingPlacements.push_back({w->Handle, b});
    else
      gPendingPlacements[it->second].Bounds = b;
    return;
  }
  PlaceWindow(w, b);
}

// Places the batched windows. Their parents stop repainting meanwhile and
// repaint once afterwards, instead of Qt invalidating (and looking for
// overlapping siblings of) every moved window on its own.
void ApplyPendingPlacements() {
  // Taken out first, because placing a window delivers WM_WINDOWPOSCHANGED, and its handlers may
  // open new batches or request placements, which then start a fresh list.
  std::vector<TPendingPlacement> pending = std::move(gPendingPlacements);
  gPendingPlacements.clear();
  gPendingIndex.clear();
  std::vector<QPointer<QWidget>> frozen;
  for (const TPendingPlacement& p : pending) {
    TWindow* w = Lookup(p.Handle);
    QWidget* parent = w && w->Widget ? w->Widget->parentWidget() : nullptr;
    // Only parents that were updating are frozen and later thawed, so a parent frozen by SetRedraw
    // stays frozen.
    if (parent && parent->updatesEnabled()) {
      parent->setUpdatesEnabled(false);
      frozen.push_back(parent);
    }
  }
  for (const TPendingPlacement& p : pending)
    if (TWindow* w = Lookup(p.Handle)) PlaceWindow(w, p.Bounds);
  for (const QPointer<QWidget>& parent : frozen)
    if (parent) parent->setUpdatesEnabled(true);
}

// b is in the parent's client coordinates; the widget needs coordinates within the parent's
// widget, which adds the parent's insets. In a right-to-left parent, x is mirrored first: with a
// client width of 300, b.Left of 10 and a width of 50, the left edge moves to 240.
void PlaceWindow(TWindow* w, const TRect& b) {
  QRect r(b.Left, b.Top, std::max(0, b.Width()), std::max(0, b.Height()));
  TWindow* pw = Lookup(w->Parent);
  if (pw && w->Widget->parentWidget()) {
    TRect ins = Insets(pw);
    if (pw->ExStyle & WS_EX_LAYOUTRTL) {
      Integer cw = pw->Widget->width() - ins.Left - ins.Right;
      r.moveLeft(cw - b.Left - b.Width());
    }
    r.translate(ins.Left, ins.Top);
  } else if (!w->Widget->parentWidget() && w->Parent) {
    // A top-level window owned by a foreign window: keep screen coordinates.
  }
  // WM_WINDOWPOSCHANGED goes out only when the geometry really changed. SettingGeometry stops the
  // Resize and Move bridge from reporting the same change a second time.
  bool changed = w->Widget->geometry() != r;
  w->SettingGeometry = true;
  w->Widget->setGeometry(r);
  w->SettingGeometry = false;
  LayoutNonClientChildren(w);
  if (changed) {
    // As on the desktop, the window is told that it moved or changed size.
    TRect bounds = b;
    TMessage m{WM_WINDOWPOSCHANGED, 0, PtrToLParam(&bounds), 0};
    Deliver(w, m);
    // The handler may have freed the window, so the overlay is not touched then.
    if (!Lookup(w->Handle)) return;
  }
  if (w->Overlay) {
    TRect ins = Insets(w);
    // The overlay covers exactly the client area.
    w->Overlay->setGeometry(ins.Left, ins.Top, r.width() - ins.Left - ins.Right,
                            r.height() - ins.Top - ins.Bottom);
  }
}

void SetVisible(TWindow* w, bool visible) {
  if (!w->Widget) return;
  // The early return applies only to child widgets; a top-level widget (no parent widget) always
  // has setVisible called.
  if (w->Widget->isVisibleTo(w->Widget->parentWidget()) == visible && w->Widget->parentWidget())
    return;
  // A window that takes no activation leaves the active window and its
  // focused control as they are.
  bool noActivate = visible && w->Widget->isWindow() && (w->ExStyle & WS_EX_NOACTIVATE);
  QPointer<QWidget> active = noActivate ? QApplication::activeWindow() : nullptr;
  QPointer<QWidget> focus = noActivate ? QApplication::focusWidget() : nullptr;
  w->Widget->setVisible(visible);
  // Activation and focus are handed back only when showing the window actually took them.
  if (noActivate && active && QApplication::activeWindow() != active) {
    active->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
  }
}

void SetShowState(TWindow* w, Integer state) {
  if (!w->Widget || !w->Widget->isWindow()) return;
  // Only minimized is applied; any other state clears minimized and maximized, so SIZE_MAXIMIZED
  // restores the window as well.
  Qt::WindowStates st = w->Widget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == SIZE_MINIMIZED) st |= Qt::WindowMinimized;
  if (w->Widget->windowState() != st) w->Widget->setWindowState(st);
}

void SetEnabled(TWindow* w, bool enabled) {
  if (w->Widget) w->Widget->setEnabled(enabled);
}

void SetText(TWindow* w, const String& text) {
  // The text is kept in the record in every case; a native widget gets it too, and a top-level
  // window shows it as its title.
  w->Text = text;
  if (w->SetTextFn) w->SetTextFn(text);
  if (w->Widget && w->Widget->isWindow()) w->Widget->setWindowTitle(QString::fromStdString(text));
  if (w->Widget) w->Widget->update();
}

bool GetText(TWindow* w, String& text) {
  // Only native widgets with text access report text; for any other window this returns false.
  return w->GetTextFn && w->GetTextFn(text);
}

void SetCursor(TWindow* w, TCursor cursor) {
  if (w->Widget) w->Widget->setCursor(QCursor(ToQtCursor(cursor)));
}

void SetZOrder(TWindow* w, bool top) {
  if (!w->Widget) return;
  // Offscreen top-level windows have no stacking order to change.
  if (w->Widget->isWindow() && IsHeadless()) {
  } else if (top) {
    w->Widget->raise();
  } else {
    w->Widget->lower();
  }
  // Overlays are raised afterwards, so they stay above sibling child windows.
  if (w->Overlay) w->Overlay->raise();
  if (TWindow* pw = Lookup(w->Parent)) {
    if (pw->Overlay) pw->Overlay->raise();
  }
}

void StackUnder(TWindow* w, TWindow* sibling) {
  if (w->Widget && sibling->Widget) w->Widget->stackUnder(sibling->Widget);
}

void SetAppearance(TWindow* w, TFont* font, TColor color) {
  if (!w->Widget) return;
  // The background colour goes to both Window and Base, and the font colour to both WindowText and
  // Text, so native widgets follow too.
  QPalette pal = w->Widget->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  pal.setColor(QPalette::Base, ToQColor(color));
  pal.setColor(QPalette::WindowText, ToQColor(font->GetColor()));
  pal.setColor(QPalette::Text, ToQColor(font->GetColor()));
  w->Widget->setPalette(pal);
  w->Widget->setFont(ToQFont(font));
}

void Invalidate(TWindow* w, const TRect* r) {
  if (!w->Widget) return;
  if (w->Overlay) {
    // Drawings that were not inverted last until the next paint.
    auto& s = w->Overlay->Shapes;
    std::size_t before = s.size();
    // Inverted shapes survive, so a later Toggle with the same shape still finds and removes them.
    s.erase(std::remove_if(s.begin(), s.end(), [](const TOverlayShape& x) { return !x.Inverted; }),
            s.end());
    if (s.size() != before) w->Overlay->update();
  }
  if (!r) {
    w->Widget->update();
    return;
  }
  // The corners are mapped separately and then normalized because mirroring swaps left and right.
  // QRect(tl, br) already includes br, and the extra pixel each way covers edges drawn on the
  // boundary.
  QPoint tl = ClientToWidget(w, {r->Left, r->Top});
  QPoint br = ClientToWidget(w, {r->Right, r->Bottom});
  w->Widget->update(QRect(tl, br).normalized().adjusted(-1, -1, 1, 1));
}

void Update(TWindow* w) {
  if (w->Widget) w->Widget->repaint();
}

void SetFocus(TWindow* w) {
  if (!w->Widget) return;
  QWidget* top = w->Widget->window();
  // The top-level window is activated first, but only when it is visible, inactive and takes
  // focus.
  if (top && !top->isActiveWindow() && top->isVisible() &&
      !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus))
    top->activateWindow();
  w->Widget->setFocus(Qt::OtherFocusReason);
}

bool HasFocus(TWindow* w) {
  return w->Widget && w->Widget->hasFocus();
}

void Activate(TWindow* w) {
  if (!w->Widget) return;
  QWidget* top = w->Widget->window();
  // Raising is skipped headless, where top-level windows have no stacking order.
  if (!IsHeadless()) top->raise();
  top->activateWindow();
}

bool IsActive(TWindow* w) {
  return w->Widget && w->Widget->isActiveWindow();
}

void PaintTo(TWindow* w, HDC dc, Integer x, Integer y) {
  if (!w->Widget || !dc) return;
  // Any open painter is ended first, so P() begins a fresh one set up with the DC's origin and
  // clip. The painter is ended again after rendering, so an image device's pixels are readable.
  dc->Suspend();
  QPainter* p = dc->P();
  w->Widget->render(p, QPoint(x, y) + dc->Origin, QRegion(), QWidget::DrawChildren);
  dc->Suspend();
}

void SetModal(TWindow* w, bool modal) {
  if (!w->Widget || !w->Widget->isWindow()) return;
  // A hidden window takes the modality change, as Qt applies modality when a window is shown; a
  // visible window is hidden and shown again around it.
  bool visible = w->Widget->isVisible();
  if (visible) w->Widget->hide();
  w->Widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (visible) w->Widget->show();
}

void SetOpacity(TWindow* w, Byte alpha) {
  // Alpha from 0 to 255 becomes an opacity from 0.0 to 1.0; child windows are left as they are.
  if (w->Widget && w->Widget->isWindow()) w->Widget->setWindowOpacity(alpha / 255.0);
}

// Scroll bars and the menu bar live in the non-client band.
void LayoutNonClientChildren(TWindow* w) {
  if (!w->Widget) return;
  QWidget* widget = w->Widget;
  TRect ins = Insets(w);
  Integer W = widget->width(), H = widget->height();
  bool hs = (w->Style & WS_HSCROLL) != 0, vs = (w->Style & WS_VSCROLL) != 0;
  // Each bar reports Qt slider actions as WM_HSCROLL or WM_VSCROLL, with the code in the low word
  // and the slider position, cut to 16 bits, in the high word. The handle is captured, so a bar of
  // a freed window sends nothing.
  auto makeBar = [&](Qt::Orientation o, bool vertical) {
    auto* sb = new QScrollBar(o, widget);
    sb->setFocusPolicy(Qt::NoFocus);
    HWND h = w->Handle;
    QObject::connect(sb, &QScrollBar::actionTriggered, [h, sb, vertical](int action) {
      TWindow* win = Lookup(h);
      if (!win) return;
      // Every action not listed returns before anything is sent, so the initial value never
      // reaches a message.
      WPARAM code = 8;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
          code = 0;
          break;
        case QAbstractSlider::SliderSingleStepAdd:
          code = 1;
          break;
        case QAbstractSlider::SliderPageStepSub:
          code = 2;
          break;
        case QAbstractSlider::SliderPageStepAdd:
          code = 3;
          break;
        case QAbstractSlider::SliderMove:
          code = 5;
          break;
        case QAbstractSlider::SliderToMinimum:
          code = 6;
          break;
        case QAbstractSlider::SliderToMaximum:
          code = 7;
          break;
        default:
          return;
      }
      TMessage m{vertical ? static_cast<Cardinal>(WM_VSCROLL) : static_cast<Cardinal>(WM_HSCROLL),
                 code | (static_cast<WPARAM>(sb->sliderPosition() & 0xFFFF) << 16), 0, 0};
      Deliver(win, m);
    });
    return sb;
  };
  if (hs && !w->HScroll) w->HScroll = makeBar(Qt::Horizontal, false);
  if (vs && !w->VScroll) w->VScroll = makeBar(Qt::Vertical, true);
  // A bar that the style no longer asks for is deleted, and its QPointer clears itself.
  if (!hs && w->HScroll) delete w->HScroll.data();
  if (!vs && w->VScroll) delete w->VScroll.data();
  if (w->HScroll) {
    // The horizontal bar fills the bottom inset between the left and right insets; the vertical
    // bar fills the right inset between the top and bottom insets.
    w->HScroll->setGeometry(ins.Left, H - ins.Bottom, W - ins.Left - ins.Right, SM_CYHSCROLL);
    w->HScroll->show();
  }
  if (w->VScroll) {
    w->VScroll->setGeometry(W - ins.Right, ins.Top, SM_CXVSCROLL, H - ins.Top - ins.Bottom);
    w->VScroll->show();
  }
  if (w->MenuBar) {
    // The menu bar sits in the top inset, directly above the client area and inside the control's
    // border.
    Integer menuTop = ins.Top - SM_CYMENU - (w->Control ? w->Control->BorderWidth() : 0);
    Integer frame = ins.Left - (w->Control ? w->Control->BorderWidth() : 0);
    w->MenuBar->setGeometry(frame, menuTop, W - 2 * frame, SM_CYMENU);
    w->MenuBar->show();
  }
  // The client area may have moved or changed size: the window's own part
  // inside its parent's and its child windows' parts inside its own.
  ClipToParentClient(w);
  // Only direct children that are window widgets, and are not being destroyed, are clipped again.
  for (QObject* child : widget->children())
    if (auto* k = dynamic_cast<KxWindowWidget*>(child))
      if (k->Win && !k->Win->Destroying) ClipToParentClient(k->Win);
}

// As on the desktop, a child window shows (and takes the mouse) only where it
// lies inside its parent's client area, so the controls of a scrolled form
// never cover its caption, frame or scroll bars. A region set with
// SetWindowRgn is kept within that.
void ClipToParentClient(TWindow* w) {
  QWidget* widget = w->Widget;
  if (!widget) return;
  QRegion visible;
  bool clipped = false;
  // Top-level windows, and windows whose widget is not inside the parent record's widget, are not
  // clipped by a parent.
  TWindow* parent = widget->isWindow() ? nullptr : Lookup(w->Parent);
  if (parent && parent->Widget && parent->Widget == widget->parentWidget()) {
    TRect ins = Insets(parent);
    QRect client(ins.Left, ins.Top, parent->Widget->width() - ins.Left - ins.Right,
                 parent->Widget->height() - ins.Top - ins.Bottom);
    QRect g = widget->geometry();
    if (!client.contains(g)) {
      clipped = true;
      // The mask is in the widget's own coordinates. With the parent's client area at (4, 4, 192,
      // 192) and the child at (150, 10, 100, 20), the intersection (150, 10, 46, 20) becomes the
      // mask (0, 0, 46, 20).
      visible = QRegion(client.intersected(g).translated(-g.topLeft()));
    }
  }
  if (w->HasWindowRegion) {
    // The window region is in the widget's coordinates as well, so it is intersected directly.
    visible = clipped ? visible.intersected(w->WindowRegion) : w->WindowRegion;
    clipped = true;
  }
  if (!clipped) {
    if (!widget->mask().isEmpty()) widget->clearMask();
    return;
  }
  // An empty mask would mean no mask at all: a window wholly outside shows
  // nothing through a mask that lies outside it.
  if (visible.isEmpty()) visible = QRegion(-1, -1, 1, 1);
  // The mask is set only when it differs, so repeated layouts do not reset an equal mask.
  if (widget->mask() != visible) widget->setMask(visible);
}

void SetScrollInfo(TWindow* w, bool vertical, Integer range, Integer page, Integer position) {
  QScrollBar* sb = vertical ? w->VScroll.data() : w->HScroll.data();
  if (!sb) return;
  // The Qt range ends at range - page, so the last page ends at range: a range of 1000 and a page
  // of 200 give 0 to 800 with a page step of 200. The single step is a fixed 8.
  sb->setRange(0, std::max(0, range - page));
  sb->setPageStep(std::max(1, page));
  sb->setSingleStep(8);
  sb->setValue(position);
}

void EnableScrollBar(TWindow* w, bool vertical, bool enabled) {
  if (QScrollBar* sb = vertical ? w->VScroll.data() : w->HScroll.data()) sb->setEnabled(enabled);
}

bool ScrollBarEnabled(const TWindow* w, bool vertical) {
  const QScrollBar* sb = vertical ? w->VScroll.data() : w->HScroll.data();
  return sb && sb->isEnabled();
}

}  // namespace ws

// ---- Paint
// ------------------------------------------------------------------------------------------------
namespace {

// The frame and caption of a window that has them (drawn by us, also on a
// desktop, so that a form looks and measures the same everywhere).
void PaintNonClient(ws::TWindow* w, QPainter& p, QSize size) {
  // Paints only into the non-client band, with the client area clipped out; a window whose insets
  // are all zero is left alone.
  TRect ins = ws::Insets(w);
  if (ins.Left == 0 && ins.Top == 0 && ins.Right == 0 && ins.Bottom == 0) return;
  Integer W = size.width(), H = size.height();
  bool active = w->Widget && w->Widget->isActiveWindow();
  p.save();
  QRegion nc(0, 0, W, H);
  nc -= QRegion(ins.Left, ins.Top, W - ins.Left - ins.Right, H - ins.Top - ins.Bottom);
  p.setClipRegion(nc);
  QColor face = ToQColor(clBtnFace);
  p.fillRect(0, 0, W, H, face);
  Cardinal st = w->Style;
  // A caption needs every bit of WS_CAPTION.
  bool caption = (st & WS_CAPTION) == WS_CAPTION;
  bool thick = st & WS_THICKFRAME;
  bool dlg = (st & WS_DLGFRAME) || thick;
  if (dlg || (st & WS_BORDER)) {
    // Outer raised edge.
    p.setPen(ToQColor(cl3DLight));
    p.drawLine(0, 0, W - 2, 0);
    p.drawLine(0, 0, 0, H - 2);
    p.setPen(ToQColor(cl3DDkShadow));
    p.drawLine(0, H - 1, W - 1, H - 1);
    p.drawLine(W - 1, 0, W - 1, H - 1);
    if (dlg) {
      p.setPen(ToQColor(clBtnHighlight));
      p.drawLine(1, 1, W - 3, 1);
      p.drawLine(1, 1, 1, H - 3);
      p.setPen(ToQColor(clBtnShadow));
      p.drawLine(1, H - 2, W - 2, H - 2);
      p.drawLine(W - 2, 1, W - 2, H - 2);
    }
  }
  if (w->ExStyle & WS_EX_CLIENTEDGE) {
    // The sunken edge surrounds the client area together with the scroll
    // bars, which stand inside it.
    Integer right = ins.Right - ((st & WS_VSCROLL) ? SM_CXVSCROLL : 0);
    Integer bottom = ins.Bottom - ((st & WS_HSCROLL) ? SM_CYHSCROLL : 0);
    // The sunken edge lies two pixels outside the client area (plus scroll bars) on each side,
    // inside the frame's insets.
    QRect c(ins.Left - 2, ins.Top - 2, W - ins.Left - right + 4, H - ins.Top - bottom + 4);
    p.setPen(ToQColor(clBtnShadow));
    p.drawLine(c.left(), c.top(), c.right(), c.top());
    p.drawLine(c.left(), c.top(), c.left(), c.bottom());
    p.setPen(ToQColor(cl3DDkShadow));
    p.drawLine(c.left() + 1, c.top() + 1, c.right() - 1, c.top() + 1);
    p.drawLine(c.left() + 1, c.top() + 1, c.left() + 1, c.bottom() - 1);
    p.setPen(ToQColor(clBtnHighlight));
    p.drawLine(c.left(), c.bottom(), c.right(), c.bottom());
    p.drawLine(c.right(), c.top(), c.right(), c.bottom());
  }
  if (caption) {
    // The frame widths match GetNonClientInsets: 4 for a thick frame, and 3 otherwise here.
    Integer frame = thick ? 4 : 3;
    Integer ch = (w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION;
    QRect cap(frame, frame, W - 2 * frame, ch - 1);
    QLinearGradient g(cap.topLeft(), cap.topRight());
    g.setColorAt(0, ToQColor(active ? clActiveCaption : clInactiveCaption));
    g.setColorAt(1, ToQColor(active ? clGradientActiveCaption : clGradientInactiveCaption));
    p.fillRect(cap, g);
    QFont f = p.font();
    f.setBold(true);
    // The caption text is ch - 7 pixels high.
    f.setPixelSize(ch - 7);
    p.setFont(f);
    p.setPen(ToQColor(active ? clCaptionText : clInactiveCaptionText));
    String text = w->Control ? w->Control->Caption() : w->Text;
    Integer textLeft = cap.left() + 4;
    // The text stops 3 * ch short of the caption's right end, leaving room for the buttons.
    p.drawText(QRect(textLeft, cap.top(), cap.width() - 4 - 3 * ch, cap.height()),
               Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(text));
    if (st & WS_SYSMENU) {
      // The close button.
      QRect b(cap.right() - ch + 3, cap.top() + 2, ch - 4, cap.height() - 4);
      p.fillRect(b, face);
      p.setPen(ToQColor(clBtnHighlight));
      p.drawLine(b.topLeft(), b.topRight());
      p.drawLine(b.topLeft(), b.bottomLeft());
      p.setPen(ToQColor(cl3DDkShadow));
      p.drawLine(b.bottomLeft(), b.bottomRight());
      p.drawLine(b.topRight(), b.bottomRight());
      p.setPen(QPen(ToQColor(clBtnText), 1.5));
      QRect x = b.adjusted(4, 3, -4, -3);
      p.drawLine(x.topLeft(), x.bottomRight());
      p.drawLine(x.topRight(), x.bottomLeft());
    }
  }
  p.restore();
}

}  // namespace

// A stack object: scopes must nest strictly, since the destructor pops whatever is on top.
TEventScope::TEventScope(QWidget* w) {
  ActiveWidgets().push_back(w);
}
TEventScope::~TEventScope() {
  ActiveWidgets().pop_back();
}

bool KxWidget::event(QEvent* e) {
  // Events of a window that is unbound or being destroyed go to Qt alone.
  if (!Win || Win->Destroying) return QWidget::event(e);
  TEventScope scope(this);
  if (BridgeEvent(Win, this, this, e)) return true;
  return QWidget::event(e);
}

void KxWidget::paintEvent(QPaintEvent* e) {
  if (!Win || Win->Destroying) return;
  TEventScope scope(this);
  BridgePaint(Win, this, e);
}

// Sets dc up to paint the window's client area: origin at its top-left
// corner, clipped to the part of the paint event's region inside it.
// Returns the client area in the widget's coordinates.
static QRect ClientPaintContext(TDeviceContext& dc, ws::TWindow* w, QWidget* widget,
                                QPaintEvent* e) {
  // The clip is in client coordinates: both the client rectangle and the event's region are moved
  // by -Origin. With insets of 4 (left) and 24 (top) and an event region of (0, 0, 50, 50), the
  // clip becomes the 46 by 26 area at the client's (0, 0).
  TRect ins = ws::Insets(w);
  dc.Device = widget;
  dc.PaintWidget = widget;
  dc.Origin = QPoint(ins.Left, ins.Top);
  QRect client(ins.Left, ins.Top, widget->width() - ins.Left - ins.Right,
               widget->height() - ins.Top - ins.Bottom);
  dc.Clip = QRegion(client.translated(-dc.Origin)).intersected(e->region().translated(-dc.Origin));
  dc.HasClip = true;
  return client;
}

void PaintOverNative(ws::TWindow* w, QWidget* widget, QPaintEvent* e) {
  // Only controls in design state get CM_PAINTOVER. The frame lets DefWindowProc mark the message,
  // and the exception guard makes sure the frame is always popped.
  if (!w->Control || !w->Control->IsDesigning()) return;
  TEventScope scope(widget);
  TDeviceContext dc;
  ClientPaintContext(dc, w, widget, e);
  TMessage over{CM_PAINTOVER, reinterpret_cast<WPARAM>(&dc), 0, 0};
  gFrames.push_back({w, &over});
  try {
    ws::Deliver(w, over);
  } catch (...) {
    Application->HandleException();
  }
  gFrames.pop_back();
  dc.Suspend();
}

// The order is: the frame painted by PaintNonClient, then WM_NCPAINT with a DC that has no origin
// or clip, then WM_ERASEBKGND and WM_PAINT on the client DC, then the mirrored copy. After each
// delivery the window may be gone, which is checked by handle.
void BridgePaint(ws::TWindow* w, QWidget* widget, QPaintEvent* e) {
  HWND h = w->Handle;
  TRect ins = ws::Insets(w);
  bool hasNC = ins.Left || ins.Top || ins.Right || ins.Bottom;
  if (hasNC) {
    QPainter p(widget);
    PaintNonClient(w, p, widget->size());
    TDeviceContext ncdc;
    ncdc.Device = widget;
    ncdc.PaintWidget = widget;
    // The frame painter ends before the message goes out, since a widget can be painted by only
    // one painter at a time and the handler's DC opens its own.
    p.end();
    TMessage nc{WM_NCPAINT, reinterpret_cast<WPARAM>(&ncdc), 0, 0};
    // The default frame is painted above; a control may paint over it.
    gFrames.push_back({w, &nc});
    ws::Deliver(w, nc);
    gFrames.pop_back();
    ncdc.Suspend();
    if (!ws::Lookup(h)) return;
  }
  TDeviceContext dc;
  QRect client = ClientPaintContext(dc, w, widget, e);
  // A right-to-left window paints in its own (mirrored) coordinates into a
  // buffer that is flipped onto the screen afterwards.
  QImage mirrorBuffer;
  if ((w->ExStyle & WS_EX_LAYOUTRTL) && !client.isEmpty()) {
    mirrorBuffer = QImage(client.size(), QImage::Format_ARGB32_Premultiplied);
    mirrorBuffer.fill(widget->palette().color(QPalette::Window));
    QRegion logical;
    for (const QRect& r : dc.Clip)
      logical += QRect(client.width() - r.x() - r.width(), r.y(), r.width(), r.height());
    dc.Clip = logical;
    dc.Device = &mirrorBuffer;
    dc.Image = &mirrorBuffer;
    dc.PaintWidget = nullptr;
    dc.Origin = QPoint(0, 0);
    dc.Mirrored = true;
  }
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0, 0};
  gFrames.push_back({w, &erase});
  ws::Deliver(w, erase);
  gFrames.pop_back();
  // A zero result means nothing erased the background, and DefWindowProc also answers zero, so by
  // default the client area is filled with the window colour.
  if (erase.Result == 0 && ws::Lookup(h)) {
    dc.P()->fillRect(QRect(QPoint(0, 0), client.size()), widget->palette().color(QPalette::Window));
  }
  if (!ws::Lookup(h)) return;
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(&dc), 0, 0};
  gFrames.push_back({w, &paint});
  ws::Deliver(w, paint);
  gFrames.pop_back();
  // Ending the painter finishes the mirror buffer's pixels before they are copied.
  dc.Suspend();
  if (dc.Mirrored && ws::Lookup(h)) {
    QPainter p(widget);
    p.setClipRegion(e->region().intersected(client));
    // Flipped horizontally onto the client area, clipped to the event's part of it.
    p.drawImage(client.topLeft(), mirrorBuffer.mirrored(true, false));
  }
}

// ---- Event translation
// ------------------------------------------------------------------------------------------
namespace {

// Relies on each button's up message following its down message by 1, and its double-click message
// by 2. Buttons other than left, right and middle give 0.
Cardinal MouseMsg(QEvent::Type t, Qt::MouseButton b) {
  Cardinal base;
  switch (b) {
    case Qt::LeftButton:
      base = WM_LBUTTONDOWN;
      break;
    case Qt::RightButton:
      base = WM_RBUTTONDOWN;
      break;
    case Qt::MiddleButton:
      base = WM_MBUTTONDOWN;
      break;
    default:
      return 0;
  }
  switch (t) {
    case QEvent::MouseButtonPress:
      return base;
    case QEvent::MouseButtonRelease:
      return base + 1;
    case QEvent::MouseButtonDblClick:
      return base + 2;
    default:
      return 0;
  }
}

// Runs a window's message through the bridge: returns whether Qt's own
// handling of the event was asked for.
bool Dispatch(ws::TWindow* w, TMessage& m) {
  // Input messages pass the application's OnMessage first.
  bool input = (m.Msg >= WM_KEYFIRST && m.Msg <= WM_KEYLAST) ||
               (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) ||
               (m.Msg >= WM_NCMOUSEMOVE && m.Msg <= WM_NCMBUTTONDBLCLK);
  // A hook that takes an input message consumes it, and no default is reported.
  if (input && Application->ProcessMessageHook(m)) return false;
  gFrames.push_back({w, &m});
  ws::Deliver(w, m);
  // Read before popping, since DefWindowProc may have set it during the delivery.
  bool def = gFrames.back().DefaultRequested;
  gFrames.pop_back();
  return def;
}

// Moving or sizing a window by its frame when the window system does not.
void NCDragMove(TPoint g) {
  ws::TWindow* w = ws::Lookup(gNCDrag.Window);
  if (!w || !w->Control) return;
  // The new rectangle is the rectangle at the press plus the total displacement. For example, a
  // press at (100, 100) on HTRIGHT with a start Right of 210 and the mouse now at (130, 95) gives
  // a Right of 240.
  Integer dx = g.X - gNCDrag.Start.X, dy = g.Y - gNCDrag.Start.Y;
  TRect r = gNCDrag.StartRect;
  switch (gNCDrag.Hit) {
    case HTCAPTION:
      r = Bounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
      break;
    case HTLEFT:
      r.Left += dx;
      break;
    case HTRIGHT:
      r.Right += dx;
      break;
    case HTTOP:
      r.Top += dy;
      break;
    case HTBOTTOM:
      r.Bottom += dy;
      break;
    case HTTOPLEFT:
      r.Left += dx;
      r.Top += dy;
      break;
    case HTTOPRIGHT:
      r.Right += dx;
      r.Top += dy;
      break;
    case HTBOTTOMLEFT:
      r.Left += dx;
      r.Bottom += dy;
      break;
    case HTBOTTOMRIGHT:
      r.Right += dx;
      r.Bottom += dy;
      break;
    default:
      return;
  }
  if (gNCDrag.Hit != HTCAPTION) {
    WPARAM edge = 0;
    switch (gNCDrag.Hit) {
      case HTLEFT:
        edge = WMSZ_LEFT;
        break;
      case HTRIGHT:
        edge = WMSZ_RIGHT;
        break;
      case HTTOP:
        edge = WMSZ_TOP;
        break;
      case HTBOTTOM:
        edge = WMSZ_BOTTOM;
        break;
      case HTTOPLEFT:
        edge = WMSZ_TOPLEFT;
        break;
      case HTTOPRIGHT:
        edge = WMSZ_TOPRIGHT;
        break;
      case HTBOTTOMLEFT:
        edge = WMSZ_BOTTOMLEFT;
        break;
      default:
        // Only HTBOTTOMRIGHT is left to reach this default.
        edge = WMSZ_BOTTOMRIGHT;
        break;
    }
    // WM_SIZING and WM_MOVING handlers may change r before the control takes it.
    TMessage s{WM_SIZING, edge, PtrToLParam(&r), 0};
    ws::Deliver(w, s);
  } else {
    TMessage s{WM_MOVING, 0, PtrToLParam(&r), 0};
    ws::Deliver(w, s);
  }
  if (w->Control) w->Control->SetBoundsRect(r);
}

// Every point is clamped to the confinement, and the cursor and button states are recorded. An
// open frame drag takes every mouse event. Capture redirects messages to the capture window.
// Otherwise the hit test picks frame or client messages. A press first asks WM_MOUSEACTIVATE, a
// move updates the cursor, and a requested default runs Qt's own handling.
bool HandleMouse(ws::TWindow* w, QWidget* widget, QMouseEvent* me) {
  QPoint gq = me->globalPosition().toPoint();
  TPoint g0{gq.x(), gq.y()};
  TPoint g = Clamp(g0);
  gCursorPos = g;
  gCursorKnown = true;
  // On a desktop, the real cursor is pulled back when it left the confinement.
  if (gHasClip && (g.X != g0.X || g.Y != g0.Y) && !ws::IsHeadless()) QCursor::setPos(g.X, g.Y);
  WPARAM keys = MouseKeys(me->buttons(), me->modifiers());
  NoteModifiers(me->modifiers());
  gKeyDown[VK_LBUTTON] = me->buttons() & Qt::LeftButton;
  gKeyDown[VK_RBUTTON] = me->buttons() & Qt::RightButton;
  gKeyDown[VK_MBUTTON] = me->buttons() & Qt::MiddleButton;

  if (gNCDrag.Window) {
    if (me->type() == QEvent::MouseMove) {
      NCDragMove(g);
    } else if (me->type() == QEvent::MouseButtonRelease) {
      HWND h = gNCDrag.Window;
      gNCDrag = NCDrag{};
      if (ws::TWindow* dw = ws::Lookup(h)) {
        TMessage m{WM_EXITSIZEMOVE, 0, 0, 0};
        ws::Deliver(dw, m);
      }
    }
    return true;
  }

  Cardinal msg = me->type() == QEvent::MouseMove ? static_cast<Cardinal>(WM_MOUSEMOVE)
                                                 : MouseMsg(me->type(), me->button());
  // Events of other buttons, for which MouseMsg gives 0, go to Qt untouched.
  if (msg == 0) return false;

  // Capture: the capture window gets the message, in its own coordinates.
  ws::TWindow* target = w;
  if (gCapture && gCapture != w->Handle) {
    if (ws::TWindow* cw = ws::Lookup(gCapture)) target = cw;
  }
  // Here the target is the capture window or a window without a widget. It gets the message
  // directly, with no hit test, activation request or Qt default.
  if (target != w || !target->Widget) {
    LPARAM lp;
    if (target->Widget) {
      QPoint local = target->Widget->mapFromGlobal(QPoint(g.X, g.Y));
      lp = PointToLParam(ws::WidgetToClient(target, local));
    } else {
      lp = PointToLParam(g);  // message-only windows see screen coordinates
    }
    TMessage m{msg, keys, lp, 0};
    ws::Deliver(target, m);
    return true;
  }

  QPoint local = widget->mapFromGlobal(QPoint(g.X, g.Y));
  // The non-client hit test decides between client and frame messages.
  LRESULT hit = HTCLIENT;
  // The capture window skips the hit test, so all of its mouse input counts as client input.
  if (gCapture != w->Handle) {
    TMessage ht{WM_NCHITTEST, 0, PointToLParam(g), 0};
    Dispatch(w, ht);
    hit = ht.Result;
  }
  if (hit != HTCLIENT && hit != HTTRANSPARENT && hit != HTNOWHERE) {
    // The frame message lies as far from WM_NCMOUSEMOVE as the client message lies from
    // WM_MOUSEMOVE (so WM_LBUTTONDOWN becomes WM_NCLBUTTONDOWN), and it carries the screen point.
    Cardinal ncmsg = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    TMessage m{ncmsg, static_cast<WPARAM>(hit), PointToLParam(g), 0};
    bool def = Dispatch(w, m);
    (void)def;
    return true;
  }
  TPoint c = ws::WidgetToClient(w, local);
  HWND h = w->Handle;
  if (me->type() == QEvent::MouseButtonPress) {
    // The window is asked whether the click activates it (and whether the
    // click itself is eaten).
    HWND top = h;
    while (ws::TWindow* pw = ws::Lookup(GetParent(top))) top = pw->Handle;
    TMessage ma{WM_MOUSEACTIVATE, top,
                MakeLParam(static_cast<Integer>(hit), static_cast<Integer>(msg)), 0};
    Dispatch(w, ma);
    if (!ws::Lookup(h)) return true;
    if (ma.Result == MA_ACTIVATEANDEAT || ma.Result == MA_NOACTIVATEANDEAT) {
      me->accept();
      return true;
    }
  }
  TMessage m{msg, keys, PointToLParam(c), 0};
  bool def = Dispatch(w, m);
  if (!ws::Lookup(h)) return true;
  // The per-control cursor applies only while no global override cursor is set.
  if (msg == WM_MOUSEMOVE && w->Control && gGlobalCursor == crDefault) {
    // The cursor of the control under the mouse (graphic children included).
    TControl* under = w->Control->ControlAtPos(c, true);
    TCursor cur = under ? under->Cursor() : w->Control->Cursor();
    QCursor want(ToQtCursor(cur));
    if (widget->cursor().shape() != want.shape()) widget->setCursor(want);
  }
  if (def) {
    if (auto* k = dynamic_cast<KxWindowWidget*>(widget)) k->BaseEvent(me);
  }
  // Mouse messages do not travel on to the parent window.
  me->accept();
  return true;
}

// On a press, CN_KEYDOWN goes first, and a nonzero result ends the key there. Next comes
// WM_KEYDOWN, then one WM_CHAR for each printable character or backspace, tab, return or escape.
// Qt's default runs only when the handlers ask for it, with any replaced characters. A release
// sends WM_KEYUP.
bool HandleKey(ws::TWindow* w, QWidget* widget, QKeyEvent* ke, KxWindowWidget* base) {
  NoteModifiers(ke->modifiers());
  Word vk = QtKeyToVK(ke->key());
  bool press = ke->type() == QEvent::KeyPress;
  if (vk) gKeyDown[vk] = press;
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) gKeyDown[vk] = press;
  bool alt = ke->modifiers() & Qt::AltModifier;
  // Repeat count 1, the bit set for auto-repeat, and the Alt flag; releases also set the top two
  // bits.
  LPARAM keyData = (alt ? KF_ALTDOWN_LPARAM : 0) | (ke->isAutoRepeat() ? 0x40000000 : 0) | 1;
  if (!press) keyData |= static_cast<LPARAM>(0xC0000000u);
  HWND h = w->Handle;
  bool wantDefault = false;
  if (press) {
    if (vk) {
      TMessage cn{alt ? static_cast<Cardinal>(CN_SYSKEYDOWN) : static_cast<Cardinal>(CN_KEYDOWN),
                  vk, keyData, 0};
      ws::Deliver(w, cn);
      if (!ws::Lookup(h)) return true;
      if (cn.Result != 0) return true;
      TMessage kd{alt ? static_cast<Cardinal>(WM_SYSKEYDOWN) : static_cast<Cardinal>(WM_KEYDOWN),
                  vk, keyData, 0};
      wantDefault = Dispatch(w, kd);
      if (!ws::Lookup(h)) return true;
    }
    QString text = ke->text();
    bool charDefault = false;
    bool anyChar = false;
    QString outText;
    for (QChar ch : text) {
      // Control characters other than backspace, tab, return and escape send no character message.
      if (ch.unicode() < 32 && ch.unicode() != 8 && ch.unicode() != 13 && ch.unicode() != 27 &&
          ch.unicode() != 9)
        continue;
      anyChar = true;
      TMessage cm{alt ? static_cast<Cardinal>(WM_SYSCHAR) : static_cast<Cardinal>(WM_CHAR),
                  ch.unicode(), keyData, 0};
      bool d = Dispatch(w, cm);
      if (!ws::Lookup(h)) return true;
      // A handler that asks for the default and keeps a nonzero WParam has that, possibly
      // replaced, character passed to Qt; zeroing WParam drops the character.
      if (d && cm.WParam != 0) {
        charDefault = true;
        outText += QChar(static_cast<char16_t>(cm.WParam));
      }
    }
    // With characters, the default runs only if at least one character asked for it. Without
    // characters, WM_KEYDOWN's request decides. A key with neither a virtual key nor text always
    // goes to Qt.
    bool runDefault = anyChar ? charDefault : wantDefault;
    if (anyChar && !charDefault) runDefault = false;
    if (vk == 0 && !anyChar) runDefault = true;
    if (runDefault && base) {
      // If a handler turned 'a' into 'A', Qt gets a new event carrying "A" instead of the
      // original.
      if (anyChar && outText != text) {
        QKeyEvent changed(ke->type(), ke->key(), ke->modifiers(), outText, ke->isAutoRepeat(),
                          ke->count());
        base->BaseEvent(&changed);
      } else {
        base->BaseEvent(ke);
      }
    }
    ke->accept();
    return true;
  }
  if (vk) {
    TMessage ku{alt ? static_cast<Cardinal>(WM_SYSKEYUP) : static_cast<Cardinal>(WM_KEYUP), vk,
                keyData, 0};
    bool d = Dispatch(w, ku);
    if (d && base && ws::Lookup(h)) base->BaseEvent(ke);
  }
  ke->accept();
  return true;
}

}  // namespace

// Exceptions from any handler are reported, and the event then counts as finished, so Qt does not
// handle it a second time.
bool BridgeEvent(ws::TWindow* w, QWidget* widget, KxWindowWidget* base, QEvent* e) {
  HWND h = w->Handle;
  try {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return HandleMouse(w, widget, static_cast<QMouseEvent*>(e));
      case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint g = we->globalPosition().toPoint();
        // Only the vertical delta is sent; the key flags go in the low word and the delta, cut to
        // 16 bits, in the high word.
        Integer delta = we->angleDelta().y();
        WPARAM keys = MouseKeys(we->buttons(), we->modifiers());
        TMessage m{WM_MOUSEWHEEL, (keys & 0xFFFF) | (static_cast<WPARAM>(delta & 0xFFFF) << 16),
                   MakeLParam(g.x(), g.y()), 0};
        bool def = Dispatch(w, m);
        if (def && base && ws::Lookup(h)) base->BaseEvent(e);
        return true;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return HandleKey(w, widget, static_cast<QKeyEvent*>(e), base);
      case QEvent::FocusIn: {
        TMessage m{WM_SETFOCUS, 0, 0, 0};
        bool def = Dispatch(w, m);
        if (def && base && ws::Lookup(h)) base->BaseEvent(e);
        return true;
      }
      case QEvent::FocusOut: {
        TMessage m{WM_KILLFOCUS, 0, 0, 0};
        bool def = Dispatch(w, m);
        if (def && base && ws::Lookup(h)) base->BaseEvent(e);
        return true;
      }
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate: {
        // Child widgets get no activation messages.
        if (!widget->isWindow()) return false;
        TMessage m{WM_ACTIVATE,
                   e->type() == QEvent::WindowActivate ? static_cast<WPARAM>(WA_ACTIVE)
                                                       : static_cast<WPARAM>(WA_INACTIVE),
                   0, 0};
        Dispatch(w, m);
        if (ws::Lookup(h) && w->Widget) w->Widget->update();
        // Returns false, so Qt still processes the activation itself.
        return false;
      }
      case QEvent::WindowStateChange: {
        if (!widget->isWindow()) return false;
        // Minimized or restored by the window system.
        Qt::WindowStates st = widget->windowState();
        // Minimized wins over maximized when both are set.
        WPARAM kind = (st & Qt::WindowMinimized)   ? SIZE_MINIMIZED
                      : (st & Qt::WindowMaximized) ? SIZE_MAXIMIZED
                                                   : SIZE_RESTORED;
        TMessage m{WM_SIZE, kind, MakeLParam(widget->width(), widget->height()), 0};
        Dispatch(w, m);
        return false;
      }
      case QEvent::Close: {
        // The Qt close is refused; whether the window closes is left to the WM_CLOSE handling.
        e->ignore();
        TMessage m{WM_CLOSE, 0, 0, 0};
        Dispatch(w, m);
        return true;
      }
      case QEvent::Leave:
        if (w->Control && Application->MouseControl()) {
          TControl* mc = Application->MouseControl();
          // The application's mouse control is cleared only when it is this window's control or
          // one of its graphic (non-window) children.
          if (mc == w->Control || (mc->Parent() == w->Control && !dynamic_cast<TWinControl*>(mc))) {
            Application->SetMouseControl(nullptr);
            // The mouse left the control whose hint may be showing.
            Application->CancelHintFor(mc);
          }
        }
        return false;
      case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QPoint g = ce->globalPos();
        // A menu opened from the keyboard sends -1 instead of a point.
        LPARAM lp = ce->reason() == QContextMenuEvent::Keyboard ? -1 : MakeLParam(g.x(), g.y());
        TMessage m{WM_CONTEXTMENU, h, lp, 0};
        Dispatch(w, m);
        return true;
      }
      case QEvent::Resize:
      case QEvent::Move: {
        ws::LayoutNonClientChildren(w);
        if (w->Overlay) {
          TRect ins = ws::Insets(w);
          w->Overlay->setGeometry(ins.Left, ins.Top, widget->width() - ins.Left - ins.Right,
                                  widget->height() - ins.Top - ins.Bottom);
        }
        // Only moves and sizes that the window system made to top-level windows with a control are
        // reported; PlaceWindow flags its own with SettingGeometry.
        if (w->SettingGeometry || !widget->isWindow() || !w->Control) return false;
        // The window system moved or sized a top-level window.
        QRect g = widget->geometry();
        TRect r = Bounds(g.x(), g.y(), g.width(), g.height());
        TMessage m{WM_WINDOWPOSCHANGED, 0, PtrToLParam(&r), 0};
        ws::Deliver(w, m);
        return false;
      }
      default:
        return false;
    }
  } catch (...) {
    Application->HandleException();
    return true;
  }
}

// ---- Default handling
// ------------------------------------------------------------------------------------
namespace {

// The tests run in order: client area, outside the window, scroll bars, frame (a thick frame has
// 16-pixel corners), caption and close button, menu, and finally border. For a thick frame with W
// of 300 and H of 200, the point (2, 10) gives HTTOPLEFT and (2, 100) gives HTLEFT.
LRESULT DefaultHitTest(ws::TWindow* w, TPoint screen) {
  if (!w->Widget) return HTNOWHERE;
  if (w->ExStyle & WS_EX_TRANSPARENT) return HTTRANSPARENT;
  TPoint o = WindowScreenOrigin(w);
  Integer x = screen.X - o.X, y = screen.Y - o.Y;
  Integer W = w->Widget->width(), H = w->Widget->height();
  TRect ins = ws::Insets(w);
  if (x >= ins.Left && x < W - ins.Right && y >= ins.Top && y < H - ins.Bottom) return HTCLIENT;
  if (x < 0 || y < 0 || x >= W || y >= H) return HTNOWHERE;
  // The scroll bars answer only where they lie, between the client area and
  // the frame; the caption row and the frame keep their own hit codes.
  if (w->VScroll && w->VScroll->geometry().contains(x, y)) return HTVSCROLL;
  if (w->HScroll && w->HScroll->geometry().contains(x, y)) return HTHSCROLL;
  bool thick = w->Style & WS_THICKFRAME;
  Integer frame = thick ? 4 : ((w->Style & WS_DLGFRAME) ? 3 : ((w->Style & WS_BORDER) ? 1 : 0));
  if (thick) {
    Integer corner = 16;
    bool left = x < frame, right = x >= W - frame, top = y < frame, bottom = y >= H - frame;
    if ((left && y < corner) || (top && x < corner)) return HTTOPLEFT;
    if ((right && y < corner) || (top && x >= W - corner)) return HTTOPRIGHT;
    if ((left && y >= H - corner) || (bottom && x < corner)) return HTBOTTOMLEFT;
    if ((right && y >= H - corner) || (bottom && x >= W - corner)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  } else if (x < frame || y < frame || x >= W - frame || y >= H - frame) {
    return HTBORDER;
  }
  if ((w->Style & WS_CAPTION) == WS_CAPTION) {
    Integer ch = (w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION;
    if (y < frame + ch) {
      // The close zone is the last ch - 1 pixels of the caption row, inside the frame.
      if ((w->Style & WS_SYSMENU) && x >= W - frame - ch + 1) return HTCLOSE;
      return HTCAPTION;
    }
  }
  // Anything else in the band, below the caption, is the menu when a menu bar exists.
  if (w->MenuBar) return HTMENU;
  return HTBORDER;
}

void BeginNCDrag(ws::TWindow* w, Integer hit, TPoint screen) {
  // On a desktop, the window system's own move or resize is tried first. When it is refused, or
  // when headless, the drag runs here: its state is recorded, so HandleMouse routes moves to
  // NCDragMove until the release.
  if (!w->Control) return;
  QWidget* widget = w->Widget;
  if (widget && widget->isWindow() && widget->windowHandle() && !ws::IsHeadless()) {
    bool ok = false;
    if (hit == HTCAPTION) {
      ok = widget->windowHandle()->startSystemMove();
    } else {
      Qt::Edges edges;
      if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
      if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
      if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
      if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
      ok = widget->windowHandle()->startSystemResize(edges);
    }
    if (ok) return;
  }
  gNCDrag.Window = w->Handle;
  gNCDrag.Hit = hit;
  gNCDrag.Start = screen;
  gNCDrag.StartRect = w->Control->BoundsRect();
  TMessage m{WM_ENTERSIZEMOVE, 0, 0, 0};
  ws::Deliver(w, m);
}

}  // namespace

// WM_SYSCOMMAND's Close (SC_CLOSE), as the system menu and Alt+F4 send it.
constexpr WPARAM kSysCommandClose = 0xF060;

// Marks the bridge frame of this message, if any, then gives a native window's procedure the first
// chance, then applies the defaults below.
LRESULT DefWindowProc(HWND handle, TMessage& m) {
  ws::TWindow* w = ws::Lookup(handle);
  if (!w) return 0;
  // A message that came from a Qt event: Qt's handling of it runs after.
  for (auto it = gFrames.rbegin(); it != gFrames.rend(); ++it) {
    // The frame matches by message address, so only the message object that the bridge sent marks
    // it.
    if (it->Window == w && it->Message == &m) {
      it->DefaultRequested = true;
      break;
    }
  }
  if (w->NativeProc && w->NativeProc(m)) return m.Result;
  switch (m.Msg) {
    case WM_NCHITTEST:
      return DefaultHitTest(w, LParamToPoint(m.LParam));
    case WM_NCLBUTTONDOWN: {
      Integer hit = static_cast<Integer>(m.WParam);
      // A press on the close button does nothing; the close is posted on the release over it.
      if (hit == HTCLOSE) return 0;
      if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT))
        BeginNCDrag(w, hit, LParamToPoint(m.LParam));
      return 0;
    }
    case WM_NCLBUTTONUP:
      if (static_cast<Integer>(m.WParam) == HTCLOSE) PostMessage(handle, WM_CLOSE, 0, 0);
      return 0;
    case WM_ERASEBKGND:
      // Zero means not erased, so BridgePaint fills the background.
      return 0;
    case WM_GETDLGCODE:
      return w->DlgCode;
    case WM_LBUTTONDOWN:
      // Windows flagged ClickFocus, as native edits are, take focus on a left click.
      if (w->ClickFocus && w->Widget && !w->Widget->hasFocus()) ws::SetFocus(w);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_SETTEXT:
      // LParam points to a String; a zero LParam changes nothing but still answers 1.
      if (m.LParam) ws::SetText(w, *reinterpret_cast<const String*>(m.LParam));
      return 1;
    case WM_SETREDRAW:
      SetRedraw(handle, m.WParam != 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the top-level window to close, as its system menu's
      // Close does; the request is posted, so the key's handling ends first.
      if (m.WParam == VK_F4) {
        QWidget* topWidget = w->Widget ? w->Widget->window() : nullptr;
        auto* top = dynamic_cast<KxWindowWidget*>(topWidget);
        if (top && top->Win) PostMessage(top->Win->Handle, WM_SYSCOMMAND, kSysCommandClose, 0);
      }
      return 0;
    case WM_SYSCOMMAND:
      // The command is in the upper twelve bits; the system uses the lower four.
      if ((m.WParam & 0xFFF0) == kSysCommandClose) SendMessage(handle, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      // A message-only window frees itself on WM_CLOSE; a control's window is left to the control.
      if (!w->Control) DeallocateHWnd(handle);
      return 0;
    default:
      return 0;
  }
}

// ---- Overlay
// ------------------------------------------------------------------------------------------------
KxOverlay::KxOverlay(QWidget* parent) : QWidget(parent) {
  // Transparent for the mouse and without a background, it draws over the client area without
  // taking input.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

// Drawing an inverted shape that is already present removes it, as drawing it twice by XOR
// restores the pixels. Every other shape is appended; non-inverted shapes go at the next
// Invalidate.
void KxOverlay::Toggle(const TOverlayShape& s) {
  if (s.Inverted) {
    auto it = std::find(Shapes.begin(), Shapes.end(), s);
    if (it != Shapes.end()) {
      Shapes.erase(it);
      update();
      return;
    }
  }
  Shapes.push_back(s);
  update();
}

void KxOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (const TOverlayShape& s : Shapes) {
    // Inverted shapes use an XOR raster operation, so overlapping ones cancel; the others paint
    // normally.
    p.setCompositionMode(s.Inverted ? QPainter::RasterOp_NotSourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
    p.setPen(s.Pen);
    p.setBrush(s.Brush);
    p.drawPath(s.Path);
  }
}

// ---- WinApi
// ----------------------------------------------------------------------------------------------------
LRESULT SendMessage(HWND window, Cardinal msg, WPARAM wParam, LPARAM lParam) {
  // Synchronous, and without Deliver's exception guard; an unknown handle returns 0.
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return 0;
  TMessage m{msg, wParam, lParam, 0};
  if (w->Control) {
    w->Control->WindowProc(m);
  } else if (w->Method) {
    TWndMethod method = w->Method;
    method(m);
  }
  return m.Result;
}

bool PostMessage(HWND window, Cardinal msg, WPARAM wParam, LPARAM lParam) {
  ws::EnsureApplication();
  // False for an unknown handle; the handle is looked up again on delivery, since the window may
  // go in between.
  if (!ws::Lookup(window)) return false;
  QCoreApplication::postEvent(Dispatcher(), new KxPostEvent(window, msg, wParam, lParam));
  return true;
}

HWND AllocateHWnd(TWndMethod method) {
  // A message-only record, with no widget or control; it receives messages through method.
  auto* w = new ws::TWindow;
  w->Handle = gNextHandle++;
  w->Method = std::move(method);
  Table()[w->Handle] = w;
  return w->Handle;
}

void DeallocateHWnd(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  // Does nothing for control windows and unknown handles.
  if (!w || w->Control) return;
  if (gCapture == window) gCapture = 0;
  KillWindowTimers(window);
  Table().erase(window);
  for (auto& f : gFrames)
    if (f.Window == w) f.Window = nullptr;
  // The method may be running right now: free the record later.
  w->Destroying = true;
  if (QCoreApplication::instance())
    QTimer::singleShot(0, [w] { delete w; });
  else
    delete w;
}

bool IsWindow(HWND window) {
  return ws::Lookup(window) != nullptr;
}

bool IsWindowVisible(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  return w && w->Widget && w->Widget->isVisible();
}

bool IsWindowEnabled(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  return w && w->Widget && w->Widget->isEnabled();
}

bool EnableWindow(HWND window, bool enable) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  bool was = w->Widget->isEnabled();
  w->Widget->setEnabled(enable);
  // Returns true when the window was disabled before.
  return !was;
}

HWND GetParent(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  return w ? w->Parent : 0;
}

// Re-parenting a window: a top-level window becomes a child window (it keeps
// its own frame and caption) or the other way round.
HWND SetParent(HWND child, HWND newParent) {
  ws::TWindow* w = ws::Lookup(child);
  if (!w || !w->Widget) return 0;
  HWND old = w->Parent;
  ws::TWindow* pw = ws::Lookup(newParent);
  QWidget* widget = w->Widget;
  // The geometry is kept through the re-parenting. The widget is shown again because changing a
  // widget's parent hides it.
  QRect g = widget->geometry();
  bool visible = widget->isVisible();
  if (pw && pw->Widget) {
    widget->setParent(pw->Widget, Qt::Widget);
    w->Style = (w->Style & ~WS_POPUP) | WS_CHILD;
  } else {
    widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    w->Style &= ~WS_CHILD;
  }
  w->Parent = pw ? newParent : 0;
  widget->setGeometry(g);
  ws::ClipToParentClient(w);
  if (visible) widget->show();
  if (pw && pw->Overlay) pw->Overlay->raise();
  return old;
}

bool ShowWindow(HWND window, Integer cmd) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  // Returns the visibility from before the call.
  bool was = w->Widget->isVisible();
  switch (cmd) {
    case SW_HIDE:
      w->Widget->hide();
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      w->Widget->setAttribute(Qt::WA_ShowWithoutActivating);
      w->Widget->show();
      break;
    case SW_SHOWMAXIMIZED:
      w->Widget->showMaximized();
      break;
    case SW_SHOWMINIMIZED:
      w->Widget->showMinimized();
      break;
    default:
      w->Widget->show();
      break;
  }
  return was;
}

bool SetWindowPos(HWND window, HWND insertAfter, Integer x, Integer y, Integer cx, Integer cy,
                  Cardinal flags) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  QWidget* widget = w->Widget;
  // Z-order changes are skipped with SWP_NOZORDER and for headless top-level windows. x, y, cx and
  // cy are used in the coordinates of the widget's parent, without insets.
  if (!(flags & SWP_NOZORDER) && !(widget->isWindow() && ws::IsHeadless())) {
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)
      widget->raise();
    else if (insertAfter == HWND_BOTTOM)
      widget->lower();
    else if (ws::TWindow* a = ws::Lookup(insertAfter))
      if (a->Widget) widget->stackUnder(a->Widget);
  }
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
    QRect g = widget->geometry();
    if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
    if (!(flags & SWP_NOSIZE)) g.setSize(QSize(cx, cy));
    widget->setGeometry(g);
    // In each branch, only a control with no parent control takes its bounds from the new
    // geometry.
    if (w->Control && !widget->isWindow() && w->Parent && w->Control->Parent() == nullptr) {
      // A window placed in a foreign parent keeps its control's bounds.
      w->Control->SetBoundsRect(Bounds(g.x(), g.y(), g.width(), g.height()));
    } else if (w->Control && w->Control->Parent() == nullptr && widget->isWindow()) {
      w->Control->SetBoundsRect(Bounds(g.x(), g.y(), g.width(), g.height()));
    } else if (w->Control && w->Control->Parent() == nullptr) {
      w->Control->SetBoundsRect(Bounds(g.x(), g.y(), g.width(), g.height()));
    }
  }
  if (flags & SWP_FRAMECHANGED) {
    ws::LayoutNonClientChildren(w);
    widget->update();
  }
  if (flags & SWP_SHOWWINDOW) {
    if (flags & SWP_NOACTIVATE) widget->setAttribute(Qt::WA_ShowWithoutActivating);
    widget->show();
  }
  if (flags & SWP_HIDEWINDOW) widget->hide();
  return true;
}

TWindowPosBatch::TWindowPosBatch() {
  // Batches nest; only the outermost destructor places the pending windows.
  ++ws::gBatchDepth;
}

TWindowPosBatch::~TWindowPosBatch() {
  if (--ws::gBatchDepth > 0) return;
  try {
    // Exceptions from placing are reported here, so none leaves the destructor.
    ws::ApplyPendingPlacements();
  } catch (...) {
    Application->HandleException();
  }
}

bool MoveWindow(HWND window, Integer x, Integer y, Integer cx, Integer cy, bool) {
  // The repaint flag is ignored.
  return SetWindowPos(window, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

Integer GetWindowLong(HWND window, Integer index) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return 0;
  if (index == GWL_STYLE) return static_cast<Integer>(w->Style);
  if (index == GWL_EXSTYLE) return static_cast<Integer>(w->ExStyle);
  return 0;
}

Integer SetWindowLong(HWND window, Integer index, Integer value) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return 0;
  // Returns the old value; indexes other than style and ex-style change nothing and return 0.
  Integer old = GetWindowLong(window, index);
  if (index == GWL_STYLE)
    ws::SetStyle(w, static_cast<Cardinal>(value), w->ExStyle);
  else if (index == GWL_EXSTYLE)
    ws::SetStyle(w, w->Style, static_cast<Cardinal>(value));
  return old;
}

bool GetWindowRect(HWND window, TRect& r) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  TPoint o = WindowScreenOrigin(w);
  // Screen coordinates of the whole window, frame included.
  r = Bounds(o.X, o.Y, w->Widget->width(), w->Widget->height());
  return true;
}

bool GetClientRect(HWND window, TRect& r) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  TRect ins = ws::Insets(w);
  // The client area's size, at origin (0, 0).
  r = Rect(0, 0, w->Widget->width() - ins.Left - ins.Right,
           w->Widget->height() - ins.Top - ins.Bottom);
  return true;
}

bool ClientToScreen(HWND window, TPoint& p) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  QPoint q = w->Widget->mapToGlobal(ws::ClientToWidget(w, p));
  p = {q.x(), q.y()};
  return true;
}

bool ScreenToClient(HWND window, TPoint& p) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  p = ws::WidgetToClient(w, w->Widget->mapFromGlobal(QPoint(p.X, p.Y)));
  return true;
}

void MapWindowPoints(HWND from, HWND to, TPoint* points, int count) {
  for (int i = 0; i < count; ++i) {
    // A from of 0 means the points are already screen points, and a to of 0 leaves them as screen
    // points.
    if (from) ClientToScreen(from, points[i]);
    if (to) ScreenToClient(to, points[i]);
  }
}

HWND WindowFromPoint(TPoint screenPos) {
  ws::EnsureApplication();
  QWidget* top = QApplication::widgetAt(screenPos.X, screenPos.Y);
  if (!top) {
    // Offscreen windows are not found by the window system: search ours,
    // topmost (newest) first.
    HWND best = 0;
    for (auto& [h, w] : Table()) {
      if (!w->Widget || !w->Widget->isVisible() || !w->Widget->isWindow()) continue;
      if (w->ExStyle & WS_EX_TRANSPARENT) continue;
      TPoint o = WindowScreenOrigin(w);
      if (screenPos.X >= o.X && screenPos.Y >= o.Y && screenPos.X < o.X + w->Widget->width() &&
          screenPos.Y < o.Y + w->Widget->height())
        best = std::max(best, h);
    }
    if (!best) return 0;
    top = ws::Lookup(best)->Widget;
    QWidget* child = top->childAt(top->mapFromGlobal(QPoint(screenPos.X, screenPos.Y)));
    if (child) top = child;
  }
  // Walks up to the nearest widget bound to a window record, so a point over a scroll bar or menu
  // bar reports its window.
  for (QWidget* q = top; q; q = q->parentWidget()) {
    if (auto* k = dynamic_cast<KxWindowWidget*>(q)) {
      if (k->Win) return k->Win->Handle;
    }
  }
  return 0;
}

HWND GetFocus() {
  ws::EnsureApplication();
  // The nearest window widget on the focus widget's parent chain; 0 when focus is elsewhere or
  // nowhere.
  for (QWidget* q = QApplication::focusWidget(); q; q = q->parentWidget())
    if (auto* k = dynamic_cast<KxWindowWidget*>(q))
      if (k->Win) return k->Win->Handle;
  return 0;
}

HWND SetFocus(HWND window) {
  HWND old = GetFocus();
  if (ws::TWindow* w = ws::Lookup(window)) ws::SetFocus(w);
  return old;
}

HWND GetActiveWindow() {
  ws::EnsureApplication();
  QWidget* a = QApplication::activeWindow();
  // Only an active window that is itself a window widget counts.
  if (auto* k = dynamic_cast<KxWindowWidget*>(a)) return k->Win ? k->Win->Handle : 0;
  return 0;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

bool SetForegroundWindow(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return false;
  ws::Activate(w);
  return true;
}

bool InvalidateRect(HWND window, const TRect* r, bool) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return false;
  ws::Invalidate(w, r);
  return true;
}

bool UpdateWindow(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w) return false;
  ws::Update(w);
  return true;
}

// The window and all its child windows are painted again, now.
bool RedrawWindow(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return false;
  // Child widgets are only marked; the window itself is repainted at once.
  for (QWidget* c : w->Widget->findChildren<QWidget*>()) c->update();
  w->Widget->update();
  w->Widget->repaint();
  return true;
}

void SetRedraw(HWND window, bool redraw) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return;
  w->Widget->setUpdatesEnabled(redraw);
  // WM_SETREDRAW's default handling comes here as well.
  if (redraw) w->Widget->update();
}

bool IsWindowMirrored(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  return w && (w->ExStyle & WS_EX_LAYOUTRTL);
}

// ---- Capture and cursor
// -------------------------------------------------------------------------------------------
HWND SetCapture(HWND window) {
  // Setting the same window again returns at once, with no message. Otherwise the new capture and
  // grab are in place before the old window hears WM_CAPTURECHANGED with the new handle in LParam.
  HWND old = gCapture;
  if (old == window) return old;
  gCapture = window;
  GrabForCapture(window);
  if (old) {
    if (ws::TWindow* ow = ws::Lookup(old)) {
      TMessage m{WM_CAPTURECHANGED, 0, static_cast<LPARAM>(window), 0};
      ws::Deliver(ow, m);
    }
  }
  return old;
}

HWND GetCapture() {
  return gCapture;
}

bool ReleaseCapture() {
  HWND old = gCapture;
  // Always true. LParam 0 tells the old window that no window took the capture.
  gCapture = 0;
  ReleaseCaptureGrab();
  if (old) {
    if (ws::TWindow* ow = ws::Lookup(old)) {
      TMessage m{WM_CAPTURECHANGED, 0, 0, 0};
      ws::Deliver(ow, m);
    }
  }
  return true;
}

bool ClipCursor(const TRect* r) {
  // A null rectangle ends the confinement; otherwise a cursor outside it is moved in at once.
  gHasClip = r != nullptr;
  if (r) {
    gClip = *r;
    TPoint p;
    GetCursorPos(p);
    TPoint c = Clamp(p);
    if (c.X != p.X || c.Y != p.Y) SetCursorPos(c.X, c.Y);
  }
  return true;
}

bool GetClipCursor(TRect& r) {
  if (gHasClip)
    r = gClip;
  else
    r = Bounds(0, 0, ws::ScreenWidth(), ws::ScreenHeight());
  return true;
}

bool GetCursorPos(TPoint& p) {
  ws::EnsureApplication();
  // Headless, there is no real cursor: the last known position, clamped, is reported.
  if (ws::IsHeadless()) {
    p = Clamp(gCursorKnown ? gCursorPos : TPoint{0, 0});
    return true;
  }
  QPoint q = QCursor::pos();
  p = Clamp({q.x(), q.y()});
  return true;
}

bool SetCursorPos(Integer x, Integer y) {
  ws::EnsureApplication();
  TPoint p = Clamp({x, y});
  gCursorPos = p;
  gCursorKnown = true;
  if (!ws::IsHeadless()) QCursor::setPos(p.X, p.Y);
  return true;
}

// The state of a key as of the input event being handled, as the input
// events reported it: not the keyboard's state at this moment, which a quick
// chord (Shift+Down pressed and released within milliseconds) has already
// left by the time its events are handled.
SmallInt GetKeyState(Integer virtKey) {
  if (virtKey < 0 || virtKey > 255) return 0;
  // Held keys report -128, whose sign bit marks them as down; no toggle state is reported.
  return gKeyDown[virtKey] ? -128 : 0;
}

Integer GetSystemMetricsDragWidth() {
  return 4;
}
Integer GetDoubleClickTime() {
  return 500;
}

// ---- Regions
// ---------------------------------------------------------------------------------------------------------
HRGN CreateRectRgn(Integer x1, Integer y1, Integer x2, Integer y2) {
  // x2 and y2 are exclusive, while a QRect built from corners includes its bottom-right corner,
  // hence the -1: (0, 0, 10, 5) gives 10 by 5. normalized copes with swapped corners.
  return new TRegionData{QRegion(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized())};
}
HRGN CreateEllipticRgn(Integer x1, Integer y1, Integer x2, Integer y2) {
  return new TRegionData{QRegion(QRect(x1, y1, x2 - x1, y2 - y1), QRegion::Ellipse)};
}
HRGN CreateRoundRectRgn(Integer x1, Integer y1, Integer x2, Integer y2, Integer w, Integer h) {
  QPainterPath path;
  // w and h are the size of the corner ellipse, so the radii are w / 2 and h / 2. The region
  // follows a polygon approximation of the curve.
  path.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), w / 2.0, h / 2.0);
  return new TRegionData{QRegion(path.toFillPolygon().toPolygon())};
}
HRGN CreatePolygonRgn(const std::vector<TPoint>& points) {
  QPolygon poly;
  for (const TPoint& p : points) poly << QPoint(p.X, p.Y);
  return new TRegionData{QRegion(poly)};
}
Integer CombineRgn(HRGN dest, HRGN a, HRGN b, Integer mode) {
  // b is used by every combining mode; an unknown mode copies a. The result is 1 for an empty
  // region, 2 for a single rectangle and 3 for more.
  if (!dest || !a) return 0;
  QRegion r;
  switch (mode) {
    case RGN_AND:
      r = a->Region.intersected(b->Region);
      break;
    case RGN_OR:
      r = a->Region.united(b->Region);
      break;
    case RGN_XOR:
      r = a->Region.xored(b->Region);
      break;
    case RGN_DIFF:
      r = a->Region.subtracted(b->Region);
      break;
    default:
      r = a->Region;
      break;
  }
  dest->Region = r;
  return r.isEmpty() ? 1 : (r.rectCount() == 1 ? 2 : 3);
}
bool PtInRegion(HRGN rgn, Integer x, Integer y) {
  return rgn && rgn->Region.contains(QPoint(x, y));
}
bool GetRgnBox(HRGN rgn, TRect& r) {
  if (!rgn) return false;
  QRect b = rgn->Region.boundingRect();
  r = Bounds(b.x(), b.y(), b.width(), b.height());
  return true;
}
void DeleteObject(HRGN rgn) {
  delete rgn;
}

Integer SetWindowRgn(HWND window, HRGN rgn, bool redraw) {
  ws::TWindow* w = ws::Lookup(window);
  // Takes ownership of rgn in every case, even for an unknown window. A null or empty region
  // removes the window region.
  std::unique_ptr<TRegionData> owned(rgn);
  if (!w || !w->Widget) return 0;
  w->HasWindowRegion = rgn && !rgn->Region.isEmpty();
  w->WindowRegion = w->HasWindowRegion ? rgn->Region : QRegion();
  ws::ClipToParentClient(w);
  if (redraw) w->Widget->update();
  return 1;
}

// ---- Device contexts
// -------------------------------------------------------------------------------------------------
QPainter* TDeviceContext::P() {
  // The painter is opened on first use with the DC's origin and clip. A DC without a device, such
  // as an overlay DC, yields nullptr.
  if (!Painter) {
    if (!Device) return nullptr;
    Painter = std::make_unique<QPainter>(Device);
    ApplyState();
  }
  return Painter.get();
}

void TDeviceContext::ApplyState() {
  if (!Painter) return;
  // The transform is reset so the origin is set absolutely, not added to the last one.
  Painter->resetTransform();
  Painter->translate(Origin);
  if (HasClip)
    Painter->setClipRegion(Clip);
  else
    Painter->setClipping(false);
}

void TDeviceContext::Suspend() {
  if (Painter) {
    Painter->end();
    Painter.reset();
  }
}

TDeviceContext::~TDeviceContext() {
  Suspend();
}

namespace {
KxOverlay* EnsureOverlay(ws::TWindow* w) {
  // At most one overlay per window, covering the client area and raised above the window's
  // children.
  if (!w->Overlay && w->Widget) {
    auto* o = new KxOverlay(w->Widget);
    TRect ins = ws::Insets(w);
    o->setGeometry(ins.Left, ins.Top, w->Widget->width() - ins.Left - ins.Right,
                   w->Widget->height() - ins.Top - ins.Bottom);
    o->show();
    o->raise();
    w->Overlay = o;
  }
  return w->Overlay;
}
}  // namespace

HDC GetDC(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  if (!w || !w->Widget) return nullptr;
  // An overlay DC has no device, so P() yields nullptr and FillRectDC ignores it. The caller frees
  // it with ReleaseDC.
  auto* dc = new TDeviceContext;
  dc->OverlayWindow = w;
  EnsureOverlay(w);
  return dc;
}

HDC GetWindowDC(HWND window) {
  HDC dc = GetDC(window);
  if (ws::TWindow* w = ws::Lookup(window)) {
    TRect ins = ws::Insets(w);
    // The origin moves back by the insets, so (0, 0) is the window's outer corner, frame included.
    dc->Origin = QPoint(-ins.Left, -ins.Top);
  }
  return dc;
}

Integer ReleaseDC(HWND, HDC dc) {
  delete dc;
  return 1;
}

void ClearOverlay(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  if (w && w->Overlay) {
    w->Overlay->Shapes.clear();
    w->Overlay->update();
  }
}

Integer OverlayShapeCount(HWND window) {
  ws::TWindow* w = ws::Lookup(window);
  return (w && w->Overlay) ? static_cast<Integer>(w->Overlay->Shapes.size()) : 0;
}

Integer SaveDC(HDC dc) {
  if (!dc) return 0;
  dc->Stack.push_back({dc->Origin, dc->Clip, dc->HasClip});
  // Returns the new depth, which is the index that RestoreDC takes.
  return static_cast<Integer>(dc->Stack.size());
}

bool RestoreDC(HDC dc, Integer saved) {
  if (!dc || saved <= 0 || saved > static_cast<Integer>(dc->Stack.size())) return false;
  TDeviceContext::Saved s = dc->Stack[saved - 1];
  // Restoring entry n drops it and every later save: after saves 1, 2 and 3, RestoreDC(dc, 2)
  // leaves only 1.
  dc->Stack.resize(saved - 1);
  dc->Origin = s.Origin;
  dc->Clip = s.Clip;
  dc->HasClip = s.HasClip;
  dc->ApplyState();
  return true;
}

void OffsetDCOrigin(HDC dc, Integer dx, Integer dy) {
  if (!dc) return;
  dc->Origin += QPoint(dx, dy);
  // The origin moves by (dx, dy) and the clip moves the other way, so it covers the same device
  // pixels.
  if (dc->HasClip) dc->Clip.translate(-dx, -dy);
  dc->ApplyState();
}

TPoint GetDCOrigin(HDC dc) {
  return dc ? TPoint{dc->Origin.x(), dc->Origin.y()} : TPoint{};
}

Integer IntersectClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b) {
  if (!dc) return 0;
  QRegion rr(QRect(l, t, r - l, b - t));
  dc->Clip = dc->HasClip ? dc->Clip.intersected(rr) : rr;
  dc->HasClip = true;
  dc->ApplyState();
  return 1;
}

Integer ExcludeClipRect(HDC dc, Integer l, Integer t, Integer r, Integer b) {
  if (!dc) return 0;
  // Without a clip, a very large rectangle stands for everything.
  QRegion all = dc->HasClip ? dc->Clip : QRegion(QRect(-100000, -100000, 200000, 200000));
  dc->Clip = all.subtracted(QRegion(QRect(l, t, r - l, b - t)));
  dc->HasClip = true;
  dc->ApplyState();
  return 1;
}

TRect GetClipBox(HDC dc) {
  if (!dc) return {};
  QRect b;
  if (dc->HasClip) {
    b = dc->Clip.boundingRect();
  } else if (dc->Image) {
    // An image DC without a clip reports the image, in logical coordinates.
    b = QRect(-dc->Origin.x(), -dc->Origin.y(), dc->Image->width(), dc->Image->height());
  } else {
    b = QRect(-100000, -100000, 200000, 200000);
  }
  return Bounds(b.x(), b.y(), b.width(), b.height());
}

void FillRectDC(HDC dc, const TRect& r, TColor color) {
  // Overlay DCs skip filling.
  if (!dc || dc->OverlayWindow) return;
  if (QPainter* p = dc->P())
    p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(color));
}

// ---- Timers
// ----------------------------------------------------------------------------------------------------------
Cardinal SetTimer(HWND window, Cardinal id, Cardinal interval) {
  // Returns 0 for an unknown window. Any timer with the same window and id is replaced. WM_TIMER
  // is delivered only while the window exists.
  ws::EnsureApplication();
  if (!ws::Lookup(window)) return 0;
  KillTimer(window, id);
  auto* t = new QTimer(Dispatcher());
  t->setInterval(static_cast<int>(interval));
  QObject::connect(t, &QTimer::timeout, [window, id] {
    if (ws::TWindow* w = ws::Lookup(window)) {
      TMessage m{WM_TIMER, id, 0, 0};
      ws::Deliver(w, m);
    }
  });
  Timers()[{window, id}] = t;
  t->start();
  return id;
}

bool KillTimer(HWND window, Cardinal id) {
  auto& t = Timers();
  auto it = t.find({window, id});
  if (it == t.end()) return false;
  it->second->stop();
  it->second->deleteLater();
  t.erase(it);
  return true;
}

// ---- Metrics
// ----------------------------------------------------------------------------------------------------------
TRect GetNonClientInsets(Cardinal style, Cardinal exStyle, bool hasMenu) {
  // A thick frame gives 4, a dialog frame 3, and a border 1, and a client edge adds 2. For
  // example, WS_THICKFRAME with WS_CAPTION and WS_EX_CLIENTEDGE gives 6 on every side, plus
  // SM_CYCAPTION at the top.
  Integer frame = 0;
  if (style & WS_THICKFRAME)
    frame = 4;
  else if (style & WS_DLGFRAME)
    frame = 3;
  else if (style & WS_BORDER)
    frame = 1;
  if (exStyle & WS_EX_CLIENTEDGE) frame += 2;
  TRect r{frame, frame, frame, frame};
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.Top += (exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION;
  if (hasMenu) r.Top += SM_CYMENU;
  if (style & WS_VSCROLL) r.Right += SM_CXVSCROLL;
  if (style & WS_HSCROLL) r.Bottom += SM_CYHSCROLL;
  return r;
}

void MessageBeep(Cardinal) {
  // Beeps only when an application exists and a real display is in use.
  if (QCoreApplication::instance() && !ws::IsHeadless()) QApplication::beep();
}

TWinControl* FindControl(HWND handle) {
  ws::TWindow* w = ws::Lookup(handle);
  return w ? w->Control : nullptr;
}

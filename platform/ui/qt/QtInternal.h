// Internal to the widget set: the Qt side of windows, device contexts and
// pixel storage. Only files in platform/ui/qt include this.
#pragma once

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

class QMenuBar;
class TMenu;
class QIcon;
class QScrollBar;

struct TImageData {
  QImage Image;
};

struct TRegionData {
  QRegion Region;
};

// A shape drawn on a window's overlay. Inverted shapes toggle: drawing the
// same shape again removes it.
struct TOverlayShape {
  QPainterPath Path;
  QPen Pen;
  QBrush Brush;
  bool Inverted = false;
  bool operator==(const TOverlayShape& o) const {
    return Path == o.Path && Pen == o.Pen && Brush == o.Brush && Inverted == o.Inverted;
  }
};

class KxOverlay;

namespace ws {

struct TWindow {
  HWND Handle = 0;
  TWinControl* Control = nullptr;  // nullptr for message-only windows
  TWndMethod Method;               // message-only windows
  QPointer<QWidget> Widget;
  Cardinal Style = 0;
  Cardinal ExStyle = 0;
  HWND Parent = 0;  // the window parent (may differ from the control parent)
  QPointer<KxOverlay> Overlay;
  QPointer<QMenuBar> MenuBar;
  QPointer<QScrollBar> HScroll;
  QPointer<QScrollBar> VScroll;
  TMainMenu* Menu = nullptr;
  // The region set with SetWindowRgn (the window's visible part).
  QRegion WindowRegion;
  bool HasWindowRegion = false;
  bool SettingGeometry = false;
  bool Destroying = false;
  String Text;
  // Native widgets: their text lives in the widget; a click focuses them.
  std::function<bool(String&)> GetTextFn;
  std::function<void(const String&)> SetTextFn;
  bool ClickFocus = false;
  // Class-specific default handling (edit messages of an edit window ...).
  std::function<bool(TMessage&)> NativeProc;
  LRESULT DlgCode = 0;
};

TWindow* Lookup(HWND handle);
// The non-client insets of a window from its style (and menu bar).
TRect Insets(const TWindow* w);
// Sends a message to the window's procedure, guarding against exceptions.
LRESULT Deliver(TWindow* w, TMessage& m);
// Window-local (widget) point -> client coordinates (mirroring applied).
TPoint WidgetToClient(const TWindow* w, QPoint p);
QPoint ClientToWidget(const TWindow* w, TPoint p);
void LayoutNonClientChildren(TWindow* w);
// Masks a child window to the part inside its parent's client area.
void ClipToParentClient(TWindow* w);
void RebuildMenuBar(TWindow* w);
QIcon MenuItemIcon(TMenu* menu, TMenuItem* item);

}  // namespace ws

// The drawing target behind an HDC: a widget while it paints, a bitmap's
// pixels, or a window's overlay (shapes recorded, not painted).
struct TDeviceContext {
  QPaintDevice* Device = nullptr;
  QImage* Image = nullptr;
  ws::TWindow* OverlayWindow = nullptr;
  QWidget* PaintWidget = nullptr;
  std::unique_ptr<QPainter> Painter;
  QPoint Origin;
  QRegion Clip;
  bool HasClip = false;
  // A right-to-left window paints into a buffer in its own coordinates; the
  // buffer reaches the screen flipped (x -> width - 1 - x), as the platform
  // mirrors such a window's drawing. Text is flipped in place beforehand so
  // that it reads normally.
  bool Mirrored = false;
  struct Saved {
    QPoint Origin;
    QRegion Clip;
    bool HasClip;
  };
  std::vector<Saved> Stack;

  // The painter, begun on first use and set up with origin and clip.
  QPainter* P();
  // Ends the painter (pixels of an image become readable).
  void Suspend();
  void ApplyState();
  ~TDeviceContext();
};

// The common base of every widget that is a window handle: the bridge
// calls BaseEvent for what a message's default handling leaves to Qt.
class KxWindowWidget {
 public:
  virtual ~KxWindowWidget() = default;
  virtual bool BaseEvent(QEvent* e) = 0;
  ws::TWindow* Win = nullptr;
};

// A plain window: everything it shows is painted through messages.
class KxWidget : public QWidget, public KxWindowWidget {
 public:
  explicit KxWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
  bool BaseEvent(QEvent* e) override { return QWidget::event(e); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

// Widgets whose event handler is running (a window freed by its own
// handler is deleted once the handler returned).
struct TEventScope {
  explicit TEventScope(QWidget* w);
  ~TEventScope();
};

// After a native widget painted itself: a designed control's window gets
// CM_PAINTOVER with a device context on its client area, so that its
// designer can draw over what Qt painted (native widgets send no WM_PAINT).
void PaintOverNative(ws::TWindow* w, QWidget* widget, QPaintEvent* e);

// A native Qt widget as a window handle: its own painting, every other
// event through the bridge.
template <class W>
class KxNative : public W, public KxWindowWidget {
 public:
  using W::W;
  bool BaseEvent(QEvent* e) override { return W::event(e); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint && Win && !Win->Destroying) {
      bool done = W::event(e);
      PaintOverNative(Win, this, static_cast<QPaintEvent*>(e));
      return done;
    }
    if (!Win || Win->Destroying || e->type() == QEvent::Paint) return W::event(e);
    TEventScope scope(this);
    if (BridgeEvent(Win, this, this, e)) return true;
    return W::event(e);
  }
};

// Native widget classes by window class name ("EDIT" ...): the factory
// makes the widget and sets up the window's text access.
using TNativeFactory = std::function<QWidget*(QWidget* parent, ws::TWindow* window)>;
void RegisterNativeClass(const String& className, TNativeFactory factory);

class KxOverlay : public QWidget {
 public:
  explicit KxOverlay(QWidget* parent);
  std::vector<TOverlayShape> Shapes;
  void Toggle(const TOverlayShape& s);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// Translates one Qt event of a window into messages; true when the event
// is finished (no Qt default handling wanted).
bool BridgeEvent(ws::TWindow* w, QWidget* widget, KxWindowWidget* base, QEvent* e);
// Paints a window's non-client area and client area through messages.
void BridgePaint(ws::TWindow* w, QWidget* widget, QPaintEvent* e);

// Draws text at box through fn; in a mirrored device context the glyphs
// are flipped within box first (see TDeviceContext::Mirrored).
void DrawTextUnmirrored(TDeviceContext* dc, QPainter* p, const QRectF& box,
                        const std::function<void()>& fn);

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
QFont ToQFont(const TFont* f);

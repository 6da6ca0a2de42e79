// Internal to the Qt parts of the standard controls: native widgets whose
// input also arrives at child widgets (the viewport of a scroll area, its
// scroll bars, the edit field of a combo box). Input of such a child goes
// through the window's message bridge like the widget's own input, so that
// a designer sees every click and a running control raises its events; when
// the control leaves the message to its default handling, the child
// handles the event as Qt would.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

#include "platform/ui/qt/QtInternal.h"

// Where the widget's default handling of a bridged child event goes.
struct KxChildRoute {
  QPointer<QWidget> Target;
  QEvent* Original = nullptr;
  bool DefaultWanted = false;
  bool Forwarding = false;

  bool Handle(QEvent* e) {
    if (e == Original) {
      DefaultWanted = true;
      return true;
    }
    // A changed event (a key the control replaced): the child gets it.
    if (Target) {
      Forwarding = true;
      QCoreApplication::sendEvent(Target, e);
      Forwarding = false;
    }
    return true;
  }
};

// A native widget that can route default handling to one of its children.
// Mouse input sent to the widget itself at a point over a bridged child
// (input made up by a program, such as a test's) goes on to that child, as
// the window system would have delivered it.
template <class W>
class KxNativeEx : public KxNative<W> {
 public:
  explicit KxNativeEx(QWidget* parent) : KxNative<W>(parent) {}
  KxChildRoute Route;
  std::vector<QPointer<QWidget>> Bridged;
  bool BaseEvent(QEvent* e) override {
    if (Route.Target) return Route.Handle(e);
    return KxNative<W>::BaseEvent(e);
  }

 protected:
  bool event(QEvent* e) override {
    if (!FForwarding && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
                         e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseMove)) {
      auto* me = static_cast<QMouseEvent*>(e);
      if (QWidget* child = BridgedChildAt(me->position().toPoint())) {
        QPointF local = child->mapFrom(this, me->position());
        QMouseEvent ce(me->type(), local, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
        FForwarding = true;
        QCoreApplication::sendEvent(child, &ce);
        FForwarding = false;
        return true;
      }
    }
    return KxNative<W>::event(e);
  }

 private:
  QWidget* BridgedChildAt(QPoint pos) {
    for (const auto& c : Bridged)
      if (c && c->isVisible() && c->geometry().contains(c->parentWidget() == this ? pos : c->parentWidget()->mapFrom(this, pos)))
        return c;
    return nullptr;
  }
  bool FForwarding = false;
};

// Sends the input of a child widget through the bridge of its native top
// widget. Install with BridgeChild(top, child).
class KxChildFilter : public QObject {
 public:
  KxChildFilter(QWidget* top, KxWindowWidget* base, KxChildRoute* route)
      : QObject(top), FTop(top), FBase(base), FRoute(route) {}

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  QWidget* FTop;
  KxWindowWidget* FBase;
  KxChildRoute* FRoute;
};

template <class W>
void BridgeChild(KxNativeEx<W>* top, QWidget* child) {
  if (!child) return;
  child->setMouseTracking(true);
  child->installEventFilter(new KxChildFilter(top, top, &top->Route));
  top->Bridged.push_back(child);
}

// Sends a notification (CN_COMMAND with a code) to a window by handle.
void NotifyWindow(HWND h, Word code, LPARAM lParam = 0);

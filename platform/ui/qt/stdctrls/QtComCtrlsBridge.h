// Native widgets of the Win32-page controls that are made of several Qt
// widgets (a calendar's table, a scroll area's viewport, a spin box's line
// edit): input of the inner widgets goes through the window's messages as
// the outer widget's own input does, so a designer sees it first.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/qt/QtInternal.h"

// While an inner widget's event is being bridged, the window's default
// handling ("let Qt process it") only records that it is wanted; the inner
// widget then processes the event itself.
class KxForwardingBase {
 public:
  virtual ~KxForwardingBase() = default;
  bool Forwarding = false;
  bool DefaultWanted = false;
  // Set while the outer widget hands an event on to an inner one itself
  // (the event was bridged already).
  bool Bypass = false;
};

// Input that arrives at the outer widget (sent there directly rather than
// by the window system) goes on to the inner widget that would have got it.
template <class W>
class KxComposite : public KxNative<W>, public KxForwardingBase {
 public:
  using KxNative<W>::KxNative;
  bool BaseEvent(QEvent* e) override {
    if (Forwarding) {
      DefaultWanted = true;
      return true;
    }
    if (!Bypass) {
      switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
          if (QWidget* proxy = this->focusProxy()) return HandOn(proxy, e);
          break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
          auto* me = static_cast<QMouseEvent*>(e);
          QWidget* child = this->childAt(me->position().toPoint());
          if (child && child != this) {
            QMouseEvent local(me->type(), child->mapFrom(this, me->position()), me->globalPosition(), me->button(),
                              me->buttons(), me->modifiers());
            return HandOn(child, &local);
          }
          break;
        }
        default: break;
      }
    }
    return KxNative<W>::BaseEvent(e);
  }

 private:
  bool HandOn(QWidget* target, QEvent* e) {
    Bypass = true;
    QApplication::sendEvent(target, e);
    Bypass = false;
    return true;
  }
};

// Installs the bridge on every inner widget of root (now present ones);
// inner widgets take the focus only through the window.
void BridgeInnerWidgets(QWidget* root, HWND handle);

// A widget of a native class, set up the way the widget set sets up its
// own native windows.
template <class T>
T* MakeNative(QWidget* parent, ws::TWindow* w) {
  auto* widget = new T(parent);
  widget->Win = w;
  return widget;
}

// Looks up the live window of a handle; nullptr when it is gone.
inline ws::TWindow* LiveWindow(HWND h) {
  ws::TWindow* w = ws::Lookup(h);
  return (w && !w->Destroying) ? w : nullptr;
}

QColor NativeColor(TColor c);
QRect ToQRect(const TRect& r);

// The rich edit (QtComCtrlsRich.cpp).
void RegisterRichNativeClass();
// The item views and the rich edit (QtComCtrlsLists.cpp).
void RegisterListNativeClasses();
// Pushes the state of a tree view, list view or rich edit; false when the
// control is none of these.
bool SyncListWidget(TWinControl* control, QWidget* widget);

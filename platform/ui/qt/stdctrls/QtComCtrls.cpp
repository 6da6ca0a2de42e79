// The Qt side of the Win32-page controls: native widget classes (slider,
// progress bar, hot key field, date-time edit, calendar), the push of each
// control's state into its widget, and drawing in the native style.
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTextCharFormat>
#include <cmath>
#include <mutex>

#include "platform/ui/qt/stdctrls/QtComCtrlsBridge.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"

namespace nat = comctrls_native;

// ---- Inner-widget bridge ---------------------------------------------------------------------------------
namespace {

// Routes input and focus events of a composite widget's inner widgets through the window's message
// path (BridgeEvent), as if they had reached the outer widget. It is the counterpart of
// KxComposite::BaseEvent, and the two coordinate through the outer widget's Forwarding,
// DefaultWanted and Bypass flags.
class KxInnerBridge : public QObject {
 public:
  KxInnerBridge(QObject* parent, HWND handle) : QObject(parent), FHandle(handle) {}

 protected:
  // Only mouse, wheel, key, focus and context menu events are bridged; every other event type goes
  // to the default filter untouched. Returning true swallows the event, and returning false lets
  // the inner widget process it.
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::ContextMenu: break;
      default: return QObject::eventFilter(watched, e);
    }
    // The window is found again by handle on each event instead of being held as a pointer. Once
    // the window is gone or being destroyed, the filter steps aside and the inner widget handles
    // the event alone.
    ws::TWindow* w = LiveWindow(FHandle);
    if (!w || !w->Widget) return false;
    auto* fwd = dynamic_cast<KxForwardingBase*>(w->Widget.data());
    auto* base = dynamic_cast<KxWindowWidget*>(w->Widget.data());
    // Bypass is set while the outer widget is itself sending an already bridged event on to this
    // inner widget; bridging it again would deliver it to the window twice.
    if (!fwd || !base || fwd->Bypass) return false;
    // Focus changes inside the widget are not focus changes of the window.
    if (e->type() == QEvent::FocusOut) {
      // When focus moves to the outer widget or to another of its descendants, the window keeps
      // the focus, so no focus-out is bridged and Qt handles the change.
      QWidget* other = QApplication::focusWidget();
      if (other && (other == w->Widget || w->Widget->isAncestorOf(other))) return false;
    }
    HWND h = FHandle;
    // Forwarding is saved and put back, so a bridged event raised while another is being handled
    // leaves the flag as the outer call found it. DefaultWanted is cleared, so only this event's
    // request for default handling is read afterwards.
    bool wasForwarding = fwd->Forwarding;
    fwd->Forwarding = true;
    fwd->DefaultWanted = false;
    bool finished = BridgeEvent(w, w->Widget, base, e);
    bool wantDefault = fwd->DefaultWanted;
    // The window's handler may destroy the window. The flag is written back only while the handle
    // still looks up, and a vanished window makes the filter swallow the event rather than hand it
    // to a widget in teardown.
    if (ws::Lookup(h)) fwd->Forwarding = wasForwarding;
    if (!ws::Lookup(h)) return true;
    // While Forwarding is set, the window's default handling only sets DefaultWanted (in
    // KxComposite::BaseEvent). Returning false here then lets the inner widget do that default
    // processing itself; otherwise BridgeEvent's result decides whether the event is consumed.
    if (wantDefault) return false;
    return finished;
  }

 private:
  HWND FHandle;
};

}  // namespace

// One bridge object, parented to root and so deleted with it, serves every child present now;
// children created later are not covered. NoFocus means the inner widgets take focus only through
// the window. Mouse tracking makes button-less moves reach the bridge.
void BridgeInnerWidgets(QWidget* root, HWND handle) {
  auto* bridge = new KxInnerBridge(root, handle);
  for (QWidget* child : root->findChildren<QWidget*>()) {
    child->installEventFilter(bridge);
    child->setFocusPolicy(Qt::NoFocus);
    child->setMouseTracking(true);
  }
}

QColor NativeColor(TColor c) { return ToQColor(c); }
// TRect holds edges, while QRect is built from the left-top corner plus width and height.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

namespace {

// ---- Date conversions -------------------------------------------------------------------------------------
const QDate kEpoch(1899, 12, 30);

// The whole part of the value counts days from kEpoch, and the fraction is the time of day. For
// negative values the fraction is taken as absolute, so -1.25 becomes 1899-12-29 06:00, one day
// before the epoch at a quarter day.
QDateTime ToQDateTime(TDateTime v) {
  double days = std::trunc(v);
  double frac = std::fabs(v - days);
  qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
  // Rounding can reach a full day (0.99999999999 of a day rounds to 86400000 ms), so the time is
  // clamped to the last millisecond to keep the date from rolling over.
  if (ms >= 86400000) ms = 86399999;
  return QDateTime(kEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

// Inverse of ToQDateTime: before the epoch the time of day is subtracted, so 1899-12-29 06:00
// gives days -1 and fraction 0.25, and the result is -1.25 again.
TDateTime FromQDateTime(const QDateTime& d) {
  double days = static_cast<double>(kEpoch.daysTo(d.date()));
  double frac = d.time().msecsSinceStartOfDay() / 86400000.0;
  return days >= 0 ? days + frac : days - frac;
}

// Delivers a state change of the widget to the control, if it still lives.
template <class C, class F>
void ToControl(HWND h, F&& f) {
  // Nothing happens if the window is gone or its control is not a C. Exceptions from the control's
  // handler go to the application's handler instead of escaping into Qt's signal dispatch.
  if (ws::TWindow* w = LiveWindow(h))
    if (auto* c = dynamic_cast<C*>(w->Control)) {
      try {
        f(c);
      } catch (...) {
        Application->HandleException();
      }
    }
}

// ---- Native classes ----------------------------------------------------------------------------------------
// A slider that also shows the track bar's selection range and its manual
// ticks.
class KxTrackBar : public KxNative<QSlider> {
 public:
  using KxNative<QSlider>::KxNative;
  // The selection band is drawn only while ShowSel is set and SelEnd is greater than SelStart.
  int SelStart = 0, SelEnd = 0;
  bool ShowSel = false;
  bool ManualTicks = false;
  // The side the manual ticks go on, kept here because the slider's own tick position is switched
  // off while manual ticks are drawn.
  QSlider::TickPosition ManualSide = QSlider::NoTicks;
  // Extra tick values; the minimum and maximum are added when painting, so the ends always get
  // ticks.
  std::vector<int> Ticks;

 protected:
  // Paints the stock slider first and then draws the selection band and the manual ticks on top,
  // using the style's groove and handle rectangles for geometry.
  void paintEvent(QPaintEvent* e) override {
    QSlider::paintEvent(e);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    bool horizontal = orientation() == Qt::Horizontal;
    // The handle's centre travels over the groove minus one handle length. With the groove at x 0
    // and width 200 and a handle 20 wide, span is 180 and offset 10, so value 50 of 0..100 lands
    // at 10 + 90 = 100.
    int span = horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
    int offset = horizontal ? groove.x() + handle.width() / 2 : groove.y() + handle.height() / 2;
    auto pos = [&](int v) {
      return offset + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown);
    };
    QPainter p(this);
    if (ShowSel && SelEnd > SelStart) {
      int a = pos(SelStart), b = pos(SelEnd);
      // A 5-pixel band centred on the groove, from the smaller to the larger of the two positions,
      // so an inverted bar still gives a positive width.
      QRect band = horizontal ? QRect(std::min(a, b), groove.center().y() - 2, std::abs(b - a), 5)
                              : QRect(groove.center().x() - 2, std::min(a, b), 5, std::abs(b - a));
      p.fillRect(band, palette().color(QPalette::Highlight));
    }
    if (ManualTicks) {
      p.setPen(palette().color(QPalette::WindowText));
      // The ticks are copied so that appending the minimum and maximum leaves the stored list
      // unchanged.
      std::vector<int> ticks = Ticks;
      ticks.push_back(minimum());
      ticks.push_back(maximum());
      for (int t : ticks) {
        int x = pos(t);
        bool before = ManualSide == QSlider::TicksAbove || ManualSide == QSlider::TicksLeft || ManualSide == QSlider::TicksBothSides;
        bool after = ManualSide == QSlider::TicksBelow || ManualSide == QSlider::TicksRight || ManualSide == QSlider::TicksBothSides;
        if (horizontal) {
          // Each tick is a 4-pixel line starting 2 pixels outside the groove, on the sides
          // ManualSide asks for.
          if (before) p.drawLine(x, groove.top() - 6, x, groove.top() - 2);
          if (after) p.drawLine(x, groove.bottom() + 2, x, groove.bottom() + 6);
        } else {
          if (before) p.drawLine(groove.left() - 6, x, groove.left() - 2, x);
          if (after) p.drawLine(groove.right() + 2, x, groove.right() + 6, x);
        }
      }
    }
  }
};

// Position changes the user makes are reported through NativePositionChanged. Only the handle is
// captured, so a change after the window dies is dropped by ToControl.
QWidget* NewTrackBar(QWidget* parent, ws::TWindow* w) {
  auto* s = MakeNative<KxTrackBar>(parent, w);
  s->setOrientation(Qt::Horizontal);
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS;
  HWND h = w->Handle;
  QObject::connect(s, &QSlider::valueChanged, [h](int v) { ToControl<TTrackBar>(h, [v](TTrackBar* t) { t->NativePositionChanged(v); }); });
  return s;
}

QWidget* NewProgressBar(QWidget* parent, ws::TWindow* w) {
  auto* p = MakeNative<KxNative<QProgressBar>>(parent, w);
  // The bar shows no percentage text.
  p->setTextVisible(false);
  return p;
}

// A read-only line edit whose text the window reads and writes through GetTextFn and SetTextFn.
// These functions live on the window and use a QPointer, so once the widget is deleted GetTextFn
// returns false and SetTextFn does nothing.
QWidget* NewHotKey(QWidget* parent, ws::TWindow* w) {
  auto* e = MakeNative<KxNative<QLineEdit>>(parent, w);
  e->setReadOnly(true);
  e->setContextMenuPolicy(Qt::NoContextMenu);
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
  w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
  return e;
}

QWidget* NewDateTime(QWidget* parent, ws::TWindow* w) {
  auto* d = MakeNative<KxComposite<QDateTimeEdit>>(parent, w);
  d->setCalendarPopup(true);
  // The widest range the edit allows, from year 100 to 9999; SyncCalendarLimits falls back to the
  // same range when the control sets no limit.
  d->setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
  d->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS;
  HWND h = w->Handle;
  QObject::connect(d, &QDateTimeEdit::dateTimeChanged, [h](const QDateTime& v) {
    ToControl<TCommonCalendar>(h, [&](TCommonCalendar* c) {
      // The edit shows either the date or the time; the other part stays.
      TDateTime old = c->DateTime();
      TDateTime nv = FromQDateTime(v);
      // A picker without a custom format edits only one part of the value, and the other part is
      // taken from the control's value. For example, with the old value 45000.75 and a date-kind
      // edit giving 45001.0, the result is 45001.75. With a custom format, the whole edited value
      // is used.
      if (auto* p = dynamic_cast<TDateTimePicker*>(c)) {
        if (p->Kind() == dtkDate && p->Format().empty())
          nv = std::trunc(nv) + (old - std::trunc(old));
        else if (p->Kind() == dtkTime && p->Format().empty())
          nv = std::trunc(old) + (nv - std::trunc(nv));
      }
      c->NativeDateTimeChanged(nv);
    });
  });
  // Bridging runs after the widget is set up, so only the inner widgets that exist by then get the
  // filter.
  BridgeInnerWidgets(d, h);
  return d;
}

QWidget* NewMonthCal(QWidget* parent, ws::TWindow* w) {
  auto* c = MakeNative<KxComposite<QCalendarWidget>>(parent, w);
  c->setGridVisible(false);
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS;
  HWND h = w->Handle;
  // Selecting a day keeps the control's time of day: with the old value 45000.75 and a newly
  // selected day 45002 from the epoch, the control gets 45002.75.
  QObject::connect(c, &QCalendarWidget::selectionChanged, [h, c] {
    QDate d = c->selectedDate();
    ToControl<TCommonCalendar>(h, [&](TCommonCalendar* cal) {
      TDateTime old = cal->DateTime();
      cal->NativeDateTimeChanged(static_cast<double>(kEpoch.daysTo(d)) + (old - std::trunc(old)));
    });
  });
  BridgeInnerWidgets(c, h);
  return c;
}

// ---- State pushes --------------------------------------------------------------------------------------------
void SyncTrackBar(TTrackBar* t, KxTrackBar* s) {
  // Signals are blocked so that pushing the control's state does not come back to it as a position
  // change.
  QSignalBlocker block(s);
  s->setOrientation(t->Orientation() == trHorizontal ? Qt::Horizontal : Qt::Vertical);
  // The platform's vertical bar has its minimum at the top.
  s->setInvertedAppearance(t->Orientation() == trVertical);
  // The controls are inverted together with the appearance, so keys and the wheel still move the
  // handle toward the side they point at.
  s->setInvertedControls(t->Orientation() == trVertical);
  // The range is ordered, so a control with Min above Max still gives the slider a valid range.
  s->setRange(std::min(t->Min(), t->Max()), std::max(t->Min(), t->Max()));
  s->setValue(t->Position());
  // Steps and the tick interval are at least 1, because a zero or negative size from the control
  // would leave the slider with no step.
  s->setSingleStep(std::max(1, t->LineSize()));
  s->setPageStep(std::max(1, t->PageSize()));
  s->setTickInterval(std::max(1, t->Frequency()));
  QSlider::TickPosition tp = QSlider::NoTicks;
  // The marks setting picks below or above for a horizontal bar and right or left for a vertical
  // one; with the tsNone style no side is chosen.
  if (t->TickStyle() != tsNone) {
    switch (t->TickMarks()) {
      case tmBottomRight: tp = t->Orientation() == trHorizontal ? QSlider::TicksBelow : QSlider::TicksRight; break;
      case tmTopLeft: tp = t->Orientation() == trHorizontal ? QSlider::TicksAbove : QSlider::TicksLeft; break;
      case tmBoth: tp = QSlider::TicksBothSides; break;
    }
  }
  // Manual ticks are drawn by the widget itself at the given values.
  s->ManualTicks = t->TickStyle() == tsManual;
  s->ManualSide = tp;
  s->Ticks.assign(t->Ticks().begin(), t->Ticks().end());
  // For manual ticks the slider's own ticks are switched off and paintEvent draws them at
  // ManualSide instead.
  s->setTickPosition(s->ManualTicks ? QSlider::NoTicks : tp);
  s->SelStart = t->SelStart();
  s->SelEnd = t->SelEnd();
  s->ShowSel = t->ShowSelRange();
  // The band and manual ticks are fields read only by paintEvent, so a repaint is requested
  // explicitly.
  s->update();
}

void SyncProgress(TProgressBar* p, QProgressBar* q) {
  q->setOrientation(p->Orientation() == pbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // The range is ordered as for the track bar, so a reversed Min and Max still gives a valid
  // range.
  q->setRange(std::min(p->Min(), p->Max()), std::max(p->Min(), p->Max()));
  q->setValue(p->Position());
}

// Gives a custom format with textual replacements applied in this order, or, for an empty format,
// a format taken from the current locale.
QString QtDateFormat(const TDateTimePicker* p) {
  if (!p->Format().empty()) {
    // The platform's format letters map onto Qt's for the common cases.
    QString f = QString::fromStdString(p->Format());
    f.replace("nn", "mm");
    f.replace("am/pm", "ap");
    f.replace("AM/PM", "AP");
    return f;
  }
  QLocale loc;
  // An empty time format uses the locale's short time format only if that format shows seconds,
  // and otherwise uses "HH:mm:ss", so seconds always appear.
  if (p->Kind() == dtkTime) return loc.timeFormat(QLocale::ShortFormat).contains('s') ? loc.timeFormat(QLocale::ShortFormat) : "HH:mm:ss";
  return loc.dateFormat(p->DateFormat() == dfLong ? QLocale::LongFormat : QLocale::ShortFormat);
}

// A zero MinDate or MaxDate means no limit and maps to the same outermost date the edit was
// created with.
void SyncCalendarLimits(TCommonCalendar* c, QDateTimeEdit* e) {
  if (c->MinDate() != 0)
    e->setMinimumDate(ToQDateTime(c->MinDate()).date());
  else
    e->setMinimumDate(QDate(100, 1, 1));
  if (c->MaxDate() != 0)
    e->setMaximumDate(ToQDateTime(c->MaxDate()).date());
  else
    e->setMaximumDate(QDate(9999, 12, 31));
}

// The locale default comes from QLocale. Any other value is shifted by one, so the control's first
// enum value maps to Qt::Monday (1).
Qt::DayOfWeek QtFirstDay(TCalDayOfWeek d) {
  if (d == dowLocaleDefault) return QLocale().firstDayOfWeek();
  return static_cast<Qt::DayOfWeek>(static_cast<int>(d) + 1);
}

void SyncDateTime(TDateTimePicker* p, QDateTimeEdit* e) {
  QSignalBlocker block(e);
  e->setDisplayFormat(QtDateFormat(p));
  // The calendar popup is used only for a date-kind picker in combo box mode.
  e->setCalendarPopup(p->DateMode() == dmComboBox && p->Kind() == dtkDate);
  SyncCalendarLimits(p, e);
  e->setDateTime(ToQDateTime(p->DateTime()));
  // The calendar widget exists only while the popup is on, so the first day of the week is set
  // only then.
  if (QCalendarWidget* cw = e->calendarWidget()) cw->setFirstDayOfWeek(QtFirstDay(p->FirstDayOfWeek()));
}

void SyncMonthCal(TMonthCalendar* m, QCalendarWidget* c) {
  // Blocking signals keeps setSelectedDate from reporting back to the control through
  // selectionChanged.
  QSignalBlocker block(c);
  c->setFirstDayOfWeek(QtFirstDay(m->FirstDayOfWeek()));
  c->setVerticalHeaderFormat(m->WeekNumbers() ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
  c->setMinimumDate(m->MinDate() != 0 ? ToQDateTime(m->MinDate()).date() : QDate(100, 1, 1));
  c->setMaximumDate(m->MaxDate() != 0 ? ToQDateTime(m->MaxDate()).date() : QDate(9999, 12, 31));
  c->setSelectedDate(ToQDateTime(m->DateTime()).date());
  QTextCharFormat header;
  // The title colours of the control go to the header row's text format.
  header.setBackground(NativeColor(m->CalColors()->TitleBackColor()));
  header.setForeground(NativeColor(m->CalColors()->TitleTextColor()));
  c->setHeaderTextFormat(header);
}

}  // namespace

namespace comctrls_native {

// call_once makes repeated or concurrent calls register each native class exactly once.
void EnsureNativeClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterNativeClass(kTrackBarClass, NewTrackBar);
    RegisterNativeClass(kProgressClass, NewProgressBar);
    RegisterNativeClass(kHotKeyClass, NewHotKey);
    RegisterNativeClass(kDateTimeClass, NewDateTime);
    RegisterNativeClass(kMonthCalClass, NewMonthCal);
    RegisterListNativeClasses();
    RegisterRichNativeClass();
  });
}

// Chooses the push by the control's type, and does nothing when the widget is not the matching
// kind. Controls of any other type go to SyncListWidget, and its result is not used here.
void SyncWidget(TWinControl* control) {
  if (!control || !control->Window()) return;
  QWidget* widget = control->Window()->Widget;
  if (!widget) return;
  if (auto* t = dynamic_cast<TTrackBar*>(control)) {
    if (auto* s = dynamic_cast<KxTrackBar*>(widget)) SyncTrackBar(t, s);
  } else if (auto* p = dynamic_cast<TProgressBar*>(control)) {
    if (auto* q = dynamic_cast<QProgressBar*>(widget)) SyncProgress(p, q);
  } else if (auto* d = dynamic_cast<TDateTimePicker*>(control)) {
    if (auto* e = dynamic_cast<QDateTimeEdit*>(widget)) SyncDateTime(d, e);
  } else if (auto* m = dynamic_cast<TMonthCalendar*>(control)) {
    if (auto* c = dynamic_cast<QCalendarWidget*>(widget)) SyncMonthCal(m, c);
  } else {
    SyncListWidget(control, widget);
  }
}

TSize TextExtent(TFont* font, const String& text) {
  // The application object is created first if needed, since font metrics depend on it.
  ws::EnsureApplication();
  QFontMetrics fm(ToQFont(font));
  QString s = QString::fromStdString(text);
  // The width is the text's horizontal advance, and the height is that of one line of the font
  // regardless of the text.
  return {fm.horizontalAdvance(s), fm.height()};
}

// ---- Drawing -------------------------------------------------------------------------------------------
namespace {
QTabBar::Shape TabShape(TTabSide side) {
  switch (side) {
    case tsdBottom: return QTabBar::RoundedSouth;
    case tsdLeft: return QTabBar::RoundedWest;
    case tsdRight: return QTabBar::RoundedEast;
    default: return QTabBar::RoundedNorth;
  }
}

// Runs a drawing with the painter of a device context, leaving its state as it was.
template <class F>
void WithPainter(HDC dc, F&& f) {
  // A null device context or one without a painter draws nothing. The painter is saved and
  // restored around the drawing, and the application's style does the drawing.
  if (!dc) return;
  QPainter* p = dc->P();
  if (!p) return;
  p->save();
  f(p, QApplication::style());
  p->restore();
}
}  // namespace

void DrawTabShape(HDC dc, const TRect& r, TTabSide side, bool selected, bool hot, bool enabled) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionTab opt;
    opt.rect = ToQRect(r);
    opt.shape = TabShape(side);
    opt.state = QStyle::State_None;
    if (enabled) opt.state |= QStyle::State_Enabled;
    if (selected) opt.state |= QStyle::State_Selected;
    if (hot) opt.state |= QStyle::State_MouseOver;
    // Every tab is drawn as a middle tab.
    opt.position = QStyleOptionTab::Middle;
    opt.palette = QApplication::palette();
    style->drawControl(QStyle::CE_TabBarTabShape, &opt, p, nullptr);
  });
}

void DrawTabPane(HDC dc, const TRect& r, TTabSide side) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionTabWidgetFrame opt;
    opt.rect = ToQRect(r);
    opt.shape = TabShape(side);
    opt.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    opt.state = QStyle::State_Enabled;
    opt.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, p, nullptr);
  });
}

void DrawButtonFace(HDC dc, const TRect& r, bool down, bool hot, bool flat, bool enabled) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionButton opt;
    opt.rect = ToQRect(r);
    opt.state = down ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    if (enabled) opt.state |= QStyle::State_Enabled;
    if (hot) opt.state |= QStyle::State_MouseOver;
    if (flat) opt.features = QStyleOptionButton::Flat;
    opt.palette = QApplication::palette();
    // A flat face that is neither down nor hot draws nothing, leaving the background showing.
    if (flat && !down && !hot) return;
    style->drawControl(QStyle::CE_PushButtonBevel, &opt, p, nullptr);
  });
}

void DrawArrow(HDC dc, const TRect& r, TArrowDirection direction, bool enabled) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOption opt;
    opt.rect = ToQRect(r);
    opt.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    opt.palette = QApplication::palette();
    // A direction that matches no case keeps the down arrow.
    QStyle::PrimitiveElement e = QStyle::PE_IndicatorArrowDown;
    switch (direction) {
      case adLeft: e = QStyle::PE_IndicatorArrowLeft; break;
      case adUp: e = QStyle::PE_IndicatorArrowUp; break;
      case adRight: e = QStyle::PE_IndicatorArrowRight; break;
      case adDown: e = QStyle::PE_IndicatorArrowDown; break;
    }
    style->drawPrimitive(e, &opt, p, nullptr);
  });
}

void DrawArrowButton(HDC dc, const TRect& r, TArrowDirection direction, bool pressed, bool enabled) {
  DrawButtonFace(dc, r, pressed, false, false, enabled);
  // The margin is a quarter of the shorter side, at least 2. A 16x16 button gets margin 4 and an
  // 8x8 arrow, and a pressed button moves the arrow 1 pixel down and right.
  Integer m = std::max(2, std::min(r.Width(), r.Height()) / 4);
  TRect a{r.Left + m, r.Top + m, r.Right - m, r.Bottom - m};
  if (pressed) a = {a.Left + 1, a.Top + 1, a.Right + 1, a.Bottom + 1};
  DrawArrow(dc, a, direction, enabled);
}

void DrawFocusFrame(HDC dc, const TRect& r) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionFocusRect opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    opt.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, p, nullptr);
  });
}

void DrawHeaderSection(HDC dc, const TRect& r, bool pressed, bool hot, bool flat, bool enabled) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionHeader opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_Horizontal;
    if (enabled) opt.state |= QStyle::State_Enabled;
    opt.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hot) opt.state |= QStyle::State_MouseOver;
    opt.orientation = Qt::Horizontal;
    opt.position = QStyleOptionHeader::Middle;
    opt.palette = QApplication::palette();
    // A flat section that is idle is painted plainly: a fill with the button brush and a single
    // mid-colour line at the right edge as the divider.
    if (flat && !pressed && !hot) {
      p->fillRect(opt.rect, opt.palette.button());
      p->setPen(opt.palette.mid().color());
      p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
      return;
    }
    style->drawControl(QStyle::CE_HeaderSection, &opt, p, nullptr);
  });
}

void DrawSizeGrip(HDC dc, const TRect& r) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionSizeGrip opt;
    opt.rect = ToQRect(r);
    opt.corner = Qt::BottomRightCorner;
    opt.state = QStyle::State_Enabled;
    opt.palette = QApplication::palette();
    style->drawControl(QStyle::CE_SizeGrip, &opt, p, nullptr);
  });
}

void DrawToolButtonFrame(HDC dc, const TRect& r, bool down, bool hot, bool flat, bool enabled) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionToolButton opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_None;
    if (enabled) opt.state |= QStyle::State_Enabled;
    if (down) opt.state |= QStyle::State_Sunken | QStyle::State_On;
    if (hot) opt.state |= QStyle::State_MouseOver;
    // Flat buttons get AutoRaise and are raised only while hot or down; when idle, the check below
    // leaves them undrawn.
    if (!flat || hot || down) opt.state |= QStyle::State_Raised;
    if (flat) opt.state |= QStyle::State_AutoRaise;
    opt.subControls = QStyle::SC_ToolButton;
    opt.activeSubControls = down ? QStyle::SC_ToolButton : QStyle::SC_None;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.palette = QApplication::palette();
    if (flat && !hot && !down) return;
    style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, p, nullptr);
  });
}

void DrawToolSeparator(HDC dc, const TRect& r, bool vertical) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOption opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_Enabled;
    // The horizontal state is set for a separator that is not vertical.
    if (!vertical) opt.state |= QStyle::State_Horizontal;
    opt.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, p, nullptr);
  });
}

void DrawGripper(HDC dc, const TRect& r, bool vertical) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOption opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_Enabled;
    if (!vertical) opt.state |= QStyle::State_Horizontal;
    opt.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, p, nullptr);
  });
}

void DrawSunkenFrame(HDC dc, const TRect& r) {
  WithPainter(dc, [&](QPainter* p, QStyle* style) {
    QStyleOptionFrame opt;
    opt.rect = ToQRect(r);
    opt.state = QStyle::State_Enabled | QStyle::State_Sunken;
    opt.lineWidth = 1;
    // A one-pixel styled panel drawn in the sunken state.
    opt.frameShape = QFrame::StyledPanel;
    opt.palette = QApplication::palette();
    style->drawPrimitive(QStyle::PE_Frame, &opt, p, nullptr);
  });
}

}  // namespace comctrls_native

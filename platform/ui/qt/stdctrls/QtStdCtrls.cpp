// The native widgets of StdCtrls on Qt: push buttons, check boxes, radio
// buttons, line and text edits, lists, combo boxes and scroll bars, with
// the operations of StdWidgets.h.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>
#include <algorithm>

#include "platform/ui/Forms.h"
#include "platform/ui/qt/stdctrls/QtStdBridge.h"
#include "platform/ui/stdctrls/StdCtrls.h"

// ---- The child bridge
// --------------------------------------------------------------------------------
bool KxChildFilter::eventFilter(QObject* obj, QEvent* e) {
  // Events that the route is forwarding to the child pass straight through, so they are not
  // bridged a second time.
  if (FRoute->Forwarding) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      break;
    default:
      return false;
  }
  // Without a live window, the child handles its input as plain Qt would.
  ws::TWindow* w = FBase->Win;
  if (!w || w->Destroying) return false;
  // The handle is kept because handling the message may destroy the window. Lookup afterwards
  // tells whether the window still exists.
  HWND h = w->Handle;
  // While the route is set, the top widget's BaseEvent sends default handling of this exact event
  // back here as DefaultWanted, instead of acting on the top widget.
  FRoute->Target = qobject_cast<QWidget*>(obj);
  FRoute->Original = e;
  FRoute->DefaultWanted = false;
  BridgeEvent(w, FTop, FBase, e);
  bool def = FRoute->DefaultWanted;
  FRoute->Target = nullptr;
  FRoute->Original = nullptr;
  // Once the window is gone, the event is consumed so the child does not act for a destroyed
  // control.
  if (!ws::Lookup(h)) return true;
  // Focus changes always reach the child; the bridge only reports them.
  if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) return false;
  // The child gets the original event only when the control left the message to default handling.
  return !def;
}

// Handles that no longer map to a window are ignored, so late notifications are harmless.
void NotifyWindow(HWND h, Word code, LPARAM lParam) {
  if (ws::TWindow* w = ws::Lookup(h)) {
    TMessage m{CN_COMMAND, MakeNotify(code), lParam, 0};
    ws::Deliver(w, m);
  }
}

namespace {

QString Q(const String& s) {
  return QString::fromStdString(s);
}
String S(const QString& s) {
  return s.toStdString();
}

// The platform's line breaks (CR LF) in a Qt text and back.
String ToPlatformLines(const QString& s) {
  String u = S(s);
  String r;
  r.reserve(u.size() + u.size() / 16);
  for (char c : u) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}
// Turns both CR LF and a lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc".
QString FromPlatformLines(const String& s) {
  String r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      r += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      continue;
    }
    r += s[i];
  }
  return Q(r);
}

template <class T>
T* As(ws::TWindow* w) {
  // Yields null when there is no window, no widget, or a widget of another class.
  return w && w->Widget ? qobject_cast<T*>(w->Widget.data()) : nullptr;
}

// Paints an owner-drawn item through the control: into an image of the
// item's size whose origin is the item's place in the client area.
void PaintOwnerDrawn(const TOwnerDrawProc& draw, QPainter* p, const QRect& rect,
                     QPoint clientOffset, Integer index, bool selected, bool focused, bool disabled,
                     bool comboEdit) {
  // The owner draws into an offscreen image, so its drawing is clipped to the item.
  if (!draw || rect.isEmpty()) return;
  QImage img(rect.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    TDeviceContext dc;
    dc.Device = &img;
    dc.Image = &img;
    // The owner sees the rectangle in the control's client coordinates.
    QPoint client = rect.topLeft() + clientOffset;
    // With the origin at minus the client position, the owner draws in client coordinates. An item
    // at client (2,22) gets origin (-2,-22), so drawing at (2,22) lands on image pixel (0,0).
    dc.Origin = -client;
    TOwnerDrawRequest r;
    r.DC = &dc;
    r.Index = index;
    r.Rect = Bounds(client.x(), client.y(), rect.width(), rect.height());
    r.Selected = selected;
    r.Focused = focused;
    r.Disabled = disabled;
    r.ComboEdit = comboEdit;
    // Exceptions from the owner go to the application handler and never unwind through Qt's paint
    // code.
    try {
      draw(r);
    } catch (...) {
      Application->HandleException();
    }
    dc.Suspend();
  }
  p->drawImage(rect.topLeft(), img);
}

// Draws list or drop-down rows through the control's owner-draw callback and sizes them by its
// measure callback.
class KxOwnerDrawDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  TOwnerDrawProc Draw;
  TMeasureItemProc Measure;
  // The list box whose items these are (nullptr: a combo box's drop-down).
  ws::TWindow* Win = nullptr;
  // The row height used when no measure callback is set.
  Integer FixedHeight = 13;
  bool ComboPopup = false;

  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QRect rect = opt.rect;
    // A check list box draws the item's check box itself; the owner draws
    // the rest of the row.
    QVariant check = idx.data(Qt::CheckStateRole);
    // Only items that carry a check state take this path.
    if (check.isValid()) {
      QStyleOptionViewItem o(opt);
      initStyleOption(&o, idx);
      const QWidget* w = opt.widget;
      QStyle* style = w ? w->style() : QApplication::style();
      o.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
      o.state &= ~QStyle::State_HasFocus;
      Qt::CheckState state = static_cast<Qt::CheckState>(check.toInt());
      o.state |= state == Qt::Checked
                     ? QStyle::State_On
                     : (state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off);
      // Paints the base color under the indicator and 3 px past it. The owner's rectangle then
      // starts at that point.
      p->fillRect(QRect(rect.left(), rect.top(), o.rect.right() + 3 - rect.left(), rect.height()),
                  opt.palette.brush(QPalette::Base));
      style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &o, p, w);
      rect.setLeft(o.rect.right() + 3);
    }
    // A list box's items: viewport to client coordinates.
    QPoint offset;
    if (Win) {
      if (auto* view = qobject_cast<const QAbstractItemView*>(opt.widget)) {
        TRect ins = ws::Insets(Win);
        // Moves from viewport coordinates to client coordinates: the viewport's position in the
        // view, less the window's insets.
        offset = view->viewport()->mapTo(view, QPoint(0, 0)) - QPoint(ins.Left, ins.Top);
      }
    }
    PaintOwnerDrawn(Draw, p, rect, offset, idx.row(), opt.state & QStyle::State_Selected,
                    opt.state & QStyle::State_HasFocus, !(opt.state & QStyle::State_Enabled),
                    false);
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    // The measure callback wins over FixedHeight. If it throws, FixedHeight stays.
    Integer h = FixedHeight;
    if (Measure) {
      try {
        h = Measure(idx.row());
      } catch (...) {
        Application->HandleException();
      }
    }
    // Width is at least 10 px and height at least 1 px, so no row collapses to nothing.
    return QSize(std::max(opt.rect.width(), 10), std::max<Integer>(h, 1));
  }
};

// A list of fixed-height rows (the platform's standard list box draws its
// own text, but at the row height the control asks for).
class KxRowHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Zero or less keeps the height that Qt's delegate computes.
  Integer Height = 0;
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    if (Height > 0) s.setHeight(Height);
    return s;
  }
};

class KxComboBox : public KxNativeEx<QComboBox> {
 public:
  explicit KxComboBox(QWidget* parent) : KxNativeEx<QComboBox>(parent) {}
  TOwnerDrawProc Draw;
  void showPopup() override {
    // CBN_DROPDOWN comes before the list opens, so the control can still fill it.
    if (Win) NotifyWindow(Win->Handle, CBN_DROPDOWN);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (Win) NotifyWindow(Win->Handle, CBN_CLOSEUP);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // An editable combo box shows its edit field, so only a fixed one has its item owner-drawn.
    if (!Draw || isEditable()) {
      QComboBox::paintEvent(e);
      return;
    }
    // Owner-drawn: the frame and button as usual, the item by the control.
    QComboBox::paintEvent(e);
    QPainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    QRect r =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Focus stands for both selected and focused here, because the combo box itself has no item
    // selection state.
    PaintOwnerDrawn(Draw, &p, r, QPoint(), currentIndex(), hasFocus(), hasFocus(), !isEnabled(),
                    true);
  }
};

// Reports text changes of a line edit, telling the user's from the program's.
struct TEditTextState {
  // Set around program text changes. The change signals read it to report 0 for the program and 1
  // for the user.
  bool Programmatic = false;
};

void SetupTextAccess(ws::TWindow* w, QLineEdit* e, std::shared_ptr<TEditTextState> state) {
  // The text functions can outlive the widget. The guard turns them into no-ops once it is
  // deleted, and GetTextFn then reports false.
  QPointer<QLineEdit> guard(e);
  w->GetTextFn = [guard](String& t) {
    if (!guard) return false;
    t = S(guard->text());
    return true;
  };
  w->SetTextFn = [guard, state](const String& t) {
    if (!guard) return;
    state->Programmatic = true;
    guard->setText(Q(t));
    // New text leaves the caret at the start, as the platform's edit does.
    guard->setCursorPosition(0);
    state->Programmatic = false;
  };
}

QWidget* MakeButton(QWidget* parent, ws::TWindow* w) {
  auto* b = new KxNativeEx<QPushButton>(parent);
  b->Win = w;
  // The button becomes the default only through ButtonSetDefault, not by taking focus.
  b->setAutoDefault(false);
  QPointer<QPushButton> guard(b);
  w->SetTextFn = [guard](const String& t) {
    if (guard) guard->setText(Q(t));
  };
  w->ClickFocus = true;
  // Signals capture the handle, not the window, so a click after destruction is dropped by
  // NotifyWindow.
  HWND h = w->Handle;
  QObject::connect(b, &QPushButton::clicked, [h] { NotifyWindow(h, BN_CLICKED); });
  return b;
}

QWidget* MakeCheckBox(QWidget* parent, ws::TWindow* w) {
  auto* b = new KxNativeEx<QCheckBox>(parent);
  b->Win = w;
  QPointer<QCheckBox> guard(b);
  w->SetTextFn = [guard](const String& t) {
    if (guard) guard->setText(Q(t));
  };
  w->ClickFocus = true;
  HWND h = w->Handle;
  QObject::connect(b, &QCheckBox::clicked, [h] { NotifyWindow(h, BN_CLICKED); });
  return b;
}

QWidget* MakeRadioButton(QWidget* parent, ws::TWindow* w) {
  auto* b = new KxNativeEx<QRadioButton>(parent);
  b->Win = w;
  // Checking and unchecking the siblings is the control's business.
  b->setAutoExclusive(false);
  QPointer<QRadioButton> guard(b);
  w->SetTextFn = [guard](const String& t) {
    if (guard) guard->setText(Q(t));
  };
  w->ClickFocus = true;
  HWND h = w->Handle;
  QObject::connect(b, &QRadioButton::clicked, [h] { NotifyWindow(h, BN_CLICKED); });
  return b;
}

QWidget* MakeEdit(QWidget* parent, ws::TWindow* w) {
  auto* e = new KxNativeEx<QLineEdit>(parent);
  e->Win = w;
  auto state = std::make_shared<TEditTextState>();
  SetupTextAccess(w, e, state);
  w->ClickFocus = true;
  // The edit asks for character and arrow keys, so dialog navigation does not take them.
  w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS;
  HWND h = w->Handle;
  QObject::connect(e, &QLineEdit::textChanged,
                   [h, state] { NotifyWindow(h, EN_CHANGE, state->Programmatic ? 0 : 1); });
  // Typed text follows the edit's character case.
  QPointer<QLineEdit> guard(e);
  QObject::connect(e, &QLineEdit::textEdited, [guard](const QString& text) {
    if (!guard) return;
    // The case comes from the widget property that EditSetOptions sets. Typing "a" in an
    // upper-case edit makes it "A" and keeps the caret where it was.
    int charCase = guard->property("kxCharCase").toInt();
    if (charCase == ecNormal) return;
    QString cased = charCase == ecUpperCase ? text.toUpper() : text.toLower();
    if (cased == text) return;
    int pos = guard->cursorPosition();
    guard->setText(cased);
    guard->setCursorPosition(pos);
  });
  return e;
}

QWidget* MakeMemo(QWidget* parent, ws::TWindow* w) {
  auto* e = new KxNativeEx<QPlainTextEdit>(parent);
  e->Win = w;
  auto state = std::make_shared<TEditTextState>();
  QPointer<QPlainTextEdit> guard(e);
  w->GetTextFn = [guard](String& t) {
    if (!guard) return false;
    // The raw text keeps no-break spaces, which toPlainText turns into
    // plain ones: a memo gives back the very lines it was given.
    QString text = guard->document()->toRawText();
    // Qt stores paragraph and line breaks as separator characters, which become LF before the
    // conversion to CR LF.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    t = ToPlatformLines(text);
    return true;
  };
  w->SetTextFn = [guard, state](const String& t) {
    if (!guard) return;
    state->Programmatic = true;
    guard->setPlainText(FromPlatformLines(t));
    state->Programmatic = false;
  };
  w->ClickFocus = true;
  // Unlike the single-line edit, the memo also asks for all keys.
  w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
  HWND h = w->Handle;
  QObject::connect(e, &QPlainTextEdit::textChanged,
                   [h, state] { NotifyWindow(h, EN_CHANGE, state->Programmatic ? 0 : 1); });
  // Clicks and keys on the viewport and scroll bars go through the bridge, so the control sees
  // them as its own.
  BridgeChild(e, e->viewport());
  BridgeChild(e, e->verticalScrollBar());
  BridgeChild(e, e->horizontalScrollBar());
  return e;
}

QWidget* MakeListBox(QWidget* parent, ws::TWindow* w) {
  auto* l = new KxNativeEx<QListWidget>(parent);
  l->Win = w;
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setUniformItemSizes(true);
  l->setItemDelegate(new KxRowHeightDelegate(l));
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  HWND h = w->Handle;
  QPointer<QListWidget> guard(l);
  QObject::connect(l, &QListWidget::itemSelectionChanged, [h, guard] {
    // Reports the current row as lParam. The list's setters block signals, so only user changes
    // arrive here.
    if (guard) NotifyWindow(h, LBN_SELCHANGE, guard->currentRow());
  });
  QObject::connect(l, &QListWidget::currentRowChanged, [h](int row) {
    (void)row;
    NotifyWindow(h, LBN_SELCHANGE, row);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, [h] { NotifyWindow(h, LBN_DBLCLK); });
  QObject::connect(l, &QListWidget::itemChanged, [h, guard](QListWidgetItem* item) {
    // Only checkable items report check toggles, with their row. ListSetCheckState blocks signals,
    // so program changes are silent.
    if (guard && (item->flags() & Qt::ItemIsUserCheckable))
      NotifyWindow(h, LBN_CHECKCHANGE, guard->row(item));
  });
  BridgeChild(l, l->viewport());
  BridgeChild(l, l->verticalScrollBar());
  BridgeChild(l, l->horizontalScrollBar());
  return l;
}

QWidget* MakeComboBox(QWidget* parent, ws::TWindow* w) {
  auto* c = new KxComboBox(parent);
  c->Win = w;
  // Pressing Enter in the edit field does not add the text as a new item.
  c->setInsertPolicy(QComboBox::NoInsert);
  auto state = std::make_shared<TEditTextState>();
  QPointer<QComboBox> guard(c);
  w->GetTextFn = [guard](String& t) {
    if (!guard) return false;
    t = S(guard->currentText());
    return true;
  };
  w->SetTextFn = [guard, state](const String& t) {
    if (!guard) return;
    state->Programmatic = true;
    // A fixed combo box has no edit text, so setting its text does nothing.
    if (guard->isEditable()) guard->setEditText(Q(t));
    state->Programmatic = false;
  };
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  HWND h = w->Handle;
  // activated fires on user choices only, not when the index is set by code.
  QObject::connect(c, qOverload<int>(&QComboBox::activated),
                   [h] { NotifyWindow(h, CBN_SELCHANGE); });
  QObject::connect(c, &QComboBox::editTextChanged, [h, state] {
    if (!state->Programmatic) NotifyWindow(h, CBN_EDITCHANGE);
  });
  return c;
}

QWidget* MakeScrollBar(QWidget* parent, ws::TWindow* w) {
  auto* s = new KxNativeEx<QScrollBar>(parent);
  s->Win = w;
  // Clicking a scroll bar does not move focus to it.
  w->ClickFocus = false;
  w->DlgCode = DLGC_WANTARROWS;
  HWND h = w->Handle;
  QPointer<QScrollBar> guard(s);
  QObject::connect(s, &QScrollBar::actionTriggered, [h, guard](int action) {
    if (!guard) return;
    // Only the step, page and end actions map to platform codes. Dragging is reported through
    // sliderMoved and sliderReleased.
    Integer code = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
      case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
      case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        break;
      case QAbstractSlider::SliderPageStepAdd:
        code = scPageDown;
        break;
      case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
      case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
      default:
        break;
    }
    if (code >= 0) NotifyWindow(h, SBN_SCROLL, MakeScrollNotify(code, guard->value()));
  });
  QObject::connect(s, &QScrollBar::sliderMoved, [h](int value) {
    // Each drag step is reported as scTrack with the slider's position.
    NotifyWindow(h, SBN_SCROLL, MakeScrollNotify(scTrack, value));
  });
  QObject::connect(s, &QScrollBar::sliderReleased, [h, guard] {
    // The drag ends with scPosition and the final value.
    if (guard) NotifyWindow(h, SBN_SCROLL, MakeScrollNotify(scPosition, guard->value()));
  });
  return s;
}

}  // namespace

namespace stdws {

// Runs only once, mapping each standard class name to the function that builds its widget.
void EnsureNativeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterNativeClass(kStdButtonClass, MakeButton);
  RegisterNativeClass(kStdCheckBoxClass, MakeCheckBox);
  RegisterNativeClass(kStdRadioButtonClass, MakeRadioButton);
  RegisterNativeClass(kStdEditClass, MakeEdit);
  RegisterNativeClass(kStdMemoClass, MakeMemo);
  RegisterNativeClass(kStdListBoxClass, MakeListBox);
  RegisterNativeClass(kStdComboBoxClass, MakeComboBox);
  RegisterNativeClass(kStdScrollBarClass, MakeScrollBar);
}

// ---- Buttons
// --------------------------------------------------------------------------------------------
void ButtonSetDefault(ws::TWindow* w, bool isDefault) {
  // Only push buttons take the default state, so other windows are ignored.
  if (auto* b = As<QPushButton>(w)) b->setDefault(isDefault);
}

// State 0 is unchecked, 1 is checked and 2 is grayed. A grayed state turns tristate on even
// without allowGrayed, so it can be shown. Signals are blocked so program changes send no
// notifications.
void ButtonSetState(ws::TWindow* w, Integer state, bool allowGrayed) {
  if (auto* c = As<QCheckBox>(w)) {
    QSignalBlocker block(c);
    c->setTristate(allowGrayed || state == 2);
    c->setCheckState(state == 1 ? Qt::Checked
                                : (state == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
    return;
  }
  if (auto* r = As<QRadioButton>(w)) {
    QSignalBlocker block(r);
    r->setChecked(state == 1);
  }
}

void ButtonSetWordWrap(ws::TWindow* w, bool wordWrap) {
  // Qt's buttons break lines only at explicit line breaks; the caption keeps them.
  (void)w;
  (void)wordWrap;
}

void ButtonSetLeftText(ws::TWindow* w, bool leftText) {
  // Right-to-left layout puts the caption to the left of the indicator.
  if (auto* b = As<QAbstractButton>(w))
    b->setLayoutDirection(leftText ? Qt::RightToLeft : Qt::LeftToRight);
}

void ButtonSetGlyph(ws::TWindow* w, TGraphic* glyph, Integer layout, Integer spacing) {
  auto* b = As<QPushButton>(w);
  if (!b) return;
  (void)spacing;
  // Without a glyph or with an empty image, the icon is cleared.
  const TImageData* data = glyph ? glyph->ImageData() : nullptr;
  if (!data || data->Image.isNull()) {
    b->setIcon(QIcon());
    return;
  }
  QPixmap pm = QPixmap::fromImage(data->Image);
  b->setIcon(QIcon(pm));
  // The icon is shown at the glyph's own pixel size.
  b->setIconSize(pm.size());
  // Glyph above or below the caption are shown beside it.
  b->setLayoutDirection(layout == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- Edits
// ------------------------------------------------------------------------------------------------
void EditSetOptions(ws::TWindow* w, const TEditOptions& o) {
  if (auto* e = As<QLineEdit>(w)) {
    e->setReadOnly(o.ReadOnly);
    // A MaxLength of 0 or less means no explicit limit and falls back to 32767.
    e->setMaxLength(o.MaxLength > 0 ? o.MaxLength : 32767);
    // Any nonzero password character gives Qt's password echo.
    if (o.PasswordChar) {
      e->setEchoMode(QLineEdit::Password);
      e->setStyleSheet(QString());
    } else {
      e->setEchoMode(QLineEdit::Normal);
    }
    e->setFrame(o.Border);
    e->setProperty("kxCharCase", static_cast<int>(o.CharCase));
    Qt::Alignment a = o.Alignment == taRightJustify
                          ? Qt::AlignRight
                          : (o.Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
    // Text is always centered vertically, whatever the horizontal alignment.
    e->setAlignment(a | Qt::AlignVCenter);
    return;
  }
  if (auto* m = As<QPlainTextEdit>(w)) {
    m->setReadOnly(o.ReadOnly);
    m->setFrameShape(o.Border ? QFrame::StyledPanel : QFrame::NoFrame);
    QTextOption opt = m->document()->defaultTextOption();
    opt.setAlignment(o.Alignment == taRightJustify
                         ? Qt::AlignRight
                         : (o.Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft));
    m->document()->setDefaultTextOption(opt);
  }
}

namespace {
QComboBox* ComboOf(ws::TWindow* w) {
  return As<QComboBox>(w);
}
QLineEdit* LineEditOf(ws::TWindow* w) {
  if (auto* e = As<QLineEdit>(w)) return e;
  // For a combo box this is its edit field, which Qt provides only while the combo box is
  // editable.
  if (auto* c = ComboOf(w)) return c->lineEdit();
  return nullptr;
}
}  // namespace

void EditGetSel(ws::TWindow* w, Integer& start, Integer& length) {
  if (auto* e = LineEditOf(w)) {
    if (e->hasSelectedText()) {
      // With no selection, the selection start is the caret and the length is 0.
      start = e->selectionStart();
      length = static_cast<Integer>(e->selectedText().size());
    } else {
      start = e->cursorPosition();
      length = 0;
    }
    return;
  }
  if (auto* m = As<QPlainTextEdit>(w)) {
    QTextCursor c = m->textCursor();
    // Positions counted in the platform's text, where a line break is two units.
    QString text = m->toPlainText();
    // Adds one unit per LF before pos. In "ab\ncd", Qt position 4 (before d) has one break before
    // it and becomes 5, the index of d in "ab\r\ncd".
    auto platformPos = [&](int pos) {
      int breaks = static_cast<int>(text.left(pos).count(QLatin1Char('\n')));
      return pos + breaks;
    };
    start = platformPos(c.selectionStart());
    length = platformPos(c.selectionEnd()) - start;
  }
}

void EditSetSel(ws::TWindow* w, Integer start, Integer length) {
  // A length of 0 or less only places the caret.
  if (auto* e = LineEditOf(w)) {
    if (length > 0)
      e->setSelection(start, length);
    else
      e->setCursorPosition(start);
    return;
  }
  if (auto* m = As<QPlainTextEdit>(w)) {
    QString text = m->toPlainText();
    // From platform positions (CR LF as two) to Qt positions (LF as one).
    auto qtPos = [&](Integer pos) {
      int q = 0, p = 0;
      while (q < text.size() && p < pos) {
        p += text[q] == QLatin1Char('\n') ? 2 : 1;
        ++q;
      }
      return q;
    };
    QTextCursor c = m->textCursor();
    c.setPosition(qtPos(start));
    c.setPosition(qtPos(start + length), QTextCursor::KeepAnchor);
    m->setTextCursor(c);
  }
}

void EditReplaceSel(ws::TWindow* w, const String& text) {
  if (auto* e = LineEditOf(w)) {
    // insert replaces the selection, or types at the caret when nothing is selected.
    e->insert(Q(text));
    return;
  }
  if (auto* m = As<QPlainTextEdit>(w)) m->insertPlainText(FromPlatformLines(text));
}

bool EditCanUndo(ws::TWindow* w) {
  if (auto* e = LineEditOf(w)) return e->isUndoAvailable();
  if (auto* m = As<QPlainTextEdit>(w)) return m->document()->isUndoAvailable();
  return false;
}

void EditUndo(ws::TWindow* w) {
  if (auto* e = LineEditOf(w)) e->undo();
  if (auto* m = As<QPlainTextEdit>(w)) m->undo();
}

void EditClearUndo(ws::TWindow* w) {
  if (auto* m = As<QPlainTextEdit>(w)) m->document()->clearUndoRedoStacks();
  if (auto* e = LineEditOf(w)) {
    // A line edit forgets its history when its text is set anew.
    QSignalBlocker block(e);
    // Caret and text are restored, and signals are blocked, so clearing the history looks like no
    // change at all.
    QString t = e->text();
    int pos = e->cursorPosition();
    e->setText(t);
    e->setCursorPosition(pos);
  }
}

TRect EditFormatRect(ws::TWindow* w) {
  if (auto* m = As<QPlainTextEdit>(w)) {
    // The viewport less the document margin, moved into client coordinates by the window's insets.
    QRect r = m->viewport()->geometry();
    int margin = static_cast<int>(m->document()->documentMargin());
    r.adjust(margin, margin, -margin, -margin);
    TRect ins = ws::Insets(w);
    return Bounds(r.x() - ins.Left, r.y() - ins.Top, r.width(), r.height());
  }
  if (auto* e = LineEditOf(w)) {
    QRect r = e->rect();
    QMargins tm = e->textMargins();
    // Assumes a 2 px frame when framed, plus the text margins and 1 px on each side horizontally.
    int frame = e->hasFrame() ? 2 : 0;
    r.adjust(frame + tm.left() + 1, frame + tm.top(), -frame - tm.right() - 1,
             -frame - tm.bottom());
    TRect ins = ws::Insets(w);
    return Bounds(r.x() - ins.Left, r.y() - ins.Top, r.width(), r.height());
  }
  return Rect(0, 0, 0, 0);
}

void MemoSetOptions(ws::TWindow* w, bool wordWrap, Integer scrollBars, bool wantTabs) {
  auto* m = As<QPlainTextEdit>(w);
  if (!m) return;
  // Lines wrap only when word wrap is on and no horizontal scroll bar is asked for.
  m->setLineWrapMode(wordWrap && scrollBars != ssHorizontal && scrollBars != ssBoth
                         ? QPlainTextEdit::WidgetWidth
                         : QPlainTextEdit::NoWrap);
  bool h = scrollBars == ssHorizontal || scrollBars == ssBoth;
  bool v = scrollBars == ssVertical || scrollBars == ssBoth;
  m->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  m->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Without wantTabs, Tab moves focus instead of inserting a tab.
  m->setTabChangesFocus(!wantTabs);
}

TPoint MemoCaretPos(ws::TWindow* w) {
  auto* m = As<QPlainTextEdit>(w);
  if (!m) return {0, 0};
  QTextCursor c = m->textCursor();
  // X is the column within the line and Y is the line (block) number.
  return {c.positionInBlock(), c.blockNumber()};
}

void MemoScrollToCaret(ws::TWindow* w) {
  if (auto* m = As<QPlainTextEdit>(w)) m->ensureCursorVisible();
}

// ---- List boxes
// ------------------------------------------------------------------------------------------
namespace {
QListWidget* ListOf(ws::TWindow* w) {
  return As<QListWidget>(w);
}
QListWidgetItem* NewItem(const String& s, bool checkable) {
  auto* item = new QListWidgetItem(Q(s));
  if (checkable) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return item;
}
bool IsCheckable(QListWidget* l) {
  // Set by ListSetCheckable, so items added later take the same check box.
  return l->property("kxCheckable").toBool();
}
}  // namespace

void ListSetItems(ws::TWindow* w, const std::vector<String>& items) {
  auto* l = ListOf(w);
  if (!l) return;
  // Blocked signals keep program changes from being reported as LBN_SELCHANGE.
  QSignalBlocker block(l);
  l->clear();
  bool check = IsCheckable(l);
  for (const String& s : items) l->addItem(NewItem(s, check));
}

void ListInsert(ws::TWindow* w, Integer index, const String& item) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  l->insertItem(index, NewItem(item, IsCheckable(l)));
}

void ListDelete(ws::TWindow* w, Integer index) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  // takeItem gives null for an index out of range, so nothing is deleted then.
  delete l->takeItem(index);
}

void ListPut(ws::TWindow* w, Integer index, const String& item) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  if (QListWidgetItem* it = l->item(index)) it->setText(Q(item));
}

void ListSetItemIndex(ws::TWindow* w, Integer index) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  // In single selection, the current row is the selection and a negative index clears both. In
  // multi-selection, only focus moves and the selection stays as it was.
  if (l->selectionMode() == QAbstractItemView::SingleSelection) {
    if (index < 0) {
      l->clearSelection();
      l->setCurrentRow(-1);
    } else {
      l->setCurrentRow(index);
    }
  } else {
    l->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  }
  l->viewport()->update();
}

void ListSetSelected(ws::TWindow* w, Integer index, bool selected) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  if (QListWidgetItem* it = l->item(index)) it->setSelected(selected);
}

bool ListGetSelected(ws::TWindow* w, Integer index) {
  auto* l = ListOf(w);
  if (!l) return false;
  QListWidgetItem* it = l->item(index);
  return it && it->isSelected();
}

void ListSetSelectionMode(ws::TWindow* w, bool multi, bool extended) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  l->setSelectionMode(!multi ? QAbstractItemView::SingleSelection
                             : (extended ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::MultiSelection));
}

void ListSetColumns(ws::TWindow* w, Integer columns, Integer columnWidth) {
  auto* l = ListOf(w);
  if (!l) return;
  if (columns > 0) {
    // Items run down the first column, then the next, as on the platform.
    l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    // The cell is at least 16 px wide and one text line plus 2 px high.
    l->setGridSize(QSize(std::max<Integer>(columnWidth, 16), l->fontMetrics().height() + 2));
  } else {
    l->setWrapping(false);
    l->setFlow(QListView::TopToBottom);
    l->setGridSize(QSize());
  }
}

void ListSetItemHeight(ws::TWindow* w, Integer height) {
  auto* l = ListOf(w);
  if (!l) return;
  // Works with whichever of the two delegates is installed, then lays the rows out again.
  if (auto* d = dynamic_cast<KxOwnerDrawDelegate*>(l->itemDelegate())) d->FixedHeight = height;
  if (auto* d = dynamic_cast<KxRowHeightDelegate*>(l->itemDelegate())) d->Height = height;
  l->doItemsLayout();
}

Integer ListTopIndex(ws::TWindow* w) {
  auto* l = ListOf(w);
  if (!l) return 0;
  // indexAt takes viewport coordinates, and (2,2) lies just inside the first visible row. An empty
  // list gives 0.
  QModelIndex i = l->indexAt(QPoint(2, 2));
  return i.isValid() ? i.row() : 0;
}

void ListSetTopIndex(ws::TWindow* w, Integer index) {
  auto* l = ListOf(w);
  if (!l) return;
  if (QListWidgetItem* it = l->item(index)) l->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

TRect ListItemRect(ws::TWindow* w, Integer index) {
  auto* l = ListOf(w);
  if (!l) return Rect(0, 0, 0, 0);
  QListWidgetItem* it = l->item(index);
  if (!it) return Rect(0, 0, 0, 0);
  QRect r = l->visualItemRect(it);
  // Viewport coordinates to the control's client coordinates.
  QPoint o = l->viewport()->mapTo(l, QPoint(0, 0));
  TRect ins = ws::Insets(w);
  // Example: an item at viewport (0,40), a viewport at (1,1) in the list and insets (1,1) give
  // client (0,40).
  return Bounds(r.x() + o.x() - ins.Left, r.y() + o.y() - ins.Top, r.width(), r.height());
}

Integer ListItemAtPos(ws::TWindow* w, TPoint pos) {
  auto* l = ListOf(w);
  if (!l) return -1;
  TRect ins = ws::Insets(w);
  // The inverse of ListItemRect: client to list coordinates by the insets, then into the viewport.
  QPoint p = l->viewport()->mapFrom(l, QPoint(pos.X + ins.Left, pos.Y + ins.Top));
  QModelIndex i = l->indexAt(p);
  return i.isValid() ? i.row() : -1;
}

void ListSetOwnerDraw(ws::TWindow* w, TOwnerDrawProc draw, TMeasureItemProc measure) {
  auto* l = ListOf(w);
  if (!l) return;
  // The current row height carries over to the new delegate. 13 is used when neither delegate is
  // installed.
  Integer height = 13;
  if (auto* d = dynamic_cast<KxRowHeightDelegate*>(l->itemDelegate())) height = d->Height;
  if (auto* d = dynamic_cast<KxOwnerDrawDelegate*>(l->itemDelegate())) height = d->FixedHeight;
  QAbstractItemDelegate* old = l->itemDelegate();
  if (draw) {
    auto* d = new KxOwnerDrawDelegate(l);
    d->Draw = std::move(draw);
    d->Measure = std::move(measure);
    d->Win = w;
    d->FixedHeight = height;
    l->setItemDelegate(d);
    // Uniform sizes would ask only the first row, so a measure callback needs them off.
    l->setUniformItemSizes(!d->Measure);
  } else {
    auto* d = new KxRowHeightDelegate(l);
    d->Height = height;
    l->setItemDelegate(d);
    l->setUniformItemSizes(true);
  }
  // The view does not delete a replaced delegate, so the old one is deleted once control returns
  // to the event loop.
  if (old) old->deleteLater();
  l->doItemsLayout();
}

void ListSetCheckable(ws::TWindow* w, bool checkable, bool flat) {
  auto* l = ListOf(w);
  if (!l) return;
  (void)flat;
  l->setProperty("kxCheckable", checkable);
  QSignalBlocker block(l);
  for (int i = 0; i < l->count(); ++i) {
    QListWidgetItem* it = l->item(i);
    if (checkable) {
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      // Items that already have a state keep it. New ones start unchecked.
      if (it->data(Qt::CheckStateRole).isNull()) it->setCheckState(Qt::Unchecked);
    } else {
      it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
      // Removing the state role entirely stops the indicator from being drawn.
      it->setData(Qt::CheckStateRole, QVariant());
    }
  }
}

void ListSetCheckState(ws::TWindow* w, Integer index, Integer state, bool enabled) {
  auto* l = ListOf(w);
  if (!l) return;
  QSignalBlocker block(l);
  QListWidgetItem* it = l->item(index);
  if (!it) return;
  it->setCheckState(state == 1 ? Qt::Checked : (state == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
  // A disabled item keeps its check state but cannot be toggled.
  it->setFlags(enabled ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
}

// ---- Combo boxes
// -----------------------------------------------------------------------------------------
void ComboSetStyle(ws::TWindow* w, Integer style, Integer dropDownCount, Integer itemHeight) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  // csDropDown and csSimple have an edit field. Any other style is a fixed list.
  bool editable = style == csDropDown || style == csSimple;
  if (c->isEditable() != editable) {
    c->setEditable(editable);
    if (editable) {
      // The cast relies on the combo box being the KxComboBox that MakeComboBox creates.
      auto* kc = static_cast<KxComboBox*>(c);
      // Qt creates a new line edit each time the combo box becomes editable, so it is bridged and
      // connected here.
      BridgeChild(kc, c->lineEdit());
      HWND h = w->Handle;
      QObject::connect(c->lineEdit(), &QLineEdit::textEdited,
                       [h] { NotifyWindow(h, CBN_EDITCHANGE); });
    }
  }
  // At least one row stays visible in the drop-down.
  c->setMaxVisibleItems(std::max<Integer>(dropDownCount, 1));
  (void)itemHeight;
}

void ComboSetItems(ws::TWindow* w, const std::vector<String>& items) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  // The typed text survives the reload. Afterwards no item is selected.
  QString text = c->currentText();
  c->clear();
  QStringList l;
  l.reserve(static_cast<int>(items.size()));
  for (const String& s : items) l << Q(s);
  c->addItems(l);
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(text);
}

void ComboInsert(ws::TWindow* w, Integer index, const String& item) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  QString text = c->currentText();
  c->insertItem(index, Q(item));
  if (c->isEditable()) c->setEditText(text);
}

void ComboDelete(ws::TWindow* w, Integer index) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  QString text = c->currentText();
  c->removeItem(index);
  if (c->isEditable()) c->setEditText(text);
}

void ComboPut(ws::TWindow* w, Integer index, const String& item) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  c->setItemText(index, Q(item));
}

void ComboSetItemIndex(ws::TWindow* w, Integer index) {
  auto* c = ComboOf(w);
  if (!c) return;
  QSignalBlocker block(c);
  // An index past the end clears the selection. An editable combo box then keeps the text it had.
  if (index >= c->count()) index = -1;
  QString text = c->currentText();
  c->setCurrentIndex(index);
  if (index < 0 && c->isEditable()) c->setEditText(text);
}

Integer ComboGetItemIndex(ws::TWindow* w) {
  auto* c = ComboOf(w);
  return c ? c->currentIndex() : -1;
}

bool ComboDroppedDown(ws::TWindow* w) {
  auto* c = ComboOf(w);
  return c && c->view() && c->view()->isVisible();
}

void ComboSetDroppedDown(ws::TWindow* w, bool down) {
  auto* c = ComboOf(w);
  if (!c) return;
  if (down)
    c->showPopup();
  else
    c->hidePopup();
}

void ComboSetItemColor(ws::TWindow* w, Integer index, TColor color) {
  auto* c = ComboOf(w);
  if (!c || index < 0 || index >= c->count()) return;
  if (color == clNone) {
    c->setItemIcon(index, QIcon());
    return;
  }
  // A 16×12 swatch of the color, outlined 1 px in black at its very edge. clNone removes the
  // swatch.
  QPixmap pm(16, 12);
  pm.fill(ToQColor(color));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 15, 11);
  p.end();
  c->setItemIcon(index, QIcon(pm));
}

void ComboSetOwnerDraw(ws::TWindow* w, TOwnerDrawProc draw, Integer itemHeight,
                       TMeasureItemProc measure) {
  auto* c = static_cast<KxComboBox*>(ComboOf(w));
  if (!c) return;
  // Copied before the callback is moved into the delegate, so the combo box and the delegate each
  // hold it.
  c->Draw = draw;
  auto* d = new KxOwnerDrawDelegate(c);
  d->Draw = std::move(draw);
  d->Measure = std::move(measure);
  // Without an explicit height, rows are one text line plus 2 px high.
  d->FixedHeight = itemHeight > 0 ? itemHeight : c->fontMetrics().height() + 2;
  QAbstractItemDelegate* old = c->itemDelegate();
  c->setItemDelegate(d);
  if (old) old->deleteLater();
}

Integer ComboItemHeight(ws::TWindow* w, Integer index) {
  auto* c = ComboOf(w);
  if (!c || index < 0 || index >= c->count()) return -1;
  // The drop-down view's height for that row. An index out of range gives -1.
  return c->view()->sizeHintForRow(index);
}

// ---- Scroll bars
// ------------------------------------------------------------------------------------------
void ScrollBarSetParams(ws::TWindow* w, bool vertical, Integer min, Integer max, Integer position,
                        Integer page, Integer smallChange, Integer largeChange) {
  auto* s = As<QScrollBar>(w);
  if (!s) return;
  QSignalBlocker block(s);
  s->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  // The platform's maximum includes the page; Qt's does not.
  Integer qmax = page > 0 ? std::max(min, max - page + 1) : max;
  s->setRange(min, qmax);
  // Without a page, the large change is the page step.
  s->setPageStep(page > 0 ? page : largeChange);
  s->setSingleStep(smallChange);
  s->setValue(position);
}

void ScrollBarSetPosition(ws::TWindow* w, Integer position) {
  auto* s = As<QScrollBar>(w);
  if (!s) return;
  QSignalBlocker block(s);
  s->setValue(position);
}

bool OpenURL(const String& url) {
  // Reports whether Qt could hand the URL to a handler.
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace stdws

// The Qt side of the rich edit: a QTextEdit that keeps character and
// paragraph formats, with the text access and change reports of an edit.
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

#include "platform/ui/qt/stdctrls/QtComCtrlsBridge.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"
#include "platform/ui/stdctrls/StdWidgets.h"

namespace nat = comctrls_native;

namespace {

// A QTextEdit subclass backs the platform rich edit control. NewRichEdit builds it, installs text
// get and set hooks on the window, and turns text and selection signals into notifications. The
// comctrls_native functions find the widget through RichOf and translate between platform records
// (options, selection, character and paragraph formats, HTML, edit commands) and Qt's cursor and
// format calls. Text that crosses between the two sides is converted between CR LF line breaks and
// Qt's LF and paragraph separators. The Programmatic flag is set around replacements the control
// makes itself, so their change report carries 0 instead of 1.
class KxRichEdit : public KxComposite<QTextEdit> {
 public:
  using KxComposite<QTextEdit>::KxComposite;
  // Set while the control replaces the text (no "user changed" report).
  bool Programmatic = false;
};

// Returns null when the control, its window or the window's widget is missing, or when the widget
// is not a KxRichEdit. Every exported function then returns without acting.
KxRichEdit* RichOf(TWinControl* c) {
  return c && c->Window() && c->Window()->Widget ? dynamic_cast<KxRichEdit*>(c->Window()->Widget.data()) : nullptr;
}

// The platform's text uses CR LF between lines.
QString FromPlatform(const String& s) {
  // CR LF pairs are collapsed first; if lone CRs were replaced before that, each "\r\n" would
  // become two line breaks.
  QString q = QString::fromStdString(s);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}
String ToPlatform(const QString& q) {
  QString s = q;
  s.replace(QChar(0x2029), QChar('\n'));
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return s.toStdString();
}

// Sends EN_CHANGE, where user is 1 for typed edits and 0 for programmatic ones. Nothing is sent if
// the handle no longer maps to a live window.
void Notify(HWND h, LPARAM user) {
  if (ws::TWindow* w = LiveWindow(h)) {
    TMessage m{CN_COMMAND, MakeNotify(EN_CHANGE), user, 0};
    ws::Deliver(w, m);
  }
}

QWidget* NewRichEdit(QWidget* parent, ws::TWindow* w) {
  auto* e = MakeNative<KxRichEdit>(parent, w);
  e->setAcceptRichText(true);
  // The guard turns null when the widget is destroyed, so the hooks kept on the window then return
  // false or do nothing.
  QPointer<KxRichEdit> guard(e);
  w->GetTextFn = [guard](String& t) {
    if (!guard) return false;
    t = ToPlatform(guard->toPlainText());
    return true;
  };
  w->SetTextFn = [guard](const String& t) {
    if (!guard) return;
    guard->Programmatic = true;
    guard->setPlainText(FromPlatform(t));
    guard->Programmatic = false;
  };
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
  HWND h = w->Handle;
  QObject::connect(e, &QTextEdit::textChanged, [h, guard] {
    if (guard) Notify(h, guard->Programmatic ? 0 : 1);
  });
  // Only the handle is captured, and the window is looked up on each signal.
  // NativeSelectionChanged is called only when the control is a TCustomRichEdit.
  QObject::connect(e, &QTextEdit::selectionChanged, [h] {
    if (ws::TWindow* win = LiveWindow(h))
      if (auto* r = dynamic_cast<TCustomRichEdit*>(win->Control)) r->NativeSelectionChanged();
  });
  BridgeInnerWidgets(e, h);
  return e;
}

Qt::Alignment QtAlign(Integer a) {
  // Any value other than right or center maps to left.
  return a == taRightJustify ? Qt::AlignRight : (a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
}

}  // namespace

void RegisterRichNativeClass() { RegisterNativeClass(nat::kRichEditClass, NewRichEdit); }

namespace comctrls_native {

void RichSetOptions(TWinControl* edit, const TRichOptions& o) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return;
  e->setReadOnly(o.ReadOnly);
  e->setFrameShape(o.Border ? QFrame::StyledPanel : QFrame::NoFrame);
  bool h = o.ScrollBars == ssHorizontal || o.ScrollBars == ssBoth;
  bool v = o.ScrollBars == ssVertical || o.ScrollBars == ssBoth;
  // A horizontal scroll bar forces NoWrap; wrapping to the widget width needs WordWrap and no
  // horizontal bar.
  e->setLineWrapMode(o.WordWrap && !h ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  // A bar that is off stays off. A bar that is on shows only when needed under HideScrollBars, and
  // always otherwise.
  auto policy = [&](bool on) {
    if (!on) return Qt::ScrollBarAlwaysOff;
    return o.HideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  };
  e->setHorizontalScrollBarPolicy(policy(h));
  e->setVerticalScrollBarPolicy(policy(v));
  e->setTabChangesFocus(!o.WantTabs);
}

void RichGetSel(TWinControl* edit, Integer& start, Integer& length) {
  KxRichEdit* e = RichOf(edit);
  // With no widget, start and length keep their incoming values.
  if (!e) return;
  QTextCursor c = e->textCursor();
  start = c.selectionStart();
  // The length does not depend on the selection's direction: anchor 7 with cursor 3 gives start 3
  // and length 4.
  length = c.selectionEnd() - c.selectionStart();
}

void RichSetSel(TWinControl* edit, Integer start, Integer length) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return;
  QTextCursor c = e->textCursor();
  // characterCount includes the final paragraph separator, so end is the last valid position. For
  // "hello" the count is 6 and end is 5.
  Integer end = e->document()->characterCount() - 1;
  start = std::clamp(start, 0, end);
  // A negative length selects to the end. Otherwise stop is clamped to [start, end], so start 2
  // with length 10 on "hello" gives stop 5.
  Integer stop = length < 0 ? end : std::clamp(start + length, start, end);
  c.setPosition(start);
  c.setPosition(stop, QTextCursor::KeepAnchor);
  e->setTextCursor(c);
}

String RichSelText(TWinControl* edit) {
  KxRichEdit* e = RichOf(edit);
  return e ? ToPlatform(e->textCursor().selectedText()) : String();
}

void RichReplaceSel(TWinControl* edit, const String& text) {
  if (KxRichEdit* e = RichOf(edit)) e->textCursor().insertText(FromPlatform(text));
}

TRichCharFormat RichGetCharFormat(TWinControl* edit, bool selection) {
  TRichCharFormat f;
  KxRichEdit* e = RichOf(edit);
  if (!e) return f;
  // With a selection request, this reads the format of the character before the cursor. Otherwise
  // it reads the format that new typing would use.
  QTextCharFormat q = selection ? e->textCursor().charFormat() : e->currentCharFormat();
  QFont font = q.font();
  if (font.family().isEmpty()) font = e->font();
  f.Name = font.family().toStdString();
  // When pointSize is not positive, the fractional size is rounded half up.
  f.Size = font.pointSize() > 0 ? font.pointSize() : static_cast<Integer>(font.pointSizeF() + 0.5);
  f.Bold = font.bold();
  f.Italic = font.italic();
  f.Underline = font.underline();
  f.StrikeOut = font.strikeOut();
  // NoBrush means no explicit colour was set, so the palette's text colour is reported.
  f.Color = q.foreground().style() == Qt::NoBrush ? FromQColor(e->palette().color(QPalette::Text)) : FromQColor(q.foreground().color());
  f.Protected = q.property(QTextFormat::UserProperty).toBool();
  return f;
}

void RichSetCharFormat(TWinControl* edit, bool selection, const TRichCharFormat& f, Integer mask) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return;
  // Only attributes whose mask bits are set go into q, so merging leaves all other attributes
  // unchanged.
  QTextCharFormat q;
  if (mask & rfColor) q.setForeground(ToQColor(f.Color));
  if (mask & rfName) q.setFontFamilies({QString::fromStdString(f.Name)});
  if (mask & rfSize) q.setFontPointSize(f.Size);
  if (mask & rfStyle) {
    q.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.Italic);
    q.setFontUnderline(f.Underline);
    q.setFontStrikeOut(f.StrikeOut);
  }
  if (mask & rfProtected) q.setProperty(QTextFormat::UserProperty, f.Protected);
  if (selection) {
    QTextCursor c = e->textCursor();
    // Without a selection, the format only affects text typed next.
    if (c.hasSelection())
      c.mergeCharFormat(q);
    else
      e->mergeCurrentCharFormat(q);
  } else {
    e->mergeCurrentCharFormat(q);
  }
}

TRichParaFormat RichGetParaFormat(TWinControl* edit) {
  TRichParaFormat p;
  KxRichEdit* e = RichOf(edit);
  if (!e) return p;
  QTextCursor c = e->textCursor();
  QTextBlockFormat b = c.blockFormat();
  Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  // Right is tested before center. Anything else, including justify, reads as left.
  p.Alignment = a & Qt::AlignRight ? taRightJustify : (a & Qt::AlignHCenter ? taCenter : taLeftJustify);
  p.FirstIndent = static_cast<Integer>(b.textIndent());
  p.LeftIndent = static_cast<Integer>(b.leftMargin());
  p.RightIndent = static_cast<Integer>(b.rightMargin());
  p.Bullet = c.currentList() != nullptr;
  return p;
}

void RichSetParaFormat(TWinControl* edit, const TRichParaFormat& p) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return;
  QTextCursor c = e->textCursor();
  QTextBlockFormat b = c.blockFormat();
  b.setAlignment(QtAlign(p.Alignment));
  b.setTextIndent(p.FirstIndent);
  b.setLeftMargin(p.LeftIndent);
  b.setRightMargin(p.RightIndent);
  // The block format is applied to every block the selection touches.
  c.setBlockFormat(b);
  QTextList* list = c.currentList();
  if (p.Bullet && !list) {
    c.createList(QTextListFormat::ListDisc);
  } else if (!p.Bullet && list) {
    // Removes the list's items whose block starts between selectionStart minus that block's length
    // and selectionEnd. This includes the block that contains the selection start: a block at 10
    // with length 6 and selection start 14 passes, since 10 >= 8.
    for (QTextBlock blk = e->document()->begin(); blk.isValid(); blk = blk.next())
      if (list->itemNumber(blk) >= 0 && blk.position() >= c.selectionStart() - blk.length() && blk.position() <= c.selectionEnd())
        list->remove(blk);
  }
}

String RichHtml(TWinControl* edit) {
  KxRichEdit* e = RichOf(edit);
  return e ? e->toHtml().toStdString() : String();
}

void RichSetHtml(TWinControl* edit, const String& html) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return;
  e->Programmatic = true;
  e->setHtml(QString::fromStdString(html));
  e->Programmatic = false;
  // setHtml's own textChanged report carries 0, and a further change report with 0 follows here.
  Notify(edit->WindowHandle(), 0);
}

bool RichCommand(TWinControl* edit, Integer command) {
  KxRichEdit* e = RichOf(edit);
  if (!e) return false;
  // Codes 0 to 4 perform cut, copy, paste, delete selection and undo. Code 5 only reports whether
  // undo is available, and other codes return false.
  switch (command) {
    case 0: e->cut(); return true;
    case 1: e->copy(); return true;
    case 2: e->paste(); return true;
    case 3: e->textCursor().removeSelectedText(); return true;
    case 4: e->undo(); return true;
    case 5: return e->document()->isUndoAvailable();
    default: return false;
  }
}

}  // namespace comctrls_native

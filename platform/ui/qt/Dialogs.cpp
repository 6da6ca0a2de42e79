// The common dialogs of an interactive session, on Qt's dialogs.
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#if KORVEX_PRINT_SUPPORT
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#endif

#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/QtInternal.h"

namespace ws {

// "Forms (*.dfm)|*.dfm|All (*.*)|*.*" -> Qt's ";;"-separated filters.
static QStringList ToQtFilters(const String& filter) {
  // Entries alternate display name and patterns, so "A|*.a|B|*.b" gives two filters; a trailing
  // name with no patterns fails the loop test and is dropped.
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    // Semicolons become Qt's separator: "*.bmp;*.png" turns into "*.bmp *.png".
    patterns.replace(';', ' ');
    QString name = parts[i];
    // A name that already holds parentheses has them replaced by the real patterns: "Forms (*.x)"
    // with patterns "*.dfm" becomes "Forms (*.dfm)", and a bare "Forms" gets " (*.dfm)" added.
    if (!name.contains('('))
      name += " (" + patterns + ")";
    else
      name = name.left(name.indexOf('(')).trimmed() + " (" + patterns + ")";
    out << name;
  }
  return out;
}

bool RunFileDialog(bool save, const String& title, const String& filter, Integer& filterIndex,
                   const String& initialDir, bool multi, std::vector<String>& files) {
  EnsureApplication();
  QFileDialog d(nullptr, QString::fromStdString(title), QString::fromStdString(initialDir));
  d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(save ? QFileDialog::AnyFile
                     : (multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
  QStringList filters = ToQtFilters(filter);
  if (!filters.isEmpty()) {
    d.setNameFilters(filters);
    // filterIndex is 1-based; a value out of range leaves Qt's default selection.
    if (filterIndex >= 1 && filterIndex <= filters.size())
      d.selectNameFilter(filters[filterIndex - 1]);
  }
  if (d.exec() != QDialog::Accepted) return false;
  files.clear();
  for (const QString& f : d.selectedFiles()) files.push_back(f.toStdString());
  // Written back 1-based. With no filters set, indexOf gives -1, so filterIndex becomes 0.
  filterIndex = static_cast<Integer>(filters.indexOf(d.selectedNameFilter())) + 1;
  // An accepted dialog with an empty selection still reports false.
  return !files.empty();
}

bool RunColorDialog(TColor& color) {
  EnsureApplication();
  // An invalid colour is what the dialog returns on cancel.
  QColor c = QColorDialog::getColor(ToQColor(color));
  if (!c.isValid()) return false;
  color = FromQColor(c);
  return true;
}

bool RunFontDialog(TFont* font) {
  EnsureApplication();
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, ToQFont(font));
  if (!ok) return false;
  font->SetName(f.family().toStdString());
  // A pixel-sized font is stored as a negative Height; otherwise the point size is stored.
  if (f.pixelSize() > 0)
    font->SetHeight(-f.pixelSize());
  else
    font->SetSize(static_cast<Integer>(f.pointSize()));
  TFontStyles s;
  if (f.bold()) s.Include(fsBold);
  if (f.italic()) s.Include(fsItalic);
  if (f.underline()) s.Include(fsUnderline);
  if (f.strikeOut()) s.Include(fsStrikeOut);
  font->SetStyle(s);
  return true;
}

bool RunInputDialog(const String& caption, const String& prompt, String& value) {
  EnsureApplication();
  bool ok = false;
  QString r = QInputDialog::getText(nullptr, QString::fromStdString(caption),
                                    QString::fromStdString(prompt), QLineEdit::Normal,
                                    QString::fromStdString(value), &ok);
  if (ok) value = r.toStdString();
  return ok;
}

// One Qt window per find dialog. The QPointer turns null once Qt deletes a window closed with
// WA_DeleteOnClose, which is how a stale entry is told apart below.
static std::map<TFindDialog*, QPointer<QDialog>>& FindWindows() {
  static std::map<TFindDialog*, QPointer<QDialog>> m;
  return m;
}

void ShowFindDialog(TFindDialog* dialog, bool replace) {
  EnsureApplication();
  // operator[] creates an empty entry on the first call for a dialog.
  QPointer<QDialog>& slot = FindWindows()[dialog];
  // A window that is still open is brought to the front instead of being built twice.
  if (slot) {
    slot->raise();
    slot->activateWindow();
    return;
  }
  // A parentless Tool window, shown modeless and deleted by Qt when it closes.
  auto* d = new QDialog(nullptr, Qt::Tool);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle(replace ? "Replace" : "Find");
  auto* grid = new QGridLayout(d);
  auto* what = new QLineEdit(QString::fromStdString(dialog->FindText()));
  grid->addWidget(new QLabel("Find what:"), 0, 0);
  grid->addWidget(what, 0, 1);
  QLineEdit* with = nullptr;
  if (replace) {
    // replace is taken to mean the dialog is a TReplaceDialog; the static_cast relies on it.
    with =
        new QLineEdit(QString::fromStdString(static_cast<TReplaceDialog*>(dialog)->ReplaceText()));
    grid->addWidget(new QLabel("Replace with:"), 1, 0);
    grid->addWidget(with, 1, 1);
  }
  auto* matchCase = new QCheckBox("Match &case");
  matchCase->setChecked(dialog->Options().Contains(frMatchCase));
  grid->addWidget(matchCase, 2, 0, 1, 2);
  auto* next = new QPushButton("&Find Next");
  grid->addWidget(next, 0, 2);
  // Copies the widgets into the dialog before each callback: find text, match-case flag and, when
  // present, the replace text.
  auto apply = [dialog, what, with, matchCase] {
    dialog->SetFindText(what->text().toStdString());
    TFindOptions o = dialog->Options();
    if (matchCase->isChecked())
      o.Include(frMatchCase);
    else
      o.Exclude(frMatchCase);
    // Clears replace flags left by an earlier button, so Find Next after Replace All does not
    // still carry frReplaceAll.
    o.Exclude(frReplace).Exclude(frReplaceAll);
    dialog->SetOptions(o);
    if (with) static_cast<TReplaceDialog*>(dialog)->SetReplaceText(with->text().toStdString());
  };
  QObject::connect(next, &QPushButton::clicked, [dialog, apply] {
    // Exceptions from the user's handler go to the application's handler rather than unwinding
    // through Qt's event loop.
    try {
      apply();
      TFindOptions o = dialog->Options();
      dialog->SetOptions(o.Include(frFindNext));
      dialog->OnFind(dialog);
    } catch (...) {
      Application->HandleException();
    }
  });
  if (replace) {
    auto* one = new QPushButton("&Replace");
    auto* all = new QPushButton("Replace &All");
    grid->addWidget(one, 1, 2);
    grid->addWidget(all, 2, 2);
    // Shared by both replace buttons; opt tells OnReplace which one was pressed.
    auto fire = [dialog, apply](TFindOption opt) {
      try {
        apply();
        TFindOptions o = dialog->Options();
        dialog->SetOptions(o.Include(opt));
        static_cast<TReplaceDialog*>(dialog)->OnReplace(dialog);
      } catch (...) {
        Application->HandleException();
      }
    };
    QObject::connect(one, &QPushButton::clicked, [fire] { fire(frReplace); });
    QObject::connect(all, &QPushButton::clicked, [fire] { fire(frReplaceAll); });
  }
  auto* cancel = new QPushButton("Cancel");
  grid->addWidget(cancel, 3, 2);
  // close() leads to deletion through WA_DeleteOnClose, which nulls the slot's pointer.
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::close);
  slot = d;
  d->show();
}

void CloseFindDialog(TFindDialog* dialog) {
  auto it = FindWindows().find(dialog);
  if (it == FindWindows().end()) return;
  if (it->second) it->second->close();
  // The entry is erased whether or not its window still existed.
  FindWindows().erase(it);
}

// ---- Printer dialogs
// -------------------------------------------------------------------------------
#if KORVEX_PRINT_SUPPORT
namespace {
// The printer the print dialogs share within the session.
QPrinter& SessionPrinter() {
  // Created once and never freed, so choices made in page setup carry over to later print dialogs
  // in the session.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}
}  // namespace

bool HasPrintSupport() {
  return true;
}

bool RunPrintDialog(TPrintSettings& s) {
  EnsureApplication();
  QPrinter& printer = SessionPrinter();
  // The settings go into the shared printer before the dialog and are read back from it after.
  printer.setCopyCount(s.Copies);
  printer.setCollateCopies(s.Collate);
  // 0 to 0 clears the page range for every range other than page numbers.
  printer.setFromTo(s.PrintRange == prPageNums ? s.FromPage : 0,
                    s.PrintRange == prPageNums ? s.ToPage : 0);
  QPrintDialog d(&printer);
  QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintShowPageSize;
  if (s.Options.Contains(poPageNums)) o |= QAbstractPrintDialog::PrintPageRange;
  if (s.Options.Contains(poSelection)) o |= QAbstractPrintDialog::PrintSelection;
  if (!s.Options.Contains(poDisablePrintToFile)) o |= QAbstractPrintDialog::PrintToFile;
  o |= QAbstractPrintDialog::PrintCollateCopies;
  d.setOptions(o);
  // Limits are set only when either bound is given.
  if (s.MinPage > 0 || s.MaxPage > 0) d.setMinMax(s.MinPage, s.MaxPage);
  d.setPrintRange(s.PrintRange == prSelection  ? QAbstractPrintDialog::Selection
                  : s.PrintRange == prPageNums ? QAbstractPrintDialog::PageRange
                                               : QAbstractPrintDialog::AllPages);
  if (d.exec() != QDialog::Accepted) return false;
  s.Copies = printer.copyCount();
  s.Collate = printer.collateCopies();
  // Printing to file is inferred from the output file name the dialog leaves on the printer.
  s.PrintToFile = !printer.outputFileName().isEmpty();
  switch (d.printRange()) {
    case QAbstractPrintDialog::Selection:
      s.PrintRange = prSelection;
      break;
    case QAbstractPrintDialog::PageRange:
      s.PrintRange = prPageNums;
      s.FromPage = d.fromPage();
      s.ToPage = d.toPage();
      break;
    default:
      s.PrintRange = prAllPages;
      break;
  }
  return true;
}

bool RunPrinterSetupDialog() {
  EnsureApplication();
  QPageSetupDialog d(&SessionPrinter());
  // Changes made in setup stay on the session printer; nothing is copied out.
  return d.exec() == QDialog::Accepted;
}
#else
bool HasPrintSupport() {
  return false;
}
bool RunPrintDialog(TPrintSettings&) {
  return false;
}
bool RunPrinterSetupDialog() {
  return false;
}
#endif

}  // namespace ws

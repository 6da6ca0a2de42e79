// The interactive picture dialog: a Qt file dialog with a preview pane.
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include "platform/ui/qt/QtInternal.h"
#include "platform/ui/stdctrls/ExtDlgs.h"

namespace {
// "Bitmaps (*.bmp)|*.bmp|..." -> Qt's "Bitmaps (*.bmp);;..." name filters.
QStringList QtFilters(const String& filter) {
  // Splits the filter into alternating label and pattern fields, so a trailing unpaired field is
  // dropped. For example, "Pictures|*.png;*.jpg|All|*.*" gives "Pictures (*.png *.jpg)" and "All
  // (*.*)".
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out;
}
}  // namespace

namespace extdlgs_native {

bool RunPictureDialog(bool save, const String& title, const String& filter, Integer& filterIndex,
                      const String& initialDir, bool multi, std::vector<String>& files) {
  ws::EnsureApplication();
  QFileDialog dlg(nullptr, QString::fromStdString(title), QString::fromStdString(initialDir));
  // The preview is inserted into the dialog's own layout, which exists only in Qt's drawn dialog.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : (multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
  QStringList names = QtFilters(filter);
  if (!names.isEmpty()) {
    dlg.setNameFilters(names);
    // filterIndex counts from 1. A value outside 1..count leaves Qt's first filter selected.
    if (filterIndex >= 1 && filterIndex <= names.size()) dlg.selectNameFilter(names[filterIndex - 1]);
  }
  // The preview: the picture under the cursor, scaled into the pane.
  auto* preview = new QLabel(&dlg);
  preview->setMinimumSize(160, 160);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  // The preview takes a new column to the right, spanning every row of the dialog's grid.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout())) grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
  QObject::connect(&dlg, &QFileDialog::currentChanged, [preview](const QString& path) {
    QPixmap pm(path);
    if (pm.isNull()) {
      preview->setText("(None)");
      return;
    }
    preview->setPixmap(pm.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  });
  if (dlg.exec() != QDialog::Accepted) return false;
  files.clear();
  for (const QString& f : dlg.selectedFiles()) files.push_back(f.toStdString());
  // indexOf gives -1 for an unknown filter, so filterIndex becomes 0 then.
  filterIndex = static_cast<Integer>(names.indexOf(dlg.selectedNameFilter())) + 1;
  // An accepted dialog with no selected file still counts as cancelled.
  return !files.empty();
}

}  // namespace extdlgs_native

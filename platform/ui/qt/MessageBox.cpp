// The message box of an interactive session.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/qt/QtInternal.h"

namespace ws {

// Shows a modal Qt message box with one action-role button per entry of buttons, in order, and
// returns the Result of the entry whose button was clicked, or closeResult when the box was closed
// without one.
Integer ShowButtonBox(const String& text, const String& caption, Cardinal icon,
                      const std::vector<TBoxButton>& buttons, std::size_t defaultButton,
                      Integer closeResult) {
  EnsureApplication();
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  // Only the icon bits of icon (0xF0) choose the Qt icon; any other value leaves the box without
  // an icon.
  switch (icon & 0xF0) {
    case MB_ICONHAND:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONASTERISK:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<QPushButton*> qb;
  for (const TBoxButton& b : buttons)
    qb.push_back(box.addButton(QString::fromStdString(b.Caption), QMessageBox::ActionRole));
  // An out-of-range defaultButton sets no default, so Qt keeps its own choice.
  if (defaultButton < qb.size()) box.setDefaultButton(qb[defaultButton]);
  // The window that was active gets its activation back when the box goes,
  // also where no window manager hands it back.
  QPointer<QWidget> active = QApplication::activeWindow();
  box.exec();
  if (active) active->activateWindow();
  // Buttons were added in the order of buttons, so qb[i] belongs to buttons[i].
  for (std::size_t i = 0; i < qb.size(); ++i)
    if (box.clickedButton() == qb[i]) return buttons[i].Result;
  return closeResult;
}

Integer ShowMessageBox(const String& text, const String& caption, Cardinal flags) {
  std::vector<TBoxButton> buttons;
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      buttons = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
      break;
    case MB_YESNO:
      buttons = {{"&Yes", IDYES}, {"&No", IDNO}};
      break;
    case MB_RETRYCANCEL:
      buttons = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
      break;
    default:
      buttons = {{"OK", IDOK}};
      break;
  }
  // MB_DEFBUTTON3 wins over MB_DEFBUTTON2. The index may exceed the button count: MB_YESNO with
  // MB_DEFBUTTON3 gives 2 for two buttons, and ShowButtonBox then sets no default.
  std::size_t def = (flags & MB_DEFBUTTON3) ? 2 : ((flags & MB_DEFBUTTON2) ? 1 : 0);
  // Closing without a button reads as IDOK for a plain OK box and as IDCANCEL for every other
  // button set.
  return ShowButtonBox(text, caption, flags & 0xF0, buttons, def,
                       (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL);
}

}  // namespace ws

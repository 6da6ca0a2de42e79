// The message box of an interactive session.
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/qt/QtInternal.h"

namespace ws {

Integer ShowMessageBox(const String& text, const String& caption, Cardinal flags) {
  EnsureApplication();
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  switch (flags & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct B {
    const char* Text;
    Integer Id;
  };
  std::vector<B> buttons;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {{"OK", IDOK}, {"Cancel", IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}}; break;
    case MB_YESNO: buttons = {{"&Yes", IDYES}, {"&No", IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}}; break;
    default: buttons = {{"OK", IDOK}}; break;
  }
  std::vector<QPushButton*> qb;
  for (const B& b : buttons) qb.push_back(box.addButton(QString::fromUtf8(b.Text), QMessageBox::ActionRole));
  Integer def = (flags & MB_DEFBUTTON3) ? 2 : ((flags & MB_DEFBUTTON2) ? 1 : 0);
  if (def < static_cast<Integer>(qb.size())) box.setDefaultButton(qb[def]);
  box.exec();
  for (std::size_t i = 0; i < qb.size(); ++i)
    if (box.clickedButton() == qb[i]) return buttons[i].Id;
  return (flags & 0x0F) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace ws

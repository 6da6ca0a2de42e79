// Message dialogs show every button their set names, in the platform's
// order, and answer with the pressed button's result.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "UiFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WidgetSet.h"

namespace {

using TButtons = std::vector<std::pair<String, Integer>>;

TEST(MessageDlgButtons, EveryButtonOfTheSetInThePlatformsOrder) {
  struct TCase {
    TMsgDlgButtons Set;
    TButtons Shown;
  };
  const TCase cases[] = {
      {TMsgDlgButtons{mbYes, mbNo, mbAll}, {{"&Yes", mrYes}, {"&No", mrNo}, {"&All", mrAll}}},
      {mbYesAllNoAllCancel,
       {{"&Yes", mrYes},
        {"&No", mrNo},
        {"Cancel", mrCancel},
        {"N&o to All", mrNoToAll},
        {"Yes to &All", mrYesToAll}}},
      {mbAbortRetryIgnore, {{"&Abort", mrAbort}, {"&Retry", mrRetry}, {"&Ignore", mrIgnore}}},
      {TMsgDlgButtons{mbOK, mbHelp}, {{"OK", mrOk}}},
      {TMsgDlgButtons{}, {{"OK", mrOk}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(MessageDlgButtons(c.Set), c.Shown);
}

// Presses the button of the open message box whose caption is given, once
// the box runs; records the captions it showed.
void PressWhenShown(const QString& caption, QStringList& shown) {
  QTimer::singleShot(0, [caption, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return PressWhenShown(caption, shown);
    for (QAbstractButton* b : box->buttons()) shown << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == caption) b->click();
  });
}

TEST_F(UiTest, ARealButtonBoxShowsItsButtonsAndAnswersThePressedOne) {
  QStringList shown;
  PressWhenShown("&All", shown);
  std::vector<ws::TBoxButton> buttons{{"&Yes", mrYes}, {"&No", mrNo}, {"&All", mrAll}};
  EXPECT_EQ(ws::ShowButtonBox("Class TFoo not found\nIgnore this error?", "Error", MB_ICONERROR,
                              buttons, 0, mrCancel),
            mrAll);
  EXPECT_EQ(shown, (QStringList{"&Yes", "&No", "&All"}));
}

}  // namespace

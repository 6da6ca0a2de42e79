// Main menu bars and popup menus as Qt menus built from TMenuItem trees.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/QtInternal.h"

namespace {

QString ItemText(TMenuItem* item) {
  QString text = QString::fromStdString(item->Caption());
  if (item->ShortCut()) text += "\t" + QString::fromStdString(ShortCutToText(item->ShortCut()));
  return text;
}

// Is item still part of the menu (it may have been freed since the build)?
bool Contains(TMenuItem* root, TMenuItem* item) {
  if (root == item) return true;
  for (Integer i = 0; i < root->Count(); ++i)
    if (Contains(root->Items(i), item)) return true;
  return false;
}

void Fill(QMenu* qm, TMenu* menu, TMenuItem* parent, std::function<void(TMenuItem*)> onClick) {
  QActionGroup* group = nullptr;
  for (Integer i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    if (item->IsLine()) {
      qm->addSeparator();
      continue;
    }
    QAction* a;
    if (item->Count() > 0) {
      QMenu* sub = qm->addMenu(QString::fromStdString(item->Caption()));
      Fill(sub, menu, item, onClick);
      a = sub->menuAction();
    } else {
      a = qm->addAction(ItemText(item));
      QObject::connect(a, &QAction::triggered, [item, onClick] { onClick(item); });
    }
    a->setEnabled(item->Enabled());
    if (item->Checked() || item->RadioItem() || item->AutoCheck()) {
      a->setCheckable(item->Checked() || item->AutoCheck() || item->RadioItem());
      a->setChecked(item->Checked());
    }
    if (item->RadioItem()) {
      if (!group) group = new QActionGroup(qm);
      group->addAction(a);
    }
    if (item->Default()) {
      QFont f = a->font();
      f.setBold(true);
      a->setFont(f);
    }
    QIcon icon = ws::MenuItemIcon(menu, item);
    if (!icon.isNull()) a->setIcon(icon);
  }
}

}  // namespace

namespace ws {

QIcon MenuItemIcon(TMenu* menu, TMenuItem* item) {
  if (item->HasBitmap() && !item->Bitmap()->Empty())
    return QIcon(QPixmap::fromImage(item->Bitmap()->ImageData()->Image));
  TCustomImageList* il = menu ? menu->Images() : nullptr;
  if (il && item->ImageIndex() >= 0 && item->ImageIndex() < il->Count()) {
    TBitmap b;
    il->GetBitmap(item->ImageIndex(), &b);
    if (const TImageData* d = b.ImageData()) return QIcon(QPixmap::fromImage(d->Image));
  }
  return QIcon();
}

void RebuildMenuBar(TWindow* w) {
  if (!w->MenuBar) return;
  w->MenuBar->clear();
  TMainMenu* menu = w->Menu;
  if (!menu) return;
  HWND h = w->Handle;
  auto onClick = [h, menu](TMenuItem* item) {
    TWindow* win = Lookup(h);
    if (!win || win->Menu != menu || !Contains(menu->Items(), item)) return;
    try {
      item->Click();
    } catch (...) {
      Application->HandleException();
    }
  };
  TMenuItem* root = menu->Items();
  for (Integer i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    if (item->Count() > 0) {
      QMenu* sub = w->MenuBar->addMenu(QString::fromStdString(item->Caption()));
      sub->setEnabled(item->Enabled());
      Fill(sub, menu, item, onClick);
      // Sub-menus update their actions just before they open.
      QObject::connect(sub, &QMenu::aboutToShow, [h, menu, item] {
        TWindow* win = Lookup(h);
        if (win && win->Menu == menu && Contains(menu->Items(), item)) item->InitiateAction();
      });
    } else {
      QAction* a = w->MenuBar->addAction(QString::fromStdString(item->Caption()));
      a->setEnabled(item->Enabled());
      QObject::connect(a, &QAction::triggered, [item, onClick] { onClick(item); });
    }
  }
}

void SetMenuBar(TWindow* w, TMainMenu* menu) {
  w->Menu = menu;
  bool show = menu && menu->Items()->Count() > 0;
  if (!show) {
    if (w->MenuBar) delete w->MenuBar.data();
  } else {
    if (!w->MenuBar && w->Widget) {
      auto* bar = new QMenuBar(w->Widget);
      bar->setNativeMenuBar(false);
      w->MenuBar = bar;
    }
    RebuildMenuBar(w);
  }
  LayoutNonClientChildren(w);
  if (w->Widget) w->Widget->update();
}

void MenuBarChanged(TWindow* w) { RebuildMenuBar(w); }

TMenuItem* TrackPopupMenu(TPopupMenu* menu, Integer x, Integer y) {
  EnsureApplication();
  QMenu qm;
  TMenuItem* chosen = nullptr;
  Fill(&qm, menu, menu->Items(), [&chosen](TMenuItem* item) { chosen = item; });
  QPoint at(x, y);
  if (menu->Alignment() == paRight) at.rx() -= qm.sizeHint().width();
  if (menu->Alignment() == paCenter) at.rx() -= qm.sizeHint().width() / 2;
  qm.exec(at);
  return chosen;
}

}  // namespace ws

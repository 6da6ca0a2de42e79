// Main menu bars and popup menus as Qt menus built from TMenuItem trees.
#include "platform/ui/Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidgetAction>

#include "platform/ui/ImgList.h"
#include "platform/ui/qt/QtInternal.h"

namespace {

// An item of an owner-drawn menu: the item measures and paints itself.
class KxOwnerDrawnItem : public QWidget {
 public:
  // Measures the item once, on the canvas of a 1x1 scratch bitmap, and clamps each dimension to at
  // least 1, so a zero or negative measurement still yields a visible widget of fixed size.
  KxOwnerDrawnItem(TMenu* menu, TMenuItem* item, QWidgetAction* action)
      : FMenu(menu), FItem(item), FAction(action) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    TBitmap measure;
    measure.SetSize(1, 1);
    Integer w = 0, h = 0;
    item->MeasureItem(measure.Canvas(), w, h);
    FSize = QSize(std::max<Integer>(w, 1), std::max<Integer>(h, 1));
  }
  QSize sizeHint() const override { return FSize; }
  QSize minimumSizeHint() const override { return FSize; }
  bool Selected = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    // Shows as selected when RenderMenu forced it through Selected, or when hovered, except for
    // disabled items and separators.
    bool selected = Selected || (underMouse() && FItem->Enabled() && !FItem->IsLine());
    TMenuOwnerDrawState state;
    if (selected) state.Include(odMenuSelected);
    if (!FItem->Enabled()) state.Include(odMenuDisabled).Include(odMenuGrayed);
    if (FItem->Checked()) state.Include(odMenuChecked);
    if (FItem->Default()) state.Include(odMenuDefault);
    // The canvas paints through a device context aimed at this widget; the handle is cleared after
    // drawing so the canvas does not keep the address of the local context.
    TDeviceContext dc;
    dc.Device = this;
    dc.PaintWidget = this;
    TCanvas canvas;
    canvas.SetHandle(&dc);
    try {
      FItem->DrawItem(&canvas, Rect(0, 0, width(), height()), state);
    } catch (...) {
      // Exceptions from the item's drawing code go to the application handler instead of escaping
      // into Qt's event loop.
      Application->HandleException();
    }
    canvas.SetHandle(nullptr);
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void mouseReleaseEvent(QMouseEvent*) override {
    // Clicks on disabled items or separators are ignored and leave the menu open.
    if (!FItem->Enabled() || FItem->IsLine()) return;
    // Closes the whole chain of open menus, then clicks.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* m = qobject_cast<QMenu*>(w)) m->close();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Triggering happens only after every open menu and popup is closed, so the click handler runs
    // with no menu on screen.
    FAction->trigger();
  }

 private:
  TMenu* FMenu;
  TMenuItem* FItem;
  QWidgetAction* FAction;
  QSize FSize;
};

// The shortcut text follows a tab after the caption; with no shortcut, only the caption is
// returned.
QString ItemText(TMenuItem* item) {
  QString text = QString::fromStdString(item->Caption());
  if (item->ShortCut()) text += "\t" + QString::fromStdString(ShortCutToText(item->ShortCut()));
  return text;
}

// Is item still part of the menu (it may have been freed since the build)?
bool Contains(TMenuItem* root, TMenuItem* item) {
  // Depth-first search through the whole tree below root; root itself counts as contained.
  if (root == item) return true;
  for (Integer i = 0; i < root->Count(); ++i)
    if (Contains(root->Items(i), item)) return true;
  return false;
}

// Adds exactly one action per visible child: an owner-drawn widget for leaves of an owner-draw
// menu, a separator, a submenu filled recursively, or a plain action. All radio items of one
// parent share one exclusive group.
void Fill(QMenu* qm, TMenu* menu, TMenuItem* parent, std::function<void(TMenuItem*)> onClick) {
  QActionGroup* group = nullptr;
  for (Integer i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    // Items with children skip owner drawing even in an owner-draw menu and become ordinary
    // submenus below.
    if (menu && menu->OwnerDraw() && item->Count() == 0) {
      auto* wa = new QWidgetAction(qm);
      wa->setDefaultWidget(new KxOwnerDrawnItem(menu, item, wa));
      wa->setEnabled(item->Enabled());
      qm->addAction(wa);
      if (!item->IsLine())
        QObject::connect(wa, &QAction::triggered, [item, onClick] { onClick(item); });
      continue;
    }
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
    // Checked, radio and auto-check items become checkable; all other items stay plain actions.
    if (item->Checked() || item->RadioItem() || item->AutoCheck()) {
      a->setCheckable(item->Checked() || item->AutoCheck() || item->RadioItem());
      a->setChecked(item->Checked());
    }
    if (item->RadioItem()) {
      // The group is created lazily and parented to qm, so it is freed together with the menu.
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
  // An item's own non-empty bitmap wins; otherwise the menu's image list is used when ImageIndex
  // is inside 0..Count-1. Otherwise a null icon is returned, which Fill leaves unset.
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
  // The bar is cleared and rebuilt from the current tree; nothing happens when the window has no
  // bar.
  if (!w->MenuBar) return;
  w->MenuBar->clear();
  TMainMenu* menu = w->Menu;
  if (!menu) return;
  HWND h = w->Handle;
  // Handlers capture the handle, not the window, and check on every click that the window still
  // exists, still shows this menu and still contains the item, since the tree may change after the
  // build.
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
    // Top-level items with children become drop-down menus; leaves become plain bar actions
    // without shortcut text.
    if (item->Count() > 0) {
      QMenu* sub = w->MenuBar->addMenu(QString::fromStdString(item->Caption()));
      sub->setEnabled(item->Enabled());
      Fill(sub, menu, item, onClick);
      // Sub-menus update their actions just before they open.
      QObject::connect(sub, &QMenu::aboutToShow, [h, menu, item] {
        TWindow* win = Lookup(h);
        // Runs the item's action update just before the drop-down opens, under the same checks as
        // clicks.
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
  // A null menu or one without top-level items removes the bar.
  bool show = menu && menu->Items()->Count() > 0;
  if (!show) {
    if (w->MenuBar) delete w->MenuBar.data();
  } else {
    // The bar is created on first need, only when the window has a widget, and kept inside the
    // window rather than as a native bar.
    if (!w->MenuBar && w->Widget) {
      auto* bar = new QMenuBar(w->Widget);
      bar->setNativeMenuBar(false);
      w->MenuBar = bar;
    }
    RebuildMenuBar(w);
  }
  // The layout is redone in both cases because the bar's presence changes the space around the
  // client area.
  LayoutNonClientChildren(w);
  if (w->Widget) w->Widget->update();
}

void MenuBarChanged(TWindow* w) {
  RebuildMenuBar(w);
}

bool ActivateMenuBar(TWindow* w) {
  // Focuses the bar on its first enabled, visible action; returns false when there is none to
  // activate.
  if (!w || !w->MenuBar || w->MenuBar->actions().isEmpty()) return false;
  for (QAction* a : w->MenuBar->actions())
    if (a->isEnabled() && a->isVisible()) {
      w->MenuBar->setFocus(Qt::MenuBarFocusReason);
      w->MenuBar->setActiveAction(a);
      return true;
    }
  return false;
}

// Runs the menu modally and returns the clicked item, or nullptr when the menu is dismissed
// without a choice.
TMenuItem* TrackPopupMenu(TPopupMenu* menu, Integer x, Integer y) {
  EnsureApplication();
  QMenu qm;
  TMenuItem* chosen = nullptr;
  Fill(&qm, menu, menu->Items(), [&chosen](TMenuItem* item) { chosen = item; });
  QPoint at(x, y);
  // For example, with x = 500 and a 200-pixel-wide menu, paRight opens at 300 so the right edge
  // meets x, and paCenter opens at 400.
  if (menu->Alignment() == paRight) at.rx() -= qm.sizeHint().width();
  if (menu->Alignment() == paCenter) at.rx() -= qm.sizeHint().width() / 2;
  qm.exec(at);
  return chosen;
}

// Draws the menu off screen into bitmap and returns one rectangle per visible item, in order. This
// relies on Fill adding exactly one action per visible child.
std::vector<TRect> RenderMenu(TMenu* menu, TMenuItem* parent, Integer selectedIndex,
                              TBitmap* bitmap) {
  EnsureApplication();
  QMenu qm;
  Fill(&qm, menu, parent, [](TMenuItem*) {});
  qm.ensurePolished();
  qm.resize(qm.sizeHint());
  std::vector<TRect> rects;
  Integer visibleIndex = 0;
  for (Integer i = 0; i < parent->Count(); ++i) {
    if (!parent->Items(i)->Visible()) continue;
    QAction* a = qm.actions().value(visibleIndex++);
    if (!a) break;
    QRect g = qm.actionGeometry(a);
    rects.push_back(Bounds(g.x(), g.y(), g.width(), g.height()));
    // selectedIndex counts all children, hidden ones included, so a hidden index marks nothing.
    if (i == selectedIndex) {
      if (auto* wa = qobject_cast<QWidgetAction*>(a)) {
        if (auto* od = dynamic_cast<KxOwnerDrawnItem*>(wa->defaultWidget())) od->Selected = true;
      } else {
        qm.setActiveAction(a);
      }
    }
  }
  // White fill first, so areas the style leaves transparent come out white in the bitmap.
  QImage img(qm.size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  qm.render(&img);
  bitmap->SetSize(img.width(), img.height());
  TCanvas* c = bitmap->Canvas();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) c->SetPixel(x, y, FromQColor(img.pixelColor(x, y)));
  return rects;
}

}  // namespace ws

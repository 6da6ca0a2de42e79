// The Qt side of the item views (tree view over QTreeWidget; list view over
// QTreeWidget in report style and QListWidget in the icon and list styles)
// and of the rich edit (QTextEdit).
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/ui/ImgList.h"
#include "platform/ui/qt/stdctrls/QtComCtrlsBridge.h"
#include "platform/ui/stdctrls/ComCtrls.h"
#include "platform/ui/stdctrls/ComCtrlsNative.h"

namespace nat = comctrls_native;

namespace {

// Delivers a widget change to the control only while its window lives and its control is a C.
// Exceptions thrown by the handler go to the application's handler.
template <class C, class F>
void ToControl(HWND h, F&& f) {
  if (ws::TWindow* w = LiveWindow(h))
    if (auto* c = dynamic_cast<C*>(w->Control)) {
      try {
        f(c);
      } catch (...) {
        Application->HandleException();
      }
    }
}

// Returns an empty icon when there is no list, the index is out of range (for example -1), the
// bitmap cannot be got, or its image is null.
QIcon ImageListIcon(TCustomImageList* images, Integer index) {
  if (!images || index < 0 || index >= images->Count()) return QIcon();
  TBitmap bmp;
  if (!images->GetBitmap(index, &bmp)) return QIcon();
  const TImageData* data = bmp.ImageData();
  if (!data || data->Image.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(data->Image));
}

// ---- Tree view
// -------------------------------------------------------------------------------------------
class KxTreeWidget : public KxComposite<QTreeWidget> {
 public:
  using KxComposite<QTreeWidget>::KxComposite;
  // The dotted lines that join a node to its parent and siblings.
  bool ShowLines = true;

 protected:
  // Draws dotted connector lines under the stock branch decoration when ShowLines is set. A row
  // counts as decorated when root decoration is on or the row is not top-level.
  void drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const override {
    if (ShowLines) {
      p->save();
      QPen pen(palette().color(QPalette::Mid));
      pen.setStyle(Qt::DotLine);
      p->setPen(pen);
      int indent = indentation();
      int depth = 0;
      for (QModelIndex i = index.parent(); i.isValid(); i = i.parent()) ++depth;
      bool decorated = rootIsDecorated() || depth > 0;
      // cx is the middle of the last indentation step in the branch rectangle. A stub runs from cx
      // to the right edge, and the vertical line starts at the centre for the very first top-level
      // row and ends at the centre when no next sibling follows, forming the last child's corner.
      int cx = rect.right() - indent / 2;
      int cy = rect.center().y();
      if (decorated) {
        bool next = index.sibling(index.row() + 1, 0).isValid();
        bool first = !index.parent().isValid() && index.row() == 0;
        p->drawLine(cx, cy, rect.right(), cy);
        p->drawLine(cx, first ? cy : rect.top(), cx, next ? rect.bottom() : cy);
      }
      // Each ancestor that has a next sibling continues its vertical line through this row, one
      // indentation further left per level. Top-level ancestors are skipped when the root is not
      // decorated.
      int x = cx - indent;
      for (QModelIndex a = index.parent();
           a.isValid() && (rootIsDecorated() || a.parent().isValid()); a = a.parent(), x -= indent)
        if (a.sibling(a.row() + 1, 0).isValid()) p->drawLine(x, rect.top(), x, rect.bottom());
      p->restore();
    }
    QTreeWidget::drawBranches(p, rect, index);
  }

 public:
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
  // Ends an edit in progress, keeping (commit) or dropping the text.
  void EndEdit(bool cancel) {
    // The editor is taken to be the first line edit under the viewport. Committing before closing
    // gets the text reported, and cancelling closes with RevertModelCache.
    if (state() != QAbstractItemView::EditingState) return;
    QWidget* editor = viewport()->findChild<QLineEdit*>();
    if (!editor) return;
    // Through the delegate's signals, as the editor itself ends an edit.
    if (!cancel) emit itemDelegate()->commitData(editor);
    emit itemDelegate()->closeEditor(
        editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
  }
};

// Null when the control has no window or widget, or when the widget is not this tree class.
KxTreeWidget* TreeOf(TWinControl* c) {
  if (!c || !c->Window() || !c->Window()->Widget) return nullptr;
  return dynamic_cast<KxTreeWidget*>(c->Window()->Widget.data());
}

// The node keeps its item pointer as its ItemId, and the item keeps the node in column 0's
// UserRole; MakeItem sets up both links.
QTreeWidgetItem* ItemOf(const TTreeNode* n) {
  return n ? static_cast<QTreeWidgetItem*>(n->ItemId()) : nullptr;
}

TTreeNode* NodeOf(QTreeWidgetItem* i) {
  return i ? static_cast<TTreeNode*>(i->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// The icon uses SelectedIndex only for the control's selected node. The child indicator follows
// HasChildren even without child items, so a node can be expanded before its children are built.
// Cut nodes use the disabled text colour, and an empty brush otherwise restores the default.
void ApplyNode(TCustomTreeView* tv, TTreeNode* n, QTreeWidgetItem* it) {
  it->setText(0, QString::fromStdString(n->Text()));
  bool current = tv->Selected() == n;
  it->setIcon(0, ImageListIcon(tv->Images(), current ? n->SelectedIndex() : n->ImageIndex()));
  it->setChildIndicatorPolicy(n->HasChildren() ? QTreeWidgetItem::ShowIndicator
                                               : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!tv->ReadOnly()) f |= Qt::ItemIsEditable;
  if (!n->Enabled()) f &= ~Qt::ItemIsEnabled;
  it->setFlags(f);
  it->setForeground(
      0, n->Cut() ? QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text))
                  : QBrush());
  if (tv->ToolTips()) it->setToolTip(0, QString::fromStdString(n->Text()));
}

// Builds the node's whole subtree, depth first, before any of it is in the tree; expansion is
// applied afterwards by ApplyExpanded.
QTreeWidgetItem* MakeItem(TCustomTreeView* tv, TTreeNode* n) {
  auto* it = new QTreeWidgetItem;
  it->setData(0, Qt::UserRole, QVariant::fromValue<void*>(n));
  n->SetItemId(it);
  ApplyNode(tv, n, it);
  for (Integer i = 0; i < n->Count(); ++i) it->addChild(MakeItem(tv, n->Item(i)));
  return it;
}

// Expansion can only be set once the item is in the tree.
void ApplyExpanded(TTreeNode* n) {
  if (QTreeWidgetItem* it = ItemOf(n)) it->setExpanded(n->Expanded());
  // The recursion covers every descendant, including those under collapsed nodes, so their state
  // is already set when a parent opens.
  for (Integer i = 0; i < n->Count(); ++i) ApplyExpanded(n->Item(i));
}

QWidget* NewTreeView(QWidget* parent, ws::TWindow* w) {
  auto* t = MakeNative<KxTreeWidget>(parent, w);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  // No user gesture starts an edit; edits begin only through TreeEditNode.
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setUniformRowHeights(true);
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  HWND h = w->Handle;
  QObject::connect(t, &QTreeWidget::currentItemChanged,
                   [h](QTreeWidgetItem* cur, QTreeWidgetItem*) {
                     ToControl<TCustomTreeView>(
                         h, [cur](TCustomTreeView* tv) { tv->NativeSelected(NodeOf(cur)); });
                   });
  QObject::connect(t, &QTreeWidget::itemSelectionChanged, [h] {
    ToControl<TCustomTreeView>(h, [](TCustomTreeView* tv) { tv->NativeSelectionChanged(); });
  });
  // The control can veto an expand or collapse through NativeExpanding. The item is then put back
  // with signals blocked, so undoing the change is not reported again.
  auto expansion = [h, t](QTreeWidgetItem* item, bool expand) {
    ToControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
      if (!tv->NativeExpanding(NodeOf(item), expand)) {
        QSignalBlocker block(t);
        item->setExpanded(!expand);
      }
    });
  };
  QObject::connect(t, &QTreeWidget::itemExpanded,
                   [expansion](QTreeWidgetItem* i) { expansion(i, true); });
  QObject::connect(t, &QTreeWidget::itemCollapsed,
                   [expansion](QTreeWidgetItem* i) { expansion(i, false); });
  // An edit that ends with its text kept reports the text, changed or not.
  QObject::connect(t->itemDelegate(), &QAbstractItemDelegate::commitData, [h, t](QWidget* editor) {
    // The edited item is taken to be the current one. The text is reported only while the control
    // says it is editing, and the control decides what to do with it.
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = t->currentItem();
    if (!line || !item) return;
    String text = line->text().toStdString();
    ToControl<TCustomTreeView>(h, [&](TCustomTreeView* tv) {
      if (tv->IsEditing()) tv->NativeEdited(NodeOf(item), text);
    });
  });
  // Fires whether the edit was kept or dropped; when kept, EndEdit emits commitData first, so the
  // text arrives before the end.
  QObject::connect(t->itemDelegate(), &QAbstractItemDelegate::closeEditor, [h] {
    ToControl<TCustomTreeView>(h, [](TCustomTreeView* tv) { tv->NativeEditEnded(); });
  });
  BridgeInnerWidgets(t, h);
  return t;
}

void SyncTree(TCustomTreeView* tv, KxTreeWidget* t) {
  QSignalBlocker block(t);
  t->setIndentation(tv->Indent());
  t->ShowLines = tv->ShowLines();
  t->setRootIsDecorated(tv->ShowRoot());
  // Items stay expandable even without buttons, so expansion set from the control still shows.
  t->setItemsExpandable(true);
  // Without buttons the branch indicators go; the items still expand by code.
  t->setStyleSheet(tv->ShowButtons()
                       ? QString()
                       : QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
  // Only the single border style gets a frame.
  t->setFrameShape(tv->BorderStyle() == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  t->setSelectionMode(tv->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
  t->setAllColumnsShowFocus(tv->RowSelect());
  t->setAttribute(Qt::WA_Hover, tv->HotTrack());
  // With HideSelection, the inactive highlight takes the active base and text colours, so the
  // selection disappears when the view loses focus. Otherwise the application's inactive colours
  // are used.
  QPalette pal = t->palette();
  QPalette app = QApplication::palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               tv->HideSelection() ? pal.color(QPalette::Active, QPalette::Base)
                                   : app.color(QPalette::Inactive, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               tv->HideSelection() ? pal.color(QPalette::Active, QPalette::Text)
                                   : app.color(QPalette::Inactive, QPalette::HighlightedText));
  t->setPalette(pal);
  // The icon size changes only when an image list is set; without one, the widget keeps its
  // current size.
  if (TCustomImageList* il = tv->Images()) t->setIconSize(QSize(il->Width(), il->Height()));
}

// ---- List view
// ------------------------------------------------------------------------------------------- Both
// widgets end an edit through their delegate, as the editor does.
template <class W>
class KxItemView : public KxComposite<W> {
 public:
  using KxComposite<W>::KxComposite;
  // Same editing check and delegate-driven ending as the tree view, for both list widgets.
  bool Editing() const { return this->state() == QAbstractItemView::EditingState; }
  void EndEdit(bool cancel) {
    if (!Editing()) return;
    QWidget* editor = this->viewport()->template findChild<QLineEdit*>();
    if (!editor) return;
    if (!cancel) emit this->itemDelegate()->commitData(editor);
    emit this->itemDelegate()->closeEditor(
        editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
  }
  // Set while the control pushes state (no reports back).
  bool Pushing = false;
};
using KxListTree = KxItemView<QTreeWidget>;
using KxListIcons = KxItemView<QListWidget>;

// The list view control behind a live window, or null.
TCustomListView* ListViewOf(HWND h) {
  ws::TWindow* w = LiveWindow(h);
  return w ? dynamic_cast<TCustomListView*>(w->Control) : nullptr;
}

// Which of the two widget kinds a list view has was fixed when NewListView created it; each lookup
// is null for the other kind.
KxListTree* ReportOf(TWinControl* c) {
  return c && c->Window() && c->Window()->Widget
             ? dynamic_cast<KxListTree*>(c->Window()->Widget.data())
             : nullptr;
}
KxListIcons* IconsOf(TWinControl* c) {
  return c && c->Window() && c->Window()->Widget
             ? dynamic_cast<KxListIcons*>(c->Window()->Widget.data())
             : nullptr;
}

// Large images are used only in the icon style, and small ones in every other style.
TCustomImageList* SmallOrLarge(TCustomListView* lv) {
  return lv->ViewStyle() == vsIcon ? lv->LargeImages() : lv->SmallImages();
}

// Text is always centred vertically; any alignment other than right or centre is left.
Qt::Alignment ColumnAlignment(TAlignment a) {
  return (a == taRightJustify ? Qt::AlignRight
                              : (a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft)) |
         Qt::AlignVCenter;
}

// The caption goes in column 0 and sub-item i in column i + 1, each with its own image index. When
// checkboxes are off, clearing the check state role removes the box from the item. Selection is
// copied from the control's item.
void ApplyReportItem(TCustomListView* lv, TListItem* item, QTreeWidgetItem* it) {
  it->setText(0, QString::fromStdString(item->Caption()));
  it->setIcon(0, ImageListIcon(lv->SmallImages(), item->ImageIndex()));
  TStrings* sub = item->SubItems();
  for (Integer i = 0; i < sub->Count(); ++i) {
    it->setText(i + 1, QString::fromStdString(sub->Strings(i)));
    it->setIcon(i + 1, ImageListIcon(lv->SmallImages(), item->SubItemImages(i)));
  }
  for (Integer c = 0; c < lv->Columns()->Count(); ++c)
    it->setTextAlignment(c, ColumnAlignment(lv->Columns()->Items(c)->Alignment()));
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!lv->ReadOnly()) f |= Qt::ItemIsEditable;
  if (lv->Checkboxes()) {
    f |= Qt::ItemIsUserCheckable;
    it->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
  } else {
    it->setData(0, Qt::CheckStateRole, QVariant());
  }
  it->setFlags(f);
  it->setSelected(item->Selected());
}

// The icon styles' counterpart of ApplyReportItem: one caption and one icon, with images taken
// from the list that SmallOrLarge picks.
void ApplyIconItem(TCustomListView* lv, TListItem* item, QListWidgetItem* it) {
  it->setText(QString::fromStdString(item->Caption()));
  it->setIcon(ImageListIcon(SmallOrLarge(lv), item->ImageIndex()));
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!lv->ReadOnly()) f |= Qt::ItemIsEditable;
  if (lv->Checkboxes()) {
    f |= Qt::ItemIsUserCheckable;
    it->setCheckState(item->Checked() ? Qt::Checked : Qt::Unchecked);
  } else {
    it->setData(Qt::CheckStateRole, QVariant());
  }
  it->setFlags(f);
  it->setSelected(item->Selected());
}

// Widget rows and the control's item indexes are the same numbers; an out-of-range row or a null
// control gives null.
TListItem* ItemAtRow(TCustomListView* lv, int row) {
  return lv && row >= 0 && row < lv->Items()->Count() ? lv->Items()->Item(row) : nullptr;
}

// Reports what the user did in either widget.
template <class View>
void ConnectListSignals(View* v, HWND h) {
  // The top-level index in the report widget, or the row in the icon widget, which in both cases
  // is the control's item index.
  auto rowOf = [v](auto* item) -> int {
    if constexpr (std::is_same_v<View, KxListTree>)
      return v->indexOfTopLevelItem(item);
    else
      return v->row(item);
  };
  // Pushing covers pushes that do not block signals, such as ListSetCurrent. Each selected widget
  // row is mapped back to the control's item, and rows with no item are dropped.
  QObject::connect(v, &View::itemSelectionChanged, [h, v, rowOf] {
    if (v->Pushing) return;
    TCustomListView* lv = ListViewOf(h);
    if (!lv) return;
    std::vector<TListItem*> sel;
    for (auto* it : v->selectedItems())
      if (TListItem* li = ItemAtRow(lv, rowOf(it))) sel.push_back(li);
    ToControl<TCustomListView>(h, [&](TCustomListView* c) { c->NativeSelection(sel); });
  });
  QObject::connect(v, &View::currentItemChanged, [h, v, rowOf](auto* cur, auto*) {
    if (v->Pushing) return;
    ToControl<TCustomListView>(
        h, [&](TCustomListView* c) { c->NativeCurrent(cur ? ItemAtRow(c, rowOf(cur)) : nullptr); });
  });
  if constexpr (std::is_same_v<View, KxListTree>) {
    // Only column 0 of checkable items is reported, as a check state; other changes to an item's
    // data are ignored.
    QObject::connect(v, &QTreeWidget::itemChanged, [h, v, rowOf](QTreeWidgetItem* it, int column) {
      if (v->Pushing || column != 0 || !(it->flags() & Qt::ItemIsUserCheckable)) return;
      ToControl<TCustomListView>(h, [&](TCustomListView* c) {
        c->NativeChecked(ItemAtRow(c, rowOf(it)), it->checkState(0) == Qt::Checked);
      });
    });
    QObject::connect(v->header(), &QHeaderView::sectionClicked, [h](int section) {
      ToControl<TCustomListView>(
          h, [section](TCustomListView* c) { c->NativeColumnClicked(section); });
    });
    // Resizes are ignored while pushing, because SyncColumns sets the widths itself.
    QObject::connect(v->header(), &QHeaderView::sectionResized, [h, v](int section, int, int size) {
      if (v->Pushing) return;
      ToControl<TCustomListView>(
          h, [&](TCustomListView* c) { c->NativeColumnResized(section, size); });
    });
  } else {
    QObject::connect(v, &QListWidget::itemChanged, [h, v, rowOf](QListWidgetItem* it) {
      if (v->Pushing || !(it->flags() & Qt::ItemIsUserCheckable)) return;
      ToControl<TCustomListView>(h, [&](TCustomListView* c) {
        c->NativeChecked(ItemAtRow(c, rowOf(it)), it->checkState() == Qt::Checked);
      });
    });
  }
  // The row is taken from the current item before delivery, so the text goes to the item being
  // edited.
  QObject::connect(v->itemDelegate(), &QAbstractItemDelegate::commitData,
                   [h, v, rowOf](QWidget* editor) {
                     auto* line = qobject_cast<QLineEdit*>(editor);
                     auto* cur = v->currentItem();
                     if (!line || !cur) return;
                     String text = line->text().toStdString();
                     int row = rowOf(cur);
                     ToControl<TCustomListView>(h, [&](TCustomListView* c) {
                       if (c->IsEditing()) c->NativeEdited(ItemAtRow(c, row), text);
                     });
                   });
  QObject::connect(v->itemDelegate(), &QAbstractItemDelegate::closeEditor, [h] {
    ToControl<TCustomListView>(h, [](TCustomListView* c) { c->NativeEditEnded(); });
  });
}

// The widget kind is fixed here by the view style: report style gets a tree widget with no root
// decoration or expansion. Every other style, and a control that is not a list view, gets the list
// widget, which re-lays out on resize and does not let items be dragged.
QWidget* NewListView(QWidget* parent, ws::TWindow* w) {
  auto* lv = dynamic_cast<TCustomListView*>(w->Control);
  w->ClickFocus = true;
  w->DlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  QAbstractItemView* view;
  if (lv && lv->ViewStyle() == vsReport) {
    auto* t = MakeNative<KxListTree>(parent, w);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setItemsExpandable(false);
    ConnectListSignals(t, w->Handle);
    view = t;
  } else {
    auto* l = MakeNative<KxListIcons>(parent, w);
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    ConnectListSignals(l, w->Handle);
    view = l;
  }
  // No user gesture starts an edit; ListEditItem starts them.
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  BridgeInnerWidgets(view, w->Handle);
  return view;
}

void ApplyViewOptions(TCustomListView* lv, QAbstractItemView* v) {
  v->setSelectionMode(lv->MultiSelect() ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
  // Whole rows are always selected.
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  if (auto* f = qobject_cast<QFrame*>(v))
    f->setFrameShape(lv->BorderStyle() == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  v->setAttribute(Qt::WA_Hover, lv->HotTrack());
  QPalette pal = v->palette();
  QPalette app = QApplication::palette();
  // HideSelection works as in SyncTree: the inactive highlight takes the active colours, so the
  // selection disappears without focus.
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               lv->HideSelection() ? pal.color(QPalette::Active, QPalette::Base)
                                   : app.color(QPalette::Inactive, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               lv->HideSelection() ? pal.color(QPalette::Active, QPalette::Text)
                                   : app.color(QPalette::Inactive, QPalette::HighlightedText));
  v->setPalette(pal);
}

void SyncColumns(TCustomListView* lv, KxListTree* t) {
  TListColumns* cols = lv->Columns();
  // At least one column is kept, so a control with no columns still shows captions in column 0
  // under one empty header label.
  Integer n = std::max<Integer>(1, cols->Count());
  t->setColumnCount(n);
  QStringList labels;
  for (Integer i = 0; i < cols->Count(); ++i)
    labels << QString::fromStdString(cols->Items(i)->Caption());
  if (labels.isEmpty()) labels << QString();
  t->setHeaderLabels(labels);
  for (Integer i = 0; i < cols->Count(); ++i) {
    TListColumn* c = cols->Items(i);
    t->headerItem()->setTextAlignment(i, ColumnAlignment(c->Alignment()));
    t->headerItem()->setIcon(i, ImageListIcon(lv->SmallImages(), c->ImageIndex()));
    t->setColumnWidth(i, c->Width());
  }
  // The last section does not stretch, so every column keeps the width the control gives it.
  t->header()->setStretchLastSection(false);
}

// Pushing keeps the changes made here from being reported back as user actions, and each widget
// kind gets only the options it has.
void SyncList(TCustomListView* lv, QWidget* widget) {
  if (auto* t = dynamic_cast<KxListTree*>(widget)) {
    t->Pushing = true;
    ApplyViewOptions(lv, t);
    t->setHeaderHidden(!lv->ShowColumnHeaders());
    t->header()->setSectionsClickable(lv->ColumnClick());
    // Grid lines come from right and bottom borders on each item through the style sheet.
    t->setStyleSheet(
        lv->GridLines()
            ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight); "
                             "border-bottom: 1px solid palette(midlight); }")
            : QString());
    if (TCustomImageList* il = lv->SmallImages()) t->setIconSize(QSize(il->Width(), il->Height()));
    SyncColumns(lv, t);
    t->Pushing = false;
  } else if (auto* l = dynamic_cast<KxListIcons*>(widget)) {
    l->Pushing = true;
    ApplyViewOptions(lv, l);
    bool icons = lv->ViewStyle() == vsIcon;
    l->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    // Small icons flow in rows, the list style in columns.
    l->setFlow(lv->ViewStyle() == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    // The list style always flows top to bottom. A non-icon style with left arrangement does too,
    // while the icon style flows left to right.
    if (!icons && lv->IconOptions()->Arrangement() == iaLeft) l->setFlow(QListView::TopToBottom);
    l->setWrapping(true);
    l->setWordWrap(lv->IconOptions()->WrapText());
    // Without an image list, the icon style uses 32x32 icons and the others 16x16.
    if (TCustomImageList* il = SmallOrLarge(lv))
      l->setIconSize(QSize(il->Width(), il->Height()));
    else
      l->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
    // Icon cells are the icon size plus 40 by plus 36, with a width of at least 64, so 32x32 icons
    // give 72x68 cells. The other styles have no fixed grid.
    if (icons)
      l->setGridSize(QSize(std::max(64, l->iconSize().width() + 40), l->iconSize().height() + 36));
    else
      l->setGridSize(QSize());
    l->Pushing = false;
  }
}

}  // namespace

namespace comctrls_native {

// Clears the tree and builds a new item for every node. Whole subtrees are built before they are
// added, and expansion is applied only after they are in the tree. Finally the control's selected
// node is made current again, all with signals blocked.
void TreeRebuild(TWinControl* control) {
  auto* tv = dynamic_cast<TCustomTreeView*>(control);
  KxTreeWidget* t = TreeOf(control);
  if (!tv || !t) return;
  QSignalBlocker block(t);
  t->clear();
  TTreeNodes* nodes = tv->Items();
  QList<QTreeWidgetItem*> top;
  for (Integer i = 0; i < nodes->RootCount(); ++i) top.append(MakeItem(tv, nodes->Root(i)));
  t->addTopLevelItems(top);
  for (Integer i = 0; i < nodes->RootCount(); ++i) ApplyExpanded(nodes->Root(i));
  if (QTreeWidgetItem* cur = ItemOf(tv->Selected())) t->setCurrentItem(cur);
}

// If the parent has no item yet, the new item is dropped and the whole tree is rebuilt. Otherwise
// the item goes in at the node's index, and the parent is reapplied so its child indicator
// follows.
void TreeNodeAdded(TWinControl* control, TTreeNode* node) {
  auto* tv = dynamic_cast<TCustomTreeView*>(control);
  KxTreeWidget* t = TreeOf(control);
  if (!tv || !t) return;
  QSignalBlocker block(t);
  QTreeWidgetItem* item = MakeItem(tv, node);
  if (TTreeNode* parent = node->Parent()) {
    QTreeWidgetItem* p = ItemOf(parent);
    if (!p) {
      delete item;
      TreeRebuild(control);
      return;
    }
    p->insertChild(node->Index(), item);
    ApplyNode(tv, parent, p);
  } else {
    t->insertTopLevelItem(node->Index(), item);
  }
  ApplyExpanded(node);
}

// Deleting the item also removes its child items; a node with no item deletes null, which does
// nothing.
void TreeNodeDeleting(TWinControl* control, TTreeNode* node) {
  KxTreeWidget* t = TreeOf(control);
  if (!t) return;
  QSignalBlocker block(t);
  delete ItemOf(node);
}

void TreeNodeChanged(TWinControl* control, TTreeNode* node) {
  auto* tv = dynamic_cast<TCustomTreeView*>(control);
  KxTreeWidget* t = TreeOf(control);
  QTreeWidgetItem* it = ItemOf(node);
  if (!tv || !t || !it) return;
  QSignalBlocker block(t);
  ApplyNode(tv, node, it);
  it->setExpanded(node->Expanded());
  it->setSelected(node->Selected());
}

// A null or unmapped node clears the selection; the current item itself is left as it was.
void TreeSetCurrent(TWinControl* control, TTreeNode* node) {
  KxTreeWidget* t = TreeOf(control);
  if (!t) return;
  QSignalBlocker block(t);
  if (QTreeWidgetItem* it = ItemOf(node))
    t->setCurrentItem(it);
  else
    t->clearSelection();
}

// The current index is set with NoUpdate first so it does not change the selection. ClearAndSelect
// then leaves exactly the given nodes selected, skipping any that have no item.
void TreeSetSelection(TWinControl* control, const std::vector<TTreeNode*>& nodes,
                      TTreeNode* current) {
  KxTreeWidget* t = TreeOf(control);
  if (!t) return;
  QSignalBlocker block(t);
  QItemSelection selection;
  for (TTreeNode* n : nodes)
    if (QTreeWidgetItem* it = ItemOf(n)) {
      QModelIndex index = t->indexFromItem(it);
      selection.select(index, index);
    }
  if (QTreeWidgetItem* it = ItemOf(current))
    t->selectionModel()->setCurrentIndex(t->indexFromItem(it), QItemSelectionModel::NoUpdate);
  t->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  t->viewport()->update();
}

// Nodes come in tree order, not in the order they were selected.
std::vector<TTreeNode*> TreeSelectedNodes(TWinControl* control) {
  std::vector<TTreeNode*> r;
  KxTreeWidget* t = TreeOf(control);
  if (!t) return r;
  for (QTreeWidgetItemIterator it(t, QTreeWidgetItemIterator::Selected); *it; ++it)
    if (TTreeNode* n = NodeOf(*it)) r.push_back(n);
  return r;
}

// The point is in the outer widget's coordinates and is mapped to the viewport, which is where
// itemAt looks.
TTreeNode* TreeNodeAt(TWinControl* control, TPoint p) {
  KxTreeWidget* t = TreeOf(control);
  if (!t) return nullptr;
  QPoint vp = t->viewport()->mapFrom(t, QPoint(p.X, p.Y));
  return NodeOf(t->itemAt(vp));
}

TTreeNode* TreeTopNode(TWinControl* control) {
  KxTreeWidget* t = TreeOf(control);
  if (!t) return nullptr;
  // The item under the viewport's corner pixel is the first visible row.
  return NodeOf(t->itemAt(QPoint(1, 1)));
}

// Empty for a node with no item or no visible rectangle. With textOnly, the width is the icon
// (icon width plus 4, if there is an icon) plus the text advance plus 6, capped at the row width.
// The result is in the outer widget's coordinates.
TRect TreeNodeRect(TWinControl* control, TTreeNode* node, bool textOnly) {
  KxTreeWidget* t = TreeOf(control);
  QTreeWidgetItem* it = ItemOf(node);
  if (!t || !it) return {};
  QRect r = t->visualItemRect(it);
  if (r.isEmpty()) return {};
  if (textOnly) {
    QFontMetrics fm(t->font());
    Integer icon = it->icon(0).isNull() ? 0 : t->iconSize().width() + 4;
    r.setWidth(std::min(r.width(), icon + fm.horizontalAdvance(it->text(0)) + 6));
  }
  QPoint tl = t->viewport()->mapTo(t, r.topLeft());
  return Bounds(tl.x(), tl.y(), r.width(), r.height());
}

bool TreeEditNode(TWinControl* control, TTreeNode* node) {
  KxTreeWidget* t = TreeOf(control);
  QTreeWidgetItem* it = ItemOf(node);
  if (!t || !it) return false;
  t->scrollToItem(it);
  t->editItem(it, 0);
  // Reports whether editing actually started; a read-only tree has no editable items.
  return t->Editing();
}

void TreeEndEdit(TWinControl* control, bool cancel) {
  if (KxTreeWidget* t = TreeOf(control)) t->EndEdit(cancel);
}

void TreeScrollTo(TWinControl* control, TTreeNode* node) {
  KxTreeWidget* t = TreeOf(control);
  if (QTreeWidgetItem* it = ItemOf(node); t && it) t->scrollToItem(it);
}

bool ListIsReportWidget(TWinControl* control) {
  return ReportOf(control) != nullptr;
}

// Report items are added empty and filled only once they are in the tree, so the selection set in
// ApplyReportItem takes effect. Icon items join the list as they are created. The focused item is
// restored with NoUpdate, so the pushed selection stays.
void ListRebuild(TWinControl* control) {
  auto* lv = dynamic_cast<TCustomListView*>(control);
  if (!lv) return;
  if (KxListTree* t = ReportOf(control)) {
    t->Pushing = true;
    QSignalBlocker block(t);
    t->clear();
    SyncColumns(lv, t);
    QList<QTreeWidgetItem*> items;
    for (Integer i = 0; i < lv->Items()->Count(); ++i) {
      auto* it = new QTreeWidgetItem;
      items.append(it);
    }
    t->addTopLevelItems(items);
    for (Integer i = 0; i < lv->Items()->Count(); ++i)
      ApplyReportItem(lv, lv->Items()->Item(i), items[i]);
    if (TListItem* f = lv->ItemFocused())
      t->setCurrentItem(t->topLevelItem(f->Index()), 0, QItemSelectionModel::NoUpdate);
    t->Pushing = false;
  } else if (KxListIcons* l = IconsOf(control)) {
    l->Pushing = true;
    QSignalBlocker block(l);
    l->clear();
    for (Integer i = 0; i < lv->Items()->Count(); ++i) {
      auto* it = new QListWidgetItem(l);
      ApplyIconItem(lv, lv->Items()->Item(i), it);
    }
    if (TListItem* f = lv->ItemFocused())
      l->setCurrentRow(f->Index(), QItemSelectionModel::NoUpdate);
    l->Pushing = false;
  }
}

// Columns exist only in the report widget, so nothing happens for the icon styles.
void ListColumnsChanged(TWinControl* control) {
  auto* lv = dynamic_cast<TCustomListView*>(control);
  if (KxListTree* t = ReportOf(control); lv && t) {
    t->Pushing = true;
    SyncColumns(lv, t);
    t->Pushing = false;
  }
}

// The new widget item is inserted before it is filled, for the same reason as in ListRebuild, and
// sits at the item's index.
void ListItemAdded(TWinControl* control, TListItem* item) {
  auto* lv = dynamic_cast<TCustomListView*>(control);
  if (!lv) return;
  if (KxListTree* t = ReportOf(control)) {
    t->Pushing = true;
    QSignalBlocker block(t);
    auto* it = new QTreeWidgetItem;
    t->insertTopLevelItem(item->Index(), it);
    ApplyReportItem(lv, item, it);
    t->Pushing = false;
  } else if (KxListIcons* l = IconsOf(control)) {
    l->Pushing = true;
    QSignalBlocker block(l);
    auto* it = new QListWidgetItem;
    l->insertItem(item->Index(), it);
    ApplyIconItem(lv, item, it);
    l->Pushing = false;
  }
}

// The widget item is found by the item's index, so this must run while the item still holds its
// index.
void ListItemDeleting(TWinControl* control, TListItem* item) {
  if (KxListTree* t = ReportOf(control)) {
    t->Pushing = true;
    QSignalBlocker block(t);
    delete t->takeTopLevelItem(item->Index());
    t->Pushing = false;
  } else if (KxListIcons* l = IconsOf(control)) {
    l->Pushing = true;
    QSignalBlocker block(l);
    delete l->takeItem(item->Index());
    l->Pushing = false;
  }
}

void ListItemChanged(TWinControl* control, TListItem* item) {
  auto* lv = dynamic_cast<TCustomListView*>(control);
  // An item with a negative index, or one with no widget item at its index, is ignored.
  if (!lv || item->Index() < 0) return;
  if (KxListTree* t = ReportOf(control)) {
    if (QTreeWidgetItem* it = t->topLevelItem(item->Index())) {
      t->Pushing = true;
      QSignalBlocker block(t);
      ApplyReportItem(lv, item, it);
      t->Pushing = false;
      t->viewport()->update();
    }
  } else if (KxListIcons* l = IconsOf(control)) {
    if (QListWidgetItem* it = l->item(item->Index())) {
      l->Pushing = true;
      QSignalBlocker block(l);
      ApplyIconItem(lv, item, it);
      l->Pushing = false;
      l->viewport()->update();
    }
  }
}

// Signals are not blocked here; Pushing keeps the current-item change from being reported back. A
// null item, or one with a negative index, leaves the current item unchanged.
void ListSetCurrent(TWinControl* control, TListItem* item) {
  if (KxListTree* t = ReportOf(control)) {
    t->Pushing = true;
    if (item && item->Index() >= 0)
      t->setCurrentItem(t->topLevelItem(item->Index()), 0, QItemSelectionModel::NoUpdate);
    t->Pushing = false;
  } else if (KxListIcons* l = IconsOf(control)) {
    l->Pushing = true;
    if (item && item->Index() >= 0) l->setCurrentRow(item->Index(), QItemSelectionModel::NoUpdate);
    l->Pushing = false;
  }
}

// Maps the point into the viewport as TreeNodeAt does, then maps the widget row back to the
// control's item.
TListItem* ListItemAt(TWinControl* control, TPoint p) {
  auto* lv = dynamic_cast<TCustomListView*>(control);
  if (!lv) return nullptr;
  if (KxListTree* t = ReportOf(control)) {
    QPoint vp = t->viewport()->mapFrom(t, QPoint(p.X, p.Y));
    QTreeWidgetItem* it = t->itemAt(vp);
    return it ? ItemAtRow(lv, t->indexOfTopLevelItem(it)) : nullptr;
  }
  if (KxListIcons* l = IconsOf(control)) {
    QPoint vp = l->viewport()->mapFrom(l, QPoint(p.X, p.Y));
    QListWidgetItem* it = l->itemAt(vp);
    return it ? ItemAtRow(lv, l->row(it)) : nullptr;
  }
  return nullptr;
}

// Empty when there is no widget item at the index or its rectangle is empty; otherwise the
// rectangle is mapped from the viewport to the outer widget.
TRect ListItemRect(TWinControl* control, TListItem* item) {
  QRect r;
  QWidget* view = nullptr;
  if (KxListTree* t = ReportOf(control)) {
    if (QTreeWidgetItem* it = t->topLevelItem(item->Index())) r = t->visualItemRect(it);
    view = t->viewport();
  } else if (KxListIcons* l = IconsOf(control)) {
    if (QListWidgetItem* it = l->item(item->Index())) r = l->visualItemRect(it);
    view = l->viewport();
  }
  if (r.isEmpty() || !view) return {};
  QPoint tl = view->mapTo(control->Window()->Widget, r.topLeft());
  return Bounds(tl.x(), tl.y(), r.width(), r.height());
}

bool ListEditItem(TWinControl* control, TListItem* item) {
  if (KxListTree* t = ReportOf(control)) {
    QTreeWidgetItem* it = t->topLevelItem(item->Index());
    if (!it) return false;
    // The item is made current first, because the commitData handler reports the text for the
    // current item.
    t->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    t->editItem(it, 0);
    return t->Editing();
  }
  if (KxListIcons* l = IconsOf(control)) {
    QListWidgetItem* it = l->item(item->Index());
    if (!it) return false;
    l->setCurrentItem(it, QItemSelectionModel::NoUpdate);
    l->editItem(it);
    return l->Editing();
  }
  return false;
}

// Only one of the two lookups can match, so only one widget's edit is ended.
void ListEndEdit(TWinControl* control, bool cancel) {
  if (KxListTree* t = ReportOf(control)) t->EndEdit(cancel);
  if (KxListIcons* l = IconsOf(control)) l->EndEdit(cancel);
}

void ListScrollTo(TWinControl* control, TListItem* item) {
  if (KxListTree* t = ReportOf(control)) {
    if (QTreeWidgetItem* it = t->topLevelItem(item->Index())) t->scrollToItem(it);
  } else if (KxListIcons* l = IconsOf(control)) {
    if (QListWidgetItem* it = l->item(item->Index())) l->scrollToItem(it);
  }
}

}  // namespace comctrls_native

void RegisterListNativeClasses() {
  RegisterNativeClass(nat::kTreeViewClass, NewTreeView);
  RegisterNativeClass(nat::kListViewClass, NewListView);
}

// Returns true for any tree or list view control, even when the widget is not the matching kind
// and nothing is pushed; SyncList checks the list widget's kind itself.
bool SyncListWidget(TWinControl* control, QWidget* widget) {
  if (auto* tv = dynamic_cast<TCustomTreeView*>(control)) {
    if (auto* t = dynamic_cast<KxTreeWidget*>(widget)) SyncTree(tv, t);
    return true;
  }
  if (auto* lv = dynamic_cast<TCustomListView*>(control)) {
    SyncList(lv, widget);
    return true;
  }
  return false;
}

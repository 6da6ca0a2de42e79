// The designer's local menu: layout commands filtered by PopupMenuFilter,
// the verbs of the component editor of the component under the menu, and
// the verbs of the root's custom module.
#include "designer/FormDesigner.h"
#include "designer/MenuItemWrapper.h"
#include "platform/ui/Menus.h"

// Picks what the menu's verbs and the default edit act on. With exactly one item selected it is
// that item mapped through IconComponent. With nothing selected it is the lone secondary selection
// if that is a component, otherwise the root. With two or more selected there is no target
// (nullptr).
TComponent* TzCustomFormDesigner::LocalMenuComponent() {
  if (FSelection.size() == 1) return IconComponent(FSelection.front());
  if (FSelection.empty()) {
    if (FSecondarySelection.size() == 1)
      if (auto* c = dynamic_cast<TComponent*>(FSecondarySelection.front())) return c;
    return FRoot;
  }
  return nullptr;
}

void TzCustomFormDesigner::ShowLocalMenu(Integer x, Integer y) {
  if (FReadOnly) return;
  // A host-supplied popup menu, when set, is used instead of the internal one.
  TPopupMenu* menu = FPopupMenu ? FPopupMenu : FInternalMenu;
  TMenuItem* items = menu->Items();
  TLocalMenuFilters filter = FPopupMenuFilter;
  // A data module root keeps only the module and component filters, so designer-only commands such
  // as Bring to Front never appear for it.
  if (IsDataModuleRoot()) filter = filter * TLocalMenuFilters{lmModule, lmComponent};
  // An item counts as the designer's own when its click handler is bound to this designer object.
  auto isOurs = [this](TMenuItem* item) { return item->OnClick.Method().Data == static_cast<TObject*>(this); };
  // The host's menu loses what the designer put into it last time; the
  // internal menu is filled anew.
  for (Integer i = items->Count() - 1; i >= 0; --i) {
    TMenuItem* item = items->Items(i);
    // In the host's menu only the designer's own items are removed. Walking from the end keeps the
    // indices of unvisited items valid while deleting.
    if (FPopupMenu && !isOurs(item)) continue;
    items->Delete(i);
    delete item;
  }
  // Items are owned by this designer and carry a command code or verb index in Tag. Separators and
  // submenu headers get -1.
  auto newItem = [this](const String& caption, Integer tag) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
  };
  if (!FPopupMenu) {
    bool component = filter.Contains(lmComponent), designer = filter.Contains(lmDesigner);
    // The Tag of each layout command is its lc code, which LocalMenuClick hands to
    // ExecuteLayoutCommand. The last argument is the image index.
    auto add = [&](TMenuItem* parent, const String& caption, Integer code, Integer image) {
      TMenuItem* item = newItem(caption, code);
      item->SetImageIndex(image);
      item->OnClick.SetMethod(MakeMethod<&TzCustomFormDesigner::LocalMenuClick>(this));
      parent->Add(item);
    };
    if (component) add(items, "Align to Grid", lcAlignToGrid, 0);
    if (designer) {
      add(items, "Bring to Front", lcBringToFront, 1);
      add(items, "Send to Back", lcSendToBack, 2);
    }
    // The separator is added only when both groups are shown.
    if (component && designer) items->Add(newItem("-", -1));
    if (component) add(items, "Align...", lcAlignDialog, 3);
    if (designer) {
      add(items, "Size...", lcSizeDialog, 4);
      add(items, "Scale...", lcScaleDialog, 5);
      add(items, "Tab Order...", lcTabOrderDialog, 6);
    }
    if (component) add(items, "Creation Order...", lcCreationOrderDialog, 7);
    if (designer) {
      // The submenu header has no handler; only its two children carry commands.
      TMenuItem* flip = newItem("Flip Children", -1);
      items->Add(flip);
      add(flip, "All", lcFlipAll, -1);
      add(flip, "Selected", lcFlipSelected, -1);
    }
  }

  // Recomputed at each popup, so the verbs act on what the menu was opened over, not on a later
  // selection.
  FMenuComponent = LocalMenuComponent();
  FMenuEditor.reset();
  if (filter.Contains(lmModule)) {
    // Insertion index: verbs are placed above the layout commands, in verb order.
    Integer at = 0;
    auto insert = [&](const String& caption, Integer tag, bool verb) {
      TMenuItem* item = newItem(caption, tag);
      if (verb)
        item->OnClick.SetMethod(MakeMethod<&TzCustomFormDesigner::VerbClick>(this));
      else
        item->OnClick.SetMethod(MakeMethod<&TzCustomFormDesigner::ModuleVerbClick>(this));
      items->Insert(at++, item);
      return item;
    };
    // Kept in FMenuEditor after the popup so that VerbClick can still run the verb once the menu
    // has closed.
    FMenuEditor = GetComponentEditor(FMenuComponent, this);
    if (FMenuEditor && FMenuEditor->GetVerbCount() > 0) {
      for (Integer i = 0; i < FMenuEditor->GetVerbCount(); ++i) {
        TMenuItemWrapper wrapper(insert(FMenuEditor->GetVerb(i), i, true));
        try {
          // A failing PrepareItem is swallowed so that the remaining verbs are still listed.
          FMenuEditor->PrepareItem(i, &wrapper);
        } catch (...) {
        }
      }
      insert("-", -1, true);
    }
    // Example with two editor verbs and one module verb: the editor verbs land at 0 and 1 and a
    // separator at 2. Resetting at to 0 then puts the module verb at 0 and its separator at 1,
    // above them. Module verbs are skipped when the root has a component editor of its own.
    if (FCustomModule && FCustomModule->GetVerbCount() > 0 && !GetComponentEditor(FRoot, this)) {
      at = 0;  // the module's verbs go to the top as well
      for (Integer i = 0; i < FCustomModule->GetVerbCount(); ++i) {
        TMenuItemWrapper wrapper(insert(FCustomModule->GetVerb(i), i, false));
        FCustomModule->PrepareItem(i, &wrapper);
      }
      insert("-", -1, false);
    }
  }
  menu->SetPopupComponent(FMenuComponent);
  menu->Popup(x, y);
}

void TzCustomFormDesigner::LocalMenuClick(TObject* sender) {
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) ExecuteLayoutCommand(item->Tag());
}

void TzCustomFormDesigner::VerbClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  // Tags outside the editor's verb range are ignored, including the separator's -1.
  if (!item || !FMenuEditor || item->Tag() < 0 || item->Tag() >= FMenuEditor->GetVerbCount()) return;
  try {
    FMenuEditor->ExecuteVerb(item->Tag());
  } catch (...) {
    // A failing verb leaves the design as it was.
  }
}

void TzCustomFormDesigner::ModuleVerbClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!item || !FCustomModule) return;
  // The tag is the module's verb index, set when the menu was built.
  FCustomModule->ExecuteVerb(item->Tag());
}

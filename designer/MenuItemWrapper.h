// TMenuItemWrapper: a platform menu item as component editors see it when
// they prepare their verbs in the designer's local menu.
#pragma once

#include "platform/ui/Menus.h"

class TMenuItemWrapper {
 public:
  explicit TMenuItemWrapper(TMenuItem* item) : FItem(item) {}
  TMenuItem* Item() const { return FItem; }

  // A new sub-item; returns its wrapper.
  TMenuItemWrapper AddItem(const String& caption, TShortCut shortCut, bool checked, bool enabled,
                           const TNotifyEvent& onClick = TNotifyEvent(), Integer helpContext = 0,
                           const String& name = String());
  TMenuItemWrapper InsertItem(Integer index, const String& caption, TShortCut shortCut, bool checked,
                              bool enabled, const TNotifyEvent& onClick = TNotifyEvent(), Integer helpContext = 0,
                              const String& name = String());
  // A new sub-item bound to an action.
  TMenuItemWrapper AddActionItem(TBasicAction* action, const String& name = String());
  TMenuItemWrapper InsertActionItem(Integer index, TBasicAction* action, const String& name = String());
  // The sub-item whose name or caption (without "&") matches, or an empty wrapper.
  TMenuItemWrapper Find(const String& nameOrCaption) const;
  TMenuItemWrapper Items(Integer index) const;
  Integer Count() const { return FItem ? FItem->Count() : 0; }
  String Caption() const { return FItem ? FItem->Caption() : String(); }
  void SetCaption(const String& v) {
    if (FItem) FItem->SetCaption(v);
  }
  String Name() const { return FItem ? FItem->Name() : String(); }
  void SetName(const String& v) {
    if (FItem) FItem->SetName(v);
  }
  TMenuItemWrapper Parent() const { return TMenuItemWrapper(FItem ? FItem->Parent() : nullptr); }
  explicit operator bool() const { return FItem != nullptr; }

 private:
  TMenuItem* NewItem(const String& name) const;
  TMenuItem* FItem;
};

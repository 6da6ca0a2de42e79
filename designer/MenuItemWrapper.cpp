/*
 * Builds and looks up sub-items of a wrapped menu item; the public inserts and lookups check for
 * an empty wrapper and answer it with another empty wrapper.
 */
#include "designer/MenuItemWrapper.h"

#include "platform/rtl/Ascii.h"

TMenuItem* TMenuItemWrapper::NewItem(const String& name) const {
  // New items get the wrapped item's owner; the name is set only when one is given.
  auto* item = new TMenuItem(FItem->Owner());
  if (!name.empty()) item->SetName(name);
  return item;
}

TMenuItemWrapper TMenuItemWrapper::AddItem(const String& caption, TShortCut shortCut, bool checked, bool enabled,
                                           const TNotifyEvent& onClick, Integer helpContext, const String& name) {
  // On an empty wrapper Count is 0 and InsertItem returns an empty wrapper.
  return InsertItem(Count(), caption, shortCut, checked, enabled, onClick, helpContext, name);
}

TMenuItemWrapper TMenuItemWrapper::InsertItem(Integer index, const String& caption, TShortCut shortCut,
                                              bool checked, bool enabled, const TNotifyEvent& onClick,
                                              Integer helpContext, const String& name) {
  if (!FItem) return TMenuItemWrapper(nullptr);
  TMenuItem* item = NewItem(name);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->SetChecked(checked);
  item->SetEnabled(enabled);
  item->SetHelpContext(helpContext);
  item->OnClick = onClick;
  // An index below 0 or above Count appends: with 3 sub-items, index 7 or -1 inserts at 3.
  FItem->Insert(index < 0 || index > Count() ? Count() : index, item);
  return TMenuItemWrapper(item);
}

TMenuItemWrapper TMenuItemWrapper::AddActionItem(TBasicAction* action, const String& name) {
  return InsertActionItem(Count(), action, name);
}

TMenuItemWrapper TMenuItemWrapper::InsertActionItem(Integer index, TBasicAction* action, const String& name) {
  if (!FItem) return TMenuItemWrapper(nullptr);
  TMenuItem* item = NewItem(name);
  item->SetAction(action);
  FItem->Insert(index < 0 || index > Count() ? Count() : index, item);
  return TMenuItemWrapper(item);
}

TMenuItemWrapper TMenuItemWrapper::Find(const String& nameOrCaption) const {
  if (!FItem) return TMenuItemWrapper(nullptr);
  for (Integer i = 0; i < FItem->Count(); ++i) {
    TMenuItem* item = FItem->Items(i);
    // ASCII case-insensitive match on the name or on the caption without hotkey marks; the first
    // matching sub-item wins.
    if (AsciiSameText(item->Name(), nameOrCaption) || AsciiSameText(StripHotkey(item->Caption()), nameOrCaption))
      return TMenuItemWrapper(item);
  }
  return TMenuItemWrapper(nullptr);
}

TMenuItemWrapper TMenuItemWrapper::Items(Integer index) const {
  // Out-of-range indices give an empty wrapper rather than a failure.
  if (!FItem || index < 0 || index >= FItem->Count()) return TMenuItemWrapper(nullptr);
  return TMenuItemWrapper(FItem->Items(index));
}

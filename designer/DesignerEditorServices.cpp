/*
 * Sets an event handler name on a property for several instances. When events are stored, it
 * replaces each instance's key=name line in the designer's event store. It then calls
 * OnSetScriptProc for every instance and notifies modification once.
 */
#include "designer/DesignerEditorServices.h"

#include "platform/rtl/Strings.h"

void SetScriptProcNames(TzCustomFormDesigner* designer, const std::vector<TPersistent*>& instances,
                        PPropInfo propInfo, const String& name) {
  if (!designer || !propInfo) return;
  TStrings* store = designer->EventStore();
  for (TPersistent* instance : instances) {
    if (!instance) continue;
    if (designer->StoreEvents()) {
      // The root's key is the bare property name; other instances prefix it with their name path.
      String key = instance == designer->Root() ? propInfo->Name
                                                : instance->GetNamePath() + "." + propInfo->Name;
      Integer index = store->IndexOfName(key);
      if (index >= 0) store->Delete(index);
      // An empty name only deletes the existing line.
      if (!name.empty()) store->Add(key + "=" + name);
    }
    designer->OnSetScriptProc(designer, instance, name, propInfo);
  }
  designer->NotifyModified();
}

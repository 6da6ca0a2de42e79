// Opening the handler of an event from the designer (the default edit of a
// component): the event-handler name store holds the name.
#include "designer/FormDesigner.h"
#include "platform/rtl/Ascii.h"

String TzCustomFormDesigner::OpenEventHandler(TPersistent* instance, PPropInfo propInfo) {
  if (!instance || !propInfo) return String();
  String name = GetScriptProcName(instance, propInfo);
  if (name.empty()) {
    String base;
    if (instance == FRoot) {
      base = RootClassName();
      if (!base.empty() && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    } else {
      for (char ch : ObjectDisplayName(instance))
        if (ch != '-' && ch != '.' && ch != '>' && ch != '[' && ch != ']') base += ch;
    }
    if (base.empty()) throw EPropertyError("Cannot create a method for an unnamed component");
    String event = propInfo->Name;
    if (event.size() >= 2 && AsciiUpperCase(event.substr(0, 2)) == "ON") event.erase(0, 2);
    name = base + event;
    SetScriptProcName(instance, propInfo, name);
  }
  ForwardShowMethod(name);
  return name;
}

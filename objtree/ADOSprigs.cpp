/*
 * Supplies tree nodes for ADO components, reading their published properties by name through type
 * information. When a property is missing or of an unexpected kind, the helpers return null or
 * empty text instead of failing. A client node with no Connection or DataSetField object but a
 * non-empty connection string goes under a single implied-connection node at the root, not through
 * the usual parent search. Its extra caption joins the command type with the first non-empty text
 * property, and a client with neither a link nor a connection string reports a problem.
 */
#include "objtree/ADOSprigs.h"

#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

namespace {
PPropInfo Prop(TPersistent* item, const char* name) {
  return item ? GetPropInfo(item->ClassType(), name) : nullptr;
}

TObject* ObjectProp(TPersistent* item, const char* name) {
  PPropInfo p = Prop(item, name);
  return p && p->Kind() == tkClass ? GetObjectProp(item, p) : nullptr;
}

String TextProp(TPersistent* item, const char* name) {
  PPropInfo p = Prop(item, name);
  if (!p) return String();
  switch (p->Kind()) {
    case tkLString:
    case tkString:
      return GetStrProp(item, p);
    case tkWString:
      return UTF8Encode(GetWideStrProp(item, p));
    case tkClass:
      // A string-list property is flattened: each line is trimmed and lines are joined by single
      // spaces, so ["SELECT *", "  FROM T"] gives "SELECT * FROM T".
      if (auto* lines = dynamic_cast<TStrings*>(GetObjectProp(item, p))) {
        String text;
        for (Integer i = 0; i < lines->Count(); ++i)
          text += (i ? " " : "") + Trim(lines->Strings(i));
        return text;
      }
      return String();
    default:
      return String();
  }
}
}  // namespace

String TADOClientSprig::ParentProperty() {
  // A DataSetField link takes precedence over Connection as the parent property.
  return ObjectProp(FItem, "DataSetField") ? String("DataSetField") : String("Connection");
}

void TADOClientSprig::SeekParent() {
  bool implied = !ObjectProp(FItem, "Connection") && !ObjectProp(FItem, "DataSetField") &&
                 !TextProp(FItem, "ConnectionString").empty();
  // Without an implied connection, or with no root to hold the shared node, the usual parent
  // search runs.
  if (!implied || !FRoot) {
    TComponentSprig::SeekParent();
    return;
  }
  TSprig* node = nullptr;
  // Reuses the first implied-connection node among the root's children, so all such clients share
  // one.
  for (Integer i = 0; i < FRoot->Count() && !node; ++i)
    if (dynamic_cast<TADOImpliedConnectionSprig*>(FRoot->Items(i))) node = FRoot->Items(i);
  if (!node) {
    node = new TADOImpliedConnectionSprig(nullptr);
    FRoot->Add(node);
  }
  TSprig* old = FParent;
  node->Add(this);
  // The root is told only when Add actually moved this node to a new parent.
  if (FParent != old) FRoot->NoteParentChanged();
}

String TADOClientSprig::ExtraCaption() {
  String type;
  if (PPropInfo p = Prop(FItem, "CommandType"); p && p->Kind() == tkEnumeration)
    type = GetEnumProp(FItem, p);
  String text = TextProp(FItem, "CommandText");
  if (text.empty()) text = TextProp(FItem, "TableName");
  if (text.empty()) text = TextProp(FItem, "ProcedureName");
  if (text.empty()) text = TextProp(FItem, "SQL");
  // When one part is empty the other is returned alone; type "A" with text "B" gives "A: B".
  if (type.empty() || text.empty()) return type + text;
  return type + ": " + text;
}

bool TADOClientSprig::HasProblem() {
  // Holds exactly when the node has no parent link and no connection string to imply one.
  return !ObjectProp(FItem, "Connection") && !ObjectProp(FItem, "DataSetField") &&
         TextProp(FItem, "ConnectionString").empty();
}

void RegisterADOSprigClassNames() {
  // Registers each ADO node class by name.
  for (TSprigClass cls : {TADOConnectionSprig::SprigClass(), TRDSConnectionSprig::SprigClass(),
                          TADOImpliedConnectionSprig::SprigClass(), TADOCommandSprig::SprigClass(),
                          TDataSetSprig::SprigClass(), TCustomADODataSetSprig::SprigClass(),
                          TADODataSetSprig::SprigClass(), TADOTableSprig::SprigClass(),
                          TADOStoredProcSprig::SprigClass(), TADOQuerySprig::SprigClass()})
    RegisterSprigClassName(cls);
}

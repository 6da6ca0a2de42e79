/*
 * Builds the runtime type records for the layer's enumerations, sets and event types, and holds
 * the field-type names shared by TFieldType's type record and FieldTypeName. It also holds the
 * helpers that split ';'-separated field lists and raise EDatabaseError with a component-name
 * prefix.
 */
#include "platform/db/DBTypes.h"

#include "platform/db/DBErrors.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Indexed by TFieldType value, so its order must match the enumeration exactly. A type added to
// the enum needs its identifier here at the same position.
const char* const FieldTypeIdents[FieldTypeCount] = {
    "ftUnknown",   "ftString",     "ftSmallint",  "ftInteger",     "ftWord",        "ftBoolean",
    "ftFloat",     "ftCurrency",   "ftBCD",       "ftDate",        "ftTime",        "ftDateTime",
    "ftBytes",     "ftVarBytes",   "ftAutoInc",   "ftBlob",        "ftMemo",        "ftGraphic",
    "ftFmtMemo",   "ftParadoxOle", "ftDBaseOle",  "ftTypedBinary", "ftCursor",      "ftFixedChar",
    "ftWideString", "ftLargeint",  "ftADT",       "ftArray",       "ftReference",   "ftDataSet",
    "ftOraBlob",   "ftOraClob",    "ftVariant",   "ftInterface",   "ftIDispatch",   "ftGuid",
    "ftTimeStamp", "ftFMTBcd",     "ftFixedWideChar", "ftWideMemo", "ftOraTimeStamp", "ftOraInterval",
};

// The names come from FieldTypeIdents rather than a literal list, so the type record and
// FieldTypeName share one table. OrdType otUByte matches the Byte storage of the enum.
TTypeInfo MakeFieldTypeInfo() {
  TTypeInfo t = MakeEnumType("TFieldType", {});
  for (const char* n : FieldTypeIdents) t.EnumNames.emplace_back(n);
  t.MinValue = 0;
  t.MaxValue = FieldTypeCount - 1;
  t.OrdType = otUByte;
  return t;
}

// A subrange record with no names of its own: it spans ftBlob..ftWideMemo and refers to TFieldType
// through BaseTypeRef for its names.
TTypeInfo MakeBlobTypeInfo() {
  TTypeInfo t;
  t.Kind = tkEnumeration;
  t.Name = "TBlobType";
  t.OrdType = otUByte;
  t.MinValue = ftBlob;
  t.MaxValue = ftWideMemo;
  t.BaseTypeRef = TypeInfo_TFieldType;
  return t;
}

}  // namespace

// The enumeration name lists follow the declaration order in DBTypes.h. Each method type lists its
// parameters with flags (pfVar for the by-reference ones, pfConst for a const one) and the type
// name, in the order of the matching TEvent signature.
DEFINE_TYPEINFO(TypeInfo_TFieldType, MakeFieldTypeInfo())
DEFINE_TYPEINFO(TypeInfo_TBlobType, MakeBlobTypeInfo())
DEFINE_TYPEINFO(TypeInfo_TFieldKind,
                MakeEnumType("TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc",
                                            "fkAggregate"}))
DEFINE_TYPEINFO(TypeInfo_TFilterOption,
                MakeEnumType("TFilterOption", {"foCaseInsensitive", "foNoPartialCompare"}))
DEFINE_TYPEINFO(TypeInfo_TFilterOptions, MakeSetType("TFilterOptions", TypeInfo_TFilterOption))
DEFINE_TYPEINFO(TypeInfo_TFieldAttribute,
                MakeEnumType("TFieldAttribute",
                             {"faHiddenCol", "faReadonly", "faRequired", "faLink", "faUnNamed", "faFixed"}))
DEFINE_TYPEINFO(TypeInfo_TFieldAttributes, MakeSetType("TFieldAttributes", TypeInfo_TFieldAttribute))
DEFINE_TYPEINFO(TypeInfo_TIndexOption,
                MakeEnumType("TIndexOption", {"ixPrimary", "ixUnique", "ixDescending",
                                              "ixCaseInsensitive", "ixExpression", "ixNonMaintained"}))
DEFINE_TYPEINFO(TypeInfo_TIndexOptions, MakeSetType("TIndexOptions", TypeInfo_TIndexOption))
DEFINE_TYPEINFO(TypeInfo_TProviderFlag,
                MakeEnumType("TProviderFlag", {"pfInUpdate", "pfInWhere", "pfInKey", "pfHidden"}))
DEFINE_TYPEINFO(TypeInfo_TProviderFlags, MakeSetType("TProviderFlags", TypeInfo_TProviderFlag))
DEFINE_TYPEINFO(TypeInfo_TAutoRefreshFlag,
                MakeEnumType("TAutoRefreshFlag", {"arNone", "arAutoInc", "arDefault"}))
DEFINE_TYPEINFO(TypeInfo_TDataSetNotifyEvent,
                MakeMethodType("TDataSetNotifyEvent", {{0, "DataSet", "TDataSet"}}))
DEFINE_TYPEINFO(TypeInfo_TDataSetErrorEvent,
                MakeMethodType("TDataSetErrorEvent", {{0, "DataSet", "TDataSet"},
                                                      {0, "E", "EDatabaseError"},
                                                      {pfVar, "Action", "TDataAction"}}))
DEFINE_TYPEINFO(TypeInfo_TFilterRecordEvent,
                MakeMethodType("TFilterRecordEvent",
                               {{0, "DataSet", "TDataSet"}, {pfVar, "Accept", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TFieldNotifyEvent,
                MakeMethodType("TFieldNotifyEvent", {{0, "Sender", "TField"}}))
DEFINE_TYPEINFO(TypeInfo_TFieldGetTextEvent,
                MakeMethodType("TFieldGetTextEvent", {{0, "Sender", "TField"},
                                                      {pfVar, "Text", "String"},
                                                      {0, "DisplayText", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TFieldSetTextEvent,
                MakeMethodType("TFieldSetTextEvent",
                               {{0, "Sender", "TField"}, {pfConst, "Text", "String"}}))
DEFINE_TYPEINFO(TypeInfo_TDataChangeEvent,
                MakeMethodType("TDataChangeEvent", {{0, "Sender", "TObject"}, {0, "Field", "TField"}}))

String FieldTypeName(TFieldType type) {
  // Values beyond the table give "Unknown". Otherwise the name is the identifier without its
  // two-character prefix: ftInteger gives "Integer".
  if (type >= FieldTypeCount) return "Unknown";
  return String(FieldTypeIdents[type] + 2);
}

std::vector<String> SplitFieldNames(const String& names) {
  std::vector<String> result;
  std::size_t start = 0;
  // Runs while start <= size, so the piece after the last ';' is read too. "A;;B " gives A and B,
  // and an empty string gives an empty list.
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == String::npos) end = names.size();
    String name = Trim(std::string_view(names).substr(start, end - start));
    if (!name.empty()) result.push_back(std::move(name));
    start = end + 1;
  }
  return result;
}

void DatabaseError(const String& message, const TComponent* component) {
  // The prefix is added only for a non-null component with a non-empty name.
  if (component && !component->Name().empty())
    throw EDatabaseError(component->Name() + ": " + message);
  throw EDatabaseError(message);
}

void DatabaseErrorFmt(const String& format, const String& arg, const TComponent* component) {
  // Substitutes the single argument into the format before raising.
  DatabaseError(Format(format, {arg}), component);
}

// The data-access part of the standard catalogue.
#include "platform/db/ADODB.h"
#include "platform/db/DBRegister.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ui/DBCGrids.h"
#include "platform/db/ui/DBCtrls.h"
#include "platform/db/ui/DBCtrlsRegister.h"
#include "platform/db/ui/DBCtrlsStd.h"
#include "platform/db/ui/DBGrids.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Controls.h"
#include "registry/RegHooks.h"
#include "registry/StdCatalogue.h"
#include "registry/StdCatalogueParts.h"

namespace catalogue {

// Registers the data classes and data controls for streaming; RegisterStandardCatalogue runs this
// before the base editors and before any palette page.
void RegisterDataClasses() {
  RegisterDBClasses();
  RegisterDBControls();
}

void RegisterDataControlsPage() {
  RegisterComponents("Data Controls",
                     Classes<TDBGrid, TDBNavigator, TDBText, TDBEdit, TDBMemo, TDBImage, TDBListBox, TDBComboBox,
                             TDBCheckBox, TDBRadioGroup, TDBLookupListBox, TDBLookupComboBox, TDBRichEdit,
                             TDBCtrlGrid>());
}

void RegisterDataAccess() {
  RegisterComponents("Data Access", Classes<TDataSource>());
  // TField gets no palette button and no icon on a form.
  RegisterNoIcon(Classes<TField>());
  // The order of this list is the order the fields editor offers. Each class is also registered
  // for streaming, so form files that hold fields can be read.
  StdCatalogue()->FieldClasses =
      Classes<TStringField, TIntegerField, TSmallintField, TWordField, TFloatField, TCurrencyField, TBCDField,
              TFMTBCDField, TBooleanField, TDateField, TVarBytesField, TBytesField, TTimeField, TDateTimeField,
              TSQLTimeStampField, TBlobField, TMemoField, TGraphicField, TAutoIncField, TLargeintField, TADTField,
              TArrayField, TDataSetField, TReferenceField, TAggregateField, TWideStringField, TVariantField,
              TGuidField, TInterfaceField, TIDispatchField, TWideMemoField>();
  for (TClass cls : StdCatalogue()->FieldClasses) RegisterClass(cls);
  // Each record pairs one type with one class and one property name, so only the DataSet property
  // of type TDataSet on a TDataSource or its descendant gets TDataSetProperty.
  PropertyEditor({"TDataSet"}, {"TDataSource"}, "DataSet", "TDataSetProperty");
  PropertyEditor({"TDataSet"}, {"TDataSetField"}, "NestedDataSet", "TNestedDataSetProperty");
  PropertyEditor({"TDataSource"}, {"TDataSet"}, "MasterSource", "TDataSourceProperty");
  PropertyEditor({"TDataSource"}, {"TDataSet"}, "DataSource", "TDataSourceProperty");
  // These lookup properties match only as WideString; a string-typed property of the same name
  // falls through to older records.
  PropertyEditor({"WideString"}, {"TField"}, "KeyFields", "TLookupSourceProperty");
  PropertyEditor({"WideString"}, {"TField"}, "LookupKeyFields", "TLookupDestProperty");
  PropertyEditor({"WideString"}, {"TField"}, "LookupResultField", "TLookupDestProperty");
  // Two types with one class give two records. DataField on any TComponent descendant, whether
  // string or WideString, gets TDataFieldProperty.
  PropertyEditor({"string", "WideString"}, {"TComponent"}, "DataField", "TDataFieldProperty");
  PropertyEditor({"string", "WideString"}, {"TWinControl"}, "LookupField", "TLookupIndexProperty");
  PropertyEditor({"string", "WideString"}, {"TWinControl"}, "LookupDisplay", "TLookupFieldProperty");
  ComponentEditor({"TDataSet"}, "TDataSetEditor");
  // CategoriesOf applies these masks only to TDataSet and its descendants; for example,
  // "IndexFieldNames" matches "Index*".
  CategoryOfClass("Database", {"TDataSet"}, {"*Field", "*Fields", "Index*", "Lookup*", "*Defs", "ObjectView",
                                             "Table*", "Param*", "Cache*", "Lock*", "Cursor*"});
  CategoryOfClass("Database", {"TField"}, {"*Field", "*Fields"});
  CategoryOfClass("Database", {"TComponent"}, {"DataField"});
}

void RegisterADO() {
  // Each of the four base classes is passed to GroupDescendentsWith with TControl before any class
  // goes onto the ADO palette page.
  for (TClass cls : Classes<TADOConnection, TADOCommand, TCustomADODataSet, TRDSConnection>())
    GroupDescendentsWith(cls, TControl::StaticClass());
  RegisterComponents("ADO", Classes<TADOConnection, TADOCommand, TADODataSet, TADOTable, TADOQuery, TADOStoredProc,
                                    TRDSConnection>());
  PropertyEditor({"WideString"}, {"TADOConnection"}, "Provider", "TProviderProperty");
  // One record per listed class, and each one also matches that class's descendants.
  PropertyEditor({"WideString"}, {"TADOConnection", "TADOCommand", "TCustomADODataSet"}, "ConnectionString",
                 "TConnectionStringProperty");
  PropertyEditor({"WideString"}, {"TADODataSet", "TADOCommand"}, "CommandText", "TCommandTextProperty");
  PropertyEditor({"WideString"}, {"TADOTable"}, "TableName", "TTableNameProperty");
  PropertyEditor({"WideString"}, {"TADOStoredProc"}, "ProcedureName", "TProcedureNameProperty");
  PropertyEditor({"TParameters"}, {"TCustomADODataSet", "TADOCommand"}, "Parameters", "TParametersProperty");
  PropertyEditor({"WideString"}, {"TCustomADODataSet"}, "IndexName", "TADOIndexNameProperty");
  // Same property name and type, but a different editor for each class. The TADOTable record is
  // newer, so the reverse scan checks it first for a TADOTable's MasterFields.
  PropertyEditor({"WideString"}, {"TADODataSet"}, "MasterFields", "TADODataSetFieldLinkProperty");
  PropertyEditor({"WideString"}, {"TADOTable"}, "MasterFields", "TADOTableFieldLinkProperty");
  ComponentEditor({"TADOConnection"}, "TADOConnectionEditor");
  ComponentEditor({"TADOCommand"}, "TADOCommandEditor");
  ComponentEditor({"TADODataSet"}, "TADODataSetEditor");
  CategoryOfClass("Database", {"TADOConnection"}, {"Attributes", "Command*", "Connect*", "DefaultDatabase",
                                                   "IsolationLevel", "LoginPrompt", "Mode", "Provider"});
  CategoryOfClass("Database", {"TADOCommand"},
                  {"Command*", "Connect*", "Cursor*", "ExecuteOptions", "Param*", "Prepared"});
  CategoryOfClass("Database", {"TCustomADODataSet"}, {"CacheSize", "ConnectionString", "ExecuteOptions",
                                                      "MarshalOptions", "MaxRecords", "Prepared", "ProcedureName",
                                                      "Command*"});
  // Non-root node classes; NodeClassFor takes the nearest, so a TADODataSet gets TADODataSetSprig
  // at distance 0 rather than a record for an ancestor class.
  for (auto [cls, node] : std::initializer_list<std::pair<const char*, const char*>>{
           {"TADOConnection", "TADOConnectionSprig"},
           {"TRDSConnection", "TRDSConnectionSprig"},
           {"TADOCommand", "TADOCommandSprig"},
           {"TCustomADODataSet", "TCustomADODataSetSprig"},
           {"TADODataSet", "TADODataSetSprig"},
           {"TADOTable", "TADOTableSprig"},
           {"TADOStoredProc", "TADOStoredProcSprig"},
           {"TADOQuery", "TADOQuerySprig"}})
    NodeClass(cls, node);
}

}  // namespace catalogue

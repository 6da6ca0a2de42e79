// TADOCommand and the ADO data sets.
#include <algorithm>

#include "platform/db/ADODB.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DataSetFile.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/ODBCConvert.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Maps a parameter's direction to the driver's. pdInput, pdUnknown and any other value fall to
// odInput, so a parameter whose direction was never set is bound as input only.
TODBCParamDirection OdbcDirection(TParameterDirection d) {
  switch (d) {
    case pdOutput: return odOutput;
    case pdInputOutput: return odInputOutput;
    case pdReturnValue: return odReturnValue;
    default: return odInput;
  }
}

// Turns a procedure catalog column-type code into a parameter direction. Only 2, 4 and 5 get their
// own direction; every other code becomes pdInput. ParametersFromProcedure drops null and 3 before
// calling this.
TParameterDirection DirectionOfColumnType(Integer columnType) {
  switch (columnType) {
    case 2: return pdInputOutput;
    case 4: return pdOutput;
    case 5: return pdReturnValue;
    default: return pdInput;
  }
}

// Builds one driver binding from a parameter, converting the value by the parameter's DataType.
TODBCParam ToOdbcParam(const TParameter& p) {
  TODBCParam op;
  op.Value = VariantToODBC(p.DataType(), p.Value());
  op.Direction = OdbcDirection(p.Direction());
  op.SqlType = SqlTypeOf(p.DataType());
  // Only parameters that get a value back (output, input-output, return value) carry a buffer
  // size. A negative Size is clamped to 0, so pdOutput with Size -1 binds with Size 0. Input
  // parameters leave Size as the binding's default.
  if (p.Direction() != pdInput && p.Direction() != pdUnknown) op.Size = UInt64(std::max(p.Size(), 0));
  op.Decimals = p.NumericScale();
  return op;
}

// The SQL of a command by its type; markers are the parameter names bound
// to its '?' in order.
String CommandSQLFor(TCommandType type, const String& text, TParameters& parameters, bool paramCheck,
                     std::vector<String>& markers) {
  // Cleared first, so a reused vector never keeps names from an earlier command.
  markers.clear();
  switch (type) {
    // Table types bind nothing: markers stay empty and the text goes into the statement unquoted,
    // as the user wrote it.
    case cmdTable:
    case cmdTableDirect:
      return "select * from " + text;
    case cmdStoredProc: {
      // "{call name(?, ...)}": a function's value comes back as the first
      // column of the call's result (drivers answer "{? = call ...}"
      // unevenly), and fills the return-value parameter.
      String args;
      // Parameters Result (pdReturnValue), A and B give "{call proc(?, ?)}" with markers A, B.
      // Result gets no '?'; RunCommand fills it from the call's result instead.
      for (Integer i = 0; i < parameters.Count(); ++i) {
        TParameter* p = parameters[i];
        if (p->Direction() == pdReturnValue) continue;
        args += args.empty() ? "?" : ", ?";
        markers.push_back(p->Name());
      }
      return "{call " + text + "(" + args + ")}";
    }
    default:
      // With ParamCheck off the text is not parsed. Every parameter is listed in collection order,
      // so the number of bound values is the parameter count, whatever number of '?' the text
      // holds.
      if (!paramCheck) {
        // Positional: the text's own '?' take the parameters in order.
        for (Integer i = 0; i < parameters.Count(); ++i) markers.push_back(parameters[i]->Name());
        return text;
      }
      // With ParamCheck on, the markers come from the text in order. The parameter list itself is
      // filled by the ParseSQL(..., true) calls in SetCommandText and RefreshParameters; this call
      // only supplies the statement text.
      markers = TParameters::MarkerNames(text);
      return parameters.ParseSQL(text, false);
  }
}

// Gives one binding per marker, in marker order. Positional mode takes parameters[i]. Named mode
// uses ParamByName, unlike ReadOutputs, which uses FindParam and skips names it cannot find.
std::vector<TODBCParam> BindFor(TParameters& parameters, const std::vector<String>& markers, bool positional) {
  std::vector<TODBCParam> params;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    TParameter* p = positional ? parameters[Integer(i)] : parameters.ParamByName(markers[i]);
    params.push_back(ToOdbcParam(*p));
  }
  return params;
}

// Stops at the shorter of markers and params. The direction test reads the binding, not the
// parameter, so only values the driver was asked to return are copied back.
void ReadOutputs(TParameters& parameters, const std::vector<String>& markers, const std::vector<TODBCParam>& params,
                 bool positional) {
  for (std::size_t i = 0; i < markers.size() && i < params.size(); ++i) {
    if (params[i].Direction == odInput) continue;
    TParameter* p = positional ? parameters[Integer(i)] : parameters.FindParam(markers[i]);
    if (!p) continue;
    // The value is copied first because params is const and ODBCToVariant takes its argument by
    // move.
    TODBCValue v = params[i].Value;
    p->SetValue(ODBCToVariant(p->DataType(), std::move(v)));
  }
}

// Runs a command that may change rows; answers the rows it changed.
Integer RunCommand(TADOConnection& connection, const String& sql, TParameters& parameters,
                   const std::vector<String>& markers, bool positional, Integer timeout) {
  // Bindings are built before the statement exists. An empty vector is passed as nullptr, so the
  // driver gets no parameter array at all.
  std::vector<TODBCParam> params = BindFor(parameters, markers, positional);
  TODBCStatement st(connection.ConnectionObject());
  st.SetQueryTimeout(timeout);
  st.Execute(sql, params.empty() ? nullptr : &params);
  // A negative driver count is reported as 0 rows, so -1 becomes 0.
  Integer rows = static_cast<Integer>(std::max<Int64>(0, st.RowsAffected()));
  // A function's value: the first column of the call's first row.
  for (Integer i = 0; i < parameters.Count(); ++i) {
    TParameter* p = parameters[i];
    if (p->Direction() != pdReturnValue) continue;
    if (st.HasResultSet() && st.Fetch()) p->SetValue(ODBCToVariant(p->DataType(), st.Value(0)));
    break;
  }
  // Output values are copied after the statement is closed, once the driver has finished with the
  // call.
  st.Close();
  ReadOutputs(parameters, markers, params, positional);
  return rows;
}

// Fills parameters from the procedure's catalog entry.
void ParametersFromProcedure(TADOConnection& connection, const String& procedure, TParameters& parameters) {
  // Splits the name at its last dot. "dbo.proc" gives schema "dbo" and name "proc"; "a.b.c" gives
  // "a.b" and "c". Without a dot the schema stays empty.
  String schema, name = procedure;
  std::size_t dot = procedure.rfind('.');
  if (dot != String::npos) {
    schema = procedure.substr(0, dot);
    name = procedure.substr(dot + 1);
  }
  TODBCStatement st(connection.ConnectionObject());
  st.ProcedureColumns(schema, name);
  // Cleared only after the catalog call has returned. If ProcedureColumns raises, the old
  // parameters stay in place.
  parameters.Clear();
  Integer unnamed = 0;
  while (st.Fetch()) {
    TODBCValue columnType = st.Value(4);
    if (columnType.IsNull() || columnType.I == 3) continue;  // result columns are not parameters
    TODBCColumn c;
    TODBCValue n = st.Value(3);
    TODBCValue dataType = st.Value(5);
    TODBCValue typeName = st.Value(6);
    TODBCValue size = st.Value(7);
    TODBCValue decimals = st.Value(9);
    // Null catalog values become 0 or an empty string. A negative size becomes 0.
    c.SqlType = SmallInt(dataType.IsNull() ? 0 : dataType.I);
    c.Size = size.IsNull() ? 0 : UInt64(std::max<Int64>(0, size.I));
    c.Decimals = SmallInt(decimals.IsNull() ? 0 : decimals.I);
    c.TypeName = typeName.IsNull() ? String() : typeName.S;
    // The second argument is the one FetchInto passes as EnableBCD, so procedure parameters are
    // always shaped with it on.
    TColumnShape shape = ColumnShape(c, true);
    TParameter* p = parameters.AddParameter();
    // Unnamed entries are numbered only among themselves. Names "", "@x", "" become Param1, @x,
    // Param2.
    String pname = n.IsNull() || n.S.empty() ? "Param" + IntToStr(++unnamed) : n.S;
    p->SetName(pname);
    p->SetDataType(shape.DataType);
    p->SetDirection(DirectionOfColumnType(Integer(columnType.I)));
    p->SetSize(shape.Size);
    // Precision is the catalog size capped at 255. Scale is the decimals, floored at 0.
    p->SetPrecision(Byte(std::min<UInt64>(255, c.Size)));
    p->SetNumericScale(Byte(std::max<SmallInt>(0, c.Decimals)));
    // Each parameter starts as Null, so no value left from the old list is sent.
    p->SetValue(TVariant::Null());
  }
}

// A single shared Null, so RecordInRange can hand out a reference for a slot past the end of a
// record's values.
const TVariant& NullVariant() {
  static const TVariant v = TVariant::Null();
  return v;
}

}  // namespace

// The master link of an ADO data set. With MasterFields it reports changes
// of those fields (a range); without, every change of the master's record,
// whose fields then fill the parameters.
class TADOMasterLink : public TMasterDataLink {
 public:
  // Keeps the data set with its real type, to reach MasterFields and Parameters.
  explicit TADOMasterLink(TCustomADODataSet* dataSet) : TMasterDataLink(dataSet), FDataSet(dataSet) {}

 protected:
  // With MasterFields set, the base link's behaviour is kept. Without them, a master becoming
  // active requeries the active detail, but not while the detail is being destroyed.
  void ActiveChanged() override {
    if (!ParameterMode()) return TMasterDataLink::ActiveChanged();
    if (FDataSet->Active() && !FDataSet->IsDestroying() && Active()) OnMasterChange(this);
  }
  // In parameter mode a null field means the whole master record changed. A change to a single
  // field counts only when a parameter has that field's name. Changes made while the master's
  // source is in dsSetKey are ignored.
  void RecordChanged(TField* field) override {
    if (!ParameterMode()) return TMasterDataLink::RecordChanged(field);
    if (!FDataSet->Active() || DataSource()->State() == dsSetKey) return;
    if (!field || FDataSet->Parameters()->FindParam(field->FieldName())) OnMasterChange(this);
  }

 private:
  // Decided on every call from MasterFields, so setting or clearing MasterFields switches the mode
  // without relinking.
  bool ParameterMode() const { return FDataSet->MasterFields().empty(); }
  TCustomADODataSet* FDataSet;
};

// ---- TADOCommand ----------------------------------------------------------------

IMPLEMENT_CLASS(TADOCommand) {
  // The defaults given here (30, cmdText, false, true) match the field initialisers in the header.
  b.Prop<&TADOCommand::FCommandText, &TADOCommand::SetCommandText>("CommandText", TypeInfo_WideString);
  b.Prop<&TADOCommand::FCommandTimeout, &TADOCommand::SetCommandTimeout>("CommandTimeout", TypeInfo_Integer)
      .Default(30);
  b.Prop<&TADOCommand::FCommandType, &TADOCommand::SetCommandType>("CommandType", TypeInfo_TCommandType)
      .Default(cmdText);
  // Connection and ConnectionString are streamed through their accessors, so reading them goes
  // through FUser.
  b.Prop<&TADOCommand::Connection, &TADOCommand::SetConnection>("Connection", ClassTypeInfo<TADOConnection>);
  b.Prop<&TADOCommand::ConnectionString, &TADOCommand::SetConnectionString>("ConnectionString",
                                                                            TypeInfo_WideString);
  b.Prop<&TADOCommand::FExecuteOptions, &TADOCommand::SetExecuteOptions>("ExecuteOptions",
                                                                         TypeInfo_TExecuteOptions)
      .Default(TExecuteOptions{});
  b.Prop<&TADOCommand::FPrepared, &TADOCommand::SetPrepared>("Prepared", TypeInfo_Boolean).Default(false);
  b.Prop<&TADOCommand::FParamCheck, &TADOCommand::SetParamCheck>("ParamCheck", TypeInfo_Boolean).Default(true);
  b.Prop<&TADOCommand::Parameters, &TADOCommand::SetParameters>("Parameters", ClassTypeInfo<TParameters>);
}

// FUser gets this command as the component it works for, including for a connection it builds
// itself from ConnectionString.
TADOCommand::TADOCommand(TComponent* owner)
    : TComponent(owner), FParameters(std::make_unique<TParameters>(this)), FUser(this) {}

// Marks the command as being destroyed before FUser and FParameters are released.
TADOCommand::~TADOCommand() { Destroying(); }

// Reparsed only outside streaming. While csReading is set, the streamed Parameters property
// supplies the list. Stored procedures are never parsed here; their list comes from the catalog in
// RefreshParameters.
void TADOCommand::SetCommandText(const WideString& value) {
  FCommandText = value;
  if (FParamCheck && FCommandType != cmdStoredProc && !ComponentState().Contains(csReading))
    FParameters->ParseSQL(UTF8Encode(value), true);
}

// Passes no data set, since a command has nothing to close when its connection changes.
void TADOCommand::SetConnection(TADOConnection* value) { FUser.SetConnection(value, nullptr); }

void TADOCommand::SetParameters(TParameters* value) { FParameters->Assign(value); }

// Forgets the connection component when it is removed, so a later Execute does not reach a freed
// object.
void TADOCommand::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FUser.Connection()) FUser.ConnectionFreed();
}

// The connection is opened first, so a missing connection is reported before a missing
// CommandText.
Integer TADOCommand::Execute() {
  TADOConnection& conn = FUser.Open();
  String text = UTF8Encode(FCommandText);
  if (text.empty()) DatabaseErrorFmt(SMissingCommandText, "CommandText", this);
  // A stored procedure with no parameters loads them from the catalog. A procedure that really has
  // none is looked up again on every Execute.
  if (FCommandType == cmdStoredProc && FParameters->Count() == 0) RefreshParameters();
  std::vector<String> markers;
  String sql = CommandSQLFor(FCommandType, text, *FParameters, FParamCheck, markers);
  // Positional binding applies only with ParamCheck off and a command that is not a stored
  // procedure. A procedure's markers always hold names.
  bool positional = !FParamCheck && FCommandType != cmdStoredProc;
  return RunCommand(conn, sql, *FParameters, markers, positional, FCommandTimeout);
}

// Procedures open the connection without a login prompt. Every other command type, cmdTable
// included, has its list parsed from the text.
void TADOCommand::RefreshParameters() {
  String text = UTF8Encode(FCommandText);
  if (FCommandType == cmdStoredProc) ParametersFromProcedure(FUser.Open(false), text, *FParameters);
  else FParameters->ParseSQL(text, true);
}

// ---- TCustomADODataSet ---------------------------------------------------------------

struct TCustomADODataSet::TUpdateInfo {
  // Empty when the result's columns name more than one base table.
  String Table;
  // These are base column names in field-definition order, as reported by the driver or as the
  // result names them; ApplyRecord quotes them when it builds a statement.
  std::vector<String> Columns;  // quoted, per field definition
  // A single -1 means the keys have not been read yet; UpdateInfo replaces it on first use.
  std::vector<Integer> Keys;    // definitions that identify a row
  String Dbms;
  // A double quote until UpdateInfo reads the connection's identifier quote.
  String Quote = "\"";
};

// Publishes the properties shared by every ADO data set; each descendant's own IMPLEMENT_CLASS
// adds the rest.
IMPLEMENT_CLASS(TCustomADODataSet) {
  b.Prop<&TDataSet::Active, &TDataSet::SetActive>("Active", TypeInfo_Boolean).Default(false);
  b.Prop<&TDataSet::AutoCalcFields, &TDataSet::SetAutoCalcFields>("AutoCalcFields", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomADODataSet::FCacheSize, &TCustomADODataSet::SetCacheSize>("CacheSize", TypeInfo_Integer)
      .Default(1);
  b.Prop<&TCustomADODataSet::Connection, &TCustomADODataSet::SetConnection>("Connection",
                                                                            ClassTypeInfo<TADOConnection>);
  b.Prop<&TCustomADODataSet::ConnectionString, &TCustomADODataSet::SetConnectionString>("ConnectionString",
                                                                                        TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::FCursorLocation, &TCustomADODataSet::SetCursorLocation>("CursorLocation",
                                                                                     TypeInfo_TCursorLocation)
      .Default(clUseClient);
  b.Prop<&TCustomADODataSet::FCursorType, &TCustomADODataSet::SetCursorType>("CursorType", TypeInfo_TCursorType)
      .Default(ctKeyset);
  b.Prop<&TCustomADODataSet::FExecuteOptions, &TCustomADODataSet::SetExecuteOptions>("ExecuteOptions",
                                                                                     TypeInfo_TExecuteOptions)
      .Default(TExecuteOptions{});
  b.Prop<&TDataSet::Filter, &TDataSet::SetFilter>("Filter", TypeInfo_String);
  b.Prop<&TDataSet::Filtered, &TDataSet::SetFiltered>("Filtered", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomADODataSet::FLockType, &TCustomADODataSet::SetLockType>("LockType", TypeInfo_TADOLockType)
      .Default(ltOptimistic);
  b.Prop<&TCustomADODataSet::FMarshalOptions, &TCustomADODataSet::SetMarshalOptions>("MarshalOptions",
                                                                                     TypeInfo_TMarshalOption)
      .Default(moMarshalAll);
  b.Prop<&TCustomADODataSet::FMaxRecords, &TCustomADODataSet::SetMaxRecords>("MaxRecords", TypeInfo_Integer)
      .Default(0);
// Registers a TDataSet event under its own name, using the same member for reading and writing.
#define KORVEX_DATASET_EVENT(Name) \
  b.Prop<&TDataSet::Name, &TDataSet::Name>(#Name, TypeInfo_TDataSetNotifyEvent)
  KORVEX_DATASET_EVENT(BeforeOpen);
  KORVEX_DATASET_EVENT(AfterOpen);
  KORVEX_DATASET_EVENT(BeforeClose);
  KORVEX_DATASET_EVENT(AfterClose);
  KORVEX_DATASET_EVENT(BeforeInsert);
  KORVEX_DATASET_EVENT(AfterInsert);
  KORVEX_DATASET_EVENT(BeforeEdit);
  KORVEX_DATASET_EVENT(AfterEdit);
  KORVEX_DATASET_EVENT(BeforePost);
  KORVEX_DATASET_EVENT(AfterPost);
  KORVEX_DATASET_EVENT(BeforeCancel);
  KORVEX_DATASET_EVENT(AfterCancel);
  KORVEX_DATASET_EVENT(BeforeDelete);
  KORVEX_DATASET_EVENT(AfterDelete);
  KORVEX_DATASET_EVENT(BeforeScroll);
  KORVEX_DATASET_EVENT(AfterScroll);
  KORVEX_DATASET_EVENT(BeforeRefresh);
  KORVEX_DATASET_EVENT(AfterRefresh);
  KORVEX_DATASET_EVENT(OnCalcFields);
#undef KORVEX_DATASET_EVENT
  // The error and filter events have their own type info and are registered one by one.
  b.Prop<&TDataSet::OnDeleteError, &TDataSet::OnDeleteError>("OnDeleteError", TypeInfo_TDataSetErrorEvent);
  b.Prop<&TDataSet::OnEditError, &TDataSet::OnEditError>("OnEditError", TypeInfo_TDataSetErrorEvent);
  b.Prop<&TDataSet::OnFilterRecord, &TDataSet::OnFilterRecord>("OnFilterRecord", TypeInfo_TFilterRecordEvent);
  b.Prop<&TDataSet::OnNewRecord, &TDataSet::OnNewRecord>("OnNewRecord", TypeInfo_TDataSetNotifyEvent);
  b.Prop<&TDataSet::OnPostError, &TDataSet::OnPostError>("OnPostError", TypeInfo_TDataSetErrorEvent);
}

// FMasterLink is the last member built, and its handlers are set only after the whole object
// exists.
TCustomADODataSet::TCustomADODataSet(TComponent* owner)
    : TDataSet(owner),
      FUser(this),
      FParameters(std::make_unique<TParameters>(this)),
      FIndexDefs(std::make_unique<TIndexDefs>(this)),
      FMasterLink(std::make_unique<TADOMasterLink>(this)) {
  // The link calls MasterChanged when the master moves or changes, and MasterDisabled when it is
  // disabled.
  FMasterLink->OnMasterChange.SetMethod(MakeMethod<&TCustomADODataSet::MasterChanged>(this));
  FMasterLink->OnMasterDisable.SetMethod(MakeMethod<&TCustomADODataSet::MasterDisabled>(this));
}

// Close runs inside try because an exception leaving a destructor would end the program. The
// master link and connection link are then dropped, so neither can call back into a half-destroyed
// object.
TCustomADODataSet::~TCustomADODataSet() {
  Destroying();
  if (Active()) {
    try {
      Close();
    } catch (...) {
    }
  }
  FMasterLink->SetDataSource(nullptr);
  FUser.SetConnection(nullptr, this);
}

void TCustomADODataSet::Loaded() { TDataSet::Loaded(); }

// Setting the same connection again is a no-op and keeps the records. Any other value closes the
// set, unless it is loading, and forgets in-memory state and update info, which belonged to the
// old source.
void TCustomADODataSet::SetConnection(TADOConnection* value) {
  if (value == Connection()) return;
  if (Active() && !IsLoading()) Close();
  FUser.SetConnection(value, this);
  FInMemory = false;
  FUpdateInfo.reset();
}

// There is no equality check here, so assigning the same string still closes the data set.
void TCustomADODataSet::SetConnectionString(const WideString& value) {
  if (Active() && !IsLoading()) Close();
  FUser.SetConnectionString(value);
  FInMemory = false;
  FUpdateInfo.reset();
}

// Text equal to the current text changes nothing. Otherwise only text and unknown command types
// get their parameters parsed, and never while streaming.
void TCustomADODataSet::SetCommandText(const WideString& value) {
  if (value == FCommandText) return;
  if (Active() && !IsLoading()) Close();
  FCommandText = value;
  FInMemory = false;
  FUpdateInfo.reset();
  if (FParamCheck && (FCommandType == cmdText || FCommandType == cmdUnknown) &&
      !ComponentState().Contains(csReading))
    FParameters->ParseSQL(UTF8Encode(value), true);
}

// Unlike the connection and text setters, this one leaves FInMemory as it was.
void TCustomADODataSet::SetCommandType(TCommandType value) {
  if (value == FCommandType) return;
  if (Active() && !IsLoading()) Close();
  FCommandType = value;
  FUpdateInfo.reset();
}

// Lock type cannot change while open, because InternalPost and InternalDelete branch on it for
// every record.
void TCustomADODataSet::SetLockType(TADOLockType value) {
  CheckInactive();
  FLockType = value;
}

void TCustomADODataSet::SetParameters(TParameters* value) { FParameters->Assign(value); }

// Depends only on lock type, so in-memory data sets are editable too.
bool TCustomADODataSet::CanModify() const { return FLockType != ltReadOnly; }

// A removed connection closes the data set before it is forgotten. A removed master source only
// unlinks the master.
void TCustomADODataSet::Notification(TComponent* component, TOperation operation) {
  TDataSet::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FUser.Connection()) {
    if (Active()) Close();
    FUser.ConnectionFreed();
  }
  if (component == FMasterLink->DataSource()) FMasterLink->SetDataSource(nullptr);
}

void TCustomADODataSet::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TDataSet::GetChildren(proc, root);
}

// Wraps the name in quotes and doubles each quote inside it. With '"', the name a"b becomes
// "a""b". An empty quote string, meaning the driver has none, leaves the name as it is.
String TCustomADODataSet::QuoteName(const String& name) const {
  String q = FUpdateInfo ? FUpdateInfo->Quote : String("\"");
  if (q.empty()) return name;
  String r = q;
  for (char c : name) {
    r += c;
    if (String(1, c) == q) r += c;
  }
  return r + q;
}

// ---- Opening ------------------------------------------------------------------------

String TCustomADODataSet::CommandSQL(std::vector<String>& markers) {
  // A text made only of spaces is rejected here; TADOCommand::Execute rejects only an empty one.
  String text = UTF8Encode(FCommandText);
  if (Trim(text).empty()) DatabaseErrorFmt(SMissingCommandText, "CommandText", this);
  return CommandSQLFor(FCommandType, text, *FParameters, FParamCheck, markers);
}

std::vector<TODBCParam> TCustomADODataSet::BindParameters(const std::vector<String>& markers) {
  // BindParameters, ReadOutputParameters and ExecuteCommand all use this same rule, so bindings
  // and the values read back line up marker by marker.
  bool positional = !FParamCheck && FCommandType != cmdStoredProc;
  return BindFor(*FParameters, markers, positional);
}

void TCustomADODataSet::ReadOutputParameters(const std::vector<String>& markers,
                                             const std::vector<TODBCParam>& params) {
  bool positional = !FParamCheck && FCommandType != cmdStoredProc;
  ReadOutputs(*FParameters, markers, params, positional);
}

// Runs the command and rebuilds the field definitions and update info from its columns. With
// describeOnly no rows are read.
void TCustomADODataSet::FetchInto(std::vector<TODBCParam>& params, const String& sql, bool describeOnly) {
  TADOConnection& conn = FUser.Open();
  TODBCStatement st(conn.ConnectionObject());
  st.SetQueryTimeout(FCommandTimeout);
  // A MaxRecords of 0 or less sets no limit.
  if (FMaxRecords > 0) st.SetMaxRows(FMaxRecords);
  st.Execute(sql, params.empty() ? nullptr : &params);
  // A statement that returns no rows cannot open a data set; ExecSQL and ExecProc are used for
  // those.
  if (!st.HasResultSet()) DatabaseError(SNoResultSet, this);
  const std::vector<TODBCColumn>& columns = st.Columns();
  // The structure: one definition per column, with unique names.
  FieldDefs().Clear();
  std::vector<TFieldType> types;
  std::vector<String> bases;
  String baseTable;
  bool oneTable = true;
  for (const TODBCColumn& c : columns) {
    TColumnShape shape = ColumnShape(c, FEnableBCD);
    // A nameless column is named by its position, not by how many nameless columns came before.
    // Columns "", "x", "" become Column1, x, Column3.
    String name = c.Name.empty() ? "Column" + IntToStr(Integer(types.size()) + 1) : c.Name;
    String unique = name;
    // A repeated name gets the first free suffix. Two "id" columns become id and id_1; if id_1 is
    // taken too, the second becomes id_2.
    for (Integer k = 1; static_cast<TDefCollection&>(FieldDefs()).Find(unique); ++k) unique = name + "_" + IntToStr(k);
    // A field is required only when it is not nullable, not autoincrement and not read-only, so
    // posting never demands a value the database fills itself.
    TFieldDef* def = FieldDefs().Add(unique, shape.DataType, shape.Size,
                                     !c.Nullable && !c.AutoIncrement && !shape.ReadOnly);
    def->SetPrecision(shape.Precision);
    TFieldAttributes attrs = def->Attributes();
    if (shape.ReadOnly) attrs.Include(faReadonly);
    if (shape.Fixed) attrs.Include(faFixed);
    def->SetAttributes(attrs);
    types.push_back(shape.DataType);
    // The base column is kept when the driver gives one, so an aliased column still maps back to
    // its real column for updates.
    bases.push_back(c.BaseColumn.empty() ? c.Name : c.BaseColumn);
    // Columns without a base table do not count. Two different names (compared without case) empty
    // Table, and UpdateInfo then raises SNoBaseTable unless the command is a table type.
    if (!c.BaseTable.empty()) {
      if (baseTable.empty()) baseTable = c.BaseTable;
      else if (!SameText(baseTable, c.BaseTable)) oneTable = false;
    }
  }
  // Update info is rebuilt on every fetch, so a changed query never keeps keys read for an earlier
  // result.
  FUpdateInfo = std::make_unique<TUpdateInfo>();
  FUpdateInfo->Table = oneTable ? baseTable : String();
  for (const String& b : bases) FUpdateInfo->Columns.push_back(b);
  FUpdateInfo->Keys.assign(1, -1);  // keys are read on the first update
  // The command has still been executed; describing a query runs it.
  if (describeOnly) {
    st.Close();
    return;
  }
  const std::size_t n = columns.size();
  while (st.Fetch()) {
    std::vector<TVariant> values;
    values.reserve(n);
    // Each value is converted by the field type chosen for its column above.
    for (std::size_t i = 0; i < n; ++i) values.push_back(ODBCToVariant(types[i], st.Value(Integer(i))));
    AddFetchedRecord(std::move(values));
  }
  st.Close();
}

// In-memory sets keep the definitions they were loaded or created with. A file command reads only
// its definitions here; InternalOpen adds the rows.
void TCustomADODataSet::InternalInitFieldDefs() {
  if (FInMemory) return;
  if (FCommandType == cmdFile) {
    TFileStream stream(UTF8Encode(FCommandText), fmOpenRead);
    TDataSetImage image = ReadDataSetImage(stream);
    FieldDefs().Clear();
    for (const auto& d : image.Defs) {
      TFieldDef* def = FieldDefs().Add(d.Name, d.DataType, d.Size, d.Attributes.Contains(faRequired));
      def->SetPrecision(d.Precision);
      def->SetAttributes(d.Attributes);
    }
    return;
  }
  std::vector<String> markers;
  String sql = CommandSQL(markers);
  std::vector<TODBCParam> params = BindParameters(markers);
  // The statement runs with the current parameter values only to learn its columns.
  FetchInto(params, sql, true);
}

// The records come from one of three sources: a file named by the command, the rows kept in
// memory, or the command's result.
void TCustomADODataSet::InternalOpen() {
  if (FCommandType == cmdFile && !FInMemory) {
    TFileStream stream(UTF8Encode(FCommandText), fmOpenRead);
    TDataSetImage image = ReadDataSetImage(stream);
    FieldDefs().Clear();
    for (const auto& d : image.Defs) {
      TFieldDef* def = FieldDefs().Add(d.Name, d.DataType, d.Size, d.Attributes.Contains(faRequired));
      def->SetPrecision(d.Precision);
      def->SetAttributes(d.Attributes);
    }
    for (auto& row : image.Rows) AddFetchedRecord(std::move(row));
  } else if (FInMemory) {
    // Copied, not moved, so the rows are still there if the set is reopened before InternalClose
    // refreshes them.
    for (const auto& row : FPendingRows) AddFetchedRecord(row);
  } else {
    // ReadOutputParameters runs after the rows are fetched, so output values are in place when
    // AfterOpen-time code reads them.
    if (FCommandType == cmdStoredProc && FParameters->Count() == 0) RefreshParameters();
    std::vector<String> markers;
    String sql = CommandSQL(markers);
    std::vector<TODBCParam> params = BindParameters(markers);
    FetchInto(params, sql, false);
    ReadOutputParameters(markers, params);
  }
  // The order of the view.
  String sort = UTF8Encode(FIndexFieldNames);
  // IndexFieldNames wins. IndexName is used only when no field names are set, and index
  // definitions are loaded once if empty, ignoring database errors. An index on "Name;City" with
  // ixDescending sorts "Name DESC;City DESC", since one flag covers every field.
  if (sort.empty() && !FIndexName.empty()) {
    if (FIndexDefs->Count() == 0) {
      try {
        UpdateIndexDefs();
      } catch (EDatabaseError&) {
      }
    }
    TIndexDef* index = FIndexDefs->Find(UTF8Encode(FIndexName));
    std::vector<String> fields = SplitFieldNames(index->Fields());
    for (const String& f : fields) {
      if (!sort.empty()) sort += ";";
      sort += f + (index->Options().Contains(ixDescending) ? " DESC" : "");
    }
  }
  SetSortFields(sort);
  // The master's range.
  FRangeActive = false;
  if (!FMasterFields.empty() && FMasterLink->Active() && !FMasterLink->Fields().empty()) {
    FRangeActive = true;
    FRangeSlots.clear();
    FRangeValues.clear();
    // Detail fields come from IndexFieldNames, else from MasterFields themselves, and are paired
    // with the master's fields by position up to the shorter list. With "CustNo DESC;Date" and
    // master field OrderCust, the range keeps CustNo's slot and OrderCust's value, since
    // everything from the first space is cut off.
    std::vector<String> detail = SplitFieldNames(UTF8Encode(FIndexFieldNames.empty() ? FMasterFields : FIndexFieldNames));
    for (std::size_t i = 0; i < FMasterLink->Fields().size() && i < detail.size(); ++i) {
      String name = detail[i];
      std::size_t sp = name.find(' ');
      if (sp != String::npos) name = name.substr(0, sp);
      FRangeSlots.push_back(FieldDefs().Find(name)->Index());
      FRangeValues.push_back(FMasterLink->Fields()[i]->Value());
    }
  }
}

// Only in-memory sets save their records. Values past the field definitions are cut off, so a
// record saves only its defined columns.
void TCustomADODataSet::InternalClose() {
  if (FInMemory) {
    // Records that live only here survive a close (a designer reopens).
    FPendingRows.clear();
    const std::size_t width = std::size_t(FieldDefs().Count());
    for (const auto& r : Records())
      FPendingRows.emplace_back(r->Values.begin(), r->Values.begin() + std::min(width, r->Values.size()));
  }
}

// Runs the command again into fresh records. In-memory and file sets keep what they hold.
void TCustomADODataSet::InternalRefresh() {
  if (FInMemory || FCommandType == cmdFile) return;
  ClearRecords();
  std::vector<String> markers;
  String sql = CommandSQL(markers);
  std::vector<TODBCParam> params = BindParameters(markers);
  FetchInto(params, sql, false);
  ReadOutputParameters(markers, params);
}

// A closed set is opened. An open one is refreshed and moved to its first record.
void TCustomADODataSet::Requery() {
  if (!Active()) {
    Open();
    return;
  }
  Refresh();
  First();
}

// Table and file types leave the list untouched. Then any parameter named like a field of an
// active master takes that field's value.
void TCustomADODataSet::RefreshParameters() {
  String text = UTF8Encode(FCommandText);
  if (FCommandType == cmdStoredProc) {
    ParametersFromProcedure(FUser.Open(false), text, *FParameters);
  } else if (FCommandType == cmdText || FCommandType == cmdUnknown) {
    FParameters->ParseSQL(text, true);
  }
  // Values of parameters named like the master's fields.
  if (TDataSource* master = MasterSource())
    if (TDataSet* ds = master->DataSet(); ds && ds->Active())
      for (Integer i = 0; i < FParameters->Count(); ++i)
        if (TField* f = ds->FindField(FParameters->Items(i)->Name())) FParameters->Items(i)->AssignField(f);
}

// The connection is opened first. The count is kept in FRowsAffected for RowsAffected.
Integer TCustomADODataSet::ExecuteCommand() {
  TADOConnection& conn = FUser.Open();
  if (FCommandType == cmdStoredProc && FParameters->Count() == 0) RefreshParameters();
  std::vector<String> markers;
  String sql = CommandSQL(markers);
  FRowsAffected = RunCommand(conn, sql, *FParameters, markers, !FParamCheck && FCommandType != cmdStoredProc,
                             FCommandTimeout);
  return FRowsAffected;
}

// ---- Indexes --------------------------------------------------------------------------

void TCustomADODataSet::SetIndexFieldNames(const WideString& value) {
  // IndexFieldNames and IndexName exclude each other: setting one to a non-empty value clears the
  // other. An open data set is resorted at once.
  FIndexFieldNames = value;
  if (!value.empty()) FIndexName.clear();
  if (Active()) SetSortFields(UTF8Encode(value));
}

// Uses the index definitions already loaded, without reading the catalog. An empty name sorts by
// nothing.
void TCustomADODataSet::SetIndexName(const WideString& value) {
  FIndexName = value;
  if (!value.empty()) FIndexFieldNames.clear();
  if (Active()) {
    String sort;
    if (!value.empty()) {
      TIndexDef* index = FIndexDefs->Find(UTF8Encode(value));
      for (const String& f : SplitFieldNames(index->Fields())) {
        if (!sort.empty()) sort += ";";
        sort += f + (index->Options().Contains(ixDescending) ? " DESC" : "");
      }
    }
    SetSortFields(sort);
  }
}

// Table types name their table in the command text. Other types use the base table of the last
// fetch, which is empty before the first open.
String TCustomADODataSet::TableNameForUpdates() const {
  if (FCommandType == cmdTable || FCommandType == cmdTableDirect) return UTF8Encode(FCommandText);
  return FUpdateInfo ? FUpdateInfo->Table : String();
}

// Rebuilds the index definitions from the catalog. When the table is unknown and the set is
// closed, InitFieldDefs runs the command to learn it. In-memory sets end with no definitions.
void TCustomADODataSet::UpdateIndexDefs() {
  FIndexDefs->Clear();
  String table = TableNameForUpdates();
  if (table.empty() && !Active()) {
    InitFieldDefs();
    table = TableNameForUpdates();
  }
  if (table.empty() || FInMemory) return;
  String schema, name = table;
  std::size_t dot = table.rfind('.');
  if (dot != String::npos) {
    schema = table.substr(0, dot);
    name = table.substr(dot + 1);
  }
  TODBCConnection& conn = FUser.Open().ConnectionObject();
  // The primary key's columns, to mark its index.
  std::vector<String> keyColumns;
  String keyName;
  {
    TODBCStatement st(conn);
    // A driver error while listing the primary key leaves keyColumns empty; the indexes are still
    // read.
    try {
      st.PrimaryKeys(schema, name);
      while (st.Fetch()) {
        keyColumns.push_back(st.Value(3).S);
        TODBCValue pk = st.Value(5);
        if (!pk.IsNull()) keyName = pk.S;
      }
    } catch (EODBCError&) {
    }
  }
  // Gathers the catalog's rows by index name, one TIndex per index.
  struct TIndex {
    String Name;
    bool Unique;
    bool Descending;
    std::vector<std::pair<Int64, String>> Columns;
  };
  std::vector<TIndex> indexes;
  {
    TODBCStatement st(conn);
    st.Statistics(schema, name, false);
    while (st.Fetch()) {
      TODBCValue type = st.Value(6);
      if (type.IsNull() || type.I == 0) continue;  // table statistics
      String indexName = st.Value(5).S;
      TODBCValue nonUnique = st.Value(3);
      TODBCValue ordinal = st.Value(7);
      TODBCValue column = st.Value(8);
      TODBCValue order = st.Value(9);
      auto it = std::find_if(indexes.begin(), indexes.end(), [&](const TIndex& i) { return i.Name == indexName; });
      if (it == indexes.end()) {
        // Unique and Descending are taken from the first row of each index, so the first column's
        // order decides Descending for the whole index.
        indexes.push_back({indexName, !nonUnique.IsNull() && nonUnique.I == 0, !order.IsNull() && order.S == "D", {}});
        it = indexes.end() - 1;
      }
      // A null ordinal uses the count so far, so such columns keep the order they arrived in.
      it->Columns.emplace_back(ordinal.IsNull() ? Int64(it->Columns.size()) : ordinal.I, column.S);
    }
  }
  bool primaryFound = false;
  for (TIndex& i : indexes) {
    // Sorting by ordinal puts the fields in key order.
    std::sort(i.Columns.begin(), i.Columns.end());
    String fields;
    std::vector<String> cols;
    for (auto& c : i.Columns) {
      cols.push_back(c.second);
      fields += (fields.empty() ? "" : ";") + c.second;
    }
    TIndexOptions options;
    // An index is primary when its name equals the key's name, or when its columns equal the key
    // columns in the same order. Only the first match gets ixPrimary, but each match is unique.
    bool primary = (!keyName.empty() && i.Name == keyName) || (!keyColumns.empty() && cols == keyColumns);
    if (primary && !primaryFound) {
      options.Include(ixPrimary);
      primaryFound = true;
    }
    if (i.Unique || primary) options.Include(ixUnique);
    if (i.Descending) options.Include(ixDescending);
    FIndexDefs->Add(i.Name, fields, options);
  }
  // A primary key without an index of its own (an integer key of SQLite)
  // still shows as the primary index, without a name.
  if (!primaryFound && !keyColumns.empty()) {
    String fields;
    for (const String& c : keyColumns) fields += (fields.empty() ? "" : ";") + c;
    TIndexDef* def = FIndexDefs->AddIndexDef();
    def->SetFields(fields);
    def->SetOptions({ixPrimary, ixUnique});
    // Moves this nameless definition to the front of the list.
    def->SetIndex(0);
  }
  FIndexDefs->SetUpdated(true);
}

// Always reads the catalog again before listing names.
void TCustomADODataSet::GetIndexNames(TStrings* list) {
  UpdateIndexDefs();
  FIndexDefs->GetItemNames(list);
}

// ---- Master-detail ---------------------------------------------------------------------

TDataSource* TCustomADODataSet::MasterSource() const { return FMasterLink->DataSource(); }

// Refuses a source that would link the set back to itself. The free notification moves to the new
// source, so its removal clears the link in Notification.
void TCustomADODataSet::SetMasterSource(TDataSource* value) {
  if (value == MasterSource()) return;
  if (value && IsLinkedTo(value)) DatabaseError(SCircularDataLink, this);
  if (MasterSource()) RemoveFreeNotification(MasterSource());
  FMasterLink->SetDataSource(value);
  if (value) FreeNotification(value);
}

// The link resolves these names against the master's fields.
void TCustomADODataSet::SetMasterFields(const WideString& value) {
  FMasterFields = value;
  FMasterLink->SetFieldNames(UTF8Encode(value));
}

// With MasterFields, the range is rebuilt from the master's current values and the view
// refiltered, without running the command. Without them, the command runs again only when at least
// one parameter matches a master field.
void TCustomADODataSet::MasterChanged(TObject*) {
  if (!Active()) return;
  if (!FMasterFields.empty()) {
    std::vector<String> detail = SplitFieldNames(UTF8Encode(FIndexFieldNames.empty() ? FMasterFields : FIndexFieldNames));
    FRangeSlots.clear();
    FRangeValues.clear();
    for (std::size_t i = 0; i < FMasterLink->Fields().size() && i < detail.size(); ++i) {
      String name = detail[i];
      std::size_t sp = name.find(' ');
      if (sp != String::npos) name = name.substr(0, sp);
      FRangeSlots.push_back(FieldDefs().Find(name)->Index());
      FRangeValues.push_back(FMasterLink->Fields()[i]->Value());
    }
    FRangeActive = true;
    RangeChanged();
    return;
  }
  // Without master fields the master fills same-named parameters.
  bool any = false;
  TDataSet* master = FMasterLink->DataSet();
  for (Integer i = 0; i < FParameters->Count(); ++i)
    if (TField* f = master->FindField(FParameters->Items(i)->Name())) {
      FParameters->Items(i)->AssignField(f);
      any = true;
    }
  if (any) Requery();
}

// The master is disabled, so the range is dropped and every record shows again.
void TCustomADODataSet::MasterDisabled(TObject*) {
  if (!Active() || !FRangeActive) return;
  FRangeActive = false;
  RangeChanged();
}

// A record passes only when every slot equals its master value. A null on either side fails, so a
// master with a null key shows no details. A slot past the record's values reads as Null and fails
// too.
bool TCustomADODataSet::RecordInRange(const TRecordData& record) const {
  if (!FRangeActive) return true;
  for (std::size_t i = 0; i < FRangeSlots.size(); ++i) {
    const TVariant& v = std::size_t(FRangeSlots[i]) < record.Values.size() ? record.Values[std::size_t(FRangeSlots[i])]
                                                                           : NullVariant();
    const TVariant& m = FRangeValues[i];
    if (VarIsClear(v) || VarIsClear(m) || VarCompareValue(v, m) != vrEqual) return false;
  }
  return true;
}

// ---- Applying changes ------------------------------------------------------------------

TCustomADODataSet::TUpdateInfo& TCustomADODataSet::UpdateInfo() {
  // There is nothing to update before the first fetch has built update info.
  if (!FUpdateInfo) DatabaseError(SNoBaseTable, this);
  TUpdateInfo& info = *FUpdateInfo;
  // Keys are resolved on the first call only; later calls return what was cached.
  if (info.Keys.size() == 1 && info.Keys[0] == -1) {
    info.Keys.clear();
    // Table types always update the table named in the command text, whatever base table the
    // driver reported.
    if (FCommandType == cmdTable || FCommandType == cmdTableDirect) info.Table = UTF8Encode(FCommandText);
    if (info.Table.empty()) DatabaseError(SNoBaseTable, this);
    TODBCConnection& conn = FUser.Open().ConnectionObject();
    // The DBMS name decides later how to read a new row's generated key; the quote is used by
    // QuoteName.
    info.Dbms = conn.DbmsName();
    info.Quote = conn.IdentifierQuote();
    String schema, name = info.Table;
    std::size_t dot = name.rfind('.');
    if (dot != String::npos) {
      schema = name.substr(0, dot);
      name = name.substr(dot + 1);
    }
    TODBCStatement st(conn);
    try {
      st.PrimaryKeys(schema, name);
      while (st.Fetch()) {
        String column = st.Value(3).S;
        // Key columns are matched to base columns without case. A key column missing from the
        // result adds nothing, so only the key parts present in the result are used.
        for (std::size_t i = 0; i < info.Columns.size(); ++i)
          if (SameText(info.Columns[i], column)) info.Keys.push_back(Integer(i));
      }
    } catch (EODBCError&) {
    }
    // Without a key, floating, currency, blob, memo and byte columns, and definitions with no
    // field class, are left out of the row search. If that leaves nothing, every column is used.
    if (info.Keys.empty()) {
      // No key: the row is found by the values of its comparable columns.
      for (Integer i = 0; i < FieldDefs().Count(); ++i) {
        TFieldType t = FieldDefs().Items(i)->DataType();
        if (t == ftFloat || t == ftCurrency || FieldDefs().Items(i)->FieldClass() == nullptr ||
            DefaultFieldClass(t) == TBlobField::StaticClass() || DefaultFieldClass(t) == TMemoField::StaticClass() ||
            t == ftWideMemo || t == ftBytes || t == ftVarBytes)
          continue;
        info.Keys.push_back(i);
      }
      if (info.Keys.empty())
        for (Integer i = 0; i < FieldDefs().Count(); ++i) info.Keys.push_back(i);
    }
  }
  return info;
}

// With only a new record it inserts; with only an old record it deletes; with both it updates. The
// row to change is found by the old values of the key columns.
void TCustomADODataSet::ApplyRecord(const TRecordData* newRecord, const TRecordData* oldRecord) {
  TUpdateInfo& info = UpdateInfo();
  TADOConnection& conn = FUser.Open();
  const TFieldDefs& defs = FieldDefs();
  // A table named by the user goes in as written (so that unquoted names
  // keep the server's case rules); names from the driver are quoted.
  String table = (FCommandType == cmdTable || FCommandType == cmdTableDirect) && IsValidIdent(info.Table, true)
                     ? info.Table
                     : QuoteName(info.Table);
  std::vector<TODBCParam> params;
  // Bindings are pushed in the same order as the '?' are written: the set or insert values first,
  // then the where values.
  auto bind = [&](Integer def, const TVariant& value) {
    TODBCParam p;
    p.Value = VariantToODBC(defs.Items(def)->DataType(), value);
    p.SqlType = SqlTypeOf(defs.Items(def)->DataType());
    params.push_back(std::move(p));
  };
  auto where = [&](const std::vector<TVariant>& old) {
    String w;
    for (Integer k : info.Keys) {
      w += w.empty() ? " where " : " and ";
      // A null key value becomes "is null" with no binding, since "= ?" with a null never matches
      // a row in SQL.
      if (VarIsClear(old[std::size_t(k)])) {
        w += QuoteName(info.Columns[std::size_t(k)]) + " is null";
      } else {
        w += QuoteName(info.Columns[std::size_t(k)]) + " = ?";
        bind(k, old[std::size_t(k)]);
      }
    }
    return w;
  };
  String sql;
  // The insert leaves out read-only and unassigned columns, so the database fills defaults and
  // generated values. With no columns left it inserts default values.
  if (!oldRecord) {
    String cols, marks;
    for (Integer i = 0; i < defs.Count(); ++i) {
      if (defs.Items(i)->Attributes().Contains(faReadonly)) continue;
      const TVariant& v = newRecord->Values[std::size_t(i)];
      if (VarIsClear(v)) continue;
      cols += (cols.empty() ? "" : ", ") + QuoteName(info.Columns[std::size_t(i)]);
      marks += marks.empty() ? "?" : ", ?";
      bind(i, v);
    }
    sql = cols.empty() ? "insert into " + table + " default values"
                       : "insert into " + table + " (" + cols + ") values (" + marks + ")";
  } else {
    // The values from before the first change find the row as the database still holds it.
    const std::vector<TVariant>& old = oldRecord->Original ? *oldRecord->Original : oldRecord->Values;
    if (newRecord) {
      String sets;
      for (Integer i = 0; i < defs.Count(); ++i) {
        const TVariant& a = newRecord->Values[std::size_t(i)];
        const TVariant& b = old[std::size_t(i)];
        // Two nulls count as the same. Non-null values must compare equal and both be strings or
        // both not, so "1" against 1 counts as a change.
        bool same = VarIsClear(a) ? VarIsClear(b)
                                  : (!VarIsClear(b) && VarCompareValue(a, b) == vrEqual && VarIsStr(a) == VarIsStr(b));
        if (same || defs.Items(i)->Attributes().Contains(faReadonly)) continue;
        sets += (sets.empty() ? "" : ", ") + QuoteName(info.Columns[std::size_t(i)]) + " = ?";
        bind(i, a);
      }
      // An update with no changed columns sends no statement.
      if (sets.empty()) return;
      sql = "update " + table + " set " + sets;
    } else {
      sql = "delete from " + table;
    }
    sql += where(old);
  }
  TODBCStatement st(conn.ConnectionObject());
  st.SetQueryTimeout(FCommandTimeout);
  st.Execute(sql, params.empty() ? nullptr : &params);
  Int64 rows = st.RowsAffected();
  st.Close();
  // An update or delete that matched no row raises SRowNotLocated. Inserts are not checked.
  if (oldRecord && rows == 0) DatabaseError(SRowNotLocated, this);
  // Only the first unassigned autoincrement field gets the database's new key, and only for the
  // two DBMS names checked. Any other DBMS, or a failing query, leaves it null.
  if (!oldRecord) {
    // The key the database made for the new row.
    for (Integer i = 0; i < defs.Count(); ++i) {
      if (defs.Items(i)->DataType() != ftAutoInc || !VarIsClear(newRecord->Values[std::size_t(i)])) continue;
      String query;
      if (StartsText("SQLite", info.Dbms)) query = "select last_insert_rowid()";
      else if (StartsText("PostgreSQL", info.Dbms)) query = "select lastval()";
      if (query.empty()) break;
      TODBCStatement key(conn.ConnectionObject());
      try {
        key.Execute(query);
        if (key.Fetch())
          const_cast<TRecordData*>(newRecord)->Values[std::size_t(i)] = ODBCToVariant(ftAutoInc, key.Value(0));
      } catch (EODBCError&) {
      }
      break;
    }
  }
}

// In-memory and batch sets only mark the record. An inserted record that is edited again stays
// inserted, so UpdateBatch inserts it just once.
void TCustomADODataSet::InternalPost(TRecordData& newRecord, const TRecordData* oldRecord) {
  if (FInMemory || FLockType == ltBatchOptimistic) {
    newRecord.Status = oldRecord ? (oldRecord->Status == usInserted ? usInserted : usModified) : usInserted;
    return;
  }
  ApplyRecord(&newRecord, oldRecord);
  // The change has already reached the database, so the record counts as unchanged.
  newRecord.Status = usUnmodified;
}

// In-memory sets have nothing to apply. In a batch, records inserted in the batch just vanish; any
// other deleted record is kept as a copy holding its values from before the edits, so
// UpdateBatch's where clause can find the row.
void TCustomADODataSet::InternalDelete(const TRecordData& record) {
  if (FInMemory) return;
  if (FLockType == ltBatchOptimistic) {
    if (record.Status != usInserted) {
      // Kept until UpdateBatch or CancelBatch, out of the view.
      TRecordData* kept = AddFetchedRecord(record.Original ? *record.Original : record.Values);
      kept->Status = usDeleted;
    }
    return;
  }
  ApplyRecord(nullptr, &record);
}

// Changes are applied in the order of Records(). If one raises, the loop stops and no status is
// reset, including for records already sent.
void TCustomADODataSet::UpdateBatch() {
  CheckBrowseMode();
  for (const auto& r : Records()) {
    switch (r->Status) {
      // A modified record is passed as its own old record; ApplyRecord finds the row by its
      // Original values.
      case usModified: ApplyRecord(r.get(), r.get()); break;
      case usInserted: ApplyRecord(r.get(), nullptr); break;
      case usDeleted: ApplyRecord(nullptr, r.get()); break;
      default: break;
    }
  }
  // Deleted copies are collected first and dropped after the loop, so Records() is not changed
  // while it is being walked.
  std::vector<TRecordData*> deleted;
  for (const auto& r : Records()) {
    if (r->Status == usDeleted) deleted.push_back(r.get());
    r->Status = usUnmodified;
    r->Original.reset();
  }
  for (TRecordData* r : deleted) DropRecord(r);
  Resync();
}

// Restores each record's Original values and marks every record unchanged, so a deleted copy comes
// back as a visible record. Records inserted in the batch are dropped.
void TCustomADODataSet::CancelBatch() {
  CheckBrowseMode();
  std::vector<TRecordData*> inserted;
  for (const auto& r : Records()) {
    if (r->Status == usInserted) inserted.push_back(r.get());
    if (r->Original) {
      std::copy(r->Original->begin(), r->Original->end(), r->Values.begin());
      r->Original.reset();
    }
    r->Status = usUnmodified;
  }
  for (TRecordData* r : inserted) DropRecord(r);
  RangeChanged();
}

// ---- Files ---------------------------------------------------------------------------

void TCustomADODataSet::SaveToStream(TStream& stream, TPersistFormat format) {
  // Only records in View() are saved, so filtered and out-of-range records are left out. Values
  // past the definitions are cut off.
  CheckActive();
  CheckBrowseMode();
  TDataSetImage image;
  for (Integer i = 0; i < FieldDefs().Count(); ++i) {
    TFieldDef* d = FieldDefs().Items(i);
    image.Defs.push_back({d->Name(), d->DataType(), d->Size(), d->Precision(), d->Attributes()});
  }
  const std::size_t width = image.Defs.size();
  for (const TRecordData* r : View())
    image.Rows.emplace_back(r->Values.begin(), r->Values.begin() + std::min(width, r->Values.size()));
  WriteDataSetImage(stream, image, format);
}

void TCustomADODataSet::SaveToFile(const String& fileName, TPersistFormat format) {
  // fmCreate makes the file, or empties an existing one, before anything is written.
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream, format);
}

// The image is read before Close, so an unreadable stream leaves the open data set as it was.
void TCustomADODataSet::LoadFromStream(TStream& stream) {
  TDataSetImage image = ReadDataSetImage(stream);
  Close();
  FieldDefs().Clear();
  for (const auto& d : image.Defs) {
    TFieldDef* def = FieldDefs().Add(d.Name, d.DataType, d.Size, d.Attributes.Contains(faRequired));
    def->SetPrecision(d.Precision);
    def->SetAttributes(d.Attributes);
  }
  // The rows wait here until Open's InternalOpen adds them through its in-memory branch.
  FPendingRows = std::move(image.Rows);
  FInMemory = true;
  FUpdateInfo.reset();
  Open();
}

// An error whose message says the stream is not a data set file is raised again with the file's
// name; every other error passes through unchanged.
void TCustomADODataSet::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  try {
    LoadFromStream(stream);
  } catch (EDatabaseError& e) {
    if (e.Message().find("is not a data set file") != String::npos)
      throw EDatabaseError(Format(SInvalidDataFile, {fileName}));
    throw;
  }
}

// Without field definitions, they are taken from persistent data fields, keeping BCD precision. If
// there are still none, the set cannot be created.
void TCustomADODataSet::CreateDataSet() {
  CheckInactive();
  if (FieldDefs().Count() == 0) {
    for (TField* f : Fields().List())
      if (f->FieldKind() == fkData) {
        TFieldDef* def = FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
        if (auto* bcd = dynamic_cast<TBCDField*>(f)) def->SetPrecision(bcd->Precision());
      }
  }
  if (FieldDefs().Count() == 0) DatabaseError(SNoFieldDefs, this);
  FPendingRows.clear();
  FInMemory = true;
  FUpdateInfo.reset();
  Open();
}

// ---- TADODataSet ------------------------------------------------------------------------

IMPLEMENT_CLASS(TADODataSet) {
  // TADODataSet publishes the command properties and also streams the master source under the name
  // DataSource.
  b.Prop<&TCustomADODataSet::CommandText, &TCustomADODataSet::SetCommandText>("CommandText", TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::CommandTimeout, &TCustomADODataSet::SetCommandTimeout>("CommandTimeout",
                                                                                    TypeInfo_Integer)
      .Default(30);
  b.Prop<&TCustomADODataSet::CommandType, &TCustomADODataSet::SetCommandType>("CommandType",
                                                                              TypeInfo_TCommandType)
      .Default(cmdText);
  b.Prop<&TADODataSet::FDataSetField, &TADODataSet::SetDataSetField>("DataSetField", ClassTypeInfo<TDataSetField>);
  b.Prop<&TCustomADODataSet::MasterSource, &TCustomADODataSet::SetDataSource>("DataSource",
                                                                               ClassTypeInfo<TDataSource>);
  b.Prop<&TCustomADODataSet::EnableBCD, &TCustomADODataSet::SetEnableBCD>("EnableBCD", TypeInfo_Boolean)
      .Default(true);
  // Definitions are written only with StoreDefs on and at least one definition present.
  b.Prop<&TCustomADODataSet::FieldDefsProp, &TCustomADODataSet::SetFieldDefsProp>("FieldDefs",
                                                                                  ClassTypeInfo<TFieldDefs>)
      .StoredBy<&TCustomADODataSet::IsFieldDefsStored>();
  b.Prop<&TCustomADODataSet::IndexName, &TCustomADODataSet::SetIndexName>("IndexName", TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::IndexFieldNames, &TCustomADODataSet::SetIndexFieldNames>("IndexFieldNames",
                                                                                      TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::MasterFields, &TCustomADODataSet::SetMasterFields>("MasterFields",
                                                                                TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::ParamCheck, &TCustomADODataSet::SetParamCheck>("ParamCheck", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomADODataSet::Parameters, &TCustomADODataSet::SetParameters>("Parameters",
                                                                            ClassTypeInfo<TParameters>);
  b.Prop<&TCustomADODataSet::Prepared, &TCustomADODataSet::SetPrepared>("Prepared", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TCustomADODataSet::StoreDefs, &TCustomADODataSet::SetStoreDefs>("StoreDefs", TypeInfo_Boolean)
      .Default(false);
}

// ---- TADOTable ---------------------------------------------------------------------------

IMPLEMENT_CLASS(TADOTable) {
  // TADOTable publishes no CommandText; TableName stands for it.
  b.Prop<&TCustomADODataSet::EnableBCD, &TCustomADODataSet::SetEnableBCD>("EnableBCD", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomADODataSet::IndexFieldNames, &TCustomADODataSet::SetIndexFieldNames>("IndexFieldNames",
                                                                                      TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::IndexName, &TCustomADODataSet::SetIndexName>("IndexName", TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::MasterFields, &TCustomADODataSet::SetMasterFields>("MasterFields",
                                                                                TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::MasterSource, &TCustomADODataSet::SetMasterSource>("MasterSource",
                                                                                ClassTypeInfo<TDataSource>);
  b.Prop<&TADOTable::ReadOnly, &TADOTable::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TADOTable::TableDirect, &TADOTable::SetTableDirect>("TableDirect", TypeInfo_Boolean).Default(false);
  b.Prop<&TADOTable::TableName, &TADOTable::SetTableName>("TableName", TypeInfo_WideString);
}

// Starts as cmdTable, so CommandText holds the table name from the outset.
TADOTable::TADOTable(TComponent* owner) : TCustomADODataSet(owner) { SetCommandType(cmdTable); }

void TADOTable::SetTableName(const WideString& value) { SetCommandText(value); }

// Clearing ReadOnly sets ltOptimistic, even if a batch lock type was set before. SetLockType works
// only while closed.
void TADOTable::SetReadOnly(bool value) { SetLockType(value ? ltReadOnly : ltOptimistic); }

// Parameters are not used, so no markers are bound; the table name goes in as written.
String TADOTable::CommandSQL(std::vector<String>& markers) {
  markers.clear();
  String table = UTF8Encode(TableName());
  if (Trim(table).empty()) DatabaseError(SNoTableName, this);
  return "select * from " + table;
}

// ---- TADOQuery -----------------------------------------------------------------------------

IMPLEMENT_CLASS(TADOQuery) {
  b.Prop<&TCustomADODataSet::CommandTimeout, &TCustomADODataSet::SetCommandTimeout>("CommandTimeout",
                                                                                    TypeInfo_Integer)
      .Default(30);
  b.Prop<&TCustomADODataSet::MasterSource, &TCustomADODataSet::SetDataSource>("DataSource",
                                                                               ClassTypeInfo<TDataSource>);
  b.Prop<&TCustomADODataSet::EnableBCD, &TCustomADODataSet::SetEnableBCD>("EnableBCD", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomADODataSet::ParamCheck, &TCustomADODataSet::SetParamCheck>("ParamCheck", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomADODataSet::Parameters, &TCustomADODataSet::SetParameters>("Parameters",
                                                                            ClassTypeInfo<TParameters>);
  b.Prop<&TCustomADODataSet::Prepared, &TCustomADODataSet::SetPrepared>("Prepared", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TADOQuery::SQL, &TADOQuery::SetSQL>("SQL", ClassTypeInfo<TStrings>);
}

// Every change to the SQL list is passed on to CommandText through SQLChanged.
TADOQuery::TADOQuery(TComponent* owner) : TCustomADODataSet(owner), FSQL(std::make_unique<TStringList>()) {
  FSQL->OnChange.SetMethod(MakeMethod<&TADOQuery::SQLChanged>(this));
}

// The handler is cleared because FSQL outlives this destructor's body, and a change event must not
// reach the query while it is being destroyed.
TADOQuery::~TADOQuery() { FSQL->OnChange.Clear(); }

TStrings* TADOQuery::SQL() const { return FSQL.get(); }

void TADOQuery::SetSQL(TStrings* value) { FSQL->Assign(value); }

// Trailing line breaks are cut, so "select 1\r\n" becomes "select 1", and SetCommandText sees the
// same text as before when only line endings changed.
void TADOQuery::SQLChanged(TObject*) {
  String text = FSQL->Text();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  SetCommandText(UTF8Decode(text));
}

// Checks the SQL list, not CommandText, before running the statement.
Integer TADOQuery::ExecSQL() {
  if (Trim(FSQL->Text()).empty()) DatabaseError(SMissingSQL, this);
  return ExecuteCommand();
}

// ---- TADOStoredProc -------------------------------------------------------------------------

IMPLEMENT_CLASS(TADOStoredProc) {
  b.Prop<&TCustomADODataSet::CommandTimeout, &TCustomADODataSet::SetCommandTimeout>("CommandTimeout",
                                                                                    TypeInfo_Integer)
      .Default(30);
  b.Prop<&TCustomADODataSet::MasterSource, &TCustomADODataSet::SetDataSource>("DataSource",
                                                                               ClassTypeInfo<TDataSource>);
  b.Prop<&TCustomADODataSet::EnableBCD, &TCustomADODataSet::SetEnableBCD>("EnableBCD", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TADOStoredProc::ProcedureName, &TADOStoredProc::SetProcedureName>("ProcedureName", TypeInfo_WideString);
  b.Prop<&TCustomADODataSet::Parameters, &TCustomADODataSet::SetParameters>("Parameters",
                                                                            ClassTypeInfo<TParameters>);
  b.Prop<&TCustomADODataSet::Prepared, &TCustomADODataSet::SetPrepared>("Prepared", TypeInfo_Boolean)
      .Default(false);
}

// Starts as cmdStoredProc, so CommandText holds a procedure name and its parameters come from the
// catalog.
TADOStoredProc::TADOStoredProc(TComponent* owner) : TCustomADODataSet(owner) { SetCommandType(cmdStoredProc); }

void TADOStoredProc::SetProcedureName(const WideString& value) { SetCommandText(value); }

// The changed-row count is dropped here, but ExecuteCommand keeps it for RowsAffected.
void TADOStoredProc::ExecProc() {
  if (ProcedureName().empty()) DatabaseError(SNoProcedureName, this);
  ExecuteCommand();
}

// Checks the name before building the "{call ...}" text in CommandSQLFor.
String TADOStoredProc::CommandSQL(std::vector<String>& markers) {
  if (ProcedureName().empty()) DatabaseError(SNoProcedureName, this);
  return TCustomADODataSet::CommandSQL(markers);
}

// ---- Registration ---------------------------------------------------------------------------

void RegisterADOClasses() {
  // Registers the parameter and definition collections along with the components, so streamed
  // files can name them too.
  RegisterClasses({TADOConnection::StaticClass(), TADOCommand::StaticClass(), TADODataSet::StaticClass(),
                   TADOTable::StaticClass(), TADOQuery::StaticClass(), TADOStoredProc::StaticClass(),
                   TRDSConnection::StaticClass(), TParameters::StaticClass(), TParameter::StaticClass(),
                   TFieldDefs::StaticClass(), TIndexDefs::StaticClass()});
}

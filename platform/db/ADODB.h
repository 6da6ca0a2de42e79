// The SQL components, named and published as the platform's ADO
// components are, on ODBC: TADOConnection (a connection), TADOCommand (a
// command that runs), TCustomADODataSet and its descendants TADODataSet,
// TADOTable, TADOQuery and TADOStoredProc (data sets over a command's
// result), and TRDSConnection (a remote data service that does not exist
// on this system: it keeps its properties and says so when opened).
//
// The data sets fetch all rows of their command into memory (a client
// cursor) and apply each posted or deleted record to the base table of
// the result (or keep the changes for UpdateBatch with ltBatchOptimistic).
// Master-detail: with MasterFields, the detail shows the records whose
// IndexFieldNames (or same-named) fields equal the master's current
// MasterFields; without, the master's fields fill same-named parameters
// and the command runs again.
#pragma once

#include <memory>

#include "platform/db/ADOTypes.h"
#include "platform/db/DataSet.h"
#include "platform/db/Parameters.h"

class TODBCConnection;
class TDataSetField;
class TMasterDataLink;
class TStrings;
class TStringList;
struct TODBCParam;

class TADOConnection : public TCustomConnection {
  DECLARE_CLASS(TADOConnection, TCustomConnection)
 public:
  explicit TADOConnection(TComponent* owner);
  ~TADOConnection() override;

  // Opens with these credentials instead of the ones of the string.
  void Open(const String& userId, const String& password);
  using TCustomConnection::Open;

  const WideString& ConnectionString() const { return FConnectionString; }
  void SetConnectionString(const WideString& value);
  String ConnectionStringUTF8() const;
  // The provider: the string's "Provider=" part, else the property's value.
  WideString Provider() const;
  void SetProvider(const WideString& value);
  const WideString& DefaultDatabase() const { return FDefaultDatabase; }
  void SetDefaultDatabase(const WideString& value) { FDefaultDatabase = value; }
  TXactAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TXactAttributes value) { FAttributes = value; }
  Integer CommandTimeout() const { return FCommandTimeout; }
  void SetCommandTimeout(Integer value) { FCommandTimeout = value; }
  Integer ConnectionTimeout() const { return FConnectionTimeout; }
  void SetConnectionTimeout(Integer value) { FConnectionTimeout = value; }
  TConnectOption ConnectOptions() const { return FConnectOptions; }
  void SetConnectOptions(TConnectOption value) { FConnectOptions = value; }
  TCursorLocation CursorLocation() const { return FCursorLocation; }
  void SetCursorLocation(TCursorLocation value) { FCursorLocation = value; }
  TIsolationLevel IsolationLevel() const { return FIsolationLevel; }
  void SetIsolationLevel(TIsolationLevel value) { FIsolationLevel = value; }
  bool KeepConnection() const { return FKeepConnection; }
  void SetKeepConnection(bool value) { FKeepConnection = value; }
  TConnectMode Mode() const { return FMode; }
  void SetMode(TConnectMode value) { FMode = value; }

  // Runs a statement; answers the rows it changed.
  Integer Execute(const String& commandText, TExecuteOptions options = {});
  Integer Execute(const String& commandText, TParameters* parameters, TExecuteOptions options = {});
  Integer BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const { return FTransLevel > 0; }
  // The catalog: tables (and views), procedures, a table's columns.
  void GetTableNames(TStrings* list, bool systemTables = false);
  void GetProcedureNames(TStrings* list);
  void GetFieldNames(const String& tableName, TStrings* list);
  std::vector<String> TableNames(bool systemTables = false);
  std::vector<String> ProcedureNames();
  std::vector<String> FieldNames(const String& tableName);
  // The driver connection while connected (EADOError otherwise).
  TODBCConnection& ConnectionObject();
  // The DBMS behind the connection ("SQLite", "PostgreSQL" ...).
  String DbmsName();

  TLoginEvent OnLogin;
  TWillConnectEvent OnWillConnect;
  TConnectErrorEvent OnConnectComplete;
  TDisconnectEvent OnDisconnect;
  TBeginTransCompleteEvent OnBeginTransComplete;
  TConnectErrorEvent OnCommitTransComplete;
  TConnectErrorEvent OnRollbackTransComplete;
  TConnectErrorEvent OnInfoMessage;
  TWillExecuteEvent OnWillExecute;
  TExecuteCompleteEvent OnExecuteComplete;

 protected:
  bool GetConnected() const override;
  void DoConnect() override;
  void DoDisconnect() override;

 private:
  bool IsProviderStored() const { return !FProvider.empty(); }
  std::unique_ptr<TODBCConnection> FConnection;
  WideString FConnectionString;
  WideString FProvider;
  WideString FDefaultDatabase;
  TXactAttributes FAttributes;
  Integer FCommandTimeout = 30;
  Integer FConnectionTimeout = 15;
  TConnectOption FConnectOptions = coConnectUnspecified;
  TCursorLocation FCursorLocation = clUseClient;
  TIsolationLevel FIsolationLevel = ilCursorStability;
  bool FKeepConnection = true;
  TConnectMode FMode = cmUnknown;
  Integer FTransLevel = 0;
  String FLoginUser, FLoginPassword;
  bool FHasLogin = false;
};

// Where a command or data set gets its connection: the Connection
// component, else a connection of its own made from ConnectionString.
class TADOConnectionUser {
 public:
  explicit TADOConnectionUser(TComponent* self) : FSelf(self) {}
  ~TADOConnectionUser();
  TADOConnection* Connection() const { return FConnection; }
  const WideString& ConnectionString() const;
  void SetConnectionString(const WideString& value);
  // Opens the connection to use now (EADOError without either).
  TADOConnection& Open(bool loginPrompt = true);
  void SetConnection(TADOConnection* value, TDataSet* client);
  void ConnectionFreed() { FConnection = nullptr; }

 private:
  TComponent* FSelf;
  TADOConnection* FConnection = nullptr;
  std::unique_ptr<TADOConnection> FOwn;
  WideString FConnectionString;
};

class TADOCommand : public TComponent, public IParameterSource {
  DECLARE_CLASS(TADOCommand, TComponent)
 public:
  explicit TADOCommand(TComponent* owner);
  ~TADOCommand() override;

  const WideString& CommandText() const { return FCommandText; }
  void SetCommandText(const WideString& value);
  Integer CommandTimeout() const { return FCommandTimeout; }
  void SetCommandTimeout(Integer value) { FCommandTimeout = value; }
  TCommandType CommandType() const { return FCommandType; }
  void SetCommandType(TCommandType value) { FCommandType = value; }
  TADOConnection* Connection() const { return FUser.Connection(); }
  void SetConnection(TADOConnection* value);
  const WideString& ConnectionString() const { return FUser.ConnectionString(); }
  void SetConnectionString(const WideString& value) { FUser.SetConnectionString(value); }
  TExecuteOptions ExecuteOptions() const { return FExecuteOptions; }
  void SetExecuteOptions(TExecuteOptions value) { FExecuteOptions = value; }
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool value) { FPrepared = value; }
  bool ParamCheck() const { return FParamCheck; }
  void SetParamCheck(bool value) { FParamCheck = value; }
  TParameters* Parameters() const { return FParameters.get(); }
  void SetParameters(TParameters* value);

  // Runs the command; answers the rows it changed. Output parameters get
  // their values.
  Integer Execute();
  void RefreshParameters() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  WideString FCommandText;
  Integer FCommandTimeout = 30;
  TCommandType FCommandType = cmdText;
  TExecuteOptions FExecuteOptions;
  bool FPrepared = false;
  bool FParamCheck = true;
  std::unique_ptr<TParameters> FParameters;
  TADOConnectionUser FUser;
};

class TCustomADODataSet : public TDataSet, public IParameterSource {
  DECLARE_CLASS(TCustomADODataSet, TDataSet)
 public:
  explicit TCustomADODataSet(TComponent* owner);
  ~TCustomADODataSet() override;

  TADOConnection* Connection() const { return FUser.Connection(); }
  void SetConnection(TADOConnection* value);
  const WideString& ConnectionString() const { return FUser.ConnectionString(); }
  void SetConnectionString(const WideString& value);
  const WideString& CommandText() const { return FCommandText; }
  void SetCommandText(const WideString& value);
  TCommandType CommandType() const { return FCommandType; }
  void SetCommandType(TCommandType value);
  Integer CommandTimeout() const { return FCommandTimeout; }
  void SetCommandTimeout(Integer value) { FCommandTimeout = value; }
  Integer CacheSize() const { return FCacheSize; }
  void SetCacheSize(Integer value) { FCacheSize = value < 1 ? 1 : value; }
  TCursorLocation CursorLocation() const { return FCursorLocation; }
  void SetCursorLocation(TCursorLocation value) { FCursorLocation = value; }
  TCursorType CursorType() const { return FCursorType; }
  void SetCursorType(TCursorType value) { FCursorType = value; }
  TADOLockType LockType() const { return FLockType; }
  void SetLockType(TADOLockType value);
  TMarshalOption MarshalOptions() const { return FMarshalOptions; }
  void SetMarshalOptions(TMarshalOption value) { FMarshalOptions = value; }
  Integer MaxRecords() const { return FMaxRecords; }
  void SetMaxRecords(Integer value) { FMaxRecords = value; }
  TExecuteOptions ExecuteOptions() const { return FExecuteOptions; }
  void SetExecuteOptions(TExecuteOptions value) { FExecuteOptions = value; }
  bool EnableBCD() const { return FEnableBCD; }
  void SetEnableBCD(bool value) { FEnableBCD = value; }
  bool Prepared() const { return FPrepared; }
  void SetPrepared(bool value) { FPrepared = value; }
  bool ParamCheck() const { return FParamCheck; }
  void SetParamCheck(bool value) { FParamCheck = value; }
  TParameters* Parameters() const { return FParameters.get(); }
  void SetParameters(TParameters* value);
  bool StoreDefs() const { return FStoreDefs; }
  void SetStoreDefs(bool value) { FStoreDefs = value; }
  TFieldDefs* FieldDefsProp() { return &FieldDefs(); }
  void SetFieldDefsProp(TFieldDefs* value) { SetFieldDefs(value); }

  // Order of the view: "Name;City DESC".
  const WideString& IndexFieldNames() const { return FIndexFieldNames; }
  void SetIndexFieldNames(const WideString& value);
  const WideString& IndexName() const { return FIndexName; }
  void SetIndexName(const WideString& value);
  TIndexDefs& IndexDefs() { return *FIndexDefs; }
  void SetIndexDefs(TIndexDefs* value) { FIndexDefs->Assign(value); }
  void GetIndexNames(TStrings* list);
  void UpdateIndexDefs() override;
  // Master-detail (see the header comment).
  const WideString& MasterFields() const { return FMasterFields; }
  void SetMasterFields(const WideString& value);
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* value);
  TDataSource* DataSource() const override { return MasterSource(); }
  void SetDataSource(TDataSource* value) { SetMasterSource(value); }

  // Runs the command again.
  void Requery();
  bool CanModify() const override;
  // Applies the changes kept by a batch-optimistic data set, or drops them.
  void UpdateBatch();
  void CancelBatch();
  // Saves the records (those that pass the filter) and their structure in
  // a file of ours; loads such a file as an open data set that keeps its
  // records in memory.
  void SaveToFile(const String& fileName, TPersistFormat format = pfADTG);
  void LoadFromFile(const String& fileName);
  void SaveToStream(TStream& stream, TPersistFormat format = pfADTG);
  void LoadFromStream(TStream& stream);
  // An empty data set in memory with the field definitions (or the
  // persistent fields' structure).
  void CreateDataSet();
  // True while the records are only in memory (loaded or created).
  bool InMemory() const { return FInMemory; }
  // The number of rows the last command changed (queries that change data).
  Integer RowsAffected() const { return FRowsAffected; }
  void RefreshParameters() override;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Loaded() override;

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalInitFieldDefs() override;
  void InternalPost(TRecordData& newRecord, const TRecordData* oldRecord) override;
  void InternalDelete(const TRecordData& record) override;
  void InternalRefresh() override;
  bool RecordInRange(const TRecordData& record) const override;
  void Notification(TComponent* component, TOperation operation) override;
  // The SQL text of the command, with '?' for each parameter marker.
  virtual String CommandSQL(std::vector<String>& markers);
  // Runs the command (for ExecSQL and ExecProc).
  Integer ExecuteCommand();
  void MasterChanged(TObject* sender);
  void MasterDisabled(TObject* sender);

 public:
  // Stored specifiers of the definitions (written with StoreDefs).
  bool IsFieldDefsStored() const { return FStoreDefs && FieldDefs().Count() > 0; }
  bool IsIndexDefsStored() const { return FStoreDefs && FIndexDefs->Count() > 0; }

 private:
  struct TUpdateInfo;
  void FetchInto(std::vector<TODBCParam>& params, const String& sql, bool describeOnly);
  std::vector<TODBCParam> BindParameters(const std::vector<String>& markers);
  void ReadOutputParameters(const std::vector<String>& markers, const std::vector<TODBCParam>& params);
  void ApplyRecord(const TRecordData* newRecord, const TRecordData* oldRecord);
  TUpdateInfo& UpdateInfo();
  String QuoteName(const String& name) const;
  String TableNameForUpdates() const;

  TADOConnectionUser FUser;
  WideString FCommandText;
  TCommandType FCommandType = cmdText;
  Integer FCommandTimeout = 30;
  Integer FCacheSize = 1;
  TCursorLocation FCursorLocation = clUseClient;
  TCursorType FCursorType = ctKeyset;
  TADOLockType FLockType = ltOptimistic;
  TMarshalOption FMarshalOptions = moMarshalAll;
  Integer FMaxRecords = 0;
  TExecuteOptions FExecuteOptions;
  bool FEnableBCD = true;
  bool FPrepared = false;
  bool FParamCheck = true;
  bool FStoreDefs = false;
  std::unique_ptr<TParameters> FParameters;
  std::unique_ptr<TIndexDefs> FIndexDefs;
  WideString FIndexFieldNames;
  WideString FIndexName;
  WideString FMasterFields;
  std::unique_ptr<TMasterDataLink> FMasterLink;
  bool FInMemory = false;
  // Records loaded from a file or stream, added when the data set opens.
  std::vector<std::vector<TVariant>> FPendingRows;
  std::unique_ptr<TUpdateInfo> FUpdateInfo;
  Integer FRowsAffected = 0;
  // The master's values the detail range shows (slots of the detail fields).
  std::vector<Integer> FRangeSlots;
  std::vector<TVariant> FRangeValues;
  bool FRangeActive = false;
};

class TADODataSet : public TCustomADODataSet {
  DECLARE_CLASS(TADODataSet, TCustomADODataSet)
 public:
  explicit TADODataSet(TComponent* owner) : TCustomADODataSet(owner) {}
  TDataSetField* DataSetField() const { return FDataSetField; }
  void SetDataSetField(TDataSetField* value) { FDataSetField = value; }

 private:
  TDataSetField* FDataSetField = nullptr;
};

class TADOTable : public TCustomADODataSet {
  DECLARE_CLASS(TADOTable, TCustomADODataSet)
 public:
  explicit TADOTable(TComponent* owner);
  WideString TableName() const { return CommandText(); }
  void SetTableName(const WideString& value);
  bool TableDirect() const { return CommandType() == cmdTableDirect; }
  void SetTableDirect(bool value) { SetCommandType(value ? cmdTableDirect : cmdTable); }
  bool ReadOnly() const { return LockType() == ltReadOnly; }
  void SetReadOnly(bool value);

 protected:
  String CommandSQL(std::vector<String>& markers) override;
};

class TADOQuery : public TCustomADODataSet {
  DECLARE_CLASS(TADOQuery, TCustomADODataSet)
 public:
  explicit TADOQuery(TComponent* owner);
  ~TADOQuery() override;
  TStrings* SQL() const;
  void SetSQL(TStrings* value);
  // Runs a statement that returns no rows; answers the rows it changed.
  Integer ExecSQL();

 private:
  void SQLChanged(TObject* sender);
  std::unique_ptr<TStringList> FSQL;
};

class TADOStoredProc : public TCustomADODataSet {
  DECLARE_CLASS(TADOStoredProc, TCustomADODataSet)
 public:
  explicit TADOStoredProc(TComponent* owner);
  WideString ProcedureName() const { return CommandText(); }
  void SetProcedureName(const WideString& value);
  void ExecProc();

 protected:
  String CommandSQL(std::vector<String>& markers) override;
};

// A connection to a remote data service; no such service exists here, so
// opening it raises EADOError naming the computer asked for.
class TRDSConnection : public TCustomConnection {
  DECLARE_CLASS(TRDSConnection, TCustomConnection)
 public:
  explicit TRDSConnection(TComponent* owner);
  const WideString& ComputerName() const { return FComputerName; }
  void SetComputerName(const WideString& value) { FComputerName = value; }
  const WideString& ServerName() const { return FServerName; }
  void SetServerName(const WideString& value) { FServerName = value; }
  Integer InternetTimeout() const { return FInternetTimeout; }
  void SetInternetTimeout(Integer value) { FInternetTimeout = value; }
  TLoginEvent OnLogin;

 protected:
  bool GetConnected() const override { return false; }
  void DoConnect() override;
  void DoDisconnect() override {}

 private:
  bool IsServerNameStored() const { return FServerName != u"RDSServer.DataFactory"; }
  WideString FComputerName;
  WideString FServerName = u"RDSServer.DataFactory";
  Integer FInternetTimeout = 0;
};

// Registers the SQL components for streaming by name.
void RegisterADOClasses();

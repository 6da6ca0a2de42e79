// TADOConnection, TRDSConnection and the connection users (commands and
// data sets that bring their own connection string).
#include <algorithm>

#include "platform/db/ADODB.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/ODBCConvert.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {

// ODBC isolation bits for the platform's levels (0: the driver's default).
Integer IsolationBits(TIsolationLevel level) {
  // Maps the levels onto the ODBC isolation bit values. Chaos and browse share read uncommitted,
  // cursor stability shares read committed, and isolated shares serializable; any other level
  // yields 0.
  switch (level) {
    case ilChaos:
    case ilReadUncommitted:
    case ilBrowse: return 1;
    case ilCursorStability:
    case ilReadCommitted: return 2;
    case ilRepeatableRead: return 4;
    case ilSerializable:
    case ilIsolated: return 8;
    default: return 0;
  }
}

// Reads the statement to its end and keeps the given column's non-null values once each, in
// first-seen order. Duplicates are found by a linear search, so the cost grows with the square of
// the number of distinct names.
std::vector<String> CatalogColumn(TODBCStatement& st, Integer column) {
  std::vector<String> names;
  while (st.Fetch()) {
    TODBCValue v = st.Value(column);
    if (!v.IsNull() && std::find(names.begin(), names.end(), v.S) == names.end()) names.push_back(v.S);
  }
  return names;
}

// Replaces the list's contents between BeginUpdate and EndUpdate, so the change arrives as one
// update.
void FillList(TStrings* list, const std::vector<String>& names) {
  list->BeginUpdate();
  list->Clear();
  for (const String& n : names) list->Add(n);
  list->EndUpdate();
}

}  // namespace

// ---- TADOConnection -----------------------------------------------------------------

IMPLEMENT_CLASS(TADOConnection) {
  // Connected and LoginPrompt use TCustomConnection's accessors; the other settings read their
  // fields directly and write through this class's setters.
  b.Prop<&TADOConnection::FAttributes, &TADOConnection::SetAttributes>("Attributes", TypeInfo_TXactAttributes)
      .Default(TXactAttributes{});
  b.Prop<&TADOConnection::FCommandTimeout, &TADOConnection::SetCommandTimeout>("CommandTimeout", TypeInfo_Integer)
      .Default(30);
  b.Prop<&TCustomConnection::Connected, &TCustomConnection::SetConnected>("Connected", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TADOConnection::FConnectionString, &TADOConnection::SetConnectionString>("ConnectionString",
                                                                                   TypeInfo_WideString);
  b.Prop<&TADOConnection::FConnectionTimeout, &TADOConnection::SetConnectionTimeout>("ConnectionTimeout",
                                                                                     TypeInfo_Integer)
      .Default(15);
  b.Prop<&TADOConnection::FConnectOptions, &TADOConnection::SetConnectOptions>("ConnectOptions",
                                                                               TypeInfo_TConnectOption)
      .Default(coConnectUnspecified);
  b.Prop<&TADOConnection::FCursorLocation, &TADOConnection::SetCursorLocation>("CursorLocation",
                                                                               TypeInfo_TCursorLocation)
      .Default(clUseClient);
  b.Prop<&TADOConnection::FDefaultDatabase, &TADOConnection::SetDefaultDatabase>("DefaultDatabase",
                                                                                 TypeInfo_WideString);
  b.Prop<&TADOConnection::FIsolationLevel, &TADOConnection::SetIsolationLevel>("IsolationLevel",
                                                                               TypeInfo_TIsolationLevel)
      .Default(ilCursorStability);
  b.Prop<&TADOConnection::FKeepConnection, &TADOConnection::SetKeepConnection>("KeepConnection", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TCustomConnection::LoginPrompt, &TCustomConnection::SetLoginPrompt>("LoginPrompt", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TADOConnection::FMode, &TADOConnection::SetMode>("Mode", TypeInfo_TConnectMode).Default(cmUnknown);
  // Provider() prefers the connection string's value, and the property is stored only when
  // IsProviderStored agrees.
  b.Prop<&TADOConnection::Provider, &TADOConnection::SetProvider>("Provider", TypeInfo_WideString)
      .StoredBy<&TADOConnection::IsProviderStored>();
  b.Prop<&TCustomConnection::AfterConnect, &TCustomConnection::AfterConnect>("AfterConnect", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::BeforeConnect, &TCustomConnection::BeforeConnect>("BeforeConnect",
                                                                               TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::AfterDisconnect, &TCustomConnection::AfterDisconnect>("AfterDisconnect",
                                                                                   TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::BeforeDisconnect, &TCustomConnection::BeforeDisconnect>("BeforeDisconnect",
                                                                                     TypeInfo_TNotifyEvent);
  b.Prop<&TADOConnection::OnDisconnect, &TADOConnection::OnDisconnect>("OnDisconnect", TypeInfo_TDisconnectEvent);
  b.Prop<&TADOConnection::OnInfoMessage, &TADOConnection::OnInfoMessage>("OnInfoMessage",
                                                                         TypeInfo_TConnectErrorEvent);
  b.Prop<&TADOConnection::OnBeginTransComplete, &TADOConnection::OnBeginTransComplete>(
      "OnBeginTransComplete", TypeInfo_TBeginTransCompleteEvent);
  b.Prop<&TADOConnection::OnCommitTransComplete, &TADOConnection::OnCommitTransComplete>(
      "OnCommitTransComplete", TypeInfo_TConnectErrorEvent);
  b.Prop<&TADOConnection::OnRollbackTransComplete, &TADOConnection::OnRollbackTransComplete>(
      "OnRollbackTransComplete", TypeInfo_TConnectErrorEvent);
  b.Prop<&TADOConnection::OnConnectComplete, &TADOConnection::OnConnectComplete>("OnConnectComplete",
                                                                                 TypeInfo_TConnectErrorEvent);
  b.Prop<&TADOConnection::OnWillConnect, &TADOConnection::OnWillConnect>("OnWillConnect",
                                                                         TypeInfo_TWillConnectEvent);
  b.Prop<&TADOConnection::OnExecuteComplete, &TADOConnection::OnExecuteComplete>("OnExecuteComplete",
                                                                                 TypeInfo_TExecuteCompleteEvent);
  b.Prop<&TADOConnection::OnWillExecute, &TADOConnection::OnWillExecute>("OnWillExecute",
                                                                         TypeInfo_TWillExecuteEvent);
  b.Prop<&TADOConnection::OnLogin, &TADOConnection::OnLogin>("OnLogin", TypeInfo_TLoginEvent);
}

// The connection owns one ODBC connection object for its whole life; opening and closing reuse it.
TADOConnection::TADOConnection(TComponent* owner)
    : TCustomConnection(owner), FConnection(std::make_unique<TODBCConnection>()) {}

// Destroying is signalled first; the close then swallows every exception, because a destructor
// must not throw.
TADOConnection::~TADOConnection() {
  Destroying();
  try {
    Close();
  } catch (...) {
  }
}

// The connected state is the ODBC object's own, not a flag kept here.
bool TADOConnection::GetConnected() const { return FConnection->Connected(); }

String TADOConnection::ConnectionStringUTF8() const { return UTF8Encode(FConnectionString); }

// The same text does nothing. A new text closes an open connection first, so the next Open uses
// the new text.
void TADOConnection::SetConnectionString(const WideString& value) {
  if (value == FConnectionString) return;
  if (Connected()) Close();
  FConnectionString = value;
}

// A non-empty Provider key in the connection string wins; FProvider is used only when the string
// has none.
WideString TADOConnection::Provider() const {
  String p = ConnectionValue(ParseConnectionString(ConnectionStringUTF8()), "Provider");
  return p.empty() ? FProvider : UTF8Decode(p);
}

// FProvider is always stored. The string is rebuilt with the new value only when it already has a
// non-empty Provider key; otherwise it stays as it is and Provider() answers from FProvider.
void TADOConnection::SetProvider(const WideString& value) {
  FProvider = value;
  std::vector<TConnectionPart> parts = ParseConnectionString(ConnectionStringUTF8());
  if (!ConnectionValue(parts, "Provider").empty()) {
    SetConnectionValue(parts, "Provider", UTF8Encode(value));
    FConnectionString = UTF8Decode(BuildConnectionString(parts));
  }
}

// Hands an explicit login to DoConnect through FHasLogin and the two fields. The flag is cleared
// on success and on failure, so a later plain Open goes back to the string's values or the prompt.
void TADOConnection::Open(const String& userId, const String& password) {
  FLoginUser = userId;
  FLoginPassword = password;
  FHasLogin = true;
  try {
    Open();
  } catch (...) {
    FHasLogin = false;
    throw;
  }
  FHasLogin = false;
}

// Resolves the credentials and prompts if needed. It then lets OnWillConnect edit the string and
// credentials, opens the ODBC connection, and applies the default database and read-only mode.
// OnConnectComplete fires once for either outcome, with the error on failure.
void TADOConnection::DoConnect() {
  String text = ConnectionStringUTF8();
  std::vector<TConnectionPart> parts = ParseConnectionString(text);
  String user = FHasLogin ? FLoginUser : ConnectionValue(parts, "User ID");
  String password = FHasLogin ? FLoginPassword : ConnectionValue(parts, "Password");
  // The prompt runs only with LoginPrompt set and no explicit login: OnLogin if assigned,
  // otherwise the global dialog. With neither, the string's own values are used.
  if (LoginPrompt() && !FHasLogin) {
    if (OnLogin.IsCallable()) {
      OnLogin(this, UTF8Decode(user), UTF8Decode(password));
    } else if (LoginDialogProc()) {
      String database = UTF8Encode(FDefaultDatabase);
      // The dialog's database name is DefaultDatabase, otherwise the first non-empty value of
      // these keys in this order.
      for (const char* key : {"Database", "Data Source", "DSN", "File Name"})
        if (database.empty()) database = ConnectionValue(parts, key);
      // A refused dialog raises SLoginError naming that database.
      if (!LoginDialogProc()(database, user, password)) DatabaseErrorFmt(SLoginError, database, this);
    }
  }
  TEventStatus status = esOK;
  // OnWillConnect works on copies. Its edits replace the text and credentials used below, and
  // esCancel aborts with EADOError before anything is opened.
  if (OnWillConnect.IsCallable()) {
    WideString cs = FConnectionString, u = UTF8Decode(user), p = UTF8Decode(password);
    TConnectOption options = FConnectOptions;
    OnWillConnect(this, cs, u, p, options, status);
    if (status == esCancel) throw EADOError("Operation cancelled");
    text = UTF8Encode(cs);
    user = UTF8Encode(u);
    password = UTF8Encode(p);
  }
  try {
    // Opens with the text merged with the chosen user and password, within ConnectionTimeout.
    FConnection->Open(ResolveConnectionString(text, user, password), FConnectionTimeout);
    if (!FDefaultDatabase.empty()) FConnection->SetCurrentCatalog(UTF8Encode(FDefaultDatabase));
    if (FMode == cmRead) FConnection->SetReadOnly(true);
  } catch (EDatabaseError& e) {
    FConnection->Close();
    status = esErrorsOccured;
    OnConnectComplete(this, &e, status);
    throw;
  }
  // Reset because OnWillConnect may have left a status other than esOK.
  status = esOK;
  OnConnectComplete(this, nullptr, status);
}

// OnDisconnect fires while the connection is still open; the transaction level then drops to 0
// before the close.
void TADOConnection::DoDisconnect() {
  TEventStatus status = esOK;
  OnDisconnect(this, status);
  FTransLevel = 0;
  FConnection->Close();
}

// Gives direct access only while open; a closed connection raises an error naming the component.
TODBCConnection& TADOConnection::ConnectionObject() {
  if (!FConnection->Connected()) throw EADOError(Name() + ": Connection is closed");
  return *FConnection;
}

String TADOConnection::DbmsName() { return ConnectionObject().DbmsName(); }

Integer TADOConnection::Execute(const String& commandText, TExecuteOptions options) {
  return Execute(commandText, nullptr, options);
}

// Opens on demand. OnWillExecute may rewrite the text or cancel, and only its text change is used
// afterwards. Marker names are read before ParseSQL rewrites the SQL, and one ODBC parameter is
// built per marker in order, so a name used twice is bound twice.
Integer TADOConnection::Execute(const String& commandText, TParameters* parameters, TExecuteOptions options) {
  if (!Connected()) Open();
  WideString text = UTF8Decode(commandText);
  TCursorType cursor = ctUnspecified;
  TADOLockType lock = ltUnspecified;
  TCommandType type = cmdText;
  TEventStatus status = esOK;
  OnWillExecute(this, text, cursor, lock, type, options, status, nullptr, nullptr);
  if (status == esCancel) throw EADOError("Operation cancelled");
  String sql = UTF8Encode(text);
  std::vector<TODBCParam> params;
  std::vector<String> markers;
  if (parameters) {
    markers = TParameters::MarkerNames(sql);
    sql = parameters->ParseSQL(sql, false);
    for (const String& m : markers) {
      TParameter* p = parameters->ParamByName(m);
      TODBCParam op;
      op.Value = VariantToODBC(p->DataType(), p->Value());
      op.SqlType = SqlTypeOf(p->DataType());
      params.push_back(std::move(op));
    }
  }
  // The statement is local and goes out of scope on every path. On EDatabaseError,
  // OnExecuteComplete gets 0 rows and the error before it is rethrown.
  TODBCStatement st(*FConnection);
  st.SetQueryTimeout(FCommandTimeout);
  Integer rows = 0;
  try {
    st.Execute(sql, params.empty() ? nullptr : &params);
    // A negative count, which ODBC reports when the row count is not available, is returned as 0.
    rows = static_cast<Integer>(std::max<Int64>(0, st.RowsAffected()));
    st.Close();
  } catch (EDatabaseError& e) {
    status = esErrorsOccured;
    OnExecuteComplete(this, 0, &e, status, nullptr, nullptr);
    throw;
  }
  OnExecuteComplete(this, rows, nullptr, status, nullptr, nullptr);
  return rows;
}

// Transactions nest as a counter: only the outermost call sets the isolation and turns auto-commit
// off. Each call fires OnBeginTransComplete with the new level; three calls return 1, 2 and 3.
Integer TADOConnection::BeginTrans() {
  if (!Connected()) Open();
  if (FTransLevel == 0) {
    try {
      FConnection->SetIsolation(IsolationBits(FIsolationLevel));
    } catch (EODBCError&) {
      // The driver keeps its own isolation.
    }
    FConnection->SetAutoCommit(false);
  }
  ++FTransLevel;
  TEventStatus status = esOK;
  OnBeginTransComplete(this, FTransLevel, nullptr, status);
  return FTransLevel;
}

// The check comes before the decrement, so the level never goes below 0. An inner commit only
// decrements; after two BeginTrans calls, the second CommitTrans commits and restores auto-commit.
void TADOConnection::CommitTrans() {
  TEventStatus status = esOK;
  if (FTransLevel == 0) throw EADOError("No transaction is active");
  if (--FTransLevel == 0) {
    FConnection->Commit();
    FConnection->SetAutoCommit(true);
  }
  OnCommitTransComplete(this, nullptr, status);
}

// A rollback at any depth rolls back all of the work and sets the level to 0, so outer CommitTrans
// calls that were meant to match it then raise.
void TADOConnection::RollbackTrans() {
  TEventStatus status = esOK;
  if (FTransLevel == 0) throw EADOError("No transaction is active");
  FTransLevel = 0;
  FConnection->Rollback();
  FConnection->SetAutoCommit(true);
  OnRollbackTransComplete(this, nullptr, status);
}

// Opens on demand, lists tables and views, plus system tables when asked, and returns them sorted
// ignoring case.
std::vector<String> TADOConnection::TableNames(bool systemTables) {
  if (!Connected()) Open();
  TODBCStatement st(*FConnection);
  st.Tables(String(), String(), systemTables ? "TABLE,VIEW,SYSTEM TABLE" : "TABLE,VIEW");
  // Result columns are numbered from 0 here; 2 is the table name in the ODBC tables catalog.
  std::vector<String> names = CatalogColumn(st, 2);
  // SQLite keeps its own tables under the reserved "sqlite_" prefix and
  // reports them as tables; they are system tables to the user.
  if (!systemTables && StartsText("SQLite", FConnection->DbmsName()))
    names.erase(std::remove_if(names.begin(), names.end(), [](const String& n) { return StartsText("sqlite_", n); }),
                names.end());
  std::sort(names.begin(), names.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

// Empty when the driver reports no procedure support or the catalog call fails. Otherwise the
// names are distinct and in catalog order, not sorted.
std::vector<String> TADOConnection::ProcedureNames() {
  if (!Connected()) Open();
  if (!FConnection->SupportsProcedures()) return {};
  TODBCStatement st(*FConnection);
  try {
    st.Procedures(String(), String());
  } catch (EODBCError&) {
    return {};  // a driver without a procedure catalog
  }
  std::vector<String> names;
  while (st.Fetch()) {
    TODBCValue schema = st.Value(1);
    TODBCValue name = st.Value(2);
    if (name.IsNull()) continue;
    // The server's own catalogs are not the user's procedures.
    if (!schema.IsNull() && (schema.S == "pg_catalog" || schema.S == "information_schema")) continue;
    if (std::find(names.begin(), names.end(), name.S) == names.end()) names.push_back(name.S);
  }
  return names;
}

// Column 3, counted from 0, is the column name in the ODBC columns catalog; the names stay in the
// driver's order, without sorting.
std::vector<String> TADOConnection::FieldNames(const String& tableName) {
  if (!Connected()) Open();
  TODBCStatement st(*FConnection);
  st.ColumnsOf(String(), tableName);
  return CatalogColumn(st, 3);
}

// The list forms wrap the vector forms; the list is cleared even when the result is empty.
void TADOConnection::GetTableNames(TStrings* list, bool systemTables) { FillList(list, TableNames(systemTables)); }
void TADOConnection::GetProcedureNames(TStrings* list) { FillList(list, ProcedureNames()); }
void TADOConnection::GetFieldNames(const String& tableName, TStrings* list) {
  FillList(list, FieldNames(tableName));
}

// ---- TADOConnectionUser -------------------------------------------------------------

TADOConnectionUser::~TADOConnectionUser() = default;

const WideString& TADOConnectionUser::ConnectionString() const {
  return FConnectionString;
}

// A private connection, once created, also gets the new text and closes first if it is open.
void TADOConnectionUser::SetConnectionString(const WideString& value) {
  FConnectionString = value;
  if (FOwn) FOwn->SetConnectionString(value);
}

// Moves the data set, when given, from the old connection's clients to the new one's, and moves
// the free notification the same way.
void TADOConnectionUser::SetConnection(TADOConnection* value, TDataSet* client) {
  if (value == FConnection) return;
  if (FConnection) {
    if (client) FConnection->UnRegisterClient(client);
    FSelf->RemoveFreeNotification(FConnection);
  }
  FConnection = value;
  if (value) {
    if (client) value->RegisterClient(client);
    FSelf->FreeNotification(value);
  }
}

// An assigned connection wins and is opened if needed. Otherwise a connection string is required,
// and a private connection is made once, without a login prompt, and opened on demand.
TADOConnection& TADOConnectionUser::Open(bool loginPrompt) {
  if (FConnection) {
    if (!FConnection->Connected()) FConnection->Open();
    return *FConnection;
  }
  if (FConnectionString.empty()) DatabaseError(SMissingConnection, FSelf);
  if (!FOwn) {
    FOwn = std::make_unique<TADOConnection>(nullptr);
    FOwn->SetLoginPrompt(false);
    FOwn->SetConnectionString(FConnectionString);
  }
  (void)loginPrompt;
  if (!FOwn->Connected()) FOwn->Open();
  return *FOwn;
}

// ---- TRDSConnection ---------------------------------------------------------------

IMPLEMENT_CLASS(TRDSConnection) {
  b.Prop<&TRDSConnection::FComputerName, &TRDSConnection::SetComputerName>("ComputerName", TypeInfo_WideString);
  b.Prop<&TCustomConnection::Connected, &TCustomConnection::SetConnected>("Connected", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TRDSConnection::FInternetTimeout, &TRDSConnection::SetInternetTimeout>("InternetTimeout",
                                                                                 TypeInfo_Integer)
      .Default(0);
  b.Prop<&TCustomConnection::LoginPrompt, &TCustomConnection::SetLoginPrompt>("LoginPrompt", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&TRDSConnection::FServerName, &TRDSConnection::SetServerName>("ServerName", TypeInfo_WideString)
      .StoredBy<&TRDSConnection::IsServerNameStored>();
  b.Prop<&TCustomConnection::AfterConnect, &TCustomConnection::AfterConnect>("AfterConnect", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::AfterDisconnect, &TCustomConnection::AfterDisconnect>("AfterDisconnect",
                                                                                   TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::BeforeConnect, &TCustomConnection::BeforeConnect>("BeforeConnect",
                                                                               TypeInfo_TNotifyEvent);
  b.Prop<&TCustomConnection::BeforeDisconnect, &TCustomConnection::BeforeDisconnect>("BeforeDisconnect",
                                                                                     TypeInfo_TNotifyEvent);
  b.Prop<&TRDSConnection::OnLogin, &TRDSConnection::OnLogin>("OnLogin", TypeInfo_TLoginEvent);
}

TRDSConnection::TRDSConnection(TComponent* owner) : TCustomConnection(owner) {}

// Always raises, naming the server and the computer ("this computer" when none is set), so
// DoConnect never completes for TRDSConnection.
void TRDSConnection::DoConnect() {
  String where = FComputerName.empty() ? String("this computer") : UTF8Encode(FComputerName);
  throw EADOError(Format(SRDSNotAvailable, {UTF8Encode(FServerName) + " on " + where}));
}

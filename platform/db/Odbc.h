// A small C++ wrapper over the ODBC call level interface (unixODBC): the
// environment with its list of installed drivers, connections, and
// statements with bound parameters, result columns and the catalog
// functions. Only Odbc.cpp includes the ODBC headers. Text crosses the
// interface as UTF-16 (the wide entry points), so any driver sees and
// returns Unicode; callers see UTF-8 Strings.
//
// Values are passed in and out as TODBCValue, a plain tagged value that
// knows nothing of the data-set layer; parameter values are always bound,
// never pasted into SQL text.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DBErrors.h"
#include "platform/rtl/Types.h"

// One value that goes to or comes from a driver.
struct TODBCValue {
  enum TKind : Byte {
    vkNull,
    vkInteger,   // I
    vkFloat,     // F
    vkBoolean,   // I (0/1)
    vkText,      // S (UTF-8)
    vkBytes,     // S (raw bytes)
    vkDate,      // F (TDateTime, whole days)
    vkTime,      // F (TDateTime, fraction only)
    vkDateTime,  // F (TDateTime)
    vkNumeric,   // S (exact decimal text: "-123.4500")
  };
  TKind Kind = vkNull;
  Int64 I = 0;
  double F = 0;
  String S;

  static TODBCValue Null() { return {}; }
  static TODBCValue Integer(Int64 v) { return {vkInteger, v, 0, {}}; }
  static TODBCValue Float(double v) { return {vkFloat, 0, v, {}}; }
  static TODBCValue Boolean(bool v) { return {vkBoolean, v ? 1 : 0, 0, {}}; }
  static TODBCValue Text(String v) { return {vkText, 0, 0, std::move(v)}; }
  static TODBCValue Bytes(String v) { return {vkBytes, 0, 0, std::move(v)}; }
  static TODBCValue Date(double v) { return {vkDate, 0, v, {}}; }
  static TODBCValue Time(double v) { return {vkTime, 0, v, {}}; }
  static TODBCValue DateTime(double v) { return {vkDateTime, 0, v, {}}; }
  static TODBCValue Numeric(String v) { return {vkNumeric, 0, 0, std::move(v)}; }
  bool IsNull() const { return Kind == vkNull; }
};

// The SQL data types of the ODBC standard that the layer maps onto
// field types (the values are the standard ODBC codes).
enum TODBCSqlType : SmallInt {
  sqlUnknown = 0,
  sqlChar = 1,
  sqlNumeric = 2,
  sqlDecimal = 3,
  sqlInteger = 4,
  sqlSmallint = 5,
  sqlFloat = 6,
  sqlReal = 7,
  sqlDouble = 8,
  sqlVarchar = 12,
  sqlDate = 91,
  sqlTime = 92,
  sqlTimestamp = 93,
  sqlLongVarchar = -1,
  sqlBinary = -2,
  sqlVarBinary = -3,
  sqlLongVarBinary = -4,
  sqlBigint = -5,
  sqlTinyint = -6,
  sqlBit = -7,
  sqlWChar = -8,
  sqlWVarchar = -9,
  sqlWLongVarchar = -10,
  sqlGuid = -11,
};

// A column of a result set as the driver describes it.
struct TODBCColumn {
  String Name;
  SmallInt SqlType = sqlUnknown;
  UInt64 Size = 0;        // characters, digits or bytes
  SmallInt Decimals = 0;  // digits after the point
  bool Nullable = true;
  bool AutoIncrement = false;
  bool ReadOnly = false;
  String TypeName;    // the driver's name for the type ("varchar", "int8" ...)
  String BaseTable;   // where the column comes from, when the driver knows
  String BaseColumn;
};

enum TODBCParamDirection : Byte { odInput, odOutput, odInputOutput, odReturnValue };

// A parameter to bind: its value, its direction and, when known, its SQL
// type, size and scale (0 = derived from the value).
struct TODBCParam {
  TODBCValue Value;
  TODBCParamDirection Direction = odInput;
  SmallInt SqlType = sqlUnknown;
  UInt64 Size = 0;
  SmallInt Decimals = 0;
};

// An installed driver: its name (what "Provider=" names) and attributes.
struct TODBCDriverInfo {
  String Name;
  std::vector<String> Attributes;  // "Driver=/usr/lib/...so" ...
};

// The process-wide ODBC environment (version 3 behaviour).
class TODBCEnvironment {
 public:
  static TODBCEnvironment& Instance();
  void* Handle() const { return FHandle; }
  // The drivers the driver manager knows, in its order.
  std::vector<TODBCDriverInfo> Drivers() const;
  // The data source names (user and system).
  std::vector<String> DataSources() const;

 private:
  TODBCEnvironment();
  ~TODBCEnvironment();
  void* FHandle = nullptr;
};

class TODBCConnection {
 public:
  TODBCConnection();
  ~TODBCConnection();
  TODBCConnection(const TODBCConnection&) = delete;
  TODBCConnection& operator=(const TODBCConnection&) = delete;

  // Connects without any prompt; loginTimeout in seconds (0: driver default).
  void Open(const String& connectionString, Integer loginTimeout = 0);
  void Close();
  bool Connected() const { return FConnected; }
  // The complete connection string the driver answered.
  const String& OutConnectionString() const { return FOutConnectionString; }
  void* Handle() const { return FHandle; }

  String DbmsName() const;
  String DriverName() const;
  String DatabaseName() const;
  // The quote character for identifiers ("" when the driver has none).
  String IdentifierQuote() const;
  bool SupportsProcedures() const;

  // Transactions: auto-commit is on after Open.
  void SetAutoCommit(bool value);
  bool AutoCommit() const { return FAutoCommit; }
  void Commit();
  void Rollback();
  // One of the ODBC transaction isolation bits (1, 2, 4, 8); 0 keeps the driver's.
  void SetIsolation(Integer odbcIsolation);
  // The database (catalog) that statements use.
  void SetCurrentCatalog(const String& catalog);
  void SetReadOnly(bool value);

 private:
  void* FHandle = nullptr;
  bool FConnected = false;
  bool FAutoCommit = true;
  String FOutConnectionString;
};

class TODBCStatement {
 public:
  explicit TODBCStatement(TODBCConnection& connection);
  ~TODBCStatement();
  TODBCStatement(const TODBCStatement&) = delete;
  TODBCStatement& operator=(const TODBCStatement&) = delete;

  void SetQueryTimeout(Integer seconds);
  void SetMaxRows(Integer rows);

  // Prepares, binds every parameter in order and executes; a statement
  // that returns rows leaves its cursor open for Fetch. Output parameters
  // receive their values once all results are consumed (Close or
  // MoreResults returning false).
  void Execute(const String& sql, std::vector<TODBCParam>* params = nullptr);
  // True when the current result has columns.
  bool HasResultSet() const { return !FColumns.empty(); }
  const std::vector<TODBCColumn>& Columns() const { return FColumns; }
  // Advances to the next row of the current result.
  bool Fetch();
  // The value of a column (0-based) of the current row, read once per row
  // and column, in any order.
  TODBCValue Value(Integer column);
  // Rows changed by the last insert, update or delete (-1 when unknown).
  Int64 RowsAffected() const { return FRowsAffected; }
  // Moves to the next result of a batch or procedure; false at the end.
  bool MoreResults();
  // Closes the cursor (and fetches output parameters).
  void Close();

  // Catalog functions; each leaves a result set to Fetch. Empty patterns
  // mean "any".
  void Tables(const String& schema, const String& table, const String& types);
  void ColumnsOf(const String& schema, const String& table);
  void Procedures(const String& schema, const String& procedure);
  void ProcedureColumns(const String& schema, const String& procedure);
  void Statistics(const String& schema, const String& table, bool uniqueOnly);
  void PrimaryKeys(const String& schema, const String& table);

 private:
  struct TBoundParam;
  void DescribeResult();
  void BindParams(std::vector<TODBCParam>& params);
  void ReadOutputParams();
  void Check(short result, const char* what);

  TODBCConnection& FConnection;
  void* FHandle = nullptr;
  std::vector<TODBCColumn> FColumns;
  std::vector<std::unique_ptr<TBoundParam>> FBound;
  std::vector<TODBCParam>* FParams = nullptr;
  Int64 FRowsAffected = -1;
  bool FCursorOpen = false;
};

// Quotes an ODBC connection-string value when it needs it ("{...}").
String ODBCQuoteValue(const String& value);

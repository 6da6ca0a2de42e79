/*
 * Wraps the ODBC C API in three layers. A process-wide environment set to ODBC 3 allocates
 * connections, and each connection allocates statements. Every string crosses the API as UTF-16,
 * converted to and from UTF-8 Strings by W and U. Failures become EODBCError built from the
 * handle's first diagnostic record. A statement runs Execute (prepare, bind parameters into
 * buffers it owns, execute, describe the result), then Fetch and Value row by row, then
 * MoreResults or Close. The last two write output parameters back into the caller's vector. The
 * catalog calls reuse the same describe, fetch and read path.
 */
#include "platform/db/Odbc.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cmath>
#include <cstring>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Unicode.h"

// W, WP and U reinterpret char16_t buffers as SQLWCHAR, so compilation stops on a platform where
// SQLWCHAR has a different width.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the wrapper passes UTF-16 to the wide entry points");

namespace {

// UTF-16 text for the wide entry points, and back.
WideString W(const String& s) { return UTF8ToUTF16(s); }
// Points into the string's own buffer; it is valid only while that string lives and is not
// resized.
SQLWCHAR* WP(WideString& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }
// Converts exactly chars code units, so the buffer needs no terminator.
String U(const SQLWCHAR* s, SQLLEN chars) {
  return UTF16ToUTF8(WideString(reinterpret_cast<const char16_t*>(s), static_cast<std::size_t>(chars)));
}
// Counts up to the first NUL, so s must be NUL-terminated.
String U(const SQLWCHAR* s) {
  SQLLEN n = 0;
  while (s[n]) ++n;
  return U(s, n);
}

// Builds the exception of the first diagnostic record of a handle.
[[noreturn]] void ThrowDiag(SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLWCHAR text[1024] = {};
  SQLSMALLINT len = 0;
  String message;
  String sqlState;
  // With a null handle or no diagnostic record, the message falls back to "<what> failed" with an
  // empty SQLSTATE.
  if (handle &&
      SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, 1, state, &native, text,
                                   SQLSMALLINT(sizeof text / sizeof text[0]), &len))) {
    // SQLSTATE is always five characters; the sixth slot of state only holds the terminator.
    sqlState = U(state, 5);
    message = U(text);
  } else {
    message = String(what) + " failed";
  }
  throw EODBCError(message, sqlState, native);
}

// A pattern argument: NULL for "any".
struct TPattern {
  // An empty string gives a null pointer with length 0, which the catalog functions take as "all".
  // As a result, a name that is really empty cannot be matched.
  explicit TPattern(const String& s) : Empty(s.empty()), Text(W(s)) {}
  SQLWCHAR* Ptr() { return Empty ? nullptr : WP(Text); }
  SQLSMALLINT Len() const { return Empty ? 0 : SQL_NTS; }
  bool Empty;
  WideString Text;
};

// Year 0 or below, or an impossible date such as February 30, clears ok and returns 0. Callers
// turn that case into Null.
TDateTime DateOf(const SQL_DATE_STRUCT& d, bool& ok) {
  TDateTime v = 0;
  ok = d.year >= 1 && TryEncodeDate(Word(d.year), d.month, d.day, v);
  return v;
}

TDateTime TimeOf(Word h, Word m, Word s, Word ms, bool& ok) {
  TDateTime v = 0;
  ok = TryEncodeTime(h, m, s, ms, v);
  return v;
}

void SplitDate(double v, SQL_DATE_STRUCT& d) {
  Word y, m, dd;
  DecodeDate(v, y, m, dd);
  d.year = SQLSMALLINT(y);
  d.month = m;
  d.day = dd;
}

// SQL_TIME_STRUCT has no fraction, so milliseconds come back separately.
void SplitTime(double v, SQL_TIME_STRUCT& t, Word& msec) {
  Word h, m, s;
  DecodeTime(v, h, m, s, msec);
  t.hour = h;
  t.minute = m;
  t.second = s;
}

bool IsIntegerType(SQLSMALLINT t) {
  return t == SQL_INTEGER || t == SQL_SMALLINT || t == SQL_TINYINT || t == SQL_BIGINT;
}
bool IsFloatType(SQLSMALLINT t) { return t == SQL_REAL || t == SQL_FLOAT || t == SQL_DOUBLE; }
bool IsBinaryType(SQLSMALLINT t) {
  return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY;
}

// Digits before and after the point of a decimal text ("-12.340" -> 5, 3).
void NumericShape(const String& text, SQLULEN& precision, SQLSMALLINT& scale) {
  // Signs and any other characters are ignored; for example, "100" gives 3 and 0. Text with no
  // digits reports precision 1, because a size of 0 would mean "not given" to the binding code.
  SQLULEN digits = 0;
  SQLSMALLINT after = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.') point = true;
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++after;
    }
  }
  precision = digits ? digits : 1;
  scale = after;
}

}  // namespace

// ---- Environment ------------------------------------------------------------

TODBCEnvironment& TODBCEnvironment::Instance() {
  // Created on the first call and destroyed at program exit. Every connection allocates from it.
  static TODBCEnvironment env;
  return env;
}

TODBCEnvironment::TODBCEnvironment() {
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
    throw EODBCError("The ODBC driver manager cannot be initialised", "", 0);
  // ODBC requires this attribute before any connection handle is allocated from the environment.
  // Its result is not checked.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  FHandle = env;
}

TODBCEnvironment::~TODBCEnvironment() {
  if (FHandle) SQLFreeHandle(SQL_HANDLE_ENV, FHandle);
}

std::vector<TODBCDriverInfo> TODBCEnvironment::Drivers() const {
  std::vector<TODBCDriverInfo> result;
  SQLWCHAR name[256];
  SQLWCHAR attrs[4096];
  SQLSMALLINT nameLen = 0, attrLen = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call uses SQL_FETCH_FIRST and later calls use SQL_FETCH_NEXT. The loop ends at
  // SQL_NO_DATA or on an error. Truncated entries still count as success and are kept.
  while (SQL_SUCCEEDED(SQLDriversW(FHandle, direction, name, 256, &nameLen, attrs, 4096, &attrLen))) {
    direction = SQL_FETCH_NEXT;
    TODBCDriverInfo info;
    info.Name = U(name);
    // Attributes are "key=value" texts separated by NULs, ended by two.
    for (SQLSMALLINT i = 0; i < attrLen && attrs[i];) {
      SQLSMALLINT j = i;
      while (j < attrLen && attrs[j]) ++j;
      info.Attributes.push_back(U(attrs + i, j - i));
      i = j + 1;
    }
    result.push_back(std::move(info));
  }
  return result;
}

std::vector<String> TODBCEnvironment::DataSources() const {
  std::vector<String> result;
  SQLWCHAR name[256];
  SQLWCHAR desc[512];
  SQLSMALLINT nameLen = 0, descLen = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(
      SQLDataSourcesW(FHandle, direction, name, 256, &nameLen, desc, 512, &descLen))) {
    direction = SQL_FETCH_NEXT;
    // Only the name is kept; the description is read but dropped.
    result.push_back(U(name));
  }
  return result;
}

// ---- Connection -------------------------------------------------------------

TODBCConnection::TODBCConnection() {
  SQLHDBC dbc = SQL_NULL_HDBC;
  // The diagnostic comes from the environment handle, because no connection handle exists yet.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, TODBCEnvironment::Instance().Handle(), &dbc)))
    ThrowDiag(SQL_HANDLE_ENV, TODBCEnvironment::Instance().Handle(), "SQLAllocHandle");
  FHandle = dbc;
}

TODBCConnection::~TODBCConnection() {
  // Close runs first, so a manual-commit transaction is rolled back before the handle is freed.
  Close();
  SQLFreeHandle(SQL_HANDLE_DBC, FHandle);
}

void TODBCConnection::Open(const String& connectionString, Integer loginTimeout) {
  // Opening again disconnects the earlier session first.
  Close();
  // The timeout has to be set before connecting. A value of zero or below keeps the driver's
  // default.
  if (loginTimeout > 0)
    SQLSetConnectAttrW(FHandle, SQL_ATTR_LOGIN_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(loginTimeout)), 0);
  WideString in = W(connectionString);
  SQLWCHAR out[2048] = {};
  SQLSMALLINT outLen = 0;
  // SQL_DRIVER_NOPROMPT with no window means no dialog is shown; missing details make the call
  // fail instead. The driver writes the completed connection string into out.
  SQLRETURN r = SQLDriverConnectW(FHandle, nullptr, WP(in), SQLSMALLINT(in.size()), out, 2048,
                                  &outLen, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLDriverConnect");
  FConnected = true;
  // A new ODBC connection starts in autocommit mode, so the cached flag is reset to match.
  FAutoCommit = true;
  FOutConnectionString = U(out);
}

void TODBCConnection::Close() {
  if (!FConnected) return;
  // SQLDisconnect fails while a manual-commit transaction is open, so that work is rolled back
  // first.
  if (!FAutoCommit) SQLEndTran(SQL_HANDLE_DBC, FHandle, SQL_ROLLBACK);
  SQLDisconnect(FHandle);
  FConnected = false;
}

namespace {
String InfoText(SQLHDBC dbc, SQLUSMALLINT what) {
  SQLWCHAR buf[512] = {};
  SQLSMALLINT len = 0;
  // SQLGetInfoW takes the buffer length in bytes. Any failure returns an empty string.
  if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, what, buf, sizeof buf, &len))) return {};
  return U(buf);
}
}  // namespace

String TODBCConnection::DbmsName() const { return InfoText(FHandle, SQL_DBMS_NAME); }
String TODBCConnection::DriverName() const { return InfoText(FHandle, SQL_DRIVER_NAME); }
String TODBCConnection::DatabaseName() const { return InfoText(FHandle, SQL_DATABASE_NAME); }
String TODBCConnection::IdentifierQuote() const {
  String q = InfoText(FHandle, SQL_IDENTIFIER_QUOTE_CHAR);
  // ODBC reports a single space when the data source does not quote identifiers; that case becomes
  // an empty string.
  return q == " " ? String() : q;
}
bool TODBCConnection::SupportsProcedures() const { return InfoText(FHandle, SQL_PROCEDURES) == "Y"; }

void TODBCConnection::SetAutoCommit(bool value) {
  // No driver call is made when nothing changes. The cached flag changes only after the driver
  // accepts the new mode.
  if (value == FAutoCommit) return;
  SQLRETURN r = SQLSetConnectAttrW(
      FHandle, SQL_ATTR_AUTOCOMMIT,
      reinterpret_cast<SQLPOINTER>(value ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(r)) ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLSetConnectAttr");
  FAutoCommit = value;
}

void TODBCConnection::Commit() {
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, FHandle, SQL_COMMIT)))
    ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLEndTran");
}

void TODBCConnection::Rollback() {
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, FHandle, SQL_ROLLBACK)))
    ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLEndTran");
}

void TODBCConnection::SetIsolation(Integer odbcIsolation) {
  // 0 leaves the current isolation level unchanged.
  if (odbcIsolation == 0) return;
  SQLRETURN r = SQLSetConnectAttrW(FHandle, SQL_ATTR_TXN_ISOLATION,
                                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(odbcIsolation)), 0);
  if (!SQL_SUCCEEDED(r)) ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLSetConnectAttr");
}

void TODBCConnection::SetCurrentCatalog(const String& catalog) {
  WideString w = W(catalog);
  SQLRETURN r = SQLSetConnectAttrW(FHandle, SQL_ATTR_CURRENT_CATALOG, WP(w),
                                   SQLINTEGER(w.size() * sizeof(SQLWCHAR)));
  if (!SQL_SUCCEEDED(r)) ThrowDiag(SQL_HANDLE_DBC, FHandle, "SQLSetConnectAttr");
}

void TODBCConnection::SetReadOnly(bool value) {
  // The result is ignored, so an unsupported access mode passes silently.
  SQLSetConnectAttrW(FHandle, SQL_ATTR_ACCESS_MODE,
                     reinterpret_cast<SQLPOINTER>(value ? SQL_MODE_READ_ONLY : SQL_MODE_READ_WRITE), 0);
}

// ---- Statement --------------------------------------------------------------

// The storage a bound parameter points at; it lives until the statement
// is executed again or freed.
struct TODBCStatement::TBoundParam {
  // Holds a buffer for each C type, but only the one named by CType is bound. FBound keeps these
  // in unique_ptrs, so their addresses stay fixed as the vector grows. This matters because the
  // driver keeps the addresses from SQLBindParameter.
  SQLLEN Indicator = 0;
  SQLBIGINT Int = 0;
  double Float = 0;
  unsigned char Bit = 0;
  SQL_DATE_STRUCT Date{};
  SQL_TIME_STRUCT Time{};
  SQL_TIMESTAMP_STRUCT Stamp{};
  WideString Text;
  std::vector<char> Bytes;
  SQLSMALLINT CType = SQL_C_WCHAR;
};

TODBCStatement::TODBCStatement(TODBCConnection& connection) : FConnection(connection) {
  if (!connection.Connected()) throw EODBCError("Connection is not open", "08003", 0);
  SQLHSTMT st = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &st)))
    ThrowDiag(SQL_HANDLE_DBC, connection.Handle(), "SQLAllocHandle");
  FHandle = st;
}

TODBCStatement::~TODBCStatement() {
  if (FConnection.Connected()) SQLFreeHandle(SQL_HANDLE_STMT, FHandle);
}

void TODBCStatement::Check(short result, const char* what) {
  if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) ThrowDiag(SQL_HANDLE_STMT, FHandle, what);
}

void TODBCStatement::SetQueryTimeout(Integer seconds) {
  SQLSetStmtAttrW(FHandle, SQL_ATTR_QUERY_TIMEOUT,
                  reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds < 0 ? 0 : seconds)), 0);
}

void TODBCStatement::SetMaxRows(Integer rows) {
  SQLSetStmtAttrW(FHandle, SQL_ATTR_MAX_ROWS,
                  reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows < 0 ? 0 : rows)), 0);
}

void TODBCStatement::BindParams(std::vector<TODBCParam>& params) {
  // Frees the buffers of the last execution. Execute has already reset the driver's bindings to
  // them.
  FBound.clear();
  SQLUSMALLINT number = 0;
  for (TODBCParam& p : params) {
    // ODBC parameter numbers start at 1.
    ++number;
    auto b = std::make_unique<TBoundParam>();
    const TODBCValue& v = p.Value;
    SQLSMALLINT ioType = p.Direction == odInput           ? SQL_PARAM_INPUT
                         : p.Direction == odInputOutput   ? SQL_PARAM_INPUT_OUTPUT
                                                          : SQL_PARAM_OUTPUT;
    bool sends = p.Direction == odInput || p.Direction == odInputOutput;
    SQLSMALLINT sqlType = p.SqlType;
    SQLULEN size = p.Size;
    SQLSMALLINT decimals = p.Decimals;
    SQLPOINTER ptr = nullptr;
    SQLLEN bufLen = 0;
    // The C type follows the value; an output parameter without a value
    // follows its declared SQL type.
    TODBCValue::TKind kind = v.Kind;
    // For example, an output parameter declared SQL_INTEGER with no value gets a bigint buffer the
    // driver can write into.
    if (kind == TODBCValue::vkNull && !sends) {
      if (IsIntegerType(sqlType)) kind = TODBCValue::vkInteger;
      else if (IsFloatType(sqlType)) kind = TODBCValue::vkFloat;
      else if (sqlType == SQL_BIT) kind = TODBCValue::vkBoolean;
      else if (sqlType == SQL_TYPE_DATE) kind = TODBCValue::vkDate;
      else if (sqlType == SQL_TYPE_TIME) kind = TODBCValue::vkTime;
      else if (sqlType == SQL_TYPE_TIMESTAMP) kind = TODBCValue::vkDateTime;
      else if (IsBinaryType(sqlType)) kind = TODBCValue::vkBytes;
      else kind = TODBCValue::vkText;
    }
    switch (kind) {
      // An input Null is bound as an empty one-character wide buffer. The indicator set below
      // marks it as NULL.
      case TODBCValue::vkNull:
        b->CType = SQL_C_WCHAR;
        b->Text.assign(1, u'\0');
        ptr = b->Text.data();
        if (!sqlType) sqlType = SQL_WVARCHAR;
        if (!size) size = 1;
        break;
      case TODBCValue::vkInteger:
        b->CType = SQL_C_SBIGINT;
        b->Int = v.I;
        ptr = &b->Int;
        // Defaults like this apply only when the parameter declares no SQL type, size or decimals
        // of its own.
        if (!sqlType) sqlType = SQL_BIGINT;
        break;
      case TODBCValue::vkFloat:
        b->CType = SQL_C_DOUBLE;
        b->Float = v.F;
        ptr = &b->Float;
        if (!sqlType) sqlType = SQL_DOUBLE;
        break;
      case TODBCValue::vkBoolean:
        b->CType = SQL_C_BIT;
        b->Bit = v.I ? 1 : 0;
        ptr = &b->Bit;
        if (!sqlType) sqlType = SQL_BIT;
        break;
      case TODBCValue::vkDate:
        b->CType = SQL_C_TYPE_DATE;
        SplitDate(v.F, b->Date);
        ptr = &b->Date;
        if (!sqlType) sqlType = SQL_TYPE_DATE;
        if (!size) size = 10;
        break;
      case TODBCValue::vkTime: {
        b->CType = SQL_C_TYPE_TIME;
        Word ms;
        SplitTime(v.F, b->Time, ms);
        ptr = &b->Time;
        if (!sqlType) sqlType = SQL_TYPE_TIME;
        if (!size) size = 8;
        break;
      }
      case TODBCValue::vkDateTime: {
        b->CType = SQL_C_TYPE_TIMESTAMP;
        SQL_DATE_STRUCT d;
        SQL_TIME_STRUCT t;
        Word ms;
        SplitDate(v.F, d);
        SplitTime(v.F, t, ms);
        // The timestamp fraction is in nanoseconds, so 250 ms gives 250000000.
        b->Stamp = {d.year, d.month, d.day, t.hour, t.minute, t.second, SQLUINTEGER(ms) * 1000000u};
        ptr = &b->Stamp;
        if (!sqlType) sqlType = SQL_TYPE_TIMESTAMP;
        if (!size) size = 23;
        if (!decimals) decimals = 3;
        break;
      }
      case TODBCValue::vkNumeric: {
        b->CType = SQL_C_CHAR;
        // Sent as NUL-terminated narrow text. For example, "123.45" with nothing declared binds
        // with size 5 and 3 decimals.
        b->Bytes.assign(v.S.begin(), v.S.end());
        b->Bytes.push_back('\0');
        ptr = b->Bytes.data();
        bufLen = SQLLEN(b->Bytes.size());
        if (!sqlType) sqlType = SQL_NUMERIC;
        SQLULEN prec;
        SQLSMALLINT scale;
        NumericShape(v.S, prec, scale);
        if (!size) size = prec;
        if (!decimals) decimals = scale;
        break;
      }
      case TODBCValue::vkBytes:
        b->CType = SQL_C_BINARY;
        b->Bytes.assign(v.S.begin(), v.S.end());
        // Output and in-out parameters need room for the driver's reply. For example, a 10-byte
        // in-out value with Size 0 gets an 8000-byte buffer, and bufLen reports that capacity.
        if (!sends || p.Direction == odInputOutput)
          b->Bytes.resize(std::max<std::size_t>(b->Bytes.size(), size ? size : 8000));
        ptr = b->Bytes.data();
        bufLen = SQLLEN(b->Bytes.size());
        if (!sqlType) sqlType = v.S.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
        if (!size) size = v.S.empty() ? 1 : v.S.size();
        break;
      case TODBCValue::vkText:
        b->CType = SQL_C_WCHAR;
        b->Text = W(v.S);
        {
          // chars is taken before padding, so the default SQL type and size reflect the value
          // itself. An output with Size 0 gets 4000 characters plus NUL, which makes bufLen 8002
          // bytes.
          std::size_t chars = b->Text.size();
          if (!sends || p.Direction == odInputOutput)
            b->Text.resize(std::max<std::size_t>(chars, size ? size : 4000));
          b->Text.push_back(u'\0');
          if (!sqlType) sqlType = chars > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
          if (!size) size = chars ? chars : 1;
        }
        ptr = b->Text.data();
        bufLen = SQLLEN(b->Text.size() * sizeof(char16_t));
        break;
    }
    // Output-only and null values send NULL. Text sends its UTF-16 length in bytes without the
    // terminator. Numeric text is NUL-terminated, and the fixed-size C types ignore the indicator.
    if (!sends || v.Kind == TODBCValue::vkNull) b->Indicator = SQL_NULL_DATA;
    else if (kind == TODBCValue::vkText)
      b->Indicator = SQLLEN(W(v.S).size() * sizeof(char16_t));
    else if (kind == TODBCValue::vkBytes) b->Indicator = SQLLEN(v.S.size());
    else if (kind == TODBCValue::vkNumeric) b->Indicator = SQL_NTS;
    else b->Indicator = 0;
    Check(SQLBindParameter(FHandle, number, ioType, b->CType, sqlType, size, decimals, ptr, bufLen,
                           &b->Indicator),
          "SQLBindParameter");
    // Stored only after a successful bind. A failing bind throws and frees that parameter's
    // buffer.
    FBound.push_back(std::move(b));
  }
}

void TODBCStatement::Execute(const String& sql, std::vector<TODBCParam>* params) {
  // Closing first drains and reads any earlier cursor's output parameters while FParams still
  // points at them.
  Close();
  FParams = nullptr;
  // Drops the driver's pointers to buffers that BindParams is about to free.
  SQLFreeStmt(FHandle, SQL_RESET_PARAMS);
  WideString text = W(sql);
  Check(SQLPrepareW(FHandle, WP(text), SQLINTEGER(text.size())), "SQLPrepare");
  // The caller's vector is kept by pointer. It must outlive the statement's later Close or
  // MoreResults, because those write output values into it.
  if (params && !params->empty()) {
    BindParams(*params);
    FParams = params;
  }
  SQLRETURN r = SQLExecute(FHandle);
  // Check accepts SQL_NO_DATA, which is what a searched UPDATE or DELETE that touches no rows
  // returns.
  Check(r, "SQLExecute");
  SQLLEN count = -1;
  if (SQL_SUCCEEDED(SQLRowCount(FHandle, &count))) FRowsAffected = count;
  else FRowsAffected = -1;
  DescribeResult();
  // Without a cursor the output parameters are already available. With a cursor they are read
  // after the last result instead.
  if (!FCursorOpen) ReadOutputParams();
}

// FCursorOpen follows the column count, so a statement with no result set leaves no cursor. The
// optional attributes keep their defaults when the driver does not support them.
void TODBCStatement::DescribeResult() {
  FColumns.clear();
  SQLSMALLINT count = 0;
  SQLNumResultCols(FHandle, &count);
  FCursorOpen = count > 0;
  for (SQLSMALLINT c = 1; c <= count; ++c) {
    TODBCColumn col;
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, decimals = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeColW(FHandle, c, name, 256, &nameLen, &type, &size, &decimals, &nullable),
          "SQLDescribeCol");
    col.Name = U(name);
    col.SqlType = type;
    col.Size = size;
    col.Decimals = decimals;
    col.Nullable = nullable != SQL_NO_NULLS;
    SQLLEN num = 0;
    if (SQL_SUCCEEDED(SQLColAttributeW(FHandle, c, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &num)))
      col.AutoIncrement = num == SQL_TRUE;
    num = SQL_ATTR_READWRITE_UNKNOWN;
    if (SQL_SUCCEEDED(SQLColAttributeW(FHandle, c, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &num)))
      col.ReadOnly = num == SQL_ATTR_READONLY;
    SQLWCHAR text[256] = {};
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLColAttributeW(FHandle, c, SQL_DESC_TYPE_NAME, text, sizeof text, &len, nullptr)))
      col.TypeName = U(text);
    text[0] = 0;
    if (SQL_SUCCEEDED(SQLColAttributeW(FHandle, c, SQL_DESC_BASE_TABLE_NAME, text, sizeof text, &len, nullptr)))
      col.BaseTable = U(text);
    text[0] = 0;
    if (SQL_SUCCEEDED(SQLColAttributeW(FHandle, c, SQL_DESC_BASE_COLUMN_NAME, text, sizeof text, &len, nullptr)))
      col.BaseColumn = U(text);
    FColumns.push_back(std::move(col));
  }
}

bool TODBCStatement::Fetch() {
  // Returns false without calling the driver when there is no result set.
  if (!FCursorOpen) return false;
  SQLRETURN r = SQLFetch(FHandle);
  if (r == SQL_NO_DATA) return false;
  Check(r, "SQLFetch");
  return true;
}

TODBCValue TODBCStatement::Value(Integer column) {
  // column is zero-based here, while ODBC columns start at 1. FColumns.at throws for an index out
  // of range.
  const SQLUSMALLINT c = SQLUSMALLINT(column + 1);
  const SQLSMALLINT type = FColumns.at(std::size_t(column)).SqlType;
  SQLLEN ind = 0;
  if (IsIntegerType(type)) {
    SQLBIGINT v = 0;
    Check(SQLGetData(FHandle, c, SQL_C_SBIGINT, &v, 0, &ind), "SQLGetData");
    return ind == SQL_NULL_DATA ? TODBCValue::Null() : TODBCValue::Integer(v);
  }
  if (IsFloatType(type)) {
    double v = 0;
    Check(SQLGetData(FHandle, c, SQL_C_DOUBLE, &v, 0, &ind), "SQLGetData");
    return ind == SQL_NULL_DATA ? TODBCValue::Null() : TODBCValue::Float(v);
  }
  if (type == SQL_BIT) {
    unsigned char v = 0;
    Check(SQLGetData(FHandle, c, SQL_C_BIT, &v, 0, &ind), "SQLGetData");
    return ind == SQL_NULL_DATA ? TODBCValue::Null() : TODBCValue::Boolean(v != 0);
  }
  if (type == SQL_TYPE_DATE) {
    SQL_DATE_STRUCT d{};
    Check(SQLGetData(FHandle, c, SQL_C_TYPE_DATE, &d, 0, &ind), "SQLGetData");
    bool ok;
    TDateTime v = DateOf(d, ok);
    // A date the calendar cannot encode is returned as Null rather than as an error.
    return ind == SQL_NULL_DATA || !ok ? TODBCValue::Null() : TODBCValue::Date(v);
  }
  if (type == SQL_TYPE_TIME) {
    SQL_TIME_STRUCT t{};
    Check(SQLGetData(FHandle, c, SQL_C_TYPE_TIME, &t, 0, &ind), "SQLGetData");
    bool ok;
    TDateTime v = TimeOf(t.hour, t.minute, t.second, 0, ok);
    return ind == SQL_NULL_DATA || !ok ? TODBCValue::Null() : TODBCValue::Time(v);
  }
  if (type == SQL_TYPE_TIMESTAMP) {
    SQL_TIMESTAMP_STRUCT s{};
    Check(SQLGetData(FHandle, c, SQL_C_TYPE_TIMESTAMP, &s, 0, &ind), "SQLGetData");
    if (ind == SQL_NULL_DATA) return TODBCValue::Null();
    bool okDate, okTime;
    SQL_DATE_STRUCT d{s.year, s.month, s.day};
    TDateTime date = DateOf(d, okDate);
    // Rounds nanoseconds to milliseconds and caps the result at 999. For example, 123600000 gives
    // 124, and 999700000 gives 1000, which is capped to 999.
    Word ms = Word(std::min<SQLUINTEGER>(999, (s.fraction + 500000) / 1000000));
    TDateTime time = TimeOf(s.hour, s.minute, s.second, ms, okTime);
    if (!okDate || !okTime) return TODBCValue::Null();
    // For days before day 0, the time is subtracted so that it counts away from zero; date -1 with
    // time 0.25 gives -1.25.
    return TODBCValue::DateTime(date >= 0 ? date + time : date - time);
  }
  if (type == SQL_NUMERIC || type == SQL_DECIMAL) {
    char buf[128] = {};
    // Kept as text so that ODBCToVariant can parse it exactly for the field's type.
    Check(SQLGetData(FHandle, c, SQL_C_CHAR, buf, sizeof buf, &ind), "SQLGetData");
    return ind == SQL_NULL_DATA ? TODBCValue::Null() : TODBCValue::Numeric(buf);
  }
  if (IsBinaryType(type)) {
    String data;
    char buf[8192];
    for (;;) {
      // Long data arrives in chunks: SQL_SUCCESS_WITH_INFO means more remains, and SQL_SUCCESS
      // marks the last chunk. A 20000-byte value reads as 8192, 8192 and 3616 bytes.
      SQLRETURN r = SQLGetData(FHandle, c, SQL_C_BINARY, buf, sizeof buf, &ind);
      if (r == SQL_NO_DATA) break;
      Check(r, "SQLGetData");
      if (ind == SQL_NULL_DATA) return TODBCValue::Null();
      SQLLEN got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf)) ? SQLLEN(sizeof buf) : ind;
      data.append(buf, std::size_t(got));
      if (r == SQL_SUCCESS) break;
    }
    return TODBCValue::Bytes(std::move(data));
  }
  // Everything else arrives as text.
  WideString data;
  SQLWCHAR buf[2048];
  // Each wide chunk ends with a terminator, so a 5000-character text reads as 2047, 2047 and 906
  // characters.
  constexpr SQLLEN capacity = SQLLEN(sizeof buf / sizeof buf[0]) - 1;  // less the terminator
  for (;;) {
    SQLRETURN r = SQLGetData(FHandle, c, SQL_C_WCHAR, buf, sizeof buf, &ind);
    if (r == SQL_NO_DATA) break;
    Check(r, "SQLGetData");
    if (ind == SQL_NULL_DATA) return TODBCValue::Null();
    // ind is in bytes; SQL_NO_TOTAL means the buffer is full.
    SQLLEN chars = (ind == SQL_NO_TOTAL) ? capacity : std::min<SQLLEN>(capacity, ind / SQLLEN(sizeof(SQLWCHAR)));
    data.append(reinterpret_cast<const char16_t*>(buf), std::size_t(chars));
    if (r == SQL_SUCCESS) break;
  }
  return TODBCValue::Text(UTF16ToUTF8(data));
}

// A following result with no columns still returns true. Unlike Execute, an unavailable row count
// keeps the previous value here.
bool TODBCStatement::MoreResults() {
  SQLRETURN r = SQLMoreResults(FHandle);
  if (r == SQL_NO_DATA) {
    FCursorOpen = false;
    FColumns.clear();
    ReadOutputParams();
    return false;
  }
  Check(r, "SQLMoreResults");
  SQLLEN count = -1;
  if (SQL_SUCCEEDED(SQLRowCount(FHandle, &count))) FRowsAffected = count;
  DescribeResult();
  return true;
}

void TODBCStatement::Close() {
  // Without an open cursor nothing needs draining; the outputs were already read by Execute or
  // MoreResults.
  if (FCursorOpen) {
    // Output parameters arrive after the last result.
    if (FParams)
      while (SQL_SUCCEEDED(SQLMoreResults(FHandle))) {
      }
    ReadOutputParams();
    SQLFreeStmt(FHandle, SQL_CLOSE);
  }
  FCursorOpen = false;
  FColumns.clear();
}

void TODBCStatement::ReadOutputParams() {
  if (!FParams) return;
  // Parameters and buffers match by position. Input-only parameters are left as they were.
  for (std::size_t i = 0; i < FParams->size() && i < FBound.size(); ++i) {
    TODBCParam& p = (*FParams)[i];
    if (p.Direction == odInput) continue;
    const TBoundParam& b = *FBound[i];
    if (b.Indicator == SQL_NULL_DATA) {
      p.Value = TODBCValue::Null();
      continue;
    }
    bool ok = true;
    switch (b.CType) {
      case SQL_C_SBIGINT: p.Value = TODBCValue::Integer(b.Int); break;
      case SQL_C_DOUBLE: p.Value = TODBCValue::Float(b.Float); break;
      case SQL_C_BIT: p.Value = TODBCValue::Boolean(b.Bit != 0); break;
      case SQL_C_TYPE_DATE: p.Value = TODBCValue::Date(DateOf(b.Date, ok)); break;
      case SQL_C_TYPE_TIME:
        p.Value = TODBCValue::Time(TimeOf(b.Time.hour, b.Time.minute, b.Time.second, 0, ok));
        break;
      case SQL_C_TYPE_TIMESTAMP: {
        SQL_DATE_STRUCT d{b.Stamp.year, b.Stamp.month, b.Stamp.day};
        TDateTime date = DateOf(d, ok);
        bool okTime;
        TDateTime time = TimeOf(b.Stamp.hour, b.Stamp.minute, b.Stamp.second,
                                Word(std::min<SQLUINTEGER>(999, b.Stamp.fraction / 1000000)), okTime);
        // Unlike Value, this adds the time even for dates before day 0. An invalid part sets the
        // value to Null below.
        p.Value = TODBCValue::DateTime(date + time);
        ok = ok && okTime;
        break;
      }
      case SQL_C_CHAR:
        p.Value = TODBCValue::Numeric(String(b.Bytes.data()));
        break;
      case SQL_C_BINARY: {
        // A negative indicator counts as no bytes, and the length never exceeds the buffer.
        std::size_t n = std::min<std::size_t>(b.Bytes.size(), std::size_t(std::max<SQLLEN>(0, b.Indicator)));
        p.Value = TODBCValue::Bytes(String(b.Bytes.data(), n));
        break;
      }
      default: {
        // Uses the indicator's byte length when it has one, otherwise counts to the NUL. Either
        // way it is limited to the buffer less its terminator.
        std::size_t chars = b.Indicator == SQL_NTS || b.Indicator < 0
                                ? std::char_traits<char16_t>::length(b.Text.data())
                                : std::size_t(b.Indicator) / sizeof(char16_t);
        chars = std::min(chars, b.Text.size() ? b.Text.size() - 1 : 0);
        p.Value = TODBCValue::Text(UTF16ToUTF8(WideString(b.Text.data(), chars)));
        break;
      }
    }
    if (!ok) p.Value = TODBCValue::Null();
  }
}

// Each catalog call closes the current cursor and opens a new result. That result is read with
// Fetch and Value like a query. The catalog argument is always null, so catalogs are not filtered.
void TODBCStatement::Tables(const String& schema, const String& table, const String& types) {
  Close();
  TPattern s(schema), t(table), ty(types);
  Check(SQLTablesW(FHandle, nullptr, 0, s.Ptr(), s.Len(), t.Ptr(), t.Len(), ty.Ptr(), ty.Len()),
        "SQLTables");
  DescribeResult();
}

void TODBCStatement::ColumnsOf(const String& schema, const String& table) {
  Close();
  TPattern s(schema), t(table);
  Check(SQLColumnsW(FHandle, nullptr, 0, s.Ptr(), s.Len(), t.Ptr(), t.Len(), nullptr, 0), "SQLColumns");
  DescribeResult();
}

void TODBCStatement::Procedures(const String& schema, const String& procedure) {
  Close();
  TPattern s(schema), p(procedure);
  Check(SQLProceduresW(FHandle, nullptr, 0, s.Ptr(), s.Len(), p.Ptr(), p.Len()), "SQLProcedures");
  DescribeResult();
}

void TODBCStatement::ProcedureColumns(const String& schema, const String& procedure) {
  Close();
  TPattern s(schema), p(procedure);
  Check(SQLProcedureColumnsW(FHandle, nullptr, 0, s.Ptr(), s.Len(), p.Ptr(), p.Len(), nullptr, 0),
        "SQLProcedureColumns");
  DescribeResult();
}

// Statistics and PrimaryKeys take the table as an exact name, not a pattern, so it is sent even
// when empty. SQL_QUICK lets the driver skip statistics it would have to compute.
void TODBCStatement::Statistics(const String& schema, const String& table, bool uniqueOnly) {
  Close();
  TPattern s(schema);
  WideString t = W(table);
  Check(SQLStatisticsW(FHandle, nullptr, 0, s.Ptr(), s.Len(), WP(t), SQL_NTS,
                       uniqueOnly ? SQL_INDEX_UNIQUE : SQL_INDEX_ALL, SQL_QUICK),
        "SQLStatistics");
  DescribeResult();
}

void TODBCStatement::PrimaryKeys(const String& schema, const String& table) {
  Close();
  TPattern s(schema);
  WideString t = W(table);
  Check(SQLPrimaryKeysW(FHandle, nullptr, 0, s.Ptr(), s.Len(), WP(t), SQL_NTS), "SQLPrimaryKeys");
  DescribeResult();
}

// Wraps a connection-string value in braces when it has edge spaces or any of ; { } =, and doubles
// every closing brace. For example, "a;b}" becomes "{a;b}}}". An empty value is returned
// unchanged.
String ODBCQuoteValue(const String& value) {
  bool needs = !value.empty() && (value.front() == ' ' || value.back() == ' ');
  for (char ch : value)
    if (ch == ';' || ch == '{' || ch == '}' || ch == '=') needs = true;
  if (!needs) return value;
  String r = "{";
  for (char ch : value) {
    r += ch;
    if (ch == '}') r += '}';
  }
  return r + "}";
}

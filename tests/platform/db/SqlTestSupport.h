// Databases for the SQL component tests: a SQLite file in a temporary
// folder (through the SQLite ODBC driver, registered or not), and a
// PostgreSQL server started on a Unix socket in a temporary folder when
// the machine has one (tests skip otherwise).
#pragma once

#include <memory>
#include <vector>

#include "platform/db/ADODB.h"
#include "tests/support/TestFiles.h"

// A SQLite database file with a few tables:
//   customer(id integer primary key, name varchar(40), city varchar(30))
//   orders(id integer primary key autoincrement, customer_id integer, item varchar(40),
//          qty integer, price numeric(10,2))   with index orders_by_customer
//   note(id integer primary key, body text, stamp timestamp, flag boolean, data blob)
class TSqliteDb {
 public:
  TSqliteDb();
  String ConnectionString() const { return "Database=" + FDir.File("test.db"); }
  const String& FileName() const { return FFile; }
  // A connection owned by the test, opened.
  TADOConnection& Connection() { return *FConnection; }
  // Reads one value with a fresh connection of its own (what another
  // program would see in the file).
  String QueryText(const String& sql);
  TTempFolder& Dir() { return FDir; }

 private:
  TTempFolder FDir;
  String FFile;
  std::unique_ptr<TADOConnection> FConnection;
};

// A PostgreSQL server for the life of one test suite.
class TPostgresServer {
 public:
  // Starts a server; on failure Available() is false and Reason() says why.
  TPostgresServer();
  ~TPostgresServer();
  bool Available() const { return FRunning; }
  const String& Reason() const { return FReason; }
  String ConnectionString() const;

 private:
  int Run(const String& command);
  TTempFolder FDir;
  String FBin;
  String FRunAs;
  bool FRunning = false;
  String FReason;
};

/*
 * Builds the databases the SQL tests use. TSqliteDb opens its own connection to test.db in its
 * temporary folder, then creates and fills three tables and an index there, and QueryText reads
 * through a second connection. TPostgresServer picks server programs, creates a data folder with
 * trust login for the user korvex, and starts a server that listens only on a Unix socket in its
 * temporary folder. Each failed step records a reason and leaves Available false, and the
 * destructor stops the server only if it started.
 */
#include "tests/platform/db/SqlTestSupport.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/db/ConnectionString.h"
#include "platform/db/DBRegister.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace fs = std::filesystem;

TSqliteDb::TSqliteDb() {
  RegisterDBClasses();
  // This is the same path that ConnectionString builds.
  FFile = FDir.File("test.db");
  FConnection = std::make_unique<TADOConnection>(nullptr);
  FConnection->SetLoginPrompt(false);
  FConnection->SetConnectionString(UTF8Decode(ConnectionString()));
  FConnection->Open();
  // The statements run in order, tables before the inserts that fill them. Customers 1 and 3 get
  // two orders each and customer 2 gets one, and autoincrement numbers the orders 1 to 5.
  for (const char* sql : {
           "create table customer(id integer primary key, name varchar(40), city varchar(30))",
           "create table orders(id integer primary key autoincrement, customer_id integer, item "
           "varchar(40), "
           "qty integer, price numeric(10,2))",
           "create index orders_by_customer on orders(customer_id, item)",
           "create table note(id integer primary key, body text, stamp timestamp, flag boolean, "
           "data blob)",
           "insert into customer values (1, 'Ann', 'Oslo')",
           "insert into customer values (2, 'Bob', 'Rome')",
           "insert into customer values (3, 'Cid', 'Oslo')",
           "insert into orders(customer_id, item, qty, price) values (1, 'pen', 2, 1.50)",
           "insert into orders(customer_id, item, qty, price) values (1, 'ink', 1, 7.25)",
           "insert into orders(customer_id, item, qty, price) values (2, 'pad', 5, 3.00)",
           "insert into orders(customer_id, item, qty, price) values (3, 'pen', 1, 1.50)",
           "insert into orders(customer_id, item, qty, price) values (3, 'cap', 3, 2.00)",
       })
    FConnection->Execute(sql);
}

String TSqliteDb::QueryText(const String& sql) {
  TADOConnection other(nullptr);
  other.SetLoginPrompt(false);
  other.SetConnectionString(UTF8Decode(ConnectionString()));
  TADOQuery q(nullptr);
  q.SetConnection(&other);
  q.SQL()->SetText(sql);
  q.Open();
  return q.Eof() ? String("<none>") : q.Fields()[0]->AsString();
}

// ---- PostgreSQL -------------------------------------------------------------------

namespace {
// Filesystem errors go to ec and are not thrown. Only subfolders holding both initdb and pg_ctl
// count. The greatest path by string comparison wins, so ".../9/bin" beats ".../16/bin".
String FindPostgresBin() {
  std::error_code ec;
  if (!fs::exists("/usr/lib/postgresql", ec)) return String();
  String best;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    String bin = entry.path().string() + "/bin";
    if (fs::exists(bin + "/initdb") && fs::exists(bin + "/pg_ctl") && bin > best) best = bin;
  }
  return best;
}
}  // namespace

// When FRunAs is set, the command runs through runuser as that user. All output is discarded.
// Callers treat any non-zero status from system() as failure.
int TPostgresServer::Run(const String& command) {
  String full = FRunAs.empty() ? command : "runuser -u " + FRunAs + " -- " + command;
  return std::system((full + " >/dev/null 2>&1").c_str());
}

TPostgresServer::TPostgresServer() {
  FBin = FindPostgresBin();
  if (FBin.empty()) {
    FReason = "no PostgreSQL server programs on this machine";
    return;
  }
  if (FindProviderDriver("PostgreSQL Unicode").empty()) {
    FReason = "the PostgreSQL ODBC driver is not installed";
    return;
  }
  // The server refuses to run as root: it runs as the postgres user then.
  if (geteuid() == 0) {
    passwd* pw = getpwnam("postgres");
    if (!pw) {
      FReason = "running as root without a postgres user";
      return;
    }
    FRunAs = "postgres";
    // Gives the temporary folder to the postgres user, so that the server, running as that user,
    // can create its data folder and socket there.
    if (chown(FDir.Path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      FReason = "cannot hand the server folder to postgres";
      return;
    }
  }
  const String data = FDir.Path() + "/data";
  // Trust login for the user korvex means no password is needed, which matches the User ID in
  // ConnectionString.
  if (Run(FBin + "/initdb -D '" + data + "' -A trust -U korvex -E UTF8 --no-sync") != 0) {
    FReason = "initdb failed";
    return;
  }
  // -w waits up to 30 seconds for start-up. -k puts the socket in the temporary folder, an empty
  // listen_addresses turns TCP off, and -F turns fsync off.
  if (Run(FBin + "/pg_ctl -D '" + data + "' -w -t 30 -l '" + FDir.Path() + "/log' -o \"-k '" +
          FDir.Path() + "' -c listen_addresses='' -F\" start") != 0) {
    FReason = "the server did not start";
    return;
  }
  FRunning = true;
}

TPostgresServer::~TPostgresServer() {
  if (FRunning) Run(FBin + "/pg_ctl -D '" + FDir.Path() + "/data' -m immediate -w stop");
}

// Servername carries the socket folder rather than a host name.
String TPostgresServer::ConnectionString() const {
  return "Provider=PostgreSQL Unicode;Servername=" + FDir.Path() +
         ";Database=postgres;User ID=korvex;BoolsAsChar=0;MaxVarcharSize=8190";
}

// Scrolling through 100,000 rows of a SQLite table in a data set (Next
// until Eof, reading every field of each record); the goal is under a
// second. Two measures:
//   OpenAndScroll  opens a TADOTable on the table, scrolls to the end and
//                  closes it, against the driver alone fetching the same
//                  rows (SQLFetch and SQLGetData through our wrapper);
//   ScrollOnly     scrolls an open data set from First to Eof, against a
//                  loop over the same values in a plain vector.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "bench/BenchRatio.h"
#include "platform/db/ADODB.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DBRegister.h"
#include "platform/db/Odbc.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int kRows = 100000;

// The database file, made once per run in a temporary folder.
class TBigTable {
 public:
  TBigTable() {
    RegisterDBClasses();
    String pattern = (std::filesystem::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw EFCreateError("Cannot create a temporary folder");
    FDir = pattern;
    ConnectionString = "Database=" + FDir + "/big.db";
    Connection.SetLoginPrompt(false);
    Connection.SetConnectionString(UTF8Decode(ConnectionString));
    Connection.Open();
    Connection.Execute("create table big(id integer primary key, name varchar(40), amount real, day date)");
    Connection.Execute(
        "with recursive n(x) as (select 1 union all select x + 1 from n where x < " + IntToStr(kRows) +
        ") insert into big select x, 'name ' || x, x * 1.5, date('2020-01-01', '+' || (x % 365) || ' days') from n");
  }
  ~TBigTable() {
    Connection.Close();
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  String ConnectionString;
  TADOConnection Connection{nullptr};

 private:
  String FDir;
};

TBigTable& Big() {
  static TBigTable table;
  return table;
}

// Baseline: the driver alone delivers the rows.
void RawFetch() {
  TODBCStatement st(Big().Connection.ConnectionObject());
  st.Execute("select * from big");
  Int64 n = 0;
  while (st.Fetch()) {
    for (Integer c = 0; c < 4; ++c) benchmark::DoNotOptimize(st.Value(c));
    ++n;
  }
  if (n != kRows) throw Exception("rows missing");
}

// Reads every field of the current record.
void Touch(TDataSet& ds) {
  for (TField* f : ds.Fields().List()) benchmark::DoNotOptimize(f->Value());
}

void OpenAndScroll(benchmark::State& state) {
  TADOTable table(nullptr);
  table.SetConnection(&Big().Connection);
  table.SetTableName(u"big");
  RunWithBaseline(state, RawFetch, 3, [&] {
    table.Open();
    Int64 n = 0;
    while (!table.Eof()) {
      Touch(table);
      table.Next();
      ++n;
    }
    table.Close();
    if (n != kRows) throw Exception("rows missing");
  });
  state.counters["rows"] = kRows;
}

void ScrollOnly(benchmark::State& state) {
  TADOTable table(nullptr);
  table.SetConnection(&Big().Connection);
  table.SetTableName(u"big");
  table.Open();
  // Baseline: the same values in a vector, walked in order.
  std::vector<std::vector<TVariant>> rows;
  for (table.First(); !table.Eof(); table.Next()) {
    std::vector<TVariant> row;
    for (TField* f : table.Fields().List()) row.push_back(f->Value());
    rows.push_back(std::move(row));
  }
  auto walk = [&] {
    for (const auto& row : rows)
      for (const TVariant& v : row) benchmark::DoNotOptimize(TVariant(v));
  };
  RunWithBaseline(state, walk, 5, [&] {
    Int64 n = 0;
    for (table.First(); !table.Eof(); table.Next()) {
      Touch(table);
      ++n;
    }
    if (n != kRows) throw Exception("rows missing");
  });
  state.counters["rows"] = kRows;
}

BENCHMARK(OpenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScrollOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

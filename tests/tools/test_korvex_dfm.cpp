// korvex-dfm as a user runs it: exit codes and the lines it prints.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>

#include "platform/rtl/Types.h"

namespace {

struct RunResult {
  int ExitCode = -1;
  String Output;
};

RunResult RunTool(const String& arguments) {
  RunResult result;
  String command = String(KORVEX_DFM_PATH) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, n);
  int status = pclose(pipe);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class KorvexDfm : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/korvex-dfm-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
  }
  void TearDown() override { std::system(("rm -rf " + Dir).c_str()); }
  String Write(const String& name, const String& content) {
    String path = Dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  String Dir;
};

TEST_F(KorvexDfm, CheckPassesCleanFilesAndReportsEachErrorWithItsObject) {
  String clean = Write("clean.dfm", "object Root: TComponent\n  Tag = 5\nend\n");
  RunResult ok = RunTool("check " + clean);
  EXPECT_EQ(ok.ExitCode, 0) << ok.Output;
  EXPECT_EQ(ok.Output, "");

  String faulty = Write("faulty.dfm",
                        "object Root: TComponent\n"
                        "  Bogus = 1\n"
                        "  object Thing: TNoSuchClass\n"
                        "  end\n"
                        "end\n");
  RunResult bad = RunTool("check " + clean + " " + faulty);
  EXPECT_EQ(bad.ExitCode, 1);
  EXPECT_EQ(bad.Output, faulty + ": Error reading Root.Bogus: Property Bogus does not exist\n" + faulty +
                            ": Error reading Thing: Class TNoSuchClass not found\n");
}

TEST_F(KorvexDfm, CheckNamesTheFileOfInputItCannotRead) {
  String garbage = Write("garbage.dfm", "\nnot a form");
  RunResult r = RunTool("check " + garbage + " " + Dir + "/missing.dfm");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Output.find(garbage + ": "), String::npos) << r.Output;
  EXPECT_NE(r.Output.find(Dir + "/missing.dfm: "), String::npos) << r.Output;
}

}  // namespace

// korvex-dfm as a user runs it: exit codes and the lines it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/rtl/Types.h"
#include "tests/tools/ShellRun.h"

namespace {

using RunResult = TShellRun;

RunResult RunTool(const String& arguments) {
  return RunShell(String(KORVEX_DFM_PATH) + " " + arguments + " 2>&1");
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
  EXPECT_EQ(bad.Output, faulty + ": Error reading Root.Bogus: Property Bogus does not exist\n" +
                            faulty + ": Error reading Thing: Class TNoSuchClass not found\n");
}

TEST_F(KorvexDfm, CheckNamesTheFileOfInputItCannotRead) {
  String garbage = Write("garbage.dfm", "\nnot a form");
  RunResult r = RunTool("check " + garbage + " " + Dir + "/missing.dfm");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Output.find(garbage + ": "), String::npos) << r.Output;
  EXPECT_NE(r.Output.find(Dir + "/missing.dfm: "), String::npos) << r.Output;
}

String ReadFile(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(KorvexDfm, ConvertRoundTripsAndKeepsExistingOutputOnFailure) {
  const String text = "object Root: TComponent\n  Tag = 5\nend\n";
  String source = Write("root.dfm", text);
  RunResult toBinary = RunTool("convert --to binary " + source + " " + Dir + "/root.bin");
  ASSERT_EQ(toBinary.ExitCode, 0) << toBinary.Output;
  String binary = ReadFile(Dir + "/root.bin");
  ASSERT_GE(binary.size(), 20u);
  EXPECT_EQ(binary.substr(0, 15), String("\xFF\x0A\x00TCOMPONENT\x00\x30\x10", 15));
  RunResult raw = RunTool("convert --to binary --raw " + source + " " + Dir + "/root.tpf0");
  ASSERT_EQ(raw.ExitCode, 0) << raw.Output;
  EXPECT_EQ(ReadFile(Dir + "/root.tpf0"), binary.substr(20));

  RunResult back = RunTool("convert --to text " + Dir + "/root.bin " + Dir + "/back.dfm");
  ASSERT_EQ(back.ExitCode, 0) << back.Output;
  EXPECT_EQ(ReadFile(Dir + "/back.dfm"), text);

  // A broken input names the file, fails, and leaves the old output alone.
  String broken = Write("broken.dfm", "object Root: TComponent\n  Tag = \nend\n");
  RunResult bad = RunTool("convert --to binary " + broken + " " + Dir + "/root.bin");
  EXPECT_NE(bad.ExitCode, 0);
  EXPECT_NE(bad.Output.find(broken), String::npos) << bad.Output;
  EXPECT_EQ(std::count(bad.Output.begin(), bad.Output.end(), '\n'), 1) << bad.Output;
  EXPECT_EQ(ReadFile(Dir + "/root.bin"), binary);
}

TEST_F(KorvexDfm, ConvertManyFilesIntoAFolder) {
  String a = Write("a.dfm", "object A: TComponent\nend\n");
  String b = Write("b.dfm", "object B: TComponent\nend\n");
  std::system(("mkdir " + Dir + "/out").c_str());
  RunResult r = RunTool("convert --to binary --out-dir " + Dir + "/out " + a + " " + b);
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(ReadFile(Dir + "/out/a.dfm").substr(0, 1), "\xFF");
  EXPECT_EQ(ReadFile(Dir + "/out/b.dfm").substr(0, 1), "\xFF");
}

}  // namespace

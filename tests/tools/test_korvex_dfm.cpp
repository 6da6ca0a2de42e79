// korvex-dfm as a user runs it: exit codes and the lines it prints.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/rtl/Types.h"
#include "tests/support/TestFiles.h"
#include "tests/tools/ShellRun.h"

namespace {

using RunResult = TShellRun;

// Standard error is joined to standard output, so Output holds the tool's error messages as well.
RunResult RunTool(const String& arguments) {
  return RunShell(String(KORVEX_DFM_PATH) + " " + arguments + " 2>&1");
}

class KorvexDfm : public ::testing::Test {
 protected:
  // Returns the full path, which the tests pass to the tool and also use as the prefix they expect
  // in its messages.
  String Write(const String& name, const String& content) {
    String path = Folder.File(name);
    WriteFileBytes(path, content);
    return path;
  }
  TTempFolder Folder;
  // Folder is declared before Dir, so it is built first and Dir can take its path.
  String Dir = Folder.Path();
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
  // The clean file comes first but prints nothing, so Output holds only the faulty file's lines;
  // the exit code is 1 when any file has errors.
  RunResult bad = RunTool("check " + clean + " " + faulty);
  EXPECT_EQ(bad.ExitCode, 1);
  // Both errors are reported in file order, so reading goes on after the first one; a bad property
  // is named as object.property and an unknown class by the object alone.
  EXPECT_EQ(bad.Output, faulty + ": Error reading Root.Bogus: Property Bogus does not exist\n" +
                            faulty + ": Error reading Thing: Class TNoSuchClass not found\n");
}

TEST_F(KorvexDfm, CheckNamesTheFileOfInputItCannotRead) {
  String garbage = Write("garbage.dfm", "\nnot a form");
  // missing.dfm is never created, so this file and the unparsable one must each get a line that
  // begins with its path.
  RunResult r = RunTool("check " + garbage + " " + Dir + "/missing.dfm");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Output.find(garbage + ": "), String::npos) << r.Output;
  EXPECT_NE(r.Output.find(Dir + "/missing.dfm: "), String::npos) << r.Output;
}

TEST_F(KorvexDfm, ConvertRoundTripsAndKeepsExistingOutputOnFailure) {
  const String text = "object Root: TComponent\n  Tag = 5\nend\n";
  String source = Write("root.dfm", text);
  RunResult toBinary = RunTool("convert --to binary " + source + " " + Dir + "/root.bin");
  ASSERT_EQ(toBinary.ExitCode, 0) << toBinary.Output;
  String binary = ReadFileBytes(Dir + "/root.bin");
  ASSERT_GE(binary.size(), 20u);
  EXPECT_EQ(binary.substr(0, 15), String("\xFF\x0A\x00TCOMPONENT\x00\x30\x10", 15));
  RunResult raw = RunTool("convert --to binary --raw " + source + " " + Dir + "/root.tpf0");
  ASSERT_EQ(raw.ExitCode, 0) << raw.Output;
  // With --raw, the output is the full binary output without its first 20 bytes.
  EXPECT_EQ(ReadFileBytes(Dir + "/root.tpf0"), binary.substr(20));

  RunResult back = RunTool("convert --to text " + Dir + "/root.bin " + Dir + "/back.dfm");
  ASSERT_EQ(back.ExitCode, 0) << back.Output;
  // Text to binary and back must give the starting text byte for byte.
  EXPECT_EQ(ReadFileBytes(Dir + "/back.dfm"), text);

  // A broken input names the file, fails, and leaves the old output alone.
  String broken = Write("broken.dfm", "object Root: TComponent\n  Tag = \nend\n");
  RunResult bad = RunTool("convert --to binary " + broken + " " + Dir + "/root.bin");
  EXPECT_NE(bad.ExitCode, 0);
  EXPECT_NE(bad.Output.find(broken), String::npos) << bad.Output;
  // Exactly one line of output: a single message, with no follow-on errors.
  EXPECT_EQ(std::count(bad.Output.begin(), bad.Output.end(), '\n'), 1) << bad.Output;
  // root.bin must still hold what the first conversion wrote.
  EXPECT_EQ(ReadFileBytes(Dir + "/root.bin"), binary);
}

// Outputs that cannot be written: each a clear message naming the output
// and its cause, a non-zero exit, and what was there stays as it was.
TEST_F(KorvexDfm, AnOutputThatCannotBeWrittenFailsAndStaysAsItWas) {
  String source = Write("root.dfm", "object Root: TComponent\nend\n");
  String folder = Dir + "/is-a-folder.bin";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  struct Case {
    String Output;
    String Cause;
    bool Device;
  };
  std::vector<Case> cases = {{folder, "Is a directory", false}};
  struct stat st {};
  // /dev/full is tried only where it exists as a character device, so on other systems only the
  // folder case runs.
  if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode))
    cases.push_back({"/dev/full", "No space left on device", true});
  for (const Case& c : cases) {
    RunResult r = RunTool("convert --to binary " + source + " " + c.Output);
    EXPECT_EQ(r.ExitCode, 1) << c.Output;
    // rfind with position 0 checks that the output starts with the tool's name and the output
    // path.
    EXPECT_EQ(r.Output.rfind("korvex-dfm: " + c.Output + ": ", 0), 0u) << r.Output;
    EXPECT_NE(r.Output.find(c.Cause), String::npos) << r.Output;
    ASSERT_EQ(stat(c.Output.c_str(), &st), 0);
    // The failed write must leave the target as it was: still a folder, or still a device.
    EXPECT_TRUE(c.Device ? S_ISCHR(st.st_mode) : S_ISDIR(st.st_mode)) << c.Output;
  }
  // No other entry is left in the temporary folder, so the failed writes left no stray file
  // behind.
  EXPECT_EQ(Folder.Entries(), (std::vector<String>{"is-a-folder.bin", "root.dfm"}));
}

TEST_F(KorvexDfm, ConvertManyFilesIntoAFolder) {
  String a = Write("a.dfm", "object A: TComponent\nend\n");
  String b = Write("b.dfm", "object B: TComponent\nend\n");
  ASSERT_EQ(mkdir((Dir + "/out").c_str(), 0755), 0);
  RunResult r = RunTool("convert --to binary --out-dir " + Dir + "/out " + a + " " + b);
  ASSERT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(ReadFileBytes(Dir + "/out/a.dfm").substr(0, 1), "\xFF");
  EXPECT_EQ(ReadFileBytes(Dir + "/out/b.dfm").substr(0, 1), "\xFF");
}

}  // namespace

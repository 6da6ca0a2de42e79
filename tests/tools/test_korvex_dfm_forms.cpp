// korvex-dfm over small form files of each kind a real project holds: they
// come back from resave (the designer's Open and Save) byte for byte, read
// and render without a fault, and a read with errors never replaces a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Types.h"
#include "tests/tools/ShellRun.h"

namespace {

namespace fs = std::filesystem;

using TRun = TShellRun;

TRun RunDfm(const String& arguments) {
  return RunShell(String(KORVEX_DFM_PATH) + " " + arguments + " 2>/dev/null");
}

String ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const String& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path Fixture(const char* name) {
  return fs::path(KORVEX_FIXTURES_DIR) / "tools" / name;
}

class KorvexDfmForms : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/korvex-dfm-forms-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

// Each fixture stands for a kind of real file; resave writes it unchanged.
class KorvexDfmResaveKinds : public KorvexDfmForms,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(KorvexDfmResaveKinds, ComesBackByteForByte) {
  fs::path in = Fixture(GetParam());
  fs::path out = Dir / "out.dfm";
  TRun r = RunDfm("resave '" + in.string() + "' '" + out.string() + "'");
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  EXPECT_EQ(r.Output, "");
  EXPECT_EQ(ReadBytes(out), ReadBytes(in));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KorvexDfmResaveKinds,
                         ::testing::Values("data_access.dfm",  // grid, navigator, data-aware edit
                                           "ansi_text.dfm",    // raw Windows-1252 bytes, own class
                                           "coded_text.dfm",   // the same text as #nnn codes
                                           "frame.dfm",  // a frame's root: TabOrder, no form lines
                                           "data_module.dfm",  // a data module with its own event
                                           "control_bar.dfm"   // tool bar and combo box in bands
                                           ));

TEST_F(KorvexDfmForms, DataAccessFormsCheckAndRender) {
  fs::path in = Fixture("data_access.dfm");
  TRun check = RunDfm("check '" + in.string() + "'");
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_EQ(check.Output, "");
  fs::path picture = Dir / "data.png";
  TRun render = RunDfm("render '" + in.string() + "' -o '" + picture.string() + "'");
  EXPECT_EQ(render.ExitCode, 0) << render.Output;
  EXPECT_GT(fs::file_size(picture), 100u);
  fs::path binary = Dir / "data.bin";
  TRun convert = RunDfm("convert --to binary '" + in.string() + "' '" + binary.string() + "'");
  EXPECT_EQ(convert.ExitCode, 0) << convert.Output;
  TRun resave = RunDfm("resave '" + binary.string() + "' '" + (Dir / "back.dfm").string() + "'");
  EXPECT_EQ(resave.ExitCode, 0) << resave.Output;
  EXPECT_EQ(ReadBytes(Dir / "back.dfm"), ReadBytes(in)) << "binary in, the same text out";
}

TEST_F(KorvexDfmForms, ResaveAfterReadErrorsLeavesAnExistingOutputUnlessForced) {
  const String partial =
      "object Form1: TForm1\n"
      "  Caption = 'Kept'\n"
      "  object Thing: TNoSuchClass\n"
      "  end\n"
      "end\n";
  fs::path in = Dir / "partial.dfm";
  WriteBytes(in, partial);
  // Over itself: refused, the file stays whole.
  TRun self = RunDfm("resave '" + in.string() + "' '" + in.string() + "'");
  EXPECT_EQ(self.ExitCode, 1);
  EXPECT_NE(self.Output.find("not written"), String::npos) << self.Output;
  EXPECT_EQ(ReadBytes(in), partial);
  // A new output is written, read errors and all.
  fs::path fresh = Dir / "fresh.dfm";
  TRun first = RunDfm("resave '" + in.string() + "' '" + fresh.string() + "'");
  EXPECT_EQ(first.ExitCode, 1);
  EXPECT_NE(first.Output.find("TNoSuchClass"), String::npos) << first.Output;
  ASSERT_TRUE(fs::exists(fresh));
  EXPECT_EQ(ReadBytes(fresh).find("Thing"), String::npos);
  // --force replaces the input with what was read.
  TRun forced = RunDfm("resave --force '" + in.string() + "' '" + in.string() + "'");
  EXPECT_EQ(forced.ExitCode, 1);
  EXPECT_EQ(forced.Output.find("not written"), String::npos) << forced.Output;
  EXPECT_EQ(ReadBytes(in), ReadBytes(fresh));
}

// A binary form with an extended value that came from a double (0.1): the
// text in between names exactly that value, so binary -> text -> binary
// keeps every byte.
TEST_F(KorvexDfmForms, ExtendedValuesSurviveTheTextForm) {
  String stream("TPF0", 4);
  auto str = [&](const String& s) {
    stream += char(s.size());
    stream += s;
  };
  str("TComponent");
  str("Root");
  str("Value");
  stream += '\x05';  // vaExtended
  stream += String("\x00\xD0\xCC\xCC\xCC\xCC\xCC\xCC\xFB\x3F", 10);
  stream += String("\x00\x00", 2);
  fs::path raw = Dir / "value.tpf0";
  WriteBytes(raw, stream);
  fs::path text = Dir / "value.dfm", back = Dir / "back.tpf0";
  ASSERT_EQ(RunDfm("convert --to text '" + raw.string() + "' '" + text.string() + "'").ExitCode, 0);
  ASSERT_EQ(
      RunDfm("convert --to binary --raw '" + text.string() + "' '" + back.string() + "'").ExitCode,
      0);
  EXPECT_EQ(ReadBytes(back), stream) << ReadBytes(text);
}

// As git's text conversion: binary in, the text on standard output, and
// through the shell line the README gives for git's configuration.
TEST_F(KorvexDfmForms, ConvertWritesTextToStandardOutput) {
  fs::path in = Fixture("data_access.dfm");
  fs::path binary = Dir / "data.bin";
  ASSERT_EQ(RunDfm("convert --to binary '" + in.string() + "' '" + binary.string() + "'").ExitCode,
            0);
  TRun r = RunDfm("convert --to text '" + binary.string() + "' -");
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Output, ReadBytes(in));
  EXPECT_FALSE(fs::exists("-"));
  String textconv = "sh -c '" + String(KORVEX_DFM_PATH) + " convert --to text \"$0\" -' '" +
                    binary.string() + "'";
  TRun viaShell = RunShell(textconv);
  EXPECT_EQ(viaShell.ExitCode, 0);
  String output = viaShell.Output;
  EXPECT_EQ(output, ReadBytes(in));
}

// diff compares what the files hold, not how their text is laid out.
TEST_F(KorvexDfmForms, DiffPrintsChangedPropertiesAndObjects) {
  fs::path in = Fixture("data_access.dfm");
  fs::path binary = Dir / "data.bin";
  ASSERT_EQ(RunDfm("convert --to binary '" + in.string() + "' '" + binary.string() + "'").ExitCode,
            0);
  TRun same = RunDfm("diff '" + in.string() + "' '" + binary.string() + "'");
  EXPECT_EQ(same.ExitCode, 0);
  EXPECT_EQ(same.Output, "");

  String text = ReadBytes(in);
  auto replace = [&](const String& from, const String& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace("  Caption = 'Orders'\n", "  Caption =\n    'Orders'\n");  // layout only
  replace("    Width = 240\n", "    Width = 250\n");                 // DBNavigator1
  replace("    DataField = 'name'\n", "");                           // DBEdit1
  replace("  object DataSource1: TDataSource",
          "  object Timer1: TTimer\n  end\n  object DataSource1: TDataSource");
  fs::path changed = Dir / "changed.dfm";
  WriteBytes(changed, text);
  TRun r = RunDfm("diff '" + binary.string() + "' '" + changed.string() + "'");
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Output,
            "Form1.DBNavigator1: Width: 240 \u2192 250\n"
            "Form1.DBEdit1: DataField: 'name' \u2192 (none)\n"
            "Form1.Timer1: object added (TTimer)\n");
  TRun missing = RunDfm("diff '" + in.string() + "' '" + (Dir / "missing.dfm").string() + "'");
  EXPECT_EQ(missing.ExitCode, 2);
}

}  // namespace

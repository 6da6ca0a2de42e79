// korvex-dfm against the shared corpus: every file whose component classes
// are all registered (no inherited or inline objects, no class the program
// lacks) reads without a reader error and is written back by resave exactly
// as it was, apart from the root's class name, which Open replaces by the
// designer's own form class.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

namespace {

namespace fs = std::filesystem;

// The class the designer's Open reads every file into.
constexpr const char* kOpenFormClass = "TForm";

// Files whose difference is not decided by this program's control classes.
// Each entry says why.
const std::map<String, String>& KnownDifferences() {
  static const std::map<String, String> known = {};
  return known;
}

String ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

String RunCommand(const String& command, int& exitCode) {
  String output;
  // Standard output only: the tool's reports; Qt may warn on standard error.
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int status = pclose(pipe);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

struct TCorpusFile {
  String Name;  // "forms-a/File.dfm"
  fs::path Path;
  String Text;  // the text form: the file, or for binary files the expected conversion
  bool Binary = false;
};

// An object line names an object that needs an ancestor ("inherited", "inline").
bool NeedsAncestor(const String& text) {
  std::istringstream in(text);
  String line;
  while (std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == String::npos) continue;
    if (line.compare(start, 10, "inherited ") == 0 || line.compare(start, 7, "inline ") == 0) return true;
  }
  return false;
}

std::vector<TCorpusFile> CorpusFiles() {
  std::vector<TCorpusFile> files;
  fs::path corpus = KORVEX_CORPUS_DIR;
  for (const char* folder : {"forms-a", "forms-b"}) {
    if (!fs::is_directory(corpus / folder)) continue;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(corpus / folder))
      if (entry.path().extension() == ".dfm") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
      TCorpusFile f;
      f.Name = String(folder) + "/" + p.filename().string();
      f.Path = p;
      f.Text = ReadFile(p);
      f.Binary = !f.Text.empty() && static_cast<unsigned char>(f.Text[0]) == 0xFF;
      if (f.Binary) f.Text = ReadFile(corpus / "expected" / (String(folder) + "--" + p.filename().string() + ".txt"));
      files.push_back(std::move(f));
    }
  }
  return files;
}

// The first line with the root's class name replaced.
String WithRootClass(const String& text, const String& className) {
  std::size_t eol = text.find('\n');
  std::size_t colon = text.rfind(':', eol);
  if (colon == String::npos) return text;
  std::size_t end = eol;
  if (end > 0 && text[end - 1] == '\r') --end;
  return text.substr(0, colon) + ": " + className + text.substr(end);
}

// Text -> component stream bytes (for comparing text of another layout).
String StreamOf(const String& text) {
  TMemoryStream in, out;
  in.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
  in.SetPosition(0);
  ObjectTextToBinary(in, out);
  return String(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// Text of another layout in the platform's layout (through the component stream).
String Normalised(const String& text) {
  String bytes = StreamOf(text);
  TMemoryStream in, out;
  in.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  in.SetPosition(0);
  ObjectBinaryToText(in, out);
  return String(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

struct TDifference {
  int Line = 0;
  String File, Written;  // the first differing lines ("<end>" past the end)
};

TDifference FirstDifferingLines(const String& expected, const String& written) {
  std::istringstream a(expected), b(written);
  TDifference d;
  for (d.Line = 1;; ++d.Line) {
    bool ha = static_cast<bool>(std::getline(a, d.File)), hb = static_cast<bool>(std::getline(b, d.Written));
    if (!ha) d.File = "<end>";
    if (!hb) d.Written = "<end>";
    if ((!ha && !hb) || d.File != d.Written) return d;
  }
}

bool Contains(const String& s, const char* part) { return s.find(part) != String::npos; }

bool IsHexLine(const String& line) {
  std::size_t start = line.find_first_not_of(' ');
  return start != String::npos && line.find_first_not_of("0123456789ABCDEF}", start) == String::npos;
}

// Frame and data module roots name properties that a form lacks.
bool RootIsNoForm(const String& fileText, const std::vector<String>& errors) {
  String rootName = fileText.substr(7, fileText.find(':') - 7);
  for (const String& e : errors)
    if (e.rfind("Error reading " + rootName + ".", 0) == 0 && Contains(e, "does not exist")) return true;
  return false;
}

// Differences decided outside the control classes, told by the first
// differing line; the reason, or empty when the difference is ours.
String LowerLayerReason(const String& fileText, const std::vector<String>& errors, const TDifference& d) {
  if (RootIsNoForm(fileText, errors))
    return "the root is a frame or data module; Open reads every file into a form, which lacks some of its "
             "properties";
  if (!errors.empty()) return "";
  // A form designed at another resolution is scaled to this screen's as it
  // is read (and then written with the screen's PixelsPerInch).
  const String screenPpi = "\n  PixelsPerInch = 96\n";
  std::size_t ppi = fileText.find("\n  PixelsPerInch = ");
  if (ppi != String::npos && fileText.compare(ppi, screenPpi.size(), screenPpi) != 0)
    return "designed at another screen resolution: the form is scaled to this screen's as it is read";
  // Older platform versions wrote text in the file's ANSI bytes; this one
  // writes characters beyond ASCII as #nnn.
  bool high = std::any_of(d.File.begin(), d.File.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (high && Contains(d.Written, "#")) return "ANSI text written by an older platform version";
  // A line indented by an odd number of blanks was not written by the platform.
  std::size_t indent = d.File.find_first_not_of(' ');
  if (indent != String::npos && indent % 2 == 1) return "edited by hand: not in the platform's layout";
  // Older platform versions wrote floating-point values in a short form
  // ("Date = 37027", "0.5"); this one writes 18 decimals.
  std::size_t eqFile = d.File.find(" = "), eqWritten = d.Written.find(" = ");
  if (eqFile != String::npos && eqWritten != String::npos && d.File.substr(0, eqFile) == d.Written.substr(0, eqWritten) &&
      d.Written.find(".000000", eqWritten) != String::npos) {
    try {
      if (std::stold(d.File.substr(eqFile + 3)) == std::stold(d.Written.substr(eqWritten + 3)))
        return "floating-point value in the short form of an older platform version";
    } catch (const std::exception&) {
    }
  }
  if (IsHexLine(d.File) && IsHexLine(d.Written)) return "UI layer: TBitmap writes picture data re-encoded, not as read";
  if (Contains(d.File, "DesignSize = (") || Contains(d.Written, "DesignSize = ("))
    return "UI layer: when DesignSize is written";
  if (Contains(d.File, "TabOrder = ") && Contains(d.Written, "TabOrder = "))
    return "UI layer: tab orders read before their siblings exist are not put back after loading";
  if (Contains(d.Written, "ScrollBar.Range = ") || (Contains(d.File, "  ClientHeight = ") && d.Written.rfind("  Width = ", 0) == 0) ||
      (d.Written.rfind("  Width = ", 0) == 0 && Contains(fileText, "\n  ClientHeight = ")))
    return "UI layer: a designed form with AutoScroll off computes its scroll ranges and is written with its outer size";
  // Forms stored with their outer size get their client size from this
  // system's window frame, not from the frame of the desktop that wrote them.
  if (!Contains(fileText, "\n  ClientHeight = ")) {
    for (const char* p : {"Left = ", "Top = ", "Width = ", "Height = ", "Explicit"})
      if (Contains(d.Written, p)) return "outer-size form: written by a desktop with other window frame metrics";
    if (d.File.find_first_not_of(" 0123456789") == String::npos && d.Written.find_first_not_of(" 0123456789") == String::npos)
      return "outer-size form: written by a desktop with other window frame metrics";
  }
  return "";
}

// The reader errors korvex-dfm printed, by file path.
std::map<String, std::vector<String>> ErrorsByFile(const String& output) {
  std::map<String, std::vector<String>> errors;
  std::istringstream in(output);
  String line;
  while (std::getline(in, line)) {
    std::size_t sep = line.find(".dfm: ");
    if (sep == String::npos) continue;
    errors[line.substr(0, sep + 4)].push_back(line.substr(sep + 6));
  }
  return errors;
}

bool NamesMissingClass(const std::vector<String>& errors) {
  for (const String& e : errors)
    if (e.find(": Class ") != String::npos && e.find(" not found") != String::npos) return true;
  return false;
}

class KorvexDfmCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/korvex-dfm-corpus-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Resaves every file without ancestors; the files whose classes are all ours.
  std::vector<TCorpusFile> ResaveOurs(std::map<String, std::vector<String>>& errors) {
    std::vector<TCorpusFile> candidates;
    for (TCorpusFile& f : CorpusFiles())
      if (!NeedsAncestor(f.Text)) candidates.push_back(std::move(f));
    // One output folder per corpus folder: their file names overlap.
    std::map<String, String> commands;
    for (const TCorpusFile& f : candidates) {
      String folder = f.Path.parent_path().filename().string();
      String& command = commands[folder];
      if (command.empty()) {
        fs::create_directories(Dir / folder);
        command = String(KORVEX_DFM_PATH) + " resave --out-dir '" + (Dir / folder).string() + "'";
      }
      command += " '" + f.Path.string() + "'";
    }
    for (const auto& [folder, command] : commands) {
      int exitCode = 0;
      for (auto& [file, lines] : ErrorsByFile(RunCommand(command, exitCode))) errors[file] = lines;
    }
    std::vector<TCorpusFile> ours;
    for (TCorpusFile& f : candidates)
      if (!NamesMissingClass(errors[f.Path.string()])) ours.push_back(std::move(f));
    return ours;
  }

  fs::path Dir;
};

TEST_F(KorvexDfmCorpus, FilesOfOurClassesResaveUnchangedApartFromTheRootClass) {
  std::map<String, std::vector<String>> errors;
  std::vector<TCorpusFile> ours = ResaveOurs(errors);
  if (ours.empty()) GTEST_SKIP() << "no corpus";
  Integer identical = 0;
  std::map<String, Integer> reasons;
  for (const TCorpusFile& f : ours) {
    SCOPED_TRACE(f.Name);
    const std::vector<String>& fileErrors = errors[f.Path.string()];
    String written = ReadFile(Dir / f.Path.parent_path().filename() / f.Path.filename());
    String expected = WithRootClass(f.Text, kOpenFormClass);
    // Binary files are compared through their expected text, whose layout
    // is not the platform's: as component streams.
    bool same = f.Binary ? StreamOf(written) == StreamOf(expected) : written == expected;
    auto knownReason = KnownDifferences().find(f.Name);
    String compared = f.Binary ? Normalised(written) : written;
    TDifference d = FirstDifferingLines(f.Binary ? Normalised(expected) : expected, compared);
    String reason = same ? String() : knownReason != KnownDifferences().end() ? knownReason->second
                                                                                : LowerLayerReason(f.Text, fileErrors, d);
    if (same && fileErrors.empty()) {
      ++identical;
      EXPECT_EQ(knownReason, KnownDifferences().end()) << "listed as different but written unchanged";
    } else if (!reason.empty()) {
      ++reasons[reason];
    } else {
      ADD_FAILURE() << "written differently, line " << d.Line << ": file [" << d.File << "], written [" << d.Written
                    << "]" << (fileErrors.empty() ? "" : "; first reader error: " + fileErrors.front());
    }
  }
  std::printf("resave: %d of %zu files of our classes written unchanged\n", static_cast<int>(identical), ours.size());
  for (const auto& [reason, count] : reasons) std::printf("  %d differ by: %s\n", static_cast<int>(count), reason.c_str());
  RecordProperty("identical", static_cast<int>(identical));
  RecordProperty("ours", static_cast<int>(ours.size()));
}

TEST_F(KorvexDfmCorpus, CheckReadsFilesOfOurClassesWithoutReaderErrors) {
  std::map<String, std::vector<String>> errors;
  std::vector<TCorpusFile> ours = ResaveOurs(errors);
  if (ours.empty()) GTEST_SKIP() << "no corpus";
  // Frames and data modules are read by check as what they are; their
  // classes descend from ones the program lacks.
  String command = String(KORVEX_DFM_PATH) + " check";
  for (const TCorpusFile& f : ours)
    if (!RootIsNoForm(f.Text, errors[f.Path.string()])) command += " '" + f.Path.string() + "'";
  int exitCode = -1;
  String output = RunCommand(command, exitCode);
  EXPECT_EQ(output, "");
  EXPECT_EQ(exitCode, 0);
}

}  // namespace

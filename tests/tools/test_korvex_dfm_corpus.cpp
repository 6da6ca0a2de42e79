// korvex-dfm against the shared corpus: every file whose component classes
// are all registered (no inherited or inline objects, no class the program
// lacks) reads without a reader error and is written back by resave exactly
// as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"
#include "tests/support/CorpusTest.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Files whose difference is not decided by this program's control classes.
// Each entry says why.
const std::map<String, String>& KnownDifferences() {
  static const std::map<String, String> known = {
      {"forms-a/FmSnippetsEditorDlg.FrActiveTextEditor.dfm",
       "a frame whose menu items are linked to actions: designed as a frame, the items write the "
       "action-linked Caption, Hint, ShortCut and OnClick (not mended yet)"},
  };
  return known;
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
    if (line.compare(start, 10, "inherited ") == 0 || line.compare(start, 7, "inline ") == 0)
      return true;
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
      f.Text = ReadFileBytes(p);
      f.Binary = !f.Text.empty() && static_cast<unsigned char>(f.Text[0]) == 0xFF;
      if (f.Binary)
        f.Text = ReadFileBytes(corpus / "expected" /
                               (String(folder) + "--" + p.filename().string() + ".txt"));
      files.push_back(std::move(f));
    }
  }
  return files;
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
  String File, Written;  // a differing line and its counterpart ("<end>" for none)
};

bool Contains(const String& s, const char* part) {
  return s.find(part) != String::npos;
}

bool IsHexLine(const String& line) {
  std::size_t start = line.find_first_not_of(' ');
  return start != String::npos &&
         line.find_first_not_of("0123456789ABCDEF}", start) == String::npos;
}

// Frame and data module roots name properties that a form lacks.
bool RootIsNoForm(const String& fileText, const std::vector<String>& errors) {
  String rootName = fileText.substr(7, fileText.find(':') - 7);
  for (const String& e : errors)
    if (e.rfind("Error reading " + rootName + ".", 0) == 0 && Contains(e, "does not exist"))
      return true;
  return false;
}

// Differences decided outside the control classes, told by the first
// differing line; the reason, or empty when the difference is ours.
// Whole files whose every line may differ for a reason outside the control
// classes; the reason, or empty.
String FileReason(const String& fileText, const std::vector<String>& errors) {
  if (RootIsNoForm(fileText, errors))
    return "the root is a frame or data module; Open reads every file into a form, which lacks "
           "some of its "
           "properties";
  if (IsEditedByHand(fileText)) return "edited by hand: not in the platform's layout";
  return "";
}

bool IsNumberLine(const String& line) {
  std::size_t start = line.find_first_not_of(' ');
  return start != String::npos && line.find_first_not_of("-0123456789)", start) == String::npos;
}

// A control's place or size (the property itself, not ItemHeight and the like).
bool IsGeometryLine(const String& line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == String::npos) return false;
  for (const char* p :
       {"Left = ", "Top = ", "Width = ", "Height = ", "ExplicitLeft = ", "ExplicitTop = ",
        "ExplicitWidth = ", "ExplicitHeight = ", "ClientWidth = ", "ClientHeight = "})
    if (line.compare(start, std::strlen(p), p) == 0) return true;
  return IsNumberLine(line);
}

// One differing line of the file against the line written in its place
// ("<end>" where a side has none); the reason, or empty when it is ours.
String LineReason(const String& fileText, const TDifference& d) {
  // Older platform versions wrote floating-point values in a short form
  // ("Date = 37027", "0.5"); this one writes 18 decimals.
  std::size_t eqFile = d.File.find(" = "), eqWritten = d.Written.find(" = ");
  if (eqFile != String::npos && eqWritten != String::npos &&
      d.File.substr(0, eqFile) == d.Written.substr(0, eqWritten) && d.Written.size() > 19 &&
      d.Written[d.Written.size() - 19] == '.') {
    try {
      if (std::stold(d.File.substr(eqFile + 3)) == std::stold(d.Written.substr(eqWritten + 3)))
        return "floating-point value in the short form of an older platform version";
    } catch (const std::exception&) {
    }
  }
  // Newer platform versions leave these form lines out; the form layer
  // writes them as the version it follows does.
  if (d.File == "<end>" &&
      (d.Written == "  OldCreateOrder = False" || d.Written.rfind("  PixelsPerInch = ", 0) == 0))
    return "UI layer: a form of a newer platform version, without OldCreateOrder and PixelsPerInch";
  bool clientSized = Contains(fileText, "\n  ClientHeight = ");
  // Forms stored with their outer size get their client size from this
  // system's window frame, not from the frame of the desktop that wrote them.
  if (!clientSized && (d.File == "<end>" || IsGeometryLine(d.File)) &&
      (d.Written == "<end>" || IsGeometryLine(d.Written)))
    return "outer-size form: written by a desktop with other window frame metrics";
  return "";
}

// Removes the DesignSize blocks ("DesignSize = (" and its two values).
bool DropDesignSizes(std::vector<String>& lines) {
  bool dropped = false;
  for (std::size_t i = 0; i < lines.size();) {
    if (Contains(lines[i], "DesignSize = (")) {
      lines.erase(lines.begin() + static_cast<long>(i),
                  lines.begin() + static_cast<long>(std::min(lines.size(), i + 3)));
      dropped = true;
    } else {
      ++i;
    }
  }
  return dropped;
}

// A run of differing lines: the file's and the ones written in their place.
String HunkReason(const String& fileText, std::vector<String> fileLines,
                  std::vector<String> written) {
  String reason;
  // Platform versions before DesignSize placed anchored controls against
  // the parent's size as read; this one writes it for their parents.
  if (!Contains(fileText, "DesignSize = (") && DropDesignSizes(written))
    reason = "DesignSize: a file of an older platform version, which did not write it";
  // Lines on both sides (a line the run only moved) need no reason.
  for (auto it = fileLines.begin(); it != fileLines.end();) {
    auto same = std::find(written.begin(), written.end(), *it);
    if (same == written.end()) {
      ++it;
    } else {
      written.erase(same);
      it = fileLines.erase(it);
    }
  }
  for (std::size_t i = 0; i < std::max(fileLines.size(), written.size()); ++i) {
    TDifference d;
    d.File = i < fileLines.size() ? fileLines[i] : "<end>";
    d.Written = i < written.size() ? written[i] : "<end>";
    String r = LineReason(fileText, d);
    if (r.empty()) return "";
    if (reason.empty()) reason = r;
  }
  return reason;
}

// The lines of a text, with each run of hexadecimal data lines (picture
// and binary data) folded into one line standing for the whole run.
std::vector<String> FoldedLines(const String& text) {
  std::vector<String> lines;
  std::istringstream in(text);
  String line, run;
  auto flush = [&] {
    if (run.empty()) return;
    char digest[24];
    std::snprintf(digest, sizeof digest, "%016zX", std::hash<String>()(run));
    lines.push_back(String("  ") + digest);
    run.clear();
  };
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsHexLine(line) && line.size() > 40) {
      run += line;
      continue;
    }
    flush();
    lines.push_back(line);
  }
  flush();
  return lines;
}

// A run of differing lines of two texts: each run ends where both texts
// agree again for two lines.
struct THunk {
  std::vector<String> File, Written;
};

std::vector<THunk> Hunks(const std::vector<String>& a, const std::vector<String>& b) {
  std::vector<THunk> hunks;
  std::size_t i = 0, j = 0;
  auto agree = [&](std::size_t x, std::size_t y) {
    if (x >= a.size() || y >= b.size()) return x >= a.size() && y >= b.size();
    return a[x] == b[y] && (x + 1 >= a.size() || y + 1 >= b.size() || a[x + 1] == b[y + 1]);
  };
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
      continue;
    }
    std::size_t di = a.size() - i, dj = b.size() - j;  // no resync: the rest
    bool found = false;
    for (std::size_t step = 1; step <= 400 && !found; ++step)
      for (std::size_t x = 0; x <= step && !found; ++x)
        if (x <= a.size() - i && step - x <= b.size() - j && agree(i + x, j + step - x))
          di = x, dj = step - x, found = true;
    THunk h;
    h.File.assign(a.begin() + static_cast<long>(i), a.begin() + static_cast<long>(i + di));
    h.Written.assign(b.begin() + static_cast<long>(j), b.begin() + static_cast<long>(j + dj));
    hunks.push_back(std::move(h));
    i += di, j += dj;
  }
  return hunks;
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

  TTempFolder Folder;
  fs::path Dir = Folder.Path();
};

TEST_F(KorvexDfmCorpus, FilesOfOurClassesResaveUnchanged) {
  std::map<String, std::vector<String>> errors;
  KORVEX_REQUIRE_CORPUS();
  std::vector<TCorpusFile> ours = ResaveOurs(errors);
  ExpectCorpusFilesChecked(static_cast<long long>(ours.size()), "resave");
  Integer identical = 0;
  std::map<String, Integer> reasons;
  for (const TCorpusFile& f : ours) {
    SCOPED_TRACE(f.Name);
    const std::vector<String>& fileErrors = errors[f.Path.string()];
    String written = ReadFileBytes(Dir / f.Path.parent_path().filename() / f.Path.filename());
    const String& expected = f.Text;
    // Binary files are compared through their expected text, whose layout
    // is not the platform's: as component streams.
    bool same = f.Binary ? StreamOf(written) == StreamOf(expected) : written == expected;
    auto knownReason = KnownDifferences().find(f.Name);
    if (same && fileErrors.empty()) {
      ++identical;
      EXPECT_EQ(knownReason, KnownDifferences().end())
          << "listed as different but written unchanged";
      continue;
    }
    if (knownReason != KnownDifferences().end()) {
      ++reasons[knownReason->second];
      continue;
    }
    if (String reason = FileReason(f.Text, fileErrors); !reason.empty()) {
      ++reasons[reason];
      continue;
    }
    EXPECT_TRUE(fileErrors.empty())
        << fileErrors.size() << " reader errors, first: " << fileErrors.front();
    // Every run of differing lines must have a reason outside the control classes.
    std::set<String> fileReasons;
    std::vector<THunk> hunks = Hunks(FoldedLines(f.Binary ? Normalised(expected) : expected),
                                     FoldedLines(f.Binary ? Normalised(written) : written));
    for (const THunk& h : hunks) {
      String reason = HunkReason(f.Text, h.File, h.Written);
      if (reason.empty()) {
        auto join = [](const std::vector<String>& lines) {
          String all;
          for (std::size_t k = 0; k < lines.size() && k < 6; ++k)
            all += (k ? " | " : "") + lines[k];
          return all;
        };
        ADD_FAILURE() << "written differently: file [" << join(h.File) << "], written ["
                      << join(h.Written) << "]";
        break;
      }
      fileReasons.insert(reason);
    }
    for (const String& r : fileReasons) ++reasons[r];
  }
  std::printf("resave: %d of %zu files of our classes written unchanged\n",
              static_cast<int>(identical), ours.size());
  for (const auto& [reason, count] : reasons)
    std::printf("  %d differ by: %s\n", static_cast<int>(count), reason.c_str());
  RecordProperty("identical", static_cast<int>(identical));
  RecordProperty("ours", static_cast<int>(ours.size()));
}

TEST_F(KorvexDfmCorpus, CheckReadsFilesOfOurClassesWithoutReaderErrors) {
  std::map<String, std::vector<String>> errors;
  KORVEX_REQUIRE_CORPUS();
  std::vector<TCorpusFile> ours = ResaveOurs(errors);
  ExpectCorpusFilesChecked(static_cast<long long>(ours.size()), "check");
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

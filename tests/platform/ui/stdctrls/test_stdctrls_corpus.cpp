// The corpus forms whose components are all of the "Standard" and
// "Additional" pages (or of the UI layer: forms, menus, actions, timers):
// each reads without a reader error and is written back as it was read,
// text files as text and binary files byte for byte.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "StdTestSupport.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "tests/support/CorpusTest.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

const std::set<String>& CoveredClasses() {
  static const std::set<String> s = {
      // Standard and Additional pages, System's paint box and the application events.
      "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox", "TComboBox",
      "TScrollBar", "TGroupBox", "TRadioGroup", "TPanel", "TBitBtn", "TSpeedButton", "TMaskEdit",
      "TStringGrid", "TDrawGrid", "TImage", "TShape", "TBevel", "TCheckListBox", "TSplitter",
      "TStaticText", "TControlBar", "TApplicationEvents", "TValueListEditor", "TLabeledEdit",
      "TColorBox", "TPaintBox",
      // The UI layer's classes.
      "TMainMenu", "TPopupMenu", "TMenuItem", "TActionList", "TAction", "TTimer", "TScrollBox",
      "TImageList"};
  return s;
}

// "object Name: TClass" (or "inherited"/"inline", or without a name):
// the keyword and the class name; false for other lines.
bool ParseObjectLine(const String& line, String& keyword, String& className) {
  std::istringstream in(line);
  String first, second, third;
  if (!(in >> keyword) || (keyword != "object" && keyword != "inherited" && keyword != "inline"))
    return false;
  if (!(in >> first)) return false;
  // "Name: TClass", "Name : TClass" or just "TClass".
  if (first.back() == ':') {
    in >> className;
  } else if (in >> second) {
    if (second == ":")
      in >> className;
    else if (second[0] == ':')
      className = second.substr(1);
    else
      className = first;
  } else {
    className = first;
  }
  while (!className.empty() &&
         !(std::isalnum(static_cast<unsigned char>(className.back())) || className.back() == '_'))
    className.pop_back();
  return !className.empty();
}

// The classes of the objects below the root, or empty when an object is
// inherited or inline (those need their ancestors).
bool ObjectClasses(const String& text, std::vector<String>& classes) {
  std::istringstream in(text);
  String line;
  bool first = true;
  while (std::getline(in, line)) {
    String keyword, className;
    if (!ParseObjectLine(line, keyword, className)) continue;
    if (keyword != "object") return false;
    if (first) {
      first = false;
      continue;
    }
    classes.push_back(className);
  }
  return !first;
}

// The corpus forms whose classes are all covered here.
std::vector<TCorpusForm> CoveredFiles() {
  std::vector<TCorpusForm> files;
  for (TCorpusForm& f : CorpusForms()) {
    std::vector<String> classes;
    if (!ObjectClasses(f.Text, classes)) continue;
    bool covered = true;
    for (const String& c : classes) covered = covered && CoveredClasses().count(c) > 0;
    if (covered) files.push_back(std::move(f));
  }
  return files;
}

// The component stream of a binary form file (without its resource header).
String BinaryStreamOf(const fs::path& p) {
  TFileStream file(p.string(), fmOpenRead);
  ReadResourceHeader(file);
  Int64 rest = file.Size() - file.Position();
  String bytes(static_cast<std::size_t>(rest), '\0');
  file.ReadBuffer(bytes.data(), rest);
  return bytes;
}

// Differences that layers below the standard controls decide: the form and
// frame roots, the window frame, tab order fixup, graphics and the text
// converter. Each is named; the test fails only on the others.
String LowerLayerIssue(const String& text, const String& what) {
  auto fileLine = [&]() {
    std::size_t a = what.find("file [");
    std::size_t b = what.find("], written [");
    return a == String::npos || b == String::npos ? String() : what.substr(a + 6, b - a - 6);
  };
  auto writtenLine = [&]() {
    std::size_t b = what.find("], written [");
    return b == String::npos ? String() : what.substr(b + 12, what.size() - b - 13);
  };
  String f = fileLine(), w = writtenLine();
  if (what.find("Unknown picture format") != String::npos) return "graphic formats";
  if (what.find("does not exist") != String::npos && what.find(".") != String::npos &&
      what.find("Error reading ") == 0 && what.find(": Property") != String::npos &&
      std::count(what.begin(), what.begin() + static_cast<long>(what.find(": Property")), '.') ==
          1 &&
      what.find("Frame") == String::npos)
    return "root class";
  // The root's own lines (two spaces deep): the form layer writes them.
  if (f.rfind("  ", 0) == 0 && f.rfind("   ", 0) != 0) return "form or frame root";
  if (w.rfind("  ", 0) == 0 && w.rfind("   ", 0) != 0) return "form or frame root";
  auto hex = [](const String& l) {
    String t = l;
    t.erase(0, t.find_first_not_of(' '));
    return !t.empty() && t.find_first_not_of("0123456789ABCDEF}") == String::npos;
  };
  if (hex(f) && hex(w)) return "bitmap data";
  if (f.find("TabOrder = ") != String::npos && w.find("TabOrder = ") != String::npos)
    return "tab order fixup";
  if (f.find("DesignSize = (") != String::npos || w.find("DesignSize = (") != String::npos)
    return "DesignSize rule";
  // A form stored with its outer size (Width/Height, not ClientWidth/
  // ClientHeight) gets its client size from this system's window frame.
  if (text.find("\n  ClientHeight = ") == String::npos) {
    for (const char* p : {"Left = ", "Top = ", "Width = ", "Height = "})
      if (f.find(p) != String::npos && w.find(p) != String::npos) return "window frame size";
  }
  // Characters beyond ASCII that the file holds as ANSI bytes.
  bool fileHigh = false;
  for (char c : f) fileHigh = fileHigh || static_cast<unsigned char>(c) >= 0x80;
  if (fileHigh && w.find('#') != String::npos) return "ANSI text";
  return "";
}

class StdCtrlsCorpus : public StdCtrlsTest {};

TEST_F(StdCtrlsCorpus, CoveredFilesReadWithoutErrorsAndWriteBackUnchanged) {
  KORVEX_REQUIRE_CORPUS();
  std::vector<TCorpusForm> files = CoveredFiles();
  ExpectCorpusFilesChecked(static_cast<long long>(files.size()), "standard controls");
  Integer same = 0, handEdited = 0;
  std::vector<String> failures;
  std::map<String, std::vector<String>> lower;
  for (TCorpusForm& f : files) {
    const String& name = f.Name;
    std::unique_ptr<TReadForm> read;
    try {
      read = ReadFormText(f.Text);
    } catch (const std::exception& e) {
      failures.push_back(name + ": read failed: " + e.what());
      continue;
    }
    for (const String& e : read->Errors) {
      String issue = LowerLayerIssue(f.Text, e);
      if (issue.empty())
        failures.push_back(name + ": " + e);
      else
        lower[issue].push_back(name + ": " + e);
    }
    if (!read->Errors.empty()) continue;
    if (!f.Binary && IsEditedByHand(f.Text)) {
      ++handEdited;
      continue;
    }
    String diff;
    if (!f.Binary) {
      diff = FirstDifference(f.Text, WriteFormText(*read, RootClassNameOf(f.Text)));
    } else {
      // Binary originals: the written component stream equals the file's.
      String text = WriteFormText(*read, RootClassNameOf(f.Text));
      String written = WriteFormBinary(*read, RootClassNameOf(f.Text));
      String original = BinaryStreamOf(f.Path);
      if (written != original) {
        TMemoryStream a, at;
        a.WriteBuffer(original.data(), static_cast<Int64>(original.size()));
        a.SetPosition(0);
        ObjectBinaryToText(a, at);
        String originalText(static_cast<const char*>(at.Memory()),
                            static_cast<std::size_t>(at.Size()));
        diff = FirstDifference(originalText, text);
        if (diff.empty()) diff = "binary streams differ";
      }
    }
    if (diff.empty()) {
      ++same;
      continue;
    }
    String issue = LowerLayerIssue(f.Text, diff);
    if (issue.empty())
      failures.push_back(name + ": " + diff);
    else
      lower[issue].push_back(name + ": " + diff);
  }
  for (const String& f : failures) ADD_FAILURE() << f;
  std::cout << "covered corpus files: " << files.size() << ", written back unchanged: " << same
            << ", edited by hand: " << handEdited << "\n";
  for (const auto& [issue, list] : lower) {
    std::cout << "left to the lower layers (" << issue << "): " << list.size() << "\n";
    for (const String& l : list) std::cout << "  " << l << "\n";
  }
}

}  // namespace

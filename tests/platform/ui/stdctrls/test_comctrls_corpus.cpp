// The corpus forms that use classes of the Win32, System and Dialogs pages:
// every object of those classes reads without a reader error and is
// written back as the file held it. A difference or error inside an object
// of another class (or at the root) belongs to that class's layer and is
// only counted here.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "test_comctrls_support.h"
#include "tests/support/CorpusTest.h"

namespace {

namespace fs = std::filesystem;

const std::set<String>& OurClasses() {
  static const std::set<String> s = {
      "TTabControl",    "TPageControl",       "TTabSheet",         "TRichEdit",
      "TTrackBar",      "TProgressBar",       "TUpDown",           "THotKey",
      "TAnimate",       "TDateTimePicker",    "TMonthCalendar",    "TTreeView",
      "TListView",      "THeaderControl",     "TStatusBar",        "TToolBar",
      "TToolButton",    "TCoolBar",           "TPageScroller",     "TMediaPlayer",
      "TOleContainer",  "TDdeClientConv",     "TDdeClientItem",    "TDdeServerConv",
      "TDdeServerItem", "TOpenPictureDialog", "TSavePictureDialog"};
  return s;
}

// The class an object line names ("  object Name: TClass"), or "".
String ObjectClass(const String& line) {
  std::size_t a = line.find_first_not_of(' ');
  if (a == String::npos) return "";
  String rest = line.substr(a);
  bool object = false;
  for (const char* kw : {"object ", "inherited ", "inline "})
    if (rest.rfind(kw, 0) == 0) {
      rest = rest.substr(std::strlen(kw));
      object = true;
    }
  if (!object) return "";
  std::size_t colon = rest.find(':');
  String cls = colon == String::npos ? rest : rest.substr(colon + 1);
  cls.erase(0, cls.find_first_not_of(' '));
  std::size_t end = cls.find_first_of(" \r[");
  return end == String::npos ? cls : cls.substr(0, end);
}

// The class of the object that holds each line (the root for its own lines).
std::vector<String> LineOwners(const String& text) {
  std::vector<String> owners, stack;
  std::istringstream in(text);
  String line;
  while (std::getline(in, line)) {
    String cls = ObjectClass(line);
    if (!cls.empty()) stack.push_back(cls);
    owners.push_back(stack.empty() ? String()
                                   : (stack.size() == 1 ? String("<root>") : stack.back()));
    String t = line;
    t.erase(0, t.find_first_not_of(' '));
    if ((t == "end" || t == "end\r") && !stack.empty()) stack.pop_back();
  }
  return owners;
}

Integer FirstDifferentLine(const String& a, const String& b) {
  std::istringstream x(a), y(b);
  String la, lb;
  for (Integer line = 0;; ++line) {
    bool ha = static_cast<bool>(std::getline(x, la)), hb = static_cast<bool>(std::getline(y, lb));
    if (!ha && !hb) return -1;
    if (ha && !la.empty() && la.back() == '\r') la.pop_back();
    if (hb && !lb.empty() && lb.back() == '\r') lb.pop_back();
    if (!ha || !hb || la != lb) return line;
  }
}

std::vector<String> SplitLines(const String& text) {
  std::vector<String> out;
  std::istringstream in(text);
  String line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

struct TOutcome {
  Integer Files = 0, Clean = 0, Same = 0;
  std::vector<String> Ours;                      // errors and differences in our objects
  std::map<String, std::vector<String>> Others;  // by the class that holds them
};

TOutcome CheckCorpus() {
  TOutcome out;
  for (const TCorpusForm& form : CorpusForms()) {
    const String& text = form.Text;
    bool binary = form.Binary;
    bool uses = false;
    std::istringstream in(text);
    String line;
    while (std::getline(in, line))
      if (OurClasses().count(ObjectClass(line))) uses = true;
    if (!uses) continue;
    ++out.Files;
    const String& name = form.Name;
    std::unique_ptr<TReadForm> read = ReadFormText(text);
    bool ours = false;
    for (const String& e : read->Errors) {
      // "Error reading Name.Prop: ..." names the object.
      String obj = e.substr(14, e.find_first_of(".:", 14) - 14);
      TComponent* c = read->Root ? read->Root->FindComponent(obj) : nullptr;
      String owner = c ? c->ClassName() : String("?");
      if (OurClasses().count(owner)) {
        out.Ours.push_back(name + ": " + e);
        ours = true;
      } else {
        out.Others[owner].push_back(name + ": " + e);
      }
    }
    if (!read->Errors.empty()) continue;
    ++out.Clean;
    if (binary) continue;  // the expected text of a binary file is not in the platform's layout
    String again = WriteFormText(*read, RootClassNameOf(text));
    if (FirstDifferentLine(text, again) < 0) {
      ++out.Same;
      continue;
    }
    // With as many lines on both sides every differing line is judged;
    // otherwise the first difference is.
    std::vector<String> a = SplitLines(text), b = SplitLines(again);
    std::vector<Integer> lines;
    if (a.size() == b.size()) {
      for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) lines.push_back(static_cast<Integer>(k));
    } else {
      lines.push_back(FirstDifferentLine(text, again));
    }
    std::vector<String> owners = LineOwners(text);
    for (Integer line : lines) {
      String fileLine = line < static_cast<Integer>(a.size()) ? a[static_cast<std::size_t>(line)]
                                                              : String("<end>");
      String written = line < static_cast<Integer>(b.size()) ? b[static_cast<std::size_t>(line)]
                                                             : String("<end>");
      String owner = line < static_cast<Integer>(owners.size())
                         ? owners[static_cast<std::size_t>(line)]
                         : "<end>";
      // Issues of the layers below: a form stored with its outer size gets
      // its client size (and so the bounds of aligned children) from this
      // system's window frame; date values are written by the stream
      // writer; single ANSI bytes of the file are written as character
      // codes by the text converter.
      bool bounds = false;
      for (const char* p : {"Left = ", "Top = ", "Width = ", "Height = "})
        bounds = bounds || fileLine.find(p) != String::npos;
      if (bounds && text.find("\n  ClientHeight = ") == String::npos) owner = "window frame size";
      if (fileLine.find("Date = ") != String::npos || fileLine.find("Time = ") != String::npos)
        owner = "date values";
      bool high = false;
      for (char c : fileLine) high = high || static_cast<unsigned char>(c) >= 0x80;
      if (high) owner = "ANSI text";
      String what = name + ": line " + std::to_string(line + 1) + ": file [" + fileLine +
                    "], written [" + written + "]";
      if (OurClasses().count(owner) && !ours)
        out.Ours.push_back(what);
      else
        out.Others[owner].push_back(what);
    }
  }
  return out;
}

class ComCtrlsCorpus : public StdCtrlsTest {};

TEST_F(ComCtrlsCorpus, OurObjectsReadWithoutErrorsAndWriteBackUnchanged) {
  KORVEX_REQUIRE_CORPUS();
  TOutcome out = CheckCorpus();
  ExpectCorpusFilesChecked(out.Files, "common controls");
  std::ostringstream others;
  for (const auto& [owner, list] : out.Others)
    others << "  " << owner << ": " << list.size() << " (" << list.front() << ")\n";
  std::printf(
      "%d corpus files use our classes; %d read without errors; %d text files written back "
      "unchanged\n"
      "other layers:\n%s",
      out.Files, out.Clean, out.Same, others.str().c_str());
  for (const String& s : out.Ours) ADD_FAILURE() << s;
  EXPECT_GT(out.Clean, out.Files / 2);
}

}  // namespace

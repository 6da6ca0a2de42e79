// Every form of the shared corpus, read into a live TForm and written
// again: the form's own properties come back in the platform's order with
// the platform's defaults. Child objects of classes that are not in this
// layer (buttons, labels ...) are skipped by the reader's error hook, and
// so are event bindings (the test form has no handlers).
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "tests/support/CorpusTest.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The root's own property lines of a text form ("  Name = value" and their
// continuation lines), without events and lines that name skipped children.
std::vector<String> RootProperties(const String& text, bool keepReferences) {
  std::vector<String> out;
  std::istringstream in(text);
  String line;
  bool first = true, inBlock = false, skipBlock = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      continue;
    }
    if (line.rfind("  object ", 0) == 0 || line.rfind("  inherited ", 0) == 0 ||
        line.rfind("  inline ", 0) == 0 || line == "end")
      break;
    bool cont = line.rfind("    ", 0) == 0 ||
                (inBlock && line.rfind("  ", 0) == 0 && line.find(" = ") == String::npos);
    if (cont) {
      if (!skipBlock) out.push_back(line);
      if (line.back() == ')' || line.back() == '}') inBlock = false;
      continue;
    }
    String name = line.substr(2, line.find(" = ") - 2);
    String value = line.find(" = ") == String::npos ? String() : line.substr(line.find(" = ") + 3);
    inBlock = value == "(" || value == "{" ||
              (value.size() > 1 && value[0] == '(' && value.back() != ')');
    skipBlock = name.rfind("On", 0) == 0 || name == "DesignSize" || name.rfind("Explicit", 0) == 0;
    bool reference =
        name == "ActiveControl" || name == "Menu" || name == "PopupMenu" || name == "Action";
    if (reference && !keepReferences) skipBlock = true;
    if (!skipBlock) out.push_back(line);
  }
  return out;
}

TEST(CorpusForms, RootPropertiesComeBackUnchanged) {
  RegisterTestControls();
  Application->Initialize();
  KORVEX_REQUIRE_CORPUS();
  fs::path corpus = KORVEX_CORPUS_DIR;
  Integer checked = 0;
  std::vector<String> failures;
  for (const char* folder : {"forms-a", "forms-b"}) {
    for (const auto& entry : fs::directory_iterator(corpus / folder)) {
      if (entry.path().extension() != ".dfm") continue;
      String text = ReadFileBytes(entry.path());
      if (text.rfind("object ", 0) != 0) continue;  // binary files and inherited forms
      // Files edited by hand (not in the platform's layout) are left out.
      if (IsEditedByHand(text)) continue;
      // Only forms: the root's class is a form when it streams form properties.
      if (text.find("\n  PixelsPerInch = ") == String::npos &&
          text.find("\n  OldCreateOrder = ") == String::npos)
        continue;
      TMemoryStream src, bin, out;
      src.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
      src.SetPosition(0);
      ObjectTextToBinary(src, bin);
      bin.SetPosition(0);
      auto* form = new TForm(nullptr);
      TReader reader(bin, 4096);
      reader.OnError = [](TReader&, const String&, bool& handled) { handled = true; };
      try {
        reader.ReadRootComponent(form);
      } catch (const std::exception& e) {
        failures.push_back(entry.path().filename().string() + ": read failed: " + e.what());
        delete form;
        continue;
      }
      TMemoryStream again;
      WriteComponentToStream(again, form);
      again.SetPosition(0);
      ObjectBinaryToText(again, out);
      String written(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
      delete form;
      std::vector<String> want = RootProperties(text, false), got = RootProperties(written, false);
      ++checked;
      if (want != got) {
        String diff;
        for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
          String a = i < want.size() ? want[i] : "<none>", b = i < got.size() ? got[i] : "<none>";
          if (a != b) {
            diff = "first difference: file has [" + a + "], written [" + b + "]";
            break;
          }
        }
        failures.push_back(entry.path().filename().string() + ": " + diff);
      }
    }
  }
  ExpectCorpusFilesChecked(checked, "root properties of forms");
  for (const String& f : failures) ADD_FAILURE() << f;
  std::cout << "forms checked: " << checked << ", differing: " << failures.size() << "\n";
}

}  // namespace

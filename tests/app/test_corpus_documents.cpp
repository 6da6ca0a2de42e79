// Every corpus form whose classes this program registers opens as a page;
// saving it, opening the saved file and saving again writes the same text.
#include <filesystem>

#include "MainWindowFixture.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "tests/support/CorpusTest.h"

namespace {

namespace fs = std::filesystem;

// The file reads without any error into a plain root of the class: every
// class it names is registered and every property is known.
template <class TRoot>
bool ReadsCleanly(const String& path) {
  TRoot probe(nullptr);
  try {
    TStringList events;
    ReadFormFromFile(path, &probe, &events, {}, {});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A form file whose root is a form: it reads into a form, and not into a
// frame (a frame's file reads into both; Open makes a form of every file).
bool IsRegisteredForm(const String& path) {
  return ReadsCleanly<TForm>(path) && !ReadsCleanly<TFrame>(path);
}

// Reads a form text into a plain form and writes it again, keeping what the
// file says of itself (its root class, its text style).
String PlainRoundTrip(const String& text) {
  TForm form(nullptr);
  TStringList events;
  TFormFileStyle style;
  TStringStream in(text);
  ReadFormFromStream(in, &form, &events, {}, {}, &style);
  TStringStream out("");
  WriteFormToStream(out, &form, true, &events, &style);
  return out.DataString();
}

TEST_F(MainWindowTest, CorpusFormsOpenAndSurviveASaveRoundTrip) {
  KORVEX_REQUIRE_CORPUS();
  std::vector<String> files;
  for (const char* folder : {"forms-a", "forms-b"})
    for (const auto& entry : fs::directory_iterator(fs::path(KORVEX_CORPUS_DIR) / folder))
      if (entry.path().extension() == ".dfm") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());

  Integer opened = 0;
  for (const String& file : files) {
    if (!IsRegisteredForm(file)) continue;
    ++opened;
    ModalSeam::Clear();
    Open(file);
    ASSERT_EQ(Pages(), 1) << file << ": no page";
    EXPECT_EQ(Questions(), 0) << file;
    String first = TempFile("first.dfm");
    Save(first);
    Main->FileCloseAll->Execute();
    Open(first);
    ASSERT_EQ(Pages(), 1) << file << ": the saved file gives no page";
    String second = TempFile("second.dfm");
    Save(second);
    Main->FileCloseAll->Execute();
    // The saved text is a fixed point: of the designer's Open and Save,
    // and of a plain form's read and write.
    String firstText = ReadFileBytes(first);
    EXPECT_EQ(ReadFileBytes(second), firstText)
        << file << ": the second save differs from the first";
    EXPECT_EQ(PlainRoundTrip(firstText), firstText)
        << file << ": a plain form writes it back differently";
  }
  std::cout << opened << " of " << files.size()
            << " corpus files are forms of registered classes\n";
  ExpectCorpusFilesChecked(opened, "opened and saved as documents");
}

}  // namespace

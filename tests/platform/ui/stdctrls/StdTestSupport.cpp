/*
 * Reads text form files into live components and writes them back, as text or as a component
 * stream, for the standard-control tests. ReadFormText converts the text to binary and reads it
 * with a reader whose error hook collects messages and whose method hook swaps each handler name
 * for a placeholder code. The writers then put a temporary method table on the root's class, so
 * the writer finds each code's name again, and afterwards patch the root class name to the file's
 * own. The other helpers compare texts line by line, list the corpus forms and check round trips,
 * and the fixture makes a shown form on demand.
 */
#include "StdTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdRegister.h"
#include "tests/support/TestFiles.h"

namespace {

// Handler names become placeholder codes (their 1-based position), which a
// live event never calls; for writing, a method table on the root's class
// names them again.
class TMethodTableScope {
 public:
  // The table is little-endian: a 16-bit count, then per name a 16-bit entry size, a 32-bit code
  // and a length-prefixed name. The size is the name's length plus 7 (two size bytes, four code
  // bytes, one length byte), so a 12-character name at index 0 gets size 19 and code 1.
  TMethodTableScope(TComponent* root, const TStringList& names) : FRoot(root) {
    auto put16 = [this](std::uint16_t v) {
      FTable.push_back(static_cast<std::uint8_t>(v));
      FTable.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put16(static_cast<std::uint16_t>(names.Count()));
    for (Integer k = 0; k < names.Count(); ++k) {
      // The name's length goes into one byte, so longer names are cut to 255 bytes.
      String handler = names.Strings(k).substr(0, 255);
      put16(static_cast<std::uint16_t>(handler.size() + 7));
      auto code = static_cast<std::uint32_t>(k + 1);
      for (int b = 0; b < 4; ++b) FTable.push_back(static_cast<std::uint8_t>(code >> (8 * b)));
      FTable.push_back(static_cast<std::uint8_t>(handler.size()));
      FTable.insert(FTable.end(), handler.begin(), handler.end());
    }
    // The old pointer is kept so the destructor can put it back, also while an exception unwinds.
    // The class only points at FTable while this scope lives, which is why callers write inside
    // braces.
    FSaved = root->ClassType()->MethodTable;
    root->ClassType()->MethodTable = FTable.data();
  }
  ~TMethodTableScope() { FRoot->ClassType()->MethodTable = FSaved; }

 private:
  TComponent* FRoot;
  // Owns the bytes that the class's MethodTable points to during the scope.
  std::vector<std::uint8_t> FTable;
  const std::uint8_t* FSaved = nullptr;
};

}  // namespace

// A class name ending in "Frame" and longer than five characters picks a TFrame root: "TMainFrame"
// does, a bare "Frame" does not. The text is converted to a binary stream first, because the
// reader reads binary streams.
std::unique_ptr<TReadForm> ReadFormText(const String& text) {
  auto owned = std::make_unique<TReadForm>();
  TReadForm& r = *owned;
  String cls = RootClassNameOf(text);
  bool frame = cls.size() > 5 && cls.compare(cls.size() - 5, 5, "Frame") == 0;
  if (frame)
    r.Root = std::make_unique<TFrame>(nullptr);
  else
    r.Root = std::make_unique<TForm>(nullptr);
  TMemoryStream src, bin;
  src.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
  src.SetPosition(0);
  ObjectTextToBinary(src, bin);
  bin.SetPosition(0);
  TReader reader(bin, 4096);
  // Messages that already start with "Error reading " are kept as they are; others get that prefix
  // and the object's name. Every collected error therefore starts with the same 14 characters,
  // which the corpus test cuts off to find the object.
  reader.OnError = [&r](TReader& rd, const String& message, bool& handled) {
    bool named = message.rfind("Error reading ", 0) == 0;
    r.Errors.push_back(named ? message : "Error reading " + rd.ObjectName() + ": " + message);
    handled = true;
  };
  // A name seen before reuses its index, and the code is the index plus 1. The first name is 0 →
  // code 1, the same k + 1 that TMethodTableScope gives it, so the writer turns the code back into
  // the same name.
  reader.OnFindMethod = [&r](TReader&, const String& name, void*& address, bool& error) {
    Integer index = r.Events.IndexOf(name);
    if (index < 0) index = r.Events.Add(name);
    address = PlaceholderCode(static_cast<std::uintptr_t>(index) + 1);
    error = false;
  };
  reader.ReadRootComponent(r.Root.get());
  return owned;
}

// The method table is restored at the brace before the bytes are copied. Byte 4 holds the short
// string's length after the four-byte signature, and the patch runs only when that byte is below
// 0xF0. For example, "TPF0" 5 "TForm" rest becomes "TPF0" 6 "TForm1" followed by the bytes from
// index 10.
String WriteFormBinary(TReadForm& read, const String& rootClassName) {
  TMemoryStream bin;
  {
    TMethodTableScope scope(read.Root.get(), read.Events);
    TWriter writer(bin, 4096);
    writer.WriteRootComponent(read.Root.get());
  }
  String bytes(static_cast<const char*>(bin.Memory()), static_cast<std::size_t>(bin.Size()));
  // "TPF0", then the root's class name as a short string.
  if (bytes.size() > 5 && static_cast<unsigned char>(bytes[4]) < 0xF0) {
    std::size_t len = static_cast<unsigned char>(bytes[4]);
    bytes = bytes.substr(0, 4) + static_cast<char>(rootClassName.size()) + rootClassName +
            bytes.substr(5 + len);
  }
  return bytes;
}

// The root's class name is replaced from the first ": " to the end of the first line, so "object
// Form1: TForm" becomes "object Form1: TForm1". If that ": " lies past the first line break, the
// text is left as it is.
String WriteFormText(TReadForm& read, const String& rootClassName) {
  TMemoryStream bin, out;
  {
    TMethodTableScope scope(read.Root.get(), read.Events);
    TWriter writer(bin, 4096);
    writer.WriteRootComponent(read.Root.get());
  }
  bin.SetPosition(0);
  ObjectBinaryToText(bin, out);
  String text(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
  // The live root is a TForm; the file named its own form class.
  std::size_t colon = text.find(": ");
  std::size_t eol = text.find_first_of("\r\n");
  if (colon != String::npos && eol != String::npos && colon < eol)
    text = text.substr(0, colon + 2) + rootClassName + text.substr(eol);
  return text;
}

String ResaveFormText(const String& text, std::vector<String>* errors) {
  std::unique_ptr<TReadForm> r = ReadFormText(text);
  // The errors are copied out before the write.
  if (errors) *errors = r->Errors;
  return WriteFormText(*r, RootClassNameOf(text));
}

// Falls back to "TForm" when the first line has no ": " or when the text has no line break at all.
String RootClassNameOf(const String& text) {
  std::size_t colon = text.find(": ");
  std::size_t eol = text.find_first_of("\r\n");
  if (colon == String::npos || eol == String::npos || colon > eol) return "TForm";
  return text.substr(colon + 2, eol - colon - 2);
}

String FirstDifference(const String& want, const String& got) {
  std::istringstream a(want), b(got);
  String la, lb;
  Integer line = 0;
  while (true) {
    bool ha = static_cast<bool>(std::getline(a, la));
    bool hb = static_cast<bool>(std::getline(b, lb));
    ++line;
    if (!ha && !hb) return "";
    if (ha && !la.empty() && la.back() == '\r') la.pop_back();
    if (hb && !lb.empty() && lb.back() == '\r') lb.pop_back();
    if (!ha) la = "<end>";
    if (!hb) lb = "<end>";
    if (la != lb)
      return "line " + std::to_string(line) + ": file [" + la + "], written [" + lb + "]";
  }
}

String ReadCorpusFile(const String& relativePath) {
  return ReadFileBytes(String(KORVEX_CORPUS_DIR) + "/" + relativePath);
}

// Only the folders forms-a and forms-b are read, and only files with the exact extension ".dfm",
// sorted within each folder. A file whose first byte is 0xFF is marked Binary, and its Text is
// replaced by expected/<folder>--<name>.txt.
std::vector<TCorpusForm> CorpusForms() {
  namespace fs = std::filesystem;
  std::vector<TCorpusForm> forms;
  fs::path corpus = KORVEX_CORPUS_DIR;
  if (!fs::exists(corpus)) return forms;
  for (const char* folder : {"forms-a", "forms-b"}) {
    std::vector<String> names;
    for (const auto& entry : fs::directory_iterator(corpus / folder))
      if (entry.path().extension() == ".dfm") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const String& name : names) {
      TCorpusForm f;
      f.Name = String(folder) + "/" + name;
      f.Path = (corpus / folder / name).string();
      f.Text = ReadCorpusFile(f.Name);
      f.Binary = !f.Text.empty() && static_cast<unsigned char>(f.Text[0]) == 0xFF;
      if (f.Binary) f.Text = ReadCorpusFile("expected/" + String(folder) + "--" + name + ".txt");
      forms.push_back(std::move(f));
    }
  }
  return forms;
}

void ExpectRoundTrip(const String& text) {
  std::vector<String> errors;
  // Each reader error becomes its own failure, and on a mismatch the whole written text is printed
  // after the first differing line.
  String again = ResaveFormText(text, &errors);
  for (const String& e : errors) ADD_FAILURE() << e;
  EXPECT_EQ(FirstDifference(text, again), "") << again;
}

// Registers the standard control classes, which ControlDefaults looks up by name with GetClass.
void StdCtrlsTest::SetUp() {
  RegisterStandardControls();
  Application->Initialize();
  ModalSeam::Clear();
}

void StdCtrlsTest::TearDown() {
  // The form is deleted before any queued input is flushed and the modal seam is cleared.
  delete FForm;
  FForm = nullptr;
  TestInput::Flush();
  ModalSeam::Clear();
}

// The form is made on the first call only; later calls return the same form, and TearDown deletes
// it.
TForm* StdCtrlsTest::ShownForm() {
  if (!FForm) {
    FForm = new TForm(nullptr);
    FForm->SetBounds(100, 100, 400, 300);
    FForm->Show();
    TestInput::Flush();
  }
  return FForm;
}

// The form belongs to read.Root so that WriteFormText can write it. The control's name is its
// class name without the first character plus "1", so "TButton" becomes "Button1".
TEST_P(ControlDefaults, NewControlHasThePlatformsSizeAndWritesOnlyWhatDiffers) {
  const TDefaultCase& c = GetParam();
  TClass cls = GetClass(c.ClassName);
  ASSERT_NE(cls, nullptr) << c.ClassName;
  TReadForm read;
  auto* form = new TForm(nullptr);
  read.Root.reset(form);
  form->SetName("Form1");
  auto* control = dynamic_cast<TControl*>(cls->NewComponent(form));
  ASSERT_NE(control, nullptr);
  control->SetParent(form);
  control->SetName(String(c.ClassName).substr(1) + "1");
  control->SetLeft(8);
  control->SetTop(16);
  // A width of 0 expects the text size of the control's name in its own font.
  TSize size = c.Width ? TSize{c.Width, c.Height} : MeasureText(control->Font(), control->Name());
  EXPECT_EQ(control->Width(), size.cx);
  EXPECT_EQ(control->Height(), size.cy);
  if (!c.Text) return;
  String text = WriteFormText(read, "TForm1");
  // The first two-space "  object " line is the control's, and the last "end" is the form's. The
  // compared slice therefore runs from the control's object line through its own closing "end" and
  // newline.
  std::size_t start = text.find("  object ");
  ASSERT_NE(start, String::npos);
  // The control's object, without the form's closing "end".
  EXPECT_EQ(FirstDifference(c.Text, text.substr(start, text.rfind("end") - start)), "");
}

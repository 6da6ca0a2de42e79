// Shared set-up of the tests of the standard controls: reading form text
// into live components with the handler names kept aside (as the designer's
// Open does), and writing them back as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

// A form (or frame) read from text, with the handler names its events named.
struct TReadForm {
  std::unique_ptr<TComponent> Root;
  TForm* Form() const { return dynamic_cast<TForm*>(Root.get()); }
  std::vector<String> Errors;
  // "Button1.OnClick=Button1Click" lines, in reading order.
  TStringList Events;
};

// Reads a text form into a new TForm (a TFrame for a frame's file, whose
// class name ends in "Frame"); reader errors are collected.
std::unique_ptr<TReadForm> ReadFormText(const String& text);
// Writes the form as text, with the events of the read put back in place;
// the root's class name is the one given (the file's own).
String WriteFormText(TReadForm& read, const String& rootClassName);
// Writes the form as a component stream ("TPF0" and the root object), the
// root's class name replaced by the one given.
String WriteFormBinary(TReadForm& read, const String& rootClassName);
// Reads and writes back; the written text has the original root class name.
String ResaveFormText(const String& text, std::vector<String>* errors = nullptr);
// The root class name of a text form ("TForm1" of "object Form1: TForm1").
String RootClassNameOf(const String& text);
// The first line that differs, or "" when both texts are equal.
String FirstDifference(const String& want, const String& got);
// A file of the shared corpus as bytes.
String ReadCorpusFile(const String& relativePath);

// A form file of the shared corpus.
struct TCorpusForm {
  String Name;  // "forms-a/File.dfm"
  String Path;
  bool Binary = false;
  String Text;  // the text form (for binary files: the expected conversion)
};
// Every form file of the corpus folders, sorted by folder and name; none
// where the corpus is missing.
std::vector<TCorpusForm> CorpusForms();

// Reads the text and writes it back; expects no reader error and the same text.
void ExpectRoundTrip(const String& text);

// Sets up the application and every standard control class.
class StdCtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A shown form of 400 x 300 for behaviour tests.
  TForm* ShownForm();
  TForm* FForm = nullptr;
};

// One row of a defaults table: a new control of the class, named like its
// class without the "T" and a 1, placed at (8, 16) on a form, has this size
// and writes exactly this object text (nullptr: the size only). A width of
// 0 stands for an auto-sized control: the size of its caption (its name) in
// the form's font.
struct TDefaultCase {
  const char* ClassName;
  Integer Width, Height;
  const char* Text;
};

// The one shape of the defaults tables: each test file instantiates it with
// its table, INSTANTIATE_TEST_SUITE_P(Page, ControlDefaults, ValuesIn(kTable),
// DefaultCaseName).
class ControlDefaults : public StdCtrlsTest, public ::testing::WithParamInterface<TDefaultCase> {};
inline String DefaultCaseName(const ::testing::TestParamInfo<TDefaultCase>& info) {
  return info.param.ClassName;
}

// Reading and writing live components through the component stream.
#include <gtest/gtest.h>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Writer.h"
#include "tests/support/TestClasses.h"

namespace {

// Runs the text-to-binary converter and copies every byte written into the memory stream, Memory()
// for Size() bytes, into a String that a TStringStream can read again.
String ToBinary(const String& text) {
  TStringStream in(text);
  TMemoryStream out;
  ObjectTextToBinary(in, out);
  return String(static_cast<const char*>(out.Memory()), static_cast<std::size_t>(out.Size()));
}

// The inverse of ToBinary: binary stream bytes in, the object text the converter produces out.
String ToText(const String& binary) {
  TStringStream in(binary);
  TStringStream out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

// Streams a live root to binary and converts it to text, so tests can compare a written component
// with readable form text.
String WriteRoot(TComponent* root) {
  TMemoryStream bin;
  WriteComponentToStream(bin, root);
  return ToText(
      String(static_cast<const char*>(bin.Memory()), static_cast<std::size_t>(bin.Size())));
}

// Holds the OnError messages in the order the reader reported them; it is empty when the read met
// no error.
struct ReadResult {
  std::vector<String> Errors;
};

// Reads text into root; errors are collected and handled when handle is true.
ReadResult ReadText(const String& text, TComponent* root, bool handle = true) {
  // The text is converted to binary first, because TReader reads only the binary stream.
  ReadResult result;
  TStringStream bin(ToBinary(text));
  TReader reader(bin, 4096);
  // The handler captures result and handle by reference. With handle false the error stays
  // unhandled, and the later test shows that such an error ends the read with EReadError.
  reader.OnError = [&](TReader&, const String& message, bool& handled) {
    result.Errors.push_back(message);
    handled = handle;
  };
  // The reader fills the root it is given rather than creating one, so its name, children and
  // properties come from the text.
  reader.ReadRootComponent(root);
  return result;
}

// Each test registers the test classes first, so class names in the text such as TTestWidget can
// be created; TNoSuchClass is used as a class name that does not resolve.
class ComponentStreaming : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
};

// One value of each kind, and also the exact text WriteRoot must reproduce at the end of the first
// test. Its formatting therefore has to match the writer's output: Ratio with 18 decimals, the
// apostrophe written as #39, and properties such as Items = <> on the children. Buddy names
// Widget3 before Widget3 is declared.
const char* const kFullForm =
    "object TestForm1: TTestForm\n"
    "  object Widget1: TTestWidget\n"
    "    Count = 3\n"
    "    Color = clRed\n"
    "    Visible = False\n"
    "    Shape = tsSquare\n"
    "    Styles = [tstBold, tstUnderline]\n"
    "    Ratio = 1.500000000000000000\n"
    "    Price = 2.5c\n"
    "    Big = 1099511627776\n"
    "    Caption = 'It'#39's'\n"
    "    Font.Height = -13\n"
    "    Font.Name = 'Courier'\n"
    "    Items = <\n"
    "      item\n"
    "        Caption = 'first'\n"
    "      end\n"
    "      item\n"
    "        Width = 80\n"
    "      end>\n"
    "    Lines.Strings = (\n"
    "      'one'\n"
    "      'two')\n"
    "    Buddy = Widget3\n"
    "    OnClick = Widget1Click\n"
    "    object Widget2: TTestWidget\n"
    "      Count = 0\n"
    "      Color = 12345\n"
    "      Font.Name = 'Tahoma'\n"
    "      Items = <>\n"
    "    end\n"
    "  end\n"
    "  object Widget3: TTestWidget\n"
    "    Count = 7\n"
    "    Font.Name = 'Tahoma'\n"
    "    Items = <>\n"
    "    Left = 20\n"
    "    Top = 30\n"
    "  end\n"
    "end\n";

TEST_F(ComponentStreaming, ReadsEveryKindOfValueAndWritesItBackUnchanged) {
  TTestForm form(nullptr);
  ReadResult r = ReadText(kFullForm, &form);
  // An empty error list shows that every property, class and reference in kFullForm was accepted.
  EXPECT_TRUE(r.Errors.empty()) << r.Errors.front();
  EXPECT_EQ(form.Name(), "TestForm1");
  // Widget2 is nested inside Widget1 in the text, yet the count is 3: each of Widget1, Widget2 and
  // Widget3 is owned by the root, while nesting shows up only in Children.
  ASSERT_EQ(form.ComponentCount(), 3);
  // Widget1 is a field of the form that the reader assigns by matching the component's name.
  auto* w1 = form.Widget1;
  ASSERT_NE(w1, nullptr) << "published field assigned by name";
  EXPECT_EQ(w1->Count, 3);
  // The identifier clRed is read as the colour value 0x0000FF. Widget2's Color = 12345 is a plain
  // number and is kept as one.
  EXPECT_EQ(w1->Color, 0x0000FF);
  EXPECT_FALSE(w1->Visible);
  EXPECT_EQ(w1->Shape, tsSquare);
  EXPECT_EQ(w1->Styles, (TTestStyles{tstBold, tstUnderline}));
  EXPECT_EQ(w1->Ratio, 1.5L);
  // A currency value is stored scaled by 10000: 2.5c becomes 2.5 × 10000 = 25000.
  EXPECT_EQ(w1->Price.Scaled, 25000);
  // 1099511627776 equals 2^40, beyond 32 bits, so the text must carry a 64-bit integer.
  EXPECT_EQ(w1->Big, Int64(1) << 40);
  // #39 is the apostrophe's character code, and the quoted runs around it join into one string,
  // "It's".
  EXPECT_EQ(w1->Caption, "It's");
  EXPECT_EQ(w1->Font()->Height, -13);
  EXPECT_EQ(w1->Font()->FontName, "Courier");
  ASSERT_EQ(w1->Items()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(w1->Items()->Items(0))->Caption, "first");
  EXPECT_EQ(static_cast<TTestItem*>(w1->Items()->Items(1))->Width, 80);
  // Text() ends every line, including the last, with CRLF.
  EXPECT_EQ(w1->Lines()->Text(), "one\r\ntwo\r\n");
  // Buddy names Widget3 before Widget3 exists, so this reference can only be set after the rest of
  // the form has been read.
  EXPECT_EQ(w1->Buddy(), form.FindComponent("Widget3")) << "forward reference fixed up";
  ASSERT_EQ(w1->Children.size(), 1u);
  EXPECT_EQ(w1->Children[0]->Name(), "Widget2");
  EXPECT_EQ(w1->Children[0]->Color, 12345);
  auto* w3 = static_cast<TTestWidget*>(form.FindComponent("Widget3"));
  // Left and Top are packed into one value, with Top in the high 16 bits and Left in the low: (30
  // << 16) | 20 = 1966100.
  EXPECT_EQ(w3->DesignInfo(), (30 << 16) | 20);
  // Loaded runs exactly once, after the whole read, and the loading state is off afterwards.
  EXPECT_EQ(w3->LoadedCount, 1);
  EXPECT_FALSE(w3->IsLoading());

  // The text binds OnClick to Widget1Click, which the call reaches on the form and which counts
  // Clicks.
  w1->OnClick(w1);
  EXPECT_EQ(form.Clicks, 1) << "OnClick bound to the published method";

  // The write has to give back kFullForm character for character, so any change in what the writer
  // emits or how it lays it out breaks this test.
  EXPECT_EQ(WriteRoot(&form), kFullForm);
}

// Against an ancestor, a collection is written only where its items differ;
// an empty one equal to the ancestor's is left out.
TEST_F(ComponentStreaming, CollectionsEqualToTheAncestorsAreLeftOut) {
  const char* text =
      "object TestForm1: TTestForm\n"
      "  object Widget1: TTestWidget\n"
      "    Items = <\n"
      "      item\n"
      "        Caption = 'first'\n"
      "      end>\n"
      "  end\n"
      "  object Widget3: TTestWidget\n"
      "  end\n"
      "end\n";
  // Ancestor and form are read from the same text, so at first they differ in nothing.
  TTestForm ancestor(nullptr), form(nullptr);
  ReadText(text, &ancestor);
  ReadText(text, &form);
  // The inner block destroys the writer before bin is copied, so the writer is finished with the
  // stream when its bytes are taken.
  auto descendentText = [&] {
    TMemoryStream bin;
    {
      TWriter writer(bin, 4096);
      writer.WriteDescendent(&form, &ancestor);
    }
    return ToText(
        String(static_cast<const char*>(bin.Memory()), static_cast<std::size_t>(bin.Size())));
  };
  // With no difference there is nothing to write for either Items. descendentText is called a
  // second time only to show the text on failure.
  EXPECT_EQ(descendentText().find("Items"), String::npos) << descendentText();

  // Changing the caption of item 0 makes Widget1's collection differ from the ancestor's, so it is
  // written again.
  static_cast<TTestItem*>(
      static_cast<TTestWidget*>(form.FindComponent("Widget1"))->Items()->Items(0))
      ->Caption = "changed";
  // One empty item added to Widget3's empty collection makes it differ too. The expected text
  // shows Widget3 under "inherited" and its Items written with that single empty item.
  static_cast<TTestWidget*>(form.FindComponent("Widget3"))->Items()->Add();
  String changed = descendentText();
  EXPECT_NE(changed.find("Caption = 'changed'"), String::npos) << changed;
  EXPECT_NE(
      changed.find("  inherited Widget3: TTestWidget\n    Items = <\n      item\n      end>\n"),
      String::npos)
      << changed;
}

TEST_F(ComponentStreaming, DateTimePropertiesAreWrittenAsPlainFloats) {
  TTestForm form(nullptr);
  form.SetName("F");
  // The widget is given the form as owner, so writing the form writes it as a child.
  auto* w = new TTestWidget(&form);
  w->SetName("W");
  // The expected text has no date suffix: When is written as an ordinary extended float with 18
  // decimals, 37027.500000000000000000.
  w->When = 37027.5;
  String text = WriteRoot(&form);
  EXPECT_NE(text.find("    When = 37027.500000000000000000\n"), String::npos) << text;
}

TEST_F(ComponentStreaming, HandledErrorsSkipThePropertyOrObjectAndGoOn) {
  TTestForm form(nullptr);
  // The input has one fault of each kind: an unknown property (Bogus), an unknown identifier for
  // an enumerated property (tsHexagon), an unregistered class (TNoSuchClass, whose properties and
  // child Inner go with it) and a second component named Widget1.
  ReadResult r = ReadText(
      "object F: TTestForm\n"
      "  object Widget1: TTestWidget\n"
      "    Bogus = 5\n"
      "    Shape = tsHexagon\n"
      "    Count = 4\n"
      "  end\n"
      "  object X: TNoSuchClass\n"
      "    Count = 1\n"
      "    object Inner: TTestWidget\n"
      "    end\n"
      "  end\n"
      "  object Widget1: TTestWidget\n"
      "    Count = 9\n"
      "  end\n"
      "  object Widget3: TTestWidget\n"
      "    Count = 5\n"
      "  end\n"
      "end\n",
      &form);
  std::vector<String> expected = {
      "Error reading Widget1.Bogus: Property Bogus does not exist",
      "Error reading Widget1.Shape: Invalid property value",
      "Class TNoSuchClass not found",
      "A component named Widget1 already exists",
  };
  // Property errors carry the prefix "Error reading <component>.<property>:"; the class error and
  // the duplicate-name error have no such prefix.
  EXPECT_EQ(r.Errors, expected);
  // Widget1 and Widget3 remain. X and Inner are never created, and the second Widget1 is created
  // and then freed.
  ASSERT_EQ(form.ComponentCount(), 2) << "the duplicate was created, then freed";
  // Count = 4 comes after the two bad properties, so reading goes on inside the same object; the
  // duplicate's Count = 9 does not reach the first Widget1.
  EXPECT_EQ(form.Widget1->Count, 4);
  EXPECT_EQ(static_cast<TTestWidget*>(form.FindComponent("Widget3"))->Count, 5);
}

TEST_F(ComponentStreaming, AnUnhandledErrorEndsTheReadAndKeepsWhatWasRead) {
  TTestForm form(nullptr);
  // handle is false, so the unknown property in Widget2 is not handled and the read is ended by
  // EReadError.
  EXPECT_THROW(ReadText("object F: TTestForm\n"
                        "  object Widget1: TTestWidget\n"
                        "    Count = 1\n"
                        "  end\n"
                        "  object Widget2: TTestWidget\n"
                        "    Bogus = 1\n"
                        "  end\n"
                        "end\n",
                        &form, false),
               EReadError);
  // Widget2 was created before its bad property was read, so it stays along with Widget1.
  EXPECT_EQ(form.ComponentCount(), 2);
  EXPECT_FALSE(form.Widget1->IsLoading()) << "loading state cleared after a failure";
}

TEST_F(ComponentStreaming, RootNameIsMadeUniqueAmongLiveRootsUnlessDesigning) {
  TTestForm existing(nullptr);
  existing.SetName("TestForm1");
  // The lookup reports TestForm1 as already live, so the reader gives the new root the next free
  // name, TestForm1_1. The lambda holds existing by reference, so it is unregistered through the
  // token before existing goes out of scope.
  int token = RegisterFindGlobalComponent(
      [&](const String& name) -> TComponent* { return name == "TestForm1" ? &existing : nullptr; });
  TTestForm copy(nullptr);
  ReadText("object TestForm1: TTestForm\nend\n", &copy);
  EXPECT_EQ(copy.Name(), "TestForm1_1");

  TTestForm designed(nullptr);
  designed.SetName("Designed");
  // A designed root keeps its own name, Designed, rather than taking the name in the text.
  designed.SetDesigning(true);
  ReadText("object TestForm1: TTestForm\nend\n", &designed);
  EXPECT_EQ(designed.Name(), "Designed") << "a designed root keeps its name";
  UnregisterFindGlobalComponent(token);
}

TEST_F(ComponentStreaming, ReferencesIntoOtherRootsResolveThroughTheLookupChain) {
  TTestForm other(nullptr);
  other.SetName("Other");
  // Target is owned by another root, so it can only be reached through the global lookup
  // registered below.
  auto* target = new TTestWidget(&other);
  target->SetName("Target");
  // The lookup resolves "Other" to the other root, and "Other.Target" is then looked up inside it.
  int token = RegisterFindGlobalComponent(
      [&](const String& name) -> TComponent* { return name == "Other" ? &other : nullptr; });
  TTestForm form(nullptr);
  ReadText(
      "object F: TTestForm\n  object Widget1: TTestWidget\n    Count = 0\n    Buddy = "
      "Other.Target\n  end\nend\n",
      &form);
  EXPECT_EQ(form.Widget1->Buddy(), target);
  // Because the target belongs to another root, the writer writes the reference qualified with
  // that root's name.
  EXPECT_NE(WriteRoot(&form).find("Buddy = Other.Target"), String::npos);
  UnregisterFindGlobalComponent(token);
}

TEST_F(ComponentStreaming, FindMethodHookReplacesHandlerLookup) {
  TTestForm form(nullptr);
  TStringStream bin(ToBinary("object F: TTestForm\n  OnCreate = NotAMethod\nend\n"));
  TReader reader(bin, 4096);
  std::vector<String> asked;
  // The hook receives the handler name from the text. Setting address and clearing error makes the
  // reader accept a name the form has no method for.
  reader.OnFindMethod = [&](TReader&, const String& name, void*& address, bool& error) {
    asked.push_back(name);
    address = PlaceholderCode(1);
    error = false;
  };
  reader.ReadRootComponent(&form);
  // The hook was asked exactly once, for the one handler in the text.
  EXPECT_EQ(asked, std::vector<String>{"NotAMethod"});
  EXPECT_EQ(form.OnCreate.Method().Code, PlaceholderCode(1));

  // Without the hook an unknown handler is a reader error.
  TTestForm plain(nullptr);
  // Without the hook the same text runs through ReadText, and the unknown handler is reported
  // through OnError.
  ReadResult r = ReadText("object F: TTestForm\n  OnCreate = NotAMethod\nend\n", &plain);
  ASSERT_EQ(r.Errors.size(), 1u);
  EXPECT_EQ(r.Errors[0], "Error reading F.OnCreate: Method 'NotAMethod' not found");
}

TEST_F(ComponentStreaming, WriterNamesEventsThroughAReplaceableMethodTable) {
  TTestForm form(nullptr);
  form.SetName("F");
  auto* w = new TTestWidget(&form);
  w->SetName("Widget1");
  // The handler's code is PlaceholderCode(2), and its data is the form.
  w->OnClick.SetMethod(TMethod{PlaceholderCode(2), &form});
  // Entries: count, then size (name length + 7), code, name length, name.
  const std::uint8_t table[] = {2,     0,                                //
                                7 + 3, 0, 1, 0, 0, 0, 3, 'O', 'n', 'e',  //
                                7 + 3, 0, 2, 0, 0, 0, 3, 'T', 'w', 'o'};
  // The writer names a handler by finding the entry in the class's method table whose code
  // matches. With this table swapped in, OnClick is written as Two rather than under any real
  // method name.
  TClass cls = TTestForm::StaticClass();
  const std::uint8_t* saved = cls->MethodTable;
  cls->MethodTable = table;
  String text = WriteRoot(&form);
  // The saved table is put back straight after the write, before the check, so the class keeps its
  // real table afterwards.
  cls->MethodTable = saved;
  EXPECT_NE(text.find("OnClick = Two"), String::npos) << text;
}

TEST_F(ComponentStreaming, ReadComponentsReadsASequenceOfStreams) {
  // Two streams back to back, ended by an end-of-list byte: a clipboard block.
  String block = ToBinary("object A: TTestWidget\n  Count = 1\nend\n") +
                 ToBinary("object B: TTestWidget\n  Count = 2\n  Buddy = A\nend\n") +
                 String(1, '\0');
  // The form is passed as the owner of the components read from the block.
  TTestForm form(nullptr);
  TStringStream in(block);
  TReader reader(in, 4096);
  std::vector<TComponent*> read;
  // The callback runs once for each component read. nullptr is passed as the second argument.
  reader.ReadComponents(&form, nullptr, [&](TComponent* c) { read.push_back(c); });
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->Name(), "A");
  // Buddy = A in the second stream resolves to the component read from the first, so references
  // can cross streams within one block.
  EXPECT_EQ(static_cast<TTestWidget*>(read[1])->Buddy(), read[0]);
}

TEST_F(ComponentStreaming, StringListsConvertTextCommaTextAndValues) {
  TStringList list;
  // CRLF, a lone LF and a lone CR each end a line, which gives "a", "b c", "d=4" and "e".
  list.SetText("a\r\nb c\nd=4\re");
  EXPECT_EQ(list.Count(), 4);
  // "b c" is quoted because it contains a space; the other items are written bare.
  EXPECT_EQ(list.CommaText(), "a,\"b c\",d=4,e");
  // Names are matched without regard to case, so "D" finds d=4 and gives its value.
  EXPECT_EQ(list.Values("D"), "4");
  // Setting an empty value removes the name=value line, so four lines become three.
  list.SetValue("d", "");
  EXPECT_EQ(list.Count(), 3);
  // Blanks around unquoted items are dropped, a quoted item keeps its space, a doubled quote
  // inside quotes gives one quote, and the blank-only item becomes an empty string.
  list.SetCommaText("x, \"y z\",\"q\"\"uote\", ,last");
  std::vector<String> items;
  for (Integer i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
  EXPECT_EQ(items, (std::vector<String>{"x", "y z", "q\"uote", "", "last"}));

  TStringList sorted;
  sorted.SetSorted(true);
  // With case ignored, "apple" duplicates "Apple" and is dropped. That leaves Apple, fig and pear
  // in sorted order.
  for (const char* s : {"pear", "Apple", "apple", "fig"}) sorted.Add(s);
  EXPECT_EQ(sorted.Count(), 3) << "duplicates ignored without regard to case";
  EXPECT_EQ(sorted.Strings(0), "Apple");
  EXPECT_EQ(sorted.IndexOf("FIG"), 1);
  // Once duplicates are errors, PEAR matches pear without regard to case and throws.
  sorted.SetDuplicates(dupError);
  EXPECT_THROW(sorted.Add("PEAR"), EStringListError);
  // When the list compares by case, "FIG" no longer matches "fig".
  sorted.SetCaseSensitive(true);
  EXPECT_EQ(sorted.IndexOf("FIG"), -1);
  // Insert at a chosen index is refused on a sorted list.
  EXPECT_THROW(sorted.Insert(0, "x"), EStringListError);
}

}  // namespace

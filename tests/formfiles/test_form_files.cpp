// Reading, writing, merging and copying forms with event bindings kept as text lines.
#include <gtest/gtest.h>

#include <cstring>

#include "formfiles/FormFiles.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Writer.h"
#include "tests/support/TestClasses.h"
#include "tests/support/TestFiles.h"

// A widget whose writing fails half-way, to check what a failed save leaves.
class TFailingWidget : public TTestWidget {
  DECLARE_CLASS(TFailingWidget, TTestWidget)
 public:
  using TTestWidget::TTestWidget;
  // Only a writer triggers the throw, so reading such a widget still works.
  void DefineProperties(TFiler* filer) override {
    if (dynamic_cast<TWriter*>(filer)) throw EWriteError("disk full");
    TTestWidget::DefineProperties(filer);
  }
};
IMPLEMENT_CLASS(TFailingWidget) {}

namespace {

// Copies the lines in order, so whole lists compare in one assertion.
std::vector<String> Lines(const TStrings& list) {
  std::vector<String> result;
  for (Integer i = 0; i < list.Count(); ++i) result.push_back(list.Strings(i));
  return result;
}

// Passing true asks for text form, and the event lines are written as handler names.
String WriteText(TComponent* root, TStrings* events) {
  TStringStream out;
  WriteFormToStream(out, root, true, events);
  return out.DataString();
}

void ReadText(const String& text, TComponent* root, TStrings* events,
              const TFormReadError& onError = nullptr) {
  TStringStream in(text);
  ReadFormFromStream(in, root, events, nullptr, onError);
}

class FormFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClasses();
    form.SetName("Form1");
    form.SetDesigning(true);
    widget = new TTestWidget(&form);
    widget->SetName("Widget1");
  }
  TTestForm form{nullptr};
  TTestWidget* widget = nullptr;
};

TEST_F(FormFiles, BindingsAreWrittenAsHandlerNamesAndReadBackAsLines) {
  TStringList events;
  // Each line names the component, the event and the handler; the root's own events drop the
  // component part.
  events.Add("Widget1.OnClick=Widget1Click");
  events.Add("OnCreate=FormCreate");
  String text = WriteText(&form, &events);
  EXPECT_NE(text.find("  OnCreate = FormCreate\n  object Widget1"), String::npos) << text;
  EXPECT_NE(text.find("    OnClick = Widget1Click\n  end"), String::npos) << text;
  // The handlers are put in place only while writing. Afterwards the event is unassigned and the
  // form class has no method table.
  EXPECT_FALSE(widget->OnClick.Assigned()) << "events are in place for the write only";
  EXPECT_EQ(form.ClassType()->MethodTable, nullptr);

  TTestForm copy(nullptr);
  copy.SetDesigning(true);
  TStringList read;
  // A line already in the list is replaced, not kept.
  read.Add("stale line");
  ReadText(text, &copy, &read);
  // The lines come back in file order, root first, and the events are not assigned on the copy.
  EXPECT_EQ(Lines(read), (std::vector<String>{"OnCreate=FormCreate", "Widget1.OnClick=Widget1Click"}));
  EXPECT_FALSE(copy.OnCreate.Assigned());
  EXPECT_FALSE(static_cast<TTestWidget*>(copy.FindComponent("Widget1"))->OnClick.Assigned());
}

TEST_F(FormFiles, SharedHandlerNamesGiveOneLineEachAndMissingComponentsDrop) {
  auto* second = new TTestWidget(&form);
  second->SetName("Widget2");
  TStringList events;
  events.Add("Widget1.OnClick=Shared");
  events.Add("Widget2.OnClick=Shared");
  // Lines for a missing component, or for a property that is not an event, are dropped from the
  // file.
  events.Add("Gone.OnClick=GoneClick");
  events.Add("Widget1.Caption=NotAnEvent");
  String text = WriteText(&form, &events);
  EXPECT_EQ(text.find("GoneClick"), String::npos);
  EXPECT_EQ(text.find("NotAnEvent"), String::npos);

  TTestForm copy(nullptr);
  copy.SetDesigning(true);
  TStringList read;
  ReadText(text, &copy, &read);
  // Two components sharing one handler name each keep their own line.
  EXPECT_EQ(Lines(read), (std::vector<String>{"Widget1.OnClick=Shared", "Widget2.OnClick=Shared"}));
}

TEST_F(FormFiles, HandlerNamesAreCollectedOncePerName) {
  TStringStream in(
      "object F: TTestForm\n  OnCreate = A\n  object W1: TTestWidget\n    Count = 0\n    OnClick = B\n  end\n"
      "  object W2: TTestWidget\n    Count = 0\n    OnClick = A\n  end\nend\n");
  TMemoryStream binary;
  // The text is converted to binary first, because TMyReader reads the binary form.
  ObjectFormToBinary(in, binary);
  binary.SetPosition(0);
  TTestForm root(nullptr);
  root.SetDesigning(true);
  TMyReader reader(binary, 4096);
  // With collecting on, each handler name is listed once, in the order first met: A, then B.
  reader.CollectMethodNames();
  reader.ReadRootComponent(&root);
  EXPECT_EQ(Lines(*reader.MethodNames()), (std::vector<String>{"A", "B"}));
  // Both uses of A carry the same placeholder code, PlaceholderCode(1).
  EXPECT_EQ(root.OnCreate.Method().Code, PlaceholderCode(1));
  EXPECT_EQ(static_cast<TTestWidget*>(root.FindComponent("W2"))->OnClick.Method().Code, PlaceholderCode(1));
}

TEST_F(FormFiles, BinaryFormsCarryTheResourceHeader) {
  TMemoryStream out;
  WriteFormToStream(out, &form, false, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(out.Memory());
  // The 15 header bytes are compared as they are. A 4-byte size follows, making 19 bytes in all,
  // after which the binary form begins with its signature.
  const unsigned char header[] = {0xFF, 10, 0, 'T', 'T', 'E', 'S', 'T', 'F', 'O', 'R', 'M', 0, 0x30, 0x10};
  ASSERT_GT(out.Size(), 19);
  EXPECT_EQ(std::memcmp(bytes, header, sizeof header), 0);
  std::uint32_t size;
  // The size is read in host byte order and counts only the bytes after offset 19.
  std::memcpy(&size, bytes + sizeof header, 4);
  EXPECT_EQ(size, out.Size() - 19);
  EXPECT_EQ(std::memcmp(bytes + 19, "TPF0", 4), 0);

  // The binary form, header included, is read back through the same entry point.
  out.SetPosition(0);
  TTestForm copy(nullptr);
  ReadFormFromStream(out, &copy, nullptr, nullptr, nullptr);
  EXPECT_NE(copy.FindComponent("Widget1"), nullptr);
}

TEST_F(FormFiles, StreamsInNeitherFormAreRefused) {
  struct Case {
    String bytes;
    const char* message;
  } cases[] = {{"\nobject F: TTestForm\nend\n", "Unsupported resource format"},
               {"", "Unsupported resource format"},
               {String("TPF0\x0ATTestForm\x01" "F\0\0", 17), "Invalid stream format"}};
  for (const Case& c : cases) {
    TTestForm root(nullptr);
    TStringStream in(c.bytes);
    try {
      ReadFormFromStream(in, &root, nullptr, nullptr, nullptr);
      ADD_FAILURE() << "accepted: " << c.bytes;
    } catch (EReadError& e) {
      // Each refusal comes as an EReadError with its own message.
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(FormFiles, MergingUpdatesMatchingComponentsAndRefusesOtherClasses) {
  widget->Count = 1;
  TStringList events;
  const char* merged =
      "object Other: TTestForm\n"
      "  object Widget1: TTestWidget\n    Count = 5\n    Caption = 'merged'\n  end\n"
      "  object Widget9: TTestWidget\n    Count = 9\n  end\n"
      "end\n";
  // Merging into an existing root updates Widget1 in place and adds Widget9.
  ReadText(merged, &form, &events);
  EXPECT_EQ(form.ComponentCount(), 2) << "Widget1 updated, Widget9 added";
  EXPECT_EQ(widget->Count, 5);
  EXPECT_EQ(widget->Caption, "merged");
  // The root name in the text, Other, is not applied to the designed root.
  EXPECT_EQ(form.Name(), "Form1") << "the designed root keeps its name";

  TTestForm labels(nullptr);
  labels.SetDesigning(true);
  auto* other = new TTestForm(&labels);  // a Widget1 of another class
  other->SetName("Widget1");
  std::vector<String> errors;
  // The handler gets the report of a Widget1 of another class and marks it handled, so reading
  // goes on. Widget9 is still added next to the existing form named Widget1.
  ReadText(merged, &labels, nullptr, [&](TReader&, const String& message, bool& handled) {
    errors.push_back(message);
    handled = true;
  });
  EXPECT_EQ(errors, (std::vector<String>{"A component named Widget1 already exists"}));
  EXPECT_EQ(labels.ComponentCount(), 2);
}

TEST_F(FormFiles, PlaceholdersNeverStayInLiveEventsEvenWhenTheReadFails) {
  TStringList events;
  // The second widget owns a third (as an embedded frame would).
  auto* owner = new TTestWidget(&form);
  owner->SetName("Owner");
  auto* deep = new TTestWidget(owner);
  deep->SetName("Deep");
  const char* text =
      "object F: TTestForm\n"
      "  OnCreate = FormCreate\n"
      "  object Widget1: TTestWidget\n    Count = 0\n    OnClick = Click1\n  end\n"
      "  object Widget2: TTestWidget\n    Count = 0\n    OnClick = Click2\n    Bogus = 1\n  end\n"
      "end\n";
  // Widget2's unknown Bogus property stops the read with an EReadError.
  EXPECT_THROW(ReadText(text, &form, &events), EReadError);
  // The lines collected before the failure remain, and no live event keeps a placeholder.
  EXPECT_EQ(Lines(events), (std::vector<String>{"OnCreate=FormCreate", "Widget1.OnClick=Click1",
                                                "Widget2.OnClick=Click2"}));
  for (TComponent* c : form.ComponentList()) {
    if (auto* w = dynamic_cast<TTestWidget*>(c)) {
      EXPECT_FALSE(w->OnClick.Assigned()) << w->Name();
    }
  }
  EXPECT_FALSE(form.OnCreate.Assigned());

  // Plants a placeholder on a component owned by Owner, not by the form.
  deep->OnClick.SetMethod(TMethod{PlaceholderCode(1), &form});
  // A successful read clears that placeholder as well.
  ReadText("object F: TTestForm\nend\n", &form, &events);
  EXPECT_FALSE(deep->OnClick.Assigned()) << "components below owned ones are scanned too";
}

TEST_F(FormFiles, AFailedSaveKeepsTheOldFileAndEmptiesTheEvents) {
  TTempFolder folder;
  String file = folder.File("Form1.dfm");
  TStringList events;
  events.Add("Widget1.OnClick=Widget1Click");
  // A first good save gives the file to compare against.
  WriteFormToFile(file, &form, true, &events);
  TStringList saved;
  saved.LoadFromFile(file);
  String before = saved.Text();
  ASSERT_NE(before.find("OnClick = Widget1Click"), String::npos);

  auto* failing = new TFailingWidget(&form);
  failing->SetName("Failing");
  // The failing widget throws during the second write.
  EXPECT_THROW(WriteFormToFile(file, &form, true, &events), EWriteError);
  saved.LoadFromFile(file);
  // The old file is unchanged, and as after a good save, the events are unassigned and no method
  // table stays.
  EXPECT_EQ(saved.Text(), before);
  EXPECT_FALSE(widget->OnClick.Assigned());
  EXPECT_EQ(form.ClassType()->MethodTable, nullptr);
  EXPECT_EQ(folder.Entries(), std::vector<String>{"Form1.dfm"}) << "no temporary file stays";
}

TEST_F(FormFiles, ReloadFromCopyUpdatesMatchingComponents) {
  TTestForm source(nullptr);
  source.SetName("Frame1");
  auto* w = new TTestWidget(&source);
  w->SetName("Widget1");
  w->Caption = "from copy";
  auto* extra = new TTestWidget(&source);
  extra->SetName("Extra");
  // The matching Widget1 takes the copy's caption, and Extra is added as a new component.
  ReloadComponentFromCopy(&form, &source);
  EXPECT_EQ(widget->Caption, "from copy");
  EXPECT_EQ(form.ComponentCount(), 2);
  EXPECT_NE(form.FindComponent("Extra"), nullptr);
}

}  // namespace

// Form files bound to a designer: writing and saving its root with the
// event bindings in place, what is left out, the surface brackets, merging
// a file into the design, and finding the designer behind an interface.
#include <cstdio>
#include <filesystem>

#include "DesignerFixture.h"
#include "designer/DesignSurface.h"
#include "designer/FormFilesDesigner.h"
#include "designer/OwnerDsnForm.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Writer.h"
#include "tests/registry/RegistryFixture.h"
#include "tests/support/TestFiles.h"

// A component that cannot be written.
class TDsnBroken : public TComponent {
  DECLARE_CLASS(TDsnBroken, TComponent)
 public:
  explicit TDsnBroken(TComponent* owner) : TComponent(owner) {}
  // Calls the base first and throws only when the filer is a TWriter, so any save of a root that
  // owns one of these fails partway while other filers pass through.
  void DefineProperties(TFiler* filer) override {
    TComponent::DefineProperties(filer);
    if (dynamic_cast<TWriter*>(filer)) throw EWriteError("This component cannot be written");
  }
};
IMPLEMENT_CLASS(TDsnBroken) {}

namespace {

// Records the form-file brackets.
class TRecordingSurface : public TDesignSurface {
 public:
  explicit TRecordingSurface(TComponent* owner) : TDesignSurface(owner) {}
  std::vector<Integer> Codes;
  // Keeps each bracket code in order before passing it on. The tests expect 2 then 3 around every
  // write and 0 then 1 around every merge.
  void BracketFormFileIO(Integer code) override {
    Codes.push_back(code);
    TDesignSurface::BracketFormFileIO(code);
  }
};

class FormFilesDesignerTest : public DesignerTest {
 protected:
  // Registers the broken class so it is known to the class registry, and gives the designer a
  // recording surface hosted on a form of its own. The codes are cleared after Activate so that
  // each test sees only the brackets of its own calls.
  void SetUp() override {
    DesignerTest::SetUp();
    RegisterClass(TDsnBroken::StaticClass());
    Button1 = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
    Host = new TForm(nullptr);
    Surface = new TRecordingSurface(Host);
    Surface->SetParent(Host);
    Designer->SetDesignSurface(Surface);
    Activate();
    Surface->Codes.clear();
  }
  // Deactivates the designer first, so it no longer works with the surface when Host, which owns
  // that surface, is freed.
  void TearDown() override {
    Designer->SetActive(false);
    delete Host;
    DesignerTest::TearDown();
  }
  // Writes the root of the given designer, or of the fixture's designer when none is given, as
  // text with the third argument true, the same as the save tests use.
  String Text(IDesigner* designer = nullptr) {
    TStringStream out;
    WriteDesignerToStream(out, designer ? designer : Designer, true);
    return out.DataString();
  }
  TDsnButton* Button1 = nullptr;
  TForm* Host = nullptr;
  TRecordingSurface* Surface = nullptr;
  // Declared before Dir, which is initialised from it, because members are constructed in
  // declaration order.
  TTempFolder Folder;
  std::filesystem::path Dir = Folder.Path();
};

// A null interface stands for the current designer, so it yields Designer while active and null
// after deactivation. A designer that offers no IDesignerSelf also yields null.
TEST_F(FormFilesDesignerTest, DesignerFromInterface) {
  EXPECT_EQ(DesignerFromInterface(Designer), Designer);
  EXPECT_EQ(DesignerFromInterface(nullptr), Designer) << "the current designer";
  Designer->SetActive(false);
  EXPECT_EQ(DesignerFromInterface(nullptr), nullptr);
  TFakeDesigner selfless;  // offers no IDesignerSelf
  EXPECT_EQ(DesignerFromInterface(&selfless), nullptr);
}

// Bindings are stored as "Component.Event=Handler", with no prefix for the root's own events.
// Writing places each one inside the block of its component and leaves the live event properties
// unassigned.
TEST_F(FormFilesDesignerTest, TheTextFormCarriesTheBindings) {
  Designer->EventStore()->Add("OnCreate=FormCreate");
  Designer->EventStore()->Add("Button1.OnClick=Button1Click");
  Designer->EventStore()->Add("Gone.OnClick=GoneClick");
  String text = Text();
  auto formBlock = text.find("object Form1: TDsnForm");
  auto create = text.find("OnCreate = FormCreate");
  auto button = text.find("object Button1: TDsnButton");
  auto click = text.find("OnClick = Button1Click");
  ASSERT_NE(formBlock, String::npos) << text;
  ASSERT_NE(create, String::npos) << text;
  ASSERT_NE(button, String::npos) << text;
  ASSERT_NE(click, String::npos) << text;
  EXPECT_LT(create, button) << "the form's own event is in the form's block";
  EXPECT_GT(click, button);
  EXPECT_EQ(text.find("GoneClick"), String::npos) << "a binding of a missing component is skipped";
  EXPECT_FALSE(Button1->OnClick.Assigned()) << "live events stay empty";
  EXPECT_FALSE(Form->OnCreate.Assigned());

  Designer->SetStoreEvents(false);
  EXPECT_EQ(Text().find("OnCreate"), String::npos) << "without StoreEvents no bindings are written";
  // Each of the two Text calls adds one 2, 3 bracket.
  EXPECT_EQ(Surface->Codes, (std::vector<Integer>{2, 3, 2, 3}));
}

// A designer owned by the form is left out of the text, then put back under the same owner and at
// the same component index. The timer created after it shows that the components following it are
// still written.
TEST_F(FormFilesDesignerTest, ADesignerOwnedByTheRootIsNotWritten) {
  Designer->SetActive(false);
  auto* own = new TzFormDesigner(Form);
  own->SetName("FormDesigner1");
  auto* after = new TDsnTimer(Form);
  after->SetName("Timer1");
  own->SetActive(true);
  Integer index = own->ComponentIndex();
  String text = Text(own);
  EXPECT_EQ(text.find("TzFormDesigner"), String::npos) << text;
  EXPECT_NE(text.find("object Timer1: TDsnTimer"), String::npos);
  EXPECT_EQ(own->Owner(), Form);
  EXPECT_EQ(own->ComponentIndex(), index) << "back in its place";
  EXPECT_FALSE(own->IsDesigning());
  // The designer still hears of freed components of its root.
  DesignerManager()->AddListener(static_cast<IDesignerListener*>(&Listener));
  delete after;
  EXPECT_EQ(Listener.Count("ItemDeleted"), 1);
  own->SetActive(false);
}

// The root is written as the data module itself, not as the designer's container form, and the
// container goes back under the module afterwards.
TEST_F(FormFilesDesignerTest, ADataModuleIsWrittenWithoutItsContainer) {
  Designer->SetActive(false);
  auto* dm = new TDataModule(nullptr);
  dm->SetName("DataModule1");
  auto* timer = new TDsnTimer(dm);
  timer->SetName("Timer1");
  Designer->SetTarget(dm);
  Designer->SetActive(true);
  String text = Text();
  EXPECT_NE(text.find("object DataModule1: TDataModule"), String::npos) << text;
  EXPECT_NE(text.find("object Timer1: TDsnTimer"), String::npos) << text;
  EXPECT_EQ(text.find("TDataModuleContainer"), String::npos) << text;
  EXPECT_EQ(Designer->OwnerForm()->Owner(), dm) << "the container is back";
  Designer->SetActive(false);
  delete dm;
}

TEST_F(FormFilesDesignerTest, SavingWritesTheTextForm) {
  auto file = Dir / "Form1.dfm";
  SaveDesignerToFile(file.string(), Designer, true);
  String saved = ReadFileBytes(file);
  // Using rfind with start position 0 checks that the saved text begins with the root's object
  // line.
  EXPECT_EQ(saved.rfind("object Form1: TDsnForm", 0), 0u) << saved;
  EXPECT_EQ(Surface->Codes, (std::vector<Integer>{2, 3}));
}

TEST_F(FormFilesDesignerTest, AFailedSaveKeepsTheOldFile) {
  auto file = Dir / "Form1.dfm";
  WriteFileBytes(file, "the old content");
  // Owned by Form, so it is written with the root and its DefineProperties throws during the save.
  new TDsnBroken(Form);
  EXPECT_THROW(SaveDesignerToFile(file.string(), Designer, true), EWriteError);
  EXPECT_EQ(ReadFileBytes(file), "the old content");
  EXPECT_EQ(Folder.Entries(), std::vector<String>{"Form1.dfm"})
      << "no temporary file is left behind";
  EXPECT_EQ(Surface->Codes, (std::vector<Integer>{2, 3})) << "the bracket closes also on failure";
}

// The stream's root name Other is ignored and its properties go to Form. Button1 is updated in
// place, Panel2 is created, and the events become store entries rather than live handlers. The
// count of 3 is OnCreate, the replaced Button1.OnClick and the new Panel2.OnDblClick.
TEST_F(FormFilesDesignerTest, MergingUpdatesMatchingComponentsAndAddsTheRest) {
  Designer->EventStore()->Add("OnCreate=FormCreate");
  Designer->EventStore()->Add("Button1.OnClick=OldClick");
  Integer snapshots = Designer->UndoCount();
  TStringStream merged(
      "object Other: TDsnForm\n"
      "  Caption = 'Merged caption'\n"
      "  object Button1: TDsnButton\n"
      "    Left = 50\n"
      "    Top = 60\n"
      "    OnClick = Button1Click\n"
      "  end\n"
      "  object Panel2: TDsnPanel\n"
      "    Left = 100\n"
      "    OnDblClick = Button1Click\n"
      "  end\n"
      "end\n");
  MergeStreamIntoDesigner(merged, Designer, nullptr);
  EXPECT_EQ(Form->Name(), "Form1") << "the root keeps its name";
  EXPECT_EQ(Form->Caption(), "Merged caption");
  EXPECT_EQ(Button1->Left(), 50);
  EXPECT_EQ(Button1->Top(), 60);
  Integer buttons = 0;
  for (TComponent* c : Form->ComponentList())
    if (dynamic_cast<TDsnButton*>(c)) ++buttons;
  EXPECT_EQ(buttons, 1) << "no second Button1";
  auto* panel = dynamic_cast<TDsnPanel*>(Form->FindComponent("Panel2"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsDesigning());
  EXPECT_FALSE(Button1->OnClick.Assigned());
  EXPECT_FALSE(panel->OnDblClick.Assigned());
  TStrings* store = Designer->EventStore();
  EXPECT_EQ(store->Values("OnCreate"), "FormCreate") << "bindings of the form stay";
  EXPECT_EQ(store->Values("Button1.OnClick"), "Button1Click") << "the merged binding wins";
  EXPECT_EQ(store->Values("Panel2.OnDblClick"), "Button1Click");
  EXPECT_EQ(store->Count(), 3);
  EXPECT_EQ(Surface->Codes, (std::vector<Integer>{0, 1}));
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1) << "a merge is a modification";
}

// Button1 already exists as a TDsnButton, so reading it as a TDsnPanel is reported to the
// callback. Setting handled skips that object only, leaving Button1 at Left 10 and still creating
// Panel3.
TEST_F(FormFilesDesignerTest, AMergedNameOfAnotherClassIsAReaderError) {
  TStringStream merged(
      "object Other: TDsnForm\n"
      "  object Button1: TDsnPanel\n"
      "    Left = 50\n"
      "  end\n"
      "  object Panel3: TDsnPanel\n"
      "  end\n"
      "end\n");
  std::vector<String> errors;
  MergeStreamIntoDesigner(merged, Designer, [&](TReader&, const String& message, bool& handled) {
    errors.push_back(message);
    handled = true;
  });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Button1"), String::npos) << errors[0];
  EXPECT_EQ(Button1->Left(), 10);
  EXPECT_NE(Form->FindComponent("Panel3"), nullptr) << "the read went on after the skipped object";

  // Without a callback the error ends the merge; the bracket is closed.
  Surface->Codes.clear();
  TStringStream again(
      "object Other: TDsnForm\n"
      "  object Button1: TDsnPanel\n"
      "  end\n"
      "end\n");
  // Without a callback the error propagates, and the 0, 1 bracket is still closed.
  EXPECT_THROW(MergeStreamIntoDesigner(again, Designer, nullptr), Exception);
  EXPECT_EQ(Surface->Codes, (std::vector<Integer>{0, 1}));
}

TEST_F(FormFilesDesignerTest, MergeFromAFile) {
  auto file = Dir / "Part.dfm";
  WriteFileBytes(file, "object Part: TDsnForm\n  object Timer7: TDsnTimer\n  end\nend\n");
  // A null designer means the current one, so the timer lands in Form. A missing file throws
  // EFOpenError.
  MergeFileIntoDesigner(file.string(), nullptr, nullptr);
  EXPECT_NE(Form->FindComponent("Timer7"), nullptr);
  EXPECT_THROW(MergeFileIntoDesigner((Dir / "missing.dfm").string(), nullptr, nullptr),
               EFOpenError);
}

// With no active designer and a null argument, writing produces zero bytes and merging does
// nothing without throwing.
TEST_F(FormFilesDesignerTest, WithoutADesignerNothingHappens) {
  Designer->SetActive(false);
  TStringStream out;
  WriteDesignerToStream(out, nullptr, true);
  EXPECT_EQ(out.Size(), 0);
  TStringStream in("object X: TDsnForm\nend\n");
  EXPECT_NO_THROW(MergeStreamIntoDesigner(in, nullptr, nullptr));
}

}  // namespace

// The name and method services editors use: qualified names, published
// methods, display names, the default edit and the event-handler names.
#include "DesignerFixture.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/stdctrls/ComCtrls.h"

namespace {

// Besides the designed form with Button1 and Panel1, the fixture builds an unowned OtherForm
// holding a button named Edit1. The listener's Globals make OtherForm visible to the designer as a
// second root, and the listener is registered before Activate.
class DesignerNamesTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Button1 = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
    Panel = Add<TDsnPanel>(Form, "Panel1", 100, 10, 100, 100);
    Other = new TDsnForm(nullptr);
    Other->SetName("OtherForm");
    OtherEdit = new TDsnButton(Other);
    OtherEdit->SetName("Edit1");
    Listener.Globals = {Other};
    DesignerManager()->AddListener(static_cast<IDesignerHostListener*>(&Listener));
    Activate();
  }
  // The listener is removed and the base fixture torn down before OtherForm is freed; OtherForm
  // has no owner, so it is deleted here.
  void TearDown() override {
    DesignerManager()->RemoveListener(static_cast<IDesignerHostListener*>(&Listener));
    DesignerTest::TearDown();
    delete Other;
  }
  // Copies a string list into a vector so whole lists can be compared in one EXPECT.
  static std::vector<String> Lines(const TStrings* strings) {
    std::vector<String> lines;
    for (Integer i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
    return lines;
  }
  // Collects the names in the order the designer reports them through its callback.
  std::vector<String> Methods(PTypeInfo type) {
    std::vector<String> names;
    Designer->ListCompatibleMethods(type, [&](const String& n) { names.push_back(n); });
    return names;
  }
  TDsnButton* Button1 = nullptr;
  TDsnPanel* Panel = nullptr;
  TDsnForm* Other = nullptr;
  TDsnButton* OtherEdit = nullptr;
};

struct NameCase {
  const char* Name;
  const char* Text;
  const char* Expected;  // "Owner.Name" of the component found, "" for none
};

class QualifiedNames : public DesignerNamesTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(QualifiedNames, Resolve) {
  TComponent* found = Designer->FindComponentByName(GetParam().Text);
  // Formats a hit as "Owner.Name", so an unqualified name also shows which root it came from.
  String got = found ? found->Owner()->Name() + "." + found->Name() : String();
  EXPECT_EQ(got, GetParam().Expected);
}

// Plain names are matched case-insensitively in the designed root. The separators ".", "-" and
// "->" all qualify a name with another root. An unknown first part finds nothing, even though
// Button1 exists in the designed root.
INSTANTIATE_TEST_SUITE_P(Cases, QualifiedNames,
                         ::testing::Values(NameCase{"Plain", "Button1", "Form1.Button1"},
                                           NameCase{"PlainOtherCase", "button1", "Form1.Button1"},
                                           NameCase{"Dot", "OtherForm.Edit1", "OtherForm.Edit1"},
                                           NameCase{"Hyphen", "OtherForm-Edit1", "OtherForm.Edit1"},
                                           NameCase{"Arrow", "OtherForm->Edit1", "OtherForm.Edit1"},
                                           NameCase{"UnknownFirstPart", "Nobody.Button1", ""},
                                           NameCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DesignerNamesTest, PublishedMethods) {
  EXPECT_TRUE(Designer->HasPublishedMethod("FormCreate"));
  EXPECT_TRUE(Designer->HasPublishedMethod("BaseClick")) << "inherited methods count";
  EXPECT_TRUE(Designer->HasPublishedMethod("OtherForm.Button1Click"));
  EXPECT_FALSE(Designer->HasPublishedMethod("Nothing"));

  // A method of the designed root resolves with Data pointing at the root form, compared here as a
  // TObject pointer.
  TMethod m = Designer->ResolveEventMethod("Button1Click", TypeInfo_TNotifyEvent());
  ASSERT_NE(m.Code, nullptr);
  EXPECT_EQ(m.Data, static_cast<void*>(static_cast<TObject*>(Form)));
  EXPECT_EQ(Designer->MethodDisplayName(m), "Button1Click");
  EXPECT_FALSE(Designer->IsInheritedMethod(m));
  // BaseClick comes from an ancestor, so its resolved method counts as inherited; Button1Click
  // does not.
  EXPECT_TRUE(Designer->IsInheritedMethod(
      Designer->ResolveEventMethod("BaseClick", TypeInfo_TNotifyEvent())));

  TMethod other = Designer->ResolveEventMethod("OtherForm.FormCreate", TypeInfo_TNotifyEvent());
  EXPECT_EQ(other.Data, static_cast<void*>(static_cast<TObject*>(Other)));
  // Methods of another root keep their qualifier in the display name; an empty method displays as
  // an empty string.
  EXPECT_EQ(Designer->MethodDisplayName(other), "OtherForm.FormCreate");
  EXPECT_EQ(Designer->MethodDisplayName(TMethod{}), "");
}

TEST_F(DesignerNamesTest, AMethodOfTheWrongTypeIsNoHandler) {
  Designer->OnCreateMethod.SetMethod(MakeMethod<&TDsnRecorder::CreateMethod>(&Rec));
  Designer->OnValidateMethod.SetMethod(MakeMethod<&TDsnRecorder::ValidateMethod>(&Rec));
  // Asked for as a TNotifyEvent, a mouse-event method resolves to nothing, and the designer asks
  // the host to create it by that name.
  TMethod m = Designer->ResolveEventMethod("Button1MouseDown", TypeInfo_TNotifyEvent());
  EXPECT_EQ(m.Code, nullptr);
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"CreateMethod Button1MouseDown"}));
  EXPECT_NE(Designer->ResolveEventMethod("Button1MouseDown", TypeInfo_TMouseEvent()).Code, nullptr);
  Rec.AnswerSet = true;  // the host refuses FormCreate
  EXPECT_EQ(Designer->ResolveEventMethod("FormCreate", TypeInfo_TNotifyEvent()).Code, nullptr);
}

// Compatible methods come in this order: the root's own, its ancestor's, those of other roots with
// their qualifier, and last whatever the host adds.
TEST_F(DesignerNamesTest, CompatibleMethodsOfTheRootItsAncestorsAndOtherRoots) {
  Designer->OnGetMethodNames.SetMethod(MakeMethod<&TDsnRecorder::MethodNames>(&Rec));
  EXPECT_EQ(Methods(TypeInfo_TNotifyEvent()),
            (std::vector<String>{"FormCreate", "Button1Click", "BaseClick", "OtherForm.FormCreate",
                                 "OtherForm.Button1Click", "OtherForm.BaseClick", "Added"}));
  EXPECT_EQ(Methods(TypeInfo_TMouseEvent()),
            (std::vector<String>{"Button1MouseDown", "OtherForm.Button1MouseDown", "Added"}));
}

TEST_F(DesignerNamesTest, ComponentNamesOfAClass) {
  std::vector<String> names;
  Designer->ListComponentNames(ClassTypeInfo<TDsnPanel>(),
                               [&](const String& n) { names.push_back(n); });
  // Listing by class includes descendants: Button1 appears under TDsnPanel. The designed root's
  // components come before those of other roots, which carry their qualifier.
  EXPECT_EQ(names, (std::vector<String>{"Button1", "Panel1", "OtherForm.Edit1"}))
      << "buttons are panels too";
  names.clear();
  Designer->ListComponentNames(ClassTypeInfo<TDsnButton>(),
                               [&](const String& n) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<String>{"Button1", "OtherForm.Edit1"}));
}

TEST_F(DesignerNamesTest, DisplayNames) {
  EXPECT_EQ(Designer->ObjectDisplayName(nullptr), "");
  EXPECT_EQ(Designer->ObjectDisplayName(Form), "Form1");
  EXPECT_EQ(Designer->ObjectDisplayName(Button1), "Button1");
  EXPECT_EQ(Designer->ComponentDisplayName(OtherEdit), "OtherForm.Edit1");
  // A persistent held by a selected component's property.
  Designer->SelectSingle(Button1);
  // Font is named through the selected component that holds it, as Button1.Font.
  EXPECT_EQ(Designer->ObjectDisplayName(Button1->Font()), "Button1.Font");
  Designer->OnGetObjectName.SetMethod(MakeMethod<&TDsnRecorder::ObjectName>(&Rec));
  // Once OnGetObjectName is set, the host's answer replaces the default name.
  EXPECT_EQ(Designer->ObjectDisplayName(Button1), "<Button1>");
}

TEST_F(DesignerNamesTest, DisplayNamesOfACollectionAndItsItems) {
  // The bar is owned by the form, so it is freed with it; of its two panels, item 1 is the second.
  auto* bar = new TStatusBar(Form);
  bar->SetName("StatusBar1");
  bar->SetParent(Form);
  bar->Panels()->Add();
  bar->Panels()->Add();
  // The collection is the value of the selected bar's Panels property.
  Designer->SelectSingle(bar);
  EXPECT_EQ(Designer->ObjectDisplayName(bar->Panels()), "StatusBar1.Panels");
  // An item is no property value: its own path through its collection.
  EXPECT_EQ(Designer->ObjectDisplayName(bar->Panels()->Items(1)), "StatusBar1.Panels[1]");
}

TEST_F(DesignerNamesTest, RootFields) {
  // Button1 counts as a root field while Panel1 on the same form does not, so the answer is not
  // just ownership by the root.
  EXPECT_TRUE(Designer->IsRootField(Button1));
  EXPECT_FALSE(Designer->IsRootField(Panel));
  EXPECT_FALSE(Designer->IsRootField(OtherEdit));
  EXPECT_FALSE(Designer->IsRootField(nullptr));
}

// A component editor with no verbs that counts Edit calls through a pointer into the test and,
// when FFail is set, throws after counting.
class TCountingEditor : public IComponentEditor {
 public:
  explicit TCountingEditor(Integer* edits, bool fail) : FEdits(edits), FFail(fail) {}
  Integer GetVerbCount() override { return 0; }
  String GetVerb(Integer) override { return String(); }
  void ExecuteVerb(Integer) override {}
  void PrepareItem(Integer, TMenuItemWrapper*) override {}
  void Edit() override {
    ++*FEdits;
    if (FFail) throw Exception("editor failed");
  }

 private:
  Integer* FEdits;
  bool FFail;
};

TEST_F(DesignerNamesTest, DefaultEditRespectsLocksAndOnCanEdit) {
  Integer edits = 0;
  bool fail = false;
  // The lambda captures edits and fail by reference, so every editor created later reads the
  // current value of fail.
  SetComponentEditorProc(
      [&](TComponent*, IDesigner*) { return std::make_shared<TCountingEditor>(&edits, fail); });
  Designer->SetLockPublished(true);
  Integer snapshots = Designer->UndoCount();
  // With published components locked and no OnCanEdit handler, the default edit does not run.
  Designer->RunDefaultEdit(Button1);
  EXPECT_EQ(edits, 0) << "Button1 is locked by its published field";
  Designer->OnCanEdit.SetMethod(MakeMethod<&TDsnRecorder::ComponentEvent>(&Rec));
  Rec.AnswerSet = true;
  Rec.Answer = true;
  // The host's true answer lifts the lock for this edit.
  Designer->RunDefaultEdit(Button1);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(Rec.Presets, (std::vector<bool>{false})) << "OnCanEdit starts as locked";
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1) << "an edit is a modification";
  fail = true;
  // The editor throws, yet RunDefaultEdit does not pass the exception on; the edit still counts.
  EXPECT_NO_THROW(Designer->RunDefaultEdit(Panel));
  EXPECT_EQ(edits, 2);
  Designer->SetReadOnly(true);
  Designer->RunDefaultEdit(Panel);
  EXPECT_EQ(edits, 2) << "read-only designers edit nothing";
  // A null component must neither edit nor throw.
  Designer->RunDefaultEdit(nullptr);
  SetComponentEditorProc(nullptr);
}

TEST_F(DesignerNamesTest, DoubleClickRunsTheDefaultEdit) {
  Integer edits = 0;
  SetComponentEditorProc(
      [&](TComponent*, IDesigner*) { return std::make_shared<TCountingEditor>(&edits, false); });
  Designer->SelectSingle(Panel);
  Form->Show();
  // Away from the corners, where the grab handles lie over the panel.
  Panel->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam({50, 50}));
  EXPECT_EQ(edits, 1);
  SetComponentEditorProc(nullptr);
}

TEST_F(DesignerNamesTest, EventHandlerNameStore) {
  Designer->OnSetScriptProc.SetMethod(MakeMethod<&TDsnRecorder::SetScriptProc>(&Rec));
  // Both properties must exist, or the rest of the test would pass null property infos.
  PPropInfo onCreate = GetPropInfo(Form, "OnCreate");
  PPropInfo onClick = GetPropInfo(Button1, "OnClick");
  ASSERT_TRUE(onCreate && onClick);
  Integer snapshots = Designer->UndoCount();
  Designer->SetScriptProcName(Form, onCreate, "FormCreate");
  Designer->SetScriptProcName(Button1, onClick, "Button1Click");
  // The root's own events are stored as Prop=Name and a child's as Component.Prop=Name; each set
  // adds one undo snapshot.
  EXPECT_EQ(Lines(Designer->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Button1Click"}));
  EXPECT_EQ(Designer->GetScriptProcName(Button1, onClick), "Button1Click");
  EXPECT_EQ(Designer->GetScriptProcName(Form, onCreate), "FormCreate");
  EXPECT_EQ(Designer->UndoCount(), snapshots + 2);

  Designer->SetScriptProcName(Button1, onClick, "Other");
  EXPECT_EQ(Lines(Designer->EventStore()),
            (std::vector<String>{"OnCreate=FormCreate", "Button1.OnClick=Other"}));
  Designer->SetScriptProcName(Button1, onClick, "");
  EXPECT_EQ(Lines(Designer->EventStore()), (std::vector<String>{"OnCreate=FormCreate"}))
      << "an empty name removes the line";
  // The host is told of every change, including the removal with an empty name.
  EXPECT_EQ(Rec.Log,
            (std::vector<std::string>{"SetScriptProc FormCreate", "SetScriptProc Button1Click",
                                      "SetScriptProc Other", "SetScriptProc "}));

  // Objects that are no components read empty unless the host supplies a name.
  EXPECT_EQ(Designer->GetScriptProcName(Button1->Font(), onClick), "");
  Designer->OnGetScriptProc.SetMethod(MakeMethod<&TDsnRecorder::GetScriptProc>(&Rec));
  Rec.AnswerSet = true;
  // With AnswerSet the host's handler supplies the name, here Supplied.
  EXPECT_EQ(Designer->GetScriptProcName(Button1->Font(), onClick), "Supplied");

  Designer->SetStoreEvents(false);
  Rec.AnswerSet = false;
  Designer->SetScriptProcName(Panel, onClick, "PanelClick");
  // With StoreEvents off, PanelClick is not stored, so only the OnCreate line remains.
  EXPECT_EQ(Designer->EventStore()->Count(), 1);
  EXPECT_EQ(Designer->GetScriptProcName(Form, onCreate), "")
      << "without StoreEvents the store is not read";

  TStringList replaced;
  replaced.Add("OnClose=FormClose");
  // After replacement the store reads the given list's lines.
  Designer->SetEventStore(&replaced);
  EXPECT_EQ(Lines(Designer->EventStore()), (std::vector<String>{"OnClose=FormClose"}));
}

TEST_F(DesignerNamesTest, SmallAnswers) {
  String folder = Designer->ApplicationFolder();
  ASSERT_FALSE(folder.empty());
  // The application folder is reported with a trailing '/'.
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(Designer->BaseRegistryKey(), "");
  EXPECT_EQ(Designer->RootClassName(), "TDsnForm");
  EXPECT_EQ(Designer->GetRootComponent(), Form);
  EXPECT_FALSE(Designer->IsDesignerReadOnly());
  EXPECT_EQ(Designer->DesignerObject(), Designer);
  Designer->OnShowMethod.SetMethod(MakeMethod<&TDsnRecorder::ShowMethod>(&Rec));
  Designer->OnRenameMethod.SetMethod(MakeMethod<&TDsnRecorder::RenameMethod>(&Rec));
  // Both calls only forward to the host's handlers, which log them in call order.
  Designer->ForwardShowMethod("FormCreate");
  Designer->ForwardMethodRename("A", "B");
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"ShowMethod FormCreate", "RenameMethod A B"}));
}

}  // namespace

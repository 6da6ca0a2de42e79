// Event properties: handler names made by a double click, script procedure
// names kept in the designer's event-handler name store and written to the
// form file, renaming through the designer, and the method registry.
#include "InspectorFixture.h"
#include "inspector/MethodEditors.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/stdctrls/ExtCtrls.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// The fixture sends the designer's show-method and rename-method notifications into Log, so each
// test can check which of these calls an editor made, with which names and in what order.
class EventEditorTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    // Designer is used here, so the base SetUp has to run first and leave it set.
    Designer->OnShowMethod.SetMethod(MakeMethod<&TLog::Show>(&Log));
    Designer->OnRenameMethod.SetMethod(MakeMethod<&TLog::Rename>(&Log));
  }
  // Each notification becomes one line, "Show <name>" or "Rename <old> <new>". Tests clear Lines
  // before the step they check and then compare the whole vector.
  struct TLog : TObject {
    std::vector<String> Lines;
    void Show(TObject*, const String& name) { Lines.push_back("Show " + name); }
    void Rename(TObject*, const String& a, const String& b) {
      Lines.push_back("Rename " + a + " " + b);
    }
  } Log;
  // The store's lines, each ended by "\n".
  String Store() {
    // An empty store gives "". Otherwise every line ends with "\n", so a test can compare the
    // whole store or find one line together with its ending.
    String text;
    for (Integer i = 0; i < Designer->EventStore()->Count(); ++i)
      text += Designer->EventStore()->Strings(i) + "\n";
    return text;
  }
};

TEST_F(EventEditorTest, DoubleClickOnAnEmptyEventCreatesAndShowsTheDefaultHandler) {
  // Each row gives a target, an event, the handler name the double click should make and the store
  // line it should write. For the root form the handler name starts with MainForm, and the store
  // line has no component prefix.
  struct Case {
    const char* Component;  // "" = the root form
    const char* Event;
    const char* Handler;
    const char* StoreLine;
  };
  const Case cases[] = {
      {"OKButton", "OnClick", "OKButtonClick", "OKButton.OnClick=OKButtonClick"},
      {"", "OnCreate", "MainFormCreate", "OnCreate=MainFormCreate"},
      {"Panel1", "OnResize", "Panel1Resize", "Panel1.OnResize=Panel1Resize"},
  };
  Add<TButton>("OKButton");
  Add<TPanel>("Panel1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Handler);
    // An empty Component picks the root form itself; any other name is looked up among the form's
    // components.
    TPersistent* target =
        *c.Component ? static_cast<TPersistent*>(Form->FindComponent(c.Component)) : Form;
    PProperty event = Prop({target}, c.Event);
    Integer steps = UndoSteps();
    Log.Lines.clear();
    // The first double click on an empty event does four things: it names the handler, writes the
    // store line, asks the designer to show the handler, and records one undo step.
    event->Edit();
    EXPECT_EQ(event->GetValue(), c.Handler);
    EXPECT_NE(Store().find(String(c.StoreLine) + "\n"), String::npos) << Store();
    EXPECT_EQ(Log.Lines, std::vector<String>{"Show " + String(c.Handler)});
    EXPECT_EQ(UndoSteps(), steps + 1);
    // A second double click shows the handler it names.
    Log.Lines.clear();
    // The event now names a handler, so a second double click only shows it: the undo count stays
    // at steps + 1.
    event->Edit();
    EXPECT_EQ(Log.Lines, std::vector<String>{"Show " + String(c.Handler)});
    EXPECT_EQ(UndoSteps(), steps + 1);
  }
  // The store names reach the form file in the form "Event = Handler".
  String text = FormText();
  EXPECT_NE(text.find("OnClick = OKButtonClick"), String::npos) << text;
  EXPECT_NE(text.find("OnCreate = MainFormCreate"), String::npos) << text;
}

TEST_F(EventEditorTest, ScriptProceduresAreStoredShownAndCleared) {
  auto* button = Add<TButton>("Button1");
  PProperty click = Prop({button}, "OnClick");
  // "DoSomething" is not a method of the form, so the name goes to the store and is not assigned
  // to the event.
  click->SetValue("DoSomething");
  EXPECT_EQ(click->GetValue(), "DoSomething");
  EXPECT_EQ(Store(), "Button1.OnClick=DoSomething\n");
  // The live event stays empty; the name lives in the store.
  EXPECT_FALSE(button->OnClick.Assigned());
  click->SetValue("DoOther");
  EXPECT_EQ(Store(), "Button1.OnClick=DoOther\n");
  // An empty name removes the component's line from the store rather than storing an empty value.
  click->SetValue("");
  EXPECT_EQ(Store(), "");
  EXPECT_EQ(click->GetValue(), "");
}

TEST_F(EventEditorTest, AMultiSelectionStoresOneNamePerObjectAsOneUndoStep) {
  auto* a = Add<TButton>("A");
  auto* b = Add<TButton>("B");
  PProperty click = Prop({a, b}, "OnClick");
  Integer steps = UndoSteps();
  // One SetValue over two objects is one undo step. It writes one store line per object, in the
  // order of the selection.
  click->SetValue("Shared");
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(Store(), "A.OnClick=Shared\nB.OnClick=Shared\n");
  EXPECT_TRUE(click->AllEqual());
  // Only B is changed here, so the two objects now differ: AllEqual is false and the visual value
  // of the mixed selection is empty.
  Prop({b}, "OnClick")->SetValue("OnlyB");
  PProperty mixed = Prop({a, b}, "OnClick");
  EXPECT_FALSE(mixed->AllEqual());
  EXPECT_EQ(std::dynamic_pointer_cast<TPropertyEditor>(mixed)->GetVisualValue(), "");
}

TEST_F(EventEditorTest, ExistingMethodsAreAssignedAndRenamed) {
  auto* k = Add<TPeKinds>("K");
  // TMethodProperty directly: assigning an existing method, then renaming it.
  auto editor = std::make_shared<TMethodProperty>(Designer, 1);
  editor->SetPropEntry(0, k, GetPropInfo(k, "OnChange"));
  editor->Initialize();
  std::vector<String> methods;
  editor->GetValues([&](const String& s) { methods.push_back(s); });
  // The list holds TMainForm's own methods, followed by BaseClick, which is inherited from
  // TPeBaseForm.
  EXPECT_EQ(methods, (std::vector<String>{"ExistingClick", "OtherClick", "BaseClick"}));
  Integer steps = UndoSteps();
  editor->SetValue("ExistingClick");
  EXPECT_EQ(editor->GetValue(), "ExistingClick");
  EXPECT_EQ(UndoSteps(), steps + 1);
  Log.Lines.clear();
  // A name that matches no method renames the assigned method, and the designer reports this
  // through OnRenameMethod.
  editor->SetValue("RenamedClick");
  EXPECT_EQ(Log.Lines, std::vector<String>{"Rename ExistingClick RenamedClick"});
  Log.Lines.clear();
  editor->SetValue("EXISTINGCLICK");
  // Log only records renames, so the form method keeps its name. The next rename therefore still
  // starts from ExistingClick, even when the new name differs from it only in case.
  EXPECT_EQ(Log.Lines, std::vector<String>{"Rename ExistingClick EXISTINGCLICK"});
  // Another existing method is assigned, not renamed to.
  Log.Lines.clear();
  editor->SetValue("OtherClick");
  EXPECT_TRUE(Log.Lines.empty());
  EXPECT_EQ(editor->GetValue(), "OtherClick");
  // An inherited method is never renamed: the new name is resolved instead,
  // and without an OnCreateMethod handler that clears the event.
  editor->SetValue("BaseClick");
  editor->SetValue("NewName");
  EXPECT_EQ(editor->GetValue(), "");
  EXPECT_EQ(Log.Lines, std::vector<String>{"Show NewName"});
  k->OnChange.Clear();
}

TEST_F(EventEditorTest, ATypedNameThatIsNoMethodKeepsAnAssignedMethodShowing) {
  auto* k = Add<TPeKinds>("K");
  PProperty change = Prop({k}, "OnChange");
  change->SetValue("ExistingClick");  // a method of the form: assigned
  EXPECT_EQ(change->GetValue(), "ExistingClick");
  change->SetValue("ScriptProc");  // no method: stored as a script procedure
  EXPECT_EQ(Store(), "K.OnChange=ScriptProc\n");
  // An assigned method wins over the store: GetValue still gives ExistingClick although the store
  // holds ScriptProc.
  EXPECT_EQ(change->GetValue(), "ExistingClick");
  k->OnChange.Clear();
  EXPECT_EQ(change->GetValue(), "ScriptProc");
}

TEST_F(EventEditorTest, UnnamedComponentsCannotGetHandlers) {
  // This component is created without SetName, so the editor has no name to build a handler name
  // from.
  auto* k = new TPeKinds(Form);  // no name
  PProperty change = Prop({k}, "OnChange");
  Integer steps = UndoSteps();
  // The loop tries both ways in: a double click first, then a typed name. Each must throw
  // EPropertyError, and neither may leave an undo step or a store line behind.
  for (int i = 0; i < 2; ++i) {
    try {
      if (i == 0)
        change->Edit();
      else
        change->SetValue("Handler");
      ADD_FAILURE() << "no error";
    } catch (const EPropertyError& e) {
      EXPECT_EQ(e.Message(), "Cannot create a method for an unnamed component");
    }
  }
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(Store(), "");
}

TEST_F(EventEditorTest, ScriptProceduresAreDrawnInBlue) {
  auto* button = Add<TButton>("Button1");
  PProperty click = Prop({button}, "OnClick");
  auto* drawing = dynamic_cast<IPropertyListDrawing*>(click.get());
  ASSERT_NE(drawing, nullptr);
  TBitmap bitmap;
  bitmap.SetSize(120, 16);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetColor(clBlack);
  // Text is smoothed: look for pixels of the hue rather than the exact colour.
  auto has = [&](bool (*hue)(TColor)) {
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 120; ++x)
        if (hue(bitmap.Pixel(x, y))) return true;
    return false;
  };
  auto blue = [](TColor c) {
    return GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100;
  };
  auto dark = [](TColor c) {
    return GetBValue(c) < 100 && GetRValue(c) < 100 && GetGValue(c) < 100;
  };
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(Rect(0, 0, 120, 16));
  // "ScriptOnly" matches no form method, and it is drawn with blue pixels. ExistingClick is a form
  // method and is drawn in dark text only.
  drawing->ListDrawValue("ScriptOnly", canvas, Rect(0, 0, 120, 16), false);
  EXPECT_TRUE(has(blue));
  canvas->FillRect(Rect(0, 0, 120, 16));
  drawing->ListDrawValue("ExistingClick", canvas, Rect(0, 0, 120, 16), false);
  EXPECT_FALSE(has(blue));
  EXPECT_TRUE(has(dark));
}

TEST(DefaultMethodRegister, SignaturesMatchThroughSynonyms) {
  // Each parameter is given as {flags, name, type name}. a and b match although their parameter
  // names differ and their type names differ by synonym or case (TObject and TOBJECT, LongInt and
  // int, Float and single). c differs in its var parameter, Double against LongInt.
  TTypeInfo a = MakeMethodType(
      "TA", {{0, "Sender", "TObject"}, {pfVar, "Value", "LongInt"}, {0, "F", "Float"}});
  TTypeInfo b =
      MakeMethodType("TB", {{0, "S", "TOBJECT"}, {pfVar, "V", "int"}, {0, "G", "single"}});
  TTypeInfo c =
      MakeMethodType("TC", {{0, "S", "TObject"}, {pfVar, "V", "Double"}, {0, "G", "single"}});
  EXPECT_TRUE(TDefaultMethodRegister::SameSignature(&a, &b));
  EXPECT_FALSE(TDefaultMethodRegister::SameSignature(&a, &c));
  TDefaultMethodRegister registry;
  int dummy = 0;
  TMethod m{&dummy, &dummy};
  // Fits is false before Add. After a is added with m, a type with the same signature (b) fits,
  // while c does not.
  EXPECT_FALSE(registry.Fits(&a, m));
  registry.Add(&a, m);
  EXPECT_TRUE(registry.Fits(&b, m));
  EXPECT_FALSE(registry.Fits(&c, m));
  // The entry added to the local registry does not show in the registry that
  // DefaultMethodRegister() returns.
  EXPECT_FALSE(DefaultMethodRegister().Fits(&a, m));
}

}  // namespace

/*
 * Sets up the inspector tests: type information for a test enum, a set over it and a signed byte
 * range, published property tables for the test classes, and the fixture shared by the test files.
 * RegisterInspectorTestClasses registers the classes once per process, and SetUp then builds a
 * MainForm under an active designer with a large undo limit. The helpers list the properties
 * GetComponentProperties reports for a selection, find a property or sub-property by name, and
 * write the designed form as text. TearDown deletes the designer before the form it targets and
 * resets the modal seam and the read-only switch.
 */
#include "InspectorFixture.h"

#include "designer/FormFilesDesigner.h"
#include "inspector/StdPropEditors.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/ModalSeam.h"
#include "registry/DesignEnvironment.h"

// TPeFruit has three values, the set type below ranges over them, and TPeSmall covers -5 to 5 in a
// signed byte.
DEFINE_TYPEINFO(TypeInfo_TPeFruit, MakeEnumType("TPeFruit", {"pfApple", "pfBanana", "pfCherry"}))
DEFINE_TYPEINFO(TypeInfo_TPeFruits, MakeSetType("TPeFruits", TypeInfo_TPeFruit))
DEFINE_TYPEINFO(TypeInfo_TPeSmall, MakeOrdinalType(tkInteger, "TPeSmall", otSByte, -5, 5))

TPeKinds::TPeKinds(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {}
TPeKinds::~TPeKinds() = default;

// There is one property per kind of type information, so each property editor has something to
// work on; the Default values are recorded with each property.
IMPLEMENT_CLASS(TPeKinds) {
  b.Prop<&TPeKinds::Int, &TPeKinds::Int>("Int", TypeInfo_Integer).Default(0);
  b.Prop<&TPeKinds::Unsigned, &TPeKinds::Unsigned>("Unsigned", TypeInfo_Cardinal).Default(0);
  b.Prop<&TPeKinds::Big, &TPeKinds::Big>("Big", TypeInfo_Int64);
  b.Prop<&TPeKinds::Small, &TPeKinds::Small>("Small", TypeInfo_TPeSmall).Default(0);
  b.Prop<&TPeKinds::Letter, &TPeKinds::Letter>("Letter", TypeInfo_Char).Default('a');
  b.Prop<&TPeKinds::Wide, &TPeKinds::Wide>("Wide", TypeInfo_WideChar).Default(u'b');
  b.Prop<&TPeKinds::Fruit, &TPeKinds::Fruit>("Fruit", TypeInfo_TPeFruit).Default(pfApple);
  b.Prop<&TPeKinds::Fruits, &TPeKinds::Fruits>("Fruits", TypeInfo_TPeFruits).Default(0);
  b.Prop<&TPeKinds::Single, &TPeKinds::Single>("Single", TypeInfo_Single);
  b.Prop<&TPeKinds::Double, &TPeKinds::Double>("Double", TypeInfo_Double);
  b.Prop<&TPeKinds::Text, &TPeKinds::Text>("Text", TypeInfo_String);
  b.Prop<&TPeKinds::WText, &TPeKinds::WText>("WText", TypeInfo_WideString);
  // Font writes through SetFont, while FixedFont below has only a reader and so is read-only.
  b.Prop<&TPeKinds::Font, &TPeKinds::SetFont>("Font", ClassTypeInfo<TFont>);
  b.Prop<&TPeKinds::FixedFont>("FixedFont", ClassTypeInfo<TFont>);
  b.Prop<&TPeKinds::Link, &TPeKinds::Link>("Link", ClassTypeInfo<TComponent>);
  b.Prop<&TPeKinds::Value, &TPeKinds::Value>("Value", TypeInfo_Variant);
  b.Prop<&TPeKinds::OnChange, &TPeKinds::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  b.Prop<&TPeKinds::When, &TPeKinds::When>("When", TypeInfo_TDateTime);
  b.Prop<&TPeKinds::Day, &TPeKinds::Day>("Day", TypeInfo_TDate);
  b.Prop<&TPeKinds::Hour, &TPeKinds::Hour>("Hour", TypeInfo_TTime);
  b.Prop<&TPeKinds::Color, &TPeKinds::Color>("Color", TypeInfo_TColor).Default(clBtnFace);
  b.Prop<&TPeKinds::Cursor, &TPeKinds::Cursor>("Cursor", TypeInfo_TCursor).Default(crDefault);
  b.Prop<&TPeKinds::Modal, &TPeKinds::Modal>("Modal", TypeInfo_TModalResult).Default(0);
  b.Prop<&TPeKinds::Charset, &TPeKinds::Charset>("Charset", TypeInfo_TFontCharset)
      .Default(DEFAULT_CHARSET);
  b.Prop<&TPeKinds::Flag, &TPeKinds::Flag>("Flag", TypeInfo_Boolean).Default(false);
  b.Prop<&TPeKinds::Brush, &TPeKinds::Brush>("Brush", TypeInfo_TBrushStyle).Default(bsSolid);
  b.Prop<&TPeKinds::Pen, &TPeKinds::Pen>("Pen", TypeInfo_TPenStyle).Default(psSolid);
  b.Prop<&TPeKinds::Align, &TPeKinds::Align>("Align", TypeInfo_TAlign).Default(alNone);
  b.Prop<&TPeKinds::Caption, &TPeKinds::Caption>("Caption", TypeInfo_TCaption);
  // Read-only, with a default of 7.
  b.Prop<&TPeKinds::Fixed>("Fixed", TypeInfo_Integer).Default(7);
  b.Prop<&TPeKinds::Keys, &TPeKinds::Keys>("Keys", TypeInfo_TShortCut).Default(0);
}

// Int and Color match TPeKinds by name and type, Text is read-only here, and Fruit has type
// Double.
IMPLEMENT_CLASS(TPeOther) {
  b.Prop<&TPeOther::Int, &TPeOther::Int>("Int", TypeInfo_Integer).Default(0);
  b.Prop<&TPeOther::Text>("Text", TypeInfo_String);  // read-only here
  b.Prop<&TPeOther::Fruit, &TPeOther::Fruit>("Fruit", TypeInfo_Double);
  b.Prop<&TPeOther::Color, &TPeOther::Color>("Color", TypeInfo_TColor).Default(clBtnFace);
}

IMPLEMENT_CLASS(TPeBaseForm) {
  // Registered by name with the TNotifyEvent type, so lookups by handler name can find it.
  b.Method<&TPeBaseForm::BaseClick>("BaseClick", TypeInfo_TNotifyEvent);
}
IMPLEMENT_CLASS(TMainForm) {
  b.Method<&TMainForm::ExistingClick>("ExistingClick", TypeInfo_TNotifyEvent);
  b.Method<&TMainForm::OtherClick>("OtherClick", TypeInfo_TNotifyEvent);
}

void RegisterInspectorTestClasses() {
  // SetUp calls this for every test, and the flag limits the registration to the first call.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TPeKinds::StaticClass(), TPeOther::StaticClass(), TPeBaseForm::StaticClass(),
                   TMainForm::StaticClass()});
  RegisterFormDesignerClasses();
}

void InspectorTest::SetUp() {
  Application->Initialize();
  InitDesignEnvironment();
  RegisterStandardPropertyEditors();
  RegisterInspectorTestClasses();
  // Clears the modal answers and log left by an earlier test.
  ModalSeam::Clear();
  ShowReadOnlyProps = true;
  Form = new TMainForm(nullptr);
  Form->SetName("MainForm");
  Form->SetBounds(100, 100, 400, 300);
  Designer = new TzFormDesigner(nullptr);
  // A large limit that long runs of edits do not reach.
  Designer->SetUndoLimit(10000);
  // The target is set before activation.
  Designer->SetTarget(Form);
  Designer->SetActive(true);
}

void InspectorTest::TearDown() {
  // The designer is deleted before the form it designs.
  delete Designer;
  delete Form;
  ModalSeam::Clear();
  // Reset so that a test which hid read-only properties does not affect the next one.
  ShowReadOnlyProps = true;
}

std::vector<PProperty> InspectorTest::Props(const TDesignerSelections& selection,
                                            TTypeKinds kinds) {
  std::vector<PProperty> result;
  // Properties are kept in the order the callback reports them.
  GetComponentProperties(selection, kinds, Designer,
                         [&](const PProperty& p) { result.push_back(p); });
  return result;
}

std::vector<String> InspectorTest::Names(const TDesignerSelections& selection, TTypeKinds kinds) {
  std::vector<String> result;
  for (const PProperty& p : Props(selection, kinds)) result.push_back(p->GetName());
  return result;
}

PProperty InspectorTest::Prop(const TDesignerSelections& selection, const String& name) {
  for (const PProperty& p : Props(selection))
    if (p->GetName() == name) return p;
  // The failure is non-fatal, and the caller gets nullptr.
  ADD_FAILURE() << "no property " << name;
  return nullptr;
}

PProperty InspectorTest::Sub(const PProperty& parent, const String& name) {
  PProperty found;
  // Every match overwrites found, so the last one reported wins.
  parent->GetProperties([&](const PProperty& p) {
    if (p->GetName() == name) found = p;
  });
  if (!found) ADD_FAILURE() << "no sub-property " << name;
  return found;
}

String InspectorTest::FormText() {
  TMemoryStream stream;
  // Passing true writes the text form.
  WriteDesignerToStream(stream, Designer, true);
  return String(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

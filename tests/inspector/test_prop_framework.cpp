// The framework: which properties a selection shows, how one value is read
// and written across a multi-selection, the undo step of every set, the
// default test against the form writer, and the editor registry's
// precedence rules.
#include <algorithm>

#include "InspectorFixture.h"
#include "inspector/GraphicEditors.h"
#include "inspector/MethodEditors.h"
#include "inspector/ObjectEditors.h"
#include "inspector/PropEditRegistry.h"
#include "inspector/TextEditors.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Linear search for an exact name in a name list.
bool Has(const std::vector<String>& list, const String& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A single TPeKinds shows each of its properties with the editor the registry picks; CompareText
// makes the order check case-insensitive.
TEST_F(InspectorTest, PropertiesComeInNameOrderWithTheirEditors) {
  auto* k = Add<TPeKinds>("Kinds1");
  std::vector<String> names = Names({k});
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const String& a, const String& b) {
    return CompareText(a, b) < 0;
  }));
  struct Case {
    const char* Name;
    TPropertyEditorClass Editor;
  };
  const Case cases[] = {
      {"Int", TIntegerProperty::EditorClass()},
      {"Letter", TCharProperty::EditorClass()},
      {"Wide", TWideCharProperty::EditorClass()},
      {"Fruit", TEnumProperty::EditorClass()},
      {"Fruits", TSetProperty::EditorClass()},
      {"Big", TInt64Property::EditorClass()},
      {"Double", TFloatProperty::EditorClass()},
      {"Text", TStringProperty::EditorClass()},
      {"WText", TWideStringProperty::EditorClass()},
      {"Font", TFontProperty::EditorClass()},
      {"Link", TComponentProperty::EditorClass()},
      {"Value", TVariantProperty::EditorClass()},
      {"OnChange", TScriptMethodProperty::EditorClass()},
      {"When", TDateTimeProperty::EditorClass()},
      {"Day", TDateProperty::EditorClass()},
      {"Hour", TTimeProperty::EditorClass()},
      {"Color", TExtColorProperty::EditorClass()},
      {"Cursor", TCursorProperty::EditorClass()},
      {"Modal", TModalResultProperty::EditorClass()},
      {"Charset", TFontCharsetProperty::EditorClass()},
      {"Flag", TExtBooleanProperty::EditorClass()},
      {"Brush", TExtBrushStyleProperty::EditorClass()},
      {"Pen", TExtPenStyleProperty::EditorClass()},
      {"Align", TExtAlignProperty::EditorClass()},
      {"Caption", TCaptionProperty::EditorClass()},
      {"Name", TComponentNameProperty::EditorClass()},
      {"Keys", TShortCutProperty::EditorClass()},
  };
  // GetEditorClass is asked per property with the object as context, and each property must also
  // be among the listed names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GetEditorClass(GetPropInfo(k, c.Name), k), c.Editor);
    EXPECT_TRUE(Has(names, c.Name));
  }
}

// Kinds1 and Other1 are of different classes, so only their shared properties can appear.
TEST_F(InspectorTest, MultiSelectionShowsOnlyCommonPropertiesWithTheSameEditor) {
  auto* k = Add<TPeKinds>("Kinds1");
  auto* o = Add<TPeOther>("Other1");
  std::vector<String> names = Names({k, o});
  // Same name and type: listed. Same name, other type: not. Only in one class: not.
  EXPECT_TRUE(Has(names, "Int"));
  EXPECT_TRUE(Has(names, "Text"));
  EXPECT_TRUE(Has(names, "Color"));
  // Tag comes from TComponent, so both classes share it with the same type.
  EXPECT_TRUE(Has(names, "Tag"));
  EXPECT_FALSE(Has(names, "Fruit"));
  EXPECT_FALSE(Has(names, "Flag"));
  // The component name's editor lacks paMultiSelect.
  EXPECT_FALSE(Has(names, "Name"));
  EXPECT_TRUE(Has(Names({k}), "Name"));
}

TEST_F(InspectorTest, ADifferentEditorForOneClassDropsTheProperty) {
  auto* k = Add<TPeKinds>("Kinds1");
  auto* o = Add<TPeOther>("Other1");
  // Both classes start with the same Int editor, so Int is listed.
  EXPECT_TRUE(Has(Names({k, o}), "Int"));
  // Registered for TPeOther and the name Int only. TPeKinds keeps its integer editor, so the two
  // entries no longer agree.
  RegisterPropertyEditor(TypeInfo_Integer(), TPeOther::StaticClass(), "Int",
                         TStringProperty::EditorClass());
  EXPECT_FALSE(Has(Names({k, o}), "Int"));
  // Selecting the same TPeKinds twice still lists Int, because both entries get the same editor.
  EXPECT_TRUE(Has(Names({k, k}), "Int"));
  // Undo the registration for the other tests of this process.
  RegisterPropertyEditor(TypeInfo_Integer(), TPeOther::StaticClass(), "Int",
                         TIntegerProperty::EditorClass());
}

TEST_F(InspectorTest, ShowReadOnlyPropsHidesReadOnlyValuesButNotObjects) {
  auto* k = Add<TPeKinds>("Kinds1");
  // Fixed is read-only but is listed while ShowReadOnlyProps is on.
  EXPECT_TRUE(Has(Names({k}), "Fixed"));
  ShowReadOnlyProps = false;
  EXPECT_FALSE(Has(Names({k}), "Fixed"));
  // FixedFont stays listed after the switch, since the flag leaves object-typed properties in
  // place.
  EXPECT_TRUE(Has(Names({k}), "FixedFont"));
}

TEST_F(InspectorTest, ValueIsReadFromTheFirstObjectAndWrittenToAllWithOneUndoStep) {
  auto* a = Add<TPeKinds>("A");
  auto* b = Add<TPeKinds>("B");
  auto* c = Add<TPeKinds>("C");
  a->Int = 1;
  b->Int = 2;
  // Each object keeps its own value: a is 1, b is 2 and c keeps its initial value.
  PProperty p = Prop({a, b, c}, "Int");
  // GetValue reports the first object's value even though the selection disagrees, while
  // GetVisualValue shows empty text for a mixed selection.
  EXPECT_EQ(p->GetValue(), "1");
  EXPECT_FALSE(p->AllEqual());
  EXPECT_EQ(std::dynamic_pointer_cast<TPropertyEditor>(p)->GetVisualValue(), "");
  Integer before = UndoSteps();
  // One SetValue writes every object of the selection and records a single undo step for all of
  // them.
  p->SetValue("42");
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(a->Int, 42);
  EXPECT_EQ(b->Int, 42);
  EXPECT_EQ(c->Int, 42);
  EXPECT_TRUE(p->AllEqual());
}

TEST_F(InspectorTest, StringSetSkipsReadOnlyEntriesAndNotifiesOnce) {
  auto* k = Add<TPeKinds>("K");
  auto* o = Add<TPeOther>("O");
  o->Text = "kept";
  PProperty p = Prop({k, o}, "Text");
  Integer before = UndoSteps();
  // O's Text entry is read-only, so the set writes K and passes over O, still with a single undo
  // step.
  p->SetValue("Hello");
  EXPECT_EQ(k->Text, "Hello");
  EXPECT_EQ(o->Text, "kept");
  EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(InspectorTest, BadInputChangesNoObjectAndRecordsNoUndoStep) {
  auto* a = Add<TPeKinds>("A");
  auto* b = Add<TPeKinds>("B");
  // Both objects start equal, so AllEqual after a failed set shows that no object was written
  // before the error was found.
  a->Int = b->Int = 5;
  a->Fruit = b->Fruit = pfBanana;
  a->Letter = b->Letter = 'x';
  a->Small = b->Small = 1;
  struct Case {
    const char* Prop;
    const char* Text;
    const char* Message;  // "" = the platform's conversion error
  };
  // Out-of-range numbers carry a message with the bounds of the property's type. For example,
  // 99999999999 exceeds Int's 32-bit range and 6 exceeds Small's range of -5 to 5. Text the
  // converters cannot read raises the platform's own error, whose text is not checked.
  const Case cases[] = {
      {"Int", "abc", ""},
      {"Int", "99999999999", "Value must be between -2147483648 and 2147483647"},
      {"Small", "6", "Value must be between -5 and 5"},
      {"Small", "-6", "Value must be between -5 and 5"},
      {"Fruit", "pfMango", "Invalid property value"},
      {"Letter", "AB", "Invalid property value"},
      {"Letter", "#300", "Value must be between 0 and 255"},
      {"Unsigned", "-1", "Value must be between 0 and 4294967295"},
      {"Unsigned", "4294967296", "Value must be between 0 and 4294967295"},
      {"Link", "NoSuchComponent", "Invalid property value"},
      {"Double", "1,5x", ""},
      {"Day", "not a date", ""},
      {"Modal", "mrMaybe", ""},
      {"Color", "clNoColour", ""},
      {"Keys", "Ctrl+Nothing", ""},
      {"Keys", "70000", "Value must be between 0 and 65535"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Prop) + " <- " + c.Text);
    PProperty p = Prop({a, b}, c.Prop);
    String before = p->GetValue();
    Integer steps = UndoSteps();
    try {
      p->SetValue(c.Text);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // A non-empty Message means the error must be the editor's EPropertyError with exactly that
      // text.
      if (*c.Message) {
        EXPECT_EQ(e.Message(), c.Message);
        EXPECT_NE(dynamic_cast<const EPropertyError*>(&e), nullptr);
      }
    }
    // After any failure, the shown value, agreement and undo count all match the state before the
    // attempt.
    EXPECT_EQ(p->GetValue(), before);
    EXPECT_TRUE(p->AllEqual());
    EXPECT_EQ(UndoSteps(), steps);
  }
}

TEST_F(InspectorTest, EditCyclesThroughTheValueList) {
  auto* k = Add<TPeKinds>("K");
  PProperty p = Prop({k}, "Fruit");
  k->Fruit = pfCherry;  // the last name
  // Edit on a value-list property steps to the next name, wrapping from the last name to the
  // first.
  p->Edit();
  EXPECT_EQ(k->Fruit, pfApple);
  p->Edit();
  EXPECT_EQ(k->Fruit, pfBanana);
}

TEST_F(InspectorTest, EditValueReportsReadOnlyAndUnreadableProperties) {
  auto* k = Add<TPeKinds>("K");
  String text;
  // GetEditValue fills the text in both cases and returns whether the value may be edited: true
  // for Int, false for read-only Fixed.
  EXPECT_TRUE(Prop({k}, "Int")->GetEditValue(text));
  EXPECT_EQ(text, "0");
  EXPECT_FALSE(Prop({k}, "Fixed")->GetEditValue(text));
  EXPECT_EQ(text, "7");
  // A bare TPropertyEditor sized for one entry and pointed at Int by hand has no text form of its
  // own, so it shows (Unknown).
  TPropertyEditor base(Designer, 1);
  base.SetPropEntry(0, k, GetPropInfo(k, "Int"));
  EXPECT_EQ(base.GetValue(), "(Unknown)");
}

// The default test is the form writer's: a property is default exactly
// when the written form leaves it out.
TEST_F(InspectorTest, DefaultIsWhatTheFormWriterDoesNotStore) {
  // Some properties get non-default values and the rest stay default; FormText then writes the
  // form as the form writer sees it.
  auto* k = Add<TPeKinds>("Kinds1");
  auto* button = Add<TButton>("Button1");
  k->Int = 3;
  k->Fruit = pfCherry;
  k->Text = "x";
  k->Font()->SetSize(20);
  k->Link = button;
  k->Value = TVariant(Integer(4));
  k->Fruits = TPeFruits{pfBanana};
  button->SetCaption("Other");
  String text = FormText();
  // Cuts one child object's text, from its object header to the first end line at two-space
  // indent, which is the end that closes a child of the root.
  auto block = [&](const String& name) {
    std::size_t start = text.find("object " + name + ":");
    std::size_t end = text.find("\n  end", start);
    return text.substr(start, end - start);
  };
  for (TPersistent* obj : std::vector<TPersistent*>{k, button}) {
    // Name() needs a TComponent, and both objects in the list are components.
    String written = block(static_cast<TComponent*>(obj)->Name());
    for (const PProperty& p : Props({obj})) {
      // Event properties are left out of the comparison.
      if (p->GetPropKind() == tkMethod) continue;
      SCOPED_TRACE(p->GetName());
      // A property counts as stored when its line appears at four-space indent, either as Name =
      // value or, for nested objects such as Font, as Name.Sub lines.
      bool stored = written.find("    " + p->GetName() + " = ") != String::npos ||
                    written.find("    " + p->GetName() + ".") != String::npos;
      // GetIsDefault must be true exactly for the properties the writer left out.
      EXPECT_EQ(p->GetIsDefault(), !stored);
    }
  }
}

TEST_F(InspectorTest, SetElementsAreSubPropertiesWithTheirOwnDefaults) {
  auto* k = Add<TPeKinds>("K");
  // A set is read-only as a whole and is edited through one boolean sub-property per element,
  // listed in the enum's order.
  PProperty set = Prop({k}, "Fruits");
  EXPECT_TRUE(set->GetAttributes().Contains(paSubProperties));
  EXPECT_TRUE(set->GetAttributes().Contains(paReadOnly));
  std::vector<String> names;
  set->GetProperties([&](const PProperty& p) { names.push_back(p->GetName()); });
  EXPECT_EQ(names, (std::vector<String>{"pfApple", "pfBanana", "pfCherry"}));
  PProperty cherry = Sub(set, "pfCherry");
  // An absent element reads False and counts as default.
  EXPECT_EQ(cherry->GetValue(), "False");
  EXPECT_TRUE(cherry->GetIsDefault());
  Integer before = UndoSteps();
  // Each element write is one undo step and adds or removes only that element. The texts true and
  // no are accepted as well as True and False.
  cherry->SetValue("true");
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(set->GetValue(), "[pfCherry]");
  EXPECT_EQ(cherry->GetValue(), "True");
  EXPECT_FALSE(cherry->GetIsDefault());
  EXPECT_TRUE(Sub(set, "pfApple")->GetIsDefault());
  Sub(set, "pfApple")->SetValue("True");
  EXPECT_EQ(set->GetValue(), "[pfApple,pfCherry]");
  cherry->SetValue("no");
  EXPECT_EQ(set->GetValue(), "[pfApple]");
}

// ---- Registry precedence ----------------------------------------------------------------------

class TPeEditorA : public TIntegerProperty {
  // Three editors that behave like the integer editor and differ only in class, so each registry
  // result can be told by which class comes back.
  DECLARE_PROPERTY_EDITOR(TPeEditorA)
 public:
  using TIntegerProperty::TIntegerProperty;
};
class TPeEditorB : public TIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TPeEditorB)
 public:
  using TIntegerProperty::TIntegerProperty;
};
class TPeEditorC : public TIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TPeEditorC)
 public:
  using TIntegerProperty::TIntegerProperty;
};
IMPLEMENT_PROPERTY_EDITOR(TPeEditorA)
IMPLEMENT_PROPERTY_EDITOR(TPeEditorB)
IMPLEMENT_PROPERTY_EDITOR(TPeEditorC)

// Types of their own, so that these registrations touch no other test.
DEFINE_TYPEINFO(TypeInfo_TPeShade,
                MakeOrdinalType(tkInteger, "TPeShade", otSLong, INT32_MIN, INT32_MAX))

class TPeBaseThing : public TPersistent {
  // A base and a derived object type, for registrations by object type.
  DECLARE_CLASS(TPeBaseThing, TPersistent)
};
class TPeDerivedThing : public TPeBaseThing {
  DECLARE_CLASS(TPeDerivedThing, TPeBaseThing)
};
IMPLEMENT_CLASS(TPeBaseThing) {}
IMPLEMENT_CLASS(TPeDerivedThing) {}

class TPeShaded : public TComponent {
  // Shade and Tint share the TPeShade type, so a registration that names one property can be told
  // from one that does not. Thing is typed with the derived object class.
  DECLARE_CLASS(TPeShaded, TComponent)
 public:
  using TComponent::TComponent;
  Integer Shade = 0;
  Integer Tint = 0;
  TPeDerivedThing* Thing = nullptr;
};
class TPeMoreShaded : public TPeShaded {
  // A descendant with nothing of its own, for registrations scoped to a component class and its
  // descendants.
  DECLARE_CLASS(TPeMoreShaded, TPeShaded)
 public:
  using TPeShaded::TPeShaded;
};
IMPLEMENT_CLASS(TPeShaded) {
  b.Prop<&TPeShaded::Shade, &TPeShaded::Shade>("Shade", TypeInfo_TPeShade);
  b.Prop<&TPeShaded::Tint, &TPeShaded::Tint>("Tint", TypeInfo_TPeShade);
  b.Prop<&TPeShaded::Thing, &TPeShaded::Thing>("Thing", ClassTypeInfo<TPeDerivedThing>);
}
IMPLEMENT_CLASS(TPeMoreShaded) {}

TEST(PropertyEditorRegistry, PrecedenceOfRegistrations) {
  // Plain objects with no owner. The registrations below are process-wide and touch only TPeShade
  // and the Thing types.
  TPeShaded plain(nullptr);
  TPeMoreShaded more(nullptr);
  PPropInfo shade = GetPropInfo(&plain, "Shade");
  PPropInfo tint = GetPropInfo(&plain, "Tint");
  PPropInfo thing = GetPropInfo(&plain, "Thing");
  // Nothing registered: the kind's default editor.
  EXPECT_EQ(GetEditorClass(shade, &plain), TIntegerProperty::EditorClass());
  // A later registration for the same type wins.
  RegisterPropertyEditor(TypeInfo_TPeShade(), nullptr, String(), TPeEditorA::EditorClass());
  RegisterPropertyEditor(TypeInfo_TPeShade(), nullptr, String(), TPeEditorB::EditorClass());
  EXPECT_EQ(GetEditorClass(shade, &plain), TPeEditorB::EditorClass());
  // A name without a component class is ignored: it serves every name.
  RegisterPropertyEditor(TypeInfo_TPeShade(), nullptr, "Shade", TPeEditorC::EditorClass());
  // Tint, not Shade, gets C, so the name did not narrow the registration.
  EXPECT_EQ(GetEditorClass(tint, &plain), TPeEditorC::EditorClass());
  // A registration with a component class beats both, for that class and its descendants.
  RegisterPropertyEditor(TypeInfo_TPeShade(), TPeShaded::StaticClass(), String(),
                         TPeEditorA::EditorClass());
  // A later class-less registration does not displace the class-scoped one: scope ranks above
  // order.
  RegisterPropertyEditor(TypeInfo_TPeShade(), nullptr, String(), TPeEditorB::EditorClass());
  EXPECT_EQ(GetEditorClass(tint, &plain), TPeEditorA::EditorClass());
  EXPECT_EQ(GetEditorClass(tint, &more), TPeEditorA::EditorClass());
  // A class and a name beat a class alone; a nearer class beats a farther one.
  RegisterPropertyEditor(TypeInfo_TPeShade(), TPeShaded::StaticClass(), "Shade",
                         TPeEditorC::EditorClass());
  EXPECT_EQ(GetEditorClass(shade, &plain), TPeEditorC::EditorClass());
  // Tint keeps A, since the class-and-name registration covers only Shade.
  EXPECT_EQ(GetEditorClass(tint, &plain), TPeEditorA::EditorClass());
  // An editor for a base object type serves derived types until the derived type has its own.
  RegisterPropertyEditor(ClassTypeInfo<TPeBaseThing>(), nullptr, String(),
                         TClassProperty::EditorClass());
  EXPECT_EQ(GetEditorClass(thing, &plain), TClassProperty::EditorClass());
  RegisterPropertyEditor(ClassTypeInfo<TPeDerivedThing>(), nullptr, String(),
                         TFontProperty::EditorClass());
  // Registering the base type again afterwards does not win Thing back: here too the nearer type
  // ranks above order.
  RegisterPropertyEditor(ClassTypeInfo<TPeBaseThing>(), nullptr, String(),
                         TClassProperty::EditorClass());
  EXPECT_EQ(GetEditorClass(thing, &plain), TFontProperty::EditorClass());
  // No editor class hides the property; a mapper comes before everything.
  RegisterPropertyEditor(TypeInfo_TPeShade(), TPeMoreShaded::StaticClass(), "Tint", nullptr);
  // A null editor class for TPeMoreShaded and Tint hides Tint on that class only.
  EXPECT_EQ(GetEditorClass(tint, &more), nullptr);
  RegisterPropertyMapper([](TPersistent* obj, PPropInfo p) -> TPropertyEditorClass {
    return dynamic_cast<TPeMoreShaded*>(obj) && p->Name == "Shade" ? TPeEditorB::EditorClass()
                                                                   : nullptr;
  });
  // The mapper answers only for TPeMoreShaded's Shade. For the plain object it returns nullptr,
  // the registrations decide, and they give C.
  EXPECT_EQ(GetEditorClass(shade, &more), TPeEditorB::EditorClass());
  EXPECT_EQ(GetEditorClass(shade, &plain), TPeEditorC::EditorClass());
}

}  // namespace

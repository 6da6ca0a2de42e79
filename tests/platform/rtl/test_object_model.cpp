// Type information, property access, components, collections, events and
// the class registry.
#include <gtest/gtest.h>

#include "tests/support/TestClasses.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/TypInfo.h"

namespace {

// Registers the test classes before every test in the fixture, so lookups by class name find them.
class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
};

TEST_F(ObjectModel, TypeKindsKeepThePlatformCodes) {
  EXPECT_EQ(tkUnknown, 0);
  EXPECT_EQ(tkInteger, 1);
  EXPECT_EQ(tkClass, 7);
  EXPECT_EQ(tkMethod, 8);
  EXPECT_EQ(tkInt64, 16);
  EXPECT_EQ(tkDynArray, 17);
  // (1 << 18) - 1 sets bits 0 to 17, one per kind up to tkDynArray at 17.
  EXPECT_EQ(tkAny, (1u << 18) - 1);
  // The property kind mask leaves out methods, so events are not counted as properties.
  EXPECT_FALSE(tkProperties & TypeKindBit(tkMethod));
}

TEST_F(ObjectModel, NamedTypesAreDistinctFromTheirBaseType) {
  PPropInfo color = GetPropInfo(TTestWidget::StaticClass(), "Color");
  PPropInfo count = GetPropInfo(TTestWidget::StaticClass(), "Count");
  ASSERT_TRUE(color && count);
  EXPECT_EQ(color->Kind(), tkInteger);
  EXPECT_EQ(count->Kind(), tkInteger);
  // Color and Count share the integer kind but have distinct type information, so a named type can
  // be told apart from its base.
  EXPECT_NE(color->PropType(), count->PropType());
  EXPECT_EQ(color->PropType()->Name, "TTestColor");
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "When")->PropType(), TypeInfo_TDateTime());
  EXPECT_NE(TypeInfo_TDateTime(), TypeInfo_Double());
}

TEST_F(ObjectModel, PropertiesAreListedAncestorsFirstInDeclarationOrder) {
  std::vector<String> names;
  for (PPropInfo p : GetPropInfos(TTestWidget::StaticClass())) names.push_back(p->Name);
  std::vector<String> expected = {"Name",  "Tag",   "Count",   "Color",       "Visible", "Shape",
                                  "Styles", "Ratio", "When",   "Scale",       "Price",   "Big",
                                  "Caption", "WideCaption", "Accel", "Font",  "Items",   "Lines",
                                  "Buddy", "OnClick"};
  EXPECT_EQ(names, expected);
  // Name lookup ignores case, returns the declared spelling and gives nullptr for an unknown name.
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "cAPTION")->Name, "Caption");
  EXPECT_EQ(GetPropInfo(TTestWidget::StaticClass(), "Nope"), nullptr);
  auto events = GetPropList(TTestWidget::StaticClass(), tkMethods);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Name, "OnClick");
}

TEST_F(ObjectModel, TypedAccessReachesTheMembers) {
  TTestWidget w(nullptr);
  TClass c = TTestWidget::StaticClass();
  SetOrdProp(&w, GetPropInfo(c, "Count"), 42);
  SetEnumProp(&w, GetPropInfo(c, "Shape"), "tsTriangle");
  // A set is written as a bracketed list of element names and read back with brackets and no
  // spaces.
  SetSetProp(&w, GetPropInfo(c, "Styles"), "[tstBold, tstUnderline]");
  SetFloatProp(&w, GetPropInfo(c, "Ratio"), 2.5L);
  SetFloatProp(&w, GetPropInfo(c, "Price"), 12.3456L);
  SetInt64Prop(&w, GetPropInfo(c, "Big"), Int64(1) << 40);
  SetStrProp(&w, GetPropInfo(c, "Caption"), "Hello");
  SetStrProp(&w, GetPropInfo(c, "WideCaption"), "Grüße");
  EXPECT_EQ(w.Count, 42);
  EXPECT_EQ(w.Shape, tsTriangle);
  EXPECT_TRUE(w.Styles.Contains(tstBold) && w.Styles.Contains(tstUnderline) && !w.Styles.Contains(tstItalic));
  EXPECT_EQ(GetSetProp(&w, GetPropInfo(c, "Styles"), true), "[tstBold,tstUnderline]");
  EXPECT_EQ(w.Ratio, 2.5L);
  // Price is stored scaled by 10000: 12.3456 becomes 123456 and reads back exactly.
  EXPECT_EQ(w.Price.Scaled, 123456);
  EXPECT_EQ(GetFloatProp(&w, GetPropInfo(c, "Price")), 12.3456L);
  EXPECT_EQ(w.Big, Int64(1) << 40);
  EXPECT_EQ(GetStrProp(&w, GetPropInfo(c, "Caption")), "Hello");
  EXPECT_EQ(w.WideCaption, u"Grüße");
  EXPECT_EQ(GetEnumProp(&w, GetPropInfo(c, "Shape")), "tsTriangle");
  // An unknown enum name, a string written to an integer property and an object of the wrong class
  // each throw EPropertyError.
  EXPECT_THROW(SetEnumProp(&w, GetPropInfo(c, "Shape"), "tsHexagon"), EPropertyError);
  EXPECT_THROW(SetStrProp(&w, GetPropInfo(c, "Count"), "x"), EPropertyError);
  // An object property refuses an object of the wrong class.
  TTestForm other(nullptr);
  EXPECT_THROW(SetObjectProp(&w, GetPropInfo(c, "Font"), &other), EPropertyError);
}

TEST_F(ObjectModel, DefaultTestMatchesTheWriterRules) {
  TTestWidget w(nullptr);
  TClass c = TTestWidget::StaticClass();
  // Count has no default, so it is never treated as default; every other listed property,
  // including the empty event and the nil Buddy, starts at its default.
  struct Case {
    const char* prop;
    bool isDefault;
  } fresh[] = {{"Count", false},  // no default: always written
               {"Color", true},   {"Visible", true}, {"Shape", true}, {"Styles", true},
               {"Ratio", true},   {"Big", true},     {"Caption", true}, {"OnClick", true},
               {"Buddy", true}};
  for (const Case& k : fresh) EXPECT_EQ(IsDefaultPropertyValue(&w, GetPropInfo(c, k.prop)), k.isDefault) << k.prop;
  w.Visible = false;
  w.Ratio = 0.5;
  w.Caption = "x";
  EXPECT_FALSE(IsDefaultPropertyValue(&w, GetPropInfo(c, "Visible")));
  EXPECT_FALSE(IsDefaultPropertyValue(&w, GetPropInfo(c, "Ratio")));
  EXPECT_FALSE(IsDefaultPropertyValue(&w, GetPropInfo(c, "Caption")));
  // Stored predicate: a caption equal to the name is not stored.
  w.SetName("Widget1");
  w.Caption = "Widget1";
  EXPECT_FALSE(IsStoredProp(&w, GetPropInfo(c, "Caption")));
  EXPECT_FALSE(IsStoredProp(&w, GetPropInfo(c, "Name")));
}

TEST_F(ObjectModel, ComponentNamesAreIdentifiersUniqueWithoutRegardToCase) {
  TTestForm form(nullptr);
  auto* a = new TTestWidget(&form);
  auto* b = new TTestWidget(&form);
  a->SetName("Button1");
  try {
    // Duplicate names are found without regard to case, and the message quotes the name as
    // requested.
    b->SetName("BUTTON1");
    FAIL() << "duplicate name accepted";
  } catch (EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  try {
    b->SetName("2nd");
    FAIL() << "invalid identifier accepted";
  } catch (EComponentError& e) {
    EXPECT_EQ(e.Message(), "'2nd' is not a valid component name");
  }
  a->SetName("bUTTON1");  // renaming itself with another case is fine
  EXPECT_EQ(form.FindComponent("button1"), a);
  b->SetName("Widget1");
  EXPECT_EQ(form.Widget1, b) << "published field follows the name";
  b->SetName("Other");
  // Renaming away from the field's name clears the published field.
  EXPECT_EQ(form.Widget1, nullptr);
}

TEST_F(ObjectModel, OwnerFreesOwnedAndKeepsOrder) {
  auto* form = new TTestForm(nullptr);
  auto* a = new TTestWidget(form);
  auto* b = new TTestWidget(form);
  auto* c = new TTestWidget(form);
  EXPECT_EQ(form->ComponentCount(), 3);
  // Moving c to the front shifts a to index 1.
  c->SetComponentIndex(0);
  EXPECT_EQ(form->Components(0), c);
  EXPECT_EQ(a->ComponentIndex(), 1);
  // Deleting an owned component removes it from its owner's list.
  delete b;
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->Components(1), a);
  delete form;  // frees a and c; sanitizers catch any leak or double free
}

TEST_F(ObjectModel, LargeOwnersFindNamesThroughTheIndex) {
  TTestForm form(nullptr);
  std::vector<TTestWidget*> widgets;
  for (int i = 0; i < 200; ++i) {
    widgets.push_back(new TTestWidget(&form));
    widgets.back()->SetName("W" + std::to_string(i));
  }
  // Lookup among 200 owned components ignores case.
  EXPECT_EQ(form.FindComponent("w150"), widgets[150]);
  widgets[150]->SetName("Renamed");
  // A rename removes the old name from lookup and adds the new one, and the duplicate check uses
  // the new name.
  EXPECT_EQ(form.FindComponent("W150"), nullptr);
  EXPECT_EQ(form.FindComponent("RENAMED"), widgets[150]);
  EXPECT_THROW(widgets[3]->SetName("renamed"), EComponentError);
  delete widgets[150];
  // Destroying a component removes its name from the owner's lookup.
  EXPECT_EQ(form.FindComponent("Renamed"), nullptr);
}

TEST_F(ObjectModel, FreeNotificationClearsReferencesEitherWay) {
  auto* target = new TTestWidget(nullptr);
  TTestWidget holder(nullptr);
  // SetBuddy links holder to target, so deleting target clears holder's pointer.
  holder.SetBuddy(target);
  EXPECT_EQ(holder.Buddy(), target);
  delete target;
  EXPECT_EQ(holder.Buddy(), nullptr);

  auto* holder2 = new TTestWidget(nullptr);
  TTestWidget target2(nullptr);
  holder2->SetBuddy(&target2);
  delete holder2;  // target2 must forget holder2's watcher
  TComponentRef ref;
  // target2 takes a new reference after holder2 is gone, and at scope end it is destroyed without
  // touching the freed holder2.
  ref.Set(&target2);
  EXPECT_EQ(ref.Get(), &target2);
}

TEST_F(ObjectModel, DesigningStateReachesEveryOwnedComponent) {
  TTestForm form(nullptr);
  auto* w = new TTestWidget(&form);
  // The designing flag reaches components already owned and is cleared again by
  // SetDesigning(false).
  form.SetDesigning(true);
  EXPECT_TRUE(w->IsDesigning());
  auto* later = new TTestWidget(&form);
  EXPECT_TRUE(later->IsDesigning()) << "inserted into a designing owner";
  form.SetDesigning(false);
  EXPECT_FALSE(w->IsDesigning());
}

TEST_F(ObjectModel, DesignInfoStreamsAsLeftAndTop) {
  TTestForm form(nullptr);
  auto* w = new TTestWidget(&form);
  // (30 << 16) | 20 = 1966100: the low 16 bits hold 20, the left, and the high bits hold 30, the
  // top.
  w->SetDesignInfo((30 << 16) | 20);
  EXPECT_EQ(w->DesignInfo() & 0xFFFF, 20);
  EXPECT_EQ(w->DesignInfo() >> 16, 30);
}

TEST_F(ObjectModel, CollectionsKeepItemsOrderAndIds) {
  TTestWidget w(nullptr);
  w.SetName("Grid");
  TCollection* items = w.Items();
  // AddItem appends and Insert(0) puts the new item first. IDs follow creation order, so third has
  // ID 2 even though it sits at index 0.
  auto* first = items->AddItem<TTestItem>();
  auto* second = items->AddItem<TTestItem>();
  auto* third = static_cast<TTestItem*>(items->Insert(0));
  EXPECT_EQ(items->Count(), 3);
  EXPECT_EQ(third->Index(), 0);
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(third->ID(), 2);
  // Lookup by ID is unaffected by position: second keeps ID 1.
  EXPECT_EQ(items->FindItemID(1), second);
  EXPECT_EQ(items->GetNamePath(), "Grid.Items");
  // The bracket holds the index, not the ID: after the insert, second sits at index 2 while its ID
  // is 1.
  EXPECT_EQ(second->GetNamePath(), "Grid.Items[2]");
  second->SetIndex(0);
  EXPECT_EQ(items->Items(0), second);
  // Delete(0) removes second, which SetIndex just moved to the front.
  items->Delete(0);
  EXPECT_EQ(items->Count(), 2);
  TTestWidget copy(nullptr);
  // Assign fills the other widget's collection with the same number of items.
  copy.Items()->Assign(items);
  EXPECT_EQ(copy.Items()->Count(), 2);
  // An index beyond Count throws EListError.
  EXPECT_THROW(items->Items(5), EListError);
}

TEST_F(ObjectModel, EventsCallPublishedMethodsOfTheRightSignatureOnly) {
  TTestForm form(nullptr);
  TTestWidget w(nullptr);
  // MakeMethod binds Widget1Click to form; one click adds 1 to Clicks.
  w.OnClick.SetMethod(MakeMethod<&TTestForm::Widget1Click>(&form));
  w.OnClick(&w);
  EXPECT_EQ(form.Clicks, 1);

  // Published method found by name, as the reader binds it.
  TMethod m{form.MethodAddress("otherclick"), &form};
  ASSERT_NE(m.Code, nullptr);
  EXPECT_EQ(form.MethodName(m.Code), "OtherClick");
  SetMethodProp(&w, GetPropInfo(&w, "OnClick"), m);
  w.OnClick(&w);
  EXPECT_EQ(form.Clicks, 11);

  // Placeholder codes are kept but never called.
  w.OnClick.SetMethod(TMethod{PlaceholderCode(3), &form});
  EXPECT_TRUE(w.OnClick.Assigned());
  EXPECT_FALSE(w.OnClick.IsCallable());
  w.OnClick(&w);
  EXPECT_EQ(form.Clicks, 11);

  // A handler of another signature is not called through this event.
  TEvent<TObject*, int> other;
  // Widget1Click's parameters do not match this event's signature, so it is stored but not
  // callable.
  other.SetMethod(MakeMethod<&TTestForm::Widget1Click>(&form));
  EXPECT_FALSE(other.IsCallable());
}

TEST_F(ObjectModel, MethodTypesAreComparedByParameterList) {
  // Compatibility depends on the parameter list, not the type name: TMyNotify with a single Sender
  // parameter matches TNotifyEvent, while the extra var Key parameter breaks the match.
  TTypeInfo same = MakeMethodType("TMyNotify", {{0, "Sender", "TObject"}});
  TTypeInfo other = MakeMethodType("TKeyEvent", {{0, "Sender", "TObject"}, {pfVar, "Key", "Word"}});
  EXPECT_TRUE(MethodTypesCompatible(&same, TypeInfo_TNotifyEvent()));
  EXPECT_FALSE(MethodTypesCompatible(&other, TypeInfo_TNotifyEvent()));
}

TEST_F(ObjectModel, ClassRegistryFindsByNameAndGroups) {
  // Class lookup ignores case, and registering a class registers its ancestors too.
  EXPECT_EQ(GetClass("ttestwidget"), TTestWidget::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass()) << "ancestors come along";
  try {
    FindClass("TNoSuchThing");
    FAIL();
  } catch (EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TNoSuchThing not found");
  }
  // TTestForm joins TTestWidget's group, while TTestFont, which was never grouped, reports
  // nullptr.
  StartClassGroup(TTestWidget::StaticClass());
  GroupDescendentsWith(TTestForm::StaticClass(), TTestWidget::StaticClass());
  EXPECT_EQ(ClassGroupOf(TTestForm::StaticClass()), TTestWidget::StaticClass());
  EXPECT_EQ(ClassGroupOf(TTestFont::StaticClass()), nullptr);
}

TEST_F(ObjectModel, AssignBetweenUnrelatedClassesFailsWithThePlatformText) {
  TTestFont font;
  TStringList list;
  try {
    // The Assign error names the source class first and the destination class second.
    font.Assign(&list);
    FAIL();
  } catch (EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TTestFont");
  }
}

}  // namespace

// Property categories as the catalogue registers them, the claim and
// visibility rules, and the visibility commands of the "View" menu.
#include <algorithm>

#include "InspectorFixture.h"
#include "inspector/PropCategories.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/stdctrls/StdCtrls.h"

namespace {

// Category visibility and match counts live in the shared PropertyCategoryList, so every test here
// changes state that later tests in the process would see. TearDown puts that state back.
class PropCategoryTest : public InspectorTest {
 protected:
  void TearDown() override {
    PropertyCategoryList()->ClearMatchCounts();
    // Count every category once so that AllVisible reaches them all.
    for (const auto& c : PropertyCategoryList()->Categories()) c->SetVisible(true);
    // The miscellaneous category is reached through its own accessor and made visible as well.
    PropertyCategoryList()->MiscCategory()->SetVisible(true);
    InspectorTest::TearDown();
  }
  // Passes a null type when the class has no property of that name, so name-based filters can be
  // checked for any name. Each call also records which categories matched.
  std::vector<String> CategoriesOf(TClass cls, const String& name) {
    PPropInfo p = GetPropInfo(cls, name);
    return PropertyCategoryList()->CategoriesOf(name, cls, p ? p->PropType() : nullptr);
  }
  static bool Has(const std::vector<String>& list, const String& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  // Same lookup as CategoriesOf, but asks whether the property would be shown under the current
  // visibility.
  bool Visible(TClass cls, const String& name) {
    PPropInfo p = GetPropInfo(cls, name);
    return PropertyCategoryList()->IsPropertyVisible(name, cls, p ? p->PropType() : nullptr);
  }
};

TEST_F(PropCategoryTest, TheCatalogueCategoriesClaimTheirProperties) {
  TClass button = TButton::StaticClass();
  struct Case {
    TClass Class;
    const char* Property;
    std::vector<String> In;
    std::vector<String> NotIn;
  };
  // Each row names categories that must claim the property and some that must not. A property can
  // sit in several categories at once, and ModalResult, claimed by none of the named ones, falls
  // to Miscellaneous.
  const Case cases[] = {
      {button, "Caption", {"Action", "Visual", "Localizable"}, {"Layout", "Miscellaneous"}},
      {button, "Left", {"Layout", "Visual", "Localizable"}, {"Action"}},
      {button, "Font", {"Visual", "Localizable"}, {"Linkage"}},
      {button, "OnClick", {"Input"}, {"Visual"}},
      {button, "OnDragDrop", {"Drag, Drop and Docking"}, {"Input"}},
      {button, "HelpContext", {"Action", "Help and Hints"}, {}},
      {button, "Cursor", {"Visual"}, {}},
      {button, "ModalResult", {"Miscellaneous"}, {"Visual", "Action"}},
      {TEdit::StaticClass(), "PasswordChar", {"Localizable"}, {}},
      {button, "PopupMenu", {"Linkage"}, {"Miscellaneous"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Property);
    std::vector<String> categories = CategoriesOf(c.Class, c.Property);
    for (const String& in : c.In) EXPECT_TRUE(Has(categories, in)) << in;
    for (const String& out : c.NotIn) EXPECT_FALSE(Has(categories, out)) << out;
  }
}

TEST_F(PropCategoryTest, HidingAllCategoriesHidesEveryPropertyAndTheDefaultOneComesBack) {
  TClass button = TButton::StaticClass();
  // Match counts are reset and rebuilt from the button's properties alone, so the visibility
  // commands act on the categories the button uses.
  PropertyCategoryList()->ClearMatchCounts();
  for (PPropInfo p : GetPropInfos(button))
    CategoriesOf(button, p->Name);  // a rebuild counts the matches
  // The first call hides every counted category and reports that it changed something.
  EXPECT_TRUE(PropertyCategoryList()->NoneVisible());
  EXPECT_FALSE(PropertyCategoryList()->NoneVisible());  // nothing left to change
  for (PPropInfo p : GetPropInfos(button)) EXPECT_FALSE(Visible(button, p->Name)) << p->Name;
  // Showing only Miscellaneous brings back ModalResult, which that category claims, but not
  // Caption.
  EXPECT_TRUE(PropertyCategoryList()->OnlyVisible({"Miscellaneous"}));
  EXPECT_TRUE(Visible(button, "ModalResult"));
  EXPECT_FALSE(Visible(button, "Caption"));
  // AllVisible shows every category again, so Caption returns.
  EXPECT_TRUE(PropertyCategoryList()->AllVisible());
  EXPECT_TRUE(Visible(button, "Caption"));
}

// A property is hidden only when every category that claims it is hidden. Caption sits in Action,
// Visual and Localizable; Left sits in Layout, Visual and Localizable but not Action.
TEST_F(PropCategoryTest, APropertyClaimedByAHiddenAndAVisibleCategoryIsShown) {
  TClass button = TButton::StaticClass();
  PropertyCategoryList()->ClearMatchCounts();
  for (PPropInfo p : GetPropInfos(button))
    CategoriesOf(button, p->Name);  // a rebuild counts the matches
  PropertyCategoryList()->AllVisibleExcept({"Action"});
  EXPECT_TRUE(Visible(button, "Caption"));  // also Visual and Localizable
  // With only Action shown, Caption stays through Action while Left has no visible category left.
  PropertyCategoryList()->OnlyVisible({"Action"});
  EXPECT_TRUE(Visible(button, "Caption"));
  EXPECT_FALSE(Visible(button, "Left"));
  // ToggleVisibility flips every category, hiding Action and showing the rest, so Left comes back.
  PropertyCategoryList()->ToggleVisibility();
  EXPECT_FALSE(PropertyCategoryList()->FindCategory("Action")->Visible());
  EXPECT_TRUE(Visible(button, "Left"));
  PropertyCategoryList()->ToggleCategory("Layout");
  EXPECT_TRUE(Visible(button, "Left"));  // Visual and Localizable still show it
}

// Only Caption is counted, so NoneVisible hides Caption's categories such as Visual. Database,
// matched by nothing, keeps its visible state.
TEST_F(PropCategoryTest, CategoriesUnusedByTheLastRebuildKeepTheirState) {
  PropertyCategoryList()->ClearMatchCounts();
  CategoriesOf(TButton::StaticClass(), "Caption");
  EXPECT_TRUE(PropertyCategoryList()->NoneVisible());
  EXPECT_FALSE(PropertyCategoryList()->FindCategory("Visual")->Visible());
  EXPECT_TRUE(PropertyCategoryList()->FindCategory("Database")->Visible());
}

TEST_F(PropCategoryTest, FiltersByNameClassAndType) {
  // A filter list may mix a name mask, a class and a type, and a property joins the category when
  // any one of them matches. Fruit and Fruits match Fr?it*, WText matches the wide string type,
  // and on TPeOther even Int matches through the class.
  RegisterPropertiesInCategory(
      "Fruit basket",
      std::vector<TPropertyFilterValue>{"Fr?it*", TPeOther::StaticClass(), TypeInfo_WideString()});
  std::vector<String> kinds;
  for (const char* name : {"Fruit", "Fruits", "WText", "Int"})
    if (Has(CategoriesOf(TPeKinds::StaticClass(), name), "Fruit basket")) kinds.push_back(name);
  EXPECT_EQ(kinds, (std::vector<String>{"Fruit", "Fruits", "WText"}));
  EXPECT_TRUE(Has(CategoriesOf(TPeOther::StaticClass(), "Int"), "Fruit basket"));
  // The class-and-names overload limits the masks to TPeKinds properties: [BI]* takes Big but not
  // Text.
  RegisterPropertiesInCategory("Fruit basket", TPeKinds::StaticClass(), {"[BI]*"});
  EXPECT_TRUE(Has(CategoriesOf(TPeKinds::StaticClass(), "Big"), "Fruit basket"));
  EXPECT_FALSE(Has(CategoriesOf(TPeKinds::StaticClass(), "Text"), "Fruit basket"));
  try {
    // 42 is neither a name, a class nor a type, so the registration is refused with
    // EPropertyError.
    RegisterPropertiesInCategory("Fruit basket", std::vector<TPropertyFilterValue>{"Ok", 42});
    ADD_FAILURE() << "no error";
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), "Property filters may only be name, class or type based (1:0)");
  }
  // An unfinished bracket makes the mask itself invalid, and registration raises EMaskException.
  EXPECT_THROW(RegisterPropertiesInCategory("Fruit basket", TPeKinds::StaticClass(), {"[a-"}),
               EMaskException);
}

TEST_F(PropCategoryTest, DroppingARegistrationGroupRemovesItsCategoriesAndFilters) {
  // Registrations made while group 77 is current belong to it. The old group is restored before
  // the checks so that later registrations of the process do not join group 77.
  Integer old = CurrentRegistrationGroup();
  SetCurrentRegistrationGroup(77);
  RegisterPropertiesInCategory("Group 77", TypeInfo_Integer(), {"Int"});
  RegisterPropertiesInCategory("Visual", TypeInfo_Integer(), {"Big*"});
  SetCurrentRegistrationGroup(old);
  EXPECT_NE(PropertyCategoryList()->FindCategory("Group 77"), nullptr);
  // Removing the group drops the category it created. Visual, which already existed and only
  // gained a filter, remains, and so does Miscellaneous.
  PropertyCategoryList()->RemoveGroup(77);
  EXPECT_EQ(PropertyCategoryList()->FindCategory("Group 77"), nullptr);
  EXPECT_NE(PropertyCategoryList()->FindCategory("Visual"), nullptr);
  EXPECT_NE(PropertyCategoryList()->FindCategory("Miscellaneous"), nullptr);
}

}  // namespace

// The standard editors: value texts in and out, value lists, attributes,
// component references across roots, variants, and the font and colour
// dialogs answered through the modal seam.
#include "InspectorFixture.h"
#include "inspector/ObjectEditors.h"
#include "inspector/TextEditors.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "registry/DesignerManager.h"

namespace {

// Collects a property's value list in the order GetValues reports it.
std::vector<String> Values(const PProperty& p) {
  std::vector<String> result;
  p->GetValues([&](const String& s) { result.push_back(s); });
  return result;
}

// Each row sets one text and expects the editor's normal form back. For example, $10 read as hex
// comes back as 16, #65 as a character code comes back as A, and an empty or space Letter shows as
// #0 or #32. Every set records exactly one undo step.
TEST_F(InspectorTest, ValueTextsInAndOut) {
  struct Case {
    const char* Prop;
    const char* In;
    const char* Out;
  };
  const Case cases[] = {
      {"Int", "-17", "-17"},
      {"Int", "$10", "16"},
      {"Unsigned", "4294967295", "4294967295"},
      {"Big", "-9223372036854775808", "-9223372036854775808"},
      {"Small", "-5", "-5"},
      {"Letter", "#65", "A"},
      {"Letter", "z", "z"},
      {"Letter", "", "#0"},
      {"Letter", "#200", "#200"},
      {"Letter", " ", "#32"},
      {"Wide", "#65", "A"},
      {"Fruit", "pfcherry", "pfCherry"},
      {"Double", "1.5", "1.5"},
      {"Double", "0.1", "0.1"},
      {"Single", "0.1", "0.1"},
      {"Text", "Hello, world", "Hello, world"},
      {"Caption", "&OK", "&OK"},
      {"Modal", "mrok", "mrOk"},
      {"Modal", "11", "11"},
      {"Modal", "2", "mrCancel"},
      {"Color", "clRed", "clRed"},
      {"Color", "clbtnface", "clBtnFace"},
      {"Color", "$00123456", "$00123456"},
      {"Color", "255", "clRed"},
      {"Color", "$FF000005", "clWindow"},
      {"Cursor", "crHandPoint", "crHandPoint"},
      {"Cursor", "7", "7"},
      {"Charset", "SYMBOL_CHARSET", "SYMBOL_CHARSET"},
      {"Charset", "3", "3"},
      {"Flag", "true", "True"},
      {"Brush", "bsCross", "bsCross"},
      {"Pen", "psDot", "psDot"},
      {"Align", "alClient", "alClient"},
      {"Day", "", ""},
      {"Value", "(null)", "(Null)"},
      {"Value", "", ""},
      {"Value", "abc", "abc"},
      {"Keys", "ctrl+s", "Ctrl+S"},
      {"Keys", "116", "F5"},
      {"Keys", "(none)", "(None)"},
      {"Keys", "Shift+Ctrl+F2", "Shift+Ctrl+F2"},
  };
  auto* k = Add<TPeKinds>("K");
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Prop) + " <- '" + c.In + "'");
    PProperty p = Prop({k}, c.Prop);
    Integer steps = UndoSteps();
    p->SetValue(c.In);
    // Names are matched without regard to case and shown in their declared spelling (pfcherry
    // becomes pfCherry). A number with a name shows the name (Modal 2 becomes mrCancel), while one
    // without a name stays a number (11).
    EXPECT_EQ(p->GetValue(), c.Out);
    EXPECT_EQ(UndoSteps(), steps + 1);
  }
}

TEST_F(InspectorTest, CharacterCodesAboveAsciiShowAsNumbersInTheSingleByteText) {
  auto* k = Add<TPeKinds>("K");
  // 200 lies above the ASCII range, so the single-byte text shows it as a code while the wide text
  // holds the character itself.
  k->Wide = 200;
  PProperty p = Prop({k}, "Wide");
  auto* wide = dynamic_cast<IWidePropertyValue*>(p.get());
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->GetValueW(), WideString(1, char16_t(200)));
  EXPECT_EQ(p->GetValue(), "#200");
  // The wide form also reads #31 as a character code and shows that code as #31 rather than as the
  // character.
  wide->SetValueW(WideString(u"#31"));
  EXPECT_EQ(wide->GetValueW(), WideString(u"#31"));
  // A character outside the single-byte range is stored whole through SetValueW.
  wide->SetValueW(WideString(1, char16_t(0x263A)));
  EXPECT_EQ(k->Wide, 0x263A);
}

TEST_F(InspectorTest, WideStringsAreWrittenOnlyThroughTheWideForm) {
  auto* k = Add<TPeKinds>("K");
  PProperty p = Prop({k}, "WText");
  // A single-byte SetValue leaves a wide string property empty. Only SetValueW writes it, and
  // GetValue then returns the UTF-8 form of the wide text.
  p->SetValue("ignored");
  EXPECT_TRUE(k->WText.empty());
  dynamic_cast<IWidePropertyValue*>(p.get())->SetValueW(WideString(u"\u00e9t\u00e9"));
  EXPECT_EQ(p->GetValue(), "\xc3\xa9t\xc3\xa9");
}

TEST_F(InspectorTest, ValueListsAndAttributes) {
  auto* k = Add<TPeKinds>("K");
  EXPECT_EQ(Values(Prop({k}, "Fruit")), (std::vector<String>{"pfApple", "pfBanana", "pfCherry"}));
  EXPECT_EQ(Values(Prop({k}, "Flag")), (std::vector<String>{"False", "True"}));
  // Modal, which lacks paSortList, returns its names unsorted.
  EXPECT_EQ(Values(Prop({k}, "Modal")),
            (std::vector<String>{"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore",
                                 "mrYes", "mrNo", "mrAll", "mrNoToAll", "mrYesToAll"}));
  EXPECT_EQ(Values(Prop({k}, "Pen")),
            (std::vector<String>{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                 "psClear", "psInsideFrame"}));
  std::vector<String> colours = Values(Prop({k}, "Color"));
  EXPECT_NE(std::find(colours.begin(), colours.end(), "clBtnFace"), colours.end());
  EXPECT_NE(std::find(colours.begin(), colours.end(), "clRed"), colours.end());
  // The shortcut list starts with (None) and holds combinations with Ctrl and Shift.
  std::vector<String> keys = Values(Prop({k}, "Keys"));
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), "(None)");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Ctrl+Z"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Shift+Del"), keys.end());
  std::vector<String> cursors = Values(Prop({k}, "Cursor"));
  EXPECT_NE(std::find(cursors.begin(), cursors.end(), "crHourGlass"), cursors.end());
  struct Case {
    const char* Prop;
    TPropertyAttributes Attributes;
    Integer Limit;
  };
  const Case cases[] = {
      {"Int", {paMultiSelect, paRevertable}, 63},
      {"Fixed", {paMultiSelect, paRevertable, paReadOnly, paDisplayReadOnly}, 63},
      {"Fruit", {paValueList, paMultiSelect, paSortList, paRevertable}, 63},
      {"Fruits", {paSubProperties, paMultiSelect, paReadOnly, paRevertable}, 63},
      {"Text", {paMultiSelect, paRevertable}, 2047},
      {"Caption", {paMultiSelect, paAutoUpdate, paRevertable}, 2047},
      {"Name", {paNotNestable}, 63},
      {"Font", {paSubProperties, paDialog, paMultiSelect, paReadOnly}, 2047},
      {"Color", {paValueList, paDialog, paMultiSelect, paRevertable}, 63},
      {"Modal", {paValueList, paMultiSelect, paRevertable}, 63},
      {"Cursor", {paValueList, paMultiSelect, paSortList, paRevertable}, 63},
      {"Charset", {paValueList, paMultiSelect, paSortList}, 63},
      {"Link", {paValueList, paMultiSelect, paSortList, paRevertable}, 127},
      {"Value", {paSubProperties, paMultiSelect}, 2047},
      {"Day", {paMultiSelect, paRevertable}, 2047},
      {"OnChange", {paValueList, paMultiSelect, paSortList, paRevertable}, 63},
      {"Keys", {paValueList, paMultiSelect, paRevertable}, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Prop);
    PProperty p = Prop({k}, c.Prop);
    // Attributes are compared as whole bit sets, so an extra or missing flag fails the row. The
    // edit limit is 63 for most editors, 2047 for text-like ones and 127 for component references.
    EXPECT_EQ(p->GetAttributes().Bits(), c.Attributes.Bits());
    EXPECT_EQ(p->GetEditLimit(), c.Limit);
  }
}

TEST_F(InspectorTest, ClassPropertiesShowTheirTypeAndSubProperties) {
  auto* a = Add<TPeKinds>("A");
  auto* b = Add<TPeKinds>("B");
  // A class-typed property shows its class name in brackets, and its sub-properties reach every
  // selected object's instance.
  PProperty font = Prop({a, b}, "Font");
  EXPECT_EQ(font->GetValue(), "(TFont)");
  PProperty size = Sub(font, "Size");
  ASSERT_TRUE(size);
  Integer before = UndoSteps();
  // One undo step covers the write to both fonts, after which Font no longer counts as default.
  size->SetValue("14");
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(a->Font()->GetSize(), 14);
  EXPECT_EQ(b->Font()->GetSize(), 14);
  EXPECT_FALSE(font->GetIsDefault());
  // Events are not sub-properties of owned objects.
  font->GetProperties([](const PProperty& p) { EXPECT_NE(p->GetPropKind(), tkMethod); });
}

TEST_F(InspectorTest, FontDialogWritesTheChosenFontToEverySelectedObject) {
  auto* a = Add<TPeKinds>("A");
  auto* b = Add<TPeKinds>("B");
  // ModalSeam answers the next modal dialog with the queued value instead of waiting for a user.
  auto chosen = std::make_shared<TFont>();
  chosen->SetName("Courier New");
  chosen->SetSize(16);
  TModalAnswer answer;
  answer.Font = chosen;
  ModalSeam::Queue(answer);
  Integer before = UndoSteps();
  // Edit opens the font dialog once for the whole selection and writes the chosen font to both
  // objects in one undo step.
  Prop({a, b}, "Font")->Edit();
  EXPECT_EQ(UndoSteps(), before + 1);
  EXPECT_EQ(a->Font()->GetName(), "Courier New");
  EXPECT_EQ(b->Font()->GetSize(), 16);
  // Cancelled: nothing changes, no undo step.
  ModalSeam::QueueResult(mrCancel);
  // Only the undo count is checked for the cancelled dialog.
  Prop({a, b}, "Font")->Edit();
  EXPECT_EQ(UndoSteps(), before + 1);
}

TEST_F(InspectorTest, ColourDialogWritesTheChosenColour) {
  auto* a = Add<TPeKinds>("A");
  // The queued colour answers the colour dialog that Edit opens.
  ModalSeam::QueueColor(clNavy);
  Integer before = UndoSteps();
  Prop({a}, "Color")->Edit();
  EXPECT_EQ(a->Color, clNavy);
  EXPECT_EQ(UndoSteps(), before + 1);
  // Log records the dialogs that went through the seam, so it cannot be empty after Edit.
  ASSERT_FALSE(ModalSeam::Log().empty());
}

TEST_F(InspectorTest, ComponentReferences) {
  auto* a = Add<TPeKinds>("A");
  auto* b = Add<TPeKinds>("B");
  auto* ok = Add<TButton>("OKButton");
  auto* cancel = Add<TButton>("CancelButton");
  PProperty link = Prop({a, b}, "Link");
  // The list holds every component of the root, the selected objects themselves included.
  std::vector<String> names = Values(link);
  for (const char* n : {"A", "B", "OKButton", "CancelButton"})
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  // Lower-case text resolves OKButton, and both selected objects take the reference.
  link->SetValue("okbutton");
  EXPECT_EQ(a->Link, ok);
  EXPECT_EQ(b->Link, ok);
  EXPECT_EQ(link->GetValue(), "OKButton");
  // The whole selection holds a single reference, so the referenced component can be expanded.
  EXPECT_TRUE(link->GetAttributes().Contains(paSubProperties));
  // The referenced component's properties, its events too, but not its name.
  bool caption = false, onClick = false, name = false;
  link->GetProperties([&](const PProperty& p) {
    caption = caption || p->GetName() == "Caption";
    onClick = onClick || p->GetName() == "OnClick";
    name = name || p->GetName() == "Name";
  });
  EXPECT_TRUE(caption);
  EXPECT_TRUE(onClick);
  EXPECT_FALSE(name);
  // Different references: empty value, not expandable.
  b->Link = cancel;
  PProperty mixed = Prop({a, b}, "Link");
  EXPECT_EQ(std::dynamic_pointer_cast<TPropertyEditor>(mixed)->GetVisualValue(), "");
  EXPECT_FALSE(mixed->GetAttributes().Contains(paSubProperties));
  // Empty text clears the reference on every selected object.
  mixed->SetValue("");
  EXPECT_EQ(a->Link, nullptr);
  EXPECT_EQ(b->Link, nullptr);
}

TEST_F(InspectorTest, ComponentReferencesReachComponentsOfOtherOpenRoots) {
  // A listener that offers extra roots through GetGlobalComponents; its other callbacks do
  // nothing.
  struct TGlobals : IDesignerHostListener {
    std::vector<TComponent*> Roots;
    void ActiveDesignerChanged() override {}
    bool GetGlobalComponents(TComponent*, std::vector<TComponent*>& list) override {
      list.insert(list.end(), Roots.begin(), Roots.end());
      return true;
    }
    void DesignerKeyDown(IDesigner*, Word&, TShiftState) override {}
    void DesignerKeyPress(IDesigner*, WideChar&) override {}
    bool GetWorkspaceOrigin(TPoint&) override { return false; }
    void RegisterComponent(TClass, String&, bool&) override {}
  } globals;
  // DataForm is a second root with no owner, and RemoteButton is created with it as owner.
  auto* other = new TForm(nullptr);
  other->SetName("DataForm");
  auto* remote = new TButton(other);
  remote->SetName("RemoteButton");
  globals.Roots = {other};
  DesignerManager()->AddListener(static_cast<IDesignerHostListener*>(&globals));
  // Resolves the root part of a qualified name; the returned token undoes the registration.
  int token = RegisterFindGlobalComponent([&](const String& name) -> TComponent* {
    return SameText(name, "DataForm") ? other : nullptr;
  });
  auto* a = Add<TPeKinds>("A");
  PProperty link = Prop({a}, "Link");
  std::vector<String> names = Values(link);
  // Components of another root are listed, accepted and shown as Root.Component.
  EXPECT_NE(std::find(names.begin(), names.end(), "DataForm.RemoteButton"), names.end());
  link->SetValue("DataForm.RemoteButton");
  EXPECT_EQ(a->Link, remote);
  EXPECT_EQ(link->GetValue(), "DataForm.RemoteButton");
  // The reference is cleared and both hooks are removed before the second root is deleted and
  // before globals, a local, leaves scope.
  a->Link = nullptr;
  UnregisterFindGlobalComponent(token);
  DesignerManager()->RemoveListener(static_cast<IDesignerHostListener*>(&globals));
  delete other;
}

TEST_F(InspectorTest, VariantsAndTheirType) {
  auto* k = Add<TPeKinds>("K");
  PProperty value = Prop({k}, "Value");
  // Type is a sub-property that shows and sets the variant's type; its value list has 16 names
  // ending with String.
  PProperty type = Sub(value, "Type");
  EXPECT_EQ(type->GetValue(), "Unassigned");
  std::vector<String> types = Values(type);
  EXPECT_EQ(types.size(), 16u);
  EXPECT_EQ(types.back(), "String");
  k->Value = TVariant(Integer(5));
  EXPECT_EQ(value->GetValue(), "5");
  value->SetValue("12");  // exact integer: stays an integer
  EXPECT_EQ(k->Value.VarType(), varInteger);
  value->SetValue("1.5");  // not exact for an integer: a string
  EXPECT_EQ(k->Value.VarType(), varString);
  // Changing the type converts the current value, here the string 1.5 to the double 1.5.
  type->SetValue("Double");
  EXPECT_EQ(k->Value.VarType(), varDouble);
  EXPECT_EQ(value->GetValue(), "1.5");
  // (NULL) is matched without regard to case and makes the variant null.
  value->SetValue("(NULL)");
  EXPECT_TRUE(k->Value.IsNull());
  EXPECT_EQ(type->GetValue(), "Null");
  k->Value = TVariant(String("abc"));
  type->SetValue("Integer");  // cannot convert: the empty value of the type
  EXPECT_EQ(k->Value.VarType(), varInteger);
  EXPECT_EQ(value->GetValue(), "0");
  // An unknown type name throws EPropertyError.
  EXPECT_THROW(type->SetValue("Quaternion"), EPropertyError);
  k->Value = TVariant(true);
  EXPECT_EQ(value->GetValue(), "True");
}

TEST_F(InspectorTest, DatesAndTimes) {
  auto* k = Add<TPeKinds>("K");
  k->When = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 0, 0);
  // When's text follows the platform's DateTimeToStr format, so the expected text comes from the
  // same function.
  EXPECT_EQ(Prop({k}, "When")->GetValue(), DateTimeToStr(k->When));
  Prop({k}, "Day")->SetValue(DateToStr(EncodeDate(2020, 1, 2)));
  EXPECT_EQ(k->Day, EncodeDate(2020, 1, 2));
  // Empty text sets the time to zero.
  Prop({k}, "Hour")->SetValue("");
  EXPECT_EQ(k->Hour, 0);
}

TEST_F(InspectorTest, TabOrderIsNotOfferedForMultiSelections) {
  auto* a = Add<TButton>("A");
  auto* b = Add<TButton>("B");
  // TabOrder is offered for a single button but dropped for two, while the shared Caption remains.
  std::vector<String> one = Names({a});
  std::vector<String> two = Names({a, b});
  EXPECT_NE(std::find(one.begin(), one.end(), "TabOrder"), one.end());
  EXPECT_EQ(std::find(two.begin(), two.end(), "TabOrder"), two.end());
  EXPECT_NE(std::find(two.begin(), two.end(), "Caption"), two.end());
}

}  // namespace

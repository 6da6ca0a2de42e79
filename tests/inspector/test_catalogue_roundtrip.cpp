// Every class of the standard catalogue, placed on a designed form: every
// property its editors list (and the sub-properties of owned objects) shows
// a value text that the same editor takes back unchanged.
#include "InspectorFixture.h"
#include "platform/rtl/Unicode.h"
#include "registry/PackageMng.h"

namespace {

class CatalogueRoundTripTest : public InspectorTest {
 protected:
  // Writes each property's text back and checks the text that results.
  void RoundTrip(const PProperty& p, const String& path, int depth) {
    String name = path + p->GetName();
    TPropertyAttributes attributes = p->GetAttributes();
    auto* editor = dynamic_cast<TPropertyEditor*>(p.get());
    ASSERT_NE(editor, nullptr);
    try {
      if (editor->Writable() && !attributes.Contains(paReadOnly) && p->AllEqual()) {
        if (auto* wide = dynamic_cast<IWidePropertyValue*>(p.get())) {
          WideString before = wide->GetValueW();
          wide->SetValueW(before);
          EXPECT_EQ(UTF16ToUTF8(wide->GetValueW()), UTF16ToUTF8(before)) << name;
        } else {
          String before = p->GetValue();
          p->SetValue(before);
          EXPECT_EQ(p->GetValue(), before) << name;
        }
        ++Checked;
      } else {
        p->GetValue();  // must not fail either
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
    }
    if (depth < 2 && attributes.Contains(paSubProperties) &&
        !attributes.Contains(paVolatileSubProperties))
      p->GetProperties([&](const PProperty& sub) { RoundTrip(sub, name + ".", depth + 1); });
  }
  Integer Checked = 0;
};

TEST_F(CatalogueRoundTripTest, EveryPropertyOfEveryStandardClassTakesBackItsText) {
  TPackageMng* registry = PackageMng();
  for (Integer i = 0; i < registry->EntryCount(); ++i) {
    TClass cls = registry->Entry(i)->ComponentClass();
    if (!cls || !cls->NewComponent) continue;
    SCOPED_TRACE(cls->ClassName);
    TComponent* component = cls->NewComponent(Form);
    component->SetName("Item" + IntToStr(Int64(i)));
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(Form);
    Checked = 0;
    for (const PProperty& p : Props({component})) RoundTrip(p, cls->ClassName + ".", 0);
    // At least the name and the tag of every class are written back.
    EXPECT_GE(Checked, 2);
    delete component;
  }
}

}  // namespace

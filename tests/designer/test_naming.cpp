// Unique names of new components, naming after deletion, and refused renames.
#include "DesignerFixture.h"

namespace {

struct TRenamer : TObject {
  void SetName(TObject*, TComponent*, String& name) { name = "Ok" + name; }
};

TEST_F(DesignerTest, UniqueNamesFromBaseNames) {
  Activate();
  Add<TDsnButton>(Form, "button1", 8, 8, 40, 20);  // taken in other letter case
  Add<TDsnButton>(Form, "Panel2", 8, 40, 40, 20);
  struct Case {
    String Base;
    String Expected;
  };
  const Case cases[] = {
      {"TButton", "Button2"},  // "button1" counts as taken
      {"TPanel", "Panel1"},    // the smallest free number, not the one after the largest
      {"T", "T1"},             // a lone T stays
      {"Tab", "ab1"},          // a leading upper-case T always goes
      {"tab", "tab1"},         // a lower-case t stays
      {"Label", "Label1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Designer->MakeUniqueName(c.Base), c.Expected) << c.Base;
}

TEST_F(DesignerTest, InsertedComponentsAreNumberedAndNamesAreReusedAfterDeletion) {
  Activate();
  TComponent* b1 = Designer->InsertNewComponent(TDsnButton::StaticClass(), Form, 8, 8, 0, 0);
  TComponent* b2 = Designer->InsertNewComponent(TDsnButton::StaticClass(), Form, 8, 40, 0, 0);
  ASSERT_NE(b1, nullptr);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(b1->Name(), "DsnButton1");
  EXPECT_EQ(b2->Name(), "DsnButton2");

  Designer->SelectSingle(b1);
  Designer->DeleteSelected();
  EXPECT_EQ(Form->FindComponent("DsnButton1"), nullptr);
  TComponent* again = Designer->InsertNewComponent(TDsnButton::StaticClass(), Form, 8, 8, 0, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Name(), "DsnButton1");
}

TEST_F(DesignerTest, TheHostMayChangeTheNameOfANewComponent) {
  TRenamer renamer;
  Activate();
  Designer->OnSetNewName.SetMethod(MakeMethod<&TRenamer::SetName>(&renamer));
  TComponent* c = Designer->InsertNewComponent(TDsnTimer::StaticClass(), nullptr, 0, 0, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name(), "OkDsnTimer1");
}

TEST_F(DesignerTest, ARefusedRenameRaises) {
  auto* b = Add<TDsnButton>(Form, "Button1", 8, 8, 40, 20);
  Activate();
  Rec.AnswerSet = true;
  Rec.Answer = false;
  Designer->OnCanRename.SetMethod(MakeMethod<&TDsnRecorder::RenameEvent>(&Rec));
  try {
    b->SetName("Button9");
    FAIL() << "the rename went through";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Can not change name of the component");
  }
  EXPECT_EQ(b->Name(), "Button1");
}

}  // namespace

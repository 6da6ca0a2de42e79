// Icons of non-visual components: design-info position, captions, which
// components get one, data modules and the data-module refusal.
#include "DesignerFixture.h"
#include "designer/ComponentIcons.h"
#include "platform/ui/ActnList.h"

namespace {

// An OnCreateIcon handler that grants every request. It lets the test show an icon appearing even
// while AllowComponents is false.
struct TIconAllower : TObject {
  void Allow(TObject*, TComponent*, bool& allow) { allow = true; }
};

// Null when the component has no icon or its icon is not a TComponentIcon.
TComponentIcon* IconOf(TzFormDesigner* d, TComponent* c) {
  return dynamic_cast<TComponentIcon*>(d->FindIcon(c));
}

TEST_F(DesignerTest, AnIconSitsAtItsDesignPositionAndWritesItBack) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  // The high 16 bits hold the top and the low 16 bits the left: (60 << 16) | 30 places the icon at
  // left 30, top 60.
  timer->SetDesignInfo((60 << 16) | 30);
  Activate();
  TComponentIcon* icon = IconOf(Designer, timer);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Parent(), Designer->DesignContainer());
  EXPECT_EQ(icon->Owner(), Designer);
  EXPECT_TRUE(icon->IsDesigning());
  EXPECT_EQ(icon->BoundsRect(), Bounds(30, 60, 28, 28));
  EXPECT_EQ(Designer->IconComponent(icon), timer);
  EXPECT_FALSE(icon->Bitmap()->Empty()) << "NOICON_DSN for a class without palette entry";

  struct Case {
    TPoint Move;
    TPoint Stored;
  };
  // The requested size 50 is ignored in favour of 28. Negative coordinates are stored as 0, so a
  // move to (-5, 12) is stored as (0, 12).
  const Case cases[] = {
      {{100, 7}, {100, 7}}, {{-5, 12}, {0, 12}}, {{9, -40}, {9, 0}}, {{0, 0}, {0, 0}}};
  for (const Case& c : cases) {
    icon->SetBounds(c.Move.X, c.Move.Y, 50, 50);
    EXPECT_EQ(icon->Width(), 28) << "fixed size";
    EXPECT_EQ(icon->Height(), 28);
    EXPECT_EQ(TComponentIcon::DesignPos(timer), c.Stored) << c.Move.X << "," << c.Move.Y;
  }
  // The design info is read back on every modification.
  timer->SetDesignInfo((44 << 16) | 55);
  // NotifyModified makes the icon read DesignInfo again: (44 << 16) | 55 moves it to left 55, top
  // 44.
  Designer->NotifyModified();
  EXPECT_EQ(icon->Left(), 55);
  EXPECT_EQ(icon->Top(), 44);
}

TEST_F(DesignerTest, ACaptionIsCentredUnderItsIcon) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("ALongTimerName");
  timer->SetDesignInfo((50 << 16) | 80);
  Designer->SetShowCaptions(true);
  Activate();
  TComponentIcon* icon = IconOf(Designer, timer);
  ASSERT_NE(icon, nullptr);
  TComponentCaption* caption = icon->Caption();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Text(), "ALongTimerName");
  EXPECT_GT(caption->Width(), 28);
  for (TPoint at : {TPoint{80, 50}, TPoint{10, 200}}) {
    icon->SetBounds(at.X, at.Y, 28, 28);
    // The caption is centred on the icon's middle at left + 14 and placed 33 below the icon's top.
    // For the icon at (80, 50) the caption's left is 94 minus half its width and its top is 83.
    EXPECT_EQ(caption->Left(), at.X + 14 - caption->Width() / 2);
    EXPECT_EQ(caption->Top(), at.Y + 33);
  }
  EXPECT_EQ(caption->Parent(), icon->Parent());
  // A bigger caption font widens and re-places the caption.
  Integer narrow = caption->Width();
  TFont big;
  big.SetSize(20);
  Designer->SetCaptionFont(&big);
  // The icon is looked up again after the font change rather than reusing the earlier pointer.
  icon = IconOf(Designer, timer);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->Caption(), nullptr);
  EXPECT_GT(icon->Caption()->Width(), narrow);
  EXPECT_EQ(icon->Caption()->Left(), icon->Left() + 14 - icon->Caption()->Width() / 2);
}

TEST_F(DesignerTest, WhichComponentsGetIconsOnAForm) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  auto* action = new TAction(Form);
  action->SetName("Action1");
  Activate();
  EXPECT_NE(Designer->FindIcon(timer), nullptr);
  EXPECT_EQ(Designer->FindIcon(action), nullptr) << "a no-icon class";
  EXPECT_EQ(Designer->FindIcon(Designer), nullptr);

  Designer->SetAllowComponents(false);
  EXPECT_EQ(Designer->FindIcon(timer), nullptr) << "components hidden";
  TIconAllower allower;
  Designer->OnCreateIcon.SetMethod(MakeMethod<&TIconAllower::Allow>(&allower));
  // Toggling to true and back to false makes the designer decide again with the handler in place,
  // and the handler overrides the false.
  Designer->SetAllowComponents(true);
  Designer->SetAllowComponents(false);
  EXPECT_NE(Designer->FindIcon(timer), nullptr) << "OnCreateIcon allowed it";
}

// Deleting the component removes its icon and its caption from the designer's components and
// clears it from the selection.
TEST_F(DesignerTest, AnIconGoesWithItsComponent) {
  auto* timer = new TDsnTimer(Form);
  timer->SetName("Timer1");
  Designer->SetShowCaptions(true);
  Activate();
  Designer->SelectSingle(timer);
  ASSERT_NE(Designer->FindIcon(timer), nullptr);
  delete timer;
  for (TComponent* c : Designer->ComponentList()) {
    EXPECT_EQ(dynamic_cast<TComponentIcon*>(c), nullptr);
    EXPECT_EQ(dynamic_cast<TComponentCaption*>(c), nullptr);
  }
  EXPECT_TRUE(Designer->Selection().empty());
}

class DataModuleTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    Module = new TDataModule(nullptr);
    Module->SetName("DataModule1");
    Module->SetDesignSize({300, 200});
  }
  // Deactivates before freeing the module that is the designer's target.
  void TearDown() override {
    Designer->SetActive(false);
    delete Module;
    DesignerTest::TearDown();
  }
  void ActivateModule() {
    Designer->SetTarget(Module);
    Designer->SetActive(true);
  }
  TDataModule* Module = nullptr;
};

// On a data module, icons and captions appear even with AllowComponents and ShowCaptions both
// false. An insertion at (120, 40) places the new timer's icon there.
TEST_F(DataModuleTest, IconsAlwaysAppearWithCaptions) {
  auto* timer = new TDsnTimer(Module);
  timer->SetName("Timer1");
  timer->SetDesignInfo((16 << 16) | 24);
  Designer->SetAllowComponents(false);
  Designer->SetShowCaptions(false);
  ActivateModule();
  TComponentIcon* icon = IconOf(Designer, timer);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Parent(), Designer->DesignContainer());
  EXPECT_EQ(icon->BoundsRect(), Bounds(24, 16, 28, 28));
  ASSERT_NE(icon->Caption(), nullptr);
  EXPECT_EQ(icon->Caption()->Text(), "Timer1");

  TComponent* inserted =
      Designer->InsertNewComponent(TDsnTimer::StaticClass(), nullptr, 120, 40, 0, 0);
  ASSERT_NE(inserted, nullptr);
  EXPECT_EQ(inserted->Name(), "DsnTimer1");
  TComponentIcon* second = IconOf(Designer, inserted);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Left(), 120);
  EXPECT_EQ(second->Top(), 40);
  ASSERT_NE(second->Caption(), nullptr);
}

TEST_F(DataModuleTest, AControlIsRefusedWithTheModulesMessage) {
  ActivateModule();
  Integer before = Module->ComponentCount();
  // The queued answer closes the error box that the refused insertion shows. The log is then
  // searched for its text, which is compared without a final full stop.
  TModalAnswer ok;
  ModalSeam::Queue(ok);
  EXPECT_EQ(Designer->InsertNewComponent(TDsnButton::StaticClass(), nullptr, 10, 10, 0, 0),
            nullptr);
  EXPECT_EQ(Module->ComponentCount(), before);
  bool shown = false;
  for (const TModalRequest& r : ModalSeam::Log())
    shown = shown ||
            r.Text == "Can not add control to Data Module.";  // the error box ends the sentence
  EXPECT_TRUE(shown);
}

}  // namespace

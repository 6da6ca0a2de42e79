// What a designer hook learns from the root it designs: inserts and
// removals of the root's components, the frame's hook inside a designed
// form, and WM_DESTROY of windows whose handle goes.
#include "UiFixture.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timers.h"

namespace {

class DesignerNoticeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Designer = std::make_unique<TTestDesigner>(Form);
    Form->SetDesigning(true);
    Form->SetDesigner(Designer.get());
  }
  // The hook is detached before the base fixture's teardown runs, so nothing that teardown does
  // can reach the designer through the form.
  void TearDown() override {
    Form->SetDesigner(nullptr);
    UiTest::TearDown();
  }
  std::unique_ptr<TTestDesigner> Designer;
};

TEST_F(DesignerNoticeTest, InsertsAndRemovalsOfTheRootsComponentsReachTheHook) {
  struct Case {
    const char* What;
    std::function<TComponent*(TForm*)> Make;
  };
  const Case cases[] = {
      {"windowed control",
       [](TForm* f) {
         auto* p = new TTestPanel(f);
         p->SetParent(f);
         return static_cast<TComponent*>(p);
       }},
      {"graphic control",
       [](TForm* f) {
         auto* g = new TTestGraphic(f);
         g->SetParent(f);
         return static_cast<TComponent*>(g);
       }},
      {"non-visual component", [](TForm* f) { return static_cast<TComponent*>(new TTimer(f)); }},
  };
  // Notices are cleared for each case so the counts belong to that component alone; an insert must
  // be reported exactly once, while a removal only has to be reported at least once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Designer->Notices.clear();
    TComponent* comp = c.Make(Form);
    EXPECT_EQ(Designer->NoticeCount(comp, opInsert), 1);
    delete comp;
    EXPECT_GE(Designer->NoticeCount(comp, opRemove), 1);
  }
}

// The timer is owned by an unrelated root and the inner timer by the panel, so neither deletion
// may reach the hook; only components owned by the designed root itself are reported.
TEST_F(DesignerNoticeTest, ComponentsOfOtherOwnersAreNotReported) {
  TComponent other(nullptr);
  auto* timer = new TTimer(&other);
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  auto* inner = new TTimer(panel);  // owned by the panel, not the root
  Designer->Notices.clear();
  delete inner;
  delete timer;
  EXPECT_TRUE(Designer->Notices.empty());
}

// The designer object still exists after being detached from the form, so an empty list proves the
// form sent it nothing.
TEST_F(DesignerNoticeTest, NoHookNoNotices) {
  Form->SetDesigner(nullptr);
  auto* t = new TTimer(Form);
  delete t;
  EXPECT_TRUE(Designer->Notices.empty());
}

// Once the frame is parented in the designed form, both lookups resolve to the form's hook; after
// unparenting, and for a frame that was never designed, both lookups return null.
TEST_F(DesignerNoticeTest, AFrameDesignedInsideTheFormReportsToTheFormsHook) {
  auto* frame = new TFrame(Form);
  frame->SetParent(Form);
  EXPECT_EQ(frame->GetDesignerNotify(), static_cast<IDesignerNotify*>(Designer.get()));
  EXPECT_EQ(frame->FindRootDesigner(), static_cast<IDesignerNotify*>(Designer.get()));
  frame->SetParent(nullptr);
  EXPECT_EQ(frame->GetDesignerNotify(), nullptr) << "outside the form";
  TFrame running(nullptr);
  EXPECT_EQ(running.GetDesignerNotify(), nullptr) << "not designed";
}

// The designer is declared after the data module, so C++ destroys it first; detaching it at the
// end keeps the data module's destruction from calling a destroyed designer.
TEST(DataModuleNotices, OwnedComponentsReachItsDesigner) {
  Application->Initialize();
  TDataModule dm(nullptr);
  TTestDesigner designer(nullptr);
  dm.SetDesigner(&designer);
  auto* t = new TTimer(&dm);
  EXPECT_EQ(designer.NoticeCount(t, opInsert), 1);
  delete t;
  EXPECT_EQ(designer.NoticeCount(t, opRemove), 1);
  dm.SetDesigner(nullptr);
}

// Counts WM_DESTROY in a control's WindowProc.
struct DestroyCounter {
  Integer Count = 0;
  HWND HandleSeen = 0;
};

TEST_F(UiTest, WmDestroyReachesTheWindowProcWhileTheHandleIsValid) {
  ShowForm();
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  HWND h = panel->Handle();
  DestroyCounter dc;
  TWndMethod old = panel->WindowProc;
  // The replacement chains to the saved WindowProc, so normal handling still runs. HandleSeen is
  // read inside WM_DESTROY to show that the handle is still the old one at that moment. The old
  // procedure is restored at the end because this lambda refers to the local counter.
  panel->WindowProc = [&, panel, old](TMessage& m) {
    if (m.Msg == WM_DESTROY) {
      ++dc.Count;
      dc.HandleSeen = panel->WindowHandle();
    }
    old(m);
  };
  // Recreating destroys the old window first, so exactly one WM_DESTROY arrives, carrying the
  // handle h taken above.
  panel->RecreateWnd();
  EXPECT_EQ(dc.Count, 1) << "recreating destroys the old handle";
  EXPECT_EQ(dc.HandleSeen, h);
  panel->DestroyHandle();
  EXPECT_EQ(dc.Count, 2);
  panel->DestroyHandle();
  EXPECT_EQ(dc.Count, 2) << "no handle, no message";
  panel->WindowProc = old;
}

TEST_F(DesignerNoticeTest, TheHookSeesWmDestroyOfDesignedWindows) {
  ShowForm();
  auto* panel = new TTestPanel(Form);
  panel->SetParent(Form);
  // A window must exist for its destruction to send WM_DESTROY; Messages is cleared afterwards so
  // only messages caused by the delete are checked.
  panel->HandleNeeded();
  Designer->Messages.clear();
  delete panel;
  EXPECT_TRUE(Designer->SawMessage(panel, WM_DESTROY));
}

}  // namespace

// Activation and deactivation of the designer: the root and container
// rules, what activation does to the form and the views, and what
// deactivation gives back.
#include "DesignerFixture.h"
#include "designer/DesignSurface.h"
#include "designer/OwnerDsnForm.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Streams.h"
#include "registry/CustomModule.h"

namespace {

TEST_F(DesignerTest, ActivationNeedsARoot) {
  // The fixture's designer has no target yet, so activating it must throw.
  try {
    Designer->SetActive(true);
    FAIL() << "activation without root must fail";
  } catch (const Exception& e) {
    // The test compares the exact message text.
    EXPECT_EQ(e.Message(), "Designer have not any Root Component");
  }
  EXPECT_FALSE(Designer->Active());
}

TEST_F(DesignerTest, ActivatingAFormRootTakesItOver) {
  auto* button = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
  auto* timer = new TDsnTimer(Form);
  Listen();
  Designer->OnActiveChanged.SetMethod(MakeMethod<&TDsnRecorder::ActiveChanged>(&Rec));
  Activate();

  EXPECT_TRUE(Designer->Active());
  EXPECT_EQ(Designer->Target(), Form);
  EXPECT_EQ(Designer->DesignContainer(), Form);
  EXPECT_EQ(Designer->OperationParent(), Form);
  EXPECT_EQ(Form->Designer(), static_cast<IDesignerHook*>(Designer));
  // The form, its control and its non-visual component must all be in the designing state.
  for (TComponent* c : {static_cast<TComponent*>(Form), static_cast<TComponent*>(button),
                        static_cast<TComponent*>(timer)})
    EXPECT_TRUE(c->IsDesigning()) << c->Name();
  // The designer itself stays out of the designing state.
  EXPECT_FALSE(Designer->IsDesigning());
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(Designer));
  EXPECT_TRUE(DesignerManager()->HasListener(static_cast<IPaletteNotify*>(Designer)));
  // One snapshot is taken, but it is the baseline, so there is nothing to undo yet.
  EXPECT_EQ(Designer->UndoCount(), 1) << "the first snapshot";
  EXPECT_FALSE(Designer->CanUndo());
  EXPECT_TRUE(Designer->IsModified());
  EXPECT_EQ(Rec.Log, (std::vector<std::string>{"ActiveChanged"}));
  // The first snapshot is announced as a modification, then the designer becomes current.
  EXPECT_EQ(Listener.Log,
            (std::vector<std::string>{"ItemsModified", "DesignerOpened", "SelectionUpdated 1",
                                      "ActiveDesignerChanged"}));
  ASSERT_EQ(Listener.LastSelection.Count(), 1);
  // An empty selection is reported as a single entry: the form.
  EXPECT_EQ(Listener.LastSelection[0], Form)
      << "nothing selected: the form stands for the selection";
}

TEST_F(DesignerTest, DeactivationGivesTheFormBack) {
  auto* button = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
  Activate();
  Designer->SelectSingle(button);
  // Listening starts after the selection, so only the notifications of the deactivation are
  // logged.
  Listen();
  Designer->SetActive(false);

  EXPECT_FALSE(Designer->Active());
  EXPECT_EQ(Form->Designer(), nullptr);
  EXPECT_FALSE(Form->IsDesigning());
  EXPECT_FALSE(button->IsDesigning());
  EXPECT_EQ(Designer->Target(), nullptr) << "a new Target is needed before the next activation";
  EXPECT_EQ(Designer->Root(), nullptr);
  EXPECT_TRUE(Designer->Selection().empty());
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
  EXPECT_FALSE(DesignerManager()->HasListener(static_cast<IPaletteNotify*>(Designer)));
  EXPECT_EQ(Listener.Log, (std::vector<std::string>{"SelectionUpdated 0", "ActiveDesignerChanged",
                                                    "DesignerClosed"}))
      << "the emptied selection, then the closed designer";
  // Deactivation cleared Target, so activating again without a new one throws.
  EXPECT_THROW(Designer->SetActive(true), Exception);
}

TEST_F(DesignerTest, ActivatingTwiceOnlyShowsAHiddenFormAgain) {
  Activate();
  Listen();
  // The snapshot count must not change on a repeated activation.
  Integer snapshots = Designer->UndoCount();
  Form->Hide();
  ASSERT_FALSE(Form->Visible());
  // Already active: the only effect is that the hidden form is shown again.
  Designer->SetActive(true);
  EXPECT_TRUE(Form->Visible());
  EXPECT_EQ(Designer->UndoCount(), snapshots);
  EXPECT_TRUE(Listener.Log.empty());
}

TEST_F(DesignerTest, RootAndContainerCannotChangeWhileActive) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 10, 10, 100, 100);
  Activate();
  // The unary plus turns each capture-less lambda into a function pointer, so the braced list has
  // a single element type.
  for (auto change :
       {+[](TzFormDesigner*d, TControl*c) { d->SetTarget(c); },
        +[](TzFormDesigner*d, TControl*c) { d->SetTarget(nullptr); },
        +[](TzFormDesigner*d, TControl*c) { d->SetDesignedForm(static_cast<TWinControl*>(c)); }}) {
    try {
      change(Designer, panel);
      FAIL() << "a change on an active designer must fail";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Can not change property on an active designer");
    }
  }
  // None of the attempts changed the target.
  EXPECT_EQ(Designer->Target(), Form);
}

TEST_F(DesignerTest, TargetRules) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 10, 10, 100, 100);
  // A windowed control owned by a form: the form is the root, the control the container.
  Designer->SetTarget(panel);
  EXPECT_EQ(Designer->Root(), Form);
  EXPECT_EQ(Designer->Target(), panel);
  // Anything else becomes the root; the container is unknown until activation.
  TDsnFrame frame(nullptr);
  Designer->SetTarget(&frame);
  EXPECT_EQ(Designer->Root(), &frame);
  EXPECT_EQ(Designer->Target(), nullptr);
  Designer->SetTarget(Form);
  // The container of a form root is only set when the designer becomes active.
  EXPECT_EQ(Designer->Target(), nullptr) << "a form root's container is set by activation";
  Designer->SetActive(true);
  EXPECT_EQ(Designer->Target(), Form);
  Designer->SetActive(false);
  // Clearing the target is allowed only while inactive, and it clears both the root and the
  // container.
  Designer->SetTarget(nullptr);
  EXPECT_EQ(Designer->Root(), nullptr);
  EXPECT_EQ(Designer->DesignContainer(), nullptr);
}

TEST_F(DesignerTest, ADesignerOwnedByAFormDesignsThatForm) {
  // Constructed with Form as owner, the designer takes that form as both its root and its target.
  auto* own = new TzFormDesigner(Form);
  EXPECT_EQ(own->Root(), Form);
  EXPECT_EQ(own->Target(), Form);
  own->SetActive(true);
  EXPECT_TRUE(Form->IsDesigning());
  EXPECT_FALSE(own->IsDesigning()) << "the designer itself stays out of the designing state";
  // Deactivated before TearDown frees the form.
  own->SetActive(false);
}

TEST_F(DesignerTest, ADesignerOwnedByItsRootGoesWithIt) {
  auto* own = new TzFormDesigner(Form);
  Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
  own->SetActive(true);
  ASSERT_EQ(DesignerManager()->CurrentDesigner(), static_cast<IDesigner*>(own));
  // Kept before the delete, because the test expects the designer to go with its owner form.
  IInterface* listener = static_cast<IPaletteNotify*>(own);
  delete Form;
  // Nulled so that TearDown's delete does nothing.
  Form = nullptr;
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
  EXPECT_FALSE(DesignerManager()->HasListener(listener));
}

TEST_F(DesignerTest, TargetModeDesignsOnlyTheContainersControls) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 10, 10, 200, 150);
  auto* inside = Add<TDsnButton>(panel, "Inside", 5, 5, 50, 20);
  auto* outside = Add<TDsnButton>(Form, "Outside", 250, 10, 50, 20);
  Designer->SetTarget(panel);
  Designer->SetActive(true);
  EXPECT_EQ(Designer->DesignedForm(), Form);
  EXPECT_EQ(Form->Designer(), static_cast<IDesignerHook*>(Designer));
  EXPECT_TRUE(panel->IsDesigning());
  EXPECT_TRUE(inside->IsDesigning());
  EXPECT_FALSE(outside->IsDesigning());
  EXPECT_FALSE(Form->IsDesigning());
  // Target mode takes no snapshots, so the undo count stays 0.
  EXPECT_EQ(Designer->UndoCount(), 0) << "no snapshots in target mode";

  // A component inserted into the root while the form is not designed joins the design.
  auto* added = new TDsnTimer(Form);
  // Calls the notification directly, as an insert into the root would.
  static_cast<IDesignerNotify*>(Designer)->Notification(added, opInsert);
  EXPECT_TRUE(added->IsDesigning());
  Designer->SetActive(false);
  EXPECT_FALSE(panel->IsDesigning());
  EXPECT_FALSE(inside->IsDesigning());
}

// The Active value read from a host's form file takes effect only once
// the designer has been read completely.
TEST_F(DesignerTest, ActiveFromAFormFileTakesEffectWhenLoadingEnds) {
  // Active = True is read before GridStepX, yet activation must only happen once the whole
  // designer is loaded.
  const char* text =
      "object Host: TDsnForm\n"
      "  object Dsn: TzFormDesigner\n"
      "    Active = True\n"
      "    GridStepX = 8\n"
      "  end\n"
      "end\n";
  TStringStream stream(text);
  auto* host = new TDsnForm(nullptr);
  // Reads the text into the existing host; the remaining arguments are left null.
  ReadFormFromStream(stream, host, nullptr, nullptr, nullptr);
  auto* dsn = dynamic_cast<TzFormDesigner*>(host->FindComponent("Dsn"));
  ASSERT_NE(dsn, nullptr);
  EXPECT_TRUE(dsn->Active());
  EXPECT_EQ(dsn->GridStepX(), 8);
  EXPECT_EQ(host->Designer(), static_cast<IDesignerHook*>(dsn));
  EXPECT_TRUE(host->IsDesigning());
  // Freeing the host also frees the designer it owns, which must leave the manager with no current
  // designer.
  delete host;
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
}

TEST_F(DesignerTest, StoredActiveWaitsForLoaded) {
  Designer->SetTarget(Form);
  // While csLoading is set, SetActive only records the request in StoredActive.
  Designer->IncludeState(csLoading);
  Designer->SetActive(true);
  EXPECT_FALSE(Designer->Active());
  EXPECT_TRUE(Designer->StoredActive());
  Designer->ExcludeState(csLoading);
  // Loaded applies the stored request once loading is over.
  Designer->Loaded();
  EXPECT_TRUE(Designer->Active());
}

TEST_F(DesignerTest, AFrameRootIsDesignedOnItsOwnerForm) {
  TDsnFrame* frame = new TDsnFrame(nullptr);
  frame->SetName("Frame1");
  frame->SetBounds(30, 40, 320, 240);
  auto* label = new TDsnPanel(frame);
  label->SetName("Panel1");
  label->SetParent(frame);
  // The host listener supplies 70,90, which becomes the owner form's position.
  Listener.HasOrigin = true;
  Listener.Origin = {70, 90};
  // Added through the host-listener interface, so the matching pointer is removed at the end.
  DesignerManager()->AddListener(static_cast<IDesignerHostListener*>(&Listener));
  Designer->SetTarget(frame);
  Designer->SetActive(true);

  auto* owner = dynamic_cast<TOwnerDsnFrom*>(Designer->OwnerForm());
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->Owner(), frame);
  // Reports a parent so that it is never written together with the frame.
  EXPECT_TRUE(owner->HasParent()) << "never written with the frame";
  EXPECT_TRUE(owner->ComponentStyle().Contains(csTransient));
  EXPECT_EQ(owner->Caption(), "Frame1");
  EXPECT_EQ(owner->Left(), 70);
  EXPECT_EQ(owner->Top(), 90);
  EXPECT_EQ(frame->Parent(), owner);
  EXPECT_EQ(frame->Left(), 0);
  EXPECT_EQ(frame->Top(), 0);
  // The owner form's client area takes the frame's 320 by 240, and the frame moves to 0,0 inside
  // it.
  EXPECT_EQ(owner->ClientWidth(), 320);
  EXPECT_EQ(owner->ClientHeight(), 240);
  EXPECT_EQ(Designer->DesignContainer(), frame);
  EXPECT_EQ(Designer->DesignedForm(), owner);
  EXPECT_EQ(Designer->Target(), frame);
  EXPECT_EQ(owner->Designer(), static_cast<IDesignerHook*>(Designer));
  EXPECT_TRUE(frame->IsDesigning());
  EXPECT_TRUE(label->IsDesigning());
  EXPECT_TRUE(owner->IsDesigning());

  // The frame follows the owner form's client size, and that is a modification.
  Integer snapshots = Designer->UndoCount();
  // Resizing the owner form resizes the frame and adds one snapshot.
  owner->SetClientSize(400, 260);
  EXPECT_EQ(frame->Width(), 400);
  EXPECT_EQ(frame->Height(), 260);
  EXPECT_EQ(Designer->UndoCount(), snapshots + 1);

  Designer->SetActive(false);
  EXPECT_EQ(frame->Parent(), nullptr);
  EXPECT_FALSE(frame->IsDesigning());
  // The one remaining component is Panel1, so the owner form is no longer among them.
  EXPECT_EQ(frame->ComponentCount(), 1) << "the owner form is gone";
  // TearDown removes only the IDesignerListener pointer, so the host listener is removed here.
  DesignerManager()->RemoveListener(static_cast<IDesignerHostListener*>(&Listener));
  delete frame;
}

TEST_F(DesignerTest, AnotherWindowedRootGetsA400By300OwnerForm) {
  auto* panel = new TDsnPanel(nullptr);
  panel->SetName("Root");
  panel->SetBounds(0, 0, 120, 80);
  Designer->SetTarget(panel);
  Designer->SetActive(true);
  TCustomForm* owner = Designer->OwnerForm();
  ASSERT_NE(owner, nullptr);
  // The owner form is 400 by 300 whatever size the 120 by 80 root has.
  EXPECT_EQ(owner->Width(), 400);
  EXPECT_EQ(owner->Height(), 300);
  owner->SetClientSize(300, 200);
  EXPECT_EQ(panel->Width(), 120) << "only a frame follows its owner form";
  Designer->SetActive(false);
  delete panel;
}

TEST_F(DesignerTest, ADataModuleIsDesignedInItsContainer) {
  auto* dm = new TDataModule(nullptr);
  dm->SetName("DataModule1");
  // 50 in the high 16 bits and 20 in the low ones become the container's top 50 and left 20.
  dm->SetDesignInfo((50 << 16) | 20);
  // The design size becomes the container's width and height of 300 and 200.
  dm->SetDesignSize({300, 200});
  auto* timer = new TDsnTimer(dm);
  timer->SetName("Timer1");
  Designer->SetTarget(dm);
  Designer->SetActive(true);

  auto* container = dynamic_cast<TDataModuleContainer*>(Designer->OwnerForm());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->Owner(), dm);
  EXPECT_EQ(Designer->DesignContainer(), container->ContentPanel());
  EXPECT_EQ(Designer->DesignedForm(), container);
  EXPECT_EQ(container->ContainerDesigner(), static_cast<IDesigner*>(Designer));
  EXPECT_EQ(container->Left(), 20);
  EXPECT_EQ(container->Top(), 50);
  EXPECT_EQ(container->Width(), 300);
  EXPECT_EQ(container->Height(), 200);
  EXPECT_EQ(container->Color(), clWhite);
  EXPECT_EQ(container->Caption(), "DataModule1");
  EXPECT_NE(dynamic_cast<TzDMCustomModule*>(Designer->CustomModule()), nullptr);
  EXPECT_EQ(dm->GetDesignerNotify(), static_cast<IDesignerNotify*>(Designer));
  EXPECT_TRUE(timer->IsDesigning());

  // Renames inside the data module go through the designer.
  Designer->SetReadOnly(true);
  // Renames inside the data module go to the designer, so read-only mode makes them throw.
  EXPECT_THROW(timer->SetName("Timer2"), Exception);
  Designer->SetReadOnly(false);

  Designer->SetActive(false);
  EXPECT_EQ(dm->GetDesignerNotify(), nullptr);
  // The timer is the one remaining component, so the container is gone.
  EXPECT_EQ(dm->ComponentCount(), 1) << "the container is gone";
  EXPECT_FALSE(timer->IsDesigning());
  delete dm;
}

TEST_F(DesignerTest, ANonVisualRootThatIsNoDataModuleIsRefused) {
  // A plain TComponent is neither windowed nor a data module, so activation is refused.
  TComponent root(nullptr);
  Designer->SetTarget(&root);
  try {
    Designer->SetActive(true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Not allowed type of Root Component");
  }
  EXPECT_FALSE(Designer->Active());
  EXPECT_FALSE(root.IsDesigning());
  // Cleared so that the designer no longer points to the stack object once the test ends.
  Designer->SetTarget(nullptr);
}

TEST_F(DesignerTest, FreeingTheDesignedFormDeactivates) {
  Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
  // An unnamed non-visual component, owned and freed by Form.
  new TDsnTimer(Form);
  Activate();
  Listen();
  delete Form;
  Form = nullptr;
  EXPECT_FALSE(Designer->Active());
  EXPECT_EQ(Designer->Target(), nullptr);
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
  // Exactly one DesignerClosed notification is sent for the freed form.
  EXPECT_EQ(Listener.Count("DesignerClosed"), 1);
}

TEST_F(DesignerTest, FreeingTheContainerInTargetModeDeactivates) {
  auto* panel = Add<TDsnPanel>(Form, "Panel1", 10, 10, 200, 150);
  Designer->SetTarget(panel);
  Designer->SetActive(true);
  // Freeing the container in target mode must deactivate the designer and release the form.
  delete panel;
  EXPECT_FALSE(Designer->Active());
  EXPECT_EQ(Designer->DesignContainer(), nullptr);
  EXPECT_EQ(Form->Designer(), nullptr);
}

TEST_F(DesignerTest, FreeingTheDesignerGivesTheFormBack) {
  Activate();
  delete Designer;
  // Nulled so that TearDown's delete does nothing.
  Designer = nullptr;
  EXPECT_EQ(Form->Designer(), nullptr);
  EXPECT_FALSE(Form->IsDesigning());
  EXPECT_EQ(DesignerManager()->CurrentDesigner(), nullptr);
}

TEST_F(DesignerTest, AnErrorInOnActiveChangedIsShownAndActivationStands) {
  Designer->OnActiveChanged.SetMethod(MakeMethod<&TDsnRecorder::ThrowOnActiveChanged>(&Rec));
  // One queued answer for each error box: the handler throws on activation and again on
  // deactivation, which is why Rec.Log ends with two entries.
  ModalSeam::QueueResult(mrOk, "ErrorBox");
  ModalSeam::QueueResult(mrOk, "ErrorBox");
  Activate();
  EXPECT_TRUE(Designer->Active());
  ASSERT_FALSE(ModalSeam::Log().empty());
  EXPECT_EQ(ModalSeam::Log().back().Kind, "ErrorBox");
  // The text shown ends with a period that the thrown message does not have.
  EXPECT_EQ(ModalSeam::Log().back().Text, "Boom in OnActiveChanged.");
  Designer->SetActive(false);
  EXPECT_FALSE(Designer->Active());
  EXPECT_EQ(Rec.Log.size(), 2u);
}

TEST_F(DesignerTest, TheSurfaceHostsTheDesignedForm) {
  TForm host(nullptr);
  host.SetBounds(0, 0, 600, 500);
  // Owned by the host form on the stack, so it is freed together with that form.
  auto* surface = new TDesignSurface(&host);
  surface->SetParent(&host);
  surface->SetAlign(alClient);
  host.Show();
  Designer->SetDesignSurface(surface);
  Activate();
  EXPECT_EQ(surface->HostedForm(), Form);
  // With nothing selected, the surface shows the root's frame.
  EXPECT_TRUE(surface->RootSelected());
  auto* button = Add<TDsnButton>(Form, "Button1", 10, 10, 75, 25);
  Designer->SelectSingle(button);
  EXPECT_FALSE(surface->RootSelected()) << "a selected control hides the root's frame";
  Designer->EmptySelection();
  EXPECT_TRUE(surface->RootSelected());
  Designer->SetActive(false);
  EXPECT_EQ(surface->HostedForm(), nullptr);
}

}  // namespace

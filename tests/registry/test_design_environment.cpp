// The design environment: TDesignerEvents turning broadcasts into events,
// the neutral environment objects, and the start-up wiring of registration.
#include "RegistryFixture.h"
#include "platform/rtl/ClassRegistry.h"
#include "registry/CustomModule.h"
#include "registry/DesignEnvironment.h"
#include "registry/PackageMng.h"
#include "registry/RegHooks.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/ui/Menus.h"

// Used only by the registration test; DECLARE_CLASS and IMPLEMENT_CLASS give it the StaticClass
// used there.
class TRegisteredByEvents : public TComponent {
  DECLARE_CLASS(TRegisteredByEvents, TComponent)
 public:
  explicit TRegisteredByEvents(TComponent* owner) : TComponent(owner) {}
};
IMPLEMENT_CLASS(TRegisteredByEvents) {}

namespace {

// Handlers for TDesignerEvents, wired with MakeMethod.
class THandlers : public TObject {
 public:
  // Not owned; the fixture points both handler objects at its single Log, so lines from A and B
  // interleave in call order.
  std::vector<std::string>* Log = nullptr;
  std::string Name;
  bool ConsumeKey = false;
  TPoint Origin{0, 0};
  String Page;
  bool Refuse = false;
  TObject* LastSender = nullptr;

  void Note(const std::string& s) { Log->push_back(Name + ": " + s); }
  // Keeps the sender so a test can check that it is the TDesignerEvents component.
  void ClassChanged(TObject* sender) {
    LastSender = sender;
    Note("ClassChanged");
  }
  void PaletteChanged(TObject*) { Note("PaletteChanged"); }
  void ActiveChanged(TObject*) { Note("ActiveDsnChanged"); }
  void ItemDeleted(TObject*, TObject*) { Note("ItemDeleted"); }
  void ItemInserted(TObject*, TObject*) { Note("ItemInserted"); }
  void ItemsModified(TObject* sender, IInterface* designer) {
    LastSender = sender;
    // A non-null designer adds " designer" to the line.
    Note(designer ? "ItemsModified designer" : "ItemsModified");
  }
  void SelectionChanged(TObject*) { Note("SelectionChanged"); }
  void Initialized(TObject*, IInterface*) { Note("DesignerInitialized"); }
  void Closed(TObject*, IInterface*) { Note("DesignerClosed"); }
  // Reports success without adding anything to the list.
  void Globals(TComponent*, std::vector<TComponent*>& list, bool& result) {
    Note("GetGlobalComponents");
    result = true;
  }
  void KeyDown(IDesigner*, Word& key, TShiftState) {
    Note("DsnKeyDown " + std::to_string(key));
    // Only KeyDown can consume a key; KeyPress never changes it.
    if (ConsumeKey) key = 0;
  }
  void KeyPress(IDesigner*, WideChar& key) { Note("KeyPress " + std::to_string(static_cast<int>(key))); }
  // Writes Origin whenever it is called, with no condition.
  void WorkspaceOrigin(TObject*, TPoint& p) { p = Origin; }
  void Register(TClass, String& page, bool& accept) {
    // An empty Page leaves the page as given.
    if (!Page.empty()) page = Page;
    if (Refuse) accept = false;
  }
};

class DesignEnvironmentTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    // InitDesignEnvironment runs after the base SetUp has initialized the application.
    InitDesignEnvironment();
    A.Log = B.Log = &Log;
    A.Name = "A";
    B.Name = "B";
  }
  // Binds twelve events and leaves OnGetWorkspaceOrigin and OnRegisterComponent unassigned; the
  // tests that need those two assign them themselves.
  void Wire(TDesignerEvents& events, THandlers& h) {
    events.OnClassChanged.SetMethod(MakeMethod<&THandlers::ClassChanged>(&h));
    events.OnPaletteChanged.SetMethod(MakeMethod<&THandlers::PaletteChanged>(&h));
    events.OnActiveDsnChanged.SetMethod(MakeMethod<&THandlers::ActiveChanged>(&h));
    events.OnItemDeleted.SetMethod(MakeMethod<&THandlers::ItemDeleted>(&h));
    events.OnItemInserted.SetMethod(MakeMethod<&THandlers::ItemInserted>(&h));
    events.OnItemsModified.SetMethod(MakeMethod<&THandlers::ItemsModified>(&h));
    events.OnSelectionChanged.SetMethod(MakeMethod<&THandlers::SelectionChanged>(&h));
    events.OnDesignerInitialized.SetMethod(MakeMethod<&THandlers::Initialized>(&h));
    events.OnDesignerClosed.SetMethod(MakeMethod<&THandlers::Closed>(&h));
    events.OnGetGlobalComponents.SetMethod(MakeMethod<&THandlers::Globals>(&h));
    events.OnDsnKeyDown.SetMethod(MakeMethod<&THandlers::KeyDown>(&h));
    events.OnKeyPress.SetMethod(MakeMethod<&THandlers::KeyPress>(&h));
  }
  std::vector<std::string> Log;
  THandlers A, B;
  TFakeDesigner Designer;
};

TEST_F(DesignEnvironmentTest, EveryBroadcastBecomesItsEvent) {
  TDesignerEvents events(nullptr);
  Wire(events, A);
  TDesignerManager* m = DesignerManager();
  // Constructing a TDesignerEvents registers it with the manager as a listener.
  EXPECT_TRUE(m->HasListener(static_cast<IDesignerListener*>(&events)));
  TComponent item(nullptr);
  // ArmedClassChanged comes out as ClassChanged, and RegistryChanged comes out as PaletteChanged.
  m->NotifyArmedClassChanged();
  m->NotifyRegistryChanged();
  m->NotifyItemDeleted(&Designer, &item);
  m->NotifyItemInserted(&Designer, &item);
  m->NotifyItemsModified(&Designer);
  m->NotifySelectionChanged(&Designer, {});
  m->NotifyDesignerOpened(&Designer, false);
  m->NotifyDesignerClosed(&Designer, false);
  // Making a designer current yields DesignerInitialized, SelectionChanged and ActiveDsnChanged,
  // while clearing it yields only ActiveDsnChanged, as the expected log shows.
  m->SetCurrentDesigner(&Designer);
  m->SetCurrentDesigner(nullptr);
  EXPECT_EQ(Log, (std::vector<std::string>{"A: ClassChanged", "A: PaletteChanged", "A: ItemDeleted",
                                           "A: ItemInserted", "A: ItemsModified designer", "A: SelectionChanged",
                                           "A: DesignerInitialized", "A: DesignerClosed",
                                           "A: DesignerInitialized", "A: SelectionChanged", "A: ActiveDsnChanged",
                                           "A: ActiveDsnChanged"}));
  // Set last by ItemsModified, so the sender is checked after a notification that carries a
  // designer.
  EXPECT_EQ(A.LastSender, &events) << "the component is the sender";
}

TEST_F(DesignEnvironmentTest, UnassignedEventsAnswerNeutrally) {
  {
    TDesignerEvents events(nullptr);
    std::vector<TComponent*> list;
    // With nothing assigned, both queries return false and the point keeps {5, 5}.
    EXPECT_FALSE(events.GetGlobalComponents(nullptr, list));
    TPoint p{5, 5};
    EXPECT_FALSE(events.GetWorkspaceOrigin(p));
    EXPECT_EQ(p, (TPoint{5, 5}));
    EXPECT_EQ(DesignerManager()->WorkspaceOrigin(), (TPoint{0, 0}));
    IDesignEnvironment* env = Designers()->GetComponentDesigner()->GetEnvironment();
    EXPECT_EQ(env->GetWorkspaceOrigin(), (TPoint{0, 0}));
    // The height comes from the workspace origin's y, which is 0 when no handler answers.
    EXPECT_EQ(env->GetMainWindowSize(), (TRect{0, 0, Screen->Width(), 0}));
  }
  // Leaving the block destroys the events object; a count of 0 also shows the fixture registered
  // no other listener.
  EXPECT_EQ(DesignerManager()->ListenerCount(), 0) << "the destructor unregisters";
}

TEST_F(DesignEnvironmentTest, TheWorkspaceOriginComesFromTheFirstAssignedHandler) {
  // silent has no handler, so the manager goes on to events, and the origin's y of 64 becomes the
  // main window height.
  TDesignerEvents silent(nullptr), events(nullptr);
  A.Origin = {120, 64};
  events.OnGetWorkspaceOrigin.SetMethod(MakeMethod<&THandlers::WorkspaceOrigin>(&A));
  EXPECT_EQ(DesignerManager()->WorkspaceOrigin(), (TPoint{120, 64}));
  IDesignEnvironment* env = Designers()->GetComponentDesigner()->GetEnvironment();
  EXPECT_EQ(env->GetMainWindowSize(), (TRect{0, 0, Screen->Width(), 64}));
}

TEST_F(DesignEnvironmentTest, AConsumedKeyIsNotOfferedToTheNextComponent) {
  TDesignerEvents first(nullptr), second(nullptr);
  Wire(first, A);
  Wire(second, B);
  A.ConsumeKey = true;
  Word key = 'Q';
  // A sets the key to 0, so B is never asked; 'Q' is logged as 81.
  DesignerManager()->RouteKeyDown(&Designer, key, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"A: DsnKeyDown 81"}));

  Log.clear();
  WideChar ch = u'z';
  DesignerManager()->RouteKeyPress(&Designer, ch);
  // KeyPress handlers do not consume, so both get 'z' (122), with A before B.
  EXPECT_EQ(Log, (std::vector<std::string>{"A: KeyPress 122", "B: KeyPress 122"}));
}

TEST_F(DesignEnvironmentTest, RegisterComponentHandlersMoveOrRefuseClasses) {
  TPackageMng* registry = PackageMng();
  ASSERT_NE(registry, nullptr);
  TDesignerEvents events(nullptr);
  events.OnRegisterComponent.SetMethod(MakeMethod<&THandlers::Register>(&A));
  A.Page = "Renamed";
  // The handler moves the class from "Standard" to "Renamed", and the class is still registered
  // for streaming.
  RegisterComponents("Standard", {TRegisteredByEvents::StaticClass()});
  ASSERT_NE(registry->FindEntry(TRegisteredByEvents::StaticClass()), nullptr);
  EXPECT_EQ(registry->FindEntry(TRegisteredByEvents::StaticClass())->Page(), "Renamed");
  EXPECT_EQ(GetClass("TRegisteredByEvents"), TRegisteredByEvents::StaticClass()) << "registered for streaming";

  // The class already has an entry, so a refused second registration must leave the count
  // unchanged.
  Integer before = registry->EntryCount();
  A.Refuse = true;
  RegisterComponents("Standard", {TRegisteredByEvents::StaticClass()});
  EXPECT_EQ(registry->EntryCount(), before) << "kept off every palette";
}

TEST_F(DesignEnvironmentTest, StartUpRegistersTheRegistrysOwnClasses) {
  TPackageMng* registry = PackageMng();
  ASSERT_NE(registry, nullptr);
  // Each of these classes must be registered as a no-icon class at start-up.
  for (TClass cls : {TMenuItem::StaticClass(), TBasicAction::StaticClass(), TDesignerEvents::StaticClass()})
    EXPECT_TRUE(registry->IsNoIconClass(cls)) << cls->ClassName;
  TDataModule dm(nullptr);
  // A data module is mapped to the TzDMCustomModule custom module.
  EXPECT_NE(dynamic_cast<TzDMCustomModule*>(registry->CustomModuleFor(&dm)), nullptr);
  EXPECT_EQ(GetClass("TDesignerEvents"), TDesignerEvents::StaticClass());

  // The design-notification hooks reach the manager.
  std::vector<std::string> log;
  TRecordingListener listener("hooked", &log);
  // After unregistering, the second notification reaches nobody, so the log holds one line.
  RegisterDesignNotification(static_cast<IPaletteNotify*>(&listener));
  DesignerManager()->NotifyArmedClassChanged();
  UnregisterDesignNotification(static_cast<IPaletteNotify*>(&listener));
  DesignerManager()->NotifyArmedClassChanged();
  EXPECT_EQ(log, (std::vector<std::string>{"hooked: ArmedClassChanged"}));
}

TEST_F(DesignEnvironmentTest, OpenRootsAreFoundByNameThroughTheListeners) {
  TForm other(nullptr);
  other.SetName("OtherDesignRoot");
  std::vector<std::string> log;
  TRecordingListener listener("globals", &log);
  listener.AnswerGlobals = true;
  listener.Globals = {&other};
  DesignerManager()->AddListener(static_cast<IDesignerHostListener*>(&listener));
  // The lookup ignores case: "otherdesignroot" finds "OtherDesignRoot".
  EXPECT_EQ(FindGlobalComponent("otherdesignroot"), &other);
  EXPECT_EQ(FindGlobalComponent("NoSuchRoot"), nullptr);
  // The listener is a local, so it is removed before it goes out of scope.
  DesignerManager()->RemoveListener(static_cast<IDesignerHostListener*>(&listener));
}

TEST_F(DesignEnvironmentTest, TheEnvironmentAnswersThroughTheManager) {
  IDesigners* designers = Designers();
  ASSERT_NE(designers, nullptr);
  // IsDesignerActive follows the manager's current designer.
  EXPECT_FALSE(designers->IsDesignerActive());
  DesignerManager()->SetCurrentDesigner(&Designer);
  EXPECT_TRUE(designers->IsDesignerActive());
  IComponentDesigner* cd = designers->GetComponentDesigner();
  auto root1 = cd->ActiveRoot();
  auto root2 = cd->ActiveRoot();
  // Each ActiveRoot call builds a new record, so the two pointers differ.
  EXPECT_NE(root1.get(), root2.get()) << "a new root record per request";
  EXPECT_EQ(root1->GetDesigner(), &Designer);
  EXPECT_EQ(root1->GetRoot(), nullptr);
  EXPECT_EQ(cd->FindRoot("Form1"), nullptr);

  TComponent selected(nullptr);
  // The selection reaches the fake through ReplaceSelection.
  cd->SetSelection(&Designer, nullptr, TDesignerSelections{&selected});
  EXPECT_EQ(Designer.Selection.Count(), 1) << "the selection is forwarded to the designer";

  DesignerManager()->SetArmedClass(TComponent::StaticClass());
  // ComponentInserted clears the armed class.
  cd->GetEnvironment()->ComponentInserted();
  EXPECT_EQ(DesignerManager()->ArmedClass(), nullptr);
  // The current designer is cleared so the fake does not stay registered past the test.
  DesignerManager()->SetCurrentDesigner(nullptr);

  auto* services = IDEServices();
  ASSERT_NE(services, nullptr);
  // The one services object must implement all four interfaces.
  for (bool offered : {dynamic_cast<IModuleServices*>(services) != nullptr,
                       dynamic_cast<IActionServices*>(services) != nullptr,
                       dynamic_cast<IEditorServices*>(services) != nullptr,
                       dynamic_cast<IServices*>(services) != nullptr})
    EXPECT_TRUE(offered);
  EXPECT_EQ(dynamic_cast<IModuleServices*>(services)->FindModule("Unit1"), nullptr);
  EXPECT_EQ(dynamic_cast<IServices*>(services)->GetHiddenPropertyCategories(), "");
  // ToolServices gives fixed answers: version 3, no file opened and an empty project name.
  EXPECT_EQ(ToolServices()->GetVersion(), 3);
  EXPECT_FALSE(ToolServices()->OpenFile("x.pas"));
  EXPECT_EQ(ToolServices()->GetProjectName(), "");
}

TEST_F(DesignEnvironmentTest, ATInterfaceFreesItselfAtZero) {
  struct TCounted : TInterface {
    bool* Freed;
    explicit TCounted(bool* f) : Freed(f) {}
    ~TCounted() override { *Freed = true; }
  };
  bool freed = false;
  auto* object = new TCounted(&freed);
  // A new TInterface starts with a count of 1; the Release that reaches 0 deletes it, and the
  // object is not touched after that.
  EXPECT_EQ(object->RefCount(), 1);
  EXPECT_EQ(object->AddRef(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_FALSE(freed);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(freed);
}

}  // namespace

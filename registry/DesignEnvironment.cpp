/*
 * Builds the design-time environment. It defines type descriptions for designer event signatures
 * and TDesignerEvents, which turns designer-manager notifications into published events. It also
 * provides placeholder environment objects reached through Designers, IDEServices and
 * ToolServices, and the one-time InitDesignEnvironment setup. The process counts as the host when
 * RegisterComponentsProc is still unset, and only the host installs the registration hooks, the
 * environment objects and a global-component lookup. Menu classes, no-icon classes and the
 * data-module custom module are registered in every process.
 */
#include "registry/DesignEnvironment.h"

#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "registry/CustomModule.h"
#include "registry/PackageMng.h"
#include "registry/RegHooks.h"
#include "resources/ProgramResources.h"

// ---- Event types --------------------------------------------------------------------------

DEFINE_TYPEINFO(TypeInfo_TDsnItemEvent,
                MakeMethodType("TDsnItemEvent", {{0, "Sender", "TObject"}, {0, "AItem", "TObject"}}))
DEFINE_TYPEINFO(TypeInfo_TDesignerEvent,
                MakeMethodType("TDesignerEvent", {{0, "Sender", "TObject"}, {pfConst, "ADesigner", "IInterface"}}))
DEFINE_TYPEINFO(TypeInfo_TGetGlobalsEvent,
                MakeMethodType("TGetGlobalsEvent", {{0, "Root", "TComponent"}, {pfConst, "List", "TList"}},
                               "Boolean"))
DEFINE_TYPEINFO(TypeInfo_TDsnKeyDownEvent,
                MakeMethodType("TDsnKeyDownEvent",
                               {{pfConst, "Sender", "IDesigner"}, {pfVar, "Key", "Word"}, {0, "Shift", "TShiftState"}}))
DEFINE_TYPEINFO(TypeInfo_TDsnKeyPressEvent,
                MakeMethodType("TDsnKeyPressEvent", {{pfConst, "Sender", "IDesigner"}, {pfVar, "Key", "Char"}}))
DEFINE_TYPEINFO(TypeInfo_TOnGetPoint,
                MakeMethodType("TOnGetPoint", {{0, "Sender", "TObject"}, {pfVar, "P", "TPoint"}}))
DEFINE_TYPEINFO(TypeInfo_TRegisterComponentEvent,
                MakeMethodType("TRegisterComponentEvent", {{0, "ComponentClass", "TComponentClass"},
                                                           {pfVar, "Page", "string"},
                                                           {pfVar, "Accept", "Boolean"}}))

// ---- TDesignerEvents ----------------------------------------------------------------------

IMPLEMENT_CLASS(TDesignerEvents) {
  // Event fields are published with the same member as reader and writer.
  b.Prop<&TDesignerEvents::OnClassChanged, &TDesignerEvents::OnClassChanged>("OnClassChanged", TypeInfo_TNotifyEvent);
  b.Prop<&TDesignerEvents::OnPaletteChanged, &TDesignerEvents::OnPaletteChanged>("OnPaletteChanged",
                                                                                 TypeInfo_TNotifyEvent);
  b.Prop<&TDesignerEvents::OnActiveDsnChanged, &TDesignerEvents::OnActiveDsnChanged>("OnActiveDsnChanged",
                                                                                     TypeInfo_TNotifyEvent);
  b.Prop<&TDesignerEvents::OnItemDeleted, &TDesignerEvents::OnItemDeleted>("OnItemDeleted", TypeInfo_TDsnItemEvent);
  b.Prop<&TDesignerEvents::OnItemInserted, &TDesignerEvents::OnItemInserted>("OnItemInserted",
                                                                             TypeInfo_TDsnItemEvent);
  b.Prop<&TDesignerEvents::OnItemsModified, &TDesignerEvents::OnItemsModified>("OnItemsModified",
                                                                               TypeInfo_TDesignerEvent);
  b.Prop<&TDesignerEvents::OnSelectionChanged, &TDesignerEvents::OnSelectionChanged>("OnSelectionChanged",
                                                                                     TypeInfo_TNotifyEvent);
  b.Prop<&TDesignerEvents::OnDesignerInitialized, &TDesignerEvents::OnDesignerInitialized>(
      "OnDesignerInitialized", TypeInfo_TDesignerEvent);
  b.Prop<&TDesignerEvents::OnDesignerClosed, &TDesignerEvents::OnDesignerClosed>("OnDesignerClosed",
                                                                                 TypeInfo_TDesignerEvent);
  b.Prop<&TDesignerEvents::OnGetGlobalComponents, &TDesignerEvents::OnGetGlobalComponents>(
      "OnGetGlobalComponents", TypeInfo_TGetGlobalsEvent);
  b.Prop<&TDesignerEvents::OnDsnKeyDown, &TDesignerEvents::OnDsnKeyDown>("OnDsnKeyDown", TypeInfo_TDsnKeyDownEvent);
  b.Prop<&TDesignerEvents::OnGetWorkspaceOrigin, &TDesignerEvents::OnGetWorkspaceOrigin>("OnGetWorkspaceOrigin",
                                                                                         TypeInfo_TOnGetPoint);
  b.Prop<&TDesignerEvents::OnKeyPress, &TDesignerEvents::OnKeyPress>("OnKeyPress", TypeInfo_TDsnKeyPressEvent);
  b.Prop<&TDesignerEvents::OnRegisterComponent, &TDesignerEvents::OnRegisterComponent>(
      "OnRegisterComponent", TypeInfo_TRegisterComponentEvent);
}

// Registers with the designer manager as a listener for as long as the component lives. The
// destructor removes the same pointer, so the two casts must stay the same.
TDesignerEvents::TDesignerEvents(TComponent* owner) : TComponent(owner), FManager(DesignerManager()) {
  FManager->AddListener(static_cast<IDesignerListener*>(this));
}

TDesignerEvents::~TDesignerEvents() { FManager->RemoveListener(static_cast<IDesignerListener*>(this)); }

// Each notification is forwarded with this component as sender. The designer argument is dropped
// for the item-deleted, item-inserted and selection notifications.
void TDesignerEvents::ArmedClassChanged() { OnClassChanged(this); }
void TDesignerEvents::RegistryChanged() { OnPaletteChanged(this); }
void TDesignerEvents::ItemDeleted(IDesigner*, TPersistent* item) { OnItemDeleted(this, item); }
void TDesignerEvents::ItemInserted(IDesigner*, TPersistent* item) { OnItemInserted(this, item); }
void TDesignerEvents::ItemsModified(IDesigner* designer) { OnItemsModified(this, designer); }
void TDesignerEvents::SelectionUpdated(IDesigner*, const TDesignerSelections&) { OnSelectionChanged(this); }
// The boolean argument of opened and closed notifications is not passed on.
void TDesignerEvents::DesignerOpened(IDesigner* designer, bool) { OnDesignerInitialized(this, designer); }
void TDesignerEvents::DesignerClosed(IDesigner* designer, bool) { OnDesignerClosed(this, designer); }
void TDesignerEvents::ActiveDesignerChanged() { OnActiveDsnChanged(this); }

// Returns false unless a handler is set and sets the result to true. The root and list go to the
// handler unchanged.
bool TDesignerEvents::GetGlobalComponents(TComponent* root, std::vector<TComponent*>& list) {
  bool result = false;
  if (OnGetGlobalComponents) OnGetGlobalComponents(root, list, result);
  return result;
}

void TDesignerEvents::DesignerKeyDown(IDesigner* designer, Word& key, TShiftState shift) {
  OnDsnKeyDown(designer, key, shift);
}

void TDesignerEvents::DesignerKeyPress(IDesigner* designer, WideChar& key) { OnKeyPress(designer, key); }

// Without a handler, returns false and leaves point unchanged. With one, returns true even if the
// handler leaves point as it was.
bool TDesignerEvents::GetWorkspaceOrigin(TPoint& point) {
  if (!OnGetWorkspaceOrigin) return false;
  OnGetWorkspaceOrigin(this, point);
  return true;
}

// The handler may rewrite page and accept, and the caller sees both.
void TDesignerEvents::RegisterComponent(TClass componentClass, String& page, bool& accept) {
  OnRegisterComponent(componentClass, page, accept);
}

// ---- Environment objects -------------------------------------------------------------------

Integer TInterface::Release() {
  // The count is kept in a local, so it can still be returned after the object deletes itself at
  // zero.
  Integer count = --FRefCount;
  if (count == 0) delete this;
  return count;
}

namespace {

// Only GetDesigner answers, with the manager's current designer at call time. Every other query is
// empty.
class TzRoot : public IDesignRoot {
 public:
  explicit TzRoot(TDesignerManager* manager) : FManager(manager) {}
  IDesigner* GetDesigner() override { return FManager->CurrentDesigner(); }
  TComponent* GetRoot() override { return nullptr; }
  String GetFileName() override { return String(); }
  void Show() override {}
  void Hide() override {}
  void KeyHandOver(TObject*, WideChar) override {}

 private:
  TDesignerManager* FManager;
};

class TzDesignEnvironment : public IDesignEnvironment {
 public:
  explicit TzDesignEnvironment(TDesignerManager* manager) : FManager(manager) {}
  // Inserting a component disarms the palette tool unless sticky mode is on.
  void ComponentInserted() override { FManager->DisarmUnlessSticky(); }
  TPoint GetWorkspaceOrigin() override { return FManager->WorkspaceOrigin(); }
  // Spans the screen width down to the workspace origin's Y. With origin Y 120 and a 1920-wide
  // screen, the result is {0, 0, 1920, 120}.
  TRect GetMainWindowSize() override {
    TPoint origin = FManager->WorkspaceOrigin();
    return TRect{0, 0, Screen->Width(), origin.Y};
  }
  String GetPathAndBaseExeName() override { return String(); }
  String GetBaseRegKey() override { return String(); }
  bool GetToolSelected() override { return false; }
  TClass GetCurCompClass() override { return nullptr; }
  void SetCurCompClass(TClass) override {}
  void SelectItemName(const String&) override {}
  void ModalEdit(WideChar, TObject*) override {}
  void ShowHelp(const String&) override {}

 private:
  TDesignerManager* FManager;
};

class TzComponentDesigner : public IComponentDesigner {
 public:
  TzComponentDesigner(TDesignerManager* manager, IDesignEnvironment* environment)
      : FManager(manager), FEnvironment(environment) {}
  IDesignEnvironment* GetEnvironment() override { return FEnvironment; }
  // Creates a new root object on each call, and the caller's shared pointer owns it.
  std::shared_ptr<IDesignRoot> ActiveRoot() override { return std::make_shared<TzRoot>(FManager); }
  std::shared_ptr<IDesignRoot> FindRoot(const String&) override { return nullptr; }
  // Passes the selection to the given designer. A null designer is ignored.
  void SetSelection(IDesigner* designer, TObject*, const TDesignerSelections& selection) override {
    if (designer) designer->ReplaceSelection(selection);
  }
  TComponent* CreateComponent(TClass, TComponent*, Integer, Integer, Integer, Integer) override { return nullptr; }
  bool IsComponentHidden(TComponent*) override { return false; }

 private:
  TDesignerManager* FManager;
  IDesignEnvironment* FEnvironment;
};

// Owns its environment and component designer by value. FEnvironment is declared first, so it is
// constructed before its address goes to FComponentDesigner.
class TzDesigners : public IDesigners {
 public:
  explicit TzDesigners(TDesignerManager* manager)
      : FManager(manager), FEnvironment(manager), FComponentDesigner(manager, &FEnvironment) {}
  bool IsDesignerActive() override { return FManager->CurrentDesigner() != nullptr; }
  IComponentDesigner* GetComponentDesigner() override { return &FComponentDesigner; }

 private:
  TDesignerManager* FManager;
  TzDesignEnvironment FEnvironment;
  TzComponentDesigner FComponentDesigner;
};

// Offers no services: every answer is empty.
class TIDEServicesImpl : public IModuleServices, public IActionServices, public IEditorServices, public IServices {
 public:
  TObject* FindModule(const String&) override { return nullptr; }
  TObject* CreateTextModule(const String&, const String&) override { return nullptr; }
  Integer ModuleCount() override { return 0; }
  bool OpenFile(const String&) override { return false; }
  bool CloseFile(const String&) override { return false; }
  bool SaveFile(const String&) override { return false; }
  TObject* TopView() override { return nullptr; }
  TObject* TopBuffer() override { return nullptr; }
  String GetBaseRegistryKey() override { return String(); }
  String GetHiddenPropertyCategories() override { return String(); }
  TObject* GetParentHandle() override { return nullptr; }
};

// Process-wide environment pointers. All are null until CreateDesignEnvironment runs.
struct TEnvironmentRefs {
  IDesigners* Designers = nullptr;
  IInterface* IDEServices = nullptr;
  TIToolServices* ToolServices = nullptr;
};

// A function-local static, so it is built on first use.
TEnvironmentRefs& Refs() {
  static TEnvironmentRefs refs;
  return refs;
}

// Removes the global-component lookup when the process ends.
struct TLookupToken {
  // -1 means no lookup has been registered, so the destructor skips unregistering.
  int Token = -1;
  ~TLookupToken() {
    if (Token >= 0) UnregisterFindGlobalComponent(Token);
  }
};

TLookupToken& LookupToken() {
  static TLookupToken token;
  return token;
}

}  // namespace

// These accessors return null until CreateDesignEnvironment has run.
IDesigners* Designers() { return Refs().Designers; }
IInterface* IDEServices() { return Refs().IDEServices; }
TIToolServices* ToolServices() { return Refs().ToolServices; }

// Each object is created only while its slot is null, so repeated calls keep the first objects.
void CreateDesignEnvironment(TDesignerManager* manager) {
  TEnvironmentRefs& refs = Refs();
  // Process-wide objects: never freed.
  if (!refs.Designers) refs.Designers = new TzDesigners(manager);
  // Casting through IModuleServices picks which of the class's interface bases the stored
  // IInterface pointer refers to.
  if (!refs.IDEServices) refs.IDEServices = static_cast<IModuleServices*>(new TIDEServicesImpl());
  if (!refs.ToolServices) refs.ToolServices = new TIToolServicesImpl();
}

// Runs its body only once.
void RegisterRegistryClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TDesignerEvents::StaticClass(), Frames::StaticClass()});
}

// Runs its body only once. Resources and this unit's classes are registered before any hook is
// installed.
void InitDesignEnvironment() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterProgramResources();
  RegisterRegistryClasses();

  // An already-set RegisterComponentsProc means another part of the process owns registration, so
  // this one is not the host.
  bool host = !RegisterComponentsProc;
  TDesignerManager* manager = DesignerManager();
  TPackageMng* registry = PackageMng();
  // Reuses an existing registry and creates one only when none exists.
  if (!registry) registry = new TPackageMng(manager);  // lives until the process ends

  if (host) {
    // Each class goes on the palette page and is then registered for streaming. A failure in
    // RegisterClass is swallowed, so the remaining classes are still registered.
    RegisterComponentsProc = [registry](const String& page, const std::vector<TClass>& classes) {
      registry->RegisterPaletteClasses(page, classes);
      for (TClass cls : classes) {
        try {
          RegisterClass(cls);
        } catch (...) {
        }
      }
    };
    // Same as above for classes listed without a palette icon.
    RegisterNoIconProc = [registry](const std::vector<TClass>& classes) {
      for (TClass cls : classes) {
        registry->AddNoIconClass(cls);
        try {
          RegisterClass(cls);
        } catch (...) {
        }
      }
    };
    RegisterCustomModuleProc = [registry](Integer group, TClass baseClass, TCustomModuleFactory moduleClass) {
      registry->RegisterCustomModule(group, baseClass, moduleClass);
    };
    // These hooks look up the designer manager each time they run rather than capturing it.
    RegisterDesignNotificationProc = [](IInterface* listener) { DesignerManager()->AddListener(listener); };
    UnregisterDesignNotificationProc = [](IInterface* listener) { DesignerManager()->RemoveListener(listener); };
    CreateDesignEnvironment(manager);

    // A name that no other lookup knows may be the root of another open design.
    LookupToken().Token = RegisterFindGlobalComponent([](const String& name) -> TComponent* {
      std::vector<TComponent*> globals;
      // Asks the manager for global components with a null root. The first non-null one whose name
      // matches, compared case-insensitively by ASCII rules, is returned.
      DesignerManager()->GetGlobalComponents(nullptr, globals);
      for (TComponent* c : globals)
        if (c && AsciiSameText(c->Name(), name)) return c;
      return nullptr;
    });
  }

  // The registry's own classes: no icon for menu items, actions and TDesignerEvents;
  // data modules are designed through their custom module.
  RegisterMenusClasses();
  // Passes the menu item, action and TDesignerEvents classes to RegisterNoIcon.
  RegisterNoIcon({TMenuItem::StaticClass(), TBasicAction::StaticClass(), TAction::StaticClass(),
                  TDesignerEvents::StaticClass()});
  // Group 0: roots of the data-module class get a TzDMCustomModule from this factory.
  RegisterCustomModule(0, TzDMCustomModule::DesignClass(), &NewCustomModule<TzDMCustomModule>);
}

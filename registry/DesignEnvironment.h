// The design environment that editors ask for: a small host wired to the
// designer manager whose answers are neutral wherever the application has
// nothing to offer, and TDesignerEvents, a component that turns the
// manager's broadcasts into ordinary events.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/Events.h"
#include "registry/DesignerManager.h"

// ---- TDesignerEvents ---------------------------------------------------------------------
using TDsnItemEvent = TEvent<TObject*, TObject*>;                // Sender, AItem
using TDesignerEvent = TEvent<TObject*, IInterface*>;            // Sender, ADesigner
// Root, List; the last argument is the function's result (preset False).
using TGetGlobalsEvent = TEvent<TComponent*, std::vector<TComponent*>&, bool&>;
using TDsnKeyDownEvent = TEvent<IDesigner*, Word&, TShiftState>;  // Sender, Key, Shift
using TDsnKeyPressEvent = TEvent<IDesigner*, WideChar&>;          // Sender, Key
using TOnGetPoint = TEvent<TObject*, TPoint&>;                     // Sender, P
using TRegisterComponentEvent = TEvent<TClass, String&, bool&>;    // ComponentClass, Page, Accept
PTypeInfo TypeInfo_TDsnItemEvent();
PTypeInfo TypeInfo_TDesignerEvent();
PTypeInfo TypeInfo_TGetGlobalsEvent();
PTypeInfo TypeInfo_TDsnKeyDownEvent();
PTypeInfo TypeInfo_TDsnKeyPressEvent();
PTypeInfo TypeInfo_TOnGetPoint();
PTypeInfo TypeInfo_TRegisterComponentEvent();

class TDesignerEvents : public TComponent,
                        public IDesignerListener,
                        public IPaletteNotify,
                        public IDesignerHostListener {
  DECLARE_CLASS(TDesignerEvents, TComponent)
 public:
  // Registers with the process-wide designer manager for its lifetime.
  explicit TDesignerEvents(TComponent* owner);
  ~TDesignerEvents() override;

  // IPaletteNotify
  void ArmedClassChanged() override;
  void RegistryChanged() override;
  // IDesignerListener
  void ItemDeleted(IDesigner* designer, TPersistent* item) override;
  void ItemInserted(IDesigner* designer, TPersistent* item) override;
  void ItemsModified(IDesigner* designer) override;
  void SelectionUpdated(IDesigner* designer, const TDesignerSelections& selection) override;
  void DesignerOpened(IDesigner* designer, bool resurrecting) override;
  void DesignerClosed(IDesigner* designer, bool goingDormant) override;
  // IDesignerHostListener
  void ActiveDesignerChanged() override;
  bool GetGlobalComponents(TComponent* root, std::vector<TComponent*>& list) override;
  void DesignerKeyDown(IDesigner* designer, Word& key, TShiftState shift) override;
  void DesignerKeyPress(IDesigner* designer, WideChar& key) override;
  bool GetWorkspaceOrigin(TPoint& point) override;
  void RegisterComponent(TClass componentClass, String& page, bool& accept) override;

  TNotifyEvent OnClassChanged;
  TNotifyEvent OnPaletteChanged;
  TNotifyEvent OnActiveDsnChanged;
  TDsnItemEvent OnItemDeleted;
  TDsnItemEvent OnItemInserted;
  TDesignerEvent OnItemsModified;
  TNotifyEvent OnSelectionChanged;
  TDesignerEvent OnDesignerInitialized;
  TDesignerEvent OnDesignerClosed;
  TGetGlobalsEvent OnGetGlobalComponents;
  TDsnKeyDownEvent OnDsnKeyDown;
  TOnGetPoint OnGetWorkspaceOrigin;
  TDsnKeyPressEvent OnKeyPress;
  TRegisterComponentEvent OnRegisterComponent;

 private:
  TDesignerManager* FManager;
};

// ---- Environment interfaces ---------------------------------------------------------------
// A root record of the environment ({346E7BA1-D47E-11D3-BA96-0080C78ADCDB}).
class IDesignRoot : public virtual IInterface {
 public:
  // The designer manager's current designer.
  virtual IDesigner* GetDesigner() = 0;
  virtual TComponent* GetRoot() = 0;
  virtual String GetFileName() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Hands a key typed in a design window (with the window) to the environment.
  virtual void KeyHandOver(TObject* window, WideChar key) = 0;
};

// The design-environment interface ({7ED7BF2B-E349-11D3-AB4A-00C04FB17A72}).
class IDesignEnvironment : public virtual IInterface {
 public:
  // A component was inserted: the palette disarms unless sticky.
  virtual void ComponentInserted() = 0;
  virtual TPoint GetWorkspaceOrigin() = 0;
  // From (0, 0) to (screen width, workspace origin's y).
  virtual TRect GetMainWindowSize() = 0;
  virtual String GetPathAndBaseExeName() = 0;
  virtual String GetBaseRegKey() = 0;
  virtual bool GetToolSelected() = 0;
  virtual TClass GetCurCompClass() = 0;
  virtual void SetCurCompClass(TClass componentClass) = 0;
  virtual void SelectItemName(const String& name) = 0;
  virtual void ModalEdit(WideChar key, TObject* returnWindow) = 0;
  virtual void ShowHelp(const String& keyword) = 0;
};

// {7ED7BF25-E349-11D3-AB4A-00C04FB17A72}
class IComponentDesigner : public virtual IInterface {
 public:
  virtual IDesignEnvironment* GetEnvironment() = 0;
  // A new root record for each request.
  virtual std::shared_ptr<IDesignRoot> ActiveRoot() = 0;
  virtual std::shared_ptr<IDesignRoot> FindRoot(const String& name) = 0;
  // Forwards a selection to the designer: it becomes the designer's selection.
  virtual void SetSelection(IDesigner* designer, TObject* designWindow, const TDesignerSelections& selection) = 0;
  virtual TComponent* CreateComponent(TClass componentClass, TComponent* root, Integer left, Integer top,
                                      Integer width, Integer height) = 0;
  virtual bool IsComponentHidden(TComponent* component) = 0;
};

// The entry object of the environment.
class IDesigners : public virtual IInterface {
 public:
  // The designer manager has a current designer.
  virtual bool IsDesignerActive() = 0;
  virtual IComponentDesigner* GetComponentDesigner() = 0;
};

// ---- The four services of the IDE-services object ------------------------------------------
class IModuleServices : public virtual IInterface {
 public:
  virtual TObject* FindModule(const String& name) = 0;
  virtual TObject* CreateTextModule(const String& name, const String& text) = 0;
  virtual Integer ModuleCount() = 0;
};
class IActionServices : public virtual IInterface {
 public:
  virtual bool OpenFile(const String& fileName) = 0;
  virtual bool CloseFile(const String& fileName) = 0;
  virtual bool SaveFile(const String& fileName) = 0;
};
class IEditorServices : public virtual IInterface {
 public:
  virtual TObject* TopView() = 0;
  virtual TObject* TopBuffer() = 0;
};
class IServices : public virtual IInterface {
 public:
  virtual String GetBaseRegistryKey() = 0;
  // Comma text of the property categories the user hid.
  virtual String GetHiddenPropertyCategories() = 0;
  virtual TObject* GetParentHandle() = 0;
};

// ---- Legacy tool services ------------------------------------------------------------------
// A plain reference-counted object: starts with count 1 and frees itself at 0.
class TInterface {
 public:
  TInterface() = default;
  virtual ~TInterface() = default;
  TInterface(const TInterface&) = delete;
  TInterface& operator=(const TInterface&) = delete;
  Integer AddRef() { return ++FRefCount; }
  Integer Release();
  Integer RefCount() const { return FRefCount; }
  virtual Integer GetVersion() { return 3; }

 private:
  Integer FRefCount = 1;
};

class TIToolServices : public TInterface {
 public:
  virtual bool CloseProject() = 0;
  virtual bool OpenProject(const String& projectName) = 0;
  virtual bool SaveProject() = 0;
  virtual bool CloseFile(const String& fileName) = 0;
  virtual bool SaveFile(const String& fileName) = 0;
  virtual bool OpenFile(const String& fileName) = 0;
  virtual bool ReloadFile(const String& fileName) = 0;
  virtual Integer ModalDialogBox(TObject* form) = 0;
  virtual String GetProjectName() = 0;
  virtual Integer GetUnitCount() = 0;
  virtual String GetUnitName(Integer index) = 0;
  virtual Integer GetFormCount() = 0;
  virtual String GetFormName(Integer index) = 0;
  virtual String GetCurrentFile() = 0;
  virtual bool IsFileOpen(const String& fileName) = 0;
  virtual Integer GetModuleCount() = 0;
  virtual String GetModuleName(Integer index) = 0;
  virtual TObject* GetMainMenu() = 0;
};

// Every operation answers neutrally: no file, module or menu service.
class TIToolServicesImpl : public TIToolServices {
 public:
  bool CloseProject() override { return false; }
  bool OpenProject(const String&) override { return false; }
  bool SaveProject() override { return false; }
  bool CloseFile(const String&) override { return false; }
  bool SaveFile(const String&) override { return false; }
  bool OpenFile(const String&) override { return false; }
  bool ReloadFile(const String&) override { return false; }
  Integer ModalDialogBox(TObject*) override { return 0; }
  String GetProjectName() override { return String(); }
  Integer GetUnitCount() override { return 0; }
  String GetUnitName(Integer) override { return String(); }
  Integer GetFormCount() override { return 0; }
  String GetFormName(Integer) override { return String(); }
  String GetCurrentFile() override { return String(); }
  bool IsFileOpen(const String&) override { return false; }
  Integer GetModuleCount() override { return 0; }
  String GetModuleName(Integer) override { return String(); }
  TObject* GetMainMenu() override { return nullptr; }
};

// ---- Process-wide references ---------------------------------------------------------------------
// Each is nullptr until the environment is created (start-up, when this
// process hosts registration).
IDesigners* Designers();
// The IDE-services object: ask it for IModuleServices, IActionServices,
// IEditorServices or IServices with dynamic_cast.
IInterface* IDEServices();
TIToolServices* ToolServices();

// Creates the environment objects (once) against manager.
void CreateDesignEnvironment(TDesignerManager* manager);

// Start-up wiring of registration: creates the registry and the designer
// manager, installs the registration hooks and the global-component lookup
// when this process is the registration host, creates the environment and
// registers the registry's own classes. Runs once; later calls do nothing.
void InitDesignEnvironment();

// Registers the classes of this folder for streaming (idempotent).
void RegisterRegistryClasses();

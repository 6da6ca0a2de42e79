// TzCustomFormDesigner, the form designer proper, and TzFormDesigner, which
// publishes its settings and events. While active the designer is the
// designed form's message hook: every mouse, keyboard, paint and drag
// message of the designed controls reaches it first.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "designer/BaseDesigner.h"
#include "designer/PasteInfo.h"
#include "designintf/DesignIntf.h"
#include "platform/ui/BasicAction.h"
#include "platform/ui/Forms.h"
#include "registry/DesignerManager.h"

class TzBoundCtrl;
class TDraggedControl;
class TTabOrderIcons;
class TDesignSurface;
class TPopupMenu;
class TMenuItem;
class TImageList;
class TBitmap;
class TStream;
class TMemoryStream;
class TStrings;
class TCustomFrame;
class TDataModuleContainer;
class TReader;
class TPasteInfo;
class TControlGroups;

// ---- Settings types --------------------------------------------------------------------------
enum TGuidelinesStyle {
  glLeft,
  glHCenter,
  glRight,
  glTop,
  glVCenter,
  glBottom,
  glMouse,
  glKeyboard,
  glMoving,
  glSizing,
  glStatic,
  glMultiple,
  glMultipleSel
};
using TGuidelinesStyles = TSet<TGuidelinesStyle>;
PTypeInfo TypeInfo_TGuidelinesStyle();
PTypeInfo TypeInfo_TGuidelinesStyles();
// 7039: every member but glKeyboard and glStatic.
inline const TGuidelinesStyles GuidelinesStyleDefault{glLeft,    glHCenter,  glRight,      glTop,
                                                      glVCenter, glBottom,   glMouse,      glMoving,
                                                      glSizing,  glMultiple, glMultipleSel};

enum TLocalMenuFilter { lmModule, lmComponent, lmDesigner };
using TLocalMenuFilters = TSet<TLocalMenuFilter>;
PTypeInfo TypeInfo_TLocalMenuFilter();
PTypeInfo TypeInfo_TLocalMenuFilters();

// ---- Event types (Accept-style results are preset by the designer) ----------------------------
using TValidateMethodEvent =
    TEvent<TObject*, const String&, PTypeInfo, bool&>;  // Sender, MethodName, TypeData, Accept
using TComponentEvent = TEvent<TObject*, TComponent*, bool&>;  // Sender, Component, Accept
using TRenameEvent =
    TEvent<TObject*, TComponent*, const String&, bool&>;  // Sender, Component, NewName, Accept
using TCreateIconEvent = TEvent<TObject*, TComponent*, bool&>;  // Sender, Component, AllowCreate
using TNotificationEvent =
    TEvent<TObject*, TPersistent*, TOperation>;  // Sender, Instance, Operation
using TGetComponentHintEvent =
    TEvent<TObject*, TComponent*, String&, bool&>;         // Sender, Component, Hint, ShowHint
using TShowMethodEvent = TEvent<TObject*, const String&>;  // Sender, Name
using TRenameMethodEvent =
    TEvent<TObject*, const String&, const String&>;  // Sender, CurName, NewName
using TCreateMethodEvent =
    TEvent<TObject*, const String&, PTypeInfo, TMethod&>;  // Sender, Name, TypeData, Method
using TGetScriptProcEvent =
    TEvent<TObject*, TPersistent*, PPropInfo, String&>;  // Sender, Instance, PropInfo, ProcName
using TSetScriptProcEvent =
    TEvent<TObject*, TPersistent*, const String&, PPropInfo>;  // Sender, Instance, Name, PropInfo
using TGetMethodNamesEvent =
    TEvent<TObject*, PTypeInfo, const TGetStrProc&>;                      // Sender, TypeData, Proc
using TCreateFrameEvent = TEvent<TObject*, TComponent*, TCustomFrame*&>;  // Sender, Root, Frame
using TCreateComponentEvent =
    TEvent<TObject*, TClass, TComponent*, TComponent*&>;  // Sender, AClass, AOwner, Instance
using TGetObjNameEvent = TEvent<TObject*, TPersistent*, String&>;   // Sender, Obj, ObjName
using TSetNameEvent = TEvent<TObject*, TComponent*, String&>;       // Sender, Component, Name
using THandleActionEvent = TEvent<TObject*, TBasicAction*, bool&>;  // Sender, Action, Handled
using TUndoRecEvent = TEvent<TObject*, TStream*>;                   // Sender, Stream
using TDrawControlEvent = TEvent<TObject*, TWinControl*, HDC>;      // Sender, Control, DC
PTypeInfo TypeInfo_TValidateMethodEvent();
PTypeInfo TypeInfo_TComponentEvent();
PTypeInfo TypeInfo_TRenameEvent();
PTypeInfo TypeInfo_TCreateIconEvent();
PTypeInfo TypeInfo_TNotificationEvent();
PTypeInfo TypeInfo_TGetComponentHintEvent();
PTypeInfo TypeInfo_TShowMethodEvent();
PTypeInfo TypeInfo_TRenameMethodEvent();
PTypeInfo TypeInfo_TCreateMethodEvent();
PTypeInfo TypeInfo_TGetScriptProcEvent();
PTypeInfo TypeInfo_TSetScriptProcEvent();
PTypeInfo TypeInfo_TGetMethodNamesEvent();
PTypeInfo TypeInfo_TCreateFrameEvent();
PTypeInfo TypeInfo_TCreateComponentEvent();
PTypeInfo TypeInfo_TGetObjNameEvent();
PTypeInfo TypeInfo_TSetNameEvent();
PTypeInfo TypeInfo_THandleActionEvent();
PTypeInfo TypeInfo_TUndoRecEvent();
PTypeInfo TypeInfo_TDrawControlEvent();

// The private message a designer posts to a control after its window moved
// or changed size (handles and the owner window follow afterwards).
constexpr Cardinal CM_DESIGNER_UPDATE = 0xC002;

// Codes of ExecuteLayoutCommand (the local menu's layout entries).
enum TLayoutCommand : Integer {
  lcAlignToGrid = 0,
  lcBringToFront,
  lcSendToBack,
  lcAlignDialog,
  lcSizeDialog,
  lcScaleDialog,
  lcTabOrderDialog,
  lcCreationOrderDialog,
  lcFlipAll,
  lcFlipSelected
};

class TzCustomFormDesigner : public TBaseDesigner,
                             public IDesignerHook,
                             public IDesigner,
                             public IDesignEditActions,
                             public IDesignerSelf,
                             public IPaletteNotify,
                             public IActionTarget {
  DECLARE_CLASS(TzCustomFormDesigner, TBaseDesigner)
 public:
  explicit TzCustomFormDesigner(TComponent* owner);
  ~TzCustomFormDesigner() override;

  // ---- Root, container and designed form
  // Reading: nil without root; the container when the root owns it, else the root.
  TComponent* Target() const;
  void SetTarget(TComponent* value);
  TComponent* Root() const { return FRoot; }
  TCustomForm* DesignedForm() const;
  // The form made for a non-form root (TOwnerDsnFrom or the data-module container).
  TCustomForm* OwnerForm() const { return FOwnerForm; }
  ICustomModule* CustomModule() const { return FCustomModule; }

  // ---- Active
  void SetActive(bool value) override;

  // ---- Settings
  Integer GridStepX() const { return FGridStepX; }
  void SetGridStepX(Integer v);
  Integer GridStepY() const { return FGridStepY; }
  void SetGridStepY(Integer v);
  bool SnapToGrid() const { return FSnapToGrid; }
  void SetSnapToGrid(bool v) { FSnapToGrid = v; }
  bool AllowComponents() const { return FAllowComponents; }
  void SetAllowComponents(bool v);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool v);
  bool DisplayGrid() const { return FDisplayGrid; }
  void SetDisplayGrid(bool v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool FlatIcons() const { return FFlatIcons; }
  void SetFlatIcons(bool v);
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* v);
  bool LockControls() const { return FLockControls; }
  void SetLockControls(bool v);
  bool AutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool v) { FAutoAlign = v; }
  bool CloseDisactive() const { return FCloseDisactive; }
  void SetCloseDisactive(bool v) { FCloseDisactive = v; }
  bool LockPublished() const { return FLockPublished; }
  void SetLockPublished(bool v) { FLockPublished = v; }
  TzBoundCtrl* SelMarker() const { return FSelMarker.get(); }
  void SetSelMarker(TzBoundCtrl* v);
  bool BDSStyle() const { return FBDSStyle; }
  void SetBDSStyle(bool v) { FBDSStyle = v; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v);
  Integer UndoLimit() const { return FUndoLimit; }
  void SetUndoLimit(Integer v);
  bool TextEditMode() const { return FTextEditMode; }
  void SetTextEditMode(bool v);
  bool DragParentLimit() const { return FDragParentLimit; }
  void SetDragParentLimit(bool v);
  bool StoreEvents() const { return FStoreEvents; }
  void SetStoreEvents(bool v) { FStoreEvents = v; }
  bool IgnoreReadErrors() const { return FIgnoreReadErrors; }
  void SetIgnoreReadErrors(bool v) { FIgnoreReadErrors = v; }
  TGuidelinesStyles GuidelinesStyle() const { return FGuidelinesStyle; }
  void SetGuidelinesStyle(TGuidelinesStyles v);
  TTabOrderIcons* TabOrderIcons() const { return FTabOrderIcons.get(); }
  void SetTabOrderIcons(TTabOrderIcons* v);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* v);
  TLocalMenuFilters PopupMenuFilter() const { return FPopupMenuFilter; }
  void SetPopupMenuFilter(TLocalMenuFilters v) { FPopupMenuFilter = v; }
  bool DisplayControlGrid() const { return FDisplayControlGrid; }
  void SetDisplayControlGrid(bool v);
  TDesignSurface* DesignSurface() const { return FDesignSurface; }
  void SetDesignSurface(TDesignSurface* v);
  bool IsModified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }

  // ---- Event-handler name store ("OnCreate=FormCreate", "Button1.OnClick=Button1Click")
  TStrings* EventStore() const { return FEventStore.get(); }
  void SetEventStore(const TStrings* lines);
  String GetScriptProcName(TPersistent* instance, PPropInfo propInfo);
  void SetScriptProcName(TPersistent* instance, PPropInfo propInfo, const String& name);
  // Opens the handler of an event: the stored handler name, or a new one made
  // from the object's name and the event's name without "On" ("Button1Click",
  // "FormCreate" for the root) and stored; then OnShowMethod. Returns the name.
  String OpenEventHandler(TPersistent* instance, PPropInfo propInfo);

  // ---- IDesignerHook (the platform's form hook)
  bool IsDesignMsg(TControl* sender, TMessage& message) override {
    return HandleDesignMessage(sender, message);
  }
  void PaintGrid() override { PaintDesignGrid(); }
  void PaintMenu() override {}
  String UniqueName(const String& baseName) override { return MakeUniqueName(baseName); }
  TComponent* GetRoot() override { return FRoot; }
  TCustomForm* GetForm() const override { return DesignedForm(); }
  void SetForm(TCustomForm* form) override { SetDesignedForm(form); }
  bool GetIsControl() const override { return FIsControl; }
  void SetIsControl(bool value) override { FIsControl = value; }
  // IDesignerNotify
  void Modified() override { NotifyModified(); }
  void Notification(TPersistent* instance, TOperation operation) override {
    NotifyChange(instance, operation);
  }
  void ValidateRename(TComponent* component, const String& curName, const String& newName) override;

  // The hook's operations under their designer names.
  virtual bool HandleDesignMessage(TControl* sender, TMessage& message);
  void NotifyChange(TPersistent* instance, TOperation operation);
  void SetDesignedForm(TWinControl* control);
  void PaintDesignGrid();
  void CheckRename(TComponent* component, const String& curName, const String& newName);

  // ---- IDesigner
  void ActivateDesigner() override;
  void NotifyModified() override;
  TMethod ResolveEventMethod(const String& name, PTypeInfo typeData) override;
  String MethodDisplayName(const TMethod& method) override;
  void ListCompatibleMethods(PTypeInfo typeData, const TGetStrProc& proc) override;
  String ApplicationFolder() override;
  String BaseRegistryKey() override { return String(); }
  void FillSelectionList(TDesignerSelections& list) override;
  bool HasPublishedMethod(const String& name) override;
  void ForwardMethodRename(const String& curName, const String& newName) override;
  void SelectSingle(TPersistent* instance) override { SelectSingle(instance, true); }
  void SelectSingle(TPersistent* instance, bool activatePage);
  void ReplaceSelection(const TDesignerSelections& list) override;
  void ForwardShowMethod(const String& name) override;
  void ListComponentNames(PTypeInfo typeData, const TGetStrProc& proc) override;
  TComponent* FindComponentByName(const String& name) override;
  String ObjectDisplayName(TPersistent* instance) override;
  bool IsInheritedMethod(const TMethod& method) override;
  TComponent* InsertNewComponent(TClass componentClass, TWinControl* parent, Integer left,
                                 Integer top, Integer width, Integer height) override;
  TComponent* InsertArmedComponent(TWinControl* parent, const TRect& rect) override;
  bool IsRootField(TComponent* component) override;
  bool HasNoDesignPresence(TComponent* component) override;
  bool IsDesignerReadOnly() override { return FReadOnly; }
  void RunDefaultEdit(TComponent* component) override;
  void CopySelected() override;
  void CutSelected() override;
  bool ClipboardHasComponents() override;
  void PasteComponents() override;
  void DeleteSelected() override;
  void EmptySelection() override;
  String RootClassName() override;
  String MakeUniqueName(const String& baseName) override;
  TComponent* GetRootComponent() override { return FRoot; }
  TShiftState CurrentShiftState() override;

  // ---- IDesignEditActions
  bool ExecuteEditAction(Integer action) override;
  TEditState QueryEditState() override;

  // ---- IDesignerSelf
  TObject* DesignerObject() override { return this; }

  // ---- IPaletteNotify
  void ArmedClassChanged() override {}
  void RegistryChanged() override;

  // ---- IActionTarget: the platform's action routing
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateAction(TBasicAction* action) override;

  // ---- Selection (the primary entry first; icons stand for their components)
  const std::vector<TComponent*>& Selection() const { return FSelection; }
  const std::vector<TPersistent*>& SecondarySelection() const { return FSecondarySelection; }
  void SelectAllComponents();

  // ---- Undo snapshots (index 0 is the newest)
  Integer UndoCount() const { return static_cast<Integer>(FUndoList.size()); }
  Integer UndoPosition() const { return FUndoPosition; }
  TMemoryStream* UndoSnapshot(Integer index) const {
    return FUndoList.at(static_cast<std::size_t>(index)).get();
  }
  bool CanUndo() const;
  bool CanRedo() const;
  void PushUndoSnapshot();
  virtual void Undo();
  virtual void Redo();
  // Counts every recorded change; hosts compare it to notice new ones.
  Int64 ChangeCount() const { return FChangeCount; }

  // ---- Clipboard
  // The designer's own clipboard format ("Tessaro Components").
  static Cardinal ComponentsClipboardFormat();
  // Pastes form-file text ("object Button1: TButton ... end", one or more
  // objects); raises EParserError or EReadError for text that is not a
  // form fragment, and then adds nothing.
  void PasteFormText(const String& text);
  const TPasteInfo& PasteInfo() const { return *FPasteInfo; }

  // ---- Local menu, layout commands, drags
  void ShowLocalMenu(Integer x, Integer y);
  TPopupMenu* InternalMenu() const { return FInternalMenu; }
  TComponent* MenuComponent() const { return FMenuComponent; }
  virtual void ExecuteLayoutCommand(Integer code);
  virtual void CancelDrag();
  bool Dragging() const { return FDragging; }
  virtual void UpdateMarkers();
  virtual void ShowTabOrderBadges();
  virtual void StartTextEdit() {}

  // ---- Layout commands (LayoutCommands.cpp); each ends with one NotifyModified
  void AlignToGrid();
  void BringSelectionToFront();
  void SendSelectionToBack();
  // Modes 0 no change, 1 left/top sides, 2 centres, 3 right sides/bottoms,
  // 4 space equally, 5 centre in the parent.
  void AlignSelection(Integer horzMode, Integer vertMode);
  // Modes 0 no change, 1 shrink to smallest, 2 grow to largest, 3 the value.
  void SizeSelection(Integer widthMode, Integer heightMode, Integer heightValue,
                     Integer widthValue);
  // Scales the design by percent / 100 when 40 <= percent <= 400.
  void ScaleDesign(Integer percent);
  void FlipSelectionChildren(bool all);
  void GroupSelection();
  void UngroupSelection();
  TControlGroups* ControlGroups() const { return FControlGroups.get(); }
  // The controls the tab order dialog lists, in tab order, and their parent.
  std::vector<TWinControl*> TabOrderDialogControls() const;
  // Gives each control its index as tab order.
  void ApplyTabOrder(const std::vector<TWinControl*>& controls);
  // The components the creation order dialog lists, in ownership order.
  std::vector<TComponent*> CreationOrderComponents() const;
  void ApplyCreationOrder(const std::vector<TComponent*>& components);
  // A press on a designed object while badges show: the container's child
  // holding it takes the next number; false when the press is not theirs
  // (the badges are hidden then).
  bool OfferPressToBadges(TControl* pressed);
  // Sets the tab order of a badge's control to the next number.
  void NumberBadgeControl(TWinControl* control);

  // ---- Locking predicates
  virtual bool IsComponentLocked(TComponent* component);
  virtual bool QueryComponentLocked(TComponent* component);
  virtual bool CanInsertComponent(TComponent* component);
  virtual bool CanDeleteComponent(TComponent* component);
  virtual bool CanSelectComponent(TComponent* component);
  virtual bool CanChangeSize(TComponent* component);
  virtual bool CanMoveComponent(TComponent* component);
  virtual bool CanRenameComponent(TComponent* component, const String& newName);

  // Links the removal watch of the root's components again (after the
  // designer itself was taken out of the root's components for a moment).
  void RestoreWatches();

  // ---- Component icons
  // The icon that stands for a non-visual component, or nullptr.
  virtual TControl* FindIcon(TComponent* component) const;
  // The component an icon stands for (the entry itself for anything else).
  virtual TComponent* IconComponent(TComponent* entry) const;
  void Notification(TComponent* component, TOperation operation) override;

  // ---- Events
  TValidateMethodEvent OnValidateMethod;
  TComponentEvent OnCanInsert;
  TComponentEvent OnCanDelete;
  TComponentEvent OnCanSelect;
  TComponentEvent OnCanMove;
  TComponentEvent OnCanResize;
  TRenameEvent OnCanRename;
  TCreateIconEvent OnCreateIcon;
  TNotificationEvent OnNotification;
  TGetComponentHintEvent OnGetComponentHint;
  TNotifyEvent OnFormClosed;
  TShowMethodEvent OnShowMethod;
  TRenameMethodEvent OnRenameMethod;
  TCreateMethodEvent OnCreateMethod;
  TGetScriptProcEvent OnGetScriptProc;
  TSetScriptProcEvent OnSetScriptProc;
  TGetMethodNamesEvent OnGetMethodNames;
  TCreateFrameEvent OnCreateFrame;
  TCreateComponentEvent OnCreateComponent;
  TComponentEvent OnGetComponentLocked;
  TComponentEvent OnCanEdit;
  TGetObjNameEvent OnGetObjectName;
  TSetNameEvent OnSetNewName;
  THandleActionEvent OnExecuteAction;
  THandleActionEvent OnUpdateAction;
  TUndoRecEvent OnPushUndo;
  TUndoRecEvent OnPopUndo;
  TDrawControlEvent OnDrawControl;

 protected:
  // ---- Virtual operations of the form designer
  virtual bool PaintDesignControl(TControl* sender, TMessage& message);
  void PaintOverDesignControl(TControl* sender, HDC dc);
  virtual void SelectionChanged();
  virtual void ReaderSetName(TReader& reader, TComponent* component, String& name);
  void ShowPendingHint() override;
  void DesignMouseDown(TControl* sender, TMouseButton button, TShiftState shift, Integer x,
                       Integer y) override;
  void DesignMouseMove(TControl* sender, TShiftState shift, Integer x, Integer y) override;
  void DesignKeyDown(TControl* sender, Word& key, TShiftState shift) override;
  void DesignKeyPress(TControl* sender, WideChar& key) override;
  void DesignMouseUp(TControl* sender, TMouseButton button, TShiftState shift, Integer x,
                     Integer y) override;
  void DesignKeyUp(TControl* sender, Word& key, TShiftState shift) override;

 public:
  // ---- Selection and dragging (Selection.cpp, DragMachine.cpp)
  enum TDesignDragMode { ddNone, ddRubberBand, ddMoving, ddSizing, ddInserting };
  TDesignDragMode DragMode() const { return FDragMode; }
  // Left/top: where the drag started; right/bottom: the current point
  // (design-container coordinates).
  TRect DragRect() const { return FDragRect; }
  // The object a click at a design-container point selects: a grab handle,
  // the deepest designed control or icon there, the container, or nullptr.
  TControl* HitTest(TPoint containerPoint);
  // Corner marks of the current multiple selection (screen points).
  const std::vector<TPoint>& CornerMarks() const { return FCornerMarks; }

 protected:
  // Members of the control groups (layout commands) of a control.
  virtual void ControlGroupOf(TControl* control, std::vector<TControl*>& members);
  virtual bool TabOrderBadgesShown() const;
  virtual void HideTabOrderBadges();
  // Guideline snapping of a moving or sizing drag: the offset to subtract
  // on each axis and whether a guideline was found there.
  virtual void GuidelineOffset(const TRect& dragRect, Integer& dx, Integer& dy, bool& guidedX,
                               bool& guidedY) {}

  void ExpandGroups();
  void ActivatePageOf(TControl* control);
  bool NeighbourSelect(Word key);
  void SelectNextComponent();
  void SelectParentOfPrimary();
  TControl* PrimaryControl() const;
  TPoint ContainerToParent(TPoint p) const;
  void BeginDrag(TDesignDragMode mode, TPoint p);
  void EndDrag();
  // Repaints a control sized live and the part of its parent it covered:
  // the window system leaves pixels of the earlier sizes under a native
  // control that does not paint every pixel itself.
  void RepaintSizedControl(TControl* control);
  void DrawFeedback();
  TRect SizingRect() const;
  void ApplyKeyboardMove(Word key, TShiftState shift);
  void ChangeBounds(const std::vector<TControl*>& controls, Integer dx, Integer dy, Integer dw,
                    Integer dh);
  void InvalidateCornerMarks(const std::vector<TPoint>& marks);
  std::vector<TPoint> ComputeCornerMarks() const;
  // Erases the marks drawn and draws those due now (after a setting changed).
  void RefreshCornerMarks();
  void PaintCornerMarks(TWinControl* control, HDC dc);
  // The icon a component caption stands for (nullptr for any other control)
  // and the caption shown under an icon.
  TControl* CaptionIcon(TControl* control) const;
  TControl* IconCaption(TControl* icon) const;

  TDesignDragMode FDragMode = ddNone;
  TRect FDragRect;
  Integer FDragHandle = 0;
  bool FProportional = false;
  bool FFeedbackShown = false;
  TRect FStartBounds;
  std::vector<TDraggedControl*> FDragImages;
  std::vector<TPoint> FCornerMarks;

  // ---- Icons (created and placed by the icon code)
  virtual void CreateComponentIcons();
  virtual void CreateComponentIcon(TComponent* component);
  virtual void FreeComponentIcons();
  virtual void FreeComponentIcon(TComponent* component);
  virtual void PlaceIconsFromDesignInfo();
  // Icons and captions that are children of the design container come to
  // the front in child order, so they stay above controls.
  void BringIconsToFront();
  // Drops from a palette insert the armed class.
  bool DesignDragOver(TControl* sender, TObject* source, Integer x, Integer y,
                      TDragState state) override;
  void DesignDragDrop(TControl* sender, TObject* source, Integer x, Integer y) override;
  // The hint while dragging: "left, top" of the moved selection or
  // "width, height" of the sized control; "" shows none.
  virtual String DragHintText();
  // ---- Guidelines and in-place editing
  virtual void RefreshStaticGuidelines() {}
  virtual void RemoveGuidelines() {}
  virtual void CloseInplaceEditor(bool apply) {}
  virtual bool InplaceEditorOpen() const { return false; }
  virtual void ClearControlGroups();
  virtual void RemoveFromControlGroups(TPersistent* instance);

  // The control (or icon) of the design that the sender stands for.
  TControl* DesignObjectOf(TControl* sender) const;
  // The component the menu acts on: the single selected one, else the
  // single secondary one, else the root.
  TComponent* LocalMenuComponent();
  bool IsDataModuleRoot() const;
  bool InDesign(const TControl* control) const;
  void SetRoot(TComponent* root);
  void SetContainer(TWinControl* container);

  // Selection state.
  std::vector<TComponent*> FSelection;
  std::vector<TPersistent*> FSecondarySelection;
  bool FDragging = false;
  Integer FIconUpdate = 0;

 private:
  void Activate();
  void Deactivate();
  void ReshowDesignedForm();
  void CheckNotActive() const;
  void DropFromSelection(TPersistent* instance);
  void RootPartGone(TComponent* component);
  void WatchComponent(TComponent* component);
  void RebuildGridBitmap();
  void DesignedFormPrivateUpdate(TControl* sender);
  void LocalMenuClick(TObject* sender);
  void VerbClick(TObject* sender);
  void ModuleVerbClick(TObject* sender);
  void OwnerFormResized();
  TComponent* ResolveOwner(const String& name, String& member);
  void ListMethodsOf(TComponent* root, const String& prefix, PTypeInfo typeData,
                     const TGetStrProc& proc);
  bool MethodFits(const TMethodEntry* entry, PTypeInfo typeData);

  TComponent* FRoot = nullptr;
  TCustomForm* FOwnerForm = nullptr;
  // The form whose designer hook this designer is while active.
  TCustomForm* FHookedForm = nullptr;
  ICustomModule* FCustomModule = nullptr;
  bool FIsControl = false;
  bool FShownByDesigner = false;
  // Set while a removal notice of the root or of the hooked form is
  // handled: what is being freed must not be touched any more.
  bool FRootGone = false;
  bool FFormGone = false;
  bool FModified = false;

  Integer FGridStepX = 4;
  Integer FGridStepY = 4;
  bool FSnapToGrid = true;
  bool FAllowComponents = true;
  bool FShowCaptions = false;
  bool FDisplayGrid = true;
  bool FMultiSelect = true;
  bool FFlatIcons = true;
  std::unique_ptr<TFont> FCaptionFont;
  bool FLockControls = false;
  bool FAutoAlign = true;
  bool FCloseDisactive = false;
  bool FLockPublished = false;
  std::unique_ptr<TzBoundCtrl> FSelMarker;
  bool FBDSStyle = true;
  bool FReadOnly = false;
  Integer FUndoLimit = 16;
  bool FTextEditMode = false;
  bool FDragParentLimit = true;
  bool FStoreEvents = true;
  bool FIgnoreReadErrors = false;
  TGuidelinesStyles FGuidelinesStyle = GuidelinesStyleDefault;
  std::unique_ptr<TTabOrderIcons> FTabOrderIcons;
  TPopupMenu* FPopupMenu = nullptr;
  TLocalMenuFilters FPopupMenuFilter{lmModule, lmComponent, lmDesigner};
  bool FDisplayControlGrid = false;
  TDesignSurface* FDesignSurface = nullptr;

  TPopupMenu* FInternalMenu = nullptr;
  TImageList* FMenuImages = nullptr;
  TComponent* FMenuComponent = nullptr;
  std::shared_ptr<IComponentEditor> FMenuEditor;
  std::unique_ptr<TStrings> FEventStore;
  std::unique_ptr<TBitmap> FGridBitmap;
  std::unique_ptr<TControlGroups> FControlGroups;
  // New bounds in one batch of window placements, each parent realigned once.
  void SetBoundsBatched(const std::vector<std::pair<TControl*, TRect>>& places);
  // The same for the selection, then its marks, handles and guidelines
  // follow and one NotifyModified records the step.
  void PlaceSelection(const std::vector<std::pair<TControl*, TRect>>& places);
  std::vector<TControl*> SelectedControls() const;

  // Undo snapshots, index 0 the newest.
  std::vector<std::unique_ptr<TMemoryStream>> FUndoList;
  Integer FUndoPosition = 0;
  bool FRestoring = false;
  Int64 FChangeCount = 0;
  std::unique_ptr<TPasteInfo> FPasteInfo;
  void RestoreSnapshot(TMemoryStream& snapshot);
  void ResetRootProperties(TPersistent* instance);
  void PasteBlock(TMemoryStream& block);

  // Components of the root watched for their removal, and removals that
  // were already announced through that watch.
  std::unordered_set<TComponent*> FWatched;
  std::unordered_set<const void*> FAnnouncedRemovals;
};

// Publishes the designer's settings and events.
class TzFormDesigner : public TzCustomFormDesigner {
  DECLARE_CLASS(TzFormDesigner, TzCustomFormDesigner)
 public:
  explicit TzFormDesigner(TComponent* owner) : TzCustomFormDesigner(owner) {}
};

void RegisterFormDesignerClasses();

/*
 * Registers type records for the designer's enums, sets and event signatures, publishes the form
 * designer's properties and events, and implements the core designer component. It chooses the
 * root and container, activates and deactivates, tracks free notifications, keeps undo snapshots,
 * handles settings, lock predicates, edit actions, selection and hover hints. Activate designs a
 * form directly, or puts a frame, control or data module inside a host form that Deactivate later
 * frees. The root's components are watched in FWatched, and FAnnouncedRemovals makes each removal
 * reach NotifyChange once. NotifyModified pushes a streamed snapshot of the root onto the undo
 * list.
 */
#include "designer/FormDesigner.h"

#include <algorithm>

#include "designer/BoundCtrl.h"
#include "designer/ControlGroups.h"
#include "designer/DesignSurface.h"
#include "designer/OwnerDsnForm.h"
#include "designer/TabOrderIcons.h"
#include "formfiles/FormFiles.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdActns.h"
#include "platform/ui/WinApi.h"
#include "registry/PackageMng.h"

// ---- Type records -----------------------------------------------------------------------

DEFINE_TYPEINFO(TypeInfo_TGuidelinesStyle,
                MakeEnumType("TGuidelinesStyle",
                             {"glLeft", "glHCenter", "glRight", "glTop", "glVCenter", "glBottom",
                              "glMouse", "glKeyboard", "glMoving", "glSizing", "glStatic",
                              "glMultiple", "glMultipleSel"}))
DEFINE_TYPEINFO(TypeInfo_TGuidelinesStyles,
                MakeSetType("TGuidelinesStyles", TypeInfo_TGuidelinesStyle))
DEFINE_TYPEINFO(TypeInfo_TLocalMenuFilter,
                MakeEnumType("TLocalMenuFilter", {"lmModule", "lmComponent", "lmDesigner"}))
DEFINE_TYPEINFO(TypeInfo_TLocalMenuFilters,
                MakeSetType("TLocalMenuFilters", TypeInfo_TLocalMenuFilter))

namespace {
// Builds a parameter record with the flags first; pfConst and pfVar mark const and var parameters,
// and the flags default to none.
TParamInfo P(const char* name, const char* type, std::uint8_t flags = 0) {
  return TParamInfo{flags, name, type};
}
}  // namespace

DEFINE_TYPEINFO(TypeInfo_TValidateMethodEvent,
                MakeMethodType("TValidateMethodEvent",
                               {P("Sender", "TObject"), P("MethodName", "string", pfConst),
                                P("TypeData", "PTypeData"), P("Accept", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TComponentEvent,
                MakeMethodType("TComponentEvent",
                               {P("Sender", "TObject"), P("Component", "TComponent"),
                                P("Accept", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TRenameEvent,
                MakeMethodType("TRenameEvent",
                               {P("Sender", "TObject"), P("Component", "TComponent"),
                                P("NewName", "string", pfConst), P("Accept", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TCreateIconEvent,
                MakeMethodType("TCreateIconEvent",
                               {P("Sender", "TObject"), P("Component", "TComponent"),
                                P("AllowCreate", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TNotificationEvent,
                MakeMethodType("TNotificationEvent",
                               {P("Sender", "TObject"), P("Instance", "TPersistent"),
                                P("Operation", "TOperation")}))
DEFINE_TYPEINFO(TypeInfo_TGetComponentHintEvent,
                MakeMethodType("TGetComponentHintEvent",
                               {P("Sender", "TObject"), P("Component", "TComponent"),
                                P("Hint", "string", pfVar), P("ShowHint", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TShowMethodEvent,
                MakeMethodType("TShowMethodEvent",
                               {P("Sender", "TObject"), P("Name", "string", pfConst)}))
DEFINE_TYPEINFO(TypeInfo_TRenameMethodEvent,
                MakeMethodType("TRenameMethodEvent",
                               {P("Sender", "TObject"), P("CurName", "string", pfConst),
                                P("NewName", "string", pfConst)}))
DEFINE_TYPEINFO(TypeInfo_TCreateMethodEvent,
                MakeMethodType("TCreateMethodEvent",
                               {P("Sender", "TObject"), P("Name", "string", pfConst),
                                P("TypeData", "PTypeData"), P("Method", "TMethod", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TGetScriptProcEvent,
                MakeMethodType("TGetScriptProcEvent",
                               {P("Sender", "TObject"), P("Instance", "TPersistent"),
                                P("PropInfo", "PPropInfo"), P("ProcName", "string", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TSetScriptProcEvent,
                MakeMethodType("TSetScriptProcEvent",
                               {P("Sender", "TObject"), P("Instance", "TPersistent"),
                                P("Name", "string", pfConst), P("PropInfo", "PPropInfo")}))
DEFINE_TYPEINFO(TypeInfo_TGetMethodNamesEvent,
                MakeMethodType("TGetMethodNamesEvent",
                               {P("Sender", "TObject"), P("TypeData", "PTypeData"),
                                P("Proc", "TGetStrProc")}))
DEFINE_TYPEINFO(TypeInfo_TCreateFrameEvent,
                MakeMethodType("TCreateFrameEvent",
                               {P("Sender", "TObject"), P("Root", "TComponent"),
                                P("Frame", "TCustomFrame", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TCreateComponentEvent,
                MakeMethodType("TCreateComponentEvent",
                               {P("Sender", "TObject"), P("AClass", "TComponentClass"),
                                P("AOwner", "TComponent"), P("Instance", "TComponent", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TGetObjNameEvent,
                MakeMethodType("TGetObjNameEvent", {P("Sender", "TObject"), P("Obj", "TPersistent"),
                                                    P("ObjName", "string", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TSetNameEvent,
                MakeMethodType("TSetNameEvent",
                               {P("Sender", "TObject"), P("Component", "TComponent"),
                                P("Name", "string", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_THandleActionEvent,
                MakeMethodType("THandleActionEvent",
                               {P("Sender", "TObject"), P("Action", "TBasicAction"),
                                P("Handled", "Boolean", pfVar)}))
DEFINE_TYPEINFO(TypeInfo_TUndoRecEvent,
                MakeMethodType("TUndoRecEvent", {P("Sender", "TObject"), P("Stream", "TStream")}))
DEFINE_TYPEINFO(TypeInfo_TDrawControlEvent,
                MakeMethodType("TDrawControlEvent", {P("Sender", "TObject"),
                                                     P("Control", "TWinControl"), P("DC", "HDC")}))

// ---- Class records -----------------------------------------------------------------------

IMPLEMENT_CLASS(TzCustomFormDesigner) {}

// Registers an event field as a property, using the same member as both getter and setter, with
// the property name taken from the token.
#define DSN_EVENT(Name, Type) b.Prop<&TzFormDesigner::Name, &TzFormDesigner::Name>(#Name, Type)

// Each Default call gives the declared default of that published property; these defaults must
// stay in step with the field initializers.
IMPLEMENT_CLASS(TzFormDesigner) {
  using D = TzFormDesigner;
  b.Prop<&D::Target, &D::SetTarget>("Target", ClassTypeInfo<TComponent>);
  b.Prop<&D::GridStepX, &D::SetGridStepX>("GridStepX", TypeInfo_Integer).Default(4);
  b.Prop<&D::GridStepY, &D::SetGridStepY>("GridStepY", TypeInfo_Integer).Default(4);
  b.Prop<&D::SnapToGrid, &D::SetSnapToGrid>("SnapToGrid", TypeInfo_Boolean).Default(true);
  b.Prop<&D::AllowComponents, &D::SetAllowComponents>("AllowComponents", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&D::ShowCaptions, &D::SetShowCaptions>("ShowCaptions", TypeInfo_Boolean).Default(false);
  b.Prop<&D::DisplayGrid, &D::SetDisplayGrid>("DisplayGrid", TypeInfo_Boolean).Default(true);
  b.Prop<&D::MultiSelect, &D::SetMultiSelect>("MultiSelect", TypeInfo_Boolean).Default(true);
  b.Prop<&D::FlatIcons, &D::SetFlatIcons>("FlatIcons", TypeInfo_Boolean).Default(true);
  b.Prop<&D::CaptionFont, &D::SetCaptionFont>("CaptionFont", ClassTypeInfo<TFont>);
  b.Prop<&D::LockControls, &D::SetLockControls>("LockControls", TypeInfo_Boolean).Default(false);
  b.Prop<&D::AutoAlign, &D::SetAutoAlign>("AutoAlign", TypeInfo_Boolean).Default(true);
  b.Prop<&D::CloseDisactive, &D::SetCloseDisactive>("CloseDisactive", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&D::LockPublished, &D::SetLockPublished>("LockPublished", TypeInfo_Boolean).Default(false);
  b.Prop<&D::SelMarker, &D::SetSelMarker>("SelMarker", ClassTypeInfo<TzBoundCtrl>);
  b.Prop<&D::BDSStyle, &D::SetBDSStyle>("BDSStyle", TypeInfo_Boolean).Default(true);
  b.Prop<&D::ReadOnly, &D::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&D::UndoLimit, &D::SetUndoLimit>("UndoLimit", TypeInfo_Integer).Default(16);
  b.Prop<&D::TextEditMode, &D::SetTextEditMode>("TextEditMode", TypeInfo_Boolean).Default(false);
  b.Prop<&D::DragParentLimit, &D::SetDragParentLimit>("DragParentLimit", TypeInfo_Boolean)
      .Default(true);
  b.Prop<&D::StoreEvents, &D::SetStoreEvents>("StoreEvents", TypeInfo_Boolean).Default(true);
  b.Prop<&D::IgnoreReadErrors, &D::SetIgnoreReadErrors>("IgnoreReadErrors", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&D::GuidelinesStyle, &D::SetGuidelinesStyle>("GuidelinesStyle", TypeInfo_TGuidelinesStyles)
      .Default(GuidelinesStyleDefault);
  b.Prop<&D::TabOrderIcons, &D::SetTabOrderIcons>("TabOrderIcons", ClassTypeInfo<TTabOrderIcons>);
  b.Prop<&D::PopupMenu, &D::SetPopupMenu>("PopupMenu", ClassTypeInfo<TPopupMenu>);
  b.Prop<&D::PopupMenuFilter, &D::SetPopupMenuFilter>("PopupMenuFilter", TypeInfo_TLocalMenuFilters)
      .Default(TLocalMenuFilters{lmModule, lmComponent, lmDesigner});
  b.Prop<&D::DisplayControlGrid, &D::SetDisplayControlGrid>("DisplayControlGrid", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&D::DesignSurface, &D::SetDesignSurface>("DesignSurface", ClassTypeInfo<TDesignSurface>);

  // Standard events use their field as both getter and setter, like the DSN_EVENT entries below.
  b.Prop<&D::OnActiveChanged, &D::OnActiveChanged>("OnActiveChanged", TypeInfo_TNotifyEvent);
  b.Prop<&D::OnKeyDown, &D::OnKeyDown>("OnKeyDown", TypeInfo_TKeyEvent);
  b.Prop<&D::OnKeyUp, &D::OnKeyUp>("OnKeyUp", TypeInfo_TKeyEvent);
  b.Prop<&D::OnKeyPress, &D::OnKeyPress>("OnKeyPress", TypeInfo_TKeyPressEvent);
  b.Prop<&D::OnMouseDown, &D::OnMouseDown>("OnMouseDown", TypeInfo_TMouseEvent);
  b.Prop<&D::OnMouseMove, &D::OnMouseMove>("OnMouseMove", TypeInfo_TMouseMoveEvent);
  b.Prop<&D::OnMouseUp, &D::OnMouseUp>("OnMouseUp", TypeInfo_TMouseEvent);
  b.Prop<&D::OnDragDrop, &D::OnDragDrop>("OnDragDrop", TypeInfo_TDragDropEvent);
  b.Prop<&D::OnDragOver, &D::OnDragOver>("OnDragOver", TypeInfo_TDragOverEvent);
  b.Prop<&D::OnHandleControlMessage, &D::OnHandleControlMessage>("OnHandleControlMessage",
                                                                 TypeInfo_THandleControlMessage);
  DSN_EVENT(OnValidateMethod, TypeInfo_TValidateMethodEvent);
  DSN_EVENT(OnCanInsert, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanDelete, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanSelect, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanMove, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanResize, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanRename, TypeInfo_TRenameEvent);
  DSN_EVENT(OnCreateIcon, TypeInfo_TCreateIconEvent);
  DSN_EVENT(OnNotification, TypeInfo_TNotificationEvent);
  DSN_EVENT(OnGetComponentHint, TypeInfo_TGetComponentHintEvent);
  DSN_EVENT(OnFormClosed, TypeInfo_TNotifyEvent);
  DSN_EVENT(OnShowMethod, TypeInfo_TShowMethodEvent);
  DSN_EVENT(OnRenameMethod, TypeInfo_TRenameMethodEvent);
  DSN_EVENT(OnCreateMethod, TypeInfo_TCreateMethodEvent);
  DSN_EVENT(OnGetScriptProc, TypeInfo_TGetScriptProcEvent);
  DSN_EVENT(OnSetScriptProc, TypeInfo_TSetScriptProcEvent);
  DSN_EVENT(OnGetMethodNames, TypeInfo_TGetMethodNamesEvent);
  DSN_EVENT(OnCreateFrame, TypeInfo_TCreateFrameEvent);
  DSN_EVENT(OnCreateComponent, TypeInfo_TCreateComponentEvent);
  DSN_EVENT(OnGetComponentLocked, TypeInfo_TComponentEvent);
  DSN_EVENT(OnCanEdit, TypeInfo_TComponentEvent);
  DSN_EVENT(OnGetObjectName, TypeInfo_TGetObjNameEvent);
  DSN_EVENT(OnSetNewName, TypeInfo_TSetNameEvent);
  DSN_EVENT(OnExecuteAction, TypeInfo_THandleActionEvent);
  DSN_EVENT(OnUpdateAction, TypeInfo_THandleActionEvent);
  DSN_EVENT(OnPushUndo, TypeInfo_TUndoRecEvent);
  DSN_EVENT(OnPopUndo, TypeInfo_TUndoRecEvent);
  DSN_EVENT(OnDrawControl, TypeInfo_TDrawControlEvent);
}

#undef DSN_EVENT

void RegisterFormDesignerClasses() {
  // The static flag makes only the first call register anything, so callers may invoke this
  // freely.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDesignerClasses();
  RegisterClasses({TzFormDesigner::StaticClass(), TzBoundCtrl::StaticClass(),
                   TTabOrderIcons::StaticClass(), TDesignSurface::StaticClass()});
}

namespace {

const char* const kActiveDesignerError = "Can not change property on an active designer";

// The designer is added to and removed from the manager through this same IPaletteNotify cast, so
// RemoveListener receives the same pointer that AddListener stored.
IInterface* AsListener(TzCustomFormDesigner* d) {
  return static_cast<IPaletteNotify*>(d);
}

// Puts a control and, recursively, its child controls into the designing state.
void SetControlsDesigning(TControl* control, bool value) {
  // Recurses through Controls of every windowed control, so the whole subtree below the given
  // control changes state.
  control->SetDesigning(value, false);
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (Integer i = 0; i < w->ControlCount(); ++i) SetControlsDesigning(w->Controls(i), value);
}

void InvalidateAll(TControl* control) {
  // Repaints the control and every descendant, which is needed after changes that affect how every
  // control is drawn on the surface.
  control->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (Integer i = 0; i < w->ControlCount(); ++i) InvalidateAll(w->Controls(i));
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

TzCustomFormDesigner::TzCustomFormDesigner(TComponent* owner)
    : TBaseDesigner(owner),
      FCaptionFont(std::make_unique<TFont>()),
      FSelMarker(std::make_unique<TzBoundCtrl>(this)),
      FTabOrderIcons(std::make_unique<TTabOrderIcons>(this)),
      FEventStore(std::make_unique<TStringList>()),
      FControlGroups(std::make_unique<TControlGroups>(this)),
      FPasteInfo(std::make_unique<TPasteInfo>()) {
  // A caption font change frees and recreates all component icons so they are rebuilt with the new
  // font; the comma operator runs the two calls in order.
  FCaptionFont->OnChangeProc = [this] { FreeComponentIcons(), CreateComponentIcons(); };
  // Any marker change, whatever its flag, redraws the selection markers and the corner marks.
  FSelMarker->OnChanged = [this](bool) {
    UpdateMarkers();
    RefreshCornerMarks();
  };
  // The image list and the internal menu are owned by the designer as components and are freed
  // with it, not through smart pointers.
  FMenuImages = new TImageList(this);
  FMenuImages->GetResource("MENUIMAGES", 16, clSilver);
  FInternalMenu = new TPopupMenu(this);
  FInternalMenu->SetImages(FMenuImages);
  // The owner is the root; a form owner is also the design container.
  if (owner) {
    // SetRoot skips the free-notification link when the root is the owner.
    SetRoot(owner);
    if (auto* form = dynamic_cast<TCustomForm*>(owner)) SetContainer(form);
  }
}

TzCustomFormDesigner::~TzCustomFormDesigner() {
  // Marks the designer as being destroyed before teardown starts.
  Destroying();
  // Unregistering first stops the manager from calling back into a designer that is being torn
  // down.
  DesignerManager()->RemoveListener(AsListener(this));
  if (FActive) {
    // A designer owned by its root goes with it: the root is half freed then.
    FRootGone = FRoot && FRoot->IsDestroying();
    // FFormGone tells Deactivate not to touch a hooked form that is already being freed.
    FFormGone = FHookedForm && FHookedForm->IsDestroying();
    try {
      SetActive(false);
    } catch (...) {
      // A destructor never raises; the designer is gone either way.
    }
  }
  // Drops every remaining free-notification link so no freed component calls back into the
  // destroyed designer.
  for (TComponent* c : FWatched) c->RemoveFreeNotification(this);
  FWatched.clear();
  SetRoot(nullptr);
  SetDesignSurface(nullptr);
  SetPopupMenu(nullptr);
}

// ---- Root, container and designed form ---------------------------------------------------------

void TzCustomFormDesigner::CheckNotActive() const {
  // While loading, properties may change even on an active designer, because streaming sets them
  // before activation takes effect.
  if (FActive && !IsLoading()) throw Exception(kActiveDesignerError);
}

void TzCustomFormDesigner::SetRoot(TComponent* root) {
  // Moves the free-notification link from the old root to the new one. The owner is skipped
  // because it frees the designer together with itself.
  if (root == FRoot) return;
  if (FRoot && FRoot != Owner()) FRoot->RemoveFreeNotification(this);
  FRoot = root;
  if (FRoot && FRoot != Owner()) FRoot->FreeNotification(this);
}

void TzCustomFormDesigner::SetContainer(TWinControl* container) {
  SetDesignContainer(container);
}

TComponent* TzCustomFormDesigner::Target() const {
  // Gives the container when the root owns it, otherwise the root. Example: root form F designed
  // through its own Panel1 gives Panel1; when the container is F itself, F's owner is not F, so F
  // is returned.
  if (!FRoot || !FDesignContainer) return nullptr;
  return FDesignContainer->Owner() == FRoot ? FDesignContainer : FRoot;
}

void TzCustomFormDesigner::SetTarget(TComponent* value) {
  // This is the inverse of Target. A null value clears both. A windowed control owned by a form
  // makes that form the root and the control the container. Anything else becomes the root with no
  // container, and Activate picks one later.
  CheckNotActive();
  if (!value) {
    SetRoot(nullptr);
    SetContainer(nullptr);
    return;
  }
  auto* control = dynamic_cast<TWinControl*>(value);
  if (control && dynamic_cast<TCustomForm*>(control->Owner())) {
    SetRoot(control->Owner());
    SetContainer(control);
    return;
  }
  SetRoot(value);
  SetContainer(nullptr);
}

TCustomForm* TzCustomFormDesigner::DesignedForm() const {
  // The container itself when it is a form, otherwise the form that holds it; null without a
  // container.
  if (!FDesignContainer) return nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(FDesignContainer)) return form;
  return GetParentForm(FDesignContainer);
}

void TzCustomFormDesigner::SetDesignedForm(TWinControl* control) {
  // Nothing changes when the control is already the parent form of the current container.
  // Otherwise the control becomes the container and the root is cleared.
  CheckNotActive();
  if (control && FDesignContainer && control == GetParentForm(FDesignContainer)) return;
  SetContainer(control);
  SetRoot(nullptr);
}

bool TzCustomFormDesigner::IsDataModuleRoot() const {
  return dynamic_cast<TDataModule*>(FRoot) != nullptr;
}

bool TzCustomFormDesigner::InDesign(const TControl* control) const {
  // Walks the parent chain, so any descendant of the container counts as in design, and the
  // container counts too.
  if (!control || !FDesignContainer) return false;
  for (const TControl* c = control; c; c = c->Parent())
    if (c == FDesignContainer) return true;
  return false;
}

// ---- Activation
// ----------------------------------------------------------------------------------

void TzCustomFormDesigner::SetActive(bool value) {
  // While loading, or while the designer is itself being designed, only the base flag is stored,
  // and Activate and Deactivate do not run.
  if (IsLoading() || IsDesigning()) {
    TBaseDesigner::SetActive(value);
    return;
  }
  if (value == FActive) {
    // Setting true again on an active designer only shows the designed form again if it was
    // hidden.
    if (value) ReshowDesignedForm();
    return;
  }
  if (value)
    Activate();
  else
    Deactivate();
}

void TzCustomFormDesigner::ReshowDesignedForm() {
  TCustomForm* form = DesignedForm();
  if (form && !form->Visible()) form->Show();
}

void TzCustomFormDesigner::Activate() {
  // Activation needs a root. FRootGone is reset because a new root is being designed.
  if (!FRoot) throw Exception("Designer have not any Root Component");
  FRootGone = false;
  if (auto* form = dynamic_cast<TCustomForm*>(FRoot)) {
    // A form root without an explicit container designs the whole form.
    if (!FDesignContainer) SetContainer(form);
  } else {
    // A non-form root gets a host form: a TOwnerDsnFrom for a windowed control, or a data module
    // container for a data module.
    FCustomModule = PackageMng() ? PackageMng()->CustomModuleFor(FRoot) : nullptr;
    if (auto* control = dynamic_cast<TWinControl*>(FRoot)) {
      // The host form is owned by the root. Deactivate removes it from the root's components
      // before deleting it.
      auto* ownerForm = new TOwnerDsnFrom(FRoot);
      FOwnerForm = ownerForm;
      // The control is put at 0,0 so it fills the host's client area, which is sized to the
      // control just below.
      control->SetBounds(0, 0, control->Width(), control->Height());
      TPoint origin = DesignerManager()->WorkspaceOrigin();
      ownerForm->SetBounds(origin.X, origin.Y, ownerForm->Width(), ownerForm->Height());
      ownerForm->SetClientSize(control->Width(), control->Height());
      // A frame keeps the host resizable and follows it through OwnerFormResized. Any other
      // control gets a fixed 400x300 host, which overrides the client size set above.
      if (dynamic_cast<TCustomFrame*>(control))
        ownerForm->OnResized = [this] { OwnerFormResized(); };
      else
        ownerForm->SetBounds(ownerForm->Left(), ownerForm->Top(), 400, 300);
      control->SetParent(ownerForm);
      SetContainer(control);
    } else if (auto* dm = dynamic_cast<TDataModule*>(FRoot)) {
      TDataModuleContainer* dmForm = CreateDataModuleContainer(dm);
      FOwnerForm = dmForm;
      dmForm->SetColor(clWhite);
      SetContainer(dmForm->ContentPanel());
      dmForm->SetDesigner(this);
      dm->SetDesigner(this);
    } else {
      // FCustomModule is cleared before throwing so a rejected root leaves no module behind.
      FCustomModule = nullptr;
      throw Exception("Not allowed type of Root Component");
    }
    FOwnerForm->SetCaption(FRoot->Name());
    FRoot->SetDesigning(true);
    FOwnerForm->SetDesigning(true);
    // The designer is set back to not designing after the root is marked; otherwise IsDesigning
    // would make later SetActive calls only store the flag.
    SetDesigning(false);
  }

  TBaseDesigner::SetActive(true);

  TCustomForm* form = DesignedForm();
  if (form) {
    if (FDesignContainer != form) {
      try {
        // A failure to focus the container is ignored so activation can go on.
        form->SetActiveControl(FDesignContainer);
      } catch (...) {
      }
    }
    // The form is hooked to this designer, and FHookedForm remembers it so Deactivate can unhook
    // it.
    form->SetDesigner(this);
    FHookedForm = form;
  }
  if (dynamic_cast<TCustomForm*>(FRoot)) {
    // A form root designed as a whole is marked designing. With a smaller container, only that
    // container's subtree enters design state.
    if (FDesignContainer == FRoot) {
      FRoot->SetDesigning(true);
      SetDesigning(false);
    } else {
      SetControlsDesigning(FDesignContainer, true);
    }
  }
  // Every component the root owns is watched so its removal is announced through Notification.
  for (TComponent* c : FRoot->ComponentList()) WatchComponent(c);
  CreateComponentIcons();
  FShownByDesigner = false;
  // Without a designed form there is nothing to show, so activation stops here.
  if (!form) throw Exception("Critical error: no form created for designer");

  // There are three ways to show the form. A design surface hosts it. A form without a handle is
  // shown normally. A form with a hidden window is shown without activation, and FShownByDesigner
  // asks Deactivate to hide it again.
  if (FDesignSurface) {
    FDesignSurface->SetHostedForm(form);
  } else if (!form->HandleAllocated()) {
    form->Show();
  } else if (!IsWindowVisible(form->WindowHandle())) {
    ShowWindow(form->WindowHandle(), SW_SHOWNOACTIVATE);
    form->SetVisible(true);
    FShownByDesigner = true;
  }
  form->Realign();
  // This call counts as a modification and pushes the first undo snapshot.
  NotifyModified();
  DesignerManager()->SetCurrentDesigner(this);
  DesignerManager()->AddListener(AsListener(this));
  InvalidateAll(FDesignContainer);
  UpdateMarkers();
}

void TzCustomFormDesigner::Deactivate() {
  // The base flag is cleared first, so FActive is already false for every step below.
  TBaseDesigner::SetActive(false);
  // A form that is being freed is not touched at all.
  TCustomForm* form = FFormGone ? nullptr : FHookedForm;
  FHookedForm = nullptr;
  EmptySelection();
  ClearControlGroups();
  HideTabOrderBadges();
  CloseInplaceEditor(false);
  DesignerManager()->RemoveListener(AsListener(this));
  FreeComponentIcons();
  FCustomModule = nullptr;

  if (form && !form->IsDestroying()) {
    form->SetDesigner(nullptr);
    form->SetDesigning(false);
  }
  // The data module's designer link is cleared only while the root is not being freed.
  if (auto* dm = dynamic_cast<TDataModule*>(FRoot); dm && !FRootGone) dm->SetDesigner(nullptr);
  for (TComponent* c : FWatched) c->RemoveFreeNotification(this);
  FWatched.clear();
  FAnnouncedRemovals.clear();

  // The manager's current designer is reset, and the close is announced, only when this designer
  // was the current one.
  if (DesignerManager()->CurrentDesigner() == static_cast<IDesigner*>(this)) {
    DesignerManager()->SetCurrentDesigner(nullptr);
    DesignerManager()->NotifyDesignerClosed(this, false);
  }
  if (FDesignSurface && FDesignSurface->HostedForm() == form)
    FDesignSurface->SetHostedForm(nullptr);

  // FOwnerForm is cleared before the delete so nothing reaches the dying host. The host is removed
  // from the root's component list so the root does not free it a second time.
  if (FOwnerForm) {
    TCustomForm* ownerForm = FOwnerForm;
    FOwnerForm = nullptr;
    if (FRoot) {
      if (!FRootGone) FRoot->SetDesigning(false);
      FRoot->RemoveComponent(ownerForm);
      if (!FRootGone)
        if (auto* control = dynamic_cast<TControl*>(FRoot)) control->SetParent(nullptr);
    }
    // When the host was the designed form, form is set to null so it is not used after the delete.
    if (ownerForm == form) form = nullptr;
    delete ownerForm;
    SetContainer(nullptr);
  }
  // The form is hidden only when Activate showed it, and never when it is the application's main
  // form.
  if (form && FShownByDesigner && !form->IsDestroying() && form != Application->MainForm())
    form->Hide();
  FShownByDesigner = false;
  // Rebuilds the window of a surviving form now that its designer link and design state are
  // cleared.
  if (form && !form->IsDestroying() && form->HandleAllocated()) form->RecreateWnd();
  SetRoot(nullptr);
  // The container is read before it is cleared so it can still be invalidated afterwards.
  TWinControl* container = FDesignContainer;
  SetContainer(nullptr);
  if (container && !FRootGone && !container->IsDestroying()) container->Invalidate();
  FRootGone = false;
  UpdateMarkers();
}

// Deactivates without touching what is being freed, and forgets it.
void TzCustomFormDesigner::RootPartGone(TComponent* component) {
  // The gone flags are set before deactivating so Deactivate skips the objects being freed. They
  // are cleared again at the end.
  FRootGone = component == FRoot;
  FFormGone = component == FHookedForm;
  FWatched.erase(component);
  if (component == FDesignContainer) {
    // A container being freed is unlinked and cleared directly, without going through
    // SetContainer.
    FDesignContainer->RemoveFreeNotification(this);
    FDesignContainer = nullptr;
  }
  if (FActive) {
    SetActive(false);
  } else {
    SetRoot(nullptr);
    SetContainer(nullptr);
  }
  // A root being freed is forgotten directly, whatever path ran above.
  if (FRootGone) FRoot = nullptr;
  FRootGone = false;
  FFormGone = false;
}

// The frame of a frame root always takes its owner form's client size.
void TzCustomFormDesigner::OwnerFormResized() {
  // Without a frame root or a host form there is nothing to resize.
  auto* frame = dynamic_cast<TControl*>(FRoot);
  if (!frame || !FOwnerForm) return;
  // The equality check keeps a resize event that changes nothing from calling NotifyModified and
  // pushing an undo snapshot.
  if (frame->Width() == FOwnerForm->ClientWidth() && frame->Height() == FOwnerForm->ClientHeight())
    return;
  frame->SetBounds(0, 0, FOwnerForm->ClientWidth(), FOwnerForm->ClientHeight());
  NotifyModified();
}

// ---- Notifications ------------------------------------------------------------------------------

void TzCustomFormDesigner::Notification(TComponent* component, TOperation operation) {
  // Paste bookkeeping forgets any removed component, whether or not the designer is active.
  if (operation == opRemove && FPasteInfo) FPasteInfo->Forget(component);
  if (operation == opRemove && component) {
    // The container counts only while active. An inactive designer's container falls through to
    // the watched-component handling below.
    if (component == FRoot || component == FHookedForm ||
        (component == FDesignContainer && FActive)) {
      // The root, the designed form or the container is going.
      RootPartGone(component);
      TBaseDesigner::Notification(component, operation);
      return;
    }
    // References to a surface, popup menu or menu component that is being freed are cleared
    // directly, without going through their setters.
    if (component == FDesignSurface) FDesignSurface = nullptr;
    if (component == FPopupMenu) FPopupMenu = nullptr;
    if (component == FMenuComponent) FMenuComponent = nullptr;
    // erase returns 1 only for a watched component, so each one is announced here once. The entry
    // in FAnnouncedRemovals makes NotifyChange ignore the second opRemove for it.
    if (FWatched.erase(component)) {
      // A component of the root is being freed: announce it now, and only once.
      NotifyChange(component, opRemove);
      FAnnouncedRemovals.insert(component);
    }
  }
  TBaseDesigner::Notification(component, operation);
}

void TzCustomFormDesigner::WatchComponent(TComponent* component) {
  // Null and the designer itself are never watched. The FWatched check below registers
  // FreeNotification only once per component.
  if (!component || component == this) return;
  // A live component may sit where a freed one was announced before.
  FAnnouncedRemovals.erase(component);
  if (FWatched.count(component)) return;
  FWatched.insert(component);
  component->FreeNotification(this);
}

void TzCustomFormDesigner::RestoreWatches() {
  // Registers FreeNotification again for every watched component without changing the set.
  for (TComponent* c : FWatched) c->FreeNotification(this);
}

void TzCustomFormDesigner::DropFromSelection(TPersistent* instance) {
  // Erase-remove drops every occurrence. Secondary entries are matched by instance, and primary
  // entries only when the instance is a component.
  auto& s = FSecondarySelection;
  s.erase(std::remove(s.begin(), s.end(), instance), s.end());
  auto* component = dynamic_cast<TComponent*>(instance);
  if (!component) return;
  FSelection.erase(std::remove(FSelection.begin(), FSelection.end(), component), FSelection.end());
}

void TzCustomFormDesigner::NotifyChange(TPersistent* instance, TOperation operation) {
  // Null instances are ignored.
  if (!instance) return;
  // A removal announced when the component began to be freed arrives once
  // more from its owner: it was handled already.
  if (operation == opRemove && FAnnouncedRemovals.erase(instance)) return;
  auto* component = dynamic_cast<TComponent*>(instance);
  // Removed components leave their control groups whatever the active state.
  if (operation == opRemove) RemoveFromControlGroups(instance);
  if (FActive) {
    // Non-visual components owned by the root are the ones shown as icons.
    bool nonVisualOfRoot =
        component && FRoot && component->Owner() == FRoot && !dynamic_cast<TControl*>(component);
    if (operation == opInsert) {
      if (component && component->Owner() == FRoot) WatchComponent(component);
      if (nonVisualOfRoot) CreateComponentIcon(component);
    } else {
      // Losing the container or the root tears the design down. OnNotification still fires, but
      // the manager's item notices below are skipped.
      if (component && (component == FDesignContainer || component == FRoot)) {
        RootPartGone(component);
        OnNotification(this, instance, operation);
        return;
      }
      bool selected = component && std::find(FSelection.begin(), FSelection.end(), component) !=
                                       FSelection.end();
      bool secondary = std::find(FSecondarySelection.begin(), FSecondarySelection.end(),
                                 instance) != FSecondarySelection.end();
      if (nonVisualOfRoot) {
        // FSelection holds the icon control rather than the component, so a selected icon is
        // dropped separately before the icon is freed.
        if (TControl* icon = FindIcon(component)) {
          if (std::find(FSelection.begin(), FSelection.end(), icon) != FSelection.end()) {
            DropFromSelection(icon);
            SelectionChanged();
          }
        }
        FreeComponentIcon(component);
      }
      DropFromSelection(instance);
      // SelectionChanged runs only when the removed instance was selected.
      if (selected || secondary) SelectionChanged();
    }
  }
  // Manager item notices cover only root-owned components that are not forms, and only while this
  // is the current designer.
  if (component && FRoot && component->Owner() == FRoot && !dynamic_cast<TCustomForm*>(component) &&
      DesignerManager()->CurrentDesigner() == static_cast<IDesigner*>(this)) {
    if (operation == opInsert)
      DesignerManager()->NotifyItemInserted(this, component);
    else
      DesignerManager()->NotifyItemDeleted(this, component);
  }
  // A component inserted during container-only design, where the form itself is not designing, is
  // put into design state itself.
  if (FActive && operation == opInsert && component && FRoot && component->Owner() == FRoot) {
    TCustomForm* form = DesignedForm();
    if (form && !form->IsDesigning()) component->SetDesigning(true);
  }
  OnNotification(this, instance, operation);
}

// ---- Modification
// --------------------------------------------------------------------------------

void TzCustomFormDesigner::NotifyModified() {
  // Nothing is recorded while icons are being updated or while the designer is inactive. Every
  // other call bumps FChangeCount and pushes a snapshot.
  if (FIconUpdate > 0 || !FActive) return;
  FModified = true;
  ++FChangeCount;
  // Components that joined the root without an insertion notice (a merge)
  // are watched from now on.
  if (FRoot)
    for (TComponent* c : FRoot->ComponentList()) WatchComponent(c);
  // The manager is told about the modification before icons are placed and the snapshot is pushed.
  DesignerManager()->NotifyItemsModified(this);
  PlaceIconsFromDesignInfo();
  PushUndoSnapshot();
}

bool TzCustomFormDesigner::CanUndo() const {
  // FUndoList[0] is the newest snapshot, and FUndoPosition is the index of the current one.
  // Example: 3 snapshots at position 0 gives 0+1<3, so undo is possible; at position 2 it is not.
  return FActive && !IsLoading() && FUndoPosition + 1 < static_cast<Integer>(FUndoList.size());
}

bool TzCustomFormDesigner::CanRedo() const {
  // Redo is possible only after an undo moved the position away from the newest snapshot.
  return FActive && !IsLoading() && FUndoPosition > 0;
}

void TzCustomFormDesigner::PushUndoSnapshot() {
  // A limit of zero disables undo. FRestoring blocks re-entry, and snapshots are taken only when
  // the target is the whole root.
  if (FUndoLimit <= 0 || FRestoring) return;
  if (!FRoot || Target() != FRoot) return;
  // Snapshots newer than the current position are redo states and are discarded. Example:
  // [S2,S1,S0] at position 1 drops S2, leaving [S1,S0] at position 0.
  while (FUndoPosition > 0 && !FUndoList.empty()) {
    FUndoList.erase(FUndoList.begin());
    --FUndoPosition;
  }
  FUndoPosition = 0;
  auto snapshot = std::make_unique<TMemoryStream>();
  // FRestoring stays set while writing, so a NotifyModified raised by OnPushUndo does not push a
  // nested snapshot.
  FRestoring = true;
  try {
    // An OnPushUndo handler replaces the built-in form streaming.
    if (OnPushUndo)
      OnPushUndo(this, snapshot.get());
    else
      WriteFormToStream(*snapshot, FRoot, false, nullptr);
    FUndoList.insert(FUndoList.begin(), std::move(snapshot));
  } catch (...) {
    // A design that cannot be written leaves no snapshot behind.
  }
  // The list keeps the current state plus FUndoLimit older ones. With the default limit of 16, at
  // most 17 snapshots remain, and the oldest are popped from the back.
  FRestoring = false;
  while (static_cast<Integer>(FUndoList.size()) > FUndoLimit + 1) FUndoList.pop_back();
}

// ---- Settings
// -------------------------------------------------------------------------------------

void TzCustomFormDesigner::SetGridStepX(Integer v) {
  // Zero and negative steps are ignored. The cached grid bitmap is dropped so it is rebuilt at the
  // new step, and a repaint happens only when the container is the form itself.
  if (v == FGridStepX || v <= 0) return;
  FGridStepX = v;
  FGridBitmap.reset();
  if (FActive && FDesignContainer == DesignedForm()) FDesignContainer->Invalidate();
}

void TzCustomFormDesigner::SetGridStepY(Integer v) {
  // The same rules apply as for the horizontal step.
  if (v == FGridStepY || v <= 0) return;
  FGridStepY = v;
  FGridBitmap.reset();
  if (FActive && FDesignContainer == DesignedForm()) FDesignContainer->Invalidate();
}

void TzCustomFormDesigner::SetAllowComponents(bool v) {
  // Icons are rebuilt on an active designer so the new setting takes effect at once.
  if (v == FAllowComponents) return;
  FAllowComponents = v;
  if (FActive) {
    FreeComponentIcons();
    CreateComponentIcons();
  }
}

void TzCustomFormDesigner::SetShowCaptions(bool v) {
  // Icons are rebuilt on an active designer so captions appear or disappear at once.
  if (v == FShowCaptions) return;
  FShowCaptions = v;
  if (FActive) {
    FreeComponentIcons();
    CreateComponentIcons();
  }
}

void TzCustomFormDesigner::SetDisplayGrid(bool v) {
  if (v == FDisplayGrid) return;
  FDisplayGrid = v;
  // Only the designed form of an active designer is repainted.
  if (TCustomForm* form = DesignedForm(); form && FActive) form->Invalidate();
}

void TzCustomFormDesigner::SetMultiSelect(bool v) {
  if (v == FMultiSelect) return;
  FMultiSelect = v;
  // Turning multi-select off clears a selection that holds more than one item.
  if (!v && FSelection.size() > 1) EmptySelection();
}

void TzCustomFormDesigner::SetFlatIcons(bool v) {
  if (v == FFlatIcons) return;
  // Icons are rebuilt on an active designer so they take the new look.
  FFlatIcons = v;
  if (FActive) {
    FreeComponentIcons();
    CreateComponentIcons();
  }
}

void TzCustomFormDesigner::SetCaptionFont(TFont* v) {
  // Copies the values. The font's change callback then rebuilds the icons.
  FCaptionFont->Assign(v);
}

void TzCustomFormDesigner::SetLockControls(bool v) {
  if (v == FLockControls) return;
  FLockControls = v;
  // The marker look follows the lock state, and the markers are redrawn.
  FSelMarker->SetLockedLook(v);
  UpdateMarkers();
}

void TzCustomFormDesigner::SetSelMarker(TzBoundCtrl* v) {
  // Copies the given marker's settings into the owned marker instead of taking the object.
  FSelMarker->Assign(v);
}

void TzCustomFormDesigner::SetReadOnly(bool v) {
  if (v == FReadOnly) return;
  FReadOnly = v;
  // Read-only changes what the selection allows, so an active designer announces the selection
  // again.
  if (FActive) SelectionChanged();
}

void TzCustomFormDesigner::SetUndoLimit(Integer v) {
  // Negative limits are ignored. The list is trimmed and the position clamped. Example: limit 2
  // with 5 snapshots at position 4 leaves 3 snapshots at position 2.
  if (v < 0) return;
  FUndoLimit = v;
  while (static_cast<Integer>(FUndoList.size()) > FUndoLimit + 1) FUndoList.pop_back();
  if (FUndoPosition >= static_cast<Integer>(FUndoList.size()))
    FUndoPosition = std::max<Integer>(0, static_cast<Integer>(FUndoList.size()) - 1);
}

void TzCustomFormDesigner::SetTextEditMode(bool v) {
  if (v == FTextEditMode) return;
  FTextEditMode = v;
  // Leaving text edit mode closes any open in-place editor.
  if (!v) CloseInplaceEditor(true);
}

void TzCustomFormDesigner::SetDragParentLimit(bool v) {
  if (v == FDragParentLimit) return;
  FDragParentLimit = v;
  // Changing the limit cancels any drag already in progress.
  CancelDrag();
}

void TzCustomFormDesigner::SetGuidelinesStyle(TGuidelinesStyles v) {
  if (v == FGuidelinesStyle) return;
  FGuidelinesStyle = v;
  // The static guidelines are redrawn in the new style.
  RefreshStaticGuidelines();
}

void TzCustomFormDesigner::SetTabOrderIcons(TTabOrderIcons* v) {
  // Copies the settings into the owned badge object.
  FTabOrderIcons->Assign(v);
}

void TzCustomFormDesigner::SetPopupMenu(TPopupMenu* v) {
  // Moves the free-notification link so Notification can clear FPopupMenu when the menu is freed.
  if (v == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = v;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TzCustomFormDesigner::SetDisplayControlGrid(bool v) {
  if (v == FDisplayControlGrid) return;
  FDisplayControlGrid = v;
  if (FActive && FDesignContainer) InvalidateAll(FDesignContainer);
}

void TzCustomFormDesigner::SetDesignSurface(TDesignSurface* v) {
  // The surface is linked the same way as the popup menu.
  if (v == FDesignSurface) return;
  if (FDesignSurface) FDesignSurface->RemoveFreeNotification(this);
  FDesignSurface = v;
  if (FDesignSurface) {
    FDesignSurface->FreeNotification(this);
    // An empty selection means the root is implicitly selected, as FillSelectionList shows, and
    // the surface is told so.
    FDesignSurface->SetRootSelected(FSelection.empty());
  }
}

void TzCustomFormDesigner::RegistryChanged() {
  // Palette registry changes matter only while icons exist, that is, while the designer is active.
  if (!FActive) return;
  FreeComponentIcons();
  CreateComponentIcons();
}

// ---- Locking predicates
// -----------------------------------------------------------------------------

bool TzCustomFormDesigner::IsComponentLocked(TComponent* component) {
  // A null component and every component in read-only mode count as locked. With LockPublished, a
  // component whose name matches a field of the root's class is locked too. Otherwise the event
  // decides, and it defaults to unlocked.
  if (!component || FReadOnly) return true;
  if (FLockPublished && FRoot && FRoot->ClassType()->FindField(component->Name())) return true;
  return QueryComponentLocked(component);
}

bool TzCustomFormDesigner::QueryComponentLocked(TComponent* component) {
  bool locked = false;
  OnGetComponentLocked(this, component, locked);
  return locked;
}

bool TzCustomFormDesigner::CanInsertComponent(TComponent* component) {
  // Each Can* predicate starts from a default and lets its event override it. Insertion is refused
  // only by read-only mode.
  bool accept = !FReadOnly;
  OnCanInsert(this, component, accept);
  return accept;
}

bool TzCustomFormDesigner::CanDeleteComponent(TComponent* component) {
  bool accept = !IsComponentLocked(component);
  OnCanDelete(this, component, accept);
  return accept;
}

bool TzCustomFormDesigner::CanSelectComponent(TComponent* component) {
  bool accept = true;
  OnCanSelect(this, component, accept);
  return accept;
}

bool TzCustomFormDesigner::CanChangeSize(TComponent* component) {
  // Only controls can be resized, and only when they are not locked.
  bool accept = !IsComponentLocked(component) && dynamic_cast<TControl*>(component) != nullptr;
  OnCanResize(this, component, accept);
  return accept;
}

bool TzCustomFormDesigner::CanMoveComponent(TComponent* component) {
  bool accept = !IsComponentLocked(component);
  OnCanMove(this, component, accept);
  return accept;
}

bool TzCustomFormDesigner::CanRenameComponent(TComponent* component, const String& newName) {
  // A null component stands for the root.
  if (!component) component = FRoot;
  bool accept = !IsComponentLocked(component);
  OnCanRename(this, component, newName, accept);
  return accept;
}

void TzCustomFormDesigner::ValidateRename(TComponent* component, const String& curName,
                                          const String& newName) {
  // The designer's own components are renamed as any owner's are.
  if (component && component->Owner() == this) {
    TBaseDesigner::ValidateRename(component, curName, newName);
    return;
  }
  // Renames of root components must pass CanRenameComponent or raise.
  CheckRename(component, curName, newName);
}

void TzCustomFormDesigner::CheckRename(TComponent* component, const String& curName,
                                       const String& newName) {
  // Renaming a component that is being destroyed is always allowed.
  if (component && component->IsDestroying()) return;
  if (!CanRenameComponent(component, newName))
    throw Exception("Can not change name of the component");
}

// ---- Edit actions
// ------------------------------------------------------------------------------------

bool TzCustomFormDesigner::ExecuteEditAction(Integer action) {
  // Edit actions are refused while inactive or loading. Unknown actions return false so other
  // handlers may take them.
  if (!FActive || IsLoading()) return false;
  switch (action) {
    case eaUndo:
      Undo();
      return true;
    case eaRedo:
      Redo();
      return true;
    case eaCut:
      CutSelected();
      return true;
    case eaCopy:
      CopySelected();
      return true;
    case eaPaste:
      PasteComponents();
      return true;
    case eaDelete:
      DeleteSelected();
      return true;
    case eaSelectAll:
      SelectAllComponents();
      return true;
    default:
      return false;
  }
}

TEditState TzCustomFormDesigner::QueryEditState() {
  TEditState state;
  // An inactive or loading designer reports an empty state.
  if (!FActive || IsLoading()) return state;
  if (CanUndo()) state.Include(esCanUndo);
  if (CanRedo()) state.Include(esCanRedo);
  TDesignerSelections selection;
  FillSelectionList(selection);
  // Copy needs at least one selected component other than the root. Delete needs every selected
  // item to be a deletable component, and copy to be possible; Cut needs both. Example: a
  // selection of only the root enables neither; {Button1 plus a non-component item} enables Copy
  // only.
  bool canCopy = false, canDelete = true;
  for (TPersistent* p : selection.List()) {
    auto* c = dynamic_cast<TComponent*>(p);
    if (c && c != FRoot) canCopy = true;
    if (!c || !CanDeleteComponent(c)) canDelete = false;
  }
  canDelete = canDelete && canCopy;
  if (canCopy) state.Include(esCanCopy);
  if (canCopy && canDelete) state.Include(esCanCut);
  // Plain text may be a part of a form file copied from another program;
  // whether it is shows only when it is read, so any text enables Paste.
  if (ClipboardHasComponents() || Clipboard()->HasFormat(CF_TEXT)) state.Include(esCanPaste);
  if (canDelete) state.Include(esCanDelete);
  // Select All needs the root to own at least one component.
  if (FRoot && FRoot->ComponentCount() > 0) state.Include(esCanSelectAll);
  return state;
}

bool TzCustomFormDesigner::ClipboardHasComponents() {
  return Clipboard()->HasFormat(ComponentsClipboardFormat());
}

// ---- Platform action routing
// ----------------------------------------------------------------------------

bool TzCustomFormDesigner::ExecuteAction(TBasicAction* action) {
  // OnExecuteAction runs first and may handle any action. Only the standard edit actions are
  // routed, each to its edit command.
  bool handled = false;
  OnExecuteAction(this, action, handled);
  if (handled) return true;
  if (!FActive || !dynamic_cast<TEditAction*>(action)) return false;
  if (dynamic_cast<TEditCut*>(action)) return ExecuteEditAction(eaCut);
  if (dynamic_cast<TEditCopy*>(action)) return ExecuteEditAction(eaCopy);
  if (dynamic_cast<TEditPaste*>(action)) return ExecuteEditAction(eaPaste);
  if (dynamic_cast<TEditDelete*>(action)) return ExecuteEditAction(eaDelete);
  if (dynamic_cast<TEditUndo*>(action)) return ExecuteEditAction(eaUndo);
  if (dynamic_cast<TEditSelectAll*>(action)) return ExecuteEditAction(eaSelectAll);
  return false;
}

bool TzCustomFormDesigner::UpdateAction(TBasicAction* action) {
  bool handled = false;
  OnUpdateAction(this, action, handled);
  if (handled) return true;
  auto* edit = dynamic_cast<TEditAction*>(action);
  if (!FActive || !edit) return false;
  // Each standard edit action is mapped to the state flag that enables it. Other actions are left
  // alone.
  TEditStateFlag flag;
  if (dynamic_cast<TEditCut*>(action))
    flag = esCanCut;
  else if (dynamic_cast<TEditCopy*>(action))
    flag = esCanCopy;
  else if (dynamic_cast<TEditPaste*>(action))
    flag = esCanPaste;
  else if (dynamic_cast<TEditDelete*>(action))
    flag = esCanDelete;
  else if (dynamic_cast<TEditUndo*>(action))
    flag = esCanUndo;
  else if (dynamic_cast<TEditSelectAll*>(action))
    flag = esCanSelectAll;
  else
    return false;
  // The action's Enabled state follows the matching flag of QueryEditState.
  edit->SetEnabled(QueryEditState().Contains(flag));
  return true;
}

// ---- Selection
// ---------------------------------------------------------------------------------------------

void TzCustomFormDesigner::FillSelectionList(TDesignerSelections& list) {
  // Secondary items take priority over the primary selection. With neither, an active designer
  // reports the implicit selection, and the designer itself is never listed.
  if (!FSecondarySelection.empty()) {
    for (TPersistent* p : FSecondarySelection)
      if (p != this) list.Add(p);
    return;
  }
  if (!FSelection.empty()) {
    for (TComponent* c : FSelection)
      if (c != this) list.Add(IconComponent(c));
    return;
  }
  if (!FActive) return;
  // When the root is the designed form, the container stands in for it. Otherwise the root itself
  // does, as with a frame or data module.
  TComponent* implicit =
      FRoot == DesignedForm() ? static_cast<TComponent*>(FDesignContainer) : FRoot;
  if (!implicit || implicit->IsDestroying() || !CanSelectComponent(implicit)) return;
  list.Add(implicit);
}

void TzCustomFormDesigner::ReplaceSelection(const TDesignerSelections& list) {
  // One item goes through SelectSingle and none through EmptySelection. Larger lists are split
  // below.
  if (list.Count() == 1) {
    SelectSingle(list.Items(0), true);
    return;
  }
  if (list.Count() == 0) {
    EmptySelection();
    return;
  }
  FSelection.clear();
  FSecondarySelection.clear();
  TCustomForm* form = DesignedForm();
  for (TPersistent* p : list.List()) {
    auto* component = dynamic_cast<TComponent*>(p);
    // The designed form is skipped. Controls go to the primary list, non-visual components through
    // their icons, and the rest to the secondary list.
    if (component && component == form) continue;
    if (dynamic_cast<TControl*>(component)) {
      FSelection.push_back(component);
    } else if (TControl* icon = component ? FindIcon(component) : nullptr) {
      FSelection.push_back(icon);
    } else {
      FSecondarySelection.push_back(p);
    }
  }
  // Without primary items, SelectionChanged does not run, and the manager receives the selection
  // directly.
  if (!FSelection.empty()) {
    SelectionChanged();
  } else {
    TDesignerSelections announced;
    FillSelectionList(announced);
    DesignerManager()->NotifySelectionChanged(this, announced);
  }
}

void TzCustomFormDesigner::EmptySelection() {
  // Any drag in progress is cancelled before the lists are cleared.
  CancelDrag();
  FSelection.clear();
  FSecondarySelection.clear();
  SelectionChanged();
}

void TzCustomFormDesigner::SelectAllComponents() {
  // Selects every component the root owns, through the same splitting as ReplaceSelection.
  if (!FRoot) return;
  TDesignerSelections all;
  for (TComponent* c : FRoot->ComponentList()) all.Add(c);
  ReplaceSelection(all);
}

// ---- Keys (the commands themselves are in DragMachine.cpp)
// -------------------------------------------

void TzCustomFormDesigner::DesignKeyPress(TControl* sender, WideChar& key) {
  // A zero key was consumed earlier and is not passed on.
  if (key != 0) DesignerManager()->RouteKeyPress(this, key);
}

String TzCustomFormDesigner::RootClassName() {
  return FRoot ? FRoot->ClassName() : String();
}

TShiftState TzCustomFormDesigner::CurrentShiftState() {
  return KeyboardStateToShiftState();
}

// ---- Hover hints
// ----------------------------------------------------------------------------------------

void TzCustomFormDesigner::ShowPendingHint() {
  TControl* hovered = FHoveredControl;
  // During a drag, the hint is the drag text, shown only when it is not empty.
  if (!hovered || !FActive) return;
  String text;
  if (FDragging) {
    text = DragHintText();
    if (!text.empty()) ShowHintText(text);
    return;
  }
  TPoint cursor;
  GetCursorPos(cursor);
  TPoint local = hovered->ScreenToClient(cursor);
  // Outside a drag, the hint shows only while the cursor is still inside the hovered control.
  if (local.X < 0 || local.Y < 0 || local.X >= hovered->Width() || local.Y >= hovered->Height())
    return;
  TComponent* component = IconComponent(hovered);
  // For icons, IconComponent gives a different object, and the size part is left out. Example for
  // a control: "Button1: TButton\nOrigin: (8, 16);  Size: (75, 25)".
  bool isIcon = component != hovered;
  text = component->Name() + ": " + component->ClassName() + "\nOrigin: (" +
         std::to_string(hovered->Left()) + ", " + std::to_string(hovered->Top()) + ")";
  if (!isIcon)
    text += ";  Size: (" + std::to_string(hovered->Width()) + ", " +
            std::to_string(hovered->Height()) + ")";
  bool show = true;
  // The handler may rewrite the text or suppress the hint.
  OnGetComponentHint(this, component, text, show);
  if (show) ShowHintText(text);
}

// ---- Paste naming
// -----------------------------------------------------------------------------------------

void TzCustomFormDesigner::ReaderSetName(TReader& reader, TComponent* component, String& name) {
  // Only names that collide with a component of the root are replaced, using a name built from the
  // class. OnSetNewName may change it further.
  if (!FRoot || !FRoot->FindComponent(name)) return;
  name = MakeUniqueName(component->ClassName());
  OnSetNewName(this, component, name);
}

String TzCustomFormDesigner::MakeUniqueName(const String& baseName) {
  String base = baseName;
  // A leading T is stripped when the name has more than one character. Example: "TButton" with
  // Button1 and Button2 present gives Button3; without a root it gives Button1; "T" gives T1.
  if (base.size() > 1 && base[0] == 'T') base = base.substr(1);
  if (!FRoot) return base + "1";
  for (Integer n = 1;; ++n) {
    String candidate = base + std::to_string(n);
    if (!FRoot->FindComponent(candidate)) return candidate;
  }
}

bool TzCustomFormDesigner::HasNoDesignPresence(TComponent* component) {
  // A control lacks a design presence only when it is hidden and also marked csNoDesignVisible.
  if (auto* control = dynamic_cast<TControl*>(component))
    return !control->Visible() && control->ControlStyle().Contains(csNoDesignVisible);
  // A non-visual component defers to the package manager's no-icon classes, but only when
  // components are allowed or the root is a data module. Without a package manager the result is
  // false, and in every remaining case it is true.
  if (component && (FAllowComponents || IsDataModuleRoot()) && component != this)
    return PackageMng() && PackageMng()->IsNoIconClass(component->ClassType());
  return true;
}

// ---- Creation (the placement rules of inserting belong to the creation code)
// --------------------------------

TComponent* TzCustomFormDesigner::InsertArmedComponent(TWinControl* parent, const TRect& rect) {
  // Without a class armed in the manager nothing is inserted. The rectangle is passed on as left,
  // top, width and height.
  TClass armed = DesignerManager()->ArmedClass();
  if (!armed) return nullptr;
  return InsertNewComponent(armed, parent, rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TzCustomFormDesigner::ActivateDesigner() {
  // Only an active designer makes itself the manager's current designer.
  if (FActive) DesignerManager()->SetCurrentDesigner(this);
}

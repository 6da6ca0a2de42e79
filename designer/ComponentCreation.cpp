// Creating components (from the armed palette class, by drop or by direct
// call), placing them, and deleting the selection.
#include <algorithm>

#include "designer/ComponentIcons.h"
#include "designer/FormDesigner.h"
#include "platform/rtl/Collection.h"
#include "platform/ui/Forms.h"
#include "registry/PackageMng.h"

namespace {

// The first control from start up that accepts child controls.
TWinControl* AcceptingContainer(TControl* start) {
  // The start control itself is tested first; a null start returns nullptr.
  for (TControl* c = start; c; c = c->Parent())
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->ControlStyle().Contains(csAcceptsControls))
      return w;
  return nullptr;
}

// Follows the components pending deletion: one freed indirectly (a child
// control freed with its parent) leaves the list through its removal notice.
class TPendingDeletes : public TComponent {
 public:
  // Ownerless, so it lives only as DeleteSelected's local.
  TPendingDeletes() : TComponent(nullptr) {}
  // Drops the free notices still registered, so later frees do not notify this finished object.
  ~TPendingDeletes() override {
    for (TPersistent* p : Items)
      if (auto* c = dynamic_cast<TComponent*>(p)) c->RemoveFreeNotification(this);
  }
  // Null and duplicate entries are ignored; only components are followed, while collection items
  // get no removal notice.
  void Add(TPersistent* p) {
    if (!p || std::find(Items.begin(), Items.end(), p) != Items.end()) return;
    Items.push_back(p);
    if (auto* c = dynamic_cast<TComponent*>(p)) c->FreeNotification(this);
  }
  // Requires a non-empty list. The notice is removed before returning, so deleting the result does
  // not call back into this list.
  TPersistent* TakeLast() {
    TPersistent* p = Items.back();
    Items.pop_back();
    if (auto* c = dynamic_cast<TComponent*>(p)) c->RemoveFreeNotification(this);
    return p;
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // A child already freed with its parent leaves the list here and is not deleted again.
    if (operation == opRemove)
      Items.erase(std::remove(Items.begin(), Items.end(), component), Items.end());
  }
  std::vector<TPersistent*> Items;
};

}  // namespace

// Every refusal returns nullptr and deletes any instance made so far.
TComponent* TzCustomFormDesigner::InsertNewComponent(TClass componentClass, TWinControl* parent,
                                                     Integer left, Integer top, Integer width,
                                                     Integer height) {
  if (!componentClass || !FRoot) return nullptr;
  TComponent* instance = nullptr;
  TClass nameClass = componentClass;
  // Frames come from OnCreateFrame or the package manager, and the generated name uses the class
  // actually created.
  if (componentClass == Frames::StaticClass()) {
    if (OnCreateFrame.Assigned()) {
      TCustomFrame* frame = nullptr;
      OnCreateFrame(this, FRoot, frame);
      instance = frame;
    } else if (PackageMng()) {
      instance = PackageMng()->InsertFrame(FRoot);
    }
    if (instance) nameClass = instance->ClassType();
  } else if (OnCreateComponent.Assigned()) {
    OnCreateComponent(this, componentClass, FRoot, instance);
  } else if (componentClass->NewComponent) {
    instance = componentClass->NewComponent(FRoot);
  }
  if (!instance) return nullptr;

  // A non-form root validates what it receives (a data module takes no controls).
  if (FCustomModule) {
    try {
      FCustomModule->ValidateComponent(instance);
    } catch (const std::exception& e) {
      delete instance;
      Application->ShowException(e);
      return nullptr;
    }
  }

  // A refused name (a read-only or locked design) refuses the insertion.
  try {
    // A name is generated only when the component has none. OnSetNewName may change it before
    // SetName.
    if (instance->Name().empty()) {
      String name = MakeUniqueName(nameClass->ClassName);
      OnSetNewName(this, instance, name);
      instance->SetName(name);
    }
  } catch (const Exception&) {
    delete instance;
    return nullptr;
  }

  if (!CanInsertComponent(instance)) {
    delete instance;
    return nullptr;
  }

  if (auto* control = dynamic_cast<TControl*>(instance)) {
    TWinControl* target = nullptr;
    // With a parent, the nearest accepting container from it is used, else the design container. A
    // width or height of 0 or less keeps the control's own size.
    if (parent) {
      target = AcceptingContainer(parent);
      if (!target) target = FDesignContainer;
      control->SetParent(target);
      control->SetBounds(left, top, width > 0 ? width : control->Width(),
                         height > 0 ? height : control->Height());
    } else {
      // Without a parent, only a single selected control supplies the container. Otherwise it is
      // centred in the design container: 100x50 in 400x300 lands at (150,125).
      if (FSelection.size() == 1)
        target = AcceptingContainer(dynamic_cast<TControl*>(FSelection.front()));
      if (!target) target = FDesignContainer;
      control->SetParent(target);
      if (target)
        control->SetBounds((target->Width() - control->Width()) / 2,
                           (target->Height() - control->Height()) / 2, control->Width(),
                           control->Height());
    }
    // Raises icons again so a new windowed control does not cover them.
    if (dynamic_cast<TWinControl*>(control)) BringIconsToFront();
  } else {
    // The design info is written first, so an icon made from it lands at (left, top). Any existing
    // icon is then moved explicitly.
    TComponentIcon::SetDesignPos(instance, {left, top});
    // The insertion notice normally made the icon already.
    if (FActive && !FindIcon(instance)) CreateComponentIcon(instance);
    if (TControl* icon = FindIcon(instance))
      icon->SetBounds(left, top, icon->Width(), icon->Height());
  }
  NotifyModified();
  return instance;
}

void TzCustomFormDesigner::DeleteSelected() {
  // Cancels any drag before the selection is cleared.
  CancelDrag();
  // Nothing selected: nothing changes, and no undo step is recorded.
  if (FSelection.empty() && FSecondarySelection.empty()) return;
  TPendingDeletes pending;
  // Selected icons and captions are mapped to the components they stand for.
  for (TComponent* c : FSelection) pending.Add(IconComponent(c));
  for (TPersistent* p : FSecondarySelection) pending.Add(p);
  FSelection.clear();
  FSecondarySelection.clear();
  // Entries are taken last-first. The root and any component CanDeleteComponent refuses are simply
  // dropped.
  while (!pending.Items.empty()) {
    TPersistent* p = pending.TakeLast();
    if (auto* component = dynamic_cast<TComponent*>(p)) {
      if (component != FRoot && CanDeleteComponent(component)) delete component;
    } else if (auto* item = dynamic_cast<TCollectionItem*>(p)) {
      // Collection items are announced as removed before deletion.
      NotifyChange(item, opRemove);
      delete item;
    }
  }
  // Marks the design modified, counts the change and records an undo step before reporting the new
  // selection.
  FModified = true;
  ++FChangeCount;
  PushUndoSnapshot();
  SelectionChanged();
}

// ---- Drops from a palette
// ---------------------------------------------------------------------------------

bool TzCustomFormDesigner::DesignDragOver(TControl* sender, TObject* source, Integer x, Integer y,
                                          TDragState state) {
  if (TBaseDesigner::DesignDragOver(sender, source, x, y, state)) return true;
  // Otherwise only a palette source with an armed class is accepted.
  return dynamic_cast<IPaletteNotify*>(source) && DesignerManager()->ArmedClass();
}

void TzCustomFormDesigner::DesignDragDrop(TControl* sender, TObject* source, Integer x, Integer y) {
  TBaseDesigner::DesignDragDrop(sender, source, x, y);
  TClass armed = DesignerManager()->ArmedClass();
  if (!armed || !FDesignContainer) return;
  // The deepest control at the drop point, up to the first windowed control
  // of the design that accepts child controls.
  TWinControl* target = nullptr;
  // Candidates must belong to the design (owned by the root, the root itself, or the container);
  // the walk stops at the container.
  for (TControl* c = sender; c; c = c->Parent()) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && (w->Owner() == FRoot || w == FRoot || w == FDesignContainer) &&
        w->ControlStyle().Contains(csAcceptsControls)) {
      target = w;
      break;
    }
    if (c == FDesignContainer) break;
  }
  if (!target) target = FDesignContainer;
  // x,y are relative to the design container and are converted to the target's client coordinates.
  // For a target whose client area starts at (40,30) in the container, a drop at (100,80) gives
  // (60,50).
  TPoint p = ScreenToControl(target, ControlToScreen(FDesignContainer, {x, y}));
  TComponent* instance = InsertNewComponent(armed, target, p.X, p.Y, 0, 0);
  if (!instance) return;
  SelectSingle(instance, true);
  // The palette class stays armed only in its sticky mode.
  DesignerManager()->DisarmUnlessSticky();
}

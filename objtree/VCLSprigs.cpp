/*
 * Decides which control sprigs in the object tree may be dragged onto which windowed sprigs, and
 * moves the dropped control. A control sprig may be dropped on a windowed sprig or a windowed root
 * sprig only when that target's control accepts child controls, both share the same owner sprig,
 * and the target is not inside the dragged control. The move reparents the control and pulls its
 * position back into the new parent's client area. Frame sprigs also list the components the frame
 * owns, and data module roots refuse controls. RegisterStandardSprigs runs once: it registers the
 * sprig class names, then maps each standard catalogue entry to an item class and a sprig class.
 */
#include "objtree/VCLSprigs.h"

#include "objtree/ADOSprigs.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Forms.h"
#include "registry/StdCatalogue.h"

bool AcceptsControls(const TControl* control) {
  return control && control->ControlStyle().Contains(csAcceptsControls);
}

namespace {
// The dragged control would end up inside itself.
bool IsInside(const TControl* control, const TControl* container) {
  // Walks up from container through its parents, starting with container itself, so dropping a
  // control on itself or on any of its descendants is refused.
  for (const TControl* c = container; c; c = c->Parent())
    if (c == control) return true;
  return false;
}
}  // namespace

bool MoveControlInto(TSprig* target, TWinControl* targetControl, TSprig* dragged) {
  auto* sprig = dynamic_cast<TControlSprig*>(dragged);
  TControl* c = sprig ? sprig->Control() : nullptr;
  // Nothing moves when there is no control or target, or when the control is already a child of
  // the target.
  if (!c || !targetControl || c->Parent() == targetControl) return false;
  if (!sprig->CanDropOn(target)) return false;
  c->SetParent(targetControl);
  // Left and Top keep their old values, which are now read relative to the new parent.
  Integer left = c->Left();
  Integer top = c->Top();
  // Moves the control back so its right edge fits the client area, e.g. Left 300, Width 100,
  // ClientWidth 350 gives left 250; a control wider than the client area ends up with a negative
  // left.
  if (left + c->Width() > targetControl->ClientWidth())
    left = targetControl->ClientWidth() - c->Width();
  if (top + c->Height() > targetControl->ClientHeight())
    top = targetControl->ClientHeight() - c->Height();
  c->SetBounds(left, top, c->Width(), c->Height());
  return true;
}

// ---- TControlSprig ------------------------------------------------------------------------
TControlSprig::TControlSprig(TPersistent* item) : TComponentSprig(item) {
  FImageIndex = 6;
}

TControl* TControlSprig::Control() const {
  return dynamic_cast<TControl*>(FItem);
}

bool TControlSprig::Hidden() {
  // The result is worked out on the first call and cached, so later changes to visibility or style
  // do not change it.
  if (!FHiddenTested) {
    FHiddenTested = true;
    TControl* c = Control();
    FHidden = c && !c->Visible() && c->ControlStyle().Contains(csNoDesignVisible);
  }
  return FHidden;
}

bool TControlSprig::CanDropOn(TSprig* target) {
  TControl* self = Control();
  TControl* control = nullptr;
  // Only control sprigs and windowed root sprigs give a target control; for any other target
  // control stays null and the drop is refused.
  if (auto* t = dynamic_cast<TControlSprig*>(target))
    control = t->Control();
  else if (dynamic_cast<TWinControlRootSprig*>(target))
    control = dynamic_cast<TControl*>(target->Item());
  return self && control && AcceptsControls(control) && !IsInside(self, control);
}

// ---- TWinControlSprig ---------------------------------------------------------------------
TWinControlSprig::TWinControlSprig(TPersistent* item) : TControlSprig(item) {
  FImageIndex = AcceptsControls(Control()) ? 8 : 7;
}

bool TWinControlSprig::CanAccept(TSprig* dragged) {
  auto* c = dynamic_cast<TControlSprig*>(dragged);
  // The dragged sprig must be a different control sprig with the same owner sprig, this control
  // must accept children, and the dragged sprig must also agree to the target.
  return c && c != this && c->OwnerSprig() == OwnerSprig() && AcceptsControls(Control()) &&
         c->CanDropOn(this);
}

bool TWinControlSprig::AcceptDrop(TSprig* dragged) {
  if (!CanAccept(dragged)) return false;
  // When Control is not a TWinControl the cast yields null, and MoveControlInto then returns
  // false.
  return MoveControlInto(this, dynamic_cast<TWinControl*>(Control()), dragged);
}

// ---- TFrameSprig ---------------------------------------------------------------------------
TFrameSprig::TFrameSprig(TPersistent* item) : TWinControlSprig(item) {
  FImageIndex = 8;
}

void TFrameSprig::FigureChildren() {
  // Adds the base children first, so a component is only added when Find on the root does not
  // already report it.
  TWinControlSprig::FigureChildren();
  auto* frame = dynamic_cast<TComponent*>(FItem);
  if (!frame || !FRoot) return;
  for (Integer i = 0; i < frame->ComponentCount(); ++i) {
    TComponent* c = frame->Components(i);
    if (!FRoot->Find(c, true)) AddComponentSprig(c);
  }
}

// ---- Root sprigs --------------------------------------------------------------------------
TWinControlRootSprig::TWinControlRootSprig(TPersistent* item) : TRootSprig(item) {
  FImageIndex = AcceptsControls(dynamic_cast<TControl*>(item)) ? 8 : 7;
}

bool TWinControlRootSprig::CanAccept(TSprig* dragged) {
  auto* c = dynamic_cast<TControlSprig*>(dragged);
  // The root accepts only control sprigs whose owner sprig is this root itself.
  return c && c->OwnerSprig() == this && AcceptsControls(dynamic_cast<TControl*>(FItem)) &&
         c->CanDropOn(this);
}

bool TWinControlRootSprig::AcceptDrop(TSprig* dragged) {
  if (!CanAccept(dragged)) return false;
  return MoveControlInto(this, dynamic_cast<TWinControl*>(FItem), dragged);
}

bool TDataModuleRootSprig::CanAccept(TSprig* dragged) {
  auto* c = dynamic_cast<TComponentSprig*>(dragged);
  // Controls and sprigs owned by another root are refused before the base rule is asked.
  if (!c || c->OwnerSprig() != this || dynamic_cast<TControlSprig*>(dragged)) return false;
  return TRootSprig::CanAccept(dragged);
}

bool TDataModuleRootSprig::CanAddClass(TClass componentClass) {
  // Any class derived from TControl is kept out of a data module, on top of the base rule.
  return TRootSprig::CanAddClass(componentClass) &&
         !componentClass->InheritsFrom(TControl::StaticClass());
}

// ---- Registration ---------------------------------------------------------------------------
namespace {
TClass ItemClassByName(const String& name) {
  static const std::pair<const char*, TClass> known[] = {
      {"TPersistent", TPersistent::StaticClass()},
      {"TComponent", TComponent::StaticClass()},
      {"TControl", TControl::StaticClass()},
      {"TWinControl", TWinControl::StaticClass()},
      {"TFrame", TFrame::StaticClass()},
      {"TCollection", TCollection::StaticClass()},
      {"TCollectionItem", TCollectionItem::StaticClass()},
      {"TCustomForm", TCustomForm::StaticClass()},
      {"TDataModule", TDataModule::StaticClass()}};
  // Names in the table resolve directly; any other name goes to GetClass, and a null result is
  // skipped at registration.
  for (const auto& [n, cls] : known)
    if (name == n) return cls;
  return GetClass(name);
}
}  // namespace

void RegisterStandardSprigs() {
  // The static flag turns every later call into a no-op.
  static bool done = false;
  if (done) return;
  done = true;
  for (TSprigClass cls :
       {TSprig::SprigClass(), TAbstractSprig::SprigClass(), TTransientSprig::SprigClass(),
        TPersistentSprig::SprigClass(), TComponentSprig::SprigClass(), TControlSprig::SprigClass(),
        TWinControlSprig::SprigClass(), TFrameSprig::SprigClass(), TPropertySprig::SprigClass(),
        TCollectionSprig::SprigClass(), TCollectionItemSprig::SprigClass(),
        TRootSprig::SprigClass(), TWinControlRootSprig::SprigClass(),
        TCustomFormRootSprig::SprigClass(), TDataModuleRootSprig::SprigClass()})
    RegisterSprigClassName(cls);
  // The ADO sprig class names are registered before the catalogue is read, so SprigClassByName can
  // resolve them below.
  RegisterADOSprigClassNames();
  for (const TCatalogueNodeClass& n : StdCatalogue()->NodeClasses) {
    TClass item = ItemClassByName(n.ComponentClass);
    TSprigClass sprig = SprigClassByName(n.NodeClass);
    // Catalogue entries whose item class or sprig class cannot be resolved are skipped without
    // error.
    if (!item || !sprig) continue;
    if (n.Root)
      RegisterRootSprigType(item, sprig, "Standard");
    else
      RegisterSprigType(item, sprig, "Standard");
  }
}

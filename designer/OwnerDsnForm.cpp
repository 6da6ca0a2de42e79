/*
 * Builds the transient windows that host a root which is not a form while it is designed. Each
 * constructor adds csTransient to the component style. TOwnerDsnFrom turns off auto-scrolling and
 * calls OnResized after each base Resize. TDataModuleContainer fills itself with a borderless
 * white scroll box whose scroll bars track, and SetDesigner copies a data module's stored
 * position, size and scroll offset onto it. CreateDataModuleContainer uses the installed factory
 * when one is set and otherwise builds a plain container, while RegisterDesignerClasses registers
 * both classes once.
 */
#include "designer/OwnerDsnForm.h"

#include "designintf/DesignIntf.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"

IMPLEMENT_CLASS(TOwnerDsnFrom) {}
IMPLEMENT_CLASS(TDataModuleContainer) {}

TOwnerDsnFrom::TOwnerDsnFrom(TComponent* owner) : TForm(owner) {
  SetComponentStyle(ComponentStyle() + csTransient);
  // The frame always fills the client area: no scroll bars.
  SetAutoScroll(false);
}

void TOwnerDsnFrom::Resize() {
  TForm::Resize();
  // OnResized is an empty std::function until something assigns it, and calling an empty one
  // throws, so it is tested first.
  if (OnResized) OnResized();
}

TDataModuleContainer::TDataModuleContainer(TComponent* owner) : TForm(owner) {
  SetComponentStyle(ComponentStyle() + csTransient);
  SetColor(clWhite);
  FContent = new TScrollBox(this);
  FContent->SetParent(this);
  FContent->SetBorderStyle(bsNone);
  FContent->SetAlign(alClient);
  FContent->SetColor(clWhite);
  FContent->HorzScrollBar()->SetTracking(true);
  FContent->VertScrollBar()->SetTracking(true);
}

void TDataModuleContainer::SetDesigner(IDesigner* designer) {
  FDesigner = designer;
  // The designer is stored before this test, so a null designer or a root that is not a
  // TDataModule still replaces FDesigner and only skips the bounds.
  auto* dm = dynamic_cast<TDataModule*>(designer ? designer->GetRootComponent() : nullptr);
  if (!dm) return;
  // DesignInfo packs the position into 32 bits, with left in the low 16 and top in the high 16;
  // 0x00640032 gives left 50 and top 100. The unsigned cast keeps both halves in 0..65535.
  auto info = static_cast<std::uint32_t>(dm->DesignInfo());
  SetBounds(static_cast<Integer>(info & 0xFFFF), static_cast<Integer>(info >> 16),
            dm->DesignSize().X, dm->DesignSize().Y);
  FContent->HorzScrollBar()->SetPosition(dm->DesignOffset().X);
  FContent->VertScrollBar()->SetPosition(dm->DesignOffset().Y);
}

namespace {

TDataModuleContainerFactory& Factory() {
  // A function-local static is built on first use, so the factory exists whichever translation
  // unit calls first.
  static TDataModuleContainerFactory factory;
  return factory;
}

}  // namespace

void SetDataModuleContainerFactory(TDataModuleContainerFactory factory) {
  Factory() = std::move(factory);
}

TDataModuleContainer* CreateDataModuleContainer(TComponent* dataModule) {
  // An empty std::function tests false, so the plain container owned by the data module is built
  // until a non-empty factory is installed.
  if (Factory()) return Factory()(dataModule);
  return new TDataModuleContainer(dataModule);
}

void RegisterDesignerClasses() {
  // Repeat calls return early, so the classes are registered at most once per process.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClasses({TOwnerDsnFrom::StaticClass(), TDataModuleContainer::StaticClass()});
}

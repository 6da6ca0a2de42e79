/*
 * Base of the non-modal editor windows. Each window is registered as a designer listener from
 * construction to destruction, keeps the designer it was given and closes when that designer
 * closes. WindowHide and WindowShow pair through a flag, so WindowShow only shows a window that
 * WindowHide hid.
 */
#include "editors/DesignWindow.h"

#include "platform/rtl/ClassBuilder.h"
#include "registry/DesignEnvironment.h"

IMPLEMENT_CLASS(TDesignWindow) {}

namespace {

IInterface* AsListener(TDesignWindow* w) {
  // The explicit cast picks the listener base, so AddListener and RemoveListener receive the same
  // interface pointer for this window.
  return static_cast<IDesignerListener*>(w);
}

}  // namespace

TDesignWindow::TDesignWindow(TComponent* owner) : TForm(owner) {
  DesignerManager()->AddListener(AsListener(this));
}

TDesignWindow::~TDesignWindow() {
  DesignerManager()->RemoveListener(AsListener(this));
  FEnvironment.reset();
}

void TDesignWindow::SetDesigner(IDesigner* designer) {
  FDesigner = designer;
  // Once an environment record is held, later calls only swap the designer and never move the
  // window.
  if (!designer || FEnvironment) return;
  TComponent* root = designer->GetRootComponent();
  IDesigners* designers = Designers();
  IComponentDesigner* cd = designers ? designers->GetComponentDesigner() : nullptr;
  if (!root || !cd) return;
  FEnvironment = cd->FindRoot(root->Name());
  if (!FEnvironment) return;
  TRect area = cd->GetEnvironment()->GetMainWindowSize();
  // With an environment area whose Bottom is 500, the window's top becomes 502, and its width and
  // height stay as they were.
  SetBounds(200, area.Bottom + 2, Width(), Height());
}

bool TDesignWindow::CanPaste() {
  try {
    return FDesigner && FDesigner->ClipboardHasComponents();
  } catch (...) {
    return false;
  }
}

void TDesignWindow::UniqueName(TComponent* component, String& name) {
  if (!FDesigner || !component) return;
  String base = component->ClassName();
  // "TButton" gives "Button", while a one-letter name such as "T" is kept whole.
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  name = FDesigner->MakeUniqueName(base);
}

void TDesignWindow::DesignerClosed(IDesigner* designer, bool) {
  if (designer != FDesigner) return;
  FDesigner = nullptr;
  Close();
}

void TDesignWindow::WindowHide() {
  if (!Visible()) return;
  FHiddenByDesigner = true;
  Hide();
}

void TDesignWindow::WindowShow() {
  if (!FHiddenByDesigner) return;
  FHiddenByDesigner = false;
  Show();
}

void TDesignWindow::Activate() {
  TForm::Activate();
  FActive = true;
  Activated();
}

// TDesignWindow: the base of the non-modal editor windows (collection
// editor, menu designer, action list editor, fields editor) that stay open
// beside the designer. It listens to every designer notification while it
// exists and answers the edit actions when it is the focused form.
#pragma once

#include <memory>

#include "designintf/DesignIntf.h"
#include "platform/ui/Forms.h"
#include "registry/DesignerManager.h"

class IDesignRoot;

class TDesignWindow : public TForm, public IDesignEditActions, public IDesignerListener {
  DECLARE_CLASS(TDesignWindow, TForm)
 public:
  explicit TDesignWindow(TComponent* owner);
  ~TDesignWindow() override;

  IDesigner* Designer() const { return FDesigner; }
  // The first designer set while no environment record is held places the
  // window at left 200, 2 pixels below the environment's main window area.
  void SetDesigner(IDesigner* designer);
  bool IsActive() const { return FActive; }
  // The clipboard holds components the designer can paste.
  bool CanPaste();

  // ---- Overridable operations (nothing in the base unless said)
  // Asks the designer for a unique name for the component's class.
  virtual void UniqueName(TComponent* component, String& name);
  TEditState QueryEditState() override { return TEditState(); }
  bool ExecuteEditAction(Integer) override { return false; }
  void ItemDeleted(IDesigner*, TPersistent*) override {}
  void ItemInserted(IDesigner*, TPersistent*) override {}
  void SelectionUpdated(IDesigner*, const TDesignerSelections&) override {}
  void DesignerOpened(IDesigner*, bool) override {}
  // The window's own designer closing closes the window (it must not outlive it).
  void DesignerClosed(IDesigner* designer, bool goingDormant) override;
  void ItemsModified(IDesigner*) override {}
  // Hides a visible window; WindowShow shows it again in its window state.
  virtual void WindowHide();
  virtual void WindowShow();
  // Run whenever the window becomes active.
  virtual void Activated() {}
  void Activate() override;

 private:
  IDesigner* FDesigner = nullptr;
  std::shared_ptr<IDesignRoot> FEnvironment;
  bool FActive = false;
  bool FHiddenByDesigner = false;
};

// TDesignerManager: the hub between designers and every view. It holds the
// current designer, the class armed on a palette (with its sticky flag) and
// the listeners (inspector, object tree, palettes, design windows, the
// designers themselves), and broadcasts every designer event to them.
#pragma once

#include <vector>

#include "designintf/DesignIntf.h"

// {E8C9F739-5601-4ADD-9D95-594132D4CEFD}
class IDesignerListener : public virtual IInterface {
 public:
  virtual void ItemDeleted(IDesigner* designer, TPersistent* item) = 0;
  virtual void ItemInserted(IDesigner* designer, TPersistent* item) = 0;
  virtual void ItemsModified(IDesigner* designer) = 0;
  virtual void SelectionUpdated(IDesigner* designer, const TDesignerSelections& selection) = 0;
  virtual void DesignerOpened(IDesigner* designer, bool resurrecting) = 0;
  virtual void DesignerClosed(IDesigner* designer, bool goingDormant) = 0;
};

// {8F7F31E0-0E06-11D8-BE6E-00022EF07264}
class IPaletteNotify : public virtual IInterface {
 public:
  virtual void ArmedClassChanged() = 0;
  virtual void RegistryChanged() = 0;
};

// {C436A460-1B3D-11D8-BE6E-00022EF07264}
class IDesignerHostListener : public virtual IInterface {
 public:
  virtual void ActiveDesignerChanged() = 0;
  // Appends the roots that other roots may refer to; true when done.
  virtual bool GetGlobalComponents(TComponent* root, std::vector<TComponent*>& list) = 0;
  virtual void DesignerKeyDown(IDesigner* designer, Word& key, TShiftState shift) = 0;
  virtual void DesignerKeyPress(IDesigner* designer, WideChar& key) = 0;
  // True when the point was answered.
  virtual bool GetWorkspaceOrigin(TPoint& point) = 0;
  virtual void RegisterComponent(TClass componentClass, String& page, bool& accept) = 0;
};

class TDesignerManager {
 public:
  TDesignerManager() = default;
  virtual ~TDesignerManager() = default;
  TDesignerManager(const TDesignerManager&) = delete;
  TDesignerManager& operator=(const TDesignerManager&) = delete;

  // ---- Current designer
  virtual void SetCurrentDesigner(IDesigner* designer);
  IDesigner* CurrentDesigner() const { return FCurrentDesigner; }

  // ---- Listeners (held, not owned; each at most once)
  void AddListener(IInterface* listener);
  void RemoveListener(IInterface* listener);
  bool HasListener(const IInterface* listener) const;
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }

  // ---- The six designer notifications: an error of one listener is
  // swallowed and the next listener is still called.
  void NotifyDesignerOpened(IDesigner* designer, bool resurrecting);
  void NotifyDesignerClosed(IDesigner* designer, bool goingDormant);
  void NotifyItemInserted(IDesigner* designer, TPersistent* item);
  void NotifyItemDeleted(IDesigner* designer, TPersistent* item);
  void NotifyItemsModified(IDesigner* designer);
  void NotifySelectionChanged(IDesigner* designer, const TDesignerSelections& selection);

  // ---- Palette arming
  TClass ArmedClass() const { return FArmedClass; }
  void SetArmedClass(TClass value);
  bool Sticky() const { return FSticky; }
  void SetSticky(bool value);
  void DisarmUnlessSticky();
  // The armed class at its default place in the current designer.
  void InsertArmedClass();

  // ---- Palette broadcasts (errors propagate)
  void NotifyArmedClassChanged();
  void NotifyRegistryChanged();

  // ---- Host queries (errors propagate)
  void GetGlobalComponents(TComponent* root, std::vector<TComponent*>& list);
  // With designer nullptr the current designer is used; stops once the key is 0.
  void RouteKeyDown(IDesigner* designer, Word& key, TShiftState shift);
  void RouteKeyPress(IDesigner* designer, WideChar& key);
  void GetWorkspaceOrigin(TPoint& point);
  TPoint WorkspaceOrigin() {
    TPoint p;
    GetWorkspaceOrigin(p);
    return p;
  }
  void QueryRegisterComponent(TClass componentClass, String& page, bool& accept);

 private:
  template <class I, class F>
  void ForEach(F call, bool swallow);
  template <class I, class F>
  bool ForEachUntil(F call);
  // The live listener list may change while a broadcast runs: each call
  // works on a copy and skips listeners removed meanwhile.
  std::vector<IInterface*> Snapshot() const { return FListeners; }

  IDesigner* FCurrentDesigner = nullptr;
  std::vector<IInterface*> FListeners;
  TClass FArmedClass = nullptr;
  bool FSticky = false;
};

// The process-wide designer manager (created on first use; start-up
// creates it before any window exists).
TDesignerManager* DesignerManager();

/*
 * Implements the manager's broadcasts. Each notification or query walks a copy of the listener
 * list, skips entries removed during the walk, and reaches only listeners that also implement the
 * interface asked for. Designer notifications swallow listener errors. Palette broadcasts, the
 * active-designer broadcast and registration queries let errors propagate. Key routing,
 * global-component lookup and workspace origin stop at the first listener that answers. Arming
 * state is kept here too: clearing the armed class also clears the sticky flag, and an insertion
 * disarms unless sticky.
 */
#include "registry/DesignerManager.h"

#include <algorithm>

TDesignerManager* DesignerManager() {
  // Lives until the process ends.
  static TDesignerManager* manager = new TDesignerManager();
  return manager;
}

// ---- Listeners -----------------------------------------------------------------------

void TDesignerManager::AddListener(IInterface* listener) {
  // Null and duplicate listeners are ignored, so each listener appears at most once and a single
  // RemoveListener call removes it.
  if (!listener || HasListener(listener)) return;
  FListeners.push_back(listener);
}

void TDesignerManager::RemoveListener(IInterface* listener) {
  // Erase-remove drops the matching entry; removing a listener that was never added does nothing.
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), listener), FListeners.end());
}

bool TDesignerManager::HasListener(const IInterface* listener) const {
  return std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end();
}

template <class I, class F>
void TDesignerManager::ForEach(F call, bool swallow) {
  // Iterating a copy keeps the loop valid when a callback adds or removes listeners. Listeners
  // removed meanwhile are skipped by the HasListener check, and listeners added during the walk
  // are not called this time.
  for (IInterface* l : Snapshot()) {
    if (!HasListener(l)) continue;
    // Listeners are stored as plain IInterface, so an event reaches only those that also implement
    // I.
    auto* target = dynamic_cast<I*>(l);
    if (!target) continue;
    // Without swallowing, an exception leaves the loop and the remaining listeners are not called.
    if (!swallow) {
      call(target);
      continue;
    }
    try {
      call(target);
    } catch (...) {
      // One listener's failure must not keep the others uninformed.
    }
  }
}

// Asks the listeners in order until one answers true.
template <class I, class F>
bool TDesignerManager::ForEachUntil(F call) {
  for (IInterface* l : Snapshot()) {
    if (!HasListener(l)) continue;
    // Nothing is caught here, so a throwing listener ends the query.
    if (auto* target = dynamic_cast<I*>(l))
      if (call(target)) return true;
  }
  return false;
}

// ---- Designer notifications ----------------------------------------------------------------

void TDesignerManager::NotifyDesignerOpened(IDesigner* designer, bool resurrecting) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->DesignerOpened(designer, resurrecting); }, true);
}

void TDesignerManager::NotifyDesignerClosed(IDesigner* designer, bool goingDormant) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->DesignerClosed(designer, goingDormant); }, true);
}

void TDesignerManager::NotifyItemInserted(IDesigner* designer, TPersistent* item) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->ItemInserted(designer, item); }, true);
}

void TDesignerManager::NotifyItemDeleted(IDesigner* designer, TPersistent* item) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->ItemDeleted(designer, item); }, true);
}

void TDesignerManager::NotifyItemsModified(IDesigner* designer) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->ItemsModified(designer); }, true);
}

void TDesignerManager::NotifySelectionChanged(IDesigner* designer, const TDesignerSelections& selection) {
  ForEach<IDesignerListener>([&](IDesignerListener* l) { l->SelectionUpdated(designer, selection); }, true);
}

// ---- Current designer --------------------------------------------------------------------

void TDesignerManager::SetCurrentDesigner(IDesigner* designer) {
  // Setting the same designer again broadcasts nothing.
  if (designer == FCurrentDesigner) return;
  FCurrentDesigner = designer;
  // A newly current designer is announced as opened (not resurrecting) and then with its current
  // selection, both before ActiveDesignerChanged; a null designer skips both.
  if (designer) {
    TDesignerSelections selection;
    designer->FillSelectionList(selection);
    NotifyDesignerOpened(designer, false);
    NotifySelectionChanged(designer, selection);
  }
  // Also runs when the designer becomes null, so hosts learn that none is active.
  ForEach<IDesignerHostListener>([](IDesignerHostListener* l) { l->ActiveDesignerChanged(); }, false);
}

// ---- Arming ------------------------------------------------------------------------------

void TDesignerManager::SetArmedClass(TClass value) {
  if (value == FArmedClass) return;
  // Disarming drops stickiness. Example: armed with sticky true, SetArmedClass(nullptr) leaves no
  // armed class, sticky false and one ArmedClassChanged.
  if (!value) FSticky = false;
  FArmedClass = value;
  NotifyArmedClassChanged();
}

void TDesignerManager::SetSticky(bool value) {
  if (value == FSticky) return;
  FSticky = value;
  NotifyArmedClassChanged();
}

void TDesignerManager::DisarmUnlessSticky() {
  // Goes through SetArmedClass, so a non-sticky disarm notifies palettes once, while sticky keeps
  // the class armed for repeated insertion.
  if (!FSticky) SetArmedClass(nullptr);
}

void TDesignerManager::InsertArmedClass() {
  // Both an armed class and a current designer are needed; otherwise nothing is inserted and
  // arming is unchanged.
  if (!FArmedClass || !FCurrentDesigner) return;
  FCurrentDesigner->InsertNewComponent(FArmedClass, nullptr, 0, 0, 0, 0);
  DisarmUnlessSticky();
}

void TDesignerManager::NotifyArmedClassChanged() {
  ForEach<IPaletteNotify>([](IPaletteNotify* l) { l->ArmedClassChanged(); }, false);
}

void TDesignerManager::NotifyRegistryChanged() {
  ForEach<IPaletteNotify>([](IPaletteNotify* l) { l->RegistryChanged(); }, false);
}

// ---- Host queries -------------------------------------------------------------------------

void TDesignerManager::GetGlobalComponents(TComponent* root, std::vector<TComponent*>& list) {
  // The boolean result is discarded; a listener returning true only keeps later listeners from
  // appending.
  ForEachUntil<IDesignerHostListener>(
      [&](IDesignerHostListener* l) { return l->GetGlobalComponents(root, list); });
}

void TDesignerManager::RouteKeyDown(IDesigner* designer, Word& key, TShiftState shift) {
  // The current designer may itself be null.
  if (!designer) designer = FCurrentDesigner;
  ForEachUntil<IDesignerHostListener>([&](IDesignerHostListener* l) {
    l->DesignerKeyDown(designer, key, shift);
    // A listener consumes the key by setting it to 0. For example, key 13 reaching a listener that
    // zeroes it stops routing, and the caller sees 0.
    return key == 0;
  });
}

void TDesignerManager::RouteKeyPress(IDesigner* designer, WideChar& key) {
  if (!designer) designer = FCurrentDesigner;
  ForEachUntil<IDesignerHostListener>([&](IDesignerHostListener* l) {
    l->DesignerKeyPress(designer, key);
    return key == 0;
  });
}

void TDesignerManager::GetWorkspaceOrigin(TPoint& point) {
  // Reset first, so the origin stays (0, 0) when no listener answers.
  point = TPoint{0, 0};
  ForEachUntil<IDesignerHostListener>([&](IDesignerHostListener* l) { return l->GetWorkspaceOrigin(point); });
}

void TDesignerManager::QueryRegisterComponent(TClass componentClass, String& page, bool& accept) {
  // Every host listener is asked and none can stop the chain. Each one sees page and accept as the
  // previous listener left them, so the last writer decides.
  ForEach<IDesignerHostListener>(
      [&](IDesignerHostListener* l) { l->RegisterComponent(componentClass, page, accept); }, false);
}

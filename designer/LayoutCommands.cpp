// The layout commands of the form designer: align to grid, z-order,
// alignment, size, scale, flipping, control groups, tab-order badges, and
// the tab and creation order the dialogs edit. Each command that changes
// the design ends with one NotifyModified, so it is one undo step.
#include <algorithm>
#include <cmath>

#include "designer/ComponentIcons.h"
#include "designer/ControlGroups.h"
#include "designer/FormDesigner.h"
#include "designer/GrabHandles.h"
#include "designer/LayoutDialogs.h"
#include "designer/TabOrderIcons.h"
#include "platform/ui/WinApi.h"

namespace {

// Rounds to the nearest integer, a tie to the even neighbour (2.5 -> 2).
Integer RoundHalfEven(double v) {
  // Floor plus a tie test: 2.5 floors to 2 with diff 0.5 and 2 is even, so it stays 2; 3.5 floors
  // to odd 3 and becomes 4; -2.5 floors to odd -3 and becomes -2.
  double r = std::floor(v);
  double diff = v - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return static_cast<Integer>(r);
}

// Controls that only help designing: grab handles, icon captions, badges.
bool IsDesignAid(const TControl* control) {
  // SelectedControls leaves out controls of these three classes, so commands never move or resize
  // them.
  return dynamic_cast<const TSmallRect*>(control) ||
         dynamic_cast<const TComponentCaption*>(control) ||
         dynamic_cast<const TTabOrderIcon*>(control);
}

// Also counts component icons; tab order, scaling and badges skip these too, while
// SelectedControls still lets a selected icon through.
bool IsIconOrAid(const TControl* control) {
  return IsDesignAid(control) || dynamic_cast<const TComponentIcon*>(control);
}

// The windowed children of a control that the tab order applies to.
std::vector<TWinControl*> WindowedChildren(const TWinControl* parent) {
  std::vector<TWinControl*> result;
  // Only direct children that are windowed and neither icons nor aids are kept, in the parent's
  // Controls order.
  for (Integer i = 0; i < parent->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i)); w && !IsIconOrAid(w))
      result.push_back(w);
  return result;
}

// Space equally along one axis: the first and last entries (by position,
// equal positions in selection order) stay, the others get evenly spaced
// positions, rounded half to even.
void SpaceEqually(std::vector<std::pair<TControl*, TRect>>& places, bool horizontal) {
  std::size_t n = places.size();
  // With two entries or fewer both ends stay, so there is nothing to space.
  if (n < 3) return;
  auto pos = [horizontal](const TRect& r) { return horizontal ? r.Left : r.Top; };
  // Insertion sort of indices: each goes before the first one already placed with a larger
  // position, so equal positions keep selection order.
  std::vector<std::size_t> order{0};
  for (std::size_t i = 1; i < n; ++i) {
    auto at = std::find_if(order.begin(), order.end(), [&](std::size_t k) {
      return pos(places[k].second) > pos(places[i].second);
    });
    order.insert(at, i);
  }
  double first = pos(places[order.front()].second), last = pos(places[order.back()].second);
  // Only inner entries move: with n = 4 and ends at 0 and 90 they get 30 and 60; with n = 3 and
  // ends at 0 and 5 the middle gets 2.5, rounded to 2.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    TRect& r = places[order[i]].second;
    Integer target =
        RoundHalfEven(first + static_cast<double>(i) * (last - first) / static_cast<double>(n - 1));
    if (horizontal)
      r = Bounds(target, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    else
      r = Bounds(r.Left, target, r.Right - r.Left, r.Bottom - r.Top);
  }
}

// One axis of AlignSelection on the bounds in places; f is the primary entry.
void AlignAxis(std::vector<std::pair<TControl*, TRect>>& places, Integer mode, bool horizontal) {
  // Mode 4 is handled before the range check and never uses the primary entry.
  if (mode == 4) {
    SpaceEqually(places, horizontal);
    return;
  }
  // Mode 0 and unknown modes leave this axis as it is.
  if (mode < 1 || mode > 5 || places.empty()) return;
  const TRect f = places.front().second;
  auto start = [horizontal](const TRect& r) { return horizontal ? r.Left : r.Top; };
  auto extent = [horizontal](const TRect& r) {
    return horizontal ? r.Right - r.Left : r.Bottom - r.Top;
  };
  for (std::size_t i = 0; i < places.size(); ++i) {
    // The primary entry is the reference for modes 1 to 3 and is not moved; mode 5 centres every
    // entry, the first included.
    if (i == 0 && mode != 5) continue;
    TRect& r = places[i].second;
    Integer size = extent(r), value = start(r);
    switch (mode) {
      case 1:
        value = start(f);
        break;
      case 2:
        // Centre on centre with integer halves: a reference at 10 of extent 100 and a control of
        // extent 31 give 10 + 50 - 15 = 45.
        value = start(f) + extent(f) / 2 - size / 2;
        break;
      case 3:
        value = start(f) + extent(f) - size;
        break;
      case 5:
        // A control without a parent keeps its position.
        if (TWinControl* parent = places[i].first->Parent())
          value = ((horizontal ? parent->Width() : parent->Height()) - size) / 2;
        break;
      default:
        break;
    }
    if (horizontal)
      r = Bounds(value, r.Top, size, r.Bottom - r.Top);
    else
      r = Bounds(r.Left, value, r.Right - r.Left, size);
  }
}

}  // namespace

// ---- Placing the selection
// ---------------------------------------------------------------------------------

std::vector<TControl*> TzCustomFormDesigner::SelectedControls() const {
  std::vector<TControl*> controls;
  // Selection order is kept, and AlignAxis treats the first control here as the primary one.
  for (TComponent* c : FSelection)
    if (auto* control = dynamic_cast<TControl*>(c); control && !IsDesignAid(control))
      controls.push_back(control);
  return controls;
}

void TzCustomFormDesigner::SetBoundsBatched(
    const std::vector<std::pair<TControl*, TRect>>& places) {
  // Each distinct parent once, so DisableAlign and EnableAlign are paired per parent.
  std::vector<TWinControl*> parents;
  for (const auto& [c, r] : places)
    if (TWinControl* p = c->Parent();
        p && std::find(parents.begin(), parents.end(), p) == parents.end())
      parents.push_back(p);
  // batch lives until the function returns, past the EnableAlign calls below.
  TWindowPosBatch batch;
  for (TWinControl* p : parents) p->DisableAlign();
  try {
    for (const auto& [c, r] : places)
      c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  } catch (...) {
    for (TWinControl* p : parents) p->EnableAlign();
    throw;
  }
  for (TWinControl* p : parents) p->EnableAlign();
}

void TzCustomFormDesigner::PlaceSelection(const std::vector<std::pair<TControl*, TRect>>& places) {
  // Marks are taken before and after the move so both old and new areas get invalidated; with no
  // marks before, none are recomputed.
  std::vector<TPoint> oldMarks = ComputeCornerMarks();
  SetBoundsBatched(places);
  if (!oldMarks.empty()) {
    FCornerMarks = ComputeCornerMarks();
    InvalidateCornerMarks(oldMarks);
    InvalidateCornerMarks(FCornerMarks);
  }
  UpdateMarkers();
  RefreshStaticGuidelines();
  NotifyModified();
}

// ---- Commands
// ----------------------------------------------------------------------------------------------

void TzCustomFormDesigner::AlignToGrid() {
  std::vector<TControl*> controls = SelectedControls();
  // A grid step of zero or less would divide by zero below, so nothing is done.
  if (controls.empty() || FGridStepX <= 0 || FGridStepY <= 0) return;
  std::vector<std::pair<TControl*, TRect>> places;
  for (TControl* c : controls) {
    // Snaps to the nearest grid line, ties to the even multiple: with step 8, Left 13 goes to 16,
    // 12 (1.5) to 16, and 20 (2.5) to 16; size is kept.
    Integer left = FGridStepX * RoundHalfEven(static_cast<double>(c->Left()) / FGridStepX);
    Integer top = FGridStepY * RoundHalfEven(static_cast<double>(c->Top()) / FGridStepY);
    places.emplace_back(c, Bounds(left, top, c->Width(), c->Height()));
  }
  PlaceSelection(places);
}

void TzCustomFormDesigner::BringSelectionToFront() {
  std::vector<TControl*> controls = SelectedControls();
  if (controls.empty()) return;
  // Raised in selection order, so the last selected ends up frontmost.
  for (TControl* c : controls) c->BringToFront();
  // Icons stay above the controls they share the container with.
  BringIconsToFront();
  UpdateMarkers();
  NotifyModified();
}

void TzCustomFormDesigner::SendSelectionToBack() {
  std::vector<TControl*> controls = SelectedControls();
  if (controls.empty()) return;
  for (TControl* c : controls) c->SendToBack();
  // Each control sent back goes behind the ones sent before it, so the last selected ends up at
  // the very back.
  BringIconsToFront();
  UpdateMarkers();
  NotifyModified();
}

void TzCustomFormDesigner::AlignSelection(Integer horzMode, Integer vertMode) {
  std::vector<TControl*> controls = SelectedControls();
  // Both modes 0 means no change was chosen; nothing is placed or marked modified.
  if (controls.empty() || (horzMode == 0 && vertMode == 0)) return;
  std::vector<std::pair<TControl*, TRect>> places;
  for (TControl* c : controls) places.emplace_back(c, c->BoundsRect());
  AlignAxis(places, horzMode, true);
  AlignAxis(places, vertMode, false);
  PlaceSelection(places);
}

void TzCustomFormDesigner::SizeSelection(Integer widthMode, Integer heightMode, Integer heightValue,
                                         Integer widthValue) {
  std::vector<TControl*> controls = SelectedControls();
  if (controls.empty() || (widthMode == 0 && heightMode == 0)) return;
  // pick starts from the first control's size; mode 1 takes the smallest, 2 the largest, 3 the
  // entered value, other non-zero modes the first size. Widths 50, 80, 30 give 30 for mode 1, 80
  // for mode 2.
  auto pick = [&controls](Integer mode, Integer value, Integer (TControl::*size)() const) {
    Integer result = (controls.front()->*size)();
    for (TControl* c : controls) {
      if (mode == 1) result = std::min(result, (c->*size)());
      if (mode == 2) result = std::max(result, (c->*size)());
    }
    return mode == 3 ? value : result;
  };
  Integer w = pick(widthMode, widthValue, &TControl::Width);
  Integer h = pick(heightMode, heightValue, &TControl::Height);
  std::vector<std::pair<TControl*, TRect>> places;
  for (TControl* c : controls)
    places.emplace_back(
        c, Bounds(c->Left(), c->Top(), widthMode ? w : c->Width(), heightMode ? h : c->Height()));
  PlaceSelection(places);
}

void TzCustomFormDesigner::ScaleDesign(Integer percent) {
  // Same 40 to 400 range the scale dialog accepts; the 0 it returns on cancel is rejected here.
  if (percent < 40 || percent > 400 || !FDesignContainer) return;
  std::vector<TControl*> children;
  for (Integer i = 0; i < FDesignContainer->ControlCount(); ++i)
    if (TControl* c = FDesignContainer->Controls(i); !IsIconOrAid(c)) children.push_back(c);
  {
    TWindowPosBatch batch;
    FDesignContainer->DisableAlign();
    try {
      for (TControl* c : children) c->ScaleBy(percent, 100);
    } catch (...) {
      FDesignContainer->EnableAlign();
      throw;
    }
    FDesignContainer->EnableAlign();
  }
  // Scaling moves the controls, so the corner marks are recomputed and the container repainted
  // whole.
  FCornerMarks = ComputeCornerMarks();
  FDesignContainer->Invalidate();
  UpdateMarkers();
  NotifyModified();
}

void TzCustomFormDesigner::FlipSelectionChildren(bool all) {
  if (!FDesignContainer) return;
  // With no selection, or when all is asked for, the whole container is mirrored; otherwise each
  // selected windowed control mirrors its own children and others are skipped.
  if (all || FSelection.empty()) {
    FDesignContainer->FlipChildren(true);
  } else {
    for (TControl* c : SelectedControls())
      if (auto* w = dynamic_cast<TWinControl*>(c)) w->FlipChildren(true);
  }
  // Icons mirrored with the controls keep their new places; the handles follow.
  FCornerMarks = ComputeCornerMarks();
  FDesignContainer->Invalidate();
  UpdateMarkers();
  NotifyModified();
}

void TzCustomFormDesigner::GroupSelection() {
  // Design aids in the selection never reach the group set.
  FControlGroups->Group(SelectedControls());
}

void TzCustomFormDesigner::UngroupSelection() {
  FControlGroups->Ungroup(SelectedControls());
}

void TzCustomFormDesigner::ControlGroupOf(TControl* control, std::vector<TControl*>& members) {
  members = FControlGroups->MembersWith(control);
}

void TzCustomFormDesigner::ClearControlGroups() {
  FControlGroups->Clear();
}

void TzCustomFormDesigner::RemoveFromControlGroups(TPersistent* instance) {
  FControlGroups->Remove(instance);
}

// ---- Tab-order badges
// ---------------------------------------------------------------------------------------

void TzCustomFormDesigner::ShowTabOrderBadges() {
  TWinControl* container = nullptr;
  // Badges go on the design container with nothing selected, on a single selected windowed
  // component, and nowhere otherwise.
  if (FSelection.empty())
    container = FDesignContainer;
  else if (FSelection.size() == 1)
    container = dynamic_cast<TWinControl*>(FSelection.front());
  // Hidden first, so badges from an earlier container are gone even when no new ones are shown.
  HideTabOrderBadges();
  if (!container || IsIconOrAid(container)) return;
  // Badge clicks go through NumberBadgeControl, so each click is its own undo step.
  FTabOrderIcons->OnBadgeClick = [this](TWinControl* control) { NumberBadgeControl(control); };
  FTabOrderIcons->Show(container, IsIconOrAid);
}

bool TzCustomFormDesigner::TabOrderBadgesShown() const {
  return FTabOrderIcons->Shown();
}

void TzCustomFormDesigner::HideTabOrderBadges() {
  FTabOrderIcons->Hide();
}

bool TzCustomFormDesigner::OfferPressToBadges(TControl* pressed) {
  TWinControl* container = FTabOrderIcons->Container();
  TControl* child = pressed;
  while (child && child->Parent() != container) child = child->Parent();
  auto* windowed = dynamic_cast<TWinControl*>(child);
  // A press on no windowed child of the badge container, or on an icon or aid, hides the badges
  // and returns false.
  if (!container || !windowed || !windowed->Parent() || IsIconOrAid(windowed)) {
    HideTabOrderBadges();
    return false;
  }
  NumberBadgeControl(windowed);
  return true;
}

void TzCustomFormDesigner::NumberBadgeControl(TWinControl* control) {
  // Ignored when no badges are shown, so nothing is marked modified.
  if (!TabOrderBadgesShown()) return;
  FTabOrderIcons->Number(control);
  NotifyModified();
}

// ---- Tab order and creation order
// -------------------------------------------------------------------------

std::vector<TWinControl*> TzCustomFormDesigner::TabOrderDialogControls() const {
  // Starts from a single selected control that is not an icon or aid, else from the design
  // container.
  TControl* start = FSelection.size() == 1 ? dynamic_cast<TControl*>(FSelection.front()) : nullptr;
  if (!start || IsIconOrAid(start)) start = FDesignContainer;
  auto* w = dynamic_cast<TWinControl*>(start);
  // A non-windowed start uses its parent's children, that is its siblings.
  if (!w && start) w = start->Parent();
  // Walks up until a level has windowed children, stopping after the design container; with none
  // found the list is empty.
  for (; w; w = w == FDesignContainer ? nullptr : w->Parent()) {
    std::vector<TWinControl*> children = WindowedChildren(w);
    if (children.empty()) continue;
    // stable_sort keeps the Controls order among equal TabOrder values.
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return children;
  }
  return {};
}

void TzCustomFormDesigner::ApplyTabOrder(const std::vector<TWinControl*>& controls) {
  if (controls.empty()) return;
  // Tab orders 0, 1, 2 and so on follow list order; then the badges are placed again.
  for (std::size_t i = 0; i < controls.size(); ++i)
    controls[i]->SetTabOrder(static_cast<TTabOrder>(i));
  FTabOrderIcons->PlaceBadges();
  NotifyModified();
}

std::vector<TComponent*> TzCustomFormDesigner::CreationOrderComponents() const {
  std::vector<TComponent*> result;
  TCustomForm* form = DesignedForm();
  if (!form) return result;
  for (Integer i = 0; i < form->ComponentCount(); ++i) {
    TComponent* c = form->Components(i);
    // Controls and the designer component itself are left out.
    if (!dynamic_cast<TControl*>(c) && !dynamic_cast<TzCustomFormDesigner*>(c)) result.push_back(c);
  }
  return result;
}

void TzCustomFormDesigner::ApplyCreationOrder(const std::vector<TComponent*>& components) {
  if (components.empty()) return;
  // Setting index i in turn moves the listed components to the front of the form's list in the
  // given order, the controls after them.
  for (std::size_t i = 0; i < components.size(); ++i)
    components[i]->SetComponentIndex(static_cast<Integer>(i));
  NotifyModified();
}

// ---- The local menu's codes
// --------------------------------------------------------------------------------

namespace {

String ListLine(const TComponent* c) {
  return c->Name() + ": " + c->ClassName();
}

// Runs an order dialog over the items and returns them in the order chosen;
// empty when cancelled.
template <typename T>
std::vector<T*> ReorderInDialog(TOrderDialogKind kind, const std::vector<T*>& items) {
  std::vector<String> lines;
  for (T* c : items) lines.push_back(ListLine(c));
  std::vector<Integer> order;
  // An empty list opens no dialog; empty and cancelled both return an empty vector, which the
  // apply methods ignore.
  if (items.empty() || !ExecuteOrderDialog(kind, lines, order)) return {};
  std::vector<T*> result;
  // at checks each returned index against the item count.
  for (Integer i : order) result.push_back(items.at(static_cast<std::size_t>(i)));
  return result;
}

}  // namespace

void TzCustomFormDesigner::ExecuteLayoutCommand(Integer code) {
  // All codes are ignored while the designer is inactive.
  if (!FActive) return;
  switch (code) {
    case lcAlignToGrid:
      AlignToGrid();
      break;
    case lcBringToFront:
      BringSelectionToFront();
      break;
    case lcSendToBack:
      SendSelectionToBack();
      break;
    case lcAlignDialog: {
      TAlignChoice choice;
      if (ExecuteAlignmentDialog(choice)) AlignSelection(choice.Horz, choice.Vert);
      break;
    }
    case lcSizeDialog: {
      TSizeChoice choice;
      if (ExecuteSizeDialog(choice))
        SizeSelection(choice.WidthMode, choice.HeightMode, choice.HeightValue, choice.WidthValue);
      break;
    }
    case lcScaleDialog:
      ScaleDesign(ExecuteScaleDialog());
      break;
    case lcTabOrderDialog:
      // A cancelled order dialog yields an empty list, so nothing changes and nothing is marked
      // modified.
      ApplyTabOrder(ReorderInDialog(odTabOrder, TabOrderDialogControls()));
      break;
    case lcCreationOrderDialog:
      ApplyCreationOrder(ReorderInDialog(odCreationOrder, CreationOrderComponents()));
      break;
    case lcFlipAll:
      FlipSelectionChildren(true);
      break;
    case lcFlipSelected:
      FlipSelectionChildren(false);
      break;
    default:
      break;
  }
}

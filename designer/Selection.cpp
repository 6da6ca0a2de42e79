// The designer's selection: selecting single objects and lists, group
// expansion, page activation, hit testing of a click, keyboard selection
// (Tab, Escape, the arrow-key neighbour), announcing a change, the grab
// handles of a single selection and the corner marks of a multiple one.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "designer/BoundCtrl.h"
#include "designer/ComponentIcons.h"
#include "designer/DesignSurface.h"
#include "designer/FormDesigner.h"
#include "designer/GrabHandles.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/WinApi.h"

namespace {

bool IsIn(const std::vector<TComponent*>& list, const TComponent* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// The rectangle is half-open: a point on its right or bottom edge is outside.
bool Inside(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Side in pixels of each corner-mark square of a multiple selection, used both to compute the
// marks and to paint them.
constexpr Integer kMarkSize = 5;
constexpr TColor kMarkColor = 0x808080;  // clGray

// A child that takes part in hit testing at a point of its parent's client area.
bool Hittable(TControl* c, TPoint parentPoint) {
  if (!Inside(c->BoundsRect(), parentPoint)) return false;
  // An invisible control is still hit while it is being designed, unless it opted out with
  // csNoDesignVisible, so hidden controls stay clickable in the designer.
  if (!c->Visible()) return c->IsDesigning() && !c->ControlStyle().Contains(csNoDesignVisible);
  TPoint local{parentPoint.X - c->Left(), parentPoint.Y - c->Top()};
  // A visible control decides for itself through CM_HITTEST, which is given the point in the
  // control's own coordinates; a nonzero answer is a hit.
  return c->Perform(CM_HITTEST, 0, PointToLParam(local)) != 0;
}

// The deepest child control of parent at a screen point: windowed children
// first, the last created (topmost) first.
TControl* DeepestAt(TWinControl* parent, TPoint screen) {
  TPoint p = parent->ScreenToClient(screen);
  // Pass 0 looks only at windowed children and pass 1 only at the others, so a windowed child wins
  // over a graphic control at the same point. Counting down finds the last created child first.
  for (int pass = 0; pass < 2; ++pass) {
    for (Integer i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      auto* windowed = dynamic_cast<TWinControl*>(c);
      if ((pass == 0) != (windowed != nullptr)) continue;
      if (!Hittable(c, p)) continue;
      // The recursion uses the same screen point; if nothing inside the windowed child is hit, the
      // child itself is returned.
      if (windowed)
        if (TControl* deeper = DeepestAt(windowed, screen)) return deeper;
      return c;
    }
  }
  return nullptr;
}

}  // namespace

// ---- Selecting
// ------------------------------------------------------------------------------------

TControl* TzCustomFormDesigner::DesignObjectOf(TControl* sender) const {
  // Walks from sender up the parent chain and returns the first control that is the design
  // container or is owned by the root or by this designer; nullptr if the chain ends first.
  for (TControl* c = sender; c; c = c->Parent()) {
    if (c == FDesignContainer) return c;
    if (c->Owner() == FRoot || c->Owner() == this) return c;
  }
  return nullptr;
}

void TzCustomFormDesigner::SelectSingle(TPersistent* instance, bool activatePage) {
  // Cleared on every path, so afterwards the secondary list holds at most the one object added
  // below.
  FSecondarySelection.clear();
  if (!instance || instance == FDesignContainer) {
    EmptySelection();
    return;
  }
  auto* component = dynamic_cast<TComponent*>(instance);
  TComponent* entry = nullptr;
  // A control is selected as itself and a non-visual component through its icon. A persistent that
  // is not a component, or a component without an icon, leaves entry null.
  if (dynamic_cast<TControl*>(component))
    entry = component;
  else if (component)
    entry = FindIcon(component);
  // Such an object goes only into the secondary list, and the manager is told directly:
  // SelectionChanged clears FSecondarySelection, so calling it here would drop the object again.
  if (!entry) {
    FSelection.clear();
    FSecondarySelection.push_back(instance);
    TDesignerSelections list;
    FillSelectionList(list);
    DesignerManager()->NotifySelectionChanged(this, list);
    return;
  }
  // The test uses the component, not its icon control.
  if (!CanSelectComponent(component)) {
    EmptySelection();
    return;
  }
  FSelection.assign(1, entry);
  if (activatePage) ActivatePageOf(dynamic_cast<TControl*>(entry));
  ExpandGroups();
  SelectionChanged();
}

// A tab sheet holding the control (at any depth) becomes its page control's
// active page, through the page control's published ActivePage.
void TzCustomFormDesigner::ActivatePageOf(TControl* control) {
  // Each TTabSheet between the control and the design container, matched by class name, becomes
  // its parent's ActivePage, so nested page controls all show the path. A parent without a
  // published ActivePage is left alone.
  for (TControl* c = control; c && c != FDesignContainer; c = c->Parent()) {
    TWinControl* pages = c->Parent();
    if (!pages || !c->ClassNameIs("TTabSheet")) continue;
    if (PPropInfo prop = GetPropInfo(pages, "ActivePage")) SetObjectProp(pages, prop, c);
  }
}

void TzCustomFormDesigner::ExpandGroups() {
  // The count is taken before the loop, so only the originally selected controls have their groups
  // added; appended members are not expanded again, and the first entry stays primary.
  std::size_t count = FSelection.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto* control = dynamic_cast<TControl*>(FSelection[i]);
    if (!control) continue;
    std::vector<TControl*> members;
    ControlGroupOf(control, members);
    for (TControl* m : members)
      if (!IsIn(FSelection, m)) FSelection.push_back(m);
  }
}

TControl* TzCustomFormDesigner::PrimaryControl() const {
  // nullptr when the selection is empty or its first entry is not a control.
  return FSelection.empty() ? nullptr : dynamic_cast<TControl*>(FSelection.front());
}

// ---- Icons and their captions
// --------------------------------------------------------------------

TControl* TzCustomFormDesigner::CaptionIcon(TControl* control) const {
  auto* caption = dynamic_cast<TComponentCaption*>(control);
  return caption ? caption->Icon() : nullptr;
}

TControl* TzCustomFormDesigner::IconCaption(TControl* icon) const {
  auto* i = dynamic_cast<TComponentIcon*>(icon);
  return i ? i->Caption() : nullptr;
}

// ---- Hit testing
// ------------------------------------------------------------------------------------

TControl* TzCustomFormDesigner::HitTest(TPoint containerPoint) {
  if (!FDesignContainer) return nullptr;
  TPoint screen = FDesignContainer->ClientToScreen(containerPoint);
  // The eight grab handles are tested first, in screen coordinates, so a handle wins over the
  // control under it. Hidden handles and handles without a window are skipped.
  for (Integer i = 1; i <= 8; ++i) {
    TSmallRect* h = FSelMarker->Handle(i);
    if (!h || !h->Visible() || !h->HandleAllocated()) continue;
    if (Inside(h->ScreenRect(), screen)) return h;
  }
  TControl* hit = DeepestAt(FDesignContainer, screen);
  if (!hit) {
    // When no child is hit, the container itself is returned, but only for a point inside its
    // client area.
    TRect client = FDesignContainer->ClientRect();
    return Inside(client, containerPoint) ? FDesignContainer : nullptr;
  }
  // A click on an icon's caption counts as a click on the icon.
  if (auto* caption = CaptionIcon(hit)) hit = caption;
  // Climbs until the hit is the container or a control owned by the root or this designer. A
  // control owned by a designed control moves to its owner, anything else to its parent.
  while (hit && hit != FDesignContainer && hit->Owner() != FRoot && hit->Owner() != this) {
    // A sub-component of a control stands for that control.
    if (auto* owner = dynamic_cast<TControl*>(hit->Owner()); owner && InDesign(owner))
      hit = owner;
    else
      hit = hit->Parent();
  }
  // Climbing past the top of the chain means nothing selectable was hit.
  if (!hit) return nullptr;
  // The container is always returned; any other hit needs its component (for an icon, the
  // component it shows) to be selectable.
  if (hit != FDesignContainer && !CanSelectComponent(IconComponent(hit))) return nullptr;
  return hit;
}

// ---- Keyboard selection
// -----------------------------------------------------------------------------

void TzCustomFormDesigner::SelectNextComponent() {
  if (!FRoot || FRoot->ComponentCount() == 0) return;
  const auto& owned = FRoot->ComponentList();
  TComponent* current = nullptr;
  if (!FSelection.empty())
    current = IconComponent(FSelection.front());
  else if (!FSecondarySelection.empty())
    current = dynamic_cast<TComponent*>(FSecondarySelection.front());
  auto it = std::find(owned.begin(), owned.end(), current);
  // Steps through the root's owned components in list order and wraps. With A, B, C and B
  // selected, C is next; after C, or when nothing or an unlisted object is selected, A is next.
  TComponent* next = (it == owned.end() || it + 1 == owned.end()) ? owned.front() : *(it + 1);
  SelectSingle(next, false);
}

void TzCustomFormDesigner::SelectParentOfPrimary() {
  if (FSelection.empty()) return;
  TControl* primary = PrimaryControl();
  TWinControl* parent = primary ? primary->Parent() : nullptr;
  // When the primary's parent is the design container, or there is no primary control, the
  // selection is emptied instead of selecting the container.
  if (!parent || parent == FDesignContainer)
    FSelection.clear();
  else
    FSelection.assign(1, parent);
  SelectionChanged();
}

// The nearest sibling in the arrow's direction, measured from the centre of
// the selection; a candidate off the axis pays the square of its offset.
bool TzCustomFormDesigner::NeighbourSelect(Word key) {
  if (!FDesignContainer) return false;
  TWinControl* parent = FDesignContainer;
  TPoint ref;
  // With nothing selected, the search measures from the centre of the container's client area and
  // looks among the container's children.
  if (FSelection.empty()) {
    TRect r = FDesignContainer->ClientRect();
    ref = TPoint{r.Width() / 2, r.Height() / 2};
  } else {
    TControl* primary = PrimaryControl();
    // Otherwise the candidates are the primary's siblings, measured from the centre of the union
    // of all selected controls' bounds.
    if (!primary || !primary->Parent()) return false;
    parent = primary->Parent();
    TRect u{0, 0, 0, 0};
    bool first = true;
    for (TComponent* c : FSelection) {
      auto* control = dynamic_cast<TControl*>(c);
      if (!control) continue;
      TRect b = control->BoundsRect();
      if (first) {
        u = b;
        first = false;
      } else {
        u.Left = std::min(u.Left, b.Left);
        u.Top = std::min(u.Top, b.Top);
        u.Right = std::max(u.Right, b.Right);
        u.Bottom = std::max(u.Bottom, b.Bottom);
      }
    }
    ref = TPoint{(u.Left + u.Right) / 2, (u.Top + u.Bottom) / 2};
  }
  // Only a single selected control is excluded; in a multiple selection, the selected controls
  // themselves can be chosen.
  TControl* single = FSelection.size() == 1 ? PrimaryControl() : nullptr;
  TControl* best = nullptr;
  Integer bestDistance = 10000;
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    // Captions are skipped, so an icon is reached through the icon itself.
    if (c == single || CaptionIcon(c)) continue;
    if (c->Owner() != FRoot && c->Owner() != this) continue;
    if (!CanSelectComponent(IconComponent(c))) continue;
    TRect b = c->BoundsRect();
    Integer dx = ref.X - (b.Left + b.Right) / 2;
    Integer dy = ref.Y - (b.Top + b.Bottom) / 2;
    Integer d = 10000;
    // Only a candidate on the arrow's side scores below 10000. For VK_LEFT, a reference point at
    // (100,100) and a candidate centre at (60,80) give dx 40 and dy 20, so d is 40 + 400/40 = 50
    // (the division truncates).
    switch (key) {
      case VK_LEFT:
        if (dx > 0) d = dx + dy * dy / dx;
        break;
      case VK_UP:
        if (dy > 0) d = dy + dx * dx / dy;
        break;
      case VK_RIGHT:
        // For the right arrow dx is negative, so both terms are negated to give |dx| + dy²/|dx|;
        // VK_DOWN mirrors this on the other axis.
        if (dx < 0) d = -dx - dy * dy / dx;
        break;
      case VK_DOWN:
        if (dy < 0) d = -dy - dx * dx / dy;
        break;
      default:
        break;
    }
    // The comparison is strict, so on a tie the earlier child keeps the place, and a score of
    // 10000 or more is never chosen.
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  // Returns true only when the selection moved; otherwise it is left unchanged.
  if (!best) return false;
  FSelection.assign(1, best);
  SelectionChanged();
  return true;
}

// ---- Announcing a change
// ------------------------------------------------------------------------------

void TzCustomFormDesigner::SelectionChanged() {
  // The counter stays raised for the whole update and is lowered on both the normal and the
  // exception path.
  ++FIconUpdate;
  try {
    // The old marks are moved out before the new ones are computed, so the old areas can be
    // repainted. For a multiple selection the selected controls are invalidated below.
    std::vector<TPoint> oldMarks = std::move(FCornerMarks);
    FCornerMarks = ComputeCornerMarks();
    if (!oldMarks.empty()) InvalidateCornerMarks(oldMarks);
    // This drops any non-visual object placed there by SelectSingle's other path.
    FSecondarySelection.clear();
    TControl* marked = nullptr;
    if (FDesignContainer && DesignedForm()) {
      if (FSelection.size() == 1) {
        TComponent* component = IconComponent(FSelection.front());
        // The handles look locked when controls are locked or the single component can neither
        // move nor be resized.
        FSelMarker->SetLockedLook(FLockControls ||
                                  (!CanMoveComponent(component) && !CanChangeSize(component)));
        // An inactive designer marks no control, so UpdateMarkers frees the handles.
        if (FActive) marked = dynamic_cast<TControl*>(FSelection.front());
      } else {
        for (TComponent* c : FSelection)
          if (auto* control = dynamic_cast<TControl*>(c)) control->Invalidate();
      }
    }
    FSelMarker->SetMarkedControl(marked);
    UpdateMarkers();
    // The root counts as selected exactly when the selection is empty; this is skipped while
    // FRestoring is set.
    if (FDesignSurface && !FRestoring) FDesignSurface->SetRootSelected(FSelection.empty());
    TDesignerSelections list;
    FillSelectionList(list);
    DesignerManager()->NotifySelectionChanged(this, list);
    RefreshStaticGuidelines();
  } catch (...) {
    --FIconUpdate;
    throw;
  }
  --FIconUpdate;
}

// ---- Grab handles
// -------------------------------------------------------------------------------------

void TzCustomFormDesigner::UpdateMarkers() {
  TControl* marked = FSelMarker->MarkedControl();
  // Without a marked control that has a parent, a visible marker, an active designer and a
  // container, the handle windows are freed.
  if (!FSelMarker->Visible() || !marked || !marked->Parent() || !FActive || !FDesignContainer) {
    FSelMarker->FreeHandles();
    return;
  }
  // While a drag runs, the handles are only hidden, not freed.
  if (FDragging) {
    FSelMarker->HideHandles();
    return;
  }
  TWinControl* frame = marked->Parent();
  Integer x = marked->Left(), y = marked->Top();
  // When the marker is not local, the handles live in the design container, so the control's
  // top-left is converted through screen coordinates into container coordinates.
  if (!FSelMarker->Local()) {
    frame = FDesignContainer;
    TPoint p = FDesignContainer->ScreenToClient(marked->Parent()->ClientToScreen(TPoint{x, y}));
    x = p.X;
    y = p.Y;
  }
  Integer w = marked->Width(), h = marked->Height();
  // Handles 1 to 8 are top-left, bottom-right, top-right, bottom-left, top-middle, bottom-middle,
  // left-middle and right-middle. For x 10, y 20, w 100, h 50, handle 5 sits at (60,20).
  const TPoint centres[8] = {{x, y},         {x + w, y + h},    {x + w, y},
                             {x, y + h},     {x + w / 2, y},    {x + w / 2, y + h},
                             {x, y + h / 2}, {x + w, y + h / 2}};
  for (Integer i = 0; i < 8; ++i) FSelMarker->PlaceHandle(i + 1, frame, centres[i]);
}

// ---- Corner marks of a multiple selection
// ---------------------------------------------------------------

std::vector<TPoint> TzCustomFormDesigner::ComputeCornerMarks() const {
  std::vector<TPoint> marks;
  // Marks exist only for two or more selected items, outside a drag, with DrawMultSel on and the
  // designer active; PaintCornerMarks checks the same conditions except activity.
  if (FSelection.size() < 2 || FDragging || !FSelMarker->DrawMultSel() || !FActive) return marks;
  marks.reserve(FSelection.size() * 4);
  for (TComponent* c : FSelection) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control || !control->Parent()) continue;
    // Screen coordinates of each client corner, inset by kMarkSize so the squares stay inside.
    // With a client origin at (200,100) and a client size of 80×40, the marks are (200,100),
    // (275,100), (200,135) and (275,135).
    TPoint o = control->ClientToScreen(TPoint{0, 0});
    Integer w = control->ClientWidth(), h = control->ClientHeight();
    marks.push_back(o);
    marks.push_back(TPoint{o.X + w - kMarkSize, o.Y});
    marks.push_back(TPoint{o.X, o.Y + h - kMarkSize});
    marks.push_back(TPoint{o.X + w - kMarkSize, o.Y + h - kMarkSize});
  }
  return marks;
}

void TzCustomFormDesigner::RefreshCornerMarks() {
  std::vector<TPoint> old = std::move(FCornerMarks);
  FCornerMarks = ComputeCornerMarks();
  // An unchanged list repaints nothing; otherwise both the old and the new squares are
  // invalidated.
  if (old == FCornerMarks) return;
  InvalidateCornerMarks(old);
  InvalidateCornerMarks(FCornerMarks);
}

// A mark is erased or drawn by the deepest window that holds its whole
// square (the windows above it cover the rest) and by any deeper window it
// only partly overlaps. Windows are found through a coarse grid of the
// screen, so a large selection costs little more than its marks.
void TzCustomFormDesigner::InvalidateCornerMarks(const std::vector<TPoint>& marks) {
  if (marks.empty() || !FDesignContainer || !FDesignContainer->HandleAllocated()) return;
  struct Window {
    TWinControl* Control;
    TRect Screen;
    Integer Depth;
  };
  std::vector<Window> windows;
  // A depth-first walk records each windowed descendant that has a handle, with its client
  // rectangle on screen and its depth (the container is 0). A window without a handle is skipped
  // together with its children.
  std::vector<std::pair<TWinControl*, Integer>> pending{{FDesignContainer, 0}};
  while (!pending.empty()) {
    auto [w, depth] = pending.back();
    pending.pop_back();
    if (!w->HandleAllocated()) continue;
    TPoint o = w->ClientToScreen(TPoint{0, 0});
    windows.push_back({w, TRect{o.X, o.Y, o.X + w->ClientWidth(), o.Y + w->ClientHeight()}, depth});
    for (Integer i = 0; i < w->ControlCount(); ++i)
      if (auto* child = dynamic_cast<TWinControl*>(w->Controls(i)))
        pending.push_back({child, depth + 1});
  }
  constexpr Integer kCell = 64;
  // Divides with rounding toward negative infinity, because screen coordinates can be negative: -1
  // and -64 fall in cell -1, and -65 falls in cell -2.
  auto cellOf = [](Integer v) { return v >= 0 ? v / kCell : (v - kCell + 1) / kCell; };
  auto key = [](Integer cx, Integer cy) {
    // Cell x goes into the high 32 bits and cell y into the low 32 as unsigned, so a negative y
    // cannot spread sign bits over x.
    return (static_cast<Int64>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
  };
  std::unordered_map<Int64, std::vector<std::size_t>> cells;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const TRect& r = windows[i].Screen;
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    // A window is listed in every cell it touches; the bottom and right edges are exclusive, hence
    // the - 1.
    for (Integer cy = cellOf(r.Top); cy <= cellOf(r.Bottom - 1); ++cy)
      for (Integer cx = cellOf(r.Left); cx <= cellOf(r.Right - 1); ++cx)
        cells[key(cx, cy)].push_back(i);
  }
  std::vector<std::size_t> candidates;
  for (const TPoint& m : marks) {
    TRect square{m.X, m.Y, m.X + kMarkSize, m.Y + kMarkSize};
    candidates.clear();
    for (Integer cy = cellOf(square.Top); cy <= cellOf(square.Bottom - 1); ++cy)
      for (Integer cx = cellOf(square.Left); cx <= cellOf(square.Right - 1); ++cx) {
        auto it = cells.find(key(cx, cy));
        if (it == cells.end()) continue;
        for (std::size_t i : it->second) {
          const TRect& r = windows[i].Screen;
          if (square.Right <= r.Left || square.Left >= r.Right || square.Bottom <= r.Top ||
              square.Top >= r.Bottom)
            continue;
          // A window that spans several cells the square touches would otherwise be listed more
          // than once.
          if (std::find(candidates.begin(), candidates.end(), i) == candidates.end())
            candidates.push_back(i);
        }
      }
    // Stays -1 when no window holds the whole square, and then every overlapping window is
    // invalidated.
    Integer holder = -1;  // depth of the deepest window holding the whole square
    for (std::size_t i : candidates) {
      const TRect& r = windows[i].Screen;
      bool whole = square.Left >= r.Left && square.Right <= r.Right && square.Top >= r.Top &&
                   square.Bottom <= r.Bottom;
      if (whole) holder = std::max(holder, windows[i].Depth);
    }
    for (std::size_t i : candidates) {
      // Windows shallower than the holder are covered by it at this square and are skipped.
      if (windows[i].Depth < holder) continue;
      const TRect& r = windows[i].Screen;
      // The square is converted to the window's client coordinates, and the window is told to
      // erase its background.
      TRect local{square.Left - r.Left, square.Top - r.Top, square.Right - r.Left,
                  square.Bottom - r.Top};
      InvalidateRect(windows[i].Control->WindowHandle(), &local, true);
    }
  }
}

void TzCustomFormDesigner::PaintCornerMarks(TWinControl* control, HDC dc) {
  if (FSelection.size() < 2 || FDragging || !FSelMarker->DrawMultSel() || !dc) return;
  bool local = FSelMarker->Local();
  // In local mode each selected control draws marks in its own four client corners, and other
  // controls draw nothing.
  if (local && !IsIn(FSelection, control)) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(kMarkColor);
  auto square = [&](TPoint p) {
    canvas.FillRect(TRect{p.X, p.Y, p.X + kMarkSize, p.Y + kMarkSize});
  };
  if (local) {
    Integer w = control->ClientWidth(), h = control->ClientHeight();
    square({0, 0});
    square({w - kMarkSize, 0});
    square({0, h - kMarkSize});
    square({w - kMarkSize, h - kMarkSize});
  } else {
    // Otherwise every stored screen mark is converted to this control's client coordinates and
    // drawn.
    for (const TPoint& m : FCornerMarks) square(control->ScreenToClient(m));
  }
  // The canvas is detached before it goes out of scope, so it stops using the caller's DC.
  canvas.SetHandle(nullptr);
}

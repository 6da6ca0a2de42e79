// The designer's mouse state machine (rubber band, moving, sizing,
// inserting), its feedback on screen, grid snapping, proportional sizing,
// cancelling, the drag hint and the keyboard commands that move and size
// the selection.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "designer/BoundCtrl.h"
#include "designer/DesignSurface.h"
#include "designer/DraggedControl.h"
#include "designer/FormDesigner.h"
#include "designer/GrabHandles.h"
#include "platform/ui/Timers.h"
#include "platform/ui/WinApi.h"

namespace {

// Linear search by pointer.
bool IsIn(const std::vector<TComponent*>& list, const TComponent* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Swaps coordinates so that Left <= Right and Top <= Bottom. A drag from (50,40) back to (10,20)
// gives {10,20,50,40}.
TRect Normalized(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// num / den rounded to the nearest integer, halves to the even neighbour
// (den > 0).
Integer NearestRatio(Int64 num, Int64 den) {
  // C++ division truncates toward zero, so a negative remainder is shifted to get the floor. -7/2:
  // q = -3, r = -1 becomes q = -4, r = 1; 2r equals den and q is even, so the result is -4. 7/2
  // gives 4 and 5/2 gives 2.
  Int64 q = num / den, r = num % den;
  if (r < 0) {  // floor division
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && q % 2 != 0)) q += 1;
  return static_cast<Integer>(q);
}

// The control itself when it accepts child controls, else its nearest
// parent that does; never above the design container.
TWinControl* AcceptingContainer(TControl* control, TWinControl* container) {
  // A null control, or a chain without an accepting control below the container, yields the
  // container.
  for (TControl* c = control; c && c != container; c = c->Parent()) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (w && w->ControlStyle().Contains(csAcceptsControls)) return w;
  }
  return container;
}

}  // namespace

TPoint TzCustomFormDesigner::ContainerToParent(TPoint p) const {
  // Drag points are held in the design container's client coordinates. They are mapped through the
  // screen when the operation parent is a different control.
  if (!FOperationParent || !FDesignContainer || FOperationParent == FDesignContainer) return p;
  return FOperationParent->ScreenToClient(FDesignContainer->ClientToScreen(p));
}

// ---- Mouse down --------------------------------------------------------------------------------

void TzCustomFormDesigner::DesignMouseDown(TControl* sender, TMouseButton button, TShiftState shift,
                                           Integer x, Integer y) {
  // Presses are ignored during a drag or while inactive.
  if (FDragging || !FActive) return;
  if (FDesignSurface) {
    // Focus failures are swallowed so that the press is still processed.
    try {
      if (FDesignSurface->CanFocus() && !FDesignSurface->Focused()) FDesignSurface->SetFocus();
    } catch (...) {
    }
  } else if (TCustomForm* form = DesignedForm();
             form && form->HandleAllocated() && FDesignContainer && !FDesignContainer->Focused()) {
    ::SetFocus(form->WindowHandle());
  }
  TPoint p{x, y};
  TControl* hit = HitTest(p);
  if (InplaceEditorOpen()) CloseInplaceEditor(true);
  // Shown tab-order badges take the press first: it numbers a control.
  if (TabOrderBadgesShown() && OfferPressToBadges(hit)) return;
  // A press on the container itself counts as a press on empty space.
  TControl* object = hit == FDesignContainer ? nullptr : hit;
  TControl* marked = FSelMarker->MarkedControl();

  if (button == mbRight) {
    // A right press on an unselected control, other than the marked one, selects it alone. On
    // empty space a single selection is cleared. Then the menu opens at the screen point.
    if (object && !dynamic_cast<TSmallRect*>(object)) {
      if (!IsIn(FSelection, object) && object != marked) SelectSingle(IconComponent(object), false);
    } else if (!object && FSelection.size() == 1) {
      EmptySelection();
    }
    if (!FReadOnly && FDesignContainer) {
      TPoint screen = FDesignContainer->ClientToScreen(p);
      ShowLocalMenu(screen.X, screen.Y);
    }
    return;
  }
  bool doubleClick = button == mbLeft && shift.Contains(ssDouble);

  // A grab handle: size the marked control.
  if (auto* handle = dynamic_cast<TSmallRect*>(object)) {
    // A handle press does nothing without a marked control. A multiple selection shrinks to the
    // marked control.
    if (!marked) return;
    if (FSelection.size() > 1) SelectSingle(IconComponent(marked), true);
    if (!CanChangeSize(IconComponent(marked))) return;
    SetOperationParent(marked->Parent() ? marked->Parent() : FDesignContainer);
    TRect r = handle->ScreenRect();
    // The drag starts at the handle's centre in container coordinates, so the edges follow the
    // handle rather than the exact press point.
    TPoint centre = ScreenToContainer(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    FDragHandle = handle->Number();
    BeginDrag(ddSizing, centre);
    return;
  }

  // An armed palette class: insert it.
  if (DesignerManager()->ArmedClass()) {
    if (FReadOnly) return;
    TPoint start = p;
    if (FSnapToGrid) {
      // Snaps down to the grid: with step 8, x = 21 becomes 16.
      start.X = FGridStepX * (start.X / FGridStepX);
      start.Y = FGridStepY * (start.Y / FGridStepY);
    }
    // The new control's parent is the pressed control if it accepts children, otherwise its
    // nearest ancestor that does.
    SetOperationParent(AcceptingContainer(object, FDesignContainer));
    BeginDrag(ddInserting, start);
    return;
  }

  bool ctrl = shift.Contains(ssCtrl);
  if (FMultiSelect) {
    // Empty space, or any press with Ctrl, starts a rubber band unless it is a double click. With
    // Ctrl over a control, the band works inside that control's accepting container.
    if (!object || ctrl) {
      if (doubleClick) {
        RunDefaultEdit(LocalMenuComponent());
        return;
      }
      SetOperationParent(ctrl && object ? AcceptingContainer(object, FDesignContainer)
                                        : FDesignContainer);
      BeginDrag(ddRubberBand, p);
      return;
    }
    bool selected = IsIn(FSelection, object);
    // Shift toggles membership without starting a drag; an addition expands groups.
    if (shift.Contains(ssShift)) {
      if (selected) {
        FSelection.erase(std::find(FSelection.begin(), FSelection.end(), object));
      } else {
        FSelection.push_back(object);
        ExpandGroups();
      }
      SelectionChanged();
      return;
    }
    if (!selected) {
      SelectSingle(IconComponent(object), false);
    } else {
      // A move applies to siblings only.
      TWinControl* parent = object->Parent();
      std::size_t before = FSelection.size();
      FSelection.erase(std::remove_if(FSelection.begin(), FSelection.end(),
                                      [&](TComponent* c) {
                                        auto* control = dynamic_cast<TControl*>(c);
                                        return control && control->Parent() != parent;
                                      }),
                       FSelection.end());
      if (FSelection.size() != before || !FSecondarySelection.empty()) SelectionChanged();
    }
  } else {
    if (object) {
      if (!IsIn(FSelection, object) && object != marked) SelectSingle(IconComponent(object), false);
    } else if (FSelection.size() == 1) {
      EmptySelection();
    }
  }
  if (doubleClick) {
    RunDefaultEdit(LocalMenuComponent());
    return;
  }
  // A move starts only on a selected control, and only if at least one selected component may
  // move.
  if (!object || !IsIn(FSelection, object)) return;
  bool canMove = std::any_of(FSelection.begin(), FSelection.end(),
                             [&](TComponent* c) { return CanMoveComponent(IconComponent(c)); });
  if (!canMove) return;
  SetOperationParent(object->Parent() ? object->Parent() : FDesignContainer);
  BeginDrag(ddMoving, p);
}

// ---- Beginning and ending a drag
// ----------------------------------------------------------------------

void TzCustomFormDesigner::BeginDrag(TDesignDragMode mode, TPoint p) {
  // Locked controls block moving and sizing, but rubber band and inserting still start.
  if (FLockControls && (mode == ddMoving || mode == ddSizing)) return;
  if (!FDesignContainer) return;
  if (!FOperationParent) SetOperationParent(FDesignContainer);
  // The corner marks are taken out for the drag and their old area is invalidated.
  std::vector<TPoint> marks = std::move(FCornerMarks);
  FCornerMarks.clear();
  FDragging = true;
  FDragMode = mode;
  FProportional = false;
  FFeedbackShown = false;
  // A move in BDS style uses images of each selected control and of its icon caption; EndDrag
  // frees them.
  if (mode == ddMoving && FBDSStyle) {
    for (TComponent* c : FSelection) {
      auto* control = dynamic_cast<TControl*>(c);
      if (!control) continue;
      FDragImages.push_back(new TDraggedControl(control));
      if (TControl* caption = IconCaption(control))
        FDragImages.push_back(new TDraggedControl(caption));
    }
  }
  if (mode == ddSizing)
    if (TControl* primary = PrimaryControl()) FStartBounds = primary->BoundsRect();
  // Left/Top hold the start point and Right/Bottom the current one, so the offset begins at 0.
  FDragRect = TRect{p.X, p.Y, p.X, p.Y};
  SetCapture(FDesignContainer->Handle());
  // With FDragParentLimit set, the cursor is confined to the operation parent's client area on
  // screen.
  if (FDragParentLimit && FOperationParent->HandleAllocated()) {
    TPoint o = FOperationParent->ClientToScreen(TPoint{0, 0});
    TRect clip{o.X, o.Y, o.X + FOperationParent->ClientWidth(),
               o.Y + FOperationParent->ClientHeight()};
    ClipCursor(&clip);
  }
  FSelMarker->HideHandles();
  InvalidateCornerMarks(marks);
  // Pending painting of the parent is done first, so it cannot paint over the first outline.
  FOperationParent->Update();
  DrawFeedback();
}

void TzCustomFormDesigner::EndDrag() {
  // Drawing the inverted outline again erases it.
  if (FFeedbackShown) DrawFeedback();  // a second inverted drawing erases the first
  ReleaseCapture();
  ClipCursor(nullptr);
  RemoveGuidelines();
  FDragging = false;
  HideHint();
  // The images are moved out before deletion, so FDragImages is already empty.
  std::vector<TDraggedControl*> images = std::move(FDragImages);
  FDragImages.clear();
  for (TDraggedControl* image : images) delete image;
  FDragMode = ddNone;
}

void TzCustomFormDesigner::RepaintSizedControl(TControl* control) {
  TWinControl* parent = control->Parent();
  if (!parent || !parent->HandleAllocated()) return;
  TRect now = control->BoundsRect();
  // The union of the start and current bounds is invalidated, so area uncovered by shrinking is
  // repainted too.
  TRect both{std::min(now.Left, FStartBounds.Left), std::min(now.Top, FStartBounds.Top),
             std::max(now.Right, FStartBounds.Right), std::max(now.Bottom, FStartBounds.Bottom)};
  InvalidateRect(parent->Handle(), &both, true);
  control->Invalidate();
}

void TzCustomFormDesigner::CancelDrag() {
  if (!FDragging) return;
  bool sizing = FDragMode == ddSizing;
  EndDrag();
  // In BDS style the control was resized live, so cancelling restores its start bounds. Other
  // modes only drew outlines.
  if (sizing && FBDSStyle)
    if (TControl* primary = PrimaryControl()) primary->SetBoundsRect(FStartBounds);
  FCornerMarks = ComputeCornerMarks();
  InvalidateCornerMarks(FCornerMarks);
  UpdateMarkers();
}

// ---- Feedback
// -------------------------------------------------------------------------------------------

// The sized control's new bounds from the current point, in the operation
// parent's coordinates; proportional sizing keeps the starting ratio.
TRect TzCustomFormDesigner::SizingRect() const {
  const TRect& R = FStartBounds;
  // The current point is mapped into the parent's coordinates, the same system as FStartBounds.
  TPoint p = ContainerToParent(TPoint{FDragRect.Right, FDragRect.Bottom});
  TRect r = R;
  // Handle 1 moves the left and top edges, 2 right and bottom, 3 right and top, 4 left and bottom.
  // Handle 5 moves the top edge, 6 the bottom, 7 the left, 8 the right.
  switch (FDragHandle) {
    case 1:
      r = TRect{p.X, p.Y, R.Right, R.Bottom};
      break;
    case 2:
      r = TRect{R.Left, R.Top, p.X, p.Y};
      break;
    case 3:
      r = TRect{R.Left, p.Y, p.X, R.Bottom};
      break;
    case 4:
      r = TRect{p.X, R.Top, R.Right, p.Y};
      break;
    case 5:
      r = TRect{R.Left, p.Y, R.Right, R.Bottom};
      break;
    case 6:
      r = TRect{R.Left, R.Top, R.Right, p.Y};
      break;
    case 7:
      r = TRect{p.X, R.Top, R.Right, R.Bottom};
      break;
    case 8:
      r = TRect{R.Left, R.Top, p.X, R.Bottom};
      break;
    default:
      break;
  }
  Integer w0 = R.Width(), h0 = R.Height();
  if (FProportional && w0 != 0 && h0 != 0) {
    Integer newW = r.Right - r.Left, newH = r.Bottom - r.Top;
    // Edge handles scale the other side. Start 100x50 with the bottom edge dragged to height 80
    // gives width 100*80/50 = 160, truncated.
    if (FDragHandle == 5 || FDragHandle == 6) {
      r.Right = r.Left + (w0 * newH) / h0;
    } else if (FDragHandle == 7 || FDragHandle == 8) {
      r.Bottom = r.Top + (h0 * newW) / w0;
    } else {
      // g = newW / W0 against h = newH / H0, compared and scaled exactly.
      bool widthCut = Int64{newW} * h0 >= Int64{newH} * w0;
      Integer w = NearestRatio(Int64{w0} * newH, h0), hh = NearestRatio(Int64{h0} * newW, w0);
      switch (FDragHandle) {
        case 1:
          widthCut ? (void)(r.Left = r.Right - w) : (void)(r.Top = r.Bottom - hh);
          break;
        case 2:
          widthCut ? (void)(r.Right = r.Left + w) : (void)(r.Bottom = r.Top + hh);
          break;
        case 3:
          widthCut ? (void)(r.Right = r.Left + w) : (void)(r.Top = r.Bottom - hh);
          break;
        case 4:
          widthCut ? (void)(r.Left = r.Right - w) : (void)(r.Bottom = r.Top + hh);
          break;
        default:
          break;
      }
    }
  }
  // Normalized, so a handle dragged past the opposite edge still yields a positive size.
  return Normalized(r);
}

// Draws the feedback of the current drag state. Inverted outlines toggle:
// drawn twice they vanish; live sizing and drag images are simply placed.
void TzCustomFormDesigner::DrawFeedback() {
  if (!FDragging || !FOperationParent) return;
  // The offset of the current point from the start; a mirrored parent reverses x.
  Integer dx = FDragRect.Right - FDragRect.Left, dy = FDragRect.Bottom - FDragRect.Top;
  if (FOperationParent->IsMirroredCoords()) dx = -dx;
  // Outlines are inverted except for moving and sizing in BDS style, which update live.
  bool inverted = !FBDSStyle || FDragMode == ddRubberBand || FDragMode == ddInserting;
  if (!inverted) {
    if (FDragMode == ddSizing) {
      if (TControl* primary = PrimaryControl()) {
        TRect r = SizingRect();
        // Bounds are set only when they change.
        if (r != primary->BoundsRect()) primary->SetBoundsRect(r);
      }
    } else if (FDragMode == ddMoving) {
      for (TDraggedControl* image : FDragImages) image->MoveBy(dx, dy);
    }
    return;
  }
  if (!FOperationParent->HandleAllocated()) return;
  HWND window = FOperationParent->WindowHandle();
  HDC dc = GetDC(window);
  if (!dc) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetStyle(bsClear);
  // With pmNotXor, drawing the same outline twice restores the pixels; DesignMouseMove and EndDrag
  // erase this way.
  canvas.Pen()->SetMode(pmNotXor);
  canvas.Pen()->SetColor(clBlack);
  bool band = FDragMode == ddRubberBand;
  canvas.Pen()->SetStyle(band ? psDot : psSolid);
  canvas.Pen()->SetWidth(band ? 1 : 2);
  switch (FDragMode) {
    case ddRubberBand:
    case ddInserting: {
      TPoint a = ContainerToParent(TPoint{FDragRect.Left, FDragRect.Top});
      TPoint b = ContainerToParent(TPoint{FDragRect.Right, FDragRect.Bottom});
      canvas.Rectangle(Normalized(TRect{a.X, a.Y, b.X, b.Y}));
      break;
    }
    case ddMoving:
      // Each movable selected control is outlined at its bounds plus the offset.
      for (TComponent* c : FSelection) {
        auto* control = dynamic_cast<TControl*>(c);
        if (!control || !CanMoveComponent(IconComponent(c))) continue;
        TRect r = control->BoundsRect();
        canvas.Rectangle(TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
      }
      break;
    case ddSizing:
      canvas.Rectangle(SizingRect());
      break;
    default:
      break;
  }
  canvas.SetHandle(nullptr);
  ReleaseDC(window, dc);
  // Tracks whether an outline is visible. The live path returns before this, so the flag stays
  // false there.
  FFeedbackShown = !FFeedbackShown;
}

String TzCustomFormDesigner::DragHintText() {
  if (!FDragging) return String();
  Integer dx = FDragRect.Right - FDragRect.Left, dy = FDragRect.Bottom - FDragRect.Top;
  if (FDragMode == ddMoving) {
    // The new top-left corner of the selection's bounding box.
    bool any = false;
    Integer left = 0, top = 0;
    for (TComponent* c : FSelection) {
      auto* control = dynamic_cast<TControl*>(c);
      if (!control) continue;
      // The minimum Left and Top over the selected controls, plus the offset. Controls at (10,20)
      // and (30,5) dragged by (+8,+4) show "18, 9".
      left = any ? std::min(left, control->Left()) : control->Left();
      top = any ? std::min(top, control->Top()) : control->Top();
      any = true;
    }
    if (!any) return String();
    return std::to_string(left + dx) + ", " + std::to_string(top + dy);
  }
  if (FDragMode == ddSizing) {
    TRect r = SizingRect();
    return std::to_string(r.Width()) + ", " + std::to_string(r.Height());
  }
  return String();
}

// ---- Mouse move and up
// ---------------------------------------------------------------------------------

void TzCustomFormDesigner::DesignMouseMove(TControl* sender, TShiftState shift, Integer x,
                                           Integer y) {
  if (!FDragging) {
    // Without a drag, movement only tracks hovering.
    SetHoveredControl(DesignObjectOf(sender));
    return;
  }
  // Ctrl during sizing makes the sizing proportional; a zero-size start cannot be.
  bool proportional = FDragMode == ddSizing && shift.Contains(ssCtrl) &&
                      FStartBounds.Width() != 0 && FStartBounds.Height() != 0;
  // Toggling Ctrl alone forces a redraw even when the point stays the same.
  bool proportionalChanged = proportional != FProportional;
  TPoint p{x, y};
  bool guidedX = false, guidedY = false;
  if ((FDragMode == ddMoving || FDragMode == ddSizing) && FAutoAlign) {
    Integer dx = 0, dy = 0;
    GuidelineOffset(TRect{FDragRect.Left, FDragRect.Top, p.X, p.Y}, dx, dy, guidedX, guidedY);
    // Guidelines pull the point only when it lies within 2 pixels of them.
    if (dx != 0 && std::abs(dx) <= 2) p.X -= dx;
    if (dy != 0 && std::abs(dy) <= 2) p.Y -= dy;
  }
  if (FSnapToGrid && FDragMode != ddRubberBand) {
    // Whole grid steps from the start point (truncating toward zero).
    if (!guidedX) p.X = FDragRect.Left + ((p.X - FDragRect.Left) / FGridStepX) * FGridStepX;
    if (!guidedY) p.Y = FDragRect.Top + ((p.Y - FDragRect.Top) / FGridStepY) * FGridStepY;
  }
  // Nothing changed, so nothing is redrawn.
  if (p.X == FDragRect.Right && p.Y == FDragRect.Bottom && !proportionalChanged) return;
  // The old state must still be current so the erasing draw matches the visible outline.
  if (FFeedbackShown) DrawFeedback();  // erase, drawn with the old state
  FDragRect.Right = p.X;
  FDragRect.Bottom = p.Y;
  FProportional = proportional;
  // The drag hint follows the point once shown; until then the hint timer
  // brings it, as it brings a hover hint.
  if (FShowHints && HintShowing()) {
    String text = DragHintText();
    if (!text.empty()) ShowHintText(text);
  } else if (FShowHints && FHintTimer && !FHintTimer->Enabled()) {
    // The hint timer needs a hovered control, so the operation parent is used if none is set.
    if (!FHoveredControl) FHoveredControl = FOperationParent;
    FHintTimer->SetEnabled(true);
  }
  DrawFeedback();
}

void TzCustomFormDesigner::DesignMouseUp(TControl* sender, TMouseButton button, TShiftState shift,
                                         Integer x, Integer y) {
  if (!FDragging) return;
  // Mode, rectangle and sizing result are captured first because EndDrag resets the drag state.
  TDesignDragMode mode = FDragMode;
  TRect drag = FDragRect;
  TRect sized = mode == ddSizing ? SizingRect() : TRect{};
  EndDrag();
  switch (mode) {
    case ddRubberBand: {
      TPoint a = ContainerToParent(TPoint{drag.Left, drag.Top});
      TPoint b = ContainerToParent(TPoint{drag.Right, drag.Bottom});
      TRect band = Normalized(TRect{a.X, a.Y, b.X, b.Y});
      // Without Shift the band replaces the selection; with Shift it adds to it.
      if (!shift.Contains(ssShift)) FSelection.clear();
      TWinControl* parent = FOperationParent ? FOperationParent : FDesignContainer;
      for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        bool icon = IconComponent(c) != c;
        // Only root-owned controls, or controls standing for another component through
        // IconComponent, can be banded.
        if (c->Owner() != FRoot && !icon) continue;
        if (CaptionIcon(c)) continue;
        TRect r = c->BoundsRect();
        // Overlap width and height. Edges that merely touch give 0 and do not select: a control
        // spanning 0..10 against a band from 10 gives w = 0.
        Integer w = std::min(r.Right, band.Right) - std::max(r.Left, band.Left);
        Integer h = std::min(r.Bottom, band.Bottom) - std::max(r.Top, band.Top);
        if (w <= 0 || h <= 0) continue;
        if (!CanSelectComponent(IconComponent(c))) continue;
        // Re-adding at the end avoids duplicates and makes the control the last entry.
        auto it = std::find(FSelection.begin(), FSelection.end(), c);
        if (it != FSelection.end()) FSelection.erase(it);
        FSelection.push_back(c);
      }
      SelectionChanged();
      break;
    }
    case ddMoving: {
      Integer dx = drag.Right - drag.Left, dy = drag.Bottom - drag.Top;
      if (FOperationParent && FOperationParent->IsMirroredCoords()) dx = -dx;
      // A zero offset changes nothing and marks nothing modified.
      if (dx == 0 && dy == 0) break;
      std::vector<TPoint> oldMarks = ComputeCornerMarks();
      std::vector<TControl*> moved;
      for (TComponent* c : FSelection)
        if (auto* control = dynamic_cast<TControl*>(c);
            control && CanMoveComponent(IconComponent(c)))
          moved.push_back(control);
      ChangeBounds(moved, dx, dy, 0, 0);
      FCornerMarks = ComputeCornerMarks();
      // Both the old and new marks are invalidated, so the old ones are erased.
      InvalidateCornerMarks(oldMarks);
      InvalidateCornerMarks(FCornerMarks);
      NotifyModified();
      break;
    }
    case ddSizing: {
      TControl* primary = PrimaryControl();
      if (!primary) break;
      if (FBDSStyle) {
        // In BDS style the control was already resized live; it is only repainted and marked
        // modified if its bounds changed.
        if (primary->BoundsRect() != FStartBounds) {
          RepaintSizedControl(primary);
          NotifyModified();
        }
      } else if (sized != primary->BoundsRect()) {
        primary->SetBoundsRect(sized);
        UpdateMarkers();
        NotifyModified();
      }
      break;
    }
    case ddInserting: {
      // A plain click gives a zero-size rectangle, passed on as width and height 0.
      TRect r = Normalized(drag);
      TPoint pos = ContainerToParent(TPoint{r.Left, r.Top});
      TClass armed = DesignerManager()->ArmedClass();
      TWinControl* parent = FOperationParent ? FOperationParent : FDesignContainer;
      TComponent* created =
          armed ? InsertNewComponent(armed, parent, pos.X, pos.Y, r.Width(), r.Height()) : nullptr;
      if (created) SelectSingle(created, true);
      // The class is disarmed unless sticky, even when nothing was created.
      DesignerManager()->DisarmUnlessSticky();
      break;
    }
    default:
      break;
  }
  // Corner marks, markers and guidelines are refreshed after every mode.
  FCornerMarks = ComputeCornerMarks();
  UpdateMarkers();
  RefreshStaticGuidelines();
}

// ---- Moving and sizing a selection at once
// ---------------------------------------------------------------

// Offsets the bounds of every control as one change: the parents realign
// once afterwards, not once per control, and the widget set places the
// windows in one pass.
void TzCustomFormDesigner::ChangeBounds(const std::vector<TControl*>& controls, Integer dx,
                                        Integer dy, Integer dw, Integer dh) {
  // Bounds takes left, top, width and height, so dw and dh change the size.
  std::vector<std::pair<TControl*, TRect>> places;
  for (TControl* c : controls)
    places.emplace_back(c,
                        Bounds(c->Left() + dx, c->Top() + dy, c->Width() + dw, c->Height() + dh));
  SetBoundsBatched(places);
}

// ---- Keys
// ----------------------------------------------------------------------------------------------

void TzCustomFormDesigner::ApplyKeyboardMove(Word key, TShiftState shift) {
  if (FSelection.empty()) return;
  bool ctrl = shift.Contains(ssCtrl), withShift = shift.Contains(ssShift);
  Integer dx = 0, dy = 0, dw = 0, dh = 0;
  // Ctrl moves, Shift alone sizes, and Ctrl+Shift moves by a grid step; h and v point at the
  // position or size deltas. Shift+Right widens by 1; Ctrl+Shift+Left with step 8 moves left by 8.
  Integer sx = ctrl && withShift ? FGridStepX : 1, sy = ctrl && withShift ? FGridStepY : 1;
  Integer& h = ctrl ? dx : dw;
  Integer& v = ctrl ? dy : dh;
  switch (key) {
    case VK_LEFT:
      h = -sx;
      break;
    case VK_RIGHT:
      h = sx;
      break;
    case VK_UP:
      v = -sy;
      break;
    case VK_DOWN:
      v = sy;
      break;
    default:
      // Other keys leave the selection untouched.
      return;
  }
  std::vector<std::pair<TControl*, TRect>> places;
  for (TComponent* c : FSelection)
    if (auto* control = dynamic_cast<TControl*>(c))
      places.emplace_back(control, Bounds(control->Left() + dx, control->Top() + dy,
                                          control->Width() + dw, control->Height() + dh));
  // Nothing selected to move or size: no change, no undo step.
  if (places.empty()) return;
  PlaceSelection(places);
}

void TzCustomFormDesigner::DesignKeyDown(TControl* sender, Word& key, TShiftState shift) {
  bool ctrl = shift.Contains(ssCtrl), withShift = shift.Contains(ssShift);
  switch (key) {
    case VK_TAB:
      SelectNextComponent();
      break;
    case VK_RETURN:
      if (FSelection.size() == 1) {
        // Text editing starts only for one real control that is not an icon, a handle or a caption
        // icon.
        TComponent* entry = FSelection.front();
        if (IconComponent(entry) == entry && !dynamic_cast<TSmallRect*>(entry) &&
            !CaptionIcon(dynamic_cast<TControl*>(entry)))
          StartTextEdit();
      }
      break;
    case VK_SHIFT:
    case VK_CONTROL:
      RefreshStaticGuidelines();
      break;
    case VK_ESCAPE:
      // Escape first hides tab-order badges, then cancels a drag, else selects the primary
      // control's parent.
      if (TabOrderBadgesShown())
        HideTabOrderBadges();
      else if (FDragging)
        CancelDrag();
      else
        SelectParentOfPrimary();
      break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Arrows do nothing during a drag; without modifiers they select a neighbour.
      if (FDragging) break;
      if (!ctrl && !withShift)
        NeighbourSelect(key);
      else
        ApplyKeyboardMove(key, shift);
      break;
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes.
      if (ctrl)
        CopySelected();
      else if (withShift)
        PasteComponents();
      break;
    case VK_DELETE:
      DeleteSelected();
      break;
    case VK_F4:
      if (ctrl) SetActive(false);
      break;
    default:
      break;
  }
  // Every key that arrives nonzero is passed on to the manager after the designer's own handling.
  if (key != 0) DesignerManager()->RouteKeyDown(this, key, shift);
}

void TzCustomFormDesigner::DesignKeyUp(TControl* sender, Word& key, TShiftState shift) {
  if (key == VK_SHIFT || key == VK_CONTROL) RefreshStaticGuidelines();
}

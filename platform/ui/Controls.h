// The control hierarchy: TControl (bounds, parent, alignment, anchors,
// colours and fonts inherited from the parent, messages), TGraphicControl
// (painted and fed by its parent), TWinControl (a window of its own, child
// controls, focus and tab order) and TCustomControl (a window with a canvas),
// plus drag and drop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/BasicAction.h"
#include "platform/ui/Graphics.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TDragObject;
class TControlCanvas;
class TCustomImageList;
class TControlActionLink;
namespace ws {
struct TWindow;
}

// ---- Enumerations and sets ----------------------------------------------------------
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
PTypeInfo TypeInfo_TAlign();
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
PTypeInfo TypeInfo_TAnchorKind();
PTypeInfo TypeInfo_TAnchors();
inline const TAnchors AnchorsDefault{akLeft, akTop};

enum TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
  csNeedsBorderPaint,
  csParentBackground
};
using TControlStyle = TSet<TControlStyleFlag>;
enum TControlStateFlag {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
  csDesignerHide,
  csRecreating,
  csAligning
};
using TControlState = TSet<TControlStateFlag>;

enum TDragMode { dmManual, dmAutomatic };
PTypeInfo TypeInfo_TDragMode();
enum TDragKind { dkDrag, dkDock };
PTypeInfo TypeInfo_TDragKind();
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
PTypeInfo TypeInfo_TBiDiMode();
// Border styles of forms; controls use the bsNone..bsSingle part.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
PTypeInfo TypeInfo_THelpType();
using TCaption = String;
PTypeInfo TypeInfo_TCaption();
using TTabOrder = Integer;
PTypeInfo TypeInfo_TTabOrder();
using TConstraintSize = Integer;
PTypeInfo TypeInfo_TConstraintSize();
using TImageIndex = Integer;
PTypeInfo TypeInfo_TImageIndex();

using TModalResult = Integer;
enum : TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10
};
PTypeInfo TypeInfo_TModalResult();

// ---- Events --------------------------------------------------------------------------
using WideChar = char16_t;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, Integer, Integer>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, Integer, Integer>;
using TKeyEvent = TEvent<TObject*, Word&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, WideChar&>;
using TDragOverEvent = TEvent<TObject*, TObject*, Integer, Integer, TDragState, bool&>;
using TDragDropEvent = TEvent<TObject*, TObject*, Integer, Integer>;
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;
using TEndDragEvent = TEvent<TObject*, TObject*, Integer, Integer>;
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>;
using TCanResizeEvent = TEvent<TObject*, Integer&, Integer&, bool&>;
using TConstrainedResizeEvent = TEvent<TObject*, Integer&, Integer&, Integer&, Integer&>;
using TMouseWheelEvent = TEvent<TObject*, TShiftState, Integer, TPoint, bool&>;
class TDragDockObject;
using TDockDropEvent = TEvent<TObject*, TDragDockObject*, Integer, Integer>;
using TDockOverEvent = TEvent<TObject*, TDragDockObject*, Integer, Integer, TDragState, bool&>;
using TStartDockEvent = TEvent<TObject*, TDragDockObject*&>;
using TUnDockEvent = TEvent<TObject*, TControl*, TWinControl*, bool&>;
using TGetSiteInfoEvent = TEvent<TObject*, TControl*, TRect&, TPoint, bool&>;
PTypeInfo TypeInfo_TDockDropEvent();
PTypeInfo TypeInfo_TDockOverEvent();
PTypeInfo TypeInfo_TStartDockEvent();
PTypeInfo TypeInfo_TUnDockEvent();
PTypeInfo TypeInfo_TGetSiteInfoEvent();
PTypeInfo TypeInfo_TMouseEvent();
PTypeInfo TypeInfo_TMouseMoveEvent();
PTypeInfo TypeInfo_TKeyEvent();
PTypeInfo TypeInfo_TKeyPressEvent();
PTypeInfo TypeInfo_TDragOverEvent();
PTypeInfo TypeInfo_TDragDropEvent();
PTypeInfo TypeInfo_TStartDragEvent();
PTypeInfo TypeInfo_TEndDragEvent();
PTypeInfo TypeInfo_TContextPopupEvent();
PTypeInfo TypeInfo_TCanResizeEvent();
PTypeInfo TypeInfo_TConstrainedResizeEvent();
PTypeInfo TypeInfo_TMouseWheelEvent();

using TWndMethod = std::function<void(TMessage&)>;

// Window creation parameters (styles as in WinApi.h).
struct TCreateParams {
  String Caption;
  Cardinal Style = 0;
  Cardinal ExStyle = 0;
  Integer X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  // The widget class: "" for a plain window; the standard controls name
  // native ones ("EDIT", "BUTTON" ...).
  String WinClassName;
  Cardinal WindowClassStyle = 0;
};

// ---- Size constraints ------------------------------------------------------------------
class TControl;

class TSizeConstraints : public TPersistent {
  DECLARE_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* control) : FControl(control) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TConstraintSize MaxHeight() const { return FMaxHeight; }
  TConstraintSize MaxWidth() const { return FMaxWidth; }
  TConstraintSize MinHeight() const { return FMinHeight; }
  TConstraintSize MinWidth() const { return FMinWidth; }
  void SetMaxHeight(TConstraintSize v);
  void SetMaxWidth(TConstraintSize v);
  void SetMinHeight(TConstraintSize v);
  void SetMinWidth(TConstraintSize v);
  TNotifyEvent OnChange;

 private:
  void Changed();
  TControl* FControl;
  TConstraintSize FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// ---- Margins ---------------------------------------------------------------------------------
using TMarginSize = Integer;
PTypeInfo TypeInfo_TMarginSize();

// The space kept around a control aligned with AlignWithMargins (3 pixels
// each by default).
class TMargins : public TPersistent {
  DECLARE_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(TControl* control, Integer defaultValue = 3);
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TMarginSize Left() const { return FLeft; }
  TMarginSize Top() const { return FTop; }
  TMarginSize Right() const { return FRight; }
  TMarginSize Bottom() const { return FBottom; }
  void SetLeft(TMarginSize v) { SetMargins(v, FTop, FRight, FBottom); }
  void SetTop(TMarginSize v) { SetMargins(FLeft, v, FRight, FBottom); }
  void SetRight(TMarginSize v) { SetMargins(FLeft, FTop, v, FBottom); }
  void SetBottom(TMarginSize v) { SetMargins(FLeft, FTop, FRight, v); }
  void SetMargins(TMarginSize left, TMarginSize top, TMarginSize right, TMarginSize bottom);
  bool IsLeftStored() const { return FLeft != FDefault; }
  bool IsTopStored() const { return FTop != FDefault; }
  bool IsRightStored() const { return FRight != FDefault; }
  bool IsBottomStored() const { return FBottom != FDefault; }
  TNotifyEvent OnChange;
  // The owning control's reaction to a change.
  std::function<void()> OnChangeProc;

 private:
  TControl* FControl;
  Integer FDefault;
  TMarginSize FLeft, FTop, FRight, FBottom;
};

// The space a windowed control keeps inside its client area for aligned
// children (0 by default).
class TPadding : public TMargins {
  DECLARE_CLASS(TPadding, TMargins)
 public:
  explicit TPadding(TControl* control) : TMargins(control, 0) {}
};

// ---- Drag and drop -----------------------------------------------------------------------
class TDragImageList;

class TDragObject : public TObject {
  DECLARE_CLASS(TDragObject, TObject)
 public:
  ~TDragObject() override = default;
  TPoint DragPos() const { return FDragPos; }
  void SetDragPos(TPoint p) { FDragPos = p; }
  TObject* DragTarget() const { return FDragTarget; }
  void SetDragTarget(TObject* t) { FDragTarget = t; }
  TPoint DragTargetPos() const { return FDragTargetPos; }
  void SetDragTargetPos(TPoint p) { FDragTargetPos = p; }
  bool Cancelling() const { return FCancelling; }
  bool Dropped() const { return FDropped; }
  // The image list whose drag image follows the mouse, or nullptr.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual TCursor GetDragCursor(bool accepted, Integer x, Integer y) {
    return accepted ? crDrag : crNoDrop;
  }
  virtual void Finished(TObject* target, Integer x, Integer y, bool accepted) {}
  virtual bool AutoFree() const { return false; }
  // The object offered to OnDragOver/OnDragDrop as Source.
  virtual TObject* SourceObject() { return this; }
  void HideDragImage();
  void ShowDragImage();

 protected:
  friend class TDragManager;
  TPoint FDragPos;
  TObject* FDragTarget = nullptr;
  TPoint FDragTargetPos;
  bool FCancelling = false;
  bool FDropped = false;
};

class TBaseDragControlObject : public TDragObject {
  DECLARE_CLASS(TBaseDragControlObject, TDragObject)
 public:
  explicit TBaseDragControlObject(TControl* control) : FControl(control) {}
  TControl* Control() const { return FControl; }
  void Finished(TObject* target, Integer x, Integer y, bool accepted) override;

 protected:
  TControl* FControl;
};

// Dragging a control: OnDragOver/OnDragDrop see the control as Source.
class TDragControlObject : public TBaseDragControlObject {
  DECLARE_CLASS(TDragControlObject, TBaseDragControlObject)
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TDragImageList* GetDragImages() override;
  TObject* SourceObject() override;
};

// The same, freed by the drag manager when the drag ends.
class TDragControlObjectEx : public TDragControlObject {
  DECLARE_CLASS(TDragControlObjectEx, TDragControlObject)
 public:
  using TDragControlObject::TDragControlObject;
  bool AutoFree() const override { return true; }
};

// Dragging a control to dock it (the object docking events receive).
class TDragDockObject : public TBaseDragControlObject {
  DECLARE_CLASS(TDragDockObject, TBaseDragControlObject)
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TRect DockRect() const { return FDockRect; }
  void SetDockRect(const TRect& r) { FDockRect = r; }
  TAlign DropAlign() const { return FDropAlign; }
  void SetDropAlign(TAlign a) { FDropAlign = a; }
  TControl* DropOnControl() const { return FDropOnControl; }
  void SetDropOnControl(TControl* c) { FDropOnControl = c; }
  bool Floating() const { return FFloating; }
  void SetFloating(bool v) { FFloating = v; }

 private:
  TRect FDockRect;
  TAlign FDropAlign = alNone;
  TControl* FDropOnControl = nullptr;
  bool FFloating = false;
};

struct TDragRec {
  TPoint Pos;
  TDragObject* Source = nullptr;
  TObject* Target = nullptr;
  bool Docking = false;
};

// What an anchored control keeps to follow its parent's client size. Per
// axis the rule is the control's width (both edges anchored), its left or
// top edge (only the far edge anchored) or its centre (neither), taken
// against the parent's client size of that moment. A control anchored
// [akLeft, akTop] has no rules.
struct TAnchorRules {
  TPoint Rule;
  TPoint ParentSize;  // {0, 0}: no rules
  bool Empty() const { return ParentSize.X == 0 && ParentSize.Y == 0; }
  static TAnchorRules Take(TAnchors anchors, const TRect& bounds, TPoint parentSize);
  // The bounds that keep the rules in a parent client area of this size.
  TRect Place(TAnchors anchors, const TRect& bounds, TPoint parentSize) const;
};

// ---- TControl ------------------------------------------------------------------------------
class TControl : public TComponent, public IActionTarget {
  DECLARE_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  // ---- Parent and placement
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* value);
  Integer Left() const { return FLeft; }
  Integer Top() const { return FTop; }
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }
  void SetLeft(Integer v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(Integer v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(Integer v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(Integer v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(Integer left, Integer top, Integer width, Integer height);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // The client area in the control's own coordinates.
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  Integer ClientWidth() const { return GetClientRect().Width(); }
  Integer ClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(Integer v);
  void SetClientHeight(Integer v);
  void SetClientSize(Integer w, Integer h);
  // Screen position of the client area's origin (mirrored controls: the
  // right edge of the client area).
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  // Converts between this control's client coordinates and its parent's.
  TPoint ClientToParent(TPoint p, TWinControl* parent = nullptr) const;
  // Client X grows to the left (right-to-left layout of the window).
  bool IsMirroredCoords() const;
  TPoint ParentToClient(TPoint p, TWinControl* parent = nullptr) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign v);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors v);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* v) { FConstraints->Assign(v); }
  // Aligned controls keep Margins around them when AlignWithMargins is on.
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool v);
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(TMargins* v) { FMargins->Assign(v); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool v);

  // ---- State
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  void Show();
  void Hide();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool v);
  // Visible on screen (or in the designer) right now.
  bool IsVisibleOnScreen() const;
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle v) { FControlStyle = v; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState v) { FControlState = v; }

  // ---- Text, colour, font, cursor, hint
  TCaption GetText() const;
  void SetText(const TCaption& v);
  TCaption Caption() const { return GetText(); }
  void SetCaption(const TCaption& v) { SetText(v); }
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* v) { FFont->Assign(v); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool v);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);
  const String& Hint() const { return FHint; }
  void SetHint(const String& v) { FHint = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool v);
  TPopupMenu* PopupMenu() const;
  void SetPopupMenu(TPopupMenu* v);
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType v) { FHelpType = v; }
  const String& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const String& v) { FHelpKeyword = v; }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer v) { FHelpContext = v; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool v);
  bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);
  bool IsFontStored() const { return !FParentFont; }
  bool IsColorStored() const { return !FParentColor; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  // Properties an action provides are stored only when they are not the
  // action's.
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsVisibleStored() const;
  bool IsHelpContextStored() const;
  bool IsOnClickStored() const;
  TControlActionLink* ActionLink() const { return FActionLink.get(); }
  // Anchors are stored when they are not those the alignment implies.
  bool IsAnchorsStored() const;

  // ---- Messages
  // The replaceable message procedure; WndProc by default.
  TWndMethod WindowProc;
  LRESULT Perform(Cardinal msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& message);
  // Calls the handler of a message number (the per-class message table).
  virtual void Dispatch(TMessage& message);
  // A message that no handler took.
  virtual void DefaultHandler(TMessage& message);

  // ---- Painting and z-order
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  virtual void SetZOrder(bool topMost);

  // ---- Mouse
  bool MouseCapture() const;
  void SetMouseCapture(bool v);
  virtual void Click();
  virtual void DblClick();

  // ---- Drag and drop
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode v) { FDragMode = v; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor v) { FDragCursor = v; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind v) { FDragKind = v; }
  // Starts dragging this control; not immediate: once the mouse moved
  // threshold pixels (-1: the system's threshold).
  void BeginDrag(bool immediate, Integer threshold = -1);
  void EndDrag(bool drop);
  bool Dragging() const;
  virtual void DragDrop(TObject* source, Integer x, Integer y);
  virtual void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept);
  virtual void DoStartDrag(TDragObject*& dragObject);
  virtual void DoEndDrag(TObject* target, Integer x, Integer y);
  virtual TDragImageList* GetDragImages() { return nullptr; }

  // ---- Scaling and flipping
  void ScaleBy(Integer multiplier, Integer divider);
  virtual void ChangeScale(Integer multiplier, Integer divider);

  // ---- Actions
  bool ExecuteAction(TBasicAction* action) override;
  bool UpdateAction(TBasicAction* action) override;
  virtual void InitiateAction();

  // ---- Streaming
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader& reader) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void DefineProperties(TFiler* filer) override;
  void SetName(const String& newName) override;

  // The explicit (unaligned) bounds kept for form files.
  TRect ExplicitBounds() const {
    return Bounds(FExplicitLeft, FExplicitTop, FExplicitWidth, FExplicitHeight);
  }

  // ---- Events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TContextPopupEvent OnContextPopup;
  TEndDragEvent OnEndDock;
  TStartDockEvent OnStartDock;

 protected:
  friend class TWinControl;
  friend class TScrollingWinControl;
  friend class TCustomForm;
  friend class TControlActionLink;
  friend class TDragManager;
  friend class TSizeConstraints;

  // Changes the bounds without any side effects on the window (the window
  // reported them).
  void UpdateBoundsRect(const TRect& r);
  Integer ScreenLeft() const;
  virtual void BoundsChanged() {}
  virtual void Resize();
  virtual bool CanResize(Integer& newWidth, Integer& newHeight);
  virtual bool CanAutoSize(Integer& newWidth, Integer& newHeight) { return true; }
  void DoConstrainedResize(Integer& newWidth, Integer& newHeight);
  virtual void ConstrainedResize(Integer& minW, Integer& minH, Integer& maxW, Integer& maxH);
  virtual void RequestAlign();
  virtual void AdjustSize();
  // Takes the anchor rules from the current bounds against the parent's
  // client size; not while loading, nor during a move by the anchors.
  void UpdateAnchorRules();
  void TakeAnchorRules(TPoint parentSize);
  virtual void VisibleChanging() {}
  virtual void SetParentFontFlag(bool v) { FParentFont = v; }
  // The text of a non-windowed control; windowed controls keep it in
  // their window too.
  virtual TCaption GetTextInternal() const { return FText; }
  virtual void SetTextInternal(const TCaption& v);
  virtual TPopupMenu* GetPopupMenu() const { return PopupMenu(); }
  // The parent whose window paints or hosts this control.
  TWinControl* GetParentWindowControl() const;
  // Font, colour and show-hint changes.
  virtual void FontChanged();
  void ConstraintsChanged();
  virtual void ActionChange(TObject* sender, bool checkDefaults);
  virtual TControlActionLink* CreateActionLink();

  // Mouse handling.
  virtual void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y);
  virtual void MouseMove(TShiftState shift, Integer x, Integer y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y);
  virtual bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos);
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  void DoMouseDown(TMessage& m, TMouseButton button, TShiftState shift);
  void DoMouseUp(TMessage& m, TMouseButton button);
  void SendCancelMode(TControl* sender);

  // Message handlers.
  void WMMouseDown(TMessage& m, TMouseButton button, bool dbl);
  void WMMouseUp(TMessage& m, TMouseButton button);
  void WMMouseMove(TMessage& m);
  void WMContextMenu(TMessage& m);
  void WMMouseWheel(TMessage& m);
  void CMHitTest(TMessage& m);
  void CMDrag(TMessage& m);
  void CMParentFontChanged(TMessage& m);
  void CMParentColorChanged(TMessage& m);
  void CMParentShowHintChanged(TMessage& m);
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);

  TWinControl* FParent = nullptr;
  Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  Integer FExplicitLeft = 0, FExplicitTop = 0, FExplicitWidth = 0, FExplicitHeight = 0;
  TAnchorRules FAnchorRules;
  // Set while the parent places the control by its anchors: such a move
  // keeps the rules.
  bool FAnchorMove = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors = AnchorsDefault;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentColor = true;
  bool FParentFont = true;
  bool FShowHint = false;
  bool FParentShowHint = true;
  bool FParentBiDiMode = true;
  bool FMouseInControl = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TColor FColor = clWindow;
  TCursor FCursor = crDefault;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  THelpType FHelpType = htContext;
  Integer FHelpContext = 0;
  String FHelpKeyword;
  String FHint;
  TCaption FText;
  TControlStyle FControlStyle;
  TControlState FControlState;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TSizeConstraints> FConstraints;
  std::unique_ptr<TMargins> FMargins;
  bool FAlignWithMargins = false;
  TComponent* FPopupMenu = nullptr;
  std::unique_ptr<TControlActionLink> FActionLink;
};

// The form that (finally) holds the control: its topmost parent when that
// is a form; nullptr otherwise.
TCustomForm* GetParentForm(const TControl* control, bool topForm = true);
// Raises EInvalidOperation "Control '%s' has no parent window" when needed.
TCustomForm* ValidParentForm(const TControl* control);

// ---- TControlActionLink -----------------------------------------------------------------
class TControlActionLink : public TBasicActionLink {
  DECLARE_CLASS(TControlActionLink, TBasicActionLink)
 public:
  explicit TControlActionLink(TControl* client) : TBasicActionLink(client), FControl(client) {}
  void SetCaption(const String& v) override;
  void SetEnabled(bool v) override;
  void SetHint(const String& v) override;
  void SetVisible(bool v) override;
  void SetOnExecute(const TNotifyEvent& v) override;
  void Change() override;

  bool IsCaptionLinked() const;
  bool IsEnabledLinked() const;
  bool IsHintLinked() const;
  bool IsVisibleLinked() const;
  bool IsOnExecuteLinked() const;
  bool IsHelpContextLinked() const;

 protected:
  TControl* FControl;
};

// ---- TWinControl -------------------------------------------------------------------------
class TWinControl : public TControl {
  DECLARE_CLASS(TWinControl, TControl)
 public:
  explicit TWinControl(TComponent* owner);
  // Creates the control inside a window the product does not model (the
  // window handle of another control).
  static TWinControl* CreateParented(TClass cls, HWND parentWindow);
  ~TWinControl() override;

  // ---- Children: graphic controls first, then windowed ones, each in z-order.
  Integer ControlCount() const {
    return static_cast<Integer>(FControls.size() + FWinControls.size());
  }
  TControl* Controls(Integer index) const;
  Integer ControlIndex(const TControl* control) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // The child at a client point: graphic or (with allowWinControls) windowed
  // controls, topmost first; invisible ones count only while designing.
  TControl* ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls = false,
                         bool allLevels = false) const;
  TControl* FindChildControl(const String& controlName) const;
  // Enumerates the controls for form files: owned by root, in child order.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, Integer order) override;
  // Changes the position of a child in its list (z-order).
  void SetChildZOrder(TControl* child, Integer order);

  // ---- Window
  HWND Handle();
  HWND WindowHandle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  ws::TWindow* Window() const { return FWindow; }
  // The window that parents this control's window when it has no parent
  // control (a control placed in a foreign window).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND v);
  void RecreateWnd();
  void DestroyHandle();
  // Shown on screen: visible and every parent showing.
  bool Showing() const { return FShowing; }
  // The window's style bits (from CreateParams, kept after creation).
  Cardinal WindowStyle() const;
  Cardinal WindowExStyle() const;
  // The window system changed the window's style bits (SetWindowLong).
  void WindowStyleChanged(Cardinal style, Cardinal exStyle);
  // The non-client band around the client area: caption, borders, menu.
  virtual TRect NonClientInsets() const;
  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;

  // ---- Focus and tab order
  TTabOrder TabOrder() const;
  void SetTabOrder(TTabOrder v);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool v);
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // Puts the windowed children at the tab orders recorded while loading.
  void FixupTabList();
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                               bool checkParent) const;
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  void SelectFirst();

  // ---- Layout
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void Realign();
  void ReAlign() { Realign(); }
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer v);
  // The client size written as DesignSize: the window's client size while
  // the window exists, otherwise the size the anchored children's places
  // were designed for (read from the form file or last known).
  TPoint DesignSize() const;
  // Some child is placed by anchors (unaligned, anchors other than
  // [akLeft, akTop]): DesignSize is written.
  bool HasAnchoredChildren() const;
  // Carried for form files; the widget set draws no 3D difference.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool v) { FCtl3D = v; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool v) { FParentCtl3D = v; }
  bool IsCtl3DStored() const { return !FParentCtl3D; }
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool v) { FUseDockManager = v; }
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool v) { FDockSite = v; }
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool v) { FParentBackground = v; }
  TBrush* Brush() const { return FBrush.get(); }

  // ---- Painting
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetZOrder(bool topMost) override;
  void PaintTo(TCanvas* canvas, Integer x, Integer y);
  // Paints the graphic children over the window (from first on).
  void PaintControls(HDC dc, TControl* first);

  // ---- Scaling and flipping
  void ChangeScale(Integer multiplier, Integer divider) override;
  void FlipChildren(bool allLevels);

  // ---- Messages
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  // A key the parent form gets to see first (dialog keys, shortcuts).
  void Broadcast(TMessage& message);

  // ---- Streaming
  void ReadState(TReader& reader) override;
  void Loaded() override;
  void DefineProperties(TFiler* filer) override;
  TComponent* GetChildParent() override { return this; }

  // ---- Events
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TDockDropEvent OnDockDrop;
  TDockOverEvent OnDockOver;
  TGetSiteInfoEvent OnGetSiteInfo;
  TUnDockEvent OnUnDock;
  // The padding inside the client area aligned children keep (0 by default).
  TPadding* Padding() const { return FPadding.get(); }
  void SetPadding(TPadding* v) { FPadding->Assign(v); }

 protected:
  friend class TControl;
  friend class TCustomForm;

  virtual void CreateParams(TCreateParams& params);
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  // Runs after the window exists (fonts, texts, children).
  virtual void CreateWndFinished() {}
  void UpdateShowing();
  virtual void ShowingChanged() {}
  void UpdateControlState();
  void SetWindowBounds();

  virtual void AlignControls(TControl* aControl, TRect& rect);
  virtual void AdjustClientRect(TRect& rect);
  void AlignControl(TControl* aControl);
  // Places the unaligned children by their anchor rules.
  void AnchorControls();
  void UpdateChildAnchorRules();
  TPoint LoadedChildAnchorSize(const TControl* child);
  void ScaleDesignSize(Integer multiplier, Integer divider);
  virtual void CustomAlignPosition(TControl* control, Integer& left, Integer& top, Integer& width,
                                   Integer& height, TRect& alignRect) {}
  void DoFlipChildren();
  virtual void ChildrenFlipped() {}

  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& m);
  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyUp(Word& key, TShiftState shift);
  virtual void KeyPress(WideChar& key);
  bool DoKeyDown(TMessage& m);
  bool DoKeyUp(TMessage& m);
  bool DoKeyPress(TMessage& m);
  virtual void DoEnter();
  virtual void DoExit();
  bool IsControlMouseMsg(TMessage& m);
  void FontChanged() override;
  void SetTextInternal(const TCaption& v) override;
  TCaption GetTextInternal() const override;
  void RequestAlign() override;

  // Handlers.
  void WMPaint(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMSetFocus(TMessage& m);
  void WMKillFocus(TMessage& m);
  void WMSize(TMessage& m);
  void WMMove(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void WMKeyDown(TMessage& m);
  void WMKeyUp(TMessage& m);
  void WMChar(TMessage& m);
  void CNKeyDown(TMessage& m);
  void CNChar(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMEnter(TMessage& m);
  void CMExit(TMessage& m);
  void CMShowingChanged(TMessage& m);
  void CMVisibleChanged(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMCursorChanged(TMessage& m);
  void CMBiDiModeChanged(TMessage& m);
  void CMRecreateWnd(TMessage& m);

  std::vector<TControl*> FControls;        // graphic children
  std::vector<TWinControl*> FWinControls;  // windowed children
  std::vector<TWinControl*> FTabList;
  // The tab order given while loading, applied once the parent's children
  // have all been read (-1: none given).
  TTabOrder FTabOrder = -1;
  ws::TWindow* FWindow = nullptr;
  HWND FHandle = 0;
  HWND FParentWindow = 0;
  mutable Cardinal FStyle = 0, FExStyle = 0;
  mutable bool FStyleValid = false;
  bool FShowing = false;
  bool FTabStop = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FUseDockManager = false;
  bool FDockSite = false;
  bool FParentBackground = false;
  Integer FAlignLevel = 0;
  Integer FBorderWidth = 0;
  // DesignSize: the client size the anchored children's current places
  // were designed for, when known; the client size at which they were last
  // placed (a change of it moves both); the value read from the form file,
  // against which children read to run take their rules.
  TPoint FDesignSize;
  bool FHasDesignSize = false;
  TPoint FAnchorLayoutSize;
  TPoint FReadDesignSize;
  bool FDesignSizeRead = false;
  // A designed control read with DesignSize: its children have not yet
  // taken their rules, so the size they are laid out at is not known.
  bool FAnchorLayoutPending = false;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPadding> FPadding;
};

// ---- TGraphicControl and TCustomControl -------------------------------------------------------
class TControlCanvas : public TCanvas {
  DECLARE_CLASS(TControlCanvas, TCanvas)
 public:
  TControl* Control() const { return FControl; }
  void SetControl(TControl* c) { FControl = c; }
  ~TControlCanvas() override;
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FOwnDC = nullptr;
};

class TGraphicControl : public TControl {
  DECLARE_CLASS(TGraphicControl, TControl)
 public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
  DECLARE_CLASS(TCustomControl, TWinControl)
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  void PaintWindow(HDC dc) override;
  virtual void Paint() {}
  std::unique_ptr<TControlCanvas> FCanvas;
};

// The control under the mouse capture, when it is a graphic control.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The control (of this process) whose window holds the handle.
TWinControl* FindControl(HWND handle);
// The deepest control at a screen point (windowed and graphic).
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled);
// The windowed control at a screen point.
TWinControl* FindVCLWindow(TPoint screenPos);
// The running drag, if any.
TDragObject* DragObject();
void CancelDrag();

// Registers the classes of this unit for streaming (idempotent).
void RegisterControlsClasses();

// The extended controls: panels, radio groups, images, shapes, bevels,
// splitters, paint boxes, control bars, labeled edits and colour boxes.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/stdctrls/StdCtrls.h"

class TTimer;

// ---- Panels ------------------------------------------------------------------------------------------
using TPanelBevel = TBevelCut;

// A custom control framed by an outer bevel, an inner bevel and an optional border, with its
// caption placed in CaptionRect by Alignment. Each bevel is drawn FBevelWidth wide when its cut is
// not bvNone.
class TCustomPanel : public TCustomControl {
  DECLARE_CLASS(TCustomPanel, TCustomControl)
  KX_CONTROL_RULES
  KX_WIN_BEVEL_EDGES
 public:
  explicit TCustomPanel(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel v);
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  // FullRepaint and Locked have inline setters that only store the flag. Unlike the out-of-line
  // bevel and alignment setters, changing them does not itself invalidate or re-lay out the panel.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool v) { FFullRepaint = v; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool v) { FLocked = v; }
  // The bevels' total width: BorderWidth plus the widths of both bevels.
  Integer BevelSize() const;
  // The rectangle the caption is drawn in (client coordinates).
  TRect CaptionRect() const;
  TRect NonClientInsets() const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AdjustClientRect(TRect& rect) override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
  // These defaults give a centred caption inside a single raised outer bevel one unit wide, with
  // no inner bevel and no border.
  TAlignment FAlignment = taCenter;
  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
};

// Only forwards the owner; all behaviour and defaults come from TCustomPanel.
class TPanel : public TCustomPanel {
  DECLARE_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

// ---- Radio groups ------------------------------------------------------------------------------------------
class TCustomRadioGroup;

// One button of a radio group: made and owned by the group, never streamed.
class TGroupButton : public TRadioButton {
  DECLARE_CLASS(TGroupButton, TRadioButton)
 public:
  // Takes the group itself, not a generic owner, so every group button is bound to one
  // TCustomRadioGroup from construction onward.
  explicit TGroupButton(TCustomRadioGroup* group);
  ~TGroupButton() override;
  TCustomRadioGroup* Group() const { return FGroup; }
  // A group button's click is its group's.
  void Click() override;

 protected:
  void KeyPress(WideChar& key) override;
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  // A back pointer to the group, set by the constructor; the button does not own the group.
  TCustomRadioGroup* FGroup;
};

// A group box that also listens to its own item list. Each of the four item callbacks below calls
// UpdateButtons, so the radio buttons are rebuilt to mirror Items whatever kind of change
// happened. Index and text arguments are ignored. A button's click is routed back through
// ButtonClicked, and ArrangeButtons lays the buttons out in Columns columns inside the client
// rectangle.
class TCustomRadioGroup : public TCustomGroupBox, public IItemListener {
  DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  explicit TCustomRadioGroup(TComponent* owner);
  ~TCustomRadioGroup() override;

  Integer Columns() const { return FColumns; }
  void SetColumns(Integer v);
  Integer ItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer v);
  TStrings* Items() const { return FItems.get(); }
  // Copies the strings into the group's own list with Assign rather than adopting the pointer.
  // Items() therefore keeps returning the same object, and the listener link stays in place.
  void SetItems(TStrings* v) { FItems->Assign(v); }
  // The radio button of an item.
  TRadioButton* Buttons(Integer index) const;
  // Counts the buttons that exist now, which can differ from the number of Items until
  // UpdateButtons has run.
  Integer ButtonCount() const { return static_cast<Integer>(FButtons.size()); }

  void ItemInserted(Integer, const String&) override { UpdateButtons(); }
  void ItemDeleted(Integer) override { UpdateButtons(); }
  void ItemChanged(Integer, const String&) override { UpdateButtons(); }
  void ItemsReset() override { UpdateButtons(); }

 protected:
  // Lets TGroupButton reach protected members such as ButtonClicked, which is how a button's Click
  // reaches the group.
  friend class TGroupButton;
  void Loaded() override;
  void ReadState(TReader& reader) override;
  void Dispatch(TMessage& m) override;
  void AdjustClientRect(TRect& rect) override;
  void BoundsChanged() override;
  void ButtonClicked(TGroupButton* button);
  void UpdateButtons();
  void ArrangeButtons();
  // One column by default, so buttons stack vertically until Columns is raised.
  Integer FColumns = 1;
  // Starts at -1, outside the valid index range 0 to count minus 1 of Items.
  Integer FItemIndex = -1;
  // Owned by the group for its whole life and exposed only as a TStrings pointer through Items().
  std::unique_ptr<TItemStrings> FItems;
  std::vector<TGroupButton*> FButtons;
  bool FReading = false;
  bool FUpdating = false;
};

// Only forwards the owner; everything else is TCustomRadioGroup's.
class TRadioGroup : public TCustomRadioGroup {
  DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
 public:
  explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
};

// ---- Images, shapes, bevels, paint boxes --------------------------------------------------------------------
using TProgressStage = Integer;
using TProgressEvent = TEvent<TObject*, Integer, Byte, bool, TRect, String>;
PTypeInfo TypeInfo_TProgressEvent();

// A graphic control that paints an owned TPicture. Center, Proportional and Stretch shape the area
// DestRect returns, and CanAutoSize is consulted when AutoSize resizes the control. FDrawing is a
// flag kept alongside painting state.
class TImage : public TGraphicControl {
  DECLARE_CLASS(TImage, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture.get(); }
  // Assigns the picture's contents into the owned FPicture; the caller keeps ownership of the
  // argument.
  void SetPicture(TPicture* v) { FPicture->Assign(v); }
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  bool IncrementalDisplay() const { return FIncrementalDisplay; }
  // Stores the flag only; nothing is redrawn by this setter.
  void SetIncrementalDisplay(bool v) { FIncrementalDisplay = v; }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // A canvas that draws on the picture (a bitmap is made when there is none).
  TCanvas* ImageCanvas();
  // Where the picture is drawn in the client area.
  TRect DestRect() const;
  void SetAutoSize(bool v) override;

  // Uses the same six-argument signature as TProgressEvent above.
  TProgressEvent OnProgress;

 protected:
  void Paint() override;
  bool CanAutoSize(Integer& newWidth, Integer& newHeight) override;
  void PictureChanged();
  // Owned for the image's lifetime; SetPicture copies into it instead of replacing it, so
  // Picture() pointers stay valid.
  std::unique_ptr<TPicture> FPicture;
  bool FCenter = false;
  bool FIncrementalDisplay = false;
  bool FProportional = false;
  bool FStretch = false;
  bool FTransparent = false;
  bool FDrawing = false;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
PTypeInfo TypeInfo_TShapeType();

// Paints one outline of type FShape inside ShapeRect, with the owned pen for the outline and the
// owned brush for the fill. Both setters copy with Assign, so the caller's brush or pen is not
// adopted.
class TShape : public TGraphicControl {
  DECLARE_CLASS(TShape, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TShape(TComponent* owner);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* v) { FBrush->Assign(v); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* v) { FPen->Assign(v); }
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType v);
  // The rectangle the outline is drawn in (square shapes centred).
  TRect ShapeRect() const;

 protected:
  void Paint() override;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TPen> FPen;
  TShapeType FShape = stRectangle;
};

// These unscoped enumerators share the bs prefix with TBevelStyle and TBorderStyle values such as
// bsNone, so any new name must not clash with them.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
PTypeInfo TypeInfo_TBevelShape();
enum TBevelStyle { bsLowered, bsRaised };
PTypeInfo TypeInfo_TBevelStyle();

// Defaults to a lowered box. Shape selects which edges or lines Paint draws, and Style selects the
// raised or lowered look.
class TBevel : public TGraphicControl {
  DECLARE_CLASS(TBevel, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// Holds no state of its own; Paint and the OnPaint event are its only additions to
// TGraphicControl.
class TPaintBox : public TGraphicControl {
  DECLARE_CLASS(TPaintBox, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TPaintBox(TComponent* owner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// ---- Splitters ------------------------------------------------------------------------------------------------
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
PTypeInfo TypeInfo_TResizeStyle();
using TSplitterCanResizeEvent = TEvent<TObject*, Integer&, bool&>;
PTypeInfo TypeInfo_TSplitterCanResizeEvent();
using TNaturalNumber = Integer;
PTypeInfo TypeInfo_TNaturalNumber();

// A graphic control that resizes the control FindControl returns. MoveBy applies a move, and
// DoCanResize lets OnCanResize adjust or veto the new size first. The mouse overrides work with
// FSizing and FDownPos, and OnMoved is a separate notification from OnPaint.
class TSplitter : public TGraphicControl {
  DECLARE_CLASS(TSplitter, TGraphicControl)
  KX_CONTROL_RULES
 public:
  explicit TSplitter(TComponent* owner);
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool v) { FAutoSnap = v; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool v);
  TNaturalNumber MinSize() const { return FMinSize; }
  // Stores the value as given, with no range check, so a negative minimum is accepted here.
  void SetMinSize(TNaturalNumber v) { FMinSize = v; }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  // Stores the style only; it takes effect the next time the style is read.
  void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
  // The control this splitter resizes: the nearest one aligned to the same
  // side just before it, or nullptr.
  TControl* FindControl() const;
  // Moves the splitter (and resizes its control) by delta pixels.
  void MoveBy(Integer delta);

  // The splitter's own resize check: the new size of the control.
  TSplitterCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  // Takes the proposed size by reference so it can come back changed. The bool result says whether
  // the resize may go ahead.
  bool DoCanResize(Integer& newSize);
  // By default the splitter snaps, is not beveled, keeps a minimum size of 30 and uses the pattern
  // resize style.
  bool FAutoSnap = true;
  bool FBeveled = false;
  TNaturalNumber FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  bool FSizing = false;
  TPoint FDownPos;
};

// ---- Labeled edits ----------------------------------------------------------------------------------------------
class TCustomLabeledEdit;

// The label of a labeled edit: a sub-component whose members are written
// as the edit's "EditLabel." members; its place follows the edit.
class TBoundLabel : public TCustomLabel {
  DECLARE_CLASS(TBoundLabel, TCustomLabel)
 public:
  explicit TBoundLabel(TComponent* owner);
};

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
PTypeInfo TypeInfo_TLabelPosition();

// An edit that holds a TBoundLabel, placed beside it by PlaceLabel from LabelPosition and
// LabelSpacing (above, spacing 3, by default). The SetBounds, SetParent and SetName overrides are
// the points where the edit's geometry, parent or name change, which the label has to track.
class TCustomLabeledEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomLabeledEdit, TCustomEdit)
 public:
  explicit TCustomLabeledEdit(TComponent* owner);
  ~TCustomLabeledEdit() override;
  // Returns the stored pointer as is, which is nullptr until a label has been assigned to
  // FEditLabel.
  TBoundLabel* EditLabel() const { return FEditLabel; }
  TLabelPosition LabelPosition() const { return FLabelPosition; }
  void SetLabelPosition(TLabelPosition v);
  Integer LabelSpacing() const { return FLabelSpacing; }
  void SetLabelSpacing(Integer v);
  void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
  void SetParent(TWinControl* value) override;
  void Notification(TComponent* component, TOperation operation) override;
  // Places the label beside the edit.
  void PlaceLabel();
  void SetName(const String& newName) override;

 protected:
  void Dispatch(TMessage& m) override;
  // Starts as nullptr, so code reaching the label must allow for its absence.
  TBoundLabel* FEditLabel = nullptr;
  TLabelPosition FLabelPosition = lpAbove;
  Integer FLabelSpacing = 3;
};

class TLabeledEdit : public TCustomLabeledEdit {
  DECLARE_CLASS(TLabeledEdit, TCustomLabeledEdit)
 public:
  explicit TLabeledEdit(TComponent* owner) : TCustomLabeledEdit(owner) {}
};

// ---- Colour boxes -----------------------------------------------------------------------------------------------
enum TColorBoxStyles { cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault, cbCustomColor, cbPrettyNames };
using TColorBoxStyle = TSet<TColorBoxStyles>;
PTypeInfo TypeInfo_TColorBoxStyles();
PTypeInfo TypeInfo_TColorBoxStyle();
// The default style lists the standard, extended and system colours. It leaves out the none,
// default and custom entries and pretty names.
inline const TColorBoxStyle ColorBoxStyleDefault{cbStandardColors, cbExtendedColors, cbSystemColors};

// A combo box whose items carry a colour in each item's object and are drawn by DrawItem.
// ColorStyle decides which entries PopulateList adds, Selected reads and sets the current colour,
// and PickCustomColor supplies the colour for the custom entry.
class TCustomColorBox : public TCustomComboBox {
  DECLARE_CLASS(TCustomColorBox, TCustomComboBox)
 public:
  explicit TCustomColorBox(TComponent* owner);
  TColorBoxStyle ColorStyle() const { return FColorStyle; }
  void SetColorStyle(TColorBoxStyle v);
  TColor Selected() const;
  void SetSelected(TColor v);
  TColor DefaultColorColor() const { return FDefaultColorColor; }
  // Stores the colour and invalidates the control so the swatch is repainted; the list is not
  // rebuilt.
  void SetDefaultColorColor(TColor v) { FDefaultColorColor = v; Invalidate(); }
  TColor NoneColorColor() const { return FNoneColorColor; }
  void SetNoneColorColor(TColor v) { FNoneColorColor = v; Invalidate(); }
  // The colour of an item (its object).
  TColor Colors(Integer index) const;
  // Reads the item text directly, so the index must be a valid item index.
  String ColorNames(Integer index) const { return Items()->Strings(index); }
  // Fills the list from the style.
  void PopulateList();

 protected:
  void CreateWndFinished() override;
  void Loaded() override;
  void Select() override;
  void DrawItem(Integer index, TRect rect, TOwnerDrawState state) override;
  void ItemsReset() override;
  void PushColors();
  // Asks for a custom colour (the first item with cbCustomColor).
  virtual bool PickCustomColor();
  // Every colour field starts as clBlack until it is set.
  TColorBoxStyle FColorStyle = ColorBoxStyleDefault;
  TColor FSelected = clBlack;
  TColor FDefaultColorColor = clBlack;
  TColor FNoneColorColor = clBlack;
  TColor FCustomColor = clBlack;
  bool FPopulating = false;
};

class TColorBox : public TCustomColorBox {
  DECLARE_CLASS(TColorBox, TCustomColorBox)
 public:
  explicit TColorBox(TComponent* owner) : TCustomColorBox(owner) {}
};

// ---- Control bars -------------------------------------------------------------------------------------------------
class TCustomControlBar : public TCustomControl {
  DECLARE_CLASS(TCustomControlBar, TCustomControl)
  KX_CONTROL_RULES
  KX_WINCONTROL_EXTRAS
 public:
  explicit TCustomControlBar(TComponent* owner);
  ~TCustomControlBar() override;
  bool AutoDock() const { return FAutoDock; }
  // AutoDock, AutoDrag and RowSnap have setters that only store the flag; no re-layout happens at
  // the time of the call.
  void SetAutoDock(bool v) { FAutoDock = v; }
  bool AutoDrag() const { return FAutoDrag; }
  void SetAutoDrag(bool v) { FAutoDrag = v; }
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* v) { FPicture->Assign(v); }
  Integer RowSize() const { return FRowSize; }
  void SetRowSize(Integer v);
  bool RowSnap() const { return FRowSnap; }
  void SetRowSnap(bool v) { FRowSnap = v; }
  // The band rectangle of a child control (its grab handle on the left).
  TRect BandRect(TControl* control) const;
  // Moves a band (a child control) to a new place; it snaps to a row.
  void MoveBand(TControl* control, Integer left, Integer top);

  TNotifyEvent OnBandMove;
  TNotifyEvent OnBandPaint;

 protected:
  void AlignControls(TControl* aControl, TRect& rect) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  // Finds the child band whose grab handle contains the point, as used to start a drag.
  TControl* BandAtHandle(TPoint p) const;
  bool FAutoDock = true;
  bool FAutoDrag = true;
  std::unique_ptr<TPicture> FPicture;
  // Row height starts at 26; SetRowSize is out-of-line so that a change can take effect.
  Integer FRowSize = 26;
  bool FRowSnap = true;
  // Stays nullptr while no band is being dragged.
  TControl* FDragging = nullptr;
  TPoint FDragOffset;
  bool FArranging = false;
};

class TControlBar : public TCustomControlBar {
  DECLARE_CLASS(TControlBar, TCustomControlBar)
 public:
  explicit TControlBar(TComponent* owner) : TCustomControlBar(owner) {}
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterExtCtrlsClasses();

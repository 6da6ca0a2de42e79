/*
 * Standard grids. TCustomGrid keeps the current cell (FCol, FRow), an anchor cell for range
 * selection, the first scrolled column and row (FLeftCol, FTopRow) and optional per-column and
 * per-row sizes. It turns mouse, key and scroll messages into calls to MoveCurrent, sizing or
 * moving. Paint, CellRect and MouseCoord all lay out the fixed cells first, then the scrolled
 * cells from FLeftCol and FTopRow, each followed by a grid line. Virtual hooks (DrawCell,
 * SelectCell, Get/SetEditText) are routed to events by TCustomDrawGrid. TStringGrid stores text
 * and an object per cell, and TStringGridStrings views one row or column of it as a string list.
 * TInplaceEdit edits the current cell and writes its text back through SetEditText.
 */
#include "platform/ui/stdctrls/Grids.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Writer.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// Run-time descriptions of the grid enums, sets and event signatures. pfVar marks a parameter the
// handler writes back (CanSelect, Value, Handled), and pfConst marks one it only reads.
DEFINE_TYPEINFO(TypeInfo_TGridOption, MakeEnumType("TGridOption", {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"}))
DEFINE_TYPEINFO(TypeInfo_TGridOptions, MakeSetType("TGridOptions", TypeInfo_TGridOption))
DEFINE_TYPEINFO(TypeInfo_TGridDrawStateFlag, MakeEnumType("TGridDrawStateFlag", {"gdSelected", "gdFocused", "gdFixed"}))
DEFINE_TYPEINFO(TypeInfo_TGridDrawState, MakeSetType("TGridDrawState", TypeInfo_TGridDrawStateFlag))
DEFINE_TYPEINFO(TypeInfo_TDrawCellEvent, MakeMethodType("TDrawCellEvent", {{0, "Sender", "TObject"}, {0, "ACol", "Integer"}, {0, "ARow", "Integer"}, {0, "Rect", "TRect"}, {0, "State", "TGridDrawState"}}))
DEFINE_TYPEINFO(TypeInfo_TSelectCellEvent, MakeMethodType("TSelectCellEvent", {{0, "Sender", "TObject"}, {0, "ACol", "Integer"}, {0, "ARow", "Integer"}, {pfVar, "CanSelect", "Boolean"}}))
DEFINE_TYPEINFO(TypeInfo_TGetEditEvent, MakeMethodType("TGetEditEvent", {{0, "Sender", "TObject"}, {0, "ACol", "Integer"}, {0, "ARow", "Integer"}, {pfVar, "Value", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TSetEditEvent, MakeMethodType("TSetEditEvent", {{0, "Sender", "TObject"}, {0, "ACol", "Integer"}, {0, "ARow", "Integer"}, {pfConst, "Value", "string"}}))
DEFINE_TYPEINFO(TypeInfo_TMovedEvent, MakeMethodType("TMovedEvent", {{0, "Sender", "TObject"}, {0, "FromIndex", "Integer"}, {0, "ToIndex", "Integer"}}))
DEFINE_TYPEINFO(TypeInfo_TMouseWheelUpDownEvent, MakeMethodType("TMouseWheelUpDownEvent", {{0, "Sender", "TObject"}, {0, "Shift", "TShiftState"}, {0, "MousePos", "TPoint"}, {pfVar, "Handled", "Boolean"}}))

// ---- Published members -----------------------------------------------------------------------------
IMPLEMENT_CLASS(TInplaceEdit) {}
// The grid publishes TabStop itself (it stands right after TControl's members).
IMPLEMENT_CLASS(TCustomGrid) { PubTabStop(b, true); }
IMPLEMENT_CLASS(TCustomDrawGrid) {}

// Describes the published properties and events shared by TDrawGrid and TStringGrid, in the order
// listed. The event properties name the event member as both reader and writer, so the handler
// field is read and assigned directly.
template <class T>
void DescribeGrid(TClassBuilder<T>& b) {
  Std(b, {"Align", "Anchors", "BiDiMode"});
  b.template Prop<&TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  PubColor(b, clWindow);
  b.template Prop<&TCustomGrid::ColCount, &TCustomGrid::SetColCount>("ColCount", TypeInfo_Integer).Default(5);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  b.template Prop<&TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth>("DefaultColWidth", TypeInfo_Integer).Default(64);
  b.template Prop<&TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight>("DefaultRowHeight", TypeInfo_Integer).Default(24);
  b.template Prop<&TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing>("DefaultDrawing", TypeInfo_Boolean).Default(true);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled"});
  b.template Prop<&TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor>("FixedColor", TypeInfo_TColor).Default(clBtnFace);
  b.template Prop<&TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols>("FixedCols", TypeInfo_Integer).Default(1);
  b.template Prop<&TCustomGrid::RowCount, &TCustomGrid::SetRowCount>("RowCount", TypeInfo_Integer).Default(5);
  b.template Prop<&TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows>("FixedRows", TypeInfo_Integer).Default(1);
  Std(b, {"Font"});
  b.template Prop<&TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth>("GridLineWidth", TypeInfo_Integer).Default(1);
  b.template Prop<&TCustomGrid::Options, &TCustomGrid::SetOptions>("Options", TypeInfo_TGridOptions).Default(GridOptionsDefault);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
  b.template Prop<&TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars>("ScrollBars", TypeInfo_TScrollStyle).Default(ssBoth);
  Std(b, {"ShowHint", "TabOrder", "Visible"});
  Events(b, {"OnClick"});
  b.template Prop<&TCustomDrawGrid::OnColumnMoved, &TCustomDrawGrid::OnColumnMoved>("OnColumnMoved", TypeInfo_TMovedEvent);
  Events(b, {"OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"});
  b.template Prop<&TCustomDrawGrid::OnDrawCell, &TCustomDrawGrid::OnDrawCell>("OnDrawCell", TypeInfo_TDrawCellEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit"});
  b.template Prop<&TCustomDrawGrid::OnGetEditMask, &TCustomDrawGrid::OnGetEditMask>("OnGetEditMask", TypeInfo_TGetEditEvent);
  b.template Prop<&TCustomDrawGrid::OnGetEditText, &TCustomDrawGrid::OnGetEditText>("OnGetEditText", TypeInfo_TGetEditEvent);
  Events(b, {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp"});
  b.template Prop<&TCustomDrawGrid::OnMouseWheelDown, &TCustomDrawGrid::OnMouseWheelDown>("OnMouseWheelDown", TypeInfo_TMouseWheelUpDownEvent);
  b.template Prop<&TCustomDrawGrid::OnMouseWheelUp, &TCustomDrawGrid::OnMouseWheelUp>("OnMouseWheelUp", TypeInfo_TMouseWheelUpDownEvent);
  b.template Prop<&TCustomDrawGrid::OnRowMoved, &TCustomDrawGrid::OnRowMoved>("OnRowMoved", TypeInfo_TMovedEvent);
  b.template Prop<&TCustomDrawGrid::OnSelectCell, &TCustomDrawGrid::OnSelectCell>("OnSelectCell", TypeInfo_TSelectCellEvent);
  b.template Prop<&TCustomDrawGrid::OnSetEditText, &TCustomDrawGrid::OnSetEditText>("OnSetEditText", TypeInfo_TSetEditEvent);
  Events(b, {"OnStartDrag"});
  b.template Prop<&TCustomDrawGrid::OnTopLeftChanged, &TCustomDrawGrid::OnTopLeftChanged>("OnTopLeftChanged", TypeInfo_TNotifyEvent);
}

IMPLEMENT_CLASS(TDrawGrid) { DescribeGrid(b); }
IMPLEMENT_CLASS(TStringGrid) { DescribeGrid(b); }
IMPLEMENT_CLASS(TStringGridStrings) {}

// ---- TInplaceEdit ----------------------------------------------------------------------------------
TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : TCustomMaskEdit(grid), FGrid(grid) {
  // The editor starts hidden, borderless and out of the tab order; the grid creates, shows and
  // places it through ShowEditor and UpdateEditor.
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetTabStop(false);
  SetBorderStyle(bsNone);
  SetVisible(false);
  SetAutoSize(false);
}

void TInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // Vertical navigation keys go to the grid, which moves the current cell and reloads the editor;
  // zeroing key keeps the edit control from also acting on them. Tab goes to the grid only with
  // goTabs, otherwise it is left to the edit.
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      FGrid->KeyDown(key, shift);
      key = 0;
      break;
    case VK_TAB:
      if (FGrid->Options().Contains(goTabs)) {
        FGrid->KeyDown(key, shift);
        key = 0;
      }
      break;
    case VK_ESCAPE:
      // After Reset, the editor's text is written back to the cell so the cell matches the editor.
      // Unless goAlwaysShowEditor is set, the editor then closes and focus returns to the grid.
      Reset();
      FGrid->SetEditText(FGrid->Col(), FGrid->Row(), GetText());
      if (!FGrid->Options().Contains(goAlwaysShowEditor)) {
        FGrid->HideEditor();
        if (FGrid->CanFocus()) FGrid->SetFocus();
      }
      key = 0;
      break;
    // Enter keeps the typed text, which Change has already written to the cell, and closes the
    // editor unless goAlwaysShowEditor is set.
    case VK_RETURN:
      if (!FGrid->Options().Contains(goAlwaysShowEditor)) {
        FGrid->HideEditor();
        if (FGrid->CanFocus()) FGrid->SetFocus();
      }
      key = 0;
      break;
    default: break;
  }
}

void TInplaceEdit::KeyPress(WideChar& key) {
  inherited::KeyPress(key);
  // KeyDown has already acted on Enter and Escape; clearing the characters keeps the edit control
  // from also processing them.
  if (key == u'\r' || key == u'\x1b') key = 0;
}

void TInplaceEdit::DoExit() {
  inherited::DoExit();
  // Leaving the editor for anything other than the grid closes it, unless goAlwaysShowEditor keeps
  // it open.
  if (!FGrid->Options().Contains(goAlwaysShowEditor) && !FGrid->Focused()) FGrid->HideEditor();
}

void TInplaceEdit::Change() {
  inherited::Change();
  // The grid sets FUpdatingEditor while it loads a cell's text into the editor. Without this
  // check, that loading would be written straight back through SetEditText and fire OnSetEditText.
  if (!FGrid->FUpdatingEditor) FGrid->SetEditText(FGrid->Col(), FGrid->Row(), GetText());
}

void TInplaceEdit::Dispatch(TMessage& m) {
  if (m.Msg == WM_GETDLGCODE) {
    // Asks for arrows, characters and all keys, so Enter and Escape reach KeyDown instead of the
    // dialog. Tab is requested only with goTabs.
    m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid->Options().Contains(goTabs)) m.Result |= DLGC_WANTTAB;
    return;
  }
  inherited::Dispatch(m);
}

// ---- TCustomGrid -----------------------------------------------------------------------------------
TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
  // Capturing the mouse keeps MouseMove coming during sizing and selecting drags. The control is
  // opaque because Paint fills the whole client area.
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FTabStop = true;
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  // FInplaceEdit is cleared before the delete, so grid code reached while the editor is destroyed
  // sees no editor.
  Destroying();
  if (FInplaceEdit) {
    TInplaceEdit* e = FInplaceEdit;
    FInplaceEdit = nullptr;
    delete e;
  }
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // Border and scroll bars are window styles, which is why SetBorderStyle and SetScrollBars
  // recreate the window to apply them.
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) params.Style |= WS_HSCROLL;
}

Integer TCustomGrid::ColWidths(Integer col) const {
  // FColWidths stays empty until a width is set or streamed in; an index past its end reads as
  // FDefaultColWidth.
  if (col >= 0 && col < static_cast<Integer>(FColWidths.size())) return FColWidths[col];
  return FDefaultColWidth;
}

void TCustomGrid::SetColWidths(Integer col, Integer width) {
  if (col < 0 || col >= FColCount) return;
  // The first custom width fills the list with the default for every column, and the list is then
  // kept at FColCount entries. A negative width is stored as 0. Example: 5 columns with default
  // 64, SetColWidths(2, 100) gives {64, 64, 100, 64, 64}.
  if (FColWidths.empty()) FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
  FColWidths.resize(static_cast<std::size_t>(FColCount), FDefaultColWidth);
  // An unchanged width returns before the change notifications and repaint.
  if (FColWidths[col] == width) return;
  FColWidths[col] = std::max(0, width);
  ColWidthsChanged();
  UpdateScrollBars();
  UpdateEditor();
  Invalidate();
}

Integer TCustomGrid::RowHeights(Integer row) const {
  if (row >= 0 && row < static_cast<Integer>(FRowHeights.size())) return FRowHeights[row];
  return FDefaultRowHeight;
}

void TCustomGrid::SetRowHeights(Integer row, Integer height) {
  if (row < 0 || row >= FRowCount) return;
  // Same rules as SetColWidths, for rows and FDefaultRowHeight.
  if (FRowHeights.empty()) FRowHeights.assign(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
  FRowHeights.resize(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
  if (FRowHeights[row] == height) return;
  FRowHeights[row] = std::max(0, height);
  RowHeightsChanged();
  UpdateScrollBars();
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::SetColCount(Integer v) {
  // Counts below 1 become 1, and fixed columns shrink to leave at least one scrolled column.
  // Example: with 3 fixed columns, SetColCount(2) leaves 1 fixed.
  v = std::max(1, v);
  if (FColCount == v) return;
  Integer oldCols = FColCount;
  if (v <= FFixedCols) FFixedCols = v - 1;
  FColCount = v;
  // The width list is resized only when in use. SizeChanged then lets a subclass such as
  // TStringGrid resize its cells before the positions are clamped.
  if (!FColWidths.empty()) FColWidths.resize(static_cast<std::size_t>(v), FDefaultColWidth);
  SizeChanged(oldCols, FRowCount);
  // Current, anchor and left column are pulled into [FFixedCols, v-1]; the fixed-count cut above
  // keeps that range non-empty, as std::clamp needs.
  FCol = std::clamp(FCol, FFixedCols, v - 1);
  FAnchorCol = std::clamp(FAnchorCol, FFixedCols, v - 1);
  FLeftCol = std::clamp(FLeftCol, FFixedCols, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetRowCount(Integer v) {
  // Same rules as SetColCount, applied to rows, heights, FRow, FAnchorRow and FTopRow.
  v = std::max(1, v);
  if (FRowCount == v) return;
  Integer oldRows = FRowCount;
  if (v <= FFixedRows) FFixedRows = v - 1;
  FRowCount = v;
  if (!FRowHeights.empty()) FRowHeights.resize(static_cast<std::size_t>(v), FDefaultRowHeight);
  SizeChanged(FColCount, oldRows);
  FRow = std::clamp(FRow, FFixedRows, v - 1);
  FAnchorRow = std::clamp(FAnchorRow, FFixedRows, v - 1);
  FTopRow = std::clamp(FTopRow, FFixedRows, v - 1);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedCols(Integer v) {
  // Negative counts throw. A count not below ColCount throws too, except while loading. The
  // position fields are first raised to v and then capped at the last column, so while loading
  // with v >= ColCount the cap wins: ColCount 5 and v 7 leave FCol at 4.
  if (v < 0) throw EInvalidOperation("Grid index out of range");
  if (v >= FColCount && !IsLoading()) throw EInvalidOperation("Fixed column count must be less than column count");
  FFixedCols = v;
  FCol = std::max(FCol, v);
  FAnchorCol = std::max(FAnchorCol, v);
  FLeftCol = std::max(FLeftCol, v);
  FCol = std::min(FCol, FColCount - 1);
  FAnchorCol = std::min(FAnchorCol, FColCount - 1);
  FLeftCol = std::min(FLeftCol, FColCount - 1);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetFixedRows(Integer v) {
  if (v < 0) throw EInvalidOperation("Grid index out of range");
  if (v >= FRowCount && !IsLoading()) throw EInvalidOperation("Fixed row count must be less than row count");
  // Same steps as SetFixedCols, written as one min/max per field.
  FFixedRows = v;
  FRow = std::min(std::max(FRow, v), FRowCount - 1);
  FAnchorRow = std::min(std::max(FAnchorRow, v), FRowCount - 1);
  FTopRow = std::min(std::max(FTopRow, v), FRowCount - 1);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetDefaultColWidth(Integer v) {
  // An equal value returns before the clear, so setting the same default keeps custom widths.
  if (FDefaultColWidth == v) return;
  FDefaultColWidth = v;
  // Setting the default width makes every column that width again.
  FColWidths.clear();
  ColWidthsChanged();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(Integer v) {
  if (FDefaultRowHeight == v) return;
  FDefaultRowHeight = v;
  // As with columns, a new default height drops every custom row height.
  FRowHeights.clear();
  RowHeightsChanged();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetGridLineWidth(Integer v) {
  // A negative width becomes 0. Paint draws lines only for a positive width, while every position
  // sum still adds FGridLineWidth.
  FGridLineWidth = std::max(0, v);
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions v) {
  if (FOptions == v) return;
  FOptions = v;
  // goRowSelect and goAlwaysShowEditor exclude each other, and row select wins. With
  // goAlwaysShowEditor the editor opens at once, except while loading, where Loaded sets editor
  // mode instead. Otherwise, dropping goEditing closes the editor.
  if (FOptions.Contains(goRowSelect)) FOptions.Exclude(goAlwaysShowEditor);
  if (FOptions.Contains(goAlwaysShowEditor) && !IsLoading())
    ShowEditor();
  else if (!FOptions.Contains(goEditing))
    HideEditor();
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle v) {
  if (FScrollBars == v) return;
  FScrollBars = v;
  // CreateParams turns the scroll style into window styles, so the window must be rebuilt.
  RecreateWnd();
}

void TCustomGrid::SetDefaultDrawing(bool v) {
  FDefaultDrawing = v;
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor v) {
  FFixedColor = v;
  Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

TGridRect TCustomGrid::Selection() const {
  TGridRect r;
  // The rectangle spans the current and anchor cells in either order. Example: current (2,5) and
  // anchor (4,3) give Left 2, Right 4, Top 3, Bottom 5. With goRowSelect it covers every scrolled
  // column instead.
  r.Left = std::min(FCol, FAnchorCol);
  r.Right = std::max(FCol, FAnchorCol);
  r.Top = std::min(FRow, FAnchorRow);
  r.Bottom = std::max(FRow, FAnchorRow);
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = FColCount - 1;
  }
  return r;
}

void TCustomGrid::SetSelection(const TGridRect& r) {
  // The anchor goes to the top-left corner. MoveCurrent with moveAnchor false then moves the
  // current cell to the bottom-right corner. Without goRangeSelect, MoveCurrent also moves the
  // anchor there, leaving a single selected cell.
  FAnchorCol = std::clamp(r.Left, FFixedCols, FColCount - 1);
  FAnchorRow = std::clamp(r.Top, FFixedRows, FRowCount - 1);
  MoveCurrent(r.Right, r.Bottom, false, true);
}

void TCustomGrid::SetCol(Integer v) {
  if (v == FCol) return;
  // Goes through FocusCell, so the new column is clamped, offered to SelectCell, scrolled into
  // view and followed by Click; the anchor moves too.
  FocusCell(v, FRow, true);
}

void TCustomGrid::SetRow(Integer v) {
  if (v == FRow) return;
  FocusCell(FCol, v, true);
}

void TCustomGrid::SetTopRow(Integer v) {
  // The max keeps the clamp's bounds ordered even when FFixedRows is not below RowCount. A change
  // updates the scroll bars and the editor's place, then calls TopLeftChanged.
  v = std::clamp(v, FFixedRows, std::max(FFixedRows, FRowCount - 1));
  if (v == FTopRow) return;
  FTopRow = v;
  UpdateScrollBars();
  UpdateEditor();
  Invalidate();
  TopLeftChanged();
}

void TCustomGrid::SetLeftCol(Integer v) {
  // Same as SetTopRow, for the first scrolled column.
  v = std::clamp(v, FFixedCols, std::max(FFixedCols, FColCount - 1));
  if (v == FLeftCol) return;
  FLeftCol = v;
  UpdateScrollBars();
  UpdateEditor();
  Invalidate();
  TopLeftChanged();
}

Integer TCustomGrid::VisibleColCount() const {
  Integer x = 0;
  for (Integer c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FGridLineWidth;
  Integer n = 0, w = ClientWidth();
  for (Integer c = FLeftCol; c < FColCount; ++c) {
    x += ColWidths(c) + FGridLineWidth;
    if (x > w) break;
    ++n;
  }
  return std::max(n, 1);
}

Integer TCustomGrid::VisibleRowCount() const {
  // Same count as VisibleColCount, for rows from FTopRow within ClientHeight.
  Integer y = 0;
  for (Integer r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FGridLineWidth;
  Integer n = 0, h = ClientHeight();
  for (Integer r = FTopRow; r < FRowCount; ++r) {
    y += RowHeights(r) + FGridLineWidth;
    if (y > h) break;
    ++n;
  }
  return std::max(n, 1);
}

TRect TCustomGrid::CellRect(Integer col, Integer row) const {
  // A cell out of range, scrolled off to the left or top, or starting past the client area gives
  // an empty rect.
  if (col < 0 || col >= FColCount || row < 0 || row >= FRowCount) return Rect(0, 0, 0, 0);
  if ((col >= FFixedCols && col < FLeftCol) || (row >= FFixedRows && row < FTopRow)) return Rect(0, 0, 0, 0);
  // Fixed cells are placed from 0. Scrolled cells are placed after all fixed cells and then from
  // FLeftCol or FTopRow. Each earlier cell adds its size plus a grid line. The rect excludes the
  // line and may reach past the client edge.
  Integer x = 0;
  if (col < FFixedCols) {
    for (Integer c = 0; c < col; ++c) x += ColWidths(c) + FGridLineWidth;
  } else {
    for (Integer c = 0; c < FFixedCols; ++c) x += ColWidths(c) + FGridLineWidth;
    for (Integer c = FLeftCol; c < col; ++c) x += ColWidths(c) + FGridLineWidth;
  }
  Integer y = 0;
  if (row < FFixedRows) {
    for (Integer r = 0; r < row; ++r) y += RowHeights(r) + FGridLineWidth;
  } else {
    for (Integer r = 0; r < FFixedRows; ++r) y += RowHeights(r) + FGridLineWidth;
    for (Integer r = FTopRow; r < row; ++r) y += RowHeights(r) + FGridLineWidth;
  }
  if (x >= ClientWidth() || y >= ClientHeight()) return Rect(0, 0, 0, 0);
  return Bounds(x, y, ColWidths(col), RowHeights(row));
}

TGridCoord TCustomGrid::MouseCoord(Integer x, Integer y) const {
  TGridCoord g{-1, -1};
  if (x < 0 || y < 0) return g;
  Integer pos = 0;
  auto findCol = [&]() {
    for (Integer c = 0; c < FFixedCols; ++c) {
      Integer w = ColWidths(c) + FGridLineWidth;
      if (x < pos + w) return c;
      pos += w;
    }
    for (Integer c = FLeftCol; c < FColCount; ++c) {
      Integer w = ColWidths(c) + FGridLineWidth;
      if (x < pos + w) return c;
      pos += w;
    }
    return -1;
  };
  g.X = findCol();
  // pos is shared by both lambdas, so it must be reset before the row search.
  pos = 0;
  auto findRow = [&]() {
    for (Integer r = 0; r < FFixedRows; ++r) {
      Integer h = RowHeights(r) + FGridLineWidth;
      if (y < pos + h) return r;
      pos += h;
    }
    for (Integer r = FTopRow; r < FRowCount; ++r) {
      Integer h = RowHeights(r) + FGridLineWidth;
      if (y < pos + h) return r;
      pos += h;
    }
    return -1;
  };
  g.Y = findRow();
  if (g.X < 0 || g.Y < 0) return {-1, -1};
  return g;
}

void TCustomGrid::MouseToCell(Integer x, Integer y, Integer& col, Integer& row) const {
  TGridCoord g = MouseCoord(x, y);
  col = g.X;
  row = g.Y;
}

void TCustomGrid::ScrollIntoView(Integer col, Integer row) {
  // A row above FTopRow scrolls straight to the top. A row past the visible ones scrolls one step
  // at a time until it fits whole, so it ends at the bottom. Example: equal heights, 4 visible
  // rows, FTopRow 1, row 7 stops at FTopRow 4. Fixed rows and columns never scroll.
  if (row >= FFixedRows) {
    if (row < FTopRow) {
      SetTopRow(row);
    } else {
      while (FTopRow < row && VisibleRowCount() < row - FTopRow + 1) SetTopRow(FTopRow + 1);
    }
  }
  if (col >= FFixedCols) {
    if (col < FLeftCol) {
      SetLeftCol(col);
    } else {
      while (FLeftCol < col && VisibleColCount() < col - FLeftCol + 1) SetLeftCol(FLeftCol + 1);
    }
  }
}

void TCustomGrid::MoveCurrent(Integer col, Integer row, bool moveAnchor, bool show) {
  // Clamps into the scrolled area, then asks SelectCell only when the cell changes; a refusal
  // returns before anything is touched.
  col = std::clamp(col, FFixedCols, FColCount - 1);
  row = std::clamp(row, FFixedRows, FRowCount - 1);
  if ((col != FCol || row != FRow) && !SelectCell(col, row)) return;
  InvalidateCell(FCol, FRow);
  TGridRect before = Selection();
  FCol = col;
  FRow = row;
  // The anchor stays put only when moveAnchor is false and goRangeSelect is set; that is how
  // Shift-click and drags extend the selection.
  if (moveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchorCol = col;
    FAnchorRow = row;
  }
  // The whole grid is repainted when the selection rectangle changed. show scrolls the cell into
  // view, and UpdateEditor moves or hides the editor.
  if (!(before == Selection())) Invalidate();
  InvalidateCell(col, row);
  if (show) ScrollIntoView(col, row);
  UpdateEditor();
}

void TCustomGrid::FocusCell(Integer col, Integer row, bool moveAnchor) {
  // Click fires even when SelectCell refused the move.
  MoveCurrent(col, row, moveAnchor, true);
  Click();
}

void TCustomGrid::InvalidateCell(Integer col, Integer row) {
  (void)col;
  (void)row;
  // Repaints the whole control; the cell arguments do not narrow the area.
  Invalidate();
}

void TCustomGrid::UpdateScrollBars() {
  // Without a window there is nothing to update. Scroll ranges and positions count only scrolled
  // items: with 20 rows, 1 fixed and FTopRow 5, it passes 19 items and position 4.
  if (!FWindow) return;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth)
    ws::SetScrollInfo(FWindow, true, FRowCount - FFixedRows, VisibleRowCount(), FTopRow - FFixedRows);
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
    ws::SetScrollInfo(FWindow, false, FColCount - FFixedCols, VisibleColCount(), FLeftCol - FFixedCols);
}

void TCustomGrid::BoundsChanged() {
  inherited::BoundsChanged();
  UpdateScrollBars();
}

// While loading, SetOptions skipped opening the editor. Here only the mode flag is set, and the
// editor itself is created by a later ShowEditor.
void TCustomGrid::Loaded() {
  inherited::Loaded();
  UpdateScrollBars();
  if (FOptions.Contains(goAlwaysShowEditor) && FOptions.Contains(goEditing)) FEditorMode = true;
}

bool TCustomGrid::CanEditShow() const {
  // Editing needs goEditing, no goRowSelect, run time, and a current cell outside the fixed rows
  // and columns.
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && !IsDesigning() && FCol >= FFixedCols &&
         FRow >= FFixedRows;
}

void TCustomGrid::SetEditorMode(bool v) {
  if (v)
    ShowEditor();
  else
    HideEditor();
}

void TCustomGrid::ShowEditor() {
  // The editor is created on first use and parented to the grid. UpdateEditor then loads its mask
  // and text and places it over the current cell, and focus moves only when the grid is showing.
  if (!CanEditShow()) return;
  FEditorMode = true;
  if (!FInplaceEdit) {
    FInplaceEdit = new TInplaceEdit(this);
    FInplaceEdit->SetParent(this);
  }
  UpdateEditor();
  if (Showing() && FInplaceEdit->CanFocus()) FInplaceEdit->SetFocus();
}

void TCustomGrid::HideEditor() {
  // The mode is cleared even with no editor. Hiding repaints the grid so the cell under the editor
  // is drawn again.
  FEditorMode = false;
  if (FInplaceEdit && FInplaceEdit->Visible()) {
    FInplaceEdit->SetVisible(false);
    Invalidate();
  }
}

void TCustomGrid::UpdateEditor() {
  // Called after moves, sizes and scrolls. An empty CellRect means the current cell is scrolled
  // out of view, so the editor hides. FUpdatingEditor brackets the loading so TInplaceEdit::Change
  // and TStringGrid::SetCells don't feed the text back, and visibility comes last.
  if (!FInplaceEdit) return;
  if (!FEditorMode || !CanEditShow()) {
    if (FInplaceEdit->Visible()) FInplaceEdit->SetVisible(false);
    return;
  }
  TRect r = CellRect(FCol, FRow);
  if (r.Width() <= 0) {
    FInplaceEdit->SetVisible(false);
    return;
  }
  FUpdatingEditor = true;
  FInplaceEdit->SetEditMask(GetEditMask(FCol, FRow));
  FInplaceEdit->SetText(GetEditText(FCol, FRow));
  FInplaceEdit->SetModified(false);
  FInplaceEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FUpdatingEditor = false;
  FInplaceEdit->SetVisible(true);
}

Integer TCustomGrid::SizingIndexAt(Integer pos, bool columns) const {
  Integer edge = 0;
  Integer count = columns ? FColCount : FRowCount;
  Integer fixed = columns ? FFixedCols : FFixedRows;
  Integer first = columns ? FLeftCol : FTopRow;
  auto size = [&](Integer i) { return columns ? ColWidths(i) : RowHeights(i); };
  for (Integer i = 0; i < count; ++i) {
    if (i >= fixed && i < first) continue;
    edge += size(i) + FGridLineWidth;
    if (std::abs(pos - edge) <= 2) return i;
    if (edge > pos + 2) break;
  }
  return -1;
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseDown(button, shift, x, y);
  // Acts on the left button at run time only. Focus moves to the grid unless it or its editor
  // already has it.
  if (button != mbLeft || IsDesigning()) return;
  if (CanFocus() && !Focused() && !(FInplaceEdit && FInplaceEdit->Focused())) SetFocus();
  TGridCoord c = MouseCoord(x, y);
  // Sizing by the edges in the fixed row or column.
  bool inFixedRow = c.Y >= 0 && c.Y < FFixedRows;
  bool inFixedCol = c.X >= 0 && c.X < FFixedCols;
  if (FOptions.Contains(goColSizing) && (inFixedRow || FFixedRows == 0)) {
    Integer i = SizingIndexAt(x, true);
    if (i >= 0) {
      FGridState = gsColSizing;
      FSizingIndex = i;
      FSizingPos = x;
      return;
    }
  }
  if (FOptions.Contains(goRowSizing) && (inFixedCol || FFixedCols == 0)) {
    Integer i = SizingIndexAt(y, false);
    if (i >= 0) {
      FGridState = gsRowSizing;
      FSizingIndex = i;
      FSizingPos = y;
      return;
    }
  }
  // Moving by dragging a fixed cell of a column (row).
  if (FOptions.Contains(goColMoving) && inFixedRow && c.X >= FFixedCols) {
    FGridState = gsColMoving;
    FMoveIndex = c.X;
    return;
  }
  if (FOptions.Contains(goRowMoving) && inFixedCol && c.Y >= FFixedRows) {
    FGridState = gsRowMoving;
    FMoveIndex = c.Y;
    return;
  }
  // Clicks on fixed cells, or outside every cell (coordinate -1), start nothing else.
  if (c.X < FFixedCols || c.Y < FFixedRows) return;
  // Shift extends the selection only with goRangeSelect. The editor closes before the move, and
  // Click follows it.
  bool extend = shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
  HideEditor();
  MoveCurrent(c.X, c.Y, !extend, true);
  FGridState = gsSelecting;
  Click();
}

void TCustomGrid::MouseMove(TShiftState shift, Integer x, Integer y) {
  inherited::MouseMove(shift, x, y);
  switch (FGridState) {
    // While selecting, each new scrolled cell under the mouse becomes current; with goRangeSelect
    // the anchor stays, so the drag spans a range.
    case gsSelecting: {
      TGridCoord c = MouseCoord(x, y);
      if (c.X >= FFixedCols && c.Y >= FFixedRows && (c.X != FCol || c.Y != FRow))
        MoveCurrent(c.X, c.Y, !FOptions.Contains(goRangeSelect), true);
      break;
    }
    case gsColSizing:
      // While sizing, the movement since the last event is added, and the size is kept at least 1.
      // Example: width 64 dragged from x 130 to 140 gives 74.
      SetColWidths(FSizingIndex, std::max(1, ColWidths(FSizingIndex) + x - FSizingPos));
      FSizingPos = x;
      break;
    case gsRowSizing:
      SetRowHeights(FSizingIndex, std::max(1, RowHeights(FSizingIndex) + y - FSizingPos));
      FSizingPos = y;
      break;
    default: break;
  }
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  inherited::MouseUp(button, shift, x, y);
  // Any button release ends the drag state.
  bool wasSelecting = FGridState == gsSelecting;
  TGridState state = FGridState;
  FGridState = gsNormal;
  // A move drag takes effect only when it is released over a different scrolled column or row.
  if (state == gsColMoving || state == gsRowMoving) {
    // Dropped over another column (row): it moves there.
    TGridCoord c = MouseCoord(x, y);
    if (state == gsColMoving && c.X >= FFixedCols && c.X != FMoveIndex) MoveColumn(FMoveIndex, c.X);
    if (state == gsRowMoving && c.Y >= FFixedRows && c.Y != FMoveIndex) MoveRow(FMoveIndex, c.Y);
    FMoveIndex = -1;
    return;
  }
  // A selecting drag with goAlwaysShowEditor reopens the editor on the new cell.
  if (wasSelecting && FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
}

namespace {
// The index an item at from has after moving it to to.
Integer AfterMove(Integer index, Integer from, Integer to) {
  // Items between the two positions shift one step toward from. Moving 2 to 5 turns 3, 4, 5 into
  // 2, 3, 4; moving 5 to 2 turns 2, 3, 4 into 3, 4, 5.
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (from > to && index >= to && index < from) return index + 1;
  return index;
}

template <class V>
void MoveItem(std::vector<V>& v, Integer from, Integer to) {
  // An empty or short list, meaning no custom sizes, is left as is. Erase followed by insert at to
  // gives the same order as AfterMove.
  if (from >= static_cast<Integer>(v.size()) || to >= static_cast<Integer>(v.size())) return;
  V item = v[static_cast<std::size_t>(from)];
  v.erase(v.begin() + from);
  v.insert(v.begin() + to, item);
}
}  // namespace

void TCustomGrid::MoveColumn(Integer fromIndex, Integer toIndex) {
  // Equal or out-of-range indexes do nothing. Widths move first, ColumnMoved then lets a subclass
  // move its data and fire OnColumnMoved, and finally the current and anchor columns follow their
  // items.
  if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= FColCount || toIndex >= FColCount) return;
  HideEditor();
  MoveItem(FColWidths, fromIndex, toIndex);
  ColumnMoved(fromIndex, toIndex);
  FCol = AfterMove(FCol, fromIndex, toIndex);
  FAnchorCol = AfterMove(FAnchorCol, fromIndex, toIndex);
  ColWidthsChanged();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::MoveRow(Integer fromIndex, Integer toIndex) {
  // Same steps as MoveColumn, for heights, rows, FRow and FAnchorRow.
  if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= FRowCount || toIndex >= FRowCount) return;
  HideEditor();
  MoveItem(FRowHeights, fromIndex, toIndex);
  RowMoved(fromIndex, toIndex);
  FRow = AfterMove(FRow, fromIndex, toIndex);
  FAnchorRow = AfterMove(FAnchorRow, fromIndex, toIndex);
  RowHeightsChanged();
  UpdateScrollBars();
  Invalidate();
}

void TCustomGrid::DblClick() {
  inherited::DblClick();
  // A double click at run time opens the editor when goEditing is set.
  if (FOptions.Contains(goEditing) && !IsDesigning()) ShowEditor();
}

bool TCustomGrid::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) {
  // The inherited handler gets the wheel first. If it does not handle it, wheel down moves the
  // current cell one row down and wheel up one row up, and the wheel is always reported handled.
  if (inherited::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  MoveCurrent(FCol, FRow + (wheelDelta < 0 ? 1 : -1), true, true);
  return true;
}

void TCustomGrid::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // A key zeroed by the inherited handler is skipped.
  if (key == 0) return;
  bool extend = shift.Contains(ssShift) && FOptions.Contains(goRangeSelect);
  Integer col = FCol, row = FRow;
  // Computes a target cell and hands it to MoveCurrent, which clamps it, so stepping past an edge
  // stays put. Page keys move one row less than the visible count, at least 1.
  Integer page = std::max(1, VisibleRowCount() - 1);
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT:
      // Left and Right are ignored with goRowSelect, since whole rows are selected.
      if (FOptions.Contains(goRowSelect)) return;
      --col;
      break;
    case VK_RIGHT:
      if (FOptions.Contains(goRowSelect)) return;
      ++col;
      break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_HOME:
      // Home and End go to the first scrolled or last column; with Ctrl they also go to the first
      // scrolled or last row.
      if (shift.Contains(ssCtrl)) row = FFixedRows;
      col = FFixedCols;
      break;
    case VK_END:
      if (shift.Contains(ssCtrl)) row = FRowCount - 1;
      col = FColCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs)) return;
      // Tab never extends the selection.
      extend = false;
      // Shift-Tab wraps from the first scrolled column to the last column of the row above. Tab
      // wraps from the last column to the first scrolled column of the row below. Past the first
      // or last row, clamping keeps the row.
      if (shift.Contains(ssShift)) {
        if (--col < FFixedCols) {
          col = FColCount - 1;
          --row;
        }
      } else if (++col >= FColCount) {
        col = FFixedCols;
        ++row;
      }
      break;
    case VK_F2:
      if (FOptions.Contains(goEditing)) ShowEditor();
      // F2 is consumed. Enter below opens the editor but leaves the key unconsumed.
      key = 0;
      return;
    case VK_RETURN:
      if (FOptions.Contains(goEditing)) ShowEditor();
      return;
    default: return;
  }
  // Every key that reaches here moves, fires Click, and is consumed.
  MoveCurrent(col, row, !extend, true);
  Click();
  key = 0;
}

void TCustomGrid::KeyPress(WideChar& key) {
  inherited::KeyPress(key);
  // Control characters (below 32), grids without goEditing and design time are left alone.
  if (key < 32 || !FOptions.Contains(goEditing) || IsDesigning()) return;
  // Typing over a cell starts editing it with that character.
  ShowEditor();
  if (FInplaceEdit && FInplaceEdit->Visible()) {
    FInplaceEdit->SelectAll();
    // The typed character replaces the whole selected text. A masked editor gets it as WM_CHAR so
    // the mask checks it.
    if (FInplaceEdit->IsMasked()) {
      FInplaceEdit->Perform(WM_CHAR, key, 0);
    } else {
      FInplaceEdit->SetSelText(UTF16ToUTF8(WideString(1, key)));
    }
    key = 0;
  }
}

void TCustomGrid::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE:
      // With goEditing the grid asks for all keys, so Enter reaches KeyDown and opens the editor.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (FOptions.Contains(goTabs)) m.Result |= DLGC_WANTTAB;
      if (FOptions.Contains(goEditing)) m.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      bool vertical = m.Msg == WM_VSCROLL;
      // The thumb position is read as a signed value from the high word of WParam.
      Integer code = LoWord(m.WParam), pos = static_cast<SmallInt>(HiWord(m.WParam));
      Integer first = vertical ? FTopRow : FLeftCol;
      Integer fixed = vertical ? FFixedRows : FFixedCols;
      Integer page = vertical ? VisibleRowCount() : VisibleColCount();
      Integer v = first;
      // Codes 0 and 1 step by one, 2 and 3 by a page, 4 and 5 jump to the thumb position past the
      // fixed items, 6 goes to the first scrolled item, and 7 shows the last page. SetTopRow and
      // SetLeftCol clamp the result: 30 rows with 10 visible makes code 7 give 20.
      switch (code) {
        case 0: --v; break;
        case 1: ++v; break;
        case 2: v -= page; break;
        case 3: v += page; break;
        case 4:
        case 5: v = fixed + pos; break;
        case 6: v = fixed; break;
        case 7: v = (vertical ? FRowCount : FColCount) - page; break;
        default: break;
      }
      if (vertical)
        SetTopRow(v);
      else
        SetLeftCol(v);
      return;
    }
    case CM_FONTCHANGED:
      inherited::Dispatch(m);
      // The editor takes on the grid's new font.
      if (FInplaceEdit) FInplaceEdit->SetFont(Font());
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      inherited::Dispatch(m);
      // Selected and focused cells are drawn differently with and without focus, so focus changes
      // repaint.
      Invalidate();
      return;
    default: inherited::Dispatch(m);
  }
}

void TCustomGrid::Paint() {
  // Draws fixed rows first, then rows from FTopRow. Within each row it draws fixed cells first,
  // then cells from FLeftCol, stopping at the client edge. Positions add each size plus
  // FGridLineWidth, matching CellRect and MouseCoord.
  TCanvas* c = Canvas();
  TRect client = GetClientRect();
  bool focused = Focused() || (FInplaceEdit && FInplaceEdit->Focused());
  TGridRect sel = Selection();
  auto drawRows = [&](Integer rowFrom, Integer rowTo, Integer y0, Integer& yEnd) {
    Integer y = y0;
    for (Integer row = rowFrom; row < rowTo && y < client.Bottom; ++row) {
      Integer h = RowHeights(row);
      Integer x = 0;
      auto drawCols = [&](Integer colFrom, Integer colTo) {
        for (Integer col = colFrom; col < colTo && x < client.Right; ++col) {
          Integer w = ColWidths(col);
          TRect r = Bounds(x, y, w, h);
          TGridDrawState state;
          bool fixed = col < FFixedCols || row < FFixedRows;
          if (fixed) state.Include(gdFixed);
          bool current = col == FCol && row == FRow;
          // The focused current cell is drawn unselected, with the focus rectangle instead, unless
          // goRowSelect or goDrawFocusSelected is set.
          if (!fixed && sel.Contains(col, row) &&
              (!current || FOptions.Contains(goRowSelect) || FOptions.Contains(goDrawFocusSelected) || !focused))
            state.Include(gdSelected);
          if (current && focused) state.Include(gdFocused);
          // Font and brush are reset for each cell because DrawCell handlers may change them.
          // Default drawing fills fixed cells with FFixedColor and selected cells with the
          // highlight color.
          c->Font()->Assign(Font());
          c->Brush()->SetStyle(bsSolid);
          if (FDefaultDrawing) {
            c->Brush()->SetColor(fixed ? FFixedColor : (state.Contains(gdSelected) ? clHighlight : Color()));
            if (state.Contains(gdSelected)) c->Font()->SetColor(clHighlightText);
            c->FillRect(r);
          }
          // DrawCell runs after the fill and before the 3D frame, the focus rectangle and the
          // lines, so those are drawn over it.
          DrawCell(col, row, r, state);
          if (FDefaultDrawing && fixed && Ctl3D() && FOptions.Contains(goFixedVertLine) &&
              FOptions.Contains(goFixedHorzLine)) {
            TRect edge = r;
            Frame3D(c, edge, clBtnHighlight, clBtnShadow, 1);
          }
          if (FDefaultDrawing && current && focused && !FOptions.Contains(goRowSelect) && !FEditorMode &&
              !IsDesigning())
            c->DrawFocusRect(r);
          // Grid lines to the right and below the cell.
          if (FGridLineWidth > 0) {
            bool vert = fixed ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
            bool horz = fixed ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
            c->Brush()->SetColor(fixed ? clBlack : clSilver);
            // Lines sit in the gap after the cell. The vertical one reaches down through the
            // horizontal gap, so crossings are filled.
            if (vert) c->FillRect(Bounds(x + w, y, FGridLineWidth, h + FGridLineWidth));
            if (horz) c->FillRect(Bounds(x, y + h, w + FGridLineWidth, FGridLineWidth));
          }
          x += w + FGridLineWidth;
        }
      };
      drawCols(0, FFixedCols);
      drawCols(FLeftCol, FColCount);
      // Space right of the last column in this row gets the window color.
      if (x < client.Right) {
        c->Brush()->SetColor(Color());
        c->FillRect(Rect(x, y, client.Right, y + h + FGridLineWidth));
      }
      y += h + FGridLineWidth;
    }
    yEnd = y;
  };
  Integer y = 0;
  drawRows(0, FFixedRows, 0, y);
  drawRows(FTopRow, FRowCount, y, y);
  // Space below the last row gets the window color.
  if (y < client.Bottom) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, y, client.Right, client.Bottom));
  }
}

void TCustomGrid::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  stdactionlink::DefineIsControl(filer, FIsControl);
  // Each list is read to the grid's size; missing entries take the default.
  filer->DefineProperty(
      "ColWidths",
      [this](TReader& r) {
        r.ReadListBegin();
        FColWidths.clear();
        while (!r.EndOfList()) FColWidths.push_back(r.ReadInteger());
        r.ReadListEnd();
        // Reading pads or cuts the list to the current count with the default. A later SetColCount
        // resizes it again because it is no longer empty.
        FColWidths.resize(static_cast<std::size_t>(FColCount), FDefaultColWidth);
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (Integer x : FColWidths) w.WriteInteger(x);
        w.WriteListEnd();
      },
      !FColWidths.empty());
  filer->DefineProperty(
      "RowHeights",
      [this](TReader& r) {
        r.ReadListBegin();
        FRowHeights.clear();
        while (!r.EndOfList()) FRowHeights.push_back(r.ReadInteger());
        r.ReadListEnd();
        FRowHeights.resize(static_cast<std::size_t>(FRowCount), FDefaultRowHeight);
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (Integer x : FRowHeights) w.WriteInteger(x);
        w.WriteListEnd();
      },
      !FRowHeights.empty());
}

// ---- TCustomDrawGrid ----------------------------------------------------------------------------------
void TCustomDrawGrid::DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) {
  OnDrawCell(this, col, row, rect, state);
}

bool TCustomDrawGrid::SelectCell(Integer col, Integer row) {
  // can starts true, so a handler refuses a cell by setting it false; no handler means any cell
  // can be selected.
  bool can = true;
  OnSelectCell(this, col, row, can);
  return can;
}

String TCustomDrawGrid::GetEditText(Integer col, Integer row) {
  // The text and mask start empty and are filled only by the handler.
  String v;
  OnGetEditText(this, col, row, v);
  return v;
}

void TCustomDrawGrid::SetEditText(Integer col, Integer row, const String& value) { OnSetEditText(this, col, row, value); }

String TCustomDrawGrid::GetEditMask(Integer col, Integer row) {
  String v;
  OnGetEditMask(this, col, row, v);
  return v;
}

void TCustomDrawGrid::TopLeftChanged() { OnTopLeftChanged(this); }
void TCustomDrawGrid::ColumnMoved(Integer from, Integer to) { OnColumnMoved(this, from, to); }
void TCustomDrawGrid::RowMoved(Integer from, Integer to) { OnRowMoved(this, from, to); }

bool TCustomDrawGrid::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) {
  // The wheel-down or wheel-up event runs first; if it sets Handled, the grid does not move.
  bool handled = false;
  if (wheelDelta < 0)
    OnMouseWheelDown(this, shift, mousePos, handled);
  else
    OnMouseWheelUp(this, shift, mousePos, handled);
  if (handled) return true;
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos);
}

// ---- TStringGrid -----------------------------------------------------------------------------------------
TStringGrid::TStringGrid(TComponent* owner) : TCustomDrawGrid(owner) { SizeChanged(0, 0); }

TStringGrid::~TStringGrid() { Destroying(); }

void TStringGrid::SizeChanged(Integer oldColCount, Integer oldRowCount) {
  (void)oldColCount;
  (void)oldRowCount;
  // Kept cells stay at their indexes and new cells start empty. Row and column views past the new
  // counts are destroyed, while the others keep working because they read through the grid.
  FCells.resize(static_cast<std::size_t>(FRowCount));
  for (auto& row : FCells) row.resize(static_cast<std::size_t>(FColCount));
  if (static_cast<Integer>(FColStrings.size()) > FColCount) FColStrings.resize(static_cast<std::size_t>(FColCount));
  if (static_cast<Integer>(FRowStrings.size()) > FRowCount) FRowStrings.resize(static_cast<std::size_t>(FRowCount));
}

String TStringGrid::Cells(Integer col, Integer row) const {
  // Out-of-range reads give an empty string, while SetCells throws.
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) return "";
  return FCells[row][col].Text;
}

void TStringGrid::SetCells(Integer col, Integer row, const String& value) {
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) throw EInvalidOperation("Grid index out of range");
  FCells[row][col].Text = value;
  InvalidateCell(col, row);
  // With the editor open on this cell, a changed value is pushed into it. FUpdatingEditor keeps
  // TInplaceEdit::Change from writing it straight back.
  if (FEditorMode && col == FCol && row == FRow && FInplaceEdit && !FUpdatingEditor &&
      FInplaceEdit->GetText() != value) {
    FUpdatingEditor = true;
    FInplaceEdit->SetText(value);
    FUpdatingEditor = false;
  }
}

TObject* TStringGrid::Objects(Integer col, Integer row) const {
  // Reads and writes follow the same range rules as Cells and SetCells: null on read, throw on
  // write.
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) return nullptr;
  return FCells[row][col].Object;
}

void TStringGrid::SetObjects(Integer col, Integer row, TObject* value) {
  if (row < 0 || row >= FRowCount || col < 0 || col >= FColCount) throw EInvalidOperation("Grid index out of range");
  FCells[row][col].Object = value;
}

TStrings* TStringGrid::Cols(Integer col) {
  if (col < 0 || col >= FColCount) throw EInvalidOperation("Grid index out of range");
  // Views are created on first use, one per index, and owned by the grid. Later calls return the
  // same pointer until SizeChanged trims that index away.
  if (static_cast<Integer>(FColStrings.size()) <= col) FColStrings.resize(static_cast<std::size_t>(col) + 1);
  if (!FColStrings[col]) FColStrings[col] = std::make_unique<TStringGridStrings>(this, true, col);
  return FColStrings[col].get();
}

TStrings* TStringGrid::Rows(Integer row) {
  if (row < 0 || row >= FRowCount) throw EInvalidOperation("Grid index out of range");
  if (static_cast<Integer>(FRowStrings.size()) <= row) FRowStrings.resize(static_cast<std::size_t>(row) + 1);
  if (!FRowStrings[row]) FRowStrings[row] = std::make_unique<TStringGridStrings>(this, false, row);
  return FRowStrings[row].get();
}

void TStringGrid::DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) {
  // Text is drawn 2 pixels in from the top-left corner, clipped to the cell, with a clear brush so
  // Paint's fill stays. OnDrawCell then runs on top.
  if (FDefaultDrawing) {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsClear);
    c->TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    c->Brush()->SetStyle(bsSolid);
  }
  inherited::DrawCell(col, row, rect, state);
}

String TStringGrid::GetEditText(Integer col, Integer row) {
  // The handler sees the stored text and may replace it for the editor.
  String v = Cells(col, row);
  OnGetEditText(this, col, row, v);
  return v;
}

void TStringGrid::SetEditText(Integer col, Integer row, const String& value) {
  // Unlike SetCells, an out-of-range cell is skipped instead of throwing. OnSetEditText still
  // fires through the base.
  if (row >= 0 && row < FRowCount && col >= 0 && col < FColCount) {
    FCells[row][col].Text = value;
    InvalidateCell(col, row);
  }
  inherited::SetEditText(col, row, value);
}

void TStringGrid::ColumnMoved(Integer from, Integer to) {
  // Moves the cell in each row, matching the widths moved by MoveColumn, which has already checked
  // both indexes.
  for (auto& row : FCells) {
    TCell cell = row[from];
    row.erase(row.begin() + from);
    row.insert(row.begin() + to, cell);
  }
  inherited::ColumnMoved(from, to);
}

void TStringGrid::RowMoved(Integer from, Integer to) {
  // The whole row vector moves, so each cell's text and object go with it.
  std::vector<TCell> row = FCells[from];
  FCells.erase(FCells.begin() + from);
  FCells.insert(FCells.begin() + to, row);
  inherited::RowMoved(from, to);
}

// ---- TStringGridStrings ----------------------------------------------------------------------------------
Integer TStringGridStrings::Count() const { return FColumn ? FGrid->RowCount() : FGrid->ColCount(); }

// A column view (FColumn) indexes rows, and a row view indexes columns. Range checks are those of
// the grid's cell accessors.
String TStringGridStrings::Get(Integer index) const {
  return FColumn ? FGrid->Cells(FIndex, index) : FGrid->Cells(index, FIndex);
}

void TStringGridStrings::Put(Integer index, const String& s) {
  if (FColumn)
    FGrid->SetCells(FIndex, index, s);
  else
    FGrid->SetCells(index, FIndex, s);
}

TObject* TStringGridStrings::GetObject(Integer index) const {
  return FColumn ? FGrid->Objects(FIndex, index) : FGrid->Objects(index, FIndex);
}

void TStringGridStrings::PutObject(Integer index, TObject* object) {
  if (FColumn)
    FGrid->SetObjects(FIndex, index, object);
  else
    FGrid->SetObjects(index, FIndex, object);
}

// The item count is fixed by the grid's size.
void TStringGridStrings::Insert(Integer, const String&) {
  throw EInvalidOperation("Grid rows and columns can not be inserted into");
}

void TStringGridStrings::Delete(Integer) { throw EInvalidOperation("Grid rows and columns can not be deleted from"); }

void TStringGridStrings::Clear() {
  // Blanks the text and object of every cell in the line and restarts Add at index 0.
  for (Integer i = 0; i < Count(); ++i) {
    Put(i, "");
    PutObject(i, nullptr);
  }
  FAdded = 0;
}

// Adding fills the next cell of the row or column.
Integer TStringGridStrings::Add(const String& s) {
  // After the last cell, Add wraps to 0: in a 3-column row, a fourth Add overwrites cell 0.
  if (FAdded >= Count()) FAdded = 0;
  Put(FAdded, s);
  return FAdded++;
}

void RegisterGridsClasses() {
  // Runs once, with the standard controls registered before the grids.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterStdCtrlsClasses();
  RegisterClasses({TDrawGrid::StaticClass(), TStringGrid::StaticClass()});
}

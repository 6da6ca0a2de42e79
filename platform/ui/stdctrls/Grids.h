// Grids: TCustomGrid paints rows and columns of cells (fixed ones as
// headers), scrolls, selects with the mouse and the keyboard, sizes columns
// and rows and edits a cell in an in-place edit; TDrawGrid leaves the cells
// to its OnDrawCell event, TStringGrid holds a string and an object per cell.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/stdctrls/GridTypes.h"
#include "platform/ui/stdctrls/Mask.h"

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
using TGridOptions = TSet<TGridOption>;
PTypeInfo TypeInfo_TGridOption();
PTypeInfo TypeInfo_TGridOptions();
inline const TGridOptions GridOptionsDefault{goFixedVertLine, goFixedHorzLine, goVertLine,
                                             goHorzLine, goRangeSelect};

struct TGridCoord {
  Integer X = 0, Y = 0;
  bool operator==(const TGridCoord& o) const { return X == o.X && Y == o.Y; }
};
struct TGridRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(Integer col, Integer row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
  bool operator==(const TGridRect& o) const {
    return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
  }
};

using TDrawCellEvent = TEvent<TObject*, Integer, Integer, TRect, TGridDrawState>;
using TSelectCellEvent = TEvent<TObject*, Integer, Integer, bool&>;
using TGetEditEvent = TEvent<TObject*, Integer, Integer, String&>;
using TSetEditEvent = TEvent<TObject*, Integer, Integer, String>;
using TMovedEvent = TEvent<TObject*, Integer, Integer>;
using TMouseWheelUpDownEvent = TEvent<TObject*, TShiftState, TPoint, bool&>;
PTypeInfo TypeInfo_TDrawCellEvent();
PTypeInfo TypeInfo_TSelectCellEvent();
PTypeInfo TypeInfo_TGetEditEvent();
PTypeInfo TypeInfo_TSetEditEvent();
PTypeInfo TypeInfo_TMovedEvent();
PTypeInfo TypeInfo_TMouseWheelUpDownEvent();

class TCustomGrid;

// The edit a grid shows over the cell being edited.
class TInplaceEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TInplaceEdit, TCustomMaskEdit)
 public:
  explicit TInplaceEdit(TCustomGrid* grid);
  TCustomGrid* Grid() const { return FGrid; }

 protected:
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  void DoExit() override;
  void Change() override;
  void Dispatch(TMessage& m) override;

 private:
  TCustomGrid* FGrid;
};

class TCustomGrid : public TCustomControl {
  DECLARE_CLASS(TCustomGrid, TCustomControl)
  KX_CONTROL_RULE_MEMBERS
  KX_WIN_BEVEL_EDGES
 public:
  explicit TCustomGrid(TComponent* owner);
  ~TCustomGrid() override;

  // ---- Layout
  Integer ColCount() const { return FColCount; }
  void SetColCount(Integer v);
  Integer RowCount() const { return FRowCount; }
  void SetRowCount(Integer v);
  Integer FixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer v);
  Integer FixedRows() const { return FFixedRows; }
  void SetFixedRows(Integer v);
  Integer DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(Integer v);
  Integer DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(Integer v);
  Integer ColWidths(Integer col) const;
  void SetColWidths(Integer col, Integer width);
  Integer RowHeights(Integer row) const;
  void SetRowHeights(Integer row, Integer height);
  Integer GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer v);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions v);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool v);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);

  // ---- Current cell, selection and scrolling
  Integer Col() const { return FCol; }
  void SetCol(Integer v);
  Integer Row() const { return FRow; }
  void SetRow(Integer v);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& r);
  Integer TopRow() const { return FTopRow; }
  void SetTopRow(Integer v);
  Integer LeftCol() const { return FLeftCol; }
  void SetLeftCol(Integer v);
  Integer VisibleColCount() const;
  Integer VisibleRowCount() const;
  // A cell's rectangle in client coordinates (empty when not shown).
  TRect CellRect(Integer col, Integer row) const;
  // The cell at a client point; (-1, -1) outside the cells.
  TGridCoord MouseCoord(Integer x, Integer y) const;
  void MouseToCell(Integer x, Integer y, Integer& col, Integer& row) const;
  // Makes a cell current (and the selection follow), scrolling it into view.
  void FocusCell(Integer col, Integer row, bool moveAnchor);
  // Moves a column (row) with its width (height) and content to another
  // place; the current cell stays on its cell. The user moves them by
  // dragging a fixed cell when goColMoving (goRowMoving) is set.
  void MoveColumn(Integer fromIndex, Integer toIndex);
  void MoveRow(Integer fromIndex, Integer toIndex);

  // ---- Editing
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool v);
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  void ShowEditor();
  void HideEditor();

  // IsControl, then ColWidths and RowHeights once set.
  void DefineProperties(TFiler* filer) override;

 protected:
  friend class TInplaceEdit;
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& m) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseMove(TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
  void BoundsChanged() override;
  void Loaded() override;

  // ---- What descendants decide
  virtual void DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) {}
  virtual bool SelectCell(Integer col, Integer row) { return true; }
  virtual String GetEditText(Integer col, Integer row) { return ""; }
  virtual void SetEditText(Integer col, Integer row, const String& value) {}
  virtual String GetEditMask(Integer col, Integer row) { return ""; }
  virtual bool CanEditShow() const;
  virtual void TopLeftChanged() {}
  virtual void ColumnMoved(Integer from, Integer to) {}
  virtual void RowMoved(Integer from, Integer to) {}
  virtual void SizeChanged(Integer oldColCount, Integer oldRowCount) {}
  virtual void ColWidthsChanged() {}
  virtual void RowHeightsChanged() {}

  void InvalidateCell(Integer col, Integer row);
  void InvalidateGrid() { Invalidate(); }
  void UpdateScrollBars();
  void ScrollIntoView(Integer col, Integer row);
  void MoveCurrent(Integer col, Integer row, bool moveAnchor, bool show);
  void UpdateEditor();
  // The column (or row) whose right (bottom) edge lies under a point of the
  // fixed area, for sizing; -1 when none.
  Integer SizingIndexAt(Integer pos, bool columns) const;

  enum TGridState { gsNormal, gsSelecting, gsColSizing, gsRowSizing, gsColMoving, gsRowMoving };
  Integer FColCount = 5;
  Integer FRowCount = 5;
  Integer FFixedCols = 1;
  Integer FFixedRows = 1;
  Integer FDefaultColWidth = 64;
  Integer FDefaultRowHeight = 24;
  // Per-column widths and per-row heights once one was set (or read).
  std::vector<Integer> FColWidths;
  std::vector<Integer> FRowHeights;
  Integer FGridLineWidth = 1;
  TGridOptions FOptions = GridOptionsDefault;
  TScrollStyle FScrollBars = ssBoth;
  bool FDefaultDrawing = true;
  TColor FFixedColor = clBtnFace;
  TBorderStyle FBorderStyle = bsSingle;
  Integer FCol = 1, FRow = 1;
  Integer FAnchorCol = 1, FAnchorRow = 1;
  Integer FTopRow = 1, FLeftCol = 1;
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;
  TGridState FGridState = gsNormal;
  Integer FSizingIndex = -1;
  Integer FSizingPos = 0;
  // The column or row being dragged (gsColMoving, gsRowMoving).
  Integer FMoveIndex = -1;
  bool FUpdatingEditor = false;
};

class TCustomDrawGrid : public TCustomGrid {
  DECLARE_CLASS(TCustomDrawGrid, TCustomGrid)
 public:
  explicit TCustomDrawGrid(TComponent* owner) : TCustomGrid(owner) {}
  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TGetEditEvent OnGetEditMask;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

 protected:
  void DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) override;
  bool SelectCell(Integer col, Integer row) override;
  String GetEditText(Integer col, Integer row) override;
  void SetEditText(Integer col, Integer row, const String& value) override;
  String GetEditMask(Integer col, Integer row) override;
  void TopLeftChanged() override;
  void ColumnMoved(Integer from, Integer to) override;
  void RowMoved(Integer from, Integer to) override;
  bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
};

class TDrawGrid : public TCustomDrawGrid {
  DECLARE_CLASS(TDrawGrid, TCustomDrawGrid)
 public:
  explicit TDrawGrid(TComponent* owner) : TCustomDrawGrid(owner) {}
};

class TStringGrid;

// A column or row of a string grid as a string list.
class TStringGridStrings : public TStrings {
  DECLARE_CLASS(TStringGridStrings, TStrings)
 public:
  TStringGridStrings(TStringGrid* grid, bool column, Integer index)
      : FGrid(grid), FColumn(column), FIndex(index) {}
  Integer Count() const override;
  String Get(Integer index) const override;
  void Put(Integer index, const String& s) override;
  TObject* GetObject(Integer index) const override;
  void PutObject(Integer index, TObject* object) override;
  void Insert(Integer index, const String& s) override;
  void Delete(Integer index) override;
  void Clear() override;
  Integer Add(const String& s) override;

 private:
  TStringGrid* FGrid;
  bool FColumn;
  Integer FIndex;
  Integer FAdded = 0;
};

class TStringGrid : public TCustomDrawGrid {
  DECLARE_CLASS(TStringGrid, TCustomDrawGrid)
 public:
  explicit TStringGrid(TComponent* owner);
  ~TStringGrid() override;
  String Cells(Integer col, Integer row) const;
  void SetCells(Integer col, Integer row, const String& value);
  TObject* Objects(Integer col, Integer row) const;
  void SetObjects(Integer col, Integer row, TObject* value);
  // A column or row as a string list (owned by the grid).
  TStrings* Cols(Integer col);
  TStrings* Rows(Integer row);
  void SetCols(Integer col, TStrings* v) { Cols(col)->Assign(v); }
  void SetRows(Integer row, TStrings* v) { Rows(row)->Assign(v); }

 protected:
  void DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) override;
  String GetEditText(Integer col, Integer row) override;
  void SetEditText(Integer col, Integer row, const String& value) override;
  void SizeChanged(Integer oldColCount, Integer oldRowCount) override;
  void ColumnMoved(Integer from, Integer to) override;
  void RowMoved(Integer from, Integer to) override;
  struct TCell {
    String Text;
    TObject* Object = nullptr;
  };
  // Rows of cells, as many as RowCount x ColCount.
  std::vector<std::vector<TCell>> FCells;
  std::vector<std::unique_ptr<TStringGridStrings>> FColStrings, FRowStrings;
};

// Registers the classes of this unit for streaming (idempotent).
void RegisterGridsClasses();

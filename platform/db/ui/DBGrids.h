// TDBGrid: a grid of a data set's records, one row per record and one
// column per field (the default columns) or per TColumn of its Columns
// collection (customised columns). It scrolls with the data set, edits
// the current record's fields in place, and draws an indicator column and
// a title row.
//
// The grid keeps its own cell geometry (it is drawn here on a custom
// control); the data set's window of records gives the rows it shows.
#pragma once

#include <memory>

#include "platform/db/DataSource.h"
#include "platform/rtl/Collection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/stdctrls/GridTypes.h"

class TCustomDBGrid;
class TStrings;
class TStringList;
class TDBGridInplaceEdit;

enum TDBGridOption {
  dgEditing,
  dgAlwaysShowEditor,
  dgTitles,
  dgIndicator,
  dgColumnResize,
  dgColLines,
  dgRowLines,
  dgTabs,
  dgRowSelect,
  dgAlwaysShowSelection,
  dgConfirmDelete,
  dgCancelOnExit,
  dgMultiSelect,
};
using TDBGridOptions = TSet<TDBGridOption>;
PTypeInfo TypeInfo_TDBGridOption();
PTypeInfo TypeInfo_TDBGridOptions();

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };
PTypeInfo TypeInfo_TColumnButtonStyle();

// What a column has set itself (else it follows its field or grid).
enum TColumnValue {
  cvColor,
  cvWidth,
  cvFont,
  cvAlignment,
  cvReadOnly,
  cvTitleColor,
  cvTitleCaption,
  cvTitleAlignment,
  cvTitleFont,
};
using TColumnValues = TSet<TColumnValue>;

enum TDBGridColumnsState { csDefault, csCustomized };

class TColumn;

class TColumnTitle : public TPersistent {
  DECLARE_CLASS(TColumnTitle, TPersistent)
 public:
  explicit TColumnTitle(TColumn* column);
  ~TColumnTitle() override;
  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  String Caption() const;
  void SetCaption(const String& value);
  TColor Color() const;
  void SetColor(TColor value);
  TFont* Font() const;
  void SetFont(TFont* value);
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  void RestoreDefaults();

 private:
  bool IsAlignmentStored() const;
  bool IsCaptionStored() const;
  bool IsColorStored() const;
  bool IsFontStored() const;
  void FontChanged(TObject* sender);
  TColumn* FColumn;
  TAlignment FAlignment = taLeftJustify;
  String FCaption;
  TColor FColor = clBtnFace;
  std::unique_ptr<TFont> FFont;
};

class TColumn : public TCollectionItem {
  DECLARE_CLASS(TColumn, TCollectionItem)
 public:
  explicit TColumn(TCollection* collection);
  ~TColumn() override;

  TAlignment Alignment() const;
  void SetAlignment(TAlignment value);
  TColumnButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TColumnButtonStyle value) { FButtonStyle = value; }
  TColor Color() const;
  void SetColor(TColor value);
  Integer DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(Integer value) { FDropDownRows = value; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool value) { FExpanded = value; }
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& value);
  TFont* Font() const;
  void SetFont(TFont* value);
  TStrings* PickList() const;
  void SetPickList(TStrings* value);
  bool ReadOnly() const;
  void SetReadOnly(bool value);
  TColumnTitle* Title() const { return FTitle.get(); }
  void SetTitle(TColumnTitle* value) { FTitle->Assign(value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  Integer Width() const;
  void SetWidth(Integer value);

  // The field the column shows (nullptr while the data set is closed).
  TField* Field() const;
  TCustomDBGrid* Grid() const;
  TColumnValues AssignedValues() const { return FAssignedValues; }
  void RestoreDefaults();
  String GetDisplayName() const override;
  void Assign(TPersistent* source) override;
  // The default width: the field's display width or the title's, in pixels.
  Integer DefaultWidth() const;

 private:
  friend class TColumnTitle;
  friend class TCustomDBGrid;
  friend class TDBGridColumns;
  bool IsAlignmentStored() const { return FAssignedValues.Contains(cvAlignment); }
  bool IsColorStored() const { return FAssignedValues.Contains(cvColor); }
  bool IsFontStored() const { return FAssignedValues.Contains(cvFont); }
  bool IsReadOnlyStored() const { return FAssignedValues.Contains(cvReadOnly); }
  bool IsWidthStored() const { return FAssignedValues.Contains(cvWidth); }
  bool IsPickListStored() const;
  void FontChanged(TObject* sender);
  void Changed() { TCollectionItem::Changed(false); }

  TColumnValues FAssignedValues;
  TAlignment FAlignment = taLeftJustify;
  TColumnButtonStyle FButtonStyle = cbsAuto;
  TColor FColor = clWindow;
  Integer FDropDownRows = 7;
  bool FExpanded = true;
  String FFieldName;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TStringList> FPickList;
  bool FReadOnly = false;
  std::unique_ptr<TColumnTitle> FTitle;
  bool FVisible = true;
  Integer FWidth = 64;
  mutable TField* FField = nullptr;
};

class TDBGridColumns : public TCollection {
  DECLARE_CLASS(TDBGridColumns, TCollection)
 public:
  TDBGridColumns(TCustomDBGrid* grid, TClass columnClass);
  TColumn* Items(Integer index) const { return static_cast<TColumn*>(TCollection::Items(index)); }
  TColumn* operator[](Integer index) const { return Items(index); }
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TCustomDBGrid* Grid() const { return FGrid; }
  TPersistent* GetOwner() const override;
  // Default columns follow the data set's fields; customised ones stay.
  TDBGridColumnsState State() const { return FState; }
  void SetState(TDBGridColumnsState value);
  // Makes one column per visible field of the data set.
  void RebuildColumns();
  void RestoreDefaults();

 protected:
  void Update(TCollectionItem* item) override;

 private:
  friend class TCustomDBGrid;
  friend class TColumn;
  TCustomDBGrid* FGrid;
  TDBGridColumnsState FState = csDefault;
};

// The grid's link to its data source.
class TGridDataLink : public TDataLink {
  DECLARE_CLASS(TGridDataLink, TDataLink)
 public:
  explicit TGridDataLink(TCustomDBGrid* grid) : FGrid(grid) {}

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(Integer distance) override;
  void EditingChanged() override;
  void FocusControl(TField** field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;

 private:
  TCustomDBGrid* FGrid;
};

using TDBGridClickEvent = TEvent<TColumn*>;
using TMovedEvent = TEvent<TObject*, Integer, Integer>;
using TDrawColumnCellEvent = TEvent<TObject*, const TRect&, Integer, TColumn*, TGridDrawState>;
using TDrawDataCellEvent = TEvent<TObject*, const TRect&, TField*, TGridDrawState>;

class TCustomDBGrid : public TCustomControl {
  DECLARE_CLASS(TCustomDBGrid, TCustomControl)
 public:
  explicit TCustomDBGrid(TComponent* owner);
  ~TCustomDBGrid() override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  TDataLink* DataLink() const { return FDataLink.get(); }
  TDBGridColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDBGridColumns* value);
  TDBGridOptions Options() const { return FOptions; }
  void SetOptions(TDBGridOptions value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(TFont* value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }

  // The selected column (index among the columns) and its field.
  Integer SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(Integer value);
  TField* SelectedField() const;
  void SetSelectedField(TField* value);
  TColumn* SelectedColumn() const;
  Integer FieldCount() const;
  TField* Fields(Integer index) const;
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool value);
  // The in-place editor while it exists.
  TDBGridInplaceEdit* InplaceEditor() const { return FEditor; }
  // Rows of data that fit (the data link's buffer count).
  Integer VisibleRowCount() const;
  Integer DefaultRowHeight() const;
  Integer TitleHeight() const;
  // The cell of a record row (0 = the first shown) and a column, in client
  // coordinates; an empty rectangle when it is not shown.
  TRect CellRect(Integer column, Integer row) const;
  // The cell at a point: column -1 indicator, row -1 title; false outside.
  bool MouseCoord(Integer x, Integer y, Integer& column, Integer& row) const;
  // The text the grid shows in a cell of a record row.
  String CellText(Integer column, Integer row);
  // Draws the cell of the active record in the default way (for handlers).
  void DefaultDrawColumnCell(const TRect& rect, Integer dataCol, TColumn* column,
                             TGridDrawState state);

  TDBGridClickEvent OnCellClick;
  TNotifyEvent OnColEnter;
  TNotifyEvent OnColExit;
  TMovedEvent OnColumnMoved;
  TDrawColumnCellEvent OnDrawColumnCell;
  TDrawDataCellEvent OnDrawDataCell;
  TNotifyEvent OnEditButtonClick;
  TDBGridClickEvent OnTitleClick;

  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  void Dispatch(TMessage& message) override;
  bool IsColumnsStored() const { return FColumns->State() == csCustomized; }
  bool IsTitleFontStored() const { return true; }

  // For the data link and the editor.
  void LinkActive(bool value);
  void DataChanged();
  void Scroll(Integer distance);
  void LayoutChanged();
  void RecordChanged(TField* field);
  void UpdateData();
  void EditingChanged();
  void EditorKey(Word& key, TShiftState shift);
  void EditorChanged();
  bool FocusField(TField* field);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
  void Resize() override;
  void DoExit() override;
  void FontChanged() override;
  virtual void DrawColumnCell(const TRect& rect, Integer dataCol, TColumn* column,
                              TGridDrawState state);

 private:
  friend class TDBGridColumns;
  friend class TColumn;
  std::vector<TColumn*> VisibleColumns() const;
  Integer IndicatorWidth() const;
  Integer ColumnLeft(Integer visibleIndex) const;
  void UpdateRowCount();
  void UpdateScrollBar();
  void MakeSelectedVisible();
  void ShowEditor(const String* initialText = nullptr);
  void HideEditor();
  void PlaceEditor();
  bool CanEditCell() const;
  void MoveCol(Integer delta);
  void TitleFontChanged(TObject* sender);
  void WMVScroll(TMessage& m);
  void WMHScroll(TMessage& m);

  std::unique_ptr<TGridDataLink> FDataLink;
  std::unique_ptr<TDBGridColumns> FColumns;
  std::unique_ptr<TFont> FTitleFont;
  TDBGridOptions FOptions;
  bool FReadOnly = false;
  TColor FFixedColor = clBtnFace;
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FDefaultDrawing = true;
  Integer FSelectedIndex = 0;
  Integer FLeftCol = 0;  // first scrolled column (index among visible columns)
  bool FEditorMode = false;
  bool FUpdatingEditor = false;
  TDBGridInplaceEdit* FEditor = nullptr;
  bool FLayoutLock = false;
};

class TDBGrid : public TCustomDBGrid {
  DECLARE_CLASS(TDBGrid, TCustomDBGrid)
 public:
  explicit TDBGrid(TComponent* owner) : TCustomDBGrid(owner) {}
};

// The in-place editor of a grid cell: a native single-line edit.
class TDBGridInplaceEdit : public TWinControl {
  DECLARE_CLASS(TDBGridInplaceEdit, TWinControl)
 public:
  explicit TDBGridInplaceEdit(TComponent* owner);
  TCustomDBGrid* Grid() const { return FGrid; }
  void SetGrid(TCustomDBGrid* grid) { FGrid = grid; }
  String Text();
  void SetEditText(const String& text);
  void SelectAll();
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void Dispatch(TMessage& message) override;

 private:
  TCustomDBGrid* FGrid = nullptr;
  bool FModified = false;
  bool FSetting = false;
};

// Registers the grid's classes for streaming.
void RegisterDBGridClasses();

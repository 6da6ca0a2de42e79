/*
 * Implements a two-column grid that edits the Name=Value lines of an owned string list, along with
 * the streaming descriptions of its published properties and option sets. LineOfRow maps grid rows
 * to list lines, shifting by one when the title row shows. Keys, DrawCell, GetEditText and
 * SetEditText all read or write lines through that mapping. The list calls back into the editor on
 * each change made while its update count is zero, and StringsChanged then resizes the grid to
 * match. FEditingLine lets an in-place cell edit rewrite its line with only a repaint, leaving the
 * grid layout alone.
 */
#include "platform/ui/stdctrls/ValEdit.h"

#include <algorithm>

#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// The name lists follow the enumerator order declared in ValEdit.h, so a reordered or added
// enumerator needs the same change here.
DEFINE_TYPEINFO(TypeInfo_TDisplayOption, MakeEnumType("TDisplayOption", {"doColumnTitles", "doAutoColResize", "doKeyColFixed"}))
DEFINE_TYPEINFO(TypeInfo_TDisplayOptions, MakeSetType("TDisplayOptions", TypeInfo_TDisplayOption))
DEFINE_TYPEINFO(TypeInfo_TKeyOption, MakeEnumType("TKeyOption", {"keyEdit", "keyAdd", "keyDelete", "keyUnique"}))
DEFINE_TYPEINFO(TypeInfo_TKeyOptions, MakeSetType("TKeyOptions", TypeInfo_TKeyOption))
DEFINE_TYPEINFO(TypeInfo_TGetPickListEvent, MakeMethodType("TGetPickListEvent", {{0, "Sender", "TObject"}, {pfConst, "KeyName", "string"}, {0, "Values", "TStrings"}}))
DEFINE_TYPEINFO(TypeInfo_TOnValidateEvent, MakeMethodType("TOnValidateEvent", {{0, "Sender", "TObject"}, {0, "ACol", "Integer"}, {0, "ARow", "Integer"}, {pfConst, "KeyName", "string"}, {pfConst, "KeyValue", "string"}}))

IMPLEMENT_CLASS(TValueListStrings) {}
// The defaults declared here match what the constructor and field initializers set: column width
// 150, row height 18, no fixed columns, 8 drop-down rows and ValueListOptionsDefault. Changing a
// value on one side means changing it on the other.
IMPLEMENT_CLASS(TValueListEditor) {
  Std(b, {"Align", "Anchors", "BiDiMode"});
  b.Prop<&TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  b.Prop<&TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth>("DefaultColWidth", TypeInfo_Integer).Default(150);
  b.Prop<&TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing>("DefaultDrawing", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight>("DefaultRowHeight", TypeInfo_Integer).Default(18);
  b.Prop<&TValueListEditor::DisplayOptions, &TValueListEditor::SetDisplayOptions>("DisplayOptions", TypeInfo_TDisplayOptions)
      .Default(DisplayOptionsDefault);
  Std(b, {"DragCursor", "DragKind", "DragMode"});
  b.Prop<&TValueListEditor::DropDownRows, &TValueListEditor::SetDropDownRows>("DropDownRows", TypeInfo_Integer).Default(8);
  Std(b, {"Enabled"});
  b.Prop<&TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor>("FixedColor", TypeInfo_TColor).Default(clBtnFace);
  b.Prop<&TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols>("FixedCols", TypeInfo_Integer).Default(0);
  Std(b, {"Font"});
  b.Prop<&TValueListEditor::KeyOptions, &TValueListEditor::SetKeyOptions>("KeyOptions", TypeInfo_TKeyOptions).Default(TKeyOptions{});
  b.Prop<&TCustomGrid::Options, &TCustomGrid::SetOptions>("Options", TypeInfo_TGridOptions).Default(ValueListOptionsDefault);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars>("ScrollBars", TypeInfo_TScrollStyle).Default(ssBoth);
  Std(b, {"ShowHint"});
  // The setter copies through Assign into the owned list instead of replacing the pointer, so
  // FStrings stays the TValueListStrings bound to this editor.
  b.Prop<&TValueListEditor::Strings, &TValueListEditor::SetStrings>("Strings", ClassTypeInfo<TStrings>);
  Std(b, {"TabOrder"});
  // Streamed only when the captions differ from the constructor's pair "Key" and "Value".
  b.Prop<&TValueListEditor::TitleCaptions, &TValueListEditor::SetTitleCaptions>("TitleCaptions", ClassTypeInfo<TStrings>)
      .StoredBy<&TValueListEditor::IsTitleCaptionsStored>();
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"});
  // Event fields are published with the same member as both reader and writer.
  b.Prop<&TCustomDrawGrid::OnDrawCell, &TCustomDrawGrid::OnDrawCell>("OnDrawCell", TypeInfo_TDrawCellEvent);
  b.Prop<&TValueListEditor::OnEditButtonClick, &TValueListEditor::OnEditButtonClick>("OnEditButtonClick", TypeInfo_TNotifyEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit"});
  b.Prop<&TCustomDrawGrid::OnGetEditMask, &TCustomDrawGrid::OnGetEditMask>("OnGetEditMask", TypeInfo_TGetEditEvent);
  b.Prop<&TCustomDrawGrid::OnGetEditText, &TCustomDrawGrid::OnGetEditText>("OnGetEditText", TypeInfo_TGetEditEvent);
  b.Prop<&TValueListEditor::OnGetPickList, &TValueListEditor::OnGetPickList>("OnGetPickList", TypeInfo_TGetPickListEvent);
  Events(b, {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
  b.Prop<&TCustomDrawGrid::OnMouseWheelDown, &TCustomDrawGrid::OnMouseWheelDown>("OnMouseWheelDown", TypeInfo_TMouseWheelUpDownEvent);
  b.Prop<&TCustomDrawGrid::OnMouseWheelUp, &TCustomDrawGrid::OnMouseWheelUp>("OnMouseWheelUp", TypeInfo_TMouseWheelUpDownEvent);
  b.Prop<&TCustomDrawGrid::OnRowMoved, &TCustomDrawGrid::OnRowMoved>("OnRowMoved", TypeInfo_TMovedEvent);
  b.Prop<&TCustomDrawGrid::OnSelectCell, &TCustomDrawGrid::OnSelectCell>("OnSelectCell", TypeInfo_TSelectCellEvent);
  b.Prop<&TCustomDrawGrid::OnSetEditText, &TCustomDrawGrid::OnSetEditText>("OnSetEditText", TypeInfo_TSetEditEvent);
  Events(b, {"OnStartDrag"});
  b.Prop<&TValueListEditor::OnStringsChange, &TValueListEditor::OnStringsChange>("OnStringsChange", TypeInfo_TNotifyEvent);
  b.Prop<&TValueListEditor::OnStringsChanging, &TValueListEditor::OnStringsChanging>("OnStringsChanging", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomDrawGrid::OnTopLeftChanged, &TCustomDrawGrid::OnTopLeftChanged>("OnTopLeftChanged", TypeInfo_TNotifyEvent);
  b.Prop<&TValueListEditor::OnValidate, &TValueListEditor::OnValidate>("OnValidate", TypeInfo_TOnValidateEvent);
}

// Forwards to the editor only when no update is in progress, so edits made inside an update do not
// each re-lay out the grid.
void TValueListStrings::Changed() {
  TStringList::Changed();
  if (UpdateCount() == 0) FEditor->StringsChanged();
}

// Raises the editor's OnStringsChanging before a change, under the same update-count rule as
// Changed.
void TValueListStrings::Changing() {
  TStringList::Changing();
  if (UpdateCount() == 0) FEditor->OnStringsChanging(FEditor);
}

// Two columns and two rows give the title row plus one empty row for an empty list. The cursor
// starts in column 1, the value column, because CanEditShow refuses the key column under the
// default options.
TValueListEditor::TValueListEditor(TComponent* owner) : TCustomDrawGrid(owner) {
  FStrings = std::make_unique<TValueListStrings>(this);
  FTitleCaptions = std::make_unique<TStringList>();
  FTitleCaptions->Add("Key");
  FTitleCaptions->Add("Value");
  // Clears the caption list's change handler, so caption edits trigger no callback from this list.
  FTitleCaptions->OnChange.SetMethod(TMethod{});
  FColCount = 2;
  FFixedCols = 0;
  FFixedRows = 1;
  FRowCount = 2;
  FCol = 1;
  FAnchorCol = 1;
  FLeftCol = 0;
  FDefaultColWidth = 150;
  FDefaultRowHeight = 18;
  FOptions = ValueListOptionsDefault;
  SetBounds(0, 0, 306, 300);
}

// Runs Destroying() first, then releases the line list inside the body, ahead of FTitleCaptions
// and the grid base.
TValueListEditor::~TValueListEditor() {
  Destroying();
  FStrings.reset();
}

// Returns true for anything other than exactly ["Key", "Value"]. Renaming "Key" or adding a third
// caption both make it stored.
bool TValueListEditor::IsTitleCaptionsStored() const {
  return FTitleCaptions->Count() != 2 || FTitleCaptions->Strings(0) != "Key" || FTitleCaptions->Strings(1) != "Value";
}

// Toggling doColumnTitles shifts every row's line, so the rows are laid out again. AdjustColWidths
// then applies doAutoColResize.
void TValueListEditor::SetDisplayOptions(TDisplayOptions v) {
  if (FDisplayOptions == v) return;
  FDisplayOptions = v;
  StringsChanged();
  AdjustColWidths();
}

Integer TValueListEditor::LineOfRow(Integer row) const {
  Integer titles = FDisplayOptions.Contains(doColumnTitles) ? 1 : 0;
  return row - titles;
}

String TValueListEditor::Keys(Integer row) const {
  Integer line = LineOfRow(row);
  // The title row reports the first caption, or an empty string when there are no captions.
  if (line < 0) return FTitleCaptions->Count() > 0 ? FTitleCaptions->Strings(0) : String();
  // The empty row shown for an empty list, and any row past the last line, has no key.
  if (line >= FStrings->Count()) return "";
  // A line with no '=' is all key: "abc" gives "abc". "abc=1" gives "abc", and "=1" gives an empty
  // key.
  return FStrings->Names(line).empty() && FStrings->Strings(line).find('=') == String::npos ? FStrings->Strings(line)
                                                                                                : FStrings->Names(line);
}

// Rewrites the line with the new key and its old value. The title row and rows past the last line
// are ignored.
void TValueListEditor::SetKeys(Integer row, const String& key) {
  Integer line = LineOfRow(row);
  if (line < 0 || line >= FStrings->Count()) return;
  FStrings->Put(line, key + "=" + FStrings->ValueFromIndex(line));
}

// Changes the first line whose name matches, or appends "key=value" when none does.
void TValueListEditor::SetValues(const String& key, const String& value) {
  Integer i = FStrings->IndexOfName(key);
  if (i < 0)
    FStrings->Add(key + "=" + value);
  else
    FStrings->SetValueFromIndex(i, value);
}

// Refuses only under keyUnique. Without it, a duplicate key is inserted and true is returned.
bool TValueListEditor::InsertRow(const String& key, const String& value, bool append) {
  if (FKeyOptions.Contains(keyUnique) && FStrings->IndexOfName(key) >= 0) return false;
  Integer line = append ? FStrings->Count() : std::clamp(LineOfRow(Row()), 0, FStrings->Count());
  FStrings->Insert(line, key + "=" + value);
  return true;
}

// The title row and the empty row have no line, so deleting them does nothing.
void TValueListEditor::DeleteRow(Integer row) {
  Integer line = LineOfRow(row);
  if (line >= 0 && line < FStrings->Count()) FStrings->Delete(line);
}

// The grid shows one row per line (one empty row for no lines) below the titles.
void TValueListEditor::StringsChanged() {
  // A cell edit only rewrites an existing line, so the line count is unchanged. Row count, fixed
  // rows and the in-place editor are left as they are, which keeps the editor undisturbed
  // mid-edit.
  if (FEditingLine) {
    Invalidate();
    OnStringsChange(this);
    return;
  }
  Integer titles = FDisplayOptions.Contains(doColumnTitles) ? 1 : 0;
  // With titles shown: 0 lines gives 1 + 1 = 2 rows, and 5 lines gives 6.
  Integer rows = std::max(1, FStrings->Count()) + titles;
  if (rows != FRowCount) {
    // Drops the fixed rows first when the new count would leave no row below them. The fixed count
    // is set again just after.
    if (rows <= FFixedRows) FFixedRows = 0;
    SetRowCount(rows);
  }
  // The title row is fixed only while at least one row remains below it.
  FFixedRows = std::min(titles, FRowCount - 1);
  // Keeps the top, current and anchor rows off the title row, for example right after titles are
  // switched on.
  FTopRow = std::max(FTopRow, FFixedRows);
  FRow = std::max(FRow, FFixedRows);
  FAnchorRow = std::max(FAnchorRow, FFixedRows);
  // Refreshes the in-place editor for the new row layout.
  UpdateEditor();
  Invalidate();
  OnStringsChange(this);
}

// Moves the line only when both rows map to existing lines. The inherited handler runs in every
// case.
void TValueListEditor::RowMoved(Integer from, Integer to) {
  Integer a = LineOfRow(from), b = LineOfRow(to);
  if (a >= 0 && b >= 0 && a < FStrings->Count() && b < FStrings->Count()) FStrings->Move(a, b);
  inherited::RowMoved(from, to);
}

// Skipped during streaming. The value column takes the client width minus the key column and one
// grid line, and only when more than 10 pixels remain. For example, 306 − 150 − 1 = 155.
void TValueListEditor::AdjustColWidths() {
  if (!FDisplayOptions.Contains(doAutoColResize) || IsLoading()) return;
  Integer cw = ClientWidth();
  Integer key = ColWidths(0);
  if (cw - key - FGridLineWidth > 10) SetColWidths(1, cw - key - FGridLineWidth);
}

// Refits the value column each time the control's bounds change.
void TValueListEditor::BoundsChanged() {
  inherited::BoundsChanged();
  AdjustColWidths();
}

// Re-runs the row layout once every streamed property is set, so the result does not depend on the
// order DisplayOptions and Strings were read.
void TValueListEditor::Loaded() {
  inherited::Loaded();
  StringsChanged();
}

// The inherited DrawCell runs afterwards whether or not default drawing is on.
void TValueListEditor::DrawCell(Integer col, Integer row, TRect rect, TGridDrawState state) {
  if (FDefaultDrawing) {
    String text;
    Integer line = LineOfRow(row);
    // On the title row the caption is chosen by column. Columns past the last caption, and the
    // empty row, draw no text.
    if (line < 0)
      text = col < FTitleCaptions->Count() ? FTitleCaptions->Strings(col) : String();
    else if (line < FStrings->Count())
      text = col == 0 ? Keys(row) : FStrings->ValueFromIndex(line);
    TCanvas* c = Canvas();
    // Text is drawn on a clear brush, inset 2 pixels, and the brush is set back to solid
    // afterwards.
    c->Brush()->SetStyle(bsClear);
    c->TextRect(rect, rect.Left + 2, rect.Top + 2, text);
    c->Brush()->SetStyle(bsSolid);
  }
  inherited::DrawCell(col, row, rect, state);
}

// Title and empty rows start from empty text. OnGetEditText may replace the text before it is
// returned.
String TValueListEditor::GetEditText(Integer col, Integer row) {
  Integer line = LineOfRow(row);
  String v;
  if (line >= 0 && line < FStrings->Count()) v = col == 0 ? Keys(row) : FStrings->ValueFromIndex(line);
  OnGetEditText(this, col, row, v);
  return v;
}

// The title row changes no line, but still reaches the inherited handler.
void TValueListEditor::SetEditText(Integer col, Integer row, const String& value) {
  Integer line = LineOfRow(row);
  if (line >= 0) {
    FEditingLine = true;
    try {
      if (line >= FStrings->Count()) {
        // Typing into the empty row makes its line.
        FEditingLine = false;
        // Typing "abc" in the key column adds "abc=". Typing "1" in the value column adds "=1".
        FStrings->Add(col == 0 ? value + "=" : "=" + value);
      } else if (col == 0) {
        FStrings->Put(line, value + "=" + FStrings->ValueFromIndex(line));
      } else {
        // A value edit keeps the key as Keys reports it for this row.
        FStrings->Put(line, Keys(row) + "=" + value);
      }
    } catch (...) {
      // Clears the flag before rethrowing, so a failed change does not leave later list changes
      // treated as cell edits.
      FEditingLine = false;
      throw;
    }
    FEditingLine = false;
  }
  inherited::SetEditText(col, row, value);
}

bool TValueListEditor::CanEditShow() const {
  if (!inherited::CanEditShow()) return false;
  // The key column takes edits only with keyEdit (and when not fixed).
  if (FCol == 0 && (!FKeyOptions.Contains(keyEdit) || FDisplayOptions.Contains(doKeyColFixed))) return false;
  return true;
}

void RegisterValEditClasses() {
  // Runs its body only once. Grid classes are registered before the editor class.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGridsClasses();
  RegisterClasses({TValueListEditor::StaticClass()});
}

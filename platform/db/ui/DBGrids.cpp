/*
 * Implements a data-aware grid that shows the records buffered by a data link as rows and the
 * visible entries of a column collection as columns. Each column and its title keep a set of
 * assigned-value flags; any value without its flag is worked out on every read from the field or
 * the grid, and only flagged values are streamed. TGridDataLink passes each data-set event to a
 * matching grid method: LayoutChanged rebuilds default columns and clamps the scroll and selection
 * indexes, and Scroll, DataChanged and RecordChanged refresh the scroll bar, the editor and the
 * paint. Painting and CellText move the link's active record across the buffer and then put it
 * back. Edits go through one in-place edit control: typing calls EditorChanged, which puts the
 * data set into edit mode, and UpdateData later writes the editor text into the selected field.
 * FLayoutLock is shared by the grid and its columns, and stops column rebuilding from marking the
 * collection customised or repainting part-way through.
 */
#include "platform/db/ui/DBGrids.h"

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/ui/DBCtrlsCommon.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"

using namespace dbctrls;

namespace {
// Width in pixels of the record-indicator strip at the left; IndicatorWidth returns 0 instead when
// dgIndicator is off.
constexpr Integer kIndicatorWidth = 11;
// Used both as the constructor's starting options and as the streamed default, so a grid whose
// options still match this set does not write Options.
const TDBGridOptions kDefaultOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                                     dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit};
}  // namespace

// Type information that lets the property system stream Options and the event properties
// registered for TDBGrid by name.
DEFINE_TYPEINFO(TypeInfo_TDBGridOption,
                MakeEnumType("TDBGridOption",
                             {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize",
                              "dgColLines", "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection",
                              "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"}))
DEFINE_TYPEINFO(TypeInfo_TDBGridOptions, MakeSetType("TDBGridOptions", TypeInfo_TDBGridOption))
DEFINE_TYPEINFO(TypeInfo_TColumnButtonStyle, MakeEnumType("TColumnButtonStyle", {"cbsAuto", "cbsEllipsis", "cbsNone"}))
DEFINE_TYPEINFO(TypeInfo_TDBGridClickEvent, MakeMethodType("TDBGridClickEvent", {{0, "Column", "TColumn"}}))
// The moved-event type is shared with the standard grids; declared here too
// until the data grid derives from the standard grid, and kept file-local so
// that a program linking both libraries has one definition of the name.
namespace {
DEFINE_TYPEINFO(TypeInfo_TMovedEvent, MakeMethodType("TMovedEvent", {{0, "Sender", "TObject"},
                                                                     {0, "FromIndex", "Integer"},
                                                                     {0, "ToIndex", "Integer"}}))
}  // namespace
// The parameter list matches the call in DrawColumnCell: sender, cell rectangle, visible column
// index, column and draw state.
DEFINE_TYPEINFO(TypeInfo_TDrawColumnCellEvent,
                MakeMethodType("TDrawColumnCellEvent", {{0, "Sender", "TObject"},
                                                        {pfConst, "Rect", "TRect"},
                                                        {0, "DataCol", "Integer"},
                                                        {0, "Column", "TColumn"},
                                                        {0, "State", "TGridDrawState"}}))
DEFINE_TYPEINFO(TypeInfo_TDrawDataCellEvent,
                MakeMethodType("TDrawDataCellEvent", {{0, "Sender", "TObject"},
                                                      {pfConst, "Rect", "TRect"},
                                                      {0, "Field", "TField"},
                                                      {0, "State", "TGridDrawState"}}))

// ---- TColumnTitle -----------------------------------------------------------------

IMPLEMENT_CLASS(TColumnTitle) {
  // Each title property is stored only when its flag is set in the owning column's
  // FAssignedValues; otherwise the getter computes the value, so a form keeps no copy of a value
  // it inherits.
  b.Prop<&TColumnTitle::Alignment, &TColumnTitle::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .StoredBy<&TColumnTitle::IsAlignmentStored>();
  b.Prop<&TColumnTitle::Caption, &TColumnTitle::SetCaption>("Caption", TypeInfo_String)
      .StoredBy<&TColumnTitle::IsCaptionStored>();
  b.Prop<&TColumnTitle::Color, &TColumnTitle::SetColor>("Color", TypeInfo_TColor)
      .StoredBy<&TColumnTitle::IsColorStored>();
  b.Prop<&TColumnTitle::Font, &TColumnTitle::SetFont>("Font", ClassTypeInfo<TFont>)
      .StoredBy<&TColumnTitle::IsFontStored>();
}

// Any change to the title font, including the one SetFont makes through Assign, runs FontChanged
// and marks the title font as assigned.
TColumnTitle::TColumnTitle(TColumn* column) : FColumn(column), FFont(std::make_unique<TFont>()) {
  FFont->OnChangeProc = [this] { FontChanged(this); };
}

// Detaches the callback so the font no longer calls back into this title while the title is
// destroyed.
TColumnTitle::~TColumnTitle() { FFont->OnChangeProc = nullptr; }

// The column is the title's owner for the persistence chain.
TPersistent* TColumnTitle::GetOwner() const { return FColumn; }

// The title's assigned flags live in the column's set, so TColumn::Assign and
// TColumn::RestoreDefaults can reach them through the title.
bool TColumnTitle::IsAlignmentStored() const { return FColumn->FAssignedValues.Contains(cvTitleAlignment); }
bool TColumnTitle::IsCaptionStored() const { return FColumn->FAssignedValues.Contains(cvTitleCaption); }
bool TColumnTitle::IsColorStored() const { return FColumn->FAssignedValues.Contains(cvTitleColor); }
bool TColumnTitle::IsFontStored() const { return FColumn->FAssignedValues.Contains(cvTitleFont); }

// An unassigned title alignment is always left-justified; unlike TColumn::Alignment it does not
// follow the field.
TAlignment TColumnTitle::Alignment() const { return IsAlignmentStored() ? FAlignment : taLeftJustify; }

void TColumnTitle::SetAlignment(TAlignment value) {
  FAlignment = value;
  FColumn->FAssignedValues.Include(cvTitleAlignment);
  FColumn->Changed();
}

// Fallback order: assigned caption, then the field's DisplayLabel, then the bare field name. A
// column on "CUST_NO" whose data set is closed has no Field, so its title reads "CUST_NO".
String TColumnTitle::Caption() const {
  if (IsCaptionStored()) return FCaption;
  if (TField* f = FColumn->Field()) return f->DisplayLabel();
  return FColumn->FieldName();
}

void TColumnTitle::SetCaption(const String& value) {
  FCaption = value;
  FColumn->FAssignedValues.Include(cvTitleCaption);
  FColumn->Changed();
}

// An unassigned title colour follows the grid's FixedColor, or clBtnFace when the column is not in
// a grid.
TColor TColumnTitle::Color() const {
  if (IsColorStored()) return FColor;
  TCustomDBGrid* g = FColumn->Grid();
  return g ? g->FixedColor() : clBtnFace;
}

void TColumnTitle::SetColor(TColor value) {
  FColor = value;
  FColumn->FAssignedValues.Include(cvTitleColor);
  FColumn->Changed();
}

// Although const, this refreshes the font from the grid's title font on each read while
// unassigned. The change callback is moved out around Assign; otherwise the copy would run
// FontChanged and mark the font as assigned.
TFont* TColumnTitle::Font() const {
  // An unassigned font follows the grid's title font.
  if (!IsFontStored())
    if (TCustomDBGrid* g = FColumn->Grid()) {
      auto proc = std::move(FFont->OnChangeProc);
      FFont->Assign(g->TitleFont());
      FFont->OnChangeProc = std::move(proc);
    }
  return FFont.get();
}

// The font's change callback, still attached here, marks the title font as assigned.
void TColumnTitle::SetFont(TFont* value) { FFont->Assign(value); }

void TColumnTitle::FontChanged(TObject*) {
  FColumn->FAssignedValues.Include(cvTitleFont);
  FColumn->Changed();
}

// Copies only values the source has assigned, through the setters so they become assigned here
// too; values the source leaves unassigned keep this title's own. Any other source goes to the
// base class.
void TColumnTitle::Assign(TPersistent* source) {
  auto* t = dynamic_cast<TColumnTitle*>(source);
  if (!t) return TPersistent::Assign(source);
  if (t->IsAlignmentStored()) SetAlignment(t->FAlignment);
  if (t->IsCaptionStored()) SetCaption(t->FCaption);
  if (t->IsColorStored()) SetColor(t->FColor);
  if (t->IsFontStored()) SetFont(t->FFont.get());
}

// Clearing the four flags sends every getter back to its fallback; the caption text is also
// emptied, while the other stored values stay but are ignored until set again.
void TColumnTitle::RestoreDefaults() {
  FColumn->FAssignedValues -= TColumnValues{cvTitleAlignment, cvTitleCaption, cvTitleColor, cvTitleFont};
  FCaption.clear();
  FColumn->Changed();
}

// ---- TColumn ---------------------------------------------------------------------

IMPLEMENT_CLASS(TColumn) {
  // ButtonStyle, DropDownRows, Expanded, FieldName and Visible read their fields directly. The
  // others read through getters that compute defaults, with StoredBy leaving unassigned values out
  // of the stream.
  b.Prop<&TColumn::Alignment, &TColumn::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .StoredBy<&TColumn::IsAlignmentStored>();
  b.Prop<&TColumn::FButtonStyle, &TColumn::SetButtonStyle>("ButtonStyle", TypeInfo_TColumnButtonStyle)
      .Default(cbsAuto);
  b.Prop<&TColumn::Color, &TColumn::SetColor>("Color", TypeInfo_TColor).StoredBy<&TColumn::IsColorStored>();
  b.Prop<&TColumn::FDropDownRows, &TColumn::SetDropDownRows>("DropDownRows", TypeInfo_Integer).Default(7);
  b.Prop<&TColumn::FExpanded, &TColumn::SetExpanded>("Expanded", TypeInfo_Boolean).Default(true);
  b.Prop<&TColumn::FFieldName, &TColumn::SetFieldName>("FieldName", TypeInfo_String);
  b.Prop<&TColumn::Font, &TColumn::SetFont>("Font", ClassTypeInfo<TFont>).StoredBy<&TColumn::IsFontStored>();
  b.Prop<&TColumn::PickList, &TColumn::SetPickList>("PickList", ClassTypeInfo<TStrings>)
      .StoredBy<&TColumn::IsPickListStored>();
  b.Prop<&TColumn::ReadOnly, &TColumn::SetReadOnly>("ReadOnly", TypeInfo_Boolean)
      .StoredBy<&TColumn::IsReadOnlyStored>();
  b.Prop<&TColumn::Title, &TColumn::SetTitle>("Title", ClassTypeInfo<TColumnTitle>);
  b.Prop<&TColumn::Width, &TColumn::SetWidth>("Width", TypeInfo_Integer).StoredBy<&TColumn::IsWidthStored>();
  b.Prop<&TColumn::FVisible, &TColumn::SetVisible>("Visible", TypeInfo_Boolean);
}

TColumn::TColumn(TCollection* collection)
    : TCollectionItem(collection),
      FFont(std::make_unique<TFont>()),
      FPickList(std::make_unique<TStringList>()),
      FTitle(std::make_unique<TColumnTitle>(this)) {
  // Any change to the column font, including SetFont's Assign, runs FontChanged and marks cvFont
  // as assigned.
  FFont->OnChangeProc = [this] { FontChanged(this); };
  // A column made by hand (or read from a form) customises the columns.
  if (auto* cols = dynamic_cast<TDBGridColumns*>(collection))
    if (!cols->FGrid || !cols->FGrid->FLayoutLock) cols->FState = csCustomized;
}

// Detaches the font callback before the column's members are torn down.
TColumn::~TColumn() { FFont->OnChangeProc = nullptr; }

// The grid is reached through the collection; a column in any other kind of collection has no
// grid.
TCustomDBGrid* TColumn::Grid() const {
  auto* cols = dynamic_cast<TDBGridColumns*>(Collection());
  return cols ? cols->Grid() : nullptr;
}

// Resolves the field by name on each call with nothing cached, so it returns null without a grid,
// with an empty name, with no or an inactive data set, or when no field has the name; a reopened
// data set is picked up at once.
TField* TColumn::Field() const {
  TCustomDBGrid* g = Grid();
  if (!g || FFieldName.empty()) return nullptr;
  TDataSet* ds = g->DataLink()->DataSet();
  if (!ds || !ds->Active()) return nullptr;
  return ds->FindField(FFieldName);
}

// FieldName has no assigned flag; it is always the column's own value, and RestoreDefaults leaves
// it alone.
void TColumn::SetFieldName(const String& value) {
  FFieldName = value;
  Changed();
}

// An unassigned column alignment follows the field's Alignment, or is left-justified when the
// field cannot be resolved.
TAlignment TColumn::Alignment() const {
  if (IsAlignmentStored()) return FAlignment;
  TField* f = Field();
  return f ? f->Alignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment value) {
  FAlignment = value;
  FAssignedValues.Include(cvAlignment);
  Changed();
}

// An unassigned cell colour follows the grid's Color, or clWindow for a column outside a grid.
TColor TColumn::Color() const {
  if (IsColorStored()) return FColor;
  TCustomDBGrid* g = Grid();
  return g ? g->Color() : clWindow;
}

void TColumn::SetColor(TColor value) {
  FColor = value;
  FAssignedValues.Include(cvColor);
  Changed();
}

// Same scheme as the title font, but it copies the grid control's own font rather than its
// TitleFont, with the callback detached so the copy does not mark cvFont.
TFont* TColumn::Font() const {
  if (!IsFontStored())
    if (TCustomDBGrid* g = Grid()) {
      auto proc = std::move(FFont->OnChangeProc);
      FFont->Assign(g->TControl::Font());
      FFont->OnChangeProc = std::move(proc);
    }
  return FFont.get();
}

void TColumn::SetFont(TFont* value) { FFont->Assign(value); }

void TColumn::FontChanged(TObject*) {
  FAssignedValues.Include(cvFont);
  Changed();
}

// The pick list has no assigned flag; it is stored whenever it holds at least one line.
TStrings* TColumn::PickList() const { return FPickList.get(); }
void TColumn::SetPickList(TStrings* value) { FPickList->Assign(value); }
bool TColumn::IsPickListStored() const { return FPickList->Count() > 0; }

// Unassigned, a column is read-only exactly when its resolved field is; a column with no field
// reports false.
bool TColumn::ReadOnly() const {
  if (IsReadOnlyStored()) return FReadOnly;
  TField* f = Field();
  return f && f->ReadOnly();
}

void TColumn::SetReadOnly(bool value) {
  FReadOnly = value;
  FAssignedValues.Include(cvReadOnly);
  Changed();
}

// Visible has no assigned flag. Hidden columns drop out of VisibleColumns, and every column index
// in the grid counts only visible columns.
void TColumn::SetVisible(bool value) {
  FVisible = value;
  Changed();
}

// The larger of the field's DisplayWidth times the grid font's average character width plus 4 and
// the title caption's width in the title font plus 4. Example: DisplayWidth 10 at 7 pixels gives
// 74, caption width 30 gives 34, so 74. It is 64 with no grid or field.
Integer TColumn::DefaultWidth() const {
  TCustomDBGrid* g = Grid();
  if (!g) return 64;
  TField* f = Field();
  if (!f) return 64;
  Integer w = f->DisplayWidth() * AveCharWidthOf(g->TControl::Font()) + 4;
  Integer t = TextWidthOf(g->TitleFont(), FTitle->Caption()) + 4;
  return std::max(w, t);
}

// An unassigned width is recomputed on every read, so it follows font and field changes.
Integer TColumn::Width() const { return IsWidthStored() ? FWidth : DefaultWidth(); }

void TColumn::SetWidth(Integer value) {
  FWidth = value;
  FAssignedValues.Include(cvWidth);
  Changed();
}

// Named after its field where it has one, otherwise the collection item's own display name.
String TColumn::GetDisplayName() const {
  return FFieldName.empty() ? TCollectionItem::GetDisplayName() : FFieldName;
}

// Clears only the assigned flags; FieldName, ButtonStyle, DropDownRows, Expanded, Visible and the
// pick list keep their values.
void TColumn::RestoreDefaults() {
  FAssignedValues -= TColumnValues{cvColor, cvWidth, cvFont, cvAlignment, cvReadOnly};
  FTitle->RestoreDefaults();
  Changed();
}

// Plain members are copied outright; assigned values go through the setters so they are flagged
// here, and values the source left unassigned keep this column's own.
void TColumn::Assign(TPersistent* source) {
  auto* c = dynamic_cast<TColumn*>(source);
  if (!c) return TCollectionItem::Assign(source);
  FFieldName = c->FFieldName;
  FButtonStyle = c->FButtonStyle;
  FDropDownRows = c->FDropDownRows;
  FExpanded = c->FExpanded;
  FVisible = c->FVisible;
  FPickList->Assign(c->FPickList.get());
  if (c->IsAlignmentStored()) SetAlignment(c->FAlignment);
  if (c->IsColorStored()) SetColor(c->FColor);
  if (c->IsWidthStored()) SetWidth(c->FWidth);
  if (c->IsReadOnlyStored()) SetReadOnly(c->FReadOnly);
  if (c->IsFontStored()) SetFont(c->FFont.get());
  FTitle->Assign(c->FTitle.get());
  Changed();
}

// ---- TDBGridColumns ---------------------------------------------------------------

IMPLEMENT_CLASS(TDBGridColumns) {}

// columnClass is the item class that Add creates.
TDBGridColumns::TDBGridColumns(TCustomDBGrid* grid, TClass columnClass) : TCollection(columnClass), FGrid(grid) {}

// The grid owns the collection for the persistence chain.
TPersistent* TDBGridColumns::GetOwner() const { return FGrid; }

// Switching to csDefault throws away the current columns and rebuilds them from the fields; any
// other value only marks the collection customised. Either way the grid's layout is refreshed.
void TDBGridColumns::SetState(TDBGridColumnsState value) {
  if (value == csDefault) {
    FState = csDefault;
    RebuildColumns();
  } else {
    FState = csCustomized;
  }
  if (FGrid) FGrid->LayoutChanged();
}

// Holds FLayoutLock while adding: the TColumn constructor would otherwise mark the collection
// customised, and Update would repaint for each new column. The old lock value is restored
// afterwards. Columns are made only for visible fields of an active data set.
void TDBGridColumns::RebuildColumns() {
  if (!FGrid) return;
  bool lock = FGrid->FLayoutLock;
  FGrid->FLayoutLock = true;
  BeginUpdate();
  Clear();
  TDataSet* ds = FGrid->DataLink()->DataSet();
  if (ds && ds->Active())
    for (TField* f : ds->Fields().List())
      if (f->Visible()) Add()->FFieldName = f->FieldName();
  EndUpdate();
  FGrid->FLayoutLock = lock;
}

// Resets every column, title included, to its fallback values.
void TDBGridColumns::RestoreDefaults() {
  for (Integer i = 0; i < Count(); ++i) Items(i)->RestoreDefaults();
}

// Any change to a column repaints the grid unless a layout rebuild holds the lock.
void TDBGridColumns::Update(TCollectionItem*) {
  if (FGrid && !FGrid->FLayoutLock) FGrid->Invalidate();
}

// ---- TGridDataLink -----------------------------------------------------------------

IMPLEMENT_CLASS(TGridDataLink) {}

// Each data-link event is forwarded to the grid method with the same role.
void TGridDataLink::ActiveChanged() { FGrid->LinkActive(Active()); }
void TGridDataLink::DataSetChanged() { FGrid->DataChanged(); }
void TGridDataLink::DataSetScrolled(Integer distance) { FGrid->Scroll(distance); }
void TGridDataLink::EditingChanged() { FGrid->EditingChanged(); }
void TGridDataLink::LayoutChanged() { FGrid->LayoutChanged(); }
void TGridDataLink::RecordChanged(TField* field) { FGrid->RecordChanged(field); }
void TGridDataLink::UpdateData() { FGrid->UpdateData(); }
// When the grid has a visible column on the field, it selects and focuses that column and clears
// *field to report that the field was handled.
void TGridDataLink::FocusControl(TField** field) {
  if (field && *field && FGrid->FocusField(*field)) *field = nullptr;
}

// ---- TCustomDBGrid ------------------------------------------------------------------

IMPLEMENT_CLASS(TCustomDBGrid) {}

// Published properties of TDBGrid; Default and StoredBy let the streaming system skip values that
// equal the default or are not assigned.
IMPLEMENT_CLASS(TDBGrid) {
  PubAlign(b);
  PubAnchors(b);
  PubBiDiMode(b);
  b.Prop<&TCustomDBGrid::BorderStyle, &TCustomDBGrid::SetBorderStyle>("BorderStyle", TypeInfo_TFormBorderStyle)
      .Default(bsSingle);
  PubColor(b);
  b.Prop<&TCustomDBGrid::Columns, &TCustomDBGrid::SetColumns>("Columns", ClassTypeInfo<TDBGridColumns>)
      .StoredBy<&TCustomDBGrid::IsColumnsStored>();
  PubConstraints(b);
  PubCtl3D(b);
  b.Prop<&TCustomDBGrid::DataSource, &TCustomDBGrid::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  b.Prop<&TCustomDBGrid::DefaultDrawing, &TCustomDBGrid::SetDefaultDrawing>("DefaultDrawing", TypeInfo_Boolean)
      .Default(true);
  PubDrag(b);
  PubEnabled(b);
  b.Prop<&TCustomDBGrid::FixedColor, &TCustomDBGrid::SetFixedColor>("FixedColor", TypeInfo_TColor)
      .Default(clBtnFace);
  PubFont(b);
  b.Prop<&TCustomDBGrid::Options, &TCustomDBGrid::SetOptions>("Options", TypeInfo_TDBGridOptions)
      .Default(kDefaultOptions);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TCustomDBGrid::ReadOnly, &TCustomDBGrid::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  b.Prop<&TCustomDBGrid::TitleFont, &TCustomDBGrid::SetTitleFont>("TitleFont", ClassTypeInfo<TFont>)
      .StoredBy<&TCustomDBGrid::IsTitleFontStored>();
  PubVisible(b);
  b.Prop<&TCustomDBGrid::OnCellClick, &TCustomDBGrid::OnCellClick>("OnCellClick", TypeInfo_TDBGridClickEvent);
  b.Prop<&TCustomDBGrid::OnColEnter, &TCustomDBGrid::OnColEnter>("OnColEnter", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomDBGrid::OnColExit, &TCustomDBGrid::OnColExit>("OnColExit", TypeInfo_TNotifyEvent);
  b.Prop<&TCustomDBGrid::OnColumnMoved, &TCustomDBGrid::OnColumnMoved>("OnColumnMoved", TypeInfo_TMovedEvent);
  b.Prop<&TCustomDBGrid::OnDrawDataCell, &TCustomDBGrid::OnDrawDataCell>("OnDrawDataCell",
                                                                         TypeInfo_TDrawDataCellEvent);
  b.Prop<&TCustomDBGrid::OnDrawColumnCell, &TCustomDBGrid::OnDrawColumnCell>("OnDrawColumnCell",
                                                                             TypeInfo_TDrawColumnCellEvent);
  PubDblClick(b);
  PubDragEvents(b);
  b.Prop<&TCustomDBGrid::OnEditButtonClick, &TCustomDBGrid::OnEditButtonClick>("OnEditButtonClick",
                                                                               TypeInfo_TNotifyEvent);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubStartDrag(b);
  b.Prop<&TCustomDBGrid::OnTitleClick, &TCustomDBGrid::OnTitleClick>("OnTitleClick", TypeInfo_TDBGridClickEvent);
}

// Builds the data link, the column collection and the title font before the body runs; a title
// font change refreshes the row count and repaints.
TCustomDBGrid::TCustomDBGrid(TComponent* owner)
    : TCustomControl(owner),
      FDataLink(std::make_unique<TGridDataLink>(this)),
      FColumns(std::make_unique<TDBGridColumns>(this, TColumn::StaticClass())),
      FTitleFont(std::make_unique<TFont>()),
      FOptions(kDefaultOptions) {
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csDoubleClicks);
  FColor = clWindow;
  FParentColor = false;
  FTabStop = true;
  FWidth = 320;
  FHeight = 120;
  FTitleFont->OnChangeProc = [this] { TitleFontChanged(this); };
}

// Detaches the title-font callback and the data source so no further font or data-set events reach
// the grid while it is destroyed.
TCustomDBGrid::~TCustomDBGrid() {
  Destroying();
  FTitleFont->OnChangeProc = nullptr;
  FDataLink->SetDataSource(nullptr);
}

// Both scroll bars are always present; bsSingle gives the sunken client edge.
void TCustomDBGrid::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_VSCROLL | WS_HSCROLL;
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Moves the free notification from the old source to the new one, so Notification can drop a
// source that is destroyed. LinkActive then rebuilds the layout even when the new link is
// inactive.
void TCustomDBGrid::SetDataSource(TDataSource* value) {
  if (value == DataSource()) return;
  if (DataSource()) RemoveFreeNotification(DataSource());
  FDataLink->SetDataSource(value);
  if (value) FreeNotification(value);
  LinkActive(FDataLink->Active());
}

// A destroyed data source is detached so the link holds no pointer to it.
void TCustomDBGrid::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == DataSource()) FDataLink->SetDataSource(nullptr);
}

// LayoutChanged does nothing while csLoading is set, so it runs once here after all properties are
// read.
void TCustomDBGrid::Loaded() {
  TCustomControl::Loaded();
  LayoutChanged();
}

// The grid keeps its own collection and copies the given one into it.
void TCustomDBGrid::SetColumns(TDBGridColumns* value) { FColumns->Assign(value); }

// Row selection excludes editing: dgRowSelect removes dgEditing and dgAlwaysShowEditor before they
// are stored. The row count is recomputed because dgTitles changes the title height and so the
// number of rows that fit.
void TCustomDBGrid::SetOptions(TDBGridOptions value) {
  if (value.Contains(dgRowSelect)) {
    value.Exclude(dgEditing);
    value.Exclude(dgAlwaysShowEditor);
  }
  FOptions = value;
  if (!FOptions.Contains(dgEditing)) HideEditor();
  UpdateRowCount();
  Invalidate();
}

void TCustomDBGrid::SetTitleFont(TFont* value) { FTitleFont->Assign(value); }

// A title font change alters TitleHeight and so the number of visible rows.
void TCustomDBGrid::TitleFontChanged(TObject*) {
  UpdateRowCount();
  Invalidate();
}

// The grid font sets DefaultRowHeight, so the buffer size is recomputed.
void TCustomDBGrid::FontChanged() {
  TCustomControl::FontChanged();
  UpdateRowCount();
}

void TCustomDBGrid::SetFixedColor(TColor value) {
  FFixedColor = value;
  Invalidate();
}

// The border is a window creation parameter, so the window is recreated to apply it.
void TCustomDBGrid::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

// ---- Geometry -----------------------------------------------------------------------

std::vector<TColumn*> TCustomDBGrid::VisibleColumns() const {
  // Visible columns in collection order. FSelectedIndex, FLeftCol and every column argument of the
  // geometry methods index this list, not the collection.
  std::vector<TColumn*> list;
  for (Integer i = 0; i < FColumns->Count(); ++i)
    if (FColumns->Items(i)->Visible()) list.push_back(FColumns->Items(i));
  return list;
}

Integer TCustomDBGrid::IndicatorWidth() const { return FOptions.Contains(dgIndicator) ? kIndicatorWidth : 0; }

// Row height is the grid font's text height plus 4 pixels; each row's last pixel holds the row
// line when dgRowLines is set.
Integer TCustomDBGrid::DefaultRowHeight() const { return TextHeightOf(FFont.get()) + 4; }

Integer TCustomDBGrid::TitleHeight() const {
  return FOptions.Contains(dgTitles) ? TextHeightOf(FTitleFont.get()) + 4 : 0;
}

// At least 1 row. Example: client height 120, title 17 and rows 17 give 103 / 17 = 6 rows.
Integer TCustomDBGrid::VisibleRowCount() const {
  Integer h = ClientHeight() - TitleHeight();
  return std::max(1, h / std::max(1, DefaultRowHeight()));
}

// Left x of a visible column, adding widths and column lines from FLeftCol onward; scrolled-out
// columns take no space. Example: indicator 11 plus line gives 12, and with widths 64 and 80
// column 2 starts at 12 + 65 + 81 = 158. Indexes at or below FLeftCol get the start value.
Integer TCustomDBGrid::ColumnLeft(Integer visibleIndex) const {
  std::vector<TColumn*> cols = VisibleColumns();
  Integer line = FOptions.Contains(dgColLines) ? 1 : 0;
  Integer x = IndicatorWidth() + (IndicatorWidth() ? line : 0);
  for (Integer i = FLeftCol; i < visibleIndex && i < Integer(cols.size()); ++i) x += cols[std::size_t(i)]->Width() + line;
  return x;
}

// row is a buffer row, not a record number. The rectangle is empty for a column scrolled off to
// the left, an out-of-range column, or a row past the visible count, and its bottom leaves out the
// row-line pixel.
TRect TCustomDBGrid::CellRect(Integer column, Integer row) const {
  std::vector<TColumn*> cols = VisibleColumns();
  if (column < FLeftCol || column >= Integer(cols.size()) || row < 0 || row >= VisibleRowCount()) return TRect();
  Integer x = ColumnLeft(column);
  Integer rowH = DefaultRowHeight();
  Integer y = TitleHeight() + row * rowH;
  Integer line = FOptions.Contains(dgRowLines) ? 1 : 0;
  return Rect(x, y, x + cols[std::size_t(column)]->Width(), y + rowH - line);
}

// Sets row to -1 over the title and column to -1 over the indicator. Each column's hit area is one
// pixel wider to take in its line. Returns false outside the client area or to the right of the
// last column; row may exceed the buffered records, so callers check it.
bool TCustomDBGrid::MouseCoord(Integer x, Integer y, Integer& column, Integer& row) const {
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return false;
  Integer titleH = TitleHeight();
  row = y < titleH ? -1 : (y - titleH) / std::max(1, DefaultRowHeight());
  if (x < IndicatorWidth()) {
    column = -1;
    return true;
  }
  std::vector<TColumn*> cols = VisibleColumns();
  for (Integer c = FLeftCol; c < Integer(cols.size()); ++c) {
    Integer left = ColumnLeft(c);
    if (x >= left && x < left + cols[std::size_t(c)]->Width() + 1) {
      column = c;
      return true;
    }
  }
  return false;
}

// The link buffers exactly as many records as fit on screen; without a data source there is
// nothing to size.
void TCustomDBGrid::UpdateRowCount() {
  if (FDataLink->DataSource()) FDataLink->SetBufferCount(VisibleRowCount());
}

// The vertical range is the record count, at least 1, and the position is RecNo - 1, or the active
// buffer row while a record is being inserted. The horizontal bar ranges over the visible columns
// with FLeftCol as its position.
void TCustomDBGrid::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  TDataSet* ds = FDataLink->DataSet();
  if (FDataLink->Active() && ds) {
    Integer count = std::max(1, ds->RecordCount());
    Integer pos = ds->State() == dsInsert ? FDataLink->ActiveRecord() : std::max(0, ds->RecNo() - 1);
    ws::SetScrollInfo(Window(), true, count, 1, pos);
  } else {
    ws::SetScrollInfo(Window(), true, 0, 1, 0);
  }
  ws::SetScrollInfo(Window(), false, std::max(1, FieldCount()), 1, FLeftCol);
}

// A resize changes how many rows fit and may move the selected cell, so the editor is placed
// again.
void TCustomDBGrid::Resize() {
  TCustomControl::Resize();
  UpdateRowCount();
  if (FEditorMode) PlaceEditor();
}

// ---- Columns and fields ---------------------------------------------------------------

Integer TCustomDBGrid::FieldCount() const { return Integer(VisibleColumns().size()); }

// Indexes visible columns; null when out of range or when the column's field cannot be resolved.
TField* TCustomDBGrid::Fields(Integer index) const {
  std::vector<TColumn*> cols = VisibleColumns();
  return index >= 0 && index < Integer(cols.size()) ? cols[std::size_t(index)]->Field() : nullptr;
}

// Null while there are no visible columns.
TColumn* TCustomDBGrid::SelectedColumn() const {
  std::vector<TColumn*> cols = VisibleColumns();
  return FSelectedIndex >= 0 && FSelectedIndex < Integer(cols.size()) ? cols[std::size_t(FSelectedIndex)] : nullptr;
}

TField* TCustomDBGrid::SelectedField() const {
  TColumn* c = SelectedColumn();
  return c ? c->Field() : nullptr;
}

// Clamps into the visible columns: with 5 columns, 7 becomes 4 and -1 becomes 0. Pending editor
// text is written before the index moves, because UpdateData writes to the selected field.
// OnColExit fires before and OnColEnter after the change, and nothing fires when the index stays
// the same.
void TCustomDBGrid::SetSelectedIndex(Integer value) {
  Integer count = FieldCount();
  value = std::clamp(value, 0, std::max(0, count - 1));
  if (value == FSelectedIndex) return;
  if (FEditorMode) UpdateData();
  OnColExit(this);
  FSelectedIndex = value;
  MakeSelectedVisible();
  OnColEnter(this);
  if (FEditorMode) ShowEditor();
  Invalidate();
}

// The loop does not stop at the first match, so with two columns on one field the last one ends up
// selected, and the column events fire for each match.
void TCustomDBGrid::SetSelectedField(TField* value) {
  std::vector<TColumn*> cols = VisibleColumns();
  for (Integer i = 0; i < Integer(cols.size()); ++i)
    if (cols[std::size_t(i)]->Field() == value) SetSelectedIndex(i);
}

// Unlike SetSelectedField it stops at the first matching column and reports whether one was found.
bool TCustomDBGrid::FocusField(TField* field) {
  std::vector<TColumn*> cols = VisibleColumns();
  for (Integer i = 0; i < Integer(cols.size()); ++i)
    if (cols[std::size_t(i)]->Field() == field) {
      SetSelectedIndex(i);
      if (CanFocus()) SetFocus();
      return true;
    }
  return false;
}

// A column left of FLeftCol becomes the first shown. Otherwise FLeftCol moves right one column at
// a time until the selected column's right edge fits the client width; it stops at the selected
// column itself even when that column is wider than the grid.
void TCustomDBGrid::MakeSelectedVisible() {
  if (FSelectedIndex < FLeftCol) {
    FLeftCol = FSelectedIndex;
    UpdateScrollBar();
    return;
  }
  std::vector<TColumn*> cols = VisibleColumns();
  while (FLeftCol < FSelectedIndex && FSelectedIndex < Integer(cols.size()) &&
         ColumnLeft(FSelectedIndex) + cols[std::size_t(FSelectedIndex)]->Width() > ClientWidth())
    ++FLeftCol;
  UpdateScrollBar();
}

void TCustomDBGrid::MoveCol(Integer delta) {
  SetSelectedIndex(FSelectedIndex + delta);
}

// Reads a buffered row by moving the link's active record to it and back. Returns empty for an
// inactive link, an out-of-range cell or an unresolved field.
String TCustomDBGrid::CellText(Integer column, Integer row) {
  std::vector<TColumn*> cols = VisibleColumns();
  if (!FDataLink->Active() || column < 0 || column >= Integer(cols.size()) || row < 0 ||
      row >= FDataLink->RecordCount())
    return String();
  TField* f = cols[std::size_t(column)]->Field();
  if (!f) return String();
  Integer saved = FDataLink->ActiveRecord();
  FDataLink->SetActiveRecord(row);
  String text = f->DisplayText();
  FDataLink->SetActiveRecord(saved);
  return text;
}

// ---- Data link events -------------------------------------------------------------------

void TCustomDBGrid::LinkActive(bool value) {
  // The editor is hidden before the layout is rebuilt for an inactive link.
  if (!value) HideEditor();
  LayoutChanged();
}

// Skipped under the layout lock and while loading. With 3 visible columns a selected index of 5 is
// clamped to 2; with none both indexes become 0.
void TCustomDBGrid::LayoutChanged() {
  if (FLayoutLock || ComponentState().Contains(csLoading)) return;
  if (FColumns->State() == csDefault) FColumns->RebuildColumns();
  FSelectedIndex = std::clamp(FSelectedIndex, 0, std::max(0, FieldCount() - 1));
  FLeftCol = std::clamp(FLeftCol, 0, std::max(0, FieldCount() - 1));
  UpdateRowCount();
  UpdateScrollBar();
  Invalidate();
}

// Reloads the editor only when the user has not typed in it, so pending text is not overwritten.
void TCustomDBGrid::DataChanged() {
  UpdateScrollBar();
  if (FEditorMode && FEditor && !FEditor->Modified()) ShowEditor();
  Invalidate();
}

// The scroll distance is not used; the editor follows the new active record only when
// dgAlwaysShowEditor is set, and is hidden otherwise.
void TCustomDBGrid::Scroll(Integer) {
  UpdateScrollBar();
  if (FEditorMode) {
    if (FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
    else HideEditor();
  }
  Invalidate();
}

void TCustomDBGrid::RecordChanged(TField* field) {
  // A null field means the whole record changed; otherwise the editor is reloaded only for its own
  // field.
  if (FEditorMode && FEditor && !FEditor->Modified() && (!field || field == SelectedField())) ShowEditor();
  Invalidate();
}

// When the data set leaves edit mode the editor closes, unless it is meant to stay open all the
// time.
void TCustomDBGrid::EditingChanged() {
  if (!FDataLink->Editing() && FEditorMode && !FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
  Invalidate();
}

void TCustomDBGrid::UpdateData() {
  // Only a modified editor is written. The flag is cleared before SetText, so a SetText that
  // throws still leaves the editor unmodified; with no selected field the text is dropped.
  if (!FEditorMode || !FEditor || !FEditor->Modified()) return;
  TField* f = SelectedField();
  FEditor->SetModified(false);
  if (f) f->SetText(FEditor->Text());
}

// ---- The in-place editor -------------------------------------------------------------------

bool TCustomDBGrid::CanEditCell() const {
  // Editing needs dgEditing, a writable grid, an active and writable link, and a resolved,
  // modifiable, non-blob field in a column that is not read-only.
  if (!FOptions.Contains(dgEditing) || FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly()) return false;
  TColumn* c = SelectedColumn();
  TField* f = c ? c->Field() : nullptr;
  return f && f->CanModify() && !c->ReadOnly() && !f->IsBlob();
}

void TCustomDBGrid::PlaceEditor() {
  if (!FEditor) return;
  // The editor sits on the active buffer row of the selected column and is hidden when that cell
  // is scrolled out and its rectangle is empty.
  TRect r = CellRect(FSelectedIndex, FDataLink->ActiveRecord());
  if (r.IsEmpty()) {
    FEditor->Hide();
    return;
  }
  FEditor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FEditor->Show();
}

// The editor control is made once and afterwards only shown and hidden.
void TCustomDBGrid::ShowEditor(const String* initialText) {
  if (!CanEditCell()) {
    HideEditor();
    return;
  }
  if (!FEditor) {
    FEditor = new TDBGridInplaceEdit(this);
    FEditor->SetGrid(this);
    FEditor->SetParent(this);
  }
  FEditorMode = true;
  PlaceEditor();
  // FUpdatingEditor keeps EditorChanged from treating the field's own text as a user edit.
  FUpdatingEditor = true;
  TField* f = SelectedField();
  FEditor->SetEditText(f ? f->Text() : String());
  FEditor->SetModified(false);
  FUpdatingEditor = false;
  // A typed character (see KeyPress) puts the record into edit mode first and replaces the field
  // text with itself; if Edit fails the editor closes.
  if (initialText) {
    if (!FDataLink->Edit()) {
      HideEditor();
      return;
    }
    FEditor->SetEditText(*initialText);
    FEditor->SetModified(true);
  } else {
    FEditor->SelectAll();
  }
  // Focus moves to the editor only when the grid or editor already had it, or a key started the
  // edit.
  if (Focused() || (FEditor && FEditor->Focused()) || initialText) {
    if (FEditor->CanFocus()) FEditor->SetFocus();
  }
}

// Only hides the control; the typed text is not written, so callers that keep it call UpdateData
// first.
void TCustomDBGrid::HideEditor() {
  if (!FEditorMode) return;
  bool hadFocus = FEditor && FEditor->Focused();
  FEditorMode = false;
  if (FEditor) FEditor->Hide();
  if (hadFocus && CanFocus()) SetFocus();
}

// Leaving editor mode writes pending text before hiding.
void TCustomDBGrid::SetEditorMode(bool value) {
  if (value) ShowEditor();
  else {
    UpdateData();
    HideEditor();
  }
}

// The first user change puts the data set into edit mode; if Edit fails, Modified stays false and
// UpdateData writes nothing.
void TCustomDBGrid::EditorChanged() {
  if (FUpdatingEditor || !FEditor) return;
  if (FDataLink->Edit()) FEditor->SetModified(true);
}

// Row movement, Return, Escape and Tab typed in the editor are handled by the grid's KeyDown and
// then cleared, so the edit control never sees them; other keys, left and right included, stay
// with the text.
void TCustomDBGrid::EditorKey(Word& key, TShiftState shift) {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_RETURN: case VK_ESCAPE: case VK_TAB:
      KeyDown(key, shift);
      key = 0;
      break;
    default:
      break;
  }
}

// ---- Input ----------------------------------------------------------------------------------

void TCustomDBGrid::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // Stops when the base handler consumed the key or the link is inactive. Each row move first
  // writes pending editor text.
  if (key == 0 || !FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_UP:
      UpdateData();
      // Up on a freshly inserted, untouched record cancels the insert instead of moving.
      if (ds->State() == dsInsert && !ds->Modified()) ds->Cancel();
      else FDataLink->MoveBy(-1);
      break;
    case VK_DOWN:
      UpdateData();
      // Down past the last record appends a new one: MoveBy returns 0 at Eof, and an editable grid
      // and data set then Append. An untouched insert does nothing.
      if (ds->State() == dsInsert && !ds->Modified()) break;
      if (FDataLink->MoveBy(1) == 0 && ds->Eof() && FOptions.Contains(dgEditing) && ds->CanModify() && !FReadOnly)
        ds->Append();
      break;
    case VK_PRIOR:
      UpdateData();
      FDataLink->MoveBy(-VisibleRowCount());
      break;
    case VK_NEXT:
      UpdateData();
      FDataLink->MoveBy(VisibleRowCount());
      break;
    case VK_HOME:
      if (ctrl) ds->First();
      else SetSelectedIndex(0);
      break;
    case VK_END:
      if (ctrl) ds->Last();
      else SetSelectedIndex(FieldCount() - 1);
      break;
    case VK_LEFT:
      MoveCol(-1);
      break;
    case VK_RIGHT:
      MoveCol(1);
      break;
    case VK_TAB:
      // Returning here leaves the key set, so Tab goes on to normal focus handling when dgTabs is
      // off.
      if (!FOptions.Contains(dgTabs)) return;
      MoveCol(shift.Contains(ssShift) ? -1 : 1);
      break;
    case VK_INSERT:
      if (FOptions.Contains(dgEditing) && !FReadOnly && ds->CanModify()) ds->Insert();
      break;
    case VK_DELETE:
      // Delete acts only with Ctrl on a writable, non-empty data set, asking first when
      // dgConfirmDelete is set.
      if (!ctrl || FReadOnly || !ds->CanModify() || ds->IsEmpty()) return;
      if (!FOptions.Contains(dgConfirmDelete) || MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}) == mrOk)
        ds->Delete();
      break;
    case VK_ESCAPE:
      // The first Escape with typed text reloads the field's value; the next one cancels the
      // record's changes.
      if (FEditorMode && FEditor && FEditor->Modified()) {
        ShowEditor();  // the field's value again
      } else {
        ds->Cancel();
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
      }
      break;
    case VK_RETURN:
      if (FEditorMode) {
        UpdateData();
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
      } else {
        ShowEditor();
      }
      break;
    case VK_F2:
      SetEditorMode(true);
      break;
    default:
      // Unhandled keys keep their value for later handlers.
      return;
  }
  key = 0;
}

// A printable character typed on the grid opens the editor with that character as its whole text,
// in UTF-8; control characters below 32 are ignored.
void TCustomDBGrid::KeyPress(WideChar& key) {
  TCustomControl::KeyPress(key);
  if (key < 32 || FEditorMode) return;
  if (!CanEditCell()) return;
  String text = UTF8Encode(WideString(1, key));
  ShowEditor(&text);
  key = 0;
}

void TCustomDBGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // Takes focus before the base handler, so the click's cell becomes the focused one.
  if (CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
  Integer col, row;
  if (button != mbLeft || !MouseCoord(x, y, col, row)) return;
  std::vector<TColumn*> cols = VisibleColumns();
  // A title click only fires OnTitleClick for that column; a click on the indicator corner does
  // nothing.
  if (row < 0) {
    if (col >= 0) OnTitleClick(cols[std::size_t(col)]);
    return;
  }
  if (!FDataLink->Active() || row >= FDataLink->RecordCount()) return;
  UpdateData();
  bool sameCell = row == FDataLink->ActiveRecord() && col == FSelectedIndex;
  // Moves by the row difference: active row 2, clicked row 5 gives MoveBy(3). An indicator click
  // (column -1) changes only the record.
  if (row != FDataLink->ActiveRecord()) FDataLink->MoveBy(row - FDataLink->ActiveRecord());
  if (col >= 0) {
    SetSelectedIndex(col);
    OnCellClick(cols[std::size_t(col)]);
  }
  // A second click on the cell that was already current opens the editor.
  if (sameCell && col >= 0 && !FEditorMode) ShowEditor();
}

// Moves one record per wheel notch, up for a positive delta, unless the base handler took the
// event.
bool TCustomDBGrid::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) {
  if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  if (!FDataLink->Active()) return false;
  UpdateData();
  FDataLink->MoveBy(wheelDelta > 0 ? -1 : 1);
  return true;
}

// Writes pending text and drops an untouched insert when dgCancelOnExit is set. The base DoExit
// runs even if that throws, and the exception is then passed on.
void TCustomDBGrid::DoExit() {
  try {
    UpdateData();
    TDataSet* ds = FDataLink->DataSet();
    if (ds && FOptions.Contains(dgCancelOnExit) && ds->State() == dsInsert && !ds->Modified()) ds->Cancel();
  } catch (...) {
    TCustomControl::DoExit();
    throw;
  }
  TCustomControl::DoExit();
}

void TCustomDBGrid::WMVScroll(TMessage& m) {
  if (!FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  UpdateData();
  // The high word carries the thumb position as a signed 16-bit value.
  Integer code = LoWord(m.WParam), pos = static_cast<SmallInt>(HiWord(m.WParam));
  switch (code) {
    case 0: FDataLink->MoveBy(-1); break;
    case 1: FDataLink->MoveBy(1); break;
    case 2: FDataLink->MoveBy(-VisibleRowCount()); break;
    case 3: FDataLink->MoveBy(VisibleRowCount()); break;
    case 4:
    // The thumb position is RecNo - 1 (see UpdateScrollBar), so the record number is pos + 1.
    case 5: ds->SetRecNo(pos + 1); break;
    case 6: ds->First(); break;
    case 7: ds->Last(); break;
    default: break;
  }
}

// Scrolls whole columns: one for a line and three for a page, clamped to 0 through the last
// visible column. Example: 4 columns, FLeftCol 2, a page right gives 5, clamped to 3.
void TCustomDBGrid::WMHScroll(TMessage& m) {
  Integer code = LoWord(m.WParam), pos = static_cast<SmallInt>(HiWord(m.WParam));
  Integer last = std::max(0, FieldCount() - 1);
  Integer left = FLeftCol;
  switch (code) {
    case 0: --left; break;
    case 1: ++left; break;
    case 2: left -= 3; break;
    case 3: left += 3; break;
    case 4:
    case 5: left = pos; break;
    case 6: left = 0; break;
    case 7: left = last; break;
    default: break;
  }
  left = std::clamp(left, 0, last);
  if (left == FLeftCol) return;
  FLeftCol = left;
  if (FEditorMode) PlaceEditor();
  UpdateScrollBar();
  Invalidate();
}

void TCustomDBGrid::Dispatch(TMessage& message) {
  if (message.Msg == WM_VSCROLL) {
    WMVScroll(message);
    return;
  }
  if (message.Msg == WM_HSCROLL) {
    WMHScroll(message);
    return;
  }
  if (message.Msg == WM_GETDLGCODE) {
    // Asks for arrow keys and characters, and for Tab only when dgTabs is set, so dialog
    // navigation leaves them to the grid.
    message.Result = LRESULT(DLGC_WANTARROWS) | LRESULT(DLGC_WANTCHARS) | (FOptions.Contains(dgTabs) ? LRESULT(DLGC_WANTTAB) : LRESULT(0));
    return;
  }
  TCustomControl::Dispatch(message);
}

// ---- Painting -------------------------------------------------------------------------------

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& rect, Integer dataCol, TColumn* column, TGridDrawState state) {
  TCanvas* c = Canvas();
  bool selected = state.Contains(gdSelected);
  // The column font and colour are used unless the cell is selected, in which case the highlight
  // colours override them.
  c->Font()->Assign(column->Font());
  if (selected) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else {
    c->Brush()->SetColor(column->Color());
  }
  c->FillRect(rect);
  TField* f = column->Field();
  if (f) DrawCellText(c, rect, f->DisplayText(), column->Alignment());
  if (state.Contains(gdFocused)) c->DrawFocusRect(rect);
}

// Default drawing comes first. The data-cell event fires only when assigned and the column has a
// field; the column-cell event follows.
void TCustomDBGrid::DrawColumnCell(const TRect& rect, Integer dataCol, TColumn* column, TGridDrawState state) {
  if (FDefaultDrawing) DefaultDrawColumnCell(rect, dataCol, column, state);
  if (OnDrawDataCell.IsCallable() && column->Field()) OnDrawDataCell(this, rect, column->Field(), state);
  OnDrawColumnCell(this, rect, dataCol, column, state);
}

// Each visible buffered record is drawn by making it the link's active record, so field reads
// return that row; the real active record is put back afterwards.
void TCustomDBGrid::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(client);
  std::vector<TColumn*> cols = VisibleColumns();
  const Integer titleH = TitleHeight();
  const Integer rowH = DefaultRowHeight();
  const Integer ind = IndicatorWidth();
  const Integer colLine = FOptions.Contains(dgColLines) ? 1 : 0;
  const Integer rowLine = FOptions.Contains(dgRowLines) ? 1 : 0;
  const TColor lineColor = clBtnShadow;
  // Right edge of the drawn content, used for the title and row lines; e.g. 12 + 65 + 81 = 158 for
  // two columns of 64 and 80, clamped to the client width.
  Integer right = ind + (ind ? colLine : 0);
  for (Integer i = FLeftCol; i < Integer(cols.size()); ++i) right += cols[std::size_t(i)]->Width() + colLine;
  right = std::min(right, client.Right);

  // The title row.
  if (titleH > 0) {
    c->Brush()->SetColor(FFixedColor);
    c->FillRect(Rect(0, 0, right, titleH));
    for (Integer i = FLeftCol; i < Integer(cols.size()); ++i) {
      TRect r = Rect(ColumnLeft(i), 0, ColumnLeft(i) + cols[std::size_t(i)]->Width(), titleH - 1);
      if (r.Left >= client.Right) break;
      TColumnTitle* t = cols[std::size_t(i)]->Title();
      c->Brush()->SetColor(t->Color());
      c->FillRect(r);
      c->Font()->Assign(t->Font());
      DrawCellText(c, r, t->Caption(), t->Alignment());
    }
    c->Pen()->SetColor(lineColor);
    c->MoveTo(0, titleH - 1);
    c->LineTo(right, titleH - 1);
  }

  // The records.
  Integer rows = FDataLink->Active() ? FDataLink->RecordCount() : 0;
  Integer active = FDataLink->Active() ? FDataLink->ActiveRecord() : -1;
  TDataSet* ds = FDataLink->DataSet();
  // The selection is shown only while the grid or its editor has focus, or always with
  // dgAlwaysShowSelection.
  bool showSelection = Focused() || (FEditor && FEditor->Focused()) || FOptions.Contains(dgAlwaysShowSelection);
  for (Integer r = 0; r < rows; ++r) {
    FDataLink->SetActiveRecord(r);
    Integer y = titleH + r * rowH;
    if (ind) {
      TRect ir = Rect(0, y, ind, y + rowH - rowLine);
      c->Brush()->SetColor(FFixedColor);
      c->FillRect(ir);
      if (r == active) {
        // The indicator: a triangle for browsing, a bar for editing, a
        // star for a new record.
        c->Pen()->SetColor(clWindowText);
        c->Brush()->SetColor(clWindowText);
        // Vertical middle of the row above its row-line pixel.
        Integer cy = y + (rowH - rowLine) / 2;
        if (ds->State() == dsEdit) {
          c->MoveTo(4, cy - 4);
          c->LineTo(4, cy + 5);
          c->MoveTo(6, cy - 4);
          c->LineTo(6, cy + 5);
        } else if (ds->State() == dsInsert) {
          c->Font()->Assign(FFont.get());
          DrawCellText(c, ir, "*", taCenter);
        } else {
          c->Polygon({Point(3, cy - 4), Point(3, cy + 4), Point(7, cy)});
        }
      }
    }
    for (Integer i = FLeftCol; i < Integer(cols.size()); ++i) {
      TRect cell = Rect(ColumnLeft(i), y, ColumnLeft(i) + cols[std::size_t(i)]->Width(), y + rowH - rowLine);
      if (cell.Left >= client.Right) break;
      TGridDrawState state;
      // The current cell is the selected column of the active row, or every cell of that row with
      // dgRowSelect. The cell under an open editor is not highlighted, and the focus rectangle is
      // drawn only without row selection.
      bool current = r == active && (i == FSelectedIndex || FOptions.Contains(dgRowSelect));
      if (current && showSelection && !(FEditorMode && i == FSelectedIndex)) state.Include(gdSelected);
      if (current && Focused() && i == FSelectedIndex && !FOptions.Contains(dgRowSelect)) state.Include(gdFocused);
      DrawColumnCell(cell, i, cols[std::size_t(i)], state);
    }
    if (rowLine) {
      c->Pen()->SetColor(lineColor);
      c->MoveTo(0, y + rowH - 1);
      c->LineTo(right, y + rowH - 1);
    }
  }
  // Puts back the record that was active before painting; an inactive link has none to put back.
  if (active >= 0) FDataLink->SetActiveRecord(active);

  // Column lines down to the last row.
  if (colLine) {
    // Column lines stop at the last buffered row, or at the client bottom if that comes first.
    Integer bottom = std::min(client.Bottom, titleH + rows * rowH);
    c->Pen()->SetColor(lineColor);
    if (ind) {
      c->MoveTo(ind, 0);
      c->LineTo(ind, bottom);
    }
    for (Integer i = FLeftCol; i < Integer(cols.size()); ++i) {
      Integer x = ColumnLeft(i) + cols[std::size_t(i)]->Width();
      if (x >= client.Right) break;
      c->MoveTo(x, 0);
      c->LineTo(x, bottom);
    }
  }
}

// ---- TDBGridInplaceEdit --------------------------------------------------------------------

IMPLEMENT_CLASS(TDBGridInplaceEdit) {}

// Stays hidden and out of the tab order until ShowEditor places and shows it.
TDBGridInplaceEdit::TDBGridInplaceEdit(TComponent* owner) : TWinControl(owner) {
  FTabStop = false;
  FVisible = false;
}

// A native single-line edit window class.
void TDBGridInplaceEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
}

String TDBGridInplaceEdit::Text() { return GetText(); }

// FSetting keeps a text change made from code from reaching EditorChanged, and is reset even when
// SetText throws.
void TDBGridInplaceEdit::SetEditText(const String& text) {
  FSetting = true;
  try {
    SetText(text);
  } catch (...) {
    FSetting = false;
    throw;
  }
  FSetting = false;
}

void TDBGridInplaceEdit::SelectAll() {
  // Needs a window handle; before one exists nothing is selected.
  if (HandleAllocated()) Perform(0x00B1, 0, -1);  // EM_SETSEL: everything
}

// The grid sees each key first, and only keys it leaves nonzero reach the edit control.
void TDBGridInplaceEdit::KeyDown(Word& key, TShiftState shift) {
  if (FGrid) FGrid->EditorKey(key, shift);
  if (key) TWinControl::KeyDown(key, shift);
}

void TDBGridInplaceEdit::Dispatch(TMessage& message) {
  // Only changes made by the user reach the grid; the message then goes on to the base class
  // either way.
  if (message.Msg == CM_TEXTCHANGED && !FSetting && FGrid) FGrid->EditorChanged();
  TWinControl::Dispatch(message);
}

// Registers the grid, column and collection classes so streamed forms can create them by class
// name.
void RegisterDBGridClasses() {
  RegisterClasses({TDBGrid::StaticClass(), TColumn::StaticClass(), TColumnTitle::StaticClass(),
                   TDBGridColumns::StaticClass()});
}

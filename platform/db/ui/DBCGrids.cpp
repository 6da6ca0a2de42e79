/*
 * Draws a data-aware grid of RowCount x ColCount panels, one per buffered record, from a single
 * real panel (TDBCtrlPanel) that holds the user's controls. The real panel is moved onto the
 * current record's slot. The private TCtrlGridLink sends every data-set notification to
 * DataChanged, which reruns UpdateLayout. UpdateLayout resizes the link's buffer and the client
 * area, then moves the real panel. PaintWindow fills every other slot through PaintPanel, which
 * draws pictures of the real panel's controls; each control's text is read from its field after
 * briefly switching the link's active record to that slot. Mouse clicks and navigation keys move
 * the data set by record offsets that come from the panel positions.
 */
#include "platform/db/ui/DBCGrids.h"

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/ui/DBCtrlsCommon.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/WinApi.h"

using namespace dbctrls;

DEFINE_TYPEINFO(TypeInfo_TDBCtrlGridOrientation, MakeEnumType("TDBCtrlGridOrientation", {"goVertical", "goHorizontal"}))
DEFINE_TYPEINFO(TypeInfo_TDBCtrlGridBorder, MakeEnumType("TDBCtrlGridBorder", {"gbNone", "gbRaised"}))
DEFINE_TYPEINFO(TypeInfo_TPaintPanelEvent,
                MakeMethodType("TPaintPanelEvent", {{0, "DBCtrlGrid", "TDBCtrlGrid"}, {0, "Index", "Integer"}}))

class TDBCtrlGrid::TCtrlGridLink : public TDataLink {
 public:
  // Keeps only a back pointer. The grid owns this link through FDataLink, so the link never
  // outlives the grid.
  explicit TCtrlGridLink(TDBCtrlGrid* grid) : FGrid(grid) {}

 protected:
  // Each notification that can change which records are buffered, or which one is current, ends in
  // a full relayout. Scrolling counts because ActiveRecord chooses the slot the real panel sits
  // on.
  void ActiveChanged() override { FGrid->DataChanged(); }
  void DataSetChanged() override { FGrid->DataChanged(); }
  void DataSetScrolled(Integer) override { FGrid->DataChanged(); }
  void RecordChanged(TField*) override { FGrid->DataChanged(); }

 private:
  TDBCtrlGrid* FGrid;
};

// ---- TDBCtrlPanel ---------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBCtrlPanel) {}

// csAcceptsControls lets controls be dropped onto the panel. SetParent makes the panel a child
// window of the grid, placed by UpdateLayout.
TDBCtrlPanel::TDBCtrlPanel(TDBCtrlGrid* grid) : TWinControl(grid), FGrid(grid) {
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csOpaque);
  SetParent(grid);
}

// Index -1 tells PaintPanel to paint the current record in the panel's own client coordinates. The
// borrowed DC is detached on both the normal and the exception path, so the temporary canvas never
// keeps it after return.
void TDBCtrlPanel::PaintWindow(HDC dc) {
  TCanvas canvas;
  canvas.SetHandle(dc);
  try {
    FGrid->PaintPanel(&canvas, -1);
  } catch (...) {
    canvas.SetHandle(nullptr);
    throw;
  }
  canvas.SetHandle(nullptr);
}

// A click on the real panel passes focus to the grid, so the grid's KeyDown receives the
// navigation keys.
void TDBCtrlPanel::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TWinControl::MouseDown(button, shift, x, y);
  if (FGrid->CanFocus() && !FGrid->Focused()) FGrid->SetFocus();
}

// ---- TDBCtrlGrid ----------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBCtrlGrid) {
  // The Default values given here match the field initialisers in the header.
  PubAlign(b);
  b.Prop<&TDBCtrlGrid::FAllowDelete, &TDBCtrlGrid::SetAllowDelete>("AllowDelete", TypeInfo_Boolean).Default(true);
  b.Prop<&TDBCtrlGrid::FAllowInsert, &TDBCtrlGrid::SetAllowInsert>("AllowInsert", TypeInfo_Boolean).Default(true);
  PubAnchors(b);
  b.Prop<&TDBCtrlGrid::FColCount, &TDBCtrlGrid::SetColCount>("ColCount", TypeInfo_Integer).Default(1);
  PubColor(b);
  PubConstraints(b);
  b.Prop<&TDBCtrlGrid::DataSource, &TDBCtrlGrid::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  b.Prop<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfo_TCursor).Default(crDrag);
  b.Prop<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo_TDragMode).Default(dmManual);
  PubEnabled(b);
  PubFont(b);
  b.Prop<&TDBCtrlGrid::FOrientation, &TDBCtrlGrid::SetOrientation>("Orientation", TypeInfo_TDBCtrlGridOrientation)
      .Default(goVertical);
  b.Prop<&TDBCtrlGrid::FPanelBorder, &TDBCtrlGrid::SetPanelBorder>("PanelBorder", TypeInfo_TDBCtrlGridBorder)
      .Default(gbRaised);
  // Panel sizes are not streamed. Resize recomputes them from the client size and the panel
  // counts.
  b.Prop<&TDBCtrlGrid::FPanelHeight, &TDBCtrlGrid::SetPanelHeight>("PanelHeight", TypeInfo_Integer).Stored(false);
  b.Prop<&TDBCtrlGrid::FPanelWidth, &TDBCtrlGrid::SetPanelWidth>("PanelWidth", TypeInfo_Integer).Stored(false);
  PubParentColor(b, false);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  b.Prop<&TDBCtrlGrid::FRowCount, &TDBCtrlGrid::SetRowCount>("RowCount", TypeInfo_Integer).Default(3);
  b.Prop<&TDBCtrlGrid::FSelectedColor, &TDBCtrlGrid::SetSelectedColor>("SelectedColor", TypeInfo_TColor)
      .Default(clHighlight);
  b.Prop<&TDBCtrlGrid::FShowFocus, &TDBCtrlGrid::SetShowFocus>("ShowFocus", TypeInfo_Boolean).Default(true);
  PubShowHint(b);
  PubVisible(b);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  b.Prop<&TDBCtrlGrid::OnPaintPanel, &TDBCtrlGrid::OnPaintPanel>("OnPaintPanel", TypeInfo_TPaintPanelEvent);
  PubStartDrag(b);
}

// FDataLink is declared before FPanel, so the link exists before the panel. The closing
// UpdateLayout sizes the client to 200 x 216 with the default 200x72 panels, 1 column and 3 rows.
// With no data source it places the panel on slot 0.
TDBCtrlGrid::TDBCtrlGrid(TComponent* owner)
    : TWinControl(owner), FDataLink(std::make_unique<TCtrlGridLink>(this)), FPanel(new TDBCtrlPanel(this)) {
  FControlStyle.Include(csOpaque);
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  // The panel, and the controls on it, take the grid's colour.
  FPanel->SetColor(FColor);
  FPanel->SetParentColor(true);
  UpdateLayout();
}

// Detaching the link after Destroying stops the data source from notifying a grid that is being
// torn down.
TDBCtrlGrid::~TDBCtrlGrid() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

TDataSource* TDBCtrlGrid::DataSource() const { return FDataLink->DataSource(); }
TDataLink* TDBCtrlGrid::DataLink() const { return FDataLink.get(); }

// The free notification moves from the old source to the new one, so Notification can clear the
// link if the source dies first. DataChanged relayouts because the buffer count is only set while
// a source is linked.
void TDBCtrlGrid::SetDataSource(TDataSource* value) {
  if (value == DataSource()) return;
  if (DataSource()) RemoveFreeNotification(DataSource());
  FDataLink->SetDataSource(value);
  if (value) FreeNotification(value);
  DataChanged();
}

void TDBCtrlGrid::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == DataSource()) FDataLink->SetDataSource(nullptr);
}

// Clamping to 1..100 keeps the divisions in PanelRect and Resize away from zero. It also caps the
// link buffer at 100*100 records.
void TDBCtrlGrid::SetColCount(Integer value) {
  FColCount = std::clamp(value, 1, 100);
  UpdateLayout();
}

void TDBCtrlGrid::SetRowCount(Integer value) {
  FRowCount = std::clamp(value, 1, 100);
  UpdateLayout();
}

// A minimum of 1 keeps the client size and every panel rectangle non-empty.
void TDBCtrlGrid::SetPanelWidth(Integer value) {
  FPanelWidth = std::max(1, value);
  UpdateLayout();
}

void TDBCtrlGrid::SetPanelHeight(Integer value) {
  FPanelHeight = std::max(1, value);
  UpdateLayout();
}

void TDBCtrlGrid::SetOrientation(TDBCtrlGridOrientation value) {
  FOrientation = value;
  UpdateLayout();
}

// The border is drawn both on the painted copies (grid) and on the real panel, so both repaint.
void TDBCtrlGrid::SetPanelBorder(TDBCtrlGridBorder value) {
  FPanelBorder = value;
  Invalidate();
  FPanel->Invalidate();
}

// Only the real, current panel can show SelectedColor.
void TDBCtrlGrid::SetSelectedColor(TColor value) {
  FSelectedColor = value;
  FPanel->Invalidate();
}

// The link's buffer holds exactly RowCount*ColCount records, so ActiveRecord, the current record's
// position in that buffer, is also its slot number.
Integer TDBCtrlGrid::PanelIndex() const { return FDataLink->Active() ? FDataLink->ActiveRecord() : 0; }

// Vertical fills rows first, horizontal fills columns first. Example, vertical with ColCount 2 and
// index 3: row 1, col 1, giving Bounds(200, 72, 200, 72) for 200x72 panels. Horizontal with
// RowCount 3 and index 4: col 1, row 1. The index is not range-checked.
TRect TDBCtrlGrid::PanelRect(Integer index) const {
  Integer row, col;
  if (FOrientation == goVertical) {
    row = index / FColCount;
    col = index % FColCount;
  } else {
    col = index / FRowCount;
    row = index % FRowCount;
  }
  return Bounds(col * FPanelWidth, row * FPanelHeight, FPanelWidth, FPanelHeight);
}

// SetClientSize triggers Resize, which calls back into UpdateLayout. FLayingOut makes that nested
// call return at once, and it also stops Resize from recomputing panel sizes mid-layout.
void TDBCtrlGrid::UpdateLayout() {
  if (FLayingOut) return;
  FLayingOut = true;
  if (FDataLink->DataSource()) FDataLink->SetBufferCount(FRowCount * FColCount);
  // For example, 2 columns of 200-wide and 3 rows of 72-high panels give a 400 x 216 client.
  SetClientSize(FPanelWidth * FColCount, FPanelHeight * FRowCount);
  TRect r = PanelRect(PanelIndex());
  FPanel->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FLayingOut = false;
  Invalidate();
  FPanel->Invalidate();
}

// With ClientWidth 450 and ColCount 2, PanelWidth becomes 225. An odd remainder is dropped, and
// UpdateLayout then trims the client to the exact multiple.
void TDBCtrlGrid::Resize() {
  TWinControl::Resize();
  if (FLayingOut) return;
  // A resized grid keeps its panel counts: the panels take the new size.
  FPanelWidth = std::max(1, ClientWidth() / FColCount);
  FPanelHeight = std::max(1, ClientHeight() / FRowCount);
  UpdateLayout();
}

// The only entry point for the link's notifications.
void TDBCtrlGrid::DataChanged() { UpdateLayout(); }

// Streams the controls that sit on the real panel as if they were the grid's children, limited to
// those owned by root.
void TDBCtrlGrid::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (Integer i = 0; i < FPanel->ControlCount(); ++i) {
    TControl* c = FPanel->Controls(i);
    if (c->Owner() == root) proc(c);
  }
}

// Controls read back from a stream are parented to the real panel, not to the grid.
TComponent* TDBCtrlGrid::GetChildParent() { return FPanel; }

// DataField and DataSource are read through RTTI, so any control that publishes both works. The
// result is null unless the source's data set is active. A wide-string DataField is converted to
// UTF-8 before FindField.
TField* TDBCtrlGrid::ControlField(TControl* control) const {
  PPropInfo field = GetPropInfo(control, "DataField");
  PPropInfo source = GetPropInfo(control, "DataSource");
  if (!field || !source || source->Kind() != tkClass) return nullptr;
  auto* ds = dynamic_cast<TDataSource*>(GetObjectProp(control, source));
  if (!ds || !ds->DataSet() || !ds->DataSet()->Active()) return nullptr;
  String name = field->Kind() == tkWString ? UTF8Encode(GetWideStrProp(control, field)) : GetStrProp(control, field);
  return ds->DataSet()->FindField(name);
}

// The field is read on another record by moving the link's active record to index, taking
// DisplayText and moving back. An index outside the buffered records, or an inactive link, gives
// an empty string.
String TDBCtrlGrid::CopyText(TControl* control, Integer index) {
  // Controls without a data field show their caption on every panel.
  if (!GetPropInfo(control, "DataField")) return control->Caption();
  TField* f = ControlField(control);
  if (!f) return String();
  if (!FDataLink->Active() || index < 0 || index >= FDataLink->RecordCount()) return String();
  Integer saved = FDataLink->ActiveRecord();
  FDataLink->SetActiveRecord(index);
  String text = f->DisplayText();
  FDataLink->SetActiveRecord(saved);
  return text;
}

// Index -1 means the real panel: the current record in panel-local coordinates. Any other index is
// a slot drawn in grid coordinates.
void TDBCtrlGrid::PaintPanel(TCanvas* c, Integer index) {
  bool current = index < 0;
  Integer record = current ? PanelIndex() : index;
  TRect r = current ? FPanel->ClientRect() : PanelRect(index);
  // The highlight needs the current panel, at least one record and a focused grid; otherwise the
  // grid colour fills the panel.
  bool selected = current && FDataLink->Active() && FDataLink->RecordCount() > 0;
  c->Brush()->SetColor(selected && Focused() ? FSelectedColor : FColor);
  c->FillRect(r);
  if (FPanelBorder == gbRaised) {
    TRect frame = r;
    DrawEdge(c, frame, EDGE_RAISED, BF_RECT);
  }
  // Slots past the last buffered record get only background and border, with no control copies.
  if (!current && FDataLink->Active() && index < FDataLink->RecordCount()) {
    // Copies of the controls, drawn with this record's values.
    c->Font()->Assign(FFont.get());
    for (Integer i = 0; i < FPanel->ControlCount(); ++i) {
      TControl* control = FPanel->Controls(i);
      if (!control->Visible()) continue;
      TRect cr = control->BoundsRect();
      // Control bounds are offset by the slot origin. For example, a control at (10,5) on slot 2
      // of a one-column grid with 72-high panels lands at (10,149).
      cr = Rect(cr.Left + r.Left, cr.Top + r.Top, cr.Right + r.Left, cr.Bottom + r.Top);
      if (dynamic_cast<TWinControl*>(control)) {
        // Windowed controls (edits, ...): a sunken box with the text.
        c->Brush()->SetColor(control->Color());
        c->FillRect(cr);
        TRect edge = cr;
        DrawEdge(c, edge, EDGE_SUNKEN, BF_RECT);
        DrawCellText(c, cr, CopyText(control, index), taLeftJustify);
      } else {
        // Graphic controls (texts, labels): the text where they draw it.
        c->Brush()->SetStyle(bsClear);
        c->DrawText(CopyText(control, index), cr, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        c->Brush()->SetStyle(bsSolid);
      }
    }
  }
  // OnPaintPanel runs with the link moved onto that record, so the handler reads the record's
  // values through the data set. The previous active record is restored afterwards.
  if (FDataLink->Active() && record < FDataLink->RecordCount()) {
    Integer saved = FDataLink->ActiveRecord();
    FDataLink->SetActiveRecord(record);
    OnPaintPanel(this, record);
    FDataLink->SetActiveRecord(saved);
  }
}

// Paints every slot except the current one, which the real panel's own window covers.
void TDBCtrlGrid::PaintWindow(HDC dc) {
  TCanvas canvas;
  canvas.SetHandle(dc);
  try {
    canvas.Brush()->SetColor(FColor);
    canvas.FillRect(ClientRect());
    Integer count = FRowCount * FColCount;
    for (Integer i = 0; i < count; ++i)
      if (i != PanelIndex()) PaintPanel(&canvas, i);
  } catch (...) {
    canvas.SetHandle(nullptr);
    throw;
  }
  canvas.SetHandle(nullptr);
}

// Moves by the difference of buffer positions. For example, with active record 1, a click on slot
// 4 calls MoveBy(3). Empty slots and the current slot are ignored.
void TDBCtrlGrid::PanelClick(Integer index) {
  if (!FDataLink->Active() || index >= FDataLink->RecordCount() || index == PanelIndex()) return;
  FDataLink->MoveBy(index - FDataLink->ActiveRecord());
}

// Slot rectangles do not overlap, so at most one slot matches the click point.
void TDBCtrlGrid::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (CanFocus() && !Focused()) SetFocus();
  TWinControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  for (Integer i = 0; i < FRowCount * FColCount; ++i)
    if (PanelRect(i).Contains(Point(x, y))) PanelClick(i);
}

// An Up/Down step skips one visual line of slots: ColCount records when vertical, RowCount when
// horizontal. For example, vertical with 3 columns moves 3 records. Page keys move a whole grid.
// Delete needs Ctrl. Handled keys are zeroed; unhandled keys return unchanged.
void TDBCtrlGrid::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  TDataSet* ds = FDataLink->DataSet();
  if (!ds || !FDataLink->Active()) return;
  Integer step = FOrientation == goVertical ? FColCount : FRowCount;
  switch (key) {
    case VK_UP: FDataLink->MoveBy(-step); break;
    case VK_DOWN: FDataLink->MoveBy(step); break;
    case VK_LEFT: FDataLink->MoveBy(-1); break;
    case VK_RIGHT: FDataLink->MoveBy(1); break;
    case VK_PRIOR: FDataLink->MoveBy(-FRowCount * FColCount); break;
    case VK_NEXT: FDataLink->MoveBy(FRowCount * FColCount); break;
    case VK_HOME: ds->First(); break;
    case VK_END: ds->Last(); break;
    case VK_INSERT:
      if (FAllowInsert && ds->CanModify()) ds->Insert();
      break;
    case VK_DELETE:
      if (!shift.Contains(ssCtrl) || !FAllowDelete || !ds->CanModify() || ds->IsEmpty()) return;
      ds->Delete();
      break;
    case VK_ESCAPE: ds->Cancel(); break;
    default: return;
  }
  key = 0;
}

// Answering WM_GETDLGCODE with DLGC_WANTARROWS makes the dialog manager send arrow keys to KeyDown
// instead of using them to move focus.
void TDBCtrlGrid::Dispatch(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE) {
    message.Result = LRESULT(DLGC_WANTARROWS);
    return;
  }
  TWinControl::Dispatch(message);
}

// Lets the streaming system create both classes by name.
void RegisterDBCtrlGridClasses() {
  RegisterClasses({TDBCtrlGrid::StaticClass(), TDBCtrlPanel::StaticClass()});
}

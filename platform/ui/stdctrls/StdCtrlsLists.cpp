// List boxes and combo boxes of StdCtrls: items and selection kept in the
// control, mirrored item by item into the native list.
#include <algorithm>

#include "platform/rtl/Unicode.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSet.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdCtrls.h"
#include "platform/ui/stdctrls/StdDescribe.h"

using namespace stddescribe;

// ---- Published members --------------------------------------------------------------------------
IMPLEMENT_CLASS(TItemStrings) {}

// TabStop is published by the list box base itself (it stands early in files).
IMPLEMENT_CLASS(TCustomListBox) { PubTabStop(b, true); }
IMPLEMENT_CLASS(TListBox) {
  Std(b, {"Align", "Anchors"});
  b.Prop<&TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete>("AutoComplete", TypeInfo_Boolean).Default(true);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  Std(b, {"BiDiMode"});
  b.Prop<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>("BorderStyle", TypeInfo_TBorderStyle).Default(bsSingle);
  PubColor(b, clWindow);
  b.Prop<&TCustomListBox::Columns, &TCustomListBox::SetColumns>("Columns", TypeInfo_Integer).Default(0);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode", "Enabled"});
  b.Prop<&TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect>("ExtendedSelect", TypeInfo_Boolean).Default(true);
  Std(b, {"Font"});
  Bevels(b, {"ImeMode", "ImeName"});
  b.Prop<&TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight>("IntegralHeight", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight", TypeInfo_Integer);
  b.Prop<&TCustomListBox::Items, &TCustomListBox::SetItems>("Items", ClassTypeInfo<TStrings>);
  b.Prop<&TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect>("MultiSelect", TypeInfo_Boolean).Default(false);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
  b.Prop<&TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth>("ScrollWidth", TypeInfo_Integer).Default(0);
  Std(b, {"ShowHint"});
  b.Prop<&TCustomListBox::Sorted, &TCustomListBox::SetSorted>("Sorted", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomListBox::Style, &TCustomListBox::SetStyle>("Style", TypeInfo_TListBoxStyle).Default(lbStandard);
  Std(b, {"TabOrder"});
  b.Prop<&TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth>("TabWidth", TypeInfo_Integer).Default(0);
  Std(b, {"Visible"});
  Events(b, {"OnClick", "OnContextPopup"});
  b.Prop<&TCustomListBox::OnData, &TCustomListBox::OnData>("OnData", TypeInfo_TLBGetDataEvent);
  b.Prop<&TCustomListBox::OnDataFind, &TCustomListBox::OnDataFind>("OnDataFind", TypeInfo_TLBFindDataEvent);
  b.Prop<&TCustomListBox::OnDataObject, &TCustomListBox::OnDataObject>("OnDataObject", TypeInfo_TLBGetDataObjectEvent);
  Events(b, {"OnDblClick", "OnDragDrop", "OnDragOver"});
  b.Prop<&TCustomListBox::OnDrawItem, &TCustomListBox::OnDrawItem>("OnDrawItem", TypeInfo_TDrawItemEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  b.Prop<&TCustomListBox::OnMeasureItem, &TCustomListBox::OnMeasureItem>("OnMeasureItem", TypeInfo_TMeasureItemEvent);
  Events(b, {"OnMouseDown", "OnMouseEnter", "OnMouseLeave", "OnMouseMove", "OnMouseUp", "OnStartDrag"});
}

// The combo box base publishes TabStop itself, as the list box base does.
IMPLEMENT_CLASS(TCustomComboBox) { PubTabStop(b, true); }
IMPLEMENT_CLASS(TComboBox) {
  b.Prop<&TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete>("AutoComplete", TypeInfo_Boolean).Default(true);
  b.Prop<&TCustomComboBox::AutoDropDown, &TCustomComboBox::SetAutoDropDown>("AutoDropDown", TypeInfo_Boolean).Default(false);
  b.Prop<&TCustomComboBox::AutoCloseUp, &TCustomComboBox::SetAutoCloseUp>("AutoCloseUp", TypeInfo_Boolean).Default(false);
  Bevels(b, {"BevelEdges", "BevelInner", "BevelKind", "BevelOuter"});
  b.Prop<&TCustomComboBox::Style, &TCustomComboBox::SetStyle>("Style", TypeInfo_TComboBoxStyle).Default(csDropDown);
  Std(b, {"Anchors", "BiDiMode"});
  b.Prop<&TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase>("CharCase", TypeInfo_TEditCharCase).Default(ecNormal);
  PubColor(b, clWindow);
  Std(b, {"Constraints"});
  PubCtl3D(b);
  Std(b, {"DragCursor", "DragKind", "DragMode"});
  b.Prop<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>("DropDownCount", TypeInfo_Integer).Default(8);
  Std(b, {"Enabled", "Font"});
  Bevels(b, {"ImeMode", "ImeName"});
  b.Prop<&TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight>("ItemHeight", TypeInfo_Integer);
  b.Prop<&TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex>("ItemIndex", TypeInfo_Integer).Default(-1);
  b.Prop<&TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  Std(b, {"ParentBiDiMode"});
  PubParentColor(b, false);
  Std(b, {"ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
  b.Prop<&TCustomComboBox::Sorted, &TCustomComboBox::SetSorted>("Sorted", TypeInfo_Boolean).Default(false);
  Std(b, {"TabOrder"});
  b.Prop<&TCustomComboBox::Text, &TCustomComboBox::SetTextProp>("Text", TypeInfo_TCaption);
  Std(b, {"Visible"});
  b.Prop<&TCustomComboBox::OnChange, &TCustomComboBox::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  Events(b, {"OnClick"});
  b.Prop<&TCustomComboBox::OnCloseUp, &TCustomComboBox::OnCloseUp>("OnCloseUp", TypeInfo_TNotifyEvent);
  Events(b, {"OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver"});
  b.Prop<&TCustomComboBox::OnDrawItem, &TCustomComboBox::OnDrawItem>("OnDrawItem", TypeInfo_TDrawItemEvent);
  b.Prop<&TCustomComboBox::OnDropDown, &TCustomComboBox::OnDropDown>("OnDropDown", TypeInfo_TNotifyEvent);
  Events(b, {"OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  b.Prop<&TCustomComboBox::OnMeasureItem, &TCustomComboBox::OnMeasureItem>("OnMeasureItem", TypeInfo_TMeasureItemEvent);
  Events(b, {"OnMouseEnter", "OnMouseLeave"});
  b.Prop<&TCustomComboBox::OnSelect, &TCustomComboBox::OnSelect>("OnSelect", TypeInfo_TNotifyEvent);
  Events(b, {"OnStartDrag"});
  // The items come last: reading them after the rest keeps the sorting and
  // the owner-draw measures of the style already read.
  b.Prop<&TCustomComboBox::Items, &TCustomComboBox::SetItems>("Items", ClassTypeInfo<TStrings>);
}

// ---- TItemStrings -------------------------------------------------------------------------------
void TItemStrings::Put(Integer index, const String& s) {
  // FReported stays set for the whole base call so that Changed, which the base call may fire,
  // does not turn this single edit into an ItemsReset; the precise ItemChanged report follows
  // instead.
  FReported = true;
  try {
    TStringList::Put(index, s);
  } catch (...) {
    FReported = false;
    throw;
  }
  FReported = false;
  // Item-by-item reports are sent only when no BeginUpdate block is open; inside a block, only a
  // later Changed with FReported clear and no open update reaches the listener, as ItemsReset.
  if (UpdateCount() == 0) FListener->ItemChanged(index, s);
}

void TItemStrings::InsertObject(Integer index, const String& s, TObject* object) {
  FReported = true;
  try {
    TStringList::InsertObject(index, s, object);
  } catch (...) {
    FReported = false;
    throw;
  }
  FReported = false;
  // The index passed is the one the caller asked for, which is the position the listener mirrors
  // the new item into.
  if (UpdateCount() == 0) FListener->ItemInserted(index, s);
}

void TItemStrings::Delete(Integer index) {
  FReported = true;
  try {
    TStringList::Delete(index);
  } catch (...) {
    FReported = false;
    throw;
  }
  FReported = false;
  // The listener gets only the index, so it must shift its own index and selection data itself.
  if (UpdateCount() == 0) FListener->ItemDeleted(index);
}

Integer TItemStrings::AddObject(const String& s, TObject* object) {
  // The count is taken first because the base call can return without adding anything (for
  // example, when a duplicate is refused), and then no insertion may be reported.
  Integer before = Count();
  FReported = true;
  Integer index;
  try {
    index = TStringList::AddObject(s, object);
  } catch (...) {
    FReported = false;
    throw;
  }
  FReported = false;
  // When sorting is on, the index returned by the base is the sorted position, not the end of the
  // list, so the listener inserts at that position. Example: adding "b" to "a","c" reports index
  // 1.
  if (UpdateCount() == 0 && Count() > before) FListener->ItemInserted(index, s);
  return index;
}

// Returns a snapshot of the texts in list order; the native list is filled from it whenever it is
// rebuilt as a whole.
std::vector<String> TItemStrings::ToVector() const {
  std::vector<String> v;
  v.reserve(static_cast<std::size_t>(Count()));
  for (Integer i = 0; i < Count(); ++i) v.push_back(Get(i));
  return v;
}

void TItemStrings::Changed() {
  // Any change not already reported item by item is passed on as a full reset, so the native list
  // can never keep a stale row.
  if (!FReported && UpdateCount() == 0) FListener->ItemsReset();
  TStringList::Changed();
}

// ---- TCustomListBox -----------------------------------------------------------------------------
TCustomListBox::TCustomListBox(TComponent* owner) : TWinControl(owner) {
  // These are the style flags a list box starts with; the combo box adds capture and fixed height
  // to its own.
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  // The item list is given this control as its listener, so every edit to Items calls back into
  // the ItemInserted, ItemDeleted, ItemChanged or ItemsReset of this class.
  FItems = std::make_unique<TItemStrings>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FTabStop = true;
  // Default size, 121 by 97 pixels.
  SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() {
  // Marking the control as destroying first makes the listener callbacks and the owner-draw
  // lambdas return early during teardown.
  Destroying();
  // The items go first: their changes must not reach a half-destroyed control.
  DestroyHandle();
  FItems.reset();
}

// Uses the native list class and adds a sunken client edge only for the single border style;
// changing BorderStyle therefore recreates the window.
void TCustomListBox::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdListBoxClass;
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWndFinished() {
  inherited::CreateWndFinished();
  // Every native notification caused by the setup below is ignored by Dispatch while FPushing is
  // set.
  FPushing = true;
  stdws::ListSetSelectionMode(FWindow, FMultiSelect, FExtendedSelect);
  // The column width is the client width split evenly. Example: ClientWidth 120 and 3 columns
  // gives 40; with 0 columns, 0 is passed.
  stdws::ListSetColumns(FWindow, FColumns, FColumns > 0 ? ClientWidth() / FColumns : 0);
  stdws::ListSetItemHeight(FWindow, FItemHeight);
  // Items are pushed before the owner-draw setup and the selection, because both of those refer to
  // rows that must already exist.
  stdws::ListSetItems(FWindow, FItems->ToVector());
  InstallOwnerDraw();
  PushSelection();
  // Restores the scroll position saved by DestroyWnd, so a recreated window shows the same rows.
  stdws::ListSetTopIndex(FWindow, FTopIndex);
  FPushing = false;
}

void TCustomListBox::DestroyWnd() {
  if (FWindow) {
    // Selection and top index are copied out of the native list before it goes, because only the
    // window holds changes the user made.
    ReadSelectionFromWindow();
    FTopIndex = stdws::ListTopIndex(FWindow);
  }
  inherited::DestroyWnd();
}

// Installs or removes the native draw callbacks to match the current style; it needs a window, and
// CreateWndFinished calls it again for each new window.
void TCustomListBox::InstallOwnerDraw() {
  if (!FWindow) return;
  if (!IsOwnerDraw()) {
    stdws::ListSetOwnerDraw(FWindow, nullptr, nullptr);
    return;
  }
  TOwnerDrawProc draw = [this](const TOwnerDrawRequest& r) {
    if (IsDestroying()) return;
    TOwnerDrawState state;
    if (r.Selected) state.Include(odSelected);
    if (r.Focused) state.Include(odFocused);
    if (r.Disabled) state.Include(odDisabled);
    // The canvas is tied to the native DC only for the length of one item draw and is detached
    // again even when DrawItem throws, so it never keeps a DC past the callback.
    FCanvas->SetHandle(r.DC);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetStyle(bsSolid);
    // Selected rows start with the highlight colours and other rows with the control colour, so a
    // handler that only draws text already looks right.
    FCanvas->Brush()->SetColor(r.Selected ? clHighlight : Color());
    if (r.Selected) FCanvas->Font()->SetColor(clHighlightText);
    try {
      DrawItem(r.Index, r.Rect, state);
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      throw;
    }
    FCanvas->SetHandle(nullptr);
  };
  TMeasureItemProc measure;
  // A per-item measure callback exists only for the variable owner-draw style; other styles pass
  // an empty one and use the fixed ItemHeight.
  if (FStyle == lbOwnerDrawVariable) {
    measure = [this](Integer index) {
      Integer h = FItemHeight;
      // A list going away asks nobody (its handlers may be gone already).
      if (IsDestroying()) return h;
      MeasureItem(index, h);
      return h;
    };
  }
  stdws::ListSetOwnerDraw(FWindow, draw, measure);
}

// With no handler, the cell is filled and the item text is drawn 2 pixels in from the left;
// indices outside the list get only the fill.
void TCustomListBox::DrawItem(Integer index, TRect rect, TOwnerDrawState state) {
  if (OnDrawItem.Assigned()) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  if (index >= 0 && index < Count()) FCanvas->TextOut(rect.Left + 2, rect.Top, FItems->Get(index));
}

// The height arrives preset to ItemHeight, so a handler that leaves it alone keeps the fixed
// height.
void TCustomListBox::MeasureItem(Integer index, Integer& height) { OnMeasureItem(this, index, height); }

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateWnd();
}

void TCustomListBox::SetColumns(Integer v) {
  if (FColumns == v) return;
  // Negative values are clamped to 0, which means no columns.
  FColumns = std::max(0, v);
  if (FWindow) stdws::ListSetColumns(FWindow, FColumns, FColumns > 0 ? ClientWidth() / FColumns : 0);
}

void TCustomListBox::SetExtendedSelect(bool v) {
  FExtendedSelect = v;
  if (FWindow) stdws::ListSetSelectionMode(FWindow, FMultiSelect, FExtendedSelect);
}

void TCustomListBox::SetItemHeight(Integer v) {
  // Negative heights are ignored, and the stored value stays as it was.
  if (v < 0) return;
  FItemHeight = v;
  if (FWindow) stdws::ListSetItemHeight(FWindow, v);
}

void TCustomListBox::SetMultiSelect(bool v) {
  if (FMultiSelect == v) return;
  FMultiSelect = v;
  if (!v) {
    // Leaving multi-select keeps only the row at FItemIndex marked. Example: flags {1,1,0} with
    // FItemIndex 1 become {0,1,0}.
    for (Integer i = 0; i < static_cast<Integer>(FSelected.size()); ++i) FSelected[i] = i == FItemIndex;
  }
  if (FWindow) {
    FPushing = true;
    stdws::ListSetSelectionMode(FWindow, FMultiSelect, FExtendedSelect);
    PushSelection();
    FPushing = false;
  }
}

void TCustomListBox::SetSorted(bool v) {
  if (FSorted == v) return;
  FSorted = v;
  // Sorting is handed to the item list, which reorders itself and reports the change back through
  // its listener.
  FItems->SetSorted(v);
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  // Owner-draw callbacks are swapped in place without recreating the window, and the repaint shows
  // the new style.
  InstallOwnerDraw();
  Invalidate();
}

// Fills a virtual list by asking OnData and OnDataObject for each row first, then replacing every
// item in one update block.
void TCustomListBox::SetCount(Integer count) {
  if (FStyle != lbVirtual && FStyle != lbVirtualOwnerDraw)
    throw EListError("Listbox (" + Name() + ") style must be virtual in order to set Count");
  // A negative count is treated as 0, which leaves the list empty.
  std::vector<String> texts(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<TObject*> objects(texts.size(), nullptr);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    OnData(this, static_cast<Integer>(i), texts[i]);
    OnDataObject(this, static_cast<Integer>(i), objects[i]);
  }
  // Inside the update block, Clear and the adds send no per-item reports to the listener.
  FItems->BeginUpdate();
  FItems->Clear();
  for (std::size_t i = 0; i < texts.size(); ++i) FItems->AddObject(texts[i], objects[i]);
  FItems->EndUpdate();
}

void TCustomListBox::RefreshData() {
  if (FStyle != lbVirtual && FStyle != lbVirtualOwnerDraw) return;
  // The index is saved first because rebuilding the items can reset FItemIndex to -1; it is
  // restored only if the row still exists.
  Integer index = FItemIndex;
  SetCount(Count());
  if (index < Count()) SetItemIndex(index);
}

void TCustomListBox::SyncSelectionSize() {
  // Grows or shrinks the flag array to the item count; kept flags stay, new ones are false. It
  // also drops an index that now points past the end.
  FSelected.resize(static_cast<std::size_t>(Count()), false);
  if (FItemIndex >= Count()) FItemIndex = -1;
}

void TCustomListBox::PushSelection() {
  if (!FWindow) return;
  // The previous FPushing value is restored instead of cleared, because callers such as
  // CreateWndFinished already hold the flag and must keep it.
  bool was = FPushing;
  FPushing = true;
  if (FMultiSelect) {
    for (Integer i = 0; i < Count(); ++i) stdws::ListSetSelected(FWindow, i, i < static_cast<Integer>(FSelected.size()) && FSelected[i]);
  }
  // In multi-select mode the flags are written both before and after the index, so the final
  // native selection matches FSelected whatever the index call changed.
  stdws::ListSetItemIndex(FWindow, FItemIndex);
  if (FMultiSelect) {
    for (Integer i = 0; i < Count(); ++i) stdws::ListSetSelected(FWindow, i, i < static_cast<Integer>(FSelected.size()) && FSelected[i]);
  }
  FPushing = was;
}

// Copies the native selection into FSelected; in single-select mode the first selected row also
// becomes FItemIndex, or -1 if none is selected.
void TCustomListBox::ReadSelectionFromWindow() {
  if (!FWindow) return;
  SyncSelectionSize();
  Integer first = -1;
  for (Integer i = 0; i < Count(); ++i) {
    FSelected[i] = stdws::ListGetSelected(FWindow, i);
    if (FSelected[i] && first < 0) first = i;
  }
  if (!FMultiSelect) FItemIndex = first;
}

void TCustomListBox::SetItemIndex(Integer v) {
  // Any out-of-range value, including one at or past Count, becomes -1, which means no selection.
  if (v < -1 || v >= Count()) v = -1;
  SyncSelectionSize();
  FItemIndex = v;
  // In single-select mode the index is the whole selection, so every other flag is cleared.
  if (!FMultiSelect) {
    std::fill(FSelected.begin(), FSelected.end(), false);
    if (v >= 0) FSelected[v] = true;
  }
  PushSelection();
}

bool TCustomListBox::Selected(Integer index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  // While a window exists, the native list is the authority, since the user may have changed the
  // selection since the last read.
  if (FWindow) return stdws::ListGetSelected(FWindow, index);
  return index < static_cast<Integer>(FSelected.size()) && FSelected[index];
}

void TCustomListBox::SetSelected(Integer index, bool v) {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  SyncSelectionSize();
  if (!FMultiSelect) {
    if (v) {
      SetItemIndex(index);
    } else if (FItemIndex == index) {
      SetItemIndex(-1);
    }
    return;
  }
  FSelected[index] = v;
  if (FWindow) {
    FPushing = true;
    stdws::ListSetSelected(FWindow, index, v);
    FPushing = false;
  }
}

Integer TCustomListBox::SelCount() const {
  // -1 signals single-select mode, where only ItemIndex describes the selection.
  if (!FMultiSelect) return -1;
  Integer n = 0;
  for (Integer i = 0; i < Count(); ++i)
    if (Selected(i)) ++n;
  return n;
}

// Does nothing in single-select mode; there a selection goes through ItemIndex instead.
void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  for (Integer i = 0; i < Count(); ++i) SetSelected(i, true);
}

void TCustomListBox::ClearSelection() {
  if (!FMultiSelect) {
    SetItemIndex(-1);
    return;
  }
  for (Integer i = 0; i < Count(); ++i) SetSelected(i, false);
}

void TCustomListBox::DeleteSelected() {
  if (!FMultiSelect) {
    if (FItemIndex >= 0) FItems->Delete(FItemIndex);
    return;
  }
  // Deletion runs from the end so the indices still to be checked do not shift. Example: with rows
  // 1 and 3 selected, 3 is deleted before 1.
  for (Integer i = Count() - 1; i >= 0; --i)
    if (Selected(i)) FItems->Delete(i);
}

// Without a window, the value saved by DestroyWnd or set by SetTopIndex is returned.
Integer TCustomListBox::TopIndex() const { return FWindow ? stdws::ListTopIndex(FWindow) : FTopIndex; }

void TCustomListBox::SetTopIndex(Integer v) {
  FTopIndex = std::max(0, v);
  if (FWindow) stdws::ListSetTopIndex(FWindow, FTopIndex);
}

TRect TCustomListBox::ItemRect(Integer index) const {
  if (FWindow) return stdws::ListItemRect(FWindow, index);
  // Without a window: rows of ItemHeight from the top index.
  Integer top = (index - FTopIndex) * FItemHeight;
  return Rect(0, top, ClientWidth(), top + FItemHeight);
}

Integer TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  Integer i;
  if (FWindow) {
    i = stdws::ListItemAtPos(FWindow, pos);
  } else {
    // Without a window the row is computed from the fixed height. Example: Y 30, height 13 and top
    // index 2 give row 4; a height of 0 or a negative Y gives -1.
    i = FItemHeight > 0 && pos.Y >= 0 ? FTopIndex + pos.Y / FItemHeight : -1;
    if (i >= Count()) i = -1;
  }
  // When existing is false, a point over no item yields Count, the position after the last row.
  if (i < 0 && !existing) return Count();
  return i;
}

void TCustomListBox::ItemInserted(Integer index, const String& s) {
  if (IsDestroying()) return;
  // The insert position is clamped to the flag array size, so a short array cannot be indexed past
  // its end; the new row starts unselected.
  FSelected.insert(FSelected.begin() + std::min<std::size_t>(index, FSelected.size()), false);
  // The current index moves down with its row when the insertion happens at or before it. Example:
  // index 2 becomes 3 after an insert at 1.
  if (FItemIndex >= index) ++FItemIndex;
  if (FWindow) {
    FPushing = true;
    stdws::ListInsert(FWindow, index, s);
    FPushing = false;
  }
}

void TCustomListBox::ItemDeleted(Integer index) {
  if (IsDestroying()) return;
  if (index < static_cast<Integer>(FSelected.size())) FSelected.erase(FSelected.begin() + index);
  // Deleting the current row clears the index, and deleting a row above it moves it up by one.
  if (FItemIndex == index)
    FItemIndex = -1;
  else if (FItemIndex > index)
    --FItemIndex;
  if (FWindow) {
    FPushing = true;
    stdws::ListDelete(FWindow, index);
    FPushing = false;
  }
}

void TCustomListBox::ItemChanged(Integer index, const String& s) {
  if (IsDestroying()) return;
  if (FWindow) {
    FPushing = true;
    stdws::ListPut(FWindow, index, s);
    // The selection is pushed again after the text is replaced, in case replacing the native row
    // dropped its selection.
    PushSelection();
    FPushing = false;
  }
}

void TCustomListBox::ItemsReset() {
  if (IsDestroying()) return;
  // After a full reset no row is selected and there is no current index.
  FSelected.assign(static_cast<std::size_t>(Count()), false);
  FItemIndex = -1;
  if (FWindow) {
    FPushing = true;
    stdws::ListSetItems(FWindow, FItems->ToVector());
    PushSelection();
    FPushing = false;
  }
}

void TCustomListBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      // Notifications caused by this control's own pushes to the native list are ignored, so they
      // do not reach Click.
      if (FPushing) return;
      if (NotifyCode(m) == LBN_SELCHANGE) {
        if (FWindow) {
          ReadSelectionFromWindow();
          // In multi-select mode the current index is taken from LParam rather than from the first
          // selected row.
          if (FMultiSelect) FItemIndex = static_cast<Integer>(m.LParam);
        }
        Click();
      } else if (NotifyCode(m) == LBN_DBLCLK) {
        DblClick();
      }
      return;
    case WM_GETDLGCODE:
      // Asks the dialog manager to deliver arrow keys and characters to the list instead of using
      // them for navigation.
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    default: inherited::Dispatch(m);
  }
}

// ---- TCustomComboBox ----------------------------------------------------------------------------
TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csFixedHeight, csOpaque};
  FItems = std::make_unique<TItemStrings>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FTabStop = true;
  // Default size, 145 by 21 pixels.
  SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
  Destroying();
  DestroyHandle();
  FItems.reset();
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdComboBoxClass;
}

// Rebuilds the whole native list from the items and restores the index; when there is an edit
// field and no item is selected, the saved free text is put back.
void TCustomComboBox::PushItems() {
  if (!FWindow) return;
  bool was = FPushing;
  FPushing = true;
  stdws::ComboSetItems(FWindow, FItems->ToVector());
  stdws::ComboSetItemIndex(FWindow, FItemIndex);
  if (HasEdit() && FItemIndex < 0) ws::SetText(FWindow, FText);
  FPushing = was;
}

void TCustomComboBox::CreateWndFinished() {
  inherited::CreateWndFinished();
  FPushing = true;
  // The style, drop-down count and item height are set before any items, because owner-draw setup
  // and item rows rely on them.
  stdws::ComboSetStyle(FWindow, FStyle, FDropDownCount, FItemHeight);
  if (IsOwnerDraw()) {
    TOwnerDrawProc draw = [this](const TOwnerDrawRequest& r) {
      if (IsDestroying()) return;
      TOwnerDrawState state;
      if (r.Selected) state.Include(odSelected);
      if (r.Focused) state.Include(odFocused);
      if (r.ComboEdit) state.Include(odComboBoxEdit);
      FCanvas->SetHandle(r.DC);
      FCanvas->Font()->Assign(Font());
      FCanvas->Brush()->SetStyle(bsSolid);
      FCanvas->Brush()->SetColor(r.Selected ? clHighlight : Color());
      if (r.Selected) FCanvas->Font()->SetColor(clHighlightText);
      try {
        DrawItem(r.Index, r.Rect, state);
      } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
      }
      FCanvas->SetHandle(nullptr);
    };
    TMeasureItemProc measure;
    // As in the list box, per-item measuring exists only for the variable owner-draw style.
    if (FStyle == csOwnerDrawVariable) {
      measure = [this](Integer index) {
        Integer h = FItemHeight;
        if (IsDestroying()) return h;
        MeasureItem(index, h);
        return h;
      };
    }
    stdws::ComboSetOwnerDraw(FWindow, draw, FItemHeight, measure);
  }
  PushItems();
  FPushing = false;
}

void TCustomComboBox::DestroyWnd() {
  if (FWindow) {
    // Index and edit text are saved before the window goes, so PushItems can restore them in the
    // next window.
    FItemIndex = stdws::ComboGetItemIndex(FWindow);
    String t;
    if (HasEdit() && ws::GetText(FWindow, t)) FText = t;
  }
  inherited::DestroyWnd();
}

void TCustomComboBox::SetCharCase(TEditCharCase v) { FCharCase = v; }

void TCustomComboBox::SetDropDownCount(Integer v) {
  FDropDownCount = v;
  // Count and height are passed together with the style, so each of these setters resends all
  // three values.
  if (FWindow) stdws::ComboSetStyle(FWindow, FStyle, FDropDownCount, FItemHeight);
}

void TCustomComboBox::SetItemHeight(Integer v) {
  if (v < 0) return;
  FItemHeight = v;
  if (FWindow) stdws::ComboSetStyle(FWindow, FStyle, FDropDownCount, FItemHeight);
}

void TCustomComboBox::SetSorted(bool v) {
  if (FSorted == v) return;
  FSorted = v;
  FItems->SetSorted(v);
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  // A new combo style needs a new native window; CreateWndFinished then applies it together with
  // the items.
  RecreateWnd();
}

void TCustomComboBox::SetItemIndex(Integer v) {
  // While reading, the items come after the index: keep it as it is.
  if (!IsLoading() && (v < -1 || v >= Count())) v = -1;
  // With a window, the value is pushed even when it is unchanged, so the native selection is
  // brought back in line.
  if (FItemIndex == v && !FWindow) return;
  FItemIndex = v;
  // Choosing an item also makes its text the saved text, which is what GetTextInternal returns
  // without an edit field.
  if (!IsLoading() && v >= 0) FText = FItems->Get(v);
  if (FWindow) {
    FPushing = true;
    stdws::ComboSetItemIndex(FWindow, v);
    FPushing = false;
  }
}

TCaption TCustomComboBox::GetTextInternal() const {
  // Without an edit field, the text is the selected item, read from the window when one exists, or
  // else the saved text.
  if (!HasEdit()) {
    Integer i = FWindow ? stdws::ComboGetItemIndex(FWindow) : FItemIndex;
    if (i >= 0 && i < FItems->Count()) return FItems->Get(i);
    return FText;
  }
  return inherited::GetTextInternal();
}

void TCustomComboBox::SetTextInternal(const TCaption& v) {
  if (!HasEdit()) {
    FText = v;
    if (!IsLoading()) {
      // Setting text without an edit field also selects the first item equal to it, if one exists;
      // while loading this is left for later.
      Integer i = FItems->IndexOf(v);
      if (i >= 0) SetItemIndex(i);
    }
    Invalidate();
    return;
  }
  inherited::SetTextInternal(v);
}

bool TCustomComboBox::DroppedDown() const { return FWindow && stdws::ComboDroppedDown(FWindow); }

void TCustomComboBox::SetDroppedDown(bool v) {
  // Opening the list creates the window if needed; closing without a window does nothing.
  if (v) HandleNeeded();
  if (FWindow) stdws::ComboSetDroppedDown(FWindow, v);
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  // Clearing the items alone leaves the text in place, so it is emptied as well.
  SetText("");
}

void TCustomComboBox::SelectAll() {
  // The selection end is counted in UTF-16 code units of the text, not in bytes of the stored
  // string.
  if (FWindow && HasEdit()) stdws::EditSetSel(FWindow, 0, static_cast<Integer>(UTF8ToUTF16(GetText()).size()));
}

void TCustomComboBox::Change() { OnChange(this); }
// With no OnSelect handler, a selection is reported as OnChange instead.
void TCustomComboBox::Select() {
  if (OnSelect.Assigned())
    OnSelect(this);
  else
    Change();
}
void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::DrawItem(Integer index, TRect rect, TOwnerDrawState state) {
  if (OnDrawItem.Assigned()) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  if (index >= 0 && index < Count()) FCanvas->TextOut(rect.Left + 2, rect.Top, FItems->Get(index));
}

void TCustomComboBox::MeasureItem(Integer index, Integer& height) { OnMeasureItem(this, index, height); }

void TCustomComboBox::ItemInserted(Integer index, const String& s) {
  if (IsDestroying()) return;
  // While loading, FItemIndex already refers to the finished list, so it is not shifted as items
  // arrive.
  if (!IsLoading() && FItemIndex >= index) ++FItemIndex;
  if (FWindow) {
    FPushing = true;
    stdws::ComboInsert(FWindow, index, s);
    // The native index is pushed after each insertion so the visible selection stays on the same
    // item.
    stdws::ComboSetItemIndex(FWindow, FItemIndex);
    FPushing = false;
  }
}

void TCustomComboBox::ItemDeleted(Integer index) {
  if (IsDestroying()) return;
  // Deleting the current item clears the index, and deleting one above it moves the index up by
  // one; the native list then gets the new value.
  if (FItemIndex == index)
    FItemIndex = -1;
  else if (FItemIndex > index)
    --FItemIndex;
  if (FWindow) {
    FPushing = true;
    stdws::ComboDelete(FWindow, index);
    stdws::ComboSetItemIndex(FWindow, FItemIndex);
    FPushing = false;
  }
}

void TCustomComboBox::ItemChanged(Integer index, const String& s) {
  if (IsDestroying()) return;
  if (FWindow) {
    FPushing = true;
    stdws::ComboPut(FWindow, index, s);
    FPushing = false;
  }
}

void TCustomComboBox::ItemsReset() {
  if (IsDestroying()) return;
  // While loading, the index read earlier is kept so PushItems can apply it to the freshly loaded
  // items.
  if (!IsLoading()) FItemIndex = -1;
  PushItems();
}

void TCustomComboBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND:
      if (FPushing) return;
      switch (NotifyCode(m)) {
        case CBN_SELCHANGE:
          FItemIndex = FWindow ? stdws::ComboGetItemIndex(FWindow) : FItemIndex;
          // The saved text follows the item the user picked.
          if (FItemIndex >= 0) FText = FItems->Get(FItemIndex);
          Click();
          Select();
          break;
        case CBN_EDITCHANGE:
          if (FWindow) {
            String t;
            if (ws::GetText(FWindow, t)) FText = t;
          }
          // After typing, the index is taken from the window only if the text equals an item;
          // otherwise it becomes -1.
          FItemIndex = FItems->IndexOf(FText) >= 0 && FWindow ? stdws::ComboGetItemIndex(FWindow) : -1;
          Change();
          break;
        case CBN_DROPDOWN: DropDown(); break;
        case CBN_CLOSEUP: CloseUp(); break;
        case CBN_DBLCLK: DblClick(); break;
        default: break;
      }
      return;
    case CB_GETITEMHEIGHT: {
      // WParam: the item, or -1 for the selection field.
      Integer index = static_cast<Integer>(m.WParam);
      // The native height is used when it is known; otherwise the fallback is ItemHeight, asked of
      // MeasureItem for real items in the variable owner-draw style.
      Integer h = FWindow && index >= 0 ? stdws::ComboItemHeight(FWindow, index) : -1;
      if (h < 0) {
        h = FItemHeight;
        if (FStyle == csOwnerDrawVariable && index >= 0) MeasureItem(index, h);
      }
      m.Result = h;
      return;
    }
    case WM_GETDLGCODE:
      m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    default: inherited::Dispatch(m);
  }
}

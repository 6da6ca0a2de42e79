/*
 * Binds a standard check box, memo, list box and combo box, plus a self-painted radio group, each
 * to one dataset field through a TFieldDataLink. The four native controls derive from
 * TDBNativeControl, which owns the link. They pick a window class in CreateParams, show settings
 * and the field's value in CreateWndFinished and DataChange, and copy user changes back to the
 * field. FSetting is raised while code writes to a window, so Dispatch ignores the notifications
 * that this writing causes. A user edit first needs edit mode; when that is refused, the field's
 * value is shown again.
 */
#include "platform/db/ui/DBCtrlsStd.h"

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/ui/DBCtrlsCommon.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/WinApi.h"
#include "platform/ui/stdctrls/StdWidgets.h"

using namespace dbctrls;

// The standard controls' type records, shared so that the inspector sees
// the same types on the data-aware controls.
PTypeInfo TypeInfo_TLeftRight();
PTypeInfo TypeInfo_TScrollStyle();
PTypeInfo TypeInfo_TListBoxStyle();
PTypeInfo TypeInfo_TComboBoxStyle();

namespace stdws {
// Registers the standard controls' native window classes (idempotent).
void EnsureNativeClasses();
}  // namespace stdws

namespace {

// Publishes the DataField and DataSource pair of TDBNativeControl. The radio group does not derive
// from it, so it publishes its own pair.
template <class T>
void PubDataLink(TClassBuilder<T>& b) {
  b.template Prop<&TDBNativeControl::DataField, &TDBNativeControl::SetDataField>("DataField", TypeInfo_String);
  b.template Prop<&TDBNativeControl::DataSource, &TDBNativeControl::SetDataSource>("DataSource",
                                                                                  ClassTypeInfo<TDataSource>);
}
template <class T>
void PubReadOnly(TClassBuilder<T>& b) {
  // ReadOnly defaults to false on every control that uses this helper.
  b.template Prop<&TDBNativeControl::ReadOnly, &TDBNativeControl::SetReadOnly>("ReadOnly", TypeInfo_Boolean)
      .Default(false);
}
template <class T>
void PubChange(TClassBuilder<T>& b) {
  b.template Prop<&TDBNativeControl::OnChange, &TDBNativeControl::OnChange>("OnChange", TypeInfo_TNotifyEvent);
}

// One of a ';'-separated list of texts equals text (without regard to case).
bool InList(const String& list, const String& text) {
  // The loop runs while start <= size, so the segment after a trailing ';' is compared too.
  // Example: for the list "Yes;Y" and the text "y", "Yes" fails, start becomes 4, no ';' is found
  // so end is 5, and "Y" matches. An empty list compares a single empty segment.
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == String::npos) end = list.size();
    if (AnsiSameText(list.substr(start, end - start), text)) return true;
    start = end + 1;
  }
  return false;
}

// Without a ';', find returns npos and the whole list is returned. "Yes;Y" gives "Yes".
String FirstOf(const String& list) { return list.substr(0, list.find(';')); }

// Copies the strings into a vector for the stdws list and combo setters.
std::vector<String> Lines(const TStrings* s) {
  std::vector<String> v;
  for (Integer i = 0; i < s->Count(); ++i) v.push_back(s->Strings(i));
  return v;
}

}  // namespace

// ---- TDBNativeControl -----------------------------------------------------------------

IMPLEMENT_CLASS(TDBNativeControl) {}

TDBNativeControl::TDBNativeControl(TComponent* owner)
    : TWinControl(owner), FDataLink(std::make_unique<TFieldDataLink>()) {
  // The link is owned here and reports back to this control for data, update, editing and active
  // changes. The bound methods hold this pointer.
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBNativeControl::DataChangeEvent>(this));
  FDataLink->OnUpdateData.SetMethod(MakeMethod<&TDBNativeControl::UpdateDataEvent>(this));
  FDataLink->OnEditingChange.SetMethod(MakeMethod<&TDBNativeControl::EditingChangeEvent>(this));
  FDataLink->OnActiveChange.SetMethod(MakeMethod<&TDBNativeControl::ActiveChangeEvent>(this));
  // Data-aware controls take focus by Tab and default to the window colour rather than the
  // parent's.
  FTabStop = true;
  FColor = clWindow;
  FParentColor = false;
}

TDBNativeControl::~TDBNativeControl() {
  Destroying();
  // The data source is cleared before the unique_ptr frees the link, so the link is left attached
  // to no source.
  FDataLink->SetDataSource(nullptr);
}

void TDBNativeControl::SetDataSource(TDataSource* value) {
  // Setting the same source does nothing. Otherwise the free notification moves from the old
  // source to the new one, so Notification can clear the link if the source is destroyed first.
  if (value == FDataLink->DataSource()) return;
  if (FDataLink->DataSource()) RemoveFreeNotification(FDataLink->DataSource());
  FDataLink->SetDataSource(value);
  if (value) FreeNotification(value);
}

void TDBNativeControl::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == FDataLink->DataSource()) FDataLink->SetDataSource(nullptr);
}

void TDBNativeControl::SetReadOnly(bool value) {
  FReadOnly = value;
  FDataLink->SetReadOnly(value);
  // EditingChange lets subclasses reapply their read-only state; TDBMemo does this through
  // ApplyOptions.
  EditingChange();
}

bool TDBNativeControl::BeginUserChange() {
  // FUserChange is true only while Edit() runs. The memo and combo box DataChange overrides check
  // it, so they do not overwrite what the user just typed if Edit() triggers a data change.
  FUserChange = true;
  bool editing = false;
  try {
    editing = FDataLink->Edit();
  } catch (...) {
    // The flag is cleared before the exception leaves, so a failed Edit() does not leave later
    // data changes suppressed.
    FUserChange = false;
    throw;
  }
  FUserChange = false;
  // The field is marked modified only when edit mode was reached. When this returns false, callers
  // reload the field's value, discarding the user's change.
  if (editing) FDataLink->SetModified();
  return editing;
}

void TDBNativeControl::DoExit() {
  try {
    // If writing the value fails, focus returns to this control and the exception propagates. In
    // that case TWinControl::DoExit is not reached.
    FDataLink->UpdateRecord();
  } catch (...) {
    if (CanFocus()) SetFocus();
    throw;
  }
  TWinControl::DoExit();
}

// ---- TDBCheckBox ----------------------------------------------------------------------

IMPLEMENT_CLASS(TDBCheckBox) {
  // Alignment defaults to taRightJustify. Only taLeftJustify puts the text on the left, as
  // SetAlignment and CreateWndFinished show.
  b.Prop<&TDBCheckBox::FAlignment, &TDBCheckBox::SetAlignment>("Alignment", TypeInfo_TLeftRight)
      .Default(taRightJustify);
  b.Prop<&TDBCheckBox::FAllowGrayed, &TDBCheckBox::SetAllowGrayed>("AllowGrayed", TypeInfo_Boolean).Default(false);
  PubAnchors(b);
  PubBiDiMode(b);
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  PubParentBiDiMode(b);
  PubParentColor(b, true);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  PubReadOnly(b);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  b.Prop<&TDBCheckBox::FValueChecked, &TDBCheckBox::SetValueChecked>("ValueChecked", TypeInfo_String)
      .StoredBy<&TDBCheckBox::IsValueCheckedStored>();
  b.Prop<&TDBCheckBox::FValueUnchecked, &TDBCheckBox::SetValueUnchecked>("ValueUnchecked", TypeInfo_String)
      .StoredBy<&TDBCheckBox::IsValueUncheckedStored>();
  PubVisible(b);
  b.Prop<&TDBCheckBox::FWordWrap, &TDBCheckBox::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  PubClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}

TDBCheckBox::TDBCheckBox(TComponent* owner) : TDBNativeControl(owner) {
  FWidth = 97;
  FHeight = 17;
  // The check box follows the parent's colour, unlike the base class default.
  FParentColor = true;
}

void TDBCheckBox::CreateParams(TCreateParams& params) {
  TDBNativeControl::CreateParams(params);
  // The standard window classes are registered before one of them is named, so creating the window
  // finds the class.
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdCheckBoxClass;
}

void TDBCheckBox::CreateWndFinished() {
  TDBNativeControl::CreateWndFinished();
  // Settings made before the window existed were only stored in fields. They are applied here, and
  // the state is pushed last.
  stdws::ButtonSetLeftText(FWindow, FAlignment == taLeftJustify);
  stdws::ButtonSetWordWrap(FWindow, FWordWrap);
  PushState();
}

void TDBCheckBox::PushState() {
  // Without a window, FState is only kept until CreateWndFinished pushes it. FSetting makes
  // Dispatch ignore any BN_CLICKED this call raises.
  if (!FWindow) return;
  FSetting = true;
  stdws::ButtonSetState(FWindow, FState, true);
  FSetting = false;
}

void TDBCheckBox::SetAlignment(TAlignment value) {
  FAlignment = value;
  if (FWindow) stdws::ButtonSetLeftText(FWindow, value == taLeftJustify);
}

void TDBCheckBox::SetValueChecked(const String& value) {
  FValueChecked = value;
  // The state is re-evaluated so that a changed list takes effect at once.
  DataChange();
}

void TDBCheckBox::SetValueUnchecked(const String& value) {
  FValueUnchecked = value;
  DataChange();
}

void TDBCheckBox::DataChange() {
  // FState is 1 for checked, 0 for unchecked, and 2 when there is no field, the value is null, or
  // the text is in neither list. Boolean fields use their value. Other fields compare their text
  // case-insensitively against ValueChecked first, so "Yes;Y" and the text "y" give 1.
  TField* f = Field();
  if (!f || f->IsNull()) FState = 2;
  else if (f->DataType() == ftBoolean) FState = f->AsBoolean() ? 1 : 0;
  else if (InList(FValueChecked, f->Text())) FState = 1;
  else if (InList(FValueUnchecked, f->Text())) FState = 0;
  else FState = 2;
  PushState();
}

void TDBCheckBox::Toggle() {
  TField* f = Field();
  // With no field, or when edit mode is refused, the native button is reset to FState, which
  // undoes the click.
  if (!f || !DataLink()->Edit()) {
    PushState();
    return;
  }
  // Any state other than checked becomes checked, so a grayed box turns checked.
  bool check = FState != 1;
  if (f->DataType() == ftBoolean) f->SetAsBoolean(check);
  else f->SetText(check ? FirstOf(FValueChecked) : FirstOf(FValueUnchecked));
  FState = check ? 1 : 0;
  PushState();
  Click();
}

void TDBCheckBox::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // Every CN_COMMAND stops here. Clicks caused by PushState are ignored through FSetting.
    if (NotifyCode(message) == BN_CLICKED && !FSetting) Toggle();
    return;
  }
  TDBNativeControl::Dispatch(message);
}

// ---- TDBMemo ---------------------------------------------------------------------------

namespace {
template <class T>
void DescribeMemo(TClassBuilder<T>& b) {
  PubAlign(b);
  b.template Prop<&TDBMemo::Alignment, &TDBMemo::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  PubAnchors(b);
  b.template Prop<&TDBMemo::AutoDisplay, &TDBMemo::SetAutoDisplay>("AutoDisplay", TypeInfo_Boolean).Default(true);
  PubBiDiMode(b);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  b.template Prop<&TDBMemo::MaxLength, &TDBMemo::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  PubReadOnly(b);
  b.template Prop<&TDBMemo::ScrollBars, &TDBMemo::SetScrollBars>("ScrollBars", TypeInfo_TScrollStyle).Default(0);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  PubVisible(b);
  b.template Prop<&TDBMemo::WantReturns, &TDBMemo::SetWantReturns>("WantReturns", TypeInfo_Boolean).Default(true);
  b.template Prop<&TDBMemo::WantTabs, &TDBMemo::SetWantTabs>("WantTabs", TypeInfo_Boolean).Default(false);
  b.template Prop<&TDBMemo::WordWrap, &TDBMemo::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(true);
  PubChange(b);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}
}  // namespace

IMPLEMENT_CLASS(TDBMemo) { DescribeMemo(b); }
IMPLEMENT_CLASS(TDBRichEdit) { DescribeMemo(b); }

TDBMemo::TDBMemo(TComponent* owner) : TDBNativeControl(owner) {
  FWidth = 185;
  FHeight = 89;
}

void TDBMemo::CreateParams(TCreateParams& params) {
  TDBNativeControl::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdMemoClass;
  // Adds a sunken client edge around the memo window.
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBMemo::CreateWndFinished() {
  TDBNativeControl::CreateWndFinished();
  // Options are pushed before the field's text is loaded into the new window.
  ApplyOptions();
  LoadMemo();
}

void TDBMemo::ApplyOptions() {
  // This is called from every setter and from EditingChange. It does nothing before the window
  // exists, because CreateWndFinished calls it once the window is created.
  if (!FWindow) return;
  stdws::MemoSetOptions(FWindow, FWordWrap, FScrollBars, FWantTabs);
  stdws::TEditOptions options;
  TField* f = Field();
  // The window is read-only when the control is, or when the bound field cannot be modified.
  options.ReadOnly = ReadOnly() || (f && !f->CanModify());
  options.MaxLength = FMaxLength;
  options.Alignment = FAlignment;
  stdws::EditSetOptions(FWindow, options);
}

void TDBMemo::SetMaxLength(Integer value) {
  FMaxLength = value;
  ApplyOptions();
}

void TDBMemo::SetScrollBars(Integer value) {
  FScrollBars = value;
  ApplyOptions();
}

void TDBMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  ApplyOptions();
}

void TDBMemo::SetWantTabs(bool value) {
  FWantTabs = value;
  ApplyOptions();
}

void TDBMemo::SetAlignment(TAlignment value) {
  FAlignment = value;
  ApplyOptions();
}

void TDBMemo::LoadMemo() {
  TField* f = Field();
  // Blob fields are read with AsString and other fields with their display Text. With no field,
  // design time shows the component's name and run time shows nothing.
  String text = f ? (f->IsBlob() ? f->AsString() : f->Text()) : (IsDesigning() ? Name() : String());
  // FSetting hides the EN_CHANGE caused by SetText from Dispatch. The flag is also cleared if
  // SetText throws.
  FSetting = true;
  try {
    SetText(text);
  } catch (...) {
    FSetting = false;
    throw;
  }
  FSetting = false;
}

void TDBMemo::DataChange() {
  // With AutoDisplay off, record changes do not reload the text. While BeginUserChange is running,
  // the user's typing is kept.
  if (FAutoDisplay && !FUserChange) LoadMemo();
}

void TDBMemo::EditingChange() { ApplyOptions(); }

void TDBMemo::UpdateData() {
  if (TField* f = Field()) {
    // The text is written back the same way LoadMemo read it: blobs as strings, other fields as
    // text.
    if (f->IsBlob()) f->SetAsString(GetText());
    else f->SetText(GetText());
  }
}

void TDBMemo::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // This handles only changes that arrive with a nonzero LParam and outside FSetting, so
    // LoadMemo's own SetText is skipped. If edit mode is refused, the field's text is reloaded and
    // the keystroke is discarded. OnChange fires either way, even with no field bound.
    if (NotifyCode(message) == EN_CHANGE && message.LParam && !FSetting) {
      if (Field() && !BeginUserChange()) LoadMemo();
      OnChange(this);
    }
    return;
  }
  if (message.Msg == WM_GETDLGCODE) {
    // Characters and arrow keys always go to the memo. Return is kept only with WantReturns, and
    // Tab only with WantTabs.
    LRESULT code = LRESULT(DLGC_WANTCHARS) | LRESULT(DLGC_WANTARROWS);
    if (FWantReturns) code |= LRESULT(DLGC_WANTALLKEYS);
    if (FWantTabs) code |= LRESULT(DLGC_WANTTAB);
    message.Result = code;
    return;
  }
  TDBNativeControl::Dispatch(message);
}

// ---- TDBListBox --------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBListBox) {
  PubAlign(b);
  PubAnchors(b);
  PubBiDiMode(b);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  b.Prop<&TDBListBox::FItemHeight, &TDBListBox::SetItemHeight>("ItemHeight", TypeInfo_Integer).Default(16);
  b.Prop<&TDBListBox::Items, &TDBListBox::SetItems>("Items", ClassTypeInfo<TStrings>);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  PubReadOnly(b);
  PubShowHint(b);
  b.Prop<&TDBListBox::FStyle, &TDBListBox::SetStyle>("Style", TypeInfo_TListBoxStyle).Default(0);
  PubTabOrder(b);
  PubTabStop(b, true);
  PubVisible(b);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}

TDBListBox::TDBListBox(TComponent* owner) : TDBNativeControl(owner), FItems(std::make_unique<TStringList>()) {
  // The control owns its item list. The list's change event refreshes the window and recomputes
  // the selection.
  FItems->OnChange.SetMethod(MakeMethod<&TDBListBox::ItemsChanged>(this));
  FWidth = 121;
  FHeight = 97;
}

// The handler is cleared first, so nothing from the list calls ItemsChanged while the control is
// being destroyed.
TDBListBox::~TDBListBox() { FItems->OnChange.Clear(); }

TStrings* TDBListBox::Items() const { return FItems.get(); }
// Copies the given strings; the control keeps its own list.
void TDBListBox::SetItems(TStrings* value) { FItems->Assign(value); }

void TDBListBox::SetItemHeight(Integer value) {
  FItemHeight = value;
  if (FWindow) stdws::ListSetItemHeight(FWindow, value);
}

void TDBListBox::CreateParams(TCreateParams& params) {
  TDBNativeControl::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdListBoxClass;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBListBox::CreateWndFinished() {
  TDBNativeControl::CreateWndFinished();
  // Height, items and selection are pushed under FSetting, so any LBN_SELCHANGE they raise is
  // ignored.
  FSetting = true;
  stdws::ListSetItemHeight(FWindow, FItemHeight);
  stdws::ListSetItems(FWindow, Lines(FItems.get()));
  stdws::ListSetItemIndex(FWindow, FItemIndex);
  FSetting = false;
}

void TDBListBox::ItemsChanged(TObject*) {
  if (FWindow) {
    FSetting = true;
    stdws::ListSetItems(FWindow, Lines(FItems.get()));
    FSetting = false;
  }
  // The field's text may now match a different item, so the selection is recomputed.
  DataChange();
}

void TDBListBox::DataChange() {
  TField* f = Field();
  // The selection is the position of the field's text in Items. It is -1 when the text is absent
  // or no field is bound. For example, Items "A","B" with text "B" give 1.
  FItemIndex = f ? FItems->IndexOf(f->Text()) : -1;
  if (FWindow) {
    FSetting = true;
    stdws::ListSetItemIndex(FWindow, FItemIndex);
    FSetting = false;
  }
}

void TDBListBox::UpdateData() {
  TField* f = Field();
  // Only a valid selection is written; at -1 the field is left unchanged.
  if (f && FItemIndex >= 0 && FItemIndex < FItems->Count()) f->SetText(FItems->Strings(FItemIndex));
}

void TDBListBox::SelectItem(Integer index) {
  // Out-of-range indexes and an unbound control are ignored. If Edit() fails, DataChange restores
  // the selection from the field.
  if (index < 0 || index >= FItems->Count() || !Field()) return;
  if (!DataLink()->Edit()) {
    DataChange();
    return;
  }
  FItemIndex = index;
  // The choice is marked modified and the record updated at once, rather than waiting for DoExit.
  // DataChange then shows what the field actually holds.
  DataLink()->SetModified();
  DataLink()->UpdateRecord();
  DataChange();
  Click();
}

void TDBListBox::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // The new index is taken from LParam. An index equal to the current one, or a change made
    // under FSetting, is ignored.
    if (NotifyCode(message) == LBN_SELCHANGE && !FSetting && Integer(message.LParam) != FItemIndex)
      SelectItem(Integer(message.LParam));
    return;
  }
  TDBNativeControl::Dispatch(message);
}

// ---- TDBComboBox -------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBComboBox) {
  b.Prop<&TDBComboBox::FStyle, &TDBComboBox::SetStyle>("Style", TypeInfo_TComboBoxStyle).Default(0);
  PubAnchors(b);
  PubBiDiMode(b);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  b.Prop<&TDBComboBox::FDropDownCount, &TDBComboBox::SetDropDownCount>("DropDownCount", TypeInfo_Integer)
      .Default(8);
  PubEnabled(b);
  PubFont(b);
  b.Prop<&TDBComboBox::FItemHeight, &TDBComboBox::SetItemHeight>("ItemHeight", TypeInfo_Integer).Default(16);
  b.Prop<&TDBComboBox::Items, &TDBComboBox::SetItems>("Items", ClassTypeInfo<TStrings>);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  PubReadOnly(b);
  PubShowHint(b);
  b.Prop<&TDBComboBox::FSorted, &TDBComboBox::SetSorted>("Sorted", TypeInfo_Boolean).Default(false);
  PubTabOrder(b);
  PubTabStop(b, true);
  PubVisible(b);
  PubChange(b);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubStartDrag(b);
}

TDBComboBox::TDBComboBox(TComponent* owner) : TDBNativeControl(owner), FItems(std::make_unique<TStringList>()) {
  // As with the list box, the item list's change event refreshes the window and the shown value.
  FItems->OnChange.SetMethod(MakeMethod<&TDBComboBox::ItemsChanged>(this));
  FWidth = 145;
  FHeight = 21;
}

TDBComboBox::~TDBComboBox() { FItems->OnChange.Clear(); }

TStrings* TDBComboBox::Items() const { return FItems.get(); }
void TDBComboBox::SetItems(TStrings* value) { FItems->Assign(value); }

void TDBComboBox::SetStyle(Integer value) {
  FStyle = value;
  // The style is applied only when the window is built in CreateWndFinished, so a new style needs
  // a new window.
  if (FWindow) RecreateWnd();
}

void TDBComboBox::SetSorted(bool value) {
  FSorted = value;
  // Sorting is done by the owned item list itself.
  FItems->SetSorted(value);
}

void TDBComboBox::CreateParams(TCreateParams& params) {
  TDBNativeControl::CreateParams(params);
  stdws::EnsureNativeClasses();
  params.WinClassName = kStdComboBoxClass;
}

void TDBComboBox::CreateWndFinished() {
  TDBNativeControl::CreateWndFinished();
  FSetting = true;
  // Style and items are pushed under FSetting. ShowValue then sets the selection and text under
  // its own guard.
  stdws::ComboSetStyle(FWindow, FStyle, FDropDownCount, FItemHeight);
  stdws::ComboSetItems(FWindow, Lines(FItems.get()));
  FSetting = false;
  ShowValue();
}

void TDBComboBox::ItemsChanged(TObject*) {
  if (FWindow) {
    FSetting = true;
    stdws::ComboSetItems(FWindow, Lines(FItems.get()));
    FSetting = false;
  }
  ShowValue();
}

Integer TDBComboBox::ItemIndex() const {
  // This is not stored but computed from the field's text on each call. It is -1 when the text is
  // absent or no field is bound.
  TField* f = Field();
  return f ? FItems->IndexOf(f->Text()) : -1;
}

void TDBComboBox::ShowValue() {
  if (!FWindow) return;
  TField* f = Field();
  FSetting = true;
  stdws::ComboSetItemIndex(FWindow, ItemIndex());
  if (FStyle != 2) SetText(f ? f->Text() : String());  // not csDropDownList
  FSetting = false;
}

void TDBComboBox::DataChange() {
  // Skipped while BeginUserChange runs, so the text being typed stays.
  if (!FUserChange) ShowValue();
}

void TDBComboBox::UpdateData() {
  // Writes the edit text, so typed text that matches no item is stored as it is.
  if (TField* f = Field()) f->SetText(GetText());
}

void TDBComboBox::SelectItem(Integer index) {
  if (index < 0 || index >= FItems->Count() || !Field()) return;
  if (!DataLink()->Edit()) {
    ShowValue();
    return;
  }
  // The item text goes straight to the field rather than through UpdateData, and ShowValue then
  // re-reads it.
  Field()->SetText(FItems->Strings(index));
  ShowValue();
  OnChange(this);
  Click();
}

void TDBComboBox::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // Every notification is dropped while FSetting is raised, not only one notification code.
    if (FSetting) return;
    if (NotifyCode(message) == CBN_SELCHANGE) {
      SelectItem(stdws::ComboGetItemIndex(FWindow));
    } else if (NotifyCode(message) == CBN_EDITCHANGE) {
      // Typing first needs edit mode; if that is refused, ShowValue puts the field's value back.
      // OnChange fires in both cases.
      if (!BeginUserChange()) ShowValue();
      OnChange(this);
    }
    return;
  }
  TDBNativeControl::Dispatch(message);
}

// ---- TDBRadioGroup -----------------------------------------------------------------------

IMPLEMENT_CLASS(TDBRadioGroup) {
  PubAlign(b);
  PubAnchors(b);
  PubBiDiMode(b);
  b.Prop<&TControl::Caption, &TControl::SetCaption>("Caption", TypeInfo_TCaption);
  PubColor(b);
  b.Prop<&TDBRadioGroup::FColumns, &TDBRadioGroup::SetColumns>("Columns", TypeInfo_Integer).Default(1);
  PubConstraints(b);
  PubCtl3D(b);
  b.Prop<&TDBRadioGroup::DataField, &TDBRadioGroup::SetDataField>("DataField", TypeInfo_String);
  b.Prop<&TDBRadioGroup::DataSource, &TDBRadioGroup::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  b.Prop<&TDBRadioGroup::Items, &TDBRadioGroup::SetItems>("Items", ClassTypeInfo<TStrings>);
  PubParentBiDiMode(b);
  PubParentColor(b, true);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBRadioGroup::FReadOnly, &TDBRadioGroup::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  b.Prop<&TDBRadioGroup::Values, &TDBRadioGroup::SetValues>("Values", ClassTypeInfo<TStrings>)
      .StoredBy<&TDBRadioGroup::IsValuesStored>();
  PubVisible(b);
  b.Prop<&TDBRadioGroup::OnChange, &TDBRadioGroup::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  PubClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubStartDrag(b);
}

// Unlike the native controls, this derives from TCustomControl and owns its own link, wiring only
// the data and update events. Items holds the captions. Values, where present, holds the field
// value for each item. A change to either list recomputes the selection.
TDBRadioGroup::TDBRadioGroup(TComponent* owner)
    : TCustomControl(owner),
      FDataLink(std::make_unique<TFieldDataLink>()),
      FItems(std::make_unique<TStringList>()),
      FValues(std::make_unique<TStringList>()) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBRadioGroup::DataChange>(this));
  FDataLink->OnUpdateData.SetMethod(MakeMethod<&TDBRadioGroup::UpdateData>(this));
  FItems->OnChange.SetMethod(MakeMethod<&TDBRadioGroup::ListChanged>(this));
  FValues->OnChange.SetMethod(MakeMethod<&TDBRadioGroup::ListChanged>(this));
  FWidth = 185;
  FHeight = 105;
  FTabStop = true;
  FColor = clBtnFace;
}

TDBRadioGroup::~TDBRadioGroup() {
  Destroying();
  // Both list handlers are cleared before the lists are freed, so neither calls ListChanged during
  // destruction.
  FItems->OnChange.Clear();
  FValues->OnChange.Clear();
  FDataLink->SetDataSource(nullptr);
}

void TDBRadioGroup::SetDataSource(TDataSource* value) {
  if (value == FDataLink->DataSource()) return;
  if (FDataLink->DataSource()) RemoveFreeNotification(FDataLink->DataSource());
  FDataLink->SetDataSource(value);
  if (value) FreeNotification(value);
}

void TDBRadioGroup::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FDataLink->DataSource()) FDataLink->SetDataSource(nullptr);
}

TStrings* TDBRadioGroup::Items() const { return FItems.get(); }
void TDBRadioGroup::SetItems(TStrings* value) { FItems->Assign(value); }
TStrings* TDBRadioGroup::Values() const { return FValues.get(); }
void TDBRadioGroup::SetValues(TStrings* value) { FValues->Assign(value); }
// Values is written only when it holds entries.
bool TDBRadioGroup::IsValuesStored() const { return FValues->Count() > 0; }

void TDBRadioGroup::SetColumns(Integer value) {
  // Clamped to 1..16, so 0 becomes 1 and 20 becomes 16. The control repaints because the layout
  // depends on the column count.
  FColumns = std::clamp(value, 1, 16);
  Invalidate();
}

String TDBRadioGroup::ItemValue(Integer index) const {
  // An item without a matching Values entry uses its caption. For example, Items "Red","Green"
  // with Values "R" give "R", then "Green".
  if (index < FValues->Count()) return FValues->Strings(index);
  return FItems->Strings(index);
}

void TDBRadioGroup::ListChanged(TObject*) { DataChange(this); }

void TDBRadioGroup::DataChange(TObject*) {
  TField* f = FDataLink->Field();
  // The comparison is exact and case-sensitive. With duplicates, the last match wins because the
  // loop does not stop early.
  FValue = f ? f->Text() : String();
  FItemIndex = -1;
  for (Integer i = 0; i < FItems->Count(); ++i)
    if (ItemValue(i) == FValue) FItemIndex = i;
  Invalidate();
}

void TDBRadioGroup::UpdateData(TObject*) {
  if (TField* f = FDataLink->Field()) f->SetText(FValue);
}

void TDBRadioGroup::SelectItem(Integer index) {
  // Ignored when read-only, out of range, or already selected. If Edit() is refused, nothing
  // changes.
  if (FReadOnly || index < 0 || index >= FItems->Count() || index == FItemIndex) return;
  if (!FDataLink->Edit()) return;
  FValue = ItemValue(index);
  FItemIndex = index;
  // The choice is marked modified and the record updated at once, so it is committed now rather
  // than on exit.
  FDataLink->SetModified();
  FDataLink->UpdateRecord();
  Invalidate();
  OnChange(this);
  Click();
}

TRect TDBRadioGroup::ItemRect(Integer index) const {
  Integer count = FItems->Count();
  if (index < 0 || index >= count) return TRect();
  // Items fill columns top to bottom. Five items in two columns give 3 rows, so index 4 is column
  // 1, row 1. The caption's text height plus 2 is reserved at the top and 8 pixels at the left,
  // and each row is at least 1 pixel high.
  Integer rows = (count + FColumns - 1) / FColumns;
  Integer top = TextHeightOf(FFont.get()) + 2;
  Integer h = std::max(1, (ClientHeight() - top - 4) / std::max(1, rows));
  Integer w = (ClientWidth() - 16) / FColumns;
  Integer col = index / rows, row = index % rows;
  return Bounds(8 + col * w, top + row * h, w, h);
}

void TDBRadioGroup::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(client);
  c->Font()->Assign(FFont.get());
  Integer th = TextHeightOf(FFont.get());
  // The etched frame starts at half the text height so the caption sits on its top edge. The
  // caption rectangle is filled to hide the line behind the text.
  TRect frame = Rect(0, th / 2, client.Right, client.Bottom);
  DrawEdge(c, frame, EDGE_ETCHED, BF_RECT);
  String caption = Caption();
  if (!caption.empty()) {
    TRect cap = Rect(8, 0, 8 + TextWidthOf(FFont.get(), caption) + 4, th);
    c->FillRect(cap);
    DrawCellText(c, cap, caption, taLeftJustify);
  }
  for (Integer i = 0; i < FItems->Count(); ++i) {
    TRect r = ItemRect(i);
    Integer cy = (r.Top + r.Bottom) / 2;
    // Each item gets a 12-pixel circle, a 6-pixel dot when selected, and its caption 14 pixels to
    // the right of the circle's left edge.
    c->Pen()->SetColor(Enabled() ? clBlack : clGrayText);
    c->Brush()->SetColor(clWindow);
    c->Ellipse(r.Left, cy - 6, r.Left + 12, cy + 6);
    if (i == FItemIndex) {
      c->Brush()->SetColor(clBlack);
      c->Ellipse(r.Left + 3, cy - 3, r.Left + 9, cy + 3);
    }
    c->Brush()->SetColor(FColor);
    DrawCellText(c, Rect(r.Left + 14, r.Top, r.Right, r.Bottom), FItems->Strings(i), taLeftJustify);
  }
}

void TDBRadioGroup::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  // Focus is taken before anything else, so arrow keys work after a click. Only the left button
  // selects, and it selects the item whose rectangle holds the point.
  if (CanFocus() && !Focused()) SetFocus();
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  for (Integer i = 0; i < FItems->Count(); ++i)
    if (ItemRect(i).Contains(Point(x, y))) SelectItem(i);
}

void TDBRadioGroup::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  // From no selection (-1), both Up and Down select item 0. A move past either end is refused by
  // SelectItem. The key is zeroed for all four arrows even when nothing changes.
  if (key == VK_UP || key == VK_LEFT) SelectItem(std::max(0, FItemIndex - 1));
  else if (key == VK_DOWN || key == VK_RIGHT) SelectItem(FItemIndex + 1);
  else return;
  key = 0;
}

void TDBRadioGroup::Dispatch(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE) {
    // Claims the arrow keys so that they reach KeyDown instead of moving focus.
    message.Result = LRESULT(DLGC_WANTARROWS);
    return;
  }
  TCustomControl::Dispatch(message);
}

void RegisterDBCtrlsStdClasses() {
  // Registers all six classes so that streamed forms can create them by name.
  RegisterClasses({TDBCheckBox::StaticClass(), TDBMemo::StaticClass(), TDBRichEdit::StaticClass(),
                   TDBListBox::StaticClass(), TDBComboBox::StaticClass(), TDBRadioGroup::StaticClass()});
}

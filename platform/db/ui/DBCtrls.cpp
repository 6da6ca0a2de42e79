/*
 * Implements single-field data-aware controls (text, edit, image), a record navigator bar and two
 * lookup controls, each tied to a data source through a data link it owns. Field controls give a
 * TFieldDataLink callbacks at construction, and the link calls DataChange, ActiveChange,
 * EditingChange or UpdateData as the data set moves or is edited. The navigator and the lookup
 * list source subclass TDataLink directly and turn notifications into repaints or list
 * invalidation. Each control registers a free notification on the sources it links, so its
 * Notification override can detach a link whose source is destroyed first.
 */
#include "platform/db/ui/DBCtrls.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/db/DataSet.h"
#include "platform/db/ui/DBCtrlsCommon.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WinApi.h"

using namespace dbctrls;

namespace {

// Publishes the DataField and DataSource pair shared by the text, edit and image controls.
template <class T>
void PubDataLink(TClassBuilder<T>& b) {
  b.template Prop<&T::DataField, &T::SetDataField>("DataField", TypeInfo_String);
  b.template Prop<&T::DataSource, &T::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
}

// The data source a control's link names, freed: the link lets go of it.
void DropSource(TDataLink* link, TComponent* component) {
  if (link->DataSource() == component) link->SetDataSource(nullptr);
}

// The same-value early return keeps the free notification registered. The old source's
// notification is removed before relinking so the control stops hearing about a source it no
// longer uses.
void SetLinkSource(TComponent* self, TDataLink* link, TDataSource* value) {
  if (link->DataSource() == value) return;
  if (link->DataSource()) self->RemoveFreeNotification(link->DataSource());
  link->SetDataSource(value);
  if (value) self->FreeNotification(value);
}

}  // namespace

// ---- TDBText ------------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBText) {
  PubAlign(b);
  b.Prop<&TDBText::FAlignment, &TDBText::SetAlignment>("Alignment", TypeInfo_TAlignment).Default(taLeftJustify);
  PubAnchors(b);
  PubAutoSize(b, false);
  PubBiDiMode(b);
  PubColor(b);
  PubConstraints(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  PubParentBiDiMode(b);
  PubParentColor(b, true);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBText::FTransparent, &TDBText::SetTransparent>("Transparent", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  PubVisible(b);
  b.Prop<&TDBText::FWordWrap, &TDBText::SetWordWrap>("WordWrap", TypeInfo_Boolean).Default(false);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}

// SetControl ties the link to this control. A read-only label needs only OnDataChange.
TDBText::TDBText(TComponent* owner) : TGraphicControl(owner), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBText::DataChange>(this));
  FWidth = 65;
  FHeight = 17;
}

// Detaching after Destroying stops notifications from reaching a control that is being destroyed.
TDBText::~TDBText() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

void TDBText::SetDataSource(TDataSource* value) { SetLinkSource(this, FDataLink.get(), value); }

void TDBText::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove) DropSource(FDataLink.get(), component);
}

void TDBText::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

void TDBText::SetTransparent(bool value) {
  FTransparent = value;
  Invalidate();
}

void TDBText::SetWordWrap(bool value) {
  FWordWrap = value;
  Invalidate();
}

// Without a field, the designer shows the component name so the label stays visible; at run time
// the text is empty.
String TDBText::FieldText() const {
  if (TField* f = FDataLink->Field()) return f->DisplayText();
  return IsDesigning() ? Name() : String();
}

// AutoSize fits the control to the text's width and one line's height, but only without word wrap,
// where the height would depend on the width.
void TDBText::DataChange(TObject*) {
  if (AutoSize()) {
    Integer w = TextWidthOf(FFont.get(), FieldText()), h = TextHeightOf(FFont.get());
    if (!FWordWrap) SetBounds(FLeft, FTop, w, h);
  }
  Invalidate();
}

// Transparent skips the background fill, so whatever lies behind the control shows through.
void TDBText::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Font()->Assign(FFont.get());
  if (!FTransparent) {
    c->Brush()->SetColor(FColor);
    c->FillRect(r);
  }
  // DT_LEFT is the zero flag, so left alignment needs nothing added.
  Cardinal flags = DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE);
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  else if (FAlignment == taCenter) flags |= DT_CENTER;
  // Clearing the brush keeps DrawText from painting a background box behind the text.
  c->Brush()->SetStyle(bsClear);
  c->DrawText(FieldText(), r, flags);
  c->Brush()->SetStyle(bsSolid);
}

// ---- TDBEdit ------------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBEdit) {
  PubAnchors(b);
  b.Prop<&TDBEdit::FAutoSelect, &TDBEdit::SetAutoSelect>("AutoSelect", TypeInfo_Boolean).Default(true);
  PubAutoSize(b, true);
  PubBiDiMode(b);
  b.Prop<&TDBEdit::FBorderStyle, &TDBEdit::SetBorderStyle>("BorderStyle", TypeInfo_TFormBorderStyle).Default(bsSingle);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  b.Prop<&TDBEdit::FMaxLength, &TDBEdit::SetMaxLength>("MaxLength", TypeInfo_Integer).Default(0);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBEdit::FReadOnly, &TDBEdit::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  PubVisible(b);
  b.Prop<&TDBEdit::OnChange, &TDBEdit::OnChange>("OnChange", TypeInfo_TNotifyEvent);
  PubClick(b);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}

// The edit needs all four link callbacks: display, edit state, write-back and activation.
TDBEdit::TDBEdit(TComponent* owner) : TWinControl(owner), FDataLink(std::make_unique<TFieldDataLink>()) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBEdit::DataChange>(this));
  FDataLink->OnEditingChange.SetMethod(MakeMethod<&TDBEdit::EditingChange>(this));
  FDataLink->OnUpdateData.SetMethod(MakeMethod<&TDBEdit::UpdateData>(this));
  FDataLink->OnActiveChange.SetMethod(MakeMethod<&TDBEdit::ActiveChange>(this));
  FWidth = 121;
  FHeight = 21;
  FAutoSize = true;
  FTabStop = true;
  FColor = clWindow;
  FParentColor = false;
}

TDBEdit::~TDBEdit() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

// The control is a native EDIT window. The single border is the client-edge extended style chosen
// at creation.
void TDBEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "EDIT";
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// ApplyReadOnly does nothing without a window handle, so the field text and read-only state are
// pushed again once the window exists.
void TDBEdit::CreateWndFinished() {
  TWinControl::CreateWndFinished();
  ShowFieldText();
  ApplyReadOnly();
}

void TDBEdit::SetDataSource(TDataSource* value) { SetLinkSource(this, FDataLink.get(), value); }

void TDBEdit::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove) DropSource(FDataLink.get(), component);
}

// The flag also goes to the link, so the link refuses to put the data set into edit mode.
void TDBEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  FDataLink->SetReadOnly(value);
  ApplyReadOnly();
}

// The border is part of the window's creation styles, so changing it recreates the window.
void TDBEdit::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

// The window is read-only either by the ReadOnly property or because the linked field cannot be
// modified.
void TDBEdit::ApplyReadOnly() {
  TField* f = FDataLink->Field();
  bool readOnly = FReadOnly || (f && !f->CanModify());
  if (HandleAllocated()) Perform(0x00CF, readOnly ? 1 : 0);  // EM_SETREADONLY
}

// A focused, editable edit shows the field's Text (its edit form); otherwise it shows DisplayText.
// FSetting marks the change as programmatic so Dispatch does not start edit mode for it, and it is
// cleared on both the normal and the exception path.
void TDBEdit::ShowFieldText() {
  TField* f = FDataLink->Field();
  String text;
  if (f) text = FFocused && FDataLink->CanModify() ? f->Text() : f->DisplayText();
  else if (IsDesigning()) text = Name();
  FSetting = true;
  try {
    SetText(text);
  } catch (...) {
    FSetting = false;
    throw;
  }
  FSetting = false;
}

void TDBEdit::DataChange(TObject*) {
  // Going into edit mode for the user's change keeps the change on screen.
  if (!FUserChange) ShowFieldText();
}

// Runs when the data set opens or closes or the field changes; both the text and the read-only
// state may differ.
void TDBEdit::ActiveChange(TObject*) {
  ShowFieldText();
  ApplyReadOnly();
}

// Entering or leaving edit mode can change whether the field is modifiable, so the read-only state
// is reapplied.
void TDBEdit::EditingChange(TObject*) { ApplyReadOnly(); }

// The link calls this when the record is updated; the field parses the edit's text through
// SetText.
void TDBEdit::UpdateData(TObject*) {
  if (TField* f = FDataLink->Field()) f->SetText(GetText());
}

// Edit() may fire a data change. FUserChange makes DataChange skip ShowFieldText so the typed text
// is not overwritten. If the link cannot enter edit mode, the field text is shown again, which
// undoes the typing. OnChange fires for every non-programmatic change, with or without a field.
void TDBEdit::Dispatch(TMessage& message) {
  if (message.Msg == CM_TEXTCHANGED && !FSetting) {
    // The user changed the text: the record goes into edit mode first.
    if (FDataLink->Field()) {
      FUserChange = true;
      bool editing = false;
      try {
        editing = FDataLink->Edit();
      } catch (...) {
        FUserChange = false;
        throw;
      }
      FUserChange = false;
      if (editing) FDataLink->SetModified();
      else ShowFieldText();
    }
    OnChange(this);
  }
  // Asking for chars and arrows keeps typing and caret movement inside the edit rather than with
  // the dialog manager.
  if (message.Msg == WM_GETDLGCODE) {
    message.Result = LRESULT(DLGC_WANTCHARS) | LRESULT(DLGC_WANTARROWS);
    return;
  }
  TWinControl::Dispatch(message);
}

// Escape reverts only pending changes, through Reset, and is consumed only in that case.
void TDBEdit::KeyDown(Word& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_ESCAPE && FDataLink->Modified()) {
    FDataLink->Reset();
    key = 0;
  }
}

// Printable characters (code 32 and up) are dropped when the data set cannot enter edit mode.
// Control keys such as Backspace pass through.
void TDBEdit::KeyPress(WideChar& key) {
  TWinControl::KeyPress(key);
  if (key >= 32 && FDataLink->Field() && !FDataLink->Edit()) key = 0;
}

// FFocused is set before ShowFieldText so the edit form of the value is shown while editing.
void TDBEdit::DoEnter() {
  FFocused = true;
  ShowFieldText();
  if (FAutoSelect && HandleAllocated()) Perform(0x00B1, 0, -1);  // EM_SETSEL: everything
  TWinControl::DoEnter();
}

// UpdateRecord writes the pending text. If that throws, focus returns to the edit and the
// exception propagates, leaving FFocused set and the edit text in place.
void TDBEdit::DoExit() {
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    if (CanFocus()) SetFocus();
    throw;
  }
  FFocused = false;
  ShowFieldText();
  TWinControl::DoExit();
}

// ---- TDBImage -----------------------------------------------------------------------------

IMPLEMENT_CLASS(TDBImage) {
  PubAlign(b);
  PubAnchors(b);
  b.Prop<&TDBImage::FAutoDisplay, &TDBImage::SetAutoDisplay>("AutoDisplay", TypeInfo_Boolean).Default(true);
  b.Prop<&TDBImage::FBorderStyle, &TDBImage::SetBorderStyle>("BorderStyle", TypeInfo_TFormBorderStyle).Default(bsSingle);
  b.Prop<&TDBImage::FCenter, &TDBImage::SetCenter>("Center", TypeInfo_Boolean).Default(true);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  PubDataLink(b);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBImage::FProportional, &TDBImage::SetProportional>("Proportional", TypeInfo_Boolean).Default(false);
  b.Prop<&TDBImage::FQuickDraw, &TDBImage::SetQuickDraw>("QuickDraw", TypeInfo_Boolean).Default(true);
  b.Prop<&TDBImage::FReadOnly, &TDBImage::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  b.Prop<&TDBImage::FStretch, &TDBImage::SetStretch>("Stretch", TypeInfo_Boolean).Default(false);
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

// The picture is owned here. It is filled by LoadPicture and drawn by Paint.
TDBImage::TDBImage(TComponent* owner)
    : TCustomControl(owner), FDataLink(std::make_unique<TFieldDataLink>()), FPicture(std::make_unique<TPicture>()) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBImage::DataChange>(this));
  FWidth = 105;
  FHeight = 105;
  FTabStop = true;
  FColor = clWindow;
  FParentColor = false;
}

TDBImage::~TDBImage() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

// The single border is the client-edge extended style, so BorderStyle changes recreate the window.
void TDBImage::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBImage::SetDataSource(TDataSource* value) { SetLinkSource(this, FDataLink.get(), value); }

void TDBImage::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove) DropSource(FDataLink.get(), component);
}

void TDBImage::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TDBImage::SetCenter(bool value) {
  FCenter = value;
  Invalidate();
}

void TDBImage::SetStretch(bool value) {
  FStretch = value;
  Invalidate();
}

void TDBImage::SetProportional(bool value) {
  FProportional = value;
  Invalidate();
}

// FPictureLoaded is set first, so Paint does not show the placeholder label even if loading fails.
// A null or empty field clears the picture. Bytes starting with 'BM' load from an in-memory
// stream. Other bytes go to a temporary file named after the process id, with an extension chosen
// by a four-byte prefix test; the file is loaded and then deleted on both paths.
void TDBImage::LoadPicture() {
  FPictureLoaded = true;
  TField* f = FDataLink->Field();
  String bytes = f && !f->IsNull() ? f->AsString() : String();
  if (bytes.empty()) {
    FPicture->SetGraphic(nullptr);
    Invalidate();
    return;
  }
  TBitmap bitmap;
  if (bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    TStringStream stream(bytes);
    bitmap.LoadFromStream(stream);
  } else {
    // Other formats go through the image readers of files.
    const char* ext = bytes.compare(0, 4, "\x89PNG") == 0 ? ".png" : ".jpg";
    String name = (std::filesystem::temp_directory_path() / ("korvex-image-" + std::to_string(getpid()) + ext)).string();
    {
      TFileStream out(name, fmCreate);
      out.WriteBuffer(bytes.data(), Int64(bytes.size()));
    }
    try {
      bitmap.LoadFromFile(name);
    } catch (...) {
      DeleteFile(name);
      throw;
    }
    DeleteFile(name);
  }
  FPicture->SetGraphic(&bitmap);
  Invalidate();
}

// With AutoDisplay on, load errors that are Exceptions leave a blank picture. With it off, the
// picture is cleared and FPictureLoaded stays false, so Paint shows the field's label in
// parentheses instead.
void TDBImage::DataChange(TObject*) {
  FPictureLoaded = false;
  if (FAutoDisplay) {
    try {
      LoadPicture();
    } catch (Exception&) {
      // Bytes that are no picture show as none.
      FPicture->SetGraphic(nullptr);
    }
  } else {
    FPicture->SetGraphic(nullptr);
  }
  Invalidate();
}

// Stretch alone fills the client. With Proportional, the image scales by the smaller ratio, which
// enlarges it only when Stretch is also set. Example: a 400x200 image in a 100x100 client gives
// scale min(0.25, 0.5) = 0.25, drawn at 100x50.
void TDBImage::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(client);
  TGraphic* g = FPicture->Graphic();
  if (!g || g->Empty()) {
    if (!FPictureLoaded && FDataLink->Field()) {
      c->Font()->Assign(FFont.get());
      DrawCellText(c, client, "(" + FDataLink->Field()->DisplayLabel() + ")", taCenter);
    }
    return;
  }
  Integer w = g->Width(), h = g->Height();
  TRect r = Rect(0, 0, w, h);
  if (FStretch || (FProportional && (w > client.Width() || h > client.Height()))) {
    if (FProportional && w > 0 && h > 0) {
      double scale = std::min(double(client.Width()) / w, double(client.Height()) / h);
      r = Rect(0, 0, Integer(w * scale), Integer(h * scale));
    } else {
      r = client;
    }
  }
  // Continuing the example, centring puts the 100x50 image at (0,25). An image larger than the
  // client without scaling gets negative offsets.
  if (FCenter) r = Bounds((client.Width() - r.Width()) / 2, (client.Height() - r.Height()) / 2, r.Width(), r.Height());
  c->StretchDraw(r, g);
}

// ---- TDBNavigator -------------------------------------------------------------------------

DEFINE_TYPEINFO(TypeInfo_TNavigateBtn,
                MakeEnumType("TNavigateBtn", {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                                              "nbEdit", "nbPost", "nbCancel", "nbRefresh"}))
DEFINE_TYPEINFO(TypeInfo_TNavButtonSet, MakeSetType("TButtonSet", TypeInfo_TNavigateBtn))
DEFINE_TYPEINFO(TypeInfo_ENavClick,
                MakeMethodType("ENavClick", {{0, "Sender", "TObject"}, {0, "Button", "TNavigateBtn"}}))

namespace {
// Both tables follow the TNavigateBtn order, so a button's enum value indexes kDefaultHints.
const TButtonSet kAllButtons{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
const char* const kDefaultHints[] = {"First record", "Prior record", "Next record", "Last record", "Insert record",
                                     "Delete record", "Edit record", "Post edit", "Cancel edit", "Refresh data"};
}  // namespace

// Enabled states are computed while painting, so each notification only needs a repaint.
class TDBNavigator::TNavDataLink : public TDataLink {
 public:
  explicit TNavDataLink(TDBNavigator* nav) : FNav(nav) {}

 protected:
  void ActiveChanged() override { FNav->Invalidate(); }
  void DataSetChanged() override { FNav->Invalidate(); }
  void EditingChanged() override { FNav->Invalidate(); }

 private:
  TDBNavigator* FNav;
};

IMPLEMENT_CLASS(TDBNavigator) {
  b.Prop<&TDBNavigator::DataSource, &TDBNavigator::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  b.Prop<&TDBNavigator::FVisibleButtons, &TDBNavigator::SetVisibleButtons>("VisibleButtons", TypeInfo_TNavButtonSet)
      .Default(kAllButtons);
  PubAlign(b);
  PubAnchors(b);
  PubConstraints(b);
  PubDrag(b);
  PubEnabled(b);
  b.Prop<&TDBNavigator::FFlat, &TDBNavigator::SetFlat>("Flat", TypeInfo_Boolean).Default(false);
  PubCtl3D(b);
  b.Prop<&TDBNavigator::Hints, &TDBNavigator::SetHints>("Hints", ClassTypeInfo<TStrings>)
      .StoredBy<&TDBNavigator::IsHintsStored>();
  PubParentCtl3D(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBNavigator::FConfirmDelete, &TDBNavigator::SetConfirmDelete>("ConfirmDelete", TypeInfo_Boolean)
      .Default(true);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, false);
  PubVisible(b);
  b.Prop<&TDBNavigator::BeforeAction, &TDBNavigator::BeforeAction>("BeforeAction", TypeInfo_ENavClick);
  b.Prop<&TDBNavigator::OnNavClick, &TDBNavigator::OnNavClick>("OnClick", TypeInfo_ENavClick);
  PubDblClick(b);
  PubDragEvents(b);
  PubEnterExit(b);
  PubStartDrag(b);
}

// csCaptureMouse keeps mouse messages coming after the button leaves the control, so MouseUp can
// still clear FPressed.
TDBNavigator::TDBNavigator(TComponent* owner)
    : TCustomControl(owner),
      FDataLink(std::make_unique<TNavDataLink>(this)),
      FVisibleButtons(kAllButtons),
      FHints(std::make_unique<TStringList>()) {
  FWidth = 240;
  FHeight = 25;
  FColor = clBtnFace;
  FControlStyle.Include(csCaptureMouse);
}

TDBNavigator::~TDBNavigator() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
}

TDataSource* TDBNavigator::DataSource() const { return FDataLink->DataSource(); }

// Button enabling depends on the source, so the bar repaints.
void TDBNavigator::SetDataSource(TDataSource* value) {
  SetLinkSource(this, FDataLink.get(), value);
  Invalidate();
}

void TDBNavigator::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove) DropSource(FDataLink.get(), component);
}

void TDBNavigator::SetVisibleButtons(TButtonSet value) {
  FVisibleButtons = value;
  Invalidate();
}

void TDBNavigator::SetFlat(bool value) {
  FFlat = value;
  Invalidate();
}

TStrings* TDBNavigator::Hints() const { return FHints.get(); }
void TDBNavigator::SetHints(TStrings* value) { FHints->Assign(value); }
// Hints are streamed only once the user has supplied some.
bool TDBNavigator::IsHintsStored() const { return FHints->Count() > 0; }

// A missing or empty line falls back to the default. For example, with three hint lines, nbLast
// (index 3) uses "Last record".
String TDBNavigator::ButtonHint(TNavigateBtn button) const {
  if (Integer(button) < FHints->Count() && !FHints->Strings(Integer(button)).empty())
    return FHints->Strings(Integer(button));
  return kDefaultHints[button];
}

// Lists visible buttons in enum order; ButtonRect, Paint and KeyDown all index into this order.
std::vector<TNavigateBtn> TDBNavigator::Shown() const {
  std::vector<TNavigateBtn> list;
  for (Integer b = nbFirst; b <= nbRefresh; ++b)
    if (FVisibleButtons.Contains(TNavigateBtn(b))) list.push_back(TNavigateBtn(b));
  return list;
}

// Width is split evenly and the last button takes the remainder. For example, with 10 buttons in
// 245 pixels, each gets 24 and the last spans 216..245. A hidden button gets an empty rect, and
// count is at least 1 whenever the button is found.
TRect TDBNavigator::ButtonRect(TNavigateBtn button) const {
  std::vector<TNavigateBtn> shown = Shown();
  auto it = std::find(shown.begin(), shown.end(), button);
  if (it == shown.end()) return TRect();
  Integer count = Integer(shown.size()), i = Integer(it - shown.begin());
  Integer w = ClientWidth() / count;
  Integer left = i * w;
  Integer right = i == count - 1 ? ClientWidth() : left + w;
  return Rect(left, 0, right, ClientHeight());
}

// Everything is disabled while the control is disabled or the link is inactive. Post and Cancel
// need edit or insert state. Edit and Refresh need the opposite. Delete and Edit also need a
// record.
bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const {
  TDataSet* ds = FDataLink->DataSet();
  if (!Enabled() || !FDataLink->Active() || !ds) return false;
  bool editing = ds->State() == dsEdit || ds->State() == dsInsert;
  bool canModify = ds->CanModify();
  switch (button) {
    case nbFirst:
    case nbPrior: return !ds->Bof();
    case nbNext:
    case nbLast: return !ds->Eof();
    case nbInsert: return canModify;
    case nbDelete: return canModify && !ds->IsEmpty();
    case nbEdit: return canModify && !editing && !ds->IsEmpty();
    case nbPost:
    case nbCancel: return editing;
    case nbRefresh: return !editing;
  }
  return false;
}

// BeforeAction runs before the data-set call and OnNavClick after it. With confirmation on, any
// answer other than Cancel deletes.
void TDBNavigator::BtnClick(TNavigateBtn button) {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds || !FDataLink->Active()) return;
  BeforeAction(this, button);
  switch (button) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbEdit: ds->Edit(); break;
    case nbCancel: ds->Cancel(); break;
    case nbPost: ds->Post(); break;
    case nbRefresh: ds->Refresh(); break;
    case nbDelete:
      if (!FConfirmDelete || MessageDlg("Delete record?", mtConfirmation, {mbOK, mbCancel}) != mrCancel) ds->Delete();
      break;
  }
  OnNavClick(this, button);
}

// A press only marks and repaints the button; the action waits for MouseUp.
void TDBNavigator::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  for (TNavigateBtn b : Shown())
    if (ButtonRect(b).Contains(Point(x, y)) && ButtonEnabled(b)) {
      FPressed = Integer(b);
      Invalidate();
    }
}

// FPressed is cleared before the action. The action runs only if the release is over the pressed
// button and that button is still enabled.
void TDBNavigator::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  TCustomControl::MouseUp(button, shift, x, y);
  Integer pressed = FPressed;
  FPressed = -1;
  if (pressed < 0) return;
  Invalidate();
  if (ButtonRect(TNavigateBtn(pressed)).Contains(Point(x, y)) && ButtonEnabled(TNavigateBtn(pressed)))
    BtnClick(TNavigateBtn(pressed));
}

// FFocusedButton indexes the shown list and is clamped to it. Space clamps again because the
// visible set may have shrunk since the index was set.
void TDBNavigator::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  std::vector<TNavigateBtn> shown = Shown();
  if (shown.empty()) return;
  switch (key) {
    case VK_LEFT: FFocusedButton = std::max(0, FFocusedButton - 1); break;
    case VK_RIGHT: FFocusedButton = std::min(Integer(shown.size()) - 1, FFocusedButton + 1); break;
    case VK_SPACE:
      if (ButtonEnabled(shown[std::size_t(std::min(FFocusedButton, Integer(shown.size()) - 1))]))
        BtnClick(shown[std::size_t(std::min(FFocusedButton, Integer(shown.size()) - 1))]);
      break;
    default: return;
  }
  key = 0;
  Invalidate();
}

// Shapes are drawn around the rect's centre. Pen and brush share one colour, so polygons come out
// solid, in grey when the button is disabled.
void TDBNavigator::DrawGlyph(TCanvas* c, TNavigateBtn button, const TRect& r, bool enabled) {
  TColor color = enabled ? clBlack : clGrayText;
  c->Pen()->SetColor(color);
  c->Brush()->SetColor(color);
  Integer cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  auto left = [&](Integer x) { c->Polygon({Point(x + 4, cy - 4), Point(x + 4, cy + 4), Point(x, cy)}); };
  auto right = [&](Integer x) { c->Polygon({Point(x - 4, cy - 4), Point(x - 4, cy + 4), Point(x, cy)}); };
  switch (button) {
    case nbFirst:
      c->FillRect(Rect(cx - 4, cy - 4, cx - 2, cy + 5));
      left(cx - 1);
      break;
    case nbPrior: left(cx - 2); break;
    case nbNext: right(cx + 2); break;
    case nbLast:
      right(cx + 1);
      c->FillRect(Rect(cx + 2, cy - 4, cx + 4, cy + 5));
      break;
    case nbInsert:
      c->FillRect(Rect(cx - 4, cy - 1, cx + 5, cy + 1));
      c->FillRect(Rect(cx - 1, cy - 4, cx + 1, cy + 5));
      break;
    case nbDelete: c->FillRect(Rect(cx - 4, cy - 1, cx + 5, cy + 1)); break;
    case nbEdit: c->Polygon({Point(cx - 4, cy + 2), Point(cx + 4, cy + 2), Point(cx, cy - 3)}); break;
    case nbPost:
      c->MoveTo(cx - 4, cy);
      c->LineTo(cx - 1, cy + 3);
      c->LineTo(cx + 5, cy - 4);
      c->MoveTo(cx - 4, cy + 1);
      c->LineTo(cx - 1, cy + 4);
      c->LineTo(cx + 5, cy - 3);
      break;
    case nbCancel:
      c->MoveTo(cx - 4, cy - 4);
      c->LineTo(cx + 4, cy + 4);
      c->MoveTo(cx + 4, cy - 4);
      c->LineTo(cx - 4, cy + 4);
      c->MoveTo(cx - 3, cy - 4);
      c->LineTo(cx + 5, cy + 4);
      c->MoveTo(cx + 5, cy - 4);
      c->LineTo(cx - 3, cy + 4);
      break;
    case nbRefresh:
      c->Brush()->SetStyle(bsClear);
      c->Arc(cx - 5, cy - 5, cx + 5, cy + 5, cx + 5, cy - 2, cx + 2, cy - 5);
      c->Brush()->SetStyle(bsSolid);
      c->Polygon({Point(cx + 1, cy - 7), Point(cx + 1, cy - 2), Point(cx + 5, cy - 4)});
      break;
  }
}

// Flat buttons draw an edge only while pressed. A pressed glyph shifts one pixel right and down.
void TDBNavigator::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(FColor);
  c->FillRect(ClientRect());
  for (TNavigateBtn b : Shown()) {
    TRect r = ButtonRect(b);
    bool pressed = FPressed == Integer(b);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    TRect frame = r;
    if (!FFlat || pressed) DrawEdge(c, frame, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (pressed) r = Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
    DrawGlyph(c, b, r, ButtonEnabled(b));
  }
}

// ---- Lookup controls ----------------------------------------------------------------------

class TDBLookupControl::TListSourceLink : public TDataLink {
 public:
  // Reading suppresses ListChanged while ReadList scrolls the list data set; otherwise each
  // First/Next would invalidate the list being built.
  explicit TListSourceLink(TDBLookupControl* owner) : FOwner(owner) {}
  bool Reading = false;

 protected:
  void ActiveChanged() override { Changed(); }
  void DataSetChanged() override { Changed(); }
  void LayoutChanged() override { Changed(); }
  void RecordChanged(TField*) override { Changed(); }

 private:
  void Changed() {
    if (!Reading) FOwner->ListChanged();
  }
  TDBLookupControl* FOwner;
};

IMPLEMENT_CLASS(TDBLookupControl) {}

// FLookupSource is an internal source used to reach a lookup field's own data set.
TDBLookupControl::TDBLookupControl(TComponent* owner)
    : TCustomControl(owner),
      FDataLink(std::make_unique<TFieldDataLink>()),
      FListLink(std::make_unique<TListSourceLink>(this)),
      FLookupSource(std::make_unique<TDataSource>(nullptr)) {
  FDataLink->SetControl(this);
  FDataLink->OnDataChange.SetMethod(MakeMethod<&TDBLookupControl::DataChange>(this));
  FDataLink->OnActiveChange.SetMethod(MakeMethod<&TDBLookupControl::ActiveChange>(this));
  FTabStop = true;
  FColor = clWindow;
  FParentColor = false;
}

// Both links are detached so neither source notifies the control during destruction.
TDBLookupControl::~TDBLookupControl() {
  Destroying();
  FDataLink->SetDataSource(nullptr);
  FListLink->SetDataSource(nullptr);
}

void TDBLookupControl::SetDataSource(TDataSource* value) { SetLinkSource(this, FDataLink.get(), value); }

// ActiveChange runs again so that a lookup field's list settings replace the current ones.
void TDBLookupControl::SetDataField(const String& value) {
  FDataLink->SetFieldName(value);
  ActiveChange(this);
}

// Returns null while the internal lookup source is in use, so that source is never shown or
// streamed as the user's ListSource.
TDataSource* TDBLookupControl::ListSource() const {
  return FListLink->DataSource() == FLookupSource.get() ? nullptr : FListLink->DataSource();
}

// No free notification is removed for the internal source, since none was ever registered for it.
void TDBLookupControl::SetListSource(TDataSource* value) {
  if (FListLink->DataSource() && FListLink->DataSource() != FLookupSource.get())
    RemoveFreeNotification(FListLink->DataSource());
  FListLink->SetDataSource(value);
  if (value) FreeNotification(value);
  ListChanged();
}

void TDBLookupControl::SetKeyField(const String& value) {
  FKeyFieldName = value;
  ListChanged();
}

void TDBLookupControl::SetListField(const String& value) {
  FListFieldName = value;
  ListChanged();
}

void TDBLookupControl::SetListFieldIndex(Integer value) {
  FListFieldIndex = std::max(0, value);
  ListChanged();
}

void TDBLookupControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  DropSource(FDataLink.get(), component);
  DropSource(FListLink.get(), component);
}

TDataSet* TDBLookupControl::ListDataSet() const { return FListLink->DataSet(); }

// For a lookup field, returns the main data set's field named by KeyFields, which holds the key.
// Otherwise returns the data field itself.
TField* TDBLookupControl::KeyDataField() const {
  TField* f = FDataLink->Field();
  if (f && f->FieldKind() == fkLookup && f->DataSet()) return f->DataSet()->FindField(UTF8Encode(f->KeyFields()));
  return f;
}

// The lookup field's definitions overwrite any KeyField and ListField set by hand.
void TDBLookupControl::ActiveChange(TObject*) {
  // A lookup field brings its list: its lookup data set, key and result.
  TField* f = FDataLink->Field();
  if (f && f->FieldKind() == fkLookup && f->LookupDataSet()) {
    FLookupSource->SetDataSet(f->LookupDataSet());
    FListLink->SetDataSource(FLookupSource.get());
    FKeyFieldName = UTF8Encode(f->LookupKeyFields());
    FListFieldName = UTF8Encode(f->LookupResultField());
  }
  ListChanged();
}

void TDBLookupControl::DataChange(TObject*) { KeyValueChanged(); }

// Without a data field, the value last passed to SetKeyValue is returned.
TVariant TDBLookupControl::KeyValue() const {
  if (TField* f = KeyDataField()) return f->Value();
  return FKeyValue;
}

void TDBLookupControl::SetKeyValue(const TVariant& value) {
  FKeyValue = value;
  KeyValueChanged();
}

// FListValid is set before the early returns, so an unusable setup yields an empty list until the
// next ListChanged. ListFieldIndex is clamped to the last name; for example, "Name;City" with
// index 5 uses City. The whole data set is scanned with controls disabled, then the bookmark is
// restored.
void TDBLookupControl::ReadList() const {
  if (FListValid) return;
  FKeys.clear();
  FTexts.clear();
  FListValid = true;
  TDataSet* ds = ListDataSet();
  if (!ds || !ds->Active() || FKeyFieldName.empty() || FListFieldName.empty()) return;
  TField* key = ds->FindField(FKeyFieldName);
  std::vector<String> names = SplitFieldNames(FListFieldName);
  TField* text = names.empty() ? nullptr : ds->FindField(names[std::min<std::size_t>(std::size_t(FListFieldIndex), names.size() - 1)]);
  if (!key || !text) return;
  FListLink->Reading = true;
  TBookmark mark = ds->Bookmark();
  ds->DisableControls();
  try {
    for (ds->First(); !ds->Eof(); ds->Next()) {
      FKeys.push_back(key->Value());
      FTexts.push_back(text->DisplayText());
    }
    if (!mark.empty() && ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
  } catch (...) {
    ds->EnableControls();
    FListLink->Reading = false;
    throw;
  }
  ds->EnableControls();
  FListLink->Reading = false;
}

Integer TDBLookupControl::ItemCount() const {
  ReadList();
  return Integer(FKeys.size());
}

String TDBLookupControl::ItemText(Integer index) const {
  ReadList();
  return index >= 0 && index < Integer(FTexts.size()) ? FTexts[std::size_t(index)] : String();
}

// Linear search over the cached keys. A clear key never matches, and -1 means no match.
Integer TDBLookupControl::ItemIndex() const {
  ReadList();
  TVariant key = KeyValue();
  if (VarIsClear(key)) return -1;
  for (std::size_t i = 0; i < FKeys.size(); ++i)
    if (!VarIsClear(FKeys[i]) && VarCompareValue(FKeys[i], key) == vrEqual) return Integer(i);
  return -1;
}

// A key that is not in the list still shows a lookup field's own display text.
String TDBLookupControl::Text() const {
  Integer i = ItemIndex();
  if (i >= 0) return FTexts[std::size_t(i)];
  TField* f = FDataLink->Field();
  return f && f->FieldKind() == fkLookup ? f->DisplayText() : String();
}

// Out-of-range indexes are ignored, which also stops the arrow keys at the list ends. With a data
// field, the data set must enter edit mode first, or nothing changes. Click fires after a
// successful selection.
void TDBLookupControl::SelectItem(Integer index) {
  ReadList();
  if (FReadOnly || index < 0 || index >= Integer(FKeys.size())) return;
  TVariant key = FKeys[std::size_t(index)];
  if (TField* f = KeyDataField()) {
    if (!FDataLink->Edit()) return;
    f->SetValue(key);
  } else {
    FKeyValue = key;
  }
  KeyValueChanged();
  Click();
}

void TDBLookupControl::Dispatch(TMessage& message) {
  if (message.Msg == WM_GETDLGCODE) {
    message.Result = LRESULT(DLGC_WANTARROWS) | LRESULT(DLGC_WANTCHARS);
    return;
  }
  TCustomControl::Dispatch(message);
}

// The list is reread lazily, on the next ItemCount, ItemText or ItemIndex call.
void TDBLookupControl::ListChanged() {
  FListValid = false;
  Invalidate();
}

void TDBLookupControl::KeyValueChanged() { Invalidate(); }

// With no selection, Up picks the first item and Down gives SelectItem(0) as well, since i is -1.
void TDBLookupControl::KeyDown(Word& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  Integer i = ItemIndex();
  switch (key) {
    case VK_UP: SelectItem(i < 0 ? 0 : i - 1); break;
    case VK_DOWN: SelectItem(i + 1); break;
    case VK_HOME: SelectItem(0); break;
    case VK_END: SelectItem(ItemCount() - 1); break;
    default: return;
  }
  key = 0;
}

// ---- TDBLookupListBox --------------------------------------------------------------------

namespace {
// Publishes the list-side properties shared by both lookup controls.
template <class T>
void PubLookup(TClassBuilder<T>& b) {
  b.template Prop<&TDBLookupControl::KeyField, &TDBLookupControl::SetKeyField>("KeyField", TypeInfo_String);
  b.template Prop<&TDBLookupControl::ListField, &TDBLookupControl::SetListField>("ListField", TypeInfo_String);
  b.template Prop<&TDBLookupControl::ListFieldIndex, &TDBLookupControl::SetListFieldIndex>("ListFieldIndex",
                                                                                          TypeInfo_Integer)
      .Default(0);
  b.template Prop<&TDBLookupControl::ListSource, &TDBLookupControl::SetListSource>("ListSource",
                                                                                  ClassTypeInfo<TDataSource>);
}
}  // namespace

IMPLEMENT_CLASS(TDBLookupListBox) {
  PubAlign(b);
  PubAnchors(b);
  PubBiDiMode(b);
  b.Prop<&TDBLookupListBox::FBorderStyle, &TDBLookupListBox::SetBorderStyle>("BorderStyle",
                                                                             TypeInfo_TFormBorderStyle)
      .Default(bsSingle);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  b.Prop<&TDBLookupControl::DataField, &TDBLookupControl::SetDataField>("DataField", TypeInfo_String);
  b.Prop<&TDBLookupControl::DataSource, &TDBLookupControl::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  PubDrag(b);
  PubEnabled(b);
  PubFont(b);
  PubLookup(b);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBLookupControl::ReadOnly, &TDBLookupControl::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  b.Prop<&TDBLookupListBox::RowCount, &TDBLookupListBox::SetRowCount>("RowCount", TypeInfo_Integer)
      .StoredBy<&TDBLookupListBox::IsRowCountStored>();
  PubShowHint(b);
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

TDBLookupListBox::TDBLookupListBox(TComponent* owner) : TDBLookupControl(owner) {
  FWidth = 121;
  FHeight = 97;
}

void TDBLookupListBox::CreateParams(TCreateParams& params) {
  TDBLookupControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDBLookupListBox::SetBorderStyle(TFormBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

// Each row is the font's text height plus 2 pixels.
Integer TDBLookupListBox::ItemHeight() const { return TextHeightOf(FFont.get()) + 2; }

// The row count comes from the client height, not FRowCount. For example, a 97-pixel height with
// 15-pixel rows gives 6.
Integer TDBLookupListBox::RowCount() const { return std::max(1, ClientHeight() / ItemHeight()); }

// Resizes the client so exactly value rows fit. A value of 0 or less is stored but resizes
// nothing.
void TDBLookupListBox::SetRowCount(Integer value) {
  FRowCount = value;
  if (value > 0) SetClientHeight(value * ItemHeight());
}

// For example, TopIndex 0, RowCount 6 and selection 8 scroll TopIndex to 3.
void TDBLookupListBox::MakeVisible() {
  Integer i = ItemIndex();
  if (i < 0) return;
  if (i < FTopIndex) FTopIndex = i;
  else if (i >= FTopIndex + RowCount()) FTopIndex = i - RowCount() + 1;
}

void TDBLookupListBox::KeyValueChanged() {
  MakeVisible();
  Invalidate();
}

// ItemCount rereads the list here. TopIndex is clamped so the last page stays filled, then the
// selection is scrolled into view.
void TDBLookupListBox::ListChanged() {
  TDBLookupControl::ListChanged();
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, ItemCount() - RowCount()));
  MakeVisible();
}

// A click below the last item gives an index past the end, which SelectItem ignores.
void TDBLookupListBox::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (CanFocus() && !Focused()) SetFocus();
  TDBLookupControl::MouseDown(button, shift, x, y);
  if (button == mbLeft) SelectItem(FTopIndex + y / ItemHeight());
}

// One extra row is drawn so a partly visible last row is filled too.
void TDBLookupListBox::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(client);
  c->Font()->Assign(FFont.get());
  Integer h = ItemHeight(), selected = ItemIndex();
  for (Integer row = 0; row < RowCount() + 1; ++row) {
    Integer i = FTopIndex + row;
    if (i >= ItemCount()) break;
    TRect r = Rect(0, row * h, client.Right, row * h + h);
    if (i == selected) {
      c->Brush()->SetColor(clHighlight);
      c->FillRect(r);
      c->Font()->SetColor(clHighlightText);
    } else {
      c->Font()->SetColor(FFont->GetColor());
    }
    DrawCellText(c, r, ItemText(i), taLeftJustify);
    if (i == selected && Focused()) c->DrawFocusRect(r);
  }
}

// ---- TDBLookupComboBox ---------------------------------------------------------------------

// The drop-down list: a child of the form, over the controls below the combo box.
class TDBLookupComboBox::TPopupList : public TCustomControl {
 public:
  // Has no owner; the combo deletes it. Parented to the host form, it can extend past the combo's
  // own bounds.
  TPopupList(TDBLookupComboBox* combo, TWinControl* host) : TCustomControl(nullptr), FCombo(combo) {
    FColor = clWindow;
    FParentColor = false;
    SetParent(host);
  }
  // Index is the highlighted item, Top the first visible one and Rows the number of visible rows.
  Integer Index = -1;
  Integer Top = 0;
  Integer Rows = 1;
  Integer ItemHeight() const { return TextHeightOf(FCombo->Font()) + 2; }
  // The combo box keeps the focus while its list is down.
  bool CanFocus() const override { return false; }
  // For example, Index 9, Top 0 and Rows 7 give Top 3. Index -1 would give Top -1, which max
  // resets to 0.
  void Scroll() {
    if (Index < Top) Top = Index;
    if (Index >= Top + Rows) Top = Index - Rows + 1;
    Top = std::max(0, Top);
    Invalidate();
  }

 protected:
  // WS_BORDER adds the frame that DropDown leaves 2 extra pixels of height for.
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    params.Style |= WS_BORDER;
  }
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(ClientRect());
    c->Font()->Assign(FCombo->Font());
    Integer h = ItemHeight();
    for (Integer row = 0; row < Rows && Top + row < FCombo->ItemCount(); ++row) {
      TRect r = Rect(0, row * h, ClientWidth(), row * h + h);
      if (Top + row == Index) {
        c->Brush()->SetColor(clHighlight);
        c->FillRect(r);
        c->Font()->SetColor(clHighlightText);
      } else {
        c->Font()->SetColor(FCombo->Font()->GetColor());
      }
      DrawCellText(c, r, FCombo->ItemText(Top + row), taLeftJustify);
    }
  }
  // No member may be used after CloseUp returns, because the list no longer exists.
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    Index = Top + y / ItemHeight();
    FCombo->CloseUp(true);  // frees this list
  }

 private:
  TDBLookupComboBox* FCombo;
};

IMPLEMENT_CLASS(TDBLookupComboBox) {
  PubAnchors(b);
  PubBiDiMode(b);
  PubColor(b);
  PubConstraints(b);
  PubCtl3D(b);
  b.Prop<&TDBLookupControl::DataField, &TDBLookupControl::SetDataField>("DataField", TypeInfo_String);
  b.Prop<&TDBLookupControl::DataSource, &TDBLookupControl::SetDataSource>("DataSource", ClassTypeInfo<TDataSource>);
  PubDrag(b);
  b.Prop<&TDBLookupComboBox::FDropDownRows, &TDBLookupComboBox::SetDropDownRows>("DropDownRows", TypeInfo_Integer)
      .Default(7);
  b.Prop<&TDBLookupComboBox::FDropDownWidth, &TDBLookupComboBox::SetDropDownWidth>("DropDownWidth",
                                                                                   TypeInfo_Integer)
      .Default(0);
  PubEnabled(b);
  PubFont(b);
  PubLookup(b);
  PubParentBiDiMode(b);
  PubParentColor(b, false);
  PubParentCtl3D(b);
  PubParentFont(b);
  PubParentShowHint(b);
  PubPopupMenu(b);
  b.Prop<&TDBLookupControl::ReadOnly, &TDBLookupControl::SetReadOnly>("ReadOnly", TypeInfo_Boolean).Default(false);
  PubShowHint(b);
  PubTabOrder(b);
  PubTabStop(b, true);
  PubVisible(b);
  PubClick(b);
  b.Prop<&TDBLookupComboBox::OnCloseUp, &TDBLookupComboBox::OnCloseUp>("OnCloseUp", TypeInfo_TNotifyEvent);
  PubDragEvents(b);
  b.Prop<&TDBLookupComboBox::OnDropDown, &TDBLookupComboBox::OnDropDown>("OnDropDown", TypeInfo_TNotifyEvent);
  PubEnterExit(b);
  PubKeyEvents(b);
  PubMouseEvents(b);
  PubStartDrag(b);
}

TDBLookupComboBox::TDBLookupComboBox(TComponent* owner) : TDBLookupControl(owner) {
  FWidth = 145;
  FHeight = 21;
}

// A list still dropped down when the combo is destroyed is freed here.
TDBLookupComboBox::~TDBLookupComboBox() {
  Destroying();
  delete FList;
  FList = nullptr;
}

// Does nothing when the list is already open or empty. Rows is min(DropDownRows, ItemCount); for
// example, 7 rows and 3 items give 3. The list opens just below the combo in host coordinates and
// is at least as wide as the combo.
void TDBLookupComboBox::DropDown() {
  if (FList || ItemCount() == 0) return;
  OnDropDown(this);
  TCustomForm* form = GetParentForm(this);
  TWinControl* host = form ? static_cast<TWinControl*>(form) : Parent();
  if (!host) return;
  FList = new TPopupList(this, host);
  FList->Rows = std::max(1, std::min(FDropDownRows, ItemCount()));
  FList->Index = ItemIndex();
  TPoint at = ClientToParent(Point(0, Height()), host);
  Integer w = std::max(FDropDownWidth, Width());
  FList->SetBounds(at.X, at.Y, w, FList->Rows * FList->ItemHeight() + 2);
  FList->BringToFront();
  FList->Scroll();
  FList->Show();
}

// The index is read and FList cleared before the delete, so calls made during SelectItem or
// OnCloseUp see a closed list. The selection changes only when accepted with an item highlighted.
void TDBLookupComboBox::CloseUp(bool accept) {
  if (!FList) return;
  Integer index = FList->Index;
  TPopupList* list = FList;
  FList = nullptr;
  delete list;
  if (accept && index >= 0) SelectItem(index);
  OnCloseUp(this);
  Invalidate();
}

// Each left click toggles the list.
void TDBLookupComboBox::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) {
  if (CanFocus() && !Focused()) SetFocus();
  TDBLookupControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (FList) CloseUp(false);
  else DropDown();
}

// While the list is open, Up/Down move only the highlight, and the value changes on Return. Scroll
// is skipped when Return or Escape has already freed the list. Alt+Down or F4 opens it. Other keys
// fall through to the base class, which changes the value directly.
void TDBLookupComboBox::KeyDown(Word& key, TShiftState shift) {
  if (FList) {
    switch (key) {
      case VK_UP: FList->Index = std::max(0, FList->Index - 1); break;
      case VK_DOWN: FList->Index = std::min(ItemCount() - 1, FList->Index + 1); break;
      case VK_RETURN: CloseUp(true); break;
      case VK_ESCAPE: CloseUp(false); break;
      default: return;
    }
    if (FList) FList->Scroll();
    key = 0;
    return;
  }
  if ((key == VK_DOWN && shift.Contains(ssAlt)) || key == VK_F4) {
    DropDown();
    key = 0;
    return;
  }
  TDBLookupControl::KeyDown(key, shift);
}

// Leaving the combo closes the list without accepting.
void TDBLookupComboBox::DoExit() {
  CloseUp(false);
  TDBLookupControl::DoExit();
}

void TDBLookupComboBox::KeyValueChanged() { Invalidate(); }

// The arrow button is 17 pixels wide, or half the frame when that is narrower. Focus highlights
// the text only while the list is closed.
void TDBLookupComboBox::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(FColor);
  c->FillRect(client);
  TRect frame = client;
  DrawEdge(c, frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  Integer button = std::min(17, frame.Width() / 2);
  TRect text = Rect(frame.Left, frame.Top, frame.Right - button, frame.Bottom);
  TRect arrow = Rect(frame.Right - button, frame.Top, frame.Right, frame.Bottom);
  c->Font()->Assign(FFont.get());
  if (Focused() && !FList) {
    c->Brush()->SetColor(clHighlight);
    c->FillRect(text);
    c->Font()->SetColor(clHighlightText);
  }
  DrawCellText(c, text, Text(), taLeftJustify);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(arrow);
  TRect edge = arrow;
  DrawEdge(c, edge, EDGE_RAISED, BF_RECT);
  Integer cx = (arrow.Left + arrow.Right) / 2, cy = (arrow.Top + arrow.Bottom) / 2;
  c->Pen()->SetColor(Enabled() ? clBlack : clGrayText);
  c->Brush()->SetColor(Enabled() ? clBlack : clGrayText);
  c->Polygon({Point(cx - 3, cy - 1), Point(cx + 3, cy - 1), Point(cx, cy + 2)});
}

// Lets the streaming system create these classes by name.
void RegisterDBCtrlsClasses() {
  RegisterClasses({TDBText::StaticClass(), TDBEdit::StaticClass(), TDBImage::StaticClass(),
                   TDBNavigator::StaticClass(), TDBLookupListBox::StaticClass(),
                   TDBLookupComboBox::StaticClass()});
}

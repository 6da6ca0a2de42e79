// Data-aware controls bound to one field through DataSource and DataField
// (TDBText, TDBEdit, TDBImage, the lookup list and combo boxes) and the
// navigator that moves through and edits a data set.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DataSource.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class TStrings;
class TStringList;

// ---- TDBText ----------------------------------------------------------------------------

// Shows a field's text (a label that reads its caption from the field).
class TDBText : public TGraphicControl {
  DECLARE_CLASS(TDBText, TGraphicControl)
 public:
  explicit TDBText(TComponent* owner);
  ~TDBText() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value) { FDataLink->SetFieldName(value); }
  TField* Field() const { return FDataLink->Field(); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // The text shown: the field's display text (the component name while
  // designing without a field).
  String FieldText() const;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Paint() override;

 private:
  void DataChange(TObject* sender);
  std::unique_ptr<TFieldDataLink> FDataLink;
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
  bool FWordWrap = false;
};

// ---- TDBEdit ----------------------------------------------------------------------------

// A single-line edit of a field's text.
class TDBEdit : public TWinControl {
  DECLARE_CLASS(TDBEdit, TWinControl)
 public:
  explicit TDBEdit(TComponent* owner);
  ~TDBEdit() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value) { FDataLink->SetFieldName(value); }
  TField* Field() const { return FDataLink->Field(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer value) { FMaxLength = value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  // The text in the edit now.
  String Text() { return GetText(); }
  bool Modified() const { return FDataLink->Modified(); }
  TNotifyEvent OnChange;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(WideChar& key) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void DataChange(TObject* sender);
  void EditingChange(TObject* sender);
  void UpdateData(TObject* sender);
  void ActiveChange(TObject* sender);
  void ShowFieldText();
  void ApplyReadOnly();
  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FReadOnly = false;
  bool FAutoSelect = true;
  Integer FMaxLength = 0;
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FSetting = false;
  bool FFocused = false;
  bool FUserChange = false;
};

// ---- TDBImage -----------------------------------------------------------------------------

// Shows a picture kept in a blob field (BMP, PNG or JPEG bytes).
class TDBImage : public TCustomControl {
  DECLARE_CLASS(TDBImage, TCustomControl)
 public:
  explicit TDBImage(TComponent* owner);
  ~TDBImage() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value) { FDataLink->SetFieldName(value); }
  TField* Field() const { return FDataLink->Field(); }
  TPicture* Picture() const { return FPicture.get(); }
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool value) { FAutoDisplay = value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool QuickDraw() const { return FQuickDraw; }
  void SetQuickDraw(bool value) { FQuickDraw = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  // Reads the picture from the field again.
  void LoadPicture();
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  void DataChange(TObject* sender);
  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TPicture> FPicture;
  bool FAutoDisplay = true;
  TFormBorderStyle FBorderStyle = bsSingle;
  bool FCenter = true;
  bool FStretch = false;
  bool FProportional = false;
  bool FQuickDraw = true;
  bool FReadOnly = false;
  bool FPictureLoaded = false;
};

// ---- TDBNavigator -------------------------------------------------------------------------

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = TSet<TNavigateBtn>;
PTypeInfo TypeInfo_TNavigateBtn();
// The navigator's "TButtonSet" (the media player has a set of the same name).
PTypeInfo TypeInfo_TNavButtonSet();
using ENavClick = TEvent<TObject*, TNavigateBtn>;
PTypeInfo TypeInfo_ENavClick();

class TDBNavigator : public TCustomControl {
  DECLARE_CLASS(TDBNavigator, TCustomControl)
 public:
  explicit TDBNavigator(TComponent* owner);
  ~TDBNavigator() override;
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* value);
  TButtonSet VisibleButtons() const { return FVisibleButtons; }
  void SetVisibleButtons(TButtonSet value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  bool ConfirmDelete() const { return FConfirmDelete; }
  void SetConfirmDelete(bool value) { FConfirmDelete = value; }
  TStrings* Hints() const;
  void SetHints(TStrings* value);
  // Runs a button's action as a click does.
  void BtnClick(TNavigateBtn button);
  bool ButtonEnabled(TNavigateBtn button) const;
  // The rectangle of a visible button (empty for a hidden one).
  TRect ButtonRect(TNavigateBtn button) const;
  // The hint of a button: Hints' line when given, else the default.
  String ButtonHint(TNavigateBtn button) const;
  bool IsHintsStored() const;

  ENavClick BeforeAction;
  ENavClick OnNavClick;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  class TNavDataLink;
  std::vector<TNavigateBtn> Shown() const;
  void DrawGlyph(TCanvas* c, TNavigateBtn button, const TRect& r, bool enabled);
  std::unique_ptr<TNavDataLink> FDataLink;
  TButtonSet FVisibleButtons;
  bool FFlat = false;
  bool FConfirmDelete = true;
  std::unique_ptr<TStringList> FHints;
  Integer FPressed = -1;
  Integer FFocusedButton = 0;
};

// ---- Lookup controls -------------------------------------------------------------------------

// A list of another data set's records that sets a key field: the list
// shows ListField of the ListSource's records; choosing one sets DataField
// to that record's KeyField. A lookup field as DataField brings its own
// list data set, key and result fields.
class TDBLookupControl : public TCustomControl {
  DECLARE_CLASS(TDBLookupControl, TCustomControl)
 public:
  explicit TDBLookupControl(TComponent* owner);
  ~TDBLookupControl() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value);
  TField* Field() const { return FDataLink->Field(); }
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* value);
  const String& KeyField() const { return FKeyFieldName; }
  void SetKeyField(const String& value);
  const String& ListField() const { return FListFieldName; }
  void SetListField(const String& value);
  Integer ListFieldIndex() const { return FListFieldIndex; }
  void SetListFieldIndex(Integer value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  // The key value shown as selected.
  TVariant KeyValue() const;
  void SetKeyValue(const TVariant& value);
  // The text of the selected record.
  String Text() const;
  // The list's rows: key values and texts (read from the list data set).
  Integer ItemCount() const;
  String ItemText(Integer index) const;
  Integer ItemIndex() const;
  // Chooses a row: sets the data field (or KeyValue without one).
  void SelectItem(Integer index);
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;

 protected:
  virtual void ListChanged();
  virtual void KeyValueChanged();
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  class TListSourceLink;
  void DataChange(TObject* sender);
  void ActiveChange(TObject* sender);
  void ReadList() const;
  TDataSet* ListDataSet() const;
  TField* KeyDataField() const;

  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TListSourceLink> FListLink;
  std::unique_ptr<class TDataSource> FLookupSource;  // for a lookup field's data set
  String FKeyFieldName;
  String FListFieldName;
  Integer FListFieldIndex = 0;
  bool FReadOnly = false;
  TVariant FKeyValue;
  mutable bool FListValid = false;
  mutable std::vector<TVariant> FKeys;
  mutable std::vector<String> FTexts;
};

class TDBLookupListBox : public TDBLookupControl {
  DECLARE_CLASS(TDBLookupListBox, TDBLookupControl)
 public:
  explicit TDBLookupListBox(TComponent* owner);
  Integer RowCount() const;
  void SetRowCount(Integer value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  Integer TopIndex() const { return FTopIndex; }
  Integer ItemHeight() const;
  bool IsRowCountStored() const { return FRowCount > 0; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void KeyValueChanged() override;
  void ListChanged() override;

 private:
  void MakeVisible();
  Integer FRowCount = 0;
  Integer FTopIndex = 0;
  TFormBorderStyle FBorderStyle = bsSingle;
};

class TDBLookupComboBox : public TDBLookupControl {
  DECLARE_CLASS(TDBLookupComboBox, TDBLookupControl)
 public:
  explicit TDBLookupComboBox(TComponent* owner);
  ~TDBLookupComboBox() override;
  Integer DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(Integer value) { FDropDownRows = value; }
  Integer DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(Integer value) { FDropDownWidth = value; }
  bool ListVisible() const { return FList != nullptr; }
  void DropDown();
  void CloseUp(bool accept);
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyValueChanged() override;
  void DoExit() override;

 private:
  class TPopupList;
  Integer FDropDownRows = 7;
  Integer FDropDownWidth = 0;
  TPopupList* FList = nullptr;
};

// Registers the controls of this unit for streaming.
void RegisterDBCtrlsClasses();

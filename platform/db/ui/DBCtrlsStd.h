// Data-aware controls on the native widgets of the standard controls:
// check box, memo and rich edit, list box, combo box; and the radio group.
// Each binds one field through DataSource and DataField.
#pragma once

#include <memory>

#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"

class TStrings;
class TStringList;

// The common part: a windowed control with a field data link.
class TDBNativeControl : public TWinControl {
  DECLARE_CLASS(TDBNativeControl, TWinControl)
 public:
  explicit TDBNativeControl(TComponent* owner);
  ~TDBNativeControl() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value) { FDataLink->SetFieldName(value); }
  TField* Field() const { return FDataLink->Field(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  TFieldDataLink* DataLink() const { return FDataLink.get(); }
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnChange;

 protected:
  // The field's value changed: show it.
  virtual void DataChange() {}
  // Write the control's value into the field.
  virtual void UpdateData() {}
  virtual void EditingChange() {}
  void DoExit() override;
  // The user changed the control: puts the record into edit mode without
  // showing the field's old value over the change.
  bool BeginUserChange();
  bool FSetting = false;
  bool FUserChange = false;

 private:
  void DataChangeEvent(TObject*) { DataChange(); }
  void UpdateDataEvent(TObject*) { UpdateData(); }
  void EditingChangeEvent(TObject*) { EditingChange(); }
  void ActiveChangeEvent(TObject*) {
    DataChange();
    EditingChange();
  }
  std::unique_ptr<TFieldDataLink> FDataLink;
  bool FReadOnly = false;
};

class TDBCheckBox : public TDBNativeControl {
  DECLARE_CLASS(TDBCheckBox, TDBNativeControl)
 public:
  explicit TDBCheckBox(TComponent* owner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  const String& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const String& value);
  const String& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const String& value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { FWordWrap = value; }
  // 0 unchecked, 1 checked, 2 grayed (no value).
  Integer State() const { return FState; }
  bool Checked() const { return FState == 1; }
  // Toggles as a click does.
  void Toggle();
  void Dispatch(TMessage& message) override;
  bool IsValueCheckedStored() const { return FValueChecked != "True"; }
  bool IsValueUncheckedStored() const { return FValueUnchecked != "False"; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DataChange() override;

 private:
  void PushState();
  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  String FValueChecked = "True";
  String FValueUnchecked = "False";
  bool FWordWrap = false;
  Integer FState = 2;
};

class TDBMemo : public TDBNativeControl {
  DECLARE_CLASS(TDBMemo, TDBNativeControl)
 public:
  explicit TDBMemo(TComponent* owner);
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool value) { FAutoDisplay = value; }
  Integer MaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer value);
  Integer ScrollBars() const { return FScrollBars; }
  void SetScrollBars(Integer value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  String Text() { return GetText(); }
  void LoadMemo();
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DataChange() override;
  void UpdateData() override;
  void EditingChange() override;

 private:
  void ApplyOptions();
  bool FAutoDisplay = true;
  Integer FMaxLength = 0;
  Integer FScrollBars = 0;  // TScrollStyle
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
  TAlignment FAlignment = taLeftJustify;
};

// A memo of a field that holds formatted text; the widget set here edits
// its plain text.
class TDBRichEdit : public TDBMemo {
  DECLARE_CLASS(TDBRichEdit, TDBMemo)
 public:
  explicit TDBRichEdit(TComponent* owner) : TDBMemo(owner) {}
};

class TDBListBox : public TDBNativeControl {
  DECLARE_CLASS(TDBListBox, TDBNativeControl)
 public:
  explicit TDBListBox(TComponent* owner);
  ~TDBListBox() override;
  TStrings* Items() const;
  void SetItems(TStrings* value);
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer value);
  Integer Style() const { return FStyle; }
  void SetStyle(Integer value) { FStyle = value; }
  // The item that shows the field's value (-1: none).
  Integer ItemIndex() const { return FItemIndex; }
  // Chooses an item as a click does.
  void SelectItem(Integer index);
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DataChange() override;
  void UpdateData() override;

 private:
  void ItemsChanged(TObject*);
  std::unique_ptr<TStringList> FItems;
  Integer FItemHeight = 16;
  Integer FStyle = 0;  // TListBoxStyle
  Integer FItemIndex = -1;
};

class TDBComboBox : public TDBNativeControl {
  DECLARE_CLASS(TDBComboBox, TDBNativeControl)
 public:
  explicit TDBComboBox(TComponent* owner);
  ~TDBComboBox() override;
  TStrings* Items() const;
  void SetItems(TStrings* value);
  Integer Style() const { return FStyle; }
  void SetStyle(Integer value);
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer value) { FDropDownCount = value; }
  Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(Integer value) { FItemHeight = value; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  String Text() { return GetText(); }
  Integer ItemIndex() const;
  // Chooses an item as the drop-down list does.
  void SelectItem(Integer index);
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWndFinished() override;
  void DataChange() override;
  void UpdateData() override;

 private:
  void ItemsChanged(TObject*);
  void ShowValue();
  std::unique_ptr<TStringList> FItems;
  Integer FStyle = 0;  // TComboBoxStyle
  Integer FDropDownCount = 8;
  Integer FItemHeight = 16;
  bool FSorted = false;
};

// A group of radio buttons, one per item; the field holds the chosen
// item's value (Values, else the item's text).
class TDBRadioGroup : public TCustomControl {
  DECLARE_CLASS(TDBRadioGroup, TCustomControl)
 public:
  explicit TDBRadioGroup(TComponent* owner);
  ~TDBRadioGroup() override;
  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* value);
  String DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& value) { FDataLink->SetFieldName(value); }
  TField* Field() const { return FDataLink->Field(); }
  TStrings* Items() const;
  void SetItems(TStrings* value);
  TStrings* Values() const;
  void SetValues(TStrings* value);
  Integer Columns() const { return FColumns; }
  void SetColumns(Integer value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  Integer ItemIndex() const { return FItemIndex; }
  // The value of the field as the group shows it.
  const String& Value() const { return FValue; }
  void SelectItem(Integer index);
  // The circle-and-text rectangle of an item.
  TRect ItemRect(Integer index) const;
  void Notification(TComponent* component, TOperation operation) override;
  void Dispatch(TMessage& message) override;
  bool IsValuesStored() const;
  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  void DataChange(TObject*);
  void UpdateData(TObject*);
  void ListChanged(TObject*);
  String ItemValue(Integer index) const;
  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TStringList> FItems;
  std::unique_ptr<TStringList> FValues;
  Integer FColumns = 1;
  bool FReadOnly = false;
  Integer FItemIndex = -1;
  String FValue;
};

void RegisterDBCtrlsStdClasses();

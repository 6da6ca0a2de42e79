// TField, the component that gives access to one column (or one
// calculated or looked-up value) of a data set's current record, and
// TFields, a data set's ordered list of fields.
//
// A persistent field is owned by the form (or data module) and belongs to
// its data set for streaming: the data set lists it as its child and the
// reader hands the data set to it as its parent. A default field is made
// by the data set from its field definitions when it opens and is owned by
// the data set itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/db/DBTypes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Variants.h"

class TStrings;
class TFields;
class TObjectField;

class TField : public TComponent {
  DECLARE_CLASS(TField, TComponent)
 public:
  explicit TField(TComponent* owner);
  ~TField() override;

  // ---- Value access (of the data set's active record)
  TVariant Value() const { return GetAsVariant(); }
  void SetValue(const TVariant& value) { SetAsVariant(value); }
  String AsString() const { return GetAsString(); }
  void SetAsString(const String& value) { SetAsStringValue(value); }
  WideString AsWideString() const { return GetAsWideString(); }
  void SetAsWideString(const WideString& value) { SetAsWideStringValue(value); }
  Integer AsInteger() const { return GetAsInteger(); }
  void SetAsInteger(Integer value) { SetAsIntegerValue(value); }
  Int64 AsLargeInt() const { return GetAsLargeInt(); }
  void SetAsLargeInt(Int64 value) { SetAsLargeIntValue(value); }
  double AsFloat() const { return GetAsFloat(); }
  void SetAsFloat(double value) { SetAsFloatValue(value); }
  Currency AsCurrency() const { return GetAsCurrency(); }
  void SetAsCurrency(Currency value) { SetAsCurrencyValue(value); }
  bool AsBoolean() const { return GetAsBoolean(); }
  void SetAsBoolean(bool value) { SetAsBooleanValue(value); }
  TDateTime AsDateTime() const { return GetAsDateTime(); }
  void SetAsDateTime(TDateTime value) { SetAsDateTimeValue(value); }
  TVariant AsVariant() const { return GetAsVariant(); }
  void SetAsVariant(const TVariant& value);
  bool IsNull() const;
  void Clear();

  // Text for editing (Text) and for display (DisplayText), through
  // OnGetText when assigned; setting Text goes through OnSetText.
  String Text() const;
  void SetText(const String& value);
  String DisplayText() const;
  // The value before the current edit, and the edited value.
  TVariant OldValue() const;
  TVariant NewValue() const { return Value(); }

  // ---- Structure
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* value);
  TFieldType DataType() const { return FDataType; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind value);
  const WideString& FieldNameW() const { return FFieldName; }
  String FieldName() const;
  void SetFieldNameW(const WideString& value);
  void SetFieldName(const String& value);
  // The name with its parent fields' names ("Address.City").
  String FullName() const;
  // 1-based number of the field definition it is bound to (0: none).
  Integer FieldNo() const { return FFieldNo; }
  Integer Index() const;
  void SetIndex(Integer value);
  Integer Size() const { return FSize; }
  void SetSize(Integer value);
  // The record slot that holds this field's value (-1 while unbound).
  Integer Slot() const { return FSlot; }
  bool Calculated() const { return FFieldKind == fkCalculated; }
  bool Lookup() const { return FFieldKind == fkLookup; }
  virtual bool IsBlob() const { return false; }
  // Raises EDatabaseError "Invalid field size" when size does not fit this class.
  virtual void CheckTypeSize(Integer size) const;
  bool CanModify() const;
  TObjectField* ParentField() const { return FParentField; }
  void SetParentField(TObjectField* value);

  // ---- Published properties
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TAutoRefreshFlag AutoGenerateValue() const { return FAutoGenerateValue; }
  void SetAutoGenerateValue(TAutoRefreshFlag value) { FAutoGenerateValue = value; }
  String CustomConstraint() const { return FCustomConstraint; }
  void SetCustomConstraint(const String& value) { FCustomConstraint = value; }
  String ConstraintErrorMessage() const { return FConstraintErrorMessage; }
  void SetConstraintErrorMessage(const String& value) { FConstraintErrorMessage = value; }
  String DefaultExpression() const { return FDefaultExpression; }
  void SetDefaultExpression(const String& value) { FDefaultExpression = value; }
  // The label shown for the field (its name unless set).
  WideString DisplayLabelW() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
  String DisplayLabel() const;
  void SetDisplayLabelW(const WideString& value);
  void SetDisplayLabel(const String& value);
  String DisplayName() const { return DisplayLabel(); }
  Integer DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }
  void SetDisplayWidth(Integer value);
  String EditMask() const { return FEditMask; }
  void SetEditMask(const String& value) { FEditMask = value; }
  bool HasConstraints() const { return FHasConstraints; }
  String ImportedConstraint() const { return FImportedConstraint; }
  void SetImportedConstraint(const String& value) { FImportedConstraint = value; }
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* value);
  const WideString& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const WideString& value);
  const WideString& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const WideString& value);
  const WideString& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const WideString& value);
  bool LookupCache() const { return FLookupCache; }
  void SetLookupCache(bool value);
  const WideString& Origin() const { return FOrigin; }
  void SetOrigin(const WideString& value) { FOrigin = value; }
  TProviderFlags ProviderFlags() const { return FProviderFlags; }
  void SetProviderFlags(TProviderFlags value) { FProviderFlags = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool Required() const { return FRequired; }
  void SetRequired(bool value) { FRequired = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

  TFieldNotifyEvent OnChange;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;
  TFieldNotifyEvent OnValidate;

  // ---- Working with the data set
  // Moves the focus to the first data control that edits this field.
  void FocusControl();
  // Looks the lookup value up again (a lookup field with LookupCache).
  void RefreshLookupList();
  void ClearLookupList();
  // The value of a lookup field for key values, through the cache when on.
  TVariant LookupValue(const std::vector<TVariant>& keyValues);
  // Called by the data set after a value was stored (OnChange).
  virtual void Change();
  // Checks a new value before it is stored (OnValidate may raise).
  virtual void Validate(const TVariant& newValue);
  void Assign(TPersistent* source) override;

  // ---- Streaming
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader& reader) override;
  void DefineProperties(TFiler* filer) override;

  // For the data set: binding to a definition and to a record slot.
  void Bind(Integer fieldNo, Integer slot);
  void SetDataTypeInternal(TFieldType value) { FDataType = value; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

  // The stored value of the active record (Null when empty).
  const TVariant& GetData() const;
  // Stores a value through the data set (state, read-only and validation checks).
  void SetData(const TVariant& value);

  virtual String GetAsString() const;
  virtual void SetAsStringValue(const String& value);
  virtual WideString GetAsWideString() const;
  virtual void SetAsWideStringValue(const WideString& value);
  virtual Integer GetAsInteger() const;
  virtual void SetAsIntegerValue(Integer value);
  virtual Int64 GetAsLargeInt() const;
  virtual void SetAsLargeIntValue(Int64 value);
  virtual double GetAsFloat() const;
  virtual void SetAsFloatValue(double value);
  virtual Currency GetAsCurrency() const;
  virtual void SetAsCurrencyValue(Currency value);
  virtual bool GetAsBoolean() const;
  virtual void SetAsBooleanValue(bool value);
  virtual TDateTime GetAsDateTime() const;
  virtual void SetAsDateTimeValue(TDateTime value);
  virtual TVariant GetAsVariant() const;
  // A non-null variant value; the default dispatches on the variant's type.
  virtual void SetVarValue(const TVariant& value);
  virtual String GetText(bool displayText) const;
  virtual Integer GetDefaultWidth() const { return 10; }
  // The platform's description of the value kind for access errors ("String" ...).
  virtual String ClassDesc() const;
  [[noreturn]] void AccessError(const char* typeName) const;
  [[noreturn]] void RangeError(double value, double minValue, double maxValue) const;
  void PropertyChanged(bool layoutAffected);
  void CheckInactive() const;

  TFieldType FDataType = ftUnknown;
  Integer FSize = 0;

 private:
  friend class TDataSet;
  bool IsDisplayLabelStored() const { return !FDisplayLabel.empty(); }
  bool IsDisplayWidthStored() const { return FDisplayWidth > 0; }
  bool IsCalculatedWritten() const { return FFieldKind == fkCalculated; }

  TDataSet* FDataSet = nullptr;
  TObjectField* FParentField = nullptr;
  WideString FFieldName;
  TFieldKind FFieldKind = fkData;
  Integer FFieldNo = 0;
  Integer FSlot = -1;
  TAlignment FAlignment = taLeftJustify;
  TAutoRefreshFlag FAutoGenerateValue = arNone;
  String FCustomConstraint;
  String FConstraintErrorMessage;
  String FDefaultExpression;
  WideString FDisplayLabel;
  Integer FDisplayWidth = 0;
  String FEditMask;
  bool FHasConstraints = false;
  String FImportedConstraint;
  TDataSet* FLookupDataSet = nullptr;
  WideString FKeyFields;
  WideString FLookupKeyFields;
  WideString FLookupResultField;
  bool FLookupCache = false;
  WideString FOrigin;
  TProviderFlags FProviderFlags{pfInUpdate, pfInWhere};
  bool FReadOnly = false;
  bool FRequired = false;
  bool FVisible = true;
  // The value under validation, which reads return while OnValidate runs.
  const TVariant* FValidating = nullptr;
  // Key values (joined text) -> result of a lookup field with LookupCache.
  struct TLookupList;
  std::unique_ptr<TLookupList> FLookupList;
};

// A data set's fields in order. The list does not own them: persistent
// fields belong to the form, default fields to the data set.
class TFields {
 public:
  explicit TFields(TDataSet* dataSet) : FDataSet(dataSet) {}
  TDataSet* DataSet() const { return FDataSet; }
  Integer Count() const { return static_cast<Integer>(FList.size()); }
  TField* Fields(Integer index) const;
  TField* operator[](Integer index) const { return Fields(index); }
  const std::vector<TField*>& List() const { return FList; }
  void Add(TField* field);
  void Remove(TField* field);
  void Clear() { FList.clear(); }
  Integer IndexOf(const TField* field) const;
  void SetFieldIndex(TField* field, Integer value);
  // Without regard to case; nullptr when absent.
  TField* FindField(const String& fieldName) const;
  // EDatabaseError "Field '<name>' not found" when absent.
  TField* FieldByName(const String& fieldName) const;
  TField* FieldByNumber(Integer fieldNo) const;
  void GetFieldNames(TStrings* list) const;
  std::vector<String> FieldNames() const;

 private:
  TDataSet* FDataSet;
  std::vector<TField*> FList;
};

// The field classes, one per kind of value. Each converts between its
// stored value and the other access types and formats its text.
//
//   TStringField      TWideStringField  TGuidField
//   TNumericField:    TIntegerField (TSmallintField TWordField TAutoIncField)
//                     TLargeintField  TFloatField (TCurrencyField)  TBCDField
//                     TFMTBCDField
//   TBooleanField     TDateTimeField (TDateField TTimeField)  TSQLTimeStampField
//   TBinaryField:     TBytesField (TVarBytesField)
//   TBlobField:       TMemoField (TWideMemoField)  TGraphicField
//   TObjectField:     TADTField TArrayField TDataSetField TReferenceField
//   TAggregateField   TVariantField  TInterfaceField (TIDispatchField)
#pragma once

#include "platform/db/Field.h"

// A field holding text. It overrides the getter and setter of every access type it declares here,
// not just the string ones, so integer, float, boolean, date-time and variant access each has its
// own code in this class rather than TField's.
class TStringField : public TField {
  DECLARE_CLASS(TStringField, TField)
 public:
  explicit TStringField(TComponent* owner);
  bool FixedChar() const { return FFixedChar; }
  void SetFixedChar(bool value);
  bool Transliterate() const { return FTransliterate; }
  void SetTransliterate(bool value) { FTransliterate = value; }
  // TGuidField overrides this again, so a GUID field uses its own size check instead of this one.
  void CheckTypeSize(Integer size) const override;

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  bool GetAsBoolean() const override;
  void SetAsBooleanValue(bool value) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTimeValue(TDateTime value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  // The default display width equals the field size, so a string field of size 20 defaults to a
  // width of 20.
  Integer GetDefaultWidth() const override { return Size(); }

 private:
  // Both flags are plain members. FixedChar changes go through the out-of-line SetFixedChar, while
  // SetTransliterate only stores its argument. Transliteration is on by default.
  bool FFixedChar = false;
  bool FTransliterate = true;
};

// Only variant access is overridden, so every other conversion, the size check and the default
// width come from TStringField.
class TWideStringField : public TStringField {
  DECLARE_CLASS(TWideStringField, TStringField)
 public:
  explicit TWideStringField(TComponent* owner);

 protected:
  TVariant GetAsVariant() const override;
};

// GUID values are handled as a string field. The only difference from TStringField declared here
// is the size check; all conversions are inherited.
class TGuidField : public TStringField {
  DECLARE_CLASS(TGuidField, TStringField)
 public:
  explicit TGuidField(TComponent* owner);
  void CheckTypeSize(Integer size) const override;
};

// The common base of the numeric fields below. It holds a display format and an edit format, both
// empty by default and both changed only through out-of-line setters.
class TNumericField : public TField {
  DECLARE_CLASS(TNumericField, TField)
 public:
  explicit TNumericField(TComponent* owner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& value);
  const String& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const String& value);

 protected:
  // Takes a displayText flag of the same name as the parameter of GetText, which the numeric
  // subclasses override.
  String FormatNumber(double value, bool displayText) const;

 private:
  String FDisplayFormat;
  String FEditFormat;
};

// A field with an Integer value. TSmallintField, TWordField and TAutoIncField derive from it and
// declare nothing but a public constructor, so they differ from it only in what their constructors
// set up.
class TIntegerField : public TNumericField {
  DECLARE_CLASS(TIntegerField, TNumericField)
 public:
  explicit TIntegerField(TComponent* owner);
  // MinValue and MaxValue are stored as given, with no check against each other or against the
  // range bounds. Both default to 0.
  Integer MaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer value) { FMaxValue = value; }
  Integer MinValue() const { return FMinValue; }
  void SetMinValue(Integer value) { FMinValue = value; }

 protected:
  // The protected constructor lets subclasses pass their own field type and Int64 bounds, which
  // can lie outside the range an Integer can hold.
  TIntegerField(TComponent* owner, TFieldType type, Int64 minRange, Int64 maxRange);
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  Int64 GetAsLargeInt() const override;
  void SetAsLargeIntValue(Int64 value) override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;

 private:
  // Taking an Int64 allows a value to be checked before it is narrowed to Integer.
  void CheckRange(Int64 value) const;
  Integer FMaxValue = 0;
  Integer FMinValue = 0;
  // These bounds have no default member initializer, so every constructor has to set them.
  Int64 FMinRange;
  Int64 FMaxRange;
};

class TSmallintField : public TIntegerField {
  DECLARE_CLASS(TSmallintField, TIntegerField)
 public:
  explicit TSmallintField(TComponent* owner);
};

class TWordField : public TIntegerField {
  DECLARE_CLASS(TWordField, TIntegerField)
 public:
  explicit TWordField(TComponent* owner);
};

class TAutoIncField : public TIntegerField {
  DECLARE_CLASS(TAutoIncField, TIntegerField)
 public:
  explicit TAutoIncField(TComponent* owner);
};

// A field with an Int64 value. Unlike TIntegerField it has no range bounds beyond MinValue and
// MaxValue, which default to 0.
class TLargeintField : public TNumericField {
  DECLARE_CLASS(TLargeintField, TNumericField)
 public:
  explicit TLargeintField(TComponent* owner);
  Int64 MaxValue() const { return FMaxValue; }
  void SetMaxValue(Int64 value) { FMaxValue = value; }
  Int64 MinValue() const { return FMinValue; }
  void SetMinValue(Int64 value) { FMinValue = value; }

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  Int64 GetAsLargeInt() const override;
  void SetAsLargeIntValue(Int64 value) override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;
  // A fixed default width of 15, not derived from the field size.
  Integer GetDefaultWidth() const override { return 15; }

 private:
  Int64 FMaxValue = 0;
  Int64 FMinValue = 0;
};

// A field with a double value. It overrides GetAsLargeInt but not SetAsLargeIntValue, so
// large-integer writes use the inherited setter.
class TFloatField : public TNumericField {
  DECLARE_CLASS(TFloatField, TNumericField)
 public:
  explicit TFloatField(TComponent* owner);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool value);
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double value) { FMaxValue = value; }
  double MinValue() const { return FMinValue; }
  void SetMinValue(double value) { FMinValue = value; }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer value);

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  ::Currency GetAsCurrency() const override;
  void SetAsCurrencyValue(::Currency value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;

  // Protected, not private, so subclasses such as TCurrencyField can set it directly. Outside code
  // changes it through the out-of-line SetCurrency.
  bool FCurrency = false;

 private:
  double FMaxValue = 0;
  double FMinValue = 0;
  // Precision defaults to 15 here, while TBCDField starts at 0.
  Integer FPrecision = 15;
};

class TCurrencyField : public TFloatField {
  DECLARE_CLASS(TCurrencyField, TFloatField)
 public:
  explicit TCurrencyField(TComponent* owner);
};

// A field whose value is a Currency. No large-integer getter or setter is overridden, so that
// access type falls back to TField.
class TBCDField : public TNumericField {
  DECLARE_CLASS(TBCDField, TNumericField)
 public:
  explicit TBCDField(TComponent* owner);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool value);
  ::Currency MaxValue() const { return FMaxValue; }
  void SetMaxValue(::Currency value) { FMaxValue = value; }
  ::Currency MinValue() const { return FMinValue; }
  void SetMinValue(::Currency value) { FMinValue = value; }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer value);
  // Like the string, GUID, blob and binary fields, it overrides CheckTypeSize, so
  // FieldClassAcceptsSize can give a different answer for it than for field classes that keep
  // TField's check.
  void CheckTypeSize(Integer size) const override;

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  ::Currency GetAsCurrency() const override;
  void SetAsCurrencyValue(::Currency value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;

 private:
  bool FCurrency = false;
  ::Currency FMaxValue;
  ::Currency FMinValue;
  Integer FPrecision = 0;
};

// Decimals with more digits than Currency holds; the value is kept as
// exact decimal text.
class TFMTBCDField : public TNumericField {
  DECLARE_CLASS(TFMTBCDField, TNumericField)
 public:
  explicit TFMTBCDField(TComponent* owner);
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool value);
  // The limits are strings, matching the decimal-text value. Both are empty by default.
  const String& MaxValue() const { return FMaxValue; }
  void SetMaxValue(const String& value) { FMaxValue = value; }
  const String& MinValue() const { return FMinValue; }
  void SetMinValue(const String& value) { FMinValue = value; }
  Integer Precision() const { return FPrecision; }
  void SetPrecision(Integer value);
  void CheckTypeSize(Integer size) const override;

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  Int64 GetAsLargeInt() const override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  ::Currency GetAsCurrency() const override;
  void SetAsCurrencyValue(::Currency value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;

 private:
  bool FCurrency = false;
  String FMaxValue;
  String FMinValue;
  Integer FPrecision = 15;
};

// A field with a bool value. The words used for true and false start as True and False, and the
// display values string starts empty and is changed only through the out-of-line SetDisplayValues.
class TBooleanField : public TField {
  DECLARE_CLASS(TBooleanField, TField)
 public:
  explicit TBooleanField(TComponent* owner);
  const String& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const String& value);

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  bool GetAsBoolean() const override;
  void SetAsBooleanValue(bool value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  Integer GetDefaultWidth() const override;

 private:
  String FDisplayValues;
  String FTextTrue = "True";
  String FTextFalse = "False";
};

// A field with a TDateTime value that can also be read and written as a float. TDateField and
// TTimeField override only DefaultFormat and ParseText, so everything else they do with text comes
// from the code here.
class TDateTimeField : public TField {
  DECLARE_CLASS(TDateTimeField, TField)
 public:
  explicit TDateTimeField(TComponent* owner);
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& value);

 protected:
  // The protected constructor lets subclasses supply their own field type.
  TDateTimeField(TComponent* owner, TFieldType type);
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTimeValue(TDateTime value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;
  Integer GetDefaultWidth() const override;
  // The format used without DisplayFormat ("c" for date and time).
  virtual String DefaultFormat() const;
  // The hook through which subclasses read text in their own way; TDateField and TTimeField
  // override it.
  virtual TDateTime ParseText(const String& text) const;

 private:
  String FDisplayFormat;
};

class TDateField : public TDateTimeField {
  DECLARE_CLASS(TDateField, TDateTimeField)
 public:
  explicit TDateField(TComponent* owner);

 protected:
  String DefaultFormat() const override;
  TDateTime ParseText(const String& text) const override;
};

class TTimeField : public TDateTimeField {
  DECLARE_CLASS(TTimeField, TDateTimeField)
 public:
  explicit TTimeField(TComponent* owner);

 protected:
  String DefaultFormat() const override;
  TDateTime ParseText(const String& text) const override;
};

// Overrides neither DefaultFormat nor ParseText, so it formats and parses exactly like
// TDateTimeField.
class TSQLTimeStampField : public TDateTimeField {
  DECLARE_CLASS(TSQLTimeStampField, TDateTimeField)
 public:
  explicit TSQLTimeStampField(TComponent* owner);
};

// The base of the fixed and variable byte fields; TBytesField and TVarBytesField declare nothing
// but constructors.
class TBinaryField : public TField {
  DECLARE_CLASS(TBinaryField, TField)
 public:
  explicit TBinaryField(TComponent* owner);
  void CheckTypeSize(Integer size) const override;

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;
};

class TBytesField : public TBinaryField {
  DECLARE_CLASS(TBytesField, TBinaryField)
 public:
  explicit TBytesField(TComponent* owner);
};

class TVarBytesField : public TBytesField {
  DECLARE_CLASS(TVarBytesField, TBytesField)
 public:
  explicit TVarBytesField(TComponent* owner);
};

// IsBlob always returns true here and in every subclass, since none of them overrides it.
class TBlobField : public TField {
  DECLARE_CLASS(TBlobField, TField)
 public:
  explicit TBlobField(TComponent* owner);
  bool IsBlob() const override { return true; }
  void CheckTypeSize(Integer size) const override;
  // FDataType is not declared in this class, so the blob type is read from an inherited member.
  TBlobType BlobType() const { return FDataType; }
  void SetBlobType(TBlobType value);
  // Raw bytes of the value, and whole-value loading and saving.
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;
  Integer BlobSize() const;
  // Modified can only be read from outside; FModified starts false and has no public setter.
  bool Modified() const { return FModified; }

 protected:
  // The protected constructor lets the memo field supply its own field type.
  TBlobField(TComponent* owner, TFieldType type);
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
  String GetText(bool displayText) const override;

 private:
  bool FModified = false;
};

// A blob field with its own transliteration flag, on by default and separate from TStringField's.
// Its protected constructor lets TWideMemoField supply a field type.
class TMemoField : public TBlobField {
  DECLARE_CLASS(TMemoField, TBlobField)
 public:
  explicit TMemoField(TComponent* owner);
  bool Transliterate() const { return FTransliterate; }
  void SetTransliterate(bool value) { FTransliterate = value; }

 protected:
  TMemoField(TComponent* owner, TFieldType type);

 private:
  bool FTransliterate = true;
};

// Only variant access is overridden; all other blob behaviour is inherited from TBlobField.
class TWideMemoField : public TMemoField {
  DECLARE_CLASS(TWideMemoField, TMemoField)
 public:
  explicit TWideMemoField(TComponent* owner);

 protected:
  TVariant GetAsVariant() const override;
};

// Adds nothing but a constructor to TBlobField.
class TGraphicField : public TBlobField {
  DECLARE_CLASS(TGraphicField, TBlobField)
 public:
  explicit TGraphicField(TComponent* owner);
};

// Fields whose value is made of other fields (abstract types, arrays,
// nested data sets, references). No ODBC driver here delivers such
// columns; the classes exist so that forms that use them read and write.
class TObjectField : public TField {
  DECLARE_CLASS(TObjectField, TField)
 public:
  explicit TObjectField(TComponent* owner);
  // The destructor is declared out of line. FFields is a member held by value, so it is destroyed
  // together with the field.
  ~TObjectField() override;
  // Returns a non-const reference, so callers can change the child field list in place.
  TFields& Fields() { return FFields; }
  const String& ObjectType() const { return FObjectType; }
  void SetObjectType(const String& value) { FObjectType = value; }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  TObjectField(TComponent* owner, TFieldType type);
  String GetAsString() const override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;

 private:
  // TField is a friend and can reach FFields and FObjectType directly, without going through the
  // accessors.
  friend class TField;
  TFields FFields;
  String FObjectType;
};

// Adds nothing but a constructor, and keeps TField's size check, unlike TArrayField and
// TReferenceField.
class TADTField : public TObjectField {
  DECLARE_CLASS(TADTField, TObjectField)
 public:
  explicit TADTField(TComponent* owner);
};

class TArrayField : public TObjectField {
  DECLARE_CLASS(TArrayField, TObjectField)
 public:
  explicit TArrayField(TComponent* owner);
  void CheckTypeSize(Integer size) const override;
};

class TDataSetField : public TObjectField {
  DECLARE_CLASS(TDataSetField, TObjectField)
 public:
  explicit TDataSetField(TComponent* owner);
  bool IncludeObjectField() const { return FIncludeObjectField; }
  void SetIncludeObjectField(bool value) { FIncludeObjectField = value; }
  // The data set that shows the nested records (set by that data set).
  TDataSet* NestedDataSet() const { return FNestedDataSet; }
  void SetNestedDataSet(TDataSet* value) { FNestedDataSet = value; }

 private:
  bool FIncludeObjectField = false;
  // A plain pointer, starting as nullptr; SetNestedDataSet only stores it.
  TDataSet* FNestedDataSet = nullptr;
};

class TReferenceField : public TObjectField {
  DECLARE_CLASS(TReferenceField, TObjectField)
 public:
  explicit TReferenceField(TComponent* owner);
  const String& ReferenceTableName() const { return FReferenceTableName; }
  void SetReferenceTableName(const String& value) { FReferenceTableName = value; }
  // The referenced table name starts empty, and its setter only stores it.
  void CheckTypeSize(Integer size) const override;

 private:
  String FReferenceTableName;
};

// A summary value over records (kept by data sets that maintain
// aggregates; the ADO data sets here do not, so its value stays Null).
class TAggregateField : public TField {
  // Every setter here only stores its argument, and only string and variant access are overridden.
  DECLARE_CLASS(TAggregateField, TField)
 public:
  explicit TAggregateField(TComponent* owner);
  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool value) { FCurrency = value; }
  const String& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const String& value) { FDisplayFormat = value; }
  const String& Expression() const { return FExpression; }
  void SetExpression(const String& value) { FExpression = value; }
  Integer GroupingLevel() const { return FGroupingLevel; }
  void SetGroupingLevel(Integer value) { FGroupingLevel = value; }
  const String& IndexName() const { return FIndexName; }
  void SetIndexName(const String& value) { FIndexName = value; }
  const String& AggDisplayName() const { return FDisplayName; }
  // Kept in its own FDisplayName under the name AggDisplayName.
  void SetAggDisplayName(const String& value) { FDisplayName = value; }

 protected:
  String GetAsString() const override;
  TVariant GetAsVariant() const override;

 private:
  bool FActive = false;
  bool FCurrency = false;
  String FDisplayFormat;
  String FExpression;
  Integer FGroupingLevel = 0;
  String FIndexName;
  String FDisplayName;
};

// A field with a variant value. It overrides string, integer, float, boolean, date-time and
// variant access, but not large-integer or currency access, which fall back to TField.
class TVariantField : public TField {
  DECLARE_CLASS(TVariantField, TField)
 public:
  explicit TVariantField(TComponent* owner);

 protected:
  String GetAsString() const override;
  void SetAsStringValue(const String& value) override;
  Integer GetAsInteger() const override;
  void SetAsIntegerValue(Integer value) override;
  double GetAsFloat() const override;
  void SetAsFloatValue(double value) override;
  bool GetAsBoolean() const override;
  void SetAsBooleanValue(bool value) override;
  TDateTime GetAsDateTime() const override;
  void SetAsDateTimeValue(TDateTime value) override;
  TVariant GetAsVariant() const override;
  void SetVarValue(const TVariant& value) override;
};

// Interface values have no representation in a database reached through
// ODBC; these fields read as Null.
class TInterfaceField : public TField {
  // Declares no conversions, so every access type comes from TField.
  DECLARE_CLASS(TInterfaceField, TField)
 public:
  explicit TInterfaceField(TComponent* owner);

 protected:
  // The protected constructor lets TIDispatchField supply its own field type.
  TInterfaceField(TComponent* owner, TFieldType type);
};

class TIDispatchField : public TInterfaceField {
  DECLARE_CLASS(TIDispatchField, TInterfaceField)
 public:
  explicit TIDispatchField(TComponent* owner);
};

// The field class for a field type (the platform's default table), or nullptr.
TClass DefaultFieldClass(TFieldType type);
// The field classes of the fields editor, in the platform's order.
const std::vector<TClass>& FieldClassList();
// Whether a field class accepts a size (its size check passes).
bool FieldClassAcceptsSize(TClass fieldClass, Integer size);
// Registers every field class for streaming by name.
void RegisterFieldClasses();

// The parameters of SQL commands and data sets: named values that are
// passed to the driver as bound parameters, never as text in the SQL.
#pragma once

#include <vector>

#include "platform/db/ADOTypes.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Variants.h"

class TParameters;

class TParameter : public TCollectionItem {
  DECLARE_CLASS(TParameter, TCollectionItem)
 public:
  explicit TParameter(TCollection* collection) : TCollectionItem(collection) {}

  const WideString& NameW() const { return FName; }
  String Name() const;
  void SetNameW(const WideString& value) { FName = value; }
  void SetName(const String& value);
  TParameterAttributes Attributes() const { return FAttributes; }
  void SetAttributes(TParameterAttributes value) { FAttributes = value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType value) { FDataType = value; }
  TParameterDirection Direction() const { return FDirection; }
  void SetDirection(TParameterDirection value) { FDirection = value; }
  Byte NumericScale() const { return FNumericScale; }
  void SetNumericScale(Byte value) { FNumericScale = value; }
  Byte Precision() const { return FPrecision; }
  void SetPrecision(Byte value) { FPrecision = value; }
  Integer Size() const { return FSize; }
  void SetSize(Integer value) { FSize = value; }
  const TVariant& Value() const { return FValue; }
  void SetValue(const TVariant& value);
  TParameters* Parameters() const;
  String GetDisplayName() const override { return Name(); }
  void Assign(TPersistent* source) override;
  // Reads the value from a field of the same type.
  void AssignField(TField* field);

 private:
  WideString FName;
  TParameterAttributes FAttributes;
  TFieldType FDataType = ftUnknown;
  TParameterDirection FDirection = pdInput;
  Byte FNumericScale = 0;
  Byte FPrecision = 0;
  Integer FSize = 0;
  TVariant FValue;
};

class TParameters : public TOwnedCollection {
  DECLARE_CLASS(TParameters, TOwnedCollection)
 public:
  explicit TParameters(TPersistent* owner);

  TParameter* Items(Integer index) const { return static_cast<TParameter*>(TCollection::Items(index)); }
  TParameter* operator[](Integer index) const { return Items(index); }
  TParameter* AddParameter() { return static_cast<TParameter*>(TCollection::Add()); }
  TParameter* CreateParameter(const String& name, TFieldType dataType, TParameterDirection direction,
                              Integer size, const TVariant& value);
  // Without regard to case; nullptr when absent.
  TParameter* FindParam(const String& name) const;
  // EADOError "Parameter '<name>' not found" when absent.
  TParameter* ParamByName(const String& name) const;
  TVariant ParamValues(const String& name) const { return ParamByName(name)->Value(); }
  void SetParamValues(const String& name, const TVariant& value) { ParamByName(name)->SetValue(value); }
  // Finds the ":Name" markers of SQL text (outside quotes and comments;
  // "::" is left alone); with doCreate the parameters are made anew, one
  // per distinct name. Answers the text with each marker replaced by '?'.
  String ParseSQL(const String& sql, bool doCreate);
  // The parameter names of SQL text in order of their markers.
  static std::vector<String> MarkerNames(const String& sql);
  // Asks the owner (a command or data set) to read the parameters anew
  // from its source.
  void Refresh();

 protected:
  using TOwnedCollection::Update;
};

// What a parameter collection's owner offers to refresh it.
class IParameterSource : public virtual IInterface {
 public:
  virtual void RefreshParameters() = 0;
};

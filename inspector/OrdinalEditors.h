// Editors of ordinal properties: integers (with named values for modal
// results, character sets and tab orders), characters, enumerations, sets
// with their element sub-properties, and 64-bit integers.
#pragma once

#include "inspector/PropEdit.h"
#include "platform/rtl/IntConsts.h"

class TOrdinalProperty : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TOrdinalProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  Integer GetEditLimit() override { return 63; }
};

class TIntegerProperty : public TOrdinalProperty {
  DECLARE_PROPERTY_EDITOR(TIntegerProperty)
 public:
  using TOrdinalProperty::TOrdinalProperty;
  String GetValue() override;
  void SetValue(const String& value) override;

 protected:
  // Integer text checked against the type's range, then written.
  void SetIntegerText(const String& value);
};

class TCharProperty : public TOrdinalProperty {
  DECLARE_PROPERTY_EDITOR(TCharProperty)
 public:
  using TOrdinalProperty::TOrdinalProperty;
  String GetValue() override;
  void SetValue(const String& value) override;

 protected:
  // The code of a character text: one character, "#" and a number, or "" (0).
  Int64 CodeOfText(const WideString& text);
};

class TWideCharProperty : public TCharProperty, public IWidePropertyValue {
  DECLARE_PROPERTY_EDITOR(TWideCharProperty)
 public:
  using TCharProperty::TCharProperty;
  WideString GetValueW() override;
  bool GetEditValueW(WideString& text) override { return TPropertyEditor::GetEditValueW(text); }
  void SetValueW(const WideString& value) override;
};

class TEnumProperty : public TOrdinalProperty {
  DECLARE_PROPERTY_EDITOR(TEnumProperty)
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() override;
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;

 protected:
  // The ordinal of a value name; "Invalid property value" when unknown.
  virtual Int64 ValueFromName(const String& name);
};

class TSetProperty : public TOrdinalProperty {
  DECLARE_PROPERTY_EDITOR(TSetProperty)
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() override;
  String GetValue() override;
  void GetProperties(const TGetPropProc& proc) override;
};

// One element of a set property, shown as "False" or "True".
class TSetElementProperty : public TNestedProperty {
 public:
  TSetElementProperty(const TPropertyEditor& parent, Int64 element, Integer bit);
  bool AllEqual() override;
  TPropertyAttributes GetAttributes() override;
  String GetName() override;
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;
  bool GetIsDefault() override;

 private:
  bool BitOf(Int64 set) const { return FBit < 64 && ((set >> FBit) & 1) != 0; }
  Int64 FElement;
  Integer FBit;
};

class TInt64Property : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TInt64Property)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  Integer GetEditLimit() override { return 63; }
  String GetValue() override;
  void SetValue(const String& value) override;
};

// An integer type with named values: the name when there is one, else the number.
class TNamedIntegerProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  String GetValue() override;
  void SetValue(const String& value) override;

 protected:
  virtual bool ToIdent(Int64 value, String& ident) = 0;
  virtual bool FromIdent(const String& ident, Int64& value) = 0;
};

class TFontCharsetProperty : public TNamedIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TFontCharsetProperty)
 public:
  using TNamedIntegerProperty::TNamedIntegerProperty;
  TPropertyAttributes GetAttributes() override { return {paValueList, paMultiSelect, paSortList}; }
  void GetValues(const TGetStrProc& proc) override;

 protected:
  bool ToIdent(Int64 value, String& ident) override;
  bool FromIdent(const String& ident, Int64& value) override;
};

class TModalResultProperty : public TIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TModalResultProperty)
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paMultiSelect, paRevertable};
  }
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;
};

// Short-cuts by their key text ("Ctrl+S"), "(None)" for none; the common
// short-cuts as value list.
class TShortCutProperty : public TIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TShortCutProperty)
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paMultiSelect, paRevertable};
  }
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;
};

class TTabOrderProperty : public TIntegerProperty {
  DECLARE_PROPERTY_EDITOR(TTabOrderProperty)
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() override { return {}; }
};

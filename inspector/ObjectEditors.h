// Editors of object-valued properties: owned persistent objects with their
// sub-properties (fonts with the font dialog), references to components and
// interfaces, and variants with their "Type" sub-property.
#pragma once

#include "inspector/PropDrawing.h"

class TClassProperty : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TClassProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() override {
    return {paSubProperties, paMultiSelect, paReadOnly};
  }
  String GetValue() override { return "(" + GetPropType()->Name + ")"; }
  void GetProperties(const TGetPropProc& proc) override;
};

class TFontProperty : public TClassProperty {
  DECLARE_PROPERTY_EDITOR(TFontProperty)
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() override {
    return {paSubProperties, paDialog, paMultiSelect, paReadOnly};
  }
  // The font dialog; on OK its font is written to every entry.
  void Edit() override;
};

class TComponentProperty : public TPropertyEditor, public IReferenceProperty {
  DECLARE_PROPERTY_EDITOR(TComponentProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  void Edit() override;
  TPropertyAttributes GetAttributes() override;
  Integer GetEditLimit() override { return 127; }
  void GetProperties(const TGetPropProc& proc) override;
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;
  TComponent* GetComponentReference() override;

 protected:
  // The component referenced by entry i.
  virtual TComponent* ReferenceAt(Integer index) const;
  // Whether a component may be the value.
  virtual bool Fits(TComponent* component);
  virtual void WriteReference(TComponent* component);
};

class TInterfaceProperty : public TComponentProperty {
  DECLARE_PROPERTY_EDITOR(TInterfaceProperty)
 public:
  using TComponentProperty::TComponentProperty;
  void GetValues(const TGetStrProc& proc) override;

 protected:
  TComponent* ReferenceAt(Integer index) const override;
  bool Fits(TComponent* component) override;
  void WriteReference(TComponent* component) override;
};

class TVariantProperty : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TVariantProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  TPropertyAttributes GetAttributes() override { return {paSubProperties, paMultiSelect}; }
  String GetValue() override;
  void SetValue(const String& value) override;
  void GetProperties(const TGetPropProc& proc) override;
};

// The type of a variant property's value, by name.
class TVariantTypeProperty : public TNestedProperty {
 public:
  using TNestedProperty::TNestedProperty;
  bool AllEqual() override;
  TPropertyAttributes GetAttributes() override { return {paValueList, paMultiSelect, paSortList}; }
  String GetName() override { return "Type"; }
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;
};

// The text of a variant as the editor shows it, and the variant a text gives.
String VariantText(const TVariant& value);
TVariant VariantFromText(const TVariant& current, const String& text);

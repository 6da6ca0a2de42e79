// Editors of text, float and date properties: strings (names, captions,
// font names), wide strings, floats, dates, times and date-times.
#pragma once

#include "inspector/PropDrawing.h"

// Edits float properties in general format, with precision set by the float type.
class TFloatProperty : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TFloatProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  String GetValue() override;
  void SetValue(const String& value) override;
};

// Edits short and long string properties, passing text through unchanged.
class TStringProperty : public TPropertyEditor {
  DECLARE_PROPERTY_EDITOR(TStringProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  Integer GetEditLimit() override;
  String GetValue() override { return GetStrValue(); }
  void SetValue(const String& value) override { SetStrValue(value); }
};

// Component names cannot be edited across a nested selection and are cut to 63 characters.
class TComponentNameProperty : public TStringProperty {
  DECLARE_PROPERTY_EDITOR(TComponentNameProperty)
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() override { return {paNotNestable}; }
  Integer GetEditLimit() override { return 63; }
};

// Offers the screen's fonts as a sorted drop-down list for one or several selected objects.
class TFontNameProperty : public TStringProperty, public TDefaultListDrawing {
  DECLARE_PROPERTY_EDITOR(TFontNameProperty)
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paMultiSelect, paSortList, paRevertable};
  }
  void GetValues(const TGetStrProc& proc) override;
};

// Every keystroke is applied.
class TCaptionProperty : public TStringProperty {
  DECLARE_PROPERTY_EDITOR(TCaptionProperty)
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() override {
    return {paMultiSelect, paAutoUpdate, paRevertable};
  }
};

// Writes only through the wide interface; the single-byte GetValue is for display.
class TWideStringProperty : public TPropertyEditor,
                            public IWidePropertyValue,
                            public IWidePropertyNames {
  DECLARE_PROPERTY_EDITOR(TWideStringProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  String GetValue() override;
  // Single-byte text is not taken: the wide form is the one that writes.
  void SetValue(const String&) override {}
  WideString GetValueW() override { return GetWideStrValue(); }
  // Forwards explicitly to the TPropertyEditor version, so the interfaces' declaration is settled
  // by the base editor's behaviour.
  bool GetEditValueW(WideString& text) override { return TPropertyEditor::GetEditValueW(text); }
  void SetValueW(const WideString& value) override { SetWideStrValue(value); }
  WideString GetNameW() override;
  // Offers no list of values.
  void GetValuesW(const std::function<void(const WideString&)>&) override {}
};

// Dates, times and both: empty text for 0 and 0 for empty text.
class TDateTimePropertyBase : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  // Allows several selected objects and reverting; no list or dialog.
  TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
  bool AllEqual() override;
  String GetValue() override;
  void SetValue(const String& value) override;

 protected:
  // Subclasses supply the text conversions; the base handles 0 and empty text before calling them.
  virtual String ToText(double value) = 0;
  virtual double FromText(const String& text) = 0;
};

// Converts with the platform's date format.
class TDateProperty : public TDateTimePropertyBase {
  DECLARE_PROPERTY_EDITOR(TDateProperty)
 public:
  using TDateTimePropertyBase::TDateTimePropertyBase;

 protected:
  String ToText(double value) override;
  double FromText(const String& text) override;
};

// Converts with the platform's time format.
class TTimeProperty : public TDateTimePropertyBase {
  DECLARE_PROPERTY_EDITOR(TTimeProperty)
 public:
  using TDateTimePropertyBase::TDateTimePropertyBase;

 protected:
  String ToText(double value) override;
  double FromText(const String& text) override;
};

// Converts with the platform's combined date and time format.
class TDateTimeProperty : public TDateTimePropertyBase {
  DECLARE_PROPERTY_EDITOR(TDateTimeProperty)
 public:
  using TDateTimePropertyBase::TDateTimePropertyBase;

 protected:
  String ToText(double value) override;
  double FromText(const String& text) override;
};

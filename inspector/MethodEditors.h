// Event properties: TMethodProperty assigns published methods of the
// designed root through the designer; TScriptMethodProperty also lets an
// event name a script procedure kept in the designer's event-handler name
// store. TDefaultMethodRegister answers whether a method fits an event type
// by its registered signatures.
#pragma once

#include <vector>

#include "inspector/PropDrawing.h"

class TzCustomFormDesigner;

// Marks an editor of events (the default component editor looks for it).
class IMethodProperty : public virtual IInterface {};

class TMethodProperty : public TPropertyEditor, public IMethodProperty {
  DECLARE_PROPERTY_EDITOR(TMethodProperty)
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() override;
  void Edit() override;
  TPropertyAttributes GetAttributes() override {
    return {paValueList, paMultiSelect, paSortList, paRevertable};
  }
  Integer GetEditLimit() override { return 63; }
  String GetValue() override;
  void GetValues(const TGetStrProc& proc) override;
  void SetValue(const String& value) override;

  // True when every edited object has a name path.
  virtual bool AllNamed();
  // "Button1Click", "MainFormCreate": the handler name a double click creates.
  virtual String GetFormMethodName();

 protected:
  // Assigns (or renames) the published method of that name.
  void SetMethodName(const String& newName);
  void CheckAllNamed();

 private:
  bool FShown = false;  // the set showed the new method already
};

class TScriptMethodProperty : public TMethodProperty, public IPropertyListDrawing {
  DECLARE_PROPERTY_EDITOR(TScriptMethodProperty)
 public:
  using TMethodProperty::TMethodProperty;
  bool AllEqual() override;
  String GetValue() override;
  void SetValue(const String& value) override;

  void ListMeasureWidth(const String&, TCanvas*, Integer&) override {}
  void ListMeasureHeight(const String&, TCanvas*, Integer&) override {}
  // Script procedures (names that are no method) are drawn in blue.
  void ListDrawValue(const String& value, TCanvas* canvas, const TRect& rect,
                     bool selected) override;

 private:
  TzCustomFormDesigner* FormDesigner() const;
};

// The method registry: event signatures with the methods that fit them.
class TDefaultMethodRegister {
 public:
  void Add(PTypeInfo eventType, const TMethod& method);
  // True when some entry has the same signature and the same method.
  bool Fits(PTypeInfo eventType, const TMethod& method) const;
  void Clear() { FEntries.clear(); }
  static bool SameSignature(PTypeInfo a, PTypeInfo b);

 private:
  struct TEntry {
    std::vector<String> ParamTypes;
    TMethod Method;
  };
  std::vector<TEntry> FEntries;
};

TDefaultMethodRegister& DefaultMethodRegister();

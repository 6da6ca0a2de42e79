// The property editor framework: the attribute set, the IProperty interface
// through which the inspector drives one published property of a
// selection, the editor base class with its typed value accessors (read the
// first object, write all objects, notify the designer once), nested
// editors, and CollectSelectionProperties, which builds the editors common
// to every selected object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "designintf/DesignIntf.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Variants.h"

class TPropertyEditor;

// ---- Attributes --------------------------------------------------------------------
// Bit numbers are stable: concrete editors return them.
enum TPropertyAttribute {
  paValueList,
  paSubProperties,
  paDialog,
  paMultiSelect,
  paAutoUpdate,
  paSortList,
  paReadOnly,
  paRevertable,
  paFullWidthName,
  paVolatileSubProperties,
  paVCL,
  paNotNestable,
  paDisplayReadOnly,
  paCustomDropDown,
  paValueEditable
};
using TPropertyAttributes = TSet<TPropertyAttribute>;

// ---- Editor classes ------------------------------------------------------------------
// An editor class: its name and how to create an editor of it for a
// designer and a number of entries. Classes are compared by identity.
struct TPropertyEditorClassRec {
  String Name;
  std::shared_ptr<TPropertyEditor> (*Create)(IDesigner* designer, Integer propCount);
};
using TPropertyEditorClass = const TPropertyEditorClassRec*;

// Gives an editor class its class record: put it in the class body.
#define DECLARE_PROPERTY_EDITOR(Name) \
 public:                              \
  static TPropertyEditorClass EditorClass();

// Defines the class record of an editor class that is constructed with
// (designer, propCount).
#define IMPLEMENT_PROPERTY_EDITOR(Name)                                                   \
  TPropertyEditorClass Name::EditorClass() {                                              \
    static const TPropertyEditorClassRec rec{                                             \
        #Name, [](IDesigner* d, Integer n) {                                              \
          return std::static_pointer_cast<TPropertyEditor>(std::make_shared<Name>(d, n)); \
        }};                                                                               \
    return &rec;                                                                          \
  }

// ---- IProperty -------------------------------------------------------------------------
// How the inspector drives one property of a selection. Editors live as long
// as a reference to them is held.
class IProperty : public virtual IInterface {
 public:
  virtual void Activate() = 0;
  virtual bool AllEqual() = 0;
  virtual bool AutoFill() = 0;
  virtual void Edit() = 0;
  virtual bool HasInstance(TPersistent* instance) = 0;
  virtual TPropertyAttributes GetAttributes() = 0;
  virtual Integer GetEditLimit() = 0;
  // The value for the edit box; false when it may not be edited.
  virtual bool GetEditValue(String& text) = 0;
  virtual String GetName() = 0;
  virtual void GetProperties(
      const std::function<void(const std::shared_ptr<IProperty>&)>& proc) = 0;
  virtual PPropInfo GetPropInfo() = 0;
  virtual PTypeInfo GetPropType() = 0;
  virtual String GetValue() = 0;
  virtual void GetValues(const TGetStrProc& proc) = 0;
  virtual void Revert() = 0;
  virtual void SetValue(const String& value) = 0;
  virtual bool ValueAvailable() = 0;
  // The second interface: the value need not be marked as changed.
  virtual bool GetIsDefault() = 0;
  // The third interface: the type kind of the property.
  virtual TTypeKind GetPropKind() = 0;
};
using PProperty = std::shared_ptr<IProperty>;
using TGetPropProc = std::function<void(const PProperty&)>;

// Wide text of editors of wide-text properties.
class IWidePropertyValue : public virtual IInterface {
 public:
  virtual WideString GetValueW() = 0;
  virtual bool GetEditValueW(WideString& text) = 0;
  virtual void SetValueW(const WideString& value) = 0;
};
class IWidePropertyNames : public virtual IInterface {
 public:
  virtual WideString GetNameW() = 0;
  virtual void GetValuesW(const std::function<void(const WideString&)>& proc) = 0;
};

// Errors that concrete editors raise.
[[noreturn]] void PropertyError(const String& message);

// ---- TPropertyEditor -------------------------------------------------------------------
struct TInstProp {
  TPersistent* Instance = nullptr;
  PPropInfo PropInfo = nullptr;
};
using TInstPropList = std::vector<TInstProp>;

class TPropertyEditor : public IProperty {
  DECLARE_PROPERTY_EDITOR(TPropertyEditor)
 public:
  TPropertyEditor(IDesigner* designer, Integer propCount);
  ~TPropertyEditor() override = default;

  virtual void Initialize() {}
  virtual void SetPropEntry(Integer index, TPersistent* instance, PPropInfo propInfo);

  // IProperty with the base behaviour.
  void Activate() override {}
  bool AllEqual() override { return FPropCount == 1; }
  bool AutoFill() override;
  void Edit() override;
  bool HasInstance(TPersistent* instance) override;
  TPropertyAttributes GetAttributes() override;
  Integer GetEditLimit() override { return 2047; }
  bool GetEditValue(String& text) override;
  String GetName() override;
  void GetProperties(const TGetPropProc&) override {}
  PPropInfo GetPropInfo() override { return Entry(0).PropInfo; }
  PTypeInfo GetPropType() override { return GetPropInfo()->PropType(); }
  String GetValue() override { return "(Unknown)"; }
  virtual WideString GetValueW();
  void GetValues(const TGetStrProc&) override {}
  void Revert() override;
  void SetValue(const String&) override {}
  virtual void SetValueW(const WideString&) {}
  bool ValueAvailable() override;
  bool GetIsDefault() override;
  TTypeKind GetPropKind() override { return GetPropType()->Kind; }

  IDesigner* Designer() const { return FDesigner; }
  Integer PropCount() const { return FPropCount; }
  TPersistent* GetComponent(Integer index) const { return Entry(index).Instance; }
  bool GetEditValueW(WideString& text);
  // GetValue when every entry holds the same value, else "".
  String GetVisualValue();
  // Tells the designer that the design changed (once per successful set).
  void Modified();

  // Typed access: getters read entry 0 (or entry i), setters write every
  // entry in order and then call Modified once.
  Int64 GetOrdValue() const { return GetOrdValueAt(0); }
  Int64 GetOrdValueAt(Integer index) const;
  void SetOrdValue(Int64 value);
  Extended GetFloatValue() const { return GetFloatValueAt(0); }
  Extended GetFloatValueAt(Integer index) const;
  void SetFloatValue(Extended value);
  Int64 GetInt64Value() const { return GetInt64ValueAt(0); }
  Int64 GetInt64ValueAt(Integer index) const;
  void SetInt64Value(Int64 value);
  String GetStrValue() const { return GetStrValueAt(0); }
  String GetStrValueAt(Integer index) const;
  // Skips entries whose property has no write accessor.
  void SetStrValue(const String& value);
  WideString GetWideStrValue() const { return GetWideStrValueAt(0); }
  WideString GetWideStrValueAt(Integer index) const;
  void SetWideStrValue(const WideString& value);
  TMethod GetMethodValue() const { return GetMethodValueAt(0); }
  TMethod GetMethodValueAt(Integer index) const;
  void SetMethodValue(const TMethod& value);
  TVariant GetVarValue() const { return GetVarValueAt(0); }
  TVariant GetVarValueAt(Integer index) const;
  void SetVarValue(const TVariant& value);
  TObject* GetObjectValueAt(Integer index) const;
  void SetObjectValue(TObject* value);
  IInterface* GetIntfValueAt(Integer index) const;
  void SetIntfValue(IInterface* value);

  const TInstProp& Entry(Integer index) const {
    return (*FPropList)[static_cast<std::size_t>(index)];
  }
  // True when valueAt(i) gives the same value for every entry.
  template <class ValueAt>
  bool EveryEntryEquals(ValueAt valueAt) const {
    auto first = valueAt(0);
    for (Integer i = 1; i < FPropCount; ++i)
      if (!(valueAt(i) == first)) return false;
    return true;
  }
  // True when the property of entry 0 has a write accessor.
  bool Writable() const { return GetPropInfoConst()->HasSetter; }

 protected:
  PPropInfo GetPropInfoConst() const { return Entry(0).PropInfo; }
  // For nested editors: share the parent's designer and entries.
  TPropertyEditor(const TPropertyEditor& parent, int);
  // Builds a sub-editor (set elements, variant type) on the same entries.
  template <class T, class... A>
  std::shared_ptr<T> MakeNested(A&&... args) {
    auto e = std::make_shared<T>(*this, std::forward<A>(args)...);
    e->Initialize();
    return e;
  }
  friend class TNestedProperty;

 private:
  IDesigner* FDesigner;
  Integer FPropCount;
  std::shared_ptr<TInstPropList> FPropList;
};

// An editor made from a parent editor: same designer, count and entries.
class TNestedProperty : public TPropertyEditor {
 public:
  explicit TNestedProperty(const TPropertyEditor& parent) : TPropertyEditor(parent, 0) {}
};

// ---- The common properties of a selection --------------------------------------------

// When false, read-only properties whose type is not a class are left out.
extern bool ShowReadOnlyProps;

using TPropertyEditorFilter = std::function<bool(const PProperty&)>;

// Builds the editors of the properties (of the kinds in the set) that every
// selected object has with the same name and type information and that get
// the same editor class for every object; each goes to proc in name order.
void GetComponentProperties(const TDesignerSelections& selection, TTypeKinds kinds,
                            IDesigner* designer, const TGetPropProc& proc,
                            const TPropertyEditorFilter& filter = nullptr);
inline void CollectSelectionProperties(const TDesignerSelections& selection, TTypeKinds kinds,
                                       IDesigner* designer, const TPropertyEditorFilter& filter,
                                       const TGetPropProc& proc) {
  GetComponentProperties(selection, kinds, designer, proc, filter);
}

// The writer's test: would the form writer leave this property out?
bool PropertyIsDefault(TPersistent* instance, PPropInfo prop);

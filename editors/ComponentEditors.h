// Component editors: small objects the designer creates on demand for one
// component. They offer verbs (the designer's context menu shows them above
// its own entries) and a default action run on a double click. Editors are
// registered per component class; the most specific registration wins, and
// TDefaultEditor serves every other component by opening its most likely
// event.
#pragma once

#include <memory>
#include <vector>

#include "designintf/DesignIntf.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/TypInfo.h"

class TzCustomFormDesigner;

class TBaseComponentEditor : public TObject {
  DECLARE_CLASS(TBaseComponentEditor, TObject)
 public:
  TBaseComponentEditor(TComponent*, IDesigner*) {}
};

// The editor of one component, reached through the designer's
// IComponentEditor. It lives as long as the caller holds it.
class TComponentEditor : public TBaseComponentEditor, public IComponentEditor {
  DECLARE_CLASS(TComponentEditor, TBaseComponentEditor)
 public:
  TComponentEditor(TComponent* component, IDesigner* designer);
  // Runs verb 0 when there are verbs.
  void Edit() override;
  void ExecuteVerb(Integer) override {}
  String GetVerb(Integer) override { return String(); }
  Integer GetVerbCount() override { return 0; }
  virtual void Copy() {}
  void PrepareItem(Integer, TMenuItemWrapper*) override {}
  // The component's owner is an inline (frame) component.
  bool IsInInlined() const;
  TComponent* GetComponent() const { return FComponent; }
  IDesigner* GetDesigner() const { return FDesigner; }

 private:
  TComponent* FComponent;
  IDesigner* FDesigner;
};

// The editor of every component without a registration of its own: its
// default edit opens the preferred event (OnCreate, then OnChange,
// OnChanged, OnClick; else the first event).
class TDefaultEditor : public TComponentEditor {
  DECLARE_CLASS(TDefaultEditor, TComponentEditor)
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
  // The event of the component the default edit opens; nullptr for none.
  PPropInfo PreferredEvent();

 protected:
  // Offered every event property in enumeration order while cont is set.
  virtual void EditProperty(PPropInfo prop, bool& cont);

 private:
  PPropInfo FFirst = nullptr;
  PPropInfo FBest = nullptr;
  bool FContinue = false;
};

// ---- The registry of component editors
using TComponentEditorFactory = std::shared_ptr<TComponentEditor> (*)(TComponent*, IDesigner*);
struct TComponentEditorClass {
  TClass Class = nullptr;
  TComponentEditorFactory Create = nullptr;
};
template <class E>
TComponentEditorClass EditorClassOf() {
  return {E::StaticClass(), [](TComponent* c, IDesigner* d) -> std::shared_ptr<TComponentEditor> {
            return std::make_shared<E>(c, d);
          }};
}

// Inserts a registration at the front (the newest is scanned first).
void RegisterComponentEditor(TClass componentClass, const TComponentEditorClass& editor);
// The editor for the component: the registration of the most specific
// class it is an instance of (the newer of two for one class), else a
// TDefaultEditor. Always an editor.
std::shared_ptr<TComponentEditor> GetComponentEditorOf(TComponent* component, IDesigner* designer);
// The editor class GetComponentEditorOf would construct.
TClass ComponentEditorClassFor(TComponent* component);
// Points the designer's editor hook at this registry (once).
void InstallComponentEditorRegistry();

// ---- Selection editors
// {B91F7A78-BB2C-45D9-957A-8A45A2D30435}
class ISelectionEditor {
 public:
  virtual ~ISelectionEditor() = default;
  virtual void ExecuteVerb(Integer index, const TDesignerSelections& selection) = 0;
  virtual String GetVerb(Integer index) = 0;
  virtual Integer GetVerbCount() = 0;
  virtual void PrepareItem(Integer index, TMenuItemWrapper* item) = 0;
  // Lets the editor hide properties from the inspector; true keeps one.
  virtual bool FilterProperty(const TDesignerSelections& selection, PPropInfo prop) = 0;
};

class TBaseSelectionEditor : public TObject, public ISelectionEditor {
  DECLARE_CLASS(TBaseSelectionEditor, TObject)
 public:
  explicit TBaseSelectionEditor(IDesigner* designer) : FDesigner(designer) {}
  void ExecuteVerb(Integer, const TDesignerSelections&) override {}
  String GetVerb(Integer) override { return String(); }
  Integer GetVerbCount() override { return 0; }
  void PrepareItem(Integer, TMenuItemWrapper*) override {}
  bool FilterProperty(const TDesignerSelections&, PPropInfo) override { return true; }
  IDesigner* Designer() const { return FDesigner; }

 private:
  IDesigner* FDesigner;
};

// The only registered selection editor (for TComponent): no verbs, no effect.
class TPureSelEditor : public TBaseSelectionEditor {
  DECLARE_CLASS(TPureSelEditor, TBaseSelectionEditor)
 public:
  using TBaseSelectionEditor::TBaseSelectionEditor;
};

using TSelectionEditorFactory = std::shared_ptr<TBaseSelectionEditor> (*)(IDesigner*);
struct TSelectionEditorDefinition {
  TClass ComponentClass = nullptr;
  TClass EditorClass = nullptr;
  TSelectionEditorFactory Create = nullptr;
};

// {C1360368-0099-4A7C-A4A8-7650503BA0C6}: the editors made for one selection.
class TSelectionEditorList {
 public:
  Integer Count() const { return static_cast<Integer>(FEditors.size()); }
  TBaseSelectionEditor* Items(Integer index) const {
    return FEditors.at(static_cast<std::size_t>(index)).get();
  }
  void Add(std::shared_ptr<TBaseSelectionEditor> editor) { FEditors.push_back(std::move(editor)); }

 private:
  std::vector<std::shared_ptr<TBaseSelectionEditor>> FEditors;
};

// Appends a definition (selection editors are kept in registration order).
void AddSelectionEditorDefinition(const TSelectionEditorDefinition& definition);
template <class E>
void RegisterSelectionEditor(TClass componentClass) {
  AddSelectionEditorDefinition({componentClass, E::StaticClass(),
                                [](IDesigner* designer) -> std::shared_ptr<TBaseSelectionEditor> {
                                  return std::make_shared<E>(designer);
                                }});
}
// The class every selected object descends from (TObject at the least);
// nullptr for an empty selection.
TClass CommonSelectionClass(const TDesignerSelections& selection);
// One editor per definition whose class is the common class or one of its
// ancestors, in registration order; empty for an empty selection.
std::unique_ptr<TSelectionEditorList> GetSelectionEditors(IDesigner* designer,
                                                          const TDesignerSelections& selection);

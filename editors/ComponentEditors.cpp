/*
 * Keeps two registries, component editors per class and selection editors, and builds editors from
 * them. Component registrations are inserted newest first; ChooseEntry picks the most specific
 * class the component is an instance of, and without a match a TDefaultEditor is made.
 * InstallComponentEditorRegistry routes the designer's editor hook to GetComponentEditorOf.
 * TDefaultEditor ranks a component's method properties by name and hands the winner to the form
 * designer to open. Selection editors are made for each definition whose class is an ancestor of,
 * or equal to, the selection's common class.
 */
#include "editors/ComponentEditors.h"

#include "designer/FormDesigner.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Component.h"

IMPLEMENT_CLASS(TBaseComponentEditor) {}
IMPLEMENT_CLASS(TComponentEditor) {}
IMPLEMENT_CLASS(TDefaultEditor) {}
IMPLEMENT_CLASS(TBaseSelectionEditor) {}
IMPLEMENT_CLASS(TPureSelEditor) {}

namespace {

struct TEditorEntry {
  TClass ComponentClass;
  TComponentEditorClass Editor;
};

// Newest first.
std::vector<TEditorEntry>& Entries() {
  static std::vector<TEditorEntry> entries;
  return entries;
}

std::vector<TSelectionEditorDefinition>& SelectionDefinitions() {
  static std::vector<TSelectionEditorDefinition> definitions;
  return definitions;
}

// Reaches the form designer only through IDesignerSelf; any other designer interface gives
// nullptr.
TzCustomFormDesigner* FormDesignerOf(IDesigner* designer) {
  auto* self = dynamic_cast<IDesignerSelf*>(designer);
  return self ? dynamic_cast<TzCustomFormDesigner*>(self->DesignerObject()) : nullptr;
}

// The entry chosen for a component: the best class starts as TPersistent,
// and an entry replaces it when the component is an instance of the entry's
// class, which differs from and descends from the best class.
const TEditorEntry* ChooseEntry(const TComponent* component) {
  TClass best = TPersistent::StaticClass();
  const TEditorEntry* chosen = nullptr;
  if (!component) return nullptr;
  // Descent must be strict, so of two entries for one class the first met, the newer, wins, and an
  // entry for TPersistent itself is never chosen. For B derived from A, entries [B newer, B older,
  // A] give the newer B: the older equals best, and A does not descend from B.
  for (const TEditorEntry& e : Entries()) {
    if (component->InheritsFrom(e.ComponentClass) && e.ComponentClass != best &&
        e.ComponentClass->InheritsFrom(best)) {
      best = e.ComponentClass;
      chosen = &e;
    }
  }
  return chosen;
}

// The preference rank of an event name: 4 OnCreate, 3 OnChange, 2 OnChanged, 1 OnClick, 0 other.
Integer Preference(const String& name) {
  // Compared in upper case, so onclick and OnClick rank alike.
  String upper = AsciiUpperCase(name);
  if (upper == "ONCREATE") return 4;
  if (upper == "ONCHANGE") return 3;
  if (upper == "ONCHANGED") return 2;
  if (upper == "ONCLICK") return 1;
  return 0;
}

}  // namespace

// ---- TComponentEditor
// ----------------------------------------------------------------------------------------

TComponentEditor::TComponentEditor(TComponent* component, IDesigner* designer)
    : TBaseComponentEditor(component, designer), FComponent(component), FDesigner(designer) {}

void TComponentEditor::Edit() {
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

bool TComponentEditor::IsInInlined() const {
  TComponent* owner = FComponent ? FComponent->Owner() : nullptr;
  return owner && owner->ComponentState().Contains(csInline);
}

// ---- TDefaultEditor
// ------------------------------------------------------------------------------------------

void TDefaultEditor::EditProperty(PPropInfo prop, bool&) {
  if (!FFirst) FFirst = prop;
  Integer rank = Preference(prop->Name);
  // Only a strictly higher rank replaces the best, so of equal ranks the first wins: events
  // OnClick, OnChange, OnEnter give OnChange, while OnEnter, OnExit give OnEnter as the first
  // event.
  if (rank > 0 && (!FBest || rank > Preference(FBest->Name))) {
    FBest = prop;
    if (FBest == FFirst) FFirst = nullptr;
  }
}

PPropInfo TDefaultEditor::PreferredEvent() {
  // The fields are cleared at both start and end, so no call sees another call's state.
  FFirst = FBest = nullptr;
  FContinue = true;
  TComponent* component = GetComponent();
  if (!component) return nullptr;
  for (PPropInfo prop : GetPropInfos(component->ClassType())) {
    if (!FContinue) break;
    if (prop->Kind() == tkMethod) EditProperty(prop, FContinue);
  }
  PPropInfo result = nullptr;
  // When an override clears cont, the scan stops and no event is returned.
  if (FContinue) result = FBest ? FBest : FFirst;
  FFirst = FBest = nullptr;
  return result;
}

// Opens (creating it when needed) the handler of the preferred event.
void TDefaultEditor::Edit() {
  PPropInfo event = PreferredEvent();
  TzCustomFormDesigner* designer = FormDesignerOf(GetDesigner());
  // Nothing opens without an event or without a form designer behind the interface.
  if (event && designer) designer->OpenEventHandler(GetComponent(), event);
}

// ---- Registry
// ---------------------------------------------------------------------------------------------------

void RegisterComponentEditor(TClass componentClass, const TComponentEditorClass& editor) {
  Entries().insert(Entries().begin(), TEditorEntry{componentClass, editor});
}

std::shared_ptr<TComponentEditor> GetComponentEditorOf(TComponent* component, IDesigner* designer) {
  if (const TEditorEntry* e = ChooseEntry(component)) return e->Editor.Create(component, designer);
  return std::make_shared<TDefaultEditor>(component, designer);
}

TClass ComponentEditorClassFor(TComponent* component) {
  const TEditorEntry* e = ChooseEntry(component);
  return e ? e->Editor.Class : TDefaultEditor::StaticClass();
}

void InstallComponentEditorRegistry() {
  SetComponentEditorProc(
      [](TComponent* component, IDesigner* designer) -> std::shared_ptr<IComponentEditor> {
        if (!component) return nullptr;
        return GetComponentEditorOf(component, designer);
      });
}

// ---- Selection editors
// ----------------------------------------------------------------------------------------

void AddSelectionEditorDefinition(const TSelectionEditorDefinition& definition) {
  SelectionDefinitions().push_back(definition);
}

TClass CommonSelectionClass(const TDesignerSelections& selection) {
  if (selection.Count() == 0) return nullptr;
  TClass common = selection[0]->ClassType();
  // Climbs from the first object's class until each later object descends from it; the climb stops
  // at a class without a parent.
  for (Integer i = 1; i < selection.Count(); ++i)
    while (common->Parent && !selection[i]->ClassType()->InheritsFrom(common))
      common = common->Parent;
  return common;
}

std::unique_ptr<TSelectionEditorList> GetSelectionEditors(IDesigner* designer,
                                                          const TDesignerSelections& selection) {
  auto list = std::make_unique<TSelectionEditorList>();
  TClass common = CommonSelectionClass(selection);
  if (!common) return list;
  for (const TSelectionEditorDefinition& d : SelectionDefinitions())
    if (common->InheritsFrom(d.ComponentClass)) list->Add(d.Create(designer));
  return list;
}

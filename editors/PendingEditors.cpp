/*
 * Component editors for the standard catalogue whose windows are not written yet. Each class
 * supplies a display name and a verb list through What and Verbs. The base answers the verb count
 * and captions from that list, disables every verb's menu item and shows one message for any verb
 * that is run. A macro stamps out the plain editors, while TADOCommandEditor offers its verb only
 * when CommandText has text. RegisterStandardComponentEditors maps editor class names to classes
 * and registers them by walking the catalogue, once per process.
 */
#include "editors/PendingEditors.h"

#include <functional>
#include <map>

#include "designer/MenuItemWrapper.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "registry/StdCatalogue.h"

IMPLEMENT_CLASS(TPendingEditor) {}

Integer TPendingEditor::GetVerbCount() {
  // Verbs() is rebuilt on every call, so the count follows the component's current state, as
  // TADOCommandEditor's does.
  return static_cast<Integer>(Verbs().size());
}

String TPendingEditor::GetVerb(Integer index) {
  std::vector<String> verbs = Verbs();
  // Any index out of range, negative included, yields an empty caption instead of failing.
  return index >= 0 && index < static_cast<Integer>(verbs.size())
             ? verbs[static_cast<std::size_t>(index)]
             : String();
}

String TPendingEditor::NotAvailableText() const {
  return "The " + What() + " is not available yet.";
}

void TPendingEditor::ExecuteVerb(Integer) {
  ShowMessage(NotAvailableText());
}

void TPendingEditor::PrepareItem(Integer, TMenuItemWrapper* item) {
  // The item is disabled whatever the index. A null wrapper or a wrapper without an item is
  // ignored.
  if (item && item->Item()) item->Item()->SetEnabled(false);
}

namespace {

bool HasText(TComponent* component, const char* name) {
  // Only string properties count: a wide, long or short string with a non-empty value. A null
  // component, a missing property or any other kind gives false.
  PPropInfo prop = component ? GetPropInfo(component, name) : nullptr;
  if (!prop) return false;
  if (prop->Kind() == tkWString) return !GetWideStrProp(component, prop).empty();
  if (prop->Kind() == tkLString || prop->Kind() == tkString)
    return !GetStrProp(component, prop).empty();
  return false;
}

}  // namespace

// Declares and implements one editor class. The arguments after the display name become its verb
// list, in the order given.
#define KX_PENDING_EDITOR(Name, WhatText, ...)                           \
  class Name : public TPendingEditor {                                   \
    DECLARE_CLASS(Name, TPendingEditor)                                  \
   public:                                                               \
    using TPendingEditor::TPendingEditor;                                \
                                                                         \
   protected:                                                            \
    String What() const override { return WhatText; }                    \
    std::vector<String> Verbs() const override { return {__VA_ARGS__}; } \
  };                                                                     \
  IMPLEMENT_CLASS(Name) {}

KX_PENDING_EDITOR(TzMenuEditor, "menu designer", "Edit...")
KX_PENDING_EDITOR(TActionListCmpEditor, "action list editor", "Action &List Editor...")
KX_PENDING_EDITOR(TkxImageListComponentEditor, "image list editor", "I&mageList Editor...")
KX_PENDING_EDITOR(TListItemsComponentEditor, "list view items editor", "&Items Editor...",
                  "Col&umns Editor...")
KX_PENDING_EDITOR(TTreeItemsComponentEditor, "tree view items editor", "&Items Editor...")
KX_PENDING_EDITOR(TPageControlEditor, "page editor", "Ne&w Page", "Ne&xt Page", "&Previous Page",
                  "&Delete Page")
KX_PENDING_EDITOR(TToolbarEditor, "tool bar editor", "New B&utton", "New Se&parator")
KX_PENDING_EDITOR(TCommonDialogEditor, "dialog test", "Test Dialog")
KX_PENDING_EDITOR(TOleContanerEditor, "OLE container editor", "Insert Object...",
                  "Paste Special...", "-", "Copy Object", "Delete Object", "Object Properties...")
KX_PENDING_EDITOR(TOleControlEditor, "OLE control editor", "About...")
KX_PENDING_EDITOR(TDataSetEditor, "fields editor", "Fields Editor ...")
KX_PENDING_EDITOR(TDBGridEditor, "columns editor", "Default Columns")
KX_PENDING_EDITOR(TADOConnectionEditor, "connection editor", "ADO Connection Editor")
KX_PENDING_EDITOR(TADODataSetEditor, "data set editor", "Fields Editor ...",
                  "Load From Binary File")
#undef KX_PENDING_EDITOR

// "Command Execute" only when the command has a text.
class TADOCommandEditor : public TPendingEditor {
  DECLARE_CLASS(TADOCommandEditor, TPendingEditor)
 public:
  using TPendingEditor::TPendingEditor;

 protected:
  String What() const override { return "command execution"; }
  std::vector<String> Verbs() const override {
    // An empty or absent CommandText gives a verb count of 0, so this editor then has no verbs at
    // all.
    if (!HasText(GetComponent(), "CommandText")) return {};
    return {"Command Execute"};
  }
};
IMPLEMENT_CLASS(TADOCommandEditor) {}

namespace {

template <class E>
std::pair<const String, TComponentEditorClass> Editor() {
  // Keys the entry by the editor's class name, which is the string that catalogue entries give in
  // their Editor field.
  return {E::StaticClass()->ClassName, EditorClassOf<E>()};
}

}  // namespace

void RegisterStandardComponentEditors() {
  // The static flag turns every later call into an immediate return.
  static bool done = false;
  if (done) return;
  done = true;
  static const std::map<String, TComponentEditorClass> editors = {
      Editor<TzMenuEditor>(),
      Editor<TActionListCmpEditor>(),
      Editor<TkxImageListComponentEditor>(),
      Editor<TListItemsComponentEditor>(),
      Editor<TTreeItemsComponentEditor>(),
      Editor<TPageControlEditor>(),
      Editor<TToolbarEditor>(),
      Editor<TCommonDialogEditor>(),
      Editor<TOleContanerEditor>(),
      Editor<TOleControlEditor>(),
      Editor<TDataSetEditor>(),
      Editor<TDBGridEditor>(),
      Editor<TADOConnectionEditor>(),
      Editor<TADOCommandEditor>(),
      Editor<TADODataSetEditor>(),
  };
  // In the catalogue's order, so that a later registration wins a tie.
  for (const TCatalogueComponentEditor& entry : StdCatalogue()->ComponentEditors) {
    TClass componentClass = GetClass(entry.ComponentClass);
    // Entries are skipped without notice when their component class is not registered or when
    // their editor name is not in the map.
    auto editor = editors.find(entry.Editor);
    if (componentClass && editor != editors.end())
      RegisterComponentEditor(componentClass, editor->second);
  }
  RegisterSelectionEditor<TPureSelEditor>(TComponent::StaticClass());
  // The registry is installed only after all component editors and the selection editor are
  // registered.
  InstallComponentEditorRegistry();
}

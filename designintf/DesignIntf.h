// The interfaces through which editors, views and the registry talk to a
// form designer: IDesigner (selection, modification, names, methods,
// creation, clipboard), IDesignEditActions (edit actions by code),
// IDesignerSelf (the designer object behind an interface), ICustomModule
// (what a non-form root's module offers the designer), and the ordered
// selection list TDesignerSelections handed out by designers.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/ui/UITypes.h"

class TWinControl;
class TMenuItemWrapper;
// A UTF-16 character, as the UI layer's key events carry it.
using WideChar = char16_t;

// Calls back with one name at a time (method and component listings).
using TGetStrProc = std::function<void(const String&)>;

// ---- TDesignerSelections ------------------------------------------------------------
// An ordered list of selected persistent objects; the first one is the
// primary selection. A persistent appears at most once.
class TDesignerSelections {
 public:
  TDesignerSelections() = default;
  TDesignerSelections(std::initializer_list<TPersistent*> items) {
    for (TPersistent* p : items) Add(p);
  }
  // Appends the object unless it is already in the list; returns its index.
  Integer Add(TPersistent* item) {
    Integer i = IndexOf(item);
    if (i >= 0) return i;
    FItems.push_back(item);
    return Count() - 1;
  }
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TPersistent* Items(Integer index) const { return FItems.at(static_cast<std::size_t>(index)); }
  TPersistent* operator[](Integer index) const { return Items(index); }
  Integer IndexOf(const TPersistent* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
  }
  bool Contains(const TPersistent* item) const { return IndexOf(item) >= 0; }
  void Remove(const TPersistent* item) { FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end()); }
  void Clear() { FItems.clear(); }
  bool Equals(const TDesignerSelections& other) const { return FItems == other.FItems; }
  const std::vector<TPersistent*>& List() const { return FItems; }

 private:
  std::vector<TPersistent*> FItems;
};

// ---- IDesigner ---------------------------------------------------------------------
// {55501C77-FE8D-4844-A407-A7F90F7D5303}. Operations in the interface's
// slot order; the slots that have no effect in this system are left out.
class IDesigner : public virtual IInterface {
 public:
  // 1. Makes this the designer manager's current designer (when active).
  virtual void ActivateDesigner() = 0;
  // 2. Records an undo snapshot and tells every view about the change.
  virtual void NotifyModified() = 0;
  // 3. The method value of a handler name for an event type.
  virtual TMethod ResolveEventMethod(const String& name, PTypeInfo typeData) = 0;
  // 4. "Button1Click", or "Button1.Click" for a method of an owned component.
  virtual String MethodDisplayName(const TMethod& method) = 0;
  // 5. Names of the published methods that fit the event type.
  virtual void ListCompatibleMethods(PTypeInfo typeData, const TGetStrProc& proc) = 0;
  // 7. The executable's folder with a trailing separator.
  virtual String ApplicationFolder() = 0;
  // 9. The empty string: editors build their settings keys on it.
  virtual String BaseRegistryKey() = 0;
  // 10. Appends the current selection (icons stand for their components).
  virtual void FillSelectionList(TDesignerSelections& list) = 0;
  // 11.
  virtual bool HasPublishedMethod(const String& name) = 0;
  // 12.
  virtual void ForwardMethodRename(const String& curName, const String& newName) = 0;
  // 13.
  virtual void SelectSingle(TPersistent* instance) = 0;
  // 14.
  virtual void ReplaceSelection(const TDesignerSelections& list) = 0;
  // 15.
  virtual void ForwardShowMethod(const String& name) = 0;
  // 16. Names of the components whose class fits the class type.
  virtual void ListComponentNames(PTypeInfo typeData, const TGetStrProc& proc) = 0;
  // 17 and 19. Resolves a possibly qualified name; nullptr for "".
  virtual TComponent* FindComponentByName(const String& name) = 0;
  // 18 and 20.
  virtual String ObjectDisplayName(TPersistent* instance) = 0;
  String ComponentDisplayName(TPersistent* instance) { return ObjectDisplayName(instance); }
  // 22.
  virtual bool IsInheritedMethod(const TMethod& method) = 0;
  // 23.
  virtual TComponent* InsertNewComponent(TClass componentClass, TWinControl* parent, Integer left, Integer top,
                                         Integer width, Integer height) = 0;
  // 24. The palette's armed class in rect; nullptr when none is armed.
  virtual TComponent* InsertArmedComponent(TWinControl* parent, const TRect& rect) = 0;
  // 25.
  virtual bool IsRootField(TComponent* component) = 0;
  // 26.
  virtual bool HasNoDesignPresence(TComponent* component) = 0;
  // 32.
  virtual bool IsDesignerReadOnly() = 0;
  // 34.
  virtual void RunDefaultEdit(TComponent* component) = 0;
  // 37 to 43: clipboard, deletion, selection.
  virtual void CopySelected() = 0;
  virtual void CutSelected() = 0;
  virtual bool ClipboardHasComponents() = 0;
  virtual void PasteComponents() = 0;
  virtual void DeleteSelected() = 0;
  virtual void EmptySelection() = 0;
  // 45.
  virtual String RootClassName() = 0;
  // 46.
  virtual String MakeUniqueName(const String& baseName) = 0;
  // 47.
  virtual TComponent* GetRootComponent() = 0;
  // 48.
  virtual TShiftState CurrentShiftState() = 0;
};

// ---- IDesignEditActions -------------------------------------------------------------
// {7ED7BF2D-E349-11D3-AB4A-00C04FB17A72}
// The platform's TEditAction is the action class; these are the designer's codes.
enum TDesignEditActionCode : Integer {
  eaUndo = 0, eaRedo = 1, eaCut = 2, eaCopy = 3, eaPaste = 4, eaDelete = 5, eaSelectAll = 6
};
enum TEditStateFlag {
  esCanUndo, esCanRedo, esCanCut, esCanCopy, esCanPaste, esCanDelete, esCanEditOle, esCanPrint,
  esCanSelectAll, esCanCreateTemplate, esCanElide
};
using TEditState = TSet<TEditStateFlag>;

class IDesignEditActions : public virtual IInterface {
 public:
  // Runs the action of the code; false for an unknown code.
  virtual bool ExecuteEditAction(Integer action) = 0;
  virtual TEditState QueryEditState() = 0;
};

// ---- IDesignerSelf ---------------------------------------------------------------------
// {F9D448F2-50BC-11D1-9FB5-0020AF3D82DA}: the object that implements a designer interface.
class IDesignerSelf : public virtual IInterface {
 public:
  virtual TObject* DesignerObject() = 0;
};

// ---- ICustomModule ------------------------------------------------------------------
// {95DA4A2B-D800-4CBB-B0B8-85AB7D3CFADA}: what the module of a non-form root
// (a data module) offers its designer.
class ICustomModule : public virtual IInterface {
 public:
  // Notifications without arguments.
  virtual void Activated() = 0;
  virtual void Saving() = 0;
  // The module's verbs for the designer's local menu.
  virtual String GetVerb(Integer index) = 0;
  virtual Integer GetVerbCount() = 0;
  // Verb notifications: running a verb, preparing its menu item.
  virtual void ExecuteVerb(Integer index) = 0;
  virtual void PrepareItem(Integer index, TMenuItemWrapper* item) = 0;
  // Raises when the component may not be added to the root.
  virtual void ValidateComponent(TComponent* component) = 0;
  virtual bool ValidateComponentClass(TClass componentClass) = 0;
  // The final query: may the module's root be nested in another root.
  virtual bool Nestable() = 0;
};

// ---- Component editors, as the designer uses them -------------------------------------
// The component editor of one component: its verbs for the local menu and
// its default edit (a double click). Editors live as long as the caller
// holds them.
class IComponentEditor {
 public:
  virtual ~IComponentEditor() = default;
  virtual Integer GetVerbCount() = 0;
  virtual String GetVerb(Integer index) = 0;
  virtual void ExecuteVerb(Integer index) = 0;
  virtual void PrepareItem(Integer index, TMenuItemWrapper* item) = 0;
  virtual void Edit() = 0;
};

// The component editor registry answers through this hook; without it no
// component has an editor.
using TGetComponentEditorProc =
    std::function<std::shared_ptr<IComponentEditor>(TComponent* component, IDesigner* designer)>;
void SetComponentEditorProc(TGetComponentEditorProc proc);
std::shared_ptr<IComponentEditor> GetComponentEditor(TComponent* component, IDesigner* designer);

/*
 * Fills the property editor registry with the standard editors, once per process. It first builds
 * the catalogue, then registers every editor class by name, then adds fixed registrations for
 * short-cut and image-index properties. Next come the catalogue's editor registrations, which look
 * editor classes up by name, plus an event mapper, and last the catalogue's categories. The name
 * registration must come before the catalogue registrations or none of their names would resolve.
 * Because registrations are scanned newest first, the catalogue's entries come after the fixed
 * ones and win any tie with them.
 */
#include "inspector/StdPropEditors.h"

#include "inspector/GraphicEditors.h"
#include "inspector/ImageIndexEditor.h"
#include "inspector/MethodEditors.h"
#include "inspector/ObjectEditors.h"
#include "inspector/PropCategories.h"
#include "inspector/TextEditors.h"
#include "platform/rtl/Ascii.h"
#include "platform/rtl/StdTypes.h"
#include "registry/StdCatalogue.h"

namespace {

void RegisterEditorClassNames() {
  // Each class listed here can be named by a catalogue entry; a class missing from the list makes
  // entries naming it skip.
  for (TPropertyEditorClass cls :
       {TPropertyEditor::EditorClass(),        TOrdinalProperty::EditorClass(),
        TIntegerProperty::EditorClass(),       TCharProperty::EditorClass(),
        TWideCharProperty::EditorClass(),      TEnumProperty::EditorClass(),
        TSetProperty::EditorClass(),           TInt64Property::EditorClass(),
        TFontCharsetProperty::EditorClass(),   TModalResultProperty::EditorClass(),
        TTabOrderProperty::EditorClass(),      TFloatProperty::EditorClass(),
        TStringProperty::EditorClass(),        TComponentNameProperty::EditorClass(),
        TFontNameProperty::EditorClass(),      TCaptionProperty::EditorClass(),
        TWideStringProperty::EditorClass(),    TDateProperty::EditorClass(),
        TTimeProperty::EditorClass(),          TDateTimeProperty::EditorClass(),
        TClassProperty::EditorClass(),         TFontProperty::EditorClass(),
        TComponentProperty::EditorClass(),     TInterfaceProperty::EditorClass(),
        TVariantProperty::EditorClass(),       TColorProperty::EditorClass(),
        TExtColorProperty::EditorClass(),      TBrushStyleProperty::EditorClass(),
        TExtBrushStyleProperty::EditorClass(), TPenStyleProperty::EditorClass(),
        TExtPenStyleProperty::EditorClass(),   TCursorProperty::EditorClass(),
        TExtEnumProperty::EditorClass(),       TExtBooleanProperty::EditorClass(),
        TExtAlignProperty::EditorClass(),      TMethodProperty::EditorClass(),
        TScriptMethodProperty::EditorClass(),  TShortCutProperty::EditorClass(),
        TImageIndexProperty::EditorClass()})
    RegisterPropertyEditorClass(cls);
}

void RegisterCatalogueEditors() {
  for (const TCataloguePropertyEditor& e : StdCatalogue()->PropertyEditors) {
    // An unresolved editor name skips the entry, leaving the type to other registrations or its
    // default editor.
    TPropertyEditorClass cls = FindPropertyEditorClass(e.Editor);
    if (!cls) continue;
    // The type key carries a name only, so it matches by name and, for class types, by an ancestor
    // of that name.
    RegisterPropertyEditor(TPropertyTypeKey(e.PropertyType), e.ComponentClass, e.PropertyName, cls);
  }
  // Every event that is not a TNotifyEvent gets the script-aware editor too.
  RegisterPropertyMapper([](TPersistent*, PPropInfo p) -> TPropertyEditorClass {
    // Mappers are consulted before any editor registration, so this answer overrides every record
    // for such event properties; the object argument is ignored.
    PTypeInfo t = p->PropType();
    // The comparison is by type name, so any method type named like TNotifyEvent keeps its
    // registered or default editor.
    if (t->Kind == tkMethod && !AsciiSameText(t->Name, TypeInfo_TNotifyEvent()->Name))
      return TScriptMethodProperty::EditorClass();
    return nullptr;
  });
}

// Short-cuts show as key texts ("Ctrl+S"): the form file keeps the number.
void RegisterShortCutEditor() {
  // An empty class and name make this apply to every property whose type is named TShortCut.
  RegisterPropertyEditor(TPropertyTypeKey("TShortCut"), String(), String(),
                         TShortCutProperty::EditorClass());
}

// Image indexes list the images of the component's image list.
void RegisterImageIndexEditor() {
  RegisterPropertyEditor(TPropertyTypeKey("TImageIndex"), String(), String(),
                         TImageIndexProperty::EditorClass());
  // Plain integers named like an image index, in any class (a name counts
  // only together with a class).
  for (const char* name : {"ImageIndex", "StateIndex", "OverlayIndex", "SelectedIndex"})
    RegisterPropertyEditor(TPropertyTypeKey("Integer"), "TPersistent", name,
                           TImageIndexProperty::EditorClass());
}

void RegisterCatalogueCategories() {
  for (const TCataloguePropertyCategory& c : StdCatalogue()->PropertyCategories) {
    // A category naming a property type is registered by type for every class and every name;
    // otherwise each filter mask is registered against the entry's class with an empty type key.
    if (!c.PropertyType.empty()) {
      RegisterPropertyInCategory(c.Category, String(), TPropertyTypeKey(c.PropertyType), String());
      continue;
    }
    for (const String& mask : c.Filters)
      RegisterPropertyInCategory(c.Category, c.ComponentClass, TPropertyTypeKey(), mask);
  }
}

}  // namespace

void RegisterStandardPropertyEditors() {
  static bool done = false;
  if (done) return;
  // The flag is set before any work, so a nested call during registration returns at once.
  done = true;
  RegisterStandardCatalogue();
  RegisterEditorClassNames();
  RegisterShortCutEditor();
  RegisterImageIndexEditor();
  RegisterCatalogueEditors();
  RegisterCatalogueCategories();
}

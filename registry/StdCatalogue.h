// The standard catalogue: the palette pages with their classes, the
// classes the form reader knows without a palette button, and the
// registrations that later views read (component editors, property
// editors, property categories, object-tree node classes, standard
// actions). RegisterStandardCatalogue runs once at start-up, after
// InitDesignEnvironment.
#pragma once

#include <vector>

#include "platform/rtl/Object.h"

// A component editor for a component class and its descendants.
struct TCatalogueComponentEditor {
  String ComponentClass;
  String Editor;
};

// A property editor: for every property of a type when ComponentClass and
// PropertyName are empty, else for one property (PropertyName "" = any
// property of the type) of one class and its descendants.
struct TCataloguePropertyEditor {
  String PropertyType;
  String ComponentClass;
  String PropertyName;
  String Editor;
};

// A property category: property name filters (with "*" wildcards) for every
// class or for one class, or every property of one type (PropertyType set).
struct TCataloguePropertyCategory {
  String Category;
  String ComponentClass;
  String PropertyType;
  std::vector<String> Filters;
};

// An object-tree node class for a component class (Root: the root node).
struct TCatalogueNodeClass {
  String ComponentClass;
  String NodeClass;
  bool Root = false;
};

// A standard action class with its category; Class is nullptr when this
// build has no such class.
struct TCatalogueActionClass {
  String Category;
  String ClassName;
  TClass Class = nullptr;
};

// Everything registered besides the palette, in registration order.
class TStdCatalogue {
 public:
  std::vector<TCatalogueComponentEditor> ComponentEditors;
  std::vector<TCataloguePropertyEditor> PropertyEditors;
  std::vector<TCataloguePropertyCategory> PropertyCategories;
  std::vector<TCatalogueNodeClass> NodeClasses;
  std::vector<TCatalogueActionClass> ActionClasses;
  // The field classes the fields editor offers, in order.
  std::vector<TClass> FieldClasses;
  // Classes registered for the form reader only.
  std::vector<TClass> ReaderOnlyClasses;

  // The editor of the nearest registered ancestor (a later registration
  // wins a tie); "" when none.
  String ComponentEditorFor(TClass componentClass) const;
  // The node class of the nearest registered ancestor; "" when none.
  String NodeClassFor(TClass componentClass, bool root) const;
  // The categories of a property, in registration order, each at most once.
  std::vector<String> CategoriesOf(TClass componentClass, const String& propertyName,
                                   const String& propertyType) const;
  // The property editor for a property: the newest registration whose type
  // matches and whose class and name, when given, match too; "" when none.
  String PropertyEditorFor(TClass componentClass, const String& propertyName, const String& propertyType) const;
};

// The process-wide catalogue store (empty until the catalogue is registered).
TStdCatalogue* StdCatalogue();

// Registers the standard catalogue with the registry; once per process.
void RegisterStandardCatalogue();

// True when cls is the class named name or one of its descendants.
bool ClassInheritsFromName(TClass cls, const String& name);

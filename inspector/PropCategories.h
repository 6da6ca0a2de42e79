// Property categories: named groups of properties chosen by name masks,
// component classes and property types, which the inspector uses to group
// rows and to hide whole groups ("View" menu). One global list; the default
// category "Miscellaneous" claims every property.
#pragma once

#include <memory>
#include <vector>

#include "inspector/PropEditRegistry.h"
#include "platform/rtl/Masks.h"

// A name mask (none: any name) and the registration group.
class TPropertyFilter {
 public:
  TPropertyFilter(const String& mask, Integer group);
  virtual ~TPropertyFilter() = default;
  bool Match(const String& propertyName) const;
  const String& Mask() const { return FMask; }
  Integer Group() const { return FGroup; }

 private:
  String FMask;
  std::unique_ptr<TMask> FCompiled;
  Integer FGroup;
};

// Adds an optional component class (by name) and an optional property type.
class TComponentPropertyFilter : public TPropertyFilter {
 public:
  TComponentPropertyFilter(const String& mask, const String& componentClass,
                           const TPropertyTypeKey& propertyType, Integer group);
  bool Match(const String& propertyName, TClass componentClass, PTypeInfo propertyType) const;

 private:
  String FComponentClass;
  TPropertyTypeKey FPropertyType;
};

class TPropertyCategory {
 public:
  TPropertyCategory(const String& name, bool visible, Integer group);
  const String& Name() const { return FName; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  Integer Group() const { return FGroup; }
  Integer MatchCount() const { return FMatchCount; }
  void ClearMatchCount() { FMatchCount = 0; }
  // Adds a filter in front of the others.
  void AddFilter(std::unique_ptr<TPropertyFilter> filter);
  void RemoveGroupFilters(Integer group);
  // Does a filter claim the property? Counts the match.
  bool Match(const String& propertyName, TClass componentClass, PTypeInfo propertyType);

 private:
  String FName;
  std::vector<std::unique_ptr<TPropertyFilter>> FFilters;  // newest first
  bool FVisible;
  Integer FGroup;
  Integer FMatchCount = 0;
};

class TPropertyCategoryList {
 public:
  TPropertyCategoryList();
  // Categories, newest first (the default one is not among them until asked for).
  const std::vector<std::unique_ptr<TPropertyCategory>>& Categories() const { return FCategories; }
  TPropertyCategory* FindCategory(const String& name) const;
  // Finds or creates the category.
  TPropertyCategory* Category(const String& name);
  TPropertyCategory* MiscCategory();

  // Visibility commands; only categories that received properties in the
  // last rebuild change. Each answers whether any category changed.
  bool ChangeVisibility(int mode, const std::vector<String>& names = {});
  bool AllVisible() { return ChangeVisibility(0); }
  bool ToggleVisibility() { return ChangeVisibility(1); }
  bool NoneVisible() { return ChangeVisibility(2); }
  bool OnlyVisible(const std::vector<String>& names) { return ChangeVisibility(3, names); }
  bool AllVisibleExcept(const std::vector<String>& names) { return ChangeVisibility(4, names); }
  void ToggleCategory(const String& name);

  bool PropertyInCategory(TPropertyCategory* category, const String& propertyName,
                          TClass componentClass, PTypeInfo propertyType);
  // Visible in the flat view: the first claiming category that is visible.
  bool IsPropertyVisible(const String& propertyName, TClass componentClass, PTypeInfo propertyType);
  // The names of the categories that claim a property, in list order.
  std::vector<String> CategoriesOf(const String& propertyName, TClass componentClass,
                                   PTypeInfo propertyType);
  void ClearMatchCounts();
  // Drops the categories (except the default one) and filters of a group.
  void RemoveGroup(Integer group);
  const std::vector<String>& HiddenNames() const { return FHiddenNames; }

 private:
  std::vector<std::unique_ptr<TPropertyCategory>> FCategories;
  std::unique_ptr<TPropertyCategory> FMisc;
  std::vector<String> FHiddenNames;
};

TPropertyCategoryList* PropertyCategoryList();

// One filter value of RegisterPropertiesInCategory: a name mask, a
// component class or a property type (anything else is refused).
struct TPropertyFilterValue {
  enum TKind { fvInteger = 0, fvPointer = 5, fvClass = 8, fvName = 11 };
  TKind Kind;
  String Name;
  TClass Class = nullptr;
  PTypeInfo Type = nullptr;
  TPropertyFilterValue(const char* mask) : Kind(fvName), Name(mask) {}
  TPropertyFilterValue(const String& mask) : Kind(fvName), Name(mask) {}
  TPropertyFilterValue(TClass cls) : Kind(fvClass), Class(cls) {}
  TPropertyFilterValue(PTypeInfo type) : Kind(fvPointer), Type(type) {}
  TPropertyFilterValue(int) : Kind(fvInteger) {}
};

void RegisterPropertyInCategory(const String& category, const String& componentClass,
                                const TPropertyTypeKey& propertyType, const String& mask);
void RegisterPropertiesInCategory(const String& category,
                                  const std::vector<TPropertyFilterValue>& filters);
void RegisterPropertiesInCategory(const String& category, TClass componentClass,
                                  const std::vector<String>& masks);
void RegisterPropertiesInCategory(const String& category, const TPropertyTypeKey& propertyType,
                                  const std::vector<String>& masks);

/*
 * Sorts inspector properties into named categories and decides which of them are shown. A category
 * holds filters, newest first, and claims a property when any of its component filters accepts the
 * property's name, its component class or an ancestor of that class, and its type. The global list
 * keeps registered categories newest first, with the default category stored apart and asked only
 * when no registered category claims the property. Each match raises the category's count, and the
 * visibility commands skip categories whose count is zero, so counts need clearing and properties
 * re-matching before those commands are used.
 */
#include "inspector/PropCategories.h"

#include <algorithm>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/SysUtils.h"

// ---- Filters ---------------------------------------------------------------------------------

TPropertyFilter::TPropertyFilter(const String& mask, Integer group) : FMask(mask), FGroup(group) {
  if (!mask.empty()) FCompiled = std::make_unique<TMask>(mask);
}

bool TPropertyFilter::Match(const String& propertyName) const {
  return !FCompiled || FCompiled->Matches(propertyName);
}

TComponentPropertyFilter::TComponentPropertyFilter(const String& mask, const String& componentClass,
                                                   const TPropertyTypeKey& propertyType,
                                                   Integer group)
    : TPropertyFilter(mask, group), FComponentClass(componentClass), FPropertyType(propertyType) {}

bool TComponentPropertyFilter::Match(const String& propertyName, TClass componentClass,
                                     PTypeInfo propertyType) const {
  // An empty class name puts no limit on the component class. Otherwise the class or one of its
  // ancestors, reached through Parent, must have that name under AsciiSameText, and a null
  // component class never passes.
  if (!FComponentClass.empty()) {
    bool found = false;
    for (TClass c = componentClass; c && !found; c = c->Parent)
      found = AsciiSameText(c->ClassName, FComponentClass);
    if (!found) return false;
  }
  // The type is checked only when the key has a name, so an empty key accepts any type, including
  // a null one.
  if (!FPropertyType.Name.empty() && !PropertyTypeMatches(propertyType, FPropertyType))
    return false;
  // An empty mask compiled nothing, so any name passes here.
  return TPropertyFilter::Match(propertyName);
}

// ---- Categories
// ------------------------------------------------------------------------------------

TPropertyCategory::TPropertyCategory(const String& name, bool visible, Integer group)
    : FName(name), FVisible(visible), FGroup(group) {}

void TPropertyCategory::AddFilter(std::unique_ptr<TPropertyFilter> filter) {
  // Front insertion keeps FFilters newest first, so later registrations are tried first.
  FFilters.insert(FFilters.begin(), std::move(filter));
}

void TPropertyCategory::RemoveGroupFilters(Integer group) {
  std::erase_if(FFilters, [&](const auto& f) { return f->Group() == group; });
}

bool TPropertyCategory::Match(const String& propertyName, TClass componentClass,
                              PTypeInfo propertyType) {
  // Only component filters can claim a property. A plain TPropertyFilter fails the dynamic_cast
  // and is skipped. The first accepting filter ends the loop, so one call raises the count by at
  // most one.
  for (const auto& f : FFilters) {
    auto* cf = dynamic_cast<TComponentPropertyFilter*>(f.get());
    if (cf && cf->Match(propertyName, componentClass, propertyType)) {
      ++FMatchCount;
      return true;
    }
  }
  return false;
}

// ---- The list
// --------------------------------------------------------------------------------------------

TPropertyCategoryList::TPropertyCategoryList() {
  // The environment keeps no hidden category names. The default category
  // gets its two filters when the list is made.
  FHiddenNames = {};
  MiscCategory();
}

TPropertyCategory* TPropertyCategoryList::FindCategory(const String& name) const {
  for (const auto& c : FCategories)
    if (c->Name() == name) return c.get();
  // The default category is searched last, so asking for "Miscellaneous" returns it instead of
  // creating a second one.
  if (FMisc && FMisc->Name() == name) return FMisc.get();
  return nullptr;
}

TPropertyCategory* TPropertyCategoryList::Category(const String& name) {
  if (TPropertyCategory* c = FindCategory(name)) return c;
  // A new category starts hidden only if FHiddenNames lists its name, and that list is empty here.
  // The category takes the current registration group, which RemoveGroup later matches.
  bool hidden = std::find(FHiddenNames.begin(), FHiddenNames.end(), name) != FHiddenNames.end();
  FCategories.insert(FCategories.begin(), std::make_unique<TPropertyCategory>(
                                              name, !hidden, CurrentRegistrationGroup()));
  return FCategories.front().get();
}

TPropertyCategory* TPropertyCategoryList::MiscCategory() {
  if (!FMisc) {
    FMisc = std::make_unique<TPropertyCategory>("Miscellaneous", true, 0);
    FMisc->AddFilter(std::make_unique<TPropertyFilter>(String(), 0));
    // This filter has an empty mask, class and type, so it accepts every property. The plain
    // filter added before it never matches.
    FMisc->AddFilter(
        std::make_unique<TComponentPropertyFilter>(String(), String(), TPropertyTypeKey(), 0));
  }
  return FMisc.get();
}

// Mode 0 shows all, 1 inverts each, 2 hides all, 3 shows only the listed names, and any other
// value shows all but the listed names. For example, mode 3 with {"Layout"} shows a counted
// "Layout" and hides a counted "Font".
bool TPropertyCategoryList::ChangeVisibility(int mode, const std::vector<String>& names) {
  bool changed = false;
  auto apply = [&](TPropertyCategory* c) {
    if (c->MatchCount() == 0) return;
    bool listed = std::find(names.begin(), names.end(), c->Name()) != names.end();
    bool v = c->Visible();
    switch (mode) {
      case 0:
        v = true;
        break;
      case 1:
        v = !v;
        break;
      case 2:
        v = false;
        break;
      case 3:
        v = listed;
        break;
      default:
        v = !listed;
        break;
    }
    if (v != c->Visible()) {
      c->SetVisible(v);
      changed = true;
    }
  };
  for (const auto& c : FCategories) apply(c.get());
  apply(MiscCategory());
  return changed;
}

void TPropertyCategoryList::ToggleCategory(const String& name) {
  // Unknown names do nothing, and unlike ChangeVisibility this ignores the match count.
  if (TPropertyCategory* c = FindCategory(name)) c->SetVisible(!c->Visible());
}

bool TPropertyCategoryList::PropertyInCategory(TPropertyCategory* category,
                                               const String& propertyName, TClass componentClass,
                                               PTypeInfo propertyType) {
  // A missing type is looked up from the class by name. If nothing is found it stays null, and
  // only filters without a type key can then match.
  if (!propertyType && componentClass)
    if (PPropInfo p = GetPropInfo(componentClass, propertyName)) propertyType = p->PropType();
  return category->Match(propertyName, componentClass, propertyType);
}

bool TPropertyCategoryList::IsPropertyVisible(const String& propertyName, TClass componentClass,
                                              PTypeInfo propertyType) {
  bool claimed = false;
  for (const auto& c : FCategories) {
    // Each claiming category that is visited has its count raised. The loop stops at the first
    // visible claimant, so later categories are neither visited nor counted.
    if (!PropertyInCategory(c.get(), propertyName, componentClass, propertyType)) continue;
    claimed = true;
    if (c->Visible()) return true;
  }
  if (claimed) return false;
  TPropertyCategory* misc = MiscCategory();
  return PropertyInCategory(misc, propertyName, componentClass, propertyType) && misc->Visible();
}

std::vector<String> TPropertyCategoryList::CategoriesOf(const String& propertyName,
                                                        TClass componentClass,
                                                        PTypeInfo propertyType) {
  std::vector<String> result;
  for (const auto& c : FCategories)
    if (PropertyInCategory(c.get(), propertyName, componentClass, propertyType))
      result.push_back(c->Name());
  if (result.empty() &&
      PropertyInCategory(MiscCategory(), propertyName, componentClass, propertyType))
    result.push_back(MiscCategory()->Name());
  return result;
}

void TPropertyCategoryList::ClearMatchCounts() {
  for (const auto& c : FCategories) c->ClearMatchCount();
  MiscCategory()->ClearMatchCount();
}

void TPropertyCategoryList::RemoveGroup(Integer group) {
  // The default category is kept outside FCategories, so it and its filters survive, even for
  // group 0.
  std::erase_if(FCategories, [&](const auto& c) { return c->Group() == group; });
  for (const auto& c : FCategories) c->RemoveGroupFilters(group);
}

TPropertyCategoryList* PropertyCategoryList() {
  static TPropertyCategoryList list;
  return &list;
}

// ---- Registration
// -----------------------------------------------------------------------------------------

void RegisterPropertyInCategory(const String& category, const String& componentClass,
                                const TPropertyTypeKey& propertyType, const String& mask) {
  // Each call adds another filter to the category, and any one of them is enough to claim a
  // property.
  PropertyCategoryList()->Category(category)->AddFilter(std::make_unique<TComponentPropertyFilter>(
      mask, componentClass, propertyType, CurrentRegistrationGroup()));
}

void RegisterPropertiesInCategory(const String& category,
                                  const std::vector<TPropertyFilterValue>& filters) {
  // Each value becomes its own filter. fvInteger, produced by the int constructor, reaches the
  // default branch and throws; a bare 0 at index 2 gives "(2:0)". Values handled before it stay
  // registered.
  for (std::size_t i = 0; i < filters.size(); ++i) {
    const TPropertyFilterValue& f = filters[i];
    switch (f.Kind) {
      case TPropertyFilterValue::fvName:
        RegisterPropertyInCategory(category, String(), TPropertyTypeKey(), f.Name);
        break;
      case TPropertyFilterValue::fvClass:
        RegisterPropertyInCategory(category, f.Class ? f.Class->ClassName : String(),
                                   TPropertyTypeKey(), String());
        break;
      case TPropertyFilterValue::fvPointer:
        RegisterPropertyInCategory(category, String(), TPropertyTypeKey(f.Type), String());
        break;
      default:
        throw EPropertyError("Property filters may only be name, class or type based (" +
                             IntToStr(Int64(i)) + ":" + IntToStr(Int64(f.Kind)) + ")");
    }
  }
}

void RegisterPropertiesInCategory(const String& category, TClass componentClass,
                                  const std::vector<String>& masks) {
  for (const String& m : masks)
    RegisterPropertyInCategory(category, componentClass ? componentClass->ClassName : String(),
                               TPropertyTypeKey(), m);
}

void RegisterPropertiesInCategory(const String& category, const TPropertyTypeKey& propertyType,
                                  const std::vector<String>& masks) {
  for (const String& m : masks) RegisterPropertyInCategory(category, String(), propertyType, m);
}

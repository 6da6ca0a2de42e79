// Internal to the standard catalogue: the recording helpers, and the
// data-access part, which lives in a source file of its own because the
// data-access headers and the standard control headers each define the
// shared enumerations and cannot meet in one file.
#pragma once

#include <vector>

#include "platform/rtl/Object.h"

namespace catalogue {

template <class... T>
std::vector<TClass> Classes() {
  return {T::StaticClass()...};
}

void ComponentEditor(const std::vector<String>& classes, const String& editor);
void TypeEditor(const String& type, const String& editor);
void PropertyEditor(const std::vector<String>& types, const std::vector<String>& classes, const String& property,
                    const String& editor);
void CategoryByName(const String& category, const std::vector<String>& filters);
void CategoryByType(const String& category, const std::vector<String>& types);
void CategoryOfClass(const String& category, const std::vector<String>& classes, const std::vector<String>& filters);
void NodeClass(const String& componentClass, const String& node, bool root = false);

// The data-access classes for streaming by name.
void RegisterDataClasses();
// The "Data Controls" page.
void RegisterDataControlsPage();
// "Data Access" page, TField without icon, field classes, their editors and categories.
void RegisterDataAccess();
// The ADO class group, page, editors, categories and node classes.
void RegisterADO();

}  // namespace catalogue

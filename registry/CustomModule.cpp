/*
 * Applies the data-module rule for the designer. ValidateComponent throws for any TControl
 * instance, ValidateComponentClass rejects a null class and control classes, and DesignClass names
 * TDataModule.
 */
#include "registry/CustomModule.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Forms.h"

void TzDMCustomModule::ValidateComponent(TComponent* component) {
  if (dynamic_cast<TControl*>(component)) throw Exception("Can not add control to Data Module");
}

bool TzDMCustomModule::ValidateComponentClass(TClass componentClass) {
  return componentClass && !componentClass->InheritsFrom(TControl::StaticClass());
}

TClass TzDMCustomModule::DesignClass() { return TDataModule::StaticClass(); }

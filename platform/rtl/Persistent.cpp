/*
 * Implements the assignment protocol: Assign hands a non-null source to source->AssignTo(this),
 * whose default throws EConvertError, so a subclass must override Assign or AssignTo to copy
 * anything.
 */
#include "platform/rtl/Persistent.h"

#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/Exceptions.h"

IMPLEMENT_CLASS(TPersistent) {}

void TPersistent::Assign(TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  String sourceName = source ? source->ClassName() : String("nil");
  throw EConvertError("Cannot assign a " + sourceName + " to a " + ClassName());
}

String TPersistent::GetNamePath() const {
  String result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    String ownerPath = owner->GetNamePath();
    // An empty owner path leaves just the class name.
    if (!ownerPath.empty()) result = ownerPath + "." + result;
  }
  return result;
}

// Services of the form designer that the property editors need beyond
// IDesigner: the event-handler names of several objects stored as one change.
#pragma once

#include <vector>

#include "designer/FormDesigner.h"

// Stores the script procedure name of an event for every instance in order
// (as SetScriptProcName does for one) and then records the change once.
void SetScriptProcNames(TzCustomFormDesigner* designer, const std::vector<TPersistent*>& instances,
                        PPropInfo propInfo, const String& name);

/*
 * Hands each compiled-in resource table entry to RegisterResource, converting its size to Int64;
 * an empty table registers nothing.
 */
#include "resources/ProgramResources.h"

#include "platform/rtl/Streams.h"
#include "resources/EmbeddedResources.h"

void RegisterProgramResources() {
  for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
    const TEmbeddedResource& r = kEmbeddedResources[i];
    RegisterResource(r.Name, r.Type, r.Data, static_cast<Int64>(r.Size));
  }
}

// The table of resource files compiled into the program, generated at build
// time from the folders under resources/ (see resources/CMakeLists.txt).
#pragma once

#include <cstddef>

struct TEmbeddedResource {
  const char* Name;  // upper case, the file's base name
  const char* Type;  // RT_BITMAP, ...
  const unsigned char* Data;
  std::size_t Size;
};

extern const TEmbeddedResource kEmbeddedResources[];
// Entries of kEmbeddedResources in use (0 when no resource file exists).
extern const std::size_t kEmbeddedResourceCount;

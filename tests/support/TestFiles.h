// Files for tests, benchmarks and fuzz targets: a temporary folder that is
// removed with everything in it, reading and writing whole files, and what
// tells a form file edited by hand from one the platform wrote.
#pragma once

#include <vector>

#include "platform/rtl/Types.h"

// A fresh folder under $TMPDIR (or /tmp); the destructor removes it and
// everything in it.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const String& Path() const { return FPath; }
  // Path() + "/" + name.
  String File(const String& name) const;
  // The names of the folder's entries, sorted.
  std::vector<String> Entries() const;

 private:
  String FPath;
};

// The whole file; "" when it cannot be read.
String ReadFileBytes(const String& path);
// Creates or replaces the file; raises EFCreateError when it cannot.
void WriteFileBytes(const String& path, const String& bytes);

// A form file in the text form that the platform did not write: one of its
// lines is indented by an odd number of blanks (the platform indents by two
// per level). Such files cannot come back from a read and write unchanged.
bool IsEditedByHand(const String& formText);

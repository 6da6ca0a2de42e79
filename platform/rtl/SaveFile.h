// Saving a file so that a failure never destroys what was there: the one
// way every writer of user files (form files, ini and settings files,
// recovery files, the command-line tools) puts bytes on disk.
#pragma once

#include <cstddef>

#include "platform/rtl/Streams.h"

// A stream that replaces a file whole or not at all. A regular target (or a
// new file) is written into a unique temporary file in the target's folder;
// Commit flushes it to the disk, gives it the target's mode (a new file gets
// 0666 less the umask), renames it over the target and flushes the folder.
// A target that is a symbolic link is saved through to the file it points
// at, and the link stays a link. A target that is no regular file (a device
// such as /dev/full or /dev/stdout, a FIFO) is written directly, never
// renamed over. Without Commit (an error, an exception while writing) the
// temporary file is removed and the target is left as it was.
//
// Errors name the file and the cause: EFCreateError "Cannot create file
// "<name>". <reason>" when the file cannot be opened, EWriteError "Cannot
// write file "<name>". <reason>" from Write and Commit.
class TSaveFile : public TStream {
 public:
  explicit TSaveFile(const String& fileName);
  ~TSaveFile() override;
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // Writes all of buffer or raises EWriteError.
  Int64 Write(const void* buffer, Int64 count) override;
  // Reads back what was written (the binary form writers seek back to patch).
  Int64 Read(void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;

  // Puts the written bytes in place of the target; raises EWriteError.
  void Commit();
  // The name the file was saved under, as given.
  const String& FileName() const { return FFileName; }

 private:
  [[noreturn]] void Fail(int error);
  void Discard();

  String FFileName;
  String FTarget;  // the file that is replaced: the end of a chain of links
  String FTemp;    // "" when the target is written directly
  int FHandle = -1;
};

// Writes size bytes to fileName through a TSaveFile.
void SaveFileAtomically(const String& fileName, const void* data, std::size_t size);
inline void SaveFileAtomically(const String& fileName, const String& bytes) {
  SaveFileAtomically(fileName, bytes.data(), bytes.size());
}

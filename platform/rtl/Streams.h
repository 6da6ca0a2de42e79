// Byte streams: the abstract TStream and the memory, file, string and
// resource streams that the component streaming system and the form files
// read and write. TStream is a plain polymorphic class, independent of the
// object model, so that the lowest layers can use it.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

enum TSeekOrigin : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
 public:
  virtual ~TStream() = default;

  // Transfers up to count bytes; the result is the number transferred (0 at
  // the end of the stream). Short transfers are not errors here.
  virtual Int64 Read(void* buffer, Int64 count) = 0;
  virtual Int64 Write(const void* buffer, Int64 count) = 0;
  // Moves the position and returns the new one; positions before the start
  // raise EStreamError. Positions beyond the end are allowed.
  virtual Int64 Seek(Int64 offset, TSeekOrigin origin) = 0;

  Int64 Position() { return Seek(0, soFromCurrent); }
  void SetPosition(Int64 position) { Seek(position, soFromBeginning); }
  // The default finds the size by seeking to the end and back.
  virtual Int64 Size();
  virtual void SetSize(Int64 newSize);

  // Transfers exactly count bytes or raises EReadError "Stream read error" /
  // EWriteError "Stream write error".
  void ReadBuffer(void* buffer, Int64 count);
  void WriteBuffer(const void* buffer, Int64 count);
  // Copies count bytes from source's position; count 0 copies the whole
  // source from its start. Returns the number of bytes copied.
  Int64 CopyFrom(TStream& source, Int64 count);
};

// A stream over a block of memory it does not necessarily own: the common
// part of TMemoryStream and TResourceStream.
class TCustomMemoryStream : public TStream {
 public:
  Int64 Read(void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override { return FSize; }

  const void* Memory() const { return FMemory; }
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const String& fileName) const;

 protected:
  void SetPointer(Byte* memory, Int64 size) {
    FMemory = memory;
    FSize = size;
  }

  Byte* FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

// A growable stream held in memory.
class TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  Int64 Write(const void* buffer, Int64 count) override;
  void SetSize(Int64 newSize) override;

  void* Memory() { return FMemory; }
  using TCustomMemoryStream::Memory;
  Int64 Capacity() const { return FCapacity; }
  void SetCapacity(Int64 newCapacity);
  // Frees the memory: size, capacity and position become 0.
  void Clear();
  // Replaces the content with the whole of stream (from its start) or of the
  // file; the position becomes 0.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);

 private:
  void Grow(Int64 needed);

  Int64 FCapacity = 0;
};

// A memory stream whose content is text; DataString gives all of it.
class TStringStream : public TMemoryStream {
 public:
  TStringStream() = default;
  explicit TStringStream(const String& data);
  String DataString() const;
  void WriteString(const String& text) { WriteBuffer(text.data(), Int64(text.size())); }
  // Reads up to count bytes from the position as text.
  String ReadString(Int64 count);
};

// Open modes of TFileStream: one access mode combined with one share mode.
enum : Word {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  // Creates the file or truncates an existing one, opened for reading and
  // writing; without a share mode others may neither read nor write it.
  fmCreate = 0xFF00,
};

// A stream over an operating-system file. Share modes are kept with advisory
// locks on the open file, so they hold between processes and streams that
// use them (ours); other programs are not held back.
class TFileStream : public TStream {
 public:
  // Raises EFOpenError "Cannot open file "<name>". <reason>" or, with
  // fmCreate, EFCreateError "Cannot create file "<name>". <reason>".
  TFileStream(const String& fileName, Word mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  Int64 Read(void* buffer, Int64 count) override;
  Int64 Write(const void* buffer, Int64 count) override;
  Int64 Seek(Int64 offset, TSeekOrigin origin) override;
  Int64 Size() override;
  void SetSize(Int64 newSize) override;

  const String& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

 private:
  String FFileName;
  int FHandle = -1;
  // A read-only descriptor that holds the share locks of a write-only stream.
  int FLockHandle = -1;
};

// A read-only stream over data compiled into the program, found by name and
// type in the resource table (names compare without regard to case).
class TResourceStream : public TCustomMemoryStream {
 public:
  // Raises EResNotFound "Resource <name> not found".
  TResourceStream(const String& name, const String& type);
  // Raises EStreamError "Can't write to a read-only resource stream".
  Int64 Write(const void* buffer, Int64 count) override;
};

// Standard resource types.
inline constexpr const char* RT_RCDATA = "RCDATA";
inline constexpr const char* RT_BITMAP = "BITMAP";

struct TResourceEntry {
  String Name;
  String Type;
  const void* Data = nullptr;
  Int64 Size = 0;
};

// Adds data to the resource table (the data must outlive the program's use
// of it: normally static). A later registration of the same name and type
// replaces the earlier one.
void RegisterResource(const String& name, const String& type, const void* data, Int64 size);
// The entry of that name and type, or nullptr.
const TResourceEntry* FindResource(const String& name, const String& type);

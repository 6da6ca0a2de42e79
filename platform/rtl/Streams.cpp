#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/SaveFile.h"

// ---------------------------------------------------------------- TStream

Int64 TStream::Size() {
  Int64 pos = Seek(0, soFromCurrent);
  Int64 size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::SetSize(Int64) {
  throw EStreamError("Stream does not support SetSize");
}

void TStream::ReadBuffer(void* buffer, Int64 count) {
  Byte* p = static_cast<Byte*>(buffer);
  while (count > 0) {
    Int64 n = Read(p, count);
    if (n <= 0) throw EReadError("Stream read error");
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, Int64 count) {
  const Byte* p = static_cast<const Byte*>(buffer);
  while (count > 0) {
    Int64 n = Write(p, count);
    if (n <= 0) throw EWriteError("Stream write error");
    p += n;
    count -= n;
  }
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  constexpr Int64 kChunk = 64 * 1024;
  std::vector<Byte> buffer(std::size_t(std::min(count, kChunk)));
  Int64 copied = 0;
  while (copied < count) {
    Int64 n = std::min(count - copied, kChunk);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    copied += n;
  }
  return copied;
}

// ---------------------------------------------------- TCustomMemoryStream

Int64 TCustomMemoryStream::Read(void* buffer, Int64 count) {
  if (count <= 0 || FPosition >= FSize) return 0;
  Int64 n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, std::size_t(n));
  FPosition += n;
  return n;
}

Int64 TCustomMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  Int64 base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? FPosition : FSize;
  Int64 pos = base + offset;
  if (pos < 0) throw EStreamError("Invalid stream position");
  FPosition = pos;
  return pos;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& fileName) const {
  TSaveFile file(fileName);
  SaveToStream(file);
  file.Commit();
}

// ---------------------------------------------------------- TMemoryStream

TMemoryStream::~TMemoryStream() {
  std::free(FMemory);
}

void TMemoryStream::SetCapacity(Int64 newCapacity) {
  if (newCapacity < FSize) newCapacity = FSize;
  if (newCapacity == FCapacity) return;
  if (newCapacity == 0) {
    std::free(FMemory);
    FMemory = nullptr;
  } else {
    void* p = std::realloc(FMemory, std::size_t(newCapacity));
    if (!p) throw EStreamError("Out of memory while expanding memory stream");
    FMemory = static_cast<Byte*>(p);
  }
  FCapacity = newCapacity;
}

void TMemoryStream::Grow(Int64 needed) {
  if (needed <= FCapacity) return;
  // Grow geometrically so that a long run of small writes stays linear.
  Int64 cap = std::max<Int64>(needed, FCapacity + FCapacity / 2);
  cap = (cap + 0x1FFF) & ~Int64(0x1FFF);
  SetCapacity(cap);
}

void TMemoryStream::SetSize(Int64 newSize) {
  if (newSize < 0) throw EStreamError("Invalid stream size");
  Int64 old = FSize;
  Grow(newSize);
  if (newSize > old) std::memset(FMemory + old, 0, std::size_t(newSize - old));
  FSize = newSize;
  if (FPosition > newSize) FPosition = newSize;
}

Int64 TMemoryStream::Write(const void* buffer, Int64 count) {
  if (count <= 0) return 0;
  Int64 end = FPosition + count;
  if (end > FSize) {
    Grow(end);
    // A position beyond the old end leaves a gap of zeros.
    if (FPosition > FSize) std::memset(FMemory + FSize, 0, std::size_t(FPosition - FSize));
    FSize = end;
  }
  std::memcpy(FMemory + FPosition, buffer, std::size_t(count));
  FPosition = end;
  return count;
}

void TMemoryStream::Clear() {
  std::free(FMemory);
  FMemory = nullptr;
  FSize = FCapacity = FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  Int64 count = stream.Size();
  SetSize(count);
  if (count) stream.ReadBuffer(FMemory, count);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

// ---------------------------------------------------------- TStringStream

TStringStream::TStringStream(const String& data) {
  WriteString(data);
  FPosition = 0;
}

String TStringStream::DataString() const {
  return String(reinterpret_cast<const char*>(FMemory), std::size_t(FSize));
}

String TStringStream::ReadString(Int64 count) {
  Int64 n = std::max<Int64>(0, std::min(count, FSize - FPosition));
  String s(reinterpret_cast<const char*>(FMemory) + FPosition, std::size_t(n));
  FPosition += n;
  return s;
}

// ------------------------------------------------------------ TFileStream

namespace {

// Share modes as advisory locks. Every open file takes shared locks on
// marker bytes far beyond any real data: one for each access it has (read,
// write) and one for each access it denies. An open then conflicts when
// somebody else holds the marker of an access it denies, or denies an access
// it has. Open-file-description locks (not per-process ones) make two streams
// of the same process conflict as two processes do, and closing one stream
// does not drop the locks of another.
constexpr off_t kLockBase = off_t(0x7FFFFFFF00000000LL);
enum LockSlot { kSlotRead = 0, kSlotWrite = 1, kSlotDenyRead = 2, kSlotDenyWrite = 3 };

bool LockSlotShared(int fd, LockSlot slot) {
#ifdef F_OFD_SETLK
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockBase + slot;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
  // File systems without lock support: sharing is not enforced there.
  return errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP;
#else
  (void)fd;
  (void)slot;
  return true;
#endif
}

// True when an open file other than fd holds the marker.
bool SlotHeldByOthers(int fd, LockSlot slot) {
#ifdef F_OFD_GETLK
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockBase + slot;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
#else
  (void)fd;
  (void)slot;
  return false;
#endif
}

// Takes the share locks of an open file; false on a sharing conflict.
bool ApplyShareMode(int fd, bool canRead, bool canWrite, bool denyRead, bool denyWrite) {
  if (canRead && !LockSlotShared(fd, kSlotRead)) return false;
  if (canWrite && !LockSlotShared(fd, kSlotWrite)) return false;
  if (denyRead && !LockSlotShared(fd, kSlotDenyRead)) return false;
  if (denyWrite && !LockSlotShared(fd, kSlotDenyWrite)) return false;
  if (canRead && SlotHeldByOthers(fd, kSlotDenyRead)) return false;
  if (canWrite && SlotHeldByOthers(fd, kSlotDenyWrite)) return false;
  if (denyRead && SlotHeldByOthers(fd, kSlotRead)) return false;
  if (denyWrite && SlotHeldByOthers(fd, kSlotWrite)) return false;
  return true;
}

constexpr const char* kSharingViolation =
    "The process cannot access the file because it is being used by another process";

}  // namespace

TFileStream::TFileStream(const String& fileName, Word mode) : FFileName(fileName) {
  const bool create = (mode & 0xFF00) == fmCreate;
  Word access = mode & 0x0003;
  Word share = mode & 0x00F0;
  if (create) {
    access = fmOpenReadWrite;
    if (share == fmShareCompat) share = fmShareExclusive;
  }
  const bool canRead = access != fmOpenWrite;
  const bool canWrite = access != fmOpenRead;
  const bool denyRead = share == fmShareExclusive || share == fmShareDenyRead;
  const bool denyWrite = share == fmShareExclusive || share == fmShareDenyWrite;

  auto fail = [&](const char* reason) -> void {
    String text = String(create ? "Cannot create file \"" : "Cannot open file \"") + fileName +
                  "\". " + reason;
    if (create) throw EFCreateError(text);
    throw EFOpenError(text);
  };

  int flags = O_CLOEXEC | (canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY);
  // A created file is truncated only after the share check passed, so a
  // refused create never destroys a file that somebody else holds.
  if (create) flags |= O_CREAT;
  int fd = ::open(fileName.c_str(), flags, 0666);
  if (fd < 0) fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    fail(std::strerror(EISDIR));
  }
  // Shared locks need a descriptor open for reading; a write-only stream
  // keeps a second, read-only one for its locks (when it may read the file).
  int lockFd = canRead ? fd : ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  auto closeAll = [&] {
    if (lockFd >= 0 && lockFd != fd) ::close(lockFd);
    ::close(fd);
  };
  if (lockFd >= 0 && !ApplyShareMode(lockFd, canRead, canWrite, denyRead, denyWrite)) {
    closeAll();
    fail(kSharingViolation);
  }
  if (create && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    closeAll();
    fail(std::strerror(err));
  }
  FHandle = fd;
  if (lockFd != fd) FLockHandle = lockFd;
}

TFileStream::~TFileStream() {
  if (FLockHandle >= 0) ::close(FLockHandle);
  if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* buffer, Int64 count) {
  Byte* p = static_cast<Byte*>(buffer);
  Int64 done = 0;
  while (done < count) {
    ssize_t n = ::read(FHandle, p + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
  const Byte* p = static_cast<const Byte*>(buffer);
  Int64 done = 0;
  while (done < count) {
    ssize_t n = ::write(FHandle, p + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(FHandle, off_t(offset), whence);
  if (pos < 0) throw EStreamError("Invalid stream position");
  return Int64(pos);
}

Int64 TFileStream::Size() {
  struct stat st {};
  if (::fstat(FHandle, &st) != 0) return TStream::Size();
  return Int64(st.st_size);
}

void TFileStream::SetSize(Int64 newSize) {
  if (newSize < 0 || ::ftruncate(FHandle, off_t(newSize)) != 0)
    throw EStreamError(String("Cannot set the size of \"") + FFileName + "\". " +
                       std::strerror(errno));
  if (Position() > newSize) SetPosition(newSize);
}

// -------------------------------------------------------- TResourceStream

namespace {

struct ResourceTable {
  std::mutex Lock;
  // A deque keeps the entries in place, so FindResource results stay valid.
  std::deque<TResourceEntry> Entries;
};

ResourceTable& Resources() {
  static ResourceTable table;
  return table;
}

}  // namespace

void RegisterResource(const String& name, const String& type, const void* data, Int64 size) {
  ResourceTable& table = Resources();
  std::lock_guard<std::mutex> guard(table.Lock);
  for (TResourceEntry& e : table.Entries) {
    if (AsciiSameText(e.Name, name) && AsciiSameText(e.Type, type)) {
      e.Data = data;
      e.Size = size;
      return;
    }
  }
  table.Entries.push_back({name, type, data, size});
}

const TResourceEntry* FindResource(const String& name, const String& type) {
  ResourceTable& table = Resources();
  std::lock_guard<std::mutex> guard(table.Lock);
  for (const TResourceEntry& e : table.Entries)
    if (AsciiSameText(e.Name, name) && AsciiSameText(e.Type, type)) return &e;
  return nullptr;
}

TResourceStream::TResourceStream(const String& name, const String& type) {
  const TResourceEntry* entry = FindResource(name, type);
  if (!entry) throw EResNotFound("Resource " + name + " not found");
  // The view never writes through the pointer (Write refuses).
  SetPointer(static_cast<Byte*>(const_cast<void*>(entry->Data)), entry->Size);
}

Int64 TResourceStream::Write(const void*, Int64) {
  throw EStreamError("Can't write to a read-only resource stream");
}

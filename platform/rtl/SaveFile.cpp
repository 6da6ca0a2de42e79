#include "platform/rtl/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

String FolderOf(const String& path) {
  std::size_t slash = path.rfind('/');
  if (slash == String::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save of path replaces: path itself, or the end of its chain of
// symbolic links (also when that end does not exist yet).
String SaveTarget(const String& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
  }
  String current = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char link[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
    if (n < 0) return current;
    String next(link, static_cast<std::size_t>(n));
    current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
  }
  return current;
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

TSaveFile::TSaveFile(const String& fileName) : FFileName(fileName), FTarget(SaveTarget(fileName)) {
  auto fail = [&](int error) -> void {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
  };
  struct stat st {};
  bool exists = ::stat(FTarget.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) fail(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // Devices and FIFOs are written in place (no O_TRUNC: a FIFO or a
    // device has nothing to truncate, and O_CREAT could race a removal).
    FHandle = ::open(fileName.c_str(), O_WRONLY | O_CLOEXEC);
    if (FHandle < 0) fail(errno);
    return;
  }
  String base = FTarget.substr(FTarget.rfind('/') == String::npos ? 0 : FTarget.rfind('/') + 1);
  String temp = FolderOf(FTarget) + "/." + base + ".XXXXXX";
  FHandle = ::mkostemp(temp.data(), O_CLOEXEC);
  if (FHandle < 0) fail(errno);
  FTemp = temp;
  mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();
  int error = 0;
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(FHandle, st.st_uid, st.st_gid) != 0 && errno != EPERM)
    error = errno;
  if (!error && ::fchmod(FHandle, mode) != 0) error = errno;
  if (error) {
    Discard();
    fail(error);
  }
}

TSaveFile::~TSaveFile() {
  Discard();
}

void TSaveFile::Discard() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  if (!FTemp.empty()) ::unlink(FTemp.c_str());
  FTemp.clear();
}

void TSaveFile::Fail(int error) {
  Discard();
  throw EWriteError("Cannot write file \"" + FFileName + "\". " + std::strerror(error));
}

Int64 TSaveFile::Write(const void* buffer, Int64 count) {
  if (FHandle < 0) Fail(EBADF);
  const char* p = static_cast<const char*>(buffer);
  Int64 left = count;
  while (left > 0) {
    ssize_t n = ::write(FHandle, p, static_cast<std::size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(n < 0 ? errno : EIO);
    p += n;
    left -= n;
  }
  return count;
}

Int64 TSaveFile::Read(void* buffer, Int64 count) {
  if (FHandle < 0) return 0;
  ssize_t n;
  do {
    n = ::read(FHandle, buffer, static_cast<std::size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : n;
}

Int64 TSaveFile::Seek(Int64 offset, TSeekOrigin origin) {
  int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
  off_t result = FHandle < 0 ? -1 : ::lseek(FHandle, offset, whence);
  if (result < 0)
    throw EStreamError("Cannot seek in file \"" + FFileName + "\". " + std::strerror(errno));
  return result;
}

void TSaveFile::Commit() {
  if (FHandle < 0) Fail(EBADF);
  if (FTemp.empty()) {
    // A device or FIFO: what could not be written was reported by Write;
    // fsync does not apply to most of them.
    int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
    return;
  }
  if (::fsync(FHandle) != 0) Fail(errno);
  int fd = FHandle;
  FHandle = -1;
  if (::close(fd) != 0 && errno != EINTR) Fail(errno);
  if (::rename(FTemp.c_str(), FTarget.c_str()) != 0) Fail(errno);
  FTemp.clear();
  // The rename is durable once the folder is on the disk too.
  int folder = ::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void SaveFileAtomically(const String& fileName, const void* data, std::size_t size) {
  TSaveFile file(fileName);
  file.WriteBuffer(data, static_cast<Int64>(size));
  file.Commit();
}

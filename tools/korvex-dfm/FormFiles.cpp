#include "tools/korvex-dfm/FormFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ObjectText.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/Streams.h"

namespace {

std::string ByteOffset(Int64 offset) {
  return " (at byte " + std::to_string(offset) + ")";
}

int LineOf(TMemoryStream& m, Int64 offset) {
  const char* p = static_cast<const char*>(m.Memory());
  int line = 1;
  for (Int64 i = 0; i < offset && i < m.Size(); ++i) line += p[i] == '\n';
  return line;
}

}  // namespace

TFormEncoding LoadFormAsBinary(const std::string& path, TMemoryStream& stream) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    throw TFormFileError{"not a regular file"};
  TMemoryStream file;
  try {
    file.LoadFromFile(path);
  } catch (const Exception& e) {
    throw TFormFileError{e.Message()};
  }

  TFormEncoding encoding;
  switch (TestStreamFormat(file)) {
    case sofText:
      encoding = TFormEncoding::Text;
      try {
        ObjectTextToBinary(file, stream);
      } catch (const EParserError& e) {
        throw TFormFileError{e.Message()};
      }
      if (file.Position() != file.Size())
        throw TFormFileError{"text after the end of the root object on line " +
                             std::to_string(LineOf(file, file.Position()))};
      return encoding;
    case sofBinary: {
      bool header = static_cast<const Byte*>(file.Memory())[0] == 0xFF;
      encoding = header ? TFormEncoding::BinaryWithHeader : TFormEncoding::BareBinary;
      try {
        if (header) ReadResourceHeader(file);
        Int64 start = file.Position();
        {
          TBinaryReader reader(file, 4096);
          reader.ReadSignature();
          reader.SkipObject();
        }  // the reader gives back what it read ahead
        Int64 end = file.Position();
        if (end != file.Size())
          throw TFormFileError{"data after the end of the root object" + ByteOffset(end)};
        stream.WriteBuffer(static_cast<const Byte*>(file.Memory()) + start, end - start);
      } catch (const EReadError& e) {
        // The reader was unwound, so the file stands where reading failed.
        throw TFormFileError{e.Message() + ByteOffset(file.Position())};
      }
      return encoding;
    }
    case sofUnknown:
      break;
  }
  if (file.Size() == 0) throw TFormFileError{"Unsupported resource format (the file is empty)"};
  char first[8];
  std::snprintf(first, sizeof first, "0x%02X", static_cast<const Byte*>(file.Memory())[0]);
  throw TFormFileError{std::string("Unsupported resource format (first byte ") + first + ")"};
}

void WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  std::string folder = ".", base = path;
  if (std::size_t slash = path.rfind('/'); slash != std::string::npos) {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
  auto failure = [&](const char* what) {
    return TFormFileError{std::string(what) + ": " + std::strerror(errno)};
  };
  std::string temp = folder + "/." + base + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) throw failure("cannot create a temporary file beside the output");

  // New files get 0666 less the umask; replaced files keep their mode.
  struct stat st {};
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const char* p = static_cast<const char*>(data);
  std::size_t left = size;
  int err = 0;
  while (!err && left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
    } else {
      p += n;
      left -= std::size_t(n);
    }
  }
  if (!err && ::fchmod(fd, mode) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    errno = err;
    throw failure("cannot write the output");
  }
}

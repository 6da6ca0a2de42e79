/*
 * Loads a form file and turns it into the bare binary component stream, reporting each failure as
 * a one-line TFormFileError. TestStreamFormat picks the path. Text goes through
 * ObjectTextToBinary. Binary has any resource header read past, and its root object's bytes are
 * copied unchanged. Anything else is rejected, naming its first byte. In both accepted encodings,
 * data left after the root object is an error.
 */
#include "tools/korvex-dfm/FormFiles.h"

#include <sys/stat.h>

#include <cstdio>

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
  // A failed stat is not an error here: the path falls through to LoadFromFile, and its exception
  // becomes the message.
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
      // The file position after conversion is checked against the size, so any bytes the converter
      // did not consume count as trailing text.
      if (file.Position() != file.Size())
        throw TFormFileError{"text after the end of the root object on line " +
                             std::to_string(LineOf(file, file.Position()))};
      return encoding;
    case sofBinary: {
      // A first byte of 0xFF selects the resource-header path.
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
        // Copies the original bytes from the signature to the end of the root object rather than
        // writing them out anew.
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
  // An empty file would make the first-byte read below go out of bounds, so it is reported
  // separately.
  if (file.Size() == 0) throw TFormFileError{"Unsupported resource format (the file is empty)"};
  char first[8];
  std::snprintf(first, sizeof first, "0x%02X", static_cast<const Byte*>(file.Memory())[0]);
  throw TFormFileError{std::string("Unsupported resource format (first byte ") + first + ")"};
}

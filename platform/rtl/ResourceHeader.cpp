/*
 * Writes, patches and reads the form resource header, whose last field is a four-byte
 * little-endian size: WriteResourceHeader leaves it zero and returns its offset, the caller writes
 * the component stream, and FixupResourceHeader fills in the length.
 */
#include "platform/rtl/ResourceHeader.h"

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

Int64 WriteResourceHeader(TStream& stream, const String& className) {
  String name = AsciiUpperCase(className.substr(0, kMaxResourceNameLength));
  // The name ends at its first zero byte, as the reader sees it.
  name = name.substr(0, name.find('\0'));
  Byte head[3] = {0xFF, Byte(kFormResourceType & 0xFF), Byte(kFormResourceType >> 8)};
  stream.WriteBuffer(head, 3);
  stream.WriteBuffer(name.c_str(), Int64(name.size()) + 1);
  Byte tail[6] = {Byte(kFormResourceFlags & 0xFF), Byte(kFormResourceFlags >> 8), 0, 0, 0, 0};
  stream.WriteBuffer(tail, 6);
  // The size field is the header's last four bytes; for class TForm1 written at position 0 the
  // header is 3+7+6=16 bytes and the result is 12.
  return stream.Position() - 4;
}

void FixupResourceHeader(TStream& stream, Int64 fixupInfo) {
  Int64 end = stream.Position();
  // Counts the bytes after the size field: a fixupInfo of 12 and an end of 116 give 100.
  Int64 size = end - (fixupInfo + 4);
  Byte bytes[4] = {Byte(size), Byte(size >> 8), Byte(size >> 16), Byte(size >> 24)};
  stream.SetPosition(fixupInfo);
  stream.WriteBuffer(bytes, 4);
  stream.SetPosition(end);
}

TResourceHeader ReadResourceHeader(TStream& stream) {
  auto invalid = [] { return EReadError("Invalid stream format"); };
  auto readBytes = [&](Byte* buffer, Int64 count) {
    if (stream.Read(buffer, count) != count) throw invalid();
  };
  Byte head[3];
  readBytes(head, 3);
  // The type word is read little-endian from head[1] and head[2].
  if (head[0] != 0xFF || (head[1] | head[2] << 8) != kFormResourceType) throw invalid();
  TResourceHeader header;
  // Names are short; a header whose name runs on is not a form resource.
  for (;;) {
    Byte c;
    readBytes(&c, 1);
    if (c == 0) break;
    if (header.Name.size() >= 255) throw invalid();
    header.Name.push_back(char(c));
  }
  Byte tail[6];
  readBytes(tail, 6);
  header.Flags = Word(tail[0] | tail[1] << 8);
  header.Size = Cardinal(tail[2]) | Cardinal(tail[3]) << 8 | Cardinal(tail[4]) << 16 |
                Cardinal(tail[5]) << 24;
  return header;
}

// The resource header in front of a binary form stream: 0xFF, the resource
// type 10 (a little-endian word), the root's class name in upper case (at
// most 63 characters) and a zero byte, the flags word 0x1030, and the size
// of the component stream that follows as a little-endian double word.
#pragma once

#include "platform/rtl/Types.h"

class TStream;

inline constexpr Word kFormResourceType = 10;
inline constexpr Word kFormResourceFlags = 0x1030;
inline constexpr int kMaxResourceNameLength = 63;

struct TResourceHeader {
  String Name;
  Word Flags = 0;
  Cardinal Size = 0;
};

// Writes the header with the size 0; the result is the position of the size
// field, to be passed to FixupResourceHeader when the stream is complete.
Int64 WriteResourceHeader(TStream& stream, const String& className);
// Sets the size field to the number of bytes written after the header (up
// to the stream's current position); the position is kept.
void FixupResourceHeader(TStream& stream, Int64 fixupInfo);
// Reads and checks a header and leaves the stream at the component stream.
// Raises EReadError "Invalid stream format" when the stream does not start
// with 0xFF and the type 10, or when the header is cut short.
TResourceHeader ReadResourceHeader(TStream& stream);

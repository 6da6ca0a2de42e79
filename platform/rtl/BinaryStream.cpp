/*
 * Reads and writes the values of the binary component stream through a private byte buffer over a
 * TStream. TBinaryReader keeps a window of the stream in FBuffer: FBufStart is the stream offset
 * of its first byte, and FBufPos and FBufEnd mark the next unread byte and the end of the valid
 * data, so Position() never needs to ask the stream. Every typed read first takes a type byte
 * through ReadValue, then reads its payload through Read, ReadByte or the ReadXxxPayload helpers.
 * Single-byte strings are converted through the Windows-1252 table to UTF-8 or UTF-16. The Skip
 * methods walk nested values and objects under a depth limit. TBinaryWriter fills its buffer and
 * hands it to the stream on FlushBuffer, on SetPosition or when the buffer is full, choosing the
 * smallest encoding for integers and strings.
 */
#include "platform/rtl/BinaryStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Unicode.h"

// Words, dwords, qwords and UTF-16 text are copied byte for byte between the stream and host
// variables, so the host must use the stream's little-endian order.
static_assert(std::endian::native == std::endian::little,
              "the component stream is little-endian and read by memcpy");
// ExtendedFromBytes and WriteFloat copy exactly 10 bytes of an Extended, which only matches the
// stream when Extended has a 64-bit mantissa.
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the 80-bit x87 format");

namespace {

constexpr const char* kReadError = "Stream read error";
constexpr const char* kInvalidStream = "Invalid stream format";
constexpr const char* kInvalidValue = "Invalid property value";

// vaInt64 is left out so that ReadInteger rejects it; ReadInt64, ReadSingle and ReadFloat accept
// it separately.
bool IsIntegerType(TValueType t) {
  return t == vaInt8 || t == vaInt16 || t == vaInt32;
}

}  // namespace

// The Windows-1252 code page that single-byte strings of form files use.
char16_t Cp1252ToUnicode(Byte b) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only bytes 0x80 to 0x9F differ from Latin-1. Every other byte maps to the code point with the
  // same number, e.g. 0xE9 gives U+00E9.
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
}

WideString Cp1252ToWide(const String& bytes) {
  WideString w;
  w.reserve(bytes.size());
  for (char c : bytes) w.push_back(Cp1252ToUnicode(Byte(c)));
  return w;
}

// bytes is only complete when true is returned; on false it holds the bytes converted so far.
bool WideToCp1252(const WideString& text, String& bytes) {
  bytes.clear();
  bytes.reserve(text.size());
  for (char16_t c : text) {
    // These code points equal their own byte in Windows-1252, so no lookup is needed.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      bytes.push_back(char(c));
      continue;
    }
    // Reverse lookup over the 32 high entries: a character found at kHigh[i] becomes byte 0x80 +
    // i.
    int b = 0x80;
    while (b < 0xA0 && Cp1252ToUnicode(Byte(b)) != c) ++b;
    // No byte matches, so the text cannot be written as a single-byte string and the caller falls
    // back to vaWString.
    if (b == 0xA0) return false;
    bytes.push_back(char(b));
  }
  return true;
}

namespace {

// Sets FMetAnsiText on reading. On writing it detects non-ASCII UTF-8, since every UTF-8 lead and
// continuation byte is at least 0x80.
bool HasHighByte(const String& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) { return Byte(c) >= 0x80; });
}

// Windows-1252 bytes below 0x80 are identical in UTF-8, so pure ASCII is returned without the two
// conversions.
String Cp1252ToUTF8(const String& bytes) {
  bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return Byte(c) < 0x80; });
  return ascii ? bytes : UTF16ToUTF8(Cp1252ToWide(bytes));
}

WideString WideFromBytes(const String& bytes) {
  // One UTF-16 unit per two bytes; a vaWString payload from ReadStringPayload always has an even
  // size.
  WideString w(bytes.size() / 2, u'\0');
  std::memcpy(w.data(), bytes.data(), w.size() * 2);
  return w;
}

}  // namespace

// ---------------------------------------------------------- TBinaryReader

TBinaryReader::TBinaryReader(TStream& stream, Integer bufSize)
    : FStream(stream), FBuffer(std::size_t(std::max<Integer>(bufSize, 16))) {
  // The buffer starts empty, so the next unread byte is exactly where the stream stands.
  FBufStart = FStream.Position();
}

TBinaryReader::~TBinaryReader() {
  try {
    // Seeks the stream back over bytes that were buffered but never consumed.
    FlushBuffer();
  } catch (...) {
    // A stream that cannot seek back keeps its position; nothing to report.
  }
}

void TBinaryReader::SetPosition(Int64 value) {
  // Positions from FBufStart up to FBufStart + FBufEnd inclusive stay in the buffer. With
  // FBufStart 100 and FBufEnd 50, positions 100 to 150 only move FBufPos, while 151 seeks the
  // stream and drops the buffer.
  if (value >= FBufStart && value <= FBufStart + Int64(FBufEnd)) {
    FBufPos = std::size_t(value - FBufStart);
    return;
  }
  FStream.SetPosition(value);
  FBufStart = value;
  FBufPos = FBufEnd = 0;
}

void TBinaryReader::FlushBuffer() {
  // The stream stands at FBufStart + FBufEnd, so it only needs a seek when unread bytes remain.
  if (FBufPos != FBufEnd) FStream.SetPosition(Position());
  FBufStart = Position();
  FBufPos = FBufEnd = 0;
}

bool TBinaryReader::FillBuffer() {
  // The stream already stands after the old window, which becomes the start of the new one.
  FBufStart += Int64(FBufEnd);
  FBufPos = FBufEnd = 0;
  Int64 n = FStream.Read(FBuffer.data(), Int64(FBuffer.size()));
  if (n <= 0) return false;
  FBufEnd = std::size_t(n);
  return true;
}

bool TBinaryReader::EndOfStream() {
  // A successful refill here is not wasted: the bytes stay buffered for the next read.
  return FBufPos == FBufEnd && !FillBuffer();
}

void TBinaryReader::ReadError() {
  throw EReadError(kReadError);
}
void TBinaryReader::PropValueError() {
  throw EReadError(kInvalidValue);
}

Int64 TBinaryReader::Remaining() {
  // The size is fetched once and cached; CheckAvailable refreshes it before it reports a failure.
  if (FStreamSize < 0) FStreamSize = FStream.Size();
  return FStreamSize - Position();
}

void TBinaryReader::CheckAvailable(Int64 count) {
  // Bytes already in the buffer are enough, so the stream size is not consulted.
  if (count <= Int64(FBufEnd - FBufPos)) return;
  if (count > Remaining()) {
    FStreamSize = FStream.Size();  // the stream may have grown
    if (count > Remaining()) ReadError();
  }
}

void TBinaryReader::Read(void* buffer, Int64 count) {
  Byte* dest = static_cast<Byte*>(buffer);
  while (count > 0) {
    std::size_t avail = FBufEnd - FBufPos;
    if (avail == 0) {
      // With the buffer empty and a request at least the buffer's size, the data is read directly
      // into dest. FBufStart still advances by n so that Position() stays correct.
      if (count >= Int64(FBuffer.size())) {
        // Large blocks go straight from the stream to the caller.
        FBufStart += Int64(FBufEnd);
        FBufPos = FBufEnd = 0;
        Int64 n = FStream.Read(dest, count);
        // A short but positive read is accepted and the loop asks again for the rest; only a read
        // of 0 or less fails.
        if (n <= 0) ReadError();
        FBufStart += n;
        dest += n;
        count -= n;
        continue;
      }
      // Smaller requests refill the buffer and are copied out of it, possibly over several passes.
      ReadBufferOrFail();
      avail = FBufEnd - FBufPos;
    }
    std::size_t n = std::size_t(std::min<Int64>(count, Int64(avail)));
    std::memcpy(dest, FBuffer.data() + FBufPos, n);
    FBufPos += n;
    dest += n;
    count -= Int64(n);
  }
}

Word TBinaryReader::ReadWord() {
  Word w;
  Read(&w, 2);
  return w;
}

Cardinal TBinaryReader::ReadDWord() {
  Cardinal d;
  Read(&d, 4);
  return d;
}

UInt64 TBinaryReader::ReadQWord() {
  UInt64 q;
  Read(&q, 8);
  return q;
}

String TBinaryReader::ReadBytes(Int64 count) {
  if (count < 0) ReadError();
  CheckAvailable(count);
  String s(std::size_t(count), '\0');
  Read(s.data(), count);
  return s;
}

TValueType TBinaryReader::ReadValue() {
  Byte b = ReadByte();
  // Prefix bytes (0xF0 and above) fail here, which is why ReadPrefix peeks with PeekByte instead
  // of calling ReadValue.
  if (b > kLastValueType) throw EReadError(kInvalidStream);
  return TValueType(b);
}

// May return a byte that is not a value type (an object prefix); the caller
// decides.
TValueType TBinaryReader::NextValue() {
  return TValueType(PeekByte());
}

void TBinaryReader::CheckValue(TValueType t) {
  if (ReadValue() != t) PropValueError();
}

void TBinaryReader::ReadSignature() {
  char sig[4];
  CheckAvailable(4);
  Read(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) throw EReadError(kInvalidStream);
}

void TBinaryReader::ReadPrefix(std::uint8_t& flags, Integer& childPos) {
  flags = 0;
  Byte b = PeekByte();
  // Any byte with all four high bits set is a prefix. Otherwise the byte is left unread as the
  // class name's length. For example, 0xF3 gives flags 3, inherited plus child position.
  if ((b & 0xF0) != 0xF0) return;
  ReadByte();
  flags = b & 0x0F;
  if (flags & kPrefixChildPos) childPos = ReadInteger();
}

Int64 TBinaryReader::ReadIntegerPayload(TValueType t) {
  switch (t) {
    case vaInt8:
      // Payloads are sign-extended: a vaInt8 byte 0xFF gives -1, and a vaInt16 0x8000 gives
      // -32768.
      return std::int8_t(ReadByte());
    case vaInt16:
      return std::int16_t(ReadWord());
    case vaInt32:
      return std::int32_t(ReadDWord());
    case vaInt64:
      return Int64(ReadQWord());
    default:
      PropValueError();
  }
}

Integer TBinaryReader::ReadInteger() {
  TValueType t = ReadValue();
  if (!IsIntegerType(t)) PropValueError();
  return Integer(ReadIntegerPayload(t));
}

Int64 TBinaryReader::ReadInt64() {
  TValueType t = ReadValue();
  if (!IsIntegerType(t) && t != vaInt64) PropValueError();
  return ReadIntegerPayload(t);
}

bool TBinaryReader::ReadBoolean() {
  TValueType t = ReadValue();
  if (t == vaTrue) return true;
  if (t == vaFalse) return false;
  PropValueError();
}

char16_t TBinaryReader::ReadChar() {
  TValueType t = ReadValue();
  // An integer code is cut to one UTF-16 unit. A string must decode to exactly one unit, so a
  // character stored as a surrogate pair is refused.
  if (IsIntegerType(t)) return char16_t(ReadIntegerPayload(t));
  WideString w;
  switch (t) {
    case vaString:
    case vaLString:
      w = Cp1252ToWide(ReadStringPayload(t));
      break;
    case vaWString:
      w = WideFromBytes(ReadStringPayload(t));
      break;
    case vaUTF8String:
      w = UTF8ToUTF16(ReadStringPayload(t));
      break;
    default:
      PropValueError();
  }
  if (w.size() != 1) PropValueError();
  return w[0];
}

namespace {

Extended ExtendedFromBytes(const Byte* p) {
  Extended e;
  // Zeroes the bytes of Extended beyond the 10 copied ones, so that any padding is defined.
  std::memset(&e, 0, sizeof e);
  std::memcpy(&e, p, 10);
  return e;
}

}  // namespace

Extended TBinaryReader::ReadFloat() {
  TValueType t = ReadValue();
  switch (t) {
    case vaExtended: {
      Byte b[10];
      Read(b, 10);
      return ExtendedFromBytes(b);
    }
    case vaDouble:
    case vaDate:
      // vaDate stores its value as a plain double, so it shares the vaDouble payload.
      return std::bit_cast<double>(ReadQWord());
    case vaSingle:
      return std::bit_cast<float>(ReadDWord());
    case vaCurrency:
      // The stored integer is the value times 10000: 12345 reads as 1.2345.
      return Extended(Int64(ReadQWord())) / 10000;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return Extended(ReadIntegerPayload(t));
    default:
      PropValueError();
  }
}

float TBinaryReader::ReadSingle() {
  TValueType t = ReadValue();
  if (t == vaSingle) return std::bit_cast<float>(ReadDWord());
  if (IsIntegerType(t) || t == vaInt64) return float(ReadIntegerPayload(t));
  PropValueError();
}

double TBinaryReader::ReadDouble() {
  TValueType t = ReadValue();
  switch (t) {
    case vaDouble:
      return std::bit_cast<double>(ReadQWord());
    case vaSingle:
      return std::bit_cast<float>(ReadDWord());
    case vaExtended: {
      Byte b[10];
      Read(b, 10);
      return double(ExtendedFromBytes(b));
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return double(ReadIntegerPayload(t));
    default:
      PropValueError();
  }
}

Currency TBinaryReader::ReadCurrency() {
  TValueType t = ReadValue();
  if (t == vaCurrency) return Currency{Int64(ReadQWord())};
  // Steps back over the type byte just read so ReadFloat can read it again. That byte is still
  // inside the buffer window, so no stream seek happens.
  SetPosition(Position() - 1);
  Extended v = ReadFloat() * 10000;
  // The check is written in negated form so that NaN, which fails every comparison, is also
  // refused before the cast to Int64.
  if (!(v > -9.2233720368547758e18L && v < 9.2233720368547758e18L)) PropValueError();
  // Rounds half away from zero: 1.23456 scales to 12345.6 and becomes 12346, and -12345.6 becomes
  // -12346.
  return Currency{Int64(v < 0 ? v - 0.5L : v + 0.5L)};
}

TDateTime TBinaryReader::ReadDate() {
  TValueType t = ReadValue();
  if (t == vaDate) return std::bit_cast<double>(ReadQWord());
  SetPosition(Position() - 1);
  return TDateTime(ReadFloat());
}

String TBinaryReader::ReadStr() {
  Byte len = ReadByte();
  return ReadBytes(len);
}

String TBinaryReader::ReadStringPayload(TValueType t) {
  switch (t) {
    case vaString:
    case vaIdent:
      // ReadBytes checks the declared length against the stream size before allocating, so a
      // forged 4-byte length cannot cause a huge allocation.
      return ReadBytes(ReadByte());
    case vaLString:
    case vaUTF8String:
      return ReadBytes(ReadDWord());
    case vaWString:
      // The length counts UTF-16 units. It is widened to Int64 before doubling, so lengths up to
      // 0xFFFFFFFF do not wrap.
      return ReadBytes(Int64(ReadDWord()) * 2);
    default:
      PropValueError();
  }
}

String TBinaryReader::ReadString() {
  TValueType t = ReadValue();
  switch (t) {
    case vaString:
    case vaLString: {
      String bytes = ReadStringPayload(t);
      // Records that the text used the single-byte form with non-ASCII bytes; a later writer can
      // consult this through MetAnsiText.
      if (HasHighByte(bytes)) FMetAnsiText = true;
      return Cp1252ToUTF8(bytes);
    }
    case vaWString:
      return UTF16ToUTF8(WideFromBytes(ReadStringPayload(t)));
    case vaUTF8String:
      return ReadStringPayload(t);
    default:
      PropValueError();
  }
}

WideString TBinaryReader::ReadWideString() {
  TValueType t = ReadValue();
  switch (t) {
    case vaString:
    case vaLString: {
      String bytes = ReadStringPayload(t);
      if (HasHighByte(bytes)) FMetAnsiText = true;
      return Cp1252ToWide(bytes);
    }
    case vaWString:
      return WideFromBytes(ReadStringPayload(t));
    case vaUTF8String:
      return UTF8ToUTF16(ReadStringPayload(t));
    default:
      PropValueError();
  }
}

String TBinaryReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

std::vector<Byte> TBinaryReader::ReadBinary() {
  CheckValue(vaBinary);
  Cardinal len = ReadDWord();
  // The declared length is checked against the remaining stream before the vector is sized.
  CheckAvailable(len);
  std::vector<Byte> data(len);
  Read(data.data(), len);
  return data;
}

std::vector<String> TBinaryReader::ReadSet() {
  CheckValue(vaSet);
  std::vector<String> members;
  for (;;) {
    String name = ReadStr();
    // An empty short string, a length byte of 0, ends the set.
    if (name.empty()) return members;
    members.push_back(std::move(name));
  }
}

void TBinaryReader::SkipValue() {
  SkipValueAt(0);
}

void TBinaryReader::SkipProperty() {
  ReadStr();
  SkipValueAt(0);
}

void TBinaryReader::SkipObject() {
  SkipObjectAt(0);
}

void TBinaryReader::SkipValueAt(int depth) {
  if (depth > kMaxNesting) throw EReadError(kInvalidStream);
  // Checking availability first makes a length that reaches past the end raise "Stream read error"
  // instead of seeking beyond the data.
  auto skip = [this](Int64 n) {
    CheckAvailable(n);
    SetPosition(Position() + n);
  };
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      while (!EndOfList()) SkipValueAt(depth + 1);
      // Consumes the vaNull that EndOfList only peeked at.
      ReadByte();
      return;
    case vaInt8:
      return skip(1);
    case vaInt16:
      return skip(2);
    case vaInt32:
    case vaSingle:
      return skip(4);
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble:
      return skip(8);
    case vaExtended:
      return skip(10);
    case vaString:
    case vaIdent:
      return skip(ReadByte());
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      return skip(ReadDWord());
    case vaWString:
      return skip(Int64(ReadDWord()) * 2);
    case vaSet:
      while (Byte len = ReadByte()) skip(len);
      return;
    case vaCollection:
      while (!EndOfList()) {
        // An item may start with an integer order value before its property list.
        if (IsIntegerType(NextValue())) SkipValueAt(depth + 1);
        CheckValue(vaList);
        while (!EndOfList()) {
          skip(ReadByte());  // property name
          SkipValueAt(depth + 1);
        }
        ReadByte();
      }
      ReadByte();
      return;
  }
}

void TBinaryReader::SkipObjectAt(int depth) {
  if (depth > kMaxNesting) throw EReadError(kInvalidStream);
  std::uint8_t flags = 0;
  Integer childPos = 0;
  // The qualified call bypasses any overriding ReadPrefix, so skipping runs no derived-class side
  // effects.
  TBinaryReader::ReadPrefix(flags, childPos);  // the plain prefix, no hooks
  ReadStr();                                   // class name
  ReadStr();                                   // object name
  while (!EndOfList()) SkipProperty();
  ReadByte();
  while (!EndOfList()) SkipObjectAt(depth + 1);
  ReadByte();
}

// ---------------------------------------------------------- TBinaryWriter

TBinaryWriter::TBinaryWriter(TStream& stream, Integer bufSize)
    : FStream(stream), FBuffer(std::size_t(std::max<Integer>(bufSize, 16))) {
  FBufStart = FStream.Position();
}

TBinaryWriter::~TBinaryWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // Reported only to callers that flush themselves.
  }
}

void TBinaryWriter::FlushBuffer() {
  if (FBufPos == 0) return;
  std::size_t n = FBufPos;
  // FBufPos is cleared before WriteBuffer, so if the write throws, those bytes are discarded
  // rather than written again by the destructor.
  FBufPos = 0;
  FStream.WriteBuffer(FBuffer.data(), Int64(n));
  FBufStart += Int64(n);
}

void TBinaryWriter::SetPosition(Int64 value) {
  // Buffered bytes belong at the old position and must reach the stream before it moves.
  FlushBuffer();
  FStream.SetPosition(value);
  FBufStart = value;
}

void TBinaryWriter::Write(const void* buffer, Int64 count) {
  if (count <= 0) return;
  // The data fits in the free part of the buffer.
  if (std::size_t(count) <= FBuffer.size() - FBufPos) {
    std::memcpy(FBuffer.data() + FBufPos, buffer, std::size_t(count));
    FBufPos += std::size_t(count);
    return;
  }
  FlushBuffer();
  // After the flush, blocks at least the buffer's size go straight to the stream; smaller ones
  // start a fresh buffer.
  if (std::size_t(count) >= FBuffer.size()) {
    FStream.WriteBuffer(buffer, count);
    FBufStart += count;
    return;
  }
  std::memcpy(FBuffer.data(), buffer, std::size_t(count));
  FBufPos = std::size_t(count);
}

void TBinaryWriter::WriteWord(Word w) {
  Write(&w, 2);
}
void TBinaryWriter::WriteDWord(Cardinal d) {
  Write(&d, 4);
}
void TBinaryWriter::WriteQWord(UInt64 q) {
  Write(&q, 8);
}

void TBinaryWriter::WriteSignature() {
  Write("TPF0", 4);
}

void TBinaryWriter::WritePrefix(std::uint8_t flags, Integer childPos) {
  if (flags == 0) return;
  // For example, flags 2 with childPos 5 writes 0xF2, then vaInt8 and 5.
  WriteByte(Byte(0xF0 | (flags & 0x0F)));
  if (flags & kPrefixChildPos) WriteInteger(childPos);
}

void TBinaryWriter::WriteInteger(Integer value) {
  // For example, 100 takes 2 bytes as vaInt8 and 200 takes 3 as vaInt16, while 70000 uses vaInt32
  // with 5 bytes.
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    WriteByte(Byte(value));
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    WriteWord(Word(value));
  } else {
    WriteValue(vaInt32);
    WriteDWord(Cardinal(value));
  }
}

void TBinaryWriter::WriteInt64(Int64 value) {
  // Values that fit Integer go through WriteInteger, so ReadInteger can read them back as well.
  if (value >= std::numeric_limits<Integer>::min() &&
      value <= std::numeric_limits<Integer>::max()) {
    WriteInteger(Integer(value));
    return;
  }
  WriteValue(vaInt64);
  WriteQWord(UInt64(value));
}

void TBinaryWriter::WriteFloat(Extended value) {
  WriteValue(vaExtended);
  Write(&value, 10);
}

void TBinaryWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  WriteDWord(std::bit_cast<Cardinal>(value));
}

void TBinaryWriter::WriteDouble(double value) {
  WriteValue(vaDouble);
  WriteQWord(std::bit_cast<UInt64>(value));
}

void TBinaryWriter::WriteCurrency(Currency value) {
  WriteValue(vaCurrency);
  WriteQWord(UInt64(value.Scaled));
}

void TBinaryWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  WriteQWord(std::bit_cast<UInt64>(value));
}

void TBinaryWriter::WriteStr(const String& value) {
  // Longer names are cut: a 300-byte name is written as its first 255 bytes.
  std::size_t len = std::min<std::size_t>(value.size(), 255);
  WriteByte(Byte(len));
  Write(value.data(), Int64(len));
}

void TBinaryWriter::WriteByteString(const String& bytes) {
  // A string of up to 255 bytes gets a 1-byte length; longer ones get a 4-byte length under
  // vaLString.
  if (bytes.size() <= 255) {
    WriteValue(vaString);
    WriteStr(bytes);
  } else {
    WriteValue(vaLString);
    WriteDWord(Cardinal(bytes.size()));
    Write(bytes.data(), Int64(bytes.size()));
  }
}

void TBinaryWriter::WriteString(const String& value) {
  // Non-ASCII UTF-8 is converted to UTF-16. WriteWideString may still write it as single bytes in
  // the ANSI style.
  if (HasHighByte(value))
    WriteWideString(UTF8ToUTF16(value));
  else
    WriteByteString(value);
}

void TBinaryWriter::WriteWideString(const WideString& value) {
  String bytes;
  // Only in ANSI mode, and only when every character has a Windows-1252 byte, is the text written
  // as a byte string; otherwise it becomes vaWString.
  if (FAnsiText && WideToCp1252(value, bytes)) return WriteByteString(bytes);
  WriteValue(vaWString);
  // The length is in UTF-16 units, matching the doubling in ReadStringPayload.
  WriteDWord(Cardinal(value.size()));
  Write(value.data(), Int64(value.size()) * 2);
}

void TBinaryWriter::WriteUTF8String(const String& value) {
  WriteValue(vaUTF8String);
  WriteDWord(Cardinal(value.size()));
  Write(value.data(), Int64(value.size()));
}

void TBinaryWriter::WriteIdent(const String& ident) {
  // The comparison ignores case, so "TRUE" is written as vaTrue and read back by ReadIdent as
  // "True".
  if (AsciiSameText(ident, "False")) {
    WriteValue(vaFalse);
  } else if (AsciiSameText(ident, "True")) {
    WriteValue(vaTrue);
  } else if (AsciiSameText(ident, "nil")) {
    WriteValue(vaNil);
  } else if (AsciiSameText(ident, "Null")) {
    WriteValue(vaNull);
  } else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TBinaryWriter::WriteBinary(const void* data, Int64 size) {
  WriteValue(vaBinary);
  WriteDWord(Cardinal(size));
  Write(data, size);
}

void TBinaryWriter::WriteSet(const std::vector<String>& members) {
  WriteValue(vaSet);
  for (const String& m : members)
    if (!m.empty()) WriteStr(m);
  WriteByte(0);
}

// The value level of the binary component stream: value types, and the
// buffered TBinaryReader and TBinaryWriter that read and write values on a
// TStream. The component-level TReader and TWriter derive from these two.
//
// Layout (little-endian): a stream is "TPF0" and one object; an object is an
// optional prefix byte (0xF0 | flags; flags 1 inherited, 2 child position
// follows as an integer value, 4 inline), the class name and the object name
// as short strings, its properties (name as a short string, then a value),
// a vaNull byte, its child objects, a vaNull byte. A value is one type byte
// and its payload; see TValueType.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

class TStream;

enum TValueType : std::uint8_t {
  vaNull = 0,  // end of a list; as a value: Null
  vaList = 1,  // values up to vaNull
  vaInt8 = 2,  // 1, 2, 4 bytes signed
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,  // 10-byte extended float
  vaString = 6,    // short string: length byte, then the characters
  vaIdent = 7,     // short string
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,   // 4-byte length, then the bytes
  vaSet = 11,      // short strings up to an empty one
  vaLString = 12,  // 4-byte length, then the characters
  vaNil = 13,
  vaCollection = 14,  // items (optional order value, vaList, properties, vaNull) up to vaNull
  vaSingle = 15,      // 4 bytes
  vaCurrency = 16,    // 8 bytes: the value times 10000
  vaDate = 17,        // 8-byte double
  vaWString = 18,     // 4-byte length in UTF-16 units, then 2 bytes each
  vaInt64 = 19,       // 8 bytes
  vaUTF8String = 20,  // 4-byte length, then the bytes
  vaDouble = 21,      // 8 bytes
};
inline constexpr TValueType kLastValueType = vaDouble;

// Single-byte strings (vaString, vaLString) are in the Windows-1252 code
// page, the one the form files of the platform were written in.
char16_t Cp1252ToUnicode(Byte b);
WideString Cp1252ToWide(const String& bytes);
// The Windows-1252 bytes of text; false when a character has none.
bool WideToCp1252(const WideString& text, String& bytes);

// Bits of an object's prefix byte (the component reader's TFilerFlags).
inline constexpr std::uint8_t kPrefixInherited = 1;
inline constexpr std::uint8_t kPrefixChildPos = 2;
inline constexpr std::uint8_t kPrefixInline = 4;

// Reads values from a stream through its own buffer. The stream is left
// positioned after the last value read once FlushBuffer is called (the
// destructor calls it). Every malformed input raises EReadError: a value of
// the wrong type "Invalid property value", an unknown type byte or a bad
// signature "Invalid stream format", data that ends early (or a length that
// reaches beyond the end of the stream) "Stream read error".
class TBinaryReader {
 public:
  explicit TBinaryReader(TStream& stream, Integer bufSize = 4096);
  virtual ~TBinaryReader();
  TBinaryReader(const TBinaryReader&) = delete;
  TBinaryReader& operator=(const TBinaryReader&) = delete;

  TStream& Stream() const { return FStream; }
  // The position of the next unread byte in the stream.
  Int64 Position() const { return FBufStart + Int64(FBufPos); }
  void SetPosition(Int64 value);
  // Gives the unread buffered bytes back: the stream is positioned at
  // Position() and the buffer emptied.
  void FlushBuffer();
  bool EndOfStream();

  // Raw bytes.
  void Read(void* buffer, Int64 count);
  Byte ReadByte() {
    if (FBufPos == FBufEnd) ReadBufferOrFail();
    return FBuffer[FBufPos++];
  }
  // The next byte without consuming it.
  Byte PeekByte() {
    if (FBufPos == FBufEnd) ReadBufferOrFail();
    return FBuffer[FBufPos];
  }
  Word ReadWord();
  Cardinal ReadDWord();
  UInt64 ReadQWord();
  // Reads count raw bytes after checking that the stream holds them.
  String ReadBytes(Int64 count);
  // Raises "Stream read error" unless count more bytes can be read.
  void CheckAvailable(Int64 count);

  // Value types.
  TValueType ReadValue();
  TValueType NextValue();
  // Reads a type byte and raises "Invalid property value" unless it is t.
  void CheckValue(TValueType t);
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  // "TPF0", else "Invalid stream format".
  void ReadSignature();
  // The optional prefix of an object: flags (0 when absent) and the child
  // position (unchanged unless the child-position flag is set).
  virtual void ReadPrefix(std::uint8_t& flags, Integer& childPos);

  // Typed values. Each reads the type byte and its payload.
  Integer ReadInteger();    // vaInt8/16/32
  Int64 ReadInt64();        // vaInt64 and the smaller integers
  bool ReadBoolean();       // vaFalse/vaTrue
  char16_t ReadChar();      // a one-character string or an integer code
  Extended ReadFloat();     // vaExtended, vaDouble, vaSingle, integers
  float ReadSingle();       // vaSingle, integers
  double ReadDouble();      // vaDouble, vaSingle, vaExtended, integers
  Currency ReadCurrency();  // vaCurrency, floats, integers
  TDateTime ReadDate();     // vaDate, floats, integers
  String ReadStr();         // a bare short string (no type byte): names
  // Any string value (vaString, vaLString, vaWString, vaUTF8String) as
  // UTF-8; single-byte strings are in the Windows-1252 code page.
  String ReadString();
  WideString ReadWideString();
  // A single-byte string with characters beyond ASCII was read: the text
  // was written in the ANSI style of older platform versions.
  bool MetAnsiText() const { return FMetAnsiText; }
  // vaIdent; vaFalse, vaTrue, vaNil and vaNull give "False", "True", "nil"
  // and "Null".
  String ReadIdent();
  // vaBinary: the bytes.
  std::vector<Byte> ReadBinary();
  // vaSet: the member names.
  std::vector<String> ReadSet();

  // Skipping whole values of every type, including nested lists, sets and
  // collections; a property (name and value); an object with its prefix,
  // properties and children.
  void SkipValue();
  void SkipProperty();
  void SkipObject();

  // Nesting of lists, collections and objects deeper than this is refused
  // ("Invalid stream format") so that hostile input cannot exhaust the stack.
  static constexpr int kMaxNesting = 512;

 protected:
  // Refills the buffer; false at the end of the stream.
  bool FillBuffer();
  [[noreturn]] void ReadError();
  [[noreturn]] void PropValueError();
  // The payload of a string-like value whose type byte was just read, as
  // raw bytes (UTF-16LE bytes for vaWString).
  String ReadStringPayload(TValueType t);
  Int64 ReadIntegerPayload(TValueType t);
  Int64 Remaining();

 private:
  void ReadBufferOrFail() {
    if (!FillBuffer()) ReadError();
  }
  void SkipValueAt(int depth);
  void SkipObjectAt(int depth);

  TStream& FStream;
  std::vector<Byte> FBuffer;
  std::size_t FBufPos = 0;
  std::size_t FBufEnd = 0;
  // Stream position of FBuffer[0]; the stream itself stands at
  // FBufStart + FBufEnd while the buffer holds data.
  Int64 FBufStart = 0;
  Int64 FStreamSize = -1;
  bool FMetAnsiText = false;
};

// Writes values to a stream through its own buffer. FlushBuffer writes the
// buffered bytes out; the destructor does so too but cannot report a
// failure, so writers that care call FlushBuffer themselves.
class TBinaryWriter {
 public:
  explicit TBinaryWriter(TStream& stream, Integer bufSize = 4096);
  virtual ~TBinaryWriter();
  TBinaryWriter(const TBinaryWriter&) = delete;
  TBinaryWriter& operator=(const TBinaryWriter&) = delete;

  TStream& Stream() const { return FStream; }
  // The stream position that the next byte will have.
  Int64 Position() const { return FBufStart + Int64(FBufPos); }
  void SetPosition(Int64 value);
  void FlushBuffer();

  // Raw bytes.
  void Write(const void* buffer, Int64 count);
  void WriteByte(Byte b) {
    if (FBufPos == FBuffer.size()) FlushBuffer();
    FBuffer[FBufPos++] = b;
  }
  void WriteWord(Word w);
  void WriteDWord(Cardinal d);
  void WriteQWord(UInt64 q);

  void WriteValue(TValueType t) { WriteByte(t); }
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteSignature();
  // The prefix byte when flags is not 0, and the child position when flags
  // has kPrefixChildPos.
  virtual void WritePrefix(std::uint8_t flags, Integer childPos);

  // The smallest of vaInt8, vaInt16, vaInt32 that holds the value.
  void WriteInteger(Integer value);
  // vaInt64 only for values beyond 32 bits, else as WriteInteger.
  void WriteInt64(Int64 value);
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteFloat(Extended value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteCurrency(Currency value);
  void WriteDate(TDateTime value);
  // A bare short string (no type byte), cut at 255 bytes: names.
  void WriteStr(const String& value);
  // UTF-8 text: pure ASCII as vaString (up to 255 bytes) or vaLString;
  // text with other characters as vaWString, as the platform's converter
  // writes it.
  void WriteString(const String& value);
  void WriteWideString(const WideString& value);
  void WriteUTF8String(const String& value);
  // In the ANSI style, text beyond ASCII that the Windows-1252 code page
  // holds is written as single-byte strings (vaString, vaLString), as older
  // platform versions wrote it; other text as above.
  void SetAnsiText(bool value) { FAnsiText = value; }
  bool AnsiText() const { return FAnsiText; }
  // "False", "True", "nil" and "Null" (any case) as their value types,
  // everything else as vaIdent.
  void WriteIdent(const String& ident);
  void WriteBinary(const void* data, Int64 size);
  void WriteSet(const std::vector<String>& members);

 private:
  TStream& FStream;
  std::vector<Byte> FBuffer;
  std::size_t FBufPos = 0;
  Int64 FBufStart = 0;
  bool FAnsiText = false;
  // Writes the bytes as vaString or vaLString.
  void WriteByteString(const String& bytes);
};

/*
 * Converts form descriptions between their text form and the binary stream form, in both
 * directions, and between text and a resource holding the binary form. TTextParser reads the text
 * in one pass and writes binary bytes into a TByteSink while it scans. TBinaryToText reads the
 * binary form through a TBinaryReader and builds text in FText, flushing it to the output stream
 * in chunks. Both directions cap nesting at TBinaryReader::kMaxNesting and format numbers
 * independently of the user's settings. The public functions pick the input's form, add or strip
 * resource headers, and leave the input positioned after the converted object.
 */
#include "platform/rtl/ObjectText.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/rtl/Ascii.h"
#include "platform/rtl/BinaryStream.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/ResourceHeader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace {

// Numbers in form text always use '.', whatever the user's settings are.
const TFormatSettings& StreamFormatSettings() {
  // One shared default setting for both parsing and writing, so text written here reads back to
  // the same values.
  static const TFormatSettings settings{};
  return settings;
}

// ------------------------------------------------------ character classes

enum : Byte { kBlank = 1, kIdentStart = 2, kIdentChar = 4, kDigit = 8, kHexDigit = 16 };

// Built at compile time. Byte 0 has no class, so a NUL byte is neither blank nor part of an
// identifier and stops every scan.
struct CharClasses {
  Byte Class[256] = {};
  Byte HexValue[256] = {};
  constexpr CharClasses() {
    for (int c = 1; c <= ' '; ++c) Class[c] = kBlank;
    for (int c = 'a'; c <= 'z'; ++c) Class[c] = kIdentStart | kIdentChar;
    for (int c = 'A'; c <= 'Z'; ++c) Class[c] = kIdentStart | kIdentChar;
    // Bytes of non-ASCII characters may appear in identifiers.
    for (int c = 0x80; c <= 0xFF; ++c) Class[c] = kIdentStart | kIdentChar;
    Class[int('_')] = kIdentStart | kIdentChar;
    for (int c = '0'; c <= '9'; ++c) {
      Class[c] = kIdentChar | kDigit | kHexDigit;
      HexValue[c] = Byte(c - '0');
    }
    for (int c = 'a'; c <= 'f'; ++c) {
      Class[c] |= kHexDigit;
      HexValue[c] = Byte(c - 'a' + 10);
      // c - 32 is the matching upper-case letter, so hexadecimal digits are accepted in both
      // cases.
      Class[c - 32] |= kHexDigit;
      HexValue[c - 32] = Byte(c - 'a' + 10);
    }
  }
};
constexpr CharClasses kChars;

inline bool Is(char c, Byte cls) {
  // The cast to Byte keeps bytes above 127 from indexing the table with a negative value.
  return (kChars.Class[Byte(c)] & cls) != 0;
}

bool SameKeyword(std::string_view s, std::string_view keyword) {
  return AsciiSameText(s, keyword);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUTF8(const Byte* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    Byte c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    Cardinal cp;
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms; lead bytes
    // above 0xF4 would give code points past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Rejects a sequence cut off by the end: for a C3 lead byte at the last position, i + 1 equals
    // n.
    if (i + std::size_t(extra) >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      Byte d = s[i + std::size_t(k)];
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below 0x800, so it is an overlong form and is rejected; ED
    // A0 80 decodes to 0xD800, a surrogate.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += std::size_t(extra) + 1;
  }
  return true;
}

bool IsValidUTF8(std::string_view s) {
  return IsValidUTF8(reinterpret_cast<const Byte*>(s.data()), s.size());
}

// ------------------------------------------------------------ output sink

// A growable byte buffer with inline appends, for the converters' output.
class TByteSink {
 public:
  explicit TByteSink(std::size_t reserve) { Grow(reserve < 64 ? 64 : reserve); }
  ~TByteSink() { std::free(FData); }
  TByteSink(const TByteSink&) = delete;
  TByteSink& operator=(const TByteSink&) = delete;

  void Put(Byte b) {
    if (FSize == FCapacity) Grow(1);
    FData[FSize++] = b;
  }
  void Append(const void* p, std::size_t n) {
    if (n == 0) return;
    if (FCapacity - FSize < n) Grow(n);
    std::memcpy(FData + FSize, p, n);
    FSize += n;
  }
  // Room for n more bytes, to be filled and then committed.
  Byte* Reserve(std::size_t n) {
    // The returned pointer is valid only until the next call that may grow the buffer, because
    // Grow can move the data with realloc.
    if (FCapacity - FSize < n) Grow(n);
    return FData + FSize;
  }
  void Commit(std::size_t n) { FSize += n; }
  // Back-patches a value written earlier as a placeholder; the offset must lie inside the bytes
  // already written.
  void PutDWordAt(std::size_t offset, Cardinal v) { std::memcpy(FData + offset, &v, 4); }
  std::size_t Size() const { return FSize; }
  const Byte* Data() const { return FData; }

 private:
  void Grow(std::size_t needed) {
    // Grows by half the capacity or to exactly the needed size, whichever is larger; from 64
    // bytes, one more byte takes the capacity to 96.
    std::size_t cap = FCapacity + FCapacity / 2;
    if (cap < FSize + needed) cap = FSize + needed;
    void* p = std::realloc(FData, cap);
    if (!p) throw EOutOfResources("Out of memory");
    FData = static_cast<Byte*>(p);
    FCapacity = cap;
  }

  Byte* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

// --------------------------------------------------------- text -> binary

// A hand-written recursive-descent converter over the whole text buffer:
// it writes the binary form while it scans, without tokens or strings in
// between (identifiers and plain strings are copied straight to the output).
class TTextParser {
 public:
  // The text need not be NUL-terminated, because every scan checks p against FEnd.
  TTextParser(const char* begin, const char* end, TByteSink& out)
      : p(begin), FEnd(end), FOut(out) {}

  // Converts one object; returns where the text after it begins.
  const char* Run() {
    // Skips a UTF-8 byte-order mark at the very start.
    if (FEnd - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    ParseObject(0);
    // Trailing blanks are consumed, so the returned position lies at the next object or at the
    // end.
    SkipBlanks();
    return p;
  }

 private:
  [[noreturn]] void Error(const String& what) {
    // Line numbers in messages are 1-based and count both line feeds and lone carriage returns.
    throw EParserError(what + " on line " + std::to_string(FLine));
  }

  void SkipBlanks() {
    while (p < FEnd) {
      char c = *p;
      // A CR LF pair counts once: the CR is skipped as a blank and the LF counts the line.
      if (c == '\n') {
        ++FLine;
        ++p;
      } else if (c == '\r' && (p + 1 == FEnd || p[1] != '\n')) {
        ++FLine;  // a lone carriage return ends a line too
        ++p;
      } else if (Is(c, kBlank)) {
        ++p;
      } else {
        break;
      }
    }
  }

  bool At(char c) const { return p < FEnd && *p == c; }

  void Expect(char c) {
    SkipBlanks();
    if (!At(c)) Error(String("'") + c + "' expected");
    ++p;
  }

  std::string_view Ident() {
    if (p >= FEnd || !Is(*p, kIdentStart)) Error("Identifier expected");
    // Bytes above 127 count as identifier characters, so UTF-8 names pass through byte for byte.
    const char* start = p++;
    while (p < FEnd && Is(*p, kIdentChar)) ++p;
    return {start, std::size_t(p - start)};
  }

  // Identifiers joined by dots: nested property names, references to
  // components of other forms.
  std::string_view DottedIdent() {
    const char* start = p;
    Ident();
    // A dot joins only when an identifier start follows it, so "Font.Name" is one name, while a
    // dot before a digit or a blank ends it.
    while (p + 1 < FEnd && *p == '.' && Is(p[1], kIdentStart)) {
      ++p;
      Ident();
    }
    return {start, std::size_t(p - start)};
  }

  void PutShortString(std::string_view s) {
    // Names are written with a one-byte length, which limits them to 255 bytes.
    if (s.size() > 255) Error("Identifier too long");
    Byte* dst = FOut.Reserve(s.size() + 1);
    dst[0] = Byte(s.size());
    if (!s.empty()) std::memcpy(dst + 1, s.data(), s.size());
    FOut.Commit(s.size() + 1);
  }

  void PutInteger(Int64 v) {
    // Reserves room for the largest case, a tag plus eight bytes, then commits only the bytes
    // used: 200 takes vaInt16 and two bytes, and -128 takes vaInt8 and one byte.
    Byte* dst = FOut.Reserve(9);
    if (v >= -128 && v <= 127) {
      dst[0] = vaInt8;
      dst[1] = Byte(v);
      FOut.Commit(2);
    } else if (v >= -32768 && v <= 32767) {
      dst[0] = vaInt16;
      std::int16_t w = std::int16_t(v);
      std::memcpy(dst + 1, &w, 2);
      FOut.Commit(3);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      dst[0] = vaInt32;
      std::int32_t d = std::int32_t(v);
      std::memcpy(dst + 1, &d, 4);
      FOut.Commit(5);
    } else {
      dst[0] = vaInt64;
      std::memcpy(dst + 1, &v, 8);
      FOut.Commit(9);
    }
  }

  void PutIdentValue(std::string_view id) {
    // The four keywords are matched without regard to case, so "true" is written as vaTrue rather
    // than as an identifier.
    if (SameKeyword(id, "False")) {
      FOut.Put(vaFalse);
    } else if (SameKeyword(id, "True")) {
      FOut.Put(vaTrue);
    } else if (SameKeyword(id, "nil")) {
      FOut.Put(vaNil);
    } else if (SameKeyword(id, "Null")) {
      FOut.Put(vaNull);
    } else {
      FOut.Put(vaIdent);
      PutShortString(id);
    }
  }

  // Prefix keyword of an object block: its flag bits, or -1.
  static int ObjectKeyword(std::string_view id) {
    if (SameKeyword(id, "object")) return 0;
    if (SameKeyword(id, "inherited")) return kPrefixInherited;
    if (SameKeyword(id, "inline")) return kPrefixInline;
    return -1;
  }

  void CheckDepth(int depth) {
    if (depth > TBinaryReader::kMaxNesting) Error("Nesting too deep");
  }

  void ParseObject(int depth) {
    // The object is written as: an optional prefix byte 0xF0 with the flag bits (followed by the
    // child position when one is given), the class name, the object name (empty when none), the
    // properties, a vaNull, the child objects, and a final vaNull.
    CheckDepth(depth);
    SkipBlanks();
    if (p >= FEnd || !Is(*p, kIdentStart)) Error("'object' expected");
    int flags = ObjectKeyword(Ident());
    if (flags < 0) Error("'object' expected");
    SkipBlanks();
    std::string_view name, className = Ident();
    SkipBlanks();
    // In "object Form1: TForm1" the first identifier was the name; without a colon it is the
    // class, and the name stays empty.
    if (At(':')) {
      ++p;
      SkipBlanks();
      name = className;
      className = Ident();
      SkipBlanks();
    }
    Integer childPos = 0;
    if (At('[')) {
      ++p;
      SkipBlanks();
      childPos = ParseIntegerLiteral();
      Expect(']');
      flags |= kPrefixChildPos;
    }
    // A plain "object" without a child position writes no prefix byte at all.
    if (flags) {
      FOut.Put(Byte(0xF0 | flags));
      if (flags & kPrefixChildPos) PutInteger(childPos);
    }
    PutShortString(className);
    PutShortString(name);

    // Properties, up to the first child object or the end of the block.
    for (;;) {
      SkipBlanks();
      if (p >= FEnd) Error("'end' expected");
      const char* save = p;
      std::string_view id = DottedIdent();
      // An "end" before any child closes both lists at once: the properties and the empty child
      // list.
      if (SameKeyword(id, "end")) {
        FOut.Put(vaNull);
        FOut.Put(vaNull);
        return;
      }
      if (ObjectKeyword(id) >= 0) {
        // A nested object keyword is put back so that the child loop below parses it from its
        // start.
        p = save;
        break;
      }
      PutShortString(id);
      Expect('=');
      ParseValue(depth);
    }
    FOut.Put(vaNull);
    for (;;) {
      SkipBlanks();
      if (p >= FEnd) Error("'end' expected");
      const char* save = p;
      // Only a plain identifier is read here; anything that is not "end" is put back and must
      // start a child object.
      if (SameKeyword(Ident(), "end")) break;
      p = save;
      ParseObject(depth + 1);
    }
    FOut.Put(vaNull);
  }

  void ParseValue(int depth) {
    SkipBlanks();
    if (p >= FEnd) Error("Property value expected");
    char c = *p;
    switch (c) {
      case '-':
      case '+':
      case '$':
        return ParseNumber();
      case '\'':
      case '#':
        return ParseString();
      case '[':
        return ParseSet();
      case '(':
        // Lists and collections count as one more nesting level, so deep values are bounded by the
        // same limit as objects.
        return ParseList(depth + 1);
      case '{':
        return ParseBinary();
      case '<':
        return ParseCollection(depth + 1);
      default:
        if (Is(c, kDigit)) return ParseNumber();
        if (!Is(c, kIdentStart)) Error("Invalid property value");
        // Any other identifier, dotted or not, is written as a symbolic value, such as an
        // enumeration name or a component reference.
        PutIdentValue(DottedIdent());
    }
  }

  // Reads digits (decimal, or hexadecimal after '$') into an unsigned value;
  // false on overflow of 64 bits.
  bool ScanUnsigned(UInt64& value, bool& any) {
    value = 0;
    any = false;
    bool ok = true;
    if (At('$')) {
      ++p;
      while (p < FEnd && Is(*p, kHexDigit)) {
        // A value with any of its top four bits set would lose them in the shift, so a 17th
        // significant hexadecimal digit marks overflow.
        if (value >> 60) ok = false;
        value = (value << 4) | kChars.HexValue[Byte(*p++)];
        any = true;
      }
      return ok;
    }
    while (p < FEnd && Is(*p, kDigit)) {
      UInt64 d = UInt64(*p++ - '0');
      // Checks before multiplying: value * 10 + d would pass UINT64_MAX exactly when value exceeds
      // (UINT64_MAX - d) / 10.
      if (value > (UINT64_MAX - d) / 10) ok = false;
      value = value * 10 + d;
      any = true;
    }
    return ok;
  }

  Int64 SignedValue(UInt64 value, bool negative, bool hex) {
    // Hexadecimal values keep their bits: "$FFFFFFFFFFFFFFFF" is -1, and "-$1" is -1 as well.
    if (hex) return negative ? Int64(0 - value) : Int64(value);  // two's complement as written
    if (negative) {
      // A negative decimal may reach 2^63, so "-9223372036854775808" gives INT64_MIN, while the
      // same digits without a sign are out of range.
      if (value > UInt64(INT64_MAX) + 1) Error("Integer out of range");
      return Int64(0 - value);
    }
    if (value > UInt64(INT64_MAX)) Error("Integer out of range");
    return Int64(value);
  }

  // A child position or an item order: a 32-bit integer.
  Integer ParseIntegerLiteral() {
    bool negative = At('-');
    if (negative || At('+')) ++p;
    bool hex = At('$'), any;
    UInt64 value;
    if (!ScanUnsigned(value, any)) Error("Integer out of range");
    if (!any) Error("Integer expected");
    Int64 v = SignedValue(value, negative, hex);
    // Child positions and item orders are 32-bit, so a value that fits in 64 bits can still fail
    // here.
    if (v < INT32_MIN || v > INT32_MAX) Error("Integer out of range");
    return Integer(v);
  }

  void ParseNumber() {
    const char* start = p;
    bool negative = At('-');
    if (negative || At('+')) ++p;
    bool hex = At('$'), any;
    UInt64 value;
    bool fits = ScanUnsigned(value, any);
    if (!any) Error("Invalid number");
    bool isFloat = false;
    if (!hex) {
      // A '.' counts only when a digit follows it, and hexadecimal numbers never take a fraction
      // or an exponent.
      if (p + 1 < FEnd && *p == '.' && Is(p[1], kDigit)) {
        isFloat = true;
        ++p;
        while (p < FEnd && Is(*p, kDigit)) ++p;
      }
      if (p < FEnd && (*p == 'e' || *p == 'E')) {
        // An 'e' not followed by digits (after an optional sign) is left unconsumed, and the check
        // below then rejects it as part of the number.
        const char* q = p + 1;
        if (q < FEnd && (*q == '+' || *q == '-')) ++q;
        if (q < FEnd && Is(*q, kDigit)) {
          isFloat = true;
          p = q;
          while (p < FEnd && Is(*p, kDigit)) ++p;
        }
      }
    }
    const char* numberEnd = p;
    char suffix = 0;
    // A type suffix is taken only when no identifier character follows it, so "1.5s" is a single,
    // but "1.5sx" fails below.
    if (!hex && p < FEnd && *p && std::strchr("sScCdDxX", *p) &&
        !(p + 1 < FEnd && Is(p[1], kIdentChar))) {
      suffix = AsciiLower(*p++);
    }
    if (p < FEnd && (Is(*p, kIdentChar) || *p == '.')) Error("Invalid number");
    // A suffix makes even a whole number a float: "12c" is written as a currency value, while "12"
    // is written as an integer.
    if (!isFloat && !suffix) {
      if (!fits) Error("Integer out of range");
      return PutInteger(SignedValue(value, negative, hex));
    }
    // The text passed on includes the sign but not the suffix.
    PutFloat(String(start, numberEnd), suffix);
  }

  void PutFloat(const String& text, char suffix) {
    const TFormatSettings& fs = StreamFormatSettings();
    switch (suffix) {
      case 's': {
        float f;
        if (!TryStrToFloat(text, f, fs)) Error("Invalid floating point number");
        FOut.Put(vaSingle);
        FOut.Append(&f, 4);
        return;
      }
      case 'd':
      case 'x': {
        double d;
        if (!TryStrToFloat(text, d, fs)) Error("Invalid floating point number");
        FOut.Put(suffix == 'd' ? vaDate : vaDouble);
        FOut.Append(&d, 8);
        return;
      }
      case 'c': {
        Currency c;
        if (!TryStrToCurr(text, c, fs)) Error("Invalid currency value");
        FOut.Put(vaCurrency);
        FOut.Append(&c.Scaled, 8);
        return;
      }
      // Without a suffix, a float is written as a 10-byte extended value.
      default: {
        Extended e;
        if (!TryStrToFloat(text, e, fs)) Error("Invalid floating point number");
        FOut.Put(vaExtended);
        FOut.Append(&e, 10);
        return;
      }
    }
  }

  // "#nnn" or "#$hhh": a UTF-16 code (or a code point, split into a
  // surrogate pair when above U+FFFF).
  Cardinal ParseCharCode() {
    ++p;  // '#'
    UInt64 code;
    bool any;
    bool ok = ScanUnsigned(code, any);
    // Codes above U+10FFFF and a '#' without digits are errors; "#$41" and "#65" give the same
    // code.
    if (!any || !ok || code > 0x10FFFF) Error("Invalid character code");
    return Cardinal(code);
  }

  // Moves past the '+' that joins the next piece of a string, if any.
  // Returns false (with nothing consumed) when the string ends here.
  bool NextStringPiece() {
    // Pieces written next to each other, as in 'a'#13'b', continue without a '+'.
    if (At('\'') || At('#')) return true;
    const char* save = p;
    int saveLine = FLine;
    SkipBlanks();
    if (At('+')) {
      ++p;
      SkipBlanks();
      if (!At('\'') && !At('#')) Error("String expected");
      return true;
    }
    // The line counter is restored together with p, so the line breaks skipped here are counted
    // only once, when the caller skips them again.
    p = save;
    FLine = saveLine;
    return false;
  }

  // One quoted run without the quotes, with '' made into one quote, appended
  // to bytes; sets high when a byte above 127 was met.
  void ScanQuoted(String& bytes, bool& high) {
    ++p;  // opening quote
    for (;;) {
      const char* run = p;
      Byte acc = 0;
      while (p < FEnd && *p != '\'' && *p != '\n' && *p != '\r') acc |= Byte(*p++);
      bytes.append(run, std::size_t(p - run));
      if (acc & 0x80) high = true;
      if (p >= FEnd || *p != '\'') Error("Unterminated string");
      ++p;
      // Two quotes in a row stand for one quote character in the value, and the run continues.
      if (!At('\'')) return;
      bytes.push_back('\'');
      ++p;
    }
  }

  void ParseString() {
    const char* start = p;
    int startLine = FLine;
    // FScratch is reused across strings so that its capacity is kept.
    String& bytes = FScratch;
    bytes.clear();
    bool high = false;
    do {
      if (At('\'')) {
        ScanQuoted(bytes, high);
      } else {
        Cardinal code = ParseCharCode();
        // The whole string is parsed again from its first piece, so pieces read before this code
        // are made wide too.
        if (code > 127) {
          // A character beyond ASCII given by its code makes the string wide.
          p = start;
          FLine = startLine;
          return ParseWideString();
        }
        bytes.push_back(char(code));
      }
    } while (NextStringPiece());

    // High bytes that form valid UTF-8 make a UTF-8 string. Otherwise the bytes are kept as they
    // are, with a one-byte length up to 255 and a four-byte length beyond that. For example, 'é'
    // typed as UTF-8 becomes vaUTF8String with length 2.
    if (high && IsValidUTF8(bytes)) {
      FOut.Put(vaUTF8String);
      Cardinal n = Cardinal(bytes.size());
      FOut.Append(&n, 4);
    } else if (bytes.size() <= 255) {
      FOut.Put(vaString);
      FOut.Put(Byte(bytes.size()));
    } else {
      FOut.Put(vaLString);
      Cardinal n = Cardinal(bytes.size());
      FOut.Append(&n, 4);
    }
    FOut.Append(bytes.data(), bytes.size());
  }

  void ParseWideString() {
    WideString w;
    String& run = FScratch;
    do {
      if (At('\'')) {
        run.clear();
        bool high = false;
        ScanQuoted(run, high);
        // Each quoted run is decoded on its own: ASCII is widened, valid UTF-8 is converted, and
        // anything else is read as code page 1252.
        if (!high) {
          w.append(run.begin(), run.end());
        } else if (IsValidUTF8(run)) {
          w += UTF8ToUTF16(run);
        } else {
          w += Cp1252ToWide(run);
        }
      } else {
        Cardinal code = ParseCharCode();
        if (code > 0xFFFF) {
          // A code above U+FFFF becomes a surrogate pair: 0x1F600 gives 0xF600 after the
          // subtraction, then 0xD83D and 0xDE00.
          code -= 0x10000;
          w.push_back(char16_t(0xD800 + (code >> 10)));
          w.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        } else {
          w.push_back(char16_t(code));
        }
      }
    } while (NextStringPiece());
    FOut.Put(vaWString);
    // The length counts UTF-16 units; the data is twice that many bytes.
    Cardinal n = Cardinal(w.size());
    FOut.Append(&n, 4);
    FOut.Append(w.data(), w.size() * 2);
  }

  void ParseSet() {
    ++p;  // '['
    FOut.Put(vaSet);
    SkipBlanks();
    if (At(']')) {
      ++p;
      // An empty set is the tag followed directly by the zero-length name that ends every set.
      FOut.Put(0);
      return;
    }
    for (;;) {
      SkipBlanks();
      // Members that start with a digit are taken as a run of identifier characters and are also
      // written as names.
      if (p < FEnd && Is(*p, kDigit)) {
        const char* start = p;
        while (p < FEnd && Is(*p, kIdentChar)) ++p;
        PutShortString({start, std::size_t(p - start)});
      } else {
        PutShortString(Ident());
      }
      SkipBlanks();
      if (At(',')) {
        ++p;
        continue;
      }
      if (At(']')) {
        ++p;
        break;
      }
      Error("']' expected");
    }
    FOut.Put(0);
  }

  void ParseList(int depth) {
    CheckDepth(depth);
    ++p;  // '('
    FOut.Put(vaList);
    for (;;) {
      SkipBlanks();
      if (p >= FEnd) Error("')' expected");
      if (*p == ')') {
        ++p;
        break;
      }
      ParseValue(depth);
    }
    FOut.Put(vaNull);
  }

  void ParseBinary() {
    ++p;  // '{'
    FOut.Put(vaBinary);
    // A zero length goes in first and is patched once the byte count is known.
    std::size_t lengthAt = FOut.Size();
    FOut.Append("\0\0\0\0", 4);
    for (;;) {
      // Runs of hexadecimal digits, decoded two at a time.
      const char* run = p;
      while (p < FEnd && Is(*p, kHexDigit)) ++p;
      std::size_t digits = std::size_t(p - run);
      // Each run between blanks must have an even digit count: "{0A1B 2C}" gives three bytes,
      // while "{0A1 B2C}" fails.
      if (digits & 1) Error("Invalid binary value");
      Byte* dst = FOut.Reserve(digits / 2);
      for (std::size_t i = 0; i < digits; i += 2)
        dst[i / 2] = Byte(kChars.HexValue[Byte(run[i])] << 4 | kChars.HexValue[Byte(run[i + 1])]);
      FOut.Commit(digits / 2);
      SkipBlanks();
      if (p >= FEnd) Error("'}' expected");
      if (*p == '}') {
        ++p;
        break;
      }
      // Anything after a blank that is neither a hexadecimal digit nor '}' is rejected.
      if (!Is(*p, kHexDigit)) Error("Invalid binary value");
    }
    std::size_t length = FOut.Size() - lengthAt - 4;
    if (length > UINT32_MAX) Error("Binary value too large");
    FOut.PutDWordAt(lengthAt, Cardinal(length));
  }

  void ParseCollection(int depth) {
    CheckDepth(depth);
    ++p;  // '<'
    FOut.Put(vaCollection);
    for (;;) {
      SkipBlanks();
      if (p >= FEnd) Error("'>' expected");
      if (*p == '>') {
        ++p;
        break;
      }
      // Each item is "item", then an optional [order] written as an integer before the item's
      // vaList, then its properties, then "end"; the collection ends with a vaNull after the last
      // item.
      if (!Is(*p, kIdentStart) || !SameKeyword(Ident(), "item")) Error("'item' expected");
      SkipBlanks();
      if (At('[')) {
        ++p;
        SkipBlanks();
        PutInteger(ParseIntegerLiteral());
        Expect(']');
      }
      FOut.Put(vaList);
      for (;;) {
        SkipBlanks();
        // Reaching the end of the text here raises "Identifier expected" from DottedIdent.
        std::string_view id = DottedIdent();
        if (SameKeyword(id, "end")) break;
        PutShortString(id);
        Expect('=');
        ParseValue(depth);
      }
      FOut.Put(vaNull);
    }
    FOut.Put(vaNull);
  }

  // p is the scan position, moved by every method; FLine is the 1-based line used in error
  // messages.
  const char* p;
  const char* FEnd;
  TByteSink& FOut;
  int FLine = 1;
  String FScratch;
};

// --------------------------------------------------------- binary -> text

constexpr std::size_t kPieceLength = 64;      // characters of a string per line
// 32 bytes per line give 64 hexadecimal digits, the same width as a string piece.
constexpr std::size_t kBinaryLineBytes = 32;  // 64 hexadecimal digits

class TBinaryToText {
 public:
  TBinaryToText(TBinaryReader& reader, TStream& output) : R(reader), FOutput(output) {}

  void Run() {
    R.ReadSignature();
    ConvertObject(0);
    Flush();
  }

 private:
  void Flush() {
    // The text is written in chunks: the loops below flush once FText passes 64 KiB, and Run
    // flushes the rest.
    if (!FText.empty()) FOutput.WriteBuffer(FText.data(), Int64(FText.size()));
    FText.clear();
  }

  void Indent(int level) { FText.append(std::size_t(level) * 2, ' '); }
  void NewLine(int level) {
    FText.push_back('\n');
    Indent(level);
  }

  void CheckDepth(int level) {
    // Rejects input nested deeper than TBinaryReader::kMaxNesting, the same limit the parser uses.
    if (level > TBinaryReader::kMaxNesting) throw EReadError("Invalid stream format");
  }

  void AppendInt(Int64 v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    FText.append(buf, r.ptr);
  }

  void ConvertObject(int level) {
    CheckDepth(level);
    std::uint8_t flags = 0;
    Integer childPos = 0;
    R.ReadPrefix(flags, childPos);
    Indent(level);
    // The prefix flags choose the keyword; a stream without a prefix gets "object".
    if (flags & kPrefixInherited)
      FText += "inherited ";
    else if (flags & kPrefixInline)
      FText += "inline ";
    else
      FText += "object ";
    String className = R.ReadStr();
    String name = R.ReadStr();
    // The name is printed before the class, as in "Form1: TForm1"; an unnamed object prints only
    // its class.
    if (!name.empty()) {
      FText += name;
      FText += ": ";
    }
    FText += className;
    if (flags & kPrefixChildPos) {
      FText += " [";
      AppendInt(childPos);
      FText += ']';
    }
    FText += '\n';
    while (!R.EndOfList()) {
      Indent(level + 1);
      FText += R.ReadStr();
      FText += " = ";
      ConvertValue(level + 1);
      FText += '\n';
      if (FText.size() > 64 * 1024) Flush();
    }
    // Consumes the end marker of the property list before the children; the ReadByte after the
    // child loop consumes the marker of the child list.
    R.ReadByte();
    while (!R.EndOfList()) ConvertObject(level + 1);
    R.ReadByte();
    Indent(level);
    FText += "end\n";
  }

  void ConvertValue(int level) {
    CheckDepth(level);
    TValueType t = R.ReadValue();
    switch (t) {
      case vaList:
        FText += '(';
        while (!R.EndOfList()) {
          NewLine(level + 1);
          ConvertValue(level + 1);
        }
        R.ReadByte();
        FText += ')';
        return;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        // Steps back over the tag read by ReadValue, so ReadInt64 starts at the tag rather than
        // after it; ReadFloat below is called the same way.
        R.SetPosition(R.Position() - 1);
        return AppendInt(R.ReadInt64());
      case vaExtended:
        R.SetPosition(R.Position() - 1);
        return AppendExtended(R.ReadFloat());
      case vaSingle:
        return AppendShortest(std::bit_cast<float>(R.ReadDWord()), 's');
      case vaDouble:
        return AppendShortest(std::bit_cast<double>(R.ReadQWord()), 'x');
      case vaDate:
        return AppendShortest(std::bit_cast<double>(R.ReadQWord()), 'd');
      case vaCurrency:
        FText += CurrToStr(Currency{Int64(R.ReadQWord())}, StreamFormatSettings());
        FText += 'c';
        return;
      case vaString:
        // Byte strings are re-quoted as text; their length is one byte for vaString and a 32-bit
        // count for vaLString.
        return AppendByteString(R.ReadBytes(R.ReadByte()), level);
      case vaLString:
        return AppendByteString(R.ReadBytes(R.ReadDWord()), level);
      case vaUTF8String: {
        String s = R.ReadBytes(R.ReadDWord());
        // A UTF-8 string with invalid bytes is written as plain bytes, so it still converts.
        if (IsValidUTF8(s)) return AppendUTF8String(s, level);
        return AppendByteString(s, level);
      }
      case vaWString: {
        // The stored count is in UTF-16 units, so twice as many bytes are read.
        String bytes = R.ReadBytes(Int64(R.ReadDWord()) * 2);
        WideString w(bytes.size() / 2, u'\0');
        std::memcpy(w.data(), bytes.data(), bytes.size());
        return AppendWideString(w, level);
      }
      case vaIdent:
        FText += R.ReadStr();
        return;
      case vaFalse:
        FText += "False";
        return;
      case vaTrue:
        FText += "True";
        return;
      case vaNil:
        FText += "nil";
        return;
      case vaNull:
        FText += "Null";
        return;
      case vaBinary:
        return AppendBinary(level);
      case vaSet: {
        FText += '[';
        bool first = true;
        for (;;) {
          // Set members end at the empty name.
          String member = R.ReadStr();
          if (member.empty()) break;
          if (!first) FText += ", ";
          FText += member;
          first = false;
        }
        FText += ']';
        return;
      }
      case vaCollection:
        return AppendCollection(level);
    }
  }

  void AppendCollection(int level) {
    FText += '<';
    while (!R.EndOfList()) {
      NewLine(level + 1);
      FText += "item";
      TValueType next = R.NextValue();
      // Only an integer of up to 32 bits before the item's list is taken as its order, matching
      // the parser, which writes orders as 32-bit values.
      if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
        FText += " [";
        AppendInt(R.ReadInteger());
        FText += ']';
      }
      R.CheckValue(vaList);
      while (!R.EndOfList()) {
        NewLine(level + 2);
        FText += R.ReadStr();
        FText += " = ";
        ConvertValue(level + 2);
      }
      R.ReadByte();
      NewLine(level + 1);
      FText += "end";
    }
    R.ReadByte();
    FText += '>';
  }

  void AppendBinary(int level) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Cardinal size = R.ReadDWord();
    // The declared size is checked with CheckAvailable before any digits are written.
    R.CheckAvailable(size);
    FText += '{';
    Byte line[kBinaryLineBytes];
    while (size > 0) {
      // Example: 70 bytes give lines of 32, 32 and 6 bytes, each on its own indented line.
      Cardinal n = size < kBinaryLineBytes ? size : Cardinal(kBinaryLineBytes);
      R.Read(line, n);
      NewLine(level + 1);
      for (Cardinal i = 0; i < n; ++i) {
        FText.push_back(kHex[line[i] >> 4]);
        FText.push_back(kHex[line[i] & 15]);
      }
      size -= n;
      if (FText.size() > 64 * 1024) Flush();
    }
    FText += '}';
  }

  // Extended values: fixed notation with 18 decimals (rounded to 18
  // significant digits), as the platform writes them; values whose digits
  // would not fit that way use the exponent form. 18 digits do not always
  // name one extended value (one that came from a double often needs 19 or
  // 20): such values get the fewest further digits that read back as the
  // same value, so that binary -> text -> binary keeps every bit.
  void AppendExtended(Extended v) {
    const TFormatSettings& fs = StreamFormatSettings();
    TFloatRec rec = FloatToDecimal(v, kExtendedPrecision);
    bool special = rec.Special != TFloatSpecial::None;
    // Chooses fixed notation from the digit count and exponent of the 18-digit decimal form, and
    // exponent form otherwise; special values skip the read-back loop.
    bool fixed = !special && Integer(rec.Digits.size()) - rec.Exponent <= 18 && rec.Exponent <= 18;
    String text =
        fixed ? FloatToStrF(v, ffFixed, 18, 18, fs) : FloatToStrF(v, ffExponent, 18, 0, fs);
    Extended back;
    TFloatRec exact;
    // Each pass first tests the current text and stops if it reads back exactly. Otherwise it
    // retries with one more digit from the exact decimal expansion, so the longest text has 21
    // significant digits and is kept without a further check.
    for (int precision = 19; !special && precision <= 21; ++precision) {
      if (TryStrToFloat(text, back, fs) && back == v) break;
      if (precision == 19) exact = FloatToDecimalExact(v);
      text = FloatRecToStrF(exact, ffGeneral, precision, 0, fs, precision);
    }
    FText += text;
  }

  // The fewest significant digits (within the type's usual range) that read
  // back as the same value, and the suffix of the type.
  template <class F>
  void AppendShortest(F v, char suffix) {
    const TFormatSettings& fs = StreamFormatSettings();
    // Tries 7 to 9 digits for float and 15 to 17 for double, keeping the longest when no shorter
    // text reads back; 0.1f becomes "0.1s" on the first try.
    constexpr int kMin = sizeof(F) == 4 ? 7 : 15;
    constexpr int kMax = sizeof(F) == 4 ? 9 : 17;
    String text;
    for (int precision = kMin; precision <= kMax; ++precision) {
      text = FloatToStrF(v, ffGeneral, precision, 0, fs);
      F back;
      if (TryStrToFloat(text, back, fs) && back == v) break;
    }
    FText += text;
    FText += suffix;
  }

  // Writes pieces of a string: up to 64 characters on the property's line,
  // longer strings as 64-character pieces on following lines joined by '+'.
  template <class PieceWriter>
  void AppendPieces(std::size_t pieceCount, int level, PieceWriter writePiece) {
    // An empty string also goes through here, as one empty piece on the property's own line.
    if (pieceCount <= 1) return writePiece(0);
    for (std::size_t i = 0; i < pieceCount; ++i) {
      NewLine(level + 1);
      writePiece(i);
      // Pieces after the first go on their own lines one level deeper, each but the last followed
      // by " +", which the parser's NextStringPiece joins.
      if (i + 1 < pieceCount) FText += " +";
    }
  }

  void AppendCode(Cardinal code, bool& quoted) {
    // Closes an open quoted run before the #code, so 'a'#13 is written rather than 'a#13'.
    if (quoted) FText += '\'';
    quoted = false;
    FText += '#';
    AppendInt(code);
  }

  void AppendQuotedBytes(const char* s, std::size_t n) {
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
      Byte c = Byte(s[i]);
      // Control bytes and the quote are written as codes, while bytes above 127 stay raw: "it's"
      // becomes 'it'#39's'.
      if (c < 32 || c == '\'') {
        AppendCode(c, quoted);
      } else {
        if (!quoted) FText += '\'';
        quoted = true;
        FText.push_back(char(c));
      }
    }
    if (quoted) FText += '\'';
    // An empty piece is written as '' so that the value is still a string.
    if (n == 0) FText += "''";
  }

  void AppendByteString(const String& s, int level) {
    std::size_t pieces = (s.size() + kPieceLength - 1) / kPieceLength;
    AppendPieces(pieces, level, [&](std::size_t i) {
      std::size_t start = i * kPieceLength;
      AppendQuotedBytes(s.data() + start, std::min(kPieceLength, s.size() - start));
    });
  }

  void AppendWideString(const WideString& w, int level) {
    std::size_t pieces = (w.size() + kPieceLength - 1) / kPieceLength;
    AppendPieces(pieces, level, [&](std::size_t i) {
      std::size_t start = i * kPieceLength;
      std::size_t end = std::min(w.size(), start + kPieceLength);
      bool quoted = false;
      for (std::size_t k = start; k < end; ++k) {
        char16_t c = w[k];
        // Every non-ASCII unit becomes a #code, and a surrogate pair becomes two codes, which the
        // parser turns back into the same units.
        if (c < 32 || c == '\'' || c > 127) {
          AppendCode(c, quoted);
        } else {
          if (!quoted) FText += '\'';
          quoted = true;
          FText.push_back(char(c));
        }
      }
      if (quoted) FText += '\'';
      if (start == end) FText += "''";
    });
  }

  // UTF-8 text keeps its non-ASCII characters as raw UTF-8; pieces count
  // UTF-16 units like the other string types and never split a character.
  void AppendUTF8String(const String& s, int level) {
    std::vector<std::size_t> cuts{0};  // byte offsets where pieces start
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
      Byte c = Byte(s[i]);
      // The lead byte gives the sequence length; the caller has already checked the input as valid
      // UTF-8.
      std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      std::size_t u = len == 4 ? 2 : 1;
      // A four-byte character counts as two units and is never split: after 63 ASCII bytes it
      // starts the next piece, since 63 + 2 > 64.
      if (units + u > kPieceLength) {
        cuts.push_back(i);
        units = 0;
      }
      units += u;
      i += len;
    }
    cuts.push_back(s.size());
    // An empty string still gets one piece, so that '' is written.
    std::size_t pieces = s.empty() ? 1 : cuts.size() - 1;
    AppendPieces(pieces, level, [&](std::size_t i) {
      std::size_t start = s.empty() ? 0 : cuts[i], end = s.empty() ? 0 : cuts[i + 1];
      bool quoted = false;
      for (std::size_t k = start; k < end; ++k) {
        Byte c = Byte(s[k]);
        if (c < 32 || c == '\'') {
          AppendCode(c, quoted);
        } else {
          if (!quoted) FText += '\'';
          quoted = true;
          FText.push_back(char(c));
        }
      }
      if (quoted) FText += '\'';
      if (start == end) FText += "''";
    });
  }

  TBinaryReader& R;
  TStream& FOutput;
  String FText;
};

// The class name of the root in a bare binary stream ("TPF0", prefix, class).
String RootClassName(const Byte* data, std::size_t size) {
  // Starts after the four-byte signature. The prefix byte is recognised by its top four bits, and
  // a child position's integer is skipped by the width its tag names.
  std::size_t i = 4;
  if (i < size && (data[i] & 0xF0) == 0xF0) {
    bool childPos = data[i] & kPrefixChildPos;
    ++i;
    if (childPos && i < size) {
      Byte t = data[i++];
      i += t == vaInt8 ? 1 : t == vaInt16 ? 2 : 4;
    }
  }
  // A stream too short to hold the name gives an empty class name rather than reading past the
  // data.
  if (i >= size) return {};
  std::size_t len = data[i++];
  if (i + len > size) return {};
  return String(reinterpret_cast<const char*>(data) + i, len);
}

}  // namespace

// ------------------------------------------------------------- public API

TStreamOriginalFormat TestStreamFormat(TStream& stream) {
  // The position is restored after peeking, so the caller reads from where it was.
  Int64 pos = stream.Position();
  Byte head[4] = {};
  Int64 n = stream.Read(head, 4);
  stream.SetPosition(pos);
  if (n <= 0) return sofUnknown;
  // Binary input starts with a byte of 0xFF or the four-byte signature; text starts with one of a
  // few blank characters or with the first letter of object, inherited or inline, in either case.
  if (head[0] == 0xFF || (n == 4 && std::memcmp(head, "TPF0", 4) == 0)) return sofBinary;
  switch (head[0]) {
    case 9:
    case 11:
    case 13:
    case ' ':
    case 'I':
    case 'O':
    case 'i':
    case 'o':
      return sofText;
    default:
      return sofUnknown;
  }
}

void ObjectTextToBinary(TStream& input, TStream& output) {
  Int64 start = input.Position();
  const char* text;
  std::size_t size;
  std::vector<char> copy;
  if (auto* memory = dynamic_cast<TCustomMemoryStream*>(&input)) {
    // Memory streams are scanned in place.
    Int64 avail = memory->Size() - start;
    text = static_cast<const char*>(memory->Memory()) + start;
    size = avail > 0 ? std::size_t(avail) : 0;
  } else {
    // Other streams have their remaining bytes read into a local copy, since the parser needs the
    // whole text in memory.
    Int64 avail = input.Size() - start;
    copy.resize(avail > 0 ? std::size_t(avail) : 0);
    if (!copy.empty()) input.ReadBuffer(copy.data(), Int64(copy.size()));
    text = copy.data();
    size = copy.size();
  }
  // The initial capacity guesses half the text size; the sink grows as needed.
  TByteSink sink(size / 2 + 64);
  sink.Append("TPF0", 4);
  TTextParser parser(text, text + size, sink);
  const char* stop = parser.Run();
  // Output is written only after the whole object has parsed, so a parse error leaves the output
  // stream untouched.
  output.WriteBuffer(sink.Data(), Int64(sink.Size()));
  // The input is left just after the object and its trailing blanks, so further objects in the
  // same stream can be converted in turn.
  input.SetPosition(start + Int64(stop - text));
}

void ObjectBinaryToText(TStream& input, TStream& output) {
  TBinaryReader reader(input, 4096);
  TBinaryToText converter(reader, output);
  converter.Run();
  reader.FlushBuffer();
}

void ObjectResourceToText(TStream& input, TStream& output) {
  ReadResourceHeader(input);
  ObjectBinaryToText(input, output);
}

void ObjectTextToResource(TStream& input, TStream& output) {
  // The binary form is built in memory first because the resource header needs the root class
  // name, which is read from the finished bytes.
  TMemoryStream binary;
  ObjectTextToBinary(input, binary);
  const Byte* data = static_cast<const Byte*>(binary.Memory());
  Int64 fixup = WriteResourceHeader(output, RootClassName(data, std::size_t(binary.Size())));
  output.WriteBuffer(data, binary.Size());
  // The header written before the data is patched, at the position WriteResourceHeader returned,
  // once the data is in place.
  FixupResourceHeader(output, fixup);
}

void ObjectFormToBinary(TStream& input, TStream& output) {
  switch (TestStreamFormat(input)) {
    case sofText:
      ObjectTextToBinary(input, output);
      return;
    case sofBinary: {
      ReadResourceHeader(input);
      // Copy exactly one object, checking its structure on the way.
      Int64 start = input.Position();
      {
        // The reader lives in its own block, so it is destroyed before the input position is
        // measured.
        TBinaryReader reader(input, 4096);
        reader.ReadSignature();
        reader.SkipObject();
      }
      // count covers the signature and exactly one object, so bytes after the object are not
      // copied.
      Int64 count = input.Position() - start;
      input.SetPosition(start);
      output.CopyFrom(input, count);
      return;
    }
    case sofUnknown:
      break;
  }
  // Input that is neither text nor binary raises this error.
  throw EReadError("Unsupported resource format");
}

/*
 * Provides the runtime's text, number, currency, boolean and file-name helpers over UTF-8 byte
 * strings. Format and its overloads build a temporary TFormatter that walks the format string,
 * parses each % specifier, converts the matching TVarRec argument and pads the result by code
 * points. Integer and currency parsing are self-contained parsers that report failure by returning
 * false; the StrTo wrappers turn that into EConvertError. The plain case functions fold ASCII
 * only, while the Ansi ones decode UTF-8 and map through a lazily created process-wide locale.
 * Overloads without a settings argument read the global FormatSettings.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Unicode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwctype>
#include <locale.h>

#include "platform/rtl/Exceptions.h"

// Default settings used by every Format, CurrToStr and StrToCurr overload that takes no settings
// argument.
TFormatSettings FormatSettings;

namespace {

// ---- UTF-8 ------------------------------------------------------------------

// Decodes one code point at s[i]; a malformed sequence yields false and
// advances by one byte.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  // Requires i < s.size(); every caller loops only while that holds.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  // extra is the count of continuation bytes; min is the smallest code point that length may
  // encode, so overlong forms such as C0 80 for 0 are rejected below.
  int extra = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    // Stray continuation bytes (80..BF) and leading bytes F8..FF land here.
    ++i;
    return false;
  }
  // The last needed byte is s[i + extra], so equality with the size already means it is missing.
  if (i + extra >= s.size()) {  // truncated sequence
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    // Each continuation byte adds 6 bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, values above the Unicode range and UTF-16 surrogate values.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

std::size_t CodePointCount(std::string_view s) {
  std::size_t count = 0;
  // NextCodePoint always advances at least one byte, so the loop ends; each malformed byte counts
  // as one code point.
  for (std::size_t i = 0; i < s.size(); ++count) {
    char32_t cp;
    NextCodePoint(s, i, cp);
  }
  return count;
}

// Byte length of the first `n` code points.
std::size_t CodePointPrefix(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  // If the string holds fewer than n code points, the loop stops at the end and the whole byte
  // length is returned.
  for (; i < s.size() && n > 0; --n) {
    char32_t cp;
    NextCodePoint(s, i, cp);
  }
  return i;
}

// ---- Unicode case mapping ---------------------------------------------------

locale_t UnicodeLocale() {
  // Built once on first use, trying the names in order; null when none exists, and the locale is
  // kept for the life of the process.
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr))) return l;
    }
    return static_cast<locale_t>(nullptr);
  }();
  return locale;
}

char32_t MapCase(char32_t cp, bool upper) {
  // ASCII is mapped without the locale, so it still changes case when no UTF-8 locale could be
  // created.
  if (cp < 0x80) {
    if (upper && cp >= 'a' && cp <= 'z') return cp - 32;
    if (!upper && cp >= 'A' && cp <= 'Z') return cp + 32;
    return cp;
  }
  const locale_t locale = UnicodeLocale();
  // Without a locale, non-ASCII code points are returned unchanged.
  if (locale == nullptr) return cp;
  const auto wc = static_cast<wint_t>(cp);
  return static_cast<char32_t>(upper ? towupper_l(wc, locale) : towlower_l(wc, locale));
}

String MapCaseUtf8(std::string_view s, bool upper) {
  String out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    char32_t cp;
    if (NextCodePoint(s, i, cp)) {
      AppendUTF8(out, MapCase(cp, upper));
    } else {
      // A failed decode advanced i by exactly one byte, so copying s[start] keeps the output byte
      // for byte.
      out += s[start];  // leave malformed bytes as they are
    }
  }
  return out;
}

// ---- Format -----------------------------------------------------------------

char AsciiUpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// 16 hex digits of a 64-bit value plus the terminator fit in the buffer.
String HexDigits(UInt64 value, int minDigits) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  String text = buffer;
  // Pads with zeros but never truncates: HexDigits(255, 4) gives "00FF", HexDigits(0x12345, 2)
  // gives "12345".
  if (static_cast<int>(text.size()) < minDigits) text.insert(0, minDigits - text.size(), '0');
  return text;
}

// Applies a precision to decimal digits; a negative minDigits leaves them unchanged.
String PadDigits(String digits, int minDigits) {
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return digits;
}

bool IsIntegerKind(const TVarRec& a) {
  return a.Kind() == TVarRec::vtInteger || a.Kind() == TVarRec::vtInt64 || a.Kind() == TVarRec::vtUInt64;
}

// Holds references to the format string and settings, so it must not outlive them; FPos is the
// cursor in the format and FArg the index of the next argument.
class TFormatter {
 public:
  TFormatter(const String& fmt, const TVarRec* args, std::size_t count, const TFormatSettings& settings)
      : FFmt(fmt), FArgs(args), FCount(count), FSettings(settings) {}

  String Run() {
    String out;
    while (FPos < FFmt.size()) {
      // Literal bytes are copied one at a time, so UTF-8 text in the format passes through
      // unchanged.
      const char c = FFmt[FPos++];
      if (c != '%') {
        out += c;
        continue;
      }
      // A lone '%' at the end of the format is an error.
      if (FPos >= FFmt.size()) Fail();
      if (FFmt[FPos] == '%') {
        out += '%';
        ++FPos;
        continue;
      }
      out += Specifier();
    }
    return out;
  }

 private:
  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + FFmt + "' invalid or incompatible with argument");
  }

  char Peek() const { return FPos < FFmt.size() ? FFmt[FPos] : '\0'; }

  const TVarRec& NextArg() {
    // Running out of arguments raises EConvertError rather than reading past the array.
    if (FArg >= FCount) Fail();
    return FArgs[FArg++];
  }

  // A number or "*" (the value of the next integer argument); -1 if absent.
  long long Number() {
    // '*' takes the number from the next argument, which must be of an integer kind.
    if (Peek() == '*') {
      ++FPos;
      const TVarRec& a = NextArg();
      if (!IsIntegerKind(a)) Fail();
      return a.AsInt64();
    }
    // -1 signals that no number was written.
    if (Peek() < '0' || Peek() > '9') return -1;
    long long value = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      // Clamped to INT_MAX so long digit runs cannot overflow: "99999999999" yields 2147483647.
      value = std::min<long long>(value * 10 + (FFmt[FPos++] - '0'), INT_MAX);
    }
    return value;
  }

  // Grammar is [index ':'] ['-'] [width] ['.' precision] type. For "%1:-8.3d": Number gives 1, ':'
  // moves the argument cursor to 1, '-' sets left, width is 8, precision 3, type 'D'.
  String Specifier() {
    long long width = Number();
    if (Peek() == ':') {
      ++FPos;
      if (width < 0) Fail();
      // The index resets the argument cursor; later specifiers without an index continue from it.
      FArg = static_cast<std::size_t>(width);
      width = -1;
    }
    bool left = false;
    // '-' is only recognised before the width, so "%8-d" fails on '-' as the type.
    if (width < 0 && Peek() == '-') {
      ++FPos;
      left = true;
    }
    if (width < 0) width = Number();
    long long precision = -1;
    if (Peek() == '.') {
      ++FPos;
      // A '.' with no digits gives precision 0, since Number returns -1.
      precision = std::max(Number(), 0LL);
    }
    if (FPos >= FFmt.size()) Fail();
    // The type letter is case-insensitive.
    const char type = AsciiUpperChar(FFmt[FPos++]);
    const String text = Convert(type, NextArg(), precision);
    // Width counts code points, not bytes: "é" (2 bytes) in width 3 gets 2 spaces.
    const std::size_t length = CodePointCount(text);
    // A result longer than the width is never truncated.
    if (width <= 0 || static_cast<std::size_t>(width) <= length) return text;
    const String padding(static_cast<std::size_t>(width) - length, ' ');
    return left ? text + padding : padding + text;
  }

  String Convert(char type, const TVarRec& a, long long precision) {
    // Precision is capped at 64; an absent precision stays -1, which PadDigits ignores.
    const int prec = static_cast<int>(std::min<long long>(precision, 64));
    switch (type) {
      case 'D': {
        if (!IsIntegerKind(a)) Fail();
        // A UInt64 argument is read back through its Int64 bit pattern.
        if (a.Kind() == TVarRec::vtUInt64) return PadDigits(std::to_string(static_cast<UInt64>(a.AsInt64())), prec);
        const Int64 v = a.AsInt64();
        // Negating in unsigned arithmetic handles the minimum Int64. Precision pads after the
        // sign: "%.4d" with -5 gives "-0005".
        const UInt64 magnitude = v < 0 ? 0 - static_cast<UInt64>(v) : static_cast<UInt64>(v);
        return (v < 0 ? "-" : "") + PadDigits(std::to_string(magnitude), prec);
      }
      case 'U': {
        if (!IsIntegerKind(a)) Fail();
        // 32-bit values go through Cardinal so -1 prints 4294967295, not the 64-bit pattern.
        const UInt64 v = a.Kind() == TVarRec::vtInteger ? static_cast<UInt64>(static_cast<Cardinal>(a.AsInt64()))
                                                        : static_cast<UInt64>(a.AsInt64());
        return PadDigits(std::to_string(v), prec);
      }
      case 'X': {
        if (!IsIntegerKind(a)) Fail();
        const UInt64 v = a.Kind() == TVarRec::vtInteger ? static_cast<UInt64>(static_cast<Cardinal>(a.AsInt64()))
                                                        : static_cast<UInt64>(a.AsInt64());
        // Same width rule as 'U': an Integer -1 gives "FFFFFFFF".
        return HexDigits(v, prec);
      }
      case 'S': {
        String text;
        if (a.Kind() == TVarRec::vtString) {
          text = String(a.AsText());
        } else if (a.Kind() == TVarRec::vtChar) {
          text = String(1, static_cast<char>(a.AsInt64()));
        } else if (a.Kind() == TVarRec::vtBoolean) {
          text = a.AsInt64() ? "True" : "False";
        } else {
          Fail();
        }
        // Precision truncates to that many code points, never splitting a UTF-8 sequence.
        if (precision >= 0) text.resize(CodePointPrefix(text, static_cast<std::size_t>(precision)));
        return text;
      }
      case 'P':
        if (a.Kind() != TVarRec::vtPointer) Fail();
        // Pointers are zero-padded to two digits per byte, e.g. 16 digits with 8-byte pointers.
        return HexDigits(static_cast<UInt64>(a.AsInt64()), static_cast<int>(sizeof(void*) * 2));
      case 'F':
      case 'E':
      case 'G':
      case 'N':
      case 'M':
        return FloatText(type, a, precision);
      default:
        Fail();
    }
  }

  // Only Extended and Currency arguments are accepted; the value is first turned into an exact
  // decimal record, and maxPrecision limits its significant digits (19 for Currency, whose scaled
  // Int64 has at most 19 digits).
  String FloatText(char type, const TVarRec& a, long long precision) {
    TFloatRec exact;
    int maxPrecision = kExtendedPrecision;
    if (a.Kind() == TVarRec::vtExtended) {
      exact = FloatToDecimalExact(a.AsExtended());
    } else if (a.Kind() == TVarRec::vtCurrency) {
      exact = CurrToDecimal(Currency{a.AsInt64()});
      maxPrecision = 19;
    } else {
      Fail();
    }
    const int prec = static_cast<int>(std::min<long long>(precision, 64));
    switch (type) {
      case 'E':
        // For E and G the precision counts significant digits (default 15); F, N and M instead
        // pass it as digits after the point and allow the full maxPrecision.
        return FloatRecToStrF(exact, ffExponent, prec < 0 ? 15 : prec, 3, FSettings, maxPrecision);
      case 'G':
        return FloatRecToStrF(exact, ffGeneral, prec < 0 ? 15 : prec, 0, FSettings, maxPrecision);
      case 'F':
        return FloatRecToStrF(exact, ffFixed, maxPrecision, prec < 0 ? 2 : prec, FSettings, maxPrecision);
      case 'N':
        return FloatRecToStrF(exact, ffNumber, maxPrecision, prec < 0 ? 2 : prec, FSettings, maxPrecision);
      // Reached only for 'M', since Convert sends just F, E, G, N and M here; its default decimals
      // come from the settings.
      default:
        return FloatRecToStrF(exact, ffCurrency, maxPrecision, prec < 0 ? FSettings.CurrencyDecimals : prec,
                              FSettings, maxPrecision);
    }
  }

  const String& FFmt;
  const TVarRec* FArgs;
  std::size_t FCount;
  const TFormatSettings& FSettings;
  std::size_t FPos = 0;
  std::size_t FArg = 0;
};

// ---- Integers ---------------------------------------------------------------

int HexValue(char c) {
  // -1 marks a non-hex character.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses the platform's integer syntax for a signed type of `bits` bits.
bool ParseInteger(const String& text, int bits, Int64& value) {
  // Leading spaces are skipped but trailing ones are not, so "12 " fails as a bad digit.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign comes before a hex prefix, as in "-$FF".
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Nothing after the sign or prefix fails: "", "-", "$", "0x".
  if (i >= text.size()) return false;
  // Decimal allows one more on the negative side: for 32 bits, 2147483648 if negative and
  // 2147483647 otherwise. Hex allows the whole unsigned range.
  const UInt64 unsignedMax = bits == 64 ? ~UInt64{0} : (UInt64{1} << bits) - 1;
  const UInt64 signedLimit = (UInt64{1} << (bits - 1)) - (negative ? 0 : 1);
  const UInt64 limit = hex ? unsignedMax : signedLimit;
  const unsigned base = hex ? 16 : 10;
  UInt64 magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    // Checks magnitude * base + digit <= limit without overflowing, before the multiply.
    if (magnitude > (limit - static_cast<UInt64>(digit)) / base) return false;
    magnitude = magnitude * base + static_cast<UInt64>(digit);
  }
  // Hexadecimal gives a bit pattern: sign-extend it from `bits` bits.
  UInt64 pattern = negative ? 0 - magnitude : magnitude;
  if (bits < 64) {
    pattern &= unsignedMax;
    if (pattern & (UInt64{1} << (bits - 1))) pattern |= ~unsignedMax;
  }
  value = static_cast<Int64>(pattern);
  return true;
}

[[noreturn]] void InvalidInteger(const String& text) {
  throw EConvertError("'" + text + "' is not a valid integer value");
}

// ---- Currency ---------------------------------------------------------------

// Float syntax to a Currency (value times 10,000), rounding half-even.
bool ParseCurrency(const String& text, char decimalSeparator, Int64& scaled) {
  // Spaces are trimmed at both ends, unlike ParseInteger.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::size_t i = begin;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  String digits;
  long long fractionDigits = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      // Leading zeros are dropped from digits but still counted as fraction digits: "0.05" gives
      // digits "5" with 2 fraction digits.
      if (!(digits.empty() && c == '0')) digits += c;
      if (point) ++fractionDigits;
    } else if (c == decimalSeparator && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Inputs with no digit, such as "." or "-", fail.
  if (!anyDigit) return false;
  long long exponent = 0;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    // An 'e' must be followed by at least one digit.
    if (i >= end || text[i] < '0' || text[i] > '9') return false;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i)
      exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 100000);
    if (expNegative) exponent = -exponent;
  }
  if (i != end) return false;
  // value = digits * 10^shift units of 1/10,000
  const long long shift = exponent - fractionDigits + 4;
  const long long size = static_cast<long long>(digits.size());
  unsigned __int128 magnitude = 0;
  if (shift >= 0) {
    // An all-zero input has empty digits and stays zero for any exponent; otherwise more than 19
    // digits is rejected, and the 128-bit value is checked against Int64 below.
    if (size + shift > 19 && size > 0) return false;
    for (char d : digits) magnitude = magnitude * 10 + static_cast<unsigned>(d - '0');
    for (long long k = 0; k < shift && size > 0; ++k) magnitude *= 10;
  } else if (size + shift >= 0) {  // otherwise below a tenth of a unit: zero
    const long long keep = size + shift;
    if (keep > 19) return false;
    for (long long k = 0; k < keep; ++k) magnitude = magnitude * 10 + static_cast<unsigned>(digits[k] - '0');
    // keep < size because shift is negative, so digits[keep] exists.
    const char next = digits[keep];
    bool up = next > '5';
    // At an exact half, rounds up when a nonzero digit follows, otherwise to even: "0.00005" gives
    // 0, "0.00015" gives 2 (0.0002).
    if (next == '5') {
      const bool more = digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != String::npos;
      up = more || (magnitude % 2 == 1);
    }
    if (up) ++magnitude;
  }
  // The negative side allows 2^63, which becomes the minimum Int64.
  const unsigned __int128 limit = (static_cast<unsigned __int128>(1) << 63) - (negative ? 0 : 1);
  if (magnitude > limit) return false;
  const auto m = static_cast<UInt64>(magnitude);
  scaled = static_cast<Int64>(negative ? 0 - m : m);
  return true;
}

// ---- Files ------------------------------------------------------------------

std::size_t LastDelimiter(std::string_view fileName) {
  // 0 when there is no delimiter, so the whole text is the name part.
  const std::size_t p = fileName.rfind(PathDelim);
  return p == std::string_view::npos ? 0 : p + 1;  // start of the name part
}

// ASCII letters and underscore only.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

// ---- Format -------------------------------------------------------------------

String FormatArgs(const String& fmt, const TVarRec* args, std::size_t count, const TFormatSettings& settings) {
  return TFormatter(fmt, args, count, settings).Run();
}

String Format(const String& fmt, std::initializer_list<TVarRec> args) {
  return FormatArgs(fmt, args.begin(), args.size(), FormatSettings);
}

String Format(const String& fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings) {
  return FormatArgs(fmt, args.begin(), args.size(), settings);
}

// ---- Integers -----------------------------------------------------------------

String IntToStr(Int64 value) { return std::to_string(value); }
String UIntToStr(UInt64 value) { return std::to_string(value); }
// A negative Integer prints its 32-bit pattern: IntToHex(-1, 1) gives "FFFFFFFF".
String IntToHex(Integer value, int digits) { return HexDigits(static_cast<Cardinal>(value), digits); }
String IntToHex(Cardinal value, int digits) { return HexDigits(value, digits); }
String IntToHex(Int64 value, int digits) { return HexDigits(static_cast<UInt64>(value), digits); }
String IntToHex(UInt64 value, int digits) { return HexDigits(value, digits); }

bool TryStrToInt(const String& text, Integer& value) {
  Int64 v = 0;
  if (!ParseInteger(text, 32, v)) return false;
  // ParseInteger sign-extended within 32 bits, so the narrowing keeps the value.
  value = static_cast<Integer>(v);
  return true;
}

Integer StrToInt(const String& text) {
  Integer value = 0;
  if (!TryStrToInt(text, value)) InvalidInteger(text);
  return value;
}

Integer StrToIntDef(const String& text, Integer defaultValue) {
  Integer value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToInt64(const String& text, Int64& value) { return ParseInteger(text, 64, value); }

Int64 StrToInt64(const String& text) {
  Int64 value = 0;
  if (!TryStrToInt64(text, value)) InvalidInteger(text);
  return value;
}

Int64 StrToInt64Def(const String& text, Int64 defaultValue) {
  Int64 value = 0;
  return TryStrToInt64(text, value) ? value : defaultValue;
}

// ---- Currency and Boolean -------------------------------------------------------

TFloatRec CurrToDecimal(Currency value) {
  TFloatRec rec;
  rec.Negative = value.Scaled < 0;
  const UInt64 magnitude = rec.Negative ? 0 - static_cast<UInt64>(value.Scaled) : static_cast<UInt64>(value.Scaled);
  // Zero returns the record with only Negative set, leaving Digits and Exponent at their defaults.
  if (magnitude == 0) return rec;
  rec.Digits = std::to_string(magnitude);
  // The scaled value holds four decimal places, so the point sits four digits from the end: Scaled
  // 12345 (1.2345) gives exponent 1.
  rec.Exponent = static_cast<Integer>(rec.Digits.size()) - 4;
  while (rec.Digits.back() == '0') rec.Digits.pop_back();
  return rec;
}

String CurrToStr(Currency value, const TFormatSettings& settings) {
  // General format with up to 19 significant digits, the most a Currency holds.
  return FloatRecToStrF(CurrToDecimal(value), ffGeneral, 19, 0, settings, 19);
}
String CurrToStr(Currency value) { return CurrToStr(value, FormatSettings); }

String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings) {
  return FloatRecToStrF(CurrToDecimal(value), format, 19, digits, settings, 19);
}
String CurrToStrF(Currency value, TFloatFormat format, int digits) {
  return CurrToStrF(value, format, digits, FormatSettings);
}

bool TryStrToCurr(const String& text, Currency& value, const TFormatSettings& settings) {
  Int64 scaled = 0;
  if (!ParseCurrency(text, settings.DecimalSeparator, scaled)) return false;
  value.Scaled = scaled;
  return true;
}
bool TryStrToCurr(const String& text, Currency& value) { return TryStrToCurr(text, value, FormatSettings); }

Currency StrToCurr(const String& text, const TFormatSettings& settings) {
  Currency value;
  if (!TryStrToCurr(text, value, settings))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}
Currency StrToCurr(const String& text) { return StrToCurr(text, FormatSettings); }

Currency StrToCurrDef(const String& text, Currency defaultValue) {
  Currency value;
  // Uses the global FormatSettings for the decimal separator.
  return TryStrToCurr(text, value) ? value : defaultValue;
}

String BoolToStr(bool value, bool useBoolStrs) {
  // Without the bool strings, true is "-1" and false "0".
  if (useBoolStrs) return value ? "True" : "False";
  return value ? "-1" : "0";
}

bool TryStrToBool(const String& text, bool& value) {
  Extended number = 0;
  // Numeric text is tried first, so "0" is false and "2.5" true; only then the words, compared
  // without regard to ASCII case.
  if (TryStrToFloat(text, number)) {
    value = number != 0;
    return true;
  }
  if (SameText(text, "True")) {
    value = true;
    return true;
  }
  if (SameText(text, "False")) {
    value = false;
    return true;
  }
  return false;
}

bool StrToBool(const String& text) {
  bool value = false;
  if (!TryStrToBool(text, value)) throw EConvertError("'" + text + "' is not a valid boolean value");
  return value;
}

// ---- Strings ------------------------------------------------------------------

String UpperCase(std::string_view s) {
  // Only ASCII letters change; UTF-8 bytes from 0x80 up are kept as they are.
  String r(s);
  for (char& c : r) c = AsciiUpperChar(c);
  return r;
}

String LowerCase(std::string_view s) {
  String r(s);
  for (char& c : r) c = AsciiLowerChar(c);
  return r;
}

int CompareStr(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Bytes compare unsigned, so UTF-8 lead bytes sort after ASCII. The result is a difference,
    // not just a sign, and after an equal prefix it is the length difference.
    const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Only ASCII letters fold: "a" against "B" compares 'A' with 'B' and gives -1.
    const int d = static_cast<unsigned char>(AsciiUpperChar(a[i])) - static_cast<unsigned char>(AsciiUpperChar(b[i]));
    if (d != 0) return d;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

String AnsiUpperCase(std::string_view s) { return MapCaseUtf8(s, true); }
String AnsiLowerCase(std::string_view s) { return MapCaseUtf8(s, false); }

int AnsiCompareStr(std::string_view a, std::string_view b) {
  // Normalised to -1, 0 or 1.
  const int d = CompareStr(a, b);  // UTF-8 byte order is code point order
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca;
    char32_t cb;
    // On a malformed byte the index moved one byte, so that raw byte value is compared.
    if (!NextCodePoint(a, i, ca)) ca = static_cast<unsigned char>(a[i - 1]);
    if (!NextCodePoint(b, j, cb)) cb = static_cast<unsigned char>(b[j - 1]);
    ca = MapCase(ca, false);
    cb = MapCase(cb, false);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // After an equal run, the string with bytes left over is greater.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// No length check, since case-equal text can differ in byte length.
bool AnsiSameText(std::string_view a, std::string_view b) { return AnsiCompareText(a, b) == 0; }

String Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

String TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  return String(s.substr(i));
}

String TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
  return String(s.substr(0, n));
}

String QuotedStr(std::string_view s) { return AnsiQuotedStr(s, '\''); }

String AnsiQuotedStr(std::string_view s, char quote) {
  // Embedded quotes are doubled: it's becomes 'it''s'.
  String r(1, quote);
  for (char c : s) {
    r += c;
    if (c == quote) r += c;
  }
  r += quote;
  return r;
}

String AnsiDequotedStr(std::string_view s, char quote) {
  // Text too short or not wrapped in the quote comes back unchanged.
  if (s.size() < 2 || s.front() != quote || s.back() != quote) return String(s);
  String r;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        r += quote;
        ++i;
      } else {
        // Anything after the closing quote is dropped: 'a'b' gives a.
        break;  // the closing quote
      }
    } else {
      r += s[i];
    }
  }
  return r;
}

String StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                     TReplaceFlags flags) {
  // An empty pattern would match everywhere, so the text is returned unchanged.
  if (oldPattern.empty()) return String(s);
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  const auto matchesAt = [&](std::size_t at) {
    if (at + oldPattern.size() > s.size()) return false;
    for (std::size_t k = 0; k < oldPattern.size(); ++k) {
      const char a = s[at + k];
      const char b = oldPattern[k];
      // Ignoring case folds ASCII letters only.
      if (ignoreCase ? AsciiUpperChar(a) != AsciiUpperChar(b) : a != b) return false;
    }
    return true;
  };
  String r;
  std::size_t i = 0;
  while (i < s.size()) {
    if (matchesAt(i)) {
      r += newPattern;
      i += oldPattern.size();
      // Without rfReplaceAll the loop stops after the first replacement and the rest is appended
      // below.
      if (!flags.Contains(rfReplaceAll)) break;
    } else {
      r += s[i++];
    }
  }
  r.append(s.substr(std::min(i, s.size())));
  return r;
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
  // Positions are 1-based; 0 means not found, an empty sub, or an offset outside the string.
  if (sub.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  const std::size_t p = s.find(sub, static_cast<std::size_t>(offset - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

String Copy(std::string_view s, int index, int count) {
  // An index below 1 counts from 1; a count past the end is cut by substr.
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return String();
  return String(s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
}

bool StartsText(std::string_view prefix, std::string_view s) {
  return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()));
}

bool EndsText(std::string_view suffix, std::string_view s) {
  return suffix.size() <= s.size() && SameText(suffix, s.substr(s.size() - suffix.size()));
}

// With dots, each dot-separated part must be an identifier, so ".a", "a..b" and "a." fail.
bool IsValidIdent(std::string_view ident, bool allowDots) {
  if (ident.empty()) return false;
  bool start = true;
  for (char c : ident) {
    if (start) {
      if (!IsIdentStart(c)) return false;
      start = false;
    } else if (c == '.' && allowDots) {
      start = true;
    } else if (!IsIdentChar(c)) {
      return false;
    }
  }
  // start is still true after a trailing dot, which makes the name invalid.
  return !start;
}

// ---- Files --------------------------------------------------------------------

String ExtractFilePath(std::string_view fileName) { return String(fileName.substr(0, LastDelimiter(fileName))); }

String ExtractFileDir(std::string_view fileName) {
  const std::size_t start = LastDelimiter(fileName);
  // start 0 means no delimiter (""), start 1 a file in the root, which keeps "/".
  if (start <= 1) return String(fileName.substr(0, start));  // "" or the root "/"
  return String(fileName.substr(0, start - 1));
}

String ExtractFileName(std::string_view fileName) { return String(fileName.substr(LastDelimiter(fileName))); }

String ExtractFileExt(std::string_view fileName) {
  const std::size_t start = LastDelimiter(fileName);
  const std::size_t dot = fileName.rfind('.');
  // A dot before the name part, as in "a.d/file", is not an extension; the result includes the
  // dot.
  if (dot == std::string_view::npos || dot < start) return String();
  return String(fileName.substr(dot));
}

String ChangeFileExt(std::string_view fileName, std::string_view extension) {
  const std::size_t start = LastDelimiter(fileName);
  std::size_t dot = fileName.rfind('.');
  // With no extension the new one is appended.
  if (dot == std::string_view::npos || dot < start) dot = fileName.size();
  return String(fileName.substr(0, dot)) + String(extension);
}

String IncludeTrailingPathDelimiter(std::string_view path) {
  String r(path);
  // An empty path becomes just the delimiter.
  if (r.empty() || r.back() != PathDelim) r += PathDelim;
  return r;
}

String ExcludeTrailingPathDelimiter(std::string_view path) {
  String r(path);
  // The root "/" keeps its delimiter.
  if (r.size() > 1 && r.back() == PathDelim) r.pop_back();
  return r;
}

bool FileExists(const String& fileName) {
  struct stat st{};
  // Empty names are refused before stat is called.
  return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& directory) {
  struct stat st{};
  return !directory.empty() && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const String& fileName) { return ::unlink(fileName.c_str()) == 0; }

// Like the platform, never replaces an existing file.
bool RenameFile(const String& oldName, const String& newName) {
  struct stat st{};
  // lstat makes even a dangling symbolic link at the target block the rename, since std::rename
  // would replace it.
  if (::lstat(newName.c_str(), &st) == 0) return false;
  return std::rename(oldName.c_str(), newName.c_str()) == 0;
}

// ---- UTF-8 and UTF-16 ---------------------------------------------------------

WideString UTF8Decode(std::string_view s) { return UTF8ToUTF16(String(s)); }

String UTF8Encode(const WideString& s) { return UTF16ToUTF8(s); }

// The platform's system helpers: format settings, Format, integer and
// string conversions, file name helpers, UTF-8/UTF-16 conversion.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

// Locale-dependent formatting rules. The defaults are the platform's
// United States settings.
struct TFormatSettings {
  Byte CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;   // 0 "($1)" ... 15 "(1 $)"
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  Byte CurrencyDecimals = 2;
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  String CurrencyString = "$";
  String ShortDateFormat = "M/d/yyyy";
  String LongDateFormat = "dddd, MMMM d, yyyy";
  String TimeAMString = "AM";
  String TimePMString = "PM";
  String ShortTimeFormat = "h:mm AMPM";
  String LongTimeFormat = "h:mm:ss AMPM";
  std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<String, 12> LongMonthNames{"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
  std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<String, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
  // A two-digit year is read in the 100 years starting this many years
  // before the current year (0: the current century).
  Word TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings every conversion without explicit settings uses.
extern TFormatSettings FormatSettings;

// --- Format --------------------------------------------------------------

// One argument of Format: the kinds the format specifiers accept.
class TVarRec {
 public:
  enum TKind { vtInteger, vtInt64, vtUInt64, vtExtended, vtCurrency, vtString, vtChar, vtBoolean, vtPointer };

  TVarRec(int v) : FKind(vtInteger), FInt(v) {}
  TVarRec(short v) : FKind(vtInteger), FInt(v) {}
  TVarRec(signed char v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned char v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned short v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned int v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : FKind(vtUInt64), FInt(static_cast<Int64>(v)) {}
  TVarRec(unsigned long long v) : FKind(vtUInt64), FInt(static_cast<Int64>(v)) {}
  TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(long double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(Currency v) : FKind(vtCurrency), FInt(v.Scaled) {}
  TVarRec(const char* v) : FKind(vtString), FText(v ? v : "") {}
  TVarRec(std::string_view v) : FKind(vtString), FText(v) {}
  TVarRec(const String& v) : FKind(vtString), FText(v) {}
  TVarRec(char v) : FKind(vtChar), FInt(static_cast<unsigned char>(v)) {}
  TVarRec(bool v) : FKind(vtBoolean), FInt(v) {}
  TVarRec(const void* v) : FKind(vtPointer), FInt(static_cast<Int64>(reinterpret_cast<std::uintptr_t>(v))) {}

  TKind Kind() const { return FKind; }
  Int64 AsInt64() const { return FInt; }
  Extended AsExtended() const { return FFloat; }
  std::string_view AsText() const { return FText; }

 private:
  TKind FKind;
  Int64 FInt = 0;
  Extended FFloat = 0;
  std::string_view FText;  // the argument outlives the Format call
};

// Format(fmt, {args}) and Format(fmt, args...): the platform's specifiers
//   "%" [index ":"] ["-"] [width] ["." precision] type
// with type d (signed integer, precision = minimum digits), u (unsigned),
// x (upper-case hexadecimal), s (string, char or Boolean; precision = maximum
// characters), f e g n m (floats and Currency; defaults: f/n 2 decimals,
// e/g 15 digits, m CurrencyDecimals), p (pointer) and "%%". index, width and
// precision may be "*" (taken from the next integer argument). Types are
// case-insensitive. A missing argument, a wrong kind or a malformed
// specifier raises EConvertError "Format '<fmt>' invalid or incompatible
// with argument".
String FormatArgs(const String& fmt, const TVarRec* args, std::size_t count, const TFormatSettings& settings);
String Format(const String& fmt, std::initializer_list<TVarRec> args);
String Format(const String& fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings);
template <class... A>
  requires(std::is_constructible_v<TVarRec, const A&> && ...)
String Format(const String& fmt, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(fmt, nullptr, 0, FormatSettings);
  } else {
    const TVarRec list[] = {TVarRec(args)...};
    return FormatArgs(fmt, list, sizeof...(A), FormatSettings);
  }
}

// --- Integers -------------------------------------------------------------

String IntToStr(Int64 value);
String UIntToStr(UInt64 value);
// Upper-case hexadecimal with at least `digits` digits; a negative Integer
// shows its 32-bit pattern, a negative Int64 its 64-bit pattern.
String IntToHex(Integer value, int digits);
String IntToHex(Cardinal value, int digits);
String IntToHex(Int64 value, int digits);
String IntToHex(UInt64 value, int digits);
// Decimal, or hexadecimal after "$" or "0x" (both after an optional sign);
// leading blanks are skipped. Hexadecimal may use the full unsigned range of
// the type (StrToInt("$FFFFFFFF") == -1). Failures raise EConvertError
// "'<text>' is not a valid integer value".
bool TryStrToInt(const String& text, Integer& value);
Integer StrToInt(const String& text);
Integer StrToIntDef(const String& text, Integer defaultValue);
bool TryStrToInt64(const String& text, Int64& value);
Int64 StrToInt64(const String& text);
Int64 StrToInt64Def(const String& text, Int64 defaultValue);

// --- Currency and Boolean -------------------------------------------------

// The exact decimal form of a Currency (four decimals at most).
TFloatRec CurrToDecimal(Currency value);
// General format with up to 19 significant digits: "1.5", "-0.0001".
String CurrToStr(Currency value);
String CurrToStr(Currency value, const TFormatSettings& settings);
String CurrToStrF(Currency value, TFloatFormat format, int digits);
String CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);
// Float syntax; more than four decimals round half-even. Errors as StrToFloat.
bool TryStrToCurr(const String& text, Currency& value);
bool TryStrToCurr(const String& text, Currency& value, const TFormatSettings& settings);
Currency StrToCurr(const String& text);
Currency StrToCurr(const String& text, const TFormatSettings& settings);
Currency StrToCurrDef(const String& text, Currency defaultValue);

// "-1"/"0", or "True"/"False" with useBoolStrs.
String BoolToStr(bool value, bool useBoolStrs = false);
// "True"/"False" (any case) or an integer (non-zero is true); else
// EConvertError "'<text>' is not a valid boolean value".
bool TryStrToBool(const String& text, bool& value);
bool StrToBool(const String& text);

// --- Strings --------------------------------------------------------------

// ASCII-only case mapping and comparison (the platform's fast versions).
String UpperCase(std::string_view s);
String LowerCase(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// Unicode case mapping of UTF-8 text, and comparison on the lower-cased
// code points.
String AnsiUpperCase(std::string_view s);
String AnsiLowerCase(std::string_view s);
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Remove characters up to and including the blank (controls and ' ').
String Trim(std::string_view s);
String TrimLeft(std::string_view s);
String TrimRight(std::string_view s);

String QuotedStr(std::string_view s);  // 'it''s'
String AnsiQuotedStr(std::string_view s, char quote);
// Strips the quotes and undoubles inner ones; text that does not both start
// and end with `quote` comes back unchanged.
String AnsiDequotedStr(std::string_view s, char quote);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// rfIgnoreCase compares ASCII letters without regard to case.
String StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                     TReplaceFlags flags);

// 1-based positions as the platform counts them (0 = not found).
int Pos(std::string_view sub, std::string_view s);
int PosEx(std::string_view sub, std::string_view s, int offset);
String Copy(std::string_view s, int index, int count);
bool StartsText(std::string_view prefix, std::string_view s);
bool EndsText(std::string_view suffix, std::string_view s);

// Letters, digits and '_' not starting with a digit; with allowDots, several
// such identifiers joined by single dots.
bool IsValidIdent(std::string_view ident, bool allowDots = false);

// --- Files ----------------------------------------------------------------

inline constexpr char PathDelim = '/';
String ExtractFilePath(std::string_view fileName);  // with the trailing '/'
String ExtractFileDir(std::string_view fileName);   // without it
String ExtractFileName(std::string_view fileName);
String ExtractFileExt(std::string_view fileName);  // ".dfm", "" without one
String ChangeFileExt(std::string_view fileName, std::string_view extension);
String IncludeTrailingPathDelimiter(std::string_view path);
String ExcludeTrailingPathDelimiter(std::string_view path);
bool FileExists(const String& fileName);  // a file, not a directory
bool DirectoryExists(const String& directory);
bool DeleteFile(const String& fileName);
bool RenameFile(const String& oldName, const String& newName);

// --- UTF-8 and UTF-16 -----------------------------------------------------

// Malformed input becomes U+FFFD.
WideString UTF8Decode(std::string_view s);
String UTF8Encode(const WideString& s);

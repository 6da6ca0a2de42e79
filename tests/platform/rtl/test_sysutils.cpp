/*
 * Unit tests fix the behaviour of the runtime library's text and file helpers: Format with its
 * specifiers, widths, precisions, argument indexes and locale settings; parsing and printing of
 * integers, currency and booleans; case mapping and comparison; trimming, quoting, replacing and
 * searching; splitting file names and a few file system calls; and conversion between UTF-8 and
 * UTF-16. Most tests build a table of expected text against actual results and pass it to
 * ExpectTable, which reports the failing row's index. Parsing tests also check that a failed Try
 * call leaves its output variable as it was, and the error tests compare the exact EConvertError
 * message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestFiles.h"

namespace {

// One table row. It holds the literal text a call must produce and the String that call has
// already returned. Every call in a table runs while the initializer list is built, before any
// comparison is made.
struct TextCase {
  const char* expected;
  String actual;
};

// Compares the rows in order and tags each failure with its zero-based row index, so the bad row
// is found by counting table entries. EXPECT_EQ does not stop at a mismatch, so one run reports
// every bad row.
void ExpectTable(std::initializer_list<TextCase> cases) {
  int row = 0;
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << "row " << row++;
}

// Integer specifiers take 32- and 64-bit arguments. %d prints signed values, but ~0ULL prints as
// its full unsigned value. %u and %x read negatives at the argument's own width, so -1 as an int
// gives eight hex digits and as an Int64 gives sixteen. A precision pads digits with zeros after
// the sign, %D works like %d, and %% prints one literal percent sign.
TEST(Format, IntegerSpecifiers) {
  // This value is above 32 bits, so the row checks that %d does not cut a 64-bit argument down.
  const Int64 big = 1000000000000;
  ExpectTable({
      {"42", Format("%d", 42)},
      {"-42", Format("%d", -42)},
      {"   42", Format("%5d", 42)},
      {"42   |", Format("%-5d|", 42)},
      {"-0042", Format("%.4d", -42)},
      {"1000000000000", Format("%d", big)},
      {"-9223372036854775808", Format("%d", INT64_MIN)},
      {"18446744073709551615", Format("%d", ~0ULL)},
      {"4294967295", Format("%u", -1)},
      {"18446744073709551615", Format("%u", Int64{-1})},
      {"FF", Format("%x", 255)},
      {"00FF", Format("%.4x", 255)},
      {"FFFFFFFF", Format("%x", -1)},
      {"FFFFFFFFFFFFFFFF", Format("%X", Int64{-1})},
      {"7 items", Format("%D items", 7)},
      {"100% 5", Format("100%% %d", 5)},
  });
}

// Width and precision count characters, not bytes, on multibyte input. %s also accepts a char and
// a bool, and the bool prints as True. %f defaults to two decimals, and %.0f rounds 2.5 up to 3.
// %e gives fifteen significant digits and a three-digit exponent. %n adds thousands separators,
// and %m adds the $ sign and wraps negatives in parentheses. Currency arguments are scaled by
// 10000, so Currency{15000} prints as 1.5 or $1.50.
TEST(Format, StringAndFloatSpecifiers) {
  // A settings object passed after the argument list replaces the separators for that one call, so
  // the row that uses it expects 1,5.
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  const String owned = "owned";
  // An explicit index such as %1: also moves the running argument counter. In "%1:s %s" the plain
  // %s therefore takes argument 2, "c", not argument 0. A * takes the width or precision from the
  // next argument, so "%.*f" with 1 and 2.25 rounds the exact tie up to 2.3. A braced list passes
  // arguments of mixed types in one call.
  ExpectTable({
      {"abc", Format("%s", "abc")},
      {"owned", Format("%s", owned)},
      {"   ab", Format("%5s", "ab")},
      {"ab   |", Format("%-5s|", "ab")},
      {"ab", Format("%.2s", "abcdef")},
      {"\xC3\xA4\xC3\xB6", Format("%.2s", "\xC3\xA4\xC3\xB6\xC3\xBC")},  // counts characters
      {"  \xC3\xA4", Format("%3s", "\xC3\xA4")},
      {"c", Format("%s", 'c')},
      {"True", Format("%s", true)},
      {"1.50", Format("%f", 1.5)},
      {"0.667", Format("%.3f", 2.0 / 3.0)},
      {"3", Format("%.0f", 2.5)},
      {"1.23450000000000E+003", Format("%e", 1234.5)},
      {"1.23E+003", Format("%.3e", 1234.5)},
      {"0.1", Format("%g", 0.1)},
      {"1E20", Format("%g", 1e20)},
      {"1,234,567.89", Format("%n", 1234567.891)},
      {"($1,234.50)", Format("%m", -1234.5)},
      {"$1.50", Format("%m", Currency{15000})},
      {"1.23", Format("%f", Currency{12345})},
      {"1,5", Format("%.1f", {1.5}, german)},
      {"b a", Format("%1:s %0:s", "a", "b")},
      {"b c", Format("%1:s %s", "a", "b", "c")},
      {"   42", Format("%*d", 5, 42)},
      {"42   |", Format("%-*d|", 5, 42)},
      {"2.3", Format("%.*f", 1, 2.25)},
      {"no args", Format("no args")},
      {"x=1 y=2.5", Format("x=%d y=%s", {1, "2.5"})},
  });
  int anchor = 0;
  // The address changes between runs, so only the length is checked: two hex digits per pointer
  // byte, padded to the full width.
  EXPECT_EQ(Format("%p", static_cast<const void*>(&anchor)).size(), sizeof(void*) * 2);
}

// Every mismatch raises EConvertError with one message that quotes the whole format string. The
// cases are a wrong argument type, too few arguments, a trailing lone %, an unknown letter, an
// index past the last argument, a non-integer * argument and %x given a float.
TEST(Format, MismatchesRaiseConvertError) {
  // Runs the call and returns the caught message. A call that returns normally gives the sentinel
  // text, which matches none of the expected messages. Any other exception type escapes the lambda
  // and fails the test.
  const auto failing = [](auto&& call) {
    try {
      call();
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return String("no exception");
  };
  EXPECT_EQ(failing([] { Format("%d", "x"); }),
            "Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%s", 5); }), "Format '%s' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%f", 5); }), "Format '%f' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%d %d", 5); }),
            "Format '%d %d' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("50%", 5); }),
            "Format '50%' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%q", 5); }), "Format '%q' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%2:d", 5); }),
            "Format '%2:d' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%*d", "w", 5); }),
            "Format '%*d' invalid or incompatible with argument");
  EXPECT_EQ(failing([] { Format("%x", 1.5); }),
            "Format '%x' invalid or incompatible with argument");
}

// IntToHex's digit count is a minimum, not a limit. -1 still prints all eight or sixteen digits,
// depending on the argument's width, and a count of 0 still prints one digit for zero.
TEST(IntConversion, ToText) {
  ExpectTable({
      {"0", IntToStr(0)},
      {"-2147483648", IntToStr(INT_MIN)},
      {"9223372036854775807", IntToStr(INT64_MAX)},
      {"18446744073709551615", UIntToStr(~0ULL)},
      {"00FF", IntToHex(255, 4)},
      {"FFFFFFFF", IntToHex(-1, 2)},
      {"FFFFFFFFFFFFFFFF", IntToHex(Int64{-1}, 2)},
      {"ABCDEF", IntToHex(0xABCDEFu, 1)},
      {"0", IntToHex(0, 0)},
  });
}

// StrToInt accepts an optional sign, leading blanks, decimal digits with leading zeros, and hex
// written with $ or 0x/0X in either letter case. Hex text is read as a 32-bit pattern, so
// $FFFFFFFF is -1 and $80000000 is INT_MIN. Decimal text outside the Integer range fails.
TEST(IntConversion, FromText) {
  const struct {
    const char* text;
    Integer value;
  } good[] = {{"0", 0},
              {"123", 123},
              {"-123", -123},
              {"+7", 7},
              {" 12", 12},
              {"$FF", 255},
              {"-$10", -16},
              {"0x1f", 31},
              {"0X1F", 31},
              {"$ff", 255},
              {"$FFFFFFFF", -1},
              {"$80000000", INT_MIN},
              {"2147483647", INT_MAX},
              {"-2147483648", INT_MIN},
              {"007", 7}};
  for (const auto& g : good) {
    EXPECT_EQ(StrToInt(g.text), g.value) << g.text;
  }
  // Rejected input: empty or blank text, trailing blanks, decimal one past either end of the
  // range, a prefix with no digits, hex wider than 32 bits, fractions, exponents, a doubled sign,
  // a sign after a hex prefix, and a non-hex digit.
  for (const char* bad : {"", " ", "12 ", "2147483648", "-2147483649", "$", "0x", "$100000000",
                          "1.5", "abc", "1e3", "--1", "$-1", "0x-1", "$FG"}) {
    // The sentinel 99 shows that TryStrToInt writes its output only when parsing succeeds.
    Integer value = 99;
    EXPECT_FALSE(TryStrToInt(bad, value)) << bad;
    EXPECT_EQ(value, 99) << bad;
  }
  // StrToIntDef returns the default instead of raising. StrToInt raises, and its message quotes
  // the rejected text.
  EXPECT_EQ(StrToIntDef("x", -5), -5);
  try {
    StrToInt("abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
  }

  // StrToInt64 uses the same syntax at 64 bits. Sixteen-digit hex wraps to negative, and one past
  // INT64_MAX or a seventeen-digit hex value makes StrToInt64Def return its default.
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("$8000000000000000"), INT64_MIN);
  EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
  EXPECT_EQ(StrToInt64("-$10"), -16);
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 1), 1);
  EXPECT_EQ(StrToInt64Def("$10000000000000000", 1), 1);
  EXPECT_THROW(StrToInt64("0x"), EConvertError);
}

// CurrToStr divides the scaled value by 10000, drops trailing zeros, adds no separators and covers
// the whole Int64 range. CurrToStrF takes a format kind and a digit count: ffNumber adds thousands
// separators, ffCurrency also adds the $ sign, and ffFixed adds neither.
TEST(CurrencyConversion, TextBothWays) {
  ExpectTable({
      {"1.5", CurrToStr(Currency{15000})},
      {"0", CurrToStr(Currency{0})},
      {"-0.0001", CurrToStr(Currency{-1})},
      {"12345", CurrToStr(Currency{123450000})},
      {"922337203685477.5807", CurrToStr(Currency{INT64_MAX})},
      {"-922337203685477.5808", CurrToStr(Currency{INT64_MIN})},
      {"1,234,567.89", CurrToStrF(Currency{12345678900}, ffNumber, 2)},
      {"$1,234,567.89", CurrToStrF(Currency{12345678900}, ffCurrency, 2)},
      {"-1.2346", CurrToStrF(Currency{-12346}, ffFixed, 4)},
  });
  // StrToCurr rounds to four decimals and sends exact ties to the even last digit, so 1.23455 and
  // 1.23465 both give 12346. Any nonzero digit beyond the tie breaks it upward, as 1.234651 gives
  // 12347. The parser accepts exponents, surrounding blanks, long runs of leading zeros and the
  // exact Int64 limits.
  const struct {
    const char* text;
    Int64 scaled;
  } good[] = {{"1.5", 15000},
              {"1.23455", 12346},  // tie with an odd last digit: up
              {"1.23465", 12346},  // tie with an even last digit: stays
              {"1.234651", 12347},
              {"-0.00005", 0},
              {"0.00006", 1},
              {"1e2", 1000000},
              {" -2.5E-1 ", -2500},
              {"0.000000000000000001", 0},
              {"922337203685477.5807", INT64_MAX},
              {"-922337203685477.5808", INT64_MIN},
              {"000000000000000000000001", 10000}};
  for (const auto& g : good) {
    EXPECT_EQ(StrToCurr(g.text).Scaled, g.scaled) << g.text;
  }
  // Failures: one scaled unit past the maximum, an exponent that leaves the range, a second
  // decimal point, a currency sign and an exponent with no digits. The value 7 must survive every
  // failed call.
  for (const char* bad : {"", "abc", "922337203685477.5808", "1e20", "1.2.3", "$1", "1e"}) {
    Currency value{7};
    EXPECT_FALSE(TryStrToCurr(bad, value)) << bad;
    EXPECT_EQ(value.Scaled, 7) << bad;
  }
  try {
    StrToCurr("abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
  }
}

// BoolToStr gives -1 and 0 unless words are asked for. StrToBool accepts True and False in any
// case, and any integer, where only 0 is false, so 2 reads as true. Other words raise
// EConvertError.
TEST(BoolConversion, TextBothWays) {
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false), "0");
  EXPECT_EQ(BoolToStr(true, true), "True");
  EXPECT_EQ(BoolToStr(false, true), "False");
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_FALSE(StrToBool("FALSE"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_TRUE(StrToBool("-1"));
  EXPECT_TRUE(StrToBool("2"));
  try {
    StrToBool("yes");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'yes' is not a valid boolean value");
  }
}

// The plain functions fold only ASCII letters and leave multibyte sequences as they are. The Ansi
// functions map case across UTF-8 text and copy malformed bytes through unchanged. SameText and
// CompareText compare ASCII-folded text, so a plain letter never matches a multibyte one, and a
// prefix sorts before the longer text. CompareStr compares bytes, so upper case sorts before lower
// case.
TEST(Strings, CaseMappingAndComparison) {
  ExpectTable({
      {"ABC\xC3\xA4", UpperCase("abc\xC3\xA4")},  // ASCII only
      {"\xC3\x84"
       "bc",
       LowerCase("\xC3\x84"
                 "BC")},
      {"STRA\xC3\x9F"
       "E \xC3\x84\xC3\x96\xC3\x9C \xC5\xB8",
       AnsiUpperCase("stra\xC3\x9F"
                     "e \xC3\xA4\xC3\xB6\xC3\xBC \xC3\xBF")},
      {"\xC3\xA0\xC3\xA9 \xCF\x83\xCE\xB1 \xD0\xBF\xD1\x80\xD0\xB8",
       AnsiLowerCase("\xC3\x80\xC3\x89 \xCE\xA3\xCE\x91 \xD0\x9F\xD0\xA0\xD0\x98")},
      {"A\xFF"
       "B",
       AnsiUpperCase("a\xFF"
                     "b")},  // malformed bytes pass through
  });
  EXPECT_TRUE(SameText("Button1", "BUTTON1"));
  EXPECT_FALSE(SameText("Button1", "Button"));
  EXPECT_FALSE(SameText("a", "\xC3\xA4"));
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_GT(CompareText("_", "a"), 0);  // folded to upper case: '_' sorts after letters
  EXPECT_GT(CompareText("abc", "ab"), 0);
  EXPECT_LT(CompareStr("ABC", "abc"), 0);
  // The Ansi comparisons fold case across multibyte characters too, so texts that differ only in
  // case compare equal.
  EXPECT_EQ(AnsiCompareText("\xC3\xA4", "\xC3\x84"), 0);
  EXPECT_LT(AnsiCompareText("a", "B"), 0);
  EXPECT_GT(AnsiCompareText("ab", "A"), 0);
  EXPECT_TRUE(AnsiSameText("\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98"));
  EXPECT_LT(AnsiCompareStr("a", "b"), 0);
}

// Trim removes blanks and control characters such as tab, CR and LF from the chosen ends.
// QuotedStr doubles each inner quote. AnsiDequotedStr undoes that only when the text opens and
// closes with the quote, and returns text without both quotes unchanged.
TEST(Strings, TrimQuoteReplaceAndPositions) {
  // Without rfReplaceAll only the first match is replaced, and matching is case-sensitive unless
  // rfIgnoreCase is set. Inserted text is not searched again, so "aaa" with a to aa gives six
  // letters. An empty or longer pattern leaves the text unchanged. Copy starts at 1, stops at the
  // end of the string and returns empty text past the end.
  ExpectTable({
      {"x y", Trim(" \t x y \r\n")},
      {"x \n", TrimLeft("\t x \n")},
      {"\t x", TrimRight("\t x \n")},
      {"", Trim("  ")},
      {"'it''s'", QuotedStr("it's")},
      {"''", QuotedStr("")},
      {"\"a\"\"b\"", AnsiQuotedStr("a\"b", '"')},
      {"it's", AnsiDequotedStr("'it''s'", '\'')},
      {"abc", AnsiDequotedStr("abc", '\'')},
      {"'abc", AnsiDequotedStr("'abc", '\'')},
      {"", AnsiDequotedStr("''", '\'')},
      {"a-bXc", StringReplace("aXbXc", "X", "-", {})},
      {"a-b-c", StringReplace("aXbXc", "X", "-", {rfReplaceAll})},
      {"a-bxc", StringReplace("aXbxc", "X", "-", {rfReplaceAll})},
      {"a-b-c", StringReplace("aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase})},
      {"aaaaaa", StringReplace("aaa", "a", "aa", {rfReplaceAll})},
      {"abc", StringReplace("abc", "", "z", {rfReplaceAll})},
      {"abc", StringReplace("abc", "abcd", "z", {rfReplaceAll})},
      {"ell", Copy("hello", 2, 3)},
      {"lo", Copy("hello", 4, 10)},
      {"", Copy("hello", 9, 1)},
  });
  // Pos and PosEx return 1-based indexes, with 0 for no match, and an empty pattern finds nothing.
  // PosEx starts at the given index, so a start past the end gives 0.
  EXPECT_EQ(Pos("b", "abc"), 2);
  EXPECT_EQ(Pos("z", "abc"), 0);
  EXPECT_EQ(Pos("", "abc"), 0);
  EXPECT_EQ(PosEx("a", "aba", 2), 3);
  EXPECT_EQ(PosEx("a", "aba", 4), 0);
  // StartsText and EndsText ignore ASCII case, and a pattern longer than the text does not match.
  EXPECT_TRUE(StartsText("TBUT", "TButton"));
  EXPECT_TRUE(EndsText(".DFM", "form.dfm"));
  EXPECT_FALSE(EndsText("form.dfm", ".dfm"));
}

// Each row is checked in both modes. Plain mode allows a letter or underscore first, then letters,
// digits or underscores. Dotted mode also allows dot-separated parts, each of which must be a
// valid identifier, so empty parts and parts that start with a digit fail. Non-ASCII characters
// fail in both modes.
TEST(Strings, IsValidIdent) {
  const struct {
    const char* ident;
    bool plain;
    bool dotted;
  } cases[] = {
      {"Button1", true, true}, {"_x", true, true},         {"1a", false, false},
      {"", false, false},      {"a b", false, false},      {"a.b", false, true},
      {"a..b", false, false},  {"a.", false, false},       {".a", false, false},
      {"a.1b", false, false},  {"\xC3\xA4", false, false}, {"Form1.Button1.Font", false, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidIdent(c.ident), c.plain) << c.ident;
    EXPECT_EQ(IsValidIdent(c.ident, true), c.dotted) << c.ident;
  }
}

// Paths use / as the delimiter. ExtractFilePath keeps the trailing delimiter, and ExtractFileDir
// drops it except at the root. The extension comes from the last dot of the last path part only,
// so a dot in a directory name is ignored. ChangeFileExt appends when there is no extension, and
// an empty extension removes it. The delimiter helpers add or drop one slash but keep a lone root
// slash.
TEST(FileNames, Parts) {
  ExpectTable({
      {"/a/b/", ExtractFilePath("/a/b/c.dfm")},
      {"", ExtractFilePath("c.dfm")},
      {"/a/b", ExtractFileDir("/a/b/c.dfm")},
      {"/", ExtractFileDir("/c")},
      {"c.dfm", ExtractFileName("/a/b/c.dfm")},
      {"", ExtractFileExt("/a/b.x/c")},
      {".gz", ExtractFileExt("c.tar.gz")},
      {"/a/b.x/c.dfm", ChangeFileExt("/a/b.x/c", ".dfm")},
      {"f.dfm", ChangeFileExt("f.pas", ".dfm")},
      {"f", ChangeFileExt("f.pas", "")},
      {"a/", IncludeTrailingPathDelimiter("a")},
      {"a/", IncludeTrailingPathDelimiter("a/")},
      {"a", ExcludeTrailingPathDelimiter("a/")},
      {"/", ExcludeTrailingPathDelimiter("/")},
  });
}

// FileExists and DirectoryExists each return false for the other kind of entry and for the empty
// path. The steps depend on their order: the second write recreates a.txt beside the renamed
// b.txt, so the rename that follows must fail, and deleting b.txt twice shows that DeleteFile
// reports false for a missing file.
TEST(FileNames, FileSystemHelpers) {
  TTempFolder folder;
  const String base = folder.Path();
  const String dir = IncludeTrailingPathDelimiter(base);
  const String file = dir + "a.txt";
  const String other = dir + "b.txt";
  // Writing empty content is enough to create the file for the existence checks.
  WriteFileBytes(file, "");

  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(DirectoryExists(base));
  EXPECT_FALSE(FileExists(base));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(RenameFile(file, other));
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(FileExists(other));
  WriteFileBytes(file, "");
  EXPECT_FALSE(RenameFile(file, other));  // never replaces
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_TRUE(DeleteFile(other));
  EXPECT_FALSE(DeleteFile(other));
}

// UTF8Decode turns UTF-8 into UTF-16, including a four-byte sequence that becomes a surrogate
// pair, and UTF8Encode turns it back. Malformed input gives replacement characters instead of an
// error. Each byte of an overlong, surrogate-encoding or out-of-range sequence becomes its own
// replacement, while a lone bad byte or a sequence truncated at the end becomes one.
TEST(Utf, DecodeAndEncode) {
  const String text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, a-umlaut, euro, emoji
  const WideString wide = u"a\u00E4\u20AC\U0001F600";
  EXPECT_EQ(UTF8Decode(text), wide);
  EXPECT_EQ(UTF8Encode(wide), text);
  EXPECT_EQ(UTF8Decode(""), u"");
  const struct {
    const char* bytes;
    WideString decoded;
  } malformed[] = {{"\xFF", u"\uFFFD"},
                   {"x\xC3", u"x\uFFFD"},                               // truncated
                   {"\xC0\xAF", u"\uFFFD\uFFFD"},                       // overlong
                   {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},             // encoded surrogate
                   {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}};  // above U+10FFFF
  for (const auto& m : malformed) EXPECT_EQ(UTF8Decode(m.bytes), m.decoded);
  // A lone surrogate unit with no partner is replaced on encoding rather than raising.
  EXPECT_EQ(UTF8Encode(WideString(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace

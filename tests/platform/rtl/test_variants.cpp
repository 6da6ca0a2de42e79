/*
 * Unit tests fix the behaviour of TVariant. They cover which type tag each constructor picks, the
 * names of the tags, conversion between pairs of tags through VarAsType, the typed accessors and
 * their error messages, and ordering through VarCompareValue and the operators. The conversion and
 * comparison cases are tables checked in a loop, with the type names or a row index attached so a
 * failure points at its row. A conversion that cannot be done must raise EVariantError instead of
 * producing a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"

namespace {

// Each C++ type maps to its own tag. long long folds to Int64 and long double to Double, a C
// string and a String both give varString, and WideString gives varOleStr. FromCurrency and
// FromDate are needed because a plain double argument gives varDouble. The predicates show that
// Null counts as clear, a boolean as ordinal, Currency as float but Date not, and a numeric string
// as not numeric.
TEST(Variants, ConstructorsPickThePlatformTypes) {
  const struct {
    TVariant value;
    TVarType type;
  } cases[] = {
      {TVariant(), varEmpty},
      {TVariant::Null(), varNull},
      {TVariant(ShortInt{1}), varShortInt},
      {TVariant(Byte{1}), varByte},
      {TVariant(SmallInt{1}), varSmallint},
      {TVariant(Word{1}), varWord},
      {TVariant(1), varInteger},
      {TVariant(LongWord{1}), varLongWord},
      {TVariant(Int64{1}), varInt64},
      {TVariant(1LL), varInt64},
      {TVariant(1.5f), varSingle},
      {TVariant(1.5), varDouble},
      {TVariant(1.5L), varDouble},
      {TVariant(Currency{15000}), varCurrency},
      {TVariant::FromCurrency(1.5), varCurrency},
      {TVariant::FromDate(2.0), varDate},
      {TVariant("x"), varString},
      {TVariant(String("x")), varString},
      {TVariant(WideString(u"x")), varOleStr},
      {TVariant::FromOleStr(u"x"), varOleStr},
      {TVariant(true), varBoolean},
  };
  for (const auto& c : cases) EXPECT_EQ(VarType(c.value), c.type) << VarTypeAsText(c.type);
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_TRUE(VarIsClear(Null()));
  EXPECT_FALSE(VarIsClear(TVariant(0)));
  EXPECT_TRUE(VarIsOrdinal(TVariant(true)));
  EXPECT_TRUE(VarIsFloat(TVariant(Currency{1})));
  EXPECT_FALSE(VarIsFloat(TVariant::FromDate(1)));
  EXPECT_TRUE(VarIsNumeric(TVariant(Byte{1})));
  EXPECT_FALSE(VarIsNumeric(TVariant("1")));
  EXPECT_TRUE(VarIsStr(TVariant(WideString(u"x"))));
}

// Names come from the tag, and an unknown tag such as 9 names as Unknown. The test also fixes the
// numeric values of three tags.
TEST(Variants, TypeNames) {
  const struct {
    TVarType type;
    const char* name;
  } cases[] = {{varEmpty, "Empty"},       {varNull, "Null"},         {varSmallint, "Smallint"},
               {varInteger, "Integer"},   {varSingle, "Single"},     {varDouble, "Double"},
               {varCurrency, "Currency"}, {varDate, "Date"},         {varOleStr, "OleStr"},
               {varBoolean, "Boolean"},   {varShortInt, "ShortInt"}, {varByte, "Byte"},
               {varWord, "Word"},         {varLongWord, "LongWord"}, {varInt64, "Int64"},
               {varString, "String"},     {9, "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(VarTypeAsText(c.type), c.name);
  EXPECT_EQ(varString, 0x100);
  EXPECT_EQ(varBoolean, 11);
  EXPECT_EQ(varInt64, 20);
}

// One conversion row. The result's tag must equal to, and VarToStr of the result must equal text.
struct ConversionCase {
  TVariant from;
  TVarType to;
  const char* text;  // nullptr: the conversion fails
};

TEST(Variants, ConversionTable) {
  // NaN cannot become an integer, so its row must throw.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Empty converts to zero, empty text or False, while Null converts to nothing. Integer targets
  // reject out-of-range values. Doubles and Currency round half to even when narrowed, so 2.5
  // gives 2 and 3.5 gives 4. True converts to -1 but not to Byte, and any nonzero number becomes
  // True. Strings parse as decimal or hex integers, as floats with a dot, as dates, or as currency
  // with $. A date prints with its time, and a double too large for a date fails.
  const ConversionCase cases[] = {
      {TVariant(), varInteger, "0"},
      {TVariant(), varString, ""},
      {TVariant(), varBoolean, "False"},
      {TVariant(), varDouble, "0"},
      {TVariant(), varCurrency, "0"},
      {TVariant::Null(), varInteger, nullptr},
      {TVariant::Null(), varString, nullptr},
      {TVariant(255), varByte, "255"},
      {TVariant(300), varByte, nullptr},
      {TVariant(-1), varWord, nullptr},
      {TVariant(-1), varLongWord, nullptr},
      {TVariant(70000), varSmallint, nullptr},
      {TVariant(-32768), varSmallint, "-32768"},
      {TVariant(100), varShortInt, "100"},
      {TVariant(200), varShortInt, nullptr},
      {TVariant(2.5), varInteger, "2"},  // half-even
      {TVariant(3.5), varInteger, "4"},
      {TVariant(-2.5), varInteger, "-2"},
      {TVariant(1e10), varInteger, nullptr},
      {TVariant(1e10), varInt64, "10000000000"},
      {TVariant(1e19), varInt64, nullptr},
      {TVariant(nan), varInteger, nullptr},
      {TVariant(0.1), varSingle, "0.1"},
      {TVariant(1e39), varSingle, nullptr},
      {TVariant(0.1f), varDouble, "0.100000001490116"},
      {TVariant(Currency{15000}), varInteger, "2"},
      {TVariant(Currency{25000}), varInteger, "2"},
      {TVariant(Currency{15000}), varDouble, "1.5"},
      {TVariant(1.23456), varCurrency, "1.2346"},
      {TVariant(1e20), varCurrency, nullptr},
      {TVariant(Int64{1000000000000000}), varCurrency, nullptr},
      {TVariant(true), varInteger, "-1"},
      {TVariant(true), varString, "True"},
      {TVariant(true), varDouble, "-1"},
      {TVariant(true), varByte, nullptr},
      {TVariant(0), varBoolean, "False"},
      {TVariant(5), varBoolean, "True"},
      {TVariant(0.5), varBoolean, "True"},
      {TVariant("42"), varInteger, "42"},
      {TVariant("$FF"), varInteger, "255"},
      {TVariant("2.5"), varInteger, "2"},
      {TVariant("abc"), varInteger, nullptr},
      {TVariant("1.5"), varDouble, "1.5"},
      {TVariant("1,5"), varDouble, nullptr},
      {TVariant("true"), varBoolean, "True"},
      {TVariant("maybe"), varBoolean, nullptr},
      {TVariant("3/7/2013"), varDate, "3/7/2013"},
      {TVariant("x"), varDate, nullptr},
      {TVariant("$1.50"), varCurrency, "1.5"},
      {TVariant("1.5"), varCurrency, "1.5"},
      {TVariant("\xC3\xA9"), varOleStr, "\xC3\xA9"},
      {TVariant(WideString(u"12")), varInteger, "12"},
      {TVariant::FromDate(41340.5), varString, "3/7/2013 12:00:00 PM"},
      {TVariant::FromDate(41340.5), varDouble, "41340.5"},
      {TVariant::FromDate(41340.5), varInteger, "41340"},
      {TVariant(1e7), varDate, nullptr},
      {TVariant(LongWord{4294967295u}), varString, "4294967295"},
      {TVariant(LongWord{4294967295u}), varInteger, nullptr},
      {TVariant(LongWord{4294967295u}), varInt64, "4294967295"},
      {TVariant(INT64_MAX), varDouble, "9.22337203685478E18"},
      {TVariant(7), varOleStr, "7"},
  };
  int row = 0;
  for (const auto& c : cases) {
    // SCOPED_TRACE attaches the row number and both type names to every failure in this iteration,
    // including both expectations below.
    SCOPED_TRACE(testing::Message() << "row " << row++ << ": " << VarTypeAsText(VarType(c.from)) << " -> "
                                    << VarTypeAsText(c.to));
    // A failing row checks only that EVariantError is raised, and skips the value checks.
    if (c.text == nullptr) {
      EXPECT_THROW(VarAsType(c.from, c.to), EVariantError);
      continue;
    }
    const TVariant result = VarAsType(c.from, c.to);
    // A successful conversion must carry exactly the requested tag, not just a value that prints
    // correctly.
    EXPECT_EQ(VarType(result), c.to);
    EXPECT_EQ(VarToStr(result), c.text);
  }
}

// Converting to varEmpty or varNull throws the value away, whatever its type, and Null can become
// Empty. Empty converted to any listed type keeps the requested tag yet still compares equal to an
// unassigned variant, which matches the comparison rows where Empty equals 0 and empty text.
TEST(Variants, EmptyAndNullTargets) {
  EXPECT_TRUE(VarIsEmpty(VarAsType(TVariant(5), varEmpty)));
  EXPECT_TRUE(VarIsNull(VarAsType(TVariant("x"), varNull)));
  EXPECT_TRUE(VarIsEmpty(VarAsType(TVariant::Null(), varEmpty)));
  // Converting Empty gives the empty value of every type.
  for (TVarType t : {varSmallint, varInteger, varSingle, varDouble, varCurrency, varDate, varOleStr, varBoolean,
                     varShortInt, varByte, varWord, varLongWord, varInt64, varString}) {
    const TVariant v = VarAsType(TVariant(), t);
    EXPECT_EQ(VarType(v), t);
    EXPECT_EQ(v, TVariant()) << VarTypeAsText(t);
  }
}

// Accessors convert as VarAsType does and raise EVariantError with a message naming both types.
// Narrow and wide strings convert through UTF-8, and a date reads back as its double value.
// VarToStr renders Null as empty text, and VarToStrDef gives the default instead.
TEST(Variants, AccessorsAndErrors) {
  EXPECT_EQ(TVariant(7).AsString(), "7");
  EXPECT_EQ(TVariant("8").AsInteger(), 8);
  EXPECT_EQ(TVariant(LongWord{4294967295u}).AsInt64(), 4294967295LL);
  EXPECT_EQ(TVariant("\xC3\xA9").AsWideString(), u"\u00E9");
  EXPECT_EQ(TVariant(WideString(u"\u00E9")).AsString(), "\xC3\xA9");
  EXPECT_EQ(TVariant::FromDate(2.25).AsDouble(), 2.25);
  EXPECT_EQ(TVariant("3/7/2013").AsDate(), EncodeDate(2013, 3, 7));
  EXPECT_EQ(TVariant(2.5).AsCurrency().Scaled, 25000);
  EXPECT_TRUE(TVariant("True").AsBoolean());
  EXPECT_EQ(VarToStr(Null()), "");
  EXPECT_EQ(VarToStrDef(Null(), "d"), "d");
  EXPECT_EQ(VarToStrDef(TVariant(1), "d"), "1");
  EXPECT_EQ(VarToStr(TVariant::FromCurrency(1.5)), "1.5");
  EXPECT_EQ(VarToDateTime(VarFromDateTime(3.5)), 3.5);
  // 1e20 is outside the Currency range, so even construction throws.
  EXPECT_THROW(TVariant::FromCurrency(1e20), EVariantError);
  try {
    TVariant("x").AsInteger();
    FAIL() << "no exception";
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (String) into type (Integer)");
  }
  try {
    Null().AsDouble();
    FAIL() << "no exception";
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Double)");
  }
}

// A numeric string compared with a number compares as a number, so "10" is above 9, while a
// non-numeric string sorts above a number. Strings of either width compare case-sensitively. Null
// equals only Null and sorts below 0 and below Empty, and True equals -1. NaN gives vrNotEqual. An
// Int64 of 2^53+1, which a double cannot hold exactly, still compares above 2^53 as a double.
TEST(Variants, Comparison) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    TVariant a;
    TVariant b;
    TVariantRelationship relation;
  } cases[] = {
      {TVariant(1), TVariant(1.0), vrEqual},
      {TVariant(1), TVariant(Int64{2}), vrLessThan},
      {TVariant("abc"), TVariant("abd"), vrLessThan},
      {TVariant("abc"), TVariant("ABC"), vrGreaterThan},  // case-sensitive
      {TVariant("abc"), TVariant(WideString(u"abc")), vrEqual},
      {TVariant("10"), TVariant(9), vrGreaterThan},  // numeric, not "10" < "9"
      {TVariant("abc"), TVariant(1), vrGreaterThan},
      {TVariant::Null(), TVariant::Null(), vrEqual},
      {TVariant::Null(), TVariant(0), vrLessThan},
      {TVariant(0), TVariant::Null(), vrGreaterThan},
      {TVariant::Null(), TVariant(), vrLessThan},
      {TVariant(), TVariant(), vrEqual},
      {TVariant(), TVariant(0), vrEqual},
      {TVariant(), TVariant(""), vrEqual},
      {TVariant(), TVariant(1), vrLessThan},
      {TVariant(true), TVariant(-1), vrEqual},
      {TVariant(true), TVariant(0), vrLessThan},
      {TVariant(Currency{15000}), TVariant(1.5), vrEqual},
      {TVariant(Currency{15001}), TVariant(Currency{15000}), vrGreaterThan},
      {TVariant(nan), TVariant(1), vrNotEqual},
      {TVariant(INT64_MAX), TVariant(INT64_MAX - 1), vrGreaterThan},
      {TVariant(Int64{9007199254740993}), TVariant(9007199254740992.0), vrGreaterThan},
      {TVariant::FromDate(2.0), TVariant(2), vrEqual},
  };
  int row = 0;
  for (const auto& c : cases) EXPECT_EQ(VarCompareValue(c.a, c.b), c.relation) << "row " << row++;
  // The operators follow VarCompareValue. With NaN, <, > and == are all false, even NaN compared
  // with itself.
  EXPECT_TRUE(TVariant(1) == TVariant(1.0));
  EXPECT_TRUE(TVariant(1) != TVariant(2));
  EXPECT_TRUE(TVariant(1) < TVariant(2));
  EXPECT_TRUE(TVariant("b") >= TVariant("a"));
  EXPECT_FALSE(TVariant(nan) < TVariant(1));
  EXPECT_FALSE(TVariant(nan) > TVariant(1));
  EXPECT_FALSE(TVariant(nan) == TVariant(nan));
}

}  // namespace

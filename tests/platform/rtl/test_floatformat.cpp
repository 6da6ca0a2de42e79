/*
 * Checks conversion between extended-precision floats and text. FloatToDecimal turns the exact
 * binary value into a digit string and exponent under a chosen precision, decimal limit and tie
 * rule. The formatting routines build general, exponent, fixed, number and currency text from that
 * result, following TFormatSettings for separators and currency layout. The parsing tests cover
 * the accepted syntax, failures that leave the output untouched, separate rounding for double and
 * float targets, and round trips through 17 and 18 significant digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Expected result of one FloatToDecimal call: the value equals 0.digits times ten to the exponent,
// with no trailing zeros in digits.
struct DecimalCase {
  long double value;
  int precision;
  int decimals;
  TFloatRounding rounding;
  const char* digits;
  int exponent;
};

TEST(FloatToDecimal, RoundsTheExactBinaryValue) {
  constexpr auto even = TFloatRounding::HalfEven;
  constexpr auto away = TFloatRounding::HalfAwayFromZero;
  // Literals without L are doubles, so their exact binary value decides ties. For example, 2.675
  // as a double lies just below 2.675, so it gives '267' even when ties go away from zero. 9.99 to
  // two digits carries to 10, giving '1' with exponent 2.
  const DecimalCase cases[] = {
      {1.5L, 18, kNoDecimalLimit, even, "15", 1},
      {0.00001L, 18, kNoDecimalLimit, even, "1", -4},
      {2.5L, 1, kNoDecimalLimit, even, "2", 1},  // exact tie: even
      {3.5L, 1, kNoDecimalLimit, even, "4", 1},
      {2.5L, 1, kNoDecimalLimit, away, "3", 1},
      {0.125L, 2, kNoDecimalLimit, even, "12", 0},
      {0.125L, 2, kNoDecimalLimit, away, "13", 0},
      {0.15, 1, kNoDecimalLimit, away, "1", 0},  // 0.1499999... in binary: no tie
      {2.675, 3, kNoDecimalLimit, away, "267", 1},
      {0.1, 18, kNoDecimalLimit, even, "100000000000000006", 0},
      {0.1L, 18, kNoDecimalLimit, even, "1", 0},
      {9.99, 2, kNoDecimalLimit, even, "1", 2},  // carry into a new digit
      {1234.5678L, 18, 2, even, "123457", 4},    // decimals limit
      {0.004L, 18, 2, even, "", 0},              // rounds away to zero
      {0.006L, 18, 2, even, "1", -1},
      {0.5L, 18, 0, even, "", 0},  // tie at the units with an even 0 before it
      {0.5L, 18, 0, away, "1", 1},
      {123456789012345678.0L, 18, kNoDecimalLimit, even, "123456789012345678", 18},
      {123456789012345678.0L, 15, kNoDecimalLimit, even, "123456789012346", 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.value) << " p" << c.precision << " d" << c.decimals);
    // With a decimal limit, rounding happens at that many places after the point instead of at the
    // precision. For example, 0.006 to two places is 0.01, giving '1' with exponent -1, while
    // 0.004 becomes zero: an empty digit string with exponent 0.
    const TFloatRec r = FloatToDecimal(c.value, c.precision, c.decimals, c.rounding);
    EXPECT_EQ(r.Digits, c.digits);
    EXPECT_EQ(r.Exponent, c.exponent);
    EXPECT_EQ(r.Special, TFloatSpecial::None);
  }
}

TEST(FloatToDecimal, ExactExpansionAndSpecials) {
  // The exact expansion of the double 0.1 has 55 digits, which is why the 18-digit row above ends
  // in '...006'.
  const TFloatRec tenth = FloatToDecimalExact(0.1);
  EXPECT_EQ(tenth.Digits, "1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(tenth.Exponent, 0);
  EXPECT_FALSE(tenth.Negative);

  // The smallest extended denormal, 2^-16445: all 11,4xx digits are exact.
  const TFloatRec tiny = FloatToDecimalExact(std::numeric_limits<long double>::denorm_min());
  EXPECT_EQ(tiny.Digits.substr(0, 30), "364519953188247460252840593361");
  EXPECT_EQ(tiny.Exponent, -4950);
  EXPECT_EQ(tiny.Digits.back(), '5');

  // 2^70 has 22 digits, so the exponent is 22 with no fractional digits.
  const TFloatRec big = FloatToDecimalExact(std::ldexp(1.0L, 70));
  EXPECT_EQ(big.Digits, "1180591620717411303424");
  EXPECT_EQ(big.Exponent, 22);

  // Negative zero keeps its sign flag but has no digits.
  const TFloatRec negZero = FloatToDecimal(-0.0L, 18);
  EXPECT_TRUE(negZero.Digits.empty());
  EXPECT_TRUE(negZero.Negative);
  EXPECT_EQ(FloatToDecimal(kNaN, 18).Special, TFloatSpecial::NaN);
  const TFloatRec negInf = FloatToDecimal(-kInf, 18);
  EXPECT_EQ(negInf.Special, TFloatSpecial::Infinity);
  EXPECT_TRUE(negInf.Negative);
}

// Expected FloatToStr text for one value at single (7), double (15) and extended (18) significant
// digits.
struct GeneralCase {
  long double value;
  const char* text7;
  const char* text15;
  const char* text18;
};

TEST(FloatToStr, GeneralFormatAtSingleDoubleAndExtendedPrecision) {
  // General format writes fixed notation while the decimal exponent is between -3 and the
  // precision, and E notation otherwise. 0.0001 (exponent -3) stays fixed but 1e-5 (exponent -4)
  // does not. At 15 digits, 1e14 (exponent 15) fits while 1e15 (exponent 16) switches. 9999999.5
  // at 7 digits rounds up to 10000000, exponent 8, hence '1E7'. Negative zero prints without a
  // sign.
  const GeneralCase cases[] = {
      {0.0L, "0", "0", "0"},
      {-0.0L, "0", "0", "0"},
      {-1.5L, "-1.5", "-1.5", "-1.5"},
      {1e-5L, "1E-5", "1E-5", "1E-5"},
      {0.0001L, "0.0001", "0.0001", "0.0001"},
      {0.1, "0.1", "0.1", "0.100000000000000006"},
      {0.1L, "0.1", "0.1", "0.1"},
      {0.1f, "0.1", "0.100000001490116", "0.100000001490116119"},
      {1.0 / 3.0, "0.3333333", "0.333333333333333", "0.333333333333333315"},
      {2.0 / 3.0, "0.6666667", "0.666666666666667", "0.66666666666666663"},
      {123456789012345678.0L, "1.234568E17", "1.23456789012346E17", "123456789012345678"},
      {1e14, "1E14", "100000000000000", "100000000000000"},
      {1e15, "1E15", "1E15", "1000000000000000"},
      {1234567.0L, "1234567", "1234567", "1234567"},
      {12345678.0L, "1.234568E7", "12345678", "12345678"},
      {9999999.5L, "1E7", "9999999.5", "9999999.5"},
      {-0.000123456789L, "-0.0001234568", "-0.000123456789", "-0.000123456789"},
      {1e100L, "1E100", "1E100", "1E100"},
      {1.7976931348623157e308, "1.797693E308", "1.79769313486232E308", "1.79769313486231571E308"},
      {5e-324, "4.940656E-324", "4.94065645841247E-324", "4.94065645841246544E-324"},
      {kNaN, "NAN", "NAN", "NAN"},
      {kInf, "INF", "INF", "INF"},
      {-kInf, "-INF", "-INF", "-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text15);
    EXPECT_EQ(FloatToStr(c.value, kSinglePrecision), c.text7);
    EXPECT_EQ(FloatToStr(c.value, kDoublePrecision), c.text15);
    EXPECT_EQ(FloatToStr(c.value, kExtendedPrecision), c.text18);
    // Without a precision argument, FloatToStr is expected to give the 15-digit text.
    EXPECT_EQ(FloatToStr(c.value), c.text15);
  }
  // 0.5 and 2.5 are exact ties; formatting rounds them away from zero.
  EXPECT_EQ(FloatToStr(2.5L, 1), "3");
  EXPECT_EQ(FloatToStr(-0.125L, 2), "-0.13");
  // The last argument is the minimum exponent width: '1E20' already has two digits, while 1e-7 is
  // padded to '1E-007'.
  EXPECT_EQ(FloatToStrF(1e20L, ffGeneral, 15, 2), "1E20");
  EXPECT_EQ(FloatToStrF(1e-7L, ffGeneral, 15, 3), "1E-007");
  EXPECT_EQ(FloatToStrF(1.5L, ffGeneral, 40, 0), "1.5");  // precision capped at 18
}

struct FormatCase {
  long double value;
  TFloatFormat format;
  int precision;
  int digits;
  const char* text;
};

TEST(FloatToStrF, ExponentFixedNumberAndCurrency) {
  // ffExponent: precision counts mantissa digits, trailing zeros kept, and digits is the minimum
  // exponent width with the sign always shown; 1234.5 to four digits gives 1.235, away from the
  // even 1234. ffFixed: digits counts places after the point, zero-filled past the precision, so
  // 41352.578630590281 at 16 significant digits, 41352.57863059028, is padded to 18 places. More
  // integer digits than the precision fall back to exponent form, and a result rounding to zero
  // drops its minus sign.
  const FormatCase cases[] = {
      {1234.5L, ffExponent, 4, 2, "1.235E+03"},
      {1234.5L, ffExponent, 7, 0, "1.234500E+3"},
      {0.0L, ffExponent, 3, 2, "0.00E+00"},
      {-0.00012345L, ffExponent, 3, 4, "-1.23E-0004"},
      {5.0L, ffExponent, 1, 2, "5E+00"},
      {41352.578630590281, ffFixed, 16, 18, "41352.578630590280000000"},
      {1234567.891, ffFixed, 15, 2, "1234567.89"},
      {0.5L, ffFixed, 15, 0, "1"},
      {2.5L, ffFixed, 15, 0, "3"},
      {0.125L, ffFixed, 15, 2, "0.13"},
      {0.15, ffFixed, 15, 1, "0.1"},
      {-0.001L, ffFixed, 15, 2, "0.00"},
      {0.0123L, ffFixed, 15, 3, "0.012"},
      {12345.0L, ffFixed, 3, 2, "1.23E+04"},
      {-7.0L, ffFixed, 15, 0, "-7"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
      {999.996, ffNumber, 15, 2, "1,000.00"},
      {123.0L, ffNumber, 15, 0, "123"},
      {123456.0L, ffNumber, 15, 0, "123,456"},
      {-1234.0L, ffNumber, 15, 1, "-1,234.0"},
      {1234567.891, ffCurrency, 15, 2, "$1,234,567.89"},
      {-1234.5L, ffCurrency, 15, 2, "($1,234.50)"},
      {0.0L, ffCurrency, 15, 2, "$0.00"},
      {kNaN, ffFixed, 15, 2, "NAN"},
      {-kInf, ffCurrency, 15, 2, "-INF"},
  };
  // 999.996 to two places carries into a new thousands group. The default currency settings put
  // '$' in front and wrap negatives in parentheses.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text);
  }
}

TEST(FloatToStrF, FollowsTheFormatSettings) {
  TFormatSettings german;
  german.DecimalSeparator = ',';
  german.ThousandSeparator = '.';
  german.CurrencyString = "EUR";
  // CurrencyFormat 3 places the amount, a space, then the currency string, and NegCurrFormat 8
  // adds a leading minus to that same layout.
  german.CurrencyFormat = 3;
  german.NegCurrFormat = 8;
  EXPECT_EQ(FloatToStrF(1234.5L, ffNumber, 15, 2, german), "1.234,50");
  EXPECT_EQ(FloatToStrF(1234.5L, ffCurrency, 15, 2, german), "1.234,50 EUR");
  EXPECT_EQ(FloatToStrF(-1234.5L, ffCurrency, 15, 2, german), "-1.234,50 EUR");
  EXPECT_EQ(FloatToStr(0.25L, 15, german), "0,25");
  // The decimal separator appears only when the mantissa has a fraction, as the comma in '1,5E-5'
  // shows.
  EXPECT_EQ(FloatToStrF(1e-5L, ffGeneral, 15, 0, german), "1E-5");
  EXPECT_EQ(FloatToStrF(1.5e-5L, ffGeneral, 15, 0, german), "1,5E-5");

  // Each NegCurrFormat code from 0 to 15, applied to the default '$', fixes where the minus sign
  // or parentheses and the optional space go.
  const struct {
    int format;
    const char* text;
  } negative[] = {{0, "($1.00)"}, {1, "-$1.00"}, {2, "$-1.00"}, {3, "$1.00-"}, {4, "(1.00$)"},
                  {5, "-1.00$"},  {6, "1.00-$"}, {7, "1.00$-"}, {8, "-1.00 $"}, {9, "-$ 1.00"},
                  {10, "1.00 $-"}, {11, "$ 1.00-"}, {12, "$ -1.00"}, {13, "1.00- $"},
                  {14, "($ 1.00)"}, {15, "(1.00 $)"}};
  // us keeps the default settings; the loop changes only NegCurrFormat.
  TFormatSettings us;
  for (const auto& n : negative) {
    us.NegCurrFormat = static_cast<Byte>(n.format);
    EXPECT_EQ(FloatToStrF(-1.0L, ffCurrency, 15, 2, us), n.text) << n.format;
  }
}

TEST(StrToFloat, AcceptsThePlatformSyntax) {
  // Accepted forms include surrounding spaces, a sign, a bare leading or trailing point and a
  // signed exponent in either case. '1e-5000' underflows to 0 and is still accepted, and '1e400'
  // fits in an extended.
  const struct {
    const char* text;
    long double value;
  } good[] = {{"1.5", 1.5L},   {" -2.5e3 ", -2500.0L}, {"+.5", 0.5L},     {"5.", 5.0L},
              {"1E+02", 100.0L}, {"0", 0.0L},           {"1e-5000", 0.0L}, {"1e400", 1e400L},
              {"0.1", 0.1L}};
  for (const auto& g : good) {
    Extended value = -1;
    EXPECT_TRUE(TryStrToFloat(g.text, value)) << g.text;
    EXPECT_EQ(value, g.value) << g.text;
  }
  // '1e5000' exceeds the extended range. The INF and NAN words, hex, thousand separators, inner
  // spaces and currency signs are all rejected, and the value stays 7.
  for (const char* bad : {"", " ", "abc", "1e", "e5", ".", "1.2.3", "INF", "NAN", "0x10", "1,000",
                          "1e5000", "- 1", "1 2", "$10"}) {
    Extended value = 7;
    EXPECT_FALSE(TryStrToFloat(bad, value)) << bad;
    EXPECT_EQ(value, 7) << bad;
  }
  // The double overload rejects 1e400 as beyond the double range, and its 2.675 equals the double
  // literal exactly.
  double d = 0;
  EXPECT_FALSE(TryStrToFloat("1e400", d));
  EXPECT_TRUE(TryStrToFloat("2.675", d));
  EXPECT_EQ(d, 2.675);
  float f = 0;
  EXPECT_TRUE(TryStrToFloat("0.1", f));
  EXPECT_EQ(f, 0.1f);
  // Direct rounding to double: 2^53 + 1 is a tie that goes to the even 2^53.
  EXPECT_TRUE(TryStrToFloat("9007199254740993", d));
  EXPECT_EQ(d, 9007199254740992.0);

  // With ',' as the decimal separator, a '.' becomes an error instead of an alternative.
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  EXPECT_EQ(StrToFloat("1,25", comma), 1.25L);
  EXPECT_THROW(StrToFloat("1.25", comma), EConvertError);
  EXPECT_EQ(StrToFloatDef("x", 3.5L), 3.5L);
}

TEST(StrToFloat, ErrorMessage) {
  try {
    StrToFloat("abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
  }
}

TEST(StrToFloat, SeventeenDigitsRoundTripDoubles) {
  // Seventeen significant digits identify any double, so each value, including the denormal
  // 1e-310, the largest double and the next double above 1, must parse back bit for bit.
  for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-310, 1.7976931348623157e308, 123456.789e-20, -9.87654321e123,
                   std::nextafter(1.0, 2.0)}) {
    double back = 0;
    const String text = FloatToStr(v, 17);
    ASSERT_TRUE(TryStrToFloat(text, back)) << text;
    EXPECT_EQ(back, v) << text;
  }
  // Eighteen digits do not pin every extended; they parse to the nearest one.
  const long double third = 1.0L / 3.0L;
  EXPECT_EQ(StrToFloat(FloatToStr(third, 18)), 0.333333333333333333L);
}

}  // namespace

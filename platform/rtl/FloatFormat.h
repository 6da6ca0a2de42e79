// Exact decimal conversion of binary floats, and the platform's float
// formats (FloatToStrF / FloatToStr) and float parsing (StrToFloat).
//
// Decimal form (TFloatRec)
//   value = (Negative ? -1 : 1) * 0.D1D2D3... * 10^Exponent
//   Digits holds ASCII digits '0'..'9' without leading or trailing zeros
//   ("15" with Exponent 1 is 1.5; "1" with Exponent -4 is 0.00001).
//   A zero value (and a value rounded away to zero) has empty Digits and
//   Exponent 0. Negative is the sign bit of the input (so -0.0 is Negative).
//   NaN and infinities have Special set and empty Digits.
//
// FloatToDecimal(value, precision, decimals, rounding)
//   Rounds the exact binary value (no intermediate rounding: the 64-bit
//   mantissa of an 80-bit extended is expanded exactly with big integers) to
//   at most `precision` significant digits (precision >= 1, not capped) and,
//   when decimals >= 0, also to at most `decimals` digits after the decimal
//   point. Ties are decided by `rounding` (half-even by default). double and
//   float arguments widen exactly to Extended, so one function serves all.
//   FloatToDecimalExact gives every digit of the exact value, unrounded.
//
// FloatToStrF(value, format, precision, digits [, settings])
//   precision is clamped to 1..18, digits as noted per format. Ties round
//   half away from zero, as the platform's formatting does (2.5 with no
//   decimals gives "3"). The decimal separator, thousand separator and
//   currency settings come from `settings` (default: the global
//   FormatSettings of SysUtils, '.' and ',' and "$").
//   ffGeneral  shortest form with `precision` significant digits, trailing
//              zeros and a bare decimal point removed. Fixed notation when
//              the value has at most `precision` integer digits and is not
//              below 1E-4 after rounding; else scientific "d.dddE-NN" where
//              the exponent has no '+' sign and at least `digits` (0..4)
//              digits: 1E20, 1.5E-5, 1.23456789012346E17.
//   ffExponent "-d.ddd...E+NNNN": `precision` digits in all (zeros kept), the
//              exponent always signed with at least `digits` (0..4) digits.
//   ffFixed    "-ddd.ddd" with exactly `digits` (0..18) decimals; the value
//              is first rounded to `precision` significant digits, so
//              FloatToStrF(41352.578630590281, ffFixed, 16, 18) gives
//              "41352.578630590280000000". More than `precision` integer
//              digits switch to the ffExponent form.
//   ffNumber   as ffFixed with thousand separators: "1,234,567.00".
//   ffCurrency as ffNumber with `digits` decimals, placed by CurrencyFormat
//              and NegCurrFormat with CurrencyString: "$1,234.50",
//              "($1,234.50)".
//   NaN gives "NAN", infinities "INF" and "-INF" in every format. A result
//   that rounds to zero carries no minus sign.
//
// FloatToStr(value) is ffGeneral with 15 digits (the platform's default, and
// right for double); FloatToStr(value, precision) picks another precision:
// kSinglePrecision 7, kDoublePrecision 15, kExtendedPrecision 18.
//
// TryStrToFloat / StrToFloat accept optional blanks around an optional sign,
// digits with at most one decimal separator (at least one digit in all) and
// an optional exponent "E[+|-]digits" (either case). No thousand separators,
// no "INF"/"NAN". The result is the correctly rounded nearest value of the
// target type; a value too large for it fails. StrToFloat raises
// EConvertError "'%s' is not a valid floating point value".
#pragma once

#include "platform/rtl/Types.h"

struct TFormatSettings;  // SysUtils.h

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

enum class TFloatSpecial { None, NaN, Infinity };

enum class TFloatRounding { HalfEven, HalfAwayFromZero };

struct TFloatRec {
  String Digits;
  Integer Exponent = 0;
  bool Negative = false;
  TFloatSpecial Special = TFloatSpecial::None;
  friend bool operator==(const TFloatRec&, const TFloatRec&) = default;
};

inline constexpr int kSinglePrecision = 7;
inline constexpr int kDoublePrecision = 15;
inline constexpr int kExtendedPrecision = 18;
// Passed as `decimals` when only significant digits limit the rounding.
inline constexpr int kNoDecimalLimit = -1;

TFloatRec FloatToDecimalExact(Extended value);
TFloatRec FloatToDecimal(Extended value, int precision, int decimals = kNoDecimalLimit,
                         TFloatRounding rounding = TFloatRounding::HalfEven);
// Rounds an exact decimal form as FloatToDecimal does.
TFloatRec RoundFloatRec(const TFloatRec& exact, int precision, int decimals = kNoDecimalLimit,
                        TFloatRounding rounding = TFloatRounding::HalfEven);

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits);
String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings);
// Formats an exact (unrounded) decimal form; maxPrecision caps `precision`
// (18 for floats, 19 for Currency whose 19 digits are all exact).
String FloatRecToStrF(const TFloatRec& exact, TFloatFormat format, int precision, int digits,
                      const TFormatSettings& settings, int maxPrecision = kExtendedPrecision);

String FloatToStr(Extended value);
String FloatToStr(Extended value, int precision);
String FloatToStr(Extended value, int precision, const TFormatSettings& settings);

bool TryStrToFloat(const String& text, Extended& value);
bool TryStrToFloat(const String& text, Extended& value, const TFormatSettings& settings);
bool TryStrToFloat(const String& text, double& value);
bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings);
bool TryStrToFloat(const String& text, float& value);
bool TryStrToFloat(const String& text, float& value, const TFormatSettings& settings);
Extended StrToFloat(const String& text);
Extended StrToFloat(const String& text, const TFormatSettings& settings);
Extended StrToFloatDef(const String& text, Extended defaultValue);

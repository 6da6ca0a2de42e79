/*
 * Formats a double with a sectioned format string. DBFormatFloat splits the format at unquoted
 * ';'. It takes the negative section for a negative value when that section exists and is
 * non-empty, and parses the chosen section into a TPattern. FormatSection builds the digits from
 * FixedDigits (fixed-point FloatToStrF), trims optional decimals, pads integer zeros, groups
 * thousands and appends any exponent. A value that rounds to zero under the chosen section uses a
 * non-empty third section instead. When no negative section was used, a '-' is put in front.
 */
#include "platform/db/DBFormat.h"

#include <cmath>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace {

// The sections of a format, split at ';' outside quotes.
std::vector<String> Sections(const String& format) {
  // Starts with one empty section, so an empty format or a leading ';' still yields section 0, and
  // "a;;b" gives three sections with an empty middle one. Quote characters stay in the section
  // text; Parse strips them later.
  std::vector<String> result(1);
  char quote = 0;
  for (char c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      result.emplace_back();
      continue;
    }
    result.back() += c;
  }
  return result;
}

// The parsed shape of one section: literal text before and after the number, digit counts and
// switches. "$#,##0.00" gives Prefix "$", Thousands, IntZeros 1, Point, MinDecimals 2 and
// MaxDecimals 2.
struct TPattern {
  String Prefix, Suffix;
  int IntZeros = 0;     // '0's before the point
  int MinDecimals = 0;  // '0's after the point
  int MaxDecimals = 0;  // '0's and '#'s after the point
  bool Thousands = false;
  bool Point = false;
  bool Scientific = false;
  bool ExpSignAlways = false;  // "E+" shows '+' too
  char ExpChar = 'E';
  int ExpDigits = 0;
};

// Reads the section in one pass. Text before the first digit placeholder or point goes to Prefix,
// the rest to Suffix. Once a literal, a quote or an exponent follows the digits (afterDigits), any
// later '0', '#', '.' or ',' is plain text.
TPattern Parse(const String& section) {
  TPattern p;
  bool seenDigit = false;
  bool afterDigits = false;
  char quote = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    String& literal = seenDigit ? p.Suffix : p.Prefix;
    if (quote) {
      if (c == quote) quote = 0;
      else literal += c;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      // Quoted text after the digits ends the number part, so "0 'x' 0" puts " x0" in the suffix.
      if (seenDigit) afterDigits = true;
      continue;
    }
    if (!afterDigits && !p.Scientific && (c == '0' || c == '#')) {
      seenDigit = true;
      if (p.Point) {
        ++p.MaxDecimals;
        // MinDecimals tracks the last '0' after the point, so "0.0#" keeps one decimal at least
        // and "0.#0" keeps two.
        if (c == '0') p.MinDecimals = p.MaxDecimals;
      } else if (c == '0') {
        ++p.IntZeros;
      }
      continue;
    }
    // Only the first '.' is the decimal point; a second one reaches the literal branch below and
    // lands in the suffix.
    if (!afterDigits && !p.Scientific && c == '.' && !p.Point) {
      p.Point = true;
      seenDigit = true;
      continue;
    }
    if (!afterDigits && !p.Scientific && c == ',' ) {
      p.Thousands = true;
      continue;
    }
    // 'E' or 'e' starts an exponent only after a digit placeholder and only when a sign follows;
    // the '0's after the sign set ExpDigits, so "0.0E+00" gives 2. A bare 'E' stays literal.
    if (seenDigit && !afterDigits && !p.Scientific && (c == 'E' || c == 'e') && i + 1 < section.size() &&
        (section[i + 1] == '+' || section[i + 1] == '-')) {
      p.Scientific = true;
      p.ExpChar = c;
      p.ExpSignAlways = section[i + 1] == '+';
      ++i;
      while (i + 1 < section.size() && section[i + 1] == '0') {
        ++p.ExpDigits;
        ++i;
      }
      afterDigits = true;
      continue;
    }
    // Any other character after the digits closes the number part.
    if (seenDigit) afterDigits = true;
    literal += c;
  }
  return p;
}

String GroupThousands(const String& digits) {
  String out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A separator goes before every position whose remaining digit count is a multiple of three:
    // "1234567" becomes "1,234,567" with ',' as the separator.
    if (i > 0 && (n - i) % 3 == 0) out += FormatSettings.ThousandSeparator;
    out += digits[static_cast<std::size_t>(i)];
  }
  return out;
}

// Digits of |value| with exactly `decimals` decimals: integer and fraction parts.
void FixedDigits(double value, int decimals, String& intPart, String& fracPart) {
  // Uses the absolute value, so the sign is left to DBFormatFloat. The split uses the current
  // decimal separator, which FloatToStrF writes.
  String text = FloatToStrF(std::fabs(value), ffFixed, 18, decimals);
  std::size_t dot = text.find(FormatSettings.DecimalSeparator);
  intPart = dot == String::npos ? text : text.substr(0, dot);
  fracPart = dot == String::npos ? String() : text.substr(dot + 1);
}

String FormatSection(const TPattern& p, double value) {
  String intPart, fracPart, exponent;
  if (p.Scientific) {
    int exp = 0;
    double mant = std::fabs(value);
    // Scientific form keeps at least one integer digit.
    int intDigits = std::max(1, p.IntZeros);
    if (mant != 0) {
      // Picks the exponent so the mantissa has intDigits integer digits: 12345 with one '0' gives
      // exp 4 and mantissa 1.2345; with two gives exp 3 and 12.345.
      exp = static_cast<int>(std::floor(std::log10(mant))) - (intDigits - 1);
      mant /= std::pow(10.0, exp);
      // Rounding may carry into another digit.
      String i2, f2;
      FixedDigits(mant, p.MaxDecimals, i2, f2);
      // For example, 9.996 with two decimals rounds to "10.00", which has two integer digits. The
      // exponent is raised and the mantissa becomes 0.9996, which renders as "1.00".
      if (static_cast<int>(i2.size()) > intDigits) {
        ++exp;
        mant /= 10;
      }
    }
    FixedDigits(mant, p.MaxDecimals, intPart, fracPart);
    // The exponent is zero-padded to ExpDigits: exp -3 with "E+00" gives "E-03".
    String e = std::to_string(std::abs(exp));
    while (static_cast<int>(e.size()) < p.ExpDigits) e.insert(0, "0");
    // '+' appears only for "E+" formats; an exponent of 0 with "E+" gives "E+00".
    exponent = String(1, p.ExpChar) + (exp < 0 ? "-" : (p.ExpSignAlways ? "+" : "")) + e;
  } else {
    FixedDigits(value, p.MaxDecimals, intPart, fracPart);
  }
  // Trailing zeros are dropped down to MinDecimals; when the fraction ends up empty, the decimal
  // separator is left out.
  while (static_cast<int>(fracPart.size()) > p.MinDecimals && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  // With no '0' before the point, a zero integer part vanishes: "#.##" formats 0.5 as ".5".
  if (intPart == "0" && p.IntZeros == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < p.IntZeros) intPart.insert(0, "0");
  // Grouping runs after zero padding, so padded zeros are grouped too.
  if (p.Thousands) intPart = GroupThousands(intPart);
  String number = intPart;
  if (!fracPart.empty()) number += FormatSettings.DecimalSeparator + fracPart;
  return p.Prefix + number + exponent + p.Suffix;
}

}  // namespace

String DBFormatFloat(const String& format, double value) {
  if (format.empty()) return FloatToStrF(value, ffGeneral, 15, 0);
  std::vector<String> sections = Sections(format);
  const String* section = &sections[0];
  bool useNegativeSection = false;
  // An empty negative section, as in "#;;Zero", falls back to section 0 with a leading '-'.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = &sections[1];
    useNegativeSection = true;
  }
  TPattern p = Parse(*section);
  // A zero (after rounding) uses the third section when there is one.
  String i, f;
  // The zero test rounds to the chosen section's decimals (15 in scientific form). With
  // "0.00;;Zero", 0.004 gives "0.00", counts as zero and prints "Zero".
  FixedDigits(value, p.Scientific ? 15 : p.MaxDecimals, i, f);
  bool isZero = i.find_first_not_of('0') == String::npos && f.find_first_not_of('0') == String::npos;
  // The zero section is rendered with 0, so it never carries a sign.
  if (isZero && sections.size() > 2 && !sections[2].empty()) return FormatSection(Parse(sections[2]), 0);
  String text = FormatSection(p, value);
  // A negative value that rounds to zero gets no minus, so -0.004 with "0.00" prints "0.00".
  if (value < 0 && !useNegativeSection && !isZero) text.insert(0, "-");
  return text;
}

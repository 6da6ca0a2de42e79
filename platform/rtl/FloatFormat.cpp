/*
 * Converts binary floats to exact decimal digits, renders those digits in the platform's float
 * formats, and parses float text back. FloatToDecimalExact expands the mantissa with small
 * big-integer helpers into a TFloatRec holding every digit. RoundFloatRec cuts that record to a
 * number of significant digits and decimals. FloatRecToStrF then picks fixed or scientific layout,
 * separators and currency patterns from the settings. For parsing, NormalizeFloatText checks the
 * syntax and rewrites the separator as '.', and ParseFloat converts under a fixed C locale, so the
 * process locale cannot change the decimal point.
 */
#include "platform/rtl/FloatFormat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Unsigned big integer, 32-bit limbs, least significant first. Only what
// the exact binary-to-decimal expansion needs.
using Limbs = std::vector<std::uint32_t>;

// Multiplies in place by a 32-bit factor, carrying the high half of each 64-bit product into the
// next limb; a final carry adds one limb.
void MulSmall(Limbs& a, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : a) {
    const std::uint64_t t = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) a.push_back(static_cast<std::uint32_t>(carry));
}

// Multiplies by 2^bits. The partial shift moves the top `rest` bits of each limb into the next,
// then whole zero limbs go in at the low end. The rest != 0 guard avoids shifting a 32-bit value
// by 32, which C++ leaves undefined. Example: bits 40 gives words 1 and rest 8.
void ShiftLeft(Limbs& a, unsigned bits) {
  const unsigned words = bits / 32;
  const unsigned rest = bits % 32;
  if (rest != 0) {
    std::uint32_t carry = 0;
    for (auto& limb : a) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) a.push_back(carry);
  }
  a.insert(a.begin(), words, 0);
}

// Divides the whole number by 10^9 repeatedly, top limb first, and keeps each remainder as a
// nine-digit chunk, least significant first. It then prints the chunks in reverse order. An empty
// input gives an empty string.
String ToDecimalString(Limbs a) {
  constexpr std::uint32_t kChunk = 1000000000;  // nine decimal digits
  std::vector<std::uint32_t> chunks;
  while (!a.empty()) {
    std::uint64_t rem = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
      const std::uint64_t cur = (rem << 32) | a[i];
      a[i] = static_cast<std::uint32_t>(cur / kChunk);
      rem = cur % kChunk;
    }
    while (!a.empty() && a.back() == 0) a.pop_back();
    chunks.push_back(static_cast<std::uint32_t>(rem));
  }
  String out;
  for (std::size_t i = chunks.size(); i-- > 0;) {
    String part = std::to_string(chunks[i]);
    // Every chunk except the most significant, which is printed first, is zero-padded to nine
    // digits; for example, chunk 5 below another chunk prints as "000000005".
    if (i + 1 != chunks.size()) part.insert(0, 9 - part.size(), '0');
    out += part;
  }
  return out;
}

// Restores the TFloatRec rule of no trailing zeros; a record left with no digits becomes the zero
// form with Exponent 0.
void StripTrailingZeros(TFloatRec& rec) {
  while (!rec.Digits.empty() && rec.Digits.back() == '0') rec.Digits.pop_back();
  if (rec.Digits.empty()) rec.Exponent = 0;
}

String SpecialText(const TFloatRec& rec) {
  if (rec.Special == TFloatSpecial::NaN) return "NAN";
  return rec.Negative ? "-INF" : "INF";
}

// Exponent part: 'E', the sign ('+' only when forced), at least minDigits.
String ExponentText(int exponent, int minDigits, bool plusSign) {
  String text = "E";
  if (exponent < 0) {
    text += '-';
  } else if (plusSign) {
    text += '+';
  }
  String number = std::to_string(exponent < 0 ? -exponent : exponent);
  // Example: exponent 5 with minDigits 2 gives "E05", or "E+05" when plusSign is set.
  if (static_cast<int>(number.size()) < minDigits) number.insert(0, minDigits - number.size(), '0');
  return text + number;
}

// "d.ddd" followed by the exponent, from rounded digits.
String Scientific(const TFloatRec& r, int mantissaDigits, bool keepZeros, int minExpDigits,
                  bool plusSign, char decimalSeparator) {
  // A zero record prints as "0" with exponent 0 and no minus sign. The exponent is r.Exponent - 1
  // because the record means 0.D1D2... while this prints D1.D2...; for example, Digits "15" with
  // Exponent 3 (150) prints "1.5E2".
  String digits = r.Digits.empty() ? String("0") : r.Digits;
  if (keepZeros && static_cast<int>(digits.size()) < mantissaDigits)
    digits.append(mantissaDigits - digits.size(), '0');
  String text;
  if (r.Negative && !r.Digits.empty()) text += '-';
  text += digits[0];
  if (digits.size() > 1) {
    text += decimalSeparator;
    text.append(digits, 1, String::npos);
  }
  const int exponent = r.Digits.empty() ? 0 : r.Exponent - 1;
  return text + ExponentText(exponent, minExpDigits, plusSign);
}

// lead is the length of the first group, and a separator goes before each index where a full group
// of three begins. Example: "1234567" has lead 1 and gets separators before indices 1 and 4,
// giving "1,234,567". A NUL separator turns grouping off.
String GroupThousands(const String& integerPart, char separator) {
  if (separator == '\0' || integerPart.size() <= 3) return integerPart;
  String out;
  const std::size_t lead = integerPart.size() % 3;
  for (std::size_t i = 0; i < integerPart.size(); ++i) {
    if (i != 0 && (i + 3 - lead) % 3 == 0) out += separator;
    out += integerPart[i];
  }
  return out;
}

// Places the amount text and the currency string after a pattern of the
// platform's currency formats: 'C' currency string, 'N' the number.
String ApplyCurrencyPattern(const char* pattern, const String& amount, const String& currency) {
  String out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == 'C') {
      out += currency;
    } else if (*p == 'N') {
      out += amount;
    } else {
      out += *p;
    }
  }
  return out;
}

// Indexed by CurrencyFormat (4 entries) and NegCurrFormat (16 entries). The caller reduces the
// settings modulo these sizes, so a larger value wraps around. Example: NegCurrFormat 0 applies
// "(CN)", giving "($1,234.50)".
constexpr const char* kPositiveCurrency[] = {"CN", "NC", "C N", "N C"};
constexpr const char* kNegativeCurrency[] = {"(CN)",  "-CN",   "C-N",   "CN-",  "(NC)", "-NC",
                                             "N-C",   "NC-",   "-N C",  "-C N", "N C-", "C N-",
                                             "C -N",  "N- C",  "(C N)", "(N C)"};

// Created on the first call and kept for the rest of the process; it gives the C conversions '.'
// as their decimal point whatever the global locale is.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Checks the platform's float syntax and rewrites it with '.' as the
// decimal point for the C library's correctly rounding conversion.
bool NormalizeFloatText(const String& text, char decimalSeparator, String& out) {
  // Only spaces are trimmed, not tabs. A second separator, a thousand separator or trailing junk
  // stops the scan and fails the final i == end check. Example: "  -1,5e3 " with separator ','
  // becomes "-1.5e3", while "1.5" with ',' fails.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  std::size_t i = begin;
  out.clear();
  if (i < end && (text[i] == '+' || text[i] == '-')) out += text[i++];
  int digits = 0;
  bool point = false;
  for (; i < end; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      out += c;
      ++digits;
    } else if (c == decimalSeparator && !point) {
      out += '.';
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) out += text[i++];
    int expDigits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) out += text[i];
    if (expDigits == 0) return false;
  }
  return i == end;
}

// The overload is chosen by a typed null pointer, so ParseFloat<T> rounds the text directly to T
// and never goes through a wider type first.
long double CConvert(const char* s, char** endp, long double*) { return strtold_l(s, endp, CLocale()); }
double CConvert(const char* s, char** endp, double*) { return strtod_l(s, endp, CLocale()); }
float CConvert(const char* s, char** endp, float*) { return strtof_l(s, endp, CLocale()); }

template <class T>
bool ParseFloat(const String& text, T& value, char decimalSeparator) {
  String normalized;
  if (!NormalizeFloatText(text, decimalSeparator, normalized)) return false;
  errno = 0;
  char* end = nullptr;
  const T result = CConvert(normalized.c_str(), &end, static_cast<T*>(nullptr));
  // Rejects any text the C conversion did not consume completely.
  if (end != normalized.c_str() + normalized.size()) return false;
  if (std::isinf(result)) return false;  // overflow; underflow keeps 0 or a denormal
  // value is written only on success, so a failed parse leaves the caller's variable unchanged.
  value = result;
  return true;
}

}  // namespace

TFloatRec FloatToDecimalExact(Extended value) {
  TFloatRec rec;
  // Taken from the sign bit, so -0.0 keeps Negative while its Digits stay empty.
  rec.Negative = std::signbit(value);
  if (std::isnan(value)) {
    rec.Special = TFloatSpecial::NaN;
    return rec;
  }
  if (std::isinf(value)) {
    rec.Special = TFloatSpecial::Infinity;
    return rec;
  }
  if (value == 0) return rec;
  int binaryExponent = 0;
  const long double fraction = std::frexp(std::fabs(value), &binaryExponent);
  // The 64-bit mantissa is exact: fraction is in [0.5, 1) with 64 bits.
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  // The subtraction keeps value == mantissa * 2^binaryExponent after the fraction is scaled up by
  // 2^64.
  binaryExponent -= 64;
  // Dropping trailing zero bits keeps the power of five small; the loop ends because the value is
  // nonzero. Example: 0.5 gives mantissa 2^63 with exponent -64, which becomes mantissa 1 with
  // exponent -1.
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  Limbs n{static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32)};
  if (n.back() == 0) n.pop_back();
  // An integer value: its digit count equals the decimal exponent. Example: 1024 = 1*2^10 gives
  // Digits "1024" and Exponent 4.
  if (binaryExponent >= 0) {
    ShiftLeft(n, static_cast<unsigned>(binaryExponent));
    rec.Digits = ToDecimalString(std::move(n));
    rec.Exponent = static_cast<Integer>(rec.Digits.size());
  } else {
    // m / 2^k == m * 5^k / 10^k
    int k = -binaryExponent;
    // 5^13 is the largest power of five that fits in 32 bits, so the remaining factor `rest` (at
    // most 5^12) also fits. Example: 0.5 has k 1, so n becomes 5.
    for (; k >= 13; k -= 13) MulSmall(n, 1220703125u);  // 5^13
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    MulSmall(n, rest);
    rec.Digits = ToDecimalString(std::move(n));
    // The product is then divided by 10^k. Example: for 0.5, Digits "5" and Exponent 1 + (-1) = 0.
    rec.Exponent = static_cast<Integer>(rec.Digits.size()) + binaryExponent;
  }
  // Needed for integers such as 10 = 5*2^1, whose expansion "10" ends in a zero.
  StripTrailingZeros(rec);
  return rec;
}

TFloatRec RoundFloatRec(const TFloatRec& exact, int precision, int decimals, TFloatRounding rounding) {
  if (exact.Special != TFloatSpecial::None || exact.Digits.empty()) return exact;
  long long keep = std::max(precision, 1);
  // keep is the number of digits to keep. Example: 1.5 (Digits "15", Exponent 1) with decimals 0
  // keeps 1 digit.
  if (decimals >= 0) keep = std::min<long long>(keep, static_cast<long long>(exact.Exponent) + decimals);
  const long long size = static_cast<long long>(exact.Digits.size());
  if (keep >= size) return exact;
  TFloatRec r = exact;
  // Example: 0.0004 with decimals 2 gives keep -1, so the value clears to zero.
  if (keep < 0) {  // below half a unit of the last kept place
    r.Digits.clear();
    r.Exponent = 0;
    return r;
  }
  const char next = exact.Digits[keep];
  bool up = next > '5';
  if (next == '5') {
    const bool moreAfter = size > keep + 1;  // digits carry no trailing zeros
    if (moreAfter || rounding == TFloatRounding::HalfAwayFromZero) {
      up = true;
    } else {
      // With keep 0 the kept digit is an implied even 0, so an exact half rounds to zero. Example:
      // "25" (2.5) keeps "2", while "15" (1.5) rounds up to "2".
      up = keep > 0 && ((exact.Digits[keep - 1] - '0') % 2 == 1);
    }
  }
  r.Digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long long i = keep - 1;
    // The carry turns 9s into 0s. Example: record 0.006 with decimals 2 has keep 0, rounds up, and
    // becomes "1" with Exponent -1, which is 0.01.
    for (; i >= 0 && r.Digits[i] == '9'; --i) r.Digits[i] = '0';
    if (i >= 0) {
      ++r.Digits[i];
    } else {
      r.Digits.insert(r.Digits.begin(), '1');
      ++r.Exponent;
    }
  }
  StripTrailingZeros(r);
  return r;
}

TFloatRec FloatToDecimal(Extended value, int precision, int decimals, TFloatRounding rounding) {
  return RoundFloatRec(FloatToDecimalExact(value), precision, decimals, rounding);
}

String FloatRecToStrF(const TFloatRec& exact, TFloatFormat format, int precision, int digits,
                      const TFormatSettings& settings, int maxPrecision) {
  if (exact.Special != TFloatSpecial::None) return SpecialText(exact);
  constexpr auto kAway = TFloatRounding::HalfAwayFromZero;
  // The default maxPrecision of 18 caps floats; each format clamps digits to its own range below.
  precision = std::clamp(precision, 1, maxPrecision);
  const char dot = settings.DecimalSeparator;

  if (format == ffGeneral) {
    const TFloatRec r = RoundFloatRec(exact, precision, kNoDecimalLimit, kAway);
    // Zero and -0.0 both print "0" with no sign.
    if (r.Digits.empty()) return "0";
    // Scientific when the value has more than `precision` integer digits or is under 1E-4.
    // Example: 1E20 (Exponent 21) prints "1E20"; 0.0001 (Exponent -3) prints "0.0001".
    if (r.Exponent > precision || r.Exponent < -3)
      return Scientific(r, precision, false, std::clamp(digits, 0, 4), false, dot);
    String text = r.Negative ? "-" : "";
    const int count = static_cast<int>(r.Digits.size());
    if (r.Exponent <= 0) {
      text += '0';
      text += dot;
      text.append(static_cast<std::size_t>(-r.Exponent), '0');
      text += r.Digits;
    } else if (r.Exponent >= count) {
      text += r.Digits;
      text.append(static_cast<std::size_t>(r.Exponent - count), '0');
    } else {
      text.append(r.Digits, 0, r.Exponent);
      text += dot;
      text.append(r.Digits, r.Exponent, String::npos);
    }
    return text;
  }
  if (format == ffExponent) {
    const TFloatRec r = RoundFloatRec(exact, precision, kNoDecimalLimit, kAway);
    // Example: 1.5 with precision 4 and digits 2 gives "1.500E+00".
    return Scientific(r, precision, true, std::clamp(digits, 0, 4), true, dot);
  }

  // ffFixed, ffNumber, ffCurrency
  digits = std::clamp(digits, 0, 18);
  // Rounds to `precision` significant digits and to `digits` decimals, whichever cuts more.
  const TFloatRec r = RoundFloatRec(exact, precision, digits, kAway);
  // Too many integer digits switch to the ffExponent form, which re-rounds the exact value to
  // significant digits only.
  if (r.Exponent > precision) {
    const TFloatRec e = RoundFloatRec(exact, precision, kNoDecimalLimit, kAway);
    return Scientific(e, precision, true, std::clamp(digits, 0, 4), true, dot);
  }
  String integerPart;
  String fractionPart;
  const int count = static_cast<int>(r.Digits.size());
  if (r.Exponent <= 0) {
    integerPart = "0";
    fractionPart.append(static_cast<std::size_t>(std::min(-r.Exponent, digits)), '0');
    fractionPart += r.Digits;
  } else if (r.Exponent >= count) {
    integerPart = r.Digits;
    integerPart.append(static_cast<std::size_t>(r.Exponent - count), '0');
  } else {
    integerPart.assign(r.Digits, 0, r.Exponent);
    fractionPart.assign(r.Digits, r.Exponent, String::npos);
  }
  // Pads with zeros to exactly `digits` decimals; example: 1.5 with digits 2 gives "1.50".
  // Rounding has already limited the decimals, so nothing is cut off.
  fractionPart.resize(static_cast<std::size_t>(digits), '0');
  // Only ffNumber and ffCurrency get grouped.
  if (format != ffFixed) integerPart = GroupThousands(integerPart, settings.ThousandSeparator);
  String amount = integerPart;
  if (digits > 0) amount += dot + fractionPart;
  // A value that rounded to zero loses its sign; example: -0.001 with digits 2 gives "0.00".
  const bool negative = r.Negative && !r.Digits.empty();
  if (format == ffCurrency) {
    const char* pattern = negative ? kNegativeCurrency[settings.NegCurrFormat % 16]
                                   : kPositiveCurrency[settings.CurrencyFormat % 4];
    return ApplyCurrencyPattern(pattern, amount, settings.CurrencyString);
  }
  return negative ? "-" + amount : amount;
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings) {
  // Passes the exact expansion, so each format rounds only once, from the exact value.
  return FloatRecToStrF(FloatToDecimalExact(value), format, precision, digits, settings);
}

String FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

String FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, kDoublePrecision, 0); }

String FloatToStr(Extended value, int precision) { return FloatToStrF(value, ffGeneral, precision, 0); }

String FloatToStr(Extended value, int precision, const TFormatSettings& settings) {
  return FloatToStrF(value, ffGeneral, precision, 0, settings);
}

bool TryStrToFloat(const String& text, Extended& value, const TFormatSettings& settings) {
  return ParseFloat(text, value, settings.DecimalSeparator);
}
bool TryStrToFloat(const String& text, Extended& value) { return TryStrToFloat(text, value, FormatSettings); }
bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings) {
  return ParseFloat(text, value, settings.DecimalSeparator);
}
bool TryStrToFloat(const String& text, double& value) { return TryStrToFloat(text, value, FormatSettings); }
bool TryStrToFloat(const String& text, float& value, const TFormatSettings& settings) {
  return ParseFloat(text, value, settings.DecimalSeparator);
}
bool TryStrToFloat(const String& text, float& value) { return TryStrToFloat(text, value, FormatSettings); }

Extended StrToFloat(const String& text, const TFormatSettings& settings) {
  Extended value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

Extended StrToFloat(const String& text) { return StrToFloat(text, FormatSettings); }

// Uses the global FormatSettings and returns defaultValue on any failure, including overflow.
Extended StrToFloatDef(const String& text, Extended defaultValue) {
  Extended value = 0;
  return TryStrToFloat(text, value) ? value : defaultValue;
}

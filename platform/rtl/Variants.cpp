/*
 * Implements TVariant conversion and comparison. VarAsType settles same-type, Empty and Null
 * targets itself, then TVarConverter::Convert picks a To* routine by target type; each routine
 * branches on the source type and reports success instead of throwing, and VarAsType turns a
 * failure into EVariantError through CannotConvert. The As* accessors read through VarAsType, with
 * direct reads for integer and float sources. VarCompareValue orders Null, texts and numbers, and
 * CompareNumbers widens numbers to long double.
 */
#include "platform/rtl/Variants.h"

#include <cfloat>
#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Day numbers bounding what ToDate accepts from a number.
constexpr double kMinDate = -693593.0;   // 0001-01-01
constexpr double kMaxDate = 2958466.0;   // the end of 9999-12-31
// 2^63 as a long double: the first value past INT64_MAX, so a rounded value must stay below it.
constexpr long double kTwo63 = 9223372036854775808.0L;

bool IsIntegerType(TVarType t) {
  return t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
         t == varLongWord || t == varInt64;
}

bool IsFloatType(TVarType t) { return t == varSingle || t == varDouble || t == varDate; }

// Checks the target type's width after ToInt64 has produced a value; Int64 and any other code
// pass, e.g. 300 fails for varByte.
bool InRange(TVarType t, Int64 v) {
  switch (t) {
    case varSmallint: return v >= -32768 && v <= 32767;
    case varInteger: return v >= INT32_MIN && v <= INT32_MAX;
    case varShortInt: return v >= -128 && v <= 127;
    case varByte: return v >= 0 && v <= 255;
    case varWord: return v >= 0 && v <= 65535;
    case varLongWord: return v >= 0 && v <= 4294967295LL;
    default: return true;
  }
}

// Round half-even into an Int64; false for NaN or out of range.
bool RoundToInt64(long double x, Int64& out) {
  if (!std::isfinite(x)) return false;
  // In the default mode 2.5 gives 2 and 3.5 gives 4.
  const long double r = std::nearbyint(x);  // the default mode rounds half-even
  // -2^63 is accepted since it fits, while 2^63 itself would overflow the cast.
  if (r < -kTwo63 || r >= kTwo63) return false;
  out = static_cast<Int64>(r);
  return true;
}

// e.g. 1.23456 scales to 12345.6 and rounds to 12346.
bool DoubleToCurrency(long double x, Int64& scaled) { return RoundToInt64(x * 10000.0L, scaled); }

}  // namespace

// The conversions behind VarAsType, each reporting success.
class TVarConverter {
 public:
  // Empty reads as 0 and Boolean True as the stored -1.
  static bool ToInt64(const TVariant& v, Int64& out) {
    const TVarType t = v.FType;
    if (t == varEmpty) {
      out = 0;
    } else if (t == varBoolean || IsIntegerType(t)) {
      out = v.FInt;
    } else if (IsFloatType(t)) {
      return RoundToInt64(v.FFloat, out);
    } else if (t == varCurrency) {
      // The scaled value is divided first, so 25000 (2.5) rounds half-even to 2.
      return RoundToInt64(static_cast<long double>(v.FInt) / 10000.0L, out);
    } else if (t == varString || t == varOleStr) {
      const String text = Text(v);
      // Integer text is tried first so large integers keep every digit; otherwise "12.5" is read
      // as a float and rounds to 12.
      if (TryStrToInt64(text, out)) return true;
      Extended x = 0;
      return TryStrToFloat(text, x) && RoundToInt64(x, out);
    } else {
      return false;
    }
    return true;
  }

  static bool ToDouble(const TVariant& v, double& out) {
    const TVarType t = v.FType;
    if (t == varEmpty) {
      out = 0;
    } else if (t == varBoolean || IsIntegerType(t)) {
      out = static_cast<double>(v.FInt);
    } else if (IsFloatType(t)) {
      out = v.FFloat;
    } else if (t == varCurrency) {
      out = static_cast<double>(static_cast<long double>(v.FInt) / 10000.0L);
    } else if (t == varString || t == varOleStr) {
      return TryStrToFloat(Text(v), out);
    } else {
      return false;
    }
    return true;
  }

  static bool ToCurrency(const TVariant& v, Int64& scaled) {
    const TVarType t = v.FType;
    if (t == varEmpty) {
      scaled = 0;
    } else if (t == varBoolean || IsIntegerType(t)) {
      // The bounds test comes before the multiplication so that cannot overflow Int64.
      if (v.FInt > INT64_MAX / 10000 || v.FInt < INT64_MIN / 10000) return false;
      scaled = v.FInt * 10000;
    } else if (IsFloatType(t)) {
      return DoubleToCurrency(v.FFloat, scaled);
    } else if (t == varCurrency) {
      scaled = v.FInt;
    } else if (t == varString || t == varOleStr) {
      String text = Trim(Text(v));
      Currency c;
      // When the text does not parse, the currency string from FormatSettings is removed and the
      // rest tried again; with "$" as that string, "$ 12.50" becomes "12.50".
      if (!TryStrToCurr(text, c)) {
        const String& symbol = FormatSettings.CurrencyString;
        if (symbol.empty() || text.find(symbol) == String::npos) return false;
        text = Trim(StringReplace(text, symbol, "", {}));
        if (!TryStrToCurr(text, c)) return false;
      }
      scaled = c.Scaled;
    } else {
      return false;
    }
    return true;
  }

  static bool ToDate(const TVariant& v, double& out) {
    // Text goes to the date-time parser with no range check here.
    if (v.FType == varString || v.FType == varOleStr) return TryStrToDateTime(Text(v), out);
    double x = 0;
    // Numbers must lie strictly between kMinDate - 1 and kMaxDate; the negated form also rejects
    // NaN.
    if (!ToDouble(v, x) || !(x > kMinDate - 1 && x < kMaxDate)) return false;
    out = x;
    return true;
  }

  static bool ToBoolean(const TVariant& v, bool& out) {
    const TVarType t = v.FType;
    if (t == varEmpty) {
      out = false;
    } else if (t == varBoolean || IsIntegerType(t) || t == varCurrency) {
      // Currency is tested on its scaled value, which is zero only for zero.
      out = v.FInt != 0;
    } else if (IsFloatType(t)) {
      out = v.FFloat != 0;
    } else if (t == varString || t == varOleStr) {
      return TryStrToBool(Text(v), out);
    } else {
      return false;
    }
    return true;
  }

  static bool ToText(const TVariant& v, String& out) {
    switch (v.FType) {
      case varEmpty: out.clear(); break;
      case varBoolean: out = v.FInt ? "True" : "False"; break;
      case varSingle: out = FloatToStr(v.FFloat, kSinglePrecision); break;
      case varDouble: out = FloatToStr(v.FFloat, kDoublePrecision); break;
      case varCurrency: out = CurrToStr(Currency{v.FInt}); break;
      case varDate: out = DateTimeToStr(v.FFloat); break;
      case varString: out = v.FString; break;
      case varOleStr: out = UTF8Encode(v.FOleStr); break;
      default:
        // Null and unknown type codes have no text and fail.
        if (!IsIntegerType(v.FType)) return false;
        out = IntToStr(v.FInt);
    }
    return true;
  }

  static String Text(const TVariant& v) { return v.FType == varOleStr ? UTF8Encode(v.FOleStr) : v.FString; }

  // out is reset first so only the field of the target type is set; its type is set before
  // converting, and on failure the caller discards it.
  static bool Convert(const TVariant& v, TVarType type, TVariant& out) {
    out = TVariant();
    out.FType = type;
    if (IsIntegerType(type) || type == varBoolean) {
      if (type == varBoolean) {
        bool b = false;
        if (!ToBoolean(v, b)) return false;
        // True is stored as -1, matching the bool constructor.
        out.FInt = b ? -1 : 0;
        return true;
      }
      // ToInt64 writes straight into out.FInt, then the target width is checked.
      return ToInt64(v, out.FInt) && InRange(type, out.FInt);
    }
    switch (type) {
      case varSingle: {
        double x = 0;
        // Only finite values beyond the float range fail; infinities and NaN pass through the
        // cast.
        if (!ToDouble(v, x) || (std::isfinite(x) && std::fabs(x) > FLT_MAX)) return false;
        out.FFloat = static_cast<float>(x);
        return true;
      }
      case varDouble: return ToDouble(v, out.FFloat);
      case varDate: return ToDate(v, out.FFloat);
      case varCurrency: return ToCurrency(v, out.FInt);
      case varString: return ToText(v, out.FString);
      case varOleStr: {
        String text;
        if (!ToText(v, text)) return false;
        out.FOleStr = UTF8Decode(text);
        return true;
      }
      default: return false;
    }
  }
};

namespace {

[[noreturn]] void CannotConvert(TVarType from, TVarType to) {
  throw EVariantError("Could not convert variant of type (" + VarTypeAsText(from) + ") into type (" +
                      VarTypeAsText(to) + ")");
}

bool IsNumberLike(TVarType t) {
  return t == varBoolean || IsIntegerType(t) || IsFloatType(t) || t == varCurrency;
}

template <class T>
TVariantRelationship Relate(const T& a, const T& b) {
  // Falls through to vrNotEqual when no relation holds, as with a NaN.
  if (a == b) return vrEqual;
  if (a < b) return vrLessThan;
  if (b < a) return vrGreaterThan;
  return vrNotEqual;
}

// Numbers by value: exact for integers, Currency and doubles among
// themselves (long double holds every Int64 and double exactly).
TVariantRelationship CompareNumbers(const TVariant& a, const TVariant& b) {
  const TVarType ta = a.VarType();
  const TVarType tb = b.VarType();
  // Two currencies compare on their scaled values.
  if (ta == varCurrency && tb == varCurrency) return Relate(a.AsCurrency().Scaled, b.AsCurrency().Scaled);
  // Otherwise each side becomes a long double: currency divided back to units, floats and dates as
  // their number, and integers, Boolean (-1) and Empty (0) through AsInt64.
  const auto key = [](const TVariant& v) -> long double {
    if (v.VarType() == varCurrency) return static_cast<long double>(v.AsCurrency().Scaled) / 10000.0L;
    if (IsFloatType(v.VarType())) return v.AsDouble();
    return static_cast<long double>(v.AsInt64());
  };
  return Relate(key(a), key(b));
}

}  // namespace

TVariant TVariant::Null() {
  TVariant v;
  v.FType = varNull;
  return v;
}

TVariant TVariant::FromDate(TDateTime value) {
  TVariant v;
  v.FType = varDate;
  v.FFloat = value;
  return v;
}

TVariant TVariant::FromCurrency(double value) {
  Int64 scaled = 0;
  // A value out of range is reported as a Double to Currency failure.
  if (!DoubleToCurrency(value, scaled)) CannotConvert(varDouble, varCurrency);
  return TVariant(Currency{scaled});
}

TVariant VarAsType(const TVariant& value, TVarType type) {
  // Same type returns a copy, so Null to Null succeeds; Empty and Null targets succeed from any
  // source.
  if (type == value.FType) return value;
  if (type == varEmpty) return TVariant();
  if (type == varNull) return TVariant::Null();
  TVariant out;
  // A Null source converts to nothing else.
  if (value.FType == varNull || !TVarConverter::Convert(value, type, out)) CannotConvert(value.FType, type);
  return out;
}

bool TVariant::AsBoolean() const { return VarAsType(*this, varBoolean).FInt != 0; }
// Convert already checked the Integer range, so the cast keeps the value.
Integer TVariant::AsInteger() const { return static_cast<Integer>(VarAsType(*this, varInteger).FInt); }
Int64 TVariant::AsInt64() const {
  // LongWord and the smaller types are all exact in an Int64.
  if (IsIntegerType(FType) || FType == varBoolean) return FInt;
  return VarAsType(*this, varInt64).FInt;
}
double TVariant::AsDouble() const {
  if (IsFloatType(FType)) return FFloat;  // a Date reads as its number
  return VarAsType(*this, varDouble).FFloat;
}
Currency TVariant::AsCurrency() const { return Currency{VarAsType(*this, varCurrency).FInt}; }
TDateTime TVariant::AsDate() const { return VarAsType(*this, varDate).FFloat; }
// Null raises EVariantError here, while Empty gives "".
String TVariant::AsString() const { return VarAsType(*this, varString).FString; }
WideString TVariant::AsWideString() const { return VarAsType(*this, varOleStr).FOleStr; }

TVarType VarType(const TVariant& value) { return value.VarType(); }
bool VarIsEmpty(const TVariant& value) { return value.IsEmpty(); }
bool VarIsNull(const TVariant& value) { return value.IsNull(); }
bool VarIsClear(const TVariant& value) { return value.IsEmpty() || value.IsNull(); }
bool VarIsOrdinal(const TVariant& value) {
  return IsIntegerType(value.VarType()) || value.VarType() == varBoolean;
}
bool VarIsFloat(const TVariant& value) {
  const TVarType t = value.VarType();
  return t == varSingle || t == varDouble || t == varCurrency;
}
bool VarIsNumeric(const TVariant& value) { return VarIsOrdinal(value) || VarIsFloat(value); }
bool VarIsStr(const TVariant& value) { return value.VarType() == varString || value.VarType() == varOleStr; }

TVariant Null() { return TVariant::Null(); }
TVariant Unassigned() { return TVariant(); }
TVariant VarFromDateTime(TDateTime value) { return TVariant::FromDate(value); }
TDateTime VarToDateTime(const TVariant& value) { return value.AsDate(); }

// The clear test comes first because AsString would raise EVariantError for Null.
String VarToStr(const TVariant& value) { return VarIsClear(value) ? String() : value.AsString(); }

String VarToStrDef(const TVariant& value, const String& defaultValue) {
  return VarIsClear(value) ? defaultValue : value.AsString();
}

String VarTypeAsText(TVarType type) {
  switch (type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
    default: return "Unknown";
  }
}

TVariantRelationship VarCompareValue(const TVariant& a, const TVariant& b) {
  const TVarType ta = a.VarType();
  const TVarType tb = b.VarType();
  // Null is tested before anything else, so Null against text or Empty also orders Null first.
  if (ta == varNull || tb == varNull) {
    if (ta == tb) return vrEqual;
    return ta == varNull ? vrLessThan : vrGreaterThan;
  }
  if (ta == varEmpty && tb == varEmpty) return vrEqual;
  // Empty counts as text only against a text, where VarToStr gives it "".
  const bool sa = VarIsStr(a) || ta == varEmpty;
  const bool sb = VarIsStr(b) || tb == varEmpty;
  // CompareStr's sign is related to 0, e.g. "a" against "b" gives vrLessThan.
  if ((VarIsStr(a) && sb) || (VarIsStr(b) && sa)) return Relate(CompareStr(VarToStr(a), VarToStr(b)), 0);
  if (VarIsStr(a) || VarIsStr(b)) {
    // A text against a number: as numbers when the text is one.
    const TVariant& text = VarIsStr(a) ? a : b;
    double x = 0;
    // Text that is not a number compares as text with the other side's text, so "abc" against 9
    // compares "abc" with "9".
    if (!TVarConverter::ToDouble(text, x))
      return Relate(CompareStr(VarToStr(a), VarToStr(b)), 0);
    // The parsed text joins as a Double, e.g. "10" against 9 gives vrGreaterThan.
    return VarIsStr(a) ? CompareNumbers(TVariant(x), b) : CompareNumbers(a, TVariant(x));
  }
  // Empty against a number falls here and compares as 0.
  if (IsNumberLike(ta) || IsNumberLike(tb)) return CompareNumbers(a, b);
  return vrNotEqual;
}

bool operator==(const TVariant& a, const TVariant& b) { return VarCompareValue(a, b) == vrEqual; }

std::partial_ordering operator<=>(const TVariant& a, const TVariant& b) {
  // vrNotEqual, as for NaN, becomes unordered, so every ordering test is false.
  switch (VarCompareValue(a, b)) {
    case vrEqual: return std::partial_ordering::equivalent;
    case vrLessThan: return std::partial_ordering::less;
    case vrGreaterThan: return std::partial_ordering::greater;
    default: return std::partial_ordering::unordered;
  }
}

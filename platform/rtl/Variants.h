// TVariant: the platform's tagged value for Variant properties and the
// component stream's variant values. Type codes are the platform's.
//
// Conversions (VarAsType and the As* accessors) follow the platform:
//   - Empty converts to the zero value of any type (0, "", False); Null
//     converts only to Null or Empty.
//   - Boolean True is -1 as a number; any non-zero number is True.
//   - Floats, dates and currencies become integers rounded half-even; a
//     value outside the target type's range does not convert.
//   - Text converts to numbers by the platform's text conversions (integer
//     text, else float text rounded), to Date by StrToDateTime, to Boolean
//     from "True"/"False" or a number, to Currency also with the currency
//     string around it.
//   - To text: integers in decimal, Single with 7 and Double with 15
//     significant digits, Currency by CurrToStr, Date by DateTimeToStr,
//     Boolean as "True"/"False".
// A failed conversion raises EVariantError "Could not convert variant of
// type (<from>) into type (<to>)" with VarTypeAsText names.
#pragma once

#include <compare>

#include "platform/rtl/Types.h"

using TVarType = Word;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;

class TVariant {
 public:
  TVariant() = default;  // Empty (Unassigned)
  TVariant(bool v) : FType(varBoolean), FInt(v ? -1 : 0) {}
  TVariant(ShortInt v) : FType(varShortInt), FInt(v) {}
  TVariant(Byte v) : FType(varByte), FInt(v) {}
  TVariant(SmallInt v) : FType(varSmallint), FInt(v) {}
  TVariant(Word v) : FType(varWord), FInt(v) {}
  TVariant(Integer v) : FType(varInteger), FInt(v) {}
  TVariant(LongWord v) : FType(varLongWord), FInt(v) {}
  TVariant(Int64 v) : FType(varInt64), FInt(v) {}
  TVariant(long long v) : FType(varInt64), FInt(static_cast<Int64>(v)) {}
  TVariant(float v) : FType(varSingle), FFloat(v) {}
  TVariant(double v) : FType(varDouble), FFloat(v) {}
  TVariant(long double v) : FType(varDouble), FFloat(static_cast<double>(v)) {}
  TVariant(Currency v) : FType(varCurrency), FInt(v.Scaled) {}
  TVariant(const char* v) : FType(varString), FString(v ? v : "") {}
  TVariant(String v) : FType(varString), FString(std::move(v)) {}
  TVariant(WideString v) : FType(varOleStr), FOleStr(std::move(v)) {}

  static TVariant Null();
  static TVariant Unassigned() { return TVariant(); }
  static TVariant FromDate(TDateTime value);
  static TVariant FromCurrency(Currency value) { return TVariant(value); }
  // Rounded half-even to four decimals; EVariantError when out of range.
  static TVariant FromCurrency(double value);
  static TVariant FromOleStr(WideString value) { return TVariant(std::move(value)); }

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }

  // The value converted as VarAsType would; EVariantError when it cannot be.
  bool AsBoolean() const;
  Integer AsInteger() const;
  Int64 AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDate() const;
  String AsString() const;
  WideString AsWideString() const;

  // Equality and order as VarCompareValue gives them.
  friend bool operator==(const TVariant& a, const TVariant& b);
  friend std::partial_ordering operator<=>(const TVariant& a, const TVariant& b);

 private:
  friend TVariant VarAsType(const TVariant& value, TVarType type);
  friend class TVarConverter;

  TVarType FType = varEmpty;
  Int64 FInt = 0;       // integer types, Boolean (-1/0), Currency (scaled)
  double FFloat = 0;    // Single, Double, Date
  String FString;       // varString (UTF-8)
  WideString FOleStr;   // varOleStr (UTF-16)
};

TVarType VarType(const TVariant& value);
bool VarIsEmpty(const TVariant& value);
bool VarIsNull(const TVariant& value);
// Empty or Null.
bool VarIsClear(const TVariant& value);
bool VarIsOrdinal(const TVariant& value);  // integer types and Boolean
bool VarIsFloat(const TVariant& value);    // Single, Double, Currency
bool VarIsNumeric(const TVariant& value);  // ordinal or float
bool VarIsStr(const TVariant& value);      // String or OleStr

TVariant Null();
TVariant Unassigned();
TVariant VarFromDateTime(TDateTime value);
TDateTime VarToDateTime(const TVariant& value);

// The text of a value; Empty and Null give "".
String VarToStr(const TVariant& value);
// defaultValue for Empty and Null.
String VarToStrDef(const TVariant& value, const String& defaultValue);

TVariant VarAsType(const TVariant& value, TVarType type);

// "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency",
// "Date", "OleStr", "Boolean", "ShortInt", "Byte", "Word", "LongWord",
// "Int64", "String"; "Unknown" for any other code.
String VarTypeAsText(TVarType type);

// Comparison of two variants:
//   - Null equals only Null and orders before every other value.
//   - Two texts compare by code point, case-sensitively.
//   - A text and a number compare as numbers when the text converts to
//     one, else as texts.
//   - Empty compares as the zero value of the other side's kind.
//   - Numbers compare by value (Boolean True is -1); NaN is unordered.
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };
TVariantRelationship VarCompareValue(const TVariant& a, const TVariant& b);

/*
 * Implements the concrete field classes of a dataset layer; each converts one stored variant
 * value, read by GetData and written by SetData, to and from text, integers, floats, currency,
 * booleans and dates. Typed setters check the class's limits and then write through SetData. Most
 * text setters treat empty input as a clear and hand parsed values on to a typed setter, while
 * GetText chooses between a display and an edit format. A clear variant reads as empty text, Null,
 * zero or false, depending on the accessor. The closing functions map field types to default
 * classes, list and register the field classes, and test a size by building a temporary instance
 * and calling its CheckTypeSize.
 */
#include "platform/db/FieldTypes.h"

#include <cmath>

#include "platform/db/DBConsts.h"
#include "platform/db/DBErrors.h"
#include "platform/db/DBFormat.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/ClassBuilder.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Number text in a fixed, locale-free form (FMTBCD values are kept so).
TFormatSettings PointSettings() {
  // Only the two separators are set; every other member keeps what default construction of
  // TFormatSettings gives it.
  TFormatSettings s;
  s.DecimalSeparator = '.';
  s.ThousandSeparator = ',';
  return s;
}

const TFormatSettings& Canonical() {
  // Built once, on first use, and kept for the program's life, so TFMTBCDField can pass the
  // reference on every call without building settings again.
  static const TFormatSettings s = PointSettings();
  return s;
}

// Counts UTF-8 code points.
std::size_t CodePoints(const String& s) {
  // A byte counts unless its top two bits are 10, the UTF-8 continuation pattern, so "né" (bytes
  // 'n', 0xC3, 0xA9) counts 2. Plain ASCII gives its byte length, and an empty string gives 0.
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` code points of s.
String LeftCodePoints(const String& s, std::size_t count) {
  std::size_t n = 0;
  // Cuts at the lead byte of code point number count+1. For "néx" with count 2, the lead bytes sit
  // at indexes 0, 1 and 3, so the cut comes at index 3 and gives "né". A count of 0 gives an empty
  // string.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == count) return s.substr(0, i);
      ++n;
    }
  }
  // Reached when s has no more than count code points, so it comes back whole.
  return s;
}

// Banker's rounding, as the platform's Round.
Int64 RoundHalfEven(double v) { return static_cast<Int64>(std::nearbyint(v)); }

}  // namespace

// ---- TStringField -----------------------------------------------------------------

IMPLEMENT_CLASS(TStringField) {
  // Published defaults are Size 20, FixedChar false and Transliterate true; Size 20 matches the
  // FSize the constructor sets.
  b.Prop<&TField::EditMask, &TField::SetEditMask>("EditMask", TypeInfo_String);
  b.Prop<&TStringField::FFixedChar, &TStringField::SetFixedChar>("FixedChar", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(20);
  b.Prop<&TStringField::FTransliterate, &TStringField::SetTransliterate>("Transliterate",
                                                                         TypeInfo_Boolean)
      .Default(true);
}

TStringField::TStringField(TComponent* owner) : TField(owner) {
  FDataType = ftString;
  FSize = 20;
}

void TStringField::SetFixedChar(bool value) {
  // Only ftString and ftFixedChar swap. Any other type, such as a TWideStringField's ftWideString,
  // stays as it is, while the flag is still stored.
  FFixedChar = value;
  if (value && FDataType == ftString) FDataType = ftFixedChar;
  else if (!value && FDataType == ftFixedChar) FDataType = ftString;
}

void TStringField::CheckTypeSize(Integer size) const {
  // Accepts 0 through 8192 inclusive. A size of 0 passes, and SetAsStringValue then stores text
  // uncut, since it truncates only when Size() > 0.
  if (size < 0 || size > 8192) DatabaseError(SInvalidFieldSize);
}

String TStringField::GetAsString() const {
  const TVariant& v = GetData();
  // A clear value reads as empty text, the same as a stored empty string would.
  return VarIsClear(v) ? String() : v.AsString();
}

void TStringField::SetAsStringValue(const String& value) {
  // An empty text is no value, as the providers store it.
  if (value.empty()) {
    Clear();
    return;
  }
  // Truncation counts code points, not bytes: with Size() 3, "héllo" is stored as "hél", which is
  // four bytes. Text at or under the limit is stored as is.
  if (Size() > 0 && CodePoints(value) > std::size_t(Size()))
    SetData(TVariant(LeftCodePoints(value, std::size_t(Size()))));
  else
    SetData(TVariant(value));
}

// The numeric and date accessors are text round trips. Setters format the value and go through
// SetAsStringValue, so the Size truncation applies to them too; getters parse GetAsString.
Integer TStringField::GetAsInteger() const { return StrToInt(GetAsString()); }
void TStringField::SetAsIntegerValue(Integer value) { SetAsStringValue(IntToStr(value)); }
Int64 TStringField::GetAsLargeInt() const { return StrToInt64(GetAsString()); }
double TStringField::GetAsFloat() const { return static_cast<double>(StrToFloat(GetAsString())); }
void TStringField::SetAsFloatValue(double value) { SetAsStringValue(FloatToStr(value)); }

bool TStringField::GetAsBoolean() const {
  String s = GetAsString();
  if (s.empty()) return false;
  // Only the first character decides: "Yes" and "true" give true, "no" gives false, and "1" raises
  // SInvalidBoolValue with the text and the field's display name.
  switch (s[0]) {
    case 'T': case 't': case 'Y': case 'y': return true;
    case 'F': case 'f': case 'N': case 'n': return false;
    default: DatabaseError(Format(SInvalidBoolValue, {s, DisplayName()}));
  }
}

// Writes "T" or "F", which GetAsBoolean reads back through its first-character test.
void TStringField::SetAsBooleanValue(bool value) { SetAsStringValue(value ? "T" : "F"); }
TDateTime TStringField::GetAsDateTime() const { return StrToDateTime(GetAsString()); }
void TStringField::SetAsDateTimeValue(TDateTime value) { SetAsStringValue(DateTimeToStr(value)); }

TVariant TStringField::GetAsVariant() const {
  const TVariant& v = GetData();
  // A clear value becomes Null; otherwise the value comes back as a narrow string variant, which
  // TWideStringField overrides with a wide one.
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsString());
}

// VarToStr turns any variant into text first, so every variant goes through the same rules: empty
// clears, and long text is cut to Size.
void TStringField::SetVarValue(const TVariant& value) { SetAsStringValue(VarToStr(value)); }

IMPLEMENT_CLASS(TWideStringField) {}

TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner) { FDataType = ftWideString; }

TVariant TWideStringField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsWideString());
}

// Size is published with default 38, matching the constructor and the only size CheckTypeSize
// accepts.
IMPLEMENT_CLASS(TGuidField) { b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(38); }

TGuidField::TGuidField(TComponent* owner) : TStringField(owner) {
  FDataType = ftGuid;
  FSize = 38;
}

void TGuidField::CheckTypeSize(Integer size) const {
  // Any size other than 38 is refused, so FieldClassAcceptsSize reports true for TGuidField only
  // with 38.
  if (size != 38) DatabaseError(SInvalidFieldSize);
}

// ---- TNumericField ----------------------------------------------------------------

IMPLEMENT_CLASS(TNumericField) {
  // Numeric fields publish right alignment as the default, matching the SetAlignment call in the
  // constructor.
  b.Prop<&TField::Alignment, &TField::SetAlignment>("Alignment", TypeInfo_TAlignment)
      .Default(taRightJustify);
  b.Prop<&TNumericField::FDisplayFormat, &TNumericField::SetDisplayFormat>("DisplayFormat",
                                                                           TypeInfo_String);
  b.Prop<&TNumericField::FEditFormat, &TNumericField::SetEditFormat>("EditFormat", TypeInfo_String);
}

TNumericField::TNumericField(TComponent* owner) : TField(owner) { SetAlignment(taRightJustify); }

void TNumericField::SetDisplayFormat(const String& value) {
  FDisplayFormat = value;
  // PropertyChanged runs after the new format is stored, so anything it triggers already sees that
  // format.
  PropertyChanged(false);
}

void TNumericField::SetEditFormat(const String& value) {
  FEditFormat = value;
  PropertyChanged(false);
}

String TNumericField::FormatNumber(double value, bool displayText) const {
  // The edit format is used only for edit text, and only when it is set; display text, or editing
  // with no edit format, uses DisplayFormat. Both may be empty, and DBFormatFloat then gets the
  // empty format as is.
  const String& format = (displayText || FEditFormat.empty()) ? FDisplayFormat : FEditFormat;
  return DBFormatFloat(format, value);
}

// ---- TIntegerField and its kin -------------------------------------------------------

IMPLEMENT_CLASS(TIntegerField) {
  // Zero for both limits means no user range; CheckRange then falls back to the type range given
  // to the constructor.
  b.Prop<&TIntegerField::FMaxValue, &TIntegerField::SetMaxValue>("MaxValue", TypeInfo_Integer).Default(0);
  b.Prop<&TIntegerField::FMinValue, &TIntegerField::SetMinValue>("MinValue", TypeInfo_Integer).Default(0);
}

// The one-argument constructor gives the 32-bit signed range; TSmallintField and TWordField narrow
// it through the four-argument form.
TIntegerField::TIntegerField(TComponent* owner) : TIntegerField(owner, ftInteger, INT32_MIN, INT32_MAX) {}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type, Int64 minRange, Int64 maxRange)
    : TNumericField(owner), FMinRange(minRange), FMaxRange(maxRange) {
  FDataType = type;
}

void TIntegerField::CheckRange(Int64 value) const {
  // If either user limit is nonzero, the user pair replaces the type range rather than narrowing
  // it. With MaxValue 10 and MinValue left at 0, -1 is refused. With no limits, a TSmallintField
  // refuses 40000, since 40000 > 32767.
  if (FMinValue != 0 || FMaxValue != 0) {
    if (value < FMinValue || value > FMaxValue) RangeError(double(value), FMinValue, FMaxValue);
  } else if (value < FMinRange || value > FMaxRange) {
    RangeError(double(value), double(FMinRange), double(FMaxRange));
  }
}

String TIntegerField::GetAsString() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? String() : IntToStr(v.AsInt64());
}

void TIntegerField::SetAsStringValue(const String& value) {
  // Text is trimmed first, so " 42 " stores 42 and blank text clears the field.
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  Int64 v;
  // The message quotes the untrimmed input, not the trimmed text that failed to parse.
  if (!TryStrToInt64(text, v)) DatabaseError(Format(SInvalidIntegerValue, {value, DisplayName()}));
  // Parsing as Int64 lets a value past the 32-bit range reach CheckRange and raise a range error
  // rather than a parse error.
  SetAsLargeIntValue(v);
}

Integer TIntegerField::GetAsInteger() const {
  const TVariant& v = GetData();
  // Clear reads as 0, so this getter cannot tell a null from a stored zero; IsNull or the Null
  // from GetAsVariant can.
  return VarIsClear(v) ? 0 : v.AsInteger();
}

void TIntegerField::SetAsIntegerValue(Integer value) { SetAsLargeIntValue(value); }

Int64 TIntegerField::GetAsLargeInt() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? 0 : v.AsInt64();
}

void TIntegerField::SetAsLargeIntValue(Int64 value) {
  // CheckRange runs before the narrowing cast. With the type ranges set by the constructors and
  // the Integer-typed user limits, only values that fit an Integer get past it.
  CheckRange(value);
  SetData(TVariant(static_cast<Integer>(value)));
}

double TIntegerField::GetAsFloat() const { return static_cast<double>(GetAsLargeInt()); }

// Rounds half to even before the range check: 2.5 stores 2 and 3.5 stores 4, while 32767.5 on a
// TSmallintField rounds to 32768 and is refused.
void TIntegerField::SetAsFloatValue(double value) { SetAsLargeIntValue(RoundHalfEven(value)); }

TVariant TIntegerField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsInteger());
}

void TIntegerField::SetVarValue(const TVariant& value) {
  // Strings take the parsing path, so a blank string clears the field; every other variant is
  // converted with AsInt64 and range checked.
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsLargeIntValue(value.AsInt64());
}

String TIntegerField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  // Same format choice as TNumericField::FormatNumber, made through the public accessors.
  const String& format = (displayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  // With no format, the Int64 value prints as plain decimal, without the trip through double that
  // DBFormatFloat takes.
  if (format.empty()) return IntToStr(v.AsInt64());
  return DBFormatFloat(format, static_cast<double>(v.AsInt64()));
}

IMPLEMENT_CLASS(TSmallintField) {}
// Range -32768 to 32767. TWordField below takes 0 to 65535, and TAutoIncField takes the full
// 32-bit signed range.
TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767) {}

IMPLEMENT_CLASS(TWordField) {}
TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535) {}

IMPLEMENT_CLASS(TAutoIncField) {}
TAutoIncField::TAutoIncField(TComponent* owner) : TIntegerField(owner, ftAutoInc, INT32_MIN, INT32_MAX) {}

// ---- TLargeintField ---------------------------------------------------------------

IMPLEMENT_CLASS(TLargeintField) {
  // Published without declared defaults; as in the other numeric fields, both limits at zero means
  // unlimited.
  b.Prop<&TLargeintField::FMaxValue, &TLargeintField::SetMaxValue>("MaxValue", TypeInfo_Int64);
  b.Prop<&TLargeintField::FMinValue, &TLargeintField::SetMinValue>("MinValue", TypeInfo_Int64);
}

TLargeintField::TLargeintField(TComponent* owner) : TNumericField(owner) { FDataType = ftLargeint; }

String TLargeintField::GetAsString() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? String() : IntToStr(v.AsInt64());
}

void TLargeintField::SetAsStringValue(const String& value) {
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  Int64 v;
  if (!TryStrToInt64(text, v)) DatabaseError(Format(SInvalidIntegerValue, {value, DisplayName()}));
  SetAsLargeIntValue(v);
}

// Narrowing cast of the stored Int64; no range check is made on the way out.
Integer TLargeintField::GetAsInteger() const { return static_cast<Integer>(GetAsLargeInt()); }
void TLargeintField::SetAsIntegerValue(Integer value) { SetAsLargeIntValue(value); }

Int64 TLargeintField::GetAsLargeInt() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? 0 : v.AsInt64();
}

void TLargeintField::SetAsLargeIntValue(Int64 value) {
  // There is no type range here: with both limits zero, every Int64 value is stored.
  if ((FMinValue != 0 || FMaxValue != 0) && (value < FMinValue || value > FMaxValue))
    RangeError(double(value), double(FMinValue), double(FMaxValue));
  SetData(TVariant(value));
}

double TLargeintField::GetAsFloat() const { return static_cast<double>(GetAsLargeInt()); }
// Rounds half to even, so 2.5 stores 2, then applies the user limits.
void TLargeintField::SetAsFloatValue(double value) { SetAsLargeIntValue(RoundHalfEven(value)); }

TVariant TLargeintField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsInt64());
}

void TLargeintField::SetVarValue(const TVariant& value) {
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsLargeIntValue(value.AsInt64());
}

String TLargeintField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  const String& format = (displayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  if (format.empty()) return IntToStr(v.AsInt64());
  return DBFormatFloat(format, static_cast<double>(v.AsInt64()));
}

// ---- TFloatField ------------------------------------------------------------------

IMPLEMENT_CLASS(TFloatField) {
  // The platform publishes this one in lower case.
  b.Prop<&TFloatField::FCurrency, &TFloatField::SetCurrency>("currency", TypeInfo_Boolean).Default(false);
  b.Prop<&TFloatField::FMaxValue, &TFloatField::SetMaxValue>("MaxValue", TypeInfo_Double);
  b.Prop<&TFloatField::FMinValue, &TFloatField::SetMinValue>("MinValue", TypeInfo_Double);
  // Precision publishes 15 as its default, the top of the range SetPrecision clamps to.
  b.Prop<&TFloatField::FPrecision, &TFloatField::SetPrecision>("Precision", TypeInfo_Integer).Default(15);
}

TFloatField::TFloatField(TComponent* owner) : TNumericField(owner) { FDataType = ftFloat; }

void TFloatField::SetCurrency(bool value) {
  FCurrency = value;
  PropertyChanged(false);
}

void TFloatField::SetPrecision(Integer value) {
  // Clamps to 2 through 15: 0 becomes 2 and 20 becomes 15, before the value reaches FloatToStrF in
  // GetText.
  if (value < 2) value = 2;
  if (value > 15) value = 15;
  FPrecision = value;
  PropertyChanged(false);
}

String TFloatField::GetAsString() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? String() : FloatToStr(v.AsDouble());
}

void TFloatField::SetAsStringValue(const String& value) {
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  double v;
  // Parsing and range checks are separate steps. A bad text raises SInvalidFloatValue; a good one
  // outside MinValue..MaxValue raises through SetAsFloatValue.
  if (!TryStrToFloat(text, v)) DatabaseError(Format(SInvalidFloatValue, {value, DisplayName()}));
  SetAsFloatValue(v);
}

// Integer reads round half to even: 2.5 gives 2 and -1.5 gives -2.
Integer TFloatField::GetAsInteger() const { return static_cast<Integer>(RoundHalfEven(GetAsFloat())); }
void TFloatField::SetAsIntegerValue(Integer value) { SetAsFloatValue(value); }
Int64 TFloatField::GetAsLargeInt() const { return RoundHalfEven(GetAsFloat()); }

double TFloatField::GetAsFloat() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? 0.0 : v.AsDouble();
}

void TFloatField::SetAsFloatValue(double value) {
  // Limits apply only when at least one is nonzero, so MinValue 0 with MaxValue 100 refuses -0.5.
  if ((FMinValue != 0 || FMaxValue != 0) && (value < FMinValue || value > FMaxValue))
    RangeError(value, FMinValue, FMaxValue);
  SetData(TVariant(value));
}

::Currency TFloatField::GetAsCurrency() const {
  const TVariant& v = GetData();
  // Goes through a currency variant built from the stored double, so the result keeps only the
  // four decimals the scaled currency form holds.
  return VarIsClear(v) ? ::Currency{} : TVariant::FromCurrency(v.AsDouble()).AsCurrency();
}

void TFloatField::SetAsCurrencyValue(::Currency value) {
  // Scaled holds the value times 10000, so Scaled 123450 stores 12.345; the range check then
  // applies as for any double.
  SetAsFloatValue(static_cast<double>(value.Scaled) / 10000.0);
}

TVariant TFloatField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsDouble());
}

void TFloatField::SetVarValue(const TVariant& value) {
  // Strings are trimmed and parsed, so a blank string clears the field; other variants convert
  // with AsDouble.
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsFloatValue(value.AsDouble());
}

String TFloatField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  double f = v.AsDouble();
  const String& format = (displayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  // Order of choice: an explicit format wins, then the currency flag, and otherwise general
  // notation with FPrecision significant digits.
  if (!format.empty()) return DBFormatFloat(format, f);
  // Currency text uses FormatSettings.CurrencyDecimals digits, with ffCurrency for display text
  // and ffFixed for edit text.
  if (FCurrency)
    return FloatToStrF(f, displayText ? ffCurrency : ffFixed, FPrecision, FormatSettings.CurrencyDecimals);
  return FloatToStrF(f, ffGeneral, FPrecision, 0);
}

IMPLEMENT_CLASS(TCurrencyField) {
  // Republishes the inherited currency flag with default true, matching the constructor.
  b.Prop<&TFloatField::Currency, &TFloatField::SetCurrency>("currency", TypeInfo_Boolean).Default(true);
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner) {
  FDataType = ftCurrency;
  FCurrency = true;
}

// ---- TBCDField --------------------------------------------------------------------

IMPLEMENT_CLASS(TBCDField) {
  // BCD fields publish Currency with a capital C, unlike TFloatField's lower-case name.
  b.Prop<&TBCDField::FCurrency, &TBCDField::SetCurrency>("Currency", TypeInfo_Boolean).Default(false);
  b.Prop<&TBCDField::FMaxValue, &TBCDField::SetMaxValue>("MaxValue", TypeInfo_Currency);
  b.Prop<&TBCDField::FMinValue, &TBCDField::SetMinValue>("MinValue", TypeInfo_Currency);
  b.Prop<&TBCDField::FPrecision, &TBCDField::SetPrecision>("Precision", TypeInfo_Integer).Default(0);
  // Size default 4 matches the constructor; CheckTypeSize allows 0 through 32.
  b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(4);
}

TBCDField::TBCDField(TComponent* owner) : TNumericField(owner) {
  FDataType = ftBCD;
  FSize = 4;
}

void TBCDField::SetCurrency(bool value) {
  FCurrency = value;
  PropertyChanged(false);
}

void TBCDField::SetPrecision(Integer value) {
  // Negative precision becomes 0; unlike TFloatField, there is no upper clamp here.
  FPrecision = value < 0 ? 0 : value;
  PropertyChanged(false);
}

void TBCDField::CheckTypeSize(Integer size) const {
  if (size < 0 || size > 32) DatabaseError(SInvalidFieldSize);
}

String TBCDField::GetAsString() const {
  const TVariant& v = GetData();
  // The value is stored as a currency variant, so the text comes from CurrToStr with at most four
  // decimals.
  return VarIsClear(v) ? String() : CurrToStr(v.AsCurrency());
}

void TBCDField::SetAsStringValue(const String& value) {
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  ::Currency c;
  // TryStrToCurr parses straight into the scaled currency form, so decimal text never passes
  // through double.
  if (!TryStrToCurr(text, c)) DatabaseError(Format(SInvalidFloatValue, {value, DisplayName()}));
  SetAsCurrencyValue(c);
}

Integer TBCDField::GetAsInteger() const { return static_cast<Integer>(RoundHalfEven(GetAsFloat())); }
// Scaling in Int64 keeps large Integer inputs from overflowing: 7 gives Scaled 70000, and
// 2147483647 gives a Scaled value far past 32 bits.
void TBCDField::SetAsIntegerValue(Integer value) { SetAsCurrencyValue(::Currency{Int64(value) * 10000}); }

double TBCDField::GetAsFloat() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? 0.0 : v.AsDouble();
}

// A double goes through a currency variant first, which fixes it to four decimals before the range
// check in SetAsCurrencyValue.
void TBCDField::SetAsFloatValue(double value) { SetAsCurrencyValue(TVariant::FromCurrency(value).AsCurrency()); }

::Currency TBCDField::GetAsCurrency() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? ::Currency{} : v.AsCurrency();
}

void TBCDField::SetAsCurrencyValue(::Currency value) {
  // Limits compare the scaled integers exactly; the error gets them divided back by 10000, so
  // Scaled 125000 is reported as 12.5.
  if ((FMinValue.Scaled != 0 || FMaxValue.Scaled != 0) &&
      (value.Scaled < FMinValue.Scaled || value.Scaled > FMaxValue.Scaled))
    RangeError(value.Scaled / 10000.0, FMinValue.Scaled / 10000.0, FMaxValue.Scaled / 10000.0);
  SetData(TVariant(value));
}

TVariant TBCDField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsCurrency());
}

void TBCDField::SetVarValue(const TVariant& value) {
  // Non-string variants convert through AsCurrency and so keep at most four decimals.
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsCurrencyValue(value.AsCurrency());
}

String TBCDField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  const String& format = (displayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  if (!format.empty()) return DBFormatFloat(format, v.AsDouble());
  // With no format and no currency flag, CurrToStr gives the same text as GetAsString.
  if (FCurrency)
    return CurrToStrF(v.AsCurrency(), displayText ? ffCurrency : ffFixed, FormatSettings.CurrencyDecimals);
  return CurrToStr(v.AsCurrency());
}

// ---- TFMTBCDField -----------------------------------------------------------------

IMPLEMENT_CLASS(TFMTBCDField) {
  b.Prop<&TFMTBCDField::FCurrency, &TFMTBCDField::SetCurrency>("Currency", TypeInfo_Boolean).Default(false);
  // MinValue and MaxValue are published as strings, the same form in which this field keeps its
  // value.
  b.Prop<&TFMTBCDField::FMaxValue, &TFMTBCDField::SetMaxValue>("MaxValue", TypeInfo_String);
  b.Prop<&TFMTBCDField::FMinValue, &TFMTBCDField::SetMinValue>("MinValue", TypeInfo_String);
  b.Prop<&TFMTBCDField::FPrecision, &TFMTBCDField::SetPrecision>("Precision", TypeInfo_Integer).Default(15);
  b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(8);
}

TFMTBCDField::TFMTBCDField(TComponent* owner) : TNumericField(owner) {
  FDataType = ftFMTBcd;
  FSize = 8;
}

void TFMTBCDField::SetCurrency(bool value) {
  FCurrency = value;
  PropertyChanged(false);
}

void TFMTBCDField::SetPrecision(Integer value) {
  FPrecision = value < 0 ? 0 : value;
  PropertyChanged(false);
}

void TFMTBCDField::CheckTypeSize(Integer size) const {
  // Accepts sizes 0 through 64.
  if (size < 0 || size > 64) DatabaseError(SInvalidFieldSize);
}

String TFMTBCDField::GetAsString() const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  String s = v.AsString();
  // The setters below store text with '.' as the point, and it is turned into the locale separator
  // here: "12.5" reads as "12,5" when DecimalSeparator is ','.
  if (FormatSettings.DecimalSeparator != '.')
    for (char& c : s)
      if (c == '.') c = FormatSettings.DecimalSeparator;
  return s;
}

void TFMTBCDField::SetAsStringValue(const String& value) {
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  double check;
  // TryStrToFloat only checks the text against the current settings. Its double result is thrown
  // away, so the stored digits are not limited to double precision.
  if (!TryStrToFloat(text, check)) DatabaseError(Format(SInvalidFloatValue, {value, DisplayName()}));
  // Keep the exact digits, with '.' as the point.
  String canonical;
  // Thousand separators are dropped before the decimal separator is mapped: with DecimalSeparator
  // ',', the text "12,5" is stored as "12.5".
  for (char c : text) {
    if (c == FormatSettings.ThousandSeparator) continue;
    canonical += c == FormatSettings.DecimalSeparator ? '.' : c;
  }
  SetData(TVariant(canonical));
}

Integer TFMTBCDField::GetAsInteger() const { return static_cast<Integer>(RoundHalfEven(GetAsFloat())); }
// Stores the decimal digits of the integer directly, without parsing or limits.
void TFMTBCDField::SetAsIntegerValue(Integer value) { SetData(TVariant(IntToStr(value))); }
Int64 TFMTBCDField::GetAsLargeInt() const { return RoundHalfEven(GetAsFloat()); }

double TFMTBCDField::GetAsFloat() const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return 0.0;
  // Parsed with the fixed '.' settings, so reading does not depend on the current locale; the
  // result is limited to double precision.
  return static_cast<double>(StrToFloat(v.AsString(), Canonical()));
}

void TFMTBCDField::SetAsFloatValue(double value) {
  // Formatted with the fixed settings, so the stored text keeps '.' as its point.
  SetData(TVariant(FloatToStr(value, 15, Canonical())));
}

::Currency TFMTBCDField::GetAsCurrency() const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return ::Currency{};
  // Parsed with the fixed settings; digits past the currency form's four decimals do not survive.
  return StrToCurr(v.AsString(), Canonical());
}

void TFMTBCDField::SetAsCurrencyValue(::Currency value) { SetData(TVariant(CurrToStr(value, Canonical()))); }

TVariant TFMTBCDField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsString());
}

void TFMTBCDField::SetVarValue(const TVariant& value) {
  // Order matters. Strings are parsed, currency keeps its exact scaled value, and ordinals go
  // through IntToStr, so a large Int64 keeps every digit instead of being rounded to a double.
  // Only the remaining variants go through SetAsFloatValue.
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else if (value.VarType() == varCurrency) SetAsCurrencyValue(value.AsCurrency());
  else if (VarIsOrdinal(value)) SetData(TVariant(IntToStr(value.AsInt64())));
  else SetAsFloatValue(value.AsDouble());
}

String TFMTBCDField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  const String& format = (displayText || EditFormat().empty()) ? DisplayFormat() : EditFormat();
  // With a format, the value goes through double; without one, the exact stored digits are shown
  // with the locale separator.
  if (!format.empty()) return DBFormatFloat(format, GetAsFloat());
  return GetAsString();
}

// ---- TBooleanField ----------------------------------------------------------------

IMPLEMENT_CLASS(TBooleanField) {
  b.Prop<&TBooleanField::FDisplayValues, &TBooleanField::SetDisplayValues>("DisplayValues",
                                                                           TypeInfo_String);
}

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { FDataType = ftBoolean; }

void TBooleanField::SetDisplayValues(const String& value) {
  FDisplayValues = value;
  // An empty value restores True and False. Otherwise the text is split at the first ';': "Yes;No"
  // gives Yes and No, and "a;b;c" gives a and "b;c".
  if (value.empty()) {
    FTextTrue = "True";
    FTextFalse = "False";
  } else {
    std::size_t p = value.find(';');
    FTextTrue = value.substr(0, p);
    // Without a ';' the false text is empty, which SetAsStringValue can never match, so only the
    // true text parses.
    FTextFalse = p == String::npos ? String() : value.substr(p + 1);
  }
  PropertyChanged(true);
}

String TBooleanField::GetAsString() const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  // Returns whichever texts SetDisplayValues last set.
  return v.AsBoolean() ? FTextTrue : FTextFalse;
}

void TBooleanField::SetAsStringValue(const String& value) {
  if (value.empty()) {
    Clear();
    return;
  }
  // A non-empty, case-insensitive prefix of a configured text matches. With True and False, "f"
  // and "fal" give false and "TR" gives true, while "Falsey" is longer than "False" and fails.
  auto prefixOf = [&](const String& full) {
    return value.size() <= full.size() && AnsiSameText(value, full.substr(0, value.size()));
  };
  // The false text is tried first, so when both texts share a prefix, as with "Yes;Yeah", the
  // short input "Ye" gives false.
  if (prefixOf(FTextFalse)) SetAsBooleanValue(false);
  else if (prefixOf(FTextTrue)) SetAsBooleanValue(true);
  else DatabaseError(Format(SInvalidBoolValue, {value, DisplayName()}));
}

bool TBooleanField::GetAsBoolean() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? false : v.AsBoolean();
}

void TBooleanField::SetAsBooleanValue(bool value) { SetData(TVariant(value)); }

TVariant TBooleanField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsBoolean());
}

void TBooleanField::SetVarValue(const TVariant& value) {
  // Strings parse against the display texts; other variants convert with AsBoolean.
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsBooleanValue(value.AsBoolean());
}

Integer TBooleanField::GetDefaultWidth() const {
  // The wider of the two texts, counted in code points: True and False give 5.
  return static_cast<Integer>(std::max(CodePoints(FTextTrue), CodePoints(FTextFalse)));
}

// ---- TDateTimeField and its kin ------------------------------------------------------

IMPLEMENT_CLASS(TDateTimeField) {
  b.Prop<&TDateTimeField::FDisplayFormat, &TDateTimeField::SetDisplayFormat>("DisplayFormat",
                                                                             TypeInfo_String);
  b.Prop<&TField::EditMask, &TField::SetEditMask>("EditMask", TypeInfo_String);
}

// The one-argument constructor makes a date-and-time field; the subclasses pass ftDate, ftTime or
// ftTimeStamp.
TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner) { FDataType = type; }

void TDateTimeField::SetDisplayFormat(const String& value) {
  FDisplayFormat = value;
  PropertyChanged(false);
}

// Empty here; TDateField and TTimeField return the short date and long time formats from
// FormatSettings.
String TDateTimeField::DefaultFormat() const { return String(); }

// Virtual parse step used by SetAsStringValue; TDateField and TTimeField replace it with date-only
// and time-only parsing.
TDateTime TDateTimeField::ParseText(const String& text) const { return StrToDateTime(text); }

// Uses edit text, so the display format never shapes AsString.
String TDateTimeField::GetAsString() const { return GetText(false); }

void TDateTimeField::SetAsStringValue(const String& value) {
  String text = Trim(value);
  if (text.empty()) {
    Clear();
    return;
  }
  SetAsDateTimeValue(ParseText(text));
}

// TDateTime passes as a plain double both ways, so SetAsFloatValue also goes through the date and
// time trimming.
double TDateTimeField::GetAsFloat() const { return GetAsDateTime(); }
void TDateTimeField::SetAsFloatValue(double value) { SetAsDateTimeValue(value); }

TDateTime TDateTimeField::GetAsDateTime() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? 0.0 : v.AsDate();
}

// For ftDate, trims toward zero: 3.75 becomes 3 and -2.5 becomes -2. For ftTime, keeps only the
// size of the fraction: -2.25 becomes 0.25. ftDateTime and ftTimeStamp values pass unchanged.
void TDateTimeField::SetAsDateTimeValue(TDateTime value) {
  // A date field keeps no time of day and a time field no day.
  if (FDataType == ftDate) value = value < 0 ? std::ceil(value) : std::floor(value);
  else if (FDataType == ftTime) value = std::fabs(value - std::trunc(value));
  SetData(TVariant::FromDate(value));
}

TVariant TDateTimeField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant::FromDate(v.AsDate());
}

void TDateTimeField::SetVarValue(const TVariant& value) {
  if (VarIsStr(value)) SetAsStringValue(value.AsString());
  else SetAsDateTimeValue(value.AsDate());
}

String TDateTimeField::GetText(bool displayText) const {
  const TVariant& v = GetData();
  if (VarIsClear(v)) return String();
  // The display format applies only to display text; edit text, and display text with an empty
  // display format, use DefaultFormat.
  String format = (displayText && !FDisplayFormat.empty()) ? FDisplayFormat : DefaultFormat();
  return FormatDateTime(format, v.AsDate());
}

// 18 for ftDateTime, and 10 for every other type handled here, ftTimeStamp included.
Integer TDateTimeField::GetDefaultWidth() const { return FDataType == ftDateTime ? 18 : 10; }

IMPLEMENT_CLASS(TDateField) {}
TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}
String TDateField::DefaultFormat() const { return FormatSettings.ShortDateFormat; }
TDateTime TDateField::ParseText(const String& text) const { return StrToDate(text); }

IMPLEMENT_CLASS(TTimeField) {}
TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}
String TTimeField::DefaultFormat() const { return FormatSettings.LongTimeFormat; }
TDateTime TTimeField::ParseText(const String& text) const { return StrToTime(text); }

IMPLEMENT_CLASS(TSQLTimeStampField) {}
TSQLTimeStampField::TSQLTimeStampField(TComponent* owner) : TDateTimeField(owner, ftTimeStamp) {}

// ---- Binary fields ----------------------------------------------------------------

IMPLEMENT_CLASS(TBinaryField) { b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(16); }

TBinaryField::TBinaryField(TComponent* owner) : TField(owner) { FSize = 16; }

void TBinaryField::CheckTypeSize(Integer size) const {
  // Sizes must be positive; 0 is refused.
  if (size <= 0) DatabaseError(SInvalidFieldSize);
}

String TBinaryField::GetAsString() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? String() : v.AsString();
}

void TBinaryField::SetAsStringValue(const String& value) {
  // Truncates by bytes, not code points: with FSize 16, a 20-byte value keeps its first 16 bytes.
  // An FSize of 0 or less stores the whole value.
  if (value.empty()) Clear();
  else SetData(TVariant(value.substr(0, FSize > 0 ? std::size_t(FSize) : value.size())));
}

TVariant TBinaryField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsString());
}

void TBinaryField::SetVarValue(const TVariant& value) { SetAsStringValue(VarToStr(value)); }

// Fixed placeholder, whatever the data, even when null.
String TBinaryField::GetText(bool) const { return FDataType == ftVarBytes ? "(VarBytes)" : "(Bytes)"; }

IMPLEMENT_CLASS(TBytesField) {}
TBytesField::TBytesField(TComponent* owner) : TBinaryField(owner) { FDataType = ftBytes; }

IMPLEMENT_CLASS(TVarBytesField) {}
TVarBytesField::TVarBytesField(TComponent* owner) : TBytesField(owner) { FDataType = ftVarBytes; }

// ---- Blob fields ------------------------------------------------------------------

IMPLEMENT_CLASS(TBlobField) {
  // BlobType reads and writes FDataType through SetBlobType; Size defaults to 0.
  b.Prop<&TBlobField::BlobType, &TBlobField::SetBlobType>("BlobType", TypeInfo_TBlobType).Default(ftBlob);
  b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(0);
}

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob) {}
TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner) { FDataType = type; }

void TBlobField::CheckTypeSize(Integer size) const {
  if (size < 0) DatabaseError(SInvalidFieldSize);
}

void TBlobField::SetBlobType(TBlobType value) {
  // Only types whose enumerators lie from ftBlob to ftWideMemo in declaration order pass; any
  // other raises SInvalidFieldSize and leaves the type unchanged.
  if (value < ftBlob || value > ftWideMemo) DatabaseError(SInvalidFieldSize);
  FDataType = value;
}

String TBlobField::GetAsString() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? String() : v.AsString();
}

void TBlobField::SetAsStringValue(const String& value) {
  if (value.empty()) Clear();
  else SetData(TVariant(value));
  // FModified is set after a clear too, so an emptied blob counts as modified.
  FModified = true;
}

TVariant TBlobField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsString());
}

void TBlobField::SetVarValue(const TVariant& value) { SetAsStringValue(VarToStr(value)); }

String TBlobField::GetText(bool) const {
  String desc;
  switch (FDataType) {
    case ftMemo: desc = "Memo"; break;
    case ftWideMemo: desc = "WideMemo"; break;
    case ftFmtMemo: desc = "FmtMemo"; break;
    case ftGraphic: desc = "Graphic"; break;
    default: desc = "Blob"; break;
  }
  desc = "(" + desc + ")";
  // A null blob shows the label as is, and one with data shows it in upper case: "(Memo)" versus
  // "(MEMO)". Types with no case of their own show "Blob".
  return IsNull() ? desc : UpperCase(desc);
}

Integer TBlobField::BlobSize() const {
  const TVariant& v = GetData();
  // Size in bytes of the stored string; a clear value gives 0.
  return VarIsClear(v) ? 0 : static_cast<Integer>(v.AsString().size());
}

void TBlobField::LoadFromFile(const String& fileName) {
  // Reads the whole file into memory at once; the stream closes when it leaves scope.
  TFileStream stream(fileName, fmOpenRead);
  String data(static_cast<std::size_t>(stream.Size()), '\0');
  if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<Int64>(data.size()));
  // An empty file gives an empty string, which clears the field.
  SetAsStringValue(data);
}

void TBlobField::SaveToFile(const String& fileName) const {
  // fmCreate makes the file even when there is nothing to write, so a null blob leaves an empty
  // file.
  TFileStream stream(fileName, fmCreate);
  String data = GetAsString();
  if (!data.empty()) stream.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
}

IMPLEMENT_CLASS(TMemoField) {
  b.Prop<&TBlobField::BlobType, &TBlobField::SetBlobType>("BlobType", TypeInfo_TBlobType).Default(ftMemo);
  b.Prop<&TMemoField::FTransliterate, &TMemoField::SetTransliterate>("Transliterate", TypeInfo_Boolean)
      .Default(true);
}

TMemoField::TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}
// The type-taking form lets TWideMemoField pass ftWideMemo.
TMemoField::TMemoField(TComponent* owner, TFieldType type) : TBlobField(owner, type) {}

IMPLEMENT_CLASS(TWideMemoField) {
  b.Prop<&TBlobField::BlobType, &TBlobField::SetBlobType>("BlobType", TypeInfo_TBlobType)
      .Default(ftWideMemo);
}

TWideMemoField::TWideMemoField(TComponent* owner) : TMemoField(owner, ftWideMemo) {}

TVariant TWideMemoField::GetAsVariant() const {
  const TVariant& v = GetData();
  return VarIsClear(v) ? TVariant::Null() : TVariant(v.AsWideString());
}

IMPLEMENT_CLASS(TGraphicField) {
  b.Prop<&TBlobField::BlobType, &TBlobField::SetBlobType>("BlobType", TypeInfo_TBlobType)
      .Default(ftGraphic);
}

TGraphicField::TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}

// ---- Object fields ----------------------------------------------------------------

IMPLEMENT_CLASS(TObjectField) {
  b.Prop<&TObjectField::FObjectType, &TObjectField::SetObjectType>("ObjectType", TypeInfo_String);
}

TObjectField::TObjectField(TComponent* owner) : TObjectField(owner, ftADT) {}
TObjectField::TObjectField(TComponent* owner, TFieldType type) : TField(owner), FFields(nullptr) {
  FDataType = type;
}

// Works from the last child. Each SetParentField(nullptr) call must take the child out of FFields,
// or the loop never ends.
TObjectField::~TObjectField() {
  // The child fields belong to their owner; they only leave this field.
  while (FFields.Count() > 0) FFields[FFields.Count() - 1]->SetParentField(nullptr);
}

void TObjectField::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Passes on only the children whose owner is root.
  for (TField* f : FFields.List())
    if (f->Owner() == root) proc(f);
}

String TObjectField::GetAsString() const {
  // Joins the children's AsString values: children holding 1 and "a" give "(1, a)", and no
  // children give "()".
  String text = "(";
  for (Integer i = 0; i < const_cast<TObjectField*>(this)->FFields.Count(); ++i) {
    if (i) text += ", ";
    text += FFields[i]->AsString();
  }
  return text + ")";
}

TVariant TObjectField::GetAsVariant() const { return TVariant::Null(); }

// Object fields take no variant value; any assignment raises AccessError.
void TObjectField::SetVarValue(const TVariant&) { AccessError("Variant"); }

IMPLEMENT_CLASS(TADTField) {}
TADTField::TADTField(TComponent* owner) : TObjectField(owner, ftADT) {}

IMPLEMENT_CLASS(TArrayField) { b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(10); }
TArrayField::TArrayField(TComponent* owner) : TObjectField(owner, ftArray) { FSize = 10; }
void TArrayField::CheckTypeSize(Integer size) const {
  if (size <= 0) DatabaseError(SInvalidFieldSize);
}

IMPLEMENT_CLASS(TDataSetField) {
  b.Prop<&TDataSetField::FIncludeObjectField, &TDataSetField::SetIncludeObjectField>("IncludeObjectField",
                                                                                     TypeInfo_Boolean)
      .Default(false);
}
TDataSetField::TDataSetField(TComponent* owner) : TObjectField(owner, ftDataSet) {}

IMPLEMENT_CLASS(TReferenceField) {
  b.Prop<&TReferenceField::FReferenceTableName, &TReferenceField::SetReferenceTableName>(
      "ReferenceTableName", TypeInfo_String);
  b.Prop<&TField::Size, &TField::SetSize>("Size", TypeInfo_Integer).Default(0);
}
TReferenceField::TReferenceField(TComponent* owner) : TObjectField(owner, ftReference) {}
void TReferenceField::CheckTypeSize(Integer size) const {
  if (size < 0) DatabaseError(SInvalidFieldSize);
}

// ---- Other fields -----------------------------------------------------------------

IMPLEMENT_CLASS(TAggregateField) {
  b.Prop<&TAggregateField::FActive, &TAggregateField::SetActive>("Active", TypeInfo_Boolean).Default(false);
  b.Prop<&TAggregateField::FCurrency, &TAggregateField::SetCurrency>("currency", TypeInfo_Boolean)
      .Default(false);
  b.Prop<&TAggregateField::FDisplayName, &TAggregateField::SetAggDisplayName>("DisplayName", TypeInfo_String);
  b.Prop<&TAggregateField::FDisplayFormat, &TAggregateField::SetDisplayFormat>("DisplayFormat",
                                                                               TypeInfo_String);
  b.Prop<&TAggregateField::FExpression, &TAggregateField::SetExpression>("Expression", TypeInfo_String);
  // The published FieldKind and Visible defaults match the constructor's SetFieldKind(fkAggregate)
  // and SetVisible(false).
  b.Prop<&TField::FieldKind, &TField::SetFieldKind>("FieldKind", TypeInfo_TFieldKind).Default(fkAggregate);
  b.Prop<&TAggregateField::FGroupingLevel, &TAggregateField::SetGroupingLevel>("GroupingLevel",
                                                                               TypeInfo_Integer)
      .Default(0);
  b.Prop<&TAggregateField::FIndexName, &TAggregateField::SetIndexName>("IndexName", TypeInfo_String);
  b.Prop<&TField::Visible, &TField::SetVisible>("Visible", TypeInfo_Boolean).Default(false);
}

TAggregateField::TAggregateField(TComponent* owner) : TField(owner) {
  FDataType = ftUnknown;
  SetFieldKind(fkAggregate);
  SetVisible(false);
}

// This class keeps no value of its own: its text is empty and its variant is Null.
String TAggregateField::GetAsString() const { return String(); }
TVariant TAggregateField::GetAsVariant() const { return TVariant::Null(); }

IMPLEMENT_CLASS(TVariantField) {}

TVariantField::TVariantField(TComponent* owner) : TField(owner) { FDataType = ftVariant; }

String TVariantField::GetAsString() const { return VarToStr(GetData()); }
// Values are stored as given: unlike the other text setters, an empty string is kept as a string
// value rather than clearing the field.
void TVariantField::SetAsStringValue(const String& value) { SetData(TVariant(value)); }
// The getters read a clear value as 0, 0.0, false or date 0.
Integer TVariantField::GetAsInteger() const { return VarIsClear(GetData()) ? 0 : GetData().AsInteger(); }
void TVariantField::SetAsIntegerValue(Integer value) { SetData(TVariant(value)); }
double TVariantField::GetAsFloat() const { return VarIsClear(GetData()) ? 0.0 : GetData().AsDouble(); }
void TVariantField::SetAsFloatValue(double value) { SetData(TVariant(value)); }
bool TVariantField::GetAsBoolean() const { return VarIsClear(GetData()) ? false : GetData().AsBoolean(); }
void TVariantField::SetAsBooleanValue(bool value) { SetData(TVariant(value)); }
TDateTime TVariantField::GetAsDateTime() const { return VarIsClear(GetData()) ? 0.0 : GetData().AsDate(); }
void TVariantField::SetAsDateTimeValue(TDateTime value) { SetData(TVariant::FromDate(value)); }
TVariant TVariantField::GetAsVariant() const {
  const TVariant& v = GetData();
  // Returns the stored variant unchanged, except that a clear one becomes Null.
  return VarIsClear(v) ? TVariant::Null() : v;
}
void TVariantField::SetVarValue(const TVariant& value) { SetData(value); }

IMPLEMENT_CLASS(TInterfaceField) {}
TInterfaceField::TInterfaceField(TComponent* owner) : TInterfaceField(owner, ftInterface) {}
TInterfaceField::TInterfaceField(TComponent* owner, TFieldType type) : TField(owner) { FDataType = type; }

IMPLEMENT_CLASS(TIDispatchField) {}
TIDispatchField::TIDispatchField(TComponent* owner) : TInterfaceField(owner, ftIDispatch) {}

// ---- Class tables -----------------------------------------------------------------

TClass DefaultFieldClass(TFieldType type) {
  // Several storage types share one class: ftFixedChar and ftOraInterval map to TStringField, and
  // the OLE, typed binary and Oracle blob types to TBlobField. Types not listed return nullptr.
  switch (type) {
    case ftString:
    case ftFixedChar:
    case ftOraInterval: return TStringField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftBlob:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return TBlobField::StaticClass();
    case ftMemo:
    case ftOraClob: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    case ftWideString:
    case ftFixedWideChar: return TWideStringField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftADT: return TADTField::StaticClass();
    case ftArray: return TArrayField::StaticClass();
    case ftReference: return TReferenceField::StaticClass();
    case ftDataSet: return TDataSetField::StaticClass();
    case ftVariant: return TVariantField::StaticClass();
    case ftInterface: return TInterfaceField::StaticClass();
    case ftIDispatch: return TIDispatchField::StaticClass();
    case ftGuid: return TGuidField::StaticClass();
    case ftTimeStamp:
    case ftOraTimeStamp: return TSQLTimeStampField::StaticClass();
    case ftFMTBcd: return TFMTBCDField::StaticClass();
    case ftWideMemo: return TWideMemoField::StaticClass();
    default: return nullptr;
  }
}

const std::vector<TClass>& FieldClassList() {
  // Built once, on the first call. TField itself is not in the list; RegisterFieldClasses
  // registers it separately.
  static const std::vector<TClass> list = {
      TStringField::StaticClass(),     TIntegerField::StaticClass(),    TSmallintField::StaticClass(),
      TWordField::StaticClass(),       TFloatField::StaticClass(),      TCurrencyField::StaticClass(),
      TBCDField::StaticClass(),        TFMTBCDField::StaticClass(),     TBooleanField::StaticClass(),
      TDateField::StaticClass(),       TVarBytesField::StaticClass(),   TBytesField::StaticClass(),
      TTimeField::StaticClass(),       TDateTimeField::StaticClass(),   TSQLTimeStampField::StaticClass(),
      TBlobField::StaticClass(),       TMemoField::StaticClass(),       TGraphicField::StaticClass(),
      TAutoIncField::StaticClass(),    TLargeintField::StaticClass(),   TADTField::StaticClass(),
      TArrayField::StaticClass(),      TDataSetField::StaticClass(),    TReferenceField::StaticClass(),
      TAggregateField::StaticClass(),  TWideStringField::StaticClass(), TVariantField::StaticClass(),
      TGuidField::StaticClass(),       TInterfaceField::StaticClass(),  TIDispatchField::StaticClass(),
      TWideMemoField::StaticClass(),
  };
  return list;
}

bool FieldClassAcceptsSize(TClass fieldClass, Integer size) {
  // A null class, one without a factory, or one not derived from TField is refused before anything
  // is built.
  if (!fieldClass || !fieldClass->NewComponent || !fieldClass->InheritsFrom(TField::StaticClass()))
    return false;
  // A throwaway instance with no owner is built only to run its CheckTypeSize; the unique_ptr
  // frees it on every path out.
  std::unique_ptr<TComponent> probe(fieldClass->NewComponent(nullptr));
  try {
    static_cast<TField*>(probe.get())->CheckTypeSize(size);
    return true;
  } catch (EDatabaseError&) {
    return false;
  }
}

void RegisterFieldClasses() {
  // TField goes first, then each class from FieldClassList in list order.
  RegisterClass(TField::StaticClass());
  for (TClass c : FieldClassList()) RegisterClass(c);
}

/*
 * Implements the editors for float, string, wide-string and date or time properties; each
 * IMPLEMENT_PROPERTY_EDITOR line pairs with a DECLARE_PROPERTY_EDITOR in the header. Float text
 * uses a number of significant digits chosen from the property's float type. Wide strings are
 * shown in UTF-8 and written only through their wide interface. The date editors share one base
 * that maps a stored 0 to empty text and back, and leaves conversion in each direction to the
 * subclass's ToText and FromText.
 */
#include "inspector/TextEditors.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StdTypes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/Forms.h"

IMPLEMENT_PROPERTY_EDITOR(TFloatProperty)
IMPLEMENT_PROPERTY_EDITOR(TStringProperty)
IMPLEMENT_PROPERTY_EDITOR(TComponentNameProperty)
IMPLEMENT_PROPERTY_EDITOR(TFontNameProperty)
IMPLEMENT_PROPERTY_EDITOR(TCaptionProperty)
IMPLEMENT_PROPERTY_EDITOR(TWideStringProperty)
IMPLEMENT_PROPERTY_EDITOR(TDateProperty)
IMPLEMENT_PROPERTY_EDITOR(TTimeProperty)
IMPLEMENT_PROPERTY_EDITOR(TDateTimeProperty)

void DefaultDrawText(TCanvas* canvas, const TRect& rect, const String& text) {
  // Text starts one pixel inside the rectangle's top-left corner and is clipped to the rectangle.
  canvas->TextRect(rect, rect.Left + 1, rect.Top + 1, text);
}

// ---- Floats ----------------------------------------------------------------------------------

bool TFloatProperty::AllEqual() {
  // Each selected entry's value is fetched by index and compared through EveryEntryEquals.
  return EveryEntryEquals([this](Integer i) { return GetFloatValueAt(i); });
}

String TFloatProperty::GetValue() {
  // Single gives 7 significant digits and double 15; every other float type keeps 18.
  int precision = 18;
  switch (GetPropType()->FloatType) {
    case ftSingle:
      precision = 7;
      break;
    case ftDouble:
      precision = 15;
      break;
    default:
      break;
  }
  return FloatToStrF(GetFloatValue(), ffGeneral, precision, 0);
}

void TFloatProperty::SetValue(const String& value) {
  SetFloatValue(StrToFloat(value));
}

// ---- Strings -----------------------------------------------------------------------------------

bool TStringProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetStrValueAt(i); });
}

Integer TStringProperty::GetEditLimit() {
  // Short strings (tkString) stop at 255 characters, every other string kind at 2047.
  return GetPropType()->Kind == tkString ? 255 : 2047;
}

void TFontNameProperty::GetValues(const TGetStrProc& proc) {
  // Offers each font name the screen reports; the list attribute in the header has it sorted.
  for (const String& name : Screen->Fonts()) proc(name);
}

bool TWideStringProperty::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetWideStrValueAt(i); });
}

String TWideStringProperty::GetValue() {
  return UTF16ToUTF8(GetWideStrValue());
}

WideString TWideStringProperty::GetNameW() {
  return UTF8ToUTF16(GetName());
}

// ---- Dates and times
// -----------------------------------------------------------------------------

bool TDateTimePropertyBase::AllEqual() {
  return EveryEntryEquals([this](Integer i) { return GetFloatValueAt(i); });
}

String TDateTimePropertyBase::GetValue() {
  double v = static_cast<double>(GetFloatValue());
  // Only an exact 0 shows as empty; any other value, however small, is formatted by the subclass.
  return v == 0 ? String() : ToText(v);
}

void TDateTimePropertyBase::SetValue(const String& value) {
  // Empty text stores 0, which GetValue turns back into empty text.
  SetFloatValue(value.empty() ? 0.0 : FromText(value));
}

String TDateProperty::ToText(double value) {
  return DateToStr(value);
}
double TDateProperty::FromText(const String& text) {
  return StrToDate(text);
}
String TTimeProperty::ToText(double value) {
  return TimeToStr(value);
}
double TTimeProperty::FromText(const String& text) {
  return StrToTime(text);
}
String TDateTimeProperty::ToText(double value) {
  return DateTimeToStr(value);
}
double TDateTimeProperty::FromText(const String& text) {
  return StrToDateTime(text);
}

// Dates and times as the platform keeps them: a TDateTime counts days since
// 1899-12-30 00:00, with the time of day as the fraction. Before that day
// the whole part is the (negative) day and the fraction's absolute value is
// still the time forward from midnight: -1.25 is 1899-12-29 06:00.
// Calendar: proleptic Gregorian, years 1 to 9999.
#pragma once

#include "platform/rtl/Types.h"

struct TFormatSettings;  // SysUtils.h

inline constexpr double MSecsPerDay = 86400000.0;
inline constexpr Integer DateDelta = 693594;  // days from 0001-01-01 to 1899-12-30

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);
// 1 = Sunday ... 7 = Saturday.
Word DayOfWeek(TDateTime value);

// Encoding fails (Try* false, else EConvertError "Invalid argument to date
// encode" / "... time encode") for a date outside 1..9999 or a nonexistent
// day, and for hours > 23, minutes or seconds > 59, milliseconds > 999.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value);
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
// Decoding rounds to the nearest millisecond; a value outside the calendar
// (or NaN) decodes to all zeros.
void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);

// Local time of the system clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// The platform's format specifiers (letters in either case):
//   c            ShortDateFormat, then " " and LongTimeFormat unless the time
//                is exactly midnight
//   d dd         day; ddd dddd short/long day name; ddddd ShortDateFormat;
//                dddddd LongDateFormat
//   m mm         month (minutes right after an h/hh); mmm mmmm month names
//   yy yyyy      two- or four-digit year
//   h hh n nn s ss z zzz   hour, minute, second, millisecond
//   t tt         ShortTimeFormat, LongTimeFormat
//   am/pm a/p    12-hour clock for the h before it, the marker in the case
//                written; ampm: 12-hour clock with TimeAMString/TimePMString
//   / :          DateSeparator, TimeSeparator
//   '...' "..."  literal text; any other character is copied
// An empty format is "c".
String FormatDateTime(const String& format, TDateTime value);
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings);
String DateToStr(TDateTime value);  // ddddd
String DateToStr(TDateTime value, const TFormatSettings& settings);
String TimeToStr(TDateTime value);  // tt
String TimeToStr(TDateTime value, const TFormatSettings& settings);
String DateTimeToStr(TDateTime value);  // c
String DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Parsing. Dates: two or three numbers separated by DateSeparator, in the
// day/month/year order of ShortDateFormat; a missing year is the current
// year; a year of one or two digits falls in the 100 years that start
// TwoDigitYearCenturyWindow years before the current one. Times: h:n[:s[.z]]
// with an optional AM/PM marker (TimeAMString/TimePMString or "AM"/"PM",
// any case) before or after; with a marker the hour alone is enough. Date
// and time: a date, then optionally blanks and a time; or a time alone.
// Blanks around the text are ignored. Errors: EConvertError "'<text>' is not
// a valid date" / "... valid time" / "... valid date and time".
bool TryStrToDate(const String& text, TDateTime& value);
bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(const String& text);
TDateTime StrToDate(const String& text, const TFormatSettings& settings);
TDateTime StrToDateDef(const String& text, TDateTime defaultValue);
bool TryStrToTime(const String& text, TDateTime& value);
bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToTime(const String& text);
TDateTime StrToTime(const String& text, const TFormatSettings& settings);
TDateTime StrToTimeDef(const String& text, TDateTime defaultValue);
bool TryStrToDateTime(const String& text, TDateTime& value);
bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDateTime(const String& text);
TDateTime StrToDateTime(const String& text, const TFormatSettings& settings);
TDateTime StrToDateTimeDef(const String& text, TDateTime defaultValue);

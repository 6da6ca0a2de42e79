/*
 * Checks the date and time routines against known serial numbers. In a serial number the whole
 * part counts days from 1899-12-30 and the fraction is the time of day. One shared table of dates
 * feeds both the encode/decode round trip and the string round trip at the end, so every row must
 * be valid for both. The remaining tests cover rejection of bad fields, the weekday and
 * month-length helpers, format specifiers, and parsing of dates, times and combined values under
 * default and custom TFormatSettings, including the exception text each throwing form produces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

// One row of kDates: the calendar fields in the order the encoders take them (year, month, day,
// hour, minute, second, millisecond) and the serial value they must encode to.
struct DateCase {
  Word y, m, d, h, n, s, ms;
  TDateTime value;
};

// Known serial numbers, including the epoch, the ends of the calendar and
// days before the epoch (whole part = day, fraction = time forward).
const DateCase kDates[] = {
    {1899, 12, 30, 0, 0, 0, 0, 0.0},
    {1899, 12, 30, 12, 0, 0, 0, 0.5},
    {1899, 12, 29, 6, 0, 0, 0, -1.25},
    {1899, 12, 28, 18, 0, 0, 0, -2.75},
    {1900, 1, 1, 0, 0, 0, 0, 2.0},
    {2000, 1, 1, 0, 0, 0, 0, 36526.0},
    {2000, 2, 29, 18, 0, 0, 0, 36585.75},
    {2013, 3, 7, 0, 0, 0, 0, 41340.0},
    {1, 1, 1, 0, 0, 0, 0, -693593.0},
    {9999, 12, 31, 0, 0, 0, 0, 2958465.0},
    {1600, 2, 29, 0, 0, 0, 0, -109512.0},
};

TEST(DateUtils, EncodeDecodeRoundTrips) {
  for (const auto& c : kDates) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, though values such as 0.5, -1.25 and
    // 36585.75 are exact binary fractions anyway. Example: -2.75 is day -2, 1899-12-28, plus 0.75
    // of a day forward, giving 18:00; it is not read as 2.75 days back from midnight.
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms), c.value);
    Word y, m, d, h, n, s, ms;
    // Decoding must return every field, so the negative rows check that a day before the epoch
    // still yields a forward time of day.
    DecodeDateTime(c.value, y, m, d, h, n, s, ms);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(ms, c.ms);
  }
  // Every millisecond value of a day survives encode and decode.
  for (Word ms : {0, 1, 499, 999}) {
    Word h, n, s, z;
    DecodeTime(EncodeTime(23, 59, 59, ms), h, n, s, z);
    // Packs the four fields into one number, so a mismatch in any of them fails a single
    // comparison. 23:59:59.999 packs to 235,959,999, which fits in an int.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 23 * 10000000 + 59 * 100000 + 59 * 1000 + ms);
  }
  // A value a hair before midnight rounds to the next day.
  Word y, m, d;
  // 36526 - 1e-10 lies a tiny fraction of a millisecond before Jan 1, so the decoder is expected
  // to round it up to 2000-01-01 rather than report the last instant of 1999-12-31.
  DecodeDate(EncodeDate(2000, 1, 1) - 1e-10, y, m, d);
  EXPECT_EQ(d, 1);
  // A NaN serial yields no calendar date; the decoder is expected to report year 0.
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y, 0);
}

TEST(DateUtils, InvalidEncodings) {
  TDateTime value = 42;
  // 2013 is not a leap year, 1900 is divisible by 100 but not by 400, and 2000 is divisible by
  // 400, so only the third Feb 29 is accepted.
  EXPECT_FALSE(TryEncodeDate(2013, 2, 29, value));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, value));
  // Years outside 1..9999 are rejected, matching the two calendar ends in kDates.
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, value));
  // Each time field is set one step past its range.
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, value));
  // The throwing forms raise EConvertError with fixed text; if nothing is thrown, control reaches
  // FAIL.
  try {
    EncodeDate(2013, 2, 29);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Invalid argument to date encode");
  }
  try {
    EncodeTime(25, 0, 0, 0);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Invalid argument to time encode");
  }
}

TEST(DateUtils, CalendarHelpers) {
  EXPECT_EQ(DayOfWeek(0), 7);  // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfWeek(1), 1);
  // -1.5 falls on day -1, 1899-12-29, a Friday, which is 6 when Sunday is 1; the fraction does not
  // change the weekday.
  EXPECT_EQ(DayOfWeek(-1.5), 6);
  // 2013-03-07 was a Thursday.
  EXPECT_EQ(DayOfWeek(EncodeDate(2013, 3, 7)), 5);
  EXPECT_EQ(DaysInAMonth(2000, 2), 29);
  // 2100 is divisible by 100 but not by 400, so it is not a leap year.
  EXPECT_EQ(DaysInAMonth(2100, 2), 28);
  EXPECT_EQ(DaysInAMonth(2013, 4), 30);
  // Now is read once, and Date is expected to equal its whole-day part; 2020-01-01 only bounds the
  // clock from below.
  const TDateTime now = Now();
  EXPECT_EQ(Date(), std::trunc(now));
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
}

TEST(FormatDateTime, Specifiers) {
  // t is 2013-03-07 14:05:09.045, which covers one-digit minute and second fields and a
  // millisecond needing zero padding.
  const TDateTime t = EncodeDateTime(2013, 3, 7, 14, 5, 9, 45);
  const TDateTime midnight = EncodeDate(2013, 3, 7);
  // In a format, '/' and ':' stand for the settings' DateSeparator and TimeSeparator, so these
  // settings print them as '-' and '.'.
  TFormatSettings dashes;
  dashes.DateSeparator = '-';
  dashes.TimeSeparator = '.';
  // In the rows below, mmm/mmmm and ddd/dddd give short and long names. am/pm and a/p keep the
  // case written in the format, while ampm uses the settings' strings. Hours 0 and 12 both show as
  // 12 in twelve-hour form. 'c' and an empty format drop the time at midnight. Single- or
  // double-quoted text is copied as is, upper-case specifiers act like lower case, and yyyy pads
  // to four digits.
  const struct {
    const char* format;
    TDateTime value;
    const char* text;
  } cases[] = {
      {"d/m/yy", t, "7/3/13"},
      {"dd.mm.yyyy", t, "07.03.2013"},
      {"ddd, mmm d", t, "Thu, Mar 7"},
      {"dddd mmmm", t, "Thursday March"},
      {"h:m:s", t, "14:5:9"},  // m right after h is the minute
      {"hh:nn:ss.zzz", t, "14:05:09.045"},
      {"z", t, "45"},
      {"h:nn am/pm", t, "2:05 pm"},
      {"h:nn AM/PM", t, "2:05 PM"},
      {"h:nn a/p", t, "2:05 p"},
      {"h:nn ampm", t, "2:05 PM"},
      {"hh:nn AMPM", EncodeTime(0, 30, 0, 0), "12:30 AM"},
      {"h AMPM", EncodeTime(12, 0, 0, 0), "12 PM"},
      {"c", t, "3/7/2013 2:05:09 PM"},
      {"c", midnight, "3/7/2013"},
      {"", t, "3/7/2013 2:05:09 PM"},
      {"ddddd", t, "3/7/2013"},
      {"dddddd", t, "Thursday, March 7, 2013"},
      {"t", t, "2:05 PM"},
      {"tt", t, "2:05:09 PM"},
      {"'Date:' yyyy", t, "Date: 2013"},
      {"\"h\"h", t, "h14"},
      {"YYYY-MM-DD", t, "2013-03-07"},
      {"yyyy", EncodeDate(33, 1, 1), "0033"},
      {"mm/dd/yyyy hh:nn", -1.25, "12/29/1899 06:00"},
  };
  // The format is streamed into the failure message so a failing row can be identified.
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd hh:nn", t, dashes), "2013-03-07 14.05");
  EXPECT_EQ(DateToStr(t), "3/7/2013");
  EXPECT_EQ(TimeToStr(t), "2:05:09 PM");
  // DateTimeToStr writes the time as h:nn:ss with AM/PM, and at midnight, as for serial 0, it
  // leaves the time out.
  EXPECT_EQ(DateTimeToStr(-1.25), "12/29/1899 6:00:00 AM");
  EXPECT_EQ(DateTimeToStr(0), "12/30/1899");
}

TEST(StrToDate, OrdersSeparatorsAndYears) {
  // dmy and ymd change the field order through ShortDateFormat and the separator through
  // DateSeparator; default settings read month/day/year separated by '/'.
  TFormatSettings dmy;
  dmy.ShortDateFormat = "dd.mm.yyyy";
  dmy.DateSeparator = '.';
  TFormatSettings ymd;
  ymd.ShortDateFormat = "yyyy-mm-dd";
  ymd.DateSeparator = '-';
  const TDateTime march7 = EncodeDate(2013, 3, 7);
  EXPECT_EQ(StrToDate("3/7/2013"), march7);
  // Surrounding spaces and leading zeros in the fields are accepted.
  EXPECT_EQ(StrToDate(" 03/07/2013 "), march7);
  EXPECT_EQ(StrToDate("7.3.2013", dmy), march7);
  EXPECT_EQ(StrToDate("2013-03-07", ymd), march7);
  EXPECT_EQ(StrToDate("12/30/1899"), 0.0);
  EXPECT_EQ(StrToDate("1/1/0001"), -693593.0);

  // The two-field forms take the current year, so the expected values are built from today's year.
  Word thisYear, m, d;
  DecodeDate(Date(), thisYear, m, d);
  EXPECT_EQ(StrToDate("3/7"), EncodeDate(thisYear, 3, 7));
  EXPECT_EQ(StrToDate("7.3", dmy), EncodeDate(thisYear, 3, 7));
  TFormatSettings sameCentury;
  // A window of 0 keeps a two-digit year in the current century: with thisYear 2025, '13' becomes
  // 2013.
  sameCentury.TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(StrToDate("3/7/13", sameCentury), EncodeDate(thisYear / 100 * 100 + 13, 3, 7));
  // With a window of 50 a two-digit year lands within [now - 50, now + 50).
  Word y;
  // With thisYear 2025, (2025 + 49) % 100 = 74 must read as 2074, the top of the window, and (2025
  // - 50) % 100 = 75 must read as 1975, its bottom.
  DecodeDate(StrToDate("1/1/" + IntToStr((thisYear + 49) % 100)), y, m, d);
  EXPECT_EQ(y, thisYear + 49);
  DecodeDate(StrToDate("1/1/" + IntToStr((thisYear - 50) % 100)), y, m, d);
  EXPECT_EQ(y, thisYear - 50);

  // These inputs cover month 13, Feb 30, a non-date, empty text, too many fields, the wrong
  // separator, trailing text, a missing day, month 0 and year 10000.
  for (const char* bad : {"13/1/2013", "2/30/2013", "abc", "", "1/2/3/4", "3-7-2013", "3/7/2013x", "3/", "0/1/2000",
                          "1/1/10000"}) {
    TDateTime value = 42;
    EXPECT_FALSE(TryStrToDate(bad, value)) << bad;
    // A failed parse must leave the output argument as it was.
    EXPECT_EQ(value, 42) << bad;
  }
  EXPECT_EQ(StrToDateDef("x", 5.0), 5.0);
  try {
    StrToDate("2/30/2013");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'2/30/2013' is not a valid date");
  }
}

TEST(StrToTime, ClockFormsAndMarkers) {
  // The good rows show the accepted forms: twelve-hour markers with or without a space, placed
  // before or after the clock; an hour alone only when a marker follows; and a fraction after the
  // seconds.
  const struct {
    const char* text;
    TDateTime value;
  } good[] = {
      {"14:05:09", EncodeTime(14, 5, 9, 0)},  {"14:05", EncodeTime(14, 5, 0, 0)},
      {"2:05 PM", EncodeTime(14, 5, 0, 0)},   {"2:05pm", EncodeTime(14, 5, 0, 0)},
      {"12:00 AM", 0.0},                      {"12:30 PM", EncodeTime(12, 30, 0, 0)},
      {"PM 3:00", EncodeTime(15, 0, 0, 0)},   {"5 PM", EncodeTime(17, 0, 0, 0)},
      {"14:05:09.045", EncodeTime(14, 5, 9, 45)}, {" 0:00:00 ", 0.0}, {"0:30 AM", EncodeTime(0, 30, 0, 0)},
  };
  // Compared with a tolerance of a few units in the last place, since times such as 14:05 are not
  // exact binary fractions.
  for (const auto& g : good) EXPECT_DOUBLE_EQ(StrToTime(g.text), g.value) << g.text;
  // A marker with hour 13 is rejected, as are a bare hour without a marker, minute or second 60,
  // and four fields.
  for (const char* bad : {"25:00", "13:00 PM", "12:60", "abc", "", "1:2:3:4", "5", "14:05 x", "12:00:60"}) {
    TDateTime value = 42;
    EXPECT_FALSE(TryStrToTime(bad, value)) << bad;
  }
  TFormatSettings dots;
  dots.TimeSeparator = '.';
  dots.DecimalSeparator = ',';
  dots.TimeAMString = "vorm.";
  dots.TimePMString = "nachm.";
  // The digits after the decimal separator are read as a whole number of milliseconds, as '.045'
  // gave 45 above, so ',5' gives 5 ms, not 500.
  EXPECT_DOUBLE_EQ(StrToTime("2.05.09,5 nachm.", dots), EncodeTime(14, 5, 9, 5));
  EXPECT_EQ(StrToTimeDef("x", 0.5), 0.5);
  try {
    StrToTime("25:00");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'25:00' is not a valid time");
  }
}

TEST(StrToDateTime, DateTimeAndRoundTrips) {
  EXPECT_DOUBLE_EQ(StrToDateTime("3/7/2013 2:05:09 PM"), EncodeDateTime(2013, 3, 7, 14, 5, 9, 0));
  EXPECT_EQ(StrToDateTime("3/7/2013"), EncodeDate(2013, 3, 7));
  EXPECT_DOUBLE_EQ(StrToDateTime("14:30"), EncodeTime(14, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("12/29/1899 6:00:00 AM"), -1.25);
  // Milliseconds are zeroed because DateTimeToStr shows only whole seconds; the loop includes the
  // days before the epoch and both ends of the calendar.
  for (const auto& c : kDates) {
    const TDateTime value = EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, 0);
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(value)), value) << DateTimeToStr(value);
  }
  // A valid date followed by a bad time, or a bad date before a valid time, fails the whole parse.
  for (const char* bad : {"3/7/2013 25:00", "3/7/2013 x", "x 14:00", ""}) {
    TDateTime value = 42;
    EXPECT_FALSE(TryStrToDateTime(bad, value)) << bad;
  }
  EXPECT_EQ(StrToDateTimeDef("", 3.0), 3.0);
  try {
    StrToDateTime("3/7/2013 25:00");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'3/7/2013 25:00' is not a valid date and time");
  }
}

}  // namespace

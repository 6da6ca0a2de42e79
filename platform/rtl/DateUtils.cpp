/*
 * Converts between calendar dates, clock times and TDateTime values, formats them as text and
 * parses text back, all in local time. A TDateTime counts days from 1899-12-30, with the time of
 * day as the fraction. Every decoder goes through SplitDateTime and CivilFromDays. Every encoder
 * goes through DaysFromCivil, shifted by kUnixDelta. Formatting walks a pattern with
 * TDateFormatter, which expands named settings formats into itself. Parsing uses a TScanner over
 * the input, with ScanDate and ScanTime reading the parts in the order the TFormatSettings imply.
 */
#include "platform/rtl/DateUtils.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr long long kMsPerDay = 86400000;
// Decode refuses whole-day values outside kMinDay..kMaxDay, which keeps every decoded year within
// 1..9999.
constexpr long long kMinDay = -693593;  // 0001-01-01
constexpr long long kMaxDay = 2958465;  // 9999-12-31
constexpr long long kUnixDelta = 25569;  // 1899-12-30 to 1970-01-01

// Days from 1970-01-01 in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day falls at the end of the shifted year, and 400-year
  // eras of 146097 days repeat exactly. Trace for 1970-01-01: y becomes 1969, era 4, yoe 369, doy
  // 306, doe 135080, and 4*146097+135080-719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  // Inverse of DaysFromCivil: the same March-based eras, read back into year, month and day; z = 0
  // yields 1970-01-01.
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// The calendar day and the milliseconds since its midnight, rounded.
bool SplitDateTime(TDateTime value, long long& day, long long& ms) {
  // Returns false for NaN, infinity or out-of-range days, so callers get no parts at all. The
  // fraction is taken by magnitude, matching Combine, which stores negative dates as date minus
  // time.
  if (!std::isfinite(value)) return false;
  const double whole = std::trunc(value);
  if (whole < kMinDay || whole > kMaxDay) return false;
  day = static_cast<long long>(whole);
  ms = std::llround(std::fabs(value - whole) * MSecsPerDay);
  // Example: 0.99999999999 rounds to 86400000 ms, so it becomes the next day at 0 ms. A carry past
  // 9999-12-31 then fails the final check.
  if (ms >= kMsPerDay) {  // rounds up to the next midnight
    ms -= kMsPerDay;
    ++day;
  }
  return day <= kMaxDay;
}

// Adds the time away from zero: day -1 with 06:00 gives -1.25, which SplitDateTime reads back as
// day -1 and 0.25 of a day.
TDateTime Combine(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

struct TDateParts {
  Word Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0, DayOfWeek = 0;
};

// On an invalid value every field stays 0, including Month and DayOfWeek; the name lookups in the
// formatter test for this.
TDateParts Decode(TDateTime value) {
  TDateParts p;
  long long day = 0;
  long long ms = 0;
  if (!SplitDateTime(value, day, ms)) return p;
  long long y = 0;
  unsigned m = 0;
  unsigned d = 0;
  CivilFromDays(day - kUnixDelta, y, m, d);
  p.Year = static_cast<Word>(y);
  p.Month = static_cast<Word>(m);
  p.Day = static_cast<Word>(d);
  p.Hour = static_cast<Word>(ms / 3600000);
  p.Min = static_cast<Word>(ms / 60000 % 60);
  p.Sec = static_cast<Word>(ms / 1000 % 60);
  p.MSec = static_cast<Word>(ms % 1000);
  // Gives 1 for day 1 and 7 for day 0. The added 7 and the second modulo keep negative days in
  // 1..7, for example -7 gives 7, like day 0.
  p.DayOfWeek = static_cast<Word>(((day + 6) % 7 + 7) % 7 + 1);
  return p;
}

// ---- Formatting ----------------------------------------------------------------

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Compares s at position at with a lower-case word, folding only ASCII capitals; running off the
// end of s counts as no match.
bool StartsNoCase(const String& s, std::size_t at, const char* word) {
  for (std::size_t k = 0; word[k] != '\0'; ++k)
    if (at + k >= s.size() || Lower(s[at + k]) != word[k]) return false;
  return true;
}

// Pads only below 10; 123 stays three digits.
String TwoDigits(unsigned v) { return (v < 10 ? "0" : "") + std::to_string(v); }

class TDateFormatter {
 public:
  TDateFormatter(TDateTime value, const TFormatSettings& settings)
      : FParts(Decode(value)), FSettings(settings) {}

  // Copies fmt into out, replacing letter runs with date parts. depth limits how far 'c', 'ddddd'
  // and 't' may expand settings formats, so formats that name each other stop after two levels
  // instead of recursing forever.
  void Append(const String& fmt, String& out, int depth) {
    if (depth > 2) return;  // formats that name each other
    // last is updated only after letter runs, so in "h:m" the colon between them still lets 'm'
    // mean minutes.
    char last = '\0';  // the previous date/time letter, for "m" after "h"
    std::size_t i = 0;
    while (i < fmt.size()) {
      const char c = fmt[i];
      const char lc = Lower(c);
      // Quoted text is copied verbatim; an unterminated quote copies the rest of the format.
      if (c == '\'' || c == '"') {
        const std::size_t close = fmt.find(c, i + 1);
        const std::size_t end = close == String::npos ? fmt.size() : close;
        out.append(fmt, i + 1, end - i - 1);
        i = end == fmt.size() ? end : end + 1;
        continue;
      }
      if (c == '/') {
        out += FSettings.DateSeparator;
        ++i;
        continue;
      }
      if (c == ':') {
        out += FSettings.TimeSeparator;
        ++i;
        continue;
      }
      if (lc == 'a') {
        i += AmPm(fmt, i, out);
        continue;
      }
      if (lc != 'c' && lc != 'd' && lc != 'm' && lc != 'y' && lc != 'h' && lc != 'n' && lc != 's' &&
          lc != 'z' && lc != 't') {
        out += c;
        ++i;
        continue;
      }
      // count is the run of the same letter in either case, so "Dd" counts as two.
      std::size_t count = 1;
      while (i + count < fmt.size() && Lower(fmt[i + count]) == lc) ++count;
      switch (lc) {
        case 'c':
          Append(FSettings.ShortDateFormat, out, depth + 1);
          // The time part is added only when it is not exactly midnight.
          if (FParts.Hour != 0 || FParts.Min != 0 || FParts.Sec != 0 || FParts.MSec != 0) {
            out += ' ';
            Append(FSettings.LongTimeFormat, out, depth + 1);
          }
          break;
        case 'd':
          // Run length picks the form: 1 and 2 give the number, 3 and 4 the short and long day
          // names, 5 the short date format, 6 or more the long date format.
          if (count == 1) out += std::to_string(FParts.Day);
          else if (count == 2) out += TwoDigits(FParts.Day);
          else if (count == 3) out += DayName(FSettings.ShortDayNames);
          else if (count == 4) out += DayName(FSettings.LongDayNames);
          else if (count == 5) Append(FSettings.ShortDateFormat, out, depth + 1);
          else Append(FSettings.LongDateFormat, out, depth + 1);
          break;
        case 'm':
          // After an hour letter, 'm' or 'mm' means minutes; "mmm" and longer there still mean
          // month names.
          if (last == 'h' && count <= 2) {
            out += count == 1 ? std::to_string(FParts.Min) : TwoDigits(FParts.Min);
          } else if (count == 1) {
            out += std::to_string(FParts.Month);
          } else if (count == 2) {
            out += TwoDigits(FParts.Month);
          } else {
            const auto& names = count == 3 ? FSettings.ShortMonthNames : FSettings.LongMonthNames;
            // Month 0 comes from a failed decode and prints nothing, rather than indexing before
            // the table.
            if (FParts.Month >= 1) out += names[FParts.Month - 1];
          }
          break;
        case 'y':
          // Example: year 2024 gives "24" for 'yy' and "2024" for 'yyy' or 'yyyy'; year 5 gives
          // "0005".
          out += count <= 2 ? TwoDigits(FParts.Year % 100) : PadFour(FParts.Year);
          break;
        case 'h': {
          unsigned hour = FParts.Hour;
          // Any am/pm marker later in the format switches to a 12-hour clock, so hour 0 and hour
          // 12 both print as 12.
          if (TwelveHourClock(fmt, i + count)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          out += count == 1 ? std::to_string(hour) : TwoDigits(hour);
          break;
        }
        case 'n':
          out += count == 1 ? std::to_string(FParts.Min) : TwoDigits(FParts.Min);
          break;
        case 's':
          out += count == 1 ? std::to_string(FParts.Sec) : TwoDigits(FParts.Sec);
          break;
        case 'z': {
          String ms = std::to_string(FParts.MSec);
          // With three or more letters the milliseconds are padded to three digits, so 7 becomes
          // "007"; a single 'z' gives "7".
          if (count >= 3) ms.insert(0, 3 - ms.size(), '0');
          out += ms;
          break;
        }
        case 't':
          Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, out, depth + 1);
          break;
      }
      last = lc;
      i += count;
    }
  }

 private:
  String DayName(const std::array<String, 7>& names) const {
    return FParts.DayOfWeek >= 1 ? names[FParts.DayOfWeek - 1] : String();
  }

  static String PadFour(unsigned year) {
    String s = std::to_string(year);
    return String(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
  }

  // Length of an am/pm marker at fmt[i] (writing it), or 1 for a plain 'a'.
  std::size_t AmPm(const String& fmt, std::size_t i, String& out) const {
    const bool pm = FParts.Hour >= 12;
    if (StartsNoCase(fmt, i, "am/pm")) {
      // Takes the marker from the format text itself, keeping its case: "AM/PM" at 15:00 writes
      // "PM", and "am/pm" writes "pm".
      String marker = fmt.substr(i + (pm ? 3 : 0), 2);
      out += marker;
      return 5;
    }
    if (StartsNoCase(fmt, i, "a/p")) {
      // For "a/p" the letter before or after the slash is written, again in the case the format
      // uses.
      out += fmt[i + (pm ? 2 : 0)];
      return 3;
    }
    if (StartsNoCase(fmt, i, "ampm")) {
      out += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      return 4;
    }
    // A lone 'a' that starts no marker is copied as plain text.
    out += fmt[i];
    return 1;
  }

  // Whether an am/pm marker follows (outside quoted text) in the format.
  static bool TwelveHourClock(const String& fmt, std::size_t from) {
    for (std::size_t i = from; i < fmt.size(); ++i) {
      const char c = fmt[i];
      if (c == '\'' || c == '"') {
        const std::size_t close = fmt.find(c, i + 1);
        // An unterminated quote hides everything after it, so the hour stays on the 24-hour clock.
        if (close == String::npos) return false;
        i = close;
      } else if (Lower(c) == 'a' &&
                 (StartsNoCase(fmt, i, "am/pm") || StartsNoCase(fmt, i, "a/p") || StartsNoCase(fmt, i, "ampm"))) {
        return true;
      }
    }
    return false;
  }

  TDateParts FParts;
  const TFormatSettings& FSettings;
};

// ---- Parsing ---------------------------------------------------------------------

int CurrentYear() {
  Word y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}

class TScanner {
 public:
  // Keeps a reference to text, so the string must outlive the scanner. Blanks are spaces only.
  explicit TScanner(const String& text) : FText(text) {}

  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }
  bool AtEnd() const { return FPos >= FText.size(); }
  std::size_t Pos() const { return FPos; }
  void SetPos(std::size_t pos) { FPos = pos; }

  // Skips spaces first, so "1 / 2" matches. On failure the skipped spaces stay consumed.
  bool Char(char c) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }

  // An unsigned number of at most 9 digits; digits tells how many there were.
  bool Number(long long& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      // A tenth digit fails the whole number. This keeps values small enough for the range checks
      // that come before the Word casts.
      if (++digits > 9) return false;
      value = value * 10 + (FText[FPos++] - '0');
    }
    return digits > 0;
  }

  // An AM/PM marker: 0 none, 1 AM, 2 PM.
  int Marker(const TFormatSettings& settings) {
    SkipBlanks();
    // The settings strings are tried before the fixed "AM"/"PM", case-insensitively. Empty
    // settings strings are skipped, so they never match at every position.
    const std::pair<const String*, int> candidates[] = {
        {&settings.TimeAMString, 1}, {&settings.TimePMString, 2}, {&kAM, 1}, {&kPM, 2}};
    for (const auto& [word, kind] : candidates) {
      if (!word->empty() && FText.size() - FPos >= word->size() &&
          AnsiSameText(std::string_view(FText).substr(FPos, word->size()), *word)) {
        FPos += word->size();
        return kind;
      }
    }
    return 0;
  }

 private:
  static inline const String kAM = "AM";
  static inline const String kPM = "PM";
  const String& FText;
  std::size_t FPos = 0;
};

enum class TDateOrder { MDY, DMY, YMD };

// The first of d, y or m in the short date format decides the order; a format with none of them
// means month first.
TDateOrder OrderOf(const String& shortDateFormat) {
  for (char c : shortDateFormat) {
    const char lc = Lower(c);
    if (lc == 'd') return TDateOrder::DMY;
    if (lc == 'y') return TDateOrder::YMD;
    if (lc == 'm') return TDateOrder::MDY;
  }
  return TDateOrder::MDY;
}

bool ScanDate(TScanner& s, const TFormatSettings& settings, TDateTime& value) {
  long long n[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  if (!s.Number(n[0], digits[0]) || !s.Char(settings.DateSeparator) || !s.Number(n[1], digits[1])) return false;
  int count = 2;
  const std::size_t afterTwo = s.Pos();
  // Saves the position before looking for a third part; if no separator follows, the spaces
  // skipped by the failed probe are given back.
  if (s.Char(settings.DateSeparator)) {
    if (!s.Number(n[2], digits[2])) return false;
    count = 3;
  } else {
    s.SetPos(afterTwo);
  }
  long long year = 0;
  long long month = 0;
  long long day = 0;
  int yearDigits = 4;
  const TDateOrder order = OrderOf(settings.ShortDateFormat);
  // A two-part date takes the current year. Only day-first order swaps the parts, so year-first
  // formats read month then day here.
  if (count == 2) {
    year = CurrentYear();
    if (order == TDateOrder::DMY) {
      day = n[0];
      month = n[1];
    } else {
      month = n[0];
      day = n[1];
    }
  } else if (order == TDateOrder::MDY) {
    month = n[0], day = n[1], year = n[2], yearDigits = digits[2];
  } else if (order == TDateOrder::DMY) {
    day = n[0], month = n[1], year = n[2], yearDigits = digits[2];
  } else {
    year = n[0], yearDigits = digits[0], month = n[1], day = n[2];
  }
  // A year of one or two digits is windowed. With current year 2024 and window 50, century is
  // 1974. Then "05" becomes 1905 and moves to 2005 because it is below 1974, while "80" stays
  // 1980. With window 0 it is always 2000 plus the digits. Four-digit years such as "0005" are
  // kept as written.
  if (yearDigits <= 2) {
    const long long century = CurrentYear() - settings.TwoDigitYearCenturyWindow;
    year += century / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < century) year += 100;
  }
  // Catches values too large for Word before the casts. TryEncodeDate then checks the real month
  // length, so 31 April fails there.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), value);
}

bool ScanTime(TScanner& s, const TFormatSettings& settings, TDateTime& value) {
  // A marker may come before the number ("PM 3:00") or after it. A leading one is read first.
  int marker = s.Marker(settings);
  long long hour = 0;
  long long min = 0;
  long long sec = 0;
  long long msec = 0;
  int digits = 0;
  if (!s.Number(hour, digits)) return false;
  if (s.Char(settings.TimeSeparator)) {
    if (!s.Number(min, digits)) return false;
    if (s.Char(settings.TimeSeparator)) {
      if (!s.Number(sec, digits)) return false;
      // The fraction is read as a whole count of milliseconds, so ".250" gives 250 ms.
      if (s.Char(settings.DecimalSeparator) && !s.Number(msec, digits)) return false;
    }
  } else if (marker == 0) {
    // A lone number is only a time when a marker follows, so "3 PM" parses and "3" alone fails.
    // The position is restored so that the trailing-marker read below sees the marker again.
    const std::size_t here = s.Pos();
    if (s.Marker(settings) == 0) return false;  // a bare hour needs a marker
    s.SetPos(here);
  }
  if (marker == 0) marker = s.Marker(settings);
  if (marker != 0) {
    // 12 AM becomes 0, 12 PM stays 12, 3 PM becomes 15; hours above 12 with a marker are rejected.
    if (hour > 12) return false;
    if (hour == 12) hour = 0;
    if (marker == 2) hour += 12;
  }
  if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
  return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(min), static_cast<Word>(sec),
                       static_cast<Word>(msec), value);
}

}  // namespace

// ---- Calendar ----------------------------------------------------------------------

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
  static constexpr Word kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Returns 0 for an invalid month; TryEncodeDate then rejects every day.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

Word DayOfWeek(TDateTime value) { return Decode(value).DayOfWeek; }

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& value) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  // Example: 1970-01-01 gives 0 + 25569, and 2000-01-01 gives 10957 + 25569 = 36526.
  value = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixDelta);
  return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
  TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value)) throw EConvertError("Invalid argument to date encode");
  return value;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& value) {
  if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
  // The time as a fraction of a day: 12:00:00.000 gives 0.5, and 06:00 gives 0.25.
  value = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
  TDateTime value = 0;
  if (!TryEncodeTime(hour, min, sec, msec, value)) throw EConvertError("Invalid argument to time encode");
  return value;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value) {
  TDateTime date = 0;
  TDateTime time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time)) return false;
  value = Combine(date, time);
  return true;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
  return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day) {
  const TDateParts p = Decode(value);
  year = p.Year;
  month = p.Month;
  day = p.Day;
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec) {
  const TDateParts p = Decode(value);
  hour = p.Hour;
  min = p.Min;
  sec = p.Sec;
  msec = p.MSec;
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

TDateTime Now() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const std::time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  return EncodeDateTime(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                        static_cast<Word>(local.tm_mday), static_cast<Word>(local.tm_hour),
                        static_cast<Word>(local.tm_min), static_cast<Word>(std::min(local.tm_sec, 59)),
                        static_cast<Word>(tv.tv_usec / 1000));
}

// Drops the time of day. The date part of Now is never negative, so trunc leaves midnight of
// today.
TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  const TDateTime now = Now();
  return now - std::trunc(now);
}

// ---- Text ------------------------------------------------------------------------------

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings) {
  String out;
  // An empty format is treated as "c": the short date, plus the long time unless it is midnight.
  TDateFormatter(value, settings).Append(format.empty() ? String("c") : format, out, 0);
  return out;
}

String FormatDateTime(const String& format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings);
}

String DateToStr(TDateTime value, const TFormatSettings& settings) {
  // "ddddd" expands to the short date format.
  return FormatDateTime("ddddd", value, settings);
}
String DateToStr(TDateTime value) { return DateToStr(value, FormatSettings); }
// "tt" expands to the long time format.
String TimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime("tt", value, settings); }
String TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings); }
String DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime("c", value, settings);
}
String DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings); }

bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings) {
  TScanner s(text);
  TDateTime date = 0;
  if (!ScanDate(s, settings, date)) return false;
  s.SkipBlanks();
  // Only trailing spaces may follow the date; value is written only on success, so it is unchanged
  // on failure.
  if (!s.AtEnd()) return false;
  value = date;
  return true;
}
bool TryStrToDate(const String& text, TDateTime& value) { return TryStrToDate(text, value, FormatSettings); }

TDateTime StrToDate(const String& text, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDate(text, value, settings)) throw EConvertError("'" + text + "' is not a valid date");
  return value;
}
TDateTime StrToDate(const String& text) { return StrToDate(text, FormatSettings); }
// Uses the global FormatSettings and never throws.
TDateTime StrToDateDef(const String& text, TDateTime defaultValue) {
  TDateTime value = 0;
  return TryStrToDate(text, value) ? value : defaultValue;
}

bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  TScanner s(text);
  TDateTime time = 0;
  if (!ScanTime(s, settings, time)) return false;
  s.SkipBlanks();
  if (!s.AtEnd()) return false;
  value = time;
  return true;
}
bool TryStrToTime(const String& text, TDateTime& value) { return TryStrToTime(text, value, FormatSettings); }

TDateTime StrToTime(const String& text, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToTime(text, value, settings)) throw EConvertError("'" + text + "' is not a valid time");
  return value;
}
TDateTime StrToTime(const String& text) { return StrToTime(text, FormatSettings); }
TDateTime StrToTimeDef(const String& text, TDateTime defaultValue) {
  TDateTime value = 0;
  return TryStrToTime(text, value) ? value : defaultValue;
}

bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  TScanner s(text);
  TDateTime date = 0;
  TDateTime time = 0;
  if (ScanDate(s, settings, date)) {
    s.SkipBlanks();
    // After a date, the rest must be empty or one full time. A bad time fails the whole text with
    // no fallback, and a date alone gets time 0.
    if (!s.AtEnd() && (!ScanTime(s, settings, time) || (s.SkipBlanks(), !s.AtEnd()))) return false;
    value = Combine(date, time);
    return true;
  }
  // When no date can be read, the text is parsed afresh as a time alone, which gives a value on
  // day 0.
  return TryStrToTime(text, value, settings);
}
bool TryStrToDateTime(const String& text, TDateTime& value) {
  return TryStrToDateTime(text, value, FormatSettings);
}

TDateTime StrToDateTime(const String& text, const TFormatSettings& settings) {
  TDateTime value = 0;
  if (!TryStrToDateTime(text, value, settings))
    throw EConvertError("'" + text + "' is not a valid date and time");
  return value;
}
TDateTime StrToDateTime(const String& text) { return StrToDateTime(text, FormatSettings); }
TDateTime StrToDateTimeDef(const String& text, TDateTime defaultValue) {
  TDateTime value = 0;
  return TryStrToDateTime(text, value) ? value : defaultValue;
}

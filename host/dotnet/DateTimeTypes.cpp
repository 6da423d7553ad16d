// System.DateTime and System.TimeSpan. A DateTime is its count of 100-nanosecond ticks since
// 0001-01-01 in the proleptic Gregorian calendar, local or UTC; text is in the invariant culture
// ("MM/dd/yyyy HH:mm:ss" by default) with .NET's custom format letters (yyyy, MM, MMM, dd, ddd,
// HH, hh, mm, ss, fff, tt, quoted literals) and the standard formats d, D, t, T, g, G, s, u, o.
#include <chrono>
#include <ctime>
#include <cwchar>

#include "host/dotnet/SystemTypes.h"

namespace dotnet {

namespace {

// These names must match the ones registered with define_type, since type_named and self_as look
// the types up by them.
const wchar_t* kDateTime = L"System.DateTime";
const wchar_t* kTimeSpan = L"System.TimeSpan";

// A tick is 100 nanoseconds, so a millisecond is 10,000 ticks, a second 10,000,000 and a day
// 864,000,000,000.
constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMs;
constexpr std::int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
// The constructor rejects ticks above this bound or below zero.
constexpr std::int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

struct Civil {
    int year, month, day;
};

// Days since 0001-01-01 of a date, and back (Gregorian, through days since 1970-01-01).
std::int64_t days_from_civil(int y, int m, int d) {
    // Counting the year from March puts the leap day last, so January and February belong to the
    // previous year here; 146097 is the number of days in 400 Gregorian years.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked value: for 1970-01-01 the first terms cancel to zero, leaving the epoch offset of
    // 719,162 days.
    return era * 146097 + doe - 719468 + kUnixEpochTicks / kTicksPerDay;
}

// Inverse of days_from_civil: day 719162 comes back as 1970-01-01 and day 0 as 0001-01-01.
Civil civil_from_days(std::int64_t days) {
    const std::int64_t z = days - kUnixEpochTicks / kTicksPerDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the year before, so the year is raised by one for them.
    return {static_cast<int>(yoe + era * 400) + (m <= 2), m, d};
}

bool is_leap(int y) {
    // For example, 2000 and 2024 are leap years, and 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12 for the table lookup.
    return m == 2 && is_leap(y) ? 29 : days[m - 1];
}

// Pads with zeros to the width but never cuts: two(7) is "07" and two(2024, 2) stays "2024". This
// is why the 'yy' case takes year % 100 first.
std::wstring two(std::int64_t n, std::size_t width = 2) {
    std::wstring s = std::to_wstring(n);
    return s.size() >= width ? s : std::wstring(width - s.size(), L'0') + s;
}

const wchar_t* const kMonths[] = {L"January",   L"February", L"March",    L"April",
                                  L"May",       L"June",     L"July",     L"August",
                                  L"September", L"October",  L"November", L"December"};
const wchar_t* const kDays[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                L"Thursday", L"Friday", L"Saturday"};

class DateTimeObject : public Object {
public:
    DateTimeObject(std::int64_t t, bool is_utc)
        : Object(type_named(kDateTime)), ticks(t), utc(is_utc) {
        // Every arithmetic result passes through here, so Add, Subtract or an AddX leaving years 1
        // to 9999 raises a .NET exception instead of yielding a bad date.
        if (t < 0 || t > kMaxTicks) {
            throw NetException{
                L"The added or subtracted value results in an un-representable DateTime."};
        }
    }
    std::int64_t ticks;
    bool utc;

    // Ticks are never negative, so integer division and % give the calendar day and the time of
    // day directly.
    Civil date() const { return civil_from_days(ticks / kTicksPerDay); }
    std::int64_t time_of_day() const { return ticks % kTicksPerDay; }
    // Day 0, 0001-01-01, gives index 1, Monday. For 1970-01-01, day 719162, (719162 + 1) % 7 is 4,
    // Thursday.
    int day_of_week() const { return static_cast<int>((ticks / kTicksPerDay + 1) % 7); }
    // Only ticks are compared, so a UTC value and a local value with the same ticks are equal.
    bool equals(const NetValue& other) const override {
        const auto* o = dynamic_cast<const DateTimeObject*>(object_of(other).get());
        return o && o->ticks == ticks;
    }
    std::wstring to_string() const override { return formatted(L"G"); }
    std::wstring formatted(const std::wstring& format) const override;
};

// A one-letter standard name, or an empty format taken as G, is first replaced by its full
// pattern. The pattern is then read in runs of equal letters, and each run yields one field.
std::wstring DateTimeObject::formatted(const std::wstring& format) const {
    static const std::pair<const wchar_t*, const wchar_t*> standard[] = {
        {L"d", L"MM/dd/yyyy"},
        {L"D", L"dddd, dd MMMM yyyy"},
        {L"t", L"HH:mm"},
        {L"T", L"HH:mm:ss"},
        {L"g", L"MM/dd/yyyy HH:mm"},
        {L"G", L"MM/dd/yyyy HH:mm:ss"},
        {L"s", L"yyyy-MM-ddTHH:mm:ss"},
        {L"u", L"yyyy-MM-dd HH:mm:ssZ"},
        {L"o", L"yyyy-MM-ddTHH:mm:ss.fffffffK"},
        {L"O", L"yyyy-MM-ddTHH:mm:ss.fffffffK"},
    };
    // A standard name matches only as the whole format, so "dd" is a custom pattern and not two
    // "d" formats.
    std::wstring pattern = format.empty() ? L"G" : format;
    for (const auto& [name, full] : standard) {
        if (pattern == name) {
            pattern = full;
        }
    }
    const Civil c = date();
    const std::int64_t tod = time_of_day();
    const std::int64_t hour = tod / (3600 * kTicksPerSecond);
    const std::int64_t minute = tod / (60 * kTicksPerSecond) % 60;
    const std::int64_t second = tod / kTicksPerSecond % 60;
    const std::int64_t fraction = tod % kTicksPerSecond;
    std::wstring out;
    // Example: "yyyy-MM-dd" on 2024-03-05 splits into the runs yyyy, -, MM, -, dd, which give
    // "2024", "-", "03", "-", "05".
    for (std::size_t i = 0; i < pattern.size();) {
        const wchar_t ch = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) {
            ++run;
        }
        switch (ch) {
            case L'y':
                // yy gives two digits of year % 100. Any other run prints the full year padded to
                // the run length, so "yyyyy" gives "02024".
                out += run == 2 ? two(c.year % 100) : two(c.year, std::max<std::size_t>(run, 1));
                break;
            case L'M':
                // Four or more M letters give the month name, three give its first three letters,
                // and one or two give the number padded to that width.
                out += run >= 4   ? kMonths[c.month - 1]
                       : run == 3 ? std::wstring(kMonths[c.month - 1]).substr(0, 3)
                                  : two(c.month, run);
                break;
            case L'd':
                out += run >= 4   ? kDays[day_of_week()]
                       : run == 3 ? std::wstring(kDays[day_of_week()]).substr(0, 3)
                                  : two(c.day, run);
                break;
            case L'H':
                out += two(hour, run);
                break;
            case L'h':
                // On the 12-hour clock, hours 0 and 12 both print as 12 and hour 13 prints as 1.
                out += two(hour % 12 == 0 ? 12 : hour % 12, run);
                break;
            case L'm':
                out += two(minute, run);
                break;
            case L's':
                out += two(second, run);
                break;
            case L'f':
            case L'F':
                // The fraction is the ticks within the second, padded to seven digits and then cut
                // to the run: 2,500,000 ticks with "fff" gives "250". F prints the same digits as
                // f.
                out += two(fraction, 7).substr(0, std::min<std::size_t>(run, 7));
                break;
            case L't':
                // One t gives A or P; two or more give AM or PM.
                out += std::wstring(hour < 12 ? L"AM" : L"PM").substr(0, run == 1 ? 1 : 2);
                break;
            case L'K':
                out += utc ? L"Z" : L"";
                break;
            case L'\'':
            case L'"': {
                // Quoted text is copied without reading its letters as fields; an unclosed quote
                // copies the rest of the pattern and ends the loop.
                const std::size_t close = pattern.find(ch, i + 1);
                out += pattern.substr(
                    i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1);
                i = close == std::wstring::npos ? pattern.size() : close + 1;
                continue;
            }
            case L'\\':
                // A backslash copies the next character literally, and a trailing backslash is
                // dropped.
                if (i + 1 < pattern.size()) {
                    out += pattern[i + 1];
                }
                i += 2;
                continue;
            default:
                // Any other character is copied as often as it repeats, including the T and Z in
                // the s, u and o patterns.
                out += std::wstring(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

DateTimeObject& date_time(Object* o) {
    return self_as<DateTimeObject>(o, kDateTime);
}

NetValue make_date_time(std::int64_t ticks, bool utc) {
    return std::make_shared<DateTimeObject>(ticks, utc);
}

std::int64_t now_utc_ticks() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    // The clock is read in microseconds, so the resolution is ten ticks.
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count() * 10;
}

std::int64_t local_offset_ticks() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r and tm_gmtoff give the offset east of UTC in seconds for the current moment. Now
    // and Today add this single offset whatever the date.
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

NetValue make_span(std::int64_t ticks) {
    // A TimeSpan is a record whose only field is its tick count, which span_ticks reads back.
    return make_record(kTimeSpan, {ticks});
}

std::int64_t span_ticks(Object* s) {
    return std::get<std::int64_t>(self_as<RecordObject>(s, kTimeSpan).fields.at(0));
}

NetValue from_civil(int y, int m, int d, int h, int mi, int s) {
    // Each part is checked before any arithmetic, and seconds stop at 59. The month is tested
    // before days_in_month and || stops at the first failure, so days_in_month never gets a month
    // outside 1 to 12.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m) || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) {
        throw NetException{
            L"Year, Month, and Day parameters describe an un-representable DateTime."};
    }
    // The result is always local; for example, 1970-01-01 00:00:01 is 719162 days of
    // 864,000,000,000 ticks plus 10,000,000 ticks.
    return make_date_time(
        days_from_civil(y, m, d) * kTicksPerDay + ((h * 60 + mi) * 60 + s) * kTicksPerSecond,
        false);
}

// DateTime.Parse in the invariant culture, the forms scripts meet in files and logs:
// "2024-03-05", "2024-03-05 10:20", "2024-03-05 10:20:30.25", "2024-03-05T10:20:30Z",
// "03/05/2024" (month first), "3/5/2024 1:20:30 PM". Anything else is .NET's FormatException.
NetValue parse_date_time(const std::wstring& text) {
    // Every failure reports this same message, including a valid layout that holds an impossible
    // date.
    const std::wstring bad = L"String '" + text + L"' was not recognized as a valid DateTime.";
    const wchar_t* p = text.c_str();
    while (*p == L' ') {
        ++p;
    }
    int y = 0, m = 0, d = 0, used = 0;
    // %n counts the characters read, and requiring exactly 10 refuses short fields such as
    // "2024-3-5" that the format alone would accept.
    if (std::swscanf(p, L"%4d-%2d-%2d%n", &y, &m, &d, &used) == 3 && used == 10) {
        p += used;
    } else if (std::swscanf(p, L"%2d/%2d/%4d%n", &m, &d, &y, &used) == 3 && used >= 8) {
        p += used;
    } else {
        throw NetException{bad};
    }
    int h = 0, mi = 0, s = 0;
    double fraction = 0.0;
    bool utc = false;
    // A time part needs a space or T followed by at least hours and minutes; seconds and a
    // fraction are optional.
    if (*p == L' ' || *p == L'T') {
        ++p;
        if (std::swscanf(p, L"%2d:%2d%n", &h, &mi, &used) != 2) {
            throw NetException{bad};
        }
        p += used;
        if (*p == L':') {
            ++p;
            if (std::swscanf(p, L"%2d%n", &s, &used) != 1) {
                throw NetException{bad};
            }
            p += used;
            if (*p == L'.') {
                wchar_t* end = nullptr;
                // wcstod reads the fraction with its point, so ".25" gives 0.25, which later
                // becomes 2,500,000 ticks.
                fraction = std::wcstod(p, &end);
                p = end;
            }
        }
        // Z only marks the value as UTC; the clock is not shifted.
        if (*p == L'Z') {
            utc = true;
            ++p;
        } else if (std::wcscmp(p, L" AM") == 0 || std::wcscmp(p, L" PM") == 0) {
            if (h < 1 || h > 12) {
                throw NetException{bad};
            }
            h = h % 12 + (p[1] == L'P' ? 12 : 0);
            p += 3;
        }
    }
    while (*p == L' ') {
        ++p;
    }
    // Anything left after the trailing spaces makes the text invalid.
    if (*p != L'\0') {
        throw NetException{bad};
    }
    NetValue parsed;
    try {
        // from_civil's range error is replaced with the format message, so "2023-02-29" reports
        // the same error as bad layout.
        parsed = from_civil(y, m, d, h, mi, s);
    } catch (const NetException&) {
        throw NetException{bad};
    }
    const auto* t = static_cast<const DateTimeObject*>(object_of(parsed).get());
    // The fraction's ticks are added to the validated date, and the result carries the Z flag.
    return make_date_time(t->ticks + static_cast<std::int64_t>(fraction * kTicksPerSecond), utc);
}

void define_time_span() {
    const wchar_t* D = L"System.Double";
    const wchar_t* I = L"System.Int32";
    // total gives the whole span in the unit as a double: 90 minutes, 54,000,000,000 ticks, has
    // TotalHours 1.5.
    auto total = [](std::int64_t unit) {
        return [unit](Object* s) -> NetValue {
            return static_cast<double>(span_ticks(s)) / static_cast<double>(unit);
        };
    };
    // part counts whole units, reduced modulo the next larger unit unless modulo is 0. 90 minutes
    // has Hours 1 and Minutes 30, and Days is never reduced.
    auto part = [](std::int64_t unit, std::int64_t modulo) {
        return [unit, modulo](Object* s) -> NetValue {
            const std::int64_t n = span_ticks(s) / unit;
            return static_cast<std::int32_t>(modulo ? n % modulo : n);
        };
    };
    define_type(kTimeSpan, TypeKind::ValueType)
        .property(L"Ticks", L"System.Int64", [](Object* s) -> NetValue { return span_ticks(s); })
        .property(L"TotalMilliseconds", D, total(kTicksPerMs))
        .property(L"TotalSeconds", D, total(kTicksPerSecond))
        .property(L"TotalMinutes", D, total(60 * kTicksPerSecond))
        .property(L"TotalHours", D, total(3600 * kTicksPerSecond))
        .property(L"TotalDays", D, total(kTicksPerDay))
        .property(L"Days", I, part(kTicksPerDay, 0))
        .property(L"Hours", I, part(3600 * kTicksPerSecond, 24))
        .property(L"Minutes", I, part(60 * kTicksPerSecond, 60))
        .property(L"Seconds", I, part(kTicksPerSecond, 60))
        .property(L"Milliseconds", I, part(kTicksPerMs, 1000));
}

}  // namespace

void define_date_time_types() {
    define_time_span();
    const wchar_t* I = L"System.Int32";
    const wchar_t* D = L"System.Double";
    using Args = const std::vector<NetValue>&;
    // The index picks 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second or 6 millisecond.
    auto field = [](int which) {
        return [which](Object* s) -> NetValue {
            const DateTimeObject& t = date_time(s);
            const Civil c = t.date();
            const std::int64_t tod = t.time_of_day();
            const std::int64_t parts[] = {c.year,
                                          c.month,
                                          c.day,
                                          tod / (3600 * kTicksPerSecond),
                                          tod / (60 * kTicksPerSecond) % 60,
                                          tod / kTicksPerSecond % 60,
                                          tod / kTicksPerMs % 1000};
            return static_cast<std::int32_t>(parts[which]);
        };
    };
    auto add = [](double unit) {
        return [unit](Object* s, Args a) -> NetValue {
            const DateTimeObject& t = date_time(s);
            // The count may be fractional: AddHours 1.5 adds 54,000,000,000 ticks, and the cast
            // drops anything below one tick.
            const double delta = number_of(a[0]) * unit;
            // NaN fails because every comparison with it is false. Since ticks stay under about
            // 3.16e18, adding at most 3.2e18 stays within int64, and the constructor then rejects
            // dates out of range.
            if (!(delta > -3.2e18 && delta < 3.2e18)) {
                throw NetException{L"Value to add was out of range."};
            }
            return make_date_time(t.ticks + static_cast<std::int64_t>(delta), t.utc);
        };
    };
    TypeBuilder day_of_week = define_type(L"System.DayOfWeek", TypeKind::Enum);
    // Members take kDays order with values 0 to 6, the same numbering as day_of_week, with Sunday
    // as 0.
    for (int d = 0; d < 7; ++d) {
        day_of_week.enum_member(kDays[d], d);
    }
    define_type(kDateTime, TypeKind::ValueType)
        .constructor(
            {I, I, I},
            [](Args a) -> ObjectRef {
                // The date-only constructor gives local midnight.
                return object_of(from_civil(int_of(a[0]), int_of(a[1]), int_of(a[2]), 0, 0, 0));
            })
        .constructor({I, I, I, I, I, I},
                     [](Args a) -> ObjectRef {
                         return object_of(from_civil(int_of(a[0]), int_of(a[1]), int_of(a[2]),
                                                     int_of(a[3]), int_of(a[4]), int_of(a[5])));
                     })
        .static_property(
            L"Now", kDateTime,
            [](Object*) { return make_date_time(now_utc_ticks() + local_offset_ticks(), false); })
        .static_method(L"Parse", {L"System.String"}, kDateTime,
                       [](Object*, Args a) { return parse_date_time(string_of(a[0])); })
        .static_property(L"UtcNow", kDateTime,
                         [](Object*) { return make_date_time(now_utc_ticks(), true); })
        .static_property(L"Today", kDateTime,
                         [](Object*) {
                             const std::int64_t t = now_utc_ticks() + local_offset_ticks();
                             // Subtracting the ticks within the day cuts the value to midnight of
                             // the local date.
                             return make_date_time(t - t % kTicksPerDay, false);
                         })
        .property(L"Year", I, field(0))
        .property(L"Month", I, field(1))
        .property(L"Day", I, field(2))
        .property(L"Hour", I, field(3))
        .property(L"Minute", I, field(4))
        .property(L"Second", I, field(5))
        .property(L"Millisecond", I, field(6))
        .property(L"Ticks", L"System.Int64",
                  [](Object* s) -> NetValue { return date_time(s).ticks; })
        .property(
            L"DayOfWeek", L"System.DayOfWeek",
            [](Object* s) { return enum_value(L"System.DayOfWeek", date_time(s).day_of_week()); })
        .property(L"DayOfYear", I,
                  [](Object* s) -> NetValue {
                      const Civil c = date_time(s).date();
                      // Days since 1 January, plus one: 1970-02-01 is 31 days after 1970-01-01, so
                      // DayOfYear is 32.
                      return static_cast<std::int32_t>(date_time(s).ticks / kTicksPerDay -
                                                       days_from_civil(c.year, 1, 1) + 1);
                  })
        .property(L"Date", kDateTime,
                  [](Object* s) {
                      const DateTimeObject& t = date_time(s);
                      // The time of day becomes zero and the UTC flag is kept.
                      return make_date_time(t.ticks - t.time_of_day(), t.utc);
                  })
        .property(L"TimeOfDay", kTimeSpan,
                  [](Object* s) { return make_span(date_time(s).time_of_day()); })
        .method(
            L"ToString", {L"System.String"}, L"System.String",
            [](Object* s, Args a) -> NetValue { return date_time(s).formatted(string_of(a[0])); })
        .method(L"Subtract", {kDateTime}, kTimeSpan,
                [](Object* s, Args a) {
                    // The span is the plain tick difference, ignoring both UTC flags; a later
                    // argument gives a negative span.
                    return make_span(date_time(s).ticks - date_time(object_of(a[0]).get()).ticks);
                })
        .method(L"Subtract", {kTimeSpan}, kDateTime,
                [](Object* s, Args a) {
                    // make_date_time checks the range, so subtracting past year 1 raises.
                    return make_date_time(date_time(s).ticks - span_ticks(object_of(a[0]).get()),
                                          date_time(s).utc);
                })
        .method(L"Add", {kTimeSpan}, kDateTime,
                [](Object* s, Args a) {
                    return make_date_time(date_time(s).ticks + span_ticks(object_of(a[0]).get()),
                                          date_time(s).utc);
                })
        .method(L"AddDays", {D}, kDateTime, add(static_cast<double>(kTicksPerDay)))
        .method(L"AddHours", {D}, kDateTime, add(3600.0 * kTicksPerSecond))
        .method(L"AddMinutes", {D}, kDateTime, add(60.0 * kTicksPerSecond))
        .method(L"AddSeconds", {D}, kDateTime, add(static_cast<double>(kTicksPerSecond)))
        .method(L"AddMilliseconds", {D}, kDateTime, add(static_cast<double>(kTicksPerMs)))
        .method(L"CompareTo", {kDateTime}, I, [](Object* s, Args a) -> NetValue {
            const std::int64_t x = date_time(s).ticks;
            const std::int64_t y = date_time(object_of(a[0]).get()).ticks;
            // Ordering by ticks alone gives -1, 0 or 1, consistent with equals, which also ignores
            // the UTC flag.
            return x < y ? -1 : x > y ? 1 : 0;
        });
}

}  // namespace dotnet

/*
 * Answers questions about a date by rereading two text lists and adding computed weekdays,
 * equinoxes and days off. Both attributes and names go through Matches, which has ParseDayEntry
 * resolve an entry for the year and compares the date. The days-off rules ask about neighbouring
 * days by calling GetDayAttributes again with the shared flag FOwnOnly set, which ends the
 * recursion after one level. Since const questions change that flag, one object must not be
 * questioned from two threads at once. Stepping by day or month uses none of this state.
 */
#include "CalExDays.h"

#include "Julius.h"

#include <Qt>

#include <algorithm>
#include <array>
#include <limits>

namespace kd::calendar {

namespace {

// A decimal integer field: optional leading blanks, an optional sign, digits, nothing after them.
int ToInt(QStringView Field)
{
    int i = 0;
    while (i < Field.size() && Field[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < Field.size() && (Field[i] == QLatin1Char('+') || Field[i] == QLatin1Char('-'))) {
        negative = Field[i] == QLatin1Char('-');
        ++i;
    }
    // Remembered so that an empty field or a lone sign is rejected instead of reading as 0.
    const int firstDigit = i;
    long long value = 0;
    for (; i < Field.size(); ++i) {
        const QChar c = Field[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing the accumulator. 2147483648
        // itself passes, because with a minus sign it is the smallest int; the check below refuses
        // it without one.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) break;
    }
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + (negative ? 1 : 0)
        || i == firstDigit || i != Field.size())
        throw EConvertError(QStringLiteral("'%1' は整数ではありません。").arg(Field.toString()).toStdString());
    return static_cast<int>(negative ? -value : value);
}

// Day of the N-th weekday W (1 Sunday .. 7 Saturday) of a month; not limited to the month, so a
// weekday that does not exist lands beyond its end (or before its start).
int NthWeekday(std::int32_t Year, int Month, int N, int W)
{
    // 32 matches no day. The test must precede the cast below, which would turn month 257 into 1.
    if (Month < 1 || Month > 12) return 32;
    const std::int32_t f =
        JuliusDayOfWeek(EncodeJuliusDay(Year, static_cast<std::uint8_t>(Month), 1));
    // If the 1st is a Wednesday (f = 4), the second Monday (W = 2) is (2 - 4 + 7) % 7 + 1 + 7 =
    // 13, and a fifth would be 34, which matches nothing. Adding 7 keeps the remainder from going
    // negative for W from 1 to 7.
    return ((W - f + 7) % 7) + 1 + 7 * (N - 1);
}

bool YearConditionHolds(std::int32_t Year, int Y0, int C)
{
    switch (C) {
    case 0: return Year == Y0;
    case 1: return Year <= Y0;
    case 2: return Year >= Y0;
    default: return true;
    }
}

std::int32_t CheckedDay(std::int64_t j)
{
    if (j < std::numeric_limits<std::int32_t>::min() || j > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("day number out of range");
    return static_cast<std::int32_t>(j);
}

std::int32_t StepMonth(std::int32_t JuliusDay, int Delta)
{
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(JuliusDay, y, m, d);
    int month = m + Delta;
    // The year rolls over once at most, so Delta must be +1 or -1.
    if (month > 12) {
        month = 1;
        ++y;
    } else if (month < 1) {
        month = 12;
        --y;
    }
    const auto target = static_cast<std::uint8_t>(month);
    // 31 January steps to 28 or 29 February, and stepping back then gives that day in January, not
    // the 31st.
    d = std::min(d, DaysInMonthEx(y, target));
    return EncodeJuliusDay(y, target, d);
}

}  // namespace

void SplitByChar(const QString& Text, QStringList& List, QChar Separator)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = Text.indexOf(Separator, start);
        if (at < 0) {
            List.append(Text.mid(start));
            return;
        }
        List.append(Text.mid(start, at - start));
        start = at + 1;
    }
}

QString CommaText(const QStringList& List)
{
    // Without this, a list of one empty item would look the same as an empty list, which gives an
    // empty text.
    if (List.size() == 1 && List[0].isEmpty()) return QStringLiteral("\"\"");
    QStringList items;
    for (const QString& s : List) {
        const bool quote = std::any_of(s.begin(), s.end(), [](QChar c) {
            return c.unicode() <= ' ' || c == QLatin1Char('"') || c == QLatin1Char(',');
        });
        if (quote) {
            QString q = s;
            // Inner quotes are doubled before the outer pair is added, or the outer pair would be
            // doubled too.
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            items.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            items.append(s);
        }
    }
    return items.join(QLatin1Char(','));
}

void TCalExDays::ParseDayEntry(const QString& Entry, std::int32_t Year, QString& Name, int& Day,
                               int& Month)
{
    // Month is both input and output, so the wanted value is saved before the no-match values
    // replace it. If a conversion throws later, the outputs may be partly set and must not be
    // used.
    const int wanted = Month;
    Month = 13;
    Day = 32;
    Name.clear();

    // The pieces between the commas, as views into the entry (the lists are read on every
    // question, so no piece is copied unless it names the date asked for).
    std::array<QStringView, 6> p;
    std::size_t count = 0;
    const QStringView text(Entry);
    for (qsizetype start = 0;;) {
        // A seventh piece sets a count that no case handles. Commas inside a name also count:
        // "1,1,A,B" is taken as the four-field form, and "A" fails as a number when January is
        // asked for.
        if (count == p.size()) {
            count = p.size() + 1;  // more pieces than any entry form has
            break;
        }
        const qsizetype at = text.indexOf(QLatin1Char(','), start);
        p[count++] = at < 0 ? text.mid(start) : text.mid(start, at - start);
        if (at < 0) break;
        start = at + 1;
    }
    switch (count) {
    case 3: {
        const int m = ToInt(p[0]);
        // For another month the remaining fields are not converted, so a bad day number in a June
        // entry shows up only when June or any month is wanted.
        if (m == wanted || wanted == 0) {
            Month = m;
            Name = p[2].toString();
            Day = ToInt(p[1]);
        }
        break;
    }
    case 4: {
        const int m = ToInt(p[0]);
        if (m == wanted || wanted == 0) {
            Month = m;
            Name = p[3].toString();
            Day = NthWeekday(Year, m, ToInt(p[1]), ToInt(p[2]));
        }
        break;
    }
    case 5:
    case 6: {
        const int m = ToInt(p[2]);
        if (m == wanted || wanted == 0) {
            // "2000,2,1,2,1,Name" asked for 2001 passes as 2001 >= 2000; 1 January 2001 is a
            // Monday, so the second Sunday is the 14th.
            if (YearConditionHolds(Year, ToInt(p[0]), ToInt(p[1]))) {
                Month = m;
                if (count == 5) {
                    Name = p[4].toString();
                    Day = ToInt(p[3]);
                } else {
                    Name = p[5].toString();
                    Day = NthWeekday(Year, m, ToInt(p[3]), ToInt(p[4]));
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

bool TCalExDays::Matches(const QStringList& List, std::int32_t Y, std::uint8_t M, std::uint8_t D,
                         QStringList* Names)
{
    bool any = false;
    for (const QString& entry : List) {
        QString name;
        int day = 0;
        // Reset for each entry, because ParseDayEntry overwrites it.
        int month = M;
        ParseDayEntry(entry, Y, name, day, month);
        if (month == M && day == D) {
            any = true;
            if (Names) Names->append(name);
        }
    }
    return any;
}

TDayAttributes TCalExDays::GetDayAttributes(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
{
    TDayAttributes a = 0;
    if (Matches(SpecialDayList, Y, M, D, nullptr)) a |= daSpecial;
    if (Matches(HolidayList, Y, M, D, nullptr)) a |= daHoliday;

    const std::int32_t j = EncodeJuliusDay(Y, M, D);
    const std::int32_t w = JuliusDayOfWeek(j);
    if (w == 1) a |= daSunday;
    if (w == 7) a |= daSaturday;

    if (AutoEquinox && (IsVernalEquinoxDay(Y, M, D) || IsAutumnalEquinoxDay(Y, M, D)))
        a |= daHoliday;

    // Both rules need a holiday the day before; most days end the question there.
    if (FOwnOnly || (a & daHoliday) || !(AutoFurikae || AutoKokumin) || !HolidayOn(j - 1)) return a;
    // The substitute rule goes first, so a day that meets both gets daFurikae alone. With holidays
    // on Monday 21 and Wednesday 23 September 2009, the walk back from the 22nd ends at a Sunday
    // that is no holiday, and the day becomes daKokumin.
    if (AutoFurikae && IsSubstitute(j))
        a |= daFurikae;
    else if (AutoKokumin && w != 1 && IsInBetween(j))
        a |= daKokumin;
    return a;
}

namespace {

// The days the rules of days off start from.
std::int32_t SubstituteLawDay() { static const std::int32_t j = EncodeJuliusDay(1973, 4, 12); return j; }
std::int32_t SubstituteAnyDayFrom() { static const std::int32_t j = EncodeJuliusDay(2007, 1, 1); return j; }
std::int32_t InBetweenLawDay() { static const std::int32_t j = EncodeJuliusDay(1986, 1, 1); return j; }

}  // namespace

bool TCalExDays::HolidayOn(std::int32_t JuliusDay) const
{
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(JuliusDay, y, m, d);
    const bool outer = FOwnOnly;
    FOwnOnly = true;
    // Restoring in a destructor puts the flag back even when GetDayAttributes throws; a flag left
    // set would switch off both days-off rules for later questions.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{FOwnOnly, outer};
    return GetDayAttributes(y, m, d) & daHoliday;
}

bool TCalExDays::IsSubstitute(std::int32_t JuliusDay) const
{
    // Back over the holidays just before the day (the day before is one), to the Sunday they
    // began on if they did: a day that is no holiday itself takes the place of that Sunday,
    // before 2007 only as the Monday straight after it.
    if (JuliusDay <= SubstituteLawDay()) return false;
    // Seven consecutive days contain a Sunday, so the walk decides within the loop.
    for (std::int32_t back = 1; back <= 7; ++back) {
        const std::int32_t day = JuliusDay - back;
        // The day straight before is not asked again, as GetDayAttributes has already found it to
        // be a holiday.
        if (back > 1 && !HolidayOn(day)) return false;
        if (JuliusDayOfWeek(day) == 1) {
            if (day < SubstituteLawDay()) return false;
            // With holidays from Sunday 3 to Tuesday 5 May 2009, Wednesday the 6th reaches the
            // Sunday at back = 3 and qualifies. The limit is compared with the Sunday, so 2
            // January 2007 fails: its Sunday was 31 December 2006.
            return back == 1 || day >= SubstituteAnyDayFrom();
        }
    }
    return false;
}

// Relies on GetDayAttributes having ruled out Sundays, holidays and substitutes. A substitute on
// the following day does not count, since HolidayOn sees just daHoliday.
bool TCalExDays::IsInBetween(std::int32_t JuliusDay) const
{
    // The day before is a holiday.
    return JuliusDay >= InBetweenLawDay() && HolidayOn(JuliusDay + 1);
}

int TCalExDays::GetDayFontIndex(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
{
    int font = cfWeekday;
    const TDayAttributes a = GetDayAttributes(Y, M, D);
    if (a & daSaturday)
        font = cfSaturday;
    else if (a & daSunday)
        font = cfSunday;
    if (a & (daHoliday | daFurikae | daKokumin)) font = cfHoliday;
    if (a & daSpecial) font = cfSpecialDay;
    return font;
}

QString TCalExDays::GetDayNames(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
{
    QStringList names;
    Matches(SpecialDayList, Y, M, D, &names);
    Matches(HolidayList, Y, M, D, &names);
    if (AutoEquinox) {
        if (IsVernalEquinoxDay(Y, M, D))
            names.append(QStringLiteral("春分の日"));
        else if (IsAutumnalEquinoxDay(Y, M, D))
            names.append(QStringLiteral("秋分の日"));
    }
    // These two come from the virtual attributes, so holidays added by an override can bring them
    // about, although the added holidays get no name here.
    const TDayAttributes a = GetDayAttributes(Y, M, D);
    if (a & daFurikae) names.append(QStringLiteral("振替休日"));
    if (a & daKokumin) names.append(QStringLiteral("国民の休日"));
    return CommaText(names);
}

std::int32_t NextMonthDay(std::int32_t JuliusDay) { return StepMonth(JuliusDay, +1); }
std::int32_t PrevMonthDay(std::int32_t JuliusDay) { return StepMonth(JuliusDay, -1); }

bool KeyStepDay(int Key, std::int32_t JuliusDay, std::int32_t& Result)
{
    // Widened so that a step past either end of the 32-bit range reaches CheckedDay as a true
    // value and throws instead of overflowing. Result is then left unchanged.
    const std::int64_t j = JuliusDay;
    switch (Key) {
    case Qt::Key_Right: Result = CheckedDay(j + 1); return true;
    case Qt::Key_Left: Result = CheckedDay(j - 1); return true;
    case Qt::Key_Up: Result = CheckedDay(j - 7); return true;
    case Qt::Key_Down: Result = CheckedDay(j + 7); return true;
    case Qt::Key_PageUp: Result = PrevMonthDay(JuliusDay); return true;
    case Qt::Key_PageDown: Result = NextMonthDay(JuliusDay); return true;
    default: return false;
    }
}

}  // namespace kd::calendar

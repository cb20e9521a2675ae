// The calendar's settings file on any bytes: every value reads within its range (font size 6 to
// 14, colours 0x00BBGGRR), a save reads back as the values it wrote, and the month the planner is
// handed names a plan file inside the program's folder.

#include "CalendarSettings.h"
#include "IniFile.h"
#include "PlanFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

bool sameSettings(const kd::calapp::CalendarSettings& a, const kd::calapp::CalendarSettings& b, bool compact)
{
    return a.Compact == b.Compact && a.ScheduleNotice == b.ScheduleNotice && a.TimeSignal == b.TimeSignal
           && a.ZOrder == b.ZOrder && a.CalendarVisible == b.CalendarVisible && a.Alpha == b.Alpha
           && a.AlphaBar == b.AlphaBar && (compact ? a.Form2 == b.Form2 : a.Form1 == b.Form1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kd::calapp;
    const QSize screen(1024, 768);
    kd::IniFile ini{QString()};
    ini.setBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    for (const FontSettings& f : {readFontSettings(ini), readFontSnapshot(ini)}) {
        check(f.Size >= kMinFontSize && f.Size <= kMaxFontSize);
        for (int k = 0; k < kFontKeyCount - 1; ++k) check(f[FontKey(k)] >= 0 && f[FontKey(k)] <= 0xFFFFFF);
    }
    for (int month = 0; month <= 13; ++month) {
        const QString file = monthPictureFile(ini, month);
        check(month >= 1 && month <= 12 ? true : file.isEmpty());
    }

    // The planner's month: a plan file beside the program, never elsewhere.
    const QString program = QStringLiteral("/suite/KdCalendar/KdCalendar");
    if (const std::optional<PlanMonth> m = readClickedMonth(ini)) {
        check(m->month >= 1 && m->month <= 12 && m->year >= kMinPlanYear && m->year <= kMaxPlanYear);
        const QFileInfo plan(planFilePath(program, m->year, m->month));
        check(plan.path() == QStringLiteral("/suite/KdCalendar"));
        check(plan.fileName().startsWith(QStringLiteral("KdCalendar ")) && plan.fileName().endsWith(QStringLiteral("plan.ini")));
        check(!plan.fileName().contains(QLatin1Char('/')));
    }

    // A save reads back as what it wrote; so do the colours and the size.
    const CalendarSettings s = readSettings(ini, screen);
    writeSettings(ini, s);
    const FontSettings f = readFontSettings(ini);
    writeFontSettings(ini, f);
    kd::IniFile again{QString()};
    again.setBytes(ini.toBytes());
    check(sameSettings(readSettings(again, screen), s, s.Compact == 1));
    check(readFontSettings(again) == f);
    return 0;
}

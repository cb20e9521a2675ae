/*
 * Holds the launcher's constant data and the small lookups over it. A program value leads to its
 * row through programEntry, while a layout value leads to a window size, an optional clock text
 * and a list of click areas. A mouse position becomes a program in two steps: areaAt picks the row
 * lying on top at that point, and the row's program field, when set, says what to toggle. The
 * tables are built on first use and never change, so references and pointers into them stay valid
 * while the program runs.
 */
#include "LaunchTable.h"

#include <stdexcept>

namespace kd::launch {

const std::vector<ProgramEntry>& programTable()
{
    static const std::vector<ProgramEntry> table = {
        {Program::News, {QStringLiteral("TKdNews1"), QStringLiteral("TKdNewsw1")}, {},
         QStringLiteral("KdNews/KdNews"), QStringLiteral("N7"), QStringLiteral("ヨミトル")},
        {Program::Sweeper, {QStringLiteral("TKdSweeper1")}, {}, QStringLiteral("KdSweeper/KdSweeper"),
         QStringLiteral("N8"), QStringLiteral("ハキラ")},
        {Program::Fancy, {QStringLiteral("TKdFancy1")}, {}, QStringLiteral("KdFancy/KdFancy"),
         QStringLiteral("N9"), QStringLiteral("きまぐれポテリ")},
        {Program::Chaser, {QStringLiteral("TKdChaser1")}, {}, QStringLiteral("KdChaser/KdChaser"),
         QStringLiteral("N10"), QStringLiteral("追っかけコロミ")},
        {Program::Diary, {QStringLiteral("TKdDiary_ma")}, QStringLiteral("TKdDiary_ps"),
         QStringLiteral("KdDiary/KdDiary"), QStringLiteral("N12"), QStringLiteral("ポムニ日記")},
        {Program::Calendar, {QStringLiteral("TKdCalendar1")}, {},
         QStringLiteral("KdCalendar/KdCalendar"), QStringLiteral("N13"),
         QStringLiteral("ポムニカレンダー")},
        {Program::Clock, {QStringLiteral("TKdClock1")}, {}, QStringLiteral("KdClock/KdClock"),
         QStringLiteral("N15"), QStringLiteral("ポムニクロック")},
        {Program::Calc, {QStringLiteral("TKdCalc1")}, {}, QStringLiteral("KdCalc/KdCalc"),
         QStringLiteral("N14"), QStringLiteral("ポムニ電卓")},
    };
    return table;
}

const ProgramEntry& programEntry(Program p)
{
    // Searched rather than indexed, because the rows follow the menu and not the enum: Calc is
    // enumerator 4 but stands in row 7, counted from 0. An enumerator without a row ends in the
    // exception.
    for (const auto& e : programTable())
        if (e.program == p) return e;
    throw std::logic_error("program not in the launcher's table");
}

QSize layoutSize(Layout l)
{
    switch (l) {
    case Layout::Round: return {205, 190};
    case Layout::Vertical: return {60, 400};
    case Layout::Horizontal: return {400, 60};
    }
    // Reached only by a value outside the enum; a default QSize is invalid, with width and height
    // -1.
    return {};
}

std::optional<ClockText> clockText(Layout l)
{
    switch (l) {
    case Layout::Vertical: return ClockText{{6, 355}, 19};
    case Layout::Horizontal: return ClockText{{4, 44}, 15};
    case Layout::Round: break;
    }
    return std::nullopt;
}

namespace {
using P = Program;
constexpr std::optional<Program> kExit = std::nullopt;
}  // namespace

const std::vector<ClickArea>& clickAreas(Layout l)
{
    // Row order matters here: Image9 starts at x 132 and Image2 ends at x 132, so the column they
    // share goes to Image2, the later row.
    static const std::vector<ClickArea> round = {
        {"Image3", {8, 24, 57, 57}, P::Sweeper},
        {"Image4", {0, 85, 57, 53}, P::Fancy},
        {"Image5", {24, 137, 57, 49}, P::Chaser},
        {"Image6", {88, 156, 33, 33}, P::Calc},
        {"Image7", {137, 137, 45, 45}, P::Clock},
        {"Image8", {158, 85, 48, 48}, P::Calendar},
        {"Image9", {132, 21, 65, 64}, P::Diary},
        {"Image2", {68, 0, 65, 60}, P::News},
        {"Image10", {116, 120, 21, 21}, kExit},
    };
    static const std::vector<ClickArea> vertical = {
        {"Image2", {35, 376, 24, 25}, kExit},
        {"Image3", {0, 352, 60, 23}, P::Clock},
        {"Image4", {13, 317, 33, 33}, P::Calc},
        {"Image5", {8, 272, 41, 41}, P::Calendar},
        {"Image6", {8, 228, 41, 41}, P::Diary},
        {"Image7", {8, 190, 41, 36}, P::Chaser},
        {"Image8", {6, 146, 43, 40}, P::Fancy},
        {"Image9", {4, 96, 45, 49}, P::Sweeper},
        {"Image10", {4, 48, 48, 49}, P::News},
    };
    static const std::vector<ClickArea> horizontal = {
        {"Image2", {378, 38, 23, 21}, kExit},
        {"Image3", {340, 21, 33, 33}, P::Calc},
        {"Image4", {288, 16, 46, 41}, P::Calendar},
        {"Image5", {245, 18, 40, 41}, P::Diary},
        {"Image6", {200, 24, 41, 36}, P::Chaser},
        {"Image7", {154, 20, 45, 40}, P::Fancy},
        {"Image8", {108, 14, 44, 46}, P::Sweeper},
        {"Image9", {56, 8, 49, 52}, P::News},
        {"Image10", {0, 43, 49, 17}, P::Clock},
    };
    switch (l) {
    case Layout::Vertical: return vertical;
    case Layout::Horizontal: return horizontal;
    case Layout::Round: break;
    }
    // A value outside the enum also lands here and gets the round areas.
    return round;
}

const ClickArea* areaAt(Layout l, QPoint pos)
{
    const auto& areas = clickAreas(l);
    // Walks from the last row back, so the first hit is the top-most area. For (132, 30) in the
    // round layout Image10 misses and Image2 hits before Image9 is tried.
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
        if (it->rect.contains(pos)) return &*it;
    return nullptr;
}

}  // namespace kd::launch

/*
 * Drives a live calendar widget with synthetic Qt events and judges the outcome by the picture it
 * paints and the day changes it reports. SetUp hooks the day-change callback and stores each
 * report with the update count reached by then. A test calls Show for a known size and ground,
 * sends a press or key, and finds a day's cell from its day number. The pixel helpers then search
 * a rectangle for the drawn colour or check that it holds a single one.
 */
#pragma once
// The month-calendar control under test: a control of the program's size with the program's
// holiday list, events recorded, and a press, release or key sent to it as the user would.

#include "DateText.h"
#include "ProgramHolidays.h"
#include "Application.h"
#include "CalEx.h"
#include "Fakes.h"
#include "Julius.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kd::calendar::widget_test {

inline std::string Rgb(const QColor& c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", c.red(), c.green(), c.blue());
    return text;
}


class CountingCalendar : public TMonthlyCalendar {
public:
    // Virtual calls made inside the base constructor do not reach this override, so the count
    // leaves them out.
    int updates = 0;
    void UpdateCalendar() override
    {
        ++updates;
        TMonthlyCalendar::UpdateCalendar();
    }
};

struct DayChange {
    std::int32_t y;
    int m, d;
    // Comparing this with cal.updates afterwards shows whether an update followed the report.
    int updatesBefore;
};

class MonthlyCalendar : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;  // before the calendar: it reads today from the clock
    CountingCalendar cal;
    std::vector<DayChange> changes;

    void SetUp() override
    {
        cal.OnDayChange = [this](QObject* sender, std::int32_t y, std::uint8_t m, std::uint8_t d) {
            EXPECT_EQ(sender, &cal);
            changes.push_back({y, m, d, cal.updates});
        };
    }

    void Show(int width = 220, int height = 114)
    {
        cal.SetColor(Qt::white);
        cal.resize(width, height);
        cal.show();
    }

    QRect CellOf(std::int32_t j) const
    {
        // Offset 10 gives column 3 of day row 2. An earlier day than the first cell makes the
        // offset negative, so j must not precede it.
        const int offset = j - cal.FirstCellJuliusDay();
        return cal.CellRect(offset % 7, offset / 7 + 1);
    }

    // The pixel of a rectangle of the picture farthest from the colour at its top-left corner: the
    // full-strength colour of what is drawn there on its background.
    QColor Ink(const QRect& rect) const { return InkOn(rect, cal.Bitmap().pixelColor(rect.topLeft())); }

    QColor InkOn(const QRect& rect, const QColor& background) const
    {
        QColor best = background;
        int bestDistance = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = cal.Bitmap().pixelColor(x, y);
                const int distance = std::abs(c.red() - background.red())
                                     + std::abs(c.green() - background.green())
                                     + std::abs(c.blue() - background.blue());
                // Strictly greater keeps the first of equal pixels in row order, and a rectangle
                // with nothing drawn returns the background. On white, grey 128 scores 381 and
                // black 765, so black wins over its blurred edge.
                if (distance > bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
        return best;
    }

    // The match is exact, alpha included, so one antialiased pixel fails it; an empty rectangle
    // passes because the loops find nothing to compare.
    bool Plain(const QRect& rect, const QColor& colour) const
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (cal.Bitmap().pixelColor(x, y) != colour) return false;
        return true;
    }

    void Press(QPoint client, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The event needs widget coordinates: with contents starting at (2,2), client point (5,5)
        // is sent as (7,7).
        const QPointF at = client + cal.contentsRect().topLeft();
        QMouseEvent press(QEvent::MouseButtonPress, at, cal.mapToGlobal(at), button, button, keys);
        QApplication::sendEvent(&cal, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cal.mapToGlobal(at), button,
                            Qt::NoButton, keys);
        QApplication::sendEvent(&cal, &release);
    }

    void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, keys);
        // Delivery is synchronous and goes straight to the control, so it needs no keyboard focus
        // and the handlers have run on return.
        QApplication::sendEvent(&cal, &event);
    }
};

// A near match, for antialiased text.
#define EXPECT_COLOUR_NEAR(actual, expected)                                                      \
    do {                                                                                          \
        const QColor a_ = (actual), e_ = (expected);                                              \
        EXPECT_TRUE(std::abs(a_.red() - e_.red()) <= 40 && std::abs(a_.green() - e_.green()) <= 40 \
                    && std::abs(a_.blue() - e_.blue()) <= 40)                                     \
            << Rgb(a_) << " is not near " << Rgb(e_);                                             \
    } while (0)
}  // namespace kd::calendar::widget_test

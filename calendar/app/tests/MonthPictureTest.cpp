// The month pictures under the date label: while the grid is hidden the window writes today's
// date over the top of the picture in the labels' colour (black unless the settings choose
// another), and the calendar can still be turned to any month under it. The date must read on
// every month's picture.

#include "DateText.h"
#include "TImage.h"
#include "WindowFixture.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace calendar_test;

namespace {

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The contrast ratio of two luminances, 1 (none) to 21 (black on white).
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Against the label's colour, the ground under it has on average the contrast that text of its
// size needs (4.5), and nine pixels in ten at least the contrast of bold or large text (3), so
// that no dark object runs through part of the date either.
TEST_F(CalendarWindow, TheDateReadsOnEveryMonthsPicture)
{
    writeIni("[Calendar]\r\nFlag=0\r\n");
    show();
    ASSERT_TRUE(form->Label1->isVisible());
    const double ink = luminance(form->Label1->palette().color(QPalette::WindowText).rgb());
    ASSERT_EQ(ink, 0.0) << "the labels' colour is black by default";
    const QRect area = form->Label1->geometry();
    ASSERT_TRUE(form->Image1->geometry().contains(area));
    for (int month = 1; month <= 12; ++month) {
        cal().SetJuliusDay(J(2006, month, 1));
        form->ShowYearMonth();
        const QImage picture = form->Image1->Picture().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture, QImage(QDir(suiteFolder()).filePath(QStringLiteral("month%1.png").arg(month)))
                               .convertToFormat(QImage::Format_RGB32))
            << "the window shows month " << month << "'s own picture";
        std::vector<double> ratios;
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const double l = luminance(picture.pixel(x - form->Image1->x(), y - form->Image1->y()));
                sum += l;
                ratios.push_back(contrast(ink, l));
            }
        std::sort(ratios.begin(), ratios.end());
        EXPECT_GE(contrast(ink, sum / double(ratios.size())), 4.5) << "month " << month;
        EXPECT_GE(ratios[ratios.size() / 10], 3.0) << "month " << month;
    }
}

}  // namespace

// The display's background and the pictures of its cells.

#include "CalcArt.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kd::assets::calculator {

using namespace kd::calc;

namespace {

// The seven segments of a figure in a 16 x 26 cell: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
QPainterPath segment(char which)
{
    const double l = 3.5, r = 12.5, t = 3.5, m = 13, b = 22.5, w = 2.6, h = w / 2;
    QPainterPath s;
    auto across = [&](double y) {
        s.moveTo(l + 0.8, y);
        s.lineTo(l + 0.8 + h, y - h);
        s.lineTo(r - 0.8 - h, y - h);
        s.lineTo(r - 0.8, y);
        s.lineTo(r - 0.8 - h, y + h);
        s.lineTo(l + 0.8 + h, y + h);
        s.closeSubpath();
    };
    auto down = [&](double x, double y0, double y1) {
        s.moveTo(x, y0 + 0.8);
        s.lineTo(x + h, y0 + 0.8 + h);
        s.lineTo(x + h, y1 - 0.8 - h);
        s.lineTo(x, y1 - 0.8);
        s.lineTo(x - h, y1 - 0.8 - h);
        s.lineTo(x - h, y0 + 0.8 + h);
        s.closeSubpath();
    };
    switch (which) {
    case 'a': across(t); break;
    case 'b': down(r, t, m); break;
    case 'c': down(r, m, b); break;
    case 'd': across(b); break;
    case 'e': down(l, m, b); break;
    case 'f': down(l, t, m); break;
    case 'g': across(m); break;
    default: break;
    }
    return s;
}

void figure(QPainter& p, const char* segments, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const char* c = segments; *c; ++c) p.drawPath(segment(*c));
}

}  // namespace

QImage digitCell(int index)
{
    static const char* const kFigures[] = {"abcdef", "bc",  "abdeg", "abcdg",  "bcfg",
                                           "acdfg",  "acdefg", "abcf", "abcdefg", "abcdfg"};
    QImage img = transparentCanvas(QSize(kCellWidth, kCellHeight));
    QPainter p(&img);
    smooth(p);
    if (index <= 9) {
        figure(p, kFigures[index], kLcdInk);
    } else if (index == kPointCell) {
        p.setPen(Qt::NoPen);
        p.setBrush(kLcdInk);
        p.drawRect(QRectF(6.5, 20.5, 3, 3));
    } else if (index == kMinusCell) {
        figure(p, "g", kLcdInk);
    } else if (index == kErrorCell) {
        figure(p, "adefg", kLcdInk);
    } else if (index == kExponentCell) {
        // a small "e" raised into the upper half of the cell, the exponent's figures full size after
        // it: unlike the error's "E", which stands alone and fills the cell
        p.translate(8, 3);
        p.scale(0.62, 0.55);
        p.translate(-8, -2.2);
        figure(p, "abdefg", kLcdInk);
    }
    // kBlankCell: nothing, the background shows
    return img;
}

QImage displayBackground()
{
    QImage img(kDisplayRect.size(), QImage::Format_RGB32);
    QPainter p(&img);
    smooth(p);
    QLinearGradient g(0, 0, 0, kCellHeight);
    g.setColorAt(0, blend(kLcd, Qt::black, 0.14));
    g.setColorAt(0.18, kLcd);
    g.setColorAt(1, blend(kLcd, Qt::white, 0.1));
    p.fillRect(img.rect(), g);
    // unlit segments in the ten cells of the text, as a real liquid-crystal glass shows them
    const QColor ghost = blend(kLcd, kLcdInk, 0.07);
    for (int cell = 1; cell <= 10; ++cell) {
        p.save();
        p.translate(cell * kCellWidth, 0);
        figure(p, "abcdefg", ghost);
        p.restore();
    }
    p.setPen(QPen(blend(kLcd, Qt::black, 0.3), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, img.width() - 1, img.height() - 1));
    return img;
}

}  // namespace kd::assets::calculator

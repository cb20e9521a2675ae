/*
 * Builds and paints the shapes the month pictures are composed of. Some functions only return a
 * colour, path or gradient, which callers usually hand to fillPath; the others paint straight
 * away, so the order of calls decides what covers what. The painter is the only state they share,
 * and those that set its pen or brush leave them changed, so a caller must set its own before
 * drawing further. Coordinates are picture pixels, with y growing downwards.
 */
#include "Scenery.h"

#include <QLinearGradient>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kd::assets::calendar {

// The fraction is not clamped: going from 200 to 240 with t at 1.5 would give 260, outside a
// channel's range, so t must stay within 0 to 1.
QColor blend(const QColor& from, const QColor& to, double t)
{
    auto part = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()),
                  part(from.alpha(), to.alpha()));
}

void fillSky(QPainter& p, std::initializer_list<std::pair<double, QColor>> stops, double bottom)
{
    QLinearGradient g(0, 0, 0, bottom);
    for (const auto& s : stops) g.setColorAt(s.first, s.second);
    // Below bottom nothing is painted, so a caller passing less than H must cover the rest itself.
    p.fillRect(QRectF(0, 0, W, bottom), g);
}

QPainterPath hills(double base, std::initializer_list<Ripple> waves)
{
    QPainterPath path;
    path.moveTo(0, H);
    for (int x = 0; x <= W; x += 4) {
        double y = base;
        // A positive sine lowers the edge, as y grows downwards. September's hills start at 150 +
        // 6 sin 2 + 3 sin 0.3, about 156.3.
        for (const Ripple& w : waves) y += w.height * std::sin(x * w.frequency + w.phase);
        path.lineTo(x, y);
    }
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

QPainterPath polygon(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    for (const QPointF& corner : corners) {
        // An empty path would start its first line at (0, 0), so the first corner has to be a
        // move.
        if (path.elementCount() == 0) path.moveTo(corner);
        else path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

QLinearGradient downward(double top, double bottom, const QColor& from, const QColor& to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

namespace {

QPainterPath blossom(const QPointF& c, double r, int petals, double turn, double notch)
{
    QPainterPath path;
    for (int i = 0; i < petals; ++i) {
        const double a = qDegreesToRadians(turn + i * 360.0 / petals);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(-r * 0.55, -r * 0.25, -r * 0.6, -r * 0.95, -r * notch, -r);
        // The tip dips between two corners: with r 15 and notch 0.14 they lie 2.1 to either side
        // and the dip is 2.1 deep.
        petal.lineTo(0, -r * (1 - notch));
        petal.lineTo(r * notch, -r);
        petal.cubicTo(r * 0.6, -r * 0.95, r * 0.55, -r * 0.25, 0, 0);
        QTransform t;
        t.translate(c.x(), c.y());
        // Set after the translation, the rotation still acts first on the petal, turning it about
        // its base before it moves to c.
        t.rotateRadians(a);
        path.addPath(t.map(petal));
    }
    // Merging petals that intersect keeps the outline pen from tracing one across another.
    return path.simplified();
}

}  // namespace

void drawBlossom(QPainter& p, const QPointF& c, double r, const QColor& petals, const QColor& heart, int count,
                 double turn, double notch)
{
    p.setPen(QPen(blend(petals, Qt::black, 0.18), 0.6));
    p.setBrush(petals);
    p.drawPath(blossom(c, r, count, turn, notch));
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.25, r * 0.25);
    p.setPen(QPen(blend(heart, Qt::black, 0.3), 0.7));
    for (int i = 0; i < count; ++i) {
        // The 36 degrees are half the step between five petals, so with that count the dots fall
        // between them.
        const double a = qDegreesToRadians(turn + 36 + i * 360.0 / count);
        p.drawPoint(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.42);
    }
}

void branch(QPainter& p, const std::vector<QPointF>& points, double width, const QColor& c)
{
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Four points give strokes of 1, 0.85 and 0.7 times the width; fewer than two points draw
        // nothing.
        const double w = width * (1.0 - 0.6 * double(i - 1) / double(points.size()));
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(points[i - 1], points[i]);
    }
}

void cloud(QPainter& p, const QPointF& at, double size, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double parts[][3] = {{0, 0, 1.0}, {-0.9, 0.25, 0.7}, {0.9, 0.25, 0.75}, {-0.4, -0.4, 0.75},
                               {0.45, -0.35, 0.7}, {1.6, 0.45, 0.45}, {-1.55, 0.45, 0.45}};
    // The puffs are painted one by one, so a translucent colour grows denser where they overlap.
    for (const auto& part : parts) p.drawEllipse(at + QPointF(part[0], part[1]) * size, part[2] * size, part[2] * size * 0.8);
}

void dateMist(QPainter& p, const QColor& tint)
{
    // A layer of the tint, nearly solid behind the date; below it and beyond its end the mist
    // thins out over a few pixels, along a gently wavy edge.
    auto ease = [](double t) {
        t = std::clamp(t, 0.0, 1.0);
        // Falls smoothly from 1 at t = 0 through 0.5 at the middle to 0 at t = 1; the clamp holds
        // it level outside.
        return 1 - t * t * (3 - 2 * t);
    };
    // Solid up to x 177 and about y 27. The wave shifts the lower edge by at most 3.7, less than
    // the margin of 5, so the date's place stays fully covered.
    const double solidRight = kDatePlace.right() + 8, solidBottom = kDatePlace.bottom() + 5;
    QImage layer(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double wave = 2.5 * std::sin(x / 17.0 + 1.0) + 1.2 * std::sin(x / 6.5);
            const double alpha = 0.9 * ease((x - solidRight) / 56) * ease((y - solidBottom - wave) / 12);
            line[x] = qRgba(tint.red(), tint.green(), tint.blue(), int(std::lround(alpha * 255)));
        }
    }
    p.drawImage(0, 0, layer);
}

}  // namespace kd::assets::calendar

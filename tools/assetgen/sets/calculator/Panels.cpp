// The seven panel designs: a plate with the display's window, the key beds and the mascot's stage.

#include "CalcArt.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace kd::assets::calculator {

using namespace kd::calc;

namespace {

enum class Material { Standard, Simple, Pipe, Wood };

struct PanelStyle {
    Material material;
    QColor body;       // the plate's main colour
    QColor bodyLow;    // its colour at the bottom (gradients) or its grain (wood)
    QColor rim;        // the outline, or the pipes' dark side
    QColor rimLight;   // the pipes' lit side
    QColor bezel;      // around the display
    QColor stage;      // behind the mascot
    QColor keyBed;     // behind the keys
    QColor ink;        // the name on the panel
};

// The designs by number (the menu lists them in another order).
const PanelStyle kStyles[kDesignCount] = {
    // 0 standard: cream plate, sky-blue rim, a pale sky behind the mascot
    {Material::Standard, QColor(255, 252, 243), QColor(241, 233, 215), QColor(84, 132, 198),
     QColor(), QColor(62, 78, 108), QColor(214, 234, 250), QColor(208, 222, 240), QColor(84, 132, 198)},
    // 1 silver pipes
    {Material::Pipe, QColor(232, 235, 240), QColor(208, 213, 222), QColor(96, 102, 114),
     QColor(246, 248, 252), QColor(70, 76, 88), QColor(218, 228, 238), QColor(214, 218, 226), QColor()},
    // 2 pink pipes
    {Material::Pipe, QColor(255, 236, 242), QColor(248, 214, 226), QColor(176, 78, 120),
     QColor(255, 222, 236), QColor(140, 70, 100), QColor(255, 246, 226), QColor(250, 218, 230), QColor()},
    // 3 simple black
    {Material::Simple, QColor(40, 40, 44), QColor(40, 40, 44), QColor(96, 96, 104), QColor(),
     QColor(16, 16, 18), QColor(56, 56, 62), QColor(), QColor(190, 190, 198)},
    // 4 simple pink
    {Material::Simple, QColor(247, 188, 206), QColor(247, 188, 206), QColor(214, 120, 156), QColor(),
     QColor(156, 82, 112), QColor(255, 222, 232), QColor(), QColor(190, 84, 128)},
    // 5 light wood
    {Material::Wood, QColor(226, 186, 136), QColor(196, 148, 96), QColor(140, 96, 56), QColor(),
     QColor(78, 52, 30), QColor(246, 234, 208), QColor(206, 164, 114), QColor(120, 80, 44)},
    // 6 dark wood
    {Material::Wood, QColor(120, 76, 46), QColor(88, 52, 30), QColor(52, 30, 16), QColor(),
     QColor(36, 22, 12), QColor(168, 128, 92), QColor(96, 60, 36), QColor(236, 210, 170)},
};

const QRectF kBody(5.5, 5.5, 229, 229);
const QRectF kBezel(18.5, 27.5, 205, 39);
const QRectF kStage(14.5, 100.5, 98, 128);
const QRectF kKeyBed(115.5, 67.5, 105, 160);
const QRectF kClearBed(19.5, 67.5, 87, 31);

// Grain of a wooden plate: rings that wander across the board, in two colours.
QImage woodGrain(const QColor& light, const QColor& dark)
{
    QImage img(kPanelSize, kPanelSize, QImage::Format_RGB32);
    for (int y = 0; y < kPanelSize; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kPanelSize; ++x) {
            const double wander = 9 * std::sin(x / 41.0) + 4 * std::sin(x / 13.0 + y / 29.0);
            const double ring = std::sin((y + wander) * 0.42 + 2.5 * std::sin(x / 67.0));
            const double fine = 0.5 + 0.5 * std::sin(x * 1.7 + y * 0.3 + std::sin(y * 0.9) * 2);
            const double t = std::clamp(0.5 + 0.38 * ring + 0.08 * fine, 0.0, 1.0);
            line[x] = blend(light, dark, t * t).rgb();
        }
    }
    return img;
}

// A tube along a path: dark at its edges, lit along a line above its middle.
void pipe(QPainter& p, const QPainterPath& path, const QColor& dark, const QColor& light, double width)
{
    p.setBrush(Qt::NoBrush);
    const int steps = 7;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        p.setPen(QPen(blend(dark, light, t), width * (1.0 - 0.82 * t), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(path.translated(-0.9 * t, -1.1 * t));
    }
}

void bolt(QPainter& p, QPointF at, const PanelStyle& s)
{
    QRadialGradient g(at - QPointF(1, 1), 4);
    g.setColorAt(0, s.rimLight);
    g.setColorAt(1, s.rim);
    p.setPen(QPen(blend(s.rim, Qt::black, 0.3), 0.8));
    p.setBrush(g);
    p.drawEllipse(at, 3.2, 3.2);
    p.setPen(QPen(blend(s.rim, Qt::black, 0.4), 1.0));
    p.drawLine(at + QPointF(-1.8, 1.8), at + QPointF(1.8, -1.8));
}

// A recessed area: a little darker at its top edge, as if pressed into the plate.
void recess(QPainter& p, const QRectF& r, double radius, const QColor& fill, bool flat)
{
    p.setPen(flat ? Qt::NoPen : QPen(blend(fill, Qt::black, 0.25), 1.0));
    if (flat) {
        p.setBrush(fill);
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, blend(fill, Qt::black, 0.1));
        g.setColorAt(0.12, fill);
        g.setColorAt(1, blend(fill, Qt::white, 0.12));
        p.setBrush(g);
    }
    p.drawRoundedRect(r, radius, radius);
}

// The little solar cell strip of a pocket calculator: four dark cells in a frame, each with a
// faint gleam across it.
void solarCells(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(40, 30, 30), 1.0));
    p.setBrush(QColor(70, 50, 48));
    p.drawRoundedRect(r, 2, 2);
    const double w = (r.width() - 2) / 4;
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(r.x() + 1.5 + i * w, r.y() + 1.5, w - 1, r.height() - 3);
        QLinearGradient gleam(cell.topLeft(), cell.bottomRight());
        gleam.setColorAt(0, QColor(112, 82, 78));
        gleam.setColorAt(0.45, QColor(88, 62, 60));
        gleam.setColorAt(1, QColor(56, 38, 38));
        p.setPen(Qt::NoPen);
        p.setBrush(gleam);
        p.drawRect(cell);
    }
}

void nameplate(QPainter& p, const PanelStyle& s)
{
    QPainterPath name;
    QFont f = font("DejaVu Sans", 11);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    name.addText(24, 21, f, QStringLiteral("POMUNI"));
    p.setPen(Qt::NoPen);
    p.setBrush(s.ink);
    p.drawPath(name);
    QPainterPath sub;
    sub.addText(24 + name.boundingRect().width() + 6, 21, font("IPAPGothic", 10, false), QStringLiteral("でんたく"));
    p.setBrush(blend(s.ink, s.body, 0.25));
    p.drawPath(sub);
}

}  // namespace

QImage panel(int design)
{
    const PanelStyle& s = kStyles[design];
    QImage img = transparentCanvas(QSize(kPanelSize, kPanelSize));
    QPainter p(&img);
    smooth(p);
    const bool simple = s.material == Material::Simple;

    // The plate.
    QPainterPath body;
    body.addRoundedRect(kBody, 22, 22);
    switch (s.material) {
    case Material::Standard: {
        QLinearGradient g(0, 6, 0, 234);
        g.setColorAt(0, s.body);
        g.setColorAt(1, s.bodyLow);
        p.setPen(QPen(s.rim, 3.0));
        p.setBrush(g);
        p.drawPath(body);
        // a soft highlight along the top edge
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(kBody.adjusted(3, 3, -3, -3), 19, 19);
        break;
    }
    case Material::Simple:
        p.setPen(QPen(s.rim, 1.5));
        p.setBrush(s.body);
        p.drawPath(body);
        break;
    case Material::Wood:
        p.setPen(QPen(s.rim, 3.0));
        p.setBrush(QBrush(woodGrain(s.body, s.bodyLow)));
        p.drawPath(body);
        p.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(kBody.adjusted(3, 3, -3, -3), 19, 19);
        break;
    case Material::Pipe: {
        // a plate inside a frame of tubes
        QLinearGradient g(0, 10, 0, 230);
        g.setColorAt(0, s.body);
        g.setColorAt(1, s.bodyLow);
        p.setPen(QPen(blend(s.bodyLow, Qt::black, 0.2), 1.0));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(10.5, 10.5, 219, 219), 14, 14);
        break;
    }
    }

    // The display window, the key beds and the mascot's stage.
    recess(p, kBezel, 7, s.bezel, simple);
    if (!simple) {
        recess(p, kStage, 12, s.stage, false);
        recess(p, kKeyBed, 9, s.keyBed, false);
        recess(p, kClearBed, 8, s.keyBed, false);
    } else {
        recess(p, kStage, 12, s.stage, true);
    }

    if (s.material == Material::Pipe) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(12, 12, 216, 216), 15, 15);
        pipe(p, frame, s.rim, s.rimLight, 10);
        // round joints at the corners, bolts along the sides
        for (const QPointF at : {QPointF(12, 12), QPointF(228, 12), QPointF(12, 228), QPointF(228, 228)}) {
            p.setPen(QPen(blend(s.rim, Qt::black, 0.3), 1.0));
            QRadialGradient knob(at - QPointF(2, 2), 9);
            knob.setColorAt(0, s.rimLight);
            knob.setColorAt(1, s.rim);
            p.setBrush(knob);
            p.drawEllipse(at, 8.5, 8.5);
        }
        for (const QPointF at : {QPointF(120, 13), QPointF(227, 120), QPointF(120, 227), QPointF(13, 120)})
            bolt(p, at, s);
    } else {
        nameplate(p, s);
        if (!simple) solarCells(p, QRectF(160.5, 10.5, 58, 13));
    }
    p.end();
    return crisp(img, &kLime);
}

}  // namespace kd::assets::calculator

// The calculator's pictures: seven 240 x 240 panel designs on lime, the display's background
// (192 x 26) and its fourteen digit cells (16 x 26, seven-segment figures), the 23 key glyphs in
// their sizes, the mascot Pomuni, a fluffy puppy (90 x 90), its 23 speech balloons (80 x 50), and
// the 64 x 64 picture of the about box and the taskbar.
//
// Shapes are drawn smoothly on a transparent canvas; then every pixel that may meet the key
// colour is made either fully opaque or fully see-through (lime in the panels), so no half-tone
// fringe stays around the window. The digit cells alone keep soft edges: they only ever lie on
// the display's background.

#include "../AssetWriter.h"
#include "../../../calculator/core/CalcPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

using namespace kd::calc;

const QColor kLime(0, 255, 0);

QColor blend(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

QImage transparentCanvas(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QPainter& smoothly(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    return p;
}

// The picture with every pixel either opaque (at least half covered) or see-through: fully
// transparent, or with a key colour given, exactly that colour (and no opaque pixel of it).
QImage crisp(const QImage& drawn, const QColor* key = nullptr)
{
    const QImage in = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(in.size(), key ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const QRgb keyRgb = key ? key->rgb() : 0;
    for (int y = 0; y < in.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            QRgb c = from[x] | 0xFF000000u;
            if (qAlpha(from[x]) < 128) c = key ? keyRgb : 0u;
            else if (key && c == keyRgb) c = qRgb(qRed(c), qGreen(c) - 1, qBlue(c));
            to[x] = c;
        }
    }
    return out;
}

QFont font(const char* family, double pixels, bool bold = true)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Text centred on a point, as a filled path (crisp at small sizes, exact placement).
void centredText(QPainter& p, const QString& text, const QFont& f, QPointF centre, const QColor& ink)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(path);
}

// --- Panels ---------------------------------------------------------------------------------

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

QImage panel(int design)
{
    const PanelStyle& s = kStyles[design];
    QImage img = transparentCanvas(QSize(kPanelSize, kPanelSize));
    QPainter p(&img);
    smoothly(p);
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

// --- Display --------------------------------------------------------------------------------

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

const QColor kLcd(196, 210, 176);
const QColor kLcdInk(30, 38, 34);

void figure(QPainter& p, const char* segments, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (const char* c = segments; *c; ++c) p.drawPath(segment(*c));
}

QImage digitCell(int index)
{
    static const char* const kFigures[] = {"abcdef", "bc",  "abdeg", "abcdg",  "bcfg",
                                           "acdfg",  "acdefg", "abcf", "abcdefg", "abcdfg"};
    QImage img = transparentCanvas(QSize(kCellWidth, kCellHeight));
    QPainter p(&img);
    smoothly(p);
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
    }
    // kBlankCell: nothing, the background shows
    return img;
}

QImage displayBackground()
{
    QImage img(kDisplayRect.size(), QImage::Format_RGB32);
    QPainter p(&img);
    smoothly(p);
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

// --- Keys -----------------------------------------------------------------------------------

struct KeyColours {
    QColor top, bottom, ink;
};

KeyColours keyColours(int number)
{
    if (number <= 11) return {QColor(255, 253, 247), QColor(226, 220, 206), QColor(66, 58, 52)};  // digits, point
    if (number == 12) return {QColor(255, 160, 104), QColor(232, 104, 64), QColor(255, 255, 255)};  // =
    if (number == 17) return {QColor(250, 128, 136), QColor(220, 76, 92), QColor(255, 255, 255)};  // AC
    if (number == 18) return {QColor(255, 196, 140), QColor(238, 150, 90), QColor(255, 255, 255)};  // C
    if (number >= 20) return {QColor(196, 224, 250), QColor(144, 186, 228), QColor(36, 64, 110)};  // memory
    return {QColor(255, 226, 160), QColor(240, 186, 96), QColor(100, 60, 24)};  // + − × ÷ √
}

// The operator signs drawn as strokes, centred in the key: sharper than a font's at this size.
bool drawSign(QPainter& p, const QString& caption, QPointF c, const QColor& ink)
{
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double a = 4.5;
    if (caption == QStringLiteral("+")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
        p.drawLine(c + QPointF(0, -a), c + QPointF(0, a));
    } else if (caption == QStringLiteral("−")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
    } else if (caption == QStringLiteral("×")) {
        p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    } else if (caption == QStringLiteral("÷")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(0, -3.6), 1.4, 1.4);
        p.drawEllipse(c + QPointF(0, 3.6), 1.4, 1.4);
    } else if (caption == QStringLiteral("=")) {
        p.drawLine(c + QPointF(-a, -2.5), c + QPointF(a, -2.5));
        p.drawLine(c + QPointF(-a, 2.5), c + QPointF(a, 2.5));
    } else if (caption == QStringLiteral("√")) {
        QPainterPath root;
        root.moveTo(c + QPointF(-6, 0.5));
        root.lineTo(c + QPointF(-4, -0.5));
        root.lineTo(c + QPointF(-1.5, 5));
        root.lineTo(c + QPointF(2, -5.5));
        root.lineTo(c + QPointF(6.5, -5.5));
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(root);
    } else {
        return false;
    }
    return true;
}

QImage keyGlyph(const KeyPlace& key)
{
    const QSize size = key.Rect.size();
    const KeyColours k = keyColours(key.Number);
    QImage img = transparentCanvas(size);
    QPainter p(&img);
    smoothly(p);
    const QRectF cap(0.5, 0.5, size.width() - 1, size.height() - 1);
    // the key's side, seen below its top
    p.setPen(QPen(blend(k.bottom, Qt::black, 0.45), 1.0));
    p.setBrush(blend(k.bottom, Qt::black, 0.18));
    p.drawRoundedRect(cap, 4.5, 4.5);
    // its top face
    const QRectF face = cap.adjusted(1, 1, -1, -2.5);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, k.top);
    g.setColorAt(1, k.bottom);
    p.setPen(QPen(blend(k.top, Qt::white, 0.5), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(face, 3.5, 3.5);

    const QString caption = QString::fromUtf8(key.Caption);
    const QPointF centre = face.center();
    if (!drawSign(p, caption, centre, k.ink)) {
        const bool word = caption.size() > 1;
        centredText(p, caption, font("DejaVu Sans", word ? 9.5 : 13), centre, k.ink);
    }
    p.end();
    return crisp(img);
}

// --- Mascot ---------------------------------------------------------------------------------

const QColor kFur(255, 216, 156);
const QColor kFurShade(243, 182, 112);
const QColor kOutline(128, 84, 52);
const QColor kBlush(250, 150, 160);

// A fluffy outline: a disc with small tufts around it.
QPainterPath fluff(QPointF c, double rx, double ry, int tufts, double tuft)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(c, rx, ry);
    for (int i = 0; i < tufts; ++i) {
        const double a = 2 * M_PI * i / tufts;
        path.addEllipse(c + QPointF(std::cos(a) * rx, std::sin(a) * ry), tuft, tuft);
    }
    return path.simplified();
}

// Pomuni, the puppy who says the keys, holding a little calculator; drawn in a 90 x 90 box.
void drawMascot(QPainter& p)
{
    const QPen outline(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // tail, a curl of fluff behind the body
    p.setPen(outline);
    p.setBrush(kFurShade);
    p.drawPath(fluff(QPointF(70, 66), 9, 8, 9, 3.2));
    // body and feet
    p.setBrush(kFur);
    p.drawPath(fluff(QPointF(45, 70), 21, 15, 16, 3.6));
    p.drawEllipse(QPointF(33, 85), 7, 3.8);
    p.drawEllipse(QPointF(57, 85), 7, 3.8);
    // ears, pointed and pink inside
    for (const int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(45 + side * 8, 18);
        ear.quadTo(45 + side * 22, 1, 45 + side * 27, 9);
        ear.quadTo(45 + side * 29, 20, 45 + side * 22, 30);
        ear.closeSubpath();
        p.setPen(outline);
        p.setBrush(kFurShade);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(45 + side * 13, 18);
        inner.quadTo(45 + side * 21, 8, 45 + side * 24, 11);
        inner.quadTo(45 + side * 25, 19, 45 + side * 21, 25);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlush);
        p.drawPath(inner);
    }
    // head
    p.setPen(outline);
    p.setBrush(kFur);
    p.drawPath(fluff(QPointF(45, 38), 24, 20, 18, 3.8));
    // a lighter muzzle
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 214));
    p.drawEllipse(QPointF(45, 46), 11, 7.5);
    // eyes with a sparkle
    p.setBrush(QColor(50, 34, 28));
    p.drawEllipse(QPointF(35, 38), 3.6, 4.4);
    p.drawEllipse(QPointF(55, 38), 3.6, 4.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(36.2, 36.4), 1.4, 1.4);
    p.drawEllipse(QPointF(56.2, 36.4), 1.4, 1.4);
    // nose and a small smile
    p.setBrush(QColor(60, 38, 30));
    p.drawEllipse(QPointF(45, 43.5), 2.6, 1.9);
    p.setPen(QPen(QColor(90, 54, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(40, 43, 5, 5), 200 * 16, 140 * 16);
    p.drawArc(QRectF(45, 43, 5, 5), 200 * 16, 140 * 16);
    // cheeks
    p.setPen(Qt::NoPen);
    p.setBrush(kBlush);
    p.drawEllipse(QPointF(27, 47), 4.5, 2.8);
    p.drawEllipse(QPointF(63, 47), 4.5, 2.8);
    // the little calculator in its paws
    const QRectF calc(35, 59, 20, 22);
    p.setPen(QPen(QColor(40, 70, 120), 1.2));
    p.setBrush(QColor(110, 160, 220));
    p.drawRoundedRect(calc, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kLcd);
    p.drawRect(QRectF(calc.x() + 3, calc.y() + 3, calc.width() - 6, 5));
    p.setBrush(QColor(250, 250, 255));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(calc.x() + 3.5 + col * 4.6, calc.y() + 10.5 + row * 3.6, 3.2, 2.4));
    p.setPen(outline);
    p.setBrush(kFur);
    p.drawEllipse(QPointF(34, 70), 4.2, 4.2);
    p.drawEllipse(QPointF(56, 70), 4.2, 4.2);
}

QImage mascot()
{
    QImage img = transparentCanvas(kMascotRect.size());
    QPainter p(&img);
    smoothly(p);
    drawMascot(p);
    p.end();
    return crisp(img);
}

QImage aboutPicture()
{
    QImage img = transparentCanvas(QSize(64, 64));
    QPainter p(&img);
    smoothly(p);
    p.scale(64.0 / 90, 64.0 / 90);
    drawMascot(p);
    p.end();
    return crisp(img);
}

// --- Balloons -------------------------------------------------------------------------------

// What Pomuni says: the reading of each digit, and eleven calls for the other keys.
const char* const kReadings[] = {"ゼロ", "いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう"};
const char* const kCalls[] = {"ぽちっ！", "えいっ！", "それっ！", "ほいっ！", "はいな！", "よいしょ！",
                              "ふむふむ", "なるほど！", "まかせて！", "どれどれ", "おみごと！"};

QImage balloon(int index)
{
    QImage img = transparentCanvas(kBalloonRect.size());
    QPainter p(&img);
    smoothly(p);
    // the bubble, its tail pointing down to the puppy's head
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 1, 78, 38), 15, 15);
    QPainterPath tail;
    tail.moveTo(33, 36);
    tail.quadTo(38, 44, 40, 49);
    tail.quadTo(43, 43, 48, 36);
    tail.closeSubpath();
    p.setPen(QPen(QColor(96, 92, 104), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));

    const QColor ink(70, 60, 80);
    if (index <= 9) {
        // the digit large, its reading beside it
        const QString reading = QString::fromUtf8(kReadings[index]);
        const double readingWidth = QFontMetricsF(font("IPAPGothic", 13)).horizontalAdvance(reading);
        const double left = (80 - (14 + 4 + readingWidth)) / 2;
        centredText(p, QString::number(index), font("DejaVu Sans", 22), QPointF(left + 7, 20),
                    QColor(232, 100, 70));
        centredText(p, reading, font("IPAPGothic", 13), QPointF(left + 18 + readingWidth / 2, 21), ink);
    } else if (index >= kFirstExclamation) {
        const QString call = QString::fromUtf8(kCalls[index - kFirstExclamation]);
        double size = 15;
        while (size > 10 && QFontMetricsF(font("IPAPGothic", size)).horizontalAdvance(call) > 68) size -= 1;
        centredText(p, call, font("IPAPGothic", size), QPointF(40, 20), ink);
    } else {
        // the two pictures the program never shows: a thoughtful pause
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(31 + i * 9, 21), 2, 2);
        }
    }
    p.end();
    return crisp(img);
}

}  // namespace

KD_ASSET_SET(calculator)
{
    for (int design = 0; design < kDesignCount; ++design)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kPanelPrefix)).arg(design + 1), panel(design));
    out.picture(QLatin1String(kDisplayFile), displayBackground());
    for (int i = 0; i < kDigitPictureCount; ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kDigitPrefix)).arg(i + 1), digitCell(i));
    for (const KeyPlace& key : kKeyPlaces)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kKeyPrefix)).arg(key.Number), keyGlyph(key));
    out.picture(QLatin1String(kMascotFile), mascot());
    for (int i = 0; i < kBalloonCount; ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kBalloonPrefix)).arg(i + 1), balloon(i));
    out.picture(QLatin1String(kAboutPictureFile), aboutPicture());
}

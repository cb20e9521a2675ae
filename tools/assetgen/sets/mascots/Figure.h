#pragma once
// The two desktop mascots are drawn as one pair of toddlers in animal-eared hoods:
//
//   ポテリ (KdFancy, 105 x 105, Poteri.cpp): a sitting girl in a pink kitten hood and a yellow
//       romper, who looks around, blinks, is lifted up and plays with three toy cars.
//   コロミ (KdChaser, 90 x 90, Koromi.cpp): a toddler in an orange puppy hood and a sky-blue romper,
//       who walks, dangles when lifted, plays when stopped and takes a pacifier or a chewy candy.
//
// Both share one head, one face and one way of drawing limbs (here and in Figure.cpp), so that
// they look like brother and sister. Figures are drawn smooth on a transparent canvas and then cut
// hard: every pixel is either fully opaque or fully transparent, so no half-tone fringe is left
// against the window's white key colour, and no pixel inside a figure is pure white (white is
// see-through there).

#include "AssetWriter.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <functional>
#include <vector>

namespace kd::assets::mascots {

// --- Colours --------------------------------------------------------------------------------

const QColor kInk(78, 54, 46), kSkin(255, 226, 204), kCheek(255, 140, 150, 120), kHair(132, 82, 52);
const QColor kSclera(250, 250, 246), kIris(72, 44, 38), kShine(253, 253, 250);  // eyes
const QColor kMouth(176, 62, 72), kTongue(244, 128, 136), kTear(150, 205, 250);

enum class Ears { Kitten, Puppy };

struct Character {
    Ears ears;
    QColor hood, hoodShade, earInner;
    QColor suit, suitShade, feet;
};

const Character kPoteri{Ears::Kitten,
                        QColor(248, 164, 184), QColor(226, 126, 152), QColor(255, 208, 218),
                        QColor(255, 214, 98), QColor(236, 182, 60), QColor(248, 164, 184)};
const Character kKoromi{Ears::Puppy,
                        QColor(240, 172, 98), QColor(206, 128, 66), QColor(190, 112, 58),
                        QColor(150, 202, 242), QColor(112, 168, 220), QColor(252, 206, 84)};

inline QPen ink(double width = 1.6)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- Canvas ---------------------------------------------------------------------------------

// A square transparent canvas to draw a figure on.
inline QImage canvas(int size) { return assets::canvas(QSize(size, size)); }

// Every pixel fully opaque or fully transparent; no opaque pixel pure white.
QImage cut(const QImage& drawn);

// A figure: what draw paints smooth on a square transparent canvas of the given size, cut.
QImage figure(int size, const std::function<void(QPainter&)>& draw);

inline QImage mirrored(const QImage& img) { return img.mirrored(true, false); }

// --- Limbs ----------------------------------------------------------------------------------

// A rounded limb from a to b: an ink outline around a stripe of colour.
void limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& colour);
// An inked ellipse of radii rx and ry around c, turned by rotate degrees.
void blob(QPainter& p, QPointF c, double rx, double ry, const QColor& fill, double rotate = 0,
          double line = 1.6);
void hand(QPainter& p, QPointF c, double r);

// --- Head and face --------------------------------------------------------------------------

enum class Eyes { Open, Closed, Happy, Wide, Squeeze, Sleepy, Teary };
enum class Mouth { Smile, Grin, O, Cry, Pacifier, ChewLeft, ChewRight, Yawn, Flat, Cat };

struct Face {
    QPointF turn;     // where the face is turned, -1..1 (x to the right, y down)
    QPointF gaze;     // where the eyes look besides
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    bool back = false;    // seen from behind
    bool tears = false;
    bool sweat = false;
};

// A face turned toward (x, y), the eyes looking a little further that way.
Face look(double x, double y, Eyes eyes = Eyes::Open, Mouth m = Mouth::Cat);

// The head of radius r around c: hood with ears, the face in its opening (or the hood's back).
void head(QPainter& p, const Character& ch, QPointF c, double r, const Face& f);
// A kitten bow on Poteri's hood, a sprig on Koromi's.
void hoodMark(QPainter& p, const Character& ch, QPointF c, double r, QPointF turn);

// --- Tray and about pictures ----------------------------------------------------------------

QImage trayIcon(const Character& ch);
QImage aboutPicture(const Character& ch, const QImage& figure);

// Writes the frames as <prefix>1.png, <prefix>2.png, ...
void writeList(AssetWriter& out, const char* prefix, const std::vector<QImage>& frames);

}  // namespace kd::assets::mascots

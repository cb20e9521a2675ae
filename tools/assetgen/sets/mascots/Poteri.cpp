// ポテリ, the face-turning mascot (KdFancy, 105 x 105): a sitting girl in a pink kitten hood and a
// yellow romper, who looks around, blinks, is lifted up and plays with three toy cars: a small red
// hatchback, a green bus and a mint box car. Her head, face and limbs are the pair's (Figure.h).

#include "Figure.h"

#include <QPainterPath>

#include <functional>

namespace {

using namespace kd::assets::mascots;

// Stacks count strokes downward from at, 4 px apart, each 2 px shorter than the one above: a
// length of 9 with a count of 3 gives 9, 7 and 5. side is a sign, 1 drawing to the right and -1 to
// the left. Once i * 2 passes length a stroke would turn round, so keep count small against
// length.
void motionLines(QPainter& p, QPointF at, double length, int count, double side)
{
    p.setPen(QPen(QColor(150, 130, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        const QPointF a = at + QPointF(0, i * 4.0);
        p.drawLine(a, a + QPointF(side * (length - i * 2), 0));
    }
}

// --- Toy cars -------------------------------------------------------------------------------

enum class Car { Hatchback, Bus, BoxCar };

void wheel(QPainter& p, QPointF c, double r)
{
    blob(p, c, r, r, QColor(64, 62, 72), 0, 1.3);
    p.setPen(Qt::NoPen);
    // The hub scales with the tyre, at 0.45 of its radius, so it keeps its proportion in cars of
    // different heights.
    p.setBrush(QColor(196, 196, 206));
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

// A toy car in box, facing left (or right when mirrored by the caller's transform).
void car(QPainter& p, Car kind, QRectF box, bool facingRight = false)
{
    p.save();
    // A point at x lands at 2 * centre - x, so the car flips within its own box. For a box from 56
    // to 102 the centre is 79 and the left edge goes to 158 - 56 = 102. The caller's box therefore
    // means the same place whichever way the car faces.
    if (facingRight) {
        p.translate(box.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    const double w = box.width(), h = box.height(), x = box.x(), y = box.y();
    const QColor glass(176, 220, 246);
    // The axles sit at 0.8 of the height and the radius is 0.2 of it, so the tyres end on the
    // bottom edge of the box, which serves as the floor. A box at y 80 and 23 high has axles at
    // 98.4, a radius of 4.6 and its floor at 103.
    const double wr = h * 0.2;
    switch (kind) {
    case Car::Hatchback: {
        const QColor red(230, 72, 72);
        QPainterPath body;
        body.moveTo(x + w * 0.04, y + h * 0.78);
        body.lineTo(x + w * 0.04, y + h * 0.55);
        body.quadTo(x + w * 0.06, y + h * 0.42, x + w * 0.22, y + h * 0.4);
        body.quadTo(x + w * 0.32, y + h * 0.08, x + w * 0.55, y + h * 0.06);
        body.quadTo(x + w * 0.86, y + h * 0.06, x + w * 0.94, y + h * 0.36);
        body.lineTo(x + w * 0.96, y + h * 0.78);
        body.closeSubpath();
        p.setPen(ink(1.5));
        p.setBrush(red);
        p.drawPath(body);
        QPainterPath win;
        win.moveTo(x + w * 0.28, y + h * 0.4);
        win.quadTo(x + w * 0.36, y + h * 0.16, x + w * 0.52, y + h * 0.15);
        win.lineTo(x + w * 0.52, y + h * 0.4);
        win.closeSubpath();
        // The rear window joins the same path as a second subpath, so one drawPath paints both.
        // They must not overlap, since QPainterPath's default odd-even fill would leave the shared
        // part empty.
        win.addRoundedRect(QRectF(x + w * 0.57, y + h * 0.15, w * 0.28, h * 0.25), 2, 2);
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawPath(win);
        blob(p, QPointF(x + w * 0.08, y + h * 0.5), w * 0.03, h * 0.06, QColor(255, 238, 130), 0, 1.0);
        // Wheels come after the body, whose lower edge at 0.78 runs behind them.
        wheel(p, QPointF(x + w * 0.24, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.76, y + h * 0.8), wr);
        break;
    }
    case Car::Bus: {
        const QColor green(128, 204, 120), cream(255, 244, 200);
        p.setPen(ink(1.5));
        p.setBrush(green);
        p.drawRoundedRect(QRectF(x + w * 0.02, y + h * 0.06, w * 0.96, h * 0.72), h * 0.16, h * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(cream);
        p.drawRect(QRectF(x + w * 0.04, y + h * 0.5, w * 0.92, h * 0.1));
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(x + w * 0.05, y + h * 0.16, w * 0.12, h * 0.28), 2, 2);  // windscreen
        // Steps of 0.18 with windows 0.13 wide leave gaps of 0.05. The last one ends at 0.24 +
        // 0.54 + 0.13 = 0.91, inside the body's right edge at 0.98.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(x + w * (0.24 + i * 0.18), y + h * 0.16, w * 0.13, h * 0.22), 1.5, 1.5);
        // The door must follow the cream band, which it interrupts, and precede the wheels, as the
        // front one covers its lower part.
        p.setBrush(QColor(96, 168, 92));
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.44, w * 0.08, h * 0.3));  // door
        blob(p, QPointF(x + w * 0.05, y + h * 0.64), w * 0.02, h * 0.05, QColor(255, 238, 130), 0, 1.0);
        wheel(p, QPointF(x + w * 0.2, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.8, y + h * 0.8), wr);
        break;
    }
    case Car::BoxCar: {
        const QColor mint(112, 206, 196);
        p.setPen(ink(1.5));
        p.setBrush(mint);
        QPainterPath body;
        body.addRoundedRect(QRectF(x + w * 0.04, y + h * 0.04, w * 0.92, h * 0.76), h * 0.14, h * 0.14);
        p.drawPath(body);
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(x + w * 0.1, y + h * 0.14, w * 0.34, h * 0.3), 2, 2);
        p.drawRoundedRect(QRectF(x + w * 0.5, y + h * 0.14, w * 0.24, h * 0.3), 2, 2);
        p.drawRoundedRect(QRectF(x + w * 0.78, y + h * 0.14, w * 0.12, h * 0.3), 2, 2);  // the odd rear window
        blob(p, QPointF(x + w * 0.07, y + h * 0.58), w * 0.03, h * 0.05, QColor(255, 238, 130), 0, 1.0);
        wheel(p, QPointF(x + w * 0.24, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.76, y + h * 0.8), wr);
        break;
    }
    }
    // Undoes the mirror as well as the pen and brush; without it everything drawn after a
    // right-facing car would be flipped too.
    p.restore();
}

// --- Poteri, sitting (105 x 105) ------------------------------------------------------------

struct PoteriPose {
    // All points are in picture coordinates. lifted moves the body, shoulders and head but not the
    // hands, so a lifted pose must give its hands where they finally belong.
    Face face;
    QPointF headAt{52, 40};
    QPointF handL{27, 87}, handR{77, 87};  // where the hands are
    bool handsBehind = false;              // hands behind the body (lifted up high)
    bool lifted = false;                   // held up: body higher, legs dangling
    // Either may stay empty. propBehind is painted before everything else, propFront over the body
    // and feet but under the head, and under the arms too unless handsBehind is set.
    std::function<void(QPainter&)> propBehind, propFront;  // toys
};

QImage poteri(const PoteriPose& pose)
{
    return figure(105, [&](QPainter& p) {
        const Character& ch = kPoteri;
        // y grows downward, so -3 raises her: the body centre goes from 80 to 77 and the shoulders
        // from 71 to 68.
        const double lift = pose.lifted ? -3 : 0;
        const QPointF body(52, 80 + lift);
        const QPointF shoulderL(34, 71 + lift), shoulderR(70, 71 + lift);

        // Calling an empty std::function throws, hence the test here and at propFront.
        if (pose.propBehind) pose.propBehind(p);
        // Legs go in before the romper so that it hides their upper ends, which start at 87,
        // inside the body.
        if (pose.lifted) {
            // legs dangling below the body
            limb(p, QPointF(44, 90 + lift), QPointF(42, 99), 8, ch.suit);
            limb(p, QPointF(60, 90 + lift), QPointF(62, 99), 8, ch.suit);
            blob(p, QPointF(41, 100), 5.5, 4.2, ch.feet, 70);
            blob(p, QPointF(63, 100), 5.5, 4.2, ch.feet, -70);
        }
        // The arms are painted in one of two places, here under the romper or later over the toy.
        // The two tests are opposites, so they are never drawn twice or left out.
        if (pose.handsBehind) {
            limb(p, shoulderL, pose.handL, 7, ch.suit);
            limb(p, shoulderR, pose.handR, 7, ch.suit);
            hand(p, pose.handL, 4.4);
            hand(p, pose.handR, 4.4);
        }
        // the romper: round body, a collar and a heart
        blob(p, body, 24, 19.5, ch.suit, 0, 1.8);
        p.setPen(Qt::NoPen);
        p.setBrush(ch.suitShade);
        p.drawEllipse(body + QPointF(0, 12), 17, 5);
        {
            QPainterPath heart;
            const QPointF h = body + QPointF(0, 4);
            // Starts at the lower tip, climbs the left lobe to the notch and returns by the right
            // lobe. The control points mirror each other in x, so change them in pairs.
            heart.moveTo(h + QPointF(0, 4.5));
            heart.cubicTo(h + QPointF(-7, -0.5), h + QPointF(-3.5, -6.5), h + QPointF(0, -2.5));
            heart.cubicTo(h + QPointF(3.5, -6.5), h + QPointF(7, -0.5), h + QPointF(0, 4.5));
            p.setPen(ink(1.1));
            p.setBrush(QColor(246, 120, 150));
            p.drawPath(heart);
        }
        if (!pose.lifted) {
            // legs forward: two round socked feet
            blob(p, QPointF(36, 96), 10, 7, ch.feet, -8);
            blob(p, QPointF(68, 96), 10, 7, ch.feet, 8);
            p.setPen(QPen(ch.hoodShade, 1.2));
            p.drawLine(QPointF(31, 95), QPointF(35, 99));
            p.drawLine(QPointF(73, 95), QPointF(69, 99));
        }
        // A toy goes in after the feet and before the front arms, so her hands lie on top of it
        // and seem to hold it.
        if (pose.propFront) pose.propFront(p);
        if (!pose.handsBehind) {
            limb(p, shoulderL, pose.handL, 7, ch.suit);
            limb(p, shoulderR, pose.handR, 7, ch.suit);
            hand(p, pose.handL, 4.4);
            hand(p, pose.handR, 4.4);
        }
        // The head shifts by 1.5 px per unit of turn, on top of the lift. The hood mark takes the
        // same centre and radius, so it stays in place on the hood.
        const QPointF hc = pose.headAt + QPointF(0, lift) + pose.face.turn * 1.5;
        head(p, ch, hc, 29, pose.face);
        hoodMark(p, ch, hc, 29, pose.face.turn);
    });
}

// Gives eleven frames whose order carries their meaning: 0 looks ahead, 1 is the blink, 2 to 9 are
// the directions and 10 is the lifted pose.
std::vector<QImage> poteriFaces()
{
    std::vector<QImage> frames;
    PoteriPose open;
    open.face = look(0, 0, Eyes::Open, Mouth::Cat);
    frames.push_back(poteri(open));
    // Copying the open pose means only the eyes differ, so nothing else jumps when she blinks.
    PoteriPose shut = open;
    shut.face.eyes = Eyes::Closed;
    frames.push_back(poteri(shut));
    // 2 above, 3 upper right, 4 right, 5 lower right, 6 below, 7 lower left, 8 left, 9 upper left
    const double d = 0.72;
    // The diagonals have a length of about 1.02 (0.72 times the root of 2), so she looks about
    // equally far in all eight directions. Negative y is up.
    const QPointF ways[8] = {{0, -1}, {d, -d}, {1, 0}, {d, d}, {0, 1}, {-d, d}, {-1, 0}, {-d, -d}};
    for (const QPointF& w : ways) {
        PoteriPose pose;
        pose.face = look(w.x(), w.y(), Eyes::Open, w.y() > 0.5 ? Mouth::O : Mouth::Cat);
        // a hand reaches out a little toward the pointer's side
        if (w.x() > 0.5) pose.handR = QPointF(82, 80 + w.y() * 6);
        // The limit of 0.5 lets the diagonals in as well. Lower left puts the hand at 80 + 0.72 *
        // 6 = 84.32, upper left at 75.68 and straight left at 80.
        if (w.x() < -0.5) pose.handL = QPointF(22, 80 + w.y() * 6);
        // Only straight up passes, as the upper diagonals stop at -0.72. It replaces the mouth
        // chosen above and raises both hands from 87 to 80.
        if (w.y() < -0.9) {
            pose.face.mouth = Mouth::Smile;
            pose.handL = QPointF(30, 80);
            pose.handR = QPointF(74, 80);
        }
        frames.push_back(poteri(pose));
    }
    PoteriPose held;
    held.face = look(0, -0.1, Eyes::Wide, Mouth::O);
    held.face.sweat = true;
    held.lifted = true;
    // Set along with lifted, so the raised arms start behind the romper; the hands at y 46 are
    // well above the shoulders at 68.
    held.handsBehind = true;
    held.handL = QPointF(16, 46);
    held.handR = QPointF(88, 46);
    frames.push_back(poteri(held));
    return frames;
}

std::vector<QImage> poteriHatchback()
{
    // 0 the car on the floor before her, 1 held up high to her right
    const struct {
        QPointF look;
        Eyes eyes;
        Mouth mouth;
        QRectF car;
        QPointF handL, handR;
    } plays[] = {
        {{0.1, 0.8}, Eyes::Happy, Mouth::Smile, {33, 78, 40, 24}, {38, 84}, {70, 86}},
        {{0.75, -0.35}, Eyes::Open, Mouth::Grin, {68, 40, 35, 21}, {22, 62}, {84, 60}},
    };
    std::vector<QImage> frames;
    for (const auto& play : plays) {
        PoteriPose pose;
        pose.face = look(play.look.x(), play.look.y(), play.eyes, play.mouth);
        // The lambda is stored in the pose, so it captures its own copy of the box and does not
        // lean on the table row.
        const QRectF box = play.car;
        pose.propFront = [box](QPainter& p) { car(p, Car::Hatchback, box); };
        pose.handL = play.handL;
        pose.handR = play.handR;
        frames.push_back(poteri(pose));
    }
    return frames;
}

std::vector<QImage> poteriBus()
{
    std::vector<QImage> frames;
    // Left edges of the 46 px bus. It covers 4 to 50, 30 to 76 and 56 to 102, and the hands set
    // below fall within these spans.
    const double xs[3] = {4, 30, 56};
    const QPointF ways[3] = {{-0.85, 0.55}, {0, 0.85}, {0.85, 0.55}};
    const Mouth mouths[3] = {Mouth::O, Mouth::Grin, Mouth::Smile};
    for (int i = 0; i < 3; ++i) {
        PoteriPose pose;
        pose.face = look(ways[i].x(), ways[i].y(), i == 1 ? Eyes::Happy : Eyes::Open, mouths[i]);
        const double x = xs[i];
        pose.propFront = [x, i](QPainter& p) {
            // Only the last bus is mirrored, so it faces right at the right side, while the others
            // face left.
            car(p, Car::Bus, QRectF(x, 80, 46, 23), i == 2);
            // The strokes trail behind the moving bus. At the left they start at 52, 2 px past its
            // rear at 50, and run right; at the right they start at 54 and run left. The middle
            // bus stands still and has none.
            if (i != 1) motionLines(p, QPointF(i == 0 ? x + 48 : x - 2, 85), 9, 3, i == 0 ? 1 : -1);
        };
        if (i == 0) pose.handL = QPointF(36, 84);
        if (i == 1) { pose.handL = QPointF(40, 84); pose.handR = QPointF(66, 84); }
        if (i == 2) pose.handR = QPointF(70, 84);
        frames.push_back(poteri(pose));
    }
    return frames;
}

std::vector<QImage> poteriBoxCar()
{
    std::vector<QImage> frames;
    // 0 the car waits beside her, 1 and 2 it rolls away, 3 it has arrived: hooray
    PoteriPose wait;
    wait.face = look(-0.7, 0.6, Eyes::Open, Mouth::Cat);
    // Faces right already, the way it rolls in the next frames.
    wait.propFront = [](QPainter& p) { car(p, Car::BoxCar, QRectF(3, 74, 30, 26), true); };
    wait.handL = QPointF(27, 82);
    frames.push_back(poteri(wait));
    const double xs[2] = {32, 56};
    for (int i = 0; i < 2; ++i) {
        PoteriPose roll;
        // Her gaze follows the car, from 0.3 to 0.8 across, as its box moves from 32 to 56.
        roll.face = look(0.3 + i * 0.5, 0.7, i ? Eyes::Open : Eyes::Happy, Mouth::Grin);
        const double x = xs[i];
        roll.propFront = [x](QPainter& p) {
            car(p, Car::BoxCar, QRectF(x, 76, 30, 26), true);
            motionLines(p, QPointF(x - 3, 83), 10, 3, -1);
        };
        // Keeps the hand over the car in both frames: 60 lies in 32 to 62, and 74 in 56 to 86.
        roll.handR = QPointF(i ? 74 : 60, 84);
        frames.push_back(poteri(roll));
    }
    PoteriPose hooray;
    hooray.face = look(0.3, -0.1, Eyes::Happy, Mouth::Grin);
    // Behind her this time: the box starts at 73 while the romper reaches 76, so her body overlaps
    // the car's rear.
    hooray.propBehind = [](QPainter& p) { car(p, Car::BoxCar, QRectF(73, 74, 30, 26), true); };
    hooray.handsBehind = false;
    hooray.handL = QPointF(18, 52);
    hooray.handR = QPointF(86, 52);
    frames.push_back(poteri(hooray));
    return frames;
}

}  // namespace

KD_ASSET_SET(fancy)
{
    // Kept in a variable because the about picture reuses frame 0, the open-eyed front view.
    const std::vector<QImage> faces = poteriFaces();
    writeList(out, "face", faces);
    writeList(out, "demio", poteriHatchback());
    writeList(out, "bus", poteriBus());
    writeList(out, "cube", poteriBoxCar());
    out.picture("fancy16.png", trayIcon(kPoteri));
    out.picture("fancy64.png", aboutPicture(kPoteri, faces[0]));
}

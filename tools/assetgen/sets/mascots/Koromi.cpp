// コロミ, the walking mascot (KdChaser, 90 x 90): a toddler in an orange puppy hood and a sky-blue
// romper, who walks (left, left and up, and the mirror images), dangles when lifted, plays when
// stopped and takes a pacifier or a chewy candy. His head, face and limbs are the pair's
// (Figure.h).
//
// Sounds "000.wav" ... "007.wav" are his voice and effects: the voice synthesizer makes the baby
// babble, plain tones the rest.

#include "Figure.h"

#include "Voice.h"

#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

using namespace kd::assets::mascots;

// Draws every frame of the walking mascot and writes them, with two small pictures and eight
// sounds, as the asset set "chaser". The walk steps have painters of their own; the other frames
// fill a KoromiPose, which koromi() turns into an image. Both ways paint through figure(), so each
// frame comes out cut to hard edges. The frame builders return lists whose order fixes the file
// numbers, so a frame put in the middle renames those after it. The set at the end runs the
// builders and then sounds().
void zee(QPainter& p, QPointF at, double size)
{
    p.setPen(ink(1.3));
    // The brush has to be off, since an open path is filled as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    QPainterPath z;
    z.moveTo(at);
    z.lineTo(at + QPointF(size, 0));
    z.lineTo(at + QPointF(0, size));
    z.lineTo(at + QPointF(size, size));
    p.drawPath(z);
}

// --- Koromi (90 x 90) -----------------------------------------------------------------------

void koromiTail(QPainter& p, QPointF at, double side)
{
    QPainterPath tail;
    tail.moveTo(at);
    tail.cubicTo(at + QPointF(side * 8, 0), at + QPointF(side * 10, -6), at + QPointF(side * 7, -11));
    p.setBrush(Qt::NoBrush);
    // The same curve is stroked twice, ink below and hood colour above, which leaves 1.5 pixels of
    // outline on each side.
    p.setPen(QPen(kInk, 6.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(kKoromi.hood, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
}

// The badge has two uses: a number from -1 to 1 slides the star sideways, and NaN leaves it out.
void koromiBody(QPainter& p, QPointF c, double rx, double ry, double badge = 0)
{
    const Character& ch = kKoromi;
    blob(p, c, rx, ry, ch.suit, 0, 1.8);
    // NaN equals nothing, not even itself, so isnan() is the way to ask. The test must stay ahead
    // of the star, whose points would all become NaN.
    if (std::isnan(badge)) return;  // seen from behind
    // a little yellow star on the chest (badge: how far it has turned toward a side)
    QPainterPath star;
    // A turned star also gets narrower: with badge -0.8 and rx 16.5 it moves 7.3 pixels to the
    // left and keeps 0.72 of its width.
    const QPointF s = c + QPointF(badge * rx * 0.55, -1);
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart and beginning at the top; even ones lie on the outer radius
        // 5.2, odd ones on the inner 2.4, which makes five tips.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? 2.4 : 5.2;
        const QPointF pt = s + QPointF(std::cos(a) * (1 - std::fabs(badge) * 0.35), std::sin(a)) * rr;
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(ink(1.0));
    p.setBrush(QColor(255, 222, 96));
    p.drawPath(star);
}

void shoe(QPainter& p, QPointF at, double facing)  // facing -1 left, +1 right, 0 front
{
    // Seen from the front a shoe is rounder and centred on the ankle point; from the side it is
    // longer, flatter and pushed 1.5 pixels toward the toes.
    if (facing == 0)
        blob(p, at, 6, 4.4, kKoromi.feet, 0, 1.5);
    else
        blob(p, at + QPointF(facing * 1.5, 0), 6.8, 4.0, kKoromi.feet, 0, 1.5);
}

// Walking toward the left, seen from the side; step 0..3: the near foot forward, passing, the far
// foot forward, passing.
QImage koromiWalkSide(int step)
{
    return figure(90, [&](QPainter& p) {
        const Character& ch = kKoromi;
        // The body rises 1.5 pixels in the passing steps 1 and 3. Hands follow through lifted(),
        // but the feet keep their own heights, so the ground doesn't move with the body.
        const double bob = step % 2 ? -1.5 : 0;
        const QPointF nearFoot[4] = {{35, 83}, {46, 84}, {57, 80}, {49, 78}};
        // The far foot takes the near foot's places two steps later, half a cycle apart. The hands
        // swing against the feet: in step 0 the near foot is forward at x = 35 while the near hand
        // is back at x = 55. The step indexes these arrays directly and must be 0 to 3.
        const QPointF farFoot[4] = {{57, 80}, {49, 78}, {35, 83}, {46, 84}};
        const QPointF nearHand[4] = {{55, 66}, {47, 68}, {37, 64}, {47, 68}};
        const QPointF farHand[4] = {{37, 64}, {48, 67}, {55, 66}, {48, 67}};
        const QPointF hip(47, 70 + bob), shoulder(47, 53 + bob);
        const auto lifted = [&](QPointF q) { return q + QPointF(0, bob); };

        // Painted from far to near: the far arm and leg, in the shade colour, go under the body,
        // the near leg over it, and the near arm over the head as well.
        limb(p, shoulder + QPointF(2, 0), lifted(farHand[step]), 6.5, ch.suitShade);
        hand(p, lifted(farHand[step]), 3.8);
        limb(p, hip + QPointF(2, 0), farFoot[step], 7.5, ch.suitShade);
        shoe(p, farFoot[step], -1);
        koromiTail(p, QPointF(62, 66 + bob), 1);
        koromiBody(p, QPointF(47, 60 + bob), 16.5, 15, -0.8);
        limb(p, hip, nearFoot[step], 7.5, ch.suit);
        shoe(p, nearFoot[step], -1);

        Face f;
        f.turn = QPointF(-0.85, 0.05);
        f.gaze = QPointF(-0.5, 0);
        f.mouth = step % 2 ? Mouth::Smile : Mouth::O;
        const QPointF hc(43, 29 + bob);
        head(p, ch, hc, 24, f);
        hoodMark(p, ch, hc, 24, f.turn);
        limb(p, shoulder, lifted(nearHand[step]), 6.5, ch.suit);
        hand(p, lifted(nearHand[step]), 3.8);
    });
}

// Walking away up and to the left, seen from behind: feet and arms take turns.
QImage koromiWalkBack(int step)
{
    return figure(90, [&](QPainter& p) {
        const Character& ch = kKoromi;
        const double bob = step % 2 ? -1.5 : 0;
        // which foot is up: the left one in step 0, none in the passing steps, the right one in 2
        const double upL = step == 0 ? 4 : step == 2 ? 0 : 1.5, upR = step == 2 ? 4 : step == 0 ? 0 : 1.5;
        // The arms swing up and down, in opposite directions: in step 0 the left hand is at y = 62
        // and the right one at 68, in step 2 the other way round.
        const double swingL = step == 0 ? -3 : step == 2 ? 3 : 0;
        const QPointF body(46, 59 + bob);
        limb(p, QPointF(40, 69 + bob), QPointF(38, 81 - upL), 7.5, ch.suit);
        limb(p, QPointF(52, 69 + bob), QPointF(54, 81 - upR), 7.5, ch.suit);
        blob(p, QPointF(38, 84 - upL), 5.6, 3.8, ch.feet, 0, 1.5);
        blob(p, QPointF(54, 84 - upR), 5.6, 3.8, ch.feet, 0, 1.5);
        const QPointF handL(28, 65 + bob + swingL), handR(64, 65 + bob - swingL);
        limb(p, QPointF(33, 53 + bob), handL, 6.5, ch.suit);
        limb(p, QPointF(59, 53 + bob), handR, 6.5, ch.suit);
        hand(p, handL, 3.8);
        hand(p, handR, 3.8);
        // The body covers the upper ends of arms and legs, and the tail goes on top because the
        // back faces us. NaN leaves out the star.
        koromiBody(p, body, 16.5, 15, std::nan(""));
        koromiTail(p, QPointF(47, 69 + bob), 1);

        Face f;
        f.back = true;
        f.turn = QPointF(-0.6, -0.4);
        head(p, ch, QPointF(44, 28 + bob), 24, f);
    });
}

// What differs from one front view to the next. Positions are pixels in the 90 x 90 frame, and the
// defaults give a standing figure with its hands in front. If both sitting and lifted are set,
// sitting wins, as koromi() asks for it first.
struct KoromiPose {
    Face face;
    bool sitting = false;
    bool lifted = false;
    QPointF handL{25, 66}, handR{65, 66};
    // Decides whether the arms are painted after the head or before the body. Raised arms need
    // false, or they would cross the hood.
    bool handsFront = true;
    QPointF headShift;
    std::function<void(QPainter&)> extra;  // candy, "z"s
};

QImage koromi(const KoromiPose& pose)
{
    return figure(90, [&](QPainter& p) {
        const Character& ch = kKoromi;
        QPointF hc, body, shoulderL, shoulderR;
        if (pose.sitting) {
            hc = QPointF(45, 37);
            body = QPointF(45, 66);
            shoulderL = QPointF(32, 58);
            shoulderR = QPointF(58, 58);
        } else if (pose.lifted) {
            hc = QPointF(45, 32);
            body = QPointF(45, 60);
            shoulderL = QPointF(32, 53);
            shoulderR = QPointF(58, 53);
        } else {
            hc = QPointF(45, 29);
            body = QPointF(45, 58);
            shoulderL = QPointF(32, 51);
            shoulderR = QPointF(58, 51);
        }
        // The head leans slightly toward where the face turns, about 1 pixel for a turn of 0.8.
        // The hood mark uses the same hc and moves along.
        hc += pose.headShift + pose.face.turn * 1.2;

        if (!pose.handsFront) {
            limb(p, shoulderL, pose.handL, 6.5, ch.suit);
            limb(p, shoulderR, pose.handR, 6.5, ch.suit);
            hand(p, pose.handL, 3.9);
            hand(p, pose.handR, 3.9);
        }
        if (pose.sitting) {
            // Sitting, the body comes first, since the legs stretch out toward us over it. In the
            // other two poses the legs come first and the body hides their tops.
            koromiBody(p, body, 18, 15);
            // legs forward, the soles toward us
            limb(p, QPointF(37, 76), QPointF(31, 81), 8, ch.suit);
            limb(p, QPointF(53, 76), QPointF(59, 81), 8, ch.suit);
            blob(p, QPointF(29, 83), 5.6, 6.4, ch.feet, 0, 1.5);
            blob(p, QPointF(61, 83), 5.6, 6.4, ch.feet, 0, 1.5);
        } else if (pose.lifted) {
            limb(p, QPointF(40, 70), QPointF(38, 80), 7.5, ch.suit);
            limb(p, QPointF(51, 70), QPointF(53, 81), 7.5, ch.suit);
            blob(p, QPointF(37, 83), 4.2, 5.6, ch.feet, 10, 1.5);
            blob(p, QPointF(54, 84), 4.2, 5.6, ch.feet, -10, 1.5);
            koromiBody(p, body, 15, 14);
        } else {
            limb(p, QPointF(39, 68), QPointF(38, 79), 7.5, ch.suit);
            limb(p, QPointF(51, 68), QPointF(52, 79), 7.5, ch.suit);
            shoe(p, QPointF(37, 82), 0);
            shoe(p, QPointF(53, 82), 0);
            koromiBody(p, body, 16, 14.5);
        }
        head(p, ch, hc, 24, pose.face);
        hoodMark(p, ch, hc, 24, pose.face.turn);
        if (pose.handsFront) {
            limb(p, shoulderL, pose.handL, 6.5, ch.suit);
            limb(p, shoulderR, pose.handR, 6.5, ch.suit);
            hand(p, pose.handL, 3.9);
            hand(p, pose.handR, 3.9);
        }
        // Painted last, so it lies over everything, but still before the cut: strokes too faint
        // for its limit disappear.
        if (pose.extra) pose.extra(p);
    });
}

std::vector<QImage> koromiWalkFrames()
{
    std::vector<QImage> frames;
    for (int step = 0; step < 4; ++step) frames.push_back(koromiWalkSide(step));
    for (int step = 0; step < 4; ++step) frames.push_back(koromiWalkBack(step));
    // The bound is the fixed 8, because the list grows inside the loop. Frames 0-3 walk left, 4-7
    // go up and left, 8-15 mirror those in the same order, and 16 and 17 are the lifted pair:
    // walk1.png to walk18.png.
    for (int i = 0; i < 8; ++i) frames.push_back(mirrored(frames[std::size_t(i)]));
    KoromiPose held;
    held.lifted = true;
    held.face = look(-0.35, 0, Eyes::Squeeze, Mouth::Cry);
    held.face.tears = true;
    // The arms reach up past the head, so they are painted behind it.
    held.handsFront = false;
    held.handL = QPointF(16, 26);
    held.handR = QPointF(74, 26);
    held.extra = [](QPainter& p) {
        p.setPen(QPen(kTear, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 44), QPointF(20, 50));
        p.drawLine(QPointF(60, 44), QPointF(64, 50));
    };
    const QImage left = koromi(held);
    frames.push_back(left);
    frames.push_back(mirrored(left));
    return frames;
}

std::vector<QImage> koromiIdleFrames()
{
    std::vector<QImage> frames;
    // The two helpers give a basic pose for a face; a frame that needs more changes its own copy
    // before drawing it. The numbers at the right are list positions, and the file number is one
    // higher: position 0 becomes idle1.png.
    auto stand = [](Face f) {
        KoromiPose k;
        k.face = f;
        k.handL = QPointF(26, 67);
        k.handR = QPointF(64, 67);
        return k;
    };
    auto sit = [](Face f) {
        KoromiPose k;
        k.sitting = true;
        k.face = f;
        k.handL = QPointF(28, 72);
        k.handR = QPointF(62, 72);
        return k;
    };
    frames.push_back(koromi(stand(look(0, 0, Eyes::Open, Mouth::Smile))));           // 0
    frames.push_back(koromi(stand(look(-0.8, 0, Eyes::Open, Mouth::O))));            // 1
    KoromiPose right = stand(look(0.8, -0.1, Eyes::Open, Mouth::Smile));
    right.handR = QPointF(70, 60);
    frames.push_back(koromi(right));                                                 // 2
    frames.push_back(koromi(sit(look(0, 0.1, Eyes::Wide, Mouth::O))));               // 3 plop
    KoromiPose clap = sit(look(0, 0, Eyes::Happy, Mouth::Grin));
    // The hand centres are 6 pixels apart and each radius is 3.9, so the hands touch. The same
    // pose is used again for position 6, with the open hands between them.
    clap.handL = QPointF(42, 60);
    clap.handR = QPointF(48, 60);
    frames.push_back(koromi(clap));                                                  // 4
    KoromiPose apart = sit(look(0, 0, Eyes::Open, Mouth::Grin));
    apart.handL = QPointF(26, 60);
    apart.handR = QPointF(64, 60);
    frames.push_back(koromi(apart));                                                 // 5
    frames.push_back(koromi(clap));                                                  // 6
    KoromiPose yawn = sit(look(0, -0.1, Eyes::Closed, Mouth::Yawn));
    // Brings the hand up beside the open mouth, which lies at about (45, 50) in this pose.
    yawn.handR = QPointF(55, 51);
    frames.push_back(koromi(yawn));                                                  // 7
    KoromiPose doze = sit(look(0.35, 0.3, Eyes::Closed, Mouth::Smile));
    doze.extra = [](QPainter& p) { zee(p, QPointF(70, 10), 6); zee(p, QPointF(79, 2), 4.5); };
    frames.push_back(koromi(doze));                                                  // 8
    KoromiPose rub = sit(look(-0.1, 0, Eyes::Sleepy, Mouth::Flat));
    // This is where the left eye falls in this pose, about (37, 41), so the hand covers it. Moving
    // the sitting head means moving this point too.
    rub.handL = QPointF(37, 40);
    frames.push_back(koromi(rub));                                                   // 9
    KoromiPose stretch = stand(look(0, -0.2, Eyes::Happy, Mouth::Grin));
    stretch.handsFront = false;
    stretch.handL = QPointF(18, 24);
    stretch.handR = QPointF(72, 24);
    frames.push_back(koromi(stretch));                                               // 10
    KoromiPose wave = stand(look(0.2, 0, Eyes::Open, Mouth::Grin));
    wave.handR = QPointF(72, 34);
    wave.extra = [](QPainter& p) {
        p.setPen(QPen(QColor(150, 130, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right: from
        // 20 to 90 degrees here. Both arcs are centred on (73, 33), next to the raised hand, with
        // radii 9 and 12.
        p.drawArc(QRectF(64, 24, 18, 18), 20 * 16, 70 * 16);
        p.drawArc(QRectF(61, 21, 24, 24), 20 * 16, 70 * 16);
    };
    frames.push_back(koromi(wave));                                                  // 11
    return frames;
}

void candy(QPainter& p, QPointF at)
{
    // a chewy candy bar in its wrapper, held up
    p.save();
    // The bar is drawn around the origin, so it tilts about its own middle, which lands on at.
    p.translate(at);
    p.rotate(-20);
    p.setPen(ink(1.3));
    p.setBrush(QColor(250, 120, 150));
    p.drawRoundedRect(QRectF(-5, -11, 10, 22), 2, 2);
    p.setBrush(QColor(255, 238, 160));
    p.drawRect(QRectF(-5, -4, 10, 7));
    p.restore();
}

std::vector<QImage> koromiMouthFrames()
{
    std::vector<QImage> frames;
    KoromiPose pacifier;
    pacifier.sitting = true;
    pacifier.face = look(0, 0, Eyes::Sleepy, Mouth::Pacifier);
    pacifier.handL = QPointF(28, 72);
    pacifier.handR = QPointF(62, 72);
    frames.push_back(koromi(pacifier));
    // The first pass chews on the left, the second on the right, which gives mouth2.png and
    // mouth3.png after the pacifier in mouth1.png.
    for (int i = 0; i < 2; ++i) {
        KoromiPose chew;
        chew.sitting = true;
        chew.face = look(i ? 0.1 : -0.1, 0, Eyes::Happy, i ? Mouth::ChewRight : Mouth::ChewLeft);
        chew.handL = QPointF(27, 64);
        chew.handR = QPointF(62, 72);
        chew.extra = [](QPainter& p) {
            candy(p, QPointF(24, 57));
            // The candy is painted over the finished figure and covers the hand, so the hand is
            // drawn once more on top and seems to hold the lower end. Its centre repeats handL,
            // and the two must be changed together.
            hand(p, QPointF(27, 64), 3.9);
        };
        frames.push_back(koromi(chew));
    }
    return frames;
}
// --- Sounds ---------------------------------------------------------------------------------

using kd::assets::babble;
using kd::assets::glide;
using kd::assets::kVowelA;
using kd::assets::kVowelI;
using kd::assets::kVowelN;
using kd::assets::kVowelU;
using kd::assets::Wave;

void sounds(kd::assets::AssetWriter& out)
{
    // Shared by the chimes of 000 and 003. Each sound below has a block and a Wave of its own, so
    // nothing carries over, and normalize() comes after the last part has been added.
    std::vector<double> soft = {0.25, 0.08};
    {
        Wave w;  // 000: hello!  "あう～" with a little chime
        babble(w, {{0.0, 0.22, 380, 520, kVowelA, kVowelA}, {0.2, 0.4, 520, 430, kVowelA, kVowelU}});
        w.tone(0.52, 1318.5, 0.35, 0.25, 0.15, soft);
        w.tone(0.6, 1760.0, 0.4, 0.25, 0.18, soft);
        w.normalize(0.75);
        out.sound("000.wav", w);
    }
    {
        Wave w;  // 001: off again  "あっ、だっ！"
        babble(w, {{0.0, 0.13, 420, 560, kVowelA, kVowelA}, {0.2, 0.2, 480, 600, kVowelA, kVowelA, 1.1}});
        glide(w, 0.42, 0.16, 500, 900, 0.25);
        w.normalize(0.75);
        out.sound("001.wav", w);
    }
    {
        Wave w;  // 002: the pacifier  "ちゅぱ、ちゅぱ"
        for (int i = 0; i < 3; ++i) {
            // The passes are 0.24 apart and the babble follows its glide by 0.05: glides at 0,
            // 0.24 and 0.48, babbles at 0.05, 0.29 and 0.53.
            glide(w, i * 0.24, 0.07, 900, 400, 0.5, 0.1);
            babble(w, {{i * 0.24 + 0.05, 0.12, 330, 300, kVowelU, kVowelN, 0.4}});
        }
        w.normalize(0.7);
        out.sound("002.wav", w);
    }
    {
        Wave w;  // 003: the candy  "んまっ！" and a happy rise
        babble(w, {{0.0, 0.18, 300, 340, kVowelN, kVowelN, 0.7}, {0.16, 0.22, 480, 620, kVowelA, kVowelA}});
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        // The notes start 0.07 apart, at 0.4, 0.47, 0.54 and 0.61, and climb to twice the first
        // frequency.
        for (int i = 0; i < 4; ++i) w.tone(0.4 + i * 0.07, notes[i], 0.3, 0.22, 0.12, soft);
        w.normalize(0.75);
        out.sound("003.wav", w);
    }
    {
        Wave w;  // 004: the accelerator on: a rising toy engine "ぶーん"
        glide(w, 0.0, 0.7, 110, 420, 0.5, 0.8);
        // A second, weaker glide at twice the values of the first. Sound 006 uses the same pairs
        // with their ends swapped, so a change to one engine sound calls for the same in the
        // other.
        glide(w, 0.0, 0.7, 220, 840, 0.2, 0.4);
        w.normalize(0.7);
        out.sound("004.wav", w);
    }
    {
        Wave w;  // 005: stopping  "むぅ～"
        babble(w, {{0.0, 0.5, 460, 330, kVowelU, kVowelU}, {0.45, 0.2, 330, 300, kVowelU, kVowelN, 0.6}});
        w.normalize(0.75);
        out.sound("005.wav", w);
    }
    {
        Wave w;  // 006: the accelerator off: the engine runs down
        glide(w, 0.0, 0.6, 420, 110, 0.5, 0.8);
        glide(w, 0.0, 0.6, 840, 220, 0.2, 0.4);
        w.normalize(0.7);
        out.sound("006.wav", w);
    }
    {
        Wave w;  // 007: picked up  "きゃっ！"
        babble(w, {{0.0, 0.09, 700, 900, kVowelI, kVowelA, 0.8}, {0.07, 0.22, 900, 760, kVowelA, kVowelA}});
        glide(w, 0.0, 0.25, 1200, 2000, 0.12, 0.1);
        w.normalize(0.75);
        out.sound("007.wav", w);
    }
}

}  // namespace

KD_ASSET_SET(chaser)
{
    const std::vector<QImage> walk = koromiWalkFrames();
    writeList(out, "walk", walk);
    const std::vector<QImage> idle = koromiIdleFrames();
    writeList(out, "idle", idle);
    writeList(out, "mouth", koromiMouthFrames());
    out.picture("chaser16.png", trayIcon(kKoromi));
    // The about picture reuses the first idle frame, the plain standing pose, which is why the
    // list is kept in a variable. Another frame put first would change this picture too.
    out.picture("chaser64.png", aboutPicture(kKoromi, idle[0]));
    sounds(out);
}

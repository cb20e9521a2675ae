#pragma once
// The desktop calendar's month pictures: 240 x 180, a season of Japan in each, drawn by one
// function a month (Winter.cpp: a snowy Fuji at the first sunrise, plum blossom, a snowy evening;
// Spring.cpp: rape and peach blossom, cherry blossom, carp streamers; Summer.cpp: hydrangeas in
// the rain, the Tanabata night, sunflowers by the sea; Autumn.cpp: the harvest moon, maples,
// ginkgo yellow) with the scenery they share here.
//
// The month pictures fill the picture area of a window keyed on lime: no pixel of them may be
// exactly lime, or the desktop would show through it.

#include "Drawing.h"
#include "../../../../calendar/app/core/CalendarPictures.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kd::assets::calendar {

constexpr int W = kd::calapp::kPictureWidth;
constexpr int H = kd::calapp::kPictureHeight;

inline QColor rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

// The colour a fraction t of the way from one colour to another, alpha too.
QColor blend(const QColor& from, const QColor& to, double t);

// A sky from the top down to bottom, through the given colour stops.
void fillSky(QPainter& p, std::initializer_list<std::pair<double, QColor>> stops, double bottom = H);

// A line of hills: the ground below a wavy edge made of a few sines.
struct Ripple {
    double height, frequency, phase;
};
QPainterPath hills(double base, std::initializer_list<Ripple> waves);

void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush);

// A closed outline through the given corners.
QPainterPath polygon(std::initializer_list<QPointF> corners);

// A brush from one colour at top down to another at bottom.
QLinearGradient downward(double top, double bottom, const QColor& from, const QColor& to);

// A flower of petals around c, turned by turn degrees; notch cuts the tip of each petal.
void drawBlossom(QPainter& p, const QPointF& c, double r, const QColor& petals, const QColor& heart, int count,
                 double turn, double notch = 0.12);

// A branch as a tapering stroke through the given points.
void branch(QPainter& p, const std::vector<QPointF>& points, double width, const QColor& c);

void cloud(QPainter& p, const QPointF& at, double size, const QColor& c);

// Where the window writes today's date over the picture while its grid is hidden: from (4, 4), in
// 16-pixel bold letters of the labels' colour, black unless the user chose another.
constexpr QRectF kDatePlace(4, 4, 165, 18);

// A soft band of pale mist across the top of a dark picture, over the date's place and a little
// beyond: the date stays readable on it in the labels' black, whatever lies below. The dark months
// (January's dawn, the nights of July and September, December's evening) draw it.
void dateMist(QPainter& p, const QColor& tint);

// The twelve months, by the files of their seasons.
void january(QPainter& p), february(QPainter& p), december(QPainter& p);  // Winter.cpp
void march(QPainter& p), april(QPainter& p), may(QPainter& p);            // Spring.cpp
void june(QPainter& p), july(QPainter& p), august(QPainter& p);           // Summer.cpp
void september(QPainter& p), october(QPainter& p), november(QPainter& p); // Autumn.cpp

}  // namespace kd::assets::calendar

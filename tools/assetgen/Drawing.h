#pragma once
// Drawing helpers that the sets share.

#include <QPainter>
#include <QtGlobal>

namespace kd::assets {

// A small generator of our own, so that scattered petals, stars and drops fall the same way in
// every build.
class Scatter {
public:
    explicit Scatter(quint32 seed) : state_(seed) {}
    double next()  // 0 <= value < 1
    {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    quint32 state_;
};

// Antialiased shapes and text, smoothly scaled pictures.
inline void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace kd::assets

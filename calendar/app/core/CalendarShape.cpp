/*
 * Turns two stored flags into one of three shapes and answers that shape's layout, kept size and
 * corner positions from fixed numbers, with no state. A caller gets the shape from shapeOf and
 * passes it to the other functions.
 */
#include "CalendarShape.h"

namespace kd::calapp {

Shape shapeOf(int compact, int calendarVisible)
{
    if (compact == 1) return Shape::Compact;
    return calendarVisible == 1 ? Shape::Full : Shape::PictureOnly;
}

ShapeLayout shapeLayout(Shape shape)
{
    const QString normalCaption = QStringLiteral("コンパクト (&C)");
    switch (shape) {
    // The values fill ShapeLayout by position, so adding or moving a field there means changing
    // all three rows.
    case Shape::Full:
        return {QSize(240, 338), true, true, false, QPoint(4, 4), false, true, true, normalCaption};
    case Shape::PictureOnly:
        return {QSize(240, 208), true, false, true, QPoint(4, 4), false, true, false, normalCaption};
    case Shape::Compact:
        return {QSize(164, 44), false, false, true, QPoint(5, 5), true, false, false,
                QStringLiteral("元のサイズ (&C)")};
    }
    // Reached only by a value outside the enum, which is laid out as Full.
    return shapeLayout(Shape::Full);
}

QSize onScreenSize(Shape shape, int alphaBar)
{
    switch (shape) {
    case Shape::Full: return QSize(240, alphaBar == 1 ? 340 : 323);
    case Shape::PictureOnly: return QSize(240, 210);
    case Shape::Compact: return QSize(164, 44);
    }
    return QSize(240, 340);
}

QPoint cornerPosition(Shape shape, Corner corner, QSize screen)
{
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomRight || corner == Corner::BottomLeft;
    const int W = screen.width();
    const int H = screen.height();
    // These stand for the left and top edges; the switch replaces them for right and bottom
    // corners. On 1920 x 1080, Full at BottomRight gets 1670, 715.
    int left = 10;
    int top = 8;
    switch (shape) {
    case Shape::Compact:
        if (right) left = W - 170;
        if (bottom) top = H - 80;
        break;
    case Shape::Full:
        if (right) left = W - 250;
        if (bottom) top = H - 365;
        break;
    case Shape::PictureOnly:
        if (right) left = W - 250;
        if (bottom) top = H - 240;
        break;
    }
    return QPoint(left, top);
}

}  // namespace kd::calapp

// The diary's pictures: the about-box picture (a diary book on a see-through background, keyed by
// its bottom-left pixel), the 16 x 16 tray icon, KdDiary.png (the 64 x 64 icon that menus and the
// desktop show for it), the placeholder picture Default.bmp shown for
// pages without a related picture, and toolbar.png, the drawn toolbar pictures (32 of 16 x 16,
// side by side) used where the desktop's icon theme has none.

#include "../AssetWriter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

void book(QPainter& p, QRect r, QColor cover)
{
    p.setPen(QPen(cover.darker(160), 1));
    p.setBrush(cover);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(QColor(250, 246, 232));
    p.drawRect(r.adjusted(r.width() / 5, 2, -2, -2));
    p.setPen(QColor(170, 160, 140));
    for (int y = r.top() + r.height() / 4; y < r.bottom() - 2; y += qMax(2, r.height() / 8))
        p.drawLine(r.left() + r.width() / 5 + 3, y, r.right() - 4, y);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 60));
    p.drawRect(r.right() - r.width() / 4, r.top(), qMax(2, r.width() / 10), r.height() / 2);
}

// One toolbar picture, drawn on a transparent 16 x 16 square.
QImage tool(int index)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(40, 60, 110), paper(255, 255, 255), fold(200, 200, 200);
    auto page = [&] {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
        p.setBrush(fold);
        p.drawPolygon(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
    };
    auto arrow = [&](bool left) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 130, 60));
        if (left)
            p.drawPolygon(QPolygon({{2, 8}, {8, 2}, {8, 5}, {14, 5}, {14, 11}, {8, 11}, {8, 14}}));
        else
            p.drawPolygon(QPolygon({{14, 8}, {8, 2}, {8, 5}, {2, 5}, {2, 11}, {8, 11}, {8, 14}}));
    };
    switch (index) {
    case 0:  // cut
        p.setPen(QPen(ink, 1.5));
        p.drawLine(5, 1, 10, 10);
        p.drawLine(11, 1, 6, 10);
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        break;
    case 1:  // copy
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(2, 2, 8, 9);
        p.drawRect(6, 5, 8, 9);
        break;
    case 2:  // paste
        p.setPen(ink);
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(2, 3, 10, 12);
        p.setBrush(paper);
        p.drawRect(7, 7, 7, 8);
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(5, 1, 4, 3);
        break;
    case 3:  // undo
    case 4: {  // redo
        QPainterPath path;
        const bool undo = index == 3;
        path.moveTo(undo ? 13 : 3, 13);
        path.cubicTo(undo ? 14 : 2, 5, undo ? 8 : 8, 4, undo ? 4 : 12, 6);
        p.setPen(QPen(QColor(30, 90, 170), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        p.drawPolygon(undo ? QPolygon({{1, 6}, {7, 2}, {7, 10}}) : QPolygon({{15, 6}, {9, 2}, {9, 10}}));
        break;
    }
    case 5:  // delete
        p.setPen(QPen(QColor(200, 30, 30), 2.5));
        p.drawLine(3, 3, 13, 13);
        p.drawLine(13, 3, 3, 13);
        break;
    case 6:  // new
        page();
        p.setPen(QColor(230, 170, 0));
        p.drawLine(11, 9, 15, 13);
        p.drawLine(15, 9, 11, 13);
        break;
    case 7:  // open
        p.setPen(ink);
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 5}, {13, 5}, {13, 14}, {1, 14}}));
        p.setBrush(QColor(250, 225, 120));
        p.drawPolygon(QPolygon({{3, 8}, {15, 8}, {13, 14}, {1, 14}}));
        break;
    case 8:  // save
        p.setPen(ink);
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(1, 1, 14, 14);
        p.setBrush(paper);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(4, 10, 8, 5);
        break;
    case 14:  // print
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(paper);
        p.drawRect(4, 10, 8, 5);
        break;
    case 21: {  // sort by date: a calendar leaf
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(1, 2, 14, 13);
        p.setBrush(QColor(200, 40, 60));
        p.drawRect(1, 2, 14, 4);
        p.setPen(QColor(80, 80, 80));
        for (int y = 8; y <= 13; y += 3)
            for (int x = 3; x <= 12; x += 3) p.drawPoint(x, y);
        break;
    }
    case 27:  // back
        arrow(true);
        break;
    case 28:  // forward
        arrow(false);
        break;
    case 31:  // tree
        p.setPen(ink);
        p.drawLine(4, 3, 4, 13);
        p.drawLine(4, 8, 9, 8);
        p.drawLine(4, 13, 9, 13);
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 1, 6, 4);
        p.drawRect(9, 6, 5, 4);
        p.drawRect(9, 11, 5, 4);
        break;
    default: {  // the rest of the sets: a page with a mark that tells them apart
        page();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv((index * 37) % 360, 160, 200));
        p.drawEllipse(QRectF(5, 7, 6, 6));
        break;
    }
    }
    p.end();
    return img;
}

}  // namespace

KD_ASSET_SET(diary)
{
    // About box: a book on magenta, which the box shows as see-through.
    QImage about(64, 64, QImage::Format_RGB32);
    about.fill(QColor(255, 0, 255));
    {
        QPainter p(&about);
        p.setRenderHint(QPainter::Antialiasing, false);
        book(p, QRect(10, 6, 44, 52), QColor(70, 120, 190));
        p.setPen(QColor(255, 255, 255));
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPixelSize(11);
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.drawText(QRect(20, 36, 30, 16), Qt::AlignCenter, QStringLiteral("日記"));
    }
    out.picture("about.png", about);

    QImage tray(16, 16, QImage::Format_ARGB32);
    tray.fill(Qt::transparent);
    {
        QPainter p(&tray);
        book(p, QRect(1, 1, 13, 14), QColor(70, 120, 190));
    }
    out.picture("tray.png", tray);

    // The icon: the tray's book drawn twice as large over a 32-unit square, on transparency.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(2, 2);
        book(p, QRect(3, 1, 26, 29), QColor(70, 120, 190));
    }
    out.picture("KdDiary.png", icon);

    // Placeholder for pages without a related picture.
    QImage placeholder(160, 120, QImage::Format_RGB32);
    placeholder.fill(QColor(245, 242, 232));
    {
        QPainter p(&placeholder);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(190, 180, 160), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(6, 6, 147, 107);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 200, 180));
        p.drawPolygon(QPolygon({{30, 95}, {65, 50}, {90, 80}, {105, 65}, {130, 95}}));
        p.drawEllipse(QRect(108, 28, 18, 18));
    }
    out.picture("Default.bmp", placeholder);

    QImage strip(32 * 16, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        for (int i = 0; i < 32; ++i) p.drawImage(i * 16, 0, tool(i));
    }
    out.picture("toolbar.png", strip);
}

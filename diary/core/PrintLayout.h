#pragma once
// Where each piece of a page's text lands when it is printed as plain text, with no printer: the
// printer's font is measured through PrintMeasure, and the result is a list of pieces with their
// sheet and position, which the window then draws.
//
// The text is laid out on the printable area from its top-left corner, in device pixels, with no
// margin:
//   - text is drawn at the position, which then moves right by the width drawn;
//   - text that would pass the right edge is cut before the first character that does not fit
//     (a character is never split) and the rest goes on on a new line; at the left edge at least
//     one character is placed, however narrow the page, so that every character is printed;
//   - a tab moves to the next stop, T = 8 average character widths: x + T - ((x + T + 1) mod T) + 1;
//     a tab that passes the right edge starts a new line;
//   - a line is as high as its tallest text plus 2, or the font's full character height when no
//     text was drawn on it;
//   - a line end moves to the left edge and down by the line's height; when the new top is below
//     the page height minus twice that height, a new sheet begins at (0, 0);
//   - a form feed (code 12) begins a new sheet at once; a carriage return alone only ends the
//     piece of text before it.
// Every line of the text is followed by a line end. Sheets after the last piece drawn are not
// printed (a form feed between two texts still gives its empty sheet).

#include <QList>
#include <QString>
#include <QStringList>

namespace kd::diary {

// The printer's font, as the layout needs to know it.
class PrintMeasure {
public:
    virtual ~PrintMeasure() = default;
    virtual int textWidth(const QString& text) const = 0;
    virtual int textHeight(const QString& text) const = 0;
};

struct PrintArea {
    int width = 0;             // the printable area, in device pixels
    int height = 0;
    int charHeight = 0;        // the font's full character height (a line with no text)
    int averageCharWidth = 0;  // gives the tab stops
};

struct PrintedPiece {
    int sheet;  // from 0
    int x;
    int y;      // the top of the text
    QString text;

    bool operator==(const PrintedPiece& o) const
    {
        return sheet == o.sheet && x == o.x && y == o.y && text == o.text;
    }
};

struct PrintLayout {
    QList<PrintedPiece> pieces;
    int sheets = 1;  // at least one, also for an empty text
};

PrintLayout layOutPrint(const QStringList& lines, const PrintMeasure& measure, const PrintArea& area);

}  // namespace kd::diary

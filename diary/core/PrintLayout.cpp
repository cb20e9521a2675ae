/*
 * Cuts each line at tabs, form feeds and carriage returns and wraps the text between them to the
 * area's width, recording every piece with its sheet and position. One Layout takes the lines in
 * order, because position, line height and sheet number carry over from step to step. The result
 * is taken after the last line.
 */
#include "PrintLayout.h"

#include <algorithm>

namespace kd::diary {
namespace {

class Layout {
public:
    Layout(const PrintMeasure& measure, const PrintArea& area) : m_(measure), a_(area) {}

    void line(const QString& line)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c != QLatin1Char('\t') && c != QLatin1Char('\f') && c != QLatin1Char('\r')) continue;
            text(line.mid(start, i - start));
            start = i + 1;
            if (c == QLatin1Char('\t')) tab();
            else if (c == QLatin1Char('\f')) newSheet();
        }
        text(line.mid(start));
        lineEnd();
    }

    PrintLayout result() const
    {
        PrintLayout r;
        r.pieces = pieces_;
        r.sheets = std::max(lastSheet_ + 1, 1);
        return r;
    }

private:
    void text(QString rest)
    {
        while (!rest.isEmpty()) {
            qsizetype n = fitting(rest, a_.width - x_);
            // At the left edge a new line would gain no room, so without this forced character
            // (two units for a surrogate pair) the loop would never end.
            if (n == 0 && x_ == 0) n = rest.at(0).isHighSurrogate() && rest.size() > 1 ? 2 : 1;
            if (n > 0) draw(rest.left(n));
            if (n == rest.size()) return;
            rest = rest.mid(n);
            lineEnd();
        }
    }

    // The number of leading UTF-16 units of text that fit in width, never ending inside a
    // character: found by galloping, then halving, so that no measurement is much longer than
    // what fits (a line of a million characters costs no more per printed line than a short one).
    qsizetype fitting(const QString& text, int width) const
    {
        // Relies on longer text never being narrower. With 10 units of 10 pixels and width 55,
        // lengths 1 and 3 fit and 7 does not; halving then tries 5 (fits) and 6 (does not), giving
        // 5.
        const auto fits = [&](qsizetype k) { return m_.textWidth(text.left(k)) <= width; };
        qsizetype good = 0, bad = -1;
        for (qsizetype step = 1;; step *= 2) {
            const qsizetype next = std::min(good + step, text.size());
            if (!fits(next)) {
                bad = next;
                break;
            }
            good = next;
            if (good == text.size()) return good;
        }
        while (bad - good > 1) {
            const qsizetype mid = good + (bad - good) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        if (good > 0 && text.at(good - 1).isHighSurrogate()) --good;
        return good;
    }

    void draw(const QString& piece)
    {
        pieces_.append({sheet_, x_, y_, piece});
        // Set only when something is drawn, so sheets begun after the last piece are not counted.
        lastSheet_ = sheet_;
        x_ += m_.textWidth(piece);
        lineHeight_ = std::max(lineHeight_, m_.textHeight(piece) + 2);
    }

    void tab()
    {
        const int t = std::max(8 * a_.averageCharWidth, 1);
        // With t = 80, x 0 and 78 both go to 80, and 80 goes to 160.
        const int next = x_ + t - ((x_ + t + 1) % t) + 1;
        if (next > a_.width) lineEnd();
        else x_ = next;
    }

    void lineEnd()
    {
        const int h = lineHeight_ > 0 ? lineHeight_ : a_.charHeight;
        x_ = 0;
        y_ += h;
        lineHeight_ = 0;
        // h is the height of the line just ended: with height 100 and h 20, a new top of 60 stays
        // and 80 starts a sheet.
        if (y_ > a_.height - 2 * h) newSheet();
    }

    void newSheet()
    {
        ++sheet_;
        x_ = y_ = 0;
        lineHeight_ = 0;
    }

    const PrintMeasure& m_;
    const PrintArea a_;
    QList<PrintedPiece> pieces_;
    int sheet_ = 0, lastSheet_ = -1;
    int x_ = 0, y_ = 0;
    int lineHeight_ = 0;  // 0 while no text was drawn on the line
};

}  // namespace

PrintLayout layOutPrint(const QStringList& lines, const PrintMeasure& measure, const PrintArea& area)
{
    Layout layout(measure, area);
    for (const QString& line : lines) layout.line(line);
    return layout.result();
}

}  // namespace kd::diary

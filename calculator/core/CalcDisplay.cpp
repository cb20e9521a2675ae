#include "CalcDisplay.h"

namespace kd::calc {

namespace {

// A mantissa and its exponent text ("E11", "E-5") cut together to the display's length; trailing
// zeros of the mantissa's fraction go, and its point with them when nothing is left behind it.
QString fitScientific(QString Mantissa, const QString& Exponent)
{
    Mantissa.truncate(qMax(1, kDisplayLength - int(Exponent.size())));
    if (Mantissa.contains(QLatin1Char('.'))) {
        while (Mantissa.endsWith(QLatin1Char('0')))
            Mantissa.chop(1);
        if (Mantissa.endsWith(QLatin1Char('.')))
            Mantissa.chop(1);
    }
    return Mantissa + Exponent;
}

}  // namespace

QString CalcDisplayText(const QString& Shown)
{
    if (Shown.size() <= kDisplayLength)
        return Shown;

    const int Exponent = Shown.indexOf(QLatin1Char('E'));
    if (Exponent >= 0)
        return fitScientific(Shown.left(Exponent), Shown.mid(Exponent));

    const int Point = Shown.indexOf(QLatin1Char('.'));
    const int IntegerEnd = Point >= 0 ? Point : int(Shown.size());
    if (IntegerEnd <= kDisplayLength)
        return Shown.left(kDisplayLength);  // only fractional digits are cut

    // More integer digits than cells: d.ddd…E<n>. The engine writes integers of this length
    // without leading zeros, so the first digit leads the mantissa.
    const bool Negative = Shown.startsWith(QLatin1Char('-'));
    const int First = Negative ? 1 : 0;
    QString Digits = Shown.mid(First, IntegerEnd - First);
    if (Point >= 0)
        Digits += Shown.mid(Point + 1);
    const QString Mantissa = (Negative ? QStringLiteral("-") : QString()) + Digits.left(1) +
                             QLatin1Char('.') + Digits.mid(1);
    return fitScientific(Mantissa, QStringLiteral("E%1").arg(IntegerEnd - First - 1));
}

int CalcCellPicture(const QString& Text, int Index)
{
    const QChar Character = Text.at(Index);
    if (Character >= QLatin1Char('0') && Character <= QLatin1Char('9'))
        return Character.unicode() - u'0';
    switch (Character.unicode()) {
    case u'.': return kPointCell;
    case u'-': return kMinusCell;
    case u'E': return Index == 0 ? kErrorCell : kExponentCell;
    default: return kBlankCell;
    }
}

std::array<int, kCellCount> CalcDisplayCells(const QString& Shown)
{
    std::array<int, kCellCount> Cells;
    Cells.fill(kNoPicture);
    const QString Text = CalcDisplayText(Shown);
    const int n = qMin(int(Text.size()), kDisplayLength);  // characters after the tenth are not drawn
    // Character i (from 1) stands in cell 10 - n + i.
    for (int i = 1; i <= n; ++i)
        Cells[kDisplayLength - n + i] = CalcCellPicture(Text, i - 1);
    return Cells;
}

}  // namespace kd::calc

/*
 * Writes the calculator's pictures: the drawing functions' results go to out.picture() under names
 * built from shared constants, with zero-based indexes turned into file numbers from 1.
 */
#include "CalcArt.h"

#include "AssetWriter.h"

using namespace kd::assets::calculator;
using namespace kd::calc;

KD_ASSET_SET(calculator)
{
    for (int design = 0; design < kDesignCount; ++design)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kPanelPrefix)).arg(design + 1), panel(design));
    out.picture(QLatin1String(kDisplayFile), displayBackground());
    for (int i = 0; i < kDigitPictureCount; ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kDigitPrefix)).arg(i + 1), digitCell(i));
    // Key files are numbered by key.Number, not by position in the table, so reordering kKeyPlaces
    // leaves the names unchanged.
    for (const KeyPlace& key : kKeyPlaces)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kKeyPrefix)).arg(key.Number), keyGlyph(key));
    out.picture(QLatin1String(kMascotFile), mascot());
    for (int i = 0; i < kBalloonCount; ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kBalloonPrefix)).arg(i + 1), balloon(i));
    out.picture(QLatin1String(kAboutPictureFile), aboutPicture());
}

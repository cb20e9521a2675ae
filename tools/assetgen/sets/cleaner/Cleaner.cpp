// The cleaner's set: ハキラ's pictures, the sound of the trash being emptied and the wallpapers.

#include "Cleaner.h"

#include "AssetWriter.h"
#include "Drawing.h"

#include <cmath>

namespace {

using kd::assets::Scatter;
using kd::assets::Wave;

Wave emptyingSound()
{
    // Two brisk sweeps of the broom (noise through a moving low-pass), then a small bright chime.
    Wave w;
    auto& s = w.samples();
    const int rate = w.sampleRate();
    s.resize(std::size_t(rate * 1.1), 0.0f);
    Scatter dice(7);
    for (int sweep = 0; sweep < 2; ++sweep) {
        const int first = int(rate * (0.02 + sweep * 0.26));
        const int count = int(rate * 0.24);
        double low = 0;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / count;
            const double envelope = std::sin(M_PI * t) * std::sin(M_PI * t);
            const double cutoff = 0.05 + 0.35 * std::sin(M_PI * t);
            low += cutoff * ((dice.next() * 2 - 1) - low);
            s[std::size_t(first + i)] += float(0.55 * envelope * low);
        }
    }
    w.tone(0.56, 1567.98, 0.5, 0.25, 0.12, {0.3, 0.1});
    w.tone(0.64, 2093.0, 0.45, 0.22, 0.12, {0.2});
    w.normalize(0.7);
    return w;
}

}  // namespace

using namespace kd::assets::cleaner;

KD_ASSET_SET(cleaner)
{
    out.picture("chara.png", characterPicture());
    out.picture("about.png", portrait());
    out.picture("tray16.png", trayIcon());
    out.sound("gomibako.wav", emptyingSound());

    const std::vector<QImage> walls = wallpapers();
    for (std::size_t i = 0; i < walls.size(); ++i)
        out.picture(QStringLiteral("wall/paper%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')), walls[i]);
}

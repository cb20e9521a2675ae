#include "LaunchSettings.h"

namespace kd::launch {

namespace {
struct PositionKey {
    const char* section;
    QPoint Positions::*field;
    QPoint offsetFromScreen;  // default = screen size - this
};
const PositionKey kPositionKeys[] = {
    {"Form1", &Positions::round, {300, 300}},
    {"Form2", &Positions::vertical, {60, 440}},
    {"Form3", &Positions::horizontal, {400, 100}},
};
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kFlgSection = QStringLiteral("flg");
const QString kFlgKey = QStringLiteral("1");
const QString kFormSection = QStringLiteral("Form");
const QString kOnShow = QStringLiteral("OnShow");
}  // namespace

Positions defaultPositions(QSize screen)
{
    Positions p;
    for (const auto& k : kPositionKeys)
        p.*k.field = QPoint(screen.width(), screen.height()) - k.offsetFromScreen;
    p.flg = 0;
    return p;
}

Positions readPositions(const IniFile& ini, QSize screen)
{
    const Positions def = defaultPositions(screen);
    Positions p;
    for (const auto& k : kPositionKeys) {
        const QString section = QString::fromLatin1(k.section);
        p.*k.field = QPoint(ini.readInteger(section, kLeft, (def.*k.field).x()),
                            ini.readInteger(section, kTop, (def.*k.field).y()));
    }
    p.flg = ini.readInteger(kFlgSection, kFlgKey, def.flg);
    return p;
}

void writePositions(IniFile& ini, const Positions& p)
{
    for (const auto& k : kPositionKeys) {
        const QString section = QString::fromLatin1(k.section);
        ini.writeInteger(section, kLeft, (p.*k.field).x());
        ini.writeInteger(section, kTop, (p.*k.field).y());
    }
    ini.writeInteger(kFlgSection, kFlgKey, p.flg);
}

int readShownLayout(const IniFile& ini)
{
    return ini.readInteger(kFormSection, kOnShow, 1);
}

void writeShownLayout(IniFile& ini, int layout)
{
    ini.writeInteger(kFormSection, kOnShow, layout);
}

}  // namespace kd::launch

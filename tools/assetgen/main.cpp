// kd_assetgen SET FOLDER: draws the pictures and synthesizes the sounds of one program's set into
// FOLDER. Every set is a source file in sets/ that registers itself with KD_ASSET_SET.

#include "AssetWriter.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <map>
#include <string>

namespace kd::assets {

static std::map<std::string, MakeSet>& sets()
{
    static std::map<std::string, MakeSet> all;
    return all;
}

bool registerSet(const char* name, MakeSet make)
{
    sets()[name] = make;
    return true;
}

}  // namespace kd::assets

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // fonts and painting need it
    if (argc != 3) {
        std::fprintf(stderr, "usage: kd_assetgen SET FOLDER\n");
        return 2;
    }
    const auto& all = kd::assets::sets();
    const auto it = all.find(argv[1]);
    if (it == all.end()) {
        std::fprintf(stderr, "kd_assetgen: no set named %s; known:", argv[1]);
        for (const auto& s : all) std::fprintf(stderr, " %s", s.first.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "kd_assetgen: cannot make %s\n", argv[2]);
        return 1;
    }
    kd::assets::AssetWriter writer(folder);
    it->second(writer);
    return 0;
}

#include "InstallRecord.h"

#include "Cp932.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kd::setup {

QString EncodeKeyBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char(char('A' + (b >> 4)));
        out += QLatin1Char(char('A' + (b & 15)));
    }
    return out;
}

QByteArray DecodeKeyBytes(const QString& encoded)
{
    QByteArray out;
    for (int i = 0; i + 1 < encoded.size(); i += 2) {
        const unsigned c1 = encoded[i].unicode() & 0xFF;
        const unsigned c2 = encoded[i + 1].unicode() & 0xFF;
        out += char((c1 * 16 + c2 - 0x51) & 0xFF);
    }
    return out;
}

QString EncodeKeyName(Engine&, const QString& name)
{
    return EncodeKeyBytes(kd::cp932::encode(name));
}

QString DecodeKeyName(const QString& encoded) { return kd::cp932::decode(DecodeKeyBytes(encoded)); }

QString GetSettingsKey(Engine& engine, const QString& name)
{
    return kSettingsKeyBase + EncodeKeyName(engine, name);
}

QString GetUninstallKey(Engine& engine, const QString& name)
{
    return kUninstallKeyBase + EncodeKeyName(engine, name);
}

bool CheckSoftName(const QString& name)
{
    if (!name.isEmpty()) return true;
    ShowMessage(QStringLiteral("ソフト名が設定されていません."), Caption::Error);
    return false;
}

QString FindFreeRecordName(const QString& installFolder, const QString& baseName)
{
    QString name = QStringLiteral("_") + baseName;
    for (int n = 1; n <= kMaxLeadingUnderscores; ++n, name.prepend(QLatin1Char('_'))) {
        const QString path = installFolder + name;
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
    }
    return QString();
}

bool IsRecordName(const QString& fileName, const QString& baseName)
{
    if (!fileName.endsWith(baseName)) return false;
    const int n = fileName.size() - baseName.size();
    if (n < 1 || n > kMaxLeadingUnderscores) return false;
    for (int i = 0; i < n; ++i)
        if (fileName[i] != QLatin1Char('_')) return false;
    return true;
}

QByteArray InstallLogText(const QStringList& files, const QString& logPath,
                          const QStringList& dirs, const QString& createdFolder)
{
    QStringList lines = files;
    lines << logPath << QStringLiteral(".") << dirs;
    if (!createdFolder.isEmpty()) lines << createdFolder;
    QString text;
    for (const QString& line : lines) text += line + QLatin1String("\r\n");
    return kd::cp932::encode(text);
}

bool WriteInstallLog(const QStringList& files, const QString& logPath, const QStringList& dirs,
                     const QString& createdFolder)
{
    for (const QStringList& list : {files, dirs, QStringList{logPath, createdFolder}})
        for (const QString& path : list)
            if (!kd::cp932::canEncode(path)) return false;
    return kd::writeFileAtomically(logPath, InstallLogText(files, logPath, dirs, createdFolder),
                                   kd::FileAccess::Shared);
}

void ParseInstallLog(const QByteArray& bytes, QStringList* files, QStringList* dirs)
{
    files->clear();
    dirs->clear();
    bool inFolders = false;
    for (QString line : kd::cp932::decode(bytes).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!inFolders && line == QLatin1String(".")) {
            inFolders = true;
            continue;
        }
        if (!line.startsWith(QLatin1Char('/'))) continue;
        (inFolders ? dirs : files)->append(line);
    }
}

bool ReadInstallLog(const QString& logPath, QStringList* files, QStringList* dirs)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        files->clear();
        dirs->clear();
        return false;
    }
    ParseInstallLog(file.readAll(), files, dirs);
    return true;
}

}  // namespace kd::setup

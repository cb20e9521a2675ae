#include "Helpers.h"

#include "Registry.h"
#include "ShellFolders.h"

#include <QDir>

namespace kd::setup {
namespace {

const QChar kDelimiter = QLatin1Char('/');

QString regRead(kd::shell::RegistryRoot root, const QString& key, const QString& name,
                const QString& def)
{
    const kd::shell::Registry reg(root);
    if (!reg.keyExists(key)) return def;
    const auto v = reg.value(key, name);
    if (!v) return QString();
    return v->type == kd::shell::RegistryValue::Type::String ? v->text : def;
}

}  // namespace

QString ExtractFileNameMbcs(const QString& path)
{
    return path.mid(path.lastIndexOf(kDelimiter) + 1);
}

QString ExtractFilePathMbcs(const QString& path)
{
    return path.left(path.lastIndexOf(kDelimiter) + 1);
}

bool EndsWithDelimiter(const QString& path, int* length)
{
    if (length) *length = int(path.toUtf8().size());
    return path.endsWith(kDelimiter);
}

QString AddTrailingDelimiter(const QString& path)
{
    return EndsWithDelimiter(path) ? path : path + kDelimiter;
}

QString RemoveTrailingDelimiter(const QString& path)
{
    if (path.size() >= 2 && path.endsWith(kDelimiter)) return path.left(path.size() - 1);
    return path;
}

QString GetSpecialFolderPath(int index)
{
    QString folder;
    switch (index) {
    case DesktopFolder: folder = kd::shell::userDesktopFolder(); break;
    case ProgramsFolder: folder = kd::shell::applicationsMenuFolder(); break;
    case ProgramFilesFolder:
        folder = RegReadMachineString(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                                      QStringLiteral("ProgramFilesDir"), QString());
        break;
    default: return QString();
    }
    return RemoveTrailingDelimiter(folder);
}

bool MakeShortcutPath(int kind, const QString& folder, const QString& name, QString* linkPath,
                      QString* folderPath)
{
    if (kind != DesktopFolder && kind != ProgramsFolder) return false;
    const QString base = GetSpecialFolderPath(kind);
    if (base.isEmpty() || name.isEmpty() || name.contains(kDelimiter)) return false;
    for (const QString& part : folder.split(kDelimiter))
        if (part == QLatin1String("..")) return false;
    const QString link = AddTrailingDelimiter(AddTrailingDelimiter(base) + folder);
    if (folderPath) *folderPath = RemoveTrailingDelimiter(link);
    if (linkPath) *linkPath = link + name + QStringLiteral(".desktop");
    return true;
}

QString RegReadUserString(const QString& key, const QString& name, const QString& def)
{
    return regRead(kd::shell::RegistryRoot::CurrentUser, key, name, def);
}

QString RegReadMachineString(const QString& key, const QString& name, const QString& def)
{
    return regRead(kd::shell::RegistryRoot::LocalMachine, key, name, def);
}

bool RegWriteUserString(const QString& key, const QString& name, const QString& value)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).setString(key, name, value);
}

bool RegWriteMachineString(const QString& key, const QString& name, const QString& value)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).setString(key, name, value);
}

namespace {

bool regWriteStrings(kd::shell::RegistryRoot root, const QString& key, const NamedStrings& values)
{
    std::vector<std::pair<QString, kd::shell::RegistryValue>> typed;
    for (const auto& [name, text] : values) typed.emplace_back(name, kd::shell::RegistryValue::string(text));
    return kd::shell::Registry(root).setValues(key, typed);
}

}  // namespace

bool RegWriteUserStrings(const QString& key, const NamedStrings& values)
{
    return regWriteStrings(kd::shell::RegistryRoot::CurrentUser, key, values);
}

bool RegWriteMachineStrings(const QString& key, const NamedStrings& values)
{
    return regWriteStrings(kd::shell::RegistryRoot::LocalMachine, key, values);
}

bool RegDeleteUserKey(const QString& key)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).deleteKey(key);
}

bool RegDeleteMachineKey(const QString& key)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).deleteKey(key);
}

QString FormatNumber(quint64 value, int width, QChar pad, bool separators)
{
    static const quint64 kLimit = 10000000000000000000ull;  // 10^19
    value %= kLimit;
    QString out;
    bool started = false;
    quint64 scale = kLimit / 10;  // 10^18, the value of place 18
    for (int place = 18; place >= 0; --place, scale /= 10) {
        const int digit = int(value / scale % 10);
        if (!started && digit == 0 && place > 0) {
            if (place < width) out += pad;
        } else {
            started = true;
            out += QChar(QLatin1Char(char('0' + digit)));
        }
        if (separators && place > 0 && place % 3 == 0) {
            if (started) out += QLatin1Char(',');
            else if (place < width) out += pad;
        }
    }
    return out;
}

}  // namespace kd::setup

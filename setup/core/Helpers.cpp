/*
 * Turns paths, shortcut folders, registry values and numbers into the forms the install and
 * uninstall routines share. The path functions work on text alone. MakeShortcutPath and
 * ShortcutMenuLevels both go through folderParts and menuId, so a folder written in two ways still
 * gets the same menu ids. The user and machine registry functions differ only in the root they
 * use, and each call makes its own Registry object, so no state is carried from one to the next.
 */
#include "Helpers.h"

#include "Cp932.h"
#include "Registry.h"
#include "ShellFolders.h"

#include <QCryptographicHash>
#include <QDir>

namespace kd::setup {
namespace {

const QChar kDelimiter = QLatin1Char('/');

// The vendor prefix of the files this program adds to the user's menu.
const QString kMenuVendor = QStringLiteral("morrowquill");

// The parts of a shortcut folder that name folders: without empty and "." parts.
QStringList folderParts(const QString& folder)
{
    // "A//B/./" gives "A" and "B". A ".." part is kept, so a caller that must refuse it has to
    // test for it.
    QStringList parts = folder.split(kDelimiter, Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts;
}

// A menu file id for text: the vendor prefix and the first 64 bits of the SHA-256 of the text in
// code page 932. The encoded name of the registry keys holds the software's name in that code
// page, so the standalone uninstaller, which has the name from there alone, gets the same ids
// even for a name with characters the code page lacks.
QString menuId(const QString& text)
{
    // The ids name files in the user's menu, so a change to the text, its encoding or the hash
    // would leave entries already installed under names that can no longer be worked out.
    const QByteArray digest =
        QCryptographicHash::hash(kd::cp932::encode(text), QCryptographicHash::Sha256);
    return kMenuVendor + QLatin1Char('-') + QString::fromLatin1(digest.left(8).toHex());
}

QString regRead(kd::shell::RegistryRoot root, const QString& key, const QString& name,
                const QString& def)
{
    const kd::shell::Registry reg(root);
    // Asked first to tell a missing key, which gives def, from a missing value, which gives empty
    // text even when def is not empty.
    if (!reg.keyExists(key)) return def;
    const auto v = reg.value(key, name);
    if (!v) return QString();
    return v->type == kd::shell::RegistryValue::Type::String ? v->text : def;
}

}  // namespace

QString ExtractFileNameMbcs(const QString& path)
{
    // Without a "/" lastIndexOf gives -1, so the part starts at 0 and is the whole path; the same
    // sum in ExtractFilePathMbcs gives a length of 0.
    return path.mid(path.lastIndexOf(kDelimiter) + 1);
}

QString ExtractFilePathMbcs(const QString& path)
{
    return path.left(path.lastIndexOf(kDelimiter) + 1);
}

bool EndsWithDelimiter(const QString& path, int* length)
{
    // Counts bytes, not characters: "ツール/" has 4 characters and a length of 10.
    if (length) *length = int(path.toUtf8().size());
    return path.endsWith(kDelimiter);
}

QString AddTrailingDelimiter(const QString& path)
{
    return EndsWithDelimiter(path) ? path : path + kDelimiter;
}

QString RemoveTrailingDelimiter(const QString& path)
{
    // The size test protects the root. Only one delimiter goes, so "/a//" becomes "/a/".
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
    // ProgramFilesFolder is a valid index for GetSpecialFolderPath but holds no shortcuts. Each
    // refusal comes before the outputs are written, so they keep their old values when this
    // returns false.
    if (kind != DesktopFolder && kind != ProgramsFolder) return false;
    const QString base = GetSpecialFolderPath(kind);
    if (base.isEmpty() || name.isEmpty() || name.contains(kDelimiter)) return false;
    for (const QString& part : folder.split(kDelimiter))
        if (part == QLatin1String("..")) return false;
    QString holder = base;
    QString fileName = name;
    // An empty folder gives the desktop folder itself, since the delimiter just added is taken off
    // again. In the menu case the file stays directly in base, and the folder counts only through
    // the id: folder "A//B" and name "C" hash "A/B/C".
    if (kind == DesktopFolder) holder = RemoveTrailingDelimiter(AddTrailingDelimiter(base) + folder);
    else fileName = menuId(folderParts(folder).join(kDelimiter) + kDelimiter + name);
    if (folderPath) *folderPath = holder;
    if (linkPath) *linkPath = AddTrailingDelimiter(holder) + fileName + QStringLiteral(".desktop");
    return true;
}

QList<kd::shell::MenuLevel> ShortcutMenuLevels(const QString& folder)
{
    QList<kd::shell::MenuLevel> levels;
    // For "A/B" the levels are "A" with the id of "A", then "B" with the id of "A/B". A "B" under
    // another parent therefore gets a different id.
    const QStringList parts = folderParts(folder);
    for (int i = 0; i < parts.size(); ++i)
        levels.append({menuId(parts.mid(0, i + 1).join(kDelimiter)), parts[i], QStringLiteral("folder")});
    return levels;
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
    // A failure gives no reason here; the functions that write several strings can pass one on.
    return kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).setString(key, name, value);
}

bool RegWriteMachineString(const QString& key, const QString& name, const QString& value)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).setString(key, name, value);
}

namespace {

bool regWriteStrings(kd::shell::RegistryRoot root, const QString& key, const NamedStrings& values,
                     QString* error)
{
    std::vector<std::pair<QString, kd::shell::RegistryValue>> typed;
    for (const auto& [name, text] : values) typed.emplace_back(name, kd::shell::RegistryValue::string(text));
    // One object serves both calls because the reason for a failure is read from the object that
    // failed. On success *error is left as it was.
    kd::shell::Registry registry(root);
    const bool written = registry.setValues(key, typed);
    if (!written && error) *error = registry.errorString();
    return written;
}

}  // namespace

bool RegWriteUserStrings(const QString& key, const NamedStrings& values, QString* error)
{
    return regWriteStrings(kd::shell::RegistryRoot::CurrentUser, key, values, error);
}

bool RegWriteMachineStrings(const QString& key, const NamedStrings& values, QString* error)
{
    return regWriteStrings(kd::shell::RegistryRoot::LocalMachine, key, values, error);
}

bool RegDeleteUserKey(const QString& key)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser).deleteKey(key);
}

bool RegDeleteMachineKey(const QString& key)
{
    return kd::shell::Registry(kd::shell::RegistryRoot::LocalMachine).deleteKey(key);
}

// Walks the places from 18 down to 0, writing pad or nothing until the first digit that is not
// zero. width counts digit places, not characters: separators come on top. With width 21, a blank
// pad and separators, 1234567 gives 12 blanks for places 18 to 7, 4 blanks for the separators
// among them, then "1,234,567", which makes 25 characters.
QString FormatNumber(quint64 value, int width, QChar pad, bool separators)
{
    static const quint64 kLimit = 10000000000000000000ull;  // 10^19
    // A quint64 can reach 20 digits; the first of them is dropped here, as the loop has only 19
    // places.
    value %= kLimit;
    QString out;
    bool started = false;
    quint64 scale = kLimit / 10;  // 10^18, the value of place 18
    // scale becomes 0 after place 0, but the loop ends before it could be divided by.
    for (int place = 18; place >= 0; --place, scale /= 10) {
        const int digit = int(value / scale % 10);
        // Place 0 is always written as a digit, so the value 0 gives "0" and not an empty text.
        if (!started && digit == 0 && place > 0) {
            if (place < width) out += pad;
        } else {
            started = true;
            out += QChar(QLatin1Char(char('0' + digit)));
        }
        // Follows places 18, 15, 12, 9, 6 and 3. Before the first digit a pad takes the comma's
        // place, which keeps numbers of different lengths aligned.
        if (separators && place > 0 && place % 3 == 0) {
            if (started) out += QLatin1Char(',');
            else if (place < width) out += pad;
        }
    }
    return out;
}

}  // namespace kd::setup

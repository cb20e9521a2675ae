/*
 * Stores a tree of keys with string and number values in one text file for each root, looked up
 * without regard to case. Nothing is cached: each read parses the file into a fresh Store, and
 * each change goes through change(), which takes a lock file, loads, edits the Store and writes it
 * back atomically. Readers take no lock. In the file a "[path]" line opens a key, and the
 * "name=sz:text" or "name=dword:number" lines after it are its values.
 */
#include "Registry.h"

#include "FileWrite.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <utility>
#include <vector>

namespace kd::shell {
namespace {

// The first line of the file must equal this exactly. Otherwise parse() fails, and change() then
// stops before writing, so a file of another kind is not overwritten.
const char kSignature[] = "KdSuite registry 1";
const int kLockWaitMs = 10000;

// Lookups compare folded text, while the spelling first written is what gets stored and listed.
QString fold(const QString& s) { return s.toCaseFolded(); }

QString rootFileName(RegistryRoot root)
{
    return root == RegistryRoot::CurrentUser ? QStringLiteral("HKCU.txt")
                                             : QStringLiteral("HKLM.txt");
}

// The one value the machine root answers without storing it.
bool isProgramFilesDir(const QString& foldedKey, const QString& name)
{
    // The key must come already folded; the name is folded here.
    return foldedKey == fold(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")) &&
           fold(name) == fold(QStringLiteral("ProgramFilesDir"));
}

QString defaultProgramFilesDir() { return QDir::homePath() + QStringLiteral("/.local/opt"); }

void escapeChar(QString& out, QChar c)
{
    // The file is read line by line, so a line break within a name or value must not be written as
    // it is. Other control characters become two hex digits: U+0001 is written as \x01.
    switch (c.unicode()) {
    case '\n': out += QLatin1String("\\n"); return;
    case '\r': out += QLatin1String("\\r"); return;
    case '\t': out += QLatin1String("\\t"); return;
    default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
}

QString escapeName(const QString& s)
{
    QString out;
    for (QChar c : s) {
        // An escaped "=" cannot end the name early, and an escaped "[" keeps a value line from
        // looking like a key line. The name a=b is written as a\=b.
        if (c == QLatin1Char('\\') || c == QLatin1Char('=') || c == QLatin1Char('['))
            out += QLatin1Char('\\');
        escapeChar(out, c);
    }
    return out;
}

QString escapeValue(const QString& s)
{
    QString out;
    for (QChar c : s) {
        // A value runs to the end of its line, so apart from control characters only the backslash
        // needs escaping here.
        if (c == QLatin1Char('\\')) out += QLatin1Char('\\');
        escapeChar(out, c);
    }
    return out;
}

// Reads escaped text from s at i up to an unescaped stop character (or the end). Returns false for
// a broken escape.
bool unescape(const QString& s, int& i, QChar stop, QString* out)
{
    while (i < s.size()) {
        const QChar c = s[i];
        // i is left on the stop character itself, so the caller has to step over it.
        if (!stop.isNull() && c == stop) return true;
        ++i;
        if (c != QLatin1Char('\\')) {
            *out += c;
            continue;
        }
        if (i >= s.size()) return false;
        const QChar e = s[i++];
        if (e == QLatin1Char('n')) *out += QLatin1Char('\n');
        else if (e == QLatin1Char('r')) *out += QLatin1Char('\r');
        else if (e == QLatin1Char('t')) *out += QLatin1Char('\t');
        else if (e == QLatin1Char('x')) {
            bool ok = false;
            const uint code = s.mid(i, 2).toUInt(&ok, 16);
            // Both digits must be present: the size test refuses an escape cut short by the end of
            // the text, such as \x1.
            if (!ok || i + 2 > s.size()) return false;
            *out += QChar(code);
            i += 2;
        } else {
            *out += e;
        }
    }
    // At the end of the text, success depends on the caller: with a stop character given, not
    // meeting it is a failure, as for a value line without "=".
    return stop.isNull();
}

// Whether key names a key: no empty part, no control character, not too long.
bool isKeyPath(const QString& key)
{
    // The empty path is valid and names the root key.
    if (key.isEmpty()) return true;
    if (key.size() > kMaxKeyPathLength) return false;
    // Starting as if after a backslash makes a leading one count as an empty part, so \A is
    // refused just as A\\B is. The final test refuses a trailing one.
    QChar previous = QLatin1Char('\\');
    for (QChar c : key) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
        if (c == QLatin1Char('\\') && previous == QLatin1Char('\\')) return false;
        previous = c;
    }
    return previous != QLatin1Char('\\');
}

}  // namespace

bool splitKeyPath(const QString& key, QStringList* parts)
{
    // parts is emptied even when the path is refused. For the root it stays empty, because split()
    // would give one empty part.
    parts->clear();
    if (!isKeyPath(key)) return false;
    if (!key.isEmpty()) *parts = key.split(QLatin1Char('\\'));
    return true;
}

// Keys and values are found through indexes of their folded names, so that reading a file, or
// changing it, takes time linear in its size.
struct Registry::Store {
    // valueIndex must hold the position of each value in values, so whatever moves the values has
    // to update it.
    struct Key {
        QString path;    // as first written
        QString folded;  // lookup form
        std::vector<std::pair<QString, RegistryValue>> values;
        QHash<QString, size_t> valueIndex;  // folded name -> position in values

        // Sets the value of that name, or adds it at the end.
        void set(const QString& name, const RegistryValue& v)
        {
            const QString key = fold(name);
            const auto it = valueIndex.constFind(key);
            if (it != valueIndex.constEnd()) {
                // Only the value changes; the name keeps its first spelling and its place.
                values[*it].second = v;
                return;
            }
            valueIndex.insert(key, values.size());
            values.emplace_back(name, v);
        }
        bool remove(const QString& name)
        {
            const auto it = valueIndex.constFind(fold(name));
            if (it == valueIndex.constEnd()) return false;
            values.erase(values.begin() + std::ptrdiff_t(*it));
            // Erasing shifts each later value down by one, so the old positions no longer hold.
            // With three values, removing position 1 moves the last from 2 to 1.
            valueIndex.clear();
            for (size_t i = 0; i < values.size(); ++i) valueIndex.insert(fold(values[i].first), i);
            return true;
        }
        const RegistryValue* value(const QString& name) const
        {
            const auto it = valueIndex.constFind(fold(name));
            return it == valueIndex.constEnd() ? nullptr : &values[*it].second;
        }
    };
    std::vector<Key> keys;
    QHash<QString, size_t> index;  // folded path -> position in keys

    Key* find(const QString& foldedPath)
    {
        const auto it = index.constFind(foldedPath);
        return it == index.constEnd() ? nullptr : &keys[*it];
    }
    // Does not look for an existing key, so the caller must know that the path is absent. The new
    // element may make the vector move its storage, which invalidates Key pointers obtained
    // earlier; make() therefore copies the parent's path before adding.
    Key* add(const QString& path)
    {
        index.insert(fold(path), keys.size());
        keys.push_back(Key{path, fold(path), {}, {}});
        return &keys.back();
    }
    // Keeps the keys for which keep() says so, in their order.
    template <typename Keep>
    void filter(Keep keep)
    {
        std::vector<Key> kept;
        for (Key& k : keys)
            if (keep(k)) kept.push_back(std::move(k));
        keys = std::move(kept);
        // Dropped keys shift the positions of those after them, so the index is built anew from
        // the kept ones.
        index.clear();
        for (size_t i = 0; i < keys.size(); ++i) index.insert(keys[i].folded, i);
    }
    // Finds or makes the key of a valid path and every parent. The search goes up from the key
    // itself, so a key whose parent exists (as in every file the store writes, parents first)
    // costs the length of its path.
    Key* make(const QString& path)
    {
        // For A\B\C when only A exists, cut goes from 5 to 3 (A\B, not found) and then to 1 (A,
        // found). The remaining B\C is split, and A\B and A\B\C are added in that order.
        if (Key* whole = find(fold(path))) return whole;
        qsizetype cut = path.size();  // path.left(cut) names the deepest key found
        Key* found = nullptr;
        while (!found && cut > 0) {
            cut = path.lastIndexOf(QLatin1Char('\\'), cut - 1);
            // No backslash is left, so the next lookup is for the root.
            if (cut < 0) cut = 0;
            found = find(fold(path.left(cut)));
        }
        Key* key = found ? found : add(QString());  // the root, the one key of the empty path
        if (path.isEmpty()) return key;
        // A parent found keeps its own spelling; the new parts keep the caller's.
        QString made = key->path;
        // Past a found parent, cut + 1 also skips the backslash; from the root the whole path is
        // taken.
        for (const QString& part : path.mid(cut == 0 ? 0 : cut + 1).split(QLatin1Char('\\'))) {
            made = made.isEmpty() ? part : made + QLatin1Char('\\') + part;
            key = add(made);
        }
        return key;
    }

    // Keys are written in the order they were made, parents before children, and the root as "[]".
    // Paths need no escaping, because isKeyPath() admits no control characters and the reader
    // takes everything between the outer brackets.
    QByteArray toBytes() const
    {
        QString text = QLatin1String(kSignature) + QLatin1Char('\n');
        for (const Key& k : keys) {
            text += QLatin1Char('[') + k.path + QLatin1String("]\n");
            for (const auto& [name, v] : k.values) {
                text += escapeName(name) + QLatin1Char('=');
                if (v.type == RegistryValue::Type::String)
                    text += QLatin1String("sz:") + escapeValue(v.text);
                else
                    text += QLatin1String("dword:") + QString::number(v.number);
                text += QLatin1Char('\n');
            }
        }
        return text.toUtf8();
    }

    // False when the text is not a registry file. Lines that cannot be read are passed over.
    bool parse(const QByteArray& bytes)
    {
        keys.clear();
        const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        if (lines.isEmpty() || lines.first() != QLatin1String(kSignature)) return false;
        Key* current = nullptr;
        for (int n = 1; n < lines.size(); ++n) {
            const QString& line = lines[n];
            // The newline after the last line leaves an empty string at the end of the split.
            if (line.isEmpty()) continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                const QString path = line.mid(1, line.size() - 2);
                // A refused path clears current, so the values below it are passed over instead of
                // landing in the key before it.
                current = isKeyPath(path) ? make(path) : nullptr;
                continue;
            }
            if (!current) continue;
            int i = 0;
            QString name;
            // For a\=b=sz:x the name becomes a=b and i stops at 4, the second "=", so rest is
            // "sz:x".
            if (!unescape(line, i, QLatin1Char('='), &name) || i >= line.size()) continue;
            const QString rest = line.mid(i + 1);
            RegistryValue v;
            if (rest.startsWith(QLatin1String("sz:"))) {
                int j = 3;
                QString text;
                if (!unescape(rest, j, QChar(), &text)) continue;
                v = RegistryValue::string(text);
            } else if (rest.startsWith(QLatin1String("dword:"))) {
                bool ok = false;
                // Decimal digits up to 4294967295 are accepted; a larger number makes the line
                // unreadable.
                const uint number = rest.mid(6).toUInt(&ok);
                if (!ok) continue;
                v = RegistryValue::dword(number);
            } else {
                continue;
            }
            // A name repeated under one key takes the later value.
            current->set(name, v);
        }
        // Lines passed over are not kept in the store, so the next change writes the file without
        // them.
        return true;
    }
};

Registry::Registry(RegistryRoot root)
    : Registry(root, defaultFolder() + QLatin1Char('/') + rootFileName(root))
{
}

Registry::Registry(RegistryRoot root, const QString& filePath) : root_(root), path_(filePath) {}

QString Registry::defaultFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules call for ignoring a relative path, so it is treated like an
    // unset one.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config) + QStringLiteral("/kdsuite");
}

bool Registry::load(Store& store) const
{
    QFile file(path_);
    // No file yet counts as an empty registry, not as a failure, so the first change can create
    // it.
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    return store.parse(file.readAll());
}

bool Registry::keyExists(const QString& key) const
{
    QStringList parts;
    if (!splitKeyPath(key, &parts)) return false;
    // The root exists even before there is a file.
    if (parts.isEmpty()) return true;
    Store store;
    // The machine root answers for this exact key without reading the file; its parents exist only
    // when stored.
    if (root_ == RegistryRoot::LocalMachine &&
        isProgramFilesDir(fold(key), QStringLiteral("ProgramFilesDir")))
        return true;
    return load(store) && store.find(fold(parts.join(QLatin1Char('\\'))));
}

std::optional<RegistryValue> Registry::value(const QString& key, const QString& name) const
{
    QStringList parts;
    if (!splitKeyPath(key, &parts)) return std::nullopt;
    Store store;
    const QString folded = fold(parts.join(QLatin1Char('\\')));
    // A stored value wins over the built-in one below, which also answers when the file cannot be
    // loaded.
    if (load(store))
        if (const Store::Key* k = store.find(folded))
            if (const RegistryValue* v = k->value(name)) return *v;
    if (root_ == RegistryRoot::LocalMachine && isProgramFilesDir(folded, name))
        return RegistryValue::string(defaultProgramFilesDir());
    return std::nullopt;
}

QStringList Registry::subKeys(const QString& key) const
{
    QStringList parts;
    QStringList names;
    Store store;
    if (!splitKeyPath(key, &parts) || !load(store)) return names;
    // The closing backslash keeps Software\AB from counting as a child of Software\A.
    const QString prefix = parts.isEmpty() ? QString()
                                           : fold(parts.join(QLatin1Char('\\'))) + QLatin1Char('\\');
    for (const Store::Key& k : store.keys) {
        if (k.folded.isEmpty() || !k.folded.startsWith(prefix)) continue;
        const QString rest = k.path.mid(prefix.size());
        // Only direct children are listed: under Software, the key Software\A gives A, while
        // Software\A\B leaves A\B and is skipped.
        if (!rest.contains(QLatin1Char('\\'))) names << rest;
    }
    return names;
}

QStringList Registry::valueNames(const QString& key) const
{
    QStringList parts;
    QStringList names;
    Store store;
    if (!splitKeyPath(key, &parts) || !load(store)) return names;
    if (const Store::Key* k = store.find(fold(parts.join(QLatin1Char('\\')))))
        for (const auto& entry : k->values) names << entry.first;
    return names;
}

// Runs edit on a freshly loaded store and writes the result. When edit returns false the store is
// discarded and the file stays as it was; edit sets error_ itself in that case.
bool Registry::change(const std::function<bool(Store&)>& edit)
{
    error_.clear();
    const QString folder = QFileInfo(path_).absolutePath();
    // The lock file lies in this folder, so the folder must exist before the lock is tried.
    if (!makeFolders(folder, FileAccess::Private)) {
        error_ = QStringLiteral("フォルダ %1 を作れません。").arg(folder);
        return false;
    }
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        error_ = QStringLiteral("レジストリのファイル %1 を、ほかのプログラムが使い続けています。").arg(path_);
        return false;
    }
    // Loading has to happen under the lock: a store read earlier could miss another program's
    // change and then write over it. The lock is released when lock goes out of scope, after the
    // write.
    Store store;
    if (!load(store)) {
        error_ = QStringLiteral("レジストリのファイル %1 を読み込めません。").arg(path_);
        return false;
    }
    if (!edit(store)) return false;
    // The store names install folders and programs: the user's alone.
    return writeFileAtomically(path_, store.toBytes(), FileAccess::Private, &error_);
}

bool Registry::setValue(const QString& key, const QString& name, const RegistryValue& value)
{
    return setValues(key, {{name, value}});
}

bool Registry::setValues(const QString& key, const std::vector<std::pair<QString, RegistryValue>>& values)
{
    QStringList parts;
    // A refused path returns before change(), so neither the folder nor the lock is touched.
    if (!splitKeyPath(key, &parts)) {
        error_ = QStringLiteral("キーの名前が正しくありません: %1").arg(key);
        return false;
    }
    // All the values go into one load and one write, so they are stored together or not at all.
    return change([&](Store& store) {
        Store::Key* k = store.make(parts.join(QLatin1Char('\\')));
        for (const auto& [name, value] : values) k->set(name, value);
        return true;
    });
}

bool Registry::createKey(const QString& key)
{
    QStringList parts;
    if (!splitKeyPath(key, &parts)) {
        error_ = QStringLiteral("キーの名前が正しくありません: %1").arg(key);
        return false;
    }
    return change([&](Store& store) {
        // make() returns a key that exists already, so creating it again succeeds and keeps its
        // values.
        store.make(parts.join(QLatin1Char('\\')));
        return true;
    });
}

bool Registry::deleteValue(const QString& key, const QString& name)
{
    QStringList parts;
    if (!splitKeyPath(key, &parts)) {
        error_ = QStringLiteral("キーの名前が正しくありません: %1").arg(key);
        return false;
    }
    return change([&](Store& store) {
        // Uses find() and not make(), so that a failed deletion creates no key.
        Store::Key* k = store.find(fold(parts.join(QLatin1Char('\\'))));
        if (!k) {
            error_ = QStringLiteral("no such key: %1").arg(key);
            return false;
        }
        if (k->remove(name)) return true;
        error_ = QStringLiteral("no such value: %1").arg(name);
        return false;
    });
}

bool Registry::deleteKey(const QString& key)
{
    QStringList parts;
    // The root itself cannot be deleted, since that would empty the whole registry.
    if (!splitKeyPath(key, &parts) || parts.isEmpty()) {
        error_ = QStringLiteral("refusing to delete the key path \"%1\"").arg(key);
        return false;
    }
    const QString folded = fold(parts.join(QLatin1Char('\\')));
    return change([&](Store& store) {
        const auto before = store.keys.size();
        // Deleting A takes A\B with it but leaves AB, because children are matched with the
        // backslash included.
        const QString below = folded + QLatin1Char('\\');
        store.filter([&](const Store::Key& k) { return k.folded != folded && !k.folded.startsWith(below); });
        // An unchanged count means nothing matched; returning false then skips the write.
        if (store.keys.size() == before) {
            error_ = QStringLiteral("no such key: %1").arg(key);
            return false;
        }
        return true;
    });
}

}  // namespace kd::shell

// The registry store on any file. A file that is not a registry file is neither read nor ever
// overwritten. Otherwise every key it lists exists under its path, with values found by their
// names; rewriting the file keeps every key and value and is byte for byte stable; a value written
// reads back as written; and one read or one change takes time linear in the file's size.

#include "FuzzCheck.h"
#include "Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdint>
#include <map>
#include <vector>

using kd::shell::Registry;
using kd::shell::RegistryRoot;
using kd::shell::RegistryValue;

namespace {

// Each question re-reads the whole file, so the walk asks no more questions than make this many
// bytes read in all (and at least a few), and looks at each key's first few values only.
constexpr qint64 kWalkBytes = 1024 * 1024;
constexpr int kValuesPerKey = 4;

struct Key {
    QString path;
    QStringList subKeys;
    std::vector<std::pair<QString, RegistryValue>> values;
    bool operator==(const Key& o) const
    {
        return path == o.path && subKeys == o.subKeys && values == o.values;
    }
};

std::vector<Key> walk(const Registry& reg, qint64 questions)
{
    const qint64 maxKeys = qMax<qint64>(1, questions / (3 + 2 * kValuesPerKey));
    std::vector<Key> keys;
    std::vector<QString> pending{QString()};
    while (!pending.empty() && qint64(keys.size()) < maxKeys) {
        Key key{pending.front(), {}, {}};
        pending.erase(pending.begin());
        KD_FUZZ_CHECK(reg.keyExists(key.path));
        key.subKeys = reg.subKeys(key.path);
        QSet<QString> names;
        for (const QString& sub : key.subKeys) {
            QStringList parts;
            KD_FUZZ_CHECK(!sub.isEmpty() && kd::shell::splitKeyPath(sub, &parts) && parts.size() == 1);
            KD_FUZZ_CHECK(!names.contains(sub.toCaseFolded()));
            names.insert(sub.toCaseFolded());
            pending.push_back(key.path.isEmpty() ? sub : key.path + QLatin1Char('\\') + sub);
        }
        names.clear();
        for (const QString& name : reg.valueNames(key.path)) {
            KD_FUZZ_CHECK(!names.contains(name.toCaseFolded()));
            names.insert(name.toCaseFolded());
            if (key.values.size() == size_t(kValuesPerKey)) continue;
            const std::optional<RegistryValue> v = reg.value(key.path, name);
            KD_FUZZ_CHECK(v.has_value());
            KD_FUZZ_CHECK(reg.value(key.path.toUpper(), name.toLower()) == v
                          || key.path.toUpper().compare(key.path, Qt::CaseInsensitive) != 0
                          || name.toLower().compare(name, Qt::CaseInsensitive) != 0);
            key.values.emplace_back(name, *v);
        }
        keys.push_back(key);
    }
    return keys;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QString path = kd::fuzz::inputFile(QStringLiteral("HKCU.txt"), bytes);
    Registry reg(RegistryRoot::CurrentUser, path);

    kd::fuzz::TimeBudget budget;
    const QStringList top = reg.subKeys(QString());
    budget.check(size);

    const bool isRegistry = bytes.startsWith("KdSuite registry 1\n") || bytes == "KdSuite registry 1";
    if (!isRegistry) {
        KD_FUZZ_CHECK(top.isEmpty() && reg.valueNames(QString()).isEmpty());
        KD_FUZZ_CHECK(!reg.setString(QStringLiteral("Software"), QStringLiteral("V"), QStringLiteral("x")));
        KD_FUZZ_CHECK(!reg.deleteKey(QStringLiteral("Software")));
        KD_FUZZ_CHECK(readFile(path) == bytes);
        return 0;
    }

    budget.restart();
    Registry copy(RegistryRoot::CurrentUser, kd::fuzz::inputFile(QStringLiteral("copy.txt"), bytes));
    KD_FUZZ_CHECK(copy.createKey(QString()));  // changes nothing but writes the file again
    budget.check(size);
    const qint64 largest = qMax<qint64>(qint64(size), QFileInfo(copy.fileName()).size());
    const qint64 questions = qMax<qint64>(4, kWalkBytes / qMax<qint64>(1, largest));

    const std::vector<Key> before = walk(reg, questions);
    KD_FUZZ_CHECK(reg.createKey(QString()));
    const QByteArray rewritten = readFile(path);
    KD_FUZZ_CHECK(rewritten == readFile(copy.fileName()));
    KD_FUZZ_CHECK(walk(reg, questions) == before);
    KD_FUZZ_CHECK(reg.createKey(QString()));
    KD_FUZZ_CHECK(readFile(path) == rewritten);

    // A value written under a name and text the file gave reads back as written.
    for (const Key& key : before) {
        if (key.values.empty()) continue;
        const QString name = key.values.front().first + QStringLiteral("'");
        const QString text = key.values.back().second.text;
        KD_FUZZ_CHECK(reg.setString(key.path, name, text));
        KD_FUZZ_CHECK(reg.value(key.path, name) == RegistryValue::string(text));
        break;
    }
    return 0;
}

// The registry store on any file. A file that is not a registry file is neither read nor ever
// overwritten. Otherwise every key it lists exists under its path, with values found by their
// names; rewriting the file keeps every key and value and is byte for byte stable; a value written
// reads back as written; and one read or one change takes time linear in the file's size.

#include "FuzzCheck.h"
#include "Registry.h"

#include <QFile>
#include <QSet>

#include <cstdint>
#include <map>
#include <vector>

using kd::shell::Registry;
using kd::shell::RegistryRoot;
using kd::shell::RegistryValue;

namespace {

// Keys looked at per input: each question re-reads the whole file, so the walk stays short.
constexpr int kMaxKeysWalked = 64;

struct Key {
    QString path;
    QStringList subKeys;
    std::vector<std::pair<QString, RegistryValue>> values;
    bool operator==(const Key& o) const
    {
        return path == o.path && subKeys == o.subKeys && values == o.values;
    }
};

std::vector<Key> walk(const Registry& reg)
{
    std::vector<Key> keys;
    std::vector<QString> pending{QString()};
    while (!pending.empty() && int(keys.size()) < kMaxKeysWalked) {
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
    const QByteArray bytes = kd::fuzz::bytes(data, size);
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

    const std::vector<Key> before = walk(reg);
    budget.restart();
    KD_FUZZ_CHECK(reg.createKey(QString()));  // changes nothing but writes the file again
    budget.check(size);
    const QByteArray rewritten = readFile(path);
    KD_FUZZ_CHECK(walk(reg) == before);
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

#pragma once
// The suite's registry: a tree of keys holding typed values, one store per root and per user.
//
// Each root is one text file, $XDG_CONFIG_HOME/kdsuite/HKCU.txt and HKLM.txt (XDG_CONFIG_HOME
// defaults to ~/.config). Key paths are written as on Windows, parts joined by "\"
// ("Software\Maker\Product"); key and value names compare without regard to letter case and keep
// the case they were first written with. A key path with an empty part (a leading, doubled or
// trailing "\"), or one longer than 1024 characters, names no key: reads find nothing and writes
// and deletes refuse it. The empty path
// is the root key itself, which holds values but cannot be deleted.
//
// Every change re-reads the file under a lock (QLockFile beside it), applies itself and replaces the
// file atomically (kd::writeFileAtomically), so two programs writing at once (setup and the
// uninstaller) never lose each other's changes. Reads need no lock: they always see a whole file.
// The file and its folder are made the user's alone (0600, 0700): they name the installs.
//
// The machine root answers one value that it never stores: "ProgramFilesDir" of
// "SOFTWARE\Microsoft\Windows\CurrentVersion" is ~/.local/opt unless a value of that name is written.
//
// The file, UTF-8 with LF line ends:
//   KdSuite registry 1
//   [Software\Maker\Product]
//   Path=sz:/home/user/.local/opt/Product/prog
//   Count=dword:42
// In value names "\", "=" and "[" and in values "\" are escaped with "\"; control characters are
// written as \n, \r, \t or \xHH.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kd::shell {

enum class RegistryRoot { CurrentUser, LocalMachine };

struct RegistryValue {
    enum class Type { String, Number };
    Type type = Type::String;
    QString text;          // for String
    quint32 number = 0;    // for Number

    static RegistryValue string(const QString& s) { return {Type::String, s, 0}; }
    static RegistryValue dword(quint32 n) { return {Type::Number, {}, n}; }
    bool operator==(const RegistryValue& o) const
    {
        return type == o.type && text == o.text && number == o.number;
    }
};

class Registry {
public:
    // The user's store of root, in the folder that defaultFolder() gives at this moment.
    explicit Registry(RegistryRoot root);
    // A store kept in the given file (tests, tools).
    Registry(RegistryRoot root, const QString& filePath);

    // $XDG_CONFIG_HOME/kdsuite, or ~/.config/kdsuite.
    static QString defaultFolder();

    RegistryRoot root() const { return root_; }
    QString fileName() const { return path_; }

    bool keyExists(const QString& key) const;
    // The value, or nothing when the key or the value does not exist.
    std::optional<RegistryValue> value(const QString& key, const QString& name) const;
    QStringList subKeys(const QString& key) const;     // names of the direct sub-keys
    QStringList valueNames(const QString& key) const;  // in the order they were written

    // Create the key and every missing parent and set the value. True only when the value is in
    // the file on disk.
    bool setValue(const QString& key, const QString& name, const RegistryValue& value);
    bool setString(const QString& key, const QString& name, const QString& text)
    {
        return setValue(key, name, RegistryValue::string(text));
    }
    bool setNumber(const QString& key, const QString& name, quint32 number)
    {
        return setValue(key, name, RegistryValue::dword(number));
    }
    // Sets several values of one key (made with its parents) in one change: either all of them
    // are in the file on disk, or none is.
    bool setValues(const QString& key, const std::vector<std::pair<QString, RegistryValue>>& values);
    // Creates the key and its parents without values.
    bool createKey(const QString& key);

    // True when the value existed and is gone from the file.
    bool deleteValue(const QString& key, const QString& name);
    // Deletes the key with all its sub-keys and values. True when it existed and is gone from the
    // file; false for the root key and for a path with an empty part.
    bool deleteKey(const QString& key);

    // Why the last change failed, for the user to read.
    QString errorString() const { return error_; }

private:
    struct Store;
    bool load(Store& store) const;
    bool change(const std::function<bool(Store&)>& edit);

    RegistryRoot root_;
    QString path_;
    QString error_;
};

// The longest key path, in characters; the suite's longest is about 310. (Each key keeps its
// whole path, so a file naming a key very deep would make the store far larger than the file.)
constexpr int kMaxKeyPathLength = 1024;

// Splits a key path into its parts. False when a part is empty or holds a control character, or
// the path is longer than kMaxKeyPathLength; the empty path is the root key (no parts).
bool splitKeyPath(const QString& key, QStringList* parts);

}  // namespace kd::shell

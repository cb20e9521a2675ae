#pragma once
// Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary tree for one test and puts
// the old values back afterwards, so that no test reads or writes the real ones.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace kd::testing {

class TempHome {
public:
    TempHome()
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) {
            saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
        }
        qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        qunsetenv("XDG_DESKTOP_DIR");
    }
    ~TempHome()
    {
        for (const auto& [name, value] : saved_) {
            if (value.first) qputenv(name.c_str(), value.second);
            else qunsetenv(name.c_str());
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString root() const { return dir_.path(); }
    // A folder of the tree, made if missing.
    QString path(const QString& relative) const
    {
        const QString p = dir_.path() + QLatin1Char('/') + relative;
        QDir().mkpath(p);
        return p;
    }

private:
    QTemporaryDir dir_;
    std::map<std::string, std::pair<bool, QByteArray>> saved_;
};

}  // namespace kd::testing

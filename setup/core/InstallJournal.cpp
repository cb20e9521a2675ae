#include "InstallJournal.h"

#include "FileNames.h"
#include "FileWrite.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "NativeFiles.h"
#include "Shortcuts.h"
#include "Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace kd::setup {
namespace {

const QByteArray kSignature = "*setup journal";
const QByteArray kShortcuts = "*shortcuts";          // the entries of the applications menu
const QByteArray kDesktop = "*desktop";              // the desktop's entry of the program
const QByteArray kDesktopExtra = "*desktop extra";  // the desktop's entry of the extra shortcut

// Whether the desktop's entry of a shortcut named name is yet to be made.
bool desktopEntryIsNew(const QString& name)
{
    QString link;
    return MakeShortcutPath(DesktopFolder, QString(), name, &link, nullptr) && !PathExists(link);
}

// The lines of a journal file after its signature; none when it is no journal.
QList<QByteArray> journalLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    if (lines.isEmpty() || lines.first() != kSignature) return {};
    lines.removeFirst();
    return lines;
}

}  // namespace

QString JournalPathOf(const QString& logPath) { return logPath + kJournalSuffix; }

InstallJournal::InstallJournal(const QString& installFolder)
    : installFolder_(QDir::cleanPath(installFolder))
{
}

InstallJournal::~InstallJournal() = default;

bool InstallJournal::Start(const QString& path)
{
    // Written at its name as the run goes and never committed: a kill leaves it there as far as
    // it got, and a run that ends drops it.
    if (PathExists(path)) return false;
    kd::WriteOptions options;
    options.newInPlace = true;
    options.sync = false;
    options.atPath = kd::AtPath::RegularOnly;
    file_ = std::make_unique<kd::FileWriter>(path, options);
    QByteArray text = kSignature + "\r\n";
    for (const QByteArray& line : std::as_const(made_)) text += line + "\r\n";
    if (!file_->open() || !file_->write(text)) {
        file_.reset();
        return false;
    }
    return true;
}

void InstallJournal::record(const QByteArray& line)
{
    made_ << line;
    // A line that cannot be written (a full disk) is still taken away by this run; the file keeps
    // what it got.
    if (file_) file_->write(line + "\r\n");
}

void InstallJournal::WillMakeFolder(const QString& path) { record(LogLine(AddTrailingDelimiter(path))); }

void InstallJournal::WillMakeFile(const QString& path) { record(LogLine(path)); }

void InstallJournal::WillMakeShortcuts(const QInstallerOption& option)
{
    record(kShortcuts);
    if (option.ShortcutDesktop && desktopEntryIsNew(option.SoftName)) record(kDesktop);
    if (option.ExShortcutDesktop && desktopEntryIsNew(option.ExShortcutName)) record(kDesktopExtra);
}

QStringList InstallJournal::RollBack(const QInstallerOption& option)
{
    file_.reset();
    const QStringList notRemoved = RollBackJournal(installFolder_, made_, option);
    made_.clear();
    return notRemoved;
}

void InstallJournal::Finish()
{
    file_.reset();
    made_.clear();
}

QStringList RollBackJournal(const QString& installFolder, const QList<QByteArray>& lines,
                            const QInstallerOption& option)
{
    const QString root = QDir::cleanPath(installFolder);
    QStringList files, folders;
    bool menu = false, desktop = false, desktopExtra = false;
    for (const QByteArray& line : lines) {
        QString path;
        if (line == kShortcuts) menu = true;
        else if (line == kDesktop) desktop = true;
        else if (line == kDesktopExtra) desktopExtra = true;
        else if (!line.startsWith('*') && ParseLogLine(line, &path) && path.startsWith(QLatin1Char('/')))
            (EndsWithDelimiter(path) ? folders : files) << path;
    }

    QStringList notRemoved;
    for (const QString& file : std::as_const(files)) {
        const QString target = ConfinedPath(root, file);
        if (!target.isEmpty() && !RemoveFile(target) && PathExists(target)) notRemoved << file;
    }
    // The entries the run made, by the names the options give them.
    if (menu) DeleteMenuShortcuts(option);
    if (desktop && option.ShortcutDesktop) DeleteShortcut(DesktopFolder, QString(), option.SoftName);
    if (desktopExtra && option.ExShortcutDesktop) DeleteShortcut(DesktopFolder, QString(), option.ExShortcutName);
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QString folder = QDir::cleanPath(*it);
        if (const QString target = ConfinedPath(root, folder); !target.isEmpty()) {
            if (!RemoveFolder(target) && IsFolder(target)) notRemoved << *it;
        } else if (root.startsWith(AddTrailingDelimiter(folder))) {
            RemoveFolder(folder);  // made above the install folder: it goes when it is empty
        }
    }
    return notRemoved;
}

bool RollBackInterruptedInstall(Engine& engine, const QInstallerOption& option, QStringList* notRemoved)
{
    if (option.SoftName.isEmpty()) return false;
    const QString settingsKey = GetSettingsKey(engine, option.SoftName);
    if (!RegReadUserString(settingsKey, value::Path, QString()).isEmpty()) return false;
    const QString logPath = RegReadUserString(settingsKey, value::LogFile, QString());
    if (logPath.isEmpty()) return false;

    QList<QByteArray> lines;
    const QString journal = JournalPathOf(logPath);
    if (QDir::isAbsolutePath(logPath)) {
        QFile file(journal);
        if (file.open(QIODevice::ReadOnly)) lines = journalLines(file.readAll());
    }
    if (!lines.isEmpty()) RemoveFile(journal);
    const QStringList left =
        RollBackJournal(QFileInfo(QDir::cleanPath(logPath)).absolutePath(), lines, option);
    RegDeleteUserKey(settingsKey);
    if (notRemoved) *notRemoved = left;
    return true;
}

QString RollBackNote(bool madeSomething, const QStringList& notRemoved, bool earlierRun)
{
    if (!madeSomething) return QString();
    const QString run = earlierRun ? QStringLiteral("そのインストール") : QStringLiteral("このインストール");
    if (notRemoved.isEmpty()) return QStringLiteral("\n%1で作ったファイルとフォルダは削除しました.").arg(run);
    constexpr int kShown = 5;
    QString note = QStringLiteral("\n%1で作ったもののうち、次のものは削除できませんでした.").arg(run);
    for (const QString& path : notRemoved.mid(0, kShown)) note += QLatin1Char('\n') + path;
    if (notRemoved.size() > kShown) note += QStringLiteral("\nほか %1 個").arg(notRemoved.size() - kShown);
    return note;
}

}  // namespace kd::setup

/*
 * Keeps a diary as a tree of ini files: one settings file, a folder for each day with its page
 * list, and one file for each page. An operation builds the path, opens an IniFile on it, reads or
 * changes keys and, if it writes, hands the file to write(), which turns a failure into
 * StoreError. The exe and data paths are fixed at construction; the day shown is the one piece of
 * state that moves, and openDay or setDayFolder must set a valid one before page operations have
 * any effect. The settings file also carries short messages between the main window and its
 * dialogs, so some keys act as flags whose write order matters.
 */
#include "DiaryStore.h"

#include "Cp932.h"
#include "DiaryDays.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kd::diary {
namespace {

// Every file and folder of the tree is the user's alone: the diary and its password are private.
constexpr FileAccess kPrivate = FileAccess::Private;

// Writes ini to disk or raises the error the user sees.
void write(IniFile& ini)
{
    // The two-argument arg() fills %1 and %2 in a single pass, so a path that itself contains "%2"
    // comes out unchanged.
    if (!ini.updateFile())
        throw StoreError(QStringLiteral("ファイル %1 に書き込めません。\n%2")
                            .arg(QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Reads the settings file afresh on each call, so a query sees what a dialog or the window has
// just written.
DiaryState readState(const QString& settingsPath)
{
    DiaryState s;
    kStateKeys.read(IniFile(settingsPath), s);
    return s;
}

// Writes the keys of the given fields of s, in the order given, in one operation.
template <class... Fields>
void writeState(const QString& settingsPath, const DiaryState& s, Fields... fields)
{
    // Opening the file first loads the keys it already holds; only the named fields are then
    // replaced. Callers can therefore pass a DiaryState with just those fields filled in, and the
    // defaults in the others never reach the file. The comma fold runs left to right, which
    // answerPageName relies on for its order.
    IniFile ini(settingsPath, kPrivate);
    (kStateKeys.writeField(ini, s, fields), ...);
    write(ini);
}

}  // namespace

// The zero padding keeps the name at eight characters for years up to 9999: 5 March 2006 gives
// "20060305". An invalid date has year, month and day 0 and gives "00000000", which parseDayFolder
// rejects.
QString dayFolderName(const QDate& date)
{
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString storedDayFolder(const QDate& date) { return dayFolderName(date) + QLatin1Char('\\'); }

QDate parseDayFolder(const QString& text)
{
    // At most one trailing separator is dropped: "20060315\" and "20060315/" both parse, while a
    // name with two of them is still nine characters long and fails the size test.
    QString t = text;
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))) t.chop(1);
    if (t.size() != 8) return {};
    // toInt() would also take a sign or blanks, as in "+200", so each character must be an ASCII
    // digit before the parts are converted. Eight digits that name no real day, such as
    // "20060231", give an invalid QDate.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
}

QString pageNameProblem(const QString& name)
{
    if (name.isEmpty()) return QStringLiteral("ページ名が空です");
    // Only what could leave the day folder: "えっと..." is a name like any other.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("ページ名を . や .. だけにはできません");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QStringLiteral("ページ名に / \\ や NUL 文字は使えません");
    if (!cp932::canEncode(name)) return QStringLiteral("ページ名に保存できない文字があります");
    // The limit counts UTF-8 bytes, not characters. With 4 bytes for ".ini", 251 remain for the
    // name: 83 kana of 3 bytes make 249 + 4 = 253 and fit, 84 make 256 and do not.
    if ((name + QLatin1String(".ini")).toUtf8().size() > 255)
        return QStringLiteral("ページ名が長すぎてファイル名になりません");
    return {};
}

QStringList textToLines(const QString& text)
{
    if (text.isEmpty()) return {};
    QString t = text;
    // CR LF must be folded before lone CR, or each Windows line break would become two. "a\r\nb\r"
    // turns into "a\nb\n", splits into "a", "b" and "", and loses the last, empty part.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // Only one empty part goes, so blank lines at the end survive: "a\n\n" gives "a" and "". A
    // lone "\n" gives one empty line, which linesToText turns back into "\n".
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString linesToText(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) text += l + QLatin1Char('\n');
    return text;
}

QString logoutTimeText(const QDateTime& when)
{
    const QString date = when.date().toString(QStringLiteral("yyyy/MM/dd"));
    // The comparison includes milliseconds, so only exact midnight drops the time; half a second
    // later the text ends in "0:00:00". The hour has no leading zero: five past nine reads
    // "9:05:00".
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + when.time().toString(QStringLiteral("H:mm:ss"));
}

// data_ is built from exe_, so exe_ must stay declared before it in the class: members are
// initialised in declaration order. day_ starts empty, which parseDayFolder rejects.
DiaryStore::DiaryStore(const QString& exeFolder)
    : exe_(withSlash(exeFolder)), data_(exe_ + QStringLiteral("Diary/"))
{
}

QString DiaryStore::settingsPath() const { return data_ + QLatin1String(kListFileName); }
QString DiaryStore::passwordPath() const { return exe_ + QStringLiteral("initial.ini"); }
QString DiaryStore::placeholderPath() const { return exe_ + QStringLiteral("Default.bmp"); }
QString DiaryStore::dayPath() const { return data_ + day_ + QLatin1Char('/'); }
QString DiaryStore::pageListPath() const { return dayPath() + QLatin1String(kListFileName); }

QString DiaryStore::pagePath(const QString& name) const
{
    // An empty result is the signal the page operations test for: they then return an empty value
    // or do nothing. Checking day_ as well keeps a page from being placed directly in the data
    // folder while no day is set.
    if (!isUsablePageName(name) || !parseDayFolder(day_).isValid()) return {};
    return dayPath() + name + QStringLiteral(".ini");
}

void DiaryStore::ensureFolders(const QDate& today) const
{
    // A folder that cannot be made is reported by the first file written into it.
    makeFolders(data_, kPrivate);
    makeFolders(data_ + dayFolderName(today), kPrivate);
}

QStringList DiaryStore::readOrCreatePageList() { return readOrCreatePageList(day_); }

QStringList DiaryStore::readOrCreatePageList(const QString& day)
{
    // Takes the day as an argument so that openDay can read the new day's list while day_ still
    // names the old one. The check also keeps text that is no date out of the path.
    if (!parseDayFolder(day).isValid()) return {};
    IniFile list(data_ + day + QLatin1Char('/') + QLatin1String(kListFileName), kPrivate);
    int n = list.readInteger(QStringLiteral("Page"), QStringLiteral("1"), 0);
    // A missing count reads as 0, so a new day and a damaged count both end here. The defaults are
    // stored at once, and captions 1 to 3 of an existing list are overwritten.
    if (n < 1) {
        n = 3;
        list.writeInteger(QStringLiteral("Page"), QStringLiteral("1"), 3);
        list.writeString(QStringLiteral("Caption"), QStringLiteral("1"), QStringLiteral("Diary1"));
        list.writeString(QStringLiteral("Caption"), QStringLiteral("2"), QStringLiteral("Diary2"));
        list.writeString(QStringLiteral("Caption"), QStringLiteral("3"), QStringLiteral("Diary3"));
        write(list);
    }
    // Only the result is cut: a stored count of 5000 returns 1000 names and the file keeps its
    // 5000.
    n = qMin(n, kMaxPages);
    QStringList names;
    names.reserve(n);
    for (int k = 1; k <= n; ++k)
        names << list.readString(QStringLiteral("Caption"), QString::number(k));
    return names;
}

QStringList DiaryStore::openDay(const QDate& date)
{
    const QString day = dayFolderName(date);
    writeCurrentFolder(date);
    makeFolders(data_ + day, kPrivate);
    const QStringList names = readOrCreatePageList(day);
    // Assigned last because the calls above can throw; until then page operations still go to the
    // day shown before.
    day_ = day;
    return names;
}

void DiaryStore::savePageList(const QStringList& names)
{
    if (!parseDayFolder(day_).isValid()) return;
    IniFile list(pageListPath(), kPrivate);
    // Captions beyond the new count are not erased. After going from five names to three, captions
    // 4 and 5 remain in the file, but reading stops at the count.
    list.writeInteger(QStringLiteral("Page"), QStringLiteral("1"), int(names.size()));
    for (int k = 0; k < names.size(); ++k)
        list.writeString(QStringLiteral("Caption"), QString::number(k + 1), names[k]);
    write(list);
}

void DiaryStore::touchPageList()
{
    if (!parseDayFolder(day_).isValid()) return;
    IniFile list(pageListPath(), kPrivate);
    write(list);
}

PageContent DiaryStore::loadPage(const QString& name) const
{
    const QString path = pagePath(name);
    return path.isEmpty() ? PageContent() : readPageFile(path);
}

PageContent readPageFile(const QString& path)
{
    // A device or a pipe under a page's name is no page: it is never opened (a pipe would wait).
    if (const QFileInfo info(path); info.exists() && !info.isFile() && !info.isDir())
        throw StoreError(QStringLiteral("ページのファイル %1 は普通のファイルではありません。")
                             .arg(QDir::toNativeSeparators(path)));
    // A path with nothing behind it passes the check above, because that refuses only things that
    // exist.
    const IniFile ini(path);
    if (ini.readFailed())
        throw StoreError(QStringLiteral("ページのファイル %1 を読み込めません。\n%2")
                             .arg(QDir::toNativeSeparators(path), ini.errorString()));
    return readPage(ini);
}

PageContent readPage(const IniFile& ini)
{
    PageContent page;
    page.picture = ini.readString(QStringLiteral("Picture"), QStringLiteral("1"));
    page.fileName = ini.readString(QStringLiteral("FileName"), QStringLiteral("1"));
    StoredLines stored = readStoredLines(ini);
    page.lines = std::move(stored.lines);
    page.tooLarge = stored.tooLarge;
    return page;
}

QString DiaryStore::savePage(const QString& name, const QStringList& lines, const QString& picturePath)
{
    const QString path = pagePath(name);
    if (path.isEmpty()) return QString();
    // The existing file is loaded before the new lines go in; that is how [FileName] survives a
    // save.
    IniFile ini(path, kPrivate);
    writeStoredLines(ini, lines);
    ini.writeString(QStringLiteral("Picture"), QStringLiteral("1"), picturePath);
    write(ini);
    return ini.unencodable();
}

void DiaryStore::touchPage(const QString& name, bool clearFileName)
{
    const QString path = pagePath(name);
    if (path.isEmpty()) return;
    IniFile ini(path, kPrivate);
    if (clearFileName) ini.writeString(QStringLiteral("FileName"), QStringLiteral("1"), QString());
    write(ini);
}

QString DiaryStore::pageSource(const QString& name) const
{
    const QString path = pagePath(name);
    return path.isEmpty() ? QString() : IniFile(path).readString(QStringLiteral("FileName"), QStringLiteral("1"));
}

void DiaryStore::writePageSource(const QString& name, const QString& fileName)
{
    const QString path = pagePath(name);
    if (path.isEmpty()) return;
    IniFile ini(path, kPrivate);
    ini.writeString(QStringLiteral("FileName"), QStringLiteral("1"), fileName);
    write(ini);
}

QStringList DiaryStore::pageNamesOf(const QString& dayFolder) const
{
    const QDate day = parseDayFolder(dayFolder);
    // The path is rebuilt from the parsed date, so the stored form with its backslash works too.
    // day_ is neither used nor changed.
    return day.isValid() ? readDayPages(data_ + dayFolderName(day)) : QStringList();
}

QString DiaryStore::renamePage(const QString& oldName, const QString& newName,
                               const QStringList* lines, const QString& picturePath)
{
    const QString from = pagePath(oldName);
    const QString to = pagePath(newName);
    // A page renamed to its own name returns here before anything is written, so lines passed in
    // such a call are not stored.
    if (to.isEmpty() || from == to) return QString();
    if (!lines) {
        if (from.isEmpty() || !QFile::exists(from)) return QString();
        // QFile::rename does not overwrite an existing file, so a file already under the new name
        // has to go first.
        QFile::remove(to);
        if (!QFile::rename(from, to))
            throw StoreError(QStringLiteral("ファイル %1 の名前を変えられません。")
                                 .arg(QDir::toNativeSeparators(from)));
        return QString();
    }
    // The new file holds the page alone, also where a file of that name lay in the folder.
    IniFile ini(to, kPrivate);
    for (const QString& section : ini.readSections()) ini.eraseSection(section);
    writeStoredLines(ini, *lines);
    ini.writeString(QStringLiteral("Picture"), QStringLiteral("1"), picturePath);
    // pageSource reads the old file from disk, so this must run before that file is removed. If
    // oldName is unusable it gives an empty text, and the page is still written under the new
    // name.
    ini.writeString(QStringLiteral("FileName"), QStringLiteral("1"), pageSource(oldName));
    write(ini);
    if (!from.isEmpty()) QFile::remove(from);
    return ini.unencodable();
}

void DiaryStore::removePage(const QStringList& namesLeft, const QString& deleted)
{
    if (!parseDayFolder(day_).isValid()) return;
    IniFile list(pageListPath(), kPrivate);
    // With no names left the count becomes 0, and the next readOrCreatePageList answers with the
    // three default pages.
    list.writeInteger(QStringLiteral("Page"), QStringLiteral("1"), int(namesLeft.size()));
    for (int k = 0; k < namesLeft.size(); ++k)
        list.writeString(QStringLiteral("Caption"), QString::number(k + 1), namesLeft[k]);
    // With two names left, captions 1 and 2 are rewritten and caption 3, the old last entry, is
    // emptied.
    list.writeString(QStringLiteral("Caption"), QString::number(namesLeft.size() + 1), QString());
    // The list is written before the file is deleted: if the write throws, the page is still
    // listed and its file still there.
    write(list);
    // A damaged list may name a page twice: the file stays while a tab still shows it.
    if (namesLeft.contains(deleted)) return;
    if (const QString path = pagePath(deleted); !path.isEmpty()) QFile::remove(path);
}

QString DiaryStore::readCurrentFolder() const
{
    // Parsing and formatting again strips the backslash and turns text that is no date into an
    // empty result, so callers get a proper day folder name or nothing.
    const QDate d = parseDayFolder(readState(settingsPath()).currentFolder);
    return d.isValid() ? dayFolderName(d) : QString();
}

void DiaryStore::writeCurrentFolder(const QDate& date)
{
    DiaryState s;
    s.currentFolder = storedDayFolder(date);
    writeState(settingsPath(), s, &DiaryState::currentFolder);
}

void DiaryStore::writeSubPage(bool open, int tabStripWidth)
{
    DiaryState s;
    s.subPageOpen = open ? 1 : 0;
    s.subPageWidth = tabStripWidth;
    // The width is stored only while the sub page is open; closing it leaves the last open width
    // in the file for the next time.
    if (open)
        writeState(settingsPath(), s, &DiaryState::subPageOpen, &DiaryState::subPageWidth);
    else
        writeState(settingsPath(), s, &DiaryState::subPageOpen);
}

bool DiaryStore::subPageOpen() const { return readState(settingsPath()).subPageOpen == 1; }

int DiaryStore::subPageWidth() const { return readState(settingsPath()).subPageWidth; }

void DiaryStore::writeLastPage(int index)
{
    DiaryState s;
    s.lastPage = index;
    writeState(settingsPath(), s, &DiaryState::lastPage);
}

Placement DiaryStore::readPlacement() const
{
    Placement p;
    kPlacementKeys.read(IniFile(settingsPath()), p);
    return p;
}

void DiaryStore::writeClose(bool subPageOpen, int tabStripWidth, const Placement* placement,
                            const QDateTime& now)
{
    // One IniFile takes all the closing values, so they reach the disk in a single write. A null
    // placement leaves the stored one as it is.
    IniFile ini(settingsPath(), kPrivate);
    DiaryState s;
    s.subPageOpen = subPageOpen ? 1 : 0;
    s.subPageWidth = tabStripWidth;
    s.lastDestroy = logoutTimeText(now);
    kStateKeys.writeField(ini, s, &DiaryState::subPageOpen);
    if (subPageOpen) kStateKeys.writeField(ini, s, &DiaryState::subPageWidth);
    if (placement) kPlacementKeys.write(ini, *placement);
    kStateKeys.writeField(ini, s, &DiaryState::lastDestroy);
    write(ini);
}

QString DiaryStore::readLastDestroy() const { return readState(settingsPath()).lastDestroy; }

EditorFont DiaryStore::readFont(QString* problem) const
{
    return readEditorFont(IniFile(settingsPath()), problem);
}

void DiaryStore::writeFont(const EditorFont& font)
{
    IniFile ini(settingsPath(), kPrivate);
    writeEditorFont(ini, font);
    write(ini);
}

void DiaryStore::writeFontName(const QString& name)
{
    IniFile ini(settingsPath(), kPrivate);
    writeEditorFontName(ini, name);
    write(ini);
}

void DiaryStore::writeFontSize(int points)
{
    IniFile ini(settingsPath(), kPrivate);
    writeEditorFontSize(ini, points);
    write(ini);
}

ColorValue DiaryStore::readBackground(QString* problem) const
{
    // The qualified name is needed: inside the class, a plain readBackground would find this
    // member and not the free function. The same holds for the other kd::diary:: calls below.
    return kd::diary::readBackground(IniFile(settingsPath()), problem);
}

void DiaryStore::writeBackground(ColorValue color)
{
    IniFile ini(settingsPath(), kPrivate);
    kd::diary::writeBackground(ini, color);
    write(ini);
}

ShotButtonCaptions DiaryStore::readShotButtonCaptions() const
{
    ShotButtonCaptions captions;
    kShotButtonKeys.read(IniFile(settingsPath()), captions);
    return captions;
}

QString DiaryStore::readShotButtonText(int n) const
{
    return kd::diary::readShotButtonText(IniFile(settingsPath()), n);
}

void DiaryStore::writeShotNumber(int n)
{
    DiaryState s;
    s.shotNumber = n;
    writeState(settingsPath(), s, &DiaryState::shotNumber);
}

int DiaryStore::readShotNumber() const { return readState(settingsPath()).shotNumber; }

void DiaryStore::writeShotStored(bool stored)
{
    DiaryState s;
    s.shotStored = stored ? 1 : 0;
    writeState(settingsPath(), s, &DiaryState::shotStored);
}

bool DiaryStore::shotStored() const { return readState(settingsPath()).shotStored == 1; }

void DiaryStore::registerShotText(int n, const QString& text)
{
    IniFile ini(settingsPath(), kPrivate);
    kd::diary::writeShotButtonText(ini, n, text);
    DiaryState s;
    s.shotStored = 1;
    // Text and flag go out in the same write, so a reader that sees the flag set by this call also
    // finds the text.
    kStateKeys.writeField(ini, s, &DiaryState::shotStored);
    write(ini);
}

void DiaryStore::offerPageName(const QString& name)
{
    DiaryState s;
    s.offeredName = name;
    writeState(settingsPath(), s, &DiaryState::offeredName);
}

QString DiaryStore::takePageNameOffer()
{
    IniFile ini(settingsPath(), kPrivate);
    DiaryState s;
    kStateKeys.read(ini, s);
    // Copied before the field is cleared. If the write throws, the caller gets no name and the
    // offer is not consumed.
    const QString offered = s.offeredName;
    s.offeredName.clear();
    kStateKeys.writeField(ini, s, &DiaryState::offeredName);
    write(ini);
    return offered;
}

void DiaryStore::answerPageName(const QString& accepted)
{
    DiaryState s;
    s.acceptedName = accepted;
    s.nameAccepted = accepted.isEmpty() ? 0 : 1;
    // The name before the flag that makes it count; the flag first when it takes it back.
    if (accepted.isEmpty())
        writeState(settingsPath(), s, &DiaryState::nameAccepted, &DiaryState::acceptedName);
    else
        writeState(settingsPath(), s, &DiaryState::acceptedName, &DiaryState::nameAccepted);
}

QString DiaryStore::acceptedPageName() const
{
    const DiaryState s = readState(settingsPath());
    // The flag decides, not the name: a stored name without the flag at 1 counts as no answer.
    return s.nameAccepted == 1 ? s.acceptedName : QString();
}

void DiaryStore::pageNameTaken()
{
    // Resets both names to their DiaryState defaults; nameAccepted is not in the list and stays as
    // the file holds it.
    writeState(settingsPath(), DiaryState(), &DiaryState::acceptedName, &DiaryState::offeredName);
}

}  // namespace kd::diary

/*
 * Measures the names and paths of a planned install against the limits and returns either an empty
 * string or one finished message for the user. Nothing here makes a file or asks anything; the
 * caller has to stop on a non-empty result. SoftNameProblem needs just the options, while
 * PathProblem needs the destination lists already mapped. Both rely on pathProblem for whole
 * paths, and each stops at the first problem found.
 */
#include "InstallLimits.h"

#include "Cp932.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "NativeFiles.h"

namespace kd::setup {
namespace {

const QString kCheckTheSettings = QStringLiteral("\nインストーラの設定 (Setup.INI) を確かめてください.");

// The characters of text that code page 932 does not hold exactly, each once.
QString charactersNotHeld(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested and reported as one character; split in two, neither half
        // would be valid text. An unpaired surrogate advances by 1.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!kd::cp932::holdsExactly(character) && !out.contains(character))
            out += character;
        i += length;
    }
    return out;
}

QString tooLongName(const QString& name, int bytes)
{
    return QStringLiteral("ファイルまたはフォルダの名前「%1」が長すぎるため、インストールを行えません"
                          " (%2 バイト、最大 %3 バイト).")
        .arg(name)
        .arg(bytes)
        .arg(kMaxNameBytes);
}

// Empty when path and every name in it fit.
QString pathProblem(const QString& path)
{
    const int bytes = NativeLength(path);
    if (bytes > kMaxPathBytes)
        return QStringLiteral("パスが長すぎるため、インストールを行えません (%1 バイト、最大 %2 バイト).\n%3")
            .arg(bytes)
            .arg(kMaxPathBytes)
            .arg(path);
    // Skipping empty parts lets the leading "/" and a folder's trailing "/" pass without counting
    // as names.
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (const int n = NativeLength(name); n > kMaxNameBytes) return tooLongName(name, n);
    return QString();
}

}  // namespace

QString SoftNameProblem(const QInstallerOption& option)
{
    const QString& name = option.SoftName;
    if (const QString odd = charactersNotHeld(name); !odd.isEmpty())
        return QStringLiteral("ソフト名「%1」にはシフトJIS (コードページ 932) で表せない文字「%2」があるため、"
                              "インストールを行えません.")
                   .arg(name, odd) +
               kCheckTheSettings;
    // Measured after the exactness test, so the length is that of the text really recorded. 63
    // two-byte characters take 126 bytes and pass; 64 take 128 and are refused.
    if (const int bytes = kd::cp932::byteLength(name); bytes > kMaxSoftNameBytes)
        return QStringLiteral("ソフト名「%1」が長すぎるため、インストールを行えません"
                              " (シフトJIS で %2 バイト、最大 %3 バイト).")
                   .arg(name)
                   .arg(bytes)
                   .arg(kMaxSoftNameBytes) +
               kCheckTheSettings;

    // A shortcut that is not chosen, or for which no path can be formed, counts as no problem. The
    // file name is measured before the whole path, so that the message can name the shortcut.
    const auto shortcut = [&](bool made, const QString& shortcutName) -> QString {
        QString link;
        if (!made || !MakeShortcutPath(DesktopFolder, QString(), shortcutName, &link, nullptr)) return QString();
        const QString file = ExtractFileNameMbcs(link);
        if (const int bytes = NativeLength(file); bytes > kMaxNameBytes)
            return QStringLiteral("ショートカット「%1」の名前が長すぎるため、インストールを行えません"
                                  " (ファイル名 %2 バイト、最大 %3 バイト).")
                       .arg(shortcutName)
                       .arg(bytes)
                       .arg(kMaxNameBytes) +
                   kCheckTheSettings;
        return pathProblem(link);
    };
    QString problem = shortcut(option.ShortcutDesktop, name);
    if (problem.isEmpty()) problem = shortcut(option.ExShortcutDesktop, option.ExShortcutName);
    return problem;
}

QString PathProblem(const QString& dstFolder, const QStringList& dstDirs, const QStringList& dstFiles)
{
    // An unpaired surrogate fails here. Only the install folder is tested: names inside the tree
    // may be bytes that are not UTF-8.
    if (!dstFolder.isValidUtf16())
        return QStringLiteral("インストール先フォルダ「%1」の名前は記録できないため、インストールを行えません.")
            .arg(dstFolder);
    // The record's files under the longest names they may get.
    const QString folder = AddTrailingDelimiter(dstFolder);
    const QString longest = QString(kMaxLeadingUnderscores, QLatin1Char('_'));
    // The journal's name is the log's plus a suffix, so when it fits, the log's own name fits too.
    const QStringList record{folder + longest + kInstallLogBaseName + kJournalSuffix,
                       folder + longest + kUninstallerBaseName};
    for (const QStringList* list : {static_cast<const QStringList*>(&record), &dstDirs, &dstFiles})
        for (const QString& path : *list)
            if (QString problem = pathProblem(path); !problem.isEmpty()) return problem;
    return QString();
}

}  // namespace kd::setup

// diary_bench [FOLDER]: the diary's searches, its backup and its opening of a large text file,
// beside the tools that do the same work on the same files.
//
// Makes a diary of ten years below FOLDER (default /tmp): 3,653 days of three pages each, some
// 11,000 page files in code page 932 as the diary writes them, the word looked for on one page in
// fifty. Then, RUNS times (5), taking turns with the tool:
//   body    the body-text search over the ten years (the dialog TKdDiary_sr on Qt's offscreen
//           platform, from its start button to the end of its walk), beside `grep -r -F` of the
//           word's bytes on the same tree, both warm
//   title   the page-title search for "Diary" in part (TKdDiary_st): every page is a hit
//   backup  the backup command (B1Click: its copy on its thread, its progress dialog, its
//           message), beside `cp -a` of the data folder, each into a fresh folder, with the dirty
//           pages of the machine written out before each run
// While the window works, an event is posted to it again and again, and the time it waits is the
// window's answer to input: the longest wait and the 99th percentile are printed.
//   open    a 50 MB text file dropped on the page, in a process of its own: the time until the
//           text is in the editor and painted, and the peak RSS of that process
// Prints the best time of each, the ratios to the tools, and removes everything it made. Exit
// code 0 when the targets are met: the body search within 2x grep, the title search within 1 s,
// the backup within 1.5x cp -a, the 50 MB file within 1 s and 200 MB. PARTS (say "title open")
// runs only those parts.

#include "Cp932.h"
#include "DiaryMemo.h"
#include "Fakes.h"
#include "SelectGrid.h"
#include "TKdDiary_ma.h"
#include "TKdDiary_sr.h"
#include "TKdDiary_st.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const int kRuns = qEnvironmentVariableIntValue("RUNS") > 0 ? qEnvironmentVariableIntValue("RUNS") : 5;
const QDate kToday(2024, 5, 7);

bool part(const char* name)
{
    const QByteArray parts = qgetenv("PARTS");
    return parts.isEmpty() || parts.split(' ').contains(name);
}

// The generator of the suite's tests: a fixed sequence, so every run makes the same tree.
quint32 next(quint32& seed)
{
    seed = seed * 134775813u + 1u;
    return seed >> 8;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

const QString kWord = QStringLiteral("ピクニック");

// Ten years of a family's diary up to kToday: three pages a day of 5 to 25 lines.
int makeDiary(const QString& data)
{
    const QStringList words = QStringLiteral(
        "今日は 天気が 良かったので 家族で 公園へ 散歩に 行きました 桜が きれいでした 夕ご飯は カレー 子どもたちと "
        "宿題を して 早く 寝ました 雨の日は 本を 読んで 過ごした 運動会の お弁当を 作った 仕事が 忙しく 疲れた")
                                  .split(QLatin1Char(' '));
    quint32 seed = 2024;
    int pages = 0;
    QDir().mkpath(data);
    write(data + "/folvex.ini", "[CurrentFolder]\r\n1=20240507\\\r\n\r\n");
    for (QDate d = kToday.addYears(-10); d <= kToday; d = d.addDays(1)) {
        const QString day = data + QLatin1Char('/') + d.toString("yyyyMMdd");
        QDir().mkpath(day);
        write(day + "/folvex.ini", "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n3=Diary3\r\n\r\n");
        for (int p = 1; p <= 3; ++p) {
            const int lines = 5 + int(next(seed) % 21);
            QString text = QStringLiteral("[Row]\r\n1=%1\r\n\r\n[Memo]\r\n").arg(lines - 1);
            for (int i = 0; i < lines; ++i) {
                QString line;
                for (int w = 5 + int(next(seed) % 16); w > 0; --w) line += words[int(next(seed) % words.size())];
                if (i == 2 && next(seed) % 50 == 0) line += kWord;
                text += QStringLiteral("%1=%2\r\n").arg(i).arg(line);
            }
            text += QStringLiteral("\r\n[Picture]\r\n1=\r\n\r\n");
            write(day + QStringLiteral("/Diary%1.ini").arg(p), kd::cp932::encode(text));
            ++pages;
        }
    }
    return pages;
}

// How long events posted to the window's thread wait while it works.
class Latency : public QObject {
public:
    void start()
    {
        waits_.clear();
        on_ = true;
        clock_.start();
        post();
    }
    void stop() { on_ = false; }
    QString summary()
    {
        if (waits_.empty()) return QStringLiteral("no events");
        std::sort(waits_.begin(), waits_.end());
        const qint64 p99 = waits_[std::min(waits_.size() - 1, waits_.size() * 99 / 100)];
        return QStringLiteral("events waited at most %1 ms (99%: %2 ms, %3 events)")
            .arg(waits_.back() / 1e6, 0, 'f', 1)
            .arg(p99 / 1e6, 0, 'f', 1)
            .arg(waits_.size());
    }
    qint64 worst() const { return waits_.empty() ? 0 : *std::max_element(waits_.begin(), waits_.end()); }

private:
    void post()
    {
        const qint64 at = clock_.nsecsElapsed();
        QMetaObject::invokeMethod(this, [this, at] {
            waits_.push_back(clock_.nsecsElapsed() - at);
            if (on_) QTimer::singleShot(1, this, [this] { post(); });
        }, Qt::QueuedConnection);
    }
    QElapsedTimer clock_;
    std::vector<qint64> waits_;
    bool on_ = false;
};

double runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

// Runs the dialog's search from its start button to the end of its walk: seconds, and the rows.
double search(SearchForm& dialog, QPushButton* start, const QString& word, int* rows)
{
    for (auto [box, text] : {std::pair{dialog.ComboBox1, "2014"}, {dialog.ComboBox2, "05"}, {dialog.ComboBox3, "07"},
                             {dialog.ComboBox4, "2024"}, {dialog.ComboBox5, "05"}, {dialog.ComboBox6, "07"}})
        box->setCurrentText(QString::fromLatin1(text));
    dialog.Edit7->setText(word);
    QEventLoop loop;
    QTimer done;
    done.setInterval(1);
    QObject::connect(&done, &QTimer::timeout, &loop, [&] {
        if (!dialog.Timer1->isActive()) loop.quit();
    });
    QElapsedTimer t;
    t.start();
    start->click();
    done.start();
    loop.exec();
    const double seconds = t.nsecsElapsed() / 1e9;
    *rows = dialog.StringGrid1->item(0, 0) ? dialog.StringGrid1->rowCount() : 0;
    return seconds;
}

long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child: the main window of the program's folder exe, shown; the file dropped on its page.
int openChild(const QString& exe, const QString& file)
{
    kd::fakes::ScopedServices quiet;
    TKdDiary_ma w(exe);
    w.show();
    QCoreApplication::processEvents();
    const long before = statusKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    w.WMDropFiles({file});
    w.Memo1->viewport()->repaint();
    QCoreApplication::processEvents();
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("%.3f %ld %ld %d\n", seconds, before, statusKb("VmHWM:"), int(quiet.messages.shown.size()));
    for (const auto& m : quiet.messages.shown) std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
    return 0;
}

// A text file of about 50 MB in code page 932: a diary's lines, some 640,000 of them.
void makeLargeText(const QString& path)
{
    const QByteArray line = kd::cp932::encode(QStringLiteral("今日は天気が良かったので、家族で公園へ散歩に行きました。桜がきれいでした。"));
    QByteArray all;
    all.reserve(52 * 1024 * 1024);
    for (int i = 0; all.size() < 50 * 1024 * 1024; ++i) all += line + QByteArray::number(i) + "\r\n";
    write(path, all);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's remarks on every dialog are no figures.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--open") return openChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QTemporaryDir work(base + QStringLiteral("/diary-bench-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder below %s\n", qPrintable(base));
        return 2;
    }
    kd::fakes::ScopedServices quiet;  // the messages are recorded, not shown; the clock is ours
    quiet.clock.time = QDateTime(kToday, QTime(12, 0));
    const QString exe = work.path() + QLatin1Char('/');
    const QString data = exe + QStringLiteral("Diary");
    const int pages = makeDiary(data);
    QImage placeholder(8, 8, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    placeholder.save(exe + QStringLiteral("Default.bmp"));
    std::printf("diary: %d pages of ten years in %s\n", pages, qPrintable(data));
    // Warm: every file read once.
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cat $(find '%1' -type f) > /dev/null").arg(data)});

    TKdDiary_ma w(exe);
    w.show();
    QCoreApplication::processEvents();
    Latency latency;
    bool met = true;

    // --- the body-text search beside grep ------------------------------------------------------
    if (part("body")) {
        const QByteArray wordBytes = kd::cp932::encode(kWord);
        double bestGrep = 1e9, bestSearch = 1e9;
        qint64 worst = 0;
        int rows = 0;
        TKdDiary_sr dialog(&w);
        dialog.show();
        for (int run = 1; run <= kRuns; ++run) {
            const double g = runTool(QStringLiteral("grep"), {QStringLiteral("-r"), QStringLiteral("-F"),
                                                              QString::fromLatin1(wordBytes), data});
            latency.start();
            const double s = search(dialog, dialog.Button1, kWord, &rows);
            latency.stop();
            worst = std::max(worst, latency.worst());
            bestGrep = std::min(bestGrep, g);
            bestSearch = std::min(bestSearch, s);
            std::printf("body run %d: grep -r %.3f s, search %.3f s (%d rows), %s\n", run, g, s, rows,
                        qPrintable(latency.summary()));
        }
        const double ratio = bestSearch / bestGrep;
        std::printf("body: best grep -r %.3f s, search %.3f s, search/grep = %.2f (target 2), worst wait %.1f ms\n",
                    bestGrep, bestSearch, ratio, worst / 1e6);
        met = met && ratio <= 2.0;
    }

    // --- the page-title search -----------------------------------------------------------------
    if (part("title")) {
        double best = 1e9;
        int rows = 0;
        for (int run = 1; run <= kRuns; ++run) {
            TKdDiary_st dialog(&w);
            dialog.show();
            latency.start();
            const double s = search(dialog, dialog.Button3, QStringLiteral("Diary"), &rows);
            latency.stop();
            best = std::min(best, s);
            std::printf("title run %d: %.3f s (%d rows), %s\n", run, s, rows, qPrintable(latency.summary()));
        }
        std::printf("title: best %.3f s for %d hits (target 1 s)\n", best, rows);
        met = met && best <= 1.0;
    }

    // --- the backup beside cp -a ----------------------------------------------------------------
    if (part("backup")) {
        double bestCp = 1e9, bestBackup = 1e9;
        for (int run = 1; run <= kRuns; ++run) {
            // Each backup goes into a folder of its own day, each copy into one of its own.
            quiet.clock.time = QDateTime(kToday.addDays(run), QTime(12, 0));
            const QString cpTarget = exe + QStringLiteral("cp%1").arg(run);
            const auto cp = [&] {
                ::sync();
                return runTool(QStringLiteral("cp"), {QStringLiteral("-a"), data, cpTarget});
            };
            const auto backup = [&] {
                ::sync();
                QElapsedTimer t;
                t.start();
                latency.start();
                w.B1Click();
                latency.stop();
                return t.nsecsElapsed() / 1e9;
            };
            double c = 0, b = 0;
            if (run % 2 == 1) {
                c = cp();
                b = backup();
            } else {
                b = backup();
                c = cp();
            }
            const QString told = quiet.messages.shown.empty() ? QString() : quiet.messages.shown.back().text;
            bestCp = std::min(bestCp, c);
            bestBackup = std::min(bestBackup, b);
            std::printf("backup run %d: cp -a %.3f s, backup %.3f s, %s%s\n", run, c, b, qPrintable(latency.summary()),
                        told.contains(QStringLiteral("バックアップしました")) ? "" : "  FAILED");
        }
        const double ratio = bestBackup / bestCp;
        std::printf("backup: best cp -a %.3f s, backup %.3f s, backup/cp = %.2f (target 1.5)\n", bestCp, bestBackup, ratio);
        met = met && ratio <= 1.5;
    }

    // --- a 50 MB text file ---------------------------------------------------------------------
    if (part("open")) {
        const QString large = exe + QStringLiteral("large.txt");
        makeLargeText(large);
        double best = 1e9;
        long peak = 0;
        for (int run = 1; run <= kRuns; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), exe, large});
            child.waitForFinished(-1);
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            if (out.size() < 4) {
                std::printf("open run %d: the child failed\n", run);
                met = false;
                continue;
            }
            const double s = out[0].toDouble();
            std::printf("open run %d: %.3f s, RSS %ld MB before, peak %ld MB%s\n", run, s, out[1].toLong() / 1024,
                        out[2].toLong() / 1024, out[3] == "0" ? "" : "  (a message was shown)");
            best = std::min(best, s);
            peak = std::max(peak, out[2].toLong());
        }
        std::printf("open: best %.3f s, peak RSS %ld MB (targets 1 s, 200 MB)\n", best, peak / 1024);
        met = met && best <= 1.0 && peak <= 200 * 1024;
    }
    w.close();
    return met ? 0 : 1;
}

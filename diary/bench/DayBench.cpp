// diary_day_bench [PAGES]: how long the main window takes to show a day of many pages, and to
// leave it, as the day buttons do it.
//
// Makes a diary in a new temporary folder whose 15 March 2006 has PAGES pages (1,000 by default),
// each with a name of the user's and a few lines, between two days of the three default pages.
// Then, five times, shows the big day from the 14th ("明日へ") and leaves it for the 16th, with the
// page shown saved each time (a line typed), and the window painted after each change as the
// user would see it. Prints each run's times and the best; exit code 0 when the best show and
// the best leave each take at most 0.3 s. Runs on the display in DISPLAY when QT_QPA_PLATFORM
// says so (xcb), else on Qt's offscreen platform.

#include "Cp932.h"
#include "Fakes.h"
#include "DiaryMemo.h"
#include "TKdDiary_ma.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 5;
constexpr double kTargetSeconds = 0.3;

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(kd::cp932::encode(text));
}

void makeDiary(const QString& data, int pages)
{
    QString list = QStringLiteral("[Page]\r\n1=%1\r\n\r\n[Caption]\r\n").arg(pages);
    for (int k = 1; k <= pages; ++k) {
        const QString name = QStringLiteral("ページ%1").arg(k);
        list += QStringLiteral("%1=%2\r\n").arg(k).arg(name);
        writeFile(data + QStringLiteral("/20060315/%1.ini").arg(name),
                  QStringLiteral("[Row]\r\n1=2\r\n\r\n[Memo]\r\n0=%1枚目の日記\r\n1=今日は晴れ\r\n2=\r\n\r\n"
                                 "[Picture]\r\n1=\r\n\r\n")
                      .arg(k));
    }
    writeFile(data + QStringLiteral("/20060315/folvex.ini"), list + QStringLiteral("\r\n"));
}

// Runs the change and waits until the window has taken it in and painted it.
double timed(TKdDiary_ma& w, void (TKdDiary_ma::*change)())
{
    QElapsedTimer t;
    t.start();
    (w.*change)();
    QCoreApplication::processEvents();
    w.repaint();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

void typeLine(TKdDiary_ma& w)
{
    QInputMethodEvent e;
    e.setCommitString(QStringLiteral("追記"));
    QApplication::sendEvent(w.Memo1, &e);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir work;
    if (!work.isValid() || pages < 1) {
        std::fprintf(stderr, "usage: diary_day_bench [PAGES]\n");
        return 2;
    }
    QImage placeholder(8, 8, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    placeholder.save(work.filePath(QStringLiteral("Default.bmp")));
    makeDiary(work.filePath(QStringLiteral("Diary")), pages);

    kd::fakes::ScopedServices quiet;  // boxes recorded, the clock on 14 March 2006
    quiet.clock.time = QDateTime(QDate(2006, 3, 14), QTime(12, 0));
    TKdDiary_ma w(work.path());
    w.show();
    QCoreApplication::processEvents();

    double bestShow = 1e9, bestLeave = 1e9;
    for (int run = 1; run <= kRuns; ++run) {
        const double show = timed(w, &TKdDiary_ma::ToolButton3Click);  // the 14th -> the 15th
        if (w.PageControl1->count() != pages) {
            std::fprintf(stderr, "the day shows %d pages, not %d\n", int(w.PageControl1->count()), pages);
            return 2;
        }
        typeLine(w);
        const double leave = timed(w, &TKdDiary_ma::ToolButton3Click);  // the 15th -> the 16th
        w.DateTimePicker1->setDate(QDate(2006, 3, 14));  // back to the 14th, as a pick in the picker
        bestShow = std::min(bestShow, show);
        bestLeave = std::min(bestLeave, leave);
        std::printf("run %d: show %d pages %.3f s, leave %.3f s\n", run, pages, show, leave);
    }
    std::printf("best: show %.3f s, leave %.3f s (target %.1f s each), platform %s\n", bestShow, bestLeave,
                kTargetSeconds, qPrintable(QGuiApplication::platformName()));
    if (!quiet.messages.shown.empty())
        std::printf("boxes: %s\n", qPrintable(quiet.messages.texts().join(QLatin1Char('|'))));
    return bestShow <= kTargetSeconds && bestLeave <= kTargetSeconds ? 0 : 1;
}

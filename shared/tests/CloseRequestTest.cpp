// A program's main window asked to close while boxes and dialogs are open (CloseRequest.h), with
// real ones on the offscreen platform: each is answered as its close button would, innermost
// first, the handler that opened it finishes, and only then does the window's close handler save,
// once.

#include "CloseRequest.h"
#include "X11TestTools.h"

#include <QApplication>
#include <QColorDialog>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A main window that records what happens, in order.
class MainWindow : public QWidget {
public:
    QStringList events;
    bool refuse = false;  // its close handler keeps the window (the user chose to stay)

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) {
            if (kd::closeModalDialogFirst(this, e)) return;
            events << QStringLiteral("refused");
            e->ignore();
            return;
        }
        kd::closeMainWindow(this, e, [this] { events << QStringLiteral("saved"); });
    }
};

enum class Open { Dialog, YesNoBox, OkBox, ColourDialog };

// Opens the boxes of kinds one inside the other, each from the handler of the one before, and
// asks the window to close once the innermost is up. Each handler records what its box answered
// when its exec returns.
void openNested(MainWindow& w, const std::vector<Open>& kinds, size_t i, kd::CloseMode mode)
{
    if (i == kinds.size()) {
        kd::requestClose(&w, mode);
        return;
    }
    const auto next = [&w, &kinds, i, mode] { openNested(w, kinds, i + 1, mode); };
    switch (kinds[i]) {
    case Open::Dialog: {
        QDialog dialog(&w);
        QTimer::singleShot(0, &dialog, next);
        w.events << QStringLiteral("dialog %1").arg(dialog.exec());
        break;
    }
    case Open::ColourDialog: {
        QColorDialog dialog(&w);
        QTimer::singleShot(0, &dialog, next);
        w.events << QStringLiteral("colour %1").arg(dialog.exec());
        break;
    }
    case Open::YesNoBox:
    case Open::OkBox: {
        QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("よろしいですか？"),
                        kinds[i] == Open::YesNoBox ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, &w);
        QTimer::singleShot(0, &box, next);
        const int answer = box.exec();
        w.events << (answer == QMessageBox::No    ? QStringLiteral("box no")
                     : answer == QMessageBox::Ok  ? QStringLiteral("box ok")
                     : answer == QMessageBox::Yes ? QStringLiteral("box yes")
                                                  : QStringLiteral("box %1").arg(answer));
        break;
    }
    }
}

// A window's close ends the program (QCoreApplication::exit), and no event loop runs after that
// until the application's own runs again: each case starts with a fresh one.
void freshEventLoop()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace

TEST(CloseRequest, WhatIsOpenIsAnsweredInnermostFirstThenTheWindowSavesOnce)
{
    struct Case {
        const char* name;
        std::vector<Open> open;
        QStringList events;
    };
    const Case cases[] = {
        {"nothing open", {}, {"saved"}},
        {"a yes/no box takes no", {Open::YesNoBox}, {"box no", "saved"}},
        {"an OK box takes OK", {Open::OkBox}, {"box ok", "saved"}},
        {"a dialog is rejected", {Open::Dialog}, {"dialog 0", "saved"}},
        {"a colour dialog is rejected", {Open::ColourDialog}, {"colour 0", "saved"}},
        {"a box over a dialog", {Open::Dialog, Open::YesNoBox}, {"box no", "dialog 0", "saved"}},
        {"three deep", {Open::ColourDialog, Open::Dialog, Open::OkBox}, {"box ok", "dialog 0", "colour 0", "saved"}},
    };
    for (const Case& c : cases) {
        freshEventLoop();
        MainWindow w;
        w.show();
        QTimer::singleShot(0, &w, [&] { openNested(w, c.open, 0, kd::CloseMode::Asked); });
        EXPECT_TRUE(kd::fakes::waitFor([&] { return !w.isVisible(); }, 5000)) << c.name;
        EXPECT_EQ(w.events, c.events) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
}

TEST(CloseRequest, APopupMenuIsClosedAndARepeatedRequestSavesOnce)
{
    freshEventLoop();
    MainWindow w;
    w.show();
    QMenu menu(&w);
    menu.addAction(QStringLiteral("終了 (&Q)"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(kd::fakes::waitFor([&] { return menu.isVisible(); }));
    QDialog dialog(&w);
    QTimer::singleShot(0, &dialog, [&] {
        kd::requestClose(&w);
        kd::requestClose(&w);  // the launcher asking again while the first request is answered
    });
    dialog.exec();
    EXPECT_TRUE(kd::fakes::waitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(w.events, QStringList{"saved"});
}

// A window whose close handler refuses stays when asked, and the program goes on; unattended
// (a signal, the session's end) the program ends all the same.
TEST(CloseRequest, UnattendedTheProgramEndsEvenWhenTheCloseHandlerRefuses)
{
    for (const kd::CloseMode mode : {kd::CloseMode::Asked, kd::CloseMode::Unattended}) {
        MainWindow w;
        w.refuse = true;
        w.show();
        QTimer::singleShot(0, &w, [&] { openNested(w, {Open::YesNoBox}, 0, mode); });
        QTimer::singleShot(1000, &w, [] { QCoreApplication::exit(1); });  // still running
        const int ended = QCoreApplication::exec();
        const bool unattended = mode == kd::CloseMode::Unattended;
        EXPECT_EQ(ended, unattended ? 0 : 1);
        EXPECT_EQ(w.events, (QStringList{"box no", "refused"}));
        EXPECT_TRUE(w.isVisible());
    }
}

#pragma once
// What the tests of the diary's main window share: a fixture with the program's folder in a
// temporary folder (its placeholder picture in it) and the services' recording fakes (the clock
// at 15 March 2006, 12:00), text typed as an input method commits it (the way Japanese text
// reaches the editor), the window's tab names, and modal dialogs answered once they are up.

#include "Fakes.h"
#include "IniFile.h"
#include "TKdDiary_m2.h"
#include "TKdDiary_ma.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace diarytest {

inline void type(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

inline QStringList tabNames(const TKdDiary_ma& w)
{
    QStringList names;
    for (int i = 0; i < w.PageControl1->count(); ++i) names << w.PageControl1->tabText(i);
    return names;
}

// Answers the next modal dialog of type T with answer, from the event loop that shows it. The
// returned flag tells whether it came.
template <class T>
std::shared_ptr<bool> whenModal(std::function<void(T*)> answer)
{
    auto came = std::make_shared<bool>(false);
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, came] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            *came = true;
            answer(d);
        }
    });
    poll->start();
    QTimer::singleShot(5000, poll, [poll] { poll->deleteLater(); });
    return came;
}

// Changes the name of the page shown ("タイトルの変更") to name through the page-name dialog,
// which is to offer the page's name offered; false when no dialog came.
inline bool renameShownPage(TKdDiary_ma& w, const QString& offered, const QString& name)
{
    auto came = whenModal<TKdDiary_m2>([offered, name](TKdDiary_m2* d) {
        EXPECT_EQ(d->Edit1->text(), offered);
        d->Edit1->setText(name);
        d->Button1->click();
    });
    w.R1Click();
    return *came;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window closed by an earlier test ended the program's loop (QCoreApplication::exit)
        // while none ran; until the application's own loop has run again, Qt ends every nested
        // loop (a dialog's exec) at once. Running it briefly lets dialogs wait for their answer.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();

        ASSERT_TRUE(dir.isValid());
        QImage placeholder(8, 8, QImage::Format_RGB32);
        placeholder.fill(Qt::white);
        ASSERT_TRUE(placeholder.save(path("Default.bmp")));
    }
    QString path(const QString& rel) const { return dir.filePath(rel); }
    // A key of the global settings file.
    QString setting(const QString& section, const QString& key) const
    {
        return kd::IniFile(path("Diary/folvex.ini")).readString(section, key);
    }
    // The texts of the message boxes shown, in order.
    QStringList messages() const { return fakes.messages.texts(); }

    QTemporaryDir dir;
    kd::fakes::ScopedServices fakes;
};

}  // namespace diarytest

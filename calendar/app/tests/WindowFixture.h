#pragma once
// The calendar's main window on Qt's offscreen platform: its program path in a folder of the
// test's own (so KdCalendar.ini and the plan files land there), its pictures from the built
// suite, the clock, sounds and message boxes faked.

#include "Application.h"
#include "CalEx.h"
#include "CharacterWindow.h"
#include "Cp932.h"
#include "Fakes.h"
#include "IniFile.h"
#include "KdCalendar1.h"
#include "QtPrint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace calendar_test {

inline QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath("KdCalendar"); }

inline QByteArray cp(const QString& text) { return kd::cp932::encode(text); }
inline QByteArray cp(const char* utf8) { return cp(QString::fromUtf8(utf8)); }

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A press and release on a widget, through the application's event dispatch (and so through the
// error boundary that shows a handler's exception).
inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {})
{
    const QPointF p = at.isNull() ? QPointF(w->rect().center()) : QPointF(at);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Runs act on the modal dialog of type D as soon as it is open (from inside its event loop).
template <class D>
void whenOpen(std::function<void(D&)> act)
{
    auto tryNow = std::make_shared<std::function<void()>>();
    *tryNow = [act, tryNow] {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible())
            act(*d);
        else
            QTimer::singleShot(10, *tryNow);
    };
    QTimer::singleShot(0, *tryNow);
}

class CalendarWindow : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;  // before the window: its calendar reads today from the clock
    QTemporaryDir dir;
    std::unique_ptr<TKdCalendar1> form;

    QString program() const { return dir.filePath("KdCalendar"); }
    QString iniPath() const { return program() + ".ini"; }
    QString planPath(int y, int m) const { return dir.filePath(QStringLiteral("KdCalendar %1%2plan.ini").arg(y).arg(m)); }
    void writeIni(const char* utf8) { writeBytes(iniPath(), cp(utf8)); }
    kd::IniFile ini() const { return kd::IniFile(iniPath()); }
    QSize screen() const { return kd::primaryScreenSize(); }

    void at(int y, int m, int d, int h = 12, int min = 0, int s = 5)
    {
        fakes.clock.time = QDateTime(QDate(y, m, d), QTime(h, min, s));
    }
    void make()
    {
        TKdCalendar1::Setup setup;
        setup.programPath = program();
        setup.pictureFolder = suiteFolder();
        form = std::make_unique<TKdCalendar1>(setup);
    }
    // Shows the window and lets its first paint run.
    void show()
    {
        if (!form) make();
        form->show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    kd::calendar::TMonthlyCalendar& cal() const { return *form->Calendar1; }
    std::string selected() const
    {
        return QStringLiteral("%1-%2-%3").arg(cal().Year()).arg(cal().Month()).arg(cal().Day()).toStdString();
    }
    QStringList messages() const { return fakes.messages.texts(); }
    QStringList sounds() const
    {
        QStringList names;
        for (const auto& p : fakes.sound.played) names << p.name;
        return names;
    }

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QDir(suiteFolder()).filePath("month1.png"))) << "the calendar's pictures";
        at(2006, 3, 3);
    }
};

}  // namespace calendar_test

// A character window as the programs build theirs, for the layer's X11 tests: a ball on lime that
// drags with the left button, opens its menu on the right button, keeps its place and its
// always-on-top flag in its settings file, refuses a second start and closes on request.
//
// It prints one line "SaveSettings" to standard output each time it writes its settings, so that
// a test can count the writes.
//
// Usage: kd_testchar PICTURE SETTINGS

#include "Application.h"
#include "CharacterWindow.h"
#include "IniFile.h"
#include "StartUp.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>

class TKdTestChar1 : public QWidget {
public:
    TKdTestChar1(const QString& picture, const QString& settings) : settings_(settings)
    {
        kd::makeCharacterWindow(this);
        picture_.load(picture);
        setFixedSize(picture_.size());
        kd::applyKeyMask(this, picture_, kd::kLime);

        PopupMenu1 = new QMenu(this);
        Z1 = PopupMenu1->addAction(QStringLiteral("常に手前に表示 (&Z)"), this, [this] { Z1Click(); });
        Z1->setCheckable(true);
        PopupMenu1->addAction(QStringLiteral("終了 (&Q)"), this, [this] { Exit1Click(); });
        LoadSettings();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) kd::dragWindow(this);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton) PopupMenu1->popup(e->globalPosition().toPoint());
    }

    void closeEvent(QCloseEvent* e) override
    {
        SaveSettings();
        e->accept();
        QCoreApplication::exit(0);
    }

private:
    void LoadSettings()
    {
        const kd::IniFile ini(settings_);
        move(ini.readInteger("Form1", "Left", 200), ini.readInteger("Form1", "Top", 200));
        StayOnTop = ini.readInteger("Form1", "StayOnTop", 0);
        if (StayOnTop == 1) {
            Z1->setChecked(true);
            kd::setStayOnTop(this, true);
        }
    }

    void SaveSettings()
    {
        kd::IniFile ini(settings_);
        ini.writeInteger("Form1", "Left", x());
        ini.writeInteger("Form1", "Top", y());
        ini.writeInteger("Form1", "StayOnTop", StayOnTop);
        if (!ini.updateFile()) kd::Application::showError(ini.errorString());
        std::printf("SaveSettings\n");
        std::fflush(stdout);
    }

    void Z1Click()
    {
        kd::toggleStayOnTop(this, Z1, StayOnTop);
    }

    void Exit1Click()
    {
        SaveSettings();
        QCoreApplication::exit(0);
    }

    QString settings_;
    QImage picture_;
    QMenu* PopupMenu1;
    QAction* Z1;
    int StayOnTop = 0;
};

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (argc != 3) return 2;
    if (!kd::claimInstance(QStringLiteral("TKdTestChar1"))) return 0;
    kd::Application::setTitle(QStringLiteral("テスト"));
    TKdTestChar1 form1(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    kd::registerWindowClass(&form1, QStringLiteral("TKdTestChar1"));
    form1.show();
    return app.exec();
}

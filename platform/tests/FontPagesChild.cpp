// Started by FontPagesTest: a program of the suite whose first window shows a line of Japanese
// text in the forms' face, as the diary's gate does.
#include "Application.h"

#include <QLabel>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    QLabel label(QString::fromUtf8("日記帳にアクセスします　パスワードをどうぞ"));
    label.show();
    return app.exec();
}

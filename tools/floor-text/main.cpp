// qt-floor-text: the floor of a first window that shows Japanese text. A plain Qt window holding one
// label with a line of Japanese in the face the suite's forms use (IPA P Gothic, 12 pixels), and
// nothing else: no settings, no pictures, no tray, no work moved off the start. It is what Qt itself
// pays to open a Japanese face and lay out its first line, with none of the suite's own start-up
// choices. scripts/bench.sh measures it as a peer beside a program whose first window shows text:
//
//   cmake -S tools/floor-text -B build/qt-floor-text -G Ninja && cmake --build build/qt-floor-text
//   scripts/bench.sh build/suite/KdDiary/KdDiary build/qt-floor-text/qt-floor-text

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("日記帳にアクセスします　パスワードをどうぞ"));
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    label.setFont(face);
    label.setMargin(12);
    label.show();
    return app.exec();
}

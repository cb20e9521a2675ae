// qt-floor-text: the floor of a first window that shows Japanese text. A plain Qt window holding one
// label with a line of Japanese in the face the suite's forms use (IPA P Gothic, 12 pixels), and
// nothing else: no settings, no pictures, no tray, no work moved off the start. It is what Qt itself
// pays to open a Japanese face and lay out its first line, with none of the suite's own start-up
// choices. scripts/bench.sh builds it beside the floor; it is measured as a peer of a program whose
// first window shows text:
//
//   scripts/bench.sh build/suite/KdDiary/KdDiary build/qt-floor/qt-floor-text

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

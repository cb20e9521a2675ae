#pragma once
// The start-up block every program shares, around its own forms:
//
//   int main(int argc, char** argv) {
//       kd::Application app(argc, argv);
//       if (!kd::claimInstance("TKdClock1")) return 0;   // another clock runs: end at once
//       kd::Application::setTitle("ポムニクロック");
//       TKdClock1 form1;                                   // main window first
//       kd::registerWindowClass(&form1, "TKdClock1");
//       TKdClock2 form2(&form1);                           // then the about box
//       form1.show();
//       return app.exec();
//   }

#include <QString>

class QWidget;

namespace kd {

// Takes the program's instance class. False when a window of the class exists (shown or hidden,
// for this user on this display): the program must end without showing anything. Two programs
// started at the same moment cannot both succeed.
bool claimInstance(const QString& className);

// Makes w the window of the class, so that other programs find it and can ask it to close.
void registerWindowClass(QWidget* w, const QString& className);

}  // namespace kd

// qt-floor: the lightest window a program of the suite could be. A round character window of
// 150 x 150 pixels with no frame, masked to its circle, drawn again four times a second, and
// nothing else: no settings, no pictures, no tray, no fonts of its own. scripts/bench.sh measures a
// program beside it, so that its figures read as a ratio to what Qt itself costs on the machine.
//
//   qt-floor [--report-first-paint]
//
// With --report-first-paint it prints "first-paint <ms>" on standard output at its first paint,
// <ms> being the CLOCK_MONOTONIC time in milliseconds, to compare with the time of its exec.

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kSize = 150;
constexpr int kRepaintMs = 250;

double monotonicMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class Floor : public QWidget {
public:
    explicit Floor(bool reportFirstPaint) : reportFirstPaint_(reportFirstPaint)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(kSize, kSize);
        setMask(QRegion(0, 0, kSize, kSize, QRegion::Ellipse));
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks_;
            update();
        });
        timer_.start(kRepaintMs);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (reportFirstPaint_) {
            std::printf("first-paint %.1f\n", monotonicMs());
            std::fflush(stdout);
            reportFirstPaint_ = false;
        }
        // A face and one hand that goes round once a minute, so that each repaint draws anew.
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(QRect(2, 2, kSize - 5, kSize - 5));
        p.translate(kSize / 2.0, kSize / 2.0);
        p.rotate(ticks_ * 360.0 * kRepaintMs / 60000.0);
        p.drawLine(0, 0, 0, -kSize / 2 + 12);
    }

private:
    QTimer timer_;
    bool reportFirstPaint_;
    long ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bool report = false;
    for (int i = 1; i < argc; ++i) report = report || std::strcmp(argv[i], "--report-first-paint") == 0;
    Floor floor(report);
    floor.show();
    return app.exec();
}

#pragma once
// A picture of the news character, kept as its PNG file's bytes (some 20 KB) and decoded only
// while its pixels are wanted: for the window's key mask, and when the picture control that
// shows it paints.
//
//   CharacterPicture talking(path)  ──image()──> the decoded picture (350 × 350 × 4 bytes)
//   talking.showIn(Image1)          ──Image1 paints──> image() drawn over the area painted
//   back in the event loop after a decode ──> the decoded picture let go
//
// What is on the screen stays in the window's backing store, from which Qt answers every
// expose; a picture control paints only when it is shown anew (the character falls quiet or
// talks again), so the picture is decoded seldom and held for no longer than that event.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

namespace kd {
class TImage;
}

namespace kd::news {

class CharacterPicture : public QObject {
public:
    // Reads the file at path now; a missing or broken file shows nothing.
    CharacterPicture(const QString& path, QObject* parent);

    // The picture, decoded now unless a decode of this event is still held.
    const QImage& image();
    // Whether a decoded picture is held at this moment.
    bool decoded() const { return !image_.isNull(); }
    // control paints this picture at its origin (as its own picture would be).
    void showIn(TImage* control);

private:
    QByteArray png_;
    QImage image_;
    bool letGoPosted_ = false;
};

}  // namespace kd::news

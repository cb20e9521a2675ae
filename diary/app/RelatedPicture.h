#pragma once
// A page's related picture: reading it from the file the page names, and the picture element
// Image1 that shows it on the sub-page, at its own size or fitted to the area.
//
// A picture is read only from a plain file of a picture's size (never a device, a pipe or a
// folder): JPEG, BMP, PNG, ICO and GIF by the suite's loader (kd::loadPicture), Windows metafiles
// (WMF, EMF) by the metafile reader (Metafile.h). Which reader is asked depends on what the file
// holds, not on its name. What went wrong tells the page what to do with its link:
//   Missing     the file is not there, or not a plain file one can read: the link goes
//   Undrawable  the file is there but no reader here can draw it: the link stays, the page
//               shows the placeholder

#include <QImage>
#include <QLabel>
#include <QString>

struct RelatedPicture {
    enum class Failure { None, Missing, Undrawable };
    QImage image;  // null unless failure is None
    Failure failure = Failure::None;
    QString error;  // why, for the user
};

// Largest file read as a picture.
constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

RelatedPicture loadRelatedPicture(const QString& path);

// The picture element: a label that shows its picture unscaled from its top left corner (actual
// size, taking the picture's size inside a scroll area), or stretched to its whole area keeping
// the picture's proportions (fit, asking for no size of its own).
class PictureLabel : public QLabel {
public:
    explicit PictureLabel(QWidget* parent = nullptr);
    void setFit(bool fit);
    bool fit() const { return fit_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool fit_ = false;
};

#pragma once
// The about box of the suite's programs: picture, title, series and credit lines, "OK", and three
// buttons that open the series, goods and maker pages in the user's browser and close the box.
//
// One design, filled per program: each program derives its own form class (TKdClock2, ...) and
// passes its title, picture and placement. The box is made hidden at start-up, shown modally from
// the program's about menu item, and hidden again when it closes.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

class QLabel;
class QPushButton;

namespace kd {

// The three pages; the same in every program.
extern const char* const SeriesPageUrl;
extern const char* const GoodsPageUrl;
extern const char* const MakerPageUrl;

struct AboutBoxDesign {
    enum class Placement { CentreOnScreen, CentreOnDesktop, DiaryPosition };
    enum class Variant { Standard, Diary };  // the diary names and orders its buttons otherwise

    QString title;                           // "ポムニクロック"
    QImage picture;                          // 64 x 64
    QString topLine = QStringLiteral("デスクトップアイテム");
    QPoint topLinePos = QPoint(40, 8);
    Placement placement = Placement::CentreOnScreen;
    Variant variant = Variant::Standard;
    bool transparentPicture = false;         // the picture's bottom-left pixel colour is see-through
};

// The standard design with a program's title and its 64 x 64 picture, a PNG file.
AboutBoxDesign standardAboutDesign(const QString& title, const QString& pictureFile);

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const AboutBoxDesign& design, QWidget* parent = nullptr);

    QPushButton* OK() const { return okButton_; }
    QPushButton* seriesButton() const { return series_; }
    QPushButton* goodsButton() const { return goods_; }
    QPushButton* makerButton() const { return maker_; }

    // Where the box stands when shown on a screen of the given size.
    static QPoint placementFor(const AboutBoxDesign& design, QSize box, QRect screen, QRect desktop);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Button1Click();
    void openPage(const char* url);

    AboutBoxDesign design_;
    QLabel* Image1;
    QLabel* Label2;
    QPushButton* okButton_;
    QPushButton* series_;
    QPushButton* goods_;
    QPushButton* maker_;
};

}  // namespace kd

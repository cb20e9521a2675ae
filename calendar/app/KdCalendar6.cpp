#include "KdCalendar6.h"

#include "Application.h"
#include "Calendar.h"
#include "Cp932.h"
#include "IniFile.h"
#include "Services.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QValidator>

#include <functional>

using kd::calapp::DayFields;

namespace {

// One line of text the plan file can hold. What an edit brings in is fitted to the field
// (fitFieldText): line breaks become blanks, control characters go, characters code page 932
// cannot hold are left out and what passes the field's bytes is cut. A single character that
// cannot go in is refused as a full field refuses it; whenever anything of a longer text (a paste)
// or a character the file cannot hold is left out, leftOut says what.
class FieldValidator : public QValidator {
public:
    FieldValidator(QLineEdit* field, int maxBytes, std::function<void(const QString&)> leftOut)
        : QValidator(field), maxBytes_(maxBytes), leftOut_(std::move(leftOut))
    {
        // The text before an edit, to tell what the edit brought in.
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        if (input == before_) return Acceptable;
        // The edit replaced what lies between the parts it left as they were.
        qsizetype head = 0;
        while (head < input.size() && head < before_.size() && input[head] == before_[head]) ++head;
        qsizetype tail = 0;
        while (tail < input.size() - head && tail < before_.size() - head
               && input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail])
            ++tail;
        if (head > 0 && input[head - 1].isHighSurrogate()) --head;  // whole characters only
        if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
        const QString brought = input.mid(head, input.size() - head - tail);
        if (brought.isEmpty()) return Acceptable;  // only taken away

        const QString kept = input.left(head) + input.right(tail);
        const int room = maxBytes_ > 0 ? maxBytes_ - kd::cp932::byteLength(kept) : -1;
        const kd::calapp::FieldText fit = kd::calapp::fitFieldText(brought, room);
        if (fit.kept == brought) return Acceptable;

        const bool oneCharacter = brought.size() == 1 || (brought.size() == 2 && brought[0].isHighSurrogate());
        QStringList said;
        if (!fit.unstorable.isEmpty())
            said << QStringLiteral("予定表に書けない文字「%1」を省きました。").arg(fit.unstorable);
        if (!fit.cut.isEmpty() && !oneCharacter)
            said << QStringLiteral("この欄に入るのは %1 バイトまでのため、後ろの %2 文字を省きました。")
                        .arg(maxBytes_)
                        .arg(fit.cut.size());
        if (!said.isEmpty() && leftOut_) leftOut_(said.join(QLatin1Char('\n')));
        if (fit.kept.isEmpty()) return Invalid;  // nothing of it goes in: the field stays as it was
        input = input.left(head) + fit.kept + input.right(tail);
        pos = int(head + fit.kept.size());
        return Acceptable;
    }

private:
    int maxBytes_;
    std::function<void(const QString&)> leftOut_;
    QString before_;
};

constexpr int kRow = 24;

}  // namespace

TKdCalendar6::TKdCalendar6(const QString& programPath, const QString& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Tool), programPath_(programPath), settingsFile_(settingsFile)
{
    setObjectName(QStringLiteral("KdCalendar6"));
    setWindowTitle(QStringLiteral("予定表"));
    setFont(kd::formFont());
    setFixedSize(505, 460);
    move(60, 20);

    auto label = [this](const QString& text, QPoint at, bool bold = false) {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        if (bold) {
            QFont f = font();
            f.setBold(true);
            l->setFont(f);
        }
        l->adjustSize();
        l->move(at);
        return l;
    };
    auto field = [this](int tag, QRect at) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(tag));
        e->setGeometry(at);
        e->setValidator(new FieldValidator(e, tag == 1 ? kd::calapp::kMemoMaxBytes : 0,
                                           [this](const QString& note) { tellLeftOut(note); }));
        Edit[std::size_t(tag)] = e;
        auto* clear = new QPushButton(QStringLiteral("消去"), this);
        clear->setObjectName(QStringLiteral("ClearButton%1").arg(tag));
        clear->setGeometry(at.right() + 3, at.top(), 38, at.height());
        clear->setAutoDefault(false);
        clear->setFocusPolicy(Qt::NoFocus);
        connect(clear, &QPushButton::clicked, this, [this, tag] { Button4Click(tag); });
        ClearButton[std::size_t(tag)] = clear;
    };

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);  // the caption comes from a file
    QFont caption = font();
    caption.setPixelSize(16);
    caption.setBold(true);
    Label1->setFont(caption);
    Label1->setGeometry(10, 8, 485, 22);

    label(QStringLiteral("メモ １"), QPoint(10, 42));
    field(1, QRect(56, 38, 398, 21));
    label(QStringLiteral("メモ ２"), QPoint(10, 66));
    field(2, QRect(56, 62, 398, 21));

    label(QStringLiteral("午前の予定"), QPoint(10, 94), true);
    label(QStringLiteral("午後の予定"), QPoint(258, 94), true);
    for (int h = 0; h < 24; ++h) {
        const bool pm = h >= 12;
        const int x = pm ? 258 : 10;
        const int y = 112 + (h % 12) * kRow;
        label(QStringLiteral("%1:00～").arg(h, 2), QPoint(x, y + 4));
        field(h + 3, QRect(x + 50, y, 146, 21));
    }

    Button2 = new QPushButton(QStringLiteral("上記予定を登録＆更新"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(10, 420, 170, 30);
    Button1 = new QPushButton(QStringLiteral("登録済みの上記予定を削除"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(188, 420, 180, 30);
    Button3 = new QPushButton(QStringLiteral("閉じる"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(405, 420, 90, 30);
    for (QPushButton* b : {Button1, Button2, Button3}) b->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TKdCalendar6::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TKdCalendar6::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TKdCalendar6::Button3Click);
}

void TKdCalendar6::tellLeftOut(const QString& note)
{
    // Told once the edit is over (a box opened inside the field's own handling would cut into it).
    QTimer::singleShot(0, this, [note] { kd::showMessage(kd::Application::title(), note, kd::MessageIcon::None); });
}

void TKdCalendar6::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TKdCalendar6::FormShow()
{
    const std::optional<kd::calapp::PlanMonth> month = kd::calapp::readClickedMonth(kd::IniFile(settingsFile_));
    planPath_ = month ? kd::calapp::planFilePath(programPath_, month->year, month->month) : QString();
    const kd::IniFile plan = kd::calapp::openPlanFile(planPath_);
    FDayCaption = planPath_.isEmpty() ? QString() : kd::calapp::readCaption(plan);
    Label1->setText(FDayCaption);
    setWindowTitle(FDayCaption.isEmpty() ? QStringLiteral("予定表") : FDayCaption);
    const DayFields fields = FDayCaption.isEmpty() ? DayFields{} : kd::calapp::readDay(plan, FDayCaption);
    for (int i = 0; i < kd::calapp::kPlanFieldCount; ++i) {
        // What the file holds shows as it stands, even a memo longer than the field now takes.
        QLineEdit* e = Edit[std::size_t(i + 1)];
        const QValidator* fitting = e->validator();
        e->setValidator(nullptr);
        e->setText(fields[std::size_t(i)]);
        e->setValidator(fitting);
    }
    Edit[1]->setFocus();
}

void TKdCalendar6::Button4Click(int tag)
{
    if (tag >= 1 && tag <= kd::calapp::kPlanFieldCount) Edit[std::size_t(tag)]->clear();
}

void TKdCalendar6::store(const DayFields& fields, const QString& done)
{
    if (FDayCaption.isEmpty() || planPath_.isEmpty()) {
        QApplication::beep();
        kd::showMessage(kd::Application::title(),
                        QStringLiteral("どの日の予定表かわからないため、登録できません。\nカレンダーから開き直してください。"),
                        kd::MessageIcon::None);
        return;
    }
    kd::IniFile plan = kd::calapp::openPlanFile(planPath_);
    kd::calapp::writeDay(plan, FDayCaption, fields);
    writeBack(plan, FileKind::Plan);
    QApplication::beep();
    kd::showMessage(kd::Application::title(), done, kd::MessageIcon::None);
    accept();
}

void TKdCalendar6::Button2Click()
{
    DayFields fields;
    for (int i = 0; i < kd::calapp::kPlanFieldCount; ++i) fields[std::size_t(i)] = Edit[std::size_t(i + 1)]->text();
    store(fields, QStringLiteral("予定を登録しました。"));
}

void TKdCalendar6::Button1Click() { store(DayFields{}, QStringLiteral("予定を削除しました。")); }

void TKdCalendar6::Button3Click() { reject(); }

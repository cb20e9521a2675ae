#pragma once
// The four shot buttons' texts, with no widget: what the registration dialog stores of the text
// typed for a button, and the caption and hint a button shows for what the settings hold.
//
//   typed text ──> shotRegistration(text)
//                    first line only, trimmed as the settings file keeps it
//                    nothing but blanks left          refused: "空白は登録できません"
//                    characters code page 932 lacks   refused: they would come back as "?"
//                    otherwise                        registered as that line
//
// The texts live in [ShotButton] 1 to 4 of the diary's settings file; the dialog learns the
// button's number from [SBNum] 1 and tells the main window through [SBFlag] 1 whether it stored
// a text (DiarySettings.h, DiaryStore.h).

#include <QString>

namespace kd::diary {

enum class ShotOutcome {
    Registered,
    Blank,       // nothing but blanks
    Unstorable,  // characters the settings file cannot hold
};

struct ShotRegistration {
    ShotOutcome outcome;
    QString text;     // the text to store when registered
    QString message;  // the refusal's text, for a box captioned "登録不可"
};

ShotRegistration shotRegistration(const QString& typed);

// A button's hint: "[" + text + "]を挿入します" for a text, "ShotButton" + n without one.
QString shotHint(int n, const QString& text);

}  // namespace kd::diary

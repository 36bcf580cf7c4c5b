// A question in the look of the program's message dialog: up to three lines of text and a
// row of buttons, one for each answer. The keyboard starts on the answer that changes
// nothing (Cancel) unless the caller names another, Left, Right, Tab and Shift+Tab move between the answers, Return and
// Space take the one with the focus, and Escape or the close box take Cancel.
#pragma once

#include "TBorderlessDialog.h"

#include <QList>
#include <QStringList>

class TPaintBox;

class TQuestionDialog : public TBorderlessDialog {
    Q_OBJECT
public:
    // answers are the buttons' captions, left to right; cancelAnswer indexes the one that
    // changes nothing, focusedAnswer (cancelAnswer when -1) the one the keyboard starts on.
    TQuestionDialog(const QString &caption, const QString &text, const QStringList &answers, int cancelAnswer,
                    int focusedAnswer = -1);

    // The answer taken: cancelAnswer until another one is.
    [[nodiscard]] int Answer() const { return FAnswer; }

protected:
    bool PreviewKey(QKeyEvent *event) override;
    // Tab and Shift+Tab go round the answers only.
    bool focusNextPrevChild(bool next) override;

private:
    void Choose(int answer);
    void MoveFocus(int step);
    // The answer with the keyboard focus, -1 for none.
    [[nodiscard]] int FocusedAnswer() const;

    QStringList FAnswers;
    int FCancelAnswer;
    int FAnswer;
    QList<TPaintBox *> FButtons;
};

// Asks the question and returns the index of the answer taken.
[[nodiscard]] int ShowQuestionDialog(const QString &caption, const QString &text, const QStringList &answers,
                                     int cancelAnswer, int focusedAnswer = -1);

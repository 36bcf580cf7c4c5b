// A question in the look of the program's message dialog: up to three lines of text and a
// row of buttons, one for each answer. The keyboard starts on the answer that changes
// nothing (Cancel), Left, Right, Tab and Shift+Tab move between the answers, Return and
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
    // changes nothing.
    TQuestionDialog(const QString &caption, const QString &text, const QStringList &answers, int cancelAnswer);

    // The answer taken: cancelAnswer until another one is.
    [[nodiscard]] int Answer() const { return FAnswer; }

protected:
    bool PreviewKey(QKeyEvent *event) override;

private:
    void Choose(int answer);
    void MoveFocus(int step);

    QStringList FAnswers;
    int FCancelAnswer;
    int FAnswer;
    int FFocused;
    QList<TPaintBox *> FButtons;
};

// Asks the question and returns the index of the answer taken.
[[nodiscard]] int ShowQuestionDialog(const QString &caption, const QString &text, const QStringList &answers,
                                     int cancelAnswer);

// The question dialog; see TQuestionDialog.h.
#include "TQuestionDialog.h"

#include "DialogParts.h"
#include "TCanvas.h"
#include "uAppDialog.h"
#include "uTheme.h"

#include <QKeyEvent>

#include <algorithm>

// FAnswer starts at cancelAnswer, so a dialog closed in any way that does not call Choose reports
// Cancel. answers must not be empty, and both indexes must lie within it, because FButtons.at and
// MoveFocus rely on that.
TQuestionDialog::TQuestionDialog(const QString &caption, const QString &text, const QStringList &answers,
                                 int cancelAnswer, int focusedAnswer)
    : TBorderlessDialog(nullptr), FAnswers(answers), FCancelAnswer(cancelAnswer), FAnswer(cancelAnswer) {
    const int clientHeight = MessageClientHeight + MessageExtraHeight(text);
    const TFrameParts frame = BuildFrame(QSize(MessageClientWidth, clientHeight), caption, 24, 13, 50);
    TPaintBox *closeBox = frame.FCloseBox;
    closeBox->setObjectName(QStringLiteral("FBtnWinClose"));
    connect(closeBox, &TPaintBox::clicked, this, [this] { Choose(FCancelAnswer); });

    CreateMessageText(this, text);

    const int count = int(answers.size());
    // The row holds n buttons and n-1 gaps and is centred in the client area. For example, with 3
    // answers the row is 3W+2G wide, and button i starts at (client width - row width)/2 +
    // i*(W+G).
    const int rowWidth = count * DialogButtonWidth + (count - 1) * DialogButtonGap;
    const int top = clientHeight - DialogButtonHeight - DialogBottomMargin;
    for (int index = 0; index < count; ++index) {
        const QRect bounds((MessageClientWidth - rowWidth) / 2 + index * (DialogButtonWidth + DialogButtonGap), top,
                           DialogButtonWidth, DialogButtonHeight);
        TPaintBox *button = CreateClickableBox(this, bounds);
        button->setObjectName(QStringLiteral("FBtnAnswer%1").arg(index));
        // A painted box: a screen reader has only this name for it.
        button->setAccessibleName(answers.at(index));
        // The painter reads the caption from FAnswers by index each time it paints.
        SetDialogButtonPainter(button, [this, index] { return FAnswers.at(index); });
        connect(button, &TPaintBox::clicked, this, [this, index] { Choose(index); });
        FButtons << button;
    }
    // The keyboard starts on the answer that changes nothing.
    FButtons.at(focusedAnswer < 0 ? cancelAnswer : focusedAnswer)->setFocus();
    // This is called after every answer button exists, so each button's keys pass through
    // eventFilter.
    PreviewKeysOfControls();
    CentreOnMainWindow();
}

// Enter and Space take the focused answer, or Cancel when the focus is on no answer. A focused
// painted box has already been clicked by eventFilter before these keys get here.
bool TQuestionDialog::PreviewKey(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Sent to the dialog itself rather than to its focused answer.
        Choose(FocusedAnswer() < 0 ? FCancelAnswer : FocusedAnswer());
        return true;
    case Qt::Key_Escape:
        Choose(FCancelAnswer);
        return true;
    // Backtab arrives for Shift+Tab on some platforms. Where it arrives as Tab with Shift held
    // instead, the modifier check below reverses the step.
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        MoveFocus(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        MoveFocus(event->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    default:
        return false;
    }
}

// The dialog result is Rejected only for the cancel answer. Every other answer ends the dialog as
// Accepted.
void TQuestionDialog::Choose(int answer) {
    FAnswer = answer;
    done(answer == FCancelAnswer ? QDialog::Rejected : QDialog::Accepted);
}

// Returning true stops Qt's own tab chain, so Tab never lands on the close box.
bool TQuestionDialog::focusNextPrevChild(bool next) {
    MoveFocus(next ? 1 : -1);
    return true;
}

// indexOf gives -1 when the focus widget is not one of the answer buttons, for example the close
// box, or null.
int TQuestionDialog::FocusedAnswer() const {
    return int(FButtons.indexOf(qobject_cast<TPaintBox *>(focusWidget())));
}

// With no focused answer the step starts from 0. The index wraps around: with 3 answers, focus on
// 0 and step -1 gives (0-1+3)%3 = 2.
void TQuestionDialog::MoveFocus(int step) {
    // The keyboard itself moves, so that a screen reader hears which answer has it.
    const int count = int(FButtons.size());
    const int focused = std::max(0, FocusedAnswer());
    FButtons.at((focused + step + count) % count)->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

// The answer is returned whatever exec reports, so a dialog closed by the window system gives
// cancelAnswer.
int ShowQuestionDialog(const QString &caption, const QString &text, const QStringList &answers, int cancelAnswer,
                       int focusedAnswer) {
    TQuestionDialog dialog(caption, text, answers, cancelAnswer, focusedAnswer);
    dialog.exec();
    return dialog.Answer();
}

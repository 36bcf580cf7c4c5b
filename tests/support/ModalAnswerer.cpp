// Polls for a new modal dialog and answers it with the next scripted step.
#include "ModalAnswerer.h"

#include "DialogTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Dynamic property put on a dialog once a step has been applied to it; finding it still set on a
// later tick means that step left the dialog open.
const char *const AnsweredProperty = "answered";

// The dialog's caption and its text (the labels other than the caption's).
QString Describe(QDialog *dialog) {
    QStringList texts;
    // Labels repeating the caption are skipped, so a dialog captioned "Save" with labels "Save"
    // and "Done?" is recorded as "Save: Done?".
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->text() != dialog->windowTitle())
            texts << label->text();
    if (texts.isEmpty())
        return dialog->windowTitle();
    return dialog->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
}

} // namespace

// Polling on a 5 ms timer works while a modal dialog runs its own event loop, because timers still
// fire inside that nested loop.
ModalAnswerer::ModalAnswerer(QList<Step> steps) : FSteps(std::move(steps)) {
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    FTimer.start();
}

void ModalAnswerer::Poll() {
    // Only a visible QDialog that is the active modal widget counts; anything else waits for a
    // later tick.
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    if (dialog->property(AnsweredProperty).toBool()) {
        FSeen << QStringLiteral("(left open)");
        dialog->reject();
        return;
    }
    dialog->setProperty(AnsweredProperty, true);
    FSeen << Describe(dialog);
    // More dialogs than steps: the extra one is recorded as unexpected and rejected, so it cannot
    // block the test.
    if (FSteps.isEmpty()) {
        FSeen << QStringLiteral("(unexpected dialog)");
        dialog->reject();
        return;
    }
    Answer(dialog);
}

void ModalAnswerer::Answer(QDialog *dialog) {
    // Steps are taken from the front, so the nth dialog to appear gets the nth step.
    const Step step = FSteps.takeFirst();
    if (step.FAction) {
        step.FAction(dialog);
        return;
    }
    // Text goes to the child line edit named FEdit; a dialog without one gets the keys itself, so
    // Enter or Escape still reaches it.
    QWidget *target = dialog->findChild<QLineEdit *>(QStringLiteral("FEdit"));
    if (!target)
        target = dialog;
    TypeText(target, step.FTyped);
    QTest::keyClick(target, step.FAccept ? Qt::Key_Return : Qt::Key_Escape);
}

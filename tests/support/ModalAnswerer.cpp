// Polls for a new modal dialog and answers it with the next scripted step.
#include "ModalAnswerer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Sends text character by character: QTest::keyClicks refuses non-ASCII text.
void TypeText(QWidget *target, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// The dialog's caption and its text (the label after the caption label).
QString Describe(QDialog *dialog) {
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->text() != dialog->windowTitle())
            texts << label->text();
    return dialog->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
}

} // namespace

ModalAnswerer::ModalAnswerer(QList<Step> steps) : FSteps(std::move(steps)) {
    FTimer.setInterval(5);
    connect(&FTimer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    FTimer.start();
}

void ModalAnswerer::Poll() {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog->property("answered").toBool())
        return;
    dialog->setProperty("answered", true);
    FSeen << Describe(dialog);
    if (FSteps.isEmpty()) {
        FSeen << QStringLiteral("(unexpected dialog)");
        dialog->reject();
        return;
    }
    const Step step = FSteps.takeFirst();
    if (step.action) {
        step.action();
        return;
    }
    QWidget *target = dialog->findChild<QLineEdit *>(QStringLiteral("FEdit"));
    if (!target)
        target = dialog;
    TypeText(target, step.typed);
    QTest::keyClick(target, step.accept ? Qt::Key_Return : Qt::Key_Escape);
}

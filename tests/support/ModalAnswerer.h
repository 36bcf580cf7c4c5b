// Answers the program's modal dialogs as a person would, one scripted step per dialog in
// the order they appear, and records what each one said as "caption: text". A dialog
// that its step leaves open is recorded as "(left open)" and closed, so the test goes on.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;

class ModalAnswerer : public QObject {
public:
    struct Step {
        QString FTyped;                         // typed into the dialog's field, if it has one
        bool FAccept = true;                    // Enter when true, Esc when false
        std::function<void(QDialog *)> FAction; // when set, runs instead of answering
    };

    static Step Type(const QString &text) { return {text, true, {}}; }
    static Step Enter() { return {QString(), true, {}}; }
    static Step Escape() { return {QString(), false, {}}; }
    static Step Run(std::function<void(QDialog *dialog)> action) { return {QString(), true, std::move(action)}; }

    explicit ModalAnswerer(QList<Step> steps = {});

    // Starts a new script: the steps to come, and nothing seen yet.
    void SetSteps(QList<Step> steps) {
        FSteps = std::move(steps);
        FSeen.clear();
    }
    [[nodiscard]] const QStringList &Seen() const { return FSeen; }
    [[nodiscard]] qsizetype StepsLeft() const { return FSteps.size(); }

private:
    void Poll();
    void Answer(QDialog *dialog);

    QList<Step> FSteps;
    QStringList FSeen;
    QTimer FTimer;
};

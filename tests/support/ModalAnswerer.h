// Answers the program's modal dialogs as a person would, one scripted step per dialog in
// the order they appear, and records what each one said as "caption: text".
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModalAnswerer : public QObject {
public:
    struct Step {
        QString typed;                // typed into the dialog's field, if it has one
        bool accept = true;           // Enter when true, Esc when false
        std::function<void()> action; // when set, runs instead of answering
    };

    static Step Type(const QString &text) { return {text, true, {}}; }
    static Step Enter() { return {QString(), true, {}}; }
    static Step Escape() { return {QString(), false, {}}; }
    static Step Run(std::function<void()> action) { return {QString(), true, std::move(action)}; }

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

    QList<Step> FSteps;
    QStringList FSeen;
    QTimer FTimer;
};

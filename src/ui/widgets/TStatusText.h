// A line of status text, drawn in the muted text colour at the right of its box. A screen
// reader reads it as a status bar whose name is the spoken text: a change of that name is
// what a screen reader announces.
#pragma once

#include <QWidget>

class TStatusText : public QWidget {
    Q_OBJECT
public:
    explicit TStatusText(QWidget *parent = nullptr);

    // shown is drawn; spoken becomes the accessible name (it may say in words what a
    // mark shows).
    void SetText(const QString &shown, const QString &spoken);
    [[nodiscard]] const QString &Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString FText;
};

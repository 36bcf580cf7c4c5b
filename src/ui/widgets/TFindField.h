// The find field: a one-line edit in a rounded, outlined box with a magnifier drawn like
// the toolbar's icons before its text. Escape asks to end the search (cancelled); the
// edit's own returnPressed asks to go to the first match.
#pragma once

#include <QLineEdit>

class TFindField : public QLineEdit {
    Q_OBJECT
public:
    explicit TFindField(QWidget *parent = nullptr);

signals:
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

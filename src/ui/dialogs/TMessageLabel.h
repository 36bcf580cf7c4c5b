// The text of a message or a question: plain text that wraps at word boundaries and, where
// a word is longer than a line (a file path, an error text without blanks), anywhere in
// it, so that nothing of the reason is ever cut off at the right edge.
#pragma once

#include <QLabel>

class TMessageLabel : public QLabel {
    Q_OBJECT
public:
    TMessageLabel(const QString &text, QWidget *parent);

    // The height the whole text takes at width in font.
    [[nodiscard]] static int TextHeight(const QString &text, const QFont &font, int width);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

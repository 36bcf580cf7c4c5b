// A toolbar button. It takes the keyboard focus only by keys, never by a click, so a click
// leaves the focus (and an open edit) where it was; its shortcut is a hint for tooltips and
// screen readers, the window owns the key itself. It shows its caption in its own
// font and text colour; unless flat it has a raised frame, unless transparent it fills
// its back with the palette's button colour.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>

class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] bool Flat() const { return FFlat; }
    void SetFlat(bool flat);

    void SetTransparent(bool transparent);

    [[nodiscard]] const QKeySequence &ShortcutHint() const { return FShortcutHint; }
    void SetShortcutHint(const QKeySequence &shortcut) { FShortcutHint = shortcut; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FFlat = false;
    bool FTransparent = true;
    QKeySequence FShortcutHint;
};

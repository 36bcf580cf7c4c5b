// A toolbar button that never takes the keyboard focus. It shows its caption in its own
// font and text colour; unless flat it has a raised frame, unless transparent it fills
// its back with the palette's button colour.
#pragma once

#include <QAbstractButton>

class TSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    [[nodiscard]] bool Flat() const { return FFlat; }
    void SetFlat(bool flat);

    void SetTransparent(bool transparent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FFlat = false;
    bool FTransparent = true;
};

// A plain drawing surface: the owner paints it through a TCanvas and hears about the
// pointer entering, leaving, pressing and clicking it. It knows whether the pointer is
// over it (Hot) and repaints as that changes. Used for every owner-drawn button, close
// box and border.
#pragma once

#include <QWidget>

#include <functional>

class TCanvas;

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using TPaintHandler = std::function<void(TPaintBox &box, TCanvas &canvas)>;

    explicit TPaintBox(QWidget *parent = nullptr);

    void SetPaintHandler(TPaintHandler handler);
    // Clicks the box as a left press and release on it would: for the keyboard and
    // screen readers.
    void Click() { emit clicked(); }
    // Whether the pointer is over the box: a painted button is lit then.
    [[nodiscard]] bool Hot() const { return FHot; }

signals:
    void mouseEntered();
    void mouseLeft();
    void mouseDown(QMouseEvent *event);
    // A left press and release, both inside the box.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    // A box that takes the keyboard (a dialog's button) draws a ring while it has it.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TPaintHandler FPaintHandler;
    bool FLeftPressed = false;
    bool FHot = false;
};

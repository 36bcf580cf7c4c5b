// The frame shared by the program's own dialogs: a fixed-size modal window without a
// system title bar or border, dragged by its top band (client y below 56) anywhere
// outside its close box, centred on the program's main window or, while there is none,
// on the screen. Keys reach PreviewKey before any control of the dialog sees them.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QKeyEvent;
class TPaintBox;

class TBorderlessDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int DragBandHeight = 56;

    // A press at this client point moves the window; the close box keeps its own clicks.
    [[nodiscard]] static bool IsDragPoint(QPoint client, const QRect &closeBox);

protected:
    explicit TBorderlessDialog(QWidget *owner);

    // The parts of the shared look that the dialog keeps.
    struct TFrameParts {
        TPaintBox *FCloseBox = nullptr;
        TPaintBox *FBorder = nullptr;
    };

    // Builds the look every dialog of the program shares: the fixed client size, the
    // ThemePanel background, "Segoe UI" 10 pt as default font, caption as window title
    // and as a one-line "Segoe UI Semibold" title label at (24, 18), 84 pixels narrower
    // than the client; the 28 x 28 close box at (client width - 36, 10) with the hand
    // cursor, which the dialog paints and wires itself; a ThemeLine separator at
    // separatorTop, 24 pixels in from both sides; and the accent border behind it all.
    TFrameParts BuildFrame(QSize clientSize, const QString &caption, int titleHeight, int titlePoints,
                           int separatorTop);
    // Centres on the owner, else on the active or visible main window, else on the screen.
    void CentreOnMainWindow();
    // Routes the keys of every control built so far through PreviewKey.
    void PreviewKeysOfControls();

    // True when the key was handled; it then goes no further.
    virtual bool PreviewKey(QKeyEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Under X11 without a window manager nobody else moves the keyboard: the dialog takes
    // it when it shows and gives it back to the window it came from when it goes.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QWidget *MainWindow() const;

    QPointer<QWidget> FCloseBox;
    QPointer<QWidget> FReturnWindow; // active when the dialog showed
    bool FManualDrag = false;
    QPoint FDragOffset;
};

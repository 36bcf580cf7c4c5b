// The frame shared by the program's own dialogs: a fixed-size modal window without a
// system title bar or border, dragged by its top band (client y below 56) anywhere
// outside its close box, centred on the program's main window or, while there is none,
// on the screen. Keys reach PreviewKey before any control of the dialog sees them.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>

class QKeyEvent;

class TBorderlessDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int DragBandHeight = 56;

    // A press at this client point moves the window; the close box keeps its own clicks.
    [[nodiscard]] static bool IsDragPoint(QPoint client, const QRect &closeBox);

protected:
    explicit TBorderlessDialog(QWidget *owner);

    // Fixes the client size; the window cannot be resized.
    void SetClientSize(int width, int height);
    void SetCloseBox(QWidget *closeBox);
    // Centres on the owner, else on the active or visible main window, else on the screen.
    void CentreOnMainWindow();
    // Routes the keys of every control built so far through PreviewKey.
    void PreviewKeysOfControls();

    // True when the key was handled; it then goes no further.
    virtual bool PreviewKey(QKeyEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QWidget *MainWindow() const;

    QPointer<QWidget> FCloseBox;
    bool FManualDrag = false;
    QPoint FDragOffset;
};

// Borderless, fixed-size dialog frame with a draggable top band; see TBorderlessDialog.h.
#include "TBorderlessDialog.h"

#include "DialogParts.h"
#include "TPaintBox.h"
#include "uLocale.h"
#include "uTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

// Without the system frame there is no title bar to drag and no close button, so BuildFrame draws
// a caption and a close box, and the mouse handlers below move the window.
TBorderlessDialog::TBorderlessDialog(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {}

// A point counts as a drag point when it is in client coordinates, above DragBandHeight, and
// outside the close box, so that a press on the close box still reaches it. For example, with the
// close box at (width-36, 10, 28, 28), a press at (width-20, 20) is not a drag point.
bool TBorderlessDialog::IsDragPoint(QPoint client, const QRect &closeBox) {
    return client.y() < DragBandHeight && !closeBox.contains(client);
}

// Subclasses call this once from their constructor. It also stores the close box in FCloseBox,
// which mousePressEvent reads; until then FCloseBox is null and the whole band drags.
TBorderlessDialog::TFrameParts TBorderlessDialog::BuildFrame(QSize clientSize, const QString &caption, int titleHeight,
                                                             int titlePoints, int separatorTop) {
    // The window cannot be resized.
    setFixedSize(clientSize);
    QPalette background = palette();
    background.setColor(QPalette::Window, ThemePanel);
    setPalette(background);
    // Without auto-fill the ThemePanel colour set on the palette is not painted behind the
    // children.
    setAutoFillBackground(true);
    setFont(ThemeFont(ThemeFace, 10));

    const int width = clientSize.width();
    setWindowTitle(caption);
    // The caption spans x 24 to width-60, which leaves a 24-pixel gap before the close box starts
    // at width-36.
    CreateDialogLabel(this, QRect(24, 18, width - 84, titleHeight), ThemeFont(ThemeFaceSemibold, titlePoints),
                      ThemeText, caption, false);
    TFrameParts parts;
    parts.FCloseBox = CreateClickableBox(this, QRect(width - 36, 10, 28, 28));
    parts.FCloseBox->setAccessibleName(Translate(QStringLiteral("close")));
    parts.FCloseBox->SetPaintHandler(
        [](TPaintBox &box, TCanvas &canvas) { DrawCloseBox(canvas, box.size(), box.Hot(), box.hasFocus()); });
    // The pointer is kept so that a press on the close box is not taken as the start of a drag.
    FCloseBox = parts.FCloseBox;
    CreateSeparator(this, QRect(24, separatorTop, width - 48, 1), ThemeLine);
    parts.FBorder = CreateDialogBorder(this);
    return parts;
}

// The window to return to is taken while this dialog is showing, and MainWindow skips this dialog
// itself when it checks the active window.
void TBorderlessDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FReturnWindow = MainWindow();
    activateWindow();
}

// This brings back the window recorded in showEvent, provided it is still visible.
void TBorderlessDialog::hideEvent(QHideEvent *event) {
    QDialog::hideEvent(event);
    // The window keeps its own focused control, so the focus returns where it was.
    if (FReturnWindow && FReturnWindow->isVisible())
        FReturnWindow->activateWindow();
}

// The search goes in this order: the owner's top-level window, then the active window if it is
// visible and is not this dialog, then the first visible plain top-level window that is not a
// dialog. It returns null if none of these is found.
QWidget *TBorderlessDialog::MainWindow() const {
    if (parentWidget())
        return parentWidget()->window();
    QWidget *active = QApplication::activeWindow();
    if (active && active != this && active->isVisible())
        return active;
    // Without a window manager nothing may be active; the main window is still the one
    // visible top-level window that is not a dialog.
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *candidate : topLevels) {
        if (candidate != this && candidate->isVisible() && !qobject_cast<QDialog *>(candidate) &&
            candidate->windowType() == Qt::Window)
            return candidate;
    }
    return nullptr;
}

// For example, with a main frame at left 100 and width 800 and a dialog 480 wide, x = 100 +
// (800-480)/2 = 260. With no main window and no screen, the position is left unchanged.
void TBorderlessDialog::CentreOnMainWindow() {
    QRect area;
    if (const QWidget *mainWindow = MainWindow())
        area = mainWindow->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

// Only children that exist at the time of the call get the filter, so subclasses call this after
// every control has been created.
void TBorderlessDialog::PreviewKeysOfControls() {
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->installEventFilter(this);
}

// Only key presses are handled here. A focused painted button takes Enter and Space as a click
// before PreviewKey sees them, so Enter on a focused Cancel clicks Cancel.
bool TBorderlessDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter and Space press the button that has the keyboard, whatever the dialog does
    // with Enter elsewhere.
    auto *button = qobject_cast<TPaintBox *>(watched);
    const bool press = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
    if (button && button->hasFocus() && press) {
        button->Click();
        return true;
    }
    if (PreviewKey(key))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Keys that reach the dialog itself also go through PreviewKey. When PreviewKey handles a key, the
// event is accepted and QDialog's own Enter and Esc handling is skipped.
void TBorderlessDialog::keyPressEvent(QKeyEvent *event) {
    if (PreviewKey(event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

// The close box is a child of the dialog, so its geometry is in the same client coordinates as the
// press position.
void TBorderlessDialog::mousePressEvent(QMouseEvent *event) {
    const QRect closeBox = FCloseBox ? FCloseBox->geometry() : QRect();
    if (event->button() != Qt::LeftButton || !IsDragPoint(event->position().toPoint(), closeBox)) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window system moves the window where it can; elsewhere (no window manager,
    // offscreen) the window follows the pointer until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // The offset is the pointer's global position minus the window's position. For example, a
    // window at (200,100) pressed at (250,110) gives an offset of (50,10); moving the pointer to
    // (300,150) then puts the window at (250,140).
    FManualDrag = true;
    FDragOffset = event->globalPosition().toPoint() - pos();
}

void TBorderlessDialog::mouseMoveEvent(QMouseEvent *event) {
    // The window follows the pointer only while the left button is still held, so a stray move
    // after the release does nothing.
    if (FManualDrag && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - FDragOffset);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

// Releasing the left button ends a manual drag, and the event is still passed on to QDialog.
void TBorderlessDialog::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        FManualDrag = false;
    QDialog::mouseReleaseEvent(event);
}

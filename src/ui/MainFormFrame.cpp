// The main window's own frame: the caption buttons, the accent border, the hit test's
// resize zones and caption band, moving and resizing the window (through the window
// system where it can, by hand where it refuses), the minimum size, and the window-level
// pointer and key handlers.
#include "uMainForm.h"

#include "TCanvas.h"
#include "TOwnerDrawList.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "WindowHitTest.h"
#include "uTheme.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The caption buttons: 46 x 30, touching, 8 pixels from the top, the group ending 8
// pixels from the right edge.
constexpr int CaptionButtonWidth = 46;
constexpr int CaptionButtonHeight = 30;
constexpr int CaptionButtonMargin = 8;
// How long a window manager may take to apply the maximized state before the window
// applies it itself.
constexpr int MaximizeGraceMs = 300;

// The button gets no geometry here; LayoutCaptionButtons places it.
TPaintBox *NewCaptionButton(QWidget *parent, const QString &objectName) {
    auto *button = new TPaintBox(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The hot flags are reset before the buttons exist, so the first paint shows each button as cold.
void TMainForm::CreateCaptionButtons() {
    FWinMinHot = false;
    FWinMaxHot = false;
    FWinCloseHot = false;
    FWinMin = NewCaptionButton(FSurface, QStringLiteral("FWinMin"));
    FWinMax = NewCaptionButton(FSurface, QStringLiteral("FWinMax"));
    FWinClose = NewCaptionButton(FSurface, QStringLiteral("FWinClose"));
    // All three buttons share one paint handler and one set of mouse handlers; each lambda
    // captures its own button, which is how the shared handlers tell them apart.
    for (TPaintBox *button : {FWinMin, FWinMax, FWinClose}) {
        button->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { CaptionButtonPaint(box, canvas); });
        connect(button, &TPaintBox::mouseEntered, this, [this, button] { CaptionButtonMouseEnter(button); });
        connect(button, &TPaintBox::mouseLeft, this, [this, button] { CaptionButtonMouseLeave(button); });
        connect(button, &TPaintBox::clicked, this, [this, button] { CaptionButtonClick(button); });
    }
}

void TMainForm::LayoutCaptionButtons() {
    // Before CreateCaptionButtons has run, there is nothing to lay out.
    if (!FWinClose)
        return;
    const int surfaceWidth = FSurface->width();
    // The buttons are laid out from the right, close first: on a surface 800 wide, close starts at
    // 746, maximize at 700 and minimize at 654, each from y 8 to 38.
    int left = surfaceWidth - CaptionButtonMargin;
    for (TPaintBox *button : {FWinClose, FWinMax, FWinMin}) {
        left -= CaptionButtonWidth;
        button->setGeometry(left, CaptionButtonMargin, CaptionButtonWidth, CaptionButtonHeight);
        // Raised so that controls placed later on the surface do not cover them.
        button->raise();
        button->update();
    }
    // The accent border is resized here as well, so it always spans the whole surface.
    if (FFormBorder) {
        FFormBorder->setGeometry(0, 0, surfaceWidth, FSurface->height());
        FFormBorder->update();
    }
}

void TMainForm::CaptionButtonPaint(TPaintBox &box, TCanvas &canvas) {
    const bool isClose = &box == FWinClose;
    // Anything that is neither the close nor the maximize button is taken for minimize.
    const bool hot = isClose ? FWinCloseHot : &box == FWinMax ? FWinMaxHot : FWinMinHot;
    const QColor back = isClose && hot ? ThemeAccent : hot ? ThemeOutline : ThemeBackground;
    canvas.Brush.Color = back;
    canvas.Pen.Color = back;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());

    // The glyphs are centred: on a 46 x 30 button, cx is 23 and cy is 15, so the close cross runs
    // from (18, 11) to (28, 20).
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    canvas.Pen.Color = ThemeText;
    canvas.Brush.Clear = true;
    if (isClose) {
        canvas.Line(cx - 5, cy - 4, cx + 5, cy + 5);
        canvas.Line(cx + 5, cy - 4, cx - 5, cy + 5);
    } else if (&box == FWinMax && isMaximized()) {
        canvas.Rectangle(cx - 2, cy - 5, cx + 5, cy + 2);
        canvas.Rectangle(cx - 5, cy - 2, cx + 2, cy + 5);
    } else if (&box == FWinMax) {
        canvas.Rectangle(cx - 5, cy - 4, cx + 5, cy + 5);
    } else {
        canvas.Line(cx - 5, cy, cx + 5, cy);
    }
    // Brush.Clear is reset so that later painting on the same canvas fills again.
    canvas.Brush.Clear = false;
}

void TMainForm::CaptionButtonMouseEnter(TPaintBox *sender) {
    (sender == FWinClose ? FWinCloseHot : sender == FWinMax ? FWinMaxHot : FWinMinHot) = true;
    sender->update();
}

void TMainForm::CaptionButtonMouseLeave(TPaintBox *sender) {
    (sender == FWinClose ? FWinCloseHot : sender == FWinMax ? FWinMaxHot : FWinMinHot) = false;
    sender->update();
}

void TMainForm::CaptionButtonClick(TPaintBox *sender) {
    if (sender == FWinClose) {
        close();
    } else if (sender == FWinMax) {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
        // Repainted because the glyph depends on isMaximized, which the click has just changed.
        FWinMax->update();
    } else {
        showMinimized();
    }
}

void TMainForm::FormBorderPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Clear = true;
    canvas.Pen.Color = ThemeAccent;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());
    canvas.Brush.Clear = false;
}

// Presses above this height drag the window: the top of the preview card when there is one, else
// DefaultDragLimit.
int TMainForm::DragLimit() const {
    return FPreviewCard ? FPreviewCard->y() : DefaultDragLimit;
}

// Null buttons are skipped, so before the buttons exist the list is empty and nothing is excluded
// from the drag area.
QList<QRect> TMainForm::CaptionButtonBounds() const {
    QList<QRect> bounds;
    for (const TPaintBox *button : {FWinClose, FWinMax, FWinMin})
        if (button)
            bounds << button->geometry();
    return bounds;
}

void TMainForm::RouteMouseDown(QWidget *control) {
    FMouseDownRoutes.insert(control);
}

bool TMainForm::FormMouseDown(QWidget *sender, QMouseEvent *event) {
    NoteActivity();
    // A press arriving from a control is mapped through its global position into surface
    // coordinates, so every check below works in one space.
    const QPoint point =
        FSurface && sender ? FSurface->mapFromGlobal(event->globalPosition().toPoint()) : event->position().toPoint();
    // Activity is noted for every button, but only the left one can start a drag or close menus.
    if (event->button() != Qt::LeftButton)
        return false;
    const QList<QRect> captionButtons = CaptionButtonBounds();
    const bool inCaptionButton = std::any_of(captionButtons.cbegin(), captionButtons.cend(),
                                             [point](const QRect &button) { return button.contains(point); });
    // Returning true consumes the press, so the control under it never sees a press that began a
    // window move.
    if (!isMaximized() && point.y() < DragLimit() && !inCaptionButton) {
        StartWindowMove(event->globalPosition().toPoint());
        return true;
    }
    // A press outside the language menu, its list and its opening button closes that menu, and the
    // cell menu with it.
    if (FLanguageMenuBack && !FLanguageMenuBack->isHidden() && !FLanguageMenuBack->geometry().contains(point) &&
        !FLanguageList->geometry().contains(point) && !FLanguageBack->geometry().contains(point)) {
        HideLanguageMenu();
        HideCellMenu();
    }
    return false;
}

void TMainForm::FormMouseMove(QPoint point) {
    NoteActivity();
    // The cell menu stays open while the pointer wanders a little beyond its edge.
    constexpr int CellMenuReach = 18;
    // The box is grown by 18 on every side: a menu at (100, 100), 184 x 80, stays open while the
    // pointer is within x 82 to 301 and y 82 to 197.
    if (FCellMenuBack && !FCellMenuBack->isHidden() &&
        !FCellMenuBack->geometry()
             .adjusted(-CellMenuReach, -CellMenuReach, CellMenuReach, CellMenuReach)
             .contains(point))
        HideCellMenu();
}

void TMainForm::FormKeyDown() {
    NoteActivity();
}

void TMainForm::StartWindowMove(QPoint cursor) {
    // The window system's move is preferred; only when there is no platform window, or it refuses,
    // is the drag tracked by hand in FrameEvent.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    FFrameDrag = TFrameDrag::Move;
    FDragStartCursor = cursor;
    FDragStartGeometry = geometry();
}

void TMainForm::StartWindowResize(Qt::Edges edges, QPoint cursor) {
    // The same fallback as for moving: the start cursor and geometry are recorded for FrameEvent
    // to resize from.
    if (windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    FFrameDrag = TFrameDrag::Resize;
    FDragEdges = edges;
    FDragStartCursor = cursor;
    FDragStartGeometry = geometry();
}

bool TMainForm::FrameEvent(QMouseEvent *mouse, QPoint point) {
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        // Only a left press on a resize zone is consumed; any other press is passed on unhandled.
        const THitCode code = WindowHitTest(point, size(), isMaximized(), CaptionButtonBounds(), DragLimit());
        if (mouse->button() != Qt::LeftButton || !ResizeEdges(code))
            return false;
        NoteActivity();
        StartWindowResize(ResizeEdges(code), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        FormMouseMove(point);
        // Each move is computed from the start cursor and start geometry, not from the previous
        // move, so rounding errors cannot build up.
        const QPoint delta = mouse->globalPosition().toPoint() - FDragStartCursor;
        if (FFrameDrag == TFrameDrag::Move) {
            move(FDragStartGeometry.topLeft() + delta);
            return true;
        }
        if (FFrameDrag == TFrameDrag::Resize) {
            // ResizedGeometry is given minimumSize, so the hand-drawn resize cannot go below it.
            setGeometry(ResizedGeometry(FDragStartGeometry, FDragEdges, delta, minimumSize()));
            return true;
        }
        // The pointer shows the resize arrows over the resize zones; elsewhere the
        // control under it decides again.
        const THitCode code = WindowHitTest(point, size(), isMaximized(), CaptionButtonBounds(), DragLimit());
        // FFrameCursorShown makes the cursor get restored once on leaving a zone, instead of being
        // set again on every move elsewhere.
        if (ResizeEdges(code)) {
            windowHandle()->setCursor(ResizeCursor(code));
            FFrameCursorShown = true;
        } else if (FFrameCursorShown) {
            const QWidget *under = childAt(point);
            windowHandle()->setCursor(under ? under->cursor() : cursor());
            FFrameCursorShown = false;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // A release consumes the event only when it ends a hand-tracked drag.
        if (FFrameDrag == TFrameDrag::None)
            return false;
        FFrameDrag = TFrameDrag::None;
        return true;
    default:
        return false;
    }
}

bool TMainForm::WindowPointerEvent(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Only presses, moves and releases reach the frame logic.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The window system hands every pointer event to the window first; events sent
    // straight to a control (synthesized ones) are taken from the control.
    if (watched == static_cast<QObject *>(windowHandle()))
        return FrameEvent(mouse, mouse->position().toPoint());
    auto *control = qobject_cast<QWidget *>(watched);
    // Controls of other top-level windows are left to their own windows.
    if (!control || control->window() != this)
        return false;
    // Coordinates relative to a control are mapped into this window's, which is what the hit test
    // expects.
    return FrameEvent(mouse, control->mapTo(this, mouse->position().toPoint()));
}

// The caller passes the state from before the change; entering the maximized state records the
// geometry to come back to.
void TMainForm::FollowMaximizedState(bool wasMaximized) {
    if (isMaximized() && !wasMaximized) {
        FGeometryBeforeMaximize = geometry();
        // A window manager answers within moments by changing the geometry.
        QTimer::singleShot(MaximizeGraceMs, this, &TMainForm::MaximizeByHandIfNeeded);
    } else if (!isMaximized() && wasMaximized && FMaximizedByHand) {
        FMaximizedByHand = false;
        windowHandle()->setGeometry(FGeometryBeforeMaximize);
    }
}

void TMainForm::MaximizeByHandIfNeeded() {
    // A changed geometry means the window manager already maximized the window; a hidden or no
    // longer maximized window, or one without a screen, needs nothing either.
    if (!isVisible() || !isMaximized() || geometry() != FGeometryBeforeMaximize || !screen())
        return;
    FMaximizedByHand = true;
    // Through the platform window: the widget's own setGeometry would drop the state.
    windowHandle()->setGeometry(screen()->availableGeometry());
}

void TMainForm::EnforceMinimumSize() {
    // Without a window manager the minimum size is only a hint that others may ignore.
    if (isMinimized() || (width() >= MinimumWidth && height() >= MinimumHeight))
        return;
    // Deferred so that the size is checked again after the current resize has been handled; each
    // side is grown only when it is too small, so a narrow but tall enough window keeps its
    // height.
    QTimer::singleShot(0, this, [this] {
        if (!isMinimized() && !isMaximized())
            resize(std::max(width(), int(MinimumWidth)), std::max(height(), int(MinimumHeight)));
    });
}

// The borderless window's own frame; see TWindowFrame.h.
#include "TWindowFrame.h"

#include "TCanvas.h"
#include "WindowHitTest.h"
#include "uLocale.h"
#include "uTheme.h"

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
// Half the extent of a caption button's glyph.
constexpr int GlyphHalf = 5;
// How long a window manager may take to apply the maximized state before the window
// applies it itself.
constexpr int MaximizeGraceMs = 300;

} // namespace

// The frame is a paint box as large as the surface. It is lowered beneath the surface's other
// children, so its accent border shows at the edges without covering them. Its own presses go
// through the mouse-down route, and it creates the three caption buttons as siblings on the same
// surface.
TWindowFrame::TWindowFrame(QWidget *window, QWidget *surface)
    : TPaintBox(surface), FWindow(window), FSurface(surface), FDragLimit(DefaultDragLimit) {
    setObjectName(QStringLiteral("FFormBorder"));
    SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { FormBorderPaint(box, canvas); });
    setGeometry(0, 0, surface->width(), surface->height());
    // Lowered so that the controls on the surface stay above it and receive their own clicks.
    lower();
    // Presses on the bare frame itself reach FormMouseDown through FilterMouseDown, so the empty
    // top area can drag the window.
    RouteMouseDown(this);
    FWinMin = NewCaptionButton(QStringLiteral("FWinMin"));
    FWinMax = NewCaptionButton(QStringLiteral("FWinMax"));
    FWinClose = NewCaptionButton(QStringLiteral("FWinClose"));
}

// Each button is a child of the surface, not of the frame, and shares one paint and one click
// handler. Those handlers tell the buttons apart by comparing pointers with FWinMin, FWinMax and
// FWinClose.
TPaintBox *TWindowFrame::NewCaptionButton(const QString &objectName) {
    auto *button = new TPaintBox(FSurface);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->SetPaintHandler([this](TPaintBox &box, TCanvas &canvas) { CaptionButtonPaint(box, canvas); });
    connect(button, &TPaintBox::clicked, this, [this, button] { CaptionButtonClick(button); });
    return button;
}

void TWindowFrame::ApplyLanguage() {
    FWinMin->setAccessibleName(Translate(QStringLiteral("minimize")));
    FWinClose->setAccessibleName(Translate(QStringLiteral("close")));
    NameMaximizeButton();
}

// The name follows the state: "restore" while maximized and "maximize" otherwise.
// WindowStateChanged calls this again so the name never lags behind the state.
void TWindowFrame::NameMaximizeButton() {
    FWinMax->setAccessibleName(
        Translate(FWindow->isMaximized() ? QStringLiteral("restore") : QStringLiteral("maximize")));
}

void TWindowFrame::RouteMouseDown(QWidget *control) {
    FMouseDownRoutes.insert(control);
}

// The buttons are placed from the right, close first. For a surface 800 wide, left starts at 792:
// close goes to 746, maximize to 700 and minimize to 654, all at y 8. Each is raised above the
// frame.
void TWindowFrame::Layout() {
    const int surfaceWidth = FSurface->width();
    int left = surfaceWidth - CaptionButtonMargin;
    for (TPaintBox *button : {FWinClose, FWinMax, FWinMin}) {
        left -= CaptionButtonWidth;
        button->setGeometry(left, CaptionButtonMargin, CaptionButtonWidth, CaptionButtonHeight);
        button->raise();
        button->update();
    }
    // The frame is stretched again to the whole surface, so its border follows a resize.
    setGeometry(0, 0, surfaceWidth, FSurface->height());
    update();
}

// Close turns accent while hot, the other buttons turn outline, and a cold button shows the plain
// background. Pen and brush share that colour, so the fill has no visible edge.
void TWindowFrame::CaptionButtonPaint(TPaintBox &box, TCanvas &canvas) {
    const bool isClose = &box == FWinClose;
    const bool hot = box.Hot();
    const QColor back = isClose && hot ? ThemeAccent : hot ? ThemeOutline : ThemeBackground;
    canvas.Brush.Color = back;
    canvas.Pen.Color = back;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());

    // For a 46 x 30 button the centre is (23, 15), and every glyph spans 5 pixels either side of
    // it.
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    constexpr int g = GlyphHalf;
    canvas.Pen.Color = ThemeText;
    canvas.Brush.Clear = true;
    if (isClose) {
        // The close glyph is two diagonals. On a 46 x 30 button they run from (18, 11) to (28, 20)
        // and from (28, 11) to (18, 20).
        canvas.Line(cx - g, cy - g + 1, cx + g, cy + g);
        canvas.Line(cx + g, cy - g + 1, cx - g, cy + g);
    } else if (&box == FWinMax && FWindow->isMaximized()) {
        // Two overlapping squares: restore.
        canvas.Rectangle(cx - 2, cy - g, cx + g, cy + 2);
        canvas.Rectangle(cx - g, cy - 2, cx + 2, cy + g);
    } else if (&box == FWinMax) {
        canvas.Rectangle(cx - g, cy - g + 1, cx + g, cy + g);
    } else {
        canvas.Line(cx - g, cy, cx + g, cy);
    }
    canvas.Brush.Clear = false;
}

// Any sender other than close or maximize is taken as minimize.
void TWindowFrame::CaptionButtonClick(TPaintBox *sender) {
    if (sender == FWinClose) {
        FWindow->close();
    } else if (sender == FWinMax) {
        if (FWindow->isMaximized())
            FWindow->showNormal();
        else
            FWindow->showMaximized();
        // Repainted at once, so the glyph switches between square and restore without waiting for
        // a state event.
        FWinMax->update();
    } else {
        FWindow->showMinimized();
    }
}

// Only a one-pixel accent outline is drawn, with no fill, so the surface's content shows through
// inside the border.
void TWindowFrame::FormBorderPaint(TPaintBox &box, TCanvas &canvas) {
    canvas.Brush.Clear = true;
    canvas.Pen.Color = ThemeAccent;
    canvas.Pen.Width = 1;
    canvas.Rectangle(0, 0, box.width(), box.height());
    canvas.Brush.Clear = false;
}

QList<QRect> TWindowFrame::CaptionButtonBounds() const {
    return {FWinClose->geometry(), FWinMax->geometry(), FWinMin->geometry()};
}

// The event is consumed (true) only for a press on a routed control that actually started a move.
// Every other event passes through untouched.
bool TWindowFrame::FilterMouseDown(QObject *watched, QEvent *event) {
    return event->type() == QEvent::MouseButtonPress && FMouseDownRoutes.contains(watched) &&
           FormMouseDown(static_cast<QMouseEvent *>(event));
}

// pressed is emitted for every button before any test. A move starts only for the left button, and
// only while the window is not maximized, the press lies above FDragLimit and it misses all three
// caption buttons.
bool TWindowFrame::FormMouseDown(QMouseEvent *event) {
    const QPoint point = FSurface->mapFromGlobal(event->globalPosition().toPoint());
    emit pressed(point, event->button());
    if (event->button() != Qt::LeftButton)
        return false;
    const QList<QRect> captionButtons = CaptionButtonBounds();
    const bool inCaptionButton = std::any_of(captionButtons.cbegin(), captionButtons.cend(),
                                             [point](const QRect &button) { return button.contains(point); });
    if (FWindow->isMaximized() || point.y() >= FDragLimit || inCaptionButton)
        return false;
    StartWindowMove(event->globalPosition().toPoint());
    return true;
}

// The window system's own move is preferred. If there is no platform window, or it refuses, a
// manual drag is recorded instead, and FrameEvent's MouseMove then carries it out from the start
// cursor and geometry.
void TWindowFrame::StartWindowMove(QPoint cursor) {
    if (FWindow->windowHandle() && FWindow->windowHandle()->startSystemMove())
        return;
    FFrameDrag = TFrameDrag::Move;
    FDragStartCursor = cursor;
    FDragStartGeometry = FWindow->geometry();
}

// Resize follows the same rule as move: a system resize first, and a manual drag of FDragEdges
// when that fails.
void TWindowFrame::StartWindowResize(Qt::Edges edges, QPoint cursor) {
    if (FWindow->windowHandle() && FWindow->windowHandle()->startSystemResize(edges))
        return;
    FFrameDrag = TFrameDrag::Resize;
    FDragEdges = edges;
    FDragStartCursor = cursor;
    FDragStartGeometry = FWindow->geometry();
}

// The hit test is computed only when needed. A press starts a resize only with the left button on
// a resize edge. A release is consumed only if a manual drag was running.
bool TWindowFrame::FrameEvent(QMouseEvent *mouse, QPoint point) {
    const auto hitCode = [&] {
        return WindowHitTest(point, FWindow->size(), FWindow->isMaximized(), CaptionButtonBounds(), FDragLimit);
    };
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        const Qt::Edges edges = ResizeEdges(hitCode());
        if (mouse->button() != Qt::LeftButton || !edges)
            return false;
        emit pressed(FSurface->mapFrom(FWindow, point), mouse->button());
        StartWindowResize(edges, mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        emit pointerMoved(point);
        // For example, a cursor that started at (100, 100) and is now at (130, 90) gives a delta
        // of (30, -10). A move then shifts the window's starting top-left by exactly that.
        const QPoint delta = mouse->globalPosition().toPoint() - FDragStartCursor;
        if (FFrameDrag == TFrameDrag::Move) {
            FWindow->move(FDragStartGeometry.topLeft() + delta);
            return true;
        }
        if (FFrameDrag == TFrameDrag::Resize) {
            FWindow->setGeometry(ResizedGeometry(FDragStartGeometry, FDragEdges, delta, FWindow->minimumSize()));
            return true;
        }
        // The pointer shows the resize arrows over the resize zones; elsewhere the
        // control under it decides again.
        const THitCode code = hitCode();
        if (ResizeEdges(code)) {
            // FFrameCursorShown ensures that, after leaving a resize zone, the cursor is handed
            // back to the control underneath only once, not on every move.
            FWindow->windowHandle()->setCursor(ResizeCursor(code));
            FFrameCursorShown = true;
        } else if (FFrameCursorShown) {
            const QWidget *under = FWindow->childAt(point);
            FWindow->windowHandle()->setCursor(under ? under->cursor() : FWindow->cursor());
            FFrameCursorShown = false;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (FFrameDrag == TFrameDrag::None)
            return false;
        FFrameDrag = TFrameDrag::None;
        return true;
    default:
        return false;
    }
}

bool TWindowFrame::FilterPointerEvent(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The window system hands every pointer event to the window first; events sent
    // straight to a control (synthesized ones) are taken from the control.
    if (watched == static_cast<QObject *>(FWindow->windowHandle()))
        return FrameEvent(mouse, mouse->position().toPoint());
    auto *control = qobject_cast<QWidget *>(watched);
    // Pointer events of other top-level windows, such as dialogs, are left alone.
    if (!control || control->window() != FWindow)
        return false;
    return FrameEvent(mouse, control->mapTo(FWindow, mouse->position().toPoint()));
}

// On entering the maximized state the geometry is recorded, and after MaximizeGraceMs a check runs
// whether a window manager changed it. On leaving a maximize that was done by hand, the recorded
// geometry is put back through the platform window.
void TWindowFrame::WindowStateChanged(bool wasMaximized) {
    FWinMax->update();
    NameMaximizeButton();
    const bool maximized = FWindow->isMaximized();
    if (maximized && !wasMaximized) {
        FGeometryBeforeMaximize = FWindow->geometry();
        // A window manager answers within moments by changing the geometry.
        QTimer::singleShot(MaximizeGraceMs, this, &TWindowFrame::MaximizeByHandIfNeeded);
    } else if (!maximized && wasMaximized && FMaximizedByHand) {
        FMaximizedByHand = false;
        FWindow->windowHandle()->setGeometry(FGeometryBeforeMaximize);
    }
}

void TWindowFrame::WindowShown(bool spontaneous) {
    // A maximized state restored from the settings is applied once the window is shown;
    // the window system's own show events (after a minimize) change nothing.
    if (!spontaneous && FWindow->isMaximized())
        WindowStateChanged(false);
}

// Nothing is done if the window is hidden or no longer maximized, if its geometry changed (a
// window manager acted) or if it has no screen. Otherwise it fills the screen's available area.
void TWindowFrame::MaximizeByHandIfNeeded() {
    if (!FWindow->isVisible() || !FWindow->isMaximized() || FWindow->geometry() != FGeometryBeforeMaximize ||
        !FWindow->screen())
        return;
    FMaximizedByHand = true;
    // Through the platform window: the widget's own setGeometry would drop the state.
    FWindow->windowHandle()->setGeometry(FWindow->screen()->availableGeometry());
}

void TWindowFrame::WindowResized() {
    EnforceMinimumSize();
}

// The enlargement runs later, from the event loop, and checks again that the window is neither
// minimized nor maximized by then. expandedTo keeps any larger side: a 300 x 700 window with a 400
// x 500 minimum becomes 400 x 700.
void TWindowFrame::EnforceMinimumSize() {
    // Without a window manager the minimum size is only a hint that others may ignore.
    const QSize minimum = FWindow->minimumSize();
    if (FWindow->isMinimized() || (FWindow->width() >= minimum.width() && FWindow->height() >= minimum.height()))
        return;
    QTimer::singleShot(0, this, [this, minimum] {
        if (!FWindow->isMinimized() && !FWindow->isMaximized())
            FWindow->resize(FWindow->size().expandedTo(minimum));
    });
}

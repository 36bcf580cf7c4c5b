// The borderless window's own frame: the accent border, the three caption buttons with
// their hot flags, the hit test's resize zones and caption band, moving and resizing the
// window (through the window system where it can, by hand where it refuses), maximizing
// where no window manager does, and the minimum size. The widget itself is the border,
// lying under everything on the window's surface; the caption buttons are its siblings.
// It knows nothing of what else the window shows: it reports presses and pointer moves.
#pragma once

#include "TPaintBox.h"

#include <QRect>
#include <QSet>

class QMouseEvent;

class TWindowFrame : public TPaintBox {
    Q_OBJECT
public:
    // surface fills window, and the border and caption buttons are made on it.
    TWindowFrame(QWidget *window, QWidget *surface);

    // The caption band (where a press moves the window) ends at this height.
    void SetDragLimit(int dragLimit) { FDragLimit = dragLimit; }
    // Presses on the control go to FormMouseDown before the control sees them: the
    // caption band works through every control that lies over it.
    void RouteMouseDown(QWidget *control);
    // The caption buttons' names for screen readers, in the current language.
    void ApplyLanguage();
    // Places the caption buttons at the surface's top right and the border around it.
    void Layout();

    // For the window's event filter, which sees every event of the application first;
    // true when the event is used up. Pointer events of the window or of one of its
    // controls:
    bool FilterPointerEvent(QObject *watched, QEvent *event);
    // Presses on routed controls:
    bool FilterMouseDown(QObject *watched, QEvent *event);

    // From the window's own event handlers.
    void WindowResized();
    void WindowStateChanged(bool wasMaximized);
    void WindowShown(bool spontaneous);

signals:
    // A press on the window; point in the surface's coordinates.
    void pressed(QPoint point, Qt::MouseButton button);
    // The pointer moved over the window; point in the window's coordinates.
    void pointerMoved(QPoint point);

private:
    TPaintBox *NewCaptionButton(const QString &objectName);
    void CaptionButtonPaint(TPaintBox &box, TCanvas &canvas);
    void CaptionButtonClick(TPaintBox *sender);
    void FormBorderPaint(TPaintBox &box, TCanvas &canvas);
    [[nodiscard]] QList<QRect> CaptionButtonBounds() const;
    // Returns true when the press started a window move and is used up.
    bool FormMouseDown(QMouseEvent *event);
    // point is in the window's coordinates; true when the event is used up.
    bool FrameEvent(QMouseEvent *mouse, QPoint point);
    void StartWindowMove(QPoint cursor);
    void StartWindowResize(Qt::Edges edges, QPoint cursor);
    void EnforceMinimumSize();
    void MaximizeByHandIfNeeded();
    // Maximize or Restore, as the window is.
    void NameMaximizeButton();

    QWidget *FWindow;
    QWidget *FSurface;
    int FDragLimit;
    TPaintBox *FWinMin = nullptr;
    TPaintBox *FWinMax = nullptr;
    TPaintBox *FWinClose = nullptr;
    QSet<QObject *> FMouseDownRoutes;

    // A move or resize done by hand, following the pointer.
    enum class TFrameDrag { None, Move, Resize };
    TFrameDrag FFrameDrag = TFrameDrag::None;
    Qt::Edges FDragEdges;
    QPoint FDragStartCursor;
    QRect FDragStartGeometry;
    bool FFrameCursorShown = false;
    // The window filled the screen itself; the geometry it had when asked to maximize.
    bool FMaximizedByHand = false;
    QRect FGeometryBeforeMaximize;
};

// Helpers for driving the program's windows from widget tests: answering a modal dialog
// from inside its own run, pointer presses where a user's press would land, drags, and
// pixels of a widget's rendering.
#pragma once

#include <QImage>
#include <QPoint>

#include <functional>
#include <memory>

class QWidget;

struct TModalProbe {
    bool Seen = false;
    // The action did not close the dialog; it was closed afterwards so the test goes on.
    bool LeftOpen = false;
};

// Runs action on the next modal dialog once it is shown. Call before the function that
// runs the dialog.
std::shared_ptr<TModalProbe> AnswerNextModal(std::function<void(QWidget *modal)> action);

// Presses, moves by delta and releases the button, starting at client point from of
// window and delivered to whichever control lies there.
void DragFrom(QWidget *window, QPoint from, QPoint delta, Qt::MouseButton button = Qt::LeftButton);

// A left click on the named child of window.
void ClickChild(QWidget *window, const char *objectName);

// Tells the named child that the pointer entered it.
void HoverChild(QWidget *window, const char *objectName);

// The widget's current rendering, one image pixel per client pixel.
[[nodiscard]] QImage Snapshot(QWidget *widget);

// Helpers for driving the program's windows from widget tests as a person would: typing,
// pointer presses where a user's press would land, drags, and pixels of a widget's
// rendering. Modal dialogs are answered by ModalAnswerer.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

class QWidget;

// Sends text to target one character at a time, as a keyboard delivers it in any script;
// a surrogate pair goes as one character. (QTest::keyClicks refuses non-ASCII text.)
void TypeText(QWidget *target, const QString &text);

// Presses, moves by delta and releases the button, starting at client point from of
// window and delivered to whichever control lies there.
void DragFrom(QWidget *window, QPoint from, QPoint delta, Qt::MouseButton button = Qt::LeftButton);

// A left click on the named child of window.
void ClickChild(QWidget *window, const char *objectName);

// Tells the named child that the pointer entered it.
void HoverChild(QWidget *window, const char *objectName);

// The widget's current rendering, one image pixel per client pixel.
[[nodiscard]] QImage Snapshot(QWidget *widget);

// Drives real windows on the X display through xdotool, as a person would with the
// keyboard and mouse.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace XdoDriver {

// The visible top-level windows whose title is exactly title.
[[nodiscard]] QList<qulonglong> VisibleWindows(const QString &title);

// Waits for a visible window titled title that is not in known; 0 after timeoutMs.
[[nodiscard]] qulonglong WaitForNewWindow(const QString &title, const QList<qulonglong> &known, int timeoutMs);

// The window's position and size on the screen.
[[nodiscard]] QRect Geometry(qulonglong window);

// Gives the window the keyboard focus, types text and presses Return.
void TypeAndEnter(qulonglong window, const QString &text);

// Gives the window the keyboard focus and presses the keys by their X names, in turn.
void PressKeysIn(qulonglong window, const QStringList &keyNames);

// Types text into whatever has the keyboard focus, delayMs between keys.
void Type(const QString &text, int delayMs = 5);

// Presses one key by its X name ("Tab", "Return", ...).
void PressKey(const QString &keyName);

// Moves the pointer to a point of the screen.
void MoveTo(QPoint screenPoint);

// A left click at a point of the screen.
void ClickAt(QPoint screenPoint);

// Presses the left button at a point of the screen, moves by delta and releases it.
void DragBy(QPoint screenPoint, QPoint delta);

} // namespace XdoDriver

// xdotool calls with their output parsed.
#include "XdoDriver.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

// Runs xdotool and waits at most 10 s for it to end. Only standard output is returned; the exit
// code and standard error are not read, so a failed call gives empty or partial output.
QString Xdotool(const QStringList &arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(10'000);
    return QString::fromUtf8(xdotool.readAllStandardOutput());
}

} // namespace

namespace XdoDriver {

QList<qulonglong> VisibleWindows(const QString &title) {
    // The title is escaped and anchored so that only an exact, whole title matches. For example,
    // "a.b" becomes ^a\.b$ and no longer matches "axb" or "a.bc".
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    QList<qulonglong> windows;
    for (const QString &line :
         Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        windows << line.trimmed().toULongLong();
    return windows;
}

qulonglong WaitForNewWindow(const QString &title, const QList<qulonglong> &known, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms and returns the first visible id not in known. This blocks the thread
    // without running the event loop.
    while (waited.elapsed() < timeoutMs) {
        for (qulonglong window : VisibleWindows(title))
            if (!known.contains(window))
                return window;
        QThread::msleep(50);
    }
    return 0;
}

QRect Geometry(qulonglong window) {
    const QString shell =
        Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    // The --shell output holds lines such as "X=10". MultilineOption lets ^ and $ match at each of
    // those lines. A missing key gives an empty capture, which toInt turns into 0. Negative values
    // are accepted for windows partly off the screen.
    auto value = [&shell](const char *name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                      QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

void TypeAndEnter(qulonglong window, const QString &text) {
    // With --sync, the call waits until the focus has moved, so the keys typed next reach this
    // window.
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    Type(text);
    PressKey(QStringLiteral("Return"));
}

void PressKeysIn(qulonglong window, const QStringList &keyNames) {
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    for (const QString &key : keyNames)
        PressKey(key);
}

void Type(const QString &text, int delayMs) {
    // An empty text runs no xdotool at all, so a step that only presses Tab can pass an empty
    // string.
    if (!text.isEmpty())
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

void PressKey(const QString &keyName) {
    Xdotool({QStringLiteral("key"), keyName});
}

void MoveTo(QPoint screenPoint) {
    Xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y())});
}

void ClickAt(QPoint screenPoint) {
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    Xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y()),
             QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
}

void DragBy(QPoint screenPoint, QPoint delta) {
    const QPoint end = screenPoint + delta;
    // The halfway point is found with QPoint division, which rounds. For example, a delta of (60,
    // 40) gives a midpoint 30 right and 20 down of the start.
    const QPoint middle = screenPoint + delta / 2;
    // The button is pressed, the pointer moves halfway and then to the end, and the button is
    // released, with pauses between steps. This way the window sees motion while the button is
    // held, not a single jump.
    Xdotool({QStringLiteral("mousemove"),
             QString::number(screenPoint.x()),
             QString::number(screenPoint.y()),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousedown"),
             QStringLiteral("1"),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousemove"),
             QString::number(middle.x()),
             QString::number(middle.y()),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mousemove"),
             QString::number(end.x()),
             QString::number(end.y()),
             QStringLiteral("sleep"),
             QStringLiteral("0.2"),
             QStringLiteral("mouseup"),
             QStringLiteral("1"),
             QStringLiteral("sleep"),
             QStringLiteral("0.3")});
}

} // namespace XdoDriver

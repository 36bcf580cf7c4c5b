// Writes the vault off the window's thread: encrypting and writing a vault of 100,000
// entries takes longer than a window may stand still. While a write runs the window
// paints and its timers fire, user input waits, and whatever would touch the vault
// meanwhile (a close, a change in the vault's folder) waits for the write to end.
#pragma once

#include <QObject>

#include <functional>

class TVaultWriter : public QObject {
    Q_OBJECT
public:
    explicit TVaultWriter(QObject *parent);

    // Runs write, which must touch no widget, on a worker thread and returns its result.
    // False without running it while another write runs.
    bool Write(const std::function<bool()> &write);
    [[nodiscard]] bool Writing() const { return FWriting; }

signals:
    // A write starts, and one has ended, whatever its outcome.
    void started();
    void written();

private:
    bool FWriting = false;
};

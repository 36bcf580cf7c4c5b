// One size of keyhaven-bench-entries, run in a process of its own so that its peak memory
// is its own: opens the real main window on a prepared vault (the passphrase typed into
// the prompt), then times a sort by a header click, one Page Down, one repaint of the grid,
// a key typed into the find field (the rows filtered, or all shown again) and a save of
// one changed entry, each with the events it posts, as a person's click or key would cost
// them.
#pragma once

#include <QString>

// CPU milliseconds of the window's thread, but for SaveWallMs.
struct EntryWindowTimings {
    double SortMs = 0;
    double PageDownMs = 0;
    double RepaintMs = 0;
    double FindKeyMs = 0;    // the median key
    double FindKeyMaxMs = 0; // the slowest key
    double SaveMs = 0;
    double SaveWallMs = 0;
    long PeakKiB = 0;
};

// The vault in folder opens with passphrase; runs each operation several times and keeps
// the medians. False, with the reason on standard error, when the window did not open.
[[nodiscard]] bool ProbeEntryWindow(const QString &folder, const QString &passphrase, EntryWindowTimings &timings);

// The process's peak resident memory so far (VmHWM), 0 when unknown.
[[nodiscard]] long PeakResidentKiB();

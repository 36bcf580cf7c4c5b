// Times the main window's grid on vaults of 20, 2,000, 20,000 and 100,000 entries: a sort
// by a header click, one Page Down, one repaint of the grid, a key in the find field and a save, each the median of
// several runs in CPU time of the window's thread, then the growth from 2,000 to 20,000 entries against its target and
// the peak memory against peak(20) * 1.5 + the document's size. Each size runs in a process of its own (this program
// again, with --probe), so that each peak is its own. Usage: keyhaven-bench-entries [--sizes 20,2000,...]
// [--accessible]
//   --accessible  runs with a screen reader's interfaces active, as when one listens
#include "EntryDocument.h"
#include "EntryWindowProbe.h"
#include "uTheme.h"
#include "uVaultStore.h"

#include "Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

const QString BenchPassphrase = QStringLiteral("benchmark passphrase");
constexpr double SortGrowthTarget = 12.0;
constexpr double KeyGrowthTarget = 1.5;
// A key in the find field answers within one frame at 60 Hz on 20,000 entries.
constexpr double FindKeyTargetMs = 16.0;
constexpr double PeakFactor = 1.5;

// count entries in no particular order, each with a Site, a Login, a password and a stamp
// of realistic lengths.
TEntryList GeneratedEntries(int count) {
    TEntryList entries;
    entries.reserve(count);
    quint32 state = 2463534242U;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int i = 0; i < count; ++i) {
        const quint32 site = next();
        entries.append(
            {QStringLiteral("site-%1.example").arg(site % 1000000U, 6, 10, QChar('0')),
             QStringLiteral("user%1@mail.example").arg(next() % 100000U),
             QStringLiteral("pw-%1-%2").arg(next(), 0, 36).arg(next(), 0, 36),
             QStringLiteral("2026-01-%1 10:%2:00").arg(1 + i % 28, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'))});
    }
    return entries;
}

struct SizeResult {
    EntryWindowTimings Timings;
    qsizetype DocumentBytes = 0;
};

// Writes a vault of count entries into folder; the document's size, or -1.
qsizetype WriteVault(const QString &folder, int count) {
    const QByteArray document = EntriesToJson(GeneratedEntries(count));
    QString error;
    if (!SaveVaultBytes(folder + QStringLiteral("/vault.dat"), BenchPassphrase, document, error)) {
        std::fprintf(stderr, "keyhaven-bench-entries: %s\n", qPrintable(error));
        return -1;
    }
    return document.size();
}

bool RunSize(int count, bool accessible, SizeResult &result) {
    QTemporaryDir folder;
    result.DocumentBytes = WriteVault(folder.path(), count);
    if (result.DocumentBytes < 0)
        return false;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--probe"), folder.path()};
    if (accessible)
        arguments << QStringLiteral("--accessible");
    probe.start(QCoreApplication::applicationFilePath(), arguments);
    if (!probe.waitForFinished(-1) || probe.exitCode() != 0)
        return false;
    const QList<QByteArray> fields = probe.readAllStandardOutput().simplified().split(' ');
    if (fields.size() != 8)
        return false;
    EntryWindowTimings &t = result.Timings;
    t.SortMs = fields[0].toDouble();
    t.PageDownMs = fields[1].toDouble();
    t.RepaintMs = fields[2].toDouble();
    t.SaveMs = fields[3].toDouble();
    t.SaveWallMs = fields[4].toDouble();
    t.PeakKiB = fields[5].toLong();
    t.FindKeyMs = fields[6].toDouble();
    t.FindKeyMaxMs = fields[7].toDouble();
    return true;
}

int Probe(const QString &folder, bool accessible) {
    InstallAccessibility();
    RegisterThemeFonts();
    if (accessible)
        QAccessible::setActive(true);
    EntryWindowTimings t;
    if (!ProbeEntryWindow(folder, BenchPassphrase, t))
        return 1;
    std::printf("%.3f %.3f %.3f %.3f %.3f %ld %.3f %.3f\n", t.SortMs, t.PageDownMs, t.RepaintMs, t.SaveMs, t.SaveWallMs,
                t.PeakKiB, t.FindKeyMs, t.FindKeyMaxMs);
    return 0;
}

void PrintGrowth(const char *what, double from, double to, double target) {
    const double growth = from > 0 ? to / from : 0;
    std::printf("  %-22s %6.1fx  (target <= %.1fx: %s)\n", what, growth, target, growth <= target ? "met" : "MISSED");
}

void Report(const std::map<int, SizeResult> &results) {
    std::printf("CPU time of the window's thread, medians; the save also on the clock (with the disk):\n");
    std::printf("%9s %10s %13s %11s %16s %9s %14s %10s %12s\n", "entries", "sort ms", "page down ms", "repaint ms",
                "find key ms/max", "save ms", "save clock ms", "peak MiB", "document MiB");
    for (const auto &[count, r] : results)
        std::printf("%9d %10.2f %13.3f %11.3f %8.2f/%7.2f %9.1f %14.1f %10.1f %12.2f\n", count, r.Timings.SortMs,
                    r.Timings.PageDownMs, r.Timings.RepaintMs, r.Timings.FindKeyMs, r.Timings.FindKeyMaxMs,
                    r.Timings.SaveMs, r.Timings.SaveWallMs, double(r.Timings.PeakKiB) / 1024,
                    double(r.DocumentBytes) / (1024 * 1024));
    if (results.count(2000) && results.count(20000)) {
        const EntryWindowTimings &small = results.at(2000).Timings;
        const EntryWindowTimings &large = results.at(20000).Timings;
        std::printf("growth from 2,000 to 20,000 entries:\n");
        PrintGrowth("sort", small.SortMs, large.SortMs, SortGrowthTarget);
        PrintGrowth("Page Down (per press)", small.PageDownMs, large.PageDownMs, KeyGrowthTarget);
        PrintGrowth("repaint", small.RepaintMs, large.RepaintMs, KeyGrowthTarget);
        std::printf("  %-22s %6.2f ms at 20,000 (target <= %.0f ms: %s)\n", "slowest find key", large.FindKeyMaxMs,
                    FindKeyTargetMs, large.FindKeyMaxMs <= FindKeyTargetMs ? "met" : "MISSED");
    }
    if (results.count(20) && results.count(20000)) {
        const double limit =
            PeakFactor * double(results.at(20).Timings.PeakKiB) + double(results.at(20000).DocumentBytes) / 1024;
        const double peak = double(results.at(20000).Timings.PeakKiB);
        std::printf("peak(20,000) %.1f MiB, limit 1.5 x peak(20) + document %.1f MiB: %s\n", peak / 1024, limit / 1024,
                    peak <= limit ? "met" : "MISSED");
    }
}

} // namespace

int main(int argc, char **argv) {
    // The window needs no display: the offscreen platform draws as a screen would.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool accessible = arguments.contains(QStringLiteral("--accessible"));
    if (const qsizetype probe = arguments.indexOf(QStringLiteral("--probe")); probe >= 0)
        return Probe(arguments.value(probe + 1), accessible);

    QList<int> sizes{20, 2000, 20000, 100000};
    if (const qsizetype given = arguments.indexOf(QStringLiteral("--sizes")); given >= 0) {
        sizes.clear();
        for (const QString &size : arguments.value(given + 1).split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    std::map<int, SizeResult> results;
    for (const int count : sizes) {
        SizeResult result;
        if (!RunSize(count, accessible, result)) {
            std::fprintf(stderr, "keyhaven-bench-entries: the run of %d entries failed\n", count);
            return 1;
        }
        results[count] = result;
        std::fflush(stdout);
    }
    Report(results);
    return 0;
}

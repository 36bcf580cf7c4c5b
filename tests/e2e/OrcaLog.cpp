// Reading Orca's debug log as it grows.
#include "OrcaLog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <utility>

OrcaLog::OrcaLog(QString path) : FPath(std::move(path)) {}

// Reads only the bytes added since the last call, starting at FOffset. If the file cannot be
// opened or seeked, nothing changes and the next call tries again.
void OrcaLog::ReadOn() {
    QFile log(FPath);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(FOffset))
        return;
    const QByteArray grown = log.readAll();
    FOffset += grown.size();
    // FPartialLine is put in front of the new bytes so a line split across two reads is joined.
    // For example, "abc" kept from last time plus "def\nxy" gives the line "abcdef", and "xy" is
    // kept for next time.
    QList<QByteArray> lines = (FPartialLine + grown).split('\n');
    // The last piece is a line Orca has not finished writing.
    FPartialLine = lines.takeLast();
    // "HH:MM:SS.micro - SPEECH OUTPUT: 'text'{...}" or "... 'text' {...}".
    static const QRegularExpression Speech(QStringLiteral("SPEECH OUTPUT: '(.*)' ?\\{"));
    for (const QByteArray &line : std::as_const(lines)) {
        const QRegularExpressionMatch match = Speech.match(QString::fromUtf8(line));
        if (match.hasMatch())
            FAll << match.captured(1);
    }
}

QStringList OrcaLog::TakeNew() {
    ReadOn();
    // FTaken counts the texts already handed out, so this returns only the later ones. It returns
    // an empty list when nothing new has come.
    const QStringList fresh = FAll.mid(FTaken);
    FTaken = FAll.size();
    return fresh;
}

QStringList OrcaLog::TakeAfter(const QStringList &needles, int timeoutMs, int quietMs) {
    QDeadlineTimer deadline(timeoutMs);
    auto allHeard = [&] {
        const QString heard = FAll.mid(FTaken).join(QLatin1Char('\n'));
        return std::all_of(needles.begin(), needles.end(),
                           [&](const QString &needle) { return heard.contains(needle); });
    };
    // The quiet timer restarts each time new text arrives. The loop can end early only once speech
    // has paused for quietMs and every needle is in the untaken text. With no needles, it waits
    // only for quiet.
    QDeadlineTimer quiet(quietMs);
    qsizetype seen = FAll.size();
    while (!deadline.hasExpired()) {
        // qWait keeps the event loop running between reads, unlike a plain sleep.
        QTest::qWait(50);
        ReadOn();
        if (FAll.size() != seen) {
            seen = FAll.size();
            quiet.setRemainingTime(quietMs);
        }
        if (quiet.hasExpired() && allHeard())
            break;
    }
    return TakeNew();
}

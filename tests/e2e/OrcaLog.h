// What the Orca screen reader spoke, read from its debug log while it runs: the text of
// each "SPEECH OUTPUT" line, in order.
#pragma once

#include <QString>
#include <QStringList>

class OrcaLog {
public:
    explicit OrcaLog(QString path);

    // The texts spoken since the previous call.
    [[nodiscard]] QStringList TakeNew();
    // Waits until every one of needles is part of a text spoken since the previous call,
    // then for quiet (no new text for quietMs), timeoutMs at most; the texts spoken meanwhile.
    [[nodiscard]] QStringList TakeAfter(const QStringList &needles, int timeoutMs, int quietMs);
    // Every text spoken so far.
    [[nodiscard]] const QStringList &All() const { return FAll; }

private:
    void ReadOn();

    QString FPath;
    qint64 FOffset = 0;
    QByteArray FPartialLine;
    QStringList FAll;
    qsizetype FTaken = 0;
};

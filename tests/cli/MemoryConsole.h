// Standard streams held in memory, for running keyhaven-vault's commands in-process:
// the input given up front, delivered in pieces as a pipe or a terminal would, and
// everything written kept for the test to compare.
#pragma once

#include "Console.h"

#include <QByteArray>
#include <QString>

class MemoryConsole final : public Console {
public:
    explicit MemoryConsole(const QByteArray &input = {}, bool terminal = false);

    // At most this many bytes per read, as a pipe fed in small writes delivers them.
    void SetReadSize(qint64 size) { FReadSize = size; }
    // Once the input is used up, reads fail with this reason instead of ending.
    void SetReadFailure(const QString &reason) { FReadFailure = reason; }
    // The file name that standard input reads, as `< file` on a shell would make it.
    void SetInputPath(const QString &path) { FInputPath = path; }
    // Standard output refuses every write, as a full disk does.
    void SetOutputFull() { FOutputFull = true; }
    // Standard output is a terminal, which acts on control characters.
    void SetOutputTerminal() { FOutputTerminal = true; }

    [[nodiscard]] const QByteArray &Output() const { return FOutput; }
    [[nodiscard]] const QByteArray &Error() const { return FError; }
    [[nodiscard]] qint64 InputConsumed() const { return FPosition; }
    // Reads from the terminal while its echo was on: each would have shown a passphrase.
    [[nodiscard]] int EchoedReads() const { return FEchoedReads; }
    [[nodiscard]] bool EchoIsOff() const { return FEchoOff; }

    [[nodiscard]] qint64 ReadInput(char *data, qint64 maxSize, QString &failureReason) override;
    [[nodiscard]] bool InputIsTerminal() const override { return FTerminal; }
    void SetInputEcho(bool on) override { FEchoOff = !on; }
    [[nodiscard]] bool InputIsFile(const QString &path) const override;
    [[nodiscard]] bool OutputIsTerminal() const override { return FOutputTerminal; }
    [[nodiscard]] bool WriteOutput(QByteArrayView bytes) override;
    void WriteError(QByteArrayView bytes) override { FError += bytes; }

private:
    QByteArray FInput;
    bool FTerminal;
    qint64 FPosition = 0;
    qint64 FReadSize = 1 << 20;
    QString FReadFailure;
    QString FInputPath;
    bool FOutputFull = false;
    bool FOutputTerminal = false;
    bool FEchoOff = false;
    int FEchoedReads = 0;
    QByteArray FOutput;
    QByteArray FError;
};

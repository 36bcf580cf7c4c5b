// Reading passphrases: from a terminal with a prompt and without echo; otherwise one
// line of standard input each, without its line ending.
#pragma once

#include "Console.h"

#include <QByteArray>
#include <QString>

class PassphraseReader {
public:
    // Longer lines are refused: the limit keeps a hostile input from costing time and memory.
    static constexpr qsizetype MaxPassphraseBytes = 64 * 1024;

    explicit PassphraseReader(Console &console) : FConsole(console) {}
    // Wipes what was read ahead of the last passphrase.
    ~PassphraseReader();
    PassphraseReader(const PassphraseReader &) = delete;
    PassphraseReader &operator=(const PassphraseReader &) = delete;

    // The next passphrase, exactly as typed (an empty line gives an empty one). False
    // with the reason when the input has ended, the line is too long or is not UTF-8.
    // The reasons call it what ("passphrase", or "password" for an entry's password).
    [[nodiscard]] bool Read(const QString &prompt, QString &passphrase, QString &errorText,
                            const QString &what = QStringLiteral("passphrase"));

private:
    [[nodiscard]] bool ReadLine(const QString &what, QByteArray &line, QString &errorText);
    // Appends one block of standard input to FPending; false on a read failure.
    [[nodiscard]] bool ReadBlock(const QString &what, QString &errorText);
    void TakePending(qsizetype lineEnd, QByteArray &line);

    Console &FConsole;
    // Bytes read but not yet handed out: the rest of a block, holding the next lines.
    QByteArray FPending;
    bool FInputEnded = false;
};

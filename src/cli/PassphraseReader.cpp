// Reading passphrases from the terminal or from standard input, in blocks.
#include "PassphraseReader.h"

#include "ScopedWipe.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr qint64 BlockSize = 4096;

// Turns the terminal's echo off for one scope, and back on however the scope ends.
class EchoOff {
public:
    explicit EchoOff(Console &console) : FConsole(console) { FConsole.SetInputEcho(false); }
    ~EchoOff() { FConsole.SetInputEcho(true); }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    Console &FConsole;
};

} // namespace

PassphraseReader::~PassphraseReader() {
    WipeBytes(FPending);
}

bool PassphraseReader::Read(const QString &prompt, QString &passphrase, QString &errorText, const QString &what) {
    QByteArray line;
    ScopedWipe wipeLine(line);
    bool gotLine = false;
    if (FConsole.InputIsTerminal()) {
        {
            // Echo off before the prompt: what is typed once the prompt shows stays hidden.
            EchoOff echoOff(FConsole);
            FConsole.PrintPrompt(prompt);
            gotLine = ReadLine(what, line, errorText);
        }
        FConsole.PrintPrompt(QStringLiteral("\n")); // the user's Enter was not echoed
    } else {
        gotLine = ReadLine(what, line, errorText);
    }
    if (!gotLine)
        return false;
    // Kept as typed: a leading byte-order mark is part of the passphrase. Stateless, so
    // a sequence cut off at the end is an error rather than left pending.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(line);
    if (decoder.hasError()) {
        errorText = QStringLiteral("The %1 is not valid UTF-8.").arg(what);
        return false;
    }
    passphrase = std::move(decoded);
    return true;
}

bool PassphraseReader::ReadLine(const QString &what, QByteArray &line, QString &errorText) {
    qsizetype lineEnd = FPending.indexOf('\n');
    // A carriage return may still come before the line feed, hence the one byte more.
    while (lineEnd < 0 && !FInputEnded && FPending.size() <= MaxPassphraseBytes + 1) {
        const qsizetype searched = FPending.size();
        if (!ReadBlock(what, errorText))
            return false;
        lineEnd = FPending.indexOf('\n', searched);
    }
    if (lineEnd < 0 && FInputEnded && FPending.isEmpty()) {
        errorText = QStringLiteral("No %1 given.").arg(what);
        return false;
    }
    TakePending(lineEnd < 0 ? FPending.size() : lineEnd, line);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.size() > MaxPassphraseBytes) {
        errorText = what.left(1).toUpper() + what.mid(1) + QStringLiteral(" too long.");
        return false;
    }
    return true;
}

bool PassphraseReader::ReadBlock(const QString &what, QString &errorText) {
    const qsizetype filled = FPending.size();
    ResizeSecret(FPending, filled + BlockSize);
    QString reason;
    const qint64 count = FConsole.ReadInput(FPending.data() + filled, BlockSize, reason);
    FPending.truncate(filled + qMax<qint64>(count, 0));
    if (count < 0) {
        errorText = QStringLiteral("Cannot read the %1: %2").arg(what, reason);
        return false;
    }
    FInputEnded = count == 0;
    return true;
}

// Moves the bytes before lineEnd into line and drops the line feed there; the rest is
// copied into a buffer of its own, so the old one is wiped whole.
void PassphraseReader::TakePending(qsizetype lineEnd, QByteArray &line) {
    ResizeSecret(line, lineEnd);
    std::copy_n(FPending.constData(), lineEnd, line.data());
    QByteArray rest;
    const qsizetype restStart = qMin(lineEnd + 1, FPending.size());
    ResizeSecret(rest, FPending.size() - restStart);
    std::copy_n(FPending.constData() + restStart, rest.size(), rest.data());
    WipeBytes(FPending);
    FPending = std::move(rest);
}

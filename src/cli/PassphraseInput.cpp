// Reading the master passphrase from the terminal or from standard input.
#include "PassphraseInput.h"

#include "ConsoleOutput.h"
#include "ScopedWipe.h"

#include <csignal>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedTerminal{};

// Puts echo back if the user interrupts the prompt, then ends as the signal would.
void RestoreTerminalAndReraise(int signalNumber) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Turns the terminal's echo off for one scope, and back on however the scope ends.
class EchoOff {
public:
    EchoOff() {
        active = tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
        if (!active)
            return;
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signalNumber, RestoreTerminalAndReraise);
        termios silent = savedTerminal;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    ~EchoOff() {
        if (!active)
            return;
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(signalNumber, SIG_DFL);
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    bool active = false;
};

// Appends one byte; when the buffer must grow, the old copy is wiped first.
void AppendSecretByte(QByteArray &buffer, char byte) {
    if (buffer.size() == buffer.capacity()) {
        QByteArray larger;
        larger.reserve(buffer.capacity() * 2);
        larger.append(buffer);
        WipeBytes(buffer);
        buffer = std::move(larger);
    }
    buffer.append(byte);
}

// Reads up to the first line break, one byte at a time, so nothing after the first
// line is consumed and no copy of the passphrase stays in a stream buffer.
// False when the input ends before any byte.
bool ReadFirstLine(QByteArray &line) {
    char byte = 0;
    bool gotAny = false;
    while (true) {
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        gotAny = true;
        if (byte == '\n')
            break;
        AppendSecretByte(line, byte);
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return gotAny;
}

} // namespace

bool ReadPassphrase(QString &passphrase, QString &errorText) {
    QByteArray line;
    line.reserve(256);
    ScopedWipe wipeLine(line);
    bool gotLine = false;
    if (isatty(STDIN_FILENO)) {
        PrintPrompt(QStringLiteral("Master passphrase: "));
        {
            EchoOff echoOff;
            gotLine = ReadFirstLine(line);
        }
        PrintPrompt(QStringLiteral("\n")); // the user's Enter was not echoed
    } else {
        gotLine = ReadFirstLine(line);
    }
    if (!gotLine) {
        errorText = QStringLiteral("No passphrase given.");
        return false;
    }
    passphrase = QString::fromUtf8(line);
    return true;
}

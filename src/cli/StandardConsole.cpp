// The process's own standard streams.
#include "StandardConsole.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// These are the signals that could end the process while echo is off. The same list is used to
// install and to reset the handler, so both stay in step.
constexpr int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings before the echo went off; a signal handler puts them back.
termios savedTerminal{};

// Puts echo back if the user interrupts the prompt, then ends as the signal would.
void RestoreTerminalAndReraise(int signalNumber) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    // The default action is restored before raising; otherwise raise would call this handler again
    // instead of ending the process.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// write may accept fewer bytes than asked, so the loop resumes at the offset reached. For 10
// bytes, a return of 4 leads to a second write of the remaining 6. A return of 0 or a non-EINTR
// error gives false.
bool WriteAllTo(int fd, QByteArrayView bytes) {
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = write(fd, bytes.data() + written, static_cast<size_t>(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

} // namespace

StandardConsole::~StandardConsole() {
    if (FEchoOff)
        SetInputEcho(true);
}

// A return of 0 means standard input has ended. An interrupted read is retried, and any other
// error gives -1 with strerror's text.
qint64 StandardConsole::ReadInput(char *data, qint64 maxSize, QString &failureReason) {
    while (true) {
        const ssize_t count = read(STDIN_FILENO, data, static_cast<size_t>(maxSize));
        if (count >= 0)
            return count;
        if (errno != EINTR) {
            failureReason = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
    }
}

bool StandardConsole::InputIsTerminal() const {
    return isatty(STDIN_FILENO) == 1;
}

void StandardConsole::SetInputEcho(bool on) {
    if (!on) {
        // An early return when echo is already off keeps savedTerminal from being overwritten with
        // the silent settings, which would leave echo off after restoring. When tcgetattr fails
        // (input not a terminal), nothing changes.
        if (FEchoOff || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
            return;
        for (const int signalNumber : InterruptSignals)
            std::signal(signalNumber, RestoreTerminalAndReraise);
        termios silent = savedTerminal;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed ahead but not yet read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        FEchoOff = true;
        return;
    }
    if (!FEchoOff)
        return;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    for (const int signalNumber : InterruptSignals)
        std::signal(signalNumber, SIG_DFL);
    FEchoOff = false;
}

// Comparing device and inode matches the file however its path is written.
bool StandardConsole::InputIsFile(const QString &path) const {
    struct stat input {};
    struct stat named {};
    return fstat(STDIN_FILENO, &input) == 0 && stat(QFile::encodeName(path).constData(), &named) == 0 &&
           input.st_dev == named.st_dev && input.st_ino == named.st_ino;
}

bool StandardConsole::OutputIsTerminal() const {
    return isatty(STDOUT_FILENO) == 1;
}

bool StandardConsole::WriteOutput(QByteArrayView bytes) {
    return WriteAllTo(STDOUT_FILENO, bytes);
}

void StandardConsole::WriteError(QByteArrayView bytes) {
    // Nothing is left to report a failure to.
    (void)WriteAllTo(STDERR_FILENO, bytes);
}

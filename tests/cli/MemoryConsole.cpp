// Standard streams held in memory.
#include "MemoryConsole.h"

#include <algorithm>
#include <cstring>

MemoryConsole::MemoryConsole(const QByteArray &input, bool terminal) : FInput(input), FTerminal(terminal) {}

qint64 MemoryConsole::ReadInput(char *data, qint64 maxSize, QString &failureReason) {
    // Counts every read from a terminal while echo is on, whatever that read returns.
    if (FTerminal && !FEchoOff)
        ++FEchoedReads;
    // The smallest of the caller's buffer, the set read size and what is left. For example, 10
    // bytes left with a read size of 4 give 4.
    qint64 count = std::min({maxSize, FReadSize, FInput.size() - FPosition});
    if (FTerminal) {
        // A terminal in line mode hands out at most one line per read.
        const qsizetype lineEnd = FInput.indexOf('\n', FPosition);
        // For example, with "ab\ncd" at position 0, the count drops to 3, which ends the first
        // read at the newline.
        if (lineEnd >= 0)
            count = std::min(count, lineEnd + 1 - FPosition);
    }
    // The failure comes only when a read would return nothing; until then the remaining bytes are
    // delivered. Without a set failure, 0 means end of input.
    if (count == 0 && !FReadFailure.isEmpty()) {
        failureReason = FReadFailure;
        return -1;
    }
    std::memcpy(data, FInput.constData() + FPosition, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

bool MemoryConsole::InputIsFile(const QString &path) const {
    // An unset path matches no name, not even an empty one.
    return !FInputPath.isEmpty() && path == FInputPath;
}

bool MemoryConsole::WriteOutput(QByteArrayView bytes) {
    // A refused write stores nothing.
    if (FOutputFull)
        return false;
    FOutput += bytes;
    return true;
}

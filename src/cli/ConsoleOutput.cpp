// Writing to the standard streams.
#include "ConsoleOutput.h"

#include <cstdio>

bool WriteResult(const QByteArray &bytes) {
    const auto size = static_cast<size_t>(bytes.size());
    // The flush is part of the check: bytes held in stdio's buffer can fail only when flushed, and
    // either failure gives false.
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

void PrintError(const QString &text) {
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    // Standard error is flushed at once, so the message appears before anything that follows.
    std::fflush(stderr);
}

void PrintPrompt(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    // The prompt has no line break, so it is flushed explicitly to show before the input is read.
    std::fflush(stderr);
}

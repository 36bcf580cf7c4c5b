// The process's own standard streams, read and written without stdio buffers, so no
// copy of a passphrase or a password stays behind in one.
#pragma once

#include "Console.h"

class StandardConsole final : public Console {
public:
    StandardConsole() = default;
    // Puts the terminal's echo back if a command left it off.
    ~StandardConsole() override;
    StandardConsole(const StandardConsole &) = delete;
    StandardConsole &operator=(const StandardConsole &) = delete;

    [[nodiscard]] qint64 ReadInput(char *data, qint64 maxSize, QString &failureReason) override;
    [[nodiscard]] bool InputIsTerminal() const override;
    void SetInputEcho(bool on) override;
    [[nodiscard]] bool InputIsFile(const QString &path) const override;
    [[nodiscard]] bool OutputIsTerminal() const override;
    [[nodiscard]] bool WriteOutput(QByteArrayView bytes) override;
    void WriteError(QByteArrayView bytes) override;

private:
    bool FEchoOff = false;
};

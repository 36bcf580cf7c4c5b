// The standard streams as keyhaven-vault's commands use them: results go to standard
// output, prompts and errors to standard error, passphrases come from standard input.
// The program passes the process's own streams; tests pass streams held in memory.
#pragma once

#include <QByteArrayView>
#include <QString>

class Console {
public:
    virtual ~Console() = default;

    // Up to maxSize bytes of standard input: their count, 0 at its end, or -1 with the
    // reason in failureReason.
    [[nodiscard]] virtual qint64 ReadInput(char *data, qint64 maxSize, QString &failureReason) = 0;
    // A terminal is asked for passphrases, with a prompt and without echo.
    [[nodiscard]] virtual bool InputIsTerminal() const = 0;
    // Turns the terminal's echo off or back on; called only when the input is a terminal.
    virtual void SetInputEcho(bool on) = 0;
    // True when standard input reads the very file, pipe or terminal that path names.
    [[nodiscard]] virtual bool InputIsFile(const QString &path) const = 0;
    // A terminal acts on the control characters it is sent: see RunShow.
    [[nodiscard]] virtual bool OutputIsTerminal() const = 0;
    // False when standard output cannot take all of the bytes.
    [[nodiscard]] virtual bool WriteOutput(QByteArrayView bytes) = 0;
    virtual void WriteError(QByteArrayView bytes) = 0;

    // The text as UTF-8 on standard error, followed by a line break. It is written as
    // VisibleText writes it: a message may name a Site or a file name, which may hold
    // anything.
    void PrintError(const QString &text);
    // The text as UTF-8 on standard error, without a line break.
    void PrintPrompt(const QString &text);
};
